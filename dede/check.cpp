#include "dede/check.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>

#include "dede/dedetemplate.h"
#include "dede/facts.h"
#include "dede/knowledge.h"
#include "dede/rules.h"
#include "dede/site.h"
#include "dede/template.h"

namespace dede {

QString severityName(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return u"error"_qs;
    case Severity::Warning:
        return u"warning"_qs;
    case Severity::Note:
        return u"note"_qs;
    }
    return {};
}

std::span<const Rule> rules() { return rulebook::table; }

namespace {

QString fromView(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// What the regular expressions ^[a-z_][a-z0-9_\-]*$, ^-?\d+$ and
// ^\s*-?\d+\s*(,\s*-?\d+\s*)*$ match, without their cost on every attribute.
bool isPlainName(QStringView name)
{
    if (name.isEmpty() || !((name[0] >= u'a' && name[0] <= u'z') || name[0] == u'_'))
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
    });
}

bool isNumber(QStringView s)
{
    if (s.startsWith(u'-'))
        s = s.mid(1);
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isNumberList(QStringView s)
{
    const auto isSpace = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
    };
    for (QStringView part : s.tokenize(u',')) {
        while (!part.isEmpty() && isSpace(part.front()))
            part = part.mid(1);
        while (!part.isEmpty() && isSpace(part.back()))
            part.chop(1);
        if (!isNumber(part))
            return false;
    }
    return true;
}

const Rule &rule(std::string_view id)
{
    for (const Rule &r : rulebook::table) {
        if (r.id == id)
            return r;
    }
    Q_UNREACHABLE();
}

// Edits between two names, a swap of two neighbours counting as one edit.
qsizetype editDistance(QStringView a, QStringView b)
{
    const qsizetype w = b.size() + 1;
    QList<qsizetype> d((a.size() + 1) * w);
    for (qsizetype i = 0; i <= a.size(); ++i)
        d[i * w] = i;
    for (qsizetype j = 0; j <= b.size(); ++j)
        d[j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype cost = a[i - 1] == b[j - 1] ? 0 : 1;
            qsizetype v = std::min({d[(i - 1) * w + j] + 1, d[i * w + j - 1] + 1, d[(i - 1) * w + j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                v = std::min(v, d[(i - 2) * w + j - 2] + 1);
            d[i * w + j] = v;
        }
    }
    return d[a.size() * w + b.size()];
}

// The nearest of the names, if near enough to be a slip of the keyboard.
QString nearest(const QString &name, const QStringList &names)
{
    if (name.size() > 64)
        return {};
    QString best;
    qsizetype bestDistance = std::max<qsizetype>(1, std::min<qsizetype>(2, name.size() / 3));
    for (const QString &candidate : names) {
        const qsizetype d = editDistance(name, candidate);
        if (d > 0 && (d < bestDistance || (d == bestDistance && best.isEmpty()))) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

// Names the tag libraries answer to under another name (MakeOneTag).
QString libraryOf(const QString &tag)
{
    static const QSet<QString> arclistNames{u"artlist"_qs,     u"likeart"_qs, u"hotart"_qs,  u"imglist"_qs,
                                            u"imginfolist"_qs, u"coolart"_qs, u"specart"_qs, u"autolist"_qs};
    if (arclistNames.contains(tag))
        return u"arclist"_qs;
    if (tag == u"friendlink"_qs)
        return u"flink"_qs;
    return tag;
}

// Blocks whose inner templates get the fields of the document list.
QString fieldsOf(const QString &tag) { return libraryOf(tag); }

bool hasOpenFields(const QString &tag)
{
    return std::any_of(std::begin(facts::openFields), std::end(facts::openFields),
                       [&](std::string_view t) { return fromView(t) == tag; });
}

QStringList namesOf(const QList<const reference::Entry *> &entries)
{
    QStringList out;
    for (const reference::Entry *e : entries)
        out << fromView(e->name);
    return out;
}

bool isDynamic(const QString &value)
{
    return value.contains(u'~') || value.contains(u'{') || value.contains(u'@') || value.contains(u'$');
}

// Attributes whose value is a comma-separated list of numbers.
bool takesList(const QString &attribute)
{
    return attribute == u"typeid"_qs || attribute == u"notypeid"_qs || attribute == u"mytypeid"_qs
        || attribute == u"idlist"_qs || attribute == u"limit"_qs;
}

QString phpName(bool php8) { return php8 ? u"PHP 8"_qs : u"PHP 5.6/7"_qs; }

// What an outcome means, in words.
QString describe(const facts::Outcome &o, bool php8)
{
    switch (o.effect) {
    case facts::Effect::Works:
        return u"照常工作"_qs;
    case facts::Effect::Nothing:
        return u"这个标签什么也不输出"_qs;
    case facts::Effect::SqlError:
        return php8 ? u"MySQL 报错，页面生成中断（PHP 8 把数据库错误当作致命错误）"_qs
                    : u"MySQL 报错，这个标签什么也不输出"_qs;
    case facts::Effect::Fatal:
        return o.what.empty() ? u"PHP 致命错误，页面生成中断"_qs
                              : u"PHP 致命错误（%1），页面生成中断"_qs.arg(fromView(o.what));
    case facts::Effect::Loop:
        return u"陷入死循环，页面一直生成到 PHP 的时间上限"_qs;
    case facts::Effect::Changed:
        return fromView(o.what);
    }
    return {};
}

// How bad an outcome is: nullopt when there is nothing to say.
std::optional<Severity> levelOf(const facts::Outcome &o)
{
    switch (o.level) {
    case facts::Level::None:
        return std::nullopt;
    case facts::Level::Note:
        return Severity::Note;
    case facts::Level::Warning:
        return Severity::Warning;
    case facts::Level::Error:
        return Severity::Error;
    case facts::Level::ByEffect:
        break;
    }
    return o.effect == facts::Effect::Works || o.effect == facts::Effect::Changed ? std::nullopt
                                                                                  : std::optional(Severity::Error);
}

// A finding of a fact that may differ by PHP version: for a version named,
// exactly what happens there; without one, an error only where every
// version breaks, and otherwise a warning that names where it breaks and
// says what happens on the others.
struct Verdict {
    std::optional<Severity> severity;
    QString what;
};
Verdict verdict(const facts::Outcome &php7, const facts::Outcome &php8, const std::optional<PhpVersion> &php)
{
    if (php) {
        const facts::Outcome &o = php->isPhp8() ? php8 : php7;
        return {levelOf(o), u"%1（PHP %2）"_qs.arg(describe(o, php->isPhp8()), php->text())};
    }
    const std::optional<Severity> l7 = levelOf(php7), l8 = levelOf(php8);
    if (!l7 && !l8)
        return {};
    const auto rank = [](std::optional<Severity> s) {
        return !s ? 0 : *s == Severity::Note ? 1 : *s == Severity::Warning ? 2 : 3;
    };
    if (php7.effect == php8.effect && php7.what == php8.what && php7.effect != facts::Effect::SqlError)
        return {rank(l7) >= rank(l8) ? l7 : l8, u"%1（PHP 5.6 到 8 都如此）"_qs.arg(describe(php7, false))};
    if (php7.effect == facts::Effect::SqlError && php8.effect == facts::Effect::SqlError)
        return {Severity::Error, u"MySQL 报错：PHP 5.6/7 上这个标签什么也不输出，PHP 8 上页面生成中断"_qs};
    // The worse version first.
    const bool eightWorse = rank(l8) >= rank(l7);
    const facts::Outcome &worse = eightWorse ? php8 : php7, &other = eightWorse ? php7 : php8;
    std::optional<Severity> severity = std::max(rank(l7), rank(l8)) == 3 && std::min(rank(l7), rank(l8)) < 3
        ? std::optional(Severity::Warning)
        : (eightWorse ? l8 : l7);
    return {severity,
            u"%1：%2；%3：%4"_qs.arg(phpName(eightWorse), describe(worse, eightWorse), phpName(!eightWorse),
                                     describe(other, !eightWorse))};
}

QString useText(facts::Use use)
{
    switch (use) {
    case facts::Use::SqlUnquoted:
        return u"原样拼进 SQL 语句"_qs;
    case facts::Use::SqlQuoted:
        return u"加引号放进 SQL 语句"_qs;
    case facts::Use::ComparedToZero:
        return u"先与 0 比较"_qs;
    case facts::Use::Arithmetic:
        return u"拿来计算"_qs;
    case facts::Use::Text:
        return u"当作截取的长度"_qs;
    case facts::Use::IntCast:
        return u"转成整数"_qs;
    case facts::Use::Other:
        break;
    }
    return {};
}

const facts::ValueFact *valueFact(const QString &tag, const QString &attribute, facts::Holds holds)
{
    // Looked up for every attribute of every tag: indexed once.
    static const QHash<QString, const facts::ValueFact *> byKey = [] {
        QHash<QString, const facts::ValueFact *> out;
        for (const facts::ValueFact &f : facts::values)
            out.insert(fromView(f.tag) + u'\n' + fromView(f.attribute) + u'\n' + QString::number(int(f.holds)), &f);
        return out;
    }();
    return byKey.value(tag + u'\n' + attribute + u'\n' + QString::number(int(holds)));
}

// The reference, indexed once by tag name: asking the reference row by row
// for every tag of a big template would cost more than the parse.
struct Index {
    struct Tag {
        QStringList attributes;
        QHash<QString, QStringList> values;  // by attribute
        QStringList fields;
        QHash<QString, const facts::AttributeFact *> ignored;  // read and then ignored, by attribute
        bool site = false;        // learned from the site's own tag library or configuration
        bool openFields = false;  // its rows also carry the site's own columns
    };
    QHash<QString, Tag> tags;
    QStringList tagNames;

    Index()
    {
        for (const reference::Entry *e : knowledge::tags()) {
            const QString name = fromView(e->tag).toLower();
            if (tags.contains(name))
                continue;
            tagNames << name;
            Tag &t = tags[name];
            for (const reference::Entry *a : knowledge::attributes(name)) {
                const QString attribute = fromView(a->name).toLower();
                t.attributes << attribute;
                QStringList values;
                for (const reference::Entry *v : knowledge::values(name, attribute))
                    values << knowledge::valueName(*v);
                if (!values.isEmpty())
                    t.values.insert(attribute, values);
            }
            t.fields = namesOf(knowledge::fields(name));
            t.openFields = hasOpenFields(name);
        }
        // The fields the libraries really hand their inner templates.
        for (const facts::BlockFields &b : facts::blockFields) {
            Tag &t = tags[fromView(b.tag)];
            for (const QString &field : fromView(b.fields).split(u','))
                if (!t.fields.contains(field))
                    t.fields << field;
        }
        for (const facts::AttributeFact &fact : facts::attributes) {
            const auto t = tags.find(fromView(fact.tag));
            if (fact.read == facts::Read::Ignored && t != tags.end() && !t->ignored.contains(fromView(fact.attribute)))
                t->ignored.insert(fromView(fact.attribute), &fact);
        }
    }
    const Tag *tag(const QString &name) const
    {
        const auto it = tags.constFind(name);
        return it == tags.cend() ? nullptr : &*it;
    }
};

const Index &index()
{
    static const Index built;
    return built;
}

class Checker {
public:
    Checker(const QString &text, const CheckOptions &options) : text(text), options(options)
    {
        if (options.site)
            learnSiteTags(*options.site);
    }

    QList<Finding> run()
    {
        // DedeTemplate, LURD and plain PHP files have rules of their own (dedetemplate.cpp).
        if (const Engine engine = engineFor(text, options); engine == Engine::Page || engine == Engine::Inner) {
            ParseOptions parse;
            parse.libraries = siteReadings;
            if (engine == Engine::Inner) {
                // A templets/system file is the inner template of the tag that
                // loads it; part_channelartlist.htm is a page.
                const QString file = QFileInfo(options.filePath).fileName().toLower();
                innerOf = u"*"_qs;
                for (const facts::SystemTemplate &st : facts::systemTemplates) {
                    if (fromView(st.file) == file)
                        innerOf = fromView(st.tag);
                }
                if (!innerOf.isEmpty())
                    parse.topLevel = Namespace::Field;
            }
            tags = parseTemplate(text, parse);
            for (int i = 0; i < tags.size(); ++i)
                checkTag(i);
            checkOutside();
            checkReadings();
        } else {
            findings = checkOtherEngine(engine, text, options.filePath);
        }
        checkPhpFields();
        std::stable_sort(findings.begin(), findings.end(),
                         [](const Finding &a, const Finding &b) { return a.start < b.start; });
        suppress();
        applySeverities();
        locate(text, findings);
        return findings;
    }

private:
    const QString &text;
    const CheckOptions &options;
    QList<TagNode> tags;
    QList<Finding> findings;
    int suggestions = 0;  // "did you mean" costs a walk over the names: a bounded number of times
    // The tags the site's own libraries add or change, over DedeCMS's own.
    QHash<QString, Index::Tag> siteTags;
    QStringList tagNames;         // every known tag, for "did you mean"
    bool afterSwallowed = false;  // the attribute before ran on into this one
    // An inner template on its own: the tag that loads it ("*" when no tag
    // is known to); empty for a page.
    QString innerOf;
    QHash<QString, InnerReading> siteReadings;  // how the site's own libraries read their inner templates

    void learnSiteTags(const Site &site)
    {
        for (const SiteTag &s : site.tags) {
            // DedeCMS's own libraries are read as the parser knows them; a
            // site's copy of one changes that only where its configuration says.
            if (!index().tag(s.name) || s.innerGiven)
                siteReadings.insert(s.name,
                                    s.inner == InnerRead::Fields     ? InnerReading::Fields
                                        : s.inner == InnerRead::Tags ? InnerReading::PageTags
                                                                     : InnerReading::Php);
            const Index::Tag *stock = index().tag(s.name);
            const bool adds = !stock || !s.fields.isEmpty()
                || std::any_of(s.attributes.cbegin(), s.attributes.cend(),
                               [&](const QString &a) { return !stock->attributes.contains(a); });
            if (!adds)
                continue;
            Index::Tag merged = stock ? *stock : Index::Tag{};
            for (const QString &a : s.attributes) {
                if (!merged.attributes.contains(a))
                    merged.attributes << a;
            }
            if (!s.fields.isEmpty())
                merged.fields = s.fields;
            // A tag the site adds reads what its library says; nothing tells which attributes it does not read.
            if (!stock && s.attributes.isEmpty())
                merged.attributes.clear();
            merged.site = true;
            siteTags.insert(s.name, std::move(merged));
        }
        if (!siteTags.isEmpty()) {
            tagNames = index().tagNames;
            for (auto it = siteTags.cbegin(); it != siteTags.cend(); ++it) {
                if (!tagNames.contains(it.key()))
                    tagNames << it.key();
            }
        }
    }

    const Index::Tag *knownTag(const QString &name) const
    {
        if (!siteTags.isEmpty()) {
            const auto it = siteTags.constFind(name);
            if (it != siteTags.cend())
                return &*it;
        }
        return index().tag(name);
    }

    const QStringList &allTagNames() const { return siteTags.isEmpty() ? index().tagNames : tagNames; }

    // A configuration's severities: a rule raised, lowered or turned off.
    void applySeverities()
    {
        if (options.severities.isEmpty())
            return;
        findings.removeIf([&](const Finding &f) {
            const auto it = options.severities.constFind(f.rule);
            return it != options.severities.cend() && !it->has_value();
        });
        for (Finding &f : findings) {
            const auto it = options.severities.constFind(f.rule);
            if (it != options.severities.cend())
                f.severity = **it;
        }
    }

    QString guess(const QString &name, const QStringList &names)
    {
        return ++suggestions > 200 ? QString() : nearest(name, names);
    }

    QString at(Span s) const { return text.mid(s.start, s.end - s.start); }

    Finding &add(std::string_view id, Span where, const QString &message)
    {
        Finding f;
        f.start = std::clamp<qsizetype>(where.start, 0, text.size());
        f.end = std::clamp<qsizetype>(where.end, f.start, text.size());
        f.rule = fromView(id);
        f.severity = rule(id).severity;
        f.message = message;
        findings.append(f);
        return findings.last();
    }

    // A finding of a value fact: the severity and the words of the PHP
    // version named, or of every version.
    void reportValue(std::string_view rule, const facts::ValueFact &fact, Span where, const QString &subject)
    {
        const Verdict v = verdict(fact.php7, fact.php8, options.php);
        if (v.severity)
            add(rule, where, u"%1：%2（%3）"_qs.arg(subject, v.what, fromView(fact.source))).severity = *v.severity;
    }

    static Fix fix(Span where, const QString &replacement, const QString &title)
    {
        return Fix{where.start, where.end, replacement, title};
    }

    // The tag's name as written, up to a dot, replaced by `name`.
    Fix renameFix(const TagNode &t, const QString &name) const
    {
        const qsizetype dot = at(t.nameSpan).indexOf(u'.');
        return fix({t.nameSpan.start, dot < 0 ? t.nameSpan.end : t.nameSpan.start + dot}, name,
                   u"改为 %1"_qs.arg(name));
    }

    QString tagText(const TagNode &t) const
    {
        const QString s = at(t.opener);
        return s.size() > 40 ? s.left(40) + u'…' : s;
    }

    void checkTag(int index)
    {
        const TagNode &t = tags[index];
        // A block without its closer took text DedeCMS never reads as tags:
        // what it cut in two is reported there, not tag by tag.
        if (t.space == u"dede"_qs && t.parent >= 0 && !tags[t.parent].closed)
            return;
        switch (t.fault) {
        case TagFault::None:
            break;
        case TagFault::NoName:
            add("syntax", t.opener,
                u"“%1” 后面没有标签名：DedeCMS 从这里起不再解析任何标签，后面的标签全部原样输出"_qs.arg(at(t.opener)));
            return;
        case TagFault::NoEnd: {
            const qsizetype bytes = text.left(t.whole.start).toUtf8().size();
            const QString what =
                u"DedeCMS 在页面最前面打印 “Tag Character postion %1, '%2' Error！”，从这里起不再解析任何标签，后面的内容原样输出"_qs
                    .arg(bytes)
                    .arg(at(t.nameSpan).section(u'.', 0, 0));
            if (t.block && t.space == u"dede"_qs)
                add("unclosed-block", t.opener,
                    u"%1 没有结束标签 {/dede:%2}，后面也没有 “/}”：%3"_qs.arg(tagText(t), t.name, what));
            else
                add("syntax", t.opener,
                    u"%1 既没有以 “/%2” 结束，也没有结束标签：%3"_qs.arg(
                        tagText(t), t.space == u"dede"_qs ? u"}"_qs : u"]"_qs, what));
            return;
        }
        case TagFault::Skipped:
            add("syntax", t.whole,
                t.name.isEmpty() ? u"标签名为空：DedeCMS 跳过这个标签，原样显示在页面上"_qs
                                 : u"标签的属性部分超过 1024 字节：DedeCMS 跳过这个标签，原样显示在页面上"_qs);
            return;
        }

        if (t.space == u"dede"_qs && t.block && !t.closed)
            unclosed(t);
        checkPunctuation(t);
        if (t.space == u"field"_qs) {
            checkField(t);
        } else {
            checkDedeTag(t);
        }
        if (const AttributeNode *a = runsPhp(t)) {
            add("runphp", {a->nameSpan.start, a->valueSpan.end},
                u"runphp='yes'：每次生成页面都执行这个标签里的 PHP 代码；能用 function 就别用 runphp"_qs);
            checkDisabledFunctions(t);
        }
    }

    // A tag the page's own loader fills (rss.htm's rssitem, win_templet.htm's
    // wintitle …).
    bool filledByView(const QString &name) const
    {
        if (options.filePath.isEmpty())
            return false;
        // By the file's name: a copy kept beside the page (a backup of the
        // plus folder) is the same page.
        const QFileInfo file(options.filePath);
        for (const facts::ViewTags &v : facts::viewTags) {
            if (fromView(v.file) == file.fileName().toLower() && fromView(v.tags).split(u',').contains(name))
                return true;
        }
        return false;
    }

    // runphp='yes', compared as DedeCMS does: exactly "yes".
    const AttributeNode *runsPhp(const TagNode &t) const
    {
        const AttributeNode *a = attribute(t, u"runphp");
        return a && a->value == u"yes"_qs ? a : nullptr;
    }

    // RunPHP stops the whole page when the code calls a function of
    // cfg_disable_funs (its default list): the page shows only DedeCMS's
    // "恶意代码" notice.
    void checkDisabledFunctions(const TagNode &t)
    {
        if (t.inner.isEmpty())
            return;
        static const QRegularExpression call(
            u"[^a-z]+['\"]*(phpinfo|eval|assert|exec|passthru|shell_exec|system|proc_open|popen|curl_exec|curl_multi_exec|parse_ini_file|show_source|file_put_contents|fsockopen|fopen|fwrite)['\"]*\\s*\\("_qs,
            QRegularExpression::CaseInsensitiveOption);
        const QString code = u' ' + at(t.inner);
        const auto m = call.match(code);
        if (!m.hasMatch())
            return;
        const qsizetype start = t.inner.start + m.capturedStart(1) - 1;
        add("runphp", {start, start + m.capturedLength(1)},
            u"runphp 的代码里调用了 %1()：它在 DedeCMS 默认禁用的函数里（cfg_disable_funs），生成时整页只显示 “DedeCMS提示：当前页面中存在恶意代码！”（include/dedetag.class.php:690–696）"_qs
                .arg(m.captured(1)))
            .severity = Severity::Error;
    }

    void unclosed(const TagNode &t)
    {
        // The inner template DedeCMS took runs to the next "/}".
        const QString inner = at(t.inner);
        QString lost;
        const qsizetype open = inner.indexOf(u"{dede:");
        if (open >= 0) {
            qsizetype e = open + 6;
            while (e < inner.size() && e < open + 70 && !QStringView(u"/} \t\r\n").contains(inner[e]))
                ++e;
            lost = inner.mid(open, e - open);
        }
        QString message = u"%1 没有结束标签 {/dede:%2}：DedeCMS 把到下一个 “/}” 为止的内容都当作它的内层模板"_qs.arg(
            tagText(t), t.name);
        if (!lost.isEmpty())
            message += u"，其中的 %1 不会输出"_qs.arg(lost);
        add("unclosed-block", t.opener, message).fix =
            fix({t.inner.end, t.inner.end}, u"{/dede:%1}"_qs.arg(at(t.nameSpan)), u"补上 {/dede:%1}"_qs.arg(t.name));
        // The fix above puts the closer where DedeCMS ended the block; that is
        // only a guess where the writer meant it, so it is offered, not forced.
    }

    // Full-width quotes, equals signs and commas outside quoted values.
    void checkPunctuation(const TagNode &t)
    {
        const auto inQuoted = [&](qsizetype i) {
            return std::any_of(t.attributes.cbegin(), t.attributes.cend(), [&](const AttributeNode &a) {
                return !a.quote.isNull() && i >= a.valueSpan.start && i < a.valueSpan.end;
            });
        };
        qsizetype first = -1, last = -1;
        qsizetype punctFirst = -1, punctLast = -1;
        for (qsizetype i = t.nameSpan.end; i < t.opener.end; ++i) {
            const QChar c = text[i];
            const bool quote = c == u'“' || c == u'”' || c == u'‘' || c == u'’';
            const bool punct = c == u'＝' || c == u'，';
            if ((!quote && !punct) || inQuoted(i))
                continue;
            if (quote) {
                if (first < 0)
                    first = i;
                last = i;
            } else {
                if (punctFirst < 0)
                    punctFirst = i;
                punctLast = i;
            }
        }
        if (first >= 0) {
            const Span where{first, last + 1};
            QString mended = at(where);
            mended.replace(u'“', u'"').replace(u'”', u'"').replace(u'‘', u'\'').replace(u'’', u'\'');
            add("fullwidth-quote", where,
                u"全角引号 “ ” ‘ ’ 不是引号：DedeCMS 把它们连同后面的字读进属性值，属性取不到想要的值"_qs)
                .fix = fix(where, mended, u"改为半角引号"_qs);
        }
        if (punctFirst >= 0) {
            const Span where{punctFirst, punctLast + 1};
            QString mended = at(where);
            mended.replace(u'＝', u'=').replace(u'，', u' ');
            add("punctuation-in-tag", where,
                u"标签里有全角的 ＝ 或 ，：DedeCMS 只认半角 = 分隔属性名和值、空格分隔属性，这个属性读不到"_qs)
                .fix = fix(where, mended, u"改为半角"_qs);
        }
    }

    bool hasPunctuation(const TagNode &t) const
    {
        for (qsizetype i = t.nameSpan.end; i < t.opener.end; ++i) {
            const QChar c = text[i];
            if (c == u'“' || c == u'”' || c == u'‘' || c == u'’' || c == u'＝' || c == u'，')
                return true;
        }
        return false;
    }

    void checkDedeTag(const TagNode &t)
    {
        const QString lib = libraryOf(t.name);
        // A tag of any name with runphp='yes' is a PHP block: GetResult runs
        // its code whatever the name (include/dedetag.class.php:663).
        if (!knownTag(t.name) && (runsPhp(t) || filledByView(t.name)))
            return;
        if (!knownTag(t.name)) {
            QString message = u"没有 %1 这个标签：DedeCMS 只填有标签库文件的标签，这里什么也不输出"_qs.arg(t.name);
            const QString guess = this->guess(t.name, allTagNames());
            Finding &f = add("unknown-tag", t.nameSpan, message);
            if (!guess.isEmpty()) {
                f.message += u"。是不是 %1？"_qs.arg(guess);
                f.fix = renameFix(t, guess);
                // The closer repeats the name; DedeCMS finds it only if it matches.
            }
            return;
        }
        for (const facts::TagFact &b : facts::brokenTags) {
            if (QAnyStringView::compare(QUtf8StringView(b.tag.data(), qsizetype(b.tag.size())), lib) != 0)
                continue;
            const Verdict v = verdict(b.php7, b.php8, options.php);
            if (v.severity)
                add("broken-tag", t.nameSpan, u"%1 标签库本身有错：%2（%3）"_qs.arg(lib, v.what, fromView(b.source)))
                    .severity = *v.severity;
        }
        if (lib == u"php"_qs)
            add("php-tag", t.nameSpan,
                u"{dede:php} 在 DedeCMS 默认禁用的标签里（cfg_disable_tags），这里什么也不输出；若在后台解禁，每次生成页面都会执行其中的 PHP 代码"_qs);
        if (lib == u"include"_qs)
            checkInclude(t);
        if (lib == u"arclist"_qs || lib == u"arclistsg"_qs) {
            const AttributeNode *add_ = attribute(t, u"addfields");
            const AttributeNode *channel = attribute(t, u"channelid");
            if (add_ && !add_->value.trimmed().isEmpty() && (!channel || channel->value.trimmed().isEmpty()))
                add("addfields-without-channelid", add_->nameSpan,
                    u"addfields 只在写了 channelid 时才取附加表的字段（arclist.lib.php:378），这些字段输出为空"_qs);
        }

        const QStringList &known = knownTag(t.name)->attributes;
        const bool punctuated = hasPunctuation(t);
        afterSwallowed = false;
        for (const AttributeNode &a : t.attributes)
            checkAttribute(t, a, known, punctuated);
    }

    const AttributeNode *attribute(const TagNode &t, QStringView name) const
    {
        const AttributeNode *found = nullptr;
        for (const AttributeNode &a : t.attributes) {
            if (a.assigned && a.name == name)
                found = &a;  // the last one written is the one DedeCMS keeps
        }
        return found;
    }

    // `punctuated`: the tag holds full-width punctuation, which has a finding of its own.
    void checkAttribute(const TagNode &t, const AttributeNode &a, const QStringList &known, bool punctuated)
    {
        if (a.name == u"/"_qs && a.value.isEmpty())
            return;  // "/}" read as part of the tag part; the block itself is what matters
        // What follows a value that ran on into the next attribute is the rest of that slip.
        const bool restOfSlip = std::exchange(afterSwallowed, false);
        if (!isPlainName(a.name) || !a.assigned) {
            if (!punctuated && !restOfSlip)
                malformed(t, a, known);
            return;
        }
        if (!a.quote.isNull() && swallowed(a, known)) {
            afterSwallowed = true;
            return;
        }
        if (a.name == u"function"_qs || a.name == u"runphp"_qs)
            return;  // every tag takes these
        // Read and then ignored, as the facts table says.
        if (const facts::AttributeFact *fact = knownTag(t.name)->ignored.value(a.name)) {
            add("ignored-attribute", a.nameSpan,
                u"%1 的 %2 不起作用：%3（%4）"_qs.arg(t.name, a.name, fromView(fact->note), fromView(fact->source)));
            return;
        }
        if (!known.isEmpty() && !known.contains(a.name)) {
            if (t.name == u"field"_qs || t.name == u"global"_qs)
                return;
            Finding &f =
                add("unknown-attribute", a.nameSpan, u"%1 标签不读 %2 这个属性，写了也不起作用"_qs.arg(t.name, a.name));
            const QString guess = this->guess(a.name, known);
            if (!guess.isEmpty()) {
                f.message += u"。是不是 %1？"_qs.arg(guess);
                f.fix = fix(a.nameSpan, guess, u"改为 %1"_qs.arg(guess));
            }
            return;
        }
        checkValue(t, a, punctuated);
    }

    // Whether the tag reads `name`: every name when nothing is known of what it reads.
    static bool reads(const QStringList &known, const QString &name) { return known.isEmpty() || known.contains(name); }

    // An attribute DedeCMS cannot read as written. Stray text that takes no
    // attribute with it changes nothing; text that joins the next
    // attribute's name to it loses that attribute.
    void malformed(const TagNode &t, const AttributeNode &a, const QStringList &known)
    {
        const Span where = a.nameSpan.isEmpty() ? t.opener : a.nameSpan;
        if (a.name.isEmpty()) {
            add("syntax", where, u"“=” 前面没有属性名：DedeCMS 读不出这个属性，这个值不起作用"_qs);
            return;
        }
        // The name DedeCMS stores is the whole run up to "=": its last word
        // is the attribute the writer meant.
        const QStringList words = a.name.split(u' ', Qt::SkipEmptyParts);
        QString meant = words.isEmpty() ? QString() : words.last();
        meant.remove(QRegularExpression(u"[^a-z0-9_\\-]"_qs));
        if (a.assigned && isPlainName(meant) && reads(known, meant)) {
            add("swallowed-attribute", where,
                words.size() > 1 ? u"“%1” 被读成一个属性名（%2 没有 “=值”）：%3 读不到，当作没写"_qs.arg(
                    a.name, QStringList(words.mid(0, words.size() - 1)).join(u' '), meant)
                                 : u"“%1” 被读成属性名：%2 读不到，当作没写"_qs.arg(a.name, meant));
            return;
        }
        if (!a.assigned && isPlainName(a.name) && reads(known, a.name) && !known.isEmpty()) {
            add("swallowed-attribute", where,
                u"%1 没有 “=值”：DedeCMS 存下的是没有值的 “%1”，标签读不到 %1，按默认处理"_qs.arg(a.name))
                .severity = Severity::Warning;
            return;
        }
        add("stray-text", where,
            u"多余的 “%1”：DedeCMS 把它当作一个没有用的属性，标签的其他属性照常读取"_qs.arg(a.name));
    }

    // A quoted value that runs on into the next attribute ("reid='43 type='self'"):
    // its closing quote is missing, so the next attribute's name is read into it.
    bool swallowed(const AttributeNode &a, const QStringList &known)
    {
        static const QRegularExpression tail(u"\\s([A-Za-z_][A-Za-z0-9_\\-]*)\\s*=\\s*\\z"_qs);
        const auto m = tail.match(a.value);
        if (!m.hasMatch())
            return false;
        const QString lost = m.captured(1).toLower();
        if (!reads(known, lost))
            return false;
        add("swallowed-attribute", a.valueSpan,
            u"%1 的值缺了结束引号：DedeCMS 读到的 %1 是 “%2”，%3 读不到，当作没写"_qs.arg(a.name, a.value, lost));
        return true;
    }

    // A value as the tag's library takes it, for the PHP version named (or for every version).
    void checkValue(const TagNode &t, const AttributeNode &a, bool punctuated)
    {
        const QString lib = libraryOf(t.name);
        const QString value = a.value;
        const Span where =
            value.isEmpty() ? Span{a.nameSpan.start, std::max(a.valueSpan.end, a.nameSpan.end)} : a.valueSpan;
        if (value.isEmpty()) {
            if (const facts::ValueFact *f = valueFact(lib, a.name, facts::Holds::Empty))
                reportValue("empty-value", *f, where, u"%1='' 是空值，标签库只在属性没写时才用默认值"_qs.arg(a.name));
            return;
        }
        if (isDynamic(value) || punctuated)
            return;  // the punctuation finding says what is wrong with it
        // Attributes that take a number: what a word does there.
        if (const facts::ValueFact *word = valueFact(lib, a.name, facts::Holds::Word)) {
            const bool number = takesList(a.name) ? isNumberList(value) : isNumber(value);
            if (number
                || (a.name == u"typeid"_qs && value == u"top"_qs
                    && (lib == u"arclist"_qs || lib == u"channelartlist"_qs)))
                return;
            const QString shown = value.size() > 40 ? value.left(40) + u'…' : value;
            if (value.compare(u"all", Qt::CaseInsensitive) == 0) {
                if (const facts::ValueFact *all = valueFact(lib, a.name, facts::Holds::All)) {
                    reportValue("not-a-number", *all, where, u"%1='%2'"_qs.arg(a.name, shown));
                    return;
                }
            }
            const QChar first = value.startsWith(u'-') && value.size() > 1 ? value.at(1) : value.front();
            if (first.isDigit()) {
                // Digits and then more ('5abc', '10,abc', '-1'): PHP compares and
                // counts with the leading number, but SQL takes the whole text.
                // A list of category ids ends up in "IN (…)" unquoted whatever it was compared with.
                if (word->use == facts::Use::SqlUnquoted
                    || (word->use == facts::Use::ComparedToZero && takesList(a.name)
                        && (lib == u"arclist"_qs || lib == u"arclistsg"_qs || lib == u"likearticle"_qs))) {
                    const facts::ValueFact sql{word->tag,
                                               word->attribute,
                                               word->holds,
                                               facts::Use::SqlUnquoted,
                                               {facts::Effect::SqlError, facts::Level::ByEffect, {}},
                                               {facts::Effect::SqlError, facts::Level::ByEffect, {}},
                                               word->source};
                    reportValue(
                        "not-a-number", sql, where,
                        u"%1='%2' 不是%3，原样拼进 SQL 语句"_qs.arg(
                            a.name, shown, value.startsWith(u'-') && isNumber(value) ? u"正数"_qs : u"数字"_qs));
                }
                return;
            }
            reportValue("not-a-number", *word, where,
                        u"%1='%2' 不是数字，%3"_qs.arg(a.name, shown, useText(word->use)));
            return;
        }
        const Index::Tag *known = knownTag(t.name);
        if (!known || !known->values.contains(a.name))
            return;
        const QStringList allowed = known->values.value(a.name);
        // Values read piece by piece: flag letters split on commas; listitem
        // and arclist's type matched with preg_match, so a piece counts when
        // it holds one of the names anywhere ("previous" holds "pre").
        const bool matched = a.name == u"listitem"_qs || (lib == u"arclist"_qs && a.name == u"type"_qs);
        const bool several = matched || a.name == u"flag"_qs || a.name == u"noflag"_qs;
        static const QRegularExpression separators(u"[,\\s]+"_qs);
        QList<Span> pieces;
        if (!several) {
            pieces << a.valueSpan;
        } else {
            const QRegularExpression &split = a.name == u"listitem"_qs ? separators : QRegularExpression();
            qsizetype from = 0;
            const auto piece = [&](qsizetype start, qsizetype end) {
                while (start < end && a.value[start].isSpace())
                    ++start;
                while (end > start && a.value[end - 1].isSpace())
                    --end;
                if (end > start)
                    pieces << Span{a.valueSpan.start + start, a.valueSpan.start + end};
            };
            if (split.isValid() && !split.pattern().isEmpty()) {
                for (auto it = split.globalMatch(a.value); it.hasNext();) {
                    const auto m = it.next();
                    piece(from, m.capturedStart());
                    from = m.capturedEnd();
                }
            } else {
                for (qsizetype comma = a.value.indexOf(u','); comma >= 0; comma = a.value.indexOf(u',', from)) {
                    piece(from, comma);
                    from = comma + 1;
                }
            }
            piece(from, a.value.size());
        }
        if (a.name == u"flag"_qs && (lib == u"arclist"_qs || lib == u"arclistsg"_qs)
            && QRegularExpression(u"\\s,|,\\s"_qs).match(a.value).hasMatch()) {
            add("bad-value", a.valueSpan,
                u"flag 的逗号旁边有空格：DedeCMS 不去掉空格，按 “ h” 这样的属性去找，没有文档带它，这个标签什么也不输出（include/taglib/arclist.lib.php:251）"_qs)
                .severity = Severity::Error;
            return;
        }
        for (const Span &where : pieces) {
            const QString word = at(where);
            if (allowed.contains(word, Qt::CaseInsensitive))
                continue;
            if (matched && std::any_of(allowed.cbegin(), allowed.cend(), [&](const QString &v) {
                    return word.contains(v, Qt::CaseInsensitive);
                }))
                continue;
            if (a.name == u"orderway"_qs) {
                const facts::Outcome sql{facts::Effect::SqlError, facts::Level::ByEffect, {}};
                const Verdict v = verdict(sql, sql, options.php);
                Finding &f = add("bad-value", where,
                                 u"orderway 只能是 desc 或 asc：“%1” 原样拼进 ORDER BY，%2"_qs.arg(word, v.what));
                f.severity = Severity::Error;
                const QString guess = this->guess(word.toLower(), allowed);
                if (!guess.isEmpty())
                    f.fix = fix(where, guess, u"改为 %1"_qs.arg(guess));
                continue;
            }
            if (a.name == u"flag"_qs && (lib == u"arclist"_qs || lib == u"arclistsg"_qs)) {
                // Each letter is one more FIND_IN_SET(…) that a document must pass.
                // flag is a SET column of the eight attributes; a site may have
                // added letters of its own to it, which no template shows.
                Finding &f = add(
                    "bad-value", where,
                    u"flag 的 “%1” 不是 DedeCMS 的文档属性（%2）：每一项都加一个 FIND_IN_SET('%1', flag) 条件，除非网站给 flag 列加了这个属性，没有文档带它，这个标签什么也不输出（include/taglib/arclist.lib.php:252）"_qs
                        .arg(word, allowed.join(u'、')));
                const QString guess = this->guess(word.toLower(), allowed);
                if (!guess.isEmpty())
                    f.fix = fix(where, guess, u"改为 %1"_qs.arg(guess));
                continue;
            }
            QString message = a.name == u"listitem"_qs
                ? u"listitem 里的 “%1” 不含任何一部分的名字（%2）：DedeCMS 逐项用 preg_match 在整个值里找这些名字，这一项什么也不加"_qs
                      .arg(word, allowed.join(u'、'))
                : u"%1 的值 “%2” 不在可选范围（%3）内：DedeCMS 不认识它，按默认处理"_qs.arg(a.name, word,
                                                                                            allowed.join(u'、'));
            Finding &f = add("bad-value", where, message);
            const QString guess = this->guess(word.toLower(), allowed);
            if (!guess.isEmpty()) {
                f.message += u"。是不是 %1？"_qs.arg(guess);
                f.fix = fix(where, guess, u"改为 %1"_qs.arg(guess));
            }
        }
    }

    void checkField(const TagNode &t)
    {
        if (t.name == u"global"_qs || t.name == u"array"_qs || t.name == u"field"_qs || t.name.isEmpty())
            return;
        if (t.parent < 0) {
            if (!innerOf.isEmpty() && innerOf != u"*"_qs)
                checkFieldName(t, innerOf, nullptr);
            return;
        }
        const TagNode &block = tags[t.parent];
        // A page field or a runphp block hands its inner template to PHP, not to a field list.
        if (block.name == u"field"_qs || block.name == u"global"_qs || runsPhp(block))
            return;
        checkFieldName(t, fieldsOf(block.name), &block);
    }

    // A [field:…] of the rows of `source` (the block's library), in `block`'s
    // inner template, or at the top level of an inner template on its own.
    void checkFieldName(const TagNode &t, const QString &source, const TagNode *block)
    {
        if (source == u"flink"_qs) {
            checkFlinkField(t);
            return;
        }
        const Index::Tag *known = knownTag(source);
        if (!known || known->fields.isEmpty())
            return;
        const QStringList &names = known->fields;
        if (names.contains(t.name, Qt::CaseInsensitive))
            return;
        if (block) {
            for (const AttributeNode &a : block->attributes) {
                if (a.name == u"addfields"_qs) {
                    for (const QString &n : a.value.split(u','))
                        if (n.trimmed().compare(t.name, Qt::CaseInsensitive) == 0)
                            return;
                }
            }
        }
        const QString guess = this->guess(t.name, names);
        if (known->openFields || known->site) {
            // The site's own columns may be named here; a slip of one letter
            // from a field the block always gives is still worth a word.
            if (!guess.isEmpty() && editDistance(t.name, guess) == 1 && !isChannelField(t.name))
                add("unknown-field", t.nameSpan,
                    u"%1 的固定字段里没有 [field:%2/]（除非是网站自己加的字段）：是不是 %3？"_qs.arg(source, t.name,
                                                                                                     guess))
                    .severity = Severity::Note;
            return;
        }
        Finding &f =
            add("unknown-field", t.nameSpan, u"%1 不提供 [field:%2/] 这个字段，这里输出为空"_qs.arg(source, t.name));
        if (!guess.isEmpty()) {
            f.message += u"。是不是 %1？"_qs.arg(guess);
            f.fix = renameFix(t, guess);
        }
    }

    // A field of one of DedeCMS's default channel tables (softrank of the
    // soft channel …), which a list of that channel may carry.
    static bool isChannelField(const QString &name)
    {
        static const QSet<QString> names = [] {
            QSet<QString> out;
            for (const reference::Entry *e : knowledge::pageFields())
                out.insert(fromView(e->name).toLower());
            return out;
        }();
        return names.contains(name.toLower());
    }

    // flink fills its inner template by four fixed replacements, not by a
    // field parser: [field:url/], [field:webname/] and [field:logo/] take the
    // row attribute as if it were the link's row.
    void checkFlinkField(const TagNode &t)
    {
        if (t.name == u"link"_qs && t.attributes.isEmpty())
            return;
        if (t.name == u"url"_qs || t.name == u"webname"_qs || t.name == u"logo"_qs) {
            const facts::Outcome php7{facts::Effect::Changed, facts::Level::Error,
                                      "输出的是 row 属性的第一个字，不是链接的内容"};
            const facts::Outcome php8{facts::Effect::Fatal, facts::Level::ByEffect,
                                      "Cannot access offset of type string on string"};
            const Verdict v = verdict(php7, php8, options.php);
            if (v.severity)
                add("unknown-field", t.nameSpan,
                    u"flink 的 [field:%1/]：%2；只有 [field:link/] 可靠（include/taglib/flink.lib.php:141）"_qs.arg(
                        t.name, v.what))
                    .severity = *v.severity;
            return;
        }
        add("unknown-field", t.whole,
            u"flink 只替换 [field:url/]、[field:webname/]、[field:logo/] 和 [field:link/]，不读属性和 function：%1 原样显示在页面上（include/taglib/flink.lib.php:141–144）"_qs
                .arg(at(t.whole)))
            .severity = Severity::Error;
    }

    // IncludeFile: DEDEROOT/templets/NAME, then DEDEROOT/templets/STYLE/NAME,
    // STYLE being the site's cfg_df_style; never beside the including file.
    void checkInclude(const TagNode &t)
    {
        if (options.filePath.isEmpty())
            return;
        const AttributeNode *file = attribute(t, u"file");
        if (!file || file->value.isEmpty())
            file = attribute(t, u"filename");
        if (!file || file->value.isEmpty() || isDynamic(file->value))
            return;
        const QString styleName = !options.style.isEmpty() ? options.style
            : options.site                                 ? options.site->style
                                                           : QString();
        const IncludeFolders folders =
            includeFolders(options.filePath, styleName, options.site ? options.site->root : QString());
        const QDir templets(folders.templets), style(folders.style);
        const QString name = file->value;
        if (QFileInfo(templets.filePath(name)).isFile() || QFileInfo(style.filePath(name)).isFile())
            return;
        const Span where = file->valueSpan.isEmpty() ? t.opener : file->valueSpan;
        const QString shown = folders.underTemplets
            ? u"templets/ 和 templets/%1/"_qs.arg(style.dirName())
            : u"%1 和 %2"_qs.arg(QDir::toNativeSeparators(templets.path()), QDir::toNativeSeparators(style.path()));
        if (folders.underTemplets) {
            // Another style folder may hold it: found only if that style is the site's.
            const QStringList styles = templets.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString &other : styles) {
                if (other == style.dirName() || !QFileInfo(templets.filePath(other + u'/' + name)).isFile())
                    continue;
                Finding &f =
                    add("missing-include", where,
                        u"%1 只在 templets/%2/ 里：DedeCMS 在 %3 里找，网站的模板风格（cfg_df_style）是 %2 "
                        u"时才找得到，否则页面上这里显示 “无法在这个位置找到： %1”"_qs.arg(name, other, shown));
                f.severity = Severity::Note;
                return;
            }
        }
        add("missing-include", where,
            u"找不到 %1（在 %2 里都没有）：页面上这里显示 “无法在这个位置找到： %1”"_qs.arg(name, shown));
    }

    // Closers and field tags that no block holds.
    void checkOutside()
    {
        QList<Span> tops;
        for (const TagNode &t : tags) {
            if (t.parent < 0 && (t.fault == TagFault::None || t.fault == TagFault::Skipped))
                tops.append(t.whole);
        }
        // After a tag DedeCMS gives up on, nothing is read; such text is reported once there.
        qsizetype stop = text.size();
        for (const TagNode &t : tags) {
            if (t.parent < 0 && (t.fault == TagFault::NoEnd || t.fault == TagFault::NoName))
                stop = std::min(stop, t.whole.start);
        }
        const auto outside = [&](const QString &needle, auto report) {
            qsizetype k = 0;
            for (qsizetype at = findText(text, needle); at >= 0 && at < stop; at = findText(text, needle, at + 1)) {
                while (k < tops.size() && tops[k].end <= at)
                    ++k;
                if (k < tops.size() && tops[k].contains(at))
                    continue;
                report(at);
            }
        };
        outside(u"{/dede:"_qs, [&](qsizetype at) {
            qsizetype e = at + 7;
            while (e < text.size() && e < at + 80 && text[e] != u'}' && text[e] != u'{')
                ++e;
            const qsizetype end = e < text.size() && text[e] == u'}' ? e + 1 : e;
            add("stray-closer", {at, end},
                u"%1 没有对应的开始标签：DedeCMS 把它原样留在页面上"_qs.arg(text.mid(at, end - at)));
        });
        if (!innerOf.isEmpty())
            return;  // an inner template's top level is read for [field:…]
        outside(u"[field:"_qs, [&](qsizetype at) {
            qsizetype e = at + 7;
            while (e < text.size() && e < at + 80 && text[e] != u']' && text[e] != u'[')
                ++e;
            const qsizetype end = e < text.size() && text[e] == u']' ? e + 1 : e;
            add("field-outside-block", {at, end},
                u"%1 不在任何块标签里：只有块标签的内层模板才解析 [field:…]，这里原样显示在页面上"_qs.arg(
                    text.mid(at, std::min<qsizetype>(end - at, 60))));
        });
    }

    // What a block's library does not read in its inner template stays text
    // there: a {dede:…} tag inside a block read for [field:…] is printed in
    // every row, a [field:…] inside channelartlist (read as page tags) is
    // printed as it stands. Each marker is placed in its innermost block.
    void checkReadings()
    {
        QList<int> blocks;  // blocks with an inner template, in the order their inner starts
        for (int i = 0; i < tags.size(); ++i) {
            const TagNode &t = tags[i];
            if (t.space == u"dede"_qs && t.fault == TagFault::None && !t.inner.isEmpty())
                blocks << i;
        }
        if (blocks.isEmpty())
            return;
        std::stable_sort(blocks.begin(), blocks.end(),
                         [&](int a, int b) { return tags[a].inner.start < tags[b].inner.start; });
        QSet<qsizetype> parsed;  // where a tag that was read starts
        for (const TagNode &t : tags)
            parsed.insert(t.whole.start);
        const auto sweep = [&](const QString &needle, auto report) {
            QList<int> open;  // the blocks around the place, outermost first
            qsizetype next = 0;
            for (qsizetype at = findText(text, needle); at >= 0; at = findText(text, needle, at + 1)) {
                while (!open.isEmpty() && tags[open.last()].inner.end <= at)
                    open.removeLast();
                while (next < blocks.size() && tags[blocks[next]].inner.start <= at) {
                    const int b = blocks[next++];
                    while (!open.isEmpty() && tags[open.last()].inner.end <= tags[b].inner.start)
                        open.removeLast();
                    open << b;
                }
                while (!open.isEmpty() && !tags[open.last()].inner.contains(at))
                    open.removeLast();
                if (!open.isEmpty() && !parsed.contains(at))
                    report(at, open.last());
            }
        };
        QSet<int> told;  // one finding a block
        sweep(u"{dede:"_qs, [&](qsizetype at, int b) {
            const TagNode &block = tags[b];
            // A block without its closer has its finding, which names what it
            // cut; a block of no tag library (DedeTemplate's datalist in a page)
            // is not read at all.
            if (block.innerReading != InnerReading::Fields || told.contains(b) || !block.closed
                || !readsItsFields(block.name))
                return;
            told.insert(b);
            qsizetype e = at + 6;
            while (e < text.size() && e < at + 70 && !QStringView(u"/} \t\r\n").contains(text[e]))
                ++e;
            const QString name = text.mid(at + 6, e - at - 6).section(u'.', 0, 0).toLower();
            qsizetype close = text.indexOf(u'}', at);
            if (close < 0 || close > at + 200)
                close = e;
            const QString shown = text.mid(at, std::min<qsizetype>(close + 1 - at, 60));
            if (name == block.name && block.closed) {
                // The first of two blocks of a name lost its closer: DedeCMS ends
                // it at the second one's closer.
                add("unclosed-block", block.opener,
                    u"%1 没有自己的结束标签：DedeCMS 把它一直读到后面的 {/dede:%2}，中间的 %3 成了它内层模板里的文字，在每一行原样输出，后一个块不再单独输出"_qs
                        .arg(tagText(block), block.name, shown))
                    .fix = fix({at, at}, u"{/dede:%1}"_qs.arg(this->at(block.nameSpan).section(u'.', 0, 0)),
                               u"在 %1 前补上 {/dede:%2}"_qs.arg(shown.left(20), block.name));
                return;
            }
            add("tag-as-text", {at, std::min(close + 1, block.inner.end)},
                u"%1 的内层模板只解析 [field:…]：%2 不会被解析，在每一行原样输出"_qs.arg(block.name, shown));
        });
        told.clear();
        sweep(u"[field:"_qs, [&](qsizetype at, int b) {
            const TagNode &block = tags[b];
            if (block.innerReading != InnerReading::PageTags || told.contains(b))
                return;
            told.insert(b);
            const qsizetype close = text.indexOf(u']', at);
            const qsizetype end = close < 0 || close > at + 80 ? std::min(at + 7, text.size()) : close + 1;
            add("field-outside-block", {at, end},
                u"%1 的内层模板按页面标签读，不解析 [field:…]：%2 原样显示在页面上；这里写 {dede:field name='…'/}"_qs
                    .arg(block.name, text.mid(at, std::min<qsizetype>(end - at, 60))));
        });
    }

    // Whether a tag's library (or the page view, for list) reads its inner
    // template for [field:…]: a library of DedeCMS's own or of the site.
    bool readsItsFields(const QString &name) const
    {
        const QString lib = libraryOf(name);
        if (lib == u"list"_qs || siteReadings.contains(lib))
            return true;
        return std::any_of(std::begin(facts::libraryTags), std::end(facts::libraryTags),
                           [&](std::string_view t) { return fromView(t) == lib; });
    }

    // PHP in the templates of the comment and guestbook pages. Each pattern
    // is run only where its fixed text occurs.
    void checkPhpFields()
    {
        if (findText(text, u"<?php") >= 0)
            checkEchoedFields();
        if (text.contains(u"homepage", Qt::CaseInsensitive))
            checkHomepageLinks();
    }

    void checkEchoedFields()
    {
        static const QRegularExpression echoMsg(
            u"<\\?php[^?]*?echo\\s+([^;?]*\\$fields\\[\\s*['\"](msg|username|arctitle)['\"]\\s*\\][^;?]*)"_qs);
        for (auto it = echoMsg.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const QString expression = m.captured(1);
            if (expression.contains(u"RemoveXSS") || expression.contains(u"htmlspecialchars"))
                continue;
            add("unfiltered-field", {m.capturedStart(1), m.capturedEnd(1)},
                u"$fields['%1'] 未经过滤直接输出：DedeCMS 自己的评论模板写 RemoveXSS(Quote_replace(…))，否则访客写的 "
                u"HTML 和脚本原样进页面"_qs.arg(m.captured(2)));
        }
    }

    void checkHomepageLinks()
    {
        static const QRegularExpression homepage(
            u"href\\s*=\\s*(['\"])([^'\"<]*)(<\\?php\\s+echo\\s+\\$fields\\[\\s*['\"]homepage['\"]\\s*\\]|\\[field:homepage|\\{dede:field(\\.|\\s+name=['\"])homepage)"_qs,
            QRegularExpression::CaseInsensitiveOption);
        for (auto it = homepage.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(2).contains(u"http://", Qt::CaseInsensitive)
                || m.captured(2).contains(u"https://", Qt::CaseInsensitive))
                continue;
            add("homepage-href", {m.capturedStart(3), m.capturedEnd(3)},
                u"留言者填的主页直接放进 href：TrimMsg 不去掉 “javascript:”，点一下就执行留言者的脚本；DedeCMS "
                u"的留言模板在前面写 http://"_qs)
                .fix = Fix{m.capturedStart(3), m.capturedStart(3), u"http://"_qs, u"前面加上 http://"_qs};
        }
    }

    // <!-- dede-check ignore rule … --> silences the named rules (every rule
    // when none is named) on the line after the comment's line.
    void suppress()
    {
        static const QRegularExpression comment(u"<!--\\s*dede-check\\s+ignore\\b([^>]*?)-->"_qs);
        struct Silence {
            qsizetype lineStart, lineEnd;
            QStringList rules;
        };
        QList<Silence> silences;
        if (findText(text, u"dede-check") < 0)
            return;
        for (auto it = comment.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const qsizetype eol = text.indexOf(u'\n', m.capturedEnd());
            if (eol < 0)
                continue;
            qsizetype next = text.indexOf(u'\n', eol + 1);
            if (next < 0)
                next = text.size();
            silences.append({eol + 1, next, m.captured(1).split(u' ', Qt::SkipEmptyParts)});
        }
        if (silences.isEmpty())
            return;
        findings.removeIf([&](const Finding &f) {
            return std::any_of(silences.cbegin(), silences.cend(), [&](const Silence &s) {
                return f.start >= s.lineStart && f.start <= s.lineEnd
                    && (s.rules.isEmpty() || s.rules.contains(f.rule));
            });
        });
    }
};

}  // namespace

QList<Finding> check(const QString &text, const CheckOptions &options) { return Checker(text, options).run(); }

QList<TextPosition> positionsOf(const QString &text, const QList<qsizetype> &sortedOffsets)
{
    QList<TextPosition> positions;
    positions.reserve(sortedOffsets.size());
    TextPosition at;
    qsizetype i = 0;
    for (const qsizetype offset : sortedOffsets) {
        const qsizetype stop = std::min(offset, text.size());
        for (; i < stop; ++i) {
            if (text[i] == u'\n') {
                ++at.line;
                at.column = 1;
            } else if (!text[i].isLowSurrogate()) {
                ++at.column;
            }
        }
        positions << at;
    }
    return positions;
}

void locate(const QString &text, QList<Finding> &findings)
{
    // One walk over the text for all findings' starts and ends.
    QList<qsizetype> offsets;
    offsets.reserve(findings.size() * 2);
    for (Finding &f : findings) {
        f.start = std::clamp<qsizetype>(f.start, 0, text.size());
        f.end = std::clamp<qsizetype>(f.end, f.start, text.size());
        offsets << f.start << f.end;
    }
    std::sort(offsets.begin(), offsets.end());
    const QList<TextPosition> positions = positionsOf(text, offsets);
    const auto at = [&](qsizetype offset) {
        return positions[std::lower_bound(offsets.cbegin(), offsets.cend(), offset) - offsets.cbegin()];
    };
    for (Finding &f : findings) {
        const TextPosition start = at(f.start), end = at(f.end);
        f.line = start.line;
        f.column = start.column;
        f.endLine = end.line;
        f.endColumn = end.column;
    }
}

IncludeFolders includeFolders(const QString &templatePath, const QString &style, const QString &siteRoot)
{
    IncludeFolders folders;
    const QString root = siteRoot.isEmpty() ? findSiteRoot(templatePath) : siteRoot;
    if (!root.isEmpty()) {
        folders.templets = QDir(root).filePath(u"templets"_qs);
        folders.style = QDir(folders.templets).filePath(style.isEmpty() ? u"default"_qs : style);
        folders.underTemplets = true;
        return folders;
    }
    // No site around it: a template set on its own, whose folder is taken
    // for the style folder it will be put in.
    const QString own = QFileInfo(templatePath).absolutePath();
    folders.style = own;
    folders.templets = QFileInfo(own).path();
    return folders;
}

}  // namespace dede
