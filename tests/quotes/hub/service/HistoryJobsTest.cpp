/*
 * Runs the backup, restore and delete jobs against stored history, and checks the backup format
 * for files that are cut short, altered or compressed. The fixture stores known data for two
 * securities; a test starts a job through its command, waits until the worker is idle and then
 * compares storage, files and the job's final progress. Jobs share one worker thread and run one
 * after another, which is what the two tests on cancelling depend on. The format tests need no
 * service: they write a file with BackupWriter, change its bytes and look at the blocks that
 * ReadBackup still returns.
 */
#include "quotes/hub/api/HistoryJobs.h"
#include "ServiceTest.h"
#include "base/Codec.h"
#include "base/Files.h"
#include "base/Format.h"
#include "frameworkapi/framework/Checksum.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/service/history/BackupFile.h"
#include "quotes/hub/service/history/HistoryService.h"

#include <set>

namespace tt::quotes {
namespace {

using history::BackupBlock;
using history::BlockWalk;
using history::ReadBackup;
using testing::ElementsAre;

/// The service with a few days of every kind stored for two securities.
class HistoryJobsTest : public ServiceTest {
protected:
    // These are also the last three dates of the eight daily bars stored below, which begin on
    // 20240304.
    static constexpr int kDays[] = {20240311, 20240312, 20240313};

    HistoryJobsTest()
    {
        for (const std::string code : {"000001", "000002"}) {
            StoreDays(code, {8, 9, 10, 11, 12, 13, 14, 15});
            std::vector<StoredBar> halfHours;
            for (const int date : kDays) {
                // Minutes are counted from midnight, so this runs from 10:00 to 15:00 and makes 11
                // bars a day. The close contains the minute, which keeps the bars of a day
                // distinguishable when they are compared.
                for (int minute = 600; minute <= 900; minute += 30)
                    halfHours.push_back({.dateWord = static_cast<std::uint32_t>(date),
                                         .open = 100000,
                                         .high = 110000,
                                         .low = 90000,
                                         .close = 100000 + minute,
                                         .minute = static_cast<std::int16_t>(minute)});
                SaveDay(code, date);
            }
            EXPECT_TRUE(Engine()._PutMb1900KData(code, "SZ", Period::Minute30, halfHours));
        }
    }

    // Stores five ticks and five one-minute bars for a day. The ticks are a minute apart from
    // 09:30:00 and carry a running volume, 100 to 500; the bars start at minute 571, 09:31, with
    // 100 each.
    static void SaveDay(std::string_view code, int date)
    {
        DayRecords<VQTickData_Packet> ticks{.date = date, .previousClose = 100000};
        DayRecords<VQOneMinuteData> minutes{.date = date, .previousClose = 100000};
        for (int n = 0; n < 5; ++n) {
            ticks.records.push_back({.timeWord = static_cast<std::uint32_t>(TimeToSeconds(93000) + 60 * n),
                                     .price = 100000 + 100 * n,
                                     .volume = 100.0 * (n + 1)});
            minutes.records.push_back({.minute = static_cast<std::int16_t>(571 + n),
                                       .open = 100000,
                                       .high = 100500,
                                       .low = 99500,
                                       .close = 100000 + 100 * n,
                                       .volume = 100});
        }
        EXPECT_TRUE(Engine().SaveVQSaveData(code, "SZ", SaveKind::Ticks, date, PackSavedDay(ticks).bytes));
        EXPECT_TRUE(Engine().SaveVQSaveData(code, "SZ", SaveKind::Minutes, date, PackSavedDay(minutes).bytes));
    }

    /// Everything stored of a kind, to compare before and after.
    static std::vector<std::string> Stored(HistoryKind kind)
    {
        std::vector<std::string> all;
        for (const std::string code : {"000001", "000002"}) {
            switch (kind) {
            case HistoryKind::Day:
            case HistoryKind::Minute30: {
                const auto bars = kind == HistoryKind::Day ? Engine().ReadVQKData_Day(code, "SZ")
                                                           : Engine().ReadVQKData_Minute30(code, "SZ");
                for (const StoredBar& bar : bars)
                    all.push_back(code + Format(" %d %d %d", bar.date(), bar.minute, bar.close));
                break;
            }
            default:
                // Kinds that reach this branch are kept as whole days, one saved piece for each
                // date, and not as a series of bars.
                const SaveKind saved = kind == HistoryKind::Ticks ? SaveKind::Ticks : SaveKind::Minutes;
                for (const int date : Engine().GetVQSaveData_DateTable(code, "SZ", saved)) {
                    const auto day = Engine().ReadVQSaveData(code, "SZ", saved, date);
                    all.push_back(code + Format(" %d %d %u", date, day->records, CalCRC(day->bytes)));
                }
            }
        }
        return all;
    }

    /// Runs a job through its command and waits for its completion.
    template <class Command, class Settings>
    JobProgress::State Run(const Command& command, const Settings& settings)
    {
        const JobControl control;
        command(settings, control);
        EXPECT_TRUE(WaitUntil([] { return !History().Worker().IsBusy(); }));
        return control.progress->Get();
    }

    Path BackupPath(std::string_view name) const { return DataPath(Format("backup\\%s", name)); }
};

TEST_F(HistoryJobsTest, BackupDeleteAndRestoreGiveBackTheSameDataOfEachKind)
{
    constexpr std::pair<HistoryKind, std::string_view> kinds[] = {{HistoryKind::Day, "sz.bdy"},
                                                                  {HistoryKind::Minute30, "sz.b30"},
                                                                  {HistoryKind::Ticks, "sz.btk"},
                                                                  {HistoryKind::Minutes, "sz.b1m"}};
    // The round trip is made separately for each kind, so that a kind stored or named wrongly is
    // reported by its file name.
    for (const auto& [kind, name] : kinds) {
        SCOPED_TRACE(name);
        const auto before = Stored(kind);
        // Without stored data at the start, the later check that nothing is left after deleting
        // would prove nothing.
        ASSERT_FALSE(before.empty());
        const Path file = BackupPath(name);
        EXPECT_EQ(
            Run(BackupHistory, VQDataThread_BackupHistoryData_Set{.kind = kind, .market = Market::SZ, .file = file})
                .failure,
            "");

        VQDataThread_DeleteHistoryData_Set erase{.markets = MarketBit(Market::SZ)};
        // One flag is set in each round; the other kinds stay stored and are backed up in their
        // own rounds.
        erase.days = kind == HistoryKind::Day;
        erase.minute30 = kind == HistoryKind::Minute30;
        erase.ticks = kind == HistoryKind::Ticks;
        erase.minutes = kind == HistoryKind::Minutes;
        Run(DeleteHistory, erase);
        EXPECT_TRUE(Stored(kind).empty());

        const auto restored =
            Run(RestoreHistory,
                VQDataThread_RestoreHistoryData_Set{.files = {{.row = 4, .path = file}}, .removeAfter = true});
        EXPECT_EQ(Stored(kind), before);
        // The row reported is the number given with the file, 4, not its index in the list, which
        // is 0.
        EXPECT_THAT(restored.removedRows, ElementsAre(4));
        EXPECT_FALSE(FileExists(file));
    }
}

TEST_F(HistoryJobsTest, BacksUpOnlyTheRangeAndNothingOfAnEmptyOne)
{
    const Path file = BackupPath("range.btk");
    Run(BackupHistory,
        VQDataThread_BackupHistoryData_Set{
            .kind = HistoryKind::Ticks, .market = Market::SZ, .from = 20240312, .to = 20240312, .file = file});
    const auto content = ReadBackup(*ReadFile(file), BlockWalk::Restore);
    ASSERT_TRUE(content);
    EXPECT_TRUE(history::IsOwnBackup(content->head));
    // Two blocks: one day of ticks for each of the two securities. The plus makes a plain value of
    // the field before EXPECT_EQ binds a reference to it.
    EXPECT_EQ(+content->head.blockCount, 2);
    EXPECT_EQ(+content->head.firstDate, 20240312);
    EXPECT_EQ(+content->head.lastDate, 20240312);

    // The first range ends before it begins, the second begins after the last stored day. In both
    // cases no file may be left, not even one with a bare head.
    const Path none = BackupPath("none.bdy");
    Run(BackupHistory,
        VQDataThread_BackupHistoryData_Set{.market = Market::SZ, .from = 20240315, .to = 20240301, .file = none});
    Run(BackupHistory, VQDataThread_BackupHistoryData_Set{.market = Market::SZ, .from = 20250101, .file = none});
    EXPECT_FALSE(FileExists(none));
}

TEST_F(HistoryJobsTest, ABackupThatCannotBeWrittenSaysSo)
{
    // A plain file stands where the folder would have to be, so the backup can neither create the
    // folder nor open a file in it.
    ASSERT_TRUE(ReplaceFile(DataPath("blocker"), BytesOfAll(std::string_view("not a folder"))));
    const Path file = DataPath("blocker\\sz.bdy");
    const auto state = Run(BackupHistory, VQDataThread_BackupHistoryData_Set{.market = Market::SZ, .file = file});
    EXPECT_NE(state.failure, "");
    // The failure text is also the last status, so whoever shows the status shows the failure.
    EXPECT_EQ(state.status, state.failure);
}

TEST_F(HistoryJobsTest, RestoresTheWholeMarketFlag)
{
    // The flag SHF begins with SH, another market's flag. Cut to two letters, the bars would be
    // restored into the wrong market.
    List(Market::SHF, {{"CU2406", "沪铜2406"}});
    const std::vector<StoredBar> bars{{.dateWord = 20240314, .close = 700000}};
    ASSERT_TRUE(Engine()._PutMb1900KData("CU2406", "SHF", Period::Day, bars));
    const Path file = BackupPath("shf.bdy");
    Run(BackupHistory, VQDataThread_BackupHistoryData_Set{.market = Market::SHF, .file = file});
    EXPECT_EQ(ReadBackup(*ReadFile(file), BlockWalk::Restore)->head.market, "SHF");

    // The bar is deleted first, so that one found afterwards must come from the backup.
    ASSERT_TRUE(Engine().DeleteVQKData_Day("CU2406", "SHF"));
    Run(RestoreHistory, VQDataThread_RestoreHistoryData_Set{.files = {{.path = file}}});
    ASSERT_EQ(Engine().ReadVQKData_Day("CU2406", "SHF").size(), 1u);
    // Checks the other half: nothing was stored under the shorter flag.
    EXPECT_TRUE(Engine().ReadVQKData_Day("CU2406", "SH").empty());
}

TEST_F(HistoryJobsTest, KeepsAFileThatWasNotRestoredWhole)
{
    const Path good = BackupPath("good.b1m"), damaged = BackupPath("damaged.b1m"), missing = BackupPath("gone.b1m");
    Run(BackupHistory,
        VQDataThread_BackupHistoryData_Set{.kind = HistoryKind::Minutes, .market = Market::SZ, .file = good});
    // The good file stays as written; the altered bytes go into a copy with another name.
    Bytes bytes = *ReadFile(good);
    ASSERT_TRUE(ReplaceFile(damaged, bytes));
    bytes.back() ^= 0xFF;  // the last block's checksum no longer holds
    ASSERT_TRUE(ReplaceFile(damaged, bytes));

    // The missing file and the damaged one come before the good one, so the job has to carry on
    // after a failure in order to reach row 2.
    const auto state = Run(RestoreHistory, VQDataThread_RestoreHistoryData_Set{.files = {{.row = 0, .path = missing},
                                                                                         {.row = 1, .path = damaged},
                                                                                         {.row = 2, .path = good}},
                                                                               .removeAfter = true});
    EXPECT_THAT(state.removedRows, ElementsAre(2));
    EXPECT_TRUE(FileExists(damaged));
    EXPECT_FALSE(FileExists(good));
    // The message names the first file that failed and gives the number of failures, 2, the good
    // file not being counted.
    EXPECT_EQ(state.failure, "gone.b1m等2个文件未能完整导入，文件已保留！") << "the job says that it was no success";

    ASSERT_TRUE(ReplaceFile(missing, bytes));
    const auto older = BackupPath("older.tlk");
    ASSERT_TRUE(ReplaceFile(older, bytes));
    // With a single failure the message names the file alone, without a number. The content is
    // again the altered one.
    EXPECT_EQ(Run(RestoreHistory, VQDataThread_RestoreHistoryData_Set{.files = {{.row = 0, .path = older}}}).failure,
              "older.tlk未能完整导入，文件已保留！");
    EXPECT_TRUE(FileExists(older));
}

TEST_F(HistoryJobsTest, DeletesOnlyTheChosenKindsAndDates)
{
    Run(DeleteHistory, VQDataThread_DeleteHistoryData_Set{
                           .ticks = true, .markets = MarketBit(Market::SZ), .from = 20240312, .to = 20240313});
    // Both ends of the range are deleted, the 12th and the 13th, which leaves the 11th. The
    // minutes of the same dates stay, as their flag is not set.
    EXPECT_THAT(Engine().GetVQSaveData_DateTable("000001", "SZ", SaveKind::Ticks), ElementsAre(20240311));
    EXPECT_EQ(Engine().GetVQSaveData_DateTable("000001", "SZ", SaveKind::Minutes).size(), 3u);

    const auto before = Stored(HistoryKind::Day);
    // No kind is chosen, so nothing may be deleted. The job still runs through its steps, and its
    // progress ends at a total above 0.
    const auto state = Run(DeleteHistory, VQDataThread_DeleteHistoryData_Set{.markets = MarketBit(Market::SZ)});
    EXPECT_EQ(Stored(HistoryKind::Day), before);
    EXPECT_EQ(state.done, state.total);
    EXPECT_GT(state.total, 0);
}

TEST_F(HistoryJobsTest, DeletedMinutesTakeTheBarsBuiltFromThemButNotTheHalfHours)
{
    // Collects the dates that have bars of a period; the set drops repeats and puts them in order.
    const auto builtDates = [](int period) {
        std::set<int> dates;
        for (const StoredBar& bar : Engine().ReadVQKData("000001", "SZ", period))
            dates.insert(bar.date());
        return std::vector<int>(dates.begin(), dates.end());
    };
    // This is a reference to the engine's live settings, not a copy, so the old values are kept
    // and put back at the end.
    VQKrvSystemSet_Head& counts = Engine().SystemSet();
    const VQKrvSystemSet_Head before = counts;
    // The counts have to be above 0 for the built bars to be read at all.
    counts.minute2BarsBuilt = counts.minute5BarsBuilt = counts.minute15BarsBuilt = 1000;
    ASSERT_TRUE(Engine().CreateXMinuteDataFrom1Minute("000001", "SZ"));
    for (const int period : {Period::Minute2, Period::Minute5, Period::Minute15})
        ASSERT_THAT(builtDates(period), ElementsAre(20240311, 20240312, 20240313)) << period;
    // Half-hour bars are stored in their own right and not derived from the minutes, so they must
    // come through the deletion unchanged.
    const auto halfHours = Stored(HistoryKind::Minute30);

    Run(DeleteHistory, VQDataThread_DeleteHistoryData_Set{
                           .minutes = true, .markets = MarketBit(Market::SZ), .from = 20240312, .to = 20240313});
    for (const int period : {Period::Minute2, Period::Minute5, Period::Minute15})
        EXPECT_THAT(builtDates(period), ElementsAre(20240311)) << period;
    EXPECT_EQ(Stored(HistoryKind::Minute30), halfHours);

    // With the counts at 0 the built bars are no longer read, but deleting the minutes still takes them.
    counts.minute2BarsBuilt = counts.minute5BarsBuilt = counts.minute15BarsBuilt = 0;
    Run(DeleteHistory, VQDataThread_DeleteHistoryData_Set{.minutes = true, .markets = MarketBit(Market::SZ)});
    // The count is raised again before reading. At 0 the result would be empty even if the bars
    // were still stored, and the check would pass without proving the deletion.
    counts.minute5BarsBuilt = 1000;
    EXPECT_TRUE(builtDates(Period::Minute5).empty());
    counts = before;
}

TEST_F(HistoryJobsTest, ACancelStopsTheRunningJobButNotTheNext)
{
    CancelHistoryJob();  // while nothing runs: no effect
    // The first job reports that it runs and then waits, so that the cancel can be placed while it
    // is in progress.
    std::atomic<bool> started = false, release = false;
    const JobControl first;
    History().Worker().Run(
        [&](history::JobContext& job) {
            started = true;
            while (!release)
                std::this_thread::yield();
            // Read after the release, which is set after the cancel, so the job is certain to see
            // it.
            job.Status(job.Cancelled() ? "cancelled" : "ran");
        },
        first);
    const JobControl second;
    // Queued before the cancel is made: the cancel must end with the running job and not carry
    // over to the one waiting behind it.
    History().Worker().Run([](history::JobContext& job) { job.Status(job.Cancelled() ? "cancelled" : "ran"); }, second);
    // Without this wait the cancel could come before the first job has begun, which is the case of
    // the next test.
    while (!started)
        std::this_thread::yield();
    CancelHistoryJob();
    release = true;
    ASSERT_TRUE(WaitUntil([] { return !History().Worker().IsBusy(); }));
    EXPECT_EQ(first.progress->Get().status, "cancelled");
    EXPECT_EQ(second.progress->Get().status, "ran");
}

TEST_F(HistoryJobsTest, ACancelBeforeTheWorkerHasBegunTheJobStopsIt)
{
    // As when the user interrupts a conversion that the dialog has only just handed over.
    const JobControl control;
    {
        // Holding the worker's thread keeps the job from starting, so the cancel is certain to
        // arrive between the hand-over and the start. The lock ends with the block; the wait after
        // it depends on that.
        const auto held = History().Worker().LockThread();
        History().Worker().Run([](history::JobContext& job) { job.Status(job.Cancelled() ? "cancelled" : "ran"); },
                               control);
        CancelHistoryJob();
    }
    ASSERT_TRUE(WaitUntil([] { return !History().Worker().IsBusy(); }));
    EXPECT_EQ(control.progress->Get().status, "cancelled");
    // The worker still reports the cancel after the job has ended.
    EXPECT_TRUE(History().Worker().IsCancelled());
}

TEST(BackupFile, AnInterruptedFileReadsBackTheBlocksWritten)
{
    const Path file = DataPath("interrupted.btk");
    // The writer is still open when the file is read below, as after a break in the middle of a
    // backup. The head must therefore be right after each block and not just at the end.
    history::BackupWriter writer(file, HistoryKind::Ticks, "SZ", 20240101);
    for (const int date : {20240102, 20240103})
        ASSERT_TRUE(writer.Add({.code = "000001", .date = date, .count = 1, .recordSize = 1, .data = Bytes(40, 7)}));
    const auto content = ReadBackup(*ReadFile(file), BlockWalk::Restore);
    ASSERT_TRUE(content);
    EXPECT_EQ(+content->head.blockCount, 2);
    // Each block takes 28 bytes of head and 40 of data, so the two make 136.
    EXPECT_EQ(+content->head.dataLength, 2 * (28 + 40));
    EXPECT_EQ(content->blocks.size(), 2u);
    EXPECT_EQ(content->damaged, 0);
}

TEST(BackupFile, LengthsAndCountsAreHeldAgainstTheFile)
{
    const Path file = DataPath("lying.bdy");
    history::BackupWriter writer(file, HistoryKind::Day, "SZ", 20240101);
    const std::vector<StoredBar> bars(3, StoredBar{.dateWord = 20240102});
    // Three bars of 36 bytes make a data part of 108 bytes; the cases below change the fields that
    // describe it.
    ASSERT_TRUE(
        writer.Add({.code = "000001", .date = 20240101, .count = 3, .recordSize = 36, .data = PackBars(bars, 36)}));
    const Bytes whole = *ReadFile(file);
    using history::BackupBlockHead, history::BackupFileHead;
    // The first block's head follows the file head directly, so its fields are found from this
    // offset.
    constexpr std::size_t kBlock = sizeof(BackupFileHead);
    // A length whose top byte is set, written over the field at `at`.
    const auto huge = [](Bytes& bytes, std::size_t at) { bytes[at] = 0xFF, bytes[at + 3] = 0x7F; };

    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        // The number of blocks expected back. 0 stands both for a file that is read without blocks
        // and for one that is refused.
        std::size_t blocks;
    };
    // A wrong block count does no harm, as the walk ends with the data. Lengths that reach past
    // the end lose the block. A record size of 20 is accepted while the data still has 36 bytes
    // for each record, 108 for 3; with 60, which would be 3 x 20, the block is dropped.
    const Case cases[] = {
        {"as written", [](Bytes&) {}, 1},
        {"cut short", [](Bytes& bytes) { bytes.resize(bytes.size() - 10); }, 0},
        {"a huge block length", [&](Bytes& bytes) { huge(bytes, kBlock + offsetof(BackupBlockHead, dataLength)); }, 0},
        {"a huge block count", [&](Bytes& bytes) { huge(bytes, offsetof(BackupFileHead, blockCount)); }, 1},
        {"a head length beyond the end", [&](Bytes& bytes) { huge(bytes, offsetof(BackupFileHead, headLength)); }, 0},
        {"record size 20", [](Bytes& bytes) { bytes[kBlock + offsetof(BackupBlockHead, recordSize)] = 20; }, 1},
        {"record size 20 and a length that is not 36 each",
         [](Bytes& bytes) {
             bytes[kBlock + offsetof(BackupBlockHead, recordSize)] = 20;
             // Setting the lowest byte is enough, as 108 fits into it and the higher bytes are 0.
             bytes[kBlock + offsetof(BackupBlockHead, dataLength)] = 60;
         },
         0},
    };
    for (const Case& test : cases) {
        // Each case starts from a fresh copy, so the changes do not add up.
        Bytes bytes = whole;
        test.change(bytes);
        const auto content = ReadBackup(bytes, BlockWalk::Restore);
        EXPECT_EQ(content ? content->blocks.size() : 0u, test.blocks) << test.what;
    }
}

TEST(BackupFile, ADeflatedDataPartIsReadAndADamagedOneEndsTheFile)
{
    const Path file = DataPath("packed.tl1");
    history::BackupWriter writer(file, HistoryKind::Minutes, "SZ", 20240101);
    ASSERT_TRUE(writer.Add({.code = "000001", .date = 20240102, .count = 1, .recordSize = 1, .data = Bytes(64, 3)}));
    const Bytes plain = *ReadFile(file);
    // The writer stores its data plain, so the compressed form is put together here: the head is
    // kept, with the flag and the packed length set, and everything after it is deflated as one
    // piece.
    history::BackupFileHead head = writer.Head();
    const Bytes packed = Deflate(ByteView(plain).subspan(sizeof head));
    head.compressed = 1;
    head.packedLength = static_cast<std::uint32_t>(packed.size());
    Bytes bytes = ToBytes(BytesOf(head));
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    const auto content = ReadBackup(bytes, BlockWalk::Tele);
    ASSERT_TRUE(content);
    ASSERT_EQ(content->blocks.size(), 1u);
    // After inflating, the block is the one that was written, 64 bytes of 3.
    EXPECT_EQ(content->blocks[0].data, Bytes(64, 3));

    // One changed byte in the packed part makes the whole file unreadable: since the blocks are
    // compressed together, the result is nothing at all and not a shorter list.
    bytes[sizeof head + 2] ^= 0xFF;
    EXPECT_FALSE(ReadBackup(bytes, BlockWalk::Tele));
}

TEST(BackupFile, ADayBlockOutsideTheYearsEndsTheWalk)
{
    const Path file = DataPath("years.btk");
    history::BackupWriter writer(file, HistoryKind::Ticks, "SZ", 19900101);
    // The writer takes the day in 1990 without complaint; it is the reader that stops at it.
    for (const int date : {20240102, 19900101, 20240103})
        ASSERT_TRUE(writer.Add({.code = "000001", .date = date, .count = 1, .recordSize = 1, .data = Bytes(40, 7)}));
    // The good block after it is not reached either: the walk ends at the bad date and does not
    // skip it, so 1 block comes back and not 2.
    EXPECT_EQ(ReadBackup(*ReadFile(file), BlockWalk::Restore)->blocks.size(), 1u);
}

}  // namespace
}  // namespace tt::quotes
