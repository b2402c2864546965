// What DedeCMS 5.7.88's tag libraries do with each attribute, gathered once
// from their source: whether the library reads it, reads it and then never
// uses it, and the default it falls back to. The checker warns about an
// ignored attribute from here; a test holds the reference against it row by
// row.
#pragma once

#include <string_view>

namespace dede::facts {

enum class Read {
    Yes,      // the library reads it and it changes what the tag prints
    Ignored,  // 5.7 reads it (or DedeCMS's own templates write it) but nothing uses it
};

struct AttributeFact {
    std::string_view tag;
    std::string_view attribute;
    Read read;
    std::string_view defaultValue;  // "" when there is none
    std::string_view source;        // where DedeCMS shows it: "include/taglib/arclistsg.lib.php:103"
    std::string_view note;          // for an ignored attribute: what happens instead, in Chinese
};

// clang-format off
inline constexpr AttributeFact attributes[] = {
//   tag           attribute    read           default  source                                   note
    {"arclistsg",  "orderby",   Read::Ignored, "",      "include/taglib/arclistsg.lib.php:30",   "5.7 不读 orderby，按 sort 排序"},
};
// clang-format on

}  // namespace dede::facts
