// The names that template builders met in DedeCMS 5.7's own default templates
// and did not find on the tool's pages: the reference has a row for each, and
// the search finds each by its name.
#pragma once

#include <string_view>

namespace missing {

struct Name {
    std::string_view tag, name;
};

// clang-format off
inline constexpr std::string_view tags[] = {
    "arclistsg",   "memberinfos", "channelartlist",  "php",      "qrcode",  "myad",       "fieldlist", "freelist",
    "flinktype",   "sql",         "feedback",        "memberlist", "likewords", "likesgpage", "arcpagelist", "ask",
    "asktype",     "autochannel", "bookcontentlist", "booklist", "cattree", "group",      "groupthread", "hotwords",
    "json",        "likepage",    "loop",            "mynews",   "mytag",   "sonchannel", "type",      "vote",
};

inline constexpr Name attributes[] = {
    {"arclist", "type"},     {"arclist", "limit"}, {"arclist", "noflag"}, {"arclist", "tagid"},
    {"arclist", "pagesize"}, {"arclist", "sort"},  {"include", "file"},   {"field", "runphp"},
    {"field", "noteid"},     {"field", "alt"},     {"list", "orderby"},   {"list", "titlelen"},
};

inline constexpr Name fields[] = {
    {"channel", "typeurl"}, {"field", "typeurl"},  {"field", "goodper"}, {"field", "badper"},    {"field", "typename"},
    {"field", "goodpost"},  {"field", "badpost"},  {"field", "note"},    {"field", "pagestyle"},
};

inline constexpr std::string_view globals[] = {"cfg_mobileurl", "cfg_soft_lang", "cfg_cmspath", "cfg_memberurl",
                                               "cfg_dataurl"};

// clang-format on

}  // namespace missing
