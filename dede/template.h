// A template as DedeCMS 5.7's parser reads it: where each tag starts and
// ends, its name and attributes, and for a block its inner template and its
// closer. The inner templates of blocks are read again with the namespace
// "field" and square brackets, as the tag libraries do.
#pragma once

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
    QString name;   // in lower case, as the tag library looks it up
    QString value;  // without its quotes
    Span nameSpan;
    Span valueSpan;        // without the quotes
    QChar quote;           // '\'' or '"'; null when unquoted
    bool assigned = true;  // false for a name without "=": DedeCMS keeps it, as written, with an empty value
};

// Where DedeCMS's parser gives up on a tag.
enum class TagFault {
    None,
    NoName,   // "{dede:" with no name after it: DedeCMS reads no tag from here on
    NoEnd,    // neither "/}" nor the closer follows: DedeCMS prints "Tag Character postion N, 'name' Error！"
              // and reads no tag from here on; the rest of the page is printed as it stands
    Skipped,  // no name before the dot ("{dede:.x/}") or a tag part over 1024 bytes: DedeCMS passes over
              // the tag and leaves it on the page as text
};

struct TagNode {
    QString space;        // "dede" or "field"
    QString name;         // in lower case, as DedeCMS looks it up: "arclist"; "field" for {dede:field.title/}
    QString dotted;       // the part after the dot, in lower case: "title" for {dede:field.title/}; empty if none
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
};

// Every tag of the template in the order they start, the tags of the inner
// templates after their block. An attribute written twice is listed twice
// (DedeCMS keeps the last value). A tag DedeCMS gives up on is listed with its
// fault; after a NoName or NoEnd tag nothing more of its template is read.
// Inner templates are read again down to a bounded depth of nesting.
QList<TagNode> parseTemplate(const QString &text);

// The first place of `needle` (not empty) at or after `from` in `text`, or -1:
// QString::indexOf for the fixed markers of tags, without the table it sets
// up on every call for a needle of more than five characters.
qsizetype findText(QStringView text, QStringView needle, qsizetype from = 0);

}  // namespace dede
