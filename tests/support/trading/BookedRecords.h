#pragma once

// Level-2 records with a book that orders can walk, for the tests and benchmarks of trading.

#include "frameworkapi/quoteengine/DynamicData.h"

#include <string_view>

namespace tt::test {

/// Fills the first `levels` of each side of the record's book: each a step of 10 further from its last price, with
/// 1,000 at each.
inline void FillBook(KrvDynamicData_Packet& record, int levels = kBookLevels)
{
    for (int level = 0; level < levels; ++level) {
        record.book.ask.prices[level] = record.last + 10 * (level + 1);
        record.book.bid.prices[level] = record.last - 10 * (level + 1);
        record.book.ask.volumes[level] = record.book.bid.volumes[level] = 1000;
    }
}

/// A Shanghai security at yesterday's price `last`, with limits of 10% either side and a full book.
inline KrvDynamicData_Packet ShanghaiRecord(std::string_view code, std::int32_t last)
{
    KrvDynamicData_Packet record{};
    record.code = code;
    record.market = "SH";
    record.last = record.previousClose = last;
    record.upperLimit = last * 11 / 10;
    record.lowerLimit = last * 9 / 10;
    FillBook(record);
    return record;
}

}  // namespace tt::test
