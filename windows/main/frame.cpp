#include "windows/main/frame.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QShortcut>

#include "windows/catalogue.h"

namespace {
// The window icon, from its pixels as they lie in the program image: the
// installed icon's picture, 128 x 128, premultiplied RGBA. No picture is
// decoded at start-up. Should the pixels be missing, the window has no icon.
QIcon iconFromPixels()
{
    constexpr int side = 128;
    const QResource pixels(QStringLiteral(":/icon.rgba"));
    if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression
        || pixels.size() != side * side * 4)
        return {};
    const QImage image(pixels.data(), side, side, side * 4, QImage::Format_RGBA8888_Premultiplied);
    return QIcon(QPixmap::fromImage(image));
}
}  // namespace

detail::RuntimeHolder::RuntimeHolder(ui::Platform &platform) : runtime(catalogue::all(), platform) {}

MainWindow::MainWindow(ui::Platform &platform)
    : RuntimeHolder(platform), ui::Window(frame::mainWindow, RuntimeHolder::runtime)
{
    RuntimeHolder::runtime.setMainWindow(this);
    setWindowIcon(iconFromPixels());
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, this, &MainWindow::openSearch);
}

MainWindow::~MainWindow() { RuntimeHolder::runtime.setMainWindow(nullptr); }

ui::SearchBox *MainWindow::openSearch()
{
    if (!searchIndex_)
        searchIndex_ = ui::buildSearchIndex(spec(), runtime().catalogue().bindings);
    return ui::SearchBox::open(*this, *searchIndex_);
}
