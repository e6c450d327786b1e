#include "frameworkapi/ui/Stamp.h"

#include "platform/ui/draw/Surface.h"

#include <algorithm>
#include <bit>

namespace tt {

using namespace platform;

namespace {

constexpr COLORREF kBlank = Color::Black, kInk = Color::White;

/// The runs of inked pixels of each row of a picture; none when a pixel is neither blank nor inked.
std::optional<std::vector<CRect>> InkedRuns(Surface& picture, CPoint at)
{
    std::vector<CRect> runs;
    const CSize size = picture.Size();
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx;) {
            const QRgb pixel = *picture.DevicePixel(x, y);
            if (pixel == ToPixelValue(kBlank)) {
                ++x;
                continue;
            }
            if (pixel != ToPixelValue(kInk))
                return std::nullopt;
            const int left = x;
            while (x < size.cx && *picture.DevicePixel(x, y) == ToPixelValue(kInk))
                ++x;
            runs.push_back(CRect{left, y, x, y + 1}.Moved(-at));
        }
    }
    return runs;
}

}  // namespace

CStamp::CStamp(Draw draw, int reach) : m_draw(std::move(draw)), m_reach(std::max(0, reach)) {}

CRect CStamp::Reach(CPoint at) const
{
    return {at.x - m_reach, at.y - m_reach, at.x + m_reach + 1, at.y + m_reach + 1};
}

int CStamp::Threshold() const
{
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(8 * (m_reach + 1))));
}

bool CStamp::HasRuns() const
{
    if (!m_usable) {
        // Drawn with a margin, so that a shape that reaches further than it says shows it and is drawn as it is; and
        // where the copies are, beyond the threshold, seen through an origin that brings it into the picture.
        const int margin = 2, side = 2 * (m_reach + margin) + 1;
        const CBitmap picture(std::make_shared<Surface>(CSize{side, side}, 1, false));
        CDC dc(picture);
        dc.FillSolidRect(CRect::At({}, {side, side}), kBlank);
        const CPoint at{Threshold(), Threshold()}, inPicture{m_reach + margin, m_reach + margin};
        dc.SetViewportOrg(inPicture - at);
        m_draw(dc, at, kInk);
        auto runs = InkedRuns(*picture.Pixels(), inPicture);
        const CRect reach = Reach({});
        m_usable = runs && std::ranges::all_of(*runs, [&](const CRect& run) { return reach.Contains(run); });
        if (*m_usable)
            m_runs = std::move(*runs);
    }
    return *m_usable;
}

void CStamp::Print(CDC& dc, CPoint at, COLORREF color) const
{
    const std::shared_ptr<Surface>& surface = DCAccess::SurfaceOf(dc);
    if (!surface)
        return;
    if (surface->Scale() != 1 || DCAccess::Operation(dc) != R2_COPYPEN || at.x < Threshold() || at.y < Threshold() ||
        !HasRuns()) {
        m_draw(dc, at, color);
        return;
    }
    const CRect visible = DCAccess::Visible(dc, Reach(at));
    if (visible.IsRectEmpty())
        return;
    const CPoint offset = at + DCAccess::Origin(dc);
    for (const CRect& run : m_runs) {
        const CRect pixels = run.Moved(offset).Intersected(visible);
        if (!pixels.IsRectEmpty())
            surface->FillDevice(pixels, color, R2_COPYPEN);
    }
    surface->Touch(visible);
}

}  // namespace tt
