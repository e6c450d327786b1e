#include "trading/baskets/basketorders/LegOrders.h"

#include "base/Format.h"
#include "trading/baskets/basketorders/Codes.h"
#include "trading/baskets/basketorders/Log.h"
#include "trading/core/api/TradeMgr.h"

#include <algorithm>
#include <cmath>

namespace tt::trading::basketorders {
namespace {

constexpr std::int64_t kLot = 100;
constexpr std::array kOffsetUnits = {20, 10, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -10, -20};

std::int64_t UpToLot(std::int64_t quantity)
{
    return quantity % kLot == 0 ? quantity : (quantity / kLot + 1) * kLot;
}

void ApplyBuyRules(COMBLEG& leg, const COMBTRADERULE& rules, std::int64_t wanted, LegMode mode)
{
    if (rules.useInventory) {
        // What the holding covers is not bought: the whole target when the holding is larger.
        if (mode != LegMode::Reorder) {
            const std::int64_t toBuy = wanted - leg.holdingQty;
            leg.orderQty = std::max<std::int64_t>(toBuy, 0);
            leg.inventoryUsed = static_cast<std::int32_t>(toBuy < 0 ? wanted : leg.holdingQty);
        }
        leg.inventoryPrice = leg.latest;
        leg.note = "使用库存";
    } else {
        if (mode == LegMode::Reorder) {
            leg.orderQty += leg.inventoryUsed;
        } else {
            leg.inventoryUsed = 0;
            leg.inventoryPrice = 0;
        }
        leg.note.clear();
    }
    if (rules.noBuyAtLowerLimit && leg.limitState > 0) {
        leg.orderQty = 0;
        leg.note = leg.limitState == 1 ? "跌停不买" : "停牌";
    }
}

void ApplySellRules(COMBLEG& leg, const COMBTRADERULE& rules)
{
    if (rules.notAboveAvailable && leg.orderQty > leg.availableQty) {
        leg.orderQty = leg.availableQty;
        leg.note = "不超过可用数卖";
    }
    if (rules.sellAllAvailable) {
        leg.orderQty = leg.availableQty;
        leg.note = "按可用数卖";
    }
    if (rules.noSellAtUpperLimit && (leg.limitState == 0 || leg.limitState == 2)) {
        leg.orderQty = 0;
        leg.note = leg.limitState == 0 ? "涨停不卖" : "停牌";
    }
}

/// The function and credit kind of a side's direction in the rules; 0 when there is none.
std::pair<unsigned, char> FunctionOf(const COMBTRADESET& settings, char side, char round)
{
    if (settings.acctType == ACCT_TYPE_STOCK)
        return {FUN_STOCK_ORDER, 0};
    if (settings.acctType != ACCT_TYPE_CREDIT || (round != COMB_ROUND_OPEN && round != COMB_ROUND_CLOSE))
        return {0, 0};
    const COMBTRADERULE& rules = round == COMB_ROUND_OPEN ? settings.open : settings.close;
    const bool buys = side == SIDE_BUY;
    switch (buys ? rules.buyDirection : rules.sellDirection) {
    case 0: return {FUN_STOCK_ORDER, 0};
    case 1: return {FUN_CREDIT_ORDER, buys ? CREDIT_FINANCING_BUY : CREDIT_LENDING_SELL};
    case 2: return {FUN_CREDIT_ORDER, buys ? CREDIT_BUY_TO_RETURN : CREDIT_SELL_TO_REPAY};
    default: return {0, 0};
    }
}

}  // namespace

int PriceOffsetUnits(int index)
{
    return index >= 0 && index < static_cast<int>(kOffsetUnits.size()) ? kOffsetUnits[static_cast<std::size_t>(index)]
                                                                       : 0;
}

std::int32_t WeightTarget(double weight, double amount, double latest, double previousClose)
{
    const double price = latest > 0 ? latest : previousClose;
    auto target = price > 0 ? static_cast<std::int64_t>(weight * amount / price) : 0;
    const std::int64_t rest = target % kLot;
    if (rest > 0)
        target = rest >= kLot / 2 ? target - rest + kLot : target - rest;
    if (target <= 0)
        target = kLot;
    return static_cast<std::int32_t>(target);
}

bool IsBuyLeg(const COMBLEG& leg)
{
    return leg.side == SIDE_BUY || leg.creditDirection == CREDIT_FINANCING_BUY ||
           leg.creditDirection == CREDIT_BUY_TO_RETURN;
}

void ApplyQuantityRules(COMBLEG& leg, const COMBTRADERULE& rules, double units, LegMode mode)
{
    const auto wanted = static_cast<std::int64_t>(leg.target * units);
    leg.orderQty = wanted;
    const bool buys = IsBuyLeg(leg);
    if (buys)
        ApplyBuyRules(leg, rules, wanted, mode);
    else
        ApplySellRules(leg, rules);
    if (leg.orderQty % kLot > 0)
        leg.orderQty = UpToLot(leg.orderQty);
    // A sale never goes beyond what may be sold, even if that leaves an odd lot.
    if (!buys && rules.notAboveAvailable)
        leg.orderQty = std::min(leg.orderQty, leg.availableQty);
    leg.orderQty = std::max<std::int64_t>(leg.orderQty, 0);
}

LegOrderBatch MakeLegOrders(std::span<COMBLEG> legs, const COMBTRADESET& settings, std::string_view batchCode,
                            char side, char round)
{
    LegOrderBatch batch;
    const auto [function, creditKind] = FunctionOf(settings, side, round);
    batch.function = function;
    batch.creditKind = creditKind;
    if (!function)
        return batch;
    for (COMBLEG& leg : legs) {
        leg.orderGroup = batchCode;
        const auto quantity = static_cast<int>(leg.orderQty);
        if (function == FUN_CREDIT_ORDER) {
            leg.creditDirection = creditKind;
            batch.orders.emplace_back(CreditOrderParam{leg.code, leg.market.view(), batchCode, leg.orderQty,
                                                       leg.orderPrice, side, creditKind});
        } else {
            leg.creditDirection = side == SIDE_BUY ? 0 : static_cast<char>(0xFF);
            batch.orders.emplace_back(
                StockOrderParam{leg.code, leg.market.view(), batchCode, quantity, leg.orderPrice, side});
        }
    }
    return batch;
}

int SendLegOrders(ITradeMgr& orders, HWND replyTo, const LegOrderBatch& batch, std::span<const COMBLEG> legs,
                  int acctType, char side)
{
    const bool buys = side == SIDE_BUY;
    const std::string_view group = legs.empty() ? std::string_view() : legs.front().orderGroup.view();
    if (!batch.function) {
        LogBasket(buys ? Format("买入组合股票委托失败(%d)！", acctType) : Format("卖出组合股票委托失败！%d", acctType),
                  group, true);
        return 0;
    }
    const int sent = orders.SendRequestEx(batch.function, replyTo, batch.orders);
    const std::string_view action = buys ? "买入组合股票" : "卖出组合股票";
    for (const COMBLEG& leg : legs)
        LogBasket(Format("%s(%d, %d, 代码：%s, 价格：%0.2f, 数量：%d),请求已发送!", action, batch.function, acctType,
                         leg.code.view(), leg.orderPrice / 10000.0, static_cast<int>(leg.orderQty)),
                  group);
    if (sent == 0)
        LogBasket(Format("%s委托(%d，%d),请求发送失败!", action, batch.function, acctType), group, true);
    return sent;
}

void MarkSent(std::span<COMBLEG> legs, const DateTime& now)
{
    const std::int32_t stamp = ThirtyDayStamp(now);
    for (COMBLEG& leg : legs) {
        const bool goes = leg.orderQty > 0 && leg.orderPrice > 0;
        leg.tracking = goes ? LEG_TRACK_CHASED : LEG_TRACK_NONE;
        leg.outstandingQty = goes ? static_cast<std::int32_t>(leg.orderQty) : 0;
        leg.sendStamp = goes ? stamp : 0;
        if (goes) {
            leg.state = leg.round == COMB_ROUND_CLOSE ? COMB_STATE_CLOSING : COMB_STATE_OPENING;
            leg.status = kLegSent;
        }
    }
}

const tagAns_Fun1025* FindCancellable(std::span<const tagAns_Fun1025> rows, std::string_view contract, int orderDate)
{
    const auto found = std::ranges::find_if(rows, [&](const tagAns_Fun1025& row) {
        return row.szContractNo.view() == contract && row.nOrderDate == orderDate;
    });
    return found == rows.end() ? nullptr : &*found;
}

std::vector<KCDINFO> MakeChaseEntries(std::span<const tagAns_Fun1025> rows, const ACCTINFO& account,
                                      const COMBTRADERULE& rules)
{
    std::vector<KCDINFO> entries;
    for (const tagAns_Fun1025& row : rows) {
        const bool buys = row.cBsType == SIDE_BUY;
        KCDINFO entry;
        entry.szOrderRow = row;
        entry.nAcctType = account.nAcctType;
        entry.nLinkId = account.nLinkId;
        entry.nPriceMode = buys ? rules.buyPriceMode : rules.sellPriceMode;
        entry.nPriceOffset = PriceOffsetUnits(buys ? rules.buyOffset : rules.sellOffset);
        entries.push_back(entry);
    }
    return entries;
}

bool ChaseLegs(CKCDMgr& service, CCombOrderData& order, std::span<const KCDINFO> entries, KCDMode mode)
{
    if (entries.empty() || !service.KCDOprate(entries, mode))
        return false;
    // Only now: a refused request must not leave the legs waiting for orders that never went out.
    if (mode != KCD_MODE_CANCEL)
        for (const KCDINFO& entry : entries) {
            const auto& row = std::get<tagAns_Fun1025>(entry.szOrderRow);
            order.AdjustOutstanding(row.szCode.view(), row.nOrderQty - row.nDealQty, 0);
        }
    return true;
}

void ApplyChaseResult(CCombOrderData& order, const KCDINFO& entry, ChaseResult result)
{
    const auto* row = std::get_if<tagAns_Fun1025>(&entry.szOrderRow);
    if (!row || row->nOrderQty == 0)
        return;
    order.AdjustOutstanding(row->szCode.view(), row->nOrderQty, result == ChaseResult::QuantityDiffers ? 0 : 1);
}

}  // namespace tt::trading::basketorders
