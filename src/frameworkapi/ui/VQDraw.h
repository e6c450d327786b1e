#pragma once

#include "frameworkapi/ui/DC.h"

namespace tt {

/// The shapes, gradients and hit tests that charts and lists share. None changes the state of the context.
/// Windows keep their pixels and show them only when drawing is over, so nothing needs a buffer against flicker:
/// to draw within a rectangle use `CDC::Clipped`, and to keep a picture a `CBitmap`.
class TT_API CVQDraw {
public:
    /// A gradient from top to bottom; a plain fill when both colours are the same.
    static void draw_GradientFillNS(CDC& dc, const CRect& rect, COLORREF top, COLORREF bottom);
    /// A gradient from left to right.
    static void draw_GradientFillWE(CDC& dc, const CRect& rect, COLORREF left, COLORREF right);
    /// An upright bar that looks round: `light` lies `lightWidth` pixels from the left and fades to `edge`.
    static void draw_3DBarWE(CDC& dc, const CRect& rect, int lightWidth, COLORREF edge, COLORREF light);
    /// The same for a lying bar.
    static void draw_3DBarNS(CDC& dc, const CRect& rect, int lightHeight, COLORREF edge, COLORREF light);
    /// A filled rectangle whose corners may be given in any order.
    static void draw_Rectangle(CDC& dc, const CRect& rect, COLORREF color);
    /// A frame through the four corners: here the right and bottom edges are drawn on.
    static void draw_RectangleBorder(CDC& dc, const CRect& rect, COLORREF color, int width = 1);
    /// An arrow that fills the box of `width` and `height` at (x, y).
    static void draw_ArrowUp(CDC& dc, int x, int y, int width, int height, COLORREF color);
    static void draw_ArrowDown(CDC& dc, int x, int y, int width, int height, COLORREF color);
    /// A triangle `size` wide and half as high, in the box at (x, y). It obeys the raster operation.
    static void draw_TriangleUp(CDC& dc, int x, int y, int size, COLORREF color);
    static void draw_TriangleDown(CDC& dc, int x, int y, int size, COLORREF color);
    /// The sort mark of a column head.
    static void DrawSortTriangle(CDC& dc, int x, int y, int size, COLORREF color, bool pointsUp);
    /// A shaded ball that fills `rect`.
    static void draw_Ball(CDC& dc, const CRect& rect, COLORREF color);
    /// The star that marks news, in the square of `size` at (x, y).
    static void draw_Mine(CDC& dc, int x, int y, int size, COLORREF color);
    /// A flat button's face and frame.
    static void DrawVQMenuFrame(CDC& dc, const CRect& rect, COLORREF face, COLORREF frame);
    /// A shadow along the right and bottom of `rect`, outside it.
    static void DrawMenuBarShade(CDC& dc, const CRect& rect);

    /// A colour made lighter or darker, and more or less saturated, by percentages from -100 to 100.
    static COLORREF HLS_Transform(COLORREF color, int lightness, int saturation);
    /// The colour that lies `share` (0 to 1) of the way from one to the other.
    static COLORREF MixColors(COLORREF from, COLORREF to, double share);

    /// Whether the point is in the rectangle, whose corners may be in any order and whose edges all count.
    static bool isInRectangle(CPoint point, const CRect& rect, int tolerance = 0);
    /// Whether the point is within `tolerance` of the segment.
    static bool isOnLine(CPoint point, CPoint from, CPoint to, int tolerance);
    /// Whether the point is within `tolerance` of the dot on both axes.
    static bool isOnDot(CPoint point, CPoint dot, int tolerance);
};

}  // namespace tt
