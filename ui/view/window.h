// A live window built from its description. Controls are created from the
// tables with their exact geometry; a tab page's controls are created when the
// page is first shown (or built on request). An event
// that the binding table binds is handed on as actionTriggered(); the window
// itself runs no action.
#pragma once

#include "ui/model/model.h"

#include <QPixmap>
#include <QWidget>
#include <string_view>
#include <unordered_map>
#include <vector>

class QMenuBar;

namespace ui {

class TabControl;

// Sizes of the window decoration that the outer sizes in the descriptions
// include: a 3-pixel border on every side and a 23-pixel title bar.
inline constexpr int frameBorder = 3;
inline constexpr int titleBarHeight = 23;
inline constexpr int menuBarHeight = 20;

class Window : public QWidget {
    Q_OBJECT
public:
    // `spec` is one of the catalogue's windows (or a window of its own whose
    // rows are in the catalogue's binding table); the catalogue's other
    // windows give the captions of those its buttons open.
    Window(const WindowSpec &spec, const Catalogue &catalogue, QWidget *transientParent = nullptr);
    // A window of its own with its binding rows, outside any catalogue.
    Window(const WindowSpec &spec, std::span<const EventBinding> bindings, QWidget *transientParent = nullptr)
        : Window(spec, Catalogue{nullptr, {}, bindings}, transientParent)
    {
    }
    ~Window() override;

    const WindowSpec &spec() const { return spec_; }
    // The client area below the menu bar: the parent of the top-level controls.
    QWidget *clientArea() const { return client_; }
    QMenuBar *menuBar() const { return menuBar_; }
    TabControl *tabControl() const { return tabs_; }

    // The live control of that name; null if the window has no such control
    // or its page has not been built yet.
    QWidget *control(std::string_view name) const;
    template <typename T>
    T *control(std::string_view name) const
    {
        return qobject_cast<T *>(control(name));
    }

    // Text operations used by actions: an edit box's content, a combo box's
    // current text. The output box hands its text out with LF line breaks.
    QString text(std::string_view name) const;
    void setText(std::string_view name, const QString &text);

    // Where the window opens on a screen of that size (centred by outer size).
    static QPoint centredPosition(const WindowSpec &spec, const QRect &screen);
    // The client area's size: the outer size less the decoration and a
    // 20-pixel menu bar where the window has a menu.
    static QSize clientSize(const WindowSpec &spec);

    bool pageBuilt(int index) const { return pageBuilt_.at(static_cast<std::size_t>(index)); }
    void buildPage(int index);

    // Hands the action on as if a bound control of this window had raised it.
    void trigger(const Action &action) { emit actionTriggered(action); }

signals:
    // A bound event was raised; `action` lives in the binding table.
    void actionTriggered(const ui::Action &action);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Keys of the whole window, whichever control has the focus: Ctrl+Tab
    // and Ctrl+PgDn select the next tab page, Ctrl+Shift+Tab and Ctrl+PgUp
    // the previous one, wrapping at either end; F10 opens the first menu.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls(std::span<const ControlSpec> controls, QWidget *root);
    QWidget *createControl(const ControlSpec &spec, std::span<const ControlSpec> table, QWidget *parent);
    // Connects the control to its binding row (a click, or a press on a label), if it has one.
    void bindControl(QWidget *widget, const EventBinding *binding);
    void nameForScreenReaders(const ControlSpec &spec, std::span<const ControlSpec> table, QWidget *widget,
                              const EventBinding *binding);
    void buildMenu();
    const EventBinding *binding(std::string_view source, Event event) const;

    const WindowSpec &spec_;
    Catalogue catalogue_;
    QMenuBar *menuBar_ = nullptr;
    QWidget *client_ = nullptr;
    TabControl *tabs_ = nullptr;
    std::vector<bool> pageBuilt_;
    // Every control built so far by its name in the tables, which live as
    // long as the program.
    std::unordered_map<std::string_view, QWidget *> controls_;
    QPixmap picture_;
};

}  // namespace ui
