#pragma once

#include "charts/analysis/api/MarketDynStat.h"
#include "frameworkapi/framework/View.h"

namespace tt::charts {

/// "市场排名统计" as a view of its own: the market's rankings, refreshed every second while they show.
class CLevel2MarketDynStatView : public CVQView {
public:
    CVQWndLevel2MarketDynStat& Statistics() { return m_statistics; }

protected:
    int OnCreate() override;
    void OnTimer(UINT id) override;

private:
    CVQWndLevel2MarketDynStat m_statistics;
    bool m_busy = false;
};

}  // namespace tt::charts
