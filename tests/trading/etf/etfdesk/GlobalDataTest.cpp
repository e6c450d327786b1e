// The desk's shared state when one user's document closes and the next one's opens in the same process.

#include "trading/etf/etfdesk/GlobalData.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/EtfLists.h"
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
        DeskAccount().Registry().Init(&Host(), ACCT_TYPE_STOCK);
        DeskAccount().Registry().InitUserInfo();
        Pump();
    }

    ~DeskUsers() override { data.ForgetUser(); }

    /// The desk of a user who chose 510050: its basket is loaded and priced.
    void OpenWithTheEtf()
    {
        VQStockCode_Packet etf;
        etf.code = "510050";
        etf.market = "SH";
        data.SetAcctETFCodes(Account(ACCT_TYPE_STOCK).szAcctNo.view(), {etf});
        data.UseCurAcctETFCodes();
        data.SelectETF(0);
        data.StartThread();
        data.LoadBasket(0, 0, 0, 0);
    }

    CGlobalData& data = CGlobalData::GetInstance();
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
        CVQWnd_SelfETFTrade desk;
        const int top = 100 * made++;
        desk.Create({}, &Host(), 1, {0, top, 930, top + 200});
        desk.Show();
        Pump();
        const auto check = FindText(desk, "跌停不买");
        EXPECT_TRUE(check);
        if (check)
            Click(desk, check->rect.CenterPoint());
        Pump();
        // Destroyed as its view destroys it, so that it stops hearing the desk's notices before it goes.
        desk.DestroyWindow();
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
