// The groups that a window's settings take from its analysis view: the quote colours and the quote board.

#include "charts/analysis/api/BookLists.h"
#include "charts/analysis/api/BrokerQueue.h"
#include "charts/analysis/api/ChartView.h"
#include "charts/analysis/api/OrderQueueWnd.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/api/StepList.h"
#include "charts/analysis/shell/documents/ChartFrame.h"
#include "charts/analysis/view/properties/AssistRows.h"
#include "charts/analysis/view/properties/QuoteColorRows.h"

namespace tt::charts {
namespace {

/// "窗口分割线": how the frame draws the lines between its views.
void AddSplitLineRows(PropertyGroup& rows, CVQKrvChartFrame& frame)
{
    using Lines = CVQSuperFrameWnd::SplitLines;
    // The rows below take pointers into the frame's own record, so an edit needs no copying back;
    // `apply` only makes the frame use the new values.
    Lines& lines = frame.m_splitLines;
    constexpr COLORREF kHeadingBack = 0xDCDCDC, kSeparatorBack = 0xF6F5F6;
    // The cells keep this callback and may run it after the frame has gone, so it holds a
    // reference that can be tested and not the bare pointer.
    const WndRef<CVQKrvChartFrame> alive(&frame);
    const auto apply = [alive] {
        if (alive)
            alive->ApplySplitLines();
    };
    rows.Split({});
    rows.Row({""}, kSeparatorBack);
    rows.Row({prop::Text("窗口分割线").Back(kHeadingBack)});
    rows.Split({0.4, 0.3, 0.3});
    // The three switches share the one `flags` field, each with its own mask, and the cell beside
    // each edits the value that the switch brings into use.
    rows.Row({prop::Bit("自定义分割线颜色      ", &lines.flags, Lines::CustomColor).OnChange(apply),
              prop::Color("颜色", &lines.color).OnChange(apply), ""});
    rows.Row({prop::Bit("自定义激活窗口边框颜色", &lines.flags, Lines::CustomActiveBorder).OnChange(apply),
              prop::Color("颜色", &lines.activeBorder).OnChange(apply), ""});
    rows.Row({prop::Bit("自定义分割线宽度      ", &lines.flags, Lines::CustomWidth).OnChange(apply),
              prop::Number("宽度", &lines.width, {0, Lines::kWidestLine}).OnChange(apply), ""});
}

/// The boards, then the scroll bars, the tabs and the lines of the view's windows.
void AddPanGroups(PropertyPage& page, const PanRecords& pan, CVQView& view)
{
    SetPricePanPropertyPage(page.AddGroup("报价板"), pan);
    PropertyGroup& labels = page.AddGroup("标签和滚动条");
    labels.ScrollBarRows(&pan.color.scroll);
    labels.Split({});
    labels.Row({""}, 0xF6F5F6);
    // Counts the rows made so far, so that the loop below starts at the tab rows: with 5 rows
    // before them it starts at index 5, and the scroll bar rows keep their own handlers.
    const std::size_t first = labels.rows.size();
    labels.TabRows(&view.m_tabColor);
    labels.Split({0.4, 0.3, 0.3});
    labels.Row({"窗口", prop::Color("背景", &view.m_frameColor.background),
                prop::Color("分割线", &view.m_frameColor.splitter)});
    // The tabs and lines are drawn by the view's windows and the view itself.
    const WndRef<CVQView> alive(&view);
    // Only cells that edit a number get the redraw handler; it replaces whatever handler the cell
    // had.
    for (PropertyRow& row : labels.rows | std::views::drop(first))
        for (PropertyCell& cell : row.cells)
            if (cell.number)
                cell.changed = [alive] {
                    if (!alive)
                        return;
                    alive->Invalidate();
                    for (CVQWnd* window : alive->GetVQWnds())
                        window->Invalidate();
                };
    // These rows must come after the loop above. Added earlier, their cells would lie in its range
    // too, and the redraw handler could take the place of `apply`.
    if (auto* charts = dynamic_cast<CVQKrvChartFrame*>(view.GetParentFrame()))
        AddSplitLineRows(labels, *charts);
}

}  // namespace

// Builds the pages in two passes: first the groups are filled, then the handlers of the assist
// cells are wrapped. A group added after the wrapping loops would edit its record without the
// windows being told.
void CVQPLXChartView::AddQuoteProperties(PropertyPages& pages)
{
    const auto edited = [this] {
        SetDocumentModify();
        ReflashView(-1);
    };
    PropertyPage& page = pages.AddPage("报价");
    // Without columns there is no choice between one table and many, so the group needs no
    // `relayout`.
    SetPriceColorProperty(page.AddGroup("报价颜色"), m_fieldColors, m_nColorPageMode, nullptr, edited, {});
    AddPanGroups(page, {m_PanFont, m_PanColor, m_PanSet, m_PanSetEx}, *this);
    // Any main window other than the intraday chart ends here, with the quote page alone.
    if (!MainWindow<CVQWndRealChart>())
        return;
    SetDynListProperty(page.AddGroup("盘口明细"), m_cancelColors, {m_detailFont, m_detailColor, m_detailSet});
    // The lists hold copies of their fonts and layout.
    const auto assistEdited = [this, edited] {
        // A window that is not open gives a null pointer, which the cast passes on as null, so it
        // is simply left out.
        if (auto* steps = dynamic_cast<CVQWndStepList*>(GetVQWnd(ViewWnd::StepList)))
            steps->SetListSet(m_stepFont, m_stepColor, m_stepSet);
        // Both lists are drawn from the same three detail records, so one edit in "盘口明细" changes
        // the two of them.
        for (const int id : {ViewWnd::AskBidList, ViewWnd::TickDetail})
            if (auto* list = dynamic_cast<CVQListCtrl*>(GetVQWnd(id)))
                list->SetListSet(m_detailFont, m_detailColor, m_detailSet);
        if (auto* market = dynamic_cast<CVQWndLevel2MarketDynStat*>(GetVQWnd(ViewWnd::MarketStatistics))) {
            market->SetListSet(&m_statFont, &m_statColor, &m_statSet, &m_marketStatSet);
            for (CVQWnd* side : {&market->AskList(), &market->BidList()})
                side->Invalidate();
        }
        // Comes last, so that the refresh of the view finds the windows with their new settings.
        edited();
    };
    // The intraday screen also sets the assist windows whose records the view keeps.
    PropertyPage& assist = pages.AddPage("辅助窗口");
    // Naming this group first fixes the order of the two: as arguments of one call they could be
    // created in either order. The reference is used after another AddGroup, so adding a group
    // must not move the earlier ones.
    PropertyGroup& trades = assist.AddGroup("成交解析");
    SetProperty_ZJLXPan(trades, assist.AddGroup("净流入"), m_moneyFlowSet, m_moneyFlowColors);
    SetAskBidListProperty(assist.AddGroup("挂单队列"), m_detailFont.digits, m_askBidColors);
    SetStepProperty(assist.AddGroup("逐笔成交"), m_stepListSet, {m_stepFont, m_stepColor, m_stepSet});
    // Hong Kong securities get the groups of AddHongKongGroups instead; that method makes the
    // opposite test, so it is called below without a condition.
    if (m_StockHQ.market.view() != "HK") {
        SetAB50Property(assist.AddGroup("委托队列"), m_queueSet, m_queueFont, m_queueColor);
        assist.AddGroup("市场排名统计").ListRows(&m_statFont, &m_statColor, &m_statSet);
    }
    if (GetVQWnd(ViewWnd::SmallKLine))
        SetSmallKWinProperty(assist.AddGroup("K线小视窗"), m_SmallKSet);
    // Has to run before the wrapping loops, so that the cells of its groups are wrapped as well.
    AddHongKongGroups(assist);
    // On the quote page only "盘口明细" edits records that the assist windows copy; the other groups
    // keep the handlers they were built with.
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

void CVQPLXChartView::AddQuoteColorGroup(PropertyPage& page, std::function<void()> edited)
{
    SetPriceColorProperty(page.AddGroup("报价颜色"), m_fieldColors, m_nColorPageMode, nullptr, std::move(edited), {});
}

void CVQPLXChartView::AddHongKongGroups(PropertyPage& page)
{
    if (m_StockHQ.market.view() != "HK")
        return;
    // The windows that show a Hong Kong security's brokers and linked securities keep their own settings.
    CVQWndHKSecDetailQueue* brokers = dynamic_cast<CVQWndHKSecDetailQueue*>(GetVQWnd(ViewWnd::BrokerQueue));
    // An order queue window takes precedence: its broker queue replaces the separate window found
    // above, and if it has none, no broker group is added.
    if (auto* queue = dynamic_cast<CVQWndAB50*>(GetVQWnd(ViewWnd::OrderQueue))) {
        queue->CreateHKBrokerQueueWnd();
        brokers = queue->BrokerQueue();
    }
    if (brokers)
        brokers->SetHKSDQListProperty(page.AddGroup("港股经纪队列"));
    if (auto* market = dynamic_cast<CVQWndLevel2MarketDynStat*>(GetVQWnd(ViewWnd::MarketStatistics))) {
        // The links window is used on the next line, so it has to be created first.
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
    // Passing the columns lets the user choose between one colour table and one for each column;
    // the choice is kept in `m_nColorPageMode`.
    SetPriceColorProperty(page.AddGroup("报价颜色"), m_fieldColors, m_nColorPageMode, &columns, edited, [this] {
        // The pages are the list's.
        if (CVQWnd* list = GetMainVQWnd())
            list->UpdatePropertyInfo();
    });
    AddPanGroups(page, {m_PanFont, m_PanColor, m_PanSet, m_PanSetEx}, *this);
}

}  // namespace tt::charts
