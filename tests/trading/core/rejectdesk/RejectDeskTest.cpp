// The re-order of refused orders: which orders are listed, and what goes again from the list.

#include "support/trading/TradingTest.h"
#include "trading/core/rejectdesk/RejectedOrders.h"

namespace tt::trading {
namespace {

/// One row of today's orders: its contract, batch mark, side, time and whether it went, was a cancel or was refused.
tagAns_Fun1024 OrderRow(std::string_view contract, std::string_view group, char side, int time, char category)
{
    tagAns_Fun1024 row;
    row.szContractNo = contract;
    row.szOrderGroup = group;
    row.szCode = "600000";
    row.cBsType = side;
    row.nOrderDate = 20261231;
    row.nOrderTime = time;
    row.cOrderCategory = category;
    return row;
}

TEST(RejectedOrders, AGroupIsListedOnceWhenItsLatestAttemptWasRefused)
{
    constexpr char kWent = CATEGORY_NORMAL, kCancel = CATEGORY_CANCEL, kRefused = CATEGORY_REJECTED;
    struct Case {
        std::string_view what;
        std::vector<tagAns_Fun1024> rows;
        std::vector<std::string> listed;  ///< contract numbers
    };
    const std::vector<Case> cases = {
        {"refused, then placed again",
         {OrderRow("1", "G1", 'B', 93000, kRefused), OrderRow("2", "G1", 'B', 93100, kWent)},
         {}},
        {"refused twice: the second attempt",
         {OrderRow("1", "G1", 'B', 93000, kRefused), OrderRow("2", "G1", 'B', 93100, kRefused)},
         {"2"}},
        {"refused, then cancelled",
         {OrderRow("1", "G1", 'B', 93000, kRefused), OrderRow("2", "G1", 'B', 93100, kCancel)},
         {}},
        {"the other side is another group",
         {OrderRow("1", "G1", 'B', 93000, kRefused), OrderRow("2", "G1", 'S', 93100, kWent)},
         {"1"}},
        {"within one second the later contract is the later attempt",
         {OrderRow("8", "G1", 'B', 93000, kRefused), OrderRow("10", "G1", 'B', 93000, kWent)},
         {}},
    };
    for (const auto& [what, rows, listed] : cases) {
        std::vector<std::string> contracts;
        for (const tagAns_Fun1024& order : rejectdesk::BuildRejectList(rows, {}))
            contracts.push_back(order.szContractNo.str());
        EXPECT_EQ(contracts, listed) << what;
    }

    // A broker that leaves the batch mark out of its rows has it in the order's report.
    struExchangeOrderInfo report;
    report.szContractNo = "2";
    report.szCode = "600000";
    report.szOrderGroup = "G1";
    const auto marked = rejectdesk::BuildRejectList(
        {OrderRow("1", "G1", 'B', 93000, kRefused), OrderRow("2", "", 'B', 93100, kWent)}, std::span(&report, 1));
    EXPECT_TRUE(marked.empty()) << "the second attempt belongs to the first one's group";
}

class RejectDesk : public test::TradingTest {
protected:
    void SetUp() override
    {
        desk.Start(Host());
        Look();
        broker->RejectNext("价格超出范围");
        Trade('B', "600000", 1000, 9.90, ACCT_TYPE_CREDIT);
        Look();
        ASSERT_EQ(desk.Rejected().size(), 1u);
    }

    void Look()
    {
        for (int round = 0; round < 3; ++round) {
            StepTimers(2000);
            desk.Refresh();
        }
    }

    rejectdesk::RejectedOrders desk;
};

TEST_F(RejectDesk, AnOrderPlacedAgainLeavesTheListAtOnce)
{
    const rejectdesk::REJECTINFO order = desk.Rejected()[0];
    ASSERT_TRUE(desk.IsListed(order));
    ASSERT_TRUE(desk.SendOrder(order, PriceToInt(9.95)));
    desk.Refresh();
    EXPECT_TRUE(desk.Rejected().empty());
    EXPECT_FALSE(desk.IsListed(order)) << "a question open meanwhile sends nothing";
    const auto working = Ask<tagAns_Fun1025>(ACCT_TYPE_CREDIT);
    ASSERT_EQ(working.size(), 1u);
    EXPECT_EQ(int{working[0].nOrderQty}, 1000);
}

TEST_F(RejectDesk, ADroppedOrderStaysAwayAfterARestart)
{
    desk.AddNotBuyContract(desk.Rejected()[0]);
    rejectdesk::RejectedOrders restarted;
    restarted.Start(Host());
    for (int round = 0; round < 3; ++round) {
        StepTimers(2000);
        restarted.Refresh();
    }
    EXPECT_TRUE(restarted.Rejected().empty());
}

TEST_F(RejectDesk, ALargeOrderGoesAgainInPiecesThatAnExchangeTakes)
{
    struct Case {
        int quantity;
        std::vector<int> pieces;
    };
    const Case cases[] = {{2'500'000, {1'000'000, 1'000'000, 500'000}}, {1'000'000, {1'000'000}}, {100, {100}}};
    for (const auto& [quantity, pieces] : cases) {
        rejectdesk::REJECTINFO order = desk.Rejected()[0];
        order.nOrderQty = quantity;
        const std::size_t before = Ask<tagAns_Fun1024>(ACCT_TYPE_CREDIT).size();
        (void)desk.SendOrder(order, PriceToInt(0.10));
        const auto rows = Ask<tagAns_Fun1024>(ACCT_TYPE_CREDIT);
        std::vector<int> sent;
        for (std::size_t row = before; row < rows.size(); ++row)
            sent.push_back(+rows[row].nOrderQty);
        EXPECT_EQ(sent, pieces) << quantity;
    }
}

TEST_F(RejectDesk, ALendingSaleIsPricedAgainAtTheMarketNotBelowIt)
{
    // The broker lists a lending sale as a sale with its credit flag, not as the combined business character.
    rejectdesk::REJECTINFO listed = desk.Rejected()[0], combined = listed, plain = listed;
    listed.cBsType = SIDE_SELL;
    listed.cBsSubType = CREDIT_LENDING_SELL;
    combined.cBsType = SIDE_LENDING_SELL;
    combined.cBsSubType = 0;
    plain.cBsType = SIDE_SELL;
    plain.cBsSubType = 0;
    const int lendingPrice = rejectdesk::ReorderPrice(combined, PRICE_MODE_AUTO);
    ASSERT_GT(lendingPrice, 0);
    EXPECT_EQ(rejectdesk::ReorderPrice(listed, PRICE_MODE_AUTO), lendingPrice);
    EXPECT_LT(rejectdesk::ReorderPrice(plain, PRICE_MODE_AUTO), lendingPrice) << "a plain sale meets the bids";
}

TEST_F(RejectDesk, AnOrderThatTheExchangeWouldRefuseAgainIsToldBeforeItGoes)
{
    struct Case {
        const char* what;
        char side, creditFlag;
        int quantity;
        double price;
        std::optional<std::string> refusal;
    } cases[] = {
        {"a buy within the day's limits", SIDE_BUY, 0, 1000, 9.95, std::nullopt},
        {"a buy above the upper limit", SIDE_BUY, 0, 1000, 11.50, "委托价格超出涨跌停范围(9.00-11.00)"},
        {"a sale of shares the account does not hold", SIDE_SELL, 0, 1000, 9.95, "可用数量不足，最多可委托0"},
        {"a buy worth more than the cash", SIDE_BUY, 0, 1'100'000, 9.95, "可用资金不足：委托金额1094.50万元"},
        {"a financing buy worth more than the margin", SIDE_BUY, CREDIT_FINANCING_BUY, 1'100'000, 9.95,
         "可用保证金不足：委托金额1094.50万元"},
        {"a lending sale worth more than the margin", SIDE_SELL, CREDIT_LENDING_SELL, 1'000'000, 11.00,
         "可用保证金不足：委托金额1100.00万元"},
    };
    Look();
    for (const Case& c : cases) {
        rejectdesk::REJECTINFO order = desk.Rejected()[0];
        order.cBsType = c.side;
        order.cBsSubType = c.creditFlag;
        order.nOrderQty = c.quantity;
        const auto refusal = desk.Refusal(order, PriceToInt(c.price));
        if (!c.refusal || !refusal)
            EXPECT_EQ(refusal, c.refusal) << c.what;
        else
            EXPECT_TRUE(refusal->starts_with(*c.refusal)) << c.what << ": " << *refusal;
    }
    // The account's link dropped since the order was refused: it is named before anything goes.
    SetConnected(ACCT_TYPE_CREDIT, false);
    EXPECT_EQ(desk.Refusal(desk.Rejected()[0], PriceToInt(9.95)), "账号88040001连接中断");
}

TEST_F(RejectDesk, TheQuestionSaysWhatGoesInItsPieces)
{
    rejectdesk::REJECTINFO order = desk.Rejected()[0];
    order.cBsType = SIDE_SELL;
    order.cBsSubType = CREDIT_LENDING_SELL;
    order.nOrderQty = 1'103'200;
    const std::string question = rejectdesk::ReorderQuestion(order, PriceToInt(10.60));
    for (const std::string_view line :
         {"账号：88040001\n", "融券卖出：600000 ", "委托数量：1103200（分2笔委托：1000000、103200）\n",
          "委托价格：10.60\n", "是否补单？"})
        EXPECT_NE(question.find(line), std::string::npos) << line << " in " << question;
    order.nOrderQty = 1000;
    EXPECT_NE(rejectdesk::ReorderQuestion(order, PriceToInt(10.60)).find("委托数量：1000\n"), std::string::npos);
}

TEST_F(RejectDesk, ACreditBusinessIsPlacedAgainAsTheSameBusiness)
{
    struct Case {
        char business, side, creditFlag;
    };
    const Case cases[] = {{SIDE_FINANCING_BUY, SIDE_BUY, CREDIT_FINANCING_BUY},
                          {SIDE_BUY_TO_RETURN, SIDE_BUY, CREDIT_BUY_TO_RETURN},
                          {SIDE_BUY, SIDE_BUY, 0}};
    for (const auto& [business, side, creditFlag] : cases) {
        rejectdesk::REJECTINFO order = desk.Rejected()[0];
        order.cBsType = business;
        ASSERT_TRUE(desk.SendOrder(order, PriceToInt(9.95))) << business;
        const auto placed = Ask<tagAns_Fun1024>(ACCT_TYPE_CREDIT).back();
        EXPECT_EQ(placed.cBsType, side) << business;
        EXPECT_EQ(placed.cBsSubType, creditFlag) << business;
    }
}

}  // namespace

}  // namespace tt::trading
