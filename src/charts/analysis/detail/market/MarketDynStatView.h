#pragma once

#include "charts/analysis/api/MarketDynStat.h"
#include "frameworkapi/framework/View.h"

namespace tt::charts {

/// The dock view "市场排名统计": the market's rankings on their own, refreshed every second while the view is seen.
class CLevel2MarketDynStatView : public CVQView {
public:
    CVQWndLevel2MarketDynStat& Statistics() { return m_statistics; }

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnTimer(UINT id) override;

private:
    static constexpr UINT kRefreshTimer = 1000;

    bool m_busy = false;
    CVQWndLevel2MarketDynStat m_statistics;
};

}  // namespace tt::charts
