// What the Hong Kong list windows work out apart from their windows: columns, tabs, contracts, trades, board cells
// and colours.

#include "frameworkapi/quoteengine/QuoteFields.h"
#include "quotes/hongkong/lists/BoardFields.h"
#include "quotes/hongkong/lists/ClassTabs.h"
#include "quotes/hongkong/lists/Futures.h"
#include "quotes/hongkong/lists/GuideViews.h"
#include "quotes/hongkong/lists/QuoteList.h"
#include "quotes/hongkong/lists/TickList.h"
#include "quotes/hongkong/lists/WarrantGuide.h"

#include <gtest/gtest.h>

namespace tt::quotes::hongkong {
namespace {

// Widths live apart from the column table: DefaultWidths copies the table's numbers into an array
// with the same indexes, the test edits that array, and BuildColumnDefine takes its widths from
// there instead of from the table.
TEST(QuoteListColumnsTest, TheKeptWidthsReplaceTheTablesAndZeroStaysZero)
{
    const QuoteListColumn columns[] = {{0, 0}, {Field::Code, 54}, {Field::Name, 102, "名称"}, {Field::Last, 66}};
    ColumnWidths widths = DefaultWidths(columns);
    EXPECT_EQ(widths[1], 54);
    EXPECT_EQ(widths[2], 102);
    // Zero has to pass through as a real width. If it were read as "not set", column 3 would come
    // back as the table's 66.
    widths[3] = 0;
    widths[1] = 77;
    const auto definition = BuildColumnDefine(columns, widths, RankingPlace::Fourth);
    ASSERT_EQ(definition.count, 4);
    // The ranking place fixes how many leading columns are locked: Fourth locks the three before
    // it (blank, code, name), and First locks none.
    EXPECT_EQ(definition.lockedCount, 3);
    EXPECT_EQ(definition.columns[0].hidden, 1);  // the blank first column
    EXPECT_EQ(definition.columns[1].pixelWidth, 77);
    EXPECT_EQ(definition.columns[3].pixelWidth, 0);
    EXPECT_EQ(definition.columns[2].caption.view(), "名称");
    EXPECT_EQ(BuildColumnDefine(columns, widths, RankingPlace::First).lockedCount, 0);
}

TEST(ClassTabsTest, TabsNameBuiltInClassesIndexClassesOrTheUsersLists)
{
    // With no markets given, a tab falls back to kStockMarkets for both its own and its selected
    // markets. Class number 3 is translated through SystemClassId and SystemClassPosition and not
    // stored raw.
    const auto board = BuildClassTab("主板", TabGroup::Board, {.classNumber = 3});
    EXPECT_EQ(board.classType.id, SystemClassId(3));
    EXPECT_EQ(board.classType.position, SystemClassPosition(3));
    EXPECT_EQ(board.classType.markets, kStockMarkets);
    EXPECT_EQ(board.classType.selectedMarkets, kStockMarkets);
    // For an index class the type's id names only the group, so the number 15 has to be asked back
    // through ClassId().
    const auto blueChips = BuildClassTab("蓝筹", TabGroup::Board, {.classNumber = 15, .indexClass = true});
    EXPECT_EQ(blueChips.classType.id, kIndexClassGroup);
    EXPECT_EQ(blueChips.ClassId(), 15);
    const auto forex = BuildClassTab("美元汇率", TabGroup::Board, {.classNumber = 65, .markets = kInformationMarkets});
    EXPECT_EQ(forex.classType.markets, kInformationMarkets);
    EXPECT_EQ(BuildClassTab("我的股票-1", TabGroup::Board, {.classNumber = kInvestmentList}).ClassId(),
              kInvestmentList);
    // The group changes how a number is read: under Statistic, 64 ends up with the id of system
    // class 4.
    EXPECT_EQ(BuildClassTab("新高", TabGroup::Statistic, {.classNumber = 64}).classType.id, SystemClassId(4));
}

TEST(WarrantGuideTest, EachTabKeepsItsKinds)
{
    struct Case {
        WarrantTab tab;
        std::uint32_t type;
        bool kept;
    };
    // In hex the kinds are 97 = 0x61, 98 = 0x62, 102 = 0x66 and 103 = 0x67. AllWarrants takes 0x6F
    // as well but drops 0x50. The last row sets a bit above the low byte, and 0x1000 | 103 must
    // still count as 103, so a plain comparison of the whole type would fail.
    for (const Case c : {Case{WarrantTab::AllWarrants, 97, true},
                         {WarrantTab::AllWarrants, 0x6F, true},
                         {WarrantTab::AllWarrants, 0x50, false},
                         {WarrantTab::Calls, 97, true},
                         {WarrantTab::Calls, 98, false},
                         {WarrantTab::Puts, 98, true},
                         {WarrantTab::Contracts, 102, true},
                         {WarrantTab::Contracts, 103, true},
                         {WarrantTab::Contracts, 97, false},
                         {WarrantTab::Bulls, 102, true},
                         {WarrantTab::Bulls, 103, false},
                         {WarrantTab::Bears, 103, true},
                         {WarrantTab::Bears, 0x1000 | 103, true}}) {
        EXPECT_EQ(IsOnWarrantTab(c.tab, c.type), c.kept) << static_cast<int>(c.tab) << " " << c.type;
    }
}

// Both ends of the range are valid: 1 and 300 stay, while 0, 400 and -5 become 80. A zero is
// therefore repaired here, unlike in BuildColumnDefine, which keeps it.
TEST(WarrantGuideTest, WidthsOutsideOneTo300ComeBackAs80)
{
    ColumnWidths widths{};
    widths[0] = 0;
    widths[1] = 400;
    widths[2] = 1;
    widths[3] = 300;
    widths[4] = -5;
    RepairWidths(widths);
    EXPECT_EQ(widths[0], 80);
    EXPECT_EQ(widths[1], 80);
    EXPECT_EQ(widths[2], 1);
    EXPECT_EQ(widths[3], 300);
    EXPECT_EQ(widths[4], 80);
}

TEST(FuturesTest, TheContractListFollowsTheProductFromThePickedMonth)
{
    std::vector<VQStockCode_Packet> table(15);
    // MHIF01 sits at index 11, between HSIF07 and HSIF08, so six consecutive rows are not the same
    // as six contracts of one product.
    const char* codes[] = {"00001",  "00005",  "HHIF01", "HHIF02", "HSIF01", "HSIF02", "HSIF03", "HSIF04",
                           "HSIF05", "HSIF06", "HSIF07", "MHIF01", "HSIF08", "HSIF09", "HSIF10"};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i].code = codes[i];
        table[i].market = "HK";
    }
    VQLPARAM_STOCKCODE index;
    index.code = "HSI";
    // Index 5 is HSIF02. The underlying takes the first of the six rows, which leaves five
    // contracts, HSIF02 to HSIF06.
    const auto withIndex = ContractRows(table, 5, index);
    ASSERT_EQ(withIndex.size(), 6U);
    EXPECT_EQ(withIndex[0].code.view(), "HSI");
    EXPECT_EQ(withIndex[1].code.view(), "HSIF02");
    EXPECT_EQ(withIndex[5].code.view(), "HSIF06");
    // Without the underlying, six contracts of the product from the table's ninth record on.
    const auto alone = ContractRows(table, 4, std::nullopt);
    ASSERT_EQ(alone.size(), 6U);
    EXPECT_EQ(alone[0].code.view(), "HSIF05");
    EXPECT_EQ(alone[3].code.view(), "HSIF08");
    EXPECT_EQ(alone[5].code.view(), "HSIF10");
    // A picked row equal to the table's size lies past its end and gives no rows at all, not even
    // the underlying.
    EXPECT_TRUE(ContractRows(table, table.size(), index).empty());
}

TEST(TickListTest, SingleTradesBecomeTradeItemsWithRunningTotals)
{
    // Prices are whole numbers in ten-thousandths: 100000 stands for 10.0 and 110000 for 11.0.
    // Directions 1 and 2 become buy and sell, and 'C' is carried over as the trade's kind.
    const VQStepData_Packet steps[] = {
        {.timeWord = 34200, .price = 100000, .volume = 200, .direction = 1},
        {.timeWord = 34260, .price = 110000, .volume = 100, .direction = 2},
        {.timeWord = 34300, .price = 100000, .volume = 50, .direction = 'C'},
    };
    // The caller owns the totals and TradesOfSteps updates them in place. The same object has to
    // go into the next call, or the running sums would start again from zero.
    StepTotals totals;
    const auto trades = TradesOfSteps(steps, totals);
    ASSERT_EQ(trades.size(), 3U);
    EXPECT_TRUE(trades[0].isBuy());
    EXPECT_TRUE(trades[1].isSell());
    EXPECT_EQ(trades[2].kind, 'C');
    EXPECT_EQ(trades[1].seconds(), 34260);
    EXPECT_EQ(trades[1].lastVolume, 100);
    EXPECT_EQ(trades[1].trades, 1U);
    // The volume is cumulative, 200 + 100 + 50 = 350, while lastVolume holds the step's own share.
    // The amount grows the same way: 2000 + 1100 + 500 = 3600.
    EXPECT_DOUBLE_EQ(trades[2].volume, 350);
    EXPECT_DOUBLE_EQ(trades[2].amount, 200 * 10.0 + 100 * 11.0 + 50 * 10.0);
    // The next read goes on from the totals so far.
    const VQStepData_Packet more[] = {{.timeWord = 34400, .price = 100000, .volume = 10, .direction = 1}};
    EXPECT_DOUBLE_EQ(TradesOfSteps(more, totals)[0].volume, 360);
}

// One quote object is reused with only dataLevel changed, so that field alone is enough to switch
// the stream.
TEST(TickListTest, TheDataLevelPicksTheStream)
{
    stock_hq quote;
    quote.dataLevel = 2;
    EXPECT_EQ(StreamOfQuote(quote), TradeStream::Steps);
    quote.dataLevel = 1;
    EXPECT_EQ(StreamOfQuote(quote), TradeStream::Matches);
    quote.dataLevel = 0;
    EXPECT_EQ(StreamOfQuote(quote), TradeStream::Ticks);
}

TEST(BoardFieldsTest, EachKindHasTenPairsAfterTheCommonOnes)
{
    // The three fillers write into the same array one after another, so each must overwrite what
    // the one before it left in the cells checked here.
    std::array<charts::VQPRICELIST_FIELDSET, kBoardCells> cells{};
    // The result is 19 although cells[19] is filled too, so it cannot be used as the number of
    // filled cells.
    EXPECT_EQ(FillStockBoardFields(cells), 19);
    EXPECT_EQ(cells[0].id, Field::Last);
    EXPECT_EQ(cells[2].caption.view(), "升跌(%)");
    // An id of -1 marks a cell that shows no field.
    EXPECT_EQ(cells[3].id, -1);
    EXPECT_EQ(cells[8].separator, 1);
    EXPECT_EQ(cells[10].id, Field::PastHigh + 6);
    // A pair's caption sits on its even cell and the odd one stays blank: 盈利/派息 on cell 18 also
    // covers the dividend in cell 19.
    EXPECT_EQ(cells[11].caption.view(), "");
    EXPECT_EQ(cells[18].caption.view(), "盈利/派息");
    EXPECT_EQ(cells[19].id, Field::HkDividend);
    EXPECT_EQ(FillWarrantBoardFields(cells), 19);
    EXPECT_EQ(cells[10].caption.view(), "溢价/对冲");
    EXPECT_EQ(cells[12].id, -1);
    EXPECT_EQ(cells[19].id, Field::MaturityDate);
    EXPECT_EQ(FillCbbcBoardFields(cells), 19);
    EXPECT_EQ(cells[16].caption.view(), "行使/回收");
    EXPECT_EQ(cells[17].id, Field::CallLevel);
    EXPECT_EQ(cells[18].caption.view(), "到期");
}

// The result has the order and length of the fresh list, and saved colours are matched by
// nFieldID, not by position. Field 19 is first among the saved but second among the fresh, so its
// colour lands in merged[1]. Fields 17 and 500 have no saved entry and keep their own, and 999 is
// dropped.
TEST(GuideViewTest, SavedColoursStayForTheFieldsThatStillExist)
{
    charts::VQPRICE_FIELDCOLOR fresh[3], saved[2];
    fresh[0].nFieldID = 17;
    fresh[1].nFieldID = 19;
    fresh[2].nFieldID = 500;  // new in this version
    saved[0].nFieldID = 19;
    saved[0].crFore[0] = 0x123456;
    saved[1].nFieldID = 999;  // gone
    saved[1].crFore[0] = 0x654321;
    const auto merged = MergeFieldColors({std::begin(fresh), std::end(fresh)}, saved);
    ASSERT_EQ(merged.size(), 3U);
    EXPECT_EQ(merged[1].crFore[0], 0x123456U);
    EXPECT_EQ(merged[0].crFore[0], fresh[0].crFore[0]);
    EXPECT_EQ(merged[2].nFieldID, 500);
}

}  // namespace
}  // namespace tt::quotes::hongkong
