#include "ui/view/search_box.h"

#include <QAbstractButton>
#include <QAbstractListModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/model/compose.h"
#include "ui/view/widgets.h"
#include "ui/view/window.h"

namespace ui {

namespace {

constexpr int boxWidth = 560;   // at most; the box keeps clear of the window's edges
constexpr int edgeMargin = 12;  // between the box and the window's sides
constexpr int topInset = 6;     // below the top of the client area
constexpr int visibleRows = 10;

constexpr Action copyAction = copyOutput();

// What a screen reader says of the box, its field and its list.
const QString boxName = QStringLiteral("查找");
const QString fieldName = QStringLiteral("查找标签");
const QString fieldDescription =
    QStringLiteral("在七个标签页的标签、生成标签的字段和 DedeCMS 标签参考中查找：输入标签文字、控件标题或拼音，"
                   "上下键选择结果，回车写入");
const QString listName = QStringLiteral("查找结果");

// The open search box of a window, if any.
SearchBox *openBoxOf(const QWidget *window)
{
    for (QObject *child : window->children())
        if (auto *box = qobject_cast<SearchBox *>(child); box && box->isVisible())
            return box;
    return nullptr;
}

// Qt's accessibility tree leaves a popup out: the application lists no popup
// among its windows, and a window lists only the widgets inside it. So a
// window lists its open search box as its last child, and the box names the
// window as its parent; a screen reader finds the box, its field and its
// list of results under the window, as it finds the window's controls.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget *window) : QAccessibleWidget(window) {}

    int childCount() const override { return QAccessibleWidget::childCount() + (openBoxOf(widget()) ? 1 : 0); }
    QAccessibleInterface *child(int index) const override
    {
        if (index == QAccessibleWidget::childCount())
            if (SearchBox *box = openBoxOf(widget()))
                return QAccessible::queryAccessibleInterface(box);
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child && child->object() && child->object() == openBoxOf(widget()))
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface *focusChild() const override
    {
        if (SearchBox *box = openBoxOf(widget()); box && box->isActiveWindow())
            return QAccessible::queryAccessibleInterface(box)->focusChild();
        return QAccessibleWidget::focusChild();
    }
};

class SearchBoxAccessible final : public QAccessibleWidget {
public:
    explicit SearchBoxAccessible(QWidget *box) : QAccessibleWidget(box, QAccessible::Dialog) {}

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(widget()->parentWidget());
    }
};

QAccessibleInterface *accessibleWindowOrBox(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String(SearchBox::staticMetaObject.className()))
        return new SearchBoxAccessible(widget);
    if (className == QLatin1String(Window::staticMetaObject.className()) && widget->isWindow())
        return new WindowAccessible(widget);
    return nullptr;
}

// Installed before any window is made, so that no window's interface is
// made without it (with a screen reader running, Qt makes them as the
// widgets are built).
const bool accessibleFactoryInstalled = [] {
    QAccessible::installFactory(accessibleWindowOrBox);
    return true;
}();

}  // namespace

void chooseEntry(Window &window, const SearchEntry &entry, AfterChoosing after)
{
    switch (entry.kind) {
    case SearchEntry::Kind::Snippet:
        if (TabControl *tabs = window.tabControl())
            tabs->setCurrentIndex(entry.page);
        if (auto *button = window.control<QAbstractButton>(entry.name)) {
            button->setFocus(Qt::OtherFocusReason);
            button->click();
        }
        break;
    case SearchEntry::Kind::Field:
        if (TabControl *tabs = window.tabControl())
            tabs->setCurrentIndex(entry.page);
        if (QWidget *field = window.control(entry.field))
            field->setFocus(Qt::OtherFocusReason);
        if (after == AfterChoosing::CopyOutput)
            if (auto *builder = window.control<QAbstractButton>(entry.name))
                builder->click();
        break;
    case SearchEntry::Kind::Reference:
        if (entry.row)
            window.trigger(snippet(entry.row->text));
        break;
    }
    if (after == AfterChoosing::CopyOutput)
        window.trigger(copyAction);
}

// ---------------------------------------------------------------------------

// The rows of the list: the matches as positions in the index, or the one
// row that says nothing was found.
class SearchResults final : public QAbstractListModel {
public:
    SearchResults(const SearchIndex &index, QObject *parent) : QAbstractListModel(parent), index_(index) {}

    void show(std::vector<std::size_t> found, bool saysNothingFound)
    {
        beginResetModel();
        found_ = std::move(found);
        nothingFound_ = saysNothingFound && found_.empty();
        endResetModel();
    }
    // The entry of that row; null for the row that says nothing was found.
    const SearchEntry *entry(int row) const
    {
        return row >= 0 && std::size_t(row) < found_.size() ? &index_[found_[std::size_t(row)]] : nullptr;
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : nothingFound_ ? 1 : int(found_.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const SearchEntry *e = entry(index.row());
        if (role == Qt::DisplayRole)
            return e ? e->rowText() : QString::fromUtf16(nothingFound.data(), qsizetype(nothingFound.size()));
        if (role == Qt::ToolTipRole && e)
            return e->toolTip();
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return entry(index.row()) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    const SearchIndex &index_;
    std::vector<std::size_t> found_;
    bool nothingFound_ = false;
};

SearchBox::SearchBox(Window &window, const SearchIndex &index)
    : QFrame(&window, Qt::Popup), window_(window), index_(index), edit_(new QLineEdit(this)),
      list_(new QListView(this)), results_(new SearchResults(index, this))
{
    setObjectName(QStringLiteral("searchBox"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);

    edit_->setObjectName(QStringLiteral("searchField"));
    edit_->setPlaceholderText(QStringLiteral("查找标签：标签文字、控件标题或拼音，如 typeid、标题、wzbt"));
    edit_->setClearButtonEnabled(true);
    edit_->setAccessibleName(fieldName);
    edit_->setAccessibleDescription(fieldDescription);
    edit_->installEventFilter(this);
    setAccessibleName(boxName);

    list_->setObjectName(QStringLiteral("searchResults"));
    list_->setAccessibleName(listName);
    list_->setModel(results_);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setUniformItemSizes(true);
    list_->setTextElideMode(Qt::ElideRight);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(edit_);
    layout->addWidget(list_);

    connect(edit_, &QLineEdit::textChanged, this, &SearchBox::showMatches);
    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex &row) { choose(row.row(), AfterChoosing::Nothing); });
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, &SearchBox::announceRow);
}

// The focus stays in the field while Up and Down move in the list, so the
// list does not say which row is current (a view tells only when it has the
// focus): the box tells, as focus on that row of the list.
void SearchBox::announceRow(const QModelIndex &current)
{
    if (!current.isValid() || !results_->entry(current.row()))
        return;
    QAccessibleEvent event(list_, QAccessible::Focus);
    event.setChild(current.row());
    QAccessible::updateAccessibility(&event);
}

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

void SearchBox::showMatches(const QString &query)
{
    const bool searching = !query.trimmed().isEmpty();
    results_->show(findEntries(index_, query), searching);
    if (results_->entry(0))
        list_->setCurrentIndex(results_->index(0));
    list_->setVisible(searching);
    fitHeight();
}

void SearchBox::fitHeight()
{
    // The box changes its height only when the list shows another number of rows.
    const int rows = list_->isVisibleTo(this) ? std::min(results_->rowCount(), visibleRows) : 0;
    if (rows == shownRows_)
        return;
    shownRows_ = rows;
    if (rows > 0)
        list_->setFixedHeight(rows * list_->sizeHintForRow(0) + 2 * list_->frameWidth());
    layout()->activate();
    setFixedHeight(sizeHint().height());
}

void SearchBox::choose(int row, AfterChoosing after)
{
    const SearchEntry *entry = results_->entry(row);
    if (!entry)
        return;
    Window &window = window_;
    dismiss();  // deletes the box later; the window and the index live on
    chooseEntry(window, *entry, after);
}

void SearchBox::dismiss()
{
    close();
    // Where a popup takes the activation, the window gets it back.
    window_.activateWindow();
}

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
        choose(list_->currentIndex().row(),
               key->modifiers().testFlag(Qt::ControlModifier) ? AfterChoosing::CopyOutput : AfterChoosing::Nothing);
        return true;
    case Qt::Key_Escape:
        dismiss();
        return true;
    default:
        return false;
    }
}

}  // namespace ui
