/*
 * Answers questions against reference::entries by linear scans. Each query walks the whole table,
 * keeps rows of the wanted Kind whose tag (and name) match ignoring case, and returns pointers
 * into the table in table order. Value rows hold "attribute=value" in name, so values() and
 * valueName() split that text at the first '='.
 */
#include "dede/knowledge.h"

#include "dede/reference_data.h"

namespace dede::knowledge {
namespace {

using reference::Kind;

bool same(std::string_view a, QStringView b)
{
    // Compares the UTF-8 view with the UTF-16 view directly, without building a QString: "ArcList"
    // and "arclist" compare equal.
    return QAnyStringView::compare(QUtf8StringView(a.data(), qsizetype(a.size())), b, Qt::CaseInsensitive) == 0;
}

// Gives an empty list when no row passes keep.
template <typename Keep>
QList<const Entry *> rows(Keep keep)
{
    QList<const Entry *> out;
    for (const Entry &e : reference::entries) {
        if (keep(e))
            out.append(&e);
    }
    return out;
}

}  // namespace

QList<const Entry *> tags()
{
    return rows([](const Entry &e) { return e.kind == Kind::Tag; });
}

const Entry *tag(QStringView name)
{
    for (const Entry &e : reference::entries) {
        if (e.kind == Kind::Tag && same(e.tag, name))
            return &e;
    }
    return nullptr;
}

QList<const Entry *> attributes(QStringView tag)
{
    return rows([tag](const Entry &e) { return e.kind == Kind::Attribute && same(e.tag, tag); });
}

const Entry *attribute(QStringView tag, QStringView name)
{
    for (const Entry &e : reference::entries) {
        if (e.kind == Kind::Attribute && same(e.tag, tag) && same(e.name, name))
            return &e;
    }
    return nullptr;
}

QList<const Entry *> values(QStringView tag, QStringView attribute)
{
    return rows([=](const Entry &e) {
        if (e.kind != Kind::Value || !same(e.tag, tag))
            return false;
        // For "orderway=desc", eq is 8 and the prefix is "orderway". A row without '=' never
        // matches.
        const std::size_t eq = e.name.find('=');
        return eq != std::string_view::npos && same(e.name.substr(0, eq), attribute);
    });
}

QList<const Entry *> fields(QStringView blockTag)
{
    return rows([blockTag](const Entry &e) { return e.kind == Kind::Field && same(e.tag, blockTag); });
}

QList<const Entry *> pageFields() { return fields(u"field"); }

QList<const Entry *> globals()
{
    return rows([](const Entry &e) { return e.kind == Kind::Global; });
}

QString valueName(const Entry &value)
{
    const std::size_t eq = value.name.find('=');
    // "orderway=desc" gives "desc"; a name without '=' is returned whole.
    const std::string_view v = eq == std::string_view::npos ? value.name : value.name.substr(eq + 1);
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

}  // namespace dede::knowledge
