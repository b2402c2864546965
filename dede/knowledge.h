// Questions to the tag reference (dede/reference_data.h): the tags, the
// attributes a tag reads, the values an attribute takes, the fields a block
// provides, the page's fields and the globals. Names are compared ignoring
// case, as DedeCMS does.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "dede/reference.h"

namespace dede::knowledge {

using reference::Entry;

// Every tag, in the reference's order.
QList<const Entry *> tags();
// The tag's own row, or null.
const Entry *tag(QStringView name);
// The attributes the tag reads.
QList<const Entry *> attributes(QStringView tag);
const Entry *attribute(QStringView tag, QStringView name);
// The values of an enumerated attribute; empty when it takes any value.
QList<const Entry *> values(QStringView tag, QStringView attribute);
// The fields that [field:x/] reads inside the block's inner template.
QList<const Entry *> fields(QStringView blockTag);
// The page's fields, {dede:field.x/}.
QList<const Entry *> pageFields();
// The globals, {dede:global.cfg_x/}.
QList<const Entry *> globals();

// The entry's value part: "desc" for the value row "orderway=desc".
QString valueName(const Entry &value);

}  // namespace dede::knowledge
