// In-process click benchmark: the main window on Qt's offscreen platform
// with a recording platform, and for each kind of action the time from a
// click to the replaced text, clicks repeated many times. Actions run
// synchronously, so the text read right after click() returns is the result.
// Between clicks (untimed) the box is set to a sentinel and pending events,
// the repaint among them, are processed, as between a user's clicks.
//
// usage: clicks [-n CLICKS]
#include <QAbstractButton>
#include <QApplication>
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

#include "fake_platform.h"
#include "ui/view/appearance.h"
#include "ui/view/widgets.h"
#include "windows/main/frame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int warmUp = 200;
constexpr double boundUs = 1000;

struct Case {
    const char *kind;
    std::string what;
    bool bound;                       // held to the 1 ms bound
    std::function<void()> prepare;    // untimed, before every click
    std::function<QString()> click;   // timed: the click and the read-back of its result
    QString expected;                 // what the read-back must be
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

// The offscreen platform warns on every raise() of a modal window; that
// one is noise here, anything else goes through.
QtMessageHandler defaultHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("does not support raise()")))
        return;
    defaultHandler(type, context, message);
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
    std::sort(us.begin(), us.end());
    r.p50 = rankUs(us, 0.50);
    r.p99 = rankUs(us, 0.99);
    r.max = us.back();
    return r;
}

QAbstractButton *button(MainWindow &w, std::string_view name)
{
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

}  // namespace

int main(int argc, char *argv[])
{
    int clicks = 10000;
    int opt;
    while ((opt = ::getopt(argc, argv, "n:h")) != -1) {
        if (opt == 'n' && std::atoi(optarg) > 0) {
            clicks = std::atoi(optarg);
        } else {
            std::fprintf(stderr, "usage: clicks [-n CLICKS]   (default 10000 per kind)\n");
            return 2;
        }
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    ui::applyAppearance(app);

    FakePlatform platform;
    MainWindow window(platform);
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
    const ui::EventBinding *pickerRadio = window.runtime().binding("LinkTypePicker", "单选框1", ui::Event::Click);
    if (!pickerRadio) {
        std::fprintf(stderr, "clicks: LinkTypePicker has no binding for 单选框1\n");
        return 2;
    }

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
                         window.runtime().run(pickerRadio->action, window);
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
                         [&window, open] {
                             auto seen = std::make_shared<QString>();
                             QTimer::singleShot(0, &window, [&window, seen] {
                                 if (ui::Window *modal = window.runtime().modalWindow()) {
                                     *seen = modal->objectName();
                                     modal->close();
                                 }
                             });
                             open->click();
                             return *seen;
                         },
                         QStringLiteral("LinkTypePicker")});
    }

    std::printf("In-process clicks: %d per kind after %d warm-up clicks, QT_QPA_PLATFORM=offscreen\n", clicks,
                warmUp);
    std::printf("%-11s %9s %9s %9s  %-10s %s\n", "kind", "p50 us", "p99 us", "max us", "p99<1ms", "control");
    bool allMet = true, allRight = true;
    for (const Case &c : cases) {
        const Result r = measure(c, clicks);
        const bool met = r.p99 < boundUs;
        if (c.bound)
            allMet = allMet && met;
        allRight = allRight && r.wrong == 0;
        std::printf("%-11s %9.1f %9.1f %9.1f  %-10s %s\n", c.kind, r.p50, r.p99, r.max,
                    !c.bound ? "(no bound)" : met ? "met" : "MISSED", c.what.c_str());
        if (r.wrong)
            std::printf("            %d clicks did not give %s\n", r.wrong, qPrintable(c.expected));
        std::fflush(stdout);
    }
    if (!allRight)
        return 2;
    return allMet ? 0 : 1;
}
