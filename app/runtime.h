// The life of a run: the dispatcher that runs one action to completion,
// modal display with its nested loop, and Esc closing the window that has the
// focus. The owner (main(), or a test's fixture) makes the main window and
// hands it in; the runtime listens to it and to every window it opens.
#pragma once

#include "ui/model/model.h"

#include <QObject>
#include <QPointer>
#include <vector>

namespace ui {

class CheckWindow;
class Platform;
class Window;

class Runtime final : public QObject {
public:
    Runtime(const Catalogue &catalogue, Platform &platform, Window &mainWindow);
    ~Runtime() override;

    const Catalogue &catalogue() const { return catalogue_; }
    Window &mainWindow() const { return main_; }

    // Shows the main window and lets the desktop show its title.
    void showMainWindow();

    // Runs the action that a control of `source` raised.
    void run(const Action &action, Window &source);

    // Creates the window afresh and shows it modally; returns when it has closed.
    void showModal(const WindowSpec &spec);
    // The modal window open now, if any (the innermost).
    Window *modalWindow() const;

    // Shows the template checker, not modally: a fresh one, or the one open
    // now raised. It forgets its text when closed.
    CheckWindow *openChecker();
    CheckWindow *checker() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listen(Window &window);

    Catalogue catalogue_;
    Platform &platform_;
    Window &main_;
    std::vector<QPointer<Window>> modals_;
    QPointer<CheckWindow> checker_;
};

}  // namespace ui
