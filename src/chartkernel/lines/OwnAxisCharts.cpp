/*
 * Works bars into three kinds of figures: point-and-figure steps, price-volume moves and tower
 * blocks. Each result has one entry per bar, so callers can look it up by the bar's index.
 * PointAndFigure returns its steps, while the other two write into the series of calc, which
 * PrepareLines must set up before they are filled. The point-and-figure and tower charts carry a
 * trend from bar to bar, so their bars must be worked in order from the first.
 */
#include "chartkernel/lines/OwnAxisCharts.h"

#include "formula/api/Indicators.h"
#include "frameworkapi/quoteengine/Security.h"

namespace tt::chartkernel {
namespace {

int Direction(double now, double before)
{
    return (now > before) - (now < before);
}

/// By the direction of the price, then of the volume: down, equal, up.
constexpr int kMoveCodes[3][3] = {{6, 7, 4}, {5, 0, 1}, {4, 3, 2}};

}  // namespace

FigureSettings::FigureSettings(int reversalParameter, int boxParameter, int decimals)
{
    // Parameters below 1 leave the defaults of 3 and 50. The box must not end up as 0, since
    // PointAndFigure divides by it.
    constexpr int largestBox = 99999;
    if (reversalParameter >= 1)
        reversal = reversalParameter;
    if (boxParameter >= 1)
        boxSteps = std::min(boxParameter, largestBox);
    box = boxSteps * PriceStep(decimals);
}

std::vector<FigureStep> PointAndFigure(std::span<const analysisdata> bars, const FigureSettings& settings)
{
    if (bars.empty())
        return {};
    const auto up = [&](const analysisdata& bar) { return ScaledPrice(bar.high) / settings.box; };
    const auto down = [&](const analysisdata& bar) {
        const int price = ScaledPrice(bar.low);
        // A low in the lower half of its box counts for the box below. With a box of 5000, a low
        // of 101200 leaves 1200 and gives 19, while 103000 leaves 3000 and gives 20.
        return price / settings.box - (price % settings.box < settings.box / 2 ? 1 : 0);
    };

    int top = up(bars[0]);
    int bottom = down(bars[0]);
    // The first trend follows the larger reach: up from the first low to the second high, or down
    // from the first high to the second low. A tie or a single bar counts as falling.
    bool rising = bars.size() > 1 && bars[0].high - bars[1].low < bars[1].high - bars[0].low;
    std::vector<FigureStep> steps{rising ? FigureStep{bottom - 1, top - bottom} : FigureStep{top + 1, bottom - top}};
    for (const analysisdata& bar : bars.subspan(1)) {
        // A bar that neither extends nor reverses still adds a step of 0 boxes, which keeps steps
        // and bars at the same index.
        FigureStep step{steps.back().level + steps.back().boxes, 0, steps.back().column};
        const bool extends = rising ? up(bar) > top : down(bar) < bottom;
        // Extending wins over reversing when a bar does both. With top 25 and a reversal of 3, a
        // bar that reaches down to 21 turns the trend, as 25 - 21 is 4.
        const bool reverses = !extends && (rising ? top - down(bar) : up(bar) - bottom) >= settings.reversal;
        if (extends || reverses) {
            // Must be read before the trend flips: a new column starts from the extreme of the old
            // one. In the example above, the boxes are 21 - 25 = -4.
            const int from = rising ? top : bottom;
            rising = rising != reverses;
            step.column += reverses;
            step.boxes = (rising ? top = up(bar) : bottom = down(bar)) - from;
        }
        steps.push_back(step);
    }
    return steps;
}

void PriceVolumeLoop(formula::originalData& calc, int length)
{
    calc.PrepareLines(price_volume::Count);
    const auto average = [&](int output, double analysisdata::*field) -> const formula::LineValues& {
        std::vector<double> source(calc.bars.size());
        std::ranges::transform(calc.bars, source.begin(), field);
        formula::calc_MoveAverageData(0, length, source, calc.series[output].values);
        calc.series[output].begin = length;
        return calc.series[output].values;
    };
    const auto& prices = average(price_volume::Price, formula::PriceMember(calc.priceField));
    const auto& volumes = average(price_volume::Volume, &analysisdata::volume);
    formula::OutputSeries& moves = calc.series[price_volume::Move];
    moves.begin = length;
    // Each move compares with the bar before, so the length must be at least 1. A rising price
    // with falling volume reads row 2, column 0 and gives 4.
    for (int i = length; i < calc.barCount(); ++i)
        moves.values[i] =
            kMoveCodes[Direction(prices[i], prices[i - 1]) + 1][Direction(volumes[i], volumes[i - 1]) + 1];
}

void TowerLine(formula::originalData& calc)
{
    calc.PrepareLines(tower::Count);
    calc.patternMarks.assign(calc.bars.size(), 0);
    if (calc.bars.empty())
        return;

    // Holding lasts one bar: the next close either keeps up with the one before and advances, or
    // turns the trend.
    enum class Phase { Advancing, Holding, JustTurned };
    double previous = calc.bars[0].open;
    double start = previous;
    double guard = previous;  // a close beyond it turns the trend
    bool rising = previous <= calc.bars[0].close;
    Phase phase = Phase::Advancing;
    // Open 10 and closes 12, 14, 13, 11 show the phases. 12 and 14 advance; 13 falls short of the
    // start 14 but not of the guard 12, so it holds. Then 11 is below the new guard 13 and turns
    // the trend, with a block from 14 to 11 that changes colour at 13.
    for (int i = 0; i < calc.barCount(); ++i) {
        const double close = calc.bars[i].close;
        const auto keepsUpWith = [&](double price) { return rising ? close >= price : close <= price; };
        const bool wasHolding = phase == Phase::Holding;
        // The guard takes the old start, so this must come before the start moves on. Right after
        // a turn, the guard stays where the turn was.
        if (phase != Phase::JustTurned)
            guard = wasHolding ? previous : start;
        if (!wasHolding || keepsUpWith(previous))
            start = previous;

        if (keepsUpWith(start))
            phase = Phase::Advancing;
        else
            phase = !wasHolding && keepsUpWith(guard) ? Phase::Holding : Phase::JustTurned;
        if (phase == Phase::JustTurned) {
            rising = !rising;
            calc.series[tower::Turn].values[i] = guard;
        }
        calc.series[tower::Start].values[i] = start;
        calc.series[tower::High].values[i] = std::max(start, close);
        calc.series[tower::Low].values[i] = std::min(start, close);
        // Stored after a possible flip, so a turning block is marked with its new trend.
        calc.patternMarks[i] = rising;
        previous = close;
    }
}

}  // namespace tt::chartkernel
