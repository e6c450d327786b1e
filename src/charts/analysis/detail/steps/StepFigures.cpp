/*
 * Holds the rules and texts for a list of steps, in which trades are mixed with other entries.
 * AddStepStat sorts trades into big and small by side, using a rule that StepStatRuleOf prepares,
 * and the text functions format single cells. StepTrades maps trade numbers to list rows and back,
 * and MarkedStepRows uses it to turn a range of trades into a range of rows.
 */
#include "charts/analysis/api/StepList.h"

#include "base/Format.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/quoteengine/Security.h"

#include <algorithm>

namespace tt::charts {
namespace {

constexpr std::uint8_t kBuy = 1, kSell = 2;
constexpr std::int32_t kDefaultVolumeThreshold = 100, kDefaultAmountThreshold = 10;

}  // namespace

bool IsStepTrade(const VQStepData_Packet& step)
{
    return step.code == 0 || (step.kind == '0' && step.code == '0');
}

// Writes the defaults back into the caller's set when a threshold is below 1. The lot size is at
// least 1 because AddStepStat divides by it.
StepStatRule StepStatRuleOf(VQStepListSet& set, const stock_hq& quote)
{
    if (set.volumeThreshold < 1)
        set.volumeThreshold = kDefaultVolumeThreshold;
    if (set.amountThreshold < 1)
        set.amountThreshold = kDefaultAmountThreshold;
    return {set.mode, set.volumeThreshold, set.amountThreshold, std::max(quote.lotSize, 1)};
}

void AddStepStat(StepStatistics& statistics, const VQStepData_Packet& step, const StepStatRule& rule)
{
    if (!IsStepTrade(step) || (step.direction != kBuy && step.direction != kSell))
        return;
    bool big = false;
    switch (rule.mode) {
    // Whole hundreds are compared: with a threshold of 100, a volume of 10050 is big and 9999,
    // which counts as 99, is small.
    case VQStepListSet::ByVolume: big = step.volume / 100 >= static_cast<std::uint32_t>(rule.volumeThreshold); break;
    // The amount threshold is in units of ten thousand: 10 means 100000, reached by 5000 at 20.00.
    case VQStepListSet::ByAmount: big = PriceValue(step.price) * step.volume >= rule.amountThreshold * 10000.0; break;
    default: return;
    }
    const bool buy = step.direction == kBuy;
    const int kind = big ? (buy ? StepStatistics::BigBuy : StepStatistics::BigSell)
                         : (buy ? StepStatistics::SmallBuy : StepStatistics::SmallSell);
    // Each step is cut to whole lots before it is added: two steps of 150 with a lot of 100 add 2,
    // not 3.
    statistics.sums[kind] += step.volume / static_cast<std::uint32_t>(rule.lotSize);
    ++statistics.counts[kind];
}

StepStatistics CalcStepStat(std::span<const VQStepData_Packet> steps, const StepStatRule& rule)
{
    StepStatistics statistics;
    for (const VQStepData_Packet& step : steps)
        AddStepStat(statistics, step, rule);
    return statistics;
}

std::string StepTimeText(std::uint32_t timeWord)
{
    if (timeWord == 0)
        return "  ";
    // The word holds a number in its upper 15 bits and seconds of the day in its lower 17. A
    // number other than 0 takes precedence over the time.
    if (const std::uint32_t number = timeWord >> 17 & 0x7FFF; number != 0)
        return Format("%u", number);
    const int seconds = static_cast<int>(timeWord & 0x1FFFF);
    return Format("%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

bool UsesHongKongSteps(const stock_hq& quote)
{
    const std::uint32_t group = quote.type & 0xF0;
    return quote.market == "HK" && group != 0 && group != 0x70;
}

std::string StepPriceText(std::int32_t price, const stock_hq& quote)
{
    if (price == 0)
        return "  ";
    // One decimal, or a number that a quote does not have, writes all four.
    const int decimals = quote.decimals == 0 || quote.decimals == 2 || quote.decimals == 3 ? quote.decimals : 4;
    std::string text = TruncatedPriceText(price, decimals);
    // Drops a single closing zero: with three decimals 12.340 becomes 12.34, and 12.300 becomes
    // 12.30.
    if (UsesHongKongSteps(quote) && quote.decimals > 1 && text.ends_with('0'))
        text.pop_back();
    return text;
}

std::string StepVolumeText(std::uint32_t volume, const stock_hq& quote)
{
    if (volume == 0)
        return "  ";
    // Hong Kong volumes are not divided into lots. From 10000 they are cut to thousands, so 12500
    // reads 12K.
    if (UsesHongKongSteps(quote))
        return volume < 10000 ? Format("%d", volume) : Format("%dK", volume / 1000);
    const std::uint32_t lot = static_cast<std::uint32_t>(std::max(quote.lotSize, 1));
    // Below ten lots a broken lot is shown as a fraction: with a lot of 100, 150 reads 1.50, while
    // 1050 reads 10.
    if (volume < lot * 10 && volume % lot != 0)
        return Format("%4.2f", static_cast<double>(volume) / lot);
    return Format("%d", volume / lot);
}

std::string StepStatSumText(std::uint64_t sum)
{
    // The shortened forms are rounded: 1234567 reads 1235K.
    if (sum >= 100'000'000)
        return Format("%2.0fM", static_cast<double>(sum) / 1'000'000);
    if (sum >= 1'000'000)
        return Format("%2.0fK", static_cast<double>(sum) / 1000);
    return Format("%d", sum);
}

std::string StepStatCountText(std::int32_t count)
{
    return count >= 10000 ? Format("(%3.0fK)", count / 1000.0) : Format("(%3d)", count);
}

void StepTrades::Update(std::span<const VQStepData_Packet> steps, bool fresh)
{
    // Normally only steps added since the last call are examined. A shorter list starts over by
    // itself, but a replaced list that is no shorter needs fresh.
    if (fresh || steps.size() < m_seen) {
        m_rows.clear();
        m_seen = 0;
    }
    for (; m_seen < steps.size(); ++m_seen) {
        if (IsStepTrade(steps[m_seen]))
            m_rows.push_back(static_cast<int>(m_seen));
    }
}

int StepTrades::RowOf(int trade) const
{
    return trade >= 0 && trade < Count() ? m_rows[trade] : -1;
}

int StepTrades::TradesBefore(int row) const
{
    // Works because Update appends rows in rising order. A row that is itself a trade is not
    // counted.
    return static_cast<int>(std::ranges::lower_bound(m_rows, row) - m_rows.begin());
}

MarkedSteps MarkedStepRows(const StepTrades& trades, int first, int last, int rowCount)
{
    MarkedSteps marked;
    const int firstRow = trades.RowOf(first);
    // If there is no such trade, first is taken as a row number.
    marked.first = firstRow >= 0 ? firstRow : first;
    // Counted from the first marked row: notes in between lengthen the range.
    const int lastTrade = trades.TradesBefore(marked.first) + (last - first);
    // With trades on rows 0, 2, 3 and 5, first 1 and last 3 start at row 2; one trade lies before
    // it, so the last is trade 1 + 2 = 3, on row 5.
    const int lastRow = trades.RowOf(lastTrade);
    // Past the last known trade the range keeps its plain length, and the next line holds it
    // within the rows.
    marked.last = lastRow >= 0 ? lastRow : marked.first + last - first;
    marked.last = std::min(marked.last, rowCount - 1);
    return marked;
}

}  // namespace tt::charts
