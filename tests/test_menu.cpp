// The menu bar and the commands that lead out of the tool (browser, chat-group
// message, text editor, quit), the advert label that opens the maker's site,
// and how an address reaches the browser.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "fake_platform.h"
#include "helpers.h"
#include "ui/platform/qt_platform.h"
#include "windows/main/page_home.h"

namespace {

// The contact details this build was configured with (www.example.com and
// 000000000 by default).
const QString host = QStringLiteral(YANCHUAN_SITE_HOST);
const QString chatGroup = QStringLiteral(YANCHUAN_CHAT_GROUP);
const QString ownerNumber = QStringLiteral(YANCHUAN_OWNER_NUMBER);

// The maker's home page as the course items and the advert label hand it on.
QString homePageCall() { return u"open:http://"_qs + host + u"/"_qs; }

// The menu item of that caption, searched in every drop-down.
QAction *menuItem(MainWindow &window, const QString &caption)
{
    for (QAction *title : window.menuBar()->actions())
        if (QMenu *menu = title->menu())
            for (QAction *item : menu->actions())
                if (item->text() == caption)
                    return item;
    return nullptr;
}

ui::Label *advertLabel(MainWindow &window) { return window.control<ui::Label>("标签32"); }

QString rgb(QRgb c) { return u"(%1, %2, %3)"_qs.arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)); }

}  // namespace

class TestMenu : public QObject, private testing::AppFixture {
    Q_OBJECT
private slots:
    void init() { openApp(); }
    void cleanup() { closeApp(); }
    void initTestCase();

    void menuTree();
    void menuItemRunsItsCommand_data();
    void menuItemRunsItsCommand();
    void quitClosesMainWindow();

    void advertPress_data();
    void advertPress();
    void advertPressThenMoveOff();
    void advertOnlyOnHomePage();
    void advertGradient_data();
    void advertGradient();
    void advertLook();

    void browserAddress_data();
    void browserAddress();
};

void TestMenu::initTestCase() { ui::applyAppearance(*qApp); }

// Five drop-downs, twelve plain items: exact captions in order, no shortcut
// but the checker's F7, no access key, no check mark, nothing greyed or hidden, no separator, no submenu.
void TestMenu::menuTree()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));

    const QList<QPair<QString, QStringList>> expected = {
        {u"程序"_qs, {u"退出"_qs}},
        {u"仿站视频"_qs, {u"免费课程"_qs, u"vip课程"_qs}},
        {u"学习交流"_qs, {u"QQ交流群"_qs}},
        {u"软件官网"_qs, {u"云栈学堂"_qs}},
        {u"常用工具"_qs, {u"记事本"_qs, u"模板检查"_qs}},
    };

    QMenuBar *bar = window().menuBar();
    QVERIFY(bar);
    QVERIFY(bar->isVisible());
    const QList<QAction *> titles = bar->actions();
    QCOMPARE(titles.size(), expected.size());

    auto checkPlain = [](QAction *a) {
        const QByteArray where = a->text().toUtf8();
        QVERIFY2(!a->isSeparator(), where);
        QVERIFY2(!a->text().contains(u'&'), where);
        QVERIFY2(QKeySequence::mnemonic(a->text()).isEmpty(), where);
        const QKeySequence key = a->text() == u"模板检查"_qs ? QKeySequence(Qt::Key_F7) : QKeySequence();
        QCOMPARE(a->shortcuts(), key.isEmpty() ? QList<QKeySequence>{} : QList<QKeySequence>{key});
        QVERIFY2(!a->isCheckable(), where);
        QVERIFY2(!a->isChecked(), where);
        QVERIFY2(a->isEnabled(), where);
        QVERIFY2(a->isVisible(), where);
    };

    for (int i = 0; i < titles.size(); ++i) {
        QAction *title = titles[i];
        QCOMPARE(title->text(), expected[i].first);
        checkPlain(title);
        QMenu *menu = title->menu();
        QVERIFY2(menu, title->text().toUtf8());
        QStringList captions;
        for (QAction *item : menu->actions()) {
            checkPlain(item);
            QVERIFY2(!item->menu(), item->text().toUtf8());
            captions << item->text();
        }
        QCOMPARE(captions, expected[i].second);
    }
}

void TestMenu::menuItemRunsItsCommand_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("call");
    QTest::newRow("free courses") << u"免费课程"_qs << homePageCall();
    QTest::newRow("vip courses") << u"vip课程"_qs << homePageCall();
    // The site's own item hands on the address without a scheme, starting with the host.
    QTest::newRow("site") << u"云栈学堂"_qs << u"open:"_qs + host + u"/"_qs;
    // The group line, three empty lines, the owner line.
    QTest::newRow("chat group") << u"QQ交流群"_qs
                                << u"message:云栈学堂群："_qs + chatGroup + u"\r\n\r\n\r\n\r\n站长QQ："_qs
            + ownerNumber;
    QTest::newRow("editor") << u"记事本"_qs << u"start:notepad.exe|wait"_qs;
}

// Each choice runs its command once, with exactly these arguments, every time
// it is chosen, and leaves the main window as it was.
void TestMenu::menuItemRunsItsCommand()
{
    QFETCH(QString, caption);
    QFETCH(QString, call);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));

    QAction *item = menuItem(window(), caption);
    QVERIFY(item);
    item->trigger();
    QCOMPARE(platform().calls, QStringList{call});
    item->trigger();
    QCOMPARE(platform().calls, (QStringList{call, call}));
    QVERIFY(window().isVisible());
    QCOMPARE(testing::outputText(window()), u"欢迎使用砚川建站工具箱！"_qs);
}

void TestMenu::quitClosesMainWindow()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));

    QAction *item = menuItem(window(), u"退出"_qs);
    QVERIFY(item);
    item->trigger();
    QTRY_VERIFY(!window().isVisible());
    QCOMPARE(platform().calls, QStringList{});
}

void TestMenu::advertPress_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("left") << Qt::LeftButton << QStringList{homePageCall()};
    QTest::newRow("right") << Qt::RightButton << QStringList{};
    QTest::newRow("middle") << Qt::MiddleButton << QStringList{};
}

// The site opens when the left button goes down, before it is released, and
// only once for the whole click.
void TestMenu::advertPress()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QStringList, calls);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    ui::Label *label = advertLabel(window());
    QVERIFY(label);
    QVERIFY(label->isVisible());

    const QPoint at = label->rect().center();
    QTest::mousePress(label, button, {}, at);
    QCOMPARE(platform().calls, calls);
    QTest::mouseRelease(label, button, {}, at);
    QCOMPARE(platform().calls, calls);
}

// Pressing on the label and releasing elsewhere still opens the site.
void TestMenu::advertPressThenMoveOff()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    ui::Label *label = advertLabel(window());
    QVERIFY(label);

    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(label, QPoint(10, -40));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(10, -40));
    QCOMPARE(platform().calls, QStringList{homePageCall()});
}

void TestMenu::advertOnlyOnHomePage()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    ui::Label *label = advertLabel(window());
    QVERIFY(label);
    ui::TabControl *tabs = window().tabControl();
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 7);

    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(label->isVisible());
    for (int page = 1; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        QVERIFY2(!label->isVisible(), QByteArray::number(page));
        QVERIFY2(window().childAt(window().mapFromGlobal(label->mapToGlobal(label->rect().center()))) != label,
                 QByteArray::number(page));
    }
    tabs->setCurrentIndex(0);
    QVERIFY(label->isVisible());
    // Back on the home page it opens the site again.
    QTest::mousePress(label, Qt::LeftButton, {}, label->rect().center());
    QCOMPARE(platform().calls, QStringList{homePageCall()});
}

void TestMenu::advertGradient_data()
{
    QTest::addColumn<int>("column");  // negative: counted from the right edge
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("right edge") << -1 << QColor(128, 224, 0) << 0;
    QTest::newRow("middle column") << 299 << QColor(128, 128, 255) << 0;
    QTest::newRow("left edge") << 0 << QColor(128, 160, 128) << 3;
    // Linear per channel in between: halfway along each half.
    QTest::newRow("halfway right") << 449 << QColor(128, 176, 128) << 3;
    QTest::newRow("halfway left") << 150 << QColor(128, 144, 191) << 3;
}

// Sampled on rows that the vertically centred caption leaves free.
void TestMenu::advertGradient()
{
    QFETCH(int, column);
    QFETCH(QColor, colour);
    QFETCH(int, tolerance);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    ui::Label *label = advertLabel(window());
    QVERIFY(label);
    QCOMPARE(label->size(), QSize(600, 32));

    const QImage image = label->grab().toImage();
    QCOMPARE(image.size(), QSize(600, 32));
    const int x = column < 0 ? image.width() + column : column;
    for (int y : {0, 1, image.height() - 2, image.height() - 1}) {
        const QRgb got = image.pixel(x, y);
        const bool close = qAbs(qRed(got) - colour.red()) <= tolerance
            && qAbs(qGreen(got) - colour.green()) <= tolerance && qAbs(qBlue(got) - colour.blue()) <= tolerance;
        QVERIFY2(close,
                 qPrintable(u"column %1 row %2: %3, expected %4"_qs.arg(x).arg(y).arg(rgb(got), rgb(colour.rgb()))));
    }
}

void TestMenu::advertLook()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    ui::Label *label = advertLabel(window());
    QVERIFY(label);

    QCOMPARE(label->text(), u"欢迎加入织梦仿站vip会员，学习更多高级仿站教程,获取1000套模板和SEO课程！"_qs);
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    const QFont font = label->font();
    QVERIFY(font.bold());
    QCOMPARE(font.weight(), QFont::Bold);
    QCOMPARE(font.pixelSize(), 12);
    QVERIFY(!font.italic());
    QVERIFY(!font.underline());
    // The caption is drawn in its yellow over the gradient.
    const QImage image = label->grab().toImage();
    bool captionColourSeen = false;
    for (int y = 0; y < image.height() && !captionColourSeen; ++y)
        for (int x = 0; x < image.width() && !captionColourSeen; ++x)
            captionColourSeen = image.pixel(x, y) == qRgb(216, 216, 0);
    QVERIFY(captionColourSeen);

    // And it is drawn bold: the same caption and look without the bold flag
    // covers clearly fewer pixels in the caption's colour.
    auto captionPixels = [](const QImage &im) {
        int n = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                n += im.pixel(x, y) == qRgb(216, 216, 0);
        return n;
    };
    ui::Look regularLook = pages::home::advertLook;
    regularLook.bold = false;
    ui::Label regular(label->text(), regularLook, nullptr);
    regular.setGeometry(label->geometry());
    const int boldPixels = captionPixels(image);
    const int regularPixels = captionPixels(regular.grab().toImage());
    QVERIFY2(regularPixels > 0 && boldPixels > regularPixels * 13 / 10,
             qPrintable(u"bold %1, regular %2 caption pixels"_qs.arg(boldPixels).arg(regularPixels)));
}

void TestMenu::browserAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");
    QTest::newRow("host first gets http") << u"www.example.com/x"_qs << u"http://www.example.com/x"_qs;
    QTest::newRow("host first with port") << u"www.example.com:8080/x"_qs << u"http://www.example.com:8080/x"_qs;
    QTest::newRow("http kept") << u"http://a.example/"_qs << u"http://a.example/"_qs;
    QTest::newRow("https with query kept") << u"https://x.example/p?q=1"_qs << u"https://x.example/p?q=1"_qs;
    QTest::newRow("mailto kept") << u"mailto:a@example.com"_qs << u"mailto:a@example.com"_qs;
}

void TestMenu::browserAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, opened);
    QCOMPARE(ui::QtPlatform::browserAddress(address), opened);
}

QTEST_MAIN(TestMenu)
#include "test_menu.moc"
