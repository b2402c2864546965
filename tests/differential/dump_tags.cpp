// The tags our parser (dede::parseTemplate) finds in a template, as the same
// JSON that dump_tags.php prints from DedeCMS's own parser, for
// run_differential.py to compare.
//
//   dump_tags [--top=page|field] FILE...
//
// The file's bytes are decoded as the checker decodes them (dede::decode:
// UTF-8, else GBK read as GB18030); our UTF-16 offsets are mapped back to
// byte offsets of the file as it is, byte-order mark included, so a GBK file
// is compared on the bytes DedeCMS itself reads. Inner templates are sliced
// from the file's bytes; names and values are encoded back in the file's
// encoding. Strings are written as dump_tags.php writes them: valid UTF-8 as
// it stands, any other byte as \xNN, a backslash doubled.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>

#include <cstdio>
#include <vector>

#include "dede/encoding.h"
#include "dede/template.h"

namespace {

constexpr int mostDepth = 32;  // as deep as dump_tags.php reads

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
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        if ((c == 0xF0 && b[i + 1] < 0x90) || (c == 0xF4 && b[i + 1] >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

// The length of the GB18030 sequence at b[i] and the UTF-16 units it decodes
// to, as dede::decode reads it; 0 for an invalid byte.
qsizetype gb18030Length(const unsigned char *b, qsizetype i, qsizetype n, int &units)
{
    units = 1;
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
    if (linear <= 39419)
        return 4;
    if (linear >= 189000 && linear <= 189000 + 0xFFFFF) {
        units = 2;
        return 4;
    }
    return 0;
}

// Bytes as dump_tags.php's esc() writes them.
QString esc(QByteArrayView bytes)
{
    QString out;
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype len = utf8Length(b, i, n);
        if (len == 0) {
            out += QString::asprintf("\\x%02X", b[i]);
            ++i;
        } else if (b[i] == '\\') {
            out += u"\\\\"_qs;
            ++i;
        } else {
            out += QString::fromUtf8(bytes.sliced(i, len));
            i += len;
        }
    }
    return out;
}

QString readingName(dede::InnerReading r)
{
    switch (r) {
    case dede::InnerReading::None:
        return u"none"_qs;
    case dede::InnerReading::Fields:
        return u"fields"_qs;
    case dede::InnerReading::PageTags:
        return u"page"_qs;
    case dede::InnerReading::PageTagsAndFields:
        return u"page+fields"_qs;
    case dede::InnerReading::Php:
        return u"text"_qs;
    }
    return {};
}

class Dumper {
public:
    Dumper(const QByteArray &bytes, const QString &text, bool gbk, qsizetype bom) : bytes(bytes), text(text), gbk(gbk)
    {
        // byteAt[u]: where the UTF-16 unit u starts in the file.
        byteAt.reserve(size_t(text.size()) + 1);
        const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
        const qsizetype n = bytes.size();
        for (qsizetype i = bom; i < n;) {
            int units = 1;
            qsizetype len = gbk ? gb18030Length(b, i, n, units) : utf8Length(b, i, n);
            if (!gbk && len == 4)
                units = 2;
            if (len == 0)
                len = 1;  // an invalid byte: one U+FFFD
            for (int k = 0; k < units; ++k)
                byteAt.push_back(i);
            i += len;
        }
        byteAt.push_back(n);
        ok = qsizetype(byteAt.size()) == text.size() + 1;
    }
    bool ok = false;  // every UTF-16 unit of the text found its byte

    qsizetype byte(qsizetype unit) const { return byteAt[size_t(unit)]; }

    // A name or value as the file's bytes: the bytes of its span when it
    // stands there as it is (so an invalid byte stays that byte), else
    // encoded again.
    QString encoded(const QString &s, dede::Span span) const
    {
        if (!span.isEmpty() && QStringView(text).sliced(span.start, span.end - span.start) == s)
            return slice(span);
        return encoded(s);
    }

    QString encoded(const QString &s) const
    {
        if (!gbk)
            return esc(s.toUtf8());
        QStringEncoder encoder("GB18030");
        const QByteArray encodedBytes = encoder.encode(s);
        return esc(encodedBytes);
    }

    QString slice(dede::Span s) const
    {
        return esc(QByteArrayView(bytes).sliced(byte(s.start), byte(s.end) - byte(s.start)));
    }

    // The name DedeCMS's tag-name loop reads after "{dede:": up to "/", white
    // space or the closing bracket, at most 64 bytes.
    QString rawName(const dede::TagNode &t) const
    {
        const qsizetype from = byte(t.whole.start) + t.space.size() + 2;
        const char close = t.space == u"field"_qs ? ']' : '}';
        qsizetype j = from;
        while (j < bytes.size() && j < from + 64) {
            const char c = bytes[j];
            if (c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == close)
                break;
            ++j;
        }
        return esc(QByteArrayView(bytes).sliced(from, j - from));
    }

    // The tags whose parent is `parent`, with offsets relative to `base`.
    QJsonObject level(const QList<dede::TagNode> &tags, int parent, qsizetype base, int depth)
    {
        if (children.empty()) {
            children.resize(size_t(tags.size()) + 1);
            for (int i = 0; i < tags.size(); ++i)
                children[size_t(tags[i].parent + 1)].push_back(i);
        }
        QJsonArray list, errors;
        // flinktype replaces its two fields by pattern: no parse of its own prints an error.
        const bool patterns = parent >= 0 && tags[parent].innerReading == dede::InnerReading::PageTagsAndFields;
        for (const int i : children[size_t(parent + 1)]) {
            const dede::TagNode &t = tags[i];
            if (t.fault == dede::TagFault::NoEnd && !(patterns && t.space == u"field"_qs))
                errors.append(QJsonArray{byte(t.whole.start) - base, rawName(t)});
            if (t.fault != dede::TagFault::None)
                continue;
            list.append(tag(tags, i, base, depth));
        }
        return QJsonObject{{u"tags"_qs, list}, {u"errors"_qs, errors}};
    }

    QJsonObject tag(const QList<dede::TagNode> &tags, int index, qsizetype base, int depth)
    {
        const dede::TagNode &t = tags[index];
        // CAttribute->Items: the tag name, the dotted name, then each
        // attribute under its key, a key written again keeping its place.
        QList<std::pair<QString, QString>> items;
        const auto put = [&](const QString &k, const QString &v) {
            for (auto &item : items) {
                if (item.first == k) {
                    item.second = v;
                    return;
                }
            }
            items.append({k, v});
        };
        // A tagname attribute takes the first place, and gives t.name its value.
        put(u"tagname"_qs, encoded(t.name));
        if (!t.dotted.isEmpty())
            put(u"name"_qs, encoded(t.dotted));
        for (const dede::AttributeNode &a : t.attributes) {
            if (a.stored)
                put(encoded(a.key, a.nameSpan), encoded(a.value, a.valueSpan));
        }
        QJsonArray itemList;
        for (const auto &[k, v] : items)
            itemList.append(QJsonArray{k, v});

        QJsonObject node{
            {u"start"_qs, byte(t.whole.start) - base},
            {u"end"_qs, byte(t.whole.end) - base},
            {u"name"_qs, encoded(t.name)},
            {u"items"_qs, itemList},
            {u"inner"_qs, t.block ? slice(t.inner) : QString()},
        };
        if (t.space == u"dede"_qs && t.block && !t.inner.isEmpty() && depth < mostDepth) {
            node.insert(u"read"_qs, readingName(t.innerReading));
            const QJsonObject inner = level(tags, index, byte(t.inner.start), depth + 1);
            node.insert(u"tags"_qs, inner[u"tags"_qs]);
            if (!inner[u"errors"_qs].toArray().isEmpty())
                node.insert(u"errors"_qs, inner[u"errors"_qs]);
        }
        return node;
    }

private:
    const QByteArray &bytes;
    const QString &text;
    bool gbk;
    std::vector<qsizetype> byteAt;
    std::vector<std::vector<int>> children;  // the tags of each block's inner template, by parent + 1
};

}  // namespace

namespace {

QJsonObject dumpFile(const QString &path, bool fieldTop)
{
    QJsonObject out{{u"file"_qs, path}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.insert(u"error"_qs, u"cannot read"_qs);
        return out;
    }
    const QByteArray bytes = file.readAll();
    const dede::Decoded decoded = dede::decode(bytes);
    if (decoded.binary) {
        out.insert(u"error"_qs, u"binary"_qs);
        return out;
    }
    const bool gbk = decoded.encoding == u"GBK"_qs;
    const qsizetype bom = decoded.encoding == u"UTF-8 (BOM)"_qs ? 3 : 0;
    Dumper dumper(bytes, decoded.text, gbk, bom);
    if (!dumper.ok) {
        out.insert(u"error"_qs, u"the offsets of the decoded text do not map back to the bytes"_qs);
        return out;
    }
    dede::ParseOptions options;
    options.topLevel = fieldTop ? dede::Namespace::Field : dede::Namespace::Page;
    const QList<dede::TagNode> tags = dede::parseTemplate(decoded.text, options);
    const QJsonObject level = dumper.level(tags, -1, 0, 0);
    out.insert(u"errors"_qs, level[u"errors"_qs]);
    out.insert(u"tags"_qs, level[u"tags"_qs]);
    out.insert(u"encoding"_qs, decoded.encoding);
    return out;
}

}  // namespace

int main(int argc, char **argv)
{
    bool fieldTop = false;
    QStringList paths;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--top=page"_qs) {
            fieldTop = false;
        } else if (arg == u"--top=field"_qs) {
            fieldTop = true;
        } else if (!arg.startsWith(u"--"_qs)) {
            paths << arg;
        } else {
            std::fprintf(stderr, "usage: dump_tags [--top=page|field] FILE...\n");
            return 2;
        }
    }
    // One line of JSON a file.
    for (const QString &path : paths) {
        std::fputs(QJsonDocument(dumpFile(path, fieldTop)).toJson(QJsonDocument::Compact).constData(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
