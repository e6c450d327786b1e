// A position whose account logs out and in again on the home page, which the desk does not hear: its next orders go
// from that account on its new link.

#include "OwnDesk.h"
#include "QuietPosition.h"
#include "support/trading/PaperTrading.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/fundarbitrage/Position.h"
#include "trading/core/api/AccountLogin.h"

#include <algorithm>

namespace tt::trading::fundarbitrage {
namespace {

/// A premium position of 1,000 shares of 600000 against 510050, made on the stock account of the paper broker and not
/// started; every question is answered yes and kept.
class AccountLoggedInAgain : public test::TradingTest {
protected:
    AccountLoggedInAgain()
    {
        PositionSources sources = LiveSources(registry, LiveQuotes(), fees);
        sources.ask = [this](CWnd*, std::string_view text, std::string_view, UINT flags) {
            asked.emplace_back(text);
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

    /// The stock account logs out and in again; its funds are asked on the new link, as the step's question shows them.
    void LogInAgain()
    {
        ACCTINFO& account = Account(ACCT_TYPE_STOCK);
        LogOut(account);
        ASSERT_TRUE(LogIn(account));
        ASSERT_NE(account.nLinkId, formerLink);
        const ACCTINFO* now = registry.Renewed(ACCT_TYPE_STOCK, account.szAcctNo.view());
        ASSERT_TRUE(now && now->nLinkId == account.nLinkId);
        const auto queries = registry.GetDataMgr(ACCT_TYPE_STOCK, account.nLinkId);
        ASSERT_TRUE(queries);
        // Refused while the answer of the manager's own first query is on its way, which the wait takes.
        queries->SendRequest(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS);
        ASSERT_TRUE(WaitUntil([&] {
            Pump();
            return queries->FirstRow<tagAns_Fun1023_0>().has_value();
        }));
        TakeRequests();
    }

    int StockOrdersSent()
    {
        int orders = 0;
        for (const Request& request : TakeRequests())
            orders += request.function == FUN_STOCK_ORDER;
        return orders;
    }

    bool Refused() const
    {
        return std::ranges::any_of(asked, [](const std::string& text) {
            return text.find("未登录") != std::string::npos || text.find("连接中断") != std::string::npos;
        });
    }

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
    const std::vector<Leg> legs = manager.GetCurTL()->GetLegs();
    manager.DoCurStep1(nullptr, std::span(&legs.front().record, 1), true);
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        return !manager.GetCurTL()->IsSending() && LastOrder(ACCT_TYPE_STOCK) != before;
    })) << (asked.empty() ? "" : asked.back());
    EXPECT_FALSE(Refused()) << asked.front();
    const ETFTLHEAD head = manager.GetCurTL()->Head();
    EXPECT_EQ(head.account.nLinkId, Account(ACCT_TYPE_STOCK).nLinkId);
    EXPECT_EQ(head.account.szAcctNo.view(), Account(ACCT_TYPE_STOCK).szAcctNo.view()) << "the same account";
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

}  // namespace
}  // namespace tt::trading::fundarbitrage
