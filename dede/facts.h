// What DedeCMS 5.7.88's tag libraries do with each attribute, gathered once
// from their source: whether the library reads it, reads it and then never
// uses it, and the default it falls back to. The checker warns about an
// ignored attribute from here; a test holds the reference against it row by
// row.
#pragma once

#include <string_view>

namespace dede::facts {

// Whether a listed attribute has any effect. Yes rows leave `note` empty. Ignored rows carry a
// Chinese note in `note`, and some of them still keep a default, such as arcpagelist's style "1".
enum class Read {
    Yes,      // the library reads it and it changes what the tag prints
    // Every row keyed by an alias of arclist (autolist, coolart, hotart, imginfolist, imglist,
    // specart) is Ignored. So are the two engine-tag rows, field's alt and list's perpage.
    Ignored,  // 5.7 reads it (or DedeCMS's own templates write it) but nothing uses it
};

// One row of the `attributes` table: the attribute of one tag as the library sees it. Rows are
// grouped by tag but not sorted, so finding a row means scanning the table for both tag and
// attribute.
struct AttributeFact {
    // A library tag, an arclist alias, or an engine tag (field, list), always in lowercase.
    std::string_view tag;
    // Lowercase, as the libraries read it.
    std::string_view attribute;
    Read read;
    // Also "" when the library reads the attribute but the code supplies no fallback. The value is
    // kept as the text DedeCMS writes, not as a number.
    std::string_view defaultValue;  // "" when there is none
    std::string_view source;        // where DedeCMS shows it: "include/taglib/arclistsg.lib.php:59"
    std::string_view note;          // for an ignored attribute: what happens instead, in Chinese
};

// The tags that have a file in include/taglib: the only {dede:…} tags the
// page builder fills (MakeOneTag, include/helpers/channelunit.helper.php:499-506);
// the engine's own tags (field, global, include, var, foreach …) and those of
// the list and content pages are handled elsewhere.
// clang-format off
inline constexpr std::string_view libraryTags[] = {
    "adminname", "arclist", "arclistsg", "arcpagelist", "ask", "asktype", "autochannel", "bookcontentlist",
    "booklist", "cattree", "channel", "channelartlist", "demotag", "feedback", "flink", "flinktype", "group",
    "groupthread", "hotwords", "infoguide", "infolink", "json", "likearticle", "likepage", "likesgpage", "loop",
    "memberinfos", "memberlist", "myad", "mynews", "mytag", "php", "productimagelist", "qrcode", "softmsg",
    "sonchannel", "sql", "tag", "type", "vote",
};
// clang-format on

struct Alias {
    // `name` is the old tag as a template writes it, and `tag` is the library that runs it; both
    // targets, arclist and flink, are in libraryTags. Attributes an alias overrides have rows
    // under the alias name itself in `attributes`, while the library's own reads are under the
    // target's name.
    std::string_view name, tag;
};

// Old names that the builder hands to another tag's library
// (include/helpers/channelunit.helper.php:539-546).
// clang-format off
inline constexpr Alias aliases[] = {
    {"artlist", "arclist"}, {"likeart", "arclist"},  {"hotart", "arclist"},  {"imglist", "arclist"},
    {"imginfolist", "arclist"}, {"coolart", "arclist"}, {"specart", "arclist"}, {"autolist", "arclist"},
    {"friendlink", "flink"},
};
// clang-format on

// Every attribute each library reads: the names in its FillAttsDefault list
// (with that list's default), those it takes with $ctag->GetAtt('…') or
// finds as variables after extract() (default "" unless the code supplies
// one, as arclist's AttDef calls do). Besides those, the attributes that an
// alias of arclist reads and then overrides, and two that DedeCMS's own
// templates write on engine tags though nothing reads them.
// clang-format off
inline constexpr AttributeFact attributes[] = {
//   tag               attribute        read           default    source                                        note
    {"arclist",         "channelid",     Read::Yes,     "0",       "include/taglib/arclist.lib.php:184",         ""},
    {"arclist",         "pagesize",      Read::Yes,     "0",       "include/taglib/arclist.lib.php:188",         ""},
    {"arclist",         "tagid",         Read::Yes,     "",        "include/taglib/arclist.lib.php:75",          ""},
    {"arclist",         "isweight",      Read::Yes,     "N",       "include/taglib/arclist.lib.php:583",         ""},
    {"arclist",         "partsort",      Read::Yes,     "",        "include/taglib/arclist.lib.php:122",         ""},
    {"arclist",         "type",          Read::Yes,     "all",     "include/taglib/arclist.lib.php:182",         ""},
    {"arclist",         "sort",          Read::Yes,     "",        "include/taglib/arclist.lib.php:98",          ""},
    {"arclist",         "orderby",       Read::Yes,     "default", "include/taglib/arclist.lib.php:185",         ""},
    {"arclist",         "titlelength",   Read::Yes,     "",        "include/taglib/arclist.lib.php:109",         ""},
    {"arclist",         "titlelen",      Read::Yes,     "30",      "include/taglib/arclist.lib.php:178",         ""},
    {"arclist",         "infolength",    Read::Yes,     "",        "include/taglib/arclist.lib.php:113",         ""},
    {"arclist",         "infolen",       Read::Yes,     "160",     "include/taglib/arclist.lib.php:179",         ""},
    {"arclist",         "typeid",        Read::Yes,     "",        "include/taglib/arclist.lib.php:116",         ""},
    {"arclist",         "att",           Read::Yes,     "",        "include/taglib/arclist.lib.php:125",         ""},
    {"arclist",         "flag",          Read::Yes,     "",        "include/taglib/arclist.lib.php:126",         ""},
    {"arclist",         "notypeid",      Read::Yes,     "",        "include/taglib/arclist.lib.php:134",         ""},
    {"arclist",         "row",           Read::Yes,     "10",      "include/taglib/arclist.lib.php:177",         ""},
    {"arclist",         "col",           Read::Yes,     "1",       "include/taglib/arclist.lib.php:197",         ""},
    {"arclist",         "imgwidth",      Read::Yes,     "120",     "include/taglib/arclist.lib.php:180",         ""},
    {"arclist",         "imgheight",     Read::Yes,     "120",     "include/taglib/arclist.lib.php:181",         ""},
    {"arclist",         "keyword",       Read::Yes,     "",        "include/taglib/arclist.lib.php:136",         ""},
    {"arclist",         "idlist",        Read::Yes,     "",        "include/taglib/arclist.lib.php:136",         ""},
    {"arclist",         "limit",         Read::Yes,     "",        "include/taglib/arclist.lib.php:137",         ""},
    {"arclist",         "orderway",      Read::Yes,     "desc",    "include/taglib/arclist.lib.php:186",         ""},
    {"arclist",         "subday",        Read::Yes,     "0",       "include/taglib/arclist.lib.php:187",         ""},
    {"arclist",         "noflag",        Read::Yes,     "",        "include/taglib/arclist.lib.php:137",         ""},
    {"arclist",         "tablewidth",    Read::Yes,     "100",     "include/taglib/arclist.lib.php:196",         ""},
    {"arclist",         "writer",        Read::Yes,     "",        "include/taglib/arclist.lib.php:195",         ""},
    {"arclist",         "getall",        Read::Yes,     "",        "include/taglib/arclist.lib.php:208",         ""},
    {"arclist",         "cross",         Read::Yes,     "",        "include/taglib/arclist.lib.php:278",         ""},
    {"arclist",         "addfields",     Read::Yes,     "",        "include/taglib/arclist.lib.php:375",         ""},
    {"autolist",        "type",          Read::Ignored, "",        "include/taglib/arclist.lib.php:91",          "autolist 不读 type，按 type='all' 取文档"},
    {"autolist",        "partsort",      Read::Ignored, "",        "include/taglib/arclist.lib.php:91",          "读进一个没人用的变量，不取第几个子栏目，按 typeid 或当前栏目取文档"},
    {"coolart",         "type",          Read::Ignored, "",        "include/taglib/arclist.lib.php:88",          "不读 type，只取推荐文档（同 type='commend'）"},
    {"hotart",          "orderby",       Read::Ignored, "",        "include/taglib/arclist.lib.php:99",          "不读 orderby；不写 sort 时按点击数排序"},
    {"imginfolist",     "type",          Read::Ignored, "",        "include/taglib/arclist.lib.php:81",          "不读 type，只取带图片属性的文档（同 type='image'）"},
    {"imglist",         "type",          Read::Ignored, "",        "include/taglib/arclist.lib.php:81",          "不读 type，只取带图片属性的文档（同 type='image'）"},
    {"specart",         "type",          Read::Ignored, "",        "include/taglib/arclist.lib.php:85",          "不读 type，不按类型筛选"},
    {"specart",         "channelid",     Read::Ignored, "",        "include/taglib/arclist.lib.php:84",          "读入后改成 -1，只取专题文档"},
    {"arclistsg",       "typeid",        Read::Yes,     "0",       "include/taglib/arclistsg.lib.php:54",        ""},
    {"arclistsg",       "row",           Read::Yes,     "10",      "include/taglib/arclistsg.lib.php:54",        ""},
    {"arclistsg",       "col",           Read::Yes,     "1",       "include/taglib/arclistsg.lib.php:54",        ""},
    {"arclistsg",       "flag",          Read::Yes,     "",        "include/taglib/arclistsg.lib.php:54",        ""},
    {"arclistsg",       "titlelen",      Read::Yes,     "30",      "include/taglib/arclistsg.lib.php:54",        ""},
    {"arclistsg",       "sort",          Read::Yes,     "default", "include/taglib/arclistsg.lib.php:54",        ""},
    {"arclistsg",       "orderby",       Read::Ignored, "",        "include/taglib/arclistsg.lib.php:59",        "不读 orderby，按 sort 排序，省略时按文档 ID 降序"},
    {"arclistsg",       "keyword",       Read::Ignored, "",        "include/taglib/arclistsg.lib.php:108",       "只在 sort=near 时被清空，从不用作查询条件，不按关键词筛选"},
    {"arclistsg",       "innertext",     Read::Ignored, "",        "include/taglib/arclistsg.lib.php:63",        "属性值被标签中间的内容覆盖，中间为空时用系统模板 part_arclistsg.htm"},
    {"arclistsg",       "arcid",         Read::Ignored, "0",       "include/taglib/arclistsg.lib.php:173",       "只在 sort='near' 时用，而那条查询按附加表里没有的 id 列排序，出错"},
    {"arclistsg",       "idlist",        Read::Yes,     "",        "include/taglib/arclistsg.lib.php:54",        ""},
    {"arclistsg",       "channelid",     Read::Yes,     "0",       "include/taglib/arclistsg.lib.php:54",        ""},
    {"arclistsg",       "limit",         Read::Yes,     "",        "include/taglib/arclistsg.lib.php:54",        ""},
    {"arclistsg",       "orderway",      Read::Yes,     "desc",    "include/taglib/arclistsg.lib.php:54",        ""},
    {"arclistsg",       "subday",        Read::Yes,     "0",       "include/taglib/arclistsg.lib.php:54",        ""},
    {"arclistsg",       "cross",         Read::Yes,     "",        "include/taglib/arclistsg.lib.php:132",       ""},
    {"arclistsg",       "nocross",       Read::Yes,     "",        "include/taglib/arclistsg.lib.php:132",       ""},
    {"arclistsg",       "imgwidth",      Read::Yes,     "",        "include/taglib/arclistsg.lib.php:61",        ""},
    {"arclistsg",       "imgheight",     Read::Yes,     "",        "include/taglib/arclistsg.lib.php:62",        ""},
    {"arcpagelist",     "tagid",         Read::Yes,     "",        "include/taglib/arcpagelist.lib.php:17",      ""},
    {"arcpagelist",     "style",         Read::Ignored, "1",       "include/taglib/arcpagelist.lib.php:17",      "读入后不用，分页链接照常输出"},
    {"ask",             "row",           Read::Yes,     "6",       "include/taglib/ask.lib.php:17",              ""},
    {"ask",             "qtype",         Read::Yes,     "new",     "include/taglib/ask.lib.php:17",              ""},
    {"ask",             "tid",           Read::Yes,     "0",       "include/taglib/ask.lib.php:17",              ""},
    {"ask",             "titlelen",      Read::Yes,     "24",      "include/taglib/ask.lib.php:17",              ""},
    {"asktype",         "tid",           Read::Yes,     "0",       "include/taglib/asktype.lib.php:18",          ""},
    {"asktype",         "reid",          Read::Yes,     "0",       "include/taglib/asktype.lib.php:18",          ""},
    {"asktype",         "name",          Read::Ignored, "24",      "include/taglib/asktype.lib.php:18",          "读入后不用，分类名称原样输出"},
    {"autochannel",     "partsort",      Read::Yes,     "0",       "include/taglib/autochannel.lib.php:32",      ""},
    {"autochannel",     "typeid",        Read::Yes,     "",        "include/taglib/autochannel.lib.php:37",      ""},
    {"bookcontentlist", "row",           Read::Yes,     "12",      "include/taglib/bookcontentlist.lib.php:46",  ""},
    {"bookcontentlist", "booktype",      Read::Yes,     "-1",      "include/taglib/bookcontentlist.lib.php:46",  ""},
    {"bookcontentlist", "titlelen",      Read::Ignored, "30",      "include/taglib/bookcontentlist.lib.php:46",  "读入后不用，书名不截短"},
    {"bookcontentlist", "orderby",       Read::Yes,     "lastpost","include/taglib/bookcontentlist.lib.php:46",  ""},
    {"bookcontentlist", "author",        Read::Yes,     "",        "include/taglib/bookcontentlist.lib.php:46",  ""},
    {"bookcontentlist", "keyword",       Read::Yes,     "",        "include/taglib/bookcontentlist.lib.php:46",  ""},
    {"bookcontentlist", "innertext",     Read::Yes,     "",        "include/taglib/booklist.lib.php:55",         ""},
    {"bookcontentlist", "imgwidth",      Read::Yes,     "",        "include/taglib/booklist.lib.php:135",        ""},
    {"bookcontentlist", "imgheight",     Read::Yes,     "",        "include/taglib/booklist.lib.php:135",        ""},
    {"booklist",        "row",           Read::Yes,     "12",      "include/taglib/booklist.lib.php:48",         ""},
    {"booklist",        "booktype",      Read::Yes,     "-1",      "include/taglib/booklist.lib.php:48",         ""},
    {"booklist",        "titlelen",      Read::Ignored, "30",      "include/taglib/booklist.lib.php:48",         "读入后不用，书名不截短"},
    {"booklist",        "orderby",       Read::Yes,     "lastpost","include/taglib/booklist.lib.php:48",         ""},
    {"booklist",        "author",        Read::Yes,     "",        "include/taglib/booklist.lib.php:48",         ""},
    {"booklist",        "keyword",       Read::Yes,     "",        "include/taglib/booklist.lib.php:48",         ""},
    {"booklist",        "innertext",     Read::Yes,     "",        "include/taglib/booklist.lib.php:55",         ""},
    {"booklist",        "imgwidth",      Read::Yes,     "",        "include/taglib/booklist.lib.php:135",        ""},
    {"booklist",        "imgheight",     Read::Yes,     "",        "include/taglib/booklist.lib.php:135",        ""},
    {"cattree",         "showall",       Read::Yes,     "",        "include/taglib/cattree.lib.php:35",          ""},
    {"cattree",         "catid",         Read::Yes,     "0",       "include/taglib/cattree.lib.php:35",          ""},
    {"cattree",         "typeid",        Read::Yes,     "",        "include/taglib/cattree.lib.php:40",          ""},
    {"channel",         "typeid",        Read::Yes,     "0",       "include/taglib/channel.lib.php:38",          ""},
    {"channel",         "reid",          Read::Ignored, "0",       "include/taglib/channel.lib.php:52",          "读入后即清零，上级栏目按 typeid 或当前栏目确定"},
    {"channel",         "row",           Read::Yes,     "100",     "include/taglib/channel.lib.php:38",          ""},
    {"channel",         "col",           Read::Yes,     "1",       "include/taglib/channel.lib.php:38",          ""},
    {"channel",         "type",          Read::Yes,     "son",     "include/taglib/channel.lib.php:38",          ""},
    {"channel",         "currentstyle",  Read::Yes,     "",        "include/taglib/channel.lib.php:38",          ""},
    {"channel",         "cacheid",       Read::Yes,     "",        "include/taglib/channel.lib.php:38",          ""},
    {"channelartlist",  "typeid",        Read::Yes,     "0",       "include/taglib/channelartlist.lib.php:46",   ""},
    {"channelartlist",  "notypeid",      Read::Yes,     "0",       "include/taglib/channelartlist.lib.php:46",   ""},
    {"channelartlist",  "row",           Read::Yes,     "20",      "include/taglib/channelartlist.lib.php:46",   ""},
    {"channelartlist",  "cacheid",       Read::Yes,     "",        "include/taglib/channelartlist.lib.php:46",   ""},
    {"demotag",         "row",           Read::Ignored, "12",      "include/taglib/demotag.lib.php:34",          "读入后不用，只输出一句固定的问候语"},
    {"demotag",         "titlelen",      Read::Ignored, "24",      "include/taglib/demotag.lib.php:34",          "读入后不用，只输出一句固定的问候语"},
    {"feedback",        "row",           Read::Yes,     "12",      "include/taglib/feedback.lib.php:41",         ""},
    {"feedback",        "titlelen",      Read::Yes,     "24",      "include/taglib/feedback.lib.php:41",         ""},
    {"feedback",        "infolen",       Read::Yes,     "100",     "include/taglib/feedback.lib.php:41",         ""},
    {"flink",           "type",          Read::Yes,     "textall", "include/taglib/flink.lib.php:39",            ""},
    {"flink",           "row",           Read::Yes,     "24",      "include/taglib/flink.lib.php:39",            ""},
    {"flink",           "titlelen",      Read::Yes,     "24",      "include/taglib/flink.lib.php:39",            ""},
    {"flink",           "linktype",      Read::Yes,     "1",       "include/taglib/flink.lib.php:39",            ""},
    {"flink",           "typeid",        Read::Yes,     "0",       "include/taglib/flink.lib.php:39",            ""},
    {"flinktype",       "row",           Read::Yes,     "24",      "include/taglib/flinktype.lib.php:34",        ""},
    {"flinktype",       "titlelen",      Read::Ignored, "24",      "include/taglib/flinktype.lib.php:34",        "读入后不用；链接名称长度由块内 {dede:flink/} 的 titlelen 决定"},
    {"flinktype",       "type",          Read::Yes,     "",        "include/taglib/flinktype.lib.php:45",        ""},
    {"group",           "row",           Read::Yes,     "6",       "include/taglib/group.lib.php:38",            ""},
    {"group",           "orderby",       Read::Yes,     "threads", "include/taglib/group.lib.php:38",            ""},
    {"group",           "titlelen",      Read::Yes,     "30",      "include/taglib/group.lib.php:38",            ""},
    {"groupthread",     "gid",           Read::Yes,     "0",       "include/taglib/groupthread.lib.php:40",      ""},
    {"groupthread",     "orderby",       Read::Yes,     "dateline","include/taglib/groupthread.lib.php:40",      ""},
    {"groupthread",     "orderway",      Read::Yes,     "desc",    "include/taglib/groupthread.lib.php:40",      ""},
    {"groupthread",     "row",           Read::Yes,     "12",      "include/taglib/groupthread.lib.php:40",      ""},
    {"groupthread",     "titlelen",      Read::Yes,     "30",      "include/taglib/groupthread.lib.php:40",      ""},
    {"hotwords",        "num",           Read::Yes,     "6",       "include/taglib/hotwords.lib.php:33",         ""},
    {"hotwords",        "subday",        Read::Yes,     "365",     "include/taglib/hotwords.lib.php:33",         ""},
    {"hotwords",        "maxlength",     Read::Yes,     "16",      "include/taglib/hotwords.lib.php:33",         ""},
    {"json",            "url",           Read::Yes,     "",        "include/taglib/json.lib.php:27",             ""},
    {"json",            "cache",         Read::Yes,     "",        "include/taglib/json.lib.php:55",             ""},
    {"likearticle",     "row",           Read::Yes,     "12",      "include/taglib/likearticle.lib.php:41",      ""},
    {"likearticle",     "titlelen",      Read::Yes,     "28",      "include/taglib/likearticle.lib.php:41",      ""},
    {"likearticle",     "infolen",       Read::Yes,     "150",     "include/taglib/likearticle.lib.php:41",      ""},
    {"likearticle",     "col",           Read::Yes,     "1",       "include/taglib/likearticle.lib.php:41",      ""},
    {"likearticle",     "tablewidth",    Read::Yes,     "100",     "include/taglib/likearticle.lib.php:41",      ""},
    {"likearticle",     "mytypeid",      Read::Yes,     "0",       "include/taglib/likearticle.lib.php:41",      ""},
    {"likearticle",     "byabs",         Read::Ignored, "0",       "include/taglib/likearticle.lib.php:41",      "读入后不用，取文档的方式不变"},
    {"likearticle",     "imgwidth",      Read::Yes,     "120",     "include/taglib/likearticle.lib.php:41",      ""},
    {"likearticle",     "imgheight",     Read::Yes,     "90",      "include/taglib/likearticle.lib.php:41",      ""},
    {"likearticle",     "orderby",       Read::Yes,     "",        "include/taglib/likearticle.lib.php:41",      ""},
    {"likearticle",     "orderway",      Read::Yes,     "desc",    "include/taglib/likearticle.lib.php:41",      ""},
    {"likepage",        "row",           Read::Yes,     "8",       "include/taglib/likesgpage.lib.php:32",       ""},
    {"likesgpage",      "row",           Read::Yes,     "8",       "include/taglib/likesgpage.lib.php:32",       ""},
    {"loop",            "table",         Read::Yes,     "",        "include/taglib/loop.lib.php:40",             ""},
    {"loop",            "tablename",     Read::Yes,     "",        "include/taglib/loop.lib.php:40",             ""},
    {"loop",            "row",           Read::Yes,     "8",       "include/taglib/loop.lib.php:40",             ""},
    {"loop",            "sort",          Read::Yes,     "",        "include/taglib/loop.lib.php:40",             ""},
    {"loop",            "if",            Read::Yes,     "",        "include/taglib/loop.lib.php:40",             ""},
    {"loop",            "ifcase",        Read::Yes,     "",        "include/taglib/loop.lib.php:40",             ""},
    {"loop",            "orderway",      Read::Yes,     "desc",    "include/taglib/loop.lib.php:40",             ""},
    {"memberinfos",     "mid",           Read::Yes,     "0",       "include/taglib/memberinfos.lib.php:34",      ""},
    {"memberlist",      "row",           Read::Yes,     "6",       "include/taglib/memberlist.lib.php:40",       ""},
    {"memberlist",      "iscommend",     Read::Yes,     "0",       "include/taglib/memberlist.lib.php:40",       ""},
    {"memberlist",      "orderby",       Read::Yes,     "logintime","include/taglib/memberlist.lib.php:40",       ""},
    {"memberlist",      "signlen",       Read::Ignored, "50",      "include/taglib/memberlist.lib.php:40",       "读入后不用，签名不截短"},
    {"myad",            "typeid",        Read::Yes,     "0",       "include/taglib/myad.lib.php:32",             ""},
    {"myad",            "name",          Read::Yes,     "",        "include/taglib/myad.lib.php:32",             ""},
    {"mynews",          "row",           Read::Yes,     "1",       "include/taglib/mynews.lib.php:32",           ""},
    {"mynews",          "titlelen",      Read::Ignored, "24",      "include/taglib/mynews.lib.php:38",           "只补上默认值 30，标题从不截短"},
    {"mytag",           "typeid",        Read::Yes,     "0",       "include/taglib/mytag.lib.php:31",            ""},
    {"mytag",           "name",          Read::Yes,     "",        "include/taglib/mytag.lib.php:31",            ""},
    {"mytag",           "ismake",        Read::Yes,     "no",      "include/taglib/mytag.lib.php:31",            ""},
    {"productimagelist","desclen",       Read::Ignored, "80",      "include/taglib/productimagelist.lib.php:18", "读入后不用，图片说明不截短"},
    {"qrcode",          "type",          Read::Yes,     "",        "include/taglib/qrcode.lib.php:7",            ""},
    {"qrcode",          "id",            Read::Yes,     "",        "include/taglib/qrcode.lib.php:7",            ""},
    {"sonchannel",      "row",           Read::Yes,     "100",     "include/taglib/sonchannel.lib.php:35",       ""},
    {"sonchannel",      "nosonmsg",      Read::Yes,     "",        "include/taglib/sonchannel.lib.php:35",       ""},
    {"sonchannel",      "col",           Read::Yes,     "1",       "include/taglib/sonchannel.lib.php:35",       ""},
    {"sql",             "sql",           Read::Yes,     "appname", "include/taglib/sql.lib.php:37",              ""},
    {"sql",             "appname",       Read::Yes,     "default", "include/taglib/sql.lib.php:43",              ""},
    {"tag",             "row",           Read::Yes,     "30",      "include/taglib/tag.lib.php:36",              ""},
    {"tag",             "sort",          Read::Yes,     "new",     "include/taglib/tag.lib.php:36",              ""},
    {"tag",             "getall",        Read::Yes,     "0",       "include/taglib/tag.lib.php:36",              ""},
    {"tag",             "typeid",        Read::Yes,     "0",       "include/taglib/tag.lib.php:36",              ""},
    {"type",            "typeid",        Read::Yes,     "0",       "include/taglib/type.lib.php:33",             ""},
    {"vote",            "id",            Read::Yes,     "0",       "include/taglib/vote.lib.php:41",             ""},
    {"vote",            "lineheight",    Read::Yes,     "24",      "include/taglib/vote.lib.php:41",             ""},
    {"vote",            "tablewidth",    Read::Yes,     "100%",    "include/taglib/vote.lib.php:41",             ""},
    {"vote",            "titlebgcolor",  Read::Yes,     "#EDEDE2", "include/taglib/vote.lib.php:41",             ""},
    {"vote",            "titlebackgroup",Read::Yes,     "",        "include/taglib/vote.lib.php:41",             ""},
    {"vote",            "tablebg",       Read::Yes,     "#FFFFFF", "include/taglib/vote.lib.php:41",             ""},
    {"field",           "alt",           Read::Ignored, "",        "templets/default/article_image.htm:178",     "DedeCMS 不读 alt，只当模板里的注释"},
    {"list",            "perpage",       Read::Ignored, "",        "templets/default/search.htm:44",             "DedeCMS 5.7 不读 perpage；列表页每页条数用 pagesize，搜索页由搜索表单的 pagesize 参数决定"},
};
// clang-format on

// What a value that an attribute should not hold does, on PHP 5.6/7.x and on
// PHP 8.x: gathered by running each tag library of 5.7.88 under PHP 7.4,
// 8.0, 8.2 and 8.4 against a database, and by reading it (5.6 compares and
// converts as 7.x does). The checker's findings about values come from here,
// so that each says what really happens to that attribute of that tag.
enum class Holds {
    // The three kinds of bad value a row can describe. A value that starts with a digit falls in
    // none of them, so it has no row and nothing is reported from `values` for it.
    Word,   // text that is no number and does not start with a digit: 'abc', '[field:topid /]'
    // Kept apart from Word because the outcome on PHP 5.6/7 differs only in level. For arclist
    // typeid, 'all' gives Changed with Level::None (all categories, as meant), while 'abc' gives
    // Changed with Level::Warning. On PHP 8 both end in SqlError.
    All,    // the word 'all', which some libraries read as 0 on PHP 5.6/7
    // Because the filler skips it, the empty text reaches the library as it is. For example,
    // arclistsg row='' goes into the SQL unfilled and gives SqlError on both PHP lines.
    Empty,  // attr='': FillAttsDefault fills in only an attribute that is not written
};

// How the library uses the attribute's text.
enum class Use {
    // Most rows with this use end in SqlError on both PHP lines. The others are arclist notypeid
    // (Nothing on PHP 5.6/7), loop table and sql sql when empty (Nothing), and arclistsg orderway
    // when empty (Changed, Note).
    SqlUnquoted,     // pasted into an SQL statement as it is
    SqlQuoted,       // put into an SQL statement between quotes
    // PHP 8 no longer converts a non-numeric string to 0 when comparing it with a number, so these
    // rows often differ between the two outcomes. Example: arclist typeid='abc' is taken as 0 on
    // PHP 7 (all categories, Warning), but on PHP 8 the text reaches the SQL and gives SqlError.
    ComparedToZero,  // compared with 0 first ('abc' == 0 is true on PHP 5.6/7, false on 8)
    // On PHP 8 most of these rows are Fatal with a TypeError message in `what`. arclistsg, channel
    // and sonchannel col are Loop instead. On PHP 5.6/7 the outcome varies by row.
    Arithmetic,      // counted with
    // For titlelen, a word on PHP 5.6/7 leaves only the first character of the title (Changed,
    // Error). arclist infolen and infolength still work there. Every Text row is Fatal on PHP 8.
    Text,            // a length for cutting a title or text
    // Used only by memberinfos mid, which prints nothing on both PHP lines.
    IntCast,         // made an integer
    // Used only by channel type when empty.
    Other,
};

enum class Effect {
    // Paired with ByEffect or None: either way, nothing is reported.
    Works,     // as if it were right: nothing to say
    Nothing,   // the tag prints nothing
    SqlError,  // MySQL reports an error: the tag prints nothing on 5.6/7, the page stops on 8
    // `what` holds PHP's message in every Fatal row.
    Fatal,     // a PHP fatal error: the page is not made
    Loop,      // an endless loop: the page runs until PHP's time limit
    // Every Changed row in `values` sets its own Level (None, Note, Warning or Error) rather than
    // ByEffect, because ByEffect gives a level only to the four failure effects.
    Changed,   // the tag prints something else, as `what` says
};

// How bad an outcome is; ByEffect: an error for Nothing, SqlError, Fatal and Loop.
enum class Level { ByEffect, None, Note, Warning, Error };

// One result on one PHP line. The level reported is `level`, unless that is ByEffect, in which
// case it follows from `effect`.
struct Outcome {
    Effect effect;
    Level level;
    // Empty in every row whose effect is neither Changed nor Fatal.
    std::string_view what;  // for Changed: what is printed; for Fatal: the error PHP reports
};

// One row of `values`: the result of one kind of bad value in one attribute of one tag, on both
// PHP lines. A tag and attribute can have two rows, one for Word and one for Empty, as arclistsg
// row, ask titlelen and type typeid do. Both rows of such a pair share the same `use`. Rows also
// cover the engine tags list and pagelist.
struct ValueFact {
    // A library tag or an engine tag (list, pagelist). No alias names appear here.
    std::string_view tag;
    std::string_view attribute;
    // The row applies only when the written value is of this kind.
    Holds holds;
    // Explains why the outcomes differ. For example, a Word under SqlUnquoted breaks the query on
    // both PHP lines, while under ComparedToZero it usually splits between them.
    Use use;
    Outcome php7;  // PHP 5.6 and 7.x
    Outcome php8;  // PHP 8.x
    // Where the value is used, which can lie outside the tag's own library. The arclist 'all' row
    // points to a channelunit helper, and myad's rows point to mytag.lib.php.
    std::string_view source;
};

// clang-format off
inline constexpr ValueFact values[] = {
//   tag, attribute, holds, use, PHP 5.6/7, PHP 8, source
    {"arclist", "typeid", Holds::All, Use::ComparedToZero, {Effect::Changed, Level::None, "'all' == 0 成立，取全部栏目的文档"}, {Effect::SqlError, Level::ByEffect, ""}, "include/helpers/channelunit.helper.php:409"},
    {"arclistsg", "typeid", Holds::All, Use::ComparedToZero, {Effect::Changed, Level::None, "'all' == 0 成立，取全部栏目的文档"}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/arclistsg.lib.php:124"},
    {"likearticle", "mytypeid", Holds::All, Use::ComparedToZero, {Effect::Changed, Level::None, "'all' == 0 成立，取全部栏目的文档"}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/likearticle.lib.php:62"},
    {"arclist", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/arclist.lib.php:177"},
    {"arclist", "col", Holds::Word, Use::Arithmetic, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types: int / string"}, "include/taglib/arclist.lib.php:197-198"},
    {"arclist", "titlelen", Holds::Word, Use::Text, {Effect::Changed, Level::Error, "标题只剩第一个字"}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types"}, "include/taglib/arclist.lib.php:110"},
    {"arclist", "titlelength", Holds::Word, Use::Text, {Effect::Changed, Level::Error, "标题只剩第一个字"}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types"}, "include/taglib/arclist.lib.php:109"},
    {"arclist", "infolen", Holds::Word, Use::Text, {Effect::Works, Level::ByEffect, ""}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types: string + int"}, "include/taglib/arclist.lib.php:114"},
    {"arclist", "infolength", Holds::Word, Use::Text, {Effect::Works, Level::ByEffect, ""}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types: string + int"}, "include/taglib/arclist.lib.php:113"},
    {"arclist", "typeid", Holds::Word, Use::ComparedToZero, {Effect::Changed, Level::Warning, "当作 0，取全部栏目的文档"}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/arclist.lib.php:116-119"},
    {"arclist", "notypeid", Holds::Word, Use::SqlUnquoted, {Effect::Nothing, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/arclist.lib.php:311-312"},
    {"arclist", "channelid", Holds::Word, Use::SqlQuoted, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Nothing, Level::ByEffect, ""}, "include/taglib/arclist.lib.php:184"},
    {"arclist", "idlist", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/arclist.lib.php:218"},
    {"arclist", "limit", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/arclist.lib.php:357-362"},
    {"arclist", "subday", Holds::Word, Use::Arithmetic, {Effect::Works, Level::ByEffect, ""}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types: string * int"}, "include/taglib/arclist.lib.php:187"},
    {"arclist", "pagesize", Holds::Word, Use::ComparedToZero, {Effect::Works, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/arclist.lib.php:70-76"},
    {"arclistsg", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/arclistsg.lib.php:54"},
    {"arclistsg", "row", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/arclistsg.lib.php:54"},
    {"arclistsg", "col", Holds::Word, Use::Arithmetic, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Loop, Level::ByEffect, ""}, "include/taglib/arclistsg.lib.php:60"},
    {"arclistsg", "titlelen", Holds::Word, Use::Text, {Effect::Changed, Level::Error, "标题只剩第一个字"}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types"}, "include/taglib/arclistsg.lib.php:248"},
    {"arclistsg", "titlelen", Holds::Empty, Use::Text, {Effect::Changed, Level::Error, "标题只剩第一个字"}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types"}, "include/taglib/arclistsg.lib.php:248"},
    {"arclistsg", "typeid", Holds::Word, Use::ComparedToZero, {Effect::Changed, Level::Warning, "当作 0，取全部栏目的文档"}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/arclistsg.lib.php:70-80"},
    {"arclistsg", "channelid", Holds::Word, Use::SqlQuoted, {Effect::Changed, Level::Error, "只输出 “No addtable info!”"}, {Effect::Fatal, Level::ByEffect, "TypeError：Cannot access offset of type string on string"}, "include/taglib/arclistsg.lib.php:66-79"},
    {"arclistsg", "channelid", Holds::Empty, Use::SqlQuoted, {Effect::Changed, Level::Error, "只输出 “No channel info!”"}, {Effect::Changed, Level::Error, "只输出 “No channel info!”"}, "include/taglib/arclistsg.lib.php:66-79"},
    {"arclistsg", "idlist", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/arclistsg.lib.php:106"},
    {"arclistsg", "limit", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/arclistsg.lib.php:177-178"},
    {"arclistsg", "subday", Holds::Word, Use::Arithmetic, {Effect::Works, Level::ByEffect, ""}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types: string * int"}, "include/taglib/arclistsg.lib.php:110-115"},
    {"arclistsg", "orderway", Holds::Empty, Use::SqlUnquoted, {Effect::Changed, Level::Note, "不加 desc，按升序排列"}, {Effect::Changed, Level::Note, "不加 desc，按升序排列"}, "include/taglib/arclistsg.lib.php:171-175"},
    {"ask", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/ask.lib.php:17"},
    {"ask", "row", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/ask.lib.php:17"},
    {"ask", "tid", Holds::Word, Use::ComparedToZero, {Effect::Works, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/ask.lib.php:35"},
    {"ask", "titlelen", Holds::Word, Use::Text, {Effect::Changed, Level::Error, "标题只剩第一个字"}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types"}, "include/taglib/ask.lib.php:55"},
    {"ask", "titlelen", Holds::Empty, Use::Text, {Effect::Changed, Level::Error, "标题只剩第一个字"}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types"}, "include/taglib/ask.lib.php:55"},
    {"asktype", "tid", Holds::Word, Use::ComparedToZero, {Effect::Works, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/asktype.lib.php:35"},
    {"asktype", "reid", Holds::Word, Use::ComparedToZero, {Effect::Works, Level::ByEffect, ""}, {Effect::Changed, Level::Warning, "“abc” > 0 成立，只列出有上级的分类"}, "include/taglib/asktype.lib.php:37"},
    {"autochannel", "partsort", Holds::Word, Use::Arithmetic, {Effect::SqlError, Level::ByEffect, ""}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types: string - int"}, "include/taglib/autochannel.lib.php:38"},
    {"autochannel", "typeid", Holds::Word, Use::SqlQuoted, {Effect::Changed, Level::Warning, "当作没写，取当前栏目"}, {Effect::Changed, Level::Warning, "当作没写，取当前栏目"}, "include/taglib/autochannel.lib.php:32"},
    {"autochannel", "typeid", Holds::Empty, Use::SqlQuoted, {Effect::Changed, Level::Warning, "当作没写，取当前栏目"}, {Effect::Changed, Level::Warning, "当作没写，取当前栏目"}, "include/taglib/autochannel.lib.php:32"},
    {"cattree", "catid", Holds::Word, Use::SqlQuoted, {Effect::Changed, Level::Warning, "加引号查成栏目 0，列出顶级栏目"}, {Effect::Changed, Level::Warning, "加引号查成栏目 0，列出顶级栏目"}, "include/taglib/cattree.lib.php:66-69"},
    {"cattree", "showall", Holds::Word, Use::SqlQuoted, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Nothing, Level::ByEffect, ""}, "include/taglib/cattree.lib.php:72-84"},
    {"channel", "typeid", Holds::Word, Use::SqlQuoted, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Fatal, Level::ByEffect, "TypeError：Cannot access offset of type string on string"}, "include/taglib/channel.lib.php:55-75"},
    {"channel", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/channel.lib.php:42"},
    {"channel", "col", Holds::Word, Use::Arithmetic, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Loop, Level::ByEffect, ""}, "include/taglib/channel.lib.php:121-166"},
    {"channel", "col", Holds::Empty, Use::Arithmetic, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Nothing, Level::ByEffect, ""}, "include/taglib/channel.lib.php:121-166"},
    {"channel", "type", Holds::Empty, Use::Other, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Nothing, Level::ByEffect, ""}, "include/taglib/channel.lib.php:77-105"},
    {"channelartlist", "typeid", Holds::Word, Use::ComparedToZero, {Effect::Changed, Level::Warning, "当作 0，列出顶级栏目"}, {Effect::Changed, Level::Warning, "加引号查成上级栏目 0，列出顶级栏目，连单页和外部链接栏目也在内"}, "include/taglib/channelartlist.lib.php:58-80"},
    {"channelartlist", "notypeid", Holds::Word, Use::ComparedToZero, {Effect::Works, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/channelartlist.lib.php:82-84"},
    {"channelartlist", "notypeid", Holds::Empty, Use::ComparedToZero, {Effect::Works, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/channelartlist.lib.php:82-84"},
    {"channelartlist", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/channelartlist.lib.php:64-65"},
    {"feedback", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/feedback.lib.php:45"},
    {"feedback", "row", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/feedback.lib.php:45"},
    {"feedback", "titlelen", Holds::Word, Use::Text, {Effect::Changed, Level::Error, "文档标题只剩第一个字"}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types"}, "include/taglib/feedback.lib.php:60"},
    {"feedback", "titlelen", Holds::Empty, Use::Text, {Effect::Changed, Level::Error, "文档标题只剩第一个字"}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types"}, "include/taglib/feedback.lib.php:60"},
    {"feedback", "infolen", Holds::Word, Use::Text, {Effect::Changed, Level::Error, "评论内容只剩第一个字"}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types"}, "include/taglib/feedback.lib.php:61"},
    {"feedback", "infolen", Holds::Empty, Use::Text, {Effect::Changed, Level::Error, "评论内容只剩第一个字"}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types"}, "include/taglib/feedback.lib.php:61"},
    {"groupthread", "gid", Holds::Word, Use::ComparedToZero, {Effect::Works, Level::ByEffect, ""}, {Effect::Nothing, Level::ByEffect, ""}, "include/taglib/groupthread.lib.php:54"},
    {"groupthread", "orderby", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/groupthread.lib.php:53"},
    {"groupthread", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/groupthread.lib.php:58"},
    {"groupthread", "row", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/groupthread.lib.php:58"},
    {"hotwords", "num", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/hotwords.lib.php:39"},
    {"hotwords", "subday", Holds::Word, Use::Arithmetic, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types: string * int"}, "include/taglib/hotwords.lib.php:38"},
    {"hotwords", "maxlength", Holds::Word, Use::Arithmetic, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types: string + int"}, "include/taglib/hotwords.lib.php:40-41"},
    {"likearticle", "row", Holds::Word, Use::Arithmetic, {Effect::SqlError, Level::ByEffect, ""}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types: string - int"}, "include/taglib/likearticle.lib.php:77"},
    {"likearticle", "row", Holds::Empty, Use::Arithmetic, {Effect::SqlError, Level::ByEffect, ""}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types: string - int"}, "include/taglib/likearticle.lib.php:77"},
    {"likearticle", "col", Holds::Word, Use::Arithmetic, {Effect::Works, Level::ByEffect, ""}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types: int / string"}, "include/taglib/likearticle.lib.php:47-48"},
    {"likearticle", "mytypeid", Holds::Word, Use::ComparedToZero, {Effect::Changed, Level::Warning, "当作 0，取全部栏目的文档"}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/likearticle.lib.php:62-75"},
    {"likesgpage", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/likesgpage.lib.php:32"},
    {"likesgpage", "row", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/likesgpage.lib.php:32"},
    {"likepage", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/likepage.lib.php:33"},
    {"likepage", "row", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/likepage.lib.php:33"},
    {"loop", "table", Holds::Empty, Use::SqlUnquoted, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Nothing, Level::ByEffect, ""}, "include/taglib/loop.lib.php:46-53"},
    {"loop", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/loop.lib.php:53"},
    {"loop", "row", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/loop.lib.php:53"},
    {"memberinfos", "mid", Holds::Word, Use::IntCast, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Nothing, Level::ByEffect, ""}, "include/taglib/memberinfos.lib.php:38-46"},
    {"memberlist", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/memberlist.lib.php:54"},
    {"memberlist", "row", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/memberlist.lib.php:54"},
    {"memberlist", "iscommend", Holds::Word, Use::ComparedToZero, {Effect::Works, Level::ByEffect, ""}, {Effect::Changed, Level::Warning, "“abc” > 0 成立，加引号比较后只列出普通会员"}, "include/taglib/memberlist.lib.php:50"},
    {"memberlist", "orderby", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/memberlist.lib.php:54"},
    {"myad", "name", Holds::Empty, Use::SqlQuoted, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Nothing, Level::ByEffect, ""}, "include/taglib/mytag.lib.php:51"},
    {"myad", "typeid", Holds::Word, Use::ComparedToZero, {Effect::Works, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/mytag.lib.php:52-56"},
    {"mytag", "name", Holds::Empty, Use::SqlQuoted, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Nothing, Level::ByEffect, ""}, "include/taglib/mytag.lib.php:51"},
    {"mytag", "typeid", Holds::Word, Use::ComparedToZero, {Effect::Works, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/mytag.lib.php:52-56"},
    {"sonchannel", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/sonchannel.lib.php:35"},
    {"sonchannel", "row", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/sonchannel.lib.php:35"},
    {"sonchannel", "col", Holds::Word, Use::Arithmetic, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Loop, Level::ByEffect, ""}, "include/taglib/sonchannel.lib.php:60-82"},
    {"sonchannel", "col", Holds::Empty, Use::Arithmetic, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Nothing, Level::ByEffect, ""}, "include/taglib/sonchannel.lib.php:60-82"},
    {"sql", "sql", Holds::Empty, Use::SqlUnquoted, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Nothing, Level::ByEffect, ""}, "include/taglib/sql.lib.php:37-58"},
    {"tag", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/tag.lib.php:36"},
    {"tag", "row", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/tag.lib.php:36"},
    {"tag", "typeid", Holds::Word, Use::SqlQuoted, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Nothing, Level::ByEffect, ""}, "include/taglib/tag.lib.php:66-68"},
    {"type", "typeid", Holds::Word, Use::ComparedToZero, {Effect::Changed, Level::Warning, "当作没写，取当前栏目（没有当前栏目的页面什么也不输出）"}, {Effect::Nothing, Level::ByEffect, ""}, "include/taglib/type.lib.php:38-45"},
    {"type", "typeid", Holds::Empty, Use::ComparedToZero, {Effect::Changed, Level::Warning, "当作没写，取当前栏目（没有当前栏目的页面什么也不输出）"}, {Effect::Nothing, Level::ByEffect, ""}, "include/taglib/type.lib.php:38-45"},
    {"list", "pagesize", Holds::Word, Use::Arithmetic, {Effect::SqlError, Level::ByEffect, ""}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types: string / string"}, "include/arc.listview.class.php:250-270"},
    {"list", "col", Holds::Word, Use::Arithmetic, {Effect::Nothing, Level::ByEffect, ""}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types"}, "include/arc.listview.class.php:752-753"},
    {"list", "titlelen", Holds::Word, Use::Text, {Effect::Changed, Level::Error, "标题只剩第一个字"}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types"}, "include/arc.listview.class.php:736"},
    {"list", "infolen", Holds::Word, Use::Text, {Effect::Works, Level::ByEffect, ""}, {Effect::Fatal, Level::ByEffect, "TypeError：Unsupported operand types: string + int"}, "include/arc.listview.class.php:737"},
    {"pagelist", "listsize", Holds::Word, Use::Arithmetic, {Effect::Changed, Level::Warning, "当作 3"}, {Effect::Changed, Level::Warning, "当作 3"}, "include/arc.listview.class.php:660-665"},
    {"pagelist", "listsize", Holds::Empty, Use::Arithmetic, {Effect::Changed, Level::Warning, "当作 3"}, {Effect::Changed, Level::Warning, "当作 3"}, "include/arc.listview.class.php:660-665"},
    {"booklist", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/booklist.lib.php:48"},
    {"booklist", "row", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/booklist.lib.php:48"},
    {"booklist", "orderby", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/booklist.lib.php:67-71"},
    {"bookcontentlist", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/bookcontentlist.lib.php:46-52"},
    {"bookcontentlist", "row", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/bookcontentlist.lib.php:46-52"},
    {"flink", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/flink.lib.php:42"},
    {"flink", "row", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/flink.lib.php:42"},
    {"flinktype", "row", Holds::Word, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/flinktype.lib.php:34"},
    {"flinktype", "row", Holds::Empty, Use::SqlUnquoted, {Effect::SqlError, Level::ByEffect, ""}, {Effect::SqlError, Level::ByEffect, ""}, "include/taglib/flinktype.lib.php:34"},
};
// clang-format on

// Tags whose library itself breaks, on some PHP versions or on all.
struct TagFact {
    // One row of `brokenTags`: a tag that fails whatever its attributes hold.
    std::string_view tag;
    // Works with Level::None for flinktype, flink, booklist, bookcontentlist and json, which fail
    // only on PHP 8. group and mynews are Fatal on both lines.
    Outcome php7;
    // Fatal in every row, with PHP's message in Chinese in `what`.
    Outcome php8;
    // Where the failure happens. booklist and bookcontentlist share a location in a common
    // function file, not in their own libraries.
    std::string_view source;
};

// clang-format off
inline constexpr TagFact brokenTags[] = {
    {"group",           {Effect::Fatal, Level::ByEffect, "调用了不存在的函数 preg()"}, {Effect::Fatal, Level::ByEffect, "调用了不存在的函数 preg()"}, "include/taglib/group.lib.php:44"},
    {"mynews",          {Effect::Fatal, Level::ByEffect, "在函数里用了 $this，有栏目的页面上出错；5.7.88 安装后也没有 dede_mynews 表"}, {Effect::Fatal, Level::ByEffect, "在函数里用了 $this，有栏目的页面上出错；5.7.88 安装后也没有 dede_mynews 表"}, "include/taglib/mynews.lib.php:42"},
    {"flinktype",       {Effect::Works, Level::None, ""}, {Effect::Fatal, Level::ByEffect, "给 false 赋属性：Attempt to assign property on bool"}, "include/taglib/flinktype.lib.php:59"},
    {"flink",           {Effect::Works, Level::None, ""}, {Effect::Fatal, Level::ByEffect, "每列出一个链接都把字符串 row 当数组取下标：Cannot access offset of type string on string"}, "include/taglib/flink.lib.php:141"},
    {"booklist",        {Effect::Works, Level::None, ""}, {Effect::Fatal, Level::ByEffect, "拼音函数对 null 调用 count()"}, "include/inc/inc_fun_funAdmin.php:33"},
    {"bookcontentlist", {Effect::Works, Level::None, ""}, {Effect::Fatal, Level::ByEffect, "拼音函数对 null 调用 count()"}, "include/inc/inc_fun_funAdmin.php:33"},
    {"json",            {Effect::Works, Level::None, ""}, {Effect::Fatal, Level::ByEffect, "json.class.php 用了 PHP 8 不再支持的 {} 取下标，编译不过"}, "include/json.class.php:156"},
};
// clang-format on

// The fields each block's inner template gets: the columns its library
// selects and the keys it adds to each row, as a comma-separated list
// (printed from the rows themselves under PHP 7.4 to 8.4, and read from the
// SELECT lists). Blocks whose rows also carry the site's own columns (a
// channel's list fields, a table or statement the template names) are in
// openFields: for those an unknown name is no fault by itself.
struct BlockFields {
    // A library tag, or the engine tag "list". The tags "mynews" and "openFields" differ here:
    // "mynews" is in openFields but has no row in blockFields.
    std::string_view tag;
    // Lowercase names separated by commas, with no spaces. A name can appear twice: arclist lists
    // filename, litpic and title more than once, and feedback lists msg twice. A reader splitting
    // this string must allow for repeats. Several lists end with "array".
    std::string_view fields;
};

// clang-format off
inline constexpr BlockFields blockFields[] = {
    {"arclist", "id,typeid,typeid2,sortrank,flag,ismake,channel,arcrank,click,money,title,shorttitle,color,writer,source,litpic,pubdate,senddate,mid,keywords,lastpost,scores,goodpost,badpost,voteid,notpost,description,filename,dutyadmin,tackid,mtype,weight,typedir,typename,corank,isdefault,defaultname,namerule,namerule2,ispart,moresite,siteurl,sitepath,info,infos,arcurl,filename,typeurl,litpic,picname,stime,typelink,image,imglink,fulltitle,title,textlink,plusurl,phpurl,memberurl,templeturl,array"},
    {"arclistsg", "aid,typeid,id,pubdate,typedir,typename,isdefault,defaultname,namerule,namerule2,ispart,moresite,siteurl,sitepath,arcurl,filename,typeurl,litpic,picname,image,imglink,stime,typelink,fulltitle,title,textlink,plusurl,phpurl,memberurl,templeturl,array"},
    {"ask", "id,tid,tidname,tid2,tid2name,title,dateline,url"},
    {"asktype", "id,name,reid,typeurl"},
    {"autochannel", "id,typename,typedir,isdefault,ispart,defaultname,namerule2,moresite,siteurl,sitepath,typelink"},
    {"bookcontentlist", "id,catid,ischeck,booktype,iscommend,click,bookname,lastpost,author,mid,litpic,pubdate,weekcc,monthcc,description,classname,typename,catalogtype,title,contenttitle,contentid,contenturl,dmbookurl,bookurl,url,catalogurl,cataloglink,booklink,contentlink,imglink,ischeck,booktypename"},
    {"booklist", "id,catid,ischeck,booktype,iscommend,click,bookname,lastpost,author,mid,litpic,pubdate,weekcc,monthcc,description,classname,typename,catalogtype,title,contenttitle,contentid,contenturl,dmbookurl,bookurl,url,catalogurl,cataloglink,booklink,contentlink,imglink,ischeck,booktypename"},
    {"channel", "id,typename,typedir,isdefault,ispart,defaultname,namerule2,moresite,siteurl,sitepath,sonids,rel,typelink,typeurl"},
    {"channelartlist", "id,reid,topid,sortrank,typename,typedir,isdefault,defaultname,issend,channeltype,maxpage,ispart,corank,tempindex,templist,temparticle,namerule,namerule2,modname,description,keywords,seotitle,moresite,sitepath,siteurl,ishidden,cross,crossid,content,smalltypes,ctypename,addtable,issystem,typeid,phpurl,indexurl,templeturl,memberurl,specurl,indexname,templetdef,position,title,typeurl"},
    {"feedback", "id,aid,typeid,username,arctitle,ip,ischeck,dtime,mid,bad,good,ftype,face,msg,title,msg"},
    {"flink", "url,webname,logo,link"},
    {"flinktype", "id,typename"},
    {"group", "groupimg,groupid,groupname,url,icon"},
    {"groupthread", "subject,gid,tid,lastpost,groupname,url,groupurl"},
    {"infoguide", "nativeplace,infotype,typeid"},
    {"infolink", "nativeplace,infotype,typeid,channelid,linkallplace,linkalltype"},
    {"json", "array"},
    {"likearticle", "id,typeid,typeid2,sortrank,flag,ismake,channel,arcrank,click,money,title,shorttitle,color,writer,source,litpic,pubdate,senddate,mid,keywords,lastpost,scores,goodpost,badpost,voteid,notpost,description,filename,dutyadmin,tackid,mtype,weight,typedir,typename,corank,isdefault,defaultname,namerule,namerule2,ispart,moresite,siteurl,sitepath,info,infos,arcurl,filename,typeurl,litpic,picname,stime,typelink,image,imglink,fulltitle,title,textlink,plusurl,phpurl,memberurl,templeturl,array"},
    {"likepage", "aid,title,filename,url"},
    {"likesgpage", "aid,title,filename,url"},
    {"list", "id,typeid,typeid2,sortrank,flag,ismake,channel,arcrank,click,money,title,shorttitle,color,writer,source,litpic,pubdate,senddate,mid,keywords,lastpost,scores,goodpost,badpost,voteid,notpost,description,filename,dutyadmin,tackid,mtype,weight,typedir,typename,isdefault,defaultname,namerule,namerule2,ispart,moresite,siteurl,sitepath,corank,infos,arcurl,filename,typeurl,litpic,picname,stime,typelink,image,imglink,fulltitle,title,textlink,plusurl,phpurl,memberurl,templeturl,array,goodpost,badpost,scores"},
    {"loop", "array"},
    {"memberinfos", "mid,mtype,userid,pwd,uname,sex,rank,uptime,exptime,money,email,scores,matt,spacesta,face,safequestion,safeanswer,jointime,joinip,logintime,loginip,checkmail,spacename,sign,rankname,spaceurl,face"},
    {"memberlist", "mid,mtype,userid,pwd,uname,sex,rank,uptime,exptime,money,email,scores,matt,spacesta,face,safequestion,safeanswer,jointime,joinip,logintime,loginip,checkmail,spacename,sign,spaceurl,face"},
    {"productimagelist", "imgsrc,text"},
    {"sonchannel", "id,typename,typedir,isdefault,ispart,defaultname,namerule2,moresite,siteurl,sitepath,typelink,typeurl"},
    {"sql", "array"},
    {"tag", "id,tag,typeid,count,total,weekcc,monthcc,weekup,monthup,addtime,keyword,tag,link,highlight"},
    {"type", "id,typename,typedir,isdefault,ispart,defaultname,namerule2,moresite,siteurl,sitepath,typelink,typeurl"},
};
// clang-format on

inline constexpr std::string_view openFields[] = {"arclistsg", "json", "list", "loop", "mynews", "sql"};

// The inner templates in templets/system and the tag whose library loads
// each one when the tag has no inner text of its own (GetSysTemplets): their
// [field:…] are that tag's fields. part_channelartlist.htm is read as a page
// (channelartlist hands it to a page view of its own).
struct SystemTemplate {
    // A bare file name inside templets/system.
    std::string_view file;
    // Empty only for part_channelartlist.htm. One tag can own several files: arclist has four, and
    // list has two.
    std::string_view tag;  // "" for a page template
    // The library line that loads the file.
    std::string_view source;
};

// clang-format off
inline constexpr SystemTemplate systemTemplates[] = {
    {"part_arclist.htm",         "arclist",         "include/taglib/arclist.lib.php:207"},
    {"part_imglist.htm",         "arclist",         "include/taglib/arclist.lib.php:104"},
    {"part_imginfolist.htm",     "arclist",         "include/taglib/arclist.lib.php:105"},
    {"spec_arclist.htm",         "arclist",         "include/taglib/channel/specialtopic.lib.php:48"},
    {"part_arclistsg.htm",       "arclistsg",       "include/taglib/arclistsg.lib.php:64"},
    {"part_channelartlist.htm",  "",                "include/taglib/channelartlist.lib.php:63"},
    {"part_type_list.htm",       "type",            "include/taglib/type.lib.php:47"},
    {"part_autochannel.htm",     "autochannel",     "include/taglib/autochannel.lib.php:54"},
    {"channel_list.htm",         "channel",         "include/taglib/channel.lib.php:78"},
    {"tag_one.htm",              "tag",             "include/taglib/tag.lib.php:41"},
    {"tag_feedback.htm",         "feedback",        "include/taglib/feedback.lib.php:49"},
    {"memberlist.htm",           "memberlist",      "include/taglib/memberlist.lib.php:46"},
    {"memberinfos.htm",          "memberinfos",     "include/taglib/memberinfos.lib.php:50"},
    {"booklist.htm",             "booklist",        "include/taglib/booklist.lib.php:57"},
    {"bookcontentlist.htm",      "bookcontentlist", "include/taglib/booklist.lib.php:58"},
    {"groups.htm",               "group",           "include/taglib/group.lib.php:48"},
    {"groupthreads.htm",         "groupthread",     "include/taglib/groupthread.lib.php:50"},
    {"info_guide.htm",           "infoguide",       "include/taglib/infoguide.lib.php:52"},
    {"info_link.htm",            "infolink",        "include/taglib/infolink.lib.php:57"},
    {"mynews.htm",               "mynews",          "include/taglib/mynews.lib.php:39"},
    {"list_fulllist.htm",        "list",            "include/arc.listview.class.php:634"},
    {"list_sglist.htm",          "list",            "include/arc.sglistview.class.php:698"},
};
// clang-format on

// Pages of templets/plus whose loader fills tags of its own besides the tag
// libraries: RssView its rssitem, OxWindow each tag from the global variable
// of its name (set by the member centre's pages).
struct ViewTags {
    // A bare file name, compared with the file's name wherever the copy lies.
    std::string_view file;  // in templets/plus, or a copy of it
    // Lowercase tag names: one for rss.htm and three for win_templet.htm.
    std::string_view tags;  // comma-separated
    // Where the loader fills these tags.
    std::string_view source;
};

// clang-format off
inline constexpr ViewTags viewTags[] = {
    {"rss.htm",         "rssitem",                     "include/arc.rssview.class.php:134"},
    {"win_templet.htm", "wintitle,wecome_info,winform", "include/oxwindow.class.php:246"},
};
// clang-format on

}  // namespace dede::facts
