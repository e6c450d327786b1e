/*
 * Paints order buttons as bitmap strips, supplies two small order icons and works out where the
 * button sits in its area. A strip stacks one face per button state from top to bottom; each face
 * takes its colours from a lookup by state and is then painted in layers, gradient first and word
 * last. The icons are built once and shared.
 */
#include "trading/tickets/common/api/ButtonFaces.h"

#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::trading {
namespace {

enum class FaceState { Normal, Disabled, Focused, Pressed };

struct FaceLook {
    COLORREF top, bottom, frame;
    int sink;  ///< how far the word moves down and right when pressed
};

constexpr COLORREF kDisabledWord = RGB(160, 160, 160);

// Normal has no return of its own: it leaves the switch for the last line, which also serves as
// the fallback.
FaceLook LookOf(FaceState state)
{
    switch (state) {
    case FaceState::Disabled: return {RGB(244, 244, 244), RGB(226, 226, 226), RGB(190, 190, 190), 0};
    case FaceState::Focused: return {RGB(255, 255, 255), RGB(226, 236, 250), RGB(86, 132, 204), 0};
    // The gradient runs dark to light here, the reverse of the other states, so the face looks
    // pushed in.
    case FaceState::Pressed: return {RGB(214, 224, 240), RGB(238, 243, 250), RGB(86, 132, 204), 1};
    case FaceState::Normal: break;
    }
    return {RGB(255, 255, 255), RGB(222, 228, 238), RGB(150, 160, 180), 0};
}

void DrawFace(CDC& dc, const CRect& face, std::string_view word, COLORREF color, FaceState state)
{
    const FaceLook look = LookOf(state);
    // The margin keeps the frames of stacked faces from touching.
    const CRect body = face.Deflated(2, 2);
    CVQDraw::draw_GradientFillNS(dc, body, look.top, look.bottom);
    dc.FrameRect(body, look.frame);
    // A light inner edge above and left, a shadow below and right: the face stands out unless pressed.
    const bool pressed = state == FaceState::Pressed;
    dc.Draw3dRect(body.Deflated(1, 1), pressed ? look.frame : RGB(255, 255, 255),
                  pressed ? RGB(255, 255, 255) : RGB(196, 204, 218));
    const CFont previous = dc.SelectObject(CFont(28, FontStyle::Bold));
    dc.DrawText(word, body.Moved({look.sink, look.sink}), DT_CELL_CENTER,
                state == FaceState::Disabled ? kDisabledWord : color);
    dc.SelectObject(previous);
}

}  // namespace

CBitmap OrderButtonFaces(std::string_view word, COLORREF color)
{
    // The order here is the order in the strip: index 2, Focused, starts two face heights down.
    // The modulo below keeps the index inside this array whatever the face count.
    constexpr FaceState kStates[] = {FaceState::Normal, FaceState::Disabled, FaceState::Focused, FaceState::Pressed};
    const CBitmap strip({kOrderButtonFace.cx, kOrderButtonFace.cy * kOrderButtonFaceCount});
    CDC dc(strip);
    for (int face = 0; face < kOrderButtonFaceCount; ++face)
        DrawFace(dc, CRect::At({0, face * kOrderButtonFace.cy}, kOrderButtonFace), word, color,
                 kStates[face % std::size(kStates)]);
    return strip;
}

const CBitmap& UnansweredOrderIcon()
{
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const CBitmap icon = CBitmap::Sketch("o 8,8 6,6;8,4 8,8 11,10", RGB(230, 120, 0));
    return icon;
}

const CBitmap& RefusedOrderIcon()
{
    static const CBitmap icon = CBitmap::Sketch("o 8,8 6,6;8,4 8,9;8,11 8,12", RGB(230, 0, 0));
    return icon;
}

CRect OrderButtonPlace(const CRect& area, int above)
{
    constexpr int kRightMargin = 10, kBottomMargin = 5, kGap = 3;
    const int bottom = area.bottom - kBottomMargin;
    // The button gives up height, not width, when room is short: with area.bottom 200 and above
    // 170, bottom is 195 and top is at least 173, leaving at most 22.
    const int top = std::max(bottom - kOrderButtonFace.cy, above + kGap);
    return {area.right - kRightMargin - kOrderButtonFace.cx, top, area.right - kRightMargin, bottom};
}

}  // namespace tt::trading
