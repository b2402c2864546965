#include "dede/template.h"

namespace dede {

// Comes with the checking engine.
QList<TagNode> parseTemplate(const QString &) { return {}; }

}  // namespace dede
