/*
 * Builds rankings, security histories and local files in memory or under the data root, and checks
 * what the ranking code makes of them. The three small builders feed the tests: ranking lines go
 * into MakeRanking and ComputeRatios, while day bars and reports reach ComputeRatios through a
 * callback that stands for the loading of a security. The file tests write a head followed by raw
 * records and read them back, first as bytes and then from disk. The last tests call the column
 * descriptions directly on a record, so no window is needed.
 */
#include "info/companyprofile/FundRanking.h"
#include "info/companyprofile/HoldingLists.h"
#include "info/companyprofile/LocalFiles.h"

#include "base/FileTime.h"
#include "frameworkapi/quoteengine/Security.h"

#include <gtest/gtest.h>

namespace tt::profile {
namespace {

// Fields that are not set here keep their defaults, so a record starts without a worked out ratio.
FundRankRecord Line(int date, std::string_view code, double value)
{
    FundRankRecord record{.date = date, .value = value};
    record.market = "SZ";
    record.code = code;
    return record;
}

analysisdata Bar(int date, double close)
{
    return {.date = date, .close = close};
}

// The shares are given in units of ten thousand, as the reports hold them: 1000 here means
// 10,000,000 shares.
BaseData_BB Report(int date, double circulatingShares)
{
    BaseData_BB report{date};
    report.items[ReportItem::CirculatingShares] = circulatingShares;
    return report;
}

TEST(FundRanking, EachDateIsShownInTheOrderOfItsKind)
{
    // The lines are deliberately out of order by date, code and value, so that no expected order
    // can come from the input.
    const std::vector<FundRankRecord> records = {Line(20260630, "C5", 10), Line(20260331, "A", 30),
                                                 Line(20260630, "A", 5), Line(20260630, "C", 20),
                                                 Line(20251231, "B", 1)};
    const Ranking industries = MakeRanking(IndustryHoldings, records);
    EXPECT_EQ(industries.dates, (std::vector<int>{20260630, 20260331, 20251231}));
    const auto codes = [](const std::vector<FundRankRecord>& lines) {
        std::vector<std::string> texts;
        for (const FundRankRecord& line : lines)
            texts.push_back(line.code.str());
        return texts;
    };
    // Industries are ordered by code, which puts a part such as C5 right behind its whole C.
    EXPECT_EQ(codes(RecordsAt(industries, 20260630)), (std::vector<std::string>{"A", "C", "C5"}));
    // The same three lines by falling value: 20, 10, 5.
    EXPECT_EQ(codes(RecordsAt(MakeRanking(HeaviestHoldings, records), 20260630)),
              (std::vector<std::string>{"C", "C5", "A"}));
    EXPECT_EQ(DateBefore(industries, 20260630), 20260331);
    // 0 stands for no earlier date, which the oldest date of a ranking gets.
    EXPECT_EQ(DateBefore(industries, 20251231), 0);
}

TEST(FundRanking, RatiosUseThePriceAndTheReportOfTheDate)
{
    std::vector<FundRankRecord> records = {Line(20260630, "000001", 1e6), Line(20260331, "000002", 3e6),
                                           Line(20260331, "000001", 2e6), Line(20250101, "000001", 5e5)};
    // This record is dated before the first bar and the first report, so its preset ratio shows
    // whether it was left alone.
    records[3].circulatingRatio = 1.5f;
    std::vector<std::string> read;
    // The callback notes each security it is asked for, which lets the test count how often a
    // history is loaded. It gives the same bars and report for both codes.
    const auto history = [&](const FundRankRecord& record) {
        read.push_back(record.code.str());
        // 1000 (ten thousand) circulating shares, 10 then 20 yuan.
        return SecurityHistory{.bars = {Bar(20260301, 10), Bar(20260629, 20), Bar(20260701, 40)},
                               .reports = {Report(20251231, 1000)}};
    };
    // Each record is priced by the last bar on or before its date: 20260630 falls back to the
    // close of 20 on 20260629, and the bar of 20260701 must not be used. An empty stop token means
    // the run cannot be stopped.
    const RatioRun run = ComputeRatios(records, history, {});
    EXPECT_TRUE(run.complete);
    EXPECT_EQ(run.computed, 3u);
    EXPECT_EQ(read, (std::vector<std::string>{"000001", "000002"}));  // once each
    EXPECT_FLOAT_EQ(records[0].circulatingRatio, 0.5f);               // 1e6 of 1e7 x 20
    // The quantity is the value divided by that price: 1,000,000 / 20 = 50,000.
    EXPECT_DOUBLE_EQ(records[0].quantity, 50000);
    EXPECT_FLOAT_EQ(records[2].circulatingRatio, 2.0f);  // 2e6 of 1e7 x 10
    // Before the first bar there is no price: the record keeps what it had.
    EXPECT_FLOAT_EQ(records[3].circulatingRatio, 1.5f);

    std::stop_source stop;
    std::vector<FundRankRecord> again = records;
    // The callback asks for a stop on its first call. Records are worked through by security, so
    // both priced records of 000001 are done by then, though 000002 stands between them, and
    // 000002 is not reached.
    const RatioRun stopped = ComputeRatios(again, history, stop.get_token(),
                                           [&](std::size_t, const FundRankRecord&) { stop.request_stop(); });
    EXPECT_FALSE(stopped.complete);
    EXPECT_EQ(stopped.computed, 2u);  // the first security's records, read before the stop was seen
}

// With 1,000,000 yuan at a price of 10, the A share count gives 1e6 / (1e7 x 10) = 1% and the B
// share count gives 1e6 / (4e6 x 10) = 2.5%. The expected ratio therefore tells which of the two
// counts was used.
TEST(FundRanking, AShareWithAllOfTheBShareBitsIsMeasuredByTheCirculatingSharesOfItsOwnClass)
{
    // 1000 (ten thousand) circulating shares of the company's A shares, 400 of its B shares, at 10 yuan.
    BaseData_BB report = Report(20251231, 1000);
    report.items[ReportItem::CirculatingBShares] = 400;
    // The flagged B share shows that extra bits in the type word must not change the class.
    const struct {
        std::uint32_t typeWord;
        float ratio;
    } cases[] = {
        {SecurityType::AShare, 1.0f},
        {SecurityType::GrowthBoard, 1.0f},
        {SecurityType::BShare, 2.5f},
        {SecurityType::HShare, 2.5f},  // 0x17 has every bit of 0x16
        {SecurityType::BShare | SecurityType::RiskWarningFlag, 2.5f},
    };
    for (const auto& [typeWord, ratio] : cases) {
        std::vector<FundRankRecord> records = {Line(20260331, "200001", 1e6)};
        const auto history = [&](const FundRankRecord&) {
            return SecurityHistory{.bars = {Bar(20260301, 10)}, .reports = {report}, .typeWord = typeWord};
        };
        EXPECT_EQ(ComputeRatios(records, history, {}).computed, 1u) << typeWord;
        EXPECT_FLOAT_EQ(records[0].circulatingRatio, ratio) << typeWord;
    }
}

TEST(FundRanking, LocalFilesAreReadOnlyWhenTheyHoldWhatTheirHeadSays)
{
    const std::vector<FundRankRecord> records = {Line(20260630, "000001", 1), Line(20260630, "000002", 2)};
    const Bytes file = LocalFileBytes(std::span<const FundRankRecord>(records));
    ASSERT_EQ(file.size(), 108 + 2 * sizeof(FundRankRecord));
    const auto read = LocalRecords(file, sizeof(FundRankRecord));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 2 * sizeof(FundRankRecord));

    // Works on a copy and overwrites only the count in the head, so the records behind it stay as
    // they were written.
    const auto withCount = [&](std::uint32_t count) {
        Bytes changed = file;
        std::memcpy(changed.data() + offsetof(feed::TitleFileHead, recordCount), &count, sizeof count);
        return changed;
    };
    // A count beyond the file, also one whose size overflows 32 bits, is refused.
    EXPECT_FALSE(LocalRecords(withCount(3), sizeof(FundRankRecord)));
    EXPECT_FALSE(LocalRecords(withCount(0xFFFFFFFF), sizeof(FundRankRecord)));
    // 48806447 x 88 is 4294967336, which is 40 more than 2^32. In 32 bits it would pass as 40
    // bytes and fit the 176 that are there.
    EXPECT_FALSE(LocalRecords(withCount(48806447), sizeof(FundRankRecord)));  // x 88 wraps to a small size
    // Two records of 80 bytes would fit the data, so a check of the length alone would accept
    // this.
    EXPECT_FALSE(LocalRecords(file, 80));
    // 100 bytes end inside the head of 108, so the count cannot be relied on.
    EXPECT_FALSE(LocalRecords(ByteView(file).first(100), sizeof(FundRankRecord)));
    Bytes banner = file;
    banner[0] = 'X';
    EXPECT_FALSE(LocalRecords(banner, sizeof(FundRankRecord)));
}

TEST(FundRanking, ALocalFileOfNoRecordsReadsAsNone)
{
    ASSERT_TRUE(CreateFolder(DataRoot()));
    const Path empty = DataRoot() / "hold_ZC.cal";
    ASSERT_TRUE(WriteLocalFile(empty, std::span<const FundRankRecord>()));
    EXPECT_TRUE(ReadLocalFile<FundRankRecord>(empty).empty());
}

TEST(FundRanking, TheComputedCopyCountsOnlyWithTheRankingsTime)
{
    // Each test has a data root of its own.
    ASSERT_TRUE(CreateFolder(DataRoot()));
    const Path ranking = DataRoot() / "hold_ZC.rep", computed = DataRoot() / "hold_ZC.cal";
    const std::vector<FundRankRecord> records = {Line(20260630, "000001", 1)};
    ASSERT_TRUE(WriteLocalFile(ranking, std::span<const FundRankRecord>(records)));
    ASSERT_TRUE(WriteLocalFile(computed, std::span<const FundRankRecord>(records)));
    // The times are set after both writes, since writing a file gives it a new time.
    ASSERT_TRUE(SetFileTime(ranking, {20260701, 93000}));
    // One second of difference is enough to make the computed copy count as stale.
    ASSERT_TRUE(SetFileTime(computed, {20260701, 93001}));
    EXPECT_FALSE(SameWriteTime(computed, ranking));
    ASSERT_TRUE(SetFileTime(computed, {20260701, 93000}));
    EXPECT_TRUE(SameWriteTime(computed, ranking));
    // A file that does not exist has no time to agree with, so it does not match.
    EXPECT_FALSE(SameWriteTime(DataRoot() / "none.cal", ranking));
    EXPECT_EQ(ReadLocalFile<FundRankRecord>(computed).size(), 1u);
}

TEST(FundRanking, ListsShowTheColumnsOfTheirKind)
{
    const auto titles = [](int kind) {
        std::vector<std::string> texts;
        for (const auto& column : FundRankColumns(kind))
            texts.push_back(column.title);
        return texts;
    };
    EXPECT_EQ(titles(FundsBuying)[3], "买入金额");
    EXPECT_EQ(titles(FundsSelling)[7], " 增减 ");
    EXPECT_EQ(titles(HeaviestHoldings)[3], "持仓市值");
    // The list is kept in a variable because name below refers to one of its elements.
    const auto industries = FundRankColumns(IndustryHoldings);
    const auto& name = *std::ranges::find(industries, "行业名称", &VQLISTCTRL_HEAD::title);
    // A part of an industry, with its longer code, is indented by two blanks under its whole.
    FundRankRecord part = Line(20260630, "C5", 1), whole = Line(20260630, "C", 1);
    part.name = whole.name = "电子";
    EXPECT_EQ(std::get<std::string>(name.value(&part)), "  电子");
    EXPECT_EQ(std::get<std::string>(name.value(&whole)), "电子");
}

TEST(FundRanking, ARatioThatIsNotWorkedOutReadsAsNotKnown)
{
    const auto columns = FundRankColumns(FundHoldingStatistics);
    const auto& ratio = *std::ranges::find(columns, "占流通市值比例", &VQLISTCTRL_HEAD::title);
    // The text comes from decorate, which fills the cell it is handed, so each call starts with a
    // fresh one.
    const auto shown = [&](float value) {
        FundRankRecord record = Line(20260630, "000001", 1e6);
        record.circulatingRatio = value;
        ListCell cell;
        ratio.decorate(&record, cell);
        return cell.text;
    };
    EXPECT_EQ(shown(0), "--") << "a security whose day bars are not here";
    EXPECT_EQ(shown(1.25f), "1.2500%");
}

}  // namespace
}  // namespace tt::profile
