// The language server as an editor meets it: `yanchuan-toolbox --lsp` on
// pipes, a 100 KB template open. Times a keystroke's change notification to
// the published diagnostics, and completion and hover requests to their
// responses (p50, p99, maximum of each); then the server's private dirty
// memory (Private_Dirty of /proc/PID/smaps_rollup) with a 1 MB document
// open. Exits 0 when the targets are met, 1 when one is missed, 2 when it
// could not run.
//   lsp PROGRAM [RUNS]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

QString templateOf(qsizetype bytes)
{
    const QString chunk =
        u"<div class=\"list\">\n{dede:arclist row='10' titlelen='30' orderby='pubdate'}\n"
        "<li><a href='[field:arcurl/]'>[field:title/]</a> [field:pubdate function=\"MyDate('m-d',@me)\"/]</li>\n"
        "{/dede:arclist}\n</div>\n<p>{dede:field.title/} - {dede:global.cfg_webname/}</p>\n"_qs;
    QString out;
    while (out.toUtf8().size() < bytes)
        out += chunk;
    return out;
}

// Speaks the LSP base protocol over the child's pipes. send frames each JSON object behind a
// Content-Length header, and next cuts whole frames back out of `buffer`, which may hold part of a
// message or several messages at once.
class Client {
public:
    bool start(const QString &program)
    {
        process.start(program, {u"--lsp"_qs});
        // Waits at most 10 s. main turns a false return into exit code 2.
        return process.waitForStarted(10000);
    }
    void send(const QJsonObject &o)
    {
        // Content-Length counts bytes, and the body is already a UTF-8 QByteArray, so its size is
        // the value to send.
        const QByteArray body = QJsonDocument(o).toJson(QJsonDocument::Compact);
        process.write("Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }
    // The next message, waiting for it.
    std::optional<QJsonObject> next()
    {
        for (;;) {
            // A frame is complete once the blank line is present and Content-Length bytes follow
            // it. The length is the text after the first colon in the buffer. For example,
            // "Content-Length: 52\r\n\r\n" gives colon 14, end 18 and length 52, so 74 bytes must
            // be buffered.
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end >= 0) {
                const qsizetype colon = buffer.indexOf(':');
                const qsizetype length = buffer.mid(colon + 1, end - colon - 1).trimmed().toLongLong();
                if (buffer.size() >= end + 4 + length) {
                    const QJsonObject o = QJsonDocument::fromJson(buffer.mid(end + 4, length)).object();
                    // Drops exactly this frame and keeps any bytes after it for the next call.
                    buffer.remove(0, end + 4 + length);
                    return o;
                }
            }
            // Waits up to 30 s for more output. A timeout or the server's exit yields nullopt,
            // which every caller treats as failure.
            if (!process.waitForReadyRead(30000))
                return std::nullopt;
            buffer += process.readAllStandardOutput();
        }
    }
    // Reads messages until one satisfies `wanted`. Notifications and responses in between are
    // discarded, so one predicate can skip unrelated traffic.
    std::optional<QJsonObject> waitFor(const std::function<bool(const QJsonObject &)> &wanted)
    {
        while (std::optional<QJsonObject> o = next())
            if (wanted(*o))
                return o;
        return std::nullopt;
    }
    QProcess process;
    QByteArray buffer;
};

struct Figures {
    double p50, p99, max;
};

// Takes a copy, sorts it and picks nearest-rank values at index floor(q·n), clamped to n−1. With
// 500 samples, p50 is ms[250] and p99 is ms[495]. With 10 samples, p99 is ms[9], the maximum.
Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))]; };
    return {at(0.5), at(0.99), ms.back()};
}

// Only an identifier: the text always travels inside didOpen, never through this path.
const QString uri = u"file:///bench/templets/default/index.htm"_qs;

QJsonObject position(int line, int character) { return QJsonObject{{u"line"_qs, line}, {u"character"_qs, character}}; }

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: lsp PROGRAM [RUNS]\n", stderr);
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    // A given count is raised to at least 10; atoi of a non-number gives 0 and so becomes 10.
    const int runs = argc > 2 ? std::max(10, atoi(argv[2])) : 500;

    Client c;
    if (!c.start(program)) {
        std::fputs("lsp: the server did not start\n", stderr);
        return 2;
    }
    int id = 0;
    c.send(QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs},
                       {u"id"_qs, ++id},
                       {u"method"_qs, u"initialize"_qs},
                       {u"params"_qs, QJsonObject{{u"capabilities"_qs, QJsonObject{}}}}});
    // The initialize response is found by its id. Its content is not inspected.
    if (!c.waitFor([&](const QJsonObject &o) { return o.value(u"id"_qs).toInt() == id; }))
        return 2;
    const QString text = templateOf(100 * 1024);
    c.send(QJsonObject{
        {u"jsonrpc"_qs, u"2.0"_qs},
        {u"method"_qs, u"textDocument/didOpen"_qs},
        {u"params"_qs,
         QJsonObject{
             {u"textDocument"_qs,
              QJsonObject{
                  {u"uri"_qs, uri}, {u"languageId"_qs, u"html"_qs}, {u"version"_qs, 1}, {u"text"_qs, text}}}}}});
    // Matches the diagnostics for one version only, so a publish left over from an earlier edit
    // cannot end a later timing.
    auto diagnosticsOf = [](int version) {
        return [version](const QJsonObject &o) {
            return o.value(u"method"_qs).toString() == u"textDocument/publishDiagnostics"
                && o.value(u"params"_qs).toObject().value(u"version"_qs).toInt() == version;
        };
    };
    if (!c.waitFor(diagnosticsOf(1)))
        return 2;

    // Keystrokes: a character typed in the middle of the text, one at a time.
    std::vector<double> change, completion, hover;
    const int middle = int(text.count(u'\n') / 2);
    QElapsedTimer t;
    // Versions start at 2 because didOpen used 1. Even versions insert "x" at column 0 of the
    // middle line, and odd versions delete the range 0..1 again. The text therefore alternates
    // between the original and one extra character.
    for (int v = 2; v < runs + 2; ++v) {
        const QJsonObject edit{
            {u"range"_qs,
             QJsonObject{{u"start"_qs, position(middle, 0)}, {u"end"_qs, position(middle, v % 2 ? 1 : 0)}}},
            {u"text"_qs, v % 2 ? u""_qs : u"x"_qs}};
        // The timer starts before the message is serialised, so each figure includes writing the
        // pipe and reading every message up to the match.
        t.start();
        c.send(QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs},
                           {u"method"_qs, u"textDocument/didChange"_qs},
                           {u"params"_qs,
                            QJsonObject{{u"textDocument"_qs, QJsonObject{{u"uri"_qs, uri}, {u"version"_qs, v}}},
                                        {u"contentChanges"_qs, QJsonArray{edit}}}}});
        if (!c.waitFor(diagnosticsOf(v)))
            return 2;
        change.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // Line 1 is the arclist opener: inside it after "{dede:arclist " and on "titlelen".
    for (int i = 0; i < runs; ++i) {
        // Completion and then hover are sent one at a time, each awaited before the next, so
        // requests never overlap. `into` picks the vector that receives the time.
        for (auto [method, character, into] : {std::tuple{u"textDocument/completion"_qs, 14, &completion},
                                               std::tuple{u"textDocument/hover"_qs, 26, &hover}}) {
            t.start();
            c.send(QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs},
                               {u"id"_qs, ++id},
                               {u"method"_qs, method},
                               {u"params"_qs,
                                QJsonObject{{
                                                u"textDocument"_qs,
                                                QJsonObject{{u"uri"_qs, uri}},
                                            },
                                            {u"position"_qs, position(1, character)}}}});
            const int wanted = id;
            if (!c.waitFor([&](const QJsonObject &o) { return o.value(u"id"_qs).toInt() == wanted; }))
                return 2;
            into->push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }

    // A 1 MB document open instead: the server's private memory.
    c.send(QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs},
                       {u"method"_qs, u"textDocument/didClose"_qs},
                       {u"params"_qs, QJsonObject{{u"textDocument"_qs, QJsonObject{{u"uri"_qs, uri}}}}}});
    // Version 1000000 lets diagnosticsOf tell this document's publish apart from those of the
    // change loop, whose versions end at runs + 1.
    c.send(QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs},
                       {u"method"_qs, u"textDocument/didOpen"_qs},
                       {u"params"_qs,
                        QJsonObject{{u"textDocument"_qs,
                                     QJsonObject{{u"uri"_qs, uri},
                                                 {u"languageId"_qs, u"html"_qs},
                                                 {u"version"_qs, 1000000},
                                                 {u"text"_qs, templateOf(1024 * 1024)}}}}}});
    if (!c.waitFor(diagnosticsOf(1000000)))
        return 2;
    // Read only after the 1 MB document's diagnostics have arrived, so the figure includes
    // handling it. If the file cannot be opened, or has no Private_Dirty line, the printed value
    // stays -1.
    QFile smaps(u"/proc/%1/smaps_rollup"_qs.arg(c.process.processId()));
    double privateDirtyMiB = -1;
    if (smaps.open(QIODevice::ReadOnly))
        for (const QByteArray &line : smaps.readAll().split('\n'))
            if (line.startsWith("Private_Dirty:"))
                privateDirtyMiB = line.mid(14).trimmed().split(' ').value(0).toDouble() / 1024;

    // The shutdown response is not awaited. exit follows at once, and the process gets up to 10 s
    // to end.
    c.send(QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs}, {u"id"_qs, ++id}, {u"method"_qs, u"shutdown"_qs}});
    c.send(QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs}, {u"method"_qs, u"exit"_qs}});
    c.process.waitForFinished(10000);

    bool met = true;
    std::printf("Language server (--lsp on pipes, a 100 KB template, %d runs each):\n", runs);
    // Only p99 decides the result: under 20 ms for a change, under 5 ms for each request. Memory
    // is printed but not judged.
    for (auto [name, values, target] : {std::tuple{"change to published diagnostics", &change, 20.0},
                                        std::tuple{"completion request to response", &completion, 5.0},
                                        std::tuple{"hover request to response", &hover, 5.0}}) {
        const Figures f = figures(*values);
        const bool ok = f.p99 < target;
        met = met && ok;
        std::printf("  %-34s p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms  (target p99 < %.0f ms)%s\n", name, f.p50, f.p99,
                    f.max, target, ok ? "" : "  MISSED");
    }
    std::printf("  private dirty memory with a 1 MB document open: %.1f MiB\n", privateDirtyMiB);
    return met ? 0 : 1;
}
