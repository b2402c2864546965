// A template as DedeCMS 5.7's parser reads it: where each tag starts and
// ends, its name and attributes, and for a block its inner template and its
// closer. The inner template of a block is read again as its tag library
// reads it: for [field:…] tags (most libraries), for {dede:…} page tags
// (channelartlist), or not at all (PHP code).
#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace dede {

// A stretch of the text: UTF-16 offsets, end exclusive.
struct Span {
    qsizetype start = 0;
    qsizetype end = 0;
    bool isEmpty() const { return end <= start; }
    bool contains(qsizetype offset) const { return offset >= start && offset < end; }
};

struct AttributeNode {
    QString name;   // trimmed, in lower case as PHP's strtolower (ASCII letters only), as the library looks it up
    QString value;  // without its quotes
    Span nameSpan;
    Span valueSpan;        // without the quotes
    QChar quote;           // '\'' or '"'; null when unquoted
    bool assigned = true;  // false for a name without "=": DedeCMS keeps it, as written, with an empty value
    // The key DedeCMS files the value under in the tag's attribute list:
    // `name`, except for a name without "=", which is kept as written, case
    // and the space before it included (" row" for {dede:a row/}).
    QString key;
    bool stored = true;  // false: DedeCMS drops it (a value with no name before its "=" that runs to the tag's end)
};

// Where DedeCMS's parser gives up on a tag.
enum class TagFault {
    None,
    NoName,   // "{dede:" with no name after it: DedeCMS reads no tag from here on
    NoEnd,    // neither "/}" nor the closer follows: DedeCMS prints "Tag Character postion N, 'name' Error！"
              // and reads no tag from here on; the rest of the page is printed as it stands
    Skipped,  // no name before the dot ("{dede:.x/}"), tagname='' or a tag part over 1024 bytes: DedeCMS
              // passes over the tag and leaves it on the page as text
};

// How a tag library reads the inner template of its block.
enum class InnerReading : unsigned char {
    None,               // not read: a single tag, a field tag, or a tag DedeCMS gives up on
    Fields,             // for [field:…] tags, SetNameSpace('field', '[', ']'): most libraries, and the engines'
                        // own list, fieldlist and freelist; a {dede:…} in it is text, printed in every row
    PageTags,           // for {dede:…} page tags, each block of them read again as its own library reads it:
                        // channelartlist, which hands it to PartView; a [field:…] in it is text
    PageTagsAndFields,  // both: flinktype (its {dede:flink} tags, then [field:id/] and [field:typename/])
    Php,                // PHP code, run and never read for tags: {dede:php}, and any tag with runphp='yes'
};

// Which tags a text holds at its top level.
enum class Namespace {
    Page,   // {dede:…} tags: a template as the page engine reads it
    Field,  // [field:…] tags: an inner template on its own (templets/system/part_arclist.htm and the like)
};

struct TagNode {
    QString space;        // "dede" or "field"
    QString name;         // in lower case, as DedeCMS looks it up: "arclist"; "field" for {dede:field.title/};
                          // a tagname='…' attribute replaces it, as written
    QString dotted;       // the part after the dot, as written (DedeCMS's name attribute): "title" for
                          // {dede:field.title/}; empty if none
    Span whole;           // from the opener's start to the closer's end (a single tag: the tag)
    Span opener;          // the opening tag, brackets included
    Span nameSpan;        // the name as written, dotted part included
    Span inner;           // a block's inner template; empty for a single tag
    Span closer;          // a block's closer; empty when it has none
    bool block = false;   // an opener that takes an inner template
    bool closed = false;  // a block whose closer DedeCMS finds
    QList<AttributeNode> attributes;
    int parent = -1;  // index of the block whose inner template holds this tag; -1 at the top
    TagFault fault = TagFault::None;
    InnerReading innerReading = InnerReading::None;  // how DedeCMS reads the inner template of this {dede:} block
};

struct ParseOptions {
    Namespace topLevel = Namespace::Page;
    // How the inner templates of tags are read beyond DedeCMS's own tag
    // libraries (a site's own libraries, as their SetNameSpace calls say, or
    // ones it changed): tag name in lower case → reading. Looked up before
    // innerReadingOf(); runphp='yes' still makes any inner template PHP.
    QHash<QString, InnerReading> libraries;
};

// How DedeCMS 5.7.88's tag libraries and page engines read the inner
// template of a block with this name (in lower case): Fields unless the
// table says otherwise.
InnerReading innerReadingOf(QStringView name);

// Every tag of the template in the order they start, the tags of the inner
// templates after their block. An attribute written twice is listed twice
// (DedeCMS keeps the last value). A tag DedeCMS gives up on is listed with its
// fault; after a NoName or NoEnd tag nothing more of its template is read.
// Inner templates are read again, as each block's innerReading says, down to a
// bounded depth of nesting. Without options the text is a page.
QList<TagNode> parseTemplate(const QString &text);
QList<TagNode> parseTemplate(const QString &text, const ParseOptions &options);

// Every closer of a text by name ("{/dede:NAME}", or "[/field:NAME]"), so
// that looking for a block's closer costs no walk over the rest of the text.
// A name is at most `mostNameLength` characters.
class CloserIndex {
public:
    CloserIndex(QStringView text, QStringView closerStart, QChar close, qsizetype mostNameLength);
    // The first closer of `name` at or after `pos`, or -1.
    qsizetype find(const QString &name, qsizetype pos) const;

private:
    QHash<QString, QList<qsizetype>> byName;
};

// The first place of `needle` (not empty) at or after `from` in `text`, or -1:
// QString::indexOf for the fixed markers of tags, without the table it sets
// up on every call for a needle of more than five characters.
qsizetype findText(QStringView text, QStringView needle, qsizetype from = 0);

}  // namespace dede
