// The main window frame: caption, size and place, the tag tabs, the output
// box and its keys, the copy and reset buttons.
#include <QImage>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "fake_platform.h"
#include "helpers.h"

using testing::clickControl;
using testing::outputText;

class TestFrame : public QObject, private testing::AppFixture {
    Q_OBJECT
private slots:
    void init() { openApp(); }
    void cleanup() { closeApp(); }
    void initTestCase() { ui::applyAppearance(*qApp); }
    void captionAndFixedSize();
    void windowIconIsTheInstalledPicture_data();
    void windowIconIsTheInstalledPicture();
    void centredPlacement_data();
    void centredPlacement();
    void controlsAtTheirPlaces();
    void tagTabs();
    void pagesAreBuiltOnFirstUse();
    void switchingPagesKeepsState();
    void welcomeResetAndCopy_data();
    void welcomeResetAndCopy();
    void outputBoxLineBreaks();
    void enterKey();
    void ctrlASelectsAll();
};

void TestFrame::captionAndFixedSize()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    QCOMPARE(window().objectName(), u"MainWindow"_qs);
    QVERIFY(window().windowTitle().startsWith(u"砚川建站工具箱--"_qs));
    QVERIFY(window().windowTitle().size() > QString(u"砚川建站工具箱--"_qs).size());
    QCOMPARE(window().minimumSize(), window().maximumSize());
    const Qt::WindowFlags flags = window().windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // The client area below the menu bar is the outer size less the decoration.
    QCOMPARE(window().clientArea()->size(), QSize(612, 624));
    QCOMPARE(window().clientArea()->y(), window().menuBar()->height());
    QVERIFY(window().menuBar()->isVisible());
    QVERIFY(!window().windowIcon().isNull());
}

void TestFrame::windowIconIsTheInstalledPicture_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("128") << 128;
    QTest::newRow("256, for screens at scale 2") << 256;
}

// The window icon is compiled in at two sizes; each must show the same
// picture as the icon of that size installed for the desktop entry, pixel for
// pixel.
void TestFrame::windowIconIsTheInstalledPicture()
{
    QFETCH(int, side);
    const QImage installed(QStringLiteral(YANCHUAN_ASSETS_DIR "/icon/%1.png").arg(side));
    QCOMPARE(installed.size(), QSize(side, side));
    QVERIFY(installed.hasAlphaChannel());
    QCOMPARE(window().windowIcon().availableSizes(), (QList<QSize>{QSize(128, 128), QSize(256, 256)}));
    const QImage shown = window().windowIcon().pixmap(QSize(side, side)).toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_RGBA8888_Premultiplied),
             installed.convertToFormat(QImage::Format_RGBA8888_Premultiplied));
}

void TestFrame::centredPlacement_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << QPoint(651, 203);
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QPoint(203, 47);
    QTest::newRow("odd sizes round toward zero") << QRect(0, 0, 1367, 769) << QPoint(374, 48);
    QTest::newRow("second screen offset") << QRect(1920, 0, 1280, 1024) << QPoint(1920 + 331, 175);
}

void TestFrame::centredPlacement()
{
    QFETCH(QRect, screen);
    QFETCH(QPoint, topLeft);
    QCOMPARE(ui::Window::centredPosition(frame::mainWindow, screen), topLeft);

    // The live window stands there on the primary screen.
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(window().pos(),
             QPoint(primary.x() + (primary.width() - 618) / 2, primary.y() + (primary.height() - 673) / 2));
}

void TestFrame::controlsAtTheirPlaces()
{
    struct Expected {
        const char *name;
        QRect geometry;
        QString text;
    };
    const Expected expected[] = {
        {"标签1", {5, 60, 80, 24}, u"标签显示："_qs}, {"编辑框1", {64, 24, 449, 96}, u"欢迎使用砚川建站工具箱！"_qs},
        {"按钮1", {520, 44, 80, 24}, u"复制标签"_qs}, {"按钮2", {520, 83, 80, 24}, u"标签复位"_qs},
        {"高级选择夹1", {0, 128, 605, 528}, {}},
    };
    for (const auto &e : expected) {
        QWidget *c = window().control(e.name);
        QVERIFY2(c, e.name);
        QCOMPARE(c->objectName(), QString::fromUtf8(e.name));
        QCOMPARE(c->parentWidget(), window().clientArea());
        QCOMPARE(c->geometry(), e.geometry);
    }
    QCOMPARE(window().control<QLabel>("标签1")->text(), expected[0].text);
    QCOMPARE(outputText(window()), expected[1].text);
    QCOMPARE(window().control<QPushButton>("按钮1")->text(), expected[2].text);
    QCOMPARE(window().control<QPushButton>("按钮2")->text(), expected[3].text);
    for (const char *name : {"按钮1", "按钮2"}) {
        QVERIFY(!window().control<QPushButton>(name)->isDefault());
        QVERIFY(!window().control<QPushButton>(name)->autoDefault());
    }
    // The advert label stands on page 0, relative to the tag tabs.
    QWidget *advert = window().control("标签32");
    QCOMPARE(advert->parentWidget(), window().tabControl()->page(0));
    QCOMPARE(advert->mapTo(window().tabControl(), QPoint(0, 0)), QPoint(0, 464));
    QCOMPARE(advert->size(), QSize(600, 32));
    // A page's group box is placed relative to the tag tabs' top-left corner.
    QCOMPARE(window().control("分组框1")->mapTo(window().tabControl(), QPoint(0, 0)), QPoint(1, 33));
}

void TestFrame::tagTabs()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    ui::TabControl *tabs = window().tabControl();
    QTabBar *bar = tabs->tabBar();
    const QStringList captions{u"首页标签"_qs,   u"列表页标签"_qs, u"内容页标签"_qs, u"系统标签"_qs,
                               u"搜索页标签"_qs, u"留言板标签"_qs, u"信息模型"_qs};
    QCOMPARE(bar->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(bar->tabText(i), captions[i]);
        const QRect r = bar->tabRect(i);
        QCOMPARE(r.height(), 20);
        QCOMPARE(r.top(), 0);
        // One row, left to right, every tab inside the control.
        QVERIFY(r.right() < tabs->width());
        if (i > 0)
            QVERIFY(r.left() >= bar->tabRect(i - 1).right());
    }
    QCOMPARE(bar->font().pixelSize(), 12);
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(window().control("标签32")->isVisible());
    QVERIFY(window().control("分组框1")->isVisible());

    // Clicking a tab selects its page; only that page's controls are visible.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(!window().control("分组框1")->isVisible());
    QVERIFY(!window().control("标签32")->isVisible());
    QVERIFY(window().control("分组框7")->isVisible());
    for (int i = 0; i < tabs->count(); ++i)
        QCOMPARE(tabs->page(i)->isVisible(), i == 1);
    // Selecting a page has no other effect.
    QCOMPARE(outputText(window()), u"欢迎使用砚川建站工具箱！"_qs);
}

void TestFrame::pagesAreBuiltOnFirstUse()
{
    QVERIFY(window().pageBuilt(0));
    for (int i = 1; i < 7; ++i)
        QVERIFY(!window().pageBuilt(i));
    // Asking for a control by name builds nothing: a control of a page not
    // yet built is not there.
    QCOMPARE(window().control("单选框70"), nullptr);
    QVERIFY(!window().pageBuilt(3));
    // Building a page makes its controls, shown or not.
    window().buildPage(3);
    QVERIFY(window().control<QRadioButton>("单选框70"));
    QVERIFY(!window().pageBuilt(1));
    QCOMPARE(window().tabControl()->currentIndex(), 0);
    // Showing a page builds it.
    window().tabControl()->setCurrentIndex(5);
    QVERIFY(window().pageBuilt(5));
    QVERIFY(window().control("分组框21"));
    // Building twice creates nothing twice.
    window().buildPage(5);
    QCOMPARE(window().clientArea()->findChildren<QWidget *>(u"分组框21"_qs).size(), 1);
    QCOMPARE(window().control("no such control"), nullptr);
}

void TestFrame::switchingPagesKeepsState()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    clickControl(window(), "单选框5");
    QTest::keyClicks(window().control("编辑框4"), u"8"_qs);
    clickControl(window(), "单选框141");
    clickControl(window(), "选择框3");  // list page check box
    QTest::keyClicks(window().control("编辑框24"), u"3"_qs);
    const QString output = outputText(window());
    for (int page : {2, 0, 6, 1, 0}) {
        window().tabControl()->setCurrentIndex(page);
        QVERIFY(window().control<QRadioButton>("单选框5")->isChecked());
        QVERIFY(window().control<QRadioButton>("单选框141")->isChecked());
        QVERIFY(window().control<QAbstractButton>("选择框3")->isChecked());
        QCOMPARE(window().control<QLineEdit>("编辑框4")->text(), u"8"_qs);
        QCOMPARE(window().control<QLineEdit>("编辑框24")->text(), u"3"_qs);
        QCOMPARE(outputText(window()), output);
    }
}

void TestFrame::welcomeResetAndCopy_data()
{
    QTest::addColumn<QString>("typed");  // typed into the emptied output box; "" leaves it empty
    QTest::addColumn<QString>("copied");
    QTest::newRow("Chinese") << u"欢迎使用"_qs << u"欢迎使用"_qs;
    QTest::newRow("line break") << u"a\nb"_qs << u"a\nb"_qs;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("quotes and braces") << u"{dede:x a='1' b=\"2\"/}"_qs << u"{dede:x a='1' b=\"2\"/}"_qs;
}

void TestFrame::welcomeResetAndCopy()
{
    QFETCH(QString, typed);
    QFETCH(QString, copied);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    QCOMPARE(outputText(window()), u"欢迎使用砚川建站工具箱！"_qs);

    clickControl(window(), "按钮1");
    QCOMPARE(platform().calls, QStringList{u"copy:欢迎使用砚川建站工具箱！"_qs});

    QWidget *box = window().control("编辑框1");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    const QStringList lines = typed.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        testing::typeText(box, lines[i]);
    }
    clickControl(window(), "按钮1");
    QCOMPARE(platform().calls.last(), u"copy:"_qs + copied);

    // The reset text differs from the welcome text.
    clickControl(window(), "按钮2");
    QCOMPARE(outputText(window()), u"欢迎使用砚川标签工具箱！"_qs);
    clickControl(window(), "按钮1");
    QCOMPARE(platform().calls.last(), u"copy:欢迎使用砚川标签工具箱！"_qs);
    QCOMPARE(platform().calls.size(), 3);
}

void TestFrame::outputBoxLineBreaks()
{
    // The text written by the window reaches the box (the box's own test has
    // the table of line breaks and characters).
    window().setText(ui::outputBox, u"<?php\r\n$x = '\\\\';\r\n\r\n?>\r\n"_qs);
    QCOMPARE(outputText(window()), u"<?php\n$x = '\\\\';\n\n?>\n"_qs);
    auto *box = window().control<ui::OutputBox>("编辑框1");
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TestFrame::enterKey()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));

    // Elsewhere, Enter does nothing: no button is pressed, nothing written.
    for (const char *name : {"编辑框4", "按钮21", "按钮1", "单选框5", "按钮5"}) {
        QWidget *c = window().control(name);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Return);
        QTest::keyClick(c, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(outputText(window()), u"欢迎使用砚川建站工具箱！"_qs);
        QVERIFY(window().isVisible());
        QVERIFY(!runtime().modalWindow());
    }
    QVERIFY(platform().calls.isEmpty());
    QVERIFY(!window().control<QRadioButton>("单选框5")->isChecked());

    // In the output box, Enter inserts a line break.
    auto *box = window().control<ui::OutputBox>("编辑框1");
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, u"x"_qs);
    QCOMPARE(outputText(window()), u"欢迎使用砚川建站工具箱！\nx"_qs);
}

void TestFrame::ctrlASelectsAll()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    auto *edit = window().control<QLineEdit>("编辑框4");
    edit->setFocus();
    QTest::keyClicks(edit, u"12 34"_qs);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit->selectedText(), u"12 34"_qs);
    // Qt's default limit.
    const QString big(100000, u'9');
    edit->setText(big);
    QCOMPARE(edit->text().size(), 32767);
}

QTEST_MAIN(TestFrame)
#include "test_frame.moc"
