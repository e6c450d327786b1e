/*
 * Tests the file layer on real files below the data root: path lookup in any case, replacement of
 * whole files, settings files with their backup copies, and the helpers for reading bytes,
 * compression and checksums. Some tests fork writers and kill them, lower the file size limit or
 * write from a second thread, so the order of their steps matters. Reports of damaged files go to
 * one teller for the whole process; a test that sets it clears it again before its own list of
 * reports goes away.
 */
#include "base/Files.h"
#include "base/Codec.h"
#include "base/FolderNames.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "base/WriteBehind.h"
#include "support/saves/FilesOnDisk.h"

#include <atomic>
#include <csignal>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace tt {
namespace {

TEST(Paths, FindsStoredPathsInAnyCase)
{
    ASSERT_TRUE(ReplaceFile(DataPath("Upgrade\\門診\\A.ini"), BytesOfAll(std::string("x"))));
    // The lookup differs from the disk in case and mixes both separators, yet the answer carries
    // the spelling on the disk.
    EXPECT_EQ(ResolvePath("upgrade/門診\\a.INI"), DataRoot() / "Upgrade" / PathFromText("門診") / "A.ini");
    // The existing folder takes its spelling from the disk, while "new", which is not there, stays
    // as it was asked for.
    EXPECT_EQ(StoredPath(DataPath("upgrade\\new")), "Upgrade\\new");
}

TEST(Paths, FindAFileInTheFolderThatHoldsItWhereTwoDifferInCaseAlone)
{
    // One path spelled the folder in capitals before another wrote the file below its own spelling.
    ASSERT_TRUE(ReplaceFile(DataRoot() / "BASEDATA" / "fund" / "a.rep", Bytes{}));
    ASSERT_TRUE(ReplaceFile(DataRoot() / "basedata" / "info" / "text_sz" / "000013.txt", BytesOfAll(std::string("x"))));
    // "BASEDATA" exists exactly as asked but has no "info" below it, so the lookup must go on to
    // the other spelling instead of settling for the first folder that matches.
    EXPECT_EQ(ResolvePath("BASEDATA\\INFO\\TEXT_SZ\\000013.txt"),
              DataRoot() / "basedata" / "info" / "text_sz" / "000013.txt");
    EXPECT_EQ(ResolvePath("basedata\\FUND\\A.REP"), DataRoot() / "BASEDATA" / "fund" / "a.rep");
    // What is nowhere yet goes where the first spelling leads, as before.
    EXPECT_EQ(ResolvePath("BASEDATA\\info\\new.txt"), DataRoot() / "BASEDATA" / "info" / "new.txt");
}

TEST(Paths, LookForWhatIsNotThereWithoutAReadOfEachFolderEachTime)
{
    // A market's folder of bars as a start finds it: written a while ago.
    const Path day = DataRoot() / "data" / "sh" / "day";
    ASSERT_TRUE(ReplaceFile(day / "SH600000.bar", Bytes(4, 'x')));
    // Writing the file gave the folders a time of just now; each one up to the root is set back by
    // a minute.
    for (const Path& folder : {day, day.parent_path(), day.parent_path().parent_path(), DataRoot()})
        std::filesystem::last_write_time(folder,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));

    EXPECT_EQ(ResolvePath("data\\sh\\day\\SH600001.bar"), day / "SH600001.bar");
    // Counted after the first look, which may read the folders; the 150 looks below, 50 rounds of
    // three, must add none.
    const int reads = ResolvedFolderReads();
    // The first name is not on the disk and keeps the spelling asked for, below folders spelt as
    // on the disk; the other two lead to the file that exists.
    const std::pair<std::string_view, Path> found[] = {
        {"DATA\\SH\\DAY\\SH600001.BAR", DataRoot() / "data" / "sh" / "day" / "SH600001.BAR"},
        {"data\\sh\\day\\sh600000.BAR", day / "SH600000.bar"},
        {"Data\\SH\\Day\\sh600000.bar", day / "SH600000.bar"},
    };
    for (int look = 0; look < 50; ++look)
        for (const auto& [stored, real] : found)
            EXPECT_EQ(ResolvePath(stored), real) << stored;
    EXPECT_EQ(ResolvedFolderReads(), reads);

    // A file written since, whose entry moved the folder's time: as it is spelt, it is looked up alone, as files that
    // are replaced often are; in another case, it is found in the folder read again.
    ASSERT_TRUE(ReplaceFile(day / "SH600001.bar", Bytes(4, 'x')));
    EXPECT_EQ(ResolvePath("data\\sh\\day\\SH600001.bar"), day / "SH600001.bar");
    EXPECT_EQ(ResolvedFolderReads(), reads);
    EXPECT_EQ(ResolvePath("DATA\\SH\\DAY\\SH600001.BAR"), day / "SH600001.bar");
}

TEST(Paths, APathSpeltAsOnTheDiskIsFoundWithoutAReadOfItsFolders)
{
    ASSERT_TRUE(ReplaceFile(DataRoot() / "users" / "Trader" / "Accounts.ini", Bytes(4, 'x')));
    const int reads = ResolvedFolderReads();
    EXPECT_EQ(ResolvePath("users\\Trader\\Accounts.ini"), DataRoot() / "users" / "Trader" / "Accounts.ini");
    EXPECT_EQ(ResolvePath("users/Trader"), DataRoot() / "users" / "Trader");
    EXPECT_EQ(ResolvedFolderReads(), reads);
    // In another spelling, or through a link, it is looked up name by name as ever.
    EXPECT_EQ(ResolvePath("USERS\\trader\\accounts.INI"), DataRoot() / "users" / "Trader" / "Accounts.ini");
    EXPECT_GT(ResolvedFolderReads(), reads);
    std::filesystem::create_directory_symlink(DataRoot() / "users", DataRoot() / "people");
    // The answer keeps the link's own name and does not replace it with "users", to which it
    // leads.
    EXPECT_EQ(ResolvePath("people\\Trader\\Accounts.ini"), DataRoot() / "people" / "Trader" / "Accounts.ini");
}

TEST(Paths, RefusesWhatLeavesTheRoot)
{
    // A name below this link looks as if it lay in the root but leads to the folder above it.
    std::filesystem::create_directory_symlink(DataRoot().parent_path(), DataRoot() / "out");
    // The target does not exist, so the link must be refused for where it points, not for what is
    // found there.
    std::filesystem::create_symlink("/nowhere/yet", DataRoot() / "dangling");
    // "a\\..\\..\\b" goes one folder down and two up, which ends outside; "OUT/file" reaches the
    // link through another case.
    for (const char* path : {"..", "a\\..\\..\\b", "/etc/passwd", "\\a", "c:\\a", "out\\file", "OUT/file", "dangling"})
        EXPECT_EQ(ResolvePath(path), std::nullopt) << path;
    EXPECT_FALSE(ReplaceFile(DataPath(".."), {}));
    // Separator and colon become underscores, while the dots and the Chinese character stay.
    EXPECT_EQ(CleanFileName("../診:b"), ".._診_b");
}

TEST(Files, AKilledWriterLeavesTheOldFileOrTheNewOne)
{
    const Path path = DataPath("user.set");
    // Length and letter both differ, so a file cut short or mixed from the two equals neither.
    const Bytes versions[] = {Bytes(300000, 'a'), Bytes(500000, 'b')};
    ASSERT_TRUE(ReplaceFile(path, versions[0]));
    for (int round = 0; round < 20; ++round) {
        const pid_t writer = fork();
        // The child alone enters this loop, which ends with the kill. It begins with versions[1],
        // so its very first write changes the file.
        for (int i = 1; writer == 0; ++i)
            static_cast<void>(ReplaceFile(path, versions[i % 2]));
        // The delay grows from 300 to 7330 microseconds over the 20 rounds, so that the kills fall
        // at different points of a write.
        usleep(300 + round * 370);
        kill(writer, SIGKILL);
        // Once the child is reaped, nothing can replace the file while it is read below.
        waitpid(writer, nullptr, 0);
        const auto found = ReadFile(path);
        ASSERT_TRUE(found && (*found == versions[0] || *found == versions[1]));
    }
}

TEST(Files, WhatEndedWritersLeftAsideIsRemovedAndNothingElse)
{
    const Path path = DataPath("sub\\user.set");
    ASSERT_TRUE(ReplaceFile(path, Bytes(4000, 'a')));
    int cutShort = 0;
    for (int round = 0; round < 10; ++round) {
        // The kill's delay counts from the writer's word that it starts writing: under the thread checker a child
        // takes as long to start as the delay lasts.
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t writer = fork();
        if (writer == 0) {
            // After its one byte of word the child writes until it is killed. It reaches _exit if
            // that byte could not be sent, and then leaves without running the test program's own
            // clean-up.
            for (bool told = write(started[1], "w", 1) == 1; told;)
                static_cast<void>(ReplaceFile(path, Bytes(400000, 'b')));
            _exit(1);
        }
        ASSERT_GT(writer, 0);
        // With the parent's copy of the writing end closed, the read below returns 0 if the child
        // dies early, instead of waiting for ever.
        close(started[1]);
        char word = 0;
        const bool writing = read(started[0], &word, 1) == 1;
        close(started[0]);
        usleep(2000 + round * 300);
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        ASSERT_TRUE(writing);
        // Goes up by one when a kill has left more files aside than were counted: with two counted
        // and three found it becomes 3.
        cutShort += test::FilesOnDisk(path.parent_path(), ".tmp").size() > static_cast<std::size_t>(cutShort);
    }
    ASSERT_GT(cutShort, 0) << "no kill came in the middle of a write";
    // A live writer's file, and names that only look alike, stay.
    const Path kept[] = {DataPath(Format("sub\\user.set.%d-1.tmp", getpid())), DataPath("sub\\my.1-x.tmp"),
                         DataPath("notes.tmp"), path};
    // The first of these names carries the number of this very process, which is alive;
    // "my.1-x.tmp" has no number after its dash.
    for (const Path& file : kept)
        ASSERT_TRUE(WriteFileRange(file, 0, Bytes{1}));

    EXPECT_GT(RemoveAbandonedAsideFiles(DataRoot()), 0u);
    // The two folders are listed one by one and joined, as the check below wants each kept file
    // exactly once.
    std::vector<Path> left = test::FilesOnDisk(path.parent_path());
    std::ranges::copy(test::FilesOnDisk(DataRoot()), std::back_inserter(left));
    EXPECT_THAT(left, testing::UnorderedElementsAreArray(kept));
}

TEST(Files, AFolderIsListedWithoutWhatAWriterWritesAside)
{
    // A live writer's replacement, one that a killed writer left, and names that only look alike.
    const std::pair<std::string, bool> names[] = {
        {"user.set", true},          {Format("user.set.%d-3.tmp", getpid()), false},
        {"user.set.1-7.tmp", false}, {"my.1-x.tmp", true},
        {"notes.tmp", true},         {"MyMapMode.tmp", true},
    };
    std::vector<Path> files;
    for (const auto& [name, listed] : names) {
        ASSERT_TRUE(WriteFileRange(DataPath(name), 0, Bytes{1}));
        if (listed)
            files.push_back(DataPath(name));
    }
    // The listing is compared element by element, so the expected names have to be in its sorted
    // order.
    std::ranges::sort(files);
    EXPECT_EQ(ListFiles(DataRoot()), files);
    std::vector<Path> endingTmp = files;
    std::erase(endingTmp, DataPath("user.set"));
    EXPECT_EQ(ListFiles(DataRoot(), ".tmp"), endingTmp);

    // Nor while one writes: a reader that takes each listed file never meets a replacement half written.
    const Bytes whole(200000, 'b');
    // The flag and the content are declared before the thread that uses them, so they outlive it:
    // the thread is joined when the test is left.
    std::atomic<bool> writing = true;
    std::jthread writer([&] {
        while (writing)
            EXPECT_TRUE(ReplaceFile(DataPath("user.set"), whole, Durability::Unsynced));
    });
    // Any difference counts, be it a replacement's name that shows up or "user.set" missing for a
    // moment during the exchange.
    int halfWritten = 0;
    for (int look = 0; look < 200; ++look)
        halfWritten += ListFiles(DataRoot()) != files;
    writing = false;
    EXPECT_EQ(halfWritten, 0);
}

TEST(Files, AFullDiskIsReportedAndLosesNothing)
{
    const Path path = DataPath("user.set");
    const Bytes old(100, 'a');
    ASSERT_TRUE(ReplaceFile(path, old));

    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    // A limit of 1000 bytes for a file acts as the full disk: the old 100 bytes fit, the new 5000
    // do not. The hard limit stays, so that the soft one can be raised again.
    const rlimit full{1000, unlimited.rlim_max};
    // Writing past the limit raises this signal, which would end the process; ignored, it lets the
    // write fail with an error.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    const Status replaced = ReplaceFile(path, Bytes(5000, 'b'));
    const Status appended = AppendFile(path, Bytes(5000, 'b'));
    // Lifted before the checks, because the limit holds for every file that the process writes.
    setrlimit(RLIMIT_FSIZE, &unlimited);

    EXPECT_THAT(replaced.Reason(), testing::HasSubstr("user.set"));
    EXPECT_FALSE(appended);
    // The append had room for 900 bytes below the limit, so whatever part it wrote must be gone
    // again.
    EXPECT_EQ(*ReadFile(path), old);
    EXPECT_EQ(test::FilesOnDisk(DataRoot()).size(), 1u) << "nothing is left aside";
}

TEST(Files, KeepingAsideNeverOverwritesAnEarlierCopy)
{
    for (const std::uint8_t content : {1, 2}) {
        ASSERT_TRUE(ReplaceFile(DataPath("a.set"), Bytes{content}));
        ASSERT_TRUE(KeepAside(DataPath("a.set")));
    }
    EXPECT_EQ(*ReadFile(DataPath("a.set.damaged")), Bytes{1});
    EXPECT_EQ(*ReadFile(DataPath("a.set.damaged2")), Bytes{2});
}

TEST(IniFile, ASpoiltFileIsKeptAsideAndTheSettingsStartAfresh)
{
    const Path path = DataPath("a.ini");
    constexpr std::string_view kept = "[S]\nk=1\n";
    Bytes spoilt(kept.begin(), kept.end());
    // The 8 bytes of text are filled up to 64 with zeros. "k=1" could still be read, but nothing
    // is taken from such a file.
    spoilt.resize(64);
    ASSERT_TRUE(ReplaceFile(path, spoilt));
    EXPECT_EQ(IniFile::LoadOrEmpty(path).Find("S", "k"), std::nullopt);
    ASSERT_TRUE(IniFile::Update(path, "S", "j", "2"));
    EXPECT_EQ(*ReadFile(DataPath("a.ini.damaged")), spoilt);
    EXPECT_EQ(IniFile::LoadOrEmpty(path).GetText("S", "j"), "2");
}

TEST(IniFile, AFileCutShortGoesBackToItsLastGoodCopyAndIsReportedWhileOneEditedByHandIsReadAsItStands)
{
    const Path path = DataPath("Users.ini");
    std::vector<std::string> told;
    SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
    IniFile users;
    users.Set("张三", "PasswordHash", "abcdef");
    users.Set("李四", "PasswordHash", "012345");
    ASSERT_TRUE(users.Save(path));
    // Written behind, as a login notes its user.
    IniFile::UpdateBehind(path, "Status", "LastUser", "张三");
    // The login's change is only queued until here; the text read next must include it, as the
    // restored copy is compared with it.
    WriteBehind::Shared().Flush();
    const std::string whole = IniFile::LoadOrEmpty(path).Text();
    EXPECT_TRUE(told.empty()) << "a file as it was saved is whole";

    struct Case {
        const char* damage;
        std::string content;
        const char* reported;
    };
    // The length is given because the zero byte would end a plain literal early: 8 bytes for the
    // section's line, 8 for "Password", the zero, 11 for "Hash=abcdef" and 2 for the line end make
    // 30.
    const Case cases[] = {
        {"cut in a line", whole.substr(0, whole.size() / 2), "在一行中间结束"},
        {"not text", std::string("[张三]\r\nPassword\0Hash=abcdef\r\n", 30), "不是文本"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        told.clear();
        ASSERT_TRUE(ReplaceFile(path, BytesOfAll(c.content)));
        // Loaded twice, since the second load must find the restored settings and make no further
        // report.
        EXPECT_EQ(IniFile::LoadOrEmpty(path).Text(), whole);
        EXPECT_EQ(IniFile::LoadOrEmpty(path).Text(), whole);
        ASSERT_EQ(told.size(), 1u) << "told once";
        EXPECT_THAT(told[0], testing::AllOf(testing::HasSubstr("Users.ini"), testing::HasSubstr(c.reported),
                                            testing::HasSubstr("上次完好的副本")));
        const auto kept = ListFiles(DataRoot(), ".damaged");
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(TextOf(*ReadFile(kept.back())), c.content);
        // Taken away so that the next case finds its own copy last, and the edited files below
        // find none.
        ASSERT_TRUE(RemoveFile(kept.back()));
    }

    // A section or all of them taken out by hand: the settings that are left, and the defaults of the others.
    for (const std::string& edited : {std::string("[张三]\r\nPasswordHash=abcdef\r\n"), std::string()}) {
        told.clear();
        ASSERT_TRUE(ReplaceFile(path, BytesOfAll(edited)));
        // Text that ends with a whole line, or no text at all, counts as an edit and is not
        // replaced by the copy.
        EXPECT_EQ(IniFile::LoadOrEmpty(path).Text(), edited);
        EXPECT_EQ(IniFile::LoadOrEmpty(path).GetText("李四", "PasswordHash", "none"), "none");
        EXPECT_TRUE(told.empty());
        EXPECT_TRUE(ListFiles(DataRoot(), ".damaged").empty());
    }

    // Without a copy, the whole lines are read; the one cut is not.
    told.clear();
    ASSERT_TRUE(RemoveFile(DataPath("Users.ini.bak")));
    ASSERT_TRUE(ReplaceFile(path, BytesOfAll(std::string("[S]\nk=1\nj=2"))));
    // "j=2" has no line end and so counts as cut; the lines before it come back with CRLF ends.
    EXPECT_EQ(IniFile::LoadOrEmpty(path).Text(), "[S]\r\nk=1\r\n");
    EXPECT_EQ(IniFile::LoadOrEmpty(path).Text(), "[S]\r\nk=1\r\n");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0], testing::HasSubstr("其余设置照常读取"));
    SetDamagedFileTeller({});
}

// Before the terminal's desktop starts, or in a program without one: the report waits for the next desktop.
TEST(DamagedFiles, AReportThatNoDesktopShowsIsToldToTheNextOneOnce)
{
    ReportDamagedFile("设置文件“a.ini”不是文本");
    ReportDamagedFile("设置文件“b.ini”不是文本");
    std::vector<std::string> told;
    SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
    EXPECT_THAT(told, testing::ElementsAre("设置文件“a.ini”不是文本", "设置文件“b.ini”不是文本"));
    // With a teller set, the report arrives at once, as the third after the two that had waited.
    ReportDamagedFile("设置文件“c.ini”不是文本");
    EXPECT_EQ(told.size(), 3u);
    SetDamagedFileTeller({});
    told.clear();
    // Stands for the next desktop: what the first teller has heard is not told again.
    SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
    EXPECT_TRUE(told.empty());
    SetDamagedFileTeller({});
}

TEST(IniFile, ChangesOneValueAndKeepsTheRest)
{
    IniFile ini("; note\n[Main]\r\nPort = 80\nodd line\n[Other]\nPort=1");
    EXPECT_EQ(ini.GetInt("main", "PORT"), 80);
    EXPECT_EQ(ini.GetText("main", "absent", "默认"), "默认");
    // The section is found in any case and keeps its own spelling; the changed line loses the
    // blanks around its equals sign.
    ini.Set("MAIN", "Port", 81);
    // A line feed written as it is would start a section of its own, so it becomes a blank within
    // the value.
    ini.Set("New", "Name", "a\n[Injected]");
    EXPECT_EQ(ini.Text(),
              "; note\r\n[Main]\r\nPort=81\r\nodd line\r\n[Other]\r\nPort=1\r\n[New]\r\nName=a [Injected]\r\n");
}

TEST(IniFile, AKeptFileIsReadOnceAndSeesEveryChangeThatThisProcessSaves)
{
    const Path path = DataPath("kept.ini");
    // Goes past IniFile, as another program would, so the kept settings do not learn of the
    // change.
    const auto writeBehindItsBack = [&](std::string_view text) {
        ASSERT_TRUE(ReplaceFile(path, BytesOfAll(std::string(text))));
    };
    writeBehindItsBack("[S]\nk=1\n");
    EXPECT_EQ(IniFile::Kept(path).GetText("S", "k"), "1");
    writeBehindItsBack("[S]\nk=2\n");
    EXPECT_EQ(IniFile::Kept(path).GetText("S", "k"), "1") << "not read again";
    EXPECT_EQ(IniFile::Kept(DataRoot() / "." / "kept.ini").GetText("S", "k"), "1") << "the same file by another path";

    ASSERT_TRUE(IniFile::Update(path, "S", "j", "3"));
    EXPECT_EQ(IniFile::Kept(path).GetText("S", "j"), "3");
    EXPECT_EQ(IniFile::Kept(path).GetText("S", "k"), "2") << "an update starts from the file as it is";
    IniFile saved;
    saved.Set("T", "n", "4");
    ASSERT_TRUE(saved.Save(path));
    EXPECT_EQ(IniFile::Kept(path).Text(), saved.Text());
    EXPECT_EQ(IniFile::LoadOrEmpty(path).Text(), saved.Text());
}

TEST(IniFile, AKeptFileThatCannotBeReadIsTriedAgain)
{
    // A folder where the file should be cannot be read by anyone.
    const Path path = DataPath("blocked.ini");
    std::filesystem::create_directory(path);
    ASSERT_FALSE(IniFile::Load(path));
    // The empty settings must not be kept after a failed read, or the file that takes the folder's
    // place below would go unseen.
    EXPECT_EQ(IniFile::Kept(path).Sections(), std::vector<std::string>{});
    std::filesystem::remove(path);
    ASSERT_TRUE(ReplaceFile(path, BytesOfAll(std::string("[S]\nk=1\n"))));
    EXPECT_EQ(IniFile::Kept(path).GetText("S", "k"), "1");
}

TEST(IniFile, AnUpdateToTheValueThatIsThereWritesNothing)
{
    const Path path = DataPath("same.ini");
    const std::string text = "[S]\nk = 1\n";
    ASSERT_TRUE(ReplaceFile(path, BytesOfAll(text)));
    ASSERT_TRUE(IniFile::Update(path, "s", "K", "1"));
    // The blanks and bare line feed are the proof: a save would have written "k=1" with a CRLF
    // end.
    EXPECT_EQ(TextOf(*ReadFile(path)), text);
    ASSERT_TRUE(IniFile::Update(path, "S", "k", "2"));
    EXPECT_EQ(IniFile::LoadOrEmpty(path).GetText("S", "k"), "2");
}

TEST(Bytes, AReaderThatRunsOutStaysFailedAndAllocatesNothing)
{
    const Bytes bytes = {1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 7};
    ByteReader reader(bytes);
    EXPECT_EQ(reader.Read<std::uint16_t>(), 1);
    // The count read is 4294967295 while a single byte is left, so the reader has to refuse before
    // it makes room for that many doubles.
    EXPECT_TRUE(reader.ReadArray<double>(reader.Read<std::uint32_t>()).empty());
    reader.Seek(0);
    // The byte at the start is 1, but going back does not mend a failed reader, which gives 0 from
    // then on.
    EXPECT_EQ(reader.Read<std::uint8_t>(), 0);
    EXPECT_FALSE(reader.Ok());
}

TEST(Codec, InflateRefusesCutAndOversizedStreams)
{
    const Bytes plain(100000, 'x');
    const Bytes stream = Deflate(plain);
    EXPECT_EQ(Inflate(stream, plain.size()), plain);
    // One byte below the plain size is too small a limit, and the result is nothing rather than
    // the first 99999 bytes.
    EXPECT_EQ(Inflate(stream, plain.size() - 1), std::nullopt);
    EXPECT_EQ(Inflate(ByteView(stream).first(stream.size() - 1), plain.size()), std::nullopt);
}

TEST(Codec, Crc32IsTheOneThatSavedFilesCarry)
{
    struct Case {
        std::string_view text;
        std::uint32_t previous;
        std::uint32_t crc;
    };
    // Empty input hands back the checksum it was given; the last value is the well-known check
    // value of CRC-32 for "123456789".
    const Case cases[] = {{"", 0, 0}, {"", 0x1234, 0x1234}, {"a", 0, 0xE8B7BE43}, {"123456789", 0, 0xCBF43926}};
    for (const Case& each : cases)
        EXPECT_EQ(Crc32(BytesOfAll(each.text), each.previous), each.crc) << each.text;
    // An empty piece of a file written in pieces.
    EXPECT_EQ(Crc32(ByteView(), 0x1234), 0x1234u);

    // The days are checked in one piece of many megabytes and written in pieces of any size, seeded with their
    // layout; zlib made the checksums of the files that are already saved.
    Bytes day(3 * 1024 * 1024 + 13);
    std::uint32_t state = 1;
    // A fixed seed gives the same bytes in each run. The upper bits are taken, as the lowest ones
    // of such a generator repeat after a few steps.
    for (std::uint8_t& byte : day)
        byte = static_cast<std::uint8_t>((state = state * 1103515245 + 12345) >> 16);
    constexpr std::uint32_t kLayout = 0x0D180010;
    const auto zlibs = static_cast<std::uint32_t>(crc32_z(kLayout, day.data(), day.size()));
    EXPECT_EQ(Crc32(day, kLayout), zlibs);
    // The checksum of the first piece seeds that of the rest, so wherever the cut falls the result
    // must equal that of the whole.
    for (const std::size_t cut : {std::size_t{1}, std::size_t{63}, std::size_t{4097}, day.size() / 2 + 5}) {
        const ByteView whole(day);
        EXPECT_EQ(Crc32(whole.subspan(cut), Crc32(whole.first(cut), kLayout)), zlibs) << cut;
    }
}

}  // namespace
}  // namespace tt
