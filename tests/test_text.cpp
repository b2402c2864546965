// Text composition: joining pieces.
#include <QTest>

#include "ui/model/compose.h"

// Tests ui::concatTexts: concat turns each data row's QVariant list into optional strings and
// compares the joined result, while concatLargeText joins a very long piece between short ones
// with an absent piece skipped.
class TestText : public QObject {
    Q_OBJECT
private slots:
    void concat_data();
    void concat();
    void concatLargeText();
};

void TestText::concat_data()
{
    QTest::addColumn<QList<QVariant>>("pieces");  // an invalid QVariant is an absent text
    QTest::addColumn<QString>("joined");
    QTest::newRow("order kept") << QList<QVariant>{u"row='"_qs, u"8"_qs, u"'"_qs} << u"row='8'"_qs;
    QTest::newRow("absent field counts as empty") << QList<QVariant>{u"row='"_qs, QVariant(), u"'"_qs} << u"row=''"_qs;
    QTest::newRow("all absent") << QList<QVariant>{QVariant(), QVariant()} << QString();
    // The expected text equals the pieces placed side by side, so quotes, braces and backslashes
    // must pass through with no escaping.
    QTest::newRow("quotes braces backslashes")
        << QList<QVariant>{u"{dede:x a=\""_qs, u"'\\\\}{\""_qs, u"\"/}"_qs} << u"{dede:x a=\"'\\\\}{\"\"/}"_qs;
    QTest::newRow("seven pieces") << QList<QVariant>{u"{dede:tag row='"_qs, u"1"_qs, u"' sort='"_qs, QVariant(),
                                                     u"' getall='"_qs,      u"0"_qs, u"'}"_qs}
                                  << u"{dede:tag row='1' sort='' getall='0'}"_qs;
    QTest::newRow("CR LF and Chinese kept") << QList<QVariant>{u"标题\r\n"_qs, u"x"_qs} << u"标题\r\nx"_qs;
}

void TestText::concat()
{
    QFETCH(QList<QVariant>, pieces);
    QFETCH(QString, joined);
    std::vector<std::optional<QString>> texts;
    // An invalid QVariant becomes std::nullopt, which lets a data row mark a piece as absent
    // rather than empty.
    for (const QVariant &v : pieces)
        texts.push_back(v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt);
    QCOMPARE(ui::concatTexts(texts), joined);
}

void TestText::concatLargeText()
{
    const QString big(1 << 20, u'x');
    const std::optional<QString> texts[] = {u"a"_qs, big, std::nullopt, u"b"_qs};
    const QString out = ui::concatTexts(texts);
    // 1 << 20 is 1048576 x's; adding "a" and "b" gives 1048578, and the absent piece adds nothing.
    QCOMPARE(out.size(), big.size() + 2);
    QCOMPARE(out, u"a"_qs + big + u"b"_qs);
}

// No QApplication is created, since these cases use no widgets or event loop.
QTEST_APPLESS_MAIN(TestText)
#include "test_text.moc"
