#include "charts/analysis/shell/documents/ChartFrame.h"

#include "charts/analysis/shell/WindowClasses.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::charts {

int CVQKrvChartFrame::OnCreate()
{
    SetSplitViewClass(AnalysisViewClass());
    return 0;
}

std::vector<ChartScreen*> CVQKrvChartFrame::Screens() const
{
    std::vector<ChartScreen*> screens;
    for (CVQView* view : GetSplitViews()) {
        if (auto* screen = dynamic_cast<ChartScreen*>(view))
            screens.push_back(screen);
    }
    return screens;
}

bool CVQKrvChartFrame::OnVQProcessor(UINT command, CommandValue argument)
{
    // A view passes what it does not know on to its parent, which is this frame.
    CVQView* view = GetCurrentSplitView();
    if (!view || std::exchange(m_relaying, true))
        return false;
    const bool handled = view->OnVQProcessor(command, argument);
    m_relaying = false;
    return handled;
}

bool CVQKrvChartFrame::RelayProcessor(const ChartScreen& source, UINT command, CommandValue argument)
{
    if (IsViewMaximized() || source.m_bOperateMain)
        return false;
    for (ChartScreen* screen : Screens()) {
        if (screen->m_bOperateMain) {
            ActiveVQView(*screen);
            screen->OnVQProcessor(command, argument);
            return true;
        }
    }
    return false;
}

void CVQKrvChartFrame::SyncStockCode(std::string_view code, std::string_view market, const ChartScreen& source)
{
    for (ChartScreen* screen : Screens()) {
        if (screen != &source && screen->m_nWndSync) {
            const quotes::VQLPARAM_STOCKCODE stock = quotes::GetCodeInfo(code, market);
            screen->OnVQProcessor(ViewCmd::FollowStock, &stock);
        }
    }
}

void CVQKrvChartFrame::ToggleOperatingMain()
{
    for (ChartScreen* screen : Screens())
        screen->m_bOperateMain = screen == GetCurrentSplitView() && !screen->m_bOperateMain;
}

void CVQKrvChartFrame::CreateSyncMenu(CMenu& menu)
{
    const auto screens = Screens();
    if (screens.size() < 2 || IsViewMaximized())
        return;

    CMenu& views = menu.AddPopup("窗口同步(&S)");
    bool currentIsMain = false;
    for (ChartScreen* screen : screens) {
        const auto toggle = [view = WndRef(screen)] {
            if (view)
                view->m_nWndSync = !view->m_nWndSync;
        };
        views.Add(screen->GetPLXChartViewTitle(), toggle).Check(screen->m_nWndSync);
        currentIsMain |= screen == GetCurrentSplitView() && screen->m_bOperateMain;
    }
    const auto makeMain = [frame = WndRef(this)] {
        if (frame)
            frame->ToggleOperatingMain();
    };
    menu.Add("设置为操作主窗口", makeMain).Check(currentIsMain);
    menu.AddSeparator();
}

}  // namespace tt::charts
