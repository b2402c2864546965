/*
 * Implements the language server protocol side of the checker. Bytes go into the message reader,
 * and each complete message is routed by handle() to request() or notify(). Opening or editing a
 * document only marks its URI as pending and starts a zero-interval single-shot timer;
 * publishPending() then takes in queued input through the drain hook and sends one
 * publishDiagnostics per pending document. The flags m_initialized, m_shutdown and m_exited
 * enforce the protocol order: initialize first, shutdown before exit (which gives exit code 0),
 * and nothing after exit. Configuration files are cached by path and read again when their
 * modification time changes.
 */
#include "lsp/server.h"

#include <QFileInfo>
#include <QJsonArray>

#include "build_config.h"

namespace lsp {
namespace {

// While changes keep coming, findings wait no longer than this.
constexpr qint64 maxPendingMs = 200;

// A value that is not an array reads as an empty array, so a missing or malformed capability list
// means "not offered".
bool offers(const QJsonValue &list, const QString &what) { return list.toArray().contains(QJsonValue(what)); }

// Each missing key or non-object step yields an empty object, so a lookup at the end returns
// undefined instead of failing.
QJsonObject objectAt(const QJsonObject &o, std::initializer_list<QString> path)
{
    QJsonObject at = o;
    for (const QString &key : path)
        at = at.value(key).toObject();
    return at;
}

// Maps to the protocol's DiagnosticSeverity numbers: 1 Error, 2 Warning, 3 Information. The return
// after the switch covers a value outside the enum.
int severityCode(dede::Severity s)
{
    switch (s) {
    case dede::Severity::Error:
        return 1;
    case dede::Severity::Warning:
        return 2;
    case dede::Severity::Note:
        return 3;
    }
    return 3;
}

}  // namespace

Server::Server(Writer writer, QObject *parent) : QObject(parent), m_writer(std::move(writer))
{
    // With a zero interval, the publish runs on the next pass of the event loop. Every change in
    // the same read therefore collapses into one check.
    m_checkTimer.setSingleShot(true);
    m_checkTimer.setInterval(0);
    connect(&m_checkTimer, &QTimer::timeout, this, &Server::publishPending);
}

Server::~Server() = default;

void Server::receive(QByteArrayView bytes)
{
    if (m_exited)
        return;
    m_reader.append(bytes);
    // The loop stops as soon as an exit notification is handled, so any later messages in the same
    // bytes are dropped.
    while (!m_exited) {
        std::optional<Incoming> in = m_reader.next();
        if (!in)
            break;
        // A frame that could not be parsed has no readable id, so the error response carries a
        // null id.
        if (!in->ok)
            send(errorResponse(QJsonValue::Null, in->error, in->reason));
        else
            handle(in->message);
    }
    // A steady stream of changes does not hold the findings back for long.
    if (!m_pending.isEmpty() && m_pendingSince.elapsed() > maxPendingMs && !m_publishing)
        publishPending();
}

// Repeated calls do nothing. The exit code is 1 unless a shutdown request was answered first.
void Server::endOfInput()
{
    if (m_exited)
        return;
    m_exited = true;
    m_checkTimer.stop();
    Q_EMIT exited(exitCode());
}

void Server::send(const QJsonObject &message) { m_writer(frame(message)); }

void Server::fail(const QJsonValue &id, ErrorCode code, const QString &message)
{
    send(errorResponse(id, code, message));
}

// A string method with an id is a request, and a string method without an id is a notification. A
// message without a method is accepted only as a response, meaning it has an id and a result or
// error.
void Server::handle(const QJsonObject &message)
{
    const QJsonValue method = message.value(u"method"_qs);
    const bool hasId = message.contains(u"id"_qs);
    const QJsonValue id = message.value(u"id"_qs);
    if (!method.isString()) {
        // A response to a request of ours (none are sent) or nothing known.
        if (!hasId || !(message.contains(u"result"_qs) || message.contains(u"error"_qs)))
            fail(hasId && (id.isDouble() || id.isString()) ? id : QJsonValue::Null, InvalidRequest,
                 u"a message without a method"_qs);
        return;
    }
    const QJsonValue params = message.value(u"params"_qs);
    // Absent or null params become an empty object through toObject(). A notification with bad
    // params is dropped silently because it cannot be answered.
    if (!params.isUndefined() && !params.isNull() && !params.isObject()) {
        if (hasId)
            fail(id, InvalidParams, u"params must be an object"_qs);
        return;
    }
    if (hasId) {
        if (!id.isDouble() && !id.isString()) {
            fail(QJsonValue::Null, InvalidRequest, u"a request id must be a number or a string"_qs);
            return;
        }
        request(id, method.toString(), params.toObject());
    } else {
        notify(method.toString(), params.toObject());
    }
}

// Checks run in order: initialize, then the not-initialized check, then the shut-down check. After
// shutdown every request, including a second shutdown, gets InvalidRequest.
void Server::request(const QJsonValue &id, const QString &method, const QJsonObject &params)
{
    if (method == u"initialize") {
        if (m_initialized)
            return fail(id, InvalidRequest, u"initialize was already received"_qs);
        m_initialized = true;
        return send(response(id, initialize(params)));
    }
    if (!m_initialized)
        return fail(id, ServerNotInitialized, u"the server is not initialized"_qs);
    if (m_shutdown)
        return fail(id, InvalidRequest, u"the server is shut down"_qs);
    if (method == u"shutdown") {
        // Stopping the timer and clearing the pending set ensures no diagnostics follow the
        // shutdown response.
        m_shutdown = true;
        m_checkTimer.stop();
        m_pending.clear();
        return send(response(id, QJsonValue::Null));
    }

    static const QSet<QString> onDocuments{
        u"textDocument/completion"_qs, u"textDocument/hover"_qs,          u"textDocument/definition"_qs,
        u"textDocument/codeAction"_qs, u"textDocument/documentSymbol"_qs, u"textDocument/foldingRange"_qs,
        u"textDocument/codeLens"_qs,
    };
    // The method is checked before the document, so an unknown method with a bad URI reports
    // MethodNotFound.
    if (!onDocuments.contains(method))
        return fail(id, MethodNotFound, u"unknown method: %1"_qs.arg(method));
    Document *d = document(params);
    if (!d)
        return fail(id, InvalidParams, u"no open document has the URI of params.textDocument.uri"_qs);

    // Methods that need no position are answered first. Only completion, hover and definition read
    // params.position.
    if (method == u"textDocument/documentSymbol")
        return send(response(id, documentSymbols(*d, m_client)));
    if (method == u"textDocument/foldingRange")
        return send(response(id, foldingRanges(*d)));
    if (method == u"textDocument/codeLens")
        return send(response(id, QJsonArray{readingLens(*d)}));
    if (method == u"textDocument/codeAction") {
        if (!params.value(u"range"_qs).isObject())
            return fail(id, InvalidParams, u"codeAction needs a range"_qs);
        return send(response(id, codeActions(*d, params)));
    }
    qsizetype offset = 0;
    if (!readPosition(params.value(u"position"_qs).toObject(), *d, &offset))
        return fail(id, InvalidParams, u"a position needs a line and a character"_qs);
    if (method == u"textDocument/completion")
        return send(response(id, completion(*d, offset, m_client)));
    if (method == u"textDocument/hover")
        return send(response(id, hover(*d, offset, m_client)));
    // Only textDocument/definition reaches this point.
    send(response(id, definition(*d, offset, m_client)));
}

// A line at the top of the document that says how it is read: the engine
// DedeCMS reads it with and the PHP version its findings are for.
QJsonObject Server::readingLens(const Document &d) const
{
    const dede::CheckOptions &options = d.checkOptions();
    // Without a configured version, the title names every PHP version from 5.6 to 8.
    const QString php = options.php ? u"PHP %1"_qs.arg(options.php->text()) : u"PHP 5.6–8 各版本"_qs;
    const QString title = u"DedeCMS：按%1读，%2"_qs.arg(dede::engineName(dede::engineFor(d.text(), options)), php);
    // The range 0..0 places the lens on the first line. The command has an empty name, so it
    // carries only its title.
    return QJsonObject{{u"range"_qs, rangeJson(d, 0, 0, m_client.encoding)},
                       {u"command"_qs, QJsonObject{{u"title"_qs, title}, {u"command"_qs, QString()}}}};
}

// A numeric php setting is turned into text first: 7.4 becomes "7.4". A value that does not parse
// leaves m_php as nullopt, which means no version limit. A non-empty string that fails to parse
// also brings a warning (showMessage type 2). A null value or an empty string clears the version
// silently.
void Server::readSettings(const QJsonValue &settings)
{
    // Either {"dede": {...}} or the section itself.
    QJsonObject o = settings.toObject();
    if (o.value(u"dede"_qs).isObject())
        o = o.value(u"dede"_qs).toObject();
    if (o.contains(u"php"_qs)) {
        const QJsonValue v = o.value(u"php"_qs);
        m_php = v.isString() ? dede::parsePhpVersion(v.toString())
            : v.isDouble()   ? dede::parsePhpVersion(QString::number(v.toDouble()))
                             : std::nullopt;
        if (!m_php && !(v.isNull() || v.toString().isEmpty()))
            send(notification(
                u"window/showMessage"_qs,
                QJsonObject{{u"type"_qs, 2},
                            {u"message"_qs,
                             u"DedeCMS：php 设置“%1”不是 DedeCMS 5.7 能运行的 PHP 版本，按不限版本检查"_qs.arg(
                                 v.isString() ? v.toString() : QString::number(v.toDouble()))}}));
    }
    // A non-string style reads as an empty string.
    if (o.contains(u"style"_qs))
        m_style = o.value(u"style"_qs).toString();
}

// Only configs already cached by optionsFor() are consulted. A document whose config was never
// read, or failed to load, is not excluded.
bool Server::excluded(const Document &document) const
{
    if (document.path().isEmpty())
        return false;
    const auto it = m_configs.constFind(dede::findConfig(document.path()));
    return it != m_configs.cend() && it->config && it->config->excludes(document.path());
}

// Editor settings come first, and applyConfig() then applies the found configuration file over
// them. A faulty file is cached as nullopt, so its error is shown once per modification time
// instead of at every check.
dede::CheckOptions Server::optionsFor(const Document &document)
{
    dede::CheckOptions options;
    options.php = m_php;
    options.style = m_style;
    if (document.path().isEmpty())
        return options;
    const QString path = dede::findConfig(document.path());
    // The default Config is used when no file is found or it failed to load.
    static const dede::Config none;
    const dede::Config *config = &none;
    if (!path.isEmpty()) {
        const QDateTime modified = QFileInfo(path).lastModified();
        auto it = m_configs.find(path);
        // A cached entry is reused only while the file's modification time is unchanged.
        if (it == m_configs.end() || it->modified != modified) {
            dede::ConfigError error;
            it = m_configs.insert(path, ReadConfig{modified, dede::loadConfig(path, error)});
            if (!it->config)
                send(notification(
                    u"window/showMessage"_qs,
                    QJsonObject{{u"type"_qs, 1},
                                {u"message"_qs,
                                 error.line > 0
                                     ? u"%1:%2: 配置文件有错：%3"_qs.arg(error.file).arg(error.line).arg(error.message)
                                     : u"%1: 配置文件有错：%2"_qs.arg(error.file, error.message)}}));
        }
        if (it->config)
            config = &*it->config;
    }
    dede::applyConfig(options, *config);
    // Site lookups go through m_sites, which notify() resets whenever settings or files change.
    options.site = m_sites.siteOf(document.path(), *config);
    return options;
}

// UTF-8 positions are used only when the client lists "utf-8" among its positionEncodings;
// otherwise UTF-16, the protocol's default. Every later range and offset conversion uses
// m_client.encoding.
QJsonObject Server::initialize(const QJsonObject &params)
{
    readSettings(params.value(u"initializationOptions"_qs));
    const QJsonObject capabilities = params.value(u"capabilities"_qs).toObject();
    const QJsonObject text = capabilities.value(u"textDocument"_qs).toObject();
    const QJsonValue encodings = objectAt(capabilities, {u"general"_qs}).value(u"positionEncodings"_qs);
    m_client.encoding = offers(encodings, u"utf-8"_qs) ? PositionEncoding::Utf8 : PositionEncoding::Utf16;
    const QJsonObject item = objectAt(text, {u"completion"_qs, u"completionItem"_qs});
    m_client.snippets = item.value(u"snippetSupport"_qs).toBool();
    // Markdown is assumed when either completion documentation or hover content accepts it.
    m_client.markdown = offers(item.value(u"documentationFormat"_qs), u"markdown"_qs)
        || offers(objectAt(text, {u"hover"_qs}).value(u"contentFormat"_qs), u"markdown"_qs);
    m_client.hierarchicalSymbols =
        objectAt(text, {u"documentSymbol"_qs}).value(u"hierarchicalDocumentSymbolSupport"_qs).toBool();
    m_client.locationLinks = objectAt(text, {u"definition"_qs}).value(u"linkSupport"_qs).toBool();

    // change 2 is incremental sync, which matches didChange applying ranged edits. Saves need no
    // text because didSave only triggers a recheck.
    const QJsonObject serverCapabilities{
        {u"positionEncoding"_qs, m_client.encoding == PositionEncoding::Utf8 ? u"utf-8"_qs : u"utf-16"_qs},
        {u"textDocumentSync"_qs,
         QJsonObject{
             {u"openClose"_qs, true}, {u"change"_qs, 2}, {u"save"_qs, QJsonObject{{u"includeText"_qs, false}}}}},
        {u"completionProvider"_qs,
         QJsonObject{{u"triggerCharacters"_qs, QJsonArray{u":"_qs, u"."_qs, u" "_qs, u"'"_qs, u"\""_qs, u","_qs}},
                     {u"resolveProvider"_qs, false}}},
        {u"hoverProvider"_qs, true},
        {u"definitionProvider"_qs, true},
        {u"codeActionProvider"_qs, QJsonObject{{u"codeActionKinds"_qs, QJsonArray{u"quickfix"_qs}}}},
        {u"documentSymbolProvider"_qs, true},
        {u"foldingRangeProvider"_qs, true},
        {u"codeLensProvider"_qs, QJsonObject{{u"resolveProvider"_qs, false}}},
    };
    return QJsonObject{
        {u"capabilities"_qs, serverCapabilities},
        {u"serverInfo"_qs,
         QJsonObject{{u"name"_qs, u"yanchuan-toolbox"_qs}, {u"version"_qs, u"" YANCHUAN_VERSION ""_qs}}},
    };
}

// exit is handled even before initialize. Every other notification is ignored until initialize and
// after shutdown.
void Server::notify(const QString &method, const QJsonObject &params)
{
    if (method == u"exit") {
        m_exited = true;
        m_checkTimer.stop();
        Q_EMIT exited(exitCode());
        return;
    }
    if (!m_initialized || m_shutdown)
        return;
    if (method == u"textDocument/didOpen") {
        const QJsonObject item = params.value(u"textDocument"_qs).toObject();
        const QString uri = item.value(u"uri"_qs).toString();
        // An open without a URI or text is ignored. A missing version reads as 0, and opening the
        // same URI again replaces the stored document.
        if (uri.isEmpty() || !item.value(u"text"_qs).isString())
            return;
        auto document =
            std::make_shared<Document>(uri, item.value(u"text"_qs).toString(), item.value(u"version"_qs).toInt());
        // Options are computed at open, so the configuration file is read or checked against its
        // modification time here.
        document->setCheckOptions(optionsFor(*document));
        m_documents.insert(uri, std::move(document));
        changed(uri);
    } else if (method == u"textDocument/didChange") {
        Document *d = document(params);
        if (!d)
            return;
        // One version applies to the whole batch. Changes are applied in order, each against the
        // text left by the one before, as incremental sync requires.
        const int version = params.value(u"textDocument"_qs).toObject().value(u"version"_qs).toInt();
        for (const QJsonValue &v : params.value(u"contentChanges"_qs).toArray()) {
            const QJsonObject change = v.toObject();
            if (!change.value(u"text"_qs).isString())
                continue;
            const QString text = change.value(u"text"_qs).toString();
            const QJsonObject range = change.value(u"range"_qs).toObject();
            if (!change.contains(u"range"_qs)) {
                d->setText(text, version);
                continue;
            }
            qsizetype start = 0, end = 0;
            // A change with an unreadable position is skipped on its own; the rest still apply.
            if (!readPosition(range.value(u"start"_qs).toObject(), *d, &start)
                || !readPosition(range.value(u"end"_qs).toObject(), *d, &end))
                continue;
            d->replace(start, end, text, version);
        }
        // The document is queued even if no change applied.
        changed(d->uri());
    } else if (method == u"textDocument/didClose") {
        const QString uri = params.value(u"textDocument"_qs).toObject().value(u"uri"_qs).toString();
        // Publishing an empty list clears the editor's diagnostics for the closed document.
        // Dropping it from m_pending keeps publishPending() from looking for it.
        if (m_documents.remove(uri)) {
            m_pending.remove(uri);
            send(notification(u"textDocument/publishDiagnostics"_qs,
                              QJsonObject{{u"uri"_qs, uri}, {u"diagnostics"_qs, QJsonArray{}}}));
        }
    } else if (method == u"workspace/didChangeConfiguration" || method == u"workspace/didChangeWatchedFiles"
               || method == u"textDocument/didSave") {
        // New settings, or a file saved that may be a configuration file or
        // a tag library: every document is checked again with what holds now.
        if (method == u"workspace/didChangeConfiguration")
            readSettings(params.value(u"settings"_qs));
        // Clearing the site cache and rebuilding each document's options makes every document pick
        // up new settings and any modified configuration file.
        m_sites = dede::Sites();
        for (auto it = m_documents.begin(); it != m_documents.end(); ++it) {
            (*it)->setCheckOptions(optionsFor(**it));
            changed(it.key());
        }
    }
    // Every other notification ($/cancelRequest, initialized …) needs nothing.
}

// The pointer is owned by m_documents and stays valid only until that URI is closed or reopened.
Document *Server::document(const QJsonObject &params)
{
    const QString uri = params.value(u"textDocument"_qs).toObject().value(u"uri"_qs).toString();
    const auto it = m_documents.constFind(uri);
    return it == m_documents.constEnd() ? nullptr : it->get();
}

// Both numbers are clamped to 0..1e9 before conversion, so the int cast stays in range. For
// example, line -3 becomes 0, 5e12 becomes 1000000000, and 2.7 becomes 2.
bool Server::readPosition(const QJsonObject &position, const Document &document, qsizetype *offset)
{
    const QJsonValue line = position.value(u"line"_qs);
    const QJsonValue character = position.value(u"character"_qs);
    if (!line.isDouble() || !character.isDouble())
        return false;
    const double l = line.toDouble(), c = character.toDouble();
    const Position p{l < 0 ? 0 : l > 1e9 ? 1000000000 : int(l), c < 0 ? 0 : c > 1e9 ? 1000000000 : int(c)};
    *offset = document.offsetAt(p, m_client.encoding);
    return true;
}

// The clock starts only when the set goes from empty to non-empty. receive() can then force a
// publish once the oldest pending change has waited over 200 ms.
void Server::changed(const QString &uri)
{
    if (m_pending.isEmpty())
        m_pendingSince.start();
    m_pending.insert(uri);
    if (!m_checkTimer.isActive())
        m_checkTimer.start();
}

// m_drain calls receive(), which may call back here. m_publishing stops that nested call, and
// draining first means the checked text is the latest received.
void Server::publishPending()
{
    if (m_publishing || m_exited)
        return;
    m_publishing = true;
    // What the editor has sent meanwhile is taken in first.
    if (m_drain)
        m_drain();
    // Taking the set out first means URIs added during the loop wait for the next timer run, which
    // is restarted below.
    const QSet<QString> pending = std::exchange(m_pending, {});
    for (const QString &uri : pending) {
        // Draining or publishing can end with an exit, after which nothing more is sent.
        if (m_exited)
            break;
        if (const auto it = m_documents.constFind(uri); it != m_documents.constEnd())
            publish(**it);
    }
    m_publishing = false;
    if (!m_pending.isEmpty() && !m_checkTimer.isActive())
        m_checkTimer.start();
}

// The rule goes in code, so codeActions() can send the same diagnostic object back with its fix.
QJsonObject Server::diagnostic(const Document &document, const dede::Finding &f) const
{
    return QJsonObject{{u"range"_qs, rangeJson(document, f.start, f.end, m_client.encoding)},
                       {u"severity"_qs, severityCode(f.severity)},
                       {u"code"_qs, f.rule},
                       {u"source"_qs, u"dede"_qs},
                       {u"message"_qs, f.message}};
}

// An excluded document publishes an empty list, which clears earlier diagnostics. Findings past
// maxDiagnostics (1000) are dropped, and the version lets the editor discard stale results.
void Server::publish(const Document &document)
{
    QJsonArray diagnostics;
    // A file the configuration leaves out is not checked.
    for (const dede::Finding &f : excluded(document) ? QList<dede::Finding>() : document.findings()) {
        if (diagnostics.size() >= maxDiagnostics)
            break;
        diagnostics.append(diagnostic(document, f));
    }
    send(notification(u"textDocument/publishDiagnostics"_qs,
                      QJsonObject{{u"uri"_qs, document.uri()},
                                  {u"version"_qs, document.version()},
                                  {u"diagnostics"_qs, diagnostics}}));
}

// A reversed range is swapped. A finding is included when it touches the range at either end: a
// cursor range 10..10 includes findings 5..10 and 10..15. Each action holds one edit with the
// fix's span and text, titled by the fix or else by the finding's message.
QJsonArray Server::codeActions(const Document &document, const QJsonObject &params)
{
    const QJsonObject range = params.value(u"range"_qs).toObject();
    qsizetype from = 0, to = 0;
    if (!readPosition(range.value(u"start"_qs).toObject(), document, &from)
        || !readPosition(range.value(u"end"_qs).toObject(), document, &to))
        return {};
    if (to < from)
        std::swap(from, to);
    QJsonArray actions;
    for (const dede::Finding &f : document.findings()) {
        if (!f.fix || f.start > to || f.end < from)
            continue;
        const QJsonObject edit{{u"range"_qs, rangeJson(document, f.fix->start, f.fix->end, m_client.encoding)},
                               {u"newText"_qs, f.fix->replacement}};
        actions.append(QJsonObject{
            {u"title"_qs, f.fix->title.isEmpty() ? f.message : f.fix->title},
            {u"kind"_qs, u"quickfix"_qs},
            {u"diagnostics"_qs, QJsonArray{diagnostic(document, f)}},
            {u"isPreferred"_qs, true},
            {u"edit"_qs, QJsonObject{{u"changes"_qs, QJsonObject{{document.uri(), QJsonArray{edit}}}}}},
        });
    }
    return actions;
}

}  // namespace lsp
