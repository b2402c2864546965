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
    Span valueSpan;  // without the quotes
    QChar quote;     // '\'' or '"'; null when unquoted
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
};

// Every tag of the template in the order they start, the tags of the inner
// templates after their block.
QList<TagNode> parseTemplate(const QString &text);

}  // namespace dede
