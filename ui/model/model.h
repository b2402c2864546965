// The declarative model: every window and control is described once as plain
// constexpr data, and behaviour is bound to it through one binding table.
// No Qt types here, so the tables stay simple literal data.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ui {

enum class ControlKind {
    TabControl,   // 高级选择夹
    GroupBox,     // 分组框
    RadioButton,  // 单选框
    CheckBox,     // 选择框
    PushButton,   // 按钮
    EditBox,      // 编辑框
    ComboBox,     // 组合框
    Label,        // 标签
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const Rgb &) const = default;
};

// Kind-specific settings that differ from the kind's defaults. A zero Look
// means "the kind's defaults".
struct Look {
    bool multiLine = false;      // edit box: the multi-line output box (wraps, centred lines, no scroll bars)
    bool bold = false;           // label: bold caption
    bool hasTextColour = false;  // label: caption colour below instead of the default
    Rgb textColour{};
    bool gradient = false;  // label: three-colour horizontal gradient, right to left: c0 -> c1 -> c2
    Rgb gradientRight{}, gradientMiddle{}, gradientLeft{};
    bool handCursor = false;  // the pointer over the control is a pointing hand
};

struct ControlSpec {
    std::string_view name;  // unique within its window: kind word + running number
    ControlKind kind;
    std::string_view parent;  // a group box's name; "" = the window's client area, or the page for a page table
    int x, y, width, height;  // relative to the parent's client area
    std::string_view text{};  // caption; for an edit box its initial content
    std::span<const std::string_view> items{};  // combo box list items, in order
    Look look{};
};

// One page of the window's tab control: its caption and every control on it
// (group boxes with parent "", their children naming the group box).
struct PageSpec {
    std::string_view caption;
    std::span<const ControlSpec> controls;
};

struct MenuItemSpec {
    int level;  // 0 = a caption on the menu bar, 1 = an item in the drop-down of the level-0 entry above
    std::string_view caption;
    std::string_view shortcut{};  // an item's key in QKeySequence's portable form ("F7"); "" = none
};

enum class Frame {
    SunkenEdge,  // fixed, with a sunken edge around the client area
    Dialog,      // plain fixed dialog frame
};

struct WindowSpec {
    std::string_view key;      // the window's name in bindings
    std::string_view caption;  // title-bar text ("" = none shown)
    int width, height;         // outer size: frame, title bar and menu bar included
    Frame frame = Frame::Dialog;
    std::span<const ControlSpec> controls{};  // top-level controls
    std::span<const PageSpec> pages{};        // the pages of the window's tab control, if it has one
    std::span<const MenuItemSpec> menu{};
    std::string_view picture{};  // resource path of a tiled background picture
};

// ---------------------------------------------------------------------------
// Bindings

enum class Event {
    Click,      // radio button, check box, push button
    Select,     // menu item (source = its caption)
    LeftPress,  // left mouse button pressed over a label
};

enum class ActionKind {
    SetText,      // target control of MainWindow <- literal text
    Compose,      // output box <- pieces joined (literals and field texts)
    ShowDialog,   // show a window description modally
    CopyOutput,   // output box text -> clipboard
    OpenUrl,      // hand an address to the browser
    ShowMessage,  // message box
    RunProgram,   // start a program, optionally waiting for it
    CloseWindow,  // close the window whose control raised the event
    OpenChecker,  // show the template checker (not modal; one at a time)
};

// One piece of a composed text: a literal, or the current text of a field.
// A field piece may be optional: it writes `before`, the field's text and
// `after` when the field holds text, and `otherwise` when it is empty.
struct Piece {
    std::string_view text{};  // the literal, or the field's name
    bool isField = false;
    bool optional = false;
    std::string_view before{}, after{}, otherwise{};
};

constexpr Piece field(std::string_view name) { return Piece{name, true}; }
constexpr Piece literal(std::string_view text) { return Piece{text, false}; }
// An attribute of a whole tag, left out when its field is empty, e.g.
// attribute(" row='", "编辑框19", "'"): DedeCMS fills in its default only for an
// absent attribute, while an empty one reaches the tag library as it is.
constexpr Piece attribute(std::string_view before, std::string_view name, std::string_view after,
                          std::string_view otherwise = {})
{
    return Piece{name, true, true, before, after, otherwise};
}

inline constexpr std::size_t maxPieces = 7;

struct Action {
    ActionKind kind = ActionKind::SetText;
    std::string_view target{};  // SetText: control of MainWindow
    std::string_view text{};    // SetText literal, ShowDialog window key, OpenUrl address, message, command line
    std::array<Piece, maxPieces> pieces{};
    std::size_t pieceCount = 0;
    bool wait = false;  // RunProgram
};

inline constexpr std::string_view outputBox = "编辑框1";

constexpr Action setText(std::string_view target, std::string_view text)
{
    return Action{ActionKind::SetText, target, text};
}
// A snippet: the output box gets the literal.
constexpr Action snippet(std::string_view text) { return setText(outputBox, text); }

namespace detail {
constexpr Piece asPiece(Piece p) { return p; }
constexpr Piece asPiece(std::string_view s) { return literal(s); }
constexpr Piece asPiece(const char *s) { return literal(s); }
}  // namespace detail

// A builder: the output box gets the pieces joined, e.g.
// compose("row='", field("编辑框4"), "'").
template <typename... P>
constexpr Action compose(P... parts)
{
    static_assert(sizeof...(P) >= 1 && sizeof...(P) <= maxPieces);
    Action a{ActionKind::Compose, outputBox};
    a.pieces = {detail::asPiece(parts)...};
    a.pieceCount = sizeof...(P);
    return a;
}
constexpr Action showDialog(std::string_view windowKey) { return Action{ActionKind::ShowDialog, {}, windowKey}; }
constexpr Action copyOutput() { return Action{ActionKind::CopyOutput}; }
constexpr Action openUrl(std::string_view address) { return Action{ActionKind::OpenUrl, {}, address}; }
constexpr Action showMessage(std::string_view text) { return Action{ActionKind::ShowMessage, {}, text}; }
constexpr Action runProgram(std::string_view commandLine, bool wait)
{
    Action a{ActionKind::RunProgram, {}, commandLine};
    a.wait = wait;
    return a;
}

constexpr Action closeWindow() { return Action{ActionKind::CloseWindow}; }
constexpr Action openChecker() { return Action{ActionKind::OpenChecker}; }

struct EventBinding {
    std::string_view window{};  // the window whose control raises the event
    std::string_view source{};  // control name, or a menu item's caption
    Event event = Event::Click;
    Action action{};
};

// The row that binds (window, source, event), or null: events no row binds do nothing.
constexpr const EventBinding *findBinding(std::span<const EventBinding> bindings, std::string_view window,
                                          std::string_view source, Event event)
{
    for (const EventBinding &b : bindings)
        if (b.event == event && b.source == source && b.window == window)
            return &b;
    return nullptr;
}

// Rows of one window, written without repeating the window's key.
struct Row {
    std::string_view source;
    Event event;
    Action action;
};

template <std::size_t N>
constexpr std::array<EventBinding, N> rowsOf(std::string_view window, const Row (&rows)[N])
{
    std::array<EventBinding, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = EventBinding{window, rows[i].source, rows[i].event, rows[i].action};
    return out;
}

// Joins several binding arrays into the one binding table.
template <std::size_t... N>
constexpr auto join(const std::array<EventBinding, N> &...parts)
{
    std::array<EventBinding, (N + ... + 0)> out{};
    std::size_t i = 0;
    ((std::copy(parts.begin(), parts.end(), out.begin() + static_cast<std::ptrdiff_t>(i)), i += N), ...);
    return out;
}

// ---------------------------------------------------------------------------
// The whole catalogue: the main window, the windows a binding may open, and
// the one binding table.

struct Catalogue {
    const WindowSpec *main = nullptr;
    std::span<const WindowSpec *const> dialogs{};
    std::span<const EventBinding> bindings{};

    // The window of that key: the main window or one of the dialogs; null if none.
    constexpr const WindowSpec *window(std::string_view key) const
    {
        if (main && main->key == key)
            return main;
        for (const WindowSpec *w : dialogs)
            if (w->key == key)
                return w;
        return nullptr;
    }
    constexpr const WindowSpec *dialog(std::string_view key) const
    {
        for (const WindowSpec *w : dialogs)
            if (w->key == key)
                return w;
        return nullptr;
    }
};

// ---------------------------------------------------------------------------
// What the tables say about a control.

// A control that holds a text an action writes or a builder reads: an edit
// box or a combo box (a field, or the output box).
constexpr bool holdsText(std::optional<ControlKind> kind)
{
    return kind == ControlKind::EditBox || kind == ControlKind::ComboBox;
}

// A control whose click runs its action: a radio button, check box or push button.
constexpr bool raisesClicks(std::optional<ControlKind> kind)
{
    return kind == ControlKind::RadioButton || kind == ControlKind::CheckBox || kind == ControlKind::PushButton;
}

// What to look past on the way to the label beside a control: nothing, or
// the radio buttons and check boxes of a line of choices, which has one label
// at its start ("首页head部分：" for every choice of its line).
enum class PastChoices { No, Yes };

// The label beside table[at]: the nearest control on its left in the same
// parent and on the same row (their heights overlap), if that is a label; its
// position in the table, or -1 when there is none or another control stands
// between them. (Positions, not pointers: under the sanitizers GCC does not
// take a global's address compared with null as constant.)
constexpr std::ptrdiff_t labelIndexBeside(std::span<const ControlSpec> table, std::size_t at,
                                          PastChoices past = PastChoices::No)
{
    const ControlSpec &control = table[at];
    std::ptrdiff_t nearest = -1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ControlSpec &other = table[i];
        if (i == at || other.parent != control.parent || other.x >= control.x || other.y >= control.y + control.height
            || control.y >= other.y + other.height)
            continue;
        if (past == PastChoices::Yes && (other.kind == ControlKind::RadioButton || other.kind == ControlKind::CheckBox))
            continue;
        if (nearest < 0 || other.x > table[static_cast<std::size_t>(nearest)].x)
            nearest = static_cast<std::ptrdiff_t>(i);
    }
    return nearest >= 0 && table[static_cast<std::size_t>(nearest)].kind == ControlKind::Label ? nearest : -1;
}

// The same for `control`, listed in `table`, as a pointer into it; null when
// there is no label beside it.
inline const ControlSpec *labelBeside(std::span<const ControlSpec> table, const ControlSpec &control,
                                      PastChoices past = PastChoices::No)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (&table[i] == &control) {
            const std::ptrdiff_t label = labelIndexBeside(table, i, past);
            return label >= 0 ? &table[static_cast<std::size_t>(label)] : nullptr;
        }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Checks used in static_asserts next to the tables.

constexpr bool namesAreUnique(std::span<const ControlSpec> controls)
{
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (controls[i].name == controls[j].name)
                return false;
    return true;
}

// Every parent named in a page table is a group box of the same table, listed before it.
constexpr bool parentsPrecede(std::span<const ControlSpec> controls)
{
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].parent.empty())
            continue;
        bool found = false;
        for (std::size_t j = 0; j < i; ++j)
            if (controls[j].name == controls[i].parent && controls[j].kind == ControlKind::GroupBox)
                found = true;
        if (!found)
            return false;
    }
    return true;
}

// The checks below never compare a pointer with null: under the sanitizers
// GCC does not take such a comparison of a global's address as constant.
namespace detail {
// Every control of a window, its pages' controls included, by name and kind,
// sorted by name, so that the checks over a whole catalogue stay cheap for
// the compiler.
inline constexpr std::size_t maxControlsPerWindow = 1024;
struct NamedKind {
    std::string_view name;
    ControlKind kind = ControlKind::Label;
};
struct ControlIndex {
    std::array<NamedKind, maxControlsPerWindow> sorted{};
    std::size_t size = 0;
    bool overflow = false;

    // The kind of the control of that name, if the window has one.
    constexpr std::optional<ControlKind> kindOf(std::string_view name) const
    {
        const auto end = sorted.begin() + static_cast<std::ptrdiff_t>(size);
        const auto it = std::lower_bound(sorted.begin(), end, name,
                                         [](const NamedKind &c, std::string_view n) { return c.name < n; });
        if (it != end && it->name == name)
            return it->kind;
        return std::nullopt;
    }
};

constexpr ControlIndex indexControls(const WindowSpec &window)
{
    ControlIndex index;
    const auto add = [&index](std::span<const ControlSpec> controls) {
        for (const ControlSpec &c : controls) {
            if (index.size == maxControlsPerWindow) {
                index.overflow = true;
                return;
            }
            index.sorted[index.size++] = NamedKind{c.name, c.kind};
        }
    };
    add(window.controls);
    for (const PageSpec &page : window.pages)
        add(page.controls);
    std::sort(index.sorted.begin(), index.sorted.begin() + static_cast<std::ptrdiff_t>(index.size),
              [](const NamedKind &a, const NamedKind &b) { return a.name < b.name; });
    return index;
}

// The window of that key: 0 for the main window, 1 + i for dialog i; -1 for none.
constexpr int windowIndex(const Catalogue &c, std::string_view key)
{
    if (c.main->key == key)
        return 0;
    for (std::size_t i = 0; i < c.dialogs.size(); ++i)
        if (c.dialogs[i]->key == key)
            return static_cast<int>(i) + 1;
    return -1;
}

constexpr const WindowSpec &windowAt(const Catalogue &c, int index)
{
    return index == 0 ? *c.main : *c.dialogs[static_cast<std::size_t>(index - 1)];
}
}  // namespace detail

// Names are unique within each window, across its top-level controls and all
// its pages; window keys are unique too.
constexpr bool namesAreUniqueInEachWindow(const Catalogue &c)
{
    const auto unique = [](const WindowSpec &w) {
        const detail::ControlIndex index = detail::indexControls(w);
        if (index.overflow)
            return false;
        for (std::size_t i = 1; i < index.size; ++i)
            if (index.sorted[i - 1].name == index.sorted[i].name)
                return false;
        return true;
    };
    if (!unique(*c.main))
        return false;
    for (std::size_t i = 0; i < c.dialogs.size(); ++i) {
        if (!unique(*c.dialogs[i]) || c.dialogs[i]->key == c.main->key)
            return false;
        for (std::size_t j = i + 1; j < c.dialogs.size(); ++j)
            if (c.dialogs[i]->key == c.dialogs[j]->key)
                return false;
    }
    return true;
}

// Every binding names a window of the catalogue and, in it, a control that
// raises its event: a button for a click, a menu item for a selection, a
// label for a press.
constexpr bool bindingsNameExistingSources(const Catalogue &c)
{
    const detail::ControlIndex main = detail::indexControls(*c.main);
    for (const EventBinding &b : c.bindings) {
        const int w = detail::windowIndex(c, b.window);
        if (w < 0)
            return false;
        const WindowSpec &window = detail::windowAt(c, w);
        const auto kindOf = [&](std::string_view name) {
            return w == 0 ? main.kindOf(name) : detail::indexControls(window).kindOf(name);
        };
        switch (b.event) {
        case Event::Click:
            if (!raisesClicks(kindOf(b.source)))
                return false;
            break;
        case Event::Select: {
            bool found = false;
            for (const MenuItemSpec &item : window.menu)
                found = found || (item.level == 1 && item.caption == b.source);
            if (!found)
                return false;
            break;
        }
        case Event::LeftPress:
            if (kindOf(b.source) != ControlKind::Label)
                return false;
            break;
        }
    }
    return true;
}

// Every text an action writes goes into a control of the main window that
// holds text, and every field a builder reads is one.
constexpr bool writesGoToTextControls(const Catalogue &c)
{
    const detail::ControlIndex main = detail::indexControls(*c.main);
    for (const EventBinding &b : c.bindings) {
        const Action &a = b.action;
        if ((a.kind == ActionKind::SetText || a.kind == ActionKind::Compose) && !holdsText(main.kindOf(a.target)))
            return false;
        if (a.kind == ActionKind::Compose)
            for (std::size_t i = 0; i < a.pieceCount; ++i)
                if (a.pieces[i].isField && !holdsText(main.kindOf(a.pieces[i].text)))
                    return false;
    }
    return true;
}

// Every window a binding opens is a dialog of the catalogue.
constexpr bool openedWindowsExist(const Catalogue &c)
{
    for (const EventBinding &b : c.bindings)
        if (b.action.kind == ActionKind::ShowDialog && detail::windowIndex(c, b.action.text) < 1)
            return false;
    return true;
}

// Instantiated for a catalogue (CheckedCatalogue<catalogue>::ok), fails the
// build with the message of the first check that does not hold.
template <const Catalogue &c>
struct CheckedCatalogue {
    static_assert(namesAreUniqueInEachWindow(c), "a control name occurs twice in one window");
    static_assert(bindingsNameExistingSources(c), "a binding names a window or control that does not exist");
    static_assert(writesGoToTextControls(c), "an action writes into, or reads, a control that holds no text");
    static_assert(openedWindowsExist(c), "a binding opens a window that does not exist");
    static constexpr bool ok = true;
};

}  // namespace ui
