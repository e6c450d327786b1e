#pragma once

#include <span>
#include <string_view>

namespace tt::platform {

/// A formula that a new installation starts with.
struct ShippedFormula {
    std::string_view name;
    std::string_view text;
};

std::span<const ShippedFormula> ShippedFormulas();

}  // namespace tt::platform
