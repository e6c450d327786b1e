// The Level-2 lists of the intraday screen: each gets the view's security, follows a change of it and follows the
// chart's cursor.

#include "NormalViewTest.h"
#include "charts/analysis/api/BookLists.h"
#include "charts/analysis/api/BrokerQueue.h"
#include "charts/analysis/api/CancelList.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/DynTickList.h"
#include "charts/analysis/api/LinkedSecurities.h"
#include "charts/analysis/api/MarketDynStat.h"
#include "charts/analysis/api/MatchList.h"
#include "charts/analysis/api/OrderQueueWnd.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/api/StepList.h"
#include "charts/analysis/detail/market/MarketDynStatView.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/view/ClassicView.h"
#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

#include <cmath>

namespace tt::charts {
namespace {

// The cells of the first row of a group whose first cell reads `caption`.
std::vector<PropertyCell>* FindRow(PropertyPages& pages, std::string_view group, std::string_view caption)
{
    for (PropertyPage& page : pages.pages)
        for (PropertyGroup& rows : page.groups)
            if (rows.caption == group)
                for (PropertyRow& row : rows.rows)
                    if (!row.cells.empty() && row.cells.front().label == caption)
                        return &row.cells;
    return nullptr;
}

class DetailListsView : public NormalViewTest {
protected:
    void SetUp() override { OpenNormalView(); }

    void Key(UINT key, UINT modifiers = Modifier::None)
    {
        Press(key, modifiers);
        Pump();
    }

    void Open(std::string_view code)
    {
        Type(code);
        Key(VK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return view->GetMainMode() == ViewMode::Intraday && Quote().code == code; }));
    }

    const stock_hq& Quote() const { return *view->GetVQData("当前品种").As<const stock_hq*>(); }

    template <typename Window>
    Window* Docked(int id) const
    {
        return dynamic_cast<Window*>(view->GetVQWnd(id));
    }

    /// 600000's intraday chart with the tick detail beside it, as Alt+G shows them.
    struct ChartWithTickDetail {
        CVQWndRealChart* chart = nullptr;
        CVQWndDynTickList* detail = nullptr;
    };
    ChartWithTickDetail ShowTickDetail()
    {
        Open("600000");
        Key('G', Modifier::Alt);
        return {Docked<CVQWndRealChart>(ViewWnd::Intraday), Docked<CVQWndDynTickList>(ViewWnd::TickDetail)};
    }

    /// 600000's intraday chart with the cancel list shown, and the height of its label bars before that.
    struct ChartWithCancels {
        CVQWndRealChart* chart = nullptr;
        int labelHeight = 0;
    };
    ChartWithCancels ShowCancelsUnderChart()
    {
        Open("600000");
        ChartWithCancels shown{Docked<CVQWndRealChart>(ViewWnd::Intraday)};
        if (shown.chart) {
            shown.labelHeight = shown.chart->m_rcCtrlLabel.Height();
            view->ShowAssistVQWnd(ViewWnd::CancelList, Showing::Show);
            Pump();
        }
        return shown;
    }

    /// A Shanghai share whose price lies far from that one's, so that their books cannot be taken for each other.
    std::string FarShare(double price) const
    {
        for (int number = 600001; number < 602000; ++number) {
            const std::string code = std::to_string(number);
            if (const auto quote = quotes::GetQuoteByCode(code, "SH");
                quote && std::abs(quote->lastClose - price) > 0.4 * price)
                return code;
        }
        return {};
    }

    /// Whether a price, as the lists keep it, lies within a fifth of the current security's previous close.
    bool NearQuote(std::int32_t price) const
    {
        return std::abs(price / 10000.0 - Quote().lastClose) < 0.2 * Quote().lastClose;
    }

    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub"},
                                 .ownPlugin = GetResourceClasses_DLL,
                                 .markets = "SZ2;SH2;HZ2;HK2;",
                                 .marketOptions = "--stocks 200 --level 2"}};
};

TEST_F(DetailListsView, EachListHasTheQuoteAndFollowsAChangeOfSecurity)
{
    Open("600000");
    // Their groups' keys, and the view for the one that has its switch under the chart.
    for (const char key : {'G', 'D', 'T', 'W'})
        Key(key, Modifier::Alt);
    view->ShowAssistVQWnd(ViewWnd::CancelList, Showing::Show);
    Pump();
    auto* detail = Docked<CVQWndDynTickList>(ViewWnd::TickDetail);
    auto* book = Docked<CVQWndAskBidList>(ViewWnd::AskBidList);
    auto* cancels = Docked<CVQWndCancelList>(ViewWnd::CancelList);
    auto* market = Docked<CVQWndLevel2MarketDynStat>(ViewWnd::MarketStatistics);
    auto* orders = Docked<CVQWndOrderList>(ViewWnd::OrderList);
    ASSERT_TRUE(detail && book && cancels && market && orders);
    for (CVQWnd* window : std::initializer_list<CVQWnd*>{detail, book, cancels, market, orders})
        EXPECT_TRUE(window->IsWindowVisible()) << window->GetWindowText();

    const auto follows = [&](std::string_view code) {
        return detail->Snapshot().code == code && !detail->Rows().Rows().empty() &&
               NearQuote(detail->Rows().Rows().back().tick.price) && !book->Shown().rows.empty() &&
               std::ranges::all_of(book->Shown().rows, [&](const AskBidRow& row) { return NearQuote(row.price); }) &&
               !cancels->Statistics().Events().empty() &&
               std::ranges::all_of(cancels->Statistics().Events(),
                                   [&](const CancelEvent& event) { return NearQuote(event.price); });
    };
    EXPECT_TRUE(WaitUntil([&] { return follows("600000"); }, 20000));
    EXPECT_TRUE(WaitUntil([&] { return !market->AskList().Rows().empty(); }, 20000));
    EXPECT_TRUE(WaitUntil([&] { return orders->GetRecordCount() > 0; }, 20000));
    EXPECT_TRUE(orders->GetListTitle().starts_with("600000 "));

    const std::string other = FarShare(Quote().lastClose);
    ASSERT_FALSE(other.empty());
    Open(other);
    EXPECT_TRUE(WaitUntil([&] { return follows(other); }, 20000)) << other;
}

TEST_F(DetailListsView, TheMarketStatisticsGroupRestylesBothListsAtOnce)
{
    Open("600000");
    Key('T', Modifier::Alt);
    auto* market = Docked<CVQWndLevel2MarketDynStat>(ViewWnd::MarketStatistics);
    ASSERT_TRUE(market);
    PropertyPages pages;
    auto* chart = dynamic_cast<CVQWndRealChart*>(view->GetMainVQWnd());
    ASSERT_TRUE(chart);
    chart->OnSetPropertyInfo(pages);
    auto* spacing = FindRow(pages, "市场排名统计", "行间距:");
    ASSERT_TRUE(spacing);
    const int wanted = market->AskList().m_listSet.rowSpacing + 5;
    spacing->at(0).number.Set(wanted);
    ASSERT_TRUE(spacing->at(0).changed);
    spacing->at(0).changed();
    for (CVQWndLevel2MarketDynStat_List* side : {&market->AskList(), &market->BidList()})
        EXPECT_EQ(side->m_listSet.rowSpacing, wanted) << side->GetListTitle();
}

// The lists whose records the view keeps open the view's settings at their own group.
TEST_F(DetailListsView, EachListsSettingsItemOpensItsGroupOfTheViewsSettings)
{
    Open("600000");
    Key('G', Modifier::Alt);
    Key('T', Modifier::Alt);
    view->ShowAssistVQWnd(ViewWnd::CancelList, Showing::Show);
    Pump();
    const std::tuple<CVQWnd*, UINT, std::string_view> lists[] = {
        {Docked<CVQWndDynTickList>(ViewWnd::TickDetail), CVQWndDynTickList::kProperties, "报价"},
        {Docked<CVQWndCancelList>(ViewWnd::CancelList), CVQWndCancelList::kProperties, "报价"},
        {&Docked<CVQWndLevel2MarketDynStat>(ViewWnd::MarketStatistics)->AskList(),
         CVQWndLevel2MarketDynStat::kProperties, "辅助窗口"},
    };
    for (const auto& [list, command, page] : lists) {
        ASSERT_TRUE(list) << page;
        if (PropertyGrid* open = GetPropertyWindowGrid())
            open->GetParent()->ShowWindow(false);
        list->OnVQProcessor(command, {});
        Pump();
        PropertyGrid* shown = GetPropertyWindowGrid();
        ASSERT_TRUE(shown) << list->GetWindowText();
        ASSERT_LT(shown->GetPage(), std::ssize(shown->GetPages().pages));
        EXPECT_EQ(shown->GetPages().pages[shown->GetPage()].caption, page) << list->GetWindowText();
    }
}

TEST_F(DetailListsView, TheChartsUpAndDownKeysMoveTheTickDetailWithoutACursor)
{
    const auto [chart, detail] = ShowTickDetail();
    ASSERT_TRUE(chart && detail);
    ASSERT_TRUE(WaitUntil([&] { return detail->Rows().Rows().size() > 20; }, 20000));
    ASSERT_FALSE(chart->m_KChartStatus.IsCursorShown());
    chart->SetFocus();
    for (const UINT key : {VK_UP, VK_DOWN, VK_UP})
        Key(key);
    EXPECT_TRUE(UnhandledCommands().empty());
}

TEST_F(DetailListsView, TheTickDetailIsHighEnoughForItsWholeBoard)
{
    const auto [chart, detail] = ShowTickDetail();
    ASSERT_TRUE(chart && detail);
    // As low as the frame of a screen of 720 pixels leaves the view.
    const CRect whole = view->GetRectInParent();
    view->MoveWindow(CRect::At(whole.TopLeft(), {whole.Width(), 600}));
    ASSERT_TRUE(WaitUntil([&] { return detail->GetLeastSize().cy > 0; }));
    Pump();
    // The time, the ten levels of each side and the line of the remainders under them.
    EXPECT_GE(detail->GetClientRect().Height(), detail->GetLeastSize().cy);
    EXPECT_GE(chart->GetClientRect().Height(), 600 / 3 - 20);
}

TEST_F(DetailListsView, TheTickDetailAndTheCancelListFollowTheChartsCursor)
{
    const auto [chart, detail] = ShowTickDetail();
    view->ShowAssistVQWnd(ViewWnd::CancelList, Showing::Show);
    Pump();
    auto* cancels = Docked<CVQWndCancelList>(ViewWnd::CancelList);
    ASSERT_TRUE(chart && detail && cancels);
    // The lists take the day's ticks in parts, and may still be behind the chart's last minute.
    const auto caughtUp = [&] {
        const auto bars = chart->GetLoadedBars();
        const auto& rows = detail->Rows().Rows();
        const auto& minutes = cancels->Statistics().Minutes();
        return bars.size() > 21 && !rows.empty() && !minutes.empty() &&
               static_cast<int>(rows.back().tick.seconds()) / 60 >= bars.back().time / 60 - 1 &&
               minutes.back().start / 60 >= bars.back().time / 60 - 1;
    };
    ASSERT_TRUE(WaitUntil(caughtUp, 20000));

    chart->SetFocus();
    Key(VK_LEFT);
    for (int step = 0; step < 20; ++step)
        Key(VK_LEFT);
    ASSERT_TRUE(chart->m_KChartStatus.IsCursorShown());
    const int time = chart->m_KChartCtrl.Bar(chart->m_KChartStatus.cursorItem).time;

    // The tick detail shows the first quote at or after the cursor's time, and its board as it stood then.
    const auto& rows = detail->Rows().Rows();
    const int record = detail->GetListRecord(detail->GetCursorLine());
    ASSERT_TRUE(record >= 0 && record < static_cast<int>(rows.size()));
    EXPECT_GE(static_cast<int>(rows[record].tick.seconds()), time);
    if (record > 0) {
        EXPECT_LT(static_cast<int>(rows[record - 1].tick.seconds()), time);
    }
    EXPECT_EQ(detail->Snapshot().time, static_cast<std::int32_t>(rows[record].tick.seconds()));

    // On the minute map the cancel list shows the first event of the cursor's minute.
    const auto& events = cancels->Statistics().Events();
    const int event = cancels->GetListRecord(cancels->GetCursorLine());
    ASSERT_TRUE(event >= 0 && event < static_cast<int>(events.size()));
    EXPECT_EQ(static_cast<int>(events[event].time) / 60, time / 60);
    if (event > 0) {
        EXPECT_LT(static_cast<int>(events[event - 1].time) / 60, time / 60);
    }
}

TEST_F(DetailListsView, TheCancelListDrawsItsMarksUnderTheChart)
{
    const auto [chart, labelHeight] = ShowCancelsUnderChart();
    ASSERT_TRUE(chart);
    auto* cancels = Docked<CVQWndCancelList>(ViewWnd::CancelList);
    ASSERT_TRUE(cancels);
    ASSERT_TRUE(WaitUntil([&] { return cancels->Statistics().ClosedMinutes() > 5; }, 20000));
    chart->RedrawWindow();
    Pump();

    // A strip above the label bars, with marks in the colours of the four kinds and the current minute's sums.
    const CRect strip = chart->m_rcCtrlLabel;
    EXPECT_GT(strip.Height(), labelHeight + 30);
    const CancelColors colors;
    int marks = 0;
    for (const COLORREF color : colors.marks)
        marks += CountPixels(*chart, color, {strip.left, strip.top, strip.right, strip.bottom - labelHeight});
    EXPECT_GT(marks, 20);
    EXPECT_TRUE(Shows(*chart, "新买:"));
    EXPECT_TRUE(Shows(*chart, "撤卖:"));

    // The marks take their colours and widths from the settings.
    PropertyPages pages;
    chart->OnSetPropertyInfo(pages);
    auto* newBuys = FindRow(pages, "盘口明细", "新增买单:");
    ASSERT_TRUE(newBuys && newBuys->size() == 5);
    newBuys->at(1).number.Set(0x00FFFF);
    newBuys->at(1).changed();
    chart->RedrawWindow();
    Pump();
    EXPECT_GT(CountPixels(*chart, 0x00FFFF, strip), 0);

    view->ShowAssistVQWnd(ViewWnd::CancelList, Showing::Hide);
    Pump();
    EXPECT_EQ(chart->m_rcCtrlLabel.Height(), labelHeight);
}

TEST_F(DetailListsView, TheRankingsHaveAViewOfTheirOwn)
{
    auto* rankings = dynamic_cast<CLevel2MarketDynStatView*>(GetVQView(kMarketStatisticsViewId));
    ASSERT_TRUE(rankings);
    ActiveVQView(*rankings);
    Pump();
    EXPECT_TRUE(std::ranges::any_of(
        GetDockViews(), [](const DockViewInfo& info) { return info.id == kMarketStatisticsViewId && info.listed; }));
    auto& statistics = rankings->Statistics();
    EXPECT_TRUE(
        WaitUntil([&] { return !statistics.AskList().Rows().empty() && !statistics.BidList().Rows().empty(); }, 20000));
    EXPECT_TRUE(Shows(statistics.AskList(), "委托卖出前10名"));
    // The view opens wide enough for every column of both lists, out to the last one, the price.
    for (const CWnd* list : {static_cast<CWnd*>(&statistics.AskList()), static_cast<CWnd*>(&statistics.BidList())}) {
        const auto price = FindText(*list, "成交价");
        ASSERT_TRUE(price);
        EXPECT_LE(price->rect.right, list->GetClientRect().right);
    }
}

TEST_F(DetailListsView, TheCancelMarksOfASmallChartLeaveItsPanesTheirRoom)
{
    const auto [chart, labelHeight] = ShowCancelsUnderChart();
    ASSERT_TRUE(chart);
    // The strip takes at most a quarter of the chart, and none where that would be too low for its marks.
    const CRect whole = chart->GetRectInParent();
    for (const auto& [height, strip] : {std::pair{400, 56}, {120, 30}, {82, 20}, {70, 0}}) {
        chart->MoveWindow(CRect::At(whole.TopLeft(), {whole.Width(), height}));
        Pump();
        EXPECT_EQ(chart->m_rcCtrlLabel.Height(), labelHeight + strip) << height;
        EXPECT_GT(chart->m_rcChartArea.Height(), 0) << height;
    }
}

TEST_F(DetailListsView, TheLevel2WindowsBesideTheChartAreWholeOrTabsAndNoneIsCut)
{
    const auto [chart, labelHeight] = ShowCancelsUnderChart();
    ASSERT_TRUE(chart);
    // "L2组合" and then the market statistics, as the user opens them.
    for (const int id : {ViewWnd::MoneyFlow, ViewWnd::OrderQueue, ViewWnd::StepList, ViewWnd::MarketStatistics}) {
        view->ShowAssistVQWnd(id, Showing::Show);
        Pump();
    }
    std::vector<CVQWnd*> row;
    for (const int id :
         {ViewWnd::StepList, ViewWnd::OrderQueue, ViewWnd::MarketStatistics, ViewWnd::CancelList, ViewWnd::MoneyFlow}) {
        row.push_back(view->GetVQWnd(id));
        ASSERT_TRUE(row.back() && row.back()->IsWindowVisible()) << id;
        EXPECT_GT(row.back()->GetLeastSize().cx, 40) << id << ": each knows what it needs to show";
    }
    // The room that the frame of a screen of 1280, 1440 or 1920 pixels leaves the view.
    const CRect whole = view->GetRectInParent();
    for (const auto& [width, anyTabbed] : {std::pair{1278, true}, {1438, true}, {1918, false}}) {
        view->MoveWindow(CRect::At(whole.TopLeft(), {width, whole.Height()}));
        Pump();
        int tabbed = 0;
        for (CVQWnd* window : row) {
            const CRect shown = window->GetClientRect();
            if (shown.IsRectEmpty()) {
                ++tabbed;
                continue;
            }
            EXPECT_GE(shown.Width(), window->GetLeastSize().cx) << width << ": " << window->GetWindowText();
        }
        EXPECT_EQ(tabbed > 0, anyTabbed) << width;
        EXPECT_LT(tabbed, std::ssize(row) - 1) << width << ": most keep a place of their own";
        EXPECT_GE(chart->GetClientRect().Width(), width / 4) << width;
    }
}

TEST_F(DetailListsView, F7ShowsTheBulletinsWhoseMenuHasTheViewsScreens)
{
    Key(VK_F7);
    ASSERT_TRUE(WaitUntil([&] { return view->GetMainMode() == ViewMode::Bulletins; }));
    auto* bulletins = dynamic_cast<CVQWndMatchList*>(view->GetMainVQWnd());
    ASSERT_TRUE(bulletins);
    RightClick(*bulletins, bulletins->GetClientRect().CenterPoint());
    const auto has = [&](std::string_view text) {
        return std::ranges::find(LastMenu().items, text, &MenuItem::text) != LastMenu().items.end();
    };
    EXPECT_TRUE(has("转到(&G)")) << "the analysis view's screens";
    EXPECT_TRUE(has("属性(&R)"));
}

/// The order queue shows a Hong Kong security's brokers and the market statistics its linked securities, which need
/// other widths than a mainland share's queues and rankings, and the brokers' width follows their settings: the row
/// beside the chart is laid out again after each change.
TEST_F(DetailListsView, TheLevel2RowIsLaidOutAgainAfterAChangeOfMarketOrOfTheBrokersSettings)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("00001", "HK").has_value(); }, 20000));
    Open("600000");
    for (const int id : {ViewWnd::MoneyFlow, ViewWnd::OrderQueue, ViewWnd::StepList, ViewWnd::MarketStatistics}) {
        view->ShowAssistVQWnd(id, Showing::Show);
        Pump();
    }
    const CRect whole = view->GetRectInParent();
    view->MoveWindow(CRect::At(whole.TopLeft(), {1278, whole.Height()}));
    Pump();
    auto* queue = Docked<CVQWndAB50>(ViewWnd::OrderQueue);
    ASSERT_TRUE(queue);
    const auto noneIsCut = [&](std::string_view when) {
        StepTimers(1000);
        for (const int id : {ViewWnd::StepList, ViewWnd::OrderQueue, ViewWnd::MarketStatistics, ViewWnd::MoneyFlow}) {
            CVQWnd* window = view->GetVQWnd(id);
            ASSERT_TRUE(window && window->IsWindowVisible()) << id;
            const CRect shown = window->GetClientRect();
            EXPECT_TRUE(shown.IsRectEmpty() || shown.Width() >= window->GetLeastSize().cx)
                << when << ": " << window->GetWindowText() << " " << shown.Width() << " of "
                << window->GetLeastSize().cx;
        }
    };
    Open("00001");
    noneIsCut("00001");
    ASSERT_TRUE(queue->BrokerQueue());
    const int namesOnly = queue->GetLeastSize().cx;
    queue->BrokerQueue()->OnVQProcessor(HongKongListCmd::CodesAndNames, {});
    EXPECT_GT(queue->GetLeastSize().cx, namesOnly);
    noneIsCut("codes and names");
    queue->BrokerQueue()->widths[1] = 90;
    queue->BrokerQueue()->SetListHeads();
    noneIsCut("wider names");
    Open("600000");
    noneIsCut("600000");
}

/// The Hong Kong module's broker tracking view, as far as the broker queue reaches it: it notes the broker that it is
/// told to follow.
class TrackingView : public CVQView {
public:
    static inline std::string followed;
    bool OnVQProcessor(UINT command, CommandValue argument) override
    {
        if (command != 1)
            return CVQView::OnVQProcessor(command, argument);
        followed = argument.As<const char*>();
        return true;
    }
};

TEST_F(DetailListsView, ADoubleClickOnABrokerOrItsMenuFollowsItInTheTrackingView)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("00001", "HK").has_value(); }, 20000));
    Open("00001");
    view->ShowAssistVQWnd(ViewWnd::BrokerQueue, Showing::Show);
    Pump();
    auto* brokers = Docked<CVQWndHKSecDetailQueue>(ViewWnd::BrokerQueue);
    ASSERT_TRUE(brokers && brokers->IsWindowVisible());
    CVQWndHKSecDetailQueueList& sell = brokers->SellList();
    ASSERT_TRUE(WaitUntil([&] { return !sell.Items().empty(); }, 20000));
    const auto line = std::ranges::find_if(sell.Items(), [](const BrokerQueueItem& item) { return item.level == 0; });
    ASSERT_NE(line, sell.Items().end());
    const int row = static_cast<int>(line - sell.Items().begin());
    const std::string code(line->code.view());

    LoadDockView({1050, "港股经纪跟踪", RuntimeClassOf<TrackingView>()});
    TrackingView::followed.clear();
    DoubleClick(sell, sell.GetItemRect(row).CenterPoint());
    EXPECT_EQ(TrackingView::followed, code);
    RightClick(sell, sell.GetItemRect(row).CenterPoint());
    const MenuItem* follow = LastMenu().Find(CVQWndHKSecDetailQueue::kFollowBroker);
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->enabled);
    TrackingView::followed.clear();
    sell.SendCommand(CVQWndHKSecDetailQueue::kFollowBroker);
    EXPECT_EQ(TrackingView::followed, code);
}

/// A Hong Kong security has its broker queues and linked securities beside the chart, a mainland one has not.
TEST_F(DetailListsView, HongKongWindowsFollowTheSecurity)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("00001", "HK").has_value(); }, 20000));
    Open("00001");
    Key('R', Modifier::Alt);
    view->ShowAssistVQWnd(ViewWnd::BrokerQueue, Showing::Show);
    Pump();
    auto* brokers = Docked<CVQWndHKSecDetailQueue>(ViewWnd::BrokerQueue);
    auto* links = Docked<CVQWndHKLinkSecurity>(ViewWnd::HKLinks);
    ASSERT_TRUE(brokers && links);
    EXPECT_TRUE(brokers->IsWindowVisible() && links->IsWindowVisible());
    EXPECT_TRUE(WaitUntil([&] { return brokers->SellList().GetRecordCount() > 0 && !links->Items().empty(); }, 20000));
    EXPECT_TRUE(Shows(brokers->BuyList(), "买入经纪"));

    // The chart's settings have their groups, which reach the windows; the linked securities' are those of the list
    // that the market statistics show for a Hong Kong security.
    Key('T', Modifier::Alt);
    PropertyPages pages;
    Docked<CVQWndRealChart>(ViewWnd::Intraday)->OnSetPropertyInfo(pages);
    auto* width = FindRow(pages, "港股经纪队列", "经纪名称显示宽度:");
    ASSERT_TRUE(width);
    width->at(0).number.Set(120);
    width->at(0).changed();
    EXPECT_EQ(brokers->widths[1], 120);
    const bool linkRows = std::ranges::any_of(pages.pages, [](const PropertyPage& page) {
        return std::ranges::any_of(page.groups, [](const PropertyGroup& group) {
            return group.caption == "市场关联" && group.rows.size() > 3;
        });
    });
    EXPECT_TRUE(linkRows);
    // Beside the chart, the linked securities in the market statistics and the brokers in the order queue keep their
    // tabs and titles whole, or share a place as tabs.
    view->ShowAssistVQWnd(ViewWnd::OrderQueue, Showing::Show);
    Pump();
    for (const int id : {ViewWnd::MarketStatistics, ViewWnd::OrderQueue}) {
        CVQWnd* window = view->GetVQWnd(id);
        ASSERT_TRUE(window && window->IsWindowVisible()) << id;
        EXPECT_GT(window->GetLeastSize().cx, 60) << id;
        const CRect shown = window->GetClientRect();
        EXPECT_TRUE(shown.IsRectEmpty() || shown.Width() >= window->GetLeastSize().cx) << id;
    }

    Open("600000");
    EXPECT_FALSE(brokers->IsWindowVisible());
    EXPECT_FALSE(links->IsWindowVisible());
    Open("00001");
    EXPECT_TRUE(brokers->IsWindowVisible() && links->IsWindowVisible());
    // A double click on a linked security shows it in the chart.
    auto* statistics = Docked<CVQWndLevel2MarketDynStat>(ViewWnd::MarketStatistics);
    ASSERT_TRUE(statistics && statistics->Links());
    CVQWndPriceList& linked = statistics->Links()->List();
    ASSERT_TRUE(WaitUntil([&] { return !statistics->Links()->Shown().empty(); }, 20000));
    ASSERT_FALSE(linked.GetClientRect().IsRectEmpty());
    const std::string warrant(statistics->Links()->Shown().front().code.view());
    DoubleClick(linked, linked.GetItemRect(0).CenterPoint());
    EXPECT_TRUE(WaitUntil([&] { return Quote().code == warrant; })) << warrant;
}

}  // namespace
}  // namespace tt::charts
