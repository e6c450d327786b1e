#include "trading/baskets/basketorders/LegOrders.h"

#include "base/Format.h"
#include "trading/baskets/basketorders/Codes.h"
#include "trading/baskets/basketorders/Log.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/TradeValues.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace tt::trading::basketorders {
namespace {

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
        leg.note = leg.limitState != 1 ? "停牌" : mode == LegMode::Close ? "跌停" : "跌停不买";
    }
}

/// A close says only why a leg does not go; the caps on what may be sold are what a close is.
void ApplySellRules(COMBLEG& leg, const COMBTRADERULE& rules, bool closing)
{
    if (rules.notAboveAvailable && leg.orderQty > leg.availableQty) {
        leg.orderQty = leg.availableQty;
        if (!closing)
            leg.note = "不超过可用数卖";
    }
    if (rules.sellAllAvailable) {
        leg.orderQty = leg.availableQty;
        if (!closing)
            leg.note = "按可用数卖";
    }
    if (rules.noSellAtUpperLimit && (leg.limitState == 0 || leg.limitState == 2)) {
        leg.orderQty = 0;
        leg.note = leg.limitState == 2 ? "停牌" : closing ? "涨停" : "涨停不卖";
    }
}

/// A close may sell the odd lot that is all an account holds of a security; a short sale is always in lots.
bool SellsOddLot(const COMBLEG& leg)
{
    return leg.creditDirection != CREDIT_LENDING_SELL && leg.orderQty < kLot && leg.availableQty < kLot;
}

/// The function and credit kind of a side's direction in the rules; 0 when there is none.
std::pair<unsigned, char> FunctionOf(const COMBTRADESET& settings, char side, char round)
{
    if (settings.acctType == ACCT_TYPE_STOCK)
        return {FUN_STOCK_ORDER, 0};
    if (settings.acctType != ACCT_TYPE_CREDIT || (round != COMB_ROUND_OPEN && round != COMB_ROUND_CLOSE))
        return {0, 0};
    const COMBTRADERULE& rules = round == COMB_ROUND_OPEN ? settings.open : settings.close;
    if ((side == SIDE_BUY ? rules.buyDirection : rules.sellDirection) == 0)
        return {FUN_STOCK_ORDER, 0};
    const char creditKind = CreditKindOf(rules, side);
    return {creditKind ? unsigned{FUN_CREDIT_ORDER} : 0u, creditKind};
}

/// Adds to each leg what the service's last call for the account type ordered for it: the open rest of an order whose
/// chase began, or an order placed anew. Gives the codes of those legs. A request that the service left out (its order
/// already chased, its last order's end not yet seen, no price found) placed nothing, and leaves its leg as it was.
std::vector<std::string> ExpectWhatTheServiceTook(const CKCDMgr& service, CCombOrderData& order, int accountType)
{
    std::vector<std::string> codes;
    for (const std::span<const CDZDINFO> taken : {service.GetCDZDInfo(accountType), service.GetBDInfo(accountType)})
        for (const CDZDINFO& step : taken) {
            order.AdjustOutstanding(step.szCode.view(), step.nQty, 0);
            codes.emplace_back(step.szCode.view());
        }
    return codes;
}

/// What a leg still lacks of what it is to reach. An opening leg lacks what its target still wants: the target counts
/// the inventory used, which its filled quantity counts too, so the order quantity alone would chase that inventory
/// short.
std::int64_t Lacking(const COMBLEG& leg)
{
    return leg.round == COMB_ROUND_OPEN ? leg.target - leg.filledQty : leg.orderQty - leg.closedQty;
}

}  // namespace

char CreditKindOf(const COMBTRADERULE& rules, char side)
{
    const bool buys = side == SIDE_BUY;
    switch (buys ? rules.buyDirection : rules.sellDirection) {
    case 1: return buys ? CREDIT_FINANCING_BUY : CREDIT_LENDING_SELL;
    case 2: return buys ? CREDIT_BUY_TO_RETURN : CREDIT_SELL_TO_REPAY;
    default: return 0;
    }
}

int PriceOffsetUnits(int index)
{
    return GetPriceOffsetText(index, OFFSET_TABLE_FLOAT).nCode;
}

int PriceModeCode(int index)
{
    return GetPriceModeText(index, PRICE_TABLE_PLAIN).nCode;
}

std::int32_t WeightTarget(double weight, double amount, double latest, double previousClose)
{
    const double price = latest > 0 ? latest : previousClose;
    // Without a price nothing is sized: such a member stays at 0 for the user to size.
    auto target = price > 0 ? static_cast<std::int64_t>(weight * amount / price) : 0;
    // Less than half a lot still buys one, so that a small weight is not dropped from the basket.
    if (OddLotOf(target) > 0)
        target = std::max(RoundToNearestLot(target), std::int64_t{kLot});
    return static_cast<std::int32_t>(target);
}

bool IsBuyLeg(const COMBLEG& leg)
{
    return leg.side == SIDE_BUY || leg.creditDirection == CREDIT_FINANCING_BUY ||
           leg.creditDirection == CREDIT_BUY_TO_RETURN;
}

std::optional<std::string> LegOrderRefusal(const COMBLEG& leg, const ACCTINFO* account)
{
    return ListedLegRefusal({.code = leg.code.view(),
                             .market = leg.market.view(),
                             .account = account,
                             .price = PriceFromInt(leg.orderPrice),
                             .quantity = leg.orderQty,
                             .sells = !IsBuyLeg(leg),
                             .lendingSale = leg.creditDirection == CREDIT_LENDING_SELL,
                             .available = leg.availableQty});
}

std::int64_t SizedTarget(const COMBLEG& leg, double units)
{
    return static_cast<std::int64_t>(leg.target * units);
}

void ApplyQuantityRules(COMBLEG& leg, const COMBTRADERULE& rules, double units, LegMode mode)
{
    const std::int64_t wanted = SizedTarget(leg, units);
    leg.orderQty = wanted;
    const bool buys = IsBuyLeg(leg);
    const bool closing = mode == LegMode::Close;
    if (buys)
        ApplyBuyRules(leg, rules, wanted, mode);
    else
        ApplySellRules(leg, rules, closing);
    if (OddLotOf(leg.orderQty) > 0 && !(closing && !buys && SellsOddLot(leg)))
        leg.orderQty = RoundUpToLot(leg.orderQty);
    // A sale never goes beyond what may be sold, even if that leaves an odd lot.
    if (!buys && rules.notAboveAvailable)
        leg.orderQty = std::min(+leg.orderQty, +leg.availableQty);
    leg.orderQty = std::max<std::int64_t>(+leg.orderQty, 0);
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

std::optional<UnsentReason> UnsentReasonOf(const SendResult& result, std::span<const COMBLEG> legs, std::size_t leg)
{
    const auto reason = result.ReasonOf(leg);
    // A leg with nothing to order (the holding covers it, a limit holds it) is not refused.
    if (reason == UnsentReason::NoQuantity && legs[leg].orderQty <= 0)
        return std::nullopt;
    return reason;
}

SendResult SendLegOrders(ITradeMgr& orders, HWND replyTo, const LegOrderBatch& batch, std::span<const COMBLEG> legs,
                         int acctType, char side)
{
    const bool buys = side == SIDE_BUY;
    const std::string_view group = legs.empty() ? std::string_view() : legs.front().orderGroup.view();
    if (!batch.function) {
        LogBasket(buys ? Format("买入组合股票委托失败(%d)！", acctType) : Format("卖出组合股票委托失败！%d", acctType),
                  group, true);
        return {};
    }
    const SendResult result = orders.SendOrders(batch.function, replyTo, batch.orders);
    const std::string_view action = buys ? "买入组合股票" : "卖出组合股票";
    // Only what the trading core really sent is logged as sent.
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const COMBLEG& leg = legs[i];
        const auto quantity = static_cast<int>(leg.orderQty);
        if (const auto reason = UnsentReasonOf(result, legs, i))
            LogBasket(Format("%s(%d, %d, 代码：%s, 数量：%d),%s，委托未发送!", action, batch.function, acctType,
                             leg.code.view(), quantity, UnsentText(*reason)),
                      group, true);
        else if (result.sent > 0 && !result.ReasonOf(i))
            LogBasket(Format("%s(%d, %d, 代码：%s, 价格：%0.2f, 数量：%d),请求已发送!", action, batch.function,
                             acctType, leg.code.view(), PriceFromInt(leg.orderPrice), quantity),
                      group);
    }
    if (result.sent == 0)
        LogBasket(Format("%s委托(%d，%d),请求发送失败!", action, batch.function, acctType), group, true);
    return result;
}

void MarkSent(std::span<COMBLEG> legs, const SendResult& result, const DateTime& now)
{
    const std::int32_t stamp = ThirtyDayStamp(now);
    for (std::size_t i = 0; i < legs.size(); ++i) {
        COMBLEG& leg = legs[i];
        const bool goes = result.sent > 0 && !result.ReasonOf(i);
        leg.tracking = goes ? LEG_TRACK_CHASED : LEG_TRACK_NONE;
        leg.outstandingQty = goes ? static_cast<std::int32_t>(leg.orderQty) : 0;
        leg.sendStamp = goes ? stamp : 0;
        if (goes) {
            leg.state = leg.round == COMB_ROUND_CLOSE ? COMB_STATE_CLOSING : COMB_STATE_OPENING;
            leg.status = kLegSent;
        } else if (const auto reason = UnsentReasonOf(result, legs, i)) {
            // As a refusal by the broker shows: no report will ever come for it.
            leg.state = COMB_STATE_REFUSED;
            leg.status = kLegError;
            leg.note = UnsentText(*reason);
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
        KCDINFO entry = CancelEntryOf(row, account);
        entry.nPriceMode = PriceModeCode(buys ? rules.buyPriceMode : rules.sellPriceMode);
        entry.nPriceOffset = PriceOffsetUnits(buys ? rules.buyOffset : rules.sellOffset);
        entries.push_back(entry);
    }
    return entries;
}

std::vector<tagAns_Fun1025> RowsOfUnfinishedLegs(std::span<const tagAns_Fun1025> rows, std::span<const COMBLEG> legs)
{
    const auto finished = [](const COMBLEG& leg) {
        return leg.round == COMB_ROUND_OPEN ? leg.filledQty >= leg.target : leg.pendingCloseQty <= 0;
    };
    std::vector<tagAns_Fun1025> kept;
    for (const tagAns_Fun1025& row : rows) {
        // A code can stand for several legs; the row is kept while any of them is short.
        const bool wanted = std::ranges::any_of(
            legs, [&](const COMBLEG& leg) { return leg.code.view() == row.szCode.view() && !finished(leg); });
        if (wanted)
            kept.push_back(row);
    }
    return kept;
}

bool ChaseLegs(CKCDMgr& service, CCombOrderData& order, std::span<const KCDINFO> entries, KCDMode mode)
{
    if (entries.empty() || !service.KCDOprate(entries, mode))
        return false;
    // Only now, and only what went: the legs must not wait for orders that never went out.
    if (mode != KCD_MODE_CANCEL)
        ExpectWhatTheServiceTook(service, order, entries.front().nAcctType);
    return true;
}

void ApplyChaseResult(CCombOrderData& order, const KCDINFO& entry, ChaseResult result)
{
    const auto* row = std::get_if<tagAns_Fun1025>(&entry.szOrderRow);
    if (!row || row->nOrderQty == 0)
        return;
    order.AdjustOutstanding(row->szCode.view(), row->nOrderQty, result == ChaseResult::QuantityDiffers ? 0 : 1);
}

std::uint8_t MarketFromCode(std::string_view market)
{
    struct Market {
        std::string_view text;
        std::uint8_t number;
    };
    static constexpr Market kMarkets[] = {{"SZT", 2}, {"SZ", 0}, {"SH", 1}, {"SP", 7}, {"CF", 10}};
    for (const Market& known : kMarkets)
        if (market.starts_with(known.text))
            return known.number;
    return 0;
}

bool IsLegOrderPending(const CombLeg& leg, std::span<const tagAns_Fun1025> rows, std::int32_t now, int& remaining)
{
    remaining = 0;
    if (leg.row.tracking == LEG_TRACK_NONE)
        return false;
    // A refused order never worked: the leg's last order is the last one that was not refused.
    const auto last = std::ranges::find_if(leg.reports | std::views::reverse,
                                           [](const LEGORDERREPORT& sent) { return !IsRefused(sent.report); });
    if (leg.row.tracking == LEG_TRACK_WORKING && last != leg.reports.rend()) {
        const std::string_view contract = last->report.szContractNo.view();
        const auto working = std::ranges::find_if(rows, [&](const tagAns_Fun1025& row) {
            return row.szContractNo.view() == contract && row.szCode == leg.row.code;
        });
        if (working != rows.end()) {
            remaining = working->nOrderQty - working->nDealQty;
            return false;
        }
    }
    return basketorders::IsLegOrderPending(leg.row.sendStamp, now);
}

std::int64_t ChaseQuantity(const COMBLEG& leg, int remaining, int today)
{
    const std::int64_t lacking = Lacking(leg);
    std::int64_t quantity = 0;
    if (leg.tracking == LEG_TRACK_WORKING) {
        if (remaining > 0)
            quantity = remaining;
        else if (leg.round == COMB_ROUND_OPEN && leg.openDate != today)
            quantity = lacking;
        else if (leg.round == COMB_ROUND_CLOSE && leg.closeDate != today)
            quantity = leg.filledQty - leg.closedQty;
    } else {
        quantity = lacking;
    }
    if (quantity <= 0)
        return 0;
    // A sale of held shares may also sell those of its working order, which the chase cancels first.
    if (leg.side == SIDE_SELL && leg.creditDirection != CREDIT_LENDING_SELL)
        return SaleOfRest(quantity, leg.availableQty + (leg.tracking == LEG_TRACK_WORKING ? remaining : 0));
    quantity = RoundUpToLot(quantity);
    if (leg.side == SIDE_SELL && quantity > leg.availableQty)
        quantity = leg.tracking == LEG_TRACK_WORKING ? remaining : leg.availableQty;
    return std::max<std::int64_t>(quantity, 0);
}

ChaseOutcome ReorderUnfilled(CKCDMgr& service, CCombOrderData& order, std::span<const CombLeg> legs,
                             std::span<const tagAns_Fun1025> rows, const ACCTINFO& account, const COMBTRADERULE& rules,
                             std::string_view batchCode, const DateTime& now)
{
    struct Chase {
        KCDINFO entry;
        std::vector<struExchangeOrderInfo> reports;
    };
    std::vector<Chase> chases;
    // A leg that the account cannot trade now (logged out, no shareholder account of its market) waits for nothing:
    // it is named with its reason.
    std::vector<RefusedOrder> refused;
    const std::int32_t stamp = ThirtyDayStamp(now);
    for (const CombLeg& leg : legs) {
        if (Lacking(leg.row) > 0)
            if (auto why = AccountRefusal(account, leg.row.code.view(), leg.row.market.view())) {
                refused.push_back({Format("%s %s", leg.row.code.view(), leg.row.name.view()), std::move(*why)});
                continue;
            }
        int remaining = 0;
        if (IsLegOrderPending(leg, rows, stamp, remaining) || leg.row.orderPrice <= 0 || leg.reports.empty())
            continue;
        const std::int64_t quantity = ChaseQuantity(leg.row, remaining, now.date);
        if (quantity <= 0)
            continue;
        const bool buys = leg.row.side == SIDE_BUY;
        tagAns_Fun1025 row;
        row.cMarket = MarketFromCode(leg.row.market.view());
        row.cBsType = leg.row.side;
        row.cBsSubType = account.nAcctType == ACCT_TYPE_STOCK ? 0 : leg.row.creditDirection;
        row.szCode = leg.row.code.view();
        row.szName = leg.row.name.view();
        row.nOrderQty = static_cast<std::int32_t>(quantity);
        row.nOrderPrice = leg.row.orderPrice;
        row.szOrderGroup = batchCode;
        Chase chase{.entry = CancelEntryOf(row, account)};
        chase.entry.nPriceMode = PriceModeCode(buys ? rules.buyPriceMode : rules.sellPriceMode);
        chase.entry.nPriceOffset = PriceOffsetUnits(buys ? rules.buyOffset : rules.sellOffset);
        for (const LEGORDERREPORT& sent : leg.reports)
            chase.reports.push_back(sent.report);
        chases.push_back(std::move(chase));
    }
    ChaseOutcome outcome;
    const auto tellRefused = [&](std::span<const RefusedOrder> named) {
        outcome.message =
            Format("%s%s\r\n\r\n%s", outcome.requests > 0 ? Format("已追单%d笔。", outcome.requests) : std::string(),
                   kRefusedOrders, RefusedOrderLines(named));
    };
    if (chases.empty()) {
        if (refused.empty())
            outcome.message = kReportsPending;
        else
            tellRefused(refused);
        return outcome;
    }
    std::vector<KCDINFO> entries;
    for (Chase& chase : chases) {
        chase.entry.pReports = chase.reports;
        entries.push_back(chase.entry);
    }
    if (!service.KCDOprate(entries, KCD_MODE_REORDER)) {
        outcome.message = kChaseFailed;
        return outcome;
    }
    // Only what the service ordered is expected now, and only its legs are chased.
    const std::vector<std::string> taken = ExpectWhatTheServiceTook(service, order, account.nAcctType);
    const auto chased = [&](const CombLeg& leg) {
        return std::ranges::find(taken, leg.row.code.view()) != taken.end();
    };
    order.UpdateLegs([&](std::vector<CombLeg>& own) {
        for (CombLeg& leg : own)
            if (chased(leg)) {
                leg.row.tracking = LEG_TRACK_CHASED;
                leg.row.sendStamp = stamp;
                leg.row.chaseState = 1;
                leg.row.status = kLegChased;
                leg.sentBeforeRead = false;
            }
    });
    outcome.requests = static_cast<int>(std::ranges::count_if(legs, chased));
    // What was refused for a reason that still holds stayed back: it is named with its reason.
    const auto keptBack = service.GetKeptBack(account.nAcctType);
    refused.insert(refused.end(), keptBack.begin(), keptBack.end());
    if (!refused.empty())
        tellRefused(refused);
    else if (outcome.requests == 0)
        outcome.message = kReportsPending;
    else if (outcome.requests < static_cast<int>(legs.size()))
        outcome.message = Format("已追单%d笔，部分委托信息尚未返回，请稍后再试！", outcome.requests);
    return outcome;
}

std::vector<KCDINFO> MakeCancelEntries(std::span<const COMBLEG> legs, std::span<const tagAns_Fun1025> rows,
                                       const ACCTINFO& account)
{
    std::vector<KCDINFO> entries;
    for (const COMBLEG& leg : legs) {
        const auto row =
            std::ranges::find_if(rows, [&](const tagAns_Fun1025& working) { return working.szCode == leg.code; });
        if (row == rows.end())
            continue;
        entries.push_back(CancelEntryOf(*row, account));
    }
    return entries;
}

}  // namespace tt::trading::basketorders
