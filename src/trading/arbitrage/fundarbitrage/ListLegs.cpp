/*
 * Turns a creation and redemption list into position records: its figures go into the head, its
 * components and the fund into legs. TakeListFigures in the manager copies the figures only from a
 * list of the position's start day.
 */
#include "trading/arbitrage/fundarbitrage/ListLegs.h"

#include "trading/arbitrage/fundarbitrage/Tables.h"
#include "trading/core/api/PriceModes.h"

namespace tt::trading::fundarbitrage {

void CopyListFigures(STRATEGYTLHEAD& head, const quotes::VQETFCreationRedemptionList& list)
{
    head.cashComponent = list.cashComponent;
    head.listCashEstimate = list.estimateCashComponent;
    head.unitValue = list.navPerUnit;
    head.listMostCashRatio = list.maxCashRatio;
    head.listNav = list.nav;
    // Clears the mark that TakeListFigures sets when the start day's list is gone.
    head.listFiguresUnknown = 0;
}

std::vector<TLLEG> LegsOfList(const quotes::VQETFCreationRedemptionList& list, const ListedEtf& etf, int units,
                              bool premium, const DeskQuotes& quotes)
{
    const char side = premium ? SIDE_BUY : SIDE_SELL;
    std::vector<TLLEG> legs;
    for (const quotes::VQETFComponent& member : list.components) {
        TLLEG leg;
        leg.code = member.code.view();
        leg.name = member.name.view();
        // Without a quote the leg is still added, its market left as TLLEG initialises it.
        if (const auto found = quotes.Quote(member.code.view(), {}))
            leg.market = found->market.view();
        leg.unitQuantity = member.quantity;
        // Maps by offset, 0 to CASH_FORBIDDEN, so both enums must keep the same order.
        leg.cashFlag = static_cast<CashFlag>(CASH_FORBIDDEN + static_cast<int>(member.substitution));
        leg.premiumRatio = member.premiumRatio;
        leg.mustAmount = member.substitutionAmount;
        leg.substState = SUBST_NONE;
        leg.reserveState = RESERVE_NONE;
        leg.priceMode = PRICE_MODE_AUTO;
        leg.side = side;
        leg.kind = LEG_KIND_STOCK;
        leg.units = units;
        // With 300 per unit and 2 units the target is 600, or 0 for class 2; unitQuantity stays
        // 300 either way.
        leg.target = GetCashFlagClass(leg.cashFlag) == 2 ? 0 : member.quantity * units;
        legs.push_back(leg);
    }
    TLLEG fund;
    fund.code = etf.code;
    fund.name = etf.name.substr(0, 16);
    fund.market = etf.market;
    fund.creationCode = list.creationCode.view();
    fund.unitQuantity = list.unit;
    fund.target = list.unit * units;
    fund.substState = SUBST_NONE;
    fund.reserveState = RESERVE_NONE;
    fund.priceMode = PRICE_MODE_AUTO;
    fund.kind = LEG_KIND_ETF;
    fund.units = units;
    fund.side = premium ? SIDE_SELL : SIDE_BUY;
    // Must stay last: CreateTL and ModifyTL take the title from legs.back().
    legs.push_back(fund);
    return legs;
}

}  // namespace tt::trading::fundarbitrage
