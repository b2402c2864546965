// The small search box that Ctrl+F opens over the top of a window, and what
// choosing one of its rows does.
#pragma once

#include "ui/model/search_index.h"

#include <QFrame>
#include <QString>
#include <span>
#include <string_view>
#include <vector>

class QLineEdit;
class QListWidget;

namespace ui {

class Window;

// Does what choosing the entry in the search box does: selects its page, then
// clicks a snippet control as a mouse click would (it is checked and writes its
// text), or puts the focus into a builder's first field, writing nothing.
void chooseEntry(Window &window, const SearchEntry &entry);

// The search box: a frameless popup of a line edit and a result list over the
// top of the window. Typing lists the matches; Up and Down move in the list;
// Enter or a click on a row chooses it; Esc closes the box alone. Each opening
// makes a fresh box, which deletes itself when closed.
class SearchBox final : public QFrame {
    Q_OBJECT
public:
    static SearchBox *open(Window &window, const SearchIndex &index);

    QLineEdit *lineEdit() const { return edit_; }
    QListWidget *resultList() const { return list_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SearchBox(Window &window, const SearchIndex &index);
    void showMatches(const QString &query);
    void choose(int row);
    void dismiss();
    void fitHeight();

    Window &window_;
    const SearchIndex &index_;
    QLineEdit *edit_;
    QListWidget *list_;
};

}  // namespace ui
