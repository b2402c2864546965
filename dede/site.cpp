#include "dede/site.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include "dede/rules.h"

namespace dede {

namespace {

// Tag names as DedeCMS finds them: the file name before ".lib.php".
bool isTagName(QStringView name)
{
    // Only lowercase ASCII letters, digits, _ and - pass, so callers lower-case the name first.
    // "ArcList" fails, while "arclist" passes.
    if (name.isEmpty() || name.size() > 64)
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
    });
}

QStringList listOf(const QString &value)
{
    QStringList out;
    // Splits on runs of commas and whitespace with empty parts dropped: "a, b  c" gives a, b and
    // c, and an empty value gives an empty list.
    for (const QString &part : value.split(QRegularExpression(u"[,\\s]+"_qs), Qt::SkipEmptyParts))
        out << part;
    return out;
}

// A wildcard pattern of the configuration as a regular expression over
// paths with "/": "**" crosses folders, "*" and "?" do not.
QRegularExpression wildcard(const QString &pattern)
{
    QString re;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'*' && i + 1 < pattern.size() && pattern[i + 1] == u'*') {
            re += u".*"_qs;
            ++i;
            if (i + 1 < pattern.size() && pattern[i + 1] == u'/')
                ++i, re += u"(?:/)?"_qs;
        } else if (c == u'*') {
            re += u"[^/]*"_qs;
        } else if (c == u'?') {
            re += u"[^/]"_qs;
        } else {
            // Every other character is escaped, so '.' in "*.htm" is a literal dot.
            re += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(u"\\A(?:"_qs + re + u")\\z"_qs);
}

}  // namespace

SiteTag readTagLibrary(const QString &name, const QByteArray &php)
{
    SiteTag tag;
    tag.name = name.toLower();
    // Latin-1 maps each byte to one character, so the ASCII patterns below match whatever encoding
    // the PHP file uses.
    const QString code = QString::fromLatin1(php);  // the names looked for are ASCII
    // Trims and lower-cases the name and drops anything isTagName rejects. Attributes keep
    // first-seen order without repeats, and the first default learned for an attribute is the one
    // kept.
    const auto learn = [&](const QString &attribute, const QString &defaultValue, bool hasDefault) {
        const QString a = attribute.trimmed().toLower();
        if (a.isEmpty() || !isTagName(a))
            return;
        if (!tag.attributes.contains(a))
            tag.attributes << a;
        if (hasDefault && !tag.defaults.contains(a))
            tag.defaults.insert(a, defaultValue);
    };
    // The FillAttsDefault list "row|12,titlelen|24", written in the call or
    // in a variable before it.
    static const QRegularExpression list(u"(['\"])((?:[A-Za-z_][A-Za-z0-9_]*\\|[^,'\"|]*,?)+)\\1"_qs);
    // Once FillAttsDefault appears, every quoted "name|value,…" string anywhere in the file is
    // read, not just the one in the call. "row|12,titlelen|24" yields row=12 and titlelen=24.
    if (code.contains(u"FillAttsDefault"_qs)) {
        for (auto it = list.globalMatch(code); it.hasNext();) {
            const auto m = it.next();
            for (const QString &pair : m.captured(2).split(u',', Qt::SkipEmptyParts)) {
                // The pattern makes every comma-separated piece contain a '|' after a non-empty
                // name, so bar is at least 1.
                const qsizetype bar = pair.indexOf(u'|');
                learn(pair.left(bar), pair.mid(bar + 1), true);
            }
        }
    }
    // Attributes read through GetAtt have no default. hasDefault is false, so a default learned
    // above stays in place.
    static const QRegularExpression getAtt(u"GetAtt\\s*\\(\\s*(['\"])([A-Za-z_][A-Za-z0-9_]*)\\1\\s*\\)"_qs);
    for (auto it = getAtt.globalMatch(code); it.hasNext();)
        learn(it.next().captured(2), {}, false);
    static const QRegularExpression items(u"CAttribute->Items\\s*\\[\\s*(['\"])([A-Za-z_][A-Za-z0-9_]*)\\1"_qs);
    for (auto it = items.globalMatch(code); it.hasNext();)
        learn(it.next().captured(2), {}, false);
    // How it reads its inner template: the namespace of its first parser.
    static const QRegularExpression space(u"SetNameSpace\\s*\\(\\s*(['\"])(\\w+)\\1\\s*,\\s*(['\"])(.)\\3"_qs);
    // Only the first SetNameSpace call in the file is looked at.
    const auto m = space.match(code);
    // Decides in order: a PartView means Tags. A ('field', '[') namespace means Fields, and any
    // other namespace means Tags. With no SetNameSpace and no InnerText use it means None.
    // Otherwise the SiteTag's own default stays.
    if (code.contains(u"new PartView"_qs))
        tag.inner = InnerRead::Tags;  // a page view of its own, as channelartlist
    else if (m.hasMatch())
        tag.inner = m.captured(2) == u"field"_qs && m.captured(4) == u"["_qs ? InnerRead::Fields : InnerRead::Tags;
    else if (!code.contains(u"GetInnerText"_qs) && !code.contains(u"InnerText"_qs))
        tag.inner = InnerRead::None;
    // Runs after the choice above and overrides even PartView. SetNameSpace('x','[') first gives
    // Tags here, then None.
    if (m.hasMatch() && m.captured(2) != u"field"_qs && m.captured(2) != u"dede"_qs)
        tag.inner = InnerRead::None;  // another namespace ("<field:…>" lists): not [field:] tags
    return tag;
}

bool Config::excludes(const QString &filePath) const
{
    // With no patterns or no configuration path, nothing is excluded.
    if (exclude.isEmpty() || path.isEmpty())
        return false;
    const QString relative =
        QDir(QFileInfo(path).absolutePath()).relativeFilePath(QFileInfo(filePath).absoluteFilePath());
    // Paths are taken relative to the configuration file's folder. Files outside that folder are
    // never excluded.
    if (relative.startsWith(u"../"_qs))
        return false;
    for (const QString &pattern : exclude) {
        const QRegularExpression re = wildcard(pattern);
        const bool anyDepth = !pattern.contains(u'/');
        // The path itself or a folder above it; a pattern without "/" names a
        // file or folder at any depth.
        QString at = relative;
        // Tests the path and then each folder above it. For "templets/a/b.htm" it tries
        // "templets/a/b.htm", "templets/a" and "templets". A pattern without '/' is also tried
        // against the last segment of each: "b.htm", "a" and "templets".
        for (;;) {
            if (re.match(at).hasMatch() || (anyDepth && re.match(at.section(u'/', -1)).hasMatch()))
                return true;
            const qsizetype slash = at.lastIndexOf(u'/');
            if (slash < 0)
                break;
            at.truncate(slash);
        }
    }
    return false;
}

// Reads the configuration line by line and stops at the first bad line, filling error with the
// path, the 1-based line number and a message. A later php or style line replaces an earlier one,
// while exclude lines add up. Each [tag] section appends its own SiteTag, even when the name
// repeats; siteOf merges them in order.
std::optional<Config> parseConfig(const QString &path, const QString &text, ConfigError &error)
{
    Config config;
    config.path = path;
    enum class Section { Top, Rules, Tag } section = Section::Top;
    // Points at the last element of config.tags. It is reassigned right after each append and is
    // only read in Section::Tag, which is entered together with it.
    SiteTag *tag = nullptr;
    // Lines are split on '\n' only; trimmed() below removes a trailing '\r'.
    const QStringList lines = text.split(u'\n');
    const auto fail = [&](int line, const QString &message) {
        error = ConfigError{path, line, message};
        return std::nullopt;
    };
    // Accepts "[rules]" or "[tag name]"; the name is any run without spaces or ']'.
    static const QRegularExpression sectionLine(u"^\\[\\s*([A-Za-z]+)(?:\\s+([^\\]\\s]+))?\\s*\\]$"_qs);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i + 1);
        QString line = lines[i].trimmed();
        // A byte-order mark is only expected before the first line.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const auto m = sectionLine.match(line);
            if (!m.hasMatch())
                return fail(number, u"看不懂这一节的写法：“%1”（应为 [rules] 或 [tag 标签名]）"_qs.arg(line));
            const QString name = m.captured(1).toLower();
            if (name == u"rules"_qs && m.captured(2).isEmpty()) {
                section = Section::Rules;
            } else if (name == u"tag"_qs && !m.captured(2).isEmpty()) {
                const QString tagName = m.captured(2).toLower();
                if (!isTagName(tagName))
                    return fail(number, u"“%1” 不是标签名：只能用小写字母、数字、_ 和 -"_qs.arg(m.captured(2)));
                section = Section::Tag;
                config.tags.append(SiteTag{});
                tag = &config.tags.last();
                tag->name = tagName;
                tag->source = u"%1:%2"_qs.arg(QFileInfo(path).fileName()).arg(number);
            } else {
                return fail(number, u"没有 “%1” 这一节：只有 [rules] 和 [tag 标签名]"_qs.arg(line));
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // An error both when there is no '=' and when the key before it is empty.
        if (eq <= 0)
            return fail(number, u"这一行应是 “名称 = 值”：“%1”"_qs.arg(line));
        const QString key = line.left(eq).trimmed().toLower();
        QString value = line.mid(eq + 1).trimmed();
        // A comment after the value.
        for (const QChar mark : {u'#', u';'}) {
            const qsizetype c = value.indexOf(u' ' + QString(mark));
            if (c >= 0)
                value = value.left(c).trimmed();
        }
        switch (section) {
        case Section::Top:
            if (key == u"php"_qs) {
                config.php = parsePhpVersion(value);
                if (!config.php)
                    return fail(
                        number,
                        u"php 的值 “%1” 不是 DedeCMS 5.7 能运行的 PHP 版本（5.6、7、7.0–7.4、8、8.0–8.5）"_qs.arg(
                            value));
            } else if (key == u"style"_qs) {
                if (value.isEmpty() || value.contains(u'/') || value.contains(u'\\') || value == u".."_qs)
                    return fail(number, u"style 要写 templets 下的一个文件夹名，如 default，不是 “%1”"_qs.arg(value));
                config.style = value;
            } else if (key == u"exclude"_qs) {
                const QStringList patterns = listOf(value);
                if (patterns.isEmpty())
                    return fail(number, u"exclude 后面没有路径"_qs);
                for (const QString &p : patterns)
                    config.exclude << QDir::fromNativeSeparators(p).remove(QRegularExpression(u"^\\./"_qs));
            } else {
                return fail(number, u"不认识的设置 “%1”：这里只有 php、style 和 exclude"_qs.arg(key));
            }
            break;
        case Section::Rules: {
            // The key is already lower case and has to equal a rule id exactly.
            const auto known = std::find_if(std::begin(rulebook::table), std::end(rulebook::table), [&](const Rule &r) {
                return QLatin1StringView(r.id.data(), qsizetype(r.id.size())) == key;
            });
            if (known == std::end(rulebook::table))
                return fail(number, u"没有 “%1” 这条规则"_qs.arg(key));
            const QString level = value.toLower();
            // "off" is stored as nullopt, which is different from having no entry for the rule.
            if (level == u"off"_qs)
                config.severities.insert(key, std::nullopt);
            else if (level == u"note"_qs)
                config.severities.insert(key, Severity::Note);
            else if (level == u"warning"_qs)
                config.severities.insert(key, Severity::Warning);
            else if (level == u"error"_qs)
                config.severities.insert(key, Severity::Error);
            else
                return fail(number, u"%1 的级别只能是 off、note、warning 或 error，不是 “%2”"_qs.arg(key, value));
            break;
        }
        case Section::Tag:
            if (key == u"attributes"_qs) {
                // Attribute names are lower-cased and add up over several lines. fields, by
                // contrast, keeps its names as written and replaces an earlier fields line.
                for (const QString &a : listOf(value)) {
                    if (!isTagName(a.toLower()))
                        return fail(number, u"“%1” 不是属性名"_qs.arg(a));
                    tag->attributes << a.toLower();
                }
            } else if (key == u"fields"_qs) {
                tag->fields = listOf(value);
            } else if (key == u"inner"_qs) {
                const QString v = value.toLower();
                if (v == u"fields"_qs)
                    tag->inner = InnerRead::Fields;
                else if (v == u"tags"_qs)
                    tag->inner = InnerRead::Tags;
                else if (v == u"none"_qs)
                    tag->inner = InnerRead::None;
                else
                    return fail(number, u"inner 只能是 fields、tags 或 none，不是 “%1”"_qs.arg(value));
                // Records that inner was written, so siteOf replaces the value read from the tag
                // library only in that case.
                tag->innerGiven = true;
            } else {
                return fail(number, u"不认识的标签设置 “%1”：这里只有 attributes、fields 和 inner"_qs.arg(key));
            }
            break;
        }
    }
    return config;
}

std::optional<Config> loadConfig(const QString &path, ConfigError &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = ConfigError{path, 0, u"无法读取（%1）"_qs.arg(file.errorString())};
        return std::nullopt;
    }
    const QByteArray bytes = file.read(1024 * 1024 + 1);
    if (bytes.size() > 1024 * 1024) {
        error = ConfigError{path, 0, u"超过 1 MB，不像配置文件"_qs};
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // The decoder is strict, so any invalid UTF-8 sequence rejects the file.
    if (utf8.hasError()) {
        error = ConfigError{path, 0, u"不是 UTF-8 文本"_qs};
        return std::nullopt;
    }
    return parseConfig(path, text, error);
}

namespace {

// The folder of `path` and every folder above it, nearest first.
template <typename Visit>
QString walkUp(const QString &path, Visit visit)
{
    // Starts at path itself when it is a folder, otherwise at the folder holding it. It returns
    // the first folder visit accepts, or an empty string once the top of the tree is reached.
    const QFileInfo info(path);
    QString dir = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    for (;;) {
        if (visit(dir))
            return dir;
        const QString up = QFileInfo(dir).path();
        if (up == dir || up.isEmpty())
            return {};
        dir = up;
    }
}

}  // namespace

QString findConfig(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString dir = walkUp(path, [](const QString &d) {
        return QFileInfo(QDir(d).filePath(QString::fromUtf16(configFileName))).isFile();
    });
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QString::fromUtf16(configFileName));
}

QString findSiteRoot(const QString &path)
{
    if (path.isEmpty())
        return {};
    // member/ holds a templets folder of its own; the site root also holds
    // DedeCMS's include/, plus/ or data/. A template set kept alone has only
    // templets/: the nearest such folder is taken.
    QString nearest;
    // Remembers the nearest folder that has templets/ and stops at the first one that also has
    // include/, plus/ or data/. For site/member/templets/x.htm, site/member is remembered as
    // nearest, and site is returned if it holds include/.
    const QString root = walkUp(path, [&](const QString &d) {
        const QDir dir(d);
        if (!QFileInfo(dir.filePath(u"templets"_qs)).isDir())
            return false;
        if (nearest.isEmpty())
            nearest = d;
        return QFileInfo(dir.filePath(u"include"_qs)).isDir() || QFileInfo(dir.filePath(u"plus"_qs)).isDir()
            || QFileInfo(dir.filePath(u"data"_qs)).isDir();
    });
    return root.isEmpty() ? nearest : root;
}

std::shared_ptr<const Site> Sites::siteOf(const QString &path, const Config &config)
{
    const QString root = findSiteRoot(path);
    // Joining root and configuration path with '\n' caches one Site per pair. A file with no site
    // root shares the entry keyed by an empty root.
    const QString key = root + u'\n' + config.path;
    // A cached Site is returned as is, so later changes to the site's files are not picked up.
    if (const auto it = byRoot.constFind(key); it != byRoot.cend())
        return *it;
    auto site = std::make_shared<Site>();
    site->root = root;
    if (!root.isEmpty()) {
        // The style DedeCMS's back end saved: $cfg_df_style = 'name';
        QFile settings(QDir(root).filePath(u"data/config.cache.inc.php"_qs));
        if (settings.open(QIODevice::ReadOnly)) {
            // Reads the first 256 KiB only. The captured name cannot contain quotes or slashes.
            static const QRegularExpression style(u"\\$cfg_df_style\\s*=\\s*(['\"])([^'\"/\\\\]+)\\1"_qs);
            const auto m = style.match(QString::fromLatin1(settings.read(256 * 1024)));
            if (m.hasMatch())
                site->style = m.captured(2);
        }
        const QDir taglib(QDir(root).filePath(u"include/taglib"_qs));
        const QStringList files = taglib.entryList({u"*.lib.php"_qs}, QDir::Files, QDir::Name);
        for (const QString &file : files) {
            // chopped(8) removes ".lib.php", which is eight characters long.
            const QString name = file.chopped(8).toLower();
            if (!isTagName(name))
                continue;
            QFile f(taglib.filePath(file));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            SiteTag tag = readTagLibrary(name, f.read(4 * 1024 * 1024));
            tag.source = u"include/taglib/"_qs + file;
            site->tags.insert(tag.name, tag);
        }
    }
    // The configuration's tags add to what the libraries say.
    for (const SiteTag &given : config.tags) {
        // operator[] inserts an empty SiteTag when the libraries had none by that name. The empty
        // name marks that case, and then the configured tag, including its source, is taken whole.
        SiteTag &tag = site->tags[given.name];
        if (tag.name.isEmpty()) {
            tag = given;
            continue;
        }
        // Attributes are merged without repeats, fields replace the library's only when given, and
        // defaults read from the library are kept.
        for (const QString &a : given.attributes) {
            if (!tag.attributes.contains(a))
                tag.attributes << a;
        }
        if (!given.fields.isEmpty())
            tag.fields = given.fields;
        if (given.innerGiven)
            tag.inner = given.inner;
    }
    byRoot.insert(key, site);
    return site;
}

void applyConfig(CheckOptions &options, const Config &config)
{
    // Values the caller already set win. For severities this is decided per rule id.
    if (!options.php)
        options.php = config.php;
    if (options.style.isEmpty())
        options.style = config.style;
    for (auto it = config.severities.cbegin(); it != config.severities.cend(); ++it) {
        if (!options.severities.contains(it.key()))
            options.severities.insert(it.key(), it.value());
    }
}

}  // namespace dede
