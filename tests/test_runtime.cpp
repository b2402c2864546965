// The dispatcher: one row per kind of action, each bound to a button of a
// small window of our own, clicked as a user would, and what it changes: the
// output box, a field, the platform's calls, a window opened or closed.
#include <QComboBox>
#include <QTest>

#include "fake_platform.h"
#include "helpers.h"

namespace {

using ui::ControlKind;

// clang-format off
inline constexpr ui::ControlSpec controls[] = {
//   name        kind                     parent x    y    w    h  text
    {"编辑框1",  ControlKind::EditBox,    "",   8,   8, 300,  60, "start", {}, {.multiLine = true}},
    {"编辑框2",  ControlKind::EditBox,    "",   8,  80,  60,  20, "8"},
    {"组合框1",  ControlKind::ComboBox,   "",  80,  80,  60,  20, ""},
    {"按钮1",    ControlKind::PushButton, "",   8, 110,  70,  24, "SetText"},
    {"按钮2",    ControlKind::PushButton, "",  80, 110,  70,  24, "Compose"},
    {"按钮3",    ControlKind::PushButton, "", 152, 110,  70,  24, "ShowDialog"},
    {"按钮4",    ControlKind::PushButton, "", 224, 110,  70,  24, "CopyOutput"},
    {"按钮5",    ControlKind::PushButton, "",   8, 140,  70,  24, "OpenUrl"},
    {"按钮6",    ControlKind::PushButton, "",  80, 140,  70,  24, "ShowMessage"},
    {"按钮7",    ControlKind::PushButton, "", 152, 140,  70,  24, "RunProgram"},
    {"按钮8",    ControlKind::PushButton, "", 224, 140,  70,  24, "CloseWindow"},
};
// The dialog's single radio button, whose click binding in dialogRows writes "chosen"; the
// ShowDialog row expects that text in the main window's output box.
inline constexpr ui::ControlSpec dialogControls[] = {
    {"单选框1",  ControlKind::RadioButton, "",  8,   8,  80,  20, "choice"},
};
inline constexpr ui::WindowSpec mainSpec{.key = "Main", .caption = "main", .width = 320, .height = 200,
                                         .controls = controls};
inline constexpr ui::WindowSpec dialogSpec{.key = "Dialog", .caption = "", .width = 120, .height = 80,
                                           .controls = dialogControls};
// The windows ShowDialog can open, looked up by key: showDialog("Dialog") must match dialogSpec's
// key.
inline constexpr std::array<const ui::WindowSpec *, 1> dialogs{&dialogSpec};
inline constexpr ui::Row mainRows[] = {
    {"按钮1", ui::Event::Click, ui::setText("编辑框2", "abc")},
    {"按钮2", ui::Event::Click, ui::compose("row='", ui::field("编辑框2"), "' sort='", ui::field("组合框1"), "'")},
    {"按钮3", ui::Event::Click, ui::showDialog("Dialog")},
    {"按钮4", ui::Event::Click, ui::copyOutput()},
    {"按钮5", ui::Event::Click, ui::openUrl("www.example.org/x")},
    {"按钮6", ui::Event::Click, ui::showMessage("hello\r\nworld")},
    {"按钮7", ui::Event::Click, ui::runProgram("editor", true)},
    {"按钮8", ui::Event::Click, ui::closeWindow()},
};
inline constexpr ui::Row dialogRows[] = {
    {"单选框1", ui::Event::Click, ui::snippet("chosen")},
};
// clang-format on
inline constexpr auto bindings = ui::join(ui::rowsOf("Main", mainRows), ui::rowsOf("Dialog", dialogRows));
// Main window, dialogs and the joined bindings of both windows form the catalogue the runtime is
// built from.
inline constexpr ui::Catalogue fixture{&mainSpec, dialogs, bindings};
// A catalogue that CheckedCatalogue does not accept stops the build before any test runs.
static_assert(ui::CheckedCatalogue<fixture>::ok);

}  // namespace

class TestRuntime : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every row, so every window is built with the application's appearance.
    void initTestCase() { ui::applyAppearance(*qApp); }
    void oneRowPerActionKind_data();
    void oneRowPerActionKind();
};

// One row per ActionKind. Each gives the button bound to it and the expected state after its
// click; starting values come from the specs: the output box "start", 编辑框2 "8".
void TestRuntime::oneRowPerActionKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("output");  // the output box afterwards
    QTest::addColumn<QString>("field");   // 编辑框2 afterwards
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("opened");  // the window shown meanwhile, if any
    QTest::addColumn<bool>("open");       // the main window is still open
    const QString start = u"start"_qs;
    using K = ui::ActionKind;
    // SetText writes "abc" into 编辑框2 and leaves the output box at "start".
    QTest::newRow("SetText") << int(K::SetText) << QByteArray("按钮1") << start << u"abc"_qs << QStringList()
                             << QString() << true;
    QTest::newRow("Compose") << int(K::Compose) << QByteArray("按钮2") << u"row='8' sort='rand'"_qs << u"8"_qs
                             << QStringList() << QString() << true;
    // The dialog's choice writes into the main window while it is open.
    QTest::newRow("ShowDialog") << int(K::ShowDialog) << QByteArray("按钮3") << u"chosen"_qs << u"8"_qs << QStringList()
                                << u"Dialog"_qs << true;
    // Platform-facing kinds leave the fields alone and show up only as one recorded call on the
    // fake platform.
    QTest::newRow("CopyOutput") << int(K::CopyOutput) << QByteArray("按钮4") << start << u"8"_qs
                                << QStringList{u"copy:start"_qs} << QString() << true;
    QTest::newRow("OpenUrl") << int(K::OpenUrl) << QByteArray("按钮5") << start << u"8"_qs
                             << QStringList{u"open:www.example.org/x"_qs} << QString() << true;
    QTest::newRow("ShowMessage") << int(K::ShowMessage) << QByteArray("按钮6") << start << u"8"_qs
                                 << QStringList{u"message:hello\r\nworld"_qs} << QString() << true;
    QTest::newRow("RunProgram") << int(K::RunProgram) << QByteArray("按钮7") << start << u"8"_qs
                                << QStringList{u"start:editor|wait"_qs} << QString() << true;
    // CloseWindow is the only row after which the main window is no longer visible.
    QTest::newRow("CloseWindow") << int(K::CloseWindow) << QByteArray("按钮8") << start << u"8"_qs << QStringList()
                                 << QString() << false;
}

void TestRuntime::oneRowPerActionKind()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, button);
    QFETCH(QString, output);
    QFETCH(QString, field);
    QFETCH(QStringList, calls);
    QFETCH(QString, opened);
    QFETCH(bool, open);
    // The row names the control that is bound to its kind.
    const ui::EventBinding *b = ui::findBinding(bindings, "Main", testing::view(button), ui::Event::Click);
    // The row's kind must match the binding's, so a row cannot silently test a button bound to
    // another kind.
    QVERIFY(b);
    QCOMPARE(int(b->action.kind), kind);

    // A fresh platform, window and runtime for each row, so the recorded calls and shown windows
    // start empty.
    FakePlatform platform;
    ui::Window window(mainSpec, bindings);
    ui::Runtime runtime(fixture, platform, window);
    runtime.showMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Showing the main window is recorded by its key.
    QCOMPARE(platform.shown, QStringList{u"Main"_qs});
    // The combo box starts empty; the Compose row reads this text.
    window.control<QComboBox>("组合框1")->setEditText(u"rand"_qs);

    QString seen;
    // The first callback clicks the row's button; the second receives any window opened meanwhile,
    // records its name and clicks its radio button. The result tells whether such a window
    // appeared.
    const bool modal = testing::withModal(
        runtime, [&] { testing::clickControl(window, testing::view(button)); },
        [&](ui::Window &w) {
            seen = w.objectName();
            // Input must reach the dialog, either because the main window is disabled or because
            // the dialog is the active modal widget.
            QVERIFY(!window.isEnabled() || QApplication::activeModalWidget() == &w);
            testing::clickControl(w, "单选框1");
        });
    // Only the ShowDialog row may open a window.
    QCOMPARE(modal, !opened.isEmpty());
    QCOMPARE(seen, opened);
    if (!opened.isEmpty())
        QCOMPARE(platform.shown.last(), opened);  // its empty title goes to the desktop too
    QCOMPARE(window.text(ui::outputBox), output);
    QCOMPARE(window.text("编辑框2"), field);
    QCOMPARE(platform.calls, calls);
    // QTRY runs the event loop while it waits, so a close that takes effect after the click still
    // counts.
    QTRY_COMPARE(window.isVisible(), open);
    // No modal window may be left behind after any row.
    QCOMPARE(runtime.modalWindow(), nullptr);
}

// Creates the application object that initTestCase's qApp refers to, then runs the slots.
QTEST_MAIN(TestRuntime)
#include "test_runtime.moc"
