/*
 * Calls the hub's query functions directly and compares what they return with data that the test
 * has just put in. Listed securities, trades and stored days come from helpers of the ServiceTest
 * fixture, and functions that other modules serve are replaced through Fake. Several tests read
 * one security by different routes, alone or in bulk, by code or by index, and require equal
 * results. BusyFeed adds a writer thread to check how bulk reads share the tables with the feed.
 * Expected numbers rest on the fixture's data: unless a test lists others, SZ holds 000001, 000002
 * and 000004 from index 2 on, and stored days start on 20240304.
 */
#include "ServiceTest.h"
#include "base/Format.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "quotes/hub/api/Baskets.h"
#include "quotes/hub/api/CalcField.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/OwnIndexes.h"
#include "quotes/hub/api/QuoteFieldNames.h"
#include "quotes/hub/api/Statistics.h"

namespace tt::quotes {
namespace {

using testing::ElementsAre;

TEST_F(ServiceTest, NamesADelistedSecurityWithoutPrices)
{
    Trade("000002", 10.5);
    stock_hq quote = GetQuoteByCode("000002", "SZ").value();
    // Taken while 000004 is still at its old place. The next list leaves it as the only SZ
    // security, at kFirstStockIndex, and the saved history position must lead there.
    const StockPosition inHistory = MapTodayToHistory(Position("000004"));
    List(Market::SZ, {{"000004", "国农科技"}}, 20240318);

    // The quote still holds the values of 000002. For a code no longer listed the call returns
    // kNoPosition, yet it fills in the name and clears the old price, so a reused quote does not
    // show the earlier security's price.
    EXPECT_EQ(FillQuoteByCode("000001", "SZ", &quote), kNoPosition);
    EXPECT_EQ(quote.name, "平安银行");
    EXPECT_EQ(quote[Field::Last], 0);
    EXPECT_FALSE(GetQuoteByIndex(quote.position));
    EXPECT_EQ(MapHistoryToToday(inHistory), MakePosition(Market::SZ, kFirstStockIndex));
    EXPECT_EQ(MapHistoryToToday(GetCodeInfo("000001", "SZ").position), kNoPosition);
}

TEST_F(ServiceTest, ReadsTheFieldsOfACellAsTheWholeQuoteHasThem)
{
    Trade("000002", 10.5);
    const std::array fields{+Field::Last, +Field::ChangePercent, +Field::Volume, +Field::Name, +Field::TotalShares};
    const stock_hq quote = GetQuoteByCode("000002", "SZ").value();
    std::array<double, fields.size()> values{};
    EXPECT_EQ(ReadQuoteFields("000002", "SZ", {fields, values}), quote.position);
    EXPECT_THAT(values, ElementsAre(quote[Field::Last], quote[Field::ChangePercent], quote[Field::Volume],
                                    quote[Field::Name], quote.price(Field::TotalShares)));
    // Zeroed before the next route is tried, so that values left by the previous call cannot pass
    // for its result.
    values = {};
    EXPECT_EQ(ReadQuoteFieldsByIndex(quote.position, {fields, values}), quote.position);
    EXPECT_EQ(values[0], 10.5);
    values = {};
    const QuoteFieldReader read = GetQuoteFieldReader();
    ASSERT_TRUE(read);
    EXPECT_EQ(read("000002", "SZ", {fields, values}), quote.position);
    EXPECT_EQ(values[1], quote[Field::ChangePercent]);

    // An unknown code leaves the caller's array as it was, so only the returned position tells
    // whether the values mean anything.
    values.fill(-1);
    EXPECT_EQ(ReadQuoteFields("000009", "SZ", {fields, values}), kNoPosition);
    EXPECT_EQ(values[0], -1);
}

/// The bytes of what a quote shows: its texts lie in the value slots, where they may read as NaN.
bool SameQuote(const stock_hq& a, const stock_hq& b)
{
    // Under == a NaN differs from itself, which would make a quote unequal to its own copy; memcmp
    // avoids that. Of the contract only the presence is compared, not the contents.
    return a.position == b.position && a.code == b.code && a.name == b.name && a.market == b.market &&
           a.time == b.time && a.date == b.date && a.tickCount == b.tickCount && a.decimals == b.decimals &&
           std::memcmp(a.values.data(), b.values.data(), sizeof(a.values)) == 0 &&
           std::memcmp(&a.book, &b.book, sizeof(a.book)) == 0 && a.finance == b.finance &&
           a.contract.has_value() == b.contract.has_value();
}

TEST_F(ServiceTest, ReadsManyQuotesUnderOneHoldAsEachAloneGivesThem)
{
    Trade("000002", 10.5);
    Trade("600000", 9.8, "SH");
    const std::vector<SecurityKey> keys{{"SZ", "000002"}, {"SH", "600000"}, {"", "999999"},
                                        {"SZ", "000009"}, {"SZ", "000001"}, {"SH", "000002"}};
    const auto many = GetQuotesByCode(keys);
    ASSERT_EQ(many.size(), keys.size());
    std::vector<StockPosition> positions;
    // Results keep the number and order of the keys, with an empty optional where nothing was
    // found, so index i pairs both reads.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto alone = GetQuoteByCode(keys[i].code.view(), keys[i].market.view());
        ASSERT_EQ(many[i].has_value(), alone.has_value()) << keys[i].code.view();
        if (!alone)
            continue;
        EXPECT_TRUE(SameQuote(*many[i], *alone)) << keys[i].code.view();
        positions.push_back(alone->position);
    }
    EXPECT_EQ(positions.size(), 4u) << "neither an unknown code nor a code of another market";
    positions.push_back(MakePosition(Market::SZ, 40));
    const auto byIndex = GetQuotesByIndex(positions);
    ASSERT_EQ(byIndex.size(), positions.size());
    EXPECT_FALSE(byIndex.back()) << "a position outside the table";
    for (std::size_t i = 0; i + 1 < positions.size(); ++i)
        EXPECT_TRUE(byIndex[i] && SameQuote(*byIndex[i], GetQuoteByIndex(positions[i]).value()));
    EXPECT_TRUE(GetQuotesByCode({}).empty());
}

TEST_F(ServiceTest, ReadsAChainOfManyTurnsAsEachAloneGivesIt)
{
    // Forty shares, a third of them traded, read with codes that are not listed among them: several turns of reads,
    // each with quotes and gaps.
    std::vector<std::pair<std::string, std::string>> listed;
    for (int n = 0; n < 40; ++n)
        listed.emplace_back(Format("%06d", 300001 + n), Format("股%d", n));
    List(Market::SZ, listed);
    // Every third share trades: 14 of the 40, at prices from 10 to 13.9.
    for (int n = 0; n < 40; n += 3)
        Trade(listed[n].first, 10 + n / 10.0);
    std::vector<SecurityKey> keys;
    for (int n = 0; n < 40; ++n) {
        // 7 and 40 share no factor, so this visits each share once in a jumping order: 0, 7, 14,
        // 21, 28, 35, 2 and so on. Every fifth step also adds an unlisted code, eight in all.
        keys.push_back({"SZ", listed[(n * 7) % 40].first});
        if (n % 5 == 4)
            keys.push_back({"SZ", Format("%06d", 399001 + n)});
    }
    keys.push_back(keys.front());
    const auto many = GetQuotesByCode(keys);
    ASSERT_EQ(many.size(), keys.size());
    std::vector<StockPosition> positions;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto alone = GetQuoteByCode(keys[i].code.view(), keys[i].market.view());
        ASSERT_EQ(many[i].has_value(), alone.has_value()) << i;
        if (!alone)
            continue;
        EXPECT_TRUE(SameQuote(*many[i], *alone)) << i;
        positions.push_back(alone->position);
    }
    // Of the 49 keys, the forty shares and the repeated first key are found; the eight unlisted
    // codes are the gaps.
    EXPECT_EQ(positions.size(), 41u);
    const auto byIndex = GetQuotesByIndex(positions);
    ASSERT_EQ(byIndex.size(), positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        EXPECT_TRUE(byIndex[i] && SameQuote(*byIndex[i], GetQuoteByIndex(positions[i]).value())) << i;
}

/// Writes quotes of one security without a pause, on a thread of its own, until it is destroyed.
class BusyFeed {
public:
    // Starts from the security's current record, so fields that the writer does not change keep
    // the engine's values. Date and time are set before the thread starts; from then on only the
    // thread touches m_record, which therefore needs no lock.
    BusyFeed(StockPosition position, int date) : m_record(Engine().GetDynRecord(position).value())
    {
        m_record.date = date;
        m_record.time = TimeToSeconds(93000);
        m_writer = std::jthread([this, position](std::stop_token stop) {
            while (!stop.stop_requested()) {
                m_record.volume += 100;
                // The price follows the volume, staying less than 1000 units of 0.0001 above 10.
                // Successive records thus differ, and copies taken on both sides of a write are
                // unequal in SameQuote.
                m_record.last = m_record.high = ScaledPrice(10) + m_record.volume % 1000;
                Engine().OnProcessorKrvDynamicData(position, m_record);
                // Counted after the engine call returns, so a rising count proves a finished
                // write.
                ++writes;
            }
        });
    }

    std::atomic<int> writes = 0;

private:
    KrvDynamicData_Packet m_record;
    // Declared last so that it is destroyed first: the jthread destructor requests a stop and
    // joins while the record and the counter that the thread uses still exist.
    std::jthread m_writer;
};

TEST_F(ServiceTest, AFewQuotesReadTogetherAreOfOneMomentOfTheFeedAndNothingIsHeldAfterwards)
{
    BusyFeed feed(Position("000002"), kToday);
    // The same security twice in one read: the feed cannot come between them.
    const std::vector<SecurityKey> keys{{"SZ", "000002"}, {"SZ", "000001"}, {"SZ", "000002"}};
    int differing = 0;
    for (int round = 0; round < 300; ++round) {
        const auto quotes = GetQuotesByCode(keys);
        differing += !SameQuote(quotes[0].value(), quotes[2].value());
        // What the caller does with the copies, such as waiting on its own lock, keeps no writer of the feed waiting.
        const int seen = feed.writes;
        if (!WaitUntil([&] { return feed.writes > seen; }, 5000)) {
            ADD_FAILURE() << "the feed could not write after the read";
            break;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(ServiceTest, TheFeedWritesWhileALongReadGoesOn)
{
    BusyFeed feed(Position("000002"), kToday);
    // Without this wait the read could be over before the thread's first write, and the volumes
    // would be equal although nothing had blocked the feed.
    ASSERT_TRUE(WaitUntil([&] { return feed.writes > 0; }));
    // Some 100 ms of reading, of the security that the feed writes.
    const std::vector<SecurityKey> keys(20000, {"SZ", "000002"});
    const auto quotes = GetQuotesByCode(keys);
    ASSERT_EQ(quotes.size(), keys.size());
    // The volume grows with each write, so a larger one in the last copy shows that a write got in
    // during the read. A long list is thus not of one moment, unlike the three keys of the test
    // above.
    EXPECT_LT(quotes.front().value().rawVolume, quotes.back().value().rawVolume)
        << "the feed waited for the whole read";
}

TEST_F(ServiceTest, RefusesWhatLiesOutsideTheTables)
{
    EXPECT_EQ(GetCodeRecord(Market::SZ, 4).value().code, "000004");
    EXPECT_EQ(GetHistoryCodeRecord(Market::SZ, 0).value().code, "000001");
    // The pairs try an index below the first security, one past the last, a negative one, and
    // market numbers out of range. Today's securities begin at index 2, while the history table
    // read above begins at 0.
    for (const auto& [market, index] : {std::pair{0, 1}, {0, 5}, {0, -1}, {24, 2}, {-1, 2}}) {
        EXPECT_FALSE(GetCodeRecord(market, index));
        EXPECT_FALSE(GetLevel2RecordByIndex(market, index));
    }
    EXPECT_EQ(GetMarketDate("XX"), 0);
    EXPECT_EQ(GetMarketDate(Market::SH), kToday);
    EXPECT_EQ(GetExchangeTimeByCode("123456", "SZ").count, 0);
    EXPECT_FALSE(GetRebarMonitor("123456", "SZ", false));

    EXPECT_TRUE(GetLevel2Record("000001", "SZ"));
    // The flag is set for SH, yet the record that is then withheld belongs to SZ. The check that
    // the record exists has to come before this.
    Engine().SetClearDataFlag(Market::SH, true);
    EXPECT_FALSE(GetLevel2Record("000001", "SZ"));
}

TEST_F(ServiceTest, FindsSecuritiesInAText)
{
    const auto names = [](std::uint32_t options) {
        return Column(SearchByText("看好 pfyh 和万科A(000002)", options), &VQStockCode_Packet::name);
    };
    // The text gives 浦发银行 by its pinyin initials and 万科A twice, by name and by code. EachOnce
    // drops the repeat, NoInitials the first hit, and CodesOnly leaves just 000002.
    EXPECT_THAT(names(0), ElementsAre("浦发银行", "万科A", "万科A"));
    EXPECT_THAT(names(TextSearch::EachOnce), ElementsAre("浦发银行", "万科A"));
    EXPECT_THAT(names(TextSearch::NoInitials), ElementsAre("万科A", "万科A"));
    EXPECT_THAT(names(TextSearch::CodesOnly), ElementsAre("万科A"));

    // A code or initials count only where they stand alone, in any case, however long the text: a copied list.
    std::string list;
    // In x000001 a letter touches the code, so none of these rows may match, and the other numbers
    // are shorter than six digits. Only the upper-case initials appended at the end count.
    for (int row = 0; row < 20000; ++row)
        list += Format("%d\tx000001\t%d.%02d\t", row % 1000, row % 97, row % 100);
    list += "PFYH\t";
    EXPECT_THAT(Column(SearchByText(list, TextSearch::EachOnce), &VQStockCode_Packet::name), ElementsAre("浦发银行"));
}

TEST_F(ServiceTest, SortsAClassByItsOwnOrTheClassResourcesColumns)
{
    Trade("000001", 9.5);
    Trade("000002", 10.5);
    Trade("000004", 11);
    Fake(kClassResource)
        .insert({
            GetClassCodes.Serve([](const VQTradeData_StockClassType&, VQTradeData_RecordTable& table) {
                // Three securities have traded but the class has two members, so 000004 must stay
                // out of the sorted list in spite of its higher price.
                table.members[ListKind::Today] = {Position("000001"), Position("000002")};
                return 1;
            }),
            SortByRemarkField.Serve([](const winInformation&, std::span<sort_Table> rows) { rows[0].key = 42; }),
        });
    winInformation list;
    list.classType.id = UuidCreate();
    list.order() = {.mode = ListOrder::Ranked, .direction = 1, .field = Field::ChangePercent, .fieldId = {}};
    EXPECT_THAT(Column(GetPriceTable(list), &sort_Table::position),
                ElementsAre(Position("000002"), Position("000001")));
    // Fields from kFirstRemarkField on are left to the class resource, which writes the sort keys
    // into the rows in place. The 42 shows that the fake was asked.
    list.order().field = kFirstRemarkField;
    EXPECT_EQ(GetPriceTable(list).at(0).key, 42);
}

TEST_F(ServiceTest, ListsTheMembersOfABuiltInClass)
{
    std::set<std::string> members;
    VQTradeData_SystemClassTable entry;
    ASSERT_EQ(GetSystemClassTable(1, -1, entry), 1);
    // The returned position doubles as the loop condition: zero, past the last class, ends it. The
    // call also refills entry, so the markets used below belong to the class whose members are
    // being read.
    for (int number = 0; const int position = GetSystemClassTable(1, number, entry); ++number) {
        for (const VQStockCode_Table& member : GetClassCodeTable({SystemClassId(1), position, entry.markets}))
            members.insert(member.code.str());
    }
    EXPECT_TRUE(members.contains("600000"));

    entry.name = "改名";
    EXPECT_TRUE(SetSystemClassTable(1, 1, entry));
    EXPECT_EQ(GetSystemClassText(1, 1), "改名;");
    EXPECT_FALSE(SetSystemClassTable(1, 999, entry));
}

TEST_F(ServiceTest, ReadsTodaysStreams)
{
    for (const double price : {10.1, 10.2, 10.3})
        Trade("000001", price);
    const StockPosition position = Position("000001");
    EXPECT_EQ(GetDynCounter("000001", "SZ"), 3);
    // Rows count from 0, so starting at 1 and asking for five gives the two that are left. Prices
    // are integers scaled by 10000: 10.2 reads as 102000.
    EXPECT_THAT(Column(GetTodayTicksWindow(position, 1, 5), &VQTickData_Packet::price), ElementsAre(102000, 103000));
    EXPECT_TRUE(GetTodayTicksWindow(position, 9, 5).empty());
    EXPECT_EQ(ReadMatchFile("000001", "SZ", kToday).records.size(), 3u);

    VQONEMINUTEMAP_DATA map;
    ASSERT_TRUE(ReadMinuteMap(position, 0, map));
    exchange_time sessions;
    // The session lookup takes the quote inside map, so the map has to be read first.
    EXPECT_EQ(GetExchangeTime(Market::SZ, map.quote, sessions) - 10, map.rowsPerDay);
    EXPECT_FLOAT_EQ(map.rows.back().price, 10.3f);

    // Today's quotes are first turned into stored data, then the market's day view is calculated
    // from history. The close is the last trade, 10.3, as 103000.
    ASSERT_TRUE(Engine().TranslateDynDataToVQKData(position));
    ASSERT_TRUE(Engine().CalcHistoryHQ_Everyday(Market::SZ));
    EXPECT_EQ(ReadDayView("SZ", kToday).at(0).close, 103000);
}

TEST_F(ServiceTest, AdjustsAndCopiesBars)
{
    // Six trading days, Monday 20240304 to Monday 20240311, with the weekend left out.
    StoreDays("000002", {20, 20, 10, 11, 12, 13});
    // Ten bonus shares for ten held double the number of shares, so closes before 20240306 are
    // halved when adjusted: 20 becomes 10. The plain read still gives 20.
    const BaseData_FP bonus[] = {{.date = 20240306, .plan = "10送10"}};
    ASSERT_TRUE(Engine().WriteBaseData("000002", "SZ", bonus));
    EXPECT_THAT(Column(ReadAdjustedDayBars("000002", "SZ", 5), &analysisdata::close), ElementsAre(10, 10, 11, 12, 13));
    EXPECT_EQ(ReadDayBars("000002", "SZ", 5).at(0).close, 20);
    EXPECT_TRUE(ReadDayBars("123456", "SZ", 5).empty());

    const auto copied = [](int from, int to, int period = Period::Day) {
        return Column(ReadPasteKData({Market::SZ, "000002", from, 0, to, 0, {period}}), &analysisdata::close);
    };
    // 20240309 is a Saturday without a bar, so the range begins with Friday's bar at 12. By weeks,
    // the first closes on that Friday at 12 and the second has only its Monday, at 13. A range
    // that ends before it starts gives nothing.
    EXPECT_THAT(copied(20240309, 20240311), ElementsAre(12, 13));
    EXPECT_THAT(copied(20240101, 20240305), ElementsAre(20, 20));
    EXPECT_THAT(copied(20240101, 20240311, Period::Week), ElementsAre(12, 13));
    EXPECT_THAT(copied(20240308, 20240304), ElementsAre());
}

TEST_F(ServiceTest, SumsBothExchangesForAnIndexThatSpansThem)
{
    List(Market::SH, {{"999999", "上证指数"}, {"000300", "沪深300"}, {"600000", "浦发银行"}});
    Trade("000001", 10.5);
    Trade("600000", 10.5, "SH");
    // The advancer counts come from the market summaries, so both are updated after the trades.
    // 000300 then counts the risen share of each exchange, 2 in all, while 999999 counts only the
    // one in SH.
    Engine().UpdateMarketSummary(Market::SZ);
    Engine().UpdateMarketSummary(Market::SH);
    EXPECT_EQ(GetRebarMonitor("000300", "SH", true).value().counts.advancers, 2);
    EXPECT_EQ(GetRebarMonitor("999999", "SH", true).value().counts.advancers, 1);
    EXPECT_EQ(GetRebarMonitor("600000", "SH", true).value().volume, 10);
}

TEST_F(ServiceTest, TestsFilterSignalsAgainstTheIndex)
{
    StoreDays("000002", {10, 13, 8, 11});
    StoreDays("999999", {100, 109, 100, 102}, "SH");
    tagFilterResultTest test{"000002", "SZ", std::vector<FilterSignal>(2)};
    test.filterSignals[0].date = 20240302;
    test.filterSignals[1].date = 20240401;
    TestFilterResult(test, 20);

    const FilterSignal& first = test.filterSignals[0];
    // The signal falls on a Saturday and its base is the first bar, closing at 10. Highs lie one
    // above the close and lows one below: 14 is 40 percent up after one bar, 7 is 30 percent down
    // after two, and the last close, 11, is 10 percent up after three.
    EXPECT_THAT((std::array{first.highest.percent, first.lowest.percent, first.last.percent}), ElementsAre(40, 30, 10));
    EXPECT_THAT((std::array{first.highest.bars, first.lowest.bars, first.last.bars}), ElementsAre(1, 2, 3));
    // The index rises from 100 to a high of 110 on the same day, 10 percent, which is taken off
    // the 40.
    EXPECT_DOUBLE_EQ(first.highest.excess, 30);
    // No bar follows the second signal, so its base price stays 0 and it adds nothing to the total
    // gain.
    EXPECT_EQ(test.filterSignals[1].basePrice, 0);
    EXPECT_DOUBLE_EQ(test.totalGain, 40);

    // Here the second argument is an end date, where 20 above was a number of bars. The last bar
    // is now that of 20240305, at 13. The reference first still points into the vector, so it
    // shows the new result.
    TestFilterResult(test, 20240305);
    EXPECT_EQ(first.last.price, 13);
}

TEST_F(ServiceTest, RanksTheMembersOfAClassOverAPeriod)
{
    StoreDays("000001", {20, 21, 22, 30});
    StoreDays("000002", {10, 12, 15, 9});
    Fake(kClassResource).insert(GetClassCodesByName.Serve([](std::string_view, std::string_view) {
        VQTradeData_RecordTable table;
        for (const char* code : {"000001", "000002", "000004"})
            table.members[ListKind::PastDay].push_back(GetCodeInfo(code, "SZ").position);
        // A member in SH, which the SZ market bit set below filters out: three of the four remain.
        table.members[ListKind::PastDay].push_back(GetCodeInfo("600000", "SH").position);
        return table;
    }));
    VQINDEX_StatisticClass banks;
    banks.startDate = 20240305;
    banks.endDate = 20240306;
    banks.markets = MarketBit(Market::SZ);
    StatisticProgress progress;
    // A cancelled run still lists the members but leaves them without bars. The same object is
    // then run again and must give full results.
    progress.cancel = true;
    StatisticClasses(std::array{&banks}, progress);
    EXPECT_THAT(Column(banks.members, &StatisticMember::barCount), ElementsAre(0, 0, 0));

    progress.cancel = false;
    StatisticClasses(std::array{&banks}, progress);
    // Change is measured from the close before the start date: 20 to 22 is 10 percent, and 10 to
    // 15 is 50. The closes of 20240307, 30 and 9, lie outside the period. 000004 has no bars, so
    // it gets rank 0 and is not counted as active.
    EXPECT_THAT(Column(banks.members, &StatisticMember::change), ElementsAre(10, 50, 0));
    EXPECT_THAT(Column(banks.members, [](const auto& member) { return member.ranks[ClassMeasure::Change]; }),
                ElementsAre(2, 1, 0));
    EXPECT_THAT(Column(banks.members, [](const auto& member) { return member.ranks[ClassMeasure::Close]; }),
                ElementsAre(1, 2, 0));
    EXPECT_EQ(banks.activeMembers, 2);
    EXPECT_EQ(banks.tradingDays, 2);
    EXPECT_DOUBLE_EQ(banks.volume, 400);
    // The mean of the two closes on the end date, 22 and 15.
    EXPECT_NEAR(banks.averageLastPrice, 18.5, 1e-9);
}

TEST_F(ServiceTest, ListsOwnIndexesAndBaskets)
{
    std::vector<VQTradeData_RecordTable> indexes(1);
    indexes[0].classType.id = UuidCreate();
    indexes[0].indexCode = "880001";
    indexes[0].indexName = "我的指数";
    // The fake captures the vector by reference, so clearing it below changes what the next
    // OpenCustomIndexData receives, and the market must then become empty.
    Fake(kClassResource).insert(GetIndexClasses.Serve([&](int) { return indexes; }));
    OpenCustomIndexData(Market::MI, 0);
    EXPECT_EQ(GetDynCodes(Market::MI)[0].name, "我的指数");
    indexes.clear();
    OpenCustomIndexData(Market::MI, 1);
    EXPECT_EQ(GetCodeCount(Market::MI), 0);

    VQStockCode_Packet basket;
    basket.code = "000900";
    SetUserMarketCodes({&basket, 1});
    CreateUserMarket();
    // The basket is saved before Start and opened again after it, so the search at the end checks
    // the reopened market.
    ASSERT_TRUE(SaveUserMarket());
    ASSERT_TRUE(Start());
    EXPECT_TRUE(OpenUserMarket());
    EXPECT_TRUE(SearchCode("000900", "SL"));
}

TEST_F(ServiceTest, GivesEverySecurityAnEntryForACalculatedField)
{
    VQPRICELIST_FIELDCALC field;
    InitCalcField(field, 0);
    EXPECT_EQ(field.date, -1);
    // EntryOf turns a position into an optional index into entries; value() fails the test if the
    // security has none.
    EXPECT_EQ(field.entries.at(field.EntryOf(Position("600000", "SH")).value()).name, "浦发银行");
}

TEST_F(ServiceTest, NamesQuoteFieldsWithTheirPeriods)
{
    Fake(kChartModule).insert(GetPriceFieldTable.Serve([](int) {
        // The offset from DaysChange selects the period: 1 stands for ten days, which is put
        // before the name. The entry with id 0 is dropped, and RSI20 keeps its name unchanged.
        return std::vector<BaseDataFieldDefine>{{.id = Field::DaysChange + 1, .name = "日涨幅", .unit = {}},
                                                {.id = 0, .name = "-", .unit = {}},
                                                {.id = Field::Rsi20, .name = "RSI20", .unit = {}}};
    }));
    EXPECT_THAT(Column(GetBaseFieldDefines(BaseLibrary::Quote), &BaseDataFieldDefine::name),
                ElementsAre("10日涨幅", "RSI20"));
}

TEST_F(ServiceTest, OffersTheReportsOfPastYears)
{
    for (const auto& [today, oldest] : {std::pair{20240315, "1990年"}, {20240115, "1991年"}}) {
        // The tree is filled from the current date, so the clock is frozen before it is built.
        Clock::Freeze({today, 0});
        CTreeCtrl tree;
        ASSERT_TRUE(tree.Create(&Host()));
        FillBaseDateTree(tree, 0);
        const auto years = tree.GetChildren();
        EXPECT_EQ(tree.GetItemText(years.back()), oldest);
        // Item data is the year times 100 plus the month: the second report under the second year
        // is 2023 * 100 + 9, on both dates.
        EXPECT_EQ(*tree.GetItemData<std::intptr_t>(tree.GetChildren(years[1]).at(1)), 202309);
    }
}

}  // namespace
}  // namespace tt::quotes
