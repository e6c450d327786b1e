// What an analysis view does around the reading and writing of its blocks, and how it prints.

#include "base/Log.h"
#include "charts/analysis/api/ChartView.h"
#include "charts/analysis/view/ViewRules.h"
#include "charts/analysis/view/ViewSaving.h"
#include "frameworkapi/ui/Printing.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {

void CVQPLXChartView::OnBeforeSaveRegistSaveData()
{
    if (m_bLockStock) {
        m_StockHQ.code = m_szLockCode.view();
        m_StockHQ.market = m_szLockMarket.view();
    }
}

void CVQPLXChartView::OnAfterReadRegistSaveData(bool partial)
{
    m_bSchemeChanged = partial;
    SeedWinInfo();
    SetPriceFieldColor();
    if (partial) {
        OnDynVQWndCreateAfter();
        UpdatePropertyInfo();
        SetDocumentModify();
        return;
    }
    // Nothing read points anywhere: the tables and caches are those of the running list.
    m_WinInfo.dateTable = nullptr;
    m_WinInfo.feedList.clear();
    m_WinInfo.classTable = {};
    if (!m_creating)
        CreateHistoryInitDate();
    LoadSavedSecurity();
    if (m_bLockStock) {
        m_szLockCode = m_StockHQ.code.view();
        m_szLockMarket = m_StockHQ.market.view();
    }
    // During creation the mode is checked before it is shown.
    if (!m_creating && m_nMainMode >= 0 && m_nMainMode < GetDockModeCount() && HasModeWindow(GetMainMode()))
        ChangePLXChart(m_nMainMode);
}

/// Window information that was never set takes what the initial information holds, if anything gave it some.
void CVQPLXChartView::SeedWinInfo()
{
    if (m_winInfoSet)
        return;
    if (m_initInfoSet)
        charts::SeedWinInfo(m_WinInfo, m_InitInfo);
    m_winInfoSet = 1;
}

void CVQPLXChartView::LoadSavedSecurity()
{
    const std::string code(m_StockHQ.code), market(m_StockHQ.market);
    if (GetStockHQPriceData(code, market) >= 0)
        return;
    // Unknown today and in the past: the saved code and market with an empty quote.
    m_StockHQ = {};
    m_StockHQ.code = code;
    m_StockHQ.market = market;
    LogWarning("analysis view: the saved security %s %s is unknown", market, code);
}

void CVQPLXChartView::OnPreparePrinting(CPrintInfo& info)
{
    if (auto* list = MainWindow<CVQWndPriceList>())
        info.maxPage = PrintPageCount(list->GetLineCount(), list->GetLinesPerPage());
}

void CVQPLXChartView::OnPrint(CDC& dc, const CPrintInfo& page)
{
    auto* list = MainWindow<CVQWndPriceList>();
    if (!list) {
        CVQView::OnPrint(dc, page);
        return;
    }
    const int first = list->GetFirstLine();
    list->SetFirstLine(std::max(1, list->GetLinesPerPage() - 1) * (page.currentPage - 1));
    PrintWindow(*list, dc);
    list->SetFirstLine(first);
}

}  // namespace tt::charts
