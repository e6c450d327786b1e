// The manager's pass over one position: the head's totals, estimates, step progress and state, from the legs.

#include "base/Clock.h"
#include "trading/arbitrage/fundarbitrage/Position.h"
#include "trading/core/api/TradeValues.h"

namespace tt::trading::fundarbitrage {
namespace {

/// The net value of a share from the basket's prices.
double EstimateIOPV(const ETFTLHEAD& head, std::span<const Leg> legs)
{
    // Without a unit size there is nothing to divide by, and the value counts as unknown.
    if (head.unitSize <= 0)
        return 0;
    double sum = 0;
    // The last leg is the ETF itself and stays out of the sum. The caller must pass at least one
    // leg, which RefreshHead checks.
    for (const Leg& leg : legs.first(legs.size() - 1)) {
        const TLLEG& record = leg.record;
        // Such a leg counts with its fixed cash amount per unit, whatever its price.
        if (record.IsMustSubstitute()) {
            sum += record.mustAmount;
            continue;
        }
        // A last price counts once the share has traded; until then the previous close stands in.
        const int price = record.last > 0 && record.traded >= 1 ? record.last : record.previousClose;
        sum += PriceFromInt(price) * record.unitQuantity;
    }
    // The sum is for one unit. With 50,000 in cash for one leg, 295,000 shares at 10.00 for
    // another, a cash component of 0 and a unit of 1,000,000 shares, the result is 3,000,000 /
    // 1,000,000 = 3.00.
    return (sum + head.cashComponent) / head.unitSize;
}

/// How far the orders of the basket's legs have come.
struct BasketProgress {
    // Legs with at least one order entry, while the next field adds up the entries themselves.
    int withOrders = 0;
    int orders = 0;
    // Legs with less than one share remaining. A leg with fills and more to come counts as partial
    // instead.
    int complete = 0;
    int partial = 0;
};

/// The head's totals of the basket's legs: amounts, costs, fees and substitution.
BasketProgress SumBasket(ETFTLHEAD& head, std::span<const Leg> components)
{
    // Sums are collected in locals and then assigned, not added, to the head, so repeated passes
    // over the same legs give the same totals.
    const int units = static_cast<int>(head.units);
    double filledAmount = 0, amountEstimate = 0, bookCost = 0, reservedValue = 0, marketCost = 0, substCost = 0;
    double fees = 0, substPremium = 0, mustAmount = 0, substAmount = 0;
    int reservedLegs = 0, tradable = 0, substituted = 0;
    BasketProgress progress;
    for (const Leg& leg : components) {
        const TLLEG& r = leg.record;
        filledAmount += r.filledAmount;
        amountEstimate += r.amountEstimate;
        bookCost += r.bookCost;
        reservedValue += r.reservedValue;
        reservedLegs += r.reservedValue > 0;
        marketCost += r.marketCost;
        substCost += r.substCost;
        fees += r.fees;
        substPremium += r.substPremium;
        if (!r.IsMustSubstitute())
            ++tradable;
        // A leg counts as substituted once at most. The fixed amount is per unit and is multiplied
        // here, so 4,000 at 2 units adds 8,000, while substAmount is added as it stands.
        if (r.IsMustSubstitute() && r.mustAmount > 0) {
            mustAmount += r.mustAmount * units;
            ++substituted;
        } else if (r.substState != SUBST_NONE || r.substAmount > 0) {
            substAmount += r.substAmount;
            ++substituted;
        }
        progress.withOrders += !leg.entries.empty();
        progress.orders += static_cast<int>(leg.entries.size());
        progress.complete += r.remaining < 1;
        progress.partial += r.filled > 0 && r.remaining >= 1;
    }
    head.stockFilledAmount = filledAmount;
    head.amountEstimate = amountEstimate;
    // A cash component that is paid raises the cost of the basket; a negative one is left out of
    // this figure.
    head.bookCost = bookCost + (head.cashComponent >= 0 ? head.cashComponent * units : 0);
    head.reservedValue = reservedValue;
    head.reservedLegs = reservedLegs;
    head.marketCost = marketCost;
    head.substitutionCost = substCost;
    head.fees = fees;
    head.substitutionPremium = substPremium;
    head.tradableLegs = tradable;
    head.mustAmount = mustAmount;
    head.substitutionAmount = substAmount;
    head.substitutedLegs = substituted;
    return progress;
}

/// The ETF's figures on the head: its quote, what of it is held and done, its premium over the quoted value.
void ShowEtf(ETFTLHEAD& head, const TLLEG& etf, const std::optional<KrvDynamicData_Packet>& record)
{
    // Without a quote record the quoted value and amount keep what an earlier pass left.
    if (record) {
        head.quotedIopv = PriceFromInt(record->extension[Extension::Iopv]);
        head.quotedAmount = static_cast<double>(record->amount) / 100000000;
    }
    head.etfAvailable = static_cast<int>(etf.available);
    head.etfBookCost = etf.etfBookCost;
    // In a step where the ETF is neither bought nor sold, the head keeps the fill figures of its
    // last trade.
    if (etf.side == SIDE_BUY || etf.side == SIDE_SELL) {
        head.etfFilledAmount = etf.filledAmount;
        head.etfAveragePrice = etf.averagePrice;
        head.etfFilledQty = etf.filled;
    }
    // Before its first trade the previous close is its price. Its premium is known only beside a quoted value.
    const int price = etf.last > 0 ? etf.last : etf.previousClose;
    head.etfLast = PriceFromInt(price);
    head.changeRatio =
        etf.previousClose > 0 && price > 0 ? static_cast<double>(price - etf.previousClose) / etf.previousClose : 0;
    // At a last price of 4.10 and a quoted value of 4.00 the premium is 0.10 and its ratio 0.025.
    head.premium = head.quotedIopv > 0 ? head.etfLast - head.quotedIopv : 0;
    head.premiumRatio = head.quotedIopv > 0 ? head.premium / head.quotedIopv : 0;
}

/// The prices a share is bought and sold at: what the done steps paid, and estimates for the others.
void EstimatePrices(ETFTLHEAD& head, const TLLEG& etf)
{
    // Reads totals that SumBasket and ShowEtf have put on the head, and the step status as the
    // previous pass left it. A step that completes in this pass therefore changes the prices in
    // the next one.
    const double shares = head.Shares();
    const int units = static_cast<int>(head.units);
    head.basketValue = head.unitSize * head.estimatedIopv * head.units;
    // Cash component, estimated amount and fixed substitution spread over the shares. At 2 units
    // with 1,000 of cash each, 5,990,000 estimated and 8,000 substituted, 2,000,000 shares cost
    // 6,000,000 / 2,000,000 = 3.00 each.
    head.costPerShare = head.state == STATE_NEW || shares <= 0
                            ? 0
                            : (head.cashComponent * units + head.amountEstimate + head.mustAmount) / shares;
    // The ETF's own price, at which its side of the trade is estimated until it is done.
    const double etfPrice = PriceFromInt(etf.bookPrice > 0 ? etf.bookPrice : etf.last);
    const bool stepDone = head.stepStatus[head.currentStep] == STEP_COMPLETE;
    if (head.IsPremium()) {
        head.basketDifference = head.marketCost - head.substitutionCost;
        // The buying price follows the basket until the first step is done; afterwards it isn't
        // written here any more and keeps its last value.
        if (!head.FirstStepDone()) {
            head.buyPrice = shares > 0 ? head.bookCost / shares : 0;
            head.creationFunds = head.substitutionAmount + head.mustAmount;
        } else {
            head.creationFunds = head.marketCost;
        }
        if (head.state < STATE_STEP3 || !stepDone) {
            head.sellPrice = etfPrice;
            head.finalSalePrice = 0;
        } else {
            head.finalSalePrice = shares > 0 ? head.etfBookCost / shares : 0;
        }
        head.substitutionRatio =
            head.unitValue * head.units > 0 ? head.creationFunds / (head.unitValue * head.units) : 0;
    } else {
        head.basketDifference = head.substitutionPremium;
        head.creationFunds = head.cashComponent * units;
        // In the discount direction this field holds the booked cost of the ETF per share, and
        // EstimateProfit reads it as the buying price. It stays 0 until the third step or while
        // there is no buying price.
        head.finalSalePrice =
            head.state < STATE_STEP3 || std::abs(head.buyPrice) < 1e-6 || shares <= 0 ? 0 : head.etfBookCost / shares;
        if (!head.FirstStepDone())
            head.buyPrice = etfPrice;
        // The selling estimate follows the basket until the last step is done, and then freezes.
        if (head.state < STATE_FINISHED && !(head.state == STATE_STEP3 && stepDone))
            head.sellPrice = shares > 0 ? head.bookCost / shares : 0;
    }
}

/// How far the current step has come: the basket's legs in the basket's step, the ETF's orders in the others.
void ShowStepProgress(ETFTLHEAD& head, const BasketProgress& basket, std::size_t components, const Leg& etf,
                      int etfFilledOrders)
{
    const int step = head.currentStep;
    head.legsWithOrders[step] = 0;
    // The basket is traded first at a premium, to create the ETF, and last at a discount, after
    // redeeming it.
    const bool basketStep = head.IsPremium() ? head.state == STATE_STEP1 : head.state == STATE_STEP3;
    if (basketStep) {
        head.legsWithOrders[step] = basket.withOrders;
        head.basketOrders = basket.orders;
        // The step is complete when no component has a share left to trade; one open leg keeps it
        // running.
        if (basket.complete == static_cast<int>(components))
            head.stepStatus[step] = STEP_COMPLETE;
        head.completedLegs[step] = basket.complete;
        head.partialLegs[step] = basket.partial;
    } else if (head.state != STATE_NEW) {
        const int entries = static_cast<int>(etf.entries.size());
        if (entries > 0)
            head.legsWithOrders[step] = entries;
        // In the other steps the ETF's own record decides, and its filled orders take the place of
        // completed legs.
        if (etf.record.IsComplete() && head.state < STATE_FINISHED) {
            head.completedLegs[step] = etfFilledOrders;
            head.stepStatus[step] = STEP_COMPLETE;
        }
    }
}

}  // namespace

ETFTLHEAD EtfPosition::RefreshHead(const std::function<double(const ETFTLHEAD&)>& estimateProfit)
{
    const std::scoped_lock lock(m_mutex);
    ETFTLHEAD& head = m_head;
    // A finished position still passes, so the prices that depend on its last step's completion
    // can settle. One with a trade set pending is left alone.
    if (!head.IsActive() || head.state > STATE_FINISHED || m_pending.tradeSet || m_legs.empty())
        return head;
    // Set first, because the price and progress functions use it as the index into the step
    // arrays.
    head.currentStep = head.state <= STATE_STEP1 ? 0 : head.state == STATE_STEP2 ? 1 : 2;
    const std::span<const Leg> components(m_legs.data(), m_legs.size() - 1);
    const BasketProgress progress = SumBasket(head, components);
    const TLLEG& etf = m_legs.back().record;
    // Added after SumBasket, which assigns the basket's fees and would overwrite these.
    head.fees += etf.fees;
    head.estimatedIopv = EstimateIOPV(head, m_legs);
    ShowEtf(head, etf, m_sources.record(etf.code.view(), etf.market.view()));
    EstimatePrices(head, etf);
    // Called with m_mutex held, after the prices are in place but before this pass's step
    // progress.
    if (estimateProfit)
        head.profit = estimateProfit(head);
    ShowStepProgress(head, progress, components.size(), m_legs.back(), FilledOrders(m_legs.back()));
    // Leaving the third step here means that the finish time is stamped once.
    if (head.state == STATE_STEP3 && head.stepStatus[2] == STEP_COMPLETE) {
        head.state = STATE_FINISHED;
        head.finishTime = m_sources.now().time;
    }
    return head;
}

double EstimateProfit(const ETFTLHEAD& head)
{
    const double shares = head.Shares();
    if (shares <= 0)
        return 0;
    // The basket's cost or yield per share, as in EstimatePrices.
    const double basket = (head.units * head.cashComponent + head.amountEstimate + head.mustAmount) / shares;
    double buy = 0, sell = 0;
    if (head.IsPremium()) {
        // At a premium the basket is the buying side and the ETF the selling side. From the third
        // step on the booked sale price is preferred, once there is one.
        buy = head.state < STATE_STEP1 ? head.buyPrice : basket;
        sell = head.state < STATE_STEP3  ? head.sellPrice
               : head.finalSalePrice > 0 ? head.finalSalePrice
                                         : head.sellPrice;
    } else {
        // At a discount the sides are swapped, and the ETF's booked cost per share replaces the
        // estimate when it is known.
        buy = head.state >= STATE_STEP3 && head.finalSalePrice > 0 ? head.finalSalePrice : head.buyPrice;
        sell = head.state < STATE_STEP1 ? head.sellPrice : basket;
    }
    // A missing price on either side gives 0 instead of a huge gain or loss.
    if (buy <= 0 || sell <= 0)
        return 0;
    // 1,000,000 shares bought at 4.00 and sold at 4.05 with fees of 3,000 leave 50,000 - 3,000 =
    // 47,000.
    return shares * (sell - buy) - head.fees;
}

}  // namespace tt::trading::fundarbitrage
