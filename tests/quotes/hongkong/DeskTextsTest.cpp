// What the desk works out and writes: the selectors' lines, the monitor's figures, the scheme files and the export.

#include "base/Files.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "quotes/hongkong/IndexMonitor.h"
#include "quotes/hongkong/MainView.h"
#include "quotes/hongkong/Navigation.h"
#include "quotes/hongkong/Selectors.h"
#include "quotes/hongkong/SheetFile.h"
#include "support/saves/SlowSyncs.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>

namespace tt::quotes::hongkong {
namespace {

// Checks the desk's selector lines, monitor figures, scheme names and navigation table on
// hand-made input, then the export on real files. Code builds one Hong Kong row of the code table
// for the selector tests. The export tests derive from UiTest because writing happens behind the
// caller's back: they flush the shared writer before reading a file, and pump messages before
// looking for the error box.
VQStockCode_Packet Code(std::string_view code, std::string_view name, std::uint32_t type)
{
    VQStockCode_Packet packet;
    packet.code = code;
    packet.name = name;
    packet.type = type;
    packet.market = "HK";
    return packet;
}

TEST(SelectorLinesTest, EachTableRowGoesToItsSelectors)
{
    // kUnderlying is kStock with the top bit added, so 00700 gets a line among the stocks as well
    // as among the underlyings.
    constexpr std::uint32_t kStock = 0x10, kIndex = 0x01, kFutures = 0x71, kUnderlying = 0x80000010;
    const std::vector codes{Code("00700", "腾讯控股", kUnderlying), Code("00005", "汇丰控股", kStock),
                            Code("299001", "恒生指数", kIndex),     Code("HSIF01", "恒指期货01", kFutures),
                            Code("HSIF02", "恒指期货02", kFutures), Code("HFI01", "远期01", kFutures),
                            Code("HFI02", "远期02", kFutures),      Code("HHIF01", "国企期货01", kFutures)};
    const SelectorLines lines = BuildSelectorLines(codes);
    ASSERT_EQ(lines.stocks.size(), 2u);
    EXPECT_EQ(lines.stocks[0].text, "700 腾讯控股");
    // A stock line's data is a position counted from zero, not the code's number 5; an
    // underlying's line carries the number itself, 700.
    EXPECT_EQ(lines.stocks[1].data, 1);
    ASSERT_EQ(lines.underlyings.size(), 1u);
    EXPECT_EQ(lines.underlyings[0].data, 700);
    // Indexes and futures contracts share the index selector; futures come once per group, HFI once.
    EXPECT_EQ(lines.indexes.size(), 6u);
    ASSERT_EQ(lines.futures.size(), 3u);
    // A group's text is its prefix, the contract's name without the number, and "期货". The name
    // here already ends in that word, so it appears twice.
    EXPECT_EQ(lines.futures[0].text, "HSIF 恒指期货期货");
    EXPECT_EQ(lines.futures[1].text, "HFI 期货");
    EXPECT_TRUE(lines.futures[2].text.starts_with("HHIF "));
}

TEST(SelectorLinesTest, OptionSeriesComeOnceEachInTableOrder)
{
    // Five bytes make a series: three letters, then year and month as binary values. 0x1a is 26
    // and 0x03 is 3, which gives the key 26 * 100 + 3 = 2603.
    const auto option = [](std::string_view series) {
        VQHQHKOptions_Packet packet;
        std::copy(series.begin(), series.end(), packet.series.begin());
        return packet;
    };
    const std::vector options{option("HSI\x1a\x03"), option("HSI\x1a\x03"), option("HSI\x1a\x04"),
                              option("HHI\x1a\x03")};
    const auto series = SeriesOfOptions(options);
    ASSERT_EQ(series.size(), 3u);
    EXPECT_EQ(series[0].classCode, "HSI");
    EXPECT_EQ(series[0].Key(), 2603);
    // This series has the same year and month as the first, so only the class code keeps the two
    // apart.
    EXPECT_EQ(series[2].classCode, "HHI");
    EXPECT_EQ(SeriesText(series[0], "恒指期货01"), "HSI 恒指期货期权(26年03月)");
    EXPECT_EQ(SeriesText(series[1], ""), "HSI 期权(26年04月)");
}

TEST(SelectorLinesTest, TheCategoriesStartWithTheBuiltInOnes)
{
    const auto categories = BuildCategories();
    // Fatal on failure, because entries up to index 8 are read below.
    ASSERT_GE(categories.size(), 9u);
    EXPECT_LE(categories.size(), kMostCategories);
    EXPECT_EQ(categories[0].name, "股票");
    EXPECT_EQ(categories[8].name, "H股");
    // Two categories may share one class type, so the id alone does not identify a category.
    EXPECT_EQ(categories[6].classType.id, categories[7].classType.id);
    EXPECT_NE(categories[0].classType.id, categories[6].classType.id);
}

TEST(IndexMonitorTest, RowsShowPriceChangePremiumAndAmount)
{
    stock_hq index;
    index[Field::PreviousClose] = 20000;
    index[Field::Last] = 20100.5;
    index.rawAmount = 1.2345e10;
    // The last argument is the unit of the amount: 1.2345e10 / 1e8 = 123.45.
    const MonitorRow indexRow = IndexRow(index, "恒生指数", 1e8);
    EXPECT_EQ(indexRow.price, "20100.50");
    EXPECT_EQ(indexRow.change, "+100.50");
    EXPECT_EQ(indexRow.amount, " 123.45 亿");
    EXPECT_EQ(indexRow.direction, 1);

    stock_hq futures;
    futures[Field::PreviousClose] = 20050;
    futures[Field::Last] = 20080;
    futures[Field::Volume] = 1001;
    const MonitorRow futuresRow = FuturesRow(futures, "恒期当月", index);
    EXPECT_EQ(futuresRow.price, "20080");
    EXPECT_EQ(futuresRow.change, "+30");
    // The premium is the future's price less the index's: 20080 - 20100.5 = -20.5, rounded away
    // from zero to -21.
    EXPECT_EQ(futuresRow.premium, "低水 -21");
    EXPECT_EQ(futuresRow.premiumDirection, -1);
    EXPECT_EQ(futuresRow.amount, "1,001 张");
}

TEST(IndexMonitorTest, ABeforeTheFirstTradeShowsThePreviousCloseFlat)
{
    stock_hq quote;
    quote[Field::PreviousClose] = 8000;
    const MonitorRow row = IndexRow(quote, "恒生国企", 1e8);
    // With no last price the previous close stands in for it, so the change is zero and the
    // direction flat.
    EXPECT_EQ(row.price, "8000.00");
    EXPECT_EQ(row.change, "+0.00");
    EXPECT_EQ(row.direction, 0);
    // The premium stays empty instead of comparing a price that nobody has traded at.
    EXPECT_TRUE(FuturesRow(quote, "Ｈ股当月", quote).premium.empty());
}

TEST(IndexMonitorTest, ASecurityWithoutAPriceShowsNoFigures)
{
    const stock_hq none;
    for (const MonitorRow& row : {IndexRow(none, "恒生指数", 1e8), FuturesRow(none, "恒期当月", none)}) {
        EXPECT_EQ(row.price, "-");
        // Joining the three texts checks in one step that each is empty.
        EXPECT_EQ(row.change + row.premium + row.amount, "");
    }
}

TEST(IndexMonitorTest, ContractsAboveAThousandAreGrouped)
{
    EXPECT_EQ(ContractCount(999), "999 张");
    // Grouping starts above 1000, so 1000 itself is still written without a comma.
    EXPECT_EQ(ContractCount(1000), "1000 张");
    EXPECT_EQ(ContractCount(1001), "1,001 张");
    EXPECT_EQ(ContractCount(123456), "123,456 张");
}

TEST(DeskSchemeTest, TheScreenPicksTheSchemeFile)
{
    EXPECT_EQ(ResolutionForScreen({1280, 1024}), DeskChoices::Large);
    EXPECT_EQ(ResolutionForScreen({1024, 768}), DeskChoices::Medium);
    EXPECT_EQ(ResolutionForScreen({800, 600}), DeskChoices::Small);
    // The names in the files do not follow the enumerators: Silver is written "Sliver" and Olive
    // "Green", so a file name cannot be derived from the enumerator's name.
    EXPECT_EQ(SchemeFileName(DeskChoices::Silver, DeskChoices::Medium), "HKLumo1024x768Sliver.set");
    EXPECT_EQ(SchemeFileName(DeskChoices::Blue, DeskChoices::Large), "HKLumo1280x1024Blue.set");
    EXPECT_EQ(SchemeFileName(DeskChoices::Olive, DeskChoices::Small), "HKLumo800x600Green.set");
}

TEST(NavigationTest, TheTableHasItsRowsAndHalfButtonsShareThem)
{
    const auto entries = NavigationEntries();
    // Separators count as rows: 32 entries with 8 separators leave 24 buttons, and the indexes
    // used below include both kinds.
    ASSERT_EQ(entries.size(), 32u);
    EXPECT_EQ(entries[17].name, "经纪跟踪");
    EXPECT_EQ(entries[17].id, 603);
    EXPECT_TRUE(entries[24].halfWidth);  // 外汇
    EXPECT_FALSE(entries[25].halfWidth);
    EXPECT_TRUE(entries[26].halfWidth);  // 利率
    EXPECT_EQ(std::ranges::count_if(entries, &NavigationEntry::IsSeparator), 8);
}

class SheetFileTest : public test::UiTest {};

TEST_F(SheetFileTest, TheCopiedCellsGoToTheFileSeparatedByCommas)
{
    const Path file = DataRoot() / "HK00700_Tick.csv";
    {
        // The window does not wait for the disk.
        const test::SlowSyncs syncs;
        // The input mixes both line endings, a cell with a comma, a cell with quotes, and closing
        // rows that hold nothing but tabs or line ends.
        WriteSheetText(file, "Order\tTime\tPrice\nA\t09:30\t1.5\r\n腾讯控股\t1,200\t 2\"B\"\n\t\t\r\n\n");
        // Must be read before the flush, while the write is still the background writer's
        // business.
        EXPECT_EQ(syncs.onWatchedThread, 0);
        WriteBehind::Shared().Flush();
    }
    const auto bytes = ReadFile(file);
    ASSERT_TRUE(bytes);
    // Each row ends in CR LF and the empty closing rows are gone. Cells with a comma or a quote
    // are enclosed and their quotes doubled, while the leading space is kept.
    EXPECT_EQ(TextOf(*bytes), "Order,Time,Price\r\nA,09:30,1.5\r\n腾讯控股,\"1,200\",\" 2\"\"B\"\"\"\r\n");
}

TEST_F(SheetFileTest, AFileThatCannotBeWrittenIsReportedOnceTheWriterHasTried)
{
    // An ordinary file takes this name, so no path below it can be created and the second write is
    // bound to fail.
    const Path blocker = DataRoot() / "blocker";
    WriteSheetText(blocker, "x");
    // The answer has to be in place before the box comes up.
    AnswerBox(IDOK);
    WriteSheetText(blocker / "inside.csv", "x");
    WriteBehind::Shared().Flush();
    Pump();
    // The failure is found on the writer's side: the flush waits for the attempt, and pumping then
    // shows the box. A single box means that the first write reported nothing.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_THAT(Boxes().back().text, testing::HasSubstr("写入文件时出错"));
}

}  // namespace
}  // namespace tt::quotes::hongkong
