// The checker's rules as a table: each row names the DedeCMS 5.7.88 source
// that shows what DedeCMS does (file:line).
#pragma once

#include "dede/check.h"

namespace dede::rulebook {

// clang-format off
inline constexpr Rule table[] = {
//   id                             severity           summary                                                                         source
    {"unclosed-block",              Severity::Error,   "块标签缺少结束标签：DedeCMS 取到下一个 /} 为止作内层模板，或报错并停止解析",  "include/dedetag.class.php:919"},
    {"stray-closer",                Severity::Error,   "结束标签没有对应的开始标签，原样留在页面上",                                  "include/dedetag.class.php:836"},
    {"unknown-tag",                 Severity::Error,   "没有这个标签：DedeCMS 只填有标签库文件的标签，这里什么也不输出",              "include/helpers/channelunit.helper.php:547"},
    {"unknown-attribute",           Severity::Warning, "标签不读这个属性，写了也不起作用",                                          "include/dedetag.class.php:1099"},
    {"ignored-attribute",           Severity::Warning, "5.7 读了这个属性却不用它",                                                  "include/taglib/arclistsg.lib.php:54"},
    {"bad-value",                   Severity::Warning, "取值不在可选范围内，DedeCMS 按默认处理或拼出错误的 SQL",                    "include/taglib/arclist.lib.php:354"},
    {"not-a-number",                Severity::Error,   "这里要数字：非数字拼进 SQL 时 MySQL 报错，按数字算时当作 0",                "include/taglib/arclist.lib.php:364"},
    {"empty-value",                 Severity::Error,   "空值不会换成默认值，拼出的 SQL 不完整，MySQL 报错",                          "include/helpers/channelunit.helper.php:476"},
    {"fullwidth-quote",             Severity::Error,   "全角引号不是引号：属性值连引号一起读进去",                                  "include/dedetag.class.php:1242"},
    {"punctuation-in-tag",          Severity::Error,   "标签里的全角等号或逗号：DedeCMS 只认半角的 = 和空格",                       "include/dedetag.class.php:1217"},
    {"field-outside-block",         Severity::Error,   "[field:…] 在块标签之外，原样显示在页面上",                                  "include/taglib/arclist.lib.php:486"},
    {"unknown-field",               Severity::Warning, "所在块标签不提供这个字段，输出为空",                                        "include/taglib/feedback.lib.php:64"},
    {"addfields-without-channelid", Severity::Warning, "addfields 要与 channelid 一起写，否则附加字段不取",                         "include/taglib/arclist.lib.php:378"},
    {"missing-include",             Severity::Error,   "include 的文件不存在，页面上显示“无法在这个位置找到”",                      "include/dedetag.class.php:1055"},
    {"php-tag",                     Severity::Warning, "{dede:php} 默认被禁用不输出；解禁后每次生成都执行其中的 PHP",               "include/helpers/channelunit.helper.php:549"},
    {"runphp",                      Severity::Note,    "runphp='yes'：每次生成页面都执行标签里的 PHP 代码",                        "include/dedetag.class.php:663"},
    {"unfiltered-field",            Severity::Warning, "评论、留言内容未经 DedeCMS 自己模板用的过滤就输出",                          "templets/plus/feedback_templet.htm:191"},
    {"homepage-href",               Severity::Warning, "留言的主页放进 href 而前面没有 http://，javascript: 会被执行",               "templets/plus/guestbook.htm:125"},
    {"broken-tag",                  Severity::Error,   "这个标签在 5.7.88 里本身有错：group、mynews 在各版本上出错，flinktype、flink、booklist、json 在 PHP 8 上致命错误", "include/taglib/group.lib.php:44"},
    {"syntax",                      Severity::Error,   "DedeCMS 读不懂的标签写法",                                                   "include/dedetag.class.php:964"},
    {"tag-as-text",                 Severity::Error,   "只解析 [field:…] 的内层模板里写了 {dede:…}：不被解析，在每一行原样输出",      "include/taglib/arclist.lib.php:486"},
    {"swallowed-attribute",         Severity::Error,   "引号或空格写错，后面的属性被并进前一个属性的名字或值里，读不到",             "include/dedetag.class.php:1217"},
    {"stray-text",                  Severity::Note,    "标签里多余的字：DedeCMS 当作一个没有用的属性，其他属性照常读取",             "include/dedetag.class.php:1274"},
    // DedeTemplate (member centre, member spaces, the shop, comment and guestbook pages), LURD, plain PHP pages
    {"tpl-unclosed",                Severity::Error,   "DedeTemplate：块标签缺少结束标签，取到下一个 /} 为止作内层，或打印 Tpl Character postion 错误并停止解析", "include/dedetemplate.class.php:722"},
    {"tpl-stray-closer",            Severity::Error,   "DedeTemplate：结束标签没有对应的开始标签（大小写也要一致），原样留在页面上",     "include/dedetemplate.class.php:682"},
    {"tpl-unknown-tag",             Severity::Error,   "DedeTemplate 没有这个标签：include/tpllib 里没有它的文件，这里什么也不输出",   "include/dedetemplate.class.php:36"},
    {"tpl-unknown-attribute",       Severity::Warning, "DedeTemplate 的这个标签不读这个属性，写了也不起作用",                          "include/dedetemplate.class.php:863"},
    {"tpl-else",                    Severity::Error,   "{else} 只在 {dede:if} 里才算 else，在外面原样显示",                             "include/dedetemplate.class.php:758"},
    {"tpl-empty-if",                Severity::Warning, "{dede:if} 的条件是空的：整个块连同内容都不输出",                               "include/dedetemplate.class.php:1174"},
    {"tpl-php-syntax",              Severity::Error,   "DedeTemplate 编译出的 PHP 有语法错误：整页 PHP Parse error",                   "include/dedetemplate.class.php:1183"},
    {"tpl-disabled-function",       Severity::Error,   "模板里的 PHP 用了禁用函数：DedeTemplate 写缓存时停下，整页只显示 function disabled", "include/dedetemplate.class.php:483"},
    {"tpl-too-deep",                Severity::Error,   "嵌套超过 10 层：DedeTemplate 不再编译里面的标签，原样显示",                     "include/dedetemplate.class.php:806"},
    {"tpl-missing-include",         Severity::Error,   "DedeTemplate 找不到 include 的文件：PHP 警告 include(0)，这里什么也不包含",     "include/dedetemplate.class.php:1229"},
    {"tpl-syntax",                  Severity::Error,   "DedeTemplate 读不懂的标签写法",                                                 "include/dedetemplate.class.php:786"},
    {"lurd-placeholder",            Severity::Warning, "LURD 不替换这个 ~占位符~，原样留在它生成的模板里",                             "include/Lurd.class.php:408"},
    {"php-include-tag",             Severity::Error,   "DedeCMS 用 PHP include 直接输出这个文件：标签不经任何引擎，原样显示",           "plus/erraddsave.php:23"},
};
// clang-format on

constexpr bool idsUnique()
{
    // Compares each pair of rows once, with j starting after i, so n rows take n(n-1)/2
    // comparisons. Because the table is constexpr, the whole scan runs while compiling.
    for (std::size_t i = 0; i < std::size(table); ++i)
        for (std::size_t j = i + 1; j < std::size(table); ++j)
            if (table[i].id == table[j].id)
                return false;
    // Also true for a table with zero or one row, since the inner loop never runs.
    return true;
}
// A repeated id fails the build instead of surfacing at run time. parseConfig finds a [rules] key
// with find_if, which stops at the first row with that id, and severities are keyed by id alone.
// Two rows sharing an id could therefore never be set apart in a configuration.
static_assert(idsUnique());

}  // namespace dede::rulebook
