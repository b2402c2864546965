// A PHP version as a site names it: "5.6", "7", "7.4", "8", "8.2".
#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <optional>

namespace dede {

struct PhpVersion {
    int major = 0;
    int minor = -1;  // -1: the whole series ("7")
    // PHP 8 turned the loose comparisons, string arithmetic and properties of
    // false that DedeCMS 5.7 leans on into other results or errors; 5.6 and
    // 7.x behave alike there.
    bool isPhp8() const { return major >= 8; }
    QString text() const { return minor < 0 ? QString::number(major) : u"%1.%2"_qs.arg(major).arg(minor); }
};

// "5.6", "7", "7.4", "8", "8.2" (a "php" before it is allowed); the versions
// DedeCMS 5.7 can run on, 5.6 to 8.x. nullopt for anything else.
inline std::optional<PhpVersion> parsePhpVersion(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(u"php", Qt::CaseInsensitive))
        text = text.mid(3).trimmed();
    const qsizetype dot = text.indexOf(u'.');
    bool ok = false;
    PhpVersion v;
    v.major = (dot < 0 ? text : text.left(dot)).toInt(&ok);
    if (!ok || dot == 0)
        return std::nullopt;
    if (dot >= 0) {
        const QStringView minor = text.mid(dot + 1);
        if (minor.isEmpty() || minor.size() > 2
            || !std::all_of(minor.begin(), minor.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
            return std::nullopt;
        v.minor = minor.toInt();
    }
    if (v.major == 5 && (v.minor == 6 || v.minor < 0))
        return v;
    if (v.major == 7 && v.minor <= 4)
        return v;
    if (v.major == 8 && v.minor <= 5)
        return v;
    return std::nullopt;
}

}  // namespace dede
