// A position whose account logs out and in again on the home page: whether or not the desk hears it, its next orders go
// from that account on its new link, and its worker follows the account there.

#include "OwnDesk.h"
#include "QuietPosition.h"
#include "support/trading/PaperTrading.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/fundarbitrage/Position.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/FundsToCheck.h"

#include <algorithm>
#include <atomic>

namespace tt::trading::fundarbitrage {
namespace {

/// A premium position of 1,000 shares of 600000 against 510050, made on the stock account of the paper broker and not
/// started; every question is answered yes and kept.
class AccountLoggedInAgain : public test::TradingTest {
protected:
    AccountLoggedInAgain()
    {
        PositionSources sources = LiveSources(registry, LiveQuotes(), fees);
        sources.linkUsable = [this, usable = sources.linkUsable](int link) { return linkLooksUsable || usable(link); };
        sources.account = [this, rows = sources.account](const ACCTINFO& account, bool trades) {
            ++queried;
            return rows(account, trades);
        };
        sources.ask = [this](CWnd*, std::string_view text, std::string_view, UINT flags) {
            asked.emplace_back(text);
            if (onAsk)
                onAsk(text);
            constexpr UINT kButtons = 0xF;
            return (flags & kButtons) == MB_OKCANCEL ? IDOK : IDYES;
        };
        manager.Setup(registry, std::move(sources));
        manager.LoadAllTL();
        NewPremium position = NewPremiumPosition("600000", "510050", "50ETF", "SH", 10000);
        position.head.account = Account(ACCT_TYPE_STOCK);
        position.legs.front().orderPrice = PriceToInt(10);
        manager.SetCurTL(manager.CreateTL(position.head, position.legs));
        formerLink = Account(ACCT_TYPE_STOCK).nLinkId;
    }
    ~AccountLoggedInAgain() override { manager.StopAll(); }

    /// The stock account logs out and in again on the home page; the desk's registry still holds the former link.
    void LogOutAndIn()
    {
        ACCTINFO& account = Account(ACCT_TYPE_STOCK);
        LogOut(account);
        ASSERT_TRUE(LogIn(account));
        ASSERT_NE(account.nLinkId, formerLink);
        TakeRequests();
    }

    /// The same, and the funds and holdings of the new link have come.
    void LogInAgain()
    {
        ASSERT_NO_FATAL_FAILURE(LogOutAndIn());
        const ACCTINFO& account = Account(ACCT_TYPE_STOCK);
        const ACCTINFO* now = registry.Renewed(ACCT_TYPE_STOCK, account.szAcctNo.view());
        ASSERT_TRUE(now && now->nLinkId == account.nLinkId);
        ASSERT_NO_FATAL_FAILURE(WaitForTheNewLinksFunds());
    }

    void WaitForTheNewLinksFunds()
    {
        const auto queries = registry.GetDataMgr(ACCT_TYPE_STOCK, Account(ACCT_TYPE_STOCK).nLinkId);
        ASSERT_TRUE(queries);
        // Asked again while it is not in: the manager refuses a query whose answer is still on its way.
        ASSERT_TRUE(WaitUntil([&] {
            Pump();
            queries->SendRequest(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS);
            return queries->FirstRow<tagAns_Fun1023_0>().has_value();
        }));
        TakeRequests();
    }

    /// The basket's member as the step orders it: 1,000 shares at 10.00, whatever the worker's last pass planned.
    TLLEG Member() const
    {
        TLLEG member = manager.GetCurTL()->GetLegs().front().record;
        member.target = 1000;
        member.orderPrice = PriceToInt(10);
        return member;
    }

    /// The requests of a function sent since the last call.
    int Sent(unsigned function)
    {
        int sent = 0;
        for (const Request& request : TakeRequests())
            sent += request.function == function;
        return sent;
    }

    int StockOrdersSent() { return Sent(FUN_STOCK_ORDER); }

    bool Refused() const
    {
        return std::ranges::any_of(asked, [](const std::string& text) {
            return text.find("未登录") != std::string::npos || text.find("连接中断") != std::string::npos;
        });
    }

    /// Runs as a question is asked, before it is answered.
    std::function<void(std::string_view text)> onAsk;
    /// Each pass's look at the link finds it usable, as one made just before a logout.
    std::atomic<bool> linkLooksUsable = false;
    /// The passes that asked the account for its rows.
    std::atomic<int> queried = 0;
    CSetMgr fees;
    OwnDesk own{registry};
    EtfPositionBook& manager = own.positions;
    std::vector<std::string> asked;
    int formerLink = 0;
};

TEST_F(AccountLoggedInAgain, TheBasketStepGoesFromThePositionsAccountOnItsNewLink)
{
    ASSERT_NO_FATAL_FAILURE(LogInAgain());
    const std::string before = LastOrder(ACCT_TYPE_STOCK);
    const TLLEG member = Member();
    manager.DoCurStep1(nullptr, std::span(&member, 1), true);
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        return !manager.GetCurTL()->IsSending() && LastOrder(ACCT_TYPE_STOCK) != before;
    })) << (asked.empty() ? "" : asked.back());
    EXPECT_FALSE(Refused()) << asked.front();
    const ETFTLHEAD head = manager.GetCurTL()->Head();
    EXPECT_EQ(head.account.nLinkId, Account(ACCT_TYPE_STOCK).nLinkId);
    EXPECT_EQ(head.account.szAcctNo.view(), Account(ACCT_TYPE_STOCK).szAcctNo.view()) << "the same account";
}

TEST_F(AccountLoggedInAgain, AStepWhoseAccountLogsOutWhileItsQuestionIsOpenSendsNothingAndNamesTheAccount)
{
    ASSERT_NO_FATAL_FAILURE(WaitForTheNewLinksFunds());
    const std::string number = Account(ACCT_TYPE_STOCK).szAcctNo.str();
    // 注销 cannot be pressed while the question is open: the link drops under it, as the account logs out elsewhere.
    onAsk = [&](std::string_view text) {
        if (text.find("是否买入") != std::string_view::npos)
            LogOut(Account(ACCT_TYPE_STOCK));
    };
    const TLLEG member = Member();
    manager.DoCurStep1(nullptr, std::span(&member, 1), false);
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        return !manager.GetCurTL()->IsSending();
    }));
    Pump();
    EXPECT_EQ(StockOrdersSent(), 0);
    ASSERT_GE(asked.size(), 2u) << "the question, then what became of the answer";
    EXPECT_NE(asked.back().find(number), std::string::npos) << asked.back();
    EXPECT_EQ(+manager.GetCurTL()->Head().stepStatus[0], STEP_NOT_STARTED) << "the step can be pressed again";
}

TEST_F(AccountLoggedInAgain, APositionWhoseAccountLeftInTheMiddleOfAPassIsWorkedAgainOnceItLogsIn)
{
    // The desk's registry lets go of the link's managers after the pass has looked at the link: the logout's notice
    // comes to the desk while a pass is under way, before the position hears it.
    linkLooksUsable = true;
    LogInOrOut(registry, LINK_EVENT_LOGOUT, "88010001");
    const int before = queried;
    ASSERT_TRUE(WaitUntil([&] { return queried >= before + 2; })) << "the passes wait for the account";

    LogInOrOut(registry, LINK_EVENT_LOGIN, "88010001");
    const ACCTINFO* now = registry.Renewed(ACCT_TYPE_STOCK, "88010001");
    ASSERT_TRUE(now);
    manager.OnAcctLogin(*now, true);
    GiveShares(ACCT_TYPE_STOCK, "600000", 3000);
    EXPECT_TRUE(WaitUntil([&] { return manager.GetCurTL()->GetLegs().front().record.held == 3000; }))
        << "the holdings of the new link reach the position";
    EXPECT_EQ(manager.GetCurTL()->Head().account.nLinkId, now->nLinkId);
}

TEST_F(AccountLoggedInAgain, TheBasketStepBeforeTheNewLinksFundsHaveComeAsksForThemSaysSoAndGoesOnceTheyHave)
{
    ASSERT_NO_FATAL_FAILURE(LogOutAndIn());
    const TLLEG member = Member();
    manager.DoCurStep1(nullptr, std::span(&member, 1), true);
    Pump();
    EXPECT_EQ(asked, std::vector<std::string>{std::string(kFundsPending)}) << "no 0 for the cash that has not come";
    EXPECT_EQ(StockOrdersSent(), 0);
    EXPECT_FALSE(manager.GetCurTL()->IsSending());
    EXPECT_EQ(manager.GetCurTL()->Head().account.nLinkId, Account(ACCT_TYPE_STOCK).nLinkId) << "on the new link";

    ASSERT_NO_FATAL_FAILURE(WaitForTheNewLinksFunds());
    asked.clear();
    manager.DoCurStep1(nullptr, std::span(&member, 1), true);
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        return !manager.GetCurTL()->IsSending();
    }));
    EXPECT_EQ(StockOrdersSent(), 1) << (asked.empty() ? "" : asked.front());
    EXPECT_TRUE(asked.empty()) << asked.front();
}

TEST_F(AccountLoggedInAgain, ACreationGoesFromThePositionsAccountOnItsNewLink)
{
    manager.GetCurTL()->EditHead([](ETFTLHEAD& head) {
        head.creationCode = "510051";
        head.unitSize = 10000;
        head.state = STATE_STEP1;
    });
    ASSERT_NO_FATAL_FAILURE(LogOutAndIn());
    const std::vector<Leg> legs = manager.GetCurTL()->GetLegs();
    manager.DoCurStep2(nullptr, std::span(&legs.back().record, 1), true);
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        return !manager.GetCurTL()->IsSending();
    }));
    EXPECT_EQ(Sent(FUN_ETF_CREATE_REDEEM), 1) << (asked.empty() ? "" : asked.front());
    EXPECT_FALSE(Refused()) << asked.front();
    EXPECT_EQ(manager.GetCurTL()->Head().account.nLinkId, Account(ACCT_TYPE_STOCK).nLinkId);
}

TEST_F(AccountLoggedInAgain, AnEtfSaleBeforeTheNewLinksHoldingsHaveComeGoesFromItsNewLinkUnrefused)
{
    GiveShares(ACCT_TYPE_STOCK, "510050", 10000);
    manager.GetCurTL()->EditHead([](ETFTLHEAD& head) { head.state = STATE_STEP2; });
    ASSERT_NO_FATAL_FAILURE(LogOutAndIn());
    std::vector<Leg> legs = manager.GetCurTL()->GetLegs();
    TLLEG etf = legs.back().record;
    etf.target = 10000;
    etf.orderPrice = PriceToInt(2.7);
    manager.DoCurStep3(nullptr, std::span(&etf, 1), true);
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        return !manager.GetCurTL()->IsSending();
    }));
    EXPECT_TRUE(asked.empty()) << "no 0 for the holdings that have not come: " << asked.front();
    EXPECT_EQ(StockOrdersSent(), 1);
    EXPECT_EQ(manager.GetCurTL()->Head().account.nLinkId, Account(ACCT_TYPE_STOCK).nLinkId);
}

TEST_F(AccountLoggedInAgain, AReorderOfALegGoesFromThePositionsAccountOnItsNewLink)
{
    ASSERT_NO_FATAL_FAILURE(LogInAgain());
    EtfPosition& position = *manager.GetCurTL();
    ASSERT_TRUE(position.CoverOf("600000"));
    EXPECT_EQ(position.OrderUncovered("600000", 1000, PriceToInt(10)), 1000);
    Pump();
    EXPECT_EQ(StockOrdersSent(), 1) << "the re-order reached the broker";
    EXPECT_EQ(position.Head().account.nLinkId, Account(ACCT_TYPE_STOCK).nLinkId);
}

// A position of an earlier day whose detail was lost takes its legs from its account's deals since: while the account
// is logged out they have not been told, and the position waits for them rather than being made of its list, unfilled.
using LostDetailsDeals = test::TradingTest;

TEST_F(LostDetailsDeals, OfAnEarlierDayWaitForItsAccountToLogIn)
{
    CSetMgr fees;
    const PositionSources sources = LiveSources(registry, LiveQuotes(), fees);
    const ACCTINFO account = AccountNamed("88010001");
    LogInOrOut(registry, LINK_EVENT_LOGOUT, "88010001");
    EXPECT_FALSE(sources.dealsSince(account, 20261228)) << "not told while logged out";
    const auto ofNoAccount = sources.dealsSince(ACCTINFO{}, 20261228);
    EXPECT_TRUE(ofNoAccount && ofNoAccount->empty()) << "a position of no account has none to wait for";
    LogInOrOut(registry, LINK_EVENT_LOGIN, "88010001");
    EXPECT_TRUE(WaitUntil([&] { return sources.dealsSince(account, 20261228).has_value(); })) << "told once it logs in";
}

}  // namespace
}  // namespace tt::trading::fundarbitrage
