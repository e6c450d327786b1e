#pragma once

// From a basket to the legs of an order: one leg per member security, sized for the order and priced by the rules.

#include "trading/baskets/basketorders/LegOrders.h"
#include "trading/baskets/basketstore/api/Baskets.h"
#include "trading/core/api/QuoteHelpers.h"

#include <optional>

namespace tt::trading::basketorders {

/// Most units of a quantity basket, and most ten-thousand yuan of a weight basket, in one order.
inline constexpr double kMostUnits = 100;
inline constexpr double kMostAmount = 10000;

inline constexpr std::string_view kUnitsLimit = "组合交易单位限制为100，请重新输入！";
inline constexpr std::string_view kAmountLimit = "组合交易委托金额限制为10000万，请重新输入！";

/// An order size as the windows take it while it is typed: within the limit of the basket's kind, or the limit with
/// the text that says so.
struct SizeCheck {
    double size;
    std::string_view refusal;
};
SizeCheck CheckWindowSize(double size, bool weightBasket);

/// Why a size is refused when the order starts (over its limit, or nothing), or nothing when it is accepted.
std::optional<std::string> CheckOrderSize(const baskets::VQCOMBHEAD& head, double size);

/// What the legs need of the market for one member: read once per member and pass.
struct MemberMarket {
    double latest = 0;
    double previousClose = 0;
    int limitState = -1;  ///< a LimitState
    int price = 0;        ///< the order price by the rules' mode and offset; 0 when there is none
};
using MemberMarketReader =
    std::function<MemberMarket(std::string_view code, std::string_view market, char side, int mode, int offset)>;

/// The legs of a basket for `size` (units, or ten-thousand yuan of a weight basket) on one side, with the account's
/// positions, sized and priced by the open rules from the desk's quotes; on a credit account each leg is directed as
/// they say, so that a lending sale is priced by its own rule. A member of a basket with its own prices is priced at
/// its price, held within the day's limits. The cash member has no leg.
std::vector<COMBLEG> MakeBasketLegs(const baskets::VQCOMBHEAD& head, std::span<const baskets::VQCOMBDETAIL> members,
                                    double size, char side, const COMBTRADESET& settings,
                                    std::span<const tagAns_Fun1023_1> positions, const DeskQuotes& quotes);

/// A basket sized in ten-thousand yuan, whose members carry weights.
bool IsWeightBasket(const baskets::VQCOMBHEAD& head);

/// Sizes and prices legs again after their targets changed (a replacement moved shares between them): `units` of a
/// quantity basket, 1 for a weight basket whose targets are already shares. A close keeps the odd lot that is all an
/// account can sell.
void ResizeLegs(std::span<COMBLEG> legs, double units, const COMBTRADERULE& rules, const MemberMarketReader& market,
                bool closing = false);

/// "平仓" of a held basket, `part` of it (0..1): one sell leg for each member that the account holds, its target the
/// holding. The sale is a new basket order, so it is priced, and on a credit account directed, as the open rules
/// sell; what may be sold of each member follows the close rules.
std::vector<COMBLEG> HeldBasketLegs(std::span<const baskets::VQCOMBDETAIL> members,
                                    std::span<const tagAns_Fun1023_1> positions, const COMBTRADESET& settings,
                                    double part, const MemberMarketReader& market);

/// The settings that the sale of a held basket is recorded with: on a credit account its later close undoes the
/// sale's direction (a lending sale is bought back to return the securities; a financed holding is sold to repay).
COMBTRADESET HeldSaleSettings(COMBTRADESET settings);

/// What the basket would send on each side, and what the account could sell of it now.
struct BasketTotals {
    int buyCount = 0;      ///< legs that would buy something
    double buyAmount = 0;  ///< yuan, at the buy prices
    int sellCount = 0;
    double sellAmount = 0;
    double sellableValue = 0;  ///< yuan: the available shares at the sell prices
};
BasketTotals SumLegs(std::span<const COMBLEG> buys, std::span<const COMBLEG> sells);

/// The basket's value in the market: each member's target times `units` at the latest price (a halted member at its
/// previous close), and the day's change of the members that trade.
struct BasketValue {
    double marketValue = 0;
    double dayChange = 0;
    /// The change over the value it started the day at; 0 without one.
    double ChangeRatio() const
    {
        return marketValue - dayChange > 0.000001 ? dayChange / (marketValue - dayChange) : 0;
    }
};
BasketValue ValueLegs(std::span<const COMBLEG> legs, double units);

/// How much of a basket an account holds ("账户持仓组合").
struct BasketHolding {
    baskets::VQCOMBHEAD basket;
    int heldCount = 0;     ///< members of which the account holds shares
    double coverage = 0;   ///< held members over all members, 0..1
    double heldValue = 0;  ///< yuan, at the latest price (the previous close before the first trade)
    double heldUnits = 0;  ///< the held value in units of the basket's value; 0 when the basket has no value
    double unitValue = 0;  ///< yuan, one unit of the basket as the store values it; 0 for a weight basket
};
BasketHolding MeasureHolding(const baskets::VQCOMBHEAD& basket, std::span<const baskets::VQCOMBDETAIL> members,
                             std::span<const tagAns_Fun1023_1> positions, const LegQuoteReader& quotes);

/// Prices each leg, and takes its quote, by the price mode and offset that the rules give its side, which it keeps.
void PriceLegs(std::span<COMBLEG> legs, const COMBTRADERULE& rules, const MemberMarketReader& market);

/// Which legs are priced again: those of a new order from a basket, or those that re-order or close a sent order.
enum class Repricing { NewOrder, FollowUp };

/// Prices legs that wait to be sent again from the market as it is now, each by the price mode and offset that it
/// carries: the quotes move while the order window is open. A new order's leg keeps the price that its basket gives it,
/// and a halted member of a new order has no price, as when the legs were made.
void RequoteLegs(std::span<COMBLEG> legs, const MemberMarketReader& market, Repricing repricing);

/// The desk's market: its quotes, limits and book prices.
MemberMarketReader MemberMarketsOf(const DeskQuotes& quotes);

}  // namespace tt::trading::basketorders
