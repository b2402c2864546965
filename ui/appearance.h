// The look shared by every window: the style and the default GUI font.
#pragma once

class QApplication;

namespace ui {
// Fusion style (it keeps the small fixed-size controls legible) and a CJK
// face at 12 pixels as the default GUI font.
void applyAppearance(QApplication &app);
}  // namespace ui
