/*
 * Checks how formula data is kept in files: tables by day, by minute and by the user's own cycle.
 * A table is a run of 32-bit words cut into fixed-size records, which the tests save, merge,
 * delete and read back through the interface. Some checks read the file's raw words instead, which
 * pins the layout on disk, so a change of format shows up here. Writes are queued behind the
 * caller, yet a read must see them at once.
 */
#include "formula/api/DataFiles.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/WriteBehind.h"
#include "support/saves/SlowSyncs.h"

#include <gmock/gmock.h>

namespace tt::formula {
namespace {

using Files = CVQPLXExtDataSave;
using Words = std::vector<std::int32_t>;

constexpr SeriesName kSeries{"资金", "600000", "SH"};

// The record size is given in words and stored in bytes, four to a word.
ExtData Table(std::size_t wordsPerRecord, const Words& words, Bytes descriptor = {0}, bool encoded = false)
{
    return {{wordsPerRecord * 4, ToBytes(BytesOfAll(words))}, std::move(descriptor), encoded};
}

template <class Records>
Words WordsOf(const std::optional<Records>& table)
{
    // No table gives the single word -1, so it cannot be mistaken for a table that is empty.
    return table ? ByteReader(table->bytes).ReadArray<std::int32_t>(table->bytes.size() / 4) : Words{-1};
}

Words WordsAt(const Path& path, std::size_t offset, std::size_t count)
{
    return ByteReader(*ReadFileRange(path, offset, count * 4)).ReadArray<std::int32_t>(count);
}

TEST(ExtData, DaysMergeByDateAndAreDeletedByRange)
{
    ASSERT_TRUE(Files::SaveDay(kSeries, Table(3, {20240103, 0, 3, 20240101, 0, 1})));
    // The second table has a wider record and a longer descriptor. Merging widens the stored rows
    // with a zero, replaces 20240103 whole and sorts by date.
    ASSERT_TRUE(Files::SaveDay(kSeries, Table(4, {20240102, 0, 2, 20, 20240103, 9, 4, 40}, {0, 0})));
    EXPECT_EQ(WordsOf(Files::ReadDay(kSeries)), (Words{20240101, 0, 1, 0, 20240102, 0, 2, 20, 20240103, 9, 4, 40}));
    // Three records of 16 bytes make 48, and they start at 204, just after these six words: 180 +
    // 6 × 4.
    EXPECT_EQ(WordsAt(DataPath("ExtData\\资金\\day\\SH\\SH600000.day"), 180, 6), (Words{3, 0, 0, 16, 204, 48}));

    // Both ends of the range are deleted, so only 20240103 stays.
    EXPECT_TRUE(Files::DeleteData(kSeries, 20240101, 20240102, Granularity::Day));
    EXPECT_EQ(WordsOf(Files::ReadDay(kSeries)), (Words{20240103, 9, 4, 40}));
    ASSERT_TRUE(Files::SaveDay(kSeries, Table(3, {20240105, 0, 5}, {1})));
    EXPECT_EQ(WordsOf(Files::ReadDay(kSeries)), (Words{20240105, 0, 5})) << "other fields start the file afresh";
}

TEST(ExtData, EncodedBodiesHaveTheExactBytes)
{
    const Words words{15, 16, -4096, 31, 15, 17, 4095, 8192};
    ASSERT_TRUE(Files::SaveMinute30(kSeries, Table(4, words, {0x20, 1, 15}, true)));
    // More bytes are asked for than there are, so the comparison also shows that the file ends
    // after the fourteenth.
    EXPECT_EQ(*ReadFileRange(DataPath("ExtData\\资金\\min30\\SH\\SH600000.m30"), 204, 99),
              (Bytes{0x0F, 0x20, 0x01, 0x50, 0x00, 0x01, 0x1F, 0x00, 0x01, 0x2F, 0xFF, 0x40, 0x00, 0x01}));
    EXPECT_FALSE(Files::SaveMinute30(kSeries, Table(4, {1, 1, -1, -1}, {7}, true))) << "too large for a varint";
    // The refused save must leave the earlier table as it was.
    EXPECT_EQ(WordsOf(Files::ReadMinute30(kSeries)), words);
}

TEST(ExtData, MinutesAreKeptByDayInYearFiles)
{
    const Path year = DataPath("ExtData\\资金\\minute\\SH\\SH2024\\SH600000.min");
    ASSERT_TRUE(Files::SaveOneMinute(kSeries, 20231229, Table(2, {931, 0})));
    ASSERT_TRUE(Files::SaveOneMinute(kSeries, 20240102, Table(2, {931, 1})));
    ASSERT_TRUE(Files::SaveOneMinute(kSeries, 20240103, Table(2, {931, 2})));
    // The day is saved a second time and replaces its first version, with two records instead of
    // one.
    ASSERT_TRUE(Files::SaveOneMinute(kSeries, 20240102, Table(2, {931, 3, 932, 4})));
    // The leap year has 366 entries of 24 bytes, so data begins at 204 + 366 × 24 = 8988. The
    // rewritten 20240102 goes to 9004, behind 20240103, and its entry moves to the end as well.
    EXPECT_EQ(WordsAt(year, 180, 18),
              (Words{2, 0, 366, 24, 204, 8988, 20240103, 8996, 0, 1, 8, 8, 20240102, 9004, 0, 2, 8, 16}));

    Clock::Freeze({20240102, 0});
    // Each record gains its day as a first word. 20240103 is left out because it lies after the
    // frozen date.
    EXPECT_EQ(WordsOf(Files::ReadOneMinute_Last(kSeries, 363)),
              (Words{20231229, 931, 0, 20240102, 931, 3, 20240102, 932, 4}));
    EXPECT_FALSE(Files::ReadOneMinute_Last(kSeries, 360));
    Clock::Reset();

    // The range crosses the turn of the year, so two year files are affected. The space is given
    // back too: one day of 8 bytes is left, and 8988 + 8 = 8996.
    EXPECT_TRUE(Files::DeleteData(kSeries, 20230315, 20240102, Granularity::OneMinute));
    EXPECT_FALSE(Files::ReadOneMinute(kSeries, 20231229));
    EXPECT_EQ(WordsOf(Files::ReadOneMinute(kSeries, 20240103)), (Words{931, 2}));
    EXPECT_EQ(FileSize(year), 8996u);
    EXPECT_TRUE(Files::DeleteData(kSeries, 20240103, 20240103, Granularity::OneMinute));
}

TEST(ExtData, WritesGoBehindTheFormulaAndAreReadAtOnce)
{
    // A formula's WRITE may run on the window thread, which waits for no disk however slow its syncs are.
    test::SlowSyncs syncs;
    ASSERT_TRUE(Files::SaveDay(kSeries, Table(3, {20240103, 0, 3})));
    ASSERT_TRUE(Files::SaveDay(kSeries, Table(3, {20240104, 0, 4})));
    ASSERT_TRUE(Files::SaveOneMinute(kSeries, 20240102, Table(2, {931, 1})));
    EXPECT_EQ(WriteUserDefineData(kSeries, 9, 5, Table(3, {2, 1, 21})), 1);
    // Checked before anything reads or flushes, so a sync made by the saves themselves on this
    // thread would be counted.
    EXPECT_EQ(syncs.onWatchedThread, 0);
    // Both day saves are seen merged although they may still be waiting for the disk; after the
    // flush the same must come from the file.
    EXPECT_EQ(WordsOf(Files::ReadDay(kSeries)), (Words{20240103, 0, 3, 20240104, 0, 4}));
    EXPECT_EQ(WordsOf(Files::ReadOneMinute(kSeries, 20240102)), (Words{931, 1}));

    WriteBehind::Shared().Flush();
    EXPECT_EQ(WordsOf(Files::ReadDay(kSeries)), (Words{20240103, 0, 3, 20240104, 0, 4})) << "on disk";
}

TEST(UserData, RowsMergeByDateAndTime)
{
    EXPECT_EQ(WriteUserDefineData(kSeries, 9, 5, Table(3, {2, 1, 21, 1, 1, 11})), 2);
    EXPECT_EQ(WordsOf(ReadUserDefineData(kSeries, 9, 5)), (Words{2, 1, 21, 1, 1, 11}));
    // The first two words of a row are its key. Row 2, 1 is replaced and row 1, 2 is added, so the
    // returned count is the three rows now kept, not the two written.
    EXPECT_EQ(WriteUserDefineData(kSeries, 9, 5, Table(3, {1, 2, 12, 2, 1, 99})), 3);
    // The merged rows lie sorted by key, although the first write was read back in the order
    // given. They start at 60 + 5 × 4 = 80 and take 3 × 12 = 36 bytes.
    EXPECT_EQ(WordsAt(DataPath("UserData\\资金\\nCyc09005\\SH\\SH600000.dat"), 60, 14),
              (Words{3, 0, 12, 80, 36, 1, 1, 11, 1, 2, 12, 2, 1, 99}));
}

TEST(UserData, ADamagedFileReadsAsNoneAndIsKeptAside)
{
    const Path path = DataPath("UserData\\资金\\Day\\SH\\SH600000.dat");
    ASSERT_EQ(WriteUserDefineData(kSeries, 6, 0, Table(2, {1, 1})), 1);
    // Overwrites the row count with 1000, far more than the file holds.
    ASSERT_TRUE(WriteFileRange(path, 60, BytesOf(1000)));
    EXPECT_FALSE(ReadUserDefineData(kSeries, 6, 0));
    // The result is 1, not 2: the new row starts a fresh table and is not merged into the damaged
    // one.
    EXPECT_EQ(WriteUserDefineData(kSeries, 6, 0, Table(2, {2, 2})), 1);
    // The file and its damaged copy, once the writer has renamed what it wrote aside.
    WriteBehind::Shared().Flush();
    EXPECT_EQ(ListFiles(path.parent_path()).size(), 2u);
}

TEST(UserData, NamesCannotLeaveTheirFolder)
{
    // Parent folders, separators and a code of 17 characters are refused in each part of the name,
    // before a path is made from them.
    for (const SeriesName& series : {SeriesName{"..", "1", "SH"},
                                     {"a\\b", "1", "SH"},
                                     {"a", "../1", "SH"},
                                     {"a", "1", "/"},
                                     {"a", "12345678901234567", "SH"}}) {
        EXPECT_EQ(WriteUserDefineData(series, 6, 0, Table(2, {1, 1})), 0);
        EXPECT_FALSE(Files::SaveDay(series, Table(3, {1, 1, 1})));
    }
    EXPECT_FALSE(Files::SaveDay({"12345678901234567", "1", "SH"}, Table(3, {1, 1, 1})));
}

}  // namespace
}  // namespace tt::formula
