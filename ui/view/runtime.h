// The life of a run: the binding table, the dispatcher that runs one action
// to completion, modal display with its nested loop, and Esc closing the
// window that has the focus.
#pragma once

#include "ui/model/model.h"

#include <QObject>
#include <QPointer>
#include <span>
#include <vector>

namespace ui {

class Platform;
class Window;

struct Catalogue {
    const WindowSpec *main;
    std::span<const WindowSpec *const> dialogs;
    std::span<const EventBinding> bindings;
};

class Runtime final : public QObject {
public:
    Runtime(const Catalogue &catalogue, Platform &platform);
    ~Runtime() override;

    const Catalogue &catalogue() const { return catalogue_; }
    Platform &platform() { return platform_; }

    void setMainWindow(Window *window) { main_ = window; }
    Window *mainWindow() const { return main_; }

    // The binding of (window, source, event), or null.
    const EventBinding *binding(std::string_view window, std::string_view source, Event event) const;
    void run(const Action &action, Window &source);

    const WindowSpec *dialogSpec(std::string_view key) const;
    // Creates the window afresh and shows it modally; returns when it has closed.
    void showModal(const WindowSpec &spec);
    // The modal window open now, if any (the innermost).
    Window *modalWindow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Catalogue catalogue_;
    Platform &platform_;
    Window *main_ = nullptr;
    std::vector<QPointer<Window>> modals_;
};

}  // namespace ui
