#include "ui/model/compose.h"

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
    // A CR left alone is a line break of its own. Left as CR, it would pair
    // up again with an LF that stood for a CR LF ("\r\r\n"), and the text
    // document would make the two breaks one.
    out.replace(u'\r', u'\n');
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
