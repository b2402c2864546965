#include "ui/view/output_box.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace ui {

namespace {

// Marks a block that continues the paragraph of the block before it.
constexpr int continuesProperty = QTextFormat::UserProperty;

bool continues(const QTextBlock &block) { return block.blockFormat().boolProperty(continuesProperty); }

// The characters that end a line when a text is written into the box: CR
// (alone or before LF), LF, the line and paragraph separators, and the two
// frame markers that a text document takes as block breaks.
bool endsLine(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == u'\xFDD0'
        || c == u'\xFDD1';
}

// Where the text from `from` to `to`, which has no line break, may be cut:
// where a line may wrap, else between two characters as the user sees them,
// within the last stretch before `to`.
qsizetype wrapPoint(const QString &text, qsizetype from, qsizetype to)
{
    const qsizetype stretch = std::min<qsizetype>(256, to - from);
    for (auto kind : {QTextBoundaryFinder::Line, QTextBoundaryFinder::Grapheme}) {
        QTextBoundaryFinder finder(kind, text.constData() + to - stretch, stretch);
        finder.setPosition(stretch);
        if (const qsizetype b = finder.toPreviousBoundary(); b > 0)
            return to - stretch + b;
    }
    return text.at(to).isLowSurrogate() ? to - 1 : to;
}

}  // namespace

OutputBox::OutputBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    document()->setDefaultTextOption(option);

    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, Qt::white);
        pal.setColor(group, QPalette::Text, Qt::black);
    }
    // Without focus the selection is not shown.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    setPalette(pal);
}

QString OutputBox::text() const { return textBetween(0, document()->characterCount() - 1); }

void OutputBox::setText(const QString &text)
{
    QTextDocument *doc = document();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    insert(cursor, text);
    doc->setUndoRedoEnabled(true);
    moveCursor(QTextCursor::Start);
}

void OutputBox::insert(QTextCursor &cursor, const QString &text)
{
    QTextBlockFormat continued;
    continued.setProperty(continuesProperty, true);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const qsizetype size = text.size();
    qsizetype at = 0;
    while (true) {
        // A piece ends at its last line break, which the next block then
        // stands for, else where a line may wrap; the next block continues it.
        qsizetype end = std::min(at + pieceLength, size);
        qsizetype lineBreak = 0;  // the length of the line break at `end`
        if (end < size) {
            qsizetype b = end;
            while (b > at && !endsLine(text.at(b)))
                --b;
            if (endsLine(text.at(b))) {
                if (b > at && text.at(b) == u'\n' && text.at(b - 1) == u'\r')
                    --b;
                end = b;
                lineBreak = text.at(b) == u'\r' && b + 1 < size && text.at(b + 1) == u'\n' ? 2 : 1;
            } else {
                end = wrapPoint(text, at, end);
            }
        }
        QString piece;
        piece.reserve(end - at);
        for (qsizetype i = at; i < end; ++i) {
            const QChar c = text.at(i);
            if (c == u'\r' && i + 1 < end && text.at(i + 1) == u'\n')
                continue;  // the LF stands for both
            piece += endsLine(c) ? QChar(QChar::LineSeparator) : c;
        }
        cursor.insertText(piece);
        if (end == size)
            break;
        cursor.insertBlock(lineBreak ? QTextBlockFormat() : continued);
        at = end + lineBreak;
    }
    cursor.endEditBlock();
}

QString OutputBox::textBetween(int from, int to) const
{
    QString out;
    out.reserve(to - from);
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int start = block.position();
        if (start > from && !continues(block))
            out += u'\n';
        const int end = start + block.length() - 1;  // before the block's own separator
        if (from <= start && end <= to)
            out += block.text();
        else
            out += QStringView(block.text())
                       .sliced(std::max(from, start) - start, std::min(to, end) - std::max(from, start));
    }
    // Shift+Enter inserts a line separator; it too is a line break.
    out.replace(QChar::LineSeparator, u'\n');
    return out;
}

void OutputBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    // Esc belongs to the window, which closes on it.
    if (key == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QTextCursor cursor = textCursor();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (mods & ~Qt::ShiftModifier) == Qt::NoModifier) {
        // A new paragraph, also inside a piece of a long one.
        cursor.insertBlock(QTextBlockFormat());
        setTextCursor(cursor);
        return;
    }
    // Backspace and Delete next to where one piece of a paragraph ends and
    // the next begins take the character beyond it: there is no line break
    // there to take.
    if (mods == Qt::NoModifier && !cursor.hasSelection()) {
        if (key == Qt::Key_Backspace && cursor.atBlockStart() && continues(cursor.block())) {
            cursor.movePosition(QTextCursor::PreviousCharacter);
            cursor.deletePreviousChar();
            setTextCursor(cursor);
            return;
        }
        if (key == Qt::Key_Delete && cursor.atBlockEnd() && continues(cursor.block().next())) {
            cursor.movePosition(QTextCursor::NextCharacter);
            cursor.deleteChar();
            setTextCursor(cursor);
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void OutputBox::inputMethodEvent(QInputMethodEvent *event)
{
    // A committed text with a line break goes in as a paste does: inserted
    // plainly, its break would become a block that takes the format of the
    // block it stands in, and where that block continues a long line the
    // break would be lost.
    const QString commit = event->commitString();
    if (event->preeditString().isEmpty() && event->replacementLength() == 0
        && std::any_of(commit.cbegin(), commit.cend(), endsLine)) {
        QTextCursor cursor = textCursor();
        insert(cursor, commit);
        setTextCursor(cursor);
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool OutputBox::canInsertFromMimeData(const QMimeData *source) const { return source && source->hasText(); }

void OutputBox::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    QTextCursor cursor = textCursor();
    insert(cursor, source->text());
    setTextCursor(cursor);
    ensureCursorVisible();
}

QMimeData *OutputBox::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    data->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

}  // namespace ui
