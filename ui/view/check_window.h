// The template checker's window: a template on top, with line numbers and a
// wavy mark under each finding, the list of findings below. The text is
// pasted, typed, opened (Ctrl+O, or a file dropped on the window) and checked
// again a moment after each change. Not modal; it saves and remembers nothing.
#pragma once

#include <QList>
#include <QTextCursor>
#include <QWidget>

#include "dede/check.h"
#include "dede/site.h"

class QComboBox;
class QLabel;
class QMenu;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

class CodeEditor;
class Platform;

class CheckWindow final : public QWidget {
    Q_OBJECT
public:
    explicit CheckWindow(Platform &platform, QWidget *transientParent = nullptr);
    ~CheckWindow() override;

    CodeEditor *editor() const { return editor_; }
    QTreeWidget *findingsList() const { return list_; }
    QLabel *statusLine() const { return status_; }
    // The PHP version the text is checked for: "不限" (every version DedeCMS
    // runs on, or the one a configuration file beside the opened file names)
    // or one version.
    QComboBox *phpChoice() const { return php_; }
    // The findings of the last check, in the order of the list.
    const QList<dede::Finding> &findings() const { return findings_; }

    // Reads a template file: its encoding is detected, its text replaces the
    // window's and is checked at once. A file that cannot be read, or is no
    // text, leaves the text as it is and says so in the status line.
    void openFile(const QString &path);
    // Ctrl+O: asks the platform for a file, then opens it.
    void chooseAndOpen();
    // "复制全文": the whole text onto the clipboard, line breaks as LF.
    void copyAll();
    // Checks the text now (typing checks it a moment after the last key).
    void recheck();
    // Moves the cursor to the finding of that row and gives the text the focus.
    void jumpTo(int row);
    // Applies the fix of the finding of that row, if it has one; false if not.
    bool applyFix(int row);

    // At most this many findings are listed and marked: a text full of
    // faults would otherwise cost a long list on every key.
    static constexpr int maxShown = 1000;

    // The context menu of the finding of that row: its quick fix, if it has
    // one, and "跳到此处". The caller owns it; null for no such row.
    QMenu *menuFor(int row, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void fillList();
    void updateStatus();
    // Findings of the file's bytes (an invalid byte), kept on the document
    // while the text they mark is there.
    QList<dede::Finding> encodingFindings(const QString &text);

    Platform &platform_;
    CodeEditor *editor_;
    QTreeWidget *list_;
    QLabel *status_;
    QComboBox *php_;
    QTimer *recheckTimer_;
    // The opened file's configuration (dede-check.ini above it) and site.
    dede::Config config_;
    QString configProblem_;
    dede::Sites sites_;
    dede::Engine engine_ = dede::Engine::Page;  // what the last check read the text as
    QList<dede::Finding> findings_;
    bool truncated_ = false;  // the check found more than maxShown
    QString filePath_;
    QString encoding_;
    QString problem_;  // the last file that could not be opened, and why
    struct Marked {
        QTextCursor cursor;  // selects the marked text; moves with edits
        dede::Finding finding;
    };
    QList<Marked> byteFindings_;
};

}  // namespace ui
