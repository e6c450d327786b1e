#pragma once

#include "base/Export.h"
#include "frameworkapi/quoteengine/Intraday.h"

#include <map>
#include <span>

namespace tt::charts {

/// A tick in which something was traded.
struct TradeTick {
    std::uint32_t timeWord = 0;
    std::int32_t price = 0;
    std::int64_t volume = 0;  ///< shares; of an index the amount, in thousands
    std::int32_t change = 0;  ///< the number of trades; of a contract the change of open interest
    std::int32_t trades = 0;  ///< so far

    int Seconds() const { return static_cast<int>(timeWord & TimeWord::Seconds); }
    /// 'B', 'S' or a blank.
    char Side() const { return timeWord & TimeWord::Buy ? 'B' : timeWord & TimeWord::Sell ? 'S' : ' '; }
};

/// What was traded at one price, in lots (Hong Kong: shares).
struct PriceVolume {
    std::int32_t price = 0;
    std::int64_t total = 0;
    std::int64_t bought = 0;
    std::int64_t sold = 0;
};

/// The tables that follow from a day's ticks. Each tick is worked on once.
class TT_API TickTables {
public:
    /// Takes the ticks so far, and starts again when they do not continue those seen. False when nothing changed.
    bool Update(const stock_hq& quote, std::span<const VQTickData_Packet> ticks);

    /// Oldest first.
    const std::vector<TradeTick>& Trades() const { return m_trades; }
    /// Lowest price first.
    std::vector<PriceVolume> PriceVolumes() const;
    /// How many rows that has.
    int PriceCount() const { return static_cast<int>(m_prices.size()); }

private:
    bool IsContinuedBy(const stock_hq& quote, std::span<const VQTickData_Packet> ticks) const;
    void CalcCJTick(const stock_hq& quote, const VQTickData_Packet& tick);
    void CalcPrcVol(const stock_hq& quote, const VQTickData_Packet& tick);

    StockPosition m_position = kNoPosition;
    std::size_t m_seen = 0;
    VQTickData_Packet m_lastTick;
    double m_turnover = 0;  // at the last trade
    int m_unit = 1;
    std::vector<TradeTick> m_trades;
    std::map<std::int32_t, PriceVolume> m_prices;  // in shares
};

}  // namespace tt::charts
