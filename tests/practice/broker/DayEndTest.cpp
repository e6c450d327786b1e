// What the paper broker settles when a day ends: options exercised, assigned, delivered and lapsed; futures marked to
// the day's settlement price and delivered in cash. Every figure is worked out by hand beside it.

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/tradechannel/FuturesRecords.h"
#include "frameworkapi/tradechannel/OptionRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "practice/broker/PaperBroker.h"

#include <future>
#include <gmock/gmock.h>
#include <mutex>

namespace tt::practice {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr std::uint8_t kSH = TRADE_MARKET_SH, kCF = TRADE_MARKET_FUTURES;
const SecurityId kFund{kSH, "510050"}, kCall{kSH, "10000001"}, kPut{kSH, "10000002"}, kFuture{kCF, "IF2603"},
    kCopper{TRADE_MARKET_COMMODITY, "cu2604"};

// The holder trades in the first option account, whose shares lie in 88010001; the writer in the second broker's.
constexpr const char* kHolder = "88080001";
constexpr const char* kHolderShares = "88010001";
constexpr const char* kWriter = "66080001";
constexpr const char* kWriterShares = "66010001";
constexpr const char* kFutures = "88020001";

constexpr int kFirstDay = 20260319, kWindowOpens = 20260320, kExpiry = 20260325;

Money Yuan(double yuan)
{
    return std::llround(yuan * kYuan);
}

/// A market whose offers never run out, at prices that a test sets.
class Market : public BookSource {
public:
    Market()
    {
        const auto option = [](const SecurityId& id, bool call, double strike) {
            return Instrument{.id = id,
                              .name = call ? "蓝筹购3月" : "蓝筹沽3月",
                              .kind = InstrumentKind::Option,
                              .lot = 1,
                              .tick = 1,
                              .multiplier = 10000,
                              .expiry = kExpiry,
                              .underlying = kFund.code,
                              .call = call,
                              .strike = Yuan(strike),
                              .firstExercise = kWindowOpens};
        };
        Add({.id = kFund, .name = "蓝筹ETF", .kind = InstrumentKind::Fund, .tick = 10}, 2.5);
        Add(option(kCall, true, 2.4), 0.15);
        Add(option(kPut, false, 2.6), 0.12);
        Add({.id = kFuture,
             .name = "股指2603",
             .kind = InstrumentKind::Future,
             .lot = 1,
             .tick = kYuan / 5,
             .multiplier = 300,
             .expiry = kExpiry},
            3500);
        Add({.id = kCopper,
             .name = "沪铜2604",
             .kind = InstrumentKind::Future,
             .lot = 1,
             .tick = 10 * kYuan,
             .multiplier = 5,
             .expiry = 20260415,
             .closesTodayApart = true},
            75900);
    }

    void SetPrice(const SecurityId& id, double price)
    {
        const std::scoped_lock lock(m_mutex);
        Book& book = m_books.at(id);
        book.last = Yuan(price);
        book.bids[0] = {book.last, 1'000'000'000};
        book.asks[0] = {book.last, 1'000'000'000};
        ++book.traded;
    }
    void SetSettlement(const SecurityId& id, double price)
    {
        const std::scoped_lock lock(m_mutex);
        m_books.at(id).settlement = Yuan(price);
    }
    /// The trading day that a quote is of, and of a future the settlement of the day before it.
    void SetDate(const SecurityId& id, int date, double previousSettlement = 0)
    {
        const std::scoped_lock lock(m_mutex);
        m_books.at(id).date = date;
        m_books.at(id).previousSettlement = Yuan(previousSettlement);
    }
    /// What a seller of an option lodges a unit, by the day's rule.
    void SetShortMargin(const SecurityId& id, double perUnit)
    {
        const std::scoped_lock lock(m_mutex);
        m_books.at(id).instrument.shortMargin = Yuan(perUnit);
    }

    std::optional<Book> Find(const SecurityId& id) override
    {
        const std::scoped_lock lock(m_mutex);
        const auto found = m_books.find(id);
        return found == m_books.end() ? std::nullopt : std::optional(found->second);
    }
    std::vector<Instrument> List(InstrumentKind) override { return {}; }
    std::optional<EtfBasket> Basket(const SecurityId&) override { return std::nullopt; }

private:
    void Add(const Instrument& instrument, double price)
    {
        m_books[instrument.id] = {.instrument = instrument};
        SetPrice(instrument.id, price);
    }

    std::mutex m_mutex;
    std::map<SecurityId, Book> m_books;
};

class DayEnd : public testing::Test {
protected:
    DayEnd()
    {
        Clock::Freeze({kFirstDay, 100000});
        LogIn();
    }

    /// A broker of its own over the same file, as the next start of the terminal has.
    void Restart()
    {
        broker.reset();
        broker = std::make_unique<PaperBroker>(market, DataPath("PaperBroker.db"));
        LogIn();
    }

    void LogIn()
    {
        broker->SetMatching(true);
        for (const char* account : {kHolder, kHolderShares, kWriter, kWriterShares, kFutures})
            EXPECT_TRUE(broker->Login(account));
    }

    void GoTo(int date)
    {
        Clock::Freeze({date, 100000});
        broker->Step();
    }

    BrokerAnswer Ask(std::string_view account, unsigned function, const auto& record)
    {
        std::promise<BrokerAnswer> answer;
        EXPECT_TRUE(broker->Submit({account, function, sizeof record, BytesOf(record)},
                                   [&](BrokerAnswer given) { answer.set_value(std::move(given)); }));
        return answer.get_future().get();
    }

    template <class Row>
    static std::vector<Row> RowsOf(const RowTable& table)
    {
        std::vector<Row> rows(table.Count());
        table.CopyTo(reinterpret_cast<std::uint8_t*>(rows.data()), sizeof(Row), rows.size());
        return rows;
    }

    /// The broker's refusal, or nothing.
    std::string Option(std::string_view account, OptionOrderKind kind, const SecurityId& contract, int quantity,
                       double price = 0)
    {
        const tagReq_Fun1330 order{.cMarket = contract.market,
                                   .kind = kind,
                                   .szCode = contract.code,
                                   .nPrice = static_cast<std::int32_t>(Yuan(price)),
                                   .nQty = quantity};
        return Ask(account, FUN_OPT_ORDER, order).head.szMessage.str();
    }
    std::string Exercise(std::string_view account, const SecurityId& contract, int quantity)
    {
        return Option(account, {SIDE_SELL, OFFSET_EXERCISE}, contract, quantity);
    }
    std::string Lock(std::string_view account, Quantity shares)
    {
        const tagReq_Fun1345 lock{
            .cMarket = kSH, .cLockKind = COVER_LOCK, .szCode = kFund.code, .nQty = static_cast<std::int32_t>(shares)};
        return Ask(account, FUN_OPT_COVER_LOCK, lock).head.szMessage.str();
    }
    std::string Future(char side, char offset, int quantity, double price, const SecurityId& contract = kFuture)
    {
        const tagReq_Fun1100 order{.cMarket = contract.market,
                                   .cDirection = side,
                                   .cOpenClose = offset,
                                   .cHedge = HEDGE_SPECULATION,
                                   .szCode = contract.code,
                                   .nQty = quantity,
                                   .nPrice = static_cast<std::int32_t>(Yuan(price))};
        return Ask(kFutures, FUN_FUT_ORDER, order).head.szMessage.str();
    }

    tagAns_Fun1335_0 OptionFunds(std::string_view account)
    {
        return RowsOf<tagAns_Fun1335_0>(Ask(account, FUN_OPT_FUNDS_AND_POSITIONS, tagReq_Fun1335{}).rows).at(0);
    }
    /// Each option position as "code kind quantity", kind '0' a right, '1' an obligation, '2' covered.
    std::vector<std::string> OptionPositions(std::string_view account)
    {
        std::vector<std::string> positions;
        for (const auto& row :
             RowsOf<tagAns_Fun1335_1>(Ask(account, FUN_OPT_FUNDS_AND_POSITIONS, tagReq_Fun1335{}).positions))
            positions.push_back(Format("%s %c %d", row.szCode.str(), row.cPositionKind, +row.nHoldQty));
        return positions;
    }
    /// Today's option deals as "business quantity price".
    std::vector<std::string> OptionDeals(std::string_view account)
    {
        std::vector<std::string> deals;
        for (const auto& row : RowsOf<tagAns_Fun1342>(Ask(account, FUN_OPT_TODAY_DEALS, tagReq_Fun1342{}).rows))
            deals.push_back(Format("%s %c%c %s %d %.4f", row.szCode.str(), row.cDirection, row.cOpenClose,
                                   row.szStatus.str(), +row.nDealQty, row.nDealPrice / 10000.0));
        return deals;
    }
    tagAns_Fun1023_0 StockFunds(std::string_view account)
    {
        return RowsOf<tagAns_Fun1023_0>(Ask(account, FUN_FUNDS_AND_POSITIONS, tagReq_Fun1023{}).rows).at(0);
    }
    /// The fund's shares as (held, available, frozen or locked).
    std::tuple<int, int, int> Shares(std::string_view account)
    {
        for (const auto& row :
             RowsOf<tagAns_Fun1023_1>(Ask(account, FUN_FUNDS_AND_POSITIONS, tagReq_Fun1023{}).positions)) {
            if (row.szCode.view() == kFund.code)
                return {+row.nHoldQty, +row.nAvailQty, +row.nFrozenQty};
        }
        return {};
    }
    tagAns_Fun1115_0 FuturesFunds()
    {
        return RowsOf<tagAns_Fun1115_0>(Ask(kFutures, FUN_FUT_FUNDS_AND_POSITIONS, tagReq_Fun1115{}).rows).at(0);
    }
    /// 持仓均价 of a contract's long position; 0 without one.
    Money AverageCost(const SecurityId& contract)
    {
        for (const auto& row :
             RowsOf<tagAns_Fun1115_1>(Ask(kFutures, FUN_FUT_FUNDS_AND_POSITIONS, tagReq_Fun1115{}).positions)) {
            if (row.szCode.view() == contract.code)
                return row.nCostPrice;
        }
        return 0;
    }
    std::string Statement(int date)
    {
        const tagReq_Fun1116 day{.nBeginDate = date, .nEndDate = date};
        return RowsOf<tagAns_Fun1116>(Ask(kFutures, FUN_FUT_SETTLEMENT, day).rows).at(0).szStatement.str();
    }

    static Money Of(double yuan) { return std::llround(yuan * 100); }

    std::shared_ptr<Market> market = std::make_shared<Market>();
    std::unique_ptr<PaperBroker> broker = std::make_unique<PaperBroker>(market, DataPath("PaperBroker.db"));
};

TEST_F(DayEnd, AnExerciseIsAskedForOnlyInsideItsWindowAndWithWhatItsDeliveryNeeds)
{
    EXPECT_EQ(Option(kHolder, {SIDE_BUY, OFFSET_OPEN}, kCall, 2, 0.15), "");
    EXPECT_EQ(Option(kHolder, {SIDE_BUY, OFFSET_OPEN}, kPut, 1, 0.12), "");
    EXPECT_EQ(Exercise(kHolder, kCall, 1), "未到行权日(20260320)");
    GoTo(kWindowOpens);
    EXPECT_EQ(Exercise(kHolder, kCall, 3), "可行权数量不足");
    EXPECT_EQ(Exercise(kHolder, kPut, 1), "标的证券510050可用数量不足，行权需要10000");
    market->SetPrice(kFund, 2.3);
    EXPECT_EQ(Exercise(kHolder, kCall, 1), "虚值合约不能行权");
    GoTo(kExpiry + 1);
    EXPECT_EQ(Exercise(kHolder, kCall, 1), "可行权数量不足") << "it has lapsed";
}

TEST_F(DayEnd, ACallsHolderPaysTheStrikeTheNextDayAndReceivesTheShares)
{
    EXPECT_EQ(Option(kHolder, {SIDE_BUY, OFFSET_OPEN}, kCall, 3, 0.15), "");
    GoTo(20260323);
    // 3 × 10,000 × 0.15 in premium and 3 × 2 in fees.
    const Money afterPremium = Of(10'000'000 - 4500 - 6);
    EXPECT_EQ(Of(OptionFunds(kHolder).dAvailable), afterPremium);

    EXPECT_EQ(Exercise(kHolder, kCall, 2), "");
    // The strike, 2 × 10,000 × 2.40, is set aside today and the exercise costs 1 a contract.
    EXPECT_EQ(Of(OptionFunds(kHolder).dAvailable), afterPremium - Of(48000) - Of(2));
    EXPECT_EQ(Of(OptionFunds(kHolder).dEquity), afterPremium - Of(2));
    EXPECT_THAT(OptionPositions(kHolder), ElementsAre("10000001 0 1"));
    EXPECT_EQ(Shares(kHolderShares), std::tuple(0, 0, 0));
    EXPECT_EQ(Exercise(kHolder, kCall, 2), "可行权数量不足") << "what is exercised cannot be again";

    // The terminal stops, and starts again the next day: what was set aside is still set aside, then paid.
    Restart();
    EXPECT_EQ(Of(OptionFunds(kHolder).dAvailable), afterPremium - Of(48000) - Of(2));
    GoTo(20260324);
    EXPECT_EQ(Of(OptionFunds(kHolder).dAvailable), afterPremium - Of(48000) - Of(2));
    EXPECT_EQ(Of(OptionFunds(kHolder).dEquity), afterPremium - Of(2) - Of(48000));
    EXPECT_EQ(Shares(kHolderShares), std::tuple(20000, 20000, 0)) << "sellable on the day they arrive";
    EXPECT_THAT(OptionDeals(kHolder), ElementsAre("10000001 BX 行权交收 2 2.4000"));
    const auto stockDeals = RowsOf<tagAns_Fun1027>(Ask(kHolderShares, FUN_TODAY_DEALS, tagReq_Fun1027{}).rows);
    ASSERT_EQ(stockDeals.size(), 1u);
    EXPECT_EQ(std::tuple(stockDeals[0].szCode.str(), stockDeals[0].cBsType, +stockDeals[0].nDealQty,
                         stockDeals[0].szContractNo.str()),
              std::tuple("510050", 'E', 20000, ""))
        << "the kind that the stock windows name 认购行权, of no order";

    // The one left is not exercised, and lapses after its expiry, in the money or not.
    GoTo(kExpiry + 1);
    EXPECT_TRUE(OptionPositions(kHolder).empty());
    EXPECT_THAT(OptionDeals(kHolder), ElementsAre("10000001 SP 到期失效 1 0.0000"));
    EXPECT_EQ(Of(OptionFunds(kHolder).dEquity), afterPremium - Of(2) - Of(48000));
}

TEST_F(DayEnd, APutsHolderDeliversTheFrozenSharesForTheStrike)
{
    ASSERT_TRUE(broker->TransferIn(kHolderShares, kFund, 15000));
    EXPECT_EQ(Option(kHolder, {SIDE_BUY, OFFSET_OPEN}, kPut, 1, 0.12), "");
    GoTo(kExpiry);
    EXPECT_EQ(Exercise(kHolder, kPut, 1), "");
    EXPECT_EQ(Shares(kHolderShares), std::tuple(15000, 5000, 10000));
    const tagReq_Fun1010 sale{.cMarket = kSH, .szCode = kFund.code, .nQty = 10000, .nPrice = 25000, .cDirection = 'S'};
    EXPECT_THAT(Ask(kHolderShares, FUN_STOCK_ORDER, sale).head.szMessage.str(), HasSubstr("最多可委托5000"));

    GoTo(kExpiry + 1);
    EXPECT_EQ(Shares(kHolderShares), std::tuple(5000, 5000, 0));
    // 1 × 10,000 × 2.60 received; 1,200 in premium and 2 + 1 in fees paid.
    EXPECT_EQ(Of(OptionFunds(kHolder).dEquity), Of(10'000'000 - 1200 - 3 + 26000));
    EXPECT_THAT(OptionDeals(kHolder), ElementsAre("10000002 SX 行权交收 1 2.6000"));
}

TEST_F(DayEnd, WritersAreAssignedInProportionAndDeliverOrPayAsTheHoldersCounterparts)
{
    // The writer writes 2 uncovered calls and 4 covered by 40,000 locked shares; the holder buys 3 and exercises.
    ASSERT_TRUE(broker->TransferIn(kWriterShares, kFund, 40000));
    EXPECT_EQ(Lock(kWriter, 40000), "");
    EXPECT_EQ(Option(kWriter, {SIDE_SELL, OFFSET_OPEN}, kCall, 2, 0.15), "");
    EXPECT_EQ(Option(kWriter, {SIDE_SELL, OFFSET_OPEN, '0', COVERED_YES}, kCall, 4, 0.15), "");
    EXPECT_EQ(Option(kHolder, {SIDE_BUY, OFFSET_OPEN}, kCall, 3, 0.15), "");
    const Money written = Of(10'000'000 + 6 * 1500 - 6 * 2);
    EXPECT_EQ(Of(OptionFunds(kWriter).dEquity), written);
    GoTo(kWindowOpens);
    EXPECT_EQ(Exercise(kHolder, kCall, 3), "");
    market->SetPrice(kFund, 2.55);
    GoTo(kWindowOpens + 1);  // the underlying closed at 2.55

    // Of the six written, three are assigned: 3 × 2/6 = 1 uncovered, 3 × 4/6 = 2 covered.
    EXPECT_THAT(OptionPositions(kWriter), ElementsAre("10000001 1 1", "10000001 2 2"));
    EXPECT_THAT(OptionDeals(kWriter), ElementsAre("10000001 SX 指派 1 2.4000", "10000001 SX 行权交收 1 2.4000",
                                                  "10000001 SX 指派 2 2.4000", "10000001 SX 行权交收 2 2.4000"));
    // The covered two deliver 20,000 locked shares for 48,000. The uncovered one receives 24,000, and its stock
    // account holds no free share, so the 10,000 it owes are settled in cash at the close: 25,500.
    EXPECT_EQ(Shares(kWriterShares), std::tuple(20000, 0, 20000)) << "the rest still locked";
    EXPECT_EQ(Of(OptionFunds(kWriter).dEquity), written + Of(48000 + 24000 - 25500));

    // At the expiry the rest, in the money, is assigned whole; its margin goes with it.
    GoTo(kExpiry + 1);
    EXPECT_TRUE(OptionPositions(kWriter).empty());
    EXPECT_EQ(Of(OptionFunds(kWriter).dMargin), 0);
    EXPECT_EQ(Shares(kWriterShares), std::tuple(0, 0, 0));
    EXPECT_EQ(Of(OptionFunds(kWriter).dEquity), written + Of(48000 + 24000 - 25500 + 48000 + 24000 - 25500));
}

TEST_F(DayEnd, WhatEndsOutOfTheMoneyLapsesAndFreesTheWritersMargin)
{
    EXPECT_EQ(Option(kWriter, {SIDE_SELL, OFFSET_OPEN}, kPut, 1, 0.12), "");
    EXPECT_GT(Of(OptionFunds(kWriter).dMargin), 0);
    market->SetPrice(kFund, 2.7);  // the put struck at 2.6 ends out of the money
    GoTo(kExpiry + 1);
    EXPECT_TRUE(OptionPositions(kWriter).empty());
    EXPECT_EQ(Of(OptionFunds(kWriter).dMargin), 0);
    EXPECT_THAT(OptionDeals(kWriter), ElementsAre("10000002 BP 到期失效 1 0.0000"));
    EXPECT_EQ(Of(OptionFunds(kWriter).dAvailable), Of(10'000'000 + 1200 - 2)) << "the premium is kept";
}

TEST_F(DayEnd, AFuturesPositionIsMarkedToEachDaysSettlementAndDeliveredInCash)
{
    EXPECT_EQ(Future(SIDE_BUY, OFFSET_OPEN, 2, 3500), "");
    // 2 × 300 × 3500 = 2,100,000 opened; 0.0023 % of it, 48.30, in fees.
    const double opened = 10'000'000 - 48.30;

    struct Day {
        double settlement;  // of the day that ends
        int next;
        double cash;    // once the next date has marked the holding
        double margin;  // 12 % of the holding at the settlement
    };
    const Day days[] = {
        {3510, 20260320, opened + 2 * 300 * 10, 2 * 300 * 3510 * 0.12},
        {3400, 20260323, opened + 6000 - 2 * 300 * 110, 2 * 300 * 3400 * 0.12},
        {3450, 20260324, opened + 6000 - 66000 + 2 * 300 * 50, 2 * 300 * 3450 * 0.12},
    };
    for (const Day& day : days) {
        market->SetSettlement(kFuture, day.settlement);
        broker->Step();
        GoTo(day.next);
        market->SetSettlement(kFuture, 0);  // the new day has traded nothing yet
        const auto funds = FuturesFunds();
        EXPECT_EQ(Of(funds.dBalance), Of(day.cash)) << day.next;
        EXPECT_EQ(Of(funds.dMargin), Of(day.margin)) << day.next;
        const auto held =
            RowsOf<tagAns_Fun1115_1>(Ask(kFutures, FUN_FUT_FUNDS_AND_POSITIONS, tagReq_Fun1115{}).positions).at(0);
        EXPECT_EQ(std::pair(Money{held.nCostPrice}, Money{held.llOpenPrice}),
                  std::pair(Yuan(day.settlement), Yuan(3500)))
            << "held at the settlement, opened at the price paid";
    }

    // Its delivery day is the 25th, which the terminal did not see: stopped on the 24th, it comes back on the 26th,
    // which settles it in cash at the last settlement that it saw, and it is gone.
    market->SetSettlement(kFuture, 3480);
    broker->Step();
    Restart();
    market->SetSettlement(kFuture, 0);
    GoTo(kExpiry + 1);
    const auto funds = FuturesFunds();
    EXPECT_EQ(Of(funds.dBalance), Of(days[2].cash + 2 * 300 * 30));
    EXPECT_EQ(Of(funds.dMargin), 0);
    const auto statement = RowsOf<tagAns_Fun1116>(
        Ask(kFutures, FUN_FUT_SETTLEMENT, tagReq_Fun1116{.nBeginDate = kFirstDay, .nEndDate = kExpiry + 1}).rows);
    const std::string text = statement.at(0).szStatement.str();
    EXPECT_THAT(text, HasSubstr("盯市盈亏：-12000.00"));  // 6,000 - 66,000 + 30,000 + 18,000
    EXPECT_THAT(text, HasSubstr("卖交割   3480.00     2"));
}

TEST_F(DayEnd, MarksThatTakeTheFundsBelowTheMarginShowANegativeAvailableAndRefuseOpens)
{
    EXPECT_EQ(Future(SIDE_BUY, OFFSET_OPEN, 2, 3500), "");
    // Everything but the margin goes out to the bank: 12 % of 2,100,000 stays.
    const Money margin = Yuan(2 * 300 * 3500 * 0.12);
    ASSERT_TRUE(broker->MoveCash(kFutures, -(Yuan(10'000'000 - 48.30) - margin)));
    market->SetPrice(kFuture, 3400);
    market->SetSettlement(kFuture, 3400);
    broker->Step();
    GoTo(kWindowOpens);
    // The mark took 60,000, and the margin at 3400 is 244,800.
    const auto funds = FuturesFunds();
    EXPECT_EQ(Yuan(funds.dBalance), margin - Yuan(60000));
    EXPECT_EQ(Yuan(funds.dAvailable), margin - Yuan(60000) - Yuan(244800));
    EXPECT_THAT(Future(SIDE_BUY, OFFSET_OPEN, 1, 3400), HasSubstr("可用资金不足"));
    EXPECT_EQ(Future(SIDE_SELL, OFFSET_CLOSE, 1, 3400), "") << "a close is still taken";
}

TEST_F(DayEnd, NearItsDeliveryAContractIsMarginedOnBothSides)
{
    // Long and short one each: the larger side alone, 300 × 3500 × 12 % = 126,000, until the close of the third
    // trading day before its last, the 25th (a Wednesday): the 20th.
    EXPECT_EQ(Future(SIDE_BUY, OFFSET_OPEN, 1, 3500), "");
    EXPECT_EQ(Future(SIDE_SELL, OFFSET_OPEN, 1, 3500), "");
    const std::pair<int, double> margins[] = {{kFirstDay, 126000}, {20260320, 126000}, {20260323, 252000}};
    for (const auto& [date, margin] : margins) {
        GoTo(date);
        EXPECT_EQ(Of(FuturesFunds().dMargin), Of(margin)) << date;
    }
}

TEST_F(DayEnd, AFuturesCloseTakesTheLotsThatItClosesAtTheirOwnCost)
{
    // Two of each held from yesterday, at its settlement; today's opens at their own prices.
    EXPECT_EQ(Future(SIDE_BUY, OFFSET_OPEN, 2, 3500), "");
    EXPECT_EQ(Future(SIDE_BUY, OFFSET_OPEN, 2, 75900, kCopper), "");
    market->SetSettlement(kFuture, 3510);
    market->SetSettlement(kCopper, 76000);
    broker->Step();
    GoTo(kWindowOpens);

    struct Trade {
        SecurityId contract;
        char side, offset;
        int quantity;
        double price;
        double profit;   // what the trade books as closed
        double average;  // 持仓均价 after it; 0 when nothing is left
    };
    const Trade trades[] = {
        {kFuture, SIDE_BUY, OFFSET_OPEN, 1, 3520, 0, (2 * 3510 + 3520) / 3.0},
        {kFuture, SIDE_SELL, OFFSET_CLOSE_TODAY, 1, 3515, 300 * (3515 - 3520), 3510},
        {kFuture, SIDE_BUY, OFFSET_OPEN, 1, 3530, 0, (2 * 3510 + 3530) / 3.0},
        // A plain close takes yesterday's first.
        {kFuture, SIDE_SELL, OFFSET_CLOSE, 1, 3515, 300 * (3515 - 3510), (3510 + 3530) / 2.0},
        {kFuture, SIDE_SELL, OFFSET_CLOSE, 2, 3515, 300 * (3515 - 3510) + 300 * (3515 - 3530), 0},
        // Shanghai keeps today's apart: each close takes its own.
        {kCopper, SIDE_BUY, OFFSET_OPEN, 1, 76100, 0, (2 * 76000 + 76100) / 3.0},
        {kCopper, SIDE_SELL, OFFSET_CLOSE_TODAY, 1, 76050, 5 * (76050 - 76100), 76000},
        {kCopper, SIDE_SELL, OFFSET_CLOSE, 1, 76050, 5 * (76050 - 76000), 76000},
    };
    for (const Trade& trade : trades) {
        market->SetPrice(trade.contract, trade.price);
        const double before = FuturesFunds().dCloseProfit;
        ASSERT_EQ(Future(trade.side, trade.offset, trade.quantity, trade.price, trade.contract), "");
        EXPECT_EQ(Of(FuturesFunds().dCloseProfit - before), Of(trade.profit)) << trade.offset << trade.price;
        EXPECT_EQ(AverageCost(trade.contract), Yuan(trade.average)) << trade.offset << trade.price;
    }
}

TEST_F(DayEnd, ADaysStatementHoldsItsMarksAndYesterdaysEquityIsTheSettledBalance)
{
    EXPECT_EQ(Future(SIDE_BUY, OFFSET_OPEN, 2, 3500), "");
    market->SetPrice(kFuture, 3520);
    market->SetSettlement(kFuture, 3510);
    broker->Step();
    GoTo(kWindowOpens);
    EXPECT_THAT(Statement(kFirstDay), AllOf(HasSubstr("买盯市   3510.00     2"), HasSubstr("盯市盈亏：6000.00")));
    EXPECT_THAT(Statement(kWindowOpens), Not(HasSubstr("盯市   "))) << "the new day has marked nothing yet";

    // 2 × 300 × (3510 - 3500) came in with the mark, and the day's result counts from the settlement.
    const auto funds = FuturesFunds();
    EXPECT_EQ(Of(funds.dPreviousEquity), Of(10'000'000 - 48.30 + 6000));
    EXPECT_EQ(Of(funds.dEquity - funds.dPreviousEquity), Of(2 * 300 * (3520 - 3510)));
}

TEST_F(DayEnd, AWrittenOptionHeldOvernightTakesTheMarginOfTodaysRule)
{
    market->SetDate(kCall, kFirstDay);
    market->SetShortMargin(kCall, 0.4131);
    EXPECT_EQ(Option(kWriter, {SIDE_SELL, OFFSET_OPEN}, kCall, 1, 0.15), "");
    EXPECT_EQ(Of(OptionFunds(kWriter).dMargin), Of(4131));
    GoTo(kWindowOpens);
    EXPECT_EQ(Of(OptionFunds(kWriter).dMargin), Of(4131)) << "until the day's quote gives the rule";
    // The day's quote comes before its previous settlement, which the rule stands in for with the last trade.
    market->SetDate(kCall, kWindowOpens);
    market->SetShortMargin(kCall, 0.4133);
    broker->Step();
    EXPECT_EQ(Of(OptionFunds(kWriter).dMargin), Of(4133));
    // Once the settlement has come, the carried short takes the margin of a sale made now, as that sale does.
    market->SetDate(kCall, kWindowOpens, 0.1380);
    market->SetShortMargin(kCall, 0.4035);
    broker->Step();
    EXPECT_EQ(Of(OptionFunds(kWriter).dMargin), Of(4035));
    EXPECT_EQ(Option(kWriter, {SIDE_SELL, OFFSET_OPEN}, kCall, 1, 0.15), "");
    broker->Step();
    EXPECT_EQ(Of(OptionFunds(kWriter).dMargin), Of(2 * 4035)) << "the carried short beside one sold the same minute";
}

TEST_F(DayEnd, ADayThatTheBrokerDidNotSeeIsMarkedAtTheSettlementThatItsQuoteGives)
{
    EXPECT_EQ(Future(SIDE_BUY, OFFSET_OPEN, 2, 3500), "");
    market->SetSettlement(kFuture, 3510);
    broker->Step();
    // The clock leaps from Thursday the 19th to Monday the 23rd: the market settled Friday at 3490.
    constexpr int kMissed = 20260320, kMonday = 20260323;
    market->SetDate(kFuture, kMonday, 3490);
    market->SetSettlement(kFuture, 0);
    GoTo(kMonday);
    broker->Step();
    EXPECT_EQ(AverageCost(kFuture), Yuan(3490));
    const double settled = 10'000'000 - 48.30 + 2 * 300 * (3510 - 3500) + 2 * 300 * (3490 - 3510);
    const auto funds = FuturesFunds();
    EXPECT_EQ(std::tuple(Of(funds.dBalance), Of(funds.dPreviousEquity), Of(funds.dMargin)),
              std::tuple(Of(settled), Of(settled), Of(2 * 300 * 3490 * 0.12)));
    EXPECT_THAT(Statement(kMissed), AllOf(HasSubstr("买盯市   3490.00     2"), HasSubstr("盯市盈亏：-12000.00")));
    broker->Step();
    EXPECT_EQ(Of(FuturesFunds().dBalance), Of(settled)) << "marked once";
}

TEST_F(DayEnd, TodaysSaleProceedsAreWithdrawableOnceTheDayIsSettledAlsoAfterARestart)
{
    ASSERT_TRUE(broker->TransferIn(kHolderShares, kFund, 10000));
    const tagReq_Fun1010 sale{.cMarket = kSH, .szCode = kFund.code, .nQty = 10000, .nPrice = 25000, .cDirection = 'S'};
    ASSERT_EQ(Ask(kHolderShares, FUN_STOCK_ORDER, sale).head.szMessage.str(), "");
    // 25,000 less 6.25 of commission; a fund pays no stamp duty.
    const double proceeds = 25000 - 6.25;
    Restart();
    auto funds = StockFunds(kHolderShares);
    EXPECT_EQ(std::pair(Of(funds.dAvailable), Of(funds.dWithdrawable)),
              std::pair(Of(10'000'000 + proceeds), Of(10'000'000)));

    GoTo(kWindowOpens);
    funds = StockFunds(kHolderShares);
    EXPECT_EQ(std::pair(Of(funds.dAvailable), Of(funds.dWithdrawable)),
              std::pair(Of(10'000'000 + proceeds), Of(10'000'000 + proceeds)));
}

}  // namespace
}  // namespace tt::practice
