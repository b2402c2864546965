// Reading a template file's bytes: DedeCMS 5.7 ships UTF-8 and GBK editions.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "dede/check.h"

namespace dede {

enum class Encoding {
    Auto,  // UTF-8 (with or without a byte-order mark) when the bytes are valid UTF-8, else GBK/GB18030
    Utf8,
    Gbk,
};

struct Decoded {
    QString text;
    QString encoding;         // what was read: "UTF-8", "UTF-8 (BOM)", "GBK"
    bool binary = false;      // the bytes are no text (NUL bytes): text is empty, findings say so
    QList<Finding> findings;  // an invalid byte or sequence: one finding at its line and column, rule "encoding"
};

// The text of `bytes`. Each run of bytes that are invalid in the encoding read
// becomes one U+FFFD per byte in the text and one finding; after
// maxEncodingFindings runs, one more finding counts the rest. GBK is read as
// GB18030, its superset (two- and four-byte sequences). A byte-order mark is
// left out of the text.
Decoded decode(const QByteArray &bytes, Encoding encoding = Encoding::Auto);
inline constexpr int maxEncodingFindings = 100;

}  // namespace dede
