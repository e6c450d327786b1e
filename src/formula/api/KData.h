#pragma once

#include "base/Export.h"
#include "frameworkapi/quoteengine/Bars.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Bars of any instrument and period, read from the quote data service. Safe on any thread.

namespace tt::formula {

/// Which bars to read.
struct KDataRequest {
    std::string code;
    std::string market;
    int period = Period::Day;
    int periodCount = 0;
    int readOption1 = 0;
    int readParameter = 0;
    int readOption2 = 0;
    int count = 0;  ///< bars wanted; at least 360 are read, and all for 60 or fewer
    bool withCapital = false;
    bool withReports = false;
    bool withDayRecords = false;  ///< given for the intraday and tick periods only
};

/// Bars, oldest first, with the side tables that were asked for.
struct KData {
    std::vector<analysisdata> bars;
    std::vector<analysisdata_gb> capital;
    std::vector<analysisdata_bb> reports;
    std::vector<analysisdata_ex> dayRecords;
    /// On the window thread, where today's stream that the bars are made from lies on disk: the bars are those that the
    /// window thread read last of the series (none before a first read), and the stream is read in behind.
    bool heldBack = false;
};

/// Reads bars; there are none for an unknown instrument. The day bars of indexes are cached until their next tick.
/// The window thread does not wait for the disk: where today's ticks or trades of an intraday period are not in
/// memory, it gets what it read last (`heldBack`), and the visible windows hear `FEED_NOTICE_TODAY_STREAMS` of the
/// instrument once they are, when `IsTodayReadHeldBack` tells them to work their formulas out again.
TT_API KData read_KData(const KDataRequest& request);
/// Whether a read of the instrument's bars was held back on the window thread since its last whole read there, and
/// until the notices of that read have been handled.
TT_API bool IsTodayReadHeldBack(std::string_view code, std::string_view market);
/// Fills the capital table of bars that the caller holds, one record per bar.
TT_API void read_KData_GB(std::string_view code, std::string_view market, KData& data, int option = 0);
/// Fills the report table of bars that the caller holds, one record per bar.
TT_API void read_KData_BB(std::string_view code, std::string_view market, KData& data);
/// `other` aligned to the bars of `base`; a bar without a partner stays zero.
TT_API KData synch_KData(int period, std::span<const analysisdata> base, const KData& other);

/// Drops what is cached of the instrument in periods built from the same stored data as `period`.
TT_API void reset_KData_DataBuffer(std::string_view code, std::string_view market, int period);
/// Empties the cache at shut-down. No bars are read afterwards, until `OpenKBuffer`.
TT_API void ReleaseKBuffer();
/// Reads bars again after a release: the resources have started anew in the same process.
TT_API void OpenKBuffer();

}  // namespace tt::formula
