// Keys of the whole main window, whichever control has the focus: Ctrl+Tab,
// Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp switch the tag pages, wrapping at
// either end; F10 opens the first menu, and the arrows move along the menu bar;
// Esc closes the window it is pressed in and no other.
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include "helpers.h"
#include "ui/view/check_window.h"
#include "ui/view/code_editor.h"
#include "ui/view/search_box.h"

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

// The window that Esc should close.
enum Closes { MainWindowCloses, ModalCloses, SearchBoxCloses, CheckerCloses };

// A click as the window system delivers it, so that a window blocked by a
// modal one refuses it, as it refuses the user's mouse.
void systemClick(QWidget *w)
{
    QWidget *top = w->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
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
    void escClosesOneWindow_data();
    void escClosesOneWindow();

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

void TestKeyboard::escClosesOneWindow_data()
{
    QTest::addColumn<QByteArray>(
        "opener");  // a key pressed in the main window, or a button; none: the main window alone
    QTest::addColumn<QByteArray>("escTo");  // a control of the window; none: the focused widget; "(window)": the window
    QTest::addColumn<int>("closes");
    QTest::addColumn<bool>("mainStays");     // the main window stays open
    QTest::addColumn<bool>("plainEscOnly");  // Shift+Esc leaves it open (the search box takes any Esc)

    // clang-format off
    QTest::newRow("main window, output box")  << QByteArray()         << QByteArray("编辑框1")  << int(MainWindowCloses) << false << true;
    QTest::newRow("main window, field")       << QByteArray()         << QByteArray("编辑框4")  << int(MainWindowCloses) << false << true;
    QTest::newRow("main window, radio")       << QByteArray()         << QByteArray("单选框5")  << int(MainWindowCloses) << false << true;
    QTest::newRow("main window, push button") << QByteArray()         << QByteArray("按钮2")    << int(MainWindowCloses) << false << true;
    QTest::newRow("search box")               << QByteArray("Ctrl+F") << QByteArray()           << int(SearchBoxCloses)  << true << false;
    QTest::newRow("checker")                  << QByteArray("F7")     << QByteArray()           << int(CheckerCloses)    << true << true;
    // The pickers, with Esc to a focused radio button or to the window.
    QTest::newRow("OrderbyPicker, radio")     << QByteArray("按钮5")  << QByteArray("单选框6")  << int(ModalCloses) << true << true;
    QTest::newRow("OrderbyPicker, window")    << QByteArray("按钮5")  << QByteArray("(window)") << int(ModalCloses) << true << true;
    QTest::newRow("FlagPicker, radio")        << QByteArray("按钮30") << QByteArray("单选框2")  << int(ModalCloses) << true << true;
    QTest::newRow("FlagPicker, window")       << QByteArray("按钮30") << QByteArray("(window)") << int(ModalCloses) << true << true;
    QTest::newRow("LinkTypePicker, radio")    << QByteArray("按钮9")  << QByteArray("单选框2")  << int(ModalCloses) << true << true;
    QTest::newRow("LinkTypePicker, window")   << QByteArray("按钮9")  << QByteArray("(window)") << int(ModalCloses) << true << true;
    QTest::newRow("PageCountPicker, radio")   << QByteArray("按钮17") << QByteArray("单选框3")  << int(ModalCloses) << true << true;
    QTest::newRow("PageCountPicker, window")  << QByteArray("按钮17") << QByteArray("(window)") << int(ModalCloses) << true << true;
    // The demo windows.
    QTest::newRow("ArticleListDemo")          << QByteArray("按钮8")  << QByteArray("(window)") << int(ModalCloses) << true << true;
    QTest::newRow("ArticlePageDemo")          << QByteArray("按钮14") << QByteArray("(window)") << int(ModalCloses) << true << true;
    QTest::newRow("SoftwarePageDemo")         << QByteArray("按钮13") << QByteArray("(window)") << int(ModalCloses) << true << true;
    QTest::newRow("SearchListDemo")           << QByteArray("按钮4")  << QByteArray("(window)") << int(ModalCloses) << true << true;
    QTest::newRow("CommentListDemo")          << QByteArray("按钮20") << QByteArray("(window)") << int(ModalCloses) << true << true;
    QTest::newRow("PageListDemo")             << QByteArray("按钮18") << QByteArray("(window)") << int(ModalCloses) << true << true;
    // clang-format on
}

// Esc (Shift+Esc is not Esc) closes the window it is pressed in, whichever
// control has the focus, and nothing else: the main window stays as it was
// and takes clicks again; a search box or checker opened again starts afresh;
// and Esc in the main window then closes it.
void TestKeyboard::escClosesOneWindow()
{
    QFETCH(QByteArray, opener);
    QFETCH(QByteArray, escTo);
    QFETCH(int, closes);
    QFETCH(bool, mainStays);
    QFETCH(bool, plainEscOnly);
    QVERIFY(showActive());
    const QString before = testing::outputText(window());
    int page = -1;  // the main window's page when Esc is pressed
    QWidget *output = window().control("编辑框1");

    // Presses Shift+Esc, then Esc, in `top`, which Esc should close.
    QPointer<QWidget> closing;
    bool pressed = false;
    const auto pressEsc = [&](QWidget *top) {
        closing = top;
        page = window().tabControl()->currentIndex();
        QWidget *target = escTo == "(window)" ? nullptr
            : escTo.isEmpty()                 ? top->focusWidget()
                                              : qobject_cast<ui::Window *>(top)->control(view(escTo));
        QVERIFY(escTo == "(window)" || target);
        if (target)
            target->setFocus();
        if (plainEscOnly) {
            if (target)
                QTest::keyClick(target, Qt::Key_Escape, Qt::ShiftModifier);
            else
                QTest::keyClick(top->windowHandle(), Qt::Key_Escape, Qt::ShiftModifier);
            QVERIFY(closing && closing->isVisible());
        }
        if (target)
            QTest::keyClick(target, Qt::Key_Escape);
        else
            QTest::keyClick(top->windowHandle(), Qt::Key_Escape);
        // Closing deletes a window, possibly already inside keyClick.
        QTRY_VERIFY(!closing || !closing->isVisible());
        QCOMPARE(window().isVisible(), mainStays);
        pressed = true;
    };

    if (closes == MainWindowCloses) {
        pressEsc(&window());
    } else if (closes == ModalCloses) {
        QVERIFY(testing::withModal(
            runtime(), [&] { testing::clickControl(window(), view(opener)); }, [&](ui::Window &w) { pressEsc(&w); }));
    } else {
        QTest::keyClick(output, QKeySequence(QString::fromLatin1(opener))[0].key(),
                        QKeySequence(QString::fromLatin1(opener))[0].keyboardModifiers());
        QWidget *opened = closes == SearchBoxCloses ? static_cast<QWidget *>(window().findChild<ui::SearchBox *>())
                                                    : runtime().checker();
        QVERIFY(opened);
        if (auto *checker = qobject_cast<ui::CheckWindow *>(opened)) {
            checker->editor()->setPlainText(u"<ul>{dede:arclsit row='5'}{/dede:arclsit}</ul>"_qs);
            checker->recheck();
            QVERIFY(!checker->findings().isEmpty());
            checker->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(checker));
            checker->editor()->setFocus();
        } else {
            auto *box = static_cast<ui::SearchBox *>(opened);
            QTRY_VERIFY(box->lineEdit()->hasFocus());
            QTest::keyClicks(box->lineEdit(), u"typeid"_qs);
            QVERIFY(box->resultList()->model()->rowCount() > 0);
        }
        pressEsc(opened);
    }
    QVERIFY(pressed);
    if (mainStays)
        QTRY_VERIFY(!closing);  // deleted on closing
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(runtime().modalWindow(), nullptr);
    if (!mainStays) {
        QVERIFY(platform().calls.isEmpty());
        return;
    }
    QVERIFY(!window().findChild<ui::SearchBox *>());
    QCOMPARE(runtime().checker(), nullptr);
    QCOMPARE(testing::outputText(window()), before);
    QCOMPARE(window().tabControl()->currentIndex(), page);

    // Opened again, a search box or checker starts afresh.
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    if (closes == SearchBoxCloses) {
        QTest::keyClick(output, Qt::Key_F, Qt::ControlModifier);
        auto *box = window().findChild<ui::SearchBox *>();
        QVERIFY(box);
        QTRY_VERIFY(box->lineEdit()->hasFocus());
        QCOMPARE(box->lineEdit()->text(), QString());
        QCOMPARE(box->resultList()->model()->rowCount(), 0);
        QTest::keyClick(box->lineEdit(), Qt::Key_Escape);
        QTRY_VERIFY(!window().findChild<ui::SearchBox *>());
    } else if (closes == CheckerCloses) {
        QTest::keyClick(output, Qt::Key_F7);
        QPointer<ui::CheckWindow> fresh = runtime().checker();
        QVERIFY(fresh);
        QCOMPARE(fresh->editor()->text(), QString());
        QVERIFY(fresh->findings().isEmpty());
        fresh->close();
        QTRY_VERIFY(!fresh);
    }

    // The main window takes clicks again, and Esc in it still closes it.
    systemClick(window().control("按钮2"));
    QCOMPARE(testing::outputText(window()), u"欢迎使用砚川标签工具箱！"_qs);
    output->setFocus();
    QTest::keyClick(output, Qt::Key_Escape);
    QTRY_VERIFY(!window().isVisible());
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
