// Tag page 0: "首页标签" — channel and arclist tags, friend links, and the advert label.
#pragma once

#include "ui/model/model.h"
#include "windows/main/site.h"

namespace pages::home {

// The advert label at the foot of the page.
inline constexpr ui::Look advertLook{
    .bold = true,
    .hasTextColour = true,
    .textColour = {216, 216, 0},
    .gradient = true,
    .gradientRight = {128, 224, 0},
    .gradientMiddle = {128, 128, 255},
    .gradientLeft = {128, 160, 128},
    .handCursor = true,
};

// Five group boxes top to bottom: channel attributes, channel inner template,
// arclist attributes, arclist inner template, friend links. Each "生成标签"
// joins its literals with the texts of the fields beside it; each "属性值"
// opens a picker; the friend-link type field is also filled by its picker.
// clang-format off
inline constexpr ui::ControlSpec controls[] = {
//   name          kind                           parent        x    y    w    h  caption
    {"分组框1",    ui::ControlKind::GroupBox,     "",           1,  33, 600,  88, "导航标签（channel）"},
    {"标签2",      ui::ControlKind::Label,        "分组框1",    9,  22,  56,  16, "栏目个数:"},
    {"编辑框4",    ui::ControlKind::EditBox,      "分组框1",   67,  20,  53,  20, ""},
    {"按钮21",     ui::ControlKind::PushButton,   "分组框1",  127,  17,  56,  23, "生成标签"},
    {"标签5",      ui::ControlKind::Label,        "分组框1",  204,  19,  56,  16, "导航类型:"},
    {"单选框5",    ui::ControlKind::RadioButton,  "分组框1",  271,  16,  80,  24, "顶级栏目"},
    {"单选框154",  ui::ControlKind::RadioButton,  "分组框1",  360,  16,  80,  24, "下级栏目"},
    {"单选框155",  ui::ControlKind::RadioButton,  "分组框1",  448,  15,  79,  24, "同级栏目"},
    {"标签3",      ui::ControlKind::Label,        "分组框1",   11,  60,  40,  16, "栏目ID:"},
    {"编辑框5",    ui::ControlKind::EditBox,      "分组框1",   65,  57,  56,  20, ""},
    {"按钮22",     ui::ControlKind::PushButton,   "分组框1",  128,  56,  56,  23, "生成标签"},
    {"标签6",      ui::ControlKind::Label,        "分组框1",  202,  56,  64,  16, "上级栏目ID:"},
    {"编辑框2",    ui::ControlKind::EditBox,      "分组框1",  284,  54,  57,  20, ""},
    {"按钮23",     ui::ControlKind::PushButton,   "分组框1",  345,  54,  56,  23, "生成标签"},
    {"分组框2",    ui::ControlKind::GroupBox,     "",           1, 120, 600,  56, "导航底层模版标签"},
    {"单选框128",  ui::ControlKind::RadioButton,  "分组框2",    8,  24, 104,  20, "导航开始标签"},
    {"单选框1",    ui::ControlKind::RadioButton,  "分组框2",  122,  23,  80,  20, "栏目名称"},
    {"单选框139",  ui::ControlKind::RadioButton,  "分组框2",  227,  24,  80,  20, "栏目链接"},
    {"单选框3",    ui::ControlKind::RadioButton,  "分组框2",  328,  23,  80,  20, "栏目ID"},
    {"单选框140",  ui::ControlKind::RadioButton,  "分组框2",  412,  24,  80,  20, "属性样式"},
    {"单选框2",    ui::ControlKind::RadioButton,  "分组框2",  498,  23,  97,  20, "导航结束标签"},
    {"分组框3",    ui::ControlKind::GroupBox,     "",           1, 176, 600, 158, "文章列表标签（arclist）"},
    {"标签4",      ui::ControlKind::Label,        "分组框3",   11,  22,  56,  16, "调用条数:"},
    {"编辑框6",    ui::ControlKind::EditBox,      "分组框3",   67,  20,  47,  20, ""},
    {"按钮25",     ui::ControlKind::PushButton,   "分组框3",  120,  16,  56,  27, "生成标签"},
    {"标签7",      ui::ControlKind::Label,        "分组框3",  194,  20,  56,  16, "标题长度:"},
    {"编辑框9",    ui::ControlKind::EditBox,      "分组框3",  250,  17,  58,  20, ""},
    {"按钮26",     ui::ControlKind::PushButton,   "分组框3",  311,  15,  56,  27, "生成标签"},
    {"标签8",      ui::ControlKind::Label,        "分组框3",  382,  19,  41,  16, "栏目ID:"},
    {"编辑框7",    ui::ControlKind::EditBox,      "分组框3",  431,  18,  60,  20, ""},
    {"按钮27",     ui::ControlKind::PushButton,   "分组框3",  504,  16,  56,  27, "生成标签"},
    {"标签9",      ui::ControlKind::Label,        "分组框3",    8,  60,  56,  16, "简介长度:"},
    {"编辑框10",   ui::ControlKind::EditBox,      "分组框3",   65,  56,  49,  20, ""},
    {"按钮24",     ui::ControlKind::PushButton,   "分组框3",  118,  51,  56,  27, "生成标签"},
    {"标签11",     ui::ControlKind::Label,        "分组框3",  195,  56,  56,  16, "缩略图宽:"},
    {"编辑框11",   ui::ControlKind::EditBox,      "分组框3",  249,  56,  58,  20, ""},
    {"按钮28",     ui::ControlKind::PushButton,   "分组框3",  311,  55,  56,  27, "生成标签"},
    {"标签12",     ui::ControlKind::Label,        "分组框3",  379,  59,  56,  16, "缩略图高:"},
    {"编辑框14",   ui::ControlKind::EditBox,      "分组框3",  432,  55,  60,  20, ""},
    {"按钮7",      ui::ControlKind::PushButton,   "分组框3",  502,  52,  56,  27, "生成标签"},
    {"标签13",     ui::ControlKind::Label,        "分组框3",    7,  92,  56,  16, "显示天数:"},
    {"编辑框13",   ui::ControlKind::EditBox,      "分组框3",   63,  88,  50,  20, ""},
    {"按钮29",     ui::ControlKind::PushButton,   "分组框3",  117,  88,  56,  27, "生成标签"},
    {"标签15",     ui::ControlKind::Label,        "分组框3",  197,  95,  56,  16, "排列方式:"},
    {"按钮5",      ui::ControlKind::PushButton,   "分组框3",  256,  90,  48,  23, "属性值"},
    {"标签10",     ui::ControlKind::Label,        "分组框3",  380,  95,  45,  16, "频 道ID:"},
    {"编辑框8",    ui::ControlKind::EditBox,      "分组框3",  432,  92,  59,  20, ""},
    {"按钮6",      ui::ControlKind::PushButton,   "分组框3",  502,  92,  59,  23, "生成标签"},
    {"标签14",     ui::ControlKind::Label,        "分组框3",    8, 131,  56,  16, "自定属性:"},
    {"按钮30",     ui::ControlKind::PushButton,   "分组框3",   69, 128,  48,  23, "属性值"},
    {"单选框141",  ui::ControlKind::RadioButton,  "分组框3",  188, 126,  96,  24, "文章开始标签"},
    {"单选框153",  ui::ControlKind::RadioButton,  "分组框3",  296, 126,  96,  24, "文章结束标签"},
    {"分组框4",    ui::ControlKind::GroupBox,     "",           1, 334, 600,  59, "文章列表底层模版标签"},
    {"单选框4",    ui::ControlKind::RadioButton,  "分组框4",   14,  27,  80,  24, "文章标题"},
    {"单选框9",    ui::ControlKind::RadioButton,  "分组框4",  104,  27,  80,  24, "标题链接"},
    {"单选框8",    ui::ControlKind::RadioButton,  "分组框4",  193,  27,  80,  24, "发布时间"},
    {"单选框7",    ui::ControlKind::RadioButton,  "分组框4",  288,  27,  80,  24, "所属栏目"},
    {"单选框6",    ui::ControlKind::RadioButton,  "分组框4",  384,  28,  80,  24, "栏目链接"},
    {"按钮8",      ui::ControlKind::PushButton,   "分组框4",  483,  27,  72,  24, "效果展示"},
    {"分组框5",    ui::ControlKind::GroupBox,     "",           1, 392, 600,  67, "友情链接标签"},
    {"标签16",     ui::ControlKind::Label,        "分组框5",   10,  28,  56,  16, "链接长度:"},
    {"编辑框16",   ui::ControlKind::EditBox,      "分组框5",   84,  25,  48,  20, ""},
    {"标签18",     ui::ControlKind::Label,        "分组框5",  144,  24,  56,  16, "链接数量:"},
    {"编辑框19",   ui::ControlKind::EditBox,      "分组框5",  208,  23,  48,  20, ""},
    {"标签17",     ui::ControlKind::Label,        "分组框5",  280,  26,  56,  16, "链接类型:"},
    {"编辑框18",   ui::ControlKind::EditBox,      "分组框5",  351,  25,  48,  20, ""},
    {"按钮9",      ui::ControlKind::PushButton,   "分组框5",  402,  22,  48,  23, "属性值"},
    {"按钮10",     ui::ControlKind::PushButton,   "分组框5",  511,  22,  56,  27, "生成标签"},
    {"标签32",     ui::ControlKind::Label,        "",           0, 464, 600,  32, "欢迎加入织梦仿站vip会员，学习更多高级仿站教程,获取1000套模板和SEO课程！", {}, advertLook},
};

// Each 生成标签 button here emits only an attribute, not a whole tag; typing 3 in 编辑框5 and clicking
// 按钮22 gives typeid='3'. The opening snippets for the channel and arclist blocks carry a run of
// spaces before their closing brace. Two pairs of buttons emit the same attribute name from
// different boxes: row= from 编辑框4 and from 编辑框6, and typeid= from 编辑框5 and from 编辑框7. 按钮10 is the
// exception and builds a complete flink tag from three attribute parts. These follow the boxes
// left to right: titlelen from 编辑框16, row from 编辑框19 and type from 编辑框18.
inline constexpr ui::Row rows[] = {
//   source        event                  action
    {"按钮21",     ui::Event::Click,      ui::compose("row='", ui::field("编辑框4"), "'")},
    {"单选框5",    ui::Event::Click,      ui::snippet("type='top'")},
    {"单选框154",  ui::Event::Click,      ui::snippet("type='son'")},
    {"单选框155",  ui::Event::Click,      ui::snippet("type='self'")},
    {"按钮22",     ui::Event::Click,      ui::compose("typeid='", ui::field("编辑框5"), "'")},
    {"按钮23",     ui::Event::Click,      ui::compose("reid='", ui::field("编辑框2"), "'")},
    {"单选框128",  ui::Event::Click,      ui::snippet("{dede:channel                      }")},
    {"单选框1",    ui::Event::Click,      ui::snippet("[field:typename/]")},
    {"单选框139",  ui::Event::Click,      ui::snippet("[field:typelink/]")},
    {"单选框3",    ui::Event::Click,      ui::snippet("[field:id/]")},
    {"单选框140",  ui::Event::Click,      ui::snippet("currentstyle=\"<li><a href='~typelink~' class='thisclass'>~typename~</a> </li>\"")},
    {"单选框2",    ui::Event::Click,      ui::snippet("{/dede:channel}")},
    {"按钮25",     ui::Event::Click,      ui::compose("row='", ui::field("编辑框6"), "'")},
    {"按钮26",     ui::Event::Click,      ui::compose("titlelen='", ui::field("编辑框9"), "'")},
    {"按钮27",     ui::Event::Click,      ui::compose("typeid='", ui::field("编辑框7"), "'")},
    {"按钮24",     ui::Event::Click,      ui::compose("infolen='", ui::field("编辑框10"), "'")},
    {"按钮28",     ui::Event::Click,      ui::compose("imgwidth='", ui::field("编辑框11"), "'")},
    {"按钮7",      ui::Event::Click,      ui::compose("imgheight='", ui::field("编辑框14"), "'")},
    {"按钮29",     ui::Event::Click,      ui::compose("subday='", ui::field("编辑框13"), "'")},
    {"按钮5",      ui::Event::Click,      ui::showDialog("OrderbyPicker")},
    {"按钮6",      ui::Event::Click,      ui::compose("channelid='", ui::field("编辑框8"), "'")},
    {"按钮30",     ui::Event::Click,      ui::showDialog("FlagPicker")},
    {"单选框141",  ui::Event::Click,      ui::snippet("{dede:arclist                      }")},
    {"单选框153",  ui::Event::Click,      ui::snippet("{/dede:arclist}")},
    {"单选框4",    ui::Event::Click,      ui::snippet("[field:title/]")},
    {"单选框9",    ui::Event::Click,      ui::snippet("[field:arcurl/]")},
    {"单选框8",    ui::Event::Click,      ui::snippet("[field:pubdate function=\"MyDate('m-d',@me)\"/]")},
    {"单选框7",    ui::Event::Click,      ui::snippet("[field:typename/]")},
    {"单选框6",    ui::Event::Click,      ui::snippet("[field:typeurl/]")},
    {"按钮8",      ui::Event::Click,      ui::showDialog("ArticleListDemo")},
    {"按钮9",      ui::Event::Click,      ui::showDialog("LinkTypePicker")},
    {"按钮10",     ui::Event::Click,      ui::compose("{dede:flink", ui::attribute(" titlelen='", "编辑框16", "'"), ui::attribute(" row='", "编辑框19", "'"), ui::attribute(" type='", "编辑框18", "'"), "}  [field:link /]  {/dede:flink}")},
    {"标签32",     ui::Event::LeftPress,  ui::openUrl(site::address)},
};
// clang-format on

inline constexpr ui::PageSpec page{"首页标签", controls};
// This page has thirty-three rows: twelve compose text from edit boxes, sixteen insert fixed
// snippets, four open pickers or demos, and one opens a web address. 标签32 is the only source bound
// to LeftPress rather than Click. It is also the only use of site::address, which is why this page
// includes windows/main/site.h, and the label's advertLook sets handCursor to match. Labels other
// than 标签32, and every edit box, have no row. 单选框1 and 单选框7 emit the same [field:typename/], one
// inside the channel block and one inside the arclist block.
inline constexpr auto bindings = ui::rowsOf("MainWindow", rows);

// This compile-time check covers the sixty-nine control names on this page. Names count as
// different whenever any character differs, so 按钮7, 单选框7 and 编辑框7 can all exist here. The edit-box
// names that compose, field and attribute use in the rows, such as "编辑框4", are plain strings and
// are not part of this check. If an edit box is renamed, every row that reads it must be updated
// by hand.
static_assert(ui::namesAreUnique(controls));
// Every label, edit box, button and radio button comes after the group box it names. Six entries
// have empty parents: the five group boxes and 标签32. 标签32 is the only one that also passes an
// extra braced argument and a Look, and it sits below the last box at y 464.
static_assert(ui::parentsPrecede(controls));

}  // namespace pages::home
