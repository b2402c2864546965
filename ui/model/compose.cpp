/*
 * Turns actions into text without any widgets. composeText fills a builder's pieces from the
 * caller's field lookup and joins them through concatTexts. writtenText gives the shape of what an
 * action writes, with "…" where a field's text goes. The tooltip functions escape that text and
 * wrap it as rich text, adding a reference row's notes below it.
 */
#include "ui/model/compose.h"

#include <algorithm>
#include <array>

namespace ui {

namespace {

constexpr QChar ellipsis = u'…';

// Tooltips: lines up to this many columns (a wide character counts two) stay
// whole; a text with a longer line wraps at wrapWidth pixels, about as wide.
constexpr int wrapColumns = 80;
constexpr int wrapWidth = 480;

// Counts columns on each LF-separated line, two for every UTF-16 unit at or above 0x1100, and
// returns the widest. For example, "ab\n调用" gives 4: 2 for "ab" and 4 for the two wide characters.
int widestLine(QStringView text)
{
    int widest = 0;
    for (QStringView line : text.split(u'\n')) {
        int columns = 0;
        for (QChar c : line)
            columns += c.unicode() >= 0x1100 ? 2 : 1;  // CJK and other wide scripts
        widest = std::max(widest, columns);
    }
    return widest;
}

// Only these two kinds put text into a control; every other kind gets no preview tooltip.
bool writes(const Action &action) { return action.kind == ActionKind::SetText || action.kind == ActionKind::Compose; }

}  // namespace

// Sums the sizes first so that the result is allocated only once.
QString concatTexts(std::span<const std::optional<QString>> texts)
{
    qsizetype size = 0;
    for (const auto &t : texts)
        if (t)
            size += t->size();
    QString out;
    out.reserve(size);
    for (const auto &t : texts)
        if (t)
            out += *t;
    return out;
}

QString labelText(std::string_view caption)
{
    QString text = fromUtf8(caption).trimmed();
    // Strips half- and full-width colons repeatedly, then trims again so that a space before the
    // colon goes too: " 调用条数 ：" becomes "调用条数".
    while (text.endsWith(u':') || text.endsWith(u'：'))
        text.chop(1);
    return text.trimmed();
}

QString composeText(const Action &action, const std::function<QString(std::string_view)> &fieldText)
{
    // Slot i belongs to piece i. A non-optional field left empty stays nullopt and adds nothing to
    // the join.
    std::array<std::optional<QString>, maxPieces> texts;
    for (std::size_t i = 0; i < action.pieceCount; ++i) {
        const Piece &piece = action.pieces[i];
        if (!piece.isField) {
            texts[i] = fromUtf8(piece.text);
            continue;
        }
        QString t = fieldText(piece.text);
        // With attribute(" row='", field, "'"), a field holding "10" gives " row='10'", while an
        // empty field gives `otherwise`, which defaults to empty.
        if (piece.optional)
            texts[i] = t.isEmpty() ? fromUtf8(piece.otherwise) : fromUtf8(piece.before) + t + fromUtf8(piece.after);
        else if (!t.isEmpty())
            texts[i] = std::move(t);
    }
    return concatTexts(std::span(texts.data(), action.pieceCount));
}

QString writtenText(const Action &action)
{
    switch (action.kind) {
    case ActionKind::SetText:
        return fromUtf8(action.text);
    case ActionKind::Compose: {
        QString shape;
        for (std::size_t i = 0; i < action.pieceCount; ++i) {
            const Piece &piece = action.pieces[i];
            // Optional is tested before isField, so an optional piece shows its before and after
            // around the ellipsis and never its `otherwise`.
            if (piece.optional)
                shape += fromUtf8(piece.before) + ellipsis + fromUtf8(piece.after);
            else if (piece.isField)
                shape += ellipsis;
            else
                shape += fromUtf8(piece.text);
        }
        return shape;
    }
    case ActionKind::ShowDialog:
    case ActionKind::CopyOutput:
    case ActionKind::OpenUrl:
    case ActionKind::ShowMessage:
    case ActionKind::RunProgram:
    case ActionKind::CloseWindow:
    case ActionKind::OpenChecker:
        break;
    }
    return {};
}

QString previewToolTip(const QString &written)
{
    if (written.isEmpty())
        return {};
    QString shown = written;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (shown.size() > previewLimit) {
        qsizetype cut = previewLimit;
        // Cutting just after a high surrogate would split a pair, so the cut moves back one unit
        // and keeps 299 units before the "…".
        if (shown.at(cut - 1).isHighSurrogate())
            --cut;
        shown.truncate(cut);
        shown += ellipsis;
    }
    // As rich text, so that a text that looks like HTML shows as written. A
    // short text stays on its lines; a longer one wraps in a box of a fixed
    // width rather than the narrow one a tooltip would pick for it.
    const QString escaped = shown.toHtmlEscaped();
    // Measured on the unescaped text, so entities such as "&amp;" do not widen the count.
    if (widestLine(shown) <= wrapColumns)
        return QStringLiteral("<p style='white-space:pre'>") + escaped + QStringLiteral("</p>");
    return QStringLiteral("<table width=%1 cellspacing=0 cellpadding=0><tr><td style='white-space:pre-wrap'>")
               .arg(wrapWidth)
        + escaped + QStringLiteral("</td></tr></table>");
}

QString referenceToolTip(const QString &written, const QString &description, const QString &attributes)
{
    QString notes;
    if (!description.isEmpty())
        notes += QStringLiteral("<p>") + description.toHtmlEscaped() + QStringLiteral("</p>");
    if (!attributes.isEmpty())
        notes += QStringLiteral("<p style='white-space:pre-wrap'>属性（默认值）：") + attributes.toHtmlEscaped()
            + QStringLiteral("</p>");
    // Without notes the tooltip is only the preview. With notes they follow it in a table of the
    // same fixed width.
    if (notes.isEmpty())
        return previewToolTip(written);
    return previewToolTip(written)
        + QStringLiteral("<table width=%1 cellspacing=0 cellpadding=0><tr><td>").arg(wrapWidth) + notes
        + QStringLiteral("</td></tr></table>");
}

QString previewToolTip(const Action &action)
{
    return writes(action) ? previewToolTip(writtenText(action)) : QString();
}

}  // namespace ui
