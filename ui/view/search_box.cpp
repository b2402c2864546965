#include "ui/view/search_box.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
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

}  // namespace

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
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);

    edit_->setObjectName(QStringLiteral("searchField"));
    edit_->setPlaceholderText(QStringLiteral("查找标签：输入标签文字或控件标题，如 typeid、标题"));
    edit_->setClearButtonEnabled(true);
    edit_->installEventFilter(this);

    list_->setObjectName(QStringLiteral("searchResults"));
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
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(list_->row(item)); });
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

void SearchBox::fitHeight()
{
    if (list_->count() > 0) {
        const int rows = std::min(list_->count(), visibleRows);
        list_->setFixedHeight(rows * list_->sizeHintForRow(0) + 2 * list_->frameWidth());
    }
    layout()->activate();
    setFixedHeight(sizeHint().height());
}

void SearchBox::choose(int row)
{
    QListWidgetItem *item = list_->item(row);
    if (!item)
        return;
    const SearchEntry &entry = index_[static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong())];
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
