// Keys of the whole main window, whichever control has the focus: Ctrl+Tab,
// Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp switch the tag pages, wrapping at
// either end; F10 opens the first menu, and the arrows move along the menu bar.
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "helpers.h"

using testing::view;

namespace {
// The text a focused control shows, or whether it is checked: what a key that
// the control took for itself would have changed.
QString stateOf(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->isChecked() ? u"checked"_qs : u"unchecked"_qs;
    if (auto *t = qobject_cast<ui::OutputBox *>(w))
        return t->text();
    return testing::captionOf(w);
}
}  // namespace

class TestKeyboard : public QObject, private testing::AppFixture {
    Q_OBJECT
private slots:
    void initTestCase() { ui::applyAppearance(*qApp); }
    void init() { openApp(); }
    void cleanup() { closeApp(); }
    void pageKeys_data();
    void pageKeys();
    void f10OpensTheFirstMenu_data();
    void f10OpensTheFirstMenu();

private:
    // Selects the page and gives the control the focus, as a click would.
    QWidget *focus(int page, const QByteArray &control);
};

QWidget *TestKeyboard::focus(int page, const QByteArray &control)
{
    if (!showActive())
        return nullptr;
    window().tabControl()->setCurrentIndex(page);
    QWidget *c = window().control(view(control));
    if (!c || !c->isVisible())
        return nullptr;
    c->setFocus(Qt::MouseFocusReason);
    if (!QTest::qWaitFor([c] { return c->hasFocus(); }))
        return nullptr;
    return QApplication::focusWidget();
}

void TestKeyboard::pageKeys_data()
{
    QTest::addColumn<QByteArray>("control");  // has the focus
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("to");
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

    QTest::newRow("Ctrl+Tab, output box") << QByteArray("编辑框1") << 0 << int(Qt::Key_Tab) << ctrl << 1;
    QTest::newRow("Ctrl+Tab wraps, output box") << QByteArray("编辑框1") << 6 << int(Qt::Key_Tab) << ctrl << 0;
    QTest::newRow("Ctrl+Tab, radio button") << QByteArray("单选框85") << 4 << int(Qt::Key_Tab) << ctrl << 5;
    // X11 sends Shift+Tab as Backtab; other platforms as Tab with Shift.
    QTest::newRow("Ctrl+Shift+Tab wraps, field")
        << QByteArray("编辑框6") << 0 << int(Qt::Key_Backtab) << ctrlShift << 6;
    QTest::newRow("Ctrl+Shift+Tab as Tab, field") << QByteArray("编辑框25") << 1 << int(Qt::Key_Tab) << ctrlShift << 0;
    QTest::newRow("Ctrl+Shift+Tab, output box") << QByteArray("编辑框1") << 3 << int(Qt::Key_Backtab) << ctrlShift << 2;
    QTest::newRow("Ctrl+PgDn, radio button") << QByteArray("单选框4") << 0 << int(Qt::Key_PageDown) << ctrl << 1;
    QTest::newRow("Ctrl+PgDn wraps, radio button")
        << QByteArray("单选框142") << 6 << int(Qt::Key_PageDown) << ctrl << 0;
    QTest::newRow("Ctrl+PgDn, output box") << QByteArray("编辑框1") << 2 << int(Qt::Key_PageDown) << ctrl << 3;
    // A combo box takes PgUp and PgDn for its items; with Ctrl they are the window's.
    QTest::newRow("Ctrl+PgDn, combo box") << QByteArray("组合框2") << 4 << int(Qt::Key_PageDown) << ctrl << 5;
    QTest::newRow("Ctrl+PgUp, combo box") << QByteArray("组合框1") << 4 << int(Qt::Key_PageUp) << ctrl << 3;
    QTest::newRow("Ctrl+PgUp wraps, output box") << QByteArray("编辑框1") << 0 << int(Qt::Key_PageUp) << ctrl << 6;
    QTest::newRow("Ctrl+PgUp, radio button") << QByteArray("单选框81") << 4 << int(Qt::Key_PageUp) << ctrl << 3;

    // Without Ctrl the keys stay the control's.
    QTest::newRow("Tab moves the focus only") << QByteArray("编辑框6") << 0 << int(Qt::Key_Tab) << 0 << 0;
    QTest::newRow("PgDn in the output box") << QByteArray("编辑框1") << 0 << int(Qt::Key_PageDown) << 0 << 0;
}

void TestKeyboard::pageKeys()
{
    QFETCH(QByteArray, control);
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, to);
    QWidget *focused = focus(from, control);
    QVERIFY(focused);
    QWidget *c = window().control(view(control));
    const QString before = stateOf(c);
    const QString output = testing::outputText(window());

    QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(window().tabControl()->currentIndex(), to);
    QVERIFY(window().tabControl()->page(to)->isVisible());
    // The control did not take the key for itself: it shows what it showed
    // before, and no snippet was written.
    QCOMPARE(stateOf(c), before);
    QCOMPARE(testing::outputText(window()), output);
    QVERIFY(window().isVisible());
}

void TestKeyboard::f10OpensTheFirstMenu_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<int>("page");
    QTest::newRow("output box") << QByteArray("编辑框1") << 0;
    QTest::newRow("combo box") << QByteArray("组合框1") << 4;
    QTest::newRow("radio button") << QByteArray("单选框4") << 0;
}

void TestKeyboard::f10OpensTheFirstMenu()
{
    QFETCH(QByteArray, control);
    QFETCH(int, page);
    QWidget *focused = focus(page, control);
    QVERIFY(focused);
    const QList<QAction *> titles = window().menuBar()->actions();
    QVERIFY(titles.size() >= 2);

    const auto openMenu = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
    QTest::keyClick(focused, Qt::Key_F10);
    QTRY_VERIFY(openMenu());
    QCOMPARE(openMenu(), titles.first()->menu());
    QCOMPARE(openMenu()->title(), u"程序"_qs);
    QCOMPARE(window().menuBar()->activeAction(), titles.first());
    // Its first item highlighted, as on a menu reached with Left or Right.
    QVERIFY(!openMenu()->actions().isEmpty());
    QCOMPARE(openMenu()->activeAction(), openMenu()->actions().first());

    // The arrows move along the menu bar, wrapping at its ends.
    QTest::keyClick(openMenu(), Qt::Key_Right);
    QTRY_COMPARE(openMenu(), titles.at(1)->menu());
    QCOMPARE(openMenu()->activeAction(), openMenu()->actions().first());
    QTest::keyClick(openMenu(), Qt::Key_Left);
    QTRY_COMPARE(openMenu(), titles.first()->menu());
    QTest::keyClick(openMenu(), Qt::Key_Left);
    QTRY_COMPARE(openMenu(), titles.last()->menu());

    // Esc closes the menu, not the window.
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    QTRY_VERIFY(!openMenu());
    QVERIFY(window().isVisible());
    QCOMPARE(window().tabControl()->currentIndex(), page);
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
