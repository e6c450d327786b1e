#include "trading/arbitrage/optionarbitrage/desk/DeskPane.h"

#include "frameworkapi/ui/DC.h"

namespace tt::trading::optionarbitrage {
namespace {

constexpr COLORREF kFrame = 0xA48080, kBandTop = 0xFFF2E9, kBandBottom = 0xFFECE0;
constexpr int kBandHeight = 20;

}  // namespace

void DeskPane::FramePane(CDC& dc, COLORREF face)
{
    const CRect client = GetClientRect();
    dc.FrameRect(client, kFrame);
    dc.FillSolidRect(client.Deflated(1, 1), face);
}

void DeskPane::DrawBandedPane(CDC& dc, COLORREF face, std::string_view title)
{
    FramePane(dc, face);
    const CRect client = GetClientRect();
    DrawBackground(dc, {client.left + 1, client.top + 1, client.right - 1, client.top + 1 + kBandHeight}, title,
                   kBandTop, kBandBottom);
}

}  // namespace tt::trading::optionarbitrage
