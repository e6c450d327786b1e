#include "base/Process.h"

#include <gmock/gmock.h>
#include <poll.h>
#include <unistd.h>

namespace tt {
namespace {

using namespace std::chrono_literals;

/// Whether the pipe's far end is closed by everyone within `patience`: its read then ends.
bool EndsWithin(int readEnd, std::chrono::milliseconds patience)
{
    pollfd wanted{.fd = readEnd, .events = POLLIN};
    char byte = 0;
    return poll(&wanted, 1, static_cast<int>(patience.count())) == 1 && read(readEnd, &byte, 1) == 0;
}

TEST(Process, StartedProgramKeepsNoneOfOurFilesOpen)
{
    // Opened as a library might open it, without closing it on start.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    auto sleeper = Process::Start("/bin/sleep", {.arguments = {"10"}});
    ASSERT_TRUE(sleeper);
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
    EXPECT_EQ(echo->Wait(5s), 0);
}

}  // namespace
}  // namespace tt
