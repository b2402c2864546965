// The picker and demo windows: how their buttons open them, what a picker's
// choices write into the main window, their keys, the demo pictures on screen,
// and the pictures compiled into the program. Run again with QT_SCALE_FACTOR=2,
// where the demo windows show the pictures drawn at twice the size.
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/runtime.h"
#include "expected_catalogue.h"
#include "fake_platform.h"
#include "helpers.h"
#include "tools/picture_layout.h"
#include "ui/model/compose.h"
#include "ui/view/window.h"
#include "windows/dialogs/demos.h"

namespace {

QString str(std::string_view s) { return ui::fromUtf8(s); }

// Each picker and demo window as the user meets it: the button on the main
// window that opens it, its caption and outer size (frame and title bar
// included), and for a demo its picture.
struct Dialog {
    const char *key;
    const char *opener;
    const char *caption;
    int outerWidth, outerHeight;
    const char *picture = nullptr;
    int pictureWidth = 0, pictureHeight = 0;
};

// clang-format off
const Dialog pickers[] = {
//   key                opener    caption         outer size
    {"OrderbyPicker",   "按钮5",  "orderby参数",  119, 186},
    {"FlagPicker",      "按钮30", "flg属性",      134, 165},
    {"LinkTypePicker",  "按钮9",  "友情链接",     100,  78},
    {"PageCountPicker", "按钮17", "页码说明",     135, 131},
};
const Dialog demoWindows[] = {
//   key                 opener    caption outer size  picture                    picture size
    {"ArticleListDemo",  "按钮8",  "",     365, 281,  ":/pictures/article-list",  365, 264},
    {"ArticlePageDemo",  "按钮14", "",     725, 147,  ":/pictures/article-page",  725, 128},
    {"SoftwarePageDemo", "按钮13", "",     721, 148,  ":/pictures/software-page", 721, 128},
    {"SearchListDemo",   "按钮4",  "",     691, 147,  ":/pictures/search-list",   691, 147},
    {"CommentListDemo",  "按钮20", "",     955, 129,  ":/pictures/comment-list",  955, 101},
    {"PageListDemo",     "按钮18", "",     543,  76,  ":/pictures/page-list",     537,  47},
};
// clang-format on

const Dialog &dialog(const QString &key)
{
    for (const Dialog &d : pickers)
        if (key == QString::fromUtf8(d.key))
            return d;
    for (const Dialog &d : demoWindows)
        if (key == QString::fromUtf8(d.key))
            return d;
    qFatal("no such dialog in the test table");
    std::abort();
}

// The controls of the main window that pickers write into.
const QStringList targets{u"编辑框1"_qs, u"编辑框18"_qs, u"编辑框24"_qs};
const QString resetText = u"欢迎使用砚川标签工具箱！"_qs;

// A picker's radio buttons and what each writes where, from the reference catalogue.
struct Choice {
    QString radio, target, value;
};
QList<Choice> choicesOf(const QString &window)
{
    QList<Choice> out;
    for (const expected::Snippet &s : expected::snippets)
        if (str(s.window) == window)
            out.append({str(s.name), str(s.target), str(s.text)});
    return out;
}

QMap<QString, QString> targetTexts(MainWindow &main)
{
    QMap<QString, QString> out;
    for (const QString &t : targets)
        out[t] = main.text(t.toStdString());
    return out;
}

// A click as the window system delivers it, so that a window blocked by a
// modal one refuses it, as it refuses the user's mouse.
void systemClick(QWidget *w)
{
    QWidget *top = w->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
}

// Replaces a field's or the output box's text by typing, as the user would.
void typeInto(ui::Window &window, const QString &name, const QString &text)
{
    QWidget *w = testing::controlOn(window, name.toStdString());
    QVERIFY2(w, qPrintable(name));
    if (auto *tabs = window.tabControl())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->page(i)->isAncestorOf(w))
                tabs->setCurrentIndex(i);
    QMetaObject::invokeMethod(w, "selectAll");
    QTest::keyClicks(w, text);
}

QString checkedRadios(ui::Window &w)
{
    QStringList out;
    for (auto *r : w.clientArea()->findChildren<QRadioButton *>())
        if (r->isChecked())
            out << r->objectName();
    return out.join(u',');
}

// The application's scale: 2 when run with QT_SCALE_FACTOR=2.
qreal scale() { return qApp->devicePixelRatio(); }

// A picture as a window should show it at the application's scale: at scale 2
// the one drawn at twice the size, whose name marks it so.
QImage pictureAtScale(const QString &alias)
{
    return QImage(scale() > 1 ? alias + u"@2x"_qs : alias).convertToFormat(QImage::Format_RGB32);
}

// Where the client area (in window coordinates) of a window shot differs, pixel
// for pixel of the screen, from the picture drawn tiled from its top-left
// corner at natural size; empty when it does not.
QString tiledMismatch(const QImage &shot, const QRect &clientArea, const QImage &picture)
{
    if (shot.devicePixelRatio() != picture.devicePixelRatio())
        return u"the shot is at scale %1, the picture at %2"_qs.arg(shot.devicePixelRatio())
            .arg(picture.devicePixelRatio());
    const qreal dpr = shot.devicePixelRatio();
    const QRect client(clientArea.topLeft() * dpr, clientArea.size() * dpr);
    if (client.isEmpty() || !shot.rect().contains(client))
        return u"client area %1,%2 %3x%4 not inside the shot"_qs.arg(client.x())
            .arg(client.y())
            .arg(client.width())
            .arg(client.height());
    for (int y = 0; y < client.height(); ++y)
        for (int x = 0; x < client.width(); ++x) {
            const QRgb want = picture.pixel(x % picture.width(), y % picture.height());
            const QRgb got = shot.pixel(client.x() + x, client.y() + y);
            if (got != want)
                return u"client pixel (%1,%2) is #%3, picture has #%4"_qs.arg(x)
                    .arg(y)
                    .arg(got, 8, 16)
                    .arg(want, 8, 16);
        }
    return {};
}

quint16 bigEndian16(const QByteArray &d, qsizetype at) { return quint16((uchar(d[at]) << 8) | uchar(d[at + 1])); }

}  // namespace

class TestDialogs : public QObject, private testing::AppFixture {
    Q_OBJECT
private slots:
    void init() { openApp(); }
    void cleanup() { closeApp(); }
    void initTestCase();

    void opensModalCentredFixed_data();
    void opensModalCentredFixed();

    void pickerChoicesWriteAtOnce_data();
    void pickerChoicesWriteAtOnce();
    void checkedChoiceWritesAgain_data();
    void checkedChoiceWritesAgain();
    void pickerStartsUncheckedEachTime_data();
    void pickerStartsUncheckedEachTime();
    void arrowKeysMoveTheCheck_data();
    void arrowKeysMoveTheCheck();
    void builderUsesPickedValue_data();
    void builderUsesPickedValue();

    void demoShowsItsPicture_data();
    void demoShowsItsPicture();
    void pageListDemoShowsTheWholePicture();
    void demoShowsWholeRows_data();
    void demoShowsWholeRows();
    void pictureRepeatsBeyondItsSize();

    void pictureFiles_data();
    void pictureFiles();
};

void TestDialogs::initTestCase()
{
    // The run at scale 2 is at scale 2 indeed.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        QCOMPARE(scale(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    ui::applyAppearance(*qApp);
}

static void addPickerRows()
{
    QTest::addColumn<QString>("key");
    for (const Dialog &d : pickers)
        QTest::newRow(d.key) << QString::fromUtf8(d.key);
}

void TestDialogs::opensModalCentredFixed_data()
{
    QTest::addColumn<QString>("key");
    for (const Dialog &d : pickers)
        QTest::newRow(d.key) << QString::fromUtf8(d.key);
    for (const Dialog &d : demoWindows)
        QTest::newRow(d.key) << QString::fromUtf8(d.key);
}

void TestDialogs::opensModalCentredFixed()
{
    QFETCH(QString, key);
    const Dialog &d = dialog(key);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    // Away from the centre, so that a window centred on the main window shows.
    window().move(0, 0);
    const QString before = testing::outputText(window());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    QPointer<ui::Window> opened;
    const bool seen = testing::withModal(
        runtime(), [&] { testing::clickControl(window(), d.opener); },
        [&](ui::Window &w) {
            opened = &w;
            QCOMPARE(w.objectName(), key);
            QCOMPARE(w.windowTitle(), QString::fromUtf8(d.caption));
            QVERIFY(w.isVisible());
            QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(&w));
            QCOMPARE(runtime().modalWindow(), &w);

            // Centred on the screen by its outer size, in whole pixels rounded toward zero.
            QCOMPARE(w.pos(),
                     QPoint(screen.x() + (screen.width() - d.outerWidth) / 2,
                            screen.y() + (screen.height() - d.outerHeight) / 2));
            // Fixed at the outer size less the frame and the title bar.
            const QSize client(d.outerWidth - 2 * ui::frameBorder,
                               d.outerHeight - ui::titleBarHeight - 2 * ui::frameBorder);
            QCOMPARE(w.size(), client);
            QCOMPARE(w.minimumSize(), client);
            QCOMPARE(w.maximumSize(), client);
            const Qt::WindowFlags flags = w.windowFlags();
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

            // The main window takes no clicks meanwhile: neither reset nor copy acts.
            systemClick(window().control("按钮2"));
            systemClick(window().control("按钮1"));
            QCOMPARE(testing::outputText(window()), before);
            QCOMPARE(platform().calls, QStringList());
            QVERIFY(w.isVisible());
        });
    QVERIFY(seen);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(opened.isNull());  // destroyed on closing
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(testing::outputText(window()), before);
    // The same click reaches the main window once the dialog has closed.
    systemClick(window().control("按钮2"));
    QCOMPARE(testing::outputText(window()), resetText);
}

void TestDialogs::pickerChoicesWriteAtOnce_data() { addPickerRows(); }

// Every choice lands at once in its own target and nowhere else, replacing the
// whole text, while the picker stays open; each choice replaces the one before.
void TestDialogs::pickerChoicesWriteAtOnce()
{
    QFETCH(QString, key);
    const Dialog &d = dialog(key);
    const QList<Choice> choices = choicesOf(key);
    QVERIFY(!choices.isEmpty());
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    // A snippet in the output box and something in both fields, so that a
    // write anywhere shows.
    window().setText("编辑框1", u"[field:title/]"_qs);
    window().setText("编辑框18", u"link type"_qs);
    window().setText("编辑框24", u"page count"_qs);
    QMap<QString, QString> held = targetTexts(window());

    QVERIFY(testing::withModal(
        runtime(), [&] { testing::clickControl(window(), d.opener); },
        [&](ui::Window &w) {
            for (const Choice &c : choices) {
                testing::clickControl(w, c.radio.toStdString());
                held[c.target] = c.value;
                QCOMPARE(targetTexts(window()), held);
                QCOMPARE(checkedRadios(w), c.radio);
                QVERIFY(w.isVisible());
                QCOMPARE(runtime().modalWindow(), &w);
            }
        }));
    // Closing writes nothing: the last choice stays.
    QCOMPARE(targetTexts(window()), held);
    QCOMPARE(platform().calls, QStringList());
}

void TestDialogs::checkedChoiceWritesAgain_data() { addPickerRows(); }

void TestDialogs::checkedChoiceWritesAgain()
{
    QFETCH(QString, key);
    const Dialog &d = dialog(key);
    const QList<Choice> choices = choicesOf(key);
    QVERIFY(!choices.isEmpty());
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));

    QVERIFY(testing::withModal(
        runtime(), [&] { testing::clickControl(window(), d.opener); },
        [&](ui::Window &w) {
            const Choice &c = choices.last();
            testing::clickControl(w, c.radio.toStdString());
            QCOMPARE(window().text(c.target.toStdString()), c.value);
            typeInto(window(), c.target, u"typed by hand"_qs);
            QCOMPARE(window().text(c.target.toStdString()), u"typed by hand"_qs);
            QCOMPARE(checkedRadios(w), c.radio);
            testing::clickControl(w, c.radio.toStdString());
            QCOMPARE(window().text(c.target.toStdString()), c.value);
            QCOMPARE(checkedRadios(w), c.radio);
        }));
}

void TestDialogs::pickerStartsUncheckedEachTime_data() { addPickerRows(); }

void TestDialogs::pickerStartsUncheckedEachTime()
{
    QFETCH(QString, key);
    const Dialog &d = dialog(key);
    const QList<Choice> choices = choicesOf(key);
    QVERIFY(!choices.isEmpty());
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));

    QPointer<ui::Window> first;
    QVERIFY(testing::withModal(
        runtime(), [&] { testing::clickControl(window(), d.opener); },
        [&](ui::Window &w) {
            first = &w;
            QCOMPARE(checkedRadios(w), QString());
            testing::clickControl(w, choices.last().radio.toStdString());
            QCOMPARE(checkedRadios(w), choices.last().radio);
        }));
    QVERIFY(first.isNull());

    // Opening writes nothing either.
    window().setText(choices.last().target.toStdString(), u"edited since"_qs);
    const QMap<QString, QString> held = targetTexts(window());
    QVERIFY(testing::withModal(
        runtime(), [&] { testing::clickControl(window(), d.opener); },
        [&](ui::Window &w) {
            QCOMPARE(checkedRadios(w), QString());
            QCOMPARE(targetTexts(window()), held);
        }));
}

void TestDialogs::arrowKeysMoveTheCheck_data()
{
    QTest::addColumn<QString>("key");       // the window: the main window, or a picker opened from it
    QTest::addColumn<QByteArray>("group");  // the main window's group box; "" for a picker's own radio buttons
    QTest::addColumn<int>("arrow");
    QTest::addColumn<int>("step");
    const struct {
        const char *arrow;
        int key, step;
    } arrows[] = {
        {"Down", Qt::Key_Down, 1}, {"Right", Qt::Key_Right, 1}, {"Up", Qt::Key_Up, -1}, {"Left", Qt::Key_Left, -1}};
    for (const auto &a : arrows)
        QTest::addRow("home navigation type, %s", a.arrow)
            << u"MainWindow"_qs << QByteArray("分组框1") << a.key << a.step;
    for (const Dialog &d : pickers) {
        QTest::addRow("%s Down", d.key) << QString::fromUtf8(d.key) << QByteArray() << int(Qt::Key_Down) << 1;
        QTest::addRow("%s Up", d.key) << QString::fromUtf8(d.key) << QByteArray() << int(Qt::Key_Up) << -1;
    }
}

// With the focus on a radio button, each arrow press moves the check to the
// next or previous radio button of the same group in tab order, wrapping at
// either end, and clicks it as the mouse would; with Shift the arrows do
// nothing, and Space clicks the focused one again.
void TestDialogs::arrowKeysMoveTheCheck()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, group);
    QFETCH(int, arrow);
    QFETCH(int, step);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    const QString before = testing::outputText(window());

    const auto drive = [&](ui::Window &w, QWidget *container) {
        QList<QRadioButton *> tabOrder;
        for (QWidget *x = w.nextInFocusChain(); x != &w; x = x->nextInFocusChain())
            if (auto *r = qobject_cast<QRadioButton *>(x); r && r->parentWidget() == container)
                tabOrder << r;
        QMap<QString, QString> valueOf;
        QString target;
        for (const Choice &c : choicesOf(key))
            if (tabOrder.contains(container->findChild<QRadioButton *>(c.radio))) {
                valueOf[c.radio] = c.value;
                target = c.target;
            }
        const int n = int(tabOrder.size());
        QVERIFY(n >= 2);
        QCOMPARE(valueOf.size(), n);
        std::vector<std::unique_ptr<QSignalSpy>> clicks;
        for (QRadioButton *r : tabOrder)
            clicks.push_back(std::make_unique<QSignalSpy>(r, &QAbstractButton::clicked));
        // Every other radio button of the window, which must stay unchecked.
        QList<QRadioButton *> others = w.findChildren<QRadioButton *>();
        others.removeIf([&](QRadioButton *r) { return tabOrder.contains(r); });

        tabOrder.first()->setFocus();
        QCOMPARE(w.focusWidget(), tabOrder.first());
        QVERIFY(!tabOrder.first()->isChecked());  // focus alone checks nothing
        QCOMPARE(testing::outputText(window()), before);
        int at = 0;
        for (int press = 1; press <= n; ++press) {
            window().setText(target.toStdString(), u"before the key"_qs);
            QTest::keyClick(w.focusWidget(), Qt::Key(arrow));
            at = (at + step + n) % n;
            QRadioButton *now = tabOrder[at];
            QCOMPARE(w.focusWidget(), now);
            QVERIFY(now->isChecked());
            QCOMPARE(std::count_if(tabOrder.cbegin(), tabOrder.cend(), [](auto *r) { return r->isChecked(); }), 1);
            QCOMPARE(window().text(target.toStdString()), valueOf.value(now->objectName()));
            QVERIFY(w.isVisible());
        }
        QCOMPARE(at, 0);  // round the group and back to the first
        int clicked = 0;
        for (const auto &spy : clicks)
            clicked += int(spy->count());
        QCOMPARE(clicked, n);

        // With Shift the arrows do nothing.
        QTest::keyClick(w.focusWidget(), Qt::Key(arrow), Qt::ShiftModifier);
        QVERIFY(tabOrder[at]->isChecked());
        QCOMPARE(w.focusWidget(), tabOrder[at]);

        // Space clicks the focused radio button again, also when it is checked.
        window().setText(target.toStdString(), u"edited"_qs);
        QTest::keyClick(w.focusWidget(), Qt::Key_Space);
        QCOMPARE(window().text(target.toStdString()), valueOf.value(tabOrder[at]->objectName()));

        // Other groups are untouched.
        for (QRadioButton *r : std::as_const(others))
            QVERIFY2(!r->isChecked(), qPrintable(r->objectName()));
    };

    if (!group.isEmpty()) {
        drive(window(), window().control(testing::view(group)));
        return;
    }
    QVERIFY(testing::withModal(
        runtime(), [&] { testing::clickControl(window(), dialog(key).opener); },
        [&](ui::Window &w) { drive(w, w.clientArea()); }));
}

void TestDialogs::builderUsesPickedValue_data()
{
    QTest::addColumn<QStringList>("typed");  // field, text, field, text, ...
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("builder");
    QTest::addColumn<QString>("result");
    QTest::newRow("friend link, picture links")
        << QStringList{u"编辑框16"_qs, u"30"_qs, u"编辑框19"_qs, u"10"_qs} << u"按钮9"_qs << u"单选框1"_qs
        << u"按钮10"_qs << u"{dede:flink titlelen='30' row='10' type='image'}  [field:link /]  {/dede:flink}"_qs;
    QTest::newRow("friend link, text links")
        << QStringList{u"编辑框16"_qs, u"12"_qs, u"编辑框19"_qs, u"5"_qs} << u"按钮9"_qs << u"单选框2"_qs
        << u"按钮10"_qs << u"{dede:flink titlelen='12' row='5' type='text'}  [field:link /]  {/dede:flink}"_qs;
    QTest::newRow("page list, five page links")
        << QStringList{} << u"按钮17"_qs << u"单选框2"_qs << u"按钮16"_qs
        << u"{dede:pagelist listitem=\"index,pre,pageno,next,end,option,info\" listsize=\"2\"/}"_qs;
    QTest::newRow("page list, over a typed count")
        << QStringList{u"编辑框24"_qs, u"9"_qs} << u"按钮17"_qs << u"单选框3"_qs << u"按钮16"_qs
        << u"{dede:pagelist listitem=\"index,pre,pageno,next,end,option,info\" listsize=\"3\"/}"_qs;
}

// The value a picker puts into a field stays after it has closed and goes into
// the tag that the field's builder writes.
void TestDialogs::builderUsesPickedValue()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, opener);
    QFETCH(QString, radio);
    QFETCH(QString, builder);
    QFETCH(QString, result);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    for (qsizetype i = 0; i + 1 < typed.size(); i += 2)
        typeInto(window(), typed[i], typed[i + 1]);

    QVERIFY(testing::withModal(
        runtime(), [&] { testing::clickControl(window(), opener.toStdString()); },
        [&](ui::Window &w) {
            testing::clickControl(w, radio.toStdString());
            QTest::keyClick(w.control(radio.toStdString()), Qt::Key_Escape);
        }));
    QCOMPARE(runtime().modalWindow(), nullptr);
    testing::clickControl(window(), builder.toStdString());
    QCOMPARE(testing::outputText(window()), result);
}

void TestDialogs::demoShowsItsPicture_data()
{
    QTest::addColumn<QString>("key");
    for (const Dialog &d : demoWindows)
        QTest::newRow(d.key) << QString::fromUtf8(d.key);
}

// The window shows its own picture from the client area's top-left corner,
// unscaled, and the same at every opening; at scale 2 the picture drawn at
// twice the size, one of its pixels to each pixel of the screen.
void TestDialogs::demoShowsItsPicture()
{
    QFETCH(QString, key);
    const Dialog &d = dialog(key);
    const QImage picture = pictureAtScale(QString::fromUtf8(d.picture));
    QCOMPARE(picture.devicePixelRatio(), scale());
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(d.pictureWidth, d.pictureHeight));
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));

    QImage shots[2];
    for (QImage &shot : shots) {
        QVERIFY(testing::withModal(
            runtime(), [&] { testing::clickControl(window(), d.opener); },
            [&](ui::Window &w) {
                QCOMPARE(w.objectName(), key);
                QCOMPARE(str(w.spec().picture), QString::fromUtf8(d.picture));
                shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
                const QString mismatch = tiledMismatch(shot, w.clientArea()->geometry(), picture);
                QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
            }));
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(shots[1], shots[0]);
}

// Unlike the other demo windows, whose outer width is their picture's, the
// page list's window is sized so that its client area holds the whole
// picture and nothing more.
void TestDialogs::pageListDemoShowsTheWholePicture()
{
    const Dialog &d = dialog(u"PageListDemo"_qs);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    QVERIFY(testing::withModal(
        runtime(), [&] { testing::clickControl(window(), d.opener); },
        [&](ui::Window &w) {
            QCOMPARE(w.objectName(), u"PageListDemo"_qs);
            QCOMPARE(w.clientArea()->size(), QSize(d.pictureWidth, d.pictureHeight));
            QCOMPARE(w.clientArea()->pos(), QPoint(0, 0));
        }));
}

void TestDialogs::demoShowsWholeRows_data()
{
    QTest::addColumn<QString>("key");
    for (const ui::WindowSpec *spec : demos::windows)
        QTest::newRow(spec->key.data()) << str(spec->key);
}

// A demo window shows its picture from the top-left corner and cuts it at the
// client area's edges: every row that the picture's generator lays out (an
// item of a list, a line of a summary, the pager) ends inside the client
// area, at either scale (at scale 2 the picture is drawn twice as large and
// shown in the same client area).
void TestDialogs::demoShowsWholeRows()
{
    QFETCH(QString, key);
    const ui::WindowSpec *spec = nullptr;
    for (const ui::WindowSpec *s : demos::windows)
        if (str(s->key) == key)
            spec = s;
    QVERIFY(spec);
    const Dialog &d = dialog(key);
    const QString prefix = u":/pictures/"_qs;
    const QString alias = str(spec->picture);
    QVERIFY(alias.startsWith(prefix));
    const pictures::Layout *layout = pictures::layoutOf(alias.mid(prefix.size()).toStdString());
    QVERIFY2(layout, qPrintable(alias));
    QCOMPARE(QSize(layout->width, layout->height), QSize(d.pictureWidth, d.pictureHeight));

    const QSize shown = ui::Window::clientSize(*spec).boundedTo(QSize(layout->width, layout->height));
    QVERIFY(!layout->rows.empty());
    for (const pictures::Row &row : layout->rows) {
        const QRect rect(row.left, row.top, row.width, row.height);
        QVERIFY2(QRect(QPoint(0, 0), shown).contains(rect),
                 qPrintable(u"%1: the row %2 at (%3,%4) %5 x %6 is not inside the %7 x %8 pixels the window shows"_qs
                                .arg(key, str(row.what))
                                .arg(row.left)
                                .arg(row.top)
                                .arg(row.width)
                                .arg(row.height)
                                .arg(shown.width())
                                .arg(shown.height())));
    }
}

// Where the client area is larger than the picture, copies of it repeat to the
// right and below.
void TestDialogs::pictureRepeatsBeyondItsSize()
{
    static constexpr ui::WindowSpec tiled{
        .key = "TiledPicture",
        .caption = "",
        .width = 1100,
        .height = 260,
        .frame = ui::Frame::Dialog,
        .picture = ":/pictures/comment-list",
    };
    ui::Window window(tiled, ui::Catalogue{});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage picture = pictureAtScale(u":/pictures/comment-list"_qs);
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(955, 101));
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect client = window.clientArea()->geometry();
    QVERIFY(client.width() > 955 + 2 && client.height() > 101 + 2);
    // A pixel of the picture and of the shot, in window pixels.
    const qreal dpr = scale();
    const auto at = [&](int x, int y) { return shot.pixel((client.topLeft() + QPoint(x, y)) * dpr); };
    const QRgb corner = picture.pixel(QPoint(2, 2) * dpr);
    QCOMPARE(at(2, 2), corner);
    QCOMPARE(at(955 + 2, 2), corner);
    QCOMPARE(at(2, 101 + 2), corner);
    QCOMPARE(at(955 + 2, 101 + 2), corner);
    const QString mismatch = tiledMismatch(shot, client, picture);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestDialogs::pictureFiles_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("dpi");
    for (const Dialog &d : demoWindows) {
        const QString alias = QString::fromUtf8(d.picture);
        QTest::newRow(d.picture) << alias << d.pictureWidth << d.pictureHeight << 96;
        QTest::addRow("%s@2x", d.picture) << alias + u"@2x"_qs << 2 * d.pictureWidth << 2 * d.pictureHeight << 192;
    }
}

// Baseline JPEG, three components, the stated size, 96 dots per inch (192 for
// the pictures at twice the size): read from the file's own markers, up to the
// start of the scan.
void TestDialogs::pictureFiles()
{
    QFETCH(QString, alias);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, dpi);
    QFile file(alias);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(alias));
    const QByteArray d = file.readAll();
    QVERIFY(d.startsWith("\xFF\xD8"));  // start of image
    QVERIFY(d.endsWith("\xFF\xD9"));    // end of image

    QList<int> frames;  // the start-of-frame markers found
    int components = 0, frameWidth = 0, frameHeight = 0;
    bool jfif = false, scan = false;
    int units = -1, xDensity = 0, yDensity = 0;
    qsizetype at = 2;
    while (at + 4 <= d.size()) {
        QCOMPARE(uchar(d[at]), uchar(0xFF));
        const uchar marker = uchar(d[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA) {
            scan = true;
            break;
        }
        const int length = bigEndian16(d, at + 2);
        QVERIFY(length >= 2 && at + 2 + length <= d.size());
        const qsizetype body = at + 4;
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            frames << marker;
            QVERIFY(length >= 8);
            frameHeight = bigEndian16(d, body + 1);
            frameWidth = bigEndian16(d, body + 3);
            components = uchar(d[body + 5]);
        } else if (marker == 0xE0 && length >= 16 && d.mid(body, 5) == QByteArray("JFIF\0", 5)) {
            jfif = true;
            units = uchar(d[body + 7]);
            xDensity = bigEndian16(d, body + 8);
            yDensity = bigEndian16(d, body + 10);
        }
        at += 2 + length;
    }
    QVERIFY(scan);
    QCOMPARE(frames, QList<int>{0xC0});  // baseline only: no progressive 0xC2, nor any other kind
    QCOMPARE(components, 3);
    QCOMPARE(frameWidth, width);
    QCOMPARE(frameHeight, height);
    QVERIFY(jfif);
    QCOMPARE(units, 1);  // dots per inch
    QCOMPARE(xDensity, dpi);
    QCOMPARE(yDensity, dpi);
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
