// The reading of each CJK ideograph alone, as a table that tools/make_pinyin
// writes at build time from ICU (the generated pinyin_table.cpp in the build
// tree). Only ui/model/pinyin.cpp and the generator include this.
#pragma once

#include <cstdint>
#include <string_view>

namespace ui::pinyin::table {

// The characters covered: CJK Unified Ideographs Extension A (U+3400..U+4DBF)
// and CJK Unified Ideographs (U+4E00..U+9FFF). The 64 hexagram symbols between
// the two blocks are in the range too, without a reading.
inline constexpr char16_t first = 0x3400;
inline constexpr char16_t last = 0x9FFF;

// The distinct syllables in code-unit order, lower-case ASCII without tones
// ("v" stands for ü); syllables[0] is "", no reading.
extern const std::string_view syllables[];

// readings[c - first] is the index in syllables of character c's reading.
extern const std::uint16_t readings[last - first + 1];

// The syllable of c, or "" when c has none or lies outside the table.
inline std::string_view syllableOf(char16_t c)
{
    return c >= first && c <= last ? syllables[readings[c - first]] : std::string_view();
}

}  // namespace ui::pinyin::table
