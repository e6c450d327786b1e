// The groups that a window's settings take from its analysis view: the quote colours and the quote board.

#include "charts/analysis/api/BookLists.h"
#include "charts/analysis/api/BrokerQueue.h"
#include "charts/analysis/api/OrderQueueWnd.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/api/StepList.h"
#include "charts/analysis/view/ChartView.h"
#include "charts/analysis/view/properties/AssistRows.h"
#include "charts/analysis/view/properties/QuoteColorRows.h"

namespace tt::charts {
namespace {

void AddPanGroups(PropertyPage& page, const PanRecords& pan)
{
    SetPricePanPropertyPage(page.AddGroup("报价板"), pan);
    page.AddGroup("标签和滚动条").ScrollBarRows(&pan.color.scroll);
}

}  // namespace

void CVQPLXChartView::AddQuoteProperties(PropertyPages& pages)
{
    const auto edited = [this] {
        SetDocumentModify();
        ReflashView(-1);
    };
    PropertyPage& page = pages.AddPage("报价");
    SetPriceColorProperty(page.AddGroup("报价颜色"), m_fieldColors, m_nColorPageMode, nullptr, edited, {});
    AddPanGroups(page, {m_PanFont, m_PanColor, m_PanSet, m_PanSetEx});
    if (!MainWindow<CVQWndRealChart>())
        return;
    SetDynListProperty(page.AddGroup("盘口明细"), m_cancelColors, {m_detailFont, m_detailColor, m_detailSet});
    // The lists hold copies of their fonts and layout.
    const auto assistEdited = [this, edited] {
        if (auto* steps = dynamic_cast<CVQWndStepList*>(GetVQWnd(ViewWnd::StepList)))
            steps->SetListSet(m_stepFont, m_stepColor, m_stepSet);
        for (const int id : {ViewWnd::AskBidList, ViewWnd::TickDetail})
            if (auto* list = dynamic_cast<CVQListCtrl*>(GetVQWnd(id)))
                list->SetListSet(m_detailFont, m_detailColor, m_detailSet);
        edited();
    };
    // The intraday screen also sets the assist windows whose records the view keeps.
    PropertyPage& assist = pages.AddPage("辅助窗口");
    PropertyGroup& trades = assist.AddGroup("成交解析");
    SetProperty_ZJLXPan(trades, assist.AddGroup("净流入"), m_moneyFlowSet, m_moneyFlowColors);
    SetAskBidListProperty(assist.AddGroup("挂单队列"), m_detailFont.digits, m_askBidColors);
    SetStepProperty(assist.AddGroup("逐笔成交"), m_stepListSet, {m_stepFont, m_stepColor, m_stepSet});
    if (m_StockHQ.market.view() != "HK") {
        SetAB50Property(assist.AddGroup("委托队列"), m_queueSet, m_queueFont, m_queueColor);
        assist.AddGroup("市场排名统计").ListRows(&m_statFont, &m_statColor, &m_statSet);
    } else {
        // The brokers show docked beside the chart, or inside the order queue window.
        auto* brokers = dynamic_cast<CVQWndHKSecDetailQueue*>(GetVQWnd(ViewWnd::BrokerQueue));
        if (auto* queue = dynamic_cast<CVQWndAB50*>(GetVQWnd(ViewWnd::OrderQueue)); !brokers && queue) {
            if (!queue->BrokerQueue())
                queue->CreateHKBrokerQueueWnd();
            brokers = queue->BrokerQueue();
        }
        if (brokers)
            brokers->SetHKSDQListProperty(assist.AddGroup("港股经纪队列"));
    }
    if (GetVQWnd(ViewWnd::SmallKLine))
        SetSmallKWinProperty(assist.AddGroup("K线小视窗"), m_SmallKSet);
    AddHongKongGroups(assist);
    for (PropertyGroup& group : page.groups)
        for (PropertyRow& row : group.rows)
            for (PropertyCell& cell : row.cells)
                if (group.caption == "盘口明细" && (cell.number || cell.text))
                    cell.changed = [own = std::move(cell.changed), assistEdited] {
                        if (own)
                            own();
                        assistEdited();
                    };
    for (PropertyGroup& group : assist.groups)
        for (PropertyRow& row : group.rows)
            for (PropertyCell& cell : row.cells)
                if (cell.number || cell.text)
                    cell.changed = [own = std::move(cell.changed), assistEdited] {
                        if (own)
                            own();
                        assistEdited();
                    };
}

void CVQPLXChartView::AddHongKongGroups(PropertyPage& page)
{
    if (m_StockHQ.market.view() != "HK")
        return;
    // The linked securities keep their own settings; the broker queue's group comes with the other assist windows.
    if (auto* market = dynamic_cast<CVQWndLevel2MarketDynStat*>(GetVQWnd(ViewWnd::MarketStatistics))) {
        market->CreateHKLinksWnd();
        market->Links()->SetPropertyPage(page.AddGroup("市场关联"));
    }
}

void CVQPLXChartView::AddListPages(PropertyPages& pages, const VQPRICELIST_FIELDDEF& columns, bool mainWindow)
{
    if (!mainWindow)
        return;
    const auto edited = [this] {
        SetDocumentModify();
        ReflashView(-1);
    };
    PropertyPage& page = pages.AddPage("报价");
    SetPriceColorProperty(page.AddGroup("报价颜色"), m_fieldColors, m_nColorPageMode, &columns, edited, [this] {
        // The pages are the list's.
        if (CVQWnd* list = GetMainVQWnd())
            list->UpdatePropertyInfo();
    });
    AddPanGroups(page, {m_PanFont, m_PanColor, m_PanSet, m_PanSetEx});
}

}  // namespace tt::charts
