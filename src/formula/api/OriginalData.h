#pragma once

#include "formula/api/BarTable.h"
#include "formula/api/DrawingItems.h"
#include "formula/api/IndicatorDefinition.h"
#include "formula/api/LineValues.h"
#include "frameworkapi/quoteengine/Bars.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace tt::formula {

/// `chartMarker` of a calculation that belongs to a chart; only those get signals and drawings.
inline constexpr int kChartMarker = 1969;
inline constexpr int kMaxSeries = 48;
inline constexpr int kFillBandCount = 4;

/// The price of a bar that an indicator is computed from.
enum class PriceField : int { Open, High, Low, Close, Average, ChartPrice };

/// The member of a bar that holds the chosen price.
constexpr double analysisdata::*PriceMember(PriceField field)
{
    switch (field) {
    case PriceField::Open: return &analysisdata::open;
    case PriceField::High: return &analysisdata::high;
    case PriceField::Low: return &analysisdata::low;
    case PriceField::Average: return &analysisdata::average;
    case PriceField::ChartPrice: return &analysisdata::chartPrice;
    default: return &analysisdata::close;
    }
}

/// One computed line: a value per bar, valid from `begin` to `end` inclusive.
struct OutputSeries {
    int begin = 0;
    int end = 0;
    LineValues values;  ///< empty: the caller does not want this line
};

/// One bar of a fill band.
struct FillCell {
    static constexpr std::uint32_t kFilled = 0x80000000;

    float low = 0;
    float high = 0;
    std::uint32_t colorAndStyle = 0;

    /// Whether the band covers this bar.
    bool Filled() const { return (colorAndStyle & kFilled) != 0; }
    /// 0x00BBGGRR.
    std::uint32_t Color() const { return colorAndStyle & 0xFFFFFF; }
    /// The fill pattern, 1 to 25.
    int Style() const { return static_cast<int>(colorAndStyle >> 24 & 0x7F); }
};

/// What a signal stands for.
enum class SignalKind : std::uint8_t { FormulaMark, Buy, Sell, BuyTip, SellTip, Mark, Icon };

/// An arrow, tip, mark or icon at a bar.
struct Signal {
    int bar = 0;
    float price = 0;
    std::int32_t color = -1;            ///< -1: the default colour
    std::int32_t backgroundColor = -1;  ///< -1: none
    std::int16_t iconKind = 0;
    std::int16_t offset = 0;  ///< vertical, in pixels
    std::string text;
    std::string tipText;
    std::uint8_t align = 0;
    std::uint8_t style = 0;  ///< packed text style, as in the drawing items
    std::uint8_t font = 0;
    std::uint8_t fontSize = 12;
    SignalKind kind = SignalKind::FormulaMark;
    int tipSound = 0;  ///< 0: none
};

/// A note that a calculation leaves at a bar; the two integers are its writer's own.
struct UserMark {
    int bar = 0;
    int a = 0;
    int b = 0;
    double value = 0;
    std::string text;
};

/// What is to be calculated: the part of `originalData` that holds no array, and so is cheap to copy.
struct CalculationRequest {
    int key = 0;
    const analysis_LineProperty* definition = nullptr;  ///< not owned; may be null
    FixedText<16> code;
    FixedText<4> market;
    FixedText<16> securityName;
    std::uint8_t securityType = 0;   ///< the high nibble is the class
    std::uint8_t priceDecimals = 0;  ///< of the security
    bool reloaded = false;           ///< the chart has read its data again
    int period = Period::Day;
    int periodCount = 0;  ///< the n of n-minute or n-day bars
    PriceField priceField = PriceField::Close;
    std::uint8_t requestOption = 0;  ///< compared by the chart before it reads data again
    std::uint8_t readOption1 = 0;    ///< this and the next two go to `read_KData`
    std::uint8_t readOption2 = 0;
    int readParameter = 0;
    bool showVolume = false;  ///< the volume indicator of an index shows volume, not amount
    int securityFlags = 0;    ///< copied by the chart from its security record
    int startDate = 0;        ///< a formula reads the market index from this date on
    int chartMarker = 0;      ///< `kChartMarker` or 0
    std::array<analysis_InputDef, kMaxParameters> parameters{};
    std::array<double, kMaxSignalParameters> signalValues{};
    std::array<std::uint8_t, kMaxLines> lineShown{};
    int barCapacity = 0;       ///< values each wanted line has room for; at least the number of bars
    int todayDate = 0;         ///< date of today's bar while its session is open
    float sessionElapsed = 0;  ///< of today's session, 0 to 1
    int firstVisibleBar = 0;
    int lastVisibleBar = 0;
    int cursorBar = 0;
    int periodArgument = 0;  ///< handed to the formula interpreter by the chart
};

/// One calculation of an indicator or formula: request, bars and results. It owns all its arrays.
struct originalData : CalculationRequest, DrawingLists {
    BarTable bars;
    std::vector<analysisdata_gb> barsGb;  ///< one per bar, or empty
    std::vector<analysisdata_bb> barsBb;  ///< one per bar, or empty
    std::vector<analysisdata_ex> barsEx;  ///< one per trading day of an intraday series, or empty

    std::string message;     ///< error text of the last run
    std::vector<int> dates;  ///< of each value, for runs outside charts
    std::vector<int> times;  ///< likewise, for intraday periods
    int outputLineCount = 0;
    std::array<OutputSeries, kMaxSeries> series;
    std::vector<std::uint8_t> patternMarks;  ///< 1 where a candlestick pattern completes
    std::array<std::vector<FillCell>, kFillBandCount> fillBands;
    std::vector<Signal> signals;
    std::vector<UserMark> userMarks;

    /// The number of bars.
    int barCount() const { return static_cast<int>(bars.size()); }
    /// Whether signals and drawings are wanted.
    bool ForChart() const { return chartMarker == kChartMarker; }
    /// How many items a list of signals, marks or drawings takes; more are dropped.
    std::size_t ItemLimit() const { return bars.size() * 2 + 8; }

    /// Gives the first `count` lines zeroed values and the range of all bars. Call it before a calculation.
    void PrepareLines(int count)
    {
        barCapacity = std::max(barCapacity, barCount());
        outputLineCount = std::clamp(count, 0, kMaxSeries);
        for (int k = 0; k < outputLineCount; ++k) {
            series[k].values.assign(barCapacity, 0.0);
            series[k].begin = 0;
            series[k].end = barCount() - 1;
        }
    }

    /// Drops the signals, marks, fill bands and drawings of earlier runs.
    void ClearDrawings()
    {
        static_cast<DrawingLists&>(*this) = {};
        fillBands = {};
        signals.clear();
        userMarks.clear();
    }
};

}  // namespace tt::formula
