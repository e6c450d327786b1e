/*
 * Lays out the records that leave the process as raw bytes, so the order, width and offset of
 * their fields are a contract with the programs that read them. Most are built in one step by a
 * constructor from an engine record; the class row and the security to add are plain aggregates.
 * The reserved members hold later fields at their offsets and start as zeros, so no leftover
 * memory is sent in them. The static assertions stop the build when a changed engine type or
 * constant would shift the checked fields.
 */
#pragma once

// The engine's records as they travel over the data pipe. Each is made from its form in memory.

#include "frameworkapi/quoteengine/Intraday.h"
#include "quotes/hub/api/ClassServices.h"

namespace tt::quotes {

using BridgeLevels = std::array<std::int32_t, kBookLevels>;

/// A code record.
struct BridgeCode {
    BridgeCode(const VQStockCode_Packet& record, int seconds);

    StockPosition position;
    FixedText<17> code;
    FixedText<25> name;
    FixedText<8> initials;
    // The fields before this take 4 + 17 + 25 + 8 = 54 bytes; ten more bring `type` to offset 64.
    std::uint8_t reserved[10] = {};
    std::uint32_t type;
    std::int32_t decimals;
    std::int32_t lotSize;
    GUID classId;
    std::int32_t classPosition;
    FixedText<4> market;
    std::uint8_t reserved2[28] = {};
    // The constructor leaves this alone, so it is -1 in each new record.
    std::int32_t searchWord = -1;
    std::uint8_t reserved3[12] = {};
    std::uint32_t flags;
    std::int32_t time;
    std::uint32_t extensionSlot = 0;
};
static_assert(sizeof(BridgeCode) == 156 && offsetof(BridgeCode, type) == 64 && offsetof(BridgeCode, market) == 96 &&
              offsetof(BridgeCode, time) == 148);

/// A snapshot.
struct BridgeQuote {
    explicit BridgeQuote(const stock_hq& quote);

    std::int32_t time;
    std::int32_t reserved = 0;
    StockPosition position;
    std::int32_t reserved2[3] = {};
    // Holds the same value as `position`; the layout has it in two places.
    StockPosition positionAgain;
    std::uint32_t type;
    FixedText<17> code;
    FixedText<25> name;
    FixedText<4> market;
    std::uint8_t reserved3[2] = {};
    std::int32_t decimals;
    std::int32_t lotSize;
    std::int32_t classPosition;
    GUID classId;
    FixedText<12> initials;
    std::uint8_t reserved4[2] = {};
    std::int8_t bookLevels;
    std::uint8_t reserved5 = 0;
    std::int32_t date;
    std::int32_t linkedCount;
    // In the order the constructor lists them: ticks, minutes, matches, steps, queue, orders.
    std::array<std::int32_t, kStreamKindCount> streamCounts;
    char trend;
    char side;
    std::uint8_t reserved6[5] = {};
    std::uint8_t dataLevel;
    std::uint32_t reserved7 = 0;
    FixedText<48> statusText;
    std::array<double, kQuoteFieldCount> values;
    // Values and reserve together fill the space from offset 216 to 7776: 500 x 8 + 3560 = 7560
    // bytes. If the engine gains a quote field, this reserve must shrink by 8 bytes to keep the
    // prices in place.
    std::uint8_t reserved8[3560] = {};
    BridgeLevels askPrices, bidPrices;
    // These volumes have 64 bits, unlike those of a tick or a live record.
    std::array<std::int64_t, kBookLevels> askVolumes, bidVolumes;
    std::uint8_t reserved9[80] = {};
    BridgeLevels askChanges, bidChanges;
    std::uint8_t reserved10[48] = {};
    exchange_time sessions;
    // Brings the two doubles that follow to a multiple of 8 without hidden padding.
    std::uint32_t reserved11 = 0;
    double rawVolume;
    double rawAmount;
    std::uint8_t reserved12[48] = {};
};
static_assert(sizeof(BridgeQuote) == 8312 && offsetof(BridgeQuote, date) == 124 &&
              offsetof(BridgeQuote, values) == 216 && offsetof(BridgeQuote, askPrices) == 7776 &&
              offsetof(BridgeQuote, sessions) == 8224);

/// A tick.
struct BridgeTick {
    // The record has no field for the security's type, so a reader must know it from elsewhere to
    // tell which meaning `totals` and `askPrices` have.
    BridgeTick(const VQTickData_Packet& tick, std::uint32_t type);

    std::uint32_t timeWord;
    std::uint32_t reserved = 0;
    std::int32_t price;
    std::uint32_t reserved2 = 0;
    double volume;
    double amount;
    std::uint32_t trades;
    std::int32_t kind;
    std::int32_t open, high, low;
    std::uint32_t buyVolume, sellVolume;
    std::int32_t lastVolume;
    std::uint32_t reserved3 = 0;
    float average;
    std::int16_t buyShare;
    std::int16_t unweightedChange;
    BridgeLevels askPrices, bidPrices;  ///< an index has its counts of members in the first two
    BridgeLevels askVolumes, bidVolumes;
    std::array<std::uint16_t, kBookLevels> askOrders, bidOrders;
    /// Average prices and total volumes of both sides; of a contract, settlement and open interest, then yesterday's.
    std::array<std::int32_t, 4> totals;
    // Rounds the tick up to 276 + 16 + 20 = 312 bytes, a multiple of 8, so ticks laid end to end
    // keep their doubles aligned.
    std::uint8_t reserved4[20] = {};
};
static_assert(sizeof(BridgeTick) == 312 && offsetof(BridgeTick, askPrices) == 76 &&
              offsetof(BridgeTick, totals) == 276);

/// A minute.
struct BridgeMinute {
    explicit BridgeMinute(const VQOneMinuteData& data);

    std::int32_t minute;
    // A float holds about seven significant digits, whereas ticks carry their prices as integers.
    float price;
    std::uint8_t reserved[8] = {};
    double volume;
    double amount;
    std::int32_t trades;
    std::int32_t openInterest;
    double buyVolume;
    std::uint8_t reserved2[8] = {};
    float orderRatio;
    std::int16_t advancers, decliners;
    std::uint8_t reserved3[16] = {};
};
static_assert(sizeof(BridgeMinute) == 80 && offsetof(BridgeMinute, orderRatio) == 56);

/// What the first of the two head records before live records or statistics begins with.
struct BridgeMarketHead {
    // The number of records and the update count are given by the caller; only the market, date
    // and day periods come from `head`.
    BridgeMarketHead(const VQHQDynamic_Head& head, std::size_t records, std::uint32_t updateCount);

    std::uint8_t reserved[56] = {};
    FixedText<4> market;
    std::uint32_t reserved2 = 0;
    std::int32_t date;
    std::uint16_t reserved3 = 0;
    std::uint16_t count;
    std::uint8_t reserved4[10] = {};
    // Starts at offset 82 and must take 14 bytes for `updates` to land on 102.
    DayPeriods dayPeriods;
    std::uint8_t reserved5[6] = {};
    std::uint16_t updates;
};
static_assert(sizeof(BridgeMarketHead) == 104 && offsetof(BridgeMarketHead, count) == 70 &&
              offsetof(BridgeMarketHead, updates) == 102);

/// A live record.
struct BridgeLiveRecord {
    BridgeLiveRecord(const KrvDynamicData_Packet& record, StockPosition stock);

    using Levels = std::array<std::int32_t, 5>;
    StockPosition position;
    std::uint32_t type;
    FixedText<8> code;
    FixedText<16> name;
    std::int8_t decimals;
    std::uint8_t lotSize;
    std::uint8_t status;
    std::uint8_t reserved = 0;
    std::int32_t time;
    std::int32_t lastVolume;
    std::int32_t previousTickPrice;
    std::int32_t largestTrade;
    std::int32_t previousClose, open, high, low, last;
    std::int64_t volume, amount;
    std::uint32_t volumeRatioBase;
    std::uint32_t reserved2 = 0;
    std::int32_t trades;
    std::array<std::int32_t, 4> future{};  ///< open interest and settlement, then yesterday's
    std::int32_t upperLimit, lowerLimit;
    // Moves the 64-bit volumes from offset 124 to 128, where their alignment wants them.
    std::uint32_t reserved3 = 0;
    std::int64_t buyVolume, sellVolume;
    // Copied for every type, so a future's previous open interest and settlement appear both here
    // and in `future`.
    std::array<std::int32_t, 2> extension;
    Levels askPrices, bidPrices;  ///< an index has its breadth here
    Levels askVolumes, bidVolumes;
};
// The four arrays of five levels fill the rest: 152 + 4 x 20 = 232.
static_assert(sizeof(BridgeLiveRecord) == 232 && offsetof(BridgeLiveRecord, volume) == 72 &&
              offsetof(BridgeLiveRecord, askPrices) == 152);

/// A security's statistics.
struct BridgeStatistics {
    BridgeStatistics(const KrvDynamicData_Packet& record, StockPosition);

    // Sizes the three per-minute arrays, so changing it moves every field after `levels`.
    static constexpr std::size_t kMinutes = 60;
    FixedText<16> code;
    std::array<std::uint32_t, 5> identity;
    std::uint32_t reserved = 0;
    std::int64_t circulatingShares;
    std::uint8_t reserved2[28] = {};
    // Kept as bytes because it starts at 76, which need not suit the alignment of the real
    // structure.
    std::array<std::uint8_t, 366> history{};  ///< a `HistoryStatistics`
    // Slot 0 is the mark one step back, not the current one. The 180 bytes run from 442 to 622,
    // where `minute` stands.
    std::array<std::array<std::uint8_t, 3>, kMinutes> levels{};
    std::uint16_t minute;
    std::array<std::int32_t, kMinutes> volumes{}, trades{};
    std::uint8_t reserved3[128] = {};
};
// A reader expects `fallingDays` at 435 of the record, which is 435 - 76 = 359 within
// `HistoryStatistics`.
static_assert(sizeof(BridgeStatistics) == 1232 && offsetof(BridgeStatistics, history) == 76 &&
              offsetof(BridgeStatistics, minute) == 622 && offsetof(HistoryStatistics, fallingDays) == 435 - 76);

/// One class of a class document.
struct BridgeClassRow {
    // Has no initialiser here, unlike the level and the reserve, so whoever makes a row supplies
    // it.
    VQTradeData_StockClassType type;
    std::int32_t level = 0;
    std::uint32_t reserved = 0;
    FixedText<64> name;
};
static_assert(sizeof(BridgeClassRow) == 104);

/// A security to add to a class.
struct BridgeSecurity {
    // Made of text alone, with no numbers that need aligning.
    FixedText<16> code;
    FixedText<4> market;
};

}  // namespace tt::quotes
