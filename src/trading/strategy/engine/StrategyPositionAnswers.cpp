// How a position follows the broker's answers: its order reports, deals, cancellable orders, orders of the day and
// holdings, and the status and figures of its legs that they give.

#include "trading/strategy/engine/StrategyPosition.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/LegChecks.h"
#include "trading/orderpricing/api/OrderPrice.h"
#include "trading/strategy/engine/Rules.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace tt::strategy {

using trading::kOutcomeUnknown;

namespace {

/// The quantity of the phase that is still to trade.
int LeftInPhase(const STRATEGYTLLEG& row, int phase)
{
    // A phase that is not an opening one reads toCloseQty, so ApplyDeals and UpdateLegStatus can
    // ask one question in both directions. Zero or less means that the leg has nothing left to
    // trade.
    return IsOpening(phase) ? row.toOpenQty : row.toCloseQty;
}

}  // namespace

// Returns 2 when the account is not up, leaving orders, deals and legs untouched, and 0 once the
// answers are applied. The steps build on one another: reports create the order records, deals and
// lists are matched against those records, and the status is worked out last from the resulting
// quantities.
int StrategyPosition::Refresh(const BrokerAnswers& answers, int linkStatus)
{
    {
        const std::scoped_lock lock(m_lock);
        // What it shows of its orders is what it knew before its account logged out, which it says.
        m_accountDown = linkStatus == LINK_STATUS_LOGGED_IN ? ACCOUNT_UP
                        : linkStatus == LINK_STATUS_DOWN    ? ACCOUNT_LINK_LOST
                                                            : ACCOUNT_LOGGED_OUT;
        if (m_accountDown != ACCOUNT_UP)
            return 2;
        // Reports come first because CountDeals finds a leg's deals through the contract numbers
        // of its order records. An order without a record yet would have its deals passed over in
        // this round.
        ApplyReports(answers.reports);
        const std::vector<std::size_t> neverWent =
            m_readFromFile ? TakeUpDayOrders(answers.orders) : std::vector<std::size_t>{};
        ApplyDeals(answers.deals);
        ApplyCancellable(answers.cancellable);
        // What is on order is what the account has filled and still works, once both are read.
        for (const std::size_t i : neverWent)
            TakeBackUnsent(m_legs[i]);
        EndEarlierDays();
        ApplyTodayOrders(answers.orders);
        ApplyPositions(answers.holdings);
        // Runs after every step that can change filledQty, onOrderQty or lastReport, since it
        // derives the status, the figures and the release of a leg from them.
        UpdateLegStatus();
        // Read back, the position knows its progress once the account has told its deals and orders of the day.
        // One whose legs are not known stays so.
        if (answers.answered && !m_legs.empty())
            m_ordersUnread = false;
    }
    // Observers are told after the block above has released m_lock, so a handler that reads the
    // position back does not meet a lock still held by this call.
    if (m_observed && m_services.notify) {
        for (const CurTLChange change : {CUR_TL_CANCELLABLE, CUR_TL_TODAY_ORDERS, CUR_TL_LEGS})
            m_services.notify(STRATEGY_EVENT_CUR_TL_CHANGED, change);
    }
    return 0;
}

// Takes each report once for the leg with its code, tag and direction. A report whose result is
// still empty is passed over without a record, so it can be taken in a later round when the result
// is there.
void StrategyPosition::ApplyReports(const std::vector<struExchangeOrderInfo>& reports)
{
    for (TLLeg& leg : m_legs) {
        STRATEGYTLLEG& row = leg.row;
        for (const struExchangeOrderInfo& report : reports) {
            if (report.szCode.view() != row.code.view() || report.szOrderGroup.view() != row.orderTag.view() ||
                report.cDirection != row.side || report.szResult.empty())
                continue;
            // The same reports can be handed in at every refresh, so one already recorded must be
            // recognised. Without this a refusal would take its quantity off onOrderQty again each
            // time. The result is part of the comparison, so a contract number that comes back
            // with a different result counts as a new report.
            const bool seen = std::ranges::any_of(leg.orders, [&](const TLOrderRecord& record) {
                return record.report.szContractNo.view() == report.szContractNo.view() &&
                       record.report.szResult.view() == report.szResult.view() && record.report.nDate == report.nDate &&
                       record.report.nTime == report.nTime;
            });
            if (seen)
                continue;
            TakeReport(leg, report, true);
        }
    }
}

// Records one report and moves the leg's state by its result. A refusal takes its quantity off
// what is on order, but not below what is filled: with 1000 on order, 300 filled and 800 refused,
// 200 would remain, so 300 is kept. Without sentThisRun the effect is the same, but nothing is
// logged.
void StrategyPosition::TakeReport(TLLeg& leg, const struExchangeOrderInfo& report, bool sentThisRun)
{
    STRATEGYTLLEG& row = leg.row;
    TLOrderRecord record{.report = report};
    const bool accepted = report.szResult == TRADE_RESULT_OK;
    if (accepted) {
        row.orderState = LEG_ACCEPTED;
        // The outstanding quantity marks the record as still open to a cancellation;
        // SettleCancelled ignores records where it is zero.
        record.outstandingQty = report.nOrderQty;
        // A leg is closing from the first closing order that the broker took; one it refused is not.
        if (m_head.phase == TL_CLOSING && row.closeDate == 0) {
            // Guarded by closeDate being zero, so later closing orders of the leg keep the time of
            // the first.
            const DateTime now = Clock::Now();
            row.closeDate = now.date;
            row.closeTime = now.time;
        }
        if (sentThisRun)
            m_services.log(Format("证券(代码:%s 委托合同号:%s 委托数量:%d 委托价格:%s)委托成功", report.szCode.view(),
                                  report.szContractNo.view(), report.nOrderQty,
                                  orderpricing::OrderPriceText(report.nOrderPrice, report.szCode.view())),
                           report.szOrderGroup.view(), false);
    } else if (report.szResult == TRADE_RESULT_REFUSED) {
        // Only this order comes off: another of the leg may still work at the broker, and is followed on.
        row.onOrderQty = std::max<int>(+row.filledQty, row.onOrderQty - report.nOrderQty);
        row.orderState = row.FreeUnlessWorking();
        row.sendTime = 0;
        if (sentThisRun)
            m_services.log(Format("证券[代码:%s, 错误:%s]委托失败", report.szCode.view(), report.szErrorText.view()),
                           report.szOrderGroup.view(), true);
    }
    // A result that is neither accepted nor refused is recorded as well, with nothing outstanding
    // and the leg's order state unchanged.
    leg.orders.push_back(record);
    row.lastReport = report;
    // Any report ends the doubt about the order. UpdateLegStatus tests outcomeUnknown before it
    // looks at the report, so a flag left set would hide the report's result.
    leg.outcomeUnknown = leg.cutAfterCancel = false;
    leg.sentBeforeRead = false;
}

// Takes the unfilled part of an accepted order off what is on order. With 1000 ordered, 400 filled
// and 600 cancelled, onOrderQty falls to 400; that equals filledQty, and UpdateLegStatus then
// frees the leg.
void StrategyPosition::SettleCancelled(TLLeg& leg, TLOrderRecord& record, int quantity)
{
    if (leg.row.orderState != LEG_ACCEPTED || record.outstandingQty <= 0 || quantity <= 0)
        return;
    // Zeroing this makes the settlement happen once per record, although the same cancellation may
    // appear in both the deals and the orders of the day, and again at each refresh.
    record.outstandingQty = 0;
    leg.row.onOrderQty -= quantity;
    leg.row.sendTime = 0;
}

void StrategyPosition::ApplyDeals(const std::vector<tagAns_Fun1027>& deals)
{
    // The phase is read once, so one pass counts all legs under the same phase and moves the
    // position on by one phase at most.
    const int phase = m_head.phase;
    const auto byContract = trading::ByContract(deals);
    // Legs with nothing left are skipped. TakeFill raises openedLegs or closedLegs when a leg gets
    // there, so counting such a leg again would raise the counter twice.
    for (TLLeg& leg : m_legs)
        if (LeftInPhase(leg.row, phase) > 0)
            TakeFill(leg.row, CountDeals(leg, byContract), phase);
    const int legs = static_cast<int>(m_legs.size());
    // A position whose legs are not known is done with nothing.
    if (legs == 0)
        return;
    const bool anyLeft = std::ranges::any_of(m_legs, [&](const TLLeg& leg) { return LeftInPhase(leg.row, phase) > 0; });
    if (phase == TL_OPENING && m_head.openedLegs >= legs && !anyLeft) {
        m_head.phase = TL_OPENED;
    } else if (phase == TL_CLOSING && m_head.closedLegs >= legs && !anyLeft) {
        const DateTime now = Clock::Now();
        m_head.phase = TL_CLOSED;
        m_head.closeDate = now.date;
        m_head.closeTime = now.time;
    }
}

// Adds up the fill of all the leg's orders from zero, so the result replaces the earlier figures
// and repeated refreshes do not inflate them. On the way it caches new deals in m_deals and
// settles cancelled or rejected orders.
StrategyPosition::LegFill StrategyPosition::CountDeals(TLLeg& leg, const trading::RowsByText<tagAns_Fun1027>& deals)
{
    const int today = Clock::Today();
    const std::string_view tag = m_head.orderTag.view();
    const STRATEGYTLLEG& row = leg.row;
    LegFill fill;
    const auto count = [&](const tagAns_Fun1027& deal) {
        fill.quantity += deal.nDealQty;
        // Prices are whole numbers scaled by kPriceScale. The cast comes first so that the product
        // is formed as a double and not in integers.
        fill.amount += static_cast<double>(deal.nDealQty) * deal.nDealPrice / kPriceScale;
        fill.fees += deal.dFee;
    };
    for (TLOrderRecord& record : leg.orders) {
        // The position's tag is compared as well as contract and code, so deals under another tag
        // are not counted even where contract numbers agree.
        const auto ours = [&](const tagAns_Fun1027& deal) {
            return SameContract(deal.szContractNo, record.report.szContractNo) &&
                   deal.szCode.view() == row.code.view() && deal.szOrderGroup.view() == tag;
        };
        // The deals of an earlier day are only in the cache now, each of them: an order may fill in several.
        bool earlier = false;
        for (const tagAns_Fun1027& deal : m_deals) {
            // Today's deals are skipped in the cache because the broker's list below supplies
            // them; counting both would double them. The deal must also be of the order's own
            // date, which keeps apart equal contract numbers of different days.
            if (!ours(deal) || deal.nDealDate == today || deal.nDealDate != record.report.nDate ||
                deal.cOrderCategory != CATEGORY_NORMAL)
                continue;
            // The first cached deal replaces the stored quantity and later ones add to it. Deals
            // of 300 and 200 give 500, and give 500 again at the next refresh.
            record.filledQty = (earlier ? +record.filledQty : 0) + deal.nDealQty;
            record.fillPrice = deal.nDealPrice;
            record.dealSecondPrice = deal.nOrderPrice;
            record.dealCancelledValue = deal.nCancelQty;
            count(deal);
            earlier = true;
        }
        // A record filled from the cache is complete, so the broker's current list is not searched
        // for it.
        if (earlier)
            continue;
        if (EndedWithItsDay(record))
            continue;
        deals.ForEach(record.report.szContractNo.view(), [&](const tagAns_Fun1027& deal) {
            if (!ours(deal))
                return;
            if (deal.cOrderCategory == CATEGORY_NORMAL) {
                count(deal);
                // A normal deal is counted whether cached or not, but stored once, identified by
                // code, contract number and deal number. The stored copy is what the loop above
                // reads when the deal's day has passed.
                const bool cached = std::ranges::any_of(m_deals, [&](const tagAns_Fun1027& held) {
                    return held.szCode.view() == deal.szCode.view() &&
                           held.szContractNo.view() == deal.szContractNo.view() &&
                           held.szDealNo.view() == deal.szDealNo.view();
                });
                if (!cached)
                    m_deals.push_back(deal);
            } else if (deal.cOrderCategory == CATEGORY_CANCEL) {
                // The cancelled quantity may stand in either field and with either sign, so the
                // larger magnitude is taken: -600 and 0 give 600.
                SettleCancelled(leg, record, std::max(std::abs(deal.nDealQty), std::abs(deal.nCancelQty)));
            } else if (deal.cOrderCategory == CATEGORY_REJECTED) {
                SettleCancelled(leg, record, deal.nOrderQty);
            }
        });
    }
    return fill;
}

// Overwrites the leg's figures for the phase with the recounted totals. Opening with a target of
// 1000 and 600 filled for 6060 leaves 400 to open, 600 to close and an average of 10.1. A fill
// beyond the target leaves zero, not a negative remainder.
void StrategyPosition::TakeFill(STRATEGYTLLEG& row, const LegFill& fill, int phase)
{
    row.filledQty = fill.quantity;
    if (IsOpening(phase)) {
        row.openedQty = fill.quantity;
        row.openAmount = fill.amount;
        row.openFees = fill.fees;
        row.toOpenQty = std::max(row.targetQty - row.openedQty, 0);
        row.toCloseQty = std::max(row.openedQty - row.closedQty, 0);
        row.openAvgPrice = fill.quantity > 0 ? fill.amount / fill.quantity : 0;
        // Relies on ApplyDeals calling this for unfinished legs, so that the counter rises once
        // when the leg completes.
        if (row.toOpenQty == 0)
            ++m_head.openedLegs;
    } else {
        row.closedQty = fill.quantity;
        row.closeAmount = fill.amount;
        row.closeFees = fill.fees;
        row.toCloseQty = std::max(row.openedQty - row.closedQty, 0);
        row.closeAvgPrice = fill.quantity > 0 ? fill.amount / fill.quantity : 0;
        if (row.toCloseQty == 0)
            ++m_head.closedLegs;
    }
}

void StrategyPosition::ApplyCancellable(const std::vector<tagAns_Fun1025>& rows)
{
    // Rebuilt at every refresh, so an order that the broker no longer lists as cancellable
    // disappears.
    m_cancellable.clear();
    // A record whose day has ended is given an empty span, so a row of today with the same
    // contract number is not taken for it.
    for (const TLLeg& leg : m_legs)
        for (const TLOrderRecord& record : leg.orders)
            for (const tagAns_Fun1025& row : EndedWithItsDay(record) ? std::span<const tagAns_Fun1025>() : rows) {
                const bool ours = SameContract(row.szContractNo, record.report.szContractNo) &&
                                  row.szCode.view() == leg.row.code.view() && row.cMarket == record.report.cMarket;
                const bool held = std::ranges::any_of(m_cancellable, [&](const tagAns_Fun1025& kept) {
                    return kept.szContractNo.view() == row.szContractNo.view();
                });
                // The copy carries the position's own tag, whatever the broker's row had there. A
                // contract number already kept is not added again.
                if (ours && !held) {
                    tagAns_Fun1025 kept = row;
                    kept.szOrderGroup = m_head.orderTag;
                    m_cancellable.push_back(kept);
                }
            }
}

// Unlike the cancellable orders, this list is added to and not cleared, so orders that have left
// the broker's list stay shown.
void StrategyPosition::ApplyTodayOrders(const std::vector<tagAns_Fun1024>& rows)
{
    const int today = Clock::Today();
    for (TLLeg& leg : m_legs)
        for (TLOrderRecord& record : leg.orders)
            for (const tagAns_Fun1024& row : EndedWithItsDay(record) ? std::span<const tagAns_Fun1024>() : rows) {
                if (!SameContract(row.szContractNo, record.report.szContractNo) ||
                    row.szCode.view() != leg.row.code.view() || row.cMarket != record.report.cMarket)
                    continue;
                const auto held = std::ranges::find_if(m_todayOrders, [&](const tagAns_Fun1024& kept) {
                    return kept.szCode.view() == row.szCode.view() &&
                           kept.szContractNo.view() == row.szContractNo.view();
                });
                // An order held with today's date is replaced by the newer row; one held from an
                // earlier day stays as it was.
                if (held == m_todayOrders.end())
                    m_todayOrders.push_back(row);
                else if (held->nOrderDate == today)
                    *held = row;
                // The deals have been applied before this. A cancellation they already settled
                // left nothing outstanding, so telling it again here has no effect.
                if (row.cOrderCategory == CATEGORY_CANCEL)
                    SettleCancelled(leg, record, std::abs(row.nCancelQty));
                else if (row.cOrderCategory == CATEGORY_REJECTED)
                    SettleCancelled(leg, record, std::abs(row.nOrderQty));
            }
}

void StrategyPosition::ApplyPositions(const std::vector<tagAns_Fun1023_1>& rows)
{
    for (TLLeg& leg : m_legs) {
        // Cleared before the search, so a code missing from the holdings shows zero and not the
        // figures of the last refresh. The first row with the code is used.
        leg.row.holdingQty = 0;
        leg.row.holdingValue = 0;
        const auto found = std::ranges::find_if(
            rows, [&](const tagAns_Fun1023_1& position) { return position.szCode.view() == leg.row.code.view(); });
        if (found != rows.end()) {
            leg.row.holdingQty = found->nHoldQty;
            leg.row.holdingValue = found->dMarketValue;
        }
    }
}

// With 1000 opened and 600 ordered by this close, 600 closed meets the order while 400 are left to
// close, so the leg counts as held over.
bool StrategyPosition::HeldOver(const STRATEGYTLLEG& row) const
{
    // Ordered by this close, all of it done, and more held than it ordered: shares bought today wait for tomorrow.
    return row.orderTag.view() == m_head.orderTag.view() && row.orderState == LEG_FREE &&
           row.closedQty >= row.orderQty && row.toCloseQty > 0;
}

void StrategyPosition::UpdateLegStatus()
{
    const int today = Clock::Today();
    const int phase = m_head.phase;
    const bool opening = IsOpening(phase);
    const FEERATEALLDATA rates = m_services.feeRates();
    for (TLLeg& leg : m_legs) {
        STRATEGYTLLEG& row = leg.row;
        const double price = m_services.lastPrice(row);
        // A leg closed whole is what its deals gave, whatever the price is now.
        const bool closedWhole = !opening && row.openedQty > 0 && row.closedQty >= row.openedQty;
        // Written as a negation so that a price that is not a number counts as no price too. A leg
        // closed whole goes on without a price, since its figures come from its deals.
        if (!(price > 0) && !closedWhole) {
            row.marketValue = row.fees = row.profit = 0;
            continue;
        }
        // Values what is still open: at 10.5, with 1000 opened and 400 closed, that is 6300.
        row.marketValue = closedWhole ? 0 : price * (row.openedQty - row.closedQty);
        // Its fees are those that the broker charged, where its deals told them; else estimated at what it closed at.
        const double feePrice = closedWhole ? row.closeAmount / row.closedQty : price;
        // Opening fees above zero are taken as the sign that the deals carried the broker's fees.
        // The division above is sound because closedWhole requires closedQty to be at least a
        // positive openedQty.
        row.fees = closedWhole && row.openFees > 0 ? row.openFees + row.closeFees
                                                   : CalcLegFee(row, feePrice, phase, today, rates);
        const std::string_view kind = GetTradeKindText(row.side, row.creditKind);
        const std::string_view done = opening ? "开仓完成" : "平仓完成";
        const std::string_view going = opening ? "正在开仓-" : "正在平仓-";
        const bool nothingLeft = LeftInPhase(row, phase) <= 0;
        // The opening's reports say nothing of the close: a leg that opened nothing has nothing to close.
        const bool reportOfPhase = row.lastReport.szOrderGroup.view() == row.orderTag.view();
        // The first branch that fits wins, so the order matters: an unknown outcome outranks being
        // held over, and both outrank a refusal. An accepted report with quantity left falls
        // through to the last branch, which adds the trade kind; accepted with nothing left is
        // done.
        if (opening && row.targetQty <= 0)
            row.status = done;
        else if (leg.outcomeUnknown)
            row.status = leg.cutAfterCancel ? trading::kChaseCutShort : kOutcomeUnknown;
        else if (!opening && HeldOver(row))
            row.status = trading::HeldOverText(row.toCloseQty, m_head.closeDate, today);
        else if (reportOfPhase && row.lastReport.szResult == TRADE_RESULT_REFUSED)
            row.status = RefusedStatus(row, opening);
        else if (reportOfPhase ? row.lastReport.szResult != TRADE_RESULT_OK : !nothingLeft)
            row.status = going;
        else if (nothingLeft) {
            row.status = done;
            if (opening)
                row.toCloseQty = row.openedQty;
        } else
            row.status = Format("%s%s", going, kind);
        if (opening)
            row.openAvgPrice = row.openedQty > 0 ? row.openAmount / row.openedQty : 0;
        else
            row.closeAvgPrice = row.closedQty > 0 ? row.closeAmount / row.closedQty : 0;
        // A long position gains with the price; closing it is the sale.
        const bool gainsWithPrice = (opening ? SIDE_BUY : SIDE_SELL) == row.side;
        // Bought for 10000, 400 of 1000 sold for 4200, the rest worth 6300 and fees of 20 give
        // 480. For a short leg with the same amounts, 10000 - 6300 - 4200 - 20 gives -520.
        row.profit = gainsWithPrice ? row.marketValue + row.closeAmount - row.openAmount - row.fees
                                    : row.openAmount - row.marketValue - row.closeAmount - row.fees;
        // All that is still on order has been filled, either because the orders filled whole or
        // because cancelled parts were taken off, so the leg no longer has an order working.
        if (row.filledQty == row.onOrderQty && row.orderState == LEG_ACCEPTED)
            row.orderState = LEG_FREE;
    }
}

// Without an account the lists are empty and answered is false, which keeps Refresh from clearing
// m_ordersUnread on the strength of empty lists.
BrokerAnswers ReadBrokerAnswers(const std::shared_ptr<trading::IDataMgr>& queries)
{
    // Without an account, nothing is known of the orders.
    if (!queries)
        return {.answered = false};
    // The order reports are read at once; the lists are asked again, which the manager keeps to one request each
    // while an answer is on its way.
    for (const auto& [function, sub] : {std::pair{FUN_EXCHANGE_ORDER_INFO, 0},
                                        {FUN_TODAY_ORDERS, 0},
                                        {FUN_CANCELLABLE_ORDERS, 0},
                                        {FUN_TODAY_DEALS, 0},
                                        {FUN_FUNDS_AND_POSITIONS, SUB_POSITIONS}})
        queries->SendRequest(function, sub);
    // Both the orders and the deals of the day must have been answered, because Refresh needs the
    // two together before it treats a position read from file as up to date.
    return {.reports = queries->Rows<struExchangeOrderInfo>(),
            .deals = queries->Rows<tagAns_Fun1027>(),
            .cancellable = queries->Rows<tagAns_Fun1025>(),
            .orders = queries->Rows<tagAns_Fun1024>(),
            .holdings = queries->Rows<tagAns_Fun1023_1>(),
            .answered = queries->Answered(FUN_TODAY_ORDERS) && queries->Answered(FUN_TODAY_DEALS)};
}

}  // namespace tt::strategy
