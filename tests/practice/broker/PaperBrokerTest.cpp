/*
 * Drives the simulated broker through the terminal's order and query functions and compares its
 * answers with sums worked out to the fen. The first group of tests keeps one broker with matching
 * on, moves quotes and a frozen clock, and calls Step where time or prices have to take effect.
 * Ask and First query the broker, while Queries reads the rows that were pushed to the terminal.
 * The later groups destroy a broker and open another over the same data folder, to show what the
 * file keeps; the last loads the broker as a plugin.
 */
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "frameworkapi/ctp/TraderApi.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/net/VZNetWork.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "frameworkapi/tradesettings/SetMgr.h"
#include "practice/broker/LiveBooks.h"
#include "practice/ctp/CtpFront.h"
#include "quotes/feedwire/api/MatchFile.h"
#include "support/net/RawPeer.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/AccountLogin.h"

#include <gmock/gmock.h>
#include <malloc.h>
#include <random>
#include <sqlite3.h>

namespace tt::trading {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kStock = ACCT_TYPE_STOCK, kCredit = ACCT_TYPE_CREDIT, kFutures = ACCT_TYPE_FUTURES,
              kOption = ACCT_TYPE_OPTION;
// The cash in yuan that the expected sums start from, for stock, credit, futures and option
// accounts alike. Changing it also moves the cases that depend on its size, such as the order of
// 1,000,000 shares at 10.50 that must fail for lack of funds.
constexpr double kOpening = 10'000'000;

// Rounds an amount in yuan to whole fen, so that sums in floating point can be compared exactly:
// 10015.10 becomes 1001510 whatever the last bits of the double are. Expected values have to go
// through it as well, and amounts that the broker rounds one by one have to be rounded one by one
// here too.
std::int64_t Fen(double yuan)
{
    return std::llround(yuan * 100);
}

// Gives the broker's message for an order, which is empty when the order was taken. Tests
// therefore compare with "" for success and look for a part of the text for a refusal.
std::string Refusal(const TRADEANSINFO& answer)
{
    return answer.head.szMessage.str();
}

// The fixture of the tests in which orders meet the quotes. Matching is switched on in the
// constructor, so an order that crosses the book fills without a call of Fill; the restart tests
// further down mostly leave it off and fill by hand.
class Paper : public test::TradingTest {
protected:
    Paper() { broker->SetMatching(true); }

    // Asks the broker and takes the first row of the answer. The access is checked, so an answer
    // without rows ends the test with an exception instead of reading past the end; a test that
    // expects no rows has to use Ask and empty(). The sub-number of the query comes from the row
    // type unless one is given.
    template <class Row>
    Row First(int type, const DATAPARAM& parameters = {}, int sub = Row::kQuery.sub)
    {
        return Ask<Row>(type, parameters, sub).at(0);
    }

    // Moves to ten in the morning of a date, an hour at which the tests find stocks, index futures
    // and copper all trading. The clock has to be set first, since Step is what notices the new
    // day: it drops working orders, releases what they froze and starts new lists of the day.
    void GoTo(int date)
    {
        Clock::Freeze({date, 100000});
        broker->Step();
    }

    // Sends a credit order for 600000 in Shanghai. The side alone does not say what the order is:
    // a buy may borrow money or buy lent shares back, and the kind tells them apart.
    std::string Credit(char side, char kind, int quantity, double price)
    {
        return Refusal(Order(kCredit, FUN_CREDIT_ORDER,
                             CreditOrderParam{"600000", "SH", "", quantity, PriceToInt(price), side, kind}));
    }

    // Sends a futures order. The offset 'K' opens, 'P' closes and 'p' closes only what was opened
    // today. A price of 0 makes a market order, whose price type is '1'; with a price the type is
    // left zero and the order is a limit order.
    std::string Future(char side, char offset, int quantity, double price, const char* code = "IF2603",
                       char hedge = HEDGE_SPECULATION)
    {
        return Refusal(Order(kFutures, FUN_FUT_ORDER,
                             FuturesOrderParam{code, "CF", "", quantity, PriceToInt(price), side, offset, hedge,
                                               price > 0 ? '\0' : '1'}));
    }

    /// Each futures position as (contract, side, hedge flag, quantity).
    std::vector<std::tuple<std::string, char, char, int>> FuturesPositions()
    {
        // The unary plus turns each field into a plain value, so that emplace_back and the tuples
        // do not bind a reference to a field inside a record. It makes an int of a char, which the
        // row's type turns back into a char.
        std::vector<std::tuple<std::string, char, char, int>> rows;
        for (const auto& row : Ask<tagAns_Fun1115_1>(kFutures))
            rows.emplace_back(row.szCode.str(), +row.cDirection, +row.cHedge, +row.nHoldQty);
        return rows;
    }

    // Asks how many contracts could be opened at the market with the funds that are free now. The
    // answer takes account of margin that positions on the other side already cover, which the
    // test of two contract months relies on.
    int MostToOpen(const char* code, char side)
    {
        return +First<tagAns_Fun1104>(kFutures, FuturesMaxQtyParam{.cDirection = side,
                                                                   .cOpenClose = OFFSET_OPEN,
                                                                   .szCode = code,
                                                                   .cPriceType = PRICE_TYPE_MARKET})
                    .nMaxQty;
    }

    // Sends an option order whose kind carries side, offset and, where given, the covered flag and
    // price type. The default contract is the call struck at 2.4; the tests use 10000002 for the
    // put of the same strike.
    std::string Option(OptionOrderKind kind, int quantity, double price, const char* code = "10000001")
    {
        return Refusal(
            Order(kOption, FUN_OPT_ORDER, OptionOrderParam{kind, code, "SH", "", "", PriceToInt(price), quantity}));
    }
};

// The book holds 1,000 shares at each tick, so 4,000 at 10.02 take 1,000 at 10.01 and 1,000 at
// 10.02 and leave 2,000 working. The average of 10.015 yuan reads 100150, since prices in the
// records are whole ten-thousandths of a yuan.
TEST_F(Paper, AnOrderTakesTheBookRestsFillsAndIsCancelled)
{
    Trade(SIDE_BUY, "600000", 4000, 10.02);
    broker->Step();  // the same offers are not there twice
    auto order = First<tagAns_Fun1025>(kStock);
    EXPECT_EQ(std::tuple(+order.nDealQty, +order.nDealAvgPrice, order.szRemark.str()),
              std::tuple(2000, 100150, "部成"));
    // 5.01 of commission and 0.20 of transfer fee are held for the rest.
    EXPECT_EQ(Fen(First<tagAns_Fun1023_0>(kStock).dFrozen), 2004000 + 501 + 20);

    // A new price brings a new book, whose best offer is now 10.02. The working 2,000 take the
    // 1,000 that lie there, and the cancel then finds 1,000 left.
    quotes.SetPrice("600000", 10.01);
    broker->Step();
    // This cancel names the order by market, code and contract number alone, without the other
    // fields that MakeCancel copies from the row. The second one, for the same order, has to be
    // refused, since nothing of it is working any more.
    EXPECT_TRUE(Succeeded(Order(kStock, FUN_CANCEL_ORDER,
                                StockCancelParam{.cMarket = 1, .szCode = "600000", .szContractNo = order.szContractNo})
                              .head));
    EXPECT_THAT(Refusal(Order(kStock, FUN_CANCEL_ORDER, MakeCancel(order))), HasSubstr("不能撤单"));

    // All of it has been pushed.
    EXPECT_TRUE(Queries(kStock).Rows<tagAns_Fun1025>().empty());
    EXPECT_EQ(int{Queries(kStock).FirstRow<tagAns_Fun1024>()->nCancelQty}, 1000);
    // The four rows are three fills, at 10.01, 10.02 and again 10.02, and one for the cancel. A
    // cancel is a row of its own category with a deal quantity of 0, so sums over the quantities
    // dealt are not disturbed by it.
    const auto deals = Queries(kStock).Rows<tagAns_Fun1027>();
    ASSERT_EQ(deals.size(), 4u);
    EXPECT_EQ(std::tuple(+deals[2].cOrderCategory, +deals[2].nDealPrice, +deals[2].nCancelQty),
              std::tuple('0', 100200, 0));
    EXPECT_EQ(std::tuple(+deals[3].cOrderCategory, +deals[3].nDealQty, +deals[3].nCancelQty), std::tuple('1', 0, 1000));
    // The three fills come to 10,010 + 10,020 + 10,020 = 30,050 yuan. Commission is reckoned on
    // the whole order, 7.51, and not as the least fee of 5 yuan for each fill; the transfer fee is
    // 0.30. What was frozen for the cancelled part is back.
    EXPECT_EQ(Fen(Queries(kStock).FirstRow<tagAns_Fun1023_0>()->dAvailable), Fen(kOpening - 30050 - 7.51 - 0.30));
}

TEST_F(Paper, TheDaysDealsAndCancelsGoOutAsTheMatchNoticesOfANamedSet)
{
    // Reads the notices written so far. A file that does not exist yet counts as no notices, so a
    // wait can begin before the worker has written anything.
    const auto notices = [] {
        const auto file = ReadFile(DataPath(feed::MatchFilePath(0)));
        return file ? feed::ReadMatchRecords(*file) : std::vector<feed::MatchFileRecord>{};
    };
    Trade(SIDE_BUY, "600000", 4000, 10.02);
    const auto order = First<tagAns_Fun1025>(kStock);
    ASSERT_TRUE(Succeeded(Order(kStock, FUN_CANCEL_ORDER, MakeCancel(order)).head));

    // The file is written on a worker, which the order does not wait for.
    const auto deals = Queries(kStock).Rows<tagAns_Fun1027>();
    // The condition stores what it read, and the loop below compares those same records. Reading
    // the file again after the wait could give a different state of it.
    std::vector<feed::MatchFileRecord> announced;
    ASSERT_TRUE(WaitUntil([&] { return (announced = notices()).size() == deals.size(); }));
    // Notices and deals are paired by position, so this also checks that they go out in the order
    // of the deals. A cancel is announced with the quantity cancelled and the price of the order,
    // because nothing was dealt; a fill with its own quantity and price.
    for (std::size_t n = 0; n < deals.size(); ++n) {
        const tagAns_Fun1027& deal = deals[n];
        const bool cancel = deal.nCancelQty > 0;
        EXPECT_EQ(std::tuple(announced[n].dealNo.str(), announced[n].code.str(), announced[n].contractNo.str(),
                             announced[n].holder.str(), +announced[n].time),
                  std::tuple(deal.szDealNo.str(), deal.szCode.str(), deal.szContractNo.str(), deal.szHolderAcct.str(),
                             +deal.nDealTime));
        EXPECT_EQ(feed::SideOf(announced[n]), cancel ? feed::MatchSide::Cancel : feed::MatchSide::Buy);
        EXPECT_EQ(+announced[n].volume, cancel ? +deal.nCancelQty : +deal.nDealQty);
        EXPECT_EQ(+announced[n].price, cancel ? +deal.nOrderPrice : +deal.nDealPrice);
    }
    EXPECT_TRUE(
        WaitUntil([] { return IniFile::LoadOrEmpty(DataPath("vqconfig\\NewsSet.ini")).GetText("Match", "0") != ""; }));

    // A new day starts with no notices.
    GoTo(kToday + 1);
    // The file is emptied on the worker as well, so the new day's state has to be waited for and
    // cannot be read straight after the step.
    EXPECT_TRUE(WaitUntil([&] { return notices().empty(); }));
}

// Each case is built to break one rule and satisfy the others. For instance, 1,000,100 shares at 9
// yuan cost 9,000,900 and could be paid for, so only the limit on the quantity refuses them, while
// 1,000,000 at 10.50 cost more than the account has.
TEST_F(Paper, RefusesWhatABrokerWould)
{
    GiveShares(kStock, "600000", 150);
    // These 100 shares cannot be sold until tomorrow, so of the 250 held only 150 are for sale.
    // That is the figure which the refusal of a sale of 200 names.
    Trade(SIDE_BUY, "600000", 100, 10.01);
    const std::tuple<char, int, double, const char*> cases[] = {
        {'B', 150, 10, "100的整数倍"},      {'B', 100, 11.01, "涨跌停"},     {'B', 100, 10.005, "变动价位"},
        {'B', 1'000'000, 10.5, "资金不足"}, {'B', 1'000'100, 9, "委托数量"}, {'S', 200, 10, "最多可委托150"},
        {'S', 30, 10, "100的整数倍"}};
    for (const auto& [side, quantity, price, reason] : cases) {
        EXPECT_THAT(Refusal(Trade(side, "600000", quantity, price)), HasSubstr(reason));
        // A refused order is recorded too, and pushed as a row marked rejected. It has to be the
        // last row, since rows are added in the order of sending.
        EXPECT_EQ(+Queries(kStock).Rows<tagAns_Fun1024>().back().cOrderCategory, CATEGORY_REJECTED);
    }
    // An odd lot may be sold only as the remainder of the holding: of 150 shares the odd 50 can
    // go, while the 30 in the cases above are refused. At 10.50 the order lies above the bids and
    // rests until the day ends.
    EXPECT_EQ(Refusal(Trade(SIDE_SELL, "600000", 50, 10.5)), "");

    // A suspended security takes no orders, to either side, and offers no quantity.
    quotes.Edit("000001", [](stock_hq& quote) { quote.statusText = "停牌"; });
    EXPECT_THAT(Refusal(Trade(SIDE_BUY, "000001", 100, 20)), HasSubstr("停牌"));
    EXPECT_EQ(+First<tagAns_Fun1014>(kStock, StockMaxQtyParam{"000001", "SZ", 'B', 200000}).nMaxQty, 0);
    quotes.Edit("000001", [](stock_hq& quote) { quote.statusText = ""; });

    // The offered quantity has to be exact, fees included: one lot more is refused, and the
    // quantity itself is taken. After the purchase 9,998,993.99 yuan are left. 526,100 shares at
    // 19 cost 9,995,900 and 2,598.94 of fees and fit; 526,200 come to 9,997,800 before fees and no
    // longer fit with them.
    const int most = First<tagAns_Fun1014>(kStock, StockMaxQtyParam{"000001", "SZ", 'B', 190000}).nMaxQty;
    EXPECT_NE(Refusal(Trade(SIDE_BUY, "000001", most + 100, 19)), "");
    EXPECT_EQ(Refusal(Trade(SIDE_BUY, "000001", most, 19)), "");

    // Overnight the two resting orders lapse, which frees their cash and shares, and today's
    // purchase becomes sellable: 150 + 100 = 250. The lists of the day start empty and the single
    // fill is found in the history.
    GoTo(kToday + 1);
    EXPECT_EQ(+First<tagAns_Fun1023_1>(kStock).nAvailQty, 250);
    EXPECT_EQ(+First<tagAns_Fun1023_0>(kStock).dFrozen, 0);
    EXPECT_TRUE(Ask<tagAns_Fun1024>(kStock).empty() && Ask<tagAns_Fun1027>(kStock).empty());
    EXPECT_EQ(Ask<tagAns_Fun1031>(kStock, HistoryDealsParam{'0', kToday, kToday}).size(), 1u);
}

// Follows one loan of money and one of shares from opening to repayment. The steps build on each
// other: each expected debt, interest and holding comes from the orders before it, so a new order
// in between would change the figures after it.
TEST_F(Paper, LendsMoneyAndSharesUntilTheyAreRepaid)
{
    EXPECT_EQ(Credit('B', CREDIT_FINANCING_BUY, 1000, 10.01), "");
    // Sold short at the bid, which the last trade had reached.
    quotes.Edit("600000", [](stock_hq& quote) { quote[Field::Last] = 9.99; });
    // Selling 500 at 9.99 brings in 4,995 yuan, and costs 5 of commission, 2.50 of stamp duty and
    // 0.05 of transfer fee. The proceeds do not become available cash, so further down only the
    // fees of 7.55 are missing from the opening sum.
    EXPECT_EQ(Credit('S', CREDIT_LENDING_SELL, 500, 9.99), "");
    // The debt in shares is valued at the last price, not at the price of the short sale: back at
    // 10, the 500 shares count as 5,000 yuan. This has to come before the summary is read.
    quotes.SetPrice("600000", 10);
    EXPECT_THAT(Credit('B', CREDIT_FINANCING_BUY, 1'000'000, 10), HasSubstr("保证金"));
    EXPECT_THAT(Credit('B', CREDIT_BUY_TO_RETURN, 600, 10.02), HasSubstr("最多可委托500"));
    EXPECT_EQ(+First<tagAns_Fun1066>(kCredit).llOwedQty, 500);
    // The contract gives the price of the fills; its debt includes the fees: 5 of commission, 0.10 of transfer fee.
    EXPECT_EQ(+First<tagAns_Fun1067>(kCredit).nDealPrice, 100100);
    const auto summary = First<tagAns_Fun1056>(kCredit);
    EXPECT_EQ(Fen(summary.dTotalDebt), Fen(10015.10 + 5000));
    EXPECT_EQ(Fen(summary.dAvailable), Fen(kOpening - 7.55));
    // Cash leaves only while three times the debt stays, in the funds answer as in the summary.
    const double withdrawable = summary.dTotalAssets - 3 * summary.dTotalDebt;
    ASSERT_LT(withdrawable, +summary.dAvailable);
    EXPECT_EQ(Fen(summary.dWithdrawable), Fen(withdrawable));
    EXPECT_EQ(Fen(First<tagAns_Fun1023_0>(kCredit).dWithdrawable), Fen(withdrawable));

    GoTo(kToday + 6);
    // 8.35 % a year for 6 days of 360.
    EXPECT_EQ(Fen(First<tagAns_Fun1067>(kCredit).dInterest), 1394);
    // Buying 300 back pays off that part of the 500 owed, and the shares go back to the lender and
    // not into the holding. That leaves 200, the most that can then be returned directly out of
    // the 1,000 shares held.
    EXPECT_EQ(Credit('B', CREDIT_BUY_TO_RETURN, 300, 10.02), "");
    EXPECT_EQ(+First<tagAns_Fun1051>(kCredit, CreditMaxQtyParam{"600000", "SH", 0, CREDIT_DIRECT_RETURN}).llMaxQty,
              200);
    const double cashBeforeTheReturn = First<tagAns_Fun1023_0>(kCredit).dBalance;
    EXPECT_EQ(Refusal(Order(kCredit, FUN_CREDIT_DIRECT_RETURN, DirectReturnParam{"600000", "SH", 200})), "");
    // The lending contract is closed with its shares back, and its 8 % for 6 days, 6.67, taken from the cash.
    EXPECT_EQ(Fen(First<tagAns_Fun1023_0>(kCredit).dBalance), Fen(cashBeforeTheReturn - 6.67));
    EXPECT_EQ(Fen(First<tagAns_Fun1055>(kCredit).dLendingInterest), 0);
    EXPECT_EQ(Fen(First<tagAns_Fun1056>(kCredit).dOtherDebt), 0);
    // Only the financing contract may remain. The two kinds of contract are settled separately:
    // giving back shares does not touch the money owed.
    EXPECT_THAT(Ask<tagAns_Fun1067>(kCredit),
                ElementsAre(testing::Field(&tagAns_Fun1067::cContractKind, CREDIT_FINANCING_BUY)));
    EXPECT_EQ(Credit('S', CREDIT_SELL_TO_REPAY, 500, 9.99), "");

    // The sale of 500 at 9.99 brings 4,995 less fees of 7.55, and all of it goes to the debt:
    // 10,015.10 + 13.94 - 4,987.45 leaves 5,041.59. One fen more than this is refused, and exactly
    // this much closes the contract.
    const double due = First<tagAns_Fun1057>(kCredit).dAmountDue;
    EXPECT_EQ(Fen(due), Fen(10015.10 + 13.94 - (4995 - 7.55)));
    EXPECT_NE(Refusal(Order(kCredit, FUN_CREDIT_DIRECT_REPAY, DirectRepayParam{.dAmount = due + 0.01})), "");
    EXPECT_EQ(Refusal(Order(kCredit, FUN_CREDIT_DIRECT_REPAY, DirectRepayParam{.dAmount = due})), "");
    EXPECT_TRUE(Ask<tagAns_Fun1067>(kCredit).empty());
    // Of the 1,000 shares bought, 200 were returned and 500 sold, so 300 are left.
    EXPECT_EQ(+First<tagAns_Fun1023_1>(kCredit).nHoldQty, 300);
    EXPECT_EQ(Ask<tagAns_Fun1060>(kCredit).size(), 3u);
}

// Checks the end of a short position when the account's own sale of the day is too small to pay
// for it: 2,997 yuan come in and 10,010 go out. The contract must close with its interest paid,
// and no proceeds may still be held back from withdrawal.
TEST_F(Paper, BuyingTheLentSharesBackClosesTheContractWithItsInterestAndSpendsTodaysProceeds)
{
    GiveShares(kCredit, "600000", 300);
    // Only the last price is lowered; the bid stays at 9.99. A short sale may not be priced below
    // the last trade, and SetPrice would move the whole book, so that no bid at 9.99 would meet
    // the order.
    quotes.Edit("600000", [](stock_hq& quote) { quote[Field::Last] = 9.99; });
    ASSERT_EQ(Credit('S', CREDIT_LENDING_SELL, 1000, 9.99), "");
    quotes.SetPrice("600000", 10);
    GoTo(kToday + 6);
    const auto lent = First<tagAns_Fun1067>(kCredit);
    const double interest = lent.dInterest - lent.dInterestPaid;
    ASSERT_GT(interest, 0);

    // Today's sale brings in less than buying the lent shares back spends.
    ASSERT_EQ(Refusal(Trade(SIDE_SELL, "600000", 300, 9.99, kCredit)), "");
    // The cash is read after the sale and before the buy-back, so the difference below holds the
    // price of the shares, their fees and the interest, and nothing of the sale.
    const double cash = First<tagAns_Fun1023_0>(kCredit).dBalance;
    ASSERT_EQ(Credit('B', CREDIT_BUY_TO_RETURN, 1000, 10.02), "");
    // 10,010 at the ask, 5 of commission and 0.10 of transfer fee for the shares; the interest with them.
    EXPECT_EQ(Fen(First<tagAns_Fun1023_0>(kCredit).dBalance), Fen(cash - 10015.10 - interest));
    EXPECT_TRUE(Ask<tagAns_Fun1067>(kCredit).empty());
    EXPECT_EQ(Fen(First<tagAns_Fun1055>(kCredit).dLendingInterest), 0);
    const auto summary = First<tagAns_Fun1056>(kCredit);
    EXPECT_EQ(std::tuple(Fen(summary.dTotalDebt), Fen(summary.dOtherDebt), Fen(summary.dMarketValue)),
              std::tuple(0, 0, 0));
    EXPECT_EQ(Fen(summary.dWithdrawable), Fen(summary.dTotalAssets)) << "what came in today was spent";
}

TEST_F(Paper, TodaysSaleProceedsBuyAtOnceButLeaveTheAccountOnlyTheNextDay)
{
    // For a credit account the limit is told in two answers, the funds and the summary, and both
    // must agree. Each use of this helper checks that as well.
    const auto withdrawable = [&](int type) {
        const double funds = First<tagAns_Fun1023_0>(type).dWithdrawable;
        if (type == kCredit) {
            EXPECT_EQ(Fen(First<tagAns_Fun1056>(kCredit).dWithdrawable), Fen(funds)) << "the summary says the same";
        }
        return Fen(funds);
    };
    // A negative amount takes cash out. The broker counts money in units of which kYuan make one
    // yuan, so the sum is rounded to whole units first.
    const auto moveOut = [&](int type, double yuan) {
        return broker->MoveCash(Account(type).szAcctNo.str(), -std::llround(yuan * practice::kYuan));
    };
    for (const int type : {kStock, kCredit}) {
        GiveShares(type, "600000", 1000);
        ASSERT_EQ(Refusal(Trade(SIDE_SELL, "600000", 500, 9.99, type)), "");
        // 4,995 less 5 of commission, 2.50 of stamp duty and 0.05 of transfer fee.
        EXPECT_EQ(Fen(First<tagAns_Fun1023_0>(type).dAvailable), Fen(kOpening + 4987.45)) << type;
        EXPECT_EQ(withdrawable(type), Fen(kOpening)) << type;
        // A purchase spends today's proceeds first, filled or still working.
        ASSERT_EQ(Refusal(Trade(SIDE_BUY, "600000", 300, 10.01, type)), "");
        // This order lies below the book and stays working. It freezes 990 yuan, 5 of commission
        // and 0.01 of transfer fee, or 995.01 in all. With the 3,008.03 already spent that is
        // still less than the day's 4,987.45, so the cash from before the sale remains untouched
        // and can all be withdrawn.
        ASSERT_EQ(Refusal(Trade(SIDE_BUY, "600000", 100, 9.9, type)), "");
        EXPECT_EQ(Fen(First<tagAns_Fun1023_0>(type).dAvailable), Fen(kOpening + 4987.45 - 3008.03 - 995.01)) << type;
        EXPECT_EQ(withdrawable(type), Fen(kOpening)) << type;
        EXPECT_THAT(moveOut(type, kOpening + 0.01).Reason(), HasSubstr("可取资金不足")) << type;
    }

    // The new day drops the working order and frees its 995.01, and yesterday's proceeds stop
    // being held back. The whole of the available cash may then leave, to the last fen.
    GoTo(kToday + 1);
    for (const int type : {kStock, kCredit}) {
        const double available = First<tagAns_Fun1023_0>(type).dAvailable;
        EXPECT_EQ(Fen(available), Fen(kOpening + 4987.45 - 3008.03)) << type;
        EXPECT_EQ(withdrawable(type), Fen(available)) << type;
        EXPECT_TRUE(moveOut(type, available)) << type;
    }
}

TEST_F(Paper, WhatAHoldingIsWorthFollowsItsLastPriceAndTheTerminalIsToldOfIt)
{
    // A new day opens on yesterday's close in the books; the first trade moves it, and the lists that the terminal
    // keeps show that at once, before anything of the account changes.
    for (const int type : {kStock, kCredit})
        GiveShares(type, "600000", 3000);
    ASSERT_EQ(Future('B', 'K', 1, 0), "");
    GoTo(kToday + 1);
    for (const int type : {kStock, kCredit})
        ASSERT_EQ(Fen(First<tagAns_Fun1023_1>(type).dMarketValue), Fen(30000)) << type;
    ASSERT_FALSE(Ask<tagAns_Fun1115_1>(kFutures).empty());

    quotes.SetPrice("600000", 12.07);
    quotes.SetPrice("IF2603", 3520);
    broker->Step();
    // Reads the lists that were pushed to the terminal, not a fresh answer of the broker: asking
    // would give the new value even if nobody had been told of it. 3,000 shares at 12.07 are
    // 36,210 yuan, in the position and in the funds.
    const auto valued = [&](int type) {
        const auto positions = Queries(type).Rows<tagAns_Fun1023_1>();
        const auto funds = Queries(type).FirstRow<tagAns_Fun1023_0>();
        return positions.size() == 1 && funds && Fen(positions[0].dMarketValue) == Fen(36210) &&
               Fen(funds->dMarketValue) == Fen(36210);
    };
    const auto margined = [&] {
        const auto contracts = Queries(kFutures).Rows<tagAns_Fun1115_1>();
        return contracts.size() == 1 && contracts[0].nLastPrice == PriceToInt(3520);
    };
    // The broker steps as it does on its own, and tells of prices alone every few seconds.
    EXPECT_TRUE(WaitUntil([&] {
        // The step is repeated inside the wait because news of prices alone is held back for some
        // seconds; a single step may fall within that pause and tell nothing.
        broker->Step();
        return valued(kStock) && valued(kCredit) && margined();
    })) << valued(kStock)
        << valued(kCredit) << margined();
}

/// What the terminal's default rates give for a trade: the commission, at least the least one, and the extra rate of
/// stocks (the transfer fee, and on a sale the stamp duty), in yuan.
double FeeAtDefaultRates(std::string_view code, char side, double amount)
{
    // The rates are in ten-thousandths. Codes that begin with 6 or 5 take the Shanghai rates and
    // the others the Shenzhen ones, so a Shanghai B share such as 900901 would be given the wrong
    // table; the caller leaves it out. The result is not rounded, which the caller does through
    // Fen.
    const FEERATEALLDATA defaults = DefaultFeeRates();
    const StockFeeRates& rates = code.starts_with('6') || code.starts_with('5') ? defaults.shanghai : defaults.shenzhen;
    const bool buy = side == SIDE_BUY;
    if (code.starts_with('5'))
        return std::max<double>(rates.minimumFee, amount * (buy ? rates.fundBuyRate : rates.fundSellRate) / 10000);
    // The least fee applies to the commission alone, and the extra rate comes on top of it. A
    // purchase for 1,001 yuan pays 5 and then 0.01, not 5 for both. Funds leave above, since they
    // have no extra rate.
    return std::max<double>(rates.minimumFee, amount * (buy ? rates.buyRate : rates.sellRate) / 10000) +
           amount * (buy ? rates.buyExtraRate : rates.sellExtraRate) / 10000;
}

TEST_F(Paper, ChargesWhatTheExchangesAndTheTerminalsDefaultRatesChargeToTheFen)
{
    // Commission 2.5 in 10,000, at least 5 yuan an order; A shares of both exchanges pay the transfer fee of 0.1 in
    // 10,000 either way, and stamp duty of 5 in 10,000 when sold; an ETF pays neither, a B share no transfer fee.
    struct Case {
        const char* code;
        char side;
        int quantity;
        double price, around;
        double amount, fee;
    };
    // Limits reach several levels into the book, so that one order has several fills. 2,500 shares
    // up to 10.03 take 1,000 at 10.01, 1,000 at 10.02 and 500 at 10.03, or 25,045 yuan; the fee of
    // 6.26 and 0.25 is reckoned on that total, though it is charged fill by fill.
    const Case cases[] = {
        {"600000", SIDE_BUY, 2500, 10.03, 10, 25045, 6.26 + 0.25},
        {"600000", SIDE_BUY, 100, 10.01, 10, 1001, 5 + 0.01},
        {"600000", SIDE_SELL, 2500, 9.97, 10, 24955, 6.24 + 0.25 + 12.48},
        {"000001", SIDE_BUY, 1200, 20.02, 20, 24014, 6.00 + 0.24},
        {"000001", SIDE_SELL, 1200, 19.98, 20, 23986, 6.00 + 0.24 + 11.99},
        {"510050", SIDE_BUY, 5000, 5.005, 5, 25015, 6.25},
        {"510050", SIDE_SELL, 5000, 4.995, 5, 24985, 6.25},
        {"900901", SIDE_SELL, 2500, 9.97, 10, 24955, 6.24 + 12.48},
    };
    quotes.Add("SH", "900901", "浦江Ｂ股", SecurityType::BShare, 10);
    // At 5 yuan the five levels of the ETF are worth more than what the least commission is the rate of.
    quotes.Edit("510050", [](stock_hq& quote) {
        quote[Field::PreviousClose] = 5;
        quote[Field::UpperLimit] = 5.5;
        quote[Field::LowerLimit] = 4.5;
    });
    for (const Case& trade : cases) {
        const std::string what = Format("%s %c %d", trade.code, trade.side, trade.quantity);
        quotes.SetPrice(trade.code, trade.around);  // a fresh book, a level of 1,000 at each tick
        broker->Step();
        if (trade.side == SIDE_SELL)
            GiveShares(kStock, trade.code, trade.quantity);
        // Read after the shares have been put in and before the order, so that the change at the
        // end is the work of this one trade. The count of deals on the next line serves the same
        // end: only rows added after it are summed.
        const std::int64_t before = Fen(First<tagAns_Fun1023_0>(kStock).dBalance);
        const std::size_t dealt = Ask<tagAns_Fun1027>(kStock).size();
        ASSERT_EQ(Refusal(Trade(trade.side, trade.code, trade.quantity, trade.price)), "") << what;

        const auto deals = Ask<tagAns_Fun1027>(kStock);
        std::int64_t quantity = 0, amount = 0, fee = 0;
        for (std::size_t n = dealt; n < deals.size(); ++n) {
            quantity += deals[n].nDealQty;
            amount += Fen(deals[n].dDealAmount);
            fee += Fen(deals[n].dFee);
        }
        EXPECT_EQ(std::tuple(quantity, amount), std::tuple(trade.quantity, Fen(trade.amount))) << what;
        EXPECT_EQ(fee, Fen(trade.fee)) << what;
        // The terminal's rates do not tell B shares apart.
        if (!std::string_view(trade.code).starts_with("900")) {
            EXPECT_EQ(fee, Fen(FeeAtDefaultRates(trade.code, trade.side, trade.amount))) << what;
        }
        // What the account pays, negative when it receives: a sale's fee less its amount. One
        // comparison below then serves both sides.
        const std::int64_t paid = trade.side == SIDE_BUY ? amount + fee : fee - amount;
        EXPECT_EQ(Fen(First<tagAns_Fun1023_0>(kStock).dBalance), before - paid) << what;
    }
}

// The rule binds short sales and no other sale. At a last price of 10 the bid is 9.99, so a short
// sale cannot take the best bid at once; priced at 10 it is accepted and has to wait.
TEST_F(Paper, AShortSaleIsPricedNoLowerThanTheLastTradeOrBeforeItThePreviousClose)
{
    const auto shortSale = [&](double price) { return Credit('S', CREDIT_LENDING_SELL, 100, price); };
    // The book is a tick either side of the last trade.
    EXPECT_EQ(shortSale(9.99), "融券卖出价格不能低于最新成交价10元");
    EXPECT_EQ(shortSale(10), "") << "at the last price it waits for a bid";
    EXPECT_EQ(+First<tagAns_Fun1025>(kCredit).nDealQty, 0);

    // Before the day's first trade the previous close stands in for it.
    quotes.Edit("600000", [](stock_hq& quote) {
        // With no volume there has been no trade today, and the price in the quote is then treated
        // and named as the previous close. The refusal has to say so, and not speak of a last
        // trade.
        quote.rawVolume = 0;
        quote[Field::Volume] = 0;
        quote[Field::Last] = 10.05;
    });
    EXPECT_EQ(shortSale(10.04), "融券卖出价格不能低于前收盘价10.05元");
    // The price that a short sale was refused for passes here. The order fails only because there
    // are no shares to sell, and that different reason shows that the price rule was not applied.
    EXPECT_EQ(Credit('S', CREDIT_SELL_TO_REPAY, 100, 9.99), "可用数量不足，最多可委托0") << "only short sales";
}

// Margin stays at the opening price while the profit follows the quote. Two contracts sold at
// 3,499.8 hold 2 × 3,499.8 × 300 × 12 % = 251,985.60. At 3,490 they have gained 9.8 × 300 × 2 =
// 5,880, and opening them cost 48.30.
TEST_F(Paper, MarginsFuturesAndSettlesTheDifference)
{
    EXPECT_EQ(Future('S', 'K', 2, 3499.8), "");
    EXPECT_THAT(Future('B', 'P', 3, 3500), HasSubstr("最多可委托2"));
    EXPECT_THAT(Future('B', 'K', 100, 3500), HasSubstr("资金不足"));
    quotes.SetPrice("IF2603", 3490);
    auto funds = First<tagAns_Fun1115_0>(kFutures);
    EXPECT_EQ(Fen(funds.dMargin), Fen(251985.6));
    EXPECT_EQ(Fen(funds.dEquity), Fen(kOpening + 5880 - 48.3));

    // Closing at the market buys at the offer, which is a tick of 0.2 above the last price:
    // 3,490.2. The profit realised is therefore 9.6 × 600 = 5,760 and not the 5,880 shown before.
    EXPECT_EQ(Future('B', 'P', 2, 0), "");
    funds = First<tagAns_Fun1115_0>(kFutures);
    EXPECT_EQ(std::tuple(Fen(funds.dCloseProfit), Fen(funds.dMargin)), std::tuple(Fen(5760), 0));
    EXPECT_THAT(First<tagAns_Fun1116>(kFutures, SettlementParam{kToday, kToday}).szStatement.str(),
                HasSubstr("平仓盈亏：5760.00"));

    quotes.SetPrice("IF2603", 3495);
    // The order is larger than all that the book offers: 50 contracts fill and the other 10 are
    // cancelled at once. The limit order after it lies below the book, rests, and can be
    // cancelled.
    EXPECT_EQ(Future('B', 'K', 60, 0), "");
    EXPECT_EQ(+Ask<tagAns_Fun1113>(kFutures).back().nCancelQty, 10) << "a market order does not rest";
    Future('B', 'K', 1, 3400);
    EXPECT_EQ(Refusal(Order(kFutures, FUN_FUT_CANCEL, MakeCancel(First<tagAns_Fun1120>(kFutures)))), "");
}

// The futures front is a second door to the terminal's accounts: it joins their sessions and hears of their changes.
TEST_F(Paper, ASecondDoorSharesTheSessionOfALoggedInAccountAndHearsOfItsChanges)
{
    // Collects the accounts that it hears of without a lock. The test therefore reads the list
    // only after WaitForSaves, when the broker has no more to tell of the orders sent so far.
    struct Door : IBrokerListener {
        std::vector<std::string> changed;
        void OnAccountChanged(std::string_view account) override { changed.emplace_back(account); }
        void OnConnection(std::string_view, bool) override {}
    } door;
    const std::string futures = "88020001";
    ASSERT_FALSE(broker->Session(futures).holders.empty()) << "the terminal has logged it in";
    // Join must leave this session number as it is, since the terminal's reports and requests
    // belong to that session. An account number that the broker does not know is refused.
    const auto session = broker->Session(futures).account.session;
    ASSERT_TRUE(broker->Join(futures));
    EXPECT_EQ(broker->Session(futures).account.session, session) << "the terminal's session goes on";
    EXPECT_FALSE(broker->Join("99999999"));

    broker->AddListener(&door);
    EXPECT_EQ(Future('S', 'K', 1, 3499.8), "");
    // Listeners hear of a change once it is saved, behind the order's answer. Without this wait
    // the list could still be empty here, or change while it is being read.
    broker->WaitForSaves();
    EXPECT_THAT(door.changed, testing::Contains(futures));
    EXPECT_EQ(Ask<tagAns_Fun1113>(kFutures).size(), 1u) << "the terminal still hears of its orders";
    // The listener is a local object, so it must be taken off before the test ends. The count
    // taken afterwards shows that a later order reaches it no more.
    broker->RemoveListener(&door);
    const std::size_t heard = door.changed.size();
    EXPECT_EQ(Future('S', 'K', 1, 3499.8), "");
    broker->WaitForSaves();
    EXPECT_EQ(door.changed.size(), heard);
}

// A trading program outside the terminal reaches the terminal's own paper futures accounts through the front, whose
// login leaves the terminal's session and its reports alone.
TEST_F(Paper, TheFuturesFrontTradesTheTerminalsAccountsBesideIt)
{
    const std::string futures = "88020001";
    EXPECT_EQ(Future('S', 'K', 1, 3499.8), "");
    broker->WaitForSaves();
    const auto session = broker->Session(futures).account.session;
    const std::size_t reported = broker->Reports(futures).size();
    ASSERT_EQ(reported, 1u);

    const unsigned short port = test::FreePort();
    practice::ctp::CtpFront front({.port = port, .broker = broker, .password = "practice"});
    ASSERT_TRUE(front.Start());
    // The callbacks come from the API's own thread while the test waits on another, hence the
    // atomics.
    struct Program : ctp::TraderSpi {
        std::atomic<bool> connected = false, loggedIn = false;
        std::atomic<int> failure = 0;
        void OnFrontConnected() override { connected = true; }
        void OnRspUserLogin(const ctp::RspUserLogin*, const ctp::RspInfo* info, int, bool) override
        {
            // The error is stored before the flag is raised. The test waits for the flag and then
            // reads the error, so with the order reversed it could read the 0 from the start and
            // miss a refused login.
            failure = info ? info->errorId : 0;
            loggedIn = true;
        }
    } program;
    ctp::TraderApi* api = ctp::CreateTraderApi(PathText(DataPath("front")));
    // The callback object and the address have to be registered before Init, which starts
    // connecting. The login request has to wait in turn until the connection is reported.
    api->RegisterSpi(&program);
    api->RegisterFront(Format("tcp://127.0.0.1:%d", port));
    api->Init();
    ASSERT_TRUE(WaitUntil([&] { return program.connected.load(); }));
    ctp::ReqUserLogin login;
    login.brokerId = broker->Session(futures).account.szAcctCode.view();
    login.userId = futures;
    login.password = "practice";
    api->ReqUserLogin(login, 1);
    ASSERT_TRUE(WaitUntil([&] { return program.loggedIn.load(); }));
    EXPECT_EQ(program.failure, 0);
    EXPECT_EQ(front.Logins(), 1);

    EXPECT_EQ(broker->Session(futures).account.session, session) << "the terminal's session goes on";
    EXPECT_EQ(broker->Reports(futures).size(), reported) << "and the terminal hears of its orders";
    // Ends the client while its callback object and the front still exist. Both are locals of this
    // test, and a callback that came after they were gone would reach a destroyed object.
    api->Release();
    // The sockets' threads end while the window system still runs.
    CVZNetWorkClient::UnInit();
}

// The front's first quote of a day makes that day's whole market: while no program trades through it, the terminal's
// futures orders make none.
TEST_F(Paper, TheFuturesFrontMakesNoMarketWhileNoProgramTradesThroughIt)
{
    // Adds what ordinary allocations use and what large blocks mapped on their own use. Large
    // tables are counted in the second figure alone, so the first would not show them.
    const auto heapInUse = [] {
        const auto heap = mallinfo2();
        return heap.uordblks + heap.hblkhd;
    };
    practice::ctp::CtpFront front({.port = test::FreePort(), .stockCount = 5000, .broker = broker});
    ASSERT_TRUE(front.Start());
    // Measured after the front has started, so that its own start does not count. The market that
    // must not appear would take more than 32 MiB, far above what one order and its saving
    // allocate.
    const std::size_t before = heapInUse();
    EXPECT_EQ(Future('S', 'K', 1, 3499.8), "");
    broker->WaitForSaves();
    constexpr std::size_t kMarket = 32 << 20;
    // Passing means that nothing happened, so a good run uses up the whole time limit. A shorter
    // limit would make the test quicker but could end before a market made in the background had
    // grown.
    EXPECT_FALSE(WaitUntil([&] { return heapInUse() > before + kMarket; }, 5000));
}

TEST_F(Paper, ACloseOfTodaysTakesOnlyWhatWasOpenedTodayAndAPlainCloseTakesYesterdaysFirst)
{
    EXPECT_EQ(Future('B', 'K', 3, 0), "");
    GoTo(kToday + 1);
    EXPECT_EQ(Future('B', 'K', 2, 0), "");
    // Held in all, opened today, and of today's the part that can still be closed. The third
    // figure falls as soon as a close is working, while the first two fall only with a fill.
    const auto position = [&] {
        const auto row = First<tagAns_Fun1115_1>(kFutures);
        return std::tuple(+row.nHoldQty, +row.nTodayQty, +row.nTodayAvailQty);
    };
    EXPECT_EQ(position(), std::tuple(5, 2, 2));
    EXPECT_THAT(Future('S', 'p', 3, 0), HasSubstr("最多可委托2")) << "yesterday's three are not today's";

    // A resting plain close of four takes yesterday's three and one of today's.
    EXPECT_EQ(Future('S', 'P', 4, 3600), "");
    EXPECT_EQ(position(), std::tuple(5, 2, 1));
    EXPECT_THAT(Future('S', 'p', 2, 0), HasSubstr("最多可委托1"));
    EXPECT_EQ(Refusal(Order(kFutures, FUN_FUT_CANCEL, MakeCancel(First<tagAns_Fun1120>(kFutures)))), "");

    // The cancel before this gives back the one contract of today's that the resting close had
    // reserved, so both can be closed now. Yesterday's three stay, and are beyond the reach of a
    // further close of today's.
    EXPECT_EQ(Future('S', 'p', 2, 0), "");
    EXPECT_EQ(position(), std::tuple(3, 0, 0));
    EXPECT_EQ(Ask<tagAns_Fun1113>(kFutures).back().cOpenClose, OFFSET_CLOSE_TODAY) << "the order says what it closed";
    EXPECT_EQ(Ask<tagAns_Fun1121>(kFutures).back().cOpenClose, OFFSET_CLOSE_TODAY);
    EXPECT_THAT(Future('S', 'p', 1, 0), HasSubstr("最多可委托0"));
    EXPECT_EQ(Future('S', 'P', 3, 0), "") << "a plain close still takes yesterday's";
    EXPECT_TRUE(Ask<tagAns_Fun1115_1>(kFutures).empty());
}

// Unlike the index futures, where a plain close runs on from yesterday's contracts into today's, a
// plain close here reaches yesterday's only. With three of yesterday's and two of today's, a plain
// close of four is refused although five are held.
TEST_F(Paper, ShanghaisFuturesCloseTodaysAndYesterdaysApartAndNeverOneForTheOther)
{
    quotes.Add("SHF", "cu2702", "沪铜2702", SecurityType::IndexFuture, 76000);
    // Positions that are transferred in count as yesterday's. The last argument of the second call
    // makes a short position, which gives the test something to close with a buy.
    ASSERT_TRUE(broker->TransferIn(Account(kFutures).szAcctNo, {TRADE_MARKET_COMMODITY, "cu2702"}, 3));
    ASSERT_TRUE(broker->TransferIn(Account(kFutures).szAcctNo, {TRADE_MARKET_COMMODITY, "cu2702"}, 1, true));
    const auto shanghai = [&](char side, char offset, int quantity) {
        return Refusal(Order(
            kFutures, FUN_FUT_ORDER,
            FuturesOrderParam{"cu2702", "SHF", "", quantity, 0, side, offset, HEDGE_SPECULATION, PRICE_TYPE_MARKET}));
    };
    EXPECT_EQ(shanghai('B', 'K', 2), "");
    // Finds the long row by its side, since the short position is listed too. With no long row it
    // gives zeros and does not fail.
    const auto longs = [&] {
        for (const auto& row : Ask<tagAns_Fun1115_1>(kFutures))
            if (row.cDirection == SIDE_BUY) {
                EXPECT_EQ(row.cMarket, TRADE_MARKET_COMMODITY);
                return std::tuple(+row.nHoldQty, +row.nTodayQty);
            }
        return std::tuple(0, 0);
    };
    EXPECT_EQ(longs(), std::tuple(5, 2));
    // Each close names its part, as the exchange takes them: the three of yesterday are not today's, nor the reverse.
    EXPECT_THAT(shanghai('S', 'p', 3), HasSubstr("最多可委托2"));
    EXPECT_THAT(shanghai('S', 'P', 4), HasSubstr("最多可委托3"));
    EXPECT_THAT(shanghai('B', 'p', 1), HasSubstr("最多可委托0")) << "the short position is yesterday's";
    EXPECT_EQ(shanghai('S', 'p', 2), "");
    EXPECT_EQ(shanghai('S', 'P', 3), "");
    EXPECT_EQ(shanghai('B', 'P', 1), "");
    EXPECT_TRUE(Ask<tagAns_Fun1115_1>(kFutures).empty());
    const auto orders = Ask<tagAns_Fun1113>(kFutures);
    EXPECT_EQ(orders.back().cExchangeKind, EXCHANGE_KIND_SHANGHAI) << "the order says where it went";
}

// A resting exchange still takes orders but matches none. A limit order waits for trading to
// resume; a market order cannot wait and is cancelled. An index future sent at the same moment
// fills, so the pause belongs to the exchange and not to the broker as a whole.
TEST_F(Paper, WhileShanghaisFuturesRestAnOrderWaitsAndFillsOnceTradingResumes)
{
    quotes.Add("SHF", "cu2702", "沪铜2702", SecurityType::IndexFuture, 76000);
    const auto buy = [&](int quantity, double price) {
        return Refusal(Order(kFutures, FUN_FUT_ORDER,
                             FuturesOrderParam{"cu2702", "SHF", "", quantity, PriceToInt(price), SIDE_BUY, OFFSET_OPEN,
                                               HEDGE_SPECULATION, price > 0 ? '\0' : PRICE_TYPE_MARKET}));
    };
    // Adds up the contracts of a code over sides and hedge flags; the test holds long ones only.
    // None held gives 0.
    const auto held = [&](std::string_view code) {
        int contracts = 0;
        for (const auto& [held, side, hedge, quantity] : FuturesPositions())
            contracts += held == code ? quantity : 0;
        return contracts;
    };

    // The morning's quarter-hour pause, and the afternoon's later start: the financial futures trade through both.
    for (const auto& [resting, resumed] : {std::pair{102000, 103003}, {131500, 133003}}) {
        SCOPED_TRACE(resting);
        // Counted anew for each pause, because the contracts of the first round are still held in
        // the second.
        const int before = held("cu2702"), indexBefore = held("IF2603");
        Clock::Freeze({kToday, resting});
        EXPECT_EQ(buy(1, 76100), "") << "the exchange takes orders while it rests";
        EXPECT_EQ(buy(1, 0), "");
        EXPECT_EQ(+Ask<tagAns_Fun1113>(kFutures).back().nCancelQty, 1) << "a market order finds nothing to take";
        EXPECT_EQ(Future('B', 'K', 1, 0), "");
        broker->Step();
        EXPECT_EQ(held("cu2702"), before);
        EXPECT_EQ(held("IF2603"), indexBefore + 1);
        // Of the two copper orders only the limit order is still working; the market order has
        // gone. After trading resumes the list must be empty and exactly one contract added.
        ASSERT_EQ(Ask<tagAns_Fun1120>(kFutures).size(), 1u);

        Clock::Freeze({kToday, resumed});
        broker->Step();
        EXPECT_EQ(held("cu2702"), before + 1);
        EXPECT_TRUE(Ask<tagAns_Fun1120>(kFutures).empty());
    }
}

// The moment of the close itself is already closed: an order at 14:59:59 is taken, one at 15:00:00
// is refused. The check is made for each contract's exchange, so the index future still fills at
// 15:00:00 and is refused from 15:15:00.
TEST_F(Paper, AfterItsExchangeClosesAFuturesOrderIsRefusedAndOneStillWorkingFillsNoMore)
{
    quotes.Add("SHF", "cu2702", "沪铜2702", SecurityType::IndexFuture, 76000);
    const auto copper = [&] {
        return Refusal(Order(
            kFutures, FUN_FUT_ORDER,
            FuturesOrderParam{"cu2702", "SHF", "", 1, 0, SIDE_BUY, OFFSET_OPEN, HEDGE_SPECULATION, PRICE_TYPE_MARKET}));
    };
    constexpr std::string_view kClosed = "该合约已收市，不能委托";

    // Shanghai's commodities close at 15:00, the index futures a quarter of an hour later.
    Clock::Freeze({kToday, 145959});
    EXPECT_EQ(copper(), "");
    EXPECT_EQ(Future('B', 'K', 1, 3400), "") << "rests below the book";
    Clock::Freeze({kToday, 150000});
    EXPECT_EQ(copper(), kClosed);
    EXPECT_EQ(Future('B', 'K', 1, 0), "");
    Clock::Freeze({kToday, 151500});
    EXPECT_EQ(copper(), kClosed);
    EXPECT_EQ(Future('B', 'K', 1, 0), kClosed);
    EXPECT_EQ(MostToOpen("IF2603", SIDE_BUY), 0) << "nothing can be ordered";

    // The closing book stands after the close, and an order left working must not meet it.
    quotes.SetPrice("IF2603", 3390);
    broker->Step();
    ASSERT_EQ(Ask<tagAns_Fun1120>(kFutures).size(), 1u);
    EXPECT_EQ(+Ask<tagAns_Fun1120>(kFutures).front().nDealQty, 0);

    // The next day's orders are taken again.
    GoTo(kToday + 1);
    EXPECT_EQ(copper(), "");
}

// Walks through the hours of two exchanges, sending a limit and a market order at each moment.
// Copper is priced at a tenth because the contracts pile up: at 76,000 one would hold 76,000 × 300
// × 12 % = 2,736,000 yuan of margin and the cash would last for three, while the table has five of
// them filled.
TEST_F(Paper, EachFuturesExchangeTakesOrdersAndMatchesThemOnlyInItsOwnHours)
{
    // Cheap enough for a dozen contracts of each.
    quotes.Add("SHF", "cu2702", "沪铜2702", SecurityType::IndexFuture, 7600);
    struct Contract {
        const char* market;
        const char* code;
        double crossing;  ///< a price above the whole book
    };
    constexpr Contract kIndex{"CF", "IF2603", 3510}, kCopper{"SHF", "cu2702", 7610};
    // What the two orders of a moment come to. Book: both fill at once. Nothing: both are taken,
    // but the limit order waits and the market order is cancelled. Refusal: both are turned away.
    enum class Meets { Book, Nothing, Refusal };
    struct Moment {
        Contract contract;
        int date, time;
        Meets meets;
        int resumes = 0;  ///< when an order that waits is matched
    };
    constexpr int kHongKongHalfDay = 20261224;
    const Moment moments[] = {
        {kCopper, kToday, 85900, Meets::Nothing, 90000},
        {kIndex, kToday, 90000, Meets::Nothing, 91500},
        {kCopper, kToday, 102000, Meets::Nothing, 103000},
        {kIndex, kToday, 102000, Meets::Book},
        {kIndex, kToday, 113000, Meets::Nothing, 130000},
        {kCopper, kToday, 131500, Meets::Nothing, 133000},
        {kIndex, kToday, 145959, Meets::Book},
        {kCopper, kToday, 150000, Meets::Refusal},
        {kIndex, kToday, 150000, Meets::Book},
        {kIndex, kToday, 151500, Meets::Refusal},
        // Hong Kong's half day is a whole day on the mainland.
        {kIndex, kHongKongHalfDay, 120000, Meets::Nothing, 130000},
        {kCopper, kHongKongHalfDay, 143000, Meets::Book},
        {kIndex, kHongKongHalfDay, 151000, Meets::Book},
        {kIndex, kHongKongHalfDay, 151500, Meets::Refusal},
    };
    const auto buy = [&](const Contract& contract, double price) {
        return Refusal(Order(kFutures, FUN_FUT_ORDER,
                             FuturesOrderParam{contract.code, contract.market, "", 1, PriceToInt(price), SIDE_BUY,
                                               OFFSET_OPEN, HEDGE_SPECULATION, price > 0 ? '\0' : PRICE_TYPE_MARKET}));
    };
    const auto held = [&](std::string_view code) {
        int contracts = 0;
        for (const auto& [held, side, hedge, quantity] : FuturesPositions())
            contracts += held == code ? quantity : 0;
        return contracts;
    };

    for (const auto& [contract, date, time, meets, resumes] : moments) {
        SCOPED_TRACE(Format("%s at %d %06d", contract.code, date, time));
        if (date != kToday)
            GoTo(date);
        // Counted after any change of day and before the orders, so the increases checked below
        // belong to this moment alone. Contracts from earlier rows of the table are still held.
        const int before = held(contract.code);
        Clock::Freeze({date, time});
        if (meets == Meets::Refusal) {
            EXPECT_EQ(buy(contract, contract.crossing), "该合约已收市，不能委托");
            EXPECT_EQ(buy(contract, 0), "该合约已收市，不能委托");
            continue;
        }
        EXPECT_EQ(buy(contract, contract.crossing), "");
        EXPECT_EQ(buy(contract, 0), "");
        const bool matched = meets == Meets::Book;
        // A market order in a pause is taken and then cancelled whole, so the last order of the
        // list shows one contract cancelled. It is the last because the limit order was sent
        // before it.
        EXPECT_EQ(+Ask<tagAns_Fun1113>(kFutures).back().nCancelQty, matched ? 0 : 1) << "a market order that waits";
        broker->Step();
        EXPECT_EQ(held(contract.code), before + (matched ? 2 : 0));
        EXPECT_EQ(Ask<tagAns_Fun1120>(kFutures).size(), matched ? 0u : 1u);
        if (matched)
            continue;
        Clock::Freeze({date, resumes});
        broker->Step();
        EXPECT_EQ(held(contract.code), before + 1) << "the limit order is matched as trading starts";
        EXPECT_TRUE(Ask<tagAns_Fun1120>(kFutures).empty());
    }
}

// Sends one order at each moment, so the running index finds it in the day's list. The clock is
// once set back a second, from 13:00:00 to 12:59:59, to test the edge of the lunch break after an
// order has been seen to fill at its end.
TEST_F(Paper, TheStockExchangesMatchNothingBeforeTheOpenOverLunchOrAfterTheClose)
{
    struct Moment {
        int time;
        bool matched;
        int resumes = 0;  ///< when an order that waits is matched; 0 while it waits for the day's end
    };
    const Moment moments[] = {
        {91500, false, 93000},   {100000, true}, {113000, false, 130000},
        {125959, false, 130000}, {145959, true}, {150000, false},
    };
    const auto dealt = [&](std::size_t order) { return +Ask<tagAns_Fun1024>(kStock).at(order).nDealQty; };
    for (std::size_t order = 0; const auto& [time, matched, resumes] : moments) {
        SCOPED_TRACE(time);
        Clock::Freeze({kToday, time});
        EXPECT_EQ(Refusal(Trade(SIDE_BUY, "600000", 100, 10.02)), "") << "above the whole book";
        broker->Step();
        EXPECT_EQ(dealt(order), matched ? 100 : 0);
        if (!matched) {
            // Without a time to resume, the clock goes to 15:30 and the order must still be
            // unfilled: a day that has closed does not match it late.
            Clock::Freeze({kToday, resumes ? resumes : 153000});
            broker->Step();
            EXPECT_EQ(dealt(order), resumes ? 100 : 0);
        }
        ++order;
    }
    // What waited for the session met the book as the orders sent during it did, not at its own limit.
    const auto orders = Ask<tagAns_Fun1024>(kStock);
    const int bookPrice = orders.at(1).nDealAvgPrice;
    EXPECT_LT(bookPrice, PriceToInt(10.02));
    // Orders 0, 2 and 3 waited and order 1 met the book at once. The fills of 100 shares each stay
    // within the 1,000 at the best offer, so all of them share one price although no new quote
    // came in.
    for (const std::size_t waited : {0, 2, 3})
        EXPECT_EQ(+orders.at(waited).nDealAvgPrice, bookPrice) << moments[waited].time;
}

// An order left from before the open must not be filled at its own limit merely because the
// session has begun. While the book has no offers nothing may be dealt; the first offers then give
// the price.
TEST_F(Paper, AnOrderThatWaitedMeetsTheFirstOffersOfTheSessionNotAnEmptyBook)
{
    Clock::Freeze({kToday, 91500});
    EXPECT_EQ(Refusal(Trade(SIDE_BUY, "600000", 100, 10.02)), "");
    broker->Step();
    // The session has started, but no offers have come in yet.
    quotes.Edit("600000", [](stock_hq& quote) { quote.book.ask = {}; });
    Clock::Freeze({kToday, 93000});
    broker->Step();
    EXPECT_EQ(+Ask<tagAns_Fun1024>(kStock).at(0).nDealQty, 0);
    quotes.SetPrice("600000", 9.95);
    broker->Step();
    const tagAns_Fun1024 order = Ask<tagAns_Fun1024>(kStock).at(0);
    EXPECT_EQ(+order.nDealQty, 100);
    EXPECT_LT(+order.nDealAvgPrice, PriceToInt(10.02)) << "at the offer, not at its own limit";
}

// Two contract months are quoted, the later one added first, so picking the nearest cannot rest on
// the order of the list. The position is given at a login after it has been asked for, and a
// further login must not give it again.
TEST_F(Paper, TheSecondBrokersFuturesAccountCarriesShanghaiCopperFromBeforeTheFirstDay)
{
    quotes.Add("SHF", "cu2604", "沪铜2604", SecurityType::IndexFuture, 76500);
    quotes.Add("SHF", "cu2603", "沪铜2603", SecurityType::IndexFuture, 76000);
    // Settled yesterday below where it trades now.
    quotes.Edit("cu2603", [](stock_hq& quote) { quote[Field::PreviousSettlement] = 75800; });
    const std::string carrying = AccountsOf(kFutures).at(1)->szAcctNo.str();
    // Asks for an account by its number, because the helpers of the fixture ask for the first
    // account of a type. The rows are returned right after Submit, so this counts on the query
    // being answered before Submit returns.
    const auto positions = [&](const std::string& account) {
        std::vector<std::tuple<std::string, int, int, double>> rows;
        broker->Submit({account, FUN_FUT_FUNDS_AND_POSITIONS}, [&](const BrokerAnswer& answer) {
            for (const auto& row :
                 ByteReader(answer.positions.Joined()).ReadArray<tagAns_Fun1115_1>(answer.positions.Count()))
                rows.emplace_back(row.szCode.str(), +row.nHoldQty, +row.nTodayQty, PriceFromInt(row.nCostPrice));
        });
        return rows;
    };
    using Row = std::tuple<std::string, int, int, double>;
    ASSERT_TRUE(broker->Login(carrying));
    EXPECT_TRUE(positions(carrying).empty()) << "none unless asked for";
    broker->CarryFuturesOver("cu");
    ASSERT_TRUE(broker->Login(carrying));
    EXPECT_THAT(positions(carrying), ElementsAre(Row{"cu2603", 2, 0, 75800}))
        << "the nearest month, none of it today's, at yesterday's settlement";
    // Valued at the settlement of 75,800, two contracts hold 5,457,600 yuan of margin and leave
    // 4,542,400 available. No fee and no profit are booked, since the contracts were not traded
    // here.
    broker->Submit({carrying, FUN_FUT_FUNDS_AND_POSITIONS}, [&](const BrokerAnswer& answer) {
        const auto funds = ByteReader(answer.rows.Joined()).Read<tagAns_Fun1115_0>();
        // 12 % of two contracts of 300 at 75,800, held as for any position kept overnight.
        EXPECT_EQ(Fen(funds.dMargin), Fen(2 * 75800 * 300 * 0.12));
        EXPECT_EQ(Fen(funds.dAvailable), Fen(kOpening - 2 * 75800 * 300 * 0.12));
    });
    ASSERT_TRUE(broker->Login(carrying));
    EXPECT_THAT(positions(carrying), ElementsAre(Row{"cu2603", 2, 0, 75800})) << "given once";
    EXPECT_TRUE(Ask<tagAns_Fun1115_1>(kFutures).empty()) << "the first broker's account starts empty";
}

// The login comes before there is anything to carry, so the request has to stay open. The step
// after the first copper quote fulfils it, without another login, and later steps must not do so
// again.
TEST_F(Paper, CopperQuotedOnlyAfterTheLoginIsCarriedOnceItIs)
{
    broker->CarryFuturesOver("cu");
    const std::string carrying = AccountsOf(kFutures).at(1)->szAcctNo.str();
    ASSERT_TRUE(broker->Login(carrying));
    const auto held = [&] {
        int contracts = 0;
        broker->Submit({carrying, FUN_FUT_FUNDS_AND_POSITIONS}, [&](const BrokerAnswer& answer) {
            for (const auto& row :
                 ByteReader(answer.positions.Joined()).ReadArray<tagAns_Fun1115_1>(answer.positions.Count()))
                contracts += row.nHoldQty;
        });
        return contracts;
    };
    broker->Step();
    EXPECT_EQ(held(), 0) << "no copper is quoted yet";
    quotes.Add("SHF", "cu2603", "沪铜2603", SecurityType::IndexFuture, 76000);
    broker->Step();
    EXPECT_EQ(held(), 2);
    broker->Step();
    EXPECT_EQ(held(), 2) << "given once";
}

// A position is told apart by contract, side and hedge flag together. A close reaches only the
// position with its own flag: with one speculative and four hedging contracts held, a speculative
// close of two is refused.
TEST_F(Paper, SpeculativeHedgingAndArbitragePositionsInOneContractAreKeptApart)
{
    // Gives the contract an expiry of 20 March 2026, which the end of the test relies on: the
    // clock goes on to 23 March, past it, and the two positions still open are delivered.
    quotes.Edit("IF2603", [](stock_hq& quote) { quote.contract = OPTION_CONTRACT_INFO{.expiryDate = 20260320}; });
    EXPECT_EQ(Future('B', 'K', 4, 0, "IF2603", HEDGE_HEDGING), "");
    EXPECT_EQ(Future('B', 'K', 1, 0), "");
    EXPECT_EQ(Future('S', 'K', 2, 0, "IF2603", HEDGE_ARBITRAGE), "");
    using Row = std::tuple<std::string, char, char, int>;
    EXPECT_THAT(FuturesPositions(),
                ElementsAre(Row{"IF2603", 'B', HEDGE_SPECULATION, 1}, Row{"IF2603", 'B', HEDGE_HEDGING, 4},
                            Row{"IF2603", 'S', HEDGE_ARBITRAGE, 2}));

    // Each closes only itself, today's too.
    EXPECT_THAT(Future('S', 'P', 2, 0), HasSubstr("最多可委托1"));
    EXPECT_THAT(Future('S', 'p', 5, 0, "IF2603", HEDGE_HEDGING), HasSubstr("最多可委托4"));
    EXPECT_THAT(Future('B', 'P', 1, 0, "IF2603", HEDGE_HEDGING), HasSubstr("最多可委托0"));
    EXPECT_EQ(Future('S', 'P', 3, 0, "IF2603", HEDGE_HEDGING), "");
    EXPECT_EQ(Future('B', 'p', 2, 0, "IF2603", HEDGE_ARBITRAGE), "");
    EXPECT_THAT(FuturesPositions(),
                ElementsAre(Row{"IF2603", 'B', HEDGE_SPECULATION, 1}, Row{"IF2603", 'B', HEDGE_HEDGING, 1}));

    // Contracts that expire are delivered in each position with its own flag, in the statement of the last day that
    // the broker saw before their expiry; the new day has no fills of them.
    GoTo(20260323);
    EXPECT_TRUE(FuturesPositions().empty());
    EXPECT_TRUE(Ask<tagAns_Fun1121>(kFutures).empty());
    const std::string statement = First<tagAns_Fun1116>(kFutures, SettlementParam{kToday, kToday}).szStatement.str();
    // Laid out with the widths that the statement uses, so that price and quantity are matched
    // within one line. Both deliveries look the same, hence the second search one character after
    // the first hit.
    const std::string delivered = Format("卖交割 %9.2f%6d", 3500.0, 1);
    const auto first = statement.find(delivered);
    ASSERT_NE(first, std::string::npos) << statement;
    EXPECT_NE(statement.find(delivered, first + 1), std::string::npos) << "one for each flag";
}

// Closing contracts of the same day costs ten times the usual rate. Which rate applies follows
// from the contracts that the close takes, not from the offset that the order names: the last
// plain close pays the higher one because yesterday's two are used up by then.
TEST_F(Paper, ClosingTheSameDaysIndexFuturesPaysTheHigherRateAndTheStatementShowsIt)
{
    EXPECT_EQ(Future('B', 'K', 2, 0), "");
    GoTo(kToday + 1);
    EXPECT_EQ(Future('B', 'K', 2, 0), "");
    const double bought = 3500.2 * 300, sold = 3499.8 * 300;
    const auto fees = [&] { return Fen(First<tagAns_Fun1115_0>(kFutures).dFees); };
    const std::tuple<char, int, double> closes[] = {
        {'p', 1, sold * 0.00023},       // of today's
        {'P', 2, 2 * sold * 0.000023},  // yesterday's two, which a plain close takes first
        {'P', 1, sold * 0.00023},       // and then today's
    };
    // The fees shown are those of the day, so the sum starts with this day's opening of two and
    // leaves out the purchase of the day before. Each fee is rounded to the fen before it is
    // added, as the broker charges it; rounding only the total could differ by a fen.
    std::int64_t paid = Fen(2 * bought * 0.000023);
    for (const auto& [offset, quantity, fee] : closes) {
        ASSERT_EQ(Future('S', offset, quantity, 0), "");
        paid += Fen(fee);
        EXPECT_EQ(fees(), paid) << offset << quantity;
    }
    const std::string statement =
        First<tagAns_Fun1116>(kFutures, SettlementParam{kToday + 1, kToday + 1}).szStatement.str();
    EXPECT_THAT(statement, AllOf(HasSubstr(Format("卖平今 %9.2f%6d%10.2f", 3499.8, 1, sold * 0.00023)),
                                 HasSubstr(Format("卖平   %9.2f%6d%10.2f", 3499.8, 2, 2 * sold * 0.000023)),
                                 HasSubstr(Format("手 续 费：%.2f", paid / 100.0))));
}

// Long and short contracts of one product are margined together, and only the side with the larger
// margin is held. Two longs need 252,014.40 yuan and one short 126,712.80, so the first short adds
// nothing; three shorts need 380,138.40 and take over as the larger side.
TEST_F(Paper, IndexFuturesOfOneProductInTwoMonthsAreMarginedOnTheLargerSide)
{
    quotes.Add("CF", "IF2606", "股指2606", SecurityType::IndexFuture, 3520);
    const double longMargin = 3500.2 * 300 * 0.12, shortMargin = 3519.8 * 300 * 0.12;
    const auto funds = [&] {
        const auto row = First<tagAns_Fun1115_0>(kFutures);
        return std::tuple(Fen(row.dMargin), Fen(row.dAvailable));
    };
    EXPECT_EQ(Future('B', 'K', 2, 0), "");
    const auto [heldMargin, heldAvailable] = funds();
    EXPECT_EQ(heldMargin, Fen(2 * longMargin));
    // A short in the other month is covered by the long side, and so is what 可开 offers beyond the free cash.
    const int mostShort = MostToOpen("IF2606", SIDE_SELL), mostLong = MostToOpen("IF2606", SIDE_BUY);
    EXPECT_EQ(mostShort - mostLong, 2) << mostShort;

    EXPECT_EQ(Future('S', 'K', 1, 0, "IF2606"), "");
    // Dividing by the margin rate gives back the contract's value, on which the fee is charged.
    // The open loss is the tick between the bid sold at, 3,519.8, and the last price of 3,520, for
    // 300 units.
    const std::int64_t fee = Fen(shortMargin / 0.12 * 0.000023), openLoss = Fen(0.2 * 300);
    EXPECT_EQ(funds(), std::tuple(heldMargin, heldAvailable - fee - openLoss)) << "the long side is still the larger";
    EXPECT_EQ(Future('S', 'K', 2, 0, "IF2606"), "");
    EXPECT_EQ(std::get<0>(funds()), Fen(3 * shortMargin));
    // A working open freezes only what it adds to the larger side.
    EXPECT_EQ(Future('B', 'K', 1, 3400, "IF2606"), "");
    EXPECT_EQ(Fen(First<tagAns_Fun1115_0>(kFutures).dFrozenMargin), Fen(3400 * 300 * 0.000023));
    EXPECT_EQ(Future('B', 'K', 2, 3400), "");
    EXPECT_EQ(Fen(First<tagAns_Fun1115_0>(kFutures).dFrozenMargin),
              Fen(3 * 3400 * 300 * 0.000023 + 3 * 3400 * 300 * 0.12 + 2 * longMargin - 3 * shortMargin));

    // Closing the longs leaves the shorts their whole margin.
    EXPECT_EQ(Refusal(Order(kFutures, FUN_FUT_CANCEL, MakeCancel(First<tagAns_Fun1120>(kFutures)))), "");
    // The longs covered part of the shorts' risk while they were held, but had no share in the
    // margin. Closing them must therefore neither free nor add any.
    EXPECT_EQ(Future('S', 'P', 2, 0), "");
    EXPECT_EQ(std::get<0>(funds()), Fen(3 * shortMargin));
}

// Shares are locked in the stock account and stand behind calls sold in the option account, at
// 10,000 a contract. The 20,000 locked cover two calls, and 10,000 of the 30,000 stay for sale.
TEST_F(Paper, CoversCallsWithLockedSharesOfTheStockAccount)
{
    const auto lock = [&](char kind) {
        return Refusal(Order(kOption, FUN_OPT_COVER_LOCK, CoverLockParam{1, kind, "", "510050", {}, 20000}));
    };
    GiveShares(kStock, "510050", 30000);
    EXPECT_NE(Option({'S', 'K', '0', COVERED_YES}, 1, 0.1499), "");
    EXPECT_EQ(lock(COVER_LOCK), "");
    EXPECT_EQ(+Queries(kStock).FirstRow<tagAns_Fun1023_1>()->nAvailQty, 10000);
    EXPECT_EQ(+First<tagAns_Fun1332>(kOption, OptionMaxQtyParam{{'S', 'K', '0', COVERED_YES}, "10000001"}).nMaxQty, 2);
    EXPECT_EQ(Option({'S', 'K', '0', COVERED_YES}, 1, 0.1499), "");
    // Priced above the book, this second call stays working. It ties up its 10,000 shares all the
    // same: with one call sold and one on order, nothing of the lock can be released.
    EXPECT_EQ(Option({'S', 'K', '0', COVERED_YES}, 1, 0.2), "");
    EXPECT_EQ(+First<tagAns_Fun1343>(kOption).llUnlockableQty, 0);
    EXPECT_EQ(Refusal(Order(kOption, FUN_OPT_CANCEL, MakeCancel(First<tagAns_Fun1340>(kOption)))), "");
    // After the cancel only half of the lock is free, and a release of the full 20,000 is refused
    // whole. Buying back the call that was sold frees the rest.
    EXPECT_NE(lock(COVER_UNLOCK), "");
    EXPECT_EQ(Option({'B', 'P', '0', COVERED_YES}, 1, 0.1501), "");
    EXPECT_EQ(lock(COVER_UNLOCK), "");
    // The call was sold at 0.1499 and bought back at 0.1501, which loses 0.0002 on 10,000 units,
    // or 2 yuan. The other 4 are fees. No margin is left, since the covered call was closed.
    EXPECT_EQ(Fen(First<tagAns_Fun1335_0>(kOption).dAvailable), Fen(kOpening - 2 - 4));

    // A stock has no options: it is neither offered nor taken for a lock.
    GiveShares(kStock, "600000", 1000);
    EXPECT_EQ(Ask<tagAns_Fun1343>(kOption).size(), 1u);
    EXPECT_EQ(First<tagAns_Fun1343>(kOption).szCode, "510050");
    EXPECT_THAT(Refusal(Order(kOption, FUN_OPT_COVER_LOCK, CoverLockParam{1, COVER_LOCK, "", "600000", {}, 1000})),
                HasSubstr("不是期权标的"));
}

// The rule gives the margin for one unit and a contract has 10,000. The call needs 0.15 + 0.625 =
// 0.775, or 7,750 yuan; the put needs 0.15 + 0.525 = 0.675, or 6,750.
TEST_F(Paper, ASellersMarginFollowsThePreviousSettlementAndTheUnderlyingNotTheOrderPrice)
{
    const auto margin = [&] { return Fen(First<tagAns_Fun1335_0>(kOption).dMargin); };
    // A call struck at 2.4 over an underlying that closed at 2.5: 0.15 + max(25 % of 2.5 - 0, 10 % of 2.5) a unit.
    EXPECT_EQ(Option({'S', 'K'}, 1, 0.1499), "");
    EXPECT_EQ(margin(), Fen(7750));
    EXPECT_EQ(Option({'S', 'K'}, 1, 0.12), "");
    EXPECT_EQ(margin(), Fen(2 * 7750)) << "at any price";
    // The put is out of the money by 0.1: 0.15 + max(0.625 - 0.1, 10 % of 2.4), and never above its strike.
    EXPECT_EQ(Option({'S', 'K'}, 1, 0.1499, "10000002"), "");
    EXPECT_EQ(margin(), Fen(2 * 7750 + 6750));
    // The day's rule holds for every short of the contract, those already sold too: figures that the quote gives
    // later move them all.
    quotes.Edit("10000001", [](stock_hq& quote) { quote[Field::PreviousClose] = 0.2; });
    EXPECT_EQ(Option({'S', 'K'}, 1, 0.1499), "");
    // A previous price of 0.2 gives 0.2 + 0.625 = 0.825 a unit. All three calls move to 8,250, not
    // only the one just sold, while the put keeps its own figure.
    EXPECT_EQ(margin(), Fen(3 * 8250 + 6750));
    // The day before's settlement, where the quote gives one, not its last trade.
    quotes.Edit("10000001", [](stock_hq& quote) { quote[Field::PreviousSettlement] = 0.18; });
    EXPECT_EQ(Option({'S', 'K'}, 1, 0.1499), "");
    // Where both are given, the settlement of 0.18 goes before the close of 0.2: 0.18 + 0.625 =
    // 0.805, or 8,050 for each of the four calls.
    EXPECT_EQ(margin(), Fen(4 * 8050 + 6750));
}

TEST_F(Paper, ExercisesAndExpiresOptions)
{
    // A fill-or-kill order for more than the book offers at that price: nothing is dealt and all
    // 11 are cancelled. It leaves a cancel row, which appears again in the history at the end.
    Option({'B', 'K', 0, 0, 0, OPTION_PRICE_LIMIT_FOK}, 11, 0.1501);
    EXPECT_EQ(+First<tagAns_Fun1336>(kOption).nCancelQty, 11);
    Option({'B', 'K'}, 2, 0.1501);
    Option({'S', 'K'}, 1, 0.1499, "10000002");
    EXPECT_EQ(Fen(First<tagAns_Fun1335_0>(kOption).dMargin), Fen(6750));
    EXPECT_THAT(Option({'S', OFFSET_EXERCISE}, 1, 2.4), HasSubstr("未到行权日"));
    // The exercise day. One of the two calls is exercised, at the strike of 2.4, which reads
    // 24000; the shares are not delivered until the next step of the calendar.
    GoTo(20260325);
    EXPECT_EQ(Option({'S', OFFSET_EXERCISE}, 1, 2.4), "");
    EXPECT_EQ(+First<tagAns_Fun1342>(kOption).nDealPrice, 24000) << "at the strike, delivered the next day";
    GoTo(20260326);
    EXPECT_TRUE(Ask<tagAns_Fun1335_1>(kOption).empty());
    std::vector<std::string> days;
    for (const auto& deal :
         Ask<tagAns_Fun1339>(kOption, OptionHistoryParam{.nBeginDate = kToday, .nEndDate = 20260326}))
        days.push_back(Format("%d %s", +deal.nDealDate, deal.szStatus.str()));
    // Seven rows: on the first day the cancel and the two trades, then the exercise, and on the
    // day after it the delivery and two expiries, one for the call not exercised and one for the
    // put sold.
    EXPECT_THAT(days, ElementsAre(Format("%d 撤单", kToday), Format("%d 成交", kToday), Format("%d 成交", kToday),
                                  "20260325 行权", "20260326 行权交收", "20260326 到期失效", "20260326 到期失效"));
    // The delivery crosses accounts: the option account exercised the call and the stock account
    // receives the 10,000 shares of the underlying.
    EXPECT_EQ(First<tagAns_Fun1023_1>(kStock).szCode, "510050");
    EXPECT_EQ(+First<tagAns_Fun1023_1>(kStock).llHoldQty, 10000);
}

TEST_F(Paper, AnOptionDealKeepsTheBatchOfItsOrderInTheHistory)
{
    // A desk that lost its position's detail takes up its legs from the deals of the days since under its batch.
    const OptionOrderParam order{{'B', 'K'}, "10000001", "SH", "", "0060051", PriceToInt(0.1501), 2};
    EXPECT_EQ(Refusal(Order(kOption, FUN_OPT_ORDER, order)), "");
    EXPECT_EQ(First<tagAns_Fun1342>(kOption).szOrderGroup, "0060051");
    // The change of day takes the deal out of the list of the day and into the history, which is a
    // different answer with a record of its own. The order's group has to be carried over along
    // with the quantity.
    GoTo(kToday + 1);
    const auto past = Ask<tagAns_Fun1339>(kOption, OptionHistoryParam{.nBeginDate = kToday, .nEndDate = kToday + 1});
    ASSERT_EQ(past.size(), 1u);
    EXPECT_EQ(past[0].szOrderGroup, "0060051");
    EXPECT_EQ(+past[0].nDealQty, 2);
}

TEST_F(Paper, CreatesAndRedeemsEtfSharesTheSameDay)
{
    // The side 'G' creates fund shares out of the basket and 'H' redeems them. The quantity counts
    // fund shares, in whole units of 10,000.
    const auto exchange = [&](char side, int shares) {
        return Refusal(Order(kStock, FUN_ETF_CREATE_REDEEM, EtfOrderParam{"", "510050", "SH", shares, 0, side}));
    };
    // Byte 0 is the market, so the lists match a Shanghai row on the first five characters.
    const auto offered = First<tagAns_Fun1262>(kStock);
    EXPECT_EQ(offered.szCode, "510050");
    EXPECT_EQ(offered.cMarket, TRADE_MARKET_SH);
    EXPECT_TRUE(offered.Names("510050") && !offered.Names("510300"));
    // Every listed ETF is offered, also one whose basket the terminal has not fetched; other funds are not.
    quotes.Add("SH", "510300", "沪深ETF", SecurityType::Etf, 4);
    quotes.Add("SZ", "160106", "南方LOF", SecurityType::Lof, 1.2);
    std::vector<std::string> codes;
    for (const auto& row : Ask<tagAns_Fun1262>(kStock))
        codes.push_back(row.szCode.str());
    EXPECT_THAT(codes, testing::UnorderedElementsAre("510050", "510300"));
    // Without the basket's shares the refusal names the one that is missing. After they are bought
    // the same day they can be used at once, although they could not be sold until the next day.
    EXPECT_THAT(exchange('G', 10000), HasSubstr("600000"));
    Trade(SIDE_BUY, "600000", 1000, 10.01);
    EXPECT_THAT(exchange('G', 5000), HasSubstr("整数倍"));
    EXPECT_EQ(exchange('G', 10000), "");
    const auto fund = First<tagAns_Fun1023_1>(kStock);
    EXPECT_EQ(std::tuple(fund.szCode.str(), +fund.nAvailQty), std::tuple("510050", 10000));
    // The broker charges 5 in 10,000 of the shares' value (10,000 at 2.5) each way, and funds pay no stamp duty.
    EXPECT_EQ(Fen(First<tagAns_Fun1023_0>(kStock).dBalance), Fen(kOpening - 10015.10 - 14000 - 1000 - 12.5));
    EXPECT_EQ(exchange('H', 10000), "");
    // Redeeming brings back the 1,000 yuan but not the 14,000. That sum stood for 700 shares of
    // 000001 at 20 yuan, and the redemption pays out the shares themselves; the sale of 700 below
    // shows that they have arrived and can be sold the same day.
    EXPECT_EQ(Fen(First<tagAns_Fun1023_0>(kStock).dBalance), Fen(kOpening - 10015.10 - 14000 - 12.5 - 12.5));
    EXPECT_EQ(Refusal(Trade(SIDE_SELL, "000001", 700, 19.99)), "");
    // The 10,000 fund shares were used up by the first redemption, so there is nothing left to
    // redeem.
    EXPECT_NE(exchange('H', 10000), "");
}

TEST_F(Paper, OffersAnAccountTheEtfsOfTheMarketsInWhichItHasAShareholderAccountOnly)
{
    quotes.Add("SZ", "159901", "深100ETF", SecurityType::Etf, 4);
    const auto offered = [&] {
        std::vector<std::string> codes;
        for (const auto& row : Ask<tagAns_Fun1262>(kStock))
            codes.push_back(row.szCode.str());
        return codes;
    };
    EXPECT_THAT(offered(), testing::UnorderedElementsAre("510050", "159901"));
    // 88010003 has no shareholder account in Shenzhen: a Shenzhen ETF is none that it could trade.
    trading::ACCTINFO& shanghaiOnly = AccountNamed("88010003");
    ASSERT_TRUE(trading::LogIn(shanghaiOnly));
    registry.AddUserInfo({shanghaiOnly.nLinkId, kStock});
    // Queries of the fixture go to the current account of a type. The account just added is the
    // last of its list, hence the size less one; the next line makes sure that the right one was
    // picked before the answer is judged.
    registry.SetCurAcctInfo(kStock, static_cast<int>(registry.GetAcctInfoByType(kStock).size()) - 1);
    ASSERT_EQ(registry.GetCurAcctInfoByType(kStock)->szAcctNo.view(), "88010003");
    EXPECT_THAT(offered(), ElementsAre("510050"));
}

// Mixes orders, fills, cancels, rejections, price changes and broken connections, and then works
// out cash, holdings and frozen sums afresh from the rows that the terminal received. Any row
// lost, doubled or changed on the way makes the sums differ.
TEST_F(Paper, ALongRandomRunReconcilesToTheFen)
{
    // A fixed seed makes the run repeatable: the generator's sequence is laid down by the
    // standard, and the remainder in pick adds nothing that differs between libraries. Another
    // draw anywhere in the loop changes all the steps after it.
    std::mt19937 random(7);
    const auto pick = [&](int count) { return static_cast<int>(random() % count); };
    const std::pair<const char*, double> securities[] = {{"600000", 10}, {"000001", 20}};
    std::map<std::string, std::int64_t> held{{"600000", 20050}, {"000001", 20000}};
    for (const auto& [code, quantity] : held)
        GiveShares(kStock, code, quantity);
    int sent = 0;
    for (int step = 0; step < 2000; ++step) {
        const auto& [code, around] = securities[pick(2)];
        const double price = around + (pick(21) - 10) * 0.01;
        const auto working = Queries(kStock).Rows<tagAns_Fun1025>();
        // With nothing working an empty record is used, so fills and cancels are now and then sent
        // for an order number that is blank. The broker has to withstand those too.
        const auto some = working.empty() ? tagAns_Fun1025{} : working[pick(static_cast<int>(working.size()))];
        switch (pick(10)) {
        case 0: quotes.SetPrice(code, price), broker->Step(); break;
        case 1: broker->Fill(some.szContractNo, 1 + pick(700)); break;
        case 2: Orders(kStock).SendRequestEx(FUN_CANCEL_ORDER, 0, MakeCancel(some)); break;
        case 3: SetConnected(kStock, pick(5) > 0); break;
        case 4: Pump(); break;
        case 5: pick(10) == 0 ? broker->RejectNext("废单") : Pump(); break;
        default:
            // The results of the sends are added up as the number of orders taken, and the
            // terminal must end with exactly that many rows. Orders sent while the connection is
            // down count only as far as the send reports success.
            sent += Orders(kStock).SendRequestEx(
                FUN_STOCK_ORDER, 0,
                StockOrderParam{code, "", "", 100 + 100 * pick(20), PriceToInt(price), "BS"[pick(2)]});
        }
    }
    // The link has to be up and the queue emptied before anything is compared. Otherwise rows
    // still on their way would be missing from the terminal's lists.
    SetConnected(kStock, true);
    Pump();

    const IDataMgr& cache = Queries(kStock);
    const auto orders = cache.Rows<tagAns_Fun1024>();
    const auto deals = cache.Rows<tagAns_Fun1027>();
    ASSERT_EQ(std::ssize(orders), sent);
    ASSERT_GT(deals.size(), 300u);
    std::int64_t cash = Fen(kOpening), frozenCash = 0;
    std::map<std::string, std::int64_t> feePaid, frozen;
    for (const auto& deal : deals) {
        const int bought = deal.cBsType == SIDE_BUY ? deal.nDealQty : -deal.nDealQty;
        // Shares times price in ten-thousandths of a yuan, divided by 100, gives fen: 100 at
        // 100100 make 100,100 fen, or 1,001 yuan. Sales count as negative quantities and so add
        // cash, while the fee is taken off on either side. A cancel's row has a quantity of 0 and
        // moves no cash.
        cash -= std::int64_t{bought} * deal.nDealPrice / 100 + Fen(deal.dFee);
        held[deal.szCode.str()] += bought;
        feePaid[deal.szContractNo.str()] += Fen(deal.dFee);
    }
    for (const auto& order : cache.Rows<tagAns_Fun1025>()) {
        const std::int64_t left = order.nOrderQty - order.nDealQty, value = left * order.nOrderPrice / 100;
        // The whole order's commission, at least 5 yuan, and its transfer fee, in fen, less what its fills paid.
        const std::int64_t amount = value + Fen(order.dDealAmount);
        // Whole numbers with half the divisor added round to the nearest fen: dividing by 4,000 is
        // 2.5 in 10,000, and by 100,000 is 0.1 in 10,000. For an amount of 4,007,000 fen this
        // gives 1,002 and 40. A working buy freezes this less what its fills have paid.
        const std::int64_t fee = std::max<std::int64_t>(500, (amount + 2000) / 4000) + (amount + 50000) / 100000;
        if (order.cBsType == SIDE_BUY)
            frozenCash += value + fee - feePaid[order.szContractNo.str()];
        else
            frozen[order.szCode.str()] += left;
    }
    const auto funds = cache.FirstRow<tagAns_Fun1023_0>().value();
    EXPECT_EQ(Fen(funds.dBalance), cash);
    EXPECT_EQ(Fen(funds.dAvailable), cash - frozenCash);
    ASSERT_EQ(cache.GetData(FUN_FUNDS_AND_POSITIONS, SUB_POSITIONS), 2);
    for (const auto& position : cache.Rows<tagAns_Fun1023_1>()) {
        EXPECT_EQ(+position.nHoldQty, held[position.szCode.str()]);
        EXPECT_EQ(+position.nFrozenQty, frozen[position.szCode.str()]);
    }
    // Beyond the sums, the lists that were built from pushed rows have to match a fresh answer
    // byte for byte, in order and in every field.
    EXPECT_TRUE(std::ranges::equal(BytesOfAll(orders), BytesOfAll(Ask<tagAns_Fun1024>(kStock))));
    EXPECT_TRUE(std::ranges::equal(BytesOfAll(deals), BytesOfAll(Ask<tagAns_Fun1027>(kStock))));
}

// For tests that open the books more than once. Each PaperTrading is put in a block of its own, so
// that its broker has closed the file before the next one opens it. Matching stays off unless a
// test turns it on, so nothing fills by itself.
class Restart : public test::UiTest {
protected:
    /// All that the broker says about the credit account.
    static Bytes Statement(test::PaperTrading& paper)
    {
        ByteWriter all;
        for (const unsigned function : {FUN_FUNDS_AND_POSITIONS, FUN_TODAY_ORDERS, FUN_CANCELLABLE_ORDERS,
                                        FUN_TODAY_DEALS, FUN_CREDIT_ASSET_DEBT, FUN_CREDIT_CONTRACTS}) {
            paper.broker->Submit({paper.Account(kCredit).szAcctNo, function}, [&](const BrokerAnswer& answer) {
                // Each answer must have rows. Two statements that were both empty would be equal,
                // and the comparison after the restart would then prove nothing.
                EXPECT_GT(answer.rows.Count(), 0u);
                all.WriteBytes(answer.rows.Joined());
                all.WriteBytes(answer.positions.Joined());
            });
        }
        return all.Take();
    }
};

TEST_F(Restart, KeepsTheAccountsAndTheWorkingOrders)
{
    Bytes before;
    {
        test::PaperTrading paper;
        paper.GiveShares(kCredit, "600000", 500);
        const auto orders = ITradeMgr::Init(nullptr, paper.Account(kCredit));
        orders->SendRequestEx(FUN_STOCK_ORDER, 0, StockOrderParam{"600000", "SH", "卖", 200, 105000, 'S'});
        orders->SendRequestEx(FUN_CREDIT_ORDER, 0, CreditOrderParam{"000001", "SZ", "", 900, 190000, 'B', '0'});
        paper.broker->Fill(paper.LastOrder(kCredit), 300);
        before = Statement(paper);
    }
    test::PaperTrading paper;
    EXPECT_TRUE(Statement(paper) == before);
    // Fill returns the quantity that it could fill. Of 900 ordered 300 were filled before the
    // restart, so a fill of 1,000 stops at 600, which shows that the earlier part was kept.
    EXPECT_EQ(paper.broker->Fill(paper.LastOrder(kCredit), 1000), 600);
}

// Two longs of each flag are held, and a close of one hedging contract is left working. After the
// restart the reserve must still be on the hedging position, with one of its two closable, and the
// fill must reduce that position and no other.
TEST_F(Restart, FuturesPositionsOfEachHedgeFlagAndAWorkingCloseOfOneOfThemAreKept)
{
    using Row = std::tuple<char, int, int>;  // hedge flag, held, closable
    const auto positions = [](test::PaperTrading& paper) {
        std::vector<Row> rows;
        paper.broker->Submit(
            {paper.Account(kFutures).szAcctNo, FUN_FUT_FUNDS_AND_POSITIONS}, [&](const BrokerAnswer& answer) {
                for (const auto& row :
                     ByteReader(answer.positions.Joined()).ReadArray<tagAns_Fun1115_1>(answer.positions.Count()))
                    rows.emplace_back(row.cHedge, +row.nHoldQty, +row.nAvailQty);
            });
        return rows;
    };
    {
        test::PaperTrading paper;
        const auto orders = ITradeMgr::Init(nullptr, paper.Account(kFutures));
        for (const char hedge : {HEDGE_SPECULATION, HEDGE_HEDGING}) {
            orders->SendRequestEx(FUN_FUT_ORDER, 0,
                                  FuturesOrderParam{"IF2603", "CF", "", 2, PriceToInt(3500.2), 'B', 'K', hedge});
            ASSERT_EQ(paper.broker->Fill(paper.LastOrder(kFutures), 2), 2);
        }
        orders->SendRequestEx(FUN_FUT_ORDER, 0,
                              FuturesOrderParam{"IF2603", "CF", "", 1, PriceToInt(3600), 'S', 'P', HEDGE_HEDGING});
        ASSERT_THAT(positions(paper), ElementsAre(Row{HEDGE_SPECULATION, 2, 2}, Row{HEDGE_HEDGING, 2, 1}));
    }
    test::PaperTrading paper;
    EXPECT_THAT(positions(paper), ElementsAre(Row{HEDGE_SPECULATION, 2, 2}, Row{HEDGE_HEDGING, 2, 1}));
    EXPECT_EQ(paper.broker->Fill(paper.LastOrder(kFutures), 1), 1) << "the close takes from the hedge";
    EXPECT_THAT(positions(paper), ElementsAre(Row{HEDGE_SPECULATION, 2, 2}, Row{HEDGE_HEDGING, 1, 1}));
}

/// The codes that a stock or credit account holds.
std::vector<std::string> Holdings(practice::PaperBroker& broker, std::string_view account)
{
    std::vector<std::string> codes;
    broker.Submit({account, FUN_FUNDS_AND_POSITIONS}, [&](const BrokerAnswer& answer) {
        for (const auto& row :
             ByteReader(answer.positions.Joined()).ReadArray<tagAns_Fun1023_1>(answer.positions.Count()))
            codes.push_back(row.szCode.str());
    });
    return codes;
}

// Asks the broker itself and not the terminal's lists. The answer holds all the orders of the day,
// also those from before a restart, whereas Reports gives only the orders of the present session.
std::vector<tagAns_Fun1024> TodaysOrders(practice::PaperBroker& broker, std::string_view account)
{
    std::vector<tagAns_Fun1024> orders;
    broker.Submit({account, FUN_TODAY_ORDERS}, [&](const BrokerAnswer& answer) {
        orders = ByteReader(answer.rows.Joined()).ReadArray<tagAns_Fun1024>(answer.rows.Count());
    });
    return orders;
}

/// What the broker says about a logged-in account: funds and positions, orders, deals.
Bytes StatementOf(practice::PaperBroker& broker, const BrokerAccount& account)
{
    const bool futures = account.type == kFutures, options = account.type == kOption;
    // Stock and credit accounts answer the same functions, so they share the last list. Futures
    // and options have their own functions for the same three questions.
    const auto functions =
        futures   ? std::vector{FUN_FUT_FUNDS_AND_POSITIONS, FUN_FUT_TODAY_ORDERS, FUN_FUT_CANCELLABLE_ORDERS}
        : options ? std::vector{FUN_OPT_FUNDS_AND_POSITIONS, FUN_OPT_TODAY_ORDERS, FUN_OPT_CANCELLABLE_ORDERS}
                  : std::vector{FUN_FUNDS_AND_POSITIONS, FUN_TODAY_ORDERS, FUN_CANCELLABLE_ORDERS, FUN_TODAY_DEALS};
    ByteWriter all;
    for (const unsigned function : functions) {
        broker.Submit({account.number, function}, [&](const BrokerAnswer& answer) {
            all.WriteBytes(answer.rows.Joined());
            all.WriteBytes(answer.positions.Joined());
        });
    }
    return all.Take();
}

/// The same of every account, each logged in anew.
std::map<std::string, Bytes> Statements(practice::PaperBroker& broker)
{
    std::map<std::string, Bytes> statements;
    for (const BrokerAccount& account : broker.Accounts()) {
        // The login comes first because a freshly opened broker has no sessions. Answers are
        // joined in the order of the accounts' functions, so two brokers' statements can be
        // compared as plain bytes.
        EXPECT_TRUE(broker.Login(account.number));
        statements[account.number] = StatementOf(broker, account);
    }
    return statements;
}

TEST_F(Restart, EveryAccountKeepsItsOwnFundsPositionsAndOrders)
{
    std::map<std::string, Bytes> before;
    {
        test::PaperTrading paper;
        const auto stocks = paper.AccountsOf(kStock);
        ASSERT_EQ(stocks.size(), 4u);
        // Each account is given a different holding and a different order, 1,000 and 100 shares
        // for the first up to 4,000 and 400 for the last. Equal figures would hide an exchange of
        // two accounts on reading them back.
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(LogIn(*stocks[i]));
            paper.broker->TransferIn(stocks[i]->szAcctNo, {TRADE_MARKET_SH, "600000"}, 1000 * (i + 1));
            ITradeMgr::Init(nullptr, *stocks[i])
                ->SendRequestEx(FUN_STOCK_ORDER, 0, StockOrderParam{"600000", "SH", "", 100 * (i + 1), 99000, 'B'});
        }
        before = Statements(*paper.broker);
    }
    test::PaperTrading paper;
    const auto after = Statements(*paper.broker);
    EXPECT_EQ(after.size(), 10u);
    EXPECT_TRUE(after == before);
    // The orders went to the accounts that placed them.
    const auto stocks = paper.AccountsOf(kStock);
    for (int i = 0; i < 4; ++i) {
        const auto orders = TodaysOrders(*paper.broker, stocks[i]->szAcctNo);
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(+orders[0].nOrderQty, 100 * (i + 1));
    }
}

TEST_F(Restart, AnOrderThatWaitsForTheSessionStillMeetsTheBookAfterARestart)
{
    // Before the session, so the crossing order is taken and left waiting. The file has to keep
    // that it waits; after the restart it should fill at the offer of the book and not at its
    // limit of 10.02.
    Clock::Freeze({test::PaperTrading::kToday, 91100});
    {
        test::PaperTrading paper;
        paper.broker->SetMatching(true);
        const auto orders = ITradeMgr::Init(nullptr, paper.Account(kStock));
        orders->SendRequestEx(FUN_STOCK_ORDER, 0, StockOrderParam{"600000", "SH", "", 100, PriceToInt(10.02), 'B'});
        paper.broker->Step();
        paper.broker->WaitForSaves();
    }
    Clock::Freeze({test::PaperTrading::kToday, 93000});
    test::PaperTrading paper;
    paper.broker->SetMatching(true);
    paper.broker->Step();
    const auto orders = TodaysOrders(*paper.broker, paper.Account(kStock).szAcctNo);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(+orders[0].nDealQty, 100);
    EXPECT_LT(+orders[0].nDealAvgPrice, PriceToInt(10.02)) << "at the book, not at its limit";
    // The frozen clock is shared by the whole program, so it is released for the tests that come
    // after.
    Clock::Reset();
}

TEST_F(Restart, OrderReportsAreOfTheOrdersThatTheSessionSent)
{
    {
        test::PaperTrading paper;
        ITradeMgr::Init(nullptr, paper.Account(kStock))
            ->SendRequestEx(FUN_STOCK_ORDER, 0, StockOrderParam{"600000", "SH", "", 100, 99000, 'B'});
        EXPECT_EQ(paper.broker->Reports(paper.Account(kStock).szAcctNo).size(), 1u);
    }
    test::PaperTrading paper;
    const std::string_view account = paper.Account(kStock).szAcctNo.view();
    EXPECT_TRUE(paper.broker->Reports(account).empty()) << "another terminal's order";
    ITradeMgr::Init(nullptr, paper.Account(kStock))
        ->SendRequestEx(FUN_STOCK_ORDER, 0, StockOrderParam{"600000", "SH", "", 200, 99000, 'B'});
    const auto reports = paper.broker->Reports(account);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(+reports[0].nOrderQty, 200);
    EXPECT_EQ(TodaysOrders(*paper.broker, account).size(), 2u);
}

// The broker keeps its lists up to date as orders change, while a freshly opened one builds them
// from the file. Both ways have to give the same bytes. Fills and cancels go to orders picked at
// random, so that changes fall throughout the list and not only at its end.
TEST_F(Restart, ListsKeptOrderByOrderAnswerWhatAFreshReadingOfTheBooksGives)
{
    std::map<std::string, Bytes> kept;
    std::map<std::string, Bytes> fresh;
    {
        test::PaperTrading paper;
        const auto orders = ITradeMgr::Init(nullptr, paper.Account(kStock));
        std::mt19937 random(7);
        std::vector<std::string> placed;
        // Enough orders for the lists to be kept in many blocks, changed at the start, the middle and the end.
        for (int i = 0; i < 400; ++i) {
            orders->SendRequestEx(FUN_STOCK_ORDER, 0, StockOrderParam{"600000", "SH", "", 100, 99000, 'B'});
            placed.push_back(paper.LastOrder(kStock));
            const std::string& some = placed[random() % placed.size()];
            if (i % 3 == 0)
                paper.broker->Fill(some, 100);
            else if (i % 5 == 0)
                orders->SendRequestEx(FUN_CANCEL_ORDER, 0,
                                      StockCancelParam{.cMarket = 1, .szCode = "600000", .szContractNo = some});
            if (i % 7 == 0)
                StatementOf(*paper.broker, paper.broker->Accounts().front());  // taken while they change
        }
        // Taken from the broker that kept the lists through all the changes, just before it
        // closes; the second statement comes from a new broker over the same file.
        kept[paper.Account(kStock).szAcctNo.str()] = StatementOf(*paper.broker, paper.broker->Accounts().front());
    }
    test::PaperTrading paper;
    fresh[paper.Account(kStock).szAcctNo.str()] = StatementOf(*paper.broker, paper.broker->Accounts().front());
    EXPECT_TRUE(fresh == kept);
}

TEST_F(Restart, AFileOfTheFourAccountsOfEarlierVersionsKeepsThemAndGainsTheRest)
{
    // Written by the version that had one account of each type, keyed by type.
    const Path file = DataPath("PaperBroker.db");
    // The file has to be in place before the first broker opens the folder. The path is relative,
    // so the test must run from the folder that holds the tests.
    std::filesystem::copy_file("tests/practice/broker/ledgers/four-accounts.db", file);
    std::map<std::string, Bytes> upgraded;
    {
        test::PaperTrading paper;
        EXPECT_THAT(Holdings(*paper.broker, paper.Account(kStock).szAcctNo), ElementsAre("000001"));
        EXPECT_EQ(TodaysOrders(*paper.broker, paper.Account(kStock).szAcctNo).size(), 2u);
        EXPECT_EQ(TodaysOrders(*paper.broker, paper.Account(kCredit).szAcctNo).size(), 2u);
        EXPECT_EQ(paper.broker->Fill(paper.LastOrder(kCredit), 1000), 600);
        // Accounts that the old file did not know must begin empty: neither holdings nor reports
        // may spill over from the first account of their type.
        for (ACCTINFO* newer : {paper.AccountsOf(kStock)[1], paper.AccountsOf(kCredit)[1]}) {
            ASSERT_TRUE(LogIn(*newer));
            EXPECT_TRUE(paper.broker->Reports(newer->szAcctNo).empty());
            EXPECT_TRUE(Holdings(*paper.broker, newer->szAcctNo).empty());
        }
        upgraded = Statements(*paper.broker);
    }
    // The second opening reads the file as the first left it after the upgrade, so this also shows
    // that the upgraded form was saved and is not upgraded twice.
    test::PaperTrading again;
    EXPECT_TRUE(Statements(*again.broker) == upgraded);
}

// Text that is no database must refuse logins and stay as it is, byte for byte. Starting new books
// over it would destroy what might still be recovered.
TEST_F(Restart, LeavesAnUnreadableFileAlone)
{
    const Path file = DataPath("broken.db");
    const std::string content(5000, 'x');
    ASSERT_TRUE(ReplaceFile(file, BytesOfAll(content)));
    {
        practice::PaperBroker broker(std::make_shared<practice::LiveBooks>(), file);
        EXPECT_FALSE(broker.Login(broker.Accounts().at(0).number));
    }
    EXPECT_EQ(TextOf(*ReadFile(file)), content);
}

TEST_F(Restart, BooksThatAreEmptyOrLostOrdersAreReportedAndKept)
{
    const Path file = DataPath("PaperBroker.db");
    // Returns the number of the last of three orders. The broker is gone when the function
    // returns, so the file is closed and can be changed from outside.
    const auto placeOrders = [] {
        test::PaperTrading paper;
        const auto orders = ITradeMgr::Init(nullptr, paper.Account(kStock));
        for (int i = 0; i < 3; ++i)
            orders->SendRequestEx(FUN_STOCK_ORDER, 0, StockOrderParam{"600000", "SH", "", 100, 99000, 'B'});
        return paper.LastOrder(kStock);
    };
    const auto dropOrder = [&](const std::string& number) {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(database, Format("DELETE FROM orders WHERE id = %s", number).c_str(), nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(database);
    };
    // An emptied file, and books that lack the last or the middle one of three orders. In the
    // latter two the database itself is sound, so the loss can be noticed only because the books
    // also know how many orders there should be.
    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"文件是空的", [&] { ASSERT_TRUE(ReplaceFile(file, {})); }},
        {"委托只剩2笔", [&] { dropOrder(placeOrders()); }},
        {"委托只剩2笔", [&] { dropOrder(std::to_string(std::stoll(placeOrders()) - 1)); }},
    };
    for (const auto& [reason, damage] : damages) {
        SCOPED_TRACE(reason);
        ASSERT_TRUE(RemoveFile(file));
        damage();
        // Taken after the damage and before the broker opens the file. The comparison comes once
        // that broker has closed again, so a write made while closing would be seen as well.
        const Bytes damaged = *ReadFile(file);
        {
            practice::PaperBroker broker(std::make_shared<practice::LiveBooks>(), file);
            EXPECT_THAT(broker.Unreadable(), AllOf(HasSubstr("无法读取"), HasSubstr(reason)));
            EXPECT_FALSE(broker.Login(broker.Accounts().at(0).number));
        }
        EXPECT_TRUE(*ReadFile(file) == damaged);
    }
}

// SQLite first writes to a log beside the database, named with "-wal". After a save that log has
// to be empty and the database complete by itself, so that a copy of the main file alone holds all
// 50 orders.
TEST_F(Restart, EachSaveReachesTheFileBesideItsLog)
{
    const Path file = DataPath("PaperBroker.db");
    const Path copy = DataPath("copy.db");
    std::string account;
    std::vector<tagAns_Fun1024> placed;
    {
        test::PaperTrading paper;
        account = paper.Account(kStock).szAcctNo.str();
        const auto orders = ITradeMgr::Init(nullptr, paper.Account(kStock));
        for (int i = 0; i < 50; ++i)
            orders->SendRequestEx(FUN_STOCK_ORDER, 0, StockOrderParam{"600000", "SH", "", 100, 99000, 'B'});
        // Saves run behind the orders. Without this wait the copy could be made before the last of
        // them had reached the file.
        paper.broker->WaitForSaves();
        placed = TodaysOrders(*paper.broker, account);
        ASSERT_EQ(placed.size(), 50u);
        // What a damaged log would take with it, while the broker still runs.
        EXPECT_EQ(FileSize(file.native() + "-wal").value_or(0), 0u);
        ASSERT_TRUE(ReplaceFile(copy, *ReadFile(file)));
    }
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(copy.c_str(), &database), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, "SELECT count(*) FROM orders", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(count, 0), std::ssize(placed));
    sqlite3_finalize(count);
    sqlite3_close(database);
    // Counting rows shows that they are there; opening the copy shows that the broker also accepts
    // it as whole books, without the log that belonged to the original.
    practice::PaperBroker broker(std::make_shared<practice::LiveBooks>(), copy);
    EXPECT_TRUE(broker.Unreadable().empty()) << broker.Unreadable();
}

class Plugins : public Restart {
protected:
    /// The trade channel and the paper broker, as the terminal loads them.
    static bool Load()
    {
        // Links the built plugins into the data folder and names them in a list, the trade channel
        // ahead of the broker. The result is true only if the list was written and neither loading
        // nor starting reported anything; a failure at one stage keeps the later ones from
        // running.
        const Path list = DataPath("plugins.list");
        std::string names;
        for (const std::string name : {"libTradeChannel.so", "libPracticeBroker.so"}) {
            std::filesystem::create_symlink(ProgramFolder() / "plugins" / name, DataRoot() / name);
            names += name + "\n";
        }
        return ReplaceFile(list, BytesOfAll(names)) && LoadResourceLibrarys(list).empty() && StartResources().empty();
    }
};

TEST_F(Plugins, ThePluginsFindEachOtherAndFollowTheQuotes)
{
    test::TestQuotes quotes;
    Clock::Freeze({20260302, 100000});
    EXPECT_TRUE(Load());
    EXPECT_TRUE(FileExists(DataRoot() / "practice" / "PaperBroker.db"));

    // A copy of the list's entry, which the login then fills in. The link number in it is what the
    // answer is looked up by at the end.
    ACCTINFO account = ListBrokerAccounts().at(0);
    EXPECT_TRUE(LogIn(account));
    ITradeMgr::Init(nullptr, account)
        ->SendRequestEx(FUN_STOCK_ORDER, 0, StockOrderParam{"600000", "SH", "", 100, 99000, 'B'});
    // At 9.80 the book lies below the order's limit of 9.90, so the order can fill. Here nothing
    // calls Step: the plugin's own timer has to do it, and StepTimers lets that timer run.
    quotes.SetPrice("600000", 9.8);
    StepTimers(1000);
    // The fill is pushed once the broker has saved it, behind the window thread.
    EXPECT_TRUE(WaitUntil([&] { return !tradechannel::ReadAnswer<tagAns_Fun1027>(account.nLinkId).empty(); }));
    EXPECT_EQ(tradechannel::ReadAnswer<tagAns_Fun1027>(account.nLinkId).size(), 1u);
    // Plugins are released before the quotes they follow are destroyed at the end of the test.
    ReleaseResources();
}

// Both folders exist and differ only in the case of one letter. The broker has to find the file in
// the older one, tell the user of it, refuse logins, and not begin empty books in the newer
// folder, which would hide the old accounts.
TEST_F(Plugins, AnUnreadableFileInTheEarlierFolderIsKeptAndTheUserIsTold)
{
    // An earlier version kept the accounts in "Practice", beside the market's "practice".
    ASSERT_TRUE(CreateFolder(DataRoot() / "practice"));
    const Path file = DataRoot() / "Practice" / "PaperBroker.db";
    const std::string content(5000, 'x');
    ASSERT_TRUE(CreateFolder(file.parent_path()) && ReplaceFile(file, BytesOfAll(content)));
    test::TestQuotes quotes;
    EXPECT_TRUE(Load());
    // The notice is delivered through the window's queue, so it can be read only after the queue
    // has run.
    Pump();
    EXPECT_THAT(Notices(), ElementsAre(AllOf(HasSubstr("Practice/PaperBroker.db"), HasSubstr("无法读取"))));
    EXPECT_FALSE(LogIn(ListBrokerAccounts().at(0)));
    ReleaseResources();
    EXPECT_EQ(TextOf(*ReadFile(file)), content);
    EXPECT_FALSE(FileExists(DataRoot() / "practice" / "PaperBroker.db"));
}

}  // namespace
}  // namespace tt::trading
