#pragma once

// What the drawing functions of a formula leave in a calculation record for the chart to paint.
// Bars are indexes into the record's bars; colours are 0x00BBGGRR.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tt::formula {

/// The background colour of an item that has none.
inline constexpr std::int32_t kNoBackground = -1;

/// COLORNULL: the colour that paints nothing.
inline constexpr std::int32_t kNullColor = 0xFFFFFE;

/// The value on the bars of a DRAWLINE output that no segment covers.
inline constexpr double InvalidValue = 1.8374403900871475e19;

/// The style byte of a text, number or mark: flicker, bold and the decimals of a number.
constexpr std::uint8_t PackTextStyle(int precision, bool flicker, bool bold)
{
    return static_cast<std::uint8_t>(static_cast<unsigned>(precision) << 2 | (flicker ? 1 : 0) | (bold ? 2 : 0));
}

/// How a text or number is lettered.
struct TextLook {
    std::int32_t color = 0;
    std::int32_t backgroundColor = kNoBackground;
    std::uint8_t align = 0;  // ALIGNn
    std::uint8_t style = 0;  // see PackTextStyle
    std::uint8_t font = 1;   // 1 宋体, 2 楷体_GB2312, 3 黑体; 0 when the formula names none
    std::uint8_t fontSize = 12;

    bool Flickers() const { return style & 1; }
    bool IsBold() const { return style & 2; }
    int Precision() const { return style >> 2; }
};

/// DRAWTEXT and DRAWFLAGTEXT, at a bar and price. DRAWTEXTABS (pixels) and DRAWTEXTREL (thousandths
/// of the pane) keep their position in the first two fields: read them with X() and Y().
struct DrawTextItem {
    int bar = 0;
    int offset = 0;  // vertical, in pixels
    float price = 0;
    std::string text;
    TextLook look;

    int X() const { return bar; }
    int Y() const { return offset; }
};

/// DRAWNUMBER; its decimals are `look.Precision()`.
struct DrawNumberItem {
    int bar = 0;
    int offset = 0;
    float price = 0;
    float number = 0;
    TextLook look;
};

/// DRAWICON. Icons -1 to -17 are drawn marks, 1 to 60 are pictures.
struct DrawIconItem {
    int bar = 0;
    float price = 0;
    int icon = 0;
    int offset = 0;
    std::int32_t color = 0;
    std::uint8_t align = 0;
};

/// The pen of a drawn line.
struct DrawPen {
    std::int32_t color = 0;
    int thickness = 1;
};

/// DRAWLINE: a straight line between two bars.
struct DrawLineSegment {
    int startBar = 0;
    int endBar = 0;
    float startPrice = 0;
    float endPrice = 0;
    int expand = 0;  // how the line is extended past its ends
    DrawPen pen;
};

/// PARTLINE: one unbroken piece, with a price for each bar from the first to the last.
struct PartLineItem {
    int firstBar = 0;
    int lastBar = 0;
    std::vector<float> prices;
    DrawPen pen;
};

/// POLYLINE: at least two vertices, in bar order.
struct PolylineItem {
    struct Vertex {
        int bar = 0;
        float price = 0;
    };
    std::vector<Vertex> vertices;
    DrawPen pen;
};

/// VERTLINE.
struct VertLineItem {
    int bar = 0;
    DrawPen pen;
};

/// One stick between two prices. A width of 10 is the spacing of the bars.
struct StickItem {
    int bar = 0;
    float price1 = 0;
    float price2 = 0;
    float width = 0;
};

/// One stick of POLYSTICK.
struct PolyStickItem : StickItem {
    int segments = 0;  // colour blocks; -1 is a gradient
};

/// The sticks of one STICKLINE call.
struct StickGroup {
    std::int32_t color = 0;
    int empty = 0;  // 1: hollow
    std::vector<StickItem> sticks;
};

/// The sticks of one STICKBAR call.
struct StickBarGroup {
    std::int32_t color1 = 0;
    std::int32_t color2 = 0;
    std::vector<StickItem> sticks;
};

/// The sticks of one POLYSTICK call.
struct PolyStickGroup {
    std::int32_t color1 = 0;
    std::int32_t color2 = 0;
    std::vector<PolyStickItem> sticks;
};

/// What DRAWGBK or DRAWBKBMP asked for.
enum class BackgroundKind : std::int32_t { None, LeftToRight, TopToBottom, Picture };

/// Bits of `DrawingLists::markFlags`: which extremes of the visible bars DRAWMARKK wants marked.
inline constexpr int kMarkHighest = 1;
inline constexpr int kMarkLowest = 2;

/// Everything that one run drew, in the order of the calls. A run appends to what is there.
struct DrawingLists {
    std::vector<DrawTextItem> texts;
    std::vector<DrawTextItem> absoluteTexts;
    std::vector<DrawTextItem> relativeTexts;
    std::vector<DrawTextItem> flagTexts;
    std::vector<DrawIconItem> icons;
    std::vector<DrawLineSegment> segments;
    std::vector<DrawNumberItem> numbers;
    std::vector<PartLineItem> partLines;
    std::vector<PolylineItem> polyLines;
    std::vector<StickGroup> stickLines;
    std::vector<StickBarGroup> stickBars;
    std::vector<PolyStickGroup> polySticks;
    std::vector<VertLineItem> vertLines;
    BackgroundKind backgroundKind = BackgroundKind::None;
    std::string backgroundImage;  // at most 63 bytes
    std::array<std::int32_t, 2> backgroundColors{};
    int markFlags = 0;
};

}  // namespace tt::formula
