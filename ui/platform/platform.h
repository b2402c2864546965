// What the tool takes from the desktop: the clipboard, the browser, starting
// a program and a message box. main() hands the Qt implementation to the main
// window; tests hand in a fake that records the calls.
#pragma once

#include <QString>

namespace ui {

class Platform {
public:
    virtual ~Platform() = default;

    // Puts `text` on the clipboard as plain text only.
    virtual bool copyText(const QString &text) = 0;
    // Hands an address to the desktop's browser, as it is.
    virtual bool openUrl(const QString &address) = 0;
    // Starts a program; with `wait`, returns when it has ended.
    virtual bool startProgram(const QString &commandLine, bool wait) = 0;
    // Shows `text` in a message box with the caption "信息：" and one OK button.
    virtual void message(const QString &text) = 0;
};

}  // namespace ui
