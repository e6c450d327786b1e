#pragma once

// Bars and intraday streams, as far as they are held locally; Requests.h fetches what is missing.

#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/Intraday.h"
#include "quotes/hub/api/DataCommands.h"

#include <span>
#include <vector>

namespace tt::quotes {

/// How much of the bars to read.
enum class KDataRead : int {
    Whole = -1,
    Newest = -100,  ///< the packet holds the bars of an earlier read: only its end has changed
};

/// Reads the bars that the packet asks for into its buffers, and returns their number.
inline constexpr DataCommand<int(KDataRead, Mb1900KDataPacket&)> ReadKData{DATA_READ_KDATA};
/// The same, whole, straight from the engine: for the calculation of own indexes.
inline constexpr DataCommand<int(Mb1900KDataPacket&)> ReadAnalysisKData{DATA_READ_ANALYSIS_KDATA};
/// Folds the `count` bars that the packet holds into bars of its period, and returns their new number.
inline constexpr DataCommand<int(int option, Mb1900KDataPacket&)> TranslateKDataCycle{DATA_TRANSLATE_KDATA_CYCLE};
/// The newest day bars, adjusted for dividends and issues, oldest first.
inline constexpr DataCommand<std::vector<analysisdata>(Code, MarketText, int maximum)> ReadAdjustedDayBars{
    DATA_READ_DAY_KDATA_EX};

/// Bars that a caller holds, and room for their side tables.
struct SideTableRequest {
    Code code;
    MarketText market;
    std::span<analysisdata> bars;
    std::span<analysisdata_gb> capital;  ///< as long as `bars`, or empty
    std::span<analysisdata_bb> reports;  ///< the same
};

/// One of the side tables of bars.
enum class SideTable : int { Capital, Reports };

/// Fills one side table of the request.
inline constexpr DataCommand<void(SideTable, int option, const SideTableRequest&)> ReadKDataExtras{
    DATA_READ_KDATA_EXTRAS};

/// A stretch of bars copied from a chart, as the clipboard carries it.
struct VQLPARAM_KCHARTDATACOPY {
    std::int32_t market = 0;
    FixedText<16> code;
    std::int32_t fromDate = 0;
    std::int32_t fromTime = 0;
    std::int32_t toDate = 0;
    std::int32_t toTime = 0;
    datetypedef period;
    ExRightsMode exRights = ExRightsMode::None;
    bool cleanPrice = false;
};

/// The bars of such a stretch; only its dates select them.
inline constexpr DataCommand<std::vector<analysisdata>(const VQLPARAM_KCHARTDATACOPY&)> ReadPasteKData{
    DATA_READ_PASTE_KDATA};

/// Fills the intraday chart's data of a date (0: today); false when nothing is held of it.
inline constexpr DataCommand<bool(StockPosition, int date, VQONEMINUTEMAP_DATA&)> ReadMinuteMap{DATA_READ_MINUTE_MAP};

/// Today's stream of a security, oldest first.
template <class Record>
using TodayStream = DataCommand<std::vector<Record>(StockPosition)>;

/// Today's ticks.
inline constexpr TodayStream<VQTickData_Packet> GetTodayTicks{DATA_GET_TODAY_TICKS};
/// Today's trade-by-trade records.
inline constexpr TodayStream<VQTickData_Packet> GetTodayMatches{DATA_GET_TODAY_MATCHES};
/// Today's single trades.
inline constexpr TodayStream<VQStepData_Packet> GetTodaySteps{DATA_GET_TODAY_STEPS};
/// Today's order queues.
inline constexpr TodayStream<VQAB50Data_Packet> GetTodayQueues{DATA_GET_TODAY_QUEUE50};
/// Today's orders.
inline constexpr TodayStream<VQOrderData_Packet> GetTodayOrders{DATA_GET_TODAY_ORDERS};

/// One day's stream of a security; it has no records when the day is not stored.
template <class Record>
using DayStream = DataCommand<DayRecords<Record>(Code, MarketText, int date)>;

/// A day's ticks.
inline constexpr DayStream<VQTickData_Packet> ReadTickFile{DATA_READ_TICK_FILE};
/// A day's minutes.
inline constexpr DayStream<VQOneMinuteData> ReadOneMinute{DATA_READ_ONE_MINUTE};
/// A day's single trades.
inline constexpr DayStream<VQStepData_Packet> GetHistorySteps{DATA_GET_HISTORY_STEPS};
/// A day's order queues.
inline constexpr DayStream<VQAB50Data_Packet> GetHistoryQueues{DATA_GET_HISTORY_QUEUE50};
/// Fills a day for playback, of which the caller has set the date.
inline constexpr DataCommand<void(Code, MarketText, VQHistoryTickData_Head&)> ReadHistoryTicks{DATA_READ_HISTORY_TICKS};

}  // namespace tt::quotes
