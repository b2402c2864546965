// Tag page 5: "留言板标签" — the guestbook's message list and the detailed comment page.
#pragma once

#include "ui/model/model.h"

namespace pages::guestbook {

// clang-format off
inline constexpr ui::ControlSpec controls[] = {
//   name         kind                          parent        x    y    w    h  caption
    {"分组框21",  ui::ControlKind::GroupBox,    "",           1,  36, 600, 132, "留言板列表"},
    {"单选框113", ui::ControlKind::RadioButton, "分组框21",  14,  24,  80,  24, "开始标签"},
    {"单选框109", ui::ControlKind::RadioButton, "分组框21", 128,  24,  80,  24, "结束标签"},
    {"单选框110", ui::ControlKind::RadioButton, "分组框21", 241,  24,  80,  24, "分页标签"},
    {"单选框111", ui::ControlKind::RadioButton, "分组框21", 360,  24,  80,  24, "用户名"},
    {"单选框112", ui::ControlKind::RadioButton, "分组框21", 480,  25,  80,  24, "留言时间"},
    {"单选框104", ui::ControlKind::RadioButton, "分组框21",  13,  56,  80,  24, "主题"},
    {"单选框105", ui::ControlKind::RadioButton, "分组框21", 128,  56,  80,  24, "头像显示"},
    {"单选框106", ui::ControlKind::RadioButton, "分组框21", 241,  56,  80,  24, "来自/IP"},
    {"单选框107", ui::ControlKind::RadioButton, "分组框21", 360,  55,  80,  24, "QQ号码"},
    {"单选框108", ui::ControlKind::RadioButton, "分组框21", 481,  57,  82,  24, "留言内容"},
    {"单选框103", ui::ControlKind::RadioButton, "分组框21",  13,  89,  80,  24, "邮件"},
    {"单选框99",  ui::ControlKind::RadioButton, "分组框21", 128,  88,  80,  24, "主页"},
    {"单选框100", ui::ControlKind::RadioButton, "分组框21", 240,  88,  80,  24, "回复/编辑"},
    {"单选框101", ui::ControlKind::RadioButton, "分组框21", 360,  88,  80,  24, "删除留言"},
    {"单选框102", ui::ControlKind::RadioButton, "分组框21", 482,  88,  80,  24, "权限标签"},
    {"分组框22",  ui::ControlKind::GroupBox,    "",           1, 331, 600, 132, "详细评论页列表显示部分标签"},
    {"单选框127", ui::ControlKind::RadioButton, "分组框22",  14,  24,  80,  24, "文章标题"},
    {"单选框123", ui::ControlKind::RadioButton, "分组框22", 120,  24,  80,  24, "标题链接"},
    {"单选框124", ui::ControlKind::RadioButton, "分组框22", 225,  24,  80,  24, "用户头像"},
    {"单选框125", ui::ControlKind::RadioButton, "分组框22", 336,  24,  80,  24, "头像链接"},
    {"单选框126", ui::ControlKind::RadioButton, "分组框22", 456,  25,  80,  24, "用户名"},
    {"单选框118", ui::ControlKind::RadioButton, "分组框22",  13,  56,  80,  24, "用户评价"},
    {"单选框119", ui::ControlKind::RadioButton, "分组框22", 120,  56,  80,  24, "评论时间"},
    {"单选框120", ui::ControlKind::RadioButton, "分组框22", 225,  56,  80,  24, "评论内容"},
    {"单选框121", ui::ControlKind::RadioButton, "分组框22", 336,  55,  80,  24, "用户表情"},
    {"单选框122", ui::ControlKind::RadioButton, "分组框22", 457,  57,  82,  24, "分页标签"},
    {"单选框117", ui::ControlKind::RadioButton, "分组框22",  13,  89,  80,  24, "支持"},
    {"单选框98",  ui::ControlKind::RadioButton, "分组框22", 120,  88,  80,  24, "反对"},
    {"单选框114", ui::ControlKind::RadioButton, "分组框22", 225,  88,  80,  24, "引用"},
    {"单选框115", ui::ControlKind::RadioButton, "分组框22", 335,  88,  80,  24, "必备JS"},
    {"按钮20",    ui::ControlKind::PushButton,  "分组框22", 458,  86,  88,  24, "效果演示"},
};

// The PHP fragments are written exactly as the guestbook templates carry them:
// some end in "; ?>", some in "?>", the email key is double-quoted, and the
// admin-only block is three CR LF-joined lines with no break after the last.
inline constexpr ui::Row rows[] = {
//   source       event             action
    {"单选框113", ui::Event::Click, ui::snippet("{dede:datalist}")},
    {"单选框109", ui::Event::Click, ui::snippet("{/dede:datalist}")},
    {"单选框110", ui::Event::Click, ui::snippet("{dede:pagelist listsize='5'/}")},
    {"单选框111", ui::Event::Click, ui::snippet("<?php echo $fields['uname']; ?>")},
    {"单选框112", ui::Event::Click, ui::snippet("<?php echo MyDate('m-d H:i',$fields['dtime']); ?>")},
    {"单选框104", ui::Event::Click, ui::snippet("<?php echo $fields['title']; ?>")},
    {"单选框105", ui::Event::Click, ui::snippet("<img src='guestbook/images/<?php echo $fields['face']?>.gif' border=0 /> <?php echo GetIsCheck($fields['ischeck'],$fields['id'])?>")},
    {"单选框106", ui::Event::Click, ui::snippet("<?php echo preg_replace(\"#[^\\.]*\\.[^\\.]*$#\",\"*.*\",$fields['ip']); ?>")},
    {"单选框107", ui::Event::Click, ui::snippet("<?php echo $fields['qq']?>")},
    {"单选框108", ui::Event::Click, ui::snippet("<?php echo $fields['msg']; ?>")},
    {"单选框103", ui::Event::Click, ui::snippet("<?php echo $fields[\"email\"]?>")},
    {"单选框99",  ui::Event::Click, ui::snippet("<?php echo $fields['homepage']?>")},
    {"单选框100", ui::Event::Click, ui::snippet("<a href='guestbook.php?action=admin&id=<?php echo $fields['id']; ?>'>[回复/编辑]</a>")},
    {"单选框101", ui::Event::Click, ui::snippet("<a href='guestbook.php?action=admin&id=<?php echo $fields['id']; ?>&job=del'>[删除]</a>")},
    {"单选框102", ui::Event::Click, ui::snippet("<?php if($g_isadmin) { ?>\r\n中间的部分放的是admin才能看到的内容\r\n <?php }  ?>")},
    {"单选框127", ui::Event::Click, ui::snippet("{dede:global.title/}")},
    {"单选框123", ui::Event::Click, ui::snippet("{dede:global.arcurl/}")},
    {"单选框124", ui::Event::Click, ui::snippet("<img src='<?php echo $fields['mface'];?>'  height='40' width='40'/>")},
    {"单选框125", ui::Event::Click, ui::snippet("<?php echo $spaceurl; ?>")},
    {"单选框126", ui::Event::Click, ui::snippet("{dede:field.username/}")},
    {"单选框118", ui::Event::Click, ui::snippet("<img src=\"{dede:global.cfg_templets_skin/}/images/{dede:field.bgimg/}\" />")},
    {"单选框119", ui::Event::Click, ui::snippet("{dede:field.dtime function=\"MyDate('m-d H:i',@me)\" /}")},
    {"单选框120", ui::Event::Click, ui::snippet("{dede:field.msg function=\"RemoveXSS(Quote_replace(@me))\"/}")},
    {"单选框121", ui::Event::Click, ui::snippet("<img src=\"{dede:global.cfg_templets_skin/}/images/mood/<?php if($fields['face']>0) echo \"ico-mood-{$fields['face']}.gif\"; ?>\" />")},
    {"单选框122", ui::Event::Click, ui::snippet("{dede:pagelist listitem=\"info,index,end,pre,next,pageno\" listsize=\"5\"/}")},
    {"单选框117", ui::Event::Click, ui::snippet("<span id='goodfb{dede:field.id/}'><a href=\"#\" onclick=\"postBadGood('goodfb',{dede:field.id/})\">支持</a>[{dede:field.good/}]</span>")},
    {"单选框98",  ui::Event::Click, ui::snippet("<span id='badfb{dede:field.id/}'><a href=\"#\" onclick=\"postBadGood('badfb',{dede:field.id/})\">反对</a>[{dede:field.bad/}]</span>")},
    {"单选框114", ui::Event::Click, ui::snippet("<a href=\"feedback.php?fid={dede:field.id/}&action=quote\">引用</a>")},
    {"单选框115", ui::Event::Click, ui::snippet("<script language=\"javascript\" type=\"text/javascript\" src=\"{dede:global.cfg_cmsurl/}/include/dedeajax2.js\"></script>")},
    {"按钮20",    ui::Event::Click, ui::showDialog("CommentListDemo")},
};
// clang-format on

inline constexpr ui::PageSpec page{"留言板标签", controls};
// The rows table holds thirty rows: one for each of the twenty-nine radio buttons and one for
// 按钮20. 按钮20 is the only row that opens a dialog instead of inserting text. Two radio buttons have
// the caption 分页标签 but emit different text. 单选框110 gives only listsize='5', while 单选框122 adds a
// listitem list and double-quotes its values. In 单选框106 the C++ escapes "\\." become "\." in the
// inserted text, so the PHP receives the pattern #[^\.]*\.[^\.]*$#.
inline constexpr auto bindings = ui::rowsOf("MainWindow", rows);

// This check, evaluated by the compiler, sees only this page's thirty-two controls. All five pages
// bind to "MainWindow", yet no check compares names across pages. At present the numbers do not
// collide. On this page the radio buttons are 98 to 115 and 117 to 127, which skips 116 because
// the information page uses it. The group boxes are 21 and 22, after the content page's 11 to 14
// and before the information page's 23 to 25, and the only button is 按钮20. A new control must
// avoid every number used on the other pages.
static_assert(ui::namesAreUnique(controls));
// Every radio button and 按钮20 comes after the group box it names, and both group boxes have empty
// parents. 按钮20 belongs to 分组框22 even though it sits in the same row as the radio buttons, so
// moving it out of that box means changing its parent string too.
static_assert(ui::parentsPrecede(controls));

}  // namespace pages::guestbook
