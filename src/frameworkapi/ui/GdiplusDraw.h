#pragma once

#include "frameworkapi/ui/DC.h"

#include <cstddef>
#include <vector>

namespace tt {

/// What ends a line.
enum class LineCap : std::uint8_t { None = 0, Round = 17, Square = 18, Arrow = 21 };

#pragma pack(push, 1)
/// The look of a drawn line or shape, as drawing schemes store it.
struct tagDRAWSTYLE {
    COLORREF color = Color::Black;
    std::uint8_t width = 1;
    std::uint8_t dash = PS_SOLID;
    std::uint8_t reserved6[2] = {};
    std::uint8_t headMark = 0;  ///< 255 in the kinds that end in a decoration; kept, not interpreted
    LineCap startCap = LineCap::None;
    LineCap endCap = LineCap::None;
    std::uint8_t opacity = 255;
    std::uint8_t capSize = 30;  ///< in tenths of the line width
    std::uint8_t smooth = 1;
    std::uint8_t shadow = 0;
    std::uint8_t reserved15 = 0;
    std::uint8_t shown = 1;  ///< for the owner of the style; drawing ignores it
    std::uint8_t cornerSize = 0;
    std::uint8_t fill = 0;
    std::uint8_t fillOpacity = 60;
    COLORREF fillColor = Color::Black;
};
#pragma pack(pop)
static_assert(sizeof(tagDRAWSTYLE) == 24 && offsetof(tagDRAWSTYLE, headMark) == 8 &&
              offsetof(tagDRAWSTYLE, endCap) == 10 && offsetof(tagDRAWSTYLE, capSize) == 12 &&
              offsetof(tagDRAWSTYLE, shown) == 16 && offsetof(tagDRAWSTYLE, fillColor) == 20);

/// Draws smooth, translucent figures and remembers the last one for hit tests. With a context that draws nowhere
/// (`CDC()`), it only remembers.
class TT_API CGdiplusDraw {
public:
    void DrawLine(CDC& dc, const tagDRAWSTYLE& style, CPoint from, CPoint to);
    /// Straight segments; the area between them is filled when the style says so.
    void DrawLines(CDC& dc, const tagDRAWSTYLE& style, std::span<const CPoint> points);
    /// A smooth curve through the points.
    void DrawCurve(CDC& dc, const tagDRAWSTYLE& style, std::span<const CPoint> points);
    void DrawPolygon(CDC& dc, const tagDRAWSTYLE& style, std::span<const CPoint> points);
    /// The outline runs through the rectangle's corners, which may be in any order.
    void DrawRectangle(CDC& dc, const tagDRAWSTYLE& style, const CRect& rect);
    /// Rounded by the style's corner size.
    void DrawRoundRect(CDC& dc, const tagDRAWSTYLE& style, const CRect& rect);
    void DrawEllipse(CDC& dc, const tagDRAWSTYLE& style, const CRect& rect);

    /// Whether the point lies on the outline of the last figure, at the width it was drawn with.
    bool IsTouchLastDrawn(CPoint point) const;

    /// A position between pixels.
    struct Vertex {
        double x = 0;
        double y = 0;
    };

private:
    void Draw(CDC& dc, const tagDRAWSTYLE& style, std::vector<Vertex> outline);

    std::vector<Vertex> m_outline;
    int m_width = 1;
};

}  // namespace tt
