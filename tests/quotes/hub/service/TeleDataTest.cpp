#include "ServiceTest.h"
#include "base/Files.h"
#include "base/Format.h"
#include "quotes/feedwire/api/TeleDataFiles.h"
#include "quotes/hub/api/HistoryJobs.h"
#include "quotes/hub/service/history/BackupFile.h"
#include "quotes/hub/service/history/TeleFiles.h"
#include "quotes/hub/service/history/TranslateThread.h"

namespace tt::quotes {
namespace {

using testing::ElementsAre;

/// Downloaded files of past days, converted by the thread.
class TeleDataTest : public ServiceTest {
protected:
    static Path TeleFile(std::string_view name, int year = 2024)
    {
        return Engine().GetMDFPath_SaveData("SZ", year, kTeleDataFolder) / name;
    }

    /// A minute file of one day for the securities, as the feed delivers it.
    static std::int64_t WriteMinuteFile(int date, const std::vector<std::string>& codes)
    {
        const Path file = TeleFile(Format("sz%06d.tl1", date % 1000000));
        history::BackupWriter writer(file, HistoryKind::Minutes, "SZ", date);
        for (const std::string& code : codes) {
            DayRecords<VQOneMinuteData> day{.date = date, .previousClose = 100000};
            day.records.push_back(
                {.minute = 571, .open = 100000, .high = 101000, .low = 99000, .close = 100500, .volume = 500});
            const PackedStream packed = PackSavedDay(day);
            EXPECT_TRUE(writer.Add({.code = code,
                                    .date = date,
                                    .count = packed.records,
                                    .recordSize = packed.records,
                                    .data = packed.bytes}));
        }
        return static_cast<std::int64_t>(writer.Length());
    }

    /// Runs the conversion to its end.
    void Convert(TeleJob& job)
    {
        history::CVQDataTranslateThread thread(Engine(), job, {});
        ASSERT_TRUE(WaitUntil([&] { return !thread.IsRunning(); }));
    }
};

TEST_F(TeleDataTest, ConvertsEachFileOnceAndLeavesThoseNotFoundPending)
{
    const std::int64_t size = WriteMinuteFile(20240311, {"000001", "000002"});
    TeleJob job{.kind = TeleJob::Kind::Minutes, .market = Market::SZ, .latestFrom = 20240311};
    job.files = {{.name = "sz240311.tl1", .date = 20240311, .size = size},
                 {.name = "sz240311.tl1", .date = 20240311, .size = size},
                 {.name = "sz240312.tl1", .date = 20240312, .size = size}};
    Convert(job);

    ASSERT_EQ(job.files.size(), 2u);
    EXPECT_EQ(job.files[0].size, TeleFileEntry::kConverted);
    EXPECT_EQ(job.files[1].size, size);  // not there: asked for again next time
    EXPECT_EQ(job.latestFrom, 20240312);
    EXPECT_THAT(Engine().GetVQSaveData_DateTable("000002", "SZ", SaveKind::Minutes), ElementsAre(20240311));
    EXPECT_TRUE(FileExists(TeleFile("sz240311.tl1")));  // minute files stay
}

TEST_F(TeleDataTest, DayFilesGiveBarsButNotForMainlandIndexes)
{
    List(Market::SZ, {{"000001", "平安银行"}, {"399001", "深证成指"}});
    const history::TeleDayRecord records[] = {{"000001", {100000, 110000, 90000, 105000, 5000, 52500, 30}},
                                              {"399001", {900000, 910000, 890000, 905000, 7000, 80000, 10}},
                                              {"A0001x", {1, 1, 1, 1, 1, 1, 1}}};
    ASSERT_TRUE(ReplaceFile(TeleFile("sz240311.tld"), history::MakeTeleDayFile("SZ", 20240311, records)));
    ASSERT_TRUE(ReplaceFile(TeleFile("sz240312.tld"), history::MakeTeleDayFile("SZ", 20240312, {})));
    TeleJob job{.kind = TeleJob::Kind::Days,
                .market = Market::SZ,
                .latestFrom = 20240311,
                .files = {{.name = "sz240311.tld", .date = 20240311, .size = 250},
                          {.name = "sz240312.tld", .date = 20240312, .size = 104}}};
    Convert(job);

    const auto bars = Engine().ReadVQKData_Day("000001", "SZ");
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].date(), 20240311);
    EXPECT_EQ(bars[0].close, 105000);
    EXPECT_TRUE(Engine().ReadVQKData_Day("399001", "SZ").empty());
    EXPECT_FALSE(FileExists(TeleFile("sz240312.tld")));  // an empty file goes even without being asked
    EXPECT_EQ(job.latestFrom, 20240313);
}

TEST_F(TeleDataTest, TodaysTicksAlsoReachTheLiveStream)
{
    const auto writeTicks = [](int date, std::string_view code) {
        const Path file = TeleFile(Format("sz%06d.tlf", date % 1000000));
        history::BackupWriter writer(file, HistoryKind::Ticks, "SZ", date);
        DayRecords<VQTickData_Packet> day{.date = date, .previousClose = 100000};
        for (int n = 0; n < 3; ++n)
            day.records.push_back({.timeWord = static_cast<std::uint32_t>(TimeToSeconds(93000) + 60 * n),
                                   .price = 100000 + 100 * n,
                                   .volume = 100.0 * (n + 1)});
        const PackedStream packed = PackSavedDay(day);
        EXPECT_TRUE(writer.Add({.code = std::string(code),
                                .date = date,
                                .count = packed.records,
                                .recordSize = packed.records,
                                .data = packed.bytes}));
        return static_cast<std::int64_t>(writer.Length());
    };
    const std::int64_t today = writeTicks(kToday, "000001"), before = writeTicks(20240314, "000002");
    TeleJob job{.kind = TeleJob::Kind::Ticks,
                .market = Market::SZ,
                .latestFrom = 20240314,
                .files = {{.name = "sz240314.tlf", .date = 20240314, .size = before},
                          {.name = "sz240315.tlf", .date = kToday, .size = today}}};
    Convert(job);

    EXPECT_EQ(Engine().GetVQDynTickData(Position("000001")).size(), 3u);
    EXPECT_TRUE(Engine().GetVQDynTickData(Position("000002")).empty());
    EXPECT_THAT(Engine().GetVQSaveData_DateTable("000002", "SZ", SaveKind::Ticks), ElementsAre(20240314));
    EXPECT_THAT(Engine().GetVQSaveData_DateTable("000002", "SZ", SaveKind::Minutes), ElementsAre(20240314));
}

TEST_F(TeleDataTest, ADownloadedFileCanBeListedAndPartlyImported)
{
    WriteMinuteFile(20240311, {"000001", "000002"});
    const Path file = TeleFile("sz240311.tl1");
    const auto index = ReadTeleFileIndex(file);
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[1].code, "000002");
    EXPECT_EQ(index[1].date, 20240311);
    const int chosen[] = {1};
    EXPECT_EQ(ImportTeleFile(file, chosen), 1);
    EXPECT_TRUE(Engine().GetVQSaveData_DateTable("000001", "SZ", SaveKind::Minutes).empty());
    EXPECT_THAT(Engine().GetVQSaveData_DateTable("000002", "SZ", SaveKind::Minutes), ElementsAre(20240311));
    EXPECT_TRUE(ReadTeleFileIndex(DataPath("missing.tl1")).empty());
}

TEST(TeleFiles, CodesAreCheckedByMarket)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"000001", "SZ", true}, {"IF2406", "SZ", false}, {"IF2406", "CF", true},   {"00700", "HK", true},
        {"cu24", "SHF", true},  {"", "SH", true},        {"60000x9", "SH", false}, {"6000001x", "SH", true}};
    for (const auto& [code, market, valid] : cases)
        EXPECT_EQ(history::IsValidTeleCode(code, market), valid) << code << " " << market;
}

TEST(TeleFiles, ADayFileThatClaimsMoreRecordsGivesThoseItHas)
{
    const history::TeleDayRecord records[] = {{"000001", {1, 2, 3, 4, 5, 6, 7}}};
    Bytes file = history::MakeTeleDayFile("SZ", 20240311, records);
    file[offsetof(feed::TeleFileHead, count)] = 0xFF;
    file[offsetof(feed::TeleFileHead, count) + 1] = 0xFF;
    const auto read = history::ReadTeleDayFile(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->securities.size(), 1u);
    file.resize(sizeof(feed::TeleFileHead) - 4);  // cut inside the head
    EXPECT_FALSE(history::ReadTeleDayFile(file));
}

}  // namespace
}  // namespace tt::quotes
