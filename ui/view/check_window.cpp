/*
 * A window that checks a template as it is typed or opened: an editor holds the text, a list
 * beneath shows the findings, and a status line sums them up. Opening a file decodes it, loads the
 * configuration found beside it, and keeps the decoder's findings as text cursors so that they
 * follow later edits. Each change of the text restarts a short single-shot timer, whose timeout
 * runs recheck to merge those findings with the checker's, mark them in the editor, and refill the
 * list and status. A list row is a position in findings_, so jump, fix and menu actions take a row
 * as an index there and recheck first while the timer is pending.
 */
#include "ui/view/check_window.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "dede/encoding.h"
#include "ui/model/compose.h"
#include "ui/platform/platform.h"
#include "ui/view/code_editor.h"

namespace ui {

namespace {

// The window's fixed parts.
namespace texts {
constexpr std::string_view title = "模板检查";
constexpr std::string_view open = "打开文件…";
constexpr std::string_view copyAll = "复制全文";
constexpr std::string_view text = "模板";
constexpr std::string_view list = "检查结果";
constexpr std::string_view status = "状态";
constexpr std::string_view php = "PHP 版本";
constexpr std::string_view anyPhp = "PHP 不限版本";
constexpr std::string_view dialogCaption = "打开模板";
constexpr std::string_view dialogFilter = "模板文件 (*.htm *.html *.tpl *.txt);;所有文件 (*)";
constexpr std::string_view jump = "跳到此处";
constexpr std::string_view fix = "快速修复";
constexpr std::string_view placeholder = "在此粘贴、输入或打开（Ctrl+O）一个 DedeCMS 模板，也可以把文件拖到窗口上。";
}  // namespace texts

// One list column: its header and its starting width in pixels. The order matches the four texts
// fillList gives each row.
struct Column {
    std::string_view caption;
    int width;
};
// clang-format off
constexpr Column columns[] = {
//   caption   width
    {"级别",    56},
    {"行:列",   72},
    {"说明",   560},
    {"规则",   180},
};
// clang-format on

// The versions offered besides "every version": DedeCMS 5.7 runs on 5.6 to 8.x.
constexpr std::string_view phpVersions[] = {"5.6", "7.0", "7.1", "7.2", "7.3", "7.4",
                                            "8.0", "8.1", "8.2", "8.3", "8.4", "8.5"};

// A file above this size is not opened: templates are far smaller, and the
// text edit would take seconds over it.
constexpr qint64 maxFileSize = 16 * 1024 * 1024;
// Keys typed within this time of each other are checked once.
constexpr int recheckDelayMs = 150;

// Also used for the first column of each list row.
QString severityCaption(dede::Severity severity)
{
    switch (severity) {
    case dede::Severity::Error:
        return QStringLiteral("错误");
    case dede::Severity::Warning:
        return QStringLiteral("警告");
    case dede::Severity::Note:
        return QStringLiteral("提示");
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

// The same colour is used for a finding's row in the list and for its mark in the editor.
QColor severityColour(dede::Severity severity)
{
    switch (severity) {
    case dede::Severity::Error:
        return QColor(0xd0, 0x20, 0x20);
    case dede::Severity::Warning:
        return QColor(0xd8, 0x8a, 0x00);
    case dede::Severity::Note:
        return QColor(0x20, 0x70, 0xd0);
    }
    return {};
}

// The text with every CR LF and lone CR made an LF, as the text edit holds
// it; the offsets of `findings` are moved with it.
QString withLineFeeds(const QString &text, QList<dede::Finding> &findings)
{
    // A text without CR is returned as it is, and the findings are left untouched.
    if (!text.contains(u'\r'))
        return text;
    // The CR of a CR LF pair is dropped and recorded, and the LF is copied on the next pass. A
    // lone CR becomes an LF in place and shifts nothing. Offsets are pushed in increasing order,
    // which lower_bound needs.
    QList<qsizetype> dropped;  // offsets of the CRs of CR LF pairs, in order
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                dropped << i;
            else
                out += u'\n';
            continue;
        }
        out += text[i];
    }
    // Each offset moves back by the number of dropped CRs below it. Example: "a\r\nb\r\nc" drops
    // the CRs at 1 and 4, so offset 6 (the "c") becomes 6 − 2 = 4, which is the "c" in "a\nb\nc".
    // An offset on a dropped CR lands on its LF.
    const auto moved = [&dropped](qsizetype offset) {
        return offset - (std::lower_bound(dropped.begin(), dropped.end(), offset) - dropped.begin());
    };
    for (dede::Finding &f : findings) {
        f.start = moved(f.start);
        f.end = moved(f.end);
    }
    return out;
}

}  // namespace

CheckWindow::CheckWindow(Platform &platform, QWidget *transientParent)
    : QWidget(transientParent, Qt::Window), platform_(platform), editor_(new CodeEditor), list_(new QTreeWidget),
      status_(new QLabel), php_(new QComboBox), recheckTimer_(new QTimer(this))
{
    setObjectName(fromUtf8(texts::title));
    setWindowTitle(fromUtf8(texts::title));
    setAcceptDrops(true);
    resize(900, 640);

    auto *open = new QPushButton(fromUtf8(texts::open));
    auto *copy = new QPushButton(fromUtf8(texts::copyAll));
    for (QPushButton *button : {open, copy}) {
        // The object name keeps the ellipsis, while the accessible name drops it.
        button->setObjectName(button->text());
        button->setAccessibleName(button->text().remove(u'…'));
        button->setAutoDefault(false);
    }
    open->setToolTip(QStringLiteral("Ctrl+O"));

    php_->setObjectName(fromUtf8(texts::php));
    php_->setAccessibleName(fromUtf8(texts::php));
    // The first item carries no data, so currentData() is invalid for "any version"; recheck and
    // updateStatus both test for that.
    php_->addItem(fromUtf8(texts::anyPhp));
    for (std::string_view v : phpVersions)
        php_->addItem(QStringLiteral("PHP ") + fromUtf8(v), fromUtf8(v));
    php_->setToolTip(QStringLiteral("按网站运行的 PHP 版本判断；不限时，只有各版本都出错的才算错误"));

    editor_->setObjectName(fromUtf8(texts::text));
    editor_->setAccessibleName(fromUtf8(texts::text));
    editor_->setPlaceholderText(fromUtf8(texts::placeholder));
    editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    list_->setObjectName(fromUtf8(texts::list));
    list_->setAccessibleName(fromUtf8(texts::list));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setColumnCount(std::size(columns));
    QStringList headers;
    for (const Column &c : columns)
        headers << fromUtf8(c.caption);
    list_->setHeaderLabels(headers);
    for (int i = 0; i < int(std::size(columns)); ++i)
        list_->setColumnWidth(i, columns[i].width);
    // Both are watched because a context menu request may arrive at the list or at its viewport;
    // eventFilter accepts either.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);

    status_->setObjectName(fromUtf8(texts::status));
    status_->setAccessibleName(fromUtf8(texts::status));
    // The status text can be selected with the mouse, so it can be copied.
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(php_);
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(editor_);
    split->addWidget(list_);
    // Extra height is shared three to one between the editor and the list.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(split, 1);
    layout->addWidget(status_);

    recheckTimer_->setSingleShot(true);
    recheckTimer_->setInterval(recheckDelayMs);
    connect(recheckTimer_, &QTimer::timeout, this, &CheckWindow::recheck);
    // Every change to the document restarts the timer, so a burst of keys within recheckDelayMs
    // ends in a single check.
    connect(editor_->document(), &QTextDocument::contentsChanged, recheckTimer_, qOverload<>(&QTimer::start));
    connect(editor_, &CodeEditor::fileDropped, this, &CheckWindow::openFile);
    connect(open, &QPushButton::clicked, this, &CheckWindow::chooseAndOpen);
    // Choosing another version rechecks at once, without the delay.
    connect(php_, &QComboBox::currentIndexChanged, this, &CheckWindow::recheck);
    connect(copy, &QPushButton::clicked, this, &CheckWindow::copyAll);
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this, &CheckWindow::chooseAndOpen);
    // Clicking and activating a row both jump, using the row's position as its index in findings_.
    connect(list_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { jumpTo(list_->indexOfTopLevelItem(item)); });
    connect(list_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { jumpTo(list_->indexOfTopLevelItem(item)); });

    setTabOrder(editor_, list_);
    editor_->setFocus();
    // Checks the empty text once, so the status line is filled from the start.
    recheck();
}

CheckWindow::~CheckWindow() = default;

// The tests run in order: the path is a file, it is at most maxFileSize, it opens, and it decodes
// to text. On any failure only the status changes; the text, path, configuration and findings stay
// as they were.
void CheckWindow::openFile(const QString &path)
{
    const QFileInfo info(path);
    QFile file(path);
    QString problem;
    if (!info.isFile())
        problem = QStringLiteral("%1 不是文件").arg(info.fileName());
    else if (info.size() > maxFileSize)
        problem = QStringLiteral("%1 太大（超过 16 MB），未打开").arg(info.fileName());
    else if (!file.open(QIODevice::ReadOnly))
        problem = QStringLiteral("无法读取 %1：%2").arg(info.fileName(), file.errorString());
    dede::Decoded decoded;
    if (problem.isEmpty()) {
        decoded = dede::decode(file.readAll());
        if (decoded.binary)
            problem = QStringLiteral("%1 不是文本文件，未打开").arg(info.fileName());
    }
    if (!problem.isEmpty()) {
        problem_ = problem;
        updateStatus();
        return;
    }

    problem_.clear();
    filePath_ = info.absoluteFilePath();
    // The configuration beside the file, read once when it is opened.
    config_ = dede::Config();
    configProblem_.clear();
    if (const QString configPath = dede::findConfig(filePath_); !configPath.isEmpty()) {
        dede::ConfigError error;
        if (std::optional<dede::Config> config = dede::loadConfig(configPath, error))
            config_ = *config;
        else
            configProblem_ = error.line > 0
                ? QStringLiteral("配置文件 %1 第 %2 行有错：%3")
                      .arg(QFileInfo(error.file).fileName())
                      .arg(error.line)
                      .arg(error.message)
                : QStringLiteral("配置文件 %1 有错：%2").arg(QFileInfo(error.file).fileName(), error.message);
    }
    encoding_ = decoded.encoding;
    // The decoder's offsets are moved to the text as the editor holds it, with LF line ends only.
    const QString text = withLineFeeds(decoded.text, decoded.findings);
    editor_->setPlainText(text);
    byteFindings_.clear();
    // Each decoder finding becomes a selection over at least one character, clamped to the text.
    // Example: with length 10, a finding at 12..12 gives start 10 and end 10, an empty selection
    // that encodingFindings later drops.
    for (const dede::Finding &f : decoded.findings) {
        QTextCursor cursor(editor_->document());
        const qsizetype length = text.size();
        const qsizetype start = std::clamp<qsizetype>(f.start, 0, length);
        const qsizetype end = std::clamp<qsizetype>(std::max(f.end, start + 1), start, length);
        cursor.setPosition(static_cast<int>(start));
        cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
        byteFindings_ << Marked{cursor, f};
    }
    // setPlainText has already started the timer; recheck stops it and checks at once.
    recheck();
}

void CheckWindow::chooseAndOpen()
{
    const QString path = platform_.chooseFile(*this, fromUtf8(texts::dialogCaption), fromUtf8(texts::dialogFilter));
    // An empty path, as from a cancelled dialog, opens nothing.
    if (!path.isEmpty())
        openFile(path);
}

void CheckWindow::copyAll() { platform_.copyText(editor_->text()); }

// Turns the kept cursors back into findings at their current offsets, so edits before a marked
// span move it along.
QList<dede::Finding> CheckWindow::encodingFindings(const QString &text)
{
    QList<dede::Finding> out;
    for (auto it = byteFindings_.begin(); it != byteFindings_.end();) {
        // A collapsed selection is removed from byteFindings_ for good, so the finding does not
        // come back on later checks.
        if (!it->cursor.hasSelection()) {  // the marked text was deleted
            it = byteFindings_.erase(it);
            continue;
        }
        dede::Finding f = it->finding;
        f.start = it->cursor.selectionStart();
        f.end = it->cursor.selectionEnd();
        out << f;
        ++it;
    }
    dede::locate(text, out);
    return out;
}

void CheckWindow::recheck()
{
    // Stopped first, because this check already covers any typing so far.
    recheckTimer_->stop();
    const QString text = editor_->text();
    dede::CheckOptions options;
    options.filePath = filePath_;
    // A version from the box is used only when a specific one is chosen.
    if (const QVariant chosen = php_->currentData(); chosen.isValid())
        options.php = dede::parsePhpVersion(chosen.toString());
    dede::applyConfig(options, config_);
    // A site is looked up only for a text opened from a file.
    if (!filePath_.isEmpty())
        options.site = sites_.siteOf(filePath_, config_);
    engine_ = dede::engineFor(text, options);
    // Encoding findings come first and the sort is stable, so at equal start offsets they stay
    // ahead of the checker's findings.
    findings_ = encodingFindings(text) + dede::check(text, options);
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const dede::Finding &a, const dede::Finding &b) { return a.start < b.start; });
    // The cut comes after sorting, so the findings kept are the ones earliest in the text.
    truncated_ = findings_.size() > maxShown;
    if (truncated_)
        findings_.resize(maxShown);

    QList<CodeEditor::Mark> marks;
    marks.reserve(findings_.size());
    for (const dede::Finding &f : findings_)
        marks << CodeEditor::Mark{f.start, f.end, severityColour(f.severity), f.message};
    editor_->setMarks(marks);
    fillList();
    updateStatus();
}

// Row i is findings_[i], which jumpTo, applyFix and menuFor rely on. The rows are added in one
// call.
void CheckWindow::fillList()
{
    list_->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(findings_.size());
    for (const dede::Finding &f : findings_) {
        auto *item = new QTreeWidgetItem(QStringList{
            severityCaption(f.severity), QStringLiteral("%1:%2").arg(f.line).arg(f.column), f.message, f.rule});
        item->setForeground(0, severityColour(f.severity));
        item->setToolTip(2, f.message);
        items << item;
    }
    list_->addTopLevelItems(items);
}

void CheckWindow::updateStatus()
{
    // Indexed by the severity's underlying value; the summary reads indexes 0, 1 and 2 as errors,
    // warnings and notes.
    int counts[3] = {};
    for (const dede::Finding &f : findings_)
        ++counts[static_cast<int>(f.severity)];
    QStringList parts;
    if (!problem_.isEmpty())
        parts << problem_;
    if (!configProblem_.isEmpty())
        parts << configProblem_;
    else if (!config_.path.isEmpty())
        parts << QStringLiteral("配置：%1").arg(QDir::toNativeSeparators(config_.path));
    if (!filePath_.isEmpty())
        parts << QStringLiteral("文件：%1（%2）").arg(QFileInfo(filePath_).fileName(), encoding_);
    // Parts are joined with " · " in this order: problem, configuration, file and encoding,
    // engine, PHP version, counts, truncation.
    parts << QStringLiteral("按%1读").arg(dede::engineName(engine_));
    // The version the findings are for, and where it comes from.
    if (php_->currentData().isValid())
        parts << php_->currentText();
    else if (config_.php)
        parts << QStringLiteral("PHP %1（%2）").arg(config_.php->text(), QFileInfo(config_.path).fileName());
    else
        parts << QStringLiteral("PHP 5.6–8 各版本");
    if (findings_.isEmpty())
        parts << QStringLiteral("没有发现问题");
    else
        parts << QStringLiteral("%1 个错误，%2 个警告，%3 条提示").arg(counts[0]).arg(counts[1]).arg(counts[2]);
    if (truncated_)
        parts << QStringLiteral("只列出前 %1 条").arg(maxShown);
    status_->setText(parts.join(QStringLiteral(" · ")));
    if (!filePath_.isEmpty())
        status_->setToolTip(filePath_);
}

// Rows outside findings_ are ignored.
void CheckWindow::jumpTo(int row)
{
    if (row < 0 || row >= findings_.size())
        return;
    QTextCursor cursor(editor_->document());
    // characterCount includes the document's final paragraph separator, hence the − 1 for the last
    // valid cursor position.
    const int length = editor_->document()->characterCount() - 1;
    cursor.setPosition(std::clamp(static_cast<int>(findings_[row].start), 0, length));
    editor_->setTextCursor(cursor);
    editor_->ensureCursorVisible();
    editor_->setFocus(Qt::OtherFocusReason);
}

bool CheckWindow::applyFix(int row)
{
    // Offsets of a check older than the text would hit the wrong characters.
    if (recheckTimer_->isActive()) {
        // The fix is not applied, because after the recheck the row may name a different finding.
        recheck();
        return false;
    }
    if (row < 0 || row >= findings_.size() || !findings_[row].fix)
        return false;
    const dede::Fix fix = *findings_[row].fix;
    const int length = editor_->document()->characterCount() - 1;
    // The fix's span must lie within the current document.
    if (fix.start < 0 || fix.start > fix.end || fix.end > length)
        return false;
    QTextCursor cursor(editor_->document());
    cursor.setPosition(static_cast<int>(fix.start));
    cursor.setPosition(static_cast<int>(fix.end), QTextCursor::KeepAnchor);
    // Replaces the selected span; the editor's cursor is left after the new text. The change
    // starts the timer, which the recheck below stops.
    cursor.insertText(fix.replacement);
    editor_->setTextCursor(cursor);
    recheck();
    return true;
}

// The caller owns the menu, which is parented to `parent`. When the finding has a fix, the menu's
// default action applies it, titled by the fix or by the generic caption. A jump action is always
// present.
QMenu *CheckWindow::menuFor(int row, QWidget *parent)
{
    if (row < 0 || row >= findings_.size())
        return nullptr;
    auto *menu = new QMenu(parent);
    if (const auto &fix = findings_[row].fix) {
        QAction *apply = menu->addAction(fix->title.isEmpty() ? fromUtf8(texts::fix) : fix->title);
        connect(apply, &QAction::triggered, this, [this, row] { applyFix(row); });
        menu->setDefaultAction(apply);
    }
    connect(menu->addAction(fromUtf8(texts::jump)), &QAction::triggered, this, [this, row] { jumpTo(row); });
    return menu;
}

bool CheckWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ContextMenu || (watched != list_ && watched != list_->viewport()))
        return QWidget::eventFilter(watched, event);
    auto *request = static_cast<QContextMenuEvent *>(event);
    // The list may show the findings of a text typed since: check first.
    if (recheckTimer_->isActive()) {
        // The current row is remembered by position and restored after the list is rebuilt, if it
        // still exists.
        const int current = list_->currentIndex().row();
        recheck();
        if (current >= 0 && current < list_->topLevelItemCount())
            list_->setCurrentItem(list_->topLevelItem(current));
    }
    QTreeWidgetItem *item = nullptr;
    QPoint at;
    // A mouse request uses the item under the pointer; a keyboard request uses the current item,
    // with the menu at its centre.
    if (request->reason() == QContextMenuEvent::Mouse) {
        at = list_->viewport()->mapFromGlobal(request->globalPos());
        item = list_->itemAt(at);
    } else {
        item = list_->currentItem();
        if (item)
            at = list_->visualItemRect(item).center();
    }
    if (QMenu *menu = item ? menuFor(list_->indexOfTopLevelItem(item), this) : nullptr) {
        // The menu deletes itself once closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(list_->viewport()->mapToGlobal(at));
    }
    // The event is consumed even when no menu is shown.
    return true;
}

void CheckWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // The drag is accepted only when droppedFile gives a non-empty path.
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CheckWindow::dropEvent(QDropEvent *event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    // The drop is accepted before openFile runs, even if opening then fails and only the status
    // reports it.
    event->acceptProposedAction();
    openFile(path);
}

}  // namespace ui
