/*
 * Checks the small helpers that order entry leans on: the price for a mode, limit states, refusals
 * of a leg, closable quantities, question texts and an index of rows by text. Most cases build
 * their records by hand and compare the returned value or the exact text. The ones that run on
 * Helpers read the fixture's live quotes or reach a registered module instead, and change those
 * quotes as they go, so their steps depend on order.
 */
#include "base/Format.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/quoteengine/DynamicData.h"
#include "support/trading/TradingTest.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/core/api/EtfLists.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/RowsByText.h"
#include "trading/core/api/SettingsPages.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::trading {
namespace {

using Helpers = test::TradingTest;

TEST(OrderPrice, FollowsTheModeThroughAThinBook)
{
    // Prices are integers in ten-thousandths, so 100000 is 10.00 and a tick at 2 decimals is 100.
    // The bid side is left empty.
    KrvDynamicData_Packet record{.decimals = 2, .last = 100000, .upperLimit = 101500, .lowerLimit = 90000};
    record.book.ask = {.prices = {100100, 100200, 100300}, .volumes = {500, 300, 400}};
    // An automatic buy of 1000 adds up the asks, 500 + 300 = 800, then 1200, and so takes the
    // third price, 100300. An automatic sale finds no bid and takes the last price. Last less 7
    // ticks is 99300; last plus 20 would be 102000 and is held to the upper limit, 101500; a tick
    // below the lower limit stays at 90000.
    const std::pair<PriceChoice, int> cases[] = {
        {{'B', PRICE_MODE_AUTO, 0, 1000}, 100300}, {{'B', PRICE_MODE_MARKET, 0, 1300}, 0},
        {{'S', PRICE_MODE_AUTO, 0, 100}, 100000},  {{SIDE_LENDING_SELL, PRICE_MODE_AUTO, 0, 100}, 100100},
        {{'B', PRICE_MODE_ASK1 + 4}, 100500},      {{'B', PRICE_MODE_BID1 + 2}, 99600},
        {{'B', PRICE_MODE_LAST, -7}, 99300},       {{'B', PRICE_MODE_LAST_ALIAS, 20}, 101500},
        {{'S', PRICE_MODE_LIMIT_DOWN, -1}, 90000}, {{'B', PRICE_MODE_FIXED, 1}, 0},
    };
    for (const auto& [choice, price] : cases)
        EXPECT_EQ(CalcOrderPriceByMode(record, choice), price) << choice.mode;

    // Zero limits mean no limits: the result below lies above the 101500 that held it before.
    record.upperLimit = record.lowerLimit = 0;
    record.code = "IF2603";
    // The tick now follows the code and not the 2 decimals: 0.2, or 2000, so two of them on 100000
    // make 104000.
    EXPECT_EQ(CalcOrderPriceByMode(record, {'B', PRICE_MODE_LAST, 2}), 104000);
    EXPECT_EQ(PriceToInt(10.12), 101200);
    // Rounded, not cut off: 101234.9 becomes 101235.
    EXPECT_EQ(PriceToInt(10.12349), 101235);
}

TEST_F(Helpers, ReadTheLiveQuote)
{
    EXPECT_EQ(CalcOrderPriceByMode("600000", "SH", {'B', PRICE_MODE_AUTO, 0, 99999}), 100500);
    // An unknown code has no price, which is told as 0.
    EXPECT_EQ(CalcOrderPriceByMode("nothing", "", {'B'}), 0);

    for (const auto& [price, state] :
         {std::pair{10.5, LIMIT_STATE_NONE}, {11.0, LIMIT_STATE_UP}, {9.0, LIMIT_STATE_DOWN}}) {
        // A price exactly at a limit counts as being there, on either side.
        quotes.SetPrice("600000", price);
        EXPECT_EQ(GetLimitState("600000", "SH"), state);
    }
    // No last price, no volume and no first bid or ask together read as a halt.
    quotes.Edit("600000",
                [](stock_hq& q) { q[Field::Last] = q[Field::Volume] = q[Field::BidPrice1] = q[Field::AskPrice1] = 0; });
    EXPECT_EQ(GetLimitState("600000", "SH"), LIMIT_STATE_HALTED);
    // The same empty quote at 9:00 is no halt, so the time of the quote takes part in the
    // decision. The time is in seconds since midnight.
    quotes.Edit("600000", [](stock_hq& q) { q.time = 9 * 3600; });
    EXPECT_EQ(GetLimitState("600000", "SH"), LIMIT_STATE_NONE);

    quotes.Add("PT", "420001", "B", SecurityType::BShare, 1);
    EXPECT_EQ(GetTradeMarketKind("420001")->kind, TRADE_KIND_USD);
    EXPECT_EQ(GetTradeMarketKind("IF2603")->market, TRADE_MARKET_FUTURES);
    // A market that does not fit the code gives no answer; the code alone is not used to correct
    // it.
    EXPECT_FALSE(GetTradeMarketKind("600000", "SZ"));
}

TEST_F(Helpers, ReachOtherPluginsWhenTheyAreThere)
{
    // This test has registered no module yet, and the kind comes back as unknown instead of
    // failing.
    EXPECT_EQ(GetEtfCodeKind("510050"), ETF_KIND_UNKNOWN);
    logbook::LOGENTRY logged;
    test::ScriptedResource::Register(logbook::kLogModule)
        .handlers.insert(
            logbook::WriteLogEntries.Serve([&](const logbook::LOGENTRY* entries, int) { logged = *entries; }));
    LogUsagePoint(LOG_FROM_PAIR_DESK, "买入", "003001000001");
    EXPECT_EQ(logged.text, "功能点:买入");
    EXPECT_EQ(logged.source, 9u) << "under the module that used it";
    EXPECT_EQ(logged.level, 2u);
    // The time is a number of the form HHMMSS, so 100000 is 10:00:00.
    EXPECT_EQ(logged.time, 100000);
}

/// A module's settings manager: a page of its own, and a count of its saves.
class ModuleSettings : public CSetMgr {
public:
    int saves = 0;

private:
    void OnUserPropertySet(PropertyPages& pages, int) override { pages.AddPage("常规"); }
    void OnSaveSetData() override { ++saves; }
};

/// A module's view over the settings of its own desk.
class ModuleView : public CVQSettingsView {
public:
    explicit ModuleView(ModuleSettings& settings) : m_settings(settings) {}

private:
    CSetMgr& ViewSettings() override { return m_settings; }

    // Held by reference: the manager has to outlive the view, which is why the test declares it
    // first.
    ModuleSettings& m_settings;
};

TEST_F(Helpers, AModulesViewOffersItsDesksPagesAndTheFeeRatesAndSavesAnEditAtOnce)
{
    ModuleSettings settings, another;
    ModuleView view(settings);
    PropertyPages pages;
    ASSERT_TRUE(view.OnSetPropertyInfo(pages));
    ASSERT_EQ(pages.pages.size(), 2U) << "the module's page, then the fee rates";
    EXPECT_EQ(pages.pages[0].caption, "常规");
    // Changing an item saves during the call; no closing of the pages or separate save is needed
    // for the count to reach 1.
    view.OnChangePropertyItemInfo({});
    EXPECT_EQ(settings.saves, 1);
    EXPECT_EQ(another.saves, 0) << "only the view's own settings are written";
}

TEST(TradeTexts, FallBackForWhatTheyDoNotKnow)
{
    EXPECT_EQ(GetPriceModeList(PRICE_TABLE_WITH_MARKET).at(14), "市价(剩余转限价)");
    EXPECT_TRUE(GetPriceModeList(4).empty());
    // The fallbacks differ by function. An absent mode gives index 0 here, which is also the index
    // of a first entry, so 0 does not prove that the mode is in the table; the text lookup below
    // gives an empty text, and the offset lookup gives -1.
    EXPECT_EQ(GetPriceModeIndex(PRICE_TABLE_PLAIN, PRICE_MODE_FIXED), 0);
    EXPECT_EQ(GetPriceModeTextByCode(PRICE_TABLE_PLAIN, PRICE_MODE_FIXED), "");
    EXPECT_EQ(GetPriceOffsetIndex(OFFSET_TABLE_ADD, 7), -1);
    EXPECT_EQ(GetMarketText(0x101), "上海");
    EXPECT_EQ(GetMarketCode(255), "-1");
    EXPECT_EQ(GetBusinessTypeText('B', '2'), "买券还券");
    EXPECT_EQ(GetBusinessTypeText('B', '1'), "买入");
    EXPECT_EQ(GetBusinessTypeText('A'), "其他");
}

TEST(LegRefusal, TakesWhatTheExchangeAndTheAccountWouldTake)
{
    stock_hq fund;
    fund.lotSize = 100;
    fund.decimals = 3;
    fund[Field::UpperLimit] = 4.290;
    fund[Field::LowerLimit] = 3.510;
    fund[Field::Last] = 3.900;
    stock_hq contract;
    // No limits are set for the contract, so its 3800.2 is not measured against any range.
    contract.type = SecurityType::IndexFuture;
    contract.lotSize = 1;
    contract.decimals = 1;
    stock_hq option = contract;
    option.type = SecurityType::StockCall;
    // The rows vary one condition at a time. The odd-lot rule reads 150 against what is held: of
    // 1150 the odd 50 leave with the sale and 1000 remain, so it passes; of 1000 the sale would
    // leave 850, so it is refused, and so it is when the holding is unknown. Price 0 is an error
    // for a limit order but passes at the market.
    struct Case {
        // A reference to one of the three quotes above, which have to outlive the table.
        const stock_hq& quote;
        double price;
        bool atMarket;
        double quantity;
        bool reduces;
        // Without a value the quantity is not measured against a maximum; 0 is a real maximum and
        // refuses any order.
        std::optional<std::int64_t> most;
        std::optional<std::string> refusal;
        // A lending sale may not go below the last price, so 3.899 fails against 3.900 while 3.900
        // itself passes. It also changes the wording of a shortfall from funds to margin.
        bool lendingSale = false;
        // In yuan, against price times quantity: 3.900 x 300000 is 1,170,000, which funds of
        // exactly that much cover, while 1,000,000 leave 17.00 in units of ten thousand.
        std::optional<double> funds = std::nullopt;
        bool inPieces = false;
    } cases[] = {
        {fund, 3.900, false, 300000, false, std::nullopt, std::nullopt},
        {fund, 3.900, false, 150, false, std::nullopt, "委托数量须为100的整数倍"},
        {fund, 3.900, false, 150, true, 1150, std::nullopt},  // the odd 50 go with the last sale
        {fund, 3.900, false, 150, true, 1000, "委托数量须为100的整数倍"},
        {fund, 3.900, false, 150, true, std::nullopt, "委托数量须为100的整数倍"},
        {fund, 4.290, false, 100, false, std::nullopt, std::nullopt},
        {fund, 4.291, false, 100, false, std::nullopt, "委托价格超出涨跌停范围(3.510-4.290)"},
        {fund, 3.509, false, 100, true, 100, "委托价格超出涨跌停范围(3.510-4.290)"},
        {fund, 0, false, 100, false, std::nullopt, "委托价格错误！"},
        {fund, 3.900, false, 2000, false, 1900, "可用资金不足，最多可委托1900"},
        {fund, 3.900, false, 100, true, 0, "可用数量不足，最多可委托0"},
        {contract, 0, true, 3, false, 3, std::nullopt},
        {contract, 3800.2, false, 2, true, 1, "可用数量不足，最多可委托1"},
        {fund, 3.899, false, 100, false, std::nullopt, "融券卖出价格不能低于最新成交价3.900元", true},
        {fund, 3.900, false, 100, false, std::nullopt, std::nullopt, true},
        // The largest order of each kind: shares may go in pieces, contracts not.
        {fund, 3.900, false, 1'000'000, false, std::nullopt, std::nullopt},
        {fund, 3.900, false, 1'000'100, false, std::nullopt, "委托数量须在1到1000000之间"},
        {fund, 3.900, false, 1'000'100, false, std::nullopt, std::nullopt, false, std::nullopt, true},
        {contract, 3800.2, false, 1000, false, std::nullopt, std::nullopt},
        {contract, 3800.2, false, 3700, false, std::nullopt, "委托数量须在1到1000之间"},
        {option, 0, true, 9000, false, std::nullopt, "委托数量须在1到1000之间", false, std::nullopt, true},
        // What pays for it: the whole order's worth, with what is short.
        {fund, 3.900, false, 300000, false, std::nullopt, std::nullopt, false, 1'170'000.0},
        {fund, 3.900, false, 300000, false, std::nullopt,
         "可用资金不足：委托金额117.00万元，可用资金100.00万元，尚差17.00万元", false, 1'000'000.0},
        {fund, 3.900, false, 300000, false, std::nullopt,
         "可用保证金不足：委托金额117.00万元，可用保证金9.16万元，尚差107.84万元", true, 91'600.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LegRefusal({.quote = c.quote,
                              .price = c.price,
                              .atMarket = c.atMarket,
                              .quantity = c.quantity,
                              .reduces = c.reduces,
                              .lendingSale = c.lendingSale,
                              .most = c.most,
                              .funds = c.funds,
                              .inPieces = c.inPieces}),
                  c.refusal)
            << c.price << " " << c.quantity;
    }
}

TEST(FundsShortfall, TellsWhatOrdersOfManyLegsNeedWhatThereIsAndWhatIsShort)
{
    // Amounts are shown in units of ten thousand: 13,270,000 less 7,999,000 is 5,271,000, written
    // 527.10.
    EXPECT_EQ(FundsShortfall(13'270'000, 7'999'000),
              "可用资金不足：委托金额1327.00万元，可用资金799.90万元，尚差527.10万元");
    // Funds equal to the need are enough; only a real gap makes a text.
    EXPECT_EQ(FundsShortfall(7'999'000, 7'999'000), std::nullopt);
    EXPECT_EQ(FundsShortfall(100, 0, "可用保证金"),
              "可用保证金不足：委托金额0.01万元，可用保证金0.00万元，尚差0.01万元");
}

TEST(ClosableContracts, AreWhatIsAvailableOnTheOtherSideWithTodaysApartWhereTheExchangeKeepsThem)
{
    const auto position = [](std::string_view code, char direction, int available, int today) {
        tagAns_Fun1115_1 row;
        row.szCode = code;
        row.cDirection = direction;
        // A count taken from the holding instead of the available quantity would come out one too
        // high in the checks below.
        row.nHoldQty = available + 1;  // one is held back by a working close
        row.nAvailQty = available;
        row.nTodayAvailQty = today;
        return row;
    };
    const tagAns_Fun1115_1 positions[] = {position("IF2603", SIDE_SELL, 1, 1), position("IF2603", SIDE_BUY, 4, 0),
                                          position("cu2702", SIDE_BUY, 5, 2), position("IH2603", SIDE_SELL, 7, 0)};
    const auto close = [](std::string_view code, std::string_view market, char side, char openClose) {
        return FuturesOrderParam{
            .szCode = code, .szMarket = market, .nQty = 1, .cDirection = side, .cOpenClose = openClose};
    };
    // A buy closes what was sold, so it is matched with the SIDE_SELL row. For CF the one contract
    // opened today counts for a plain close as well.
    EXPECT_EQ(ClosableContracts(positions, close("IF2603", "CF", SIDE_BUY, OFFSET_CLOSE)), 1) << "the short one";
    EXPECT_EQ(ClosableContracts(positions, close("IF2603", "CF", SIDE_SELL, OFFSET_CLOSE)), 4);
    EXPECT_EQ(ClosableContracts(positions, close("IC2603", "CF", SIDE_SELL, OFFSET_CLOSE)), 0);
    // For SHF the two are kept apart: of 5 available, 2 are today's for a close-today order, and 5
    // - 2 = 3 are left for a plain close.
    EXPECT_EQ(ClosableContracts(positions, close("cu2702", "SHF", SIDE_SELL, OFFSET_CLOSE_TODAY)), 2);
    EXPECT_EQ(ClosableContracts(positions, close("cu2702", "SHF", SIDE_SELL, OFFSET_CLOSE)), 3);

    stock_hq contract;
    contract.lotSize = 1;
    contract.decimals = 1;
    contract[Field::UpperLimit] = 3850;
    contract[Field::LowerLimit] = 3150;
    FuturesOrderParam order = close("IF2603", "CF", SIDE_BUY, OFFSET_CLOSE);
    // One more than the single short contract that a buy can close.
    order.nQty = 2;
    order.nPrice = FutPriceToTicks(3500);
    EXPECT_EQ(FuturesLegRefusal(contract, order, positions), "可用数量不足，最多可委托1");
    order.cOpenClose = OFFSET_OPEN;
    EXPECT_EQ(FuturesLegRefusal(contract, order, positions), std::nullopt) << "an open is the margin's, at the broker";
    // One tick above the upper limit of 3850.
    order.nPrice = FutPriceToTicks(3850.2);
    EXPECT_EQ(FuturesLegRefusal(contract, order, positions), "委托价格超出涨跌停范围(3150.0-3850.0)");
    // At the market the price is not looked at, so 0 raises neither the price error nor the range
    // refusal.
    order.cPriceType = PRICE_TYPE_MARKET;
    order.nPrice = 0;
    EXPECT_EQ(FuturesLegRefusal(contract, order, positions), std::nullopt);
}

TEST(TradeTexts, AQuestionNamesASecurityWhoseNameRepeatsItsCodeOnce)
{
    EXPECT_EQ(CodeAndName("600000", "浦发银行"), "600000 浦发银行");
    EXPECT_EQ(CodeAndName("IF2701", "IF2701"), "IF2701");
    EXPECT_EQ(CodeAndName("IF2701", ""), "IF2701");
}

TEST(OneSidedCloseQuestion, NamesTheFirstLegsCountsTheRestAndSumsWhatStays)
{
    std::vector<std::string> codes;
    std::vector<ShortClose> legs;
    // The codes are finished before the first leg is built, so no later push_back moves a string
    // that a leg was made from.
    for (int leg = 0; leg < 10; ++leg)
        codes.push_back(Format("6000%02d", leg));
    // The closable -5 of the nine later legs has to be treated as 0, in the text and in the sum
    // alike.
    for (int leg = 0; leg < 10; ++leg)
        legs.push_back({codes[leg], "成份", 1000, leg == 0 ? 400 : -5, 10.0});
    const std::string question = OneSidedCloseQuestion(legs);
    EXPECT_NE(question.find("600000 成份：平仓1000，可平400\n600001 成份：平仓1000，可平0\n"), std::string::npos);
    // Eight legs, 600000 to 600007, are named; the rest are covered by the count of ten.
    EXPECT_NE(question.find("600007"), std::string::npos);
    EXPECT_EQ(question.find("600008"), std::string::npos);
    EXPECT_NE(question.find("……共10个品种"), std::string::npos);
    // 600 shares of the first and 1,000 of each of the nine others, at 10 yuan.
    EXPECT_NE(question.find("未平部分约9.60万元将留作敞口"), std::string::npos) << question;
}

TEST(ClosableToday, OrdersWhatTheQuestionSaysGoesAndNeverLessThanNothing)
{
    struct Case {
        std::int64_t wanted, closable, sent;
    };
    // The smaller of the two, with a negative closable raised to 0 first: 1000 against 400 sends
    // 400, and 1000 against -5 sends 0.
    for (const Case c :
         {Case{1000, 400, 400}, Case{1000, 0, 0}, Case{1000, -5, 0}, Case{300, 1000, 300}, Case{0, 1000, 0}}) {
        EXPECT_EQ(ClosableToday(c.wanted, c.closable), c.sent) << c.wanted << " " << c.closable;
    }
    EXPECT_EQ(HeldOverText(600), "未平600：当日买入的股票须下一交易日才能卖出");
}

TEST(RowsByText, FindsEachGroupInTheRowsOrderAmongManyTexts)
{
    // Enough texts that some share a slot of the table, and one text whose rows lie far apart.
    struct Row {
        std::string contract;
        int at;
    };
    std::vector<Row> rows;
    // The rows at 0, 167 and 334 get the text "7"; the others get 10000 to 10210, which makes 212
    // different texts in 500 rows.
    for (int n = 0; n < 500; ++n)
        rows.push_back({std::to_string(n % 167 == 0 ? 7 : 10000 + n % 211), n});
    // The key is a view into the row's own string, so the lambda takes the row by reference; a
    // view into a copy would point at a string already destroyed. The rows must stay in place
    // while the index is used.
    const RowsByText<Row> byContract(std::span<const Row>(rows),
                                     [](const Row& row) { return std::string_view(row.contract); });
    for (const std::string_view text : {"7", "10000", "10210", "10005"}) {
        std::vector<int> found, expected;
        byContract.ForEach(text, [&](const Row& row) { found.push_back(row.at); });
        // A plain scan gives the expected rows, so the index must match it in order as well as in
        // content.
        for (const Row& row : rows)
            if (row.contract == text)
                expected.push_back(row.at);
        EXPECT_EQ(found, expected) << text;
        // Asserted first because the next line dereferences the pointer.
        ASSERT_NE(byContract.First(text), nullptr);
        EXPECT_EQ(byContract.First(text)->at, expected.front());
    }
    // One past the greatest text in the rows, so no row has it.
    EXPECT_EQ(byContract.First("10211"), nullptr);
    // With a condition, First goes on past rows that fail it: 0 and 167 are skipped and 334 is the
    // first above 200.
    EXPECT_EQ(byContract.First("7", [](const Row& row) { return row.at > 200; })->at, 334);
    // An index built from nothing answers lookups too, with null.
    EXPECT_EQ(RowsByText<Row>().First("7"), nullptr);
    EXPECT_TRUE(
        RowsByText<Row>(std::span<const Row>(), [](const Row& row) { return std::string_view(row.contract); }).empty());
}

}  // namespace
}  // namespace tt::trading
