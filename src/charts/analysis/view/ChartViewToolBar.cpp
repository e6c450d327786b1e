// The menus that drop from the buttons of the K-line chart's tool bar.

#include "chartkernel/api/ChartResource.h"
#include "charts/analysis/api/ChartView.h"
#include "charts/analysis/api/KChart.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::charts {

using chartkernel::CVQWndPLXBaseChart;

bool CVQPLXChartView::OnToolBarMenu(UINT command)
{
    // A group of drawing tools offers its tools whatever the screen: the choice waits for a chart.
    if (const int group = chartkernel::ToolGroupOfCommand(command); group >= 0) {
        const auto* chart = MainWindow<CVQWndPLXBaseChart>();
        PopupToolBarMenu(command, chartkernel::ToolLineGroupMenu(group, 0, chart && !chart->m_bKLineMode));
        return true;
    }
    if (command != ViewKey::PeriodButton && command != ViewKey::PaneCountButton)
        return false;
    if (auto* chart = MainWindow<CVQWndKChart>()) {
        CMenu menu;
        if (command == ViewKey::PeriodButton)
            chart->CreatePopupMenu_SJZQ(menu);
        else
            chart->CreatePopupMenu_ZBGS(menu);
        PopupToolBarMenu(command, menu);
    }
    return true;
}

/// Under the button, or at the pointer when no bar shows it. The choice comes back to the view, which passes on to the
/// chart what it does not take itself.
void CVQPLXChartView::PopupToolBarMenu(UINT button, const CMenu& menu)
{
    CVQToolBar* bar = CVQWndPLXBaseChart::LoadChartToolLineToolBarToMainFrame();
    if (bar && bar->IsWindowVisible() && !bar->GetButtonRect(button).IsRectEmpty())
        bar->PopupVQToolBarMenu(*this, button, menu);
    else
        menu.TrackPopupMenu(GetCursorPos(), *this);
}

}  // namespace tt::charts
