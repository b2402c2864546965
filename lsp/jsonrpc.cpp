#include "lsp/jsonrpc.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace lsp {
namespace {

constexpr QByteArrayView headerEnd = "\r\n\r\n";
constexpr QByteArrayView lengthName = "content-length";

bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool startsWithLength(QByteArrayView bytes, qsizetype at)
{
    if (bytes.size() - at < lengthName.size())
        return false;
    for (qsizetype i = 0; i < lengthName.size(); ++i)
        if (lower(bytes[at + i]) != lengthName[i])
            return false;
    return true;
}

}  // namespace

MessageReader::MessageReader(qsizetype maxContent) : m_maxContent(maxContent) {}

void MessageReader::append(QByteArrayView bytes)
{
    if (m_skip > 0) {
        const qsizetype dropped = std::min(m_skip, bytes.size());
        m_skip -= dropped;
        bytes = bytes.sliced(dropped);
    }
    compact();
    m_buffer.append(bytes);
}

void MessageReader::compact()
{
    if (m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    } else if (m_pos > 64 * 1024 && m_pos * 2 > m_buffer.size()) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
}

std::optional<Incoming> MessageReader::next()
{
    for (;;) {
        std::optional<Incoming> in = nextFrame();
        // An error without a reason is garbage after one already reported.
        if (in && !in->ok && in->reason.isEmpty())
            continue;
        return in;
    }
}

std::optional<Incoming> MessageReader::nextFrame()
{
    if (m_skip > 0)
        return std::nullopt;
    if (m_body < 0) {
        if (std::optional<Incoming> error = readHeader())
            return error;
        if (m_body < 0)
            return std::nullopt;
    }
    if (m_skip > 0 || buffered() < m_body)
        return std::nullopt;

    const QByteArray body = QByteArray::fromRawData(m_buffer.constData() + m_pos, m_body);
    m_pos += m_body;
    m_body = -1;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    Incoming in;
    if (parseError.error != QJsonParseError::NoError) {
        // The length may have been wrong: what follows up to the next
        // header is the same fault.
        m_resyncing = true;
        in.ok = false;
        in.error = ParseError;
        in.reason =
            QStringLiteral("malformed JSON at byte %1: %2").arg(parseError.offset).arg(parseError.errorString());
    } else if (!document.isObject()) {
        in.ok = false;
        in.error = InvalidRequest;
        in.reason = QStringLiteral("a message must be a JSON object");
    } else {
        in.message = document.object();
    }
    compact();
    return in;
}

// Reads the header at the read position; sets m_body (or m_skip) when it is
// whole and sound. Returns an error for a broken one, nothing otherwise.
std::optional<Incoming> MessageReader::readHeader()
{
    const QByteArrayView rest = QByteArrayView(m_buffer).sliced(m_pos);
    if (rest.isEmpty())
        return std::nullopt;
    if (!isTokenChar(rest[0]))
        return resync(QStringLiteral("expected a header line (Content-Length: N)"));
    // After an error, only a Content-Length line starts the next frame.
    if (m_resyncing && !startsWithLength(rest, 0)) {
        bool prefix = rest.size() < lengthName.size();
        for (qsizetype i = 0; prefix && i < rest.size(); ++i)
            prefix = lower(rest[i]) == lengthName[i];
        if (prefix)
            return std::nullopt;
        return resync(QString());
    }
    const qsizetype end = rest.indexOf(headerEnd);
    if (end < 0) {
        if (rest.size() > maxHeader)
            return resync(QStringLiteral("header longer than %1 bytes").arg(maxHeader));
        return std::nullopt;
    }
    if (end > maxHeader)
        return resync(QStringLiteral("header longer than %1 bytes").arg(maxHeader));

    qsizetype length = -1;
    QString problem;
    for (QByteArrayView line : QByteArrayView(rest.first(end)).toByteArray().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype colon = line.indexOf(':');
        bool token = colon > 0;
        for (char c : line.first(std::max<qsizetype>(colon, 0)))
            token = token && isTokenChar(c);
        // Not a header line: the frame is lost; the next header is looked for
        // from here (it may be inside these lines).
        if (!token)
            return resync(QStringLiteral("expected a header line (Content-Length: N)"));
        const QByteArrayView name = line.first(colon);
        if (!(name.size() == lengthName.size() && startsWithLength(name, 0)))
            continue;  // Content-Type and any other header are not needed
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        bool digits = !value.isEmpty() && value.size() <= 15;
        for (char c : value)
            digits = digits && c >= '0' && c <= '9';
        if (!digits || (length >= 0 && length != value.toLongLong())) {
            problem = QStringLiteral("Content-Length is not a number of bytes");
            break;
        }
        length = value.toLongLong();
    }
    if (problem.isEmpty() && length < 0)
        problem = QStringLiteral("no Content-Length header");
    if (!problem.isEmpty()) {
        // The header is dropped; what follows is looked through for the next one.
        m_pos += end + headerEnd.size();
        const bool reported = m_resyncing;
        m_resyncing = true;
        return Incoming{false, {}, ParseError, reported ? QString() : problem};
    }
    m_pos += end + headerEnd.size();
    m_resyncing = false;
    if (length > m_maxContent) {
        const qsizetype held = std::min(buffered(), length);
        m_pos += held;
        m_skip = length - held;
        compact();
        return Incoming{
            false,
            {},
            InvalidRequest,
            QStringLiteral("message of %1 bytes is longer than the %2 bytes accepted").arg(length).arg(m_maxContent)};
    }
    m_body = length;
    return std::nullopt;
}

// Drops bytes up to the next "Content-Length" and reports the error once for
// a stretch of garbage.
Incoming MessageReader::resync(QString reason)
{
    const QByteArrayView bytes(m_buffer);
    qsizetype found = -1;
    for (qsizetype i = m_pos + 1; i < bytes.size() && found < 0; ++i)
        if (lower(bytes[i]) == 'c' && startsWithLength(bytes, i))
            found = i;
    if (found >= 0) {
        m_pos = found;
    } else {
        // Keep a tail that may be the start of a header cut by the pieces.
        m_pos = std::max(m_pos + 1, bytes.size() - (lengthName.size() - 1));
    }
    compact();
    const bool reported = m_resyncing;
    m_resyncing = true;
    if (reported)
        return Incoming{false, {}, ParseError, {}};
    return Incoming{false, {}, ParseError, reason};
}

QByteArray frame(const QJsonObject &message)
{
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    QByteArray out = "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    out += body;
    return out;
}

QJsonObject response(const QJsonValue &id, const QJsonValue &result)
{
    return QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs}, {u"id"_qs, id}, {u"result"_qs, result}};
}

QJsonObject errorResponse(const QJsonValue &id, ErrorCode code, const QString &message)
{
    return QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs},
                       {u"id"_qs, id},
                       {u"error"_qs, QJsonObject{{u"code"_qs, int(code)}, {u"message"_qs, message}}}};
}

QJsonObject notification(const QString &method, const QJsonValue &params)
{
    return QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs}, {u"method"_qs, method}, {u"params"_qs, params}};
}

}  // namespace lsp
