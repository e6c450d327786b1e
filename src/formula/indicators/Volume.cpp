#include "formula/indicators/Routines.h"
#include "quotes/hub/api/Markets.h"

#include <algorithm>

namespace tt::formula {
namespace {

using Bar = const analysisdata&;

constexpr int kMinutesInDay = 24 * 60;

void Markup(Calculation& calc)
{
    const int n = calc.Repair(0, 1, kUnbounded, 1);
    const Series prices = calc.Prices();
    calc.Write(0, n, [&](int i) { return Divide((prices[i] - prices[i - n]) * 100, prices[i - n]); });
    calc.Begin(0) = n - 1;
}

void Swing(Calculation& calc)
{
    const int n = calc.Repair(0, 1, kUnbounded, 1);
    const PriceRange range(calc, n);
    // The window's height in percent of its low: a range from 10 to 11 gives 10.
    calc.Write(0, n - 1, [&](int i) { return Divide(range.Width(i) * 100, range.low[i]); });
    calc.Begin(0) = n - 1;
}

int MinutesPerDay(const originalData& data)
{
    const exchange_time sessions = quotes::GetExchangeTimeByCode(data.code, data.market);
    int minutes = -1;
    // Each session counts both its end minutes, and the start at -1 takes one off the total: 570
    // to 690 and 780 to 900 give 241. Adding a day before the remainder handles a session past
    // midnight, so 1260 to 150 lasts 330 minutes. Without sessions the result is 0.
    for (int k = 0; k < std::min<int>(sessions.count, 4); ++k)
        minutes += (sessions.ends[k] - sessions.starts[k] + kMinutesInDay) % kMinutesInDay + 1;
    return std::max(minutes, 0);
}

/// The day's quantity so far, against what a usual day has traded by then.
void IntradayVolumeRatio(Calculation& calc, Values quantities)
{
    // Bars without trades do not count as time passed until the market is under way.
    constexpr int openingMinutes = 5;
    const auto& days = calc.data.barsEx;
    if (days.empty())
        return;
    const double scale = MinutesPerDay(calc.data) / (calc.IsIndex() ? 100.0 : 1.0);
    double usual = 0;
    double traded = 0;
    int minutes = 0;
    // The callback keeps running totals, so the bars must be visited once each and in ascending
    // order.
    calc.Write(0, 0, [&](int i) -> std::optional<double> {
        // A new date starts the totals again and looks up that day's reference volume; a date
        // without an entry gets 0.
        if (i == 0 || calc.bars[i].date != calc.bars[i - 1].date) {
            const auto day = std::ranges::find(days, calc.bars[i].date, &analysisdata_ex::date);
            usual = day == days.end() ? 0 : day->referenceVolume;
            traded = minutes = 0;
        }
        traded += quantities[i];
        // Such a bar gets no value and does not advance the minutes. Once six bars have counted,
        // empty ones count too; the very first bar counts in any case.
        if (calc.bars[i].volume == 0 && minutes <= openingMinutes && i > 0)
            return std::nullopt;
        ++minutes;
        // With 241 minutes and a usual volume of 24100, 2000 traded after 10 minutes is twice the
        // usual 100 a minute and gives 2.
        return Divide(traded * scale, minutes * usual).value_or(0);
    });
}

/// Each bar's quantity against the average of the bars before it.
void VolumeRatio(Calculation& calc)
{
    const originalData& data = calc.data;
    const Series quantities = calc.Column(calc.IsIndex() ? &analysisdata::amount : &analysisdata::volume);
    if (data.period == Period::MinuteMap)
        return IntradayVolumeRatio(calc, quantities);

    const int n = calc.Begin(0) = calc.Repair(0, 1, kUnbounded, 1);
    const Series usual = Over(MovingAverage, quantities, n);
    // The average ends at the bar before, so a burst of volume does not raise its own yardstick.
    calc.Write(0, n, [&](int i) { return DividePositive(quantities[i], usual[i - 1]).value_or(0); });
    const bool sessionOpen = data.sessionElapsed > 0 && data.sessionElapsed < 1;
    // Today's bar is unfinished, so it is scaled up to a full session: a ratio of 0.6 at half time
    // becomes 1.2. The condition rules out a division by 0 and a last bar that was not written.
    if (n < calc.count && sessionOpen && calc.bars.back().date == data.todayDate)
        calc.Line(0).back() /= data.sessionElapsed;
}

/// Computes line 0.
void Statistic(Calculation& calc)
{
    const originalData& data = calc.data;
    const auto show = [&](auto value) { calc.Copy(0, calc.Column(value)); };
    switch (data.key) {
    case IndicatorKey::Amount: return show(&analysisdata::amount);
    case IndicatorKey::Volume:
        // An index shows its amount unless volume is asked for explicitly.
        return show(calc.IsIndex() && !data.showVolume ? &analysisdata::amount : &analysisdata::volume);
    case IndicatorKey::TradeCount: return show(&analysisdata::tradeCount);
    case IndicatorKey::VolumePerTrade:
        return show([](Bar bar) { return DividePositive(bar.volume, bar.tradeCount).value_or(0); });
    case IndicatorKey::BuyShare: return show(&analysisdata::buyShare);
    case IndicatorKey::OrderImbalance:
        return show([&](Bar bar) { return data.period == Period::MinuteMap ? bar.orderRatio : 0; });
    case IndicatorKey::Markup: return Markup(calc);
    case IndicatorKey::Swing: return Swing(calc);
    case IndicatorKey::RVOL: return VolumeRatio(calc);
    case IndicatorKey::OpenInterest:
        if (calc.Class() == SecurityClass::Future)
            return show(&analysisdata::openInterest);
        // Only futures get this line; for other classes both ends are set to -1 and nothing is
        // copied.
        calc.Begin(0) = calc.End(0) = -1;
        return;
    default: return calc_analysis_Line_Capital(calc);
    }
}

}  // namespace

void calc_analysis_Line_Volume(originalData& data)
{
    Calculation calc(data);
    for (int k = 0; k <= 5; ++k)
        calc.Begin(k) = 0;
    Statistic(calc);
    switch (data.key) {
    case IndicatorKey::YieldToMaturity:
    case IndicatorKey::TotalYield:
    case IndicatorKey::EarningsPerShare: return;
    // Markup, swing and the volume ratio read a length of their own from parameter 0, so the
    // averages are asked for from 1 instead of 0.
    case IndicatorKey::Turnover:
    case IndicatorKey::Markup:
    case IndicatorKey::RVOL:
    case IndicatorKey::Swing: return calc.Averages(1);
    default: return calc.Averages(0);
    }
}

}  // namespace tt::formula
