// Where the demo pictures of tools/make_pictures.cpp put their rows, in the
// pixels of the picture's natural size (at twice the size, everything is
// twice as far). The generator draws each row inside its rectangle, and the
// tests hold the rectangles against the client area of the demo window that
// shows the picture: a window shows its picture from the top-left corner and
// cuts it at the client area's edges, so every row must end inside it.
#pragma once

#include <span>
#include <string_view>

namespace pictures {

struct Row {
    std::string_view what;
    int left, top, width, height;
    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
};

struct Layout {
    std::string_view name;  // the file name without ".jpg"; the resource alias is ":/pictures/<name>"
    int width, height;      // the picture's natural size
    std::span<const Row> rows;
};

// clang-format off

// The boxed list of the latest articles; the box fills what its window shows
// (359 x 252).
inline constexpr int articleListBoxWidth = 359, articleListBoxHeight = 252;
inline constexpr int articleListFirstItem = 39, articleListItemHeight = 23;
inline constexpr Row articleListRows[] = {
//   what          left  top                                          width  height
    {"box",           0,   0,                                          359,   252},
    {"heading",       0,   0,                                          359,    32},
    {"item 1",       12,  articleListFirstItem + 0 * articleListItemHeight, 335, articleListItemHeight},
    {"item 2",       12,  articleListFirstItem + 1 * articleListItemHeight, 335, articleListItemHeight},
    {"item 3",       12,  articleListFirstItem + 2 * articleListItemHeight, 335, articleListItemHeight},
    {"item 4",       12,  articleListFirstItem + 3 * articleListItemHeight, 335, articleListItemHeight},
    {"item 5",       12,  articleListFirstItem + 4 * articleListItemHeight, 335, articleListItemHeight},
    {"item 6",       12,  articleListFirstItem + 5 * articleListItemHeight, 335, articleListItemHeight},
    {"item 7",       12,  articleListFirstItem + 6 * articleListItemHeight, 335, articleListItemHeight},
    {"item 8",       12,  articleListFirstItem + 7 * articleListItemHeight, 335, articleListItemHeight},
    {"item 9",       12,  articleListFirstItem + 8 * articleListItemHeight, 335, articleListItemHeight},
};

// One article summary: the thumbnail on the left, the title, the details and
// two lines of summary on its right, a dotted line under it all.
inline constexpr Row articlePageRows[] = {
//   what          left  top  width  height
    {"thumbnail",    12,  19,   120,    90},
    {"title",       148,  18,   563,    22},
    {"details",     148,  46,   563,    18},
    {"summary 1",   148,  70,   563,    20},
    {"summary 2",   148,  92,   563,    20},
    {"rule",         12, 116,   701,     1},
};

// One software summary, laid out as the article summary.
inline constexpr Row softwarePageRows[] = {
//   what          left  top  width  height
    {"screenshot",   12,  19,   120,    90},
    {"title",       148,  18,   559,    22},
    {"details",     148,  46,   559,    18},
    {"summary 1",   148,  70,   559,    20},
    {"summary 2",   148,  92,   559,    20},
    {"rule",         12, 116,   697,     1},
};

// One search result and the pager under it.
inline constexpr Row searchListRows[] = {
//   what          left  top  width  height
    {"title",        14,   5,   663,    22},
    {"summary 1",    14,  29,   663,    19},
    {"summary 2",    14,  48,   663,    19},
    {"details",      14,  69,   663,    17},
    {"rule",         14,  90,   663,     1},
    {"pager",        14,  94,   663,    22},
};

// One visitor comment.
inline constexpr Row commentListRows[] = {
//   what          left  top  width  height
    {"avatar",       14,  14,    48,    48},
    {"name",         76,  18,   863,    19},
    {"comment",      76,  45,   863,    19},
    {"actions",      76,  72,   863,    17},
    {"rule",         14,  98,   927,     1},
};

// The page list of a list page.
inline constexpr Row pageListRows[] = {
//   what          left  top  width  height
    {"pages",        16,  12,   505,    23},
};

inline constexpr Layout layouts[] = {
//   name             width height rows
    {"article-list",    365,  264, articleListRows},
    {"article-page",    725,  128, articlePageRows},
    {"software-page",   721,  128, softwarePageRows},
    {"search-list",     691,  147, searchListRows},
    {"comment-list",    955,  101, commentListRows},
    {"page-list",       537,   47, pageListRows},
};

// clang-format on

constexpr const Layout *layoutOf(std::string_view name)
{
    for (const Layout &l : layouts)
        if (l.name == name)
            return &l;
    return nullptr;
}

}  // namespace pictures
