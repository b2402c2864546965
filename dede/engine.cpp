/*
 * Decides which DedeCMS template engine reads a template file, and gives each engine a display
 * name and a command-line word. detectEngine first cuts the path down to the part below the site
 * root with siteRelativePath. It then tests the folder and the file name against fixed name sets
 * for member spaces, member/templets, templets/system, templets/lurd, the default style's
 * advancedsearch.htm and templets/plus. Only when none of these settles it does byTags scan the
 * text's `{dede:…}` tags. engineFor runs this detection only when the options ask for
 * Engine::Auto, and engineWord and engineFromWord convert between engines and lowercase words.
 */
#include "dede/engine.h"

#include <QRegularExpression>
#include <QSet>

#include "dede/check.h"
#include "dede/knowledge.h"

namespace dede {
namespace {

// How DedeCMS 5.7.88 loads the files of templets/plus and member/templets, by
// name without ".htm", with the PHP that loads each. A name in none of the
// lists is judged by its folder (member/templets: DedeTemplate) or by its
// tags (templets/plus).
// clang-format off
const QSet<QString> &plusDedeTemplate()
{
    // Built once, on the first call. The names are lowercase and have no extension, because
    // detectEngine lowercases the path and cuts off ".htm" or ".html" before it looks a name up
    // here.
    static const QSet<QString> names{
        u"bookfeedback_confirm"_qs, u"bookfeedback_quote"_qs, u"bookfeedback_templet"_qs,  // plus/bookfeedback.php:148,119,103
        u"bookfeedback_templet_js"_qs,                                                     // plus/bookfeedback_js.php:19
        u"car"_qs,                                                                         // plus/car.php:46
        u"carbuyaction"_qs, u"shops_action_payment"_qs,                                    // plus/carbuyaction.php:80,250
        u"comments_frame"_qs,                                                              // plus/comments_frame.php:37
        u"feedback_confirm"_qs, u"feedback_quote"_qs, u"feedback_quote_ajax"_qs,           // plus/feedback.php:144,113
        u"feedback_templet"_qs,                                                            // plus/feedback.php:92
        u"feedback_templet_js"_qs,                                                         // plus/feedback_js.php:27
        u"guestbook"_qs,                                                                   // plus/guestbook.php:97
        u"plus_foot"_qs,                                                                   // {dede:include} of guestbook.htm
        u"list_diyform"_qs,                                                                // plus/diy.php:127
        u"qrcode"_qs,                                                                      // plus/qrcode.php:33
    };
    return names;
}

// templets/plus names that detectEngine reports as Engine::Php, so their tags are not checked as
// any engine's tags. This set is consulted only after plusDedeTemplate has not matched.
const QSet<QString> &plusPhp()
{
    static const QSet<QString> names{
        u"digg_frame"_qs,                             // plus/digg_frame.php:55
        u"download_links_templet"_qs,                 // plus/download.php:50
        u"erraddsave"_qs,                             // plus/erraddsave.php:23
        u"flink-add"_qs,                              // plus/flink_add.php:16
        u"flink-list"_qs,                             // plus/flink.php:41
        u"guestbook-admin"_qs, u"guestbook-user"_qs,  // plus/guestbook/edit.inc.php:65,70
        u"heightsearch"_qs,                           // plus/heightsearch.php:16
        u"post_diyform"_qs, u"view_diyform"_qs,       // plus/diy.php:37,162
        u"recommend"_qs,                              // plus/recommend.php:90
        u"showphoto"_qs,                              // plus/showphoto.php:81
        u"view_msg"_qs,                               // plus/view.php:126
        u"view_msg_catalog"_qs,                       // plus/list.php:67
        u"vote"_qs,                                   // plus/vote.php:93
    };
    return names;
}

// templets/plus names that detectEngine reports as Engine::Page. This set is consulted last of the
// three plus sets; a plus file in none of them falls through to byTags.
const QSet<QString> &plusPage()
{
    static const QSet<QString> names{
        u"js"_qs,                              // dede/makehtml_js_action.php:20, through PartView
        u"rss"_qs,                             // include/arc.rssview.class.php:51
        u"rssmap"_qs, u"sitemap"_qs,           // dede/makehtml_map.php:34,29 with DedeTagParse
        u"sitemap_xml"_qs,                     // dede/makehtml_map.php:43, through SitemapView
        u"win_templet"_qs,                     // include/oxwindow.class.php:249
    };
    return names;
}

// member/*.php include these with PHP's include or require_once (login.php:17,
// edit_face.php:80 …); head.htm, head_inc.htm and foot.htm are included so
// from the other templates.
const QSet<QString> &memberPhp()
{
    // A member/templets file named here is Engine::Php. Any other file directly in that folder is
    // Engine::DedeTemplate, with no tag scan.
    static const QSet<QString> names{
        u"album_add"_qs, u"album_edit"_qs, u"archives_add"_qs, u"archives_edit"_qs, u"archives_sg_add"_qs,
        u"archives_sg_edit"_qs, u"article_add"_qs, u"article_edit"_qs, u"edit_baseinfo"_qs, u"edit_face"_qs,
        u"edit_fullinfo"_qs, u"edit_space_info"_qs, u"flink_main"_qs, u"foot"_qs, u"guestbook_admin"_qs,
        u"head"_qs, u"head_inc"_qs, u"index-notlogin"_qs, u"login"_qs, u"pm-read"_qs, u"pm-send"_qs,
        u"reg-new"_qs, u"reg-new2"_qs, u"reg-new3"_qs, u"resetpassword"_qs, u"resetpassword2"_qs,
        u"resetpassword3"_qs, u"soft_add"_qs, u"soft_edit"_qs, u"spaceskin"_qs, u"uploads_add"_qs,
        u"uploads_edit"_qs,
    };
    return names;
}
// clang-format on

bool isNameStop(QChar c)
{
    // Ends a tag name after "{dede:". For example, "{dede:field.title/}" gives "field", and
    // "{dede:arclist row='5'}" gives "arclist". The '.' stop is what separates the tag from its
    // field in dotted forms.
    return c == u' ' || c == u'>' || c == u'/' || c == u'\r' || c == u'\n' || c == u'\t' || c == u'}' || c == u'.';
}

// Tags only DedeTemplate has: if, if2 …, array, value, key (with their
// numbered forms), var, echo, config, cfg, object, datalist, label.
bool isDedeTemplateOnly(const QString &name)
{
    // Anchored at both ends, so "if", "if2" and "array10" match, but "ifcase" and "keyword" do
    // not. The name must already be lowercase, because the pattern is case-sensitive.
    static const QRegularExpression numbered(u"^(if|array|value|key)[0-9]*$"_qs);
    static const QSet<QString> words{u"var"_qs,    u"echo"_qs,     u"config"_qs, u"cfg"_qs,
                                     u"object"_qs, u"datalist"_qs, u"label"_qs};
    // Callers lowercase the name first. A name in both checks counts once, since only the truth
    // value matters.
    return words.contains(name) || numbered.match(name).hasMatch();
}

// Tags of the page engine's libraries that DedeTemplate has no tag for.
bool isPageOnly(const QString &name)
{
    // The lambda runs once, during thread-safe static initialisation on the first call. Afterwards
    // each lookup is a single set search.
    static const QSet<QString> pageTags = [] {
        // Tags both engines understand. Leaving them out stops a shared tag from proving that a
        // file belongs to the page engine.
        static const QSet<QString> shared{u"global"_qs,   u"field"_qs,   u"include"_qs,    u"php"_qs,
                                          u"pagelist"_qs, u"channel"_qs, u"memberlist"_qs, u"ask"_qs};
        QSet<QString> out;
        for (const reference::Entry *e : knowledge::tags()) {
            // The knowledge table stores tag names as UTF-8 byte views. They are lowercased so
            // that they match the lowercased names byTags extracts.
            const QString tag = QString::fromUtf8(e->tag.data(), qsizetype(e->tag.size())).toLower();
            // A tag in the knowledge table that is also DedeTemplate-only (for example "if") is
            // dropped as well. Such a tag can never force Engine::Page.
            if (!shared.contains(tag) && !isDedeTemplateOnly(tag))
                out.insert(tag);
        }
        return out;
    }();
    return pageTags.contains(name);
}

// A file found by neither its folder nor its name: DedeTemplate when it has
// a tag of DedeTemplate alone and nothing of the page engine's.
Engine byTags(const QString &text)
{
    // Any "[field:", in any letter case, decides Engine::Page at once, even if DedeTemplate-only
    // tags follow.
    if (text.contains(u"[field:", Qt::CaseInsensitive))
        return Engine::Page;
    bool dedeTemplate = false;
    // Finds each "{dede:" in turn and resumes the search just after its six-character prefix. This
    // search is case-sensitive, so only the lowercase prefix is seen.
    for (qsizetype at = text.indexOf(u"{dede:"); at >= 0; at = text.indexOf(u"{dede:", at + 6)) {
        qsizetype e = at + 6;
        // The name ends at the first stop character, at the end of the text, or after 70
        // characters, whichever comes first. Example: in "{dede:arclist row='5'}" at position 0, e
        // runs from 6 to 13 (the space), giving "arclist".
        while (e < text.size() && e < at + 70 && !isNameStop(text[e]))
            ++e;
        const QString name = text.mid(at + 6, e - at - 6).toLower();
        // The first page-only tag wins, even if DedeTemplate-only tags came before it.
        if (isPageOnly(name))
            return Engine::Page;
        // A DedeTemplate-only tag does not end the scan, because a later page-only tag must still
        // be able to override it.
        dedeTemplate = dedeTemplate || isDedeTemplateOnly(name);
    }
    // A text with no "{dede:" tags, or with only shared or unknown ones, is treated as a page
    // template.
    return dedeTemplate ? Engine::DedeTemplate : Engine::Page;
}

}  // namespace

QString siteRelativePath(const QString &path)
{
    // Backslashes become slashes, so Windows paths work. Dropping empty parts makes leading,
    // trailing and doubled separators harmless.
    const QStringList parts = QString(path).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    // Indices outside the list compare as false, so the i - 1 and i + 1 lookups below need no
    // separate bounds checks. Folder names match in any case.
    const auto is = [&](qsizetype i, QStringView name) {
        return i >= 0 && i < parts.size() && parts[i].compare(name, Qt::CaseInsensitive) == 0;
    };
    // Starts at the second-last part, so the file name itself is never taken as a folder, and the
    // innermost match wins. Example: "/www/site/member/templets/login.htm" has "templets" at index
    // 3 and "member" before it, so the result is "member/templets/login.htm".
    // "D:\a\templets\default\index.htm" gives "templets/default/index.htm".
    for (qsizetype i = parts.size() - 2; i >= 0; --i) {
        if (is(i, u"templets"))
            return parts.mid(is(i - 1, u"member") ? i - 1 : i).join(u'/');
        // "member" counts only when "space" follows it directly. A bare "member" folder is passed
        // over, and the scan moves further out.
        if (is(i, u"member") && is(i + 1, u"space"))
            return parts.mid(i).join(u'/');
    }
    // Also returned for a path of one part, because the loop then never runs.
    return {};
}

Engine detectEngine(const QString &path, const QString &text)
{
    // Lowercased, so every comparison below uses lowercase literals. An empty result still splits
    // into one empty part, so parts.last() is always valid.
    const QString relative = siteRelativePath(path).toLower();
    const QStringList parts = relative.split(u'/');
    QString name = parts.last();
    // Only these two extensions are removed. A file with any other extension keeps it and so
    // matches none of the name sets.
    if (name.endsWith(u".htm"))
        name.chop(4);
    else if (name.endsWith(u".html"))
        name.chop(5);
    // Any depth below member/space counts, such as "member/space/person/index.htm".
    if (parts.size() >= 3 && parts[0] == u"member" && parts[1] == u"space")
        return Engine::DedeTemplate;
    // Exactly three parts: a file in a subfolder of member/templets is not matched here and is
    // judged by its tags.
    if (parts.size() == 3 && parts[0] == u"member" && parts[1] == u"templets")
        return memberPhp().contains(name) ? Engine::Php : Engine::DedeTemplate;
    // Every file directly in templets/system is an inner template, whatever tags it contains.
    if (parts.size() == 3 && parts[0] == u"templets" && parts[1] == u"system")
        return Engine::Inner;
    if (parts.size() == 3 && parts[0] == u"templets" && parts[1] == u"lurd")
        return Engine::Lurd;
    // plus/advancedsearch.php:245-251 hands it to DataListCP, whatever the site's style.
    if (parts == QStringList{u"templets"_qs, u"default"_qs, u"advancedsearch.htm"_qs})
        return Engine::DedeTemplate;
    // Order matters: the DedeTemplate set is tried first, then the PHP set, then the page set. A
    // plus file in none of them falls through to the tag scan.
    if (parts.size() == 3 && parts[0] == u"templets" && parts[1] == u"plus") {
        if (plusDedeTemplate().contains(name))
            return Engine::DedeTemplate;
        if (plusPhp().contains(name))
            return Engine::Php;
        if (plusPage().contains(name))
            return Engine::Page;
    }
    return byTags(text);
}

Engine engineFor(const QString &text, const CheckOptions &options)
{
    // For Auto, the path is taken from the options. Any other engine is returned as set, without
    // reading the text.
    return options.engine == Engine::Auto ? detectEngine(options.filePath, text) : options.engine;
}

QString engineName(Engine engine)
{
    // Every enumerator has a case. The empty return after the switch is reached only for a value
    // outside the enum.
    switch (engine) {
    case Engine::Auto:
        return u"自动判断"_qs;
    case Engine::Page:
        return u"页面模板引擎"_qs;
    case Engine::Inner:
        return u"标签的内层模板"_qs;
    case Engine::DedeTemplate:
        return u"DedeTemplate 引擎"_qs;
    case Engine::Lurd:
        return u"LURD 模板"_qs;
    case Engine::Php:
        return u"PHP 直接包含（不解析标签）"_qs;
    }
    return {};
}

QString engineEnglishName(Engine engine)
{
    switch (engine) {
    case Engine::Auto:
        return u"detected"_qs;
    case Engine::Page:
        return u"page engine"_qs;
    case Engine::Inner:
        return u"inner template of a tag"_qs;
    case Engine::DedeTemplate:
        return u"DedeTemplate engine"_qs;
    case Engine::Lurd:
        return u"LURD template"_qs;
    case Engine::Php:
        return u"plain PHP include (no tags read)"_qs;
    }
    return {};
}

// These words are the ones engineFromWord accepts. Changing one here changes what that function
// recognises.
QString engineWord(Engine engine)
{
    switch (engine) {
    case Engine::Auto:
        return u"auto"_qs;
    case Engine::Page:
        return u"page"_qs;
    case Engine::Inner:
        return u"inner"_qs;
    case Engine::DedeTemplate:
        return u"dedetemplate"_qs;
    case Engine::Lurd:
        return u"lurd"_qs;
    case Engine::Php:
        return u"php"_qs;
    }
    return {};
}

std::optional<Engine> engineFromWord(QStringView word)
{
    // Goes through engineWord for each enumerator, so the two functions cannot drift apart. The
    // comparison ignores case, so "PHP" gives Php and "auto" gives Engine::Auto. Any other word
    // gives std::nullopt.
    for (Engine e : {Engine::Auto, Engine::Page, Engine::Inner, Engine::DedeTemplate, Engine::Lurd, Engine::Php}) {
        if (word.compare(engineWord(e), Qt::CaseInsensitive) == 0)
            return e;
    }
    return std::nullopt;
}

}  // namespace dede
