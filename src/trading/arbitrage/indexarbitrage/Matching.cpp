// What became of the orders of an arbitrage order: order reports, deals, working orders and today's orders matched to
// the legs and their items, and from them the position rows. Each pass indexes its rows once and looks them up.

#include "base/Clock.h"
#include "base/Format.h"
#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/ArbInfo.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/TradeTypes.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/RowsByText.h"

#include <algorithm>
#include <optional>
#include <ranges>
#include <unordered_map>

namespace tt::trading::indexarbitrage {
namespace {

bool IsRefused(const ARBORDERITEM& item)
{
    return item.report.szResult[0] == RESULT_MARK_REFUSED;
}

/// Whether an order item counts as sent for its leg: taken by the broker, and of the order's own batch (of any wave of
/// a position, of its own wave for the order being built).
bool CountsAsSent(const ARBORDERITEM& item, const ARBLEG& leg, int kind)
{
    return !IsRefused(item) && SameBatch(item.report.szOrderGroup, leg.batchNo, kind);
}

/// A list row of an order or a deal: the two sides name their fields alike, but for the side, the flag and the status.
template <class Answer>
void FillListRow(ARBTRADEROW& row, const Answer& answer, char side, char flag, const FixedText<48>& status,
                 const FixedText<32>& tradeType)
{
    row.code = answer.szCode;
    row.name = answer.szName;
    row.side = side;
    row.flag = flag;
    row.orderPrice = answer.nOrderPrice;
    row.orderQty = answer.nOrderQty;
    row.dealQty = answer.nDealQty;
    row.status = status;
    row.marketText = MarketTextOf(answer.cMarket);
    row.fundAcct = answer.szFundAcct;
    row.holderAcct = answer.szHolderAcct;
    row.tradeType = tradeType;
}

/// The account's row of an order item: the first of its contract number, when it is of the item's security; null for
/// an item that has no contract number yet. `sameMarket` also asks for the item's market.
template <class Row>
const Row* RowOfItem(const RowsByText<Row>& byContract, const ARBORDERITEM& item, bool sameMarket)
{
    const Row* row = byContract.First(item.report.szContractNo.view());
    if (item.report.szContractNo.empty() || !row || row->szCode != item.report.szCode.view())
        return nullptr;
    return !sameMarket || row->cMarket == item.report.cMarket ? row : nullptr;
}

template <class OrderRow>
ARBTRADEROW OrderRowOf(const OrderRow& order, const FixedText<32>& tradeType)
{
    ARBTRADEROW row;
    constexpr bool futures = requires
    {
        order.cOpenClose;
    };
    if constexpr (futures)
        FillListRow(row, order, order.cDirection, order.cOpenClose, order.szStatus, tradeType);
    else
        FillListRow(row, order, order.cBsType, order.cBsSubType, order.szRemark, tradeType);
    row.date = order.nOrderDate;
    row.time = order.nOrderTime;
    row.contractNo = order.szContractNo;
    row.dealPrice = order.nDealAvgPrice;
    return row;
}

/// Counts a deal of a leg, its quantity signed as the leg's. With `opening` unknown, while an order is still building,
/// the deal counts both as opened and as what a close would take back.
void AddDeal(LegFill& fill, int quantity, double amount, double fee, std::optional<bool> opening)
{
    if (opening.value_or(true)) {
        fill.opened += quantity;
        fill.openAmount += amount;
        fill.openFees += fee;
    }
    if (!opening.value_or(false)) {
        fill.closed += quantity;
        fill.closeAmount += amount;
        fill.closeFees += fee;
    }
}

/// A list row of a deal, under the number that the list shows for it.
template <class Deal, std::size_t N>
ARBTRADEROW DealRowOf(const Deal& deal, char side, char flag, const FixedText<48>& status, const FixedText<N>& number,
                      const FixedText<32>& tradeType)
{
    ARBTRADEROW row;
    FillListRow(row, deal, side, flag, status, tradeType);
    row.date = deal.nDealDate;
    row.time = deal.nDealTime;
    row.contractNo = number;
    row.dealPrice = deal.nDealPrice;
    return row;
}

/// What a side of a row has done, and what it had done before today.
struct SideDone {
    int quantity;
    int baseQuantity;
    double amount;
    double baseAmount;
    double fees;
    double baseFees;
};

/// Books what today's deals added to a side of the row above its base; nothing when they added nothing.
void NoteTakenToday(ARBDETAIL& row, const SideDone& done, bool fromItems, int lastReport, double prefilledAmount)
{
    if (fromItems && Abs(done.quantity) - Abs(done.baseQuantity) > 0) {
        row.takenQty = done.quantity - done.baseQuantity;
        row.lastReportDate = lastReport;
        row.prefilledAmount = prefilledAmount;
        row.takenAmount = done.amount - done.baseAmount;
        row.takenFees = done.fees - done.baseFees;
    } else {
        row.takenQty = 0;
        row.takenAmount = 0;
        row.takenFees = 0;
    }
}

template <class OrderRow>
RowsByText<OrderRow> ByCode(std::span<const OrderRow> rows)
{
    return RowsByText<OrderRow>(rows, [](const OrderRow& row) { return row.szCode.view(); });
}

/// The orders of the day of a leg's position batch and code that went out before `before` (date, time), of either
/// side, as its reports are taken: the leg keeps the side of its opening, and its close goes the other way. Those that
/// no item knows are added to `untaken`. How many were found.
template <class OrderRow>
int FindDayOrders(const RowsByText<OrderRow>& orders, const ARBLEG& leg, std::span<const ARBORDERITEM> items,
                  std::pair<int, int> before, unsigned function, std::vector<struExchangeOrderInfo>& untaken)
{
    int found = 0;
    orders.ForEach(leg.code.view(), [&](const OrderRow& order) {
        if (!SameBatch(order.szOrderGroup, leg.batchNo, kPositionBatchLength) || order.szContractNo.empty() ||
            std::pair(+order.nOrderDate, +order.nOrderTime) > before)
            return;
        ++found;
        const bool known = std::ranges::any_of(items, [&](const ARBORDERITEM& item) {
            return item.report.szContractNo == order.szContractNo.view() && item.report.nDate == order.nOrderDate;
        });
        if (!known)
            untaken.push_back(ReportOfDayOrder(order, function));
    });
    return found;
}

}  // namespace

void IArbInfo::RecountLeg(std::size_t index)
{
    ARBLEG& leg = m_legs[index];
    LegBook& book = m_books[index];
    for (std::size_t item = 0; item < book.items.size(); ++item) {
        ARBORDERITEM& order = book.items[item];
        const ItemFill& fill = book.fills[item];
        order.openQty = IsRefused(order) || EndedWithItsDay(order)
                            ? 0
                            : std::max(0, order.report.nOrderQty - fill.filled - fill.Cancelled());
        if (order.openQty < 1)
            order.workingQty = 0;
    }
    leg.sentQty = book.pending + AwaitedSinceRead(index) + ItemsSent(index);
}

int IArbInfo::ItemsSent(std::size_t index, std::size_t count) const
{
    const LegBook& book = m_books[index];
    int sent = 0;
    for (std::size_t item = 0; item < std::min(count, book.items.size()); ++item) {
        const ARBORDERITEM& order = book.items[item];
        if (CountsAsSent(order, m_legs[index], m_kind))
            sent += order.report.nOrderQty - book.fills[item].Cancelled();
    }
    return sent;
}

bool IArbInfo::EndedWithItsDay(const ARBORDERITEM& item) const
{
    return trading::EndedWithItsDay(item.report, m_readFromFile);
}

int IArbInfo::StepOnceEnded(std::size_t index, int ended) const
{
    const LegBook& book = m_books[index];
    if (book.pending + AwaitedSinceRead(index) > 0)
        return STEP_SENT;
    const bool working = std::ranges::any_of(book.items, [&](const ARBORDERITEM& item) {
        return item.openQty > 0 && CountsAsSent(item, m_legs[index], m_kind);
    });
    return working ? STEP_REPORTED : ended;
}

bool IArbInfo::OrdersUnderWay() const
{
    const auto lock = Lock();
    for (std::size_t index = 0; index < m_legs.size() && index < m_books.size(); ++index)
        if (StepOnceEnded(index, STEP_IDLE) != STEP_IDLE)
            return true;
    return false;
}

int IArbInfo::AwaitedSinceRead(std::size_t index) const
{
    const LegBook& book = m_books[index];
    return book.sentAsRead ? std::max(0, *book.sentAsRead - ItemsSent(index, book.itemsRead)) : 0;
}

void IArbInfo::MatchOrderReports(std::span<const struExchangeOrderInfo> reports)
{
    const RowsByText<struExchangeOrderInfo> byCode(
        reports, [](const struExchangeOrderInfo& report) { return report.szCode.view(); });
    std::vector<logbook::LOGENTRY> lines;
    {
        const auto lock = Lock();
        for (std::size_t index = 0; index < m_legs.size(); ++index) {
            ARBLEG& leg = m_legs[index];
            LegBook& book = m_books[index];
            bool changed = false;
            byCode.ForEach(leg.code.view(), [&](const struExchangeOrderInfo& report) {
                if (report.szResult.empty() || !SameBatch(report.szOrderGroup, leg.batchNo, kPositionBatchLength))
                    return;
                const bool known = std::ranges::any_of(book.items, [&](const ARBORDERITEM& item) {
                    return item.report.nTime == report.nTime && item.report.nDate == report.nDate &&
                           item.report.szResult == report.szResult && item.report.szContractNo == report.szContractNo;
                });
                if (known)
                    return;
                TakeReport(index, report, lines, true);
                // A report reaches only the run that sent its order.
                if (SameBatch(report.szOrderGroup, leg.batchNo, m_kind))
                    book.pending = std::max(0, book.pending - report.nOrderQty);
                changed = true;
            });
            if (changed)
                SettleReports(index);
        }
    }
    WriteLog(lines);
}

void IArbInfo::SettleReports(std::size_t index)
{
    RecountLeg(index);
    // A refused order came to nothing: the leg shows it refused, unless another of its orders is still out.
    ARBLEG& leg = m_legs[index];
    if (leg.orderStep == STEP_REFUSED)
        leg.orderStep = StepOnceEnded(index, STEP_REFUSED);
}

void IArbInfo::TakeReport(std::size_t index, const struExchangeOrderInfo& report, std::vector<logbook::LOGENTRY>& lines,
                          bool sentThisRun)
{
    ARBLEG& leg = m_legs[index];
    LegBook& book = m_books[index];
    ARBORDERITEM item{.report = report, .openQty = report.nOrderQty};
    book.items.push_back(item);
    book.sentBeforeRead = false;
    book.fills.emplace_back();
    leg.itemCount = static_cast<int>(book.items.size());
    if (leg.itemCount > leg.itemCapacity)
        leg.itemCapacity += 50;
    if (leg.sendFlag == 1)
        leg.orderStep = STEP_REPORTED;
    // What a close held back for the next trading day stays beside the leg while what it sent reports.
    if (!HeldBackByClose(leg.remark.view()))
        leg.remark.clear();
    const bool refused = report.szResult.view().starts_with(TRADE_RESULT_REFUSED);
    if (refused && leg.sendFlag == 1) {
        leg.orderStep = STEP_REFUSED;
        leg.remark = report.szErrorText.view();
    }
    ++m_revision;
    if (m_kind != KIND_RUNNING || !sentThisRun)
        return;
    const std::string_view kind = report.nFunction == FUN_FUT_ORDER ? "期货" : "现货";
    std::string text;
    if (report.szResult == TRADE_RESULT_OK)
        text = Format("%s(代码:%s 合同号:%s 数量:%d 价格:%0.2f;)委托成功!", kind, report.szCode, report.szContractNo,
                      report.nOrderQty, PriceFromInt(report.nOrderPrice));
    else if (refused)
        text = Format("%s[代码:%s, 错误:%s]委托失败", kind, report.szCode, report.szErrorText);
    if (!text.empty())
        lines.push_back(
            LogLine(refused ? logbook::LOG_LEVEL_ERROR : logbook::LOG_LEVEL_USAGE, text, report.szOrderGroup));
}

void IArbInfo::SetReadFromFile(int date, int time)
{
    const auto lock = Lock();
    m_readFromFile = {date, time};
    m_ordersUnread = true;
    for (std::size_t index = 0; index < m_legs.size() && index < m_books.size(); ++index)
        m_books[index].sentBeforeRead = m_legs[index].orderStep == STEP_SENT;
}

void IArbInfo::TakeUpDayOrders(std::span<const tagAns_Fun1113> futRows, std::span<const tagAns_Fun1024> stockRows)
{
    std::vector<logbook::LOGENTRY> lines;
    {
        const auto lock = Lock();
        if (!m_readFromFile)
            return;
        const auto futures = ByCode(futRows);
        const auto stocks = ByCode(stockRows);
        for (std::size_t index = 0; index < m_legs.size(); ++index) {
            ARBLEG& leg = m_legs[index];
            LegBook& book = m_books[index];
            // An order that this run sent and whose report has not come yet is among the day's orders too, within the
            // second of the read as after it: the leg's orders are taken up once this run's own reports are in.
            if (book.pending > 0)
                continue;
            std::vector<struExchangeOrderInfo> untaken;
            const int found = IsFutLeg(index)
                                  ? FindDayOrders(futures, leg, book.items, *m_readFromFile, FUN_FUT_ORDER, untaken)
                                  : FindDayOrders(stocks, leg, book.items, *m_readFromFile, FUN_STOCK_ORDER, untaken);
            // The account lists the leg's orders that went before the read: each of them is an item now.
            if (found > 0 && book.sentAsRead) {
                book.sentAsRead.reset();
                RecountLeg(index);
            }
            for (const struExchangeOrderInfo& report : untaken)
                TakeReport(index, report, lines, false);
            if (!untaken.empty())
                SettleReports(index);
            // Read back on a later day, the leg follows none of the orders of the day they went on: it is free once
            // none of today's is out, with what they filled.
            if (leg.orderStep == STEP_REPORTED &&
                std::ranges::any_of(book.items, [this](const ARBORDERITEM& item) { return EndedWithItsDay(item); })) {
                RecountLeg(index);
                leg.orderStep = StepOnceEnded(index, STEP_IDLE);
                ++m_revision;
            }
            if (leg.orderStep != STEP_SENT)
                continue;
            const MarkedSend outcome = OutcomeOfMarkedSend(found, found - static_cast<int>(untaken.size()));
            // Sent, and neither reported nor among the account's orders (yet): not an order that did nothing.
            if (outcome == MarkedSend::Unknown)
                leg.remark = kOutcomeUnknown;
            // The account holds the leg's earlier orders, and only those: the wave marked when the file was written
            // never went out. The leg counts what its orders sent, says so until its next report, and may go again.
            if (outcome == MarkedSend::NeverWent && book.sentBeforeRead) {
                book.sentBeforeRead = false;
                leg.remark = kOutcomeUnknown;
                RecountLeg(index);
                leg.orderStep = StepOnceEnded(index, STEP_IDLE);
                ++m_revision;
            }
        }
    }
    WriteLog(lines);
}

void IArbInfo::RefreshProfit(std::span<const tagAns_Fun1115_1> futPositions,
                             std::span<const tagAns_Fun1023_1> positions)
{
    const auto lock = Lock();
    if (IsFutLeg(0) && !m_rows.details.empty()) {
        const ARBLEG& leg = m_legs[0];
        ARBDETAIL& row = m_rows.details[0];
        if (const auto quote = m_quotes.Facts(leg.code, leg.market))
            row.last = quote->lastPrice;
        if (const auto profit = FloatingProfit(row, row.last, leg.indexRow.multiplier))
            row.floatProfit = *profit;
        const auto held = std::ranges::find_if(futPositions, [&](const auto& p) { return p.szCode == leg.code; });
        if (held != futPositions.end() && m_kind == KIND_BUILD)
            row.fundAcct = held->szFundAcct;
    }
    const RowsByText<tagAns_Fun1023_1> byCode(positions, [](const tagAns_Fun1023_1& row) { return row.szCode.view(); });
    for (std::size_t index = FirstStockLeg(); index < m_legs.size() && index < m_rows.details.size(); ++index) {
        const ARBLEG& leg = m_legs[index];
        ARBDETAIL& row = m_rows.details[index];
        const auto quote = m_quotes.Facts(leg.code, leg.market);
        if (quote)
            row.last = quote->lastPrice;
        const double price = quote && !(quote->lastPrice > 0.000001) ? quote->lastClose : row.last;
        if (const auto profit = FloatingProfit(row, price, 1))
            row.floatProfit = *profit;
        const tagAns_Fun1023_1* held = byCode.First(leg.code.view());
        if (held && m_kind == KIND_BUILD)
            row.fundAcct = held->szFundAcct;
    }
}

void IArbInfo::UpdateDetail(std::size_t index, ARBDETAIL& row, const LegFill& fill, bool fromItems, bool futuresPass)
{
    ARBLEG& leg = m_legs[index];
    const bool running = m_kind == KIND_RUNNING;
    // The order being built takes today's quantities into the base of its stocks only when it becomes a position.
    const bool takesToday = running || futuresPass;
    const int lastReport = m_books[index].items.empty() ? 0 : m_books[index].items.back().report.nDate;
    row.tradeType = leg.tradeType;
    if (IsOpeningState(leg.state)) {
        SetDetailState(row, LEG_OPENING);
        const bool withPrefilled = running || futuresPass;
        const double prefilledAmount = leg.prefilledQty * PriceFromInt(leg.orderPrice);
        row.openedQty = fill.opened + (withPrefilled ? leg.prefilledQty : 0);
        row.leftQty = row.openedQty;
        row.openAmount = (withPrefilled ? prefilledAmount : 0) + fill.openAmount;
        row.openFees = fill.openFees;
        if (takesToday)
            NoteTakenToday(
                row,
                {fill.opened, row.baseOpenedQty, fill.openAmount, row.baseOpenAmount, fill.openFees, row.baseOpenFees},
                fromItems, lastReport, prefilledAmount);
        row.avgOpenPrice = row.openedQty == 0 ? 0 : row.openAmount / Abs(row.openedQty);
        if (Abs(leg.filledQty) >= Abs(leg.targetQty))
            SetLegState(leg, LEG_OPENED);
        if (Abs(row.openedQty) >= Abs(row.sampleQty))
            SetDetailState(row, LEG_OPENED);
    } else if (IsClosingState(leg.state)) {
        SetDetailState(row, LEG_CLOSING);
        row.closedQty = fill.closed;
        row.leftQty = row.openedQty - row.closedQty;
        row.closeAmount = fill.closeAmount;
        row.closeFees = fill.closeFees;
        if (takesToday)
            NoteTakenToday(row,
                           {fill.closed, row.baseClosedQty, fill.closeAmount, row.baseCloseAmount, fill.closeFees,
                            row.baseCloseFees},
                           fromItems, lastReport, 0);
        row.avgClosePrice = row.closedQty == 0 ? 0 : row.closeAmount / Abs(row.closedQty);
        if (Abs(leg.filledQty) >= Abs(leg.targetQty))
            SetLegState(leg, LEG_CLOSED);
        if (Abs(row.closedQty) >= Abs(row.openedQty))
            SetDetailState(row, LEG_CLOSED);
    }
}

bool IArbInfo::MatchDeals(std::span<const tagAns_Fun1121> futDeals, std::span<const tagAns_Fun1027> stockDeals,
                          bool haveStock)
{
    const auto lock = Lock();
    if (m_legs.empty() || m_rows.details.empty())
        return false;
    // The accounts list the deals of the day alone: a position that runs on into the next trading day keeps what
    // those of the day before gave in its bases.
    if (const int today = Clock::Today(); today != m_basesDay) {
        if (m_basesDay != 0)
            RecomputeBases(m_rows.details, today);
        m_basesDay = today;
    }
    m_revision -= static_cast<int>(m_rows.deals.size());
    m_rows.deals.clear();
    m_rows.deals.reserve(futDeals.size() + stockDeals.size());
    const bool running = m_kind == KIND_RUNNING;
    const auto startOf = [&](const ARBDETAIL* row) {
        if (!running || !row)
            return LegFill{};
        return LegFill{row->baseOpenedQty, row->baseOpenAmount,  row->baseOpenFees,
                       row->baseClosedQty, row->baseCloseAmount, row->baseCloseFees};
    };
    // The deals of a leg's items, found by each item's contract: a cancelled rest counts on its item only, a fill also
    // goes to `take`.
    const auto takeDeals = [&](std::size_t index, const auto& byContract, const auto& belongs, const auto& take) {
        LegBook& book = m_books[index];
        for (std::size_t item = 0; item < book.items.size(); ++item) {
            ARBORDERITEM& order = book.items[item];
            ItemFill& counts = book.fills[item];
            counts.filled = counts.dealCancelled = 0;
            if (order.report.szContractNo.empty() ||
                !SameBatch(order.report.szOrderGroup, m_legs[index].batchNo, m_kind))
                continue;
            byContract.ForEach(order.report.szContractNo.view(), [&](const auto& deal) {
                if (!belongs(deal, order.report))
                    return;
                if (deal.cOrderCategory == CATEGORY_CANCEL) {
                    counts.dealCancelled += deal.nCancelQty;
                    return;
                }
                order.report.szResult.data()[0] = RESULT_MARK_OK;
                counts.filled += deal.nDealQty;
                take(deal);
            });
        }
    };
    const auto listDeal = [&](const ARBTRADEROW& row) {
        m_rows.deals.push_back(row);
        ++m_revision;
    };
    const auto finishLeg = [&](std::size_t index, LegFill fill, ARBDETAIL* row, bool futuresPass) {
        ARBLEG& leg = m_legs[index];
        RecountLeg(index);
        // The order being built counts the fills of its own wave; a position's leg, as its row does, what its waves
        // opened, from before today on, and once it closes what they closed. A chase orders its rest from it.
        const bool closes = running && IsClosingState(leg.state);
        const int filled = closes ? fill.closed : fill.opened;
        leg.filledQty = filled;
        leg.avgFillPrice = filled == 0 ? 0 : (closes ? fill.closeAmount : fill.openAmount) / Abs(filled);
        if (row)
            UpdateDetail(index, *row, fill, !m_books[index].items.empty(), futuresPass);
        if (StepOnceEnded(index, STEP_IDLE) == STEP_IDLE)
            leg.orderStep = STEP_IDLE;
    };

    if (IsFutLeg(0)) {
        const auto byContract = ByContract(futDeals);
        ARBLEG& leg = m_legs[0];
        ARBDETAIL* row = m_rows.details[0].code == leg.code ? &m_rows.details[0] : nullptr;
        LegFill fill = startOf(&m_rows.details[0]);
        const FixedText<32>& openText = m_units.units[SLOT_FUTURES_OPEN].tradeType;
        // A forward arbitrage sells the futures.
        const int sign = leg.direction == ARB_FORWARD ? -1 : 1;
        const char opens = leg.direction == ARB_FORWARD ? SIDE_SELL : SIDE_BUY;
        const auto belongs = [](const tagAns_Fun1121& deal, const struExchangeOrderInfo& report) {
            return deal.szCode == report.szCode.view() && deal.cMarket == report.cMarket &&
                   report.nDate == deal.nDealDate;
        };
        takeDeals(0, byContract, belongs, [&](const tagAns_Fun1121& deal) {
            AddDeal(fill, sign * deal.nDealQty, PriceFromInt(deal.nDealPrice) * deal.nDealQty, deal.dFee,
                    running ? std::optional(deal.cDirection == opens) : std::nullopt);
            listDeal(DealRowOf(deal, deal.cDirection, deal.cOpenClose, deal.szStatus, deal.szContractNo, openText));
        });
        finishLeg(0, fill, row, true);
        if (IsClosingState(leg.state) && Abs(leg.filledQty) >= Abs(leg.targetQty))
            SetLegState(leg, LEG_CLOSED);
        if (IsClosingState(m_rows.details[0].state) &&
            Abs(m_rows.details[0].closedQty) >= Abs(m_rows.details[0].openedQty))
            SetDetailState(m_rows.details[0], LEG_CLOSED);
    }

    if (!haveStock || stockDeals.empty())
        return false;
    const auto byContract = ByContract(stockDeals);
    // A running position's leg updates the first row of its code.
    std::unordered_map<std::string_view, std::size_t> rowOfCode;
    for (std::size_t index = 0; index < m_rows.details.size(); ++index)
        rowOfCode.try_emplace(m_rows.details[index].code.view(), index);
    const FixedText<32>& openText = m_units.units[SLOT_STOCK_OPEN].tradeType;
    for (std::size_t index = FirstStockLeg(); index < m_legs.size(); ++index) {
        const ARBLEG& leg = m_legs[index];
        ARBDETAIL* row = nullptr;
        if (!running)
            row = index < m_rows.details.size() ? &m_rows.details[index] : nullptr;
        else if (const auto found = rowOfCode.find(leg.code.view()); found != rowOfCode.end())
            row = &m_rows.details[found->second];
        LegFill fill = startOf(row);
        const int sign = leg.direction == ARB_FORWARD ? 1 : -1;
        const char opens = leg.direction == ARB_FORWARD ? SIDE_BUY : SIDE_SELL;
        const auto belongs = [code = leg.code.view()](const tagAns_Fun1027& deal, const struExchangeOrderInfo& report) {
            return deal.szCode == code && report.nDate == deal.nDealDate;
        };
        takeDeals(index, byContract, belongs, [&](const tagAns_Fun1027& deal) {
            char side = deal.cBsType;
            char flag = deal.cBsSubType;
            if (running)
                TypeToSideKind(flag, static_cast<unsigned char>(deal.cBsType), side, deal.cBsSubType);
            AddDeal(fill, sign * deal.nDealQty, PriceFromInt(deal.nDealPrice) * deal.nDealQty, deal.dFee,
                    running ? std::optional(side == opens) : std::nullopt);
            // A stock deal shows its deal number where an order shows its contract.
            listDeal(DealRowOf(deal, side, flag, deal.szExplain, deal.szDealNo, openText));
        });
        finishLeg(index, fill, row, false);
    }
    return true;
}

void IArbInfo::RefreshWorkingOrders(std::span<const tagAns_Fun1120> futRows, std::span<const tagAns_Fun1025> stockRows)
{
    const auto lock = Lock();
    m_rows.working.clear();
    m_rows.futCancelRows.clear();
    m_rows.stockCancelRows.clear();
    // Each working order of the legs from `first` to `end` gives its list row and its cancel row, and what of its item
    // still works.
    const auto takeWorking = [this](std::size_t first, std::size_t end, const auto& byContract, bool futures,
                                    auto& cancelRows) {
        const FixedText<32>& tradeType = m_units.units[futures ? SLOT_FUTURES_OPEN : SLOT_STOCK_OPEN].tradeType;
        for (std::size_t index = first; index < end; ++index)
            for (ARBORDERITEM& item : m_books[index].items)
                if (const auto* row = EndedWithItsDay(item) ? nullptr : RowOfItem(byContract, item, futures)) {
                    m_rows.working.push_back(OrderRowOf(*row, tradeType));
                    cancelRows.push_back(*row);
                    item.workingQty = item.openQty < 1 ? 0 : row->nOrderQty - row->nDealQty;
                }
    };
    if (IsFutLeg(0))
        takeWorking(0, 1, ByContract(futRows), true, m_rows.futCancelRows);
    takeWorking(FirstStockLeg(), m_legs.size(), ByContract(stockRows), false, m_rows.stockCancelRows);
}

void IArbInfo::RefreshOrders(std::span<const tagAns_Fun1113> futRows, std::span<const tagAns_Fun1024> stockRows)
{
    const auto lock = Lock();
    m_rows.orders.clear();
    m_rows.orders.reserve(futRows.size() + stockRows.size());
    if (IsFutLeg(0)) {
        const auto byContract = ByContract(futRows);
        for (const ARBORDERITEM& item : m_books[0].items)
            if (const tagAns_Fun1113* row = EndedWithItsDay(item) ? nullptr : RowOfItem(byContract, item, true))
                m_rows.orders.push_back(OrderRowOf(*row, m_units.units[SLOT_FUTURES_OPEN].tradeType));
    }
    const auto byContract = ByContract(stockRows);
    for (std::size_t index = FirstStockLeg(); index < m_legs.size(); ++index) {
        LegBook& book = m_books[index];
        bool cancelled = false;
        for (std::size_t item = 0; item < book.items.size(); ++item) {
            const ARBORDERITEM& order = book.items[item];
            const tagAns_Fun1024* row = EndedWithItsDay(order) ? nullptr : RowOfItem(byContract, order, false);
            if (!row)
                continue;
            m_rows.orders.push_back(OrderRowOf(*row, m_units.units[SLOT_STOCK_OPEN].tradeType));
            if (row->cOrderCategory == CATEGORY_CANCEL || row->cOrderCategory == CATEGORY_REJECTED) {
                book.fills[item].orderCancelled = row->nCancelQty;
                cancelled = true;
            }
        }
        if (!cancelled)
            continue;
        RecountLeg(index);
        // A cancel may show among today's orders alone, before any deal of the day: the leg is free once it settles
        // the last of its orders.
        if (StepOnceEnded(index, STEP_IDLE) == STEP_IDLE)
            m_legs[index].orderStep = STEP_IDLE;
    }
}

void IArbInfo::MatchAll(const FuturesAccountRows& futures, const StockAccountRows& stock, bool haveFutures,
                        bool haveStock)
{
    MatchOrderReports(futures.reports);
    MatchOrderReports(stock.reports);
    TakeUpDayOrders(futures.orders, stock.orders);
    if (!haveFutures)
        return;
    RefreshProfit(futures.holdings, stock.holdings);
    MatchDeals(futures.deals, stock.deals, haveStock);
    RefreshWorkingOrders(futures.cancellable, stock.cancellable);
    RefreshOrders(futures.orders, stock.orders);
    if (haveStock && futures.answered && stock.answered)
        m_ordersUnread = false;
}

bool IArbInfo::MatchOrderReports(IDataMgr* manager)
{
    if (!manager)
        return false;
    MatchOrderReports(manager->Rows<struExchangeOrderInfo>());
    return true;
}

bool IArbInfo::RefreshProfit()
{
    const auto futures = GetFutDataMgr();
    const auto stock = GetStockDataMgr();
    if (FuturesUnreadable(futures) || m_legs.empty() || m_rows.details.empty())
        return false;
    RefreshProfit(RowsOf<tagAns_Fun1115_1>(futures), RowsOf<tagAns_Fun1023_1>(stock));
    return stock != nullptr;
}

bool IArbInfo::MatchDeals()
{
    const auto futures = GetFutDataMgr();
    const auto stock = GetStockDataMgr();
    if (FuturesUnreadable(futures))
        return false;
    return MatchDeals(RowsOf<tagAns_Fun1121>(futures), RowsOf<tagAns_Fun1027>(stock), stock != nullptr);
}

template <class FutRow, class StockRow>
bool IArbInfo::PassOverCaches(void (IArbInfo::*pass)(std::span<const FutRow>, std::span<const StockRow>))
{
    const auto futures = GetFutDataMgr();
    if (FuturesUnreadable(futures) || m_legs.empty())
        return false;
    const auto stockRows = RowsOf<StockRow>(GetStockDataMgr());
    (this->*pass)(RowsOf<FutRow>(futures), stockRows);
    return !stockRows.empty();
}

bool IArbInfo::RefreshWorkingOrders()
{
    return PassOverCaches<tagAns_Fun1120, tagAns_Fun1025>(&IArbInfo::RefreshWorkingOrders);
}

bool IArbInfo::RefreshOrders()
{
    return PassOverCaches<tagAns_Fun1113, tagAns_Fun1024>(&IArbInfo::RefreshOrders);
}

}  // namespace tt::trading::indexarbitrage
