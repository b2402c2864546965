#include "ui/platform/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <optional>

#if __has_include(<xcb/xcb.h>)
#include <QGuiApplication>
#include <xcb/xcb.h>
#define YANCHUAN_HAVE_XCB 1
#endif

namespace ui {

namespace {

// While the tool waits for a program it started, its windows keep painting
// but take no input.
class InputBlocker final : public QObject {
public:
    InputBlocker() { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return true;
        case QEvent::Close:
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }
};

// The keys of one group of a desktop entry or of a file of MIME type
// associations (mimeapps.list, mimeinfo.cache); the first of a repeated key.
QHash<QString, QString> readGroup(const QString &path, QStringView group)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QTextStream in(&file);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line.size() == group.size() + 2 && line.endsWith(u']') && line.mid(1, group.size()) == group;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inGroup && equals > 0 && !line.startsWith(u'#')) {
            const QString key = line.left(equals).trimmed();
            if (!keys.contains(key))
                keys.insert(key, line.mid(equals + 1).trimmed());
        }
    }
    return keys;
}

struct DesktopEntry {
    QStringList exec;  // program and arguments; empty if the entry cannot be started
    bool terminal = false;
};

// A desktop entry: its Exec line as program and arguments, field codes
// dropped, and whether it runs in a terminal. An entry that is hidden, not
// an application, or whose program is not installed, has no Exec.
DesktopEntry readDesktopEntry(const QString &path)
{
    const QHash<QString, QString> keys = readGroup(path, u"Desktop Entry");
    if (keys.value(QStringLiteral("Hidden")) == QLatin1String("true")
        || keys.value(QStringLiteral("Type"), QStringLiteral("Application")) != QLatin1String("Application"))
        return {};
    QStringList args;
    for (QString arg : QProcess::splitCommand(keys.value(QStringLiteral("Exec")))) {
        if (arg.size() == 2 && arg.at(0) == u'%')
            continue;  // %f %F %u %U %i %c %k ...
        arg.replace(QLatin1String("%%"), QLatin1String("%"));
        args << arg;
    }
    if (args.isEmpty() || QStandardPaths::findExecutable(args.first()).isEmpty())
        return {};
    return {args, keys.value(QStringLiteral("Terminal")) == QLatin1String("true")};
}

// The desktop's default for text/plain as xdg-mime tells it (it knows each
// desktop's own settings); empty without xdg-mime.
QString defaultTextHandler()
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

// The desktop ids of the applications that open text/plain, in order: the
// desktop's default, the defaults and then the added associations of the
// mimeapps.list files (user's configuration first, then the system's), then
// the applications that the mimeinfo.cache files of the data folders list.
QStringList textHandlers()
{
    const QString textPlain = QStringLiteral("text/plain");
    QStringList ids;
    const auto add = [&ids](const QString &list) {
        for (const QString &id : list.split(u';', Qt::SkipEmptyParts))
            if (!id.contains(u'/') && !ids.contains(id.trimmed()))
                ids << id.trimmed();
    };
    add(defaultTextHandler());
    const QStringList applicationDirs = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    QStringList lists;
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists << dir + QStringLiteral("/mimeapps.list");
    for (const QString &dir : applicationDirs)
        lists << dir + QStringLiteral("/mimeapps.list");
    for (const QString &path : lists)
        add(readGroup(path, u"Default Applications").value(textPlain));
    for (const QString &path : lists)
        add(readGroup(path, u"Added Associations").value(textPlain));
    for (const QString &dir : applicationDirs)
        add(readGroup(dir + QStringLiteral("/mimeinfo.cache"), u"MIME Cache").value(textPlain));
    return ids;
}

// The desktop's terminal and the arguments that come before a command it
// runs and waits for: Debian's x-terminal-emulator, else the first of a few
// common terminals found on PATH. Empty if there is none.
QStringList terminalCommand()
{
    struct Terminal {
        const char *program;
        QStringList beforeCommand;
    };
    // Those that hand a command to a terminal server of their own and return
    // at once are told not to, so that the wait lasts as long as the editor.
    const Terminal terminals[] = {
        {"x-terminal-emulator", {QStringLiteral("-e")}},
        {"gnome-terminal", {QStringLiteral("--wait"), QStringLiteral("--")}},
        {"konsole", {QStringLiteral("-e")}},
        {"xfce4-terminal", {QStringLiteral("--disable-server"), QStringLiteral("-x")}},
        {"mate-terminal", {QStringLiteral("--disable-factory"), QStringLiteral("-x")}},
        {"alacritty", {QStringLiteral("-e")}},
        {"kitty", {}},
        {"foot", {}},
        {"xterm", {QStringLiteral("-e")}},
    };
    for (const Terminal &t : terminals)
        if (const QString path = QStandardPaths::findExecutable(QString::fromLatin1(t.program)); !path.isEmpty())
            return QStringList{path} + t.beforeCommand;
    return {};
}

}  // namespace

bool QtPlatform::copyText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    auto *data = new QMimeData;
    data->setText(text);
    clipboard->setMimeData(data, QClipboard::Clipboard);
    return true;
}

QString QtPlatform::browserAddress(const QString &address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    static const QRegularExpression hostFirst(QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+(:[0-9]+)?(/|$|\\?|#)"));
    if (hostFirst.match(address).hasMatch())
        return QStringLiteral("http://") + address;
    if (scheme.match(address).hasMatch())
        return address;
    return QUrl::fromUserInput(address).toString(QUrl::FullyEncoded);
}

bool QtPlatform::openUrl(const QString &address)
{
    const QUrl url(browserAddress(address), QUrl::TolerantMode);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

QStringList QtPlatform::textEditor()
{
    std::optional<QStringList> terminal;
    for (const QString &id : textHandlers()) {
        const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
        const DesktopEntry entry = path.isEmpty() ? DesktopEntry{} : readDesktopEntry(path);
        if (entry.exec.isEmpty())
            continue;
        if (!entry.terminal)
            return entry.exec;
        if (!terminal)
            terminal = terminalCommand();
        if (!terminal->isEmpty())
            return *terminal + entry.exec;
    }
    return {};
}

QStringList QtPlatform::programFor(const QString &commandLine)
{
    if (commandLine.trimmed().compare(QLatin1String("notepad.exe"), Qt::CaseInsensitive) == 0
        || commandLine.trimmed().compare(QLatin1String("notepad"), Qt::CaseInsensitive) == 0)
        return textEditor();
    QStringList args = QProcess::splitCommand(commandLine);
    if (args.isEmpty() || QStandardPaths::findExecutable(args.first()).isEmpty())
        return {};
    return args;
}

bool QtPlatform::startProgram(const QString &commandLine, bool wait)
{
    QStringList args = programFor(commandLine);
    if (args.isEmpty())
        return false;
    const QString program = args.takeFirst();
    if (!wait)
        return QProcess::startDetached(program, args);

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return false;
    InputBlocker blocker;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process](QProcess::ProcessError) {
        if (process.state() == QProcess::NotRunning)
            loop.quit();
    });
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    return true;
}

void QtPlatform::message(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("信息："), shown, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    presentTitle(box);
    box.exec();
}

void QtPlatform::windowShown(QWidget &window)
{
    presentTitle(window);
    if (window.minimumSize() == window.maximumSize())
        keepFixedSize(&window);
}

QString QtPlatform::chooseFile(QWidget &parent, const QString &caption, const QString &filter)
{
    return QFileDialog::getOpenFileName(&parent, caption, QDir::homePath(), filter);
}

void QtPlatform::presentTitle(QWidget &window)
{
#ifdef YANCHUAN_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *c = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    auto atom = [c](const char *name) {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(qstrlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        free(reply);
        return a;
    };
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    const QByteArray title = window.windowTitle().toUtf8();
    if (title.isEmpty()) {
        for (const char *name : {"_NET_WM_NAME", "_NET_WM_VISIBLE_NAME", "_NET_WM_ICON_NAME"})
            if (const xcb_atom_t a = atom(name); a != XCB_ATOM_NONE)
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, a, utf8, 8, 0, nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    } else if (utf8 != XCB_ATOM_NONE) {
        // Qt writes WM_NAME in the locale's encoding, so under C or POSIX it
        // holds the title's UTF-8 bytes read as Latin-1. It gets the UTF-8
        // title typed as such, as _NET_WM_NAME has. The tool's titles never
        // change once shown, so Qt does not write it again.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, utf8, 8,
                            static_cast<std::uint32_t>(title.size()), title.constData());
    }
    xcb_flush(c);
#else
    Q_UNUSED(window);
#endif
}

namespace {

// On Wayland a maximized window must be exactly the size that the compositor
// configures; a surface of any other size is a protocol error, and the
// compositor disconnects the program. A fixed-size window cannot be that size:
// Qt bounds the size it answers with by the window's maximum size, and acks
// the configuration all the same. Weston maximizes any window on request, the
// fixed ones included: its key binding does, and so does the maximize button
// that Qt draws on every window it decorates itself. Asking to be unmaximized
// does not help once the configuration is acked: weston compares the request
// with the state last committed, finds nothing to change and sends no new
// configuration. So the window is taken down before it commits anything in
// that state and shown again, and the new surface starts in the normal state
// at the window's own size. (A full-screen configuration only bounds the
// size, so the fixed size is allowed there and is left to the compositor.)
//
// The state change arrives right after the ack and before the expose that
// would paint and commit. A maximized state on the first configuration of a
// surface, before it has been exposed, is left alone: a compositor that
// maximizes every new window would otherwise have the window shown again and
// again.
class FixedSizeKeeper final : public QObject {
public:
    explicit FixedSizeKeeper(QWidget *window) : QObject(window), window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::WindowStateChange || !window_->isMaximized())
            return false;
        const QWindow *handle = window_->windowHandle();
        if (!handle || !handle->isExposed())
            return false;
        window_->hide();
        window_->setWindowState(window_->windowState() & ~Qt::WindowMaximized);
        QTimer::singleShot(0, window_, &QWidget::show);
        return false;
    }

private:
    QWidget *window_;
};

}  // namespace

void keepFixedSize(QWidget *window)
{
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        new FixedSizeKeeper(window);
}

}  // namespace ui
