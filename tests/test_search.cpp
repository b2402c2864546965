// Finding a tag: the tooltips of snippet controls and builders, the search
// index and its matching, and the Ctrl+F search box on the live main window.
// Expected texts come from the independent reference in expected_catalogue.h.
#include <QAbstractButton>
#include <QAccessible>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>
#include <optional>
#include <string>

#include "dede/reference_data.h"
#include "expected_catalogue.h"
#include "fake_platform.h"
#include "helpers.h"
#include "missing_names.h"
#include "ui/model/compose.h"
#include "ui/view/search_box.h"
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

// The index of the seven pages alone, and the one the main window searches:
// the pages and the tag reference.
const ui::SearchIndex &pageIndex()
{
    static const ui::SearchIndex index = ui::buildSearchIndex(frame::mainWindow, catalogue::all().bindings);
    return index;
}
const ui::SearchIndex &fullIndex()
{
    static const ui::SearchIndex index =
        ui::buildSearchIndex(frame::mainWindow, catalogue::all().bindings, dede::reference::entries);
    return index;
}

QStringList namesOf(const std::vector<std::size_t> &found)
{
    QStringList names;
    for (std::size_t i : found)
        names << text(pageIndex()[i].name);
    return names;
}

// The first entry of that control: a snippet control, or a builder's first field.
const ui::SearchEntry &entryOf(std::string_view name)
{
    for (const auto &e : fullIndex())
        if (e.name == name)
            return e;
    qFatal("no entry %s in the search index", name.data());
}

// An entry as the tables below name it: a snippet control by its name, a
// builder's field as "builder/field", a reference row as "kind tag name".
QString idOf(const ui::SearchEntry &e)
{
    using Kind = ui::SearchEntry::Kind;
    switch (e.kind) {
    case Kind::Snippet:
        return text(e.name);
    case Kind::Field:
        return text(e.name) + u'/' + text(e.field);
    case Kind::Reference:
        break;
    }
    static const char *const kinds[] = {"tag", "attribute", "value", "field", "global"};
    QString id = QString::fromLatin1(kinds[static_cast<int>(e.row->kind)]) + u' ' + text(e.row->tag);
    if (!e.row->name.empty())
        id += u' ' + text(e.row->name);
    return id;
}

const ui::SearchEntry &entryById(const QString &id)
{
    for (const auto &e : fullIndex())
        if (idOf(e) == id)
            return e;
    qFatal("no entry %s in the search index", qPrintable(id));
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

int rowCount(const ui::SearchBox &box) { return box.resultList()->model()->rowCount(); }
int currentRow(const ui::SearchBox &box) { return box.resultList()->currentIndex().row(); }

QStringList rowsOf(const ui::SearchBox &box)
{
    QStringList rows;
    const QAbstractItemModel *model = box.resultList()->model();
    for (int i = 0; i < model->rowCount(); ++i)
        rows << model->index(i, 0).data().toString();
    return rows;
}

// The rows of the seven pages, leaving out those of the reference.
QStringList pageRowsOf(const ui::SearchBox &box)
{
    QStringList rows = rowsOf(box);
    rows.removeIf([](const QString &row) { return row.startsWith(u"参考 › "_qs); });
    return rows;
}

// How many rows the list has room for, whole: at most ten, and no more than it holds.
bool fitsItsRows(const ui::SearchBox &box)
{
    const QListView *list = box.resultList();
    const int room = list->viewport()->height() / list->sizeHintForRow(0);
    const bool inside = box.rect().contains(list->geometry());
    if (room != std::min(rowCount(box), 10) || !inside)
        qWarning("the list has room for %d rows and holds %d; inside the box: %d", room, rowCount(box), inside);
    return room == std::min(rowCount(box), 10) && inside;
}

QPoint centreOfRow(const ui::SearchBox &box, int row)
{
    return box.resultList()->visualRect(box.resultList()->model()->index(row, 0)).center();
}

// A screen reader listening: Qt tells of changes only while the platform's
// accessibility is active, so this makes it so, as Qt's own tests do, and
// records what is told: the object, the kind, and the name of what the event
// is about (for a row of a list, the row's).
class ScreenReader {
public:
    struct Told {
        QObject *object;
        QAccessible::Event type;
        int child;
        QString name;
    };

    ScreenReader() : platform_(QGuiApplicationPrivate::platformIntegration()->accessibility())
    {
        if (!platform_)
            return;
        told_.clear();
        platform_->setActive(true);
        before_ = QAccessible::installUpdateHandler(record);
    }
    ~ScreenReader()
    {
        if (!platform_)
            return;
        QAccessible::installUpdateHandler(before_);
        platform_->setActive(false);
    }
    bool listens() const { return platform_ != nullptr; }
    void forget() { told_.clear(); }
    // The last focus told, if it was on a row of that list.
    std::optional<Told> rowFocused(const QObject *list) const
    {
        for (auto e = told_.rbegin(); e != told_.rend(); ++e)
            if (e->type == QAccessible::Focus)
                return e->object == list ? std::optional(*e) : std::nullopt;
        return std::nullopt;
    }

private:
    static void record(QAccessibleEvent *event)
    {
        QAccessibleInterface *about = event->accessibleInterface();
        told_.push_back(
            {event->object(), event->type(), event->child(), about ? about->text(QAccessible::Name) : QString()});
    }
    static inline std::vector<Told> told_;
    QPlatformAccessibility *platform_;
    QAccessible::UpdateHandler before_ = nullptr;
};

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
    void referenceToolTip_data();
    void referenceToolTip();

    void indexHoldsEverySnippetControlAndBuilder();
    void indexRows_data();
    void indexRows();
    void matching_data();
    void matching();
    void ranking_data();
    void ranking();
    void missingReferenceNamesAreFound_data();
    void missingReferenceNamesAreFound();

    void ctrlFOpensSearchBox_data();
    void ctrlFOpensSearchBox();
    void indexIsBuiltOnFirstOpening();
    void typingListsMatches();
    void firstRow_data();
    void firstRow();
    void inputMethodCommitFilters();
    void choosingASnippetControl_data();
    void choosingASnippetControl();
    void choosingABuilder_data();
    void choosingABuilder();
    void labelRowThenTabAndSpaceBuild_data();
    void labelRowThenTabAndSpaceBuild();
    void choosingAReferenceRow();
    void ctrlEnterChoosesAndCopies_data();
    void ctrlEnterChoosesAndCopies();
    void nothingFoundIsNotChosen();
    void screenReaderFindsTheBox();
    void screenReaderHearsTheCurrentRow();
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
    QWidget *c = testing::controlOn(window(), testing::view(name));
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

// A reference row's tooltip: its text as a snippet's, then its note and, for
// a tag, its attributes with their defaults (an attribute without one by its
// name alone).
void TestSearch::referenceToolTip_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("tag")
        << u"tag flink"_qs
        << QStringList{u"{dede:flink row='24'}"_qs, u"<li>[field:link/]</li>"_qs, u"{/dede:flink}"_qs,
                       u"友情链接；底层模板里只有 [field:link/] 有效"_qs,
                       u"属性（默认值）：row='24'  type='textall'  titlelen='24'  linktype='1'  typeid='0'"_qs};
    QTest::newRow("tag with attributes that have no default")
        << u"tag include"_qs
        << QStringList{u"{dede:include filename='head.htm'/}"_qs,
                       u"引入另一个模板文件，先在 templets 下找，再在默认风格目录下找"_qs,
                       u"属性（默认值）：filename  file  ismake"_qs};
    QTest::newRow("attribute")
        << u"attribute flink type"_qs
        << QStringList{u"type='textall'"_qs,
                       u"链接形式：textall 全部文字、text 只要文字链接、image 只要图片链接，其他值有图用图"_qs};
}

void TestSearch::referenceToolTip()
{
    QFETCH(QString, id);
    QFETCH(QStringList, lines);
    QTextDocument doc;
    doc.setHtml(entryById(id).toolTip());
    QStringList shown = doc.toPlainText().split(u'\n');
    shown.removeAll(QString());
    QCOMPARE(shown, lines);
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
    for (const auto &e : pageIndex()) {
        indexed << text(e.name);
        QVERIFY2(!e.text.isEmpty(), e.name.data());
    }
    indexed.removeDuplicates();  // a builder has an entry for each of its fields
    expectedNames.sort();
    indexed.sort();
    QCOMPARE(indexed, expectedNames);

    // A builder's entries: one for each field it reads, in the order it reads them.
    for (const auto &b : expected::builders) {
        QStringList fields, expectedFields;
        for (const auto &e : pageIndex())
            if (e.name == b.name) {
                QCOMPARE(e.kind, ui::SearchEntry::Kind::Field);
                fields << text(e.field);
            }
        for (std::string_view f : {b.f1, b.f2, b.f3})
            if (!f.empty())
                expectedFields << text(f);
        QCOMPARE(fields, expectedFields);
    }

    // Then the reference, a row for each of its rows, in its order.
    const ui::SearchIndex &full = fullIndex();
    QCOMPARE(full.size(), pageIndex().size() + std::size(dede::reference::entries));
    for (std::size_t i = 0; i < std::size(dede::reference::entries); ++i) {
        const ui::SearchEntry &e = full[pageIndex().size() + i];
        QCOMPARE(e.kind, ui::SearchEntry::Kind::Reference);
        QCOMPARE(e.row, &dede::reference::entries[i]);
        QCOMPARE(e.text, text(dede::reference::entries[i].text));
    }
}

void TestSearch::indexRows_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("row");
    QTest::newRow("snippet control, the label on its left")
        << u"单选框5"_qs << u"首页标签 › 导航标签（channel） › 导航类型 › 顶级栏目 — type='top'"_qs;
    QTest::newRow("builder, by the label of its field")
        << u"按钮21/编辑框4"_qs << u"首页标签 › 导航标签（channel） › 栏目个数 › 生成标签 — row='…'"_qs;
    QTest::newRow("builder of three fields, the first")
        << u"按钮10/编辑框16"_qs
        << u"首页标签 › 友情链接标签 › 链接长度 › 生成标签 — {dede:flink titlelen='…' row='…' type='…'}  [field:link /]  {/dede:flink}"_qs;
    QTest::newRow("builder of three fields, the third")
        << u"按钮10/编辑框18"_qs
        << u"首页标签 › 友情链接标签 › 链接类型 › 生成标签 — {dede:flink titlelen='…' row='…' type='…'}  [field:link /]  {/dede:flink}"_qs;
    QTest::newRow("builder, a combo box field")
        << u"按钮19/组合框1"_qs
        << u"搜索页标签 › 搜索页列表底层模版标签 › 排列方式 › 生成标签 — {dede:tag row='…' sort='…' getall='…'}"_qs;
    // The three "标题调用" of the system page, told apart by their line's label.
    QTest::newRow("标题调用 of the home page")
        << u"单选框71"_qs << u"系统标签 › 下载模型内容页标签 › 首页head部分 › 标题调用 — {dede:global.cfg_webname/}"_qs;
    QTest::newRow("标题调用 of list pages")
        << u"单选框67"_qs
        << u"系统标签 › 下载模型内容页标签 › 列表页head部分 › 标题调用 — {dede:field.title/}-{dede:global.cfg_webname/}"_qs;
    QTest::newRow("标题调用 of content pages")
        << u"单选框56"_qs
        << u"系统标签 › 下载模型内容页标签 › 内容页head部分 › 标题调用 — {dede:field.title/}-{dede:global.cfg_webname/}"_qs;
    QTest::newRow("a picker button between it and the label")
        << u"单选框141"_qs
        << u"首页标签 › 文章列表标签（arclist） › 文章开始标签 — {dede:arclist                      }"_qs;
    QTest::newRow("a builder between it and the label")
        << u"单选框156"_qs << u"搜索页标签 › 搜索页列表标签 › 列表页结束标签 — {/dede:list}"_qs;
    QTest::newRow("text with CR LF, on one line")
        << u"单选框102"_qs
        << u"留言板标签 › 留言板列表 › 权限标签 — <?php if($g_isadmin) { ?> 中间的部分放的是admin才能看到的内容  <?php }  ?>"_qs;
    QTest::newRow("reference tag") << u"tag flink"_qs
                                   << u"参考 › flink — {dede:flink row='24'} <li>[field:link/]</li> {/dede:flink}"_qs;
    QTest::newRow("reference attribute") << u"attribute arclist type"_qs << u"参考 › arclist › type — type='all'"_qs;
    QTest::newRow("reference global") << u"global global cfg_mobileurl"_qs
                                      << u"参考 › global › cfg_mobileurl — {dede:global.cfg_mobileurl/}"_qs;
}

void TestSearch::indexRows()
{
    QFETCH(QString, id);
    QFETCH(QString, row);
    QCOMPARE(entryById(id).rowText(), row);
}

void TestSearch::matching_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("names");
    const QStringList typeidBuilders{u"按钮22"_qs, u"按钮27"_qs, u"按钮15"_qs};
    QTest::newRow("text") << u"typeid"_qs << typeidBuilders;
    QTest::newRow("text, other case") << u"TypeID"_qs << typeidBuilders;
    // Captions, and the labels of builders' fields (标题长度).
    QTest::newRow("caption or label") << u"标题"_qs
                                      << QStringList{u"单选框4"_qs,   u"单选框9"_qs,  u"单选框15"_qs,  u"单选框10"_qs,
                                                     u"单选框35"_qs,  u"单选框71"_qs, u"单选框67"_qs,  u"单选框56"_qs,
                                                     u"单选框85"_qs,  u"单选框92"_qs, u"单选框127"_qs, u"单选框123"_qs,
                                                     u"单选框152"_qs, u"按钮26"_qs,   u"按钮15"_qs};
    QTest::newRow("label of a field") << u"调用条数"_qs << QStringList{u"按钮25"_qs, u"按钮15"_qs, u"按钮19"_qs};
    QTest::newRow("group caption") << u"友情链接"_qs << QStringList{u"按钮10"_qs};
    QTest::newRow("group caption in full pinyin") << u"youqinglianjie"_qs << QStringList{u"按钮10"_qs};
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
    QTest::newRow("page caption in initials") << u"xtbq"_qs << systemPage;
    QTest::newRow("words found in different fields") << u"arclist btcd"_qs << QStringList{u"按钮26"_qs};
    QTest::newRow("every word must match") << u"arclist youqing"_qs << QStringList();
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("spaces alone") << u"   "_qs << QStringList();
    QTest::newRow("nothing matches") << u"no such tag"_qs << QStringList();
}

void TestSearch::matching()
{
    QFETCH(QString, query);
    QFETCH(QStringList, names);
    QStringList found = namesOf(ui::findEntries(pageIndex(), query));
    found.sort();
    names.sort();
    QCOMPARE(found, names);
}

// The order of the results over the whole index: the first ones, or with
// `whole` all of them.
void TestSearch::ranking_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<bool>("whole");
    const QStringList articleTitles{u"单选框4"_qs, u"单选框35"_qs, u"单选框85"_qs, u"单选框127"_qs};  // 文章标题
    QTest::newRow("initials") << u"wzbt"_qs << articleTitles << true;
    QTest::newRow("initials, upper case") << u"WZBT"_qs << articleTitles << true;
    QTest::newRow("full pinyin") << u"wenzhangbiaoti"_qs << articleTitles << true;
    QTest::newRow("full pinyin, mixed case") << u"WenZhangBiaoTi"_qs << articleTitles << true;
    QTest::newRow("full pinyin with spaces") << u"wen zhang biao ti"_qs << articleTitles << false;
    const QStringList titleLengths{u"按钮26/编辑框9"_qs, u"按钮15/编辑框20"_qs};  // 标题长度
    QTest::newRow("a word with a second reading") << u"biaotichangdu"_qs << titleLengths << true;
    QTest::newRow("its initials") << u"btcd"_qs << titleLengths << true;
    QTest::newRow("not the character's reading alone") << u"biaotizhangdu"_qs << QStringList() << true;
    QTest::newRow("a field label") << u"调用条数"_qs
                                   << QStringList{u"按钮25/编辑框6"_qs, u"按钮15/编辑框21"_qs, u"按钮19/编辑框26"_qs}
                                   << false;
    QTest::newRow("a mixed query") << u"arclist btcd"_qs << QStringList{u"按钮26/编辑框9"_qs} << true;
    QTest::newRow("a mixed query naming a later field")
        << u"likearticle dyts"_qs << QStringList{u"按钮15/编辑框21"_qs} << true;
    // The exact text first, the pages before the reference.
    QTest::newRow("exact text") << u"[field:title/]"_qs
                                << QStringList{u"单选框4"_qs, u"单选框15"_qs, u"单选框85"_qs,
                                               u"field arclistsg title"_qs, u"field arclist title"_qs}
                                << false;
    // A tag's name: the tag first, then the exact names, ties in page and table order.
    QTest::newRow("exact name") << u"type"_qs
                                << QStringList{u"tag type"_qs,
                                               u"单选框5"_qs,
                                               u"单选框154"_qs,
                                               u"单选框155"_qs,
                                               u"attribute arclist type"_qs,
                                               u"attribute list type"_qs,
                                               u"attribute channel type"_qs}
                                << false;
    // The exact caption, then captions and labels that start with the query,
    // then other matches (文章标题).
    const QStringList startWithTitle{u"按钮26/编辑框9"_qs,  u"单选框9"_qs,   u"单选框15"_qs,  u"单选框10"_qs,
                                     u"按钮15/编辑框20"_qs, u"单选框71"_qs,  u"单选框67"_qs,  u"单选框56"_qs,
                                     u"单选框92"_qs,        u"单选框123"_qs, u"单选框152"_qs, u"单选框4"_qs};
    QStringList exactTitleFirst = startWithTitle;
    exactTitleFirst.removeAll(u"单选框15"_qs);
    exactTitleFirst.removeAll(u"单选框152"_qs);
    exactTitleFirst.prepend(u"单选框152"_qs);
    exactTitleFirst.prepend(u"单选框15"_qs);
    QTest::newRow("exact caption, then the start of a caption or label") << u"标题"_qs << exactTitleFirst << false;
    QTest::newRow("the same in full pinyin") << u"biaoti"_qs << exactTitleFirst << false;
    // Initials that start with the query, then other matches (wzbt).
    QTest::newRow("start of the initials") << u"bt"_qs << startWithTitle << false;
    // A tag whole before an opener or closer alone, and before a field of the same name.
    QTest::newRow("a tag before its opener")
        << u"arclist"_qs << QStringList{u"tag arclist"_qs, u"单选框141"_qs, u"单选框153"_qs} << false;
    QTest::newRow("a tag before the field of its name")
        << u"vote"_qs << QStringList{u"tag vote"_qs, u"field field vote"_qs} << false;
    // A page control that writes the tag whole stays before the reference's row.
    QTest::newRow("a page control writing the tag whole")
        << u"include"_qs << QStringList{u"单选框57"_qs, u"单选框65"_qs, u"tag include"_qs} << false;
    QTest::newRow("a page control before the reference row of the same text")
        << u"cfg_webname"_qs << QStringList{u"单选框71"_qs, u"单选框77"_qs, u"global global cfg_webname"_qs} << false;
    QTest::newRow("a reference row's tag as exact as its name")
        << u"list orderby"_qs << QStringList{u"attribute list orderby"_qs} << false;
    QTest::newRow("a reference tag by its name") << u"arclistsg"_qs << QStringList{u"tag arclistsg"_qs} << false;
}

void TestSearch::ranking()
{
    QFETCH(QString, query);
    QFETCH(QStringList, first);
    QFETCH(bool, whole);
    QStringList found;
    for (std::size_t i : ui::findEntries(fullIndex(), query))
        found << idOf(fullIndex()[i]);
    if (!whole)
        found = found.first(std::min(found.size(), first.size()));
    QCOMPARE(found, first);
}

// The names that template builders met in DedeCMS's own default templates and
// did not find in the tool: each is found by its name (an attribute or field
// with its tag's), among the rows shown without scrolling, and writes a text
// that holds it.
void TestSearch::missingReferenceNamesAreFound_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("written");

    for (std::string_view t : missing::tags) {
        const QString tag = text(t);
        QTest::addRow("tag %s", t.data()) << tag << u"tag "_qs + tag << u"{dede:"_qs + tag;
    }
    for (auto [t, n] : missing::attributes) {
        const QString tag = text(t), name = text(n);
        QTest::addRow("attribute %s %s", t.data(), n.data())
            << tag + u' ' + name << u"attribute "_qs + tag + u' ' + name << name + u'=';
    }
    for (auto [t, n] : missing::fields) {
        const QString tag = text(t), name = text(n);
        QTest::addRow("field %s %s", t.data(), n.data())
            << tag + u' ' + name << u"field "_qs + tag + u' ' + name << name;
    }
    for (std::string_view n : missing::globals) {
        const QString name = text(n);
        QTest::addRow("global %s", n.data())
            << name << u"global global "_qs + name << u"{dede:global."_qs + name + u"/}"_qs;
    }
}

void TestSearch::missingReferenceNamesAreFound()
{
    QFETCH(QString, query);
    QFETCH(QString, id);
    QFETCH(QString, written);
    QVERIFY(showActive());
    ui::SearchBox *box = pressCtrlF(window(), window().control("编辑框1"));
    QVERIFY(box);
    QTest::keyClicks(box->lineEdit(), query);
    const int row = static_cast<int>(rowsOf(*box).indexOf(entryById(id).rowText()));
    QVERIFY2(row >= 0, qPrintable(rowsOf(*box).join(u'\n')));
    QVERIFY2(row < 10, qPrintable(QString::number(row)));
    for (int i = 0; i < row; ++i)
        QTest::keyClick(box->lineEdit(), Qt::Key_Down);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(!window().findChild<ui::SearchBox *>());
    QVERIFY2(outputText(window()).contains(written), qPrintable(outputText(window())));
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
    QCOMPARE(rowCount(*box), 0);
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
    QCOMPARE(index->size(), fullIndex().size());  // the pages and the reference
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
    QCOMPARE(pageRowsOf(*box),
             (QStringList{entryOf("按钮22").rowText(), entryOf("按钮27").rowText(), entryOf("按钮15").rowText()}));
    QCOMPARE(currentRow(*box), 0);
    QVERIFY(box->resultList()->isVisible());
    QVERIFY(fitsItsRows(*box));
    // Up and Down in the field move in the list and stop at its ends.
    const int last = rowCount(*box) - 1;
    QVERIFY(last > 2);
    for (int i = 0; i < last + 2; ++i)
        QTest::keyClick(box->lineEdit(), Qt::Key_Down);
    QCOMPARE(currentRow(*box), last);
    QTest::keyClick(box->lineEdit(), Qt::Key_Up);
    QCOMPARE(currentRow(*box), last - 1);
    for (int i = 0; i < last + 2; ++i)
        QTest::keyClick(box->lineEdit(), Qt::Key_Up);
    QCOMPARE(currentRow(*box), 0);
    QVERIFY(box->lineEdit()->hasFocus());
    QCOMPARE(box->lineEdit()->text(), u"typeid"_qs);
    // Typing on narrows the list and starts it afresh at its first row.
    QTest::keyClick(box->lineEdit(), Qt::Key_Down);
    QTest::keyClicks(box->lineEdit(), u" channel"_qs);
    QCOMPARE(currentRow(*box), 0);
    QCOMPARE(pageRowsOf(*box), QStringList{entryOf("按钮22").rowText()});
    QVERIFY(rowCount(*box) < 10);
    QVERIFY(fitsItsRows(*box));
    // Clearing the field lists nothing again.
    box->lineEdit()->clear();
    QCOMPARE(rowCount(*box), 0);
    QVERIFY(!box->resultList()->isVisible());
}

// What the list shows first for a query typed into the box.
void TestSearch::firstRow_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("id");  // "" for a query that finds nothing
    QTest::newRow("initials") << u"wzbt"_qs << u"单选框4"_qs;
    QTest::newRow("initials, upper case") << u"WZBT"_qs << u"单选框4"_qs;
    QTest::newRow("full pinyin") << u"wenzhangbiaoti"_qs << u"单选框4"_qs;
    QTest::newRow("full pinyin with spaces") << u"wen zhang biao ti"_qs << u"单选框4"_qs;
    QTest::newRow("a word with a second reading") << u"biaotichangdu"_qs << u"按钮26/编辑框9"_qs;
    QTest::newRow("a field label") << u"调用条数"_qs << u"按钮25/编辑框6"_qs;
    QTest::newRow("a mixed query") << u"arclist btcd"_qs << u"按钮26/编辑框9"_qs;
    QTest::newRow("a reference row") << u"cfg_mobileurl"_qs << u"global global cfg_mobileurl"_qs;
    // The exact caption before captions that start with it.
    QTest::newRow("exact caption") << u"标题"_qs << u"单选框15"_qs;  // 标题 [field:title/]
    QTest::newRow("exact caption in pinyin") << u"biaoti"_qs << u"单选框15"_qs;
    QTest::newRow("exact caption, longer ones after") << u"缩略图"_qs << u"单选框12"_qs;  // not 缩略图宽
    // A tag's name: the tag whole, not its opener alone nor a field of that name.
    QTest::newRow("a tag's name") << u"arclist"_qs << u"tag arclist"_qs;
    QTest::newRow("a tag and a field of one name") << u"vote"_qs << u"tag vote"_qs;
    // Queries users type that found the right row before.
    QTest::newRow("wzbt") << u"wzbt"_qs << u"单选框4"_qs;         // 文章标题
    QTest::newRow("dqwz") << u"dqwz"_qs << u"单选框54"_qs;        // 当前位置
    QTest::newRow("pubdate") << u"pubdate"_qs << u"单选框8"_qs;   // 发布时间
    QTest::newRow("底部") << u"底部"_qs << u"单选框65"_qs;        // 底部调用
    QTest::newRow("include") << u"include"_qs << u"单选框57"_qs;  // 头部调用, the tag whole
    QTest::newRow("网站名称") << u"网站名称"_qs << u"单选框77"_qs;
    QTest::newRow("日期") << u"日期"_qs << u"单选框14"_qs;
    QTest::newRow("作者") << u"作者"_qs << u"单选框33"_qs;
    QTest::newRow("点击数") << u"点击数"_qs << u"单选框19"_qs;
    QTest::newRow("djs") << u"djs"_qs << u"单选框19"_qs;                   // 点击数
    QTest::newRow("pagelist") << u"pagelist"_qs << u"按钮16/编辑框24"_qs;  // the page list builder
    QTest::newRow("typeid") << u"typeid"_qs << u"按钮22/编辑框5"_qs;       // 栏目ID of channel
    QTest::newRow("lmmc") << u"lmmc"_qs << u"单选框1"_qs;                  // 栏目名称
    QTest::newRow("title") << u"title"_qs << u"单选框4"_qs;                // 文章标题 [field:title/]
    QTest::newRow("no match") << u"zzzq"_qs << QString();
}

void TestSearch::firstRow()
{
    QFETCH(QString, query);
    QFETCH(QString, id);
    QVERIFY(showActive());
    ui::SearchBox *box = pressCtrlF(window(), window().control("编辑框1"));
    QVERIFY(box);
    testing::typeText(box->lineEdit(), query);
    QVERIFY(box->resultList()->isVisible());
    if (id.isEmpty()) {
        QCOMPARE(rowsOf(*box), QStringList{u"没有找到"_qs});
        QCOMPARE(currentRow(*box), -1);
    } else {
        QCOMPARE(rowsOf(*box).first(), entryById(id).rowText());
        QCOMPARE(currentRow(*box), 0);
    }
}

// While an input method composes, the list does not follow its letters; what
// it commits is typed text like any other.
void TestSearch::inputMethodCommitFilters()
{
    QVERIFY(showActive());
    ui::SearchBox *box = pressCtrlF(window(), window().control("编辑框1"));
    QVERIFY(box);
    QInputMethodEvent composing(u"wzbt"_qs, {});
    QCoreApplication::sendEvent(box->lineEdit(), &composing);
    QCOMPARE(rowCount(*box), 0);
    QVERIFY(!box->resultList()->isVisible());

    QInputMethodEvent commit;
    commit.setCommitString(u"文章"_qs);
    QCoreApplication::sendEvent(box->lineEdit(), &commit);
    QCOMPARE(box->lineEdit()->text(), u"文章"_qs);
    const QStringList afterCommit = rowsOf(*box);
    QVERIFY(!afterCommit.isEmpty());
    QVERIFY(box->resultList()->isVisible());

    // Composing the next word leaves the list as the commit made it.
    QInputMethodEvent more(u"biaoti"_qs, {});
    QCoreApplication::sendEvent(box->lineEdit(), &more);
    QCOMPARE(rowsOf(*box), afterCommit);
    QInputMethodEvent second;
    second.setCommitString(u"标题"_qs);
    QCoreApplication::sendEvent(box->lineEdit(), &second);
    QCOMPARE(box->lineEdit()->text(), u"文章标题"_qs);
    QCOMPARE(rowsOf(*box).first(), entryOf("单选框4").rowText());
    QVERIFY(rowCount(*box) < afterCommit.size());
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
    QVERIFY(row < rowCount(*box));
    QCOMPARE(rowsOf(*box).at(row), entryOf(control).rowText());
    if (byClick) {
        // The list does not take the focus from the query line.
        QWidget *viewport = box->resultList()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, centreOfRow(*box, row));
        QVERIFY(box->lineEdit()->hasFocus());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, centreOfRow(*box, row));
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
    // Choosing alone copies nothing.
    QCOMPARE(platform().calls, QStringList());
}

void TestSearch::choosingABuilder_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("page");
    QTest::newRow("on the shown page") << u"typeid"_qs << QByteArray("编辑框5") << 0;
    QTest::newRow("on another page") << u"相关文章"_qs << QByteArray("编辑框23") << 1;
    QTest::newRow("by the label of a later field") << u"likearticle dyts"_qs << QByteArray("编辑框21") << 1;
}

void TestSearch::choosingABuilder()
{
    QFETCH(QString, query);
    QFETCH(QByteArray, field);
    QFETCH(int, page);
    QVERIFY(showActive());
    window().setText("编辑框5", u"7"_qs);
    ui::SearchBox *box = pressCtrlF(window(), window().control("编辑框1"));
    QVERIFY(box);
    testing::typeText(box->lineEdit(), query);
    QTest::keyClick(box->lineEdit(), Qt::Key_Enter);
    QTRY_VERIFY(!window().findChild<ui::SearchBox *>());
    QCOMPARE(window().tabControl()->currentIndex(), page);
    QWidget *chosen = window().control(testing::view(field));
    QTRY_COMPARE(QApplication::focusWidget(), chosen);
    // Nothing is written, nothing copied.
    QCOMPARE(outputText(window()), text(frame::welcomeText));
    QCOMPARE(platform().calls, QStringList());
}

// A builder found by a field's label: the value typed into that field, Tab
// to the builder, Space builds the tag. All through the widgets.
void TestSearch::labelRowThenTabAndSpaceBuild_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("builder");
    QTest::addColumn<QString>("written");
    QTest::newRow("one field") << u"调用条数"_qs << QByteArray("编辑框6") << u"8"_qs << QByteArray("按钮25")
                               << u"row='8'"_qs;
    QTest::newRow("the last of three fields, another page")
        << u"likearticle dyts"_qs << QByteArray("编辑框21") << u"5"_qs << QByteArray("按钮15")
        << u"{dede:likearticle row='5'}{/dede:likearticle}"_qs;
    QTest::newRow("a combo box, by full pinyin") << u"huoquleixing"_qs << QByteArray("组合框2") << u"1"_qs
                                                 << QByteArray("按钮19") << u"{dede:tag getall='1'}"_qs;
}

void TestSearch::labelRowThenTabAndSpaceBuild()
{
    QFETCH(QString, query);
    QFETCH(QByteArray, field);
    QFETCH(QString, value);
    QFETCH(QByteArray, builder);
    QFETCH(QString, written);
    QVERIFY(showActive());
    ui::SearchBox *box = pressCtrlF(window(), window().control("编辑框1"));
    QVERIFY(box);
    testing::typeText(box->lineEdit(), query);
    QCOMPARE(rowsOf(*box).first(),
             entryById(text(testing::view(builder)) + u'/' + text(testing::view(field))).rowText());
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(!window().findChild<ui::SearchBox *>());
    // The field takes the focus (a combo box takes it and hands the typing
    // on to its text field).
    QTRY_COMPARE(QApplication::focusWidget(), window().control(testing::view(field)));

    QTest::keyClicks(QApplication::focusWidget(), value);
    QCOMPARE(window().text(testing::view(field)), value);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), window().control(testing::view(builder)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(outputText(window()), written);
}

// A reference row writes its text into the output box as a snippet control's
// click does: a SetText action through the window, which the runtime runs.
void TestSearch::choosingAReferenceRow()
{
    QVERIFY(showActive());
    window().tabControl()->setCurrentIndex(2);
    QList<ui::ActionKind> kinds;
    QStringList texts;
    connect(&window(), &ui::Window::actionTriggered, this, [&](const ui::Action &a) {
        kinds << a.kind;
        texts << text(a.target) + u':' + text(a.text);
    });
    ui::SearchBox *box = pressCtrlF(window(), window().control("编辑框1"));
    QVERIFY(box);
    QTest::keyClicks(box->lineEdit(), u"cfg_mobileurl"_qs);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(!window().findChild<ui::SearchBox *>());
    QCOMPARE(kinds, QList<ui::ActionKind>{ui::ActionKind::SetText});
    QCOMPARE(texts, QStringList{u"编辑框1:{dede:global.cfg_mobileurl/}"_qs});
    QCOMPARE(outputText(window()), u"{dede:global.cfg_mobileurl/}"_qs);
    QCOMPARE(window().tabControl()->currentIndex(), 2);  // the page stays
    QCOMPARE(platform().calls, QStringList());
    // A snippet control's click replaces it like any other text.
    testing::clickControl(window(), "单选框5");
    QCOMPARE(outputText(window()), u"type='top'"_qs);
}

// Ctrl+Enter chooses the row and copies what the output box then holds, in
// one step, and closes the box.
void TestSearch::ctrlEnterChoosesAndCopies_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("copied");
    QTest::newRow("snippet control") << u"标题调用"_qs << false << u"{dede:global.cfg_webname/}"_qs;
    QTest::newRow("reference row") << u"cfg_mobileurl"_qs << false << u"{dede:global.cfg_mobileurl/}"_qs;
    QTest::newRow("reference row, Enter of the keypad")
        << u"cfg_mobileurl"_qs << true << u"{dede:global.cfg_mobileurl/}"_qs;
    QTest::newRow("builder, built with what its fields hold") << u"调用条数"_qs << false << u"row='8'"_qs;
}

void TestSearch::ctrlEnterChoosesAndCopies()
{
    QFETCH(QString, query);
    QFETCH(bool, keypad);
    QFETCH(QString, copied);
    QVERIFY(showActive());
    window().setText("编辑框6", u"8"_qs);
    ui::SearchBox *box = pressCtrlF(window(), window().control("编辑框1"));
    QVERIFY(box);
    testing::typeText(box->lineEdit(), query);
    if (keypad)
        QTest::keyClick(box->lineEdit(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    else
        QTest::keyClick(box->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(platform().calls, QStringList{u"copy:"_qs + copied});
    QCOMPARE(outputText(window()), copied);
    QTRY_VERIFY(!window().findChild<ui::SearchBox *>());
    QVERIFY(window().isVisible());
}

// The row that says nothing was found is no entry: Enter and Ctrl+Enter do
// nothing, and the box stays open for another query.
void TestSearch::nothingFoundIsNotChosen()
{
    QVERIFY(showActive());
    ui::SearchBox *box = pressCtrlF(window(), window().control("编辑框1"));
    QVERIFY(box);
    QTest::keyClicks(box->lineEdit(), u"zzzq"_qs);
    QCOMPARE(rowsOf(*box), QStringList{u"没有找到"_qs});
    QVERIFY(fitsItsRows(*box));
    QTest::keyClick(box->lineEdit(), Qt::Key_Down);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
    QTest::mouseClick(box->resultList()->viewport(), Qt::LeftButton, {}, centreOfRow(*box, 0));
    QCOMPARE(window().findChild<ui::SearchBox *>(), box);
    QVERIFY(box->isVisible());
    QVERIFY(box->lineEdit()->hasFocus());
    QCOMPARE(outputText(window()), text(frame::welcomeText));
    QCOMPARE(platform().calls, QStringList());
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(rowCount(*box), 0);
    QVERIFY(!box->resultList()->isVisible());
}

// The open box is a child of the window in the accessibility tree, where a
// screen reader walks from the application down, and not a second window
// beside it; its field is named and describes what it searches; its list
// reads each row as the row's text. Closed, it leaves the tree.
void TestSearch::screenReaderFindsTheBox()
{
    ScreenReader reader;
    if (!reader.listens())
        QSKIP("the platform has no accessibility");
    QVERIFY(showActive());
    QAccessibleInterface *app = QAccessible::queryAccessibleInterface(qApp);
    QAccessibleInterface *main = QAccessible::queryAccessibleInterface(&window());
    QVERIFY(app && main);
    QVERIFY(app->indexOfChild(main) >= 0);
    const int appChildren = app->childCount();
    const int controls = main->childCount();

    ui::SearchBox *box = pressCtrlF(window(), window().control("编辑框1"));
    QVERIFY(box);
    QAccessibleInterface *boxFace = QAccessible::queryAccessibleInterface(box);
    QVERIFY(boxFace);
    QCOMPARE(app->childCount(), appChildren);
    QCOMPARE(main->childCount(), controls + 1);
    QCOMPARE(main->child(controls), boxFace);
    QCOMPARE(main->indexOfChild(boxFace), controls);
    QCOMPARE(boxFace->parent(), main);
    QCOMPARE(boxFace->text(QAccessible::Name), u"查找"_qs);

    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(box->lineEdit());
    QCOMPARE(field->parent(), boxFace);
    QVERIFY(boxFace->indexOfChild(field) >= 0);
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(field->text(QAccessible::Name), u"查找标签"_qs);
    QVERIFY2(field->text(QAccessible::Description).contains(u"拼音"_qs),
             qPrintable(field->text(QAccessible::Description)));
    QVERIFY(field->state().focused);
    QCOMPARE(main->focusChild(), field);

    testing::typeText(box->lineEdit(), u"标题"_qs);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(box->resultList());
    QCOMPARE(list->parent(), boxFace);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), u"查找结果"_qs);
    const QStringList rows = rowsOf(*box);
    QVERIFY(rows.size() > 2);
    QCOMPARE(list->childCount(), rows.size());
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(list->child(i)->text(QAccessible::Name), rows[i]);

    QTest::keyClick(box->lineEdit(), Qt::Key_Escape);
    QTRY_COMPARE(main->childCount(), controls);
}

// Up and Down leave the focus in the field and move the current row; each
// move is told as focus on that row of the list, with the row's text.
void TestSearch::screenReaderHearsTheCurrentRow()
{
    QVERIFY(showActive());
    ui::SearchBox *box = pressCtrlF(window(), window().control("编辑框1"));
    QVERIFY(box);
    ScreenReader reader;
    if (!reader.listens())
        QSKIP("the platform has no accessibility");

    testing::typeText(box->lineEdit(), u"标题"_qs);
    const QStringList rows = rowsOf(*box);
    QVERIFY(rows.size() > 2);
    auto told = reader.rowFocused(box->resultList());
    QVERIFY(told);
    QCOMPARE(told->child, 0);
    QCOMPARE(told->name, rows[0]);
    for (const auto &[key, row] : {std::pair{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}}) {
        reader.forget();
        QTest::keyClick(box->lineEdit(), key);
        QCOMPARE(currentRow(*box), row);
        QVERIFY(box->lineEdit()->hasFocus());
        told = reader.rowFocused(box->resultList());
        QVERIFY2(told, qPrintable(u"no focus told on row %1"_qs.arg(row)));
        QCOMPARE(told->child, row);
        QCOMPARE(told->name, rows[row]);
    }
    // A query that finds nothing has no row to tell.
    reader.forget();
    testing::typeText(box->lineEdit(), u"zzzq"_qs);
    QCOMPARE(rowsOf(*box), QStringList{u"没有找到"_qs});
    QVERIFY(!reader.rowFocused(box->resultList()));
}

QTEST_MAIN(TestSearch)
#include "test_search.moc"
