// Finding a tag: the tooltips of snippet controls and builders, the search
// index and its matching, and the Ctrl+F search box on the live main window.
// Expected texts come from the independent reference in expected_catalogue.h.
#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

#include <memory>
#include <string>

#include "expected_catalogue.h"
#include "fake_platform.h"
#include "helpers.h"
#include "ui/view/search_box.h"
#include "ui/model/compose.h"
#include "windows/catalogue.h"

using testing::outputText;

namespace {

QString text(std::string_view s) { return ui::fromUtf8(s); }

// What a tooltip shows on screen: a tooltip that looks like rich text is shown
// as rich text, anything else as it stands.
QString shownText(const QString &toolTip)
{
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument doc;
    doc.setHtml(toolTip);
    // A text laid out in a table: the text of the table alone.
    const QList<QTextFrame *> frames = doc.rootFrame()->childFrames();
    if (frames.isEmpty())
        return doc.toPlainText();
    QTextCursor inside = frames.front()->firstCursorPosition();
    inside.setPosition(frames.front()->lastPosition(), QTextCursor::KeepAnchor);
    return inside.selection().toPlainText();
}

QString asShown(std::string_view crlfText)
{
    QString out = text(crlfText);
    out.replace(u"\r\n"_qs, u"\n"_qs);
    return out;
}

// A builder's written shape from the reference: its literals with "…" for each field.
QString builderShape(const expected::Builder &b)
{
    QString out = text(b.lit0);
    const std::string_view fields[] = {b.f1, b.f2, b.f3};
    const std::string_view tails[] = {b.lit1, b.lit2, b.lit3};
    for (int i = 0; i < 3; ++i)
        if (!fields[i].empty())
            out += u'…' + text(tails[i]);
    return out;
}

const expected::Snippet &expectedSnippet(std::string_view name)
{
    for (const auto &s : expected::snippets)
        if (s.window == "MainWindow" && s.name == name)
            return s;
    qFatal("no snippet %s in the expected catalogue", name.data());
}

// The offscreen platform warns about every popup it cannot raise or let grab
// the keyboard; those say nothing about the search box.
QtMessageHandler defaultHandler = nullptr;
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(u"This plugin does not support"_qs))
        return;
    defaultHandler(type, context, message);
}

const ui::SearchIndex &realIndex()
{
    static const ui::SearchIndex index = ui::buildSearchIndex(frame::mainWindow, catalogue::all().bindings);
    return index;
}

QStringList namesOf(const std::vector<std::size_t> &found)
{
    QStringList names;
    for (std::size_t i : found)
        names << text(realIndex()[i].name);
    return names;
}

const ui::SearchEntry &entryOf(std::string_view name)
{
    for (const auto &e : realIndex())
        if (e.name == name)
            return e;
    qFatal("no entry %s in the search index", name.data());
}

// Presses Ctrl+F on the widget and returns the search box it opens.
ui::SearchBox *pressCtrlF(MainWindow &w, QWidget *target)
{
    QTest::keyClick(target, Qt::Key_F, Qt::ControlModifier);
    auto *box = w.findChild<ui::SearchBox *>();
    if (!box || !QTest::qWaitFor([box] { return box->isVisible() && box->lineEdit()->hasFocus(); }))
        return nullptr;
    return box;
}

QStringList rowsOf(const ui::SearchBox &box)
{
    QStringList rows;
    for (int i = 0; i < box.resultList()->count(); ++i)
        rows << box.resultList()->item(i)->text();
    return rows;
}

}  // namespace

class TestSearch : public QObject, private testing::AppFixture {
    Q_OBJECT
private slots:
    void init() { openApp(); }
    void cleanup() { closeApp(); }
    void initTestCase()
    {
        ui::applyAppearance(*qApp);
        defaultHandler = qInstallMessageHandler(quietOffscreen);
    }

    void toolTipShowsWrittenText_data();
    void toolTipShowsWrittenText();
    void longToolTipIsCut_data();
    void longToolTipIsCut();
    void noToolTip_data();
    void noToolTip();

    void indexHoldsEverySnippetControlAndBuilder();
    void indexRows_data();
    void indexRows();
    void matching_data();
    void matching();

    void ctrlFOpensSearchBox_data();
    void ctrlFOpensSearchBox();
    void indexIsBuiltOnFirstOpening();
    void typingListsMatches();
    void choosingASnippetControl_data();
    void choosingASnippetControl();
    void choosingABuilder_data();
    void choosingABuilder();
    void escClosesOnlyTheSearchBox();
};

// ---------------------------------------------------------------------------
// Tooltips

void TestSearch::toolTipShowsWrittenText_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    // Every snippet control and builder of the seven pages; among them texts
    // with CR LF, with runs of spaces and ones that look like HTML.
    for (const auto &s : expected::snippets)
        if (s.window == "MainWindow")
            QTest::newRow(QByteArray(s.name.data(), qsizetype(s.name.size())))
                << QByteArray(s.name.data(), qsizetype(s.name.size())) << asShown(s.text);
    for (const auto &b : expected::builders)
        QTest::newRow(QByteArray(b.name.data(), qsizetype(b.name.size())))
            << QByteArray(b.name.data(), qsizetype(b.name.size())) << builderShape(b);
}

void TestSearch::toolTipShowsWrittenText()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QWidget *c = window().control(testing::view(name));
    QVERIFY(c);
    QCOMPARE(shownText(c->toolTip()), shown);
}

void TestSearch::longToolTipIsCut_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("shown");
    const QString a299(299, u'a');
    QTest::newRow("300 characters stay whole") << a299 + u'b' << a299 + u'b';
    QTest::newRow("301 are cut after 300") << a299 + u"bc"_qs << a299 + u"b…"_qs;
    QTest::newRow("an astral character is not split") << a299 + u"𝄞c"_qs << a299 + u'…';
    QString lines, shown;
    for (int i = 0; i < 80; ++i)
        lines += u"<li>\r\n"_qs;
    shown = QString(lines).replace(u"\r\n"_qs, u"\n"_qs).left(300) + u'…';
    QTest::newRow("CR LF lines that look like HTML") << lines << shown;
}

void TestSearch::longToolTipIsCut()
{
    QFETCH(QString, written);
    QFETCH(QString, shown);
    // A window of one snippet control whose text is longer than any in the catalogue.
    const std::string literal = written.toStdString();
    const ui::ControlSpec controls[] = {{"单选框1", ui::ControlKind::RadioButton, "", 8, 8, 80, 20, "长标签"}};
    const ui::WindowSpec spec{.key = "Fixture", .caption = "", .width = 200, .height = 100, .controls = controls};
    const ui::EventBinding bindings[] = {{"Fixture", "单选框1", ui::Event::Click, ui::snippet(literal)}};
    ui::Window fixture(spec, bindings);
    QCOMPARE(shownText(fixture.control("单选框1")->toolTip()), shown);
}

void TestSearch::noToolTip_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("copy button") << QByteArray("按钮1");
    QTest::newRow("picker button") << QByteArray("按钮5");
    QTest::newRow("demo button") << QByteArray("按钮8");
    QTest::newRow("parameter field") << QByteArray("编辑框4");
    QTest::newRow("advert label") << QByteArray("标签32");
}

void TestSearch::noToolTip()
{
    QFETCH(QByteArray, name);
    QWidget *c = window().control(testing::view(name));
    QVERIFY(c);
    QCOMPARE(c->toolTip(), QString());
}

// ---------------------------------------------------------------------------
// Index and matching

void TestSearch::indexHoldsEverySnippetControlAndBuilder()
{
    QStringList expectedNames, indexed;
    for (const auto &s : expected::snippets)
        if (s.window == "MainWindow")
            expectedNames << text(s.name);
    for (const auto &b : expected::builders)
        expectedNames << text(b.name);
    for (const auto &e : realIndex()) {
        indexed << text(e.name);
        QVERIFY2(!e.text.isEmpty(), e.name.data());
    }
    expectedNames.sort();
    indexed.sort();
    QCOMPARE(indexed, expectedNames);
}

void TestSearch::indexRows_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QByteArray>("firstField");
    QTest::newRow("snippet control") << QByteArray("单选框5") << u"首页标签 › 导航标签（channel） › 顶级栏目 — type='top'"_qs
                                     << QByteArray();
    QTest::newRow("builder") << QByteArray("按钮21") << u"首页标签 › 导航标签（channel） › 生成标签 — row='…'"_qs
                             << QByteArray("编辑框4");
    QTest::newRow("builder of three fields")
        << QByteArray("按钮10")
        << u"首页标签 › 友情链接标签 › 生成标签 — {dede:flink titlelen='…' row='…' type='…'}  [field:link /]  {/dede:flink}"_qs
        << QByteArray("编辑框16");
    QTest::newRow("text with CR LF, on one line")
        << QByteArray("单选框102")
        << u"留言板标签 › 留言板列表 › 权限标签 — <?php if($g_isadmin) { ?> 中间的部分放的是admin才能看到的内容  <?php }  ?>"_qs
        << QByteArray();
}

void TestSearch::indexRows()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, row);
    QFETCH(QByteArray, firstField);
    const ui::SearchEntry &e = entryOf(testing::view(name));
    QCOMPARE(e.rowText(), row);
    QCOMPARE(e.builder, !firstField.isEmpty());
    QCOMPARE(QByteArray(e.firstField.data(), qsizetype(e.firstField.size())), firstField);
}

void TestSearch::matching_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("names");
    const QStringList typeidBuilders{u"按钮22"_qs, u"按钮27"_qs, u"按钮15"_qs};
    QTest::newRow("text") << u"typeid"_qs << typeidBuilders;
    QTest::newRow("text, other case") << u"TypeID"_qs << typeidBuilders;
    QTest::newRow("caption") << u"标题"_qs
                             << QStringList{u"单选框4"_qs,   u"单选框9"_qs,   u"单选框15"_qs, u"单选框10"_qs, u"单选框35"_qs,
                                            u"单选框71"_qs,  u"单选框67"_qs,  u"单选框56"_qs, u"单选框85"_qs, u"单选框92"_qs,
                                            u"单选框127"_qs, u"单选框123"_qs, u"单选框152"_qs};
    QTest::newRow("group caption") << u"友情链接"_qs << QStringList{u"按钮10"_qs};
    QTest::newRow("text with brackets") << u"[field:typename/]"_qs
                                        << QStringList{u"单选框1"_qs, u"单选框7"_qs, u"单选框94"_qs};
    QStringList systemPage;
    for (const auto &s : expected::snippets)
        if (s.window == "MainWindow" && s.page == 3)
            systemPage << text(s.name);
    for (const auto &b : expected::builders)
        if (b.page == 3)
            systemPage << text(b.name);
    QTest::newRow("page caption") << u"系统标签"_qs << systemPage;
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("nothing matches") << u"no such tag"_qs << QStringList();
}

void TestSearch::matching()
{
    QFETCH(QString, query);
    QFETCH(QStringList, names);
    QStringList found = namesOf(ui::findEntries(realIndex(), query));
    found.sort();
    names.sort();
    QCOMPARE(found, names);
}

// ---------------------------------------------------------------------------
// The search box

void TestSearch::ctrlFOpensSearchBox_data()
{
    QTest::addColumn<QByteArray>("focus");
    QTest::newRow("output box") << QByteArray("编辑框1");
    QTest::newRow("parameter field") << QByteArray("编辑框4");
    QTest::newRow("radio button") << QByteArray("单选框5");
    QTest::newRow("copy button") << QByteArray("按钮1");
}

void TestSearch::ctrlFOpensSearchBox()
{
    QFETCH(QByteArray, focus);
    QVERIFY(showActive());
    QWidget *target = window().control(testing::view(focus));
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    ui::SearchBox *box = pressCtrlF(window(), target);
    QVERIFY(box);
    // Over the top of the window, empty, listing nothing yet.
    const QRect client(window().clientArea()->mapToGlobal(QPoint(0, 0)), window().clientArea()->size());
    QVERIFY(client.contains(box->geometry()));
    QVERIFY(box->geometry().top() < client.top() + 20);
    QCOMPARE(box->lineEdit()->text(), QString());
    QCOMPARE(box->resultList()->count(), 0);
    // No control of the window has changed.
    QCOMPARE(outputText(window()), text(frame::welcomeText));
    QCOMPARE(window().tabControl()->currentIndex(), 0);
}

void TestSearch::indexIsBuiltOnFirstOpening()
{
    QVERIFY(showActive());
    QVERIFY(!window().searchIndex());
    // The pages not yet shown are still not built.
    QVERIFY(!window().pageBuilt(3));
    ui::SearchBox *box = pressCtrlF(window(), window().control("编辑框1"));
    QVERIFY(box);
    const ui::SearchIndex *index = window().searchIndex();
    QVERIFY(index);
    QVERIFY(!window().pageBuilt(3));
    QTest::keyClick(box->lineEdit(), Qt::Key_Escape);
    QTRY_VERIFY(!window().findChild<ui::SearchBox *>());
    QVERIFY(pressCtrlF(window(), window().control("编辑框1")));
    QCOMPARE(window().searchIndex(), index);
}

void TestSearch::typingListsMatches()
{
    QVERIFY(showActive());
    ui::SearchBox *box = pressCtrlF(window(), window().control("编辑框1"));
    QVERIFY(box);
    QTest::keyClicks(box->lineEdit(), u"typeid"_qs);
    QCOMPARE(rowsOf(*box), (QStringList{entryOf("按钮22").rowText(), entryOf("按钮27").rowText(),
                                        entryOf("按钮15").rowText()}));
    QCOMPARE(box->resultList()->currentRow(), 0);
    QVERIFY(box->resultList()->isVisible());
    // Up and Down in the field move in the list and stop at its ends.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(box->lineEdit(), Qt::Key_Down);
    QCOMPARE(box->resultList()->currentRow(), 2);
    QTest::keyClick(box->lineEdit(), Qt::Key_Up);
    QCOMPARE(box->resultList()->currentRow(), 1);
    QVERIFY(box->lineEdit()->hasFocus());
    QCOMPARE(box->lineEdit()->text(), u"typeid"_qs);
    // Clearing the field lists nothing again.
    box->lineEdit()->clear();
    QCOMPARE(box->resultList()->count(), 0);
    QVERIFY(!box->resultList()->isVisible());
}

void TestSearch::choosingASnippetControl_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("byClick");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("page");
    QTest::newRow("Enter on the first row") << u"标题调用"_qs << 0 << false << QByteArray("单选框71") << 3;
    QTest::newRow("Down, Enter") << u"标题调用"_qs << 1 << false << QByteArray("单选框67") << 3;
    QTest::newRow("click on a row") << u"标题调用"_qs << 2 << true << QByteArray("单选框56") << 3;
    QTest::newRow("text with CR LF") << u"g_isadmin"_qs << 0 << false << QByteArray("单选框102") << 5;
}

void TestSearch::choosingASnippetControl()
{
    QFETCH(QString, query);
    QFETCH(int, row);
    QFETCH(bool, byClick);
    QFETCH(QByteArray, name);
    QFETCH(int, page);
    const std::string_view control = testing::view(name);
    QVERIFY(showActive());
    ui::SearchBox *box = pressCtrlF(window(), window().control("编辑框1"));
    QVERIFY(box);
    testing::typeText(box->lineEdit(), query);
    QListWidget *list = box->resultList();
    QVERIFY(row < list->count());
    QCOMPARE(list->item(row)->text(), entryOf(control).rowText());
    if (byClick) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    } else {
        for (int i = 0; i < row; ++i)
            QTest::keyClick(box->lineEdit(), Qt::Key_Down);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    QTRY_VERIFY(!window().findChild<ui::SearchBox *>());
    QCOMPARE(window().tabControl()->currentIndex(), page);
    auto *button = window().control<QAbstractButton>(control);
    QVERIFY(button->isVisible());
    QVERIFY(button->isChecked());
    QCOMPARE(outputText(window()), asShown(expectedSnippet(control).text));
    QVERIFY(window().isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), button);
}

void TestSearch::choosingABuilder_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("page");
    QTest::newRow("on the shown page") << 0 << QByteArray("编辑框5") << 0;
    QTest::newRow("on another page") << 2 << QByteArray("编辑框23") << 1;
}

void TestSearch::choosingABuilder()
{
    QFETCH(int, row);
    QFETCH(QByteArray, field);
    QFETCH(int, page);
    QVERIFY(showActive());
    window().setText("编辑框5", u"7"_qs);
    ui::SearchBox *box = pressCtrlF(window(), window().control("编辑框1"));
    QVERIFY(box);
    QTest::keyClicks(box->lineEdit(), u"typeid"_qs);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(box->lineEdit(), Qt::Key_Down);
    QTest::keyClick(box->lineEdit(), Qt::Key_Enter);
    QTRY_VERIFY(!window().findChild<ui::SearchBox *>());
    QCOMPARE(window().tabControl()->currentIndex(), page);
    QWidget *first = window().control(testing::view(field));
    QTRY_COMPARE(QApplication::focusWidget(), first);
    // Nothing is written.
    QCOMPARE(outputText(window()), text(frame::welcomeText));
}

void TestSearch::escClosesOnlyTheSearchBox()
{
    QVERIFY(showActive());
    ui::SearchBox *box = pressCtrlF(window(), window().control("编辑框1"));
    QVERIFY(box);
    QTest::keyClicks(box->lineEdit(), u"typeid"_qs);
    QTest::keyClick(box->lineEdit(), Qt::Key_Escape);
    QTRY_VERIFY(!window().findChild<ui::SearchBox *>());
    QTest::qWait(50);
    QVERIFY(window().isVisible());
    QCOMPARE(outputText(window()), text(frame::welcomeText));
    QCOMPARE(window().tabControl()->currentIndex(), 0);
    // The next opening starts afresh.
    box = pressCtrlF(window(), window().control("编辑框1"));
    QVERIFY(box);
    QCOMPARE(box->lineEdit()->text(), QString());
    QCOMPARE(box->resultList()->count(), 0);
    // Esc in the main window itself still closes it.
    QTest::keyClick(box->lineEdit(), Qt::Key_Escape);
    QTRY_VERIFY(!window().findChild<ui::SearchBox *>());
    QTest::keyClick(window().control("编辑框1"), Qt::Key_Escape);
    QTRY_VERIFY(!window().isVisible());
}

QTEST_MAIN(TestSearch)
#include "test_search.moc"
