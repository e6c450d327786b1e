#pragma once

#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Guid.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// The fonts, colours and switches of a chart, as its parameter store saves them.
namespace tt::chartkernel {

/// The built-in looks. Any other value means `kLookDos`.
inline constexpr int kLookWindows = 0, kLookDos = 1, kLookYiLing = 2;

/// A stored font.
using ChartFont = FontSetting;
static_assert(sizeof(ChartFont) == 36);

/// The fonts of a chart.
struct VQPRICE_KCHARTFONT {
    ChartFont title{18, 1, 0, "楷体_GB2312"};
    ChartFont lineName;
    ChartFont lineData{14, 0, 0, "Ms Sans Serif"};
    ChartFont valueAxis{14, 0, 0, "Ms Sans Serif"};
    ChartFont timeAxis{16, 0, 0, "Tahoma"};
    ChartFont yearAxis{16, 1, 0, "Tahoma"};
    ChartFont cursorValue{14, 0, 0, "Ms Sans Serif"};
    ChartFont cursorTime{14, 0, 0, "Ms Sans Serif"};
    ChartFont largeLabel{16, 0, 0, "宋体"};
    ChartFont largeValue{16, 1, 0, "Tahoma"};
    ChartFont information;

    /// All of them, for checks that treat them alike.
    std::array<ChartFont*, 11> All()
    {
        return {&title,       &lineName,   &lineData,   &valueAxis,  &timeAxis,   &yearAxis,
                &cursorValue, &cursorTime, &largeLabel, &largeValue, &information};
    }
};
static_assert(sizeof(VQPRICE_KCHARTFONT) == 396);

/// A stored pen with its switch.
struct ChartPen {
    std::uint8_t width = 1;
    std::uint8_t style = PS_SOLID;
    std::uint8_t shown = 1;
    std::uint8_t labelHidden = 0;  ///< price lines only
    COLORREF color = 0;

    /// The pen to draw with.
    CPen Pen() const { return {color, std::max<int>(width, 1), style}; }
};
static_assert(sizeof(ChartPen) == 8);

/// The two ends of a gradient.
using ChartGradient = GradientColors;

/// The colours of candles: of each direction the body and the stroke from high to low.
struct CandleColors {
    COLORREF rise = 0;
    COLORREF riseStroke = 0;
    COLORREF fall = 0;
    COLORREF fallStroke = 0;
    COLORREF flat = 0;
    COLORREF flatStroke = 0;
};

/// Indexes of the colours and widths of simulated bars.
namespace simulated_pen {
enum : int { Rise, Fall, Cross, Bar, TowerRise, TowerFall, Count };
}

/// Indexes of the price lines and of their tags on the value axis.
namespace price_mark {
enum : int { Last, Change, Issue, Rights1, Rights2, Rights3, Count = 8 };
}

/// The pens of the lines of one kind of related security.
struct RelatedPalette {
    std::array<COLORREF, 8> colors{0xC0C0C0, 0x00C0C0, 0xC0C000, 0xC000C0, 0xC0FFC0, 0xC0C0FF, 0xFFC0C0, 0xFFFFC0};
    std::array<std::uint8_t, 8> widths{2, 2, 2, 2, 2, 2, 2, 2};
    std::array<std::uint8_t, 8> styles{};
};

/// The frame and fill of a statistics box.
struct StatisticBoxColors {
    COLORREF frame = 0;
    COLORREF fill = 0;
};

/// The colours and pens of a chart.
struct VQPRICE_KCHARTCOLOR {
    COLORREF titleText = 0;
    ChartGradient titleBack;  ///< also behind the information box
    ChartGradient tipBack;
    COLORREF text = 0;  ///< in the panes
    COLORREF yearText = 0;
    ChartGradient axisBack;  ///< of the value and date axes
    COLORREF axisText = 0;
    ChartGradient back;  ///< of the panes
    COLORREF frame = 0;  ///< borders and ticks
    ChartPen horizontalGrid;
    ChartPen timeGrid;
    ChartPen cursor;  ///< `shown`: the cursor follows the mouse
    COLORREF cursorText = 0;
    COLORREF cursorBack = 0;
    COLORREF tipTitle = 0;
    COLORREF tipText = 0;
    COLORREF dateText = 0;
    CandleColors candles;
    std::array<COLORREF, simulated_pen::Count> simulated{};
    ChartPen simulatedSeparator;
    StatisticBoxColors rangeBox;
    StatisticBoxColors valueBox;
    COLORREF historyBoundary = 0;
    COLORREF volumeProfile = 0;
    std::array<ChartPen, price_mark::Count> priceLines{};  ///< the colour is also the tag's background
    std::array<COLORREF, price_mark::Count> priceTagText{};
    std::array<std::uint8_t, price_mark::Count> priceTagShown{};
    CandleColors candles3D;
    RelatedPalette derived;
    RelatedPalette related;
    RelatedPalette underlying;
    COLORREF cursorBack2 = 0;
    ChartPen daySeparator;
    ChartPen sessionSeparator;
    std::int32_t frameWidth = 1;
};
static_assert(sizeof(VQPRICE_KCHARTCOLOR) == 472 && offsetof(VQPRICE_KCHARTCOLOR, horizontalGrid) == 52 &&
              offsetof(VQPRICE_KCHARTCOLOR, candles) == 96 && offsetof(VQPRICE_KCHARTCOLOR, priceLines) == 176 &&
              offsetof(VQPRICE_KCHARTCOLOR, candles3D) == 280 && offsetof(VQPRICE_KCHARTCOLOR, cursorBack2) == 448);

/// How candles are drawn.
enum class CandleStyle : std::uint8_t { Hollow = 0, Solid = 1, AveragePrice = 2, ThreeD = 4 };

/// The switches of a chart's look.
struct VQPRICE_KCHARTSWITCH {
    CandleStyle candleStyle = CandleStyle::Hollow;
    std::uint8_t showSimulated = 1;
    std::uint8_t showExpiredSimulated = 0;
    std::uint8_t fresh = 1;  ///< cleared once a chart has taken the store over
    std::uint8_t extremeLabels = 0;
    std::array<std::uint8_t, simulated_pen::Count> simulatedWidths{};
    std::uint8_t rangeBoxDotted = 0;
    std::uint8_t valueBoxDotted = 0;
    std::uint8_t gridLines = 0;
    std::uint8_t adjustAverages = 0;       ///< moving averages allow for ex-rights days, and break there
    std::uint8_t flatByPreviousClose = 0;  ///< a doji takes the colour of its move
};
static_assert(sizeof(VQPRICE_KCHARTSWITCH) == 16 && offsetof(VQPRICE_KCHARTSWITCH, gridLines) == 13);

/// The pens of an indicator's output lines.
struct LinePens {
    std::array<COLORREF, 16> m_crLine{0x0000FF, 0x008000, 0xFF0000, 0xFF00FF, 0x000000, 0x000080, 0xC08000, 0x404040,
                                      0x00E1FF, 0xE1E100, 0xFF8000, 0x800080, 0x008000, 0x008080, 0x0080C0, 0x40A4A4};
    std::array<std::uint8_t, 16> m_nLineWidth{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<std::uint8_t, 16> m_nLineStyle{};  ///< `formula::DrawStyle`s
};

/// The colours of one indicator; in a parameter store, those that an indicator starts with.
struct analysis_SetColor {
    std::int32_t reserved = 0;
    std::int32_t key = 0;
    GUID guid;
    std::int8_t type = 0;
    std::uint8_t reserved2 = 0;
    std::int8_t subKind = 0;
    std::int8_t order = 0;
    std::uint8_t reserved3[3] = {};
    std::int8_t period = 6;
    ChartGradient back;
    ChartGradient axisBack;
    COLORREF frame = 0;
    COLORREF text = 0;
    ChartPen horizontalGrid;
    ChartPen timeGrid;
    LinePens pens;
    ChartPen daySeparator;
    ChartPen sessionSeparator;
};
static_assert(sizeof(analysis_SetColor) == 184 && offsetof(analysis_SetColor, pens) == 72);

}  // namespace tt::chartkernel
