/*
 * Builds a live Qt window from a WindowSpec and the catalogue's binding table. The constructor
 * sizes the window from its outer size, adds an optional menu bar, the client area and an optional
 * tiled picture, then creates the top-level controls. Each control is registered by name,
 * connected to its binding row so that a click, a label press or a menu selection re-emits the
 * row's action through trigger(), and given a screen-reader name. A tab page's controls are
 * created by buildPage, so control(), text() and setText() see only pages built so far. An
 * application-wide event filter, installed only when there are tabs or a menu, adds keys for
 * paging tabs and opening the first menu.
 */
#include "ui/view/window.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "ui/model/accessible_text.h"
#include "ui/model/compose.h"
#include "ui/view/output_box.h"
#include "ui/view/widgets.h"

namespace ui {

namespace {
// Upper bound on a combo box's field; with comboOpenHeight it gives the dropped list's minimum
// height, e.g. 160 - 20 = 140.
constexpr int comboFieldHeight = 20;
constexpr int comboOpenHeight = 160;  // field and dropped list together
}  // namespace

QSize Window::clientSize(const WindowSpec &spec)
{
    const int menu = spec.menu.empty() ? 0 : menuBarHeight;
    // The main window's 618 x 673 with a menu gives 618 - 2*3 = 612 wide and 673 - 23 - 6 - 20 =
    // 624 high.
    return {spec.width - 2 * frameBorder, spec.height - titleBarHeight - 2 * frameBorder - menu};
}

QPoint Window::centredPosition(const WindowSpec &spec, const QRect &screen)
{
    // Integer halves of the spare space, e.g. a 618-wide window on a 1920-wide screen at x 0 opens
    // at (1920 - 618) / 2 = 651.
    return {screen.x() + (screen.width() - spec.width) / 2, screen.y() + (screen.height() - spec.height) / 2};
}

Window::Window(const WindowSpec &spec, const Catalogue &catalogue, QWidget *transientParent)
    : QWidget(transientParent, transientParent ? Qt::Dialog : Qt::Window), spec_(spec), catalogue_(catalogue)
{
    setObjectName(fromUtf8(spec.key));
    // setWindowFlags replaces the flags given to the base constructor, so the Dialog or Window
    // choice is repeated; CustomizeWindowHint with only these hints leaves out the minimise and
    // maximise buttons.
    setWindowFlags((transientParent ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(fromUtf8(spec.caption));

    // The client area keeps its size; a menu bar that the style draws taller
    // than the usual 20 pixels makes the window that much taller.
    const QSize client = clientSize(spec);
    int top = 0;
    if (!spec.menu.empty()) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setObjectName(QStringLiteral("menuBar"));
        // Drawn inside the window rather than as a platform bar, so its height counts in the fixed
        // size below.
        menuBar_->setNativeMenuBar(false);
        buildMenu();
        // A style asking for 24 pixels at the client width makes top 24, and the window 4 pixels
        // taller than its outer size implies.
        top = std::max(menuBarHeight, menuBar_->heightForWidth(client.width()));
        menuBar_->setGeometry(0, 0, client.width(), top);
    }
    // Fixed to exactly the client area plus the bar, so the user cannot resize it.
    setFixedSize(client.width(), client.height() + top);
    if (spec.frame == Frame::SunkenEdge) {
        auto *edge = new QFrame(this);
        edge->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        client_ = edge;
    } else {
        client_ = new QWidget(this);
    }
    client_->setObjectName(QStringLiteral("clientArea"));
    // The client area starts under the bar, so every top-level control's x and y are measured from
    // there.
    client_->setGeometry(QRect(QPoint(0, top), client));

    // QPixmap does not look for a twice-size twin by itself: on a screen at
    // a scale above 1 the picture drawn at twice the size ("<alias>@2x",
    // which its name marks as such) is taken where there is one.
    if (!spec.picture.empty()) {
        const QString alias = fromUtf8(spec.picture);
        if (devicePixelRatioF() > 1)
            picture_ = QPixmap(alias + QStringLiteral("@2x"));
        // Falls back to the plain picture on a scale of 1 or when no twice-size picture loads.
        if (picture_.isNull())
            picture_ = QPixmap(alias);
    }

    // Only the top-level table is built here; tab pages are added when the tab control is created.
    buildControls(spec.controls, client_);
    // Installed on the application so that key presses reach eventFilter before the focused
    // control handles them.
    if (tabs_ || menuBar_)
        qApp->installEventFilter(this);

    // With no primary screen the window keeps the system's placement.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(centredPosition(spec, screen->geometry()));
}

Window::~Window()
{
    // qApp may already be gone at shutdown; removing a filter that was never installed is ignored
    // by Qt.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses aimed at a widget inside this window are handled; everything else passes on
    // untouched.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
        || static_cast<QWidget *>(watched)->window() != this)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad modifier is dropped so the keypad's PageUp and PageDown with Ctrl match as well.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    int step = 0;
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // With Shift held, X11 sends Tab as Backtab.
        if (mods == Qt::ControlModifier && key->key() == Qt::Key_Tab)
            step = 1;
        else if (mods == (Qt::ControlModifier | Qt::ShiftModifier))
            step = -1;
    } else if ((key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp) && mods == Qt::ControlModifier) {
        step = key->key() == Qt::Key_PageDown ? 1 : -1;
    }
    if (step != 0 && tabs_ && tabs_->count() > 0) {
        const int n = tabs_->count();
        // Adding n keeps the index non-negative: with 7 pages, back from 0 gives (0 - 1 + 7) % 7 =
        // 6, forward from 6 gives 0.
        tabs_->setCurrentIndex((tabs_->currentIndex() + step + n) % n);
        // Consumed, so the focused control never sees Ctrl+Tab or Ctrl+PageDown.
        return true;
    }
    if (key->key() == Qt::Key_F10 && mods == Qt::NoModifier && menuBar_ && !menuBar_->actions().isEmpty()) {
        // Its first item highlighted, as when Left or Right reach a menu.
        QAction *title = menuBar_->actions().first();
        menuBar_->setActiveAction(title);
        if (QMenu *menu = title->menu()) {
            const QList<QAction *> items = menu->actions();
            // Skips hidden, disabled and separator items; if none is left the menu opens with
            // nothing highlighted.
            const auto first = std::find_if(items.begin(), items.end(), [](const QAction *a) {
                return a->isVisible() && a->isEnabled() && !a->isSeparator();
            });
            if (first != items.end())
                menu->setActiveAction(*first);
        }
        // Consumed even when the first menu has no item.
        return true;
    }
    return false;
}

const EventBinding *Window::binding(std::string_view source, Event event) const
{
    // Null when the binding table has no row for this window, source and event.
    return findBinding(catalogue_.bindings, spec_.key, source, event);
}

void Window::buildMenu()
{
    // Items form a flat list: each level-0 item starts a top-level menu and the following items go
    // into it; items before any level-0 item are skipped.
    QMenu *current = nullptr;
    for (const MenuItemSpec &item : spec_.menu) {
        const QString caption = fromUtf8(item.caption);
        if (item.level == 0) {
            current = menuBar_->addMenu(caption);
            current->setObjectName(caption);
            continue;
        }
        if (!current)
            continue;
        QAction *action = current->addAction(caption);
        action->setObjectName(caption);
        if (!item.shortcut.empty())
            action->setShortcut(QKeySequence(fromUtf8(item.shortcut), QKeySequence::PortableText));
        // Menu rows are looked up by caption and the Select event; items without a row stay
        // unconnected.
        if (const EventBinding *b = binding(item.caption, Event::Select))
            connect(action, &QAction::triggered, this, [this, b] { trigger(b->action); });
    }
}

void Window::buildControls(std::span<const ControlSpec> controls, QWidget *root)
{
    for (const ControlSpec &spec : controls) {
        QWidget *parent = spec.parent.empty() ? nullptr : control(spec.parent);
        // Controls are created in table order, so a named parent must already be built; an unknown
        // parent name falls back to root.
        createControl(spec, controls, parent ? parent : root);
    }
}

QWidget *Window::createControl(const ControlSpec &spec, std::span<const ControlSpec> table, QWidget *parent)
{
    const QString caption = fromUtf8(spec.text);
    QWidget *widget = nullptr;
    int height = spec.height;
    switch (spec.kind) {
    case ControlKind::TabControl: {
        // tabs_ keeps the last tab control created; paging keys and buildPage use only that one.
        tabs_ = new TabControl(parent);
        widget = tabs_;
        break;
    }
    case ControlKind::GroupBox:
        widget = new QGroupBox(caption, parent);
        break;
    case ControlKind::RadioButton:
        widget = new RadioButton(caption, parent);
        break;
    case ControlKind::CheckBox:
        widget = new CheckBox(caption, parent);
        break;
    case ControlKind::PushButton: {
        auto *button = new QPushButton(caption, parent);
        // Neither default nor auto-default, so Enter in a field presses no button.
        button->setAutoDefault(false);
        button->setDefault(false);
        widget = button;
        break;
    }
    case ControlKind::EditBox:
        if (spec.look.multiLine) {
            auto *box = new OutputBox(parent);
            box->setText(caption);
            widget = box;
        } else {
            auto *edit = new QLineEdit(caption, parent);
            limitField(edit);
            // A single-line field grows to its size hint capped at 22, never below the spec: spec
            // 20 with hint 25 gives max(20, min(25, 22)) = 22.
            height = std::max(height, std::min(edit->sizeHint().height(), 22));
            widget = edit;
        }
        break;
    case ControlKind::ComboBox: {
        // The builder reads what the field shows: nothing adds, removes or
        // completes an item.
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        combo->setDuplicatesEnabled(true);
        // Its field has the line edit's context menu, as an edit box has.
        combo->lineEdit()->setContextMenuPolicy(Qt::DefaultContextMenu);
        limitField(combo->lineEdit());
        for (std::string_view item : spec.items)
            combo->addItem(fromUtf8(item));
        // With no item selected and an empty field, the box shows nothing until the user picks or
        // types.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        // A field of 20 leaves the list at least 140 pixels; a spec height of 16 keeps 16 and
        // leaves 144.
        height = std::min(height, comboFieldHeight);
        combo->view()->setMinimumHeight(comboOpenHeight - height);
        // The field keeps its narrow width; the dropped list is as wide as
        // its longest item, so that no item is cut while choosing.
        combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 2 * combo->view()->frameWidth());
        widget = combo;
        break;
    }
    case ControlKind::Label:
        widget = new Label(caption, spec.look, parent);
        break;
    }
    widget->setObjectName(fromUtf8(spec.name));
    // emplace keeps the first widget when a name repeats in another table.
    controls_.emplace(spec.name, widget);
    widget->setGeometry(spec.x, spec.y, spec.width, height);
    // Needed because page controls are created after their page may already be visible.
    widget->show();

    if (spec.kind == ControlKind::TabControl) {
        // Pages are added empty; pageBuilt_ has one flag per page, all false until that page is
        // built.
        for (const PageSpec &page : spec_.pages)
            tabs_->addPage(fromUtf8(page.caption));
        pageBuilt_.assign(spec_.pages.size(), false);
        connect(tabs_, &TabControl::pageAboutToShow, this, &Window::buildPage);
        // Page 0 is built at once rather than waiting for pageAboutToShow.
        if (!spec_.pages.empty())
            buildPage(0);
    }
    // A label binds a left press; every other kind binds a click.
    const EventBinding *b = binding(spec.name, spec.kind == ControlKind::Label ? Event::LeftPress : Event::Click);
    bindControl(widget, b);
    // Named after binding, so a click row's action can add to the screen-reader name.
    nameForScreenReaders(spec, table, widget, b);
    return widget;
}

void Window::bindControl(QWidget *widget, const EventBinding *b)
{
    if (!b)
        return;
    // Any button kind, including radio and check buttons, triggers its row on clicked.
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, b] { trigger(b->action); });
        // Snippet controls and builders show what they write; screen readers
        // get the text itself rather than the tooltip's markup.
        if (QString tip = previewToolTip(b->action); !tip.isEmpty()) {
            button->setToolTip(tip);
            // The tooltip shows the preview text; screen readers get a plain description of the
            // same action.
            button->setAccessibleDescription(ui::accessibleDescription(b->action));
        }
    } else if (auto *label = qobject_cast<Label *>(widget)) {
        // A label has no click; its leftPressed signal triggers the row instead.
        connect(label, &Label::leftPressed, this, [this, b] { trigger(b->action); });
    }
}

void Window::nameForScreenReaders(const ControlSpec &spec, std::span<const ControlSpec> table, QWidget *widget,
                                  const EventBinding *b)
{
    const QString name =
        ui::accessibleName(catalogue_, spec_, table, spec, b && b->event == Event::Click ? &b->action : nullptr);
    if (name.isEmpty())
        return;
    widget->setAccessibleName(name);
    // Only kinds that holdsText accepts go on to the field name and buddy steps.
    if (!holdsText(spec.kind))
        return;
    // A combo box takes the focus and the typing in its text field, which
    // gets the name too; the label is the field's buddy, as screen readers
    // on Linux look for a combo box's name among its labels.
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->lineEdit()->setAccessibleName(name);
    if (const ControlSpec *label = labelBeside(table, spec))
        if (auto *live = control<QLabel>(label->name))
            live->setBuddy(widget);
}

void Window::buildPage(int index)
{
    // Ignores out-of-range indices and repeated requests, so each page is built once whether
    // pageAboutToShow or a direct call comes first.
    if (!tabs_ || index < 0 || index >= tabs_->count() || pageBuilt_[static_cast<std::size_t>(index)])
        return;
    // Marked before building, so a nested request for the same page returns at the check above.
    pageBuilt_[static_cast<std::size_t>(index)] = true;
    // The page widget is the root, so page controls are placed relative to it.
    buildControls(spec_.pages[static_cast<std::size_t>(index)].controls, tabs_->page(index));
}

QWidget *Window::control(std::string_view name) const
{
    const auto found = controls_.find(name);
    // Null for an unknown name or a control on a page not yet built.
    return found == controls_.end() ? nullptr : found->second;
}

QString Window::text(std::string_view name) const
{
    QWidget *w = control(name);
    // An unknown name or a control that holds no text gives an empty string.
    if (auto *box = qobject_cast<OutputBox *>(w))
        return box->text();
    if (auto *field = qobject_cast<QLineEdit *>(w))
        return field->text();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    return {};
}

void Window::setText(std::string_view name, const QString &text)
{
    QWidget *w = control(name);
    // Unknown names and other kinds are ignored; a combo box gets its field text without selecting
    // an item.
    if (auto *box = qobject_cast<OutputBox *>(w))
        box->setText(text);
    else if (auto *field = qobject_cast<QLineEdit *>(w))
        field->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setEditText(text);
}

void Window::paintEvent(QPaintEvent *)
{
    // Without a picture the window keeps its default background.
    if (picture_.isNull())
        return;
    QPainter p(this);
    // Tiled over the client area's rectangle, starting at its top-left corner below the menu bar.
    p.drawTiledPixmap(client_->geometry(), picture_);
}

}  // namespace ui
