/*
 * Joins optional texts with a single allocation: one pass sums the sizes of the texts present, a
 * second appends them.
 */
#include "ui/text.h"

namespace ui {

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

}  // namespace ui
