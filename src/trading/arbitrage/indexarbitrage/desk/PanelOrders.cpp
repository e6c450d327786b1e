/*
 * Turns the rows that the user picked in the working-order list into entries for the cancel
 * service, and hands them over either to be cancelled or to be cancelled and ordered again. For a
 * chase, the panel's choice becomes price codes, each row is matched to its leg, its detail and
 * its cancellable order, and the entries are split into a futures and a stock batch. The hand-over
 * then submits each side that is not empty in its own call and collects the texts of the refusals.
 * Collecting only reads the ArbSnapshot; the position itself is changed in HandOverChase alone,
 * after the service has accepted a side.
 */
#include "trading/arbitrage/indexarbitrage/desk/PanelOrders.h"

#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/TradeTypes.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/PriceModes.h"
#include "trading/core/api/TradeValues.h"

namespace tt::trading::indexarbitrage {
namespace {

// The pointer refers into the caller's legs and lives no longer than they do. With a repeated code
// the first leg wins, and null means that the position has no such leg.
const ARBLEG* LegOf(std::span<const ARBLEG> legs, std::string_view code)
{
    const auto leg = std::ranges::find(legs, code, [](const ARBLEG& each) { return each.code.view(); });
    return leg == legs.end() ? nullptr : &*leg;
}

const ARBDETAIL* DetailOf(std::span<const ARBDETAIL> rows, std::string_view code)
{
    const auto row = std::ranges::find(rows, code, [](const ARBDETAIL& each) { return each.code.view(); });
    return row == rows.end() ? nullptr : &*row;
}

/// Whether a leg still has something to open, or to close.
bool HasQuantityToGo(const ARBDETAIL* row, WaveSide side)
{
    // A leg without a detail row counts as finished, so it is never ordered again on unknown
    // quantities.
    if (!row)
        return false;
    // Magnitudes are compared because quantities may be signed: a short leg with a sample of -3
    // and -1 opened has 3 - 1 = 2 to go. Closing measures against what was opened, not against the
    // sample.
    return side == WAVE_SIDE_OPEN ? Abs(row->sampleQty) - Abs(row->openedQty) > 0
                                  : Abs(row->openedQty) - Abs(row->closedQty) > 0;
}

/// A stock leg that sits at the limit its setting guards: the lower one when buying, the upper one when selling.
bool IsHeldAtLimit(const ARBLEG& leg, const TRADESETBLOCK& units, WaveSide side, LimitState state)
{
    if (leg.accountType == LEG_FUTURES)
        return false;
    // Each side reads the switch of its own slot. With the opening switch on, a stock at its lower
    // limit is held back from buying, while one at its upper limit is not held here.
    if (side == WAVE_SIDE_OPEN)
        return units.units[SLOT_STOCK_OPEN].limitSwitch > 0 && state == LIMIT_STATE_DOWN;
    return units.units[SLOT_STOCK_CLOSE].limitSwitch > 0 && state == LIMIT_STATE_UP;
}

/// The cancellable order that a row of the working-order list shows: the one of its contract number. Another order of
/// the same code, of another wave or not, is not the one that the user ticked.
template <class Row>
const Row* CancelRowOf(std::span<const Row> rows, const ARBTRADEROW& listed)
{
    const auto row = std::ranges::find_if(rows, [&](const Row& each) {
        return each.szContractNo == listed.contractNo.view() && each.szCode == listed.code.view();
    });
    // A listed row without a contract number gives null even if the search hit something, since an
    // order with an equally empty number would match by code alone.
    return row == rows.end() || listed.contractNo.empty() ? nullptr : &*row;
}

/// A futures entry made from its leg and the listed row, priced on the futures tick.
KCDINFO FuturesEntry(const ARBLEG& leg, const ARBTRADEROW& row, const ArbSnapshot& order, int quantity,
                     const WaveLinks& accounts, const ChasePrices& prices)
{
    // The working order supplies the fields that are not overwritten below; without one the entry
    // starts blank. The contract number is set after WriteFuturesOrder, so the listed row's number
    // is what the entry finally carries.
    const tagAns_Fun1120* working = CancelRowOf<tagAns_Fun1120>(order.futCancelRows, row);
    tagAns_Fun1120 entry = working ? *working : tagAns_Fun1120{};
    WriteFuturesOrder(entry, leg, row.side, row.flag, quantity, FutPriceToTicks(PriceFromInt(leg.orderPrice)));
    entry.szContractNo = row.contractNo.view();
    return KCDINFO{.szOrderRow = entry,
                   .nAcctType = LEG_FUTURES,
                   .nLinkId = accounts.futuresLink,
                   .bFixQty = true,
                   .nPriceMode = prices.futMode,
                   .nPriceOffset = prices.futSteps,
                   .nFixQty = quantity};
}

/// A stock entry: the leg's cancellable row with the wave's batch number, side and quantity written over it.
KCDINFO StockEntry(const ARBLEG& leg, const ARBTRADEROW& row, const ArbSnapshot& order, int quantity,
                   const WaveLinks& accounts, const ChasePrices& prices)
{
    const tagAns_Fun1025* working = CancelRowOf<tagAns_Fun1025>(order.stockCancelRows, row);
    tagAns_Fun1025 entry = working ? *working : tagAns_Fun1025{};
    // The batch number comes from the leg, whereas side, flag and quantity come from the listed
    // row or the caller.
    entry.szOrderGroup = leg.batchNo.view();
    entry.cBsType = row.side;
    entry.cBsSubType = row.flag;
    entry.nOrderQty = quantity;
    // The account type is the position's stock-side type from WaveLinks, not the leg's own, and
    // HandOverChase must be given the same type to read back what was taken.
    return KCDINFO{.szOrderRow = entry,
                   .nAcctType = accounts.stockType,
                   .nLinkId = accounts.stockLink,
                   .bFixQty = true,
                   .nPriceMode = prices.stockMode,
                   .nPriceOffset = prices.stockSteps,
                   .nFixQty = quantity};
}

void AddEntry(ChaseBatch& batch, const ARBLEG& leg, const ARBTRADEROW& row, const ArbSnapshot& order, int quantity,
              const WaveLinks& accounts, const ChasePrices& prices)
{
    if (leg.accountType == LEG_FUTURES)
        batch.futures.push_back(FuturesEntry(leg, row, order, quantity, accounts, prices));
    else
        batch.stocks.push_back(StockEntry(leg, row, order, quantity, accounts, prices));
}

/// Marks the legs that the service took for an account type.
void MarkTaken(const CKCDMgr& service, int accountType, IArbInfo& order, WaveSide side)
{
    // The codes and quantities are those that the service reports, not those of the submitted
    // entries, so only what it lists is marked as sent.
    for (const CDZDINFO& taken : service.GetCDZDInfo(accountType))
        order.MarkLegSent(taken.szCode, STEP_SENT, side, taken.nQty);
}

}  // namespace

ChaseCounts CountChaseSides(std::span<const ARBTRADEROW> checked, const ARBTRADEROW* cursor,
                            std::span<const ARBLEG> legs)
{
    ChaseCounts counts;
    // Checked rows whose code has no leg are not counted, so they do not keep the cursor's row
    // from being used below.
    for (const ARBTRADEROW& row : checked)
        if (const ARBLEG* leg = LegOf(legs, row.code))
            ++(leg->accountType == LEG_FUTURES ? counts.futures : counts.stocks);
    // The cursor's row is judged by its offset flag, without looking for a leg: an open or close
    // flag means futures, anything else the stock side. At most one line is counted this way.
    if (counts.futures + counts.stocks == 0 && cursor)
        ++(cursor->flag == OFFSET_OPEN || cursor->flag == OFFSET_CLOSE ? counts.futures : counts.stocks);
    return counts;
}

ChaseChoice PanelChasePreset(WaveSide side)
{
    // Opening sells the futures at the bid less three ticks, closing buys them at the ask plus three.
    constexpr int kBid1 = 7, kLessThree = 10, kAsk1 = 5, kPlusThree = 4;
    ChaseChoice preset;
    preset.futMode = side == WAVE_SIDE_OPEN ? kBid1 : kAsk1;
    preset.futOffset = side == WAVE_SIDE_OPEN ? kLessThree : kPlusThree;
    return preset;
}

ChasePrices ChasePricesOf(const ChaseChoice& choice)
{
    // The order of the four values must follow the members of ChasePrices: stock mode, stock
    // steps, futures mode, futures steps.
    return {GetPriceModeText(choice.stockMode, PRICE_TABLE_PLAIN).nCode,
            GetPriceOffsetText(choice.stockOffset, OFFSET_TABLE_FLOAT).nCode,
            GetPriceModeText(choice.futMode, PRICE_TABLE_PLAIN).nCode,
            GetPriceOffsetText(choice.futOffset, OFFSET_TABLE_FLOAT).nCode};
}

ChaseBatch CollectChaseEntries(const DeskQuotes& quotes, std::span<const ARBTRADEROW> checked, const ArbSnapshot& order,
                               WaveSide side, const WaveLinks& accounts, const ChasePrices& prices, bool limitTests)
{
    ChaseBatch batch;
    for (const ARBTRADEROW& row : checked) {
        const ARBLEG* leg = LegOf(order.legs, row.code);
        if (!leg)
            continue;
        const LimitState state = quotes.LimitState(leg->code, leg->market);
        // Turning the limit tests off also lets halted securities through. With them on, the halt
        // applies to every leg, whereas IsHeldAtLimit exempts futures.
        const bool blocked =
            limitTests && (IsHeldAtLimit(*leg, order.units, side, state) || state == LIMIT_STATE_HALTED);
        if (!HasQuantityToGo(DetailOf(order.details, leg->code), side) || row.orderQty <= 0 || blocked)
            continue;
        // Only stock purchases are rounded up to whole lots: with lots of 100, an order for 250
        // becomes 300. Sales and futures keep the listed quantity, so closing does not sell more
        // than the row names.
        const int quantity =
            leg->accountType != LEG_FUTURES && side == WAVE_SIDE_OPEN ? RoundUpToLot(row.orderQty) : row.orderQty;
        AddEntry(batch, *leg, row, order, quantity, accounts, prices);
    }
    return batch;
}

ChaseBatch CollectCursorChase(const ARBTRADEROW& cursor, const ArbSnapshot& order, WaveSide side,
                              const WaveLinks& accounts, const ChasePrices& prices)
{
    ChaseBatch batch;
    // Here single affects the wording of a refusal. The flag found separates two kinds of empty
    // batch: false when the row has no leg, true when the leg has nothing to go.
    batch.single = true;
    const ARBLEG* leg = LegOf(order.legs, cursor.code);
    batch.found = leg != nullptr;
    // The quantity is what the order has left: 500 ordered with 200 dealt gives 300. It is not
    // rounded to lots.
    if (leg && HasQuantityToGo(DetailOf(order.details, leg->code), side))
        AddEntry(batch, *leg, cursor, order, cursor.orderQty - cursor.dealQty, accounts, prices);
    return batch;
}

ChaseRefusals HandOverChase(CKCDMgr& service, const ChaseBatch& batch, IArbInfo& order, WaveSide side, int stockType)
{
    ChaseRefusals outcome;
    // An empty side is skipped and is no failure. A refused futures call leaves the futures legs
    // unmarked and does not stop the stock side, so one hand-over can end half accepted.
    if (!batch.futures.empty()) {
        if (service.KCDOprate(batch.futures, KCD_MODE_CHASE))
            MarkTaken(service, LEG_FUTURES, order, side);
        else
            outcome.failures.push_back("期货撤单补单失败！");
    }
    if (!batch.stocks.empty()) {
        if (service.KCDOprate(batch.stocks, KCD_MODE_CHASE))
            MarkTaken(service, stockType, order, side);
        else
            outcome.failures.push_back(batch.futures.empty() && !batch.single ? "撤单补单失败！"
                                                                              : "现货撤单补单失败！");
    }
    return outcome;
}

CancelBatch CollectCancelEntries(std::span<const ARBTRADEROW> rows, const ArbSnapshot& order, const WaveLinks& accounts)
{
    CancelBatch batch;
    for (const ARBTRADEROW& row : rows) {
        // Both sides are searched for every row, and a row without a cancellable order on either
        // adds nothing. The entries carry the order exactly as found, with no price or fixed
        // quantity, as nothing is ordered again.
        if (const auto* futures = CancelRowOf<tagAns_Fun1120>(order.futCancelRows, row))
            batch.futures.push_back(
                KCDINFO{.szOrderRow = *futures, .nAcctType = LEG_FUTURES, .nLinkId = accounts.futuresLink});
        if (const auto* stock = CancelRowOf<tagAns_Fun1025>(order.stockCancelRows, row))
            batch.stocks.push_back(
                KCDINFO{.szOrderRow = *stock, .nAcctType = accounts.stockType, .nLinkId = accounts.stockLink});
    }
    return batch;
}

std::vector<std::string_view> HandOverCancels(CKCDMgr& service, const CancelBatch& batch)
{
    // The views refer to string literals, so the caller may keep them after the batch is gone. An
    // empty result means that no call was refused, which is also the case when there was nothing
    // to cancel.
    std::vector<std::string_view> failures;
    if (!batch.futures.empty() && !service.KCDOprate(batch.futures, KCD_MODE_CANCEL))
        failures.push_back("期货撤单失败！");
    if (!batch.stocks.empty() && !service.KCDOprate(batch.stocks, KCD_MODE_CANCEL))
        failures.push_back("现货撤单失败！");
    return failures;
}

}  // namespace tt::trading::indexarbitrage
