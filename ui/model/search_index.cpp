/*
 * Builds the Ctrl+F index and ranks its entries against a query. addPages first adds the page
 * controls whose click sets or composes text: one entry per snippet control, and one per field a
 * builder reads. addReference then appends the reference rows, giving each the indices of the
 * snippets that write the same text and collecting attribute lists onto tag rows. fillSearched
 * then fills each entry's lower-cased and pinyin strings. findEntries ranks every entry, places
 * reference rows after their twins, sorts, and keeps one entry per builder.
 */
#include "ui/model/search_index.h"

#include <QHash>
#include <algorithm>

#include "ui/model/compose.h"
#include "ui/model/pinyin.h"

namespace ui {

namespace {

// Joins the page, group, label and caption parts in rowText.
const QString separator = QStringLiteral(" › ");

// The caption of the label on the left of `control` in its group box, past
// the other choices of its line; without its colon, "" for none.
QString labelLeftOf(std::span<const ControlSpec> controls, const ControlSpec &control)
{
    // Only a control inside a group box looks for a label; one placed straight on the page gets
    // "".
    if (control.parent.empty())
        return {};
    const ControlSpec *label = labelBeside(controls, control, PastChoices::Yes);
    return label ? labelText(label->text) : QString();
}

// Linear search that returns the first control with that name, or null. It is used for a control's
// group box and for the control that a builder's field names.
const ControlSpec *findControl(std::span<const ControlSpec> controls, std::string_view name)
{
    for (const ControlSpec &c : controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

bool isNameChar(QChar c)
{
    // ASCII letters, digits and underscore only, so a Han character, a hyphen or a quote ends a
    // name.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// The name a text writes, the tag, attribute, field or global it is about:
// "typeid='…'" -> "typeid", "[field:title/]" -> "title",
// "{dede:global.cfg_webname/}" -> "cfg_webname", "{/dede:arclist}" -> "arclist";
// "" when it starts otherwise.
QString nameWritten(QStringView text)
{
    text = text.trimmed();
    for (QStringView opener : {u"{dede:", u"{/dede:", u"[field:"}) {
        if (!text.startsWith(opener))
            continue;
        // Dots are allowed inside the name here so that the last segment can be taken:
        // "{dede:global.cfg_webname/}" scans "global.cfg_webname", stops at '/', and keeps
        // "cfg_webname".
        qsizetype end = opener.size();
        while (end < text.size() && (isNameChar(text[end]) || text[end] == u'.'))
            ++end;
        QStringView name = text.sliced(opener.size(), end - opener.size());
        if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0)
            name = name.sliced(dot + 1);
        return name.toString();
    }
    // Otherwise the text must be an attribute: a name, optional spaces, then '='. For "typeid =
    // '1'", end=6 and eq=7 lands on '=', giving "typeid". "abc" or "=x" gives "".
    qsizetype end = 0;
    while (end < text.size() && isNameChar(text[end]))
        ++end;
    qsizetype eq = end;
    while (eq < text.size() && text[eq] == u' ')
        ++eq;
    return end > 0 && eq < text.size() && text[eq] == u'=' ? text.first(end).toString() : QString();
}

// The tag that a text writes whole, as a single tag ("{dede:include …/}") or
// as a block with its closer ("{dede:arclist …}…{/dede:arclist}"); "" for
// anything else, an opener or a closer alone included.
QString tagWrittenWhole(QStringView text)
{
    text = text.trimmed();
    const QStringView opener = u"{dede:";
    if (!text.startsWith(opener))
        return {};
    // Dots end the name here, so "{dede:global.x/}" yields "global" and counts as whole because it
    // ends in "/}".
    qsizetype end = opener.size();
    while (end < text.size() && isNameChar(text[end]))
        ++end;
    const QString name = text.sliced(opener.size(), end - opener.size()).toString();
    if (name.isEmpty())
        return {};
    // "{dede:arclist}" alone has neither "/}" nor "{/dede:arclist}" and gives "". A closer fails
    // the startsWith test above.
    const bool closed = text.endsWith(u"/}") || text.contains(u"{/dede:"_qs + name + u'}');
    return closed ? name : QString();
}

bool hasHan(const QString &s)
{
    // Any code unit from U+3400 upward, where the pinyin table starts, counts. The test only
    // decides whether pinyin lines are added.
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x3400; });
}

// Adds a text to the lines the matching looks through: as it stands, and
// where it holds Chinese, its full pinyin and initials.
void addSearched(QString &all, const QString &text)
{
    // An empty text adds no line at all. Query words never contain whitespace, so the '\n' between
    // lines stops a word from matching across two texts.
    if (text.isEmpty())
        return;
    all += text.toLower() + u'\n';
    if (hasHan(text))
        all += pinyin::full(text) + u'\n' + pinyin::initials(text) + u'\n';
}

void fillSearched(SearchEntry &e)
{
    SearchEntry::Searched &s = e.searched;
    s.key = e.key.toLower();
    // For an attribute row, tag holds its tag (groupCaption); for the tag's own row groupCaption
    // is "", so the key alone names it and is also the tag written whole.
    if (e.kind == SearchEntry::Kind::Reference) {
        s.tag = e.groupCaption.toLower();
        if (e.row && e.row->kind == dede::reference::Kind::Tag)
            s.wholeTag = s.key;
    } else {
        s.wholeTag = tagWrittenWhole(e.text).toLower();
    }
    s.text = e.text.toLower();
    s.starts[0] = e.caption.toLower();
    s.starts[1] = e.label.toLower();
    // The pinyin slots stay "" when the caption or label has no Han. rankOf skips empty slots for
    // prefixes, and a word never equals "".
    if (hasHan(e.caption)) {
        s.starts[2] = pinyin::full(e.caption);
        s.initials[0] = pinyin::initials(e.caption);
    }
    if (hasHan(e.label)) {
        s.starts[3] = pinyin::full(e.label);
        s.initials[1] = pinyin::initials(e.label);
    }
    // Everything rankOf tests must appear in all, because it rejects an entry on all alone. The
    // description is appended last, without its own pinyin.
    s.all = s.text + u'\n' + s.key + u'\n';
    for (const QString *t : {&e.caption, &e.label, &e.groupCaption, &e.pageCaption})
        addSearched(s.all, *t);
    if (!e.description.isEmpty())
        s.all += e.description.toLower();
}

void addPages(SearchIndex &index, const WindowSpec &window, std::span<const EventBinding> bindings)
{
    for (std::size_t p = 0; p < window.pages.size(); ++p) {
        const PageSpec &page = window.pages[p];
        const QString pageCaption = fromUtf8(page.caption);
        for (const ControlSpec &control : page.controls) {
            // Only controls that raise clicks are considered, and only those whose click binding
            // sets text (a snippet) or composes text (a builder). Other actions get no entry.
            if (!raisesClicks(control.kind))
                continue;
            const EventBinding *b = findBinding(bindings, window.key, control.name, Event::Click);
            if (!b || (b->action.kind != ActionKind::SetText && b->action.kind != ActionKind::Compose))
                continue;
            SearchEntry entry;
            entry.kind = SearchEntry::Kind::Snippet;
            entry.page = static_cast<int>(p);
            entry.pageCaption = pageCaption;
            if (const ControlSpec *group = findControl(page.controls, control.parent))
                entry.groupCaption = fromUtf8(group->text);
            entry.name = control.name;
            entry.caption = fromUtf8(control.text);
            entry.text = writtenText(b->action);
            entry.key = nameWritten(entry.text);
            if (b->action.kind == ActionKind::SetText) {
                entry.label = labelLeftOf(page.controls, control);
                index.push_back(std::move(entry));
                continue;
            }
            // A builder: an entry for each field it reads, labelled as the field is.
            entry.kind = SearchEntry::Kind::Field;
            for (std::size_t i = 0; i < b->action.pieceCount; ++i) {
                const Piece &piece = b->action.pieces[i];
                if (!piece.isField)
                    continue;
                SearchEntry fieldEntry = entry;
                fieldEntry.field = piece.text;
                if (const ControlSpec *field = findControl(page.controls, piece.text))
                    fieldEntry.label = labelLeftOf(page.controls, *field);
                index.push_back(std::move(fieldEntry));
            }
        }
    }
}

void addReference(SearchIndex &index, std::span<const dede::reference::Entry> rows)
{
    using dede::reference::Kind;
    // Built before any reference row is added, so the twins are always snippet indices. They are
    // stored as positions, so the index may grow without invalidating them.
    QHash<QString, std::vector<std::size_t>> snippetsByText;
    for (std::size_t i = 0; i < index.size(); ++i)
        if (index[i].kind == SearchEntry::Kind::Snippet)
            snippetsByText[index[i].text].push_back(i);
    QHash<QString, std::size_t> tagRows;

    const QString pageCaption = QString::fromUtf16(referenceCaption.data(), qsizetype(referenceCaption.size()));
    for (const dede::reference::Entry &row : rows) {
        SearchEntry entry;
        entry.kind = SearchEntry::Kind::Reference;
        entry.pageCaption = pageCaption;
        const QString tag = fromUtf8(row.tag);
        if (row.kind == Kind::Tag) {
            entry.caption = tag;
            // Records the position this row is about to take. If two tag rows share a name, the
            // later one receives the attributes.
            tagRows.insert(tag, index.size());
        } else {
            entry.groupCaption = tag;
            entry.caption = fromUtf8(row.name);
        }
        entry.key = entry.caption;
        entry.text = fromUtf8(row.text);
        entry.description = fromUtf8(row.description);
        // Points into the caller's reference table, which must outlive the index.
        entry.row = &row;
        entry.twins = snippetsByText.value(entry.text);
        index.push_back(std::move(entry));
    }

    // Each tag's row lists its attributes with their defaults.
    for (const dede::reference::Entry &row : rows) {
        if (row.kind != Kind::Attribute)
            continue;
        const auto tagRow = tagRows.constFind(fromUtf8(row.tag));
        if (tagRow == tagRows.cend())
            continue;
        // Attribute rows whose tag has no row of its own are skipped. The result reads like
        // "row='10'  col='1'  typeid".
        QString &attributes = index[*tagRow].attributes;
        if (!attributes.isEmpty())
            attributes += QStringLiteral("  ");
        attributes += fromUtf8(row.name);
        if (!row.defaultValue.empty())
            attributes += u"='"_qs + fromUtf8(row.defaultValue) + u'\'';
    }
}

// How well an entry matches: the best rank of a query word, then the sum of
// all; lower is better.
struct Rank {
    int best = 0;
    int sum = 0;
    // The comparison follows member order: best first, then sum. With two words ranked 2 and 4 the
    // rank is {2,6}, which loses to {2,5} and beats {3,3}.
    auto operator<=>(const Rank &) const = default;
};

// Lower values are better, and noMatch is the worst. none {5,0} marks an entry as not found.
constexpr int wholeTag = 0, exact = 1, startsCaption = 2, startsInitials = 3, elsewhere = 4, noMatch = 5;
constexpr Rank none{noMatch, 0};

int rankOf(const SearchEntry::Searched &s, QStringView word)
{
    // This check is sound because key, tag, starts and initials are all lines of all.
    if (!s.all.contains(word))  // the lines hold every text below: most entries end here
        return noMatch;
    // Exact tests come before prefix tests. For a caption "文章标题", "wenzhangbiaoti" is exact (1),
    // "wenz" starts the pinyin (2), "wzb" starts the initials (3), and "biao" is only contained
    // (4).
    if (word == s.key || word == s.tag)
        return exact;
    for (const QString &start : s.starts)
        if (word == start)
            return exact;
    for (const QString &start : s.starts)
        if (!start.isEmpty() && start.startsWith(word))
            return startsCaption;
    for (const QString &start : s.initials)
        if (!start.isEmpty() && start.startsWith(word))
            return startsInitials;
    return elsewhere;
}

Rank rankOf(const SearchEntry::Searched &s, const QString &whole, const std::vector<QStringView> &words,
            const QString &joined)
{
    // The whole trimmed query is tested first. "vote" against the vote tag's own row gives {0,0},
    // ahead of any word-by-word match.
    if (!s.wholeTag.isEmpty() && whole == s.wholeTag)
        return {wholeTag, wholeTag};
    if (whole == s.text)
        return {exact, exact};
    Rank byWords{noMatch, 0};
    for (QStringView word : words) {
        const int r = rankOf(s, word);
        if (r == noMatch) {
            // Every word must match, so one miss discards the entry, however good the others were.
            byWords = none;
            break;
        }
        byWords.best = std::min(byWords.best, r);
        byWords.sum += r;
    }
    if (words.size() > 1)  // full pinyin typed with spaces: "wen zhang biao ti"
        if (const int r = rankOf(s, joined); r != noMatch)
            return std::min(byWords, Rank{r, r});
    return byWords;
}

}  // namespace

QString SearchEntry::rowText() const
{
    QString row = pageCaption;
    for (const QString *part : {&groupCaption, &label, &caption})
        if (!part->isEmpty())
            row += separator + *part;
    QString oneLine = text;
    // CRLF is replaced first so it becomes one space, not two.
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    oneLine.replace(u'\n', u' ');
    return row + QStringLiteral(" — ") + oneLine;
}

QString SearchEntry::toolTip() const
{
    if (kind == Kind::Reference)
        return referenceToolTip(text, description, attributes);
    return previewToolTip(text);
}

SearchIndex buildSearchIndex(const WindowSpec &window, std::span<const EventBinding> bindings,
                             std::span<const dede::reference::Entry> reference)
{
    SearchIndex index;
    // Only positions are stored across calls, never pointers into the index, so growing past this
    // reserve is harmless.
    index.reserve(256 + reference.size());
    // Pages must come before the reference: addReference looks up snippets among the entries
    // already present, and ties later sort in index order.
    addPages(index, window, bindings);
    addReference(index, reference);
    for (SearchEntry &e : index)
        fillSearched(e);
    return index;
}

std::vector<std::size_t> findEntries(std::span<const SearchEntry> index, QStringView query)
{
    // The words are views into whole, which lives until the end of the call.
    const QString whole = query.trimmed().toString().toLower();
    std::vector<QStringView> words;
    QString joined;
    for (qsizetype i = 0; i < whole.size();) {
        while (i < whole.size() && whole[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < whole.size() && !whole[i].isSpace())
            ++i;
        if (i > start) {
            words.push_back(QStringView(whole).sliced(start, i - start));
            joined += words.back();
        }
    }
    if (words.empty())
        return {};

    // A reference row only has snippets as twins, and snippets have no twins, so one pass settles
    // every rank. A row at {1,1} whose twin ranks {2,2} drops to {2,2}.
    std::vector<Rank> ranks(index.size(), none);
    for (std::size_t i = 0; i < index.size(); ++i)
        ranks[i] = rankOf(index[i].searched, whole, words, joined);
    // A reference row that writes what a listed snippet control writes comes
    // after it: it ranks no better than the snippet control.
    for (std::size_t i = 0; i < index.size(); ++i)
        if (ranks[i] != none)
            for (std::size_t twin : index[i].twins)
                if (ranks[twin] != none)
                    ranks[i] = std::max(ranks[i], ranks[twin]);

    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < index.size(); ++i)
        if (ranks[i] != none)
            found.push_back(i);
    // Stable, so ties keep index order: pages before the reference, and a reference row stays
    // after its equally ranked twin.
    std::stable_sort(found.begin(), found.end(),
                     [&ranks](std::size_t a, std::size_t b) { return ranks[a] < ranks[b]; });

    // A builder once, by its best field.
    std::vector<std::string_view> builders;
    // After the sort, the first field entry of a builder is its best, and every later one is
    // removed. Builder names are compared by content.
    std::erase_if(found, [&](std::size_t i) {
        const SearchEntry &e = index[i];
        if (e.kind != SearchEntry::Kind::Field)
            return false;
        if (std::find(builders.begin(), builders.end(), e.name) != builders.end())
            return true;
        builders.push_back(e.name);
        return false;
    });
    return found;
}

}  // namespace ui
