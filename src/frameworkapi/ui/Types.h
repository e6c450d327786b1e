#pragma once

#include <algorithm>
#include <cstdint>

namespace tt {

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

/// A window's id. It is never reused, and 0 is no window.
using HWND = std::uint32_t;

/// A colour as 0x00BBGGRR.
using COLORREF = std::uint32_t;

/// The colour with these components, each 0 to 255.
constexpr COLORREF RGB(int red, int green, int blue)
{
    return static_cast<COLORREF>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}
/// The red component of a colour.
constexpr int GetRValue(COLORREF color)
{
    return static_cast<int>(color & 0xFF);
}
/// The green component of a colour.
constexpr int GetGValue(COLORREF color)
{
    return static_cast<int>(color >> 8 & 0xFF);
}
/// The blue component of a colour.
constexpr int GetBValue(COLORREF color)
{
    return static_cast<int>(color >> 16 & 0xFF);
}

/// Colours that need no further name.
namespace Color {
inline constexpr COLORREF Black = RGB(0, 0, 0), White = RGB(255, 255, 255), Gray = RGB(128, 128, 128),
                          Silver = RGB(192, 192, 192), Red = RGB(255, 0, 0), Green = RGB(0, 255, 0),
                          Blue = RGB(0, 0, 255), Yellow = RGB(255, 255, 0), Cyan = RGB(0, 255, 255),
                          Magenta = RGB(255, 0, 255);
}  // namespace Color

/// The colours of ordinary controls, for windows that draw their like.
inline constexpr COLORREF COLOR_WINDOW = Color::White, COLOR_WINDOWTEXT = Color::Black,
                          COLOR_BTNFACE = RGB(240, 240, 240), COLOR_BTNTEXT = Color::Black,
                          COLOR_BTNHIGHLIGHT = Color::White, COLOR_3DLIGHT = RGB(227, 227, 227),
                          COLOR_BTNSHADOW = RGB(160, 160, 160), COLOR_3DDKSHADOW = RGB(105, 105, 105),
                          COLOR_GRAYTEXT = RGB(109, 109, 109), COLOR_HIGHLIGHT = RGB(0, 120, 215),
                          COLOR_HIGHLIGHTTEXT = Color::White, COLOR_INFOBK = RGB(255, 255, 225),
                          COLOR_INFOTEXT = Color::Black;

/// A width and a height in pixels.
struct CSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;

    bool operator==(const CSize&) const = default;
};

/// A position in pixels.
struct CPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const CPoint&) const = default;
    constexpr CPoint operator+(CPoint other) const { return {x + other.x, y + other.y}; }
    constexpr CPoint operator-(CPoint other) const { return {x - other.x, y - other.y}; }
    constexpr CPoint operator-() const { return {-x, -y}; }
};

/// A rectangle whose right and bottom edges lie outside it. Operations return a changed copy.
struct CRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    /// The rectangle of a size whose top left corner is `origin`.
    static constexpr CRect At(CPoint origin, CSize size)
    {
        return {origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
    }
    /// The rectangle between two opposite corners, in either order.
    static constexpr CRect Between(CPoint a, CPoint b) { return CRect{a.x, a.y, b.x, b.y}.Normalized(); }

    bool operator==(const CRect&) const = default;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomLeft() const { return {left, bottom}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    constexpr CPoint CenterPoint() const { return {left + Width() / 2, top + Height() / 2}; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr bool Intersects(const CRect& other) const { return !Intersected(other).IsRectEmpty(); }
    constexpr bool Contains(const CRect& other) const { return Intersected(other) == other; }

    [[nodiscard]] constexpr CRect Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    [[nodiscard]] constexpr CRect Moved(CPoint by) const { return Moved(by.x, by.y); }
    [[nodiscard]] constexpr CRect Inflated(int dx, int dy) const { return Deflated(-dx, -dy); }
    [[nodiscard]] constexpr CRect Deflated(int dx, int dy) const { return Deflated(dx, dy, dx, dy); }
    /// Each edge moved inwards by its own amount.
    [[nodiscard]] constexpr CRect Deflated(int fromLeft, int fromTop, int fromRight, int fromBottom) const
    {
        return {left + fromLeft, top + fromTop, right - fromRight, bottom - fromBottom};
    }
    /// With the edges swapped where the width or height is negative.
    [[nodiscard]] constexpr CRect Normalized() const
    {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    /// The common part; all zero when there is none.
    [[nodiscard]] constexpr CRect Intersected(const CRect& other) const
    {
        const CRect common{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                           std::min(bottom, other.bottom)};
        return common.IsRectEmpty() ? CRect{} : common;
    }
    /// The smallest rectangle around both; an empty one does not count.
    [[nodiscard]] constexpr CRect United(const CRect& other) const
    {
        if (IsRectEmpty() || other.IsRectEmpty())
            return IsRectEmpty() ? other : *this;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }

    /// For layouts: takes a strip off one side of this rectangle and returns the strip.
    constexpr CRect CutTop(int height) { return {left, top, right, top += height}; }
    constexpr CRect CutLeft(int width) { return {left, top, left += width, bottom}; }
    constexpr CRect CutBottom(int height) { return {left, bottom -= height, right, bottom + height}; }
    constexpr CRect CutRight(int width) { return {right -= width, top, right + width, bottom}; }
};

/// A computed coordinate as a pixel: cut towards zero, kept within ±100,000,000, and 0 for NaN.
constexpr int ToPixel(double value)
{
    constexpr double limit = 1e8;
    return value == value ? static_cast<int>(std::clamp(value, -limit, limit)) : 0;
}

/// Two 16-bit halves in one message argument.
constexpr LPARAM MAKELPARAM(int low, int high)
{
    return static_cast<LPARAM>(static_cast<UINT>(low & 0xFFFF) | static_cast<UINT>(high & 0xFFFF) << 16);
}
/// The low half of a 32-bit value.
constexpr int LOWORD(LPARAM value)
{
    return static_cast<std::uint16_t>(value);
}
/// The high half of a 32-bit value.
constexpr int HIWORD(LPARAM value)
{
    return static_cast<std::uint16_t>(value >> 16);
}
/// A point as mouse messages carry it.
constexpr LPARAM PackPoint(CPoint point)
{
    return MAKELPARAM(point.x, point.y);
}
/// The point of a mouse message.
constexpr CPoint UnpackPoint(LPARAM value)
{
    return {static_cast<std::int16_t>(LOWORD(value)), static_cast<std::int16_t>(HIWORD(value))};
}

}  // namespace tt
