// `yanchuan-toolbox --check` as a user runs it: a process with no display
// (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM unset), its output lines,
// its JSON, its exit codes, standard input, folders, encodings and bad input.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Each private slot is one test case that runs the program as a child process. initTestCase runs
// first and fills the shared folder dir with the fixtures that the later slots name by relative
// path.
class TestCheckCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void help();
    void usageErrors_data();
    void usageErrors();
    void files_data();
    void files();
    void standardInput();
    void json();
    void folder();
    void thousandsOfFiles();
    void wholeSite();

private:
    // exitCode keeps -1 when the program did not start, did not end or crashed, so any comparison
    // with 0, 1 or 2 fails. out and err hold the raw bytes of standard output and standard error.
    struct Result {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    // Runs the program with "--check" put before args, in dir, and feeds input to its standard
    // input.
    Result run(const QStringList &args, const QByteArray &input = {});
    // Writes bytes to path, which is taken relative to dir, and creates any missing parent folders
    // first.
    void makeFile(const QString &path, const QByteArray &bytes);

    // One temporary folder for the whole test case and the working directory of every run, so
    // relative paths in the arguments resolve inside it.
    QTemporaryDir dir;
};

namespace {

// The findings of text output, each as "file:line:column:severity:rule"; a
// line of another form is returned as it is, so that the comparison shows it.
QStringList findingsOf(const QByteArray &out)
{
    // Groups are file, line, column, severity, message and the bracketed rule; the message (group
    // 5) is dropped. Example: "a.htm:2:4: error: bad byte [encoding]" becomes
    // "a.htm:2:4:error:encoding".
    static const QRegularExpression form(uR"(^(.+):(\d+):(\d+): (error|warning|note): (.+) \[([a-z0-9-]+)\]$)"_qs);
    QStringList findings;
    // SkipEmptyParts makes empty output an empty list, which is what rows with no findings compare
    // against.
    for (const QString &line : QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = form.match(line);
        findings << (m.hasMatch()
                         ? QStringList{m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(6)}.join(
                             u':')
                         : line);
    }
    return findings;
}

// No row expects a finding in it; its non-ASCII text means a clean file still holds multibyte
// UTF-8.
const QByteArray cleanPage = "<html>\n<body>\n<p>你好</p>\n</body>\n</html>\n";
// A stray byte in UTF-8 text: line 2, column 4.
const QByteArray badBytePage = "<p>\n  a\xFF</p>\n";
// GBK: "<p>你好</p>", then "<p>你" and a byte that is no GBK, at line 2, column 5.
const QByteArray gbkPage = "<p>\xC4\xE3\xBA\xC3</p>\n<p>\xC4\xE3\xFF</p>\n";
// GBK: "<p>你好</p>{dede:arclsit/}", a misspelt tag whose name starts at
// column 16 (byte 18).
const QByteArray gbkMisspelt = "<p>\xC4\xE3\xBA\xC3</p>{dede:arclsit/}\n";
// An attribute the tag does not read: a warning at line 2, column 23.
const QByteArray warningPage =
    "<ul>\n{dede:arclist row='5' titlelenn='30'}<li>[field:title/]</li>{/dede:arclist}\n</ul>\n";
// One include that is there beside the template and one that is not.
const QByteArray includePage = "{dede:include filename=\"head.htm\"/}\n{dede:include filename=\"nothere.htm\"/}\n";

}  // namespace

// A failing QVERIFY or QCOMPARE here returns from makeFile only; the test is still marked failed,
// but the caller carries on.
void TestCheckCommand::makeFile(const QString &path, const QByteArray &bytes)
{
    QDir(dir.path()).mkpath(QFileInfo(path).path());
    QFile file(dir.filePath(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Comparing the count written with the size catches a short write.
    QCOMPARE(file.write(bytes), bytes.size());
}

// With the display variables removed, the program must run with no display at all.
TestCheckCommand::Result TestCheckCommand::run(const QStringList &args, const QByteArray &input)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DISPLAY"_qs, u"WAYLAND_DISPLAY"_qs, u"QT_QPA_PLATFORM"_qs})
        env.remove(name);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(YANCHUAN_PROGRAM), QStringList{u"--check"_qs} + args);
    Result result;
    // On failure result is returned with exitCode -1, so the caller's comparisons fail.
    if (!process.waitForStarted(30000)) {
        qWarning("the program did not start");
        return result;
    }
    // Closing the write channel, even after empty input, gives a program reading "-" an end of
    // input instead of a wait.
    process.write(input);
    process.closeWriteChannel();
    // After 240 seconds the process is killed and reaped, so none outlives the test.
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        qWarning("the program did not end");
        return result;
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    // Only a normal exit sets exitCode; after a crash it stays -1 and standard error is printed.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    else
        qWarning("the program crashed: %s", result.err.constData());
    return result;
}

void TestCheckCommand::initTestCase()
{
    // Every fixture below is written into dir, so nothing can work if it was not created.
    QVERIFY(dir.isValid());
    makeFile(u"clean.htm"_qs, cleanPage);
    makeFile(u"badbyte.htm"_qs, badBytePage);
    makeFile(u"gbk.htm"_qs, gbkPage);
    makeFile(u"misspelt-gbk.htm"_qs, gbkMisspelt);
    makeFile(u"warning.htm"_qs, warningPage);
    makeFile(u"site-with-include/default/index.htm"_qs, includePage);
    makeFile(u"site-with-include/default/head.htm"_qs, cleanPage);
    makeFile(u"shop/member/templets/orders.htm"_qs, "<p>\n{dede:foo/}\n");
    // The length is given explicitly because the bytes hold NULs; a constructor taking only a char
    // pointer would stop at the first one.
    makeFile(u"binary.htm"_qs, QByteArray("GIF89a\x01\0\x01\0", 10));
    // A site with a configuration file: PHP 8, one folder left out.
    const QByteArray all = "{dede:arclist typeid='all'}[field:title/]{/dede:arclist}\n";
    makeFile(u"all.htm"_qs, all);
    // site8 sets PHP 8 and leaves templets/old out, so a folder run checks only templets/default.
    makeFile(u"site8/dede-check.ini"_qs, "php = 8\nexclude = templets/old\n");
    makeFile(u"site8/templets/default/index.htm"_qs, all);
    makeFile(u"site8/templets/old/index.htm"_qs, all);
    makeFile(u"sitebad/dede-check.ini"_qs, "php = 8\n[rules]\nrunphb = off\n");
    makeFile(u"sitebad/templets/default/index.htm"_qs, all);
    // This configuration turns off the not-a-number rule, so the "--config given" row expects no
    // finding for all.htm.
    makeFile(u"other.ini"_qs, "[rules]\nnot-a-number = off\n");
    // The stray byte comes after 10 × 1024 × 1024 = 10485760 characters, so it is at column
    // 10485761.
    makeFile(u"longline.htm"_qs, QByteArray(10 * 1024 * 1024, 'a') + "\xFF\n");
    // 100 MB that take no room on the disk.
    QFile big(dir.filePath(u"big.htm"_qs));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // 100 × 1024 × 1024 bytes. The "100 MB" row expects exit code 2 and this file named on
    // standard error.
    QVERIFY(big.resize(100 * 1024 * 1024));
}

void TestCheckCommand::help()
{
    // Help goes to standard output and ends with exit code 0.
    const Result r = run({u"--help"_qs});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.contains("--format=text|json"));
    QVERIFY(r.out.contains("--fail-level"));
}

void TestCheckCommand::usageErrors_data()
{
    // args is the command line after "--check".
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("named");  // what the message on standard error names

    // clang-format off
    QTest::newRow("no path")           << QStringList{}                                   << u"没有给出"_qs;
    QTest::newRow("unknown format")    << QStringList{u"--format=xml"_qs, u"clean.htm"_qs}  << u"xml"_qs;
    QTest::newRow("unknown encoding")  << QStringList{u"--encoding=latin1"_qs, u"clean.htm"_qs} << u"latin1"_qs;
    QTest::newRow("unknown level")     << QStringList{u"--fail-level=note"_qs, u"clean.htm"_qs} << u"note"_qs;
    QTest::newRow("unknown engine")    << QStringList{u"--engine=smarty"_qs, u"clean.htm"_qs} << u"smarty"_qs;
    QTest::newRow("unknown option")    << QStringList{u"--fix"_qs, u"clean.htm"_qs}        << u"--fix"_qs;
    QTest::newRow("unknown PHP")       << QStringList{u"--php=9"_qs, u"clean.htm"_qs}       << u"9"_qs;
    QTest::newRow("style with a path") << QStringList{u"--style=../x"_qs, u"clean.htm"_qs}  << u"../x"_qs;
    QTest::newRow("no such config")    << QStringList{u"--config=none.ini"_qs, u"clean.htm"_qs} << u"none.ini"_qs;
    // An option at the end with no value, after a path.
    QTest::newRow("value missing")     << QStringList{u"clean.htm"_qs, u"--format"_qs}      << u"--format"_qs;
    // clang-format on
}

// Each usage error must give exit code 2, print nothing on standard output and name the bad piece
// on standard error.
void TestCheckCommand::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, named);
    const Result r = run(args);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(QString::fromUtf8(r.err).contains(named), r.err.constData());
}

// Files named on the command line: the findings' lines, the exit code, and
// what standard error names.
void TestCheckCommand::files_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("findings");
    QTest::addColumn<QString>("stderrNames");

    // Text that the summary on standard error contains on each run in these rows; rows with
    // nothing more specific to look for use it.
    const QString summary = u"检查了"_qs;
    // clang-format off
    QTest::newRow("clean")                << QStringList{u"clean.htm"_qs} << 0 << QStringList{} << summary;
    QTest::newRow("clean, fail on warnings") << QStringList{u"--fail-level=warning"_qs, u"clean.htm"_qs} << 0
                                          << QStringList{} << summary;
    QTest::newRow("invalid byte")         << QStringList{u"badbyte.htm"_qs} << 1
                                          << QStringList{u"badbyte.htm:2:4:error:encoding"_qs} << u"1 个错误"_qs;
    QTest::newRow("GBK")                  << QStringList{u"gbk.htm"_qs} << 1
                                          << QStringList{u"gbk.htm:2:5:error:encoding"_qs} << summary;
    // Asking for GBK gives the same finding as leaving the encoding unset.
    QTest::newRow("GBK asked")            << QStringList{u"--encoding=gbk"_qs, u"gbk.htm"_qs} << 1
                                          << QStringList{u"gbk.htm:2:5:error:encoding"_qs} << summary;
    // The option and its value as two arguments. Read as UTF-8, both lines fail at column 4, right
    // after "<p>".
    QTest::newRow("GBK read as UTF-8")    << QStringList{u"--encoding"_qs, u"utf-8"_qs, u"gbk.htm"_qs} << 1
                                          << QStringList{u"gbk.htm:1:4:error:encoding"_qs, u"gbk.htm:2:4:error:encoding"_qs}
                                          << summary;
    // Column 16 rather than byte 18 shows that columns count characters, each two-byte GBK
    // character counting once.
    QTest::newRow("a rule, in GBK")       << QStringList{u"misspelt-gbk.htm"_qs} << 1
                                          << QStringList{u"misspelt-gbk.htm:1:16:error:unknown-tag"_qs} << summary;
    // A warning alone keeps exit code 0; only --fail-level=warning in the next row turns it into
    // 1.
    QTest::newRow("a warning")            << QStringList{u"warning.htm"_qs} << 0
                                          << QStringList{u"warning.htm:2:23:warning:unknown-attribute"_qs} << u"1 个警告"_qs;
    QTest::newRow("a warning, fail on warnings") << QStringList{u"--fail-level=warning"_qs, u"warning.htm"_qs} << 1
                                          << QStringList{u"warning.htm:2:23:warning:unknown-attribute"_qs} << summary;
    // Both .htm files are checked. head.htm exists, so only nothere.htm is reported; its name
    // starts at column 25, after the 24 characters of "{dede:include filename=\"".
    QTest::newRow("includes looked up")   << QStringList{u"site-with-include"_qs} << 1
                                          << QStringList{u"site-with-include/default/index.htm:2:25:error:missing-include"_qs}
                                          << u"检查了 2 个文件"_qs;
    // The member centre is DedeTemplate's: its rules, unless the page engine is asked for.
    QTest::newRow("engine by the folder") << QStringList{u"shop/member/templets/orders.htm"_qs} << 1
                                          << QStringList{u"shop/member/templets/orders.htm:2:7:error:tpl-unknown-tag"_qs} << summary;
    // Same file and place as the row above; only the rule name changes with the engine asked for.
    QTest::newRow("engine asked")         << QStringList{u"--engine=page"_qs, u"shop/member/templets/orders.htm"_qs} << 1
                                          << QStringList{u"shop/member/templets/orders.htm:2:7:error:unknown-tag"_qs} << summary;
    // The NULs put the finding at the very first character.
    QTest::newRow("binary")               << QStringList{u"binary.htm"_qs} << 1
                                          << QStringList{u"binary.htm:1:1:error:encoding"_qs} << summary;
    QTest::newRow("a line of 10 MB")      << QStringList{u"longline.htm"_qs} << 1
                                          << QStringList{u"longline.htm:1:10485761:error:encoding"_qs} << summary;
    // badbyte.htm is still checked and reported, but a path that cannot be read makes the exit
    // code 2, not 1.
    QTest::newRow("missing, then more")   << QStringList{u"nothere.htm"_qs, u"badbyte.htm"_qs} << 2
                                          << QStringList{u"badbyte.htm:2:4:error:encoding"_qs} << u"nothere.htm"_qs;
    // clean.htm is still checked; the oversized file alone gives exit code 2.
    QTest::newRow("100 MB")               << QStringList{u"big.htm"_qs, u"clean.htm"_qs} << 2
                                          << QStringList{} << u"big.htm"_qs;
    // On Linux this path exists but cannot be read as a file, so the read fails.
    QTest::newRow("read error")           << QStringList{u"/proc/self/mem"_qs} << 2
                                          << QStringList{} << u"/proc/self/mem"_qs;
    // An option after a path still applies to that path.
    QTest::newRow("options after paths")  << QStringList{u"gbk.htm"_qs, u"--encoding=utf-8"_qs} << 1
                                          << QStringList{u"gbk.htm:1:4:error:encoding"_qs, u"gbk.htm:2:4:error:encoding"_qs}
                                          << summary;
    // What a site says of itself: the PHP version (--php, or dede-check.ini
    // above the files), paths left out, severities, a faulty configuration.
    QTest::newRow("typeid='all', no version")   << QStringList{u"all.htm"_qs} << 0
                                                << QStringList{u"all.htm:1:23:warning:not-a-number"_qs} << u"1 个警告"_qs;
    // Under PHP 7.4 typeid='all' gives no finding at all.
    QTest::newRow("typeid='all' on PHP 7.4")    << QStringList{u"--php=7.4"_qs, u"all.htm"_qs} << 0 << QStringList{} << u"0 个警告"_qs;
    QTest::newRow("typeid='all' on PHP 8")      << QStringList{u"--php=8"_qs, u"all.htm"_qs} << 1
                                                << QStringList{u"all.htm:1:23:error:not-a-number"_qs} << u"1 个错误"_qs;
    QTest::newRow("the site's configuration")   << QStringList{u"site8"_qs} << 1
                                                << QStringList{u"site8/templets/default/index.htm:1:23:error:not-a-number"_qs}
                                                << u"检查了 1 个文件"_qs;
    // With --php=7 given, site8's php = 8 is ignored and nothing is found.
    QTest::newRow("--php wins over the file")   << QStringList{u"--php=7"_qs, u"site8"_qs} << 0 << QStringList{} << u"检查了 1 个文件"_qs;
    // Named directly, a file under an excluded folder is still checked.
    QTest::newRow("an excluded file named")     << QStringList{u"site8/templets/old/index.htm"_qs} << 1
                                                << QStringList{u"site8/templets/old/index.htm:1:23:error:not-a-number"_qs} << u"检查了 1 个文件"_qs;
    QTest::newRow("--config given")             << QStringList{u"--config=other.ini"_qs, u"all.htm"_qs} << 0 << QStringList{} << u"0 个警告"_qs;
    // A faulty configuration stops the run with exit code 2 and no findings.
    QTest::newRow("a faulty configuration")     << QStringList{u"sitebad"_qs} << 2 << QStringList{} << u"dede-check.ini:3"_qs;
    // After "--" the word "--help" is a path that does not exist, so it gives exit code 2 and is
    // named.
    QTest::newRow("a path after --")      << QStringList{u"--"_qs, u"--help"_qs} << 2
                                          << QStringList{} << u"--help"_qs;
    // clang-format on
}

// The findings are compared before the exit code, so a wrong output shows before a wrong status.
void TestCheckCommand::files()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QStringList, findings);
    QFETCH(QString, stderrNames);

    const Result r = run(args);
    QCOMPARE(findingsOf(r.out), findings);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(r.err).contains(stderrNames), r.err.constData());
}

void TestCheckCommand::standardInput()
{
    // "-" reads standard input and reports it under the name <stdin>.
    Result r = run({u"-"_qs}, badBytePage);
    QCOMPARE(findingsOf(r.out), QStringList{u"<stdin>:2:4:error:encoding"_qs});
    QCOMPARE(r.exitCode, 1);

    // A text that is no file on disk: its includes are not looked up.
    r = run({u"-"_qs}, includePage);
    // The missing nothere.htm is not reported, so the output is empty.
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(r.exitCode, 0);

    r = run({u"-"_qs}, cleanPage);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains("1"), r.err.constData());
}

void TestCheckCommand::json()
{
    // clean.htm yields nothing, so there are two findings, in the order the files were named.
    Result r = run({u"--format=json"_qs, u"clean.htm"_qs, u"badbyte.htm"_qs, u"gbk.htm"_qs});
    QCOMPARE(r.exitCode, 1);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QVERIFY(doc.isArray());
    const QJsonArray findings = doc.array();
    QCOMPARE(findings.size(), 2);
    const QJsonObject first = findings[0].toObject();
    QCOMPARE(first[u"file"].toString(), u"badbyte.htm"_qs);
    QCOMPARE(first[u"line"].toInt(), 2);
    QCOMPARE(first[u"column"].toInt(), 4);
    QCOMPARE(first[u"endLine"].toInt(), 2);
    // End columns are one past the last character: the single bad byte at column 4 ends at 5.
    QCOMPARE(first[u"endColumn"].toInt(), 5);
    QCOMPARE(first[u"severity"].toString(), u"error"_qs);
    QCOMPARE(first[u"rule"].toString(), u"encoding"_qs);
    QVERIFY(!first[u"message"].toString().isEmpty());
    // An encoding finding carries no fix.
    QVERIFY(!first.contains(u"fix"));
    QCOMPARE(findings[1].toObject()[u"file"].toString(), u"gbk.htm"_qs);

    // A fix: its place in lines and characters, and the replacement.
    r = run({u"--format=json"_qs, u"misspelt-gbk.htm"_qs});
    // error is set by this parse, so it is checked after the call.
    const QJsonObject misspelt = QJsonDocument::fromJson(r.out, &error).array().first().toObject();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(misspelt[u"rule"].toString(), u"unknown-tag"_qs);
    const QJsonObject fix = misspelt[u"fix"].toObject();
    QCOMPARE(fix[u"replacement"].toString(), u"arclist"_qs);
    QVERIFY(!fix[u"title"].toString().isEmpty());
    QCOMPARE(fix[u"line"].toInt(), 1);
    QCOMPARE(fix[u"column"].toInt(), 16);
    QCOMPARE(fix[u"endLine"].toInt(), 1);
    // "arclsit" is 7 characters, so the range from column 16 ends at 16 + 7 = 23.
    QCOMPARE(fix[u"endColumn"].toInt(), 23);

    // Nothing found: an empty array, still JSON.
    r = run({u"--format=json"_qs, u"clean.htm"_qs});
    QCOMPARE(r.exitCode, 0);
    // Here too the output must be a JSON array, not empty output.
    QCOMPARE(QJsonDocument::fromJson(r.out, &error).array().size(), 0);
    QCOMPARE(error.error, QJsonParseError::NoError);
}

// Every .htm and .html under a folder, sorted by path; other files are left
// alone. Each fixture has one invalid byte, so each checked file shows once.
void TestCheckCommand::folder()
{
    // b.HTM shows that the extension is matched without regard to case. The order is plain string
    // order: "A" sorts before "a", and "site/b.htm" before "site/b/c/d.htm" because "." sorts
    // before "/".
    const QStringList templates{u"site/A.htm"_qs, u"site/a/b.HTM"_qs, u"site/a/z.html"_qs, u"site/b.htm"_qs,
                                u"site/b/c/d.htm"_qs};
    for (const QString &path : templates)
        makeFile(path, badBytePage);
    // These hold the same bad byte, so any finding for them would show that they were checked.
    makeFile(u"site/notes.txt"_qs, badBytePage);
    makeFile(u"site/a/style.css"_qs, badBytePage);
    QStringList expected;
    for (const QString &path : templates)
        expected << path + u":2:4:error:encoding"_qs;

    Result r = run({u"site"_qs});
    QCOMPARE(findingsOf(r.out), expected);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(QString::fromUtf8(r.err).contains(u"检查了 5 个文件"_qs), r.err.constData());

    // Named with a trailing slash, the paths are the same.
    r = run({u"site/"_qs});
    QCOMPARE(findingsOf(r.out), expected);
}

void TestCheckCommand::thousandsOfFiles()
{
    // 3000 clean files spread over 30 subfolders, 100 in each, by i % 30.
    for (int i = 0; i < 3000; ++i)
        makeFile(u"many/%1/%2.htm"_qs.arg(i % 30).arg(i), cleanPage);
    const Result r = run({u"many"_qs});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(QString::fromUtf8(r.err).contains(u"检查了 3000 个文件"_qs), r.err.constData());
}

// A core application with no GUI runs the slots.
QTEST_GUILESS_MAIN(TestCheckCommand)
#include "test_check_command.moc"

// A whole site of our own, laid out as DedeCMS lays out a site (styles, the
// wap folder, inner templates, plus pages, the member centre, a tag library
// of its own): no error and no warning where DedeCMS works.
void TestCheckCommand::wholeSite()
{
    // With --fail-level=warning, a single warning would turn the exit code into 1.
    const Result r = run({u"--fail-level=warning"_qs, QStringLiteral(YANCHUAN_FIXTURES "/dede-site")});
    QCOMPARE(QString::fromUtf8(r.out), QString());
    QCOMPARE(r.exitCode, 0);
    // The summary must count zero errors and zero warnings.
    QVERIFY2(r.err.contains("0 个错误，0 个警告"), r.err.constData());
}
