// The template checker's benchmark:
//   checker engine [FILE]     the parse, and the check, of a generated 10 MB
//                             template or of FILE (the best of five runs);
//   checker keystroke         one keystroke's change (a character typed or
//                             deleted at a random place) and the check of the
//                             whole 100 KB template after it, 2000 times:
//                             p50, p99 and the maximum, against 16 ms at p99;
//   checker startup [-n RUNS] PROGRAM BARE
//                             `PROGRAM --check FILE` of one typical template
//                             and the bare QCoreApplication program BARE, each
//                             started the same way, alternately RUNS times
//                             (default 41), from just before the spawn to the
//                             reaped exit: the medians and the median ratio;
//   checker write FILE BYTES  writes the generated template of about BYTES.
// Exits 0 when the targets are met, 1 when one is missed, 2 when it cannot run.
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "dede/check.h"
#include "dede/template.h"

extern char **environ;

namespace {

constexpr double keystrokeTarget = 16.0;  // ms at p99

// A stretch of a typical DedeCMS 5.7 page: the head, the navigation, lists
// of documents with their fields, the channel loop and the footer's globals.
const char *const unit = R"tpl(<div class="main">
  <div class="nav">{dede:channel type='top' row='8' currentstyle="<li class='hover'><a href='~typelink~'>~typename~</a></li>"}
    <li><a href='[field:typelink/]'>[field:typename/]</a></li>{/dede:channel}
  </div>
  <h2>{dede:field.title/}</h2>
  <p class="info">{dede:field.pubdate function="MyDate('Y-m-d H:i',@me)"/} 来源：{dede:field.source/} 作者：{dede:field.writer/}</p>
  <ul class="list">
  {dede:arclist row='10' titlelen='30' orderby='pubdate' typeid='2'}
    <li><span>[field:pubdate function="MyDate('m-d',@me)"/]</span><a href="[field:arcurl/]" title="[field:title/]">[field:title/]</a></li>
  {/dede:arclist}
  </ul>
  {dede:channelartlist row='4' typeid='top'}
  <div class="box"><h3><a href="{dede:field name='typeurl'/}">{dede:field name='typename'/}</a></h3>
    <ul>{dede:arclist titlelen='28' row='6'}<li><a href="[field:arcurl/]">[field:title/]</a></li>{/dede:arclist}</ul>
  </div>
  {/dede:channelartlist}
  <div class="pages">{dede:pagelist listsize='5' listitem='info,index,end,pre,next,pageno'/}</div>
  <p>相关文章：</p>
  {dede:likearticle row='6' titlelen='24'}<a href="[field:arcurl/]">[field:title/]</a>{/dede:likearticle}
  <p class="footer">{dede:global.cfg_powerby/} {dede:global.cfg_beian/}</p>
</div>
)tpl";

QString generated(qsizetype bytes)
{
    const QString piece = QString::fromUtf8(unit);
    const qsizetype pieceBytes = qsizetype(std::strlen(unit));
    QString text = u"<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\" />\n"
                   "<title>{dede:field.title/}_{dede:global.cfg_webname/}</title>\n"
                   "<meta name=\"keywords\" content=\"{dede:field.keywords/}\" />\n</head>\n<body>\n"_qs;
    for (qsizetype written = text.size(); written < bytes; written += pieceBytes)
        text += piece;
    text += u"</body>\n</html>\n"_qs;
    return text;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[i];
}

// The generated 10 MB template, or the UTF-8 file given (for a comparison
// with DedeCMS's own parser on the same bytes).
int engine(const char *path)
{
    QString text;
    if (path) {
        QFile file(QString::fromLocal8Bit(path));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        text = QString::fromUtf8(file.readAll());
    } else {
        text = generated(10 * 1024 * 1024);
    }
    const double megabytes = double(text.toUtf8().size()) / (1024 * 1024);
    double bestParse = 1e18, bestCheck = 1e18;
    qsizetype tags = 0, findings = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        tags = dede::parseTemplate(text).size();
        bestParse = std::min(bestParse, double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        findings = dede::check(text).size();
        bestCheck = std::min(bestCheck, double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("Engine, %s of %.2f MB (%lld tags, %lld findings), best of 5:\n"
                "  parse %.1f ms (%.1f MB/s); check, its parse included, %.1f ms (%.1f MB/s)\n",
                path ? path : "a generated template", megabytes, static_cast<long long>(tags),
                static_cast<long long>(findings), bestParse, megabytes / (bestParse / 1000), bestCheck,
                megabytes / (bestCheck / 1000));
    return 0;
}

int keystroke()
{
    QString text = generated(100 * 1024);
    QRandomGenerator random(21);
    std::vector<double> times;
    for (int i = 0; i < 2000; ++i) {
        const qsizetype at = random.bounded(text.size());
        QElapsedTimer timer;
        timer.start();
        if (i % 2 == 0)
            text.insert(at, u'x');
        else
            text.remove(at, 1);
        const QList<dede::Finding> found = dede::check(text);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (found.size() < 0)
            return 2;
    }
    const double p99 = percentile(times, 0.99);
    std::printf("A keystroke on a 100 KB template, the whole text checked again, 2000 keystrokes:\n"
                "  p50 %.2f ms, p99 %.2f ms, max %.2f ms (target p99 < %.0f ms: %s)\n",
                percentile(times, 0.5), p99, *std::max_element(times.begin(), times.end()), keystrokeTarget,
                p99 < keystrokeTarget ? "met" : "MISSED");
    return p99 < keystrokeTarget ? 0 : 1;
}

// From just before the spawn to the reaped exit, in ms; -1 when it failed.
double timedRun(const std::vector<const char *> &argv)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char *const *>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) >= 2)
        return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

int startup(int runs, const char *program, const char *bare)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"index.htm"_qs);
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(generated(10 * 1024).toUtf8()) < 0)
        return 2;
    file.close();
    const QByteArray pathBytes = path.toLocal8Bit();
    const std::vector<const char *> check{program, "--check", pathBytes.constData(), nullptr};
    const std::vector<const char *> floor{bare, nullptr};
    std::vector<double> a, b, ratios;
    for (int run = -2; run < runs; ++run) {  // two runs to warm the caches first
        const double ta = timedRun(check), tb = timedRun(floor);
        if (ta < 0 || tb < 0) {
            std::fprintf(stderr, "checker: a run failed\n");
            return 2;
        }
        if (run < 0)
            continue;
        a.push_back(ta);
        b.push_back(tb);
        ratios.push_back(ta / tb);
    }
    std::printf("--check of one template (%lld bytes) from the spawn to the exit, against a bare QCoreApplication "
                "program, %d alternating runs:\n  %.2f ms against %.2f ms (medians), median ratio %.2f\n",
                static_cast<long long>(QFileInfo(path).size()), runs, percentile(a, 0.5), percentile(b, 0.5),
                percentile(ratios, 0.5));
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    const char *mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "engine") == 0 && argc <= 3)
        return engine(argc == 3 ? argv[2] : nullptr);
    if (std::strcmp(mode, "keystroke") == 0)
        return keystroke();
    if (std::strcmp(mode, "write") == 0 && argc == 4) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        const QByteArray bytes = generated(std::atoll(argv[3])).toUtf8();
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? 0 : 2;
    }
    if (std::strcmp(mode, "startup") == 0) {
        int runs = 41, i = 2;
        if (argc > 3 && std::strcmp(argv[2], "-n") == 0) {
            runs = std::atoi(argv[3]);
            i = 4;
        }
        if (runs > 0 && argc == i + 2)
            return startup(runs, argv[i], argv[i + 1]);
    }
    std::fputs("usage: checker engine [FILE] | keystroke | startup [-n RUNS] PROGRAM BARE | write FILE BYTES\n",
               stderr);
    return 2;
}
