// The interface face compiled into the program: it is the default GUI font,
// it holds every character that the tool itself shows (window captions,
// control captions, list items, menus, tab captions, snippets and builder
// texts written to the output box, messages, the search box with its rows and
// their tooltips, the tag reference's among them), and characters
// it lacks still come from an installed face of the same design rather than
// showing as empty boxes.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTabBar>
#include <QTest>
#include <QTextLayout>
#include <QTreeWidget>

#include <map>

#include "fake_platform.h"
#include "helpers.h"
#include "ui/model/compose.h"
#include "ui/view/check_window.h"
#include "ui/view/code_editor.h"
#include "ui/view/search_box.h"
#include "windows/catalogue.h"

namespace {

QString text(std::string_view s) { return ui::fromUtf8(s); }

QRawFont interfaceFace()
{
    QFile file(QString::fromLatin1(ui::interfaceFaceResource));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QRawFont(file.readAll(), 12);
}

// Every character of the texts, each with the first place that shows it.
class Characters {
public:
    void add(const QString &where, const QString &s)
    {
        for (const char32_t c : s.toUcs4())
            if (c >= 0x20 && c != 0x7F)  // line breaks and tabs are not drawn
                first_.try_emplace(c, where);
    }
    void add(const QString &where, std::string_view s) { add(where, text(s)); }

    // The characters the face lacks, as "X (place)" lines.
    QStringList missingFrom(const QRawFont &face) const
    {
        QStringList out;
        for (const auto &[c, where] : first_)
            if (!face.supportsCharacter(c))
                out << QString::fromUcs4(&c, 1) + u" U+"_qs + QString::number(c, 16).toUpper() + u" ("_qs + where
                        + u")"_qs;
        return out;
    }
    std::size_t size() const { return first_.size(); }

private:
    std::map<char32_t, QString> first_;
};

void addWindowSpec(Characters &chars, const ui::WindowSpec &spec)
{
    const QString w = text(spec.key);
    chars.add(w + u" caption"_qs, spec.caption);
    auto addControls = [&](std::span<const ui::ControlSpec> controls) {
        for (const ui::ControlSpec &c : controls) {
            chars.add(w + u"/"_qs + text(c.name), c.text);
            for (std::string_view item : c.items)
                chars.add(w + u"/"_qs + text(c.name) + u" item"_qs, item);
        }
    };
    addControls(spec.controls);
    for (const ui::PageSpec &page : spec.pages) {
        chars.add(w + u" page caption"_qs, page.caption);
        addControls(page.controls);
    }
    for (const ui::MenuItemSpec &item : spec.menu)
        chars.add(w + u" menu"_qs, item.caption);
}

// What the live widgets show, fixed texts outside the descriptions included.
void addLiveWidgets(Characters &chars, QWidget *root)
{
    chars.add(root->objectName() + u" title"_qs, root->windowTitle());
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        const QString where = u"live "_qs + widget->metaObject()->className() + u" "_qs + widget->objectName();
        chars.add(where + u" tooltip"_qs, widget->toolTip());
        chars.add(where, testing::captionOf(widget));
        if (auto *e = qobject_cast<QLineEdit *>(widget))
            chars.add(where, e->placeholderText());
        if (auto *t = qobject_cast<QPlainTextEdit *>(widget))
            chars.add(where, t->toPlainText() + t->placeholderText());
        if (auto *c = qobject_cast<QComboBox *>(widget))
            for (int i = 0; i < c->count(); ++i)
                chars.add(where, c->itemText(i));
        else if (auto *bar = qobject_cast<QTabBar *>(widget))
            for (int i = 0; i < bar->count(); ++i)
                chars.add(where, bar->tabText(i));
        for (const QAction *a : widget->actions())  // menu bar captions and menu items
            chars.add(where, a->text());
    }
}

}  // namespace

class TestUiFont : public QObject, private testing::AppFixture {
    Q_OBJECT
private slots:
    void init() { openApp(); }
    void cleanup() { closeApp(); }
    void initTestCase() { ui::applyAppearance(*qApp); }
    void isTheDefaultGuiFont();
    void holdsEveryCharacterTheToolShows();
    void otherCharactersFallBackToAnInstalledFace();
};

void TestUiFont::isTheDefaultGuiFont()
{
    QVERIFY2(QFontDatabase::families().contains(QString::fromLatin1(ui::interfaceFamily)),
             "the compiled-in face was not registered");
    QCOMPARE(QFontInfo(QApplication::font()).family(), QString::fromLatin1(ui::interfaceFamily));
    QCOMPARE(QFontInfo(QApplication::font()).pixelSize(), 12);

    // The controls draw with it: the output box and a radio button of a page
    // built later.
    for (const char *name : {"编辑框1", "单选框26"}) {
        QWidget *c = testing::controlOn(window(), name);
        QVERIFY2(c, name);
        QCOMPARE(QFontInfo(c->font()).family(), QString::fromLatin1(ui::interfaceFamily));
    }
}

void TestUiFont::holdsEveryCharacterTheToolShows()
{
    const QRawFont face = interfaceFace();
    QVERIFY2(face.isValid(), "the compiled-in face cannot be read");

    Characters chars;
    const ui::Catalogue &cat = catalogue::all();
    addWindowSpec(chars, *cat.main);
    for (const ui::WindowSpec *dialog : cat.dialogs)
        addWindowSpec(chars, *dialog);
    for (const ui::EventBinding &b : cat.bindings) {
        const QString where = text(b.window) + u"/"_qs + text(b.source) + u" action"_qs;
        switch (b.action.kind) {
        case ui::ActionKind::SetText:
        case ui::ActionKind::ShowMessage:
            chars.add(where, b.action.text);
            break;
        case ui::ActionKind::Compose:
            for (std::size_t i = 0; i < b.action.pieceCount; ++i)
                if (!b.action.pieces[i].isField)
                    chars.add(where, b.action.pieces[i].text);
            break;
        default:
            break;
        }
    }

    for (int i = 0; i < window().tabControl()->count(); ++i)
        window().buildPage(i);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    QVERIFY(window().openSearch());
    addLiveWidgets(chars, &window());
    // The search's rows and their tooltips, the reference's among them, and
    // what the list says when nothing is found.
    for (const ui::SearchEntry &e : *window().searchIndex()) {
        chars.add(u"search row"_qs, e.rowText());
        chars.add(u"search row tooltip"_qs, e.toolTip());
    }
    chars.add(u"search list"_qs, QString::fromUtf16(ui::nothingFound.data(), qsizetype(ui::nothingFound.size())));
    chars.add(u"a field's limit note"_qs, ui::fieldLimitNote(32767));
    for (const ui::WindowSpec *dialog : cat.dialogs) {
        ui::Window live(*dialog, cat.bindings);
        addLiveWidgets(chars, &live);
    }

    // The template checker: its controls, the list's headers and a row, a
    // row's context menu, and the status line of a file it cannot open.
    ui::CheckWindow *checker = runtime().openChecker();
    checker->editor()->setPlainText(u"{dede:arclsit/}"_qs);
    checker->recheck();
    QVERIFY(!checker->findings().isEmpty());
    addLiveWidgets(chars, checker);
    for (const QTreeWidgetItem *item :
         {checker->findingsList()->headerItem(), checker->findingsList()->topLevelItem(0)})
        for (int column : {0, 1, 3})
            chars.add(u"checker list"_qs, item->text(column));
    std::unique_ptr<QMenu> menu(checker->menuFor(0));
    for (const QAction *a : menu->actions())
        chars.add(u"checker menu"_qs, a->text());
    checker->openFile(u"/nonexistent/index.htm"_qs);
    chars.add(u"checker status"_qs, checker->statusLine()->text());

    QVERIFY(chars.size() > 100);  // the walk reached the texts at all
    const QStringList missing = chars.missingFrom(face);
    QVERIFY2(missing.isEmpty(),
             qPrintable(u"Run tools/make_ui_font.py: the interface face lacks\n"_qs + missing.join(u'\n')));
}

void TestUiFont::otherCharactersFallBackToAnInstalledFace()
{
    const QRawFont face = interfaceFace();
    QVERIFY(face.isValid());
    const QFontMetrics metrics(QApplication::font());
    // Text a user may type or paste: rarer characters, traditional forms,
    // Japanese kana. None of them is in the interface face.
    for (const char32_t c : {U'龘', U'鬱', U'體', U'あ', U'カ', U'㐀'}) {
        const QString s = QString::fromUcs4(&c, 1);
        QVERIFY2(!face.supportsCharacter(c), qPrintable(s + u" is in the interface face; pick another"_qs));
        QVERIFY2(metrics.inFontUcs4(c), qPrintable(s + u" cannot be drawn"_qs));
        QVERIFY2(metrics.horizontalAdvance(s) >= 10, qPrintable(s));
        // Drawn by the installed face of the interface face's design.
        QTextLayout layout(s, QApplication::font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().rawFont().familyName(), u"Noto Sans CJK SC"_qs);
    }
}

QTEST_MAIN(TestUiFont)
#include "test_uifont.moc"
