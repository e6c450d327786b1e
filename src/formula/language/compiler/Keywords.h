#pragma once

#include "formula/api/FunctionTable.h"
#include "formula/language/FunctionId.h"

#include <span>
#include <string_view>

namespace tt::formula {

/// One built-in word, as written down. The function table adds the numbered rows to these.
struct Keyword {
    Fn id;
    WordKind kind;
    std::string_view keyword;
    std::string_view arguments;  // see VQExpressionsKey::argumentNames
    std::string_view displayName;
    std::string_view help;
    std::string_view alias = {};
};

/// All of them, in the order of their ids.
std::span<const Keyword> Keywords();

}  // namespace tt::formula
