/*
 * Turns an ETF's component list, the account's positions and the quote records into a buy and sell
 * plan per component, and into the cost, proceeds and profit of trading the whole basket.
 * BasketBook holds the rows between refreshes: Build makes them, ApplyChoices hands them the
 * basket's price choices, and Refresh recalculates them and returns a new summary. Within a
 * refresh a row gets its holdings before its quotes, because planning reads the holdings and
 * pricing reads the planned quantities. Rows carry substituted and kept shares from one refresh to
 * the next, so a plan may start from the last one. The basket estimates must precede the ETF
 * figures, which add to their fees and compare with their per-share values.
 */
#include "trading/etf/etfdesk/Basket.h"

#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeValues.h"

#include <algorithm>
#include <cmath>

namespace tt::trading::etfdesk {
namespace {

constexpr int kDepthLevels = 5;

/// The shares to buy for a need, in whole lots; none for no need.
int LotsToBuy(double quantity)
{
    // The cast drops a fraction of a share before rounding up; the clamp gives 0 when holdings and
    // cash cover more than the need.
    return static_cast<int>(std::max<std::int64_t>(0, RoundUpToLot(static_cast<std::int64_t>(quantity))));
}

double Depth(const BookSide& side)
{
    double depth = 0;
    for (int level = 0; level < kDepthLevels; ++level)
        depth += static_cast<double>(side.volumes[level]);
    return depth;
}

RowLimit RowLimitOf(LimitState state)
{
    switch (state) {
    case LIMIT_STATE_UP: return RowLimit::AtUpperLimit;
    case LIMIT_STATE_DOWN: return RowLimit::AtLowerLimit;
    case LIMIT_STATE_HALTED: return RowLimit::Halted;
    default: return RowLimit::Normal;
    }
}

/// The cost of taking `quantity` from one side of the book, level by level, with the fee of each piece.
struct BookWalk {
    double amount = 0;  ///< yuan
    double fees = 0;
};

/// The rest that the levels do not cover is priced at the level where the walk stopped; without even a first level
/// at `fallback`.
BookWalk BookCost(const BookSide& side, double quantity, int fallback, const TradeFees& fees, bool buys)
{
    BookWalk walk;
    // Books one piece at one price. The fee is worked out per piece, so the minimum fee applies to
    // each level taken, not once to the whole order.
    const auto take = [&](double shares, int price) {
        const double amount = shares * price / kPriceScale;
        walk.amount += amount;
        walk.fees += fees.StockFee(amount, buys);
    };
    const BookWalkEnd end = trading::WalkBook(side, quantity, fallback, take);
    // What the levels could not fill still has to be paid for, so it becomes one more piece with
    // its own fee.
    if (end.rest > 0)
        take(end.rest, end.lastPrice);
    return walk;
}

}  // namespace

double TradeFees::StockFee(double amount, bool buys) const
{
    // Without this, a piece of no value would still be charged the minimum fee.
    if (amount <= 0)
        return 0;
    const double rate = buys ? rates.buyRate : rates.sellRate;
    const double extra = buys ? rates.buyExtraRate : rates.sellExtraRate;
    // Rates are in 1/10000 of the amount. The minimum holds for the first part only, and the extra
    // charge comes on top: with a minimum of 5, a rate of 3 and an extra of 10, an amount of
    // 10,000 costs max(5, 3) + 10 = 15.
    return std::max<double>(rates.minimumFee, amount * rate / 10000) + amount * extra / 10000;
}

TradeFees FeesOf(const FEERATEALLDATA& all, bool shanghai)
{
    return {shanghai ? all.shanghai : all.shenzhen};
}

std::string_view SubstitutionName(quotes::EtfSubstitution flag)
{
    // The flag's number is the index, so the order of the names must follow the values of the
    // enum.
    static constexpr std::string_view kNames[] = {
        "不允许", "允许", "必须", "深市股票-退补", "深市股票-必须", "非沪深市场-退补", "非沪深市场-必须"};
    // A negative flag would become a huge unsigned index, so the one upper bound check catches it
    // as well.
    const auto index = static_cast<std::size_t>(flag);
    return index < std::size(kNames) ? kNames[index] : std::string_view{};
}

bool GuessShanghai(std::string_view code)
{
    return code.starts_with("60") || code.starts_with("510") || code.starts_with("511");
}

ETFBASKETITEM MakeRow(const quotes::VQETFComponent& component, const BasketRules& rules)
{
    ETFBASKETITEM row;
    row.code = component.code.view();
    row.name = component.name.view();
    row.unitQuantity = component.quantity;
    row.flag = component.substitution;
    row.premiumRatio = component.premiumRatio;
    row.substitutionAmount = component.substitutionAmount;
    row.sellMode = SellMode::PlannedLessKept;
    const bool shanghai = GuessShanghai(row.code.view());
    row.marketNumber = shanghai ? 1 : 0;
    row.market = shanghai ? "SH" : "SZ";
    const double planned = row.unitQuantity * rules.units;
    // Buying rounds up to whole lots, while the sell side keeps the plain share count; the plan of
    // the next refresh replaces both once a record is there.
    row.buy.quantity = row.IsCashOnly() ? 0 : LotsToBuy(planned);
    row.sell.quantity = static_cast<std::int64_t>(planned);
    if (row.flag != quotes::EtfSubstitution::Required)
        row.useHoldings = rules.useHoldings ? UseHoldings::Yes : UseHoldings::No;
    return row;
}

void SortPositions(std::vector<tagAns_Fun1023_1>& positions)
{
    // Must order by the same text view that ApplyHoldings compares with, or its binary search
    // misses positions.
    std::ranges::sort(positions, {}, [](const tagAns_Fun1023_1& position) { return position.szCode.view(); });
}

void ApplyHoldings(ETFBASKETITEM& row, std::span<const tagAns_Fun1023_1> sortedPositions)
{
    // The search yields the first position whose code is not less than the row's, which may be
    // another stock or the end; hence the check for equality below.
    const auto found = std::ranges::lower_bound(
        sortedPositions, row.code.view(), {}, [](const tagAns_Fun1023_1& position) { return position.szCode.view(); });
    if (found == sortedPositions.end() || found->szCode.view() != row.code.view()) {
        // A position that is gone must clear the figures of the last refresh, or sold shares would
        // still be planned with.
        row.holding = row.creatable = row.available = 0;
        return;
    }
    // Brokers fill the wide field or the narrow one.
    const auto either = [](std::int64_t wide, std::int32_t narrow) {
        return static_cast<double>(wide > 0 ? wide : narrow);
    };
    row.holding = either(found->llHoldQty, found->nHoldQty);
    row.creatable = either(found->llCreatableQty, found->nCreatableQty);
    row.available = either(found->llAvailQty, found->nAvailQty);
}

void RefreshRow(ETFBASKETITEM& row, const KrvDynamicData_Packet& record, const BasketRules& rules)
{
    // A negative last price counts as none, so that ValuePrice falls back to the previous close.
    row.last = std::max(0, record.last);
    row.previousClose = record.previousClose;
    row.upperLimit = record.upperLimit;
    row.lowerLimit = record.lowerLimit;
    // Without both prices the old ratio stays. From 100000 to 105000 it becomes 0.05, a fraction
    // and not a percentage.
    if (row.previousClose > 0 && row.last > 0)
        row.changeRatio = static_cast<double>(row.last - row.previousClose) / row.previousClose;
    // A halt forced these last time; the limit state below forces them again while it lasts.
    if (row.useHoldings == UseHoldings::Forced)
        row.useHoldings = rules.useHoldings ? UseHoldings::Yes : UseHoldings::No;
    // The halt had set the kept shares to the whole need; left in place they would hold the sell
    // order at zero after trading resumes.
    if (row.sellMode == SellMode::Halted) {
        row.sellMode = SellMode::PlannedLessKept;
        row.kept = 0;
    }
    // Only the forced state is undone; Partial and All come from the buy dialog and stay.
    if (row.substitution == Substitution::Forced) {
        row.substitution = Substitution::None;
        row.substituted = 0;
    }
    // The limit state comes before the plan that branches on it, and the plan before the prices,
    // which take the quantities as input.
    row.limit = RowLimitOf(GetLimitState(record));
    PlanRowQuantities(row, rules);
    CalcRowOrderPrices(row, record);
}

void PlanRowQuantities(ETFBASKETITEM& row, const BasketRules& rules)
{
    // Can be fractional when the units are, so the integer fields below receive truncated values.
    const double needed = row.unitQuantity * rules.units;
    if (row.IsCashOnly()) {
        row.useHoldings = UseHoldings::No;
        row.holdingsUsed = 0;
        row.buy.quantity = row.sell.quantity = 0;
        // Adding 0.99 and truncating rounds the units up, at a precision of two decimals: 1 stays
        // 1 (1.99), 1.5 becomes 2 (2.49).
        row.substituted = row.kept = row.unitQuantity * static_cast<int>(rules.units + 0.99);
        return;
    }
    // Sets the forced states that RefreshRow takes back at the next record. Cash steps in only
    // where the flag allows it; other halted rows keep their substitution as it was.
    if (row.limit == RowLimit::Halted) {
        row.useHoldings = UseHoldings::Forced;
        if (row.flag == quotes::EtfSubstitution::Allowed)
            row.substitution = Substitution::Forced;
        row.sellMode = SellMode::Halted;
    }
    if (row.useHoldings != UseHoldings::No) {
        const double held = std::max(row.creatable, 0.0);
        // Holdings fall short or just suffice. With 1000 needed and 400 creatable, 400 are used;
        // under Forced or All the other 600 become cash, under None they are left to buy, and
        // under Partial the typed number stands.
        if (held <= needed) {
            row.holdingsUsed = static_cast<int>(held);
            if (row.substitution == Substitution::Forced || row.substitution == Substitution::All)
                row.substituted = static_cast<int>(needed - held);
            else if (row.substitution == Substitution::None)
                row.substituted = 0;
        } else {
            row.holdingsUsed = static_cast<int>(needed);
            // Holdings cover everything, so no cash is needed. All is kept as a choice and takes
            // effect again should the holdings shrink.
            if (row.substitution != Substitution::All)
                row.substitution = Substitution::None;
            row.substituted = 0;
        }
    } else {
        row.holdingsUsed = 0;
    }
    // Keeping the whole need brings the sell quantity below to zero. The two modes that sell less
    // the kept shares leave the number as it was set.
    if (row.sellMode == SellMode::NotSold || row.sellMode == SellMode::Halted)
        row.kept = static_cast<int>(needed);
    else if (row.sellMode == SellMode::AllAvailable)
        row.kept = 0;

    // Must follow the settling of holdings and cash above. With lots of 100, a need of 1250 less
    // 400 held leaves 850, which is ordered as 900.
    row.buy.quantity = LotsToBuy(needed - row.holdingsUsed - row.substituted);

    if (row.sellMode == SellMode::AllAvailable) {
        row.sell.quantity = static_cast<std::int64_t>(std::max(0.0, row.available));
    } else {
        auto quantity = static_cast<std::int64_t>(row.sellMode == SellMode::AvailableLessKept ? row.available - row.kept
                                                                                              : needed - row.kept);
        // An odd lot may be sold only as the whole rest of a holding.
        if (quantity > 0 && OddLotOf(quantity) != 0 && row.available - quantity > 0) {
            // With lots of 100 and 250 to sell: if 270 are available, selling 200 would leave 70,
            // so all 270 go; if 400 are available, the order becomes 300. Neither case goes beyond
            // the available shares.
            const std::int64_t lotsDown = RoundDownToLot(quantity);
            quantity = row.available - lotsDown < kLot ? static_cast<std::int64_t>(row.available) : lotsDown + kLot;
        }
        // More kept than planned or available would give a negative order.
        row.sell.quantity = std::max<std::int64_t>(0, quantity);
    }

    if (row.limit == RowLimit::AtLowerLimit && row.buy.quantity > 0 && rules.noBuyAtLowerLimit) {
        if (row.creatable <= row.buy.quantity) {
            row.holdingsUsed = static_cast<int>(std::max(row.creatable, 0.0));
            row.substituted = static_cast<int>(row.buy.quantity - row.holdingsUsed);
        } else {
            row.holdingsUsed = static_cast<int>(row.buy.quantity);
        }
        // Cleared last, since the branches above still read the planned quantity.
        row.buy.quantity = 0;
    }
    if (row.limit == RowLimit::AtUpperLimit) {
        if (row.sell.quantity > 0 && rules.noSellAtUpperLimit) {
            row.kept = static_cast<int>(row.sell.quantity);
            row.sell.quantity = 0;
        } else if (!rules.noSellAtUpperLimit && row.sellMode != SellMode::NotSold) {
            row.kept = 0;
        }
    }
}

void CalcRowOrderPrices(ETFBASKETITEM& row, const KrvDynamicData_Packet& record)
{
    row.buy.depth = Depth(record.book.bid);
    row.sell.depth = Depth(record.book.ask);
    // The quantity is part of the request, so this has to run again whenever the plan changes.
    row.buy.orderPrice = CalcOrderPriceByMode(
        record,
        {.side = SIDE_BUY, .mode = row.buy.choice, .offsetSteps = row.buy.floatSteps, .quantity = row.buy.quantity});
    row.sell.orderPrice = CalcOrderPriceByMode(record, {.side = SIDE_SELL,
                                                        .mode = row.sell.choice,
                                                        .offsetSteps = row.sell.floatSteps,
                                                        .quantity = row.sell.quantity});
}

void CalcEstimatedPrices(std::span<const ETFBASKETITEM> rows, const quotes::VQETFCreationRedemptionList& definition,
                         double units, const FEERATEALLDATA& fees, BasketSummary& summary)
{
    double buyCost = 0, sellValue = 0;
    // Starts the fee totals afresh; CalcEtfFigures later adds the ETF's own fees to them. The
    // premium path buys the basket, the discount path sells it.
    summary.premiumFees = summary.discountFees = 0;
    for (const ETFBASKETITEM& row : rows) {
        if (row.substitutionAmount > 0) {
            buyCost += row.substitutionAmount * units;
            sellValue += row.substitutionAmount * units;
        }
        // Cash-only components count through their amount above and have no book to walk.
        if (row.IsCashOnly())
            continue;
        const TradeFees rates = FeesOf(fees, row.marketNumber != 0);
        const int value = row.ValuePrice();
        const double needed = row.unitQuantity * units;
        const OrderBook& book = row.book;

        // Used when there are no asks to walk. If bids still stand, as at the upper limit, the
        // last price is taken; with no bids either, the previous close.
        const int buyFallback = book.bid.prices[0] > 0 ? row.last : row.previousClose;
        const BookWalk bought =
            BookCost(book.ask, std::min<double>(needed, row.buy.quantity), buyFallback, rates, true);
        const int sellFallback = book.ask.prices[0] > 0 && book.ask.volumes[0] > 0 ? row.last : row.previousClose;
        const BookWalk sold = BookCost(book.bid, static_cast<double>(row.sell.quantity), sellFallback, rates, false);
        // Shares covered by holdings or cash are valued at one price and carry no fee, as no order
        // is sent for them.
        buyCost += bought.amount + (row.holdingsUsed + row.substituted) * static_cast<double>(value) / kPriceScale;
        sellValue += sold.amount + row.kept * static_cast<double>(value) / kPriceScale;
        summary.premiumFees += static_cast<float>(bought.fees);
        summary.discountFees += static_cast<float>(sold.fees);
    }
    const double cash = definition.estimateCashComponent * units;
    const double shares = units * definition.unit;
    // Avoids dividing by zero. The zeros also keep CalcEtfFigures from working out a profit.
    if (definition.unit < 1 || units == 0) {
        summary.buyCost = summary.sellValue = 0;
        return;
    }
    // A negative cash component could pull the sum below zero. For one unit of 1,000,000 shares, a
    // total of 2,500,000 yuan gives 2.5 per share.
    summary.buyCost = std::max(0.0, (buyCost + cash) / shares);
    summary.sellValue = std::max(0.0, (sellValue + cash) / shares);
}

double CalcNAVEstimate(std::span<const ETFBASKETITEM> rows, const quotes::VQETFCreationRedemptionList& definition)
{
    if (rows.empty() || definition.unit <= 0)
        return 0;
    // Works on exactly one creation unit, whatever number of units is traded, and ignores
    // holdings, fees and the book.
    double value = definition.estimateCashComponent;
    for (const ETFBASKETITEM& row : rows) {
        const int price = row.last > 0 ? row.last : row.previousClose;
        value +=
            row.IsCashOnly() ? row.substitutionAmount : row.unitQuantity * static_cast<double>(price) / kPriceScale;
    }
    return value / definition.unit;
}

double CalcBasketAmount(std::span<const ETFBASKETITEM> rows, char side)
{
    if (side != SIDE_BUY && side != SIDE_SELL)
        return 0;
    double amount = 0;
    for (const ETFBASKETITEM& row : rows) {
        const SidePricing& pricing = side == SIDE_BUY ? row.buy : row.sell;
        // A row without an order price adds nothing, so the amount can be lower than the plan
        // suggests.
        if (pricing.orderPrice > 0)
            amount += PriceValue(pricing.orderPrice) * static_cast<double>(pricing.quantity);
    }
    return amount;
}

void CalcEtfFigures(const KrvDynamicData_Packet* etf, const quotes::VQETFCreationRedemptionList& definition,
                    double units, const FEERATEALLDATA& fees, BasketSummary& summary)
{
    const double shares = definition.unit;
    // Without a record the ETF's prices stay 0 in a fresh summary, and so both profits stay 0.
    if (etf) {
        summary.etfPrice = etf->last >= 1 ? etf->last : etf->previousClose;
        summary.iopv = static_cast<float>(PriceValue(etf->extension[Extension::Iopv]));
        summary.bid1 = static_cast<float>(PriceValue(etf->book.bid.prices[0]));
        summary.ask1 = static_cast<float>(PriceValue(etf->book.ask.prices[0]));
        // Every market other than "SZ" is charged the Shanghai rates.
        const StockFeeRates rates = FeesOf(fees, etf->market.view() != "SZ").rates;
        const double previousValue = definition.navPerUnit * units;
        // Selling the ETF at bid 1 has a minimum fee; the creation fee is charged on the net value
        // of the units and has none.
        summary.premiumFees += static_cast<float>(
            std::max<double>(rates.minimumFee, shares * summary.bid1 * rates.fundSellRate * units / 10000) +
            rates.creationRate * previousValue / 10000);
        summary.discountFees += static_cast<float>(
            std::max<double>(rates.minimumFee, summary.ask1 * rates.fundBuyRate * shares * units / 10000) +
            rates.redemptionRate * previousValue / 10000);
    }
    // Needs a bid and a basket cost, or the difference means nothing. A bid of 2.52 against a cost
    // of 2.50 over 1,000,000 shares gives 20,000 yuan, and after 3,000 of fees 17,000.
    if (summary.bid1 != 0 && summary.buyCost > 0)
        summary.premiumProfit =
            static_cast<float>((summary.bid1 - summary.buyCost) * shares * units - summary.premiumFees);
    if (summary.ask1 > 0 && summary.sellValue > 0)
        summary.discountProfit =
            static_cast<float>((summary.sellValue - summary.ask1) * shares * units - summary.discountFees);
}

}  // namespace tt::trading::etfdesk

namespace tt::trading::etfdesk {

void BasketBook::Build(const BasketRules& rules)
{
    // Everything set on the old rows is lost, including their own price choices and typed
    // quantities.
    rows.clear();
    for (const quotes::VQETFComponent& component : definition.components)
        rows.push_back(MakeRow(component, rules));
    // MakeRow leaves the price choices at their defaults, so the basket's are filled in here.
    ApplyChoices(rules, {});
}

void BasketBook::ApplyChoices(const BasketRules& rules, std::span<const ChoiceKind> reset)
{
    const auto resets = [&](ChoiceKind kind) { return std::ranges::find(reset, kind) != reset.end(); };
    // The rules hold table indexes, while rows hold the codes behind them, which the pricing
    // expects.
    const int buyChoice = GetPriceModeText(rules.buyChoice).nCode,
              sellChoice = GetPriceModeText(rules.sellChoice).nCode;
    const int buyFloat = GetPriceOffsetText(rules.buyFloat, OFFSET_TABLE_FLOAT).nCode,
              sellFloat = GetPriceOffsetText(rules.sellFloat, OFFSET_TABLE_FLOAT).nCode;
    for (ETFBASKETITEM& row : rows) {
        // The flag is cleared only if its kind is being reset, and before the test below, so that
        // the row takes the basket's choice in the same pass. Order prices follow at the next
        // refresh.
        row.buy.ownChoice &= !resets(ChoiceKind::BuyPrice);
        row.buy.ownFloat &= !resets(ChoiceKind::BuyFloat);
        row.sell.ownChoice &= !resets(ChoiceKind::SellPrice);
        row.sell.ownFloat &= !resets(ChoiceKind::SellFloat);
        if (!row.buy.ownChoice)
            row.buy.choice = buyChoice;
        if (!row.buy.ownFloat)
            row.buy.floatSteps = buyFloat;
        if (!row.sell.ownChoice)
            row.sell.choice = sellChoice;
        if (!row.sell.ownFloat)
            row.sell.floatSteps = sellFloat;
    }
}

BasketSummary BasketBook::Refresh(const RecordReader& read, std::vector<tagAns_Fun1023_1> positions,
                                  const BasketRules& rules, const FEERATEALLDATA& fees)
{
    // The positions were passed by value, so sorting leaves the caller's list as it was.
    SortPositions(positions);
    BasketSummary summary;
    for (ETFBASKETITEM& row : rows) {
        // A cash-only component is never traded, also when its record is missing.
        const double planned = row.IsCashOnly() ? 0 : row.unitQuantity * rules.units;
        row.buy.quantity = row.sell.quantity = static_cast<std::int64_t>(planned);
        ApplyHoldings(row, positions);
        // Without a record the row keeps its last quotes and plan, with the plain quantities.
        if (const auto record = read(row.code.view(), row.market.view())) {
            // The row keeps a copy of the book, because the estimates walk it after the loop, when
            // the record is gone.
            row.book = record->book;
            row.volume = record->volume;
            row.amount = record->amount;
            if (!record->name.empty())
                row.name = record->name.view();
            RefreshRow(row, *record, rules);
        }
        // The comparison adds 1 or 0, so this counts the rows with something to buy.
        summary.buyRows += row.buy.quantity > 0;
        summary.sellRows += row.sell.quantity > 0;
    }
    CalcEstimatedPrices(rows, definition, rules.units, fees, summary);
    const auto etfRecord = etf.code.empty() ? std::nullopt : read(etf.code.view(), etf.market.view());
    summary.navEstimate = static_cast<float>(CalcNAVEstimate(rows, definition));
    // From yuan to the 10,000 yuan of the summary.
    summary.buyAmount = CalcBasketAmount(rows, SIDE_BUY) / 10000;
    summary.sellAmount = CalcBasketAmount(rows, SIDE_SELL) / 10000;
    // Comes last, as it reads the per-share estimates and adds to the fees that
    // CalcEstimatedPrices has set.
    CalcEtfFigures(etfRecord ? &*etfRecord : nullptr, definition, rules.units, fees, summary);
    return summary;
}

}  // namespace tt::trading::etfdesk
