// The template checker: each rule on a small fragment (rule, line, column),
// its fixes, the suppression comment, a whole site that must pass, and inputs
// no template has.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "dede/check.h"

using dede::Finding;

// Data-driven QtTest suite: each slot ending in _data fills a table with QTest::addColumn and
// QTest::newRow, and the slot of the same name without the suffix runs once per row, reading its
// cells with QFETCH or comparing them with QTEST.
class TestCheck : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void fixes_data();
    void fixes();
    void accepted_data();
    void accepted();
    void suppression();
    void phpVersions_data();
    void phpVersions();
    void flinkFields();
    void phpBlocks_data();
    void phpBlocks();
    void site_data();
    void site();
    void missingInclude();
    void insideText_data();
    void insideText();
};

// Builds options with only filePath set and every other field left at its default. A file path
// lets the checker resolve an include against the template's folder, which missingInclude relies
// on.
static dede::CheckOptions fileAt(const QString &path)
{
    dede::CheckOptions options;
    options.filePath = path;
    return options;
}

// Renders findings as "rule line:column" joined by ", ", so one QCOMPARE checks rule, place and
// count at once, and a failure prints every finding. An empty list joins to an empty string, which
// is why comparing with QString() asserts that there is no finding.
static QString described(const QList<Finding> &findings)
{
    QStringList out;
    for (const Finding &f : findings)
        out << u"%1 %2:%3"_qs.arg(f.rule).arg(f.line).arg(f.column);
    return out.join(u", "_qs);
}

void TestCheck::rules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    // clang-format off
    QTest::newRow("unclosed-block, swallows a later tag") << u"<ul>\n{dede:arclist row='5'}[field:title/]\n{dede:field.title/}"_qs << u"unclosed-block"_qs << 2 << 1;
    // Both blocks are named arclist, so the only closer is matched to the second one. That leaves
    // the first opener unclosed, reported at column 5 just after "<ul>".
    QTest::newRow("unclosed-block, run on to the closer of the next block of its name") << u"<ul>{dede:arclist flag='h' row='3'}<li>[field:title/]</li></ul>\n<ol>{dede:arclist row='5'}<li>[field:title/]</li>{/dede:arclist}</ol>\n{dede:global.cfg_webname/}"_qs << u"unclosed-block"_qs << 1 << 5;
    // "{dede:arclist row='2'}" is 22 characters and "<a href='" is 9 more, so the page tag inside
    // the block starts at column 32.
    QTest::newRow("tag-as-text, a page tag in a block read for fields") << u"{dede:arclist row='2'}<a href='{dede:global.cfg_cmsurl/}[field:arcurl/]'>x</a>{/dede:arclist}"_qs << u"tag-as-text"_qs << 1 << 32;
    QTest::newRow("field-outside-block, in channelartlist's page tags") << u"{dede:channelartlist}[field:typename/]{/dede:channelartlist}"_qs << u"field-outside-block"_qs << 1 << 22;
    QTest::newRow("unclosed-block, no /} after it") << u"{dede:arclist row='5'}[field:title/] {dede:b}"_qs << u"unclosed-block"_qs << 1 << 1;
    QTest::newRow("stray-closer") << u"<p>x</p>\n  {/dede:arclist}"_qs << u"stray-closer"_qs << 2 << 3;
    // Column 7 is the tag name, the first character after the 6 characters of "{dede:".
    QTest::newRow("unknown-tag with did you mean") << u"{dede:arclsit row='5'}[field:title/]{/dede:arclsit}"_qs << u"unknown-tag"_qs << 1 << 7;
    // "{dede:arclist " is 14 characters, so the misspelled attribute name is reported at column
    // 15.
    QTest::newRow("unknown-attribute with did you mean") << u"{dede:arclist rwo='5'}[field:title/]{/dede:arclist}"_qs << u"unknown-attribute"_qs << 1 << 15;
    QTest::newRow("ignored-attribute") << u"{dede:arclistsg orderby='click'}[field:title/]{/dede:arclistsg}"_qs << u"ignored-attribute"_qs << 1 << 17;
    QTest::newRow("bad-value with did you mean") << u"{dede:arclist orderby='clik'}[field:title/]{/dede:arclist}"_qs << u"bad-value"_qs << 1 << 24;
    QTest::newRow("bad-value, a flag letter") << u"{dede:arclist flag='c,x'}[field:title/]{/dede:arclist}"_qs << u"bad-value"_qs << 1 << 23;
    QTest::newRow("bad-value, orderway breaks the SQL") << u"{dede:arclist orderway='down'}[field:title/]{/dede:arclist}"_qs << u"bad-value"_qs << 1 << 25;
    QTest::newRow("bad-value, a listitem piece naming no part") << u"{dede:pagelist listitem='index pre select next'/}"_qs << u"bad-value"_qs << 1 << 36;
    QTest::newRow("bad-value, a flag with spaces after its commas") << u"{dede:arclist flag='c, h'}[field:title/]{/dede:arclist}"_qs << u"bad-value"_qs << 1 << 21;
    QTest::newRow("unknown-field, a slip in a list's fixed field") << u"{dede:list}[field:titel/]{/dede:list}"_qs << u"unknown-field"_qs << 1 << 19;
    QTest::newRow("not-a-number") << u"{dede:arclist row='ten'}[field:title/]{/dede:arclist}"_qs << u"not-a-number"_qs << 1 << 20;
    QTest::newRow("empty-value") << u"{dede:loop table='dede_archives' row=''}[field:title/]{/dede:loop}"_qs << u"empty-value"_qs << 1 << 34;
    // "{dede:arclist row=" is 18 characters, so the curly opening quote is at column 19. In the
    // next row the full-width equals sign comes straight after "row", at column 18.
    QTest::newRow("fullwidth-quote") << u"{dede:arclist row=“10”}[field:title/]{/dede:arclist}"_qs << u"fullwidth-quote"_qs << 1 << 19;
    QTest::newRow("punctuation-in-tag") << u"{dede:arclist row＝'10'}[field:title/]{/dede:arclist}"_qs << u"punctuation-in-tag"_qs << 1 << 18;
    QTest::newRow("field-outside-block") << u"<li>[field:title/]</li>"_qs << u"field-outside-block"_qs << 1 << 5;
    QTest::newRow("unknown-field with did you mean") << u"{dede:arclist}[field:titel/]{/dede:arclist}"_qs << u"unknown-field"_qs << 1 << 22;
    QTest::newRow("addfields-without-channelid") << u"{dede:arclist addfields='price'}[field:price/]{/dede:arclist}"_qs << u"addfields-without-channelid"_qs << 1 << 15;
    QTest::newRow("php-tag") << u"{dede:php}echo 1;{/dede:php}"_qs << u"php-tag"_qs << 1 << 7;
    QTest::newRow("runphp") << u"{dede:field name='title' runphp='yes'}@me = strtoupper(@me);{/dede:field}"_qs << u"runphp"_qs << 1 << 26;
    QTest::newRow("unfiltered-field") << u"<?php echo $fields['msg']; ?>"_qs << u"unfiltered-field"_qs << 1 << 12;
    QTest::newRow("homepage-href") << u"<a href='<?php echo $fields['homepage']?>'>主页</a>"_qs << u"homepage-href"_qs << 1 << 10;
    QTest::newRow("broken-tag, group") << u"{dede:group row='6'}[field:groupname/]{/dede:group}"_qs << u"broken-tag"_qs << 1 << 7;
    QTest::newRow("broken-tag, flinktype") << u"{dede:flinktype}[field:typename/]{/dede:flinktype}"_qs << u"broken-tag"_qs << 1 << 7;
    QTest::newRow("syntax, no name") << u"{dede: arclist/}"_qs << u"syntax"_qs << 1 << 1;
    QTest::newRow("syntax, nothing before the dot") << u"xx{dede:.title/}"_qs << u"syntax"_qs << 1 << 3;
    QTest::newRow("syntax, no end at all") << u"{dede:field.title"_qs << u"syntax"_qs << 1 << 1;
    QTest::newRow("swallowed-attribute, a read attribute without =") << u"{dede:arclist row}[field:title/]{/dede:arclist}"_qs << u"swallowed-attribute"_qs << 1 << 15;
    QTest::newRow("swallowed-attribute, a value missing its closing quote") << u"{dede:channel reid='43 type='self'}[field:typename/]{/dede:channel}"_qs << u"swallowed-attribute"_qs << 1 << 21;
    QTest::newRow("swallowed-attribute, a word before the next name") << u"{dede:arclist current row='5'}[field:title/]{/dede:arclist}"_qs << u"swallowed-attribute"_qs << 1 << 15;
    QTest::newRow("stray-text, a quote after the last attribute") << u"{dede:field.typeid function='GetTypeName(@me)'\"/}"_qs << u"stray-text"_qs << 1 << 47;
    QTest::newRow("stray-text, a letter after a value") << u"{dede:arclist row='5'x}[field:title/]{/dede:arclist}"_qs << u"stray-text"_qs << 1 << 22;
    // The nine characters before "{dede:" include 𠀋, which takes two UTF-16 units. The name is at
    // 9 + 6 + 1 = 16 only if that character counts once; counting code units would give 17.
    QTest::newRow("columns count characters after Chinese text") << u"标题：“中文”𠀋 {dede:arclsit/}"_qs << u"unknown-tag"_qs << 1 << 16;
    // clang-format on
}

// The fragment gives exactly one finding, of the rule, where DedeCMS goes
// wrong; the rule is a row of the table and the message is in Chinese.
void TestCheck::rules()
{
    QFETCH(QString, text);
    QFETCH(QString, rule);
    QFETCH(int, line);
    QFETCH(int, column);
    // Runs with default options, so no file path and no PHP version are set.
    const QList<Finding> findings = dede::check(text);
    // The expected text has a single entry, so this also requires exactly one finding. QCOMPARE
    // returns on failure, which makes findings[0] below safe to read.
    QCOMPARE(described(findings), u"%1 %2:%3"_qs.arg(rule).arg(line).arg(column));
    // The rule must also appear in the rules() table, whose ids are std::string_view and are
    // converted to QString before comparing. That table row's source must contain a colon.
    const auto table = dede::rules();
    QVERIFY(std::any_of(table.begin(), table.end(), [&](const dede::Rule &r) {
        return QString::fromUtf8(r.id.data(), qsizetype(r.id.size())) == rule
            && r.source.find(':') != std::string_view::npos;
    }));
    // The message must hold at least one Han character.
    QVERIFY(findings[0].message.contains(QRegularExpression(u"\\p{Han}"_qs)));
}

// Each row pairs a text with what it must become after the first finding's fix is applied.
void TestCheck::fixes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mended");
    QTest::newRow("tag name") << u"{dede:arclsit row='5'/}"_qs << u"{dede:arclist row='5'/}"_qs;
    QTest::newRow("attribute name") << u"{dede:arclist titlelne='5'}[field:title/]{/dede:arclist}"_qs
                                    << u"{dede:arclist titlelen='5'}[field:title/]{/dede:arclist}"_qs;
    QTest::newRow("value") << u"{dede:arclist orderby='pubdat'/}"_qs << u"{dede:arclist orderby='pubdate'/}"_qs;
    QTest::newRow("field") << u"{dede:arclist}[field:arcrul/]{/dede:arclist}"_qs
                           << u"{dede:arclist}[field:arcurl/]{/dede:arclist}"_qs;
    // Each curly quote is mended to the matching ASCII quote: single curly quotes become ' and
    // double ones become ".
    QTest::newRow("full-width quotes") << u"{dede:arclist row=‘10’ titlelen=“20”/}"_qs
                                       << u"{dede:arclist row='10' titlelen=\"20\"/}"_qs;
    QTest::newRow("full-width equals sign") << u"{dede:arclist row＝'10'/}"_qs << u"{dede:arclist row='10'/}"_qs;
    QTest::newRow("homepage") << u"<a href='<?php echo $fields['homepage']?>'>"_qs
                              << u"<a href='http://<?php echo $fields['homepage']?>'>"_qs;
}

// Applying the first finding's fix leaves a text with no finding.
void TestCheck::fixes()
{
    QFETCH(QString, text);
    QFETCH(QString, mended);
    const QList<Finding> findings = dede::check(text);
    // QVERIFY returns on failure, so these two checks guard the dereference of the fix below.
    QVERIFY(!findings.isEmpty());
    QVERIFY(findings[0].fix.has_value());
    const dede::Fix fix = *findings[0].fix;
    QString result = text;
    // The fix covers the half-open range [start, end) in QString units, which replace() takes as a
    // position and a length.
    result.replace(fix.start, fix.end - fix.start, fix.replacement);
    QCOMPARE(result, mended);
    // Re-checking the mended text must find nothing. That shows the fix removes the finding and
    // adds none, and that the first finding was the only one.
    QCOMPARE(described(dede::check(result)), QString());
}

// What DedeCMS reads as meant is no finding.
void TestCheck::accepted_data()
{
    // Every row must give no finding at all. Each one is a spelling that the checker must not
    // mistake for an error.
    QTest::addColumn<QString>("text");
    QTest::newRow("dotted names") << u"{dede:field.title/}{dede:global.cfg_webname/}{dede:field name='typename'/}"_qs;
    QTest::newRow("names in capitals") << u"{dede:ArcList Row='5'}[field:Title/]{/dede:ArcList}"_qs;
    QTest::newRow("unquoted and double-quoted values")
        << u"{dede:arclist row=5 titlelen=\"30\"}[field:title/]{/dede:arclist}"_qs;
    QTest::newRow("an alias of arclist") << u"{dede:hotart row='5'}[field:title/]{/dede:hotart}"_qs;
    // The value 'image.' is accepted as an arclist type even though it is not a bare keyword.
    QTest::newRow("arclist type read by substring") << u"{dede:arclist type='image.'}[field:title/]{/dede:arclist}"_qs;
    QTest::newRow("full-width quotes inside a quoted value") << u"{dede:arclist keyword='“新闻”'/}"_qs;
    QTest::newRow("typeid top")
        << u"{dede:channelartlist typeid='top'}{dede:field name='typename'/}{/dede:channelartlist}"_qs;
    // Spaces after the commas of a typeid list are accepted here. In a flag value they are
    // reported (see rules_data).
    QTest::newRow("typeid list") << u"{dede:arclist typeid='1, 2,3'/}"_qs;
    QTest::newRow("addfields with channelid")
        << u"{dede:arclist channelid='3' addfields='price'}[field:price/]{/dede:arclist}"_qs;
    QTest::newRow("list fields come from the channel") << u"{dede:list}[field:trueprice/]{/dede:list}"_qs;
    QTest::newRow("runphp block hands its fields to PHP")
        << u"{dede:field name='imgurls' runphp='no'}[field:imgsrc/]{/dede:field}"_qs;
    QTest::newRow("filtered comment") << u"<?php echo RemoveXSS(Quote_replace($fields['msg'])); ?>"_qs;
    QTest::newRow("homepage after http://") << u"<a href='http://<?php echo $fields['homepage']?>'>"_qs;
    QTest::newRow("type's typedir, which its library selects")
        << u"{dede:type typeid='1'}[field:typedir/][field:siteurl/][field:ispart/]{/dede:type}"_qs;
    // Unlike the rules_data row with 'select', every piece here is accepted.
    QTest::newRow("listitem pieces apart by spaces, matched as substrings")
        << u"{dede:pagelist listitem='index previous pageno next end'/}"_qs;
    // Braces that do not open "{dede:" are plain text in CSS and script.
    QTest::newRow("plain HTML and braces") << u"<style>a{color:red}</style><script>if(a){b()}</script>"_qs;
}

void TestCheck::accepted()
{
    QFETCH(QString, text);
    QCOMPARE(described(dede::check(text)), QString());
}

void TestCheck::suppression()
{
    const QString text =
        u"<!-- dede-check ignore unknown-tag -->\n{dede:arclsit/} {dede:foo rwo='1'/}\n{dede:arclsit/}\n"
        u"<!-- dede-check ignore -->\n[field:title/]"_qs;
    // The comment silences the named rule on the next line only; with no
    // rule named, every rule.
    QCOMPARE(described(dede::check(text)), u"unknown-tag 3:7"_qs);
}

// YANCHUAN_FIXTURES is a path macro supplied by the build. The files are listed sorted by name and
// there must be at least five, so a wrong or empty folder fails here instead of running zero rows.
void TestCheck::site_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(YANCHUAN_FIXTURES) + u"/site/templets/default"_qs);
    const QStringList names = dir.entryList({u"*.htm"_qs}, QDir::Files, QDir::Name);
    QVERIFY(names.size() >= 5);
    // The row is named after the file, so a failure shows which template broke.
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

// What a value does depends on the PHP version: for a version named the
// finding says what happens there (or nothing where it works); without one,
// an error only where every version breaks, else a warning naming them.
void TestCheck::phpVersions_data()
{
    // Each row lists the expected result with no version set, on PHP 7 and on PHP 8. An empty rule
    // with "-" everywhere asserts that no version yields a finding.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("anyVersion");  // the severity without a version; "-" for no finding
    QTest::addColumn<QString>("php7");
    QTest::addColumn<QString>("php8");
    QTest::addColumn<QString>("neverSays");  // words the message must not hold
    // clang-format off
    QTest::newRow("typeid='all': every category on 5/7, SQL error on 8") << u"{dede:arclist typeid='all'}[field:title/]{/dede:arclist}"_qs << u"not-a-number"_qs << u"warning"_qs << u"-"_qs << u"error"_qs << QString();
    QTest::newRow("typeid='abc': read as 0 on 5/7") << u"{dede:arclist typeid='abc'}[field:title/]{/dede:arclist}"_qs << u"not-a-number"_qs << u"warning"_qs << u"warning"_qs << u"error"_qs << QString();
    QTest::newRow("type typeid with a field: no SQL error anywhere") << u"{dede:type typeid='[field:topid /]'}[field:typename/]{/dede:type}"_qs << u"not-a-number"_qs << u"warning"_qs << u"warning"_qs << u"error"_qs << u"MySQL"_qs;
    QTest::newRow("row='ten': LIMIT breaks everywhere") << u"{dede:arclist row='ten'}[field:title/]{/dede:arclist}"_qs << u"not-a-number"_qs << u"error"_qs << u"error"_qs << u"error"_qs << QString();
    QTest::newRow("row='5abc': digits and more") << u"{dede:arclist row='5abc'}[field:title/]{/dede:arclist}"_qs << u"not-a-number"_qs << u"error"_qs << u"error"_qs << u"error"_qs << QString();
    QTest::newRow("row='' in arclistsg: LIMIT 0,") << u"{dede:arclistsg row=''}[field:title/]{/dede:arclistsg}"_qs << u"empty-value"_qs << u"error"_qs << u"error"_qs << u"error"_qs << QString();
    QTest::newRow("row='' in arclist: the default") << u"{dede:arclist row=''}[field:title/]{/dede:arclist}"_qs << QString() << u"-"_qs << u"-"_qs << u"-"_qs << QString();
    QTest::newRow("titlelen='abc': one character, or a TypeError") << u"{dede:arclist titlelen='abc'}[field:title/]{/dede:arclist}"_qs << u"not-a-number"_qs << u"error"_qs << u"error"_qs << u"error"_qs << u"MySQL"_qs;
    QTest::newRow("titlelen with a stray quote after its digits works") << u"{dede:arclist titlelen=\"33'\"}[field:title/]{/dede:arclist}"_qs << QString() << u"-"_qs << u"-"_qs << u"-"_qs << QString();
    QTest::newRow("subday='abc': ignored on 5/7, a TypeError on 8") << u"{dede:arclist subday='abc'}[field:title/]{/dede:arclist}"_qs << u"not-a-number"_qs << u"warning"_qs << u"-"_qs << u"error"_qs << u"MySQL"_qs;
    QTest::newRow("channel col='abc': nothing, or an endless loop") << u"{dede:channel col='abc'}[field:typename/]{/dede:channel}"_qs << u"not-a-number"_qs << u"error"_qs << u"error"_qs << u"error"_qs << QString();
    QTest::newRow("channelartlist notypeid='': NOT IN () on 8") << u"{dede:channelartlist notypeid=''}{dede:field name='typename'/}{/dede:channelartlist}"_qs << u"empty-value"_qs << u"warning"_qs << u"-"_qs << u"error"_qs << QString();
    QTest::newRow("flinktype: a property of false") << u"{dede:flinktype}[field:typename/]{/dede:flinktype}"_qs << u"broken-tag"_qs << u"warning"_qs << u"-"_qs << u"error"_qs << QString();
    QTest::newRow("flink: row read as an array on 8") << u"{dede:flink row='5'/}"_qs << u"broken-tag"_qs << u"warning"_qs << u"-"_qs << u"error"_qs << QString();
    QTest::newRow("group: preg() everywhere") << u"{dede:group row='6'}[field:groupname/]{/dede:group}"_qs << u"broken-tag"_qs << u"error"_qs << u"error"_qs << u"error"_qs << QString();
    // clang-format on
}

void TestCheck::phpVersions()
{
    QFETCH(QString, text);
    QFETCH(QString, rule);
    QFETCH(QString, neverSays);
    // Returns the severity name of the only finding, "-" for none, or the described list when
    // there are extra findings or a different rule, so any mismatch prints in full. A null version
    // leaves options.php at its default.
    const auto severityFor = [&](const char *version) {
        dede::CheckOptions options;
        if (version)
            options.php = dede::parsePhpVersion(QString::fromLatin1(version));
        const QList<Finding> findings = dede::check(text, options);
        if (findings.isEmpty())
            return u"-"_qs;
        if (findings.size() > 1 || findings[0].rule != rule)
            return described(findings);
        // A message that holds a forbidden phrase becomes "says …", which can never equal a
        // severity name.
        if (!neverSays.isEmpty() && findings[0].message.contains(neverSays))
            return u"says "_qs + neverSays;
        return dede::severityName(findings[0].severity);
    };
    // QTEST compares the result with the named cell of the current row.
    QTEST(severityFor(nullptr), "anyVersion");
    QTEST(severityFor("7.4"), "php7");
    // 5.6 is checked against the php7 column: both older versions must behave alike.
    QTEST(severityFor("5.6"), "php7");
    QTEST(severityFor("8.2"), "php8");
}

// runphp='yes' runs a tag's inner PHP whatever the tag's name; the code
// stops the page when it calls a function DedeCMS refuses to run.
void TestCheck::phpBlocks_data()
{
    // The findings column gives rule, severity and position for every finding, in order.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("findings");
    // clang-format off
    QTest::newRow("a tag of any name")        << u"{dede:mycode runphp='yes'}@me = date('Y');{/dede:mycode}"_qs                     << u"runphp note 1:14"_qs;
    // Only the exact value 'yes' counts. With 'Yes' the unknown name mycode is reported as an
    // unknown-tag error.
    QTest::newRow("runphp must be 'yes'")     << u"{dede:mycode runphp='Yes'}@me = date('Y');{/dede:mycode}"_qs                     << u"unknown-tag error 1:7"_qs;
    // The note marks runphp at column 26. The error marks file_put_contents at column 45, after
    // the 38-character opening tag and the 6 characters of "@me = ".
    QTest::newRow("a refused function")       << u"{dede:field name='title' runphp='yes'}@me = file_put_contents('a', @me);{/dede:field}"_qs << u"runphp note 1:26, runphp error 1:45"_qs;
    // myfopen only ends with a refused name, so only the runphp note remains.
    QTest::newRow("a name that only ends so") << u"{dede:field name='title' runphp='yes'}@me = myfopen(@me);{/dede:field}"_qs      << u"runphp note 1:26"_qs;
    // clang-format on
}

// Unlike described(), this adds the severity name to each entry.
void TestCheck::phpBlocks()
{
    QFETCH(QString, text);
    QFETCH(QString, findings);
    QStringList out;
    for (const Finding &f : dede::check(text))
        out << u"%1 %2 %3:%4"_qs.arg(f.rule, dede::severityName(f.severity)).arg(f.line).arg(f.column);
    QCOMPARE(out.join(u", "_qs), findings);
}

// flink fills four fields by fixed replacements: [field:url/] prints the
// first character of row on PHP 5.6/7, and listing any link is fatal on 8.
void TestCheck::flinkFields()
{
    // "{dede:flink row='5'}" is 20 characters, so "url" after "[field:" starts at column 28 and
    // "[field:title/]" starts at column 48.
    const QString text = u"{dede:flink row='5'}[field:url/] [field:link/] [field:title/]{/dede:flink}"_qs;
    const auto findingsFor = [&](const char *version) {
        dede::CheckOptions options;
        options.php = dede::parsePhpVersion(QString::fromLatin1(version));
        QStringList out;
        for (const Finding &f : dede::check(text, options))
            out << u"%1 %2 %3"_qs.arg(f.rule, dede::severityName(f.severity)).arg(f.column);
        return out.join(u", "_qs);
    };
    // On 7.4 the url and title fields are errors while link gives nothing. On 8.1 the same
    // findings follow a broken-tag error on the tag name at column 7.
    QCOMPARE(findingsFor("7.4"), u"unknown-field error 28, unknown-field error 48"_qs);
    QCOMPARE(findingsFor("8.1"), u"broken-tag error 7, unknown-field error 28, unknown-field error 48"_qs);
}

// A small site written the way DedeCMS's documentation shows, on the PHP 7
// that DedeCMS 5.7 names: nothing to say.
void TestCheck::site()
{
    // Each fixture is read as UTF-8 and checked on PHP 7.4 with its path set, so includes resolve
    // against the fixture folder.
    QFETCH(QString, path);
    QFile file(path);
    // A missing or unreadable fixture fails here instead of checking an empty text.
    QVERIFY(file.open(QIODevice::ReadOnly));
    dede::CheckOptions options = fileAt(path);
    options.php = dede::parsePhpVersion(u"7.4");
    const QList<Finding> findings = dede::check(QString::fromUtf8(file.readAll()), options);
    QCOMPARE(described(findings), QString());
}

void TestCheck::missingInclude()
{
    // The path only places the text beside the fixture templates. The expectation needs head.htm
    // to be found there and nav.htm not.
    const QString path = QStringLiteral(YANCHUAN_FIXTURES) + u"/site/templets/default/index.htm"_qs;
    const QString text = u"{dede:include filename='head.htm'/}\n{dede:include filename='nav.htm'/}"_qs;
    QCOMPARE(described(dede::check(text, fileAt(path))), u"missing-include 2:25"_qs);
    // A pasted text is no file: nothing to look for.
    QCOMPARE(described(dede::check(text)), QString());
}

// Inputs no template has: no crash, and every finding lies inside the text.
void TestCheck::insideText_data()
{
    // Stress inputs: depth, broken nesting, volume, a 1 MB line and truncated text.
    QTest::addColumn<QString>("text");
    // 10,000 openers, one field, then 10,000 closers: deep nesting that still balances.
    QTest::newRow("10,000 nested blocks")
        << u"{dede:arclist}"_qs.repeated(10000) + u"[field:x/]"_qs + u"{/dede:arclist}"_qs.repeated(10000);
    // One pattern mixing empty tags, stray closers and unterminated fields, repeated 2000 times.
    QTest::newRow("unbalanced braces") << u"{{{}}}{dede:}{/dede:x}}}[field:a{dede:x{dede:y/}"_qs.repeated(2000);
    QTest::newRow("many unknown tags") << u"{dede:arclsit rwo=“1”/}[field:x/]{/dede:q}"_qs.repeated(20000);
    // A single quoted value a million characters long, with no line break anywhere.
    QTest::newRow("a line of 1 MB") << u"{dede:arclist title='"_qs + QString(1'000'000, u'x') + u"'/}"_qs;
    // The text ends in a lone high surrogate (0xD840) right after an opener, and a non-BMP
    // character stands where an attribute name should be.
    QTest::newRow("cut in a surrogate pair") << u"{dede:arclist 𠀋=1/}{dede:\xD840"_qs;
    QTest::newRow("ends in an opener") << u"text {dede:"_qs;
}

// Only bounds are checked, not which findings appear. Offsets must lie within [0, size] with start
// ≤ end, and the end line and column must not come before the start.
void TestCheck::insideText()
{
    QFETCH(QString, text);
    for (const Finding &f : dede::check(text)) {
        QVERIFY(f.start >= 0 && f.start <= f.end && f.end <= text.size());
        QVERIFY(f.line >= 1 && f.column >= 1
                && (f.endLine > f.line || (f.endLine == f.line && f.endColumn >= f.column)));
        // A fix's range must stay inside the text as well, or applying it as fixes() does would
        // fail.
        if (f.fix)
            QVERIFY(f.fix->start >= 0 && f.fix->start <= f.fix->end && f.fix->end <= text.size());
    }
}

// QTEST_APPLESS_MAIN runs the tests without creating an application object. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestCheck)
#include "test_check.moc"
