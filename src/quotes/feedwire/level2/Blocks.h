#pragma once

// What the writer and the reader of Level-2 record blocks agree on.

#include "frameworkapi/quoteengine/TradeData.h"
#include "quotes/feedwire/api/Integers.h"

namespace tt::feed {

/// The byte behind a block's code. Any value that names no other block starts a quote record.
namespace BlockKind {
enum : std::uint8_t {
    SessionSection = 0x01,
    LevelCounts = 0x02,
    BookSection = 0x04,
    GroupSection = 0x08,
    Full = 0x10,

    ExtendedValues = 0x90,  // the low three bits: mask bytes less one
    PeriodStatistics = 0xA0,
    PeriodMode = 0x03,
    PeriodTable = 0x04,
    PeriodsCleared = 0x08,
    HistoryStatistics = 0xC0,
    Skipped = 0xE0,
    InfoFields = 0xF0,
    StaticValues = 0xF8,  // as ExtendedValues
};
}

/// The flags byte of the queue blocks.
namespace QueueFlag {
enum : std::uint8_t { Ask = 0x01, Bid = 0x02, Full = 0x10 };
}

/// The units of price changes, by the two scale bits of a Level-1 or Level-2 block.
constexpr std::int32_t PriceScales[] = {10000, 100, 10, 1};

/// The first byte of a time: its form in the top two bits, this flag, and its lowest four bits.
constexpr unsigned TimeFlag = 0x20;
/// With this protocol version the flag says that the book is complete; with the others, that the time goes back.
constexpr int CompleteBookVersion = 1;

constexpr std::uint8_t SessionMark = 0x80;
constexpr std::size_t FirstPeriodSlot = 1, LastPeriodSlot = 5;
constexpr std::size_t PeriodShortsItem = 6;  // of group D

/// The length of a period slot that counts, else 0.
inline int MinutesOfSlot(const MinuteOptions& periods, std::size_t slot)
{
    return periods.enabled[slot] && periods.minutes[slot] <= 60 ? periods.minutes[slot] : 0;
}

/// The high nibble of a status byte as it travels: never both of a pair of marks.
inline std::uint8_t StatusMarks(unsigned status)
{
    const auto first = [&](unsigned one, unsigned other) { return status & one ? one : status & other; };
    return static_cast<std::uint8_t>(first(TradeStatus::Buy, TradeStatus::Sell) |
                                     first(TradeStatus::Up, TradeStatus::Down));
}

/// How a value of the group section travels.
enum class Coding {
    Price,     ///< its change in units of the price scale
    Change,    ///< its change, scaled
    Wrapped,   ///< the same modulo 2^32
    Plain,     ///< its change as a variable integer
    Date,      ///< the same, or the whole date
    Byte,      ///< as it is
    Reserved,  ///< read and ignored
};

enum Group : std::size_t { GroupA, GroupB, GroupC, GroupD, GroupCount };

/// Calls `visit(item, coding, field of a, field of b)` for the items of a group, in their order on the wire.
template <class A, class B, class Visit>
void ForEachGroupItem(std::size_t group, std::uint32_t type, A& a, B& b, Visit visit)
{
    using enum Coding;
    if (group == GroupA) {
        visit(0, Price, a.last, b.last);
        visit(1, Change, a.buyVolume, b.buyVolume);
        visit(2, Change, a.sellVolume, b.sellVolume);
        visit(3, Change, a.volume, b.volume);
        visit(4, Change, a.amount, b.amount);
        visit(5, Change, a.trades, b.trades);
        visit(6, Change, a.lastVolume, b.lastVolume);
        visit(7, Byte, a.indexByte, b.indexByte);
    } else if (group == GroupB) {
        visit(0, Price, a.previousClose, b.previousClose);
        visit(1, Price, a.open, b.open);
        visit(2, Price, a.high, b.high);
        visit(3, Price, a.low, b.low);
        visit(4, Price, a.upperLimit, b.upperLimit);
        visit(5, Price, a.lowerLimit, b.lowerLimit);
        visit(6, Wrapped, a.volumeRatioBase, b.volumeRatioBase);
        visit(7, Byte, a.tradingPhase, b.tradingPhase);
    } else if (group == GroupC) {
        for (std::size_t n = 0; n < 4; ++n)
            visit(n, Change, a.extension[n], b.extension[n]);
        for (int unused = 0; const std::size_t item : {4, 5})
            visit(item, Reserved, unused, unused);
        visit(6, Date, a.date, b.date);
        visit(7, Plain, a.largestTrade, b.largestTrade);
    } else {
        visit(0, Change, a.extension[4], b.extension[4]);
        if (ClassOf(type) == SecurityClass::Future)
            return;
        for (std::size_t n = 0; n < a.tradeFigures.size(); ++n)
            visit(1 + n, Change, a.tradeFigures[n], b.tradeFigures[n]);
        visit(5, Wrapped, a.extension[5], b.extension[5]);
    }
}

/// Calls `visit(item, field of a, field of b)` for the fixed fields of an info block.
template <class A, class B, class Visit>
void ForEachInfoItem(A& a, B& b, Visit visit)
{
    visit(0, a.tradingPhase, b.tradingPhase);
    for (std::size_t n = 0; n < a.info.size(); ++n)
        visit(1 + n, a.info[n], b.info[n]);
    for (std::size_t n = 0; n < a.codeTexts.size(); ++n)
        visit(4 + n, a.codeTexts[n], b.codeTexts[n]);
}
constexpr std::size_t ReservedInfoItem = 6, InfoTextItem = 7;

/// A contract's terms as the static values of the feed.
using StaticWords = std::array<std::int32_t, sizeof(OPTION_CONTRACT_INFO) / sizeof(std::int32_t)>;

/// The levels and the mask bytes of a level-count section, by the top two bits of its first byte.
struct LevelCountForm {
    std::size_t levels;
    unsigned maskBytes;
};
constexpr LevelCountForm LevelCountForms[] = {{3, 1}, {5, 2}, {10, 3}, {10, 3}};
constexpr std::size_t FirstLevelItem = 2;

/// The record at a position among a market's records; null when there is none.
template <class Record>
Record* RecordAt(std::span<Record> records, StockPosition position)
{
    return IndexOf(position) >= kFirstStockIndex && IndexOf(position) < std::ssize(records)
               ? &records[IndexOf(position)]
               : nullptr;
}

/// The data level from which a market has steps and queues.
constexpr int QueueLevelNeeded = 2;

/// The index of a market's summary.
constexpr int SummaryIndex = 1;

/// Outside Hong Kong a summary ends before its first empty entry, or with that of the other securities.
inline std::span<const MarketSummaryEntry> UsedEntries(const VQIndexSumRecord_Packet& summary, int market)
{
    for (std::size_t n = 0; n < summary.entries.size() && market != Market::HK; ++n)
        if (const int kind = summary.entries[n].kind; kind == 0 || kind == SecurityType::Other)
            return std::span(summary.entries).first(kind == 0 ? n : n + 1);
    return summary.entries;
}

}  // namespace tt::feed
