// Start-up: "--check" runs the template checker on the command line and "--lsp"
// the language server, with no GUI. Otherwise the program's folder becomes the current
// directory, the main window is built from its description and shown
// centred, and the one event loop runs until the main window is closed.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "app/check_command.h"
#include "app/main_window.h"
#include "app/runtime.h"
#include "build_config.h"
#include "lsp/stdio.h"
#include "ui/platform/qt_platform.h"
#include "ui/platform/session.h"
#include "ui/view/appearance.h"
#include "windows/catalogue.h"

int main(int argc, char *argv[])
{
    // The command line's modes need no display and start no GUI: the
    // template checker and the language server on standard input and output.
    if (cli::wantsHelp(argc, argv))
        return cli::printHelp();
    if (cli::wantsVersion(argc, argv)) {
        std::fputs("yanchuan-toolbox " YANCHUAN_VERSION "\n", stdout);
        return 0;
    }
    if (cli::wantsCheck(argc, argv))
        return cli::runCheck(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--lsp") == 0)
        return lsp::runStdio(argc, argv);
    // Without a display Qt's platform plugin would abort the process.
    if (!ui::displayGiven(argc, argv)) {
        std::fputs(ui::noDisplayMessage, stderr);
        return 1;
    }
    // Without a session bus, none is started: the accessibility bridge would
    // otherwise have libdbus launch one, which leaves files and processes
    // behind after the run.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    // Qt's start-up look-up in the runtime folder would make one where the
    // session names none; it is lent an existing private folder instead.
    const bool lentRuntimeFolder = ui::lendRuntimeFolder();
    QApplication app(argc, argv);
    if (lentRuntimeFolder)
        qunsetenv("XDG_RUNTIME_DIR");
    QApplication::setApplicationName(QStringLiteral("yanchuan-toolbox"));
    QApplication::setApplicationVersion(QStringLiteral(YANCHUAN_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(YANCHUAN_APP_ID));
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    ui::installChineseTranslations(app);
    ui::applyAppearance(app);

    ui::QtPlatform platform;
    std::unique_ptr<MainWindow> window;
    try {
        window = std::make_unique<MainWindow>();
    } catch (const std::exception &) {
        QMessageBox::critical(nullptr, QStringLiteral("砚川建站工具箱"),
                              QStringLiteral("主窗口无法创建，程序将退出。"));
        return -1;
    }
    ui::Runtime runtime(catalogue::all(), platform, *window);
    runtime.showMainWindow();
    return QApplication::exec();
}
