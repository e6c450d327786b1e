// The desk's shared state when one user's document closes and the next one's opens in the same process.

#include "trading/etf/etfdesk/GlobalData.h"
#include "OwnDesk.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/EtfLists.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/TradeValues.h"
#include "trading/etf/etfdesk/BasketWnd.h"

#include <thread>

namespace tt::trading::etfdesk {
namespace {

class DeskUsers : public test::TradingTest {
protected:
    DeskUsers() : baskets(test::ScriptedResource::Register(kFundBaskets))
    {
        baskets.handlers = {GetEtfDefinition.Serve([this](quotes::Code code, quotes::MarketText market, bool) {
            return std::optional(quotes::ReadEtfList(code, market));
        })};
        desk.account.Registry().Init(&Host(), ACCT_TYPE_STOCK);
        desk.account.Registry().InitUserInfo();
        Pump();
    }

    ~DeskUsers() override { data.ForgetUser(); }

    /// The desk of a user who chose 510050: its basket is loaded and priced.
    void OpenWithTheEtf()
    {
        const ACCTINFO* current = desk.account.Current();
        VQStockCode_Packet etf;
        etf.code = "510050";
        etf.market = "SH";
        data.SetAcctETFCodes(current ? current->szAcctNo.view() : Account(ACCT_TYPE_STOCK).szAcctNo.view(), {etf});
        data.UseCurAcctETFCodes();
        data.SelectETF(0);
        data.StartThread();
        data.LoadBasket(0, 0, 0, 0);
    }

    OwnDesk desk;
    CGlobalData& data = desk.data;
    test::ScriptedResource& baskets;
};

TEST_F(DeskUsers, TheNextUsersDeskShowsNothingOfTheBasketBefore)
{
    OpenWithTheEtf();
    ASSERT_TRUE(WaitUntil([&] { return data.Rows().size() == 2 && data.Definition().unit == 10000; }));

    // The next user's desk runs the worker, and refreshes, before it has an ETF of its own.
    data.ForgetUser();
    data.StartThread();
    data.RefreshAll();
    (void)WaitUntil([] { return false; }, 2500);
    EXPECT_TRUE(data.Rows().empty()) << "the rows of the user before";
    EXPECT_EQ(data.Summary().buyRows, 0);
    EXPECT_EQ(data.Definition().unit, 0);
}

TEST_F(DeskUsers, WhatTheWorkerFoundForTheUserBeforeIsDropped)
{
    OpenWithTheEtf();
    // The worker loads and posts the basket while the window thread is busy; the document closes before it gets to
    // the posted results.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    data.ForgetUser();
    Pump();
    EXPECT_TRUE(data.Rows().empty());
    EXPECT_EQ(data.Definition().unit, 0);
}

TEST_F(DeskUsers, ABasketSaleNamesTheRowsThatCannotBeSoldBeforeItsQuestionAndSendsOnlyTheRest)
{
    GiveShares(ACCT_TYPE_STOCK, "600000", 1000);
    OpenWithTheEtf();
    desk.account.Ask(tagAns_Fun1023_1::kQuery);
    const auto rowOf = [&](std::string_view code) {
        return std::ranges::find_if(data.Rows(), [&](const ETFBASKETITEM& row) { return row.code.view() == code; });
    };
    // 1,000 of 600000 held, 700 of 000001 planned with none held.
    ASSERT_TRUE(WaitUntil([&] {
        data.RefreshAll();
        return data.Rows().size() == 2 && rowOf("600000")->available == 1000 && rowOf("000001")->sell.quantity == 700;
    }));

    AnswerBox(IDCANCEL);
    EXPECT_EQ(data.OrderBasket(Host(), SIDE_SELL), IDCANCEL);
    ASSERT_FALSE(Boxes().empty());
    const std::string named = Boxes().back().text;
    EXPECT_TRUE(named.starts_with(kRefusedOrdersLeftOut)) << named;
    EXPECT_NE(named.find("000001"), std::string::npos) << named;
    EXPECT_NE(named.find("可用数量不足，最多可委托0"), std::string::npos) << named;
    EXPECT_EQ(named.find("600000"), std::string::npos) << named;
    EXPECT_EQ(LastOrder(ACCT_TYPE_STOCK), "") << "declined, nothing goes";

    AnswerBox(IDOK);
    AnswerBox(IDYES);
    EXPECT_EQ(data.OrderBasket(Host(), SIDE_SELL), 0);
    EXPECT_NE(Boxes().back().text.find("卖出品种数: 1\n"), std::string::npos) << "the question counts what goes";
    Queries(ACCT_TYPE_STOCK).SendRequest(FUN_EXCHANGE_ORDER_INFO);
    const auto reports = Queries(ACCT_TYPE_STOCK).Rows<struExchangeOrderInfo>();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].szCode.view(), "600000");
    EXPECT_EQ(reports[0].szResult.view(), TRADE_RESULT_OK) << reports[0].szErrorText.view();
}

TEST_F(DeskUsers, AnotherAccountsListKeepsTheEtfShownOrShowsItsOwnFirst)
{
    const auto etf = [](std::string_view code, std::string_view market) {
        VQStockCode_Packet packet;
        packet.code = code;
        packet.market = market;
        return packet;
    };
    ACCTINFO& shanghaiOnly = AccountNamed("88010003");
    ASSERT_TRUE(LogIn(shanghaiOnly));
    CUserInfoMgr& accounts = desk.account.Registry();
    accounts.AddUserInfo({shanghaiOnly.nLinkId, ACCT_TYPE_STOCK});
    const int first = 0, third = static_cast<int>(accounts.GetAcctInfoByType(ACCT_TYPE_STOCK).size()) - 1;
    data.SetAcctETFCodes(accounts.GetAcctInfoByType(ACCT_TYPE_STOCK)[first].szAcctNo.view(),
                         {etf("510050", "SH"), etf("510300", "SH"), etf("159901", "SZ")});
    // Shanghai's alone, as its broker offers them.
    data.SetAcctETFCodes("88010003", {etf("510300", "SH"), etf("510050", "SH")});
    const auto shown = [&] {
        const VQStockCode_Packet* current = data.CurrentEtfCode();
        return current ? current->code.str() : std::string("none");
    };
    const auto choose = [&](int account) {
        accounts.SetCurAcctInfo(ACCT_TYPE_STOCK, account);
        data.UseCurAcctETFCodes();
    };

    choose(first);
    data.SelectETF(1);
    choose(third);
    EXPECT_EQ(shown(), "510300") << "the same ETF, at its place in the other list";
    choose(first);
    data.SelectETF(2);
    const VQStockCode_Packet* before = data.CurrentEtfCode();
    ASSERT_TRUE(before);
    EXPECT_EQ(before->code.view(), "159901");
    choose(third);
    EXPECT_EQ(shown(), "510300") << "a Shenzhen ETF is none of its own: its first is shown instead";
    EXPECT_EQ(data.GetCurETFCount(), 2);
}

TEST_F(DeskUsers, ABasketNamesTheRowsThatItsAccountCannotTradeNowBeforeItsQuestion)
{
    // The account that trades in Shanghai only: 000001 is named, 600000 may go.
    ACCTINFO& shanghaiOnly = AccountNamed("88010003");
    ASSERT_TRUE(LogIn(shanghaiOnly));
    CUserInfoMgr& accounts = desk.account.Registry();
    accounts.AddUserInfo({shanghaiOnly.nLinkId, ACCT_TYPE_STOCK});
    accounts.SetCurAcctInfo(ACCT_TYPE_STOCK, static_cast<int>(accounts.GetAcctInfoByType(ACCT_TYPE_STOCK).size()) - 1);
    OpenWithTheEtf();
    ASSERT_TRUE(WaitUntil([&] {
        data.RefreshAll();
        return data.Rows().size() == 2 && CalcBasketAmount(data.Rows(), SIDE_BUY) > 0;
    }));
    TakeRequests();
    AnswerBox(IDCANCEL);
    EXPECT_EQ(data.OrderBasket(Host(), SIDE_BUY), IDCANCEL);
    ASSERT_FALSE(Boxes().empty());
    std::string named = Boxes().back().text;
    EXPECT_TRUE(named.starts_with(kRefusedOrdersLeftOut)) << named;
    EXPECT_NE(named.find("000001 "), std::string::npos) << named;
    EXPECT_NE(named.find("：无该市场股东账户"), std::string::npos) << named;
    EXPECT_EQ(named.find("600000"), std::string::npos) << named;

    // Logged out unheard: every row is named, and nothing goes; nor does a creation.
    LogOut(shanghaiOnly);
    EXPECT_EQ(data.OrderBasket(Host(), SIDE_BUY), IDCANCEL);
    named = Boxes().back().text;
    EXPECT_TRUE(named.starts_with(kRefusedOrders)) << named;
    EXPECT_NE(named.find("：账号88010003未登录"), std::string::npos) << named;
    EXPECT_EQ(data.CreateRedeemETF(Host(), SIDE_ETF_CREATE), IDCANCEL);
    EXPECT_EQ(Boxes().back().text, "账号88010003未登录");
    Pump();
    EXPECT_TRUE(TakeRequests().empty());
}

TEST_F(DeskUsers, ABasketOrCreationWhoseAccountLogsOutWhileItsQuestionIsOpenSendsNothingAndNamesTheAccount)
{
    // A second account is logged in, which the desk makes current once the asked one has gone.
    CUserInfoMgr& accounts = desk.account.Registry();
    LogInOrOut(accounts, LINK_EVENT_LOGIN, "88010002");
    const std::string asked = desk.account.Current()->szAcctNo.str();
    ASSERT_EQ(asked, "88010001");
    OpenWithTheEtf();
    ASSERT_TRUE(WaitUntil([&] {
        data.RefreshAll();
        return data.Rows().size() == 2 && CalcBasketAmount(data.Rows(), SIDE_BUY) > 0;
    }));
    struct Case {
        std::string_view what;
        std::function<int()> send;
        std::string_view told;
    };
    const Case cases[] = {
        {"basket", [&] { return data.OrderBasket(Host(), SIDE_BUY); }, "账号88010001未登录，篮子委托未发送！"},
        {"creation", [&] { return data.CreateRedeemETF(Host(), SIDE_ETF_CREATE); },
         "账号88010001未登录，申购委托未发送！"},
    };
    for (const Case& sending : cases) {
        // Logged in again after the case before, it comes back at the end of the list.
        if (const ACCTINFO* current = desk.account.Current(); !current || current->szAcctNo.view() != asked) {
            LogInOrOut(accounts, LINK_EVENT_LOGIN, asked);
            accounts.SetCurAcctInfo(ACCT_TYPE_STOCK,
                                    static_cast<int>(accounts.GetAcctInfoByType(ACCT_TYPE_STOCK).size()) - 1);
        }
        ASSERT_EQ(desk.account.Current()->szAcctNo.view(), asked) << sending.what;
        TakeRequests();
        // 注销 cannot be pressed while the question is open: the account logs out under it, and the desk hears it.
        AnswerBox(IDYES, [&] { LogInOrOut(accounts, LINK_EVENT_LOGOUT, asked); });
        EXPECT_EQ(sending.send(), -1) << sending.what;
        Pump();
        EXPECT_TRUE(std::ranges::none_of(TakeRequests(),
                                         [](const Request& request) {
                                             return request.function == FUN_STOCK_ORDER ||
                                                    request.function == FUN_ETF_CREATE_REDEEM;
                                         }))
            << sending.what << ": on no account";
        ASSERT_GE(Boxes().size(), 2u);
        EXPECT_EQ(Boxes().back().text, sending.told) << sending.what;
        EXPECT_TRUE(Boxes()[Boxes().size() - 2].text.starts_with("账号：88010001\n"))
            << sending.what << "'s question names the account first: " << Boxes()[Boxes().size() - 2].text;
    }
}

TEST_F(DeskUsers, ABasketThatTheCashCannotCarryWholeSaysWhatItLacksBeforeItsQuestion)
{
    OpenWithTheEtf();
    ASSERT_TRUE(WaitUntil([&] {
        data.RefreshAll();
        return !data.Rows().empty() && CalcBasketAmount(data.Rows(), SIDE_BUY) > 0;
    }));
    const double amount = CalcBasketAmount(data.Rows(), SIDE_BUY);
    // Cash held by a buy that rests below the book leaves half the basket's worth.
    const double available = Ask<tagAns_Fun1023_0>(ACCT_TYPE_STOCK).at(0).dAvailable;
    const int held = static_cast<int>((available - amount / 2) / 9.00 / 100) * 100;
    const std::vector<int> pieces = OrderPieces(held);
    for (const int piece : pieces)
        ASSERT_TRUE(Succeeded(Trade(SIDE_BUY, "600000", piece, 9.00).head));
    desk.account.Ask(tagAns_Fun1023_0::kQuery);
    Pump();

    AnswerBox(IDNO);
    EXPECT_EQ(data.OrderBasket(Host(), SIDE_BUY), IDNO);
    ASSERT_FALSE(Boxes().empty());
    const std::string& question = Boxes().back().text;
    EXPECT_TRUE(question.starts_with("可用资金不足：委托金额")) << question;
    EXPECT_NE(question.find("买入品种数: "), std::string::npos) << "the question follows: " << question;
    EXPECT_EQ(Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK).size(), pieces.size()) << "declined, nothing goes";
}

TEST_F(DeskUsers, TheNextUsersDeskTradesAtTheDefaultUnitsAndChecksAndADeskMadeAgainShowsThoseItTradesWith)
{
    OpenWithTheEtf();
    data.SetTradeUnits(5);
    data.ChangeUseStock(true);
    data.SetNoBuyAtLimitDown(true);
    // A click on a check turns over what the desk shows, and so what it trades with. Each desk lies elsewhere, so that
    // the second click is no double click.
    int made = 0;
    const auto clickedNoBuyAtLowerLimit = [&] {
        CVQWnd_SelfETFTrade basket(desk.services);
        const int top = 100 * made++;
        basket.Create({}, &Host(), 1, {0, top, 930, top + 200});
        basket.Show();
        Pump();
        const auto check = FindText(basket, "跌停不买");
        EXPECT_TRUE(check);
        if (check)
            Click(basket, check->rect.CenterPoint());
        Pump();
        // Destroyed as its view destroys it, so that it stops hearing the desk's notices before it goes.
        basket.DestroyWindow();
        return data.Rules().noBuyAtLowerLimit;
    };
    EXPECT_FALSE(clickedNoBuyAtLowerLimit()) << "the same user's desk made again showed the check on";

    data.SetNoBuyAtLimitDown(true);
    data.ForgetUser();
    EXPECT_EQ(data.Rules().units, 1);
    EXPECT_FALSE(data.Rules().useHoldings);
    EXPECT_FALSE(data.Rules().noBuyAtLowerLimit);
    EXPECT_TRUE(clickedNoBuyAtLowerLimit()) << "the next user's desk showed the check off";
}

}  // namespace
}  // namespace tt::trading::etfdesk
