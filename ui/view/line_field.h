// The single-line parameter field.
#pragma once

#include <QBasicTimer>
#include <QComboBox>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <vector>

class QMenu;
class QStyleOptionFrame;

namespace ui {

// A single-line edit field that looks and behaves like Qt's line edit (the
// style's sunken line-edit panel, text left-aligned and vertically centred,
// a blinking cursor, the same keys, mouse, clipboard, undo, context menu and
// input-method handling) but lays out only the part of its text around what
// it shows: a slice of a few hundred characters on either side of the cursor,
// so that a value of many megabytes costs no more to show, edit or repaint
// than a short one. It keeps every character as it is set, typed or pasted
// (line breaks and control characters included; control characters are drawn
// as spaces) and has no length limit.
class LineField final : public QWidget {
    Q_OBJECT
public:
    explicit LineField(QWidget *parent = nullptr);
    explicit LineField(const QString &text, QWidget *parent = nullptr);
    ~LineField() override;

    QString text() const { return text_; }
    // Replaces the whole text; the cursor goes to the end, the undo history is cleared.
    void setText(const QString &text);
    // Replaces the selection, or inserts at the cursor, as one undo step.
    void insert(const QString &text);

    qsizetype cursorPosition() const { return cursor_; }
    void setCursorPosition(qsizetype position);
    bool hasSelectedText() const { return anchor_ != cursor_; }
    QString selectedText() const;
    qsizetype selectionStart() const { return hasSelectedText() ? std::min(anchor_, cursor_) : -1; }
    qsizetype selectionEnd() const { return hasSelectedText() ? std::max(anchor_, cursor_) : -1; }
    // Selects `length` characters from `start` (backwards where negative);
    // the cursor goes to the far end.
    void setSelection(qsizetype start, qsizetype length);

    bool isUndoAvailable() const { return !undo_.empty(); }
    bool isRedoAvailable() const { return !redo_.empty(); }

    // Without a frame the field draws no panel of its own (inside a combo box).
    void setFrame(bool frame);
    bool hasFrame() const { return frame_; }

    // The input method's composition, shown at the cursor; not part of text().
    QString preeditText() const { return preedit_; }

    // The edit menu of the context menu; the caller owns it.
    QMenu *createContextMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The characters handed to text layout so far, in all: what showing and
    // editing the text have cost.
    qsizetype charactersLaidOut() const { return laidOut_; }
    // How many characters on either side of the cursor are laid out.
    static constexpr qsizetype sliceMargin = 512;

public slots:
    void clear();
    void selectAll();
    void deselect();
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();

signals:
    void textChanged(const QString &text);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class EditKind { Typing, Backspace, Delete, Other };
    // One step of the undo history: `removed` was replaced by `inserted` at `at`.
    struct Edit {
        qsizetype at = 0;
        QString removed;
        QString inserted;
        qsizetype cursorBefore = 0, anchorBefore = 0;
        qsizetype cursorAfter = 0, anchorAfter = 0;
        EditKind kind = EditKind::Other;
    };

    void initStyleOption(QStyleOptionFrame *option) const;
    QRect lineRect() const;

    // Edits: every change of the text goes through replace().
    void replace(qsizetype from, qsizetype to, const QString &with, EditKind kind);
    void apply(qsizetype from, qsizetype to, const QString &with, qsizetype cursor, qsizetype anchor);
    void record(Edit edit);
    void step(std::vector<Edit> &from, std::vector<Edit> &to, bool back);
    void removeSelection() { replace(selectionStart(), selectionEnd(), QString(), EditKind::Other); }
    void backspace();
    void del();
    void pasteFrom(int clipboardMode);
    void commitPreedit();
    void moveCursor(qsizetype position, bool mark);
    void endEditStep() { mergeable_ = false; }
    void copyToSelectionClipboard() const;
    bool handleKey(QKeyEvent *event);

    // The laid-out slice of the text, [sliceStart_, sliceEnd_).
    void relayout();
    void setSlice(qsizetype from, qsizetype to);
    void makeRoom(qsizetype position, qsizetype back, qsizetype ahead);
    void ensureView();
    int layoutPosition(qsizetype position) const;
    qsizetype textPosition(int layoutPosition) const;
    qreal xOf(qsizetype position) const;
    qsizetype positionAt(int x);  // x in widget coordinates
    qsizetype nextPosition(qsizetype position, QTextLayout::CursorMode mode, bool forward);
    void selectWordAt(qsizetype position);
    QPoint textOrigin() const;
    QRect cursorRect();
    int layoutCursor() const;
    friend class LineFieldAccessible;

    void setCursorShown(bool shown);
    void restartBlink();

    QString text_;
    qsizetype cursor_ = 0;
    qsizetype anchor_ = 0;

    QString preedit_;
    int preeditCursor_ = 0;
    bool preeditHidesCursor_ = false;
    QList<QTextLayout::FormatRange> preeditFormats_;

    std::vector<Edit> undo_;
    std::vector<Edit> redo_;
    bool mergeable_ = false;

    QTextLayout layout_;
    qsizetype sliceStart_ = 0;
    qsizetype sliceEnd_ = 0;
    int hscroll_ = 0;  // pixels of the slice left of the line's left edge
    int ascent_ = 0;
    qsizetype laidOut_ = 0;

    bool frame_ = true;
    bool cursorShown_ = false;  // while the field has the focus
    bool blinkOn_ = true;
    QBasicTimer blinkTimer_;
    QBasicTimer tripleClickTimer_;
    QPoint tripleClickAt_;
};

// An editable combo box whose field is a LineField. Qt's combo box takes only
// its own line edit as a field, which lays out its whole text, so this one is
// a combo box without a line edit that draws itself as an editable one and
// keeps a LineField where the line edit would be. An item picked from the
// list, or with the arrow keys or the wheel, is written into the field; what
// the field shows is the combo box's text.
class ComboField final : public QComboBox {
    Q_OBJECT
public:
    explicit ComboField(QWidget *parent = nullptr);
    LineField *field() const { return field_; }
    QString text() const { return field_->text(); }

protected:
    void initStyleOption(QStyleOptionComboBox *option) const override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeField();
    LineField *field_;
};

// Grapheme cluster boundaries found from a window of text around `position`,
// so that a long text is not analysed as a whole: the last boundary at or
// before it, the first at or after it.
qsizetype graphemeStartAtOrBefore(QStringView text, qsizetype position);
qsizetype graphemeEndAtOrAfter(QStringView text, qsizetype position);

}  // namespace ui
