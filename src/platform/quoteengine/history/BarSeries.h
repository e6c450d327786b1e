// The steps by which bars are made, shared by the reader and the exported conversions.
#pragma once

#include "platform/quoteengine/State.h"
#include "platform/quoteengine/history/KeptBars.h"

namespace tt::engine {

/// The time that day bars carry, in minutes.
inline constexpr int kDayBarMinute = 960;

/// Converts a bar file's records into `bars`, which has room for all of them, in raw units.
void ConvertStoredBars(ByteView records, std::size_t recordSize, std::uint32_t type, int period,
                       std::span<analysisdata> bars);
/// One bar for each minute, and one for each tick, in raw units.
Bars MinuteBars(const DayRecords<VQOneMinuteData>& day, std::uint32_t type);
/// The day's minute bars merged into `period`, as MergeBars gives them. What `kept` merged before is taken as it is
/// while the day's minutes begin with those it merged; else it is merged anew.
Bars MergedMinuteBars(const DayRecords<VQOneMinuteData>& day, std::uint32_t type, const datetypedef& period,
                      const exchange_time& sessions, KeptMinuteBars& kept);
Bars TickBars(const DayRecords<VQTickData_Packet>& day, std::uint32_t type);
/// A record's day as one bar.
analysisdata DayBar(const KrvDynamicData_Packet& record, int date);
/// Merges bars, and the side records that are there, into those of a period. Returns their new count.
std::size_t MergeBars(std::span<analysisdata> bars, std::span<analysisdata_gb> capital,
                      std::span<analysisdata_bb> reports, const datetypedef& period, const exchange_time& sessions);
/// Returns the factor by which the newest bars' prices were scaled.
double AdjustForRights(std::span<analysisdata> bars, std::span<const BaseData_FP> events, ExRightsMode mode,
                       int anchorDate);
/// Scales the prices of the bars, but not their quantities.
void Scale(std::span<analysisdata> bars, double factor);
/// The price that stands in for `close` after the plan.
double ExRightsPrice(double close, const DividendPlan& plan);

/// A record for every slot up to the last one reached: a minute without ticks repeats the one before.
std::vector<VQOneMinuteData> EveryMinute(const DayRecords<VQOneMinuteData>& day, const exchange_time& sessions,
                                         int lastSlot);
/// The dates up to `lastDate` for which ticks or minutes are held, oldest first.
std::vector<std::int32_t> IntradayDates(const CVQTradeData& engine, const stock_hq& quote, int lastDate);

}  // namespace tt::engine
