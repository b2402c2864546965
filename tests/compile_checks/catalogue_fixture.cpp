// A small catalogue that the compile-time checks must accept as it stands,
// and reject with their message when one slip is made in it (one FAULT_...
// definition at a time; see the compile-check tests in tests/CMakeLists.txt).
#include "ui/model/model.h"

namespace {

using ui::ControlKind;

// clang-format off
inline constexpr ui::ControlSpec top[] = {
    {"编辑框1",     ControlKind::EditBox,    "", 8,  8, 200, 60, ""},
    {"按钮1",       ControlKind::PushButton, "", 8, 80,  80, 24, "复制"},
    {"高级选择夹1", ControlKind::TabControl, "", 0, 110, 300, 200},
};
inline constexpr ui::ControlSpec page0[] = {
    {"分组框1", ControlKind::GroupBox,    "",        1, 30, 280, 80, "组"},
    {"编辑框2", ControlKind::EditBox,     "分组框1", 8, 20,  50, 20, ""},
    {"按钮2",   ControlKind::PushButton,  "分组框1", 60, 20, 56, 23, "生成"},
    {"单选框1", ControlKind::RadioButton, "分组框1", 8, 50,  80, 20, "甲"},
};
inline constexpr ui::ControlSpec page1[] = {
    {"分组框2", ControlKind::GroupBox,    "",        1, 30, 280, 80, "组"},
    {"单选框2", ControlKind::RadioButton, "分组框2", 8, 20,  80, 20, "乙"},
#ifdef FAULT_DUPLICATE_NAME
    // the name of a control of the first page
    {"单选框1", ControlKind::RadioButton, "分组框2", 100, 20, 80, 20, "丙"},
#endif
    {"按钮3",   ControlKind::PushButton,  "分组框2", 8, 50,  56, 23, "图"},
};
// clang-format on
inline constexpr ui::PageSpec pages[] = {{"一", page0}, {"二", page1}};
inline constexpr ui::WindowSpec mainWindow{
    .key = "MainWindow", .caption = "", .width = 320, .height = 360, .controls = top, .pages = pages};
inline constexpr ui::WindowSpec demo{.key = "Demo", .caption = "", .width = 100, .height = 100};
inline constexpr std::array<const ui::WindowSpec *, 1> dialogs{&demo};

// clang-format off
inline constexpr ui::Row rows[] = {
    {"按钮1",   ui::Event::Click, ui::copyOutput()},
    {"按钮2",   ui::Event::Click, ui::compose("row='", ui::field("编辑框2"), "'")},
#ifdef FAULT_MISSING_CONTROL
    {"单选框9", ui::Event::Click, ui::snippet("[field:title/]")},
#else
    {"单选框1", ui::Event::Click, ui::snippet("[field:title/]")},
#endif
#ifdef FAULT_WRITE_TO_BUTTON
    {"单选框2", ui::Event::Click, ui::setText("按钮2", "text")},
#else
    {"单选框2", ui::Event::Click, ui::setText("编辑框2", "text")},
#endif
#ifdef FAULT_MISSING_DIALOG
    {"按钮3",   ui::Event::Click, ui::showDialog("Demo2")},
#else
    {"按钮3",   ui::Event::Click, ui::showDialog("Demo")},
#endif
};
// clang-format on
inline constexpr auto bindings = ui::rowsOf("MainWindow", rows);

inline constexpr ui::Catalogue catalogue{&mainWindow, dialogs, bindings};
static_assert(ui::CheckedCatalogue<catalogue>::ok);

}  // namespace
