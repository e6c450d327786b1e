#pragma once

#include "chartkernel/api/ChartRecords.h"
#include "frameworkapi/quoteengine/Quote.h"

#include <span>
#include <vector>

namespace tt::chartkernel {

/// A vertical grid line, as the date axis places it.
struct GridEntry {
    enum class Kind : std::uint8_t { Plain, Boundary, AfternoonOpen };

    int x = 0;
    Kind kind = Kind::Plain;  ///< `Boundary` starts a new day or period
};

/// The bars of a chart and their horizontal layout: what its panes, lines and axes all work from.
struct TT_API VQPRICE_KCHARTCTRL {
    static constexpr std::size_t kMaxGridEntries = 1000;

    VQPRICE_KCHARTSTATUS* status = nullptr;  ///< the chart's own; never null in a chart, like the next two
    VQPRICE_KCHARTPARAMSET* paramSet = nullptr;
    stock_hq* quote = nullptr;
    int pressedPane = 0;        ///< the pane of the last press, which gets the key commands
    bool repositioned = false;  ///< the cursor or the view has moved, so the cursor value is stale

    // Written by the date axis.
    float barWidth = 3;
    float barGap = 1;
    float averageWidth = 0;  ///< the average volume, amount or turnover of a bar, for the weighted layouts
    std::vector<GridEntry> grid;

    // Written by each read.
    FixedText<4> market;
    int decimals = 2;
    int capacity = 0;                      ///< slots in each of the three tables, once they are allocated
    std::vector<analysisdata> bars;        ///< `count` bars, then `extraCount` slots with only a date and a time
    std::vector<analysisdata_gb> capital;  ///< beside the bars
    std::vector<analysisdata_bb> reports;
    int count = 0;
    int realCount = 0;  ///< the bars from here on are simulated
    int extraCount = 0;
    int intradayItems = 0;              ///< intraday charts: the positions of all their days, traded yet or not
    std::vector<analysisdata_ex> days;  ///< of tick and minute-map reads
    std::vector<BaseData_FP> events;    ///< dividends and share issues
    float volumeTimeFactor = 0;         ///< the part of the trading day that has passed on `volumeTimeDate`
    int volumeTimeDate = 0;
    bool adjustTodayVolume = false;  ///< today's volume is scaled to a whole day
    int historyDate = 0;             ///< playback only, like the next two
    int historyTime = 0;
    int historyCycle = 0;

    /// Whether `item` is a loaded bar.
    bool HasBar(int item) const { return item >= 0 && item < count && item < SlotCount(); }
    /// The bar or slot at any index; all zero outside the table.
    const analysisdata& Bar(int item) const { return At(bars, item); }
    /// The records beside it, likewise.
    const analysisdata_gb& Capital(int item) const { return At(capital, item); }
    const analysisdata_bb& Report(int item) const { return At(reports, item); }
    /// The loaded bars.
    std::span<const analysisdata> Bars() const { return std::span(bars).first(std::clamp(count, 0, SlotCount())); }
    /// The loaded bars and the dated slots after them.
    std::span<const analysisdata> DatedSlots() const
    {
        return std::span(bars).first(std::clamp(count + extraCount, 0, SlotCount()));
    }
    /// The allocated slots.
    int SlotCount() const { return static_cast<int>(bars.size()); }
    /// The last loaded bar's index; 0 without bars.
    int LastItem() const { return std::max(count - 1, 0); }
    /// The loaded bar nearest to `item`; 0 without bars.
    int ClampItem(int item) const { return std::clamp(item, 0, LastItem()); }
    /// A request to the quote service for these tables, with the current settings.
    Mb1900KDataPacket Packet();

private:
    template <class T>
    static const T& At(const std::vector<T>& table, int item)
    {
        static constexpr T none{};
        return static_cast<std::size_t>(item) < table.size() ? table[item] : none;
    }
};

}  // namespace tt::chartkernel
