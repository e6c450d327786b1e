#pragma once

#include "formula/api/IndicatorDefinition.h"
#include "formula/language/compiler/Scanner.h"

#include <optional>

namespace tt::formula {

/// As much of a name as a line definition or parameter record holds, in whole characters.
std::string_view FitName(std::string_view name);

/// Fills the definition's lines from the program's outputs. Throws CompileError; a CALCEXP of an unknown
/// formula does not fail the compile, and is returned instead.
std::optional<CompileError> DefineOutputLines(const Program& program, analysis_LineProperty& definition);

}  // namespace tt::formula
