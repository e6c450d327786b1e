// The blocks of the feed that the engine packs. A reader that meets damage fails its ByteReader or gives
// nothing, and leaves its target as it was.
#pragma once

#include "base/Bytes.h"
#include "base/Export.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/DynamicData.h"
#include "frameworkapi/quoteengine/Level2Statistics.h"

#include <optional>

namespace tt {

/// No book section, index section or statistics part is longer, so that its block fits 256 bytes.
inline constexpr std::size_t kMaxSectionSize = 176;

/// Appends what changed from `sent` to `book`, beginning with its own length byte; nothing when nothing did.
/// `sent` (all zero for a complete book) becomes what the reader will hold: what does not fit follows next time.
/// Order counts are not carried. Returns the bytes written.
TT_API std::size_t CompressKrvDynTickData_ABData(OrderBook& sent, const OrderBook& book, ByteWriter& out);
/// Applies such a section. Clear the book first when it is a complete one.
TT_API void DecompressKrvDynTickData_ABData(ByteReader& in, OrderBook& book);
/// The same pair for an index.
TT_API std::size_t CompressKrvDynTickData_Index(IndexBreadth& sent, const IndexBreadth& breadth, ByteWriter& out);
TT_API void DecompressKrvDynTickData_Index(ByteReader& in, IndexBreadth& breadth);
/// The same pair for one side's queue. The five bytes 0, 5, 0, 0, 0 read as no change.
TT_API std::size_t CompressKrvDynTickData_AB50(OrderQueue& sent, const OrderQueue& queue, ByteWriter& out);
TT_API void DecompressKrvDynTickData_AB50(ByteReader& in, OrderQueue& queue);

inline constexpr int kHistoryStatisticsParts = 4;
/// Part 0 to 3 of the statistics: the bytes that follow a block's code, kind (0xC0 + part) and length.
TT_API Bytes CompressKrvData_HisStat(const HistoryStatistics& statistics, int part);
TT_API bool DecompressKrvData_HisStat(ByteView body, int part, HistoryStatistics& statistics);

/// A ranking, with its head.
TT_API Bytes CompressKrvData_DynStatData(const Level2Ranking& ranking);
TT_API std::optional<Level2Ranking> DecompressKrvData_DynStatData(ByteView bytes);

/// A market's securities for the day, and how it trades.
struct Level2CodeTable {
    std::int32_t date = 0;
    std::int32_t tableStamp = 0;
    std::uint8_t kind = 0;         ///< market byte A
    std::uint8_t marketFlags = 0;  ///< market byte B
    std::uint8_t writeMarketFile = 0;
    exchange_time sessions;
    DayPeriods dayPeriods = kDefaultDayPeriods;
    std::array<std::uint32_t, 4> sourceWords{};
    std::vector<VQStockCode_Receive> codes;
};

/// The table of a code-table answer, and the table proper of a server's. It begins with the 80-byte header record.
TT_API Bytes CompressLevel2CodeTable(const Level2CodeTable& table);
TT_API std::optional<Level2CodeTable> DecompressLevel2CodeTable(ByteView bytes);

/// A rising list of dates.
TT_API Bytes CompressDate(std::span<const std::int32_t> dates);
TT_API std::optional<std::vector<std::int32_t>> DeCompressDate(ByteView bytes, std::size_t count);

/// Bars of any period, for both versions of the multi-day answer.
TT_API Bytes CompressVQKData(std::span<const StoredBar> bars);
TT_API std::optional<std::vector<StoredBar>> DeCompressVQKData(ByteView bytes, std::size_t count);

/// A security's dividends and issues.
TT_API Bytes CompressVQCQFP(std::span<const BaseData_FP> events);
TT_API std::optional<std::vector<BaseData_FP>> DeCompressVQCQFP(ByteView bytes);

}  // namespace tt
