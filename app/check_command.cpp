/*
 * Implements the command-line check: parseArguments turns argv into Options, then a Checker takes
 * each path in the order given, expands folders into their sorted template files, reads each file
 * within a size limit, decodes it, runs the template check and prints the findings as text lines
 * or as one streamed JSON array. Configurations are looked up per file and cached by path, so a
 * faulty one is reported once and its files are skipped. Problems that stop a file from being read
 * set a flag instead of stopping the run. finish() must be called once after every checkPath: it
 * closes the JSON, prints the summary to standard error and picks the exit code.
 */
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
#include "dede/site.h"

namespace cli {

namespace {

// A template is tens of kilobytes; past this a file is refused with a message
// rather than held in memory three times over (bytes, text, the parse).
constexpr qint64 maxFileBytes = 32 * 1024 * 1024;
// Each read asks for at most this much, so the buffer grows in 64 KiB steps instead of through one
// unbounded readAll.
constexpr qint64 readChunk = 64 * 1024;

// Full help text for the check, printed to standard output by runCheck when --help or -h is among
// its arguments; it lists the options parseArguments accepts and the exit codes finish returns.
const char usage[] =
    "用法：yanchuan-toolbox --check [选项] 路径…\n"
    "检查 DedeCMS 5.7 模板，每个问题一行：路径:行:列: error|warning|note: 说明 [规则]\n"
    "路径可以是文件、文件夹（其中所有 .htm 和 .html 文件，含子文件夹，按路径排序）或 -（标准输入）。\n"
    "\n"
    "  --format=text|json          输出格式，默认 text；json 是一个数组，每个问题一个对象\n"
    "  --encoding=auto|utf-8|gbk   文件编码，默认 auto：是有效的 UTF-8 就按 UTF-8，否则按 GBK/GB18030\n"
    "  --fail-level=error|warning  哪一级问题使退出码为 1，默认 error\n"
    "  --php=版本                  网站运行的 PHP 版本（5.6、7、7.4、8、8.2 …），使每个问题按这个版本判断；\n"
    "                              不写时，只有各版本都出错的才算错误，只在部分版本出错的是警告并写明版本\n"
    "  --style=文件夹名            网站的模板风格（cfg_df_style），include 在 templets/ 和 templets/风格/ 里找；\n"
    "                              不写时取配置文件的 style，再取网站 data/config.cache.inc.php 里的设置，都没有时为 "
    "default\n"
    "  --config=文件               配置文件；不写时从被检查的文件所在文件夹往上找 dede-check.ini\n"
    "  --engine=auto|page|inner|dedetemplate|lurd|php\n"
    "                              按哪个模板引擎的规则检查，默认 auto：按文件所在的文件夹和其中的标签判断\n"
    "  --help                      显示本说明\n"
    "\n"
    "退出码：0 没有达到该级别的问题；1 有；2 用法错误、配置文件有错，或有文件无法读取（其余文件照常检查）。\n"
    "汇总（检查的文件数，各级问题数）写在标准错误上。\n";

enum class Format { Text, Json };

// The parsed command line; the defaults here hold when an option is absent, and paths keep the
// order they were given in, which is the order they are checked and reported.
struct Options {
    Format format = Format::Text;
    dede::Encoding encoding = dede::Encoding::Auto;
    dede::Severity failLevel = dede::Severity::Error;
    // Empty unless --php was given; copied as is into each file's check options.
    std::optional<dede::PhpVersion> php;
    // A single folder name, since parseArguments refuses values with slashes, backslashes or
    // exactly "..".
    QString style;
    QString config;  // given with --config; otherwise looked for beside each file
    dede::Engine engine = dede::Engine::Auto;
    QStringList paths;
};

// Always writes UTF-8, whatever the locale, to the C stream, so these messages keep their order
// with the fputs and fwrite calls that write JSON to the same streams.
void write(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Prints the problem and the short synopsis to standard error and returns 2, the usage-error exit
// code, so callers can return its result directly.
int usageError(const QString &message)
{
    write(stderr, u"yanchuan-toolbox --check：%1\n"_qs.arg(message));
    write(stderr,
          u"用法：yanchuan-toolbox --check [--format=text|json] [--encoding=auto|utf-8|gbk] "
          "[--fail-level=error|warning] [--php=版本] [--style=文件夹名] [--config=文件] "
          "[--engine=auto|page|inner|dedetemplate|lurd|php] 路径…（--help 显示说明）\n"_qs);
    return 2;
}

// Reads the arguments into `options`; an empty message means they are sound.
QString parseArguments(int argc, char *argv[], Options &options, bool &help)
{
    // After a bare "--", every remaining argument is a path, even one starting with '-'.
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // A lone "-" stands for standard input, and any argument not starting with '-' is a path.
        if (optionsEnded || arg == u"-" || !arg.startsWith(u'-')) {
            options.paths << arg;
            continue;
        }
        if (arg == u"--") {
            optionsEnded = true;
            continue;
        }
        // --check selects this mode in main and may stand anywhere, so it is skipped here.
        if (arg == u"--check")
            continue;
        // Help is only noted and parsing goes on; runCheck tests help before the returned message,
        // so --help wins over a fault found after it but not over one found before it, which
        // returns early.
        if (arg == u"--help" || arg == u"-h") {
            help = true;
            continue;
        }
        // A value comes either after '=' in the same argument or, for the seven value options, as
        // the next argument, which is consumed. A name with neither, such as --verbose, keeps an
        // empty value and falls through to the unknown-option error below.
        QString name = arg, value;
        const qsizetype eq = arg.indexOf(u'=');
        if (eq >= 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
        } else if (name == u"--format" || name == u"--encoding" || name == u"--fail-level" || name == u"--php"
                   || name == u"--style" || name == u"--config" || name == u"--engine") {
            // An option such as --format given as the last argument has nothing left to take.
            if (i + 1 >= argc)
                return u"%1 后面缺少取值"_qs.arg(name);
            value = QString::fromLocal8Bit(argv[++i]);
        }
        // Only the format, encoding and fail-level words are compared case-insensitively; --php,
        // --style, --engine and --config use the value as written.
        const QString lower = value.toLower();
        if (name == u"--format") {
            if (lower == u"text")
                options.format = Format::Text;
            else if (lower == u"json")
                options.format = Format::Json;
            else
                return u"--format 只能是 text 或 json，不是“%1”"_qs.arg(value);
        } else if (name == u"--encoding") {
            // "utf8" is accepted beside "utf-8", and gb18030 and gb2312 both select the same Gbk
            // decoding.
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
        } else if (name == u"--php") {
            // A version that parsePhpVersion does not recognise yields an empty optional, which is
            // the error.
            options.php = dede::parsePhpVersion(value);
            if (!options.php)
                return u"--php 要写 DedeCMS 5.7 能运行的 PHP 版本（5.6、7、7.0–7.4、8、8.0–8.5），不是“%1”"_qs.arg(
                    value);
        } else if (name == u"--style") {
            // Only a single folder name passes: empty values, values containing '/' or '\', and
            // exactly ".." are refused.
            if (value.isEmpty() || value.contains(u'/') || value.contains(u'\\') || value == u".."_qs)
                return u"--style 要写 templets 下的一个文件夹名，如 default，不是“%1”"_qs.arg(value);
            options.style = value;
        } else if (name == u"--config") {
            // "--config=" with nothing after the '=' is refused here; whether the file exists is
            // checked later, in runCheck.
            if (value.isEmpty())
                return u"--config 后面缺少文件"_qs;
            options.config = value;
        } else if (name == u"--engine") {
            const std::optional<dede::Engine> engine = dede::engineFromWord(value);
            if (!engine)
                return u"--engine 只能是 auto、page、inner、dedetemplate、lurd 或 php，不是“%1”"_qs.arg(value);
            options.engine = *engine;
        } else {
            return u"不认识的选项“%1”"_qs.arg(arg);
        }
    }
    // Without help, at least one path is required; an empty returned message means success.
    if (!help && options.paths.isEmpty())
        return u"没有给出要检查的文件或文件夹"_qs;
    return {};
}

// Case-insensitive suffix test, so INDEX.HTM and list.Html both count; files with any other name
// found in a folder are ignored.
bool isTemplateName(const QString &name)
{
    return name.endsWith(u".htm", Qt::CaseInsensitive) || name.endsWith(u".html", Qt::CaseInsensitive);
}

// Reads at most maxFileBytes + 1 bytes, in chunks, so that a huge file or an
// endless device costs no more than the limit.
bool readBounded(QFile &file, QByteArray &bytes)
{
    // The loop runs until end of input or until one byte past the limit has been read. The request
    // shrinks near the limit: with the buffer 10 bytes short of maxFileBytes it asks for
    // min(65536, 11) = 11, so the total stops at exactly maxFileBytes + 1.
    bytes.clear();
    while (bytes.size() <= maxFileBytes) {
        const QByteArray chunk = file.read(std::min(readChunk, maxFileBytes + 1 - bytes.size()));
        // An empty chunk means end of input or a failure; the error check after the loop tells the
        // two apart.
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    // Returns true even when the limit was passed; the caller sees that from the size being
    // maxFileBytes + 1.
    return file.error() == QFileDevice::NoError;
}

// Formats a byte count in MiB with one decimal; for example, 33554432 gives "32.0 MB".
QString megabytes(qint64 bytes) { return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + u" MB"_qs; }

// Holds the state of one run across all paths: the configuration cache, the site lookup, the
// per-severity counts and the flags finish needs. It keeps a reference to the options, so the
// Options must outlive it, as they do in runCheck.
class Checker {
public:
    explicit Checker(const Options &options) : options(options) {}

    void checkPath(const QString &path);
    int finish();

private:
    // shownPath is what appears in messages and output, and diskPath is what is opened; an empty
    // diskPath means standard input.
    void checkFile(const QString &shownPath, const QString &diskPath);
    // `engine`: the word of the engine the text was read as ("page", "dedetemplate" …).
    void report(const QString &shownPath, const QString &text, const QString &engine, QList<dede::Finding> &findings);
    // Reports an unreadable path on standard error and sets readFailed, which forces exit code 2
    // while the remaining paths are still checked.
    void cannotRead(const QString &message);
    // The configuration that holds for a file (given or found above it); null
    // when it is faulty, which is said once.
    const dede::Config *configFor(const QString &diskPath);

    const Options &options;
    // Keyed by the configuration file's path, so all files that share a configuration load it
    // once; a nullopt entry remembers a faulty one, so its error is printed only the first time.
    QHash<QString, std::optional<dede::Config>> configs;  // by path; nullopt: faulty
    dede::Sites sites;
    int filesChecked = 0;
    // Indexed by int(severity); finish reads the error, warning and note slots.
    int counts[3] = {0, 0, 0};  // by Severity
    bool readFailed = false;
    // Whether the opening bracket of the JSON array has been written. report uses it to put "[" or
    // "," before each object, and finish uses it to close the array or print "[]".
    bool jsonStarted = false;
};

void Checker::cannotRead(const QString &message)
{
    readFailed = true;
    write(stderr, u"yanchuan-toolbox --check：%1\n"_qs.arg(message));
}

const dede::Config *Checker::configFor(const QString &diskPath)
{
    // Returned when no configuration applies; being static, it keeps the pointer valid for the
    // whole run.
    static const dede::Config none;
    // A --config file applies to every file; otherwise the search starts from the file's path, or
    // from the current directory for standard input.
    const QString path = !options.config.isEmpty() ? options.config
        : diskPath.isEmpty()                       ? dede::findConfig(QDir::currentPath())
                                                   : dede::findConfig(diskPath);
    if (path.isEmpty())
        return &none;
    auto it = configs.find(path);
    if (it == configs.end()) {
        dede::ConfigError error;
        it = configs.insert(path, dede::loadConfig(path, error));
        // A failed load is cached as nullopt before it is reported, so later files with the same
        // configuration get null without a second message; readFailed makes the exit code 2.
        if (!*it) {
            readFailed = true;
            write(stderr,
                  error.line > 0 ? u"%1:%2: 配置文件有错：%3\n"_qs.arg(error.file).arg(error.line).arg(error.message)
                                 : u"%1: 配置文件有错：%2\n"_qs.arg(error.file, error.message));
        }
    }
    return *it ? &**it : nullptr;
}

void Checker::checkPath(const QString &path)
{
    // "-" is read from standard input and shown as <stdin>.
    if (path == u"-") {
        checkFile(u"<stdin>"_qs, {});
        return;
    }
    const QFileInfo info(path);
    // A missing path is reported and skipped; the other paths are still checked.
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
    // Relative paths are cut from this absolute, cleaned root with its trailing slash, while
    // prefix keeps the folder as typed; for example, the argument "tpl" and the file a/b.htm show
    // as "tpl/a/b.htm".
    QString root = QDir::cleanPath(info.absoluteFilePath());
    if (!root.endsWith(u'/'))
        root += u'/';
    QStringList found;  // paths under the folder
    // Hidden entries are included; directories are listed only so that unreadable ones can be
    // reported.
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString relative = entry.absoluteFilePath().mid(root.size());
        if (entry.isDir()) {
            // A directory that cannot be listed or entered is reported, which makes the exit code
            // 2; symbolic links to directories are not reported this way.
            if (!entry.isSymLink() && (!entry.isReadable() || !entry.isExecutable()))
                cannotRead(u"%1：无法读取这个文件夹"_qs.arg(prefix + relative));
        } else if (isTemplateName(entry.fileName())) {
            found << relative;
        }
    }
    // Sorting the relative paths makes the order of checking and output independent of the order
    // the directory listing returns.
    std::sort(found.begin(), found.end());
    for (const QString &relative : std::as_const(found)) {
        // A file found in a folder is left out when its configuration says so;
        // a file named on the command line is checked whatever it says.
        const dede::Config *config = configFor(root + relative);
        // A null (faulty) configuration excludes nothing here; checkFile looks it up again, gets
        // the cached null and skips the file without a second message.
        if (config && config->excludes(root + relative))
            continue;
        checkFile(prefix + relative, root + relative);
    }
}

void Checker::checkFile(const QString &shownPath, const QString &diskPath)
{
    // For standard input diskPath is empty, so configFor searches from the current directory.
    const dede::Config *config = configFor(diskPath);
    if (!config)
        return;  // its configuration is faulty, as said
    QFile file;
    bool opened;
    // QFile wraps the already open stdin stream instead of opening a file by name.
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
    // A disk file's size is known before reading, so an oversized one is refused without being
    // read; standard input has no size up front and relies on the bounded read.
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
    // A size one byte past the limit means the input was longer than allowed, for example a pipe
    // or a file that grew after the size check.
    if (bytes.size() > maxFileBytes) {
        cannotRead(u"%1：超过 %2 的上限，未检查"_qs.arg(shownPath, megabytes(maxFileBytes)));
        return;
    }
    file.close();

    // The bytes are released right after decoding, so only the text and the later parse stay in
    // memory.
    dede::Decoded decoded = dede::decode(bytes, options.encoding);
    bytes = QByteArray();
    // Counts every file that was read, binary ones included, even though they get no check.
    ++filesChecked;
    // The decoding findings come first, and the check findings are appended after them.
    QList<dede::Finding> findings = std::move(decoded.findings);
    QString engine;
    // A binary file gets only the decoding findings and an empty engine word, so its JSON objects
    // have no engine field.
    if (!decoded.binary) {
        dede::CheckOptions checkOptions;
        // Standard input has no file path, so it gets no site lookup below.
        checkOptions.filePath = diskPath.isEmpty() ? QString() : QFileInfo(diskPath).absoluteFilePath();
        checkOptions.php = options.php;
        checkOptions.style = options.style;
        // applyConfig runs after the command-line php and style are copied in and before the
        // engine is assigned, so engineFor and check receive the command-line engine, Auto
        // included.
        dede::applyConfig(checkOptions, *config);
        if (!checkOptions.filePath.isEmpty())
            checkOptions.site = sites.siteOf(checkOptions.filePath, *config);
        checkOptions.engine = options.engine;
        // engineFor gets the same text and options as check, and its word is added to every JSON
        // object for this file.
        engine = dede::engineWord(dede::engineFor(decoded.text, checkOptions));
        findings += dede::check(decoded.text, checkOptions);
        // stable_sort by start offset keeps findings with equal starts in their earlier order, so
        // decoding findings come before check findings.
        std::stable_sort(findings.begin(), findings.end(),
                         [](const dede::Finding &a, const dede::Finding &b) { return a.start < b.start; });
    }
    report(shownPath, decoded.text, engine, findings);
}

// CRLF is replaced first, so a Windows line break becomes one space and not two.
QString oneLine(QString text)
{
    text.replace(u"\r\n"_qs, u" "_qs);
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

void Checker::report(const QString &shownPath, const QString &text, const QString &engine,
                     QList<dede::Finding> &findings)
{
    // The fixes' places, found in one pass over the text.
    QList<qsizetype> offsets;
    // Only JSON output gives fix positions, so in text mode offsets stays empty and at is never
    // called.
    if (options.format == Format::Json) {
        for (const dede::Finding &f : std::as_const(findings)) {
            if (f.fix)
                offsets << f.fix->start << f.fix->end;
        }
        // Sorted and de-duplicated so that each offset has one index, which at finds by binary
        // search; the lookup takes positions to be in the same order as offsets.
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    }
    const QList<dede::TextPosition> positions = dede::positionsOf(text, offsets);
    auto at = [&](qsizetype offset) {
        return positions[std::lower_bound(offsets.cbegin(), offsets.cend(), offset) - offsets.cbegin()];
    };

    for (const dede::Finding &f : std::as_const(findings)) {
        // Every finding counts towards the summary and the exit code, whatever the format.
        ++counts[int(f.severity)];
        if (options.format == Format::Text) {
            // Each finding becomes one compiler-style line, path:line:column: severity: message
            // [rule], with line breaks in the message turned into spaces.
            write(stdout,
                  u"%1:%2:%3: %4: %5 [%6]\n"_qs.arg(shownPath).arg(f.line).arg(f.column).arg(
                      dede::severityName(f.severity), oneLine(f.message), f.rule));
            continue;
        }
        QJsonObject o{{u"file"_qs, shownPath},        {u"line"_qs, f.line},
                      {u"column"_qs, f.column},       {u"endLine"_qs, f.endLine},
                      {u"endColumn"_qs, f.endColumn}, {u"severity"_qs, dede::severityName(f.severity)},
                      {u"rule"_qs, f.rule},           {u"message"_qs, f.message}};
        if (!engine.isEmpty())
            o.insert(u"engine"_qs, engine);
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
        // Objects are streamed as they are made: the first is preceded by "[" and a newline, each
        // later one by a comma and a newline, and finish writes the closing bracket.
        std::fputs(jsonStarted ? ",\n" : "[\n", stdout);
        jsonStarted = true;
        const QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Compact);
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    }
}

int Checker::finish()
{
    // With no objects at all the output is "[]", so it is a JSON array even then.
    if (options.format == Format::Json)
        std::fputs(jsonStarted ? "\n]\n" : "[]\n", stdout);
    // Standard output is flushed before the summary goes to standard error.
    std::fflush(stdout);
    const int errors = counts[int(dede::Severity::Error)];
    const int warnings = counts[int(dede::Severity::Warning)];
    const int notes = counts[int(dede::Severity::Note)];
    write(stderr,
          u"检查了 %1 个文件：%2 个错误，%3 个警告，%4 个提示\n"_qs.arg(filesChecked)
              .arg(errors)
              .arg(warnings)
              .arg(notes));
    // An unreadable path or a faulty configuration gives 2, even when the findings alone would
    // give 1.
    if (readFailed)
        return 2;
    // Under fail level warning, errors and warnings both count; notes never change the exit code.
    // For example, 0 errors and 3 warnings give 1 only with --fail-level=warning.
    const int failing = options.failLevel == dede::Severity::Warning ? errors + warnings : errors;
    return failing > 0 ? 1 : 0;
}

}  // namespace

bool wantsHelp(int argc, char *argv[])
{
    // Only the first argument is looked at, so "--check --help" is not caught here and reaches the
    // check's own help.
    return argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

// As with wantsHelp, only the first argument counts.
bool wantsVersion(int argc, char *argv[]) { return argc >= 2 && std::strcmp(argv[1], "--version") == 0; }

int printHelp()
{
    std::fputs("用法：yanchuan-toolbox                     打开窗口（要有图形界面）\n"
               "      yanchuan-toolbox --check [选项] 路径…  检查 DedeCMS 5.7 模板；--check --help 显示它的选项\n"
               "      yanchuan-toolbox --lsp                 在标准输入输出上运行语言服务器（LSP）\n"
               "      yanchuan-toolbox --version             显示版本\n"
               "      yanchuan-toolbox --help                显示本说明\n",
               stdout);
    return 0;
}

bool wantsCheck(int argc, char *argv[])
{
    // The scan stops at a bare "--", so a path named --check after it does not select the check.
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
    // A named configuration that is not a regular file is a usage error with exit 2, raised before
    // any file is checked.
    if (!options.config.isEmpty() && !QFileInfo(options.config).isFile())
        return usageError(u"没有配置文件 %1"_qs.arg(options.config));
    Checker checker(options);
    // Paths are checked in the order given, and each adds to the same counts and, in JSON mode, to
    // the same array.
    for (const QString &path : std::as_const(options.paths))
        checker.checkPath(path);
    return checker.finish();
}

}  // namespace cli
