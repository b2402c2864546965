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
// Marks a line separator that stands for itself, not for a line break.
constexpr int literalProperty = QTextFormat::UserProperty + 1;

bool continues(const QTextBlock &block) { return block.blockFormat().boolProperty(continuesProperty); }

// The characters that end a line when a text is written into the box: CR
// (alone or before LF), LF, and the paragraph separator and the two frame
// markers, which a text document takes as block breaks.
bool endsLine(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == u'\xFDD0' || c == u'\xFDD1';
}

// What a text written by the user must go in through insert() for: a line
// break, or a line separator that must be kept as a character.
bool needsInsert(QChar c) { return endsLine(c) || c == QChar::LineSeparator; }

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

// Whether the character at the document position is a line separator that
// stands for a line break.
bool lineBreakAt(const QTextDocument *doc, int position)
{
    if (doc->characterAt(position) != QChar::LineSeparator)
        return false;
    QTextCursor cursor(const_cast<QTextDocument *>(doc));
    cursor.setPosition(position + 1);  // the format of the character before
    return !cursor.charFormat().boolProperty(literalProperty);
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
    // Written with formats of their own, so that a text inserted after a
    // kept line separator does not take its format.
    const QTextCharFormat plain;
    QTextCharFormat literal;
    literal.setProperty(literalProperty, true);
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
            if (c == QChar::LineSeparator) {
                // Kept as it is: what comes before it goes in plainly.
                cursor.insertText(piece, plain);
                cursor.insertText(QString(c), literal);
                piece.clear();
                continue;
            }
            if (c == u'\r' && i + 1 < end && text.at(i + 1) == u'\n')
                continue;  // the LF stands for both
            piece += endsLine(c) ? QChar(QChar::LineSeparator) : c;
        }
        cursor.insertText(piece, plain);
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
        const int first = std::max(from, start);
        const int last = std::min(to, end);
        const qsizetype outStart = out.size();
        if (from <= start && end <= to)
            out += block.text();
        else
            out += QStringView(block.text()).sliced(first - start, last - first);
        if (!QStringView(out).sliced(outStart).contains(QChar::LineSeparator))
            continue;
        // The line separators stand for line breaks (Shift+Enter and a
        // break written into a block insert one), except those kept as
        // characters. A block holds no LF, so one here was a separator.
        for (qsizetype i = outStart; i < out.size(); ++i)
            if (out.at(i) == QChar::LineSeparator)
                out[i] = u'\n';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().boolProperty(literalProperty))
                continue;
            const int fragmentEnd = std::min(last, fragment.position() + fragment.length());
            for (int p = std::max(first, fragment.position()); p < fragmentEnd; ++p)
                if (out.at(outStart + p - first) == u'\n')
                    out[outStart + p - first] = QChar::LineSeparator;
        }
    }
    return out;
}

bool OutputBox::stepKey(QKeyEvent *event)
{
    using K = QKeySequence;
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool backspace = event->key() == Qt::Key_Backspace && (mods & ~Qt::ShiftModifier) == Qt::NoModifier;
    const bool selecting = event->matches(K::SelectPreviousChar) || event->matches(K::SelectNextChar)
        || event->matches(K::SelectPreviousWord) || event->matches(K::SelectNextWord);
    const bool forward = event->matches(K::MoveToNextChar) || event->matches(K::SelectNextChar)
        || event->matches(K::MoveToNextWord) || event->matches(K::SelectNextWord) || event->matches(K::Delete)
        || event->matches(K::DeleteEndOfWord);
    const bool backward = event->matches(K::MoveToPreviousChar) || event->matches(K::SelectPreviousChar)
        || event->matches(K::MoveToPreviousWord) || event->matches(K::SelectPreviousWord) || backspace
        || event->matches(K::DeleteStartOfWord);
    if (!forward && !backward)
        return false;
    const bool byWord = event->matches(K::MoveToNextWord) || event->matches(K::SelectNextWord)
        || event->matches(K::DeleteEndOfWord) || event->matches(K::MoveToPreviousWord)
        || event->matches(K::SelectPreviousWord) || event->matches(K::DeleteStartOfWord);
    const bool deleting = backspace || event->matches(K::Delete) || event->matches(K::DeleteEndOfWord)
        || event->matches(K::DeleteStartOfWord);

    QTextCursor cursor = textCursor();
    if (cursor.hasSelection() && !selecting)
        return false;  // taken or cut as a whole, as the text edit does
    // Where one piece of a line ends and the next begins there is no
    // character to step over: the step starts on the other side.
    const auto mode = selecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    if (backward && cursor.atBlockStart() && continues(cursor.block()))
        cursor.setPosition(cursor.position() - 1, mode);
    else if (forward && cursor.atBlockEnd() && continues(cursor.block().next()))
        cursor.setPosition(cursor.position() + 1, mode);
    if (!byWord) {
        setTextCursor(cursor);
        return false;  // the text edit steps over the character
    }
    const int end = wordStepEnd(cursor, forward);
    if (deleting) {
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else {
        cursor.setPosition(end, mode);
    }
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

int OutputBox::wordStepEnd(const QTextCursor &cursor, bool forward) const
{
    const QTextDocument *doc = document();
    const int position = cursor.position();
    const QTextBlock block = cursor.block();
    QTextCursor step(cursor);
    step.clearSelection();
    if (forward) {
        if (lineBreakAt(doc, position))
            return position + 1;
        step.movePosition(QTextCursor::NextWord);
        const int blockEnd = block.position() + block.length() - 1;
        for (int p = position; p < std::min(step.position(), blockEnd); ++p)
            if (lineBreakAt(doc, p))
                return p;
        return step.position();
    }
    if (position > block.position() && lineBreakAt(doc, position - 1))
        return position - 1;
    step.movePosition(QTextCursor::PreviousWord);
    for (int p = position - 1; p >= std::max(step.position(), block.position()); --p)
        if (lineBreakAt(doc, p))
            return p + 1;
    return step.position();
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
    if (stepKey(event))
        return;
    // A line separator typed as a character stays one.
    if (!(mods & Qt::ControlModifier) && event->text().contains(QChar::LineSeparator)) {
        insert(cursor, event->text());
        setTextCursor(cursor);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void OutputBox::inputMethodEvent(QInputMethodEvent *event)
{
    // A committed text with a line break or a line separator goes in as a
    // paste does: inserted plainly, its break would become a block that
    // takes the format of the block it stands in, and where that block
    // continues a long line the break would be lost; its separator would
    // read as a line break.
    const QString commit = event->commitString();
    if (event->preeditString().isEmpty() && event->replacementLength() == 0
        && std::any_of(commit.cbegin(), commit.cend(), needsInsert)) {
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
