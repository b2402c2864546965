/*
 * Builds the main window from its frame description and binds Ctrl+F to a search box; the search
 * index is built on the first search and reused after that.
 */
#include "app/main_window.h"

#include <QShortcut>

#include "dede/reference_data.h"
#include "ui/view/search_box.h"
#include "windows/catalogue.h"
#include "windows/main/frame.h"

MainWindow::MainWindow() : ui::Window(frame::mainWindow, catalogue::all())
{
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, this, &MainWindow::openSearch);
}

MainWindow::~MainWindow() = default;

ui::SearchBox *MainWindow::openSearch()
{
    if (!searchIndex_)
        searchIndex_ = ui::buildSearchIndex(spec(), catalogue::all().bindings, dede::reference::entries);
    return ui::SearchBox::open(*this, *searchIndex_);
}
