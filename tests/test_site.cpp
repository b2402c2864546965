// What the checker learns of a site: the PHP version named, the configuration
// file (and where it is faulty), the paths it leaves out, the site root, a
// tag library of the site's own, and where an include is found.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "dede/check.h"
#include "dede/site.h"

// All tests share one temporary folder, and each writes under its own subfolder (excl, root, tags,
// styles, inner) so their files do not collide.
class TestSite : public QObject {
    Q_OBJECT
private slots:
    void phpVersions_data();
    void phpVersions();
    void config();
    void faultyConfig_data();
    void faultyConfig();
    void excludes_data();
    void excludes();
    void siteRoot();
    void tagLibrary();
    void siteTagsChecked();
    void includesByStyle();
    void severities();
    void innerTemplates();

private:
    void write(const QString &path, const QByteArray &bytes);
    QTemporaryDir dir;
};

// Parent folders are created first. A QVERIFY failure here returns only from this helper: the test
// is marked failed, but the caller carries on.
void TestSite::write(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each finding is rendered as "rule severity line:column", e.g. "unknown-tag error 1:7", joined by
// ", ". An empty list gives an empty string, which the comparisons with QString() rely on.
static QString described(const QList<dede::Finding> &findings)
{
    QStringList out;
    for (const dede::Finding &f : findings)
        out << u"%1 %2 %3:%4"_qs.arg(f.rule, dede::severityName(f.severity)).arg(f.line).arg(f.column);
    return out.join(u", "_qs);
}

// read is the normalised version text: a "php" prefix and surrounding spaces are dropped. Versions
// below 5.6 or above 8, words, and a wildcard such as "7.x" are refused.
void TestSite::phpVersions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read");  // empty: refused
    QTest::addColumn<bool>("php8");
    // clang-format off
    QTest::newRow("5.6")          << u"5.6"_qs    << u"5.6"_qs << false;
    QTest::newRow("7")            << u"7"_qs      << u"7"_qs   << false;
    QTest::newRow("7.4")          << u"7.4"_qs    << u"7.4"_qs << false;
    QTest::newRow("8")            << u"8"_qs      << u"8"_qs   << true;
    QTest::newRow("php8.2")       << u"php8.2"_qs << u"8.2"_qs << true;
    QTest::newRow("spaces")       << u" 8.1 "_qs  << u"8.1"_qs << true;
    QTest::newRow("5.3 too old")  << u"5.3"_qs    << QString() << false;
    QTest::newRow("9 unknown")    << u"9"_qs      << QString() << false;
    QTest::newRow("a word")       << u"latest"_qs << QString() << false;
    QTest::newRow("7.x")          << u"7.x"_qs    << QString() << false;
    QTest::newRow("empty")        << QString()    << QString() << false;
    // clang-format on
}

void TestSite::phpVersions()
{
    QFETCH(QString, text);
    QFETCH(QString, read);
    QFETCH(bool, php8);
    const std::optional<dede::PhpVersion> v = dede::parsePhpVersion(text);
    // A refused version maps to an empty string so it compares equal to an empty read; php8 is
    // only checked for versions that were accepted.
    QCOMPARE(v ? v->text() : QString(), read);
    if (v)
        QCOMPARE(v->isPhp8(), php8);
}

void TestSite::config()
{
    dede::ConfigError error;
    // The text starts with a U+FEFF byte order mark, which the parser must skip. It also has "#"
    // comments both on a line of their own and after a value.
    const std::optional<dede::Config> c = dede::parseConfig(u"/site/dede-check.ini"_qs,
                                                            u"\xFEFF# the site runs PHP 7.4\n"
                                                            "php = 7.4\n"
                                                            "style = wap   # the mobile style\n"
                                                            "exclude = templets/old, *.bak.htm\n"
                                                            "\n[rules]\n"
                                                            "runphp = off\n"
                                                            "unknown-attribute = error\n"
                                                            "[tag mytag]\n"
                                                            "attributes = row, titlelen\n"
                                                            "inner = tags\n"_qs,
                                                            error);
    QVERIFY2(c, qPrintable(error.message));
    QCOMPARE(c->php->text(), u"7.4"_qs);
    QCOMPARE(c->style, u"wap"_qs);
    // Exclude patterns are split at commas and trimmed.
    QCOMPARE(c->exclude, (QStringList{u"templets/old"_qs, u"*.bak.htm"_qs}));
    // "off" is stored as a present key with no severity, which differs from a rule that is not
    // named at all.
    QVERIFY(c->severities.contains(u"runphp"_qs) && !c->severities.value(u"runphp"_qs).has_value());
    QCOMPARE(*c->severities.value(u"unknown-attribute"_qs), dede::Severity::Error);
    QCOMPARE(c->tags.size(), 1);
    QCOMPARE(c->tags[0].name, u"mytag"_qs);
    QCOMPARE(c->tags[0].attributes, (QStringList{u"row"_qs, u"titlelen"_qs}));
    QCOMPARE(c->tags[0].inner, dede::InnerRead::Tags);
    QCOMPARE(c->tags[0].source, u"dede-check.ini:9"_qs);

    // What the command line or the window names wins over the file.
    dede::CheckOptions options;
    options.php = dede::parsePhpVersion(u"8.2");
    // A PHP version already set in the options is kept over the file's 7.4, while the style the
    // options leave empty is taken from the file.
    dede::applyConfig(options, *c);
    QCOMPARE(options.php->text(), u"8.2"_qs);
    QCOMPARE(options.style, u"wap"_qs);
}

// line is the 1-based line of the fault, e.g. 3 for "bad PHP version" because two blank lines come
// first. names is the offending word, which the message must repeat.
void TestSite::faultyConfig_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("names");  // a word the message must hold
    // clang-format off
    QTest::newRow("unknown setting")   << u"php = 7\nstyel = wap\n"_qs          << 2 << u"styel"_qs;
    QTest::newRow("bad PHP version")   << u"\n\nphp = 7.9\n"_qs                << 3 << u"7.9"_qs;
    QTest::newRow("unknown rule")      << u"[rules]\nrunphb = off\n"_qs         << 2 << u"runphb"_qs;
    QTest::newRow("bad severity")      << u"[rules]\nrunphp = loud\n"_qs        << 2 << u"loud"_qs;
    QTest::newRow("unknown section")   << u"[rule]\n"_qs                        << 1 << u"[rule]"_qs;
    QTest::newRow("no equals sign")    << u"php 7\n"_qs                         << 1 << u"php 7"_qs;
    QTest::newRow("style with a path") << u"style = ../x\n"_qs                  << 1 << u"../x"_qs;
    QTest::newRow("bad tag name")      << u"[tag My Tag]\n"_qs                  << 1 << u"My"_qs;
    QTest::newRow("bad inner")         << u"[tag t]\ninner = yes\n"_qs          << 2 << u"yes"_qs;
    QTest::newRow("unknown tag key")   << u"[tag t]\nattribute = row\n"_qs      << 2 << u"attribute"_qs;
    QTest::newRow("empty exclude")     << u"exclude =\n"_qs                     << 1 << u"exclude"_qs;
    // clang-format on
}

void TestSite::faultyConfig()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, names);
    dede::ConfigError error;
    QVERIFY(!dede::parseConfig(u"/site/dede-check.ini"_qs, text, error));
    // The error names the full path given to parseConfig, unlike a tag's source, which names only
    // the file.
    QCOMPARE(error.file, u"/site/dede-check.ini"_qs);
    QCOMPARE(error.line, line);
    QVERIFY2(error.message.contains(names), qPrintable(error.message));
}

void TestSite::excludes_data()
{
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QString>("path");  // relative to the configuration's folder
    QTest::addColumn<bool>("excluded");
    // clang-format off
    QTest::newRow("a folder")                  << u"templets/old"_qs      << u"templets/old/index.htm"_qs     << true;
    QTest::newRow("a folder's neighbour")      << u"templets/old"_qs      << u"templets/older/index.htm"_qs   << false;
    QTest::newRow("a name at any depth")       << u"*.bak.htm"_qs         << u"templets/a/x.bak.htm"_qs       << true;
    QTest::newRow("* stays in its folder")     << u"templets/*.htm"_qs    << u"templets/a/x.htm"_qs           << false;
    QTest::newRow("** crosses folders")        << u"templets/**/x.htm"_qs << u"templets/a/b/x.htm"_qs         << true;
    QTest::newRow("** also none")              << u"templets/**/x.htm"_qs << u"templets/x.htm"_qs             << true;
    QTest::newRow("outside the config's folder") << u"*.htm"_qs           << u"../elsewhere/x.htm"_qs         << false;
    // clang-format on
}

// The configuration file need not exist: parseConfig reads the text it is given, and the path only
// fixes the folder that patterns are relative to.
void TestSite::excludes()
{
    QFETCH(QString, patterns);
    QFETCH(QString, path);
    QFETCH(bool, excluded);
    dede::ConfigError error;
    const QString root = dir.path() + u"/excl"_qs;
    const std::optional<dede::Config> c =
        dede::parseConfig(root + u"/dede-check.ini"_qs, u"exclude = "_qs + patterns, error);
    QVERIFY(c);
    // The path is joined to root and cleaned, so "../elsewhere/x.htm" resolves outside root, and
    // even "*.htm" does not exclude it.
    QCOMPARE(c->excludes(QDir::cleanPath(root + u'/' + path)), excluded);
}

// The "root" site has include/ at its top, so member/templets, which would otherwise look like a
// root, resolves to the folder that holds include/. The "alone" site has no include/, so its root
// is the folder above templets. A file with no templets folder above it has no root.
void TestSite::siteRoot()
{
    const QString site = dir.path() + u"/root"_qs;
    write(site + u"/templets/default/index.htm"_qs, "x");
    write(site + u"/member/templets/index.htm"_qs, "x");
    write(site + u"/include/common.inc.php"_qs, "<?php");
    const QString alone = dir.path() + u"/alone"_qs;
    write(alone + u"/templets/blue/index.htm"_qs, "x");
    // member/ holds a templets folder too; the site root is the one with include/.
    QCOMPARE(dede::findSiteRoot(site + u"/member/templets/index.htm"_qs), site);
    QCOMPARE(dede::findSiteRoot(site + u"/templets/default/index.htm"_qs), site);
    QCOMPARE(dede::findSiteRoot(alone + u"/templets/blue/index.htm"_qs), alone);
    QCOMPARE(dede::findSiteRoot(dir.path() + u"/nowhere.htm"_qs), QString());

    // findConfig finds the dede-check.ini at the site root. The "alone" site has none, so it gets
    // an empty path.
    write(site + u"/dede-check.ini"_qs, "php = 8\n");
    QCOMPARE(dede::findConfig(site + u"/templets/default/index.htm"_qs), site + u"/dede-check.ini"_qs);
    QCOMPARE(dede::findConfig(alone + u"/templets/blue/index.htm"_qs), QString());
}

// A tag library of the site's own: its attributes and defaults as its
// FillAttsDefault list and GetAtt calls say, and how it reads its inner template.
void TestSite::tagLibrary()
{
    const QByteArray php = R"(<?php
function lib_mytag(&$ctag, &$refObj)
{
    $attlist = "row|8,titlelen|30,typeid|0";
    FillAttsDefault($ctag->CAttribute->Items, $attlist);
    extract($ctag->CAttribute->Items, EXTR_SKIP);
    $order = $ctag->GetAtt("orderby");
    $dtp = new DedeTagParse();
    $dtp->SetNameSpace('field', '[', ']');
    $dtp->LoadSource($ctag->GetInnerText());
    return '';
})";
    // The tag name is lowercased. Attributes list the FillAttsDefault entries in order, then the
    // names read by GetAtt. Defaults come from the "name|value" pairs, e.g. row → 8.
    const dede::SiteTag tag = dede::readTagLibrary(u"MyTag"_qs, php);
    QCOMPARE(tag.name, u"mytag"_qs);
    QCOMPARE(tag.attributes, (QStringList{u"row"_qs, u"titlelen"_qs, u"typeid"_qs, u"orderby"_qs}));
    QCOMPARE(tag.defaults.value(u"row"_qs), u"8"_qs);
    // LoadSource of the inner text after SetNameSpace('field', '[', ']') reads the inner template
    // as fields.
    QCOMPARE(tag.inner, dede::InnerRead::Fields);

    // A library that never reads its inner text is read as None. Setting the "dede" namespace with
    // braces is read as Tags, even outside a lib_ function.
    QCOMPARE(dede::readTagLibrary(u"ads"_qs, "<?php function lib_ads(&$ctag,&$refObj){ return 'x'; }").inner,
             dede::InnerRead::None);
    QCOMPARE(
        dede::readTagLibrary(u"box"_qs, "<?php $dtp->SetNameSpace(\"dede\",\"{\",\"}\"); $t=$ctag->GetInnerText();")
            .inner,
        dede::InnerRead::Tags);
}

// A site's own tags are known where it is checked: no unknown-tag, and an
// attribute its library does not read is still reported.
void TestSite::siteTagsChecked()
{
    // The library gives hotnews the attributes row and typeid. The second tag misspells row as
    // "rwo".
    const QString site = dir.path() + u"/tags"_qs;
    write(site + u"/include/taglib/hotnews.lib.php"_qs,
          "<?php function lib_hotnews(&$ctag,&$refObj){ FillAttsDefault($ctag->CAttribute->Items, 'row|8,typeid|0');"
          " $dtp->SetNameSpace('field','[',']'); $dtp->LoadSource($ctag->GetInnerText()); }");
    const QString page = site + u"/templets/default/index.htm"_qs;
    write(page, "x");
    const QString text =
        u"{dede:hotnews row='3'}[field:title/]{/dede:hotnews}\n{dede:hotnews rwo='3'}{/dede:hotnews}"_qs;

    dede::CheckOptions plain;
    plain.filePath = page;
    // Without a site, both hotnews tags are unknown, and column 7 is the tag name just after
    // "{dede:". The misspelt attribute is not reported in that case.
    QCOMPARE(described(dede::check(text, plain)), u"unknown-tag error 1:7, unknown-tag error 2:7"_qs);

    dede::Sites sites;
    dede::CheckOptions options = plain;
    options.site = sites.siteOf(page, dede::Config());
    // With the site's tags, only "rwo" is reported, at column 15, the first character after
    // "{dede:hotnews ".
    QCOMPARE(described(dede::check(text, options)), u"unknown-attribute warning 2:15"_qs);
    // The same site is learned once.
    QCOMPARE(sites.siteOf(page, dede::Config()), options.site);
}

// IncludeFile looks in templets/, then templets/STYLE/ (cfg_df_style), never
// beside the template: a wap page's includes resolve through the style.
void TestSite::includesByStyle()
{
    // head.htm exists only in templets/default/ and menu.htm only in templets/wap/, beside the
    // page. Column 25 is the first character of the file name after "filename='".
    const QString site = dir.path() + u"/styles"_qs;
    write(site + u"/include/common.inc.php"_qs, "<?php");
    write(site + u"/templets/default/head.htm"_qs, "head");
    write(site + u"/templets/wap/index.htm"_qs, "x");
    write(site + u"/templets/wap/menu.htm"_qs, "menu");
    const QString page = site + u"/templets/wap/index.htm"_qs;
    const QString text = u"{dede:include filename='head.htm'/}\n{dede:include filename='menu.htm'/}\n"
                         "{dede:include filename='none.htm'/}"_qs;
    dede::CheckOptions options;
    options.filePath = page;
    // With no style named, head.htm resolves and menu.htm is a note. none.htm, found nowhere, is
    // an error in both runs.
    QCOMPARE(described(dede::check(text, options)), u"missing-include note 2:25, missing-include error 3:25"_qs);
    options.style = u"wap"_qs;
    // Naming the wap style swaps them: menu.htm resolves and head.htm, now found only under
    // another style's folder, becomes the note.
    QCOMPARE(described(dede::check(text, options)), u"missing-include note 1:25, missing-include error 3:25"_qs);
}

void TestSite::severities()
{
    const QString text = u"{dede:field name='title' runphp='yes'}@me=1;{/dede:field}\n{dede:arclist rwo='1'/}"_qs;
    dede::CheckOptions options;
    // By default runphp is a note at column 26, where the attribute name starts, and an unknown
    // attribute is a warning.
    QCOMPARE(described(dede::check(text, options)), u"runphp note 1:26, unknown-attribute warning 2:15"_qs);
    // A key with no severity switches the rule off, and any severity given replaces the default
    // one.
    options.severities.insert(u"runphp"_qs, std::nullopt);
    options.severities.insert(u"unknown-attribute"_qs, dede::Severity::Error);
    QCOMPARE(described(dede::check(text, options)), u"unknown-attribute error 2:15"_qs);
}

// A templets/system file is the inner template of the tag that loads it:
// [field:…] at its top level is right, and its names are that tag's fields.
void TestSite::innerTemplates()
{
    const QString site = dir.path() + u"/inner"_qs;
    write(site + u"/include/common.inc.php"_qs, "<?php");
    // Each call writes the text to templets/system/ under the site, whose include/ marks the root,
    // and checks it with that path. Writing part_arclist.htm again overwrites the earlier text.
    const auto findingsOf = [&](const QString &file, const QString &text) {
        const QString path = site + u"/templets/system/"_qs + file;
        write(path, text.toUtf8());
        dede::CheckOptions options;
        options.filePath = path;
        return described(dede::check(text, options));
    };
    QCOMPARE(findingsOf(u"part_arclist.htm"_qs, u"<li>[field:title/] [field:arcurl/]</li>"_qs), QString());
    // Column 12 is the first character of the field name after "<li>[field:".
    QCOMPARE(findingsOf(u"part_arclist.htm"_qs, u"<li>[field:titel/]</li>"_qs), u"unknown-field warning 1:12"_qs);
    QCOMPARE(findingsOf(u"channel_list.htm"_qs, u"<a href='[field:typelink/]'>[field:typename/]</a>"_qs), QString());
    // A file no tag is known to load: its fields are not judged.
    QCOMPARE(findingsOf(u"my_list.htm"_qs, u"[field:anything/]"_qs), QString());
    // part_channelartlist.htm is read as a page, with its own blocks.
    QCOMPARE(
        findingsOf(u"part_channelartlist.htm"_qs,
                   u"{dede:type}[field:typename/]{/dede:type}{dede:arclist row='2'}[field:title/]{/dede:arclist}"_qs),
        QString());
}

// A core application without GUI is created for these tests.
QTEST_GUILESS_MAIN(TestSite)
#include "test_site.moc"
