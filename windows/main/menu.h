// The menu bar of the main window and what its items do.
#pragma once

#include "ui/model/model.h"
#include "windows/main/site.h"

#include <string_view>

namespace menu {

// clang-format off
inline constexpr ui::MenuItemSpec items[] = {
//   level  caption       shortcut
    {0,     "程序"},
    {1,     "退出"},
    {0,     "仿站视频"},
    {1,     "免费课程"},
    {1,     "vip课程"},
    {0,     "学习交流"},
    {1,     "QQ交流群"},
    {0,     "软件官网"},
    {1,     "云栈学堂"},
    {0,     "常用工具"},
    {1,     "记事本"},
    {1,     "模板检查",  "F7"},
};
// clang-format on

// The chat-group message: the group line, three empty lines, the owner line.
inline constexpr std::string_view message = "云栈学堂群：" YANCHUAN_CHAT_GROUP "\r\n\r\n\r\n\r\n"
                                            "站长QQ：" YANCHUAN_OWNER_NUMBER;

// clang-format off
inline constexpr ui::Row rows[] = {
//   source       event               action
    {"退出",      ui::Event::Select,  ui::closeWindow()},
    {"免费课程",  ui::Event::Select,  ui::openUrl(site::address)},
    {"vip课程",   ui::Event::Select,  ui::openUrl(site::address)},
    {"QQ交流群",  ui::Event::Select,  ui::showMessage(message)},
    {"云栈学堂",  ui::Event::Select,  ui::openUrl(site::addressWithoutScheme)},
    {"记事本",    ui::Event::Select,  ui::runProgram("notepad.exe", true)},
    {"模板检查",  ui::Event::Select,  ui::openChecker()},
};
// clang-format on

inline constexpr auto bindings = ui::rowsOf("MainWindow", rows);

}  // namespace menu
