/*
 * Builds order legs from a basket's members, then resizes, reprices and totals them. A leg gets
 * its side and credit direction first, then its quote, then its quantity and last its order price;
 * the order matters because the credit direction can change how the leg is priced, and a weight
 * basket's share target is worked out from the quote. The functions keep no state between calls:
 * the leg itself carries its target, price mode, offset and fixed price from one pass to the next.
 * Market data comes in through a reader function, which MemberMarketsOf makes from the desk's
 * quotes.
 */
#include "trading/baskets/basketorders/BasketLegs.h"

#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/RecordSecurity.h"

namespace tt::trading::basketorders {
namespace {

bool IsLongShort(const baskets::VQCOMBHEAD& head)
{
    return head.kind == baskets::COMB_KIND_LONG_SHORT_QUANTITY || head.kind == baskets::COMB_KIND_LONG_SHORT_WEIGHT;
}

/// A member's leg on a side, before it is sized and priced.
COMBLEG LegOf(const baskets::VQCOMBDETAIL& member, char side)
{
    COMBLEG leg;
    CopySecurity(leg, member);
    leg.weight = member.weightRatio;
    leg.side = side;
    return leg;
}

/// The direction that the order pricing prices a leg by: a lending sale has its own rule, as it may not be offered
/// below the market.
char PricedDirection(const COMBLEG& leg)
{
    return leg.creditDirection == CREDIT_LENDING_SELL ? SIDE_LENDING_SELL : leg.side;
}

/// What the market says of a leg now, by the price mode and offset that it carries.
MemberMarket ReadLegMarket(COMBLEG& leg, const MemberMarketReader& market)
{
    // The credit direction must already be set on the leg here, or a lending sale would be priced
    // as a plain sale.
    MemberMarket now = market(leg.code.view(), leg.market.view(), PricedDirection(leg), leg.priceMode, leg.priceOffset);
    leg.latest = now.latest;
    leg.previousClose = now.previousClose;
    leg.limitState = now.limitState;
    // Without both prices the ratio keeps the value it had, which also avoids a division by zero.
    // From a previous close of 10 to a latest price of 10.5 it is 0.05.
    if (leg.previousClose > 0 && leg.latest > 0)
        leg.changeRatio = (leg.latest - leg.previousClose) / leg.previousClose;
    return now;
}

/// The leg's price mode and offset by its side, and what the market says of it now.
MemberMarket ReadLegMarket(COMBLEG& leg, const COMBTRADERULE& rules, const MemberMarketReader& market)
{
    const bool buys = leg.side == SIDE_BUY;
    // Mode and offset are stored on the leg, not just used, so that RequoteLegs can price it later
    // without being given the rules.
    leg.priceMode = PriceModeCode(buys ? rules.buyPriceMode : rules.sellPriceMode);
    leg.priceOffset = PriceOffsetUnits(buys ? rules.buyOffset : rules.sellOffset);
    return ReadLegMarket(leg, market);
}

/// A member's own price, held within the day's limits so that the exchange takes it; as it stands while the security
/// has no Level-2 record.
int FixedOrderPrice(const COMBLEG& leg, double price, const DeskQuotes& quotes)
{
    const auto record = quotes.Record(leg.code.view(), leg.market.view());
    return record ? CalcFixedOrderPrice(*record, 0, price) : PriceToInt(price);
}

}  // namespace

bool IsWeightBasket(const baskets::VQCOMBHEAD& head)
{
    // A long/short weight basket passes both this test and IsLongShort: it is sized by amount, and
    // each member still brings its own side.
    return head.kind == baskets::COMB_KIND_WEIGHT || head.kind == baskets::COMB_KIND_SYSTEM_WEIGHT ||
           head.kind == baskets::COMB_KIND_LONG_SHORT_WEIGHT;
}

void ResizeLegs(std::span<COMBLEG> legs, double units, const COMBTRADERULE& rules, const MemberMarketReader& market,
                bool closing)
{
    for (COMBLEG& leg : legs) {
        const MemberMarket now = ReadLegMarket(leg, rules, market);
        // Closing takes precedence over the side, so a buy leg that closes a sale follows the
        // close mode too.
        ApplyQuantityRules(leg, rules, units,
                           closing                ? LegMode::Close
                           : leg.side == SIDE_BUY ? LegMode::Buy
                                                  : LegMode::Sell);
        // A leg with its own price keeps the order price that it was made with; only its quote and
        // quantity are refreshed. For the others, a halted leg gets 0, which stands for no price.
        if (leg.fixedPrice <= 0)
            leg.orderPrice = leg.limitState == LIMIT_STATE_HALTED ? 0 : now.price;
    }
}

SizeCheck CheckWindowSize(double size, bool weightBasket)
{
    // The limit itself is accepted, as only a larger size is cut back: 150 units come back as 100
    // with the refusal text, 100 units come back unchanged with an empty one. Zero and negative
    // sizes pass here and are left to CheckOrderSize.
    if (weightBasket && size > kMostAmount)
        return {kMostAmount, kAmountLimit};
    if (!weightBasket && size > kMostUnits)
        return {kMostUnits, kUnitsLimit};
    return {size, {}};
}

std::optional<std::string> CheckOrderSize(const baskets::VQCOMBHEAD& head, double size)
{
    // The cut-back size is dropped here: an order over its limit is refused, not sent smaller.
    if (const SizeCheck checked = CheckWindowSize(size, IsWeightBasket(head)); !checked.refusal.empty())
        return std::string(checked.refusal);
    // Named as the trade window names the size of the basket's kind.
    if (size <= 0)
        return IsWeightBasket(head) ? "请输入委托金额！" : "请输入委托数量！";
    return std::nullopt;
}

std::vector<COMBLEG> MakeBasketLegs(const baskets::VQCOMBHEAD& head, std::span<const baskets::VQCOMBDETAIL> members,
                                    double size, char side, const COMBTRADESET& settings,
                                    std::span<const tagAns_Fun1023_1> positions, const DeskQuotes& quotes)
{
    const MemberMarketReader market = MemberMarketsOf(quotes);
    const bool weights = IsWeightBasket(head);
    const COMBTRADERULE& rules = settings.open;
    std::vector<COMBLEG> legs;
    for (const baskets::VQCOMBDETAIL& member : members) {
        if (member.code.view() == baskets::kCashCode)
            continue;
        // In a long/short basket the member's own direction decides, and the side that the caller
        // asked for is ignored.
        COMBLEG leg = LegOf(member, IsLongShort(head) ? member.direction : side);
        // Set before the market is read, because PricedDirection looks at it.
        if (settings.acctType == ACCT_TYPE_CREDIT)
            leg.creditDirection = CreditKindOf(rules, leg.side);
        const MemberMarket now = ReadLegMarket(leg, rules, market);
        const auto position = std::ranges::find_if(
            positions, [&](const tagAns_Fun1023_1& row) { return row.szCode.view() == leg.code.view(); });
        if (position != positions.end()) {
            leg.availableQty = AvailableQuantity(*position);
            leg.holdingQty = HeldQuantity(*position);
        }
        // A weight basket is sized in ten-thousand yuan, which make its targets; a quantity basket in units.
        leg.target =
            weights ? WeightTarget(member.weightRatio, size * 10000, leg.latest, leg.previousClose) : member.quantity;
        // The size of a weight basket is already inside its target, so it counts as 1 unit here;
        // passing the size again would apply it twice. A quantity basket of 3 units with 200
        // shares of a member passes target 200 and units 3.
        ApplyQuantityRules(leg, rules, weights ? 1 : size, leg.side == SIDE_BUY ? LegMode::Buy : LegMode::Sell);
        // A member of such a basket without a positive price falls through to the market price,
        // and its leg is then repriced like the rest.
        if (head.kind == baskets::COMB_KIND_QUANTITY_PRICE && member.price > 0) {
            // fixedPrice holds the member's price as given, while orderPrice holds it after the
            // day's limits. A positive fixedPrice is also the mark by which ResizeLegs, and
            // RequoteLegs for a new order, leave the order price alone.
            leg.fixedPrice = PriceToInt(member.price);
            leg.orderPrice = leg.limitState == LIMIT_STATE_HALTED ? 0 : FixedOrderPrice(leg, member.price, quotes);
        } else
            leg.orderPrice = leg.limitState == LIMIT_STATE_HALTED ? 0 : now.price;
        legs.push_back(leg);
    }
    return legs;
}

void PriceLegs(std::span<COMBLEG> legs, const COMBTRADERULE& rules, const MemberMarketReader& market)
{
    // Replaces the order price of every leg, fixed and halted ones included, and leaves the
    // quantities as they are.
    for (COMBLEG& leg : legs)
        leg.orderPrice = ReadLegMarket(leg, rules, market).price;
}

void RequoteLegs(std::span<COMBLEG> legs, const MemberMarketReader& market, Repricing repricing)
{
    const bool newOrder = repricing == Repricing::NewOrder;
    for (COMBLEG& leg : legs) {
        // Read before the fixed-price test, so that a leg that keeps its price still shows the
        // current quote and limit state.
        const MemberMarket now = ReadLegMarket(leg, market);
        if (newOrder && leg.fixedPrice > 0)
            continue;
        // The zero for a halted leg applies to new orders only; a follow-up takes whatever price
        // the reader gives.
        leg.orderPrice = newOrder && leg.limitState == LIMIT_STATE_HALTED ? 0 : now.price;
    }
}

MemberMarketReader MemberMarketsOf(const DeskQuotes& quotes)
{
    // The reader refers to the quotes and does not copy them, so they must outlive it.
    return [&quotes](std::string_view code, std::string_view market, char side, int mode, int offset) {
        MemberMarket now;
        now.price = quotes.ModePrice(code, market, PriceChoice{side, mode, offset});
        // Without a quote the prices stay 0 and the limit state stays -1, while the mode price
        // found above is still returned.
        if (const auto quote = quotes.Quote(code, market)) {
            now.limitState = GetLimitState(*quote);
            now.latest = (*quote)[Field::Last];
            now.previousClose = (*quote)[Field::PreviousClose];
        }
        return now;
    };
}

std::vector<COMBLEG> HeldBasketLegs(std::span<const baskets::VQCOMBDETAIL> members,
                                    std::span<const tagAns_Fun1023_1> positions, const COMBTRADESET& settings,
                                    double part, const MemberMarketReader& market)
{
    const bool credit = settings.acctType == ACCT_TYPE_CREDIT;
    std::vector<COMBLEG> legs;
    for (const baskets::VQCOMBDETAIL& member : members) {
        // Rows with nothing held are passed over, so a member that was sold out gets no leg.
        const auto position = std::ranges::find_if(positions, [&](const tagAns_Fun1023_1& row) {
            return row.szCode.view() == member.code.view() && HeldQuantity(row) > 0;
        });
        if (position == positions.end())
            continue;
        COMBLEG leg = LegOf(member, SIDE_SELL);
        leg.holdingQty = HeldQuantity(*position);
        leg.availableQty = AvailableQuantity(*position);
        // The target is the whole holding and `part` takes the place of the units: half of 1000
        // shares goes in as target 1000 and units 0.5.
        leg.target = static_cast<std::int32_t>(leg.holdingQty);
        if (credit)
            leg.creditDirection = CreditKindOf(settings.open, SIDE_SELL);
        const MemberMarket now = ReadLegMarket(leg, settings.open, market);
        ApplyQuantityRules(leg, settings.close, part, LegMode::Close);
        leg.orderPrice = leg.limitState == LIMIT_STATE_HALTED ? 0 : now.price;
        legs.push_back(leg);
    }
    return legs;
}

COMBTRADESET HeldSaleSettings(COMBTRADESET settings)
{
    if (settings.acctType != ACCT_TYPE_CREDIT)
        return settings;
    // The directions are crossed, as a sale is closed by a buy and a buy by a sale: an open sell
    // direction of 1 sets the close's buy direction to 2, and other values set it to 0. The
    // settings came in by value, so the caller's own stay as they were.
    settings.close.buyDirection = settings.open.sellDirection == 1 ? 2 : 0;
    settings.close.sellDirection = settings.open.buyDirection == 1 ? 2 : 0;
    return settings;
}

BasketTotals SumLegs(std::span<const COMBLEG> buys, std::span<const COMBLEG> sells)
{
    BasketTotals totals;
    for (const COMBLEG& leg : buys)
        if (leg.orderQty > 0) {
            ++totals.buyCount;
            totals.buyAmount += PriceFromInt(leg.orderPrice) * static_cast<double>(leg.orderQty);
        }
    for (const COMBLEG& leg : sells) {
        if (leg.orderQty > 0) {
            ++totals.sellCount;
            totals.sellAmount += PriceFromInt(leg.orderPrice) * static_cast<double>(leg.orderQty);
        }
        // Added outside the test on the order quantity: a leg that orders nothing but has 300
        // shares available at 10 yuan adds 3000 here and nothing to the sell amount.
        totals.sellableValue += PriceFromInt(leg.orderPrice) * static_cast<double>(leg.availableQty);
    }
    return totals;
}

BasketValue ValueLegs(std::span<const COMBLEG> legs, double units)
{
    BasketValue value;
    for (const COMBLEG& leg : legs) {
        // With a target of 200, 3 units and a price that went from 10 to 10.5, this is 600 shares:
        // 6300 of value and 300 of day change, so ChangeRatio gives 300 / 6000 = 0.05.
        const double shares = leg.target * units;
        if (leg.limitState == LIMIT_STATE_HALTED) {
            // A halted member counts in the value but adds no day change.
            value.marketValue += shares * leg.previousClose;
            continue;
        }
        value.marketValue += shares * leg.latest;
        value.dayChange += shares * (leg.latest - leg.previousClose);
    }
    return value;
}

BasketHolding MeasureHolding(const baskets::VQCOMBHEAD& basket, std::span<const baskets::VQCOMBDETAIL> members,
                             std::span<const tagAns_Fun1023_1> positions, const LegQuoteReader& quotes)
{
    BasketHolding holding{basket};
    for (const baskets::VQCOMBDETAIL& member : members) {
        const auto position = std::ranges::find_if(positions, [&](const tagAns_Fun1023_1& row) {
            return row.szCode.view() == member.code.view() && HeldQuantity(row) > 0;
        });
        if (position == positions.end())
            continue;
        // The reader itself may be empty. A member without a quote is then valued at 0 but still
        // counted as held.
        const std::optional<LegQuote> quote = quotes ? quotes(member.code.view(), member.market.view()) : std::nullopt;
        const double price = !quote ? 0 : quote->latest > 0.000001 ? quote->latest : quote->previousClose;
        holding.heldValue += price * static_cast<double>(HeldQuantity(*position));
        ++holding.heldCount;
    }
    // The cast keeps the fraction, which integer division would drop: 5 held of 20 members is
    // 0.25. A basket that counts no members keeps a coverage of 0.
    if (basket.memberCount > 0)
        holding.coverage = static_cast<double>(holding.heldCount) / basket.memberCount;
    // One unit is what the store values the basket at. It values quantity baskets only: a weight basket is ordered
    // by an amount, not in units, so it has no unit to count its holding in.
    holding.unitValue = basket.marketValue;
    // A holding worth 250000 yuan in a basket worth 100000 a unit counts as 2.5 units. Without a
    // unit value the result stays 0.
    if (holding.unitValue > 0.000001)
        holding.heldUnits = holding.heldValue / holding.unitValue;
    return holding;
}

}  // namespace tt::trading::basketorders
