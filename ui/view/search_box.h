// Finding a tag: what a snippet control or builder writes, shown as its
// tooltip; an index of every snippet control and builder of a window's pages,
// built from the page tables and the binding table; the matching; and the
// small search box that Ctrl+F opens over the top of the window.
#pragma once

#include "ui/model/model.h"

#include <QFrame>
#include <QString>
#include <span>
#include <string_view>
#include <vector>

class QLineEdit;
class QListWidget;

namespace ui {

class Window;

// A tooltip shows at most this many characters of a text, then "…".
inline constexpr qsizetype previewLimit = 300;

// What the action writes: a snippet's literal (CR LF kept), or a builder's
// literals joined with "…" where each field's text goes. Empty for any other
// kind of action.
QString writtenText(const Action &action);

// The tooltip of a control bound to that action: the written text as plain
// text, CR LF as line breaks, cut after previewLimit characters with "…".
// Empty for actions that write nothing.
QString previewToolTip(const Action &action);
QString previewToolTip(const QString &written);

// One snippet control or builder of a page.
struct SearchEntry {
    int page = 0;
    QString pageCaption;
    QString groupCaption;  // "" for a control placed straight on the page
    std::string_view name;
    QString caption;
    QString text;  // writtenText() of its binding
    bool builder = false;
    std::string_view firstField;  // a builder's first field piece, if it has one

    // "page › group › caption — text" on one line.
    QString rowText() const;
};

using SearchIndex = std::vector<SearchEntry>;

// Every radio button, check box and push button of the window's pages whose
// click writes a text (SetText) or builds one (Compose), in page and table order.
SearchIndex buildSearchIndex(const WindowSpec &window, std::span<const EventBinding> bindings);

// The positions in `index` of the entries whose caption, group caption, page
// caption or text contains `query`, ignoring case; none for an empty query.
std::vector<std::size_t> findEntries(std::span<const SearchEntry> index, QStringView query);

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
