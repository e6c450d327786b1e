// The order being built, which follows its legs' quotes, limits and holdings on the windows' timer, and the running
// orders, each refreshed on its own thread.

#include "base/Format.h"
#include "frameworkapi/ui/WinThread.h"
#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/ArbInfo.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/RowsByText.h"

namespace tt::trading::indexarbitrage {
namespace {

/// The price text of a leg: the mode's name and its offset.
std::string PriceText(std::string_view mode, int steps)
{
    return steps == 0 ? std::string(mode) : Format(steps > 0 ? "%s+%d" : "%s%d", mode, steps);
}

/// A leg's figures from its quote, and its change as the list shows it: a percentage, or the limit or the halt.
void TakeQuote(ARBLEG& leg, const QuoteFacts& quote, int limit)
{
    leg.last = quote.lastPrice;
    leg.previousClose = quote.lastClose;
    leg.changePct = leg.last > 0.00005 && leg.previousClose > 0.00005
                        ? (leg.last - leg.previousClose) * 100 / leg.previousClose
                        : 0;
    switch (limit) {
    case LIMIT_STATE_NONE: leg.changeText = Format("%.2f", leg.changePct); break;
    case LIMIT_STATE_UP: leg.changeText = "涨停"; break;
    case LIMIT_STATE_DOWN: leg.changeText = "跌停"; break;
    case LIMIT_STATE_HALTED:
        leg.changeText = "停牌";
        leg.orderQty = 0;
        break;
    default: leg.changeText.clear();
    }
}

/// A futures leg: what the account holds of the contract on its side, and the unit's way of ordering. A closing leg
/// trades against the holding of the other side: it buys back a short or sells a long.
void PlanFuturesLeg(ARBLEG& leg, const TRADESETUNIT& unit, std::span<const tagAns_Fun1115_1> positions, bool closing)
{
    leg.holdQty = leg.availQty = 0;
    const char heldSide = !closing ? leg.side : leg.side == SIDE_BUY ? SIDE_SELL : SIDE_BUY;
    const auto held = std::ranges::find_if(
        positions, [&](const tagAns_Fun1115_1& row) { return row.szCode == leg.code && row.cDirection == heldSide; });
    if (held != positions.end()) {
        leg.holdQty = held->nHoldQty;
        leg.availQty = held->nAvailQty;
    }
    leg.tradeType = unit.tradeType;
    leg.side = unit.side;
    leg.kind = unit.kind;
    leg.priceMode = unit.priceMode;
    leg.priceOffset = unit.priceOffset;
}

/// A stock leg: what the account holds of it, the unit's way of ordering, and the quantity left to order. Where the
/// unit counts the holding, a new order or a first further wave orders only what the holding lacks.
void PlanStockLeg(ARBLEG& leg, const TRADESETUNIT& unit, const tagAns_Fun1023_1* held, int limit, int buildMode,
                  bool keepPrices)
{
    const bool halted = limit == LIMIT_STATE_HALTED;
    leg.holdQty = held ? held->nHoldQty : 0;
    leg.availQty = held ? held->nAvailQty : 0;
    leg.tradeType = unit.tradeType;
    leg.priceMode = unit.priceMode;
    leg.priceOffset = unit.priceOffset;
    if (leg.accountType == LEG_CREDIT)
        leg.kind = unit.kind;
    else {
        leg.side = unit.side;
        leg.kind = 0;
    }
    const int target = Abs(leg.targetQty);
    if (unit.holdSwitch == 1) {
        if (buildMode == CArbBuildInfo::BUILD_NEW || (buildMode == CArbBuildInfo::BUILD_REORDER && leg.extraQty1 < 1)) {
            leg.orderQty = halted ? 0 : std::max(0, target - Abs(leg.holdQty));
            if (!halted)
                leg.prefilledQty = target - leg.orderQty;
            leg.orderQty = RoundUpToLot(leg.orderQty);
        } else if (buildMode == CArbBuildInfo::BUILD_REORDER) {
            const int free = leg.holdQty - leg.extraQty1 - leg.extraQty2;
            leg.orderQty = free < 1 ? target : target + leg.extraQty1 + leg.extraQty2 - leg.holdQty;
            if (!halted)
                leg.prefilledQty = target - leg.orderQty;
            leg.orderQty = halted ? 0 : RoundUpToLot(std::max(0, +leg.orderQty));
        } else if (!keepPrices && leg.availQty < leg.orderQty) {
            leg.orderQty = leg.availQty;
        }
    } else {
        leg.orderQty = halted ? 0 : RoundUpToLot(target);
        leg.prefilledQty = 0;
    }
    if (unit.limitSwitch == 1) {
        const bool blocked =
            buildMode == CArbBuildInfo::BUILD_CLOSE ? limit == LIMIT_STATE_UP : limit == LIMIT_STATE_DOWN;
        if (blocked)
            leg.orderQty = 0;
    }
}

/// The leg's order price at its mode and offset, and the book's price for its quantity.
void PriceLeg(const DeskQuotes& quotes, ARBLEG& leg, bool futures)
{
    const int table = futures ? PRICE_TABLE_PLAIN2 : PRICE_TABLE_PLAIN;
    const int offsetTable = futures ? OFFSET_TABLE_ADD : OFFSET_TABLE_FLOAT;
    const PRICEMODEITEM mode = GetPriceModeText(leg.priceMode, table);
    const int steps = GetPriceOffsetText(leg.priceOffset, offsetTable).nCode;
    const PriceChoice choice{.side = leg.side,
                             .mode = mode.nCode,
                             .offsetSteps = steps,
                             .quantity = Abs(leg.orderQty),
                             .creditFlag = futures ? leg.kind : char(0)};
    leg.orderPrice = quotes.ModePrice(leg.code, leg.market, choice);
    leg.priceText = PriceText(mode.szText, steps);
    const PriceChoice book{.side = leg.side, .mode = PRICE_MODE_AUTO, .quantity = Abs(leg.orderQty)};
    leg.referencePrice = PriceFromInt(quotes.ModePrice(leg.code, leg.market, book));
}

/// A ticked leg whose fills and shares held before reach its target is opened or closed; one short of it shows its
/// state.
void SettleLeg(ARBLEG& leg)
{
    if (leg.orderQty < 1 && Abs(leg.targetQty) != leg.prefilledQty)
        return;
    if (Abs(leg.filledQty) + leg.prefilledQty < Abs(leg.targetQty)) {
        if (leg.state == LEG_OPENING || leg.state == LEG_CLOSING)
            leg.stateText = StateText(leg.state);
    } else if (IsOpeningState(leg.state)) {
        SetLegState(leg, LEG_OPENED);
    } else if (IsClosingState(leg.state)) {
        SetLegState(leg, LEG_CLOSED);
    }
}

/// Whether an account has answered for its deals and orders of the day: before that, its empty lists say nothing.
template <class Deal, class Order>
bool DayAnswered(const IDataMgr* queries)
{
    return queries && queries->Answered(Deal::kQuery.function) && queries->Answered(Order::kQuery.function);
}

}  // namespace

CArbBuildInfo::CArbBuildInfo(CFut2StockUserInfoMgr& accounts, CTradeSetMgr& settings, const DeskQuotes& quotes)
    : IArbInfo(accounts, settings, quotes, KIND_BUILD)
{
}

bool CArbBuildInfo::RefreshLegs(bool keepPrices)
{
    const auto positions = RowsOf<tagAns_Fun1023_1>(GetStockDataMgr());
    const auto futPositions = RowsOf<tagAns_Fun1115_1>(GetFutDataMgr());
    const RowsByText<tagAns_Fun1023_1> heldOf(positions, [](const tagAns_Fun1023_1& row) { return row.szCode.view(); });
    const auto lock = Lock();
    if (m_legs.empty())
        return false;
    const int base = m_buildMode == BUILD_CLOSE ? kCloseSlots : 0;
    const TRADESETUNIT& stockUnit = m_units.units[base + SLOT_STOCK_OPEN];
    const TRADESETUNIT& creditUnit = m_units.units[base + SLOT_CREDIT_OPEN];
    const TRADESETUNIT& futUnit = m_units.units[base + SLOT_FUTURES_OPEN];
    for (ARBLEG& leg : m_legs) {
        const auto quote = m_quotes.Facts(leg.code, leg.market);
        if (!quote)
            continue;
        TakeQuote(leg, *quote, quote->limitState);
        const bool futures = leg.accountType == LEG_FUTURES;
        const std::int32_t ordered = leg.orderQty;
        if (futures)
            PlanFuturesLeg(leg, futUnit, futPositions, m_buildMode == BUILD_CLOSE);
        else
            PlanStockLeg(leg, leg.accountType == LEG_CREDIT ? creditUnit : stockUnit, heldOf.First(leg.code.view()),
                         quote->limitState, m_buildMode, keepPrices);
        if (m_waveSent)
            leg.orderQty = ordered;
        if (!keepPrices)
            PriceLeg(m_quotes, leg, futures);
        if (m_refreshed == 1 && leg.sendFlag == 1)
            SettleLeg(leg);
    }
    return true;
}

void CArbBuildInfo::KeepSentWave()
{
    const auto lock = Lock();
    m_waveSent = true;
    m_waveRemarks.clear();
    for (const ARBLEG& leg : m_legs)
        m_waveRemarks.emplace_back(leg.remark.view());
}

bool CArbBuildInfo::Refresh()
{
    m_refreshed = 1;
    MatchOrderReports(GetStockDataMgr().get());
    MatchOrderReports(GetFutDataMgr().get());
    if (m_waveSent) {
        // A report replaces what an earlier one said (a refusal); why the wave ordered less stays beside the leg.
        const auto lock = Lock();
        for (std::size_t index = 0; index < m_legs.size() && index < m_waveRemarks.size(); ++index)
            if (m_legs[index].remark.view().empty())
                m_legs[index].remark = m_waveRemarks[index];
    }
    RefreshProfit();
    MatchDeals();
    RefreshWorkingOrders();
    RefreshOrders();
    return true;
}

CArbitragyInfo::CArbitragyInfo(CFut2StockUserInfoMgr& accounts, CTradeSetMgr& settings, const DeskQuotes& quotes)
    : IArbInfo(accounts, settings, quotes, KIND_RUNNING)
{
    const ACCTINFO* futures = accounts.GetCurAcctInfoByType(LEG_FUTURES);
    const ACCTINFO* stock = accounts.GetCurAcctInfoByType(StockAccountType());
    m_futLink = futures ? futures->nLinkId : -1;
    m_stockLink = stock ? stock->nLinkId : -1;
}

void CArbitragyInfo::SetAccounts(const ACCTINFO& futures, const ACCTINFO& stock)
{
    m_futLink = futures.nLinkId;
    m_stockLink = stock.nLinkId;
    SetDataMgrs(m_accounts.GetDataMgr(LEG_FUTURES, futures.nLinkId),
                m_accounts.GetDataMgr(StockAccountType(), stock.nLinkId));
    SetTradeMgrs(m_accounts.GetTradeMgr(LEG_FUTURES, futures.nLinkId),
                 m_accounts.GetTradeMgr(StockAccountType(), stock.nLinkId));
}

CArbitragyInfo::~CArbitragyInfo()
{
    StopThread();
}

bool CArbitragyInfo::StartThread()
{
    if (m_thread.joinable())
        return true;
    m_started = true;
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    return true;
}

bool CArbitragyInfo::StopThread()
{
    if (!m_thread.joinable())
        return true;
    // Stopping also wakes the wait; a pass that sends to the window thread is not waited for.
    StopAndJoin(m_thread);
    return true;
}

void CArbitragyInfo::SetWaitTime(int ms)
{
    m_wait = ms;
}

void CArbitragyInfo::Wake()
{
    m_pause.Wake();
}

bool CArbitragyInfo::Refresh()
{
    // The position's own accounts, never those that the desk shows now.
    const auto futures = m_accounts.GetDataMgr(LEG_FUTURES, m_futLink);
    const auto stock = m_accounts.GetDataMgr(StockAccountType(), m_stockLink);
    SetDataMgrs(futures, stock);
    MatchOrderReports(futures.get());
    MatchOrderReports(stock.get());
    if (Locked(m_readFromFile))
        TakeUpDayOrders(RowsOf<tagAns_Fun1113>(futures), RowsOf<tagAns_Fun1024>(stock));
    RefreshProfit();
    MatchDeals();
    RefreshWorkingOrders();
    RefreshOrders();
    const auto [futuresHeld, stocksHeld] = SidesHeld();
    if ((!futuresHeld || DayAnswered<tagAns_Fun1121, tagAns_Fun1113>(futures.get())) &&
        (!stocksHeld || DayAnswered<tagAns_Fun1027, tagAns_Fun1024>(stock.get())))
        m_ordersUnread = false;
    NotifyObservers(NOTICE_ARB_CHANGED, 0);
    return true;
}

void CArbitragyInfo::Run(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        Refresh();
        // Read back, a position follows at the selected pace until its accounts have told their day.
        m_pause.Wait(stop, std::chrono::milliseconds(m_ordersUnread ? kSelectedWait : m_wait.load()));
    }
}

}  // namespace tt::trading::indexarbitrage
