/*
 * Finds candlestick patterns: the calculation's key picks a row of a table, and that row's test is
 * slid over the bars as a window of fixed length. A bar that completes the pattern gets a 1 in the
 * data's pattern marks, and rows that carry a signal function also place a signal there. The tests
 * read their window by fixed index, so a row's length has to cover the highest index its test
 * uses.
 */
#include "formula/api/Signals.h"
#include "formula/indicators/Routines.h"

#include <algorithm>

namespace tt::formula {
namespace {

/// The bars that a pattern looks at, oldest first; the last one completes it.
using Candles = std::span<const analysisdata>;

/// The body as a factor: above 1 for a rising bar.
double Body(const analysisdata& bar)
{
    return bar.close / bar.open;
}

bool IsStar(const analysisdata& bar)
{
    return std::abs(bar.open - bar.close) / bar.close < 0.03;
}

bool Doji(Candles c)
{
    return c[0].open == c[0].close && c[0].low < c[0].high;
}

bool LongDoji(Candles c)
{
    return c[0].open == c[0].close && c[0].high / c[0].low > 1.03;
}

bool MorningStar(Candles c)
{
    // Opens and closes of 10 to 9.4, 9.2 to 9.3 and 9.4 to 10 match: the bodies are 0.94 and about
    // 1.064, and the star opens below 9.4.
    return Body(c[0]) < 0.95 && c[0].close > c[1].open && IsStar(c[1]) && Body(c[2]) > 1.05 && c[0].close < c[2].close;
}

bool EveningStar(Candles c)
{
    return Body(c[0]) > 1.05 && c[0].close < c[1].open && IsStar(c[1]) && Body(c[2]) < 0.95 && c[0].close > c[2].close;
}

bool ThreeWhiteSoldiers(Candles c)
{
    const auto marches = [&](int k) { return c[k - 1].close < c[k].close && c[k].open < c[k].close; };
    // The first of the four bars only supplies the close that the second must beat; its own body
    // is not tested.
    return marches(1) && marches(2) && marches(3);
}

bool ThreeBlackCrows(Candles c)
{
    // A bar that closes where it opened still counts as black.
    constexpr double tolerance = 0.000045;
    const auto sinks = [&](int k) { return c[k - 1].close > c[k].close && c[k].open + tolerance > c[k].close; };
    return sinks(1) && sinks(2) && sinks(3);
}

struct Pattern {
    int key;
    int length;
    bool (*matches)(Candles);
    decltype(&set_analysisSignal_Buy) signal = nullptr;
    const char* tip = "";
};

const Pattern kPatterns[] = {
    {IndicatorKey::Doji, 1, Doji},
    {IndicatorKey::LongDoji, 1, LongDoji},
    {IndicatorKey::MorningStar, 3, MorningStar, set_analysisSignal_Buy, "早晨之星"},
    {IndicatorKey::EveningStar, 3, EveningStar, set_analysisSignal_Sale, "黄昏之星"},
    {IndicatorKey::ThreeWhiteSoldiers, 4, ThreeWhiteSoldiers},
    {IndicatorKey::ThreeBlackCrows, 4, ThreeBlackCrows},
};

}  // namespace

void CandlestickPatterns(Calculation& calc)
{
    originalData& data = calc.data;
    // The result is used without comparing it to the end, so the key has to be one of the table's.
    const Pattern& pattern = *std::ranges::find(kPatterns, data.key, &Pattern::key);
    data.patternMarks.resize(std::max(data.barCapacity, calc.count));
    // Starts at the first bar with a full window: for length 3 that is bar 2, whose window begins
    // at bar 0.
    for (int i = pattern.length - 1; i < calc.count; ++i) {
        if (!pattern.matches(calc.bars.subspan(i + 1 - pattern.length, pattern.length)))
            continue;
        data.patternMarks[i] = 1;
        if (pattern.signal)
            pattern.signal(data, i, 0, {}, pattern.tip);
    }
}

}  // namespace tt::formula
