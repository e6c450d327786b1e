#pragma once

// The plug-in's view: the basket list above, the current basket's charts below.

#include "frameworkapi/framework/VQWnd.h"
#include "trading/baskets/basketstore/view/BasketCharts.h"
#include "trading/baskets/basketstore/view/CombList.h"

namespace tt::baskets {

class CVQWnd_BasketPanes : public CVQWnd {
public:
    /// The list takes the top down to here.
    static constexpr int kListBottom = 200;

    CVQWnd_CombInfo& Baskets() { return m_baskets; }
    CVQWnd_ShowCharts& Charts() { return m_charts; }

protected:
    int OnCreate() override
    {
        if (!m_charts.Create("", this, -1) || !m_baskets.Create("", this, -1))
            return -1;
        m_charts.ShowWindow(true);
        m_baskets.ShowWindow(true);
        return 0;
    }

    void OnSize(CSize size) override
    {
        const int split = std::min(kListBottom, size.cy);
        m_baskets.MoveWindow({0, 0, size.cx, split});
        m_charts.MoveWindow({0, split, size.cx, size.cy});
    }

private:
    CVQWnd_ShowCharts m_charts;
    CVQWnd_CombInfo m_baskets;
};

}  // namespace tt::baskets
