#include "trading/tickets/futures/api/FuturesTicket.h"
#include "quotes/hub/api/Quotes.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/OrderParams.h"
#include "trading/tickets/futures/OrderRegister.h"
#include "trading/tickets/futures/Settings.h"

namespace tt::trading::futures {
namespace {

class FuturesTicket : public test::TradingTest {
protected:
    FuturesTicket()
    {
        quotes.Add("CF", "IH2603", "上证2603", SecurityType::IndexFuture, 2500);
        quotes.Add("CF", "IC2603", "中证2603", SecurityType::IndexFuture, 5500);
        GetFuturesTicketSetMgr().Settings() = {};
        m_ticket.Create({}, &Host(), 1, {0, 0, 1020, 338});
        m_ticket.Show();
        Pump();
    }

    /// The text of the field to the right of a caption.
    std::string FieldOf(std::string_view caption)
    {
        const CRect label = FindText(m_ticket, caption)->rect;
        const CPoint inside{label.right + 40, label.CenterPoint().y};
        for (const test::ShownText& shown : Texts(m_ticket)) {
            if (shown.rect.PtInRect(inside))
                return shown.text;
        }
        return {};
    }

    void TypeInto(std::string_view caption, std::string_view text)
    {
        const CRect label = FindText(m_ticket, caption)->rect;
        Click(m_ticket, {label.right + 40, label.CenterPoint().y});
        Press('A', Modifier::Ctrl);
        Type(text);
    }

    /// Leaves the focus in the quantity.
    void EnterContract(std::string_view code)
    {
        TypeInto("代码", code);
        Press(VK_RETURN);
    }

    /// An order of the test's own, filled at once unless it rests at a price away from the book.
    void Place(std::string_view code, char side, int quantity, char hedge, double price)
    {
        broker->SetMatching(true);
        Order(ACCT_TYPE_FUTURES, FUN_FUT_ORDER,
              FuturesOrderParam{.szCode = code,
                                .szMarket = "CF",
                                .szOrderGroup = "001100000",
                                .nQty = quantity,
                                .nPrice = FutPriceToTicks(price),
                                .cDirection = side,
                                .cOpenClose = OFFSET_OPEN,
                                .cHedge = hedge,
                                .cPriceType = PRICE_TYPE_LIMIT});
        Pump();
    }

    std::vector<tagAns_Fun1113> BrokersOrders() { return Ask<tagAns_Fun1113>(ACCT_TYPE_FUTURES); }

    CVQWnd_FuturesTicket m_ticket;
};

TEST_F(FuturesTicket, ALimitOrderIsRefusedWhereTheFollowedSideOfTheBookIsEmpty)
{
    quotes.Edit("IF2603", [](stock_hq& quote) {
        for (int level = 0; level < 5; ++level) {
            quote[AskPriceField(level)] = 0;
            quote[AskVolumeField(level)] = 0;
        }
    });
    EnterContract("IF2603");
    Type("1");
    ChooseMenu("跟盘：对方价");
    ClickText(m_ticket, "价格");
    ClickText(m_ticket, "买入开仓");
    EXPECT_EQ(Boxes().back().text, "委托价格错误！");
    EXPECT_TRUE(BrokersOrders().empty());

    AnswerBox(IDYES);
    ClickText(m_ticket, "卖出开仓");
    const auto orders = BrokersOrders();
    ASSERT_EQ(orders.size(), 1u) << "the bid side is there";
    EXPECT_EQ(int{orders[0].nOrderPrice},
              int{FutPriceToTicks(quotes::GetQuoteByCode("IF2603", "CF")->price(Field::BidPrice1))});
}

TEST_F(FuturesTicket, TheQuantityKeysStepByPowersOfTenWithinWhatAnOrderHolds)
{
    EnterContract("IF2603");
    for (const auto& [typed, key, shown] : {std::tuple{"9", VK_ADD, "10"},
                                            {"10", VK_SUBTRACT, "0"},
                                            {"57", VK_SUBTRACT, "47"},
                                            {"1000", VK_SUBTRACT, "900"},
                                            {"2147483647", VK_ADD, "2147483647"},
                                            {"2147483600", VK_ADD, "2147483647"}}) {
        TypeInto("数量", typed);
        Press(key);
        EXPECT_EQ(FieldOf("数量"), shown) << typed;
    }
    TypeInto("数量", "99999999999");
    AnswerBox(IDYES);
    ClickText(m_ticket, "买入开仓");
    const auto orders = BrokersOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_GT(int{orders[0].nOrderQty}, 0) << "no quantity wraps";
}

TEST_F(FuturesTicket, PlusAndMinusOnTheCodeGoThroughEveryContractAndWrap)
{
    EnterContract("IF2603");
    TypeInto("代码", "IF2603");
    for (const auto& [key, code] :
         {std::pair{VK_ADD, "IH2603"}, {VK_ADD, "IC2603"}, {VK_ADD, "IF2603"}, {VK_SUBTRACT, "IC2603"}}) {
        Press(key);
        EXPECT_EQ(FieldOf("代码"), code);
    }
}

TEST_F(FuturesTicket, CloseAllKeepsEachPositionsHedgeFlagAndAsksWhenAnyOrderIsBig)
{
    Place("IF2603", SIDE_BUY, 1, HEDGE_SPECULATION, 3600);
    Place("IH2603", SIDE_SELL, 6, HEDGE_HEDGING, 2400);
    ASSERT_TRUE(WaitUntil([&] { return Shows(m_ticket, "持仓明细(2)"); }));
    GetFuturesTicketSetMgr().Settings().BigOrderPrompt = 1;
    GetFuturesTicketSetMgr().Settings().BigOrderQuantity = 5;

    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "委托品种 2只"));
        ClickText(dialog, "确定");
    });
    AnswerBox(IDYES);
    ClickText(m_ticket, "全部平仓");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "委托手数大于等于5,是否继续?");

    std::map<std::string, char> closed;
    for (const tagAns_Fun1113& order : BrokersOrders()) {
        if (order.cOpenClose == OFFSET_CLOSE)
            closed[order.szCode.str()] = order.cHedge;
    }
    EXPECT_EQ(closed, (std::map<std::string, char>{{"IF2603", HEDGE_SPECULATION}, {"IH2603", HEDGE_HEDGING}}));
}

TEST_F(FuturesTicket, AReOrderKeepsTheHedgeFlagAndRefusesAPriceOfNothing)
{
    Place("IF2603", SIDE_BUY, 2, HEDGE_ARBITRAGE, 3400);
    ClickText(m_ticket, "撤 单");
    ASSERT_TRUE(WaitUntil([&] { return Shows(m_ticket, "3400.000"); }));
    Click(m_ticket, FindText(m_ticket, "3400.000")->rect.CenterPoint());

    // A book without sellers and a quote without limits: the dialog offers a price of nothing.
    quotes.Edit("IF2603", [](stock_hq& quote) {
        for (int level = 0; level < 5; ++level)
            quote[AskPriceField(level)] = 0;
        quote[Field::LowerLimit] = 0;
    });
    AnswerModal([&](CWnd& dialog) {
        ClickText(dialog, "确定");
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, "委托价格错误！");
        EXPECT_TRUE(dialog.IsWindowVisible());
        Press(VK_ESCAPE);
    });
    ClickText(m_ticket, "改价下单");
    EXPECT_EQ(Ask<tagAns_Fun1120>(ACCT_TYPE_FUTURES).size(), 1u) << "nothing was cancelled";

    quotes.SetPrice("IF2603", 3500);
    AnswerModal([&](CWnd& dialog) { ClickText(dialog, "确定"); });
    ClickText(m_ticket, "改价下单");
    ASSERT_TRUE(WaitUntil([&] {
        StepTimers(500);
        return BrokersOrders().size() == 2;
    }));
    const tagAns_Fun1113 again = BrokersOrders().back();
    EXPECT_EQ(again.cHedge, HEDGE_ARBITRAGE);
    EXPECT_EQ(int{again.nOrderQty}, 2);
}

TEST(OrderRegister, OnlyAPlainAccountNumberBecomesAFile)
{
    for (const auto& [account, fileable] : {std::pair{"88020001", true},
                                            {"", false},
                                            {"..", false},
                                            {"../88020001", false},
                                            {"a/b", false},
                                            {"a\\b", false},
                                            {"88\x01", false}})
        EXPECT_EQ(CFutOrderNumberManager::IsFileableAccount(account), fileable) << account;
}

TEST_F(FuturesTicket, TheRegisterKnowsTodaysOrdersAfterARestartAndKeepsOddAccountsInMemory)
{
    struExchangeOrderInfo report{.szResult = TRADE_RESULT_OK, .szCode = "IF2603", .szContractNo = "20000001"};
    for (const std::string account : {"88020001", "../88020001"}) {
        CFutOrderNumberManager before;
        const std::span reports(&report, 1);
        before.RecordReports(account, reports);
        EXPECT_TRUE(CFutOrderNumberManager::IsLocalOrder(before.GetAccountKeys(account), "IF2603", "20000001"));

        CFutOrderNumberManager after;
        after.Load(account);
        EXPECT_EQ(CFutOrderNumberManager::IsLocalOrder(after.GetAccountKeys(account), "IF2603", "20000001"),
                  account == "88020001")
            << account;
    }
}

}  // namespace
}  // namespace tt::trading::futures
