// Tag page 4: "搜索页标签" — the search-page head, the result list and its builder,
// the tag-list builder and the carousel fields.
#pragma once

#include "ui/model/model.h"

namespace pages::search {

// The sort orders the tag-list builder offers ("month" is the spelling the tag knows).
inline constexpr std::string_view sortItems[] = {"new", "month", "rand", "week"};
// The fetch types offered by the tag-list builder.
inline constexpr std::string_view getallItems[] = {"0", "1"};

// clang-format off
inline constexpr ui::ControlSpec controls[] = {
//   name         kind                          parent        x    y    w    h  caption[, items]
    {"分组框17",  ui::ControlKind::GroupBox,    "",           2,  30, 600,  72, "搜索页头部"},
    {"单选框81",  ui::ControlKind::RadioButton, "分组框17",  30,  32,  72,  24, "高级搜索"},
    {"单选框82",  ui::ControlKind::RadioButton, "分组框17", 128,  32,  94,  24, "关键字调用"},
    {"单选框157", ui::ControlKind::RadioButton, "分组框17", 243,  36,  72,  16, "普通搜索"},
    {"分组框26",  ui::ControlKind::GroupBox,    "",           3, 102, 599,  64, "搜索页列表标签"},
    {"标签31",    ui::ControlKind::Label,       "分组框26",  16,  24,  72,  16, "显示条数"},
    {"编辑框3",   ui::ControlKind::EditBox,     "分组框26",  85,  21,  64,  24, ""},
    {"按钮3",     ui::ControlKind::PushButton,  "分组框26", 168,  22,  72,  24, "生成标签"},
    {"单选框156", ui::ControlKind::RadioButton, "分组框26", 288,  22, 112,  24, "列表页结束标签"},
    {"按钮4",     ui::ControlKind::PushButton,  "分组框26", 488,  22,  88,  24, "效果展示"},
    {"分组框18",  ui::ControlKind::GroupBox,    "",           3, 166, 600, 104, "搜索页列表底层模版标签"},
    {"单选框85",  ui::ControlKind::RadioButton, "分组框18",  24,  24,  80,  24, "文章标题"},
    {"单选框92",  ui::ControlKind::RadioButton, "分组框18", 162,  24,  80,  24, "标题链接"},
    {"单选框93",  ui::ControlKind::RadioButton, "分组框18", 328,  24,  80,  24, "内容简介"},
    {"单选框94",  ui::ControlKind::RadioButton, "分组框18", 502,  25,  80,  24, "分类"},
    {"单选框84",  ui::ControlKind::RadioButton, "分组框18",  24,  59,  80,  24, "分类链接"},
    {"单选框89",  ui::ControlKind::RadioButton, "分组框18", 160,  59,  80,  24, "点击数"},
    {"单选框90",  ui::ControlKind::RadioButton, "分组框18", 328,  59,  80,  24, "日期"},
    {"单选框91",  ui::ControlKind::RadioButton, "分组框18", 501,  59,  82,  24, "分页调用"},
    {"分组框19",  ui::ControlKind::GroupBox,    "",           2, 271, 600, 104, "搜索页列表底层模版标签"},
    {"标签28",    ui::ControlKind::Label,       "分组框19",  28,  31,  64,  16, "调用条数："},
    {"编辑框26",  ui::ControlKind::EditBox,     "分组框19",  88,  29,  48,  19, ""},
    {"标签29",    ui::ControlKind::Label,       "分组框19", 160,  32,  64,  16, "排列方式："},
    {"组合框1",   ui::ControlKind::ComboBox,    "分组框19", 225,  30,  48,  20, "", sortItems},
    {"标签30",    ui::ControlKind::Label,       "分组框19", 304,  32,  64,  16, "获取类型："},
    {"组合框2",   ui::ControlKind::ComboBox,    "分组框19", 380,  29,  48,  20, "", getallItems},
    {"按钮19",    ui::ControlKind::PushButton,  "分组框19", 488,  24,  80,  24, "生成标签"},
    {"单选框83",  ui::ControlKind::RadioButton, "分组框19",  24,  73,  80,  24, "tag名称"},
    {"单选框87",  ui::ControlKind::RadioButton, "分组框19", 160,  75,  80,  24, "tag链接"},
    {"单选框88",  ui::ControlKind::RadioButton, "分组框19", 328,  75,  80,  24, "tag结束"},
    {"单选框95",  ui::ControlKind::RadioButton, "分组框19", 486,  75,  99,  24, "内容页显示tag"},
    {"分组框20",  ui::ControlKind::GroupBox,    "",           2, 375, 600,  88, "轮播器标签"},
    {"单选框96",  ui::ControlKind::RadioButton, "分组框20",  30,  32,  72,  24, "URL链接"},
    {"单选框86",  ui::ControlKind::RadioButton, "分组框20", 128,  32,  94,  24, "图片显示"},
    {"单选框97",  ui::ControlKind::RadioButton, "分组框20", 228,  32,  94,  24, "文字显示"},
    {"单选框158", ui::ControlKind::RadioButton, "分组框20", 342,  33,  88,  24, "flash路径"},
};

// Each row ties a Click on one control from controls to an action; only radio buttons and push
// buttons appear as sources, while the edit boxes and combo boxes are only read by the compose
// rows. 按钮3 wraps 编辑框3's text, so 10 gives {dede:list perpage='10'}, which 单选框156's {/dede:list}
// closes. 按钮19 joins three attribute pieces, so 8 in 编辑框26 with month and 1 picked in 组合框1 and
// 组合框2 gives {dede:tag row='8' sort='month' getall='1'}, which 单选框88 closes. 单选框92 and 单选框96 emit
// the same [field:arcurl/] from different groups.
inline constexpr ui::Row rows[] = {
//   source       event             action
    {"单选框81",  ui::Event::Click, ui::snippet("{dede:global.cfg_cmsurl/}/plus/heightsearch.php")},
    {"单选框82",  ui::Event::Click, ui::snippet("{dede:global name='keyword' function='RemoveXSS(@me)'/}")},
    {"单选框157", ui::Event::Click, ui::snippet("{dede:global.cfg_cmsurl/}/plus/search.php")},
    {"按钮3",     ui::Event::Click, ui::compose("{dede:list perpage='", ui::field("编辑框3"), "'}")},
    {"单选框156", ui::Event::Click, ui::snippet("{/dede:list}")},
    {"按钮4",     ui::Event::Click, ui::showDialog("SearchListDemo")},
    {"单选框85",  ui::Event::Click, ui::snippet("[field:title/]")},
    {"单选框92",  ui::Event::Click, ui::snippet("[field:arcurl/]")},
    {"单选框93",  ui::Event::Click, ui::snippet("[field:description/]...")},
    {"单选框94",  ui::Event::Click, ui::snippet("[field:typename/]")},
    {"单选框84",  ui::Event::Click, ui::snippet("[field:typeurl/]")},
    {"单选框89",  ui::Event::Click, ui::snippet("[field:click/]")},
    {"单选框90",  ui::Event::Click, ui::snippet("[field:stime/]")},
    {"单选框91",  ui::Event::Click, ui::snippet("{dede:pagelist listsize='4'/}")},
    {"按钮19",    ui::Event::Click, ui::compose("{dede:tag", ui::attribute(" row='", "编辑框26", "'"), ui::attribute(" sort='", "组合框1", "'"), ui::attribute(" getall='", "组合框2", "'"), "}")},
    {"单选框83",  ui::Event::Click, ui::snippet("[field:tag /]")},
    {"单选框87",  ui::Event::Click, ui::snippet("[field:link/]")},
    {"单选框88",  ui::Event::Click, ui::snippet("{/dede:tag}")},
    {"单选框95",  ui::Event::Click, ui::snippet("{dede:tag type='current'/}")},
    {"单选框96",  ui::Event::Click, ui::snippet("[field:arcurl/]")},
    {"单选框86",  ui::Event::Click, ui::snippet("[field:litpic/]")},
    {"单选框97",  ui::Event::Click, ui::snippet("[field:title function='html2text(@me)'/]")},
    {"单选框158", ui::Event::Click, ui::snippet("{dede:global.cfg_templeturl /}/填写此处您的模板文件夹名/images/")},
};
// clang-format on

inline constexpr ui::PageSpec page{"搜索页标签", controls};
// Attaches these rows to the window named MainWindow. Rows refer to controls only by their name
// strings, so renaming an entry in controls means changing every row and every field or attribute
// argument that names it, such as 编辑框3, 编辑框26, 组合框1 and 组合框2.
inline constexpr auto bindings = ui::rowsOf("MainWindow", rows);

// Compile-time check: if ui::namesAreUnique returns false for the table, the build stops. Names
// stay distinct even where captions repeat, as with 分组框18 and 分组框19, which share one caption but
// differ in name, so a new control needs a fresh name rather than a copied one.
static_assert(ui::namesAreUnique(controls));
// Second compile-time check. In the table each group box has an empty parent and comes before
// every control that names it as parent, so a new child entry belongs after its group box, and a
// new group box goes above its children.
static_assert(ui::parentsPrecede(controls));

}  // namespace pages::search
