#include "app/check_command.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dede/check.h"
#include "dede/encoding.h"

namespace cli {

namespace {

// A template is tens of kilobytes; past this a file is refused with a message
// rather than held in memory three times over (bytes, text, the parse).
constexpr qint64 maxFileBytes = 32 * 1024 * 1024;
constexpr qint64 readChunk = 64 * 1024;

const char usage[] =
    "用法：yanchuan-toolbox --check [选项] 路径…\n"
    "检查 DedeCMS 5.7 模板，每个问题一行：路径:行:列: error|warning|note: 说明 [规则]\n"
    "路径可以是文件、文件夹（其中所有 .htm 和 .html 文件，含子文件夹，按路径排序）或 -（标准输入）。\n"
    "\n"
    "  --format=text|json          输出格式，默认 text；json 是一个数组，每个问题一个对象\n"
    "  --encoding=auto|utf-8|gbk   文件编码，默认 auto：是有效的 UTF-8 就按 UTF-8，否则按 GBK/GB18030\n"
    "  --fail-level=error|warning  哪一级问题使退出码为 1，默认 error\n"
    "  --engine=auto|page|inner|dedetemplate|lurd|php\n"
    "                              按哪个模板引擎的规则检查，默认 auto：按文件所在的文件夹和其中的标签判断\n"
    "  --help                      显示本说明\n"
    "\n"
    "退出码：0 没有达到该级别的问题；1 有；2 用法错误，或有文件无法读取（其余文件照常检查）。\n"
    "汇总（检查的文件数，各级问题数）写在标准错误上。\n";

enum class Format { Text, Json };

struct Options {
    Format format = Format::Text;
    dede::Encoding encoding = dede::Encoding::Auto;
    dede::Severity failLevel = dede::Severity::Error;
    dede::Engine engine = dede::Engine::Auto;
    QStringList paths;
};

void write(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

int usageError(const QString &message)
{
    write(stderr, u"yanchuan-toolbox --check：%1\n"_qs.arg(message));
    write(
        stderr,
        u"用法：yanchuan-toolbox --check [--format=text|json] [--encoding=auto|utf-8|gbk] "
        "[--fail-level=error|warning] [--engine=auto|page|inner|dedetemplate|lurd|php] 路径…（--help 显示说明）\n"_qs);
    return 2;
}

// Reads the arguments into `options`; an empty message means they are sound.
QString parseArguments(int argc, char *argv[], Options &options, bool &help)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (optionsEnded || arg == u"-" || !arg.startsWith(u'-')) {
            options.paths << arg;
            continue;
        }
        if (arg == u"--") {
            optionsEnded = true;
            continue;
        }
        if (arg == u"--check")
            continue;
        if (arg == u"--help" || arg == u"-h") {
            help = true;
            continue;
        }
        QString name = arg, value;
        const qsizetype eq = arg.indexOf(u'=');
        if (eq >= 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
        } else if (name == u"--format" || name == u"--encoding" || name == u"--fail-level" || name == u"--engine") {
            if (i + 1 >= argc)
                return u"%1 后面缺少取值"_qs.arg(name);
            value = QString::fromLocal8Bit(argv[++i]);
        }
        const QString lower = value.toLower();
        if (name == u"--format") {
            if (lower == u"text")
                options.format = Format::Text;
            else if (lower == u"json")
                options.format = Format::Json;
            else
                return u"--format 只能是 text 或 json，不是“%1”"_qs.arg(value);
        } else if (name == u"--encoding") {
            if (lower == u"auto")
                options.encoding = dede::Encoding::Auto;
            else if (lower == u"utf-8" || lower == u"utf8")
                options.encoding = dede::Encoding::Utf8;
            else if (lower == u"gbk" || lower == u"gb18030" || lower == u"gb2312")
                options.encoding = dede::Encoding::Gbk;
            else
                return u"--encoding 只能是 auto、utf-8 或 gbk，不是“%1”"_qs.arg(value);
        } else if (name == u"--fail-level") {
            if (lower == u"error")
                options.failLevel = dede::Severity::Error;
            else if (lower == u"warning")
                options.failLevel = dede::Severity::Warning;
            else
                return u"--fail-level 只能是 error 或 warning，不是“%1”"_qs.arg(value);
        } else if (name == u"--engine") {
            const std::optional<dede::Engine> engine = dede::engineFromWord(value);
            if (!engine)
                return u"--engine 只能是 auto、page、inner、dedetemplate、lurd 或 php，不是“%1”"_qs.arg(value);
            options.engine = *engine;
        } else {
            return u"不认识的选项“%1”"_qs.arg(arg);
        }
    }
    if (!help && options.paths.isEmpty())
        return u"没有给出要检查的文件或文件夹"_qs;
    return {};
}

bool isTemplateName(const QString &name)
{
    return name.endsWith(u".htm", Qt::CaseInsensitive) || name.endsWith(u".html", Qt::CaseInsensitive);
}

// Reads at most maxFileBytes + 1 bytes, in chunks, so that a huge file or an
// endless device costs no more than the limit.
bool readBounded(QFile &file, QByteArray &bytes)
{
    bytes.clear();
    while (bytes.size() <= maxFileBytes) {
        const QByteArray chunk = file.read(std::min(readChunk, maxFileBytes + 1 - bytes.size()));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    return file.error() == QFileDevice::NoError;
}

QString megabytes(qint64 bytes) { return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + u" MB"_qs; }

class Checker {
public:
    explicit Checker(const Options &options) : options(options) {}

    void checkPath(const QString &path);
    int finish();

private:
    void checkFile(const QString &shownPath, const QString &diskPath);
    void report(const QString &shownPath, const QString &text, QList<dede::Finding> &findings);
    void cannotRead(const QString &message);

    const Options &options;
    int filesChecked = 0;
    int counts[3] = {0, 0, 0};  // by Severity
    bool readFailed = false;
    bool jsonStarted = false;
};

void Checker::cannotRead(const QString &message)
{
    readFailed = true;
    write(stderr, u"yanchuan-toolbox --check：%1\n"_qs.arg(message));
}

void Checker::checkPath(const QString &path)
{
    if (path == u"-") {
        checkFile(u"<stdin>"_qs, {});
        return;
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        cannotRead(u"%1：没有这个文件或文件夹"_qs.arg(path));
        return;
    }
    if (!info.isDir()) {
        checkFile(path, path);
        return;
    }
    // A folder: the paths first (names only, so that thousands of files cost
    // little), sorted, then one file at a time.
    const QString prefix = path.endsWith(u'/') ? path : path + u'/';
    QString root = QDir::cleanPath(info.absoluteFilePath());
    if (!root.endsWith(u'/'))
        root += u'/';
    QStringList found;  // paths under the folder
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString relative = entry.absoluteFilePath().mid(root.size());
        if (entry.isDir()) {
            if (!entry.isSymLink() && (!entry.isReadable() || !entry.isExecutable()))
                cannotRead(u"%1：无法读取这个文件夹"_qs.arg(prefix + relative));
        } else if (isTemplateName(entry.fileName())) {
            found << relative;
        }
    }
    std::sort(found.begin(), found.end());
    for (const QString &relative : std::as_const(found))
        checkFile(prefix + relative, root + relative);
}

void Checker::checkFile(const QString &shownPath, const QString &diskPath)
{
    QFile file;
    bool opened;
    if (diskPath.isEmpty()) {
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(diskPath);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened) {
        cannotRead(u"%1：无法读取（%2）"_qs.arg(shownPath, file.errorString()));
        return;
    }
    if (!diskPath.isEmpty() && file.size() > maxFileBytes) {
        cannotRead(u"%1：文件有 %2，超过 %3 的上限，未检查"_qs.arg(shownPath, megabytes(file.size()),
                                                                   megabytes(maxFileBytes)));
        return;
    }
    QByteArray bytes;
    if (!readBounded(file, bytes)) {
        cannotRead(u"%1：无法读取（%2）"_qs.arg(shownPath, file.errorString()));
        return;
    }
    if (bytes.size() > maxFileBytes) {
        cannotRead(u"%1：超过 %2 的上限，未检查"_qs.arg(shownPath, megabytes(maxFileBytes)));
        return;
    }
    file.close();

    dede::Decoded decoded = dede::decode(bytes, options.encoding);
    bytes = QByteArray();
    ++filesChecked;
    QList<dede::Finding> findings = std::move(decoded.findings);
    if (!decoded.binary) {
        dede::CheckOptions checkOptions;
        checkOptions.filePath = diskPath.isEmpty() ? QString() : QFileInfo(diskPath).absoluteFilePath();
        checkOptions.engine = options.engine;
        findings += dede::check(decoded.text, checkOptions);
        std::stable_sort(findings.begin(), findings.end(),
                         [](const dede::Finding &a, const dede::Finding &b) { return a.start < b.start; });
    }
    report(shownPath, decoded.text, findings);
}

QString oneLine(QString text)
{
    text.replace(u"\r\n"_qs, u" "_qs);
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

void Checker::report(const QString &shownPath, const QString &text, QList<dede::Finding> &findings)
{
    // The fixes' places, found in one pass over the text.
    QList<qsizetype> offsets;
    if (options.format == Format::Json) {
        for (const dede::Finding &f : std::as_const(findings)) {
            if (f.fix)
                offsets << f.fix->start << f.fix->end;
        }
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    }
    const QList<dede::TextPosition> positions = dede::positionsOf(text, offsets);
    auto at = [&](qsizetype offset) {
        return positions[std::lower_bound(offsets.cbegin(), offsets.cend(), offset) - offsets.cbegin()];
    };

    for (const dede::Finding &f : std::as_const(findings)) {
        ++counts[int(f.severity)];
        if (options.format == Format::Text) {
            write(stdout,
                  u"%1:%2:%3: %4: %5 [%6]\n"_qs.arg(shownPath).arg(f.line).arg(f.column).arg(
                      dede::severityName(f.severity), oneLine(f.message), f.rule));
            continue;
        }
        QJsonObject o{{u"file"_qs, shownPath},        {u"line"_qs, f.line},
                      {u"column"_qs, f.column},       {u"endLine"_qs, f.endLine},
                      {u"endColumn"_qs, f.endColumn}, {u"severity"_qs, dede::severityName(f.severity)},
                      {u"rule"_qs, f.rule},           {u"message"_qs, f.message}};
        if (f.fix) {
            const dede::TextPosition start = at(f.fix->start), end = at(f.fix->end);
            o.insert(u"fix"_qs,
                     QJsonObject{{u"line"_qs, start.line},
                                 {u"column"_qs, start.column},
                                 {u"endLine"_qs, end.line},
                                 {u"endColumn"_qs, end.column},
                                 {u"replacement"_qs, f.fix->replacement},
                                 {u"title"_qs, f.fix->title}});
        }
        std::fputs(jsonStarted ? ",\n" : "[\n", stdout);
        jsonStarted = true;
        const QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Compact);
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    }
}

int Checker::finish()
{
    if (options.format == Format::Json)
        std::fputs(jsonStarted ? "\n]\n" : "[]\n", stdout);
    std::fflush(stdout);
    const int errors = counts[int(dede::Severity::Error)];
    const int warnings = counts[int(dede::Severity::Warning)];
    const int notes = counts[int(dede::Severity::Note)];
    write(stderr,
          u"检查了 %1 个文件：%2 个错误，%3 个警告，%4 个提示\n"_qs.arg(filesChecked)
              .arg(errors)
              .arg(warnings)
              .arg(notes));
    if (readFailed)
        return 2;
    const int failing = options.failLevel == dede::Severity::Warning ? errors + warnings : errors;
    return failing > 0 ? 1 : 0;
}

}  // namespace

bool wantsCheck(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--check") == 0)
            return true;
    }
    return false;
}

int runCheck(int argc, char *argv[])
{
    Options options;
    bool help = false;
    const QString problem = parseArguments(argc, argv, options, help);
    if (help) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (!problem.isEmpty())
        return usageError(problem);
    Checker checker(options);
    for (const QString &path : std::as_const(options.paths))
        checker.checkPath(path);
    return checker.finish();
}

}  // namespace cli
