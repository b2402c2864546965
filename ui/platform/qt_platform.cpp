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
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <dlfcn.h>
#include <optional>

// GLib's headers name a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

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

// GIO, loaded when 记事本 is first used rather than linked: linked, its
// libraries cost every run some 4 % more private memory from the start
// (bench/run's start-up figures). Null where it cannot be loaded.
// clang-format off
#define YANCHUAN_GIO_FUNCTIONS(X)                                                      \
    X(g_app_info_get_commandline) X(g_app_info_get_name) X(g_app_info_equal)           \
    X(g_app_info_get_default_for_type) X(g_app_info_get_all_for_type)                  \
    X(g_desktop_app_info_get_type) X(g_desktop_app_info_get_string)                    \
    X(g_desktop_app_info_get_filename) X(g_desktop_app_info_get_boolean)               \
    X(g_type_check_instance_is_a) X(g_object_ref) X(g_object_unref)                    \
    X(g_shell_parse_argv) X(g_strfreev) X(g_free) X(g_list_free_full)
// clang-format on
struct Gio {
#define YANCHUAN_GIO_MEMBER(name) decltype(&::name) name = nullptr;
    YANCHUAN_GIO_FUNCTIONS(YANCHUAN_GIO_MEMBER)
#undef YANCHUAN_GIO_MEMBER
};

const Gio *gio()
{
    static const std::optional<Gio> loaded = []() -> std::optional<Gio> {
        void *library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return std::nullopt;
        Gio g;
        bool complete = true;
#define YANCHUAN_GIO_LOAD(name)                                                                                        \
    g.name = reinterpret_cast<decltype(g.name)>(dlsym(library, #name));                                                \
    complete = complete && g.name;
        YANCHUAN_GIO_FUNCTIONS(YANCHUAN_GIO_LOAD)
#undef YANCHUAN_GIO_LOAD
        if (!complete)
            return std::nullopt;
        return g;
    }();
    return loaded ? &*loaded : nullptr;
}

GAppInfo *appInfo(GDesktopAppInfo *app) { return reinterpret_cast<GAppInfo *>(app); }

// An application's command line from its desktop entry, as program and
// arguments: the Exec line split by GLib with the desktop entry's quoting
// (GIO has undone its escapes), its field codes filled in for a start
// without files. Empty when it cannot be split or its program is missing.
QStringList commandOf(const Gio &gio, GDesktopAppInfo *app)
{
    const char *exec = gio.g_app_info_get_commandline(appInfo(app));
    gint argc = 0;
    gchar **argv = nullptr;
    if (!exec || !gio.g_shell_parse_argv(exec, &argc, &argv, nullptr))
        return {};
    QStringList args;
    for (gint i = 0; i < argc; ++i) {
        const QString arg = QString::fromUtf8(argv[i]);
        if (arg == QLatin1String("%i")) {
            char *icon = gio.g_desktop_app_info_get_string(app, "Icon");
            if (icon && *icon)
                args << QStringLiteral("--icon") << QString::fromUtf8(icon);
            gio.g_free(icon);
            continue;
        }
        QString expanded;
        for (qsizetype j = 0; j < arg.size(); ++j) {
            const QChar code = j + 1 < arg.size() && arg.at(j) == u'%' ? arg.at(++j) : QChar();
            if (code.isNull())
                expanded += arg.at(j);
            else if (code == u'%')
                expanded += u'%';
            else if (code == u'c')
                expanded += QString::fromUtf8(gio.g_app_info_get_name(appInfo(app)));
            else if (code == u'k')
                expanded += QString::fromUtf8(gio.g_desktop_app_info_get_filename(app));
            // %f %F %u %U name files or URLs, none here; the rest are deprecated.
        }
        // An argument that was only a field code goes away with it.
        if (!expanded.isEmpty() || !arg.contains(u'%'))
            args << expanded;
    }
    gio.g_strfreev(argv);
    if (args.isEmpty() || QStandardPaths::findExecutable(args.first()).isEmpty())
        return {};
    return args;
}

// The applications that open text/plain, as GIO finds them from the
// desktop's settings (the mimeapps.list files, the desktop's own ones
// first, their removed associations left out, and the mimeinfo.cache
// files): the default first, then every other one in GIO's order.
QList<GDesktopAppInfo *> textHandlers(const Gio &gio)
{
    QList<GDesktopAppInfo *> apps;
    const auto add = [&apps, &gio](GAppInfo *app) {
        const bool known = std::any_of(apps.cbegin(), apps.cend(), [app, &gio](GDesktopAppInfo *a) {
            return gio.g_app_info_equal(appInfo(a), app);
        });
        if (!known
            && gio.g_type_check_instance_is_a(reinterpret_cast<GTypeInstance *>(app),
                                              gio.g_desktop_app_info_get_type()))
            apps << static_cast<GDesktopAppInfo *>((gio.g_object_ref)(app));  // GLib also has a macro of that name
    };
    if (GAppInfo *preferred = gio.g_app_info_get_default_for_type("text/plain", FALSE)) {
        add(preferred);
        gio.g_object_unref(preferred);
    }
    GList *all = gio.g_app_info_get_all_for_type("text/plain");
    for (GList *l = all; l; l = l->next)
        add(static_cast<GAppInfo *>(l->data));
    gio.g_list_free_full(all, gio.g_object_unref);
    return apps;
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
    const Gio *loaded = gio();
    if (!loaded)
        return {};
    const Gio &gio = *loaded;
    std::optional<QStringList> terminal;
    QStringList chosen;
    const QList<GDesktopAppInfo *> apps = textHandlers(gio);
    for (GDesktopAppInfo *app : apps) {
        const QStringList exec = commandOf(gio, app);
        if (exec.isEmpty())
            continue;
        if (!gio.g_desktop_app_info_get_boolean(app, "Terminal")) {
            chosen = exec;
            break;
        }
        if (!terminal)
            terminal = terminalCommand();
        if (!terminal->isEmpty()) {
            chosen = *terminal + exec;
            break;
        }
    }
    for (GDesktopAppInfo *app : apps)
        gio.g_object_unref(app);
    return chosen;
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
    // QFileDialog saves its last folder and view as user settings when it
    // closes; below /dev/null no folder or file can be made, so none is written.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, u"/dev/null/settings"_qs);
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
