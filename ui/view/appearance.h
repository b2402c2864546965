// The look shared by every window: the style, the default GUI font and the
// application's icon.
#pragma once

class QApplication;
class QIcon;

namespace ui {
// The family of the interface face compiled into the program: a subset of
// Noto Sans CJK SC holding every character of the tool's own texts.
inline constexpr char interfaceFamily[] = "Yanchuan UI Sans";
inline constexpr char interfaceFaceResource[] = ":/fonts/ui-sans.otf";
// The installed face of the same design, for every character the interface
// face lacks.
inline constexpr char fallbackFamily[] = "Noto Sans CJK SC";

// Fusion style (it keeps the small fixed-size controls legible) and the
// interface face at 12 pixels as the default GUI font, the installed CJK
// faces behind it.
void applyAppearance(QApplication &app);

// The application's icon: the pictures installed for the desktop entry at 128
// pixels, and at 256 for screens at scale 2.
QIcon applicationIcon();
}  // namespace ui
