/*
 * Dispatches the actions that windows raise, shows dialogs modally in nested event loops, keeps
 * the one non-modal checker window, and closes the window under an Esc press through an
 * application-wide event filter. Text actions always write to the main window, whichever window
 * raised them. Modal windows are kept on a stack of guarded pointers, so closed ones read as null.
 */
#include "app/runtime.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>

#include "ui/model/compose.h"
#include "ui/platform/platform.h"
#include "ui/view/check_window.h"
#include "ui/view/window.h"

namespace ui {

Runtime::Runtime(const Catalogue &catalogue, Platform &platform, Window &mainWindow)
    : catalogue_(catalogue), platform_(platform), main_(mainWindow)
{
    listen(main_);
    // The filter sees key presses for every widget in the application, and eventFilter decides
    // which of them to take.
    qApp->installEventFilter(this);
}

Runtime::~Runtime()
{
    // The check is needed because qApp is null once the application object has been destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
}

void Runtime::listen(Window &window)
{
    // The runtime is the connection's context, so the connection is dropped when the runtime is
    // destroyed; the window is captured by reference and passed on as the action's source.
    connect(&window, &Window::actionTriggered, this, [this, &window](const Action &action) { run(action, window); });
}

void Runtime::showMainWindow()
{
    main_.show();
    platform_.windowShown(main_);
}

void Runtime::run(const Action &action, Window &source)
{
    switch (action.kind) {
    case ActionKind::SetText:
        // Text results go to the main window's target even when a dialog raised the action.
        main_.setText(action.target, fromUtf8(action.text));
        break;
    case ActionKind::Compose:
        main_.setText(action.target, composeText(action, [this](std::string_view field) { return main_.text(field); }));
        break;
    case ActionKind::ShowDialog:
        // A dialog name the catalogue does not know is ignored.
        if (const WindowSpec *spec = catalogue_.dialog(action.text))
            showModal(*spec);
        break;
    case ActionKind::CopyOutput:
        platform_.copyText(main_.text(outputBox));
        break;
    case ActionKind::OpenUrl:
        platform_.openUrl(fromUtf8(action.text));
        break;
    case ActionKind::ShowMessage:
        platform_.message(fromUtf8(action.text));
        break;
    case ActionKind::RunProgram:
        platform_.startProgram(fromUtf8(action.text), action.wait);
        break;
    case ActionKind::CloseWindow:
        source.close();
        break;
    case ActionKind::OpenChecker:
        openChecker();
        break;
    }
}

void Runtime::showModal(const WindowSpec &spec)
{
    auto *window = new Window(spec, catalogue_, &main_);
    // Delete-on-close makes closing destroy the window, and its destroyed signal ends the nested
    // loop below.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    listen(*window);
    modals_.emplace_back(window);

    QEventLoop loop;
    connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    platform_.windowShown(*window);
    window->raise();
    window->activateWindow();
    // Blocks here until the window is destroyed. Dialogs opened from this one run their own loops
    // inside this call, so when it returns, the last entry on the stack is this window's.
    loop.exec(QEventLoop::DialogExec);
    modals_.pop_back();
}

Window *Runtime::modalWindow() const
{
    // The search starts from the newest entry and skips entries whose windows have already been
    // deleted.
    for (auto it = modals_.rbegin(); it != modals_.rend(); ++it)
        if (*it)
            return it->data();
    return nullptr;
}

CheckWindow *Runtime::openChecker()
{
    // The QPointer turns null once a closed checker is deleted, so the next call builds a fresh
    // one.
    if (!checker_) {
        checker_ = new CheckWindow(platform_, &main_);
        checker_->setAttribute(Qt::WA_DeleteOnClose);
        checker_->show();
        platform_.windowShown(*checker_);
    }
    checker_->raise();
    checker_->activateWindow();
    return checker_;
}

CheckWindow *Runtime::checker() const { return checker_; }

bool Runtime::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag alone is allowed, and any other modifier lets the key pass through.
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QWidget *window = static_cast<QWidget *>(watched)->window();
    // Only the main window, an open modal or the checker is closed; other top-level windows keep
    // their Esc.
    bool ours = window == &main_;
    for (const auto &m : modals_)
        ours = ours || window == m.data();
    ours = ours || window == checker_.data();
    if (!ours)
        return false;
    window->close();
    // Returning true consumes the key press, so the widget never sees it.
    return true;
}

}  // namespace ui
