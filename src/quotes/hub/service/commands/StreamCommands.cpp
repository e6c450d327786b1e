// The ticks, minutes, trades, queues and orders of today and of stored days.

#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/service/MarketFiles.h"
#include "quotes/hub/service/commands/Commands.h"

namespace tt::quotes {
namespace {

// Binds a command to an engine reader that fills the caller's vector. Some readers, such as
// GetVQDynStepData, have a second overload that takes a size and returns the records. The
// parameter type here picks the filling one, and WindowOfToday picks the other, so both signatures
// must stay distinct.
template <class Record>
auto Today(void (CVQTradeData::*read)(StockPosition, std::vector<Record>&) const)
{
    return [read](StockPosition position, std::vector<Record>& records) { (Engine().*read)(position, records); };
}

// Cuts a window out of the records for streams whose engine reader takes no starting index.
// `first` counts from the oldest end of what the reader returns.
template <class Record>
auto WindowOfToday(std::vector<Record> (CVQTradeData::*read)(StockPosition, std::size_t) const)
{
    return [read](StockPosition position, int first, int count) {
        // SIZE_MAX asks for the records without a practical limit, because `first` is an index
        // into the whole list and a shortened list would shift it.
        auto records = (Engine().*read)(position, SIZE_MAX);
        // The front goes first, so that the count below is clamped to what is left. With 10
        // records, first 7 and count 5, seven are erased and three remain. A negative first counts
        // as 0, and a first beyond the end leaves an empty list.
        records.erase(records.begin(), records.begin() + std::clamp<std::ptrdiff_t>(first, 0, std::ssize(records)));
        // The upper clamp means resize can only shrink the list and never adds blank records. A
        // negative count gives an empty result.
        records.resize(std::clamp<std::ptrdiff_t>(count, 0, std::ssize(records)));
        return records;
    };
}

/// Ticks and trades are read from near the window, so that a reader that follows a liquid day pays for what is new.
auto TickWindowOfToday(auto read)
{
    // Unlike in WindowOfToday, first and count reach the engine unclamped, so limits are its
    // reader's matter.
    return [read](StockPosition position, int first, int count) { return (Engine().*read)(position, first, count); };
}

// Fits any engine member that takes a code, a market and a date. The result type follows from the
// member passed in, so one template serves ticks, minutes, steps, queues and orders.
auto AnyDay(auto read)
{
    return [read](Code code, MarketText market, int date) { return (Engine().*read)(code, market, date); };
}

/// Trades are not stored apart: they are the ticks at which the volume grew.
DayRecords<VQTickData_Packet> DayOfMatches(Code code, MarketText market, int date)
{
    // The filter works on this function's own result and keeps the order of the records. Last
    // volumes of 5, 0 and 3 leave two records.
    auto day = Engine().ReadVQTickData(code, market, date);
    std::erase_if(day.records, [](const VQTickData_Packet& tick) { return tick.lastVolume == 0; });
    return day;
}

bool FillMinuteMap(StockPosition position, int date, VQONEMINUTEMAP_DATA& map)
{
    // The position matters only when the map arrives without a code. A caller that has already
    // filled in the quote keeps it, and the minutes are then read for that quote.
    if (map.quote.code.empty())
        Engine().GetVQStockDynData(map.quote, position);
    // A negative date is passed on as 0.
    return Engine().ReadVQMinuteMapData(map, std::max(date, 0));
}

/// The windows of the other streams read them whole.
bool StreamOnDisk(StockPosition position, StreamKind kind, int first)
{
    // Ticks and matches can be at hand from `first` onwards, which is enough for their windows.
    // For any other kind the question is put from record 0.
    const bool readOn = kind == StreamKind::Ticks || kind == StreamKind::Matches;
    return !Engine().TodayStreamAtHand(kind, position, readOn ? first : 0);
}

int TickCount(Code code, MarketText market)
{
    // The count is taken from the stream's counters, so no ticks are copied to find it.
    return Engine().GetStreamCounters(StreamKind::Ticks, Engine().SearchStockCode(code, market)).held.records;
}

std::vector<std::int32_t> SavedMinuteDays(Code code, MarketText market, int fromDate, int maximum)
{
    // These are the days with saved minutes. GetSavedDates lists days with ticks and
    // ExistLevel2SaveData days with steps, so the three can differ for one stock.
    auto dates = Engine().GetVQSaveData_DateTable(code, market, SaveKind::Minutes);
    // fromDate itself is kept. The maximum is then applied to the days that remain.
    std::erase_if(dates, [&](int date) { return date < fromDate; });
    return Newest(std::move(dates), maximum);
}

// Fixes the maximum for the commands whose callers pass none; ReadSaveIndex takes it from the
// caller instead.
auto SavedMinuteDaysUpTo(int maximum)
{
    return [=](Code code, MarketText market, int fromDate) { return SavedMinuteDays(code, market, fromDate, maximum); };
}

bool ExistLevel2SaveData(int market, int date, Code code)
{
    // The binary search relies on the date table being in ascending order. A day counts as a
    // Level-2 day when steps were saved for it.
    return std::ranges::binary_search(
        Engine().GetVQSaveData_DateTable(code, Engine().GetExchangeFileFlag(market), SaveKind::Steps), date);
}

std::vector<VQHQHistory_Packet> StoredDayView(MarketText flag, int date)
{
    // The flag is looked up first because the market number becomes both a bit in the request and
    // an index into the result. An unknown flag gives an empty list.
    const int market = Engine().FindMarket(flag);
    if (!IsMarket(market))
        return {};
    VQPriceListDateTable day;
    day.kind = DateKind::Day;
    // Equal first and last dates confine the request to one day.
    day.date = day.endDate = date;
    Engine().ReadHistoryHQ(MarketBit(market), day);
    // Just one market bit was requested, so its list alone is taken. It can be moved out because
    // `day` ends with this function.
    return std::move(day.records[market]);
}

}  // namespace

void AddStreamCommands(CommandTable& commands)
{
    commands.insert({
        GetTodayTicks.Serve(Today(&CVQTradeData::GetVQDynTickData)),
        GetTodayMatches.Serve(Today(&CVQTradeData::GetVQDynMatchData)),
        GetTodaySteps.Serve(Today(&CVQTradeData::GetVQDynStepData)),
        GetTodayQueues.Serve(Today(&CVQTradeData::GetVQDynAB50Data)),
        GetTodayOrders.Serve(Today(&CVQTradeData::GetVQDynOrderData)),
        GetTodayTicksWindow.Serve(TickWindowOfToday(&CVQTradeData::GetVQDynTickWindow)),
        GetTodayMatchesWindow.Serve(TickWindowOfToday(&CVQTradeData::GetVQDynMatchWindow)),
        GetTodayStepsWindow.Serve(WindowOfToday(&CVQTradeData::GetVQDynStepData)),
        GetTodayQueuesWindow.Serve(WindowOfToday(&CVQTradeData::GetVQDynAB50Data)),
        GetTodayOrdersWindow.Serve(WindowOfToday(&CVQTradeData::GetVQDynOrderData)),
        TodayStreamOnDisk.Serve(StreamOnDisk),
        GetDynCounter.Serve(TickCount),

        ReadTickFile.Serve(AnyDay(&CVQTradeData::ReadVQTickData)),
        GetTickArray.Serve(AnyDay(&CVQTradeData::ReadVQTickData)),
        ReadMatchFile.Serve(DayOfMatches),
        ReadOneMinute.Serve(AnyDay(&CVQTradeData::GetVQOneMinuteData)),
        GetHistorySteps.Serve(AnyDay(&CVQTradeData::GetVQHistoryStepData)),
        GetHistoryQueues.Serve(AnyDay(&CVQTradeData::GetVQHistoryAB50Data)),
        GetHistoryOrders.Serve(AnyDay(&CVQTradeData::GetVQHistoryOrderData)),
        ReadHistoryTicks.Serve([](Code code, MarketText market, VQHistoryTickData_Head& head) {
            Engine().ReadVQHistoryTickData(code, market, head);
        }),
        ReadMinuteMap.Serve(FillMinuteMap),
        TicksToMinuteMap.Serve([](std::span<const VQTickData_Packet> ticks, VQONEMINUTEMAP_DATA& map) {
            Engine().TranslateTickDataToOneMinuteData(ticks, map);
        }),

        GetSavedDates.Serve([](Code code, MarketText market) {
            return Engine().GetVQSaveData_DateTable(code, market, SaveKind::Ticks);
        }),
        ReadSaveIndex120.Serve(SavedMinuteDaysUpTo(120)),
        ReadSaveIndex5000.Serve(SavedMinuteDaysUpTo(5000)),
        ReadSaveIndex.Serve(SavedMinuteDays),
        HasLevel2Day.Serve(ExistLevel2SaveData),
        ReadDayView.Serve(StoredDayView),
        TicksToMinutes.Serve([](Code code, MarketText market) {
            return ReportFailure(Engine().Create1MinuteDataFromTick(code, market));
        }),
        DeleteSavedData.Serve([](Code code, MarketText market, const SavedDayRange& days, SaveKind kind) {
            return Engine().DeleteVQSaveData(code, market, kind, days.from, days.to);
        }),
    });
}

}  // namespace tt::quotes
