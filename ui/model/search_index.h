// The index that Ctrl+F searches: every snippet control and builder of a
// window's pages, built from the page tables and the binding table, and the
// matching. No widgets here.
#pragma once

#include <QString>
#include <span>
#include <string_view>
#include <vector>

#include "ui/model/model.h"

namespace ui {

// One snippet control or builder of a page.
struct SearchEntry {
    int page = 0;
    QString pageCaption;
    QString groupCaption;  // "" for a control placed straight on the page
    std::string_view name;
    QString caption;
    QString text;  // writtenText() of its binding
    bool builder = false;
    std::string_view firstField;  // a builder's first field piece, if it has one

    // "page › group › caption — text" on one line.
    QString rowText() const;
};

using SearchIndex = std::vector<SearchEntry>;

// Every radio button, check box and push button of the window's pages whose
// click writes a text (SetText) or builds one (Compose), in page and table order.
SearchIndex buildSearchIndex(const WindowSpec &window, std::span<const EventBinding> bindings);

// The positions in `index` of the entries whose caption, group caption, page
// caption or text contains `query`, ignoring case; none for an empty query.
std::vector<std::size_t> findEntries(std::span<const SearchEntry> index, QStringView query);

}  // namespace ui
