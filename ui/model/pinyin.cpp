#include "ui/model/pinyin.h"

#include "ui/model/pinyin_table.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace ui::pinyin {
namespace {

// A word in which a character reads otherwise than alone.
struct Word {
    std::u16string_view text;  // two or more characters
    std::string_view reading;  // a syllable for each character, separated by single spaces
};

// Words whose reading differs from that of their characters alone (as ICU
// reads them, see the generator's --read): 地区, 地址 and 长度 from the tool's
// own texts, the others common in descriptions of tags and settings. Looked up
// before the table of single characters, the longest first, at characters that
// have a reading of their own. In order of their UTF-16 code units, so the
// words that begin with a character are found by a binary search. Leave out
// words whose first character often ends a word of its own: in 栏目的 the
// characters 目的 are no word (and read mu de, not mu di).
// clang-format off
constexpr Word words[] = {
    {u"地区", "di qu"},
    {u"地图", "di tu"},
    {u"地址", "di zhi"},
    {u"弹出", "tan chu"},
    {u"换行", "huan hang"},
    {u"校验", "jiao yan"},
    {u"每行", "mei hang"},
    {u"相似", "xiang si"},
    {u"类似", "lei si"},
    {u"调整", "tiao zheng"},
    {u"调试", "tiao shi"},
    {u"还原", "huan yuan"},
    {u"重复", "chong fu"},
    {u"重新", "chong xin"},
    {u"重置", "chong zhi"},
    {u"银行", "yin hang"},
    {u"长度", "chang du"},
    {u"音乐", "yin yue"},
};
// clang-format on

constexpr bool readsEveryCharacter(const Word &word)
{
    const auto syllables = std::ranges::count(word.reading, ' ') + 1;
    return word.text.size() >= 2 && std::size_t(syllables) == word.text.size() && !word.reading.starts_with(' ')
        && !word.reading.ends_with(' ') && word.reading.find("  ") == std::string_view::npos;
}
static_assert(std::ranges::all_of(words, readsEveryCharacter));
static_assert(std::ranges::is_sorted(words, {}, &Word::text));

// The longest word of the table that text holds at position i, or nullptr.
const Word *wordAt(QStringView text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    const auto firstChar = [](const Word &word) { return word.text.front(); };
    const Word *found = nullptr;
    for (auto w = std::ranges::lower_bound(words, c, {}, firstChar); w != std::end(words) && firstChar(*w) == c; ++w) {
        const QStringView candidate(w->text.data(), qsizetype(w->text.size()));
        if (text.sliced(i).startsWith(candidate) && (!found || w->text.size() > found->text.size()))
            found = &*w;
    }
    return found;
}

// Walks text: syllable(std::string_view) for each Han character with a
// reading, other(QChar) for every other UTF-16 code unit.
template <typename Syllable, typename Other>
void read(QStringView text, Syllable syllable, Other other)
{
    for (qsizetype i = 0; i < text.size();) {
        const std::string_view alone = table::syllableOf(text[i].unicode());
        if (alone.empty()) {  // not an ideograph with a reading, so no word begins here either
            other(text[i]);
            ++i;
        } else if (const Word *word = wordAt(text, i)) {
            std::string_view rest = word->reading;
            for (std::size_t space; (space = rest.find(' ')) != std::string_view::npos; rest.remove_prefix(space + 1))
                syllable(rest.substr(0, space));
            syllable(rest);
            i += qsizetype(word->text.size());
        } else {
            syllable(alone);
            ++i;
        }
    }
}

}  // namespace

QString full(QStringView text)
{
    QString out;
    out.reserve(text.size() * 4);
    read(
        text, [&](std::string_view s) { out += QLatin1String(s.data(), qsizetype(s.size())); },
        [&](QChar c) { out += c.toLower(); });
    return out;
}

QString initials(QStringView text)
{
    QString out;
    out.reserve(text.size());
    read(
        text, [&](std::string_view s) { out += QLatin1Char(s.front()); }, [&](QChar c) { out += c.toLower(); });
    return out;
}

}  // namespace ui::pinyin
