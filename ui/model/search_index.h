// The index that Ctrl+F searches: every snippet control and every field of a
// builder on a window's pages, built from the page tables and the binding
// table, and the rows of the tag reference beside them; and the matching, by
// text, by name and by pinyin. No widgets here.
#pragma once

#include <QString>
#include <span>
#include <string_view>
#include <vector>

#include "dede/reference.h"
#include "ui/model/model.h"

namespace ui {

// The page caption that reference rows show in the search.
inline constexpr std::u16string_view referenceCaption = u"参考";

// One place a search leads to.
struct SearchEntry {
    enum class Kind {
        Snippet,    // a snippet control: choosing it clicks it
        Field,      // a field a builder reads: choosing it puts the focus there
        Reference,  // a row of the tag reference: choosing it writes its text
    };
    Kind kind = Kind::Snippet;
    int page = -1;         // the tab page; -1 for a reference row
    QString pageCaption;   // referenceCaption for a reference row
    QString groupCaption;  // "" for a control straight on the page; a reference row's tag ("" for the tag's own row)
    QString label;         // the label on the left of the control or field, without its colon; "" if none
    QString caption;       // the control's caption; a reference row's name, or its tag for the tag's own row
    QString text;          // what it writes: a snippet's literal, a builder's shape with "…", a reference row's text
    QString key;  // the name it is known by: what the text writes ("typeid='…'" -> "typeid"), a reference row's name
    QString description;     // a reference row's note
    QString attributes;      // a reference tag's attributes, each with its default: "row='10'  col='1'  typeid"
    std::string_view name;   // the snippet control, or the builder, by name in its window
    std::string_view field;  // the builder's field that this entry stands for
    const dede::reference::Entry *row = nullptr;  // the reference row
    std::vector<std::size_t> twins;               // a reference row: the snippet controls that write the very same text

    // What the matching compares, in lower case.
    struct Searched {
        QString key, text;
        QString tag;          // a reference row's tag: a query word that names it is as exact as the key
        QString wholeTag;     // the tag that the text writes whole (a reference tag's own row, or a page
                              // control writing "{dede:name …/}" or "{dede:name}…{/dede:name}"); "" for
                              // an attribute, a field, an opener or a closer alone
        QString starts[4];    // caption and label, and their full pinyin: a query word may begin them
        QString initials[2];  // the pinyin initials of caption and label
        QString all;          // every searched text (the above, group and page captions, their pinyin,
                              // the description), one a line
    } searched;

    // "page › group › label › caption — text", the text on one line.
    QString rowText() const;
    // The text as a tooltip; for a reference row with its note, and for a tag
    // with its attributes and their defaults.
    QString toolTip() const;
};

using SearchIndex = std::vector<SearchEntry>;

// Every radio button and check box of the window's pages whose click writes a
// text (SetText), every field that a builder (Compose) reads, in page and
// table order, then the reference rows in their order.
SearchIndex buildSearchIndex(const WindowSpec &window, std::span<const EventBinding> bindings,
                             std::span<const dede::reference::Entry> reference = {});

// The positions in `index` of the entries that match every word of `query`
// (ignoring case; by characters, full pinyin with or without spaces, or
// pinyin initials), best first: a query that is exactly a tag's name finds
// that tag whole first ("vote" the tag vote, before the field vote and before
// an opener or closer alone); then the exact text or name (a reference row's
// tag too, so "list orderby" finds list's orderby first), caption or label
// (in characters or full pinyin: "标题", "biaoti"); then a caption or label
// that starts with a word, then one whose initials do, then any other match;
// ties in index order. A builder is listed once, by its best field. A
// reference row comes after a listed snippet control that writes the same
// text. None for an empty query.
std::vector<std::size_t> findEntries(std::span<const SearchEntry> index, QStringView query);

}  // namespace ui
