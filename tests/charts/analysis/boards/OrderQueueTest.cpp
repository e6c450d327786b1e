/*
 * Compares two states of one price level's order queue, then drives the window that paints such
 * queues. The window tests share a fixture that opens it over a quote the test owns; they change
 * that quote in place and call TimerReflash, so new data arrives through the pointer. For a Hong
 * Kong security the window shows a broker queue child instead, whose chosen columns must survive
 * reopening.
 */
#include "charts/analysis/api/BrokerQueue.h"
#include "charts/analysis/api/HongKongLists.h"
#include "charts/analysis/api/OrderQueueWnd.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

using enum OrderMark;

TEST(OrderQueue, MarksWhatBecameOfTheOrders)
{
    const std::vector before{5, 7, 9};
    // Orders are used up from the front: 5, 9 after 5, 7, 9 means the 5 was filled and the 7 cut
    // to 5, not that the 5 stayed and the 7 vanished. An order missing from the tail gets no mark,
    // and an empty new queue gives an empty result, not three filled orders.
    const std::pair<std::vector<int>, std::vector<MarkedOrder>> cases[] = {
        {{5, 7, 9, 1}, {{5}, {7}, {9}, {1, New}}},
        {{2, 7, 9}, {{2, PartlyFilled}, {7}, {9}}},
        {{3, 9, 4}, {{5, Filled}, {3, PartlyFilled}, {9}, {4, New}}},
        {{5, 9}, {{5, Filled}, {5, PartlyFilled}, {9}}},
        {{5, 7}, {{5}, {7}}},
        {{}, {}},
    };
    for (const auto& [fresh, marked] : cases)
        EXPECT_EQ(CalcABQueueChangeType(before, fresh), marked) << testing::PrintToString(fresh);
}

class OrderQueueWindow : public test::UiTest {
protected:
    /// The window over `quote`, which must outlive it, with the default settings.
    OwnedWnd<CVQWndAB50> Open(stock_hq& quote, const CRect& area)
    {
        auto window = MakeWnd<CVQWndAB50>();
        window->Create("委托队列", &Host(), -1, area);
        window->SetAB50Set(&set, &font, &color, &fieldColors);
        window->SetStockHQ(&quote);
        window->ShowWindow();
        return window;
    }

    // The window is given the addresses of these, so they must outlive it; each window is a local
    // of its test's body and goes before the fixture.
    VQAB50_Set set;
    const VQAB50_Font font;
    const VQAB50_Color color;
    const FieldColors fieldColors = CopyDataItemTable();
};

TEST_F(OrderQueueWindow, ClearsMarksAfterFourIdleRefreshesAndTotalsALongQueueFromTheBook)
{
    stock_hq quote{.position = 5, .type = SecurityType::AShare, .decimals = 2, .lotSize = 100};
    quote.queues = {.ask = {36000, 11400, 2, {500, 700}}, .bid = {36000, 11300, 120, {100}}};
    // The bid counts 120 orders but lists one of 100 shares. The total expected below, 432100 /
    // 100 = 4321 lots, can only come from the book.
    quote.book.bid.volumes[0] = 432100;
    auto window = Open(quote, {0, 0, 400, 200});

    quote.queues->ask = {36003, 11400, 3, {500, 700, 900}};
    // Refresh 0 brings in the order of 900; 1 to 4 find nothing new, so the mark lasts through
    // refresh 3.
    for (int refresh = 0; refresh <= 4; ++refresh) {
        window->TimerReflash();
        Pump();
        EXPECT_EQ(CountPixels(*window, color.sell.back[static_cast<int>(New)]) > 0, refresh < 4) << refresh;
    }
    EXPECT_TRUE(Shows(*window, "4321"));
}

TEST_F(OrderQueueWindow, ANarrowWindowWrapsALevelsTitleAboveItsOrders)
{
    // As wide as beside an intraday chart on a small screen.
    stock_hq quote{.position = 5, .type = SecurityType::AShare, .decimals = 2, .lotSize = 100};
    quote.queues = {.ask = {36000, 11400, 2, {500, 700}}, .bid = {36000, 11300, 1, {100}}};
    auto window = Open(quote, {0, 0, 200, 300});
    Pump();

    int titleBottom = 0;
    // From the ask: 11400 is 1.14, 500 + 700 shares are 12 lots in 2 orders, 6.00 lots each, and
    // 36000 seconds are 10:00:00.
    for (const std::string_view text : {"1.14", "12", "2笔", "6.00手/笔", "10:00:00"}) {
        const auto shown = FindText(*window, text);
        ASSERT_TRUE(shown) << text;
        EXPECT_EQ(shown->rect.Width(), font.data.Font().TextWidth(text)) << text << " is cut";
        titleBottom = std::max(titleBottom, shown->rect.bottom);
    }
    const auto firstOrder = FindText(*window, "5");
    ASSERT_TRUE(firstOrder);
    EXPECT_GT(firstOrder->rect.top, titleBottom);
}

TEST_F(OrderQueueWindow, GivesAHongKongSecurityItsBrokerQueues)
{
    stock_hq quote{.position = 6 << 16, .code = "00700", .market = "HK", .decimals = 3, .lotSize = 100};
    quote.brokerQueue = HKSecDetailQueue_Information{.ask = {.count = 1, .entries = {0x0002}}};
    auto window = Open(quote, {0, 0, 300, 200});
    Pump();
    ASSERT_NE(window->BrokerQueue(), nullptr);
    EXPECT_TRUE(window->BrokerQueue()->IsWindowVisible());
    EXPECT_TRUE(Shows(window->BrokerQueue()->SellList(), "+2"));

    quote.market = "SH";
    window->TimerReflash();
    // The child is hidden, not destroyed: it must still be there to be asked.
    EXPECT_FALSE(window->BrokerQueue()->IsWindowVisible());
}

TEST_F(OrderQueueWindow, TheBrokersKeepTheUsersColumnsOverARestart)
{
    stock_hq quote{.position = 6 << 16, .code = "00700", .market = "HK", .decimals = 3, .lotSize = 100};
    quote.brokerQueue = HKSecDetailQueue_Information{.ask = {.count = 1, .entries = {0x0002}}};
    {
        auto window = Open(quote, {0, 0, 300, 200});
        Pump();
        ASSERT_NE(window->BrokerQueue(), nullptr);
        EXPECT_EQ(window->BrokerQueue()->showMode, CVQWndHKSecDetailQueue::NamesOnly) << "the default of a new one";
        window->BrokerQueue()->SendCommand(HongKongListCmd::CodesAndNames);
        // This window ends with the scope, so the next one can learn the mode only from what is
        // saved here.
        window->BrokerQueue()->SaveRegistSaveDataToFrame();
    }
    auto window = Open(quote, {0, 0, 300, 200});
    Pump();
    ASSERT_NE(window->BrokerQueue(), nullptr);
    EXPECT_EQ(window->BrokerQueue()->showMode, CVQWndHKSecDetailQueue::CodesAndNames);
}

}  // namespace
}  // namespace tt::charts
