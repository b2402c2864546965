#include "ui/view/window.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListView>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "ui/model/compose.h"
#include "ui/view/line_field.h"
#include "ui/view/output_box.h"
#include "ui/view/widgets.h"

namespace ui {

namespace {
constexpr int comboFieldHeight = 20;
constexpr int comboOpenHeight = 160;  // field and dropped list together
}  // namespace

QSize Window::clientSize(const WindowSpec &spec)
{
    const int menu = spec.menu.empty() ? 0 : menuBarHeight;
    return {spec.width - 2 * frameBorder, spec.height - titleBarHeight - 2 * frameBorder - menu};
}

QPoint Window::centredPosition(const WindowSpec &spec, const QRect &screen)
{
    return {screen.x() + (screen.width() - spec.width) / 2, screen.y() + (screen.height() - spec.height) / 2};
}

Window::Window(const WindowSpec &spec, std::span<const EventBinding> bindings, QWidget *transientParent)
    : QWidget(transientParent, transientParent ? Qt::Dialog : Qt::Window), spec_(spec), bindings_(bindings)
{
    setObjectName(fromUtf8(spec.key));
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
        menuBar_->setNativeMenuBar(false);
        buildMenu();
        top = std::max(menuBarHeight, menuBar_->heightForWidth(client.width()));
        menuBar_->setGeometry(0, 0, client.width(), top);
    }
    setFixedSize(client.width(), client.height() + top);
    if (spec.frame == Frame::SunkenEdge) {
        auto *edge = new QFrame(this);
        edge->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        client_ = edge;
    } else {
        client_ = new QWidget(this);
    }
    client_->setObjectName(QStringLiteral("clientArea"));
    client_->setGeometry(QRect(QPoint(0, top), client));

    // QPixmap does not look for a twice-size twin by itself: on a screen at
    // a scale above 1 the picture drawn at twice the size ("<alias>@2x",
    // which its name marks as such) is taken where there is one.
    if (!spec.picture.empty()) {
        const QString alias = fromUtf8(spec.picture);
        if (devicePixelRatioF() > 1)
            picture_ = QPixmap(alias + QStringLiteral("@2x"));
        if (picture_.isNull())
            picture_ = QPixmap(alias);
    }

    buildControls(spec.controls, client_);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(centredPosition(spec, screen->geometry()));
}

Window::~Window() = default;

const EventBinding *Window::binding(std::string_view source, Event event) const
{
    return findBinding(bindings_, spec_.key, source, event);
}

void Window::buildMenu()
{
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
        if (const EventBinding *b = binding(item.caption, Event::Select))
            connect(action, &QAction::triggered, this, [this, b] { trigger(b->action); });
    }
}

void Window::buildControls(std::span<const ControlSpec> controls, QWidget *root)
{
    for (const ControlSpec &spec : controls) {
        QWidget *parent = root;
        if (!spec.parent.empty())
            if (auto *found = root->findChild<QWidget *>(fromUtf8(spec.parent)))
                parent = found;
        createControl(spec, parent);
    }
}

QWidget *Window::createControl(const ControlSpec &spec, QWidget *parent)
{
    const QString caption = fromUtf8(spec.text);
    QWidget *widget = nullptr;
    int height = spec.height;
    switch (spec.kind) {
    case ControlKind::TabControl: {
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
            auto *edit = new LineField(caption, parent);
            height = std::max(height, std::min(edit->sizeHint().height(), 22));
            widget = edit;
        }
        break;
    case ControlKind::ComboBox: {
        auto *combo = new ComboField(parent);
        combo->setDuplicatesEnabled(true);
        for (std::string_view item : spec.items)
            combo->addItem(fromUtf8(item));
        combo->setCurrentIndex(-1);
        combo->field()->setText(QString());
        height = std::min(height, comboFieldHeight);
        combo->view()->setMinimumHeight(comboOpenHeight - height);
        widget = combo;
        break;
    }
    case ControlKind::Label:
        widget = new Label(caption, spec.look, parent);
        break;
    }
    widget->setObjectName(fromUtf8(spec.name));
    widget->setGeometry(spec.x, spec.y, spec.width, height);
    widget->show();

    if (spec.kind == ControlKind::TabControl) {
        for (const PageSpec &page : spec_.pages)
            tabs_->addPage(fromUtf8(page.caption));
        pageBuilt_.assign(spec_.pages.size(), false);
        connect(tabs_, &TabControl::pageAboutToShow, this, &Window::buildPage);
        if (!spec_.pages.empty())
            buildPage(0);
    }
    bindControl(spec, widget);
    return widget;
}

void Window::bindControl(const ControlSpec &spec, QWidget *widget)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        if (const EventBinding *b = binding(spec.name, Event::Click)) {
            connect(button, &QAbstractButton::clicked, this, [this, b] { trigger(b->action); });
            // Snippet controls and builders show what they write.
            if (QString tip = previewToolTip(b->action); !tip.isEmpty())
                button->setToolTip(tip);
        }
    } else if (auto *label = qobject_cast<Label *>(widget)) {
        if (const EventBinding *b = binding(spec.name, Event::LeftPress))
            connect(label, &Label::leftPressed, this, [this, b] { trigger(b->action); });
    }
}

void Window::buildPage(int index)
{
    if (!tabs_ || index < 0 || index >= tabs_->count() || pageBuilt_[static_cast<std::size_t>(index)])
        return;
    pageBuilt_[static_cast<std::size_t>(index)] = true;
    buildControls(spec_.pages[static_cast<std::size_t>(index)].controls, tabs_->page(index));
}

QWidget *Window::control(std::string_view name)
{
    for (std::size_t i = 0; i < spec_.pages.size(); ++i) {
        if (pageBuilt_[i])
            continue;
        for (const ControlSpec &c : spec_.pages[i].controls)
            if (c.name == name) {
                buildPage(static_cast<int>(i));
                break;
            }
    }
    return client_->findChild<QWidget *>(fromUtf8(name));
}

QString Window::text(std::string_view name)
{
    QWidget *w = control(name);
    if (auto *box = qobject_cast<OutputBox *>(w))
        return box->text();
    if (auto *field = qobject_cast<LineField *>(w))
        return field->text();
    if (auto *combo = qobject_cast<ComboField *>(w))
        return combo->text();
    return {};
}

void Window::setText(std::string_view name, const QString &text)
{
    QWidget *w = control(name);
    if (auto *box = qobject_cast<OutputBox *>(w))
        box->setText(text);
    else if (auto *field = qobject_cast<LineField *>(w))
        field->setText(text);
    else if (auto *combo = qobject_cast<ComboField *>(w))
        combo->field()->setText(text);
}

void Window::paintEvent(QPaintEvent *)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.drawTiledPixmap(client_->geometry(), picture_);
}

}  // namespace ui
