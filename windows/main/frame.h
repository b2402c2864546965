// The main window's description: caption, size, the top band of output box,
// copy and reset buttons, the tag tabs and their seven pages, the menu bar.
#pragma once

#include "ui/model/model.h"
#include "windows/main/menu.h"
#include "windows/main/page_content.h"
#include "windows/main/page_guestbook.h"
#include "windows/main/page_home.h"
#include "windows/main/page_info.h"
#include "windows/main/page_list.h"
#include "windows/main/page_search.h"
#include "windows/main/page_system.h"
#include "windows/main/site.h"

namespace frame {

inline constexpr std::string_view welcomeText = "欢迎使用砚川建站工具箱！";
inline constexpr std::string_view resetText = "欢迎使用砚川标签工具箱！";

inline constexpr ui::Look outputLook{.multiLine = true};

// clang-format off
inline constexpr ui::ControlSpec controls[] = {
//   name           kind                          parent  x    y    w    h   caption / content
    {"标签1",       ui::ControlKind::Label,       "",     5,  60,  80,  24, "标签显示："},
    {"编辑框1",     ui::ControlKind::EditBox,     "",    64,  24, 449,  96, welcomeText, {}, outputLook},
    {"按钮1",       ui::ControlKind::PushButton,  "",   520,  44,  80,  24, "复制标签"},
    {"按钮2",       ui::ControlKind::PushButton,  "",   520,  83,  80,  24, "标签复位"},
    {"高级选择夹1", ui::ControlKind::TabControl,  "",     0, 128, 605, 528},
};

inline constexpr ui::PageSpec pages[] = {
    pages::home::page,
    pages::list::page,
    pages::content::page,
    pages::system::page,
    pages::search::page,
    pages::guestbook::page,
    pages::info::page,
};

inline constexpr ui::Row rows[] = {
//   source    event              action
    {"按钮1",  ui::Event::Click,  ui::copyOutput()},
    {"按钮2",  ui::Event::Click,  ui::snippet(resetText)},
};
// clang-format on

inline constexpr ui::WindowSpec mainWindow{
    .key = "MainWindow",
    .caption = "砚川建站工具箱--云栈学堂 " YANCHUAN_SITE_HOST,
    .width = 618,
    .height = 673,
    .frame = ui::Frame::SunkenEdge,
    .controls = controls,
    .pages = pages,
    .menu = menu::items,
};

inline constexpr auto bindings = ui::rowsOf("MainWindow", rows);

static_assert(ui::namesAreUnique(controls));

}  // namespace frame
