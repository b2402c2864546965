// The tag catalogue of the seven tag pages, checked on the live main window
// against the independent list of expected controls, snippets and builders in
// expected_catalogue.h: every control's class, parent, caption and place; every
// snippet control's text; every builder's pieces; the radio groups; the two
// combo boxes of the tag-list builder; and the binding table as a whole.
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "expected_catalogue.h"
#include "fake_platform.h"
#include "helpers.h"
#include "ui/model/compose.h"
#include "windows/catalogue.h"

namespace {

constexpr std::string_view mainKey = "MainWindow";

QByteArray bytes(std::string_view s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
using testing::view;
QString text(std::string_view s) { return ui::fromUtf8(s); }

bool isMain(const expected::Control &c) { return c.window == mainKey; }
bool isMarkable(const expected::Control &c) { return c.kind == "radio" || c.kind == "check"; }

const expected::Control *expectedControl(std::string_view window, std::string_view name)
{
    for (const auto &c : expected::controls)
        if (c.window == window && c.name == name)
            return &c;
    return nullptr;
}

const expected::Builder &expectedBuilder(std::string_view name)
{
    for (const auto &b : expected::builders)
        if (b.name == name)
            return b;
    qFatal("no builder %s in the expected catalogue", name.data());
}

// The fields a builder reads, in piece order.
QList<QByteArray> fieldsOf(const expected::Builder &b)
{
    QList<QByteArray> fields;
    for (std::string_view f : {b.f1, b.f2, b.f3})
        if (!f.empty())
            fields << bytes(f);
    return fields;
}

// What the builder writes when its fields hold these texts.
QByteArray joined(const expected::Builder &b, const QStringList &values)
{
    QByteArray out = bytes(b.lit0);
    const std::string_view tails[] = {b.lit1, b.lit2, b.lit3};
    for (qsizetype i = 0; i < fieldsOf(b).size(); ++i)
        out += values.value(i).toUtf8() + bytes(tails[i]);
    return out;
}

// The expected run of a builder with these field texts, if the expected
// catalogue lists one (the builders that leave out an empty attribute).
const expected::BuilderCase *caseOf(const expected::Builder &b, const QStringList &values)
{
    for (const auto &c : expected::builderCases) {
        const QString v[] = {text(c.v1), text(c.v2), text(c.v3)};
        bool same = c.name == b.name;
        for (qsizetype i = 0; same && i < fieldsOf(b).size(); ++i)
            same = values.value(i) == v[i];
        if (same)
            return &c;
    }
    return nullptr;
}

// Whether the builder writes a whole tag whose empty attributes it leaves out.
bool leavesOutEmptyAttributes(const expected::Builder &b)
{
    return fieldsOf(b).size() == 3
        && std::any_of(std::begin(expected::builderCases), std::end(expected::builderCases),
                       [&](const auto &c) { return c.name == b.name; });
}

// What such a builder writes: the tag's head (its first literal up to the
// space before the first attribute), each attribute (" name='" + text + "'")
// only where its field holds text, and the tail after the last quote.
QByteArray leavingOutEmpty(const expected::Builder &b, const QStringList &values)
{
    const std::string_view lits[] = {b.lit0, b.lit1, b.lit2, b.lit3};
    const QByteArray first = bytes(lits[0]);
    QByteArray out = first.left(first.lastIndexOf(' '));
    for (qsizetype i = 0; i < 3; ++i) {
        const QByteArray before = bytes(lits[i]);
        const QByteArray opener = before.mid(before.lastIndexOf(' '));
        if (!values.value(i).isEmpty())
            out += opener + values.value(i).toUtf8() + bytes(lits[i + 1]).left(1);
    }
    return out + bytes(lits[3]).mid(1);
}

// What the builder writes with these field texts: the listed run where there
// is one, else the literals and texts joined.
QByteArray expectedOutput(const expected::Builder &b, const QStringList &values)
{
    if (const expected::BuilderCase *c = caseOf(b, values))
        return bytes(c->result);
    return leavesOutEmptyAttributes(b) ? leavingOutEmpty(b, values) : joined(b, values);
}

QByteArray outputBytes(MainWindow &w) { return testing::outputText(w).toUtf8(); }

void selectPageOf(MainWindow &w, std::string_view name)
{
    QWidget *c = testing::controlOn(w, name);
    QVERIFY2(c, name.data());
    for (int i = 0; i < w.tabControl()->count(); ++i)
        if (w.tabControl()->page(i)->isAncestorOf(c))
            w.tabControl()->setCurrentIndex(i);
}

// Gives an edit box, or the text field of a combo box, the focus by a click,
// as a user does before typing (a combo box completes only with the focus).
QLineEdit *focusField(MainWindow &w, std::string_view name)
{
    QLineEdit *edit = testing::fieldOf(testing::controlOn(w, name));
    if (!edit)
        return nullptr;
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    if (!QTest::qWaitFor([edit] { return edit->hasFocus(); }))
        return nullptr;
    return edit;
}

// Types into an empty edit box or combo box field.
void typeInto(MainWindow &w, std::string_view name, const QString &typed)
{
    QLineEdit *edit = focusField(w, name);
    QVERIFY2(edit, name.data());
    QTest::keyClicks(edit, typed);
}

const QMetaObject *classOf(std::string_view kind)
{
    if (kind == "radio")
        return &QRadioButton::staticMetaObject;
    if (kind == "check")
        return &QCheckBox::staticMetaObject;
    if (kind == "button")
        return &QPushButton::staticMetaObject;
    if (kind == "edit")
        return &QLineEdit::staticMetaObject;
    if (kind == "combo")
        return &QComboBox::staticMetaObject;
    if (kind == "label")
        return &QLabel::staticMetaObject;
    if (kind == "group")
        return &QGroupBox::staticMetaObject;
    return nullptr;
}

// The groups of the binding-table census.
enum Census {
    SnippetOnPage,     // output box <- literal, from a control of a tag page
    SnippetInPicker,   // output box <- literal, from a picker
    SnippetElsewhere,  // output box <- literal, from any other control of the main window (the reset button)
    SetField,          // a parameter field <- literal
    ComposeRows,
    ShowDialogRows,
    CopyOutputRows,
    OpenUrlRows,
    ShowMessageRows,
    RunProgramRows,
    CloseWindowRows,
};

bool onTagPage(std::string_view window, std::string_view source)
{
    const expected::Control *c = expectedControl(window, source);
    return c && window == mainKey && c->page >= 0;
}

bool inCensus(const ui::EventBinding &b, Census census)
{
    const ui::Action &a = b.action;
    switch (census) {
    case SnippetOnPage:
        return a.kind == ui::ActionKind::SetText && a.target == ui::outputBox && onTagPage(b.window, b.source);
    case SnippetInPicker:
        return a.kind == ui::ActionKind::SetText && a.target == ui::outputBox && b.window != mainKey;
    case SnippetElsewhere:
        return a.kind == ui::ActionKind::SetText && a.target == ui::outputBox && b.window == mainKey
            && !onTagPage(b.window, b.source);
    case SetField:
        return a.kind == ui::ActionKind::SetText && a.target != ui::outputBox;
    case ComposeRows:
        return a.kind == ui::ActionKind::Compose;
    case ShowDialogRows:
        return a.kind == ui::ActionKind::ShowDialog;
    case CopyOutputRows:
        return a.kind == ui::ActionKind::CopyOutput;
    case OpenUrlRows:
        return a.kind == ui::ActionKind::OpenUrl;
    case ShowMessageRows:
        return a.kind == ui::ActionKind::ShowMessage;
    case RunProgramRows:
        return a.kind == ui::ActionKind::RunProgram;
    case CloseWindowRows:
        return a.kind == ui::ActionKind::CloseWindow;
    }
    return false;
}

QString describe(const ui::EventBinding &b)
{
    return text(b.window) + u'/' + text(b.source) + u'#' + QString::number(static_cast<int>(b.event));
}

}  // namespace

class TestCatalogue : public QObject, private testing::AppFixture {
    Q_OBJECT
private slots:
    void init() { openApp(); }
    void cleanup() { closeApp(); }
    void initTestCase();

    // The controls of the pages.
    void controlPlacedAsDesigned_data();
    void controlPlacedAsDesigned();
    void pageHoldsNoOtherControl_data();
    void pageHoldsNoOtherControl();

    // Snippets and builders, through real clicks.
    void snippetWritesItsText_data();
    void snippetWritesItsText();
    void checkBoxesAreIndependent();
    void builderJoinsLiteralsAndFields_data();
    void builderJoinsLiteralsAndFields();
    void builderLeavesOutEmptyAttributes_data();
    void builderLeavesOutEmptyAttributes();

    // Radio groups and page switching.
    void radioGroupIsItsGroupBox_data();
    void radioGroupIsItsGroupBox();
    void sharedSnippetPair_data();
    void sharedSnippetPair();
    void pageSwitchKeepsMarksAndFields();

    // The combo boxes of the tag-list builder.
    void comboStartsEmptyWithItsItems_data();
    void comboStartsEmptyWithItsItems();
    void comboListShowsWholeItems_data();
    void comboListShowsWholeItems();
    void tagBuilderReadsComboText_data();
    void tagBuilderReadsComboText();

    // The binding table.
    void bindingCensus_data();
    void bindingCensus();
    void bindingsNameExistingControls();
    void catalogueEntryHasOneBinding_data();
    void catalogueEntryHasOneBinding();
    void pageControlsHaveNoStrayBinding();
    void noControlHasTwoRowsForOneEvent();
};

void TestCatalogue::initTestCase() { ui::applyAppearance(*qApp); }

// ---------------------------------------------------------------------------
// The controls of the pages

void TestCatalogue::controlPlacedAsDesigned_data()
{
    QTest::addColumn<QByteArray>("name");
    for (const auto &c : expected::controls)
        if (isMain(c))
            QTest::addRow("%d %s", c.page, c.name.data()) << bytes(c.name);
}

void TestCatalogue::controlPlacedAsDesigned()
{
    QFETCH(QByteArray, name);
    const expected::Control &want = *expectedControl(mainKey, view(name));
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));

    QWidget *w = testing::controlOn(window(), want.name);
    QVERIFY2(w, "no such control");
    QVERIFY2(w->metaObject()->inherits(classOf(want.kind)),
             qPrintable(u"is a "_qs + QLatin1String(w->metaObject()->className())));

    QWidget *parent = w->parentWidget();
    QVERIFY(parent);
    if (want.kind == "group") {
        QVERIFY(want.parent.empty());
        QCOMPARE(parent, window().tabControl()->page(want.page));
    } else {
        QCOMPARE(parent->objectName(), text(want.parent));
        QVERIFY(qobject_cast<QGroupBox *>(parent));
        QVERIFY(window().tabControl()->page(want.page)->isAncestorOf(w));
    }

    QCOMPARE(testing::captionOf(w), text(want.caption));

    const QRect g = w->geometry();
    QCOMPARE(g.x(), want.x);
    QCOMPARE(g.y(), want.y);
    QCOMPARE(g.width(), want.w);
    if (want.kind == "edit") {
        // An edit box grows to fit a line of text, never shrinks.
        QVERIFY2(g.height() >= want.h, qPrintable(QString::number(g.height())));
        QVERIFY2(g.height() <= std::max(want.h, w->sizeHint().height()), qPrintable(QString::number(g.height())));
    } else if (want.kind != "combo") {
        QCOMPARE(g.height(), want.h);
    }
}

void TestCatalogue::pageHoldsNoOtherControl_data()
{
    QTest::addColumn<int>("page");
    for (int page = 0; page < 7; ++page)
        QTest::addRow("page %d", page) << page;
}

// Controls of a page and of its group boxes are exactly the expected ones
// (page 0 also carries the frame's advert label).
void TestCatalogue::pageHoldsNoOtherControl()
{
    QFETCH(int, page);
    QSet<QString> wanted;
    for (const auto &c : expected::controls)
        if (isMain(c) && c.page == page) {
            wanted << text(c.name);
            QVERIFY(testing::controlOn(window(), c.name));
        }
    if (page == 0)
        wanted << u"标签32"_qs;

    QSet<QString> live;
    QWidget *pageWidget = window().tabControl()->page(page);
    for (QWidget *w : pageWidget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        live << w->objectName();
        if (qobject_cast<QGroupBox *>(w))
            for (QWidget *inner : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                live << inner->objectName();
    }
    const QStringList extra = QStringList(QSet(live).subtract(wanted).values());
    const QStringList missing = QStringList(QSet(wanted).subtract(live).values());
    QVERIFY2(extra.isEmpty(), qPrintable(u"unexpected: "_qs + extra.join(u", ")));
    QVERIFY2(missing.isEmpty(), qPrintable(u"missing: "_qs + missing.join(u", ")));
}

// ---------------------------------------------------------------------------
// Snippets and builders

void TestCatalogue::snippetWritesItsText_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("snippet");
    QTest::addColumn<bool>("checkBox");
    for (const auto &s : expected::snippets)
        if (s.window == mainKey) {
            const expected::Control *c = expectedControl(mainKey, s.name);
            QVERIFY2(c, s.name.data());
            QCOMPARE(bytes(s.target), bytes(ui::outputBox));
            QTest::addRow("%d %s", s.page, s.name.data()) << bytes(s.name) << bytes(s.text) << (c->kind == "check");
        }
}

// A click writes the snippet; after the output box was edited by hand, a second
// click writes it again (for a check box, the click that unchecks it).
void TestCatalogue::snippetWritesItsText()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, snippet);
    QFETCH(bool, checkBox);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    auto *button = testing::controlOn<QAbstractButton>(window(), view(name));
    QVERIFY(button);
    QVERIFY(!button->isChecked());
    // The box shows the snippet's CR LF line breaks and hands them out as LF.
    const QByteArray shown = QByteArray(snippet).replace("\r\n", "\n");

    testing::clickControl(window(), view(name));
    QCOMPARE(outputBytes(window()), shown);
    QVERIFY(button->isChecked());

    QTest::keyClicks(testing::controlOn(window(), ui::outputBox), u"typed by hand "_qs);
    QVERIFY(outputBytes(window()) != shown);

    testing::clickControl(window(), view(name));
    QCOMPARE(outputBytes(window()), shown);
    QCOMPARE(button->isChecked(), !checkBox);
    QCOMPARE(platform().calls, QStringList());
}

void TestCatalogue::checkBoxesAreIndependent()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    auto *start = testing::controlOn<QCheckBox>(window(), "选择框3");
    auto *end = testing::controlOn<QCheckBox>(window(), "选择框1");
    QVERIFY(start && end);
    testing::clickControl(window(), "选择框3");
    testing::clickControl(window(), "选择框1");
    QVERIFY(start->isChecked());
    QVERIFY(end->isChecked());
    testing::clickControl(window(), "选择框3");
    QVERIFY(!start->isChecked());
    QVERIFY(end->isChecked());
}

void TestCatalogue::builderJoinsLiteralsAndFields_data()
{
    QTest::addColumn<QByteArray>("builder");
    QTest::addColumn<QStringList>("values");  // typed into the builder's fields, in piece order
    QTest::addColumn<bool>("othersFilled");   // every other builder's fields hold a text of their own
    const QStringList empty{QString(), QString(), QString()};
    const QStringList digits{u"8"_qs, u"30"_qs, u"10"_qs};
    const QStringList special{u" 5 'a' "_qs, u"\"b\" {c}"_qs, u"d\\e }{ \\"_qs};
    for (const auto &b : expected::builders) {
        QTest::addRow("%s all empty", b.name.data()) << bytes(b.name) << empty << false;
        QTest::addRow("%s empty, others filled", b.name.data()) << bytes(b.name) << empty << true;
        QTest::addRow("%s digits", b.name.data()) << bytes(b.name) << digits << true;
        QTest::addRow("%s spaces quotes braces backslashes", b.name.data()) << bytes(b.name) << special << true;
    }
}

// A builder reads its own fields, in piece order, and leaves them as they were.
void TestCatalogue::builderJoinsLiteralsAndFields()
{
    QFETCH(QByteArray, builder);
    QFETCH(QStringList, values);
    QFETCH(bool, othersFilled);
    const expected::Builder &b = expectedBuilder(view(builder));
    const QList<QByteArray> fields = fieldsOf(b);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));

    // Decoys: the fields of every other builder, e.g. the other row field for
    // the channel's row builder.
    QHash<QByteArray, QString> others;
    for (int i = 0; othersFilled && i < window().tabControl()->count(); ++i)
        window().buildPage(i);
    if (othersFilled)
        for (const auto &other : expected::builders)
            for (const QByteArray &f : fieldsOf(other))
                if (!fields.contains(f) && !others.contains(f)) {
                    others.insert(f, u"other "_qs + QString::fromUtf8(f));
                    window().setText(view(f), others.value(f));
                }

    selectPageOf(window(), view(builder));
    for (qsizetype i = 0; i < fields.size(); ++i)
        typeInto(window(), view(fields[i]), values[i]);
    testing::clickControl(window(), view(builder));

    QCOMPARE(outputBytes(window()), expectedOutput(b, values));
    for (qsizetype i = 0; i < fields.size(); ++i)
        QCOMPARE(window().text(view(fields[i])), values[i]);
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        QCOMPARE(window().text(view(it.key())), it.value());
}

void TestCatalogue::builderLeavesOutEmptyAttributes_data()
{
    QTest::addColumn<QByteArray>("builder");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QByteArray>("result");
    for (const auto &c : expected::builderCases)
        QTest::addRow("%s [%s|%s|%s]", c.name.data(), QByteArray(bytes(c.v1)).constData(),
                      QByteArray(bytes(c.v2)).constData(), QByteArray(bytes(c.v3)).constData())
            << bytes(c.name) << QStringList{text(c.v1), text(c.v2), text(c.v3)} << bytes(c.result);
}

// A whole-tag builder leaves out each attribute whose field is empty (a field
// of spaces is not empty), so that DedeCMS fills in its own default; the
// summary builder writes the plain field when no length is typed.
void TestCatalogue::builderLeavesOutEmptyAttributes()
{
    QFETCH(QByteArray, builder);
    QFETCH(QStringList, values);
    QFETCH(QByteArray, result);
    const expected::Builder &b = expectedBuilder(view(builder));
    const QList<QByteArray> fields = fieldsOf(b);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    selectPageOf(window(), view(builder));
    for (qsizetype i = 0; i < fields.size(); ++i)
        typeInto(window(), view(fields[i]), values[i]);
    testing::clickControl(window(), view(builder));
    QCOMPARE(outputBytes(window()), result);
    // The rule the combo-box test relies on gives the same text.
    if (leavesOutEmptyAttributes(b))
        QCOMPARE(leavingOutEmpty(b, values), result);
}

// ---------------------------------------------------------------------------
// Radio groups

void TestCatalogue::radioGroupIsItsGroupBox_data()
{
    QTest::addColumn<QByteArray>("group");
    for (const auto &g : expected::controls)
        if (isMain(g) && g.kind == "group"
            && std::any_of(std::begin(expected::controls), std::end(expected::controls),
                           [&](const auto &c) { return isMain(c) && c.kind == "radio" && c.parent == g.name; }))
            QTest::addRow("%d %s", g.page, g.name.data()) << bytes(g.name);
}

// With a mark left in every other group box of every page (and on both check
// boxes), clicking the radio buttons of one group box in turn moves the mark
// within that box and changes nothing else.
void TestCatalogue::radioGroupIsItsGroupBox()
{
    QFETCH(QByteArray, group);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));

    QHash<QByteArray, QAbstractButton *> marks;
    QHash<QByteArray, bool> want;
    QList<QByteArray> members;
    QHash<QByteArray, QByteArray> lastOfGroup;
    qsizetype checkBoxes = 0;
    for (const auto &c : expected::controls) {
        if (!isMain(c) || !isMarkable(c))
            continue;
        auto *button = testing::controlOn<QAbstractButton>(window(), c.name);
        QVERIFY2(button, c.name.data());
        marks.insert(bytes(c.name), button);
        if (c.parent == view(group)) {
            members << bytes(c.name);
        } else if (c.kind == "check") {
            button->setChecked(true);
            ++checkBoxes;
        } else {
            lastOfGroup.insert(bytes(c.parent), bytes(c.name));
        }
    }
    for (const QByteArray &name : std::as_const(lastOfGroup))
        marks.value(name)->setChecked(true);
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        want.insert(it.key(), it.value()->isChecked());
    QCOMPARE(std::count(want.cbegin(), want.cend(), true), lastOfGroup.size() + checkBoxes);

    for (const QByteArray &clicked : std::as_const(members)) {
        testing::clickControl(window(), view(clicked));
        for (const QByteArray &m : std::as_const(members))
            want[m] = m == clicked;
        QStringList wrong;
        for (auto it = marks.cbegin(); it != marks.cend(); ++it)
            if (it.value()->isChecked() != want.value(it.key()))
                wrong << QString::fromUtf8(it.key()) + (it.value()->isChecked() ? u" checked"_qs : u" unchecked"_qs);
        QVERIFY2(wrong.isEmpty(), qPrintable(u"after "_qs + QString::fromUtf8(clicked) + u": "_qs + wrong.join(u", ")));
    }
}

void TestCatalogue::sharedSnippetPair_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("sameGroup");
    QTest::addColumn<QByteArray>("snippet");
    const std::span all(expected::snippets);
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const auto &a = all[i];
            const auto &b = all[j];
            if (a.window != mainKey || b.window != mainKey || a.text != b.text)
                continue;
            // Radio buttons only: a check box's second click unchecks it.
            if (expectedControl(mainKey, a.name)->kind != "radio" || expectedControl(mainKey, b.name)->kind != "radio")
                continue;
            const bool same = expectedControl(mainKey, a.name)->parent == expectedControl(mainKey, b.name)->parent;
            QTest::addRow("%s %s", a.name.data(), b.name.data())
                << bytes(a.name) << bytes(b.name) << same << bytes(a.text);
        }
}

// Radio buttons that write the same text are one group only when they share a group box.
void TestCatalogue::sharedSnippetPair()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(bool, sameGroup);
    QFETCH(QByteArray, snippet);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    auto *a = testing::controlOn<QAbstractButton>(window(), view(first));
    auto *b = testing::controlOn<QAbstractButton>(window(), view(second));
    QVERIFY(a && b);

    testing::clickControl(window(), view(first));
    testing::clickControl(window(), view(second));
    QCOMPARE(outputBytes(window()), snippet);
    QVERIFY(b->isChecked());
    QCOMPARE(a->isChecked(), !sameGroup);

    testing::clickControl(window(), view(first));
    QCOMPARE(outputBytes(window()), snippet);
    QVERIFY(a->isChecked());
    QCOMPARE(b->isChecked(), !sameGroup);
}

// A radio button checked and a field typed on every page, then every page
// visited through the tab strip: all marks, texts and the output box remain.
void TestCatalogue::pageSwitchKeepsMarksAndFields()
{
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    ui::TabControl *tabs = window().tabControl();

    QList<QAbstractButton *> checked;
    QHash<QByteArray, QString> typed;
    for (int page = 0; page < tabs->count(); ++page) {
        bool marked = false, filled = false;
        for (const auto &c : expected::controls) {
            if (!isMain(c) || c.page != page)
                continue;
            if (!marked && c.kind == "radio") {
                testing::clickControl(window(), c.name);
                checked << testing::controlOn<QAbstractButton>(window(), c.name);
                marked = true;
            } else if (!filled && (c.kind == "edit" || c.kind == "combo")) {
                selectPageOf(window(), c.name);
                const QString value = u"kept "_qs + QString::number(page);
                typeInto(window(), c.name, value);
                typed.insert(bytes(c.name), value);
                filled = true;
            }
        }
        QVERIFY2(marked, "every page has a radio button");
    }
    QCOMPARE(typed.size(), 3);  // the home, list and search pages have fields
    const QString output = testing::outputText(window());

    for (int round = 0; round < 2; ++round)
        for (int page = 0; page < tabs->count(); ++page) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(page).center());
            QCOMPARE(tabs->currentIndex(), page);
        }

    for (QAbstractButton *b : std::as_const(checked))
        QVERIFY2(b->isChecked(), qPrintable(b->objectName()));
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        QCOMPARE(window().text(view(it.key())), it.value());
    QCOMPARE(testing::outputText(window()), output);
}

// ---------------------------------------------------------------------------
// Combo boxes

void TestCatalogue::comboStartsEmptyWithItsItems_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QStringList>("items");
    for (const auto &c : expected::combos) {
        QStringList items;
        for (int i = 0; i < c.count; ++i)
            items << text(c.items[i]);
        QTest::addRow("%s", c.name.data()) << bytes(c.name) << items;
    }
}

void TestCatalogue::comboStartsEmptyWithItsItems()
{
    QFETCH(QByteArray, name);
    QFETCH(QStringList, items);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    auto *combo = testing::controlOn<QComboBox>(window(), view(name));
    QVERIFY(combo);
    QStringList live;
    for (int i = 0; i < combo->count(); ++i)
        live << combo->itemText(i);
    QCOMPARE(live, items);
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->currentText(), QString());
    QCOMPARE(window().text(view(name)), QString());
    QVERIFY(testing::fieldOf(combo));  // a field to type into
}

void TestCatalogue::comboListShowsWholeItems_data()
{
    QTest::addColumn<QByteArray>("name");  // a combo box of the main window, or "" for the narrow box below
    for (const auto &c : expected::combos)
        QTest::addRow("%s", c.name.data()) << bytes(c.name);
    QTest::newRow("an item far wider than the box") << QByteArray();
}

// The boxes are as narrow as 48 pixels, narrower than some items can be: the
// field keeps its size, while the dropped list gives every item the width its
// text needs.
void TestCatalogue::comboListShowsWholeItems()
{
    QFETCH(QByteArray, name);
    static constexpr std::string_view wideItems[] = {"new", "descending by date"};
    static constexpr ui::ControlSpec narrow[] = {
        {"组合框1", ui::ControlKind::ComboBox, "", 8, 8, 48, 20, "", wideItems},
    };
    static constexpr ui::WindowSpec narrowWindow{
        .key = "Narrow", .caption = "", .width = 120, .height = 80, .controls = narrow};
    std::unique_ptr<ui::Window> fixture;
    ui::Window *w = &window();
    if (name.isEmpty()) {
        fixture = std::make_unique<ui::Window>(narrowWindow, std::span<const ui::EventBinding>{});
        w = fixture.get();
        name = "组合框1";
    } else {
        selectPageOf(window(), view(name));
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto *combo = testing::controlOn<QComboBox>(*w, view(name));
    QVERIFY(combo);
    QCOMPARE(combo->size(), QSize(48, 20));
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    for (int row = 0; row < combo->count(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        const QString item = combo->itemText(row);
        const int needed = list->sizeHintForIndex(index).width();
        QVERIFY2(needed > list->fontMetrics().horizontalAdvance(item), qPrintable(item));
        QVERIFY2(list->viewport()->width() >= needed, qPrintable(item));
    }
    combo->hidePopup();
    QCOMPARE(combo->size(), QSize(48, 20));
}

void TestCatalogue::tagBuilderReadsComboText_data()
{
    QTest::addColumn<QByteArray>("combo");
    QTest::addColumn<int>("pick");           // item chosen first, -1 for none
    QTest::addColumn<bool>("fromList");      // chosen with the mouse from the dropped list, else with the Down key
    QTest::addColumn<QString>("typed");      // typed afterwards
    QTest::addColumn<bool>("enter");         // Enter pressed last
    QTest::addColumn<QString>("fieldText");  // what the field then shows and the builder reads
    QTest::newRow("nothing typed or chosen") << QByteArray("组合框1") << -1 << false << QString() << false << QString();
    QTest::newRow("组合框1 item from the list")
        << QByteArray("组合框1") << 2 << true << QString() << false << u"rand"_qs;
    QTest::newRow("组合框1 item by keyboard")
        << QByteArray("组合框1") << 1 << false << QString() << false << u"month"_qs;
    QTest::newRow("组合框1 last item by keyboard")
        << QByteArray("组合框1") << 3 << false << QString() << false << u"week"_qs;
    QTest::newRow("组合框2 item from the list") << QByteArray("组合框2") << 1 << true << QString() << false << u"1"_qs;
    QTest::newRow("组合框2 item by keyboard") << QByteArray("组合框2") << 0 << false << QString() << false << u"0"_qs;
    QTest::newRow("typed text that is no item")
        << QByteArray("组合框1") << -1 << false << u"hot"_qs << false << u"hot"_qs;
    QTest::newRow("typed text with spaces")
        << QByteArray("组合框2") << -1 << false << u" 2 3 "_qs << false << u" 2 3 "_qs;
    QTest::newRow("prefix of an item not completed")
        << QByteArray("组合框1") << -1 << false << u"ra"_qs << false << u"ra"_qs;
    QTest::newRow("item edited after it was chosen")
        << QByteArray("组合框1") << 0 << true << u" 2"_qs << false << u"new 2"_qs;
    QTest::newRow("Enter after a typed text") << QByteArray("组合框1") << -1 << false << u"xyz"_qs << true << u"xyz"_qs;
    QTest::newRow("Enter after a chosen item") << QByteArray("组合框2") << 1 << false << QString() << true << u"1"_qs;
}

// The tag-list builder reads whatever a combo box's field shows; nothing adds,
// removes or completes an item.
void TestCatalogue::tagBuilderReadsComboText()
{
    QFETCH(QByteArray, combo);
    QFETCH(int, pick);
    QFETCH(bool, fromList);
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(QString, fieldText);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    auto *box = testing::controlOn<QComboBox>(window(), view(combo));
    QVERIFY(box);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    selectPageOf(window(), view(combo));
    QVERIFY(focusField(window(), view(combo)));

    if (pick >= 0 && fromList) {
        box->showPopup();
        QAbstractItemView *list = box->view();
        QTRY_VERIFY(list->isVisible());
        const QRect item = list->visualRect(box->model()->index(pick, 0));
        QTest::mouseMove(list->viewport(), item.center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QTRY_VERIFY(!list->isVisible());
    } else if (pick >= 0) {
        for (int i = 0; i <= pick; ++i)
            QTest::keyClick(testing::fieldOf(box), Qt::Key_Down);
    }
    if (pick >= 0)
        QCOMPARE(box->currentIndex(), pick);
    QLineEdit *field = testing::fieldOf(box);
    if (!typed.isEmpty())
        QTest::keyClicks(field, typed);
    if (enter)
        QTest::keyClick(field, Qt::Key_Return);

    QCOMPARE(field->text(), fieldText);
    QStringList after;
    for (int i = 0; i < box->count(); ++i)
        after << box->itemText(i);
    QCOMPARE(after, items);

    testing::clickControl(window(), "按钮19");
    const expected::Builder &b = expectedBuilder("按钮19");
    QStringList values{QString(), QString(), QString()};
    values[static_cast<qsizetype>(fieldsOf(b).indexOf(combo))] = fieldText;
    QCOMPARE(outputBytes(window()), expectedOutput(b, values));
    QCOMPARE(field->text(), fieldText);
}

// ---------------------------------------------------------------------------
// The binding table

void TestCatalogue::bindingCensus_data()
{
    QTest::addColumn<int>("census");
    QTest::addColumn<int>("rows");
    QTest::newRow("snippets of the tag pages") << int(SnippetOnPage) << 160;
    QTest::newRow("picker radio buttons into the output box") << int(SnippetInPicker) << 14;
    QTest::newRow("reset button") << int(SnippetElsewhere) << 1;
    QTest::newRow("parameter fields set by pickers") << int(SetField) << 5;
    QTest::newRow("builders") << int(ComposeRows) << 18;
    QTest::newRow("windows shown") << int(ShowDialogRows) << 10;
    QTest::newRow("copy") << int(CopyOutputRows) << 1;
    QTest::newRow("addresses opened") << int(OpenUrlRows) << 4;
    QTest::newRow("message") << int(ShowMessageRows) << 1;
    QTest::newRow("program started") << int(RunProgramRows) << 1;
    QTest::newRow("window closed") << int(CloseWindowRows) << 1;
}

void TestCatalogue::bindingCensus()
{
    QFETCH(int, census);
    QFETCH(int, rows);
    const auto bindings = catalogue::all().bindings;
    QStringList found;
    for (const ui::EventBinding &b : bindings)
        if (inCensus(b, static_cast<Census>(census)))
            found << describe(b);
    QVERIFY2(found.size() == rows, qPrintable(QString::number(found.size()) + u": "_qs + found.join(u", ")));
}

// Every source, target, field and window that a row names exists.
void TestCatalogue::bindingsNameExistingControls()
{
    const ui::Catalogue &all = catalogue::all();
    QStringList wrong;
    const auto isField = [&](std::string_view name) {
        QWidget *w = testing::controlOn(window(), name);
        return qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w);
    };
    for (const ui::EventBinding &b : catalogue::all().bindings) {
        if (b.window == mainKey && b.event == ui::Event::Select) {
            const auto menu = window().spec().menu;
            if (std::none_of(menu.begin(), menu.end(),
                             [&](const ui::MenuItemSpec &m) { return m.level == 1 && m.caption == b.source; }))
                wrong << describe(b) + u": no menu item"_qs;
        } else if (b.window == mainKey) {
            if (!testing::controlOn(window(), b.source))
                wrong << describe(b) + u": no control"_qs;
        } else if (const ui::WindowSpec *dialog = all.dialog(b.window)) {
            if (std::none_of(dialog->controls.begin(), dialog->controls.end(),
                             [&](const ui::ControlSpec &c) { return c.name == b.source; }))
                wrong << describe(b) + u": no control in the window"_qs;
        } else {
            wrong << describe(b) + u": no such window"_qs;
        }

        const ui::Action &a = b.action;
        if (a.kind == ui::ActionKind::SetText && a.target != ui::outputBox && !isField(a.target))
            wrong << describe(b) + u": target is no field: "_qs + text(a.target);
        if (a.kind == ui::ActionKind::SetText && a.target == ui::outputBox && !testing::controlOn(window(), a.target))
            wrong << describe(b) + u": no output box"_qs;
        if (a.kind == ui::ActionKind::Compose) {
            if (a.target != ui::outputBox)
                wrong << describe(b) + u": composes into "_qs + text(a.target);
            for (std::size_t i = 0; i < a.pieceCount; ++i)
                if (a.pieces[i].isField && !isField(a.pieces[i].text))
                    wrong << describe(b) + u": reads no field: "_qs + text(a.pieces[i].text);
        }
        if (a.kind == ui::ActionKind::ShowDialog && !all.dialog(a.text))
            wrong << describe(b) + u": shows no window: "_qs + text(a.text);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"\n")));
}

void TestCatalogue::catalogueEntryHasOneBinding_data()
{
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("kind");            // an ActionKind
    QTest::addColumn<QByteArray>("target");   // SetText: the control written
    QTest::addColumn<QByteArray>("literal");  // SetText: the text written; ShowDialog: the window
    for (const auto &s : expected::snippets)
        QTest::addRow("%s %s", s.window.data(), s.name.data())
            << bytes(s.window) << bytes(s.name) << int(ui::ActionKind::SetText) << bytes(s.target) << bytes(s.text);
    for (const auto &b : expected::builders)
        QTest::addRow("builder %s", b.name.data())
            << bytes(mainKey) << bytes(b.name) << int(ui::ActionKind::Compose) << bytes(ui::outputBox) << QByteArray();
    for (const auto &o : expected::openers)
        QTest::addRow("opener %s", o.name.data())
            << bytes(mainKey) << bytes(o.name) << int(ui::ActionKind::ShowDialog) << QByteArray() << bytes(o.window);
}

// Each snippet control, builder and opening button of the catalogue has one
// click row, of its kind; a snippet's row carries the expected target and text
// (for the pickers, checked only here).
void TestCatalogue::catalogueEntryHasOneBinding()
{
    QFETCH(QByteArray, window);
    QFETCH(QByteArray, name);
    QFETCH(int, kind);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, literal);
    QList<const ui::EventBinding *> rows;
    for (const ui::EventBinding &b : catalogue::all().bindings)
        if (b.window == view(window) && b.source == view(name) && b.event == ui::Event::Click)
            rows << &b;
    QCOMPARE(rows.size(), 1);
    const ui::Action &a = rows.front()->action;
    QCOMPARE(int(a.kind), kind);
    if (a.kind == ui::ActionKind::SetText || a.kind == ui::ActionKind::Compose)
        QCOMPARE(bytes(a.target), target);
    if (a.kind == ui::ActionKind::SetText || a.kind == ui::ActionKind::ShowDialog)
        QCOMPARE(bytes(a.text), literal);
}

// No control of a tag page has a click row beyond its snippet, builder or
// window to open: labels and fields do nothing.
void TestCatalogue::pageControlsHaveNoStrayBinding()
{
    QSet<QByteArray> entries;
    for (const auto &s : expected::snippets)
        if (s.window == mainKey)
            entries << bytes(s.name);
    for (const auto &b : expected::builders)
        entries << bytes(b.name);
    for (const auto &o : expected::openers)
        entries << bytes(o.name);
    QStringList stray;
    for (const ui::EventBinding &b : catalogue::all().bindings)
        if (onTagPage(b.window, b.source) && !entries.contains(bytes(b.source)))
            stray << describe(b);
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(u", ")));
}

void TestCatalogue::noControlHasTwoRowsForOneEvent()
{
    const auto bindings = catalogue::all().bindings;
    QStringList twice;
    for (std::size_t i = 0; i < bindings.size(); ++i)
        for (std::size_t j = i + 1; j < bindings.size(); ++j)
            if (bindings[i].window == bindings[j].window && bindings[i].source == bindings[j].source
                && bindings[i].event == bindings[j].event)
                twice << describe(bindings[i]);
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(u", ")));
}

QTEST_MAIN(TestCatalogue)
#include "test_catalogue.moc"
