// Functions that are small indicators: cost distribution, SAR and zigzag. None narrows its result's range.

#include "formula/language/engine/SystemData.h"
#include "formula/language/functions/Call.h"
#include "formula/series/Chips.h"
#include "formula/series/ParabolicSar.h"
#include "formula/series/Windows.h"
#include "formula/series/Zigzag.h"

namespace tt::formula {
namespace {

// Once the shares have changed hands four times, older bars no longer count.
constexpr double kRenewingTurnover = 400;

Values Prices(Call& call, DataKind kind)
{
    return call.data.GetBlockSeries(kind)->values;  // the cache keeps it alive
}

Series TurnoversOf(const Call& call)
{
    Series turnover(call.block.bars.size());
    for (std::size_t bar = 0; bar < turnover.size() && bar < call.block.barsGb.size(); ++bar)
        turnover[bar] = call.block.barsGb[bar].turnoverBase;
    return turnover;
}

// Each bar's distribution gathered afresh, walking back from it.
void CostByWalking(Call& call, Values lows, Values highs, Values turnover, double percent, ChipGrid& grid)
{
    for (int bar = 0; bar < call.block.barCount(); ++bar) {
        double traded = 0;
        grid.Clear();
        WalkChips(turnover, bar, [&](int earlier, double held) {
            grid.Spread(lows[earlier], highs[earlier], turnover[earlier] * held / 100);
            traded += turnover[earlier];
            return traded < kRenewingTurnover;
        });
        call.result[bar] = grid.PriceAt(percent).value_or(0);
    }
}

// The same distribution carried from bar to bar: the holdings shrink by the new bar's turnover, its purchases are
// added, and the oldest bars leave once the walk back would stop before them. With turnovers between 0 and 100%
// that point only moves forward.
void CostCarried(Call& call, Values lows, Values highs, Values turnover, double percent, ChipGrid& grid)
{
    const auto keptOf = [&](int bar) { return (100 - turnover[bar]) / 100; };
    const auto heldAfter = [&](int first, int last) {
        double held = 1;
        for (int later = last; later > first; --later)
            held *= keptOf(later);
        return held;
    };
    int oldest = 0;
    double tradedSince = 0;  // the turnover of the bars after the oldest
    double heldSince = 1;    // the part of its purchases that the bar after the oldest still holds
    for (int bar = 0; bar < call.block.barCount(); ++bar) {
        grid.Scale(keptOf(bar));
        grid.Spread(lows[bar], highs[bar], turnover[bar]);
        if (bar > oldest)
            tradedSince += turnover[bar];
        if (bar > oldest + 1)
            heldSince *= keptOf(bar);
        while (oldest < bar && !(tradedSince < kRenewingTurnover && 100 * heldSince >= 1)) {
            grid.Spread(lows[oldest], highs[oldest], -turnover[oldest] * keptOf(oldest + 1) * heldSince);
            ++oldest;
            tradedSince -= turnover[oldest];
            // A bar that turned all shares over leaves nothing to divide by.
            const bool divisible = oldest + 1 < bar && keptOf(oldest + 1) > 0;
            heldSince = divisible ? heldSince / keptOf(oldest + 1) : heldAfter(oldest + 1, bar);
        }
        call.result[bar] = grid.PriceAt(percent).value_or(0);
    }
}

void CostDistribution(Call& call, double percent)
{
    const Values lows = Prices(call, DataKind::Low);
    const Values highs = Prices(call, DataKind::High);
    const Series turnover = TurnoversOf(call);
    ChipGrid grid(std::ranges::min(lows), std::ranges::max(highs));
    if (std::ranges::all_of(turnover, [](double percent) { return percent >= 0 && percent <= 100; }))
        CostCarried(call, lows, highs, turnover, percent, grid);
    else
        CostByWalking(call, lows, highs, turnover, percent, grid);
}

void WinnerRatio(Call& call, const SeriesData& prices)
{
    constexpr double kAssumedDecay = 0.001;
    const Values lows = Prices(call, DataKind::Low);
    const Values highs = Prices(call, DataKind::High);
    const Series decay = Turnovers(call.block.bars, call.block.barsGb, kAssumedDecay);
    const Series bought = Turnovers(call.block.bars, call.block.barsGb, 0);
    for (int bar = 0; bar < call.block.barCount(); ++bar) {
        double winning = 0;
        double all = 0;
        WalkChips(decay, bar, [&](int earlier, double held) {
            const double chips = held * bought[earlier] / 100;
            winning += chips * PartBelow(prices[bar], lows[earlier], highs[earlier]);
            all += chips;
            return true;
        });
        call.result[bar] = all > 0 ? winning / all : 0;
    }
}

void SarSeries(SeriesData& result, const std::vector<SarStep>& steps)
{
    for (int bar = 1; bar < std::ssize(steps); ++bar)
        result[bar] = steps[bar - 1].stop;
}

void SarTurns(SeriesData& result, const std::vector<SarStep>& steps)
{
    for (int bar = 0; bar < std::ssize(steps); ++bar)
        result[bar] = !steps[bar].firstOfTrend ? 0 : steps[bar].rising ? -1 : 1;
}

// Prices 0 to 3 are open, high, low and close; any other number follows both highs and lows.
void ZigzagBars(Call& call, int price, double percent)
{
    const bool single = price >= 0 && price <= static_cast<int>(DataKind::Close);
    const auto chosen = [&](DataKind otherwise) {
        return Prices(call, single ? static_cast<DataKind>(price) : otherwise);
    };
    const int last = call.block.barCount() - 1;
    const auto zigzag =
        FindZigzag({chosen(DataKind::High), chosen(DataKind::Low), 0, last, chosen(DataKind::Close).front()}, percent);
    if (!zigzag)
        return;
    const analysisdata& bar = call.block.bars.back();
    zigzag->Draw(call.result.values);
    zigzag->DrawTail(call.result.values, {last, zigzag->direction == 0  ? bar.close
                                                : zigzag->direction > 0 ? bar.low
                                                                        : bar.high});
}

std::optional<Zigzag> ZigzagPassSeries(const SeriesData& x, double percent)
{
    return x.Empty() ? std::nullopt : FindZigzag({x.values, x.values, x.begin, x.end, x[x.begin]}, percent);
}

void ZigzagSeries(SeriesData& result, const SeriesData& x, double percent)
{
    const auto zigzag = ZigzagPassSeries(x, percent);
    if (!zigzag || zigzag->points.size() < 2)
        return;
    zigzag->Draw(result.values);
    zigzag->DrawTail(result.values, {x.end, x[x.end]});
}

// The price or bar of the `back`-th last peak or trough. Until there are that many, it is the first one.
void TurningPoint(Call& call, int back)
{
    const SeriesData& x = call.SeriesAt(0);
    const auto zigzag = back < 1 ? std::nullopt : ZigzagPassSeries(x, call[1].number);
    if (!zigzag)
        return;
    const bool peaks = call.id == Fn::Peak || call.id == Fn::PeakBars;
    const bool prices = call.id == Fn::Peak || call.id == Fn::Trough;
    const auto& points = zigzag->points;
    std::size_t shown = zigzag->firstDirection == (peaks ? 1 : -1) ? 1 : 0;
    for (int bar = 0; bar <= x.end; ++bar) {
        call.result[bar] = prices ? points[shown].price : points[shown].bar;
        if (const std::size_t next = shown + 2 * back; next + 1 < points.size() && bar >= points[next].bar)
            shown += 2;
    }
}

}  // namespace

void RunExpFunction_Indicator(Call& call)
{
    const auto when = [&](Fn id, std::string_view kinds) { return call.id == id && call.Takes(kinds); };
    const bool hasHolders = ClassOf(call.block.securityType) != SecurityClass::Future;
    if (call.id == Fn::Cost || call.id == Fn::Winner || call.id == Fn::CostPrice)
        EnsureGbBbRecords(call.block, false);

    if (when(Fn::Cost, "n") && hasHolders) {
        CostDistribution(call, call[0].number);
    } else if (call.id == Fn::CostPrice && hasHolders) {
        AverageCost(Prices(call, DataKind::Low), Prices(call, DataKind::High),
                    Turnovers(call.block.bars, call.block.barsGb, -1), 0, call.result.values);
    } else if (when(Fn::Winner, "s")) {
        WinnerRatio(call, call.SeriesAt(0));
    } else if (when(Fn::Sar, "nn")) {
        SarSeries(call.result, ParabolicSar(call.block.bars, call[0].Int(), call[1].number));
    } else if (when(Fn::SarTurn, "nn")) {
        SarTurns(call.result, ParabolicSar(call.block.bars, call[0].Int(), call[1].number));
    } else if (when(Fn::Zig, "nn") || when(Fn::FlatZig, "nn")) {
        ZigzagBars(call, call[0].Int(), call[1].number);
    } else if (when(Fn::Zig, "sn")) {
        ZigzagSeries(call.result, call.SeriesAt(0), call[1].number);
    } else if (call.id >= Fn::Peak && call.id <= Fn::TroughBars && call.Takes("snn")) {
        TurningPoint(call, call[2].Int());
    }
}

}  // namespace tt::formula
