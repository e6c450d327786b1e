/*
 * Checks the arithmetic of an ETF basket desk, from planned share quantities and walked order
 * books to list filters, recent ETF codes, order messages and the worker thread. Most tests call
 * plain functions on hand-made rows and compare exact numbers. Prices in market records and orders
 * are integers in ten-thousandths, so 100000 is 10.00. Two tests touch longer-lived state: one the
 * settings store, which is written later than it is read, and one a desk whose thread must be
 * stopped again.
 */
#include "trading/etf/etfdesk/Basket.h"
#include "OwnDesk.h"
#include "base/WriteBehind.h"
#include "frameworkapi/framework/Environment.h"
#include "trading/etf/etfdesk/AccountPanel.h"
#include "trading/etf/etfdesk/BasketList.h"
#include "trading/etf/etfdesk/BasketWnd.h"
#include "trading/etf/etfdesk/GlobalData.h"
#include "trading/tickets/common/api/HotEtfs.h"

#include <gtest/gtest.h>

namespace tt::trading::etfdesk {
namespace {

// One component of the given number of shares per basket, priced from an empty record, so that a
// test sets only the fields it is about.
ETFBASKETITEM Row(int unit, quotes::EtfSubstitution flag = quotes::EtfSubstitution::Allowed)
{
    quotes::VQETFComponent component;
    component.code = "600000";
    component.quantity = unit;
    component.substitution = flag;
    return MakeRow(component, {});
}

TEST(BasketPlan, QuantitiesFollowUnitsHoldingsAndLots)
{
    // The need is unit times units, less the usable holdings, and the rest is bought in lots of
    // 100 rounded up: 1050 becomes 1100, and 2300 less 800 held becomes 1500. Holdings count only
    // up to the need, so 5000 held uses 1000. With Substitution::All the missing 700 go to
    // substituted instead of being bought.
    struct Case {
        int unit;
        double units;
        double creatable;
        bool useHoldings;
        Substitution substitution;
        std::int64_t buy;
        int used, substituted;
    } cases[] = {
        {1000, 1.5, 0, false, Substitution::None, 1500, 0, 0},  {1050, 1, 0, false, Substitution::None, 1100, 0, 0},
        {2300, 1, 800, true, Substitution::None, 1500, 800, 0}, {1000, 1, 300, true, Substitution::None, 700, 300, 0},
        {1000, 1, 300, true, Substitution::All, 0, 300, 700},   {1000, 1, 5000, true, Substitution::None, 0, 1000, 0},
    };
    for (const Case& c : cases) {
        ETFBASKETITEM row = Row(c.unit);
        row.creatable = c.creatable;
        row.useHoldings = c.useHoldings ? UseHoldings::Yes : UseHoldings::No;
        row.substitution = c.substitution;
        BasketRules rules;
        rules.units = c.units;
        PlanRowQuantities(row, rules);
        EXPECT_EQ(row.buy.quantity, c.buy) << c.unit << " x " << c.units << " holding " << c.creatable;
        EXPECT_EQ(row.holdingsUsed, c.used) << c.unit;
        EXPECT_EQ(row.substituted, c.substituted) << c.unit;
    }
}

TEST(BasketPlan, SalesGoInLotsOrAsTheWholeRest)
{
    // The rows plan 1050 shares, which lots round up to 1100. With 1100 available exactly that is
    // sold; with 1060 the lot cannot be filled, so the whole rest of 1060 goes. AllAvailable
    // ignores the plan and sells all 1234.
    struct Case {
        SellMode mode;
        double available;
        std::int64_t sold;
    } cases[] = {
        {SellMode::AllAvailable, 1234, 1234},
        {SellMode::PlannedLessKept, 1100, 1100},
        {SellMode::PlannedLessKept, 1060, 1060},
        {SellMode::NotSold, 5000, 0},
    };
    for (const Case& c : cases) {
        ETFBASKETITEM row = Row(1050);
        row.sellMode = c.mode;
        row.available = c.available;
        PlanRowQuantities(row, {});
        EXPECT_EQ(row.sell.quantity, c.sold) << static_cast<int>(c.mode) << " " << c.available;
    }
}

TEST(BasketPlan, LimitsAndHaltsMoveQuantitiesAside)
{
    BasketRules rules;
    rules.noBuyAtLowerLimit = rules.noSellAtUpperLimit = true;

    ETFBASKETITEM down = Row(1000);
    down.limit = RowLimit::AtLowerLimit;
    down.creatable = 400;
    // The 1000 planned shares stay accounted for: 400 from holdings and, as buying is barred, 600
    // substituted.
    PlanRowQuantities(down, rules);
    EXPECT_EQ(down.buy.quantity, 0) << "跌停不买";
    EXPECT_EQ(down.holdingsUsed, 400);
    EXPECT_EQ(down.substituted, 600);

    ETFBASKETITEM up = Row(1000);
    up.limit = RowLimit::AtUpperLimit;
    up.available = 1000;
    // What may not be sold is moved to kept, so the 1000 available shares do not vanish from the
    // row.
    PlanRowQuantities(up, rules);
    EXPECT_EQ(up.sell.quantity, 0) << "涨停不卖";
    EXPECT_EQ(up.kept, 1000);

    ETFBASKETITEM halted = Row(1000);
    halted.limit = RowLimit::Halted;
    halted.creatable = 300;
    // Default rules are passed on purpose: a halt bars trading without either limit switch. The
    // call also changes the row's own setting to Forced, and 300 used plus 700 substituted make up
    // the 1000.
    PlanRowQuantities(halted, {});
    EXPECT_EQ(halted.useHoldings, UseHoldings::Forced);
    EXPECT_EQ(halted.holdingsUsed, 300);
    EXPECT_EQ(halted.substituted, 700);
    EXPECT_EQ(halted.buy.quantity, 0);
    EXPECT_EQ(halted.sell.quantity, 0);

    ETFBASKETITEM cash = Row(500, quotes::EtfSubstitution::Required);
    cash.substitutionAmount = 5000;
    PlanRowQuantities(cash, {.units = 2});
    EXPECT_EQ(cash.buy.quantity, 0) << "a cash-only component is never bought";
    EXPECT_EQ(cash.sell.quantity, 0);
}

// Prices and volumes are filled from the best level down, and unused levels stay zero. Callers
// must not pass more levels than the book's arrays hold. The previous close equals the last price,
// so the record shows no change on the day.
KrvDynamicData_Packet Record(int last, std::initializer_list<std::pair<int, int>> asks,
                             std::initializer_list<std::pair<int, int>> bids)
{
    KrvDynamicData_Packet record{};
    record.last = record.previousClose = last;
    record.decimals = 2;
    int level = 0;
    for (const auto& [price, volume] : asks) {
        record.book.ask.prices[level] = price;
        record.book.ask.volumes[level++] = volume;
    }
    level = 0;
    for (const auto& [price, volume] : bids) {
        record.book.bid.prices[level] = price;
        record.book.bid.volumes[level++] = volume;
    }
    return record;
}

TEST(BasketFigures, TheBookIsWalkedAndTheArbitrageFiguresFollow)
{
    quotes::VQETFCreationRedemptionList definition;
    definition.unit = 1000;
    definition.estimateCashComponent = 100;
    definition.navPerUnit = 10000;
    BasketBook book;
    book.definition = definition;
    book.etf = {"SH", "510300"};
    // The first component is bought in the market; the second can only be settled in cash, at its
    // fixed amount of 2000.
    book.definition.components = {{"600000", "浦发", 1000, quotes::EtfSubstitution::Allowed, 0, 0},
                                  {"600001", "现金", 1000, quotes::EtfSubstitution::Required, 0, 2000}};
    book.Build({});
    KrvDynamicData_Packet etf = Record(120000, {{120100, 10000}}, {{120000, 10000}});
    etf.extension[Extension::Iopv] = 121234;
    // The transparent comparison lets find take a string_view without building a string.
    const std::map<std::string, KrvDynamicData_Packet, std::less<>> records = {
        {"600000", Record(100000, {{100000, 600}, {100100, 1000}}, {{99900, 2000}})},
        {"510300", etf},
    };
    // 600001 has no record and gives nullopt; the totals still count its 2000, which comes from
    // the definition and needs no price.
    const auto read = [&](std::string_view code, std::string_view) -> std::optional<KrvDynamicData_Packet> {
        const auto found = records.find(code);
        return found == records.end() ? std::nullopt : std::optional(found->second);
    };
    FEERATEALLDATA fees{};
    const BasketSummary summary = book.Refresh(read, {}, {}, fees);
    // 600 at 10.00 and 400 at 10.01, the cash-only 2,000 and the cash component 100, per ETF share.
    EXPECT_NEAR(summary.buyCost, (6000 + 4004 + 2000 + 100) / 1000.0, 1e-9);
    // All 1000 shares fit into the first bid at 9.99, which gives 9990.
    EXPECT_NEAR(summary.sellValue, (9990 + 2000 + 100) / 1000.0, 1e-9);
    EXPECT_NEAR(summary.navEstimate, (10000 + 2000 + 100) / 1000.0, 1e-6);
    EXPECT_EQ(summary.buyRows, 1);
    EXPECT_FLOAT_EQ(summary.bid1, 12.0f);
    EXPECT_FLOAT_EQ(summary.ask1, 12.01f);
    EXPECT_FLOAT_EQ(summary.iopv, 12.1234f) << "the exchange's estimate, to the ten-thousandth";
    // Buying the basket costs 12.104 a share against a bid of 12.00, a loss of 104 on 1000 shares.
    // The other way round, 12.09 against an ask of 12.01 gains 80.
    EXPECT_NEAR(summary.premiumProfit, (12.0 - summary.buyCost) * 1000, 1e-3);
    EXPECT_NEAR(summary.discountProfit, (summary.sellValue - 12.01) * 1000, 1e-3);
    // Values all 1000 shares at the second ask, 10.01, and so comes to 10010, where walking the
    // book gave 10004.
    EXPECT_NEAR(CalcBasketAmount(book.rows, SIDE_BUY), 10.01 * 1000, 1e-6) << "at the automatic price";
}

TEST(BasketList, FiltersCompareSharesWithTheDepth)
{
    ETFBASKETITEM row = Row(300);
    row.buy.quantity = 300;
    row.buy.depth = 250;
    // 300 shares to buy exceed the depth of 250, so the row passes.
    EXPECT_TRUE(Passes(row, BasketFilter::ShortBids));
    EXPECT_FALSE(Passes(row, BasketFilter::Kept));
    row.kept = 1;
    EXPECT_TRUE(Passes(row, BasketFilter::Kept));
    EXPECT_TRUE(Passes(row, BasketFilter::All));
}

TEST(HotList, MovesACodeToTheFrontAndKeepsTheLength)
{
    EXPECT_EQ(WithHotEtf("", "510300"), "510300;");
    EXPECT_EQ(WithHotEtf("510050;510300;159919;", "510300"), "510300;510050;159919;");
    // A new code goes to the front and pushes out the last one, 159919, which keeps the list at
    // three.
    EXPECT_EQ(WithHotEtf("510050;510300;159919;", "512000"), "512000;510050;510300;");
    // The unfinished piece 1599 at the end, without a closing semicolon, is left out.
    EXPECT_EQ(SplitHotList("510050;510300;1599"), (std::vector<std::string>{"510050", "510300"}));
}

TEST(HotList, AnEtfTradedIsReadAtTheFrontAtOnceAndSavedBehind)
{
    const Path settings = DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI));
    SetSettingsValueBehind("HOTETF", "Code0", "510050;510300;159919;");
    RecordHotETF("159919");
    // Read before the flush, so this must already see the new order although the file may not have
    // it yet.
    EXPECT_EQ(ReadHotList(), "159919;510050;510300;");
    // Forces the pending write out; without it the file check below would depend on timing.
    WriteBehind::Shared().Flush();
    EXPECT_EQ(IniFile::LoadOrEmpty(settings).GetText("HOTETF", "Code0"), "159919;510050;510300;");
}

TEST(BasketUnits, AreCutToTenthsAndRefusedAboveTen)
{
    bool tooMany = false;
    // Cut and not rounded: 2.37 gives 2.3, where rounding would give 2.4.
    EXPECT_DOUBLE_EQ(CVQWnd_SelfETFTrade::TakeUnits(2.37, tooMany), 2.3);
    EXPECT_FALSE(tooMany);
    // Too large a number is brought down to 10 and reported through the flag, while a negative one
    // becomes 0.
    EXPECT_DOUBLE_EQ(CVQWnd_SelfETFTrade::TakeUnits(12, tooMany), 10);
    EXPECT_TRUE(tooMany);
    EXPECT_DOUBLE_EQ(CVQWnd_SelfETFTrade::TakeUnits(-1, tooMany), 0);
}

TEST(AccountPanel, RetriesAtOneSecondThenLonger)
{
    EXPECT_EQ(CVQWnd_ETFAccount::RetryPeriod(0), 1000);
    EXPECT_EQ(CVQWnd_ETFAccount::RetryPeriod(1), 1000);
    EXPECT_EQ(CVQWnd_ETFAccount::RetryPeriod(2), 10000);
    EXPECT_EQ(CVQWnd_ETFAccount::RetryPeriod(3), 15000);
}

TEST(BasketOrderLines, TellWhatWentAndWhatTheTradingCoreLeftOutWithItsReason)
{
    // The third order has no quantity. The numbers in the results below are indexes into this
    // array, counted from 0.
    const TRADEPARAM request[] = {StockOrderParam{"600000", "SH", "008", 1000, 100000, SIDE_BUY},
                                  StockOrderParam{"000001", "SZ", "008", 700, 200000, SIDE_BUY},
                                  StockOrderParam{"600001", "SH", "008", 0, 50000, SIDE_BUY}};
    struct Case {
        SendResult result;
        std::vector<std::pair<std::string, bool>> lines;
        bool failed;
    };
    // A result of 1 gives a line to each order sent; a result of 0 leaves only the refusals and
    // sets failed. The order without quantity never gets a line, whether or not it is listed as
    // unsent. In the second case one order went, so the refusal of 000001 alone does not count as
    // failure.
    const Case cases[] = {
        {{1, {}},
         {{"买入篮子(代码：600000, 价格：10.00, 数量：1000),请求已发送!", false},
          {"买入篮子(代码：000001, 价格：20.00, 数量：700),请求已发送!", false}},
         false},
        {{1, {{1, UnsentReason::NoHolder}, {2, UnsentReason::NoQuantity}}},
         {{"买入篮子(代码：600000, 价格：10.00, 数量：1000),请求已发送!", false},
          {"买入篮子(代码：000001, 价格：20.00, 数量：700),无该市场股东账户，委托未发送!", true}},
         false},
        {{0, {{1, UnsentReason::NoHolder}}},
         {{"买入篮子(代码：000001, 价格：20.00, 数量：700),无该市场股东账户，委托未发送!", true}},
         true},
    };
    for (const Case& each : cases) {
        bool failed = false;
        std::vector<std::pair<std::string, bool>> lines;
        for (const BasketLine& line : BasketOrderLines(request, each.result, true, failed))
            lines.emplace_back(line.text, line.failure);
        EXPECT_EQ(lines, each.lines);
        EXPECT_EQ(failed, each.failed);
    }
}

TEST(GlobalDataWorker, StartsAgainAfterAStopAndPausesWithoutBeingSuspended)
{
    OwnDesk desk;
    CGlobalData& data = desk.data;
    data.StartThread();
    EXPECT_TRUE(data.IsRunning());
    data.Pause(true);
    // Stopping must wake the paused worker before joining it, or the join would wait for a thread
    // that never gets on.
    data.StopThread();
    EXPECT_FALSE(data.IsRunning()) << "a paused worker is woken and joined";
    data.StartThread();
    EXPECT_TRUE(data.IsRunning()) << "a reopened view runs it again";
    // Ends the worker before the desk it works on is destroyed.
    data.StopThread();
}

}  // namespace
}  // namespace tt::trading::etfdesk
