// The records of one trading day: ticks, orders, queues, minutes and the intraday chart's minute map.
#pragma once

#include "frameworkapi/quoteengine/DynamicData.h"
#include "frameworkapi/quoteengine/Quote.h"

#include <vector>

namespace tt {

/// One change of a quote. Volumes in shares and amounts in yuan, for an index in hundreds.
struct VQTickData_Packet {
    std::uint32_t timeWord = 0;  ///< TimeWord bits
    std::int32_t price = 0;      ///< x 10000
    double volume = 0;           ///< so far, like the amount, the trades and the buy and sell volumes
    double amount = 0;
    std::uint32_t trades = 0;
    char kind = 0;          ///< 'B', 'S' or 0
    std::int32_t open = 0;  ///< the day's so far, like the high and the low
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int64_t buyVolume = 0;
    std::int64_t sellVolume = 0;
    std::int32_t lastVolume = 0;  ///< of this tick; of an index its amount
    float working = 0;            ///< the chart's own
    float average = 0;            ///< the day's average price so far
    std::int16_t buyShare = 0;    ///< an index: ten-thousandths of this tick's amount
    OrderBook book;
    /// As in the live record: a future's previous settlement and open interest, a fund's net values.
    std::array<std::int32_t, 2> extension{};
    std::int32_t underlyingPrice = 0;  ///< a future's
    IndexBreadth breadth;              ///< an index's

    int seconds() const { return static_cast<int>(timeWord & TimeWord::Seconds); }
    bool isBuy() const { return timeWord & TimeWord::Buy; }
    bool isSell() const { return timeWord & TimeWord::Sell; }
};

/// One order as the exchange reports it.
struct VQOrderData_Packet {
    std::uint32_t timeWord = 0;  ///< as in VQStepData_Packet
    std::int32_t price = 0;
    std::uint32_t volume = 0;
    std::int32_t sequence = 0;
    char kind = 0;
    char code = 0;

    int seconds() const { return static_cast<int>(timeWord & TimeWord::Seconds); }
};

/// The order queues at one moment. A side's time is 0 while it has none.
struct VQAB50Data_Packet {
    std::int32_t askTime = 0;
    std::int32_t bidTime = 0;
    KrvDynamicData_AB200data queues;
};

/// One minute in which there were ticks. Prices x 10000; the totals are the day's so far.
struct VQOneMinuteData {
    std::int16_t minute = 0;  ///< of the day, at which it ends
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t close = 0;
    double volume = 0;
    double amount = 0;
    double buyVolume = 0;
    std::int32_t trades = 0;
    std::int32_t openInterest = 0;
    std::int16_t orderRatio = 0;  ///< how far bids outweigh asks in the best five levels, hundredths of a percent
    std::int16_t advancers = 0;
    std::int16_t decliners = 0;
    std::int32_t extra = 0;  ///< an index's unweighted change or a fund's IOPV, as in their records

    bool operator==(const VQOneMinuteData&) const = default;
};

/// One stream of one day, with what its prices and volumes are measured against.
template <class Record>
struct DayRecords {
    std::int32_t date = 0;
    std::int32_t previousClose = 0;     ///< x 10000
    std::uint32_t volumeRatioBase = 0;  ///< lots
    std::vector<Record> records;
};

/// A past day for playback: set `date`, the engine fills the rest.
struct VQHistoryTickData_Head {
    std::int32_t date = 0;
    exchange_time sessions;
    float previousClose = 0;
    std::int32_t volumeRatioBase = 0;
    std::int32_t shareBase = 0;  ///< circulating shares, in 10,000
    stock_hq quote;              ///< as at the day's last tick
    std::vector<VQTickData_Packet> ticks;
};

/// One point of the intraday chart.
struct VQMINUTEMAP_ITEM {
    std::int32_t minute = 0;  ///< of the day
    float price = 0;
    float average = 0;        ///< the day's average price; of an index the unweighted index
    double volume = 0;        ///< so far, in shares
    double amount = 0;        ///< so far
    std::int32_t trades = 0;  ///< of this minute; of a future the open interest
    double buyVolume = 0;     ///< so far
    float orderRatio = 0;     ///< as in VQOneMinuteData, in percent
    std::int16_t advancers = 0;
    std::int16_t decliners = 0;
    float extra = 0;  ///< an index's leading indicator, a fund's IOPV
};

inline constexpr int kMaxMapDays = 10;
/// The minutes that the call auction adds before the open.
inline constexpr int kAuctionMinutes = 5;

/// The data of an intraday chart. The chart sets the request and `quote`'s code and market; every read
/// replaces the rest.
struct VQONEMINUTEMAP_DATA {
    std::uint8_t chartMode = 0;  ///< not 0: also read the ticks
    bool dailyAverage = false;   ///< the average restarts each day
    /// How an index's leading line is worked out: its sensitivity in the high four bits and a first parameter in the
    /// low four, then a second parameter.
    std::array<std::uint8_t, 2> leadingOptions{};
    std::int32_t earlierDays = 0;  ///< 0 to 9
    bool callAuction = false;      ///< also the minutes of the call auction before the open

    /// Per day, the oldest first and the asked day at `earlierDays`. A day without data has date -1.
    std::array<std::int32_t, kMaxMapDays> dates{};
    std::array<std::int32_t, kMaxMapDays> rowCounts{};
    std::array<float, kMaxMapDays> previousCloses{};
    std::array<std::uint32_t, kMaxMapDays> volumeRatioBases{};
    float previousClose = 0;  ///< of the oldest day with data
    float high = 0;
    float low = 0;
    double largestVolume = 0;  ///< of a minute; of an index the amount
    std::int32_t time = 0;     ///< of the last tick
    stock_hq quote;
    std::int32_t rowsPerDay = 0;           ///< day d's rows begin at d x rowsPerDay
    std::vector<VQMINUTEMAP_ITEM> rows;    ///< ends with the last minute reached
    std::vector<VQTickData_Packet> ticks;  ///< of the asked day

    // The chart's scale.
    float scaleHigh = 0;  ///< the prices at the top and the bottom of the chart
    float scaleLow = 0;
    float tickReference = 0;  ///< what the tick chart's prices are measured against
};

}  // namespace tt
