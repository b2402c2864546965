// The live main window: built from its description and the catalogue's
// binding table, with Ctrl+F search (the icon is the application's).
#pragma once

#include <optional>

#include "ui/model/search_index.h"
#include "ui/view/window.h"

namespace ui {
class SearchBox;
}

class MainWindow final : public ui::Window {
public:
    MainWindow();
    ~MainWindow() override;

    // Ctrl+F: opens a fresh search box over the top of the window. The index
    // it searches, the pages' controls and the tag reference, is built on the
    // first opening and kept.
    ui::SearchBox *openSearch();
    // Null until the search box has first been opened.
    const ui::SearchIndex *searchIndex() const { return searchIndex_ ? &*searchIndex_ : nullptr; }

private:
    std::optional<ui::SearchIndex> searchIndex_;
};
