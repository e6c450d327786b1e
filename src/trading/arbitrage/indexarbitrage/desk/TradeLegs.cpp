/*
 * Builds the legs of a wave from basket or position rows and works out the figures shown for them.
 * Three builders cover opening, completing a partly opened position and closing; they share NewLeg
 * and OrderQuantity, so quantities to send come out positive and stocks in whole lots, while
 * targetQty keeps the sign of its row. ComputeFigures then goes through the legs once, counting
 * the ticked ones before the wave runs and the sent ones after, and WaveStatusText turns its
 * result into a line of text. Nothing is kept between calls.
 */
#include "trading/arbitrage/indexarbitrage/desk/TradeLegs.h"

#include "base/Format.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/core/api/TradeValues.h"

#include <cmath>

namespace tt::trading::indexarbitrage {
namespace {

constexpr int kItemCapacity = 100;

/// Stock orders go in whole lots; futures lots are never rounded.
int OrderQuantity(const ARBLEG& leg, int quantity)
{
    // The sign is dropped before rounding, so a target of -3 futures lots gives 3. The leg's
    // accountType must be set before this is called, as it decides whether to round.
    quantity = Abs(quantity);
    return leg.accountType != LEG_FUTURES ? RoundUpToLot(quantity) : quantity;
}

ARBLEG NewLeg()
{
    ARBLEG leg;
    leg.sendFlag = 1;
    leg.itemCount = 0;
    leg.itemCapacity = kItemCapacity;
    return leg;
}

/// A leg for a position row: its security and account.
ARBLEG LegOfRow(const ARBDETAIL& row)
{
    ARBLEG leg = NewLeg();
    CopySecurity(leg, row);
    leg.accountType = row.accountType;
    leg.direction = row.direction;
    return leg;
}

/// The credit kind of the closing side: a financing buy and a lending sale swap, as do a buy to return and a sale to
/// repay.
char ReversedCreditKind(char kind)
{
    // Any other kind, such as an ordinary trade without credit, gives 0.
    switch (kind) {
    case CREDIT_FINANCING_BUY: return CREDIT_LENDING_SELL;
    case CREDIT_LENDING_SELL: return CREDIT_FINANCING_BUY;
    case CREDIT_BUY_TO_RETURN: return CREDIT_SELL_TO_REPAY;
    case CREDIT_SELL_TO_REPAY: return CREDIT_BUY_TO_RETURN;
    default: return 0;
    }
}

}  // namespace

// Puts at most one futures leg first, the first futures row with a target, followed by the stocks
// in row order. Rows with a zero target make no leg.
std::vector<ARBLEG> MakeOpenLegs(std::span<const COMBSTOCK> rows, int direction, const FUTROW& index)
{
    std::vector<ARBLEG> legs;
    const auto makeLeg = [&](const COMBSTOCK& row) {
        ARBLEG leg = NewLeg();
        CopySecurity(leg, row);
        leg.side = row.tradeSide;
        leg.kind = row.tradeKind;
        leg.accountType = row.accountType;
        leg.fullQty = row.accountType == LEG_FUTURES ? Abs(row.sampleQty) : row.sampleQty;
        leg.targetQty = row.targetQty;
        leg.orderPrice = row.orderPrice;
        leg.orderQty = OrderQuantity(leg, row.orderQty);
        leg.holdQty = row.holdQty;
        leg.availQty = row.availQty;
        leg.last = row.last;
        leg.previousClose = row.previousClose;
        leg.direction = direction;
        if (row.accountType == LEG_FUTURES)
            leg.indexRow = index;
        return leg;
    };
    const auto futures = std::ranges::find_if(
        rows, [](const COMBSTOCK& row) { return row.accountType == LEG_FUTURES && row.targetQty != 0; });
    if (futures != rows.end())
        legs.push_back(makeLeg(*futures));
    for (const COMBSTOCK& row : rows)
        if (row.accountType != LEG_FUTURES && row.targetQty != 0)
            legs.push_back(makeLeg(row));
    return legs;
}

// Makes legs for what is still missing from a partly opened position. With 1000 wanted, 700 opened
// and 200 of those prefilled, fullQty and targetQty are 300, extraQty1 is 200 and extraQty2 is
// 500. For futures of -3 with -1 opened, fullQty is 2 and targetQty is -2.
std::vector<ARBLEG> MakeReorderLegs(std::span<const ARBDETAIL> rows, const FUTROW& index)
{
    std::vector<ARBLEG> legs;
    for (const ARBDETAIL& row : rows) {
        if (Abs(row.openedQty) >= Abs(row.sampleQty) || row.state == LEG_OPENED)
            continue;
        ARBLEG leg = LegOfRow(row);
        leg.side = row.side;
        leg.kind = row.kind;
        leg.fullQty = Abs(row.sampleQty) - Abs(row.openedQty);
        leg.targetQty = row.sampleQty - row.openedQty;
        leg.prefilledQty = leg.extraQty1 = row.prefilledQty;
        leg.extraQty2 = row.openedQty - row.prefilledQty;
        leg.orderQty = OrderQuantity(leg, row.sampleQty - row.openedQty);
        if (row.accountType == LEG_FUTURES) {
            leg.indexRow = index;
            leg.hedge = row.hedge;
        }
        legs.push_back(leg);
    }
    return legs;
}

// Makes legs that undo what is left of a position, skipping rows that were never opened or have
// nothing left. The side is swapped while direction stays that of the position; futures swap the
// offset and stocks the credit kind.
std::vector<ARBLEG> MakeCloseLegs(std::span<const ARBDETAIL> rows, const FUTROW& index)
{
    std::vector<ARBLEG> legs;
    for (const ARBDETAIL& row : rows) {
        if (row.leftQty == 0 || row.openedQty == 0 || row.state == LEG_CLOSED)
            continue;
        ARBLEG leg = LegOfRow(row);
        leg.side = row.side == SIDE_BUY ? SIDE_SELL : SIDE_BUY;
        leg.fullQty = Abs(row.leftQty);
        leg.targetQty = row.leftQty;
        leg.orderQty = OrderQuantity(leg, row.leftQty);
        if (row.accountType == LEG_FUTURES) {
            leg.kind = row.kind == OFFSET_OPEN ? OFFSET_CLOSE : OFFSET_OPEN;
            leg.indexRow = index;
            leg.hedge = row.hedge;
        } else {
            leg.kind = ReversedCreditKind(row.kind);
        }
        legs.push_back(leg);
    }
    return legs;
}

// An opening wave that is not yet running gets no head, so a position that happens to be selected
// does not lend its open index to a new one. The pointer leads into the caller's optional and is
// valid only as long as that is unchanged.
const ARBHEAD* FiguresHead(int mode, bool running, const std::optional<ARBHEAD>& selected)
{
    return selected && (mode != WAVE_OPEN || running) ? &*selected : nullptr;
}

WaveFigures ComputeFigures(std::span<const ARBLEG> legs, const std::vector<bool>& checked, const FigureInputs& inputs)
{
    WaveFigures figures;
    const double multiplier = inputs.multiplier, index = inputs.indexPrice;
    double futValue = 0, stockValue = 0, bookValue = 0, futNotional = 0, stockNotional = 0, futBook = 0;
    double futFilledValue = 0, fillPriceSum = 0, multiplierSeen = 0;
    // What the futures filled hedges as much as they weigh at the position's open index, as the list of positions
    // counts them; before there is a position, at the index's price.
    const double hedgeIndex = inputs.head && inputs.head->openIndex > 0 ? inputs.head->openIndex : index;
    int lots = 0, filledLots = 0, filledShares = 0, orderedShares = 0, futFinished = 0, stockFinished = 0, heldOver = 0;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const ARBLEG& leg = legs[i];
        const bool futures = leg.accountType == LEG_FUTURES;
        // Only what goes counts: an unticked line sends nothing, and a hedge that is not sent hedges nothing. Once the
        // wave runs, what it sent.
        if (inputs.running ? leg.sendFlag != 1 : !(i < checked.size() && checked[i]))
            continue;
        // Falls back on the previous close when there is no last price, so that such a stock does
        // not count as worth nothing.
        const double price = leg.last > 1e-6 ? leg.last : leg.previousClose;
        if (futures)
            futValue += std::abs(multiplier * index * leg.targetQty);
        else
            stockValue += std::abs(leg.targetQty * price);
        // A leg without an order quantity is never done; otherwise a zero target would count as
        // filled at once.
        const bool done = Abs(leg.filledQty) >= Abs(leg.targetQty) && leg.orderQty > 0;
        // What a close held back for the next trading day does not work: it is neither done nor still under way.
        heldOver += !done && inputs.running && inputs.mode == WAVE_CLOSE && HeldOverNow(leg);
        if (futures) {
            ++figures.futLines;
            figures.futAmount += std::abs(multiplier * leg.last * (leg.targetQty - leg.filledQty));
            figures.futFilledAmount += std::abs(multiplier * leg.avgFillPrice * leg.filledQty);
            figures.indexBasis = leg.last - index;
            futNotional += std::abs(multiplier * leg.last * leg.targetQty);
            multiplierSeen = multiplier;
            futBook = leg.referencePrice > 1e-6 ? leg.referencePrice : leg.previousClose;
            lots += Abs(leg.targetQty);
            filledLots += leg.filledQty;
            fillPriceSum += leg.avgFillPrice;
            futFilledValue += std::abs(leg.filledQty * multiplier * hedgeIndex);
            futFinished += done;
        } else {
            ++figures.stockLines;
            if (leg.last > 5e-5) {
                figures.stockAmount += std::abs((leg.orderQty - leg.filledQty) * leg.last);
                figures.stockFilledAmount += std::abs(leg.filledQty * leg.avgFillPrice);
                bookValue += Abs(leg.targetQty) * leg.referencePrice;
                stockNotional += std::abs(leg.targetQty * leg.last);
            } else {
                figures.stockAmount += std::abs((leg.targetQty - leg.filledQty) * leg.previousClose);
                bookValue += Abs(leg.targetQty) * leg.previousClose;
                stockNotional += std::abs(leg.targetQty * leg.previousClose);
            }
            filledShares += Abs(leg.filledQty);
            // Uses the rounded quantity that is really ordered, so that filled shares are measured
            // against the same total.
            orderedShares += leg.orderQty != 0 ? Abs(leg.orderQty) : Abs(leg.targetQty);
            stockFinished += done;
        }
    }

    // Both divisors must be positive before the basis formulas use them; without a counted futures
    // leg bookBasis stays 0.
    const bool booked = multiplierSeen > 5e-6 && lots > 0;
    if (inputs.mode == WAVE_CLOSE) {
        // A closing wave takes its exposures from the position's head and not from the legs, and
        // shows 0 without one.
        figures.plannedExposure = inputs.head ? inputs.head->plannedExposureYuan : 0;
        figures.filledExposure = inputs.head ? inputs.head->openExposureYuan : 0;
        figures.exposure = inputs.head ? inputs.head->estimatedProfit : 0;
        // With book futures 4010, index 4000, stocks worth 2,430,000 now and 2,400,000 at book,
        // multiplier 300 and 2 lots: 10 + 30,000 / 300 / 2 = 60.
        figures.bookBasis = booked ? (futBook - index) + (stockValue - bookValue) / multiplierSeen / lots : 0;
    } else {
        figures.plannedExposure = stockValue - futValue;
        figures.filledExposure = figures.stockFilledAmount - futFilledValue;
        // The two exposures above are in yuan, this one in units of 10,000: stocks of 2,430,000
        // against futures of 2,400,000 plan 30,000, shown as 3.
        figures.exposure = (inputs.running ? figures.filledExposure : figures.plannedExposure) / 10000;
        // The closing formula rearranged, since plannedExposure already contains the index value:
        // the same numbers give 4010 - (2,400,000 - 30,000) / 300 / 2 = 60.
        if (!inputs.running)
            figures.bookBasis = booked ? futBook - (bookValue - figures.plannedExposure) / multiplierSeen / lots : 0;
        // A basis of contracts that were never opened is no basis.
        else if (inputs.head && filledLots != 0)
            figures.bookBasis = booked ? fillPriceSum - inputs.head->openIndex : 0;
    }
    const int lines = figures.futLines + figures.stockLines;
    if (figures.futLines > 0)
        figures.futProgress = futFinished * 100.0 / figures.futLines;
    if (figures.stockLines > 0)
        figures.stockProgress = stockFinished * 100.0 / figures.stockLines;
    if (lines > 0)
        figures.progress = (futFinished + stockFinished) * 100.0 / lines;
    figures.finished = futFinished + stockFinished;
    // Legs held over are taken out here, so finished and unfinished together can be fewer than the
    // lines.
    figures.unfinished = lines - figures.finished - heldOver;
    if (inputs.running) {
        // The sides weigh by their notional value.
        const double total = stockNotional + futNotional;
        const double stockWeight = total > 1e-6 ? stockNotional / total : 0;
        // While running, progress by quantity replaces progress by lines. Half the shares and all
        // lots filled, with stocks 60% of the notional value, give (0.5 × 0.6 + 1 × 0.4) × 100 =
        // 70. If either side is missing, the count of lines stands.
        if (orderedShares > 0 && lots > 0)
            figures.progress = (static_cast<double>(filledShares) / orderedShares * stockWeight +
                                std::abs(static_cast<double>(filledLots) / lots) * (1 - stockWeight)) *
                               100;
    }
    return figures;
}

namespace {

std::string WaveStateText(const WaveFigures& figures, int mode, bool underWay)
{
    const bool closing = mode == WAVE_CLOSE;
    // Tests the count of lines and not the percentage, so a progress that merely rounds to 100
    // does not read as complete.
    if (figures.finished >= figures.futLines + figures.stockLines)
        return std::string(closing ? kClosedText : kOpenedText);
    const std::string_view state =
        underWay ? (closing ? kClosingText : kOpeningText) : (closing ? kCloseUnfinishedText : kOpenUnfinishedText);
    return Format("%s(%0.1f%%)", state, ShownPercent(figures.progress, 1));
}

}  // namespace

std::string WaveStatusText(const WaveFigures& figures, int mode, const ARBHEAD* position, bool underWay,
                           int cancellable)
{
    // A status text held by the position takes precedence; the computed state is only used without
    // one.
    const std::string state =
        position && !position->statusText.empty() ? position->statusText.str() : WaveStateText(figures, mode, underWay);
    return Format("%s 未完成：%d 可撤：%d 已完成：%d", state, figures.unfinished, cancellable, figures.finished);
}

int CloseRatioDivisor(int index)
{
    // Choices 0 to 4 divide by 1 to 5, and any later one by 10. The index must not be negative, as
    // -1 would give a divisor of 0.
    return index > 4 ? 10 : index + 1;
}

}  // namespace tt::trading::indexarbitrage
