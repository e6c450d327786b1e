#pragma once

#include "formula/language/ByteCode.h"

namespace tt::formula {

/// A formula that another one refers to: a system indicator, or a user formula with its program.
struct ReferencedFormula : CompiledFormula {
    int key = 0;  // of the system indicator; 0 for a user formula

    /// The index of the line with this upper-case name; the first line for an empty one.
    std::optional<int> FindLine(std::string_view name) const;
};

/// The formula that the first argument of a reference names: by key, else the user formula of that
/// name, else the system indicator of that name.
std::optional<ReferencedFormula> LoadFormula(const Node& name);

}  // namespace tt::formula
