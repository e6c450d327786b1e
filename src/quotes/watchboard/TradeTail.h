#pragma once

#include "frameworkapi/quoteengine/Intraday.h"
#include "frameworkapi/quoteengine/Security.h"

#include <functional>
#include <span>
#include <vector>

namespace tt::quotes::watchboard {

/// Today's trades of one security as a board holds them. Each update reads only the records after those held, so a
/// liquid security costs its new trades and not its day; the buffer grows with them.
class TradeTail {
public:
    /// Reads at most `count` records from record `first` on.
    using Reader = std::function<std::vector<VQTickData_Packet>(StockPosition, int first, int count)>;

    /// Today's trade-by-trade records from the quote service.
    TradeTail();
    explicit TradeTail(Reader read) : m_read(std::move(read)) {}

    /// Forgets the trades: for another security, or a day that starts again.
    void Clear();
    /// Takes what was added, `count` being the number of records that the quote reports. A count below those held
    /// means that the stream was started anew: it is read again from its start.
    void Follow(StockPosition position, int count);

    std::span<const VQTickData_Packet> Trades() const { return m_trades; }

private:
    Reader m_read;
    StockPosition m_position = kNoPosition;
    std::vector<VQTickData_Packet> m_trades;
};

}  // namespace tt::quotes::watchboard
