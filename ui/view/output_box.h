// The multi-line output box.
#pragma once

#include <QPlainTextEdit>

namespace ui {

// The output box: wraps at its width, centres every line, has no scroll
// bars, hides its selection without focus, and hands its text out with LF
// line breaks. CR LF, a lone CR and LF written or pasted into it are line
// breaks alike; every other character comes back as it went in, except the
// paragraph separator and the two frame markers (U+FDD0, U+FDD1) that a text
// document cannot hold, which become line breaks too.
//
// It lays out only the lines it shows, so that texts of many megabytes stay
// quick. A text written into it is held in blocks of at most pieceLength
// characters, with the line breaks inside a block as line separators: a text
// edit lays out a block as a whole, and each block costs memory of its own.
// A line separator that was written as a character (as in a JavaScript
// string) carries a character format of its own and stays one. Where a block
// ends within a line, the next block is marked as continuing it, and text()
// joins the two again; the box starts a new line there, which is the only
// trace of it. The keys that move or delete by characters and words act
// there, and at the line breaks inside a block, as they do on the same text
// in a plain text edit.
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
    // Handles a key that moves or deletes by characters or words; false for other keys.
    bool stepKey(QKeyEvent *event);
    // Where a word step from the cursor's position ends: as in a plain text
    // edit, one that starts at a line break crosses only it, and none goes
    // past one.
    int wordStepEnd(const QTextCursor &cursor, bool forward) const;
    // The text from position `from` to `to`, pieces joined, line breaks as LF.
    QString textBetween(int from, int to) const;
};

}  // namespace ui
