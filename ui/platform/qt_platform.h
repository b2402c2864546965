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
    // Qt on X11 puts the application's name into an empty title; this
    // clears it again once the window exists.
    void presentTitle(QWidget &window) override;

    // The address as the browser gets it: one that has no scheme and begins
    // with a host name ("www.example.com/x") is taken as a web address.
    static QString browserAddress(const QString &address);
    // The program and arguments to start for a command line. "notepad.exe"
    // names the plain-text editor of the desktop; empty when none is found.
    static QStringList programFor(const QString &commandLine);
    // The desktop's plain-text editor: the application registered for
    // text/plain, else the first common editor found on PATH.
    static QStringList textEditor();
};

// Keeps a fixed-size window out of the maximized state on Wayland, where the
// compositor may maximize any window (see qt_platform.cpp). Call once, on a
// window whose minimum and maximum sizes are equal.
void keepFixedSize(QWidget *window);

}  // namespace ui
