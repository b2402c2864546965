// Text composition, free of widgets.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <string_view>

namespace ui {

// Joins the texts in order with nothing between them; an absent text counts as empty.
QString concatTexts(std::span<const std::optional<QString>> texts);

inline QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace ui
