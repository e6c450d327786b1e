#include "chartkernel/lists/KDataViews.h"

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/lists/KDataList.h"
#include "chartkernel/lists/SimulateList.h"
#include "frameworkapi/framework/Environment.h"

namespace tt::chartkernel {
namespace {

template <class View>
View* VisibleView()
{
    auto* view = dynamic_cast<View*>(FindVQView(View::kViewId));
    return view && view->IsWindowVisible() ? view : nullptr;
}

}  // namespace

CVQKDataView::CVQKDataView() : m_list(MakeWnd<CVQWndKDataList>()) {}

CVQKDataView::~CVQKDataView() = default;

CVQKDataView* CVQKDataView::Visible()
{
    return VisibleView<CVQKDataView>();
}

int CVQKDataView::OnCreate()
{
    SetSaveDataFileName(GetUserDocumentPath() + "\\K线数据分析.set");
    ReadRegistSaveData();
    return m_list->CreateDocked("数据分析", *this) ? 0 : -1;
}

void CVQKDataView::OnActivateVQView(bool active)
{
    if (active && !m_list->HasFocus())
        m_list->SetFocus();
}

void CVQKDataView::ShowChartData(CVQWndPLXBaseChart* chart, int date, int time)
{
    m_list->SetChartData(chart, date, time);
}

void CVQKDataView::SetCursorItem(const CVQWndPLXBaseChart* chart, int date, int time)
{
    m_list->SetCursorItem(chart, date, time);
}

bool CVQKDataView::ShowsChart() const
{
    return m_list->ShowsChart();
}

bool IsInWorkedView(const CVQWndPLXBaseChart& chart)
{
    const CVQView* view = chart.GetParentView();
    return view && (view == GetActiveVQView() || view == GetLastOnActiveVQView());
}

CVQKDataSimulateView::CVQKDataSimulateView() : m_list(MakeWnd<CVQWndKDataSimulate>()) {}

CVQKDataSimulateView::~CVQKDataSimulateView() = default;

CVQKDataSimulateView* CVQKDataSimulateView::Visible()
{
    return VisibleView<CVQKDataSimulateView>();
}

int CVQKDataSimulateView::OnCreate()
{
    return m_list->CreateDocked("数据模拟", *this) ? 0 : -1;
}

void CVQKDataSimulateView::SetChart(CVQWndPLXBaseChart* chart, bool readOnly)
{
    m_list->SetChart(chart, readOnly);
}

bool CVQKDataSimulateView::ShowsChart() const
{
    return m_list->ShowsChart();
}

}  // namespace tt::chartkernel
