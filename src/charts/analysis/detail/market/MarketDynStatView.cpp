#include "charts/analysis/detail/market/MarketDynStatView.h"

namespace tt::charts {

int CLevel2MarketDynStatView::OnCreate()
{
    if (CVQView::OnCreate() < 0 || !m_statistics.CreateDocked("市场排名统计", *this, 0))
        return -1;
    SetTimer(kRefreshTimer, 1000);
    return 0;
}

void CLevel2MarketDynStatView::OnDestroy()
{
    KillTimer(kRefreshTimer);
    CVQView::OnDestroy();
}

void CLevel2MarketDynStatView::OnTimer(UINT id)
{
    // A refresh can pump messages, and with them this timer again.
    if (id != kRefreshTimer || m_busy || !IsWindowVisible())
        return;
    m_busy = true;
    m_statistics.TimerReflash();
    m_busy = false;
}

}  // namespace tt::charts
