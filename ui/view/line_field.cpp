/*
 * Edits one line of text without QLineEdit: the whole text lives in text_, but only a slice of it,
 * from sliceStart_ to sliceEnd_, is laid out in a single QTextLayout, so a very long line costs
 * only a window of layout work. Every edit goes through replace, which records an undo step, and
 * apply, which changes the text, sets cursor and anchor and shifts or rebuilds the slice;
 * ensureView then moves and widens the slice and picks the scroll before anything is painted or
 * measured. Slice ends are kept on grapheme cluster boundaries by the two grapheme functions, and
 * layoutPosition and textPosition map between text offsets and layout offsets, since the layout
 * also holds an input method's preedit at the cursor. An accessibility interface exposes the
 * field, and ComboField embeds it as the edit part of a combo box.
 */
#include "ui/view/line_field.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace ui {

namespace {

// Between the style's contents rectangle and the text, as in Qt's line edit.
constexpr int horizontalMargin = 2;
constexpr int verticalMargin = 1;
// A slice that editing made longer than this is cut back around the cursor.
constexpr qsizetype sliceLimit = 16 * LineField::sliceMargin;
// A slice grows at most this long to fill the field (characters of no width).
constexpr qsizetype sliceCap = qsizetype(1) << 16;
// The farthest a move by word goes in one step (a "word" of megabytes).
constexpr qsizetype wordReach = qsizetype(1) << 16;
// The surrounding text handed to an input method: this far either side of the cursor.
constexpr qsizetype surroundingReach = 256;

// True only when a full surrogate pair starts at i and encodes a regional indicator (U+1F1E6 to
// U+1F1FF); an index out of range gives false, so callers may probe below zero.
bool isRegionalIndicatorAt(QStringView text, qsizetype i)
{
    if (i < 0 || i + 1 >= text.size() || !text[i].isHighSurrogate() || !text[i + 1].isLowSurrogate())
        return false;
    const char32_t c = QChar::surrogateToUcs4(text[i], text[i + 1]);
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// The text as laid out: control characters (tab aside), and the line and
// paragraph separators, drawn as spaces, as a line edit draws them.
QString shownText(QStringView text)
{
    // One code unit is swapped for one, so every offset of the slice stays the same in the
    // laid-out string, which the position mapping relies on.
    QString out = text.toString();
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t') || u == QChar::LineSeparator || u == QChar::ParagraphSeparator)
            c = u' ';
    }
    return out;
}

// Whether a key press that no binding takes types its text, as in a line edit.
bool typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)  // ZWJ, ZWNJ, direction marks
        return true;
    const auto mods = event->modifiers();
    // Ctrl or Ctrl+Shift with a character is a shortcut that no binding took, not text.
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse)
        return true;
    // A surrogate pair, such as an emoji, is typed even though its first half alone is not
    // printable.
    return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

// The keyboard scheme of X11 desktops (Right over a selection goes to its
// end, Ctrl+Shift+Insert pastes the selection): the one that binds Ctrl+U.
bool x11KeyboardScheme() { return !QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine).isEmpty(); }

// The caption is translated in the QLineEdit context so existing translations of these captions
// apply; the shortcut follows a tab, where menus align it to the right.
QString withShortcut(const char *caption, QKeySequence::StandardKey key)
{
    QString text = QCoreApplication::translate("QLineEdit", caption);
    if (key != QKeySequence::UnknownKey && QGuiApplication::styleHints()->showShortcutsInContextMenus())
        text += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------

qsizetype graphemeStartAtOrBefore(QStringView text, qsizetype position)
{
    // Runs a grapheme boundary finder over a window that ends just past position and doubles how
    // far back it starts until the boundary it finds can be trusted; positions at or past either
    // end of the text are returned clamped.
    const qsizetype size = text.size();
    if (position <= 0)
        return 0;
    if (position >= size)
        return size;
    // Two units past position let the finder see the whole of a pair or cluster that position
    // falls inside.
    const qsizetype to = std::min(size, position + 2);
    for (qsizetype back = 64;; back *= 2) {
        qsizetype from = std::max<qsizetype>(0, position - back);
        // A window that would begin on the low half of a surrogate pair starts on its high half
        // instead.
        if (from > 0 && text[from].isLowSurrogate() && text[from - 1].isHighSurrogate())
            --from;
        // Regional indicators pair up counted from the start of their run.
        if (isRegionalIndicatorAt(text, from))
            while (isRegionalIndicatorAt(text, from - 2))
                from -= 2;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data() + from, to - from);
        finder.setPosition(position - from);
        // On a boundary, position is its own answer; otherwise the boundary before it, which is -1
        // when the window has none.
        const qsizetype found = finder.isAtBoundary() ? position - from : finder.toPreviousBoundary();
        // A window from the text's start has no false boundaries, so its answer is final. Example:
        // position 100 tries from 36, then from 0 and stops.
        if (from == 0)
            return std::max<qsizetype>(found, 0);
        // The window may begin inside a cluster, so its first boundary may be
        // false; one that follows another boundary of the window is sure.
        if (found > 0) {
            finder.setPosition(found);
            if (finder.toPreviousBoundary() > 0)
                return from + found;
        }
    }
}

qsizetype graphemeEndAtOrAfter(QStringView text, qsizetype position)
{
    // Starts from the sure boundary graphemeStartAtOrBefore gives and steps one cluster forward
    // inside a window that doubles in length.
    const qsizetype size = text.size();
    if (position <= 0)
        return 0;
    if (position >= size)
        return size;
    const qsizetype start = graphemeStartAtOrBefore(text, position);
    // A position already on a boundary is its own end.
    if (start >= position)
        return start;
    // From a sure boundary the clusters ahead come out as in the whole text;
    // only the window's own end may be a false boundary.
    for (qsizetype ahead = 64;; ahead *= 2) {
        const qsizetype to = std::min(size, position + ahead);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data() + start, to - start);
        finder.setPosition(position - start);
        const qsizetype found = start + finder.toNextBoundary();
        // A boundary found before the window's end, or at the text's end, is real; one at the
        // window's own end may cut a cluster, so the window grows. Example: position 10, start 8,
        // window to 74; a boundary at 12 is returned.
        if (found < to || to == size)
            return found;
    }
}

// ---------------------------------------------------------------------------

// What assistive technology sees of a field: an editable text with its
// value, cursor and selection.
class LineFieldAccessible final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface {
public:
    explicit LineFieldAccessible(LineField *field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    // Installed as a factory: it answers only for LineField widgets and returns null for any other
    // class, so other factories handle them.
    static QAccessibleInterface *create(const QString &className, QObject *object)
    {
        if (className == QLatin1String(LineField::staticMetaObject.className()) && object && object->isWidgetType())
            return new LineFieldAccessible(static_cast<LineField *>(object));
        return nullptr;
    }

    LineField *field() const { return static_cast<LineField *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // The value is the field's whole text; other kinds of text come from the widget as usual.
        if (t == QAccessible::Value)
            return field()->text();
        QString text = QAccessibleWidget::text(t);
        // The field of a combo box goes by the combo box's name.
        if (text.isEmpty() && t == QAccessible::Name)
            if (auto *combo = qobject_cast<ComboField *>(field()->parentWidget()))
                text = combo->accessibleName();
        return text;
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t == QAccessible::Value)
            field()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override
    {
        // The widget's state with the editable, selectable-text and focusable flags set.
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.selectableText = true;
        s.focusable = true;
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // QAccessibleTextInterface
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // The field has at most one selection; any other index, or no selection, reports 0..0.
        if (index == 0 && field()->hasSelectedText()) {
            *start = int(field()->selectionStart());
            *end = int(field()->selectionEnd());
        }
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            field()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        // LineField::setSelection takes a start and a length, so an end before the start gives a
        // negative length and selects backwards.
        if (index == 0)
            field()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return int(field()->cursorPosition()); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int start, int end) const override { return field()->text().mid(start, end - start); }
    int characterCount() const override { return int(field()->text().size()); }
    QRect characterRect(int offset) const override
    {
        LineField *f = field();
        // Geometry exists only for characters inside the laid-out slice, so the view is settled
        // first; characters outside it get an empty rectangle.
        f->ensureView();
        if (offset < f->sliceStart_ || offset >= f->sliceEnd_)
            return {};
        const QPoint origin = f->textOrigin();
        const qreal x0 = f->xOf(offset), x1 = f->xOf(offset + 1);
        // min and abs keep the width positive in right-to-left text, where the next position may
        // lie left of this one.
        const QRect local(origin.x() + qRound(std::min(x0, x1)), origin.y(), qRound(std::abs(x1 - x0)),
                          qRound(f->layout_.lineAt(0).height()));
        return QRect(f->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        // The point comes in screen coordinates and is mapped into the field before the layout is
        // asked.
        return int(field()->positionAt(field()->mapFromGlobal(point).x()));
    }
    void scrollToSubstring(int start, int end) override
    {
        // The cursor ends at start, which ensureView keeps visible when the field is next painted.
        field()->setCursorPosition(end);
        field()->setCursorPosition(start);
    }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        // The field has no rich text, so one empty attribute run covers the whole text.
        Q_UNUSED(offset);
        return {};
    }

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    // Selects the range and inserts over it, so the change is a single undo step and emits
    // textChanged once.
    void replaceText(int start, int end, const QString &text) override
    {
        LineField *f = field();
        f->setSelection(start, end - start);
        f->insert(text);
    }
};

// ---------------------------------------------------------------------------

LineField::LineField(QWidget *parent) : LineField(QString(), parent) {}

LineField::LineField(const QString &text, QWidget *parent)
    : QWidget(parent), text_(text), cursor_(text.size()), anchor_(text.size())
{
    // A static initialiser installs the factory once, when the first field is made.
    static const bool accessibleInstalled = (QAccessible::installFactory(&LineFieldAccessible::create), true);
    Q_UNUSED(accessibleInstalled);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::IBeamCursor);
    // The layout caches its shaped text between draws, since the slice is drawn far more often
    // than it is laid out.
    layout_.setCacheEnabled(true);
    // The cursor starts at the text's end, so the first slice runs from sliceMargin before the end
    // to the end.
    sliceStart_ = graphemeStartAtOrBefore(text_, cursor_ - sliceMargin);
    sliceEnd_ = text_.size();
    relayout();
}

LineField::~LineField() = default;

// --- text and selection ----------------------------------------------------

void LineField::setText(const QString &text)
{
    commitPreedit();
    // The whole text is replaced by apply without record, and both histories are then dropped, so
    // undo cannot bring back text from before.
    apply(0, text_.size(), text, text.size(), text.size());
    undo_.clear();
    redo_.clear();
    // The next edit always starts a step of its own rather than merging.
    mergeable_ = false;
}

void LineField::insert(const QString &text)
{
    commitPreedit();
    // Over a selection the selection is replaced; the edit is kind Other, which record never
    // merges with neighbouring keys.
    replace(hasSelectedText() ? selectionStart() : cursor_, hasSelectedText() ? selectionEnd() : cursor_, text,
            EditKind::Other);
}

void LineField::clear()
{
    commitPreedit();
    endEditStep();
    // recorded as kind Other, so clearing is undone in one step of its own.
    replace(0, text_.size(), QString(), EditKind::Other);
    endEditStep();
}

QString LineField::selectedText() const
{
    return hasSelectedText() ? text_.mid(selectionStart(), selectionEnd() - selectionStart()) : QString();
}

void LineField::setCursorPosition(qsizetype position) { moveCursor(position, false); }

void LineField::setSelection(qsizetype start, qsizetype length)
{
    commitPreedit();
    const qsizetype size = text_.size();
    // A start outside the text is ignored; the far end is clamped.
    if (start < 0 || start > size)
        return;
    endEditStep();
    // A nonzero length puts the anchor at start and the cursor at start plus length, so a negative
    // length selects backwards; zero length collapses both onto start. Example: text 5 long,
    // setSelection(3, 10) gives anchor 3 and cursor 5.
    anchor_ = length ? start : std::clamp<qsizetype>(start + length, 0, size);
    cursor_ = std::clamp<qsizetype>(start + length, 0, size);
    if (!length)
        anchor_ = cursor_;
    restartBlink();
    updateMicroFocus();
    if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent event(this, int(std::min(anchor_, cursor_)), int(std::max(anchor_, cursor_)));
        event.setCursorPosition(int(cursor_));
        QAccessible::updateAccessibility(&event);
    }
}

void LineField::selectAll() { setSelection(0, text_.size()); }

void LineField::deselect()
{
    if (!hasSelectedText())
        return;
    // Keeps the cursor and collapses the anchor onto it; no accessibility event is sent here.
    anchor_ = cursor_;
    update();
}

void LineField::moveCursor(qsizetype position, bool mark)
{
    commitPreedit();
    // With mark set the anchor stays and the selection extends to the new position; without it the
    // selection collapses there.
    position = std::clamp<qsizetype>(position, 0, text_.size());
    if (position != cursor_)
        endEditStep();
    // Worked out before the move, so collapsing an existing selection is still reported as a
    // selection change.
    const bool selectionChanges = mark || hasSelectedText();
    cursor_ = position;
    if (!mark)
        anchor_ = position;
    restartBlink();
    updateMicroFocus();
    if (QAccessible::isActive()) {
        // Assistive tools get a selection event when there is or was a selection, otherwise a
        // plain cursor event.
        if (selectionChanges) {
            QAccessibleTextSelectionEvent event(this, int(std::min(anchor_, cursor_)), int(std::max(anchor_, cursor_)));
            event.setCursorPosition(int(cursor_));
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextCursorEvent event(this, int(cursor_));
            QAccessible::updateAccessibility(&event);
        }
    }
}

// --- editing ---------------------------------------------------------------

void LineField::replace(qsizetype from, qsizetype to, const QString &with, EditKind kind)
{
    // Nothing to remove and nothing to insert makes no edit, so no empty step reaches the history.
    if (from == to && with.isEmpty())
        return;
    Edit edit;
    edit.at = from;
    edit.removed = text_.mid(from, to - from);
    edit.inserted = with;
    edit.cursorBefore = cursor_;
    edit.anchorBefore = anchor_;
    // After the edit the cursor sits collapsed just after the inserted text.
    edit.cursorAfter = edit.anchorAfter = from + with.size();
    edit.kind = kind;
    // The edit is applied before it is recorded; record also clears the redo list.
    apply(from, to, with, edit.cursorAfter, edit.anchorAfter);
    record(std::move(edit));
}

// Replaces [from, to) by `with` and moves the cursor; the laid-out slice
// follows the text, so that what is shown stays in place.
void LineField::apply(qsizetype from, qsizetype to, const QString &with, qsizetype cursor, qsizetype anchor)
{
    // The removal is announced before the text changes, while the removed characters can still be
    // read.
    if (QAccessible::isActive() && to > from) {
        QAccessibleTextRemoveEvent event(this, int(from), text_.mid(from, to - from));
        QAccessible::updateAccessibility(&event);
    }
    const bool changed = to > from || !with.isEmpty();
    const qsizetype delta = with.size() - (to - from);
    if (from == 0 && to == text_.size())
        text_ = with;  // shares the new text's data
    else
        text_.replace(from, to - from, with);
    cursor_ = cursor;
    anchor_ = anchor;

    // An edit wholly before the slice shifts both its ends by delta; one inside it moves only its
    // end; one that reaches across an end drops it; one after it leaves it. Example: slice
    // 100..300, five characters inserted at 40, slice 105..305.
    qsizetype start = sliceStart_, end = sliceEnd_;
    bool keep = true;
    if (to < start) {
        start += delta;
        end += delta;
    } else if (from >= start && to <= end) {
        end += delta;
    } else if (from <= end) {
        keep = false;  // the edit reaches across an end of the slice
    }
    // The old slice stays only while it is still short enough and holds the cursor; otherwise a
    // fresh slice of sliceMargin either side of the cursor is laid out and scrolled so the cursor
    // sits at the right edge.
    if (keep && end - start <= sliceLimit && cursor_ >= start && cursor_ <= end) {
        sliceStart_ = graphemeStartAtOrBefore(text_, start);
        sliceEnd_ = graphemeEndAtOrAfter(text_, end);
        relayout();
        if (sliceStart_ < start)  // a cluster now reaches back across the start
            hscroll_ += qRound(xOf(start));
    } else {
        sliceStart_ = graphemeStartAtOrBefore(text_, cursor_ - sliceMargin);
        sliceEnd_ = graphemeEndAtOrAfter(text_, cursor_ + sliceMargin);
        relayout();
        hscroll_ = qRound(xOf(cursor_)) - lineRect().width() + 1;  // the cursor at the right edge
    }
    restartBlink();
    updateMicroFocus();
    if (QAccessible::isActive() && !with.isEmpty()) {
        QAccessibleTextInsertEvent event(this, int(from), with);
        event.setCursorPosition(int(cursor_));
        QAccessible::updateAccessibility(&event);
    }
    // textChanged is emitted only when something was removed or inserted, not for a bare cursor
    // move.
    if (changed)
        emit textChanged(text_);
}

// Adds an edit to the undo history. Characters typed one after another, or
// taken one after another by Backspace or Delete, make one step, as long as
// the cursor did not move in between.
void LineField::record(Edit edit)
{
    redo_.clear();
    if (mergeable_ && !undo_.empty() && edit.kind != EditKind::Other && undo_.back().kind == edit.kind) {
        Edit &last = undo_.back();
        bool merged = false;
        switch (edit.kind) {
        case EditKind::Typing:
            // Typing joins the last step when it inserts right after that step's inserted text.
            // Example: "ab" at 4, then "c" at 6, makes "abc" at 4.
            if (edit.removed.isEmpty() && edit.at == last.at + last.inserted.size()) {
                last.inserted += edit.inserted;
                merged = true;
            }
            break;
        case EditKind::Backspace:
            // Backspace joins when its removal ends where the last one began: the removed text
            // grows at its front and the step moves back. Example: "c" removed at 5, then "b" at
            // 4, makes "bc" at 4.
            if (edit.at + edit.removed.size() == last.at) {
                last.removed.prepend(edit.removed);
                last.at = edit.at;
                merged = true;
            }
            break;
        case EditKind::Delete:
            // Delete joins when it removes at the same offset, since the text after it shifts into
            // place.
            if (edit.at == last.at) {
                last.removed += edit.removed;
                merged = true;
            }
            break;
        case EditKind::Other:
            break;
        }
        if (merged) {
            // A merged step takes the newest cursor and anchor, so redo lands where the last key
            // left them.
            last.cursorAfter = edit.cursorAfter;
            last.anchorAfter = edit.anchorAfter;
            return;
        }
    }
    // Only an edit of a mergeable kind lets the next one join it; an edit of kind Other always
    // stands alone.
    mergeable_ = edit.kind != EditKind::Other;
    undo_.push_back(std::move(edit));
}

void LineField::undo() { step(undo_, redo_, true); }
void LineField::redo() { step(redo_, undo_, false); }

// Takes back the last edit of `from`, or makes it again, and moves it to `to`.
void LineField::step(std::vector<Edit> &from, std::vector<Edit> &to, bool back)
{
    // A pending preedit is committed first, so the history is replayed on the text as it really
    // is.
    commitPreedit();
    if (from.empty())
        return;
    Edit edit = std::move(from.back());
    from.pop_back();
    // Undo removes the inserted text and puts back the removed text; redo does the reverse. Each
    // restores the cursor and anchor saved for its side.
    const QString &gone = back ? edit.inserted : edit.removed;
    apply(edit.at, edit.at + gone.size(), back ? edit.removed : edit.inserted,
          back ? edit.cursorBefore : edit.cursorAfter, back ? edit.anchorBefore : edit.anchorAfter);
    to.push_back(std::move(edit));
    // After undo or redo the next edit always starts a new step.
    mergeable_ = false;
}

void LineField::backspace()
{
    if (hasSelectedText()) {
        removeSelection();
        return;
    }
    if (cursor_ == 0)
        return;
    // Backspace removes one code unit, or one surrogate pair, rather than a whole cluster, so a
    // combining mark goes on its own.
    qsizetype from = cursor_ - 1;  // one character; a surrogate pair as one
    if (from > 0 && text_.at(from).isLowSurrogate() && text_.at(from - 1).isHighSurrogate())
        --from;
    replace(from, cursor_, QString(), EditKind::Backspace);
}

void LineField::del()
{
    if (hasSelectedText()) {
        removeSelection();
        return;
    }
    const qsizetype to = nextPosition(cursor_, QTextLayout::SkipCharacters, true);  // a whole cluster
    replace(cursor_, to, QString(), EditKind::Delete);
}

void LineField::cut()
{
    if (!hasSelectedText())
        return;
    copy();
    removeSelection();
}

void LineField::copy() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Clipboard);
}

void LineField::copyToSelectionClipboard() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Only where a selection clipboard exists (X11); called after every handled key and every left
    // release.
    if (hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void LineField::paste() { pasteFrom(QClipboard::Clipboard); }

void LineField::pasteFrom(int clipboardMode)
{
    const QString clip = QGuiApplication::clipboard()->text(static_cast<QClipboard::Mode>(clipboardMode));
    // An empty clipboard with nothing selected does nothing; with a selection, the empty paste
    // deletes it.
    if (clip.isEmpty() && !hasSelectedText())
        return;
    endEditStep();  // a paste is an undo step of its own
    insert(clip);
    endEditStep();
}

// --- the laid-out slice ----------------------------------------------------

void LineField::relayout()
{
    // Only the slice is laid out, through shownText so control characters keep their cells.
    const QString shown = shownText(QStringView(text_).sliced(sliceStart_, sliceEnd_ - sliceStart_));
    layout_.setFont(font());
    layout_.setText(shown);
    QTextOption option;
    option.setTextDirection(layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_.setTextOption(option);
    // A preedit is placed in the layout only while the cursor lies in the slice; its format ranges
    // are shifted from preedit offsets to layout offsets.
    const bool composing = !preedit_.isEmpty() && cursor_ >= sliceStart_ && cursor_ <= sliceEnd_;
    QList<QTextLayout::FormatRange> formats;
    if (composing) {
        const int at = int(cursor_ - sliceStart_);
        layout_.setPreeditArea(at, preedit_);
        for (QTextLayout::FormatRange range : preeditFormats_) {
            range.start += at;
            formats << range;
        }
    } else {
        layout_.setPreeditArea(-1, QString());
    }
    layout_.setFormats(formats);
    // One line, unwrapped: the whole slice lies on lineAt(0), which every position and x mapping
    // uses.
    layout_.beginLayout();
    const QTextLine line = layout_.createLine();
    layout_.endLayout();
    ascent_ = qRound(line.ascent());
    // Adds this layout's length, preedit included, to a running count.
    laidOut_ += shown.size() + (composing ? preedit_.size() : 0);
    update();
}

// Lays out [from, to), widened to whole clusters, keeping the first
// character shown where it is, or else the cursor at the edge it went past.
void LineField::setSlice(qsizetype from, qsizetype to)
{
    const qsizetype size = text_.size();
    // Both ends are widened to cluster boundaries; an unchanged slice costs no layout.
    from = graphemeStartAtOrBefore(text_, std::clamp<qsizetype>(from, 0, size));
    to = graphemeEndAtOrAfter(text_, std::clamp<qsizetype>(to, from, size));
    if (from == sliceStart_ && to == sliceEnd_)
        return;
    const QTextLine line = layout_.lineAt(0);
    // Before the slice changes, notes the text position at the view's left edge and how far past
    // its x the edge falls.
    const qsizetype left = textPosition(line.xToCursor(hscroll_, QTextLine::CursorOnCharacter));
    const qreal leftOffset = hscroll_ - xOf(left);
    sliceStart_ = from;
    sliceEnd_ = to;
    relayout();
    // If that character is still laid out it stays at the edge; otherwise the cursor goes to the
    // right edge when it lies after it, else to the left edge.
    if (left >= from && left <= to)
        hscroll_ = qRound(xOf(left) + leftOffset);
    else if (cursor_ > left)
        hscroll_ = qRound(xOf(cursor_)) - lineRect().width() + 1;
    else
        hscroll_ = qRound(xOf(cursor_));
}

// Makes sure the slice holds `back` characters before `position` and `ahead` after it.
void LineField::makeRoom(qsizetype position, qsizetype back, qsizetype ahead)
{
    const qsizetype size = text_.size();
    const qsizetype from = std::max<qsizetype>(0, position - back);
    const qsizetype to = std::min(size, position + ahead);
    // Enough room already: no layout. Otherwise the new slice reaches at least sliceMargin each
    // way, so small moves do not relay out again at once.
    if (from >= sliceStart_ && to <= sliceEnd_)
        return;
    setSlice(position - std::max(back, sliceMargin), position + std::max(ahead, sliceMargin));
}

// Scrolls as Qt's line edit does: the cursor is kept visible; text that
// fits is left-aligned; the end of the text is not scrolled left of the
// right edge. The slice is moved to the cursor and widened until it fills
// the field.
void LineField::ensureView()
{
    const qsizetype size = text_.size();
    // A cursor outside the slice, or a slice that edits stretched past sliceLimit, gets a fresh
    // slice around the cursor.
    if (cursor_ < sliceStart_ || cursor_ > sliceEnd_ || sliceEnd_ - sliceStart_ > sliceLimit)
        setSlice(cursor_ - sliceMargin, cursor_ + sliceMargin);
    const int width = lineRect().width();
    // Each pass picks a scroll, then widens the slice on any side where the view would reach past
    // the laid-out text, and tries again; sliceCap stops the growth for runs of characters with no
    // width.
    while (true) {
        const QTextLine line = layout_.lineAt(0);
        const int cix = qRound(line.cursorToX(layoutCursor()));
        const int used = qRound(line.naturalTextWidth()) + 1;
        const bool atStart = sliceStart_ == 0, atEnd = sliceEnd_ == size;
        // All of the text fits: no scroll at all.
        if (atStart && atEnd && used <= width)
            hscroll_ = 0;
        else if (cix - hscroll_ >= width)
            hscroll_ = cix - width + 1;
        else if (cix - hscroll_ < 0 && hscroll_ < used)
            hscroll_ = cix;
        else if (atEnd && used - hscroll_ < width)
            hscroll_ = used - width + 1;
        else
            hscroll_ = std::max(0, hscroll_);
        // used minus 1 is the last laid-out pixel; a view reaching it with more text after the
        // slice needs more text on the right.
        const bool widenRight = !atEnd && hscroll_ + width >= used - 1;
        const bool widenLeft = !atStart && hscroll_ < 0;
        if ((!widenRight && !widenLeft) || sliceEnd_ - sliceStart_ >= sliceCap)
            break;
        if (widenRight) {
            sliceEnd_ = graphemeEndAtOrAfter(text_, std::min(size, sliceEnd_ + sliceMargin));
            relayout();
        }
        if (widenLeft) {
            const qsizetype old = sliceStart_;
            sliceStart_ = graphemeStartAtOrBefore(text_, old - sliceMargin);
            relayout();
            // Text added on the left moves every x right by its width, so the scroll follows to
            // keep the view still.
            hscroll_ += qRound(xOf(old));
        }
    }
}

int LineField::layoutPosition(qsizetype position) const
{
    // Clamped into the slice; after the cursor it is pushed past the preedit, which sits in the
    // layout at the cursor. Example: slice from 100, cursor 110, preedit 3 long: text 112 is
    // layout 15.
    position = std::clamp(position, sliceStart_, sliceEnd_);
    int at = int(position - sliceStart_);
    if (!preedit_.isEmpty() && position > cursor_)
        at += int(preedit_.size());
    return at;
}

qsizetype LineField::textPosition(int at) const
{
    // Layout positions inside the preedit fall back onto the cursor. Example as above: layout 11
    // gives 110, layout 15 gives 112.
    const qsizetype composing = cursor_ - sliceStart_;
    if (!preedit_.isEmpty() && at > composing)
        at -= int(std::min<qsizetype>(preedit_.size(), at - composing));
    return sliceStart_ + at;
}

// The drawn cursor sits inside the preedit, at the input method's cursor.
int LineField::layoutCursor() const { return layoutPosition(cursor_) + (preedit_.isEmpty() ? 0 : preeditCursor_); }

qreal LineField::xOf(qsizetype position) const { return layout_.lineAt(0).cursorToX(layoutPosition(position)); }

qsizetype LineField::positionAt(int x)
{
    ensureView();
    const auto at = [&] {
        // x is in widget coordinates; the line's left and the scroll turn it into an x of the
        // layout.
        const int lineX = x - lineRect().x() + hscroll_;
        return textPosition(layout_.lineAt(0).xToCursor(lineX, QTextLine::CursorBetweenCharacters));
    };
    const qsizetype found = at();
    // A drag past an edge reaches the end of the slice: widen it and look again.
    if ((found == sliceStart_ && sliceStart_ > 0) || (found == sliceEnd_ && sliceEnd_ < text_.size())) {
        makeRoom(found, sliceMargin, sliceMargin);
        return at();
    }
    return found;
}

// The next or previous cursor position of that kind, from a slice that
// reaches far enough that its end does not cut the move short.
qsizetype LineField::nextPosition(qsizetype position, QTextLayout::CursorMode mode, bool forward)
{
    const qsizetype size = text_.size();
    // Starts with a reach of 256 for words or 16 for characters and multiplies it by four while
    // the move stops at a slice end short of the text's; at wordReach the result is returned as it
    // is. Example for words: 256, 1024, 4096, 16384, 65536.
    for (qsizetype reach = mode == QTextLayout::SkipWords ? 256 : 16;; reach *= 4) {
        makeRoom(position, forward ? 16 : reach, forward ? reach : 16);
        const int at = layoutPosition(position);
        const qsizetype found =
            textPosition(forward ? layout_.nextCursorPosition(at, mode) : layout_.previousCursorPosition(at, mode));
        const bool cutShort =
            forward ? found == sliceEnd_ && sliceEnd_ < size : found == sliceStart_ && sliceStart_ > 0;
        if (!cutShort || reach >= wordReach)
            return found;
    }
}

void LineField::selectWordAt(qsizetype position)
{
    // Searching back from one past position finds the start of the word holding position even when
    // position is that word's first character.
    const qsizetype next = std::min(position + 1, text_.size());
    const qsizetype start = nextPosition(next, QTextLayout::SkipWords, false);
    moveCursor(start, false);
    qsizetype end = nextPosition(start, QTextLayout::SkipWords, true);
    // Trailing spaces the word move took are dropped, but the end never goes back past position.
    while (end > position && end > 0 && text_.at(end - 1).isSpace())
        --end;
    moveCursor(end, true);
}

// --- looks -----------------------------------------------------------------

void LineField::initStyleOption(QStyleOptionFrame *option) const
{
    option->initFrom(this);
    option->rect = contentsRect();
    // Without a frame the line width is 0, as when the field sits inside a combo box.
    option->lineWidth = frame_ ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this) : 0;
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    option->features = QStyleOptionFrame::None;
}

void LineField::setFrame(bool frame)
{
    frame_ = frame;
    relayout();
}

// The line the text sits on, vertically centred in the contents.
QRect LineField::lineRect() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    const int height = fontMetrics().height();
    // The + 1 rounds the centring down the page. Example: contents 21 high, font 16 high, top
    // offset 3.
    return {r.x() + horizontalMargin, r.y() + (r.height() - height + 1) / 2, r.width() - 2 * horizontalMargin, height};
}

// Where the slice's start is drawn; the baseline stays where the font puts it.
QPoint LineField::textOrigin() const
{
    // The baseline stays where the font's ascent puts it even when the laid-out line has a larger
    // ascent.
    return lineRect().topLeft() - QPoint(hscroll_, ascent_ - fontMetrics().ascent());
}

QRect LineField::cursorRect()
{
    ensureView();
    const QPoint origin = textOrigin();
    const int x = qRound(layout_.lineAt(0).cursorToX(layoutCursor()));
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    // A box a few pixels wider than the cursor on each side and as tall as the line, reported to
    // input methods as the cursor's rectangle.
    return {origin.x() + x - 5, origin.y(), width + 9, qRound(layout_.lineAt(0).height()) + 1};
}

QSize LineField::sizeHint() const
{
    ensurePolished();
    const QFontMetrics fm(font());
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const int h = std::max(fm.height(), std::max(14, iconSize - 2)) + 2 * verticalMargin;
    // Wide enough for 17 x characters; at least as tall as a small icon less 2, and never under
    // 14.
    const int w = fm.horizontalAdvance(u'x') * 17 + 2 * horizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, h), this);
}

QSize LineField::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics fm(font());
    const int h = fm.height() + std::max(2 * verticalMargin, fm.leading());
    const int w = fm.maxWidth() + 2 * horizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, h), this);
}

void LineField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    p.setClipRect(contents);
    // The view is settled before drawing; the selection is clipped to the slice and mapped to
    // layout positions.
    ensureView();
    const QPoint origin = textOrigin();
    const QPalette &pal = palette();
    QList<QTextLayout::FormatRange> selections;
    const qsizetype from = std::max(selectionStart(), sliceStart_), to = std::min(selectionEnd(), sliceEnd_);
    if (hasSelectedText() && from < to) {
        QTextLayout::FormatRange range;
        range.start = layoutPosition(from);
        range.length = layoutPosition(to) - range.start;
        range.format.setBackground(pal.brush(QPalette::Highlight));
        range.format.setForeground(pal.brush(QPalette::HighlightedText));
        selections << range;
    }
    p.setPen(pal.text().color());
    layout_.draw(&p, origin, selections, contents);
    // The cursor is drawn while shown, in its on phase, unless the input method hid it.
    if (cursorShown_ && blinkOn_ && !preeditHidesCursor_)
        layout_.drawCursor(&p, origin, layoutCursor(), style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
}

void LineField::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        // Font, style and direction change glyphs or their order, so the slice is laid out again;
        // the other changes only repaint.
        relayout();
        break;
    case QEvent::ActivationChange:
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

// --- the cursor's blinking ---------------------------------------------------

void LineField::setCursorShown(bool shown)
{
    cursorShown_ = shown;
    restartBlink();
}

void LineField::restartBlink()
{
    // Every edit or move restarts blinking in the on phase; the timer fires every half flash time,
    // and a flash time under 2 means no blinking.
    blinkOn_ = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (cursorShown_ && flashTime >= 2)
        blinkTimer_.start(flashTime / 2, this);
    else
        blinkTimer_.stop();
    update();
}

void LineField::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == blinkTimer_.timerId()) {
        blinkOn_ = !blinkOn_;
        update();
    } else if (event->timerId() == tripleClickTimer_.timerId()) {
        tripleClickTimer_.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void LineField::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Focus by Tab, Backtab or a shortcut selects all, unless a selection is already there.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        && !hasSelectedText())
        selectAll();
    QStyleOptionFrame option;
    initStyleOption(&option);
    // With a selection or a preedit the cursor is shown only where the style blinks it over
    // selected text.
    if ((!hasSelectedText() && preedit_.isEmpty())
        || style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &option, this))
        setCursorShown(true);
    update();
}

void LineField::focusOutEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Losing focus to another window or to a popup, such as the context menu, keeps the selection.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    setCursorShown(false);
    QWidget::focusOutEvent(event);
}

// --- keys ------------------------------------------------------------------

bool LineField::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The keys a line edit takes before the window's shortcuts do.
        auto *key = static_cast<QKeyEvent *>(event);
        const auto mods = key->modifiers();
        using K = QKeySequence;
        for (K::StandardKey k : {K::Copy,
                                 K::Paste,
                                 K::Cut,
                                 K::Redo,
                                 K::Undo,
                                 K::DeleteCompleteLine,
                                 K::MoveToNextWord,
                                 K::MoveToPreviousWord,
                                 K::MoveToStartOfLine,
                                 K::MoveToEndOfLine,
                                 K::MoveToStartOfDocument,
                                 K::MoveToEndOfDocument,
                                 K::SelectNextWord,
                                 K::SelectPreviousWord,
                                 K::SelectStartOfLine,
                                 K::SelectEndOfLine,
                                 K::SelectStartOfBlock,
                                 K::SelectEndOfBlock,
                                 K::SelectStartOfDocument,
                                 K::SelectEndOfDocument,
                                 K::SelectAll})
            if (key->matches(k))
                key->accept();
        if (mods == Qt::NoModifier || mods == Qt::ShiftModifier || mods == Qt::KeypadModifier) {
            const int k = key->key();
            // Key codes below Key_Escape are character keys, so plain typing is never taken by a
            // window shortcut.
            if (k < Qt::Key_Escape || k == Qt::Key_Delete || k == Qt::Key_Backspace || k == Qt::Key_Home
                || k == Qt::Key_End || k == Qt::Key_Left || k == Qt::Key_Right)
                key->accept();
        }
    }
    return QWidget::event(event);
}

void LineField::keyPressEvent(QKeyEvent *event)
{
    if (handleKey(event)) {
        event->accept();
        // After every handled key the selection is offered to the selection clipboard.
        copyToSelectionClipboard();
    } else {
        event->ignore();  // Enter, Esc and the like belong to the window
    }
}

// Runs what a key does in a line edit; false for a key it does not take.
bool LineField::handleKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Enter || key == Qt::Key_Return)
        return false;
    using K = QKeySequence;
    const auto is = [event](K::StandardKey k) { return event->matches(k); };
    if (is(K::Undo)) {
        undo();
    } else if (is(K::Redo)) {
        redo();
    } else if (is(K::SelectAll)) {
        selectAll();
    } else if (is(K::Copy)) {
        copy();
    } else if (is(K::Paste)) {
        const bool selection = x11KeyboardScheme() && key == Qt::Key_Insert
            && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        pasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
    } else if (is(K::Cut)) {
        cut();
    } else if (is(K::DeleteEndOfLine)) {
        // Selects from the cursor to the end, copies it, then deletes it.
        setSelection(cursor_, text_.size() - cursor_);
        copy();
        del();
    } else if (is(K::MoveToStartOfLine) || is(K::MoveToStartOfBlock)) {
        moveCursor(0, false);
    } else if (is(K::MoveToEndOfLine) || is(K::MoveToEndOfBlock)) {
        moveCursor(text_.size(), false);
    } else if (is(K::SelectStartOfLine) || is(K::SelectStartOfBlock)) {
        moveCursor(0, true);
    } else if (is(K::SelectEndOfLine) || is(K::SelectEndOfBlock)) {
        moveCursor(text_.size(), true);
    } else if (is(K::MoveToNextChar)) {
        if (hasSelectedText() && x11KeyboardScheme())
            moveCursor(selectionEnd(), false);
        else
            moveCursor(nextPosition(cursor_, QTextLayout::SkipCharacters, true), false);
    } else if (is(K::SelectNextChar)) {
        moveCursor(nextPosition(cursor_, QTextLayout::SkipCharacters, true), true);
    } else if (is(K::MoveToPreviousChar)) {
        if (hasSelectedText() && x11KeyboardScheme())
            moveCursor(selectionStart(), false);
        else
            moveCursor(nextPosition(cursor_, QTextLayout::SkipCharacters, false), false);
    } else if (is(K::SelectPreviousChar)) {
        moveCursor(nextPosition(cursor_, QTextLayout::SkipCharacters, false), true);
    } else if (is(K::MoveToNextWord)) {
        moveCursor(nextPosition(cursor_, QTextLayout::SkipWords, true), false);
    } else if (is(K::MoveToPreviousWord)) {
        moveCursor(nextPosition(cursor_, QTextLayout::SkipWords, false), false);
    } else if (is(K::SelectNextWord)) {
        moveCursor(nextPosition(cursor_, QTextLayout::SkipWords, true), true);
    } else if (is(K::SelectPreviousWord)) {
        moveCursor(nextPosition(cursor_, QTextLayout::SkipWords, false), true);
    } else if (is(K::Delete)) {
        del();
    } else if (is(K::DeleteEndOfWord)) {
        // With a selection these delete it instead of a word.
        if (!hasSelectedText())
            moveCursor(nextPosition(cursor_, QTextLayout::SkipWords, true), true);
        del();
    } else if (is(K::DeleteStartOfWord)) {
        if (!hasSelectedText())
            moveCursor(nextPosition(cursor_, QTextLayout::SkipWords, false), true);
        del();
    } else if (is(K::DeleteCompleteLine)) {
        setSelection(0, text_.size());
        copy();
        del();
    } else if (key == Qt::Key_Backspace && (event->modifiers() & Qt::ControlModifier)) {
        moveCursor(nextPosition(cursor_, QTextLayout::SkipWords, false), true);
        del();
    } else if (key == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier)) {
        backspace();
    } else if (typesText(event)) {
        commitPreedit();
        // Typed text is kind Typing, so consecutive keys merge into one undo step.
        replace(hasSelectedText() ? selectionStart() : cursor_, hasSelectedText() ? selectionEnd() : cursor_,
                event->text(), EditKind::Typing);
    } else {
        return false;
    }
    return true;
}

// --- input methods -----------------------------------------------------------

void LineField::commitPreedit()
{
    if (preedit_.isEmpty())
        return;
    QGuiApplication::inputMethod()->commit();
    // The second check sees whether the commit already emptied the preedit through an input method
    // event.
    if (preedit_.isEmpty())
        return;
    preedit_.clear();  // an input method that does not commit drops it
    preeditFormats_.clear();
    relayout();
}

void LineField::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    // input is true when the event changes text: a commit, a different preedit or a replacement;
    // only then is a selection replaced.
    const bool input = !commit.isEmpty() || event->preeditString() != preedit_ || event->replacementLength() > 0;
    const qsizetype before = cursor_;
    preedit_.clear();  // the slice is laid out without it until the new one is set below
    if (input && hasSelectedText())
        removeSelection();
    const qsizetype size = text_.size();
    // Replacement offsets count from the cursor and are clamped to the text. Example: cursor 10,
    // start -2, length 2 replaces 8..10.
    const qsizetype from = std::clamp<qsizetype>(cursor_ + event->replacementStart(), 0, size);
    const qsizetype to = std::clamp<qsizetype>(from + event->replacementLength(), from, size);
    if (to > from || !commit.isEmpty()) {
        // A plain commit is Typing and merges with neighbouring keys; a replacement is Other and
        // stands alone.
        replace(from, to, commit, to > from ? EditKind::Other : EditKind::Typing);
        if (commit.isEmpty() && from > before)
            cursor_ = anchor_ = before;  // text taken after the cursor leaves it in place
    }
    for (const QInputMethodEvent::Attribute &a : event->attributes())
        if (a.type == QInputMethodEvent::Selection) {
            // Selection attributes set the cursor and anchor as offsets into the whole text,
            // clamped to it.
            cursor_ = std::clamp<qsizetype>(qsizetype(a.start) + a.length, 0, text_.size());
            anchor_ = a.length ? std::clamp<qsizetype>(a.start, 0, text_.size()) : cursor_;
            endEditStep();
        }
    preedit_ = event->preeditString();
    // The preedit cursor defaults to the preedit's end; a Cursor attribute moves it, and a zero
    // length hides the drawn cursor.
    preeditCursor_ = int(preedit_.size());
    preeditHidesCursor_ = false;
    preeditFormats_.clear();
    for (const QInputMethodEvent::Attribute &a : event->attributes()) {
        if (a.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = a.start;
            preeditHidesCursor_ = !a.length;
        } else if (a.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            // Only valid character formats are kept, for relayout to apply over the preedit.
            if (format.isValid())
                preeditFormats_.append({a.start, a.length, format});
        }
    }
    relayout();
    restartBlink();
    updateMicroFocus();
}

QVariant LineField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The surrounding text is a window around the cursor, not the whole text.
    const qsizetype from = graphemeStartAtOrBefore(text_, cursor_ - surroundingReach);
    const qsizetype to = graphemeEndAtOrAfter(text_, cursor_ + surroundingReach);
    switch (query) {
    case Qt::ImCursorRectangle:
        return const_cast<LineField *>(this)->cursorRect();
    case Qt::ImAnchorRectangle:
        return const_cast<LineField *>(this)->cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        // Offsets are relative to the window's start. Example: window from 744, cursor 1000
        // reports 256.
        return int(cursor_ - from);
    case Qt::ImAnchorPosition:
        // The anchor is clamped into the window, so a far selection reports only its near end.
        return int(std::clamp(anchor_, from, to) - from);
    case Qt::ImSurroundingText:
        return text_.mid(from, to - from);
    case Qt::ImTextBeforeCursor:
        return text_.mid(from, cursor_ - from);
    case Qt::ImTextAfterCursor:
        return text_.mid(cursor_, to - cursor_);
    case Qt::ImCurrentSelection: {
        if (!hasSelectedText())
            return QString();
        const qsizetype start = std::max(selectionStart(), from), end = std::min(selectionEnd(), to);
        return text_.mid(start, end - start);
    }
    case Qt::ImAbsolutePosition:
        // Unlike the others, this one is the cursor's offset in the whole text.
        return qlonglong(cursor_);
    case Qt::ImMaximumTextLength:
        return QVariant();  // no limit
    case Qt::ImReadOnly:
        return false;
    default:
        return QWidget::inputMethodQuery(query);
    }
}

// --- mouse -------------------------------------------------------------------

void LineField::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The right button is left to the context menu.
    if (event->button() == Qt::RightButton)
        return;
    // A press near the double click's point while its timer runs selects everything.
    if (tripleClickTimer_.isActive() && (at - tripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    // Shift+click extends the selection from the anchor.
    moveCursor(positionAt(at.x()), event->modifiers() & Qt::ShiftModifier);
}

void LineField::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        moveCursor(positionAt(event->position().toPoint().x()), true);
}

void LineField::mouseReleaseEvent(QMouseEvent *event)
{
    // Release copies to or pastes from the selection clipboard, and only where one exists.
    if (!QGuiApplication::clipboard()->supportsSelection())
        return;
    if (event->button() == Qt::LeftButton) {
        copyToSelectionClipboard();
    } else if (event->button() == Qt::MiddleButton) {
        // The middle button pastes the selection clipboard at the cursor after collapsing any
        // selection.
        deselect();
        pasteFrom(QClipboard::Selection);
    }
}

void LineField::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    commitPreedit();
    selectWordAt(positionAt(event->position().toPoint().x()));
    // Opens the triple-click window and remembers where the click was.
    tripleClickTimer_.start(QApplication::doubleClickInterval(), this);
    tripleClickAt_ = event->position().toPoint();
}

// --- context menu ------------------------------------------------------------

QMenu *LineField::createContextMenu()
{
    // The menu is parented to the field; the caller decides when it is deleted.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    const auto add = [&](const char *caption, QKeySequence::StandardKey key, const char *name, bool enabled,
                         auto slot) {
        QAction *action = menu->addAction(withShortcut(caption, key));
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        // Each action's theme icon is looked up under its name; a missing icon leaves the text
        // alone.
        const QIcon icon = QIcon::fromTheme(QLatin1String(name));
        if (!icon.isNull())
            action->setIcon(icon);
        connect(action, &QAction::triggered, this, slot);
    };
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    add("&Undo", QKeySequence::Undo, "edit-undo", isUndoAvailable(), &LineField::undo);
    add("&Redo", QKeySequence::Redo, "edit-redo", isRedoAvailable(), &LineField::redo);
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, "edit-cut", hasSelectedText(), &LineField::cut);
    add("&Copy", QKeySequence::Copy, "edit-copy", hasSelectedText(), &LineField::copy);
    add("&Paste", QKeySequence::Paste, "edit-paste", clip && clip->hasText(), &LineField::paste);
    add("Delete", QKeySequence::UnknownKey, "edit-delete", hasSelectedText(), [this] {
        endEditStep();
        removeSelection();
        endEditStep();
    });
    menu->addSeparator();
    // Select All is offered only when there is text and not all of it is selected.
    add("Select All", QKeySequence::SelectAll, "select-all",
        !text_.isEmpty() && !(selectionStart() == 0 && selectionEnd() == text_.size()), &LineField::selectAll);
    return menu;
}

void LineField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    // The menu deletes itself on close.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---------------------------------------------------------------------------

ComboField::ComboField(QWidget *parent) : QComboBox(parent), field_(new LineField(this))
{
    // The combo box draws the frame, so the field draws none.
    field_->setFrame(false);
    // Focus given to the combo box goes to the field.
    setFocusProxy(field_);
    // A pick with the arrow keys or the wheel changes the current item; one
    // from the list may pick the current item again.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            field_->setText(itemText(index));
    });
    connect(this, &QComboBox::textActivated, field_, &LineField::setText);
    placeField();
}

void ComboField::initStyleOption(QStyleOptionComboBox *option) const
{
    QComboBox::initStyleOption(option);
    option->editable = true;  // drawn, hit and dropped as an editable combo box
    // The combo box draws no current text or icon; the field on top shows the text.
    option->currentText.clear();
    option->currentIcon = QIcon();
}

void ComboField::placeField()
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The field covers the style's edit-field area; it is placed again on resize and on style or
    // font change.
    field_->setGeometry(style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this));
}

void ComboField::resizeEvent(QResizeEvent *event)
{
    QComboBox::resizeEvent(event);
    placeField();
}

void ComboField::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        placeField();
}

}  // namespace ui
