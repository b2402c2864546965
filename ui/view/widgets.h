// The few widgets whose behaviour differs from Qt's stock ones.
#pragma once

#include "ui/model/model.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QWidget>
#include <vector>

namespace ui {

// Every parameter field, an edit box's or a combo box's, is Qt's line edit
// with its default maximum length of 32,767 characters: a line edit lays out
// its whole text at every change, and no parameter is longer. Typed, pasted,
// dropped or composed text that reaches the limit is cut there, and the field
// says so at once in a tooltip at the field. A paste (Ctrl+V, Shift+Insert,
// the middle button, the context menu) reads the clipboard and inserts only
// what fits, since the line edit would first copy the whole clipboard text.
void limitField(QLineEdit *field);
// What the field says when a text was cut.
QString fieldLimitNote(int maxLength);

// A radio button whose arrow keys move the check among the radio buttons of
// the same parent, in tab order, wrapping at either end, and click the newly
// checked one.
class RadioButton final : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // A click never unchecks a radio button, also one alone in its group.
    void nextCheckState() override { setChecked(true); }
};

// A check box whose caption wraps within its width like a radio button's.
class CheckBox final : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A label; with a gradient look it paints its own background. Emits
// leftPressed() when the left mouse button goes down over it.
class Label final : public QLabel {
    Q_OBJECT
public:
    Label(const QString &caption, const Look &look, QWidget *parent);

signals:
    void leftPressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    Look look_;
    QImage gradientLine_;  // one row of the gradient, drawn stretched to the label's height
};

// The tab control: a one-row strip of 20-pixel tabs along the top and one
// page widget per tab that covers the whole control, so that a page's
// controls are placed relative to the control's top-left corner.
class TabControl final : public QWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget *parent);
    QWidget *addPage(const QString &caption);
    QWidget *page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    int count() const { return static_cast<int>(pages_.size()); }
    int currentIndex() const;
    void setCurrentIndex(int index);
    QTabBar *tabBar() const { return bar_; }

signals:
    // Before the page is shown, so that its controls can be created first.
    void pageAboutToShow(int index);
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPage(int index);
    QTabBar *bar_;
    std::vector<QWidget *> pages_;
};

}  // namespace ui
