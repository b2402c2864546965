#include "dede/check.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include "dede/dedetemplate.h"
#include "dede/facts.h"
#include "dede/knowledge.h"
#include "dede/rules.h"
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
QString fieldsOf(const QString &tag)
{
    const QString lib = libraryOf(tag);
    if (lib == u"likearticle"_qs)
        return u"arclist"_qs;
    // list also fills the channel's own list fields, which only the site's database knows.
    if (lib == u"list"_qs)
        return {};
    return lib;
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

// Attributes that hold numbers: where the library puts them into SQL
// unquoted, a word ends in a MySQL error; elsewhere PHP reads it as 0.
struct NumberAttribute {
    QString name;
    bool list;  // comma-separated numbers
    bool sql;
};
const QList<NumberAttribute> &numberAttributes()
{
    static const QList<NumberAttribute> list{
        {u"row"_qs, false, true},       {u"titlelen"_qs, false, false},    {u"infolen"_qs, false, false},
        {u"imgwidth"_qs, false, false}, {u"imgheight"_qs, false, false},   {u"col"_qs, false, false},
        {u"pagesize"_qs, false, true},  {u"typeid"_qs, true, true},        {u"notypeid"_qs, true, true},
        {u"channelid"_qs, false, true}, {u"idlist"_qs, true, true},        {u"limit"_qs, true, true},
        {u"subday"_qs, false, true},    {u"titlelength"_qs, false, false}, {u"infolength"_qs, false, false},
        {u"mytypeid"_qs, true, true},   {u"num"_qs, false, true},
    };
    return list;
}

// Attributes whose empty value ends in broken SQL: FillAttsDefault fills in
// only an absent attribute, and the library puts the value into the query.
struct EmptyBreaks {
    QString tag, attribute, source;
};
const QList<EmptyBreaks> &emptyBreaks()
{
    static const QList<EmptyBreaks> list{
        {u"loop"_qs, u"row"_qs, u"include/taglib/loop.lib.php:53"_qs},
        {u"flink"_qs, u"row"_qs, u"include/taglib/flink.lib.php:112"_qs},
        {u"sonchannel"_qs, u"row"_qs, u"include/taglib/sonchannel.lib.php:47"_qs},
        {u"memberlist"_qs, u"row"_qs, u"include/taglib/memberlist.lib.php:54"_qs},
        {u"memberlist"_qs, u"orderby"_qs, u"include/taglib/memberlist.lib.php:54"_qs},
        {u"likearticle"_qs, u"row"_qs, u"include/taglib/likearticle.lib.php:130"_qs},
        {u"tag"_qs, u"row"_qs, u"include/taglib/tag.lib.php:79"_qs},
        {u"feedback"_qs, u"row"_qs, u"include/taglib/feedback.lib.php:52"_qs},
        {u"likesgpage"_qs, u"row"_qs, u"include/taglib/likesgpage.lib.php:44"_qs},
        {u"booklist"_qs, u"orderby"_qs, u"include/taglib/booklist.lib.php:98"_qs},
        {u"sql"_qs, u"sql"_qs, u"include/taglib/sql.lib.php"_qs},
    };
    return list;
}

// Tags of 5.7.88 whose library itself is broken.
struct BrokenTag {
    QString tag;
    Severity severity;
    QString message;
};
const QList<BrokenTag> &brokenTags()
{
    static const QList<BrokenTag> list{
        {u"group"_qs, Severity::Error,
         u"group 标签库调用了不存在的 preg()（group.lib.php:44），生成页面时 PHP 致命错误"_qs},
        {u"flinktype"_qs, Severity::Error,
         u"flinktype 标签库每次调用都给 false 赋属性（flinktype.lib.php:58–59）：PHP 8 上是致命错误 “Attempt to "
         u"assign property on bool”，页面生成失败；PHP 7 上只警告"_qs},
        {u"mynews"_qs, Severity::Error,
         u"mynews 标签库在函数里用了 $this（mynews.lib.php:42），在有栏目 ID 的页面上 PHP 致命错误"_qs},
    };
    return list;
}

// The reference, indexed once by tag name: asking the reference row by row
// for every tag of a big template would cost more than the parse.
struct Index {
    struct Tag {
        QStringList attributes;
        QHash<QString, QStringList> values;  // by attribute
        QStringList fields;
        QHash<QString, const facts::AttributeFact *> ignored;  // read and then ignored, by attribute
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
    Checker(const QString &text, const CheckOptions &options) : text(text), options(options) {}

    QList<Finding> run()
    {
        // DedeTemplate, LURD and plain PHP files have rules of their own (dedetemplate.cpp).
        if (const Engine engine = engineFor(text, options); engine == Engine::Page || engine == Engine::Inner) {
            tags = parseTemplate(text);
            for (int i = 0; i < tags.size(); ++i)
                checkTag(i);
            checkOutside();
        } else {
            findings = checkOtherEngine(engine, text, options.filePath);
        }
        checkPhpFields();
        std::stable_sort(findings.begin(), findings.end(),
                         [](const Finding &a, const Finding &b) { return a.start < b.start; });
        suppress();
        locate(text, findings);
        return findings;
    }

private:
    const QString &text;
    const CheckOptions &options;
    QList<TagNode> tags;
    QList<Finding> findings;
    int suggestions = 0;  // "did you mean" costs a walk over the names: a bounded number of times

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
        for (const AttributeNode &a : t.attributes) {
            if (a.name == u"runphp"_qs && a.value.compare(u"yes", Qt::CaseInsensitive) == 0)
                add("runphp", {a.nameSpan.start, a.valueSpan.end},
                    u"runphp='yes'：每次生成页面都执行这个标签里的 PHP 代码；能用 function 就别用 runphp"_qs);
        }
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
        if (!index().tag(t.name)) {
            QString message = u"没有 %1 这个标签：DedeCMS 只填有标签库文件的标签，这里什么也不输出"_qs.arg(t.name);
            const QString guess = this->guess(t.name, index().tagNames);
            Finding &f = add("unknown-tag", t.nameSpan, message);
            if (!guess.isEmpty()) {
                f.message += u"。是不是 %1？"_qs.arg(guess);
                f.fix = renameFix(t, guess);
                // The closer repeats the name; DedeCMS finds it only if it matches.
            }
            return;
        }
        for (const BrokenTag &b : brokenTags()) {
            if (b.tag == lib) {
                Finding &f = add("broken-tag", t.nameSpan, b.message);
                f.severity = b.severity;
            }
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

        const QStringList &known = index().tag(t.name)->attributes;
        const bool punctuated = hasPunctuation(t);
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
        if (!isPlainName(a.name)) {
            if (!punctuated)
                add("syntax", a.nameSpan.isEmpty() ? t.opener : a.nameSpan,
                    a.name.isEmpty() ? u"“=” 前面没有属性名：DedeCMS 读不出这个属性"_qs
                                     : u"DedeCMS 把 “%1” 当作属性名，读不到想要的属性"_qs.arg(a.name));
            return;
        }
        if (!a.assigned) {
            add("syntax", a.nameSpan,
                u"%1 后面没有 “=值”：DedeCMS 以 “ %1” 为名存一个空值，标签读不到这个属性"_qs.arg(a.name));
            return;
        }
        if (a.name == u"function"_qs || a.name == u"runphp"_qs)
            return;  // every tag takes these
        // Read and then ignored, as the facts table says.
        if (const facts::AttributeFact *fact = index().tag(t.name)->ignored.value(a.name)) {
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

    void checkValue(const TagNode &t, const AttributeNode &a, bool punctuated)
    {
        const QString lib = libraryOf(t.name);
        if (a.value.isEmpty()) {
            for (const EmptyBreaks &e : emptyBreaks()) {
                if (e.tag == lib && e.attribute == a.name)
                    add("empty-value", {a.nameSpan.start, std::max(a.valueSpan.end, a.nameSpan.end)},
                        u"%1='' 是空值：标签库只在属性没写时才用默认值，空值拼进 SQL 后语句不完整，MySQL 报错，这里什么也不输出（%2）"_qs
                            .arg(a.name, e.source));
            }
            return;
        }
        if (isDynamic(a.value) || punctuated)
            return;  // the punctuation finding says what is wrong with it
        for (const NumberAttribute &n : numberAttributes()) {
            if (n.name != a.name)
                continue;
            bool ok = n.list ? isNumberList(a.value) : isNumber(a.value);
            if (a.name == u"typeid"_qs && a.value == u"top"_qs)
                ok = true;  // channelartlist and arclist read "top"
            if (!ok)
                add("not-a-number", a.valueSpan,
                    n.sql ? u"%1 要数字，“%2” 会原样拼进 SQL 语句，MySQL 报错，这里什么也不输出"_qs.arg(a.name, a.value)
                          : u"%1 要数字，PHP 把 “%2” 当作 0"_qs.arg(a.name, a.value));
            return;
        }
        const Index::Tag *known = index().tag(t.name);
        if (!known || !known->values.contains(a.name))
            return;
        const QStringList allowed = known->values.value(a.name);
        const bool several = a.name == u"flag"_qs || a.name == u"noflag"_qs || a.name == u"listitem"_qs
            || (lib == u"arclist"_qs && a.name == u"type"_qs);
        const QStringList parts = several ? a.value.split(u',') : QStringList{a.value};
        qsizetype offset = 0;
        for (const QString &part : parts) {
            const QString word = part.trimmed();
            const qsizetype partStart = a.valueSpan.start + offset;
            offset += part.size() + 1;
            if (word.isEmpty() || allowed.contains(word, Qt::CaseInsensitive))
                continue;
            // arclist tells image, commend and spec apart with preg_match: any text holding one is read.
            if (lib == u"arclist"_qs && a.name == u"type"_qs
                && std::any_of(allowed.cbegin(), allowed.cend(),
                               [&](const QString &v) { return word.contains(v, Qt::CaseInsensitive); }))
                continue;
            const qsizetype lead = part.indexOf(word);
            const Span where{partStart + lead, partStart + lead + word.size()};
            const bool sqlBreaks = a.name == u"orderway"_qs;
            QString message = sqlBreaks
                ? u"orderway 只能是 desc 或 asc：“%1” 原样拼进 ORDER BY，MySQL 报错"_qs.arg(word)
                : u"%1 的值 “%2” 不在可选范围（%3）内：DedeCMS 不认识它，按默认处理"_qs.arg(a.name, word,
                                                                                            allowed.join(u'、'));
            Finding &f = add("bad-value", where, message);
            if (sqlBreaks)
                f.severity = Severity::Error;
            const QString guess = this->guess(word.toLower(), allowed);
            if (!guess.isEmpty()) {
                f.message += u"。是不是 %1？"_qs.arg(guess);
                f.fix = fix(where, guess, u"改为 %1"_qs.arg(guess));
            }
        }
    }

    void checkField(const TagNode &t)
    {
        if (t.parent < 0)
            return;
        const TagNode &block = tags[t.parent];
        // A page field or a runphp block hands its inner template to PHP, not to a field list.
        if (block.name == u"field"_qs || block.name == u"global"_qs || attribute(block, u"runphp"))
            return;
        if (t.name == u"global"_qs || t.name == u"array"_qs || t.name == u"field"_qs || t.name.isEmpty())
            return;
        const QString source = fieldsOf(block.name);
        const Index::Tag *known = index().tag(source);
        if (!known || known->fields.isEmpty())
            return;
        const QStringList &names = known->fields;
        if (names.contains(t.name, Qt::CaseInsensitive))
            return;
        for (const AttributeNode &a : block.attributes) {
            if (a.name == u"addfields"_qs) {
                for (const QString &n : a.value.split(u','))
                    if (n.trimmed().compare(t.name, Qt::CaseInsensitive) == 0)
                        return;
            }
        }
        Finding &f = add("unknown-field", t.nameSpan,
                         u"%1 不提供 [field:%2/] 这个字段，这里输出为空"_qs.arg(block.name, t.name));
        const QString guess = this->guess(t.name, names);
        if (!guess.isEmpty()) {
            f.message += u"。是不是 %1？"_qs.arg(guess);
            f.fix = renameFix(t, guess);
        }
    }

    // IncludeFile: DEDEROOT/templets/NAME, then DEDEROOT/templets/STYLE/NAME.
    void checkInclude(const TagNode &t)
    {
        if (options.filePath.isEmpty())
            return;
        const AttributeNode *file = attribute(t, u"file");
        if (!file || file->value.isEmpty())
            file = attribute(t, u"filename");
        if (!file || file->value.isEmpty() || isDynamic(file->value))
            return;
        const IncludeFolders folders = includeFolders(options.filePath);
        const QDir templets(folders.templets), style(folders.style);
        const QString name = file->value;
        const QStringList candidates{templets.filePath(name), style.filePath(name)};
        for (const QString &c : candidates) {
            if (QFileInfo(c).isFile())
                return;
        }
        add("missing-include", file->valueSpan.isEmpty() ? t.opener : file->valueSpan,
            u"找不到 %1（在 %2 和 %3 里都没有）：页面上这里显示 “无法在这个位置找到： %1”"_qs.arg(
                name, QDir::toNativeSeparators(templets.path()), QDir::toNativeSeparators(style.path())));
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

IncludeFolders includeFolders(const QString &templatePath)
{
    IncludeFolders folders;
    const QString own = QFileInfo(templatePath).absolutePath();
    QString below;  // the folder right under templets on the way up
    for (QString up = own; !up.isEmpty(); below = up, up = QFileInfo(up).path()) {
        if (QFileInfo(up).fileName() == u"templets"_qs) {
            folders.templets = up;
            folders.style = below.isEmpty() ? own : below;
            folders.underTemplets = true;
            return folders;
        }
        if (QFileInfo(up).path() == up)
            break;
    }
    folders.style = own;
    folders.templets = QFileInfo(own).path();
    return folders;
}

}  // namespace dede
