// Tag page 1: "列表页标签" — the list tag, its inner-template fields, the summary
// field, related articles and pagination.
#pragma once

#include "ui/model/model.h"

namespace pages::list {

// Five group boxes top to bottom. The page-count field of the pagination
// builder is also filled by its picker ("说明"); "效果演示" beside it shows what
// the page list looks like.
// clang-format off
inline constexpr ui::ControlSpec controls[] = {
//   name         kind                           parent         x    y    w    h  caption
    {"分组框7",   ui::ControlKind::GroupBox,     "",            1,  34, 600,  70, "列表标签（list）"},
    {"标签26",    ui::ControlKind::Label,        "分组框7",     7,  29,  56,  16, "显示条数:"},
    {"编辑框25",  ui::ControlKind::EditBox,      "分组框7",    62,  28,  59,  20, ""},
    {"按钮11",    ui::ControlKind::PushButton,   "分组框7",   125,  24,  70,  23, "生成标签"},
    {"选择框3",   ui::ControlKind::CheckBox,     "分组框7",   202,  24,  96,  24, "列表开始标签"},
    {"选择框1",   ui::ControlKind::CheckBox,     "分组框7",   298,  24,  96,  24, "列表结束标签"},
    {"按钮14",    ui::ControlKind::PushButton,   "分组框7",   397,  23,  75,  23, "文章页效果"},
    {"按钮13",    ui::ControlKind::PushButton,   "分组框7",   492,  22,  72,  23, "软件页效果"},
    {"分组框6",   ui::ControlKind::GroupBox,     "",            1, 104, 600, 127, "列表底层模版标签"},
    {"单选框15",  ui::ControlKind::RadioButton,  "分组框6",    14,  27,  80,  24, "标题"},
    {"单选框10",  ui::ControlKind::RadioButton,  "分组框6",    96,  27,  80,  24, "标题链接"},
    {"单选框11",  ui::ControlKind::RadioButton,  "分组框6",   201,  27,  80,  24, "所属栏目"},
    {"单选框12",  ui::ControlKind::RadioButton,  "分组框6",   289,  27,  80,  24, "缩略图"},
    {"单选框13",  ui::ControlKind::RadioButton,  "分组框6",   376,  28,  80,  24, "缩略图链接"},
    {"单选框14",  ui::ControlKind::RadioButton,  "分组框6",   505,  27,  48,  24, "日期"},
    {"单选框21",  ui::ControlKind::RadioButton,  "分组框6",    13,  62,  80,  24, "推荐级别"},
    {"单选框20",  ui::ControlKind::RadioButton,  "分组框6",    96,  64,  80,  24, "软件语言"},
    {"单选框19",  ui::ControlKind::RadioButton,  "分组框6",   201,  64,  80,  24, "点击数"},
    {"单选框18",  ui::ControlKind::RadioButton,  "分组框6",   288,  64,  80,  24, "好评数"},
    {"单选框17",  ui::ControlKind::RadioButton,  "分组框6",   376,  64,  96,  24, "数字排序标签"},
    {"单选框16",  ui::ControlKind::RadioButton,  "分组框6",   504,  65,  56,  24, "日期2"},
    {"单选框22",  ui::ControlKind::RadioButton,  "分组框6",    13,  97,  80,  24, "软件级别2"},
    {"分组框8",   ui::ControlKind::GroupBox,     "",            0, 231, 600,  67, "简介长度"},
    {"标签21",    ui::ControlKind::Label,        "分组框8",    10,  28,  70,  16, "显示字节数:"},
    {"编辑框22",  ui::ControlKind::EditBox,      "分组框8",    87,  26,  89,  20, ""},
    {"按钮12",    ui::ControlKind::PushButton,   "分组框8",   191,  22,  65,  27, "生成标签"},
    {"分组框9",   ui::ControlKind::GroupBox,     "",            1, 298, 600,  64, "相关文章调用标签"},
    {"标签22",    ui::ControlKind::Label,        "分组框9",    42,  27,  39,  16, "栏目ID:"},
    {"编辑框23",  ui::ControlKind::EditBox,      "分组框9",    87,  25,  68,  20, ""},
    {"标签19",    ui::ControlKind::Label,        "分组框9",   182,  24,  54,  16, "标题长度:"},
    {"编辑框20",  ui::ControlKind::EditBox,      "分组框9",   241,  23,  72,  20, ""},
    {"标签20",    ui::ControlKind::Label,        "分组框9",   339,  26,  56,  16, "调用条数:"},
    {"编辑框21",  ui::ControlKind::EditBox,      "分组框9",   400,  25,  73,  20, ""},
    {"按钮15",    ui::ControlKind::PushButton,   "分组框9",   527,  22,  56,  27, "生成标签"},
    {"分组框10",  ui::ControlKind::GroupBox,     "",            1, 363, 600,  99, "列表页分页标签"},
    {"标签23",    ui::ControlKind::Label,        "分组框10",   41,  49,  56,  24, "页码个数"},
    {"编辑框24",  ui::ControlKind::EditBox,      "分组框10",  118,  51,  56,  24, ""},
    {"按钮17",    ui::ControlKind::PushButton,   "分组框10",  208,  50,  56,  27, "说明"},
    {"按钮18",    ui::ControlKind::PushButton,   "分组框10",  419,  50,  56,  27, "效果演示"},
    {"按钮16",    ui::ControlKind::PushButton,   "分组框10",  520,  49,  56,  27, "生成标签"},
};

// Typing 20 in 编辑框25 and clicking 按钮11 gives {dede:list pagesize ='20'}, keeping the space before
// the equals sign. Typing 5 in 编辑框24 and clicking 按钮16 gives {dede:pagelist
// listitem="index,pre,pageno,next,end,option,info" listsize="5"/}. 按钮12 is the only attribute call
// with a fourth part. Its third part, ')"/]...', and its fourth part, '/]', both contain the /]
// that closes the [field:description literal before them. 单选框10 and 单选框13 emit the same
// [field:arcurl/]. The two checkboxes fire on Click just like the radio buttons.
inline constexpr ui::Row rows[] = {
//   source       event              action
    {"按钮11",    ui::Event::Click,  ui::compose("{dede:list pagesize ='", ui::field("编辑框25"), "'}")},
    {"选择框3",   ui::Event::Click,  ui::snippet("{dede:list}")},
    {"选择框1",   ui::Event::Click,  ui::snippet("{/dede:list}")},
    {"按钮14",    ui::Event::Click,  ui::showDialog("ArticlePageDemo")},
    {"按钮13",    ui::Event::Click,  ui::showDialog("SoftwarePageDemo")},
    {"单选框15",  ui::Event::Click,  ui::snippet("[field:title/]")},
    {"单选框10",  ui::Event::Click,  ui::snippet("[field:arcurl/]")},
    {"单选框11",  ui::Event::Click,  ui::snippet("[field:typelink/]")},
    {"单选框12",  ui::Event::Click,  ui::snippet("[field:picname/]")},
    {"单选框13",  ui::Event::Click,  ui::snippet("[field:arcurl/]")},
    {"单选框14",  ui::Event::Click,  ui::snippet("[field:pubdate function=\"GetDateTimeMK(@me)\" /]")},
    {"单选框21",  ui::Event::Click,  ui::snippet("[field:softrank function='GetRankStar(@me)'/]")},
    {"单选框20",  ui::Event::Click,  ui::snippet("[field:language/]")},
    {"单选框19",  ui::Event::Click,  ui::snippet("[field:click/]")},
    {"单选框18",  ui::Event::Click,  ui::snippet("[field:scores/]")},
    {"单选框17",  ui::Event::Click,  ui::snippet("[field:global.autoindex/]")},
    {"单选框16",  ui::Event::Click,  ui::snippet("[field:pubdate function=\"MyDate('Y-m-d',@me)\"/]")},
    {"单选框22",  ui::Event::Click,  ui::snippet("<img src=\"/images/star[field:softrank/].gif \" />")},
    {"按钮12",    ui::Event::Click,  ui::compose("[field:description", ui::attribute(" function=\"cn_substr(@me,", "编辑框22", ")\"/]...", "/]"))},
    {"按钮15",    ui::Event::Click,  ui::compose("{dede:likearticle", ui::attribute(" mytypeid='", "编辑框23", "'"), ui::attribute(" titlelen='", "编辑框20", "'"), ui::attribute(" row='", "编辑框21", "'"), "}{/dede:likearticle}")},
    {"按钮17",    ui::Event::Click,  ui::showDialog("PageCountPicker")},
    {"按钮18",    ui::Event::Click,  ui::showDialog("PageListDemo")},
    {"按钮16",    ui::Event::Click,  ui::compose("{dede:pagelist listitem=\"index,pre,pageno,next,end,option,info\" listsize=\"", ui::field("编辑框24"), "\"/}")},
};
// clang-format on

inline constexpr ui::PageSpec page{"列表页标签", controls};
// The rows table has twenty-three rows: one for each of the seven buttons, two checkboxes and
// thirteen radio buttons, and none for the labels, edit boxes or group boxes. Four buttons open
// dialogs instead of inserting text: 按钮14, 按钮13, 按钮17 and 按钮18. The others insert text that is
// either fixed or composed from an edit box.
inline constexpr auto bindings = ui::rowsOf("MainWindow", rows);

// This compile-time check sees only the forty controls on this page. The group boxes 6 to 10 and
// the radio buttons 10 to 22 fall between the home page's and the content page's numbers, so names
// stay apart across pages only as long as those ranges do.
static_assert(ui::namesAreUnique(controls));
// Every child follows the group box it names, and the five group boxes have empty parents. The
// check covers the parent strings only, so moving a control to another box means editing its
// parent name and placing it after that box.
static_assert(ui::parentsPrecede(controls));

}  // namespace pages::list
