// The output box on its own: every line centred, line breaks shown and handed
// out as LF, every other character handed out as it went in, Enter, undo, the
// selection hidden without focus, and long texts held in blocks that are
// joined again exactly, also while being edited where one block ends and the
// next continues it, where the keys act as in a plain text edit.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <memory>

#include "ui/view/appearance.h"
#include "ui/view/output_box.h"

namespace {

constexpr qsizetype piece = ui::OutputBox::pieceLength;

// The horizontal middle of each band of rows that holds text (dark pixels)
// in the picture, top to bottom.
QList<double> lineMiddles(const QImage &picture)
{
    QList<double> middles;
    int left = -1, right = -1;
    for (int y = 0; y < picture.height(); ++y) {
        int rowLeft = -1, rowRight = -1;
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 128) {
                if (rowLeft < 0)
                    rowLeft = x;
                rowRight = x;
            }
        if (rowLeft >= 0) {
            left = left < 0 ? rowLeft : std::min(left, rowLeft);
            right = std::max(right, rowRight);
        } else if (left >= 0) {
            middles << (left + right + 1) / 2.0;
            left = right = -1;
        }
    }
    if (left >= 0)
        middles << (left + right + 1) / 2.0;
    return middles;
}

// A paragraph without line breaks of `length` UTF-16 units made of `unit`.
QString paragraph(const QString &unit, qsizetype length)
{
    QString out;
    while (out.size() < length)
        out += unit;
    out.truncate(length);
    return out;
}

}  // namespace

class TestOutputBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::applyAppearance(*qApp); }
    void init();
    void cleanup() { host.reset(); }

    void everyLineCentred_data();
    void everyLineCentred();
    void lineBreaksComeOutAsLf_data();
    void lineBreaksComeOutAsLf();
    void everyCharacterComesBack_data();
    void everyCharacterComesBack();
    void keptLineSeparatorWhileEditing();
    void enterInsertsALineBreak();
    void pasteIsUndone();
    void selectionHiddenWithoutFocus();
    void longTextsComeBackExactly_data();
    void longTextsComeBackExactly();
    void editingWhereABlockContinues_data();
    void editingWhereABlockContinues();
    void committedLineBreakWhereABlockContinues_data();
    void committedLineBreakWhereABlockContinues();
    void keysActAsInAPlainTextEdit_data();
    void keysActAsInAPlainTextEdit();

private:
    std::unique_ptr<QWidget> host;
    ui::OutputBox *box = nullptr;
    QWidget *elsewhere = nullptr;  // takes the focus from the box
};

void TestOutputBox::init()
{
    host = std::make_unique<QWidget>();
    host->resize(520, 140);
    box = new ui::OutputBox(host.get());
    box->setGeometry(64, 24, 449, 96);
    elsewhere = new QWidget(host.get());
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    elsewhere->setFocus();
}

void TestOutputBox::everyLineCentred_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("one short line") << u"WW"_qs << 1;
    QTest::newRow("CR LF") << u"WWWWWWWW\r\nW\r\nWWW"_qs << 3;
    QTest::newRow("LF") << u"W\nWWWWWWWWWWWW"_qs << 2;
    QTest::newRow("lone CR") << u"WWWWW\rW"_qs << 2;
    QTest::newRow("line separator") << u"W"_qs + QChar(QChar::LineSeparator) + u"WWWWWW"_qs << 2;
    QTest::newRow("Chinese") << u"标签显示\r\n欢迎"_qs << 2;
    // Wrapped at the box's width: the short rest is centred too.
    QTest::newRow("wrapped") << paragraph(u"WWWW "_qs, 130) << 3;
}

void TestOutputBox::everyLineCentred()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    box->setText(text);
    const QImage picture = box->viewport()->grab().toImage();
    const QList<double> middles = lineMiddles(picture);
    QCOMPARE(middles.size(), lines);
    for (double middle : middles)
        QVERIFY2(std::abs(middle - picture.width() / 2.0) <= 2.0,
                 qPrintable(u"a line's middle at x = %1 in a box %2 wide"_qs.arg(middle).arg(picture.width())));
}

void TestOutputBox::lineBreaksComeOutAsLf_data()
{
    // Every line break comes back as LF, whether the text was set (as a
    // snippet writes it) or pasted over the whole text.
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::newRow("CR LF") << u"a\r\nb\r\n\r\nc"_qs << u"a\nb\n\nc"_qs;
    QTest::newRow("CR LF at the end") << u"a\r\n\r\nb\r\n"_qs << u"a\n\nb\n"_qs;
    QTest::newRow("a snippet's CR LF") << u"<?php\r\n$x = '\\\\';\r\n\r\n?>\r\n"_qs
                                       << u"<?php\n$x = '\\\\';\n\n?>\n"_qs;
    QTest::newRow("LF") << u"a\nb\n\nc"_qs << u"a\nb\n\nc"_qs;
    QTest::newRow("LF at the end") << u"a\n\nb\n"_qs << u"a\n\nb\n"_qs;
    QTest::newRow("lone CR") << u"a\rb"_qs << u"a\nb"_qs;
    QTest::newRow("CR before CR LF is two breaks") << u"a\r\r\nb"_qs << u"a\n\nb"_qs;
    QTest::newRow("LF before CR LF is two breaks") << u"a\n\r\nb"_qs << u"a\n\nb"_qs;
    QTest::newRow("CR LF before CR is two breaks") << u"a\r\r\nb\n\r\nc\r\n\rd"_qs << u"a\n\nb\n\nc\n\nd"_qs;
    QTest::newRow("breaks at either end") << u"\r\nx\r\n"_qs << u"\nx\n"_qs;
    // What a text document cannot hold: the paragraph separator and its two
    // frame markers. The line separator is a character like any other.
    QTest::newRow("paragraph separator") << u"a\u2029b\u2028c"_qs << u"a\nb\u2028c"_qs;
    QTest::newRow("frame markers") << u"a\uFDD0b\uFDD1c"_qs << u"a\nb\nc"_qs;
    QTest::newRow("every kind in one paste") << u"a\nb\r\nc\rd\u2028e\u2029f"_qs << u"a\nb\nc\nd\u2028e\nf"_qs;
    QTest::newRow("no break") << u"[field:title/]"_qs << u"[field:title/]"_qs;
    QTest::newRow("empty") << QString() << QString();
}

void TestOutputBox::lineBreaksComeOutAsLf()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    box->setText(written);
    QCOMPARE(box->text(), read);
    // Pasted over the whole text, the same.
    box->setText(u"old"_qs);
    box->setFocus();
    QGuiApplication::clipboard()->setText(written);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), read);
}

void TestOutputBox::everyCharacterComesBack_data()
{
    QTest::addColumn<QString>("text");
    const QString ls = QChar(QChar::LineSeparator);
    QTest::newRow("line separator") << u"var s = 'a"_qs + ls + u"b';"_qs;
    QTest::newRow("line separators at either end and in a row") << ls + u"x"_qs + ls + ls + u"y"_qs + ls;
    QTest::newRow("line separator beside line breaks") << u"a\n"_qs + ls + u"\nb"_qs + ls + u"\n"_qs;
    QTest::newRow("no-break spaces") << u"a\u00A0b\u00A0\u00A0c\u202Fd"_qs;
    QTest::newRow("tabs") << u"\t{dede:field\tname='title'/}\t\t"_qs;
    QTest::newRow("zero-width characters") << u"a\u200Bb\u200Cc\u200Dd\u2060e\uFEFF"_qs;
    QTest::newRow("astral characters") << u"😀𠀀𝕏 🇨🇳 👨‍👩‍👧"_qs;
    QTest::newRow("all of them") << u"\t😀\u00A0"_qs + ls + u"\u200B𠀀\n"_qs + ls;
    // Where blocks join and within many short lines.
    QTest::newRow("line separators in a long line") << paragraph(u"abc"_qs + ls + u"de "_qs, 3 * piece + 5);
    QTest::newRow("line separators in many lines") << paragraph(u"<li>"_qs + ls + u"</li>\n"_qs, 3 * piece);
    QTest::newRow("a long line of astral characters") << paragraph(u"😀𠀀"_qs, 2 * piece + 3);
}

// Each way a text gets into the box, and each way it comes out again, byte
// for byte.
void TestOutputBox::everyCharacterComesBack()
{
    QFETCH(QString, text);
    const QByteArray bytes = text.toUtf8();
    box->setText(text);
    QCOMPARE(box->text().toUtf8(), bytes);

    box->setFocus();
    box->setText(u"old"_qs);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text().toUtf8(), bytes);
    // Copied, cut and pasted back within the box.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), bytes);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(box->text(), QString());
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text().toUtf8(), bytes);
    // Undone and done again.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), QString());
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box->text().toUtf8(), bytes);

    // Committed by an input method between two letters.
    box->setText(u"[]"_qs);
    box->moveCursor(QTextCursor::Start);
    QTest::keyClick(box, Qt::Key_Right);
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(box, &event);
    QCOMPARE(box->text().toUtf8(), u"["_qs.toUtf8() + bytes + "]");
}

// A line separator kept as a character does not pass its kind on: text
// typed or pasted after it, and a line break made there, read as such.
void TestOutputBox::keptLineSeparatorWhileEditing()
{
    const QString ls = QChar(QChar::LineSeparator);
    box->setText(u"a"_qs + ls);
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, u"b"_qs);
    QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
    QGuiApplication::clipboard()->setText(u"c\nd"_qs + ls);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // Typed as a key's text, a line separator stays one too.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, ls);
    QCoreApplication::sendEvent(box, &typed);
    QCOMPARE(box->text(), u"a"_qs + ls + u"b\nc\nd"_qs + ls + ls);
    // A kept separator removed and its removal undone.
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), u"a"_qs + ls + u"b\nc\nd"_qs + ls);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), u"a"_qs + ls + u"b\nc\nd"_qs + ls + ls);
}

void TestOutputBox::enterInsertsALineBreak()
{
    box->setText(QString());
    box->setFocus();
    QTest::keyClicks(box, u"a"_qs);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, u"b"_qs);
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClicks(box, u"c"_qs);
    QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(box, u"d"_qs);
    QCOMPARE(box->text(), u"a\nb\nc\nd"_qs);
    // Shown on four lines.
    QCOMPARE(lineMiddles(box->viewport()->grab().toImage()).size(), 4);
}

void TestOutputBox::pasteIsUndone()
{
    box->setText(u"{dede:arclist}"_qs);
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(u"\r\n[field:title/]\r\n"_qs + paragraph(u"x "_qs, 2 * piece));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(box->text().startsWith(u"{dede:arclist}\n[field:title/]\nx x"_qs));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), u"{dede:arclist}"_qs);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box->text(), u"{dede:arclist}\n[field:title/]\n"_qs + paragraph(u"x "_qs, 2 * piece));
}

void TestOutputBox::selectionHiddenWithoutFocus()
{
    box->setText(u"WWWWWWWW"_qs);
    const QImage unselected = box->viewport()->grab().toImage();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(box->textCursor().hasSelection());
    QVERIFY(box->viewport()->grab().toImage() != unselected);  // shown with focus
    elsewhere->setFocus();
    QVERIFY(!box->hasFocus());
    QVERIFY(box->textCursor().hasSelection());
    QCOMPARE(box->viewport()->grab().toImage(), unselected);
}

void TestOutputBox::longTextsComeBackExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read");  // what text() gives back
    const QString words = paragraph(u"{dede:arclist row='10'} "_qs, 3 * piece + 17);
    QTest::newRow("a long line of words") << words << words;
    const QString noSpace = paragraph(u"abcdefg"_qs, 3 * piece + 17);
    QTest::newRow("a long line with nowhere to wrap") << noSpace << noSpace;
    // Surrogate pairs and combining marks must not be cut in two.
    const QString emoji = paragraph(u"😀é"_qs, 3 * piece + 17);
    QTest::newRow("emoji and combining marks, nowhere to wrap") << emoji << emoji;
    const QString lines = paragraph(u"<li>[field:title/]</li>\n"_qs, 4 * piece);
    QTest::newRow("many short lines") << lines << lines;
    QString crlf = lines;
    crlf.replace(u"\n"_qs, u"\r\n"_qs);
    QTest::newRow("many short lines, CR LF") << crlf << lines;
    // A line break right where a block is full.
    for (qsizetype at : {piece - 1, piece, piece + 1}) {
        const QString before = paragraph(u"y"_qs, at);
        const QString after = paragraph(u"z"_qs, piece);
        QTest::addRow("CR LF at %lld", static_cast<long long>(at))
            << before + u"\r\n"_qs + after << before + u"\n"_qs + after;
        QTest::addRow("lone CR at %lld", static_cast<long long>(at))
            << before + u"\r"_qs + after << before + u"\n"_qs + after;
    }
}

void TestOutputBox::longTextsComeBackExactly()
{
    QFETCH(QString, text);
    QFETCH(QString, read);
    box->setText(text);
    QCOMPARE(box->text(), read);
    QVERIFY(box->document()->blockCount() > 1);
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
        QVERIFY(b.length() - 1 <= piece);

    // Pasted into the middle of a text, between its two halves.
    box->setText(u"<ul>\r\n</ul>"_qs);
    box->setFocus();
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(4);
    box->setTextCursor(cursor);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), u"<ul>"_qs + read + u"\n</ul>"_qs);

    // A selection copied within the box: the text as it reads.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), box->text());
}

void TestOutputBox::editingWhereABlockContinues_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("atEnd");  // the caret at the end of the first block, else at the start of the second
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("removedBefore");  // characters removed before the join
    QTest::addColumn<int>("removedAfter");   // characters removed after it
    QTest::newRow("Backspace after the join") << int(Qt::Key_Backspace) << false << QString() << 1 << 0;
    QTest::newRow("Delete before the join") << int(Qt::Key_Delete) << true << QString() << 0 << 1;
    QTest::newRow("Backspace before the join") << int(Qt::Key_Backspace) << true << QString() << 1 << 0;
    QTest::newRow("Delete after the join") << int(Qt::Key_Delete) << false << QString() << 0 << 1;
    QTest::newRow("Enter after the join") << int(Qt::Key_Return) << false << u"\n"_qs << 0 << 0;
    QTest::newRow("Enter before the join") << int(Qt::Key_Return) << true << u"\n"_qs << 0 << 0;
    QTest::newRow("typing after the join") << int(Qt::Key_Q) << false << u"q"_qs << 0 << 0;
}

void TestOutputBox::editingWhereABlockContinues()
{
    QFETCH(int, key);
    QFETCH(bool, atEnd);
    QFETCH(QString, inserted);
    QFETCH(int, removedBefore);
    QFETCH(int, removedAfter);

    const QString text = paragraph(u"abcdefg"_qs, piece + 100);
    box->setText(text);
    QCOMPARE(box->document()->blockCount(), 2);
    const QTextBlock second = box->document()->firstBlock().next();
    const qsizetype join = second.position() - 1;  // where the text continues in the next block
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(atEnd ? join : second.position());
    box->setTextCursor(cursor);
    box->setFocus();

    QTest::keyClick(box, Qt::Key(key));
    const QString expected = text.first(join - removedBefore) + inserted + text.sliced(join + removedAfter);
    QCOMPARE(box->text().size(), expected.size());
    QCOMPARE(box->text(), expected);

    // Undone, the text is whole again, with its join where it was.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), text);
    QCOMPARE(box->document()->blockCount(), 2);
}

void TestOutputBox::committedLineBreakWhereABlockContinues_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("read");  // as the box gives it back
    QTest::newRow("LF") << u"x\ny"_qs << u"x\ny"_qs;
    QTest::newRow("CR LF") << u"x\r\ny"_qs << u"x\ny"_qs;
    QTest::newRow("break alone") << u"\n"_qs << u"\n"_qs;
    QTest::newRow("no break") << u"xy"_qs << u"xy"_qs;
}

// An input method that commits a text with a line break into a block that
// continues a long line: the break is kept.
void TestOutputBox::committedLineBreakWhereABlockContinues()
{
    QFETCH(QString, commit);
    QFETCH(QString, read);
    const QString text = paragraph(u"abcdefg"_qs, piece + 100);
    box->setText(text);
    const QTextBlock second = box->document()->firstBlock().next();
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(second.position() + 10);
    box->setTextCursor(cursor);
    box->setFocus();
    const qsizetype at = second.position() - 1 + 10;  // in the text as read

    QInputMethodEvent event;
    event.setCommitString(commit);
    QCoreApplication::sendEvent(box, &event);
    QCOMPARE(box->text(), text.first(at) + read + text.sliced(at));
}

namespace {

struct StepKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

}  // namespace

Q_DECLARE_METATYPE(StepKey)

void TestOutputBox::keysActAsInAPlainTextEdit_data()
{
    // A text, where the caret starts in it, and a key; at a join the caret
    // starts at the end of the first block or at the start of the second.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("afterJoin");
    QTest::addColumn<StepKey>("key");

    // clang-format off
    const struct { const char *name; StepKey key; } keys[] = {
        {"Left",                   {Qt::Key_Left,      Qt::NoModifier}},
        {"Right",                  {Qt::Key_Right,     Qt::NoModifier}},
        {"Shift+Left",             {Qt::Key_Left,      Qt::ShiftModifier}},
        {"Shift+Right",            {Qt::Key_Right,     Qt::ShiftModifier}},
        {"Ctrl+Left",              {Qt::Key_Left,      Qt::ControlModifier}},
        {"Ctrl+Right",             {Qt::Key_Right,     Qt::ControlModifier}},
        {"Ctrl+Shift+Left",        {Qt::Key_Left,      Qt::ControlModifier | Qt::ShiftModifier}},
        {"Ctrl+Shift+Right",       {Qt::Key_Right,     Qt::ControlModifier | Qt::ShiftModifier}},
        {"Backspace",              {Qt::Key_Backspace, Qt::NoModifier}},
        {"Delete",                 {Qt::Key_Delete,    Qt::NoModifier}},
        {"Ctrl+Backspace",         {Qt::Key_Backspace, Qt::ControlModifier}},
        {"Ctrl+Delete",            {Qt::Key_Delete,    Qt::ControlModifier}},
    };
    // clang-format on
    // A long line of words is cut after a space, one without a space
    // within a word: the join is at the end of the first block.
    const QString words = paragraph(u"word "_qs, piece + 600);
    const QString oneWord = paragraph(u"x"_qs, piece + 600);
    const QString lines = u"one two\nthree  \n\nfour"_qs;
    for (const auto &k : keys) {
        for (bool afterJoin : {false, true}) {
            const char *side = afterJoin ? "after" : "before";
            QTest::addRow("%s %s the join between words", k.name, side) << words << -1 << afterJoin << k.key;
            QTest::addRow("%s %s the join within a word", k.name, side) << oneWord << -1 << afterJoin << k.key;
        }
        // At the line breaks inside a block and beside them.
        for (int at : {3, 7, 8, 9, 14, 15, 16})
            QTest::addRow("%s at %d of short lines", k.name, at) << lines << at << false << k.key;
    }
}

// The same text in the box and in a plain text edit, the same key: the same
// text and the same caret and selection afterwards (a marker typed there
// shows both), and one undo step.
void TestOutputBox::keysActAsInAPlainTextEdit()
{
    QFETCH(QString, text);
    QFETCH(int, at);
    QFETCH(bool, afterJoin);
    QFETCH(StepKey, key);

    QPlainTextEdit plain(host.get());
    plain.setGeometry(box->geometry());
    plain.setPlainText(text);
    box->setText(text);
    QTextCursor boxCursor = box->textCursor();
    if (at < 0) {
        QCOMPARE(box->document()->blockCount(), 2);
        at = box->document()->firstBlock().length() - 1;
        boxCursor.setPosition(at + (afterJoin ? 1 : 0));
    } else {
        boxCursor.setPosition(at);
    }
    const int boxStart = boxCursor.position();
    box->setTextCursor(boxCursor);
    QTextCursor plainCursor = plain.textCursor();
    plainCursor.setPosition(at);
    plain.setTextCursor(plainCursor);

    const auto raw = [](QPlainTextEdit &edit) {
        return edit.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
    };
    for (QWidget *w : {static_cast<QWidget *>(box), static_cast<QWidget *>(&plain)}) {
        w->setFocus();
        QTest::keyClick(w, key.key, key.modifiers);
    }
    QCOMPARE(box->text(), raw(plain));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&plain, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), text);
    QCOMPARE(raw(plain), text);
    // Again, with a marker typed where the caret ends.
    boxCursor.setPosition(boxStart);
    box->setTextCursor(boxCursor);
    plainCursor.setPosition(at);
    plain.setTextCursor(plainCursor);
    for (QWidget *w : {static_cast<QWidget *>(box), static_cast<QWidget *>(&plain)}) {
        w->setFocus();
        QTest::keyClick(w, key.key, key.modifiers);
        QTest::keyClick(w, Qt::Key_Bar, Qt::NoModifier);
    }
    QCOMPARE(box->text(), raw(plain));
}

QTEST_MAIN(TestOutputBox)
#include "test_output_box.moc"
