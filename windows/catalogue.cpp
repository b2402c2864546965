#include "windows/catalogue.h"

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

}  // namespace

const ui::Catalogue &all() { return catalogue; }

}  // namespace catalogue
