#include "dede/check.h"

namespace dede {

QString severityName(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return u"error"_qs;
    case Severity::Warning:
        return u"warning"_qs;
    case Severity::Note:
        return u"note"_qs;
    }
    return {};
}

// The rules and the checker itself come with the checking engine.
std::span<const Rule> rules() { return {}; }

QList<Finding> check(const QString &, const CheckOptions &) { return {}; }

void locate(const QString &text, QList<Finding> &findings)
{
    // Lines and columns by walking the text once per finding; columns count
    // code points, so a surrogate pair is one column.
    for (Finding &f : findings) {
        int line = 1, column = 1;
        for (qsizetype i = 0; i < text.size() && i <= f.end; ++i) {
            if (i == f.start) {
                f.line = line;
                f.column = column;
            }
            if (i == f.end)
                break;
            if (text[i] == u'\n') {
                ++line;
                column = 1;
            } else if (!text[i].isLowSurrogate()) {
                ++column;
            }
        }
        if (f.start >= text.size()) {
            f.line = line;
            f.column = column;
        }
        f.endLine = line;
        f.endColumn = column;
    }
}

}  // namespace dede
