// A platform that only records what it was asked to do, as "copy:…",
// "open:…", "start:…|wait" or "start:…|nowait", and "message:…"; the windows
// whose titles it was asked to present, by name, apart from those calls.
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

    QStringList titled;
    void presentTitle(QWidget &window) override { titled << window.objectName(); }
};
