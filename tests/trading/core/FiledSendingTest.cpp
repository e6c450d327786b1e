/*
 * Checks that FiledSending runs its send action after the files handed to it are written, and its
 * failure action when one cannot be. A test holds both ends of that path: SlowDisk keeps the
 * shared writer inside a completion callback until Release, and Posted keeps the outcome queued
 * until RunPosted runs it. The callbacks append to said, which therefore shows which of them ran
 * and in what order.
 */
#include "trading/core/api/FiledSending.h"
#include "base/Files.h"
#include "base/WriteBehind.h"

#include <deque>
#include <future>
#include <gmock/gmock.h>

namespace tt::trading {
namespace {

Bytes Text(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

std::string TextOf(const Path& path)
{
    // A missing file reads as "(none)", which keeps it apart from a file that is there but empty.
    const auto bytes = ReadFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
}

/// A window thread of the test's own: what is posted waits until the test runs it.
struct Posted {
    void Post(std::function<void()> action)
    {
        // Locked because the thread that posts need not be the one that runs the test.
        const std::scoped_lock lock(mutex);
        actions.push_back(std::move(action));
    }
    /// Runs what was posted, waiting at most a few seconds for the first.
    bool RunPosted()
    {
        // 500 waits of 10 ms make about 5 seconds before the test gives up.
        for (int wait = 0; wait < 500; ++wait) {
            std::deque<std::function<void()>> due;
            {
                const std::scoped_lock lock(mutex);
                // The actions are taken out under the lock and run without it, so one of them may
                // post again without locking the mutex twice; what it posts waits for the next
                // RunPosted.
                due.swap(actions);
            }
            for (auto& action : due)
                action();
            if (!due.empty())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    bool Due()
    {
        const std::scoped_lock lock(mutex);
        return !actions.empty();
    }

    std::mutex mutex;
    std::deque<std::function<void()>> actions;
};

/// Keeps the program's writer busy with a file of its own, as a busy disk does, until released.
struct SlowDisk {
    SlowDisk()
    {
        // The wait happens in the completion callback, so files queued behind slow.bin stay
        // unwritten until Release. A shared future keeps the lambda copyable, which a plain
        // std::future would not.
        WriteBehind::Shared().Write(DataPath("slow.bin"), Text("slow"), Durability::Synced, {},
                                    [held = released.get_future().share()](const Status&) { held.wait(); });
    }
    // Also frees the writer when a failed ASSERT leaves the test early; otherwise it would stay
    // blocked for the tests that follow.
    ~SlowDisk() { Release(); }
    void Release()
    {
        // A promise takes its value once and throws the second time, and the destructor calls
        // Release again after a test has done so.
        if (!done)
            released.set_value();
        done = true;
    }
    std::promise<void> released;
    bool done = false;
};

struct FiledSendingTest : testing::Test {
    FiledSending Sender()
    {
        // The post action captures the fixture, whose queue outlives a sender that is local to a
        // test; an outcome posted after the sender has gone still has a place to land.
        return FiledSending(WriteFilesBehind, [this](std::function<void()> action) { posted.Post(std::move(action)); });
    }

    Posted posted;
    std::vector<std::string> said;  ///< what each sending did, on the test's window thread
};

TEST_F(FiledSendingTest, TheOrdersGoOnlyOnceTheirFilesAreOnDiskAndTheWindowGoesOnMeanwhile)
{
    const Path head = DataPath("desk\\1\\Position.head"), detail = DataPath("desk\\1\\Position.Detail");
    FiledSending sending = Sender();
    // Declared after the sender and so destroyed before it: on an early exit the writer is
    // released first.
    SlowDisk disk;
    const auto handedOver = std::chrono::steady_clock::now();
    // The lambdas read the files when they run, not when they are handed over, so said records
    // what stood in them at the moment of sending.
    ASSERT_TRUE(sending.Send(
        {{head, Text("head")}, {detail, Text("legs sent")}},
        [&] { said.push_back("sent with " + TextOf(head) + ", " + TextOf(detail)); },
        [&](const std::string& reason) { said.push_back("unfiled: " + reason); }));
    EXPECT_LT(std::chrono::steady_clock::now() - handedOver, std::chrono::milliseconds(100)) << "it does not wait";
    EXPECT_TRUE(sending.Waiting());
    // A second press, or a chase, while the first wave's files are written: refused, and nothing of it is written.
    EXPECT_FALSE(sending.Send(
        {{detail, Text("sent twice")}}, [&] { said.push_back("twice"); }, [](auto&) {}));
    // Gives an outcome posted too early the time to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(posted.Due()) << "nothing goes while the disk is busy";
    // This also proves the refusal above left no trace, since a pending "sent twice" would be read
    // here.
    EXPECT_EQ(TextOf(detail), "legs sent") << "what waits to be written is what a read sees";

    disk.Release();
    ASSERT_TRUE(posted.RunPosted());
    EXPECT_THAT(said, testing::ElementsAre("sent with head, legs sent"));
    EXPECT_FALSE(sending.Waiting()) << "the next wave may go";
    // A wave without files takes the same way: its action is posted and runs in RunPosted, not
    // inside Send.
    EXPECT_TRUE(sending.Send(
        {}, [&] { said.push_back("next"); }, [](auto&) {}));
    ASSERT_TRUE(posted.RunPosted());
    EXPECT_THAT(said, testing::ElementsAre("sent with head, legs sent", "next"));
}

TEST_F(FiledSendingTest, AFileThatCannotBeWrittenSendsNothingAndSaysWhy)
{
    // A plain file takes the name, so the folder of the second path cannot be made. The first
    // path, ok.head, has no such obstacle: one failed file is enough to hold back the sending.
    ASSERT_TRUE(ReplaceFile(DataPath("blocked"), Text("a file where the desk's folder should be")));
    FiledSending sending = Sender();
    ASSERT_TRUE(sending.Send(
        {{DataPath("ok.head"), Text("head")}, {DataPath("blocked\\Position.Detail"), Text("x")}},
        [&] { said.push_back("sent"); }, [&](const std::string& reason) { said.push_back(UnfiledNotice(reason)); }));
    ASSERT_TRUE(posted.RunPosted());
    ASSERT_THAT(said, testing::SizeIs(1));
    EXPECT_THAT(said.front(), testing::StartsWith(UnfiledNotice("")));
    // The reason carries the path that failed, so the user can see which file it was.
    EXPECT_THAT(said.front(), testing::HasSubstr("blocked"));
    EXPECT_FALSE(sending.Waiting()) << "the legs are free again";
}

TEST_F(FiledSendingTest, ASenderThatGoesBeforeItsFilesAreOnDiskSendsNothing)
{
    SlowDisk disk;
    {
        // The inner scope ends the sender while its file still waits behind the held writer.
        FiledSending sending = Sender();
        ASSERT_TRUE(sending.Send(
            {{DataPath("gone.Detail"), Text("x")}}, [&] { said.push_back("sent"); },
            [&](const std::string&) { said.push_back("unfiled"); }));
    }
    disk.Release();
    // The outcome is still posted, but running it calls neither callback.
    ASSERT_TRUE(posted.RunPosted());
    EXPECT_THAT(said, testing::IsEmpty());
}

}  // namespace
}  // namespace tt::trading
