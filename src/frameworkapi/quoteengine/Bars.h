// K-line bars, their side records, and the request that reads them.
#pragma once

#include "frameworkapi/quoteengine/BaseData.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tt {

struct stock_hq;
struct VQTickData_Packet;

/// The most bars that a reader asks for.
inline constexpr int kMaxBars = 6144;

/// One bar; arrays are ordered oldest first. Charts get volumes in lots and amounts in 10,000 yuan;
/// a raw read gives shares and yuan (hundreds of each for an index).
struct analysisdata {
    std::int32_t date = 0;
    std::int32_t time = 0;  ///< seconds of the day at which the bar ends
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double average = 0;
    double chartPrice = 0;      ///< worked out by the chart
    double previousClose = 0;   ///< what the bar's change is measured against
    double valuationPrice = 0;  ///< the close before any ex-rights adjustment
    double volume = 0;
    double amount = 0;
    std::int32_t tradeCount = 0;
    std::int32_t openInterest = 0;
    float buyShare = 0;  ///< 0 to 1
    std::uint16_t memberCount = 0;
    std::uint16_t advancers = 0;
    std::uint16_t decliners = 0;
    std::uint16_t unchanged = 0;
    float indexAverage = 0;  ///< an index's average member price, a future's settlement price
    float netValue = 0;
    float orderRatio = 0;  ///< intraday minutes only
    float advancersAmount = 0;
    float declinersAmount = 0;
    double cumulativeVolume = 0;  ///< written by the chart for its weighted layouts
    std::int32_t slot = 0;        ///< the chart's index of a compared bar; negative: the bar only fills the calendar
    std::int32_t reserved = 0;
};
static_assert(sizeof(analysisdata) == 144 && offsetof(analysisdata, volume) == 72 &&
              offsetof(analysisdata, advancersAmount) == 120);

/// The capital beside a bar, in 10,000 shares.
struct analysisdata_gb {
    float turnoverBase = 0;  ///< the bar's turnover, percent
    std::int32_t reserved = 0;
    double circulatingShares = 0;
    double totalShares = 0;
    double issuedShares = 0;
    double freeShares = 0;
    double yieldValue = 0;
    double marketValue = 0;  ///< of a bond: the compound yield
    double circulatingValue = 0;
};
static_assert(sizeof(analysisdata_gb) == 64 && offsetof(analysisdata_gb, circulatingShares) == 8 &&
              offsetof(analysisdata_gb, yieldValue) == 40);

/// The latest report at a bar, in 10,000 yuan; flows are scaled to a year.
struct analysisdata_bb {
    double netProfit = 0;
    double secondValue = 0;  ///< main income
    double mainProfit = 0;
    double cashFlow = 0;
    double netAssets = 0;
    double totalAssets = 0;
};
static_assert(sizeof(analysisdata_bb) == 48);

/// The references of one day of an intraday series.
struct analysisdata_ex {
    std::int32_t date = 0;
    std::int32_t referencePrice = 0;  ///< x 10000
    std::int32_t firstReferencePrice = 0;
    std::int32_t reserved = 0;
    double referenceVolume = 0;
    double reserved2 = 0;
};
static_assert(sizeof(analysisdata_ex) == 32);

/// Period ids.
namespace Period {
enum : int {
    SecondMap = -2,
    MinuteMap = -1,
    Tick = 0,
    Minute2 = 1,
    Minute5 = 2,
    Minute15 = 3,
    Minute30 = 4,
    Minute60 = 5,
    Day = 6,
    Week = 7,
    Month = 8,
    NMinutes = 9,
    Quarter = 10,
    HalfYear = 11,
    Year = 12,
    NDays = 13,
    NWeeks = 14,
    NMonths = 15,
    Second5 = 16,
    Second15 = 17,
    NSeconds = 18,
};
}

/// True for periods of a day or longer.
constexpr bool IsDayBased(int period)
{
    return period >= Period::Day && period <= Period::NMonths && period != Period::NMinutes;
}

/// Which days get a bar.
enum class TradingDayMode : std::int32_t { Traded, MarketDays, Weekdays, Calendar };

/// A bar period.
struct datetypedef {
    int period = Period::Day;
    int count = 1;         ///< the N of the N-minute, N-day, N-week, N-month and N-second periods
    int intradayDays = 0;  ///< earlier days of a minute map
    TradingDayMode tradingDays = TradingDayMode::Traded;

    bool operator==(const datetypedef&) const = default;
};

/// How prices are joined across dividends and share issues.
enum class ExRightsMode : std::int32_t {
    None,
    Forward,     ///< 除权: today's prices stand, earlier ones are adjusted
    FixedPoint,  ///< 定点含权: the prices of `exRightsDate` stand
    Backward,    ///< 全程含权: the first prices stand
    Manual,      ///< 手工除权: only the gap before `exRightsDate` is closed
};

/// A read of bars: the request, the caller's buffers and the results.
struct Mb1900KDataPacket {
    const stock_hq* quote = nullptr;  ///< names the security
    datetypedef period;
    ExRightsMode exRights = ExRightsMode::None;
    std::int32_t exRightsDate = 0;
    bool cleanPrice = false;       ///< bonds: without accrued interest
    bool rawUnits = false;         ///< shares and yuan
    bool withToday = true;         ///< false: only what is stored
    std::int32_t historyDate = 0;  ///< playback: nothing after this day, which is built from playedTicks if given
    std::span<const VQTickData_Packet> playedTicks;
    /// A chart on the window thread, which must not wait for the disk: today's minutes are those that
    /// GetVQDynMinuteDataAtOnce() gives, and the chart hears when they are whole.
    bool atOnce = false;

    std::span<analysisdata> bars;        ///< gets the newest bars that fit
    std::span<analysisdata_gb> capital;  ///< empty, or as long as `bars`
    std::span<analysisdata_bb> reports;  ///< the same

    int count = 0;
    std::vector<analysisdata_ex> days;  ///< of tick and minute-map reads
    std::vector<BaseData_FP> events;    ///< the security's dividends and issues
    float volumeTimeFactor = 0;         ///< the part of the trading day that has passed on volumeTimeDate
    std::int32_t volumeTimeDate = 0;
};

/// A bar as the history store, backup files and the feed hold it. Records may be cut short after 36
/// bytes or more; what is missing reads as 0. History.h converts to and from analysisdata.
struct StoredBar {
    std::uint32_t dateWord = 0;  ///< the date; bits 25-27 extend the amount, bits 28-31 the volume
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t close = 0;
    std::uint32_t volume = 0;  ///< in an index's day bar this word and the next change places
    std::uint32_t amount = 0;  ///< in day bars: tens
    std::int32_t trades = 0;
    std::int16_t minute = 0;     ///< 960 in day bars
    std::uint16_t buyShare = 0;  ///< ten-thousandths
    std::int32_t extra = 0;      ///< open interest, a fund's net value or a bond's accrued interest
    std::int32_t settlement = 0;
    std::uint32_t reserved[7] = {};
    std::array<std::uint16_t, 4> breadth{};  ///< members, advancers, decliners, unchanged
    std::int32_t averagePrice = 0;           ///< of an index's members, x 10000
    std::uint32_t advancersAmount = 0;
    std::uint32_t declinersAmount = 0;
    std::uint32_t reserved2[4] = {};

    std::int32_t date() const { return static_cast<std::int32_t>(dateWord & 0x1FF'FFFF); }
};
static_assert(sizeof(StoredBar) == 108 && offsetof(StoredBar, breadth) == 72);
inline constexpr int kMinStoredBarSize = 36;

}  // namespace tt
