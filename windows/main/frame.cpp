/*
 * Builds the main window around a runtime that holds the whole catalogue and the platform, passing
 * that runtime to the window as its catalogue. The window registers itself with the runtime while
 * it lives, and Ctrl+F opens a search box whose index is built on first use.
 */
#include "windows/main/frame.h"

#include <QIcon>
#include <QShortcut>

#include "ui/view/appearance.h"
#include "windows/catalogue.h"

detail::RuntimeHolder::RuntimeHolder(ui::Platform &platform) : runtime(catalogue::all(), platform) {}

MainWindow::MainWindow(ui::Platform &platform)
    : RuntimeHolder(platform), ui::Window(frame::mainWindow, RuntimeHolder::runtime)
{
    RuntimeHolder::runtime.setMainWindow(this);
    setWindowIcon(ui::applicationIcon());
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, this, &MainWindow::openSearch);
}

// Unregisters so the runtime keeps no pointer to a destroyed window.
MainWindow::~MainWindow() { RuntimeHolder::runtime.setMainWindow(nullptr); }

ui::SearchBox *MainWindow::openSearch()
{
    // Built once, on the first search, from the main window's spec and the catalogue's bindings,
    // then reused.
    if (!searchIndex_)
        searchIndex_ = ui::buildSearchIndex(spec(), runtime().catalogue().bindings);
    return ui::SearchBox::open(*this, *searchIndex_);
}
