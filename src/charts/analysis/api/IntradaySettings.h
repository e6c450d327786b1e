/*
 * Defines three plain records for an intraday chart: its fonts, its colours with line styles, and
 * its switches and measures. LineSetting, TrendColors and BigTradeDefinition are building blocks
 * nested in them, and SubChart gives the order of the arrays that hold one entry per lower-pane
 * line. Besides default values there is only a little logic: TrendColors::Of picks a colour and
 * AverageLine picks a switch. Since the records' bytes are what gets stored, the static_asserts
 * pin sizes and key offsets, and a new field has to take its room from a reserved one.
 */
#pragma once

// The look of intraday charts. Hosts copy and save these records as they are. The defaults are the light style's.

#include "frameworkapi/controls/ColorSets.h"

#include <array>

namespace tt::charts {

// `kDigits` is static and takes no room in the record. `information` is the one font that keeps
// FontSetting's own defaults.
struct VQPRICE_RCHARTFONT {
    static constexpr FontSetting kDigits{16, 1, 0, "Tahoma"};

    FontSetting title = kDigits, quoteCaption = kDigits, quoteValue = kDigits;
    FontSetting axisValue = kDigits, timeAxis = kDigits, dateAxis = kDigits;
    FontSetting information;
};
// Seven fonts in 252 bytes make 36 bytes each, so a change to FontSetting itself also stops the
// build here.
static_assert(sizeof(VQPRICE_RCHARTFONT) == 252);

// The four single bytes fill the room before the colour, so the record has no unnamed padding and
// `spare` is saved as a defined zero.
struct LineSetting {
    std::uint8_t width = 1;
    std::uint8_t style = 0;  ///< PS_SOLID ...
    std::uint8_t shown = 1;
    std::uint8_t spare = 0;
    COLORREF color = 0;
};
static_assert(sizeof(LineSetting) == 8);

// A COLORREF is 0x00BBGGRR, so these defaults are red for a rise, green for a fall and blue for no
// change.
struct TrendColors {
    COLORREF rise = 0x0000FF, fall = 0x008000, level = 0xFF0000;

    // Takes a difference, not a price. Zero gives `level`, and so does a NaN, because both
    // comparisons fail for it.
    COLORREF Of(double change) const { return change > 0 ? rise : change < 0 ? fall : level; }
};

/// What the lower pane of a small chart shows.
enum class SubChart : std::uint8_t {
    // Volume has no entry in a BySubChartLine array, so a line's index is its value less one:
    // VolumeRatio is 2 and has entry 1. Reordering these values would change the meaning of saved
    // records.
    Volume,
    VolumePerTrade,
    VolumeRatio,
    BuyRatio,
    OrderRatio,
    InterestOrBreadth,
    RiseRatio
};
/// One entry for each SubChart after Volume.
template <class T>
using BySubChartLine = std::array<T, 6>;

// A number in a reserved field's name is its byte offset here: `reserved140` follows `volume`,
// which takes 12 bytes from 128.
struct VQPRICE_RCHARTCOLOR {
    static constexpr BySubChartLine<COLORREF> kSubLines{0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF};
    // The first element must name its type: a bare brace there would be taken for the array inside
    // std::array, and the list would not compile.
    static constexpr std::array<LineSetting, 8> kOverlayLines{LineSetting{.color = 0xC000C0},
                                                              {.color = 0x008080},
                                                              {.color = 0x800000},
                                                              {.color = 0x0080FF},
                                                              {.color = 0x808000},
                                                              {.color = 0x800080},
                                                              {.color = 0x408000},
                                                              {.color = 0x000080}};

    COLORREF outside1 = 0xF6F6F6, outside2 = 0xF6F6F6;
    TextColors title{0x0000FF, 0xFFFFFF, 0xEAEAEA};
    TextColors quoteLine{0, 0xFFFFFF, 0xEAEAEA};
    COLORREF border = 0;
    TrendColors priceLabels;
    COLORREF volumeLabels = 0, timeLabels = 0, dateLabels = 0;

    // The minute map
    COLORREF back1 = 0xFFFFFF, back2 = 0xFFFFFF;
    LineSetting priceGrid{.color = 0xA0A0A0};
    LineSetting previousClose{.color = 0x404040};
    // Members left out of the braces keep LineSetting's defaults, so this line is solid, shown and
    // black.
    LineSetting splitLine{.width = 2};
    // Style 2 is PS_DOT.
    LineSetting timeGrid{.style = 2, .color = 0x808080};
    LineSetting sessionLine{.color = 0x404040};
    LineSetting dayLine{.width = 2, .color = 0x404040};
    TrendColors priceLine;
    TrendColors volume;
    COLORREF reserved140[3] = {};
    TrendColors lead;  ///< `level` is its line
    COLORREF averageLine = 0xFF0000;
    COLORREF movingAverage = 0x0000FF;
    BySubChartLine<COLORREF> subLines = kSubLines;
    COLORREF reserved196 = 0x0000FF;
    COLORREF netValueLine = 0x0000FF;
    COLORREF reserved204[2] = {};
    LineSetting cursor{.color = 0x000080};

    // The tick chart
    COLORREF tickBack1 = 0xFFFFFF, tickBack2 = 0xFFFFFF;
    LineSetting tickPriceGrid{.color = 0xA0A0A0};
    LineSetting tickPreviousClose{.color = 0x404040};
    LineSetting reserved244;
    LineSetting tickTimeGrid{.style = 2, .color = 0x808080};
    TrendColors tickPriceLine;
    COLORREF tickAverageLine = 0xFF0000;
    TrendColors tickVolume;  ///< buy, sell, unknown
    BySubChartLine<COLORREF> tickSubLines = kSubLines;
    COLORREF reserved312[2] = {};
    LineSetting tickCursor{.color = 0x000080};

    // The second tick chart
    COLORREF secondBack1 = 0xFFFFFF, secondBack2 = 0xFFFFFF;
    // Seventeen colours take 68 bytes from 336, which puts `secondCursor` at 404.
    COLORREF reserved336[17] = {};
    LineSetting secondCursor{.color = 0x000080};
    COLORREF reserved412[8] = {};

    COLORREF stripBuy = 0x0000FF, stripSell = 0x008000, stripFrame = 0xFFFFFF;
    COLORREF back3 = 0xFFFFFF;
    TextColors priceMarker{0, 0x4040FF, 0xC0C0FF};
    /// The lines of the securities laid over a small chart: derivatives, related, underlying.
    std::array<LineSetting, 8> derivativeLines = kOverlayLines;
    // Each set of eight lines takes 64 bytes, so the three start at 472, 536 and 600. Another line
    // in one set would move all that follows.
    std::array<LineSetting, 8> relatedLines = kOverlayLines;
    std::array<LineSetting, 8> underlyingLines = kOverlayLines;
    COLORREF tickTipBack1 = 0xFFFFFF, tickTipBack2 = 0xEAEAEA;
    COLORREF secondTipBack1 = 0xFFFFFF, secondTipBack2 = 0xEAEAEA;
    COLORREF tipBack1 = 0xFFFFFF, tipBack2 = 0xEAEAEA;
    COLORREF information = 0;
};
// The offsets checked in between tell which section has shifted, even when two changes cancel out
// in the total size.
static_assert(sizeof(VQPRICE_RCHARTCOLOR) == 692 && offsetof(VQPRICE_RCHARTCOLOR, priceLine) == 116 &&
              offsetof(VQPRICE_RCHARTCOLOR, cursor) == 212 && offsetof(VQPRICE_RCHARTCOLOR, tickCursor) == 320 &&
              offsetof(VQPRICE_RCHARTCOLOR, stripBuy) == 444 && offsetof(VQPRICE_RCHARTCOLOR, derivativeLines) == 472 &&
              offsetof(VQPRICE_RCHARTCOLOR, underlyingLines) == 600 &&
              offsetof(VQPRICE_RCHARTCOLOR, tickTipBack1) == 664);

/// What counts as a big trade.
struct BigTradeDefinition {
    enum Kind : std::uint8_t { ByAverage, ByTurnover, ByVolume, ByAmount };

    // Each kind has its own threshold below, so all four values survive a change of kind.
    Kind kind = ByAverage;
    // Names the padding before the first float, so that these bytes are saved as zeros.
    std::uint8_t reserved[3] = {};
    float timesAverage = 2;
    // 0.1 per mille is one part in 10,000.
    float turnoverPerMille = 0.1f;
    float lots = 500;
    // The default of 500 therefore stands for 5,000,000 yuan.
    float amount = 500;  ///< in 10,000 yuan
};

struct VQPRICE_RCHARTSET {
    enum Scale : std::uint8_t { Automatic, HighLow, Limits, Custom };
    /// The full chart shows its trade list for SecondTicks.
    enum Mode : std::uint8_t { Minutes, Ticks, SecondTicks, Trades, BigTrades, PriceVolume };

    float priceShare = 0.65f;  ///< of the chart's height
    // Only the first three values are listed; the other four are zero.
    float reserved4[7] = {0, 0.5f, 0.25f};
    std::uint8_t borderWidth = 1;
    std::uint8_t hideVolumePane = 0, hidePriceLabels = 0, hideTimeLabels = 0;
    std::uint8_t priceWidth = 2, averageWidth = 1, volumeWidth = 2, leadWidth = 2, movingAverageWidth = 2;
    // One width per line in SubChart order without Volume, as in the colour record's `subLines`.
    BySubChartLine<std::uint8_t> subLineWidths{1, 1, 1, 1, 1, 1};
    std::uint8_t reserved47 = 1;
    std::uint8_t netValueWidth = 1;
    std::uint8_t earlierDays = 0;  ///< 0 to 9
    std::uint8_t showAverage = 0, showIndexAverage = 0;
    std::uint8_t tickPriceWidth = 0, tickAverageWidth = 0, tickVolumeWidth = 0;
    BySubChartLine<std::uint8_t> tickSubLineWidths{};
    std::uint8_t reserved61[47] = {};
    std::uint8_t showTitle = 0, showBuySellStrip = 0, showQuotes = 0, showQuoteCaptions = 0;
    std::uint8_t reserved112 = 0;
    SubChart subChart = SubChart::Volume;
    std::uint8_t reserved114 = 0;
    std::uint8_t showLead = 0;
    std::int16_t movingAverageMinutes = 5;
    std::int16_t tickMovingAverage = 0;
    std::uint8_t reserved120 = 0;
    Scale scale = Automatic;
    // Not interchangeable with IntradayMode, which has no SecondTicks: Trades is 3 here but 2
    // there, so a plain cast between them picks the wrong mode from there on.
    Mode mode = Minutes;
    std::uint8_t showTabs = 0;
    float customPercent = 0;
    std::uint8_t tickScrollBar = 0, secondScrollBar = 0;
    // Fills 130 and 131, so that the 32-bit `tickPoints` starts at 132, a multiple of four.
    std::uint8_t reserved130[2] = {};
    std::int32_t tickPoints = 0, secondPoints = 0;
    std::uint8_t showPriceMarker = 1;
    std::uint8_t overlayDerivative = 0, overlayUnderlying = 0, overlayRelated = 0;
    // Hidden by default, unlike other lines, whose `shown` starts at 1.
    LineSetting priceVolumeMap{.shown = 0, .color = 0x404040};
    BigTradeDefinition bigTrade;
    std::uint8_t showAuction = 0;
    std::uint8_t showMovingAverage = 0;
    std::uint8_t showNetValue = 0;
    std::uint8_t level2WindowsShown = 0, marketStatisticsShown = 0;
    std::uint8_t dailyAverage = 0;
    std::uint8_t showInformation = 0;
    std::uint8_t reserved179 = 0;

    /// The average line's switch: indexes have one of their own.
    std::uint8_t& AverageLine(bool index) { return index ? showIndexAverage : showAverage; }
    // Returns a copy, while the overload above returns a reference through which a caller can flip
    // the switch in place.
    std::uint8_t AverageLine(bool index) const { return index ? showIndexAverage : showAverage; }
};
// `mode` at 122 and `bigTrade` at 152 guard the runs of single bytes, where an added switch could
// otherwise vanish into padding.
static_assert(sizeof(VQPRICE_RCHARTSET) == 180 && offsetof(VQPRICE_RCHARTSET, earlierDays) == 49 &&
              offsetof(VQPRICE_RCHARTSET, subChart) == 113 && offsetof(VQPRICE_RCHARTSET, mode) == 122 &&
              offsetof(VQPRICE_RCHARTSET, bigTrade) == 152);

}  // namespace tt::charts
