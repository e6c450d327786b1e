/*
 * Checks the market and class tables through the lookups of CVQTradeDataSet, which fill records
 * that the caller passes in. One test gathers the results of each market into totals, one starts
 * from records that already hold values to see which of them a call replaces, and one walks the
 * class groups by position until a lookup returns false.
 */
#include "base/Bytes.h"
#include "quotes/marketrules/api/TradeDataSet.h"

#include <gmock/gmock.h>

namespace tt::marketrules {
namespace {

TEST(MarketRules, DefinesEveryMarketWithItsTables)
{
    std::string flags;
    std::vector<std::array<std::size_t, 3>> sizes;
    for (int market = 0; market < kMarketCount; ++market) {
        VQKrvSystemSet_SSE record;
        MarketTables tables;
        CVQTradeDataSet::GetMarketDefine(record, tables, market, 1);
        flags += record.flag.str() + " ";
        EXPECT_EQ(record.typeCount, std::ssize(tables.types));
        EXPECT_EQ(record.indexCount, std::ssize(tables.indexes)) << "too small a capacity is raised";
        EXPECT_EQ(tables.fieldMap.has_value(), market <= Market::PT);
        // Markets without types add no entry, so 24 flags stand against four rows of types,
        // indexes and indexes of kind 'K'.
        if (!tables.types.empty())
            sizes.push_back(
                {tables.types.size(), tables.indexes.size(),
                 static_cast<std::size_t>(std::ranges::count(tables.indexes, 'K', &VQKrvSystemSet_IndexCode::kind))});
    }
    EXPECT_EQ(flags, "SZ SH PT HZ SL MI HK SP FE KF CF SHF CZC DCE CME CBT CMX NYM NYB IPE LME N O HKF ");
    EXPECT_EQ(sizes, (decltype(sizes){{17, 82, 34}, {14, 15, 15}, {2, 0, 0}, {9, 0, 0}}));
}

TEST(MarketRules, WritesOnlyWhatItKnowsOfAMarket)
{
    VQKrvSystemSet_SSE record{.inUse = 7, .local = 7, .sessions = {1, 0, {5}, {6}}, .typeCount = 7};
    MarketTables tables{.indexRule = "mine"};
    CVQTradeDataSet::GetMarketDefine(record, tables, Market::HZ);
    // The call clears inUse but leaves local and typeCount at the 7 set above.
    EXPECT_EQ(std::tie(record.inUse, record.local, record.typeCount), std::tuple(0, 7, 7));
    EXPECT_EQ(record.sessions.starts[0], 5);
    EXPECT_EQ(tables.indexRule, "mine");

    CVQTradeDataSet::GetMarketDefine(record, tables, Market::FE);
    EXPECT_EQ(record.sessions, (exchange_time{1, 0, {0}, {1440}}));

    // The record still holds the sessions of FE; an index one past the last market must zero it
    // down to the last byte.
    CVQTradeDataSet::GetMarketDefine(record, tables, kMarketCount);
    EXPECT_THAT(ToBytes(BytesOf(record)), testing::Each(0));
}

TEST(MarketRules, ClassesAreAddressedByPosition)
{
    VQTradeData_SystemClassTable record;
    int groups = 0;
    int classes = 0;
    for (int group = 0; group < kClassGroupCount; ++group) {
        ASSERT_TRUE(CVQTradeDataSet::GetSystemClassGroupTable(group, record));
        groups += record.inUse;
        for (int position = 0; CVQTradeDataSet::GetSystemClassTable(group, position, record); ++position)
            classes += record.markets != 0;
    }
    EXPECT_EQ(std::pair(groups, classes), std::pair(10, 135));

    ASSERT_TRUE(CVQTradeDataSet::GetSystemClassTable(3, 6, record));
    EXPECT_EQ(record.name, "港股创205日新高");
    // The length of 8 makes the two trailing zero bytes count; without it the view would end
    // before them.
    EXPECT_EQ(std::tuple(record.number, TextOf(record.selector), record.code),
              std::tuple(0x40, std::string_view("C250XG\0\0", 8), 0x75));
    for (const auto& [group, position] : {std::pair(-1, 0), {12, 0}, {0, 80}, {0, -1}})
        EXPECT_FALSE(CVQTradeDataSet::GetSystemClassTable(group, position, record));
    // The four failed lookups left the 0x40 of the last successful one in place.
    EXPECT_EQ(record.number, 64);
}

}  // namespace
}  // namespace tt::marketrules
