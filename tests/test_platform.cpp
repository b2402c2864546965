// The Qt platform layer for real: starting the text editor and waiting for
// it, the message box, the clipboard, and where an address goes.
#include <QClipboard>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "helpers.h"
#include "ui/platform/qt_platform.h"

namespace {

using testing::writeScript;

// A desktop of one test's own in a temporary folder, restored afterwards: PATH
// is its folder alone; HOME is the folder, the user's and the system's data
// folders (desktop entries) are home/ and usr/, the configuration folders
// (mimeapps.list) config/ and etc/; no desktop is named.
class ScopedDesktop {
public:
    explicit ScopedDesktop(const QString &root) : root_(root)
    {
        for (const char *name : {"PATH", "HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS",
                                 "XDG_CURRENT_DESKTOP"})
            saved_.append({name, qgetenv(name)});
        for (const char *sub : {"home/applications", "usr/applications", "config", "etc"})
            QDir().mkpath(root + u'/' + QLatin1String(sub));
        qputenv("PATH", root.toLocal8Bit());
        qputenv("HOME", root.toLocal8Bit());
        qputenv("XDG_DATA_HOME", (root + u"/home"_qs).toLocal8Bit());
        qputenv("XDG_DATA_DIRS", (root + u"/usr"_qs).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (root + u"/config"_qs).toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", (root + u"/etc"_qs).toLocal8Bit());
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
    ~ScopedDesktop()
    {
        for (const auto &[name, value] : saved_)
            qputenv(name, value);
    }
    // Writes a file below the root.
    void write(const QString &path, const QByteArray &content) const
    {
        QFile f(root_ + u'/' + path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // An installed application for text/plain: its desktop entry in the system's folder.
    void install(const QString &id, const QByteArray &exec, bool terminal = false) const
    {
        write(u"usr/applications/"_qs + id,
              "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nMimeType=text/html;text/plain;\nExec="
                  + exec + (terminal ? "\nTerminal=true\n" : "\n") + "[Desktop Action new]\nExec=other\n");
    }
    // The applications for text/plain as the system's cache lists them.
    void cacheTextHandlers(const QByteArray &ids) const
    {
        write(u"usr/applications/mimeinfo.cache"_qs,
              "[MIME Cache]\ntext/html=other.desktop;\ntext/plain=" + ids + "\n");
    }
    // The applications added for text/plain by the system's mimeapps.list, in order.
    void addTextHandlers(const QByteArray &ids) const
    {
        write(u"etc/mimeapps.list"_qs, "[Added Associations]\ntext/html=other.desktop;\ntext/plain=" + ids + "\n");
    }

private:
    QString root_;
    QList<QPair<const char *, QByteArray>> saved_;
};

// GIO reads the desktop's folders once in a process, so each case that looks
// for the editor runs alone in a fresh process of this test, with the same
// case named on its command line. Returns true in that process; in this one
// it runs the case there, and its verdict is the case's.
#define RUN_IN_OWN_PROCESS()                                                                                           \
    do {                                                                                                               \
        if (!qEnvironmentVariableIsSet("TEST_PLATFORM_CASE")) {                                                        \
            QString name = QString::fromLatin1(QTest::currentTestFunction());                                          \
            if (QTest::currentDataTag())                                                                               \
                name += u':' + QString::fromUtf8(QTest::currentDataTag());                                             \
            QProcess child;                                                                                            \
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();                                        \
            env.insert(u"TEST_PLATFORM_CASE"_qs, u"1"_qs);                                                             \
            child.setProcessEnvironment(env);                                                                          \
            child.setProcessChannelMode(QProcess::ForwardedChannels);                                                  \
            child.start(QCoreApplication::applicationFilePath(), {name});                                              \
            QVERIFY(child.waitForFinished(120000));                                                                    \
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);                                                        \
            QCOMPARE(child.exitCode(), 0);                                                                             \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)

QAction *menuItem(MainWindow &w, const QString &caption)
{
    for (QAction *menu : w.menuBar()->actions())
        for (QAction *item : menu->menu()->actions())
            if (item->text() == caption)
                return item;
    return nullptr;
}

}  // namespace

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::applyAppearance(*qApp); }
    void editorWaitBlocksInputButPaints_data();
    void editorWaitBlocksInputButPaints();
    void noEditorChangesNothing();
    void editorOfTheDesktop_data();
    void editorOfTheDesktop();
    void programForCommandLine();
    void messageBox();
    void clipboardHoldsPlainText_data();
    void clipboardHoldsPlainText();
    void fileDialogWritesNothing_data();
    void fileDialogWritesNothing();
};

void TestPlatform::editorWaitBlocksInputButPaints_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::newRow("graphical editor") << false;
    QTest::newRow("editor in a terminal") << true;
}

void TestPlatform::editorWaitBlocksInputButPaints()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString started = dir.filePath(u"started"_qs);
    const QString release = dir.filePath(u"release"_qs);
    QFETCH(bool, terminal);
    RUN_IN_OWN_PROCESS();
    ScopedDesktop desktop(dir.path());
    // A stand-in editor that runs until it is told to end; one that runs in
    // a terminal is waited for as long as the terminal runs it.
    writeScript(dir.filePath(u"mousepad"_qs),
                "echo \"$@\" > '" + started.toLocal8Bit()
                    + "'\n"
                      "while [ ! -e '"
                    + release.toLocal8Bit() + "' ]; do /bin/sleep 0.05; done\n");
    writeScript(dir.filePath(u"x-terminal-emulator"_qs), "[ \"$1\" = -e ] && shift && exec \"$@\"\n");
    desktop.install(u"mousepad.desktop"_qs, "mousepad %F", terminal);
    desktop.cacheTextHandlers("mousepad.desktop;");

    ui::QtPlatform platform;
    MainWindow w;
    ui::Runtime runtime(catalogue::all(), platform, w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QAction *notepad = menuItem(w, u"记事本"_qs);
    QVERIFY(notepad);

    bool checkedWhileWaiting = false;
    int paintsWhileWaiting = 0;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(QFile::exists(started));
        // Input does not reach the window: the reset button stays unpressed,
        // typing changes nothing, the close request is refused.
        QTest::mouseClick(w.control("按钮2"), Qt::LeftButton);
        QTest::keyClicks(w.control("编辑框1"), u"typed"_qs);
        w.close();
        // It still paints.
        class PaintSpy : public QObject {
        public:
            int *count;
            explicit PaintSpy(int *c) : count(c) {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    ++*count;
                return false;
            }
        } spy(&paintsWhileWaiting);
        w.control("编辑框1")->installEventFilter(&spy);
        w.control("编辑框1")->update();
        QTRY_VERIFY(paintsWhileWaiting > 0);
        w.control("编辑框1")->removeEventFilter(&spy);
        checkedWhileWaiting = true;
        QFile f(release);
        QVERIFY(f.open(QIODevice::WriteOnly));
    });
    QElapsedTimer timer;
    timer.start();
    notepad->trigger();
    QVERIFY(checkedWhileWaiting);
    QVERIFY(QFile::exists(release));  // the action returned only after the editor ended
    QVERIFY(w.isVisible());
    QCOMPARE(testing::outputText(w), u"欢迎使用砚川建站工具箱！"_qs);
    QVERIFY(paintsWhileWaiting > 0);

    // Afterwards the window responds normally.
    testing::clickControl(w, "按钮2");
    QCOMPARE(testing::outputText(w), u"欢迎使用砚川标签工具箱！"_qs);
}

void TestPlatform::noEditorChangesNothing()
{
    RUN_IN_OWN_PROCESS();
    QTemporaryDir dir;
    ScopedDesktop desktop(dir.path());
    QCOMPARE(ui::QtPlatform::textEditor(), QStringList());
    ui::QtPlatform platform;
    MainWindow w;
    ui::Runtime runtime(catalogue::all(), platform, w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QElapsedTimer timer;
    timer.start();
    menuItem(w, u"记事本"_qs)->trigger();
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY(w.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(testing::outputText(w), u"欢迎使用砚川建站工具箱！"_qs);
    QVERIFY(!platform.startProgram(u"notepad.exe"_qs, true));
}

void TestPlatform::editorOfTheDesktop_data()
{
    // Installed, each for text/plain (the system's mimeinfo.cache lists
    // them): vim.desktop (Terminal=true), gedit.desktop, my-editor.desktop,
    // and gone.desktop, whose program is not installed. The system's
    // mimeapps.list adds some of them for text/plain in
    // an order of its own; the user's may name a default and remove some; the
    // desktop's own list (test-mimeapps.list, with XDG_CURRENT_DESKTOP=Test)
    // may name a default.
    QTest::addColumn<QByteArray>("added");           // text/plain in the system's [Added Associations]
    QTest::addColumn<QByteArray>("userDefault");     // in the user's [Default Applications]
    QTest::addColumn<QByteArray>("removed");         // in the user's [Removed Associations]
    QTest::addColumn<QByteArray>("desktopDefault");  // in the desktop's own list
    QTest::addColumn<QStringList>("terminals");      // stand-in terminals on PATH
    QTest::addColumn<QStringList>("ran");            // what ran, in order, with its arguments

    const QByteArray vimFirst = "vim.desktop;gedit.desktop;";
    const QByteArray none;
    QTest::newRow("terminal editor in x-terminal-emulator")
        << vimFirst << none << none << none << QStringList{u"xterm"_qs, u"x-terminal-emulator"_qs}
        << QStringList{u"x-terminal-emulator -e vim"_qs, u"vim"_qs};
    QTest::newRow("terminal editor in gnome-terminal")
        << vimFirst << none << none << none << QStringList{u"xterm"_qs, u"gnome-terminal"_qs}
        << QStringList{u"gnome-terminal --wait -- vim"_qs, u"vim"_qs};
    QTest::newRow("terminal editor in konsole") << vimFirst << none << none << none << QStringList{u"konsole"_qs}
                                                << QStringList{u"konsole -e vim"_qs, u"vim"_qs};
    QTest::newRow("terminal editor in xfce4-terminal")
        << vimFirst << none << none << none << QStringList{u"xfce4-terminal"_qs, u"xterm"_qs}
        << QStringList{u"xfce4-terminal --disable-server -x vim"_qs, u"vim"_qs};
    QTest::newRow("terminal editor in xterm")
        << vimFirst << none << none << none << QStringList{u"xterm"_qs} << QStringList{u"xterm -e vim"_qs, u"vim"_qs};
    QTest::newRow("graphical editor first, directly")
        << QByteArray("gedit.desktop;vim.desktop;") << none << none << none << QStringList{u"x-terminal-emulator"_qs}
        << QStringList{u"gedit"_qs};
    QTest::newRow("no terminal: the first graphical editor")
        << vimFirst << none << none << none << QStringList() << QStringList{u"gedit"_qs};
    QTest::newRow("an editor that is not installed is passed over")
        << QByteArray("gone.desktop;gedit.desktop;") << none << none << none << QStringList()
        << QStringList{u"gedit"_qs};
    QTest::newRow("the user's default before the system's list")
        << vimFirst << QByteArray("gedit.desktop") << none << none << QStringList{u"xterm"_qs}
        << QStringList{u"gedit"_qs};
    QTest::newRow("the desktop's own default first")
        << vimFirst << QByteArray("gedit.desktop") << none << QByteArray("my-editor.desktop") << QStringList()
        << QStringList{u"my-editor --new-window --icon accessories-text-editor my-editor.desktop"_qs};
    QTest::newRow("the default not installed")
        << vimFirst << QByteArray("gone.desktop") << none << none << QStringList{u"x-terminal-emulator"_qs}
        << QStringList{u"x-terminal-emulator -e vim"_qs, u"vim"_qs};
    QTest::newRow("a removed association is passed over")
        << QByteArray("gedit.desktop;vim.desktop;") << none << QByteArray("gedit.desktop;my-editor.desktop;") << none
        << QStringList{u"xterm"_qs} << QStringList{u"xterm -e vim"_qs, u"vim"_qs};
    QTest::newRow("every association removed: nothing runs")
        << vimFirst << none << QByteArray("vim.desktop;gedit.desktop;my-editor.desktop;") << none
        << QStringList{u"xterm"_qs} << QStringList();
    QTest::newRow("only a terminal editor and no terminal: nothing runs")
        << QByteArray("vim.desktop;") << none << QByteArray("gedit.desktop;my-editor.desktop;") << none << QStringList()
        << QStringList();
}

void TestPlatform::editorOfTheDesktop()
{
    QFETCH(QByteArray, added);
    QFETCH(QByteArray, userDefault);
    QFETCH(QByteArray, removed);
    QFETCH(QByteArray, desktopDefault);
    QFETCH(QStringList, terminals);
    QFETCH(QStringList, ran);
    RUN_IN_OWN_PROCESS();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScopedDesktop desktop(dir.path());
    // Every stand-in writes its name and arguments to the log; a terminal
    // then runs the command that follows its -e, -x or --.
    const QByteArray log = "echo \"${0##*/}\" \"$@\" >> '" + dir.filePath(u"log"_qs).toLocal8Bit() + "'\n";
    for (const char *editor : {"vim", "gedit", "my-editor"})
        writeScript(dir.filePath(QLatin1String(editor)), log);
    for (const QString &terminal : terminals)
        writeScript(dir.filePath(terminal),
                    log + "while [ $# -gt 0 ]; do case \"$1\" in -e|-x|--) shift; exec \"$@\";; esac; shift; done\n");
    desktop.install(u"vim.desktop"_qs, "vim %F", true);
    desktop.install(u"gedit.desktop"_qs, "gedit %U");
    // The Exec line quoted and escaped as desktop entries are, with the
    // field codes of an icon and of the entry's own place.
    desktop.write(u"usr/applications/my-editor.desktop"_qs,
                  "[Desktop Entry]\nType=Application\nName=my-editor\nMimeType=text/plain;\n"
                  "Icon=accessories-text-editor\nExec=\"my-editor\" --new-window %i %U %k\n");
    desktop.install(u"gone.desktop"_qs, "missing-editor %F");
    desktop.cacheTextHandlers("my-editor.desktop;gone.desktop;gedit.desktop;vim.desktop;");
    desktop.addTextHandlers(added);
    QByteArray user;
    if (!userDefault.isEmpty())
        user += "[Default Applications]\ntext/plain=" + userDefault + "\n";
    if (!removed.isEmpty())
        user += "[Removed Associations]\ntext/plain=" + removed + "\n";
    desktop.write(u"config/mimeapps.list"_qs, user);
    if (!desktopDefault.isEmpty()) {
        qputenv("XDG_CURRENT_DESKTOP", "Test");
        desktop.write(u"config/test-mimeapps.list"_qs, "[Default Applications]\ntext/plain=" + desktopDefault + "\n");
    }

    QCOMPARE(ui::QtPlatform().startProgram(u"notepad.exe"_qs, true), !ran.isEmpty());
    // The wait lasted until the editor ended, so its line is in the log.
    QFile written(dir.filePath(u"log"_qs));
    QStringList lines;
    if (written.open(QIODevice::ReadOnly))
        lines = QString::fromUtf8(written.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        line.replace(dir.path() + u"/usr/applications/"_qs, QString());
    QCOMPARE(lines, ran);
}

void TestPlatform::programForCommandLine()
{
    RUN_IN_OWN_PROCESS();
    QTemporaryDir dir;
    writeScript(dir.filePath(u"tool"_qs), "exit 0\n");
    ScopedDesktop desktop(dir.path());
    // Other command lines are split into program and arguments, never given to a shell.
    QCOMPARE(ui::QtPlatform::programFor(u"tool \"a b\" c;d"_qs), (QStringList{u"tool"_qs, u"a b"_qs, u"c;d"_qs}));
    QCOMPARE(ui::QtPlatform::programFor(u"missing-program x"_qs), QStringList());
    QCOMPARE(ui::QtPlatform::programFor(u"notepad.exe"_qs), QStringList());  // no editor on this desktop
}

void TestPlatform::messageBox()
{
    ui::QtPlatform platform;
    const QString text = u"云栈学堂群：123\r\n\r\n\r\n\r\n站长QQ：456"_qs;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = true;
        QCOMPARE(box->windowTitle(), u"信息："_qs);
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        // Shown as the group line, three empty lines and the owner line.
        QCOMPARE(box->text(), u"云栈学堂群：123\n\n\n\n站长QQ：456"_qs);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        box->buttons().first()->click();
    });
    platform.message(text);
    QVERIFY(seen);
}

void TestPlatform::clipboardHoldsPlainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese") << u"欢迎使用砚川建站工具箱！"_qs;
    QTest::newRow("CR LF") << u"a\r\nb\r\n"_qs;
    QTest::newRow("empty") << QString();
    QTest::newRow("markup stays text") << u"<b>{dede:field.title/}</b>"_qs;
}

void TestPlatform::clipboardHoldsPlainText()
{
    QFETCH(QString, text);
    QGuiApplication::clipboard()->setText(u"before"_qs);
    ui::QtPlatform platform;
    QVERIFY(platform.copyText(text));
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->formats(), QStringList{u"text/plain"_qs});
    QCOMPARE(data->text(), text);
}

void TestPlatform::fileDialogWritesNothing_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("cancelled") << false;
    QTest::newRow("file chosen") << true;
}

// The file dialog (the checker's Ctrl+O) leaves no settings file, folder or
// anything else in HOME or the configuration folder, cancelled or not.
void TestPlatform::fileDialogWritesNothing()
{
    QFETCH(bool, accept);
    if (!qEnvironmentVariableIsSet("TEST_PLATFORM_CASE")) {
        // Qt reads where settings go once in a process: the dialog is shown
        // in a fresh one, whose HOME and XDG_CONFIG_HOME are this empty folder.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"TEST_PLATFORM_CASE"_qs, u"1"_qs);
        env.insert(u"HOME"_qs, home.path());
        env.insert(u"XDG_CONFIG_HOME"_qs, home.path() + u"/.config"_qs);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(
            QCoreApplication::applicationFilePath(),
            {QString::fromLatin1(QTest::currentTestFunction()) + u':' + QString::fromUtf8(QTest::currentDataTag())});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
        return;
    }

    QTemporaryDir files;  // the file to choose, outside HOME
    QVERIFY(files.isValid());
    const QString file = files.filePath(u"index.htm"_qs);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    ui::QtPlatform platform;
    QWidget parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    bool answered = false;
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog || !dialog->isVisible() || answered)
                continue;
            answered = true;
            if (accept) {
                dialog->selectFile(file);
                static_cast<QDialog *>(dialog)->accept();  // public as a QDialog
            } else {
                dialog->reject();
            }
        }
    });
    closer.start();
    const QString chosen = platform.chooseFile(parent, u"打开模板"_qs, u"模板 (*.htm *.html)"_qs);
    QVERIFY(answered);
    QCOMPARE(chosen, accept ? file : QString());
}

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
