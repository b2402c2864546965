// Text composition, free of widgets: what a builder writes, and what a
// snippet control or builder shows as its preview.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "ui/model/model.h"

namespace ui {

// Joins the texts in order with nothing between them; an absent text counts as empty.
QString concatTexts(std::span<const std::optional<QString>> texts);

// What a builder (a Compose action) writes: its pieces joined, each field
// piece replaced by fieldText(field name); an empty field counts as absent.
QString composeText(const Action &action, const std::function<QString(std::string_view)> &fieldText);

inline QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A label's caption as the name of what it labels: without the colon that
// ends it ("调用条数:" -> "调用条数").
QString labelText(std::string_view caption);

// A tooltip shows at most this many characters of a text, then "…".
inline constexpr qsizetype previewLimit = 300;

// What the action writes: a snippet's literal (CR LF kept), or a builder's
// literals joined with "…" where each field's text goes. Empty for any other
// kind of action.
QString writtenText(const Action &action);

// The tooltip of a control bound to that action: the written text as plain
// text, CR LF as line breaks, cut after previewLimit characters with "…".
// Empty for actions that write nothing.
QString previewToolTip(const Action &action);
QString previewToolTip(const QString &written);

// The tooltip of a reference row: its text as previewToolTip() shows it, then
// its note and, for a tag, its attributes with their defaults
// ("row='10'  col='1'  typeid").
QString referenceToolTip(const QString &written, const QString &description, const QString &attributes);

}  // namespace ui
