/*
 * Builds a search index of the click actions that write text into a window, matches a query
 * against it, and lists the matches in a popup box at the top of the window's client area.
 * buildSearchIndex makes one SearchEntry per radio button, check box or push button whose click
 * binding sets or composes text. findEntries filters the entries by substring. SearchBox shows the
 * matches, keeps each one's index position in its item, and on a choice goes through chooseEntry
 * to switch the page and then focus a field or click the button.
 */
#include "ui/search.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/text.h"
#include "ui/widgets.h"
#include "ui/window.h"

namespace ui {

namespace {

// Stands in for each field piece of a composed text, both in index texts and in tooltips.
constexpr QChar ellipsis = u'…';
constexpr int boxWidth = 560;   // at most; the box keeps clear of the window's edges
constexpr int edgeMargin = 12;  // between the box and the window's sides
constexpr int topInset = 6;     // below the top of the client area
// Most rows the list grows to; fitHeight sizes the list for at most this many, and further matches
// scroll.
constexpr int visibleRows = 10;

// Tooltips: lines up to this many columns (a wide character counts two) stay
// whole; a text with a longer line wraps at wrapWidth pixels, about as wide.
constexpr int wrapColumns = 80;
constexpr int wrapWidth = 480;

// Counts columns of the widest line, two for a code unit at or above U+1100 and one otherwise;
// each half of a surrogate pair counts two, so such a character counts four. Example: "ab\n汉字"
// gives max(2, 4) = 4.
int widestLine(QStringView text)
{
    int widest = 0;
    for (QStringView line : text.split(u'\n')) {
        int columns = 0;
        for (QChar c : line)
            columns += c.unicode() >= 0x1100 ? 2 : 1;  // CJK and other wide scripts
        widest = std::max(widest, columns);
    }
    return widest;
}

// Only these two kinds put text into the window; every other action gets no tooltip and no index
// entry.
bool writes(const Action &action) { return action.kind == ActionKind::SetText || action.kind == ActionKind::Compose; }

}  // namespace

// For Compose, literal pieces are decoded from UTF-8 and each field piece becomes one ellipsis, so
// the pieces "title: ", a field and "!" give "title: …!". Every other kind gives an empty string.
QString writtenText(const Action &action)
{
    switch (action.kind) {
    case ActionKind::SetText:
        return fromUtf8(action.text);
    case ActionKind::Compose: {
        QString shape;
        for (std::size_t i = 0; i < action.pieceCount; ++i) {
            const Piece &piece = action.pieces[i];
            if (piece.isField)
                shape += ellipsis;
            else
                shape += fromUtf8(piece.text);
        }
        return shape;
    }
    case ActionKind::ShowDialog:
    case ActionKind::CopyOutput:
    case ActionKind::OpenUrl:
    case ActionKind::ShowMessage:
    case ActionKind::RunProgram:
    case ActionKind::CloseWindow:
        break;
    }
    return {};
}

QString previewToolTip(const QString &written)
{
    // No tooltip at all for an empty text.
    if (written.isEmpty())
        return {};
    QString shown = written;
    // CR LF becomes LF before the length test, so each line break counts as one unit against
    // previewLimit.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The cut steps back one unit when it would split a surrogate pair. Example: with a limit of
    // 4, "abc😀d" has the high half at 3, so cut becomes 3 and the result is "abc…".
    if (shown.size() > previewLimit) {
        qsizetype cut = previewLimit;
        if (shown.at(cut - 1).isHighSurrogate())
            --cut;
        shown.truncate(cut);
        shown += ellipsis;
    }
    // As rich text, so that a text that looks like HTML shows as written. A
    // short text stays on its lines; a longer one wraps in a box of a fixed
    // width rather than the narrow one a tooltip would pick for it.
    const QString escaped = shown.toHtmlEscaped();
    // Measured on the unescaped text, so entities such as &amp; do not widen a line.
    if (widestLine(shown) <= wrapColumns)
        return QStringLiteral("<p style='white-space:pre'>") + escaped + QStringLiteral("</p>");
    return QStringLiteral("<table width=%1 cellspacing=0 cellpadding=0><tr><td style='white-space:pre-wrap'>")
               .arg(wrapWidth)
           + escaped + QStringLiteral("</td></tr></table>");
}

QString previewToolTip(const Action &action) { return writes(action) ? previewToolTip(writtenText(action)) : QString(); }

// Gives "page › group › caption — text", leaving out the group part when it is empty. CR LF
// becomes a space, while a lone LF stays. Example: page "A", no group, caption "B" and text "x"
// give "A › B — x".
QString SearchEntry::rowText() const
{
    QString row = pageCaption;
    if (!groupCaption.isEmpty())
        row += QStringLiteral(" › ") + groupCaption;
    row += QStringLiteral(" › ") + caption + QStringLiteral(" — ");
    QString oneLine = text;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return row + oneLine;
}

// Pages and then their controls are walked in order, so entries follow the window's layout.
// entry.page is the page's position, which chooseEntry uses as the tab index.
SearchIndex buildSearchIndex(const WindowSpec &window, std::span<const EventBinding> bindings)
{
    SearchIndex index;
    for (std::size_t p = 0; p < window.pages.size(); ++p) {
        const PageSpec &page = window.pages[p];
        const QString pageCaption = fromUtf8(page.caption);
        for (const ControlSpec &control : page.controls) {
            if (control.kind != ControlKind::RadioButton && control.kind != ControlKind::CheckBox
                && control.kind != ControlKind::PushButton)
                continue;
            // Only the control's click binding in this window counts; a control with none, or one
            // whose action writes nothing, gets no entry.
            const EventBinding *b = findBinding(bindings, window.key, control.name, Event::Click);
            if (!b || !writes(b->action))
                continue;
            SearchEntry entry;
            entry.page = static_cast<int>(p);
            entry.pageCaption = pageCaption;
            // Scans the page for the control named as this one's parent; if several match, the
            // last one's text wins.
            for (const ControlSpec &group : page.controls)
                if (!control.parent.empty() && group.name == control.parent)
                    entry.groupCaption = fromUtf8(group.text);
            entry.name = control.name;
            entry.caption = fromUtf8(control.text);
            entry.text = writtenText(b->action);
            entry.builder = b->action.kind == ActionKind::Compose;
            // The first field piece's text is later used by chooseEntry as the name of the control
            // to focus.
            for (std::size_t i = 0; entry.builder && i < b->action.pieceCount; ++i)
                if (b->action.pieces[i].isField) {
                    entry.firstField = b->action.pieces[i].text;
                    break;
                }
            index.push_back(std::move(entry));
        }
    }
    return index;
}

// An empty query matches nothing rather than everything. Otherwise an entry matches when the query
// occurs, ignoring case, in its caption, group, page caption or written text. Results are
// positions in the index, in index order.
std::vector<std::size_t> findEntries(std::span<const SearchEntry> index, QStringView query)
{
    std::vector<std::size_t> found;
    if (query.isEmpty())
        return found;
    for (std::size_t i = 0; i < index.size(); ++i) {
        const SearchEntry &e = index[i];
        if (e.caption.contains(query, Qt::CaseInsensitive) || e.groupCaption.contains(query, Qt::CaseInsensitive)
            || e.pageCaption.contains(query, Qt::CaseInsensitive) || e.text.contains(query, Qt::CaseInsensitive))
            found.push_back(i);
    }
    return found;
}

// The page is switched only when the window has tabs. A composed entry is not clicked: focus goes
// to its first field if one is named and found. Any other entry's button is focused and clicked,
// which runs its bound action.
void chooseEntry(Window &window, const SearchEntry &entry)
{
    if (TabControl *tabs = window.tabControl())
        tabs->setCurrentIndex(entry.page);
    if (entry.builder) {
        if (!entry.firstField.empty())
            if (QWidget *field = window.control(entry.firstField))
                field->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (auto *button = window.control<QAbstractButton>(entry.name)) {
        button->setFocus(Qt::OtherFocusReason);
        button->click();
    }
}

// ---------------------------------------------------------------------------

SearchBox::SearchBox(Window &window, const SearchIndex &index)
    : QFrame(&window, Qt::Popup), window_(window), index_(index), edit_(new QLineEdit(this)),
      list_(new QListWidget(this))
{
    setObjectName(QStringLiteral("searchBox"));
    // Closing frees the box, so each search opens a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);

    edit_->setObjectName(QStringLiteral("searchField"));
    edit_->setPlaceholderText(QStringLiteral("查找标签：输入标签文字或控件标题，如 typeid、标题"));
    edit_->setClearButtonEnabled(true);
    // The field keeps focus while arrows, Return and Escape are routed by eventFilter.
    edit_->installEventFilter(this);

    list_->setObjectName(QStringLiteral("searchResults"));
    // The list never takes focus, so typing always goes to the field.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setUniformItemSizes(true);
    list_->setTextElideMode(Qt::ElideRight);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Hidden until a query has matches; fitHeight then leaves it out of the box's height.
    list_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(edit_);
    layout->addWidget(list_);

    connect(edit_, &QLineEdit::textChanged, this, &SearchBox::showMatches);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(list_->row(item)); });
}

// The width is boxWidth capped by the client width less both margins; for example, a 500-pixel
// client gives 476. The box is centred horizontally, topInset below the client's top, and placed
// in global coordinates because it is a popup.
SearchBox *SearchBox::open(Window &window, const SearchIndex &index)
{
    auto *box = new SearchBox(window, index);
    const QWidget *client = window.clientArea();
    const int width = std::min(boxWidth, client->width() - 2 * edgeMargin);
    box->setFixedWidth(width);
    box->fitHeight();
    box->move(client->mapToGlobal(QPoint((client->width() - width) / 2, topInset)));
    box->show();
    box->edit_->setFocus(Qt::PopupFocusReason);
    return box;
}

// The list is rebuilt on every change of the text. Each item stores its index position under
// Qt::UserRole so that choose can map a row back to its entry. The first row is made current so
// that Return picks the top match.
void SearchBox::showMatches(const QString &query)
{
    list_->clear();
    for (std::size_t i : findEntries(index_, query)) {
        const SearchEntry &entry = index_[i];
        auto *item = new QListWidgetItem(entry.rowText(), list_);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(i)));
        item->setToolTip(previewToolTip(entry.text));
    }
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    list_->setVisible(list_->count() > 0);
    fitHeight();
}

// The list height is the row count, at most visibleRows, times the first row's height hint, plus
// both frames. Activating the layout first makes sizeHint reflect the list's new height and
// visibility.
void SearchBox::fitHeight()
{
    if (list_->count() > 0) {
        const int rows = std::min(list_->count(), visibleRows);
        list_->setFixedHeight(rows * list_->sizeHintForRow(0) + 2 * list_->frameWidth());
    }
    layout()->activate();
    setFixedHeight(sizeHint().height());
}

// Does nothing for a row with no item, such as -1 when the list is empty.
void SearchBox::choose(int row)
{
    QListWidgetItem *item = list_->item(row);
    if (!item)
        return;
    const SearchEntry &entry = index_[static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong())];
    // The window reference is taken before dismiss, so chooseEntry needs no member of the closing
    // box.
    Window &window = window_;
    dismiss();  // deletes the box later; the window and the index live on
    chooseEntry(window, entry);
}

void SearchBox::dismiss()
{
    close();
    // Where a popup takes the activation, the window gets it back.
    window_.activateWindow();
}

// Only key presses in the field are handled here. Navigation keys are sent on to the list, which
// moves its current row while the field keeps focus. Returning false lets every other key reach
// the field.
bool SearchBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != edit_ || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        QCoreApplication::sendEvent(list_, event);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(list_->currentRow());
        return true;
    case Qt::Key_Escape:
        dismiss();
        return true;
    default:
        return false;
    }
}

}  // namespace ui
