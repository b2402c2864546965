// Tag page 3: "系统标签" — head-section lines and site-wide configuration values.
#pragma once

#include "ui/model/model.h"

namespace pages::system {

// clang-format off
inline constexpr ui::ControlSpec controls[] = {
//   name     kind                          parent     x    y    w    h   caption
    {"分组框15", ui::ControlKind::GroupBox,    "",        1,  37, 600, 149, "下载模型内容页标签"},
    {"标签24",  ui::ControlKind::Label,       "分组框15",  25,  26,  88,  24, "首页head部分："},
    {"单选框71", ui::ControlKind::RadioButton, "分组框15", 162,  24,  80,  24, "标题调用"},
    {"单选框73", ui::ControlKind::RadioButton, "分组框15", 328,  24,  80,  24, "关键字调用"},
    {"单选框74", ui::ControlKind::RadioButton, "分组框15", 502,  25,  80,  24, "描述调用"},
    {"标签27",  ui::ControlKind::Label,       "分组框15",  25,  60,  95,  24, "列表页head部分："},
    {"单选框67", ui::ControlKind::RadioButton, "分组框15", 160,  59,  80,  24, "标题调用"},
    {"单选框69", ui::ControlKind::RadioButton, "分组框15", 328,  59,  80,  24, "关键字调用"},
    {"单选框70", ui::ControlKind::RadioButton, "分组框15", 501,  59,  82,  24, "描述调用"},
    {"标签25",  ui::ControlKind::Label,       "分组框15",  24,  96,  88,  24, "内容页head部分："},
    {"单选框56", ui::ControlKind::RadioButton, "分组框15", 160,  95,  80,  24, "标题调用"},
    {"单选框63", ui::ControlKind::RadioButton, "分组框15", 328,  94,  80,  24, "关键字调用"},
    {"单选框64", ui::ControlKind::RadioButton, "分组框15", 502,  94,  80,  24, "描述调用"},

    {"分组框16", ui::ControlKind::GroupBox,    "",        1, 321, 600, 149, "系统基本配置标签"},
    {"单选框78", ui::ControlKind::RadioButton, "分组框16",  24,  24,  80,  24, "站点根网址"},
    {"单选框75", ui::ControlKind::RadioButton, "分组框16", 162,  24,  80,  24, "主页链接"},
    {"单选框76", ui::ControlKind::RadioButton, "分组框16", 328,  24,  80,  24, "主页链接名"},
    {"单选框77", ui::ControlKind::RadioButton, "分组框16", 501,  25,  80,  24, "网站名称"},
    {"单选框79", ui::ControlKind::RadioButton, "分组框16",  24,  59,  80,  24, "版权信息"},
    {"单选框66", ui::ControlKind::RadioButton, "分组框16", 160,  59,  80,  24, "站点关键字"},
    {"单选框68", ui::ControlKind::RadioButton, "分组框16", 328,  59,  80,  24, "站点描述"},
    {"单选框72", ui::ControlKind::RadioButton, "分组框16", 501,  59,  82,  24, "网站备案号"},
    {"单选框80", ui::ControlKind::RadioButton, "分组框16",  24,  96,  80,  24, "css路径"},
    {"单选框49", ui::ControlKind::RadioButton, "分组框16", 160,  95,  80,  24, "图片路径"},
    {"单选框57", ui::ControlKind::RadioButton, "分组框16", 328,  94,  80,  24, "头部调用"},
    {"单选框65", ui::ControlKind::RadioButton, "分组框16", 502,  94,  80,  24, "底部调用"},
};

// Each row maps a Click on one radio button to a fixed snippet; no row composes input, since this
// page has no edit or combo boxes. Several buttons emit identical text: 单选框71 and 单选框77 both give
// cfg_webname, 单选框73 and 单选框66 cfg_keywords, 单选框74 and 单选框68 cfg_description, and 单选框67 and 单选框56
// the same title-plus-site-name line. The list-page and content-page description rows differ only
// in field syntax, name='description' against field.description, and each passes the value through
// html2text.
inline constexpr ui::Row rows[] = {
//   source   event             action
    {"单选框71", ui::Event::Click,  ui::snippet("{dede:global.cfg_webname/}")},
    {"单选框73", ui::Event::Click,  ui::snippet("{dede:global.cfg_keywords/}")},
    {"单选框74", ui::Event::Click,  ui::snippet("{dede:global.cfg_description/}")},
    {"单选框67", ui::Event::Click,  ui::snippet("{dede:field.title/}-{dede:global.cfg_webname/}")},
    {"单选框69", ui::Event::Click,  ui::snippet("{dede:field name='keywords'/}")},
    {"单选框70", ui::Event::Click,  ui::snippet("{dede:field name='description'  function='html2text(@me)'/}")},
    {"单选框56", ui::Event::Click,  ui::snippet("{dede:field.title/}-{dede:global.cfg_webname/}")},
    {"单选框63", ui::Event::Click,  ui::snippet("{dede:field.keywords/}")},
    {"单选框64", ui::Event::Click,  ui::snippet("{dede:field.description  function='html2text(@me)'/}")},

    {"单选框78", ui::Event::Click,  ui::snippet("{dede:global.cfg_basehost/}")},
    {"单选框75", ui::Event::Click,  ui::snippet("{dede:global.cfg_indexurl/}")},
    {"单选框76", ui::Event::Click,  ui::snippet("{dede:global.cfg_indexname/}")},
    {"单选框77", ui::Event::Click,  ui::snippet("{dede:global.cfg_webname/}")},
    {"单选框79", ui::Event::Click,  ui::snippet("{dede:global.cfg_powerby/}")},
    {"单选框66", ui::Event::Click,  ui::snippet("{dede:global.cfg_keywords/}")},
    {"单选框68", ui::Event::Click,  ui::snippet("{dede:global.cfg_description/}")},
    {"单选框72", ui::Event::Click,  ui::snippet("{dede:global.cfg_beian/}")},
    {"单选框80", ui::Event::Click,  ui::snippet("{dede:global.cfg_templets_skin/}/style/")},
    {"单选框49", ui::Event::Click,  ui::snippet("{dede:global.cfg_templets_skin/}/images/")},
    {"单选框57", ui::Event::Click,  ui::snippet("{dede:include filename=\"head.htm\"/}")},
    {"单选框65", ui::Event::Click,  ui::snippet("{dede:include filename=\"footer.htm\"/}")},
};
// clang-format on

inline constexpr ui::PageSpec page{"系统标签", controls};
// Joins these rows to MainWindow, the same window the search page binds to. The control names on
// this page, such as 单选框49 to 单选框80 and 分组框15 and 分组框16, do not overlap those on the search page,
// so the two pages' rows never name the same control.
inline constexpr auto bindings = ui::rowsOf("MainWindow", rows);

// Compile-time check: the build stops if ui::namesAreUnique rejects the table. Captions repeat
// here (三 radio buttons each read 标题调用, 关键字调用 and 描述调用), but every name is distinct.
static_assert(ui::namesAreUnique(controls));
// Second compile-time check. 分组框15 and 分组框16 each have an empty parent and come before the
// controls that name them, so new children must be added after their group box entry.
static_assert(ui::parentsPrecede(controls));

}  // namespace pages::system
