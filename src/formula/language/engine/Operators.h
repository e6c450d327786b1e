#pragma once

#include "formula/language/Series.h"
#include "formula/language/SyntaxTree.h"

namespace tt::formula {

/// `left op right`, of numbers, texts or series over the same bars. Comparisons give 1 or 0. Dividing by
/// the number 0 changes nothing; dividing by a bar that is 0 repeats the bar before. Texts are joined.
Value Combine(Value left, Operator op, Value right);

}  // namespace tt::formula
