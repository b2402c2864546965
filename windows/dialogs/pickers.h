// The four parameter pickers: small modal windows of radio buttons, each
// placed straight on the window so that they form one group. A click writes the
// button's value into the main window at once; the picker stays open.
#pragma once

#include "ui/model/model.h"

namespace pickers {

// clang-format off
// The sort order of an arclist: writes an orderby attribute into the output box.
inline constexpr ui::ControlSpec orderbyControls[] = {
//   name        kind                           parent x  y    w   h  caption
    {"单选框1",  ui::ControlKind::RadioButton,  "",  8,  16,  96, 24, "按点击数排列"},
    {"单选框5",  ui::ControlKind::RadioButton,  "",  8,  40, 104, 24, "按发布时间排列"},
    {"单选框4",  ui::ControlKind::RadioButton,  "",  8,  64, 104, 24, "按最后评论时间"},
    {"单选框3",  ui::ControlKind::RadioButton,  "",  8,  88,  96, 24, "按得分排列"},
    {"单选框2",  ui::ControlKind::RadioButton,  "",  8, 112,  96, 24, "按文章ID排列"},
    {"单选框6",  ui::ControlKind::RadioButton,  "",  8, 136, 104, 24, "按随机条件排列"},
};
inline constexpr ui::WindowSpec orderby{
    .key = "OrderbyPicker",
    .caption = "orderby参数",
    .width = 119,
    .height = 186,
    .frame = ui::Frame::Dialog,
    .controls = orderbyControls,
};
inline constexpr ui::Row orderbyRows[] = {
//   source      event              action
    {"单选框1",  ui::Event::Click,  ui::snippet("orderby='click'")},
    {"单选框5",  ui::Event::Click,  ui::snippet("orderby='pubdate'")},
    {"单选框4",  ui::Event::Click,  ui::snippet("orderby='lastpost'")},
    {"单选框3",  ui::Event::Click,  ui::snippet("orderby='scores'")},
    {"单选框2",  ui::Event::Click,  ui::snippet("orderby='id'")},
    {"单选框6",  ui::Event::Click,  ui::snippet("orderby='rand'")},
};
static_assert(ui::namesAreUnique(orderbyControls));

// The custom attribute of an arclist: writes a flag attribute into the output box
// (h headline, c recommended, p picture, f slide, s scrolling, j jump, a special, b bold).
inline constexpr ui::ControlSpec flagControls[] = {
//   name        kind                           parent x   y   w   h  caption
    {"单选框1",  ui::ControlKind::RadioButton,  "",   9,  16, 55, 16, "头条"},
    {"单选框8",  ui::ControlKind::RadioButton,  "",  62,  17, 50, 16, "推荐"},
    {"单选框7",  ui::ControlKind::RadioButton,  "",   8,  44, 56, 16, "图片"},
    {"单选框6",  ui::ControlKind::RadioButton,  "",  62,  44, 50, 16, "幻灯"},
    {"单选框5",  ui::ControlKind::RadioButton,  "",   8,  72, 48, 16, "滚动"},
    {"单选框4",  ui::ControlKind::RadioButton,  "",  61,  71, 51, 16, "跳转"},
    {"单选框3",  ui::ControlKind::RadioButton,  "",   8,  90, 48, 37, "特别推荐"},
    {"单选框2",  ui::ControlKind::RadioButton,  "",  61, 100, 51, 16, "加粗"},
};
inline constexpr ui::WindowSpec flag{
    .key = "FlagPicker",
    .caption = "flg属性",
    .width = 134,
    .height = 165,
    .frame = ui::Frame::Dialog,
    .controls = flagControls,
};
inline constexpr ui::Row flagRows[] = {
//   source      event              action
    {"单选框1",  ui::Event::Click,  ui::snippet("flag='h'")},
    {"单选框8",  ui::Event::Click,  ui::snippet("flag='c'")},
    {"单选框7",  ui::Event::Click,  ui::snippet("flag='p'")},
    {"单选框6",  ui::Event::Click,  ui::snippet("flag='f'")},
    {"单选框5",  ui::Event::Click,  ui::snippet("flag='s'")},
    {"单选框4",  ui::Event::Click,  ui::snippet("flag='j'")},
    {"单选框3",  ui::Event::Click,  ui::snippet("flag='a'")},
    {"单选框2",  ui::Event::Click,  ui::snippet("flag='b'")},
};
static_assert(ui::namesAreUnique(flagControls));

// The friend-link type: fills the home page's link-type field.
inline constexpr ui::ControlSpec linkTypeControls[] = {
//   name        kind                           parent x y   w   h  caption
    {"单选框1",  ui::ControlKind::RadioButton,  "",  8,  8, 80, 16, "图片链接"},
    {"单选框2",  ui::ControlKind::RadioButton,  "",  7, 32, 80, 16, "文字链接"},
};
inline constexpr ui::WindowSpec linkType{
    .key = "LinkTypePicker",
    .caption = "友情链接",
    .width = 100,
    .height = 78,
    .frame = ui::Frame::Dialog,
    .controls = linkTypeControls,
};
inline constexpr ui::Row linkTypeRows[] = {
//   source      event              action
    {"单选框1",  ui::Event::Click,  ui::setText("编辑框18", "image")},
    {"单选框2",  ui::Event::Click,  ui::setText("编辑框18", "text")},
};
static_assert(ui::namesAreUnique(linkTypeControls));

// The number of page links of the pagination tag: fills the list page's page-count field.
inline constexpr ui::ControlSpec pageCountControls[] = {
//   name        kind                           parent x y    w   h  caption
    {"单选框1",  ui::ControlKind::RadioButton,  "",  5,  8, 104, 32, "1(显示3个页码)"},
    {"单选框2",  ui::ControlKind::RadioButton,  "",  4, 40, 120, 32, "2（显示5个页码）"},
    {"单选框3",  ui::ControlKind::RadioButton,  "",  3, 76, 120, 24, "3（显示7个页码）"},
};
inline constexpr ui::WindowSpec pageCount{
    .key = "PageCountPicker",
    .caption = "页码说明",
    .width = 135,
    .height = 131,
    .frame = ui::Frame::Dialog,
    .controls = pageCountControls,
};
inline constexpr ui::Row pageCountRows[] = {
//   source      event              action
    {"单选框1",  ui::Event::Click,  ui::setText("编辑框24", "1")},
    {"单选框2",  ui::Event::Click,  ui::setText("编辑框24", "2")},
    {"单选框3",  ui::Event::Click,  ui::setText("编辑框24", "3")},
};
static_assert(ui::namesAreUnique(pageCountControls));

inline constexpr std::array<const ui::WindowSpec *, 4> windows{&orderby, &flag, &linkType, &pageCount};
inline constexpr auto bindings = ui::join(ui::rowsOf("OrderbyPicker", orderbyRows),
                                          ui::rowsOf("FlagPicker", flagRows),
                                          ui::rowsOf("LinkTypePicker", linkTypeRows),
                                          ui::rowsOf("PageCountPicker", pageCountRows));
// clang-format on

}  // namespace pickers
