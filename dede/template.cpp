#include "dede/template.h"

#include <QHash>

#include <algorithm>
#include <string>
#include <vector>

// DedeCMS 5.7 reads a template in include/dedetag.class.php: ParseTemplet
// finds the tags, DedeAttributeParse splits a tag into its name and
// attributes. PHP works on bytes; every character it looks for is ASCII, so
// walking UTF-16 units finds the same places. Where it counts bytes (the name
// is at most 64 bytes, the tag part at most 1024) the UTF-8 length is used.
//
// Two things of a GBK file are not seen in its decoded text: DedeCMS counts
// its GBK bytes (two for a Chinese character, three here), and the second
// byte of a GBK character outside GB2312 may be "\", "}" or "]" (乗, 亇, 乚),
// which DedeCMS's byte-wise parser takes for that character (an escape, the
// end of a tag part). An invalid byte, one U+FFFD here, counts three.

namespace dede {
namespace {

// A namespace with its brackets: "{dede:" … "/}" and "{/dede:name}", or in an
// inner template "[field:" … "/]" and "[/field:name]".
struct Space {
    Space(const QString &space, QChar open, QChar close)
        : space(space), open(open), close(close), start(open + space + u':'), closerStart(open + u'/' + space + u':'),
          selfEnd(QString(u'/') + close)
    {
    }
    QString space;
    QChar open, close;
    QString start, closerStart, selfEnd;
};

const Space dedeSpace{u"dede"_qs, u'{', u'}'};
const Space fieldSpace{u"field"_qs, u'[', u']'};

// How deep inner templates are read again. DedeCMS's own templates nest two
// levels (channelartlist around arclist); the bound keeps a pathological
// nesting linear.
constexpr int mostDepth = 32;
constexpr qsizetype mostNameBytes = 64;       // DedeTagParse::TagMaxLen
constexpr qsizetype mostTagPartBytes = 1024;  // DedeAttributeParse::sourceMaxSize

qsizetype utf8Length(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return 1;
    if (u < 0x800 || QChar::isSurrogate(u))
        return 2;  // a surrogate pair is four bytes, two for each half
    return 3;
}

qsizetype utf8Length(QStringView s)
{
    qsizetype n = 0;
    for (QChar c : s)
        n += utf8Length(c);
    return n;
}

bool isCollapsed(QChar c) { return c == u' ' || c == u'\r' || c == u'\n' || c == u'\t'; }
// PHP's trim().
bool isTrimmed(QChar c) { return isCollapsed(c) || c == u'\0' || c == u'\x0B'; }

QStringView phpTrimmed(QStringView s)
{
    while (!s.isEmpty() && isTrimmed(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && isTrimmed(s.back()))
        s.chop(1);
    return s;
}

// PHP's strtolower(): ASCII letters only.
QString phpLower(QStringView s)
{
    QString out = s.toString();
    for (QChar &c : out) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}

// The next place of a fixed string at or after a position, for positions
// that only grow: each part of the text is searched once.
class Next {
public:
    Next(QStringView text, QString needle) : text(text), needle(std::move(needle)) {}
    qsizetype from(qsizetype pos)
    {
        if (searchedFrom < 0 || pos < searchedFrom || (found >= 0 && found < pos)) {
            found = findText(text, needle, pos);
            searchedFrom = pos;
        }
        return found;
    }

private:
    QStringView text;
    QString needle;
    qsizetype found = -1;
    qsizetype searchedFrom = -1;
};

// The tag part with its white space collapsed, and where each of its
// characters stands in the text; kept from tag to tag so that their memory
// is allocated once.
struct Collapsed {
    std::u16string s;
    std::vector<qsizetype> at;
};

// DedeAttributeParse over the tag part [from, to) of the text: white space
// runs collapsed to one space, trimmed, "\]" read as "]". Each character of
// the collapsed string remembers where it stands in the text.
void readTagPart(QStringView text, qsizetype from, qsizetype to, TagNode &tag, Collapsed &collapsed)
{
    std::u16string &s = collapsed.s;
    std::vector<qsizetype> &at = collapsed.at;
    s.clear();
    at.clear();
    qsizetype bytes = 0;
    qsizetype trailing = 0;  // bytes of the trimmable run that ends s
    for (qsizetype i = from; i < to; ++i) {
        const bool space = isCollapsed(text[i]);
        if (space && !s.empty() && s.back() == u' ')
            continue;
        // PHP trims before it measures; the start is trimmed here, the end below.
        if (s.empty() && isTrimmed(text[i]))
            continue;
        if (text[i] == u']' && !s.empty() && s.back() == u'\\') {
            s.back() = u']';
            at.back() = i;
            bytes -= 1;
            continue;
        }
        s.push_back(space ? u' ' : text[i].unicode());
        at.push_back(i);
        bytes += utf8Length(text[i]);
        trailing = isTrimmed(s.back()) ? trailing + utf8Length(s.back()) : 0;
        // Over the bound even without its trimmable end: nothing later brings it back.
        if (bytes - trailing > mostTagPartBytes) {
            tag.fault = TagFault::Skipped;
            return;
        }
    }
    while (!s.empty() && isTrimmed(s.back())) {
        bytes -= utf8Length(s.back());
        s.pop_back();
        at.pop_back();
    }
    if (s.empty() || bytes > mostTagPartBytes) {
        tag.fault = TagFault::Skipped;
        return;
    }

    const qsizetype n = qsizetype(s.size());
    qsizetype i = QStringView(s).indexOf(u' ');
    const qsizetype tokenEnd = i < 0 ? n : i;
    const QStringView token = QStringView(s).left(tokenEnd);
    const qsizetype dot = token.indexOf(u'.');
    tag.name = phpLower(dot < 0 ? token : token.left(dot));
    if (dot >= 0) {
        const qsizetype next = token.indexOf(u'.', dot + 1);
        tag.dotted = token.mid(dot + 1, next < 0 ? -1 : next - dot - 1).toString();
    }
    tag.nameSpan = {at[0], at[tokenEnd - 1] + 1};
    if (tag.name.isEmpty()) {
        tag.fault = TagFault::Skipped;
        return;
    }
    if (i < 0)
        return;

    // The span of s[a, b) trimmed, in the text; an empty one at `where`.
    const auto spanOf = [&](qsizetype a, qsizetype b, qsizetype where) {
        while (a < b && isTrimmed(s[a]))
            ++a;
        while (b > a && isTrimmed(s[b - 1]))
            --b;
        return a < b ? Span{at[a], at[b - 1] + 1} : Span{where, where};
    };
    // `atEnd`: ended by the tag's end, where DedeCMS keeps only an attribute with a name.
    const auto add = [&](qsizetype nameFrom, qsizetype nameTo, bool assigned, qsizetype valueFrom, qsizetype valueTo,
                         QChar quote, qsizetype emptyAt, bool atEnd) {
        AttributeNode a;
        a.nameSpan = spanOf(nameFrom, nameTo, nameFrom < n ? at[nameFrom] : to);
        const QStringView written = QStringView(s).mid(nameFrom, nameTo - nameFrom);
        a.name = phpLower(phpTrimmed(written));
        a.key = assigned ? a.name : written.toString();
        a.stored = !atEnd || !a.key.isEmpty();
        a.assigned = assigned;
        a.quote = quote;
        a.valueSpan = spanOf(valueFrom, valueTo, emptyAt);
        QStringView value = QStringView(s).mid(valueFrom, valueTo - valueFrom);
        while (!value.isEmpty() && isTrimmed(value.front()))
            value = value.mid(1);
        while (!value.isEmpty() && isTrimmed(value.back()))
            value.chop(1);
        a.value = value.toString();
        tag.attributes.append(std::move(a));
    };

    enum { Name, Quote, Value } state = Name;
    qsizetype nameFrom = i, nameTo = i, valueFrom = i;
    QChar end;  // the value's end: its quote, or a space when unquoted
    for (; i < n; ++i) {
        const QChar d = s[i];
        if (state == Name) {
            if (d == u'=') {
                nameTo = i;
                state = Quote;
            }
        } else if (state == Quote) {
            if (d == u' ')
                continue;
            state = Value;
            if (d == u'"' || d == u'\'') {
                end = d;
                valueFrom = i + 1;
            } else {
                end = u' ';
                valueFrom = i;
            }
        } else if (d == end && s[i - 1] != u'\\') {
            add(nameFrom, nameTo, true, valueFrom, i, end == u' ' ? QChar() : end, at[i], false);
            state = Name;
            nameFrom = i + 1;
        }
    }
    // The last attribute, ended by the tag's end.
    if (state == Name) {
        if (nameFrom < n)
            add(nameFrom, n, false, n, n, QChar(), to, true);
    } else if (state == Quote) {
        add(nameFrom, nameTo, true, n, n, QChar(), to, true);
    } else {
        add(nameFrom, nameTo, true, valueFrom, n, end == u' ' ? QChar() : end, valueFrom < n ? at[valueFrom] : to,
            true);
    }
    // The tag's name is an attribute like the others: tagname='…' replaces
    // it, and an empty one makes DedeCMS pass over the tag.
    const AttributeNode *renamed = nullptr;
    for (const AttributeNode &a : std::as_const(tag.attributes)) {
        if (a.stored && a.key == u"tagname")
            renamed = &a;
    }
    if (renamed) {
        tag.name = renamed->value;
        if (tag.name.isEmpty())
            tag.fault = TagFault::Skipped;
    }
}

// ParseTemplet over one text in one namespace; offsets are the text's own.
QList<TagNode> parseLevel(QStringView text, const Space &space, Collapsed &collapsed)
{
    QList<TagNode> out;
    const QString start = space.start;
    const qsizetype tsLen = start.size();
    if (utf8Length(text.left(tsLen + 4)) <= tsLen + 3)
        return out;
    Next selfEnd(text, space.selfEnd);
    Next nextStart(text, start);
    const CloserIndex closers(text, space.closerStart, space.close, mostNameBytes);
    const qsizetype closerStartSize = space.closerStart.size();

    for (qsizetype from = 0;;) {
        const qsizetype sPos = nextStart.from(from);
        if (sPos < 0)
            break;
        TagNode tag;
        tag.space = space.space;
        const qsizetype nameStart = sPos + tsLen;
        // The name as the closer must repeat it: up to "/", white space or the
        // closing bracket, at most 64 bytes.
        qsizetype j = nameStart, nameBytes = 0;
        bool cut = false;
        for (; j < text.size(); ++j) {
            const QChar c = text[j];
            if (c == u'/' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == space.close)
                break;
            nameBytes += utf8Length(c);
            if (nameBytes > mostNameBytes) {
                cut = nameBytes - utf8Length(c) < mostNameBytes;
                break;
            }
        }
        const QString rawName = text.mid(nameStart, j - nameStart).toString();
        if (rawName.isEmpty() && !cut) {
            tag.fault = TagFault::NoName;
            tag.whole = tag.opener = tag.nameSpan = {sPos, nameStart};
            out.append(std::move(tag));
            break;
        }

        const qsizetype e1 = selfEnd.from(nameStart);
        const qsizetype e2 = nextStart.from(nameStart);
        // A name cut inside a character never matches a closer.
        const qsizetype e3 = cut ? -1 : closers.find(rawName, nameStart);
        qsizetype endPos = -1, elen = -1;
        bool byCloser = false;
        // The nearest of "/}", the next "{dede:" and the closer; with no
        // closer "/}" wherever it is; with no later "{dede:" the closer.
        if (e3 == -1) {
            endPos = e1;
        } else if (e1 == -1) {
            endPos = e3;
            byCloser = true;
        } else if (e1 < e2 && e1 < e3) {
            endPos = e1;
        } else {
            endPos = e3;
            byCloser = true;
        }
        if (endPos >= 0)
            elen = endPos + (byCloser ? closerStartSize + rawName.size() + 1 : 2);

        // The tag part runs to the first closing bracket not after a
        // backslash; what follows it up to the end is the inner template.
        const qsizetype partLimit = endPos >= 0 ? endPos : text.size();
        qsizetype openerEnd = -1;
        for (qsizetype k = nameStart; k < partLimit; ++k) {
            if (text[k] == space.close && text[k - 1] != u'\\') {
                openerEnd = k;
                break;
            }
        }
        readTagPart(text, nameStart, openerEnd >= 0 ? openerEnd : partLimit, tag, collapsed);
        // A tag part never read for its name (too long): the name as the closer repeats it.
        if (tag.nameSpan.isEmpty() && tag.fault == TagFault::Skipped)
            tag.name =
                phpLower(QStringView(rawName).left(rawName.indexOf(u'.') < 0 ? rawName.size() : rawName.indexOf(u'.')));
        if (tag.nameSpan.isEmpty())
            tag.nameSpan = {nameStart, j};
        tag.block = openerEnd >= 0 || byCloser;

        if (endPos < 0) {
            tag.fault = TagFault::NoEnd;
            tag.opener = tag.whole = {sPos, openerEnd >= 0 ? openerEnd + 1 : j};
            out.append(std::move(tag));
            break;
        }
        tag.whole = {sPos, elen};
        if (openerEnd >= 0) {
            tag.opener = {sPos, openerEnd + 1};
            tag.inner = {openerEnd + 1, endPos};
        } else {
            tag.opener = byCloser ? Span{sPos, endPos} : Span{sPos, elen};
            tag.inner = {endPos, endPos};
        }
        if (byCloser) {
            tag.closed = true;
            tag.closer = {endPos, elen};
        }
        out.append(std::move(tag));
        from = elen;
    }
    return out;
}

void shift(TagNode &tag, qsizetype by)
{
    for (Span *s : {&tag.whole, &tag.opener, &tag.nameSpan, &tag.inner, &tag.closer}) {
        s->start += by;
        s->end += by;
    }
    for (AttributeNode &a : tag.attributes) {
        a.nameSpan.start += by;
        a.nameSpan.end += by;
        a.valueSpan.start += by;
        a.valueSpan.end += by;
    }
}

bool readsPageTags(InnerReading r) { return r == InnerReading::PageTags || r == InnerReading::PageTagsAndFields; }
bool readsFields(InnerReading r) { return r == InnerReading::Fields || r == InnerReading::PageTagsAndFields; }

// How DedeCMS reads the inner template of `tag`, a {dede:} tag read whole.
InnerReading readingOf(const TagNode &tag, const ParseOptions &options)
{
    if (tag.space != dedeSpace.space || tag.fault != TagFault::None || !tag.block)
        return InnerReading::None;
    // DedeTagParse::AssignSysTag runs the inner template of any tag as PHP
    // when its runphp is "yes" (dedetag.class.php:663): the last runphp
    // written, compared as it stands.
    const AttributeNode *runphp = nullptr;
    for (const AttributeNode &a : tag.attributes) {
        if (a.stored && a.key == u"runphp")
            runphp = &a;
    }
    if (runphp && runphp->value == u"yes")
        return InnerReading::Php;
    if (!options.libraries.isEmpty()) {
        const auto it = options.libraries.constFind(tag.name);
        if (it != options.libraries.cend())
            return *it;
    }
    return innerReadingOf(tag.name);
}

// Appends the tags of `text` (which stands at `base` in the whole template)
// as `reading` says: its "{dede:" tags, its "[field:" tags or both, each
// block followed by the tags of its own inner template.
void parseInto(QStringView text, qsizetype base, int parent, int depth, InnerReading reading,
               const ParseOptions &options, QList<TagNode> &out, Collapsed &collapsed)
{
    QList<TagNode> level;
    if (readsPageTags(reading))
        level = parseLevel(text, dedeSpace, collapsed);
    if (readsFields(reading)) {
        QList<TagNode> fields = parseLevel(text, fieldSpace, collapsed);
        // A field tag inside a nested block belongs to that block. Both lists
        // run in the order of their start and the blocks do not overlap.
        qsizetype b = 0;
        const auto nested = [&](const TagNode &f) {
            while (b < level.size() && level[b].whole.end <= f.whole.start)
                ++b;
            return b < level.size() && level[b].fault == TagFault::None && level[b].whole.contains(f.whole.start);
        };
        if (!level.isEmpty())
            fields.removeIf(nested);
        if (level.isEmpty()) {
            level = std::move(fields);
        } else if (!fields.isEmpty()) {
            level.reserve(level.size() + fields.size());
            for (TagNode &f : fields)
                level.append(std::move(f));
            std::stable_sort(level.begin(), level.end(),
                             [](const TagNode &a, const TagNode &b) { return a.whole.start < b.whole.start; });
        }
    }
    for (TagNode &tag : level) {
        shift(tag, base);
        tag.parent = parent;
        tag.innerReading = readingOf(tag, options);
        const Span inner = tag.inner;
        const InnerReading next = tag.innerReading;
        const bool readAgain = (readsPageTags(next) || readsFields(next)) && !inner.isEmpty() && depth < mostDepth;
        out.append(std::move(tag));
        if (readAgain)
            parseInto(text.mid(inner.start - base, inner.end - inner.start), inner.start, int(out.size() - 1),
                      depth + 1, next, options, out, collapsed);
    }
}

// The libraries of DedeCMS 5.7.88 (include/taglib) and page engines
// (include/arc.*.class.php) that read the inner template of their block
// otherwise than for [field:…] tags; every other one calls
// SetNameSpace('field', '[', ']') on it (arclist, list, channel, type,
// sonchannel, likearticle, sql, loop …), replaces [field:…] by pattern (flink,
// foreach) or leaves it unread.
struct LibraryReading {
    QStringView name;
    InnerReading reading;
};
constexpr LibraryReading libraryReadings[] = {
    // PartView::SetTemplet($innertext, 'string') for each channel (channelartlist.lib.php:102).
    {u"channelartlist", InnerReading::PageTags},
    // SetNameSpace("dede","{","}") and its {dede:flink} tags, then preg_replace of
    // [field:id] and [field:typename] on each row (flinktype.lib.php:47, 74).
    {u"flinktype", InnerReading::PageTagsAndFields},
    // eval() of the trimmed inner template (php.lib.php:35).
    {u"php", InnerReading::Php},
};

}  // namespace

CloserIndex::CloserIndex(QStringView text, QStringView closerStart, QChar close, qsizetype mostNameLength)
{
    for (qsizetype at = findText(text, closerStart, 0); at >= 0; at = findText(text, closerStart, at + 1)) {
        const qsizetype nameStart = at + closerStart.size();
        const qsizetype limit = std::min(text.size(), nameStart + mostNameLength + 1);
        for (qsizetype i = nameStart; i < limit; ++i) {
            if (text[i] == close) {
                byName[text.mid(nameStart, i - nameStart).toString()].append(at);
                break;
            }
        }
    }
}

qsizetype CloserIndex::find(const QString &name, qsizetype pos) const
{
    const auto it = byName.constFind(name);
    if (it == byName.cend())
        return -1;
    const auto at = std::lower_bound(it->cbegin(), it->cend(), pos);
    return at == it->cend() ? -1 : *at;
}

qsizetype findText(QStringView text, QStringView needle, qsizetype from)
{
    for (qsizetype at = text.indexOf(needle.front(), from); at >= 0; at = text.indexOf(needle.front(), at + 1)) {
        if (text.sliced(at).startsWith(needle))
            return at;
    }
    return -1;
}

InnerReading innerReadingOf(QStringView name)
{
    for (const LibraryReading &row : libraryReadings) {
        if (row.name == name)
            return row.reading;
    }
    return InnerReading::Fields;
}

QList<TagNode> parseTemplate(const QString &text) { return parseTemplate(text, ParseOptions()); }

QList<TagNode> parseTemplate(const QString &text, const ParseOptions &options)
{
    QList<TagNode> out;
    Collapsed collapsed;
    const InnerReading top = options.topLevel == Namespace::Field ? InnerReading::Fields : InnerReading::PageTags;
    parseInto(text, 0, -1, 0, top, options, out, collapsed);
    return out;
}

}  // namespace dede
