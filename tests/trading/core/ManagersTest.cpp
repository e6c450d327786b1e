/*
 * Checks the query and order managers of an account against the fixture's broker, from the link
 * coming up to the rows read back. A send returns at once; answers and pushes arrive as messages,
 * so a test asks, pumps and then looks at rows, notices or the broker's reports. TakeRequests
 * hands over what has been sent so far and starts afresh, so the tests also use it to discard
 * earlier traffic. The last group puts command handlers in place of the channel to feed in failing
 * or contradictory counts.
 */
#include "base/Clock.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/PastDeals.h"

#include <gmock/gmock.h>
#include <thread>

namespace tt::trading {
namespace {

using test::NoticeWindow;
using testing::ElementsAre;
using Managers = test::TradingTest;

constexpr int kStock = ACCT_TYPE_STOCK;
// 100 shares at 99000, which is 9.90 in ten-thousandths. Many tests below count on this order
// passing all checks.
const StockOrderParam kBuy{"600000", "SH", "group", 100, 99000, SIDE_BUY};

TEST_F(Managers, ANewLinkAsksOnceAndGetsFundsAndPositions)
{
    std::vector<unsigned> asked;
    for (const auto& request : TakeRequests())
        asked.push_back(request.function);
    // ElementsAre fixes number and order, so a repeated question for the same link would fail
    // here.
    EXPECT_THAT(asked, ElementsAre(1023, 1023, 1115, 1335));

    GiveShares(kStock, "600000", 300);
    Pump();
    NoticeWindow observer;
    // A second manager, set up when the link is already there, must find it without a new login.
    CUserInfoMgr late;
    late.Init(&Host(), kStock);
    late.RegObj4Mgr(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS, observer.GetSafeHwnd());
    late.InitUserInfo();
    // Registered after InitUserInfo has asked; it still hears of the positions, because the answer
    // comes in with the Pump below.
    late.RegObj4Mgr(FUN_FUNDS_AND_POSITIONS, SUB_POSITIONS, observer.GetSafeHwnd());
    Pump();
    EXPECT_THAT(observer.queries, ElementsAre(QueryId{1023, 0}, QueryId{1023, 1}));
    // EXPECT_EQ takes its arguments by reference; the braces hand it a plain copy in place of the
    // record's own field.
    EXPECT_EQ(double{late.GetCurDataMgrByUserType(kStock)->FirstRow<tagAns_Fun1023_0>()->dTotalAssets}, 10'003'000);
    EXPECT_EQ(int{late.GetCurDataMgrByUserType(kStock)->FirstRow<tagAns_Fun1023_1>()->nAvailQty}, 300);
}

TEST_F(Managers, ObserversHearBeforeTheRequesterAndDeadOnesDoNoHarm)
{
    NoticeWindow observer, requester;
    // The temporary window is destroyed at the end of this statement, so its handle is already
    // dead when the notice goes out.
    Queries(kStock).RegObserver(FUN_TODAY_DEALS, 0, NoticeWindow().GetSafeHwnd());
    Queries(kStock).RegObserver(FUN_TODAY_DEALS, 0, observer.GetSafeHwnd());
    // Runs while the requester is being told: by then the observer must have had its notice.
    requester.onNotice = [&] { EXPECT_EQ(observer.queries.size(), 1u); };
    Queries(kStock).SendRequest(FUN_TODAY_DEALS, 0, requester.GetSafeHwnd());
    Pump();
    Trade(SIDE_BUY, "600000", 100, 9.9);
    // The deal reaches the standing observer a second time, but not the requester, whose
    // registration covered its own single question.
    EXPECT_EQ(observer.queries.size(), 2u);
    EXPECT_EQ(requester.queries.size(), 1u);
}

TEST_F(Managers, AQueryIsAnsweredOnceItsFirstAnswerIsRead)
{
    // An account without deals answers with none: only the answer tells that from a list not come yet.
    IDataMgr& queries = Queries(kStock);
    EXPECT_FALSE(queries.Answered(FUN_TODAY_DEALS));
    ASSERT_TRUE(queries.SendRequest(FUN_TODAY_DEALS));
    EXPECT_FALSE(queries.Answered(FUN_TODAY_DEALS)) << "asked, not answered";
    Pump();
    EXPECT_TRUE(queries.Answered(FUN_TODAY_DEALS));
    EXPECT_TRUE(queries.Rows<tagAns_Fun1027>().empty());
    // Being answered is kept for each function apart: the deals having come says nothing of the
    // orders.
    EXPECT_FALSE(queries.Answered(FUN_TODAY_ORDERS));
}

TEST_F(Managers, AQuestionThatCannotBeMadeHoldsBackNoneAndLeavesNoAnswerStanding)
{
    IDataMgr& queries = Queries(kStock);
    ASSERT_TRUE(queries.SendRequestEx(FUN_STOCK_MAX_QTY, SUB_BUY, StockMaxQtyParam{"600000", "SH", 'B', 1}));
    Pump();
    // Puts rows of 600000 in place, which the refused question below has to remove.
    ASSERT_TRUE(queries.FirstRow<tagAns_Fun1014>(SUB_BUY));

    // No holder serves a code of no market: nothing goes, and nothing answers it.
    EXPECT_FALSE(queries.SendRequestEx(FUN_STOCK_MAX_QTY, SUB_BUY, StockMaxQtyParam{"nothing", "", 'B', 1}));
    EXPECT_FALSE(queries.FirstRow<tagAns_Fun1014>(SUB_BUY)) << "the rows of 600000 would pass for its answer";
    EXPECT_TRUE(queries.SendRequestEx(FUN_STOCK_MAX_QTY, SUB_BUY, StockMaxQtyParam{"600000", "SH", 'B', 1}))
        << "the next question goes at once";
    Pump();
    EXPECT_TRUE(queries.FirstRow<tagAns_Fun1014>(SUB_BUY));
}

TEST_F(Managers, AnUnansweredQueryIsThrottled)
{
    IDataMgr& queries = Queries(kStock);
    EXPECT_TRUE(queries.SendRequest(FUN_TODAY_ORDERS));
    // The clock is frozen, so the wait is exact: 4 seconds after the question a repeat is refused,
    // at 5 seconds it goes.
    Clock::Freeze({kToday, 100004});
    EXPECT_FALSE(queries.SendRequest(FUN_TODAY_ORDERS));
    Clock::Freeze({kToday, 100005});
    EXPECT_TRUE(queries.SendRequest(FUN_TODAY_ORDERS));
    Pump();
    // The clock has not moved since the last question; it is the answer read in Pump that ended
    // the wait.
    EXPECT_TRUE(queries.SendRequest(FUN_TODAY_ORDERS));

    // Neither a question at no price nor one that cannot be made holds back the next.
    EXPECT_FALSE(queries.SendRequestEx(FUN_STOCK_MAX_QTY, SUB_BUY, StockMaxQtyParam{"600000", "SH", 'B', 0}));
    EXPECT_TRUE(queries.SendRequestEx(FUN_STOCK_MAX_QTY, SUB_BUY, StockMaxQtyParam{"600000", "SH", 'B', 1}));
    // The same question waits for its answer; at another price it is another question, which goes at once.
    EXPECT_FALSE(queries.SendRequestEx(FUN_STOCK_MAX_QTY, SUB_BUY, StockMaxQtyParam{"600000", "SH", 'B', 1}));
    EXPECT_TRUE(queries.SendRequestEx(FUN_STOCK_MAX_QTY, SUB_BUY, StockMaxQtyParam{"600000", "SH", 'B', 2}));
    EXPECT_FALSE(queries.SendRequestEx(FUN_STOCK_MAX_QTY, SUB_SELL, StockMaxQtyParam{"nothing"}));
    // The code alone will do, as its market can be found from it; the code in the line before has
    // none.
    EXPECT_TRUE(queries.SendRequestEx(FUN_STOCK_MAX_QTY, SUB_SELL, StockMaxQtyParam{"600000"}));
    EXPECT_FALSE(queries.SendRequest(FUN_CREDIT_REPAY_AMOUNT, 1));

    // A question that could not go out waits for no answer: once the link is up again it goes at once. (The link's
    // pushes, which come then, answer only the queries of orders, deals, funds and positions.)
    Pump();
    // The same question is put on both sides of the reconnect, so a wait left over from the failed
    // attempt would refuse the second.
    const StockMaxQtyParam buying{"600000", "SH", 'B', 1};
    SetConnected(kStock, false);
    Pump();
    EXPECT_FALSE(queries.SendRequestEx(FUN_STOCK_MAX_QTY, SUB_BUY, buying));
    SetConnected(kStock, true);
    Pump();
    EXPECT_TRUE(queries.SendRequestEx(FUN_STOCK_MAX_QTY, SUB_BUY, buying));
}

TEST_F(Managers, AQuestionChangedBeforeItsAnswerIsAnsweredToItsRequesterToo)
{
    IDataMgr& queries = Queries(kStock);
    // The check inside also says that a changed price is not held back by the question before it.
    const auto ask = [&](int price, const NoticeWindow& requester) {
        EXPECT_TRUE(queries.SendRequestEx(FUN_STOCK_MAX_QTY, SUB_BUY, StockMaxQtyParam{"600000", "SH", 'B', price},
                                          requester.GetSafeHwnd()));
    };
    const auto buyable = [&] { return std::int64_t{queries.FirstRow<tagAns_Fun1014>(SUB_BUY)->llMaxQty}; };
    NoticeWindow alone;
    ask(110000, alone);
    Pump();
    // The figure for 11.00 by itself is the reference for telling whose answer stays when two
    // prices are asked in a row.
    const std::int64_t atEleven = buyable();

    // Both go out; the requester hears both answers, and the rows are those of the price asked last.
    NoticeWindow requester;
    ask(90000, requester);
    ask(110000, requester);
    Pump();
    EXPECT_EQ(requester.queries.size(), 2u);
    // The rows would belong to 9.00 if the first of the two answers had stayed.
    EXPECT_EQ(buyable(), atEleven);
}

TEST_F(Managers, EachAskerOfAnAccountsDealsSinceADateGetsTheAnswerToItsOwnQuestion)
{
    // A deal yesterday and one today.
    Orders(kStock).SendRequestEx(FUN_STOCK_ORDER, 0, kBuy);
    broker->Fill(LastOrder(kStock), 100);
    // Adding 1 to a date written as a number gives a real day as long as kToday is not the last of
    // its month.
    const int tomorrow = kToday + 1;
    Clock::Freeze({tomorrow, 100000});
    Orders(kStock).SendRequestEx(FUN_STOCK_ORDER, 0, kBuy);
    broker->Fill(LastOrder(kStock), 100);
    Pump();
    IDataMgr& queries = Queries(kStock);
    // -1 means that no answer is there yet, which must stay distinct from 0 deals.
    const auto count = [](const std::optional<std::vector<tagAns_Fun1031>>& deals) {
        return deals ? static_cast<int>(deals->size()) : -1;
    };

    // Two positions ask from two dates before either answer comes; the later question's answer is the last.
    EXPECT_EQ(count(DealsSince<tagAns_Fun1031>(queries, kToday)), -1);
    EXPECT_EQ(count(DealsSince<tagAns_Fun1031>(queries, tomorrow)), -1);
    Pump();
    EXPECT_EQ(count(DealsSince<tagAns_Fun1031>(queries, kToday)), -1) << "answered from a later date: asked again";
    // The rows now start at the later date, which is enough for this asker: the one deal of that
    // day.
    EXPECT_EQ(count(DealsSince<tagAns_Fun1031>(queries, tomorrow)), 1);
    Pump();
    // Asking again from the earlier date replaced the rows, which now hold both deals.
    EXPECT_EQ(count(DealsSince<tagAns_Fun1031>(queries, kToday)), 2);
    EXPECT_EQ(count(DealsSince<tagAns_Fun1031>(queries, tomorrow)), 1) << "an earlier date's answer serves, filtered";

    // A history list's question of other days is no answer to a position's either.
    ASSERT_TRUE(
        queries.SendRequestEx(FUN_HISTORY_DEALS, 0, HistoryDealsParam{.nBeginDate = 20260201, .nEndDate = 20260228}));
    Pump();
    // The February rows have replaced the deals, so DealsSince must see that they cover other days
    // and ask anew instead of counting them.
    EXPECT_EQ(count(DealsSince<tagAns_Fun1031>(queries, kToday)), -1);
    Pump();
    EXPECT_EQ(count(DealsSince<tagAns_Fun1031>(queries, kToday)), 2);
}

TEST_F(Managers, ABuyableQuantityAtNoPriceKeepsNoFigureOfTheEarlierPrice)
{
    IDataMgr& queries = Queries(kStock);
    const auto ask = [&](int price) {
        // The result is not checked, since the calls with price 0 are refused by design.
        queries.SendRequestEx(FUN_STOCK_MAX_QTY, SUB_BUY, StockMaxQtyParam{"600000", "SH", 'B', price});
    };
    ask(110000);
    Pump();
    ASSERT_TRUE(queries.FirstRow<tagAns_Fun1014>(SUB_BUY));

    // Cleared at once, and not brought back by an answer to a price asked before the box was emptied.
    ask(0);
    EXPECT_FALSE(queries.FirstRow<tagAns_Fun1014>(SUB_BUY));
    ask(90000);
    // The question at 9.00 is already on its way; its answer arrives in the Pump below and has to
    // be dropped.
    ask(0);
    Pump();
    EXPECT_FALSE(queries.FirstRow<tagAns_Fun1014>(SUB_BUY));

    // A later question at a real price must still be answered, so the dropping must not outlast
    // the one answer.
    ask(110000);
    Pump();
    EXPECT_TRUE(queries.FirstRow<tagAns_Fun1014>(SUB_BUY));
}

TEST_F(Managers, TheTimerReadsReportsAndAsksForCreditOrders)
{
    // More than two requests' worth: at 50 orders a request, 120 go as 50, 50 and 20.
    const std::vector<TRADEPARAM> basket(120, kBuy);
    NoticeWindow sender;
    // Drops the questions of the login, so that the list below starts with the basket.
    TakeRequests();
    EXPECT_EQ(Orders(kStock).SendRequestEx(FUN_STOCK_ORDER, sender.GetSafeHwnd(), basket), 1);
    // No reports are there right after sending; they come with the timer.
    EXPECT_EQ(Queries(kStock).GetData(FUN_EXCHANGE_ORDER_INFO, 0), 0);
    StepTimers(2000);

    std::vector<std::pair<unsigned, std::size_t>> sent;
    for (const auto& request : TakeRequests())
        sent.emplace_back(request.function, request.records.size());
    // The sizes are in bytes, 274 for one order record. The last request is not the test's own: it
    // goes out while the timers run.
    EXPECT_EQ(sent, (decltype(sent){{1010, 50 * 274}, {1010, 50 * 274}, {1010, 20 * 274}, {1024, 272}}));
    // The sender of the basket hears nothing when all goes well; what became of each order is read
    // from the reports.
    EXPECT_TRUE(sender.answers.empty());
    const auto reports = Queries(kStock).Rows<struExchangeOrderInfo>();
    ASSERT_EQ(reports.size(), 120u);
    EXPECT_EQ(reports.back().szOrderGroup, "group");
    EXPECT_EQ(reports.back().szResult, "000");
}

TEST_F(Managers, AnOrderGoesOutOnceOrIsReportedAsNotSent)
{
    ITradeMgr& orders = Orders(kStock);
    // The first order is the only one that can go. The others lack quantity, price, a known code
    // or a market that the account serves, and the last is of another kind than the function.
    const TRADEPARAM mixed[] = {kBuy,
                                StockOrderParam{"600000", "SH", "", 0, 1},
                                StockOrderParam{"600000", "SH", "", 1, 0},
                                StockOrderParam{"nothing", "", "", 1, 1},
                                StockOrderParam{"IF2603", "", "", 1, 1},
                                CreditOrderParam{}};
    orders.SetParameter(FUN_STOCK_ORDER, std::vector<TRADEPARAM>(3, kBuy));
    // Replaces the three orders set before instead of adding to them.
    orders.SetParameter(FUN_STOCK_ORDER, mixed);
    EXPECT_EQ(orders.SendRequest(FUN_STOCK_ORDER), 1);
    // Sending uses up the parameters, so a second request has nothing to send and cannot repeat
    // the order.
    EXPECT_EQ(orders.SendRequest(FUN_STOCK_ORDER), 0);

    SetConnected(kStock, false);
    EXPECT_FALSE(orders.SendRequestEx(FUN_STOCK_ORDER, 0, kBuy));
    SetConnected(kStock, true);
    // The order refused while the link was down is not kept for later: nothing goes after the
    // reconnect.
    EXPECT_EQ(orders.SendRequest(FUN_STOCK_ORDER), 0);
    // One order at the broker in all, out of everything tried above.
    EXPECT_EQ(Ask<tagAns_Fun1024>(kStock).size(), 1u);

    // Requests now carry the new session.
    const auto session = tradechannel::ReadAccounts(Link(kStock).nLinkId).at(0).session;
    EXPECT_NE(session, Account(kStock).holders[0].acct.session);
    Trade(SIDE_BUY, "600000", 100, 9.9);
    // A request's records begin with the account block, so its session can be read from the front.
    EXPECT_EQ(ByteReader(TakeRequests().back().records).Read<REQACCTINFO>().session, session);
}

/// The manager of the stock account that has no shareholder account in Shenzhen, logged in.
class ShanghaiOnly : public test::TradingTest {
protected:
    ShanghaiOnly()
    {
        // The login comes first: the manager set up below finds the link through the host, and
        // Orders uses the link number the account has by then.
        EXPECT_TRUE(LogIn(account));
        accounts.Init(&Host(), kStock);
        accounts.InitUserInfo();
        Pump();
        // Leaves out the questions of the login, so the tests count just the requests they cause.
        TakeRequests();
    }

    // Hides the fixture's Orders, so the tests here send through this account's own manager.
    ITradeMgr& Orders() { return *accounts.GetTradeMgr(kStock, account.nLinkId); }

    ACCTINFO& account = *AccountsOf(kStock).back();
    CUserInfoMgr accounts;
};

TEST_F(ShanghaiOnly, ABatchNamesTheOrdersThatItLeftOutAndSendsTheRestFiftyToARequest)
{
    // Guards the choice of the last account in the list, on which the NoHolder cases rest.
    ASSERT_EQ(account.szAcctNo, "88010003");
    struct Case {
        TRADEPARAM order;
        std::optional<UnsentReason> reason;
    };
    // Some rows have two faults and fix which one is named: quantity comes before price, price
    // before an unknown code, and both sizes before a missing holder. The Shenzhen order of
    // quantity 0 is thus NoQuantity, not NoHolder.
    const Case cases[] = {
        {kBuy, std::nullopt},
        {StockOrderParam{"000001", "SZ", "group", 100, 200000, SIDE_BUY}, UnsentReason::NoHolder},
        {StockOrderParam{"IF2603", "CF", "group", 1, 35000000, SIDE_BUY}, UnsentReason::NoHolder},
        {StockOrderParam{"000001", "SZ", "group", 0, 0, SIDE_BUY}, UnsentReason::NoQuantity},
        {StockOrderParam{"nothing", "", "group", 100, 0, SIDE_BUY}, UnsentReason::NoPrice},
        {StockOrderParam{"600000", "SH", "group", 0, 99000, SIDE_BUY}, UnsentReason::NoQuantity},
        {StockOrderParam{"600000", "SH", "group", -100, 99000, SIDE_SELL}, UnsentReason::NoQuantity},
        {StockOrderParam{"600000", "SH", "group", 100, 0, SIDE_BUY}, UnsentReason::NoPrice},
        {StockOrderParam{"nothing", "", "group", 100, 99000, SIDE_BUY}, UnsentReason::UnknownCode},
        {CreditOrderParam{"600000", "SH", "group", 100, 99000, SIDE_BUY}, UnsentReason::WrongKind},
    };
    // Each case ten times over, then enough sendable ones that they fill more than one request.
    std::vector<TRADEPARAM> batch;
    std::vector<UnsentOrder> unsent;
    for (int round = 0; round < 10; ++round)
        for (const Case& each : cases) {
            // Noted before the order is added, so batch.size() is the place that it is about to
            // take.
            if (each.reason)
                unsent.push_back({batch.size(), *each.reason});
            batch.push_back(each.order);
        }
    // With the ten good ones from the rounds this makes 55 sendable orders, five more than a
    // request holds.
    batch.insert(batch.end(), 45, kBuy);
    NoticeWindow sender;
    const SendResult result = Orders().SendOrders(FUN_STOCK_ORDER, sender.GetSafeHwnd(), batch);
    // 1 says that the batch went out; it is not a count of orders or requests.
    EXPECT_EQ(result.sent, 1);
    EXPECT_EQ(result.unsent, unsent);
    EXPECT_EQ(result.ReasonOf(1), UnsentReason::NoHolder);
    EXPECT_EQ(result.ReasonOf(0), std::nullopt);

    std::vector<std::size_t> requests;
    for (const auto& request : TakeRequests())
        requests.push_back(request.records.size() / sizeof(tagReq_Fun1010));
    EXPECT_THAT(requests, ElementsAre(50, 5));
    Pump();
    EXPECT_TRUE(sender.answers.empty());
    EXPECT_EQ(broker->Reports(account.szAcctNo).size(), 55u);
}

TEST_F(ShanghaiOnly, TheSizeCheckSaysWhatTheSendingLeavesOutForItsSize)
{
    // Builds the same option order with another price type and price, since a price of 0 is a
    // fault only for the limit type here.
    const auto option = [](char priceType, int price) {
        OptionOrderParam order{.szCode = "10000001", .szMarket = "SH", .nPrice = price, .nQty = 1};
        order.kind.cPriceType = priceType;
        return order;
    };
    struct Case {
        TRADEPARAM order;
        std::optional<UnsentReason> fault;
    };
    const Case cases[] = {
        {kBuy, std::nullopt},
        {StockOrderParam{"600000", "SH", "group", 0, 99000, SIDE_BUY}, UnsentReason::NoQuantity},
        {StockOrderParam{"600000", "SH", "group", 100, 0, SIDE_BUY}, UnsentReason::NoPrice},
        {StockOrderParam{"000001", "SZ", "group", 100, 200000, SIDE_BUY}, std::nullopt},  // the account's to refuse
        {CreditOrderParam{"600000", "SH", "group", 100, 0, SIDE_BUY}, UnsentReason::NoPrice},
        {CreditOrderParam{"600000", "SH", "group", -1, 99000, SIDE_SELL}, UnsentReason::NoQuantity},
        {FuturesOrderParam{.szCode = "IF2603", .szMarket = "CF", .nQty = 1}, std::nullopt},  // at the market
        {FuturesOrderParam{.szCode = "IF2603", .szMarket = "CF", .nPrice = 35000000}, UnsentReason::NoQuantity},
        {option(OPTION_PRICE_MARKET_GTC, 0), std::nullopt},
        {option(PRICE_TYPE_LIMIT, 0), UnsentReason::NoPrice},
        {StockCancelParam{.cMarket = TRADE_MARKET_SH, .szCode = "600000"}, std::nullopt},
    };
    // OrderSizeFault looks at the order without an account. No fault is therefore no promise that
    // it goes: the Shenzhen order passes here although this account has no holder for it.
    for (const Case& each : cases) {
        EXPECT_EQ(OrderSizeFault(each.order), each.fault) << each.order.index();
        // What the check says is what the sending does.
        if (each.fault) {
            // OrderRecord yields either the record to send or the reason against it, and that
            // reason has to be the same one.
            const auto record = OrderRecord(account, each.order);
            ASSERT_TRUE(std::holds_alternative<UnsentReason>(record)) << each.order.index();
            EXPECT_EQ(std::get<UnsentReason>(record), *each.fault) << each.order.index();
        }
    }
}

TEST_F(ShanghaiOnly, AnOrderLeftOutAloneIsNamedAndNothingGoesOut)
{
    struct Case {
        unsigned function;
        std::vector<TRADEPARAM> orders;
        SendResult result;
    };
    const Case cases[] = {
        {FUN_STOCK_ORDER,
         {StockOrderParam{"000001", "SZ", "group", 100, 200000, SIDE_BUY}},
         {0, {{0, UnsentReason::NoHolder}}}},
        {FUN_STOCK_ORDER, {kBuy}, {1, {}}},
        // A direct return sends the last order given, which is named by its place among them.
        {FUN_CREDIT_DIRECT_RETURN,
         {DirectReturnParam{"600000", "SH", 100}, DirectReturnParam{"000001", "SZ", 100}},
         {0, {{1, UnsentReason::NoHolder}}}},
        {FUN_CANCEL_ORDER,
         {StockCancelParam{.cMarket = TRADE_MARKET_SZ, .szCode = "000001", .szContractNo = "1"}},
         {0, {{0, UnsentReason::NoHolder}}}},
        {FUN_STOCK_ORDER, {}, {0, {}}},
    };
    // The direct return has two orders, the first of which could go. As the last one counts, its
    // place 1 is named and no request leaves at all.
    for (const Case& each : cases) {
        const SendResult result = Orders().SendOrders(each.function, 0, each.orders);
        EXPECT_EQ(result.sent, each.result.sent) << each.function;
        EXPECT_EQ(result.unsent, each.result.unsent) << each.function;
        // sent is 0 or 1 here and must agree with the requests that really left.
        EXPECT_EQ(TakeRequests().size(), static_cast<std::size_t>(each.result.sent)) << each.function;
    }
    EXPECT_EQ(UnsentText(UnsentReason::NoHolder), "无该市场股东账户");
}

TEST_F(ShanghaiOnly, BatchesSentFromAWorkerWhileReportsArriveNeverWaitOnEachOther)
{
    // One worker sends; another reads the reports and, as a basket chases, sends again on what it reads; the answers
    // come on the window thread. Were anyone told under a send lock, two of them would wait for each other for good.
    const TRADEPARAM batch[] = {kBuy, StockOrderParam{"000001", "SZ", "group", 100, 200000, SIDE_BUY}, kBuy};
    const auto orders = accounts.GetTradeMgr(kStock, account.nLinkId);
    const auto queries = accounts.GetDataMgr(kStock, account.nLinkId);
    constexpr int kBatches = 40;
    // Atomic because both workers add to them while the window thread reads sent.
    std::atomic<int> sent = 0, leftOut = 0, chased = 0;
    const auto send = [&] {
        const SendResult result = orders->SendOrders(FUN_STOCK_ORDER, 0, batch);
        sent += result.sent;
        leftOut += std::ssize(result.unsent);
    };
    std::jthread sender([&] {
        for (int i = 0; i < kBatches; ++i) {
            send();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::jthread reader([&](std::stop_token stop) {
        for (std::size_t seen = 0; !stop.stop_requested();) {
            queries->SendRequest(FUN_EXCHANGE_ORDER_INFO);
            const std::size_t reports = queries->Rows<struExchangeOrderInfo>().size();
            // New reports set off another batch, whose own reports set off the next, until 40 have
            // been chased; without the cap the two would feed each other endlessly.
            if (reports > seen && chased < kBatches) {
                send();
                ++chased;
            }
            seen = reports;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // 40 batches from the sender and 40 from the reader make 80.
    ASSERT_TRUE(WaitUntil([&] { return sent == 2 * kBatches; }));
    // Both threads are joined before the totals are compared: the reader raises chased after send
    // has already raised sent, so the wait above may end between the two.
    sender.join();
    reader.request_stop();
    reader.join();
    EXPECT_EQ(leftOut, 2 * kBatches);
    // With 40 chased this is 2 x 80 = 160 reports; a batch lost or sent twice would change it.
    EXPECT_EQ(std::ssize(broker->Reports(account.szAcctNo)), 2 * (kBatches + chased));
}

TEST_F(Managers, EachSenderGetsItsOwnAnswerAlsoBehindAMessageBox)
{
    NoticeWindow first, second;
    // Applies to the next order, so the first window gets the refusal and the second a success.
    broker->RejectNext("拒绝");
    Orders(kStock).SendRequestEx(FUN_STOCK_ORDER, first.GetSafeHwnd(), kBuy);
    Orders(kStock).SendRequestEx(FUN_STOCK_ORDER, second.GetSafeHwnd(), kBuy);
    first.onNotice = [&] {
        // Pumps messages from inside the notice, as a message box would. The second sender's
        // answer must not be delivered in this inner loop but after the first notice has returned.
        PumpMessages();
        EXPECT_TRUE(second.answers.empty());
    };
    Pump();
    ASSERT_EQ(first.answers.size(), 1u);
    EXPECT_EQ(first.answers[0].head.szMessage, "拒绝");
    ASSERT_EQ(second.answers.size(), 1u);
    EXPECT_TRUE(Succeeded(second.answers[0].head));
    EXPECT_EQ(second.answers[0].szContractNo, LastOrder(kStock));
}

TEST_F(Managers, PushesOfOneTurnAreReadOnceAndGiveEveryOrdersFinalStateInOrder)
{
    NoticeWindow observer;
    registry.RegObj4Mgr(FUN_TODAY_ORDERS, 0, observer.GetSafeHwnd());
    registry.RegObj4Mgr(FUN_CANCELLABLE_ORDERS, 0, observer.GetSafeHwnd());
    std::vector<std::string> placed;
    // Nothing is pumped between the orders, so the pushes for all 150 are still waiting when the
    // first turn begins.
    for (int i = 0; i < 150; ++i) {
        Orders(kStock).SendRequestEx(FUN_STOCK_ORDER, 0, kBuy);
        placed.push_back(LastOrder(kStock));
    }
    const auto turn = [&](const std::function<void()>& changes) {
        changes();
        // Cleared after the changes and before the Pump, so what is counted is what that one Pump
        // delivers.
        observer.queries.clear();
        Pump();
        std::map<unsigned, int> notices;
        for (const QueryId& query : observer.queries)
            ++notices[query.function];
        // Exactly one notice for each of the two lists, however many pushes lay behind it.
        EXPECT_EQ(notices, (std::map<unsigned, int>{{FUN_TODAY_ORDERS, 1}, {FUN_CANCELLABLE_ORDERS, 1}}));
    };
    // No changes of its own: this turn takes in the pushes of the 150 orders.
    turn([] {});
    // In one turn: the first filled, one in the middle partly, the last cancelled.
    turn([&] {
        broker->Fill(placed.front(), 100);
        broker->Fill(placed[70], 40);
        Orders(kStock).SendRequestEx(FUN_CANCEL_ORDER, 0,
                                     StockCancelParam{.cMarket = 1, .szCode = "600000", .szContractNo = placed.back()});
    });
    const auto today = Queries(kStock).Rows<tagAns_Fun1024>();
    ASSERT_EQ(today.size(), placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(today[i].szContractNo, placed[i]);
        // The filled order has 100 dealt, the one in the middle 40, the others none.
        const int dealt = i == 0 ? 100 : i == 70 ? 40 : 0;
        // The unary plus turns the field into a plain number that the pair can hold.
        EXPECT_EQ(std::pair(+today[i].nDealQty, +today[i].nCancelQty),
                  std::pair(dealt, i + 1 == placed.size() ? 100 : 0))
            << i;
    }
    const auto cancellable = Queries(kStock).Rows<tagAns_Fun1025>();
    // The filled and the cancelled order drop out, leaving 148; the partly dealt one stays.
    ASSERT_EQ(cancellable.size(), placed.size() - 2);
    EXPECT_EQ(cancellable.front().szContractNo, placed[1]);
    // placed[70] stands at 69, because the filled first order is no longer in front of it.
    EXPECT_EQ(std::string(cancellable[69].szRemark.str()), "部成");
    EXPECT_EQ(cancellable.back().szContractNo, placed[placed.size() - 2]);
}

TEST_F(Managers, OutliveTheirLinkWhileANoticeOrAWorkerUsesThem)
{
    NoticeWindow observer;
    // A weak pointer shows when the manager is destroyed without itself keeping it alive.
    const std::weak_ptr<IDataMgr> queries = registry.GetCurDataMgrByUserType(kStock);
    registry.RegObj4Mgr(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS, observer.GetSafeHwnd());
    std::atomic<int> sent = 0;
    // The worker keeps a pace that the broker can follow: a flood would queue the funds answer that the notice
    // waits for behind thousands of orders.
    std::jthread worker([&, orders = registry.GetCurTradeMgrByUserType(kStock)] {
        // The loop ends when a send is refused, which happens once the link is deleted; without
        // that refusal the join below would never return.
        while (orders->SendRequestEx(FUN_STOCK_ORDER, 0, kBuy)) {
            ++sent;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    observer.onNotice = [&] {
        // Takes the link away from inside the notice that its own query manager is giving, which
        // must therefore survive until the notice is over.
        registry.DelUserInfo(Link(kStock));
        EXPECT_FALSE(queries.expired());
    };
    // Once the notice has returned nothing may hold the manager any longer, so the wait also
    // catches a leaked reference.
    ASSERT_TRUE(WaitUntil([&] { return queries.expired(); }));
    worker.join();
    EXPECT_GT(sent, 0);
    // An order counted as sent has reached the broker, even when the link went in the middle of
    // the loop.
    EXPECT_EQ(std::ssize(broker->Reports(Account(kStock).szAcctNo)), sent);
}

/// A channel that says what the test wants it to.
class OddChannel : public test::UiTest {
protected:
    ~OddChannel() override { ReleaseResources(); }

    std::map<std::uint32_t, CommandHandler>& commands = test::ScriptedResource::Register(kTradeChannel).handlers;
};

TEST_F(OddChannel, AFailedReadLeavesNoRows)
{
    const auto queries = IDataMgr::Init(nullptr, {.nAcctType = kStock, .nLinkId = 7});
    // Plays one push. The answer is read in two steps, first without a buffer for the count and
    // then with one for the rows; counted and read are what the channel returns to each.
    const auto push = [&](int link, const char* result, int counted, int read) {
        commands[TRADECTRL_READ_ANSWER] = [=](const ResourceCommand& command) {
            command.wParam.As<tagANS_DESC*>()->pHead->szReturnCode = result;
            return command.buffer ? read : counted;
        };
        // The link number goes in the upper half of the word, the query in the other parameter.
        queries->SendMessage(WM_TRADE_PUSH_DATA, link << 16, QueryId{FUN_TODAY_ORDERS}.Key());
        Pump();
        return queries->GetData(FUN_TODAY_ORDERS, 0);
    };
    EXPECT_EQ(push(7, "000", 3, 3), 3);
    // The manager belongs to link 7, so a push for 8 leaves the 3 rows as they were.
    EXPECT_EQ(push(8, "000", 5, 5), 3) << "another link's";
    // The count succeeds but the read fails: the old rows go too, and none are left half filled.
    EXPECT_EQ(push(7, "000", 500, -1), 0);
    // More rows reported than the buffer was made for are cut to the 2 that were counted.
    EXPECT_EQ(push(7, "000", 2, 9), 2);
    // The whole code has to match: "0001" begins with "000" and still counts as a failure.
    EXPECT_EQ(push(7, "0001", 2, 2), 0);
}

TEST_F(OddChannel, LinkRowsAreCountedFromNoneToSixteen)
{
    commands[TRADECTRL_READ_SHAREHOLDERS] = [](const ResourceCommand&) { return -1; };
    commands[TRADECTRL_READ_ACCOUNTS] = [](const ResourceCommand&) { return 25; };
    // A negative count is taken as none, and 25 is cut to 16 below.
    EXPECT_TRUE(CUserInfoMgr::GetGDCXExtData(1).empty());
    EXPECT_EQ(CUserInfoMgr::GetFun1002Data(1).size(), 16u);
}

TEST_F(OddChannel, AStockAccountTakesItsOwnHoldersWithThePreferredFirst)
{
    commands[TRADECTRL_READ_PREFERRED_HOLDERS] = [](const ResourceCommand& command) {
        // The handler is called for the count as well, when there is no buffer to fill.
        if (command.buffer)
            command.buffer.As<HOLDERPRIORITYROW*>()->szHolderAcct = "preferred";
        return 1;
    };
    const tagAns_Fun1002_0 account;
    // Two of the four should be kept for link 1: the classes '0' and '1'. The credit class and the
    // holder of link 2 are there to be left out, and the preferred one stands last so that its
    // move to the front shows.
    const tagAns_Fun1020_Ext holders[] = {{.nLinkId = 1, .cAcctClass = '0', .cMarket = 2, .szHolderAcct = "plain"},
                                          {.nLinkId = 1, .cAcctClass = '2', .szHolderAcct = "credit"},
                                          {.nLinkId = 2, .cAcctClass = '0', .szHolderAcct = "other link"},
                                          {.nLinkId = 1, .cAcctClass = '1', .cMarket = 7, .szHolderAcct = "preferred"}};
    IUserInfo list(kStock);
    // No holder in the list belongs to link 3, and the account is not added.
    EXPECT_FALSE(list.AddUserInfo({3, kStock}, {&account, 1}, holders));
    ASSERT_TRUE(list.AddUserInfo({1, kStock}, {&account, 1}, holders));
    const auto kept = Holders(*list.GetCurAcctInfo());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].szHolderAcct, "preferred");
    // Market 7 has no text of its own, and the holder is kept all the same.
    EXPECT_EQ(kept[0].szMarketText, "");
    EXPECT_EQ(kept[1].szMarketText, "SZ");
}

}  // namespace
}  // namespace tt::trading
