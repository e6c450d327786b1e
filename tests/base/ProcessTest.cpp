/*
 * Tests starting real programs, waiting for them, reading their output and killing them. Most
 * cases run a short shell script or a system tool, then compare what `Wait` tells with what the
 * script did. `Wait` answers in two layers: an empty optional while the program still runs, and
 * otherwise a result that holds the code or the reason why it is unknown.
 */
#include "base/Process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tt {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

Process StartShell(std::string script)
{
    Result<Process> started = Process::Start("/bin/sh", {.arguments = {"-c", std::move(script)}});
    EXPECT_TRUE(started) << started.Reason();
    return std::move(*started);
}

TEST(Process, TellsTheCodeItEndedWithOrTheSignalThatEndedIt)
{
    constexpr struct {
        const char* script;
        int code;
    } cases[] = {
        {"exit 0", 0},
        {"exit 3", 3},
        {"kill -9 $$", 128 + SIGKILL},
        {"kill -15 $$", 128 + SIGTERM},
    };
    // `$$` is the shell's own id, so the script ends itself by the signal: 9 is told as 128 + 9 =
    // 137, and 15 as 143.
    for (const auto& [script, code] : cases) {
        Process process = StartShell(script);
        const std::optional<ExitCode> ended = process.Wait(10s);
        ASSERT_TRUE(ended) << script;
        ASSERT_TRUE(*ended) << script << ": " << ended->Reason();
        EXPECT_EQ(**ended, code) << script;
        EXPECT_FALSE(process.IsRunning());
    }
}

TEST(Process, WhoseEndAnotherWaiterTookCannotTellItsCodeAndSaysSo)
{
    // A failure that another waiter saw first must not read as success here.
    Process process = StartShell("exit 7");
    int status = 0;
    // This takes the child's exit status from the system, which gives it out once; the later
    // `Wait` finds none left.
    ASSERT_EQ(waitpid(process.Id(), &status, 0), process.Id());
    ASSERT_EQ(WEXITSTATUS(status), 7);

    const std::optional<ExitCode> ended = process.Wait(10s);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(*ended);
    EXPECT_THAT(ended->Reason(), HasSubstr("退出码"));
    EXPECT_FALSE(process.IsRunning());
    // It is not signalled: the number may be another program's by now.
    process.Kill();
}

TEST(Process, StillRunningAfterTheWaitIsNothingYetAndADroppedOneRunsOn)
{
    int id = 0;
    {
        Process process = StartShell("sleep 30");
        id = process.Id();
        EXPECT_FALSE(process.Wait(20ms));
        EXPECT_TRUE(process.IsRunning());
    }
    // Signal 0 sends nothing and only asks whether the process exists. As the dropped object did
    // not end it, the test kills it and collects it itself.
    EXPECT_EQ(kill(id, 0), 0);
    kill(id, SIGKILL);
    int status = 0;
    EXPECT_EQ(waitpid(id, &status, 0), id);
}

/// Whether the pipe's far end is closed by everyone within `patience`: its read then ends.
bool EndsWithin(int readEnd, std::chrono::milliseconds patience)
{
    pollfd wanted{.fd = readEnd, .events = POLLIN};
    char byte = 0;
    // A timeout makes `poll` return 0. A byte that arrives makes `read` return 1, so only a true
    // end of the pipe passes.
    return poll(&wanted, 1, static_cast<int>(patience.count())) == 1 && read(readEnd, &byte, 1) == 0;
}

TEST(Process, StartedProgramKeepsNoneOfOurFilesOpen)
{
    // Opened as a library might open it, without closing it on start.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    auto sleeper = Process::Start("/bin/sleep", {.arguments = {"10"}});
    ASSERT_TRUE(sleeper);
    // With our write end closed, only the started program could still hold one. The wait of 2 s is
    // well under its 10 s of sleep, so its own end cannot pass for a closed pipe.
    close(pipeEnds[1]);
    EXPECT_TRUE(EndsWithin(pipeEnds[0], 2s));
    close(pipeEnds[0]);
    sleeper->Kill();
}

TEST(Process, PipedProgramStillWritesToUs)
{
    auto echo = Process::Start("/bin/echo", {.arguments = {"word"}, .piped = true});
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->ReadLine(5s), "word");
    const std::optional<ExitCode> ended = echo->Wait(5s);
    ASSERT_TRUE(ended && *ended);
    EXPECT_EQ(**ended, 0);
}

}  // namespace
}  // namespace tt
