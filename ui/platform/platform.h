// What the tool takes from the desktop: the clipboard, the browser, starting
// a program, a message box, the file dialog, and how a window's title reaches
// the desktop.
// main() hands the Qt implementation to the runtime; tests hand in a fake
// that records the calls. Everything that speaks to the windowing system
// directly lives in this folder.
#pragma once

#include <QString>

class QWidget;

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
    // Called once a window of the tool is shown: the desktop shows the
    // window's title as it is, an empty one included, and the window keeps
    // its fixed size where the desktop could maximize it.
    virtual void windowShown(QWidget &window) = 0;
    // Asks for a file to open, over `parent`, offering the files that
    // `filter` names ("模板文件 (*.htm *.html)"); empty when none was chosen.
    virtual QString chooseFile(QWidget &parent, const QString &caption, const QString &filter) = 0;
};

}  // namespace ui
