// A platform that only records what it was asked to do, as "copy:…",
// "open:…", "start:…|wait" or "start:…|nowait", "message:…" and "choose:…"
// (the file dialog's caption; it answers with chosenFile); the windows it was
// told were shown, by name, apart from those calls.
#pragma once

#include <QStringList>
#include <QWidget>

#include "ui/platform/platform.h"

class FakePlatform final : public ui::Platform {
public:
    QStringList calls;
    bool copyText(const QString &text) override
    {
        calls << QStringLiteral("copy:") + text;
        return true;
    }
    bool openUrl(const QString &address) override
    {
        calls << QStringLiteral("open:") + address;
        return true;
    }
    bool startProgram(const QString &commandLine, bool wait) override
    {
        calls << QStringLiteral("start:") + commandLine + (wait ? QStringLiteral("|wait") : QStringLiteral("|nowait"));
        return true;
    }
    void message(const QString &text) override { calls << QStringLiteral("message:") + text; }

    QString chosenFile;
    QString chooseFile(QWidget &, const QString &caption, const QString &) override
    {
        calls << QStringLiteral("choose:") + caption;
        return chosenFile;
    }

    QStringList shown;
    void windowShown(QWidget &window) override { shown << window.objectName(); }
};
