// The DedeCMS tag-syntax check: which texts it fails, which it lets pass, and
// the tags its tokenizer reads.
#include <QTest>

#include "dede/syntax.h"

using dede::Writer;

// Each check pairs a _data slot that fills the rows with a slot that QtTest runs once per row:
// faults expects a phrase among the messages, sound expects no message at all, and tags compares
// what the tokenizer reads, spelt back, with a list.
class TestDedeSyntax : public QObject {
    Q_OBJECT
private slots:
    void faults_data();
    void faults();
    void sound_data();
    void sound();
    void tags_data();
    void tags();
};

namespace {

// The texts the tag-list box writes beside its builder: the block the builder
// opens is closed by one of them.
const QStringList tagListGroup{u"[field:tag /]"_qs, u"[field:link/]"_qs, u"{/dede:tag}"_qs,
                               u"{dede:tag type='current'/}"_qs};

// A tag as the tokenizer read it, spelt back with single spaces.
QString spelt(const dede::Tag &tag)
{
    // The head goes in as the first entry, so the Fragment case can drop it with mid(1) and keep
    // only the attributes.
    QStringList attributes;
    // Each attribute is written with its own quote character on both sides, so single and double
    // quotes survive; a titlelen with quote '"' and value 30 comes back as titlelen="30".
    for (const dede::Attribute &a : tag.attributes)
        attributes << a.name + u'=' + a.quote + a.value + a.quote;
    // Only the dede space is spelt with braces; any other space, such as field, gets square
    // brackets.
    const QString open = tag.space == u"dede" ? u"{"_qs : u"["_qs;
    const QString close = tag.space == u"dede" ? u"}"_qs : u"]"_qs;
    const QString head = open + tag.space + u':' + tag.name;
    attributes.prepend(head);
    // Single puts the slash right before the close with no space, so "{dede:field.id /}" reads
    // back as "{dede:field.id/}"; Closer ignores the attributes altogether.
    switch (tag.kind) {
    case dede::Tag::Kind::Single:
        return attributes.join(u' ') + u'/' + close;
    case dede::Tag::Kind::Opener:
        return attributes.join(u' ') + close;
    case dede::Tag::Kind::Closer:
        return open + u'/' + tag.space + u':' + tag.name + close;
    case dede::Tag::Kind::Fragment:
        return attributes.mid(1).join(u' ');
    }
    // Reached only when kind holds a value outside the four enumerators.
    return {};
}

}  // namespace

// Each text with a fault and a phrase of the message that names it.
void TestDedeSyntax::faults_data()
{
    // group holds the texts written beside this one, passed to the check as its context; wholeTag
    // picks the Writer mode; fault is a phrase that one of the messages must contain.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("group");
    QTest::addColumn<bool>("wholeTag");
    QTest::addColumn<QString>("fault");

    // The faulty texts of the catalogue, as they were written.
    QTest::newRow("description: neither /} nor a closer")
        << u"{dede:field.description}"_qs << QStringList{u"{dede:field.title/}"_qs, u"{dede:field.body/}"_qs} << false
        << u"nor a closer {/dede:field.description}"_qs;
    // A closer with a space before its brace is a fault of its own, although an opener padded with
    // spaces passes in sound_data.
    QTest::newRow("list closer with a space") << u"{/dede:list }"_qs << QStringList() << false << u"closer holds"_qs;
    // The group's only closer is the faulty one, so the opener still has no closer; the same
    // opener passes in sound_data once the group holds {/dede:list}.
    QTest::newRow("list opener beside that closer")
        << u"{dede:list perpage='10'}"_qs << QStringList{u"{/dede:list }"_qs} << false
        << u"nor a closer {/dede:list}"_qs;
    // Empty values are faults under WholeTagBuilder, while the bare fragment row='' passes under
    // Other in sound_data.
    QTest::newRow("flink builder, fields empty")
        << u"{dede:flink titlelen='' row='' type=''}  [field:link /]  {/dede:flink}"_qs << QStringList() << true
        << u"titlelen is empty"_qs;
    QTest::newRow("likearticle builder, fields empty")
        << u"{dede:likearticle mytypeid='' titlelen='' row=''}{/dede:likearticle}"_qs << QStringList() << true
        << u"row is empty"_qs;
    // The text has no closer; it relies on tagListGroup, which holds {/dede:tag}.
    QTest::newRow("tag builder, fields empty")
        << u"{dede:tag row='' sort='' getall=''}"_qs << tagListGroup << true << u"sort is empty"_qs;
    // Only the phrase for the field still left empty is checked; sort is typed.
    QTest::newRow("tag builder, one field typed")
        << u"{dede:tag row='' sort='ra' getall=''}"_qs << tagListGroup << true << u"getall is empty"_qs;
    // The trailing "..." is plain text; the fault is the missing length after the comma.
    QTest::newRow("description length left empty")
        << u"[field:description function=\"cn_substr(@me,)\"/]..."_qs << QStringList() << false
        << u"an empty argument in cn_substr(@me,)"_qs;

    // Each rule once more, on other texts.
    QTest::newRow("brace closes nothing") << u"{dede:field.title/}}"_qs << QStringList() << false << u"closes no"_qs;
    // The second closing brace has no open brace left to close.
    QTest::newRow("brace never closed") << u"{{dede:field.title/}"_qs << QStringList() << false << u"never closed"_qs;
    // The tag's slash runs into "<" instead of "}".
    QTest::newRow("tag cut off") << u"<b>{dede:field.title/</b>"_qs << QStringList() << false << u"does not end"_qs;
    // A new "{" begins before the first tag has closed.
    QTest::newRow("tag running into the next")
        << u"{dede:field.title {dede:field.id/}"_qs << QStringList() << false << u"does not end"_qs;
    QTest::newRow("closer cut off") << u"{dede:arclist}{/dede:arclist"_qs << QStringList() << false
                                    << u"does not end"_qs;
    QTest::newRow("closer of another block only")
        << u"{dede:arclist}[field:title/]"_qs << QStringList{u"{/dede:channel}"_qs} << false
        << u"nor a closer {/dede:arclist}"_qs;
    // Names are compared with their case, so ARCLIST does not close arclist.
    QTest::newRow("closer in another case")
        << u"{dede:arclist}{/dede:ARCLIST}"_qs << QStringList() << false << u"nor a closer"_qs;
    QTest::newRow("closer with attributes")
        << u"{dede:arclist}[field:title/]{/dede:arclist row='8'}"_qs << QStringList() << false << u"closer holds"_qs;
    QTest::newRow("field tag without /]")
        << u"<li>[field:title]</li>"_qs << QStringList() << false << u"nor a closer [/field:title]"_qs;
    // The same rule is checked in a full tag here and in a bare fragment on the next row.
    QTest::newRow("unquoted value in a tag")
        << u"{dede:arclist row=8}{/dede:arclist}"_qs << QStringList() << false << u"row is not in quotes"_qs;
    QTest::newRow("unquoted value in a fragment")
        << u"row=8"_qs << QStringList() << false << u"row is not in quotes"_qs;
    // The opening quote before pre has no partner, so the value swallows the "/}".
    QTest::newRow("quote never closed") << u"{dede:prenext get='pre/}"_qs << QStringList() << false
                                        << u"no closing '"_qs;
    QTest::newRow("attribute without a value")
        << u"{dede:arclist row}{/dede:arclist}"_qs << QStringList() << false << u"not an attribute with a value"_qs;
    QTest::newRow("value without a name") << u"{dede:arclist ='8'}{/dede:arclist}"_qs << QStringList() << false
                                          << u"a value without an attribute name"_qs;
    // The text ends right after the equals sign.
    QTest::newRow("nothing after =") << u"row="_qs << QStringList() << false << u"row has no value"_qs;
    QTest::newRow("tag without a name") << u"{dede: row='8'/}"_qs << QStringList() << false << u"no tag name"_qs;
    // A function value is read as a call, so its argument list is checked: empty arguments, an
    // inner call, unbalanced parentheses and a quote left open.
    QTest::newRow("empty first argument")
        << u"[field:pubdate function=\"MyDate(,@me)\"/]"_qs << QStringList() << false << u"an empty argument"_qs;
    QTest::newRow("empty argument of an inner call")
        << u"{dede:field.msg function=\"RemoveXSS(Quote_replace(@me, ))\"/}"_qs << QStringList() << false
        << u"an empty argument"_qs;
    QTest::newRow("call never closed") << u"[field:description function='cn_substr(@me,30'/]"_qs << QStringList()
                                       << false << u"never closed"_qs;
    QTest::newRow("call closed twice") << u"[field:description function='cn_substr(@me,30))'/]"_qs << QStringList()
                                       << false << u"closes no"_qs;
    QTest::newRow("quote in a call never closed") << u"[field:pubdate function=\"MyDate('Y-m-d,@me)\"/]"_qs
                                                  << QStringList() << false << u"a quote that is never closed"_qs;
}

// Passes if any message contains the phrase; on failure every message found is printed, joined by
// " | ".
void TestDedeSyntax::faults()
{
    QFETCH(QString, text);
    QFETCH(QStringList, group);
    QFETCH(bool, wholeTag);
    QFETCH(QString, fault);
    // The bool column maps to Writer::WholeTagBuilder when true and to Writer::Other when false.
    const QStringList found = dede::problems(text, group, wholeTag ? Writer::WholeTagBuilder : Writer::Other);
    QVERIFY2(found.join(u'\n').contains(fault),
             qPrintable(u"expected \"%1\", found: %2"_qs.arg(fault, found.join(u" | "))));
}

// Every row here must give no message at all, under the same columns as faults apart from the
// phrase.
void TestDedeSyntax::sound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("group");
    QTest::addColumn<bool>("wholeTag");

    // The mended texts of the catalogue.
    QTest::newRow("description") << u"{dede:field.description/}"_qs << QStringList() << false;
    QTest::newRow("list closer") << u"{/dede:list}"_qs << QStringList() << false;
    QTest::newRow("list opener beside the mended closer")
        << u"{dede:list perpage='10'}"_qs << QStringList{u"{/dede:list}"_qs} << false;
    // The flink builder passes in whole-tag mode once its empty attributes are left out.
    QTest::newRow("flink, fields empty") << u"{dede:flink}  [field:link /]  {/dede:flink}"_qs << QStringList() << true;
    QTest::newRow("flink, row typed") << u"{dede:flink row='10'}  [field:link /]  {/dede:flink}"_qs << QStringList()
                                      << true;
    QTest::newRow("likearticle, fields empty") << u"{dede:likearticle}{/dede:likearticle}"_qs << QStringList() << true;
    QTest::newRow("likearticle, titlelen typed")
        << u"{dede:likearticle titlelen='31'}{/dede:likearticle}"_qs << QStringList() << true;
    // Like its faulty twin, this has no closer in the text and takes it from tagListGroup.
    QTest::newRow("tag, fields empty") << u"{dede:tag}"_qs << tagListGroup << true;
    QTest::newRow("tag, sort typed") << u"{dede:tag sort='ra'}"_qs << tagListGroup << true;
    QTest::newRow("description, length empty") << u"[field:description/]"_qs << QStringList() << false;
    QTest::newRow("description, length typed")
        << u"[field:description function=\"cn_substr(@me,30)\"/]..."_qs << QStringList() << false;
    QTest::newRow("comment text, filtered")
        << u"{dede:field.msg function=\"RemoveXSS(Quote_replace(@me))\"/}"_qs << QStringList() << false;
    // Comment text without RemoveXSS is unsafe but sound syntax: the check
    // does not see what a function does.
    QTest::newRow("comment text, unfiltered")
        << u"{dede:field.msg function=\"Quote_replace(@me)\"/}"_qs << QStringList() << false;

    // What DedeCMS takes that the check must take too.
    QTest::newRow("inner template fields")
        << u"<li><a href='[field:arcurl/]'>[field:title/]</a>[field:pubdate function=\"MyDate('m-d',@me)\"/]</li>"_qs
        << QStringList() << false;
    QTest::newRow("dotted names") << u"{dede:field.title/}-{dede:global.cfg_webname/}"_qs << QStringList() << false;
    QTest::newRow("space before /}") << u"{dede:global.cfg_templeturl /}/images/"_qs << QStringList() << false;
    // CR LF and tab separate attributes as a space does.
    QTest::newRow("attributes over lines")
        << u"{dede:arclist row='8'\r\n    titlelen='30'\torderby='click'}\r\n<li>[field:title/]</li>\r\n{/dede:arclist}"_qs
        << QStringList() << false;
    // The opener is closed by {/dede:channel} in the group, past a field tag.
    QTest::newRow("opener padded with spaces, closer beside it")
        << u"{dede:channel                      }"_qs << QStringList{u"[field:typename/]"_qs, u"{/dede:channel}"_qs}
        << false;
    // A space between a name and its equals sign is accepted.
    QTest::newRow("space before =") << u"{dede:list pagesize ='10'}"_qs << QStringList{u"{/dede:list}"_qs} << false;
    QTest::newRow("single and double quotes")
        << u"{dede:include filename=\"head.htm\"/}{dede:prenext get='pre'/}"_qs << QStringList() << false;
    QTest::newRow("tags inside HTML attributes")
        << u"<script src=\"{dede:field name='phpurl'/}/count.php?view=yes&aid={dede:field name='id'/}\"></script>"_qs
        << QStringList() << false;
    // Brackets around a dede tag and bracketed text with no colon are not read as field tags.
    QTest::newRow("square brackets around a tag")
        << u"<span id='goodfb{dede:field.id/}'>[{dede:field.good/}]</span><a href='x'>[回复/编辑]</a>"_qs
        << QStringList() << false;
    // Braces inside PHP blocks are not counted as tag braces.
    QTest::newRow("PHP block over lines")
        << u"<?php if($g_isadmin) { ?>\r\n中间的部分\r\n <?php }  ?>"_qs << QStringList() << false;
    // The PHP block holds braces and double quotes inside a double-quoted HTML attribute.
    QTest::newRow("PHP braces beside a tag")
        << u"<img src=\"{dede:global.cfg_templets_skin/}/images/mood/<?php if($fields['face']>0) echo \"ico-mood-{$fields['face']}.gif\"; ?>\" />"_qs
        << QStringList() << false;
    // Backslash-escaped single quotes stay inside a single-quoted value.
    QTest::newRow("quote escaped inside a value")
        << u"{dede:channel currentstyle='<li class=\\'on\\'>~typename~</li>'}[field:typename/]{/dede:channel}"_qs
        << QStringList() << false;
    QTest::newRow("~field~ inside a quoted value")
        << u"currentstyle=\"<li><a href='~typelink~' class='thisclass'>~typename~</a> </li>\""_qs << QStringList()
        << false;
    // Bare name='value' text is checked as a fragment, with no tag around it.
    QTest::newRow("fragment row") << u"row='8'"_qs << QStringList() << false;
    QTest::newRow("fragment orderby") << u"orderby='click'"_qs << QStringList() << false;
    QTest::newRow("fragment type") << u"type='top'"_qs << QStringList() << false;
    QTest::newRow("fragment left empty") << u"row=''"_qs << QStringList() << false;
    // An empty pair of parentheses is a call without arguments, not an empty argument.
    QTest::newRow("call without arguments") << u"[field:id function='time()'/]"_qs << QStringList() << false;
    // A comma inside quotes does not split the arguments.
    QTest::newRow("comma inside a quoted argument")
        << u"[field:pubdate function=\"MyDate(',',@me)\"/]"_qs << QStringList() << false;
    // Text with no tag gives no message.
    QTest::newRow("no tag at all") << u"欢迎使用砚川标签工具箱！"_qs << QStringList() << false;
}

void TestDedeSyntax::sound()
{
    QFETCH(QString, text);
    QFETCH(QStringList, group);
    QFETCH(bool, wholeTag);
    // Comparing with an empty list prints any messages found when the row fails.
    QCOMPARE(dede::problems(text, group, wholeTag ? Writer::WholeTagBuilder : Writer::Other), QStringList());
}

// read lists the tags in the order the tokenizer gives them, each in the form spelt() writes.
void TestDedeSyntax::tags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("read");

    // The line break and space between attributes come back as one space, and the double quotes
    // around 30 are kept.
    QTest::newRow("block with inner template")
        << u"{dede:arclist row='8'\r\n titlelen=\"30\"}<a href='[field:arcurl/]'>[field:title function='html2text(@me)'/]</a>{/dede:arclist}"_qs
        << QStringList{u"{dede:arclist row='8' titlelen=\"30\"}"_qs, u"[field:arcurl/]"_qs,
                       u"[field:title function='html2text(@me)'/]"_qs, u"{/dede:arclist}"_qs};
    // The space before "/}" is dropped in the spelling.
    QTest::newRow("tags inside HTML")
        << u"<script src=\"{dede:field name='phpurl'/}/count.php?aid={dede:field.id /}\"></script>"_qs
        << QStringList{u"{dede:field name='phpurl'/}"_qs, u"{dede:field.id/}"_qs};
    // A whole text that is a bare attribute reads as one Fragment, with the inner single quotes
    // kept in the value.
    QTest::newRow("fragment with inner quotes")
        << u"currentstyle=\"<a href='~typelink~'>~typename~</a>\""_qs
        << QStringList{u"currentstyle=\"<a href='~typelink~'>~typename~</a>\""_qs};
    // PHP and bracketed text give no tags.
    QTest::newRow("PHP and plain text") << u"<?php echo $fields['msg']; ?> [回复]"_qs << QStringList();
}

void TestDedeSyntax::tags()
{
    QFETCH(QString, text);
    QFETCH(QStringList, read);
    QStringList spelled;
    // The tags keep the order in which dede::tags returns them.
    for (const dede::Tag &tag : dede::tags(text))
        spelled << spelt(tag);
    QCOMPARE(spelled, read);
}

// No QApplication is made; these checks need none.
QTEST_APPLESS_MAIN(TestDedeSyntax)
#include "test_dede_syntax.moc"
