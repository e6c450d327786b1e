#pragma once

// The small values that every order of the family is made of: prices in 1/10000 yuan, shares in lots, a large order
// in pieces, and one side of the book walked for a quantity. Plain functions with no state, shared by the core, the
// desks and the strategy engine.

#include "frameworkapi/quoteengine/Book.h"
#include "trading/orderpricing/api/OrderPrice.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <vector>

namespace tt::trading {

// Prices in records and orders are whole numbers of 1/10000 yuan: `kPriceScale` of the quote engine's records.
using orderpricing::PriceFromInt;
using orderpricing::PriceToInt;
/// The highest price in yuan that a record carries: ten-thousandths in 32 bits.
inline constexpr double kLargestPrice = 214748;
/// What is taken as no price or no quantity: less than half a unit of price.
inline constexpr double kNothing = 0.00005;
/// The yuan of one 万元, the unit in which the desks take and show amounts of money.
inline constexpr double kYuanPerWan = 10000;

/// The quantity raised to whole trading units, where a unit is the lot of the security's quote (one contract of a
/// future); `unit` is positive.
template <std::integral Quantity>
constexpr Quantity RoundUpToUnit(Quantity quantity, Quantity unit)
{
    return (quantity + unit - 1) / unit * unit;
}

/// The whole trading units in a quantity; `unit` is positive.
template <std::integral Quantity>
constexpr Quantity RoundDownToUnit(Quantity quantity, Quantity unit)
{
    return quantity / unit * unit;
}

/// A percent of progress as a text shows it with `decimals` decimals: rounded as printf rounds, except that what is
/// not complete never reads as 100% (99.97% of an order reads "99.9%" at one decimal, 99.7% "99%" at none).
inline double ShownPercent(double percent, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // The allowance keeps a share that binary cannot hold exactly (45.5% as 45.4999…) at its own figure.
    const double shown = std::round(percent * scale + 1e-7) / scale;
    return percent < 100 && shown >= 100 ? (std::ceil(100 * scale) - 1) / scale : shown;
}

/// The shares of one lot (一手): a stock or fund is bought in whole lots; a sale may also end in an odd lot.
inline constexpr int kLot = 100;

/// The quantity raised to whole lots; what is not positive stays as it is rounded toward zero.
template <std::integral Quantity>
constexpr Quantity RoundUpToLot(Quantity quantity)
{
    return RoundUpToUnit(quantity, Quantity{kLot});
}

/// The whole lots in a quantity.
template <std::integral Quantity>
constexpr Quantity RoundDownToLot(Quantity quantity)
{
    return RoundDownToUnit(quantity, Quantity{kLot});
}

/// The quantity to the nearest whole lot: half a lot or more goes up.
template <std::integral Quantity>
constexpr Quantity RoundToNearestLot(Quantity quantity)
{
    const Quantity rest = quantity % kLot;
    return rest >= kLot / 2 ? quantity - rest + kLot : quantity - rest;
}

/// The shares beyond the last whole lot.
template <std::integral Quantity>
constexpr Quantity OddLotOf(Quantity quantity)
{
    return quantity % kLot;
}

/// The quantity that the rest of a sale of what is held goes as, where `saleable` may be sold and the market trades
/// in units of `unit` (a lot of shares, one contract): the rest as it stands where the market takes it so (whole
/// units, or the holding's odd part with them), else raised to a whole unit; never more than the saleable, which then
/// goes whole, odd part and all. A sale is not raised beyond its rest where it need not be: what lies beyond is not
/// its own.
template <std::integral Quantity>
constexpr Quantity SaleOfRest(Quantity rest, Quantity saleable, Quantity unit = kLot)
{
    const Quantity shares = rest % unit == saleable % unit ? rest : RoundUpToUnit(rest, unit);
    return std::max(Quantity{0}, std::min(shares, saleable));
}

/// The most shares of a stock or fund that one order may carry; a larger one goes as several.
inline constexpr int kLargestStockOrder = 1'000'000;
/// The most contracts of a future or an option that one order may carry.
inline constexpr int kLargestContractOrder = 1000;

/// The pieces that a large order goes as, largest first: as many of `largest` as fit, then the rest.
template <std::integral Quantity>
std::vector<Quantity> OrderPieces(Quantity quantity, Quantity largest = kLargestStockOrder)
{
    std::vector<Quantity> pieces;
    for (; quantity > 0; quantity -= std::min(quantity, largest))
        pieces.push_back(std::min(quantity, largest));
    return pieces;
}

/// The prices that a way of pricing gives a buy and a sell, in yuan: each order ticket takes them from the quote for
/// the way the user chose, or the typed price for both.
struct SidePrices {
    double buy = 0;
    double sell = 0;
};

/// Where a walk down one side of the book stopped.
struct BookWalkEnd {
    double rest = 0;         ///< what the levels did not cover
    int lastPrice = 0;       ///< of the last level taken from; the fallback when none had a price
    int lastWholePrice = 0;  ///< of the last level taken whole; the fallback when none was
    bool sideEnded = false;  ///< stopped at a level without a price, before the side's last level
};

/// Takes `quantity` from one side of the book, best level first: `take(shares, price)` for each level with a price,
/// whole until the one that covers the rest. A level without a price ends the side, as the levels are filled from the
/// best; what is left is the caller's to price from the end it reports.
template <typename Take>
BookWalkEnd WalkBook(const BookSide& side, double quantity, int fallback, Take&& take)
{
    BookWalkEnd end{.rest = quantity, .lastPrice = fallback, .lastWholePrice = fallback};
    for (int level = 0; level < kBookLevels && end.rest > 0; ++level) {
        const int price = side.prices[level];
        if (price <= 0) {
            end.sideEnded = true;
            break;
        }
        const auto volume = static_cast<double>(side.volumes[level]);
        const double shares = std::min(end.rest, volume);
        take(shares, price);
        end.rest -= shares;
        end.lastPrice = price;
        if (shares == volume)
            end.lastWholePrice = price;
    }
    return end;
}

}  // namespace tt::trading
