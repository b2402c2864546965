// The floor for the start-up benchmark: the least a Qt Widgets program with
// the main window's make-up can do. A fixed 612 x 647 window with a menu bar
// of five empty menus, a multi-line edit, two push buttons and a tab widget of
// seven empty pages, in the tool's style and font, centred; nothing else.
#include <QApplication>
#include <QFont>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    // The same look as the tool: Fusion and a 12-pixel CJK face.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
                      QStringLiteral("Droid Sans Fallback"), QStringLiteral("SimSun")});
    font.setPixelSize(12);
    app.setFont(font);

    constexpr int width = 612, height = 647, menuHeight = 23;
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.setFixedSize(width, height);

    auto *menuBar = new QMenuBar(&window);
    menuBar->setNativeMenuBar(false);
    for (const char *caption : {"程序", "仿站视频", "学习交流", "软件官网", "常用工具"})
        menuBar->addMenu(QString::fromUtf8(caption));
    menuBar->setGeometry(0, 0, width, menuHeight);

    auto *edit = new QTextEdit(&window);
    edit->setGeometry(64, menuHeight + 24, 449, 96);
    auto *copy = new QPushButton(QStringLiteral("复制标签"), &window);
    copy->setGeometry(520, menuHeight + 44, 80, 24);
    auto *reset = new QPushButton(QStringLiteral("标签复位"), &window);
    reset->setGeometry(520, menuHeight + 83, 80, 24);

    auto *tabs = new QTabWidget(&window);
    for (const char *caption :
         {"首页标签", "列表页标签", "内容页标签", "系统标签", "搜索页标签", "留言板标签", "信息模型"})
        tabs->addTab(new QWidget, QString::fromUtf8(caption));
    tabs->setGeometry(0, menuHeight + 128, 605, height - menuHeight - 128);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        window.move(s.x() + (s.width() - width) / 2, s.y() + (s.height() - height) / 2);
    }
    window.show();
    return QApplication::exec();
}
