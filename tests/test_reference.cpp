// The tag reference as data: the names template builders looked for and did
// not find are there and write themselves; every entry is identified once;
// every text is a well-formed DedeCMS tag text (braces, closers, quoted and
// non-empty attribute values) and passes the tag-syntax check; every row's
// tag and attribute exist; every tag of a fixture of template lines, with
// each of its attributes, has its row; the reference agrees with the facts
// gathered from DedeCMS's tag libraries (dede/facts.h) row by row.
#include <QFile>
#include <QHash>
#include <QTest>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "dede/facts.h"
#include "dede/reference_data.h"
#include "dede/syntax.h"
#include "missing_names.h"

using dede::facts::AttributeFact;
using dede::facts::Read;
using dede::reference::Entry;
using dede::reference::Kind;

Q_DECLARE_METATYPE(dede::reference::Kind)
Q_DECLARE_METATYPE(dede::facts::Read)

namespace {

std::string_view view(const QByteArray &b) { return {b.constData(), static_cast<std::size_t>(b.size())}; }
QByteArray bytes(std::string_view s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

const Entry *find(Kind kind, std::string_view tag, std::string_view name)
{
    for (const Entry &e : dede::reference::entries)
        if (e.kind == kind && e.tag == tag && e.name == name)
            return &e;
    return nullptr;
}

QByteArray label(const Entry &e) { return bytes(e.tag) + " " + bytes(e.name) + ": " + bytes(e.text); }

bool isNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_'; }

// What is wrong with a text as DedeCMS's template parser reads it, or "" if
// nothing: braces that do not balance, a tag without its "}", a block opener
// (one not ending in "/}") without its exact closer "{/dede:name}", a closer
// holding more than a name, an attribute written empty, a function call with
// an empty argument.
std::string problem(std::string_view t)
{
    int depth = 0;
    for (char c : t) {
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        if (depth < 0)
            return "a '}' closes nothing";
    }
    if (depth != 0)
        return "braces do not balance";

    for (std::size_t at = t.find("{dede:"); at != t.npos; at = t.find("{dede:", at + 1)) {
        const std::size_t end = t.find('}', at);
        if (end == t.npos)
            return "a tag has no '}'";
        std::size_t nameEnd = at + 6;
        while (nameEnd < end && std::string_view(" \t\r\n/").find(t[nameEnd]) == t.npos)
            ++nameEnd;
        const std::string_view name = t.substr(at + 6, nameEnd - at - 6);
        if (t[end - 1] != '/' && t.find("{/dede:" + std::string(name) + "}", end) == t.npos)
            return "no closer {/dede:" + std::string(name) + "}";
    }
    for (std::size_t at = t.find("{/dede:"); at != t.npos; at = t.find("{/dede:", at + 1)) {
        const std::size_t end = t.find('}', at);
        const std::string_view name = t.substr(at + 7, end - at - 7);
        if (name.empty())
            return "a closer without a name";
        for (char c : name)
            if (!isNameChar(c))
                return "a closer holds more than its name";
    }
    if (t.find("=''") != t.npos || t.find("=\"\"") != t.npos)
        return "an attribute written empty";
    for (std::size_t at = t.find("function="); at != t.npos; at = t.find("function=", at + 1)) {
        const char quote = t[at + 9];
        if (quote != '\'' && quote != '"')
            return "an unquoted function";
        const std::string_view call = t.substr(at + 10, t.find(quote, at + 10) - at - 10);
        if (call.find("(,") != call.npos || call.find(",)") != call.npos || call.find(",,") != call.npos
            || call.find("()") != call.npos)
            return "a function call with an empty argument";
    }
    return {};
}

// What the reference's note of an attribute that DedeCMS reads and then
// ignores says, so that a template writer reading it knows.
constexpr std::string_view ignoredMark = "不起作用";

// Where the reference (rows) disagrees with one fact, or "" if nowhere: a
// fact on a tag the reference lacks; an attribute the library reads that has
// no row, or a row with another default; an ignored attribute whose row does
// not say that it does nothing.
std::string disagreement(const AttributeFact &fact, std::span<const Entry> rows)
{
    const auto row = [&](Kind kind, std::string_view name) {
        const auto at = std::find_if(rows.begin(), rows.end(), [&](const Entry &e) {
            return e.kind == kind && e.tag == fact.tag && e.name == name;
        });
        return at == rows.end() ? nullptr : &*at;
    };
    if (!row(Kind::Tag, ""))
        return "the reference has no tag " + std::string(fact.tag);
    const Entry *attribute = row(Kind::Attribute, fact.attribute);
    switch (fact.read) {
    case Read::Yes:
        if (!attribute)
            return "the reference has no row for it";
        if (attribute->defaultValue != fact.defaultValue)
            return "the reference's default is '" + std::string(attribute->defaultValue) + "', DedeCMS's '"
                + std::string(fact.defaultValue) + "'";
        break;
    case Read::Ignored:
        if (fact.note.empty())
            return "an ignored attribute without a note of what DedeCMS does instead";
        if (attribute && attribute->description.find(ignoredMark) == std::string_view::npos)
            return "the reference's note does not say that it does nothing";
        break;
    }
    return {};
}

bool isLibraryTag(std::string_view tag)
{
    return std::find(std::begin(dede::facts::libraryTags), std::end(dede::facts::libraryTags), tag)
        != std::end(dede::facts::libraryTags);
}

const AttributeFact *fact(std::string_view tag, std::string_view attribute)
{
    for (const AttributeFact &f : dede::facts::attributes)
        if (f.tag == tag && f.attribute == attribute)
            return &f;
    return nullptr;
}

}  // namespace

class TestReference : public QObject {
    Q_OBJECT

private slots:
    void missingNamesHaveEntries_data();
    void missingNamesHaveEntries();
    void problemCatchesBrokenTexts_data();
    void problemCatchesBrokenTexts();
    void everyTextIsWellFormed();
    void entriesAreIdentifiedOnce();
    void textsWriteWhatTheEntryNames();
    void rowsBelongToKnownTagsAndAttributes();
    void everyTextPassesTheSyntaxCheck();
    void coversTheTemplateFixture();
    void disagreementCatchesFaults_data();
    void disagreementCatchesFaults();
    void agreesWithTheFacts_data();
    void agreesWithTheFacts();
    void libraryAttributesHaveFacts_data();
    void libraryAttributesHaveFacts();
};

// The names template builders met in DedeCMS's own default templates and did
// not find in the tool: each has its entry, and the entry's text writes it.
void TestReference::missingNamesHaveEntries_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QByteArray>("name");

    for (std::string_view tag : missing::tags)
        QTest::addRow("tag %s", tag.data()) << Kind::Tag << bytes(tag) << QByteArray();
    for (auto [tag, name] : missing::attributes)
        QTest::addRow("attribute %s %s", tag.data(), name.data()) << Kind::Attribute << bytes(tag) << bytes(name);
    for (auto [tag, name] : missing::fields)
        QTest::addRow("field %s %s", tag.data(), name.data()) << Kind::Field << bytes(tag) << bytes(name);
    for (std::string_view name : missing::globals)
        QTest::addRow("global %s", name.data()) << Kind::Global << QByteArray("global") << bytes(name);
}

void TestReference::missingNamesHaveEntries()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, tag);
    QFETCH(QByteArray, name);

    const Entry *e = find(kind, view(tag), view(name));
    QVERIFY(e);
    QVERIFY2(bytes(e->text).contains(name.isEmpty() ? "{dede:" + tag : name), bytes(e->text));
}

// The check over the texts rejects each fault a text can have.
void TestReference::problemCatchesBrokenTexts_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("single tag without /}") << QByteArray("{dede:field.description}");
    QTest::newRow("block without closer") << QByteArray("{dede:arclist row='10'}<li>[field:title/]</li>");
    QTest::newRow("closer of another tag") << QByteArray("{dede:arclist}[field:title/]{/dede:list}");
    QTest::newRow("closer with a space") << QByteArray("{dede:list}[field:title/]{/dede:list }");
    QTest::newRow("closer without a name") << QByteArray("{dede:sql sql='SELECT 1'}[field:total/]{/dede}");
    QTest::newRow("unbalanced braces") << QByteArray("{dede:global.cfg_webname/}}");
    QTest::newRow("tag without }") << QByteArray("{dede:global.cfg_webname/");
    QTest::newRow("empty attribute") << QByteArray("{dede:flink row='' type='text'/}");
    QTest::newRow("empty fragment") << QByteArray("titlelen=\"\"");
    QTest::newRow("empty argument") << QByteArray("[field:description function='cn_substr(@me,)'/]");
}

void TestReference::problemCatchesBrokenTexts()
{
    QFETCH(QByteArray, text);
    QVERIFY(!problem(view(text)).empty());
}

void TestReference::everyTextIsWellFormed()
{
    for (const Entry &e : dede::reference::entries)
        QVERIFY2(problem(e.text).empty(), label(e) + " — " + QByteArray::fromStdString(problem(e.text)));
}

// An entry is one (kind, tag, name): a repeated row would show twice in a search.
void TestReference::entriesAreIdentifiedOnce()
{
    for (const Entry &a : dede::reference::entries) {
        int n = 0;
        for (const Entry &b : dede::reference::entries)
            n += a.kind == b.kind && a.tag == b.tag && a.name == b.name;
        QVERIFY2(n == 1, label(a));
    }
}

// A row's text writes the tag, attribute, value, field or global the row
// names, so a row copied from its neighbour and half edited shows.
void TestReference::textsWriteWhatTheEntryNames()
{
    for (const Entry &e : dede::reference::entries) {
        const QByteArray text = bytes(e.text), tag = bytes(e.tag), name = bytes(e.name);
        QVERIFY2(!e.description.empty(), label(e));
        switch (e.kind) {
        case Kind::Tag:
            QVERIFY2(name.isEmpty() && text.startsWith("{dede:" + tag), label(e));
            break;
        case Kind::Attribute:
            QVERIFY2(text.startsWith(name + "='") || text.startsWith(name + "=\""), label(e));
            break;
        case Kind::Value: {
            const qsizetype eq = name.indexOf('=');
            QVERIFY2(eq > 0 && text == name.left(eq) + "='" + name.mid(eq + 1) + "'", label(e));
            break;
        }
        case Kind::Field:
            QVERIFY2(tag == "field" ? text.startsWith("{dede:field." + name) : text.startsWith("[field:"), label(e));
            QVERIFY2(text.contains(name), label(e));
            break;
        case Kind::Global:
            QVERIFY2(tag == "global" && text.contains(name), label(e));
            break;
        }
    }
}

// Every row hangs off a tag the reference has, and every value off an
// attribute of its tag: a misspelt tag column would leave a row nobody finds
// under its tag.
void TestReference::rowsBelongToKnownTagsAndAttributes()
{
    for (const Entry &e : dede::reference::entries) {
        QVERIFY2(find(Kind::Tag, e.tag, ""), label(e));
        if (e.kind == Kind::Value)
            QVERIFY2(find(Kind::Attribute, e.tag, e.name.substr(0, e.name.find('='))), label(e));
    }
}

// The check the tests of the pages' texts use: every text is sound, whole
// tags and attribute or value fragments alike.
void TestReference::everyTextPassesTheSyntaxCheck()
{
    for (const Entry &e : dede::reference::entries) {
        const QStringList problems = dede::problems(QString::fromUtf8(e.text.data(), qsizetype(e.text.size())));
        QVERIFY2(problems.isEmpty(), label(e) + " — " + problems.join(u"; "_qs).toUtf8());
    }
}

// Every tag of the fixture's template lines has its row: a block or single
// tag its Tag row, "{dede:field.x/}" and "{dede:global.x/}" (or name='x')
// the Field or Global row of x, "[field:x/]" a Field row of the block it
// stands in ("[field:global name='x'/]" that of x); and each attribute
// written in it the Attribute row of its tag ("field" for a "[field:…]").
// The reference keeps the fields of list and likearticle with arclist's,
// which they share, and names none for the blocks whose fields are the
// columns of their own query (their Tag rows say so).
void TestReference::coversTheTemplateFixture()
{
    QFile file(QStringLiteral(YANCHUAN_TEMPLATES));
    QVERIFY2(file.open(QIODevice::ReadOnly), YANCHUAN_TEMPLATES);
    const QString lines = QString::fromUtf8(file.readAll());
    const QList<dede::Tag> tags = dede::tags(lines);
    QVERIFY(tags.size() > 100);  // the fixture was read at all

    const auto utf8 = [](const QString &s) { return s.toStdString(); };
    QStringList uncovered;
    const auto need = [&](const dede::Tag &t, Kind kind, const QString &tag, const QString &name) {
        if (!find(kind, utf8(tag), utf8(name)))
            uncovered << lines.mid(t.start, t.length) + u" needs "_qs + tag + u' ' + name;
    };
    const QHash<QString, QString> fieldsOf{{u"list"_qs, u"arclist"_qs}, {u"likearticle"_qs, u"arclist"_qs}};
    const QStringList columnsOfAQuery{u"sql"_qs, u"loop"_qs, u"json"_qs};
    QStringList blocks;  // the tags of the blocks open at this point
    for (const dede::Tag &t : tags) {
        const QString tag = t.name.section(u'.', 0, 0), dotted = t.name.section(u'.', 1);
        QString attributesOf = tag;
        switch (t.kind) {
        case dede::Tag::Kind::Fragment:
            uncovered << lines.mid(t.start, t.length) + u" is no tag"_qs;
            continue;
        case dede::Tag::Kind::Closer:
            need(t, Kind::Tag, tag, {});
            if (!blocks.isEmpty())
                blocks.removeLast();
            continue;
        case dede::Tag::Kind::Opener:
        case dede::Tag::Kind::Single:
            break;
        }
        // The tag whose fields the block around it fills, "" outside any.
        const QString fieldsTag = blocks.isEmpty() ? QString() : fieldsOf.value(blocks.last(), blocks.last());
        if (t.space == u"field") {
            // A field of the block around it, with the attributes of {dede:field}.
            attributesOf = u"field"_qs;
            if (tag != u"global" && !columnsOfAQuery.contains(fieldsTag))
                need(t, Kind::Field, fieldsTag, tag);
        } else {
            need(t, Kind::Tag, tag, {});
            if (tag == u"field" && !dotted.isEmpty())
                need(t, Kind::Field, tag, dotted);
            if (tag == u"global" && !dotted.isEmpty())
                need(t, Kind::Global, tag, dotted);
        }
        for (const dede::Attribute &a : t.attributes) {
            need(t, Kind::Attribute, attributesOf, a.name);
            if (a.name != u"name")
                continue;
            if (t.space == u"field")  // [field:global name='autoindex'/]
                need(t, Kind::Field, fieldsTag, a.value);
            else if (tag == u"field")
                need(t, Kind::Field, tag, a.value);
            else if (tag == u"global")
                need(t, Kind::Global, tag, a.value);
        }
        if (t.kind == dede::Tag::Kind::Opener && t.space == u"dede")
            blocks << tag;
    }
    QVERIFY2(uncovered.isEmpty(), qPrintable(uncovered.join(u'\n')));
}

// The comparison with the facts finds each way a reference row can be wrong.
void TestReference::disagreementCatchesFaults_data()
{
    QTest::addColumn<QByteArray>("attribute");
    QTest::addColumn<Read>("read");
    QTest::addColumn<QByteArray>("defaultValue");
    QTest::addColumn<QByteArray>("note");

    QTest::newRow("a read attribute without a row")
        << QByteArray("cacheid") << Read::Yes << QByteArray() << QByteArray();
    QTest::newRow("another default") << QByteArray("row") << Read::Yes << QByteArray("12") << QByteArray();
    QTest::newRow("an ignored attribute shown as working")
        << QByteArray("titlelen") << Read::Ignored << QByteArray() << QByteArray("读入后不用");
    QTest::newRow("an ignored attribute without a note")
        << QByteArray("perpage") << Read::Ignored << QByteArray() << QByteArray();
}

void TestReference::disagreementCatchesFaults()
{
    QFETCH(QByteArray, attribute);
    QFETCH(Read, read);
    QFETCH(QByteArray, defaultValue);
    QFETCH(QByteArray, note);

    static const Entry rows[] = {
        {Kind::Tag, "list", "", "", "{dede:list}[field:title/]{/dede:list}", "分页列表"},
        {Kind::Attribute, "list", "row", "10", "row='10'", "调用条数"},
        {Kind::Attribute, "list", "titlelen", "30", "titlelen='30'", "标题最多字节数"},
        {Kind::Attribute, "list", "perpage", "", "perpage='20'", "DedeCMS 5.7 不读取，不起作用"},
    };
    const AttributeFact f{"list",    view(attribute), read, view(defaultValue), "include/taglib/list.lib.php:1",
                          view(note)};
    QVERIFY(!disagreement(f, rows).empty());
    const AttributeFact elsewhere{"nolist", "row", Read::Yes, "10", "include/taglib/nolist.lib.php:1", ""};
    QVERIFY(!disagreement(elsewhere, rows).empty());
    const AttributeFact agreeing{"list", "row", Read::Yes, "10", "include/taglib/list.lib.php:1", ""};
    QCOMPARE(disagreement(agreeing, rows), std::string());
}

// Each fact gathered from DedeCMS 5.7.88's libraries holds in the reference:
// a read attribute has its row with DedeCMS's default, an ignored one's row
// says that it does nothing.
void TestReference::agreesWithTheFacts_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < std::size(dede::facts::attributes); ++i) {
        const AttributeFact &f = dede::facts::attributes[i];
        QTest::addRow("%s %s", bytes(f.tag).constData(), bytes(f.attribute).constData()) << int(i);
    }
}

void TestReference::agreesWithTheFacts()
{
    QFETCH(int, index);
    const AttributeFact &f = dede::facts::attributes[index];
    const std::string fault = disagreement(f, dede::reference::entries);
    QVERIFY2(fault.empty(), (bytes(f.source) + ": " + QByteArray::fromStdString(fault)).constData());
    QVERIFY2(f.source.find(':') != std::string_view::npos, bytes(f.source));
}

// Every attribute the reference gives a tag of DedeCMS's tag library is one
// the library reads: a row made up, or misspelt, shows here.
void TestReference::libraryAttributesHaveFacts_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QByteArray>("attribute");
    for (const Entry &e : dede::reference::entries)
        if (e.kind == Kind::Attribute && isLibraryTag(e.tag))
            QTest::addRow("%s %s", bytes(e.tag).constData(), bytes(e.name).constData())
                << bytes(e.tag) << bytes(e.name);
}

void TestReference::libraryAttributesHaveFacts()
{
    QFETCH(QByteArray, tag);
    QFETCH(QByteArray, attribute);
    QVERIFY(fact(view(tag), view(attribute)));
}

QTEST_APPLESS_MAIN(TestReference)
#include "test_reference.moc"
