#include "Exchange.h"

#include "base/Format.h"
#include "platform/quoteengine/State.h"
#include "support/saves/HeldFile.h"

#include <future>

namespace tt {
namespace {

TEST(CodeTable, FindsEachCodeAsTheTableGrowsAndRenewsThoseItHas)
{
    engine::CodeTable table;
    table.Clear(10);
    for (int n = 0; n < 5000; ++n)
        ASSERT_TRUE(table.Put(Market::SZ, {.code = Format("%06d", n * 7), .name = "甲"}));
    ASSERT_TRUE(table.Put(Market::SZ, {.code = "12345678901234567", .name = "长代码"}));

    for (int n = 0; n < 5000; ++n) {
        const VQStockCode_Packet* found = table.Find(Format("%06d", n * 7));
        ASSERT_TRUE(found) << n;
        EXPECT_EQ(found->position, MakePosition(Market::SZ, n + kFirstStockIndex));
        EXPECT_EQ(table.FindRow(Format("%06d", n * 7)), n);
    }
    EXPECT_EQ(table.Find("12345678901234567")->name, "长代码");
    EXPECT_FALSE(table.Find("000001"));
    EXPECT_FALSE(table.Find("123456789012345678"));
    EXPECT_FALSE(table.Find(""));
    EXPECT_EQ(table.FindRow("000001"), -1);

    const StockPosition first = table.Find("000007")->position;
    table.Put(Market::SZ, {.code = "000007", .name = "乙"});
    EXPECT_EQ(table.Find("000007")->name, "乙");
    EXPECT_EQ(table.Find("000007")->position, first);
    EXPECT_EQ(table.View().size(), 5001u);

    table.Clear();
    EXPECT_FALSE(table.Find("000007"));
}

// The code table is written outside the engine's lock: the disk may take its time over it, and every reader of quotes,
// the window thread among them, would wait as long.
TEST(CodeTable, AWriteOfTheCodeTableKeepsNoReaderOfTheEngineWaiting)
{
    Exchange engine;
    const std::vector<VQStockCode_Packet> codes = {{.code = "000001", .name = "平安银行"},
                                                   {.code = "000002", .name = "万科Ａ"}};
    ASSERT_TRUE(engine.WriteStockCodeTable(Market::SZ, codes));
    const std::vector<Path> files = ListFiles(engine.GetMDFPath_Code("SZ"), ".code");
    ASSERT_EQ(files.size(), 1u);

    // The program's writer is busy with the file, as a write of it that waits for the disk would be, until let go.
    test::HeldFile held(files.front());
    auto written = std::async(std::launch::async, [&] { return engine.UpdateCodeTable(Market::SZ); });
    // Time enough for the write to reach the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto read = std::async(std::launch::async, [&] { return engine.SearchStockCodeLS("000002", "SZ"); });
    const auto readInTime = read.wait_for(std::chrono::seconds(2));
    const auto writtenMeanwhile = written.wait_for(std::chrono::milliseconds(0));
    held.Release();
    EXPECT_EQ(readInTime, std::future_status::ready);
    EXPECT_NE(writtenMeanwhile, std::future_status::ready) << "the write did not wait for the file";
    EXPECT_NE(read.get(), kNoPosition);
    EXPECT_TRUE(written.get());
}

TEST(CodeTable, CodesOfEveryLengthAreFoundAndToldApartFromTheirPrefixes)
{
    // Each code is the first n characters of one text, so that every pair shares its shorter one's bytes: codes are
    // compared as words of eight, and the lengths cross their ends.
    constexpr std::string_view kText = "12345678ABCDEFGHZ";
    engine::CodeTable table;
    table.Clear();
    for (std::size_t length = 1; length <= kText.size(); ++length)
        ASSERT_TRUE(table.Put(Market::SH, {.code = kText.substr(0, length), .name = "甲"}));
    for (std::size_t length = 1; length <= kText.size(); ++length)
        EXPECT_EQ(table.FindRow(kText.substr(0, length)), static_cast<int>(length) - 1) << length;
    // The same lengths with the last character changed, and a code with a zero byte, are none of them.
    for (std::size_t length = 1; length <= kText.size(); ++length)
        EXPECT_EQ(table.FindRow(std::string(kText.substr(0, length - 1)) + 'x'), -1) << length;
    EXPECT_EQ(table.FindRow(std::string("1234\0", 5)), -1);
    EXPECT_EQ(table.FindRow(""), -1);
}

TEST(CodeTable, ACodeIsSearchedInTheMarketOfThatWholeName)
{
    Exchange engine;
    const StockPosition listed = engine.At("000001");
    ASSERT_NE(listed, kNoPosition);
    EXPECT_EQ(engine.SearchStockCode("000001", "SZ"), listed);
    EXPECT_EQ(engine.SearchStockCode("000001", engine.MarketSet(Market::SZ).internalName.view()), listed);
    for (const char* other : {"S", "SZZ", "SH"})
        EXPECT_EQ(engine.SearchStockCode("000001", other), kNoPosition) << other;
    EXPECT_EQ(engine.SearchStockCode("000001", std::string_view("SZ\0", 3)), kNoPosition);
    EXPECT_EQ(engine.SearchStockCode("600000", "SZ"), kNoPosition);

    // A list's cells find a security by its row in the code table, and must find the same one.
    engine.InsertCodeToTable(Market::SZ, {.code = "300001", .name = "又一"});
    const std::string internalName(engine.MarketSet(Market::SZ).internalName.view());
    const std::array<int, 1> field{Field::Last};
    std::array<double, 1> value{};
    for (const char* code : {"000001", "399001", "300001", "600000", ""}) {
        for (const std::string_view market : {std::string_view("SZ"), std::string_view(internalName),
                                              std::string_view("SH"), std::string_view(), std::string_view("SZ\0", 3)})
            EXPECT_EQ(engine.GetQuoteFields(code, market, field, value), engine.SearchStockCode(code, market))
                << code << " " << market;
    }
}

}  // namespace
}  // namespace tt
