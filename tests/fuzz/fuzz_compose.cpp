// Fuzzes the builders: arbitrary texts go into the parameter fields, every
// builder of the catalogue runs through the real main window, and the output
// box must then hold the builder's literals and the field texts joined, with
// nothing lost, added or reordered (an optional attribute whose field is
// empty left out). Any difference aborts.
//
// Input: the first byte picks the decoding of the rest, which is cut into
// field texts at each 0xFF byte. Even: each text is UTF-8 (invalid sequences
// become U+FFFD). Odd: each text is raw UTF-16LE code units, so that lone
// surrogates, NUL and noncharacters reach the fields as a broken paste would.
// The builders' fields take the texts in turn, round and round.
#include <QApplication>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/main_window.h"
#include "app/runtime.h"
#include "ui/platform/platform.h"
#include "windows/catalogue.h"

namespace {

// Builders only write the output box; anything else reaching the platform is a fault.
class NoPlatform final : public ui::Platform {
public:
    bool copyText(const QString &) override { std::abort(); }
    bool openUrl(const QString &) override { std::abort(); }
    bool startProgram(const QString &, bool) override { std::abort(); }
    void message(const QString &) override { std::abort(); }
    void windowShown(QWidget &) override { std::abort(); }
    QString chooseFile(QWidget &, const QString &, const QString &) override { std::abort(); }
};

QApplication *app = nullptr;
NoPlatform *platform = nullptr;
MainWindow *window = nullptr;
ui::Runtime *runtime = nullptr;
std::vector<const ui::EventBinding *> builders;

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The output box hands its text out with LF line breaks: LF, CR LF, a lone
// CR, the paragraph separator and the two noncharacters that a text document
// uses as frame markers all come back as LF. Everything else, the line
// separator U+2028 included, comes back as it went in.
QString asTheBoxGivesItBack(const QString &s)
{
    QString out;
    out.reserve(s.size() + 16);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c == u'\r' && i + 1 < s.size() && s.at(i + 1) == u'\n')
            ++i;
        if (c == u'\r' || c == u'\n' || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1)
            out += u'\n';
        else
            out += QChar(c);
    }
    return out;
}

std::vector<QString> fieldTexts(const std::uint8_t *data, std::size_t size)
{
    std::vector<QString> texts;
    if (size == 0)
        return {QString()};
    const bool utf16 = data[0] & 1;
    std::size_t start = 1;
    for (std::size_t i = 1; i <= size; ++i) {
        if (i < size && data[i] != 0xFF)
            continue;
        const auto *piece = reinterpret_cast<const char *>(data + start);
        const std::size_t length = i - start;
        if (utf16) {
            QString t;
            for (std::size_t k = 0; k + 1 < length; k += 2)
                t += QChar(static_cast<char16_t>(std::uint8_t(piece[k]) | std::uint8_t(piece[k + 1]) << 8));
            texts.push_back(t);
        } else {
            texts.push_back(QString::fromUtf8(piece, static_cast<qsizetype>(length)));
        }
        start = i + 1;
    }
    return texts;
}

[[noreturn]] void mismatch(const char *what, std::string_view where, const QString &expected, const QString &actual)
{
    std::fprintf(stderr, "%s (%.*s): expected %lld UTF-16 units, got %lld\n", what, int(where.size()), where.data(),
                 static_cast<long long>(expected.size()), static_cast<long long>(actual.size()));
    for (qsizetype i = 0; i < std::min(expected.size(), actual.size()); ++i)
        if (expected.at(i) != actual.at(i)) {
            std::fprintf(stderr, "first difference at %lld: expected U+%04X, got U+%04X\n", static_cast<long long>(i),
                         expected.at(i).unicode(), actual.at(i).unicode());
            break;
        }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char *qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    app = new QApplication(qtArgc, qtArgv);
    platform = new NoPlatform;
    window = new MainWindow;
    runtime = new ui::Runtime(catalogue::all(), *platform, *window);
    // The builders read fields on every page; a page is built when first shown.
    for (int i = 0; i < int(window->spec().pages.size()); ++i)
        window->buildPage(i);
    for (const ui::EventBinding &b : catalogue::all().bindings)
        if (b.action.kind == ui::ActionKind::Compose)
            builders.push_back(&b);
    if (builders.empty()) {
        std::fprintf(stderr, "the catalogue has no builder\n");
        std::abort();
    }
    std::fprintf(stderr, "fuzz_compose: %zu builders\n", builders.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::vector<QString> texts = fieldTexts(data, size);
    std::size_t next = 0;
    for (const ui::EventBinding *builder : builders) {
        const ui::Action *action = &builder->action;
        for (std::size_t i = 0; i < action->pieceCount; ++i) {
            const ui::Piece &piece = action->pieces[i];
            if (!piece.isField)
                continue;
            const QString &text = texts[next++ % texts.size()];
            window->setText(piece.text, text);
            // The field holds what it was given (the inputs are shorter than
            // its limit): no filtering.
            if (const QString held = window->text(piece.text); held != text)
                mismatch("field changed its text", piece.text, text, held);
        }
        runtime->run(*action, *window);

        QString joined;
        for (std::size_t i = 0; i < action->pieceCount; ++i) {
            const ui::Piece &piece = action->pieces[i];
            if (!piece.isField) {
                joined += fromUtf8(piece.text);
                continue;
            }
            const QString text = window->text(piece.text);
            if (!piece.optional)
                joined += text;
            else if (text.isEmpty())
                joined += fromUtf8(piece.otherwise);  // an attribute left out
            else
                joined += fromUtf8(piece.before) + text + fromUtf8(piece.after);
        }
        const QString expected = asTheBoxGivesItBack(joined);
        const QString actual = window->text(ui::outputBox);
        if (actual != expected)
            mismatch("output box differs from the pieces joined", builder->source, expected, actual);
    }
    return 0;
}
