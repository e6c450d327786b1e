#pragma once

#include "formula/api/IndicatorDefinition.h"
#include "formula/language/SyntaxTree.h"

#include <string_view>

namespace tt::formula {

/// Parses a whole formula; its INPUT statements fill the definition's parameter records.
/// Throws CompileError.
Program CompileExpressions(std::string_view text, analysis_LineProperty& definition);

}  // namespace tt::formula
