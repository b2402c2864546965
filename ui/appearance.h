// The look shared by every window: the style, the default GUI font and the
// application's icon.
#pragma once

#include <thread>

class QApplication;
class QIcon;

namespace ui {
// The family of the interface face compiled into the program: a subset of
// Noto Sans CJK SC holding every character of the tool's own texts.
inline constexpr char interfaceFamily[] = "Yanchuan UI Sans";
inline constexpr char interfaceFaceResource[] = ":/fonts/ui-sans.otf";

// Fusion style (it keeps the small fixed-size controls legible) and the
// interface face at 12 pixels as the default GUI font, the installed CJK
// faces behind it.
void applyAppearance(QApplication &app);

// The application's icon, from its pixels as they lie in the program image:
// the installed icon's pictures of 128 and 256 pixels (the latter for screens
// at scale 2), premultiplied RGBA, so that no picture is decoded at start-up.
// Null should the pixels be missing.
QIcon applicationIcon();

// Loads the system's font configuration (its files and font caches, the
// slowest part of the first font look-up) on a second thread. Made before the
// application object, it loads while the application connects to the display;
// finish() waits for it, and is to be called before applyAppearance(). Should
// no thread start, the first font look-up loads the configuration as usual.
class FontConfigurationPreload {
public:
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload &) = delete;
    FontConfigurationPreload &operator=(const FontConfigurationPreload &) = delete;

    void finish();

private:
    std::thread thread_;
};
}  // namespace ui
