/*
 * Turns leg records and rule settings into the words, colours and icon that the basket lists and
 * the trade window show. The functions keep no state between calls, apart from one shared icon.
 * Both price choice overloads end in one formatter, and the button caption falls back on the
 * direction names once a credit direction applies.
 */
#include "trading/baskets/basketorders/LegCells.h"

#include "base/Format.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/quoteengine/Security.h"
#include "trading/baskets/basketorders/Codes.h"
#include "trading/baskets/basketorders/LegOrders.h"
#include "trading/core/api/PriceModes.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::basketorders {

using namespace TradeColor;

namespace {

std::string ChoiceText(std::string_view mode, int steps)
{
    // A negative number brings its own minus sign, so only a positive one needs the plus: 2 gives
    // "+2", -2 gives "-2", and 0 leaves the mode's name alone.
    return steps == 0 ? std::string(mode) : Format(steps > 0 ? "%s+%d" : "%s%d", mode, steps);
}

}  // namespace

std::string PriceCellText(double price, int decimals)
{
    if (price <= 0)
        return " ";
    // Held as ten-thousandths, with the nudge that keeps 10.13 from reading 10.129.
    return TruncatedPriceText(static_cast<std::int64_t>((price + 0.000005) * kPriceScale), decimals);
}

const CBitmap& LegErrorIcon()
{
    static const CBitmap icon = CBitmap::Badge("!", RGB(220, 0, 0));
    return icon;
}

bool LegAwaitsAnswer(const COMBLEG& leg, std::int32_t now)
{
    if (!IsLegOrderPending(leg.sendStamp, now))
        return false;
    if (leg.tracking == LEG_TRACK_CHASED)
        return true;
    if (leg.tracking != LEG_TRACK_WORKING)
        return false;
    const std::int64_t done = leg.round == COMB_ROUND_CLOSE ? leg.closedQty : leg.filledQty;
    // With 500 ordered and outstanding, 200 filled and nothing cancellable, the leg still waits;
    // once the fills reach 500 it does not.
    return leg.outstandingQty != done && leg.openCancellableQty <= 0 && done < leg.orderQty;
}

void LegChangeCell(const COMBLEG& leg, ListCell& cell)
{
    switch (leg.limitState) {
    case LIMIT_STATE_UP:
        cell.text = "涨停";
        cell.textColor = Red;
        return;
    case LIMIT_STATE_DOWN:
        cell.text = "跌停";
        cell.textColor = Green;
        return;
    case LIMIT_STATE_HALTED:
        cell.text = "停牌";
        cell.textColor = Blue;
        return;
    default: break;
    }
    // The caller must have put the number in the cell already; the limit and halt cases return
    // earlier because they replace it.
    cell.text += "%";
    if (leg.changeRatio != 0)
        cell.textColor = leg.changeRatio > 0 ? Red : Green;
}

std::string PriceChoiceText(int modeIndex, int offsetIndex)
{
    // Both arguments are list positions, so the offset is turned into signed steps first; a leg
    // already stores steps.
    return ChoiceText(GetPriceModeText(modeIndex, PRICE_TABLE_PLAIN).szText, PriceOffsetUnits(offsetIndex));
}

std::string PriceChoiceText(const COMBLEG& leg)
{
    // The list with the fixed price has every mode that a leg can be priced by.
    return ChoiceText(GetPriceModeTextByCode(PRICE_TABLE_WITH_FIXED, leg.priceMode), leg.priceOffset);
}

std::string DirectionText(char side, char creditDirection, bool credit)
{
    if (credit)
        switch (creditDirection) {
        case CREDIT_FINANCING_BUY: return "融资买入";
        case CREDIT_LENDING_SELL: return "融券卖出";
        case CREDIT_BUY_TO_RETURN: return "买券还券";
        case CREDIT_SELL_TO_REPAY: return "卖券还款";
        default: break;
        }
    // Reached on a plain account or with an unlisted credit letter; any side but SIDE_BUY reads as
    // a sale.
    return side == SIDE_BUY ? "买入" : "卖出";
}

std::string SideDirectionText(bool buys, int direction, bool credit)
{
    static constexpr std::string_view kBuys[] = {"买入", "融资买入", "买券还券"};
    static constexpr std::string_view kSells[] = {"卖出", "融券卖出", "卖券还款"};
    // Direction 1 on a buying credit account gives "融资买入"; a value outside 0 to 2 falls back to
    // the plain name instead of reading past the array.
    const std::size_t index = credit && direction >= 0 && direction < 3 ? static_cast<std::size_t>(direction) : 0;
    return std::string(buys ? kBuys[index] : kSells[index]);
}

std::string SideButtonText(bool buys, int direction, bool credit)
{
    if (!credit || direction <= 0 || direction >= 3)
        return buys ? "买入组合" : "卖出组合";
    return SideDirectionText(buys, direction, credit);
}

}  // namespace tt::trading::basketorders
