/*
 * Runs a catalogue's actions against one main window and a platform, and shows dialogs modally.
 * run() dispatches one Action by its kind. Text actions read or write the main window and are
 * skipped until setMainWindow() has given one. ShowDialog nests a modal loop through showModal(),
 * and the remaining kinds go to the platform or close the source window. An application-wide event
 * filter turns a plain Esc into closing the main window or any open modal.
 */
#include "ui/view/runtime.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <array>
#include <optional>

#include "ui/platform/platform.h"
#include "ui/model/compose.h"
#include "ui/view/window.h"

namespace ui {

Runtime::Runtime(const Catalogue &catalogue, Platform &platform) : catalogue_(catalogue), platform_(platform)
{
    // The filter sits on the application, so it sees key presses for every widget, including those
    // in modals created later.
    qApp->installEventFilter(this);
}

Runtime::~Runtime()
{
    // The application object may already be gone when the runtime is destroyed; removing the
    // filter is then skipped.
    if (qApp)
        qApp->removeEventFilter(this);
}

const EventBinding *Runtime::binding(std::string_view window, std::string_view source, Event event) const
{
    return findBinding(catalogue_.bindings, window, source, event);
}

const WindowSpec *Runtime::dialogSpec(std::string_view key) const
{
    for (const WindowSpec *spec : catalogue_.dialogs)
        if (spec->key == key)
            return spec;
    return nullptr;
}

void Runtime::run(const Action &action, Window &source)
{
    switch (action.kind) {
    case ActionKind::SetText:
        if (main_)
            main_->setText(action.target, fromUtf8(action.text));
        break;
    case ActionKind::Compose: {
        if (!main_)
            break;
        // Literal pieces are always set; a field piece whose text in the main window is empty
        // stays unset.
        std::array<std::optional<QString>, maxPieces> texts;
        for (std::size_t i = 0; i < action.pieceCount; ++i) {
            const Piece &piece = action.pieces[i];
            if (!piece.isField) {
                texts[i] = fromUtf8(piece.text);
            } else if (QString t = main_->text(piece.text); !t.isEmpty()) {
                texts[i] = std::move(t);
            }
        }
        main_->setText(action.target, concatTexts(std::span(texts.data(), action.pieceCount)));
        break;
    }
    case ActionKind::ShowDialog:
        if (const WindowSpec *spec = dialogSpec(action.text))
            showModal(*spec);
        break;
    case ActionKind::CopyOutput:
        if (main_)
            platform_.copyText(main_->text(outputBox));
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
    }
}

void Runtime::showModal(const WindowSpec &spec)
{
    // The dialog is parented to the main window, or to nothing if none was set.
    auto *window = new Window(spec, *this, main_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    modals_.emplace_back(window);

    // The nested loop keeps run() blocked until the dialog is deleted; WA_DeleteOnClose makes
    // closing delete it, and destroyed quits the loop. A dialog opened from a dialog nests another
    // loop, so modals_ works as a stack.
    QEventLoop loop;
    connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    window->raise();
    window->activateWindow();
    loop.exec(QEventLoop::DialogExec);
    // The entry's QPointer went null when the dialog was deleted; it is still popped here, keeping
    // modals_ in step with the nested loops.
    modals_.pop_back();
}

Window *Runtime::modalWindow() const
{
    // Newest first, skipping entries whose window has already been deleted.
    for (auto it = modals_.rbegin(); it != modals_.rend(); ++it)
        if (*it)
            return it->data();
    return nullptr;
}

bool Runtime::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The keypad modifier is masked out, so only Esc with no other modifier passes.
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QWidget *window = static_cast<QWidget *>(watched)->window();
    // Only the main window or an open modal is closed; Esc in any other window passes on
    // untouched.
    bool ours = window == main_;
    for (const auto &m : modals_)
        ours = ours || window == m.data();
    if (!ours)
        return false;
    window->close();
    return true;
}

}  // namespace ui
