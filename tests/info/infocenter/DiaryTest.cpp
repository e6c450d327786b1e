// The diary's files, its index and its code table.

#include "base/Files.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "info/infocenter/diary/DiaryFiles.h"
#include "info/infocenter/diary/DiaryIndex.h"

#include "support/ui/UiTest.h"

#include <gmock/gmock.h>
#include <random>

namespace tt::info {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;

// The contentLength is a fixed 4 that belongs to this content. A test that changes the content has
// to set the length too, as the blank entry below does.
DiaryRecord Entry(std::string fileName, std::int32_t date, std::string related = {})
{
    DiaryRecord record;
    record.content = "正文";
    // Initialisers in braces run in order, so the title has copied fileName before the last one
    // moves it away.
    record.header = {.date = date,
                     .fileNumber = 0,
                     .contentLength = 4,
                     .relatedSecurities = std::move(related),
                     .title = "标题" + fileName,
                     .category = "我的日记",
                     .time = 93000,
                     .fileName = std::move(fileName)};
    return record;
}

// The path comes from fileName alone, so a test can store a header whose name or number disagrees
// with it. A failed ASSERT leaves only this helper, and the calling test goes on.
void WriteOldDiary(std::string_view fileName, DiaryRecord record)
{
    std::vector<DiaryRecord> records{std::move(record)};
    CVQDataChannelCtrl file;
    file.RegisterSaveDataStruct(1, records, 1, DescribeOldDiary);
    file.SetSaveDataFileName(OldDiaryPath(fileName));
    ASSERT_TRUE(file.SaveRegistSaveData());
}

// The shared index lives as long as the process, so it is reset on both sides of a test to keep
// one test's records out of the next. Reset clears only the memory: what was saved comes back with
// the next load.
class Diary : public testing::Test {
protected:
    void SetUp() override { DiaryIndex::Shared().Reset(); }
    void TearDown() override { DiaryIndex::Shared().Reset(); }
    DiaryIndex& index = DiaryIndex::Shared();
};

TEST(DiaryNames, NewNamesTakeTheFolderNamesLastElevenCharactersWhole)
{
    struct Case {
        std::string_view folder, name;
    };
    // The sixteen letters a to p keep their last eleven, f to p, and the thirteen Chinese
    // characters lose the first two. A backslash at the end of the folder does not count as an
    // empty name.
    const Case cases[] = {
        {"users\\张三", "日志张三_2401051"},
        {"users\\abcdefghijklmnop", "日志fghijklmnop_2401051"},
        // Eleven characters, each of two bytes: never half of one.
        {"users\\一二三四五六七八九十甲乙丙", "日志三四五六七八九十甲乙丙_2401051"},
        {"users\\short\\", "日志short_2401051"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewDiaryName(c.folder, 1, 240105), c.name) << c.folder;
    // The date is padded to six digits and the counter follows without padding: 91231 and 12 give
    // 09123112.
    EXPECT_EQ(NewDiaryName("u\\a", 12, 91231), "日志a_09123112");
    // The counter starts again at 1 after 9999, so it stays within four digits and 0 is not handed
    // out.
    EXPECT_EQ(NextDiaryCounter(9999), 1);
    EXPECT_EQ(NextDiaryCounter(41), 42);
}

TEST(DiaryNames, RelatedSecuritiesSplitByCharacterNotByByte)
{
    // "亅" ends in the byte '|' in GBK: a byte-wise split would cut the name.
    const auto securities = ParseRelatedSecurities("sz000001平安亅行:年报点评|SH600000|x|");
    // The piece "x" holds no market and code and is dropped, as is the empty piece after the last
    // separator.
    ASSERT_EQ(securities.size(), 2u);
    EXPECT_EQ(securities[0].market, "SZ");
    EXPECT_EQ(securities[0].code, "000001");
    EXPECT_EQ(securities[0].name, "平安亅行");
    EXPECT_EQ(securities[0].subTitle, "年报点评");
    EXPECT_EQ(securities[1].code, "600000");
    EXPECT_EQ(securities[1].subTitle, "");
    // Writing back normalises the text: the market is in capitals, each security ends with a
    // separator, and the colon is left out where there is no sub-title.
    EXPECT_EQ(FormatRelatedSecurities(securities), "SZ000001平安亅行:年报点评|SH600000|");
}

TEST_F(Diary, TheIndexKeepsEveryHeaderByDateAndIsReadBack)
{
    // Update returns the place of the entry in date order. "b" starts at 0, the earlier "a" then
    // takes 0 and pushes it to 1, and the blank entry, the latest so far, gets 2. When "B" comes
    // again with a February date it leaves its old place and goes behind the blank one, to 2.
    EXPECT_EQ(index.Update(Entry("b", 20240105, "SZ000001平安银行|SH600000浦发银行|")), 0u);
    EXPECT_EQ(index.Update(Entry("a", 20240101)), 0u);
    DiaryRecord blank = Entry("c", 20240110, "SH600000");
    blank.content = " ";
    blank.header.contentLength = 1;
    EXPECT_EQ(index.Update(blank), 2u);
    // The same file again, in another case, replaces its record.
    DiaryRecord again = Entry("B", 20240201, "SZ000001");
    EXPECT_EQ(index.Update(again), 2u);

    index.Reset();
    index.LoadOnce();
    // File names are kept in capitals, which lets "b" and "B" meet in one record.
    EXPECT_THAT(index.Records(),
                ElementsAre(Field(&DiaryIndexRecord::fileName, "A"), Field(&DiaryIndexRecord::fileName, "C"),
                            Field(&DiaryIndexRecord::fileName, "B")));
    // Content of nothing but a space counts as empty, so the length of 1 given above is stored as
    // 0.
    EXPECT_EQ(index.Records()[1].contentLength, 0);
    EXPECT_EQ(index.Records()[2].time, 93000);
    EXPECT_EQ(index.Records()[2].title, "标题B");
    // The rows follow the order of the records. An entry without securities still gets a row,
    // under kNoRelatedSecurity. The row for 600000 is that of "C": replacing "b" also removed the
    // rows of its former securities.
    EXPECT_THAT(index.CodeRows(),
                ElementsAre(Field(&DiaryCodeRow::code, std::string(kNoRelatedSecurity)),
                            Field(&DiaryCodeRow::code, "600000"), Field(&DiaryCodeRow::code, "000001")));
    EXPECT_EQ(index.RowsOf("sz", "000001").front().fileName, "B");
}

TEST_F(Diary, AFullIndexRefusesANewEntryButTakesChangesToItsOwn)
{
    // An index that held more than is read back would lose its newest entries on the next run.
    DiaryIndex full(2);
    ASSERT_EQ(full.Update(Entry("a", 20240101)), 0u);
    ASSERT_EQ(full.Update(Entry("b", 20240102)), 1u);
    const int revision = full.Revision();
    // A refusal is an empty result, not a position, and leaves the revision alone, so nobody who
    // compares revisions takes it for a change.
    EXPECT_EQ(full.Update(Entry("c", 20240103)), std::nullopt);
    EXPECT_EQ(full.Revision(), revision);
    EXPECT_EQ(full.Find("C"), nullptr);
    // Changing an entry needs no new place, so it works in a full index. The later date moves "a"
    // from 0 to 1, behind "b".
    EXPECT_EQ(full.Update(Entry("a", 20240105)), 1u);

    // A second index object sees only what the file holds, which shows that the refused entry was
    // not written either.
    DiaryIndex reread(2);
    ASSERT_TRUE(reread.Load());
    EXPECT_THAT(reread.Records(),
                ElementsAre(Field(&DiaryIndexRecord::fileName, "B"), Field(&DiaryIndexRecord::fileName, "A")));
}

TEST_F(Diary, RecordsWithoutAFileNameAreNamedByTheirNumber)
{
    std::vector<DiaryIndexRecord> records(1);
    records[0].fileNumber = 1234;
    records[0].date = 20240105;
    index.Replace(records);
    index.Reset();
    ASSERT_TRUE(index.Load());
    // The number is padded to eight digits, the same form as the names of the old diary files used
    // below.
    EXPECT_EQ(index.Records().at(0).fileName, "00001234");
}

TEST_F(Diary, RemovingAnEntryTakesItOutOfTheCodeTable)
{
    index.Update(Entry("a", 20240101, "SH600000"));
    index.Update(Entry("b", 20240102, "SH600000"));
    // Removing an unknown name reports false and changes nothing, while "A" finds the entry saved
    // as "a".
    EXPECT_FALSE(index.Remove("c"));
    EXPECT_TRUE(index.Remove("A"));
    EXPECT_THAT(index.RowsOf("SH", "600000"), ElementsAre(Field(&DiaryCodeRow::fileName, "B")));
    EXPECT_EQ(index.Find("A"), nullptr);
}

TEST_F(Diary, ASecuritysEntriesBecomeItemsByTheChartsTheyAreMarkedOnAndTheirDays)
{
    DiaryRecord kLineOnly = Entry("k", 20240110, "SZ000001平安银行:看多|SH600000|");
    kLineOnly.header.chartLinks = kDiaryOnKLine;
    index.Update(kLineOnly);
    // Counted from January 15th, 21 days reach back into late December. This entry of December 1st
    // is therefore left out of the intraday list, but appears where -1 sets no limit. The entry
    // "k" is recent enough and is missing there only because it is marked for the K-line alone.
    index.Update(Entry("old", 20231201, "SZ000001"));
    index.Update(Entry("both", 20240112, "SZ000001平安银行|"));
    index.Update(Entry("other", 20240112, "SZ000002"));

    const auto titles = [&](int days) {
        std::vector<std::string> shown;
        for (const InfoItem& item : LoadDiaryItems(index, "SZ", 0, "000001", 20240115, days))
            shown.push_back(item.title.str());
        return shown;
    };
    // The K-line charts: every entry marked there; a sub-title names the entry for the security.
    EXPECT_THAT(titles(-1), ElementsAre("标题old", "看多", "标题both"));
    // The intraday charts, over 21 days: the recent entries marked there.
    EXPECT_THAT(titles(21), ElementsAre("标题both"));

    const std::vector<InfoItem> items = LoadDiaryItems(index, "SZ", 0, "000001", 20240115, 21);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(+items[0].typeCode, kDiaryItemType);
    // The item carries the entry's name in place of a path. Case is ignored because the index
    // changes it.
    EXPECT_TRUE(EqualsNoCase(items[0].filePath.view(), "both")) << items[0].filePath;
    EXPECT_EQ(items[0].subText, "000001");
    EXPECT_EQ(+items[0].textOffset, -1);
}

TEST_F(Diary, AnOldDiaryIsConvertedOnceAndKeepsItsName)
{
    DiaryRecord old = Entry("", 20230301, "SH600000");
    old.header.fileNumber = 77;  // Changed by hand: the name counts.
    old.header.chartLinks = kDiaryOnKLine;
    WriteOldDiary("00001234", old);

    DiaryRecord loaded = NewReadDiary();
    ASSERT_TRUE(LoadOldDiary("00001234", loaded));
    // The number is taken from the file name 00001234 and overrides the 77 stored in the header.
    EXPECT_EQ(loaded.header.fileNumber, 1234);

    // Reading an entry that exists only in the old form also converts it: the content and date are
    // carried over, and the empty file name in the header is filled in.
    const auto read = ReadDiary("00001234");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->content, "正文");
    EXPECT_EQ(read->header.date, 20230301);
    EXPECT_EQ(read->header.fileName, "00001234");
    // Old files' chart links mean nothing.
    EXPECT_EQ(read->header.chartLinks, kDiaryOnBoth);
    // The old file goes once the new one is on disk.
    WriteBehind::Shared().Flush();
    // This holds only after the flush above, since the old file is kept until the new one has been
    // written.
    EXPECT_FALSE(FileExists(DataPath(OldDiaryPath("00001234"))));
    EXPECT_TRUE(FileExists(DataPath(DiaryPath("00001234"))));
    // With neither a new nor an old file the result is empty.
    EXPECT_FALSE(ReadDiary("00009999"));
}

TEST_F(Diary, ARebuildOfMoreThanTheIndexHoldsKeepsTheNewestInTheOrderFound)
{
    DiaryIndex full(3);
    const auto header = [](std::string fileName, std::int32_t date, std::int32_t time) {
        DiaryIndexRecord record = Entry(std::move(fileName), date).header;
        record.time = time;
        return record;
    };
    // Replace returns how many records it had to leave out: five for three places makes 2. The
    // time decides nothing here, as "old" and "older" have the earliest dates, even though "old"
    // is from the last second of its day.
    EXPECT_EQ(full.Replace({header("new", 20240301, 100000), header("old", 20240101, 235959),
                            header("late", 20240201, 150000), header("early", 20240201, 90000),
                            header("older", 20231231, 120000)}),
              2u);
    // The order is the one in which the records were given, newest first here, whereas Update
    // sorts by date. Loading the file must not change it, so the same matcher serves both checks.
    const auto kept = ElementsAre(Field(&DiaryIndexRecord::fileName, "new"), Field(&DiaryIndexRecord::fileName, "late"),
                                  Field(&DiaryIndexRecord::fileName, "early"));
    EXPECT_THAT(full.Records(), kept);
    DiaryIndex reread(3);
    ASSERT_TRUE(reread.Load());
    EXPECT_THAT(reread.Records(), kept);
    EXPECT_EQ(full.Replace({header("one", 20240101, 0)}), 0u);
}

TEST_F(Diary, ARebuildFindsTheDocumentsAndTheOldFilesButNotBrokenOnes)
{
    // The date of -1 is what makes "bad" a broken document: it is saved like the other one, but
    // the scan passes over it.
    for (const auto& [name, date] : {std::pair{"日志甲_2401051", 20240105}, std::pair{"bad", -1}}) {
        CPim_HisLogEdit document;
        ASSERT_TRUE(document.NewVQDocument(DiaryPath(name)));
        document.Record() = Entry("", date, "SZ000001");
        ASSERT_TRUE(document.SaveVQDocumentRegistData());
    }
    WriteOldDiary("00000005", Entry("", 20200101));
    // Documents come before old files whatever their dates: the old file of 2020 stands last.
    EXPECT_THAT(ScanDiaryFiles(), ElementsAre(Field(&DiaryIndexRecord::fileName, "日志甲_2401051"),
                                              Field(&DiaryIndexRecord::fileName, "00000005")));
    // A document names itself when it is written.
    DiaryRecord read;
    ASSERT_TRUE(ReadDiaryFile(DiaryPath("日志甲_2401051"), read));
    EXPECT_EQ(read.header.fileName, "日志甲_2401051");
    EXPECT_EQ(read.header.fileNumber, 0);
}

// The user interface fixture is needed for Notices, where the message about the rebuild arrives.
class DamagedIndex : public test::UiTest {
protected:
    void SetUp() override { DiaryIndex::Shared().Reset(); }
    void TearDown() override { DiaryIndex::Shared().Reset(); }
};

TEST_F(DamagedIndex, IsRebuiltFromTheEntriesAndTheUserIsTold)
{
    DiaryIndex& index = DiaryIndex::Shared();
    // Each entry goes both into a document of its own and into the index. The documents are what
    // the index can be rebuilt from once its file is spoilt.
    for (const auto& [name, date] : {std::pair{"日志甲_2401051", 20240105}, std::pair{"日志甲_2401062", 20240106}}) {
        CPim_HisLogEdit document;
        ASSERT_TRUE(document.NewVQDocument(DiaryPath(name)));
        document.Record() = Entry("", date, "SZ000001");
        ASSERT_TRUE(document.SaveVQDocumentRegistData());
        ASSERT_TRUE(index.Update(document.Record()));
    }
    const Path file = DataPath(DiaryIndexPath());
    const Bytes whole = *ReadFile(file);
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(80);
    Bytes noise(whole.size());
    std::ranges::generate(noise, [&] { return static_cast<std::uint8_t>(random()); });
    const std::pair<const char*, Bytes> damages[] = {
        {"empty", {}},
        {"half", Bytes(whole.begin(), whole.begin() + std::ssize(whole) / 2)},
        {"noise", noise},
    };
    for (const auto& [damage, content] : damages) {
        SCOPED_TRACE(damage);
        ASSERT_TRUE(ReplaceFile(file, content));
        // Without the reset LoadOnce would keep the records already in memory and never look at
        // the damaged file.
        index.Reset();
        index.LoadOnce();
        EXPECT_THAT(index.Records(), ElementsAre(Field(&DiaryIndexRecord::fileName, "日志甲_2401051"),
                                                 Field(&DiaryIndexRecord::fileName, "日志甲_2401062")));
        // Notices pile up over the three rounds, so the last one is examined. Its text names the
        // number of entries found, 2.
        ASSERT_FALSE(Notices().empty());
        EXPECT_THAT(Notices().back(), HasSubstr("已从2篇日志重建"));
        // A fresh index loads without a rebuild of its own, so the repaired index must have been
        // written back to the file.
        DiaryIndex reread;
        EXPECT_TRUE(reread.Load());
        EXPECT_EQ(reread.Records().size(), 2u);
    }
}

TEST_F(Diary, RemovedFilesAreThoseOfTheEntryOnly)
{
    CPim_HisLogEdit document;
    ASSERT_TRUE(document.NewVQDocument(DiaryPath("x")));
    ASSERT_TRUE(document.SaveVQDocumentRegistData());
    WriteOldDiary("x", Entry("", 20200101));
    WriteOldDiary("y", Entry("", 20200101));
    // Both forms of the entry go, the document and the old file, while the old file of "y" in the
    // same place stays.
    EXPECT_TRUE(RemoveDiaryFiles("x"));
    EXPECT_FALSE(FileExists(DataPath(DiaryPath("x"))));
    EXPECT_FALSE(FileExists(DataPath(OldDiaryPath("x"))));
    EXPECT_TRUE(FileExists(DataPath(OldDiaryPath("y"))));
}

}  // namespace
}  // namespace tt::info
