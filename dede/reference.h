// The row type of the tag reference: DedeCMS 5.7's template language as data,
// one row an entry (the rows themselves are in dede/reference_data.h). The
// search lists the rows beside the page controls; choosing one writes its
// text into the output box.
#pragma once

#include <string_view>

namespace dede::reference {

enum class Kind {
    Tag,        // text: a complete working use of the tag
    Attribute,  // text: the attribute with its default (or an example where the default is empty)
    Value,      // one accepted value of an enumerated attribute; name is "attribute=value"
    Field,      // a field: "[field:x/]" in the tag's inner template, or "{dede:field.x/}" for tag "field"
    Global,     // a global variable: "{dede:global.x/}"
};

// An entry is identified by (kind, tag, name): DedeCMS itself reuses names
// between a tag's attributes and the fields of its inner template (arclist
// reads the attributes typeid, flag and writer and fills [field:typeid/],
// [field:flag/] and [field:writer/]).
struct Entry {
    Kind kind;
    std::string_view tag;           // the tag the entry belongs to: "arclist", "field", "global"
    std::string_view name;          // attribute, "attribute=value", field or variable name; "" for a tag
    std::string_view defaultValue;  // what the tag falls back to when the attribute is absent; "" if nothing
    std::string_view text;          // what choosing the entry writes; line breaks as "\r\n"
    std::string_view description;
};

}  // namespace dede::reference
