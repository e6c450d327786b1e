#pragma once

#include <cstdint>
#include <string>

namespace tt::formula {

/// How a built-in word is used in a formula.
enum class WordKind : std::uint8_t {
    Series,    // a value for each bar, such as CLOSE
    Constant,  // one value for the run, such as COLORRED
    Call,      // a function
    Item,      // a ready-made call for pick lists, such as DYNAINFO(3)
};

/// One row of the table of built-in words.
struct VQExpressionsKey {
    std::string groupName;
    std::uint32_t id = 0;  // 0x80000000 + group * 256 + index
    WordKind kind = WordKind::Call;
    std::uint64_t argumentCounts = 0;  // bit n: it may be called with n arguments
    std::string argumentNames;         // the call forms, separated by ";"; "..." is any further number
    std::string summary;
    std::string keyword;
    std::string displayName;
    std::string alias;
    std::string helpText;

    bool Accepts(std::size_t arguments) const { return argumentCounts >> (arguments < 63 ? arguments : 63) & 1; }
};

}  // namespace tt::formula
