/*
 * Hosts the market statistics window in a view of its own and refreshes it every second while the
 * view is visible.
 */
#include "charts/analysis/view/statistics/MarketStatView.h"

#include "charts/analysis/Language.h"

#include <utility>

namespace tt::charts {
namespace {

constexpr UINT kRefreshTimer = 1000;
constexpr int kRefreshInterval = 1000;

}  // namespace

int CLevel2MarketDynStatView::OnCreate()
{
    if (CVQView::OnCreate() == -1 || !m_statistics.CreateDocked(Tr("市场排名统计"), *this, 0))
        return -1;
    SetTimer(kRefreshTimer, kRefreshInterval);
    return 0;
}

void CLevel2MarketDynStatView::OnTimer(UINT id)
{
    // A tick that arrives during a refresh finds `m_busy` set and starts no second one.
    if (id == kRefreshTimer && !std::exchange(m_busy, true)) {
        if (IsWindowVisible())
            m_statistics.TimerReflash();
        m_busy = false;
    }
    CVQView::OnTimer(id);
}

}  // namespace tt::charts
