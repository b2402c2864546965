/*
 * Supplies custom widgets and a paste guard for line edits. limitField() attaches a FieldLimit,
 * owned by the field, that routes the key, middle-click and context-menu paths of pasting through
 * pasteWithin(). It shows the limit note whenever text is cut or rejected. RadioButton moves its
 * check with the arrow keys among sibling radio buttons, and it and CheckBox wrap a too-wide
 * caption character by character. Label can paint a cached horizontal gradient under its text, and
 * TabControl stacks full-size pages under a fixed 20-pixel tab strip, announcing each page before
 * showing it.
 */
#include "ui/view/widgets.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QToolTip>

namespace ui {

// %1 is the field's maxLength.
QString fieldLimitNote(int maxLength) { return QStringLiteral("最多 %1 个字，多出的部分没有写入").arg(maxLength); }

namespace {

void showLimitNote(QLineEdit *field)
{
    // Shown just below the field's bottom-left corner, in global coordinates, with the field as
    // the tooltip's widget.
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), fieldLimitNote(field->maxLength()), field);
}

// Inserts as much of the clipboard's text as the field has room for, in
// place of the selection, as the line edit's own paste does.
void pasteWithin(QLineEdit *field, QClipboard::Mode mode)
{
    const QString clip = QGuiApplication::clipboard()->text(mode);
    // An empty clipboard with a selection still goes on, because inserting an empty string deletes
    // the selection.
    if (clip.isEmpty() && !field->hasSelectedText())
        return;
    // Room is the limit minus the text that stays once the selection is replaced. For example, a
    // limit of 10 with 8 characters, 2 of them selected, gives room 4. A 6-character clip is then
    // cut to 4, or to 3 when its 4th and 5th code units form a surrogate pair.
    qsizetype room = field->maxLength() - (field->text().size() - field->selectedText().size());
    const bool cut = clip.size() > room;
    if (cut && room > 0 && clip[room - 1].isHighSurrogate() && clip[room].isLowSurrogate())
        --room;  // never half a character
    field->insert(cut ? clip.left(room) : clip);
    if (cut)
        showLimitNote(field);
}

class FieldLimit final : public QObject {
public:
    // Parented to the field, so it is deleted along with it.
    explicit FieldLimit(QLineEdit *field) : QObject(field), field_(field)
    {
        // Typing, a drop or an input method's text beyond the limit.
        connect(field, &QLineEdit::inputRejected, this, [field] { showLimitNote(field); });
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A read-only field takes no paste, so its events pass on unchanged.
        if (field_->isReadOnly())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            // Matches whatever key sequences the platform binds to Paste.
            if (!static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
                return false;
            pasteWithin(field_, QClipboard::Clipboard);
            return true;
        case QEvent::MouseButtonRelease:
            // Handled only where the platform has a selection clipboard and the release lands
            // inside the field.
            if (static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton
                || !QGuiApplication::clipboard()->supportsSelection()
                || !field_->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
                return false;
            // Deselecting first means the pasted selection text replaces no selected text in the
            // field.
            field_->deselect();
            pasteWithin(field_, QClipboard::Selection);
            return true;
        case QEvent::ContextMenu: {
            // The line edit's own menu, its paste action bounded.
            QMenu *menu = field_->createStandardContextMenu();
            // disconnect() succeeds only for the action wired to QLineEdit::paste, so only that
            // action is rewired to the bounded paste.
            for (QAction *action : menu->actions())
                if (disconnect(action, &QAction::triggered, field_, &QLineEdit::paste))
                    connect(action, &QAction::triggered, field_,
                            [field = field_] { pasteWithin(field, QClipboard::Clipboard); });
            // popup() returns at once, so the menu deletes itself when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        default:
            return false;
        }
    }

private:
    QLineEdit *field_;
};

}  // namespace

void limitField(QLineEdit *field) { new FieldLimit(field); }

// ---------------------------------------------------------------------------

void RadioButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (!arrow) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    if (mods != Qt::NoModifier || !parentWidget()) {
        // Ignoring the event lets it travel on to the parent.
        event->ignore();  // with Shift, Ctrl or Alt the arrows do nothing here
        return;
    }
    std::vector<RadioButton *> group;
    // Sibling radio buttons in the parent's child order. Hidden or disabled ones are skipped, but
    // this button is always kept so it can be found below.
    for (auto *b : parentWidget()->findChildren<RadioButton *>(Qt::FindDirectChildrenOnly))
        if (b == this || (b->isVisible() && b->isEnabled()))
            group.push_back(b);
    const auto self = std::find(group.begin(), group.end(), this);
    // With fewer than two usable buttons, the arrow is consumed and nothing moves.
    if (self == group.end() || group.size() < 2) {
        event->accept();
        return;
    }
    const auto n = static_cast<std::ptrdiff_t>(group.size());
    // Backward is n - 1 so the modulo never goes negative. With 3 buttons and this one first, Up
    // gives (0 + 2) % 3 = 2, the last button.
    const std::ptrdiff_t step = (key == Qt::Key_Down || key == Qt::Key_Right) ? 1 : n - 1;
    RadioButton *next = group[static_cast<std::size_t>(((self - group.begin()) + step) % n)];
    next->setFocus(step == 1 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // click() checks the button and emits clicked, as a mouse click would; nextCheckState keeps it
    // checked.
    next->click();
    event->accept();
}

namespace {
// Draws a radio button or check box with its caption wrapped within the
// button's width, left-aligned and vertically centred.
template <typename Button>
void paintWrapped(Button *button, QStyle::ControlElement element, QStyle::SubElement contents)
{
    QStylePainter p(button);
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.state |= button->isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (button->isDown())
        opt.state |= QStyle::State_Sunken;
    const QString caption = button->text();
    opt.text = caption;
    const QRect textRect = button->style()->subElementRect(contents, &opt, button);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    // A caption that fits is drawn entirely by the style, as usual.
    if (p.fontMetrics().horizontalAdvance(caption) <= textRect.width()) {
        p.drawControl(element, opt);
        return;
    }
    // Otherwise the indicator is drawn with no text, and the caption is laid out here.
    opt.text.clear();
    p.drawControl(element, opt);
    QString wrapped;
    // Break between characters where words do not fit (Chinese captions have no spaces).
    const QFontMetrics fm = p.fontMetrics();
    int lineWidth = 0;
    for (QChar c : caption) {
        const int w = fm.horizontalAdvance(c);
        // A line breaks before a character that would overflow, but never while empty, so a
        // character wider than the rectangle still gets a line of its own.
        if (lineWidth + w > textRect.width() && lineWidth > 0) {
            wrapped += u'\n';
            lineWidth = 0;
        }
        wrapped += c;
        lineWidth += w;
    }
    // Drawn in the contents rectangle the style reports, and greyed when the button is disabled.
    button->style()->drawItemText(&p, textRect, flags, opt.palette, button->isEnabled(), wrapped, QPalette::WindowText);
}
}  // namespace

void RadioButton::paintEvent(QPaintEvent *)
{
    paintWrapped(this, QStyle::CE_RadioButton, QStyle::SE_RadioButtonContents);
}

void CheckBox::paintEvent(QPaintEvent *) { paintWrapped(this, QStyle::CE_CheckBox, QStyle::SE_CheckBoxContents); }

// ---------------------------------------------------------------------------

namespace {
QColor toColor(Rgb c) { return QColor(c.r, c.g, c.b); }

QColor mix(Rgb from, Rgb to, double t)
{
    // Rounds to the nearest value: halfway between 0 and 255 gives 0 + 127.5 + 0.5 = 128.
    auto ch = [t](int a, int b) { return static_cast<int>(a + (b - a) * t + 0.5); };
    return QColor(ch(from.r, to.r), ch(from.g, to.g), ch(from.b, to.b));
}
}  // namespace

Label::Label(const QString &caption, const Look &look, QWidget *parent) : QLabel(caption, parent), look_(look)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);
    if (look.bold) {
        QFont f = font();
        f.setBold(true);
        // Bold labels also get a fixed 12-pixel size.
        f.setPixelSize(12);
        setFont(f);
    }
    if (look.hasTextColour) {
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, toColor(look.textColour));
        setPalette(pal);
    }
    if (look.handCursor)
        setCursor(Qt::PointingHandCursor);
}

void Label::paintEvent(QPaintEvent *event)
{
    if (look_.gradient) {
        // Right edge c0, middle column c1, left edge c2, interpolated per
        // column; every row of a column has the same colour.
        const int w = width();
        // The row is rebuilt only when the width changes; otherwise each paint reuses it.
        if (gradientLine_.width() != w) {
            gradientLine_ = QImage(std::max(w, 1), 1, QImage::Format_RGB32);
            // Example with w = 10: mid = 4, so x = 4 is the middle colour, x = 9 gives t = 1
            // (right colour), x = 0 gives t = 4/4 = 1 toward the left colour, and x = 2 gives t =
            // 0.5.
            const int mid = w / 2 - 1;
            for (int x = 0; x < w; ++x) {
                const QColor c = x >= mid ? mix(look_.gradientMiddle, look_.gradientRight,
                                                w - 1 > mid ? double(x - mid) / (w - 1 - mid) : 0.0)
                                          : mix(look_.gradientMiddle, look_.gradientLeft, double(mid - x) / mid);
                gradientLine_.setPixel(x, 0, c.rgb());
            }
        }
        QPainter p(this);
        // The one-pixel row is stretched over the full height before QLabel draws its text on top.
        p.drawImage(QRect(0, 0, w, height()), gradientLine_);
    }
    QLabel::paintEvent(event);
}

void Label::mousePressEvent(QMouseEvent *event)
{
    // Emitted only for the left button, before the base handling.
    if (event->button() == Qt::LeftButton)
        emit leftPressed();
    QLabel::mousePressEvent(event);
}

// ---------------------------------------------------------------------------

namespace {
class TabStrip final : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize s = QTabBar::tabSizeHint(index);
        // A fixed 20-pixel tab height, matching the strip height set in resizeEvent.
        s.setHeight(20);
        return s;
    }
    // Reporting the same size as the minimum keeps the bar from shrinking tabs below their hint.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};
}  // namespace

TabControl::TabControl(QWidget *parent) : QWidget(parent), bar_(new TabStrip(this))
{
    bar_->setObjectName(QStringLiteral("tabStrip"));
    // With no scroll buttons, no expanding and no eliding, every tab keeps its full caption in one
    // row.
    bar_->setUsesScrollButtons(false);
    bar_->setExpanding(false);
    bar_->setDrawBase(false);
    bar_->setElideMode(Qt::ElideNone);
    // SimSun where it is installed, else the CJK face of the rest of the
    // window. Asking for the family first is much cheaper than letting font
    // matching fall back through missing families.
    QFont f = font();
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : {QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("NSimSun")})
        if (installed.contains(family, Qt::CaseInsensitive)) {
            f.setFamilies({family});
            break;
        }
    f.setPixelSize(12);
    f.setWeight(QFont::Normal);
    bar_->setFont(f);
    // pageAboutToShow fires before the page is shown, and currentChanged fires after.
    connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
        emit pageAboutToShow(index);
        showPage(index);
        emit currentChanged(index);
    });
}

QWidget *TabControl::addPage(const QString &caption)
{
    auto *page = new QWidget(this);
    // Each page covers the whole control; only the first page added starts visible, matching the
    // bar's first current tab.
    page->setGeometry(rect());
    page->setVisible(pages_.empty());
    pages_.push_back(page);
    bar_->addTab(caption);
    // Raised so the strip stays above the pages, which are created after it and would otherwise
    // cover it.
    bar_->raise();
    return page;
}

int TabControl::currentIndex() const { return bar_->currentIndex(); }
void TabControl::setCurrentIndex(int index) { bar_->setCurrentIndex(index); }

void TabControl::showPage(int index)
{
    // Every page except the chosen one is hidden, so an out-of-range index such as -1 leaves all
    // pages hidden.
    for (int i = 0; i < count(); ++i)
        if (i != index)
            pages_[static_cast<std::size_t>(i)]->hide();
    if (index >= 0 && index < count())
        pages_[static_cast<std::size_t>(index)]->show();
}

void TabControl::resizeEvent(QResizeEvent *)
{
    for (auto *p : pages_)
        p->setGeometry(rect());
    // The strip always spans the full width at the top, 20 pixels high, over the pages.
    bar_->setGeometry(0, 0, width(), 20);
}

void TabControl::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts at y 19, overlapping the strip's last pixel row by one.
    frame.rect = QRect(0, 19, width(), height() - 19);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = bar_->sizeHint();
    frame.tabBarRect = bar_->geometry();
    frame.selectedTabRect = bar_->tabRect(bar_->currentIndex());
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    p.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

}  // namespace ui
