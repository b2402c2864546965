// Pinyin of the tool's texts: the table the build generates from ICU, and the
// words that read otherwise than their characters alone.
#include <QTest>

#include "ui/model/pinyin.h"

// Checks ui::pinyin::full and ui::pinyin::initials as a data-driven Qt test. readings_data adds
// one row per case, holding the input text and the expected output of both functions. readings
// fetches each row and compares both functions against it. The rows cover single characters, words
// whose reading differs from their characters alone, and other text, which is kept but
// lower-cased.
class TestPinyin : public QObject {
    Q_OBJECT
private slots:
    void readings_data();
    void readings();
};

void TestPinyin::readings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("initials");

    // Single characters from the generated table, across its whole range.
    QTest::newRow("caption") << u"文章标题"_qs << u"wenzhangbiaoti"_qs << u"wzbt"_qs;
    QTest::newRow("field label") << u"调用条数:"_qs << u"diaoyongtiaoshu:"_qs << u"dyts:"_qs;
    QTest::newRow("first of the main block") << u"一"_qs << u"yi"_qs << u"y"_qs;
    QTest::newRow("late in the main block") << u"龥"_qs << u"yu"_qs << u"y"_qs;
    QTest::newRow("first of extension A") << u"㐀"_qs << u"qiu"_qs << u"q"_qs;
    QTest::newRow("u with diaeresis as v") << u"缩略图"_qs << u"suolvetu"_qs << u"slt"_qs;
    // Initials take only the first letter of each syllable, so zh, ch and sh each give one letter:
    // 站长查看 gives zzck.
    QTest::newRow("zh ch sh give one letter") << u"站长查看"_qs << u"zhanzhangchakan"_qs << u"zzck"_qs;

    // Words read as they mean it, wherever they stand.
    QTest::newRow("word") << u"长度"_qs << u"changdu"_qs << u"cd"_qs;
    QTest::newRow("word after others") << u"标题长度:"_qs << u"biaotichangdu:"_qs << u"btcd:"_qs;
    QTest::newRow("second character of a word") << u"银行"_qs << u"yinhang"_qs << u"yh"_qs;
    // 行 alone reads xing, while inside 银行 it reads hang, so the word reading applies only when the
    // whole word is present.
    QTest::newRow("that character alone") << u"行"_qs << u"xing"_qs << u"x"_qs;
    QTest::newRow("that character in another word") << u"运行环境"_qs << u"yunxinghuanjing"_qs << u"yxhj"_qs;
    QTest::newRow("two words in a row") << u"地址长度"_qs << u"dizhichangdu"_qs << u"dzcd"_qs;
    // 长 at the end, without 度 after it, falls back to its own reading zhang rather than chang.
    QTest::newRow("first character of a word at the end") << u"标题长"_qs << u"biaotizhang"_qs << u"btz"_qs;

    // Everything else is kept, lower-cased.
    QTest::newRow("mixed") << u"arclist调用"_qs << u"arclistdiaoyong"_qs << u"arclistdy"_qs;
    QTest::newRow("mixed with punctuation")
        << u"文章列表标签（arclist）"_qs << u"wenzhangliebiaobiaoqian（arclist）"_qs << u"wzlbbq（arclist）"_qs;
    QTest::newRow("upper case") << u"栏目ID"_qs << u"lanmuid"_qs << u"lmid"_qs;
    // Syllables are joined with no separator, so only the spaces already in the input appear.
    QTest::newRow("spaces kept, none added") << u"ARC list 文章"_qs << u"arc list wenzhang"_qs << u"arc list wz"_qs;
    // A character past the table, here from extension B, passes through unchanged in both outputs.
    QTest::newRow("beyond the table (extension B)") << u"\U00020000x"_qs << u"\U00020000x"_qs << u"\U00020000x"_qs;
    QTest::newRow("no reading (hexagram between the blocks)") << u"䷀"_qs << u"䷀"_qs << u"䷀"_qs;
    QTest::newRow("other scripts") << u"Équipe"_qs << u"équipe"_qs << u"équipe"_qs;
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestPinyin::readings()
{
    QFETCH(QString, text);
    QFETCH(QString, full);
    QFETCH(QString, initials);
    QCOMPARE(ui::pinyin::full(text), full);
    QCOMPARE(ui::pinyin::initials(text), initials);
}

// Runs the tests without creating an application object, so the pinyin functions need none.
QTEST_APPLESS_MAIN(TestPinyin)
#include "test_pinyin.moc"
