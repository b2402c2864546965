// The installed faces behind the tool's own interface face.
#pragma once

#include <QString>

namespace ui {
// Names the installed CJK faces to this process's font configuration as the
// ones to use right after `family`, best first: the face of the same design,
// then other CJK faces. They are then looked up only when a character is
// missing from `family`, instead of while the first window is laid out.
void preferFallbackFaces(const QString &family);
}  // namespace ui
