/*
 * Start-up checks that run before the Qt application object exists, so they read the environment
 * and argv directly and use POSIX calls to test a folder's owner and mode.
 */
#include "ui/platform/session.h"

#include <QtGlobal>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ui {

bool displayGiven(int argc, const char *const *argv)
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    // Qt reads "-platform NAME" and "--platform NAME".
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    // Also reached when "-platform" is the last argument: the loop only looks at options that have
    // a value after them.
    return false;
}

bool isPrivateFolder(const QByteArray &path)
{
    struct stat st {};
    // lstat rather than stat, so a symbolic link fails S_ISDIR; masking with 0777 means any group
    // or other permission bit fails the 0700 test.
    return !path.isEmpty() && ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 0777) == 0700;
}

bool lendRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return false;
    // The per-user system folder is tried first, then HOME; an unset HOME gives an empty array,
    // which isPrivateFolder rejects.
    for (const QByteArray &folder : {"/run/user/" + QByteArray::number(::geteuid()), qgetenv("HOME")}) {
        if (isPrivateFolder(folder)) {
            qputenv("XDG_RUNTIME_DIR", folder);
            return true;
        }
    }
    return false;
}

}  // namespace ui
