// The fields of bonds, funds, futures, options and Hong Kong securities, and of a user's holdings.
#include "base/Calendar.h"
#include "platform/quoteengine/quote/QuoteSource.h"

namespace tt::engine {
namespace {

using Values = std::span<double, kQuoteFieldCount>;

/// The risk-free yield at which bonds are valued.
constexpr double kBondRate = 0.03;
/// The rate at which options and warrants are valued: the market's own, at which the terminal's option windows price,
/// so that an implied volatility reads the same in a quote list and on the option board.
constexpr double kOptionRate = 0.05;
// Terms are calendar days over a fixed 365, so 730 days left read as exactly 2 years.
constexpr double kDaysPerYear = 365;
constexpr double kParValue = 100;

/// The x between `low` and `high` at which a rising function reaches `target`.
double Solve(const auto& rising, double target, double low, double high)
{
    // Thirty halvings shrink the interval about a billion times: from 0.001 to 5 the answer is
    // within some 5e-9 of the crossing. The bracket is not checked, so a target outside it gives a
    // result next to one end, which is why FillOption tests its price against both ends first.
    for (int step = 0; step < 30; ++step) {
        const double middle = (low + high) / 2;
        (rising(middle) < target ? low : high) = middle;
    }
    return (low + high) / 2;
}

/// Returns the years that are left.
double FillTerm(Values v, const QuoteSource& q, int endDate)
{
    v[Field::MaturityDate] = endDate;
    // If either date is invalid, DaysLeft keeps what the caller's array held, and YearsLeft
    // follows from that. A date already past counts as 0 days, not as a negative term.
    if (IsValidDate(endDate) && IsValidDate(q.Date()))
        v[Field::DaysLeft] = std::max(0, DateToDays(endDate) - DateToDays(q.Date()));
    return v[Field::YearsLeft] = v[Field::DaysLeft] / kDaysPerYear;
}

/// Returns its price; 0 when it is not known.
double FillUnderlying(Values v, const QuoteSource& q)
{
    // Without extras the security stays empty and the method ends before it writes a field.
    // Callers take the 0 as the sign to skip whatever needs a spot price.
    const Security security = q.extras ? UnderlyingOf(q.state, q.record) : Security{};
    if (!security)
        return 0;
    const QuoteSource underlying = QuoteSource::Live(q.state, security, q.options);
    v[Field::UnderlyingCode] = TextValue(underlying.record.code);
    v[Field::UnderlyingName] = TextValue(underlying.record.name);
    v[Field::UnderlyingChange] = underlying.ChangeFrom(underlying.Reference());
    // The history holds volatility in hundredths of a percent: 2500 becomes 25 here, and
    // FillOption divides by 100 once more to get 0.25 for its model.
    v[Field::UnderlyingVolatility] = underlying.history.volatility / 100.0;
    return v[Field::UnderlyingPrice] = underlying.Current();
}

void FillBond(Values v, const QuoteSource& q)
{
    const BaseData_HZ* finance = q.Finance();
    // With no finance record the coupon is 0, so the sums below value the bond on its par
    // repayment alone.
    const double coupon = finance ? finance->couponRate : 0;
    const double years = FillTerm(v, q, Saturated<std::int32_t>(q.Summary(Field::EndDate)));
    v[Field::ValueDate] = finance ? finance->valueDate : 0;
    // Coupons are paid once a year, on the day of maturity.
    const std::int32_t sent = q.record.extension[Extension::AccruedInterest];
    // The interest sent with the quote is preferred. Otherwise it is the part of the coupon year
    // that has passed: with a coupon of 4 and 2.25 years left, 4 * (3 - 2.25) = 3.
    const double accrued = v[Field::AccruedInterest] =
        sent > 0 ? PriceValue(sent) : coupon * (std::ceil(years) - years);
    // Some bond types are quoted with interest included, so it is taken off for them first. With 3
    // accrued, a full quote of 103 and a clean quote of 100 both end as clean 100 and full 103.
    const double clean = v[Field::CleanPrice] = q.Current() - (IsQuotedInFull(q.record.type) ? accrued : 0);
    const double full = v[Field::FullPrice] = clean + accrued;
    // The sums below divide by the years and need a price to solve for, so a matured or unpriced
    // bond shows the yield from the feed and leaves the other yields untouched.
    if (years <= 0 || clean <= 0) {
        v[Field::Yield] = PriceValue(q.record.extension[Extension::Yield]);
        return;
    }

    const auto presentValue = [&](double rate) {
        double value = kParValue / std::pow(1 + rate, years);
        // Steps back a year at a time from maturity to the next payment. With 2.25 years left,
        // coupons fall due at 2.25, 1.25 and 0.25 years, the same three that std::ceil(years)
        // counts further down.
        for (double due = years; due > 0; --due)
            value += coupon / std::pow(1 + rate, due);
        return value;
    };
    // Present value falls as the rate rises, while Solve needs a rising function, so both the
    // value and the target are negated. The rate is sought between -90% and 200%.
    const double compound = Solve([&](double rate) { return -presentValue(rate); }, -full, -0.9, 2);
    // Simple yield, without reinvestment: with a coupon of 4, 2.25 years and a full price of 103,
    // the gain is 100 + 12 - 103 = 9, or 8.74% in total and 3.88% a year.
    v[Field::TotalYield] = Percent(kParValue + coupon * std::ceil(years) - full, full);
    v[Field::Yield] = v[Field::TotalYield] / years;
    v[Field::CompoundYield] = 100 * compound;
    v[Field::CompoundTotalYield] = 100 * (std::pow(1 + compound, years) - 1);
    // The present value includes the whole next coupon, so the accrued part comes off to make the
    // result comparable with the clean price.
    v[Field::BondValuation] = presentValue(kBondRate) - accrued;
}

void FillFund(Values v, const QuoteSource& q)
{
    v[Field::NetValue] = PriceValue(q.record.extension[Extension::NetValue]);
    v[Field::Iopv] = PriceValue(q.record.extension[Extension::Iopv]);
    // A fund has no earnings: lists and boards show its net value in that column.
    v[Field::PriceEarnings] = v[Field::NetValue];
    v[Field::DynamicPriceEarnings] = v[Field::Iopv];
    // The Iopv is preferred and the net value stands in for it. With neither above zero, the
    // premium fields are left alone. A price of 1.05 against a worth of 1.00 gives a premium of
    // 0.05, or 5%.
    if (const double worth = v[Field::Iopv] > 0 ? v[Field::Iopv] : v[Field::NetValue]; worth > 0) {
        v[Field::Premium] = q.Current() - worth;
        v[Field::PremiumRate] = Percent(v[Field::Premium], worth);
    }
}

void FillOpenInterest(Values v, const QuoteSource& q)
{
    const KrvDynamicData_Packet& r = q.record;
    v[Field::Settlement] = PriceValue(r.book.settlement);
    v[Field::PreviousSettlement] = PriceValue(r.extension[Extension::PreviousSettlement]);
    v[Field::OpenInterest] = r.book.openInterest;
    v[Field::PreviousOpenInterest] = r.extension[Extension::PreviousOpenInterest];
    // While no open interest has arrived the change is held at 0, or the whole of the previous
    // interest would show as closed.
    const double change = r.book.openInterest > 0 ? v[Field::OpenInterest] - v[Field::PreviousOpenInterest] : 0;
    v[Field::InterestChange] = change;
    v[Field::LastInterestChange] = r.lastInterestChange;

    const double lastLots = q.Scale().Lots(r.lastVolume);
    // Splits the last trade by its effect on open interest: 10 lots that raise it by 4 give 7
    // opened, 3 closed and 6 swapped. The floors at 0 cover a change larger than the lots traded.
    // The day's totals use the same split.
    v[Field::Opened] = std::max(0.0, (lastLots + r.lastInterestChange) / 2);
    v[Field::Closed] = std::max(0.0, (lastLots - r.lastInterestChange) / 2);
    v[Field::Swapped] = std::max(0.0, lastLots - std::abs(v[Field::LastInterestChange]));
    v[Field::TotalOpened] = std::max(0.0, (q.Lots() + change) / 2);
    v[Field::TotalClosed] = std::max(0.0, (q.Lots() - change) / 2);
    v[Field::SwapRatio] = Ratio(q.Lots(), r.book.openInterest);
}

/// The letters before the delivery month: "IF" of "IF2403".
std::string_view ProductOf(std::string_view code)
{
    // A code without digits is returned whole, because find_first_of then gives npos.
    return code.substr(0, code.find_first_of("0123456789"));
}

void FillFuture(Values v, const QuoteSource& q)
{
    FillTerm(v, q, q.record.contract.expiryDate);
    if (const double spot = FillUnderlying(v, q); spot > 0) {
        v[Field::Premium] = q.Current() - spot;
        v[Field::PremiumRate] = Percent(v[Field::Premium], spot);
        // The basis has the opposite sign and another base: a future at 3570 over a spot of 3500
        // has a premium of 70, or 2% of the spot, and a basis rate of -70 / 3570, or -1.96%.
        v[Field::BasisRate] = Percent(-v[Field::Premium], q.Current());
    }
    if (!q.extras)
        return;
    double interest = 0;
    double volume = 0;
    // Adds up the market's records of the same type and product letters, so each share is relative
    // to all delivery months together. This walks the whole market for one quote.
    for (const KrvDynamicData_Packet& other : q.market.records.View()) {
        if (other.type == q.record.type && ProductOf(other.code) == ProductOf(q.record.code)) {
            interest += other.book.openInterest;
            volume += other.volume;
        }
    }
    v[Field::InterestShare] = Percent(q.record.book.openInterest, interest);
    v[Field::VolumeShare] = Percent(q.record.volume, volume);
}

/// Black and Scholes. `sign` is 1 for a call and -1 for a put.
struct OptionModel {
    // Lets one formula serve both kinds, since it flips the arguments of Normal as well as the
    // terms.
    double sign;
    double spot;
    double strike;
    double years;

    // The cumulative normal distribution, written with erfc: Normal(0) is erfc(0) / 2 = 0.5.
    static double Normal(double x) { return std::erfc(-x / std::sqrt(2.0)) / 2; }
    double D1(double sigma) const
    {
        // Needs spot, strike, years and sigma all above zero. FillOption returns early for the
        // first three and keeps sigma at kLeastVolatility or more.
        return (std::log(spot / strike) + (kOptionRate + sigma * sigma / 2) * years) / (sigma * std::sqrt(years));
    }
    double Delta(double sigma) const { return sign * Normal(sign * D1(sigma)); }
    double Price(double sigma) const
    {
        const double d2 = D1(sigma) - sigma * std::sqrt(years);
        // Delta already carries the sign, so a put comes out as the discounted strike times
        // Normal(-d2), less the spot times Normal(-d1).
        return spot * Delta(sigma) - sign * strike * std::exp(-kOptionRate * years) * Normal(sign * d2);
    }
};

void FillOption(Values v, const QuoteSource& q)
{
    constexpr double kLeastVolatility = 0.001;
    constexpr double kMostVolatility = 5;
    const OPTION_CONTRACT_INFO& terms = q.record.contract;
    if (terms.strike <= 0)
        return;
    const bool put = terms.callOrPut == 'P';
    // An option is priced per share; a warrant's unit is the shares that 10,000 warrants buy.
    const bool warrant = ClassOf(q.record.type) == SecurityClass::Warrant;
    const double ratio = v[Field::ExerciseRatio] =
        warrant && terms.contractUnit > 0 ? PriceValue(terms.contractUnit) : 1;
    const double strike = v[Field::Strike] = PriceValue(terms.strike);
    v[Field::OptionKind] = TextValue(put ? "认沽" : "认购");
    v[Field::ExerciseStyle] = TextValue(terms.exerciseStyle == 'A' ? "美式" : "欧式");
    v[Field::SettlementKind] =
        TextValue(q.market.number == Market::HK || q.market.number == Market::CF ? "现金" : "实物");
    v[Field::ExerciseCode] = TextValue(q.record.code);
    const double years = FillTerm(v, q, terms.expiryDate);
    // Must run before the volatility is read below, as it is what fills UnderlyingVolatility.
    const double spot = FillUnderlying(v, q);
    if (spot <= 0)
        return;

    const OptionModel model{put ? -1.0 : 1.0, spot, strike, years};
    // Brings a warrant to the price per share, the unit of strike and spot: 0.2 at a ratio of 0.1
    // is 2. Results shown per warrant are multiplied by the ratio again.
    const double price = q.Current() / ratio;
    const double inTheMoney = model.sign * (spot - strike);
    // The price of the underlying at which exercise breaks even. For a call with spot 10, strike
    // 9.5 and price 0.8 it is 10.3; the premium is then 0.8 - 0.5 = 0.3, or 3% of the spot, and
    // the leverage 12.5.
    v[Field::Parity] = strike + model.sign * price;
    v[Field::Moneyness] = Percent(inTheMoney, strike);
    v[Field::IntrinsicValue] = std::max(0.0, inTheMoney) * ratio;
    v[Field::Premium] = price - inTheMoney;
    v[Field::PremiumRate] = Percent(v[Field::Premium], spot);
    v[Field::Leverage] = Ratio(spot, price);
    if (years <= 0)
        return;

    double sigma = v[Field::UnderlyingVolatility] / 100;
    if (sigma > 0) {
        v[Field::TheoreticalPrice] = model.Price(sigma) * ratio;
        v[Field::TheoreticalPremium] = Percent(q.Current() - v[Field::TheoreticalPrice], v[Field::TheoreticalPrice]);
    }
    // The model price rises with volatility, so a price outside these two has no solution in
    // range. ImpliedVolatility is then not written, and sigma stays the underlying's own
    // volatility for the delta.
    if (price > model.Price(kLeastVolatility) && price < model.Price(kMostVolatility)) {
        sigma = Solve([&](double x) { return model.Price(x); }, price, kLeastVolatility, kMostVolatility);
        v[Field::ImpliedVolatility] = 100 * sigma;
    }
    // The floor matters when neither volatility is known: sigma is then 0, and D1 would divide by
    // it.
    v[Field::Delta] = model.Delta(std::max(sigma, kLeastVolatility));
    v[Field::EffectiveLeverage] = std::abs(v[Field::Delta]) * v[Field::Leverage];
}

/// A Hong Kong share is valued on what it earns and pays per share: its P/E on its earnings, and, where a mainland
/// share shows its dynamic P/E, its yield. The company summary gives the earnings that the feed leaves out.
void FillHongKongRatios(Values v, const QuoteSource& q)
{
    if (v[Field::HkEarnings] == 0)
        v[Field::HkEarnings] = q.Summary(Field::AnnualEarnings);
    v[Field::PriceEarnings] = std::max(0.0, Ratio(q.Current(), v[Field::HkEarnings]));
    v[Field::DynamicPriceEarnings] = Percent(v[Field::HkDividend], q.Current());
}

void FillHongKong(Values v, const QuoteSource& q)
{
    // A Level-2 record carries the first twelve of these figures as its extended values, and its auction in the book.
    std::array<std::int32_t, HkStatistic::Count> figures{};
    // The separate statistics are used for a level 0 market whose table of today has the code;
    // otherwise the record itself is the source, and figures it lacks stay at zero.
    const VQStockCode_Packet* code = q.extras && q.market.level == 0 ? q.market.today.Find(q.record.code) : nullptr;
    if (code)
        figures = q.market.statistics[IndexOf(code->position)].hongKong;
    else
        std::ranges::copy(q.record.extended, figures.begin());
    // Equal best bid and ask prices mark an auction, and the volume that can match is the smaller
    // side: 500 bid against 300 offered gives 300.
    if (const OrderBook& book = q.record.book; !code && book.bid.prices[0] == book.ask.prices[0]) {
        figures[HkStatistic::AuctionPrice] = book.bid.prices[0];
        figures[HkStatistic::AuctionVolume] =
            Saturated<std::int32_t>(std::min(book.bid.volumes[0], book.ask.volumes[0]));
    }

    using namespace HkStatistic;
    // These figures are stored like prices and go through PriceValue. The volumes after the loop
    // are plain counts and must not be scaled.
    constexpr std::pair<int, int> kScaled[] = {
        {Field::Rsi10, Rsi10},         {Field::Rsi14, Rsi14},         {Field::Rsi20, Rsi20},
        {Field::HkEarnings, Earnings}, {Field::HkDividend, Dividend}, {Field::HkSpreadA, SpreadA},
        {Field::HkSpreadB, SpreadB},   {Field::CallLevel, CallLevel}, {Field::HkAuctionPrice, AuctionPrice},
    };
    for (const auto& [field, figure] : kScaled)
        v[field] = PriceValue(figures[figure]);
    v[Field::HkAuctionVolume] = figures[AuctionVolume];
    v[Field::StreetVolume] = figures[StreetVolume];
    // The feed's figure counts shares; the company summary counts them in its own unit.
    v[Field::HkIssuedShares] =
        figures[IssuedShares] > 0 ? figures[IssuedShares] : q.Summary(Field::IssuedShares) * kSummaryUnit;
    v[Field::HkIssuedValue] = v[Field::HkIssuedShares] * q.Current();
    // Comes after the loop because the ratios read HkEarnings and HkDividend. Other classes are
    // kept out, so their own price-earnings columns are not overwritten.
    if (ClassOf(q.record.type) == SecurityClass::Stock)
        FillHongKongRatios(v, q);
    v[Field::HkUnit] = q.record.lotSize;
    // The currency is text packed into the bytes of an integer, of which three letters are kept;
    // zero means HKD.
    v[Field::HkCurrency] = TextValue(figures[Currency] != 0 ? TextOf(BytesOf(figures[Currency])).substr(0, 3) : "HKD");
}

}  // namespace

void FillInstrumentFields(Values values, const QuoteSource& source)
{
    // The steps here are not exclusive: a contract gets its open interest and then the fields of
    // its class, and a Hong Kong warrant passes through both FillOption and FillHongKong. Fields
    // that do not apply are not written, so the array should arrive with its defaults in place.
    if (IsContract(source.record.type))
        FillOpenInterest(values, source);
    switch (ClassOf(source.record.type)) {
    case SecurityClass::Bond: FillBond(values, source); break;
    case SecurityClass::Fund: FillFund(values, source); break;
    case SecurityClass::Future: FillFuture(values, source); break;
    case SecurityClass::Option:
    case SecurityClass::Warrant: FillOption(values, source); break;
    default: break;
    }
    if (source.market.number == Market::HK)
        FillHongKong(values, source);
}

void FillHoldingFields(Values v, State& state, const winInformation& list, int row)
{
    const std::vector<InvestmentRow>& holdings = list.classTable.investments;
    // The row is an index into the list's investments. Last, PreviousClose and Change must already
    // be in the array, because they are read below.
    if (row < 0 || row >= std::ssize(holdings))
        return;
    double totalCost = 0;
    double totalValue = 0;
    for (const InvestmentRow& holding : holdings) {
        const Security security = state.Find(holding.code, holding.market);
        const double price = security ? QuoteSource::Live(state, security, list.minuteOptions).Current() : 0;
        totalCost += double{holding.buyPrice} * holding.holding;
        // A holding without a price counts at what was paid for it, so the total still covers the
        // whole portfolio.
        totalValue += (price > 0 ? price : holding.buyPrice) * holding.holding;
    }

    const InvestmentRow& own = holdings[row];
    const double price = v[Field::Last] > 0            ? v[Field::Last]
                         : v[Field::PreviousClose] > 0 ? v[Field::PreviousClose]
                                                       : own.buyPrice;
    const double cost = double{own.buyPrice} * own.holding;
    const double value = price * own.holding;
    v[Field::Holding] = own.holding;
    v[Field::BuyPrice] = own.buyPrice;
    v[Field::StopLoss] = own.stopLoss;
    v[Field::TakeProfit] = own.takeProfit;
    v[Field::FeeRate] = own.feeRate;
    v[Field::HoldingValue] = value;
    // The rate is a percentage charged on both buying and selling. 1000 shares bought at 10 and
    // now at 11, with a rate of 0.1, cost (10000 + 11000) * 0.1 / 100 = 21, leaving a profit of
    // 979, or 9.79%.
    v[Field::Fee] = (cost + value) * own.feeRate / 100;
    v[Field::TotalProfit] = value - cost - v[Field::Fee];
    v[Field::ProfitRate] = Percent(v[Field::TotalProfit], cost);
    v[Field::DayProfit] = v[Field::Change] * own.holding;
    v[Field::CostShare] = Percent(cost, totalCost);
    v[Field::ValueShare] = Percent(value, totalValue);
}

}  // namespace tt::engine
