// Start-up: the system's font configuration loads on a second thread while the
// application connects to the display, the program's folder becomes the
// current directory, the main window is built from its description and shown
// centred, and the one event loop runs until the main window is closed.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <exception>
#include <memory>

#include "ui/view/appearance.h"
#include "ui/platform/qt_platform.h"
#include "windows/main/frame.h"

int main(int argc, char *argv[])
{
    ui::FontConfigurationPreload fontConfiguration;  // while the application connects to the display
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("yanchuan-toolbox"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    QGuiApplication::setDesktopFileName(QStringLiteral("yanchuan-toolbox"));
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    fontConfiguration.finish();
    ui::applyAppearance(app);

    ui::QtPlatform platform;
    std::unique_ptr<MainWindow> window;
    try {
        window = std::make_unique<MainWindow>(platform);
    } catch (const std::exception &) {
        QMessageBox::critical(nullptr, QStringLiteral("砚川建站工具箱"), QStringLiteral("主窗口无法创建，程序将退出。"));
        return -1;
    }
    window->show();
    return QApplication::exec();
}
