/*
 * Holds a window's link to one chart; relinking, OnDestroy and the destructor all go through
 * OnSetWndChart, which first withdraws the window from the former chart.
 */
#include "chartkernel/api/ChartRelated.h"

#include "chartkernel/api/BaseChart.h"

namespace tt::chartkernel {

CVQWndChartRelated::~CVQWndChartRelated()
{
    CVQWndChartRelated::OnSetWndChart(nullptr);
}

void CVQWndChartRelated::OnSetWndChart(CVQWndPLXBaseChart* chart)
{
    if (m_pChart && m_pChart != chart)
        m_pChart->RemoveWndRelated(*this);
    m_pChart = chart;
}

void CVQWndChartRelated::OnDestroy()
{
    CVQWndChartRelated::OnSetWndChart(nullptr);
}

}  // namespace tt::chartkernel
