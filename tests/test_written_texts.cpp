// Every text the tool can write is working DedeCMS: each snippet, each picker
// value, and each builder with its fields empty and with typed values (also
// the values its picker or combo boxes offer), run through the tag-syntax
// check against the texts the other controls of its group box write.
#include <QHash>
#include <QTest>

#include "dede/syntax.h"
#include "ui/model/compose.h"
#include "windows/catalogue.h"

namespace {

using ui::fromUtf8;

// The builders that write a whole tag: they must leave no attribute empty.
// (The list, page-list and search-list builders write an empty value that
// DedeCMS reads as its default, and the single-attribute builders write a
// fragment the user completes inside a tag.)
constexpr std::string_view wholeTagBuilders[] = {"按钮10", "按钮15", "按钮19"};

// Where each control stands: its window and its group box ("" on a picker,
// whose radio buttons are one group).
QString groupOf(const ui::Catalogue &c, std::string_view window, std::string_view name)
{
    const ui::WindowSpec *w = c.window(window);
    const auto look = [&](std::span<const ui::ControlSpec> controls) -> QString {
        for (const ui::ControlSpec &s : controls)
            if (s.name == name)
                return fromUtf8(window) + u'/' + fromUtf8(s.parent);
        return {};
    };
    if (QString g = look(w->controls); !g.isEmpty())
        return g;
    for (const ui::PageSpec &p : w->pages)
        if (QString g = look(p.controls); !g.isEmpty())
            return g;
    return fromUtf8(window) + u'/';
}

// The texts a builder's fields are tried with, besides empty: digits, and
// what a picker or a combo box offers for that field.
QList<QHash<QString, QString>> fieldValues(const ui::Catalogue &c, const ui::Action &builder)
{
    QList<QHash<QString, QString>> runs{{}};  // all fields empty
    QHash<QString, QString> digits;
    for (std::size_t i = 0; i < builder.pieceCount; ++i)
        if (builder.pieces[i].isField)
            digits.insert(fromUtf8(builder.pieces[i].text), u"10"_qs);
    runs << digits;
    for (const ui::EventBinding &b : c.bindings)  // picker values for a field
        if (b.action.kind == ui::ActionKind::SetText && digits.contains(fromUtf8(b.action.target))) {
            QHash<QString, QString> run = digits;
            run[fromUtf8(b.action.target)] = fromUtf8(b.action.text);
            runs << run;
        }
    for (const ui::PageSpec &p : c.main->pages)  // combo box items
        for (const ui::ControlSpec &s : p.controls)
            if (s.kind == ui::ControlKind::ComboBox && digits.contains(fromUtf8(s.name)))
                for (std::string_view item : s.items) {
                    QHash<QString, QString> run = digits;
                    run[fromUtf8(s.name)] = fromUtf8(item);
                    runs << run;
                }
    return runs;
}

struct Written {
    QString where;  // control, and the field texts for a builder
    QString group;
    QString text;
    bool wholeTag = false;
};

QList<Written> everythingWritten()
{
    const ui::Catalogue &c = catalogue::all();
    QList<Written> out;
    for (const ui::EventBinding &b : c.bindings) {
        const QString group = groupOf(c, b.window, b.source);
        const QString where = fromUtf8(b.window) + u' ' + fromUtf8(b.source);
        if (b.action.kind == ui::ActionKind::SetText) {
            out.append({where, group, fromUtf8(b.action.text)});
        } else if (b.action.kind == ui::ActionKind::Compose) {
            const bool wholeTag = std::find(std::begin(wholeTagBuilders), std::end(wholeTagBuilders), b.source)
                != std::end(wholeTagBuilders);
            for (const QHash<QString, QString> &run : fieldValues(c, b.action)) {
                QStringList shown;
                for (auto it = run.cbegin(); it != run.cend(); ++it)
                    shown << it.key() + u'=' + it.value();
                shown.sort();
                const QString text =
                    ui::composeText(b.action, [&](std::string_view f) { return run.value(fromUtf8(f)); });
                out.append({where + u" ["_qs + shown.join(u", "_qs) + u']', group, text, wholeTag});
            }
        }
    }
    return out;
}

}  // namespace

class TestWrittenTexts : public QObject {
    Q_OBJECT
private slots:
    void isWorkingDedeCms_data();
    void isWorkingDedeCms();
};

void TestWrittenTexts::isWorkingDedeCms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("groupTexts");
    QTest::addColumn<bool>("wholeTag");
    const QList<Written> all = everythingWritten();
    QVERIFY(!all.isEmpty());
    for (const Written &w : all) {
        QStringList group;
        for (const Written &other : all)
            if (other.group == w.group && other.where != w.where)
                group << other.text;
        QTest::newRow(w.where.toUtf8().constData()) << w.text << group << w.wholeTag;
    }
}

void TestWrittenTexts::isWorkingDedeCms()
{
    QFETCH(QString, text);
    QFETCH(QStringList, groupTexts);
    QFETCH(bool, wholeTag);
    const QStringList problems =
        dede::problems(text, groupTexts, wholeTag ? dede::Writer::WholeTagBuilder : dede::Writer::Other);
    QVERIFY2(problems.isEmpty(), qPrintable(text + u"\n  "_qs + problems.join(u"\n  "_qs)));
}

QTEST_GUILESS_MAIN(TestWrittenTexts)
#include "test_written_texts.moc"
