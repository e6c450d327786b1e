// "组合持仓" and "可撤单": a leg and a working order as the chosen order's side, round and account read them.

#include "trading/baskets/basketorders/DetailTabs.h"

#include "TestDesk.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>

namespace tt::trading::basketorders {
namespace {

// Shows the detail lists in a host window, fills them with made-up rows and checks the text and
// colours that come out on screen. A value is found by position: the column's title gives the
// horizontal span, the row's item rectangle the vertical one, and a text lying in both is the
// cell. The list tests pass rows together with an order head, because the side, round or account
// in that head changes how the same row reads. Pump runs after the rows are handed over and before
// anything is read or clicked.
class MemberStateListTest : public test::UiDriver, public testing::Test {
protected:
    MemberStateListTest()
    {
        // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot
        // be used in a constructor.
        EXPECT_TRUE(list.Create({}, &Host(), 1, {0, 0, 1500, 300}));
        list.ShowWindow(true);
        list.onReorder = [this] { ++reorders; };
    }

    // A part-filled opening leg, 300 of 500. Its quantities and profit are positive, so any minus
    // on screen comes from the side.
    static COMBLEG Leg()
    {
        COMBLEG leg;
        leg.code = "600999";  // no quote: the prices take two places
        leg.market = "SH";
        leg.side = SIDE_BUY;
        leg.state = COMB_STATE_OPENING;
        leg.target = 500;
        leg.filledQty = 300;
        leg.pendingCloseQty = 300;
        leg.avgFillPrice = 12.25;
        leg.latest = 10.13;
        leg.previousClose = 10;
        leg.floatingProfit = 120;
        return leg;
    }

    /// The cell under a column's title on the first line.
    test::ShownText Cell(std::string_view title)
    {
        const auto head = FindText(list, title);
        EXPECT_TRUE(head) << title;
        const CRect line = list.GetItemRect(0);
        // The cell's vertical centre must fall inside the line, and its span must overlap the
        // title's widened by 8 on both sides. A title from 100 to 160 accepts a cell whose left is
        // below 168 and whose right is above 92. The first match wins.
        for (const test::ShownText& cell : Texts(list))
            if (head && cell.rect.CenterPoint().y > line.top && cell.rect.CenterPoint().y < line.bottom &&
                cell.rect.left < head->rect.right + 8 && cell.rect.right > head->rect.left - 8)
                return cell;
        // With no title or no match the caller gets a default ShownText, so its own comparison
        // reports the failure.
        return {};
    }

    CVQList_CombStockDetail list;
    int reorders = 0;
};

TEST_F(MemberStateListTest, ASoldBasketShowsWhatItOwesWithAMinusAndItsGainTheOtherWayRound)
{
    struct Case {
        char side;
        std::string_view target, opened, profit;
        COLORREF targetColour, profitColour;
    };
    const Case cases[] = {
        {SIDE_BUY, "500", "300", "120.00", 0, TradeColor::Red},
        // The legs' prices rose by what the sold basket would pay to buy it back.
        {SIDE_SELL, "-500", "-300", "-120.00", TradeColor::Blue, TradeColor::Green},
    };
    for (const Case& c : cases) {
        COMBORDERHEAD head;
        head.side = c.side;
        // Leg and head carry the same side, so the expectation holds whichever of the two the list
        // reads.
        COMBLEG leg = Leg();
        leg.side = c.side;
        list.Show({leg}, &head);
        Pump();
        EXPECT_EQ(Cell("样本数量").text, c.target) << c.side;
        EXPECT_EQ(Cell("样本数量").color, c.targetColour) << c.side;
        EXPECT_EQ(Cell("已开仓量").text, c.opened) << c.side;
        EXPECT_EQ(Cell("浮动盈亏").text, c.profit) << c.side;
        EXPECT_EQ(Cell("浮动盈亏").color, c.profitColour) << c.side;
    }
}

TEST_F(MemberStateListTest, AveragePricesTakeOnePlaceMoreThanTheSecuritysOwn)
{
    COMBORDERHEAD head;
    head.side = SIDE_BUY;
    list.Show({Leg()}, &head);
    Pump();
    // Two places for the price plus one for the average: 12.25 reads 12.250.
    EXPECT_EQ(Cell("开仓均价").text, "12.250");
    EXPECT_EQ(Cell("最新价").text, "10.13") << "not cut to 10.12 by the binary fraction";
    // 10.13 lies above the leg's previous close of 10.
    EXPECT_EQ(Cell("最新价").color, TradeColor::Red);
}

TEST_F(MemberStateListTest, AnOrderInItsClosingRoundIsNotReordered)
{
    COMBORDERHEAD head;
    head.side = SIDE_BUY;
    // The leg stays in its opening state for both passes; only the head's round changes.
    for (const char round : {COMB_ROUND_OPEN, COMB_ROUND_CLOSE}) {
        head.round = round;
        list.Show({Leg()}, &head);
        Pump();
        ClickText(list, "补单");
    }
    // The opening round's click raises the count to 1, and the closing round's click must leave it
    // there.
    EXPECT_EQ(reorders, 1);
}

class CancellableListTest : public test::UiDriver, public testing::Test {};

TEST_F(CancellableListTest, AWorkingOrderIsWordedByTheAccountTheOrderWasMadeOnWhicheverTheBarShows)
{
    // Declared before the list that is built on its services, so it is destroyed after it.
    TestDesk desk;
    CVQList_CombKCD list(desk.services);
    ASSERT_TRUE(list.Create({}, &Host(), 1, {0, 0, 900, 300}));
    list.ShowWindow(true);
    tagAns_Fun1025 row;
    row.szCode = "600000";
    row.cBsType = SIDE_SELL;
    // The subtype stays set for both accounts: the credit account words it as 融券卖出, while the
    // stock account shows plain 卖出.
    row.cBsSubType = CREDIT_LENDING_SELL;
    row.nOrderQty = 1000;
    struct Case {
        int acctType;
        std::string_view kind;
    };
    // The bar shows no account: the order's own decides.
    for (const Case& c : {Case{ACCT_TYPE_CREDIT, "融券卖出"}, Case{ACCT_TYPE_STOCK, "卖出"}}) {
        COMBORDERHEAD head;
        head.account.nAcctType = c.acctType;
        list.Show({row}, &head);
        Pump();
        const auto title = FindText(list, "委托方式");
        ASSERT_TRUE(title);
        const CRect line = list.GetItemRect(0);
        const std::vector<test::ShownText> texts = Texts(list);
        const auto cell = std::ranges::find_if(texts, [&](const test::ShownText& text) {
            return text.rect.CenterPoint().y > line.top && text.rect.CenterPoint().y < line.bottom &&
                   text.rect.left < title->rect.right + 8 && text.rect.right > title->rect.left - 8;
        });
        // Fatal, because the next line dereferences the iterator.
        ASSERT_NE(cell, texts.end()) << c.kind;
        EXPECT_EQ(cell->text, c.kind);
    }
}

class DealPageTest : public test::UiDriver, public testing::Test {};

TEST_F(DealPageTest, ACancellationAmongTheDealsSaysSoInItsOwnColour)
{
    TicketAccount account(ACCT_TYPE_STOCK);
    CombDealsPage page(account);
    struct Case {
        char category, side;
        std::string_view kind;
        COLORREF colour;
    };
    // A cancelled buy takes the green of a plain sell, but a cancelled sell takes blue, not the
    // red of a buy.
    const Case cases[] = {
        {CATEGORY_NORMAL, SIDE_BUY, "买入", TradeColor::Red},
        {CATEGORY_NORMAL, SIDE_SELL, "卖出", TradeColor::Green},
        {CATEGORY_CANCEL, SIDE_BUY, "撤-买入", TradeColor::Green},
        {CATEGORY_CANCEL, SIDE_SELL, "撤-卖出", TradeColor::Blue},
    };
    std::vector<tagAns_Fun1027> deals;
    for (const Case& c : cases) {
        tagAns_Fun1027& deal = deals.emplace_back();
        deal.szCode = "600000";
        deal.cOrderCategory = c.category;
        deal.cBsType = c.side;
    }
    // The lambda returns by value, so each call hands over a fresh copy of the deals.
    page.SetSource([&] { return deals; });
    ASSERT_TRUE(page.Create({}, &Host(), 1, {0, 0, 1400, 300}));
    page.ShowWindow(true);
    page.Reload();
    Pump();
    const auto title = FindText(page, "委托方式");
    ASSERT_TRUE(title);
    std::vector<std::pair<std::string, COLORREF>> seen;
    for (int line = 0; line < static_cast<int>(std::size(cases)); ++line) {
        const CRect rect = page.GetItemRect(line);
        // Every match is kept, not just the first, so a missing or an extra text changes the
        // length of the result.
        for (const test::ShownText& text : Texts(page))
            if (text.rect.CenterPoint().y > rect.top && text.rect.CenterPoint().y < rect.bottom &&
                text.rect.left < title->rect.right + 8 && text.rect.right > title->rect.left - 8)
                seen.emplace_back(text.text, text.color);
    }
    std::vector<std::pair<std::string, COLORREF>> wanted;
    for (const Case& c : cases)
        wanted.emplace_back(c.kind, c.colour);
    // Comparing whole vectors checks wording, colour and row order at once; the third entry must
    // be 撤-买入 in green.
    EXPECT_EQ(seen, wanted);
}

}  // namespace
}  // namespace tt::trading::basketorders
