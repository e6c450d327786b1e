#pragma once

// Bars and intraday streams, as far as they are held locally; Requests.h fetches what is missing.

#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/History.h"
#include "frameworkapi/quoteengine/Intraday.h"
#include "quotes/hub/api/DataCommands.h"

#include <optional>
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

/// Today's stream of a security, oldest first, in place of what the vector held. A window that reads a day whole
/// again and again keeps the vector, whose room is kept too.
template <class Record>
using TodayStream = DataCommand<void(StockPosition, std::vector<Record>&)>;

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

/// The newest day bars as they were traded.
inline constexpr DataCommand<std::vector<analysisdata>(Code, MarketText, int maximum)> ReadDayBars{DATA_READ_DAY_KDATA};
/// The newest 30-minute bars, as traded and adjusted.
inline constexpr DataCommand<std::vector<analysisdata>(Code, MarketText, int maximum)> ReadMinute30Bars{
    DATA_READ_DAY_KDATA_120},
    ReadAdjustedMinute30Bars{DATA_READ_KDATA_120_EX};

/// A day's ticks, as the playback lists ask for them.
inline constexpr DayStream<VQTickData_Packet> GetTickArray{DATA_GET_TICK_ARRAY};
/// A day's trade-by-trade records.
inline constexpr DayStream<VQTickData_Packet> ReadMatchFile{DATA_READ_MATCH_FILE};
/// A day's orders.
inline constexpr DayStream<VQOrderData_Packet> GetHistoryOrders{DATA_GET_HISTORY_ORDERS};

/// At most `count` records of today's stream from record `first` on.
template <class Record>
using StreamWindow = DataCommand<std::vector<Record>(StockPosition, int first, int count)>;
/// Of the ticks.
inline constexpr StreamWindow<VQTickData_Packet> GetTodayTicksWindow{DATA_GET_TODAY_TICKS_WINDOW};
/// Of the trade-by-trade records.
inline constexpr StreamWindow<VQTickData_Packet> GetTodayMatchesWindow{DATA_GET_TODAY_MATCHES_WINDOW};
/// Of the single trades.
inline constexpr StreamWindow<VQStepData_Packet> GetTodayStepsWindow{DATA_GET_TODAY_STEPS_WINDOW};
/// Of the order queues.
inline constexpr StreamWindow<VQAB50Data_Packet> GetTodayQueuesWindow{DATA_GET_TODAY_QUEUE50_WINDOW};
/// Of the orders.
inline constexpr StreamWindow<VQOrderData_Packet> GetTodayOrdersWindow{DATA_GET_TODAY_ORDERS_WINDOW};

/// Whether a window's read of today's stream of `kind` from record `first` on (0: all of it), as the readers above
/// read it, would wait for the disk. Where it would, the stream is read in behind the window, and every visible
/// window gets `FEED_NOTICE_TODAY_STREAMS` for the security once it can be read at once.
inline constexpr DataCommand<bool(StockPosition, StreamKind, int first)> TodayStreamOnDisk{DATA_TODAY_STREAM_ON_DISK};

/// The stream of today that a read of bars of `period` makes today's bars from, and may wait for: the ticks for
/// ticks and seconds, the trades for minutes. A read `atOnce` (`Mb1900KDataPacket::atOnce`) takes today's minutes as
/// they are at hand, and a minute map's are always read so; a day's bar is the quote's.
inline std::optional<StreamKind> TodayStreamOfBars(int period, bool atOnce)
{
    if (period == Period::MinuteMap || IsDayBased(period))
        return std::nullopt;
    if (period == Period::Tick || period == Period::SecondMap || period >= Period::Second5)
        return StreamKind::Ticks;
    return atOnce ? std::nullopt : std::optional(StreamKind::Matches);
}

/// Whether a read of the security's bars of `period` here would wait for the disk, as TodayStreamOnDisk() tells: the
/// stream is then read in behind, and the visible windows hear of it.
inline bool TodaysBarsOnDisk(const stock_hq& quote, int period, bool atOnce)
{
    const std::optional<StreamKind> stream = TodayStreamOfBars(period, atOnce);
    return stream && TodayStreamOnDisk(quote.position, *stream, 0);
}

/// Makes the last day of an intraday chart from played ticks.
inline constexpr DataCommand<void(std::span<const VQTickData_Packet>, VQONEMINUTEMAP_DATA&)> TicksToMinuteMap{
    DATA_TICKS_TO_MINUTE_MAP};
/// Rebuilds a security's stored minutes from its stored ticks.
inline constexpr DataCommand<bool(Code, MarketText)> TicksToMinutes{DATA_TICKS_TO_MINUTES};

/// The days whose ticks are stored, oldest first.
inline constexpr DataCommand<std::vector<std::int32_t>(Code, MarketText)> GetSavedDates{DATA_GET_SAVED_DATES};
/// The last 120, or 5000, of the days from `fromDate` on whose minutes are stored.
inline constexpr DataCommand<std::vector<std::int32_t>(Code, MarketText, int fromDate)> ReadSaveIndex120{
    DATA_READ_SAVE_INDEX_120},
    ReadSaveIndex5000{DATA_READ_SAVE_INDEX_5000};
/// The last `maximum` of them.
inline constexpr DataCommand<std::vector<std::int32_t>(Code, MarketText, int fromDate, int maximum)> ReadSaveIndex{
    DATA_READ_SAVE_INDEX_N};
/// Whether the single trades of that day are stored.
inline constexpr DataCommand<bool(int market, int date, Code)> HasLevel2Day{DATA_EXIST_L2_SAVE};

/// The days from one date to another, both included.
struct SavedDayRange {
    int from = HistoryStore::kEarliest;
    int to = HistoryStore::kLatest;
};
/// Deletes stored days of a stream, and returns how many went.
inline constexpr DataCommand<int(Code, MarketText, const SavedDayRange&, SaveKind)> DeleteSavedData{
    DATA_DELETE_SAVED_DATA};
/// The stored price list of a market's day; empty when there is none.
inline constexpr DataCommand<std::vector<VQHQHistory_Packet>(MarketText, int date)> ReadDayView{DATA_READ_DAY_VIEW};

}  // namespace tt::quotes
