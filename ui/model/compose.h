// Text composition and conversions, free of widgets.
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

// The output box holds paragraphs; the texts written into it and read from it
// carry CR LF line breaks.
QString toParagraphs(const QString &crlfText);  // CR LF, and a lone CR, -> LF
QString toCrLf(const QString &boxText);         // paragraph and line separators -> CR LF

}  // namespace ui
