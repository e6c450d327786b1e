#pragma once

#include "base/Export.h"
#include "frameworkapi/ui/Bitmap.h"
#include "frameworkapi/ui/Types.h"

#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

namespace tt {

class CWnd;
namespace platform {
class FontFace;
}

/// Pen styles.
inline constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5;

/// What lines and outlines are drawn with: `CPen{color}`, `CPen{color, 2}`, `CPen{color, 1, PS_DOT}`.
struct CPen {
    COLORREF color = Color::Black;
    int width = 1;
    int style = PS_SOLID;
};
/// Draws no outline.
inline constexpr CPen NULL_PEN{.style = PS_NULL};

/// Brush patterns: six hatches, a solid fill and no fill.
inline constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
                     HS_DIAGCROSS = 5, HS_SOLID = 6, HS_NULL = 7;

/// What shapes are filled with: `CBrush{color}`, `CBrush{color, HS_CROSS}`.
struct CBrush {
    COLORREF color = Color::White;
    int pattern = HS_SOLID;
};
/// Leaves the inside alone.
inline constexpr CBrush NULL_BRUSH{.pattern = HS_NULL};

/// Font styles.
namespace FontStyle {
inline constexpr UINT Regular = 0, Bold = 1, Italic = 2, Underline = 4;
}

/// A font; as cheap to copy as a pointer. In 宋体, the other Chinese faces and Fixedsys a text is `height` pixels high,
/// a Chinese character as wide, and any other character half that, rounded up. Other faces are proportional.
/// Symbol faces are not served: write "→", "↑" and "↓".
class TT_API CFont {
public:
    /// 宋体, 12 pixels high.
    CFont();
    /// The sign of `height` is ignored, and 0 means 12. An empty face is 宋体.
    explicit CFont(int height, UINT style = FontStyle::Regular, std::string_view face = {});

    bool operator==(const CFont&) const = default;
    /// The height of a line of text.
    int Height() const;
    /// The `FontStyle` flags.
    UINT Style() const;
    /// The face that was asked for.
    std::string_view Face() const;
    /// The width of a line of text. Needs no window.
    int TextWidth(std::string_view text) const;
    /// For the platform layer.
    platform::FontFace& Glyphs() const { return *m_face; }

private:
    platform::FontFace* m_face;
};

/// How `DrawText` lays text out. Without DT_SINGLELINE a line feed starts a new line. '&' is an ordinary character.
inline constexpr UINT DT_LEFT = 0, DT_TOP = 0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
                      DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_NOCLIP = 0x100, DT_END_ELLIPSIS = 0x8000;
/// One line, centred vertically: the text of a cell or label.
inline constexpr UINT DT_CELL_LEFT = DT_SINGLELINE | DT_VCENTER, DT_CELL_CENTER = DT_CELL_LEFT | DT_CENTER,
                      DT_CELL_RIGHT = DT_CELL_LEFT | DT_RIGHT;
/// Which point of the text `TextOut` is given.
inline constexpr UINT TA_LEFT = 0, TA_TOP = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8;
/// How a pen or brush combines with the pixels under it. All sixteen operations, 1 to 16, work.
inline constexpr int R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4, R2_MASKPENNOT = 5,
                     R2_NOT = 6, R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11,
                     R2_MERGENOTPEN = 12, R2_COPYPEN = 13, R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16;

/// Draws on a window, a picture or a page. Lines are not smoothed; a line's end point and a rectangle's right and
/// bottom edges are left out. Any number of contexts can draw on the same pixels, and a copy of a context is one
/// more, with its own state: `CDC local = dc;` is the way to change pen, clip or operation for a few lines.
class TT_API CDC {
public:
    /// Draws nowhere, but measures text.
    CDC() = default;
    /// Draws on a window's own pixels, at any time and whether it is visible or not.
    explicit CDC(const CWnd& window);
    /// Draws on a picture.
    explicit CDC(const CBitmap& bitmap);

    // State. Each setter returns the previous value.

    CPen SelectObject(const CPen& pen) { return std::exchange(m_pen, pen); }
    CBrush SelectObject(const CBrush& brush) { return std::exchange(m_brush, brush); }
    CFont SelectObject(const CFont& font) { return std::exchange(m_font, font); }
    COLORREF SetTextColor(COLORREF color) { return std::exchange(m_textColor, color); }
    UINT SetTextAlign(UINT align) { return std::exchange(m_textAlign, align); }
    /// Applies to pens and brushes, not to text, pictures or `FillSolidRect`.
    int SetROP2(int operation) { return std::exchange(m_operation, operation); }
    /// Where (0, 0) lies on the pixels.
    CPoint SetViewportOrg(CPoint origin) { return std::exchange(m_origin, origin); }
    const CPen& GetPen() const { return m_pen; }
    const CBrush& GetBrush() const { return m_brush; }
    const CFont& GetFont() const { return m_font; }

    // Clipping

    /// Narrows what can be drawn on.
    void IntersectClipRect(const CRect& rect) { m_clip = m_clip.Intersected(rect.Moved(m_origin)); }
    /// A copy of this context that draws only inside `rect`.
    [[nodiscard]] CDC Clipped(const CRect& rect) const;
    /// What can be drawn on.
    CRect GetClipBox() const;
    /// Whether drawing in `rect` would show at all.
    bool RectVisible(const CRect& rect) const { return GetClipBox().Intersects(rect); }

    // Lines, with the pen

    void MoveTo(CPoint point) { m_position = point; }
    void MoveTo(int x, int y) { MoveTo({x, y}); }
    void LineTo(CPoint point) { Line(std::exchange(m_position, point), point); }
    void LineTo(int x, int y) { LineTo({x, y}); }
    void Line(CPoint from, CPoint to) { Line(from, to, m_pen); }
    /// A line with a pen of its own: `dc.Line(a, b, {color})`.
    void Line(CPoint from, CPoint to, const CPen& pen);
    void Polyline(std::span<const CPoint> points);
    void Polyline(std::initializer_list<CPoint> points) { Polyline(std::span(points.begin(), points.end())); }
    void SetPixel(CPoint point, COLORREF color);
    /// Black outside the pixels.
    COLORREF GetPixel(CPoint point) const;

    // Shapes, outlined with the pen and filled with the brush

    void Rectangle(const CRect& rect);
    void Ellipse(const CRect& rect);
    /// Filled by the alternate rule.
    void Polygon(std::span<const CPoint> points);
    void Polygon(std::initializer_list<CPoint> points) { Polygon(std::span(points.begin(), points.end())); }

    // Rectangles in colours of their own

    void FillSolidRect(const CRect& rect, COLORREF color);
    /// Fills with a brush, through the raster operation.
    void FillRect(const CRect& rect, const CBrush& brush);
    /// Tints what is there: `alpha` 0 leaves it, 255 covers it.
    void BlendRect(const CRect& rect, COLORREF color, int alpha);
    /// A one-pixel frame just inside the rectangle.
    void FrameRect(const CRect& rect, COLORREF color) { Draw3dRect(rect, color, color); }
    void Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight);
    /// Inverts the pixels; a second call restores them.
    void InvertRect(const CRect& rect);

    // Text, drawn over what lies beneath: fill a background first where one is wanted.

    /// Draws one line in the text colour and returns its width.
    int TextOut(int x, int y, std::string_view text) { return TextOut(x, y, text, m_textColor); }
    int TextOut(int x, int y, std::string_view text, COLORREF color);
    /// Lays text out in a rectangle by DT_ flags and returns its height.
    int DrawText(std::string_view text, const CRect& rect, UINT format = DT_CELL_LEFT)
    {
        return DrawText(text, rect, format, m_textColor);
    }
    int DrawText(std::string_view text, const CRect& rect, UINT format, COLORREF color);
    /// The size of one line.
    CSize GetTextExtent(std::string_view text) const { return {TextWidth(text), TextHeight()}; }
    int TextWidth(std::string_view text) const { return m_font.TextWidth(text); }
    int TextHeight() const { return m_font.Height(); }
    /// The size of text with line feeds, wrapped at `wrapWidth` unless that is 0.
    CSize MeasureText(std::string_view text, int wrapWidth = 0) const;

    // Pictures

    /// Draws a picture or icon at its own size; its transparent parts let the background show.
    void DrawBitmap(CPoint topLeft, const CBitmap& bitmap) { DrawBitmap(CRect::At(topLeft, bitmap.Size()), bitmap); }
    /// Stretches the `source` part of a picture, or all of it, over `target`.
    void DrawBitmap(const CRect& target, const CBitmap& bitmap, const CRect& source = {});
    /// Copies pixels from another context, or from this one to scroll.
    void BitBlt(const CRect& target, const CDC& source, CPoint sourceTopLeft);
    /// A copy of what is drawn in `rect`.
    CBitmap Snapshot(const CRect& rect) const;

private:
    friend struct DCAccess;
    static constexpr int kUnbounded = 1 << 20;

    std::shared_ptr<platform::Surface> m_surface;
    CRect m_clip{0, 0, kUnbounded, kUnbounded};
    CPoint m_origin;
    CPoint m_position;
    CPen m_pen;
    CBrush m_brush;
    CFont m_font;
    COLORREF m_textColor = Color::Black;
    UINT m_textAlign = TA_LEFT;
    int m_operation = R2_COPYPEN;
};

/// A context on a window, outside or inside its paint handler: `CClientDC dc(*this);`.
using CClientDC = CDC;

}  // namespace tt
