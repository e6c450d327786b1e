// The information files: title files, news indexes, menu files, the broadcast file and the path rule.

#include "info/infocenter/InfoFiles.h"
#include "BroadcastPackets.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "common/SaveDataFile.h"
#include "info/infocenter/Broadcasts.h"
#include "info/infocenter/NavigationTree.h"
#include "info/infocenter/NewsLevels.h"
#include "info/infocenter/NewsMenu.h"
#include "info/infocenter/TextPage.h"
#include "info/infocenter/TextSearch.h"
#include "quotes/feedwire/api/NewsIndexFile.h"
#include "quotes/feedwire/api/TitleFile.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tt::info {
namespace {

using feed::TitleDirEntry, feed::TitleFileHead, feed::TitleRecord;

// The date comes from the serial modulo 28, so it stays a valid January day but repeats: serials 0
// and 28 both give 20240101. Order within a long list therefore shows in the serial and the title,
// not in the date. The default folder 0 matches none of the directory entries used below, which
// are numbered 1 and 7.
TitleRecord Title(int serial, std::string_view file, std::uint32_t folder = 0)
{
    return {.stampDate = 20240101 + serial % 28,
            .serial = serial,
            .date = 20240101 + serial % 28,
            .time = 93000,
            .title = Format("标题%d", serial),
            .file = file,
            .folder = folder};
}

// Lays out head, directory entries and records back to back. The capacity equals the number of
// entries, so no spare directory slots lie between the entries and the first record.
Bytes TitleFileOf(const std::vector<TitleRecord>& records, const std::vector<TitleDirEntry>& folders)
{
    const TitleFileHead head{.recordSize = sizeof(TitleRecord),
                             .recordCount = static_cast<std::uint32_t>(records.size()),
                             .directoryCount = static_cast<std::uint32_t>(folders.size()),
                             .directoryCapacity = static_cast<std::uint32_t>(folders.size())};
    ByteWriter out;
    out.Write(head);
    out.WriteArray(folders);
    out.WriteArray(records);
    return out.Take();
}

// Takes a path in its stored form and returns the path on disk, which the loaders open. An
// existing file is replaced, so a test that writes the same name again must have finished loading
// the earlier content. A failed write is reported by the EXPECT, but the calling test goes on.
Path Write(std::string_view stored, ByteView content)
{
    const Path path = DataPath(stored);
    EXPECT_TRUE(CreateFolder(path.parent_path()));
    EXPECT_TRUE(ReplaceFile(path, content));
    return path;
}

// Folder number 7 has a directory entry and takes its path. Number 99 has none, so the second
// record falls back to the folder of the index itself.
TEST(TitleFile, NamesTheFolderOfARecordByItsDirectoryEntryElseByTheIndexFolder)
{
    const Path file = Write("news\\nidx_sz\\000001.hti",
                            TitleFileOf({Title(1, "a.txt", 7), Title(2, "b.txt", 99)}, {{7, "..\\news\\texts\\"}}));
    // The first argument says where the bytes are read, the second is the index's stored path. The
    // fallback folder is cut from the second, which is why the results start with "..\\" and not
    // with the data root.
    const auto items = LoadInfoItems(file, "..\\news\\nidx_sz\\000001.hti");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].filePath, "..\\news\\texts\\a.txt");
    EXPECT_EQ(items[1].filePath, "..\\news\\nidx_sz\\b.txt");
    EXPECT_EQ(items[0].title, "标题1");
}

TEST(TitleFile, WithoutDirectoryEntriesOrWithTooManyRecordsItYieldsNothing)
{
    // The record itself is well formed; the empty directory alone makes the whole file yield
    // nothing.
    EXPECT_TRUE(LoadInfoItems(Write("news\\a.hti", TitleFileOf({Title(1, "a.txt")}, {})), "").empty());
    Bytes tooMany = TitleFileOf({Title(1, "a.txt")}, {{1, "x\\"}});
    std::uint32_t count = 10001;
    // The count is patched after building because TitleFileOf takes it from the vector. The file
    // still holds one good record, yet nothing of it is returned: an excessive count rejects the
    // file instead of being cut down to what is there.
    std::memcpy(tooMany.data() + offsetof(TitleFileHead, recordCount), &count, sizeof count);
    EXPECT_TRUE(LoadInfoItems(Write("news\\b.hti", tooMany), "").empty());
}

// 1500 records less the 1024 kept leaves serials 476 to 1499, still in file order with the newest
// at the back. Callers that want the newest first must turn the list round.
TEST(TitleFile, KeepsTheNewest1024Records)
{
    std::vector<TitleRecord> records;
    for (int serial = 0; serial < 1500; ++serial)
        records.push_back(Title(serial, "a.txt"));
    const auto items = LoadInfoItems(Write("news\\c.hti", TitleFileOf(records, {{1, "x\\"}})), "");
    ASSERT_EQ(items.size(), kMostIndexItems);
    EXPECT_EQ(items.front().title, "标题476");
    EXPECT_EQ(items.back().title, "标题1499");
}

TEST(IndexFile, RecordsOf256BytesKeepTheirFieldsAndTheirFolder)
{
    // Builds one record by byte offset: type at 0, date at 3, title at 11, path at 75, text length
    // at 159 and a flag in the last byte. The date and the length sit at odd offsets, so they are
    // copied with memcpy instead of being written through an int pointer. The bytes left at zero
    // end the two strings.
    const auto record = [](int date, std::string_view title, std::string_view path) {
        Bytes bytes(256);
        bytes[0] = 7;  // the type
        std::memcpy(bytes.data() + 3, &date, 4);
        std::ranges::copy(title, bytes.begin() + 11);
        std::ranges::copy(path, bytes.begin() + 75);
        const std::int32_t length = 40;
        std::memcpy(bytes.data() + 159, &length, 4);
        bytes[255] = 1;
        return bytes;
    };
    // The head takes 16 bytes with a 16-bit count at offset 10, and the records follow at once.
    Bytes file(16);
    const std::int16_t count = 3;  // one more than there is: the records present count
    std::memcpy(file.data() + 10, &count, sizeof count);
    for (const Bytes& each : {record(20240102, "甲", "a.txt"), record(20240103, "乙", "\\notes\\long_name.txt")})
        file.insert(file.end(), each.begin(), each.end());
    const auto items = LoadInfoItems('R', Write("basedata\\info\\r.idx", file), "C:\\info\\r.idx");
    ASSERT_EQ(items.size(), 2u);
    // A bare name is joined to the folder of the index. A path with a leading backslash starts at
    // the root of the index's drive, so "\\notes\\long_name.txt" becomes
    // "C:\\notes\\long_name.txt" and loses the "info" folder.
    EXPECT_EQ(items[0].filePath, "C:\\info\\a.txt");
    EXPECT_EQ(items[1].filePath, "C:\\notes\\long_name.txt");
    // The unary plus hands the macro a promoted copy of the field instead of a reference to it,
    // and a small integer then prints as a number.
    EXPECT_EQ(+items[0].typeCode, 7);
    EXPECT_EQ(+items[0].textLength, 40);
    EXPECT_EQ(items[0].flag3, 1);
    EXPECT_EQ(items[1].title, "乙");
}

// This layout has an 11-byte head and keeps date and time as digits in text. The path is not
// stored in the record: it is the path of the index with its extension changed to DMO.
TEST(IndexFile, RecordsOf102BytesPointToTheirDmoFile)
{
    // A claimed length of 0 means the true one, here 11 + 102 = 113 bytes. Another value is
    // written into the head as it is, to make a file whose head contradicts its size.
    const auto file = [](std::uint32_t claimed) {
        Bytes bytes(11);
        // Byte 6 repeats the size of the head, and the four bytes from 7 hold the length of the
        // whole file. That length is filled in last, once the record has been appended.
        bytes[6] = 11;
        Bytes record(102);
        std::ranges::copy(std::string_view("20240105"), record.begin() + 4);
        std::ranges::copy(std::string_view("0930"), record.begin() + 12);
        const std::uint16_t type = 8889;
        std::memcpy(record.data() + 16, &type, sizeof type);
        std::ranges::copy(std::string_view("公告"), record.begin() + 18);
        bytes.insert(bytes.end(), record.begin(), record.end());
        const std::uint32_t length = claimed ? claimed : static_cast<std::uint32_t>(bytes.size());
        std::memcpy(bytes.data() + 7, &length, sizeof length);
        return bytes;
    };
    const auto items = LoadInfoItems('1', Write("news\\s.IDX", file(0)), "..\\news\\s.IDX");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(+items[0].date, 20240105);
    // The four digits "0930" are hours and minutes; the item's time also has seconds, so 930
    // becomes 93000. The stored type 8889 comes back as 89.
    EXPECT_EQ(+items[0].time, 93000);
    EXPECT_EQ(+items[0].typeCode, 89);
    EXPECT_EQ(items[0].filePath, "..\\news\\s.DMO");
    // The head claims 500 bytes where 113 exist, and the file is refused as a whole although its
    // one record is complete.
    EXPECT_TRUE(LoadInfoItems('1', Write("news\\t.IDX", file(500)), "..\\news\\t.IDX").empty());
}

// The first row of cases covers the leap rules: 2012 is a leap year, 2015 is not, 2000 is one as a
// multiple of 400 and 1900 is none as a multiple of 100. From 20130301, 366 days lead to 20120229,
// and 366 more pass a year without a leap day and end at 20110228. Zero days leave the date as it
// is.
TEST(Dates, SubtractDaysCountsLeapYears)
{
    const std::tuple<int, int, int> cases[] = {
        {20150301, 1, 20150228}, {20120301, 1, 20120229},   {20000301, 1, 20000229},   {19000301, 1, 19000228},
        {20150101, 1, 20141231}, {20130301, 366, 20120229}, {20130301, 732, 20110228}, {20130301, 0, 20130301},
    };
    for (const auto& [date, days, earlier] : cases)
        EXPECT_EQ(SubtractDays(date, days), earlier) << date << " - " << days;
}

TEST(NewsIndex, ListsTheLastRecordFirstWithoutTheTitleLabel)
{
    using feed::NewsIndexHead, feed::VQNEWSINDEX_RECORD;
    // The count in the head and the number of records written are separate arguments, so the two
    // can disagree. The same file is rewritten by each call, so its items are loaded before the
    // next call.
    const auto write = [](std::int16_t count, int records) {
        ByteWriter out;
        out.Write(NewsIndexHead{.count = count});
        for (int n = 0; n < records; ++n)
            out.Write(VQNEWSINDEX_RECORD{.date = 20240101 + n, .file = Format("t%d.txt", n), .title = "主标题：消息"});
        return Write("news\\news0\\news0.hni", out.View());
    };
    const auto items = LoadNewsIndex(write(3, 3), kNewsEntry);
    ASSERT_EQ(items.size(), 3u);
    // The third record, n = 2, has the date 20240103 and the file t2.txt and comes out first. The
    // label before the full-width colon is removed from its title.
    EXPECT_EQ(+items[0].date, 20240103);
    EXPECT_EQ(items[0].filePath, "..\\news\\t2.txt");
    EXPECT_EQ(items[0].title, "消息");
    EXPECT_EQ(items[0].kind, kNewsEntry);
    // A count above the records present is lowered to them: 5 claimed and 4 there give 4. A count
    // of 0 or of 3001 gives nothing, even though two records follow the head.
    EXPECT_EQ(LoadNewsIndex(write(5, 4), kNewsEntry).size(), 4u);
    EXPECT_TRUE(LoadNewsIndex(write(0, 2), kNewsEntry).empty());
    EXPECT_TRUE(LoadNewsIndex(write(3001, 2), kNewsEntry).empty());
}

// Five lines give three entries. The bracketed line opens a section and the name without an
// extension is dropped. The extension decides the kind: txt is a text document, mnu another menu
// file, hti a record index.
TEST(MenuFile, SectionsGroupTheEntriesAndExtensionsChooseTheirKinds)
{
    const std::string text = "a.txt 甲\r\nsub.mnu 乙\r\n[x 第二节]\r\nc.txt 丙\r\nabcdefghij 丁\r\n";
    const auto entries = ReadMenuFileText(text, false, "..\\news\\menu\\", 2);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, kTextDocument);
    // A text named by a menu file has no range within a larger file, which the offset -1 marks; 0
    // would be a real position.
    EXPECT_EQ(+entries[0].textOffset, -1);
    EXPECT_EQ(entries[0].filePath, "..\\news\\menu\\a.txt");
    EXPECT_EQ(entries[1].kind, kMenuFile);
    EXPECT_EQ(+entries[2].group, 1);
    // The second word in the brackets, not the first, names the section and is put before the
    // titles that follow it.
    EXPECT_EQ(entries[2].title, "[第二节] 丙");

    // With the flag set, the title comes first and the file after a comma. The word behind the
    // file name is ignored.
    const auto indexes = ReadMenuFileText("要闻,news.hti x\r\n", true, "..\\news\\", 1);
    ASSERT_EQ(indexes.size(), 1u);
    EXPECT_EQ(indexes[0].kind, kRecordIndex);
    EXPECT_EQ(indexes[0].title, "要闻");
    EXPECT_EQ(indexes[0].filePath, "..\\news\\news.hti");
}

TEST(MenuFile, EachEntryHasTheNavigationsNodeThatOpensIt)
{
    // The security's news, a news set, a broker with a listed and an unlisted list and another broker, a topic, two
    // categories and a menu file's entry, in the order of the menu.
    NewsMenu menu{.newsSets = {{.title = "财经要闻"}}, .menuFileEntries = {{.title = "市场快讯"}}};
    // The first broker has one listed and one unlisted list, so its two entries open nodes of
    // different ranges.
    menu.transfers = {{.code = "0000101", .items = {{"晨会纪要", "001"}, {"自选", "997"}}},
                      {.code = "0000202", .items = {{"公司研究", "002"}}}};
    // These totals are kept beside the lists and must agree with them: 2 + 1 lists make 3. With
    // them the positions run 1 for the security, 1 news set, 3 lists, 1 topic, 2 categories and 1
    // menu file entry, which is nine entries, 0 to 8. A wrong total would shift the entries behind
    // it.
    menu.transferItems = 3;
    menu.topics = 1;
    menu.categories = 2;
    // Each broker owns a block of kMostChannelItems nodes, so the second broker's first list is
    // found one whole block after the first broker's, however few lists the first one has. Entry 9
    // lies past the end and gives -1.
    const struct {
        int entry, node;
    } cases[] = {
        {0, NodeId::SecuritySearch},
        {1, NodeId::FirstBranchItem},
        {2, NodeId::FirstChannelItem},
        {3, NodeId::FirstNewsChannel},
        {4, NodeId::FirstChannelItem + kMostChannelItems},
        {5, NodeId::FirstTopic},
        {6, NodeId::FirstCategory},
        {7, NodeId::FirstCategory + 1},
        {8, NodeId::FirstRecord},
        {9, -1},
    };
    for (const auto& [entry, node] : cases)
        EXPECT_EQ(NodeOfEntry(menu, entry, false), node) << entry;
    // The last argument affects entry 0 here: the same position opens the latest overview instead
    // of the security search.
    EXPECT_EQ(NodeOfEntry(menu, 0, true), NodeId::LatestOverview);
}

// Words count from 0 and leading blanks are skipped. With the third argument set, the result runs
// from the word to the end of the line, and a word that is not there reads as empty.
TEST(MenuFile, WordsAreSplitByBlanksAndOptionallyByCommas)
{
    EXPECT_EQ(GetWord("  one two", 1), "two");
    EXPECT_EQ(GetWord("  one two", 0, true), "one two");
    EXPECT_EQ(GetWord("a,b c", 1, false, true), "b");
    // Even with commas allowed, word 0 reaches to the blank and keeps its comma, while word 1 of
    // the same text is "b" and not "c".
    EXPECT_EQ(GetWord("a,b c", 0, false, true), "a,b");
    EXPECT_EQ(GetWord("one", 1), "");
    // A line counts once its line break has come, so a last line without one is left out.
    EXPECT_EQ(TextLines("a\r\nb").size(), 1u);
    EXPECT_EQ(TextLines("a\r\nb\r\n").size(), 2u);
}

// A server path starts with "..\\" and names a top folder, of which news and basedata are accepted
// here. A path with a drive loses the drive and is placed under news. The result is empty when a
// path is refused, so callers must test it before use.
TEST(NewsPath, MapsServerPathsIntoTheDataRootAndRefusesWhatLeavesIt)
{
    const auto mapped = ResolveNewsPath("..\\news\\news3\\a.txt");
    ASSERT_TRUE(mapped);
    EXPECT_EQ(*mapped, DataRoot() / "news" / "news3" / "a.txt");
    // The parent folder is expected to exist once the path has been resolved, so a caller can
    // write the file straight away.
    EXPECT_TRUE(std::filesystem::is_directory(DataRoot() / "news" / "news3"));
    EXPECT_EQ(ResolveNewsPath("C:\\abc\\x.txt"), DataRoot() / "news" / "abc" / "x.txt");
    EXPECT_EQ(ResolveNewsPath("..\\basedata\\info\\info_sz\\SZ000001.hti"),
              DataRoot() / "basedata" / "info" / "info_sz" / "SZ000001.hti");
    // Three of these climb above their start with "..", one names a top folder that is not
    // accepted, and the last is empty. Starting with "..\\news\\" is not enough:
    // "..\\news\\a\\..\\..\\..\\b" begins well and still leaves the root.
    for (const std::string_view refused :
         {"..\\news\\..\\..\\x.txt", "..\\news\\a\\..\\..\\..\\b", "..\\other\\x.txt", "abc\\..\\..\\x", ""})
        EXPECT_FALSE(ResolveNewsPath(refused)) << refused;
}

// A text is identified by its path, compared without case, together with its offset. One file can
// hold several texts, so "c" stays because its offset is 20. Of equal texts the first remains, and
// the order is kept.
TEST(SecurityNews, ATextOfTwoIndexesShowsOnceWhateverTheCaseOfItsPath)
{
    std::vector<InfoItem> items = {{.title = "a", .filePath = "..\\news\\x.txt", .textOffset = 10},
                                   {.title = "b", .filePath = "..\\NEWS\\X.TXT", .textOffset = 10},
                                   {.title = "c", .filePath = "..\\news\\x.txt", .textOffset = 20}};
    DropRepeatedTexts(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].title, "a");
    EXPECT_EQ(items[1].title, "c");
}

// Broadcasts

Bytes Packet(std::string_view title, std::string_view path, int date = 20240105, std::string_view show = {})
{
    // The time is fixed at 100000, so the packets of these tests differ in title, path, date and
    // show text.
    return BroadcastPacket(title, path, date, 100000, show);
}

TEST(ItemText, ARangeThatHasNotArrivedReadsAsNoText)
{
    // The second text's range has come, the first's not yet: the file holds zeros there.
    std::string content(40, '\0');
    content.replace(20, 6, "第二篇");
    const Path file = Write("news\\ranges\\two.txt", ToBytes(BytesOfAll(std::string_view(content))));
    // The range of bytes 0 to 19 is all zeros and gives an empty text, not twenty zero characters.
    // The second range ends at the zeros behind its text.
    EXPECT_EQ(ReadItemText(file, {.textOffset = 0, .textLength = 20}), "");
    EXPECT_EQ(ReadItemText(file, {.textOffset = 20, .textLength = 20}), "第二篇");
}

TEST(Broadcast, APacketIsReadOnlyWhenAllItsLengthsFit)
{
    const Bytes good = Packet("标题", "..\\news\\a.txt", 20240105, "走马灯");
    const auto parsed = MemInfoPacket::Parse(good);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->title, "标题");
    EXPECT_TRUE(parsed->IsEmergenciesMsg());
    EXPECT_EQ(parsed->MemInfoMakeToPack().Category(), "公司公告");

    // Overwrites one 16-bit field in a copy of the good packet, so each refusal below comes from
    // that single change.
    const auto damaged = [&](std::size_t field, std::int16_t value) {
        Bytes bytes = good;
        std::memcpy(bytes.data() + field, &value, sizeof value);
        return MemInfoPacket::Parse(bytes).has_value();
    };
    EXPECT_FALSE(damaged(offsetof(stru_MemInfoIdxHead, showLength), -1));
    EXPECT_FALSE(damaged(offsetof(stru_MemInfoIdxHead, categoryLength), 100));
    Bytes oneCode = good;
    // Two neighbouring fields are written at once: one code, with the size of one entry. The entry
    // itself is not added, so the lengths no longer fit the bytes present.
    const std::int16_t codes[] = {1, sizeof(BroadcastCode)};
    std::memcpy(oneCode.data() + offsetof(stru_MemInfoIdxHead, codeCount), codes, sizeof codes);
    EXPECT_FALSE(MemInfoPacket::Parse(oneCode));  // its code entry is missing
    EXPECT_FALSE(MemInfoPacket::Parse(ByteView(good).first(31)));
}

TEST(Broadcast, TheFileKeepsEachTextOnceAndRefusesOlderPackets)
{
    Bytes file;
    const int today = 20240105;
    EXPECT_EQ(AppendBroadcastInfo(file, today, Packet("一", "..\\news\\a.txt"), today), AppendResult::Stored);
    // The path decides what is a repeat, not the title: "二" is new but its text is already stored.
    EXPECT_EQ(AppendBroadcastInfo(file, today, Packet("二", "..\\news\\a.txt"), today), AppendResult::Duplicate);
    // The packet itself carries the default date 20240105; the day given as the second argument is
    // what makes it older than the file.
    EXPECT_EQ(AppendBroadcastInfo(file, 20240104, Packet("三", "..\\news\\c.txt"), today), AppendResult::Older);
    // Packets without a text repeat nothing.
    EXPECT_EQ(AppendBroadcastInfo(file, today, Packet("四", ""), today), AppendResult::Stored);
    EXPECT_EQ(AppendBroadcastInfo(file, today, Packet("五", ""), today), AppendResult::Stored);

    const auto day = ReadBroadcastDay(file);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->date, today);
    // Stored are "一", "四" and "五", in order of arrival; the refused packets left nothing behind.
    ASSERT_EQ(day->items.size(), 3u);
    EXPECT_EQ(day->items[0].title, "一");
    EXPECT_EQ(day->items[2].title, "五");

    // The first packet of a later day starts the file anew.
    EXPECT_EQ(AppendBroadcastInfo(file, 20240106, Packet("六", "..\\news\\a.txt", 20240106), 20240106),
              AppendResult::Stored);
    // The path a.txt was a repeat on the day before and is accepted now, because the older items
    // are gone.
    ASSERT_EQ(ReadBroadcastDay(file)->items.size(), 1u);
}

// The slot table starts at byte 80 with 8 bytes per slot, and the bodies follow it. One slot puts
// the first body at 80 + 8 = 88. The second packet raises the capacity from 1 to 101, so the first
// body moves to 80 + 101 * 8 = 888. Its stored offset has to move with it, or the slot would point
// into the table.
TEST(Broadcast, AFullSlotTableGrowsBy100AndMovesTheBodies)
{
    Bytes file;
    const Bytes first = Packet("一", "..\\news\\a.txt");
    ASSERT_EQ(AppendBroadcastInfo(file, 20240105, first, 20240105), AppendResult::Stored);
    EXPECT_EQ(file.size(), 88 + first.size());
    ASSERT_EQ(AppendBroadcastInfo(file, 20240105, Packet("二", "..\\news\\b.txt"), 20240105), AppendResult::Stored);
    std::int32_t firstOffset = 0, capacity = 0;
    std::memcpy(&capacity, file.data() + 64, sizeof capacity);
    std::memcpy(&firstOffset, file.data() + 80, sizeof firstOffset);
    EXPECT_EQ(capacity, 101);
    EXPECT_EQ(firstOffset, 888);
    EXPECT_EQ(ReadBroadcastDay(file)->items.size(), 2u);
}

// The first switch governs type 10, the second type 60. The item must also be chosen by its file,
// and its date must be no later than its stamp or no earlier than the start. A start of 0 lets the
// dates here pass.
TEST(LinkMarks, TheSwitchesChooseByTypeAndTheDateByStampOrStart)
{
    struct Case {
        std::int16_t typeCode;
        std::uint8_t chosen;
        int date, stampDate;
        LinkMarks marks;
        int from;
        bool marked;
    };
    const Case cases[] = {
        {10, 1, 20260105, 20260105, {}, 0, true},
        {10, 0, 20260105, 20260105, {}, 0, false},             // not chosen by its file
        {10, 1, 20260105, 20260105, {false, true}, 0, false},  // announcements switched off
        {60, 1, 20260105, 20260105, {false, true}, 0, true},
        {60, 1, 20260105, 20260105, {true, false}, 0, false},
        {10, 1, 20260105, 20260101, {}, 20260201, false},  // after its stamp and before the start
        {10, 1, 20260105, 20260110, {}, 20260201, true},   // not after its stamp
        {10, 1, 20260205, 20260101, {}, 20260201, true},   // from the start on
    };
    for (const Case& each : cases) {
        InfoItem item;
        item.typeCode = each.typeCode;
        item.flag3 = each.chosen;
        item.date = each.date;
        item.stampDate = each.stampDate;
        EXPECT_EQ(IsMarkedLink(item, each.marks, each.from), each.marked)
            << each.typeCode << ' ' << each.date << ' ' << each.from;
    }
}

// The sources are copies of one record, and the first alone gets paths, for market 0. One folder
// ends in a backslash and the other does not, so joining must cope with both.
Bytes SourcesFile(std::size_t count)
{
    std::vector<InfoSourceRecord> sources(count, InfoSourceRecord{.kind = 'H', .name = "个股资讯"});
    sources[0].markets[0].folderA = {"..\\news\\nidx_sz", "hti"};
    sources[0].markets[0].folderB = {"..\\news\\b\\", "hlk"};
    sources[0].markets[0].fileA = {"..\\news\\lastnews", "hti"};
    SaveDataFile file{.title = "设置文件"};
    file.blocks.Put(SaveDataBlock::FromArray(1, sources, 10));
    return file.Encode();
}

TEST(InfoSources, TheFileNamesOneToNineSourcesAndTheirFilesByMarket)
{
    const std::vector<InfoSourceRecord> sources = ParseInfoSources(SourcesFile(2));
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].name, "个股资讯");
    // Ten sources are refused altogether rather than cut to nine, and a file cut in half yields no
    // sources either.
    EXPECT_TRUE(ParseInfoSources(SourcesFile(10)).empty());
    Bytes cut = SourcesFile(1);
    cut.resize(cut.size() / 2);
    EXPECT_TRUE(ParseInfoSources(cut).empty());

    // For a security the path is folder, code and extension; otherwise it is the fixed file. A
    // place left empty gives an empty path, as do the market numbers 24 and -1, so callers need no
    // range check of their own.
    const InfoSourceRecord& source = sources[0];
    const struct {
        int market;
        SourceFile which;
        bool perSecurity;
        std::string_view path;
    } cases[] = {
        {0, SourceFile::A, true, "..\\news\\nidx_sz\\000001.hti"},
        {0, SourceFile::B, true, "..\\news\\b\\000001.hlk"},
        {0, SourceFile::A, false, "..\\news\\lastnews.hti"},
        {0, SourceFile::B, false, ""},
        {1, SourceFile::A, true, ""},
        {24, SourceFile::A, true, ""},
        {-1, SourceFile::A, true, ""},
    };
    for (const auto& each : cases)
        EXPECT_EQ(SourceFilePath(source, each.market, each.which, each.perSecurity, "000001"), each.path)
            << each.market << " " << each.perSecurity;
}

TEST(TextPage, APlainTextShowsItsMarkupAsTextItsTitleAndItsMarksInTheUsersColours)
{
    TextPaneLook look;
    look.spacing = 30;
    // Colour 0 is for ordinary marks and colour 2 for the current one. They differ so that the
    // page text shows which was used where.
    look.marks[0] = RGB(1, 2, 3);
    look.marks[2] = RGB(4, 5, 6);
    const std::string page = PlainTextPage("甲<b>乙&丙\r\n乙乙", look, {.title = "标题<1>", .mark = "乙"});
    EXPECT_NE(page.find("甲&lt;b&gt;"), std::string::npos);
    EXPECT_NE(page.find("&amp;丙"), std::string::npos);
    EXPECT_NE(page.find("标题&lt;1&gt;"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    // The first occurrence is the current mark; the spacing is kept to 20.
    const std::size_t current = page.find("color:#040506"), other = page.find("color:#010203");
    ASSERT_NE(current, std::string::npos);
    ASSERT_NE(other, std::string::npos);
    EXPECT_LT(current, other);
    // Splitting at a colour gives one piece more than it occurs: three pieces mean two ordinary
    // marks, which with the current one make the three occurrences in the text.
    EXPECT_EQ(std::ranges::distance(std::views::split(std::string_view(page), std::string_view("color:#010203"))), 3);
    EXPECT_NE(page.find("margin:0 0 20px 0"), std::string::npos);
    // RGB keeps red in the lowest byte, while an HTML colour writes red first, so the bytes have
    // to be turned round.
    EXPECT_EQ(HtmlColor(RGB(0x12, 0x34, 0x56)), "#123456");

    // Each occurrence is an anchor; the current one may be any of them.
    EXPECT_EQ(CountMarks("甲<b>乙&丙\r\n乙乙", "乙"), 3);
    // An empty search word matches nothing; otherwise it would be found at every position.
    EXPECT_EQ(CountMarks("乙乙", ""), 0);
    const std::string third = PlainTextPage("甲<b>乙&丙\r\n乙乙", look, {.mark = "乙", .currentMark = 2});
    const std::size_t anchor = third.find(Format("<a name=\"%s\">", MarkAnchor(2)));
    ASSERT_NE(anchor, std::string::npos);
    // The current colour's first use in the page is also the first colour after anchor 2, so
    // neither earlier mark has it.
    EXPECT_EQ(third.find("color:#040506"), third.find("color:", anchor));
    EXPECT_LT(third.find(MarkAnchor(0)), third.find(MarkAnchor(1)));
}

TEST(TaggedText, TheValueOfATagIsTrimmedAndRemovingATagKeepsTheOtherItems)
{
    const std::string text = "SZ000001: 平安银行 |SH600000:浦发银行|";
    EXPECT_EQ(GetTaggedValue(text, "SZ000001"), "平安银行");
    EXPECT_EQ(GetTaggedValue(text, "SH600000"), "浦发银行");
    // A tag that is present without a value gives an empty text, while a missing tag gives no
    // value at all; callers can tell the two apart.
    EXPECT_EQ(GetTaggedValue("SZ000002|", "SZ000002"), "");
    EXPECT_FALSE(GetTaggedValue(text, "SZ000002"));
    EXPECT_FALSE(GetTaggedValue("SZ:1", "SZ"));  // shorter than five characters

    std::string first = text;
    EXPECT_TRUE(RemoveTaggedValue(first, "SZ000001"));
    // The item goes together with its closing bar, so the next one moves to the front.
    EXPECT_EQ(first, "SH600000:浦发银行|");
    std::string second = "SZ000001:平安银行|SH600000:浦发银行";
    EXPECT_TRUE(RemoveTaggedValue(second, "SH600000"));
    // The last item has no closing bar of its own. The bar before it belongs to the item that
    // stays and is kept.
    EXPECT_EQ(second, "SZ000001:平安银行|");
    EXPECT_FALSE(RemoveTaggedValue(second, "SZ000002"));
}

TEST(TextSearchUnits, TakeTheBrokersListsAndTheSourcesFilesAtHand)
{
    NewsMenu menu;
    BrokerTransfer broker{.code = "N0000101"};
    broker.items = {{"公司研究", "002"}, {"自有资讯", "995"}};
    menu.transfers.push_back(broker);
    InfoSourceRecord research{.kind = '0'};
    // Both folders are the same on purpose: a listing that did not drop repeats would name the
    // security's index twice.
    research.markets[1].folderA = research.markets[1].folderB = {"..\\news\\gsyj_sh", "F10"};
    research.markets[1].fileA = {"..\\news\\gsyj_sh\\all", "F10"};
    ASSERT_TRUE(CreateFolder(DataPath("news\\gsyj_sh")));
    // Empty files will do, since the units are found by name and extension. The txt file shares
    // the code but not the extension F10, so it must not become a unit.
    for (const std::string_view name : {"601989.F10", "601989.txt"})
        ASSERT_TRUE(ReplaceFile(DataPath("news\\gsyj_sh") / PathFromText(name), Bytes{}));

    const std::vector<SearchUnit> units = ListSearchUnits(menu, std::span(&research, 1));
    // Paths are compared without case. A source file must also carry the kind of its source, which
    // the other units are not asked for.
    const auto has = [&](SearchUnit::Kind kind, std::string_view path) {
        return std::ranges::any_of(units, [&](const SearchUnit& unit) {
            return unit.kind == kind && EqualsNoCase(unit.path, path) &&
                   (kind != SearchUnit::Kind::SourceFile || unit.sourceKind == '0');
        });
    };
    EXPECT_TRUE(has(SearchUnit::Kind::TitleFile, "..\\news\\N0000101\\TP002.hti"));
    EXPECT_FALSE(has(SearchUnit::Kind::TitleFile, "..\\news\\N0000101\\TP995.hti")) << "the broker's own list";
    // The test writes no all.F10, so the fixed file of a source is listed without being on disk.
    EXPECT_TRUE(has(SearchUnit::Kind::SourceFile, "..\\news\\gsyj_sh\\all.F10"));
    EXPECT_EQ(std::ranges::count_if(
                  units, [](const SearchUnit& unit) { return unit.path.find("601989") != std::string::npos; }),
              1)
        << "the index of the security, once, not its text";
}

}  // namespace
}  // namespace tt::info
