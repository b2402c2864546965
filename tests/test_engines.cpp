// DedeCMS's other template engines: which engine a file is read by (its
// place, else its tags), DedeTemplate's reading of a template and its rules on
// small fragments (each broken one with what DedeCMS's own engine does with
// it, taken by running include/dedetemplate.class.php under PHP 7), LURD's
// placeholders, and the pages DedeCMS includes as plain PHP.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "dede/check.h"
#include "dede/dedetemplate.h"
#include "dede/engine.h"

using dede::Engine;
using dede::Finding;

Q_DECLARE_METATYPE(dede::Engine)

class TestEngines : public QObject {
    Q_OBJECT
private slots:
    void byPath_data();
    void byPath();
    void byTags_data();
    void byTags();
    void siteFixtures();
    void words();
    void tags_data();
    void tags();
    void findings_data();
    void findings();
    void sound_data();
    void sound();
    void fixes_data();
    void fixes();
    void lurd_data();
    void lurd();
    void plainPhp();
    void check();
    void include();
    void insideText_data();
    void insideText();
};

namespace {

QString described(const QString &text, QList<Finding> findings)
{
    dede::locate(text, findings);
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding &a, const Finding &b) { return a.start < b.start; });
    QStringList out;
    for (const Finding &f : findings)
        out << u"%1 %2:%3"_qs.arg(f.rule).arg(f.line).arg(f.column);
    return out.join(u", "_qs);
}

// A page template of the default style, as the page engine reads it.
const QString pageTemplate =
    u"{dede:include filename='head.htm'/}\n<title>{dede:field.title/}_{dede:global.cfg_webname/}</title>\n"
    u"{dede:arclist row='5' titlelen='30'}<li><a href='[field:arcurl/]'>[field:title/]</a></li>{/dede:arclist}\n"
    u"{dede:pagelist listsize='4'/}"_qs;

// A shop page of our own, written for DedeTemplate.
const QString cartTemplate =
    u"<title>购物车 - {dede:global.cfg_webname/}</title>\n"
    u"{dede:if count($cart) > 0}\n<table>{dede:array.cart}<tr><td>{dede:value.title/}</td>"
    u"<td>{dede:value.price/}</td></tr>{/dede:array}</table>\n{else}\n<p>购物车是空的</p>\n{/dede:if}\n"
    u"<p>共 {dede:var.total/} 件</p>"_qs;

}  // namespace

void TestEngines::byPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Engine>("engine");
    // clang-format off
    QTest::newRow("member centre, loaded by DedeTemplate") << u"member/templets/shops_orders.htm"_qs << pageTemplate << Engine::DedeTemplate;
    QTest::newRow("member centre, a new file")      << u"member/templets/my_orders.htm"_qs << QString() << Engine::DedeTemplate;
    QTest::newRow("member centre, included by PHP") << u"member/templets/login.htm"_qs << cartTemplate << Engine::Php;
    QTest::newRow("member space")                   << u"member/space/person/index.htm"_qs << pageTemplate << Engine::DedeTemplate;
    QTest::newRow("member space, absolute")         << u"/srv/www/site/member/space/blue/blog.htm"_qs << QString() << Engine::DedeTemplate;
    QTest::newRow("inner templates of tags")        << u"templets/system/part_arclist.htm"_qs << cartTemplate << Engine::Inner;
    QTest::newRow("LURD")                           << u"templets/lurd/lurd-list.htm"_qs << QString() << Engine::Lurd;
    QTest::newRow("shop cart page")                 << u"templets/plus/car.htm"_qs << pageTemplate << Engine::DedeTemplate;
    QTest::newRow("guestbook page")                 << u"/srv/www/templets/plus/guestbook.htm"_qs << QString() << Engine::DedeTemplate;
    QTest::newRow("vote page, included by PHP")     << u"templets/plus/vote.htm"_qs << cartTemplate << Engine::Php;
    QTest::newRow("RSS, read by the page engine")   << u"templets/plus/rss.htm"_qs << cartTemplate << Engine::Page;
    QTest::newRow("plus, a new file: its tags")     << u"templets/plus/my_cart.htm"_qs << cartTemplate << Engine::DedeTemplate;
    QTest::newRow("Windows separators and capitals") << u"D:\\www\\Templets\\PLUS\\Car.htm"_qs << QString() << Engine::DedeTemplate;
    QTest::newRow("style folder")                   << u"templets/default/index.htm"_qs << pageTemplate << Engine::Page;
    QTest::newRow("advanced search, loaded by DataListCP") << u"templets/default/advancedsearch.htm"_qs << QString() << Engine::DedeTemplate;
    QTest::newRow("style folder, a cart copied in") << u"templets/default/cart.htm"_qs << cartTemplate << Engine::DedeTemplate;
    QTest::newRow("a folder named like member")     << u"/home/member/pages/index.htm"_qs << cartTemplate << Engine::DedeTemplate;
    QTest::newRow("no path")                        << QString() << pageTemplate << Engine::Page;
    // clang-format on
}

void TestEngines::byPath()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(Engine, engine);
    QCOMPARE(dede::detectEngine(path, text), engine);
}

// With no telling place, only tags that DedeTemplate alone has make a
// DedeTemplate file; a page template never flips.
void TestEngines::byTags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Engine>("engine");
    // clang-format off
    QTest::newRow("if and else")               << u"{dede:if $n > 1}多{else}少{/dede:if}"_qs << Engine::DedeTemplate;
    QTest::newRow("array and value")           << u"{dede:array.rows}{dede:value.name/}{/dede:array}"_qs << Engine::DedeTemplate;
    QTest::newRow("var")                       << u"<p>{dede:var.title/}</p>"_qs << Engine::DedeTemplate;
    QTest::newRow("datalist")                  << u"{dede:datalist}{dede:field.title/}{/dede:datalist}{dede:pagelist listsize='5'/}"_qs << Engine::DedeTemplate;
    QTest::newRow("config")                    << u"{dede:config name='pagesize' value='5'/}"_qs << Engine::DedeTemplate;
    QTest::newRow("a page template")           << pageTemplate << Engine::Page;
    QTest::newRow("global, field, include")    << u"{dede:include filename='head.htm'/}{dede:field.title/}{dede:global.cfg_webname/}"_qs << Engine::Page;
    QTest::newRow("list with pagelist")        << u"{dede:list pagesize='10'}[field:title/]{/dede:list}{dede:pagelist/}"_qs << Engine::Page;
    QTest::newRow("var beside a library tag")  << u"{dede:var.title/}{dede:arclist row='5'/}"_qs << Engine::Page;
    QTest::newRow("if beside a field tag")     << u"{dede:if 1}x{/dede:if}[field:title/]"_qs << Engine::Page;
    QTest::newRow("php, both engines have it") << u"{dede:php}echo 1;{/dede:php}"_qs << Engine::Page;
    QTest::newRow("plain HTML")                << u"<p>你好</p>"_qs << Engine::Page;
    // clang-format on
}

void TestEngines::byTags()
{
    QFETCH(QString, text);
    QFETCH(Engine, engine);
    QCOMPARE(dede::detectEngine(QString(), text), engine);
}

// The small site of the page checker's tests stays with the page engine.
void TestEngines::siteFixtures()
{
    const QDir dir(QStringLiteral(YANCHUAN_FIXTURES) + u"/site/templets/default"_qs);
    const QStringList names = dir.entryList({u"*.htm"_qs}, QDir::Files);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(dede::detectEngine(dir.filePath(name), QString::fromUtf8(file.readAll())), Engine::Page);
    }
}

void TestEngines::words()
{
    for (Engine e : {Engine::Auto, Engine::Page, Engine::Inner, Engine::DedeTemplate, Engine::Lurd, Engine::Php}) {
        QCOMPARE(dede::engineFromWord(dede::engineWord(e)), e);
        QVERIFY(!dede::engineName(e).isEmpty() && !dede::engineEnglishName(e).isEmpty());
    }
    QCOMPARE(dede::engineFromWord(u"DedeTemplate"), Engine::DedeTemplate);
    QCOMPARE(dede::engineFromWord(u"smarty"), std::nullopt);
    QCOMPARE(dede::engineName(Engine::DedeTemplate), u"DedeTemplate 引擎"_qs);
}

// Tags as ParseTemplate finds them: "name start-end" (UTF-16 offsets), a
// tag inside another after its parent and indented by its depth.
void TestEngines::tags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tags");
    // clang-format off
    QTest::newRow("single and block")   << u"a{dede:var.x/}b{dede:if 1}c{/dede:if}"_qs << u"var 1-14, if 15-37"_qs;
    QTest::newRow("nested, read again") << u"{dede:array.r}{dede:value.t/}{/dede:array}"_qs << u"array 0-42,  value 14-29"_qs;
    // The nearest "/}" ends a tag only before the next "{dede:" and the closer.
    QTest::newRow("/} inside a block")  << u"{dede:foo}a/}b{/dede:foo}{dede:var.x/}"_qs << u"foo 0-13, var 25-38"_qs;
    QTest::newRow("no later tag: the closer") << u"{dede:foo}a/}b{/dede:foo}"_qs << u"foo 0-25"_qs;
    // The closer is looked for as the opener's name is written: the if
    // ends at the var tag's "/}", and the next pass meets "{dede:var.x" with
    // no end.
    QTest::newRow("closer in other capitals") << u"{dede:If 1}a{/dede:IF}b{dede:var.x/}"_qs << u"if 0-36,  var 23-32"_qs;
    // The first closer ends the outer if; the next pass gives the inner if
    // the closer left over after it.
    QTest::newRow("same name nested")   << u"{dede:if 1}A{dede:if 2}B{/dede:if}C{/dede:if}"_qs << u"if 0-34,  if 12-45"_qs;
    QTest::newRow("nine bytes: not read") << u"{dede:a/}"_qs << QString();
    QTest::newRow("ten bytes")          << u"{dede:ab/}"_qs << u"ab 0-10"_qs;
    QTest::newRow("name ends at >")     << u"{dede:var>x/}"_qs << u"var 0-13"_qs;
    QTest::newRow("value tags do not read their inner text") << u"{dede:var.x}{dede:var.y/}{/dede:var}"_qs << u"var 0-36"_qs;
    // clang-format on
}

void TestEngines::tags()
{
    QFETCH(QString, text);
    QFETCH(QString, tags);
    QStringList out;
    for (const dede::DtTag &t : dede::parseDedeTemplate(text))
        out << QString(t.depth, u' ') + u"%1 %2-%3"_qs.arg(t.name).arg(t.whole.start).arg(t.whole.end);
    QCOMPARE(out.join(u", "_qs), tags);
}

// Each broken fragment and the findings of DedeTemplate's rules; the
// comment says what DedeCMS's engine does with it.
void TestEngines::findings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("findings");
    // clang-format off
    // Prints "Tpl Character postion 25, 'if' Error！" and leaves the rest as text.
    QTest::newRow("block never closed") << u"<p>{dede:var.title/}</p>\n{dede:if $n > 0}\n<b>有</b>\n"_qs << u"tpl-unclosed 2:1"_qs;
    // The if takes the text up to the var tag's "/}"; "{dede:var.title" is left on the page.
    QTest::newRow("block cut at a later /}") << u"{dede:if $n > 0}\n<b>有</b>\n<p>{dede:var.title/}</p>"_qs << u"tpl-unclosed 1:1"_qs;
    QTest::newRow("closer in other capitals") << u"<ul>{dede:array.rows}<li>{dede:value.name/}</li>{/dede:Array}</ul>\n<p>{dede:var.total/}</p>"_qs << u"tpl-unclosed 1:5"_qs;
    // "Tpl Character postion 3, 'var' Error！".
    QTest::newRow("single tag without /") << u"<p>{dede:var.title}</p>"_qs << u"tpl-syntax 1:4"_qs;
    // The next pass reads the loop's inner text with the rest of the page:
    // value runs to the "/}" of the field tag, over the PHP of the loop's end
    // and of the datalist's start, which it drops. Parse error.
    QTest::newRow("single tag without / in a loop") << u"<ul>{dede:array.rows}<li>{dede:value.name}</li>{/dede:array}</ul>\n{dede:datalist}{dede:field.title/}{/dede:datalist}"_qs << u"tpl-syntax 1:26"_qs;
    // The next pass finds no end for it: "Tpl Character postion …, 'var' Error！".
    QTest::newRow("single tag without / in a block, nothing after") << u"{dede:array.r}{dede:var.x}{/dede:array}"_qs << u"tpl-syntax 1:15"_qs;
    // Compiled as meant: the inner if takes the closer left after the outer one.
    QTest::newRow("nested ifs of one name") << u"{dede:if $a}A{dede:if $b}B{/dede:if}C{/dede:if}"_qs << QString();
    // Reading stops: the var tag after it stays as text.
    QTest::newRow("no name")            << u"<p>{dede: var.title/}</p>{dede:var.title/}"_qs << u"tpl-syntax 1:4"_qs;
    QTest::newRow("stray closer")       << u"<p>{dede:var.title/}</p>\n  {/dede:if}"_qs << u"tpl-stray-closer 2:3"_qs;
    // MakePublicTag finds no include/tpllib/plus_server.php: nothing is printed.
    QTest::newRow("unknown tag")        << u"<form action='{dede:server name=\"PHP_SELF\"/}'>"_qs << u"tpl-unknown-tag 1:21"_qs;
    QTest::newRow("unknown block")      << u"{dede:articles row='3'}<i>x</i>{/dede:articles}"_qs << u"tpl-unknown-tag 1:7"_qs;
    QTest::newRow("numbered tpllib tag") << u"{dede:newvisitor2 row='3'}x{/dede:newvisitor2}{dede:list bind='GetList'}y{/dede:list}"_qs << QString();
    // An unknown tag named else: neither branch prints it.
    QTest::newRow("dede:else")          << u"{dede:if $n > 0}有{dede:else/}没有{/dede:if}"_qs << u"tpl-unknown-tag 1:18"_qs;
    QTest::newRow("else outside if")    << u"<p>{else}</p>{dede:var.title/}"_qs << u"tpl-else 1:4"_qs;
    // "foreach(…){ … } else { … }": Parse error.
    QTest::newRow("else in a loop inside if") << u"{dede:if $n > 0}{dede:array.rows}<i>{dede:value/}</i>{else}空{/dede:array}{/dede:if}"_qs << u"tpl-php-syntax 1:54"_qs;
    QTest::newRow("else in a nested if") << u"{dede:if $a}{dede:if2 $b}x{else}y{/dede:if2}{/dede:if}"_qs << QString();
    // The block and its content are dropped.
    QTest::newRow("empty condition")    << u"<p>{dede:if }有{/dede:if}</p>"_qs << u"tpl-empty-if 1:4"_qs;
    // if(if){ …: Parse error.
    QTest::newRow("if without condition") << u"<p>{dede:if}有{/dede:if}</p>"_qs << u"tpl-php-syntax 1:4"_qs;
    QTest::newRow("If in capitals")     << u"<p>{dede:If $n > 0}有{/dede:If}</p>"_qs << u"tpl-php-syntax 1:4"_qs;
    QTest::newRow("parentheses")        << u"<p>{dede:if ($n > 0}有{/dede:if}</p>"_qs << u"tpl-php-syntax 1:4"_qs;
    QTest::newRow("parentheses in a string") << u"<p>{dede:if $s == ')'}有{/dede:if}</p>"_qs << QString();
    QTest::newRow("object without ->")  << u"<p>{dede:object.member/}</p>"_qs << u"tpl-php-syntax 1:4"_qs;
    QTest::newRow("field with two dots") << u"<p>{dede:field.a.b/}</p>"_qs << u"tpl-php-syntax 1:4"_qs;
    // CheckDisabledFunctions: the page shows only "DedeCMS Error:function disabled".
    QTest::newRow("forbidden function in php") << u"{dede:php}echo system('date');{/dede:php}"_qs << u"tpl-disabled-function 1:16"_qs;
    QTest::newRow("forbidden method in PHP") << u"<p>\n<?php $db->exec('x'); ?></p>"_qs << u"tpl-disabled-function 2:12"_qs;
    QTest::newRow("forbidden function in function=") << u"{dede:var.x function='eval(@me)'/}"_qs << u"tpl-disabled-function 1:23"_qs;
    QTest::newRow("forbidden names in strings, comments, variables") << u"<?php echo 'system'; $system = 1; // eval\n ?>{dede:if $exec}x{/dede:if}"_qs << QString();
    // The eleventh level is not compiled and stays on the page.
    QTest::newRow("eleven levels") << u"{dede:if0 1}{dede:if1 1}{dede:if2 1}{dede:if3 1}{dede:if4 1}{dede:if5 1}{dede:if6 1}{dede:if7 1}{dede:if8 1}{dede:if9 1}{dede:if10 1}X{/dede:if10}{/dede:if9}{/dede:if8}{/dede:if7}{/dede:if6}{/dede:if5}{/dede:if4}{/dede:if3}{/dede:if2}{/dede:if1}{/dede:if0}"_qs << u"tpl-too-deep 1:121"_qs;
    // config reads name and value only: pagesize stays at the page's default.
    QTest::newRow("config pagesize")    << u"{dede:config pagesize='5'/}"_qs << u"tpl-unknown-attribute 1:14"_qs;
    QTest::newRow("attribute without =") << u"{dede:var name='x' foo/}"_qs << u"tpl-unknown-attribute 1:20"_qs;
    // Page-engine rules do not apply: [field:] and php are at home here.
    QTest::newRow("no page-engine rules") << u"[field:title/]{dede:php}echo 1;{/dede:php}{dede:field.title/}"_qs << QString();
    // clang-format on
}

void TestEngines::findings()
{
    QFETCH(QString, text);
    QFETCH(QString, findings);
    const QList<Finding> found = dede::checkDedeTemplate(text);
    QCOMPARE(described(text, found), findings);
    for (const Finding &f : found) {
        const auto table = dede::rules();
        QVERIFY2(std::any_of(table.begin(), table.end(),
                             [&](const dede::Rule &r) {
                                 return QString::fromUtf8(r.id.data(), qsizetype(r.id.size())) == f.rule
                                     && r.severity == f.severity;
                             }),
                 qPrintable(f.rule));
        QVERIFY(f.message.contains(QRegularExpression(u"\\p{Han}"_qs)));
    }
}

// Templates DedeTemplate compiles as meant: nothing to say.
void TestEngines::sound_data()
{
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("cart")             << cartTemplate;
    QTest::newRow("numbered array")   << u"{dede:array1.rows key='1' value='1'}{dede:key1/}={dede:value1.name/}{/dede:array1}"_qs;
    QTest::newRow("object")           << u"{dede:object.cfg_ml->M_LoginID /}"_qs;
    QTest::newRow("var with default") << u"{dede:var name='title' default='无' function='htmlspecialchars(@me)'/}"_qs;
    QTest::newRow("config")           << u"{dede:config name='pagesize' value='5'/}"_qs;
    QTest::newRow("php, echo, label") << u"{dede:php}echo 1;{/dede:php}{dede:echo}x{/dede:echo}{dede:php echo 2; /}{dede:label bind='1+1'/}"_qs;
    QTest::newRow("datalist")         << u"{dede:datalist}<a href='{dede:field.url/}'>{dede:field name='title' function='cn_substr(@me,30)'/}</a>{/dede:datalist}\n{dede:pagelist listsize='5'/}"_qs;
    QTest::newRow("if on fields")     << u"{dede:if field.n == 1 && cfg.cmspath != ''}a{else}b{/dede:if}"_qs;
    // clang-format on
}

void TestEngines::sound()
{
    QFETCH(QString, text);
    QCOMPARE(described(text, dede::checkDedeTemplate(text)), QString());
}

// Applying the first finding's fix leaves a text with no finding.
void TestEngines::fixes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mended");
    // clang-format off
    QTest::newRow("config")     << u"{dede:config pagesize='5'/}"_qs << u"{dede:config name='pagesize' value='5'/}"_qs;
    QTest::newRow("else")       << u"{dede:if $n}a{dede:else/}b{/dede:if}"_qs << u"{dede:if $n}a{else}b{/dede:if}"_qs;
    QTest::newRow("closer")     << u"{dede:array.r}x{/dede:ARRAY}{dede:var.a/}"_qs << u"{dede:array.r}x{/dede:array}{dede:var.a/}"_qs;
    QTest::newRow("tag name")   << u"{dede:pagelst listsize='5'/}"_qs << u"{dede:pagelist listsize='5'/}"_qs;
    QTest::newRow("attribute")  << u"{dede:var name='a' defualt='-'/}"_qs << u"{dede:var name='a' default='-'/}"_qs;
    // clang-format on
}

void TestEngines::fixes()
{
    QFETCH(QString, text);
    QFETCH(QString, mended);
    const QList<Finding> findings = dede::checkDedeTemplate(text);
    QVERIFY(!findings.isEmpty() && findings[0].fix.has_value());
    QString result = text;
    result.replace(findings[0].fix->start, findings[0].fix->end - findings[0].fix->start, findings[0].fix->replacement);
    QCOMPARE(result, mended);
    QCOMPARE(described(result, dede::checkDedeTemplate(result)), QString());
}

// LURD fills ~appname~ and the like before DedeTemplate compiles the result:
// the list template and the form templates have their own placeholders.
void TestEngines::lurd_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("findings");
    // clang-format off
    QTest::newRow("list")           << u"lurd-list.htm"_qs << u"<title>~appname~</title><tr>~titleitem~</tr>{dede:datalist}<tr>~fielditem~</tr>{/dede:datalist}<a href='~self~'>"_qs << QString();
    QTest::newRow("list, a form's") << u"lurd-list.htm"_qs << u"<form>~fields~</form>"_qs << u"lurd-placeholder 1:7"_qs;
    QTest::newRow("edit")           << u"lurd-edit.htm"_qs << u"{dede:datalist}~primarykey~~fields~{/dede:datalist}"_qs << QString();
    QTest::newRow("misspelt")       << u"lurd-add.htm"_qs << u"<h1>~appnme~</h1>"_qs << u"lurd-placeholder 1:5"_qs;
    QTest::newRow("then DedeTemplate") << u"lurd-list.htm"_qs << u"<form action='{dede:server name=\"PHP_SELF\"/}'>~appname~"_qs << u"tpl-unknown-tag 1:21"_qs;
    QTest::newRow("tildes of text") << u"lurd-add.htm"_qs << u"<p>约 ~ 10 元，~~</p>"_qs << QString();
    // clang-format on
}

void TestEngines::lurd()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, findings);
    QCOMPARE(described(text, dede::checkLurd(text, u"/site/templets/lurd/"_qs + file)), findings);
}

void TestEngines::plainPhp()
{
    const QString text =
        u"<title><?php echo $title; ?>_{dede:global.cfg_webname/}</title>\n<p>[field:title/]{/dede:if}</p>"_qs;
    QCOMPARE(described(text, dede::checkPlainPhp(text)),
             u"php-include-tag 1:30, php-include-tag 2:4, php-include-tag 2:18"_qs);
}

// check() reads a file by the engine its place or the options name, and the
// suppression comment and the PHP rules work there too.
void TestEngines::check()
{
    const QString text = u"{dede:if $n}{dede:var.x/}{/dede:if}\n<?php echo $fields['msg']; ?>\n{dede:foo/}\n"
                         u"<!-- dede-check ignore tpl-unknown-tag -->\n{dede:bar/}"_qs;
    dede::CheckOptions options;
    options.filePath = u"/site/member/templets/orders.htm"_qs;
    QCOMPARE(dede::engineFor(text, options), Engine::DedeTemplate);
    QCOMPARE(described(text, dede::check(text, options)), u"unfiltered-field 2:12, tpl-unknown-tag 3:7"_qs);
    // Read by the page engine, the same text has the page engine's findings;
    // the comment silences only the rule it names.
    options.engine = Engine::Page;
    QCOMPARE(dede::engineFor(text, options), Engine::Page);
    QVERIFY(described(text, dede::check(text, options)).contains(u"unknown-tag 5:7"_qs));
    options.engine = Engine::Php;
    QCOMPARE(described(text, dede::check(text, options)),
             u"php-include-tag 1:1, php-include-tag 1:13, php-include-tag 1:26, unfiltered-field 2:12, "
             u"php-include-tag 3:1, php-include-tag 5:1"_qs);
}

// {dede:include} is looked for where DedeTemplate looks: the template's
// folder, the one above it, and the folder of the PHP script that runs it
// (member/ for the member centre and spaces, plus/ for the plus pages).
void TestEngines::include()
{
    QTemporaryDir site;
    QVERIFY(site.isValid());
    const QDir root(site.path());
    for (const QString &file :
         {u"member/space/blue/side.htm"_qs, u"member/space/common.htm"_qs, u"member/menu.htm"_qs, u"plus/pay.htm"_qs}) {
        QVERIFY(root.mkpath(QFileInfo(root.filePath(file)).path()));
        QFile f(root.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(root.mkpath(u"templets/plus"_qs));
    const QString text = u"{dede:include file='side.htm'/}{dede:include file='common.htm'/}"
                         u"{dede:include filename='menu.htm'/}{dede:include file='pay.htm'/}"_qs;
    QCOMPARE(described(text, dede::checkDedeTemplate(text, root.filePath(u"member/space/blue/index.htm"_qs))),
             u"tpl-missing-include 1:120"_qs);
    QCOMPARE(described(text, dede::checkDedeTemplate(text, root.filePath(u"templets/plus/car.htm"_qs))),
             u"tpl-missing-include 1:21, tpl-missing-include 1:52, tpl-missing-include 1:89"_qs);
    // Elsewhere the running script is not known: nothing is said.
    QCOMPARE(described(text, dede::checkDedeTemplate(text, root.filePath(u"templets/default/cart.htm"_qs))), QString());
}

// Inputs no template has: no crash, and every finding lies inside the text.
void TestEngines::insideText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("10,000 nested ifs") << u"{dede:if 1}"_qs.repeated(10000) + u"x"_qs
            + u"{/dede:if}"_qs.repeated(10000);
    QTest::newRow("unclosed blocks") << u"{dede:if a}{dede:array.x}{dede:foo}/}{else}"_qs.repeated(3000);
    QTest::newRow("braces and closers") << u"{{}}{dede:}{/dede:x}{dede:var.{/}{dede:if (}}{/dede:if}"_qs.repeated(2000);
    QTest::newRow("PHP to the end") << u"<?php echo 'system"_qs + QString(100000, u'x');
    QTest::newRow("a tag part of 1 MB") << u"{dede:var name='"_qs + QString(1'000'000, u'x') + u"'/}"_qs;
    QTest::newRow("cut in a surrogate pair") << u"{dede:if 𠀋}{dede:\xD840"_qs;
    QTest::newRow("ends in an opener") << u"text {dede:"_qs;
}

void TestEngines::insideText()
{
    QFETCH(QString, text);
    for (const Engine engine : {Engine::DedeTemplate, Engine::Lurd, Engine::Php}) {
        dede::CheckOptions options;
        options.engine = engine;
        for (const Finding &f : dede::check(text, options)) {
            QVERIFY(f.start >= 0 && f.start <= f.end && f.end <= text.size());
            if (f.fix)
                QVERIFY(f.fix->start >= 0 && f.fix->start <= f.fix->end && f.fix->end <= text.size());
        }
    }
}

QTEST_APPLESS_MAIN(TestEngines)
#include "test_engines.moc"
