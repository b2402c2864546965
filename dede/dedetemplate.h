// Templates of DedeCMS's other engines, read and checked by their own rules:
// DedeTemplate (include/dedetemplate.class.php), which compiles a template to
// PHP; LURD (include/Lurd.class.php), which fills its ~placeholders~ into a
// template that DedeTemplate then compiles; and the pages DedeCMS includes as
// plain PHP, where no engine reads a tag.
#pragma once

#include <QList>
#include <QString>

#include "dede/check.h"
#include "dede/engine.h"
#include "dede/template.h"

namespace dede {

struct DtAttribute {
    QString
        name;  // in lower case; a name written without "=" is kept with the space before it, as DedeTemplate keeps it
    QString value;
    Span nameSpan;
    Span valueSpan;  // without the quotes
    QChar quote;     // '\'' or '"'; null when unquoted
    bool assigned = true;
};

enum class DtFault {
    None,
    NoName,  // "{dede:" with no name: DedeTemplate stops reading tags here
    NoEnd,   // neither "/}" nor the closer follows: "Tpl Character postion N, 'name' Error！", and no more tags
};

// A tag as DedeTemplate's ParseTemplate finds it. Its tag part runs from the
// name to the first "}" (the if condition, the php code and the attributes
// come from it); what follows up to the tag's end is its inner text. A tag
// found on a later pass may reach past its parent's end: a pass reads the
// whole output of the one before, where the parent's closer is PHP.
struct DtTag {
    QString name;     // in lower case: "if", "array", "var"
    QString written;  // as written: the closer must be written so
    QString dotted;   // the name of a dotted tag: "x" for {dede:var.x/}, "a['b']" for {dede:var.a.b/}
    Span whole;       // from "{dede:" to the end of "/}" or of the closer
    Span nameSpan;
    Span tagPart;           // after "{dede:" up to the first "}" of the tag, or to its end
    Span inner;             // after that "}" up to the tag's end; empty when there is none
    Span closer;            // the closer, when the tag ends at one
    bool hasBrace = false;  // a "}" ends the tag part before the tag's end
    // It reaches over part of the PHP that an earlier pass made of a block
    // and drops it: the compiled page's braces no longer pair.
    bool breaksPhp = false;
    QList<DtAttribute> attributes;
    int parent = -1;  // the tag whose inner text holds this one
    int depth = 0;    // the pass that found it, from 0; DedeTemplate compiles ten
    DtFault fault = DtFault::None;
};

// What DedeTemplate makes of a template over its passes.
struct DtReading {
    // Every tag, pass by pass: first the tags of the template, then those of
    // the inner texts the first pass kept in its output, and so on. A fault
    // met again on a later pass is listed once.
    QList<DtTag> tags;
    // Each tag's text as its pass read it, the compiled PHP left out.
    QStringList seen;
    // What stays text after the last pass, in runs of the template; `owner`
    // is the tag whose inner text holds the run (-1 at the top).
    struct Piece {
        Span span;
        int owner = -1;
    };
    QList<Piece> text;
    // {else} that an if turned into "} else {", and that if.
    struct Else {
        qsizetype at = 0;
        int byIf = -1;
    };
    QList<Else> elses;
    // Where the first tag DedeTemplate gave up on starts: nothing after it is
    // read as tags any more. -1 when there is none.
    qsizetype stop = -1;
};
DtReading readDedeTemplate(const QString &text);

// The tags of readDedeTemplate().
QList<DtTag> parseDedeTemplate(const QString &text);

// The findings of the engine's rules, with start and end set (line and column
// are left for locate()). `filePath`, when set, is where an {dede:include} is
// looked for.
QList<Finding> checkDedeTemplate(const QString &text, const QString &filePath = {});

// A LURD template: the placeholders LURD fills in (which depend on the file,
// lurd-list.htm or lurd-add.htm and lurd-edit.htm), then DedeTemplate's rules.
QList<Finding> checkLurd(const QString &text, const QString &filePath = {});

// A page DedeCMS includes as plain PHP: any tag in it is printed as written.
QList<Finding> checkPlainPhp(const QString &text);

// The findings of the engine's own rules for an engine other than the page
// engine and inner templates; empty for those two.
QList<Finding> checkOtherEngine(Engine engine, const QString &text, const QString &filePath);

}  // namespace dede
