// A platform that only records what it was asked to do, as "copy:…",
// "open:…", "start:…|wait" or "start:…|nowait", and "message:…"; the windows
// it was told were shown, by name, apart from those calls.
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

    QStringList shown;
    void windowShown(QWidget &window) override { shown << window.objectName(); }
};
