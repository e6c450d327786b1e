#pragma once

#include "formula/api/FunctionTable.h"

#include <span>
#include <string_view>

namespace tt::formula {

/// The table of built-in words, built on first use and kept for the life of the process.
std::span<const VQExpressionsKey> BuildExpressionKeyTable();

/// The row with this upper-case keyword or alias, or null.
const VQExpressionsKey* FindFunctionKey(std::string_view word);

}  // namespace tt::formula
