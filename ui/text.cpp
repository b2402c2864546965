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

QString toParagraphs(const QString &crlfText)
{
    QString out = crlfText;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

QString toCrLf(const QString &boxText)
{
    QString out;
    out.reserve(boxText.size() + boxText.size() / 16);
    for (QChar c : boxText) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n')
            out += QStringLiteral("\r\n");
        else
            out += c;
    }
    return out;
}

}  // namespace ui
