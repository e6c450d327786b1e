// The user's own lists as an analysis view sees them: whether the current one changed, and removing from it.

#include "charts/analysis/api/ChartView.h"
#include "charts/analysis/shell/ChartResource.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassLists.h"
#include "quotes/hub/api/ClassServices.h"

namespace tt::charts {

bool CVQPLXChartView::IsSelfSelectStockCodeChanged()
{
    if (m_WinInfo.classTable.documentKind == 0)
        return false;
    VQTradeData_RecordTable table;
    const int answer = quotes::GetClassCodes(m_WinInfo.classType, table);
    if (answer == 0 || table.changeCount == m_nLastClassChange)
        return false;
    m_nLastClassChange = table.changeCount;
    m_WinInfo.classType.markets = table.classType.markets;
    constexpr int kMarketsChanged = 2;
    if (answer == kMarketsChanged)
        m_WinInfo.classType.selectedMarkets = table.classType.markets;
    return true;
}

/// Whether the current class is a list that the user fills, from which "从“%s”中删除" removes.
bool CVQPLXChartView::IsOwnListShown() const
{
    const std::int32_t kind = m_WinInfo.classTable.documentKind;
    return kind == quotes::ClassKind::SelfSelected || kind == quotes::ClassKind::Visited;
}

bool CVQPLXChartView::OnDeleteSelfStocks()
{
    const auto& operated = ModuleState().selfCodeStocks;
    const VQTradeData_RecordTable& table = m_WinInfo.classTable;
    const bool visited = table.documentKind == quotes::ClassKind::Visited;
    const int own = table.listCommands[quotes::ListEdit::Remove];
    if (operated.empty() || (!visited && own == 0))
        return false;
    const quotes::ListEditCommand remove =
        visited ? quotes::RemoveFromVisited : quotes::ListEditCommand{static_cast<UINT>(own)};
    if (!remove(operated, m_WinInfo.classType, true))
        return false;
    ReflashView();
    return true;
}

}  // namespace tt::charts
