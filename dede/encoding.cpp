#include "dede/encoding.h"

#include <QStringDecoder>

#include <algorithm>

namespace dede {

namespace {

enum class Reading { Utf8, Gb18030 };

// The length of the valid UTF-8 sequence at bytes[i], or 0 when the byte
// there starts none (a stray continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF, a sequence cut short).
qsizetype utf8Length(const unsigned char *b, qsizetype i, qsizetype n)
{
    const unsigned char c = b[i];
    if (c < 0x80)
        return 1;
    auto continuation = [&](qsizetype k) { return i + k < n && (b[i + k] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        if ((c == 0xE0 && b[i + 1] < 0xA0) || (c == 0xED && b[i + 1] >= 0xA0))
            return 0;  // overlong, or a surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        if ((c == 0xF0 && b[i + 1] < 0x90) || (c == 0xF4 && b[i + 1] >= 0x90))
            return 0;  // overlong, or past U+10FFFF
        return 4;
    }
    return 0;
}

// The length of the valid GB18030 sequence at bytes[i], or 0. One byte below
// 0x80; two bytes: a lead 0x81-0xFE and a trail 0x40-0x7E or 0x80-0xFE; four
// bytes: lead, 0x30-0x39, 0x81-0xFE, 0x30-0x39, within the ranges that map to
// the BMP (0x81308130-0x8431A439) or past it (0x90308130-0xE3329A35).
qsizetype gb18030Length(const unsigned char *b, qsizetype i, qsizetype n)
{
    const unsigned char c = b[i];
    if (c < 0x80)
        return 1;
    if (c == 0x80 || c == 0xFF || i + 1 >= n)
        return 0;
    const unsigned char t = b[i + 1];
    if ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFE))
        return 2;
    if (t < 0x30 || t > 0x39 || i + 3 >= n)
        return 0;
    const unsigned char t3 = b[i + 2], t4 = b[i + 3];
    if (t3 < 0x81 || t3 > 0xFE || t4 < 0x30 || t4 > 0x39)
        return 0;
    const long linear = (((c - 0x81) * 10L + (t - 0x30)) * 126 + (t3 - 0x81)) * 10 + (t4 - 0x30);
    const bool bmp = linear <= 39419;
    const bool beyond = linear >= 189000 && linear <= 189000 + 0xFFFFF;
    return bmp || beyond ? 4 : 0;
}

// Walks the bytes as `reading` says, handing each run of valid sequences and
// each run of invalid bytes (offset and length) to the callbacks.
template <typename Valid, typename Invalid>
void walk(const QByteArray &bytes, qsizetype from, Reading reading, Valid valid, Invalid invalid)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = from, runStart = from;
    bool inInvalid = false;
    while (i < n) {
        qsizetype length = 1;
        if (b[i] >= 0x80)
            length = reading == Reading::Utf8 ? utf8Length(b, i, n) : gb18030Length(b, i, n);
        const bool bad = length == 0;
        if (bad != inInvalid && i > runStart) {
            if (inInvalid)
                invalid(runStart, i - runStart);
            else
                valid(runStart, i - runStart);
            runStart = i;
        }
        inInvalid = bad;
        i += bad ? 1 : length;
    }
    if (i > runStart) {
        if (inInvalid)
            invalid(runStart, i - runStart);
        else
            valid(runStart, i - runStart);
    }
}

qsizetype countInvalidBytes(const QByteArray &bytes, qsizetype from, Reading reading)
{
    qsizetype count = 0;
    walk(
        bytes, from, reading, [](qsizetype, qsizetype) {}, [&](qsizetype, qsizetype length) { count += length; });
    return count;
}

QString hexBytes(const QByteArray &bytes, qsizetype offset, qsizetype length)
{
    QString hex = QString::fromLatin1(bytes.mid(offset, std::min<qsizetype>(length, 4)).toHex(' ').toUpper());
    if (length > 4)
        hex += u" …"_qs;
    return hex;
}

Finding encodingFinding(qsizetype start, qsizetype end, const QString &message)
{
    Finding f;
    f.start = start;
    f.end = end;
    f.severity = Severity::Error;
    f.rule = u"encoding"_qs;
    f.message = message;
    return f;
}

}  // namespace

Decoded decode(const QByteArray &bytes, Encoding encoding)
{
    Decoded d;
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        d.binary = true;
        d.encoding = u"binary"_qs;
        d.findings << encodingFinding(0, 0, u"第 %1 字节是 NUL：这是二进制文件，不是模板，未检查"_qs.arg(nul + 1));
        return d;
    }

    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    Reading reading = Reading::Utf8;
    switch (encoding) {
    case Encoding::Utf8:
        break;
    case Encoding::Gbk:
        reading = Reading::Gb18030;
        break;
    case Encoding::Auto:
        // A byte-order mark, or bytes that are valid UTF-8, say UTF-8; else
        // GB18030, unless that reading finds more invalid bytes than UTF-8's.
        if (!bom) {
            const qsizetype asUtf8 = countInvalidBytes(bytes, 0, Reading::Utf8);
            if (asUtf8 > 0 && countInvalidBytes(bytes, 0, Reading::Gb18030) < asUtf8)
                reading = Reading::Gb18030;
        }
        break;
    }
    const qsizetype from = reading == Reading::Utf8 && bom ? 3 : 0;
    d.encoding = reading == Reading::Gb18030 ? u"GBK"_qs : from ? u"UTF-8 (BOM)"_qs : u"UTF-8"_qs;
    const QString readingName = reading == Reading::Gb18030 ? u"GBK/GB18030"_qs : u"UTF-8"_qs;

    QStringDecoder gb18030("GB18030", QStringConverter::Flag::Stateless);
    d.text.reserve(bytes.size() - from);
    qsizetype runs = 0;
    walk(
        bytes, from, reading,
        [&](qsizetype offset, qsizetype length) {
            const QByteArrayView piece(bytes.constData() + offset, length);
            d.text += reading == Reading::Utf8 ? QString::fromUtf8(piece) : QString(gb18030.decode(piece));
        },
        [&](qsizetype offset, qsizetype length) {
            const qsizetype start = d.text.size();
            d.text += QString(length, QChar::ReplacementCharacter);
            if (++runs <= maxEncodingFindings) {
                d.findings << encodingFinding(
                    start, d.text.size(),
                    u"第 %1 字节起的 %2 个字节（%3）不是有效的 %4 编码：DedeCMS 会原样输出，页面上是乱码"_qs
                        .arg(offset + 1)
                        .arg(length)
                        .arg(hexBytes(bytes, offset, length), readingName));
            } else if (runs == maxEncodingFindings + 1) {
                d.findings << encodingFinding(start, d.text.size(), {});
            }
        });
    if (runs > maxEncodingFindings) {
        d.findings.last().message =
            u"此后还有 %1 处无效的 %2 字节，不再逐一列出"_qs.arg(runs - maxEncodingFindings).arg(readingName);
    }

    locate(d.text, d.findings);
    return d;
}

}  // namespace dede
