// The look shared by every window: the style, the default GUI font and the
// application's icon; and the language of Qt's own texts.
#pragma once

class QApplication;
class QCoreApplication;
class QIcon;

namespace ui {
// The family of the interface face compiled into the program: a subset of
// Noto Sans CJK SC holding every character of the tool's own texts.
inline constexpr char interfaceFamily[] = "Yanchuan UI Sans";
inline constexpr char interfaceFaceResource[] = ":/fonts/ui-sans.otf";
// The installed face of the same design, for every character the interface
// face lacks.
inline constexpr char fallbackFamily[] = "Noto Sans CJK SC";

// Fusion style (it keeps the small fixed-size controls legible), the
// interface face at 12 pixels as the default GUI font, the installed CJK
// faces behind it, and the application's icon on every window, message boxes
// included.
void applyAppearance(QApplication &app);

// The interface is Chinese whatever the locale: Qt's own texts (standard
// buttons such as "确定", the fields' context menus, dialogs) come from Qt's
// Chinese translations, qtbase_zh_CN.qm in Qt's translations folder. False if
// they cannot be loaded; Qt's English texts stay then.
bool installChineseTranslations(QCoreApplication &app);

// The application's icon: the pictures installed for the desktop entry at 128
// pixels, and at 256 for screens at scale 2.
QIcon applicationIcon();
}  // namespace ui
