/*
 * Sets an instrument against a second one: alpha and beta, ratios of price and volume, price
 * differences and the bounds of index futures. The entry function clears the lines and builds a
 * Comparison, whose constructor reads the second instrument's bars. Compute then picks the
 * calculation by key. The two series may have gaps in different places, so the calculations work
 * on pairs of bars matched by time. Bars without a partner are bridged, held level or left at 0,
 * depending on the indicator.
 */
#include "base/Calendar.h"
#include "formula/api/DataReaders.h"
#include "formula/api/Dates.h"
#include "formula/api/KData.h"
#include "formula/api/Signals.h"
#include "formula/indicators/Routines.h"

#include <algorithm>

namespace tt::formula {
namespace {

/// A bar of the instrument and the bar of the other one at the same time.
struct Pair {
    // Indexes into the bars of the calculation and into those of m_other.
    int own;
    int other;
};

/// The other instrument's last known price, and the own bar from which it holds; -1 before there is one.
struct Reference {
    double price = 0;
    int bar = -1;
};

/// The instrument of a calculation set against a second one.
class Comparison {
public:
    // Reads the other instrument at once, so Compute can run straight after.
    explicit Comparison(Calculation& calculation);

    void Compute();

private:
    void ReadOther(std::string_view marketAndCode);
    Reference OpeningReference() const;
    std::vector<Pair> Pairs(int period) const;
    std::vector<Pair> PricedPairs() const;
    Pair BasePair() const;
    bool IsIndexFuture() const { return TypeOf(m_quote.type) == SecurityType::IndexFuture; }
    int DaysToExpiry(int bar) const;
    template <class Value>
    void FollowReference(Value value, bool toLastBar);

    void AlphaBeta();
    void PriceRatio();
    void VolumeRatio();
    void PriceDifference();
    void NoArbitrageBand();
    void FuturesPressure();

    Calculation& calc;
    const stock_hq m_quote;
    // Kept after the read, because matching the bars and finding the opening price depend on its
    // period.
    KDataRequest m_request;
    KData m_other;
    // How many of the other's bars may fall into one own bar; above 1 only in charts of several
    // days, weeks or months.
    int m_barsPerOwnBar = 1;
};

// The pressure lines find the other instrument through the contract, since their parameter 0 is a
// number; for the rest it names the instrument. Without a contract m_other stays empty. calc must
// stay declared before m_quote, whose initializer reads through it.
Comparison::Comparison(Calculation& calculation)
    : calc(calculation), m_quote(read_PriceData(calc.data.code, calc.data.market).value_or(stock_hq{}))
{
    if (calc.data.key != IndicatorKey::FuturesPressure && calc.data.key != IndicatorKey::FuturesSupport)
        ReadOther(calc.data.parameters[0].value.Text());
    else if (m_quote.contract)
        ReadOther(m_quote.contract->tradeCode);
}

void Comparison::ReadOther(std::string_view marketAndCode)
{
    constexpr std::size_t marketLength = 2;
    // The text is a two-character market followed by the code: "XX1234" is code 1234 in market XX.
    // Anything without a code reads nothing.
    if (marketAndCode.size() <= marketLength)
        return;
    const originalData& data = calc.data;
    m_request = {.code = std::string(marketAndCode.substr(marketLength)),
                 .market = std::string(marketAndCode.substr(0, marketLength)),
                 .period = data.period,
                 .periodCount = data.periodCount + (data.period == Period::MinuteMap ? 1 : 0),
                 .readOption1 = data.readOption1,
                 .readParameter = data.readParameter,
                 .readOption2 = data.readOption2,
                 .withDayRecords = true};
    // Bars of several days, weeks or months begin on different dates in different instruments.
    if (data.period >= Period::NDays && data.period <= Period::NMonths) {
        // Maps the periods of several units to their single units, which relies on both groups
        // having the same order. A chart of 5-day bars reads daily ones and keeps the 5 in
        // m_barsPerOwnBar.
        m_request.period = data.period - Period::NDays + Period::Day;
        m_barsPerOwnBar = std::exchange(m_request.periodCount, 0);
    }
    m_other = read_KData(m_request);
    // Held back, the instrument is known: another market's of the same code is not it.
    if (m_other.bars.empty() && !m_other.heldBack) {
        KDataRequest anyMarket = m_request;
        anyMarket.market.clear();
        m_other = read_KData(anyMarket);
    }
}

/// In an intraday chart the other instrument stands at its previous close until it trades.
Reference Comparison::OpeningReference() const
{
    const int firstDate = calc.bars.front().date;
    const auto& days = m_other.dayRecords;
    if (days.empty()) {
        // Without day records the quote can only help a tick chart of the quote's own day.
        // Otherwise no price is known before the first pair.
        if (m_request.period != Period::Tick || firstDate != m_quote.date)
            return {};
        const auto quote = read_PriceData(m_request.code, m_request.market);
        return quote ? Reference{(*quote)[Field::PreviousClose], 0} : Reference{};
    }
    // Takes the record of the chart's first day, or the next later one; past the last record, the
    // first one serves. The price holds from the own bar that has the first record's date, or from
    // bar 0 if none has.
    const auto day = std::ranges::lower_bound(days, firstDate, {}, &analysisdata_ex::date);
    const auto bar = std::ranges::find(calc.bars, days.front().date, &analysisdata::date);
    return {PriceValue((day == days.end() ? days.front() : *day).referencePrice),
            bar == calc.bars.end() ? 0 : static_cast<int>(bar - calc.bars.begin())};
}

std::vector<Pair> Comparison::Pairs(int period) const
{
    std::vector<Pair> pairs;
    // The match moves both indexes on to the next pair, and stepping both afterwards keeps a bar
    // from being paired twice. The pairs come out in rising order, which the fills between them
    // rely on.
    for (Pair at{};
         MatchAnalysisDataForTime(calc.bars, m_other.bars, at.own, at.other, IsDayBased(period) ? period : 0);
         ++at.own, ++at.other)
        pairs.push_back(at);
    return pairs;
}

/// The pairs up to the first in which the other instrument has no price.
std::vector<Pair> Comparison::PricedPairs() const
{
    std::vector<Pair> pairs = Pairs(m_request.period);
    // Cuts everything from the first unpriced pair on, not just that pair: closes of 5, 0 and 6
    // leave one pair.
    pairs.erase(std::ranges::find_if(pairs, [&](Pair pair) { return m_other.bars[pair.other].close <= 1e-6; }),
                pairs.end());
    return pairs;
}

/// The bars at the base date, on which a ratio is 1.
Pair Comparison::BasePair() const
{
    // The last bar on or before a date, or 0 if all are later. For dates 10, 20 and 30 a base of
    // 25 gives index 1.
    const auto lastUpTo = [](std::span<const analysisdata> bars, int date) {
        return std::max(
            static_cast<int>(std::ranges::upper_bound(bars, date, {}, &analysisdata::date) - bars.begin()) - 1, 0);
    };
    const int own = lastUpTo(calc.bars, calc.data.parameters[1].value.Int());
    // Looks for the date of the own base bar rather than the base date itself, so that both bases
    // lie close together.
    return {own, lastUpTo(m_other.bars, calc.bars[own].date)};
}

int Comparison::DaysToExpiry(int bar) const
{
    const auto expiry = static_cast<int>(m_quote[Field::MaturityDate]);
    // Without a valid maturity date there are no days left, and terms that grow with time vanish.
    return IsValidDate(expiry) ? get_DateDays(calc.bars[bar].date, expiry) : 0;
}

void Comparison::AlphaBeta()
{
    const int n = calc.Repair(1, 1, kUnbounded, 9);
    const auto change = [](std::span<const analysisdata> bars, int i) {
        return DividePositive((bars[i].close - bars[i - 1].close) * 100, bars[i - 1].close).value_or(0);
    };
    const Series own = calc.Each([&](int i) { return change(calc.bars, i); }, 1);
    // Bars without a partner keep a change of 0.
    Series other(calc.count);
    int first = -1;
    calc.End(0) = -1;
    for (const Pair pair : Pairs(m_request.period)) {
        // A change needs a bar before it on both sides.
        if (pair.own == 0 || pair.other == 0)
            continue;
        other[pair.own] = change(m_other.bars, pair.other);
        first = first < 0 ? pair.own : first;
        calc.End(0) = pair.own;
    }

    const Series ownMean = Over(MovingAverage, own, n);
    const Series otherMean = Over(MovingAverage, other, n);
    const Series productMean = Over(MovingAverage, calc.Each([&](int i) { return own[i] * other[i]; }), n);
    const Series variance = Over(MovingVariance, other, n);
    // From bar n on, the window no longer includes bar 0, which has no change.
    calc.Write(0, n, [&](int i) {
        // The covariance over the variance of the other's changes. A mean product of 6, means of 2
        // and 1 and a variance of 2 give a beta of (6 - 2) / 2 = 2 and an alpha of 2 - 2 * 1 = 0.
        // If the other hardly moves, beta counts as 1.
        const double beta = Divide(productMean[i] - ownMean[i] * otherMean[i], variance[i]).value_or(1);
        return calc.data.key == IndicatorKey::Beta ? beta : ownMean[i] - beta * otherMean[i];
    });
    calc.Begin(0) = first + 2 * n;
    calc.Averages(2);
}

void Comparison::PriceRatio()
{
    const auto& other = m_other.bars;
    const Pair base = BasePair();
    // Scales the ratio to 1 at the base. With base closes of 10 here and 20 there the scale is 2,
    // so later closes of 12 and 30 give 24 / 30 = 0.8.
    const double scale = Divide(other[base.other].close, calc.bars[base.own].close).value_or(0);
    const std::vector<Pair> pairs = Pairs(m_request.period);
    // A bar without a partner repeats the ratio, but after the other's last bar its last close holds.
    Series closes =
        calc.Column([&](const analysisdata& bar) { return bar.date > other.back().date ? other.back().close : 0; });
    for (const Pair pair : pairs)
        closes[pair.own] = other[pair.other].close;
    calc.Write(0, 0, [&](int i) { return Divide(scale * calc.bars[i].close, closes[i]); });
    // The line begins where the other's close is first known, or past the last bar if it never is.
    calc.Begin(0) =
        static_cast<int>(std::ranges::find_if(closes, [](double close) { return close != 0; }) - closes.begin());
    calc.Averages(2, 4);
}

void Comparison::VolumeRatio()
{
    const auto& other = m_other.bars;
    const Pair base = BasePair();
    const double scale = Divide(other[base.other].volume, calc.bars[base.own].volume).value_or(0);
    const std::vector<Pair> pairs = Pairs(m_request.period);
    for (const auto [i, first] : pairs) {
        const int end = std::min(first + m_barsPerOwnBar, static_cast<int>(other.size()));
        double volume = other[first].volume;
        // Adds the other's bars that fall into the same own bar. It stops after m_barsPerOwnBar of
        // them or at the date of the next own bar, so a 5-day bar with a holiday in it does not
        // take volume from its successor.
        for (int j = first + 1; j < end && (i + 1 == calc.count || other[j].date < calc.bars[i + 1].date); ++j)
            volume += other[j].volume;
        calc.Line(0)[i] = Divide(scale * calc.bars[i].volume, volume).value_or(0);
    }
    calc.Begin(0) = pairs.empty() ? calc.count : pairs.front().own;
    for (int k = 1; k <= 4; ++k) {
        // Parameters 0 and 1 are the other instrument and the base date, so the averages start at
        // parameter 2.
        if (const int m = calc.Parameter(k + 1); m > 0)
            calc.Average(k, m, 0);
    }
}

/// Makes line 0 `value(bar, own price, the other's last known price)`; after the last pair it goes on doing so with
/// `toLastBar`, and otherwise stays level.
template <class Value>
void Comparison::FollowReference(Value value, bool toLastBar)
{
    const std::span line = calc.Line(0);
    Reference reference = OpeningReference();
    // Fills from the reference's bar up to `end` with the reference's price. It sees the reference
    // by reference, so each call uses the latest one; its bar must not be -1.
    const auto fillUpTo = [&](int end) {
        for (int i = reference.bar; i < end; ++i)
            line[i] = value(i, calc.bars[i].close, reference.price);
    };
    const std::vector<Pair> pairs = PricedPairs();
    // Without pairs the line begins at the opening reference, or at -1 if there is none either.
    // With pairs, a known opening price lets it begin at bar 0.
    calc.Begin(0) = pairs.empty() ? reference.bar : reference.bar >= 0 ? 0 : pairs.front().own;
    for (const auto [i, j] : pairs) {
        // Own bars lie between the last known price and this pair. With the reference at bar 2 and
        // a pair at bar 6, bars 2 to 5 get the old price and bar 6 the new one.
        if (reference.bar >= 0 && i - reference.bar > 1) {
            fillUpTo(i);
            const auto& ownDays = calc.data.barsEx;
            // The first bar is set against its own day's reference price instead of its close.
            // This must follow the fill, which writes bar 0 as well.
            if (reference.bar == 0 && !ownDays.empty() && ownDays.front().firstReferencePrice != 0)
                line[0] = value(0, PriceValue(ownDays.front().firstReferencePrice), reference.price);
        }
        // The bar moves along with the price, so the next fill writes just this bar and leaves the
        // earlier ones alone.
        reference = {m_other.bars[j].close, i};
        fillUpTo(i + 1);
    }
    calc.End(0) = reference.bar < 0 ? -1 : calc.count - 1;
    // No price was ever known: the line keeps its zeros, and indexing it with -1 below is avoided.
    if (reference.bar < 0)
        return;
    fillUpTo(toLastBar ? calc.count : reference.bar + 1);
    if (!toLastBar)
        std::ranges::fill(line.subspan(reference.bar + 1), line[reference.bar]);
}

void Comparison::PriceDifference()
{
    FollowReference([](int, double price, double otherPrice) { return price - otherPrice; }, true);
    for (int k = 1; k <= 5; ++k) {
        if (const int m = calc.Parameter(k); m > 0)
            calc.Average(k, m, 0);
    }
}

void Comparison::FuturesPressure()
{
    calc.Begin(0) = calc.End(0) = -1;
    if (!IsIndexFuture())
        return;
    const double strength = calc.data.parameters[0].value.Double() + 4;
    const auto pressure = [&](int bar, double future, double index) {
        // With parameter 0 at 1 the strength is 5. A future and an index of 1000 with 274 days
        // left give 0.2 + 1002 + 1300 * 5 * 274 / 27400 = 1067.2. On the last day only 1002.2
        // remains.
        return future * 0.0002 + index * 1.002 + (future * 0.3 + index) * strength * DaysToExpiry(bar) / 27400;
    };
    // Held level after the last pair, as the formula would otherwise go on following the future
    // against an old index price.
    FollowReference(pressure, false);
}

void Comparison::NoArbitrageBand()
{
    enum Line { Spot, Upper, Lower, Yield, LineCount };
    // For anything but an index future the pairs stay empty, which sets the beginnings and ends to
    // -1 and skips the loop below.
    const std::vector<Pair> pairs = IsIndexFuture() ? PricedPairs() : std::vector<Pair>{};
    for (int k = 0; k < LineCount; ++k) {
        calc.Begin(k) = pairs.empty() ? -1 : pairs.front().own;
        calc.End(k) = pairs.empty() ? -1 : pairs.back().own;
    }
    const auto& parameters = calc.data.parameters;
    // The rate and the margin are given in percent, the two fees per thousand.
    const double rate = parameters[1].value.Double() / 100;
    const double margin = parameters[2].value.Double() / 100;
    const double spotFee = parameters[3].value.Double() / 1000;
    const double futuresFee = parameters[4].value.Double() / 1000;

    for (std::size_t p = 0; p < pairs.size(); ++p) {
        const int i = pairs[p].own;
        const double spot = m_other.bars[pairs[p].other].close;
        const double future = calc.bars[i].close;
        const double fees = spot * spotFee + future * futuresFee;
        // Interest on the margin, the spot and half the fees until expiry. With both prices 1000,
        // both fees 1, a margin of 10, a rate of 5 and 73 days left, the fees are 2 and the carry
        // is 1101 * 0.05 * 0.2 = 11.01. The band then runs from 986.99 to 1013.01.
        const double carry = (future * margin + spot + fees / 2) * rate * DaysToExpiry(i) / 365;
        // A gap between the prices that the fees would eat up counts as no gain.
        const double gain = std::max(std::abs(future - spot) - fees, 0.0);
        const double values[LineCount] = {spot, spot + fees + carry, spot - fees - carry,
                                          Divide(gain * 100, future + spot * margin + fees / 2).value_or(0)};
        // A gap of one bar is bridged; across a longer one only the yield holds.
        const int reach = p + 1 < pairs.size() ? pairs[p + 1].own - i : 1;
        for (int k = 0; k < LineCount; ++k)
            std::ranges::fill(calc.Line(k).subspan(i, k == Yield || reach == 2 ? reach : 1), values[k]);
    }
}

void Comparison::Compute()
{
    // The calculations read the other's last or base bar without a check, so they need at least
    // one.
    if (m_other.bars.empty())
        return;
    switch (calc.data.key) {
    case IndicatorKey::Alpha:
    case IndicatorKey::Beta: return AlphaBeta();
    case IndicatorKey::PriceRatio: return PriceRatio();
    case IndicatorKey::VolumeRatioLine: return VolumeRatio();
    case IndicatorKey::PriceDifference: return PriceDifference();
    case IndicatorKey::NoArbitrageBand: return NoArbitrageBand();
    case IndicatorKey::FuturesPressure: return FuturesPressure();
    default: return;
    }
}

}  // namespace

void calc_analysis_Line_Compare(originalData& data)
{
    Calculation calc(data);
    // Cleared first because several calculations write only the bars that have a partner and count
    // on 0 elsewhere.
    for (int k = 0; k <= 5; ++k) {
        std::ranges::fill(calc.Line(k), 0.0);
        calc.Begin(k) = 0;
    }
    // The comparison reads the first own bar without a check, so it is not built for an empty
    // chart.
    if (calc.count > 0)
        Comparison(calc).Compute();
}

}  // namespace tt::formula
