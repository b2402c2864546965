/*
 * Answers language-server requests about template text: completion, hover, document symbols,
 * folding ranges and go-to-definition for include tags, each built as protocol JSON. Most requests
 * start with tagAt, which walks back from the offset to the nearest "{dede:", "{/dede:" or
 * "[field:" opener and hands it to readTag, which records the name, the dotted part and each
 * attribute as offsets into the text. Requests then look the name up in the knowledge tables and,
 * when a site is configured, in the site's own tags, and build items and documentation through
 * shared helpers. The enclosing block comes from the document's parsed tag nodes or, failing that,
 * from a textual search back for an unclosed opener. Two static caches, captions by written text
 * and filter text per entry, are filled on first use and kept for the process.
 */
#include "lsp/language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include "dede/check.h"
#include "dede/encoding.h"
#include "dede/knowledge.h"
#include "dede/site.h"
#include "ui/model/pinyin.h"
#include "windows/main/frame.h"

namespace lsp {
namespace {

using dede::reference::Entry;
namespace knowledge = dede::knowledge;

// How far back a tag's start is looked for, and how far on its end.
constexpr qsizetype lookBack = 4096;
// lookAhead caps readTag's scan, so a tag starting at 100 is read no further than 16484 even if
// its close comes later; its end then stays -1.
constexpr qsizetype lookAhead = 16 * 1024;
// An included file larger than this is pointed at, not read.
constexpr qint64 includeReadLimit = 16 * 1024 * 1024;

// The explicit length converts exactly the view's bytes, whether or not a NUL follows them.
QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Matching ignores case, so "{DEDE:" is found as well; `at` must not exceed the text's size.
bool startsWithAt(const QString &text, qsizetype at, QLatin1StringView prefix)
{
    return QStringView(text).sliced(at).startsWith(prefix, Qt::CaseInsensitive);
}

// Dots count as name characters so "field.title" is read as one name and split afterwards.
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'; }

// Reads the tag that starts at `start`, its name at `nameStart`.
TagAt readTag(const QString &text, qsizetype start, TagAt::Space space, qsizetype nameStart)
{
    // Scanning stops at lookAhead characters past the start or at the text's end, whichever comes
    // first; end stays -1 unless a close is found in that range, which marks a tag still being
    // typed.
    TagAt t;
    t.space = space;
    t.start = start;
    const qsizetype size = std::min(text.size(), start + lookAhead);
    qsizetype p = nameStart;
    t.nameStart = p;
    while (p < size && isNameChar(text[p]))
        ++p;
    t.nameEnd = p;
    // The name is lowered before splitting, so "{dede:Field.Title" gives name "field" and dotted
    // "title"; only the first dot splits, so "a.b.c" leaves dotted "b.c".
    const QString whole = text.sliced(t.nameStart, t.nameEnd - t.nameStart).toLower();
    const qsizetype dot = whole.indexOf(u'.');
    if (dot >= 0) {
        t.name = whole.first(dot);
        t.dotted = whole.sliced(dot + 1);
        t.dotAt = t.nameStart + dot;
    } else {
        t.name = whole;
    }
    // Field tags close on "]", dede and closer tags on "}"; each also accepts the "/" self-closing
    // form.
    const QChar close = space == TagAt::Space::Field ? u']' : u'}';
    while (p < size) {
        const QChar c = text[p];
        if (c.isSpace()) {
            ++p;
            continue;
        }
        if (c == close) {
            t.end = p + 1;
            return t;
        }
        // A "/" right before the close sets end two past the slash: "…/]" with the slash at 20
        // gives end 22.
        if (c == u'/' && p + 1 < size && text[p + 1] == close) {
            t.end = p + 2;
            return t;
        }
        if (c == u'{' || c == u'[') {
            // Another tag begins before this one ends: it ends here.
            t.end = p;
            return t;
        }
        // Each remaining run is an attribute, its name ending at a space, "=", the close, a "/" or
        // another opener.
        TagAt::Attribute a;
        a.nameStart = p;
        while (p < size && !text[p].isSpace() && text[p] != u'=' && text[p] != close && text[p] != u'/'
               && text[p] != u'{' && text[p] != u'[')
            ++p;
        a.nameEnd = p;
        // An empty name arises when p sits on a "/" not before the close or on a bare "=";
        // skipping one character keeps the loop advancing.
        if (a.nameEnd == a.nameStart) {
            ++p;  // a stray "/"
            continue;
        }
        a.name = text.sliced(a.nameStart, a.nameEnd - a.nameStart).toLower();
        // q looks past spaces for "="; without one, p stays at the name's end, the attribute keeps
        // valueStart -1, and the next pass starts at that space.
        qsizetype q = p;
        while (q < size && text[q].isSpace())
            ++q;
        if (q < size && text[q] == u'=') {
            ++q;
            while (q < size && text[q].isSpace())
                ++q;
            // A quoted value ends at the next quote of the same kind, so 'a"b' keeps the double
            // quote inside; that search ignores the lookahead limit, and a match at or past size
            // counts as unclosed.
            if (q < size && (text[q] == u'\'' || text[q] == u'"')) {
                a.quote = text[q];
                a.valueStart = q + 1;
                const qsizetype closing = text.indexOf(a.quote, a.valueStart);
                if (closing < 0 || closing >= size) {
                    a.valueEnd = size;
                    t.attributes.append(a);
                    return t;  // the text ends inside the value
                }
                a.valueEnd = closing;
                a.valueClosed = true;
                p = closing + 1;
            } else {
                // Unquoted values run to a space, the close, or a "/" right before the close, so
                // "row=10}" gives "10"; "=" directly before the close gives an empty value.
                a.valueStart = q;
                while (q < size && !text[q].isSpace() && text[q] != close
                       && !(text[q] == u'/' && q + 1 < size && text[q + 1] == close))
                    ++q;
                a.valueEnd = q;
                p = q;
            }
        }
        t.attributes.append(a);
    }
    // Reaching size without a close returns the tag with end -1, which tagAt treats as still open.
    return t;
}

QString markup(const QString &markdown, const QString &plain, bool useMarkdown)
{
    Q_UNUSED(markdown);
    return useMarkdown ? markdown : plain;
}

// The kind follows the client's markdown support, so a plain-text client never receives markdown
// syntax.
QJsonObject markupContent(const QString &markdown, const QString &plain, bool useMarkdown)
{
    return QJsonObject{{u"kind"_qs, useMarkdown ? u"markdown"_qs : u"plaintext"_qs},
                       {u"value"_qs, markup(markdown, plain, useMarkdown)}};
}

// The text a reference row writes, with LF line breaks.
QString rowText(const Entry &e) { return fromUtf8(e.text).replace(u"\r\n"_qs, u"\n"_qs); }

// One line per attribute: the name, the default only when it is non-empty, then the description;
// the markdown form puts name and default in backticks.
QString attributeLine(const Entry &a, bool markdown)
{
    const QString name = fromUtf8(a.name);
    const QString def = fromUtf8(a.defaultValue);
    const QString note = fromUtf8(a.description);
    if (markdown)
        return def.isEmpty() ? u"- `%1`：%2"_qs.arg(name, note) : u"- `%1`（默认 `%2`）：%3"_qs.arg(name, def, note);
    return def.isEmpty() ? u"%1：%2"_qs.arg(name, note) : u"%1（默认 %2）：%3"_qs.arg(name, def, note);
}

// Markdown and plain versions are built side by side and markupContent picks one. Attributes are
// fetched by the tag's own name, and only the markdown version ends with the reference row in a
// code fence.
QJsonObject tagDocumentation(const Entry &tag, bool markdown)
{
    const QString name = fromUtf8(tag.tag);
    const QString note = fromUtf8(tag.description);
    QStringList md{u"**%1**：%2"_qs.arg(name, note)};
    QStringList plain{u"%1：%2"_qs.arg(name, note)};
    const QList<const Entry *> attributes = knowledge::attributes(name);
    if (!attributes.isEmpty()) {
        md << QString() << u"属性："_qs;
        plain << QString() << u"属性："_qs;
        for (const Entry *a : attributes) {
            md << attributeLine(*a, true);
            plain << attributeLine(*a, false);
        }
    }
    md << QString() << u"```\n%1\n```"_qs.arg(rowText(tag));
    return markupContent(md.join(u'\n'), plain.join(u'\n'), markdown);
}

// Only attribute entries get a default line, with a placeholder when the default is empty; as in
// tagDocumentation, only the markdown version shows the row text.
QJsonObject entryDocumentation(const Entry &e, const QString &title, bool markdown)
{
    const QString note = fromUtf8(e.description);
    const QString def = fromUtf8(e.defaultValue);
    QString md = u"**%1**：%2"_qs.arg(title, note);
    QString plain = u"%1：%2"_qs.arg(title, note);
    if (e.kind == dede::reference::Kind::Attribute) {
        const QString shown = def.isEmpty() ? u"无"_qs : def;
        md += u"\n\n默认：`%1`"_qs.arg(shown);
        plain += u"\n默认：%1"_qs.arg(shown);
    }
    md += u"\n\n`%1`"_qs.arg(rowText(e));
    return markupContent(md, plain, markdown);
}

// Snippet syntax: "$", "}" and "\" are escaped.
QString escapeSnippet(QString text)
{
    // Backslashes go first: done after "$", they would double the backslash just added and turn
    // "\$" into "\\$".
    text.replace(u'\\', u"\\\\"_qs);
    text.replace(u'$', u"\\$"_qs);
    text.replace(u'}', u"\\}"_qs);
    return text;
}

// "row='10'" as a snippet: the value is the first tab stop.
QString attributeSnippet(const QString &text)
{
    // Matches name, an opening quote and a value closed by the same quote at the very end, so
    // "row='10'" becomes row='${1:10}'$0; text that does not match is inserted escaped with no tab
    // stops.
    static const QRegularExpression pattern(u"^([^=]+)=(['\"])(.*)\\2$"_qs,
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return escapeSnippet(text);
    return u"%1=%2${1:%3}%2$0"_qs.arg(escapeSnippet(m.captured(1)), m.captured(2), escapeSnippet(m.captured(3)));
}

// A whole tag as a snippet: the values of the opener's attributes are tab
// stops, the end of the text the last.
QString tagSnippet(const QString &text)
{
    // Only name='value' pairs whose value holds no quote become stops, numbered 1, 2, … in order.
    // Only the opener up to the first "}" is searched, so attributes inside the row's body stay
    // literal.
    static const QRegularExpression value(u"(\\w+)=(['\"])([^'\"]*)\\2"_qs);
    const qsizetype openerEnd = text.indexOf(u'}');
    const QString opener = openerEnd < 0 ? text : text.first(openerEnd + 1);
    QString out;
    qsizetype last = 0;
    int stop = 1;
    QRegularExpressionMatchIterator it = value.globalMatch(opener);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The text between matches is escaped and copied as it stands, so the output equals the
        // input apart from escaping and the ${n:…} wrappers.
        out += escapeSnippet(opener.sliced(last, m.capturedStart() - last));
        out += u"%1=%2${%3:%4}%2"_qs.arg(escapeSnippet(m.captured(1)), m.captured(2))
                   .arg(stop++)
                   .arg(escapeSnippet(m.captured(3)));
        last = m.capturedEnd();
    }
    // Everything after the last match, body and closer included, is appended escaped, and $0 puts
    // the cursor at the very end.
    out += escapeSnippet(text.sliced(last));
    return out + u"$0"_qs;
}

// start and end are character offsets into the document; rangeJson turns them into positions in
// the client's negotiated encoding.
QJsonObject textEdit(const Document &d, qsizetype start, qsizetype end, const QString &newText,
                     const ClientFeatures &client)
{
    return QJsonObject{{u"range"_qs, rangeJson(d, start, end, client.encoding)}, {u"newText"_qs, newText}};
}

// The captions of the page controls that write each text, for the filter.
const QHash<QString, QStringList> &captionsByText()
{
    // Built once, on first call: for each control on each main-window page, every binding list is
    // searched for a click binding that sets text in the output box, and the control's caption is
    // recorded under that text without duplicates.
    static const QHash<QString, QStringList> table = [] {
        QHash<QString, QStringList> out;
        const std::span<const ui::EventBinding> bindings[] = {
            pages::home::bindings,   pages::list::bindings,      pages::content::bindings, pages::system::bindings,
            pages::search::bindings, pages::guestbook::bindings, pages::info::bindings,
        };
        for (const ui::PageSpec &page : frame::mainWindow.pages) {
            for (const ui::ControlSpec &control : page.controls) {
                for (std::span<const ui::EventBinding> b : bindings) {
                    const ui::EventBinding *binding =
                        ui::findBinding(b, frame::mainWindow.key, control.name, ui::Event::Click);
                    if (binding && binding->action.kind == ui::ActionKind::SetText
                        && binding->action.target == ui::outputBox) {
                        // operator[] creates the caption list the first time a text is seen.
                        QStringList &captions = out[fromUtf8(binding->action.text)];
                        const QString caption = fromUtf8(control.text);
                        if (!captions.contains(caption))
                            captions.append(caption);
                    }
                }
            }
        }
        return out;
    }();
    return table;
}

// Keyed by the entry's address: entries must keep their address for the process, and a later call
// with another name for the same entry returns the text first computed.
const QString &cachedFilterText(const Entry &e, const QString &name)
{
    static QHash<const Entry *, QString> cache;
    auto it = cache.constFind(&e);
    if (it == cache.constEnd())
        it = cache.insert(&e, filterText(name, fromUtf8(e.description), fromUtf8(e.text)));
    return *it;
}

// These are the protocol's CompletionItemKind numbers, so each value must stay as it is.
enum ItemKind { Field = 5, Property = 10, Value = 12, Keyword = 14, Snippet = 15, Variable = 6 };

// insertTextFormat 2 tells the client newText is snippet syntax, 1 plain text; snippet items
// therefore carry text escaped by tagSnippet or attributeSnippet.
QJsonObject item(const QString &label, int kind, const QString &detail, const QJsonObject &documentation,
                 const QJsonObject &edit, const QString &filter, bool snippet)
{
    QJsonObject o{{u"label"_qs, label},
                  {u"kind"_qs, kind},
                  {u"detail"_qs, detail},
                  {u"documentation"_qs, documentation},
                  {u"textEdit"_qs, edit},
                  {u"filterText"_qs, filter},
                  {u"insertTextFormat"_qs, snippet ? 2 : 1}};
    return o;
}

// A tag the site's own library (or its configuration) adds, as the
// language server shows it.
const dede::SiteTag *siteTag(const Document &d, const QString &name)
{
    // Without a site in the check options there are no site tags; the lookup lowers the name, so
    // matches need lower-case keys.
    const std::shared_ptr<const dede::Site> &site = d.checkOptions().site;
    if (!site)
        return nullptr;
    const auto it = site->tags.constFind(name.toLower());
    return it == site->tags.cend() ? nullptr : &*it;
}

// Each attribute the site tag reads is listed with its default in parentheses when one is known,
// followed by the tag's source; both formats are built, one returned.
QJsonObject siteTagDocumentation(const dede::SiteTag &tag, bool markdown)
{
    QStringList attributes;
    for (const QString &a : tag.attributes)
        attributes << (tag.defaults.value(a).isEmpty() ? a : u"%1（默认 %2）"_qs.arg(a, tag.defaults.value(a)));
    const QString what = u"网站自己的标签，来自 %1"_qs.arg(tag.source);
    const QString reads = attributes.isEmpty() ? u"没有读出属性"_qs : u"属性：%1"_qs.arg(attributes.join(u"、"_qs));
    return markupContent(u"**{dede:%1}**\n\n%2\n\n%3"_qs.arg(tag.name, what, reads),
                         u"{dede:%1}\n%2\n%3"_qs.arg(tag.name, what, reads), markdown);
}

// Site tags come first and are skipped when the reference knows the name, so the reference entry
// wins. Name items replace from the name's start to the cursor: typing "{dede:ar" replaces "ar".
QJsonArray tagItems(const Document &d, const TagAt &t, qsizetype offset, const ClientFeatures &c)
{
    QJsonArray items;
    if (const std::shared_ptr<const dede::Site> &site = d.checkOptions().site) {
        for (const dede::SiteTag &tag : site->tags) {
            if (knowledge::tag(tag.name))
                continue;
            items.append(item(tag.name, Keyword, u"网站自己的标签（%1）"_qs.arg(tag.source),
                              siteTagDocumentation(tag, c.markdown), textEdit(d, t.nameStart, offset, tag.name, c),
                              tag.name, false));
        }
    }
    // Each reference tag gives two items: the bare name, and the whole row replacing from the "{"
    // so "{dede:" is not written twice; the second filter begins with "{dede:" because its range
    // starts at the brace.
    for (const Entry *e : knowledge::tags()) {
        const QString name = fromUtf8(e->tag);
        const QString note = fromUtf8(e->description);
        const QJsonObject doc = tagDocumentation(*e, c.markdown);
        const QString filter = cachedFilterText(*e, name);
        items.append(item(name, Keyword, note, doc, textEdit(d, t.nameStart, offset, name, c), filter, false));
        // The whole tag, replacing what was typed from its "{".
        const QString text = rowText(*e);
        items.append(item(u"%1 …"_qs.arg(name), Snippet, u"整段：%1"_qs.arg(note), doc,
                          textEdit(d, t.start, offset, c.snippets ? tagSnippet(text) : text, c), u"{dede:"_qs + filter,
                          c.snippets));
    }
    return items;
}

// Shared by field, page-field and global completion: each entry's name replaces the text from
// `from` to the cursor, and kind picks the icon.
QJsonArray entryItems(const Document &d, const QList<const Entry *> &entries, int kind, qsizetype from,
                      qsizetype offset, const ClientFeatures &c)
{
    QJsonArray items;
    for (const Entry *e : entries) {
        const QString name = fromUtf8(e->name);
        items.append(item(name, kind, fromUtf8(e->description), entryDocumentation(*e, name, c.markdown),
                          textEdit(d, from, offset, name, c), cachedFilterText(*e, name), false));
    }
    return items;
}

// The block being typed around the offset, as the text reads before it: the
// nearest "{dede:name …}" opener back that is no single tag and that no
// "{/dede:name}" has closed. For a block whose closer is not written yet.
QString openBlockBefore(const QString &text, qsizetype offset)
{
    // Captures the name and any "/" right before "}", so "{dede:arclist row='5'}" is an opener and
    // "{dede:field name='title'/}" is not; the lazy middle cannot cross a brace.
    static const QRegularExpression opener(u"\\{dede:([A-Za-z0-9_]+)[^{}]*?(/?)\\}"_qs);
    // At most 65536 characters back (16 times lookBack) are searched; an opener further back is
    // not seen.
    const qsizetype from = std::max<qsizetype>(0, offset - 16 * lookBack);
    const QString before = text.sliced(from, offset - from);
    QString found;
    qsizetype at = -1;
    QRegularExpressionMatchIterator it = opener.globalMatch(before);
    // found and at are overwritten on each opener match, so the last opener in the window is the
    // one checked.
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2).isEmpty()) {
            found = m.captured(1).toLower();
            at = m.capturedEnd();
        }
    }
    // A closer for that name between the opener and the offset means the block is shut, and an
    // empty name is returned.
    if (at < 0 || before.indexOf(u"{/dede:"_qs + found, at, Qt::CaseInsensitive) >= 0)
        return {};
    return found;
}

// The innermost block whose inner template holds the offset.
const dede::TagNode *enclosingBlock(const Document &d, qsizetype offset)
{
    // Offsets on either edge of the inner span count as inside; an unclosed block with an empty
    // inner span is skipped, being an opener whose body is not written yet.
    const dede::TagNode *best = nullptr;
    for (const dede::TagNode &node : d.tags()) {
        if (!node.block || node.inner.start > offset || offset > node.inner.end)
            continue;
        if (node.inner.isEmpty() && !node.closed)
            continue;
        // The smallest inner span wins, which for nested blocks is the innermost; on equal sizes
        // the earlier node stays.
        if (!best || node.inner.end - node.inner.start < best->inner.end - best->inner.start)
            best = &node;
    }
    return best;
}

// Linear, case-insensitive match on the entry name; the first equal name wins.
const Entry *pageField(QStringView name)
{
    for (const Entry *e : knowledge::pageFields())
        if (name.compare(fromUtf8(e->name), Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

// Same lookup as pageField, over the global entries.
const Entry *global(QStringView name)
{
    for (const Entry *e : knowledge::globals())
        if (name.compare(fromUtf8(e->name), Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

const Entry *blockField(const Document &d, const TagAt &t)
{
    const dede::TagNode *block = enclosingBlock(d, t.start);
    const QString name = block ? block->name : openBlockBefore(d.text(), t.start);
    const QList<const Entry *> fields = knowledge::fields(name);
    for (const Entry *e : fields)
        if (t.name == fromUtf8(e->name).toLower())
            return e;
    return nullptr;
}

// The piece of a value list ("c,h,p") that holds the offset.
QString valuePiece(const QString &text, const TagAt::Attribute &a, qsizetype offset, qsizetype *pieceStart)
{
    // The piece starts after the last comma before the offset and runs to the next comma or the
    // value's end: in "c,h,p" with the cursor just after "h", pieceStart is the "h" and the result
    // is "h".
    qsizetype start = a.valueStart;
    for (qsizetype p = a.valueStart; p < offset && p < a.valueEnd; ++p)
        if (text[p] == u',')
            start = p + 1;
    qsizetype end = start;
    while (end < a.valueEnd && text[end] != u',')
        ++end;
    if (pieceStart)
        *pieceStart = start;
    // Trimming applies to the result only; pieceStart still points at the untrimmed start, so
    // spaces after a comma fall inside the replaced range.
    return text.sliced(start, end - start).trimmed();
}

}  // namespace

// Walks back at most lookBack characters to the nearest "{" or "["; a brace opening none of the
// three forms is passed over and the walk goes on. On empty text the loop never runs.
std::optional<TagAt> tagAt(const QString &text, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, text.size());
    // The walk starts at the offset itself, clamped to the last character, so a cursor on the "{"
    // finds that tag.
    for (qsizetype i = std::min(offset, text.size() - 1); i >= 0 && i >= offset - lookBack; --i) {
        const QChar c = text[i];
        if (c != u'{' && c != u'[')
            continue;
        TagAt t;
        if (startsWithAt(text, i, QLatin1StringView("{dede:")))
            t = readTag(text, i, TagAt::Space::Dede, i + 6);
        else if (startsWithAt(text, i, QLatin1StringView("{/dede:")))
            t = readTag(text, i, TagAt::Space::Closer, i + 7);
        else if (startsWithAt(text, i, QLatin1StringView("[field:")))
            t = readTag(text, i, TagAt::Space::Field, i + 7);
        else
            continue;
        // The first recognised opener decides: if it closed at or before the offset no earlier
        // opener is tried. With the cursor right after "{dede:a}", end equals offset and the
        // result is empty.
        if (t.end >= 0 && t.end <= offset)
            return std::nullopt;
        return t;
    }
    return std::nullopt;
}

// The note and each caption of a control that writes the same text are sources; one whose initials
// equal its own lower case adds nothing, others add initials then full pinyin, all joined by
// spaces after the name.
QString filterText(const QString &name, const QString &note, const QString &writtenText)
{
    QStringList parts{name};
    QStringList sources{note};
    sources += captionsByText().value(writtenText);
    for (const QString &s : sources) {
        const QString initials = ui::pinyin::initials(s);
        if (initials != s.toLower())
            parts << initials << ui::pinyin::full(s);
    }
    return parts.join(u' ');
}

// Dispatches on where the cursor sits in the tag at the offset, inside the name or after it among
// a dede tag's attributes; anywhere else yields an empty list. isIncomplete false lets clients
// filter the list without asking again.
QJsonObject completion(const Document &d, qsizetype offset, const ClientFeatures &c)
{
    QJsonArray items;
    const QString &text = d.text();
    offset = std::clamp<qsizetype>(offset, 0, text.size());
    const std::optional<TagAt> found = tagAt(text, offset);
    if (found) {
        const TagAt &t = *found;
        // Inside the name: a field tag lists its block's fields; after the dot of field or global,
        // page fields or globals replace only the part after the dot; other dede names list tags.
        if (offset >= t.nameStart && offset <= t.nameEnd) {
            if (t.space == TagAt::Space::Field) {
                const dede::TagNode *block = enclosingBlock(d, t.start);
                const QString name = block ? block->name : openBlockBefore(text, t.start);
                if (!name.isEmpty())
                    items = entryItems(d, knowledge::fields(name), Field, t.nameStart, offset, c);
            } else if (t.dotAt >= 0 && offset > t.dotAt && t.space == TagAt::Space::Dede) {
                if (t.name == u"field")
                    items = entryItems(d, knowledge::pageFields(), Field, t.dotAt + 1, offset, c);
                else if (t.name == u"global")
                    items = entryItems(d, knowledge::globals(), Variable, t.dotAt + 1, offset, c);
            } else if (t.space == TagAt::Space::Dede) {
                items = tagItems(d, t, offset, c);
            } else {
                // For a closer only tags whose row text contains their own closer are offered,
                // that is the block tags.
                for (const Entry *e : knowledge::tags()) {
                    const QString name = fromUtf8(e->tag);
                    if (fromUtf8(e->text).contains(u"{/dede:"_qs + name))
                        items.append(item(name, Keyword, fromUtf8(e->description), tagDocumentation(*e, c.markdown),
                                          textEdit(d, t.nameStart, offset, name, c), cachedFilterText(*e, name),
                                          false));
                }
            }
        } else if (t.space == TagAt::Space::Dede && offset > t.nameEnd) {
            // The last attribute whose value or name span holds the cursor wins; a value span
            // includes its end, so a cursor just before the closing quote is still in the value.
            const TagAt::Attribute *in = nullptr;
            for (const TagAt::Attribute &a : t.attributes) {
                if (a.valueStart >= 0 && offset >= a.valueStart && (offset <= a.valueEnd))
                    in = &a;
                else if (offset >= a.nameStart && offset <= a.nameEnd)
                    in = &a;
            }
            // A cursor on a name that already has a value is not in the value, since the offset
            // lies before valueStart.
            const bool inValue = in && in->valueStart >= 0 && offset >= in->valueStart;
            if (inValue) {
                qsizetype from = in->valueStart;
                // Only pieceStart is kept, so in a list like "c,h" just the piece under the cursor
                // is replaced.
                valuePiece(text, *in, offset, &from);
                QJsonArray values;
                for (const Entry *e : knowledge::values(t.name, in->name)) {
                    const QString value = knowledge::valueName(*e);
                    values.append(item(value, Value, fromUtf8(e->description),
                                       entryDocumentation(*e, fromUtf8(e->name), c.markdown),
                                       textEdit(d, from, offset, value, c), cachedFilterText(*e, value), false));
                }
                items = values;
            } else if (in || text[offset - 1].isSpace()) {
                const qsizetype from = in ? in->nameStart : offset;
                // The attributes the site's own library reads, beyond what the reference lists.
                if (const dede::SiteTag *own = siteTag(d, t.name)) {
                    for (const QString &name : own->attributes) {
                        if (knowledge::attribute(t.name, name))
                            continue;
                        // The written text is name='default', with empty quotes when no default is
                        // known; as a snippet the value is the first stop.
                        const QString written = u"%1='%2'"_qs.arg(name, own->defaults.value(name));
                        items.append(
                            item(name, Property,
                                 own->defaults.value(name).isEmpty()
                                     ? u"网站自己的属性"_qs
                                     : u"默认 %1：网站自己的属性"_qs.arg(own->defaults.value(name)),
                                 siteTagDocumentation(*own, c.markdown),
                                 textEdit(d, from, offset, c.snippets ? attributeSnippet(written) : written, c), name,
                                 c.snippets));
                    }
                }
                // Reference attributes follow the site's own; their written text is the reference
                // row itself.
                for (const Entry *e : knowledge::attributes(t.name)) {
                    const QString name = fromUtf8(e->name);
                    const QString written = rowText(*e);
                    items.append(item(name, Property,
                                      e->defaultValue.empty()
                                          ? fromUtf8(e->description)
                                          : u"默认 %1：%2"_qs.arg(fromUtf8(e->defaultValue), fromUtf8(e->description)),
                                      entryDocumentation(*e, name, c.markdown),
                                      textEdit(d, from, offset, c.snippets ? attributeSnippet(written) : written, c),
                                      cachedFilterText(*e, name), c.snippets));
                }
            }
        }
    }
    return QJsonObject{{u"isIncomplete"_qs, false}, {u"items"_qs, items}};
}

// Returns null for an offset outside the text or any tag, or when nothing is known; the range sent
// back is what the client highlights, by default the whole name.
QJsonValue hover(const Document &d, qsizetype offset, const ClientFeatures &c)
{
    const QString &text = d.text();
    if (offset < 0 || offset >= text.size())
        return QJsonValue::Null;
    const std::optional<TagAt> found = tagAt(text, offset);
    if (!found)
        return QJsonValue::Null;
    const TagAt &t = *found;
    QJsonObject contents;
    qsizetype from = t.nameStart, to = t.nameEnd;
    // The name span is half-open here, so the character just past the name is not on it.
    if (offset >= t.nameStart && offset < t.nameEnd) {
        if (t.space == TagAt::Space::Field) {
            if (const Entry *e = blockField(d, t))
                contents = entryDocumentation(*e, u"[field:%1/]"_qs.arg(t.name), c.markdown);
        } else if (t.dotAt >= 0 && offset > t.dotAt && (t.name == u"field" || t.name == u"global")) {
            // For field.x and global.x the dotted part is looked up, and the range narrows to
            // after the dot even when nothing is found.
            const Entry *e = t.name == u"field" ? pageField(t.dotted) : global(t.dotted);
            if (e)
                contents = entryDocumentation(*e, fromUtf8(e->text), c.markdown);
            from = t.dotAt + 1;
        } else if (const Entry *e = knowledge::tag(t.name)) {
            contents = tagDocumentation(*e, c.markdown);
            if (t.dotAt >= 0)
                to = t.dotAt;
        } else if (const dede::SiteTag *own = siteTag(d, t.name)) {
            contents = siteTagDocumentation(*own, c.markdown);
        }
    } else if (t.space != TagAt::Space::Closer) {
        // Attributes of a field tag are looked up under the tag name "field"; closers get no
        // attribute hover.
        const QString tagName = t.space == TagAt::Space::Field ? u"field"_qs : t.name;
        for (const TagAt::Attribute &a : t.attributes) {
            const bool onName = offset >= a.nameStart && offset < a.nameEnd;
            const bool onValue = a.valueStart >= 0 && offset >= a.valueStart && offset <= a.valueEnd;
            if (!onName && !onValue)
                continue;
            const Entry *attribute = knowledge::attribute(tagName, a.name);
            from = a.nameStart;
            to = a.nameEnd;
            if (onValue) {
                qsizetype pieceStart = a.valueStart;
                const QString piece = valuePiece(text, a, offset, &pieceStart);
                const Entry *valueRow = nullptr;
                // Value names compare case-insensitively and the last match wins; for name=… on
                // field or global, a page field or global replaces any value row.
                for (const Entry *e : knowledge::values(tagName, a.name))
                    if (knowledge::valueName(*e).compare(piece, Qt::CaseInsensitive) == 0)
                        valueRow = e;
                if (a.name == u"name" && (tagName == u"field" || tagName == u"global"))
                    valueRow = tagName == u"field" ? pageField(piece) : global(piece);
                // A known value narrows the range to the trimmed piece and ends the search;
                // otherwise the attribute's own entry is shown over its name.
                if (valueRow) {
                    contents = entryDocumentation(*valueRow, fromUtf8(valueRow->name), c.markdown);
                    from = pieceStart;
                    to = pieceStart + piece.size();
                    break;
                }
            }
            if (attribute)
                contents = entryDocumentation(*attribute, a.name, c.markdown);
            // Only the first attribute under the cursor is considered, whether or not anything was
            // found for it.
            break;
        }
    }
    if (contents.isEmpty())
        return QJsonValue::Null;
    return QJsonObject{{u"contents"_qs, contents}, {u"range"_qs, rangeJson(d, from, to, c.encoding)}};
}

// Only block nodes become symbols. Without hierarchy support each is flat, with a location and its
// parent's label as container; with it, nesting follows each node's parent index.
QJsonArray documentSymbols(const Document &d, const ClientFeatures &c)
{
    const QList<dede::TagNode> &tags = d.tags();
    // 23 is the protocol's SymbolKind for Struct.
    constexpr int structKind = 23;
    auto detail = [&](const dede::TagNode &n) {
        QStringList parts;
        for (const dede::AttributeNode &a : n.attributes)
            parts << u"%1='%2'"_qs.arg(a.name, a.value);
        return parts.join(u' ');
    };
    auto label = [](const dede::TagNode &n) { return n.dotted.isEmpty() ? n.name : n.name + u'.' + n.dotted; };
    if (!c.hierarchicalSymbols) {
        QJsonArray out;
        for (const dede::TagNode &n : tags) {
            if (!n.block)
                continue;
            QJsonObject s{{u"name"_qs, label(n)},
                          {u"kind"_qs, structKind},
                          {u"location"_qs,
                           QJsonObject{{u"uri"_qs, d.uri()},
                                       {u"range"_qs, rangeJson(d, n.whole.start, n.whole.end, c.encoding)}}}};
            if (n.parent >= 0 && n.parent < tags.size())
                s.insert(u"containerName"_qs, label(tags[n.parent]));
            out.append(s);
        }
        return out;
    }
    // Children before parents: a block's symbol is made after those inside it.
    QList<QJsonArray> children(tags.size());
    QList<QJsonObject> symbols(tags.size());
    // The backward walk assumes each parent comes before its children in tags(), so a child's
    // symbol, children included, is complete when appended to its parent.
    for (qsizetype i = tags.size() - 1; i >= 0; --i) {
        const dede::TagNode &n = tags[i];
        if (!n.block)
            continue;
        QJsonObject s{{u"name"_qs, label(n)},
                      {u"detail"_qs, detail(n)},
                      {u"kind"_qs, structKind},
                      {u"range"_qs, rangeJson(d, n.whole.start, n.whole.end, c.encoding)},
                      {u"selectionRange"_qs, rangeJson(d, n.nameSpan.start, n.nameSpan.end, c.encoding)}};
        if (!children[i].isEmpty()) {
            QJsonArray inOrder;
            // The reverse walk appended children last-first; reading them back restores document
            // order.
            for (qsizetype k = children[i].size() - 1; k >= 0; --k)
                inOrder.append(children[i][k]);
            s.insert(u"children"_qs, inOrder);
        }
        // A parent index outside the list makes the node top-level.
        if (n.parent >= 0 && n.parent < tags.size())
            children[n.parent].append(s);
        else
            symbols[i] = s;
    }
    QJsonArray out;
    // symbols holds top-level entries at their node index, so skipping empty slots leaves them in
    // document order.
    for (const QJsonObject &s : symbols)
        if (!s.isEmpty())
            out.append(s);
    return out;
}

// Only closed blocks fold, from the opener's line to the closer's; line numbers do not depend on
// the encoding, so UTF-16 serves. A block on one line gives no range.
QJsonArray foldingRanges(const Document &d)
{
    QJsonArray out;
    for (const dede::TagNode &n : d.tags()) {
        if (!n.block || !n.closed)
            continue;
        const int first = d.positionAt(n.opener.start, PositionEncoding::Utf16).line;
        const int last = d.positionAt(n.closer.start, PositionEncoding::Utf16).line;
        if (last > first)
            out.append(QJsonObject{{u"startLine"_qs, first}, {u"endLine"_qs, last}, {u"kind"_qs, u"region"_qs}});
    }
    return out;
}

// An empty path or name gives no candidates. The style comes from the options, else the site, else
// empty; the root from the site, else empty.
QStringList includeCandidates(const QString &templatePath, const QString &fileName, const dede::CheckOptions &options)
{
    if (templatePath.isEmpty() || fileName.isEmpty())
        return {};
    // Where DedeCMS looks, when the template lies under a templets folder;
    // then, for an editor, the template's own folder.
    const dede::IncludeFolders folders = dede::includeFolders(templatePath,
                                                              !options.style.isEmpty() ? options.style
                                                                  : options.site       ? options.site->style
                                                                                       : QString(),
                                                              options.site ? options.site->root : QString());
    const QString own = QFileInfo(templatePath).absolutePath();
    QStringList out;
    // Under a templets folder the order is templets folder, style folder, then the template's own
    // folder; otherwise only its own. Paths are cleaned and duplicates dropped, as when the style
    // folder is the template's own.
    for (const QString &folder :
         folders.underTemplets ? QStringList{folders.templets, folders.style, own} : QStringList{own}) {
        const QString candidate = QDir::cleanPath(folder + u'/' + fileName);
        if (!out.contains(candidate))
            out << candidate;
    }
    return out;
}

// Only an include tag at the offset resolves. "file" wins over "filename" in either order, and
// attributes with no value or an empty one are skipped.
QJsonValue definition(const Document &d, qsizetype offset, const ClientFeatures &c)
{
    const std::optional<TagAt> found = tagAt(d.text(), offset);
    if (!found || found->space != TagAt::Space::Dede || found->name != u"include")
        return QJsonValue::Null;
    const TagAt &t = *found;
    const TagAt::Attribute *named = nullptr;
    for (const TagAt::Attribute &a : t.attributes) {
        if (a.valueStart < 0 || a.valueEnd <= a.valueStart)
            continue;
        if (a.name == u"file" || (a.name == u"filename" && (!named || named->name != u"file")))
            named = &a;
    }
    if (!named)
        return QJsonValue::Null;
    const QString fileName = d.text().sliced(named->valueStart, named->valueEnd - named->valueStart).trimmed();
    // The first candidate that is an existing file is the answer.
    for (const QString &candidate : includeCandidates(d.path(), fileName, d.checkOptions())) {
        const QFileInfo info(candidate);
        if (!info.isFile())
            continue;
        const QString uri = QUrl::fromLocalFile(info.absoluteFilePath()).toString();
        const QJsonObject start = positionJson({0, 0});
        // Without link support the answer is a zero-width location at the start of the file.
        if (!c.locationLinks)
            return QJsonArray{
                QJsonObject{{u"uri"_qs, uri}, {u"range"_qs, QJsonObject{{u"start"_qs, start}, {u"end"_qs, start}}}}};
        // The whole file as the target, read in its encoding.
        QJsonObject end = start;
        QFile file(candidate);
        // With links the target range spans the whole file, its end found by decoding the file and
        // measuring the text; a file over includeReadLimit or one that cannot be opened gets a
        // zero-width range.
        if (info.size() <= includeReadLimit && file.open(QIODevice::ReadOnly)) {
            const Document included(uri, dede::decode(file.readAll()).text, 0);
            end = positionJson(included.positionAt(included.text().size(), c.encoding));
        }
        return QJsonArray{
            QJsonObject{{u"originSelectionRange"_qs, rangeJson(d, named->valueStart, named->valueEnd, c.encoding)},
                        {u"targetUri"_qs, uri},
                        {u"targetRange"_qs, QJsonObject{{u"start"_qs, start}, {u"end"_qs, end}}},
                        {u"targetSelectionRange"_qs, QJsonObject{{u"start"_qs, start}, {u"end"_qs, start}}}}};
    }
    return QJsonValue::Null;
}

}  // namespace lsp
