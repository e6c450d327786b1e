// The engine's accounts, and what its positions send through their managers, against the paper broker.

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/WriteBehind.h"
#include "frameworkapi/framework/Environment.h"
#include "trading/core/cancelchase/api/KCDMgr.h"
#include "trading/strategy/engine/StrategyPosition.h"
#include "trading/strategy/engine/api/Engine.h"
#include "trading/strategy/engine/api/PostingObserver.h"
#include "trading/strategy/engine/api/StrategyAccounts.h"

#include "support/saves/DamagedFiles.h"
#include "support/trading/TradingTest.h"

#include "StrategyLegs.h"

#include <cstring>
#include <gmock/gmock.h>
#include <map>

namespace tt::strategy {
namespace {

/// The order records of a request as it reached the broker.
template <class Record>
std::vector<Record> RecordsOf(const Bytes& bytes)
{
    std::vector<Record> records(bytes.size() / sizeof(Record));
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(Record));
    return records;
}

class EngineTrading : public test::TradingTest {
protected:
    EngineTrading()
    {
        accounts.LoadAccounts(nullptr);
        Pump();
        TakeRequests();
    }

    /// 66040001, logged in beside the current 88040001 and taken by the engine.
    trading::ACCTINFO& LogInSecondAccount()
    {
        trading::ACCTINFO& own = AccountNamed("66040001");
        EXPECT_TRUE(trading::LogIn(own));
        EXPECT_TRUE(accounts.AddAccount({own.nLinkId, ACCT_TYPE_CREDIT}));
        return own;
    }

    /// What the engine gives a position on its own account.
    PositionServices ServicesOf(const STRATEGYTLHEAD& head)
    {
        return AccountServices(accounts, engine.positions, engine.quotes, head.fundAccount.view());
    }

    // The answers of what the managers sent are taken in before they go.
    ~EngineTrading() override { Pump(); }

    /// How many of the requests that reached the broker since the last call are of each function.
    std::map<unsigned, int> RequestsByFunction()
    {
        std::map<unsigned, int> counts;
        for (const auto& request : TakeRequests())
            ++counts[request.function];
        return counts;
    }

    static constexpr std::int64_t kId = 302100000;

    /// The folder of position kId, as the files name it, made.
    static std::string PositionFolder()
    {
        const std::string folder = Format("%s\\StrategyDesk\\TLInfo\\%lld\\",
                                          GetVQKrvSystemInformation(SYSINFO_USER_DIR), static_cast<long long>(kId));
        EXPECT_TRUE(CreateFolder(DataPath(folder)));
        return folder;
    }

    /// The head of position kId, opened today on the credit account.
    STRATEGYTLHEAD CreditHead(int sequence)
    {
        STRATEGYTLHEAD head;
        head.id = kId;
        head.sequence = sequence;
        head.openDate = kToday;
        head.openTime = 100000;
        head.fundAccount = Account(ACCT_TYPE_CREDIT).szAcctNo.view();
        head.accountType = ACCT_TYPE_CREDIT;
        return head;
    }

    /// Closes the current position of `other`, a buy of 600000 and a short sale of 000001, each of 100: exactly the
    /// sale of the one and the buy back of the other reach the broker.
    void CloseBoth(Engine& other)
    {
        StrategyPositionBook& positions = other.positions;
        ASSERT_TRUE(WaitUntil([&] {
            Pump();
            return !positions.GetCurTLHead()->ordersUnread;
        })) << "its fills known";
        STRATEGYTLHEAD request = *positions.GetCurTLHead();
        request.phase = TL_CLOSING;
        STRATEGYTLLEG sale = positions.GetCurTLLegs().at(0).row;
        STRATEGYTLLEG buyBack = positions.GetCurTLLegs().at(1).row;
        sale.side = SIDE_SELL;
        buyBack.side = SIDE_BUY;
        buyBack.creditKind = CREDIT_BUY_TO_RETURN;
        sale.orderQty = buyBack.orderQty = 100;
        sale.orderPrice = 100000;
        buyBack.orderPrice = 200000;
        TakeRequests();
        ASSERT_TRUE(positions.CloseTL(request, std::vector{sale}, std::vector{buyBack}));
        std::map<std::string, char> sent;
        ASSERT_TRUE(WaitUntil([&] {
            Pump();
            for (const auto& request : TakeRequests()) {
                if (request.function == FUN_STOCK_ORDER)
                    for (const auto& order : RecordsOf<tagReq_Fun1010>(request.records))
                        sent[order.szCode.str()] = order.cDirection;
                if (request.function == FUN_CREDIT_ORDER)
                    for (const auto& order : RecordsOf<tagReq_Fun1050>(request.records))
                        sent[order.szCode.str()] = order.cCreditKind;
            }
            return sent.size() >= 2;
        }));
        Pump();
        for (const auto& request : TakeRequests())
            EXPECT_NE(request.function, FUN_STOCK_ORDER) << "nothing more";
        EXPECT_EQ(sent, (std::map<std::string, char>{{"600000", SIDE_SELL}, {"000001", CREDIT_BUY_TO_RETURN}}));
    }

    Engine engine;
    StrategyAccounts& accounts = engine.accounts;
};

TEST_F(EngineTrading, TakesTheLoggedInCreditAccountWithItsShareholderEntries)
{
    const auto taken = accounts.GetAccounts();
    ASSERT_EQ(taken.size(), 1u) << "stock, futures and option accounts are not the desk's";
    EXPECT_EQ(+taken[0].nAcctType, ACCT_TYPE_CREDIT);
    EXPECT_EQ(taken[0].szAcctNo.view(), Account(ACCT_TYPE_CREDIT).szAcctNo.view());
    EXPECT_EQ(accounts.GetAcctIdList(), taken[0].szAcctNo.str() + ";");
    const auto shanghai = accounts.GetShareholderAcct(TRADE_KIND_RMB, TRADE_MARKET_SH);
    ASSERT_TRUE(shanghai);
    EXPECT_EQ(shanghai->szMarketText.view(), "SH");
    EXPECT_EQ(accounts.GetCurLinkStatus(), LINK_STATUS_LOGGED_IN);
    EXPECT_TRUE(accounts.CurQueries() && accounts.CurOrders());

    EXPECT_FALSE(accounts.AddAccount(Link(ACCT_TYPE_STOCK))) << "a stock account";
    EXPECT_TRUE(accounts.AddAccount(Link(ACCT_TYPE_CREDIT)));
    EXPECT_EQ(accounts.GetAccounts().size(), 1u) << "a link taken once";

    accounts.RemoveAccount(Link(ACCT_TYPE_CREDIT));
    EXPECT_FALSE(accounts.GetCurAcctInfo());
    EXPECT_FALSE(accounts.CurQueries());
    EXPECT_FALSE(accounts.Ask(FUN_TODAY_ORDERS));
}

TEST_F(EngineTrading, AViewOpenedAgainTakesTheAccountsAgainAndAsksThroughTheirNewManagers)
{
    const auto before = accounts.CurQueries();
    accounts.LoadAccounts(nullptr);
    Pump();
    ASSERT_EQ(accounts.GetAccounts().size(), 1u);
    EXPECT_NE(accounts.CurQueries(), before);
    TakeRequests();
    EXPECT_TRUE(accounts.Ask(FUN_TODAY_ORDERS));
    EXPECT_EQ(RequestsByFunction()[FUN_TODAY_ORDERS], 1);
}

using EngineObservers = test::UiTest;

TEST_F(EngineObservers, AViewDestroyedWithoutLeavingIsForgottenAsAnotherComes)
{
    PostingObserver observer;
    auto gone = std::make_unique<test::NoticeWindow>();
    test::NoticeWindow kept;
    observer.RegObserver(gone->GetSafeHwnd());
    observer.RegObserver(kept.GetSafeHwnd());
    observer.RegObserver(kept.GetSafeHwnd());
    EXPECT_EQ(observer.NotifyObservers(1, 2), 2);
    gone.reset();
    test::NoticeWindow next;
    observer.RegObserver(next.GetSafeHwnd());
    EXPECT_EQ(observer.NotifyObservers(1, 2), 2) << "the destroyed view is no longer told";
}

TEST_F(EngineTrading, APositionsOrdersQueriesAndCancelsEachReachTheBrokerOnce)
{
    constexpr std::string_view kFolder = "StrategyDesk\\TLInfo\\1\\";
    ASSERT_TRUE(CreateFolder(DataPath(kFolder)));
    STRATEGYTLHEAD head;
    head.id = 1;
    head.sequence = 1;
    head.openDate = kToday;
    head.openTime = 100000;
    head.fundAccount = Account(ACCT_TYPE_CREDIT).szAcctNo.view();
    StrategyPosition position(head, std::string(kFolder), ServicesOf(head));
    std::vector<STRATEGYLEG> legs;
    for (const auto& [code, market] : {std::pair{"600000", "SH"}, {"000001", "SZ"}}) {
        STRATEGYLEG& leg = legs.emplace_back();
        leg.code = code;
        leg.market = market;
        leg.side = SIDE_BUY;
        leg.targetQty = leg.orderQty = 100;
        leg.orderPrice = code[0] == '6' ? 100000 : 200000;
    }
    ASSERT_TRUE(position.Open(legs, {}));
    ASSERT_TRUE(WaitUntil([&] { return !position.IsSending(); }));
    EXPECT_EQ(RequestsByFunction()[FUN_STOCK_ORDER], 1) << "both legs in one request";
    const auto ordered = Ask<tagAns_Fun1024>(ACCT_TYPE_CREDIT);
    for (const char* code : {"600000", "000001"})
        EXPECT_EQ(
            std::ranges::count(ordered, std::string_view(code), [](const auto& row) { return row.szCode.view(); }), 1)
            << code << " at the broker once";
    TakeRequests();

    // Two passes before the answers: no list is asked twice.
    position.Refresh(ReadBrokerAnswers(accounts.CurQueries()), accounts.GetCurLinkStatus());
    position.Refresh(ReadBrokerAnswers(accounts.CurQueries()), accounts.GetCurLinkStatus());
    for (const auto& [function, count] : RequestsByFunction())
        EXPECT_LE(count, 1) << function;
    // The position takes its orders from the account's answers.
    ASSERT_TRUE(WaitUntil([&] {
        position.Refresh(ReadBrokerAnswers(accounts.CurQueries()), accounts.GetCurLinkStatus());
        return position.CancellableOrders().size() == 2;
    }));
    const auto working = position.CancellableOrders();

    // The cancel of both, through the trading core's cancel service, filed under the orders' own group.
    trading::CKCDMgr cancels(accounts.Registry());
    std::vector<trading::KCDINFO> entries;
    for (const tagAns_Fun1025& row : working)
        entries.push_back(trading::CancelEntryOf(row, *accounts.GetCurAcctInfo()));
    ASSERT_TRUE(cancels.KCDOprate(entries, trading::KCD_MODE_CANCEL));
    std::vector<std::size_t> cancelRequests;
    for (const auto& request : TakeRequests())
        if (request.function == FUN_CANCEL_ORDER)
            cancelRequests.push_back(request.records.size() / sizeof(tagReq_Fun1011));
    EXPECT_THAT(cancelRequests, testing::ElementsAre(2)) << "both in one request";
    Pump();
    EXPECT_TRUE(Ask<tagAns_Fun1025>(ACCT_TYPE_CREDIT).empty()) << "nothing works any more";
    const auto after = Ask<tagAns_Fun1024>(ACCT_TYPE_CREDIT);
    EXPECT_EQ(after.size(), 2u) << "the cancels placed no order";
}

TEST_F(EngineTrading, APositionSendsFromItsOwnAccountWhicheverIsCurrentAndNothingOnceItLoggedOut)
{
    // 66040001 logs in beside the current 88040001; the position was made on 66040001.
    trading::ACCTINFO& own = LogInSecondAccount();
    ASSERT_EQ(accounts.GetCurAcctInfo()->szAcctNo.view(), "88040001");
    STRATEGYTLHEAD head = CreditHead(3);
    head.fundAccount = own.szAcctNo.view();
    StrategyPosition position(head, PositionFolder(), ServicesOf(head));
    const STRATEGYLEG leg = BuyLeg("600000");
    TakeRequests();
    ASSERT_TRUE(position.Open(std::span(&leg, 1), {}));
    ASSERT_TRUE(WaitUntil([&] { return !position.IsSending(); }));
    const auto sentFrom = [&] {
        std::vector<std::string> accountsSent;
        for (const auto& request : TakeRequests())
            if (request.function == FUN_STOCK_ORDER)
                for (const auto& order : RecordsOf<tagReq_Fun1010>(request.records))
                    accountsSent.push_back(order.acct.szFundAcct.str());
        return accountsSent;
    };
    EXPECT_THAT(sentFrom(), testing::ElementsAre("66040001"));

    // Logged out on the home page, the account is gone from the desk: a position of it sends nothing, not from the
    // current account, and its leg says why.
    trading::LogOut(own);
    accounts.RemoveAccount({own.nLinkId, ACCT_TYPE_CREDIT});
    head.id = kId + 1;
    const std::string folder = Format("%s\\StrategyDesk\\TLInfo\\%lld\\", GetVQKrvSystemInformation(SYSINFO_USER_DIR),
                                      static_cast<long long>(head.id));
    ASSERT_TRUE(CreateFolder(DataPath(folder)));
    StrategyPosition loggedOut(head, folder, ServicesOf(head));
    ASSERT_TRUE(loggedOut.Open(std::span(&leg, 1), {}));
    ASSERT_TRUE(WaitUntil([&] { return !loggedOut.IsSending(); }));
    EXPECT_TRUE(sentFrom().empty());
    EXPECT_EQ(loggedOut.Legs().front().row.lastReport.szErrorText.view(),
              trading::UnsentText(trading::UnsentReason::NoLink));
}

TEST_F(EngineTrading, APositionFollowsItsOwnAccountsFillsWhicheverIsCurrentAndSaysWhenThatAccountLogsOut)
{
    // Made on 66040001 while 88040001 is current, as after a restart with the other account chosen.
    trading::ACCTINFO& own = LogInSecondAccount();
    ASSERT_EQ(accounts.GetCurAcctInfo()->szAcctNo.view(), "88040001");
    STRATEGYTLHEAD head = CreditHead(3);
    head.fundAccount = own.szAcctNo.view();
    StrategyPosition position(head, PositionFolder(), ServicesOf(head));
    const STRATEGYLEG leg = BuyLeg("600000");
    ASSERT_TRUE(position.Open(std::span(&leg, 1), {}));
    position.SetObserved(true);
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        return !broker->LastOrder("66040001").empty();
    }));
    broker->Fill(broker->LastOrder("66040001"), 100);
    EXPECT_TRUE(WaitUntil([&] {
        Pump();
        return position.Legs().front().row.openedQty == 100;
    })) << "its worker reads its own account's deals";
    EXPECT_EQ(+position.Head().phase, TL_OPENED);
    EXPECT_EQ(FormatTLProgress(position.Head()), "开仓完成");

    // Logged out on the home page, the position says so, and what it shows stands as its account last told it.
    trading::LogOut(own);
    accounts.RemoveAccount({own.nLinkId, ACCT_TYPE_CREDIT});
    EXPECT_TRUE(WaitUntil([&] {
        Pump();
        return position.Head().accountDown == ACCOUNT_LOGGED_OUT;
    }));
    EXPECT_EQ(FormatTLProgress(position.Head()), "账号66040001未登录");
    EXPECT_FALSE(OrdersKnown(position.Head()));
    EXPECT_EQ(position.Legs().front().row.openedQty, 100);
    position.Stop();
}

TEST_F(EngineTrading, APositionReadBackOnAnAccountThatIsNotCurrentTakesUpItsFillsAndItsTotals)
{
    trading::ACCTINFO& own = LogInSecondAccount();
    {
        STRATEGYTLHEAD head = CreditHead(4);
        head.fundAccount = own.szAcctNo.view();
        StrategyPosition position(head, PositionFolder(), ServicesOf(head));
        const STRATEGYLEG leg = BuyLeg("600000");
        ASSERT_TRUE(position.Open(std::span(&leg, 1), {}));
        ASSERT_TRUE(WaitUntil([&] {
            Pump();
            return !position.IsSending() && !broker->LastOrder("66040001").empty();
        }));
    }
    // Filled while the terminal was closed; at the next start 88040001 is current.
    broker->Fill(broker->LastOrder("66040001"), 100);
    Engine again;
    again.accounts.LoadAccounts(nullptr);
    Pump();
    ASSERT_EQ(again.accounts.GetCurAcctInfo()->szAcctNo.view(), "88040001");
    again.positions.LoadAll();
    ASSERT_TRUE(WaitUntil([&] {
        Pump();
        const auto heads = again.positions.GetTLHeadList();
        return heads.size() == 1 && heads[0].phase == TL_OPENED && OrdersKnown(heads[0]) && heads[0].openAmount > 0;
    })) << FormatTLProgress(again.positions.GetTLHeadList().at(0));
    const STRATEGYTLHEAD shown = again.positions.GetTLHeadList().at(0);
    EXPECT_EQ(shown.fundAccount.view(), "66040001");
    EXPECT_EQ(+shown.ofCurrentAccount, 0);
    EXPECT_DOUBLE_EQ(shown.openAmount, 1000);
    again.positions.StopAll();
}

TEST_F(EngineTrading, APositionWhoseHeadOrDetailIsDamagedComesBackOnTheAccountOfItsOrdersWithItsLegs)
{
    const std::string folder = PositionFolder();
    const STRATEGYTLHEAD head = CreditHead(7);
    {
        StrategyPosition position(head, folder, ServicesOf(head));
        // A buy, and a short sale on credit to be bought back.
        const STRATEGYLEG buy = BuyLeg("600000", 100, 101000);
        STRATEGYLEG sale = buy;
        sale.code = "000001";
        sale.market = "SZ";
        sale.side = SIDE_SELL;
        sale.creditKind = CREDIT_LENDING_SELL;
        sale.orderPrice = 200000;  // a short sale goes at no less than the last price
        ASSERT_TRUE(position.Open(std::vector{buy}, std::vector{sale}));
        ASSERT_TRUE(WaitUntil([&] { return !position.IsSending(); }));
        Pump();
        // The buy fills in two deals, the sale in one.
        for (const tagAns_Fun1024& order : Ask<tagAns_Fun1024>(ACCT_TYPE_CREDIT))
            for (const int quantity : order.szCode.view() == "600000" ? std::vector{60, 40} : std::vector{100})
                broker->Fill(order.szContractNo.view(), quantity);
        ASSERT_TRUE(WaitUntil([&] {
            Pump();
            position.Refresh(ReadBrokerAnswers(accounts.CurQueries()), accounts.GetCurLinkStatus());
            const auto legs = position.Legs();
            return !position.IsSending() && legs[0].row.openedQty == 100 && legs[1].row.openedQty == 100;
        })) << position.Legs()[1].row.status.view();
        ASSERT_TRUE(position.WriteFiles());
    }
    const Path stored = DataPath(folder.substr(0, folder.size() - 1));
    const Bytes wholeHead = *ReadFile(stored / "StrategyTLHead.head");
    // Each start is a new engine over the same accounts: the position must come back on the account whose orders of
    // the day carry its tag, with the leg that it filled.
    const auto restart = [&](const std::vector<std::string>& told, std::string_view expected, bool headLost,
                             bool close = false) {
        Engine again;
        again.accounts.LoadAccounts(nullptr);
        Pump();
        again.positions.LoadAll();
        again.positions.SetCurTL(kId);
        again.positions.SetShown(true);
        ASSERT_TRUE(WaitUntil([&] {
            Pump();
            const auto bought = again.positions.GetTLLegData(kId, LEG_LIST_LONG);
            const auto sold = again.positions.GetTLLegData(kId, LEG_LIST_SHORT);
            return bought.size() == 1 && bought[0].row.openedQty == 100 && sold.size() == 1 &&
                   sold[0].row.openedQty == 100;
        })) << "the position and its filled legs come back: "
            << again.positions.GetTLHeadList().size() << " listed";
        EXPECT_EQ(again.positions.GetTLLegData(kId, LEG_LIST_SHORT)[0].row.creditKind, CREDIT_LENDING_SELL)
            << "a short sale, to be bought back";
        const auto heads = again.positions.GetTLHeadList();
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_EQ(heads[0].fundAccount.view(), Account(ACCT_TYPE_CREDIT).szAcctNo.view());
        EXPECT_EQ(heads[0].orderTag.view(), "00170");
        EXPECT_EQ(heads[0].scaleUnknown != 0, headLost) << "the amount asked is not known, never 0";
        ASSERT_EQ(told.size(), 1u);
        EXPECT_THAT(told[0], testing::HasSubstr(std::string(expected)));
        if (close)
            CloseBoth(again);
        again.positions.StopAll();
        WriteBehind::Shared().Flush();
        const auto written = StrategyPosition::ReadHead(folder);
        ASSERT_TRUE(written) << "written back";
        EXPECT_EQ(written->scaleUnknown != 0, headLost) << "marked in the file";
    };
    // The detail first: a head made again keeps its scale unknown in the file it writes back.
    for (const char* file : {"StrategyTLDetail.Detail", "StrategyTLHead.head"}) {
        SCOPED_TRACE(file);
        test::ForEachDamage(
            stored / file, *ReadFile(stored / file),
            [&](const Bytes&, const std::vector<std::string>& told) {
                restart(told, "将按其批号", std::string_view(file).ends_with(".head"));
            },
            test::kEveryDamage);
    }
    // The next day no order of the day carries its tag: the account that the orders kept in its detail name is its own.
    Clock::Freeze({kToday + 1, 100000});
    test::ForEachDamage(stored / "StrategyTLHead.head", Bytes(648, 0),
                        [&](const Bytes&, const std::vector<std::string>& told) { restart(told, "将按其批号", true); });
    // Nor when its detail is lost and its head whole: its legs come back from the deals of its batch that the account
    // made since it opened, and close.
    ASSERT_TRUE(ReplaceFile(stored / "StrategyTLHead.head", wholeHead));
    const Path detail = stored / "StrategyTLDetail.Detail";
    test::ForEachDamage(
        detail, *ReadFile(detail),
        [&](const Bytes&, const std::vector<std::string>& told) { restart(told, "将按其批号", false); },
        test::kEveryDamage);
    test::ForEachDamage(
        detail, *ReadFile(detail),
        [&](const Bytes&, const std::vector<std::string>& told) { restart(told, "将按其批号", false, true); },
        {test::Damage::CutToHalf});
    Clock::Reset();
}

TEST_F(EngineTrading, APositionOfAnEarlierDayWhoseDetailIsLostAndWhoseDealsNoAccountHoldsIsListedWithItsLegsUnknown)
{
    const std::string folder = PositionFolder();
    STRATEGYTLHEAD head = CreditHead(9);
    head.orderTag = "00191";
    head.phase = TL_OPENED;
    head.openScale = 200000;
    const PositionServices services = ServicesOf(head);
    ASSERT_TRUE(StrategyPosition(head, folder, services).WriteFiles());
    const Path detail = DataPath(folder) / "StrategyTLDetail.Detail";
    Clock::Freeze({kToday + 1, 100000});
    const auto restart = [&](const Bytes&, const std::vector<std::string>& told) {
        Engine again;
        again.accounts.LoadAccounts(nullptr);
        Pump();
        again.positions.LoadAll();
        ASSERT_TRUE(WaitUntil([&] {
            Pump();
            return again.positions.GetTLHeadList().size() == 1;
        })) << "listed on its own account";
        again.positions.SetCurTL(kId);
        const STRATEGYTLHEAD listed = *again.positions.GetCurTLHead();
        EXPECT_EQ(listed.fundAccount.view(), head.fundAccount.view());
        EXPECT_TRUE(again.positions.GetCurTLLegs().empty());
        ASSERT_EQ(told.size(), 2u);
        EXPECT_THAT(told[1], testing::HasSubstr("已列出而各腿未知，不能平仓"));
        // Its figures stay unknown, and nothing is closed of legs that nobody knows.
        Pump();
        EXPECT_NE(again.positions.GetCurTLHead()->ordersUnread, 0);
        STRATEGYTLHEAD request = listed;
        request.phase = TL_CLOSING;
        TakeRequests();
        EXPECT_FALSE(again.positions.CloseTL(request, {}, {}));
        EXPECT_EQ(again.positions.GetCurTLHead()->phase, TL_OPENED);
        for (const auto& sent : TakeRequests())
            EXPECT_TRUE(sent.function != FUN_STOCK_ORDER && sent.function != FUN_CREDIT_ORDER) << sent.function;
        again.positions.StopAll();
        WriteBehind::Shared().Flush();
        EXPECT_FALSE(FileExists(detail)) << "no detail without legs: the next start makes them again";
    };
    test::ForEachDamage(detail, Bytes(200, 1), restart, {test::Damage::RandomBytes, test::Damage::CutToHalf});
    Clock::Reset();
}

}  // namespace
}  // namespace tt::strategy
