// The DedeCMS language server: takes the bytes the editor sends, answers
// through a writer, and publishes the checker's findings for each open
// document. It does not read or write the stream itself (lsp/stdio.h does),
// so tests drive it in memory.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>

#include "dede/site.h"
#include "lsp/document.h"
#include "lsp/jsonrpc.h"
#include "lsp/language.h"

namespace lsp {

class Server : public QObject {
    Q_OBJECT
public:
    using Writer = std::function<void(const QByteArray &)>;
    explicit Server(Writer writer, QObject *parent = nullptr);
    ~Server() override;

    // Bytes from the editor, in any pieces.
    void receive(QByteArrayView bytes);
    // The editor closed the stream.
    void endOfInput();
    // Called before the findings are checked, to take in whatever the editor
    // has already sent: while changes keep coming only the latest text is
    // checked.
    void setInputDrain(std::function<void()> drain) { m_drain = std::move(drain); }

    // The exit code: 0 after shutdown then exit, 1 otherwise.
    bool hasExited() const { return m_exited; }
    int exitCode() const { return m_shutdown ? 0 : 1; }
    qsizetype openDocuments() const { return m_documents.size(); }

    // Diagnostics found in one document are at most this many.
    static constexpr int maxDiagnostics = 1000;

Q_SIGNALS:
    void exited(int code);

private:
    void handle(const QJsonObject &message);
    void request(const QJsonValue &id, const QString &method, const QJsonObject &params);
    void notify(const QString &method, const QJsonObject &params);
    QJsonObject initialize(const QJsonObject &params);
    void send(const QJsonObject &message);
    void fail(const QJsonValue &id, ErrorCode code, const QString &message);

    Document *document(const QJsonObject &params);
    bool readPosition(const QJsonObject &params, const Document &document, qsizetype *offset);
    void changed(const QString &uri);
    // The checker's settings for a document: the editor's settings, then the
    // dede-check.ini above the document's file.
    dede::CheckOptions optionsFor(const Document &document);
    void readSettings(const QJsonValue &settings);
    QJsonObject readingLens(const Document &document) const;
    // Whether the document's configuration (already read) leaves it out.
    bool excluded(const Document &document) const;
    void publishPending();
    void publish(const Document &document);
    QJsonObject diagnostic(const Document &document, const dede::Finding &finding) const;
    QJsonArray codeActions(const Document &document, const QJsonObject &params);

    Writer m_writer;
    std::function<void()> m_drain;
    MessageReader m_reader;
    QHash<QString, std::shared_ptr<Document>> m_documents;
    QSet<QString> m_pending;  // documents whose findings are to be published
    QElapsedTimer m_pendingSince;
    QTimer m_checkTimer;
    ClientFeatures m_client;
    // The editor's settings ("dede": {"php": "7.4", "style": "default"}).
    std::optional<dede::PhpVersion> m_php;
    QString m_style;
    // Configuration files by path, with the time they were read at; nullopt
    // for a faulty one, which is said once.
    struct ReadConfig {
        QDateTime modified;
        std::optional<dede::Config> config;
    };
    QHash<QString, ReadConfig> m_configs;
    dede::Sites m_sites;
    bool m_initialized = false;
    bool m_shutdown = false;
    bool m_exited = false;
    bool m_publishing = false;
};

}  // namespace lsp
