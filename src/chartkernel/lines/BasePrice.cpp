/*
 * Finds the base price of a chart line, with its date, and the price range of an intraday scale
 * around that base. FindBase picks the source by the kind of line and its scale settings: the
 * previous close, the lowest visible price, or a bar that the user's choice points to.
 * CalcMinuteRange is given such a base and widens it to a high and a low that hold the visible
 * prices. Both only read the line and its state, so a change of data or scrolling calls for a new
 * call.
 */
#include "chartkernel/lines/LineState.h"
#include "quotes/hub/api/Markets.h"

namespace tt::chartkernel {
namespace {

using Base = std::pair<double, int>;

constexpr double kLeastPrice = 0.00001;
constexpr int kEarliestBaseDate = 19700101;

/// The half-widths of an index's or security's minute map, in percent of the previous close.
constexpr double kBands[] = {0.1, 0.25, 0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12.5, 15, 17.5, 20};
/// A price at its limit lies this far outside the band of 5 or 10 percent, by rounding.
constexpr double kLimitRounding = 0.08;

Base PreviousClose(const CVQChartLine& line)
{
    const LineState& state = line.State();
    const stock_hq& quote = IsComparison(line) ? state.compared.quote : *state.chart.m_pStockHQ;
    const std::span<const analysisdata_ex> days = IsComparison(line) ? state.compared.days : state.data.days;
    Base base(quote[Field::PreviousClose], quote.date);
    if (!days.empty()) {
        // Several days are measured from the first day in the list; m_cMinuteBase of 1 or the Tick
        // period measures from the last.
        const bool ofLastDay = line.m_cMinuteBase == 1 || state.data.paramSet->period == Period::Tick;
        const analysisdata_ex& day = ofLastDay ? days.back() : days.front();
        if (day.referencePrice > 0)
            base = {PriceValue(day.referencePrice), day.date};
    }
    // Without a usable close, the first open serves, then a constant. On a biased line the
    // constant includes kPriceBias, so that 25 is left once the bias is taken off.
    if (base.first <= kLeastPrice)
        base.first = !line.Bars().empty() ? line.Bars().front().open : PriceBiasOf(line) > 0 ? kPriceBias + 25 : 10;
    return base;
}

// Counts in trade dates of the market, or in the line's own bars when there is no date list. The
// bars must not be empty, which FindBase checks beforehand.
int DateDaysBack(const CVQChartLine& line)
{
    const auto back = [&](const auto& list) -> const auto&
    {
        const int count = static_cast<int>(list.size());
        // Of 250 entries, 20 days back is index 230; 0 and 1 both give the last, 249, and 300
        // gives the first.
        return list[std::clamp(count - line.m_ScaleSet.m_nBaseDays, 0, count - 1)];
    };
    const std::vector<std::int32_t> dates = quotes::GetTradeDates(MarketOf(line.Chart().m_pStockHQ->position));
    return dates.empty() ? back(line.Bars()).date : back(dates);
}

/// The close of a date, or of the last bar before it.
double PriceAt(std::span<const analysisdata> bars, int date)
{
    const int item = FirstBarFrom(bars, date);
    if (item < std::ssize(bars) && bars[item].date == date)
        return bars[item].close;
    // Item 0 without a match has no bar before it, so the first open stands in. An item equal to
    // the size yields the last close.
    return item == 0 ? bars[0].open : bars[item - 1].close;
}

// Some choices return a price at once; the others only settle a date, which PriceAt turns into a
// price of the line's own bars.
Base ChosenBase(const CVQChartLine& line)
{
    const VQPRICE_KCHARTCTRL& data = line.State().data;
    const BaseChoice choice = line.m_ScaleSet.m_cBaseChoice;
    int date = line.m_ScaleSet.m_nBaseDateSet;
    if (choice == BaseChoice::HighestVisible || choice == BaseChoice::LowestVisible) {
        const Extremes view = BarExtremes(data.Bars(), VisibleItems(line));
        const bool highest = choice == BaseChoice::HighestVisible;
        date = data.Bar(highest ? view.highItem : view.lowItem).date;
        // The extremes come from data.Bars(), so a comparison line takes only their date and looks
        // up its own price there.
        if (view.Found() && !IsComparison(line))
            return {highest ? view.high : view.low, date};
    } else if (choice == BaseChoice::DaysBack) {
        date = DateDaysBack(line);
    } else if (choice == BaseChoice::FirstVisible || choice == BaseChoice::FirstBar) {
        const int item = choice == BaseChoice::FirstBar ? 0 : data.ClampItem(data.status->firstItem);
        if (AllOf(line.Bars()).Contains(item))
            return {line.Bars()[item].close, data.Bar(item).date};
    }
    // A date before 1970, such as 0, counts as not set.
    if (date < kEarliestBaseDate)
        date = VQKChartParam_ExtItem().m_nBaseDateSet;
    return {PriceAt(line.Bars(), date), date};
}

// Takes in the extra pens only when they are switched on and suit the security, so that a hidden
// pen does not stretch the scale.
Extremes MinuteExtremes(const CVQChartLine& line)
{
    const SecurityClass security = ClassOf(SecurityTypeOf(line));
    const auto on = [&](int pen) { return line.m_nLineStyle[pen] == 1; };
    const std::span<const analysisdata> bars = line.Bars();
    Extremes range;
    for (const int item : VisibleItems(line).Within(AllOf(bars)).Items()) {
        const analysisdata& bar = bars[item];
        const double prices[] = {
            bar.close,
            on(minute_pen::Average) && security != SecurityClass::Index ? bar.average : 0,
            on(minute_pen::NetValue) && security == SecurityClass::Fund ? bar.netValue : 0,
            on(minute_pen::Leading) && security == SecurityClass::Index ? UnweightedIndex(bar) : 0,
        };
        // Zero stands for a pen that is left out. Taken as a price, it would pull the low down to
        // 0.
        for (const double price : prices)
            range.Take(price > 0 ? price : formula::InvalidValue);
    }
    return range;
}

Extremes PriceLimits(const CVQChartLine& line, double base)
{
    const stock_hq& quote = *line.Chart().m_pStockHQ;
    if (quote[Field::UpperLimit] > quote[Field::LowerLimit] && quote[Field::LowerLimit] > 0)
        return {quote[Field::UpperLimit], quote[Field::LowerLimit]};
    const std::string_view name = quote.name;
    const double share = name.starts_with("S") ? 0.05 : name.starts_with("PT") ? 0.3 : 0.1;
    // The share applies to the price without its bias. With no bias, a base of 12.34, a share of
    // 0.1 and a step of 0.01, the limits are 13.57 and 11.11.
    const double move = (base - PriceBiasOf(line)) * share;
    const double step = PriceValue(PriceStep(quote.decimals));
    const auto rounded = [step](double price) { return std::floor((price + kPriceRounding) / step + 0.5) * step; };
    return {rounded(base + move), rounded(base - move)};
}

// Gives the smallest band that holds the percentage: 2.4 becomes 3. At 10.05 the loop stops and
// 10.05 itself is returned, not 12.5; 23 exceeds the last band and also stays as it is.
double BandFor(double percent)
{
    for (const double band : kBands) {
        if (percent <= band)
            return band;
        if ((band == 5 || band == 10) && percent <= band + kLimitRounding)
            break;
    }
    return percent;
}

}  // namespace

std::pair<double, int> FindBase(const CVQChartLine& line)
{
    if (line.Kind() == formula::IndicatorKey::MinuteMap || IsMinuteScale(line))
        return PreviousClose(line);
    // The pair {0, 0} means no base. This test also keeps empty bars away from ChosenBase, which
    // indexes them.
    if (line.Bars().empty() || line.Definition().placement == formula::Placement::OwnPane)
        return {0, 0};
    const CoordMode mode = line.m_ScaleSet.m_cCoordMode;
    if (mode == CoordMode::PercentSteps || mode == CoordMode::EqualParts) {
        const Extremes view = BarExtremes(line.Bars(), VisibleItems(line));
        return {view.Found() ? view.low : 0, line.State().data.Bar(view.lowItem).date};
    }
    return ChosenBase(line);
}

Extremes CalcMinuteRange(const CVQChartLine& line, double base)
{
    const Extremes data = MinuteExtremes(line);
    const double onePercent = std::abs(base - PriceBiasOf(line)) / 100;
    const auto around = [base](double half) { return Extremes{base + half, base - half}; };
    // A range is accepted only if the visible prices fit in it; without data it is accepted as it
    // is.
    const auto holdsData = [&](const Extremes& range) {
        return !data.Found() || (range.high + kPriceRounding >= data.high && range.low - kPriceRounding <= data.low);
    };

    const double half = data.Found() ? std::max(data.high - base, base - data.low) : 0;
    const bool moved = half + kPriceRounding >= PriceValue(PriceStep(line.State().data.decimals));
    // A move below one price step would give a range of almost no height, so half a percent is
    // used: a base of 10 gives 10.05 to 9.95.
    const Extremes tight = around(moved ? half : base * 0.005);
    switch (IsComparison(line) ? RangeMode::Visible : line.m_cRangeMode) {
    case RangeMode::Fixed: {
        // The setting counts by its size and up to 10 percent, so -15 acts as 10. A setting of 0
        // gives a band without height, which falls back to the tight range.
        const Extremes band = around(std::min(std::abs(line.m_fFixedBottom), 10.0f) * onePercent);
        return band.high > band.low && holdsData(band) ? band : tight;
    }
    case RangeMode::All: {
        const Extremes limits = PriceLimits(line, base);
        return holdsData(limits) ? limits : tight;
    }
    case RangeMode::Visible: return tight;
    default:
        if (IsIndex(SecurityTypeOf(line)) || !moved || onePercent == 0)
            return tight;
        // With an unbiased base of 10 and a high of 10.24 as the farthest price, 2.4 percent
        // becomes 3, and the range is 10.3 to 9.7.
        return around(BandFor(half / onePercent) * onePercent);
    }
}

}  // namespace tt::chartkernel
