// The Qt platform layer for real: starting the text editor and waiting for
// it, the message box, the clipboard, and where an address goes.
#include <QClipboard>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "helpers.h"
#include "ui/platform/qt_platform.h"

namespace {

using testing::writeScript;

// Sets PATH (and the desktop-entry search path) for one test, restoring them after.
class ScopedPath {
public:
    explicit ScopedPath(const QString &path, const QString &dataDirs = {})
        : oldPath_(qgetenv("PATH")), oldData_(qgetenv("XDG_DATA_DIRS")), oldHome_(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("PATH", path.toLocal8Bit());
        qputenv("XDG_DATA_DIRS", dataDirs.toLocal8Bit());
        qputenv("XDG_DATA_HOME", (dataDirs.isEmpty() ? path : dataDirs).toLocal8Bit());
    }
    ~ScopedPath()
    {
        qputenv("PATH", oldPath_);
        qputenv("XDG_DATA_DIRS", oldData_);
        qputenv("XDG_DATA_HOME", oldHome_);
    }

private:
    QByteArray oldPath_, oldData_, oldHome_;
};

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
    void editorWaitBlocksInputButPaints();
    void noEditorChangesNothing();
    void registeredEditorIsPreferred();
    void programForCommandLine();
    void messageBox();
    void clipboardHoldsPlainText_data();
    void clipboardHoldsPlainText();
};

void TestPlatform::editorWaitBlocksInputButPaints()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString started = dir.filePath(u"started"_qs);
    const QString release = dir.filePath(u"release"_qs);
    // A stand-in editor that runs until it is told to end.
    writeScript(dir.filePath(u"mousepad"_qs), "echo \"$@\" > '" + started.toLocal8Bit() + "'\n"
                                              "while [ ! -e '" + release.toLocal8Bit() + "' ]; do /bin/sleep 0.05; done\n");
    ScopedPath path(dir.path());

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
    QTemporaryDir dir;
    ScopedPath path(dir.path());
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

void TestPlatform::registeredEditorIsPreferred()
{
    QTemporaryDir dir;
    const QString apps = dir.filePath(u"applications"_qs);
    QVERIFY(QDir().mkpath(apps));
    // xdg-mime names the desktop entry of the editor registered for text/plain.
    writeScript(dir.filePath(u"xdg-mime"_qs), "[ \"$1 $2 $3\" = 'query default text/plain' ] && echo my-editor.desktop\n");
    writeScript(dir.filePath(u"my-editor"_qs), "exit 0\n");
    writeScript(dir.filePath(u"gedit"_qs), "exit 0\n");
    QFile entry(apps + u"/my-editor.desktop"_qs);
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=My Editor\nExec=my-editor --new-window %U\n"
                "[Desktop Action x]\nExec=other\n");
    entry.close();
    ScopedPath path(dir.path(), dir.path());
    const QStringList editor = ui::QtPlatform::textEditor();
    QCOMPARE(editor, (QStringList{u"my-editor"_qs, u"--new-window"_qs}));
    QVERIFY(ui::QtPlatform().startProgram(u"notepad.exe"_qs, true));

    // A registered entry whose program is missing falls back to the list.
    QVERIFY(QFile::remove(dir.filePath(u"my-editor"_qs)));
    QCOMPARE(ui::QtPlatform::textEditor(), QStringList{dir.filePath(u"gedit"_qs)});
}

void TestPlatform::programForCommandLine()
{
    QTemporaryDir dir;
    writeScript(dir.filePath(u"tool"_qs), "exit 0\n");
    ScopedPath path(dir.path());
    // Other command lines are split into program and arguments, never given to a shell.
    QCOMPARE(ui::QtPlatform::programFor(u"tool \"a b\" c;d"_qs), (QStringList{u"tool"_qs, u"a b"_qs, u"c;d"_qs}));
    QCOMPARE(ui::QtPlatform::programFor(u"missing-program x"_qs), QStringList());
    QCOMPARE(ui::QtPlatform::programFor(u"notepad.exe"_qs), QStringList());  // no editor on this PATH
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

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
