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
};

/// Reads bars; there are none for an unknown instrument. The day bars of indexes are cached until their next tick.
TT_API KData read_KData(const KDataRequest& request);
/// Fills the capital table of bars that the caller holds, one record per bar.
TT_API void read_KData_GB(std::string_view code, std::string_view market, KData& data, int option = 0);
/// Fills the report table of bars that the caller holds, one record per bar.
TT_API void read_KData_BB(std::string_view code, std::string_view market, KData& data);
/// `other` aligned to the bars of `base`; a bar without a partner stays zero.
TT_API KData synch_KData(int period, std::span<const analysisdata> base, const KData& other);

/// Drops what is cached of the instrument in periods built from the same stored data as `period`.
TT_API void reset_KData_DataBuffer(std::string_view code, std::string_view market, int period);
/// Empties the cache at shut-down. No bars are read afterwards, until `ReopenKBuffer`.
TT_API void ReleaseKBuffer();
/// Lets bars be read again, when the resources start anew in the same process after a release.
TT_API void ReopenKBuffer();

}  // namespace tt::formula
