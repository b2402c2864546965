// Big texts, in-process: the main window on Qt's offscreen platform with the
// real platform layer (its clipboard is then the application's own), one case
// at one size per process, so that the peak memory is that case's alone.
//
//   bigtext CASE MB
//
// Cases, each timed from the first key or click to the text on the clipboard
// or in the box, the repaint of the window included:
//   paste           MB of template lines on the clipboard; Ctrl+A and Ctrl+V
//                   in the output box, then "复制标签"; the clipboard must then
//                   hold the same text.
//   paste-one-line  the same with a text that has no line break.
//   field           a one-line value of MB on the clipboard; Ctrl+A and Ctrl+V
//                   in the parameter field 编辑框4, which keeps its first
//                   32,767 characters, then the builder 按钮21 beside it; the
//                   output box must hold "row='" + those characters + "'".
//
// Prints one line: time, the peak resident memory (VmHWM) and the idle
// footprint before the text was made, and whether the targets are met:
// within 1 s up to 10 MB and 5 s above, and a peak under
// 10 times the text's UTF-8 size plus the idle footprint. Exits 0 when met,
// 1 when missed, 2 when the result is wrong or the case cannot run.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/main_window.h"
#include "app/runtime.h"
#include "ui/platform/qt_platform.h"
#include "ui/view/appearance.h"
#include "ui/view/output_box.h"
#include "windows/catalogue.h"
#include "windows/main/frame.h"

namespace {

// The process's peak resident memory so far, in MiB.
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// About `bytes` of UTF-8: template lines with Chinese in them, each ended by
// a line break unless `oneLine`.
QString makeText(qsizetype bytes, bool oneLine)
{
    const QString line = QStringLiteral("<li><a href=\"[field:arcurl/]\">[field:title/]</a> 砚川标签 "
                                        "{dede:arclist row='10' titlelen='30'}</li>");
    const QString unit = line + (oneLine ? u' ' : u'\n');
    const qsizetype unitBytes = unit.toUtf8().size();
    QString out;
    out.reserve(bytes / unitBytes * unit.size() + unit.size());
    for (qsizetype b = 0; b + unitBytes <= bytes; b += unitBytes)
        out += unit;
    return out;
}

void key(QWidget *target, int k, Qt::KeyboardModifiers mods)
{
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods);
    QApplication::sendEvent(target, &release);
}

// The offscreen platform warns about things it cannot do; noise here.
QtMessageHandler defaultHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("This plugin does not support")))
        return;
    defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char *argv[])
{
    const char *kase = argc == 3 ? argv[1] : "";
    const int mb = argc == 3 ? std::atoi(argv[2]) : 0;
    const bool paste = !std::strcmp(kase, "paste") || !std::strcmp(kase, "paste-one-line");
    const bool builder = !std::strcmp(kase, "field");
    if ((!paste && !builder) || mb <= 0) {
        std::fprintf(stderr, "usage: bigtext paste|paste-one-line|field MB\n");
        return 2;
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    ui::applyAppearance(app);
    ui::QtPlatform platform;
    MainWindow window;
    ui::Runtime runtime(catalogue::all(), platform, window);
    window.show();
    QCoreApplication::processEvents();
    auto *box = window.control<ui::OutputBox>(ui::outputBox);
    auto *copy = window.control<QAbstractButton>("按钮1");
    auto *build = window.control<QAbstractButton>("按钮21");
    auto *field = window.control<QLineEdit>("编辑框4");
    if (!box || !copy || !build || !field)
        return 2;
    const double idle = peakMiB();

    const qsizetype bytes = qsizetype(mb) << 20;
    const QString text = makeText(bytes, !paste || !std::strcmp(kase, "paste-one-line"));
    QString expected;
    QElapsedTimer timer;
    qint64 pasted = 0;  // the paste into the field, of the whole time
    if (paste) {
        QGuiApplication::clipboard()->setText(text);
        box->setFocus();
        timer.start();
        key(box, Qt::Key_A, Qt::ControlModifier);
        key(box, Qt::Key_V, Qt::ControlModifier);
        window.repaint();
        copy->click();
        window.repaint();
        expected = text;
    } else {
        QGuiApplication::clipboard()->setText(text);
        field->setFocus();
        timer.start();
        key(field, Qt::Key_A, Qt::ControlModifier);
        key(field, Qt::Key_V, Qt::ControlModifier);
        window.repaint();
        pasted = timer.elapsed();
        build->click();
        window.repaint();
    }
    const qint64 ms = timer.elapsed();
    const double peak = peakMiB();
    if (!paste)  // made after the peak is read: the benchmark's own copy of the text
        expected = u"row='"_qs + text.left(field->maxLength()) + u"'"_qs;

    const QString got = paste ? QGuiApplication::clipboard()->text() : box->text();
    if (got != expected) {
        std::printf("%-15s %3d MB: WRONG result (%lld UTF-16 units, expected %lld)\n", kase, mb,
                    static_cast<long long>(got.size()), static_cast<long long>(expected.size()));
        return 2;
    }
    const qint64 timeBound = mb <= 10 ? 1000 : 5000;
    const double memoryBound = 10.0 * static_cast<double>(text.toUtf8().size()) / (1 << 20) + idle;
    const bool met = ms < timeBound && peak < memoryBound;
    std::printf("%-15s %3d MB: %6lld ms (< %lld s)   peak %7.1f MiB (idle %5.1f, bound %7.1f)  %s", kase, mb,
                static_cast<long long>(ms), static_cast<long long>(timeBound / 1000), peak, idle, memoryBound,
                met ? "met" : "MISSED");
    if (!paste)
        std::printf("  (paste %lld ms, builder %lld ms)", static_cast<long long>(pasted),
                    static_cast<long long>(ms - pasted));
    std::printf("\n");
    return met ? 0 : 1;
}
