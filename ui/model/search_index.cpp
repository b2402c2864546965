#include "ui/model/search_index.h"

#include "ui/model/compose.h"

namespace ui {

QString SearchEntry::rowText() const
{
    QString row = pageCaption;
    if (!groupCaption.isEmpty())
        row += QStringLiteral(" › ") + groupCaption;
    row += QStringLiteral(" › ") + caption + QStringLiteral(" — ");
    QString oneLine = text;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return row + oneLine;
}

SearchIndex buildSearchIndex(const WindowSpec &window, std::span<const EventBinding> bindings)
{
    SearchIndex index;
    for (std::size_t p = 0; p < window.pages.size(); ++p) {
        const PageSpec &page = window.pages[p];
        const QString pageCaption = fromUtf8(page.caption);
        for (const ControlSpec &control : page.controls) {
            if (control.kind != ControlKind::RadioButton && control.kind != ControlKind::CheckBox
                && control.kind != ControlKind::PushButton)
                continue;
            const EventBinding *b = findBinding(bindings, window.key, control.name, Event::Click);
            if (!b || (b->action.kind != ActionKind::SetText && b->action.kind != ActionKind::Compose))
                continue;
            SearchEntry entry;
            entry.page = static_cast<int>(p);
            entry.pageCaption = pageCaption;
            for (const ControlSpec &group : page.controls)
                if (!control.parent.empty() && group.name == control.parent)
                    entry.groupCaption = fromUtf8(group.text);
            entry.name = control.name;
            entry.caption = fromUtf8(control.text);
            entry.text = writtenText(b->action);
            entry.builder = b->action.kind == ActionKind::Compose;
            for (std::size_t i = 0; entry.builder && i < b->action.pieceCount; ++i)
                if (b->action.pieces[i].isField) {
                    entry.firstField = b->action.pieces[i].text;
                    break;
                }
            index.push_back(std::move(entry));
        }
    }
    return index;
}

std::vector<std::size_t> findEntries(std::span<const SearchEntry> index, QStringView query)
{
    std::vector<std::size_t> found;
    if (query.isEmpty())
        return found;
    for (std::size_t i = 0; i < index.size(); ++i) {
        const SearchEntry &e = index[i];
        if (e.caption.contains(query, Qt::CaseInsensitive) || e.groupCaption.contains(query, Qt::CaseInsensitive)
            || e.pageCaption.contains(query, Qt::CaseInsensitive) || e.text.contains(query, Qt::CaseInsensitive))
            found.push_back(i);
    }
    return found;
}

}  // namespace ui
