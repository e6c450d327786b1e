/*
 * Checks how the securities linked to a Hong Kong one are looked up, named and shown in two
 * windows: a compact list with an optional chart beside it, and a quote list with a tab for each
 * kind. The fixture fills the feed with five known codes and one unknown, and both windows are
 * given the same underlying quote. From there the tests follow a selection to the quote and ticks
 * it asks for, and check widths, dragging and sideways scrolling. The windows get their quote
 * before Create and are pumped before their drawn text is looked at.
 */
#include "charts/analysis/api/LinkedSecurities.h"
#include "charts/analysis/api/PriceList.h"
#include "frameworkapi/controls/ScrollBar.h"
#include "support/detail/DetailFeed.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

// Installs the feed as a member, so it is in place before the constructor's body fills it and
// before a test makes its window.
class LinkedSecurities : public test::UiTest {
protected:
    LinkedSecurities()
    {
        const std::pair<std::string_view, std::uint32_t> linked[] = {{"12345", SecurityType::CallWarrant},
                                                                     {"23456", SecurityType::PutWarrant},
                                                                     {"34567", SecurityType::BullContract},
                                                                     {"45678", SecurityType::BearContract},
                                                                     {"56789", 50}};
        int position = 100;
        for (const auto& [code, type] : linked) {
            VQStockCode_Packet record;
            // The linked securities take places 100 to 104 under the same upper half as the
            // underlying, whose own place is 7, so no two positions are equal.
            record.position = 6 << 16 | position++;
            record.code = code;
            record.name = std::string("权证") + std::string(code);
            record.market = "HK";
            record.type = type;
            feed.codes[std::string(code)] = record;
            feed.linked.push_back({"HK", code});
        }
        feed.linked.push_back({"HK", "99999"});  // not in the table
        // The count is 6, as it includes the code that the table lacks.
        underlying.linkedCount = static_cast<int>(feed.linked.size());
    }

    test::DetailFeed& feed = test::DetailFeed::Install();
    stock_hq underlying{.position = 6 << 16 | 7, .code = "00700", .market = "HK"};
};

TEST_F(LinkedSecurities, NamesTheKindsAndSkipsUnknownCodes)
{
    // The unknown code keeps its place as an item with an empty code, so the items stay in step
    // with the linked codes.
    const auto items = BuildLinkedItems(feed.linked);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].Shown(), "12345 C");
    EXPECT_EQ(items[3].Shown(), "45678 B");
    // A type without a letter of its own gets two blanks, which keeps the text as long as "12345
    // C".
    EXPECT_EQ(items[4].Shown(), "56789  ");
    EXPECT_TRUE(items[5].code.empty());
    EXPECT_TRUE(IsOnLinkTab(LinkTab::Others, 50));
    EXPECT_FALSE(IsOnLinkTab(LinkTab::Others, SecurityType::BullContract));
}

TEST_F(LinkedSecurities, TheCompactListLooksTheSelectionUpByItsBareCode)
{
    auto window = MakeWnd<CVQWndHKLinkSecurity>();
    window->SetStockHQ(&underlying);
    window->Create("港股相关品种", &Host(), -1, {0, 0, 400, 200});
    window->ShowWindow();
    Pump();
    EXPECT_TRUE(Shows(*window, "12345 C"));
    window->SetCursorLine(2);
    EXPECT_EQ(feed.quotesAsked.back(), "34567");
    EXPECT_EQ(window->LinkedQuote().code.view(), "34567");
    EXPECT_EQ(feed.requests.back(), quotes::DATA_REQ_TODAY_TICKS);
}

TEST_F(LinkedSecurities, TheCompactListChartsTheSelectionInAWidthThatTheUserDrags)
{
    auto window = MakeWnd<CVQWndHKLinkSecurity>();
    window->SetStockHQ(&underlying);
    window->SetRChartSet(VQPRICE_RCHARTCOLOR{});
    window->Create("港股相关品种", &Host(), -1, {0, 0, 500, 200});
    window->ShowWindow();
    Pump();
    EXPECT_FALSE(window->Chart());
    // The choice is set before the right click that opens the menu, so that it is ready when the
    // menu asks for it.
    ChooseMenu("显示走势图");
    RightClick(*window, {300, 100});
    Pump();
    window->SetCursorLine(1);
    Pump();
    CVQWndRealChart* chart = window->Chart();
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->IsWindowVisible());
    EXPECT_EQ(chart->GetRectInParent(), window->ChartRect());
    EXPECT_EQ(window->ChartRect().Width(), 240);
    EXPECT_EQ(chart->m_pStockHQ->code.view(), "23456");

    // The right edge follows the mouse, but leaves the list a column.
    const CRect area = window->ChartRect();
    Drag(*window, {area.right, area.top + 20}, {area.right + 40, area.top + 20});
    Pump();
    EXPECT_EQ(window->ChartRect().Width(), 279);
    // The chart is a child window and must be moved along with the area that is dragged.
    EXPECT_EQ(chart->GetRectInParent(), window->ChartRect());
    // The drag ends far outside the window, which is 500 wide; the area stops 2 pixels short of
    // the client's right edge.
    Drag(*window, {window->ChartRect().right, area.top + 20}, {2000, area.top + 20});
    Pump();
    EXPECT_EQ(window->ChartRect().right, window->GetClientRect().right - 2);

    // The command is a switch: it takes away the chart that the menu brought, and in the next test
    // it brings one.
    window->OnVQProcessor(CVQWndHKLinkSecurity::kShowChart, {});
    Pump();
    EXPECT_FALSE(window->Chart());
}

TEST_F(LinkedSecurities, TheCompactListAsksForItsColumnsBesideItsChart)
{
    auto window = MakeWnd<CVQWndHKLinkSecurity>();
    window->SetStockHQ(&underlying);
    window->SetRChartSet(VQPRICE_RCHARTCOLOR{});
    window->Create("港股相关品种", &Host(), -1, {0, 0, 100, 200});
    window->OnVQProcessor(HongKongListCmd::CodesAndNames, {});
    window->ShowWindow();
    // Without the chart first, then with it. The command is sent once, since a second one would
    // switch the chart off again.
    for (const bool chart : {false, true}) {
        if (chart)
            window->OnVQProcessor(CVQWndHKLinkSecurity::kShowChart, {});
        // The least width is asked for anew in each round because the chart needs room too. The
        // window starts only 100 wide, so the names fit only if that answer is right.
        window->MoveWindow({0, 0, window->GetLeastSize().cx, 200});
        Pump();
        const auto names = FindText(*window, "权证12345");
        ASSERT_TRUE(names) << chart;
        EXPECT_LE(names->rect.right, window->GetClientRect().right) << chart;
        EXPECT_GE(names->rect.left, window->ChartRect().right) << chart;
    }
}

TEST_F(LinkedSecurities, TheQuoteListShowsEachTabsKind)
{
    auto window = MakeWnd<CVQWndLinkedSecurity>();
    window->SetUnderlyingHQ(&underlying);
    window->Create("Links", &Host(), -1, {0, 0, 800, 300});
    window->ShowWindow();
    window->TimerReflash();
    Pump();
    // Six codes are linked but five rows are shown: the unknown code gets no row.
    EXPECT_EQ(window->Shown().size(), 5u);
    for (const char* tab : {"全部", "认购", "认沽", "牛证", "熊证", "其他"})
        EXPECT_TRUE(Shows(*window, tab)) << tab;
    ClickText(*window, "牛证");
    ASSERT_EQ(window->Shown().size(), 1u);
    EXPECT_EQ(window->Shown()[0].code.view(), "34567");
    window->SelectTab(LinkTab::Others);
    ASSERT_EQ(window->Shown().size(), 1u);
    EXPECT_EQ(window->Shown()[0].code.view(), "56789");
}

// A width dragged in one kind of columns is kept for it over a change of tab, and for the next window.
TEST_F(LinkedSecurities, EachKindOfColumnsKeepsTheWidthsThatTheUserGaveThem)
{
    constexpr int kCodeRecord = 2, kDragged = 150;
    // Both windows are given this one store, and it is declared before them so that it outlives
    // them.
    LinkColumnWidths widths{};
    const auto codeWidth = [](CVQWndLinkedSecurity& window) {
        return window.List().Header().columns[kCodeRecord].pixelWidth;
    };
    auto window = MakeWnd<CVQWndLinkedSecurity>();
    window->SetColumnWidths(&widths);
    window->SetUnderlyingHQ(&underlying);
    window->Create("Links", &Host(), -1, {0, 0, 800, 300});
    // Makes sure that the record at this index is the code's column, as the widths below are read
    // by index and not by id.
    ASSERT_EQ(window->List().Header().columns[kCodeRecord].id, 11) << "the code";
    const std::int16_t own = codeWidth(*window);
    // If the column were 150 wide from the start, the checks below would prove nothing.
    ASSERT_NE(own, kDragged);
    window->List().Header().columns[kCodeRecord].pixelWidth = kDragged;  // as a drag of its border leaves it

    window->SelectTab(LinkTab::Bulls);
    EXPECT_EQ(codeWidth(*window), own) << "the contracts' columns have widths of their own";
    window->SelectTab(LinkTab::Calls);
    EXPECT_EQ(codeWidth(*window), kDragged) << "the calls show the warrants' columns";
    // The first window is gone before the second is made, so the second can have the 150 only from
    // the shared store.
    window->DestroyWindow();

    auto next = MakeWnd<CVQWndLinkedSecurity>();
    next->SetColumnWidths(&widths);
    next->SetUnderlyingHQ(&underlying);
    next->Create("Links", &Host(), -1, {0, 0, 800, 300});
    EXPECT_EQ(codeWidth(*next), kDragged);
}

// Beside a chart the list is narrower than its columns: their bar scrolls it sideways, past the locked ones.
TEST_F(LinkedSecurities, TheQuoteListScrollsSidewaysToItsLastColumns)
{
    auto window = MakeWnd<CVQWndLinkedSecurity>();
    window->SetUnderlyingHQ(&underlying);
    window->Create("Links", &Host(), -1, {0, 0, 360, 300});
    window->ShowWindow();
    window->TimerReflash();
    Pump();
    CVQScrollBar& bar = window->List().GetHScrollBar();
    ASSERT_TRUE(bar.IsWindowVisible());
    EXPECT_FALSE(Shows(*window, "成交量"));
    // The bar's place is taken in its parent's coordinates because the clicks go to the list, not
    // to the bar.
    const CRect place = bar.GetRectInParent();
    // Each click lands 4 pixels from the bar's right end. The limit of 40 ends the loop when the
    // column does not come into view, and the check after it then fails.
    for (int click = 0; click < 40 && !Shows(*window, "成交量"); ++click)
        Click(window->List(), {place.right - 4, place.CenterPoint().y});
    EXPECT_TRUE(Shows(*window, "成交量")) << "the last column";
    EXPECT_TRUE(Shows(*window, "代码")) << "a locked column";
}

}  // namespace
}  // namespace tt::charts
