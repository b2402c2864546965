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
// come from it); what follows up to the tag's end is its inner text.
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
    QList<DtAttribute> attributes;
    int parent = -1;  // the tag whose inner text holds this one
    int depth = 0;    // 0 at the top; DedeTemplate compiles ten levels
    DtFault fault = DtFault::None;
};

// Every tag in the order they start, the tags of an inner text after their
// tag. Inner texts are read again where DedeTemplate compiles them as
// template (if, array, datalist, the tags bound to a function), down to the
// first level it no longer compiles.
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
