/*
 * Checks the figures worked out from a portfolio's journal against numbers done by hand: fees,
 * prices as text, holdings, period ends, cash, report fields and the daily values behind the
 * chart. Trade makes an entry without fees, and WithFees sets the fees and then derives the amount
 * from them. The BookTest cases add such entries to a book and recalculate it with quotes and bars
 * from tables in memory. Figures are a result of the moment, so a test that changes the book has
 * to compute again before it reads them. Money is in yuan, while prices in entries are whole
 * ten-thousandths of a yuan.
 */
#include "info/portfolio/Holdings.h"
#include "base/Clock.h"
#include "info/portfolio/Fees.h"
#include "info/portfolio/JournalList.h"
#include "info/portfolio/MarketValue.h"
#include "info/portfolio/Money.h"
#include "info/portfolio/Periods.h"
#include "info/portfolio/Reports.h"

#include <gtest/gtest.h>

namespace tt::portfolio {
namespace {

/// Quotes and bars held in tables.
class TablePrices : public PriceSource {
public:
    // The key is the market together with the code, so the same code can have a different price in
    // each market.
    std::map<std::pair<std::string, std::string>, SecurityQuote> quotes;
    std::map<std::pair<std::string, std::string>, std::vector<DayPrice>> bars;
    // A market missing here has the trading date 0, which comes before any bar.
    std::map<std::string, std::int32_t> tradingDates;
    // This counts every request for bars, also one that finds none, so a test can prove that a
    // calculation did without them.
    int barReads = 0;

    std::optional<SecurityQuote> Quote(std::string_view market, std::string_view code) override
    {
        const auto found = quotes.find({std::string(market), std::string(code)});
        return found == quotes.end() ? std::nullopt : std::optional(found->second);
    }
    std::vector<DayPrice> DayBars(std::string_view market, std::string_view code) override
    {
        ++barReads;
        const auto found = bars.find({std::string(market), std::string(code)});
        return found == bars.end() ? std::vector<DayPrice>{} : found->second;
    }
    std::int32_t TradingDate(std::string_view market) override
    {
        const auto found = tradingDates.find(std::string(market));
        return found == tradingDates.end() ? 0 : found->second;
    }
};

// Builds an entry from a price written as a user would type it, so "10.00" becomes 100000. Fees
// and amount stay unset, and a test must fill them in when the money matters. The holder code id
// 5000 is the one that the fixture's A123 is found under.
INVEST_DETAIL Trade(int subject, int date, std::string_view market, std::string_view code, std::string_view price,
                    int quantity)
{
    INVEST_DETAIL entry{.market = market,
                        .subject = subject,
                        .accountId = kFirstAccountId,
                        .holderCodeId = 5000,
                        .date = date,
                        .code = code};
    entry.price = ParsePrice(price);
    entry.quantity = quantity;
    return entry;
}

// Commission and stamp tax are per mille of the trade's value, the minimum is in yuan, and the
// transfer fee is in yuan per 1000 shares. The entry is taken by value, so the caller's own stays
// as it was.
INVEST_DETAIL WithFees(INVEST_DETAIL entry, float commission, float minimum, float stamp, float transfer)
{
    entry.commission = commission;
    entry.minimumCommission = minimum;
    entry.stampTax = stamp;
    entry.transferFee = transfer;
    // The amount comes last because it is worked out from the four fees set above.
    entry.amount = EntryAmount(entry);
    return entry;
}

class BookTest : public ::testing::Test {
protected:
    // The account is added first, because the holder code is attached to it by its id.
    void SetUp() override
    {
        book.AddAccount("我的资金帐号", Currency::Yuan);
        book.AddHolderCode(kFirstAccountId, "SH", "A123");
        prices.quotes[{"SH", "600000"}] = {.name = "浦发银行", .market = "SH", .latest = 12.5};
    }
    // The default period covers the whole journal, and 20260101 stands for today. The figures
    // belong to the book as it is at the call.
    BookFigures Compute(Period period = {}) { return RecalculateBook(book, {}, period, 20260101, prices); }

    BookData book;
    TablePrices prices;
};

TEST(FeesTest, WorkedBuyFollowsTheFeesToTheYuan)
{
    // 1000 x 10.00 is 10000: 3 per mille gives 30, the stamp tax 10, and the transfer fee 1 for
    // 1000 shares. A buy pays its fees on top, so the amount is -(10000 + 41).
    const INVEST_DETAIL buy = WithFees(Trade(Buy, 20250102, "SH", "600000", "10.00", 1000), 3, 5, 1, 1);
    const EntryFees fees = FeesOf(buy);
    EXPECT_DOUBLE_EQ(fees.commission, 30);
    EXPECT_DOUBLE_EQ(fees.stampTax, 10);
    EXPECT_DOUBLE_EQ(fees.transferFee, 1);
    EXPECT_DOUBLE_EQ(buy.amount, -10041);
    // Below the minimum the commission is the minimum.
    EXPECT_DOUBLE_EQ(FeesOf(WithFees(buy, 0.3F, 5, 0, 0)).commission, 5);
}

TEST(FeesTest, AmountsBySubject)
{
    // 500 x 12.00 is 6000, and here the fees reduce what comes in: 18 + 6 + 0.5 leaves 5975.50.
    INVEST_DETAIL sell = WithFees(Trade(Sell, 20250102, "SH", "600000", "12.00", 500), 3, 5, 1, 1);
    EXPECT_DOUBLE_EQ(sell.amount, 6000 - 18 - 6 - 0.5);
    INVEST_DETAIL withdrawal{.subject = Withdrawal};
    // The amount is handed over as a positive number, and the subject decides its sign.
    EXPECT_DOUBLE_EQ(EntryAmount(withdrawal, 500), -500);
    INVEST_DETAIL deposit{.subject = Deposit};
    EXPECT_DOUBLE_EQ(EntryAmount(deposit, 500), 500);
    INVEST_DETAIL bonus = Trade(BonusShares, 20250102, "SH", "600000", "0", 100);
    // The sign bit is tested because -0.0 compares equal to 0, so a plain comparison would miss
    // it.
    EXPECT_FALSE(std::signbit(EntryAmount(bonus))) << "bonus shares without a fee cost nothing, not minus nothing";
    EXPECT_EQ(MoneyText(EntryAmount(bonus)), "0.00");
    bonus.otherFee = 2;
    EXPECT_DOUBLE_EQ(EntryAmount(bonus), -2);
    // Fees typed as amounts are raised to the minimum commission as a whole.
    INVEST_DETAIL typed = Trade(Buy, 20250102, "SH", "600000", "10.00", 100);
    typed.feeMode = FeeMode::Amounts;
    typed.commission = 1;
    typed.minimumCommission = 5;
    // The commission of 1 typed as an amount is below the minimum of 5, so 5 is charged on top of
    // 1000.
    EXPECT_DOUBLE_EQ(EntryAmount(typed), -1005);
}

TEST(FeesTest, PricesParseAndRound)
{
    // A typed price keeps four decimals and drops the rest: 10.12345 gives 101234 and is not
    // rounded up.
    EXPECT_EQ(ParsePrice("10.5"), 105000);
    EXPECT_EQ(ParsePrice("10.05"), 100500);
    EXPECT_EQ(ParsePrice("10.12345"), 101234);
    EXPECT_EQ(ParsePrice("7"), 70000);
    // Prices that binary fractions hold a hair low still come out whole.
    for (const auto& [price, units] : {std::pair(9.87, 98700), {0.57, 5700}, {2.01, 20100}})
        EXPECT_EQ(BookPrice(price), units) << price;
    // A pasted column of amounts in place of the prices ends at the unit's range, never at a price of the other sign.
    for (const auto& [price, units] : {std::pair(300000.0, INT32_MAX), {-1.0e12, INT32_MIN}, {std::nan(""), 0}})
        EXPECT_EQ(BookPrice(price), units) << price;
    // Decimals are cut, a text that does not begin with a number gives 0, and a number too large
    // in either direction stops at the end of the 32-bit range.
    for (const auto& [typed, shares] :
         {std::pair("1000", 1000), {"12.7", 12}, {"x5", 0}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}})
        EXPECT_EQ(ParseQuantity(typed), shares) << typed;
}

TEST(FeesTest, PricesShowTheirDecimals)
{
    struct Case {
        std::int32_t price;
        int decimals;
        std::string_view text;
    };
    // Decimals are cut and not rounded, as 1.2345 shown as 1.234 and 214748.3647 as 214748.36.
    // Asking for 9 decimals gives the four that a price has. The case of -0.5000 matters because
    // its whole part is 0 and cannot carry the minus sign.
    for (const auto& [price, decimals, text] : {Case{123400, 4, "12.3400"},
                                                {123400, 2, "12.34"},
                                                {98700, 3, "9.870"},
                                                {12345, 3, "1.234"},
                                                {123456, 0, "12."},  // the point stays
                                                {2147483647, 2, "214748.36"},
                                                {0, 2, "0.00"},
                                                {70000, 9, "7.0000"},
                                                {5000, 4, "0.5000"},
                                                {-5000, 4, "-0.5000"},
                                                {-123456, 4, "-12.3456"}})
        EXPECT_EQ(PriceText(price, decimals), text) << price << " with " << decimals;
}

TEST(FeesTest, DefaultTableHasTheShanghaiTransferFee)
{
    const FeeTable table = DefaultFeeTable();
    EXPECT_FLOAT_EQ(table[1].commission[0], 3.5F);
    EXPECT_FLOAT_EQ(table[1].stampTax[0], 1.0F);
    EXPECT_FLOAT_EQ(table[1].transferFee[0], 1.0F);
    EXPECT_FLOAT_EQ(table[1].minimumCommission[0], 5.0F);
    EXPECT_FLOAT_EQ(table[0].transferFee[0], 0.0F);
    EXPECT_EQ(table[0].categoryType[12], 0xF0);
    EXPECT_FLOAT_EQ(table[10].minimumCommission[0], 0.0F);
    EXPECT_EQ(FeeCategoryOf(table[0], 0x20), 6);
    EXPECT_EQ(FeeCategoryOf(table[0], 0x99), 0);
}

// Follows one holding from the buy through a half sale to the last share, with the figures
// computed afresh after each step.
TEST_F(BookTest, BuyThenSellLeavesCostAndRealizedProfit)
{
    // The fees belong to the cost: 10041 over 1000 shares gives the cost price of 10.041.
    book.AddEntry(WithFees(Trade(Buy, 20250102, "SH", "600000", "10.00", 1000), 3, 5, 1, 1));
    BookFigures figures = Compute();
    ASSERT_EQ(figures.lines.size(), 1U);
    EXPECT_DOUBLE_EQ(figures.lines[0].quantity, 1000);
    EXPECT_NEAR(figures.lines[0].costPrice, 10.041, 1e-9);

    INVEST_DETAIL sell = Trade(Sell, 20250103, "SH", "600000", "12.00", 500);
    // The sale has no fees, so its amount is the full 6000 and the realized profit is easy to
    // follow.
    sell.amount = EntryAmount(sell);
    book.AddEntry(sell);
    figures = Compute();
    // The shares sold leave at the cost price: 500 x 10.041 = 5020.50. The profit realized is 6000
    // - 5020.50 = 979.50, and the cost price of the rest does not move.
    const HoldingRow& row = figures.rows.at(0);
    EXPECT_DOUBLE_EQ(row.quantity, 500);
    EXPECT_NEAR(row.costPrice, 10.041, 1e-9);
    EXPECT_NEAR(row.cost, 5020.50, 1e-6);
    EXPECT_NEAR(row.realized, 979.50, 1e-6);
    ASSERT_EQ(figures.details.size(), 2U);
    EXPECT_NEAR(figures.details[1].balance, -10041 + 6000, 1e-6);
    EXPECT_EQ(figures.details[1].shares, 500);
    EXPECT_NEAR(figures.details[1].costPrice, 10.041, 1e-5);
    EXPECT_EQ(figures.details[1].holderCode, "A123");
    // Priced at the live quote: 500 x 12.50.
    EXPECT_NEAR(figures.summary.marketValue, 6250, 1e-6);
    // The value of 6250 less the remaining cost of 5020.50.
    EXPECT_NEAR(figures.lines[0].floatingProfit, 1229.50, 1e-6);

    INVEST_DETAIL rest = Trade(Sell, 20250104, "SH", "600000", "11.00", 500);
    rest.amount = EntryAmount(rest);
    book.AddEntry(rest);
    figures = Compute();
    // Zero is compared exactly: once the last share is gone, no remainder of the division may stay
    // behind as a cost. The row itself remains and keeps the history, while the list of lines
    // shows only what is still held.
    EXPECT_EQ(figures.rows[0].cost, 0);
    EXPECT_EQ(figures.rows[0].costPrice, 0);
    EXPECT_TRUE(figures.lines.empty());
    EXPECT_EQ(figures.details.back().shares, 0);
}

// Uses the same half sale as above, with a deposit of 10000 in front so that there is paid-in
// money to measure the profit against.
TEST_F(BookTest, TheTotalsBandAndTheClipboardTextOfTheHoldings)
{
    INVEST_DETAIL deposit{.subject = Deposit, .accountId = kFirstAccountId, .date = 20250101, .amount = 10000};
    book.AddEntry(deposit);
    book.AddEntry(WithFees(Trade(Buy, 20250102, "SH", "600000", "10.00", 1000), 3, 5, 1, 1));
    INVEST_DETAIL sell = Trade(Sell, 20250103, "SH", "600000", "12.00", 500);
    sell.amount = EntryAmount(sell);
    book.AddEntry(sell);
    const BookFigures figures = Compute();

    const HoldingTotals totals = TotalsOf(figures);
    // The leading blanks are part of the text: quantities are padded to six characters here and to
    // eight in the clipboard text below.
    EXPECT_EQ(totals.quantity, "   500");
    EXPECT_EQ(totals.costPrice, "10.041");
    EXPECT_EQ(totals.costValue, "5020.500");
    EXPECT_EQ(totals.marketValue, "6250.00");
    EXPECT_EQ(totals.floatingProfit, "1229.50");
    // 1229.50 over the cost of 5020.50. The rate in the last text is measured differently: 1229.50
    // + 979.50 = 2209.00 over the 10000 deposited.
    EXPECT_EQ(totals.profitRate, "+24.49%");
    // Realized 979.50; floating and realized together on the 10000 paid in.
    EXPECT_EQ(totals.profits, "979.50[2209.00(+22.09%)]");

    // Columns are parted by tabs and each line ends in CR LF. The share of the market value is
    // 100% because this is the only holding.
    EXPECT_EQ(HoldingsClipboardText("全部", figures.lines),
              "我的投资持仓(全部)\r\n"
              "证券代码\t证券名称\t持仓数量\t成本价\t最新价\t成本值\t市　值\t浮动盈亏\t利润率\t市值比重\r\n"
              "600000\t浦发银行\t     500\t10.0410\t   12.5000\t5020.50\t6250.00\t1229.50\t+24.49%\t100.00%\r\n");
}

// Each row must be rounded to cents before it is added. Three commissions of 63.945 come to
// 191.835 when summed first, but the rows show 63.95 three times, which is 191.85.
TEST_F(BookTest, WhatTheRowsShowIsWhatTheTotalsAdd)
{
    // 3.5 per mille of a sale of 900 at 20.30 is 63.945 yuan: the row charges 63.95, and so does every total.
    INVEST_DETAIL deposit{.subject = Deposit, .accountId = kFirstAccountId, .date = 20250101};
    deposit.amount = EntryAmount(deposit, 100000);
    book.AddEntry(deposit);
    book.AddEntry(WithFees(Trade(Buy, 20250102, "SH", "600000", "13.00", 2700), 3.5F, 5, 1, 0));
    for (const int date : {20250103, 20250106, 20250107})
        book.AddEntry(WithFees(Trade(Sell, date, "SH", "600000", "20.30", 900), 3.5F, 5, 1, 0));
    const BookFigures figures = Compute();
    ASSERT_EQ(figures.details.size(), 5U);

    // The sums are built from the texts of the rows, just as a reader would add up the column.
    double shownSum = 0, shownSales = 0, sellCommissions = 0;
    for (const DetailRow& row : figures.details) {
        const JournalLine line = LineOf(book, row);
        // 18270 less the commission of 63.95 and the stamp tax of 18.27 leaves the 18187.78
        // expected below.
        shownSum += std::stod(MoneyText(line.amount));
        EXPECT_EQ(MoneyText(line.balance), MoneyText(shownSum)) << "本次余额 after the line of " << line.date;
        // `entry` is the row's index in the journal, and the subject is read from there to pick
        // out the three sales.
        if (book.journal[row.entry].subject == Sell) {
            EXPECT_EQ(MoneyText(line.commission), "63.95");
            EXPECT_EQ(MoneyText(line.amount), "18187.78");
            shownSales += std::stod(MoneyText(line.amount));
            sellCommissions += std::stod(MoneyText(line.commission));
        }
    }
    // Sold out: the profit realized is what came in less what went out for the shares, as the rows show them.
    const double shownBuy = std::stod(MoneyText(LineOf(book, figures.details[1]).amount));
    // 3 x 18187.78 = 54563.34 came in and 35257.95 went out, which leaves 19305.39. The buy's
    // amount is negative already, so it is added.
    EXPECT_EQ(MoneyText(figures.rows.at(0).realized), MoneyText(shownSales + shownBuy));
    EXPECT_EQ(MoneyText(figures.funds[Cash].toEnd), MoneyText(shownSum));

    // "交易盈亏表" and "资金变动表" add the commissions as the rows show them.
    const std::string trading = BuildReport(ReportKind::Trading, figures, {}, true, [](std::string_view name) {
        // The template is nothing but two fields with a bar between them, so the report comes out
        // as the two figures alone. Any other name gets no template.
        return name == "JYYK_1.HTM" ? std::optional<std::string>("VFd:1023|VFd:1013") : std::nullopt;
    });
    EXPECT_EQ(trading, MoneyText(sellCommissions) + "|" + MoneyText(shownSales + shownBuy));
    EXPECT_EQ(MoneyText(sellCommissions), "191.85");
    // The fund counts the commissions of all trades, so the buy's 3.5 per mille of 35100, which is
    // 122.85, joins those of the sales.
    EXPECT_EQ(MoneyText(figures.funds[CommissionFee].toEnd), MoneyText(sellCommissions + 122.85));

    // The cost price of 35,257.95 over 2700 shares, 13.0585, reads the same in the journal and in the holdings.
    BookData bought;
    bought.AddAccount("我的资金帐号", Currency::Yuan);
    // Entry 0 is the deposit and entry 1 the buy. The second book holds the buy alone, so its cost
    // price stands without the sales.
    bought.AddEntry(book.journal[1]);
    const BookFigures held = RecalculateBook(bought, {}, {}, 20260101, prices);
    // 13.0585 lies exactly between two texts of three decimals, where a tiny binary difference
    // decides between 13.058 and 13.059. All three places therefore have to round it the same way.
    EXPECT_EQ(CostPriceText(LineOf(bought, held.details.at(0)).costPrice), "13.059");
    EXPECT_EQ(CostPriceText(held.lines.at(0).costPrice), "13.059");
    EXPECT_EQ(TotalsOf(held).costPrice, "13.059");
}

TEST(HoldingTotalsTest, AnEmptyBookShowsOnlyItsFloatingProfit)
{
    const HoldingTotals totals = TotalsOf(BookFigures{});
    EXPECT_EQ(totals.floatingProfit, "0.00");
    // A value and a cost that differ only in their last binary digit show no loss of minus nothing.
    BookFigures level;
    // With one share the cost equals the cost price. In binary 0.1 + 0.2 is slightly more than
    // 0.3, so the raw difference is a tiny negative number that could print as -0.00.
    level.summary.quantity = 1;
    level.summary.marketValue = 0.3;
    level.summary.costPrice = 0.1 + 0.2;
    EXPECT_EQ(TotalsOf(level).floatingProfit, "0.00");
    EXPECT_TRUE(totals.quantity.empty() && totals.costPrice.empty() && totals.costValue.empty() &&
                totals.marketValue.empty() && totals.profitRate.empty() && totals.profits.empty());
}

TEST_F(BookTest, OneCodeInTwoMarketsIsTwoHoldings)
{
    prices.quotes[{"SZ", "600000"}] = {.name = "另一只", .market = "SZ", .latest = 3};
    // Holdings matched by code alone would merge these two into one line of 200 shares. Kept
    // apart, they are worth 100 x 12.50 and 100 x 3.
    book.AddEntry(WithFees(Trade(Buy, 20250102, "SH", "600000", "10.00", 100), 0, 0, 0, 0));
    book.AddEntry(WithFees(Trade(Buy, 20250102, "SZ", "600000", "2.00", 100), 0, 0, 0, 0));
    const BookFigures figures = Compute();
    ASSERT_EQ(figures.lines.size(), 2U);
    EXPECT_NEAR(figures.summary.marketValue, 1250 + 300, 1e-6);
}

TEST_F(BookTest, PeriodEndsPricedFromBars)
{
    // The fields are date, open and close. The bar of 10 January has a close of 0, which stands
    // for a missing one.
    prices.bars[{"SH", "600000"}] = {{20250102, 10, 10.2}, {20250110, 11, 0}, {20250120, 13, 13.3}};
    book.AddEntry(WithFees(Trade(Buy, 20250102, "SH", "600000", "10.00", 100), 0, 0, 0, 0));
    book.AddEntry(WithFees(Trade(Buy, 20250125, "SH", "600000", "10.00", 100), 0, 0, 0, 0));
    // An entry after the period end, and every one after it, is left out; the close before the end prices it, and a
    // bar without a close gives its open.
    const BookFigures figures = Compute({.start = 20250111, .end = 20250121});
    // The period ends on 21 January, so the buy of the 25th does not count. The end takes the
    // close of the 20th, 13.3, and the start takes the last bar before the 11th, whose open of 11
    // steps in for its close.
    EXPECT_DOUBLE_EQ(figures.rows[0].quantity, 100);
    EXPECT_EQ(figures.rows[0].endPrice, 133000);
    EXPECT_EQ(figures.rows[0].startPrice, 110000);
    // One buy lies before the period and the other after it. The shares of the first are held
    // throughout, yet neither entry belongs to the period's rows.
    EXPECT_TRUE(figures.details.empty());

    // Up to today with nothing held before the start, no bars are read.
    prices.barReads = 0;
    // This end is the day that Compute passes as today, so the live quote prices the holding. The
    // counter was set back because the calculation above did read bars.
    Compute({.start = 0, .end = 20260101});
    EXPECT_EQ(prices.barReads, 0);
}

TEST_F(BookTest, CustomPeriodsAcrossTheYearsEndOfOneDayAndEmpty)
{
    // No bar lies between 31 December and 5 January, so a period that begins or ends in that gap
    // has to reach back to the close of the 31st.
    prices.bars[{"SH", "600000"}] = {
        {20251230, 10, 10.5}, {20251231, 10.5, 11}, {20260105, 11, 12}, {20260106, 12, 11.5}, {20260107, 11.5, 11}};
    INVEST_DETAIL deposit{.subject = Deposit, .accountId = kFirstAccountId, .date = 20251229};
    deposit.amount = EntryAmount(deposit, 20000);
    book.AddEntry(deposit);
    book.AddEntry(WithFees(Trade(Buy, 20251230, "SH", "600000", "10.00", 1000), 0, 0, 0, 0));
    book.AddEntry(WithFees(Trade(Sell, 20260105, "SH", "600000", "12.00", 400), 0, 0, 0, 0));
    book.AddEntry(WithFees(Trade(Sell, 20260107, "SH", "600000", "11.00", 100), 0, 0, 0, 0));

    struct Case {
        Period period;
        std::size_t entries;  ///< of the journal within the period
        double startQuantity, quantity, sold, realized;
        std::int32_t startPrice, endPrice;  ///< the closes before the start (when held) and at the end
    };
    // By hand: bought 1000 at 10.00, sold 400 at 12.00 (800 gained) and 100 at 11.00 (100 gained), no fees.
    const Case cases[] = {
        // Over the year's end: the holiday lies inside, the second sale after it.
        {{20251231, 20260106}, 1, 1000, 600, 400, 800, 105000, 115000},
        // One day, that of the first sale.
        {{20260105, 20260105}, 1, 1000, 600, 400, 800, 110000, 120000},
        // One day, that of the buy: nothing held before it.
        {{20251230, 20251230}, 1, 0, 1000, 0, 0, 0, 105000},
        // Days without an entry, between the buy and the first sale.
        {{20260101, 20260104}, 0, 1000, 1000, 0, 0, 110000, 110000},
    };
    // Asked a few days after the last sale: every end lies in the past, priced from the bars.
    constexpr std::int32_t kToday = 20260110;
    // The same book serves every case; only the period differs.
    for (const Case& c : cases) {
        const BookFigures figures = RecalculateBook(book, {}, c.period, kToday, prices);
        const std::string name = CustomPeriodText(c.period.start, c.period.end);
        EXPECT_EQ(figures.details.size(), c.entries) << name;
        ASSERT_EQ(figures.rows.size(), 1U) << name;
        const HoldingRow& row = figures.rows[0];
        EXPECT_DOUBLE_EQ(row.startQuantity, c.startQuantity) << name;
        EXPECT_DOUBLE_EQ(row.quantity, c.quantity) << name;
        // Both figures run from the beginning of the journal, one up to the start of the period
        // and one up to its end, so the difference is what was sold within it. The realized profit
        // is taken the same way.
        EXPECT_DOUBLE_EQ(row.sold.toEnd - row.sold.before, c.sold) << name;
        EXPECT_NEAR(row.realized - row.startRealized, c.realized, 1e-6) << name;
        // With nothing held before the start there is no price to expect, as in the case of the
        // day of the buy.
        if (c.startQuantity > 0) {
            EXPECT_EQ(row.startPrice, c.startPrice) << name;
        }
        EXPECT_EQ(row.endPrice, c.endPrice) << name;
    }
    // Before the first entry the book has nothing to show.
    const BookFigures before = RecalculateBook(book, {}, {20251201, 20251215}, kToday, prices);
    // This period ends before even the deposit, so the rows and details that the tests above index
    // into are empty.
    EXPECT_TRUE(before.details.empty() && before.rows.empty() && before.lines.empty());
    // The check gives a message when the end comes before the start, and nothing when the two are
    // the same day.
    EXPECT_EQ(CheckCustomPeriod(20260106, 20260105), "时间设置错误:\n\t结束时间必须大于或等于起始时间。");
    EXPECT_FALSE(CheckCustomPeriod(20260105, 20260105)) << "one day is a period";
}

TEST_F(BookTest, RightsIssueCountsItsSharesOnce)
{
    book.AddEntry(WithFees(Trade(Buy, 20250102, "SH", "600000", "10.00", 1000), 0, 0, 0, 0));
    book.AddEntry(WithFees(Trade(RightsIssue, 20250105, "SH", "600000", "0", 300), 0, 0, 0, 0));
    book.AddEntry(WithFees(Trade(RightsIssue, 20250106, "SH", "600000", "8.00", 300), 0, 0, 0, 0));
    const BookFigures figures = Compute();
    // The two rights entries name 300 shares each, but only 300 are added in all: 1300 and not
    // 1600. The 2400 paid for them still joins the cost, which gives 12400 / 1300, about 9.54 a
    // share.
    EXPECT_DOUBLE_EQ(figures.rows[0].quantity, 1300);
    EXPECT_NEAR(figures.rows[0].costPrice, (10000 + 2400) / 1300.0, 1e-9);
    EXPECT_NEAR(figures.funds[RightsPayments].toEnd, 2400, 1e-9);
}

TEST_F(BookTest, DividendsTaxesBonusesAndTransfersMoveTheCostOnce)
{
    // Held from before the period: 1000 bought at 10.00 without fees.
    constexpr Period kPeriod{.start = 20250105};
    // One day lies before the period's start of 5 January and one after it, so the same dividend
    // can be booked on either side. The buy of the 2nd comes before both.
    constexpr int kBefore = 20250103, kWithin = 20250110;
    const auto entry = [](int subject, int date, std::string_view price, int quantity, double amount = 0,
                          float otherFee = 0) {
        INVEST_DETAIL e = Trade(subject, date, "SH", "600000", price, quantity);
        e.otherFee = otherFee;
        // A dividend and an income tax have no shares times price to work from, so their amount is
        // the one passed in. The others derive it, and for that the extra fee has to be set first.
        e.amount =
            IsSecuritySubject(subject) && subject != CashDividend && subject != IncomeTax ? EntryAmount(e) : amount;
        return e;
    };
    // `startQuantity` and `startCostPrice` describe the holding just before the period, `quantity`
    // and `cost` at its end. Dividends and tax count only what falls within the period.
    struct Case {
        const char* name;
        INVEST_DETAIL entry;
        double startQuantity, quantity, cost, startCostPrice;
        double inPeriodDividends, inPeriodTax;
    };
    // By hand, from a cost of 10000 over 1000 shares.
    const Case cases[] = {
        {"dividend in the period", entry(CashDividend, kWithin, "0", 0, 500), 1000, 1000, 9500, 10, 500, 0},
        {"dividend before it", entry(CashDividend, kBefore, "0", 0, 500), 1000, 1000, 9500, 9.5, 0, 0},
        {"income tax", entry(IncomeTax, kWithin, "0", 0, -50), 1000, 1000, 10050, 10, 0, 50},
        {"bonus shares", entry(BonusShares, kWithin, "0", 250), 1000, 1250, 10000, 10, 0, 0},
        {"transfer out", entry(TransferOut, kWithin, "0", 400), 1000, 600, 6000, 10, 0, 0},
        {"transfer in with a fee", entry(TransferIn, kWithin, "8.00", 500, 0, 20), 1000, 1500, 14020, 10, 0, 0},
        {"sale before the period", entry(Sell, kBefore, "12.00", 400), 600, 600, 6000, 10, 0, 0},
    };
    // Each case gets a new book, so it starts from the same 1000 shares at a cost of 10000. A
    // dividend of 500 lowers that to 9500, and a tax of 50 raises it to 10050. Bonus shares spread
    // it over 1250 shares at 8.00. Moving 400 out takes 4000 along, and moving 500 in at 8.00 with
    // a fee of 20 adds 4020.
    for (const Case& c : cases) {
        BookData one;
        one.AddAccount("我的资金帐号", Currency::Yuan);
        one.AddEntry(WithFees(Trade(Buy, 20250102, "SH", "600000", "10.00", 1000), 0, 0, 0, 0));
        one.AddEntry(c.entry);
        // This is the plain sum of the two amounts in the journal, worked out apart from the
        // figures so that it can check them.
        const double balance = one.journal[0].amount + one.journal[1].amount;
        const BookFigures figures = RecalculateBook(one, {}, kPeriod, 20260101, prices);
        ASSERT_EQ(figures.rows.size(), 1U) << c.name;
        const HoldingRow& row = figures.rows[0];
        EXPECT_DOUBLE_EQ(row.startQuantity, c.startQuantity) << c.name;
        EXPECT_DOUBLE_EQ(row.quantity, c.quantity) << c.name;
        EXPECT_NEAR(row.cost, c.cost, 1e-6) << c.name;
        EXPECT_NEAR(row.costPrice, c.cost / c.quantity, 1e-9) << c.name;
        // A dividend booked before the period has already lowered the starting cost price to 9.50;
        // one booked within it leaves the start at 10.
        EXPECT_NEAR(row.startCostPrice, c.startCostPrice, 1e-9) << c.name;
        EXPECT_NEAR(row.dividends, c.inPeriodDividends, 1e-6) << c.name;
        EXPECT_NEAR(row.incomeTax, c.inPeriodTax, 1e-6) << c.name;
        // The cash of the figures is the journal's balance, whatever the subject.
        EXPECT_NEAR(figures.funds[Cash].toEnd, balance, 1e-6) << c.name;
        // When both entries lie before the period there are no detail rows, and reading the last
        // of an empty list is undefined.
        if (!figures.details.empty()) {
            EXPECT_NEAR(figures.details.back().balance, balance, 1e-6) << c.name;
        }
        // Priced at the live 12.50 over the shares held.
        EXPECT_NEAR(row.totalProfit, 12.5 * c.quantity - c.cost + row.realized, 1e-6) << c.name;
    }
}

TEST_F(BookTest, CashAndClosedAccounts)
{
    INVEST_DETAIL deposit{.subject = Deposit, .accountId = kFirstAccountId, .date = 20250101};
    deposit.amount = EntryAmount(deposit, 20000);
    // The entries are not added in the order of their dates: the buy of January goes in after the
    // withdrawal of February.
    book.AddEntry(deposit);
    INVEST_DETAIL withdrawal{.subject = Withdrawal, .accountId = kFirstAccountId, .date = 20250201};
    withdrawal.amount = EntryAmount(withdrawal, 500);
    book.AddEntry(withdrawal);
    book.AddEntry(WithFees(Trade(Buy, 20250102, "SH", "600000", "10.00", 1000), 3, 5, 1, 1));
    BookFigures figures = Compute({.start = 20250115, .end = 20260101});
    EXPECT_DOUBLE_EQ(figures.funds[Deposits].before, 20000);
    // The fund of withdrawals is a positive total, although the entry's own amount is -500.
    EXPECT_DOUBLE_EQ(figures.funds[Withdrawals].toEnd, 500);
    EXPECT_NEAR(figures.funds[Cash].toEnd, 20000 - 500 - 10041, 1e-6);
    // Cash of 9459 and 1000 shares at 12.50 make 21959.
    EXPECT_NEAR(figures.assets[TotalAssets].toEnd, 20000 - 500 - 10041 + 12500, 1e-6);
    EXPECT_NEAR(figures.funds[AllFees].toEnd, 41, 1e-6);

    book.accounts[0].open = 0;
    // A closed account counts for nothing, even when it is the one asked for by its id; the
    // calculation without a chosen account leaves it out too.
    figures = RecalculateBook(book, {.accountId = kFirstAccountId}, {}, 20260101, prices);
    EXPECT_TRUE(figures.rows.empty());
    EXPECT_EQ(figures.funds[Cash].toEnd, 0);
    figures = Compute();
    EXPECT_TRUE(figures.details.empty());
}

TEST_F(BookTest, EveryIndexDayCarriesTheCashAndTheHoldingsAtItsPrices)
{
    INVEST_DETAIL deposit{.subject = Deposit, .accountId = kFirstAccountId, .date = 20250102};
    deposit.amount = 20000;
    book.AddEntry(deposit);
    book.AddEntry(WithFees(Trade(Buy, 20250103, "SH", "600000", "10.00", 1000), 0, 0, 0, 0));
    book.AddEntry(WithFees(Trade(Sell, 20250107, "SH", "600000", "11.00", 1000), 0, 0, 0, 0));
    // The stock did not trade on the 6th, and its bars end on the 7th; the 8th takes its quote.
    prices.bars[{"SH", "600000"}] = {{20250103, 10, 10.5}, {20250107, 11, 11}};
    const std::vector<DayPrice> index = {{20250102, 3000, 3000},
                                         {20250103, 3000, 3010},
                                         {20250106, 3000, 3020},
                                         {20250107, 3000, 3030},
                                         {20250108, 3000, 3040}};
    // The daily values are built from the results of the entries, which this kind of calculation
    // supplies, so it has to run first.
    const BookFigures results = RecalculateBook(book, {}, {}, 20260101, prices, Computation::EntryResults);
    const std::vector<MarketValueDay> days = ComputeMarketValue(book, results.results, index, prices);
    // There is one day for each bar of the index, also for a day on which the stock had no bar.
    // The check stops the test before the days are read by position.
    ASSERT_EQ(days.size(), 5u);
    EXPECT_DOUBLE_EQ(days[0].cash, 20000);
    EXPECT_DOUBLE_EQ(days[0].holdings, 0);
    // The buy moves 10000 from cash into shares, and those are valued at the close of 10.50 and
    // not at the price paid.
    EXPECT_DOUBLE_EQ(days[1].cash, 10000);
    EXPECT_DOUBLE_EQ(days[1].holdings, 10500) << "the day's close";
    // 1000 shares at 11, the close of 7 January, since the stock has no bar of its own for the
    // 6th.
    EXPECT_DOUBLE_EQ(days[2].holdings, 11000) << "a day without a trade takes the next bar's close";
    EXPECT_DOUBLE_EQ(days[3].holdings, 0) << "sold out";
    EXPECT_DOUBLE_EQ(days[3].cash, 21000);
    // The total is cash and holdings together: the 10000 left after the buy and the 11000 from the
    // sale, with no shares left to price.
    EXPECT_DOUBLE_EQ(days[4].Total(), 21000);
    EXPECT_DOUBLE_EQ(days[4].indexClose, 3040);
}

// 5 October 2026: the mainland is shut for its National Day week, which began after the 30th of September; Hong Kong
// trades. Each index's quote stands for the current trading date of its own market, once its bars end before it.
TEST(MarketValueChartTest, TheIndexsQuoteIsTheDayOfItsOwnMarket)
{
    // The clock stands at ten in the morning, so the result does not hang on the day the test is
    // run.
    Clock::Freeze({20261005, 100000});
    TablePrices prices;
    prices.tradingDates = {{"SH", 20260930}, {"HK", 20261005}};
    struct Case {
        const char* name;
        std::string market;
        std::int32_t lastBar;
        std::vector<std::int32_t> dates;
    };
    // A day is added only when the market's trading date is later than its last bar. The first
    // case has them equal and adds nothing. In the second, 30 September follows the bar of the
    // 29th. In the third, Hong Kong adds 5 October, which the mainland must not get.
    const Case cases[] = {
        {"the mainland's last day stored", "SH", 20260930, {20260929, 20260930}},
        {"the mainland's last day not stored yet", "SH", 20260929, {20260928, 20260929, 20260930}},
        {"Hong Kong trades today", "HK", 20260930, {20260929, 20260930, 20261005}},
    };
    for (const Case& c : cases) {
        // The first expected date and the last stored one become the two bars, and a third
        // expected date can only come from the quote.
        prices.bars[{c.market, "I"}] = {{c.dates.front(), 100, 100}, {c.lastBar, 100, 101}};
        prices.quotes[{c.market, "I"}] = {.market = c.market, .latest = 102};
        std::vector<std::int32_t> dates;
        for (const DayPrice& day : IndexDays(prices, c.market, "I"))
            dates.push_back(day.date);
        EXPECT_EQ(dates, c.dates) << c.name;
    }
    prices.tradingDates.clear();
    // The bars of Shanghai are still those of the second case, and the quote is there as well, so
    // only the missing trading date keeps the third day away.
    EXPECT_EQ(IndexDays(prices, "SH", "I").size(), 2U) << "a market without a trading date adds no day";
}

TEST(MarketValueChartTest, TheAxisSpansTheValuesDrawn)
{
    // A day is given as its date, cash, holdings and index close; the total that is drawn is cash
    // and holdings together.
    struct Case {
        const char* name;
        std::vector<MarketValueDay> days;
        bool holdings;
        double top, bottom;
    };
    // The axis leaves 100 above the highest value and 99 below the lowest, after their decimals
    // are cut towards zero. In the first case the totals run from -7.65 to 6435.13, and the
    // holdings line lifts the top to 14400. The cash of -11752.65 does not pull the bottom down.
    // Without the holdings the top falls to 6435.
    const Case cases[] = {
        // Bought without a deposit: the book starts near nothing (its fees), and its values move far from there.
        {"bought on credit",
         {{20250102, -11752.65, 11745, 3000}, {20250103, -11752.65, 14400, 3030}, {20250106, 6435.13, 0, 2990}},
         true,
         14400 + 100,
         -7 - 99},
        {"holdings line off",
         {{20250102, -11752.65, 11745, 3000}, {20250103, -11752.65, 14400, 3030}, {20250106, 6435.13, 0, 2990}},
         false,
         6435 + 100,
         -7 - 99},
        // The index starts at the starting total and goes where the index goes.
        {"index scaled", {{20250102, 20000, 0, 3000}, {20250103, 20000, 0, 3300}}, true, 22000 + 100, 0 - 99},
        {"flat", {{20250102, 20000, 0, 3000}, {20250103, 20000, 0, 3000}}, false, 20000 + 100, 20000 - 99},
    };
    for (const Case& c : cases) {
        // In the scaled case the index rises from 3000 to 3300, so it is drawn at 20000 x 3300 /
        // 3000 = 22000 and sets the top, although the book's total never moves. The holdings line
        // at 0 sets the bottom there.
        const MoneyRange range = ChartRange(c.days, c.holdings);
        EXPECT_DOUBLE_EQ(range.top, c.top) << c.name;
        EXPECT_DOUBLE_EQ(range.bottom, c.bottom) << c.name;
        for (const MarketValueDay& day : c.days) {
            // The index is turned into money from the first day's total, and its line has to fit
            // on the axis on every day, whichever line set the range.
            const double index = IndexMoney(c.days.front(), day);
            EXPECT_TRUE(range.bottom <= index && index <= range.top) << c.name << ": the index on " << day.date;
        }
    }
    // Scaling a negative start would turn a rise of the index into a fall, here from -7.65 to
    // about -8.42, so the line stays level at the starting total.
    EXPECT_DOUBLE_EQ(IndexMoney({0, -7.65, 0, 3000}, {0, 0, 0, 3300}), -7.65) << "no starting total to scale to";
}

}  // namespace
}  // namespace tt::portfolio
