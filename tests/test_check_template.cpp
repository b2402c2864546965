// The template parser against DedeCMS 5.7's own: where tags start and end,
// their names and attributes, and the inner templates read again as each
// tag library reads them. The text of every row of boundaries() is also run
// through DedeCMS's DedeTagParse by the differential test
// (tests/differential, --fixtures), which finds the same tags.
#include <QTest>

#include "dede/template.h"

using dede::InnerReading;
using dede::TagFault;
using dede::TagNode;

class TestCheckTemplate : public QObject {
    Q_OBJECT
private slots:
    void boundaries_data();
    void boundaries();
    void options_data();
    void options();
    void spans();
    void pathological_data();
    void pathological();
};

// A tag as one line: "start-end space:name key=value … in"inner" ~reading closed ^parent !fault".
// The dotted part shows as name=…; each attribute shows under the key DedeCMS
// files it under, once, with its last value, as DedeCMS keeps it; one that
// DedeCMS drops does not show. ~page, ~page+fields or ~php: an inner template
// read otherwise than for field tags.
static QString render(const QString &text, const TagNode &t)
{
    // The offsets are the tag's whole span, with the start counted in and the end left out. For
    // example, {dede:ab/} at the start of the text renders as 0-10 dede:ab.
    QString out = u"%1-%2 %3:%4"_qs.arg(t.whole.start).arg(t.whole.end).arg(t.space, t.name);
    // items is a list rather than a hash, so keys stay in the order first written while the last
    // value wins. For example, x='1' x='2' y='3' renders as x=2 y=3.
    QList<std::pair<QString, QString>> items;
    // put overwrites the value of a key already present in place, so the key keeps its first
    // position; a new key is added at the end.
    const auto put = [&](const QString &k, const QString &v) {
        for (auto &item : items) {
            if (item.first == k) {
                item.second = v;
                return;
            }
        }
        items.append({k, v});
    };
    // The dotted part goes in first under "name", so a later name attribute replaces it. For
    // example, {dede:field.title name='x'/} renders as name=x.
    if (!t.dotted.isEmpty())
        put(u"name"_qs, t.dotted);
    for (const dede::AttributeNode &a : t.attributes) {
        // Only stored attributes show. In {dede:a b='2' =3/} the trailing nameless value is not
        // stored, so only b=2 is printed.
        if (a.stored)
            put(a.key, a.value);
    }
    // Keys print exactly as stored. A key kept with its leading space, such as " row", gives the
    // double space in "dede:a  row=", and an empty key gives " =1".
    for (const auto &[k, v] : items)
        out += u' ' + k + u'=' + v;
    // Only blocks show their inner template. A block with no end has an empty inner span and
    // prints in"".
    if (t.block)
        out += u" in\"%1\""_qs.arg(text.mid(t.inner.start, t.inner.end - t.inner.start));
    // None and Fields print nothing, so only the readings other than the field-tag one are marked.
    switch (t.innerReading) {
    case InnerReading::None:
    case InnerReading::Fields:
        break;
    case InnerReading::PageTags:
        out += u" ~page"_qs;
        break;
    case InnerReading::PageTagsAndFields:
        out += u" ~page+fields"_qs;
        break;
    case InnerReading::Php:
        out += u" ~php"_qs;
        break;
    }
    if (t.closed)
        out += u" closed"_qs;
    // parent is an index into the list parseTemplate returns, and a negative value means top
    // level. It is printed as ^index.
    if (t.parent >= 0)
        out += u" ^%1"_qs.arg(t.parent);
    switch (t.fault) {
    case TagFault::None:
        break;
    case TagFault::NoName:
        out += u" !noname"_qs;
        break;
    case TagFault::NoEnd:
        out += u" !noend"_qs;
        break;
    case TagFault::Skipped:
        out += u" !skipped"_qs;
        break;
    }
    return out;
}

// Each row pairs a template with the "|"-joined rendering of every tag parseTemplate returns, in
// list order. An empty expected string means no tag is found.
void TestCheckTemplate::boundaries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tags");  // rendered tags joined by "|"
    // clang-format off
    QTest::newRow("self-closed tag taken as a block when no tag follows")
        << u"{dede:arclist row='1'/} text {/dede:arclist}"_qs
        << u"0-44 dede:arclist row=1 /= in\" text \" closed"_qs;
    // The later tag makes the first one end at its own /} (0-23). {/dede:arclist} is then plain
    // text, and the next tag starts at 44.
    QTest::newRow("self-closed tag before a later tag")
        << u"{dede:arclist row='1'/} text {/dede:arclist}{dede:x/}"_qs
        << u"0-23 dede:arclist row=1|44-53 dede:x"_qs;
    // Nine characters yield no tag, while the ten of the next row yield one.
    QTest::newRow("text too short for any tag")
        << u"{dede:a/}"_qs
        << u""_qs;
    QTest::newRow("shortest tag")
        << u"{dede:ab/}"_qs
        << u"0-10 dede:ab"_qs;
    // The nameless opener covers only "{dede: " (1-7) and nothing after it is read, so {dede:b/}
    // is not listed.
    QTest::newRow("no name after the opener stops the parse")
        << u"x{dede: arclist/} {dede:b/}"_qs
        << u"1-7 dede: !noname"_qs;
    // The opener ends at 23 and the whole tag ends at the next "/}" (56). The inner stops before
    // that /}, so it takes in "{dede:field.title". The field tag at 23-37 is read from the inner
    // with parent 0.
    QTest::newRow("unclosed block runs to the next /}")
        << u"{dede:arclist row='10'}[field:title/]{dede:field.title/}"_qs
        << u"0-56 dede:arclist row=10 in\"[field:title/]{dede:field.title\"|23-37 field:title ^0"_qs;
    // With no closer and no later "/}", the whole tag is just the opener (0-23) with an empty
    // inner, and the field tag inside is not listed.
    QTest::newRow("unclosed block with no /} at all")
        << u"{dede:arclist row='10'}[field:title/] {dede:b} "_qs
        << u"0-23 dede:arclist row=10 in\"\" !noend"_qs;
    // The space name is lowered (GLOBAL becomes global), while the dotted part keeps its case.
    // Only the segment after the first dot is kept: field.a.b gives name=a.
    QTest::newRow("dotted names, case")
        << u"{dede:field.Title/}{dede:GLOBAL.cfg_webname/}{dede:field.a.b/}"_qs
        << u"0-19 dede:field name=Title|19-45 dede:global name=cfg_webname|45-62 dede:field name=a"_qs;
    // ROW is lowered, the unquoted 10 and the quoted 5 both read plainly, and the backslash in x
    // stays as written. The tag part ends in } without a closer, so the tag is !noend.
    QTest::newRow("unquoted, spaced and escaped values")
        << u"{dede:list ROW = 10 titlelen=\"5\" x='a\\'b' y=}"_qs
        << u"0-45 dede:list row=10 titlelen=5 x=a\\'b y= in\"\" !noend"_qs;
    // A bare "row" is stored under the key " row" with an empty value, while "row=  " is stored as
    // "row" with an empty value.
    QTest::newRow("name without = and value left empty")
        << u"{dede:a row}{/dede:a} {dede:a row=  }{/dede:a}"_qs
        << u"0-21 dede:a  row= in\"\" closed|22-46 dede:a row= in\"\" closed"_qs;
    // The closer is looked for with the lowered name, so {/dede:arclist} after ArcList is not
    // found. The block then runs to the next "/}" at 41, and the closer becomes part of its inner.
    QTest::newRow("closer in another case is not found")
        << u"{dede:ArcList}x{/dede:arclist}  {dede:b/}"_qs
        << u"0-41 dede:arclist in\"x{/dede:arclist}  {dede:b\""_qs;
    // The first } ends the tag part even inside quotes. The opener is "{dede:arclist f='a}"
    // (0-19), the value is a, and "b'}x" becomes the inner.
    QTest::newRow("} inside a quoted value ends the tag part")
        << u"{dede:arclist f='a}b'}x{/dede:arclist}"_qs
        << u"0-38 dede:arclist f=a in\"b'}x\" closed"_qs;
    QTest::newRow("attribute written twice")
        << u"{dede:a x='1' x='2' y='3'/}"_qs
        << u"0-27 dede:a x=2 y=3"_qs;
    // An empty name before the dot marks the tag !skipped, but unlike !noname the parse goes on
    // and {dede:b/} is found.
    QTest::newRow("nothing before the dot")
        << u"{dede:.x/} {dede:b/}"_qs
        << u"0-10 dede: name=x !skipped|11-20 dede:b"_qs;
    // Newlines and tabs separate attributes, and the run of spaces inside 'x  y' collapses to one.
    QTest::newRow("attributes over lines")
        << u"{dede:a\nrow='1'\n\ttitle='x  y'/}"_qs
        << u"0-31 dede:a row=1 title=x y"_qs;
    QTest::newRow("quote never closed and no end")
        << u"{dede:a row='10}"_qs
        << u"0-16 dede:a row=10 in\"\" !noend"_qs;
    QTest::newRow("tag part without } closed by its closer")
        << u"{dede:a row='1' {/dede:a} {dede:b/}"_qs
        << u"0-25 dede:a row=1 in\"\" closed|26-35 dede:b"_qs;
    // At the top level the default reading is page tags, so field tags there produce no node at
    // all.
    QTest::newRow("field tags at the top are plain text")
        << u"[field:title/][field:pubdate function=\"MyDate('Y-m-d',@me)\"/] [field:a\\]b/]"_qs
        << u""_qs;
    QTest::newRow("short field text")
        << u"[field:a/]"_qs
        << u""_qs;
    QTest::newRow("field text at the top")
        << u"ab[field:a/]"_qs
        << u""_qs;
    // The inner ends at the first closer. The inner {dede:arclist} is not read because arclist's
    // inner is read for field tags only.
    QTest::newRow("nested block of the same name takes the first closer")
        << u"{dede:arclist}{dede:arclist}x{/dede:arclist}{/dede:arclist}"_qs
        << u"0-44 dede:arclist in\"{dede:arclist}x\" closed"_qs;
    // Full-width quotes do not delimit a value; they are stored as part of it.
    QTest::newRow("full-width quotes are part of the value")
        << u"{dede:a row=“10”/}"_qs
        << u"0-18 dede:a row=“10”"_qs;
    // After the first opener fails with !noend, the second opener is not listed.
    QTest::newRow("two openers and no end")
        << u"{dede:a row='1'}{dede:a}"_qs
        << u"0-16 dede:a row=1 in\"\" !noend"_qs;
    QTest::newRow("a long name")
        << u"{dede:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/}x"_qs
        << u"0-79 dede:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"_qs;
    QTest::newRow("the last opener has no end")
        << u"{dede:a/}{dede:b/}{dede:c/}{dede:d}"_qs
        << u"0-9 dede:a|9-18 dede:b|18-27 dede:c|27-35 dede:d in\"\" !noend"_qs;
    // Inner field tags follow their block, with offsets into the whole text and parent 0.
    QTest::newRow("arclist with fields")
        << u"<ul>{dede:arclist row='10' titlelen='30'}<li><a href='[field:arcurl/]'>[field:title/]</a> [field:pubdate function=\"MyDate('m-d',@me)\"/]</li>{/dede:arclist}</ul>"_qs
        << u"4-155 dede:arclist row=10 titlelen=30 in\"<li><a href='[field:arcurl/]'>[field:title/]</a> [field:pubdate function=\"MyDate('m-d',@me)\"/]</li>\" closed|54-69 field:arcurl ^0|71-85 field:title ^0|90-135 field:pubdate function=MyDate('m-d',@me) ^0"_qs;
    // channelartlist reads its inner for page tags: the nested arclist is node 2 with parent 0,
    // and its field tag has parent 2. The [field:typeurl/] directly inside channelartlist is not
    // listed.
    QTest::newRow("channelartlist around arclist")
        << u"{dede:channelartlist typeid='top'}<h2>{dede:field name='typename'/}</h2>{dede:arclist row='5'}<a>[field:title/]</a>{/dede:arclist}[field:typeurl/]{/dede:channelartlist}"_qs
        << u"0-168 dede:channelartlist typeid=top in\"<h2>{dede:field name='typename'/}</h2>{dede:arclist row='5'}<a>[field:title/]</a>{/dede:arclist}[field:typeurl/]\" ~page closed|38-67 dede:field name=typename ^0|72-130 dede:arclist row=5 in\"<a>[field:title/]</a>\" closed ^0|97-111 field:title ^2"_qs;
    // Offsets count UTF-16 units, so the three characters before the first tag put it at 3.
    QTest::newRow("dotted names after Chinese text")
        << u"标题：{dede:field.title/} 作者{dede:field.writer /}{dede:global.cfg_webname/}"_qs
        << u"3-22 dede:field name=title|25-46 dede:field name=writer|46-72 dede:global name=cfg_webname"_qs;
    QTest::newRow("list and pagelist")
        << u"{dede:list pagesize='10'}[field:title/]{/dede:list}{dede:pagelist listitem='info,index,end,pre,next,pageno' listsize='5'/}"_qs
        << u"0-51 dede:list pagesize=10 in\"[field:title/]\" closed|25-39 field:title ^0|51-122 dede:pagelist listitem=info,index,end,pre,next,pageno listsize=5"_qs;
    // The unclosed arclist ends at the /} of {dede:field.title/} (51). "</p>" is then text, and
    // the include starts at 55.
    QTest::newRow("unclosed arclist swallows a page field")
        << u"{dede:arclist}[field:title/]\n<p>{dede:field.title/}</p>{dede:include filename='footer.htm'/}"_qs
        << u"0-51 dede:arclist in\"[field:title/]\n<p>{dede:field.title\"|14-28 field:title ^0|55-92 dede:include filename=footer.htm"_qs;
    QTest::newRow("unclosed block, no end anywhere")
        << u"{dede:arclist row='1'}[field:title/]"_qs
        << u"0-22 dede:arclist row=1 in\"\" !noend"_qs;
    QTest::newRow("sql block")
        << u"{dede:sql sql='select * from dede_archives where id>1'}[field:id/]{/dede:sql}"_qs
        << u"0-77 dede:sql sql=select * from dede_archives where id>1 in\"[field:id/]\" closed|55-66 field:id ^0"_qs;
    // A field tag can be a block closed by [/field:array]; its inner sits between the two tags.
    QTest::newRow("field block with runphp")
        << u"{dede:arclist row='3'}[field:array runphp='yes']@me = @me['title'];[/field:array]{/dede:arclist}"_qs
        << u"0-96 dede:arclist row=3 in\"[field:array runphp='yes']@me = @me['title'];[/field:array]\" closed|22-81 field:array runphp=yes in\"@me = @me['title'];\" closed ^0"_qs;
    // "[field:title]" with no /] and no closer is a field block marked !noend with an empty inner,
    // spanning 14-27.
    QTest::newRow("field tag without /]")
        << u"{dede:arclist}[field:title]x{/dede:arclist}"_qs
        << u"0-43 dede:arclist in\"[field:title]x\" closed|14-27 field:title in\"\" ^0 !noend"_qs;
    // A nameless field tag stops the field reading of this inner, so [field:y/] is not listed.
    QTest::newRow("field tag without a name stops the field parse")
        << u"{dede:arclist}[field: x/] [field:y/]{/dede:arclist}"_qs
        << u"0-51 dede:arclist in\"[field: x/] [field:y/]\" closed|14-21 field: ^0 !noname"_qs;
    // Block a has no listed reading and reads its inner for field tags only. The nested blocks are
    // text, yet the field tag is found with parent 0.
    QTest::newRow("blocks inside a block that reads field tags are text")
        << u"{dede:a}{dede:b}{dede:c}[field:x/]{/dede:c}{/dede:b}{/dede:a}"_qs
        << u"0-61 dede:a in\"{dede:b}{dede:c}[field:x/]{/dede:c}{/dede:b}\" closed|24-34 field:x ^0"_qs;
    // Inside field tags a backslash before ] is taken out, giving q]x and a[1]. Page-tag values
    // keep their backslashes, as rows 118 and 220 show.
    QTest::newRow("escaped ] in a field tag")
        << u"{dede:a x=\"1\" y='2' z=3 w = '4'}..[field:q\\]x function='a[1\\]'/]..{/dede:a}"_qs
        << u"0-75 dede:a x=1 y=2 z=3 w=4 in\"..[field:q\\]x function='a[1\\]'/]..\" closed|34-64 field:q]x function=a[1] ^0"_qs;
    QTest::newRow("spaces, tab and CRLF before /}")
        << u"{dede:a row='10' /}{dede:b\trow='3'\r\ntitlelen='2'/}"_qs
        << u"0-19 dede:a row=10|19-50 dede:b row=3 titlelen=2"_qs;
    QTest::newRow("php block")
        << u"{dede:php}echo 1;{/dede:php} {dede:x/}"_qs
        << u"0-28 dede:php in\"echo 1;\" ~php closed|29-38 dede:x"_qs;
    QTest::newRow("flag and unquoted orderby")
        << u"{dede:arclist flag='c,p' orderby=click}[field:title/]{/dede:arclist}"_qs
        << u"0-68 dede:arclist flag=c,p orderby=click in\"[field:title/]\" closed|39-53 field:title ^0"_qs;
    QTest::newRow("Chinese attribute and field names")
        << u"中文{dede:arclist 行='10'}[field:标题/]{/dede:arclist}"_qs
        << u"2-49 dede:arclist 行=10 in\"[field:标题/]\" closed|23-34 field:标题 ^0"_qs;
    // A closer with no opening block is text, and parsing goes on after it.
    QTest::newRow("stray closer between tags")
        << u"{dede:a/}{/dede:a}{dede:b/}"_qs
        << u"0-9 dede:a|18-27 dede:b"_qs;
    QTest::newRow("escaped } inside a value")
        << u"{dede:a row='\\}'/}xx"_qs
        << u"0-18 dede:a row=\\}"_qs;
    QTest::newRow("block with escaped } in the inner template")
        << u"{dede:a}x\\}{/dede:a}"_qs
        << u"0-20 dede:a in\"x\\}\" closed"_qs;
    // With nothing before =, the name runs on to take in "='1'". A name attribute beside a dotted
    // name overrides the dotted part.
    QTest::newRow("no name before = and a name attribute beside a dotted one")
        << u"{dede:a='1'/} {dede:field.title name='x'/}"_qs
        << u"0-13 dede:a='1'|14-42 dede:field name=x"_qs;
    // The block runs to the first matching closer, which belongs to the second arclist. The second
    // opener is therefore text in the first block's inner, and both field tags get parent 0.
    QTest::newRow("a block runs to the closer of the next one, whose opener is text in it")
        << u"<ul>{dede:arclist flag='h' row='3'}<li>[field:title/]</li></ul><ol>{dede:arclist row='5'}<li>[field:title/]</li>{/dede:arclist}</ol>{dede:global.cfg_webname/}"_qs
        << u"4-127 dede:arclist flag=h row=3 in\"<li>[field:title/]</li></ul><ol>{dede:arclist row='5'}<li>[field:title/]</li>\" closed|39-53 field:title ^0|93-107 field:title ^0|132-158 dede:global name=cfg_webname"_qs;
    // runphp='yes' makes any block's inner PHP, including {dede:field}, whose {dede:y/} is then
    // not read.
    QTest::newRow("runphp='yes' makes the inner template PHP")
        << u"{dede:arclist runphp='yes'}[field:title/]{/dede:arclist}{dede:field name='x' runphp=\"yes\"}@me='{dede:y/}';{/dede:field}"_qs
        << u"0-56 dede:arclist runphp=yes in\"[field:title/]\" ~php closed|56-119 dede:field name=x runphp=yes in\"@me='{dede:y/}';\" ~php closed"_qs;
    // runphp is compared case-sensitively, the last value counts, and a bare runphp has an empty
    // value. None of these three blocks is PHP.
    QTest::newRow("runphp compared as written, the last one kept")
        << u"{dede:arclist runphp='YES'}[field:a/]{/dede:arclist}{dede:arclist runphp='yes' runphp='no'}[field:b/]{/dede:arclist}{dede:arclist runphp}[field:c/]{/dede:arclist}"_qs
        << u"0-52 dede:arclist runphp=YES in\"[field:a/]\" closed|52-116 dede:arclist runphp=no in\"[field:b/]\" closed|116-162 dede:arclist  runphp= in\"[field:c/]\" closed"_qs;
    QTest::newRow("php block is not read for tags")
        << u"{dede:php}echo '[field:title/]{dede:x/}';{/dede:php}"_qs
        << u"0-52 dede:php in\"echo '[field:title/]{dede:x/}';\" ~php closed"_qs;
    // flinktype reads both page tags and its own field tags: [field:typename/] gets parent 0,
    // flink is node 2, and its field tag gets parent 2.
    QTest::newRow("flinktype reads page tags and its own fields")
        << u"{dede:flinktype}<h3>[field:typename/]</h3>{dede:flink}[field:link/]{/dede:flink}{/dede:flinktype}"_qs
        << u"0-97 dede:flinktype in\"<h3>[field:typename/]</h3>{dede:flink}[field:link/]{/dede:flink}\" ~page+fields closed|20-37 field:typename ^0|42-80 dede:flink in\"[field:link/]\" closed ^0|54-67 field:link ^2"_qs;
    // Each nested inner is read by its own block's reading, giving the parent chain 0, 1, 2.
    QTest::newRow("page tags read three levels deep")
        << u"{dede:channelartlist}{dede:flinktype}{dede:flink}[field:link/]{/dede:flink}{/dede:flinktype}{/dede:channelartlist}"_qs
        << u"0-114 dede:channelartlist in\"{dede:flinktype}{dede:flink}[field:link/]{/dede:flink}{/dede:flinktype}\" ~page closed|21-92 dede:flinktype in\"{dede:flink}[field:link/]{/dede:flink}\" ~page+fields closed ^0|37-75 dede:flink in\"[field:link/]\" closed ^1|49-62 field:link ^2"_qs;
    // A tagname attribute replaces the name as written, case kept. An empty one marks the tag
    // !skipped with an empty name.
    QTest::newRow("tagname attribute renames the tag, an empty one skips it")
        << u"{dede:x tagname='ArcList' row='1'/}{dede:y tagname=''/}{dede:z/}"_qs
        << u"0-35 dede:ArcList tagname=ArcList row=1|35-55 dede: tagname= !skipped|55-64 dede:z"_qs;
    QTest::newRow("a name without = is kept as written, space and case included")
        << u"{dede:a ROW/}{dede:a x='1'Y/}"_qs
        << u"0-13 dede:a  ROW=|13-29 dede:a x=1 Y="_qs;
    // A nameless value is kept as an empty key ("=1") when another attribute follows it, and is
    // dropped when it ends the tag.
    QTest::newRow("a value without a name is dropped at the tag's end only")
        << u"{dede:a ='1' b='2'/}{dede:a b='2' =3/}"_qs
        << u"0-20 dede:a =1 b=2|20-38 dede:a b=2"_qs;
    // Full-width letters and É keep their case, and the ideographic space and form feed stay in
    // the keys. Only the ASCII letters of ÄRCLIST are lowered.
    QTest::newRow("only ASCII letters lowered, only PHP's white space trimmed")
        << u"{dede:a ＲＯＷ='1' Énom='x' \u3000row='2' row\f='3'/}{dede:ÄRCLIST/}"_qs
        << u"0-44 dede:a ＲＯＷ=1 Énom=x \u3000row=2 row\f=3|44-59 dede:Ärclist"_qs;
    // clang-format on
}

// Parses with default options, so the top level reads page tags and only the built-in readings
// apply.
void TestCheckTemplate::boundaries()
{
    QFETCH(QString, text);
    QFETCH(QString, tags);
    QStringList got;
    for (const TagNode &t : dede::parseTemplate(text))
        got << render(text, t);
    // Joining with "|" makes a text with no tags compare equal to an empty expected string.
    QCOMPARE(got.join(u'|'), tags);
}

// An inner template read on its own, and the readings of a site's own tag
// libraries.
void TestCheckTemplate::options_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fieldTop");
    // Entries are comma-separated name=reading pairs. An empty string adds no library.
    QTest::addColumn<QString>("libraries");  // "name=page,name=fields,name=page+fields,name=php"
    QTest::addColumn<QString>("tags");
    // clang-format off
    QTest::newRow("inner template on its own: field tags at the top, page tags are text")
        << u"<li>[field:title/]{dede:field.title/}</li>[field:array runphp='yes']@me='';[/field:array]"_qs << true << QString()
        << u"4-18 field:title|42-89 field:array runphp=yes in\"@me='';\" closed"_qs;
    // At the top level for field tags, [field:x] with no /] runs to the next "/]" (11-31) and is
    // not marked !noend. The [field:y inside it is not listed.
    QTest::newRow("inner template on its own, a field tag with no end")
        << u"[field:a/] [field:x] [field:y/]"_qs << true << QString()
        << u"0-10 field:a|11-31 field:x in\" [field:y\""_qs;
    QTest::newRow("a site's library that reads page tags")
        << u"{dede:mylist}{dede:arclist}[field:title/]{/dede:arclist}[field:x/]{/dede:mylist}"_qs << false << u"mylist=page"_qs
        << u"0-80 dede:mylist in\"{dede:arclist}[field:title/]{/dede:arclist}[field:x/]\" ~page closed|13-56 dede:arclist in\"[field:title/]\" closed ^0|27-41 field:title ^1"_qs;
    // A library entry replaces a built-in reading. Read as fields, the inner
    // {dede:field.typename/} is text.
    QTest::newRow("a built-in reading replaced")
        << u"{dede:channelartlist}{dede:field.typename/}[field:typename/]{/dede:channelartlist}"_qs << false
        << u"channelartlist=fields"_qs
        << u"0-82 dede:channelartlist in\"{dede:field.typename/}[field:typename/]\" closed|43-60 field:typename ^0"_qs;
    // runphp='yes' gives ~php even for a name the libraries read as page tags. Without it the same
    // name reads page tags.
    QTest::newRow("runphp='yes' wins over a library's reading")
        << u"{dede:mylist runphp='yes'}{dede:x/}{/dede:mylist}{dede:mylist}{dede:x/}{/dede:mylist}"_qs << false
        << u"mylist=page"_qs
        << u"0-49 dede:mylist runphp=yes in\"{dede:x/}\" ~php closed|49-85 dede:mylist in\"{dede:x/}\" ~page closed"_qs;
    // clang-format on
}

void TestCheckTemplate::options()
{
    QFETCH(QString, text);
    QFETCH(bool, fieldTop);
    QFETCH(QString, libraries);
    QFETCH(QString, tags);
    dede::ParseOptions options;
    // fieldTop makes the whole text read as an inner template, with field tags found and page tags
    // left as text.
    options.topLevel = fieldTop ? dede::Namespace::Field : dede::Namespace::Page;
    const QHash<QString, InnerReading> readings{{u"page"_qs, InnerReading::PageTags},
                                                {u"fields"_qs, InnerReading::Fields},
                                                {u"page+fields"_qs, InnerReading::PageTagsAndFields},
                                                {u"php"_qs, InnerReading::Php}};
    // The key is the text before the first '=' and the reading is the text after it.
    for (const QString &pair : libraries.split(u',', Qt::SkipEmptyParts))
        options.libraries.insert(pair.section(u'=', 0, 0), readings.value(pair.section(u'=', 1)));
    QStringList got;
    for (const TagNode &t : dede::parseTemplate(text, options))
        got << render(text, t);
    QCOMPARE(got.join(u'|'), tags);
}

// Where the name, attributes, values and closer stand, for fixes and marks.
void TestCheckTemplate::spans()
{
    // 中 is one UTF-16 unit, so the opener starts at 1. The extra spaces and the spaced "Row =
    // '10'" check that spans cover only the written name and value.
    const QString text = u"中{dede:arclist  Row = '10' titlelen=30 flag=\"\"}[field:title/]{/dede:arclist}"_qs;
    const QList<TagNode> tags = dede::parseTemplate(text);
    QCOMPARE(tags.size(), 2);
    const TagNode &block = tags[0];
    // Spans are half-open, so a span's text runs from start for end minus start units.
    const auto at = [&](dede::Span s) { return text.mid(s.start, s.end - s.start); };
    QCOMPARE(at(block.nameSpan), u"arclist"_qs);
    QCOMPARE(at(block.opener), u"{dede:arclist  Row = '10' titlelen=30 flag=\"\"}"_qs);
    QCOMPARE(at(block.closer), u"{/dede:arclist}"_qs);
    QCOMPARE(at(block.inner), u"[field:title/]"_qs);
    QCOMPARE(block.attributes.size(), 3);
    // The stored name is lowered, while nameSpan points at "Row" as written.
    QCOMPARE(block.attributes[0].name, u"row"_qs);
    QCOMPARE(at(block.attributes[0].nameSpan), u"Row"_qs);
    QCOMPARE(at(block.attributes[0].valueSpan), u"10"_qs);
    QCOMPARE(block.attributes[0].quote, QChar(u'\''));
    QCOMPARE(at(block.attributes[1].valueSpan), u"30"_qs);
    // An unquoted value has a null quote character.
    QVERIFY(block.attributes[1].quote.isNull());
    QCOMPARE(block.attributes[2].value, QString());
    // For an empty quoted value, the value span starts just after the opening quote and holds
    // nothing.
    QCOMPARE(block.attributes[2].valueSpan.start, text.indexOf(u"\"\"") + 1);
    QCOMPARE(at(tags[1].nameSpan), u"title"_qs);
    QCOMPARE(tags[1].parent, 0);
}

// Inputs no template has, read without a crash and in linear time; every
// span lies inside the text.
void TestCheckTemplate::pathological_data()
{
    QTest::addColumn<QString>("text");
    // pageNames is the count of names t0, t1 and so on registered with the PageTags reading.
    QTest::addColumn<int>("pageNames");  // tags t0, t1 … read their inner template for page tags
    QTest::newRow("10,000 nested blocks")
        << u"{dede:arclist}"_qs.repeated(10000) + u"x"_qs + u"{/dede:arclist}"_qs.repeated(10000) << 0;
    // Each t block reads its inner for page tags, so the nesting would be read again 10,000 levels
    // deep without a depth bound.
    QTest::newRow("10,000 nested blocks that read page tags") << [] {
        QString s;
        for (int i = 0; i < 10000; ++i)
            s += u"{dede:t%1}"_qs.arg(i);
        s += u"[field:x/]"_qs;
        for (int i = 9999; i >= 0; --i)
            s += u"{/dede:t%1}"_qs.arg(i);
        return s;
    }() << 10000;
    // Each opener could scan ahead to the single /} at the end.
    QTest::newRow("10,000 openers, one /} at the end") << u"{dede:a}"_qs.repeated(10000) + u"/}"_qs << 0;
    QTest::newRow("unbalanced braces") << u"{{{{}}}{dede:}{/dede:x}}}{dede:x{dede:y/}"_qs.repeated(2000) << 0;
    // Every name is distinct and none has a closer, so each block runs to the "/}" just after it.
    QTest::newRow("distinct names, no closers") << [] {
        QString s;
        for (int i = 0; i < 20000; ++i)
            s += u"{dede:t%1}x/}"_qs.arg(i);
        return s;
    }() << 20000;
    // One 10,000,000-character quoted value inside a single opener.
    QTest::newRow("a line of 10 MB in one tag")
        << u"{dede:arclist title='"_qs + QString(10'000'000, u'x') + u"'}[field:title/]{/dede:arclist}"_qs << 0;
    // Seventy CJK characters per name, opened and closed 100 times.
    QTest::newRow("long names")
        << (u"{dede:"_qs + QString(70, u'字') + u"}x{/dede:"_qs + QString(70, u'字') + u'}').repeated(100) << 0;
}

// Checks only bounds and depth, not the tags found. The row's runtime covers the linear-time
// claim.
void TestCheckTemplate::pathological()
{
    QFETCH(QString, text);
    QFETCH(int, pageNames);
    dede::ParseOptions options;
    for (int i = 0; i < pageNames; ++i)
        options.libraries.insert(u"t%1"_qs.arg(i), InnerReading::PageTags);
    const QList<TagNode> tags = dede::parseTemplate(text, options);
    int deepest = 0;
    for (const TagNode &t : tags) {
        // Each span must satisfy 0 <= start <= end <= text length, the range the half-open reading
        // in spans() relies on.
        for (dede::Span s : {t.whole, t.opener, t.nameSpan, t.inner, t.closer})
            QVERIFY(s.start >= 0 && s.start <= s.end && s.end <= text.size());
        QVERIFY(t.parent < int(tags.size()));
        int depth = 0;
        // Walks the parent chain until a negative parent, counting the levels above this tag.
        for (int p = t.parent; p >= 0; p = tags[p].parent)
            ++depth;
        deepest = std::max(deepest, depth);
    }
    // Inner templates are read again down to a bounded depth.
    QVERIFY2(deepest <= 32, qPrintable(QString::number(deepest)));
}

// QTEST_APPLESS_MAIN creates no application object, which this test can do without since the
// parser needs no widgets.
QTEST_APPLESS_MAIN(TestCheckTemplate)
#include "test_check_template.moc"
