#pragma once

// What the trade lists work out from a day's ticks. Prices are x 10000, volumes shares or contracts.

#include "charts/analysis/api/IntradaySettings.h"
#include "frameworkapi/quoteengine/Intraday.h"

#include <span>

namespace tt::charts {

/// A tick in which something was traded.
struct Trade {
    int seconds = 0;
    char side = 0;  ///< 'B', 'S' or 0
    int price = 0;
    std::int64_t volume = 0;        ///< of an index: its amount in hundreds of yuan
    std::int64_t volumeGrowth = 0;  ///< of the day's total
    double amount = 0;
    std::int64_t count = 0;  ///< of single trades; of a spread contract: its flow
    int interestChange = 0;
};

/// How often and how much one side traded.
struct SideTotal {
    int count = 0;
    double volume = 0;
};

/// All that was traded at one price.
struct PRCVOL_ROW {
    int price = 0;
    std::int64_t volume = 0;
    double buy = 0;
    double sell = 0;
    int trades = 0;
};

/// A day's trades and price levels, kept up as its ticks come in.
class TT_API TradeTape {
public:
    /// Takes up those of the day's ticks that it has not seen.
    void Extend(const stock_hq& quote, std::span<const VQTickData_Packet> ticks);
    /// The index of the level that holds a price, or -1.
    int LevelOf(int price) const;

    std::size_t tickCount = 0;
    std::vector<Trade> trades;
    SideTotal buys, sells;           ///< a neutral trade gives each half its volume
    std::vector<PRCVOL_ROW> levels;  ///< the lowest price first
    std::int64_t largestLevel = 0;

private:
    void AddToLevel(const VQTickData_Packet& tick, bool ofIndex);

    VQTickData_Packet m_previous;
    double m_amountAtLastTrade = 0;
    int m_priceStep = 1;
};

/// The parts of a futures tick's volume.
struct VolumeParts {
    std::int64_t open = 0, close = 0, exchange = 0;
};
/// Splits the volume by the change of open interest.
TT_API VolumeParts SplitTickVolume3(std::int64_t interestChange, std::int64_t volume);

/// The trades that pass a definition, and the totals on either side of it.
struct BigTrades {
    double threshold = 0;
    std::vector<int> trades;  ///< indexes into the tape's
    SideTotal bigBuys, bigSells, smallBuys, smallSells;
};

/// Sorts a day's trades into big and small.
TT_API BigTrades FindBigTrades(std::span<const Trade> trades, const stock_hq& quote,
                               const BigTradeDefinition& definition);

}  // namespace tt::charts
