// No shell ever reads an address or a command line. The real platform layer
// hands an address to the desktop's opener as one argument, and starts a
// program by its own name with the other words as plain arguments, so shell
// syntax in them (";", "$(...)", "`...`", "&&", "|", ">") does nothing.
//
// The opener is a stand-in xdg-open on PATH that only records its arguments.
// Qt hands addresses to xdg-open on the xcb platform only (offscreen has no
// desktop services), so this test runs on a private X server: under-xvfb.sh.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "helpers.h"
#include "ui/platform/qt_platform.h"

namespace {

// A detached start is checked after the stand-in has ended and this much
// longer: a shell would run "touch FILE" of "rec x; touch FILE" only after rec
// ended, and that something did not happen can only be shown by waiting.
constexpr int settleMs = 300;

using testing::writeScript;

}  // namespace

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void addressIsOneArgument_data();
    void addressIsOneArgument();
    void commandLineIsNoShellCommand_data();
    void commandLineIsNoShellCommand();

private:
    QString file(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // The arguments the last stand-in received, one per entry; empty when none ran.
    QStringList recorded() const;
    // Replaces the placeholders FILE and FILE2 with the absolute paths.
    QString withPaths(QString s) const;
    QStringList withPaths(QStringList list) const;

    QTemporaryDir dir_;
    QByteArray oldPath_;
};

void TestShell::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_qs);
    QVERIFY(dir_.isValid());
    QVERIFY(!dir_.path().contains(u' '));
    QVERIFY(QDir(dir_.path()).mkdir(u"bin"_qs));
    // Both stand-ins write their arguments, one per line, and move the record
    // into place whole when done.
    const QByteArray record = file("record").toLocal8Bit();
    const QByteArray body = "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record
        + ".part'\n"
          "mv '"
        + record + ".part' '" + record + "'\n";
    writeScript(file("bin/xdg-open"), body);
    writeScript(file("bin/rec"), body);
    // Qt looks the opener up on PATH once, at the first address it opens.
    oldPath_ = qgetenv("PATH");
    qputenv("PATH", file("bin").toLocal8Bit() + ':' + oldPath_);
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
}

void TestShell::cleanupTestCase() { qputenv("PATH", oldPath_); }

void TestShell::init()
{
    for (const char *name : {"record", "FILE", "FILE2"})
        QFile::remove(file(name));
}

QStringList TestShell::recorded() const
{
    QFile f(file("record"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList args = QString::fromLocal8Bit(f.readAll()).split(u'\n');
    if (!args.isEmpty() && args.last().isEmpty())
        args.removeLast();
    return args.isEmpty() ? QStringList{QString()} : args;
}

QString TestShell::withPaths(QString s) const
{
    static const QRegularExpression placeholder(u"FILE2?"_qs);
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch &m : placeholder.globalMatch(s)) {
        out += s.mid(last, m.capturedStart() - last) + dir_.filePath(m.captured());
        last = m.capturedEnd();
    }
    return out + s.mid(last);
}

QStringList TestShell::withPaths(QStringList list) const
{
    for (QString &s : list)
        s = withPaths(s);
    return list;
}

void TestShell::addressIsOneArgument_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");  // the one argument the opener gets; empty: not opened at all

    // No scheme and no host name first: not an address the browser can take.
    QTest::newRow("command after ;") << u"x; touch FILE"_qs << QString();
    QTest::newRow("command substitution") << u"$(touch FILE)"_qs << QString();
    QTest::newRow("backticks") << u"`touch FILE`"_qs << QString();
    // Opened, percent-encoded by Qt as one argument.
    QTest::newRow("substitution in the path")
        << u"http://example.com/$(touch FILE)"_qs << u"http://example.com/$(touch%20FILE)"_qs;
    QTest::newRow("host first, space and ;")
        << u"www.example.com/a b;touch FILE"_qs << u"http://www.example.com/a%20b;touch%20FILE"_qs;
    // $IFS needs no space, so these would create FILE in any shell even
    // after the encoding.
    QTest::newRow("; with $IFS") << u"http://example.com/;touch$IFS"
                                    "FILE"_qs
                                 << u"http://example.com/;touch$IFS"
                                    "FILE"_qs;
    QTest::newRow("$( ) with $IFS in the query") << u"http://example.com/?q=$(touch$IFS"
                                                    "FILE)&r=1"_qs
                                                 << u"http://example.com/?q=$(touch$IFS"
                                                    "FILE)&r=1"_qs;
    QTest::newRow("quotes, pipe and redirection")
        << u"www.example.com/\"a\"'b'|c>FILE"_qs << u"http://www.example.com/%22a%22'b'%7Cc%3EFILE"_qs;
}

void TestShell::addressIsOneArgument()
{
    QFETCH(QString, address);
    QFETCH(QString, opened);
    address = withPaths(address);
    opened = withPaths(opened);

    ui::QtPlatform platform;
    QCOMPARE(platform.openUrl(address), !opened.isEmpty());
    if (!opened.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file("record")), 10000);
    QTest::qWait(settleMs);
    QCOMPARE(recorded(), opened.isEmpty() ? QStringList() : QStringList{opened});
    QVERIFY(!QFile::exists(file("FILE")));
}

void TestShell::commandLineIsNoShellCommand_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QStringList>("arguments");  // what rec gets; empty: nothing is started

    QTest::newRow("; then a second command")
        << u"rec FILE; touch FILE2"_qs << QStringList{u"FILE;"_qs, u"touch"_qs, u"FILE2"_qs};
    QTest::newRow("command substitution") << u"rec $(touch FILE)"_qs << QStringList{u"$(touch"_qs, u"FILE)"_qs};
    QTest::newRow("backticks") << u"rec `touch FILE`"_qs << QStringList{u"`touch"_qs, u"FILE`"_qs};
    QTest::newRow("&& and |") << u"rec x && touch FILE | touch FILE2"_qs
                              << QStringList{u"x"_qs, u"&&"_qs,    u"touch"_qs, u"FILE"_qs,
                                             u"|"_qs, u"touch"_qs, u"FILE2"_qs};
    QTest::newRow("redirection") << u"rec x >FILE"_qs << QStringList{u"x"_qs, u">FILE"_qs};
    QTest::newRow("; and $IFS in one word") << u"rec x;touch$IFS"
                                               "FILE2"_qs
                                            << QStringList{u"x;touch$IFS"
                                                           "FILE2"_qs};
    // The first word is the program's whole name: no program has these names.
    QTest::newRow("name with ;") << u"rec;touch FILE"_qs << QStringList();
    QTest::newRow("name is a substitution") << u"$(touch FILE)"_qs << QStringList();
    QTest::newRow("name in backticks") << u"`touch FILE`"_qs << QStringList();
}

void TestShell::commandLineIsNoShellCommand()
{
    QFETCH(QString, commandLine);
    QFETCH(QStringList, arguments);
    commandLine = withPaths(commandLine);
    arguments = withPaths(arguments);

    for (const bool wait : {true, false}) {
        init();
        ui::QtPlatform platform;
        QCOMPARE(platform.startProgram(commandLine, wait), !arguments.isEmpty());
        if (!wait && !arguments.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file("record")), 10000);
            QTest::qWait(settleMs);
        }
        QCOMPARE(recorded(), arguments);
        for (const char *name : {"FILE", "FILE2"})
            QVERIFY2(!QFile::exists(file(name)), wait ? "waiting" : "not waiting");
    }
}

QTEST_MAIN(TestShell)
#include "test_shell.moc"

#include "helpers.h"
