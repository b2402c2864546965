// What screen readers announce for the controls, worked out from the tables:
// a field is named by the label beside it, a builder by the fields it builds
// from, a button that opens a picker by the picker's caption; a snippet
// control or builder is described by the text it writes.
#pragma once

#include <QString>
#include <span>
#include <string_view>

#include "ui/model/model.h"

namespace ui {

constexpr bool isField(const ControlSpec &c)
{
    return c.kind == ControlKind::EditBox || c.kind == ControlKind::ComboBox;
}

// The label beside table[at]: the nearest control on its left in the same
// parent and on the same row (their heights overlap), if that is a label; its
// position in the table, or -1 when there is none or another control stands
// between them. (Positions, not pointers: under the sanitizers GCC does not
// take a global's address compared with null as constant.)
constexpr std::ptrdiff_t labelIndexBeside(std::span<const ControlSpec> table, std::size_t at)
{
    const ControlSpec &control = table[at];
    std::ptrdiff_t nearest = -1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ControlSpec &other = table[i];
        if (i == at || other.parent != control.parent || other.x >= control.x || other.y >= control.y + control.height
            || control.y >= other.y + other.height)
            continue;
        if (nearest < 0 || other.x > table[static_cast<std::size_t>(nearest)].x)
            nearest = static_cast<std::ptrdiff_t>(i);
    }
    return nearest >= 0 && table[static_cast<std::size_t>(nearest)].kind == ControlKind::Label ? nearest : -1;
}

// The same as a pointer into the table, for `control` listed in it; null when
// there is no label beside it.
const ControlSpec *labelBeside(std::span<const ControlSpec> table, const ControlSpec &control);

// Every field of the window, its pages' included, has a label beside it.
constexpr bool everyFieldIsLabelled(const WindowSpec &window)
{
    const auto labelled = [](std::span<const ControlSpec> table) {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (isField(table[i]) && labelIndexBeside(table, i) < 0)
                return false;
        return true;
    };
    if (!labelled(window.controls))
        return false;
    for (const PageSpec &page : window.pages)
        if (!labelled(page.controls))
            return false;
    return true;
}

// A control of a window and the table it is listed in: the window's
// top-level controls or one page's. Control null if the window has none of
// that name.
struct Located {
    std::span<const ControlSpec> table;
    const ControlSpec *control = nullptr;
};

constexpr Located locate(const WindowSpec &window, std::string_view name)
{
    const auto in = [name](std::span<const ControlSpec> table) {
        for (const ControlSpec &c : table)
            if (c.name == name)
                return Located{table, &c};
        return Located{};
    };
    if (Located found = in(window.controls); found.control)
        return found;
    for (const PageSpec &page : window.pages)
        if (Located found = in(page.controls); found.control)
            return found;
    return {};
}

// A label's caption as a name: without the colon that ends it ("调用条数:" -> "调用条数").
QString spokenCaption(std::string_view caption);

// The name a screen reader announces for `control`, listed in `table` of
// `window`, bound to `action` (null when none binds it); empty where the
// control's own caption says enough.
//  - a field: the caption of the label beside it ("调用条数"); a field without
//    one keeps the name Qt gives it (its group box's caption);
//  - a builder: its caption and the labels of the fields it reads
//    ("生成标签：调用条数", "生成标签：链接长度、链接数量、链接类型");
//  - a button that opens a window with a caption: its caption and that
//    window's ("属性值：orderby参数").
QString accessibleName(const Catalogue &catalogue, const WindowSpec &window, std::span<const ControlSpec> table,
                       const ControlSpec &control, const Action *action);

// The description of a control bound to `action`: the text it writes, plain,
// with LF line breaks and "…" where a builder puts a field's text; empty for
// an action that writes nothing.
QString accessibleDescription(const Action &action);

}  // namespace ui
