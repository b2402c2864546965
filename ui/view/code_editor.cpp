/*
 * Shows text with line numbers in a narrow child widget on the left, underlines marked stretches
 * with wavy extra selections, and shows the messages of the marks under the pointer as a tooltip.
 * The margin's width follows the block count through blockCountChanged, and its painting follows
 * scrolling and repaints through updateRequest, so the numbers stay level with their blocks.
 * setMarks turns each mark into an extra selection for drawing and also keeps the list in marks_,
 * which messageAt searches by offset. A drop carrying a local file is not inserted as text but
 * handed on through fileDropped.
 */
#include "ui/view/code_editor.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>
#include <QUrl>

namespace ui {

namespace {

// The margin widget asks the editor for its width and hands its painting back to paintLineNumbers,
// so all numbering logic lives in CodeEditor.
class LineNumberArea final : public QWidget {
public:
    explicit LineNumberArea(CodeEditor *editor) : QWidget(editor), editor_(editor) {}
    QSize sizeHint() const override { return QSize(editor_->lineNumberAreaWidth(), 0); }

protected:
    void paintEvent(QPaintEvent *event) override { editor_->paintLineNumbers(event); }

private:
    CodeEditor *editor_;
};

}  // namespace

// URLs that are not local files are skipped; a drag that carries only those yields empty, which
// every drag handler below reads as "not a file".
QString droppedFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

// With wrapping off each line of the text is one block and one row, so the number drawn beside a
// block is that line's number.
CodeEditor::CodeEditor(QWidget *parent) : QPlainTextEdit(parent), lineNumberArea_(new LineNumberArea(this))
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::updateLineNumberArea);
    // Sets the margin once at the start, since blockCountChanged fires only when the count later
    // changes.
    updateLineNumberAreaWidth();
}

QString CodeEditor::text() const
{
    // toRawText keeps the characters as they are, but block boundaries come out as U+2029; turning
    // those into LF gives the checked text.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void CodeEditor::setMarks(const QList<Mark> &marks)
{
    marks_ = marks;
    // characterCount includes a final paragraph separator that is not part of the text, hence one
    // less.
    const qsizetype length = document()->characterCount() - 1;
    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(marks.size());
    for (const Mark &mark : marks) {
        // A mark of no width (a missing closer at the end) underlines the
        // character it stands on, or the last one.
        qsizetype start = std::clamp<qsizetype>(mark.start, 0, length);
        qsizetype end = std::clamp<qsizetype>(mark.end, start, length);
        // Example: text 10 long, a mark at 10..10 becomes 9..10 and one at 4..4 becomes 4..5; in
        // an empty text both ends stay 0.
        if (end == start) {
            if (start == length && start > 0)
                --start;
            end = std::min(start + 1, length);
        }
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document());
        selection.cursor.setPosition(static_cast<int>(start));
        selection.cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
        selection.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        selection.format.setUnderlineColor(mark.colour);
        selections << selection;
    }
    setExtraSelections(selections);
}

QString CodeEditor::messageAt(qsizetype offset) const
{
    QStringList messages;
    // Several marks can cover one offset; each one's message is listed on a line of its own. A
    // mark of no width matches only the offset it sits at.
    for (const Mark &mark : marks_)
        if ((offset >= mark.start && offset < mark.end) || (mark.start == mark.end && offset == mark.start))
            messages << mark.message;
    return messages.join(u'\n');
}

bool CodeEditor::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QTextCursor cursor = cursorForPosition(help->pos());
        // cursorForPosition() gives the nearest gap between characters; the
        // character under the pointer is the one after it, or before it when
        // the pointer is over the right half of a character.
        const QRect box = cursorRect(cursor);
        qsizetype offset = cursor.position();
        if (help->pos().x() < box.left() && offset > 0)
            --offset;
        const QString message = messageAt(offset);
        if (message.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), message, viewport());
        // Returning true for every tooltip event keeps the base class from showing a tooltip of
        // its own.
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

bool CodeEditor::canInsertFromMimeData(const QMimeData *source) const
{
    // Accepting a file URL here lets the drop reach dropEvent instead of being refused as
    // something that is not text.
    return !droppedFile(source).isEmpty() || QPlainTextEdit::canInsertFromMimeData(source);
}

void CodeEditor::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QPlainTextEdit::dragEnterEvent(event);
}

void CodeEditor::dragMoveEvent(QDragMoveEvent *event)
{
    // A file drag is accepted on each move as well, or the base class would judge every move by
    // its text content.
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QPlainTextEdit::dragMoveEvent(event);
}

void CodeEditor::dropEvent(QDropEvent *event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty()) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    // Only the path goes out; nothing is inserted, so the text and its undo history stay as they
    // were.
    event->acceptProposedAction();
    emit fileDropped(path);
}

int CodeEditor::lineNumberAreaWidth() const
{
    int digits = 1;
    for (int max = std::max(1, blockCount()); max >= 10; max /= 10)
        ++digits;
    // Example: 1234 blocks gives 4 digits; under 100 blocks still reserves 3, so the margin does
    // not grow while the first lines are typed. 6 pixels pad the digits.
    return 6 + fontMetrics().horizontalAdvance(u'9') * std::max(digits, 3);
}

void CodeEditor::updateLineNumberAreaWidth() { setViewportMargins(lineNumberAreaWidth(), 0, 0, 0); }

void CodeEditor::updateLineNumberArea(const QRect &rect, int dy)
{
    // A nonzero dy means the view scrolled vertically and the margin scrolls by the same amount;
    // otherwise only the repainted strip is redrawn. An update of the whole viewport also
    // recomputes the width.
    if (dy)
        lineNumberArea_->scroll(0, dy);
    else
        lineNumberArea_->update(0, rect.y(), lineNumberArea_->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth();
}

void CodeEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect r = contentsRect();
    // The margin fills the gap reserved by setViewportMargins, over the full height of the
    // contents.
    lineNumberArea_->setGeometry(QRect(r.left(), r.top(), lineNumberAreaWidth(), r.height()));
}

void CodeEditor::paintLineNumbers(QPaintEvent *event)
{
    QPainter painter(lineNumberArea_);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // Walks the blocks from the first visible one, keeping each block's top and bottom in viewport
    // coordinates, and stops once a block starts below the repainted area; numbers are 1-based and
    // right-aligned 3 pixels from the margin's edge.
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    const int width = lineNumberArea_->width() - 3;
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(0, top, width, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

}  // namespace ui
