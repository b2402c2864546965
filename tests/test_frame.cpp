// The main window frame: caption, size and place, the tag tabs, the output
// box and its keys, the copy and reset buttons, radio-button arrow keys.
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "fake_platform.h"
#include "helpers.h"

using testing::clickControl;
using testing::outputText;

class TestFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::applyAppearance(*qApp); }
    void captionAndFixedSize();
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
    void escClosesMainWindow_data();
    void escClosesMainWindow();
    void enterKey();
    void arrowKeysMoveTheCheck();
    void ctrlASelectsAll();
};

void TestFrame::captionAndFixedSize()
{
    FakePlatform platform;
    MainWindow w(platform);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.objectName(), u"MainWindow"_qs);
    QVERIFY(w.windowTitle().startsWith(u"砚川建站工具箱--"_qs));
    QVERIFY(w.windowTitle().size() > QString(u"砚川建站工具箱--"_qs).size());
    QCOMPARE(w.minimumSize(), w.maximumSize());
    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // The client area below the menu bar is the outer size less the decoration.
    QCOMPARE(w.clientArea()->size(), QSize(612, 624));
    QCOMPARE(w.clientArea()->y(), w.menuBar()->height());
    QVERIFY(w.menuBar()->isVisible());
    QVERIFY(!w.windowIcon().isNull());
}

// The window icon is compiled in as raw pixels; they must show the same
// picture as the icon installed for the desktop entry, pixel for pixel.
void TestFrame::windowIconIsTheInstalledPicture()
{
    FakePlatform platform;
    MainWindow w(platform);
    const QImage installed(QStringLiteral(YANCHUAN_ASSETS_DIR "/icon.png"));
    QCOMPARE(installed.size(), QSize(128, 128));
    QVERIFY(installed.hasAlphaChannel());
    QCOMPARE(w.windowIcon().availableSizes(), QList<QSize>{QSize(128, 128)});
    const QImage shown = w.windowIcon().pixmap(QSize(128, 128)).toImage();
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
    FakePlatform platform;
    MainWindow w(platform);
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(w.pos(), QPoint(primary.x() + (primary.width() - 618) / 2, primary.y() + (primary.height() - 673) / 2));
}

void TestFrame::controlsAtTheirPlaces()
{
    FakePlatform platform;
    MainWindow w(platform);
    struct Expected {
        const char *name;
        QRect geometry;
        QString text;
    };
    const Expected expected[] = {
        {"标签1", {5, 60, 80, 24}, u"标签显示："_qs},
        {"编辑框1", {64, 24, 449, 96}, u"欢迎使用砚川建站工具箱！"_qs},
        {"按钮1", {520, 44, 80, 24}, u"复制标签"_qs},
        {"按钮2", {520, 83, 80, 24}, u"标签复位"_qs},
        {"高级选择夹1", {0, 128, 605, 528}, {}},
    };
    for (const auto &e : expected) {
        QWidget *c = w.control(e.name);
        QVERIFY2(c, e.name);
        QCOMPARE(c->objectName(), QString::fromUtf8(e.name));
        QCOMPARE(c->parentWidget(), w.clientArea());
        QCOMPARE(c->geometry(), e.geometry);
    }
    QCOMPARE(w.control<QLabel>("标签1")->text(), expected[0].text);
    QCOMPARE(outputText(w), expected[1].text);
    QCOMPARE(w.control<QPushButton>("按钮1")->text(), expected[2].text);
    QCOMPARE(w.control<QPushButton>("按钮2")->text(), expected[3].text);
    for (const char *name : {"按钮1", "按钮2"}) {
        QVERIFY(!w.control<QPushButton>(name)->isDefault());
        QVERIFY(!w.control<QPushButton>(name)->autoDefault());
    }
    // The advert label stands on page 0, relative to the tag tabs.
    QWidget *advert = w.control("标签32");
    QCOMPARE(advert->parentWidget(), w.tabControl()->page(0));
    QCOMPARE(advert->mapTo(w.tabControl(), QPoint(0, 0)), QPoint(0, 464));
    QCOMPARE(advert->size(), QSize(600, 32));
    // A page's group box is placed relative to the tag tabs' top-left corner.
    QCOMPARE(w.control("分组框1")->mapTo(w.tabControl(), QPoint(0, 0)), QPoint(1, 33));
}

void TestFrame::tagTabs()
{
    FakePlatform platform;
    MainWindow w(platform);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ui::TabControl *tabs = w.tabControl();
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
    QVERIFY(w.control("标签32")->isVisible());
    QVERIFY(w.control("分组框1")->isVisible());

    // Clicking a tab selects its page; only that page's controls are visible.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(!w.control("分组框1")->isVisible());
    QVERIFY(!w.control("标签32")->isVisible());
    QVERIFY(w.control("分组框7")->isVisible());
    for (int i = 0; i < tabs->count(); ++i)
        QCOMPARE(tabs->page(i)->isVisible(), i == 1);
    // Selecting a page has no other effect.
    QCOMPARE(outputText(w), u"欢迎使用砚川建站工具箱！"_qs);
}

void TestFrame::pagesAreBuiltOnFirstUse()
{
    FakePlatform platform;
    MainWindow w(platform);
    QVERIFY(w.pageBuilt(0));
    for (int i = 1; i < 7; ++i)
        QVERIFY(!w.pageBuilt(i));
    // Asking for a control by name builds its page, shown or not.
    auto *radio = w.control<QRadioButton>("单选框70");
    QVERIFY(radio);
    QVERIFY(w.pageBuilt(3));
    QVERIFY(!w.pageBuilt(1));
    QCOMPARE(w.tabControl()->currentIndex(), 0);
    // Showing a page builds it.
    w.tabControl()->setCurrentIndex(5);
    QVERIFY(w.pageBuilt(5));
    QVERIFY(w.clientArea()->findChild<QWidget *>(u"分组框21"_qs));
    // Building twice creates nothing twice.
    w.buildPage(5);
    QCOMPARE(w.clientArea()->findChildren<QWidget *>(u"分组框21"_qs).size(), 1);
    QCOMPARE(w.control("no such control"), nullptr);
}

void TestFrame::switchingPagesKeepsState()
{
    FakePlatform platform;
    MainWindow w(platform);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    clickControl(w, "单选框5");
    QTest::keyClicks(w.control("编辑框4"), u"8"_qs);
    clickControl(w, "单选框141");
    clickControl(w, "选择框3");  // list page check box
    QTest::keyClicks(w.control("编辑框24"), u"3"_qs);
    const QString output = outputText(w);
    for (int page : {2, 0, 6, 1, 0}) {
        w.tabControl()->setCurrentIndex(page);
        QVERIFY(w.control<QRadioButton>("单选框5")->isChecked());
        QVERIFY(w.control<QRadioButton>("单选框141")->isChecked());
        QVERIFY(w.control<QAbstractButton>("选择框3")->isChecked());
        QCOMPARE(w.control<QLineEdit>("编辑框4")->text(), u"8"_qs);
        QCOMPARE(w.control<QLineEdit>("编辑框24")->text(), u"3"_qs);
        QCOMPARE(outputText(w), output);
    }
}

void TestFrame::welcomeResetAndCopy_data()
{
    QTest::addColumn<QString>("typed");     // typed into the emptied output box; "" leaves it empty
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
    FakePlatform platform;
    MainWindow w(platform);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(outputText(w), u"欢迎使用砚川建站工具箱！"_qs);

    clickControl(w, "按钮1");
    QCOMPARE(platform.calls, QStringList{u"copy:欢迎使用砚川建站工具箱！"_qs});

    QWidget *box = w.control("编辑框1");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    const QStringList lines = typed.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        testing::typeText(box, lines[i]);
    }
    clickControl(w, "按钮1");
    QCOMPARE(platform.calls.last(), u"copy:"_qs + copied);

    // The reset text differs from the welcome text.
    clickControl(w, "按钮2");
    QCOMPARE(outputText(w), u"欢迎使用砚川标签工具箱！"_qs);
    clickControl(w, "按钮1");
    QCOMPARE(platform.calls.last(), u"copy:欢迎使用砚川标签工具箱！"_qs);
    QCOMPARE(platform.calls.size(), 3);
}

void TestFrame::outputBoxLineBreaks()
{
    FakePlatform platform;
    MainWindow w(platform);
    // A snippet's CR LF line breaks are shown as line breaks and come back as LF.
    w.setText(ui::outputBox, u"<?php\r\n$x = '\\\\';\r\n\r\n?>\r\n"_qs);
    QCOMPARE(outputText(w), u"<?php\n$x = '\\\\';\n\n?>\n"_qs);
    auto *box = w.control<ui::OutputBox>("编辑框1");
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Characters a text edit likes to normalise come back as they went in.
    const QString odd = u"a"_qs + QChar(0x00A0) + u"b\tc"_qs;
    w.setText(ui::outputBox, odd);
    QCOMPARE(outputText(w), odd);
}

void TestFrame::escClosesMainWindow_data()
{
    QTest::addColumn<QString>("focused");
    QTest::newRow("output box") << u"编辑框1"_qs;
    QTest::newRow("field") << u"编辑框4"_qs;
    QTest::newRow("radio button") << u"单选框5"_qs;
    QTest::newRow("push button") << u"按钮2"_qs;
}

void TestFrame::escClosesMainWindow()
{
    QFETCH(QString, focused);
    FakePlatform platform;
    MainWindow w(platform);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget *c = w.control(focused.toStdString());
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Escape, Qt::ShiftModifier);  // not a plain Esc
    QVERIFY(w.isVisible());
    QTest::keyClick(c, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QVERIFY(platform.calls.isEmpty());
}

void TestFrame::enterKey()
{
    FakePlatform platform;
    MainWindow w(platform);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // Elsewhere, Enter does nothing: no button is pressed, nothing written.
    for (const char *name : {"编辑框4", "按钮21", "按钮1", "单选框5", "按钮5"}) {
        QWidget *c = w.control(name);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Return);
        QTest::keyClick(c, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(outputText(w), u"欢迎使用砚川建站工具箱！"_qs);
        QVERIFY(w.isVisible());
        QVERIFY(!w.runtime().modalWindow());
    }
    QVERIFY(platform.calls.isEmpty());
    QVERIFY(!w.control<QRadioButton>("单选框5")->isChecked());

    // In the output box, Enter inserts a line break.
    auto *box = w.control<ui::OutputBox>("编辑框1");
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, u"x"_qs);
    QCOMPARE(outputText(w), u"欢迎使用砚川建站工具箱！\nx"_qs);
}

void TestFrame::arrowKeysMoveTheCheck()
{
    FakePlatform platform;
    MainWindow w(platform);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The three navigation-type radio buttons of the home page.
    const char *names[] = {"单选框5", "单选框154", "单选框155"};
    const QString texts[] = {u"type='top'"_qs, u"type='son'"_qs, u"type='self'"_qs};
    QRadioButton *radios[3];
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (int i = 0; i < 3; ++i) {
        radios[i] = w.control<QRadioButton>(names[i]);
        spies.push_back(std::make_unique<QSignalSpy>(radios[i], &QAbstractButton::clicked));
    }
    radios[0]->setFocus();
    QVERIFY(!radios[0]->isChecked());  // focus alone checks nothing
    QCOMPARE(outputText(w), u"欢迎使用砚川建站工具箱！"_qs);

    // Down three times: each in turn, then back to the first.
    const int order[] = {1, 2, 0};
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        const int i = order[step];
        QVERIFY(radios[i]->isChecked());
        QCOMPARE(QApplication::focusWidget(), radios[i]);
        QCOMPARE(outputText(w), texts[i]);
    }
    QCOMPARE(spies[0]->count() + spies[1]->count() + spies[2]->count(), 3);

    // Up and Left go back, wrapping at the start; Right goes on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QVERIFY(radios[2]->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QVERIFY(radios[1]->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QVERIFY(radios[2]->isChecked());
    QCOMPARE(outputText(w), texts[2]);

    // With Shift the arrows do nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(radios[2]->isChecked());

    // Space clicks the focused radio button again, also when it is checked.
    w.setText(ui::outputBox, u"edited"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(outputText(w), texts[2]);

    // Other groups are untouched.
    QVERIFY(!w.control<QRadioButton>("单选框128")->isChecked());
}

void TestFrame::ctrlASelectsAll()
{
    FakePlatform platform;
    MainWindow w(platform);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *edit = w.control<QLineEdit>("编辑框4");
    edit->setFocus();
    QTest::keyClicks(edit, u"12 34"_qs);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit->selectedText(), u"12 34"_qs);
    // No length limit of its own.
    const QString big(100000, u'9');
    edit->setText(big);
    QCOMPARE(edit->text().size(), big.size());
}

QTEST_MAIN(TestFrame)
#include "test_frame.moc"
