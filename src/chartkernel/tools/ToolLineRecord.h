#pragma once

#include "chartkernel/api/ChartRecords.h"
#include "frameworkapi/ui/GdiplusDraw.h"

#include <string>
#include <vector>

// The record of one drawing, as drawing objects edit it and schemes store it.
namespace tt::chartkernel {

/// Which kind of object shows a drawing.
enum class DrawingClass : std::uint8_t { Line, Mark, FreePen };

/// Bits of `dwFlags`.
namespace DrawingFlag {
inline constexpr std::uint32_t ExtendStart = 0x1, ExtendEnd = 0x4, Intersection = 0x10, Names = 0x20, Parameters = 0x40,
                               Values = 0x80, Shown = 0x100, Locked = 0x400, Curve = 0x80000000;
}

/// The date of an anchor that is not placed yet.
inline constexpr std::int32_t kNotPlaced = -1;

/// Values of `cAnchorSnap` and `snap`. On an indicator line 1 to n name its outputs instead.
namespace Snap {
enum : std::int8_t { Free, Open, High, Low, Close, GannAmplitude, GannAmount };
}

/// Where a drawing was made, what it is and how it looks.
struct DrawingHead {
    FixedText<4> szMarket;
    FixedText<8> szCode;
    std::int8_t cDateType = 0;  ///< the period
    FixedText<22> szLineName;   ///< of the indicator that it lies on
    std::uint8_t reserved = 0;
    std::uint8_t cPane = 0;
    DrawingClass cClass = DrawingClass::Line;
    std::uint8_t cSubKind = 0;  ///< of a mark: its symbol
    std::int8_t cLineType = 0;
    std::int32_t nLineKind = 0;
    GUID guidLine;
    std::int32_t nToolKind = 0;
    std::uint32_t dwFlags = 0;
    tagDRAWSTYLE drawStyle;
};
static_assert(sizeof(DrawingHead) == 92 && offsetof(DrawingHead, cPane) == 36 &&
              offsetof(DrawingHead, nToolKind) == 60);

/// The anchors of a line tool.
struct LineAnchors {
    /// The computed Gann tools keep their inputs in the slots of anchors that they do not have.
    static constexpr int kGannPeriods = 2, kGannAmplitude = 2, kGannAmount = 3;

    std::array<std::int32_t, 4> nAnchorDate{};
    std::array<std::uint16_t, 4> wOldAnchorTime{};  ///< 0xFFFF once moved into `nAnchorTime`
    std::array<float, 4> fAnchorValue{};
    std::array<std::int8_t, 4> cAnchorSnap{};
    std::int16_t nExtendStart = 0;
    std::int16_t nExtendEnd = 0;
    std::uint8_t cExtendStartMode = 0;  ///< 0 to the pane's edge, 1 by `nExtendStart`
    std::uint8_t cExtendEndMode = 0;
    std::uint8_t reserved[2] = {};
    std::array<std::int32_t, 4> nAnchorTime{};
    std::uint8_t reserved2[40] = {};
};
static_assert(sizeof(LineAnchors) == 108 && offsetof(LineAnchors, nAnchorTime) == 52);

/// The place and look of a mark.
struct MarkSettings {
    enum class TextMode : std::uint8_t { Hidden, Window, Tip };

    std::int32_t date = kNotPlaced;
    std::int32_t shownTime = 0;  ///< follows `time`
    float value = 0;
    TextMode textMode = TextMode::Hidden;
    FixedText<3> numberText;
    std::int8_t glyph = 0;  ///< 1 to 108; 0 shows `numberText`
    std::uint8_t reserved[3] = {};
    std::int32_t symbolWidth = 12;
    std::int32_t symbolHeight = 12;
    COLORREF backColor = 0xD7FFFF;
    COLORREF textColor = 0x0000FF;
    COLORREF markColor = 0x0000FF;
    FontSetting font;
    std::uint8_t reserved2[12] = {};
    std::int32_t time = 0;
    std::uint8_t reserved3[7] = {};
    std::uint8_t textPosition = 0;
    std::int8_t snap = Snap::Free;
    std::array<std::int8_t, 4> snapOffset{};  ///< pixels above the open, high, low and close
    std::uint8_t reserved4[3] = {};
};
static_assert(sizeof(MarkSettings) == 108 && offsetof(MarkSettings, font) == 40 && offsetof(MarkSettings, time) == 88);

/// The settings of a free pen.
struct PenSettings {
    std::int32_t maxPoints = -1;  ///< -1: as many as the user likes
    float upperPercent = 10;
    float lowerPercent = -10;
    tagDRAWSTYLE upperStyle;  ///< `shown` switches the line on
    tagDRAWSTYLE lowerStyle;
    std::uint8_t reserved[48] = {};
};
static_assert(sizeof(PenSettings) == 108);

/// One of the several lines of a tool.
struct VQKChartToolLine_Item {
    tagDRAWSTYLE style;
    float fRatio = 0;  ///< a ratio, an angle, a percentage or a multiple
};
static_assert(sizeof(VQKChartToolLine_Item) == 28);

/// One point of a free pen.
struct PenPoint {
    std::int32_t date = 0;
    std::int32_t time = 0;
    float value = 0;

    bool operator==(const PenPoint&) const = default;
};

/// In which other periods a drawing can be seen and moved.
struct PeriodSwitches {
    std::uint8_t bShowOnlyInDrawPeriod = 1;
    std::uint8_t bAdjustOnlyInDrawPeriod = 1;
};

/// One drawing. Of `anchors`, `mark` and `pen` only that of its class is used and stored.
struct VQKChartToolLine_Set : DrawingHead, PeriodSwitches {
    LineAnchors anchors;
    MarkSettings mark;
    PenSettings pen;
    std::vector<VQKChartToolLine_Item> items;
    std::vector<PenPoint> points;
    std::string strText;
    std::uint32_t dwMapPeriods = 0;  ///< bit n: also shown in period n

    /// Whether a chart of that period shows the drawing.
    bool ShowsIn(int period) const
    {
        const bool mapped = period >= 0 && period < 32 && (dwMapPeriods >> period & 1);
        return period == cDateType || (!bShowOnlyInDrawPeriod && mapped);
    }
};

}  // namespace tt::chartkernel
