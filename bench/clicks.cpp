// In-process click benchmark: the main window on Qt's offscreen platform
// with a recording platform, and
//  - for each kind of action the time from a click to the replaced text,
//    clicks repeated many times. Actions run synchronously, so the text read
//    right after click() returns is the result. Between clicks (untimed) the
//    box is set to a sentinel and pending events, the repaint among them, are
//    processed, as between a user's clicks;
//  - the first visit to each tab page of a fresh main window, from the click
//    on its tab to the end of the page's first paint;
//  - the opening of each picker and demo window, from the click on its button
//    to the end of the window's first paint;
//  - the first Ctrl+F of a fresh main window, from the key to the end of the
//    search box's first paint: the index of the pages and the tag reference,
//    pinyin included, is built on the way;
//    each of these three is held to one frame (16 ms) at p99;
//  - each keystroke in the search box over the whole index, from the key to
//    the refilled list (its paint follows, untimed), held to 2 ms at p99.
//
// usage: clicks [-n CLICKS] [-w WINDOWS]
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/main_window.h"
#include "app/runtime.h"
#include "fake_platform.h"
#include "ui/view/appearance.h"
#include "ui/view/search_box.h"
#include "ui/view/widgets.h"
#include "windows/catalogue.h"
#include "windows/main/frame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int warmUp = 200;
constexpr double boundUs = 1000;
constexpr double frameUs = 16000;
constexpr double keystrokeUs = 2000;

struct Case {
    const char *kind;
    std::string what;
    bool bound;                      // held to the 1 ms bound
    std::function<void()> prepare;   // untimed, before every click
    std::function<QString()> click;  // timed: the click and the read-back of its result
    QString expected;                // what the read-back must be
};

struct Result {
    double p50 = 0, p99 = 0, max = 0;
    int wrong = 0;
};

double rankUs(const std::vector<double> &sorted, double q)
{
    // Nearest rank: the smallest value with at least q of the samples at or below it.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

// The offscreen platform warns on every raise() of a modal window, and on
// every popup it cannot let grab the keyboard or take its size hints; those
// are noise here, anything else goes through.
QtMessageHandler defaultHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    defaultHandler(type, context, message);
}

Result summarise(std::vector<double> us)
{
    Result r;
    std::sort(us.begin(), us.end());
    r.p50 = rankUs(us, 0.50);
    r.p99 = rankUs(us, 0.99);
    r.max = us.back();
    return r;
}

Result measure(const Case &c, int clicks)
{
    Result r;
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(clicks));
    for (int i = -warmUp; i < clicks; ++i) {
        c.prepare();
        QCoreApplication::processEvents();
        const Clock::time_point t0 = Clock::now();
        const QString got = c.click();
        const Clock::time_point t1 = Clock::now();
        if (got != c.expected)
            ++r.wrong;
        if (i >= 0)
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    const Result timed = summarise(std::move(us));
    r.p50 = timed.p50;
    r.p99 = timed.p99;
    r.max = timed.max;
    return r;
}

// The button of that name, its page built first if need be.
QAbstractButton *button(MainWindow &w, std::string_view name)
{
    for (std::size_t i = 0; i < w.spec().pages.size(); ++i)
        for (const ui::ControlSpec &c : w.spec().pages[i].controls)
            if (c.name == name)
                w.buildPage(static_cast<int>(i));
    auto *b = w.control<QAbstractButton>(name);
    if (!b) {
        std::fprintf(stderr, "clicks: the main window has no button %.*s\n", static_cast<int>(name.size()),
                     name.data());
        std::exit(2);
    }
    return b;
}

// Shows the page that holds the control, as a user would have it before clicking.
void showPageOf(MainWindow &w, QWidget *control)
{
    ui::TabControl *tabs = w.tabControl();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->page(i)->isAncestorOf(control))
            tabs->setCurrentIndex(i);
}

// Stops the clock once a widget it is looking for has painted for the first
// time: that paint event has been handled when the next queued call runs.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(std::function<bool(QWidget *)> lookingFor) : lookingFor_(std::move(lookingFor))
    {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    bool finished() const { return done != Clock::time_point{}; }
    Clock::time_point done{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted_ && watched->isWidgetType()
            && lookingFor_(static_cast<QWidget *>(watched))) {
            painted_ = true;
            QTimer::singleShot(0, this, [this] { done = Clock::now(); });
        }
        return false;
    }

private:
    std::function<bool(QWidget *)> lookingFor_;
    bool painted_ = false;
};

double sinceUs(Clock::time_point t0, Clock::time_point t1)
{
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

// The first visit to page `index` of a fresh main window: the click on its
// tab, until the page has painted.
double firstVisitUs(int index)
{
    FakePlatform platform;
    MainWindow window;
    ui::Runtime runtime(catalogue::all(), platform, window);
    window.show();
    QCoreApplication::processEvents();
    QWidget *page = window.tabControl()->page(index);
    QTabBar *bar = window.tabControl()->tabBar();
    const QPoint tab = bar->tabRect(index).center();
    FirstPaint paint([page](QWidget *w) { return page->isAncestorOf(w); });
    const Clock::time_point t0 = Clock::now();
    QMouseEvent press(QEvent::MouseButtonPress, tab, bar->mapToGlobal(tab), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(bar, &press);
    while (!paint.finished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return sinceUs(t0, paint.done);
}

// The opening of the window that `opener` shows: the click, until the window
// has painted; it is closed afterwards, off the clock.
double openingUs(MainWindow &window, ui::Runtime &runtime, QAbstractButton *opener)
{
    FirstPaint paint([&window](QWidget *w) { return w->window() != &window; });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (paint.finished())
            if (ui::Window *modal = runtime.modalWindow())
                modal->close();
    });
    poll.start(0);
    const Clock::time_point t0 = Clock::now();
    opener->click();  // returns once the window has been closed
    poll.stop();
    return sinceUs(t0, paint.done);
}

// The first Ctrl+F of a fresh main window: the key, until the search box has
// painted; the box is closed afterwards, off the clock.
double firstSearchUs()
{
    FakePlatform platform;
    MainWindow window;
    ui::Runtime runtime(catalogue::all(), platform, window);
    window.show();
    QCoreApplication::processEvents();
    QWidget *output = window.control(ui::outputBox);
    output->setFocus();
    FirstPaint paint([](QWidget *w) { return qobject_cast<ui::SearchBox *>(w->window()) != nullptr; });
    const Clock::time_point t0 = Clock::now();
    QTest::keyClick(output, Qt::Key_F, Qt::ControlModifier);
    while (!paint.finished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (auto *box = window.findChild<ui::SearchBox *>())
        box->close();
    QCoreApplication::processEvents();
    return sinceUs(t0, paint.done);
}

// Keystrokes in an open search box: each query typed a character at a time
// and taken back a character at a time, over and over until `count` keys
// have been timed, each from the key to the refilled list.
std::vector<double> keystrokesUs(MainWindow &window, int count, int &empty)
{
    ui::SearchBox *box = window.openSearch();
    QLineEdit *edit = box->lineEdit();
    const QString queries[] = {u"wzbt"_qs,   u"arclist"_qs,     u"wen zhang biao ti"_qs, u"cfg_"_qs,
                               u"typeid"_qs, u"调用条数"_qs,    u"arclist btcd"_qs,      u"[field:title/]"_qs,
                               u"a"_qs,      u"list orderby"_qs};
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(count));
    const auto timed = [&](auto key) {
        const Clock::time_point t0 = Clock::now();
        key();
        const Clock::time_point t1 = Clock::now();
        if (us.size() < static_cast<std::size_t>(count))
            us.push_back(sinceUs(t0, t1));
        QCoreApplication::processEvents();  // the list's paint, between keys
    };
    empty = 0;
    while (us.size() < static_cast<std::size_t>(count)) {
        for (const QString &query : queries) {
            for (QChar c : query)
                timed([&] {
                    QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
                    QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
                });
            const QAbstractItemModel *rows = box->resultList()->model();
            if (!(rows->flags(rows->index(0, 0)) & Qt::ItemIsSelectable))
                ++empty;  // every query finds something: its first row is an entry, not 没有找到
            for (qsizetype i = 0; i < query.size(); ++i)
                timed([&] { QTest::keyClick(edit, Qt::Key_Backspace); });
        }
    }
    box->close();
    QCoreApplication::processEvents();
    return us;
}

}  // namespace

int main(int argc, char *argv[])
{
    int clicks = 10000;
    int windows = 200;
    int opt;
    while ((opt = ::getopt(argc, argv, "n:w:h")) != -1) {
        if (opt == 'n' && std::atoi(optarg) > 0) {
            clicks = std::atoi(optarg);
        } else if (opt == 'w' && std::atoi(optarg) > 0) {
            windows = std::atoi(optarg);
        } else {
            std::fprintf(stderr,
                         "usage: clicks [-n CLICKS] [-w WINDOWS]   (default 10000 clicks per kind, "
                         "200 fresh windows per page and openings per window)\n");
            return 2;
        }
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    ui::applyAppearance(app);

    FakePlatform platform;
    MainWindow window;
    ui::Runtime runtime(catalogue::all(), platform, window);
    window.show();
    QCoreApplication::processEvents();

    const QString sentinel = QStringLiteral("-");
    auto resetBox = [&](std::string_view box) { return [&window, &sentinel, box] { window.setText(box, sentinel); }; };
    auto clickAndRead = [&](std::string_view name, std::string_view box) {
        QAbstractButton *b = button(window, name);
        showPageOf(window, b);
        return [&window, b, box] {
            b->click();
            return window.text(box);
        };
    };

    // A picker's radio lives in a modal window; its bound action is run the
    // way the picker's click runs it.
    const ui::EventBinding *pickerRadio =
        ui::findBinding(catalogue::all().bindings, "LinkTypePicker", "单选框1", ui::Event::Click);
    if (!pickerRadio) {
        std::fprintf(stderr, "clicks: LinkTypePicker has no binding for 单选框1\n");
        return 2;
    }

    // Every page built, as after a user has visited them, so that the
    // fields on them can be filled.
    for (int i = 0; i < window.tabControl()->count(); ++i)
        window.buildPage(i);
    window.setText("编辑框4", QStringLiteral("8"));
    window.setText("编辑框26", QStringLiteral("10"));
    window.setText("组合框1", QStringLiteral("month"));
    window.setText("组合框2", QStringLiteral("1"));

    std::vector<Case> cases;
    cases.push_back({"SetText", "单选框5 (snippet radio, home page)", true, resetBox(ui::outputBox),
                     clickAndRead("单选框5", ui::outputBox), QStringLiteral("type='top'")});
    cases.push_back({"SetText", "LinkTypePicker 单选框1 -> 编辑框18 (picker radio, via the runtime)", true,
                     resetBox("编辑框18"),
                     [&] {
                         runtime.run(pickerRadio->action, window);
                         return window.text("编辑框18");
                     },
                     QStringLiteral("image")});
    cases.push_back({"Compose", "按钮21 (one field)", true, resetBox(ui::outputBox),
                     clickAndRead("按钮21", ui::outputBox), QStringLiteral("row='8'")});
    cases.push_back({"Compose", "按钮19 (three fields, search page)", true, resetBox(ui::outputBox),
                     clickAndRead("按钮19", ui::outputBox),
                     QStringLiteral("{dede:tag row='10' sort='month' getall='1'}")});
    {
        QAbstractButton *copy = button(window, "按钮1");
        cases.push_back({"CopyOutput", "按钮1 (recording platform)", true,
                         [&] {
                             platform.calls.clear();
                             window.setText(ui::outputBox, QStringLiteral("{dede:arclist row='8'}"));
                         },
                         [&platform, copy] {
                             copy->click();
                             return platform.calls.isEmpty() ? QString() : platform.calls.last();
                         },
                         QStringLiteral("copy:{dede:arclist row='8'}")});
    }
    {
        // Open and close of a picker: the click returns once the modal window
        // has been closed from inside its own loop and deleted.
        QAbstractButton *open = button(window, "按钮9");
        showPageOf(window, open);
        cases.push_back({"ShowDialog", "按钮9 open + close of LinkTypePicker", false, [] {},
                         [&window, &runtime, open] {
                             auto seen = std::make_shared<QString>();
                             QTimer::singleShot(0, &window, [&runtime, seen] {
                                 if (ui::Window *modal = runtime.modalWindow()) {
                                     *seen = modal->objectName();
                                     modal->close();
                                 }
                             });
                             open->click();
                             return *seen;
                         },
                         QStringLiteral("LinkTypePicker")});
    }

    std::printf("In-process clicks: %d per kind after %d warm-up clicks, QT_QPA_PLATFORM=offscreen\n", clicks, warmUp);
    std::printf("%-11s %9s %9s %9s  %-10s %s\n", "kind", "p50 us", "p99 us", "max us", "p99<1ms", "control");
    bool allMet = true, allRight = true;
    for (const Case &c : cases) {
        const Result r = measure(c, clicks);
        const bool met = r.p99 < boundUs;
        if (c.bound)
            allMet = allMet && met;
        allRight = allRight && r.wrong == 0;
        std::printf("%-11s %9.1f %9.1f %9.1f  %-10s %s\n", c.kind, r.p50, r.p99, r.max,
                    !c.bound  ? "(no bound)"
                        : met ? "met"
                              : "MISSED",
                    c.what.c_str());
        if (r.wrong)
            std::printf("            %d clicks did not give %s\n", r.wrong, qPrintable(c.expected));
        std::fflush(stdout);
    }

    std::printf("\nFirst visit to each page of a fresh main window (%d windows each), click to painted page\n",
                windows);
    std::printf("%-11s %9s %9s %9s  %-10s %s\n", "", "p50 us", "p99 us", "max us", "p99<16ms", "page");
    for (int page = 1; page < window.tabControl()->count(); ++page) {
        std::vector<double> us;
        for (int i = 0; i < windows; ++i)
            us.push_back(firstVisitUs(page));
        const Result r = summarise(us);
        const bool met = r.p99 < frameUs;
        allMet = allMet && met;
        std::printf("%-11s %9.1f %9.1f %9.1f  %-10s %d %s\n", "page", r.p50, r.p99, r.max, met ? "met" : "MISSED", page,
                    qPrintable(window.tabControl()->tabBar()->tabText(page)));
        std::fflush(stdout);
    }

    std::printf("\nOpening each picker and demo window (%d times each), click to painted window\n", windows);
    std::printf("%-11s %9s %9s %9s  %-10s %s\n", "", "p50 us", "p99 us", "max us", "p99<16ms", "window");
    for (const ui::EventBinding &b : catalogue::all().bindings) {
        if (b.window != frame::mainWindow.key || b.action.kind != ui::ActionKind::ShowDialog)
            continue;
        QAbstractButton *opener = button(window, b.source);
        showPageOf(window, opener);
        QCoreApplication::processEvents();
        std::vector<double> us;
        for (int i = 0; i < windows; ++i)
            us.push_back(openingUs(window, runtime, opener));
        const Result r = summarise(us);
        const bool met = r.p99 < frameUs;
        allMet = allMet && met;
        std::printf("%-11s %9.1f %9.1f %9.1f  %-10s %.*s\n", "window", r.p50, r.p99, r.max, met ? "met" : "MISSED",
                    static_cast<int>(b.action.text.size()), b.action.text.data());
        std::fflush(stdout);
    }

    std::printf("\nFirst Ctrl+F of a fresh main window (%d windows), key to painted search box; the index of the\n"
                "pages and the tag reference, pinyin included, is built on the way\n",
                windows);
    std::printf("%-11s %9s %9s %9s  %-10s %s\n", "", "p50 us", "p99 us", "max us", "p99<16ms", "");
    {
        std::vector<double> us;
        for (int i = 0; i < windows; ++i)
            us.push_back(firstSearchUs());
        const Result r = summarise(us);
        const bool met = r.p99 < frameUs;
        allMet = allMet && met;
        std::printf("%-11s %9.1f %9.1f %9.1f  %-10s %s\n", "Ctrl+F", r.p50, r.p99, r.max, met ? "met" : "MISSED",
                    "first opening");
        std::fflush(stdout);
    }

    window.openSearch()->close();  // the index, built once
    std::printf("\nKeystrokes in the search box (%d), key to refilled list, over the whole index (%zu entries)\n",
                clicks, window.searchIndex()->size());
    std::printf("%-11s %9s %9s %9s  %-10s %s\n", "", "p50 us", "p99 us", "max us", "p99<2ms", "");
    {
        int empty = 0;
        const Result r = summarise(keystrokesUs(window, clicks, empty));
        const bool met = r.p99 < keystrokeUs;
        allMet = allMet && met;
        allRight = allRight && empty == 0;
        std::printf("%-11s %9.1f %9.1f %9.1f  %-10s %s\n", "keystroke", r.p50, r.p99, r.max, met ? "met" : "MISSED",
                    "typed and taken back: wzbt, arclist, wen zhang biao ti, 调用条数, …");
        if (empty)
            std::printf("            %d queries found nothing\n", empty);
        std::fflush(stdout);
    }

    if (!allRight)
        return 2;
    return allMet ? 0 : 1;
}
