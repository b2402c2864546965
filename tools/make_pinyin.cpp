// Writes the pinyin table that the tool compiles in (see ui/model/pinyin_table.h):
// the toneless syllable of every ideograph in the table's range, read one
// character at a time with ICU's Han-Latin transliteration. The build runs it;
// its output depends only on the ICU version.
//
// Usage: make_pinyin OUTPUT.cpp     writes the table
//        make_pinyin --read         prints each line of standard input (UTF-8)
//                                   followed by a tab and ICU's reading, one
//                                   syllable a character, to check texts for
//                                   characters that read otherwise in a word

#include "ui/model/pinyin_table.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uversion.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Reader {
public:
    Reader()
    {
        UErrorCode status = U_ZERO_ERROR;
        hanLatin.reset(icu::Transliterator::createInstance("Han-Latin", UTRANS_FORWARD, status));
        nfd = icu::Normalizer2::getNFDInstance(status);
        if (U_FAILURE(status)) {
            std::cerr << "make_pinyin: ICU's Han-Latin transliteration is not available: " << u_errorName(status)
                      << '\n';
            std::exit(1);
        }
    }

    // The syllable of c in lower-case ASCII without tones, "v" for ü; "" when
    // ICU has no reading for it (it leaves the character as it is) or gives
    // anything but letters and tone marks.
    std::string syllable(UChar32 c) const
    {
        icu::UnicodeString latin(c);
        hanLatin->transliterate(latin);
        if (latin == icu::UnicodeString(c))
            return {};
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString marked = nfd->normalize(latin, status);  // "lüè" -> "lu" U+0308 "e" U+0300
        if (U_FAILURE(status))
            return {};
        std::string out;
        for (int i = 0; i < marked.length(); ++i) {
            const char16_t u = marked[i];
            if (u >= u'a' && u <= u'z')
                out += char(u);
            else if (u >= u'A' && u <= u'Z')
                out += char(u - u'A' + 'a');
            else if (u == 0x0308 && !out.empty() && out.back() == 'u')
                out.back() = 'v';
            else if (u < 0x0300 || u > 0x036f)  // not a tone mark
                return {};
        }
        return out;
    }

private:
    std::unique_ptr<icu::Transliterator> hanLatin;
    const icu::Normalizer2 *nfd = nullptr;
};

std::string cppSource(const Reader &reader)
{
    using ui::pinyin::table::first;
    using ui::pinyin::table::last;

    std::vector<std::string> readings;
    std::map<std::string, int> index{{"", 0}};  // sorted, so the output follows from the readings alone
    for (UChar32 c = first; c <= last; ++c) {
        readings.push_back(reader.syllable(c));
        index.emplace(readings.back(), 0);
    }
    if (index.size() > 65535) {
        std::cerr << "make_pinyin: too many distinct syllables for 16-bit indices\n";
        std::exit(1);
    }
    int n = 0;
    for (auto &[syllable, i] : index)
        i = n++;

    std::ostringstream out;
    out << "// Written by make_pinyin (tools/make_pinyin.cpp) from ICU " U_ICU_VERSION ": do not edit.\n"
           "#include \"ui/model/pinyin_table.h\"\n\n"
           "namespace ui::pinyin::table {\n\n"
           "constinit const std::string_view syllables[] = {";
    n = 0;
    for (const auto &[syllable, i] : index)
        out << (n++ % 12 == 0 ? "\n    " : " ") << '"' << syllable << "\",";
    out << "\n};\n\n"
           "constinit const std::uint16_t readings[last - first + 1] = {";
    for (std::size_t k = 0; k < readings.size(); ++k) {
        if (k % 16 == 0) {
            char codePoint[16];
            std::snprintf(codePoint, sizeof codePoint, "\n    /* %04X */", unsigned(first + k));
            out << codePoint;
        }
        out << ' ' << index.at(readings[k]) << ',';
    }
    out << "\n};\n\n}  // namespace ui::pinyin::table\n";
    return out.str();
}

void printReadings(const Reader &reader)
{
    std::string line;
    while (std::getline(std::cin, line)) {
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(line);
        std::string reading;
        bool afterSyllable = false;
        for (int i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
            const UChar32 c = text.char32At(i);
            const std::string syllable = reader.syllable(c);
            if (!reading.empty() && reading.back() != ' ' && c != ' ' && (afterSyllable || !syllable.empty()))
                reading += ' ';
            if (syllable.empty())
                icu::UnicodeString(c).toUTF8String(reading);
            else
                reading += syllable;
            afterSyllable = !syllable.empty();
        }
        std::cout << line << '\t' << reading << '\n';
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "Usage: make_pinyin OUTPUT.cpp | make_pinyin --read\n";
        return 2;
    }
    const Reader reader;
    if (std::string(argv[1]) == "--read") {
        printReadings(reader);
        return 0;
    }
    const std::string source = cppSource(reader);
    std::ofstream file(argv[1], std::ios::binary);
    file << source;
    file.close();
    if (!file) {
        std::cerr << "make_pinyin: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
