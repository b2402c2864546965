// A plain text edit with line numbers in a margin on its left (Qt's "code
// editor" example), marks under stretches of its text with their message as
// the tooltip, and files dropped on it handed on instead of their names typed.
#pragma once

#include <QColor>
#include <QList>
#include <QPlainTextEdit>

namespace ui {

class CodeEditor final : public QPlainTextEdit {
    Q_OBJECT
public:
    // A stretch of the text underlined with a wavy line; hovering it shows
    // `message`. Offsets into the text, end exclusive.
    struct Mark {
        qsizetype start = 0;
        qsizetype end = 0;
        QColor colour;
        QString message;
    };

    explicit CodeEditor(QWidget *parent = nullptr);

    // The text as checked and copied: the document's characters as they are,
    // each line break an LF. (toPlainText() would also turn no-break spaces
    // into plain ones.)
    QString text() const;

    void setMarks(const QList<Mark> &marks);
    const QList<Mark> &marks() const { return marks_; }
    // The message of the mark at that offset of the text; empty where none.
    QString messageAt(qsizetype offset) const;

    int lineNumberAreaWidth() const;
    void paintLineNumbers(QPaintEvent *event);

signals:
    // A local file was dropped on the text.
    void fileDropped(const QString &path);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void updateLineNumberAreaWidth();
    void updateLineNumberArea(const QRect &rect, int dy);

    QWidget *lineNumberArea_;
    QList<Mark> marks_;
};

// The first local file among the URLs of a drag, or empty.
QString droppedFile(const QMimeData *mime);

}  // namespace ui
