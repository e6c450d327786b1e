// How a position takes up what its account did: the orders of the day that a position read back finds, and the legs
// made again from the orders and past deals under its tag when its detail was lost.

#include "trading/strategy/engine/StrategyPosition.h"

#include "base/Clock.h"
#include "trading/core/api/AccountKinds.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/PastDeals.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/strategy/engine/Rules.h"

#include <algorithm>
#include <span>

namespace tt::strategy {

using trading::ReportOfDayOrder;

namespace {

/// The list of a leg by the side of its opening: the buys long, the sales short.
LegList ListOfOpening(char side)
{
    return side == SIDE_SELL ? LEG_LIST_SHORT : LEG_LIST_LONG;
}

/// The orders of the day, each once: the account's list may hold one twice, as an answer and as a push, and the later
/// row is the newer.
std::vector<tagAns_Fun1024> OncePerOrder(std::span<const tagAns_Fun1024> listed)
{
    std::vector<tagAns_Fun1024> orders;
    for (const tagAns_Fun1024& order : listed) {
        const auto same = std::ranges::find_if(orders, [&](const tagAns_Fun1024& kept) {
            return SameContract(kept.szContractNo, order.szContractNo) && kept.nOrderDate == order.nOrderDate;
        });
        if (same == orders.end())
            orders.push_back(order);
        else
            *same = order;
    }
    return orders;
}

}  // namespace

bool StrategyPosition::TakeUpLegs(std::span<const tagAns_Fun1024> listed, std::span<const tagAns_Fun1031> pastDeals)
{
    const std::vector<tagAns_Fun1024> orders = OncePerOrder(listed);
    const std::scoped_lock lock(m_lock);
    const std::string opening = MakeOrderTag(m_head.sequence, TL_OPENING);
    const std::string closing = MakeOrderTag(m_head.sequence, TL_CLOSING);
    const int today = Clock::Today();
    m_legs.clear();
    m_deals.clear();
    // One leg for each security and side that the opening ordered, the buys long and the sales short.
    const auto legOf = [&](const auto& order) -> TLLeg& {
        const auto same = [&](const TLLeg& leg) {
            return leg.row.code.view() == order.szCode.view() && leg.row.list == ListOfOpening(order.cBsType);
        };
        if (const auto leg = std::ranges::find_if(m_legs, same); leg != m_legs.end())
            return *leg;
        STRATEGYTLLEG& row = m_legs.emplace_back().row;
        row.code = order.szCode.view();
        row.name = order.szName.view();
        row.market = trading::GetQuoteMarketCode(order.cMarket);
        row.side = order.cBsType;
        // A short sale on credit is bought back to return the shares, not sold back.
        row.creditKind = order.cBsSubType;
        row.list = ListOfOpening(order.cBsType);
        row.orderTag = opening;
        row.openDate = m_head.openDate;
        row.openTime = m_head.openTime;
        return m_legs.back();
    };
    // What an earlier day filled: the deals of those days that the account made under the batch. Its orders ended
    // with their day; each is a record of the leg, its deals kept as a position read back keeps them.
    for (const tagAns_Fun1031& deal : pastDeals) {
        if (!trading::IsPastDealUnder(deal, opening, today))
            continue;
        TLLeg& leg = legOf(deal);
        if (TakePastDeal(leg, deal))
            leg.row.targetQty += deal.nOrderQty;
        leg.row.openedQty += deal.nDealQty;
        leg.row.openAmount += static_cast<double>(deal.nDealQty) * deal.nDealPrice / kPriceScale;
        leg.row.openFees += deal.dFee;
    }
    // What went out today is what the leg was to open; the day's orders and deals tell what it did.
    for (const tagAns_Fun1024& order : orders) {
        if (order.szOrderGroup.view() != opening)
            continue;
        TLLeg& leg = legOf(order);
        leg.row.orderState = LEG_ACCEPTED;
        if (order.cOrderCategory != CATEGORY_REJECTED) {
            leg.row.targetQty += order.nOrderQty;
            leg.row.onOrderQty += order.nOrderQty;
        }
    }
    if (m_legs.empty()) {
        // Its legs are not known: nothing of it reads as a figure, nor closes.
        m_ordersUnread = true;
        return false;
    }
    for (TLLeg& leg : m_legs) {
        STRATEGYTLLEG& row = leg.row;
        row.toOpenQty = std::max(row.targetQty - row.openedQty, 0);
        row.toCloseQty = row.openedQty;
        row.openAvgPrice = row.openedQty > 0 ? row.openAmount / row.openedQty : 0;
        if (IsOpening(m_head.phase))
            row.filledQty = row.openedQty;
    }
    if (!IsOpening(m_head.phase))
        TakeUpClosing(closing, orders, pastDeals);
    m_head.longCount = static_cast<std::int32_t>(
        std::ranges::count(m_legs, +LEG_LIST_LONG, [](const TLLeg& leg) { return +leg.row.list; }));
    m_head.shortCount = static_cast<std::int32_t>(m_legs.size()) - m_head.longCount;
    m_head.openedLegs = m_head.closedLegs = 0;
    const DateTime now = Clock::Now();
    m_readFromFile = {now.date, now.time};
    m_ordersUnread = true;
    return true;
}

void StrategyPosition::TakeUpClosing(std::string_view closing, std::span<const tagAns_Fun1024> orders,
                                     std::span<const tagAns_Fun1031> pastDeals)
{
    // A leg closing takes the side and credit kind of its closing orders, and only those as its records.
    const auto closingLeg = [&](const auto& order) -> TLLeg* {
        if (order.szOrderGroup.view() != closing)
            return nullptr;
        for (TLLeg& leg : m_legs) {
            STRATEGYTLLEG& row = leg.row;
            if (row.code.view() != order.szCode.view() || row.list == ListOfOpening(order.cBsType))
                continue;
            if (row.orderTag.view() != closing) {
                row.orderTag = closing;
                row.side = order.cBsType;
                row.creditKind = order.cBsSubType;
                row.closeDate = m_head.closeDate;
                row.closeTime = m_head.closeTime;
                row.onOrderQty = 0;
                leg.orders.clear();
            }
            return &leg;
        }
        return nullptr;
    };
    const int today = Clock::Today();
    for (const tagAns_Fun1031& deal : pastDeals) {
        if (!trading::IsPastDealUnder(deal, closing, today))
            continue;
        if (TLLeg* leg = closingLeg(deal)) {
            if (TakePastDeal(*leg, deal))
                leg->row.orderQty += deal.nOrderQty;
            leg->row.closedQty += deal.nDealQty;
            leg->row.closeAmount += static_cast<double>(deal.nDealQty) * deal.nDealPrice / kPriceScale;
            leg->row.closeFees += deal.dFee;
        }
    }
    for (const tagAns_Fun1024& order : orders)
        if (TLLeg* leg = closingLeg(order); leg && order.cOrderCategory != CATEGORY_REJECTED) {
            leg->row.orderState = LEG_ACCEPTED;
            leg->row.orderQty += order.nOrderQty;
            leg->row.onOrderQty += order.nOrderQty;
        }
    for (TLLeg& leg : m_legs) {
        STRATEGYTLLEG& row = leg.row;
        row.filledQty = row.closedQty;
        row.toCloseQty = std::max(row.openedQty - row.closedQty, 0);
        row.closeAvgPrice = row.closedQty > 0 ? row.closeAmount / row.closedQty : 0;
    }
}

bool StrategyPosition::TakePastDeal(TLLeg& leg, const tagAns_Fun1031& deal)
{
    auto record = std::ranges::find_if(leg.orders, [&](const TLOrderRecord& known) {
        return SameContract(known.report.szContractNo, deal.szContractNo) && known.report.nDate == deal.nOrderDate;
    });
    const bool newOrder = record == leg.orders.end();
    if (newOrder) {
        record = leg.orders.insert(leg.orders.end(), {.report = trading::ReportOfPastDeal(deal, FUN_STOCK_ORDER)});
        leg.row.lastReport = record->report;
    }
    record->filledQty += deal.nDealQty;
    record->fillPrice = deal.nDealPrice;
    record->dealSecondPrice = deal.nOrderPrice;
    tagAns_Fun1027 kept;
    static_cast<StockDealRow&>(kept) = deal;
    m_deals.push_back(kept);
    leg.row.onOrderQty += deal.nDealQty;
    return newOrder;
}

std::vector<std::size_t> StrategyPosition::TakeUpDayOrders(const std::vector<tagAns_Fun1024>& rows)
{
    std::vector<std::size_t> neverWent;
    for (std::size_t i = 0; i < m_legs.size(); ++i) {
        TLLeg& leg = m_legs[i];
        STRATEGYTLLEG& row = leg.row;
        if (trading::AwaitsItsOwnReport(row.orderState == LEG_SENT, leg.sentBeforeRead))
            continue;
        int atBroker = 0, known = 0;
        for (const tagAns_Fun1024& order : rows) {
            if (order.szCode.view() != row.code.view() || order.szOrderGroup.view() != row.orderTag.view() ||
                order.cBsType != row.side || order.szContractNo.empty() ||
                std::pair(+order.nOrderDate, +order.nOrderTime) > *m_readFromFile)
                continue;
            ++atBroker;
            const bool isKnown = std::ranges::any_of(leg.orders, [&](const TLOrderRecord& record) {
                return SameContract(record.report.szContractNo, order.szContractNo) &&
                       record.report.nDate == order.nOrderDate;
            });
            if (isKnown)
                ++known;
            else
                TakeReport(leg, ReportOfDayOrder(order, FUN_STOCK_ORDER), false);
        }
        if (row.orderState != LEG_SENT)
            continue;
        switch (trading::OutcomeOfMarkedSend(atBroker, known)) {
        case trading::MarkedSend::Unknown:
            // Sent, and neither reported nor among the account's orders (yet): not an order that did nothing.
            leg.outcomeUnknown = true;
            break;
        case trading::MarkedSend::NeverWent:
            // The account holds the leg's earlier orders, and only those: the one marked when the file was written
            // never went out. It says so until the leg's next report, and is free to be sent again.
            if (leg.sentBeforeRead) {
                leg.sentBeforeRead = false;
                leg.outcomeUnknown = true;
                leg.cutAfterCancel =
                    !leg.orders.empty() && trading::CancelledOfDay(std::span(rows), leg.orders.back().report);
                neverWent.push_back(i);
            }
            break;
        case trading::MarkedSend::Went: break;
        }
    }
    return neverWent;
}

void StrategyPosition::TakeBackUnsent(TLLeg& leg)
{
    STRATEGYTLLEG& row = leg.row;
    int working = 0;
    for (const tagAns_Fun1025& cancellable : m_cancellable)
        if (cancellable.szCode.view() == row.code.view() && cancellable.cBsType == row.side)
            working += cancellable.nOrderQty - cancellable.nDealQty;
    row.onOrderQty = row.filledQty + working;
    row.orderState = row.FreeUnlessWorking();
    row.sendTime = 0;
}

bool StrategyPosition::EndedWithItsDay(const TLOrderRecord& record) const
{
    return trading::EndedWithItsDay(record.report, m_readFromFile) ||
           trading::EndedWithItsDay(m_head.accountType, record.report.nDate, Clock::Today());
}

void StrategyPosition::EndEarlierDays()
{
    for (TLLeg& leg : m_legs)
        if (leg.row.orderState == LEG_ACCEPTED &&
            trading::EndOrdersOfEarlierDays(
                leg.orders, [this](const TLOrderRecord& record) { return EndedWithItsDay(record); },
                &TLOrderRecord::outstandingQty))
            TakeBackUnsent(leg);
}

}  // namespace tt::strategy
