// The engine's own trade layer and accounts against the trade channel and the paper broker.

#include "trading/strategy/engine/api/TradeHub.h"
#include "frameworkapi/ui/Wnd.h"
#include "trading/strategy/engine/api/Engine.h"
#include "trading/strategy/engine/api/Observer.h"

#include "support/trading/TradingTest.h"

#include <atomic>
#include <cstring>
#include <gmock/gmock.h>
#include <thread>

namespace tt::strategy {
namespace {

class EngineTrading : public test::TradingTest {
protected:
    EngineTrading()
    {
        accounts.LoadAccounts();
        hub.CreateWindow(0);
        Pump();
        TakeRequests();
    }

    // The answers of what the hub sent are taken in before it goes.
    ~EngineTrading() override { Pump(); }

    static trading::StockOrderParam Buy(std::string_view code = "600000", int price = 100000)
    {
        return {code, "SH", "001010", 100, price, SIDE_BUY};
    }

    int CurrentLink() const { return accounts.GetCurAcctInfo().value_or(trading::ACCTINFO{}).nLinkId; }

    Engine engine;
    CUserInfoMgr& accounts = engine.accounts;
    CData2TradeMgr& hub = engine.hub;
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

    accounts.RemoveAccount(PaperTrading::Link(ACCT_TYPE_CREDIT));
    EXPECT_FALSE(accounts.GetCurAcctInfo());
}

TEST_F(EngineTrading, AQueryIsNotSentAgainUntilItsAnswerCame)
{
    EXPECT_EQ(hub.SendRequest(FUN_TODAY_ORDERS, CurrentLink(), 0, 0), 1);
    EXPECT_EQ(hub.SendRequest(FUN_TODAY_ORDERS, CurrentLink(), 0, 0), 0) << "no answer yet";
    Pump();
    EXPECT_EQ(hub.SendRequest(FUN_TODAY_ORDERS, CurrentLink(), 0, 0), 1);
    EXPECT_EQ(hub.SendRequest(4242, CurrentLink(), 0, 0), 0) << "no object of that function";

    struct Case {
        bool outstanding;
        std::int64_t last, now;
        bool tooSoon;
    };
    for (const Case& c :
         {Case{true, 20260302120058, 20260302120100, false}, Case{true, 20260302120058, 20260302120101, false},
          Case{true, 20260302120000, 20260302120004, true}, Case{false, 20260302120000, 20260302120000, false}})
        EXPECT_EQ(IsTooSoon(c.outstanding, c.last, c.now), c.tooSoon) << c.last << " " << c.now;
}

TEST_F(EngineTrading, WhatTheWindowOfAClosedDeskWaitedForDoesNotHoldBackTheNextOne)
{
    ASSERT_EQ(hub.SendRequest(FUN_TODAY_ORDERS, CurrentLink(), 0, 0), 1);
    // The desk closes before the answer comes, which goes to its window and is dropped with it.
    CWnd::FromHandle(hub.Window())->DestroyWindow();
    hub.CreateWindow(0);
    ASSERT_NE(hub.Window(), HWND{});
    EXPECT_EQ(hub.SendRequest(FUN_TODAY_ORDERS, CurrentLink(), 0, 0), 1);
}

using EngineObservers = test::UiTest;

TEST_F(EngineObservers, AViewDestroyedWithoutLeavingIsForgottenAsAnotherComes)
{
    Observer observer;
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

TEST_F(EngineTrading, AnAnswerWithoutRowsGivesNone)
{
    ASSERT_EQ(hub.SendRequest(FUN_CANCELLABLE_ORDERS, CurrentLink(), 0, 0), 1);
    Pump();
    EXPECT_TRUE(hub.GetData<tagAns_Fun1025>(FUN_CANCELLABLE_ORDERS, 0, true).empty()) << "no order is working";
}

TEST_F(EngineTrading, PushesOfTheCurrentLinkRefreshFundsAndPositionsTogether)
{
    test::NoticeWindow window;
    hub.RegObserver(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS, window.GetSafeHwnd());
    hub.RegObserver(FUN_FUNDS_AND_POSITIONS, SUB_POSITIONS, window.GetSafeHwnd());
    const auto push = [&](int link) {
        hub.OnPush(static_cast<WPARAM>(link) << 16, QueryId{FUN_FUNDS_AND_POSITIONS, SUB_FUNDS}.Key());
        Pump();
    };
    push(CurrentLink() + 1);
    EXPECT_TRUE(window.queries.empty()) << "another link's push";
    push(CurrentLink());
    EXPECT_THAT(window.queries, testing::UnorderedElementsAre(QueryId{FUN_FUNDS_AND_POSITIONS, SUB_FUNDS},
                                                              QueryId{FUN_FUNDS_AND_POSITIONS, SUB_POSITIONS}));
    hub.OnAnswer(0, QueryId{FUN_TODAY_ORDERS, 0}.Key());  // wParam 0 says nothing
}

TEST_F(EngineTrading, APositionsWorkerSendsAQueryWhileItsPushesComeToTheWindowThread)
{
    const int link = CurrentLink();
    std::atomic<int> sent = 0;
    std::jthread worker([&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            sent += hub.SendRequest(FUN_TODAY_ORDERS, link, 0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Each push takes the query's answer in, after which the worker may send it again.
    EXPECT_TRUE(WaitUntil([&] {
        hub.OnPush(static_cast<WPARAM>(link) << 16, QueryId{FUN_TODAY_ORDERS, 0}.Key());
        return sent >= 20;
    })) << sent;
    worker.request_stop();
    worker.join();
    EXPECT_TRUE(WaitUntil([&] { return hub.SendRequest(FUN_TODAY_ORDERS, link, 0, 0) == 1; }))
        << "the query goes out again once its answer is in";
}

TEST_F(EngineTrading, AMaximumQueryNamesTheSecurityOfTheEntryThatTradesItAtItsPrice)
{
    const auto shanghai = accounts.GetShareholderAcct(TRADE_KIND_RMB, TRADE_MARKET_SH);
    ASSERT_TRUE(shanghai);
    const auto sent = [&]<class Record>(int function, int sub, char kind) {
        hub.SetQueryParams(function, sub, {.code = "600000", .market = "SH", .price = 101200, .kind = kind});
        EXPECT_EQ(hub.SendRequest(function, CurrentLink(), sub, 0), 1);
        Pump();
        for (const auto& request : TakeRequests())
            if (request.function == static_cast<unsigned>(function) && request.records.size() == sizeof(Record)) {
                Record record;
                std::memcpy(&record, request.records.data(), sizeof record);
                EXPECT_EQ(record.acct.szFundAcct.view(), shanghai->acct.szFundAcct.view());
                EXPECT_EQ(record.cMarket, shanghai->cMarket);
                EXPECT_EQ(record.szHolderAcct.view(), shanghai->szHolderAcct.view());
                EXPECT_EQ(record.szCode.view(), "600000");
                EXPECT_EQ(+record.nPrice, 101200);
                return std::optional(record);
            }
        ADD_FAILURE() << function << " was not sent";
        return std::optional<Record>();
    };

    const auto buy = sent.operator()<tagReq_Fun1014>(FUN_STOCK_MAX_QTY, 0, 0);
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->cDirection, SIDE_BUY);

    struct Case {
        int sub;
        char kind, direction;
    };
    for (const Case& c : {Case{SUB_BUY, CREDIT_FINANCING_BUY, SIDE_BUY}, Case{SUB_SELL, CREDIT_LENDING_SELL, SIDE_SELL},
                          Case{SUB_BUY, CREDIT_DIRECT_RETURN, '\0'}}) {
        const auto credit = sent.operator()<tagReq_Fun1051>(FUN_CREDIT_MAX_QTY, c.sub, c.kind);
        ASSERT_TRUE(credit) << c.kind;
        EXPECT_EQ(credit->cDirection, c.direction) << c.kind << ": a direct return has no side";
        EXPECT_EQ(credit->cCreditKind, c.kind);
    }
}

TEST_F(EngineTrading, ABatchGoesInRequestsOfFiftyOrders)
{
    for (int i = 0; i < 120; ++i)
        ASSERT_EQ(hub.AddOrder(Buy(), i > 0, true), std::nullopt);
    ASSERT_EQ(hub.SendRequest(FUN_STOCK_ORDER, CurrentLink(), 0, 0), 1);
    std::vector<std::size_t> chunks;
    for (const auto& request : TakeRequests())
        if (request.function == FUN_STOCK_ORDER)
            chunks.push_back(request.records.size() / sizeof(tagReq_Fun1010));
    EXPECT_EQ(chunks, (std::vector<std::size_t>{50, 50, 20}));
    EXPECT_EQ(hub.SendRequest(FUN_STOCK_ORDER, CurrentLink(), 0, 0), 0) << "the batch is empty once sent";
}

TEST_F(EngineTrading, AnOrderThatCannotGoSaysWhyAndLeavesTheBatchAsItWas)
{
    ASSERT_EQ(hub.AddOrder(Buy(), false, true), std::nullopt);
    trading::StockOrderParam none = Buy();
    none.nQty = 0;
    trading::CreditOrderParam unknown{"nothing", "SH", "001010", 100, 100000, SIDE_BUY, CREDIT_FINANCING_BUY};
    trading::StockOrderParam future = Buy("IF2603");
    future.szMarket = "CF";
    struct Case {
        trading::TRADEPARAM order;
        trading::UnsentReason why;
    };
    for (const Case& c :
         {Case{Buy("600000", 0), trading::UnsentReason::NoPrice}, Case{none, trading::UnsentReason::NoQuantity},
          Case{unknown, trading::UnsentReason::UnknownCode}, Case{future, trading::UnsentReason::NoHolder},
          Case{trading::StockCancelParam{}, trading::UnsentReason::WrongKind}})
        EXPECT_EQ(hub.AddOrder(c.order, true, true), c.why) << trading::UnsentText(c.why);
    ASSERT_EQ(hub.SendRequest(FUN_STOCK_ORDER, CurrentLink(), 0, 0), 1);
    std::vector<std::size_t> sent;
    for (const auto& request : TakeRequests())
        if (request.function == FUN_STOCK_ORDER)
            sent.push_back(request.records.size() / sizeof(tagReq_Fun1010));
    EXPECT_EQ(sent, std::vector<std::size_t>{1}) << "only the order that could go";
}

TEST_F(EngineTrading, AnOrderGoesToTheEntryOfItsOwnMarketWhereBothListTheCode)
{
    quotes.Add("SH", "000002", "沪市指数", SecurityType::AShare, 3000);
    quotes.Add("SZ", "000002", "深市股票", SecurityType::AShare, 10);
    const auto shenzhen = accounts.GetShareholderAcct(TRADE_KIND_RMB, TRADE_MARKET_SZ);
    ASSERT_TRUE(shenzhen);
    trading::StockOrderParam order = Buy("000002");
    order.szMarket = "SZ";
    ASSERT_EQ(hub.AddOrder(order, false, true), std::nullopt);
    ASSERT_EQ(hub.SendRequest(FUN_STOCK_ORDER, CurrentLink(), 0, 0), 1);
    std::vector<std::uint8_t> markets;
    for (const auto& request : TakeRequests())
        if (request.function == FUN_STOCK_ORDER && request.records.size() == sizeof(tagReq_Fun1010))
            markets.push_back(request.records[offsetof(tagReq_Fun1010, cMarket)]);
    EXPECT_EQ(markets, std::vector<std::uint8_t>{shenzhen->cMarket});
}

TEST_F(EngineTrading, ARefusedBatchKeepsNothingForTheNextSend)
{
    // A position takes the orders of a refused send as not sent, and adds them again for its next try.
    const auto order = [&] { return !hub.AddOrder(Buy(), true, true); };
    ASSERT_TRUE(order());
    ASSERT_EQ(hub.SendRequest(FUN_STOCK_ORDER, CurrentLink(), 0, 0), 1);
    ASSERT_TRUE(order());
    EXPECT_EQ(hub.SendRequest(FUN_STOCK_ORDER, CurrentLink(), 0, 0), 0) << "before the last order's answer";
    ASSERT_TRUE(order());
    EXPECT_EQ(hub.SendRequest(FUN_STOCK_ORDER, CurrentLink() + 100, 0, 0), 0) << "a link that is not usable";
    Pump();
    ASSERT_TRUE(order());
    ASSERT_EQ(hub.SendRequest(FUN_STOCK_ORDER, CurrentLink(), 0, 0), 1);
    std::vector<std::size_t> sent;
    for (const auto& request : TakeRequests())
        if (request.function == FUN_STOCK_ORDER)
            sent.push_back(request.records.size() / sizeof(tagReq_Fun1010));
    EXPECT_EQ(sent, (std::vector<std::size_t>{1, 1}));
}

/// What one order item of a batch holds: the entry that trades the security names the account, and the order the
/// rest; every other byte is zero.
template <class Record>
Record OrderItem(const trading::tagFun_Block_Ext& entry, std::string_view code, std::string_view tag, int quantity,
                 int price, char side)
{
    Record record;
    record.acct = entry.acct;
    record.szOrderGroup = tag;
    record.cMarket = entry.cMarket;
    record.szHolderAcct = entry.szHolderAcct;
    record.szCode = code;
    record.nPrice = price;
    record.cDirection = side;
    record.szHolderExt = entry.szHolderExt;
    if constexpr (requires { record.nQty; })
        record.nQty = quantity;
    else
        record.llQty = quantity;
    return record;
}

TEST_F(EngineTrading, AnOrderGoesOutAsItsRecordLaysItOut)
{
    struct Case {
        int function;
        std::string_view code, market;
        char side, creditKind;
        int quantity, price;
    };
    for (const Case& c : {Case{FUN_STOCK_ORDER, "600000", "SH", SIDE_BUY, 0, 300, 101234},
                          Case{FUN_STOCK_ORDER, "000001", "SZ", SIDE_SELL, 0, 100, 200001},
                          Case{FUN_CREDIT_ORDER, "600000", "SH", SIDE_BUY, CREDIT_FINANCING_BUY, 1200, 99999},
                          Case{FUN_CREDIT_ORDER, "000001", "SZ", SIDE_SELL, CREDIT_LENDING_SELL, 500, 1},
                          Case{FUN_CREDIT_ORDER, "600000", "SH", SIDE_BUY, CREDIT_BUY_TO_RETURN, 100, 100000},
                          Case{FUN_CREDIT_ORDER, "000001", "SZ", SIDE_SELL, CREDIT_SELL_TO_REPAY, 2000000, 205000}}) {
        const auto entry =
            accounts.GetShareholderAcct(TRADE_KIND_RMB, c.market == "SH" ? TRADE_MARKET_SH : TRADE_MARKET_SZ);
        ASSERT_TRUE(entry) << c.market;
        const trading::TRADEPARAM order =
            c.function == FUN_STOCK_ORDER
                ? trading::TRADEPARAM(trading::StockOrderParam{c.code, c.market, "001120", c.quantity, c.price, c.side})
                : trading::CreditOrderParam{c.code, c.market, "001120", c.quantity, c.price, c.side, c.creditKind};
        ASSERT_EQ(hub.AddOrder(order, false, true), std::nullopt);
        ASSERT_EQ(hub.SendRequest(c.function, CurrentLink(), 0, 0), 1);
        const Bytes expected =
            c.function == FUN_STOCK_ORDER
                ? ToBytes(BytesOf(OrderItem<tagReq_Fun1010>(*entry, c.code, "001120", c.quantity, c.price, c.side)))
                : [&] {
                      auto record = OrderItem<tagReq_Fun1050>(*entry, c.code, "001120", c.quantity, c.price, c.side);
                      record.cCreditKind = c.creditKind;
                      return ToBytes(BytesOf(record));
                  }();
        std::vector<Bytes> sent;
        for (const auto& request : TakeRequests())
            if (request.function == static_cast<unsigned>(c.function))
                sent.push_back(request.records);
        EXPECT_THAT(sent, testing::ElementsAre(expected)) << c.function << " " << c.code << " " << c.creditKind;
        Pump();
    }
}

TEST_F(EngineTrading, ACancelNamesTheOrderAsItsRowHoldsIt)
{
    tagAns_Fun1025 order;
    order.szCode = "000001";
    order.cMarket = TRADE_MARKET_SZ;
    order.cBsType = SIDE_SELL;
    order.cBsSubType = CREDIT_LENDING_SELL;
    order.orderFlags = {'a', 'b'};
    order.szHolderAcct = "H1";
    order.nOrderDate = 20260302;
    order.nOrderQty = 500;
    order.nDealQty = 200;
    order.nOrderPrice = 205000;
    order.szContractNo = "C42";
    order.szOrderGroup = "001120";
    order.szOrderExt8 = "ext8";
    order.szOrderExt12 = "ext12";
    const auto entry = accounts.GetShareholderAcct(TRADE_KIND_RMB, TRADE_MARKET_SZ);
    ASSERT_TRUE(entry);
    ASSERT_TRUE(hub.AddCancel(order, false, true));
    ASSERT_EQ(hub.SendRequest(FUN_CANCEL_ORDER, CurrentLink(), 0, 0), 1);

    tagReq_Fun1011 expected;
    expected.acct = entry->acct;
    expected.nOrderDate = 20260302;
    expected.nOrderTime = 10 * 3600;  // the time of adding, in seconds of the day
    expected.szOrderGroup = "001120";
    expected.szContractNo = "C42";
    expected.cMarket = TRADE_MARKET_SZ;
    expected.szHolderAcct = "H1";
    expected.szCode = "000001";
    expected.nOrderQty = 300;  // what is still working
    expected.nOrderPrice = 205000;
    expected.cBsType = SIDE_SELL;
    expected.cBsSubType = CREDIT_LENDING_SELL;
    expected.orderFlags = {'a', 'b'};
    expected.szOrderExt8 = "ext8";
    expected.szOrderExt12 = "ext12";
    std::vector<Bytes> sent;
    for (const auto& request : TakeRequests())
        if (request.function == FUN_CANCEL_ORDER)
            sent.push_back(request.records);
    EXPECT_THAT(sent, testing::ElementsAre(ToBytes(BytesOf(expected))));
}

/// Keeps the notices of the order objects, which carry the hub's own record of the answer.
class OrderNotices : public CWnd {
public:
    OrderNotices() { CreateMessageWindow(); }

    std::vector<TRADE_ORDER_NOTICE> notices;

private:
    LRESULT OnMessage(UINT message, WPARAM, LPARAM lParam) override
    {
        if (message == trading::WM_TRADE_NOTIFY && lParam != 0)
            notices.push_back(*reinterpret_cast<const TRADE_ORDER_NOTICE*>(lParam));
        return 1;
    }
};

TEST_F(EngineTrading, AnOrdersAnswerReachesItsObserversUnlessTheBatchWasSilent)
{
    OrderNotices window;
    hub.RegObserver(FUN_STOCK_ORDER, 0, window.GetSafeHwnd());
    ASSERT_EQ(hub.AddOrder(Buy(), false, true), std::nullopt);
    ASSERT_EQ(hub.SendRequest(FUN_STOCK_ORDER, CurrentLink(), 0, 0), 1);
    Pump();
    EXPECT_TRUE(window.notices.empty());

    ASSERT_EQ(hub.AddOrder(Buy(), false, false), std::nullopt);
    ASSERT_EQ(hub.SendRequest(FUN_STOCK_ORDER, CurrentLink(), 0, 7), 1);
    Pump();
    ASSERT_EQ(window.notices.size(), 1u);
    EXPECT_EQ(window.notices[0].head.szReturnCode.view(), TRADE_RESULT_OK);
    EXPECT_EQ(+window.notices[0].tag, 7) << "the caller's tag comes back";
    EXPECT_FALSE(window.notices[0].text1.empty()) << "the contract number";
}

}  // namespace
}  // namespace tt::strategy
