// The whole catalogue: every window description and the one binding table.
#pragma once

#include "ui/model/model.h"

namespace catalogue {
const ui::Catalogue &all();
}
