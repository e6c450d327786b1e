// The waves of orders of an arbitrage order's legs, and the bookkeeping of what each leg has sent.

#include "base/Format.h"
#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/ArbInfo.h"
#include "trading/arbitrage/indexarbitrage/api/ReplaceStopStock.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/QuoteHelpers.h"

namespace tt::trading::indexarbitrage {
namespace {

// A test by range, which relies on the credit kinds having consecutive codes from the first to the
// last named here.
bool IsCreditKind(char kind)
{
    return kind >= CREDIT_FINANCING_BUY && kind <= CREDIT_SELL_TO_REPAY;
}

/// The slot of the unit whose text a leg of this kind shows, among the opening units.
int OpenSlotOf(char kind)
{
    if (kind == 0)
        return SLOT_STOCK_OPEN;
    if (IsCreditKind(kind))
        return SLOT_CREDIT_OPEN;
    if (kind == OFFSET_OPEN || kind == OFFSET_CLOSE)
        return SLOT_FUTURES_OPEN;
    // No unit belongs to this kind; the callers then leave the trade type as it is.
    return -1;
}

// Keeps a leg from going out twice: one marked STEP_SENT is passed over until its order has ended.
// A leg with nothing to order, or with its send flag off, is passed over too.
bool IsEligible(const ARBLEG& leg)
{
    return leg.sendFlag == 1 && leg.orderStep != STEP_SENT && leg.orderQty > 0;
}

/// Takes the quantity of each selected candidate off the row of its code; `drop` removes a row that is left with none.
template <class Row, class Drop>
void TakeOffSelected(std::vector<Row>& rows, std::int32_t Row::*quantity, std::span<const ARBSTOPSTOCK> items,
                     Drop drop)
{
    for (const ARBSTOPSTOCK& item : items) {
        if (item.selected <= 0)
            continue;
        // The row is looked up afresh for each candidate, since a drop before it may have moved
        // the rows. A row of 500 less 300 stays with 200; another 200 leaves none and drops it.
        const auto found = FindCode(rows, item.code);
        if (found == rows.end())
            continue;
        std::int32_t& left = (*found).*quantity;
        left -= item.quantity;
        if (left <= 0)
            drop(found);
    }
}

/// The futures price on the 0.2-point grid, as the exchange takes it.
int FuturesPrice(int price)
{
    return FutPriceToTicks(PriceFromInt(price));
}

}  // namespace

// A sender that has been set takes the place of the direct call to the trade manager.
SendResult IArbInfo::Send(ITradeMgr& orders, unsigned function, std::span<const TRADEPARAM> records) const
{
    return m_sender ? m_sender(orders, function, records) : orders.SendOrders(function, 0, records);
}

void IArbInfo::SetFiling(FiledSending::Writer write, FiledSending::Poster post)
{
    m_filing = std::make_unique<FiledSending>(std::move(write), std::move(post));
}

// Starts a wave with the given legs, or with all of them when none are given. The outcome comes
// through `sent`, perhaps before this returns and perhaps later, when the files have been written;
// a caller must not count on either.
void IArbInfo::SendOrders(std::span<const ARBLEG> legs, int mode, WaveSent sent)
{
    // The units are brought up to date before any leg is marked, because MarkLegSent takes the
    // trade type from them.
    if (const auto block = m_settings.GetTradeSet(m_settings.GetCurDirection()))
        SetTradeUnits(*block);
    if (!legs.empty())
        return SendLegOrders(legs, mode, std::move(sent));
    // A copy is taken so that the lock is not held through the sending, and so that the marking
    // does not change the legs being walked.
    const std::vector<ARBLEG> all = [&] {
        const auto lock = Lock();
        return m_legs;
    }();
    if (all.empty())
        return sent(false);
    SendLegOrders(all, mode, std::move(sent));
}

// A wave goes in three steps: the legs are marked as sent, the files with those marks are written,
// and only then do the orders go out. A failure before the sending takes the marks back. A futures
// leg must stand first in `legs`; whatever follows it is handled as the stock side.
void IArbInfo::SendLegOrders(std::span<const ARBLEG> legs, int mode, WaveSent sent)
{
    if (legs.empty())
        return sent(false);
    const std::shared_ptr<ITradeMgr> futTrade = GetFutTradeMgr();
    const std::shared_ptr<ITradeMgr> stockTrade = GetStockTradeMgr();
    const bool futuresLeg = legs[0].accountType == LEG_FUTURES;
    const std::span<const ARBLEG> stocks = legs.subspan(futuresLeg ? 1 : 0);
    // Both sides are checked before anything goes out: a futures order sent while the stock side cannot follow
    // would leave a live hedge without its basket. A wave whose files are still written has its legs marked: they
    // go with it.
    if ((futuresLeg && !futTrade) || (!stocks.empty() && !stockTrade) || m_filing->Waiting())
        return sent(false);
    // A futures leg that is not eligible gives no request, and the stock side can still go by
    // itself.
    std::optional<WaveRequest> futures;
    if (futuresLeg && IsEligible(legs[0]))
        futures = MarkFuturesLeg(legs[0], mode);
    std::optional<WaveRequest> stock;
    if (!stocks.empty())
        stock = MarkStockLegs(stocks, mode);
    // The requests and the trade managers are captured by value, because the filing may run this
    // after the function has returned.
    const auto send = [this, futures, stock, futTrade, stockTrade, sent] {
        // Both accounts were checked before the question; one may have logged out since, and neither side goes alone.
        const bool stockOrders = stock && !stock->records.empty();
        // A side with no orders in this wave is not asked for its connection, so its logout does
        // not hold up the other. If both are down, the notice names the futures account.
        const ITradeMgr* unlinked = futures && !futTrade->LinkedNow()         ? futTrade.get()
                                    : stockOrders && !stockTrade->LinkedNow() ? stockTrade.get()
                                                                              : nullptr;
        if (unlinked) {
            // Both sides are undone, also the one whose account is still linked.
            for (const auto& request : {futures, stock})
                if (request)
                    UndoWave(*request);
            const logbook::LOGENTRY line =
                LogLine(logbook::LOG_LEVEL_ERROR,
                        Format("账号%s未连接，期货和现货委托都未发送！", unlinked->GetBindAcctInfo().szAcctNo),
                        futures ? futures->batchNo : stock->batchNo);
            WriteLog(std::span(&line, 1));
            return sent(false);
        }
        // Each result has its own line so that both sides are sent; joined in one condition, a
        // futures order that went out would skip the stock legs. The wave counts as sent when
        // either side got an order out.
        const bool futuresSent = futures && SendFuturesLeg(*futTrade, *futures);
        const bool stockSent = stock && SendStockLegs(*stockTrade, *stock);
        sent(futuresSent || stockSent);
    };
    // Nothing marked, nothing to put on file first: what is told of it is told at once.
    if (!futures && (!stock || stock->records.empty()))
        return send();
    // The files are made here, after the marking, so they show the legs as sent. If they cannot be
    // written, no order goes out: the marks are undone, the reason is logged and the caller gets
    // false.
    m_filing->Send(
        m_files ? m_files() : std::vector<FileImage>{}, send, [this, futures, stock, sent](const std::string& reason) {
            for (const auto& request : {futures, stock})
                if (request)
                    UndoWave(*request);
            const logbook::LOGENTRY line =
                LogLine(logbook::LOG_LEVEL_ERROR, UnfiledNotice(reason), futures ? futures->batchNo : stock->batchNo);
            WriteLog(std::span(&line, 1));
            sent(false);
        });
}

// The caller has checked that the leg is eligible. The request keeps the code and the quantity
// beside the record, so that a failure can take back just what was marked.
IArbInfo::WaveRequest IArbInfo::MarkFuturesLeg(const ARBLEG& leg, int mode)
{
    const int quantity = Abs(leg.orderQty);
    const int price = FuturesPrice(leg.orderPrice);
    WaveRequest request{.function = FUN_FUT_ORDER, .batchNo = leg.batchNo.str()};
    // A leg without a hedge flag goes out as speculation.
    request.records.emplace_back(FuturesOrderParam{leg.code, leg.market, leg.batchNo, quantity, price, leg.side,
                                                   leg.kind, leg.hedge ? leg.hedge : HEDGE_SPECULATION});
    request.marked.emplace_back(leg.code.str(), quantity);
    // Marked first, as the stock legs are, so that the position is written with it before it goes out.
    MarkLegSent(leg.code, STEP_SENT, mode, quantity);
    return request;
}

// There are three outcomes: the order was sent, it was left out for a stated reason, or the
// request failed without one. The last puts the leg back for another try; a stated reason shows it
// as refused.
bool IArbInfo::SendFuturesLeg(ITradeMgr& orders, const WaveRequest& request)
{
    const auto& order = std::get<FuturesOrderParam>(request.records.front());
    const std::string& code = request.marked.front().first;
    const int quantity = order.nQty;
    const SendResult result = Send(orders, FUN_FUT_ORDER, request.records);
    const bool sent = result.sent > 0;
    const std::string text =
        sent ? Format("期货委托1100(代码:%s, 市场：%s, 方向：%c, 数量:%d 价格:%0.2f, 状态：%c,;)已发单!", code,
                      order.szMarket, order.cDirection, quantity, PriceFromInt(order.nPrice), order.cOpenClose)
             : Format("期货委托1100(代码:%s, 市场：%s, 方向：%c,数量:%d 价格:%0.2f, 状态：%c;)发单失败!", code,
                      order.szMarket, order.cDirection, quantity, PriceFromInt(order.nPrice), order.cOpenClose);
    // Left to RefuseLeg when there is a reason, since that undoes the leg itself. Doing both would
    // take the quantity off twice.
    if (!sent && result.unsent.empty())
        UndoLegSent(code, quantity);
    std::vector<logbook::LOGENTRY> lines{
        LogLine(sent ? logbook::LOG_LEVEL_INFO : logbook::LOG_LEVEL_ERROR, text, request.batchNo)};
    if (!result.unsent.empty()) {
        const std::string_view reason = UnsentText(result.unsent.front().reason);
        RefuseLeg(code, quantity, reason);
        lines.push_back(
            LogLine(logbook::LOG_LEVEL_ERROR, Format("期货[代码:%s, 错误:%s]委托失败", code, reason), request.batchNo));
    }
    WriteLog(lines);
    return sent;
}

// All legs of the wave share one request, so the kind of the first leg decides the function for
// the rest. A first kind that is neither stock nor credit gives function 0 and no records, which
// SendStockLegs reports as a failure.
IArbInfo::WaveRequest IArbInfo::MarkStockLegs(std::span<const ARBLEG> legs, int mode)
{
    const char firstKind = legs[0].kind;
    WaveRequest request{.function = firstKind == 0            ? unsigned{FUN_STOCK_ORDER}
                                    : IsCreditKind(firstKind) ? unsigned{FUN_CREDIT_ORDER}
                                                              : 0u,
                        .batchNo = legs[0].batchNo.str()};
    if (request.function == 0)
        return request;
    // The records, the marks and the log lines grow by one together, so the same position in each
    // means the same order. SendStockLegs relies on this when it is told the index of an order
    // left out.
    for (const ARBLEG& leg : legs) {
        if (!IsEligible(leg))
            continue;
        const int quantity = Abs(leg.orderQty);
        std::string text;
        if (request.function == FUN_STOCK_ORDER) {
            request.records.emplace_back(
                StockOrderParam{leg.code, leg.market, leg.batchNo, quantity, leg.orderPrice, leg.side});
            // The line is worded as sent in advance. It is written only after the sending, and is
            // replaced or dropped if the order did not go.
            text = Format("现货委托1010(代码:%s, 市场：%s, 方向：%c,数量:%d 价格:%0.2f;)已发单!", leg.code, leg.market,
                          leg.side, quantity, PriceFromInt(leg.orderPrice));
        } else {
            request.records.emplace_back(
                CreditOrderParam{leg.code, leg.market, leg.batchNo, quantity, leg.orderPrice, leg.side, leg.kind});
            text = Format("现货委托1050(代码:%s, 市场：%s, 方向：%c, 标识：%c, 数量:%d 价格:%0.2f;)已发单!", leg.code,
                          leg.market, leg.side, leg.kind, quantity, PriceFromInt(leg.orderPrice));
        }
        MarkLegSent(leg.code, STEP_SENT, mode, quantity);
        request.marked.emplace_back(leg.code.str(), quantity);
        request.lines.push_back(LogLine(logbook::LOG_LEVEL_INFO, text, leg.batchNo));
    }
    return request;
}

// Takes the request by value because it rewrites the log lines. Some legs may be refused while
// others go out: then the refused ones get an error line and the rest keep theirs.
bool IArbInfo::SendStockLegs(ITradeMgr& orders, WaveRequest request)
{
    // An empty request is not passed on; it counts as nothing sent.
    const SendResult result = request.records.empty() ? SendResult{} : Send(orders, request.function, request.records);
    const bool sent = result.sent > 0;
    std::vector<logbook::LOGENTRY>& lines = request.lines;
    const auto& marked = request.marked;
    // What the trading core left out will have no report: its leg shows it refused, as the broker's refusal does.
    for (const UnsentOrder& unsent : result.unsent) {
        const auto& [code, quantity] = marked[unsent.index];
        const std::string_view reason = UnsentText(unsent.reason);
        RefuseLeg(code, quantity, reason);
        lines[unsent.index] =
            LogLine(logbook::LOG_LEVEL_ERROR, Format("现货[代码:%s, 错误:%s]委托失败", code, reason), request.batchNo);
    }
    if (!sent && (!marked.empty() || request.function == 0)) {
        // No report will come for a request that was not sent: its legs go back to idle, to be sent again.
        std::vector<logbook::LOGENTRY> refusals;
        for (std::size_t i = 0; i < marked.size(); ++i) {
            // RefuseLeg has already taken this quantity back, so only legs without a reason are
            // undone here. With three legs, none sent and one refused, two are undone and the log
            // gets the refusal and the general failure. With all three refused, their own lines
            // are enough.
            if (result.ReasonOf(i))
                refusals.push_back(lines[i]);
            else
                UndoLegSent(marked[i].first, marked[i].second);
        }
        lines = std::move(refusals);
        if (lines.size() < marked.size() || request.function == 0)
            lines.push_back(LogLine(logbook::LOG_LEVEL_ERROR, "现货委托请求发单失败!", request.batchNo));
    }
    WriteLog(lines);
    return sent;
}

// Takes back a whole side of a wave before anything has been sent. The quantities come from the
// request, so later changes to the legs' order quantities do not matter.
void IArbInfo::UndoWave(const WaveRequest& request)
{
    for (const auto& [code, quantity] : request.marked)
        UndoLegSent(code, quantity);
}

// Books a quantity as on its way. The legs, their books and the position rows are matched by
// index, so an index found in one list serves for the others. An unknown code gives false and
// changes nothing.
bool IArbInfo::MarkLegSent(std::string_view code, int step, int mode, int quantity)
{
    const auto lock = Lock();
    const auto found = FindCode(m_legs, code);
    if (found == m_legs.end())
        return false;
    const std::size_t index = found - m_legs.begin();
    ARBLEG& leg = *found;
    leg.orderStep = step;
    // Added to what is there, because earlier orders of the leg may still be pending.
    m_books[index].pending += quantity;
    m_books[index].sentBeforeRead = false;
    leg.sentQty += quantity;
    // A leg sent is a change of the position to be written: its report may never come to this run.
    ++m_revision;
    // In other modes the quantities are booked, but the state and the trade type stay as they
    // were.
    if (mode != WAVE_OPEN && mode != WAVE_REORDER && mode != WAVE_CLOSE)
        return true;
    const int state = mode == WAVE_CLOSE ? LEG_CLOSING : LEG_OPENING;
    SetLegState(leg, state);
    const int slot = OpenSlotOf(leg.kind);
    // The closing units lie kCloseSlots after the opening ones, in the same order, so one slot
    // number serves both directions.
    if (slot >= 0)
        leg.tradeType = m_units.units[slot + (mode == WAVE_CLOSE ? kCloseSlots : 0)].tradeType;
    // There may be fewer position rows than legs; a leg beyond them is marked without one.
    if (index < m_rows.details.size()) {
        SetDetailState(m_rows.details[index], state);
        m_rows.details[index].tradeType = leg.tradeType;
    }
    return true;
}

// The counterpart of MarkLegSent for the quantities. With 200 pending, marking 500 makes 700 and
// undoing it gives 200 again. An unknown code is ignored.
void IArbInfo::UndoLegSent(std::string_view code, int quantity)
{
    const auto lock = Lock();
    const auto found = FindCode(m_legs, code);
    if (found == m_legs.end())
        return;
    const std::size_t index = found - m_legs.begin();
    LegBook& book = m_books[index];
    // Held at zero, so that a quantity already taken off elsewhere cannot make the pending count
    // negative.
    book.pending = std::max(0, book.pending - quantity);
    found->sentQty -= quantity;
    // The step is worked out and not simply set to idle, since another order of the leg may still
    // be working.
    found->orderStep = StepOnceEnded(index, STEP_IDLE);
    // Written again: the file may have been written with the leg sent.
    ++m_revision;
}

// The quantity is taken back first, then the refusal is set. In the reverse order UndoLegSent
// would replace the refused step.
void IArbInfo::RefuseLeg(std::string_view code, int quantity, std::string_view reason)
{
    UndoLegSent(code, quantity);
    const auto lock = Lock();
    const auto found = FindCode(m_legs, code);
    if (found == m_legs.end())
        return;
    found->orderStep = StepOnceEnded(found - m_legs.begin(), STEP_REFUSED);
    found->remark = reason;
    ++m_revision;
}

// Brings the remarks into line with `codes`: listed legs get the next-day remark, and the others
// lose a remark that was of that sort. Remarks of another origin, such as a refusal, are left to
// HeldBackByClose to tell apart. An empty list thus lifts the holding for every leg.
void IArbInfo::HoldOver(std::span<const std::string> codes)
{
    const auto lock = Lock();
    for (ARBLEG& leg : m_legs) {
        if (std::ranges::find(codes, leg.code.view()) != codes.end())
            leg.remark = kClosableNextDay;
        else if (HeldBackByClose(leg.remark.view()))
            leg.remark.clear();
    }
    ++m_revision;
}

// Stamps the closing time and the batch on the rows and legs, pairing them by index and stopping
// at the shorter list. The state and the trade type follow only in the open, reorder and close
// modes.
void IArbInfo::SetLegsBatchAndState(int closeDate, int closeTime, std::string_view batchNo, int mode)
{
    const auto lock = Lock();
    const int state = mode == WAVE_CLOSE ? LEG_CLOSING : LEG_OPENING;
    const bool setsState = mode == WAVE_OPEN || mode == WAVE_REORDER || mode == WAVE_CLOSE;
    for (std::size_t index = 0; index < m_rows.details.size() && index < m_legs.size(); ++index) {
        ARBDETAIL& row = m_rows.details[index];
        ARBLEG& leg = m_legs[index];
        row.closeDate = closeDate;
        row.closeTime = closeTime;
        leg.batchNo = batchNo;
        if (!setsState)
            continue;
        SetLegState(leg, state);
        SetDetailState(row, state);
        const int slot = OpenSlotOf(leg.kind);
        if (slot >= 0) {
            leg.tradeType = m_units.units[slot + (mode == WAVE_CLOSE ? kCloseSlots : 0)].tradeType;
            row.tradeType = leg.tradeType;
        }
    }
}

// The price is in the integer form that PriceFromInt converts for the log and the futures ticks.
// The first leg with the code takes it.
bool IArbInfo::SetLegPrice(std::string_view code, int price)
{
    const auto lock = Lock();
    for (ARBLEG& leg : m_legs)
        if (leg.code == code) {
            leg.orderPrice = price;
            break;
        }
    return true;
}

// Moves a quantity out of the pending count when it is taken, and back into it otherwise. With 800
// pending, taking 300 leaves 500 and giving it back restores 800.
bool IArbInfo::AdjustSentQuantity(std::string_view code, int quantity, bool taken)
{
    const auto lock = Lock();
    const auto found = FindCode(m_legs, code);
    if (found == m_legs.end())
        return false;
    const std::size_t index = found - m_legs.begin();
    LegBook& book = m_books[index];
    // Given up, the service orders nothing again for so much; the chased order, or another of the leg, may still work.
    book.pending = taken ? std::max(0, book.pending - quantity) : book.pending + quantity;
    // The recount comes after the change to the pending quantity and before the step is settled.
    RecountLeg(index);
    if (taken)
        found->orderStep = StepOnceEnded(index, STEP_IDLE);
    return true;
}

// Splits each leg's full quantity over the waves. It starts from fullQty each time, so calling it
// again with another number does not divide an already divided target. Fewer than one wave is
// refused, which also rules out a division by zero.
bool IArbInfo::ScaleTargets(int waves)
{
    if (waves < 1)
        return false;
    const auto lock = Lock();
    for (ARBLEG& leg : m_legs) {
        // The direction is read from the old target before that is overwritten; a zero target
        // counts as positive.
        const int sign = leg.targetQty < 0 ? -1 : 1;
        leg.targetQty = sign * (leg.fullQty / waves);
        leg.orderQty = Abs(leg.targetQty);
        if (leg.accountType == LEG_FUTURES) {
            // A futures leg is not divided away: two contracts over three waves would give 0, and
            // become 1. A leg whose full quantity is zero stays at zero.
            if (leg.fullQty != 0 && leg.orderQty < 1) {
                leg.orderQty = 1;
                leg.targetQty = sign;
            }
        } else if (OddLotOf(+leg.orderQty) != 0) {
            // The order is rounded up to whole lots. With lots of 100, a full quantity of 1000
            // over three waves gives 333, so both order and target become 400. In a single wave
            // 250 is ordered as 300, but the target stays 250.
            leg.orderQty = RoundUpToLot(leg.orderQty);
            if (waves != 1)
                leg.targetQty = sign * leg.orderQty;
            // When the full quantity is below one lot, the target is that quantity and not the
            // rounded order.
            if (leg.fullQty < kLot)
                leg.targetQty = leg.fullQty;
        }
    }
    return true;
}

// Given legs are added to those already picked. With none given, the list is built anew from the
// legs that are still short. The entries are copies, so later fills do not show in them.
void IArbInfo::PickReorderLegs(std::span<const ARBLEG> legs)
{
    const auto lock = Lock();
    if (!legs.empty()) {
        m_reorderLegs.insert(m_reorderLegs.end(), legs.begin(), legs.end());
        return;
    }
    m_reorderLegs.clear();
    // Earlier fills count as well: 300 filled and 100 prefilled against a target of 500 leave the
    // leg short, so it is picked.
    for (const ARBLEG& leg : m_legs)
        if (Abs(leg.filledQty) + leg.prefilledQty < Abs(leg.targetQty) && Abs(leg.targetQty) > 0)
            m_reorderLegs.push_back(leg);
}

int IArbInfo::RemoveLegQuantities(std::span<const ARBSTOPSTOCK> items)
{
    if (items.empty())
        return -1;
    const auto lock = Lock();
    TakeOffSelected(m_legs, &ARBLEG::targetQty, items, [this](auto leg) {
        // The book goes first, while the iterator still gives the leg's place. Without this, every
        // book after it would belong to the wrong leg.
        m_books.erase(m_books.begin() + (leg - m_legs.begin()));
        m_legs.erase(leg);
    });
    return 0;
}

// Takes the quantities off the position rows and then off the legs. Gives -1, with nothing
// changed, when there are no items or no position.
int IArbInfo::RemoveQuantities(std::span<const ARBSTOPSTOCK> items)
{
    if (items.empty())
        return -1;
    const auto lock = Lock();
    if (m_rows.details.empty() || m_legs.empty())
        return -1;
    TakeOffSelected(m_rows.details, &ARBDETAIL::sampleQty, items, [this](auto row) { m_rows.details.erase(row); });
    // Called with the lock held and locking again, as AddQuantities does with AddLegQuantities, so
    // the lock must let its own thread in twice.
    return RemoveLegQuantities(items);
}

namespace {

/// The unit that a replacement stock is bought with: the stock or the credit opening unit of the current direction.
TRADESETUNIT ReplacementUnit(const CTradeSetMgr& settings, int stockType)
{
    // Without settings for the current direction the unit is an empty one, and the new row takes
    // its side and kind from that.
    const auto block = settings.GetTradeSet(settings.GetCurDirection());
    if (!block)
        return {};
    return block->units[stockType == LEG_CREDIT ? SLOT_CREDIT_OPEN : SLOT_STOCK_OPEN];
}

/// A new leg or position row for a replacement stock, bought with `unit` from an account of `accountType`.
template <class Row>
Row ReplacementRow(const ARBREPSTOCK& item, const TRADESETUNIT& unit, int accountType, int direction)
{
    Row row;
    row.code = item.code;
    row.name = item.name;
    row.market = item.market.view().substr(0, 3);
    row.side = unit.side;
    row.kind = unit.kind;
    row.last = item.last;
    row.accountType = accountType;
    row.direction = direction;
    return row;
}

}  // namespace

// A code that is already a leg has its target raised; any other becomes a new leg at the end of
// the list. The settings are read before the lock is taken.
int IArbInfo::AddLegQuantities(std::span<const ARBREPSTOCK> items)
{
    if (items.empty())
        return -1;
    const TRADESETUNIT unit = ReplacementUnit(m_settings, m_stockType);
    const int direction = m_settings.GetCurDirection();
    const auto lock = Lock();
    for (const ARBREPSTOCK& item : items) {
        if (const auto found = FindCode(m_legs, item.code); found != m_legs.end()) {
            found->targetQty += item.quantity;
            continue;
        }
        auto leg = ReplacementRow<ARBLEG>(item, unit, m_stockType, direction);
        // ScaleTargets works from the full quantity, so a new leg needs it as well as the target.
        leg.fullQty = item.quantity;
        leg.targetQty = item.quantity;
        leg.previousClose = item.referencePrice;
        // Without the flag IsEligible would pass the leg over and it would not be ordered.
        leg.sendFlag = 1;
        m_legs.push_back(leg);
        // A book for each new leg keeps both lists the same length, as lookups by index require.
        m_books.emplace_back();
    }
    return 0;
}

// Adds replacements to the position rows and to the legs under one lock, so no other thread sees
// one without the other. Gives -1 when there are no items or no position to add to.
int IArbInfo::AddQuantities(std::span<const ARBREPSTOCK> items, std::string_view batchNo)
{
    if (items.empty())
        return -1;
    const TRADESETUNIT unit = ReplacementUnit(m_settings, m_stockType);
    const int direction = m_settings.GetCurDirection();
    const auto lock = Lock();
    if (m_rows.details.empty() || m_legs.empty())
        return -1;
    for (const ARBREPSTOCK& item : items) {
        if (const auto found = FindCode(m_rows.details, item.code); found != m_rows.details.end()) {
            found->sampleQty += item.quantity;
            continue;
        }
        auto row = ReplacementRow<ARBDETAIL>(item, unit, m_stockType, direction);
        row.sampleQty = item.quantity;
        row.batchNo = batchNo;
        SetDetailState(row, LEG_OPENING);
        m_rows.details.push_back(row);
    }
    // New legs are appended, so those from this count on are the new ones: with 301 legs and two
    // added, indexes 301 and 302 get the batch and the opening state. Legs that merely grew keep
    // their own.
    const std::size_t known = m_legs.size();
    AddLegQuantities(items);
    for (std::size_t index = known; index < m_legs.size(); ++index) {
        m_legs[index].batchNo = batchNo;
        SetLegState(m_legs[index], LEG_OPENING);
    }
    return 0;
}

}  // namespace tt::trading::indexarbitrage
