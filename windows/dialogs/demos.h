// The six demo picture windows: each shows a fixed screenshot of what a group
// of tags renders on a finished site. No controls, no caption; the picture is
// tiled from the client area's top-left corner.
#pragma once

#include "ui/model/model.h"

namespace demos {

// The article list of the home page (opened from its inner-template group).
inline constexpr ui::WindowSpec ArticleListDemo{
    .key = "ArticleListDemo",
    .caption = "",
    .width = 365,
    .height = 281,
    .frame = ui::Frame::Dialog,
    .picture = ":/pictures/article-list",
};

// One article summary of a list page.
inline constexpr ui::WindowSpec ArticlePageDemo{
    .key = "ArticlePageDemo",
    .caption = "",
    .width = 725,
    .height = 147,
    .frame = ui::Frame::Dialog,
    .picture = ":/pictures/article-page",
};

// One software summary of a list page.
inline constexpr ui::WindowSpec SoftwarePageDemo{
    .key = "SoftwarePageDemo",
    .caption = "",
    .width = 721,
    .height = 148,
    .frame = ui::Frame::Dialog,
    .picture = ":/pictures/software-page",
};

// One search result with the pager below it.
inline constexpr ui::WindowSpec SearchListDemo{
    .key = "SearchListDemo",
    .caption = "",
    .width = 691,
    .height = 147,
    .frame = ui::Frame::Dialog,
    .picture = ":/pictures/search-list",
};

// One comment of the detailed comment page.
inline constexpr ui::WindowSpec CommentListDemo{
    .key = "CommentListDemo",
    .caption = "",
    .width = 955,
    .height = 129,
    .frame = ui::Frame::Dialog,
    .picture = ":/pictures/comment-list",
};

// The page list of a list page, page 3 of 12. Sized to show the whole
// picture (537 x 47): the outer size adds the frame's 3 pixels on each side
// and the 23-pixel title bar.
inline constexpr ui::WindowSpec PageListDemo{
    .key = "PageListDemo",
    .caption = "",
    .width = 543,
    .height = 76,
    .frame = ui::Frame::Dialog,
    .picture = ":/pictures/page-list",
};

inline constexpr std::array<const ui::WindowSpec *, 6> windows{
    &ArticleListDemo, &ArticlePageDemo, &SoftwarePageDemo, &SearchListDemo, &CommentListDemo, &PageListDemo,
};

}  // namespace demos
