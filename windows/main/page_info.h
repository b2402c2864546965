// Tag page 6: "信息模型" — infolink and infoguide blocks, and the fields of an information document.
#pragma once

#include "ui/model/model.h"

namespace pages::info {

// clang-format off
inline constexpr ui::ControlSpec controls[] = {
//   name      kind                          parent     x    y    w    h   caption
    {"分组框23",  ui::ControlKind::GroupBox,    "",        1,  40, 600,  96, "附加条件标签"},
    {"单选框134", ui::ControlKind::RadioButton, "分组框23",  14,  27,  80,  24, "开始标签"},
    {"单选框130", ui::ControlKind::RadioButton, "分组框23",  97,  27,  80,  24, "结束标签"},
    {"单选框131", ui::ControlKind::RadioButton, "分组框23", 192,  27,  80,  24, "地区不限"},
    {"单选框132", ui::ControlKind::RadioButton, "分组框23", 280,  28,  80,  24, "地区列表"},
    {"单选框133", ui::ControlKind::RadioButton, "分组框23", 377,  27,  77,  24, "类型不限"},
    {"单选框116", ui::ControlKind::RadioButton, "分组框23",  13,  62,  80,  24, "类型列表"},

    {"分组框24",  ui::ControlKind::GroupBox,    "",        1, 136, 600,  72, "地区+类型搜索"},
    {"单选框138", ui::ControlKind::RadioButton, "分组框24",  14,  27,  80,  24, "开始标签"},
    {"单选框129", ui::ControlKind::RadioButton, "分组框24",  97,  27,  80,  24, "结束标签"},
    {"单选框135", ui::ControlKind::RadioButton, "分组框24", 192,  27,  80,  24, "地区"},
    {"单选框136", ui::ControlKind::RadioButton, "分组框24", 272,  28,  64,  24, "类型"},
    {"单选框137", ui::ControlKind::RadioButton, "分组框24", 345,  27,  95,  24, "发布信息链接"},

    {"分组框25",  ui::ControlKind::GroupBox,    "",        1, 207, 600, 132, "信息模型内容页"},
    {"单选框152", ui::ControlKind::RadioButton, "分组框25",  14,  24,  80,  24, "标题"},
    {"单选框148", ui::ControlKind::RadioButton, "分组框25", 112,  24,  80,  24, "缩略图"},
    {"单选框149", ui::ControlKind::RadioButton, "分组框25", 201,  24,  80,  24, "所属区域"},
    {"单选框150", ui::ControlKind::RadioButton, "分组框25", 288,  24,  80,  24, "信息类型"},
    {"单选框151", ui::ControlKind::RadioButton, "分组框25", 384,  25,  80,  24, "发布时间"},
    {"单选框143", ui::ControlKind::RadioButton, "分组框25",  13,  56,  80,  24, "截止日期"},
    {"单选框144", ui::ControlKind::RadioButton, "分组框25", 112,  56,  80,  24, "联系人"},
    {"单选框145", ui::ControlKind::RadioButton, "分组框25", 201,  56,  80,  24, "联系电话"},
    {"单选框146", ui::ControlKind::RadioButton, "分组框25", 288,  55,  80,  24, "电子邮箱"},
    {"单选框147", ui::ControlKind::RadioButton, "分组框25", 384,  57,  82,  24, "地址"},
    {"单选框142", ui::ControlKind::RadioButton, "分组框25",  13,  89,  80,  24, "正文"},
};

// Blank lines split the rows into the same three blocks as the group boxes. In the first two
// blocks the field texts use the inner-template form [field:... /], and in the third they use
// {dede:field... /}. 单选框132 and 单选框135 insert the same [field:nativeplace /], and 单选框116 and
// 单选框136 insert the same [field:infotype /]. 单选框151's date format begins with a lowercase y, while
// the deadline format begins with Y.
inline constexpr ui::Row rows[] = {
//   source    event             action
    {"单选框134", ui::Event::Click,  ui::snippet("{dede:infolink}")},
    {"单选框130", ui::Event::Click,  ui::snippet("{/dede:infolink}")},
    {"单选框131", ui::Event::Click,  ui::snippet("[field:linkallplace/]")},
    {"单选框132", ui::Event::Click,  ui::snippet("[field:nativeplace /]")},
    {"单选框133", ui::Event::Click,  ui::snippet("[field:linkalltype/]")},
    {"单选框116", ui::Event::Click,  ui::snippet("[field:infotype /]")},

    {"单选框138", ui::Event::Click,  ui::snippet("{dede:infoguide}")},
    {"单选框129", ui::Event::Click,  ui::snippet("{/dede:infoguide}")},
    {"单选框135", ui::Event::Click,  ui::snippet("[field:nativeplace /]")},
    {"单选框136", ui::Event::Click,  ui::snippet("[field:infotype /]")},
    {"单选框137", ui::Event::Click,  ui::snippet("{dede:global.cfg_basehost/}/member/archives_sg_add.php?channelid=-8")},

    {"单选框152", ui::Event::Click,  ui::snippet("{dede:field.title/}")},
    {"单选框148", ui::Event::Click,  ui::snippet("{dede:field name='image'/}")},
    {"单选框149", ui::Event::Click,  ui::snippet("{dede:field.nativeplace /}")},
    {"单选框150", ui::Event::Click,  ui::snippet("{dede:field.infotype /}")},
    {"单选框151", ui::Event::Click,  ui::snippet("{dede:field.pubdate function=\"MyDate('y-m-d H:i',@me)\"/}")},
    // The deadline shows hours:minutes ("H:i"); "H:m" would put the month where the minutes belong.
    {"单选框143", ui::Event::Click,  ui::snippet("{dede:field.endtime function=\"MyDate('Y-m-d H:i',@me)\" /}")},
    {"单选框144", ui::Event::Click,  ui::snippet("{dede:field.linkman /}")},
    {"单选框145", ui::Event::Click,  ui::snippet("{dede:field.tel /}")},
    {"单选框146", ui::Event::Click,  ui::snippet("{dede:field.email/}")},
    {"单选框147", ui::Event::Click,  ui::snippet("{dede:field.address /}")},
    {"单选框142", ui::Event::Click,  ui::snippet("{dede:field.body /}")},
};
// clang-format on

inline constexpr ui::PageSpec page{"信息模型", controls};
// There are twenty-two rows, one Click with a fixed snippet for each radio button and none for the
// three group boxes. No row reads an edit box or opens a dialog.
inline constexpr auto bindings = ui::rowsOf("MainWindow", rows);

// This check runs in the compiler on the twenty-five control names. The blank lines inside the
// braces only separate entries and add none.
static_assert(ui::namesAreUnique(controls));
// Each radio button follows the group box it names, and the three group boxes have empty parents.
// The boxes stack at y 40, 136 + 0 and 207.
static_assert(ui::parentsPrecede(controls));

}  // namespace pages::info
