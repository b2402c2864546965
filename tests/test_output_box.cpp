// The output box on its own: every line centred, line breaks shown and handed
// out as LF, Enter, undo, the selection hidden without focus, and long texts
// held in blocks that are joined again exactly, also while being edited where
// one block ends and the next continues it.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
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
    void enterInsertsALineBreak();
    void pasteIsUndone();
    void selectionHiddenWithoutFocus();
    void longTextsComeBackExactly_data();
    void longTextsComeBackExactly();
    void editingWhereABlockContinues_data();
    void editingWhereABlockContinues();
    void committedLineBreakWhereABlockContinues_data();
    void committedLineBreakWhereABlockContinues();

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
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::newRow("CR LF") << u"a\r\nb\r\n\r\nc"_qs << u"a\nb\n\nc"_qs;
    QTest::newRow("LF") << u"a\nb\n\nc"_qs << u"a\nb\n\nc"_qs;
    QTest::newRow("lone CR") << u"a\rb"_qs << u"a\nb"_qs;
    QTest::newRow("CR before CR LF is two breaks") << u"a\r\r\nb"_qs << u"a\n\nb"_qs;
    QTest::newRow("LF before CR LF is two breaks") << u"a\n\r\nb"_qs << u"a\n\nb"_qs;
    QTest::newRow("breaks at either end") << u"\r\nx\r\n"_qs << u"\nx\n"_qs;
    QTest::newRow("paragraph and line separators") << u"a\u2029b\u2028c"_qs << u"a\nb\nc"_qs;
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

QTEST_MAIN(TestOutputBox)
#include "test_output_box.moc"
