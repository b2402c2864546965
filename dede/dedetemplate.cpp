#include "dede/dedetemplate.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

#include "dede/rules.h"

// DedeTemplate (include/dedetemplate.class.php) reads a template in
// ParseTemplate: from each "{dede:" it takes the name up to one of " >/\r\n\t}."
// (64 bytes at most) and ends the tag at the nearest "/}" when that comes
// before both the next "{dede:" and the closer "{/dede:name}" (the name as
// written), else at the closer; with no closer, at the next "/}" wherever it
// is; with neither, it prints "Tpl Character postion N, 'name' Error！" and
// stops. The tag part runs to the first "}"; the rest up to the tag's end is
// its inner text. CompilerAll turns every tag into PHP, keeping the inner text
// of if, array, datalist and the tags bound to a function in the output, and
// parses the output again: ten passes in all, so ten levels of nesting.

namespace dede {
namespace {

QString fromView(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

constexpr qsizetype mostNameBytes = 64;       // DedeTemplate::tagMaxLen
constexpr qsizetype mostTagPartBytes = 1024;  // TagAttributeParse::sourceMaxSize
constexpr int compiledLevels = 10;            // CompilerAll stops after its tenth pass

qsizetype utf8Length(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return 1;
    if (u < 0x800 || QChar::isSurrogate(u))
        return 2;
    return 3;
}

qsizetype utf8Length(QStringView s)
{
    qsizetype n = 0;
    for (QChar c : s)
        n += utf8Length(c);
    return n;
}

bool isNameStop(QChar c)
{
    return c == u' ' || c == u'>' || c == u'/' || c == u'\r' || c == u'\n' || c == u'\t' || c == u'}' || c == u'.';
}

bool isCollapsed(QChar c) { return c == u' ' || c == u'\r' || c == u'\n' || c == u'\t' || c == u'\f'; }

// What CompilerOneTag makes of a tag, by its name in lower case, in the
// order it asks.
enum class Kind { Config, Value, KeyValue, If, Echo, Php, Array, Include, Label, Datalist, Pagelist, Custom };

Kind kindOf(const QString &name)
{
    static const QRegularExpression ifName(u"^if[0-9]*$"_qs);
    if (name == u"config")
        return Kind::Config;
    if (name == u"global" || name == u"cfg" || name == u"name" || name == u"object" || name == u"var"
        || name == u"field")
        return Kind::Value;
    if (name.startsWith(u"key") || name.startsWith(u"value"))
        return Kind::KeyValue;
    if (ifName.match(name).hasMatch())
        return Kind::If;
    if (name == u"echo")
        return Kind::Echo;
    if (name == u"php")
        return Kind::Php;
    if (name.startsWith(u"array"))
        return Kind::Array;
    if (name == u"include")
        return Kind::Include;
    if (name == u"label")
        return Kind::Label;
    if (name == u"datalist")
        return Kind::Datalist;
    if (name == u"pagelist")
        return Kind::Pagelist;
    return Kind::Custom;
}

const DtAttribute *attribute(const DtTag &t, QStringView name)
{
    const DtAttribute *found = nullptr;  // the last one written wins
    for (const DtAttribute &a : t.attributes) {
        if (a.name == name)
            found = &a;
    }
    return found;
}

// The tag's "name": its dotted part, or a name='' written after it.
QString nameOf(const DtTag &t)
{
    const DtAttribute *a = attribute(t, u"name");
    return a ? a->value : t.dotted;
}

// Tags whose inner text stays in the compiled PHP, to be read as template
// on the next pass.
bool compilesInner(const DtTag &t)
{
    switch (kindOf(t.name)) {
    case Kind::If:
    case Kind::Array:
    case Kind::Datalist:
        return true;
    case Kind::Custom: {
        const DtAttribute *type = attribute(t, u"resulttype");
        if (!type || type->value.isEmpty())
            type = attribute(t, u"rstype");
        return !type || type->value.compare(u"string", Qt::CaseInsensitive) != 0;
    }
    default:
        return false;
    }
}

// Tags that a writer closes with {/dede:name}.
bool isBlock(const DtTag &t)
{
    const Kind k = kindOf(t.name);
    return k == Kind::If || k == Kind::Array || k == Kind::Datalist || k == Kind::Custom || k == Kind::Php
        || k == Kind::Echo;
}

// An opener that the first "}" ends but "/}" ends the tag: the text between
// was taken into it.
bool isCut(const DtTag &t) { return t.fault == DtFault::None && t.closer.isEmpty() && !t.inner.isEmpty(); }

// Tags whose inner text stays in the compiled PHP, and so is read again on
// the next pass: as template, or (php, echo) inside PHP code.
bool keepsInner(const DtTag &t, QStringView inner)
{
    const Kind kind = kindOf(t.name);
    if (kind == Kind::Php || kind == Kind::Echo)
        return !inner.trimmed().isEmpty();
    return compilesInner(t);
}

// The next place of a fixed string at or after positions that only grow:
// each part of the text is searched once.
class Forward {
public:
    Forward(QStringView text, QString needle) : text(text), needle(std::move(needle)) {}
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

// The output of a pass: the template with the tags compiled so far replaced
// by stand-ins for their PHP. Each character remembers where it stands in
// the template (-1 for PHP) and the tag whose inner text holds it.
struct Output {
    QString text;
    QList<qint32> origin;
    QList<qint32> owner;
    void append(const Output &from, qsizetype start, qsizetype end, int newOwner = -2)
    {
        text += QStringView(from.text).sliced(start, end - start);
        origin += from.origin.sliced(start, end - start);
        if (newOwner == -2) {
            owner += from.owner.sliced(start, end - start);
        } else {
            for (qsizetype i = start; i < end; ++i)
                owner << newOwner;
        }
    }
    // The compiled PHP of a tag. Its characters that matter to the next
    // pass are kept: the braces of a block's start and end (and of {else}),
    // and the space after "<?php" that ends a name.
    void code(QStringView php)
    {
        text += php;
        for (qsizetype i = 0; i < php.size(); ++i) {
            origin << -1;
            owner << -1;
        }
    }
};

const QString valueCode = u"\x01 "_qs;
const QString elseCode = u"\x01 }\x01{\x01 "_qs;
// The braces of a block's PHP: if and array open one, datalist and the tags
// bound to a function two (an if around a foreach); php and echo none.
int bracesOf(Kind kind)
{
    return kind == Kind::If || kind == Kind::Array ? 1 : kind == Kind::Php || kind == Kind::Echo ? 0 : 2;
}
QString openCode(Kind kind) { return u"\x01"_qs + QString(bracesOf(kind), u'{') + u' '; }
QString closeCode(Kind kind) { return u"\x01 "_qs + QString(bracesOf(kind), u'}') + u"\x01 "_qs; }

// DedeTemplate's passes over a template: ParseTemplate finds the tags of the
// text, CompilerAll replaces them by PHP and the result is read again, until
// a pass finds no tag or ten passes have compiled.
class Reader {
public:
    explicit Reader(const QString &source) : source(source) {}

    DtReading run()
    {
        out.text = source;
        out.origin.resize(source.size());
        out.owner.fill(-1, source.size());
        for (qsizetype i = 0; i < source.size(); ++i)
            out.origin[i] = qint32(i);
        // ParseTemplate reads nothing of a text of nine bytes or less.
        if (utf8Length(source) > 9) {
            for (int pass = 0; pass <= compiledLevels; ++pass) {
                const QList<DtTag> found = parse(pass);
                if (found.isEmpty() || pass == compiledLevels || !compile(found))
                    break;
            }
        }
        // What stays text in the end, in runs of the template.
        for (qsizetype i = 0; i < out.text.size(); ++i) {
            if (out.origin[i] < 0)
                continue;
            if (!reading.text.isEmpty() && reading.text.last().span.end == out.origin[i]
                && reading.text.last().owner == out.owner[i])
                ++reading.text.last().span.end;
            else
                reading.text << DtReading::Piece{{out.origin[i], out.origin[i] + 1}, out.owner[i]};
        }
        return reading;
    }

private:
    const QString &source;
    Output out;
    DtReading reading;
    QList<int> indexes;  // of the tags found by this pass in reading.tags; -1 for one met before
    QSet<qsizetype> faultsMet;

    // The stretch of the template that a stretch of the output comes from.
    Span toSource(Span s) const
    {
        qsizetype a = s.start, b = s.end;
        while (a < b && out.origin[a] < 0)
            ++a;
        while (b > a && out.origin[b - 1] < 0)
            --b;
        if (a < b)
            return {out.origin[a], out.origin[b - 1] + 1};
        qsizetype i = s.start;
        while (i < out.text.size() && out.origin[i] < 0)
            ++i;
        const qsizetype at = i < out.text.size() ? out.origin[i] : source.size();
        return {at, at};
    }

    // One ParseTemplate over the output; the tags' spans are of the output.
    QList<DtTag> parse(int pass)
    {
        const QString &text = out.text;
        const CloserIndex closers(text, u"{/dede:", u'}', mostNameBytes);
        Forward open(text, u"{dede:"_qs), slash(text, u"/}"_qs), brace(text, u"}"_qs);
        QList<DtTag> found;
        indexes.clear();
        for (qsizetype ss = 0;;) {
            const qsizetype tagPos = open.from(ss);
            if (tagPos < 0)
                break;
            DtTag t;
            t.depth = pass;
            qsizetype j = tagPos + 6, bytes = 0;
            while (j < text.size() && !isNameStop(text[j]) && bytes + utf8Length(text[j]) <= mostNameBytes)
                bytes += utf8Length(text[j++]);
            t.written = text.mid(tagPos + 6, j - tagPos - 6);
            t.name = t.written.toLower();
            t.nameSpan = {tagPos + 6, j};
            t.whole = {tagPos, j};
            t.tagPart = {j, j};
            if (!t.written.isEmpty()) {
                const qsizetype i = tagPos + 6;
                const qsizetype e1 = slash.from(i), e2 = open.from(i), e3 = closers.find(t.written, i);
                qsizetype endPos = -1, end = -1;
                if (e3 < 0 || (e1 >= 0 && e2 >= 0 && e1 < e2 && e1 < e3)) {
                    endPos = e1;
                    end = e1 + 2;
                } else {
                    endPos = e3;
                    end = e3 + t.written.size() + 8;
                    t.closer = {e3, end};
                }
                const qsizetype b = brace.from(i);
                if (endPos >= 0) {
                    t.hasBrace = b >= 0 && b < endPos;
                    t.tagPart = {i, t.hasBrace ? b : endPos};
                    t.inner = t.hasBrace ? Span{b + 1, endPos} : Span{endPos, endPos};
                    t.whole = {tagPos, end};
                    readTagPart(t);
                    ss = end;
                } else {
                    t.fault = DtFault::NoEnd;
                    t.hasBrace = b >= 0;
                    t.tagPart = {i, b >= 0 ? b : text.size()};
                }
            } else {
                t.fault = DtFault::NoName;
            }
            found << t;
            keep(t);
            if (t.fault != DtFault::None)
                break;
        }
        return found;
    }

    // A tag of this pass into the reading, its spans those of the template.
    void keep(const DtTag &found)
    {
        DtTag t = found;
        t.parent = out.owner[found.whole.start];
        t.whole = toSource(found.whole);
        t.nameSpan = toSource(found.nameSpan);
        t.tagPart = toSource(found.tagPart);
        t.inner = toSource(found.inner);
        t.closer = found.closer.isEmpty() ? Span{t.whole.end, t.whole.end} : toSource(found.closer);
        if (found.closer.isEmpty())
            t.closer = {};
        for (DtAttribute &a : t.attributes) {
            a.nameSpan = toSource(a.nameSpan);
            a.valueSpan = toSource(a.valueSpan);
        }
        t.written.remove(u'\x01');
        t.name.remove(u'\x01');
        // The same fault is met again by every later pass.
        if (t.fault != DtFault::None && faultsMet.contains(t.whole.start)) {
            indexes << -1;
            return;
        }
        if (t.fault != DtFault::None) {
            faultsMet.insert(t.whole.start);
            if (reading.stop < 0 || t.whole.start < reading.stop)
                reading.stop = t.whole.start;
        }
        QString seen;
        int braces = 0;  // of the PHP the tag drops
        const QStringView inner = QStringView(out.text).sliced(found.inner.start, found.inner.end - found.inner.start);
        const bool kept = found.fault == DtFault::None && keepsInner(found, inner);
        for (qsizetype i = found.whole.start; i < found.whole.end; ++i) {
            if (out.origin[i] >= 0)
                seen += out.text[i];
            else if (!(kept && found.inner.contains(i)))
                braces += out.text[i] == u'{' ? 1 : out.text[i] == u'}' ? -1 : 0;
        }
        t.breaksPhp = braces != 0;
        indexes << int(reading.tags.size());
        reading.tags << t;
        reading.seen << seen;
    }

    // CompilerAll: each tag replaced by its PHP, which keeps the inner text
    // of some. False when nothing is left to read again.
    bool compile(const QList<DtTag> &found)
    {
        Output next;
        next.text.reserve(out.text.size());
        qsizetype from = 0;
        bool again = false;
        for (qsizetype k = 0; k < found.size(); ++k) {
            const DtTag &t = found[k];
            if (t.fault != DtFault::None)
                break;
            next.append(out, from, t.whole.start);
            from = t.whole.end;
            const int index = indexes[k];
            const QStringView inner = QStringView(out.text).sliced(t.inner.start, t.inner.end - t.inner.start);
            const Kind kind = kindOf(t.name);
            if (kind == Kind::Config)
                continue;  // it sets a value and prints nothing
            if (!keepsInner(t, inner)) {
                next.code(valueCode);
                continue;
            }
            if (kind == Kind::If) {
                static const QRegularExpression stripped(u"^if[0-9]*[\r\n\t ]"_qs);
                QString part = out.text.mid(t.tagPart.start, t.tagPart.end - t.tagPart.start);
                if (part.remove(stripped).trimmed().isEmpty())
                    continue;  // CompilerIf drops a block whose condition is empty
            }
            again = true;
            next.code(openCode(kind));
            qsizetype i = t.inner.start;
            if (kind == Kind::If) {
                // {else} in any case becomes "} else {".
                const QStringView within = QStringView(out.text).first(t.inner.end);
                for (qsizetype e = within.indexOf(u"{else}", i, Qt::CaseInsensitive); e >= 0;
                     e = within.indexOf(u"{else}", i, Qt::CaseInsensitive)) {
                    next.append(out, i, e, index);
                    next.code(elseCode);
                    reading.elses << DtReading::Else{out.origin[e], index};
                    i = e + 6;
                }
            }
            next.append(out, i, t.inner.end, index);
            next.code(closeCode(kind));
        }
        next.append(out, from, out.text.size());
        out = std::move(next);
        return again;
    }

    // TagAttributeParse: white space runs collapsed to one space, trimmed;
    // the first word is the name (its dotted part the "name" attribute), then
    // name=value pairs, values in ' or " or up to a space. An if or php tag
    // keeps its whole tag part as its condition or code.
    void readTagPart(DtTag &t) const
    {
        const QString &text = out.text;
        const Kind kind = kindOf(t.name);
        if (kind == Kind::If || kind == Kind::Php)
            return;
        QString s;
        QList<qsizetype> at;
        for (qsizetype i = t.tagPart.start; i < t.tagPart.end; ++i) {
            const bool space = isCollapsed(text[i]);
            if (space && !s.isEmpty() && s.back() == u' ')
                continue;
            s += space ? QChar(u' ') : text[i];
            at << i;
        }
        const auto trimmed = [](QChar c) { return c == u' ' || c == u'\0' || c == u'\x0B'; };
        qsizetype first = 0, last = s.size();
        while (first < last && trimmed(s[first]))
            ++first;
        while (last > first && trimmed(s[last - 1]))
            --last;
        s = s.mid(first, last - first);
        at = at.mid(first, last - first);
        if (s.isEmpty() || utf8Length(s) > mostTagPartBytes)
            return;
        qsizetype i = s.indexOf(u' ');
        const QStringList parts = s.left(i < 0 ? s.size() : i).split(u'.');
        if (parts.size() >= 3) {
            t.dotted = parts[1];
            for (qsizetype k = 2; k < parts.size(); ++k)
                t.dotted += u"['"_qs + parts[k] + u"']"_qs;
        } else if (parts.size() == 2) {
            t.dotted = parts[1];
        }
        if (i < 0)
            return;
        QString name, value;
        qsizetype nameStart = -1, nameEnd = -1, valueStart = -1;
        int state = -1;  // -1 the name, 0 before the value, 1 in the value
        QChar quote;
        const auto keep = [&](qsizetype valueEnd) {
            DtAttribute a;
            a.name = name;
            a.value = value.trimmed();
            a.assigned = state != -1;
            a.quote = state == 1 && quote != u' ' ? quote : QChar();
            a.nameSpan = nameStart < 0 ? Span{at.last(), at.last()} : Span{at[nameStart], at[nameEnd - 1] + 1};
            a.valueSpan = {a.nameSpan.end, a.nameSpan.end};
            if (valueStart >= 0 && valueStart < s.size())
                a.valueSpan = {at[valueStart], valueEnd > valueStart ? at[valueEnd - 1] + 1 : at[valueStart]};
            t.attributes << a;
            name.clear();
            value.clear();
            nameStart = nameEnd = valueStart = -1;
            state = -1;
        };
        for (; i < s.size(); ++i) {
            const QChar d = s[i];
            if (state == -1) {
                if (d == u'=') {
                    name = name.trimmed().toLower();
                    state = 0;
                    continue;
                }
                name += d;
                if (d != u' ') {
                    if (nameStart < 0)
                        nameStart = i;
                    nameEnd = i + 1;
                }
            } else if (state == 0) {
                if (d == u' ')
                    continue;
                state = 1;
                quote = d == u'\'' || d == u'"' ? d : QChar(u' ');
                valueStart = quote == u' ' ? i : i + 1;
                if (quote == u' ')
                    value += d;
            } else if (d == quote && s[i - 1] != u'\\') {
                keep(i);
            } else {
                value += d;
            }
        }
        if (!name.isEmpty())
            keep(s.size());
    }
};

// The functions a site installed with DedeCMS 5.7.88 forbids in templates
// (the system setting cfg_disable_funs, install/sql-dfdata.txt:4119).
const QSet<QString> &disabledFunctions()
{
    static const QSet<QString> names{u"phpinfo"_qs,          u"eval"_qs,           u"exec"_qs,
                                     u"passthru"_qs,         u"shell_exec"_qs,     u"system"_qs,
                                     u"proc_open"_qs,        u"popen"_qs,          u"curl_exec"_qs,
                                     u"curl_multi_exec"_qs,  u"parse_ini_file"_qs, u"show_source"_qs,
                                     u"file_put_contents"_qs};
    return names;
}

// The tags DedeTemplate compiles itself, and those of include/tpllib.
const QStringList &knownTags()
{
    static const QStringList names{u"config"_qs,     u"global"_qs,     u"cfg"_qs,   u"name"_qs,    u"object"_qs,
                                   u"var"_qs,        u"field"_qs,      u"key"_qs,   u"value"_qs,   u"if"_qs,
                                   u"echo"_qs,       u"php"_qs,        u"array"_qs, u"include"_qs, u"label"_qs,
                                   u"datalist"_qs,   u"pagelist"_qs,   u"ask"_qs,   u"channel"_qs, u"memberlist"_qs,
                                   u"newvisitor"_qs, u"spacenewart"_qs};
    return names;
}

bool hasTpllib(const QString &name)
{
    static const QSet<QString> files{u"ask"_qs, u"channel"_qs, u"memberlist"_qs, u"newvisitor"_qs, u"spacenewart"_qs};
    QString base = name;
    while (!base.isEmpty() && base.back().isDigit())
        base.chop(1);
    return files.contains(base);
}

qsizetype editDistance(QStringView a, QStringView b)
{
    QList<qsizetype> row(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

QString nearest(const QString &name, const QStringList &names)
{
    if (name.size() > 64)
        return {};
    QString best;
    qsizetype bestDistance = std::max<qsizetype>(1, std::min<qsizetype>(2, name.size() / 3)) + 1;
    for (const QString &candidate : names) {
        const qsizetype d = editDistance(name, candidate);
        if (d > 0 && d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

// Attributes each tag DedeTemplate compiles itself reads (CompilerOneTag);
// empty for the tags that hand all of theirs on, or read no attribute by name.
QStringList readsOf(const DtTag &t)
{
    switch (kindOf(t.name)) {
    case Kind::Config:
        return {u"name"_qs, u"value"_qs};
    case Kind::Value:
        if (t.name == u"var")
            return {u"name"_qs, u"function"_qs, u"default"_qs};
        return {u"name"_qs, u"function"_qs};
    case Kind::Include:
        return {u"file"_qs, u"filename"_qs};
    case Kind::Label:
        return {u"bind"_qs};
    case Kind::Echo:
        return {u"code"_qs};
    case Kind::Array:
        return {u"name"_qs, u"key"_qs, u"value"_qs};
    default:
        return {};
    }
}

class Checker {
public:
    Checker(const QString &text, const QString &filePath) : text(text), filePath(filePath) {}

    QList<Finding> run()
    {
        reading = readDedeTemplate(text);
        findCutText();
        for (int i = 0; i < tags().size(); ++i) {
            if (!withinCut(i))
                checkTag(i);
        }
        readText();
        checkElses();
        checkPhpBlocks();
        return findings;
    }

private:
    const QString &text;
    QString filePath;
    DtReading reading;
    QList<Finding> findings;
    QSet<qsizetype> disabledAt;  // where a forbidden function was reported
    QSet<qsizetype> miscased;    // closers in other capitals, reported with their opener

    QString at(Span s) const { return text.mid(s.start, s.end - s.start); }
    const QList<DtTag> &tags() const { return reading.tags; }

    // A tag read from the text that a block without its closer took: the
    // block is reported, not what it cut in two. The same for the text of a
    // tag nested too deep.
    bool withinCut(int index) const
    {
        for (int p = tags()[index].parent; p >= 0; p = tags()[p].parent) {
            if (isCut(tags()[p]))
                return true;
        }
        return false;
    }
    bool withinCutText(qsizetype offset) const
    {
        const auto after = std::upper_bound(cutText.cbegin(), cutText.cend(), offset,
                                            [](qsizetype o, const Span &s) { return o < s.start; });
        return after != cutText.cbegin() && std::prev(after)->contains(offset);
    }
    // The text of blocks cut short and of tags nested too deep, in order and merged.
    QList<Span> cutText;
    void findCutText()
    {
        for (const DtTag &t : tags()) {
            if (isCut(t) || t.depth >= compiledLevels)
                cutText << t.whole;
        }
        std::sort(cutText.begin(), cutText.end(), [](const Span &a, const Span &b) { return a.start < b.start; });
        QList<Span> merged;
        for (const Span &s : std::as_const(cutText)) {
            if (!merged.isEmpty() && s.start <= merged.last().end)
                merged.last().end = std::max(merged.last().end, s.end);
            else
                merged << s;
        }
        cutText = merged;
    }

    Finding &add(std::string_view id, Span where, const QString &message)
    {
        Finding f;
        f.start = std::clamp<qsizetype>(where.start, 0, text.size());
        f.end = std::clamp<qsizetype>(where.end, f.start, text.size());
        f.rule = fromView(id);
        for (const Rule &r : rulebook::table) {
            if (r.id == id)
                f.severity = r.severity;
        }
        f.message = message;
        findings.append(f);
        return findings.last();
    }

    // The opener as written, shortened for a message.
    QString opener(const DtTag &t) const
    {
        const qsizetype end = t.hasBrace ? t.tagPart.end + 1 : t.whole.end;
        const QString s = text.mid(t.whole.start, end - t.whole.start);
        return s.size() > 40 ? s.left(40) + u'…' : s;
    }

    Span openerSpan(const DtTag &t) const
    {
        const qsizetype end = t.hasBrace && t.tagPart.end - t.whole.start < 200 ? t.tagPart.end + 1 : t.nameSpan.end;
        return {t.whole.start, end};
    }

    void checkTag(int index)
    {
        const DtTag &t = tags()[index];
        if (t.depth >= compiledLevels) {
            add("tpl-too-deep", openerSpan(t),
                u"%1 嵌在第 %2 层：DedeTemplate 只编译 10 层嵌套（CompilerAll 最多 10 遍），这个标签和它的内容原样显示在页面上"_qs
                    .arg(opener(t))
                    .arg(t.depth + 1));
            return;
        }
        switch (t.fault) {
        case DtFault::None:
            break;
        case DtFault::NoName:
            add("tpl-syntax", t.whole,
                u"“{dede:” 后面没有标签名：DedeTemplate 从这里起不再解析标签，后面还没编译的标签原样输出"_qs);
            return;
        case DtFault::NoEnd: {
            const QString where = t.depth == 0
                ? u"“Tpl Character postion %1, '%2' Error！”"_qs.arg(utf8Length(QStringView(text).first(t.whole.start)))
                      .arg(t.written)
                : u"“Tpl Character postion …, '%1' Error！”"_qs.arg(t.written);
            const QString what =
                u"DedeTemplate 在页面最前面打印 %1，从这里起不再解析标签，这个标签和后面还没编译的标签原样输出"_qs.arg(
                    where);
            if (isBlock(t) && t.hasBrace)
                unclosed(t, u"，后面也没有 “/}”：%1"_qs.arg(what));
            else
                add("tpl-syntax", openerSpan(t),
                    u"%1 既没有以 “/}” 结束，也没有结束标签 {/dede:%2}：%3"_qs.arg(opener(t), t.written, what));
            return;
        }
        }
        const QString broken = t.breaksPhp
            ? u"；它吞进了前一遍已编译的其他标签的 PHP（循环或 if 的开头或结尾），编译结果的括号不再配对，整页 PHP 语法错误（Parse error）"_qs
            : QString();
        if (isCut(t)) {
            QString lost;
            const QString inner = at(t.inner);
            const qsizetype open = inner.indexOf(u"{dede:");
            if (open >= 0) {
                qsizetype e = open + 6;
                while (e < inner.size() && e < open + 70 && !QStringView(u"/} \t\r\n").contains(inner[e]))
                    ++e;
                lost = u"，其中的 %1 被截断，原样显示在页面上"_qs.arg(inner.mid(open, e - open));
            }
            if (t.breaksPhp)
                lost.clear();  // what it took was compiled already
            if (isBlock(t))
                unclosed(t, u"：DedeTemplate 把到下一个 “/}” 为止的内容当作它的内层模板%1%2"_qs.arg(lost, broken));
            else
                add("tpl-syntax", openerSpan(t),
                    u"%1 在第一个 “}” 处结束了属性部分，标签却到下一个 “/}” 才结束：两者之间的内容被这个标签吞掉，不会输出%2%3"_qs
                        .arg(opener(t), lost, broken));
            return;
        }
        if (t.breaksPhp)
            add("tpl-php-syntax", openerSpan(t), u"%1 一直延伸到 %2%3"_qs.arg(opener(t), at(t.closer), broken));
        switch (kindOf(t.name)) {
        case Kind::If:
            checkIf(t);
            break;
        case Kind::Custom:
            checkCustom(t);
            break;
        case Kind::Value:
            if (t.name == u"object" && !nameOf(t).contains(u"->"))
                add("tpl-php-syntax", openerSpan(t),
                    u"object 要写成 {dede:object.变量->属性/}：“%1” 里没有 “->”，编译出 $GLOBALS['%1']->; ，整页 PHP 语法错误（Parse error）"_qs
                        .arg(nameOf(t)));
            if (t.name == u"field" && nameOf(t).contains(u'\''))
                add("tpl-php-syntax", openerSpan(t),
                    u"field 的名字 “%1” 里有单引号（两个点的 {dede:field.a.b/} 也是）：编译出 $fields['%1']，整页 PHP 语法错误（Parse error）"_qs
                        .arg(nameOf(t)));
            break;
        case Kind::Include:
            checkInclude(t);
            break;
        default:
            break;
        }
        checkAttributes(t);
        checkCode(t);
    }

    // The first closer at or after `from` whose name is `name` in other
    // capitals, or -1; the closers are indexed by their name in lower case
    // once a check.
    QHash<QString, QList<qsizetype>> closersByLowerName;
    bool closersIndexed = false;
    qsizetype closerInOtherCapitals(const QString &name, qsizetype from)
    {
        if (!closersIndexed) {
            closersIndexed = true;
            for (qsizetype at = findText(text, u"{/dede:"); at >= 0; at = findText(text, u"{/dede:", at + 1)) {
                const qsizetype end = text.indexOf(u'}', at + 7);
                if (end >= 0 && end - at - 7 <= mostNameBytes)
                    closersByLowerName[text.mid(at + 7, end - at - 7).toLower()] << at;
            }
        }
        const auto list = closersByLowerName.constFind(name.toLower());
        if (list == closersByLowerName.cend())
            return -1;
        for (auto it = std::lower_bound(list->cbegin(), list->cend(), from); it != list->cend(); ++it) {
            if (QStringView(text).sliced(*it + 7, name.size()) != name)
                return *it;
        }
        return -1;
    }

    void unclosed(const DtTag &t, const QString &what)
    {
        Finding &f =
            add("tpl-unclosed", openerSpan(t), u"%1 没有结束标签 {/dede:%2}%3"_qs.arg(opener(t), t.written, what));
        // A closer written in other capitals is not the closer to DedeTemplate.
        const QString closer = u"{/dede:"_qs + t.written + u'}';
        const qsizetype other = closerInOtherCapitals(t.written, t.whole.start);
        if (other >= 0) {
            f.message +=
                u"（%1 与开始标签的大小写不同，DedeTemplate 认不出）"_qs.arg(at({other, other + closer.size()}));
            f.fix = Fix{other, other + closer.size(), closer, u"改为 %1"_qs.arg(closer)};
            miscased.insert(other);
        }
    }

    void checkIf(const DtTag &t)
    {
        static const QRegularExpression stripped(u"^if[0-9]*[\r\n\t ]"_qs);
        const QString part = at(t.tagPart);
        const auto m = stripped.match(part);
        const QString condition = m.hasMatch() ? part.mid(m.capturedLength()) : part;
        if (!m.hasMatch() && part.startsWith(u"if", Qt::CaseInsensitive)
            && (part.size() == 2 || !(part[2].isLetterOrNumber() || part[2] == u'_'))) {
            add("tpl-php-syntax", openerSpan(t),
                part.size() == 2
                    ? u"{dede:if} 没有条件：编译成 if(if)，整页 PHP 语法错误（Parse error）"_qs
                    : u"DedeTemplate 只去掉小写的 “if” 加空白：“%1” 留在条件里，编译成 if(%2…)，整页 PHP 语法错误（Parse error）"_qs
                          .arg(part.left(2), part.left(20)));
            return;
        }
        if (condition.trimmed().isEmpty()) {
            add("tpl-empty-if", openerSpan(t),
                u"%1 的条件是空的：DedeTemplate 把整个块连同里面的内容丢掉，什么也不输出"_qs.arg(opener(t)));
            return;
        }
        // Parentheses outside the quoted strings must pair, or the compiled if is no PHP.
        int depth = 0;
        QChar quote;
        bool unbalanced = false;
        for (qsizetype i = 0; i < condition.size(); ++i) {
            const QChar c = condition[i];
            if (!quote.isNull()) {
                if (c == u'\\')
                    ++i;
                else if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'(') {
                ++depth;
            } else if (c == u')' && --depth < 0) {
                unbalanced = true;
            }
        }
        if (quote.isNull() && (unbalanced || depth != 0))
            add("tpl-php-syntax", openerSpan(t),
                u"条件 “%1” 的括号不成对：编译出的 if(…){ 不是合法的 PHP，整页 PHP 语法错误（Parse error）"_qs.arg(
                    condition.trimmed().left(60)));
    }

    void checkCustom(const DtTag &t)
    {
        if (attribute(t, u"bind") || hasTpllib(t.name))
            return;  // a function of the page's own object, or a tag of include/tpllib
        if (t.name == u"else") {
            add("tpl-unknown-tag", t.whole,
                u"DedeTemplate 的 else 写作 {else}：%1 被当作一个不存在的标签，什么也不输出，if 的两段内容都跟着条件走"_qs
                    .arg(at(t.whole)))
                .fix = Fix{t.whole.start, t.whole.end, u"{else}"_qs, u"改为 {else}"_qs};
            return;
        }
        QString base = t.name;
        while (!base.isEmpty() && base.back().isDigit())
            base.chop(1);
        Finding &f = add(
            "tpl-unknown-tag", t.nameSpan,
            u"DedeTemplate 没有 %1 这个标签：它编译成 MakePublicTag()，找不到 include/tpllib/plus_%2.php，这里什么也不输出%3"_qs
                .arg(t.name, base, t.inner.isEmpty() ? QString() : u"，块里的内容也不输出"_qs));
        const QString guess = nearest(t.name, knownTags());
        if (!guess.isEmpty()) {
            f.message += u"。是不是 %1？"_qs.arg(guess);
            const qsizetype dot = t.written.indexOf(u'.');
            f.fix = Fix{t.nameSpan.start, dot < 0 ? t.nameSpan.end : t.nameSpan.start + dot, guess,
                        u"改为 %1"_qs.arg(guess)};
        }
    }

    void checkAttributes(const DtTag &t)
    {
        const QStringList reads = readsOf(t);
        if (reads.isEmpty())
            return;
        QList<const DtAttribute *> unread;
        for (const DtAttribute &a : t.attributes) {
            if (!a.assigned) {
                add("tpl-unknown-attribute", a.nameSpan,
                    u"“%1” 后面没有 “=值”：DedeTemplate 不读它"_qs.arg(a.name.trimmed()));
                continue;
            }
            if (a.name == u"tagname" || reads.contains(a.name))
                continue;
            unread << &a;
        }
        for (const DtAttribute *a : unread) {
            const QString guess = nearest(a->name, reads);
            Finding &f =
                add("tpl-unknown-attribute", a->nameSpan,
                    u"DedeTemplate 的 %1 只读 %2：%3 写了也不起作用"_qs.arg(t.name, reads.join(u'、'), a->name));
            if (kindOf(t.name) == Kind::Config && unread.size() == 1 && !attribute(t, u"name")) {
                const QString replacement = u"name='%1' value='%2'"_qs.arg(a->name, a->value);
                f.message += u"；要设 %1 就写 {dede:config %2/}"_qs.arg(a->name, replacement);
                f.fix = Fix{a->nameSpan.start, a->valueSpan.end + (a->quote.isNull() ? 0 : 1), replacement,
                            u"改为 %1"_qs.arg(replacement)};
            } else if (!guess.isEmpty()) {
                f.message += u"。是不是 %1？"_qs.arg(guess);
                f.fix = Fix{a->nameSpan.start, a->nameSpan.end, guess, u"改为 %1"_qs.arg(guess)};
            }
        }
    }

    // CompilerInclude: the name as it stands (from the running script's
    // folder), then the template's own folder, then the one above it.
    void checkInclude(const DtTag &t)
    {
        if (filePath.isEmpty())
            return;
        const DtAttribute *file = attribute(t, u"file");
        if (!file || file->value.isEmpty())
            file = attribute(t, u"filename");
        if (!file || file->value.isEmpty())
            return;
        const QString name = file->value;
        const QFileInfo info(filePath);
        QStringList folders{info.absolutePath(), QFileInfo(info.absolutePath()).absolutePath()};
        // The running script's folder is known for the member centre and the plus pages.
        const QString relative = siteRelativePath(info.absoluteFilePath());
        if (relative.isEmpty())
            return;
        const QString root = info.absoluteFilePath().left(info.absoluteFilePath().size() - relative.size());
        if (relative.startsWith(u"member/", Qt::CaseInsensitive))
            folders << root + u"member"_qs;
        else if (relative.startsWith(u"templets/plus/", Qt::CaseInsensitive))
            folders << root + u"plus"_qs;
        else
            return;
        if (QFileInfo(name).isAbsolute() ? QFileInfo::exists(name)
                                         : std::any_of(folders.cbegin(), folders.cend(), [&](const QString &f) {
                                               return QFileInfo::exists(QDir(f).filePath(name));
                                           }))
            return;
        QStringList shown;
        for (const QString &f : folders)
            shown << QDir::toNativeSeparators(QDir::cleanPath(f));
        add("tpl-missing-include", file->valueSpan.isEmpty() ? openerSpan(t) : file->valueSpan,
            u"DedeTemplate 找不到 %1（%2 里都没有）：编译出 include 0，PHP 警告 “include(0): failed to open stream”，这里什么也不包含"_qs
                .arg(name, shown.join(u"、")));
    }

    // The PHP a tag compiles to from its own text: an if's condition, php's
    // code, echo's variable, label's bind and the function='' of a value.
    void checkCode(const DtTag &t)
    {
        const Kind kind = kindOf(t.name);
        if (kind == Kind::If || kind == Kind::Php)
            scanPhp(t.nameSpan.end, t.tagPart.end, false);
        if (kind == Kind::Php || kind == Kind::Echo)
            scanPhp(t.inner.start, t.inner.end, false);
        for (const DtAttribute &a : t.attributes) {
            if (a.name == u"function" || (kind == Kind::Label && a.name == u"bind")
                || (kind == Kind::Echo && a.name == u"code"))
                scanPhp(a.valueSpan.start, a.valueSpan.end, false);
        }
    }

    // The PHP written straight into the template: <?php … ?>.
    void checkPhpBlocks()
    {
        for (qsizetype at = text.indexOf(u"<?"); at >= 0; at = text.indexOf(u"<?", at)) {
            if (text.mid(at + 2, 3).compare(u"php", Qt::CaseInsensitive) == 0)
                at = scanPhp(at + 5, text.size(), true);
            else if (text.mid(at + 2, 1) == u"=")
                at = scanPhp(at + 3, text.size(), true);
            else
                at += 2;
        }
    }

    // The names in a stretch of PHP that PHP's tokenizer gives as words:
    // CheckDisabledFunctions stops the page on any that is forbidden. Strings,
    // comments and variables are passed over. Returns where the stretch ends
    // (after "?>" when `block`).
    qsizetype scanPhp(qsizetype from, qsizetype to, bool block)
    {
        const auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80; };
        qsizetype i = from;
        while (i < to) {
            const QChar c = text[i];
            const QChar next = i + 1 < to ? text[i + 1] : QChar();
            if (block && c == u'?' && next == u'>')
                return i + 2;
            if (c == u'\'' || c == u'"' || c == u'`') {
                for (++i; i < to && text[i] != c; ++i) {
                    if (text[i] == u'\\')
                        ++i;
                }
                ++i;
            } else if ((c == u'/' && next == u'/') || c == u'#') {
                while (i < to && text[i] != u'\n' && !(block && text[i] == u'?' && i + 1 < to && text[i + 1] == u'>'))
                    ++i;
            } else if (c == u'/' && next == u'*') {
                const qsizetype end = text.indexOf(u"*/", i + 2);
                i = end < 0 || end >= to ? to : end + 2;
            } else if (c == u'$') {
                for (++i; i < to && isWord(text[i]);)
                    ++i;
            } else if (isWord(c) && !c.isDigit()) {
                const qsizetype start = i;
                while (i < to && isWord(text[i]))
                    ++i;
                const QString word = text.mid(start, i - start);
                if (disabledFunctions().contains(word) && !disabledAt.contains(start)) {
                    disabledAt.insert(start);
                    add("tpl-disabled-function", {start, i},
                        u"%1 是 DedeCMS 禁止模板使用的函数（系统参数 cfg_disable_funs）：DedeTemplate 写编译缓存时查到它，整页只显示 “DedeCMS Error:function disabled \"%1\"”"_qs
                            .arg(word));
                }
            } else {
                ++i;
            }
        }
        return to;
    }

    // What stays text after the last pass: closers that no tag took and
    // {else} that no if turned into PHP are printed as they stand. Text after
    // a tag DedeTemplate gave up on, or inside a block cut short, is reported
    // there; text inside php and echo is PHP.
    void readText()
    {
        for (const DtReading::Piece &piece : std::as_const(reading.text)) {
            if (piece.owner >= 0 && QList<Kind>{Kind::Php, Kind::Echo}.contains(kindOf(tags()[piece.owner].name)))
                continue;
            const qsizetype to = reading.stop >= 0 ? std::min(piece.span.end, reading.stop) : piece.span.end;
            const QStringView part = QStringView(text).first(to);
            for (qsizetype at = findText(part, u"{/dede:", piece.span.start); at >= 0;
                 at = findText(part, u"{/dede:", at + 1)) {
                qsizetype e = at + 7;
                while (e < to && e < at + 80 && text[e] != u'}' && text[e] != u'{')
                    ++e;
                const qsizetype end = e < to && text[e] == u'}' ? e + 1 : e;
                if (miscased.contains(at) || withinCutText(at))
                    continue;
                add("tpl-stray-closer", {at, end},
                    u"%1 没有对应的开始标签：DedeTemplate 把它原样留在页面上"_qs.arg(text.mid(at, end - at)));
            }
            for (qsizetype at = part.indexOf(u"{else}", piece.span.start, Qt::CaseInsensitive); at >= 0;
                 at = part.indexOf(u"{else}", at + 6, Qt::CaseInsensitive)) {
                if (!withinCutText(at))
                    add("tpl-else", {at, at + 6},
                        u"{else} 只在 {dede:if} 里才算 else：这里不在任何 if 里，原样显示在页面上"_qs);
            }
        }
    }

    // An if turns each {else} of its inner text into "} else {": inside a
    // loop that the if holds, that closes the loop's brace instead. The
    // innermost block around each {else} is found in one sweep.
    void checkElses()
    {
        QList<DtReading::Else> elses = reading.elses;
        std::sort(elses.begin(), elses.end(), [](const auto &a, const auto &b) { return a.at < b.at; });
        QList<int> blocks;
        for (int i = 0; i < tags().size(); ++i) {
            const DtTag &t = tags()[i];
            if (t.fault == DtFault::None && !isCut(t) && !t.inner.isEmpty() && compilesInner(t))
                blocks << i;
        }
        std::sort(blocks.begin(), blocks.end(),
                  [&](int a, int b) { return tags()[a].inner.start < tags()[b].inner.start; });
        const auto shallower = [&](int a, int b) { return tags()[a].depth < tags()[b].depth; };
        std::vector<int> open;  // a heap, the deepest block on top
        qsizetype next = 0;
        for (const DtReading::Else &e : std::as_const(elses)) {
            for (; next < blocks.size() && tags()[blocks[next]].inner.start <= e.at; ++next) {
                open.push_back(blocks[next]);
                std::push_heap(open.begin(), open.end(), shallower);
            }
            while (!open.empty() && tags()[open.front()].inner.end <= e.at) {
                std::pop_heap(open.begin(), open.end(), shallower);
                open.pop_back();
            }
            if (open.empty())
                continue;
            const int holder = open.front();
            if (kindOf(tags()[holder].name) != Kind::If && !withinCut(holder))
                add("tpl-php-syntax", {e.at, e.at + 6},
                    u"{else} 在 %1 里面，不直接在 if 里：DedeTemplate 照样把它换成 “} else {”，结果接在循环后面，整页 PHP 语法错误（Parse error）"_qs
                        .arg(opener(tags()[holder])));
        }
    }
};

// LURD fills these into its templates (MakeListTemplate, MakeAddEditTemplate).
QStringList lurdPlaceholders(const QString &filePath)
{
    const QString name = QFileInfo(filePath).fileName().toLower();
    const QStringList list{u"appname"_qs, u"totalitem"_qs, u"titleitem"_qs, u"fielditem"_qs, u"self"_qs};
    const QStringList form{u"appname"_qs, u"fields"_qs, u"primarykey"_qs, u"self"_qs};
    if (name == u"lurd-list.htm")
        return list;
    if (name == u"lurd-add.htm" || name == u"lurd-edit.htm")
        return form;
    QStringList both = list;
    for (const QString &p : form) {
        if (!both.contains(p))
            both << p;
    }
    return both;
}

}  // namespace

DtReading readDedeTemplate(const QString &text) { return Reader(text).run(); }

QList<DtTag> parseDedeTemplate(const QString &text) { return readDedeTemplate(text).tags; }

QList<Finding> checkDedeTemplate(const QString &text, const QString &filePath) { return Checker(text, filePath).run(); }

QList<Finding> checkLurd(const QString &text, const QString &filePath)
{
    QList<Finding> findings = checkDedeTemplate(text, filePath);
    const QStringList known = lurdPlaceholders(filePath);
    static const QRegularExpression placeholder(u"~([A-Za-z0-9_]+)~"_qs);
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (known.contains(m.captured(1)))
            continue;
        Finding f;
        f.start = m.capturedStart();
        f.end = m.capturedEnd();
        f.rule = u"lurd-placeholder"_qs;
        f.severity = Severity::Warning;
        f.message = u"LURD 只替换 %1：%2 原样留在它生成的模板里，显示在页面上"_qs.arg(
            u"~"_qs + known.join(u"~、~"_qs) + u"~"_qs, m.captured());
        findings << f;
    }
    return findings;
}

QList<Finding> checkPlainPhp(const QString &text)
{
    QList<Finding> findings;
    for (const QString &marker : {u"{dede:"_qs, u"{/dede:"_qs, u"[field:"_qs}) {
        const QChar close = marker.front() == u'[' ? u']' : u'}';
        for (qsizetype at = findText(text, marker); at >= 0; at = findText(text, marker, at + 1)) {
            qsizetype e = at + marker.size();
            while (e < text.size() && e < at + 80 && text[e] != close && text[e] != marker.front())
                ++e;
            const qsizetype end = e < text.size() && text[e] == close ? e + 1 : e;
            Finding f;
            f.start = at;
            f.end = end;
            f.rule = u"php-include-tag"_qs;
            f.severity = Severity::Error;
            f.message =
                u"DedeCMS 用 PHP 的 include 直接输出这个文件，不经任何模板引擎：%1 原样显示在页面上；这里要用 <?php echo … ?>"_qs
                    .arg(text.mid(at, end - at));
            findings << f;
        }
    }
    std::sort(findings.begin(), findings.end(), [](const Finding &a, const Finding &b) { return a.start < b.start; });
    return findings;
}

QList<Finding> checkOtherEngine(Engine engine, const QString &text, const QString &filePath)
{
    switch (engine) {
    case Engine::DedeTemplate:
        return checkDedeTemplate(text, filePath);
    case Engine::Lurd:
        return checkLurd(text, filePath);
    case Engine::Php:
        return checkPlainPhp(text);
    case Engine::Auto:
    case Engine::Page:
    case Engine::Inner:
        break;
    }
    return {};
}

}  // namespace dede
