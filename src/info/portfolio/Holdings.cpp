/*
 * Replays the journal in order into one row per security, the cash balance and the fund pairs,
 * keeping what happened before the period apart from what happened in it. RecalculateBook drives
 * this: Replay takes each selected entry, then the rows are priced and valued, summed, turned into
 * the derived pairs and assets, and listed as holding lines. Each of these steps reads what the
 * one before wrote, so their order is fixed. For EntryResults the work ends with the replay.
 */
#include "info/portfolio/Holdings.h"

#include "base/Format.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/quoteengine/Security.h"
#include "info/portfolio/Fees.h"
#include "info/portfolio/Money.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tt::portfolio {
namespace {

/// A rights issue between its allotment (price 0) and its payment, within one run.
struct RightsEvent {
    // Unpaid and Paid wait for their counterpart; Free marks a matched record whose place Remember
    // may use again.
    enum State { Unpaid, Paid, Free } state = Unpaid;
    std::string code;
    int holderCodeId = 0;
    std::int32_t quantity = 0;
    std::int32_t price = 0;
    std::size_t row = 0;
};

// Chooses by one of three widths: every account, one account, or one holder code.
bool Selected(const BookData& book, const Selection& selection, const INVEST_DETAIL& entry)
{
    if (selection.accountId < 0) {
        const INVEST_ACCOUNT* account = book.FindAccount(entry.accountId);
        // An entry whose account is not found still counts; only those of a closed account are
        // left out.
        return !account || account->open;
    }
    if (selection.holderCodeId < 0)
        return entry.accountId == selection.accountId;
    // Cash entries are taken for the whole account even when one holder code is selected, so the
    // balance then covers more than that code's trades.
    return IsSecuritySubject(entry.subject) ? entry.holderCodeId == selection.holderCodeId
                                            : entry.accountId == selection.accountId;
}

// Spreads the cost over the shares it paid for: 1000 shares bought for 10025 yuan, fees included,
// cost 10.025 each. With no shares the price is 0, which also avoids dividing by zero.
void RecomputeCostPrice(HoldingRow& row)
{
    row.costPrice = row.inflowShares > 0 ? row.cost / row.inflowShares : 0;
}

/// What the shares left after an outflow cost, to the fen, at the unchanged cost price; nothing once none are left.
double HeldCostAfter(const HoldingRow& row, double quantityLeft)
{
    return quantityLeft == 0 ? 0 : Fen(quantityLeft * row.costPrice);
}

/// One replay of the journal: the rows keyed by market and code, the cash and the rights events.
class Replay {
public:
    // The arguments are kept as references, so all four must outlive the replay.
    Replay(BookData& book, const Period& period, PriceSource& prices, BookFigures& figures)
        : m_book(book), m_period(period), m_prices(prices), m_figures(figures)
    {
    }

    double Balance() const { return m_balance; }
    // Finds the row of the entry's security or creates it. Creating one may move the whole vector,
    // so a reference to a row must not be kept across a call that could add another.
    std::size_t RowOf(const INVEST_DETAIL& entry)
    {
        const auto key = std::pair(entry.market.str(), entry.code.str());
        if (const auto found = m_index.find(key); found != m_index.end())
            return found->second;
        HoldingRow row{.market = key.first, .code = key.second};
        // Without a quote the name, decimals and price keep their defaults. A latest price of 0
        // falls back to the previous close.
        if (const auto quote = m_prices.Quote(key.first, key.second)) {
            row.name = CutText(quote->name, 16);
            row.decimals = quote->decimals;
            const std::int32_t latest = BookPrice(quote->latest);
            row.endPrice = latest != 0 ? latest : BookPrice(quote->previousClose);
        }
        m_figures.rows.push_back(std::move(row));
        return m_index[key] = m_figures.rows.size() - 1;
    }

    // Expects entries in journal order, since cost price and realized profit depend on all that
    // came earlier. The balance takes the amount of every entry passed in, even one whose subject
    // fits no fund pair.
    void Take(INVEST_DETAIL& entry)
    {
        // An entry dated on the first day belongs to the period.
        const bool before = entry.date < m_period.start;
        if (IsSecuritySubject(entry.subject))
            TakeSecurity(entry, m_figures.rows[RowOf(entry)], before);
        else
            TakeCash(entry, before);
        m_balance += Fen(entry.amount);
    }

private:
    Span& Fund(FundPair pair) { return m_figures.funds[pair]; }

    void TakeSecurity(INVEST_DETAIL& entry, HoldingRow& row, bool before)
    {
        const double q = entry.quantity;
        const double v = ValueOf(entry);
        const double amount = Fen(entry.amount);
        switch (entry.subject) {
        case Buy:
            // The fees are only tallied here. They reach the cost through the entry's amount,
            // which Inflow adds.
            TakeTradeFees(entry, row, row.buyFees, before, false);
            row.boughtValue.Add(v, before);
            row.bought.Add(q, before);
            Fund(BoughtValue).Add(v, before);
            Inflow(entry, row, q, before);
            break;
        case TransferIn:
            row.transferredIn.Add(entry.quantity, before);
            row.transferredInValue.Add(v, before);
            // This changes the entry in the book itself, not a copy.
            ClearRates(entry);
            entry.minimumCommission = 0;
            // The entry's amount is its other fee, which the inflow adds: the value enters the cost here, once.
            row.cost += v;
            Inflow(entry, row, q, before);
            break;
        // The quantity may come back as 0 when the shares were counted by the other half of the
        // pair; Inflow still runs to add the amount and the other fee.
        case RightsIssue: Inflow(entry, row, TakeRights(entry, row, before), before); break;
        // Bonus shares add quantity but little or no cost, so the cost price falls: 1000 shares
        // costing 10000 plus 100 free ones come to 10000 / 1100, about 9.09 each.
        case BonusShares:
            row.bonus.Add(entry.quantity, before);
            ClearRates(entry);
            Inflow(entry, row, q, before);
            break;
        case Sell: {
            // This call already takes commission, stamp tax and transfer fee off the realized
            // profit, so only the other fee is left to subtract below. With 1000 shares that cost
            // 10025, selling 400 for 4400 with a commission of 15 leaves 600 * 10.025 = 6015 in
            // the holding; 4010 goes out, and 4400 - 4010 - 15 = 375 is realized.
            const EntryFees fees = TakeTradeFees(entry, row, row.sellFees, before, true);
            row.soldValue.Add(v, before);
            row.sold.Add(q, before);
            Fund(SoldValue).Add(v, before);
            // What the shares sold cost is what leaves the cost of the holding, so that selling out realizes the
            // proceeds less all that was paid in, to the fen.
            row.realized += v - (row.cost - HeldCostAfter(row, row.quantity - q)) - fees.otherFee;
            // The last sale before the period leaves its running total here as the opening figure.
            if (before)
                row.startRealized = row.realized;
            // Outflow overwrites the cost, so it must follow the realized profit, which needs the
            // old one.
            Outflow(entry, row, q, before);
            break;
        }
        case TransferOut:
            row.transferredOut.Add(entry.quantity, before);
            // Shares transferred out leave at their cost price and realize nothing; their value
            // must be taken before Outflow, which clears the price when no shares remain.
            RecomputeCostPrice(row);
            row.transferredOutValue.Add(Fen(row.costPrice * q), before);
            Outflow(entry, row, q, before);
            break;
        case CashDividend:
            // A dividend lowers the cost of the holding instead of adding to its realized profit.
            row.cost -= amount;
            RecomputeCostPrice(row);
            if (before)
                row.startCostPrice = row.costPrice;
            else
                row.dividends += amount;
            Fund(Dividends).Add(amount, before);
            break;
        case IncomeTax: {
            // Tax is stored as a negative amount, so it is turned round here to raise the cost and
            // to be tallied as a positive sum.
            const double tax = -amount;
            row.cost += tax;
            RecomputeCostPrice(row);
            if (before)
                row.startCostPrice = row.costPrice;
            else
                row.incomeTax += tax;
            Fund(IncomeTaxes).Add(tax, before);
            break;
        }
        default: break;
        }
    }

    // Zeroes only these two rates; the transfer fee and the other fee stay in the entry.
    static void ClearRates(INVEST_DETAIL& entry)
    {
        entry.commission = 0;
        entry.stampTax = 0;
    }

    /// Commission, stamp tax and transfer fee of a buy or sell; a sell's come off its realized profit.
    EntryFees TakeTradeFees(const INVEST_DETAIL& entry, HoldingRow& row, SideFees& side, bool before, bool sell)
    {
        // The other fee is returned but not tallied here: Inflow and Outflow do that for every
        // kind of entry, and adding it here would count it twice.
        const EntryFees fees = FeesOf(entry);
        Fund(CommissionFee).Add(fees.commission, before);
        Fund(StampTaxFee).Add(fees.stampTax, before);
        Fund(TransferFeeTotal).Add(fees.transferFee, before);
        // The side's fees cover the period alone, while the fund pairs above are told about both
        // parts.
        if (!before) {
            side.commission += fees.commission;
            side.stampTax += fees.stampTax;
            side.transferFee += fees.transferFee;
        }
        if (sell)
            row.realized -= fees.commission + fees.stampTax + fees.transferFee;
        return fees;
    }

    /// A rights issue comes as an allotment at price 0 and a payment at the price; the shares are counted once. The
    /// quantity that enters the holding is returned.
    double TakeRights(INVEST_DETAIL& entry, HoldingRow& row, bool before)
    {
        const double v = ValueOf(entry);
        ClearRates(entry);
        // The two halves are recognised by the same holder code, quantity and security code.
        const auto matches = [&](const RightsEvent& event, RightsEvent::State state) {
            return event.state == state && event.holderCodeId == entry.holderCodeId &&
                   event.quantity == entry.quantity && event.code == entry.code.view();
        };
        // An allotment of 300 shares brings 300 into the holding. The later payment for 300 at
        // 8.00 finds it and returns 0, so the quantity stays 300 while Inflow adds the 2400 paid
        // to the cost.
        if (entry.price == 0) {
            const auto paid =
                std::ranges::find_if(m_events, [&](const auto& e) { return matches(e, RightsEvent::Paid); });
            if (paid == m_events.end()) {
                Remember({.state = RightsEvent::Unpaid,
                          .code = entry.code.str(),
                          .holderCodeId = entry.holderCodeId,
                          .quantity = entry.quantity});
                return entry.quantity;
            }
            // Paid before the allotment was entered: the payment brought the shares already.
            paid->state = RightsEvent::Free;
            return 0;
        }
        // Only the payment is tallied as rights, so a pair appears once whichever half came first.
        row.rightsPayment.Add(v, before);
        row.rights.Add(entry.quantity, before);
        Fund(RightsPayments).Add(v, before);
        const auto unpaid =
            std::ranges::find_if(m_events, [&](const auto& e) { return matches(e, RightsEvent::Unpaid); });
        // The allotment was entered first and brought the shares already.
        if (unpaid != m_events.end()) {
            unpaid->state = RightsEvent::Free;
            return 0;
        }
        Remember({.state = RightsEvent::Paid,
                  .code = entry.code.str(),
                  .holderCodeId = entry.holderCodeId,
                  .quantity = entry.quantity,
                  .price = entry.price});
        return entry.quantity;
    }

    // Filling matched places first keeps the list as short as the number of events open at one
    // time.
    void Remember(RightsEvent event)
    {
        const auto free = std::ranges::find(m_events, RightsEvent::Free, &RightsEvent::state);
        if (free != m_events.end())
            *free = std::move(event);
        else
            m_events.push_back(std::move(event));
    }

    // Adds shares and their cost, then works out the cost price anew; the order matters, as the
    // price is the quotient of both.
    void Inflow(const INVEST_DETAIL& entry, HoldingRow& row, double quantity, bool before)
    {
        if (before)
            row.startQuantity += quantity;
        row.quantity += quantity;
        // Money paid out is stored negative, so its absolute value is what the shares cost: an
        // amount of -10025 adds 10025.
        row.cost += std::abs(Fen(entry.amount));
        row.inflowShares += quantity;
        RecomputeCostPrice(row);
        const double otherFee = Fen(entry.otherFee);
        if (before)
            row.startCostPrice = row.costPrice;
        else
            row.buyFees.otherFee += otherFee;
        Fund(OtherFees).Add(otherFee, before);
    }

    // Takes shares out at the present cost price, so that price stays the same for those left.
    // Once none are left everything about cost is cleared, and a later purchase starts afresh.
    void Outflow(const INVEST_DETAIL& entry, HoldingRow& row, double quantity, bool before)
    {
        // The cost is computed from the old quantity and must come before the quantity is reduced.
        row.cost = HeldCostAfter(row, row.quantity - quantity);
        row.quantity -= quantity;
        // The cost now covers just the remaining shares, so the divisor has to shrink with it to
        // keep the price.
        row.inflowShares = row.quantity;
        if (row.quantity == 0) {
            row.cost = 0;
            row.costPrice = 0;
            row.inflowShares = 0;
        }
        if (before) {
            row.startQuantity -= quantity;
            // The opening cost price follows each entry before the period, so the last of them
            // decides it.
            row.startCostPrice = row.costPrice;
        } else {
            row.sellFees.otherFee += Fen(entry.otherFee);
        }
        Fund(OtherFees).Add(Fen(entry.otherFee), before);
    }

    void TakeCash(const INVEST_DETAIL& entry, bool before)
    {
        struct CashPair {
            FundPair pair;
            bool out;
        };
        // The table is indexed by the subject's distance from Deposit, so its order must follow
        // the subjects' numbering.
        static constexpr std::array<CashPair, 10> kCashPairs{{
            {Deposits, false},
            {Withdrawals, true},
            {InterestIncome, false},
            {Loans, false},
            {LoanRepayments, true},
            {InterestPaidOut, true},
            {Rebates, false},
            {SundryFees, false},
            {CommissionEntries, true},
            {Corrections, false},
        }};
        const int index = entry.subject - Deposit;
        if (index < 0 || index >= static_cast<int>(kCashPairs.size()))
            return;
        const CashPair& cash = kCashPairs[index];
        const double amount = Fen(entry.amount);
        // Pairs marked as out hold positive sums: a withdrawal stored as -500 is added as 500. The
        // others keep the sign of their entries.
        Fund(cash.pair).Add(cash.out ? -amount : amount, before);
    }

    BookData& m_book;
    const Period& m_period;
    PriceSource& m_prices;
    BookFigures& m_figures;
    // Maps to positions rather than pointers, because the rows move as the vector grows.
    std::map<std::pair<std::string, std::string>, std::size_t> m_index;
    std::vector<RightsEvent> m_events;
    double m_balance = 0;
};

/// The price of a day bar in the book's unit: its close, or its open when it has none.
std::int32_t BarPrice(const DayPrice& bar)
{
    return BookPrice(bar.close > 0 ? bar.close : bar.open);
}

/// Prices a holding at the period's start and end: the live quote for today, else the last bars before.
void PriceRow(HoldingRow& row, const Period& period, std::int32_t today, PriceSource& prices)
{
    // The quote fills both prices first, so a holding without a suitable bar still has one.
    if (const auto quote = prices.Quote(row.market, row.code)) {
        const std::int32_t latest = BookPrice(quote->latest);
        row.startPrice = row.endPrice = latest > 0 ? latest : BookPrice(quote->previousClose);
    }
    // A period that reaches today keeps the live quote as its end price.
    bool endFound = period.end >= today;
    bool startFound = row.startQuantity == 0;  // nothing to price at the start
    if (endFound && startFound)
        return;
    const std::vector<DayPrice> bars = prices.DayBars(row.market, row.code);
    // The bars are read from the back, so they must be in ascending order of date for the first
    // match to be the latest one.
    for (auto bar = bars.rbegin(); bar != bars.rend() && !(endFound && startFound); ++bar) {
        if (!endFound && bar->date <= period.end) {
            row.endPrice = BarPrice(*bar);
            endFound = true;
        }
        // The start price comes from strictly before the first day, the end price from the last
        // day or earlier. For a period from day 5 to day 9 these are ideally the bars of day 4 and
        // day 9.
        if (!startFound && bar->date < period.start) {
            row.startPrice = BarPrice(*bar);
            startFound = true;
        }
    }
}

// Total profit is what the holding is worth, less what it cost, plus what was realized. In the
// sale example, 600 shares at 11.00 give 6600 - 6015 + 375 = 960, which is also 4385 received plus
// 6600 held less 10025 paid.
void ValueRow(HoldingRow& row)
{
    row.startMarketValue = Fen(PriceValue(row.startPrice) * row.startQuantity);
    row.marketValue = Fen(PriceValue(row.endPrice) * row.quantity);
    row.startTotalProfit = row.startMarketValue - StartHeldCost(row) + row.startRealized;
    row.totalProfit = row.marketValue - HeldCost(row) + row.realized;
}

void AddSpan(Span& sum, const Span& part)
{
    sum.before += part.before;
    sum.toEnd += part.toEnd;
}
void AddSpan(IntSpan& sum, const IntSpan& part)
{
    sum.before += part.before;
    sum.toEnd += part.toEnd;
}

// Adds up all rows, including those sold out, whose realized profit still counts. It needs rows
// that ValueRow has completed.
HoldingRow Summarise(const std::vector<HoldingRow>& rows)
{
    HoldingRow sum;
    for (const HoldingRow& row : rows) {
        sum.startQuantity += row.startQuantity;
        sum.quantity += row.quantity;
        sum.startMarketValue += row.startMarketValue;
        sum.marketValue += row.marketValue;
        sum.startRealized += row.startRealized;
        sum.realized += row.realized;
        AddSpan(sum.bought, row.bought);
        AddSpan(sum.sold, row.sold);
        AddSpan(sum.boughtValue, row.boughtValue);
        AddSpan(sum.soldValue, row.soldValue);
        sum.buyFees += row.buyFees;
        sum.sellFees += row.sellFees;
        AddSpan(sum.transferredIn, row.transferredIn);
        AddSpan(sum.transferredOut, row.transferredOut);
        AddSpan(sum.transferredInValue, row.transferredInValue);
        AddSpan(sum.transferredOutValue, row.transferredOutValue);
        sum.dividends += row.dividends;
        sum.incomeTax += row.incomeTax;
        // The summary's cost price fields hold the costs of the quantities held.
        sum.startCostPrice += StartHeldCost(row);
        sum.costPrice += HeldCost(row);
        sum.cost += row.cost;
    }
    sum.startTotalProfit = sum.startMarketValue - sum.startCostPrice + sum.startRealized;
    sum.totalProfit = sum.marketValue - sum.costPrice + sum.realized;
    return sum;
}

/// The pairs that are sums of others, and the assets.
void DerivePairs(BookFigures& figures)
{
    auto& f = figures.funds;
    // Runs each formula twice, once on the sums before the period and once on those to its end, so
    // both always follow the same rule.
    const auto derive = [&](FundPair target, auto combine) {
        f[target].before = combine([&](FundPair p) { return f[p].before; });
        f[target].toEnd = combine([&](FundPair p) { return f[p].toEnd; });
    };
    // A pair must be derived before another reads it: Cash needs the three partial sums,
    // NetCapital needs NetTransfers.
    derive(TradedValue, [](auto v) { return v(BoughtValue) + v(SoldValue); });
    derive(AllFees, [](auto v) { return v(CommissionFee) + v(StampTaxFee) + v(TransferFeeTotal) + v(OtherFees); });
    // Purchases, fees, rights payments and taxes are held as positive sums, so the formula
    // supplies their minus signs.
    derive(SecuritiesCash, [](auto v) {
        return v(SoldValue) - v(BoughtValue) - v(CommissionFee) - v(StampTaxFee) - v(TransferFeeTotal) - v(OtherFees) -
               v(RightsPayments) + v(Dividends) - v(IncomeTaxes);
    });
    derive(CapitalFlows, [](auto v) { return v(Deposits) - v(Withdrawals) + v(Loans) - v(LoanRepayments); });
    derive(OtherCash, [](auto v) {
        return v(InterestIncome) - v(InterestPaidOut) - v(CommissionEntries) + v(Rebates) + v(SundryFees) +
               v(Corrections);
    });
    derive(Cash, [](auto v) { return v(SecuritiesCash) + v(CapitalFlows) + v(OtherCash); });
    // These two come from the rows' summary, so Summarise must have run.
    f[ValueTransferredIn] = figures.summary.transferredInValue;
    f[ValueTransferredOut] = figures.summary.transferredOutValue;
    derive(NetTransfers, [](auto v) { return v(ValueTransferredIn) - v(ValueTransferredOut); });
    derive(NetCapital,
           [](auto v) { return v(Deposits) - v(Withdrawals) + v(NetTransfers) + v(Loans) - v(LoanRepayments); });

    const HoldingRow& s = figures.summary;
    auto& z = figures.assets;
    z[CashAssets] = f[Cash];
    z[MarketValueAssets] = {s.startMarketValue, s.marketValue};
    z[TotalAssets] = {z[MarketValueAssets].before + z[CashAssets].before,
                      z[MarketValueAssets].toEnd + z[CashAssets].toEnd};
    z[NetCapitalPaidIn] = f[NetCapital];
    // The summary's cost price fields are whole sums in yuan, not prices per share, so they can be
    // subtracted from market values.
    z[FloatingProfit] = {s.startMarketValue - s.startCostPrice, s.marketValue - s.costPrice};
    z[RealizedProfit] = {s.startRealized, s.realized};
    z[OtherIncome] = f[OtherCash];
    // This figure includes the capital paid in; TotalsOf takes it off again before showing a
    // profit.
    z[OverallProfit] = {
        z[FloatingProfit].before + z[NetCapitalPaidIn].before + z[RealizedProfit].before + z[OtherIncome].before,
        z[FloatingProfit].toEnd + z[NetCapitalPaidIn].toEnd + z[RealizedProfit].toEnd + z[OtherIncome].toEnd};
    z[TotalProfit] = {s.startTotalProfit, s.totalProfit};
}

}  // namespace

SideFees& SideFees::operator+=(const SideFees& other)
{
    commission += other.commission;
    stampTax += other.stampTax;
    transferFee += other.transferFee;
    otherFee += other.otherFee;
    return *this;
}

// Computes the figures for the chosen entries up to the period's end. The book is not left
// untouched: the replay zeroes rates of transfers in, bonus shares and rights issues in the
// journal itself.
BookFigures RecalculateBook(BookData& book, const Selection& selection, const Period& period, std::int32_t today,
                            PriceSource& prices, Computation mode)
{
    BookFigures figures;
    Replay replay(book, period, prices, figures);
    // One closed or unknown account yields empty figures, without any replay.
    if (selection.accountId >= 0) {
        const INVEST_ACCOUNT* account = book.FindAccount(selection.accountId);
        if (!account || !account->open)
            return figures;
    }
    for (std::size_t index = 0; index < book.journal.size(); ++index) {
        INVEST_DETAIL& entry = book.journal[index];
        // Leaving at the first later date relies on the journal being sorted by date; an earlier
        // entry placed after it would be missed.
        if (entry.date > period.end)
            break;
        if (!Selected(book, selection, entry))
            continue;
        replay.Take(entry);
        // The entry has been taken, so this lookup finds its row without adding one, and the
        // shares and balance are those after the entry. The pointer serves this round only.
        const HoldingRow* row = IsSecuritySubject(entry.subject) ? &figures.rows[replay.RowOf(entry)] : nullptr;
        const std::int32_t shares = row ? static_cast<std::int32_t>(row->quantity) : 0;
        if (mode == Computation::EntryResults) {
            // The comparison relies on the subjects' numbering: those from CashDividend on show
            // money, those below it show shares.
            const double value = entry.subject >= CashDividend ? entry.amount : entry.quantity;
            figures.results.push_back({index, value, replay.Balance(), shares});
        } else if (entry.date >= period.start) {
            // Only entries within the period become detail lines, yet their balance carries
            // everything taken before it.
            DetailRow line{.entry = index, .balance = replay.Balance(), .shares = shares};
            if (IsSecuritySubject(entry.subject)) {
                if (const INVEST_HOLDERCODE* code = book.FindHolderCode(entry.holderCodeId))
                    line.holderCode = code->code.str();
                line.costPrice = row->quantity > 0 ? static_cast<float>(row->costPrice) : 0.0F;
            }
            figures.details.push_back(std::move(line));
        }
    }
    if (mode == Computation::EntryResults)
        return figures;
    // All rows must be valued before the summary, since every line's share depends on the total
    // market value.
    for (HoldingRow& row : figures.rows) {
        PriceRow(row, period, today, prices);
        ValueRow(row);
    }
    figures.summary = Summarise(figures.rows);
    DerivePairs(figures);
    figures.lines = BuildHoldingLines(figures);
    return figures;
}

// Rounds each holding to the fen, so the total is a sum of the same figures that the lines show.
double HeldCost(const HoldingRow& row)
{
    return Fen(row.quantity * row.costPrice);
}

double StartHeldCost(const HoldingRow& row)
{
    return Fen(row.startQuantity * row.startCostPrice);
}

std::vector<HoldLine> BuildHoldingLines(const BookFigures& figures)
{
    std::vector<HoldLine> lines;
    const double totalValue = figures.assets[MarketValueAssets].toEnd;
    for (const HoldingRow& row : figures.rows) {
        // A security sold out gets no line, though its row remains in the summary.
        if (row.quantity == 0)
            continue;
        HoldLine line{.market = row.market,
                      .code = row.code,
                      .name = row.name,
                      .decimals = row.decimals,
                      .quantity = row.quantity,
                      .endPrice = row.endPrice};
        // A line with a negative quantity shows its quantity and last price; its other figures
        // keep their defaults.
        if (row.quantity > 0) {
            // The stored price is converted to yuan to compare with the cost price: 11.00 against
            // 10.025 is a profit rate of 0.975 * 100 / 10.025, rounded to 9.73.
            const double price = PriceValue(row.endPrice);
            line.colour = price > row.costPrice   ? PriceColour::Above
                          : price < row.costPrice ? PriceColour::Below
                                                  : PriceColour::Level;
            if (row.inflowShares != 0) {
                line.costPrice = row.cost / row.inflowShares;
                line.costValue = HeldCost(row);
            }
            // The line adds up as its totals band does: market value less what the shares cost.
            line.marketValue = row.marketValue;
            line.floatingProfit = Fen(line.marketValue - HeldCost(row));
            // A holding that cost nothing (bonus shares only) has no profit rate to show.
            line.profitRate = row.costPrice > 0 ? Rounded((price - row.costPrice) * 100 / row.costPrice, 2) : 0;
            // A total of 0 leaves the share at its default instead of dividing by it. A holding
            // worth 6600 out of 26400 has a share of 25.
            if (totalValue > 0)
                line.share = line.marketValue * 100 / totalValue;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

HoldingTotals TotalsOf(const BookFigures& figures)
{
    // Figures below half of the last shown digit of a price count as none.
    constexpr double kNone = 0.00000005;
    const HoldingRow& sum = figures.summary;
    const double totalCost = sum.costPrice;  // the summary keeps the cost of all quantities held here
    // A text whose condition below fails stays empty, and the band then shows nothing in that
    // column.
    HoldingTotals totals;
    if (sum.quantity > 0)
        totals.quantity = Format("%6.0f", sum.quantity);
    // The average is taken over the shares of all securities together.
    if (sum.quantity >= kNone)
        totals.costPrice = CostPriceText(totalCost / sum.quantity);
    if (totalCost >= kNone)
        totals.costValue = Format("%.3f", totalCost);
    if (sum.marketValue >= kNone)
        totals.marketValue = Format("%4.2f", sum.marketValue);
    totals.floatingProfit = MoneyText(sum.marketValue - totalCost);
    if (totalCost > 0)
        totals.profitRate = Format("%+4.2f%%", Rounded((sum.marketValue - totalCost) * 100 / totalCost, 2));
    const double paidIn = figures.assets[NetCapitalPaidIn].toEnd;
    // The rate is measured against the capital paid in, so without a positive sum the whole text
    // is left out.
    if (paidIn > 0) {
        // With 10000 paid in and 10960 overall, the profit shown is 960, or +9.60%. The figure
        // before the bracket is what was realized within the period alone.
        const double overall = Fen(figures.assets[OverallProfit].toEnd - paidIn);
        totals.profits = Format("%s[%s(%+4.2f%%)]", MoneyText(sum.realized - sum.startRealized), MoneyText(overall),
                                Rounded(overall * 100 / paidIn, 2));
    }
    return totals;
}

std::string PriceText(std::int32_t price, int decimals)
{
    // With no decimals the point stays, as the book's reports have always written a price.
    return decimals > 0 ? TruncatedPriceText(price, decimals) : TruncatedPriceText(price, 0) + ".";
}

std::string HoldingsClipboardText(std::string_view periodText, std::span<const HoldLine> lines)
{
    // Past this many lines the text ends once it is this long, as the clipboard has always taken it.
    constexpr std::size_t kLinesBeforeLimit = 1500, kMostBytes = 256000;
    std::string text = Format("我的投资持仓(%s)\r\n", periodText);
    text += "证券代码\t证券名称\t持仓数量\t成本价\t最新价\t成本值\t市　值\t浮动盈亏\t利润率\t市值比重\r\n";
    std::size_t written = 0;
    for (const HoldLine& line : lines) {
        // The last price's yuan stand in five places, before its four decimals.
        text += Format("%s\t%s\t%8ld\t%6.4f\t%10s\t%.2f\t%.2f\t%.2f\t%+4.2f%%\t%4.2f%%\r\n", line.code, line.name,
                       static_cast<long>(line.quantity), line.costPrice, TruncatedPriceText(line.endPrice, 4),
                       Fen(line.costValue), Fen(line.marketValue), Fen(line.floatingProfit),
                       Rounded(line.profitRate, 2), Rounded(line.share, 2));
        // Both conditions must hold, and the line is already added: the first 1500 lines go in
        // whatever their length, and the text may pass the limit by part of its last line.
        if (++written > kLinesBeforeLimit && text.size() > kMostBytes)
            break;
    }
    return text;
}

}  // namespace tt::portfolio
