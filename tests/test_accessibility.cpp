// What a screen reader hears, through Qt's accessibility interface: each field
// is named by the label beside it, the output box by its caption, a builder
// by what it builds from, a picker's opener by the picker; snippet controls
// and builders are described by the plain text they write.
#include <QAccessible>
#include <QComboBox>
#include <QTabBar>
#include <QTest>

#include "helpers.h"

using testing::view;

class TestAccessibility : public QObject, private testing::AppFixture {
    Q_OBJECT
private slots:
    void initTestCase() { ui::applyAppearance(*qApp); }
    void init() { openApp(); }
    void cleanup() { closeApp(); }
    void namesAndDescriptions_data();
    void namesAndDescriptions();
    void labelBesideAField_data();
    void labelBesideAField();
};

void TestAccessibility::namesAndDescriptions_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<int>("tab");  // >= 0: that tab of the tag tabs instead of a control
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QByteArray>("label");  // a field's label, which the field names as labelling it

    // Fields. Seven fields share the group box "文章列表标签（arclist）", each
    // is named apart; labels may stand close to or overlap their field.
    QTest::newRow("output box") << QByteArray("编辑框1") << -1 << u"标签显示"_qs << QString() << QByteArray("标签1");
    QTest::newRow("field") << QByteArray("编辑框6") << -1 << u"调用条数"_qs << QString() << QByteArray("标签4");
    QTest::newRow("field in the same group")
        << QByteArray("编辑框9") << -1 << u"标题长度"_qs << QString() << QByteArray("标签7");
    QTest::newRow("field after another field's builder")
        << QByteArray("编辑框2") << -1 << u"上级栏目ID"_qs << QString() << QByteArray("标签6");
    QTest::newRow("label with a space") << QByteArray("编辑框8") << -1 << u"频 道ID"_qs << QString()
                                        << QByteArray("标签10");
    QTest::newRow("label without colon, over the field's edge")
        << QByteArray("编辑框3") << -1 << u"显示条数"_qs << QString() << QByteArray("标签31");
    QTest::newRow("field a picker fills")
        << QByteArray("编辑框24") << -1 << u"页码个数"_qs << QString() << QByteArray("标签23");
    QTest::newRow("combo box") << QByteArray("组合框1") << -1 << u"排列方式"_qs << QString() << QByteArray("标签29");

    // Builders: the fields they build from.
    QTest::newRow("builder") << QByteArray("按钮25") << -1 << u"生成标签：调用条数"_qs << u"row='…'"_qs << QByteArray();
    QTest::newRow("builder of three fields")
        << QByteArray("按钮10") << -1 << u"生成标签：链接长度、链接数量、链接类型"_qs
        << u"{dede:flink titlelen='…' row='…' type='…'}  [field:link /]  {/dede:flink}"_qs << QByteArray();
    QTest::newRow("builder of a field and two combo boxes")
        << QByteArray("按钮19") << -1 << u"生成标签：调用条数、排列方式、获取类型"_qs
        << u"{dede:tag row='…' sort='…' getall='…'}"_qs << QByteArray();

    // Buttons that open a picker: the picker's caption.
    QTest::newRow("属性值, sort order") << QByteArray("按钮5") << -1 << u"属性值：orderby参数"_qs << QString()
                                        << QByteArray();
    QTest::newRow("属性值, flags") << QByteArray("按钮30") << -1 << u"属性值：flg属性"_qs << QString() << QByteArray();
    QTest::newRow("属性值, link type") << QByteArray("按钮9") << -1 << u"属性值：友情链接"_qs << QString()
                                       << QByteArray();
    QTest::newRow("说明, page count") << QByteArray("按钮17") << -1 << u"说明：页码说明"_qs << QString()
                                      << QByteArray();
    // A demo picture's window has no caption: the button's own says it.
    QTest::newRow("demo opener") << QByteArray("按钮4") << -1 << u"效果展示"_qs << QString() << QByteArray();

    // Snippet controls: their caption, and the text itself as description.
    QTest::newRow("radio button") << QByteArray("单选框4") << -1 << u"文章标题"_qs << u"[field:title/]"_qs
                                  << QByteArray();
    QTest::newRow("snippet that looks like markup")
        << QByteArray("单选框140") << -1 << u"属性样式"_qs
        << u"currentstyle=\"<li><a href='~typelink~' class='thisclass'>~typename~</a> </li>\""_qs << QByteArray();
    QTest::newRow("snippet of three lines")
        << QByteArray("单选框102") << -1 << u"权限标签"_qs
        << u"<?php if($g_isadmin) { ?>\n中间的部分放的是admin才能看到的内容\n <?php }  ?>"_qs << QByteArray();
    QTest::newRow("check box") << QByteArray("选择框3") << -1 << u"列表开始标签"_qs << u"{dede:list}"_qs
                               << QByteArray();

    QTest::newRow("tab") << QByteArray() << 4 << u"搜索页标签"_qs << QString() << QByteArray();
}

void TestAccessibility::namesAndDescriptions()
{
    QFETCH(QByteArray, control);
    QFETCH(int, tab);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QByteArray, label);

    QAccessibleInterface *iface = nullptr;
    QWidget *widget = nullptr;
    if (tab >= 0) {
        iface = QAccessible::queryAccessibleInterface(window().tabControl()->tabBar());
        QVERIFY(iface);
        iface = iface->child(tab);
    } else {
        widget = testing::controlOn(window(), view(control));
        QVERIFY(widget);
        iface = QAccessible::queryAccessibleInterface(widget);
    }
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);

    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // Its text field, which takes the focus and the typing, has the name too.
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(combo->lineEdit());
        QVERIFY(field);
        QCOMPARE(field->text(QAccessible::Name), name);
    }
    if (!label.isEmpty()) {
        // The label labels the field (how screen readers on Linux name a combo
        // box, whose name is its text once it has one), as its group box does.
        QList<QObject *> labelledBy;
        for (const auto &relation : iface->relations(QAccessible::Label))
            labelledBy << relation.first->object();
        QVERIFY(labelledBy.contains(testing::controlOn(window(), view(label))));
    }
}

namespace {
// clang-format off
inline constexpr ui::ControlSpec fields[] = {
//   name        kind                         parent     x   y    w   h  caption
    {"分组框1",  ui::ControlKind::GroupBox,   "",        0,  0, 300, 120, "组一"},
    {"标签1",    ui::ControlKind::Label,      "分组框1", 10, 10,  60, 16, "数量:"},
    {"编辑框1",  ui::ControlKind::EditBox,    "分组框1", 60,  8,  40, 20, ""},
    {"按钮1",    ui::ControlKind::PushButton, "分组框1", 110, 8,  50, 24, "生成标签"},
    {"编辑框2",  ui::ControlKind::EditBox,    "分组框1", 170, 8,  40, 20, ""},
    {"标签2",    ui::ControlKind::Label,      "分组框1", 10, 50,  50, 16, "长度："},
    {"编辑框3",  ui::ControlKind::EditBox,    "分组框1", 60, 80,  40, 20, ""},
    {"组合框1",  ui::ControlKind::ComboBox,   "分组框1", 60, 48,  40, 20, ""},
    {"标签3",    ui::ControlKind::Label,      "分组框1", 220, 80, 40, 16, "右边"},
    {"分组框2",  ui::ControlKind::GroupBox,   "",        0, 130, 300, 60, "组二"},
    {"编辑框4",  ui::ControlKind::EditBox,    "分组框2", 60, 10,  40, 20, ""},
};
// clang-format on
}  // namespace

void TestAccessibility::labelBesideAField_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("name");  // as a screen reader hears it
    QTest::newRow("label on its left, overlapping its row") << QByteArray("编辑框1") << u"数量"_qs;
    QTest::newRow("combo box, full-width colon") << QByteArray("组合框1") << u"长度"_qs;
    // Without a label beside it a field keeps the name Qt gives it: its group
    // box's caption.
    QTest::newRow("a button stands between") << QByteArray("编辑框2") << u"组一"_qs;
    QTest::newRow("labels on other rows or on its right only") << QByteArray("编辑框3") << u"组一"_qs;
    QTest::newRow("the label is in another group box") << QByteArray("编辑框4") << u"组二"_qs;
}

void TestAccessibility::labelBesideAField()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, name);
    static constexpr ui::WindowSpec spec{
        .key = "Fields", .caption = "", .width = 320, .height = 230, .controls = fields};
    ui::Window w(spec, std::span<const ui::EventBinding>{});
    QWidget *c = testing::controlOn(w, view(field));
    QVERIFY(c);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(c);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
