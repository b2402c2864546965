/*
 * Checks the tag syntax of a text in two passes that add to one list of messages: a brace count
 * over the whole text, then a left-to-right scan. The scan finds each "{dede:" or "[field:" opener
 * or closer, reads the tag up to its closing bracket, splits its attributes and checks any
 * function="…" call. A fault is recorded and the scan goes on, so one text can yield several
 * messages. A text with no tag that begins like name= is read as a single attribute fragment, and
 * tags() runs the same scan but keeps only the tags.
 */
#include "dede/syntax.h"

#include <QRegularExpression>

#include <algorithm>

namespace dede {
namespace {

// The two tag families: "{dede:…}" in a template, "[field:…]" in a block's
// inner template. Both follow the same rules with their own brackets.
struct Family {
    QString space;
    QChar open, close;
    QString opener() const { return open + space + u':'; }              // "{dede:"
    QString closerStart() const { return open + u'/' + space + u':'; }  // "{/dede:"
    QString closer(const QString &name) const { return closerStart() + name + close; }
};

const Family families[] = {
    {u"dede"_qs, u'{', u'}'},
    {u"field"_qs, u'[', u']'},
};

bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool isNameChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'.';
}

// A tag as written, for messages; long ones are cut short.
QString shown(const QString &text, qsizetype start, qsizetype length)
{
    // A 100-character tag is shown as its first 60 characters followed by "…".
    constexpr qsizetype most = 60;
    return length <= most ? text.mid(start, length) : text.mid(start, most) + u'…';
}

// The attributes between a tag's name and its end: name='value' or
// name="value", separated by white space; a backslash escapes the quote.
QList<Attribute> readAttributes(const QString &region, const QString &where, QStringList &problems)
{
    QList<Attribute> out;
    const qsizetype n = region.size();
    qsizetype i = 0;
    const auto skipSpace = [&] {
        while (i < n && isSpace(region[i]))
            ++i;
    };
    // Each pass reads one attribute. A name with no "=" after it is still kept, with an empty
    // value, so the list holds every name written: "row='8' titlelen" gives row with value 8, then
    // titlelen reported as having no value.
    for (skipSpace(); i < n; skipSpace()) {
        Attribute a;
        const qsizetype nameStart = i;
        while (i < n && !isSpace(region[i]) && region[i] != u'=')
            ++i;
        a.name = region.mid(nameStart, i - nameStart);
        skipSpace();
        if (i == n || region[i] != u'=') {
            problems << u"%1: \"%2\" is not an attribute with a value"_qs.arg(where, a.name);
            out << a;
            continue;
        }
        if (a.name.isEmpty())
            problems << u"%1: a value without an attribute name"_qs.arg(where);
        ++i;
        skipSpace();
        if (i < n && (region[i] == u'\'' || region[i] == u'"')) {
            a.quote = region[i];
            const qsizetype valueStart = ++i;
            // The value ends at the first matching quote not preceded by a backslash, and the
            // backslash is kept: title='it\'s' gives the value it\'s. An empty '' stops at once,
            // because the character before it is the opening quote.
            while (i < n && !(region[i] == a.quote && region[i - 1] != u'\\'))
                ++i;
            a.value = region.mid(valueStart, i - valueStart);
            if (i == n)
                problems << u"%1: the value of %2 has no closing %3"_qs.arg(where, a.name, a.quote);
            else
                ++i;
        } else {
            // An unquoted value runs to the next white space. It is stored all the same, but
            // always reported, as missing when empty or as unquoted otherwise.
            const qsizetype valueStart = i;
            while (i < n && !isSpace(region[i]))
                ++i;
            a.value = region.mid(valueStart, i - valueStart);
            if (a.value.isEmpty())
                problems << u"%1: %2 has no value"_qs.arg(where, a.name);
            else
                problems << u"%1: the value of %2 is not in quotes"_qs.arg(where, a.name);
        }
        out << a;
    }
    return out;
}

// What is wrong with the PHP call of a function="…" attribute, or an empty
// text: an empty argument ("cn_substr(@me,)"), or a bracket or quote that is
// never closed.
QString callFault(const QString &call)
{
    // A stack of open parentheses, one entry per call. argumentEmpty says the current argument has
    // no non-space character yet, and hasComma says the call has seen a comma. "f()" passes, while
    // "cn_substr(@me,)" and "f(,x)" fail. Commas outside every parenthesis are ignored, and an
    // empty text passes.
    struct Call {
        bool argumentEmpty = true;
        bool hasComma = false;
    };
    QList<Call> open;
    QChar quote;
    for (qsizetype i = 0; i < call.size(); ++i) {
        const QChar c = call[i];
        if (!quote.isNull()) {
            if (c == quote && call[i - 1] != u'\\')
                quote = QChar();
        } else if (c == u'(') {
            open.append(Call{});
        } else if (c == u',' && !open.isEmpty()) {
            if (open.last().argumentEmpty)
                return u"an empty argument"_qs;
            open.last() = Call{true, true};
        } else if (c == u')') {
            if (open.isEmpty())
                return u"a \")\" that closes no \"(\""_qs;
            if (open.last().argumentEmpty && open.last().hasComma)
                return u"an empty argument"_qs;
            open.removeLast();
            // A nested call that closes counts as content of the argument it stands in.
            if (!open.isEmpty())
                open.last().argumentEmpty = false;
        } else if (!isSpace(c) && !open.isEmpty()) {
            open.last().argumentEmpty = false;
            if (c == u'\'' || c == u'"')
                quote = c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        }
    }
    if (!quote.isNull())
        return u"a quote that is never closed"_qs;
    if (!open.isEmpty())
        return u"a \"(\" that is never closed"_qs;
    return {};
}

void checkAttributes(const Tag &tag, const QString &where, Writer writer, QStringList &problems)
{
    for (const Attribute &a : tag.attributes) {
        // Only a quoted empty value is flagged here, because readAttributes already reports an
        // unquoted missing one. The attribute name function is matched in any case.
        if (writer == Writer::WholeTagBuilder && !a.quote.isNull() && a.value.isEmpty())
            problems << u"%1: %2 is empty"_qs.arg(where, a.name);
        if (a.name.compare(u"function", Qt::CaseInsensitive) == 0) {
            const QString fault = callFault(a.value);
            if (!fault.isEmpty())
                problems << u"%1: %2 in %3"_qs.arg(where, fault, a.value);
        }
    }
}

struct Scan {
    QList<Tag> tags;
    QStringList problems;
};

// Reads the tag that starts at `start` with the family's opener or closer
// start. The tag ends at the first closing bracket; an opening bracket
// before it means the tag is never ended.
void readTag(const QString &text, qsizetype start, const Family &f, bool isCloser, const QStringList &groupTexts,
             Writer writer, Scan &scan)
{
    Tag tag;
    tag.space = f.space;
    tag.start = start;
    const qsizetype nameStart = start + (isCloser ? f.closerStart() : f.opener()).size();
    qsizetype end = nameStart;
    // The scan stops at either bracket of the family. Stopping at an opening bracket means another
    // tag begins first: in "{dede:arclist row='8' {dede:field.title/}" the first tag ends before
    // the second "{", is reported as not ended, and scanning resumes at that "{".
    while (end < text.size() && text[end] != f.open && text[end] != f.close)
        ++end;
    const bool ended = end < text.size() && text[end] == f.close;
    tag.length = (ended ? end + 1 : end) - start;
    const QString where = shown(text, start, tag.length);
    if (!ended)
        scan.problems << u"%1: does not end with \"%2\""_qs.arg(where, f.close);

    if (isCloser) {
        tag.kind = Tag::Kind::Closer;
        const QString inside = text.mid(nameStart, end - nameStart);
        tag.name = inside.trimmed();
        // A closer is trimmed to give its name, but anything besides name characters is reported:
        // "{/dede: arclist}" yields the name arclist and a message.
        if (ended && (inside.isEmpty() || !std::all_of(inside.begin(), inside.end(), isNameChar)))
            scan.problems << u"%1: a closer holds nothing but its tag's name"_qs.arg(where);
        scan.tags << tag;
        return;
    }

    // The name runs up to white space, "/" or the end, as DedeCMS reads it.
    qsizetype i = nameStart;
    while (i < end && !isSpace(text[i]) && text[i] != u'/')
        ++i;
    tag.name = text.mid(nameStart, i - nameStart);
    if (tag.name.isEmpty())
        scan.problems << u"%1: no tag name"_qs.arg(where);
    // end > nameStart keeps the check from reading the ":" of an empty "{dede:}".
    const bool single = ended && end > nameStart && text[end - 1] == u'/';
    tag.kind = single ? Tag::Kind::Single : Tag::Kind::Opener;
    // For a single tag the region stops before the "/", so the slash is not read as an attribute.
    tag.attributes = readAttributes(text.mid(i, (single ? end - 1 : end) - i), where, scan.problems);
    checkAttributes(tag, where, writer, scan.problems);

    if (ended && !single && !tag.name.isEmpty()) {
        const QString closer = f.closer(tag.name);
        // The closer must follow the opener in this text, or may stand anywhere in a group text.
        // It is matched case-sensitively on the name as written, so "{/dede:Arclist}" does not
        // close "arclist".
        const bool closed = text.indexOf(closer, start + tag.length) >= 0
            || std::any_of(groupTexts.begin(), groupTexts.end(), [&](const QString &t) { return t.contains(closer); });
        if (!closed)
            scan.problems << u"%1: ends in neither \"/%2\" nor a closer %3"_qs.arg(where, f.close, closer);
    }
    scan.tags << tag;
}

Scan scan(const QString &text, const QStringList &groupTexts, Writer writer)
{
    Scan s;
    for (qsizetype i = 0; i < text.size();) {
        const Family *family = nullptr;
        bool isCloser = false;
        // At most one prefix can match at a position: the families begin with different brackets,
        // and an opener and a closer differ in their second character.
        for (const Family &f : families) {
            if (QStringView(text).sliced(i).startsWith(f.opener())) {
                family = &f;
            } else if (QStringView(text).sliced(i).startsWith(f.closerStart())) {
                family = &f;
                isCloser = true;
            }
        }
        if (!family) {
            ++i;
            continue;
        }
        readTag(text, i, *family, isCloser, groupTexts, writer, s);
        // Each tag's length is positive because it covers at least its opener, so the scan always
        // moves forward.
        i = s.tags.last().start + s.tags.last().length;
    }

    // The fragment rule applies only when no tag was found: "row='8' titlelen='30'" becomes one
    // Fragment at 0 with two attributes.
    static const QRegularExpression attributeStart(u"^\\s*[A-Za-z_][A-Za-z0-9_]*\\s*="_qs);
    if (s.tags.isEmpty() && attributeStart.match(text).hasMatch()) {
        Tag fragment;
        fragment.kind = Tag::Kind::Fragment;
        fragment.length = text.size();
        const QString where = shown(text, 0, text.size());
        fragment.attributes = readAttributes(text, where, s.problems);
        checkAttributes(fragment, where, writer, s.problems);
        s.tags << fragment;
    }
    return s;
}

// Braces must pair up; PHP code in the text has its braces paired as well.
void checkBraces(const QString &text, QStringList &problems)
{
    // Every brace in the text is counted, including those inside attribute values and PHP code.
    // Any number of stray "}" give one message, while unclosed ones are counted: "}{{" reports the
    // stray one and 2 never closed.
    int depth = 0;
    bool stray = false;
    for (QChar c : text) {
        if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (depth == 0)
                stray = true;
            else
                --depth;
        }
    }
    if (stray)
        problems << u"a \"}\" closes no \"{\""_qs;
    if (depth > 0)
        problems << u"%1 \"{\" never closed"_qs.arg(depth);
}

}  // namespace

// No group texts and Writer::Other, so only the tags matter here and the messages are dropped.
QList<Tag> tags(const QString &text) { return scan(text, {}, Writer::Other).tags; }

QStringList problems(const QString &text, const QStringList &groupTexts, Writer writer)
{
    QStringList out;
    // Brace messages come first, then the scan's messages in the order their tags stand.
    checkBraces(text, out);
    out += scan(text, groupTexts, writer).problems;
    return out;
}

}  // namespace dede
