// What DedeCMS 5.7.88's tag libraries do with each attribute, gathered once
// from their source: whether the library reads it, reads it and then never
// uses it, and the default it falls back to. The checker warns about an
// ignored attribute from here; a test holds the reference against it row by
// row.
#pragma once

#include <string_view>

namespace dede::facts {

enum class Read {
    Yes,      // the library reads it and it changes what the tag prints
    Ignored,  // 5.7 reads it (or DedeCMS's own templates write it) but nothing uses it
};

struct AttributeFact {
    std::string_view tag;
    std::string_view attribute;
    Read read;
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

}  // namespace dede::facts
