#pragma once

// A market of many shares that all trade at once, for the benchmarks of the feed's both sides.

#include "frameworkapi/quoteengine/TradeData.h"

#include <string>

namespace tt::bench {

/// Opens Shanghai with this many shares, at that data level.
inline void OpenBusyMarket(CVQTradeData& engine, int securities, int level)
{
    Level2CodeTable table{.date = 20260105, .kind = 5, .sessions = engine.MarketSet(Market::SH).sessions};
    for (int n = 0; n < securities; ++n)
        table.codes.push_back({.code = std::to_string(600000 + n),
                               .type = SecurityType::AShare,
                               .decimals = 2,
                               .lotSize = 100,
                               .previousClose = 100000});
    engine.SetDataLevel(Market::SH, level);
    engine.ApplyCodeTable(Market::SH, table);
}

/// One more trade of the share at that index, with its book moved.
inline void TradeOnce(KrvDynamicData_Packet& record, int index, int round)
{
    record.time = 34200 + 3 * round;
    record.last = record.open = record.high = record.low = 100000 + 100 * ((round + index) % 3);
    record.buyVolume = record.volume += record.lastVolume = 100 * (1 + (round * index) % 50);
    record.amount += record.lastVolume * 10;
    for (int level = 0; level < 5; ++level) {
        record.book.ask.prices[level] = record.last + 100 * level;
        record.book.bid.prices[level] = record.last - 100 * (level + 1);
        record.book.ask.volumes[level] = record.book.bid.volumes[level] = 100 * (1 + (round + level) % 9);
    }
}

}  // namespace tt::bench
