// The parameter field: keys, mouse, clipboard, undo, input methods, context
// menu, accessibility and looks as Qt's line edit has them, checked against
// a real line edit where the two must agree; and texts of many megabytes,
// of which only a slice around the cursor is laid out.
#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTranslator>

#include "helpers.h"
#include "ui/view/line_field.h"

namespace {

// A text of `size` UTF-16 units: template words, spaces and Chinese.
QString bigText(qsizetype size)
{
    // Every character of this unit is a single UTF-16 unit, so cutting the text at any length
    // never splits a surrogate pair; the template braces and the space give word and bracket
    // boundaries for the keys and slices to stop at.
    const QString unit = u"砚川标签值{dede:field name=value} "_qs;
    QString out;
    // The loop appends whole units and stops once the size is reached, so the string ends at most
    // one unit minus one character past `size`; reserving that much avoids reallocating a text of
    // many megabytes.
    out.reserve(size + unit.size());
    while (out.size() < size)
        out += unit;
    // Cuts the overshoot so the result is exactly `size` units long; a size of zero never enters
    // the loop and gives an empty string.
    out.truncate(size);
    return out;
}

// Runs steps on a widget: "type:TEXT" types the text, anything else is a key
// sequence in portable text ("Ctrl+Shift+Left").
void run(QWidget *w, const QStringList &steps)
{
    // Steps run in list order, so a test can mix typing and keys and rely on each one seeing the
    // state the previous one left.
    for (const QString &step : steps) {
        // The five characters of the prefix are dropped and the rest is typed as text; a step
        // without the prefix is parsed in portable form, so "Ctrl+Shift+Left" means the same keys
        // whatever the locale.
        if (step.startsWith(u"type:"))
            testing::typeText(w, step.mid(5));
        else
            QTest::keySequence(w, QKeySequence::fromString(step, QKeySequence::PortableText));
    }
}

// Translates the line edit's menu captions into Chinese, as Qt's own
// translations do, to tell that the menu asks for them.
class LineEditTranslator final : public QTranslator {
public:
    // A QTranslator with nothing loaded reports itself empty; answering false marks this one as
    // holding translations even though it loads no file.
    bool isEmpty() const override { return false; }
    // Only the QLineEdit context is answered; for any other context a null string is returned,
    // which tells Qt there is no translation here and the source text stays.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "QLineEdit") != 0)
            return {};
        // Built once on first use; the keys are the English captions with their mnemonic
        // ampersands, exactly as the line edit asks for them.
        static const QHash<QByteArray, QString> chinese{
            {"&Undo", u"撤消(&U)"_qs},      {"&Redo", u"恢复(&R)"_qs},  {"Cu&t", u"剪切(&T)"_qs},
            {"&Copy", u"复制(&C)"_qs},      {"&Paste", u"粘贴(&P)"_qs}, {"Delete", u"删除"_qs},
            {"Select All", u"选择全部"_qs},
        };
        // A source missing from the table gives an empty string, so any caption not listed keeps
        // its English text.
        return chinese.value(source);
    }
};

// The largest grapheme boundary at or before each position, from the whole text.
QList<qsizetype> wholeTextStarts(const QString &text)
{
    // One entry more than the text's length, so the position after the last character, where the
    // cursor can also stand, has an answer too.
    QList<qsizetype> starts(text.size() + 1);
    // The finder works on the whole text, giving a reference independent of the field's own
    // slicing functions that the test compares them against.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype last = 0;
    // Every position is checked and the latest boundary carried forward. For "a😀b", positions 0,
    // 1, 3 and 4 are boundaries while 2 lies inside the surrogate pair, so the list is 0, 1, 1, 3,
    // 4.
    for (qsizetype p = 0; p <= text.size(); ++p) {
        finder.setPosition(p);
        if (finder.isAtBoundary())
            last = p;
        starts[p] = last;
    }
    return starts;
}

}  // namespace

// Each test compares the custom field with a real QLineEdit placed beside it in the same window,
// or checks the field alone against what the line edit would do.
class TestLineField : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls initTestCase once, then init before and cleanup after every test function and
    // every data row, so each row starts with a fresh window, field and line edit.
    void initTestCase();
    void init();
    void cleanup();

    void keysAsInALineEdit_data();
    void keysAsInALineEdit();
    void looksAsALineEdit_data();
    void looksAsALineEdit();
    void controlCharactersDrawnAsSpacesAndKept();
    void cursorBlinks();
    void focusSelectsAndDeselectsAsALineEdit();
    void mouseClickDragAndDoubleClick();
    void contextMenuInQtsOwnWords();
    void inputMethodPreeditAndCommit();
    void inputMethodSurroundingTextOfAHugeText();
    void accessibleAsEditableText();
    void hugeTextLaysOutOnlyASlice();
    void hugeTextEditedAtEitherEnd();
    void sliceBoundariesKeepClusters_data();
    void sliceBoundariesKeepClusters();
    void windowKeepsEnterEscAndTab();
    void comboLooksAsAnEditableComboBox_data();
    void comboLooksAsAnEditableComboBox();
    void comboWritesPickedItemsIntoItsField();

private:
    // Owns both widgets below as their parent; made in init and deleted in cleanup.
    QWidget *host_ = nullptr;
    // A child of host_, so it is destroyed with it; the pointer is only valid between init and
    // cleanup.
    ui::LineField *field_ = nullptr;
    // The Qt line edit the field must agree with, given the same size as the field so that
    // pictures of the two can be compared pixel for pixel.
    QLineEdit *edit_ = nullptr;
};

// The appearance is applied once, before any widget of the tests is made, so both the field and
// the line edit are drawn with it.
void TestLineField::initTestCase() { ui::applyAppearance(*qApp); }

void TestLineField::init()
{
    host_ = new QWidget;
    // The field sits above the line edit, both 120 by 22 pixels; being created first, the field
    // comes before the line edit in the focus chain, which focusSelectsAndDeselectsAsALineEdit
    // relies on.
    host_->resize(300, 80);
    field_ = new ui::LineField(host_);
    field_->setGeometry(10, 10, 120, 22);
    edit_ = new QLineEdit(host_);
    edit_->setGeometry(10, 40, 120, 22);
    // A QLineEdit caps its text at 32767 characters by default; without lifting the cap, long
    // texts would be cut in the line edit but not in the field and the comparisons would differ.
    edit_->setMaxLength(std::numeric_limits<int>::max());
    host_->show();
    // The window must really be active so that focus changes and key events reach the widgets as
    // they would for a user.
    host_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host_));
    // Emptied before every row so a clipboard left by one test cannot change the paste results of
    // the next.
    QGuiApplication::clipboard()->clear();
}

void TestLineField::cleanup()
{
    // Deleting the host also deletes the field and the line edit, which are its children; widgets
    // a test puts on the stack with host_ as parent have already removed themselves by then.
    delete host_;
    host_ = nullptr;
}

void TestLineField::keysAsInALineEdit_data()
{
    // The columns are the starting text, the starting cursor position, what the clipboard holds
    // before the keys, and the steps given to run().
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("steps");
    // Several code points joined into a single grapheme, so Right and Delete must pass over all of
    // it in one step, as the line edit does.
    const QString family = u"👨‍👩‍👧"_qs;
    // clang-format off
    QTest::newRow("right")               << u"abc def"_qs << 0 << QString() << QStringList{"Right", "Right"};
    QTest::newRow("left at the start")   << u"abc"_qs << 0 << QString() << QStringList{"Left"};
    QTest::newRow("shift+right selects") << u"abc def"_qs << 1 << QString() << QStringList{"Shift+Right", "Shift+Right"};
    QTest::newRow("right over a selection") << u"abc def"_qs << 0 << QString() << QStringList{"Shift+Right", "Shift+Right", "Right"};
    QTest::newRow("left over a selection") << u"abc def"_qs << 5 << QString() << QStringList{"Shift+Left", "Shift+Left", "Left"};
    QTest::newRow("word right")          << u"abc def ghi"_qs << 0 << QString() << QStringList{"Ctrl+Right", "Ctrl+Right"};
    QTest::newRow("word left")           << u"abc def ghi"_qs << 11 << QString() << QStringList{"Ctrl+Left", "Ctrl+Left"};
    QTest::newRow("select a word")       << u"abc def ghi"_qs << 4 << QString() << QStringList{"Ctrl+Shift+Right"};
    QTest::newRow("select a word back")  << u"abc def ghi"_qs << 7 << QString() << QStringList{"Ctrl+Shift+Left"};
    QTest::newRow("words of Chinese")    << u"砚川 标签，值{dede:field/}"_qs << 0 << QString() << QStringList{"Ctrl+Right", "Ctrl+Right", "Ctrl+Right"};
    QTest::newRow("home and end")        << u"abc def"_qs << 3 << QString() << QStringList{"End", "Home"};
    QTest::newRow("shift+end")           << u"abc def"_qs << 2 << QString() << QStringList{"Shift+End"};
    QTest::newRow("shift+home")          << u"abc def"_qs << 5 << QString() << QStringList{"Shift+Home"};
    QTest::newRow("ctrl+home")           << u"abc def"_qs << 5 << QString() << QStringList{"Ctrl+Home"};
    QTest::newRow("ctrl+end")            << u"abc def"_qs << 1 << QString() << QStringList{"Ctrl+End"};
    // The emoji is a surrogate pair: Right from position 1 must land on 3, never on 2 between its
    // halves.
    QTest::newRow("right over an emoji") << u"a😀b"_qs << 1 << QString() << QStringList{"Right"};
    QTest::newRow("right over a family") << u"x"_qs + family + u"y"_qs << 1 << QString() << QStringList{"Right"};
    QTest::newRow("backspace")           << u"abc"_qs << 3 << QString() << QStringList{"Backspace"};
    QTest::newRow("backspace at start")  << u"abc"_qs << 0 << QString() << QStringList{"Backspace"};
    // Position 3 is after "a" and the emoji's two units; Backspace must remove both units at once.
    QTest::newRow("backspace, surrogate pair") << u"a😀b"_qs << 3 << QString() << QStringList{"Backspace"};
    // Position 5 counts "a" plus two units for the thumb and two for the skin tone; Backspace
    // there is compared with what the line edit removes.
    QTest::newRow("backspace, skin tone") << u"a👍🏽b"_qs << 5 << QString() << QStringList{"Backspace"};
    QTest::newRow("delete")              << u"abc"_qs << 1 << QString() << QStringList{"Delete"};
    QTest::newRow("delete at the end")   << u"abc"_qs << 3 << QString() << QStringList{"Delete"};
    // From position 1, Delete takes the thumb together with its skin tone, four units, if the
    // field agrees with the line edit.
    QTest::newRow("delete, skin tone")   << u"a👍🏽b"_qs << 1 << QString() << QStringList{"Delete"};
    QTest::newRow("delete, family")      << u"x"_qs + family + u"y"_qs << 1 << QString() << QStringList{"Delete"};
    QTest::newRow("ctrl+backspace")      << u"abc def"_qs << 7 << QString() << QStringList{"Ctrl+Backspace"};
    QTest::newRow("ctrl+delete")         << u"abc def"_qs << 0 << QString() << QStringList{"Ctrl+Delete"};
    QTest::newRow("backspace over a selection") << u"abc def"_qs << 0 << QString() << QStringList{"Shift+Right", "Shift+Right", "Backspace"};
    QTest::newRow("select all and type") << u"abc"_qs << 1 << QString() << QStringList{"Ctrl+A", "type:x"};
    // The undo rows check how keys are grouped into undo steps: consecutive typing or deleting is
    // one step, while a cursor move or a switch between typing and deleting starts a new one.
    QTest::newRow("typing undone at once") << QString() << 0 << QString() << QStringList{"type:abc", "Ctrl+Z"};
    QTest::newRow("typing after a move is a step of its own") << QString() << 0 << QString() << QStringList{"type:ab", "Left", "type:c", "Ctrl+Z"};
    QTest::newRow("backspaces undone at once") << u"abcdef"_qs << 6 << QString() << QStringList{"Backspace", "Backspace", "Backspace", "Ctrl+Z"};
    QTest::newRow("deletes undone at once") << u"abcdef"_qs << 1 << QString() << QStringList{"Delete", "Delete", "Ctrl+Z"};
    QTest::newRow("typing and backspace undone in turn") << QString() << 0 << QString() << QStringList{"type:abc", "Backspace", "Ctrl+Z"};
    QTest::newRow("undo twice")          << QString() << 0 << QString() << QStringList{"type:ab", "Left", "type:c", "Ctrl+Z", "Ctrl+Z"};
    QTest::newRow("undo with nothing to undo") << u"abc"_qs << 1 << QString() << QStringList{"Ctrl+Z"};
    QTest::newRow("redo with ctrl+shift+z") << QString() << 0 << QString() << QStringList{"type:ab", "Ctrl+Z", "Ctrl+Shift+Z"};
    QTest::newRow("redo with ctrl+y")    << QString() << 0 << QString() << QStringList{"type:ab", "Ctrl+Z", "Ctrl+Y"};
    QTest::newRow("typing drops the redo") << QString() << 0 << QString() << QStringList{"type:ab", "Ctrl+Z", "type:c", "Ctrl+Y"};
    QTest::newRow("copy")                << u"abc def"_qs << 0 << QString() << QStringList{"Shift+End", "Ctrl+C"};
    // With nothing selected Ctrl+C must leave the clipboard alone, so it is filled with a known
    // text first to show it did not change.
    QTest::newRow("copy without a selection") << u"abc"_qs << 0 << u"before"_qs << QStringList{"Ctrl+C"};
    QTest::newRow("cut and paste")       << u"abc def"_qs << 0 << QString() << QStringList{"Ctrl+Shift+Right", "Ctrl+X", "End", "Ctrl+V"};
    QTest::newRow("cut undone")          << u"abc def"_qs << 0 << QString() << QStringList{"Ctrl+Shift+Right", "Ctrl+X", "Ctrl+Z"};
    // The clipboard holds a line feed, a CR LF pair and a Unicode line separator; whatever the
    // line edit keeps of them on paste, the field must keep too.
    QTest::newRow("paste keeps line breaks") << u"ab"_qs << 1 << u"x\ny\r\nz\u2028"_qs << QStringList{"Ctrl+V"};
    QTest::newRow("paste over a selection, undone") << u"abc"_qs << 0 << u"XY"_qs << QStringList{"Ctrl+A", "Ctrl+V", "Ctrl+Z"};
    QTest::newRow("paste, type, undo") << u"ab"_qs << 2 << u"XY"_qs << QStringList{"Ctrl+V", "type:z", "Ctrl+Z"};
    QTest::newRow("shift+insert pastes") << u"ab"_qs << 2 << u"XY"_qs << QStringList{"Shift+Ins"};
    QTest::newRow("ctrl+insert copies")  << u"abc"_qs << 0 << QString() << QStringList{"Shift+End", "Ctrl+Ins"};
    QTest::newRow("shift+delete cuts")   << u"abc"_qs << 0 << QString() << QStringList{"Shift+End", "Shift+Del"};
    // Both the main Return key and the keypad Enter are tried; neither may change the text.
    QTest::newRow("enter does nothing")  << u"abc"_qs << 1 << QString() << QStringList{"Return", "Enter"};
    QTest::newRow("chinese typed")       << u"ab"_qs << 1 << QString() << QStringList{"type:砚川"};
    // clang-format on
}

// The same keys in the field and in Qt's line edit leave the same text,
// cursor, selection and clipboard.
void TestLineField::keysAsInALineEdit()
{
    // Each row runs the same steps on the line edit first, then on the field, and compares all the
    // results afterwards.
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, steps);

    // Puts the row's clipboard back before each widget, because the line edit's run may have
    // copied or cut into it.
    const auto start = [&](QWidget *w) {
        QGuiApplication::clipboard()->setText(clipboard);
        w->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(w->hasFocus());
    };
    // Focus is given before setting text and cursor, so a selection made by gaining focus cannot
    // survive into the steps.
    start(edit_);
    edit_->setText(text);
    edit_->setCursorPosition(cursor);
    run(edit_, steps);
    // Everything the line edit ended with is saved now, since the field's run will change the
    // clipboard again; the trailing underscore on text_ keeps it apart from the fetched starting
    // text.
    const QString clipped = QGuiApplication::clipboard()->text();
    const QString text_ = edit_->text(), selected = edit_->selectedText();
    // selectionStart is -1 when nothing is selected, so the field must also give -1 in that case
    // for the comparison to pass.
    const qsizetype position = edit_->cursorPosition(), selectionStart = edit_->selectionStart();

    start(field_);
    field_->setText(text);
    field_->setCursorPosition(cursor);
    run(field_, steps);

    QCOMPARE(field_->text(), text_);
    QCOMPARE(field_->cursorPosition(), position);
    QCOMPARE(field_->selectedText(), selected);
    QCOMPARE(field_->selectionStart(), selectionStart);
    // Compared last, after the field's own run, so it shows that the field copies or cuts to the
    // clipboard exactly what the line edit did.
    QCOMPARE(QGuiApplication::clipboard()->text(), clipped);
}

void TestLineField::looksAsALineEdit_data()
{
    // The text shown in both widgets, and whether each is pictured while it has the focus and so
    // shows a cursor.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("focused");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("digits") << u"8"_qs << false;
    QTest::newRow("a tag value") << u"arcurl title"_qs << false;
    QTest::newRow("Chinese") << u"砚川标签"_qs << false;
    // After setText the cursor is at the end, so a text wider than the field is shown scrolled to
    // its end in both widgets.
    QTest::newRow("longer than the field, scrolled to its end") << u"{dede:arclist row='10' titlelen='30'}"_qs << false;
    QTest::newRow("focused, the cursor at the end") << u"12 34"_qs << true;
    QTest::newRow("focused, empty") << QString() << true;
}

// Drawn pixel for pixel as the line edit: frame, background, text, cursor.
void TestLineField::looksAsALineEdit()
{
    QFETCH(QString, text);
    QFETCH(bool, focused);
    edit_->setText(text);
    field_->setText(text);
    // Neither widget may hold the focus unless the row asks for it, otherwise one picture could
    // show a cursor and the other not.
    field_->clearFocus();
    edit_->clearFocus();
    const auto picture = [focused](QWidget *w) {
        if (focused) {
            w->setFocus(Qt::OtherFocusReason);
            // QTRY_VERIFY returns nothing when it fails, which the outer lambda returning an image
            // cannot do, so it is wrapped in a lambda of its own that returns void.
            [&] { QTRY_VERIFY(w->hasFocus()); }();
        }
        return w->grab().toImage();
    };
    // With a flash time of 0 the cursor does not blink, so it shows steadily in both pictures.
    QGuiApplication::styleHints()->setCursorFlashTime(0);  // no blinking between the two pictures
    const QImage edit = picture(edit_);
    const QImage field = picture(field_);
    // The pictures are saved only when this environment variable is set, one pair per data row
    // named by its tag, to look at the two side by side.
    if (qEnvironmentVariableIsSet("LINE_FIELD_PICTURES")) {
        edit.save(u"/tmp/lf-edit-%1.png"_qs.arg(QTest::currentDataTag()));
        field.save(u"/tmp/lf-field-%1.png"_qs.arg(QTest::currentDataTag()));
    }
    // Set back to 1000 ms before comparing, since a failed QCOMPARE returns at once and would
    // otherwise leave blinking off for the tests that follow.
    QGuiApplication::styleHints()->setCursorFlashTime(1000);
    QCOMPARE(field, edit);
}

void TestLineField::controlCharactersDrawnAsSpacesAndKept()
{
    // A C0 control, a line feed and a Unicode line separator stand between the letters.
    const QString typed = u"a"_qs + QChar(0x01) + u"b"_qs + QChar(0x0A) + u"c"_qs + QChar(0x2028) + u"d"_qs;
    field_->setText(typed);
    // The characters are kept in the text even though they are not drawn as themselves.
    QCOMPARE(field_->text(), typed);
    const QImage withControls = field_->grab().toImage();
    field_->setText(u"a b c d"_qs);
    // Each control character is drawn as exactly one space: the picture must equal that of the
    // same letters with plain spaces between them.
    QCOMPARE(field_->grab().toImage(), withControls);
}

void TestLineField::cursorBlinks()
{
    // A 100 ms flash time makes the cursor blink many times within the time QTRY_VERIFY waits, so
    // both the off and the on state are seen.
    QGuiApplication::styleHints()->setCursorFlashTime(100);
    field_->setText(u"abc"_qs);
    field_->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(field_->hasFocus());
    const QImage on = field_->grab().toImage();
    // Waits until a picture differs from the one taken with the cursor shown, that is, until the
    // cursor has gone off.
    QTRY_VERIFY(field_->grab().toImage() != on);  // off half a flash later
    QTRY_COMPARE(field_->grab().toImage(), on);   // and on again
    QGuiApplication::styleHints()->setCursorFlashTime(1000);
    // Without focus there is no cursor: the field looks as before it had one.
    edit_->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(!field_->hasFocus());
    const QImage unfocused = field_->grab().toImage();
    // Lets pending events and timers run once; if a blink were still scheduled, the second picture
    // could differ from the first.
    QTest::qWait(0);
    QCOMPARE(field_->grab().toImage(), unfocused);
    // The unfocused picture must also differ from the one with the cursor, showing that no cursor
    // is drawn.
    QVERIFY(unfocused != on);
}

void TestLineField::focusSelectsAndDeselectsAsALineEdit()
{
    field_->setText(u"abc"_qs);
    edit_->setText(u"xyz"_qs);
    edit_->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(edit_->hasFocus());
    // Tab into a field selects all of it.
    QTest::keyClick(edit_, Qt::Key_Backtab);
    QTRY_VERIFY(field_->hasFocus());
    QCOMPARE(field_->selectedText(), u"abc"_qs);
    // Leaving it by Tab drops the selection; the window going inactive does not.
    QTest::keyClick(field_, Qt::Key_Tab);
    QTRY_VERIFY(!field_->hasFocus());
    QVERIFY(!field_->hasSelectedText());
    field_->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(field_->hasFocus());
    field_->selectAll();
    // A focus-out event is sent directly, without taking the focus away, so only the reason
    // decides: losing focus because the window went inactive must keep the selection.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(field_, &out);
    QCOMPARE(field_->selectedText(), u"abc"_qs);
}

void TestLineField::mouseClickDragAndDoubleClick()
{
    field_->setText(u"abc def"_qs);
    field_->setFocus(Qt::OtherFocusReason);
    // Every click is at half the field's height, on the line of text.
    const int y = field_->height() / 2;
    // Two pixels in from the left edge is before the first character, so the cursor goes to 0;
    // three pixels from the right edge is past the last one, position 7 of "abc def".
    QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(2, y));
    QCOMPARE(field_->cursorPosition(), 0);
    QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(field_->width() - 3, y));
    QCOMPARE(field_->cursorPosition(), 7);
    // The same place as in the line edit.
    edit_->setText(u"abc def"_qs);
    // A point inside the text, taken from the width of "ab" with a few pixels added; the same
    // point is clicked in both widgets and the cursor positions must agree, whichever one that is.
    const int middle = field_->fontMetrics().horizontalAdvance(u"ab"_qs) + 5;
    QTest::mouseClick(edit_, Qt::LeftButton, {}, QPoint(middle, y));
    QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(middle, y));
    QCOMPARE(field_->cursorPosition(), edit_->cursorPosition());

    // A drag selects; Shift+click extends.
    QTest::mousePress(field_, Qt::LeftButton, {}, QPoint(2, y));
    QTest::mouseMove(field_, QPoint(middle, y));
    // A move event carrying the held left button is sent directly, so the field sees a drag
    // whatever buttons QTest::mouseMove itself reports.
    QMouseEvent move(QEvent::MouseMove, QPointF(middle, y), field_->mapToGlobal(QPointF(middle, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field_, &move);
    QTest::mouseRelease(field_, Qt::LeftButton, {}, QPoint(middle, y));
    // The drag started at position 0, so the selection is the text up to where the line edit put
    // its cursor for the same point.
    QCOMPARE(field_->selectedText(), u"abc def"_qs.left(edit_->cursorPosition()));
    // Shift+click past the end extends the selection from its anchor at 0 to position 7, selecting
    // all of it.
    QTest::mouseClick(field_, Qt::LeftButton, Qt::ShiftModifier, QPoint(field_->width() - 3, y));
    QCOMPARE(field_->selectedText(), u"abc def"_qs);

    // A double click selects the word, a third click everything.
    field_->setText(u"abc def ghi"_qs);
    // The width of "abc d" plus a few pixels lands inside the word "def".
    const int onDef = field_->fontMetrics().horizontalAdvance(u"abc d"_qs) + 5;
    QTest::mouseDClick(field_, Qt::LeftButton, {}, QPoint(onDef, y));
    QCOMPARE(field_->selectedText(), u"def"_qs);
    // This click comes right after the double click, so it counts as a third click and selects
    // everything.
    QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(onDef, y));
    QCOMPARE(field_->selectedText(), u"abc def ghi"_qs);

    // Dragging past the left edge scrolls on, beyond the laid-out slice.
    const QString huge = bigText(4'000'000);
    // setText leaves the cursor at the end of the four million characters, where the press near
    // the right edge puts it too.
    field_->setText(huge);
    QTest::mousePress(field_, Qt::LeftButton, {}, QPoint(field_->width() - 3, y));
    // Three slice margins back from the end is farther than the laid-out slice around the end
    // reaches, so getting there means the field kept scrolling past it.
    const qsizetype goal = huge.size() - 3 * ui::LineField::sliceMargin;
    // Each move to the left of the field scrolls the cursor on; the loop stops as soon as the goal
    // is passed, and the cap of 20000 moves ends it if the field stops scrolling.
    for (int i = 0; i < 20000 && field_->cursorPosition() > goal; ++i) {
        QMouseEvent left(QEvent::MouseMove, QPointF(-5, y), field_->mapToGlobal(QPointF(-5, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field_, &left);
    }
    QVERIFY(field_->cursorPosition() <= goal);
    // The drag began at the end, so the selection runs from the cursor to the end of the text.
    QCOMPARE(field_->selectedText(), huge.mid(field_->cursorPosition()));
    QTest::mouseRelease(field_, Qt::LeftButton, {}, QPoint(-5, y));
}

void TestLineField::contextMenuInQtsOwnWords()
{
    LineEditTranslator chinese;
    // The translator is installed only while the menu is made, so captions come from it at
    // creation, and removed straight after so that no other test sees it.
    QCoreApplication::installTranslator(&chinese);
    field_->setText(u"abc"_qs);
    // Selecting "a" and filling the clipboard makes Cut, Copy, Delete and Paste applicable.
    field_->setSelection(0, 1);
    QGuiApplication::clipboard()->setText(u"XY"_qs);
    std::unique_ptr<QMenu> menu(field_->createContextMenu());
    QCoreApplication::removeTranslator(&chinese);

    QStringList captions;
    QList<bool> enabled;
    for (QAction *a : menu->actions()) {
        // Only the part before a tab is kept, dropping any shortcut text the caption carries.
        captions << a->text().section(u'\t', 0, 0);
        enabled << a->isEnabled();
    }
    // Separators have no text and appear as empty strings, so the list has nine entries.
    QCOMPARE(captions,
             (QStringList{u"撤消(&U)"_qs, u"恢复(&R)"_qs, QString(), u"剪切(&T)"_qs, u"复制(&C)"_qs, u"粘贴(&P)"_qs,
                          u"删除"_qs, QString(), u"选择全部"_qs}));
    // With no edit made since setText, Undo and Redo are disabled; separators report themselves
    // enabled.
    QCOMPARE(enabled, (QList<bool>{false, false, true, true, true, true, true, true, true}));

    // Actions are found by object name, so the checks do not depend on the translated captions.
    const auto action = [&](const char *name) { return menu->findChild<QAction *>(QLatin1String(name)); };
    // Delete removes the selected "a"; Paste then inserts the clipboard's "XY" at the cursor,
    // which is at 0.
    action("edit-delete")->trigger();
    QCOMPARE(field_->text(), u"bc"_qs);
    action("edit-paste")->trigger();
    QCOMPARE(field_->text(), u"XYbc"_qs);
    menu.reset(field_->createContextMenu());  // an action is enabled or not as the menu opens
    // Undo takes back the paste only, leaving "bc".
    action("edit-undo")->trigger();
    QCOMPARE(field_->text(), u"bc"_qs);
    action("select-all")->trigger();
    QCOMPARE(field_->selectedText(), u"bc"_qs);

    // With nothing selected and an empty field, only Paste is offered.
    field_->clear();
    field_->clear();  // twice: the first clear is an undo step
    std::unique_ptr<QMenu> empty(field_->createContextMenu());
    QStringList offered;
    // Separators are enabled too, so they are filtered out as well as the disabled actions.
    for (QAction *a : empty->actions())
        if (a->isEnabled() && !a->isSeparator())
            offered << a->objectName();
    // Undo stays offered because the clears left history; Paste because the clipboard still holds
    // "XY".
    QCOMPARE(offered, (QStringList{u"edit-undo"_qs, u"edit-paste"_qs}));
}

void TestLineField::inputMethodPreeditAndCommit()
{
    field_->setText(u"ab"_qs);
    field_->setCursorPosition(1);
    field_->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(field_->hasFocus());
    // The cursor rectangle before composing, to measure how far composed text pushes the cursor.
    const QRect before = field_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Blinking is off so that the plain picture shows the cursor steadily and differs from the
    // later one only by the composition.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    const QImage plain = field_->grab().toImage();
    // Counts textChanged emissions: composing must emit none, committing exactly one.
    QSignalSpy changed(field_, &ui::LineField::textChanged);

    // Composing: shown at the cursor, not part of the text.
    QInputMethodEvent compose(u"zhong"_qs, {});
    QApplication::sendEvent(field_, &compose);
    QCOMPARE(field_->text(), u"ab"_qs);
    QCOMPARE(field_->preeditText(), u"zhong"_qs);
    QCOMPARE(changed.count(), 0);
    const QRect composing = field_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The cursor moved right by exactly the width of the composed text.
    QCOMPARE(composing.x() - before.x(), field_->fontMetrics().horizontalAdvance(u"zhong"_qs));
    QVERIFY(field_->grab().toImage() != plain);  // drawn
    // Blinking is restored here, before the commit steps, so a failure after this point does not
    // leave it off.
    QGuiApplication::styleHints()->setCursorFlashTime(1000);

    // Committed: in the text, the cursor after it, one undo step.
    QInputMethodEvent commit;
    // A commit with no replacement inserts at the cursor, position 1, giving "a中b" with the cursor
    // at 2, and clears the composition.
    commit.setCommitString(u"中"_qs);
    QApplication::sendEvent(field_, &commit);
    QCOMPARE(field_->text(), u"a中b"_qs);
    QCOMPARE(field_->preeditText(), QString());
    QCOMPARE(field_->cursorPosition(), 2);
    QCOMPARE(changed.count(), 1);

    // An input method that replaces the text before the cursor.
    QInputMethodEvent replace;
    // The replacement starts one character before the cursor and spans one character, so it
    // replaces "中" and leaves the cursor after the new character, still at 2.
    replace.setCommitString(u"文"_qs, -1, 1);
    QApplication::sendEvent(field_, &replace);
    QCOMPARE(field_->text(), u"a文b"_qs);
    QCOMPARE(field_->cursorPosition(), 2);
    // The replacement and the commit are separate undo steps: the first undo restores "a中b", the
    // second "ab".
    field_->undo();
    QCOMPARE(field_->text(), u"a中b"_qs);
    field_->undo();
    QCOMPARE(field_->text(), u"ab"_qs);

    // A selection is replaced by what is composed.
    field_->selectAll();
    // Composing while everything is selected removes the selection at once, leaving an empty text
    // that shows only the composition.
    QInputMethodEvent over(u"x"_qs, {});
    QApplication::sendEvent(field_, &over);
    QCOMPARE(field_->text(), QString());
    QCOMPARE(field_->preeditText(), u"x"_qs);
}

// An input method gets a window of text around the cursor, with the cursor
// and anchor counted within it.
void TestLineField::inputMethodSurroundingTextOfAHugeText()
{
    // Eight mebi-units, 8,388,608 UTF-16 units, far more than an input method is offered at once.
    const QString text = bigText(8 << 20);
    field_->setText(text);
    // The start, near the start, the middle, near the end and the very end, so the window around
    // the cursor is checked where it must be clipped on either side.
    for (qsizetype at : {qsizetype(0), qsizetype(5), text.size() / 2, text.size() - 3, text.size()}) {
        // At 0 the selection runs forward three characters, leaving the cursor at 3; elsewhere a
        // length of -3 leaves the anchor at `at` and the cursor three before it, so at 5 the
        // cursor is at 2 and the anchor at 5.
        field_->setSelection(at, at == 0 ? 3 : -3);
        const QString around = field_->inputMethodQuery(Qt::ImSurroundingText).toString();
        const int cursor = field_->inputMethodQuery(Qt::ImCursorPosition).toInt();
        const int anchor = field_->inputMethodQuery(Qt::ImAnchorPosition).toInt();
        QVERIFY(around.size() <= 1024);
        // The reported cursor position counts from the window's start, so subtracting it from the
        // absolute cursor gives where the window begins in the whole text.
        const qsizetype from = field_->cursorPosition() - cursor;
        QCOMPARE(around, text.mid(from, around.size()));
        // The anchor is counted within the same window, so the window's start plus the anchor must
        // land back on `at`.
        QCOMPARE(from + anchor, at);
        QCOMPARE(field_->inputMethodQuery(Qt::ImAbsolutePosition).toLongLong(), field_->cursorPosition());
        QCOMPARE(field_->inputMethodQuery(Qt::ImCurrentSelection).toString(), field_->selectedText());
    }
}

void TestLineField::accessibleAsEditableText()
{
    // The accessible name and text are set before the interface is queried, which then must report
    // both.
    field_->setAccessibleName(u"调用条数"_qs);
    field_->setText(u"row"_qs);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(field_);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::EditableText);
    QCOMPARE(a->text(QAccessible::Name), u"调用条数"_qs);
    QCOMPARE(a->text(QAccessible::Value), u"row"_qs);
    QVERIFY(a->state().editable);
    QAccessibleTextInterface *t = a->textInterface();
    QVERIFY(t);
    QCOMPARE(t->characterCount(), 3);
    // setText leaves the cursor at the end, after the third character.
    QCOMPARE(t->cursorPosition(), 3);
    // Selection number 0, from 0 to 2, selects "ro".
    t->setSelection(0, 0, 2);
    QCOMPARE(field_->selectedText(), u"ro"_qs);
    QVERIFY(a->editableTextInterface());
    // Inserting at 3, the end, appends the letter.
    a->editableTextInterface()->insertText(3, u"s"_qs);
    QCOMPARE(field_->text(), u"rows"_qs);
    a->setText(QAccessible::Value, u"8"_qs);
    QCOMPARE(field_->text(), u"8"_qs);

    // A combo box's field goes by the combo box's name.
    ui::ComboField combo(host_);
    combo.setAccessibleName(u"排序"_qs);
    combo.field()->setText(u"rand"_qs);
    QAccessibleInterface *c = QAccessible::queryAccessibleInterface(combo.field());
    QCOMPARE(c->role(), QAccessible::EditableText);
    QCOMPARE(c->text(QAccessible::Name), u"排序"_qs);
    QCOMPARE(c->text(QAccessible::Value), u"rand"_qs);
}

// Showing, scrolling and editing a text of 50 million characters lays out
// about as much as a short text needs.
void TestLineField::hugeTextLaysOutOnlyASlice()
{
    // Eight slice margins is the most that laying out one slice may take; charactersLaidOut only
    // grows, so each check measures the difference from a count taken just before.
    const qsizetype bound = 8 * ui::LineField::sliceMargin;
    field_->setText(u"12 34"_qs);
    qsizetype before = field_->charactersLaidOut();
    // repaint draws at once rather than at the next event loop, so the layout it causes is counted
    // before the check.
    field_->repaint();
    QVERIFY(field_->charactersLaidOut() - before < bound);

    // Fifty million units, to show that the work done does not grow with the text's length.
    const QString huge = bigText(50'000'000);
    before = field_->charactersLaidOut();
    field_->setText(huge);
    field_->repaint();
    // On failure the message gives the count actually laid out.
    QVERIFY2(field_->charactersLaidOut() - before < bound,
             qPrintable(QString::number(field_->charactersLaidOut() - before)));
    field_->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(field_->hasFocus());
    before = field_->charactersLaidOut();
    // Each step moves the cursor far across or near the ends of the text and is drawn straight
    // away, so five slices at most may be laid out in all.
    for (const char *step : {"Home", "Ctrl+Right", "End", "Ctrl+Left", "Shift+Left"}) {
        run(field_, {QString::fromLatin1(step)});
        field_->repaint();
    }
    QVERIFY2(field_->charactersLaidOut() - before < 5 * bound,
             qPrintable(QString::number(field_->charactersLaidOut() - before)));
    // Moving and selecting must not change the text.
    QCOMPARE(field_->text(), huge);
}

void TestLineField::hugeTextEditedAtEitherEnd()
{
    // Chinese only: characters of whole-pixel widths, so that where a slice
    // starts does not move the glyphs by a fraction of a pixel.
    const QString huge = u"砚川标签值"_qs.repeated(4'000'000);
    // Twenty million units of the five characters repeated.
    field_->setText(huge);
    field_->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(field_->hasFocus());
    // Typing at the end: the cursor goes there and the view follows it.
    run(field_, {u"End"_qs, u"type:xyz"_qs});
    QCOMPARE(field_->text(), huge + u"xyz"_qs);
    // The cursor stands after the three typed letters.
    QCOMPARE(field_->cursorPosition(), huge.size() + 3);
    const QImage atEnd = field_->grab().toImage();
    // ... and at the start, then both undone.
    run(field_, {u"Home"_qs, u"type:a"_qs, u"Ctrl+Z"_qs, u"Ctrl+Z"_qs});
    QCOMPARE(field_->text(), huge);
    QVERIFY(field_->grab().toImage() != atEnd);
    // The end looks as the end of a short text with the same ending.
    run(field_, {u"End"_qs, u"type:xyz"_qs});
    ui::LineField shortField(host_);
    shortField.setGeometry(field_->geometry());
    // The last two hundred characters plus "xyz" are far more than the field's width shows, so its
    // end looks the same as the huge text's end; setText leaves its cursor at the end, as typing
    // left the huge field's.
    shortField.setText(huge.right(200) + u"xyz"_qs);
    shortField.show();
    shortField.setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(shortField.hasFocus());
    QCOMPARE(shortField.grab().toImage(), atEnd);
    // Pasted over all of it, and back by undo.
    QGuiApplication::clipboard()->setText(u"8"_qs);
    run(&shortField, {u"Ctrl+A"_qs});
    // Select all and paste replaces all twenty million units with "8", and a single undo must
    // bring the whole text back.
    run(field_, {u"Ctrl+A"_qs, u"Ctrl+V"_qs});
    QCOMPARE(field_->text(), u"8"_qs);
    run(field_, {u"Ctrl+Z"_qs});
    QCOMPARE(field_->text(), huge + u"xyz"_qs);
}

void TestLineField::sliceBoundariesKeepClusters_data()
{
    QTest::addColumn<QString>("text");
    const auto repeat = [](const QString &unit, int n) { return unit.repeated(n); };
    // Each row is a text where grapheme clusters span several code units, for checking the
    // functions that find where a slice may start and end.
    QTest::newRow("emoji families") << repeat(u"👨‍👩‍👧‍👦"_qs, 60);
    // One regional indicator before the pairs shifts how every later pair combines into a flag.
    QTest::newRow("flags after an odd indicator") << u"🇨"_qs + repeat(u"🇨🇳"_qs, 80);
    QTest::newRow("flags") << repeat(u"🇨🇳🇯🇵"_qs, 60);
    // Three hundred combining marks on one letter form a single long cluster.
    QTest::newRow("a long run of combining marks") << u"ab"_qs + QString(300, QChar(0x0301)) + u"cd"_qs;
    QTest::newRow("ZWJ runs") << repeat(u"a\u200D\u200D\u200D👍🏽\u0301"_qs, 40);
    // Each unit is a letter, a valid surrogate pair, a lone low surrogate and a lone high
    // surrogate.
    QTest::newRow("lone surrogates") << repeat(u"x"_qs + QChar(0xD83D) + QChar(0xDE00) + QChar(0xDE00) + QChar(0xD800),
                                               60);
    // CR LF is one cluster while a lone CR, a lone LF and the control each stand alone.
    QTest::newRow("CR LF and controls") << repeat(u"a\r\n\r\r\n\n\u0001"_qs, 60);
    // Leading, vowel and trailing jamo join into one syllable cluster, followed by a leading jamo
    // that starts the next.
    QTest::newRow("Hangul jamo") << repeat(u"\u1100\u1161\u11A8\u1100"_qs, 60);
}

// A slice starts and ends only where the whole text has a cluster boundary.
void TestLineField::sliceBoundariesKeepClusters()
{
    QFETCH(QString, text);
    // The reference boundaries come from QTextBoundaryFinder over the whole text, independent of
    // the field's functions.
    const QList<qsizetype> starts = wholeTextStarts(text);
    for (qsizetype p = 0; p <= text.size(); ++p) {
        // The start must be exactly the last whole-text boundary at or before p.
        const qsizetype start = ui::graphemeStartAtOrBefore(text, p);
        QVERIFY2(start == starts[p], qPrintable(u"at %1: %2, not %3"_qs.arg(p).arg(start).arg(starts[p])));
        const qsizetype end = ui::graphemeEndAtOrAfter(text, p);
        // The end must be a whole-text boundary not before p, and starts[end - 1] being at or
        // before p means no boundary lies strictly between p and end, so it is the first one after
        // p.
        QVERIFY2(end >= p && starts[end] == end && (end == p || starts[end - 1] <= p),
                 qPrintable(u"end at %1: %2"_qs.arg(p).arg(end)));
    }
    // A field showing a slice of it keeps it whole and draws it.
    field_->setText(text.repeated(8));
    field_->setFocus(Qt::OtherFocusReason);
    run(field_, {u"Home"_qs, u"Ctrl+Right"_qs, u"End"_qs, u"Left"_qs, u"Shift+Left"_qs});
    field_->repaint();
    QCOMPARE(field_->text(), text.repeated(8));
}

// In the main window the field takes neither Enter nor Esc: Enter does
// nothing, Esc closes the window; Tab moves the focus on.
void TestLineField::windowKeepsEnterEscAndTab()
{
    // A whole application window of its own, not the host used by the other tests.
    testing::App app;
    app.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app.window));
    auto *field = app.window.control<ui::LineField>("编辑框4");
    QVERIFY(field);
    field->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(field->hasFocus());
    const QString output = testing::outputText(app.window);
    // Typing changes the field, so that Return and Enter below are checked on a field with a
    // value.
    QTest::keyClicks(field, u"8"_qs);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter);
    QCOMPARE(field->text(), u"8"_qs);
    // The output box still shows what it showed before the keys, so Return and Enter triggered
    // nothing in the window.
    QCOMPARE(testing::outputText(app.window), output);
    QVERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Tab);
    QTRY_VERIFY(!field->hasFocus());
    field->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(field->hasFocus());
    // The field lets Esc through and the window closes.
    QTest::keyClick(field, Qt::Key_Escape);
    QTRY_VERIFY(!app.window.isVisible());
}

void TestLineField::comboLooksAsAnEditableComboBox_data()
{
    // The text put in both combo boxes' fields, and whether each is pictured while it has the
    // focus.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("focused");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("an item") << u"rand"_qs << false;
    QTest::newRow("longer than the field") << u"{dede:arclist row='10' titlelen='30'}"_qs << false;
    QTest::newRow("focused") << u"砚川"_qs << true;
}

// Frame, arrow, field and text drawn pixel for pixel as Qt's editable combo box.
void TestLineField::comboLooksAsAnEditableComboBox()
{
    QFETCH(QString, text);
    QFETCH(bool, focused);
    QComboBox qt(host_);
    qt.setEditable(true);
    ui::ComboField ours(host_);
    // The two get the same items, geometry and no current item, so only how they draw can differ.
    for (QComboBox *c : {&qt, static_cast<QComboBox *>(&ours)}) {
        c->addItems({u"default"_qs, u"month"_qs, u"rand"_qs});
        c->setGeometry(150, 10, 100, 20);
        c->setCurrentIndex(-1);
        c->show();
    }
    // The Qt combo box takes the text through setEditText, ours through its field.
    qt.setEditText(text);
    ours.field()->setText(text);
    // The focus is first moved to the field of the host, so that neither combo box shows a cursor
    // unless the row asks for focus.
    field_->setFocus(Qt::OtherFocusReason);
    // Blinking is off while the pictures are taken and set back before the comparison, which
    // returns on failure.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    const auto picture = [focused](QWidget *w) {
        if (focused) {
            w->setFocus(Qt::OtherFocusReason);
            // Wrapped in a void lambda for the same reason as in looksAsALineEdit.
            [&] { QTRY_VERIFY(w->hasFocus()); }();
        }
        return w->grab().toImage();
    };
    const QImage expected = picture(&qt);
    const QImage actual = picture(&ours);
    QGuiApplication::styleHints()->setCursorFlashTime(1000);
    QCOMPARE(actual, expected);
}

// Picked from the list, with the arrow keys or again after an edit, an item
// is what the field shows; typing edits it; a huge value lays out as a slice.
void TestLineField::comboWritesPickedItemsIntoItsField()
{
    ui::ComboField combo(host_);
    combo.addItems({u"default"_qs, u"month"_qs, u"rand"_qs});
    // No item is current and the field is cleared, so the first Down picks the first item.
    combo.setCurrentIndex(-1);
    combo.setGeometry(150, 10, 100, 20);
    combo.show();
    ui::LineField *field = combo.field();
    field->setText(QString());
    // Focus given to the combo box must end up in its field.
    combo.setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());

    // Down steps through the items: first "default" at index 0, then "month" at index 1.
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(field->text(), u"default"_qs);
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(field->text(), u"month"_qs);
    // Typing after the item edits its text but leaves the current index at 1.
    testing::typeText(field, u"ly"_qs);
    QCOMPARE(field->text(), u"monthly"_qs);
    QCOMPARE(combo.currentIndex(), 1);

    combo.showPopup();
    QAbstractItemView *list = combo.view();
    QTRY_VERIFY(list->isVisible());
    // The row of "month", the item that is already current, is clicked so the field must show it
    // again in place of the edited text.
    const QRect month = list->visualRect(combo.model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, month.center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(field->text(), u"month"_qs);

    // F4 drops the list; Enter and Esc are not the field's.
    QTest::keyClick(field, Qt::Key_F4);
    QTRY_VERIFY(list->isVisible());
    // The popup is closed directly before checking Enter, so the key reaches the field and not the
    // list.
    combo.hidePopup();
    // The key event is sent directly so that whether it was accepted can be read afterwards: the
    // field must leave Enter unaccepted for the window.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QVERIFY(!enter.isAccepted());
    QCOMPARE(field->text(), u"month"_qs);

    const QString huge = bigText(50'000'000);
    // Measured as in hugeTextLaysOutOnlyASlice, drawing the whole combo box this time.
    const qsizetype before = field->charactersLaidOut();
    field->setText(huge);
    combo.repaint();
    QVERIFY(field->charactersLaidOut() - before < 8 * ui::LineField::sliceMargin);
    QCOMPARE(field->text(), huge);
}

// Creates the application object, runs every test function of the class and returns the result.
QTEST_MAIN(TestLineField)
#include "test_line_field.moc"
