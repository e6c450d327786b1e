#include "trading/tickets/optionlite/api/OptionTicketLite.h"
#include "support/trading/TradingTest.h"

namespace tt::trading::optionlite {
namespace {

class OptionTicketLite : public test::TradingTest {
protected:
    OptionTicketLite()
    {
        m_ticket.Create({}, &Host(), 1, {0, 0, 1200, 700});
        m_ticket.Show();
        Pump();
    }

    /// Types into the buy side, which is above the sell side; the focus is left on its order button.
    void EnterBuy(std::string_view code, std::string_view price, std::string_view quantity)
    {
        TypeFromField(m_ticket, "代码", {code, price, quantity});
    }

    std::vector<tagAns_Fun1024> BrokersOrders() { return Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK); }

    CVQWnd_OptionTicketLite m_ticket;
};

TEST_F(OptionTicketLite, ShowsBothSidesBesideThreeWindowsOfLists)
{
    for (const std::string_view text : {"买入(F1)", "卖出(F2)", "委托单(F3)", "成交查询(F4)", "委托查询",
                                        "持仓查询(F5)", "可撤单委托", "当日成交信息", "可买:", "可卖:"})
        EXPECT_TRUE(Shows(m_ticket, text)) << text;
    EXPECT_FALSE(Shows(m_ticket, "当日委托信息")) << "today's deals are shown first";
    // The sides take 460 pixels on the left; the windows on the right share the height in three.
    const CRect buy = FindText(m_ticket, "买入(F1)")->rect, working = FindText(m_ticket, "委托单(F3)")->rect;
    const CRect deals = FindText(m_ticket, "成交查询(F4)")->rect, held = FindText(m_ticket, "持仓查询(F5)")->rect;
    EXPECT_LT(buy.left, 30);
    EXPECT_GT(working.left, 460);
    EXPECT_NEAR(deals.top - working.top, held.top - deals.top, 2);
    EXPECT_NEAR(deals.top - working.top, (700 - 20) / 3, 6);
}

TEST_F(OptionTicketLite, OrderButtonsHoldTheirPriceOnASecondLine)
{
    EnterBuy("600000", "9.9", "300");
    EXPECT_TRUE(Shows(m_ticket, "买入(自动开平)\n9.90"));
    EXPECT_EQ(ShortButtons(m_ticket), std::vector<std::string>{});
    ClickText(m_ticket, "市价");
    EXPECT_TRUE(Shows(m_ticket, "买入(自动开平)\n市价"));
    EXPECT_EQ(ShortButtons(m_ticket), std::vector<std::string>{});
}

TEST_F(OptionTicketLite, BuysAtTheTypedPriceOrAtMarketAndShowsTodaysOrders)
{
    EnterBuy("600000", "9.9", "300");
    AnswerBox(IDYES);
    Press(VK_RETURN);
    ASSERT_EQ(BrokersOrders().size(), 1u) << Boxes().back().text;
    EXPECT_EQ(BrokersOrders()[0].cBsType, SIDE_BUY);
    EXPECT_EQ(int{BrokersOrders()[0].nOrderPrice}, 99000);
    EXPECT_EQ(int{BrokersOrders()[0].nOrderQty}, 300);
    EXPECT_TRUE(Shows(m_ticket, "当日委托信息")) << "the broker's answer turns to today's orders";

    // At market, the order is given at the day's upper limit, so that it takes what the book offers.
    ClickText(m_ticket, "市价");
    AnswerBox(IDYES);
    ClickText(m_ticket, "买入(自动开平)");
    ASSERT_EQ(BrokersOrders().size(), 2u) << Boxes().back().text;
    EXPECT_EQ(int{BrokersOrders()[1].nOrderPrice}, 110000);
    EXPECT_EQ(int{BrokersOrders()[1].nOrderQty}, 300);
}

}  // namespace
}  // namespace tt::trading::optionlite
