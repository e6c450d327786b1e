#include "quotes/watchboard/WatchView.h"

#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/DockLayouts.h"
#include "charts/analysis/api/ViewDefaults.h"
#include "frameworkapi/framework/Environment.h"
#include "quotes/watchboard/BoardStrip.h"
#include "quotes/watchboard/ChartWindows.h"
#include "quotes/watchboard/QuoteBoard.h"
#include "quotes/watchboard/Resource.h"

namespace tt::quotes::watchboard {
namespace {

using charts::Docked, charts::Group;
namespace ViewWnd = charts::ViewWnd;

std::vector<VQVIEW_DOCKGROUP> IntradayGroups()
{
    constexpr int main = ViewWnd::Intraday;
    return {charts::BoardGroup(),
            Group(1, "盘口明细", 'G', {Docked(ViewWnd::TickDetail, main, DockSide::Bottom)}),
            Group(2, "挂单列表", 'D', {Docked(ViewWnd::AskBidList, main, DockSide::Left)}),
            Group(3, "逐笔成交", 'L', {Docked(ViewWnd::StepList, main, DockSide::Left)}),
            Group(4, "委托队列", 0, {Docked(ViewWnd::OrderQueue, main, DockSide::Left)}),
            Group(5, "市场统数据", 0, {Docked(ViewWnd::MarketStatistics, main, DockSide::Left)}),
            Group(6, "新单撤单", 0, {Docked(ViewWnd::CancelList, main, DockSide::Left)}),
            charts::StatisticsGroup(7, main),
            Group(8, "分时视窗", 'K', {Docked(ViewWnd::IntradayData, main, DockSide::Left, 0.1f)})};
}

}  // namespace

int CVQView_WatchBoard::OnCreate()
{
    if (!GetVQDocument())
        SetSaveDataFileName(GetUserDocumentPath() + std::string(kSettingsFile), "设置文件");
    m_nViewKind = charts::ViewKind::Dark;
    return CVQPLXChartView::OnCreate();
}

void CVQView_WatchBoard::InitilizeSet()
{
    charts::SetBoardDefaults(m_PanFont, m_PanColor, m_PanSet, IsDark());
    charts::SetListDefaults(nullptr, &m_stepColor, &m_stepSet, IsDark());
    charts::SetListDefaults(nullptr, &m_detailColor, &m_detailSet, IsDark());
    charts::SetListDefaults(nullptr, &m_statColor, &m_statSet, IsDark());
    for (const int kind : {0, 1, 2}) {
        m_panDefs[charts::BoardRow::Statistics][kind] = charts::BoardStatisticsCells();
        m_panDefs[charts::BoardRow::BaseData][kind] = charts::BaseDataCells();
    }
    m_fieldSet = charts::ClassicFieldSet();
}

void CVQView_WatchBoard::InitilizeOperateMode()
{
    // The view's own windows take their ids after the analysis view has offered its templates.
    AddWindowTemplate(WatchWnd::QuoteList, "行情报价表", RuntimeClassOf<CVQWnd_ZRTPriceList>());
    AddWindowTemplate(WatchWnd::Intraday, "个股分时图", RuntimeClassOf<CVQWnd_RealChart>());
    AddWindowTemplate(WatchWnd::Boards, "多列个股盘口", RuntimeClassOf<CVQWnd_MutiPand>());

    // The first group of a mode shows at the start; the first mode shows its chart as well.
    const auto mode = [&](std::string_view caption, int main, std::vector<VQVIEW_DOCKGROUP> groups) {
        groups.front().shown = true;
        AddViewMode({charts::Tr(caption), main, std::move(groups)});
    };
    std::vector<VQVIEW_DOCKGROUP> listGroups{
        Group(0, "多股报价", 'B', {Docked(WatchWnd::Boards, WatchWnd::QuoteList, DockSide::Left, 0.5f)}),
        Group(1, "分时图", 'F', {Docked(WatchWnd::Intraday, WatchWnd::QuoteList, DockSide::Bottom, 0.3f)})};
    listGroups[1].shown = true;
    mode("行情报价列表", WatchWnd::QuoteList, std::move(listGroups));
    mode("星空图", ViewWnd::StarChart, {charts::BoardGroup()});
    mode("分时走势", ViewWnd::Intraday, IntradayGroups());
    mode("技术分析", ViewWnd::KLine, charts::KLineGroups());
}

void CVQView_WatchBoard::FillListSettings(VQLISTSET_FONT& fonts, VQLISTSET_COLOR& colors, VQLISTSET_SET& set)
{
    charts::SetListDefaults(&fonts, &colors, &set, IsDark());
}

void CVQView_WatchBoard::ShowInChart(std::string_view code, std::string_view market)
{
    if (auto* chart = dynamic_cast<CVQWnd_RealChart*>(GetVQWnd(WatchWnd::Intraday)))
        chart->ShowSecurity(code, market);
}

bool CVQView_WatchBoard::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case kListCursorMoved:
        if (const auto* quote = argument.As<const stock_hq*>())
            ShowInChart(quote->code.view(), quote->market.view());
        return true;
    case kShowIntraday:
    case kShowKLine: {
        const auto* quote = argument.As<const stock_hq*>();
        if (!quote || !SetChartStockCode(quote->code.view(), quote->market.view()))
            return false;
        return CVQPLXChartView::OnVQProcessor(
            command == kShowIntraday ? charts::ViewKey::IntradayScreen : charts::ViewKey::KLineScreen, -1);
    }
    default: break;
    }
    const bool handled = CVQPLXChartView::OnVQProcessor(command, argument);
    if (command == charts::ViewCmd::ShowStock || command == charts::ViewCmd::FollowStock)
        ShowInChart(m_StockHQ.code.view(), m_StockHQ.market.view());
    return handled;
}

void CVQView_WatchBoard::OnActivateVQView(bool active)
{
    CVQPLXChartView::OnActivateVQView(active);
    if (!active || !std::exchange(m_firstActivation, false))
        return;
    // The chart follows the list's cursor; the view's security, which may be one that another view last showed and
    // that the list lacks, only stands in while the list is empty.
    auto* list = dynamic_cast<CVQWnd_ZRTPriceList*>(GetVQWnd(WatchWnd::QuoteList));
    const stock_hq* cursor = list ? list->CursorQuote() : nullptr;
    const stock_hq& shown = cursor ? *cursor : m_StockHQ;
    ShowInChart(shown.code.view(), shown.market.view());
}

}  // namespace tt::quotes::watchboard
