/*
 * Checks the market rankings: how raw rankings become rows with ranks, names and titles, and how a
 * window shows them in two lists under its tabs. The window tests put rankings into the feed by
 * kind and side, open the window over one quote and switch tabs by clicking their text. When that
 * quote turns into a Hong Kong security, the linked securities take the lists' place.
 */
#include "charts/analysis/api/MarketDynStat.h"
#include "charts/analysis/detail/ListWidth.h"
#include "support/detail/DetailFeed.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

// Only the first order has the code passed in; the rest share 600001. A test can thus tell a row
// whose name is known from one whose name is not.
Level2Ranking Orders(int count, std::string_view first)
{
    Level2Ranking ranking{.time = 34200};
    for (int index = 0; index < count; ++index)
        ranking.orders.push_back({.code = index == 0 ? first : "600001", .price = 100000, .quantity = 1000 + index});
    return ranking;
}

TEST(Rankings, ShowTenSecuritiesAndThirtySixIndustries)
{
    const auto name = [](std::string_view code) { return code == "600000" ? std::string("浦发银行") : ""; };
    // 25 orders go in and only the first kRankedRows come out, with ranks that start at 1.
    const auto rows = RankedRows(Orders(25, "600000"), name);
    ASSERT_EQ(rows.size(), kRankedRows);
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[0].name, "浦发银行");
    EXPECT_DOUBLE_EQ(rows[0].price, 10.0);

    Level2Ranking industries;
    for (int index = 0; index < 40; ++index)
        industries.industries.push_back({.code = index == 0 ? "C5" : "Z9"});
    const auto rowsOfIndustries = RankedIndustries(industries, name);
    ASSERT_EQ(rowsOfIndustries.size(), kRankedIndustries);
    // The name comes from the industry's code and not from the lookup passed in, which knows
    // 600000 alone. The unknown code Z9 gets an empty name but keeps its row.
    EXPECT_EQ(rowsOfIndustries[0].name, "电子");
    EXPECT_EQ(rowsOfIndustries[1].name, "");

    EXPECT_EQ(RankingTitle(RankingKind::Cancels, 'B', 34200), "买入撤单前10名(9:30:00)");
}

class MarketStatWindow : public test::UiTest {
protected:
    /// The window over the rankings of 600000, shown.
    OwnedWnd<CVQWndLevel2MarketDynStat> OpenWindow()
    {
        auto window = MakeWnd<CVQWndLevel2MarketDynStat>();
        window->SetStockHQ(&quote);
        window->Create("市场排名统计", &Host(), -1, {0, 0, 900, 400});
        window->ShowWindow();
        Pump();
        return window;
    }

    // The window holds a pointer to this quote, so a test changes the security by assigning to it.
    stock_hq quote{.position = 1 << 16, .type = SecurityType::AShare, .code = "600000", .market = "SH"};
};

TEST_F(MarketStatWindow, FillsEveryTabAndTheStocksOfAnIndustry)
{
    test::DetailFeed& feed = test::DetailFeed::Install();
    // The two sides get different counts, 10 and 3, so lists that were swapped would be noticed.
    for (const RankingKind kind : {RankingKind::Orders, RankingKind::Cancels, RankingKind::TotalCancels}) {
        feed.rankings[{kind, 'A'}] = Orders(10, "600000");
        feed.rankings[{kind, 'B'}] = Orders(3, "600000");
    }
    Level2Ranking industries{.time = 36000};
    industries.industries.push_back({.code = "G", .amount = 5'000'000'000});
    industries.industries[0].stocks[0] = {.code = "600100", .tradedAmount = 7'000'000};
    // Industries have a single ranking for both sides, kept under side 0. The second list is then
    // free to show the stocks of the chosen industry.
    feed.rankings[{RankingKind::Industries, 0}] = industries;

    auto window = OpenWindow();
    EXPECT_EQ(window->AskList().GetRecordCount(), 10);
    EXPECT_EQ(window->BidList().GetRecordCount(), 3);
    EXPECT_EQ(window->AskList().Title(), "委托卖出前10名(9:30:00)");
    // Docked, it needs its tabs and each list's title and naming columns whole.
    const auto titleWidth = [](CVQWndLevel2MarketDynStat_List& list) {
        return list.m_listFont.title.Font().TextWidth(list.Title());
    };
    // The two lists stand side by side, so the least width must hold more than two titles.
    EXPECT_GT(window->GetLeastSize().cx, 2 * titleWidth(window->AskList()));

    for (const char* tab : {"撤单排名", "累计撤单排名"}) {
        ClickText(*window, tab);
        EXPECT_EQ(window->AskList().GetRecordCount(), 10) << tab;
    }
    ClickText(*window, "行业统计");
    EXPECT_EQ(window->AskList().GetRecordCount(), 1);
    EXPECT_EQ(window->BidList().Title(), "“信息技术”成交金额前五位的个股");
    EXPECT_GT(window->GetLeastSize().cx, 2 * titleWidth(window->BidList()));
    // Only the first of the industry's stocks was filled in; the empty ones give no row.
    EXPECT_EQ(window->BidList().GetRecordCount(), 1);
    // Three kinds for two sides make 6 requests, and the single one for industries makes 7.
    EXPECT_EQ(feed.requests.size(), 7u) << "each list asks anew for each kind";
    ClickText(*window, "委托排名");
    EXPECT_EQ(window->BidList().GetRecordCount(), 3);

    // A Hong Kong security has its linked securities in their place.
    quote = {.position = 6 << 16, .code = "00700", .market = "HK"};
    // The quote was overwritten in place, and it is the refresh that makes the window notice it.
    window->TimerReflash();
    Pump();
    ASSERT_NE(window->Links(), nullptr);
    EXPECT_TRUE(window->Links()->IsWindowVisible());
    EXPECT_FALSE(window->AskList().IsWindowVisible());
}

TEST_F(MarketStatWindow, ANarrowWindowScrollsItsListsSidewaysToEveryColumn)
{
    test::DetailFeed::Install().rankings[{RankingKind::Orders, 'A'}] = Orders(10, "600000");
    auto window = OpenWindow();
    CVQWndLevel2MarketDynStat_List& list = window->AskList();
    // The whole window gets the width that one list's columns need, so a list that shares it with
    // another is too narrow for them.
    window->MoveWindow({0, 0, WidthOfColumns(list), 400});
    Pump();
    list.CalcRect();

    ASSERT_LT(list.GetListRect().Width(), WidthOfColumns(list));
    EXPECT_TRUE(list.GetHScrollBar().IsWindowVisible()) << "the columns are wider than the list";
    for (int column = 0; column < std::ssize(list.GetHeads()); ++column) {
        list.SetFirstColumn(column);
        // The cells are laid out again after each change of the first column, as GetItemRect is to
        // tell where they stand now.
        list.CalcRect();
        const CRect cell = list.GetItemRect(0, column);
        // An empty rectangle would mean that the column cannot be reached by scrolling.
        EXPECT_FALSE(cell.IsRectEmpty()) << list.GetHeads()[column].title;
        EXPECT_LE(cell.right, list.GetListRect().right) << list.GetHeads()[column].title << " is cut";
    }
}

}  // namespace
}  // namespace tt::charts
