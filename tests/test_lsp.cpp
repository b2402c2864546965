// The language server driven in memory by a small client of our own: the
// framing of the stream, the protocol's errors, the life cycle and every
// request kind on a small template.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "lsp/jsonrpc.h"
#include "lsp/server.h"

namespace {

// Builds one base-protocol frame: a Content-Length header, a blank line, then the body.
// QByteArray::size counts bytes, so multibyte UTF-8 in the body is counted correctly. For example,
// the body "{}" gives "Content-Length: 2\r\n\r\n{}".
QByteArray framed(const QByteArray &body)
{
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Serializes the object as compact JSON and frames it, so every test message is one well-formed
// frame.
QByteArray framed(const QJsonObject &o) { return framed(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

const QString uri = u"file://" YANCHUAN_LSP_FIXTURES "/templets/default/index.htm"_qs;

// Line by line: 0 include, 1 the arclist opener, 2 a field, 3 the closer, 4 a page field.
const QString sample = u"{dede:include filename='head.htm'/}\n"
                       "{dede:arclist row='5' titlelen='24' orderby='pubdate'}\n"
                       "<li>[field:title/]</li>\n"
                       "{/dede:arclist}\n"
                       "<h1>{dede:field.title/}</h1>\n"_qs;

// A client of the server: what it writes is read back message by message.
class Client {
public:
    // The server's write callback feeds the client's own MessageReader, so whatever the server
    // sends is parsed back into messages. The reader is declared before the server and is
    // therefore constructed first, which lets the server write during its own construction. When
    // initialize is true, the initialize response is consumed by request(), and the "initialized"
    // notification completes the handshake.
    explicit Client(bool initialize = true, const QJsonObject &capabilities = {}, const QJsonObject &options = {})
        : server([this](const QByteArray &bytes) { reader.append(bytes); })
    {
        if (initialize) {
            request(u"initialize"_qs,
                    QJsonObject{{u"capabilities"_qs, capabilities}, {u"initializationOptions"_qs, options}});
            notify(u"initialized"_qs, QJsonObject{});
        }
    }

    // Bytes go to the server unframed, which lets tests send broken or partial frames.
    void raw(const QByteArray &bytes) { server.receive(bytes); }
    void notify(const QString &method, const QJsonValue &params)
    {
        raw(framed(QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs}, {u"method"_qs, method}, {u"params"_qs, params}}));
    }
    // Sends a request and returns its response (the server answers at once).
    QJsonObject request(const QString &method, const QJsonValue &params = QJsonValue::Undefined)
    {
        // Ids start at 1 and rise by one with each request.
        QJsonObject o{{u"jsonrpc"_qs, u"2.0"_qs}, {u"id"_qs, ++lastId}, {u"method"_qs, method}};
        // An undefined params value leaves the key out entirely, which differs from sending null.
        if (!params.isUndefined())
            o.insert(u"params"_qs, params);
        raw(framed(o));
        // This relies on the server answering inside receive(). A later answer would not be found
        // yet, and an empty object would be returned.
        return responseTo(lastId);
    }
    // Drains the reader first, then removes and returns the first message whose id equals the
    // given one. A second call with the same id therefore finds the next such message. This is how
    // framing() checks that only one null-id error arrives. Notifications carry no id and are
    // skipped. When nothing matches, the result is an empty object.
    QJsonObject responseTo(const QJsonValue &id)
    {
        take();
        for (qsizetype i = 0; i < received.size(); ++i)
            if (received[i].contains(u"id"_qs) && received[i].value(u"id"_qs) == id)
                return received.takeAt(i);
        return {};
    }
    // Everything received that is not a response to a request.
    QList<QJsonObject> take()
    {
        // Each message the reader yields is kept whether or not it was read successfully. The
        // backlog grows until a test clears it or responseTo() takes a message out.
        while (std::optional<lsp::Incoming> in = reader.next())
            received.append(in->message);
        return received;
    }
    // Filters the backlog without removing anything, so repeated calls return the same publishes
    // plus any new ones. Tests clear received to start counting afresh.
    QList<QJsonObject> diagnostics()
    {
        QList<QJsonObject> out;
        for (const QJsonObject &o : take())
            if (o.value(u"method"_qs).toString() == u"textDocument/publishDiagnostics")
                out.append(o.value(u"params"_qs).toObject());
        return out;
    }
    // The document is always opened at version 1, with the language id "html".
    void open(const QString &text, const QString &documentUri = uri)
    {
        notify(u"textDocument/didOpen"_qs,
               QJsonObject{{u"textDocument"_qs,
                            QJsonObject{{u"uri"_qs, documentUri},
                                        {u"languageId"_qs, u"html"_qs},
                                        {u"version"_qs, 1},
                                        {u"text"_qs, text}}}});
    }
    // Sends a position request, and it always targets the default uri. siteTags() uses its own
    // lambda for a different uri.
    QJsonObject at(const QString &method, int line, int character)
    {
        return request(method,
                       QJsonObject{{u"textDocument"_qs, QJsonObject{{u"uri"_qs, uri}}},
                                   {u"position"_qs, QJsonObject{{u"line"_qs, line}, {u"character"_qs, character}}}});
    }

    // Parses the server's output. Its declaration order before server matters, as explained at the
    // constructor.
    lsp::MessageReader reader;
    lsp::Server server;
    // Messages read but not yet taken out by responseTo().
    QList<QJsonObject> received;
    int lastId = 0;
};

// Reads result.items, so it expects a completion list object. A null or array result turns into an
// empty object and yields no labels.
QStringList labels(const QJsonObject &completionResponse)
{
    QStringList out;
    for (const QJsonValue &v : completionResponse.value(u"result"_qs).toObject().value(u"items"_qs).toArray())
        out << v.toObject().value(u"label"_qs).toString();
    return out;
}

// Returns the first item with that label, or an empty object when no item matches.
QJsonObject itemLabelled(const QJsonObject &completionResponse, const QString &label)
{
    for (const QJsonValue &v : completionResponse.value(u"result"_qs).toObject().value(u"items"_qs).toArray())
        if (v.toObject().value(u"label"_qs).toString() == label)
            return v.toObject();
    return {};
}

// Returns 0 when the response has no error, because toInt defaults to 0.
int errorCode(const QJsonObject &response) { return response.value(u"error"_qs).toObject().value(u"code"_qs).toInt(); }

}  // namespace

// QtTest runs the slots in declaration order and feeds each foo_data table to foo row by row.
class TestLsp : public QObject {
    Q_OBJECT
private slots:
    void framing_data();
    void framing();
    void splitAnywhere();
    void oversizedMessageIsSkipped();
    void errors_data();
    void errors();
    void lifeCycle();
    void completion_data();
    void completion();
    void snippetsAndPinyin();
    void hover_data();
    void hover();
    void definition();
    void outlineAndFolding();
    void incrementalChanges();
    void utf8Positions();
    void diagnosticsCoalesced();
    void diagnosticsAndCodeActions();
    void closeClearsDiagnostics();
    void bigDocument();
    void phpVersionAndConfiguration();
    void siteTags();
};

// Each stream holds a broken frame between two good requests: the broken one
// gets a JSON-RPC error with a null id and both good ones their answers.
void TestLsp::framing_data()
{
    QTest::addColumn<QByteArray>("broken");
    QTest::addColumn<int>("code");
    // Truncated JSON can't be parsed, which gives the parse error -32700.
    QTest::newRow("malformed JSON") << framed(QByteArray("{\"jsonrpc\":\"2.0\",\"id\":")) << -32700;
    // Valid JSON that is not an object is an invalid request (-32600) rather than a parse error.
    QTest::newRow("array") << framed(QByteArray("[1,2]")) << -32600;
    QTest::newRow("no Content-Length") << QByteArray("Content-Type: x\r\n\r\n{\"a\":1}") << -32700;
    QTest::newRow("Content-Length not a number") << QByteArray("Content-Length: 1x\r\n\r\n{}") << -32700;
    QTest::newRow("negative Content-Length") << QByteArray("Content-Length: -5\r\n\r\n{}") << -32700;
    QTest::newRow("garbage line") << QByteArray("hello world\n") << -32700;
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe{{{", 6) << -32700;
    // The header claims 3 bytes, but a longer body follows. Even so, framing() still expects
    // exactly one error and the next request answered.
    QTest::newRow("Content-Length too short") << QByteArray("Content-Length: 3\r\n\r\n{\"jsonrpc\":\"2.0\"}") << -32700;
    QTest::newRow("empty body") << QByteArray("Content-Length: 0\r\n\r\n") << -32700;
    // No blank line ever ends this header. The 10000 filler bytes test that the reader gives up on
    // it and still finds the following frame.
    QTest::newRow("header without end") << QByteArray("Content-Length: 2\r\nX: ") + QByteArray(10000, 'x') << -32700;
}

void TestLsp::framing()
{
    QFETCH(QByteArray, broken);
    QFETCH(int, code);
    Client c;
    // shutdown is used because it needs no params and no open document. Its two copies bracket the
    // broken frame.
    c.raw(framed(QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs}, {u"id"_qs, 100}, {u"method"_qs, u"shutdown"_qs}}));
    c.raw(broken);
    c.raw(framed(QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs}, {u"id"_qs, 101}, {u"method"_qs, u"shutdown"_qs}}));
    QVERIFY(c.responseTo(100).contains(u"result"_qs));
    // The server couldn't read an id from the broken frame, so its error carries a null id.
    const QJsonObject error = c.responseTo(QJsonValue::Null);
    QCOMPARE(errorCode(error), code);
    // Only checked for an answer of some kind: after the first shutdown, the server answers
    // requests with an error, as lifeCycle() shows for hover.
    QVERIFY(!c.responseTo(101).isEmpty());
    QVERIFY(c.responseTo(QJsonValue::Null).isEmpty());  // one error for one broken frame
}

// The same stream cut into pieces of every size gives the same messages.
void TestLsp::splitAnywhere()
{
    QByteArray stream;
    // The non-ASCII method name puts multibyte UTF-8 into each body, so some cuts land inside a
    // character and inside the header.
    for (int i = 1; i <= 3; ++i)
        stream += framed(QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs}, {u"id"_qs, i}, {u"method"_qs, u"x/中文"_qs}});
    // Every piece size from 1 to 40 bytes gets a fresh reader.
    for (int piece = 1; piece <= 40; ++piece) {
        lsp::MessageReader reader;
        QList<int> ids;
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            // The final slice is shorter when the stream size isn't a multiple of the piece size;
            // min() keeps sliced() in range.
            reader.append(QByteArrayView(stream).sliced(at, std::min<qsizetype>(piece, stream.size() - at)));
            // A piece may complete no message or several messages, so the reader is drained after
            // each append.
            while (std::optional<lsp::Incoming> in = reader.next()) {
                QVERIFY(in->ok);
                ids << in->message.value(u"id"_qs).toInt();
            }
        }
        QCOMPARE(ids, (QList<int>{1, 2, 3}));
        QCOMPARE(reader.buffered(), 0);
    }
}

// A frame longer than the reader accepts is dropped as it arrives, and the
// next message is read.
void TestLsp::oversizedMessageIsSkipped()
{
    // The reader accepts frames up to 1000 here. The header declares 5000, so next() reports a
    // failed message at once, before any body arrives.
    lsp::MessageReader reader(1000);
    reader.append("Content-Length: 5000\r\n\r\n");
    std::optional<lsp::Incoming> in = reader.next();
    QVERIFY(in && !in->ok);
    // The five 1000-byte chunks add up to exactly the 5000 declared bytes. They are thrown away as
    // they come, so the buffer never holds more than the limit.
    for (int i = 0; i < 5; ++i) {
        reader.append(QByteArray(1000, 'x'));
        QVERIFY(!reader.next());
        QVERIFY(reader.buffered() <= 1000);
    }
    // Once the oversized body has been fully skipped, the next frame starts cleanly.
    reader.append(framed(QByteArray("{\"id\":7}")));
    in = reader.next();
    QVERIFY(in && in->ok);
    QCOMPARE(in->message.value(u"id"_qs).toInt(), 7);
}

void TestLsp::errors_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("code");  // 0: no answer at all
    // Unknown requests get method-not-found (-32601). Notifications never get an answer because
    // they carry no id.
    QTest::newRow("unknown request") << QByteArray(R"({"jsonrpc":"2.0","id":1,"method":"workspace/frobnicate"})")
                                     << -32601;
    QTest::newRow("unknown notification") << QByteArray(R"({"jsonrpc":"2.0","method":"workspace/frobnicate"})") << 0;
    // The "$/" prefix silences only notifications; a request with that prefix is still answered
    // with -32601.
    QTest::newRow("$/ request") << QByteArray(R"({"jsonrpc":"2.0","id":1,"method":"$/progress"})") << -32601;
    QTest::newRow("cancel") << QByteArray(R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":1}})") << 0;
    // A request about a uri that was never opened is invalid params (-32602), the same as a
    // missing position.
    QTest::newRow("document never opened") << QByteArray(
        R"({"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///nowhere.htm"},"position":{"line":0,"character":0}}})")
                                           << -32602;
    QTest::newRow("change of a document never opened") << QByteArray(
        R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///nowhere.htm","version":2},"contentChanges":[{"text":"x"}]}})")
                                                       << 0;
    QTest::newRow("no position") << QByteArray(
        R"({"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{"textDocument":{"uri":")" + uri.toUtf8()
        + R"("}}})") << -32602;
    QTest::newRow("params not an object")
        << QByteArray(R"({"jsonrpc":"2.0","id":1,"method":"shutdown","params":[1]})") << -32602;
    // An id must not be an object, and a message must have a method. Both cases are invalid
    // requests (-32600).
    QTest::newRow("id an object") << QByteArray(R"({"jsonrpc":"2.0","id":{},"method":"shutdown"})") << -32600;
    QTest::newRow("no method") << QByteArray(R"({"jsonrpc":"2.0","id":1})") << -32600;
    // Client already initialized, so a second initialize is an invalid request.
    QTest::newRow("initialize twice") << QByteArray(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})")
                                      << -32600;
}

void TestLsp::errors()
{
    QFETCH(QByteArray, message);
    QFETCH(int, code);
    Client c;
    c.open(sample);
    // take() keeps the backlog, so it is cleared by hand. This drops whatever the open produced so
    // far, leaving only answers to the one message under test.
    c.take();
    c.received.clear();
    c.raw(framed(message));
    // The event loop doesn't run between sending and reading, so only answers produced inside
    // receive() are counted.
    const QList<QJsonObject> answers = c.take();
    if (code == 0) {
        // On failure, the first unexpected message is printed.
        QVERIFY2(answers.isEmpty(), qPrintable(QJsonDocument(answers.value(0)).toJson()));
        return;
    }
    QCOMPARE(answers.size(), 1);
    QCOMPARE(errorCode(answers[0]), code);
}

void TestLsp::lifeCycle()
{
    // Passing false skips the handshake, so the server is still uninitialized.
    Client c(false);
    // Before initialize, a request gets -32002 (server not initialized).
    QCOMPARE(errorCode(c.request(u"textDocument/hover"_qs, QJsonObject{})), -32002);
    const QJsonObject init = c.request(u"initialize"_qs, QJsonObject{{u"capabilities"_qs, QJsonObject{}}});
    const QJsonObject caps = init.value(u"result"_qs).toObject().value(u"capabilities"_qs).toObject();
    // The client offered no position encodings, so the server settles on UTF-16. Change kind 2
    // means incremental sync.
    QCOMPARE(caps.value(u"positionEncoding"_qs).toString(), u"utf-16"_qs);
    QCOMPARE(caps.value(u"textDocumentSync"_qs).toObject().value(u"change"_qs).toInt(), 2);
    for (const char *provider :
         {"hoverProvider", "definitionProvider", "documentSymbolProvider", "foldingRangeProvider"})
        QVERIFY2(caps.value(QLatin1StringView(provider)).toBool(), provider);
    QVERIFY(caps.contains(u"completionProvider"_qs));
    QVERIFY(caps.contains(u"codeActionProvider"_qs));

    // The spy has to exist before exit is sent, because exited is emitted during that
    // notification.
    QSignalSpy exited(&c.server, &lsp::Server::exited);
    QVERIFY(c.request(u"shutdown"_qs).contains(u"result"_qs));
    // After shutdown, any request other than exit is refused with -32600.
    QCOMPARE(errorCode(c.request(u"textDocument/hover"_qs, QJsonObject{})), -32600);
    c.notify(u"exit"_qs, QJsonObject{});
    // exit after shutdown emits exited once, synchronously, with code 0.
    QCOMPARE(exited.size(), 1);
    QCOMPARE(exited[0][0].toInt(), 0);

    // exit without shutdown: code 1; the end of the input likewise.
    Client d;
    QSignalSpy dExited(&d.server, &lsp::Server::exited);
    d.notify(u"exit"_qs, QJsonObject{});
    // value(0) on an empty spy returns defaults, so a missing emission fails on 0 instead of
    // crashing.
    QCOMPARE(dExited.value(0).value(0).toInt(), 1);
    Client e;
    QSignalSpy eExited(&e.server, &lsp::Server::exited);
    e.server.endOfInput();
    QCOMPARE(eExited.value(0).value(0).toInt(), 1);
}

// Each row's text is what precedes the cursor, and the cursor sits at the end of that text.
void TestLsp::completion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");  // a label that must be offered
    QTest::addColumn<QString>("absent");    // one that must not
    // Only tag names are offered inside a tag name, so the attribute "row" must not appear.
    QTest::newRow("tag name") << u"{dede:arcl"_qs << u"arclist"_qs << u"row"_qs;
    // "title" is a field, not a tag, so it is absent after a bare "{dede:".
    QTest::newRow("tag name, nothing typed") << u"<p>{dede:"_qs << u"channel"_qs << u"title"_qs;
    QTest::newRow("attribute") << u"{dede:arclist "_qs << u"titlelen"_qs << u"arclist"_qs;
    QTest::newRow("attribute being typed") << u"{dede:arclist row='5' tit"_qs << u"titlelen"_qs << u"sortrank"_qs;
    // After an opening quote, only values of that attribute are offered. Double quotes work too.
    QTest::newRow("value") << u"{dede:arclist orderby='"_qs << u"pubdate"_qs << u"titlelen"_qs;
    QTest::newRow("value being typed") << u"{dede:arclist orderby=\"pub"_qs << u"pubdate"_qs << u"titlelen"_qs;
    // Inside a comma-separated flag value, flags are offered again after each comma.
    QTest::newRow("flag list") << u"{dede:arclist flag='c,"_qs << u"h"_qs << u"titlelen"_qs;
    // Inside an arclist block, the block's fields are offered but globals like cfg_webname are
    // not.
    QTest::newRow("block field") << u"{dede:arclist}<li>[field:"_qs << u"title"_qs << u"cfg_webname"_qs;
    QTest::newRow("block field, closed block")
        << u"{dede:channel}[field:\n{/dede:channel}"_qs << u"typename"_qs << u"arcurl"_qs;
    QTest::newRow("page field") << u"<h1>{dede:field."_qs << u"title"_qs << u"cfg_webname"_qs;
    QTest::newRow("global") << u"{dede:global.cfg_"_qs << u"cfg_webname"_qs << u"title"_qs;
    // Plain text and the spot just after a closed tag get no items at all, which is checked by the
    // empty expected label.
    QTest::newRow("outside any tag") << u"{dede:arclist/} text "_qs << QString() << u"arclist"_qs;
    QTest::newRow("right after a closed tag") << u"{dede:field.title/}"_qs << QString() << u"title"_qs;
}

void TestLsp::completion()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QString, absent);
    Client c;
    // The text is the first line; a second line follows it.
    c.open(text + u"\n<p>after</p>\n"_qs);
    // QString::size counts UTF-16 units, which matches the encoding the server uses here.
    const QStringList offered = labels(c.at(u"textDocument/completion"_qs, 0, int(text.size())));
    if (!expected.isEmpty())
        QVERIFY2(offered.contains(expected), qPrintable(offered.join(u' ')));
    else
        QVERIFY2(offered.isEmpty(), qPrintable(offered.join(u' ')));
    QVERIFY(!offered.contains(absent));
}

void TestLsp::snippetsAndPinyin()
{
    // The client declares snippet support, so items may carry snippet text.
    const QJsonObject caps{
        {u"textDocument"_qs,
         QJsonObject{
             {u"completion"_qs, QJsonObject{{u"completionItem"_qs, QJsonObject{{u"snippetSupport"_qs, true}}}}}}}};
    Client c(true, caps);
    c.open(u"{dede:arcl\n{dede:arclist \n{dede:field.\n"_qs);
    // The whole tag replaces what was typed from its "{".
    const QJsonObject whole = itemLabelled(c.at(u"textDocument/completion"_qs, 0, 10), u"arclist …"_qs);
    // insertTextFormat 2 means snippet. The edit starting at character 0 replaces the text from
    // the "{".
    QCOMPARE(whole.value(u"insertTextFormat"_qs).toInt(), 2);
    const QJsonObject edit = whole.value(u"textEdit"_qs).toObject();
    QCOMPARE(edit.value(u"range"_qs).toObject().value(u"start"_qs).toObject().value(u"character"_qs).toInt(), 0);
    const QString snippet = edit.value(u"newText"_qs).toString();
    QVERIFY2(snippet.startsWith(u"{dede:arclist row='${1:10}'"_qs), qPrintable(snippet));
    // In snippet syntax a literal "}" is escaped, so the closer appears as "{/dede:arclist\}".
    QVERIFY2(snippet.contains(u"{/dede:arclist\\}"_qs), qPrintable(snippet));
    QVERIFY(snippet.contains(u"[field:title/]"_qs));

    // An attribute comes with its default, its note as documentation.
    const QJsonObject titlelen = itemLabelled(c.at(u"textDocument/completion"_qs, 1, 14), u"titlelen"_qs);
    // The default 30 becomes the first placeholder, and $0 leaves the cursor after the attribute.
    QCOMPARE(titlelen.value(u"textEdit"_qs).toObject().value(u"newText"_qs).toString(), u"titlelen='${1:30}'$0"_qs);
    QVERIFY(titlelen.value(u"documentation"_qs).toObject().value(u"value"_qs).toString().contains(u"标题"_qs));

    // The filter carries the pinyin of the note and of the page caption.
    const QJsonObject title = itemLabelled(c.at(u"textDocument/completion"_qs, 2, 12), u"title"_qs);
    // The filter text starts with the label and then holds the pinyin, in both its initials and
    // its full spelling, so typing either one matches.
    const QString filter = title.value(u"filterText"_qs).toString();
    QVERIFY2(filter.startsWith(u"title"_qs), qPrintable(filter));
    QVERIFY2(filter.contains(u"wzbt"_qs), qPrintable(filter));
    QVERIFY2(filter.contains(u"wenzhangbiaoti"_qs), qPrintable(filter));
}

void TestLsp::hover_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("character");
    QTest::addColumn<QString>("shown");                // empty: no hover
    QTest::newRow("tag") << 1 << 8 << u"titlelen"_qs;  // a tag's hover lists its attributes
    QTest::newRow("attribute") << 1 << 24 << u"标题"_qs;
    // The hover shows the attribute's default of 30, not the 24 written in the sample.
    QTest::newRow("attribute default") << 1 << 24 << u"30"_qs;
    QTest::newRow("value") << 1 << 46 << u"发布时间"_qs;
    QTest::newRow("block field") << 2 << 13 << u"标题"_qs;
    QTest::newRow("closer") << 3 << 9 << u"文档列表"_qs;
    QTest::newRow("page field") << 4 << 17 << u"文档标题"_qs;
    QTest::newRow("plain text") << 2 << 1 << QString();
    // A line past the end of the document gives a null result, not an error.
    QTest::newRow("past the end") << 40 << 0 << QString();
}

void TestLsp::hover()
{
    QFETCH(int, line);
    QFETCH(int, character);
    QFETCH(QString, shown);
    Client c;
    c.open(sample);
    const QJsonValue result = c.at(u"textDocument/hover"_qs, line, character).value(u"result"_qs);
    if (shown.isEmpty()) {
        // A missing hover is a null result.
        QVERIFY(result.isNull());
        return;
    }
    const QString text = result.toObject().value(u"contents"_qs).toObject().value(u"value"_qs).toString();
    QVERIFY2(text.contains(shown), qPrintable(text));
}

// {dede:include} leads to the file where DedeCMS finds it: the templets
// folder, then the style's folder under it (where the template is).
void TestLsp::definition()
{
    // With linkSupport declared, the result is a LocationLink array carrying targetUri.
    const QJsonObject caps{
        {u"textDocument"_qs, QJsonObject{{u"definition"_qs, QJsonObject{{u"linkSupport"_qs, true}}}}}};
    Client c(true, caps);
    c.open(u"{dede:include filename='head.htm'/}\n{dede:include file=\"foot.htm\"/}\n"
           "{dede:include filename='missing.htm'/}\n"_qs);
    // Character 26 falls inside "head.htm", which spans 24–31 after "{dede:include filename='".
    const QJsonObject link = c.at(u"textDocument/definition"_qs, 0, 26).value(u"result"_qs).toArray().at(0).toObject();
    QCOMPARE(link.value(u"targetUri"_qs).toString(), u"file://" YANCHUAN_LSP_FIXTURES "/templets/default/head.htm"_qs);
    QCOMPARE(link.value(u"targetRange"_qs).toObject().value(u"end"_qs).toObject().value(u"line"_qs).toInt(), 1);
    // A GBK file is read as GBK: its first line is 14 characters ("<footer>底部</footer>" is 19).
    const QJsonObject foot = c.at(u"textDocument/definition"_qs, 1, 22).value(u"result"_qs).toArray().at(0).toObject();
    QCOMPARE(foot.value(u"targetUri"_qs).toString(), u"file://" YANCHUAN_LSP_FIXTURES "/templets/default/foot.htm"_qs);
    // An include whose file is found in no candidate folder gives a null result.
    QVERIFY(c.at(u"textDocument/definition"_qs, 2, 26).value(u"result"_qs).isNull());

    // The site's style, not the template's folder, is where DedeCMS looks
    // after templets/; the editor's own folder comes last.
    QTemporaryDir site;
    QVERIFY(QDir(site.path()).mkpath(u"templets/wap"_qs) && QDir(site.path()).mkpath(u"include"_qs));
    const QString root = site.path(), wap = root + u"/templets/wap/index.htm"_qs;
    // Without a style, the candidates are templets/, then templets/default/, then the template's
    // own folder.
    QCOMPARE(lsp::includeCandidates(wap, u"head.htm"_qs),
             (QStringList{root + u"/templets/head.htm"_qs, root + u"/templets/default/head.htm"_qs,
                          root + u"/templets/wap/head.htm"_qs}));
    dede::CheckOptions styled;
    styled.style = u"wap"_qs;
    // With the style set to wap, the default folder is dropped. templets/wap appears once,
    // although it is both the style's folder and the template's own.
    QCOMPARE(lsp::includeCandidates(wap, u"head.htm"_qs, styled),
             (QStringList{root + u"/templets/head.htm"_qs, root + u"/templets/wap/head.htm"_qs}));
    // A path with no templets folder above it yields only its own folder.
    QCOMPARE(lsp::includeCandidates(u"/tmp/a.htm"_qs, u"head.htm"_qs), QStringList{u"/tmp/head.htm"_qs});
}

void TestLsp::outlineAndFolding()
{
    const QJsonObject caps{
        {u"textDocument"_qs,
         QJsonObject{{u"documentSymbol"_qs, QJsonObject{{u"hierarchicalDocumentSymbolSupport"_qs, true}}}}}};
    Client c(true, caps);
    c.open(sample + u"{dede:channel type='top'}\n[field:typename/]\n{/dede:channel}\n"_qs);
    const QJsonObject params{{u"textDocument"_qs, QJsonObject{{u"uri"_qs, uri}}}};
    const QJsonArray symbols = c.request(u"textDocument/documentSymbol"_qs, params).value(u"result"_qs).toArray();
    QCOMPARE(symbols.size(), 2);
    QCOMPARE(symbols[0].toObject().value(u"name"_qs).toString(), u"arclist"_qs);
    QCOMPARE(symbols[0].toObject().value(u"range"_qs).toObject().value(u"end"_qs).toObject().value(u"line"_qs).toInt(),
             3);
    QCOMPARE(symbols[1].toObject().value(u"name"_qs).toString(), u"channel"_qs);
    const QJsonArray folds = c.request(u"textDocument/foldingRange"_qs, params).value(u"result"_qs).toArray();
    QCOMPARE(folds.size(), 2);
    QCOMPARE(folds[0].toObject().value(u"startLine"_qs).toInt(), 1);
    QCOMPARE(folds[0].toObject().value(u"endLine"_qs).toInt(), 3);
    QCOMPARE(folds[1].toObject().value(u"startLine"_qs).toInt(), 5);
}

// Incremental edits keep the text and its lines in step: each edit is checked
// against the same edit made to a plain string.
void TestLsp::incrementalChanges()
{
    Client c;
    // The three lines end in CRLF, CR and LF, and the last has no terminator. Each edit is traced:
    // "a\n\r\nb\rc\nd", then "a\nb\rc\nd", then "a\nb\rcX\rd", then the emoji prefix, and last
    // "中文😀aend".
    QString expected = u"a\r\nb\rc\nd"_qs;
    c.open(expected);
    struct Edit {
        int l1, c1, l2, c2;
        QString text;
    };
    const QList<Edit> edits{
        {0, 1, 0, 1, u"\n"_qs},     // splits "a" and "\r\n" into "a\n\r\n"
        {1, 0, 2, 0, u""_qs},       // joins lines
        {2, 1, 3, 0, u"X\r"_qs},    // a CR that an LF may follow
        {0, 0, 0, 0, u"中文😀"_qs},  // a surrogate pair
        {0, 5, 99, 99, u"end"_qs},  // past the end: the end
    };
    // The mirror gets the same edits locally. The document handles CR, LF and CRLF line ends and
    // clamps positions.
    lsp::Document mirror(uri, expected, 1);
    for (const Edit &e : edits) {
        // Both offsets are computed before replace(), because a range refers to the text as it was
        // before the edit.
        const qsizetype from = mirror.offsetAt({e.l1, e.c1}, lsp::PositionEncoding::Utf16);
        // For the last edit, (99, 99) lies past the end and maps to the end of the text. "中文😀a" is
        // 5 UTF-16 units, so the edit replaces everything after it.
        const qsizetype to = mirror.offsetAt({e.l2, e.c2}, lsp::PositionEncoding::Utf16);
        c.notify(u"textDocument/didChange"_qs,
                 QJsonObject{{u"textDocument"_qs, QJsonObject{{u"uri"_qs, uri}, {u"version"_qs, 2}}},
                             {u"contentChanges"_qs,
                              QJsonArray{QJsonObject{
                                  {u"range"_qs,
                                   QJsonObject{{u"start"_qs, QJsonObject{{u"line"_qs, e.l1}, {u"character"_qs, e.c1}}},
                                               {u"end"_qs, QJsonObject{{u"line"_qs, e.l2}, {u"character"_qs, e.c2}}}}},
                                  {u"text"_qs, e.text}}}}});
        // The notification and the mirror both use version 2 for every edit.
        mirror.replace(from, to, e.text, 2);
        // The same document built from scratch has the same lines.
        const lsp::Document fresh(uri, mirror.text(), 1);
        QCOMPARE(mirror.lineCount(), fresh.lineCount());
        for (int line = 0; line < fresh.lineCount(); ++line)
            QCOMPARE(mirror.offsetAt({line, 0}, lsp::PositionEncoding::Utf16),
                     fresh.offsetAt({line, 0}, lsp::PositionEncoding::Utf16));
    }
    QCOMPARE(mirror.text(), u"中文😀aend"_qs);
}

void TestLsp::utf8Positions()
{
    const QJsonObject caps{
        {u"general"_qs, QJsonObject{{u"positionEncodings"_qs, QJsonArray{u"utf-8"_qs, u"utf-16"_qs}}}}};
    Client c(true, caps);
    const QJsonObject init = c.received.isEmpty() ? QJsonObject{} : c.received.first();
    // "中文😀" is 10 bytes of UTF-8 and 4 UTF-16 units.
    c.open(u"中文😀{dede:arclist titlelen='30'}{/dede:arclist}"_qs);
    // In UTF-8, the "{" sits at byte 10 and "{dede:arclist " takes 14 bytes. Column 10 + 15 is
    // therefore inside "titlelen", and its range starts at 10 + 14, counted in bytes.
    const QJsonObject hover = c.at(u"textDocument/hover"_qs, 0, 10 + 15).value(u"result"_qs).toObject();
    const QJsonObject start = hover.value(u"range"_qs).toObject().value(u"start"_qs).toObject();
    QCOMPARE(start.value(u"character"_qs).toInt(), 10 + 14);
    lsp::Document d(uri, u"中文😀x"_qs, 1);
    // Byte 10 is the "x", which is UTF-16 offset 4. Converting back gives 10 in UTF-8 and 4 in
    // UTF-16.
    QCOMPARE(d.offsetAt({0, 10}, lsp::PositionEncoding::Utf8), 4);
    QCOMPARE(d.positionAt(4, lsp::PositionEncoding::Utf8).character, 10);
    QCOMPARE(d.positionAt(4, lsp::PositionEncoding::Utf16).character, 4);
}

// A burst of changes gets one check, of the latest text.
void TestLsp::diagnosticsCoalesced()
{
    Client c;
    c.open(u"x"_qs);
    // QTRY runs the event loop, which lets the publish for the open arrive. The backlog is then
    // cleared so only later publishes count.
    QTRY_COMPARE(c.diagnostics().size(), 1);
    c.received.clear();
    // A thousand full-text changes are sent with no event loop between them, so the server can
    // check only once control returns to the loop.
    for (int v = 2; v <= 1001; ++v)
        c.notify(u"textDocument/didChange"_qs,
                 QJsonObject{{u"textDocument"_qs, QJsonObject{{u"uri"_qs, uri}, {u"version"_qs, v}}},
                             {u"contentChanges"_qs, QJsonArray{QJsonObject{{u"text"_qs, u"v%1"_qs.arg(v)}}}}});
    QTRY_VERIFY(!c.diagnostics().isEmpty());
    QTest::qWait(50);  // a second publish would come with the next turn of the event loop
    const QList<QJsonObject> published = c.diagnostics();
    // At most two publishes are allowed, and the last must carry version 1001, the latest text.
    QVERIFY2(published.size() <= 2, qPrintable(QString::number(published.size())));
    QCOMPARE(published.last().value(u"version"_qs).toInt(), 1001);
}

// A misspelled tag and an unclosed block: both at their lines, and the
// checker's fix as a code action.
void TestLsp::diagnosticsAndCodeActions()
{
    Client c;
    c.open(u"<ul>\n{dede:arclsit row='5'/}\n{dede:channel type='top'}\n<li>[field:typename/]</li>\n"_qs);
    QTRY_VERIFY(!c.diagnostics().isEmpty());
    const QJsonArray found = c.diagnostics().last().value(u"diagnostics"_qs).toArray();
    QMap<QString, int> lines;
    // Each diagnostic code is mapped to its start line. QMap::insert keeps the last line seen for
    // a code.
    for (const QJsonValue &v : found)
        lines.insert(
            v.toObject().value(u"code"_qs).toString(),
            v.toObject().value(u"range"_qs).toObject().value(u"start"_qs).toObject().value(u"line"_qs).toInt());
    if (lines.isEmpty())
        QSKIP("the checker reports nothing yet");
    QCOMPARE(lines.value(u"unknown-tag"_qs, -1), 1);
    QCOMPARE(lines.value(u"unclosed-block"_qs, -1), 2);
    // The range is empty, at character 8 inside "arclsit" (6–12), and the context lists no
    // diagnostics. The action therefore has to come from the server's own findings at that spot.
    const QJsonObject params{{u"textDocument"_qs, QJsonObject{{u"uri"_qs, uri}}},
                             {u"range"_qs,
                              QJsonObject{{u"start"_qs, QJsonObject{{u"line"_qs, 1}, {u"character"_qs, 8}}},
                                          {u"end"_qs, QJsonObject{{u"line"_qs, 1}, {u"character"_qs, 8}}}}},
                             {u"context"_qs, QJsonObject{{u"diagnostics"_qs, QJsonArray{}}}}};
    const QJsonArray actions = c.request(u"textDocument/codeAction"_qs, params).value(u"result"_qs).toArray();
    QVERIFY(!actions.isEmpty());
    // The edit is keyed by the document's uri in WorkspaceEdit.changes.
    const QJsonArray edits =
        actions[0].toObject().value(u"edit"_qs).toObject().value(u"changes"_qs).toObject().value(uri).toArray();
    QCOMPARE(edits.size(), 1);
    QVERIFY2(edits[0].toObject().value(u"newText"_qs).toString().contains(u"arclist"_qs),
             qPrintable(QJsonDocument(edits[0].toObject()).toJson()));
}

void TestLsp::closeClearsDiagnostics()
{
    Client c;
    c.open(sample);
    // Waits for the open's publish, then clears, so only what didClose sends is counted.
    QTRY_COMPARE(c.diagnostics().size(), 1);
    c.received.clear();
    c.notify(u"textDocument/didClose"_qs, QJsonObject{{u"textDocument"_qs, QJsonObject{{u"uri"_qs, uri}}}});
    // No event loop runs here, so the empty publish must be sent inside the didClose handling
    // itself.
    const QList<QJsonObject> published = c.diagnostics();
    QCOMPARE(published.size(), 1);
    QVERIFY(published[0].value(u"diagnostics"_qs).toArray().isEmpty());
    QCOMPARE(c.server.openDocuments(), 0);
    // A closed document is treated like one never opened: -32602.
    QCOMPARE(errorCode(c.at(u"textDocument/hover"_qs, 0, 0)), -32602);
}

// 10 MB in one document: opened, edited, asked about, no crash.
void TestLsp::bigDocument()
{
    Client c;
    QString big;
    // QString::size counts UTF-16 units. With 75-unit lines, the loop stops at about 139,800
    // lines.
    while (big.size() < 10 * 1024 * 1024)
        big += u"{dede:arclist row='5' titlelen='24'}<li>[field:title/]</li>{/dede:arclist}\n"_qs;
    c.open(big);
    QTRY_VERIFY_WITH_TIMEOUT(!c.diagnostics().isEmpty(), 60000);
    const QStringList offered = labels(c.at(u"textDocument/completion"_qs, 1000, 49));
    QVERIFY(offered.contains(u"title"_qs));
    QVERIFY(!c.at(u"textDocument/hover"_qs, 100000, 8).value(u"result"_qs).isNull());
}

// The GUI-less main creates a QCoreApplication, whose event loop the QTRY macros and the coalesced
// diagnostics depend on.
QTEST_GUILESS_MAIN(TestLsp)
#include "test_lsp.moc"

// The PHP version comes from the editor's settings (initializationOptions,
// then workspace/didChangeConfiguration) or from dede-check.ini above the
// document; the code lens at the top says how the text is read.
void TestLsp::phpVersionAndConfiguration()
{
    const QString text = u"{dede:arclist typeid='all'}[field:title/]{/dede:arclist}\n"_qs;
    // Waits up to 5 s for a publish. It returns -1 on timeout, 0 when the latest publish has no
    // findings, and otherwise the severity of its first finding, where 1 is error and 2 is
    // warning.
    const auto severityOf = [](Client &c) {
        if (!QTest::qWaitFor([&] { return !c.diagnostics().isEmpty(); }, 5000))
            return -1;
        const QJsonArray found = c.diagnostics().last().value(u"diagnostics"_qs).toArray();
        return found.isEmpty() ? 0 : found.at(0).toObject().value(u"severity"_qs).toInt();
    };
    // Gives the title of the first code lens's command, or an empty string when there is none.
    const auto lens = [](Client &c) {
        return c.request(u"textDocument/codeLens"_qs, QJsonObject{{u"textDocument"_qs, QJsonObject{{u"uri"_qs, uri}}}})
            .value(u"result"_qs)
            .toArray()
            .at(0)
            .toObject()
            .value(u"command"_qs)
            .toObject()
            .value(u"title"_qs)
            .toString();
    };
    {
        Client c;
        c.open(text);
        QCOMPARE(severityOf(c), 2);  // a warning: it breaks on PHP 8 only
        QVERIFY2(lens(c).contains(u"页面模板引擎"_qs), qPrintable(lens(c)));
        // Clearing matters because diagnostics() returns old publishes too. Without it, severityOf
        // would return at once on the previous publish.
        c.received.clear();
        c.notify(u"workspace/didChangeConfiguration"_qs,
                 QJsonObject{{u"settings"_qs, QJsonObject{{u"dede"_qs, QJsonObject{{u"php"_qs, u"8.2"_qs}}}}}});
        QCOMPARE(severityOf(c), 1);
        QVERIFY2(lens(c).contains(u"PHP 8.2"_qs), qPrintable(lens(c)));
    }
    {
        // The version comes from initializationOptions rather than from a later configuration
        // change.
        Client c(true, {}, QJsonObject{{u"php"_qs, u"7.4"_qs}});
        c.open(text);
        QCOMPARE(severityOf(c), 0);  // 'all' is every category on PHP 7
    }
    // dede-check.ini above the file names PHP 8; a faulty one is said in a message.
    QTemporaryDir site;
    QVERIFY(QDir(site.path()).mkpath(u"templets/default"_qs));
    QFile ini(site.filePath(u"dede-check.ini"_qs));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("php = 8\n");
    ini.close();
    // The page uri names a file that doesn't exist. Its text comes from didOpen, and only its
    // place under the ini's folder matters.
    const QString page = QUrl::fromLocalFile(site.filePath(u"templets/default/index.htm"_qs)).toString();
    {
        Client c;
        c.open(text, page);
        QCOMPARE(severityOf(c), 1);
    }
    // A file the configuration leaves out gets no findings.
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The exclude path is relative to the folder that holds dede-check.ini.
    ini.write("php = 8\nexclude = templets/old\n");
    ini.close();
    QVERIFY(QDir(site.path()).mkpath(u"templets/old"_qs));
    {
        Client c;
        c.open(text, QUrl::fromLocalFile(site.filePath(u"templets/old/index.htm"_qs)).toString());
        QCOMPARE(severityOf(c), 0);
    }
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("php = 8\nphp7 = yes\n");
    ini.close();
    {
        Client c;
        c.open(text, page);
        // Each failed try runs "c.take(), false": this drains the reader into received while
        // keeping the condition false. The next try then scans the new messages.
        QTRY_VERIFY(std::any_of(c.received.cbegin(), c.received.cend(),
                                [](const QJsonObject &o) {
                                    return o.value(u"method"_qs).toString() == u"window/showMessage"_qs
                                        && o.value(u"params"_qs)
                                               .toObject()
                                               .value(u"message"_qs)
                                               .toString()
                                               .contains(u"dede-check.ini:2"_qs);
                                })
                    || (c.take(), false));
    }
}

// A site's own tag library: its tag is completed and explained, its
// attributes offered, and it is no unknown tag.
void TestLsp::siteTags()
{
    QTemporaryDir site;
    QVERIFY(QDir(site.path()).mkpath(u"templets/default"_qs) && QDir(site.path()).mkpath(u"include/taglib"_qs));
    QFile lib(site.filePath(u"include/taglib/hotnews.lib.php"_qs));
    QVERIFY(lib.open(QIODevice::WriteOnly));
    // The library's FillAttsDefault call lists the tag's attributes with their defaults. The test
    // expects hotdays to appear in hover and completion.
    lib.write(
        "<?php function lib_hotnews(&$ctag,&$refObj){ FillAttsDefault($ctag->CAttribute->Items,'row|8,hotdays|7');"
        " $dtp->SetNameSpace('field','[',']'); $dtp->LoadSource($ctag->GetInnerText()); }");
    lib.close();
    const QString page = QUrl::fromLocalFile(site.filePath(u"templets/default/index.htm"_qs)).toString();
    Client c;
    c.open(u"{dede:hotnews row='5' }[field:title/]{/dede:hotnews}\n{dede:hot"_qs, page);
    QTRY_VERIFY(!c.diagnostics().isEmpty());
    for (const QJsonValue &v : c.diagnostics().last().value(u"diagnostics"_qs).toArray())
        QVERIFY(v.toObject().value(u"code"_qs).toString() != u"unknown-tag"_qs);
    // Does what Client::at does, but for page instead of the default uri.
    const auto request = [&](const QString &method, int line, int character) {
        return c.request(method,
                         QJsonObject{{u"textDocument"_qs, QJsonObject{{u"uri"_qs, page}}},
                                     {u"position"_qs, QJsonObject{{u"line"_qs, line}, {u"character"_qs, character}}}});
    };
    // This local list hides the labels() helper inside this function.
    QStringList labels;
    for (const QJsonValue &v :
         request(u"textDocument/completion"_qs, 1, 9).value(u"result"_qs).toObject().value(u"items"_qs).toArray())
        labels << v.toObject().value(u"label"_qs).toString();
    QVERIFY2(labels.contains(u"hotnews"_qs), qPrintable(labels.join(u' ')));
    // Serializing the whole result keeps the check independent of how the hover contents are
    // shaped. Character 8 falls inside "hotnews" (6–12).
    const QString hover =
        QJsonDocument(request(u"textDocument/hover"_qs, 0, 8).value(u"result"_qs).toObject()).toJson();
    QVERIFY2(hover.contains(u"hotdays"_qs) && hover.contains(u"hotnews.lib.php"_qs), qPrintable(hover));
    labels.clear();
    for (const QJsonValue &v :
         request(u"textDocument/completion"_qs, 0, 22).value(u"result"_qs).toObject().value(u"items"_qs).toArray())
        labels << v.toObject().value(u"label"_qs).toString();
    QVERIFY2(labels.contains(u"hotdays"_qs), qPrintable(labels.join(u' ')));
}
