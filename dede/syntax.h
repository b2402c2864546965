// A check of DedeCMS template-tag syntax over the texts the tool writes, and
// the tokenizer it is built on.
//
// DedeCMS reads a template as plain text with tags of two kinds:
//   {dede:name attr='value' …/}            a tag complete in itself
//   {dede:name attr='value' …} … {/dede:name}   a block with its inner template
// and, inside a block's inner template, the same syntax with square brackets
// and the namespace "field": [field:title/], [field:pubdate function="…"/].
// A dotted name is short for a name attribute: {dede:field.title/} is
// {dede:field name='title'/}. The tool also writes attribute fragments
// ("row='8'") that its user completes inside a tag.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dede {

struct Attribute {
    QString name;
    QString value;
    QChar quote;  // '\'' or '"'; null when the value is unquoted or missing
};

struct Tag {
    enum class Kind {
        Single,    // ends in "/}" ("/]" for a field tag)
        Opener,    // ends in a bare "}": opens a block that a closer ends
        Closer,    // "{/dede:name}"
        Fragment,  // attributes alone, written for the user to complete inside a tag
    };
    Kind kind = Kind::Single;
    QString space;  // "dede" or "field"; empty for a fragment
    QString name;   // as written: "arclist", "field.title"; empty for a fragment
    QList<Attribute> attributes;
    qsizetype start = 0;   // where the tag begins in the text
    qsizetype length = 0;  // up to and including its closing bracket (the text's end if it has none)
};

// Every tag of a text in the order they stand, "{dede:" and "[field:" tags
// alike. A text with no tag that starts like an attribute ("row='8'") is one
// Fragment.
QList<Tag> tags(const QString &text);

// Who wrote a text: a whole-tag builder must not leave any attribute empty,
// since the tag libraries take an empty attribute as given, not as absent.
enum class Writer { Other, WholeTagBuilder };

// The syntax faults of a text, one short message each; empty when it is sound.
// groupTexts are the texts the other controls of the same group box write: a
// block opened in one snippet may be closed by another one's closer.
QStringList problems(const QString &text, const QStringList &groupTexts = {}, Writer writer = Writer::Other);

}  // namespace dede
