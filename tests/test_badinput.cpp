// Hostile texts reach the tool only through its fields and the output box:
// megabyte texts, control characters, lone surrogates from a broken paste,
// right-to-left text, emoji sequences, NUL. Builders pass the field texts on
// unchanged, the copy button hands the output box text on unchanged, and
// nothing crashes while the window shows them.
//
// The parameter fields, the edit boxes' and the combo boxes', keep every one
// of these characters whether the text is set, inserted or pasted (line
// breaks in a paste included). The output box gives every character back as
// it went in, line breaks as LF (its own test has the table of line breaks).
#include <QClipboard>
#include <QTest>

#include "fake_platform.h"
#include "helpers.h"

using testing::clickControl;
using testing::outputText;

namespace {

enum class Input { Set, Insert, Paste };

struct BadText {
    const char *name;
    QString text;
    QString boxed;  // as the output box gives it back
};

QString megabyte()
{
    const QString unit = u"{dede:arclist row='10' titlelen='30'}[field:title/]{/dede:arclist}砚川\t"_qs;
    QString out;
    out.reserve(1 << 20);
    while (out.size() < (1 << 20))
        out += unit;
    out.truncate(1 << 20);
    return out;
}

QString controlCharacters()
{
    QString out = u"a"_qs;
    for (char16_t c = 0x01; c < 0x20; ++c)
        if (c != u'\r' && c != u'\n')
            out += QChar(c);
    return out + u"b"_qs;
}

QList<BadText> badTexts()
{
    const QString rle = QChar(0x202B), rlo = QChar(0x202E), pdf = QChar(0x202C), rlm = QChar(0x200F);
    const QString rtl =
        u"typeid='"_qs + rlo + u"مرحبا بالعالم"_qs + pdf + u"' "_qs + rle + u"שלום עולם"_qs + pdf + rlm + u" 123"_qs;
    const QString emoji = u"👨‍👩‍👧‍👦 🏳️‍🌈 👍🏽 🇨🇳 ❤️ 🧑🏿‍💻"_qs;
    return {
        {"1 MB", megabyte(), megabyte()},
        {"control characters", controlCharacters(), controlCharacters()},
        {"lone high surrogate", u"x"_qs + QChar(0xD83D) + u"y"_qs, u"x"_qs + QChar(0xD83D) + u"y"_qs},
        {"lone low surrogate", u"x"_qs + QChar(0xDE00) + u"y"_qs, u"x"_qs + QChar(0xDE00) + u"y"_qs},
        {"surrogate at either end", QString(QChar(0xDC00)) + u"中"_qs + QChar(0xD800),
         QString(QChar(0xDC00)) + u"中"_qs + QChar(0xD800)},
        {"right to left with marks", rtl, rtl},
        {"emoji and ZWJ sequences", emoji, emoji},
        {"NUL inside", u"ab"_qs + QChar(0) + u"cd"_qs + QChar(0), u"ab"_qs + QChar(0) + u"cd"_qs + QChar(0)},
        {"line breaks in a paste", u"a\nb\r\nc\rd"_qs + QChar(0x2028) + u"e"_qs + QChar(0x2029) + u"f"_qs,
         u"a\nb\nc\nd"_qs + QChar(0x2028) + u"e\nf"_qs},
        {"CR before CR LF", u"a\r\r\nb\n\r\nc\r\n\rd"_qs, u"a\n\nb\n\nc\n\nd"_qs},
        {"frame markers", u"a"_qs + QChar(0xFDD0) + u"b"_qs + QChar(0xFDD1) + u"c"_qs, u"a\nb\nc"_qs},
    };
}

// Puts `text` into an empty field the way a user or another program would.
void enter(ui::LineField *edit, const QString &text, Input how)
{
    switch (how) {
    case Input::Set:
        edit->setText(text);
        break;
    case Input::Insert:
        edit->clear();
        edit->insert(text);
        break;
    case Input::Paste:
        edit->clear();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    }
}

}  // namespace

Q_DECLARE_METATYPE(Input)

class TestBadInput : public QObject, private testing::AppFixture {
    Q_OBJECT
private slots:
    void init() { openApp(); }
    void cleanup() { closeApp(); }
    void initTestCase() { ui::applyAppearance(*qApp); }
    void buildersPassFieldTextsOn_data();
    void buildersPassFieldTextsOn();
    void outputBoxAndCopyKeepText_data();
    void outputBoxAndCopyKeepText();
};

void TestBadInput::buildersPassFieldTextsOn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("boxed");
    QTest::addColumn<Input>("how");
    for (const BadText &t : badTexts()) {
        QTest::addRow("%s, set", t.name) << t.text << t.boxed << Input::Set;
        QTest::addRow("%s, inserted", t.name) << t.text << t.boxed << Input::Insert;
        QTest::addRow("%s, pasted", t.name) << t.text << t.boxed << Input::Paste;
    }
}

void TestBadInput::buildersPassFieldTextsOn()
{
    QFETCH(QString, text);
    QFETCH(QString, boxed);
    QFETCH(Input, how);

    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));

    // One field: 编辑框4 between the literals of 按钮21.
    ui::LineField *rows = window().control<ui::LineField>("编辑框4");
    QVERIFY(rows);
    enter(rows, text, how);
    QCOMPARE(rows->text().size(), text.size());
    QCOMPARE(rows->text(), text);
    clickControl(window(), "按钮21");
    QCOMPARE(outputText(window()), u"row='"_qs + boxed + u"'"_qs);
    window().grab();  // lays out and paints the field and the box with the text

    // Three fields of 按钮19, an edit box and two combo boxes' edit texts,
    // each with a text of its own so that a mix-up shows.
    const char *const names[] = {"编辑框26", "组合框1", "组合框2"};
    const QString marks[] = {u"A"_qs, u"B"_qs, u"C"_qs};
    for (int i = 0; i < 3; ++i) {
        ui::LineField *edit = testing::fieldOf(window().control(names[i]));
        QVERIFY2(edit, names[i]);
        enter(edit, marks[i] + text, how);
        QCOMPARE(edit->text(), marks[i] + text);
        QCOMPARE(window().text(names[i]), marks[i] + text);
    }
    clickControl(window(), "按钮19");
    QCOMPARE(outputText(window()),
             u"{dede:tag row='A"_qs + boxed + u"' sort='B"_qs + boxed + u"' getall='C"_qs + boxed + u"'}"_qs);
    window().grab();

    clickControl(window(), "按钮1");
    QCOMPARE(platform().calls, QStringList{u"copy:"_qs + outputText(window())});
    QVERIFY(window().isVisible());
}

void TestBadInput::outputBoxAndCopyKeepText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("boxed");
    QTest::addColumn<bool>("paste");
    for (const BadText &t : badTexts()) {
        QTest::addRow("%s, set", t.name) << t.text << t.boxed << false;
        QTest::addRow("%s, pasted", t.name) << t.text << t.boxed << true;
    }
}

void TestBadInput::outputBoxAndCopyKeepText()
{
    QFETCH(QString, text);
    QFETCH(QString, boxed);
    QFETCH(bool, paste);

    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    QWidget *box = window().control(ui::outputBox);
    QVERIFY(box);
    if (paste) {
        // Replaces the whole welcome text, as Ctrl+A and Ctrl+V do for a user.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        window().setText(ui::outputBox, text);
    }
    QCOMPARE(outputText(window()), boxed);
    window().grab();

    clickControl(window(), "按钮1");
    QCOMPARE(platform().calls, QStringList{u"copy:"_qs + boxed});
    QVERIFY(window().isVisible());
}

QTEST_MAIN(TestBadInput)
#include "test_badinput.moc"
