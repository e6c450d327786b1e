// What became of the orders of an arbitrage order: order reports, deals, working orders and today's orders matched to
// the legs and their items, and from them the position rows. Each pass sorts its rows once and searches them.

#include "base/Format.h"
#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/ArbInfo.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/TradeTypes.h"
#include "trading/core/api/QuoteHelpers.h"

#include <algorithm>

namespace tt::trading::indexarbitrage {
namespace {

/// Rows sorted by one of their texts, for finding the run of rows with a given value.
template <class Row, class Key>
class SortedRows {
public:
    SortedRows(std::span<const Row> rows, Key key) : m_key(key)
    {
        m_rows.reserve(rows.size());
        for (const Row& row : rows)
            m_rows.push_back(&row);
        std::ranges::sort(m_rows, {}, [this](const Row* row) { return Of(*row); });
    }

    std::span<const Row* const> Find(std::string_view value) const
    {
        const auto [first, last] =
            std::ranges::equal_range(m_rows, value, {}, [this](const Row* row) { return Of(*row); });
        return {first, last};
    }

private:
    std::string_view Of(const Row& row) const { return (row.*m_key).view(); }

    Key m_key;
    std::vector<const Row*> m_rows;
};
template <class Row, class Key>
SortedRows(std::span<const Row>, Key) -> SortedRows<Row, Key>;

bool IsRefused(const ARBORDERITEM& item)
{
    return item.report.szResult[0] == '1';
}

template <class OrderRow>
ARBTRADEROW FuturesRowOf(const OrderRow& order, std::string_view tradeType)
{
    ARBTRADEROW row;
    row.date = order.nOrderDate;
    row.time = order.nOrderTime;
    row.code = order.szCode.view();
    row.name = order.szName.view();
    row.side = order.cDirection;
    row.flag = order.cOpenClose;
    row.orderPrice = order.nOrderPrice;
    row.orderQty = order.nOrderQty;
    row.contractNo = order.szContractNo;
    row.status = order.szStatus;
    row.dealPrice = order.nDealAvgPrice;
    row.dealQty = order.nDealQty;
    row.marketText = MarketTextOf(order.cMarket);
    row.fundAcct = order.szFundAcct;
    row.holderAcct = order.szHolderAcct;
    row.tradeType = tradeType;
    return row;
}

ARBTRADEROW StockRowOf(const StockOrderRow& order, std::string_view tradeType)
{
    ARBTRADEROW row;
    row.date = order.nOrderDate;
    row.time = order.nOrderTime;
    row.code = order.szCode.view();
    row.name = order.szName.view();
    row.side = order.cBsType;
    row.flag = order.cBsSubType;
    row.orderPrice = order.nOrderPrice;
    row.orderQty = order.nOrderQty;
    row.contractNo = order.szContractNo;
    row.status = order.szRemark.view();
    row.dealPrice = order.nDealAvgPrice;
    row.dealQty = order.nDealQty;
    row.marketText = MarketTextOf(order.cMarket);
    row.fundAcct = order.szFundAcct;
    row.holderAcct = order.szHolderAcct;
    row.tradeType = tradeType;
    return row;
}

/// Opened and closed quantities and amounts of one leg, as its deals move them.
struct LegFill {
    int opened = 0;
    double openAmount = 0;
    int closed = 0;
    double closeAmount = 0;
};

}  // namespace

void IArbInfo::RecountLeg(std::size_t index)
{
    ARBLEG& leg = m_legs[index];
    LegBook& book = m_books[index];
    int sent = book.pending;
    for (std::size_t item = 0; item < book.items.size(); ++item) {
        ARBORDERITEM& order = book.items[item];
        const ItemFill& fill = book.fills[item];
        if (IsRefused(order)) {
            order.openQty = 0;
            continue;
        }
        // A cancellation shows among the deals and among today's orders: it counts once.
        const int cancelled = std::max(fill.dealCancelled, fill.orderCancelled);
        order.openQty = std::max(0, order.report.nOrderQty - fill.filled - cancelled);
        if (order.openQty < 1)
            order.workingQty = 0;
        if (SameBatch(order.report.szOrderGroup, leg.batchNo, m_kind))
            sent += order.report.nOrderQty - cancelled;
    }
    leg.sentQty = sent;
}

void IArbInfo::MatchOrderReports(std::span<const struExchangeOrderInfo> reports)
{
    const SortedRows byCode(reports, &struExchangeOrderInfo::szCode);
    std::vector<logbook::LOGENTRY> lines;
    {
        const auto lock = Lock();
        for (std::size_t index = 0; index < m_legs.size(); ++index) {
            ARBLEG& leg = m_legs[index];
            LegBook& book = m_books[index];
            bool changed = false;
            for (const struExchangeOrderInfo* report : byCode.Find(leg.code.view())) {
                if (report->szResult.empty() || !SameBatch(report->szOrderGroup, leg.batchNo, kPositionBatchLength))
                    continue;
                const bool known = std::ranges::any_of(book.items, [&](const ARBORDERITEM& item) {
                    return item.report.szContractNo == report->szContractNo &&
                           item.report.szResult == report->szResult && item.report.nTime == report->nTime &&
                           item.report.nDate == report->nDate;
                });
                if (known)
                    continue;
                ARBORDERITEM item{.report = *report, .openQty = report->nOrderQty};
                book.items.push_back(item);
                book.fills.emplace_back();
                leg.itemCount = static_cast<int>(book.items.size());
                if (leg.itemCount > leg.itemCapacity)
                    leg.itemCapacity += 50;
                if (SameBatch(report->szOrderGroup, leg.batchNo, m_kind))
                    book.pending = std::max(0, book.pending - report->nOrderQty);
                if (leg.sendFlag == 1)
                    leg.orderStep = STEP_REPORTED;
                leg.remark.clear();
                const bool refused = report->szResult.view().starts_with(TRADE_RESULT_REFUSED);
                if (refused && leg.sendFlag == 1) {
                    leg.orderStep = STEP_REFUSED;
                    leg.remark = report->szErrorText.view();
                }
                ++m_revision;
                changed = true;
                if (m_kind != KIND_RUNNING)
                    continue;
                const std::string_view kind = report->nFunction == FUN_FUT_ORDER ? "期货" : "现货";
                std::string text;
                if (report->szResult == TRADE_RESULT_OK)
                    text = Format("%s(代码:%s 合同号:%s 数量:%d 价格:%0.2f;)委托成功!", kind, report->szCode,
                                  report->szContractNo, report->nOrderQty, PriceFromInt(report->nOrderPrice));
                else if (refused)
                    text = Format("%s[代码:%s, 错误:%s]委托失败", kind, report->szCode, report->szErrorText);
                lines.push_back(LogLine(logbook::LOG_LEVEL_USAGE, text, report->szOrderGroup, !refused));
            }
            if (changed)
                RecountLeg(index);
        }
    }
    WriteLog(lines);
}

void IArbInfo::RefreshProfit(std::span<const tagAns_Fun1115_1> futPositions,
                             std::span<const tagAns_Fun1023_1> positions)
{
    const auto lock = Lock();
    const auto profitOf = [](const ARBDETAIL& row, double last) {
        const double profit = Abs(row.leftQty) * last + row.closeAmount - row.openAmount;
        return row.side == SIDE_SELL ? -profit : profit;
    };
    if (IsFutLeg(0) && !m_details.empty()) {
        const ARBLEG& leg = m_legs[0];
        ARBDETAIL& row = m_details[0];
        if (const auto quote = GetStockQuote(leg.code, leg.market))
            row.last = quote->last;
        const auto held = std::ranges::find_if(futPositions, [&](const auto& p) { return p.szCode == leg.code; });
        if (held != futPositions.end()) {
            row.floatProfit = profitOf(row, row.last) * leg.indexRow.multiplier;
            if (m_kind == KIND_BUILD)
                row.fundAcct = held->szFundAcct;
        }
    }
    for (std::size_t index = FirstStockLeg(); index < m_legs.size() && index < m_details.size(); ++index) {
        const ARBLEG& leg = m_legs[index];
        ARBDETAIL& row = m_details[index];
        if (const auto quote = GetStockQuote(leg.code, leg.market))
            row.last = quote->last;
        const auto held = std::ranges::find_if(positions, [&](const auto& p) { return p.szCode == leg.code; });
        if (held == positions.end())
            continue;
        row.floatProfit = profitOf(row, row.last);
        if (m_kind == KIND_BUILD)
            row.fundAcct = held->szFundAcct;
    }
}

void IArbInfo::UpdateDetail(std::size_t index, ARBDETAIL& row, int opened, double openAmount, int closed,
                            double closeAmount, bool fromItems, bool futuresPass)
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
        row.openedQty = opened + (withPrefilled ? leg.prefilledQty : 0);
        row.leftQty = row.openedQty;
        row.openAmount = (withPrefilled ? prefilledAmount : 0) + openAmount;
        if (takesToday && Abs(opened) - Abs(row.baseOpenedQty) > 0 && fromItems) {
            row.takenQty = opened - row.baseOpenedQty;
            row.lastReportDate = lastReport;
            row.prefilledAmount = prefilledAmount;
            row.takenAmount = openAmount - row.baseOpenAmount;
        } else if (takesToday) {
            row.takenQty = 0;
            row.takenAmount = 0;
        }
        row.avgOpenPrice = row.openedQty == 0 ? 0 : row.openAmount / Abs(row.openedQty);
        if (Abs(leg.filledQty) >= Abs(leg.targetQty))
            SetLegState(leg, LEG_OPENED);
        if (Abs(row.openedQty) >= Abs(row.sampleQty))
            SetDetailState(row, LEG_OPENED);
    } else if (IsClosingState(leg.state)) {
        SetDetailState(row, LEG_CLOSING);
        row.closedQty = closed;
        row.leftQty = row.openedQty - row.closedQty;
        row.closeAmount = closeAmount;
        if (takesToday && Abs(closed) - Abs(row.baseClosedQty) > 0 && fromItems) {
            row.takenQty = closed - row.baseClosedQty;
            row.lastReportDate = lastReport;
            row.prefilledAmount = 0;
            row.takenAmount = closeAmount - row.baseCloseAmount;
        } else if (takesToday) {
            row.takenQty = 0;
            row.takenAmount = 0;
        }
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
    if (m_legs.empty() || m_details.empty())
        return false;
    m_revision -= static_cast<int>(m_deals.size());
    m_deals.clear();
    const bool running = m_kind == KIND_RUNNING;
    const auto startOf = [&](const ARBDETAIL* row) {
        if (!running || !row)
            return LegFill{};
        return LegFill{row->baseOpenedQty, row->baseOpenAmount, row->baseClosedQty, row->baseCloseAmount};
    };
    const auto finishLeg = [&](std::size_t index, LegFill fill, ARBDETAIL* row, bool futuresPass) {
        ARBLEG& leg = m_legs[index];
        RecountLeg(index);
        if (!running) {
            leg.filledQty = fill.opened;
            leg.avgFillPrice = fill.opened == 0 ? 0 : fill.openAmount / Abs(fill.opened);
        }
        if (row)
            UpdateDetail(index, *row, fill.opened, fill.openAmount, fill.closed, fill.closeAmount,
                         !m_books[index].items.empty(), futuresPass);
        if (Abs(leg.filledQty) == leg.sentQty)
            leg.orderStep = STEP_IDLE;
    };

    if (IsFutLeg(0)) {
        const SortedRows byContract(futDeals, &tagAns_Fun1121::szContractNo);
        ARBLEG& leg = m_legs[0];
        LegBook& book = m_books[0];
        ARBDETAIL* row = m_details[0].code == leg.code ? &m_details[0] : nullptr;
        LegFill fill = startOf(&m_details[0]);
        const std::string_view openText = m_units.units[SLOT_FUTURES_OPEN].tradeType;
        for (std::size_t item = 0; item < book.items.size(); ++item) {
            ARBORDERITEM& order = book.items[item];
            ItemFill& counts = book.fills[item];
            counts.filled = counts.dealCancelled = 0;
            if (order.report.szContractNo.empty())
                continue;
            for (const tagAns_Fun1121* deal : byContract.Find(order.report.szContractNo.view())) {
                if (deal->szCode != order.report.szCode.view() || deal->cMarket != order.report.cMarket ||
                    !SameBatch(order.report.szOrderGroup, leg.batchNo, m_kind) || order.report.nDate != deal->nDealDate)
                    continue;
                if (deal->cOrderCategory == CATEGORY_CANCEL) {
                    counts.dealCancelled += deal->nCancelQty;
                    continue;
                }
                order.report.szResult.data()[0] = '0';
                const int quantity = deal->nDealQty;
                const double amount = PriceFromInt(deal->nDealPrice) * quantity;
                counts.filled += quantity;
                if (!running) {
                    const int sign = leg.direction == ARB_FORWARD ? -1 : 1;
                    fill.opened += sign * quantity;
                    fill.closed += sign * quantity;
                    fill.openAmount += amount;
                    fill.closeAmount += amount;
                } else {
                    const char opens = leg.direction == ARB_FORWARD ? SIDE_SELL : SIDE_BUY;
                    const int sign = leg.direction == ARB_FORWARD ? -1 : 1;
                    if (deal->cDirection == opens) {
                        fill.opened += sign * quantity;
                        fill.openAmount += amount;
                    } else {
                        fill.closed += sign * quantity;
                        fill.closeAmount += amount;
                    }
                }
                ARBTRADEROW dealRow;
                dealRow.date = deal->nDealDate;
                dealRow.time = deal->nDealTime;
                dealRow.code = deal->szCode.view();
                dealRow.name = deal->szName.view();
                dealRow.marketText = MarketTextOf(deal->cMarket);
                dealRow.side = deal->cDirection;
                dealRow.flag = deal->cOpenClose;
                dealRow.orderPrice = deal->nOrderPrice;
                dealRow.orderQty = deal->nOrderQty;
                dealRow.contractNo = deal->szContractNo;
                dealRow.status = deal->szStatus;
                dealRow.dealPrice = deal->nDealPrice;
                dealRow.dealQty = deal->nDealQty;
                dealRow.fundAcct = deal->szFundAcct;
                dealRow.holderAcct = deal->szHolderAcct;
                dealRow.tradeType = openText;
                m_deals.push_back(dealRow);
                ++m_revision;
            }
        }
        finishLeg(0, fill, row, true);
        if (IsClosingState(leg.state) && Abs(leg.filledQty) >= Abs(leg.targetQty))
            SetLegState(leg, LEG_CLOSED);
        if (IsClosingState(m_details[0].state) && Abs(m_details[0].closedQty) >= Abs(m_details[0].openedQty))
            SetDetailState(m_details[0], LEG_CLOSED);
    }

    if (!haveStock || stockDeals.empty())
        return false;
    const SortedRows byContract(stockDeals, &tagAns_Fun1027::szContractNo);
    const std::string_view openText = m_units.units[SLOT_STOCK_OPEN].tradeType;
    for (std::size_t index = FirstStockLeg(); index < m_legs.size(); ++index) {
        ARBLEG& leg = m_legs[index];
        LegBook& book = m_books[index];
        ARBDETAIL* row = nullptr;
        if (!running)
            row = index < m_details.size() ? &m_details[index] : nullptr;
        else if (const auto found =
                     std::ranges::find_if(m_details, [&](const ARBDETAIL& d) { return d.code == leg.code; });
                 found != m_details.end())
            row = &*found;
        LegFill fill = startOf(row);
        for (std::size_t item = 0; item < book.items.size(); ++item) {
            ARBORDERITEM& order = book.items[item];
            ItemFill& counts = book.fills[item];
            counts.filled = counts.dealCancelled = 0;
            if (order.report.szContractNo.empty())
                continue;
            for (const tagAns_Fun1027* deal : byContract.Find(order.report.szContractNo.view())) {
                if (deal->szCode != leg.code.view() || !SameBatch(order.report.szOrderGroup, leg.batchNo, m_kind) ||
                    order.report.nDate != deal->nDealDate)
                    continue;
                if (deal->cOrderCategory == CATEGORY_CANCEL) {
                    counts.dealCancelled += deal->nCancelQty;
                    continue;
                }
                order.report.szResult.data()[0] = '0';
                const int quantity = deal->nDealQty;
                const double amount = PriceFromInt(deal->nDealPrice) * quantity;
                counts.filled += quantity;
                char side = deal->cBsType;
                char flag = deal->cBsSubType;
                if (running) {
                    TypeToSideKind(flag, static_cast<unsigned char>(deal->cBsType), side, deal->cBsSubType);
                    const char opens = leg.direction == ARB_FORWARD ? SIDE_BUY : SIDE_SELL;
                    const int sign = leg.direction == ARB_FORWARD ? 1 : -1;
                    if (side == opens) {
                        fill.opened += sign * quantity;
                        fill.openAmount += amount;
                    } else {
                        fill.closed += sign * quantity;
                        fill.closeAmount += amount;
                    }
                } else {
                    const int sign = leg.direction == ARB_FORWARD ? 1 : -1;
                    fill.opened += sign * quantity;
                    fill.closed += sign * quantity;
                    fill.openAmount += amount;
                    fill.closeAmount += amount;
                }
                ARBTRADEROW dealRow;
                dealRow.date = deal->nDealDate;
                dealRow.time = deal->nDealTime;
                dealRow.code = deal->szCode.view();
                dealRow.name = deal->szName.view();
                dealRow.marketText = MarketTextOf(deal->cMarket);
                dealRow.side = side;
                dealRow.flag = flag;
                dealRow.orderPrice = deal->nOrderPrice;
                dealRow.orderQty = deal->nOrderQty;
                dealRow.contractNo = deal->szDealNo.view();
                dealRow.status = deal->szExplain.view();
                dealRow.dealPrice = deal->nDealPrice;
                dealRow.dealQty = deal->nDealQty;
                dealRow.fundAcct = deal->szFundAcct;
                dealRow.holderAcct = deal->szHolderAcct;
                dealRow.tradeType = openText;
                m_deals.push_back(dealRow);
                ++m_revision;
            }
        }
        finishLeg(index, fill, row, false);
    }
    return true;
}

void IArbInfo::RefreshWorkingOrders(std::span<const tagAns_Fun1120> futRows, std::span<const tagAns_Fun1025> stockRows)
{
    const auto lock = Lock();
    m_working.clear();
    m_futCancelRows.clear();
    m_stockCancelRows.clear();
    const auto workingOf = [](ARBORDERITEM& item, int ordered, int dealt) {
        item.workingQty = item.openQty < 1 ? 0 : ordered - dealt;
    };
    if (IsFutLeg(0)) {
        const SortedRows byContract(futRows, &tagAns_Fun1120::szContractNo);
        for (ARBORDERITEM& item : m_books[0].items) {
            const auto found = byContract.Find(item.report.szContractNo.view());
            if (item.report.szContractNo.empty() || found.empty())
                continue;
            const tagAns_Fun1120& row = *found.front();
            if (row.szCode != item.report.szCode.view() || row.cMarket != item.report.cMarket)
                continue;
            m_working.push_back(FuturesRowOf(row, m_units.units[SLOT_FUTURES_OPEN].tradeType));
            m_futCancelRows.push_back(row);
            workingOf(item, row.nOrderQty, row.nDealQty);
        }
    }
    const SortedRows byContract(stockRows, &tagAns_Fun1025::szContractNo);
    for (std::size_t index = FirstStockLeg(); index < m_legs.size(); ++index) {
        for (ARBORDERITEM& item : m_books[index].items) {
            const auto found = byContract.Find(item.report.szContractNo.view());
            if (item.report.szContractNo.empty() || found.empty())
                continue;
            const tagAns_Fun1025& row = *found.front();
            if (row.szCode != item.report.szCode.view())
                continue;
            m_working.push_back(StockRowOf(row, m_units.units[SLOT_STOCK_OPEN].tradeType));
            m_stockCancelRows.push_back(row);
            workingOf(item, row.nOrderQty, row.nDealQty);
        }
    }
}

void IArbInfo::RefreshOrders(std::span<const tagAns_Fun1113> futRows, std::span<const tagAns_Fun1024> stockRows)
{
    const auto lock = Lock();
    m_orders.clear();
    if (IsFutLeg(0)) {
        const SortedRows byContract(futRows, &tagAns_Fun1113::szContractNo);
        for (const ARBORDERITEM& item : m_books[0].items) {
            const auto found = byContract.Find(item.report.szContractNo.view());
            if (item.report.szContractNo.empty() || found.empty())
                continue;
            const tagAns_Fun1113& row = *found.front();
            if (row.szCode == item.report.szCode.view() && row.cMarket == item.report.cMarket)
                m_orders.push_back(FuturesRowOf(row, m_units.units[SLOT_FUTURES_OPEN].tradeType));
        }
    }
    const SortedRows byContract(stockRows, &tagAns_Fun1024::szContractNo);
    for (std::size_t index = FirstStockLeg(); index < m_legs.size(); ++index) {
        LegBook& book = m_books[index];
        bool cancelled = false;
        for (std::size_t item = 0; item < book.items.size(); ++item) {
            const ARBORDERITEM& order = book.items[item];
            const auto found = byContract.Find(order.report.szContractNo.view());
            if (order.report.szContractNo.empty() || found.empty())
                continue;
            const tagAns_Fun1024& row = *found.front();
            if (row.szCode != order.report.szCode.view())
                continue;
            m_orders.push_back(StockRowOf(row, m_units.units[SLOT_STOCK_OPEN].tradeType));
            if (row.cOrderCategory == CATEGORY_CANCEL || row.cOrderCategory == CATEGORY_REJECTED) {
                book.fills[item].orderCancelled = row.nCancelQty;
                cancelled = true;
            }
        }
        if (cancelled)
            RecountLeg(index);
    }
}

void IArbInfo::MatchAll(const AnswerRows& futures, const AnswerRows& stock, bool haveFutures, bool haveStock)
{
    MatchOrderReports(futures.reports);
    MatchOrderReports(stock.reports);
    if (!haveFutures)
        return;
    RefreshProfit(futures.futPositions, stock.stockPositions);
    MatchDeals(futures.futDeals, stock.stockDeals, haveStock);
    RefreshWorkingOrders(futures.futWorking, stock.stockWorking);
    RefreshOrders(futures.futOrders, stock.stockOrders);
}

AnswerRows IArbInfo::ReadRows(IDataMgr* manager, bool futures) const
{
    AnswerRows rows;
    if (!manager)
        return rows;
    rows.reports = manager->Rows<struExchangeOrderInfo>();
    if (futures) {
        rows.futDeals = manager->Rows<tagAns_Fun1121>();
        rows.futWorking = manager->Rows<tagAns_Fun1120>();
        rows.futOrders = manager->Rows<tagAns_Fun1113>();
        rows.futPositions = manager->Rows<tagAns_Fun1115_1>();
    } else {
        rows.stockDeals = manager->Rows<tagAns_Fun1027>();
        rows.stockWorking = manager->Rows<tagAns_Fun1025>();
        rows.stockOrders = manager->Rows<tagAns_Fun1024>();
        rows.stockPositions = manager->Rows<tagAns_Fun1023_1>();
    }
    return rows;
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
    if (!futures || m_legs.empty() || m_details.empty())
        return false;
    RefreshProfit(futures->Rows<tagAns_Fun1115_1>(),
                  stock ? stock->Rows<tagAns_Fun1023_1>() : std::vector<tagAns_Fun1023_1>());
    return stock != nullptr;
}

bool IArbInfo::MatchDeals()
{
    const auto futures = GetFutDataMgr();
    const auto stock = GetStockDataMgr();
    if (!futures)
        return false;
    return MatchDeals(futures->Rows<tagAns_Fun1121>(),
                      stock ? stock->Rows<tagAns_Fun1027>() : std::vector<tagAns_Fun1027>(), stock != nullptr);
}

bool IArbInfo::RefreshWorkingOrders()
{
    const auto futures = GetFutDataMgr();
    const auto stock = GetStockDataMgr();
    if (!futures || m_legs.empty())
        return false;
    const auto stockRows = stock ? stock->Rows<tagAns_Fun1025>() : std::vector<tagAns_Fun1025>();
    RefreshWorkingOrders(futures->Rows<tagAns_Fun1120>(), stockRows);
    return !stockRows.empty();
}

bool IArbInfo::RefreshOrders()
{
    const auto futures = GetFutDataMgr();
    const auto stock = GetStockDataMgr();
    if (!futures || m_legs.empty())
        return false;
    const auto stockRows = stock ? stock->Rows<tagAns_Fun1024>() : std::vector<tagAns_Fun1024>();
    RefreshOrders(futures->Rows<tagAns_Fun1113>(), stockRows);
    return !stockRows.empty();
}

}  // namespace tt::trading::indexarbitrage
