#pragma once

// The records of the star chart: its definitions, its fonts and colours, and the stars themselves.

#include "base/FixedText.h"
#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/quoteengine/Classes.h"
#include "frameworkapi/quoteengine/Quote.h"

#include <array>
#include <vector>

namespace tt::charts {

#pragma pack(push, 1)
/// The pen of a reference line or a grid, as it is saved.
struct StarPen {
    std::uint8_t width = 1;
    std::uint8_t style = 0;  ///< PS_ of DC.h
    std::uint8_t shown = 0;
    std::uint8_t reserved = 0;
};
static_assert(sizeof(StarPen) == 4);

/// A reference line's pen and colour.
struct StarLinePen {
    StarPen pen;
    COLORREF color = 0;
};
static_assert(sizeof(StarLinePen) == 8);

/// One axis of a definition's reference lines.
struct StarReferenceLines {
    static constexpr int kLines = 6;
    std::array<FixedText<16>, kLines> labels{};
    std::array<float, kLines> values{};
    std::array<StarLinePen, kLines> pens{};
};

/// A star chart: which fields lie on the axes, how they are scaled, and its reference lines.
struct VQSTAR_DEFINE {
    static constexpr int kNameCharacters = 15;
    FixedText<32> name;
    std::int32_t xField = Field::Volume;
    std::uint8_t reserved1[16] = {};
    std::int32_t yField = Field::Last;
    std::uint8_t reserved2[16] = {};
    std::uint8_t xLogarithmic = 0;
    std::uint8_t yLogarithmic = 0;
    std::uint8_t yLabelsRight = 0;  ///< labels of the horizontal lines at the right edge, else the left
    std::uint8_t xLabelsTop = 0;    ///< labels of the vertical lines at the top, else the bottom
    std::array<FixedText<16>, StarReferenceLines::kLines> xLabels{};
    std::array<FixedText<16>, StarReferenceLines::kLines> yLabels{};
    std::array<float, StarReferenceLines::kLines> xValues{};
    std::array<float, StarReferenceLines::kLines> yValues{};
    std::array<StarLinePen, StarReferenceLines::kLines> xPens{};
    std::array<StarLinePen, StarReferenceLines::kLines> yPens{};
};
#pragma pack(pop)
static_assert(sizeof(VQSTAR_DEFINE) == 412 && offsetof(VQSTAR_DEFINE, yField) == 52 &&
              offsetof(VQSTAR_DEFINE, xLabels) == 76 && offsetof(VQSTAR_DEFINE, xValues) == 268 &&
              offsetof(VQSTAR_DEFINE, xPens) == 316 && offsetof(VQSTAR_DEFINE, yPens) == 364);

/// The definitions that a new chart starts with: price, change, shares per holder and volume against float shares.
std::vector<VQSTAR_DEFINE> DefaultStarDefines();
/// Stores a name of at most `VQSTAR_DEFINE::kNameCharacters` bytes, never splitting a character.
void SetStarName(VQSTAR_DEFINE& definition, std::string_view name);

/// The fonts of a star chart.
struct VQSTAR_FONT {
    FontSetting title{20, 1, 0, "楷体_GB2312"};
    FontSetting axisValues{12};  ///< its height also sets the spacing of the ticks
    FontSetting axisNames{12};
    FontSetting areaMarks{12};  ///< reference-line labels and the area count
    VQLISTSET_FONT lists;
    FontSetting names{12};  ///< of the instruments beside their stars
};
static_assert(sizeof(VQSTAR_FONT) == 324 && offsetof(VQSTAR_FONT, names) == 288);

/// The colours of a star chart.
struct VQSTAR_COLOR {
    COLORREF title = 0x0000FF;
    COLORREF titleBack1 = 0xFFFFFF, titleBack2 = 0xFFFFFF;
    COLORREF frame = 0xFFFFFF, back = 0x000000;  ///< of the plot, today
    COLORREF rising = 0x0000FF, falling = 0x00FF00, level = 0xFF0000;
    COLORREF marked = 0x00FFFF, blinking = 0xFF00FF;
    COLORREF axisText = 0xFFFFFF, axisName = 0x00FFFF, axisBack = 0x000020, scaleLine = 0x808080;
    StarPen xGrid{1, 0, 1, 0};
    COLORREF xGridColor = 0x000040;
    StarPen yGrid{1, 0, 1, 0};
    COLORREF yGridColor = 0x000040;
    StarPen crossHair{1, 0, 1, 0};
    COLORREF crossHairColor = 0xFFFFFF;
    COLORREF indicatorText = 0x000000, indicatorBack = 0xFFFFFF, indicatorFrame = 0xFF0000;
    COLORREF areaCount = 0x000000, areaFill = 0x000000, areaFrame = 0x00FFFF;
    VQLISTSET_COLOR lists;
    COLORREF listRising = 0x0000FF, listFalling = 0x00FF00, listLevel = 0xFF0000;
    COLORREF listMarkedName = 0xFF00FF;
    COLORREF names = 0xC0C0C0;
    COLORREF pastFrame = 0x80FFFF, pastBack = 0x400000;  ///< of the plot, on a past day
};
static_assert(sizeof(VQSTAR_COLOR) == 220 && offsetof(VQSTAR_COLOR, lists) == 104 &&
              offsetof(VQSTAR_COLOR, listRising) == 192 && offsetof(VQSTAR_COLOR, pastBack) == 216);

/// Overwrites the defaults of a chart in a view that is not `ViewKind::Light`: the title band and the side lists turn
/// dark, and in a `ViewKind::Dark` view (the review view) the grid and the axis area too. Saved settings still win.
void SetStarViewDefaults(VQSTAR_COLOR& colors, VQLISTSET_SET& listSet, int viewKind);

/// One instrument on the chart.
struct VQSTAR_ITEM {
    StockPosition position = 0;
    FixedText<17> code;
    FixedText<25> name;
    FixedText<4> market;
    std::int32_t decimals = 0;
    float x = 0, y = 0;
    float last = 0, previousClose = 0;
    char trend = 0;            ///< 'u' or 'd'
    bool blinkMember = false;  ///< belongs to the blink class
    bool checked = false;      ///< shown: marked and blink rows can be switched off
    bool marked = false;       ///< a row of the info list that comes from the marked list
};

/// What the user added to a chart by hand, and the class that blinks.
struct StarMarks {
    std::vector<VQSTAR_ITEM> marked;  ///< "特显": always drawn large
    std::vector<VQSTAR_ITEM> blink;
};

/// The area that the user dragged out, and the zoomed ranges, in axis values.
struct StarArea {
    bool active = false;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};
struct StarZoom {
    bool active = false;
    float xMax = 0, xMin = 0, yMax = 0, yMin = 0;
};

}  // namespace tt::charts
