/*
 * Draws small marks from filled rectangles, lines and ellipses, centred in the rectangle given.
 * Check boxes and option buttons share one 12 by 12 box and one mark colour, so they line up and
 * grey out alike; the fold mark is an arrow turned right or down.
 */
#include "platform/controls/drawn/Glyphs.h"

namespace tt::platform {

namespace {

CRect BoxIn(const CRect& rect)
{
    return CRect::At(rect.CenterPoint() - CPoint{6, 6}, {12, 12});
}

COLORREF MarkColor(bool enabled)
{
    return enabled ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW;
}

}  // namespace

void DrawArrow(CDC& dc, const CRect& rect, Pointing pointing, COLORREF color)
{
    constexpr int kDepth = 4;
    const auto [x, y] = rect.CenterPoint();
    const bool tipFirst = pointing == Pointing::Left || pointing == Pointing::Up;
    for (int step = 0; step < kDepth; ++step) {
        // Half the width of this one-pixel slice. Slices run left to right or top to bottom, so a
        // left or up arrow grows 1, 3, 5, 7 pixels wide and a right or down arrow shrinks 7, 5, 3,
        // 1.
        const int half = tipFirst ? step : kDepth - 1 - step;
        // Runs from -2 to 1, which keeps the four slices around the centre.
        const int along = step - kDepth / 2;
        if (pointing == Pointing::Left || pointing == Pointing::Right)
            dc.FillSolidRect({x + along, y - half, x + along + 1, y + half + 1}, color);
        else
            dc.FillSolidRect({x - half, y + along, x + half + 1, y + along + 1}, color);
    }
}

void DrawCheckBox(CDC& dc, const CRect& rect, bool checked, bool enabled)
{
    const CRect box = BoxIn(rect);
    if (!checked) {
        dc.FillSolidRect(box, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
        dc.FrameRect(box, enabled ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW);
        return;
    }
    dc.FillSolidRect(box, MarkColor(enabled));
    // Row offsets of the tick, one per column from 2 pixels inside the left edge: down to row 7,
    // then up to row 2. Each column is 2 pixels tall, so the stroke stays joined.
    static constexpr int kTick[] = {5, 6, 7, 6, 5, 4, 3, 2};
    for (int x = box.left + 2; const int y : kTick)
        dc.FillSolidRect(CRect::At({x++, box.top + y}, {1, 2}), Color::White);
}

void DrawOptionButton(CDC& dc, const CRect& rect, bool chosen, bool enabled)
{
    CDC local = dc;
    local.SelectObject(CPen{chosen || !enabled ? MarkColor(enabled) : COLOR_3DDKSHADOW});
    local.SelectObject(CBrush{enabled ? COLOR_WINDOW : COLOR_BTNFACE});
    local.Ellipse(BoxIn(rect));
    if (chosen) {
        local.SelectObject(CBrush{MarkColor(enabled)});
        // Taking 3 pixels off each side leaves a 6 by 6 dot in the ring.
        local.Ellipse(BoxIn(rect).Deflated(3, 3));
    }
}

void DrawFoldMark(CDC& dc, const CRect& rect, bool collapsed, COLORREF color)
{
    DrawArrow(dc, rect, collapsed ? Pointing::Right : Pointing::Down, color);
}

CBitmap PenStyleSample(int style, int width)
{
    const CBitmap sample(CSize{width, 12});
    CDC dc(sample);
    dc.FillSolidRect(CRect::At({}, sample.Size()), COLOR_WINDOW);
    dc.Line({1, 6}, {width - 1, 6}, {Color::Black, 1, style});
    return sample;
}

COLORREF ReadableOn(COLORREF back)
{
    // The weights add up to 10, so the result stays within 0 to 255. Pure red gives 76 and gets
    // white; pure green gives 153 and gets black.
    const int brightness = (3 * GetRValue(back) + 6 * GetGValue(back) + GetBValue(back)) / 10;
    return brightness < 128 ? Color::White : Color::Black;
}

}  // namespace tt::platform
