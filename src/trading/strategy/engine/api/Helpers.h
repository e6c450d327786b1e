#pragma once

// The small rules that the engine and the strategy windows share.

#include "trading/strategy/engine/api/StrategyRecords.h"

#include <optional>
#include <string_view>

namespace tt::strategy {

/// "直接买入" and the other trade kinds of a leg: side, credit kind and the order function.
struct TradeKind {
    char side = 0;
    char creditKind = CREDIT_NONE;
    int function = 0;
};
TT_API std::optional<TradeKind> GetTradeKindByText(std::string_view text);
/// The inverse; empty for another side, which leaves `function` as it was.
TT_API std::string_view GetTradeKindText(char side, char creditKind, int* function = nullptr);

/// Whether every character is a digit, or with `integerOnly` false also a point; an empty text is one.
TT_API bool IsNumberText(std::string_view text, bool integerOnly);
/// A line of the system log about orders of a batch, shown to the user at once; a failure is logged as an error.
TT_API void WriteOrderLog(std::string_view text, std::string_view batch, bool failed = false);

}  // namespace tt::strategy
