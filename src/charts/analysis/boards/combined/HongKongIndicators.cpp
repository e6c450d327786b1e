/*
 * Puts five RSI and MACD figures into a Hong Kong quote, computed from adjusted day bars plus a
 * bar for the quote's own day. A change of security requests its day bars and outdates the cached
 * figures; a change of raw volume recomputes them. Each call then writes the cache into the quote,
 * whether or not anything was computed.
 */
#include "charts/analysis/boards/combined/HongKongIndicators.h"

#include "charts/analysis/boards/quote/BoardKinds.h"
#include "formula/api/Indicators.h"
#include "quotes/hub/api/History.h"

namespace tt::charts {
namespace {

using formula::IndicatorKey;

struct IndicatorRow {
    int field;
    int key;
    std::array<int, 3> periods;
};
// The order matches m_values, which has one slot per row, so a further row needs a larger array
// there too.
constexpr IndicatorRow kRows[] = {
    {Field::Rsi10, IndicatorKey::RSIs, {10, 10, 10}},  {Field::Rsi14, IndicatorKey::RSIs, {14, 14, 14}},
    {Field::Rsi20, IndicatorKey::RSIs, {20, 20, 20}},  {kMacdFastField, IndicatorKey::MACD, {8, 17, 9}},
    {kMacdSlowField, IndicatorKey::MACD, {12, 26, 9}},
};

std::vector<analysisdata> BarsUpToNow(const stock_hq& quote)
{
    // One bar fewer than kMaxBars is read, which leaves room for the bar appended below.
    auto bars = quotes::ReadAdjustedDayBars(quote.code, quote.market, kMaxBars - 1);
    // An empty history stays empty, and LatestValue then gives 0 instead of indexing with size() -
    // 1.
    if (!bars.empty() && bars.back().date != quote.date) {
        bars.push_back({.date = quote.date,
                        .open = quote[Field::Open],
                        .high = quote[Field::High],
                        .low = quote[Field::Low],
                        .close = quote.currentPrice()});
    }
    return bars;
}

double LatestValue(const IndicatorRow& row, const std::vector<analysisdata>& bars)
{
    if (bars.empty())
        return 0;
    formula::originalData data;
    data.key = row.key;
    data.bars = bars;
    for (std::size_t index = 0; index < row.periods.size(); ++index)
        data.parameters[index].value.SysTableCellInt(row.periods[index]);
    data.PrepareLines(formula::kMaxLines);
    formula::calc_analysis_Line_System(data);
    return data.series[0].values[bars.size() - 1];
}

}  // namespace

void HongKongIndicators::CalcZBData(HWND window, stock_hq& quote)
{
    if (std::exchange(m_position, quote.position) != quote.position) {
        m_request = quotes::RequestKDataList(window, std::max(m_request, quotes::kNoRequest),
                                             quotes::CodeOfQuote(quote), Period::Day);
        Outdate();
    }
    // Outdate sets m_volume to -1, so the next call recomputes even when the volume stands still.
    if (std::exchange(m_volume, quote.rawVolume) != quote.rawVolume) {
        const auto bars = BarsUpToNow(quote);
        std::ranges::transform(kRows, m_values.begin(),
                               [&](const IndicatorRow& row) { return LatestValue(row, bars); });
    }
    for (std::size_t index = 0; index < m_values.size(); ++index)
        quote[kRows[index].field] = m_values[index];
}

}  // namespace tt::charts
