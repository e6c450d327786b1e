#pragma once

// Finding a list's column by its head, as the user reads it.

#include "support/ui/ShownCells.h"

namespace tt::trading::basketorders {

using test::ColumnTitled;

}  // namespace tt::trading::basketorders
