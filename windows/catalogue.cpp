/*
 * Assembles the program's one catalogue at compile time: the binding tables of the frame, the
 * menu, the seven pages and the pickers are joined into one, the picker and demo windows are
 * gathered as dialogs, and both join the main window. The static assertions stop the build if the
 * catalogue check fails or any window has a field without a label beside it; all() hands out that
 * constant.
 */
#include "windows/catalogue.h"

#include <algorithm>

#include "ui/model/accessible_text.h"
#include "windows/dialogs/demos.h"
#include "windows/dialogs/pickers.h"
#include "windows/main/frame.h"

namespace catalogue {
namespace {

// clang-format off
inline constexpr auto bindings = ui::join(
    frame::bindings,
    menu::bindings,
    pages::home::bindings,
    pages::list::bindings,
    pages::content::bindings,
    pages::system::bindings,
    pages::search::bindings,
    pages::guestbook::bindings,
    pages::info::bindings,
    pickers::bindings);
// clang-format on

constexpr auto dialogs = [] {
    // Sized as the sum of both lists, 4 + 6 = 10, so each slot is filled exactly once.
    std::array<const ui::WindowSpec *, pickers::windows.size() + demos::windows.size()> out{};
    std::size_t i = 0;
    for (const auto *w : pickers::windows)
        out[i++] = w;
    for (const auto *w : demos::windows)
        out[i++] = w;
    return out;
}();

constexpr ui::Catalogue catalogue{&frame::mainWindow, dialogs, bindings};
static_assert(ui::CheckedCatalogue<catalogue>::ok);
// Screen readers name each field after the label beside it.
static_assert(ui::everyFieldIsLabelled(frame::mainWindow), "a parameter field has no label beside it");
static_assert(std::ranges::all_of(dialogs, [](const ui::WindowSpec *w) { return ui::everyFieldIsLabelled(*w); }),
              "a parameter field has no label beside it");

}  // namespace

const ui::Catalogue &all() { return catalogue; }

}  // namespace catalogue
