// Tag page 2: "内容页标签" — fields of the article, download and image models,
// and the tags every content page shares.
#pragma once

#include "ui/model/model.h"

namespace pages::content {

// clang-format off
inline constexpr ui::ControlSpec controls[] = {
//   name        kind                          parent        x    y    w    h  caption
    {"分组框11", ui::ControlKind::GroupBox,    "",           1,  31, 600, 105, "文章模型内容页标签"},
    {"单选框35", ui::ControlKind::RadioButton, "分组框11",  14,  27,  80,  24, "文章标题"},
    {"单选框31", ui::ControlKind::RadioButton, "分组框11", 137,  27,  80,  24, "发布时间"},
    {"单选框32", ui::ControlKind::RadioButton, "分组框11", 264,  27,  80,  24, "文章来源"},
    {"单选框33", ui::ControlKind::RadioButton, "分组框11", 400,  28,  80,  24, "作者"},
    {"单选框34", ui::ControlKind::RadioButton, "分组框11", 481,  27,  60,  24, "点击数"},
    {"单选框24", ui::ControlKind::RadioButton, "分组框11",  13,  62,  80,  24, "责任编辑"},
    {"单选框26", ui::ControlKind::RadioButton, "分组框11", 136,  64,  80,  24, "文章简介"},
    {"单选框27", ui::ControlKind::RadioButton, "分组框11", 263,  64,  80,  24, "文章正文"},
    {"分组框12", ui::ControlKind::GroupBox,    "",           1, 136, 600, 149, "下载模型内容页标签"},
    {"单选框48", ui::ControlKind::RadioButton, "分组框12",  14,  24,  80,  24, "软件类型"},
    {"单选框43", ui::ControlKind::RadioButton, "分组框12", 104,  24,  80,  24, "授权方式"},
    {"单选框44", ui::ControlKind::RadioButton, "分组框12", 209,  24,  80,  24, "界面语言"},
    {"单选框45", ui::ControlKind::RadioButton, "分组框12", 312,  24,  80,  24, "软件大小"},
    {"单选框46", ui::ControlKind::RadioButton, "分组框12", 432,  25,  80,  24, "文件类型"},
    {"单选框37", ui::ControlKind::RadioButton, "分组框12",  13,  56,  80,  24, "运行环境"},
    {"单选框38", ui::ControlKind::RadioButton, "分组框12", 104,  56,  80,  24, "软件等级"},
    {"单选框39", ui::ControlKind::RadioButton, "分组框12", 209,  56,  80,  24, "发布时间"},
    {"单选框40", ui::ControlKind::RadioButton, "分组框12", 312,  55,  80,  24, "官方网址"},
    {"单选框41", ui::ControlKind::RadioButton, "分组框12", 431,  57,  82,  24, "演示网址"},
    {"单选框36", ui::ControlKind::RadioButton, "分组框12",  13,  89,  80,  24, "下载次数"},
    {"单选框29", ui::ControlKind::RadioButton, "分组框12", 104,  88,  80,  24, "软件图片"},
    {"单选框28", ui::ControlKind::RadioButton, "分组框12", 208,  88,  80,  24, "下载地址"},
    {"单选框25", ui::ControlKind::RadioButton, "分组框12", 312,  88,  80,  24, "软件介绍"},
    {"单选框23", ui::ControlKind::RadioButton, "分组框12", 430,  88,  80,  24, "下载说明"},
    {"单选框30", ui::ControlKind::RadioButton, "分组框12",  13, 121,  80,  24, "软件等级2"},
    {"分组框14", ui::ControlKind::GroupBox,    "",           1, 284, 600,  85, "图片模型内容页标签"},
    {"单选框62", ui::ControlKind::RadioButton, "分组框14",  14,  24,  98,  24, "图片列表开始"},
    {"单选框58", ui::ControlKind::RadioButton, "分组框14", 137,  24,  95,  24, "图片列表结束"},
    {"单选框59", ui::ControlKind::RadioButton, "分组框14", 264,  23,  80,  24, "图片显示"},
    {"单选框60", ui::ControlKind::RadioButton, "分组框14", 400,  23,  80,  24, "图片链接"},
    {"单选框55", ui::ControlKind::RadioButton, "分组框14",  13,  55,  80,  24, "图片缩略图"},
    {"单选框61", ui::ControlKind::RadioButton, "分组框14", 136,  55,  79,  24, "图片title"},
    {"分组框13", ui::ControlKind::GroupBox,    "",           1, 369, 600, 105, "内容页模型通用标签"},
    {"单选框54", ui::ControlKind::RadioButton, "分组框13",  14,  27,  80,  24, "当前位置"},
    {"单选框50", ui::ControlKind::RadioButton, "分组框13", 137,  27,  80,  24, "上一页"},
    {"单选框51", ui::ControlKind::RadioButton, "分组框13", 264,  27,  80,  24, "下一页"},
    {"单选框52", ui::ControlKind::RadioButton, "分组框13", 368,  28,  80,  24, "收藏"},
    {"单选框53", ui::ControlKind::RadioButton, "分组框13", 489,  27,  48,  24, "挑错"},
    {"单选框42", ui::ControlKind::RadioButton, "分组框13",  13,  62,  80,  24, "推荐"},
    {"单选框47", ui::ControlKind::RadioButton, "分组框13", 136,  64,  80,  24, "内容页分页"},
};

// The snippets are the texts templates need, oddities and all: the description
// field has no slash, the download counter has no space before "language", and
// the star picture keeps its inner and trailing spaces.
inline constexpr ui::Row rows[] = {
//   source      event             action
    {"单选框35", ui::Event::Click, ui::snippet("{dede:field.title/}")},
    {"单选框31", ui::Event::Click, ui::snippet("{dede:field.pubdate function=\"MyDate('Y-m-d H:i',@me)\"/}")},
    {"单选框32", ui::Event::Click, ui::snippet("{dede:field.source/}")},
    {"单选框33", ui::Event::Click, ui::snippet("{dede:field.writer/}")},
    {"单选框34", ui::Event::Click, ui::snippet("<script src=\"{dede:field name='phpurl'/}/count.php?view=yes&aid={dede:field name='id'/}&mid={dede:field name='mid'/}\" type='text/javascript' language=\"javascript\"></script>")},
    {"单选框24", ui::Event::Click, ui::snippet("{dede:adminname/}")},
    {"单选框26", ui::Event::Click, ui::snippet("{dede:field.description/}")},
    {"单选框27", ui::Event::Click, ui::snippet("{dede:field.body/}")},
    {"单选框48", ui::Event::Click, ui::snippet("{dede:field.softtype/}")},
    {"单选框43", ui::Event::Click, ui::snippet("{dede:field.accredit/}")},
    {"单选框44", ui::Event::Click, ui::snippet("{dede:field.language/}")},
    {"单选框45", ui::Event::Click, ui::snippet("{dede:field.softsize/}")},
    {"单选框46", ui::Event::Click, ui::snippet("{dede:field.filetype/}")},
    {"单选框37", ui::Event::Click, ui::snippet("{dede:field.os/}")},
    {"单选框38", ui::Event::Click, ui::snippet("{dede:field.softrank function='GetRankStar(@me)'/}")},
    {"单选框39", ui::Event::Click, ui::snippet("{dede:field.pubdate function=\"GetDateMk('@me')\"/}")},
    {"单选框40", ui::Event::Click, ui::snippet("{dede:field.officialurl/}")},
    {"单选框41", ui::Event::Click, ui::snippet("{dede:field.officialdemo/}")},
    {"单选框36", ui::Event::Click, ui::snippet("<script src=\"{dede:field.phpurl/}/disdls.php?aid={dede:field.id/}\"language=\"javascript\"></script>")},
    {"单选框29", ui::Event::Click, ui::snippet("{dede:field name='image'/}")},
    {"单选框28", ui::Event::Click, ui::snippet("{dede:field name='softlinks'/}")},
    {"单选框25", ui::Event::Click, ui::snippet("{dede:field.introduce/}")},
    {"单选框23", ui::Event::Click, ui::snippet("{dede:softmsg/}")},
    {"单选框30", ui::Event::Click, ui::snippet("<img src=\"/images/star{dede:field name='softrank'/}.gif \" /> ")},
    {"单选框62", ui::Event::Click, ui::snippet("{dede:productimagelist}")},
    {"单选框58", ui::Event::Click, ui::snippet("{/dede:productimagelist}")},
    {"单选框59", ui::Event::Click, ui::snippet("[field:imgsrc/]")},
    {"单选框60", ui::Event::Click, ui::snippet("javascript:ChangePic('[field:imgsrc/]', '#bigpicimg');")},
    {"单选框55", ui::Event::Click, ui::snippet("{dede:field name='image'/}")},
    {"单选框61", ui::Event::Click, ui::snippet("[field:text/]")},
    {"单选框54", ui::Event::Click, ui::snippet("{dede:field name='position'/}")},
    {"单选框50", ui::Event::Click, ui::snippet("{dede:prenext get='pre'/}")},
    {"单选框51", ui::Event::Click, ui::snippet("{dede:prenext get='next'/}")},
    {"单选框52", ui::Event::Click, ui::snippet("<a href=\"{dede:global name='cfg_phpurl'/}/stow.php?aid={dede:field.id/}\">收藏</a>")},
    {"单选框53", ui::Event::Click, ui::snippet("<a href=\"{dede:global name='cfg_phpurl'/}/erraddsave.php?aid={dede:field.id/}&title={dede:field.title/}\">挑错</a>")},
    {"单选框42", ui::Event::Click, ui::snippet("<a href=\"{dede:global name='cfg_phpurl'/}/recommend.php?aid={dede:field.id/}\">推荐</a>")},
    {"单选框47", ui::Event::Click, ui::snippet("{dede:pagebreak/}")},
};
// clang-format on

inline constexpr ui::PageSpec page{"内容页标签", controls};
// The page spec above holds only the control table, so the click actions reach the window through
// this second constant, which pairs the rows table with the window name "MainWindow". There are
// thirty-seven rows, one for each radio button and none for the four group boxes, and every row is
// a Click whose action is a fixed snippet. Nothing on this page is composed from typed text. Only
// the control table is passed to the two checks below, so they do not catch a row whose source
// names no control, nor a control left without a row.
inline constexpr auto bindings = ui::rowsOf("MainWindow", rows);

// namesAreUnique runs in the compiler on the control table, so an edit that makes it return false
// stops the build instead of failing when the window opens. The table has forty-one entries: four
// group boxes and thirty-seven radio buttons, all with distinct names. Distinct names do not mean
// distinct output. 单选框29 and 单选框55 insert the same {dede:field name='image'/} text. 单选框31 and
// 单选框39 both read pubdate, but one passes it through MyDate('Y-m-d H:i',@me) and the other through
// GetDateMk.
static_assert(ui::namesAreUnique(controls));
// This check also runs at compile time on the control table alone. Every radio button here comes
// after the group box it names as its parent, and the four group boxes have empty parents; keep
// that order when adding a control. The boxes are listed by height on the page, not by their
// numbers: their y values are 31, 136, 284 and 369, so 分组框14 comes before 分组框13. Each block starts
// where the one above ends, for example 31 + 105 = 136 and 284 + 85 = 369.
static_assert(ui::parentsPrecede(controls));

}  // namespace pages::content
