// The template checker's window: how it opens beside the main window, the
// text pasted, typed, opened and dropped, the findings listed and marked, a
// click on a finding, the quick fixes, and "复制全文".
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QUrl>

#include "helpers.h"
#include "ui/view/check_window.h"
#include "ui/view/code_editor.h"

namespace {

// A misspelled tag: one finding, "unknown-tag", whose fix writes the name DedeCMS knows.
const QString misspelled = u"<ul>\n{dede:arclsit row='5'}<li>[field:title/]</li>{/dede:arclsit}\n</ul>\n"_qs;

QAction *menuItem(MainWindow &window, const QString &caption)
{
    for (QAction *title : window.menuBar()->actions())
        if (QMenu *menu = title->menu())
            for (QAction *item : menu->actions())
                if (item->text() == caption)
                    return item;
    return nullptr;
}

QStringList rulesOf(const QList<dede::Finding> &findings)
{
    QStringList rules;
    for (const dede::Finding &f : findings)
        rules << f.rule;
    return rules;
}

int rowOf(const ui::CheckWindow &checker, const QString &rule)
{
    const QList<dede::Finding> &findings = checker.findings();
    for (int i = 0; i < findings.size(); ++i)
        if (findings[i].rule == rule)
            return i;
    return -1;
}

// GBK bytes of a short template: 栏目 in a comment before a misspelled tag on line 2.
QByteArray gbkTemplate()
{
    // "<!-- 栏目 -->\r\n{dede:arclsit/}\r\n" in GBK: 栏 = C0 B8, 目 = C4 BF.
    return QByteArray("<!-- \xC0\xB8\xC4\xBF -->\r\n{dede:arclsit/}\r\n");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class TestCheckWindow : public QObject, private testing::AppFixture {
    Q_OBJECT
private slots:
    void init()
    {
        openApp();
        QVERIFY(showActive());
    }
    void cleanup() { closeApp(); }

    void opensBesideTheMainWindow_data();
    void opensBesideTheMainWindow();
    void pasteIsChecked();
    void findingsAreListedAndMarked();
    void findingJumpsToItsPlace_data();
    void findingJumpsToItsPlace();
    void quickFix_data();
    void quickFix();
    void staleFixIsNotApplied();
    void contextMenuOffersTheFix();
    void openFile_data();
    void openFile();
    void fileThatCannotBeOpened_data();
    void fileThatCannotBeOpened();
    void dropFile_data();
    void dropFile();
    void copyAllWithLineFeeds();
    void checkedAgainAsYouType();
    void hoverShowsTheMessage();
    void manyFindingsAreCut();
    void phpVersionAndEngine();

private:
    ui::CheckWindow *openChecker()
    {
        menuItem(window(), u"模板检查"_qs)->trigger();
        ui::CheckWindow *checker = runtime().checker();
        return checker && QTest::qWaitForWindowExposed(checker) ? checker : nullptr;
    }
    // The checker holding `text`, checked.
    ui::CheckWindow *checkerWith(const QString &text)
    {
        ui::CheckWindow *checker = openChecker();
        checker->editor()->setPlainText(text);
        checker->recheck();
        return checker;
    }
    QTemporaryDir dir_;
};

void TestCheckWindow::opensBesideTheMainWindow_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("menu") << false;
    QTest::newRow("F7") << true;
}

// 常用工具 → 模板检查 or F7 opens the window without blocking the main window;
// asking again raises the same window.
void TestCheckWindow::opensBesideTheMainWindow()
{
    QFETCH(bool, byKey);
    if (byKey)
        QTest::keyClick(&window(), Qt::Key_F7);
    else
        menuItem(window(), u"模板检查"_qs)->trigger();
    QPointer<ui::CheckWindow> checker = runtime().checker();
    QVERIFY(checker);
    QVERIFY(QTest::qWaitForWindowExposed(checker));
    QCOMPARE(checker->windowTitle(), u"模板检查"_qs);
    QCOMPARE(checker->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(checker->minimumSize() != checker->maximumSize());
    QVERIFY(platform().shown.contains(u"模板检查"_qs));

    // The main window still works: a snippet writes the output box.
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    auto *snippet = window().control<QRadioButton>("单选框1");
    QVERIFY(snippet);
    snippet->click();
    QVERIFY(!window().text(ui::outputBox).isEmpty());
    QVERIFY(checker->isVisible());

    checker->editor()->setPlainText(u"kept"_qs);
    QTest::keyClick(&window(), Qt::Key_F7);
    QCOMPARE(runtime().checker(), checker.data());
    QCOMPARE(checker->editor()->text(), u"kept"_qs);
    QCOMPARE(window().findChildren<ui::CheckWindow *>().size(), 1);
}

// Ctrl+V puts the clipboard's text in and the findings follow.
void TestCheckWindow::pasteIsChecked()
{
    ui::CheckWindow *checker = openChecker();
    QGuiApplication::clipboard()->setText(misspelled);
    checker->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(checker));
    checker->editor()->setFocus();
    QTest::keyClick(checker->editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(checker->editor()->text(), misspelled);
    QTRY_VERIFY(rulesOf(checker->findings()).contains(u"unknown-tag"_qs));
}

// Each finding is a row (severity, 行:列, message, rule) and a wavy mark
// under its text in its severity's colour.
void TestCheckWindow::findingsAreListedAndMarked()
{
    ui::CheckWindow *checker = checkerWith(misspelled + u"{dede:php}echo 1;{/dede:php}\n"_qs);
    const QList<dede::Finding> &findings = checker->findings();
    QVERIFY(rulesOf(findings).contains(u"unknown-tag"_qs));
    QVERIFY(rulesOf(findings).contains(u"php-tag"_qs));

    QTreeWidget *list = checker->findingsList();
    QCOMPARE(list->headerItem()->text(1), u"行:列"_qs);
    QCOMPARE(list->topLevelItemCount(), findings.size());
    const QMap<dede::Severity, QString> captions = {
        {dede::Severity::Error, u"错误"_qs}, {dede::Severity::Warning, u"警告"_qs}, {dede::Severity::Note, u"提示"_qs}};
    for (int i = 0; i < findings.size(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        QCOMPARE(item->text(0), captions.value(findings[i].severity));
        QCOMPARE(item->text(1), u"%1:%2"_qs.arg(findings[i].line).arg(findings[i].column));
        QCOMPARE(item->text(2), findings[i].message);
        QCOMPARE(item->text(3), findings[i].rule);
        QVERIFY(!findings[i].message.isEmpty());
    }
    const dede::Finding &unknown = findings[rowOf(*checker, u"unknown-tag"_qs)];
    QCOMPARE(unknown.line, 2);

    const QList<QTextEdit::ExtraSelection> marks = checker->editor()->extraSelections();
    QCOMPARE(marks.size(), findings.size());
    QSet<QRgb> colours;
    for (int i = 0; i < marks.size(); ++i) {
        QCOMPARE(marks[i].format.underlineStyle(), QTextCharFormat::WaveUnderline);
        QVERIFY(marks[i].cursor.hasSelection());
        QVERIFY(qAbs(marks[i].cursor.selectionStart() - findings[i].start) <= 1);
        colours << marks[i].format.underlineColor().rgb();
    }
    // Errors and warnings differ in colour.
    if (findings.size() > 1 && findings.first().severity != findings.last().severity)
        QVERIFY(colours.size() > 1);
    QVERIFY(checker->statusLine()->text().contains(u"个错误"_qs));
}

void TestCheckWindow::findingJumpsToItsPlace_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("click") << false;
    QTest::newRow("Enter") << true;
}

// A click on a finding, or Enter on it, puts the cursor at its start and
// the focus in the text.
void TestCheckWindow::findingJumpsToItsPlace()
{
    QFETCH(bool, byEnter);
    ui::CheckWindow *checker = checkerWith(misspelled);
    checker->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(checker));
    const int row = rowOf(*checker, u"unknown-tag"_qs);
    QVERIFY(row >= 0);
    QTreeWidget *list = checker->findingsList();
    QTreeWidgetItem *item = list->topLevelItem(row);
    if (byEnter) {
        list->setFocus();
        list->setCurrentItem(item);
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    QCOMPARE(checker->editor()->textCursor().position(), checker->findings()[row].start);
    QTRY_VERIFY(checker->editor()->hasFocus());
}

void TestCheckWindow::quickFix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("fixed");
    QTest::newRow("did you mean") << u"{dede:arclsit row='5'/}\n"_qs << u"unknown-tag"_qs
                                  << u"{dede:arclist row='5'/}\n"_qs;
    QTest::newRow("full-width quotes") << u"{dede:arclist row=“5”/}\n"_qs << u"fullwidth-quote"_qs << QString();
}

// The fix of a finding mends the text; it is undone with Ctrl+Z.
void TestCheckWindow::quickFix()
{
    QFETCH(QString, text);
    QFETCH(QString, rule);
    QFETCH(QString, fixed);
    ui::CheckWindow *checker = checkerWith(text);
    const int row = rowOf(*checker, rule);
    QVERIFY2(row >= 0, qPrintable(rulesOf(checker->findings()).join(u' ')));
    QVERIFY(checker->findings()[row].fix);
    QVERIFY(checker->applyFix(row));
    const QString after = checker->editor()->text();
    if (!fixed.isEmpty())
        QCOMPARE(after, fixed);
    QVERIFY(!after.contains(u'“') && !after.contains(u'”'));
    QVERIFY(!rulesOf(checker->findings()).contains(rule));
    checker->editor()->undo();
    QCOMPARE(checker->editor()->text(), text);
}

// A fix reckoned on a text typed over since is not applied at the wrong place:
// the text is checked again and nothing else changes.
void TestCheckWindow::staleFixIsNotApplied()
{
    ui::CheckWindow *checker = checkerWith(u"{dede:arclsit/}"_qs);
    const int row = rowOf(*checker, u"unknown-tag"_qs);
    QVERIFY(row >= 0);
    QTextCursor cursor(checker->editor()->document());
    cursor.insertText(u"<p>"_qs);
    QVERIFY(!checker->applyFix(row));
    QCOMPARE(checker->editor()->text(), u"<p>{dede:arclsit/}"_qs);
    const int fresh = rowOf(*checker, u"unknown-tag"_qs);
    QVERIFY(fresh >= 0);
    QVERIFY(checker->applyFix(fresh));
    QCOMPARE(checker->editor()->text(), u"<p>{dede:arclist/}"_qs);
}

// The list's context menu names the fix; a finding without one offers only the jump.
void TestCheckWindow::contextMenuOffersTheFix()
{
    ui::CheckWindow *checker = checkerWith(u"{dede:arclsit/}\n{dede:php}echo 1;{/dede:php}\n"_qs);
    const int withFix = rowOf(*checker, u"unknown-tag"_qs);
    const int without = rowOf(*checker, u"php-tag"_qs);
    QVERIFY(withFix >= 0 && without >= 0);
    QVERIFY(!checker->findings()[without].fix);

    std::unique_ptr<QMenu> plain(checker->menuFor(without));
    QCOMPARE(plain->actions().size(), 1);
    QCOMPARE(plain->actions().first()->text(), u"跳到此处"_qs);

    std::unique_ptr<QMenu> menu(checker->menuFor(withFix));
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().first()->text(), checker->findings()[withFix].fix->title);
    menu->actions().first()->trigger();
    QVERIFY(checker->editor()->text().startsWith(u"{dede:arclist/}"_qs));

    // Shown by a right click over a row, and by the menu key for the current
    // row; a right click below the rows shows none.
    QTreeWidget *list = checker->findingsList();
    const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &click);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QApplication::activePopupWidget()->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());

    list->setCurrentItem(list->topLevelItem(0));
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), list->mapToGlobal(QPoint()));
    QApplication::sendEvent(list, &key);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QApplication::activePopupWidget()->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());

    const QPoint below(10, list->viewport()->height() - 2);
    QContextMenuEvent empty(QContextMenuEvent::Mouse, below, list->viewport()->mapToGlobal(below));
    QApplication::sendEvent(list->viewport(), &empty);
    QVERIFY(!QApplication::activePopupWidget());
}

void TestCheckWindow::openFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");  // as shown; empty: not compared
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("line");
    QTest::newRow("GBK, CR LF") << gbkTemplate() << u"<!-- 栏目 -->\n{dede:arclsit/}\n"_qs << u"GBK"_qs
                                << u"unknown-tag"_qs << 2;
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF<p>\xE6\xA0\x8F</p>\n{dede:arclsit/}")
                                    << u"<p>栏</p>\n{dede:arclsit/}"_qs << u"UTF-8"_qs << u"unknown-tag"_qs << 2;
    // The byte's finding comes from reading the file: its place moves with
    // the CRs taken out of the line breaks before it.
    QTest::newRow("invalid byte after CR LF")
        << QByteArray("<p>\xC0\xB8</p>\r\n<p>\r\n\xFF</p>\r\n") << QString() << u"GBK"_qs << u"encoding"_qs << 3;
}

// Ctrl+O asks the platform for a file; its encoding is found and shown, and
// findings point into the text as shown (line breaks made LF).
void TestCheckWindow::openFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, encoding);
    QFETCH(QString, rule);
    QFETCH(int, line);
    const QString path = dir_.filePath(u"index.htm"_qs);
    QVERIFY(writeFile(path, bytes));
    ui::CheckWindow *checker = openChecker();
    checker->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(checker));
    platform().chosenFile = path;
    QTest::keyClick(checker->editor(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(platform().calls.contains(u"choose:打开模板"_qs));
    const QString shown = checker->editor()->text();
    if (!text.isEmpty())
        QCOMPARE(shown, text);
    QVERIFY(!shown.contains(u'\r'));
    const QString status = checker->statusLine()->text();
    QVERIFY2(status.contains(u"index.htm"_qs) && status.contains(encoding), qPrintable(status));
    const int row = rowOf(*checker, rule);
    QVERIFY2(row >= 0, qPrintable(rulesOf(checker->findings()).join(u' ')));
    const dede::Finding f = checker->findings()[row];
    QCOMPARE(f.line, line);
    // The finding's start lies on its line of the text as shown.
    const qsizetype lineStart = shown.section(u'\n', 0, line - 2).size() + 1;
    const qsizetype lineEnd = shown.indexOf(u'\n', lineStart);
    QVERIFY2(f.start >= lineStart && f.start <= (lineEnd < 0 ? shown.size() : lineEnd),
             qPrintable(QString::number(f.start)));

    if (rule == u"encoding"_qs)
        QCOMPARE(shown.at(f.start), QChar::ReplacementCharacter);

    // The findings follow the text as it is edited.
    QTextCursor(checker->editor()->document()).insertText(u"\n"_qs);
    checker->recheck();
    const int moved = rowOf(*checker, rule);
    QVERIFY(moved >= 0);
    QCOMPARE(checker->findings()[moved].line, line + 1);
    QCOMPARE(checker->findings()[moved].start, f.start + 1);

    // A dialog left with Cancel changes nothing.
    platform().chosenFile.clear();
    const QString edited = checker->editor()->text();
    QTest::keyClick(checker->editor(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(checker->editor()->text(), edited);
}

void TestCheckWindow::fileThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << u"gone.htm"_qs << u"不是文件"_qs;
    QTest::newRow("folder") << u"folder"_qs << u"不是文件"_qs;
    QTest::newRow("binary") << u"logo.png"_qs << u"不是文本文件"_qs;
}

// A file that is no template leaves the text as it was and says why.
void TestCheckWindow::fileThatCannotBeOpened()
{
    QFETCH(QString, name);
    QFETCH(QString, says);
    QVERIFY(QDir(dir_.path()).mkpath(u"folder"_qs));
    QVERIFY(writeFile(dir_.filePath(u"logo.png"_qs), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    ui::CheckWindow *checker = checkerWith(u"<p>kept</p>"_qs);
    checker->openFile(dir_.filePath(name));
    QCOMPARE(checker->editor()->text(), u"<p>kept</p>"_qs);
    QVERIFY2(checker->statusLine()->text().contains(says), qPrintable(checker->statusLine()->text()));
}

void TestCheckWindow::dropFile_data()
{
    QTest::addColumn<bool>("onText");
    QTest::newRow("on the text") << true;
    QTest::newRow("on the list") << false;
}

// A file dropped on the window is opened, not its name typed in.
void TestCheckWindow::dropFile()
{
    QFETCH(bool, onText);
    const QString path = dir_.filePath(u"list.htm"_qs);
    QVERIFY(writeFile(path, gbkTemplate()));
    ui::CheckWindow *checker = checkerWith(u"<p>old</p>"_qs);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    mime.setText(path);
    QWidget *target = onText ? checker->editor()->viewport() : checker->findingsList()->viewport();
    const QPointF at = QPointF(target->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(onText ? target : checker, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(onText ? target : checker, &drop);
    QCOMPARE(checker->editor()->text(), u"<!-- 栏目 -->\n{dede:arclsit/}\n"_qs);
    QVERIFY(checker->statusLine()->text().contains(u"list.htm"_qs));
    QVERIFY(rulesOf(checker->findings()).contains(u"unknown-tag"_qs));
}

// "复制全文" hands the platform the text with LF line breaks and every
// character as it is (a no-break space stays one).
void TestCheckWindow::copyAllWithLineFeeds()
{
    ui::CheckWindow *checker = checkerWith(u"<p>a\u00a0b</p>\r\n{dede:global.cfg_webname/}\r<br>\n"_qs);
    auto *copy = checker->findChild<QPushButton *>(u"复制全文"_qs);
    QVERIFY(copy);
    QCOMPARE(copy->accessibleName(), u"复制全文"_qs);
    copy->click();
    QCOMPARE(platform().calls, QStringList{u"copy:<p>a\u00a0b</p>\n{dede:global.cfg_webname/}\n<br>\n"_qs});
}

// Typing checks again a moment after the last key, without a call by hand.
void TestCheckWindow::checkedAgainAsYouType()
{
    ui::CheckWindow *checker = openChecker();
    checker->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(checker));
    QTest::keyClicks(checker->editor(), u"{dede:arclsit/}"_qs);
    QTRY_VERIFY(rulesOf(checker->findings()).contains(u"unknown-tag"_qs));
    QTRY_COMPARE(checker->findingsList()->topLevelItemCount(), checker->findings().size());
    // Mended by hand: "arclsit" -> "arclist".
    QTest::keyClick(checker->editor(), Qt::Key_Home);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(checker->editor(), Qt::Key_Right);
    QTest::keyClick(checker->editor(), Qt::Key_Delete);
    QTest::keyClick(checker->editor(), Qt::Key_Delete);
    QTest::keyClicks(checker->editor(), u"is"_qs);
    QCOMPARE(checker->editor()->text(), u"{dede:arclist/}"_qs);
    QTRY_VERIFY(!rulesOf(checker->findings()).contains(u"unknown-tag"_qs));
}

// Hovering a marked stretch shows its finding's message.
void TestCheckWindow::hoverShowsTheMessage()
{
    ui::CheckWindow *checker = checkerWith(u"{dede:arclsit/}"_qs);
    const int row = rowOf(*checker, u"unknown-tag"_qs);
    QVERIFY(row >= 0);
    const dede::Finding &f = checker->findings()[row];
    QTextCursor at(checker->editor()->document());
    at.setPosition(static_cast<int>(f.start));
    const QRect box = checker->editor()->cursorRect(at);
    const QPoint pos(box.left() + 2, box.center().y());
    QWidget *viewport = checker->editor()->viewport();
    QHelpEvent help(QEvent::ToolTip, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().contains(f.message));
}

// A text full of faults lists and marks the first findings only, and says so.
void TestCheckWindow::manyFindingsAreCut()
{
    const int max = ui::CheckWindow::maxShown;
    ui::CheckWindow *checker = checkerWith(u"{dede:arclsit/}\n"_qs.repeated(max + 5));
    QCOMPARE(checker->findings().size(), max);
    QCOMPARE(checker->findingsList()->topLevelItemCount(), max);
    QCOMPARE(checker->editor()->extraSelections().size(), max);
    QVERIFY(checker->statusLine()->text().contains(u"只列出前 %1 条"_qs.arg(max)));
    checker->editor()->setPlainText(u"{dede:arclsit/}\n"_qs.repeated(max));
    checker->recheck();
    QCOMPARE(checker->findings().size(), max);
    QVERIFY(!checker->statusLine()->text().contains(u"只列出"_qs));
}

QTEST_MAIN(TestCheckWindow)
#include "test_check_window.moc"

// The PHP version chosen in the window makes each finding exact for it; the
// status line says which engine the text was read as, and an opened file's
// dede-check.ini counts while the window's choice is "every version".
void TestCheckWindow::phpVersionAndEngine()
{
    ui::CheckWindow *checker = checkerWith(u"{dede:arclist typeid='all'}[field:title/]{/dede:arclist}"_qs);
    QVERIFY(checker);
    QComboBox *php = checker->phpChoice();
    QCOMPARE(php->objectName(), u"PHP 版本"_qs);
    const auto severities = [&] {
        QStringList out;
        for (const dede::Finding &f : checker->findings())
            out << dede::severityName(f.severity);
        return out.join(u' ');
    };
    QCOMPARE(severities(), u"warning"_qs);
    QVERIFY2(checker->statusLine()->text().contains(u"按页面模板引擎读"_qs), qPrintable(checker->statusLine()->text()));
    php->setCurrentIndex(php->findData(u"7.4"_qs));
    QCOMPARE(severities(), QString());
    php->setCurrentIndex(php->findData(u"8.2"_qs));
    QCOMPARE(severities(), u"error"_qs);

    // A DedeTemplate page of the member centre is read by that engine.
    QVERIFY(QDir(dir_.path()).mkpath(u"site/member/templets"_qs) && QDir(dir_.path()).mkpath(u"site/templets"_qs));
    const QString member = dir_.filePath(u"site/member/templets/index.htm"_qs);
    QVERIFY(writeFile(member, "{dede:if $a > 1}x{/dede:if}\n"));
    QVERIFY(writeFile(dir_.filePath(u"site/dede-check.ini"_qs), "php = 7.4\n"));
    php->setCurrentIndex(0);
    checker->openFile(member);
    QVERIFY2(checker->statusLine()->text().contains(u"按DedeTemplate 引擎读"_qs),
             qPrintable(checker->statusLine()->text()));
    QVERIFY2(checker->statusLine()->text().contains(u"dede-check.ini"_qs), qPrintable(checker->statusLine()->text()));
}
