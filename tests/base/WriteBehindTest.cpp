#include "base/WriteBehind.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "support/saves/FilesOnDisk.h"
#include "support/saves/WaitingFile.h"

#include <condition_variable>
#include <csignal>
#include <dirent.h>
#include <dlfcn.h>
#include <future>
#include <gmock/gmock.h>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

/// Run once on the thread that set it, when that thread has read a folder to its end and before it goes on: there a
/// test lets the writer end what it holds.
std::function<void()> g_folderRead;
std::thread::id g_reader;

}  // namespace

// Seen by the standard library, which reads folders through it.
extern "C" __attribute__((visibility("default"))) dirent* readdir(DIR* folder)
{
    using Read = dirent* (*)(DIR*);
    static const auto next = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "readdir"));
    dirent* entry = next(folder);
    if (!entry && g_reader == std::this_thread::get_id() && g_folderRead)
        std::exchange(g_folderRead, {})();
    return entry;
}

namespace tt {
namespace {

Bytes Text(std::string_view text)
{
    const std::string copy(text);
    const ByteView bytes = BytesOfAll(copy);
    return Bytes(bytes.begin(), bytes.end());
}

/// Writes that fail, each telling its name when it does: a file cannot be made below a file.
class Failing {
public:
    Failing() { EXPECT_TRUE(ReplaceFile(DataPath("file"), Text("x"))); }

    void Write(WriteBehind& writer, std::string name)
    {
        writer.Write(DataPath("file\\" + name), Text(name), Durability::Synced, [this, name](const Failure& failure) {
            const std::scoped_lock lock(m_mutex);
            m_failed.push_back(name);
            m_reasons.push_back(failure.reason);
        });
    }

    /// Keeps the writer busy, failing, until `Release`: once this returns, whatever is handed over waits for it, since
    /// the writer takes together what waits when it begins.
    void Hold(WriteBehind& writer)
    {
        std::promise<void> holding;
        writer.Write(DataPath("file\\held"), Text("held"), Durability::Synced,
                     [&holding, opened = m_opened.get_future().share()](const Failure&) {
                         holding.set_value();
                         opened.wait();
                     });
        holding.get_future().wait();
    }
    void Release() { m_opened.set_value(); }

    std::vector<std::string> Failed() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_failed;
    }
    std::vector<std::string> Reasons() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_reasons;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_failed;
    std::vector<std::string> m_reasons;
    std::promise<void> m_opened;
};

TEST(WriteBehind, WritesInTheOrderOfEachFilesNewestContent)
{
    WriteBehind writer;
    Failing failing;
    failing.Hold(writer);
    failing.Write(writer, "a");
    failing.Write(writer, "b");
    failing.Write(writer, "c");
    failing.Write(writer, "a");
    writer.Write(DataPath("kept.set"), Text("1"));
    writer.Write(DataPath("kept.set"), Text("2"));
    failing.Release();
    writer.Flush();

    // The first content of "a" was replaced before it was written, so it was never tried.
    EXPECT_THAT(failing.Failed(), testing::ElementsAre("b", "c", "a"));
    EXPECT_EQ(*ReadFile(DataPath("kept.set")), Text("2"));
}

TEST(WriteBehind, TheFilesThatWaitAreSyncedTogetherAndTheirFolderOnce)
{
    // A slow disk: the first sync waits until it is let go, and each sync of the files that wait meanwhile until all
    // of them have begun, or a while, as it would if they were synced one after the other.
    constexpr int kWaiting = 10;
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = true, held = false;
    int syncs = 0, inside = 0, most = 0;
    SetBeforeSync([&] {
        std::unique_lock lock(mutex);
        const int number = ++syncs;
        most = std::max(most, ++inside);
        changed.notify_all();
        if (number == 1) {
            held = true;
            changed.wait(lock, [&] { return !holding; });
        } else {
            changed.wait_for(lock, std::chrono::milliseconds(200), [&] { return syncs >= 2 + kWaiting; });
        }
        --inside;
    });
    WriteBehind writer;
    writer.Write(DataPath("first.set"), Text("first"));
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return held; });
    }
    for (int n = 0; n < kWaiting; ++n)
        writer.Write(DataPath(Format("user\\%d.set", n)), Text(std::to_string(n)));
    {
        const std::scoped_lock lock(mutex);
        holding = false;
        most = 0;
    }
    changed.notify_all();
    writer.Flush();
    SetBeforeSync({});

    for (int n = 0; n < kWaiting; ++n)
        EXPECT_EQ(*ReadFile(DataPath(Format("user\\%d.set", n))), Text(std::to_string(n)));
    // The first file and its folder, then the ten at once and their one folder.
    EXPECT_EQ(syncs, 2 + kWaiting + 1);
    EXPECT_EQ(most, kWaiting);
}

TEST(WriteBehind, WhatIsHandedOverWhileItGathersIsSyncedTogetherOnceItGoes)
{
    std::atomic<int> syncs = 0;
    SetBeforeSync([&] { ++syncs; });
    WriteBehind writer;
    {
        const WriteBehind::Gathering together(writer);
        for (int n = 0; n < 3; ++n)
            writer.Write(DataPath(Format("user\\%d.set", n)), Text(std::to_string(n)));
        EXPECT_FALSE(writer.Idle());
        EXPECT_FALSE(FileExists(DataPath("user")));
        // Whoever waits for a file lets the writer go on.
        writer.Write(DataPath("waited.set"), Text("w"));
        writer.WaitFor(DataPath("waited.set"));
    }
    writer.Flush();
    SetBeforeSync({});
    EXPECT_TRUE(writer.Idle());
    // The four files and their two folders, in one go.
    EXPECT_EQ(syncs, 4 + 2);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(*ReadFile(DataPath(Format("user\\%d.set", n))), Text(std::to_string(n)));
}

TEST(WriteBehind, AFailureTellsWhyAndTheNextWriteGoesOn)
{
    WriteBehind writer;
    Failing failing;
    failing.Write(writer, "lost");
    writer.Write(DataPath("next.set"), Text("next"));
    writer.WaitFor(DataPath("next.set"));

    EXPECT_EQ(*ReadFile(DataPath("next.set")), Text("next"));
    ASSERT_THAT(failing.Failed(), testing::ElementsAre("lost"));
    EXPECT_THAT(failing.Reasons().front(), testing::HasSubstr("file"));
}

TEST(WriteBehind, WaitingForAFileWaitsForItsNewestContent)
{
    WriteBehind writer;
    Failing failing;
    failing.Hold(writer);
    writer.Write(DataPath("doc.syc"), Text("old"));
    writer.Write(DataPath("doc.syc"), Text("new"));
    auto waited = std::async(std::launch::async, [&] { writer.WaitFor(DataPath("doc.syc")); });
    EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    // A file that nothing waits for does not hold anyone up.
    writer.WaitFor(DataPath("other.syc"));

    failing.Release();
    waited.get();
    EXPECT_EQ(*ReadFile(DataPath("doc.syc")), Text("new"));
}

TEST(WriteBehind, EverythingHandedOverIsWrittenBeforeTheWriterGoes)
{
    const Bytes content(200000, 'z');
    {
        WriteBehind writer;
        for (int n = 0; n < 40; ++n)
            writer.Write(DataPath(Format("end\\%d.set", n)), content);
    }
    for (int n = 0; n < 40; ++n) {
        const auto found = ReadFile(DataPath(Format("end\\%d.set", n)));
        ASSERT_TRUE(found) << n;
        EXPECT_EQ(*found, content) << n;
    }
    EXPECT_THAT(test::FilesOnDisk(DataPath("end"), ".tmp"), testing::IsEmpty());
}

TEST(WriteBehind, AnErrandKeepsTheWriterBusyUntilItEndsAndAnOpeningOfItsFileWaitsForIt)
{
    // As a store that closes behind the window: the quit, which waits for the writer, waits for it too.
    WriteBehind writer;
    std::promise<void> finish;
    std::shared_future<void> finished = finish.get_future().share();
    writer.RunErrand(DataPath("store.db"), [finished] { finished.wait(); });
    EXPECT_FALSE(writer.Idle());
    EXPECT_EQ(writer.Counted().left, 1u);
    auto flushed = std::async(std::launch::async, [&] { writer.Flush(); });
    EXPECT_EQ(flushed.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    finish.set_value();
    flushed.get();
    EXPECT_TRUE(writer.Idle());
    EXPECT_EQ(writer.Counted().done, 1u);
    EXPECT_EQ(writer.Counted().left, 0u);

    std::atomic<bool> closed = false;
    writer.RunErrand(DataPath("store.db"), [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        closed = true;
    });
    writer.WaitForErrands(DataPath("store.db"));
    EXPECT_TRUE(closed);
}

std::string TextOf(const Path& path)
{
    const auto bytes = ReadFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
}

TEST(WriteBehind, WhatAnObjectMadeBeforeTheProgramsWriterSavesAsTheProgramEndsIsWritten)
{
    // Such an object is destroyed after the writer, in a fresh process, whatever the tests before have made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char* kVariable = "TT_SAVED_AT_THE_END";
    const char* given = std::getenv(kVariable);
    const std::string file = given ? given : PathText(DataPath("end\\saved.set"));
    setenv(kVariable, file.c_str(), 1);
    const auto end = [&] {
        struct Saver {
            ~Saver()
            {
                WriteBehind::Shared().Write(PathFromText(file), Text("saved"));
                WriteBehind::Shared().WaitFor(PathFromText(file));
            }
            std::string file;
        };
        static const Saver saver{file};
        WriteBehind::Shared().Flush();
        std::exit(0);
    };
    EXPECT_EXIT(end(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(TextOf(PathFromText(file)), "saved");
}

TEST(WriteBehind, AFileWrittenDirectlyEndsWithItsNewestContent)
{
    // The program's writer is held busy, so that each file's first content still waits when it is written directly.
    struct Case {
        std::string_view name;
        std::function<void(const Path&)> direct;
        std::string_view left;
    };
    const Case cases[] = {
        {"replaced", [](const Path& file) { EXPECT_TRUE(ReplaceFile(file, Text("[News]\r\n0=direct\r\n"))); },
         "[News]\r\n0=direct\r\n"},
        // A change of one line reads what waits, and keeps it.
        {"updated", [](const Path& file) { EXPECT_TRUE(IniFile::Update(file, "News", "1", "公告")); },
         "[News]\r\n0=财经要闻\r\n1=公告\r\n[Match]\r\n0=成交回报\r\n"},
        {"removed", [](const Path& file) { EXPECT_TRUE(RemoveFile(file)); }, "(none)"},
        {"renamed over",
         [](const Path& file) {
             EXPECT_TRUE(ReplaceFile(DataPath("other.ini"), Text("other")));
             EXPECT_TRUE(RenameFile(DataPath("other.ini"), file));
         },
         "other"},
    };
    WriteBehind& writer = WriteBehind::Shared();
    Failing failing;
    failing.Hold(writer);
    for (const Case& each : cases) {
        const Path file = DataPath(Format("vqconfig\%s.ini", each.name));
        writer.Write(file, Text("[News]\r\n0=财经要闻\r\n[Match]\r\n0=成交回报\r\n"));
        each.direct(file);
    }
    failing.Release();
    writer.Flush();
    for (const Case& each : cases)
        EXPECT_EQ(TextOf(DataPath(Format("vqconfig\%s.ini", each.name))), each.left) << each.name;
}

TEST(WriteBehind, ASettingChangedBehindIsReadAtOnceAndWrittenLater)
{
    const Path path = DataPath("behind.ini");
    ASSERT_TRUE(ReplaceFile(path, Text("[S]\r\nk=1\r\n")));
    EXPECT_EQ(IniFile::Kept(path).GetText("S", "k"), "1");
    WriteBehind& writer = WriteBehind::Shared();
    Failing failing;
    failing.Hold(writer);
    // Each change starts from the one before it, which still waits.
    IniFile::UpdateBehind(path, "S", "k", "2");
    IniFile::UpdateBehind(path, "S", "j", "3");
    EXPECT_EQ(IniFile::Kept(path).GetText("S", "k"), "2");
    EXPECT_EQ(IniFile::Kept(path).GetText("S", "j"), "3");
    failing.Release();
    writer.Flush();
    EXPECT_EQ(TextOf(path), "[S]\r\nk=2\r\nj=3\r\n");

    std::vector<std::string> reasons;
    const auto noted = [&](const Failure& failure) { reasons.push_back(failure.reason); };
    IniFile::UpdateBehind(path, "S", "k", "2", noted);
    IniFile::UpdateBehind(DataPath("file\\below.ini"), "S", "k", "1", noted);
    writer.Flush();
    EXPECT_EQ(reasons.size(), 1U) << "the same value writes nothing; a file below a file cannot be written";
}

TEST(WriteBehind, AKeptSettingsFileChangedBehindIsNotReadAgain)
{
    using namespace std::chrono_literals;
    const Path path = DataPath("kept.ini");
    ASSERT_TRUE(ReplaceFile(path, Text("[S]\r\nk=1\r\n")));
    ASSERT_EQ(IniFile::Kept(path).GetText("S", "k"), "1");
    // Whoever read the file now would wait, as for a busy disk.
    test::WaitingFile waiting(path);
    ASSERT_TRUE(waiting.Made());
    const auto asked = std::chrono::steady_clock::now();
    IniFile::UpdateBehind(path, "S", "k", "2");
    // A change may read the kept files, as the settings' readers do.
    IniFile::ChangeBehind(path,
                          [&](IniFile& file) { file.Set("T", "j", IniFile::Kept(path).GetText("S", "k") + "3"); });
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s) << "the change waited for a read of the file";
    EXPECT_EQ(IniFile::Kept(path).GetText("S", "k"), "2");
    waiting.Release();
    WriteBehind::Shared().Flush();
    EXPECT_EQ(TextOf(path), "[S]\r\nk=2\r\n[T]\r\nj=23\r\n");
}

TEST(WriteBehind, ASupersedingWriteThatFailsIsToldToWhoeverHandedTheOldContentOver)
{
    WriteBehind& writer = WriteBehind::Shared();
    Failing failing;
    failing.Hold(writer);
    failing.Write(writer, "doc.syc");
    EXPECT_TRUE(FileExists(DataPath("file\\doc.syc"))) << "what waits is seen";
    EXPECT_FALSE(ReplaceFile(DataPath("file\\doc.syc"), Text("newer")));
    EXPECT_THAT(failing.Failed(), testing::ElementsAre("doc.syc"));
    failing.Release();
    writer.Flush();
    EXPECT_THAT(failing.Failed(), testing::ElementsAre("doc.syc"));
}

/// What each `written` hook heard, and what its file held as it heard it.
class Written {
public:
    WriteBehind::OnWritten Hook(std::string name, Path file)
    {
        return [this, name = std::move(name), file = std::move(file)](const Status& written) {
            const std::scoped_lock lock(m_mutex);
            m_heard.push_back(Format("%s:%s:%s", name, written ? "on disk" : "not written", TextOf(file)));
        };
    }
    std::vector<std::string> Heard() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_heard;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_heard;
};

TEST(WriteBehind, WhoeverWaitsForTheContentOnDiskHearsOnceTheFileHoldsItOrANewerOne)
{
    WriteBehind writer;
    Failing failing;
    Written written;
    const Path position = DataPath("position.Detail");
    failing.Hold(writer);
    writer.Write(position, Text("1"), Durability::Synced, {}, written.Hook("first", position));
    writer.Write(position, Text("2"), Durability::Synced, {}, written.Hook("second", position));
    writer.Write(DataPath("file\\lost"), Text("x"), Durability::Synced, {},
                 written.Hook("lost", DataPath("file\\lost")));
    EXPECT_THAT(written.Heard(), testing::IsEmpty()) << "nothing is on disk while the writer is held";
    failing.Release();
    writer.Flush();

    // The first content was replaced before it was written: its hook hears of the second, which holds it.
    EXPECT_THAT(written.Heard(),
                testing::ElementsAre("first:on disk:2", "second:on disk:2", "lost:not written:(none)"));
}

TEST(WriteBehind, ContentTakenBackByADirectChangeTellsWhetherTheFileGotTheNewerOne)
{
    struct Case {
        std::string_view name;
        std::function<void(const Path&)> direct;
        std::string_view heard;
    };
    const Case cases[] = {
        {"replaced", [](const Path& file) { EXPECT_TRUE(ReplaceFile(file, Text("direct"))); },
         "replaced:on disk:direct"},
        {"failed", [](const Path&) { EXPECT_FALSE(ReplaceFile(DataPath("file\\failed"), Text("direct"))); },
         "failed:not written:(none)"},
        {"removed", [](const Path& file) { EXPECT_TRUE(RemoveFile(file)); }, "removed:not written:(none)"},
        {"renamed over",
         [](const Path& file) {
             EXPECT_TRUE(ReplaceFile(DataPath("other.Detail"), Text("other")));
             EXPECT_TRUE(RenameFile(DataPath("other.Detail"), file));
         },
         "renamed over:not written:(none)"},
    };
    WriteBehind& writer = WriteBehind::Shared();
    Failing failing;
    failing.Hold(writer);
    Written written;
    for (const Case& each : cases) {
        const Path file = each.name == "failed" ? DataPath("file\\failed") : DataPath(Format("%s.Detail", each.name));
        writer.Write(file, Text("behind"), Durability::Synced, {}, written.Hook(std::string(each.name), file));
        each.direct(file);
    }
    std::vector<std::string> expected;
    for (const Case& each : cases)
        expected.emplace_back(each.heard);
    EXPECT_THAT(written.Heard(), testing::ElementsAreArray(expected)) << "each heard at the direct change";
    failing.Release();
    writer.Flush();
    EXPECT_THAT(written.Heard(), testing::ElementsAreArray(expected)) << "and only then";
}

/// Waits for a child for at most half a minute: true when it ended with 0.
bool EndedWell(pid_t child)
{
    for (int tenth = 0; tenth < 300; ++tenth) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        usleep(100000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return false;
}

TEST(WriteBehind, ARemovalTakesItsPlaceAmongTheFilesAndIsSeenAtOnce)
{
    // A position's files go, then its folder, after a last content handed over before them; a file handed over again
    // after its removal comes back.
    WriteBehind& writer = WriteBehind::Shared();
    const Path folder = DataPath("gone"), full = DataPath("full");
    const Path head = folder / "head", detail = folder / "detail", kept = DataPath("kept");
    for (const Path& file : {head, kept, full / "inside"})
        ASSERT_TRUE(ReplaceFile(file, Text("old")));
    Failing failing;
    std::vector<bool> headWritten;
    std::vector<std::string> failed;
    failing.Hold(writer);
    writer.Write(head, Text("last"), Durability::Synced, {},
                 [&](const Status& written) { headWritten.push_back(static_cast<bool>(written)); });
    writer.Write(detail, Text("last"));
    for (const Path& path : {head, detail, folder, kept})
        writer.Remove(path);
    writer.Write(kept, Text("again"));
    writer.Remove(full, [&](const Failure& failure) { failed.push_back(failure.reason); });
    EXPECT_TRUE(std::filesystem::exists(head)) << "nothing is removed while the writer is held";
    EXPECT_EQ(headWritten, std::vector{false}) << "a content that a removal replaced never reaches the disk";

    // A file that waits to be removed is not there for the program.
    EXPECT_FALSE(FileExists(head));
    EXPECT_FALSE(FileSize(head));
    EXPECT_FALSE(ReadFile(detail));
    EXPECT_EQ(TextOf(kept), "again");
    EXPECT_EQ(ListFiles(folder), std::vector<Path>()) << "nor listed";
    // Nor one that waits to be written missing from its folder's list, though the folder is not yet made.
    const Path fresh = DataPath("fresh") / "new.dat";
    writer.Write(fresh, Text("new"));
    EXPECT_EQ(ListFiles(fresh.parent_path(), ".DAT"), std::vector{fresh});
    EXPECT_EQ(ListFiles(fresh.parent_path(), ".txt"), std::vector<Path>());
    failing.Release();
    writer.Flush();
    EXPECT_EQ(ListFiles(fresh.parent_path()), std::vector{fresh});
    std::filesystem::remove_all(fresh.parent_path());
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(failed.size(), 1u) << "a folder that still holds files stays, and says so";
    EXPECT_TRUE(std::filesystem::exists(full / "inside"));
    std::filesystem::remove_all(full);
}

TEST(WriteBehind, AMovedFileIsFoundUnderItsNewNameAtOnceAndTheOldOneStaysWhenTheNewCannotBeWritten)
{
    WriteBehind& writer = WriteBehind::Shared();
    const Path from = DataPath("moves\\old.doc"), to = DataPath("moves\\new.doc");
    const Path stuck = DataPath("moves\\stuck.doc"), under = DataPath("file\\under.doc");
    for (const Path& file : {from, stuck})
        ASSERT_TRUE(ReplaceFile(file, Text("old")));
    Failing failing;
    failing.Hold(writer);
    std::vector<bool> landed;
    writer.Move(from, to, Text("moved"), {}, [&](const Status& made) { landed.push_back(static_cast<bool>(made)); });
    std::string why;
    writer.Move(stuck, under, Text("lost?"), [&](const Failure& failure) { why = failure.reason; });
    // The new name written again after the move still comes before the old one's removal.
    writer.Write(to, Text("newer"));
    EXPECT_TRUE(std::filesystem::exists(from)) << "nothing moves while the writer is held";
    EXPECT_FALSE(FileExists(from));
    EXPECT_EQ(TextOf(to), "newer");
    EXPECT_EQ(ListFiles(from.parent_path()), std::vector<Path>{to});
    failing.Release();
    writer.Flush();

    EXPECT_FALSE(std::filesystem::exists(from));
    EXPECT_EQ(TextOf(to), "newer");
    EXPECT_EQ(landed, std::vector{true});
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(TextOf(stuck), "old") << "a move whose new name cannot be written keeps the old file";
    std::filesystem::remove_all(from.parent_path());
}

TEST(WriteBehind, AFolderListSeesTheFoldersThatTheWriterMakesAndRemoves)
{
    // A position's folder that waits to be made for its file, one whose file and folder wait to be removed, and one
    // whose file is handed over again after their removals, which so finds it not empty and leaves it.
    WriteBehind& writer = WriteBehind::Shared();
    const Path root = DataPath("positions"), made = root / "made", gone = root / "gone", kept = root / "kept",
               refilled = root / "refilled";
    for (const Path& folder : {gone, kept, refilled})
        ASSERT_TRUE(ReplaceFile(folder / "head", Text("old")));
    Failing failing;
    failing.Hold(writer);
    writer.Write(made / "deep" / "head", Text("new"));
    for (const Path& path : {gone / "head", gone, refilled / "head", refilled})
        writer.Remove(path);
    writer.Write(refilled / "head", Text("again"));
    EXPECT_EQ(ListFolders(root), (std::vector{kept, made, refilled}));
    EXPECT_EQ(ListFolders(made), std::vector{made / "deep"});
    EXPECT_EQ(ListFiles(root), std::vector<Path>()) << "a folder is no file";
    failing.Release();
    writer.Flush();
    EXPECT_EQ(ListFolders(root), (std::vector{kept, made, refilled})) << "as the writer left them";
    std::filesystem::remove_all(root);
}

TEST(WriteBehind, AListSeesWhatTheWriterEndsWhileTheFolderIsRead)
{
    // A removal and a write handed over before the list end just after the disk's folder was read: of a file in the
    // folder, and of a folder in it, the one made for a file.
    struct Case {
        const char* what;
        bool folders;
    };
    for (const Case& c : {Case{"files", false}, Case{"folders", true}}) {
        SCOPED_TRACE(c.what);
        WriteBehind& writer = WriteBehind::Shared();
        const Path folder = DataPath("listed");
        const Path gone = folder / (c.folders ? "gone" : "gone.dat"), come = folder / (c.folders ? "come" : "come.dat");
        ASSERT_TRUE(c.folders ? CreateFolder(gone) : ReplaceFile(gone, Text("old")));
        Failing failing;
        failing.Hold(writer);
        writer.Remove(gone);
        writer.Write(c.folders ? come / "head" : come, Text("new"));
        g_reader = std::this_thread::get_id();
        g_folderRead = [&] {
            failing.Release();
            writer.Flush();
        };
        EXPECT_EQ(c.folders ? ListFolders(folder) : ListFiles(folder), std::vector{come});
        EXPECT_FALSE(g_folderRead) << "the writer was let go inside the list";
        g_folderRead = {};
        std::filesystem::remove_all(folder);
    }
}

TEST(WriteBehind, AChildForkedWhileTheWriterWritesWritesItsOwnFiles)
{
    WriteBehind& writer = WriteBehind::Shared();
    const Bytes large(20 << 20, 'p');
    for (int round = 0; round < 5; ++round) {
        writer.Write(DataPath("parent.dat"), large);
        usleep(static_cast<useconds_t>(round * 2000));
        const pid_t child = fork();
        if (child == 0) {
            // The parent's file is the parent's to write; the child's own lands.
            const Path mine = DataPath("child.set");
            writer.Write(mine, Text("child"));
            writer.WaitFor(mine);
            _exit(TextOf(mine) == "child" ? 0 : 1);
        }
        ASSERT_TRUE(EndedWell(child)) << "round " << round;
        writer.Flush();
        EXPECT_EQ(FileSize(DataPath("parent.dat")), large.size());
        EXPECT_EQ(TextOf(DataPath("child.set")), "child");
        ASSERT_TRUE(RemoveFile(DataPath("child.set")));
    }
}

}  // namespace
}  // namespace tt
