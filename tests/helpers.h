// Shared test helpers: the application set up as at start (the fixture of
// the widget tests), and ways to reach controls and the modal window that an
// action opens.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string_view>

#include "app/main_window.h"
#include "app/runtime.h"
#include "fake_platform.h"
#include "ui/view/appearance.h"
#include "ui/view/output_box.h"
#include "ui/view/widgets.h"
#include "windows/catalogue.h"
#include "windows/main/frame.h"

namespace testing {

// What main() makes, with the fake platform: the main window and the runtime
// that runs its actions.
struct App {
    FakePlatform platform;
    MainWindow window;
    ui::Runtime runtime{catalogue::all(), platform, window};
};

// The fixture of the widget tests: a fresh App for every test function and
// data row. A test class derives from it and calls openApp() in init() and
// closeApp() in cleanup().
class AppFixture {
protected:
    void openApp() { app_ = std::make_unique<App>(); }
    void closeApp() { app_.reset(); }
    MainWindow &window() { return app_->window; }
    FakePlatform &platform() { return app_->platform; }
    ui::Runtime &runtime() { return app_->runtime; }
    // Shows the main window and makes it active, as after start-up.
    bool showActive()
    {
        window().show();
        window().activateWindow();
        return QTest::qWaitForWindowActive(&window());
    }

private:
    std::unique_ptr<App> app_;
};

// A control's name from a Qt Test data column (QByteArray) as the window takes it.
inline std::string_view view(const QByteArray &b) { return {b.constData(), static_cast<std::size_t>(b.size())}; }

inline QString outputText(ui::Window &w) { return w.text(ui::outputBox); }

// The text field of an edit box or of a combo box.
inline QLineEdit *fieldOf(QWidget *control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(control);
}

// The control of that name, its tab page built first if need be (a window
// builds a page when it is first shown, not when a control is looked up).
inline QWidget *controlOn(ui::Window &w, std::string_view name)
{
    const auto pages = w.spec().pages;
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (const ui::ControlSpec &c : pages[i].controls)
            if (c.name == name)
                w.buildPage(static_cast<int>(i));
    return w.control(name);
}
template <typename T>
T *controlOn(ui::Window &w, std::string_view name)
{
    return qobject_cast<T *>(controlOn(w, name));
}

// The caption a control shows: a button's, label's or group box's caption,
// an edit box's or combo box's text.
inline QString captionOf(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (QLineEdit *e = fieldOf(w))
        return e->text();
    return {};
}

// Types any text, Chinese included, into the widget key by key
// (QTest::keyClicks takes Latin-1 only).
inline void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Writes an executable shell script: a stand-in for a program the tool starts.
inline void writeScript(const QString &path, const QByteArray &body)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Clicks a control of the window by name, its page selected first so that it
// is visible as a user would see it.
inline void clickControl(ui::Window &w, std::string_view name)
{
    QWidget *c = controlOn(w, name);
    QVERIFY2(c, name.data());
    if (auto *tabs = w.tabControl())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->page(i)->isAncestorOf(c))
                tabs->setCurrentIndex(i);
    QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
}

// Runs `whileOpen` with the modal window that `open` shows, then closes it.
// Returns false if no modal window appeared.
inline bool withModal(ui::Runtime &runtime, const std::function<void()> &open,
                      const std::function<void(ui::Window &)> &whileOpen)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        ui::Window *modal = runtime.modalWindow();
        if (!modal)
            return;
        seen = true;
        whileOpen(*modal);
        if (runtime.modalWindow() == modal)
            modal->close();
    });
    open();
    return seen;
}

}  // namespace testing
