// Qt's own texts in Chinese, whatever the locale: the message box's button
// and the context menus of the output box and the parameter fields; and the
// message box carries the tool's icon.
#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "helpers.h"
#include "ui/platform/qt_platform.h"

namespace {
// A menu item's caption without its access key and shortcut: "撤销(&U)\tCtrl+Z" -> "撤销".
QString plainCaption(const QAction *action)
{
    QString caption = action->text().section(u'\t', 0, 0);
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    return caption.trimmed();
}
}  // namespace

class TestTranslations : public QObject, private testing::AppFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { openApp(); }
    void cleanup() { closeApp(); }
    void messageBox();
    void contextMenu_data();
    void contextMenu();
};

void TestTranslations::initTestCase()
{
    // The tests run in the build machine's locale (C or English); the
    // translations apply all the same.
    ui::applyAppearance(*qApp);
    QVERIFY(ui::installChineseTranslations(*qApp));
}

void TestTranslations::messageBox()
{
    ui::QtPlatform platform;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = true;
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().first()->text(), u"确定"_qs);
        // The tool's icon, as the main window carries it.
        QCOMPARE(box->windowIcon().availableSizes(), ui::applicationIcon().availableSizes());
        QCOMPARE(box->windowIcon().pixmap(128).toImage(), ui::applicationIcon().pixmap(128).toImage());
        box->buttons().first()->click();
    });
    platform.message(u"云栈学堂群：123\r\n\r\n\r\n\r\n站长QQ：456"_qs);
    QVERIFY(seen);
}

void TestTranslations::contextMenu_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::newRow("output box") << QByteArray("编辑框1");
    QTest::newRow("parameter field") << QByteArray("编辑框6");
    QTest::newRow("combo box field") << QByteArray("组合框1");
}

void TestTranslations::contextMenu()
{
    QFETCH(QByteArray, control);
    QVERIFY(showActive());
    QWidget *c = testing::controlOn(window(), testing::view(control));
    QVERIFY(c);
    // The widget that takes the right click: the text field of a combo box,
    // the viewport of the output box.
    QWidget *target = c;
    if (auto *combo = qobject_cast<QComboBox *>(c))
        target = combo->lineEdit();
    else if (auto *box = qobject_cast<QAbstractScrollArea *>(c))
        target = box->viewport();
    if (auto *tabs = window().tabControl())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->page(i)->isAncestorOf(c))
                tabs->setCurrentIndex(i);
    QVERIFY(target->isVisible());

    const QPoint at = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &event);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QStringList captions;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            captions << plainCaption(action);
    menu->close();
    for (const QString &expected : {u"撤销"_qs, u"剪切"_qs, u"复制"_qs, u"粘贴"_qs, u"全选"_qs})
        QVERIFY2(captions.contains(expected), qPrintable(captions.join(u", "_qs)));
}

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
