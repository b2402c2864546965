// JSON-RPC over a byte stream as the Language Server Protocol frames it: each
// message is a header ("Content-Length: N", CR LF after each line, an empty
// line) and N bytes of JSON. The reader takes the bytes as they come, in any
// pieces, and hands back whole messages, or an error for a frame it cannot
// read; after an error it looks for the next header and goes on.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace lsp {

// The error codes of JSON-RPC and of the protocol.
enum ErrorCode {
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    InternalError = -32603,
    ServerNotInitialized = -32002,
    RequestFailed = -32803,
};

struct Incoming {
    bool ok = true;
    QJsonObject message;  // when ok
    ErrorCode error = ParseError;
    QString reason;  // when not ok: what was wrong with the frame or its JSON
};

class MessageReader {
public:
    // A frame longer than maxContent bytes is skipped as it arrives (an error
    // is reported), so the buffer never holds more than about that much.
    static constexpr qsizetype defaultMaxContent = 64 * 1024 * 1024;
    static constexpr qsizetype maxHeader = 8 * 1024;

    explicit MessageReader(qsizetype maxContent = defaultMaxContent);

    void append(QByteArrayView bytes);
    // The next message or frame error, or nothing until more bytes come.
    std::optional<Incoming> next();
    // Bytes held that are not yet a whole message.
    qsizetype buffered() const { return m_buffer.size() - m_pos; }

private:
    std::optional<Incoming> nextFrame();
    std::optional<Incoming> readHeader();
    Incoming resync(QString reason);
    void compact();

    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_maxContent;
    qsizetype m_body = -1;     // the length of the body being waited for; -1 while reading a header
    qsizetype m_skip = 0;      // bytes of an oversized body still to drop
    bool m_resyncing = false;  // looking for the next header after a reported error
};

// A message framed for the stream.
QByteArray frame(const QJsonObject &message);

QJsonObject response(const QJsonValue &id, const QJsonValue &result);
QJsonObject errorResponse(const QJsonValue &id, ErrorCode code, const QString &message);
QJsonObject notification(const QString &method, const QJsonValue &params);

}  // namespace lsp
