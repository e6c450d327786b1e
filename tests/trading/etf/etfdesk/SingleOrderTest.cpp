// The desk's single order window against the paper broker: what it refuses, how a large order goes out, and what it
// writes to the log.

#include "trading/etf/etfdesk/SingleOrder.h"
#include "OwnDesk.h"
#include "support/trading/LoggedTexts.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/EtfLists.h"
#include "trading/etf/etfdesk/Settings.h"

#include <gmock/gmock.h>

namespace tt::trading::etfdesk {
namespace {

using testing::ElementsAre;

// The fixture joins the window to a paper broker: tests type into the window and then ask the
// broker what arrived, so a request counts only once it has reached the other side.
class EtfSingleOrder : public test::TradingTest {
protected:
    EtfSingleOrder()
    {
        account.Registry().Init(&Host(), ACCT_TYPE_STOCK);
        account.Registry().InitUserInfo();
        order.Create({}, &Host(), 1, {0, 0, order.PreferredWidth(), 600});
        order.ShowWindow();
        Pump();
    }

    /// A known security keeps the last price that it loads with; an unknown one is given `price`.
    void Enter(std::string_view code, std::string_view quantity, std::string_view price = {})
    {
        // The code goes in first because it may load a price; a price typed afterwards replaces
        // the loaded one.
        TypeFromField(order, "证券代码", {code});
        if (!price.empty())
            TypeFromField(order, "委托价格", {price});
        TypeFromField(order, "委托数量", {quantity});
    }

    std::vector<int> BrokersQuantities()
    {
        std::vector<int> quantities;
        // Copied out of the row: its fields are packed, and a reference to one would be misaligned.
        for (const tagAns_Fun1024& each : Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK))
            quantities.push_back(int{each.nOrderQty});
        return quantities;
    }

    // The order of these members matters: the account is a reference into the desk and the window
    // is built from the desk's services, so the desk is constructed first and destroyed last.
    OwnDesk desk;
    TicketAccount& account = desk.account;
    CVQWnd_BuySaleNew order{desk.services};
};

TEST_F(EtfSingleOrder, RefusesACodeTheQuotesDoNotKnowWithoutOfferingToGoOn)
{
    // Price and quantity are filled in, so that the unknown code is what the order is refused for.
    Enter("519999", "1000", "1.5");
    AnswerBox(IDOK);
    ClickText(order, "买 入");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "证券代码非法，禁止委托");
    EXPECT_EQ(Boxes().back().caption, "下单失败");
    EXPECT_TRUE(BrokersQuantities().empty());
}

TEST_F(EtfSingleOrder, ALargeOrderGoesInRequestsOfAMillionSharesAndIsLoggedOnceWhole)
{
    // Capturing starts before the order is sent, so that its line is among those collected.
    const auto logged = test::CaptureLogTexts();
    Enter("510050", "2500000");
    AnswerBox(IDYES);
    ClickText(order, "买 入");
    // The requests reach the broker some time after the click, so the test waits for the third:
    // 2,500,000 = 1,000,000 + 1,000,000 + 500,000.
    ASSERT_TRUE(WaitUntil([&] { return BrokersQuantities().size() == 3; }));
    EXPECT_THAT(BrokersQuantities(), ElementsAre(1000000, 1000000, 500000));
    // The log tells of the order once and with its full quantity, however many requests carried
    // it.
    EXPECT_EQ(
        std::ranges::count(*logged, "单笔委托买入股票委托(代码：510050, 数量：2500000, 价格：2.500！)请求已发送！"), 1);

    // Exactly at the limit there is one request and no empty remainder, so the broker's count goes
    // from 3 to 4.
    Enter("510050", "1000000");
    AnswerBox(IDYES);
    ClickText(order, "买 入");
    ASSERT_TRUE(WaitUntil([&] { return BrokersQuantities().size() == 4; })) << "a million goes as one";
}

TEST_F(EtfSingleOrder, AnOrderWorthMoreThanTheCashIsToldWithTheShortfallBeforeItsQuestion)
{
    // 5,000,000 shares at 2.50, 12,500,000 yuan, against the account's 10,000,000.
    Enter("510050", "5000000");
    AnswerBox(IDYES);
    ClickText(order, "买 入");
    ASSERT_FALSE(Boxes().empty());
    // The message counts in units of 10,000 yuan, so 12,500,000 reads 1250.00 and 10,000,000 reads
    // 1000.00. Only the beginning is compared, as more text may follow.
    EXPECT_TRUE(Boxes().back().text.starts_with("可用资金不足：委托金额1250.00万元，可用资金1000.00万元"))
        << Boxes().back().text;
    EXPECT_EQ(Boxes().back().caption, "下单失败");
    EXPECT_TRUE(BrokersQuantities().empty());
}

TEST_F(EtfSingleOrder, EnterWalksFromTheCodeThroughThePriceAndTheQuantityToTheBuyButtonWhichSends)
{
    order.FocusCode();
    Type("510050");
    Press(VK_RETURN);  // the price
    Press(VK_RETURN);  // the quantity
    Type("3000");
    Press(VK_RETURN);  // "买 入"
    // The answer is set up before the last Enter, which presses the focused button and brings up
    // the question.
    AnswerBox(IDYES);
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return BrokersQuantities().size() == 1; }));
    EXPECT_THAT(BrokersQuantities(), ElementsAre(3000));
}

// The step follows the size of the number: 100 below 1000 and 1000 from there up, except that
// going down from exactly 1000 takes off only 100. A wrong step anywhere on the way would miss the
// final 2000.
TEST_F(EtfSingleOrder, TheArrowsPlusAndMinusStepTheQuantity)
{
    const auto logged = test::CaptureLogTexts();
    Enter("510050", "900");
    Press(VK_UP);        // back from "买 入" to the quantity
    Press(VK_RIGHT);     // 1000
    Press(VK_ADD);       // 2000
    Press(VK_EQUALS);    // 3000
    Press(VK_LEFT);      // 2000
    Press(VK_SUBTRACT);  // 1000
    Press(VK_MINUS);     // 900: down from a power of ten is finer
    Press(VK_RIGHT);     // 1000
    Press(VK_RIGHT);     // 2000
    AnswerBox(IDYES);
    ClickText(order, "买 入");
    ASSERT_TRUE(WaitUntil([&] { return BrokersQuantities().size() == 1; }));
    EXPECT_THAT(BrokersQuantities(), ElementsAre(2000));
}

TEST_F(EtfSingleOrder, NoConfirmSparesTheQuestionOfACreationToo)
{
    const auto logged = test::CaptureLogTexts();
    // A creation needs the fund's basket, so its definition is served from the stored list file.
    test::ScriptedResource::Register(kFundBaskets).handlers = {
        GetEtfDefinition.Serve([](quotes::Code code, quotes::MarketText market, bool) {
            return std::optional(quotes::ReadEtfList(code, market));
        })};
    AnswerBox(IDOK);
    ClickText(order, "委托不确认");
    ASSERT_TRUE(desk.noConfirm);
    // Switching the setting raises a box of its own; counting here leaves that one out of the
    // search below.
    const std::size_t boxes = Boxes().size();
    Enter("510050", "10000");
    ClickText(order, "申购");
    for (std::size_t box = boxes; box < Boxes().size(); ++box)
        EXPECT_EQ(Boxes()[box].text.find("申购代码"), std::string::npos) << Boxes()[box].text;
    // A missing question could also mean that nothing was sent, so the log has to show the request
    // as well.
    EXPECT_TRUE(std::ranges::any_of(*logged, [](const std::string& line) {
        return line.starts_with("单笔委托申购ETF(代码: ");
    })) << "the creation went out";
}

}  // namespace
}  // namespace tt::trading::etfdesk
