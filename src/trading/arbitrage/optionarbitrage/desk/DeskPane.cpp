/*
 * Paints a desk pane in layers, each over the last: the frame, the face, the titled band if the
 * pane has one, and the child controls on top.
 */
#include "trading/arbitrage/optionarbitrage/desk/DeskPane.h"

#include "frameworkapi/ui/DC.h"

namespace tt::trading::optionarbitrage {
namespace {

constexpr COLORREF kFrame = 0xA48080, kBandTop = 0xFFF2E9, kBandBottom = 0xFFECE0;
constexpr int kBandHeight = 20;

}  // namespace

void DeskPane::OnDraw(CDC& dc)
{
    DrawPane(dc);
    DrawCtrls(dc);
}

void DeskPane::DrawPane(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FrameRect(client, kFrame);
    // The face starts one pixel in, so it leaves the frame showing.
    dc.FillSolidRect(client.Deflated(1, 1), m_face);
    if (m_band == Band::Top)
        DrawBackground(dc, {client.left + 1, client.top + 1, client.right - 1, client.top + 1 + kBandHeight},
                       m_bandTitle, kBandTop, kBandBottom);
}

}  // namespace tt::trading::optionarbitrage
