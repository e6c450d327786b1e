#pragma once

// The words that follow an output or a drawing call: colours, thickness, styles and fonts.

#include "formula/language/compiler/Scanner.h"

#include <optional>

namespace tt::formula {

/// The colour of COLORRED and its like, or of COLOR and six hexadecimal digits. Takes upper case.
std::optional<std::int32_t> ColorWordValue(std::string_view word);

/// The colour of one of the colour constants.
std::int32_t ColorConstant(Fn id);

/// Reads the words after a statement's expression into its look and, for a drawing call, into further
/// arguments of that call.
void CompileDrawAttributeWords(TokenReader& tokens, Statement& statement);

}  // namespace tt::formula
