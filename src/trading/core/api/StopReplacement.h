#pragma once

// "替代停牌": the members of a basket that cannot be traded now (halted, or at a limit) give their value to other
// stocks, which take it in lots of 100. The spread and its rules, which basket orders and futures-spot arbitrage
// both drive from their own windows and records.

#include "base/Export.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace tt::trading {

/// How the value is spread; stored as these numbers in a basket's replacement settings.
enum ReplaceMode : std::int32_t {
    REPLACE_CHOSEN = 0,         ///< "自设替代品种": by the weights the user gave
    REPLACE_OTHER_MEMBERS = 1,  ///< "分配给其余品种": by the value held of the basket's other members
};
/// The names of the modes, in their order, as the replacement windows offer them.
inline const std::vector<std::string> kReplaceModeNames = {"自设替代品种", "分配给其余品种"};

/// How one spread is made.
struct ReplaceRule {
    ReplaceMode mode = REPLACE_CHOSEN;
    bool equalWeight = false;   ///< every stock the same share, whatever the mode
    bool basedOnLatest = true;  ///< else on the previous close
};

/// What the spread reads and writes of one stock that takes a share of the value.
struct ReplacingStock {
    std::int32_t held = 0;      ///< of its code in the order: its weight among the other members
    std::int32_t quantity = 0;  ///< shares to add
    bool fixed = false;         ///< took over the quantity of a member taken back: kept out of the spread
    double latest = 0;
    double previousClose = 0;
    double weightPercent = 0;
    double weight = 0;
    double amount = 0;  ///< yuan
};

/// A desk's own records of the replacing stocks as the spread reads them. `fields(row)` ties a record's held quantity,
/// quantity, fixed mark, latest price, previous close, weight in percent, weight and amount, in that order.
template <class Rows, class Fields>
std::vector<ReplacingStock> ReplacingStocksOf(const Rows& rows, Fields fields)
{
    std::vector<ReplacingStock> stocks;
    stocks.reserve(std::size(rows));
    for (const auto& row : rows) {
        const auto [held, quantity, fixed, latest, previousClose, weightPercent, weight, amount] = fields(row);
        stocks.push_back({.held = static_cast<std::int32_t>(held),
                          .quantity = static_cast<std::int32_t>(quantity),
                          .fixed = fixed != 0,
                          .latest = latest,
                          .previousClose = previousClose,
                          .weightPercent = weightPercent,
                          .weight = weight,
                          .amount = amount});
    }
    return stocks;
}

/// Writes what the spread gave back into the desk's records, through the same `fields`.
template <class Rows, class Fields>
void TakeReplacingStocks(Rows& rows, std::span<const ReplacingStock> stocks, Fields fields)
{
    std::size_t at = 0;
    for (auto& row : rows) {
        const ReplacingStock& stock = stocks[at++];
        [[maybe_unused]] auto [held, quantity, fixed, latest, previousClose, weightPercent, weight, amount] =
            fields(row);
        quantity = static_cast<std::remove_reference_t<decltype(quantity)>>(stock.quantity);
        fixed = stock.fixed ? 1 : 0;
        latest = stock.latest;
        previousClose = stock.previousClose;
        weightPercent = stock.weightPercent;
        weight = stock.weight;
        amount = stock.amount;
    }
}

/// A stock's prices now, as the spread reads them.
struct ReplacingPrices {
    double latest = 0;
    double previousClose = 0;
};
/// The prices of the stock at an index of the spread, or nothing where its quote is unknown (it keeps its own).
using ReplacingQuotes = std::function<std::optional<ReplacingPrices>(std::size_t index)>;

/// Shares of a value at a price, to the nearer lot of 100; none without a price.
TT_API std::int32_t ReplacementShares(double value, double price);

/// The value that a member gives: a halted one, or one without a latest price, at its previous close.
TT_API double ReplacedValue(std::int32_t quantity, int limitState, double latest, double previousClose);

/// Spreads `value` over the stocks by the rule, each in whole lots making up what the rounding before it missed; a
/// fixed stock keeps its own in the chosen mode. A stock without a price keeps its quantity. The amount placed; 0,
/// and nothing changed, while the weights sum to nothing.
TT_API double SpreadReplacement(double value, std::span<ReplacingStock> stocks, const ReplaceRule& rule,
                                const ReplacingQuotes& quotes = {});

/// A member taken back in the chosen mode, whose code is also among the stocks at `index`: that stock takes over the
/// member's quantity, is fixed, and weighs its amount's share of all the stocks' amounts.
TT_API void TakeOverMember(std::span<ReplacingStock> stocks, std::size_t index, std::int32_t quantity);

/// What checking a member in or out of the replacement did to the replacing stocks.
enum class MemberMove { None, LeftTheStocks, JoinedTheStocks, TookOver };

/// A member checked in or out of the replacement, over a desk's own rows of the replacing stocks (each with a `code`).
/// In "分配给其余品种" the stocks are the basket's other members: a member put in leaves them, and one taken back joins
/// them again at the end, once, as the row that `rejoining()` makes. In "自设替代品种" a stock of the member's code
/// takes over the quantity of a member taken back (`TakeOverMember`). `fields` as for `ReplacingStocksOf`.
template <class Rows, class Code, class Rejoining, class Fields>
MemberMove CheckReplacedMember(Rows& rows, ReplaceMode mode, bool replaced, const Code& code, std::int32_t quantity,
                               Rejoining rejoining, Fields fields)
{
    const auto same = std::ranges::find_if(rows, [&](const auto& row) { return row.code == code; });
    if (mode == REPLACE_OTHER_MEMBERS) {
        if (replaced && same != rows.end()) {
            rows.erase(same);
            return MemberMove::LeftTheStocks;
        }
        if (!replaced && same == rows.end()) {
            rows.push_back(rejoining());
            return MemberMove::JoinedTheStocks;
        }
        return MemberMove::None;
    }
    if (replaced || same == rows.end())
        return MemberMove::None;
    const auto index = static_cast<std::size_t>(same - rows.begin());
    std::vector<ReplacingStock> spread = ReplacingStocksOf(rows, fields);
    TakeOverMember(spread, index, quantity);
    TakeReplacingStocks(rows, spread, fields);
    return MemberMove::TookOver;
}

}  // namespace tt::trading
