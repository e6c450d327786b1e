// The engine's live records of a market, which the feed writes and workers scan.
// Prices are x 10000, volumes in shares and amounts in yuan; an index counts both in hundreds.
#pragma once

#include "frameworkapi/quoteengine/Book.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/quoteengine/Security.h"

#include <cstddef>

namespace tt {

/// Whether a market's quotes are those of now: live while a connection serves the market, else the last known, since
/// the link that served it was lost (or no connection serves it while one is up) or the server turned the user away.
enum class QuoteStanding : std::uint8_t { Live, TurnedAway, LinkLost };

/// The bits of a time word, in ticks and in Level-1 records.
namespace TimeWord {
enum : std::uint32_t { Seconds = 0x1FFFF, Down = 1u << 20, Up = 1u << 21, Sell = 1u << 22, Buy = 1u << 23 };
}

/// The same four marks in a Level-2 record's status byte.
namespace TradeStatus {
enum : std::uint8_t { Down = 0x10, Up = 0x20, Sell = 0x40, Buy = 0x80 };
}

/// The six streams of a security's day.
enum class StreamKind : std::uint8_t { Ticks, Minutes, Matches, Steps, Queues, Orders };
inline constexpr int kStreamKindCount = 6;

/// A place in a stream: so many records, so many bytes (the stream's head included).
struct StreamMark {
    std::int32_t records = 0;
    std::int32_t bytes = 0;

    bool operator==(const StreamMark&) const = default;
};

/// How far a stream reaches. The engine keeps both marks.
struct StreamCounters {
    StreamMark held;       ///< with what was derived from quotes
    StreamMark confirmed;  ///< as received from the server
};

using DayPeriods = std::array<std::int16_t, kDayPeriodCount>;
inline constexpr DayPeriods kDefaultDayPeriods{5, 10, 20, 30, 60, 120, 250};

/// What a market's records have in common.
struct VQHQDynamic_Head {
    static constexpr std::uint32_t kQueuePerLevel = 1;  ///< flags: order queues come for five levels

    std::uint32_t flags = 0;
    FixedText<4> market;
    std::uint8_t converted = 0;  ///< the day has been turned into history
    std::uint8_t endOfData = 0;
    std::uint8_t writeMarketFile = 0;
    std::uint8_t state = 0;
    std::int32_t date = 0;                           ///< the trading day, also called data version or version A
    std::int32_t count = 0;                          ///< securities; version B
    DayPeriods dayPeriods = kDefaultDayPeriods;      ///< the N of the N-day statistics
    std::array<std::uint32_t, 4> sourceWords{};      ///< the server's calendar words, sent back with requests
    std::array<std::uint8_t, 63> sourceText{};       ///< the server's trading times, sent back likewise
    std::array<std::int32_t, 3> connectionCounts{};  ///< as the login gave them; the last counts this connection too
    std::int32_t tableStamp = 0;                     ///< of the code table; version C; -1 when stale
    std::array<std::uint32_t, 11> streamState{};     ///< the Level-2 server stream's
    std::int32_t streamPosition = 0;
    std::int32_t requestCount = 0;
    std::int32_t updateCount = 0;
};

/// One line of a market's summary.
struct MarketSummaryEntry {
    std::uint8_t kind = 0;                 ///< a security type; 0 ends the list
    std::array<std::int16_t, 3> counts{};  ///< advancers, decliners, unchanged
    std::int32_t amount = 0;               ///< in 10,000 yuan

    bool operator==(const MarketSummaryEntry&) const = default;
};

/// What the feed sends as record 1 of a market, at every data level.
struct VQIndexSumRecord_Packet {
    std::int32_t time = 0;  ///< the market's clock, seconds of the day
    std::int32_t date = 0;
    std::array<MarketSummaryEntry, 16> entries{};

    bool operator==(const VQIndexSumRecord_Packet&) const = default;
};

template <class T>
using PerDayPeriod = std::array<T, kDayPeriodCount>;

/// Figures of the days before today, per N-day period. Volumes in lots, amounts in 10,000 yuan.
/// The word numbers are those of the Level-1 statistics blocks; the bridge sends the record as it lies.
struct HistoryStatistics {
    std::int16_t streak = 0;                      ///< days risen in a row; negative: fallen
    std::uint16_t volatility = 0;                 ///< yearly, hundredths of a percent
    std::int32_t allTimeHigh = 0;                 ///< word 20; Level-2 word 1885
    std::int32_t allTimeLow = 0;                  ///< word 21; Level-2 word 1886
    std::uint32_t allTimeVolume = 0;              ///< word 22; Level-2 word 1888
    PerDayPeriod<std::int32_t> largestVolume{};   ///< words 23-29
    PerDayPeriod<std::int32_t> smallestVolume{};  ///< words 30-36
    PerDayPeriod<std::int32_t> high{};            ///< words 37-43
    PerDayPeriod<std::int32_t> low{};             ///< words 44-50
    PerDayPeriod<std::int32_t> baseClose{};       ///< the close before the N days; words 51-57
    PerDayPeriod<std::int32_t> average{};         ///< of the closes; words 58-64
    PerDayPeriod<std::uint16_t> days{};           ///< how many there were
    PerDayPeriod<std::uint16_t> buyShare{};       ///< ten-thousandths of the volume
    PerDayPeriod<std::int32_t> trades{};          ///< words 72-78
    PerDayPeriod<std::int32_t> averageAmount{};   ///< words 79-85
    PerDayPeriod<std::int32_t> averageVolume{};   ///< words 86-92
    PerDayPeriod<std::int32_t> firstClose{};      ///< of the first of the N days; words 93-99
    PerDayPeriod<std::int32_t> highestClose{};    ///< words 100-106
    PerDayPeriod<std::uint8_t> risingDays{};
    PerDayPeriod<std::uint8_t> fallingDays{};
};
static_assert(offsetof(HistoryStatistics, days) == 184 && offsetof(HistoryStatistics, trades) == 212 &&
              offsetof(HistoryStatistics, risingDays) == 352);

/// Where the day stood at the start of a minute.
struct PeriodMark {
    std::int32_t level = 0;   ///< V: the price in steps of PriceStep(decimals); 0 unknown
    std::int32_t volume = 0;  ///< A, or the period's value: lots so far
    std::int32_t amount = 0;  ///< B: 10,000 yuan so far
    std::int32_t trades = 0;  ///< C, or the second value
};

/// The last trading hour of a security, minute by minute.
struct PeriodStatistics {
    std::int32_t minute = 0;  ///< the minute of the day that `ago` counts back from (Level-2 word 2329)
    std::uint8_t mode = 0;
    std::array<PeriodMark, 61> ago{};  ///< by minutes back, 1 to 60
};

/// Hong Kong figures that come with the statistics; words 276-307.
namespace HkStatistic {
enum : int {
    Rsi10,
    Rsi14,
    Rsi20,
    IssuedShares,
    Earnings,
    Dividend,
    Currency,
    SpreadA,
    SpreadB,
    StreetVolume,
    CallLevel,
    AuctionPrice = 17,
    AuctionVolume = 18,
    Count = 32
};
}

/// A security's statistics in a Level-1 market.
struct VQHQStatistic_Packet {
    std::array<std::int32_t, 10> indexFigures{};  ///< words 9-18
    HistoryStatistics history;
    PeriodStatistics periods;
    std::array<std::int32_t, HkStatistic::Count> hongKong{};
};

/// A security's extra-data word.
struct VQHQExData_Packet {
    std::int16_t value = 0;
};

/// A security's live record in a Level-1 market (data level 0). Word n is the n-th of the classic 82.
struct VQHQDynamic_Packet {
    std::int32_t decimals = 0;  ///< word 1
    std::int32_t lotSize = 0;   ///< word 2
    std::uint32_t type = 0;     ///< word 3
    FixedText<17> code;
    FixedText<25> name;
    StreamCounters ticks;
    std::uint16_t trendBits = 0;  ///< two bits a tick (1 down, 2 up), the newest in bits 12 and 13
    /// TimeWord bits, and in bits 24-27 and 28-31 the top of the volume and the amount; word 30.
    std::uint32_t timeWord = 0;
    std::uint32_t volumeRatioBase = 0;   ///< word 31
    std::int32_t lastVolume = 0;         ///< word 32
    std::int32_t previousTickPrice = 0;  ///< word 33
    std::uint32_t largestTrade = 0;      ///< word 34
    std::int32_t previousClose = 0;      ///< word 35
    std::int32_t open = 0;               ///< word 36
    std::int32_t high = 0;               ///< word 37
    std::int32_t low = 0;                ///< word 38
    std::int32_t last = 0;               ///< word 39
    std::uint32_t volumeLow = 0;         ///< word 40
    std::uint32_t amountLow = 0;         ///< word 41
    std::uint32_t trades = 0;            ///< word 42
    std::int32_t upperLimit = 0;         ///< word 43
    std::int32_t lowerLimit = 0;         ///< word 44
    std::uint32_t buyVolume = 0;         ///< word 45
    std::uint32_t sellVolume = 0;        ///< word 46
    /// As in the Level-2 record; words 47 and 48, of a future or option words 70 and 72.
    std::array<std::int32_t, 2> extension{};
    /// Five levels. Ask prices: words 49-53, bid prices 54-58, their volumes 59-63 and 64-68; Hong Kong
    /// order counts 69-73 and 74-78. A future or option: settlement word 69, open interest word 71.
    OrderBook book;
    /// An index: amounts words 51 and 52, average prices 53 and 54, unweighted change word 55.
    IndexBreadth breadth;
    exchange_time sessions;                       ///< where the security has its own: futures, world indexes
    std::int32_t expiryDate = 0;                  ///< a future: word 73
    std::uint32_t largeTradeCount = 0;            ///< word 79
    std::array<std::uint16_t, 4> tradeFigures{};  ///< TradeFigure; words 80 and 81

    int seconds() const { return static_cast<int>(timeWord & TimeWord::Seconds); }
    std::int64_t volume() const { return std::int64_t{timeWord >> 24 & 0xF} << 32 | volumeLow; }
    std::int64_t amount() const { return std::int64_t{timeWord >> 28} << 32 | amountLow; }
    /// Keeps 36 bits of each.
    void setTotals(std::int64_t volume, std::int64_t amount)
    {
        volumeLow = static_cast<std::uint32_t>(volume);
        amountLow = static_cast<std::uint32_t>(amount);
        timeWord =
            (timeWord & 0xFFFFFF) | static_cast<std::uint32_t>((volume >> 32 & 0xF) << 24 | (amount >> 32 & 0xF) << 28);
    }
};

/// A new Level-1 state on its way into the engine: a copy of the live record with the changes applied.
using VQHQProcess_Packet = VQHQDynamic_Packet;

/// Indexes into tradeFigures.
namespace TradeFigure {
enum : int { LargestJump };  ///< between two ticks, hundredths of a percent
}

/// Indexes into `extension`. Prices and yields are x 10000.
namespace Extension {
enum : int { PreviousSettlement = 0, NetValue = 0, AccruedInterest = 0, PreviousOpenInterest = 1, Iopv = 1, Yield = 1 };
}

/// One trade as the exchange reports it.
struct VQStepData_Packet {
    std::uint32_t timeWord = 0;  ///< seconds in bits 0-16; above them a number shown instead when not 0
    std::int32_t price = 0;
    std::uint32_t volume = 0;
    char kind = 0;
    std::uint8_t direction = 0;  ///< 1 buy, 2 sell; above 2 a marker character
    char code = 0;
    std::int32_t sellOrder = 0;
    std::int32_t buyOrder = 0;

    int seconds() const { return static_cast<int>(timeWord & TimeWord::Seconds); }
};

/// A security's full live record. The names after "///<" are those of the Level-2 blocks.
struct KrvDynamicData_Packet {
    FixedText<17> code;
    FixedText<25> name;
    FixedText<17> secondName;
    FixedText<17> thirdName;
    std::array<std::uint32_t, 5> identity{};  ///< the source's own words
    std::uint32_t type = 0;
    std::int32_t lotSize = 0;
    FixedText<4> market;
    std::array<StreamCounters, kStreamKindCount> streams{};

    std::uint32_t decoderFlags = 0;  ///< the flags word: the feed decoder's
    std::uint8_t updateCounter = 0;
    std::int8_t decimals = 0;
    std::uint8_t status = 0;        ///< TradeStatus bits
    std::uint8_t tradingPhase = 0;  ///< status byte 2
    std::array<std::uint8_t, 3> info{};
    std::array<std::array<char, 4>, 2> codeTexts{};
    std::uint8_t textVersion = 0;  ///< moves with each new `text`
    FixedText<44> text;            ///< the status text that the feed sends
    std::int32_t date = 0;
    std::int32_t time = 0;   ///< seconds of the day
    exchange_time sessions;  ///< where the security has its own

    std::int32_t previousClose = 0;  ///< the reference price
    std::int32_t open = 0;           ///< price 1
    std::int32_t high = 0;           ///< price 2
    std::int32_t low = 0;            ///< price 3
    std::int32_t last = 0;
    std::int32_t upperLimit = 0;                  ///< price 5
    std::int32_t lowerLimit = 0;                  ///< price 6
    std::int32_t trades = 0;                      ///< count C
    std::int64_t volume = 0;                      ///< T1
    std::int64_t amount = 0;                      ///< T2
    std::int64_t buyVolume = 0;                   ///< T3
    std::int64_t sellVolume = 0;                  ///< T4
    std::int32_t lastVolume = 0;                  ///< value A; of an index the last amount
    std::int32_t previousTickPrice = 0;           ///< the last price before this one
    std::int32_t largestTrade = 0;                ///< value B
    std::uint8_t indexByte = 0;                   ///< the bought share of an index's last amount, percent
    std::uint32_t volumeRatioBase = 0;            ///< value D, lots
    std::array<std::int32_t, 6> extension{};      ///< X0-X5: see Extension
    std::array<std::uint16_t, 4> tradeFigures{};  ///< H1-H4
    std::array<std::int32_t, 12> extended{};      ///< E0-E11
    std::int32_t largeTradeCount = 0;
    std::int32_t lastInterestChange = 0;
    std::uint16_t trendBits = 0;
    std::int64_t circulatingShares = 0;  ///< in 10,000, from the base data (words 870-871)

    OrderBook book;
    IndexBreadth breadth;  ///< the book of an index
    std::array<std::int32_t, kBookLevels> askChanges{};
    std::array<std::int32_t, kBookLevels> bidChanges{};
    KrvDynamicData_AB2data queues;
    HKSecDetailQueue_Information brokerQueue;
    VQStepData_Packet lastStep;
    OPTION_CONTRACT_INFO contract;  ///< S0-S13
    HistoryStatistics history;
    PeriodStatistics periods;
    std::array<std::int16_t, 61> periodShorts{};  ///< by period minutes

    /// The counters of one stream. Their record counts are also the step and trade sequences.
    const StreamCounters& stream(StreamKind kind) const { return streams[static_cast<int>(kind)]; }
};

}  // namespace tt
