// The strip above the label bars in which the list of new and cancelled orders draws its marks, under the minutes or
// the ticks that they belong to.

#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "charts/analysis/api/CancelList.h"
#include "charts/analysis/api/RealChart.h"
#include "frameworkapi/ui/DC.h"

namespace tt::charts {

using chartkernel::CVQChartLine, chartkernel::CVQWndChartLine, chartkernel::VQPRICE_KCHARTCOLOR;

void CVQWndRealChart::FitCtrlLabel()
{
    if (m_rcCtrlLabel.Height() != OnCtrlLable_SetHeight())
        SetWndKChartLinePos(true);
}

void CVQWndRealChart::DrawCancelMarks(CDC& dc, const CRect& strip)
{
    const VQPRICE_KCHARTCOLOR& colors = m_pParamete->m_colors;
    dc.FillSolidRect(strip, colors.back.bottom);
    dc.Line({strip.left, strip.top}, {strip.right, strip.top}, CPen(colors.frame));
    auto* cancels = dynamic_cast<CVQWndCancelList*>(Companion(IntradayWnd::CancelList));
    const CVQWndChartLine* pane = Pane(0);
    const CVQChartLine* line = pane ? pane->GetMainLine() : nullptr;
    const auto& ctrl = m_KChartCtrl;
    if (!cancels || !line || ctrl.count < 2)
        return;
    // The marks stand under the price pane's bars, so the strip takes its columns.
    const int paneLeft = m_rcChartLine[0].left;
    const CRect area{paneLeft + pane->ChartRect().left, strip.top + 1, paneLeft + pane->ChartRect().right,
                     strip.bottom};
    const auto x = [&](int item) { return paneLeft + line->GetXFromItem(item); };
    const float step = static_cast<float>(x(1) - x(0));
    CDC inside = dc.Clipped(area);
    if (Mode() == IntradayMode::Ticks) {
        // Each bar is a tick; the marks need only its time.
        const int first = std::max(m_KChartStatus.firstItem, 0);
        const int last = std::min(m_KChartStatus.endItem, ctrl.count);
        std::vector<VQTickData_Packet> ticks(static_cast<std::size_t>(std::max(last - first, 0)));
        for (std::size_t tick = 0; tick < ticks.size(); ++tick)
            ticks[tick].timeWord = static_cast<std::uint32_t>(ctrl.Bar(first + static_cast<int>(tick)).time);
        cancels->DrawCancelMarks(inside, true, area, ticks, 0, static_cast<int>(ticks.size()),
                                 x(first) - static_cast<int>(step) - 1, step);
        return;
    }
    // Only today has events; its first bar says where their minutes begin.
    const int today = ctrl.Bar(ctrl.count - 1).date;
    int first = ctrl.count - 1;
    while (first > 0 && ctrl.Bar(first - 1).date == today)
        --first;
    const int minute = cancels->Statistics().MinuteOf(static_cast<std::uint32_t>(ctrl.Bar(first).time));
    if (minute < 0)
        return;
    const int offset = x(first) - static_cast<int>(static_cast<float>(minute) * step);
    cancels->DrawCancelMarks(inside, false, area, {}, 0, 0, offset, step);
}

}  // namespace tt::charts
