// Reading template files' bytes: UTF-8 with and without a byte-order mark,
// GBK and GB18030, invalid bytes as findings at their line and column, and
// binary data as no text.
#include <QTest>

#include "dede/encoding.h"

using dede::Encoding;

// Registering the enum lets it serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(dede::Encoding)

class TestEncoding : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void manyInvalidRuns();
    void positions();
};

namespace {

// A finding's place as "line:column-endLine:endColumn".
QStringList places(const QList<dede::Finding> &findings)
{
    // Each finding becomes one string in list order, so rows also check how many findings come out
    // and in what order.
    QStringList list;
    for (const dede::Finding &f : findings)
        list << u"%1:%2-%3:%4"_qs.arg(f.line).arg(f.column).arg(f.endLine).arg(f.endColumn);
    return list;
}

// A one-character string, so expected texts can be built by concatenation.
const QString fffd(QChar::ReplacementCharacter);

}  // namespace

// Each row gives input bytes, the encoding asked for, the expected text, the reported encoding
// name and each finding's place; end columns are exclusive.
void TestEncoding::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("asked");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QStringList>("findings");

    const QByteArray niHaoUtf8("\xE4\xBD\xA0\xE5\xA5\xBD");
    const QByteArray niHaoGbk("\xC4\xE3\xBA\xC3");
    // clang-format off
    QTest::newRow("ASCII")                 << QByteArray("a\nb") << Encoding::Auto << u"a\nb"_qs << u"UTF-8"_qs << QStringList{};
    // Auto reports these bytes as UTF-8 with no findings.
    QTest::newRow("UTF-8")                 << niHaoUtf8 << Encoding::Auto << u"你好"_qs << u"UTF-8"_qs << QStringList{};
    // The mark is dropped from the text and shows only in the encoding name.
    QTest::newRow("UTF-8 with a BOM")      << "\xEF\xBB\xBF" + niHaoUtf8 << Encoding::Auto << u"你好"_qs << u"UTF-8 (BOM)"_qs << QStringList{};
    QTest::newRow("GBK")                   << niHaoGbk << Encoding::Auto << u"你好"_qs << u"GBK"_qs << QStringList{};
    QTest::newRow("GBK quotes")            << QByteArray("{dede:arclist titlelen=\xA1\xB0" "30\xA1\xB1/}") << Encoding::Auto
                                           << u"{dede:arclist titlelen=“30”/}"_qs << u"GBK"_qs << QStringList{};
    // Four-byte GB18030 sequences are still reported under the name "GBK".
    QTest::newRow("GB18030 four bytes")    << QByteArray("\xA2\xE3\x94\x39\xFC\x36\x81\x30\x81\x30") << Encoding::Auto
                                           << u"€😀\u0080"_qs << u"GBK"_qs << QStringList{};
    // Asking for GBK keeps that name even when every byte is ASCII.
    QTest::newRow("GBK asked, ASCII")      << QByteArray("ab") << Encoding::Gbk << u"ab"_qs << u"GBK"_qs << QStringList{};
    // Invalid in both readings, as often in each: read as UTF-8.
    QTest::newRow("UTF-8, a stray byte")   << niHaoUtf8 + "\n ab\xFF" "c" << Encoding::Auto
                                           << u"你好\n ab"_qs + fffd + u"c"_qs << u"UTF-8"_qs << QStringList{u"2:4-2:5"_qs};
    QTest::newRow("GBK, stray bytes")      << QByteArray("\xC4\xE3\n\xFF\xFF x") << Encoding::Auto
                                           << u"你\n"_qs + fffd + fffd + u" x"_qs << u"GBK"_qs << QStringList{u"2:1-2:3"_qs};
    // Every invalid byte becomes its own replacement character: four bytes give four, covered by
    // one finding 1:1-1:5.
    QTest::newRow("GBK read as UTF-8")     << niHaoGbk << Encoding::Utf8 << QString(4, QChar::ReplacementCharacter)
                                           << u"UTF-8"_qs << QStringList{u"1:1-1:5"_qs};
    QTest::newRow("UTF-8 cut short")       << QByteArray("a\xE4\xBD") << Encoding::Utf8 << u"a"_qs + fffd + fffd
                                           << u"UTF-8"_qs << QStringList{u"1:2-1:4"_qs};
    QTest::newRow("UTF-8 overlong")        << QByteArray("\xC0\xAF/") << Encoding::Utf8 << fffd + fffd + u"/"_qs
                                           << u"UTF-8"_qs << QStringList{u"1:1-1:3"_qs};
    QTest::newRow("UTF-8 surrogate")       << QByteArray("\xED\xA0\x80") << Encoding::Utf8 << QString(3, QChar::ReplacementCharacter)
                                           << u"UTF-8"_qs << QStringList{u"1:1-1:4"_qs};
    QTest::newRow("UTF-8 past U+10FFFF")   << QByteArray("\xF4\x90\x80\x80") << Encoding::Utf8 << QString(4, QChar::ReplacementCharacter)
                                           << u"UTF-8"_qs << QStringList{u"1:1-1:5"_qs};
    // The emoji is two UTF-16 units but one column, so the bad byte sits at column 2.
    QTest::newRow("columns count characters") << QByteArray("\xF0\x9F\x98\x80\xFF") << Encoding::Utf8 << u"😀"_qs + fffd
                                           << u"UTF-8"_qs << QStringList{u"1:2-1:3"_qs};
    // Only the lead byte is replaced; the ASCII byte after it is kept, not swallowed as a trail
    // byte.
    QTest::newRow("GBK lead before ASCII") << QByteArray("\x81<") << Encoding::Gbk << fffd + u"<"_qs
                                           << u"GBK"_qs << QStringList{u"1:1-1:2"_qs};
    // The digits survive, so the two replaced bytes are separate runs and give two findings.
    QTest::newRow("GB18030 unassigned")    << QByteArray("\x84\x31\xA5\x30") << Encoding::Gbk << fffd + u"1"_qs + fffd + u"0"_qs
                                           << u"GBK"_qs << QStringList{u"1:1-1:2"_qs, u"1:3-1:4"_qs};
    QTest::newRow("GBK 0x80 and 0xFF")     << QByteArray("x\x80\n\xFF") << Encoding::Gbk << u"x"_qs + fffd + u"\n"_qs + fffd
                                           << u"GBK"_qs << QStringList{u"1:2-1:3"_qs, u"2:1-2:2"_qs};
    // Binary input yields empty text and one zero-width finding at 1:1.
    QTest::newRow("binary")                << QByteArray("GIF89a\0\x01", 8) << Encoding::Auto << QString()
                                           << u"binary"_qs << QStringList{u"1:1-1:1"_qs};
    // Asking for GBK does not stop binary detection.
    QTest::newRow("binary, GBK asked")     << QByteArray("a\0", 2) << Encoding::Gbk << QString()
                                           << u"binary"_qs << QStringList{u"1:1-1:1"_qs};
    // Empty input counts as UTF-8 text with no findings.
    QTest::newRow("empty")                 << QByteArray() << Encoding::Auto << QString() << u"UTF-8"_qs << QStringList{};
    // clang-format on
}

void TestEncoding::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, asked);
    QFETCH(QString, text);
    QFETCH(QString, encoding);
    QFETCH(QStringList, findings);

    const dede::Decoded d = dede::decode(bytes, asked);
    QCOMPARE(d.text, text);
    QCOMPARE(d.encoding, encoding);
    // The binary flag must agree with the reported name.
    QCOMPARE(d.binary, encoding == u"binary");
    QCOMPARE(places(d.findings), findings);
    for (const dede::Finding &f : d.findings) {
        QCOMPARE(f.rule, u"encoding"_qs);
        QCOMPARE(f.severity, dede::Severity::Error);
        QVERIFY(!f.message.isEmpty());
        // Offsets index the decoded text; for binary input the text is empty, so both must be 0.
        QVERIFY(f.start >= 0 && f.start <= f.end && f.end <= d.text.size());
        // Each finding's offsets must cover exactly its replacement characters; in the emoji row
        // this means UTF-16 offsets 2 to 3 while the columns read 2 to 3 by character.
        if (!d.binary)
            QCOMPARE(d.text.mid(f.start, f.end - f.start), QString(f.end - f.start, QChar::ReplacementCharacter));
    }
}

// A file full of invalid bytes: the first runs one by one, then one finding
// that counts the rest.
void TestEncoding::manyInvalidRuns()
{
    // Each "\xFF\n" puts one invalid byte on its own line, so every run is separate and 50 runs go
    // past the cap.
    const int runs = dede::maxEncodingFindings + 50;
    QByteArray bytes;
    for (int i = 0; i < runs; ++i)
        bytes += "\xFF\n";
    const dede::Decoded d = dede::decode(bytes, Encoding::Utf8);
    // The bad byte becomes one replacement character and the newline stays, two characters per
    // run.
    QCOMPARE(d.text.size(), 2 * runs);
    // The capped findings plus one summary.
    QCOMPARE(d.findings.size(), dede::maxEncodingFindings + 1);
    QCOMPARE(d.findings[dede::maxEncodingFindings - 1].line, dede::maxEncodingFindings);
    // The summary sits at the first run not reported on its own.
    QCOMPARE(d.findings.last().line, dede::maxEncodingFindings + 1);
    // The summary message counts the 50 runs left over.
    QVERIFY2(d.findings.last().message.contains(u"50"), qPrintable(d.findings.last().message));
}

void TestEncoding::positions()
{
    const QString text = u"ab\n😀c\n"_qs;
    // In the text, the emoji takes offsets 3 and 4, 'c' is at 5, the last newline at 6, and 7 is
    // the end; 100 lies past the end.
    const QList<dede::TextPosition> at = dede::positionsOf(text, {0, 2, 3, 5, 6, 7, 100});
    QStringList got;
    for (const dede::TextPosition &p : at)
        got << u"%1:%2"_qs.arg(p.line).arg(p.column);
    // Offset 5 maps to 2:2 because the emoji is one column, and offsets 7 and 100 both map to 3:1
    // after the final newline.
    QCOMPARE(got, (QStringList{u"1:1"_qs, u"1:3"_qs, u"2:1"_qs, u"2:2"_qs, u"2:3"_qs, u"3:1"_qs, u"3:1"_qs}));
}

// The tests need no application object.
QTEST_APPLESS_MAIN(TestEncoding)
#include "test_encoding.moc"
