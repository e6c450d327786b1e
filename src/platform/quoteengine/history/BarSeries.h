// The steps by which bars are made, shared by the reader and the exported conversions.
#pragma once

#include "platform/quoteengine/State.h"

namespace tt::engine {

using Bars = std::vector<analysisdata>;

/// The time that day bars carry, in minutes.
inline constexpr int kDayBarMinute = 960;

/// Converts a bar file's records into `bars`, which has room for all of them, in raw units.
void ConvertStoredBars(ByteView records, std::size_t recordSize, std::uint32_t type, int period,
                       std::span<analysisdata> bars);
/// One bar for each minute, and one for each tick, in raw units.
Bars MinuteBars(const DayRecords<VQOneMinuteData>& day, std::uint32_t type);
Bars TickBars(const DayRecords<VQTickData_Packet>& day, std::uint32_t type);
/// A record's day as one bar.
analysisdata DayBar(const KrvDynamicData_Packet& record, int date);
/// Merges bars, and the side records that are there, into those of a period. Returns their new count.
std::size_t MergeBars(std::span<analysisdata> bars, std::span<analysisdata_gb> capital,
                      std::span<analysisdata_bb> reports, const datetypedef& period, const exchange_time& sessions);
void AdjustForRights(std::span<analysisdata> bars, std::span<const BaseData_FP> events, ExRightsMode mode,
                     int anchorDate);
/// The price that stands in for `close` after the plan.
double ExRightsPrice(double close, const DividendPlan& plan);

/// A record for every slot up to the last one reached: a minute without ticks repeats the one before.
std::vector<VQOneMinuteData> EveryMinute(const DayRecords<VQOneMinuteData>& day, const exchange_time& sessions,
                                         int lastSlot);
/// The dates up to `lastDate` for which ticks or minutes are held, oldest first.
std::vector<std::int32_t> IntradayDates(const CVQTradeData& engine, const stock_hq& quote, int lastDate);

}  // namespace tt::engine
