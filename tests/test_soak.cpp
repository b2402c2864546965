// A long run of random user events on the real X server: clicks on every
// kind of control, pickers and demo windows opened and closed, tab switches,
// typing into fields and combo boxes, copies. The process must stay alive,
// print no warning, and its resident memory must not keep growing.
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QTest>

#include "helpers.h"
#include "ui/platform/qt_platform.h"
#include "windows/catalogue.h"

namespace {

// The real clipboard; the browser, the editor and the message box are only recorded.
class SoakPlatform final : public ui::Platform {
public:
    ui::QtPlatform real;
    int others = 0;
    bool copyText(const QString &text) override { return real.copyText(text); }
    bool openUrl(const QString &) override { return ++others > 0; }
    bool startProgram(const QString &, bool) override { return ++others > 0; }
    void message(const QString &) override { ++others; }
    void windowShown(QWidget &window) override { real.windowShown(window); }
    QString chooseFile(QWidget &, const QString &, const QString &) override
    {
        ++others;
        return {};
    }
};

int warnings = 0;
QtMessageHandler previousHandler = nullptr;
void countWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++warnings;
    previousHandler(type, context, message);
}

long residentKiB()
{
    QFile status(u"/proc/self/status"_qs);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

QString randomText(QRandomGenerator &rng)
{
    static const QString alphabet = u"abcxyz0123456789 '\"{}[]/\\标题栏目文章"_qs;
    QString s;
    const int n = rng.bounded(12);
    for (int i = 0; i < n; ++i)
        s += alphabet.at(rng.bounded(alphabet.size()));
    return s;
}

}  // namespace

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ui::applyAppearance(*qApp);
        previousHandler = qInstallMessageHandler(countWarnings);
    }
    void randomUserEvents();

private:
    void oneEvent(MainWindow &w, QRandomGenerator &rng);
    void insideModal(ui::Window &modal, QRandomGenerator &rng);
    std::vector<std::string_view> names_;
    std::vector<std::string_view> openers_;
    ui::Runtime *runtime_ = nullptr;
};

void TestSoak::insideModal(ui::Window &modal, QRandomGenerator &rng)
{
    // A few clicks on the picker's radio buttons (a demo window has none), then Esc.
    const auto radios = modal.clientArea()->findChildren<QAbstractButton *>();
    for (int i = 0, n = rng.bounded(4); i < n && !radios.isEmpty(); ++i) {
        QAbstractButton *b = radios.at(rng.bounded(radios.size()));
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == &modal ? focus : &modal, Qt::Key_Escape);
}

void TestSoak::oneEvent(MainWindow &w, QRandomGenerator &rng)
{
    const int kind = rng.bounded(100);
    if (kind < 10) {  // switch pages by clicking a tab
        QTabBar *bar = w.tabControl()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(rng.bounded(bar->count())).center());
        return;
    }
    if (kind < 14) {  // open a picker or demo window
        const std::string_view name = openers_[rng.bounded(static_cast<int>(openers_.size()))];
        QTimer::singleShot(0, &w, [this, &w, &rng] {
            if (ui::Window *modal = runtime_->modalWindow())
                insideModal(*modal, rng);
        });
        testing::clickControl(w, name);
        return;
    }
    if (kind < 16) {  // copy
        testing::clickControl(w, "按钮1");
        return;
    }
    if (kind < 18) {  // a menu item that leads out of the tool (recorded only)
        const auto menus = w.menuBar()->actions();
        QMenu *menu = menus.at(1 + rng.bounded(menus.size() - 1))->menu();
        if (!menu->actions().isEmpty())
            menu->actions().at(rng.bounded(menu->actions().size()))->trigger();
        return;
    }
    const std::string_view name = names_[rng.bounded(static_cast<int>(names_.size()))];
    QWidget *c = testing::controlOn(w, name);
    if (auto *edit = qobject_cast<QLineEdit *>(c)) {
        testing::clickControl(w, name);
        if (rng.bounded(3) == 0)
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        testing::typeText(edit, randomText(rng));
    } else if (auto *combo = qobject_cast<QComboBox *>(c)) {
        testing::clickControl(w, name);
        if (rng.bounded(2))
            combo->setCurrentIndex(rng.bounded(combo->count()));
        else
            testing::typeText(testing::fieldOf(combo), randomText(rng));
    } else if (c == w.control(ui::outputBox)) {
        testing::clickControl(w, name);
        testing::typeText(c, randomText(rng));
        if (rng.bounded(4) == 0)
            QTest::keyClick(c, Qt::Key_Return);
    } else if (c) {
        testing::clickControl(w, name);
        if (rng.bounded(8) == 0 && qobject_cast<QAbstractButton *>(c))
            QTest::keyClick(c, rng.bounded(2) ? Qt::Key_Down : Qt::Key_Up);
    }
}

void TestSoak::randomUserEvents()
{
    constexpr int totalEvents = 20000;
    constexpr int warmUpEvents = 3000;
    constexpr qint64 timeLimitMs = 20 * 60 * 1000;

    SoakPlatform platform;
    MainWindow w;
    ui::Runtime runtime(catalogue::all(), platform, w);
    runtime_ = &runtime;
    runtime.showMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // Everything a user can click or type into, but the exit item and the
    // buttons that open windows (those are driven separately).
    for (const ui::ControlSpec &c : frame::mainWindow.controls)
        if (c.kind != ui::ControlKind::TabControl)
            names_.push_back(c.name);
    for (const ui::PageSpec &page : frame::mainWindow.pages)
        for (const ui::ControlSpec &c : page.controls)
            names_.push_back(c.name);
    for (const ui::EventBinding &b : catalogue::all().bindings)
        if (b.window == "MainWindow" && b.action.kind == ui::ActionKind::ShowDialog)
            openers_.push_back(b.source);
    std::erase_if(names_, [this](std::string_view n) {
        return std::find(openers_.begin(), openers_.end(), n) != openers_.end();
    });
    QVERIFY(openers_.size() == 10);

    QRandomGenerator rng(20261212);
    QElapsedTimer timer;
    timer.start();
    long afterWarmUp = 0;
    int done = 0;
    for (; done < totalEvents && timer.elapsed() < timeLimitMs; ++done) {
        if (done == warmUpEvents) {
            QCoreApplication::processEvents();
            afterWarmUp = residentKiB();
        }
        oneEvent(w, rng);
        QVERIFY(!runtime.modalWindow());
        QVERIFY(w.isVisible());
        if (QTest::currentTestFailed())
            return;
    }
    QCoreApplication::processEvents();
    const long atEnd = residentKiB();
    qInfo("%d events in %lld ms; resident memory after warm-up %ld KiB, at the end %ld KiB", done, timer.elapsed(),
          afterWarmUp, atEnd);
    QCOMPARE(done, totalEvents);
    QCOMPARE(warnings, 0);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed blocks in quarantine: memory grows by design.
    Q_UNUSED(atEnd);
#else
    QVERIFY2(atEnd - afterWarmUp < 2048, "resident memory grew by 2 MB or more after warm-up");
#endif
}

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
