// The small search box that Ctrl+F opens over the top of a window, and what
// choosing one of its rows does.
#pragma once

#include "ui/model/search_index.h"

#include <QFrame>
#include <QString>

class QLineEdit;
class QModelIndex;
class QListView;

namespace ui {

class Window;
class SearchResults;

// What follows the choice: nothing, or the output box's text onto the
// clipboard (the CopyOutput action, as "复制标签" runs it).
enum class AfterChoosing { Nothing, CopyOutput };

// Does what choosing the entry in the search box does:
//  - a snippet control: its page is selected and it is clicked as a mouse
//    click would (it is checked, takes the focus and writes its text);
//  - a builder's field: its page is selected and the field takes the focus,
//    writing nothing, so that the user types the value, Tab reaches the
//    builder and Space builds; when the output box is then copied, the
//    builder is clicked first, with the fields as they are;
//  - a reference row: its text is written into the output box (a SetText
//    action through the window, as a snippet control's click writes).
void chooseEntry(Window &window, const SearchEntry &entry, AfterChoosing after = AfterChoosing::Nothing);

// The text the list shows for a query that matches nothing.
inline constexpr std::u16string_view nothingFound = u"没有找到";

// The search box: a frameless popup of a line edit and a result list over the
// top of the window. Typing lists the matches, best first (the list follows
// what an input method commits, not what it is composing); Up and Down move
// in the list while the focus stays in the line edit; Enter or a click on a
// row chooses it; Ctrl+Enter chooses it and copies the output box; each
// closes the box. Esc closes the box alone. Each opening makes a fresh box,
// which deletes itself when closed. For screen readers the box is a child of
// its window, the field is named 查找标签 and describes what it searches, and
// the row that Up and Down make current is announced as the focused row of
// the list.
class SearchBox final : public QFrame {
    Q_OBJECT
public:
    static SearchBox *open(Window &window, const SearchIndex &index);

    QLineEdit *lineEdit() const { return edit_; }
    QListView *resultList() const { return list_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SearchBox(Window &window, const SearchIndex &index);
    void showMatches(const QString &query);
    void choose(int row, AfterChoosing after);
    void dismiss();
    void fitHeight();
    void announceRow(const QModelIndex &current);

    Window &window_;
    const SearchIndex &index_;
    QLineEdit *edit_;
    QListView *list_;
    SearchResults *results_;
    int shownRows_ = -1;  // the rows the list had room for when the box last took its height
};

}  // namespace ui
