// `yanchuan-toolbox --lsp` as a process: the real program on pipes, no
// display, its exit codes.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

// Wraps a JSON body in the LSP base-protocol header, where Content-Length counts bytes of the
// body: "{}" becomes "Content-Length: 2\r\n\r\n{}".
QByteArray framed(const QByteArray &json)
{
    return "Content-Length: " + QByteArray::number(json.size()) + "\r\n\r\n" + json;
}

const QByteArray initialize = framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})");
const QByteArray open = framed(
    R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///tmp/t.htm","languageId":"html","version":1,"text":"{dede:arclsit/}\n{dede:channel}\n"}}})");
const QByteArray shutdown = framed(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})");
const QByteArray exitNote = framed(R"({"jsonrpc":"2.0","method":"exit"})");

}  // namespace

class TestLspProcess : public QObject {
    Q_OBJECT
private slots:
    void exitCodes_data();
    void exitCodes();
};

void TestLspProcess::exitCodes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("closeInput");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("answered");  // a text the output holds
    QTest::newRow("shutdown, exit") << initialize + open + shutdown + exitNote << false << 0 << QByteArray("\"id\":2");
    // Exit arriving without a prior shutdown request must end the server with code 1, yet the
    // initialize reply with id 1 still appears.
    QTest::newRow("exit without shutdown") << initialize + exitNote << false << 1 << QByteArray("\"id\":1");
    // The input ends with no exit message at all, which is also expected to give code 1.
    QTest::newRow("end of input") << initialize + open << true << 1 << QByteArray("publishDiagnostics");
    // The explicit length 16 keeps the leading zero byte, which would otherwise end the literal.
    // The framed 5-byte body is cut-off JSON, and the server must answer it with the JSON-RPC
    // parse error -32700 and go on to a clean exit.
    QTest::newRow("garbage, then shutdown, exit") << QByteArray("\x00\x01garbage\r\n\r\n{]", 16) + initialize
            + QByteArray("Content-Length: 5\r\n\r\n{\"a\":") + shutdown
            + exitNote << false << 0 << QByteArray("-32700");
}

void TestLspProcess::exitCodes()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, closeInput);
    QFETCH(int, code);
    QFETCH(QByteArray, answered);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both display variables are removed so that the server has to run without any display.
    env.remove(u"DISPLAY"_qs);
    env.remove(u"WAYLAND_DISPLAY"_qs);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(YANCHUAN_PROGRAM), {u"--lsp"_qs});
    QVERIFY(p.waitForStarted());
    p.write(input);
    if (closeInput) {
        // The findings come before the input ends.
        QByteArray out;
        // Each read drains the pipe, so output is accumulated across the polls that QTRY makes.
        QTRY_VERIFY_WITH_TIMEOUT((out += p.readAllStandardOutput()).contains(answered), 20000);
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(20000));
    } else {
        // These rows end themselves with the exit message, so only the wait is needed.
        QVERIFY(p.waitForFinished(20000));
    }
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), code);
    const QByteArray err = p.readAllStandardError();
    QVERIFY2(!err.contains("ERROR: "), err.constData());  // no sanitizer report
    if (!closeInput)
        QVERIFY(p.readAllStandardOutput().contains(answered));
}

QTEST_GUILESS_MAIN(TestLspProcess)
#include "test_lsp_process.moc"
