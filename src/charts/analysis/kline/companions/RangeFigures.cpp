/*
 * Calculates the figures of a range of bars and turns some of them into text. CalcRangeFigures and
 * CalcBandTotals both walk the bars and add them up through AddBar, the first with whole bars, the
 * second with the share of each that lies in a price band. The functions keep no state, and each
 * result depends only on the arguments.
 */
#include "charts/analysis/kline/companions/RangeFigures.h"

#include "base/Format.h"
#include "frameworkapi/quoteengine/PriceText.h"

#include <algorithm>

namespace tt::charts {

namespace {

// The share scales the traded quantities, but the bar counts as one whole rise, fall or unchanged
// bar. Comparing as float lets prices that differ only by double rounding noise count as
// unchanged. What `before` means is up to the caller: the previous close or the bar's own open.
void AddBar(RangeTotals& totals, const analysisdata& bar, double turnover, double share, double before)
{
    totals.volume += bar.volume * share;
    totals.amount += bar.amount * share;
    totals.turnover += turnover * share;
    const float close = static_cast<float>(bar.close), reference = static_cast<float>(before);
    ++(close > reference ? totals.rises : close < reference ? totals.falls : totals.unchanged);
}

// Bars without a capital record add no turnover, which also covers an empty span.
double TurnoverOf(std::span<const analysisdata_gb> capital, int item)
{
    return item < std::ssize(capital) ? capital[item].turnoverBase : 0;
}

}  // namespace

RangeFigures CalcRangeFigures(std::span<const analysisdata> bars, std::span<const analysisdata_gb> capital, int first,
                              int last)
{
    RangeFigures figures;
    figures.close = figures.reference = first > 0 ? bars[first - 1].close : bars[0].open;
    figures.open = bars[first].open;
    figures.high = bars[first].high;
    figures.low = bars[first].low;
    double weighted = 0;
    for (int item = first; item <= last; ++item) {
        const analysisdata& bar = bars[item];
        // figures.close still holds the previous bar's close here, so it must be updated after
        // this call.
        AddBar(figures, bar, TurnoverOf(capital, item), 1, figures.close);
        figures.high = std::max(figures.high, bar.high);
        figures.low = std::min(figures.low, bar.low);
        figures.close = bar.close;
        weighted += bar.average * bar.volume;
    }
    // 100 lots at 10.00 and 200 at 10.30 give 3060 / 300 = 10.20. A range without volume gets 0.
    figures.average = figures.volume > 0 ? weighted / figures.volume : 0;
    return figures;
}

RangeTotals CalcBandTotals(std::span<const analysisdata> bars, std::span<const analysisdata_gb> capital, int first,
                           int last, double bottom, double top)
{
    RangeTotals totals;
    for (int item = first; item <= last; ++item) {
        const analysisdata& bar = bars[item];
        const double overlap = std::min(top, bar.high) - std::max(bottom, bar.low);
        // Bars wholly inside the band are taken first, which covers those whose high equals their
        // low. An overlap above zero then implies high > low, so the division is sound. A bar from
        // 10 to 12 and a band from 11 to 15 overlap by 1, a share of 0.5.
        if (top >= bar.high && bottom <= bar.low)
            AddBar(totals, bar, TurnoverOf(capital, item), 1, bar.open);
        else if (overlap > 0)
            AddBar(totals, bar, TurnoverOf(capital, item), overlap / (bar.high - bar.low), bar.open);
    }
    return totals;
}

std::array<double, 6> CalcNetInflows(const formula::server::MoneyFlow& flow, bool withMedium)
{
    // These are positions in the result; the first four also index the bought and sold figures.
    enum { Small, Medium, Large, ExtraLarge, MainForce, Strength };
    constexpr double kUnit = 10000;
    std::array<double, 6> net{};
    double traded = 0;
    for (int size = Small; size <= ExtraLarge; ++size) {
        net[size] = (flow.bought[size] - flow.sold[size]) / kUnit;
        traded += (flow.bought[size] + flow.sold[size]) / kUnit;
    }
    net[MainForce] = net[Large] + net[ExtraLarge] + (withMedium ? net[Medium] : 0);
    // The share is taken of buying and selling together: a net 500 out of 5000 traded gives 10.
    net[Strength] = traded > 0 ? net[MainForce] * 100 / traded : 0;
    return net;
}

std::string ChangeText(double close, double reference, int decimals)
{
    // The small addend keeps a price stored slightly below its decimal value from losing a unit
    // when the cast cuts it. Subtracting whole numbers then adds no new error.
    const auto scaled = [](double price) { return static_cast<std::int64_t>(kPriceScale * (price + 0.000005)); };
    const std::int64_t change = scaled(close) - scaled(reference);
    const std::string text = TruncatedPriceText(change, decimals);
    // A fall too small for the decimals still reads as one.
    return change < 0 && !text.starts_with('-') ? "-" + text : text;
}

std::string UnitText(double value)
{
    // K starts only at 10,000, so 9999 is written in full and 12345 becomes 12K; 2,500,000 becomes
    // 2.50M. Zero and negative values count as no figure.
    return value >= 1e9   ? Format("%4.2fG", value / 1e9)
           : value >= 1e6 ? Format("%4.2fM", value / 1e6)
           : value >= 1e4 ? Format("%1.0fK", value / 1e3)
           : value > 0    ? Format("%1.0f", value)
                          : std::string(kNoFigure);
}

}  // namespace tt::charts
