// The multi-line output box.
#pragma once

#include <QPlainTextEdit>

namespace ui {

// The output box: wraps at its width, centres every line, has no scroll
// bars, hides its selection without focus, and hands its text out with LF
// line breaks. CR LF, a lone CR and LF written or pasted into it are line
// breaks alike.
//
// It lays out only the lines it shows, so that texts of many megabytes stay
// quick. A text written into it is held in blocks of at most pieceLength
// characters, with the line breaks inside a block as line separators: a text
// edit lays out a block as a whole, and each block costs memory of its own.
// Where a block ends within a line, the next block is marked as continuing
// it, and text() joins the two again; the box starts a new line there, which
// is the only trace of it.
class OutputBox final : public QPlainTextEdit {
    Q_OBJECT
public:
    // The most characters (UTF-16 code units) of a text written into one block.
    static constexpr qsizetype pieceLength = 4096;

    explicit OutputBox(QWidget *parent);
    QString text() const;
    // Replaces the whole text; the caret goes to the start, the undo history is cleared.
    void setText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    // Inserts the text at the cursor, as one undo step.
    static void insert(QTextCursor &cursor, const QString &text);
    // The text from position `from` to `to`, pieces joined, line breaks as LF.
    QString textBetween(int from, int to) const;
};

}  // namespace ui
