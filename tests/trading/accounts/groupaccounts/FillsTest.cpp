// The sums of fills by security and side, the pane that folds them, and the totals of its header.

#include "trading/accounts/groupaccounts/Fills.h"
#include "Fixture.h"
#include "support/ui/UiTest.h"

namespace tt::trading::groupaccounts {
namespace {

// These tests check how fills are added up by security and side, and how a foldable pane shows
// those sums and lets the user narrow the list of fills. Fills are built by hand through one
// helper and priced against the fixture's quotes, so every expected amount can be worked out from
// the numbers in the test. In the pane test a summary list is the child of the pane: it writes its
// totals into the pane's header and hands the chosen fills to a callback, while an observer
// records each change of the fold.
DealLine FillLine(std::string_view account, char side, std::int64_t volume, double price, char status = '0',
                  int time = 0)
{
    DealLine line;
    line.deal.chAccountID = account;
    line.deal.chCode = "600000";
    line.deal.chMarket = "SH";
    line.deal.chSide = side;
    line.deal.chStatus = status;
    line.deal.volume = volume;
    line.deal.dPrice = price;
    line.deal.nTime = time;
    line.deal.nTradeDate = 20260105;
    return line;
}

class FillsTest : public testing::BatchFixture, public test::UiDriver {};

TEST_F(FillsTest, FillsAreSummedBySecurityAndSideAndTotalledWithTheirCancellations)
{
    m_quotes.facts["600000"].lastPrice = 11.0;
    const std::vector<DealLine> fills = {
        FillLine("1001", 'B', 1000, 10.0, '0', 100000),
        FillLine("1002", 'B', 1000, 12.0, '0', 93000),
        FillLine("1001", 'S', 500, 12.0),
        FillLine("1001", 'S', 100, 12.0, '1'),
    };
    // Bought is 1000 × 10 + 1000 × 12 = 22000. Sold is 500 × 12 = 6000 plus the cancelled 100 × 12
    // = 1200.
    const DealTotals totals = TotalDeals(fills);
    EXPECT_DOUBLE_EQ(totals.bought, 22000);
    EXPECT_DOUBLE_EQ(totals.sold, 7200) << "a cancellation counts in the totals";

    const auto sums = SummarizeDeals(m_quotes, fills);
    ASSERT_EQ(sums.size(), 2u) << "bought and sold apart; the cancellation is not summed";
    const DealLine& bought = sums[0].deal.chSide == 'B' ? sums[0] : sums[1];
    EXPECT_EQ(bought.deal.volume, 2000);
    // The price of a sum is weighted by volume: 22000 / 2000 = 11. That equals the last price, so
    // the profit is zero.
    EXPECT_DOUBLE_EQ(bought.deal.dPrice, 11.0);
    EXPECT_TRUE(bought.deal.chAccountID.empty()) << "two accounts bought it";
    EXPECT_DOUBLE_EQ(bought.profit, 0);
    const DealLine& sold = sums[0].deal.chSide == 'S' ? sums[0] : sums[1];
    EXPECT_EQ(sold.deal.chAccountID.view(), "1001");
    EXPECT_DOUBLE_EQ(sold.profit, 500) << "sold at 12, now 11";

    // The fill of 100000 was passed in before that of 93000, so the order checked here comes from
    // sorting by time.
    const auto ofBuys = FillsOf(bought, fills);
    ASSERT_EQ(ofBuys.size(), 2u);
    EXPECT_EQ(ofBuys.front().deal.nTime, 93000) << "oldest first";
}

TEST_F(FillsTest, TheProfitOfFuturesFillsCountsTheContractMultiplier)
{
    // A sale gains when the price falls: (3500 - 3490) × 2 contracts × 300 = 6000.
    m_quotes.facts["IF2701"] = {.decimals = 1, .multiplier = 300, .lastPrice = 3490};
    DealLine fill = FillLine("1001", 'S', 2, 3500);
    fill.deal.chCode = "IF2701";
    fill.deal.chMarket = "CF";
    const auto sums = SummarizeDeals(m_quotes, std::vector{fill});
    ASSERT_EQ(sums.size(), 1u);
    EXPECT_DOUBLE_EQ(sums[0].profit, 6000) << "sold two contracts at 3500, now 3490, 300 yuan a point";
}

TEST_F(FillsTest, ThePaneFoldsAndTellsItsObserverAndTheSumsNarrowTheFillsOnlyWhileItIsOpen)
{
    struct Observer : CVQWnd_Scalable_Observer {
        void OnScalableChanged(bool expanded) override { told.push_back(expanded); }
        std::vector<bool> told;
    } observer;
    // The pane is created first because it is the parent window of the list. Being declared after
    // the observer, it is also destroyed before it.
    CVQWnd_Scalable pane;
    CVQList_SummarizingTransaction summary(m_quotes, pane, "成交合计:买入%0.2f万,卖出%0.2f万", false);
    ASSERT_TRUE(pane.Create({}, &Host(), 1, {0, 0, 600, 200}));
    ASSERT_TRUE(summary.Create({}, &pane, 1));
    pane.SetChild(&summary);
    pane.SetObserver(&observer);
    pane.ShowWindow(true);
    EXPECT_EQ(pane.HeaderText(), " ▼  可撤批单(0)");

    std::string shownTitle;
    std::size_t shownCount = 0;
    summary.onShowDeals = [&](std::string title, std::vector<DealLine> deals) {
        shownTitle = std::move(title);
        shownCount = deals.size();
    };
    DealLine other = FillLine("1001", 'B', 100, 5.0);
    other.deal.chCode = "600001";
    // Bought is 1000 × 10 + 100 × 5 = 10500, shown as 1.05 in units of ten thousand; sold is 500 ×
    // 12 = 6000, shown as 0.60.
    summary.RebuildSummary({FillLine("1001", 'B', 1000, 10.0), FillLine("1001", 'S', 500, 12.0), other});
    EXPECT_EQ(pane.HeaderText(), " ▼  成交合计:买入1.05万,卖出0.60万");
    summary.SetCursorLine(0);
    EXPECT_EQ(shownTitle, "全部") << "a folded pane narrows nothing";
    EXPECT_EQ(shownCount, 3u);

    Pump();
    Click(pane, {20, 10});
    EXPECT_TRUE(pane.IsExpanded());
    EXPECT_TRUE(summary.IsWindowVisible());
    EXPECT_EQ(observer.told, std::vector<bool>{true});
    summary.ShowFillsOfSummaryRow();
    // Four bytes hold these two characters only in a double-byte encoding such as GBK; in UTF-8
    // they take six.
    EXPECT_EQ(shownTitle.substr(0, 4), "买入") << shownTitle;
    EXPECT_EQ(shownCount, 1u);
    Click(pane, {20, 100});
    EXPECT_TRUE(pane.IsExpanded()) << "a click below the header does not fold it";
    pane.Toggle();
    EXPECT_FALSE(summary.IsWindowVisible());
    // Two entries also show that the click below the header told the observer nothing.
    EXPECT_EQ(observer.told, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace tt::trading::groupaccounts
