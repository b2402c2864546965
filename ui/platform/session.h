// What start-up checks of the desktop session before Qt is started: that
// there is a display to show the windows on, and where Qt's start-up look-up
// in the runtime folder goes when the session names no such folder.
#pragma once

#include <QByteArray>

namespace ui {

// True when Qt has a display to connect to, or a platform that needs none:
// DISPLAY or WAYLAND_DISPLAY is set, or the user named a platform in
// QT_QPA_PLATFORM or with "-platform NAME" on the command line. Without
// either, Qt's platform plugin would abort the process.
bool displayGiven(int argc, const char *const *argv);

// Said on stderr, in Chinese and English, when there is no display.
inline constexpr char noDisplayMessage[] =
    "砚川建站工具箱需要图形桌面：没有可用的显示（DISPLAY 和 WAYLAND_DISPLAY 都没有设置）。请在 X11 或 Wayland "
    "桌面会话中启动。\n"
    "yanchuan-toolbox needs a graphical session: there is no display to show its window on (neither DISPLAY "
    "nor WAYLAND_DISPLAY is set). Start it from an X11 or Wayland desktop session.\n";

// True when `path` is a folder that may serve as a runtime folder as Qt
// checks one: a folder itself (not a link), owned by this user, with mode
// 0700.
bool isPrivateFolder(const QByteArray &path);

// While the application object is made, Qt looks for a sandbox marker in
// the runtime folder (XDG_RUNTIME_DIR); when the session names none, it warns
// and makes /tmp/runtime-USER, though the tool keeps nothing there. This
// names a private folder that already exists for that look-up: the one the
// system keeps for this user (/run/user/UID), else the home folder. Returns
// true when it set XDG_RUNTIME_DIR, which start-up unsets again once the
// application object is made, so programs the tool starts get the session's
// environment as it was.
bool lendRuntimeFolder();

}  // namespace ui
