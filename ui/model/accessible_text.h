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

// Every field of the window, its pages' included, has a label beside it.
constexpr bool everyFieldIsLabelled(const WindowSpec &window)
{
    const auto labelled = [](std::span<const ControlSpec> table) {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (holdsText(table[i].kind) && labelIndexBeside(table, i) < 0)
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
