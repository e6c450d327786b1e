#pragma once

#include "practice/market/Security.h"

#include <limits>
#include <vector>

namespace tt::practice {

/// The indexes, then the stocks, funds and bonds, then the ETFs. They do not depend on the date.
std::vector<Security> ListSecurities(const Dice& dice, int stockCount);

/// The four index futures that trade on a date for an index ("IF", "IH" or "IC" is the prefix).
std::vector<Security> ListFutures(const Dice& dice, std::string_view prefix, int multiplier,
                                  std::span<const int> dates);

/// The index futures of Hong Kong on a date: "HSIF01" is the first of this month, the next and the two quarter
/// months after them, which are named by their place ("恒指当月").
std::vector<Security> ListHongKongFutures(const Dice& dice, std::string_view prefix, std::string_view name,
                                          int multiplier, std::span<const int> dates);

/// The commodity futures of Zhengzhou and Dalian that trade on a date: two months of each product. They follow no
/// index.
std::vector<Security> ListCommodityFutures(const Dice& dice, std::span<const int> dates);
/// The same of Shanghai's futures exchange: copper, aluminium, gold and rebar.
std::vector<Security> ListShanghaiFutures(const Dice& dice, std::span<const int> dates);

/// What an ETF's option chain lists.
struct OptionChain {
    /// Keeps the codes of different ETFs apart.
    int series = 0;
    /// This month, the next and the two quarter months after them, or the first of these.
    int months = 4;
    /// Strikes on each side of the one nearest to the ETF's price, on the exchange's steps (`StrikeBands`).
    int strikesEachSide = 4;
    /// Contracts adjusted after a distribution: none, six of a European series that expires on the market's date, or
    /// six American ones of the first month.
    enum class Adjusted { None, ExpiringToday, American } adjusted = Adjusted::None;
};

/// The exchange's steps between the strikes of fund options: each up to and including a strike, from the last.
struct StrikeBand {
    Price upTo;
    Price step;
};
inline constexpr StrikeBand StrikeBands[] = {
    {3 * Yuan, Yuan / 20},
    {5 * Yuan, Yuan / 10},
    {10 * Yuan, Yuan / 4},
    {20 * Yuan, Yuan / 2},
    {50 * Yuan, Yuan},
    {100 * Yuan, Yuan * 5 / 2},
    {std::numeric_limits<Price>::max(), 5 * Yuan},
};

/// The strike at a place on the exchange's steps, counted from 0 yuan. A contract's code follows its place, so that
/// it keeps its code from day to day.
TT_API Price StrikeAt(int place);
/// The place of the strike nearest to a price.
TT_API int NearestStrike(Price price);

/// The options that trade on a date on an ETF, at strikes around its price.
std::vector<Security> ListOptions(const Dice& dice, const Security& etf, Price price, const OptionChain& chain,
                                  std::span<const int> dates);

/// The place of a code in a list, or -1.
int FindCode(std::span<const Security> securities, Exchange exchange, std::string_view code);

}  // namespace tt::practice
