#pragma once

#include "formula/api/OriginalData.h"
#include "formula/language/Series.h"

namespace tt::formula {

/// One series for each field of an extended data set.
using VQExpressionsSeriesGroup = std::vector<SharedSeries>;

/// The first `count` fields of the data set, gathered onto the block's bars from the stored files and
/// today's records. None for tick bars.
VQExpressionsSeriesGroup ReadExtDataSeries(const originalData& block, std::string_view dataSetName, int count);

/// The resource that gathers today's records, if one is installed. Its command takes the data set's name,
/// a query and the number of records wanted, and answers them in a `new std::uint8_t[]`, or null.
inline constexpr std::string_view kTodayStatisticsResource = "MFRTStat";
inline constexpr std::uint32_t kGetTodayRecords = 1002;

/// That query, and from `date` on the description of the answer.
struct MFRTSTAT_QUERY {
    std::uint8_t reserved1[16] = {};
    FixedText<8> code;
    FixedText<4> market;
    FixedText<8> dataSet;
    std::int32_t kind = 0;  // a Granularity; one-minute records are answered without their date
    std::int32_t reserved2 = 0;
    std::int32_t date = 0;
    std::int32_t fieldCount = 0;
    std::array<std::uint8_t, 128> fieldTypes{};
    std::int32_t recordCount = 0;
    std::int32_t recordSize = 0;
    std::uint8_t reserved3[16] = {};
};
static_assert(sizeof(MFRTSTAT_QUERY) == 204 && offsetof(MFRTSTAT_QUERY, kind) == 36 &&
              offsetof(MFRTSTAT_QUERY, recordCount) == 180);

}  // namespace tt::formula
