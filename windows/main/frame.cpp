#include "windows/main/frame.h"

#include "windows/catalogue.h"

detail::RuntimeHolder::RuntimeHolder(ui::Platform &platform) : runtime(catalogue::all(), platform) {}

MainWindow::MainWindow(ui::Platform &platform)
    : RuntimeHolder(platform), ui::Window(frame::mainWindow, RuntimeHolder::runtime)
{
    RuntimeHolder::runtime.setMainWindow(this);
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
}

MainWindow::~MainWindow() { RuntimeHolder::runtime.setMainWindow(nullptr); }
