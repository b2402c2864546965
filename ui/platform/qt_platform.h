// The desktop behind the Platform interface, on Qt. The only place that uses
// the clipboard, the desktop services and child processes.
#pragma once

#include "ui/platform/platform.h"

#include <QStringList>

class QWidget;

namespace ui {

class QtPlatform final : public Platform {
public:
    bool copyText(const QString &text) override;
    bool openUrl(const QString &address) override;
    bool startProgram(const QString &commandLine, bool wait) override;
    void message(const QString &text) override;
    // The title (below) and, on Wayland, a fixed size (keepFixedSize).
    void windowShown(QWidget &window) override;
    QString chooseFile(QWidget &parent, const QString &caption, const QString &filter) override;
    // On X11: Qt puts the application's name into an empty title, which
    // this clears again once the window exists; a title that is not empty
    // goes into WM_NAME as UTF-8, whatever the locale.
    static void presentTitle(QWidget &window);

    // The address as the browser gets it: one that has no scheme and begins
    // with a host name ("www.example.com/x") is taken as a web address.
    static QString browserAddress(const QString &address);
    // The program and arguments to start for a command line. "notepad.exe"
    // names the plain-text editor of the desktop; empty when none is found.
    static QStringList programFor(const QString &commandLine);
    // The desktop's plain-text editor, as program and arguments: the first
    // application for text/plain that can start, as GIO lists them from the
    // desktop's settings (the default first, see textHandlers() in the
    // source). One whose desktop entry
    // says Terminal=true runs inside the desktop's terminal, and is passed
    // over where there is none. Empty when there is no such application.
    static QStringList textEditor();
};

// Keeps a fixed-size window out of the maximized state on Wayland, where the
// compositor may maximize any window (see qt_platform.cpp). Call once, on a
// window whose minimum and maximum sizes are equal.
void keepFixedSize(QWidget *window);

}  // namespace ui
