// The waiting file of the read-behind tests: its readers go once it is released, also one that opened its pipe just
// as the real file came back in its place, and one that reaches the pipe only after the waiting file is gone.

#include "support/saves/WaitingFile.h"

#include <fstream>
#include <future>
#include <gtest/gtest.h>

namespace tt::test {
namespace {

using namespace std::chrono_literals;

TEST(WaitingFile, AReaderThatOpenedThePipeGoesOnceReleasedAlsoWhenTheRealFileIsBackInItsPlace)
{
    const Path dir = std::filesystem::temp_directory_path() / ("waiting-file-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const Path path = dir / "titles.hti", kept = dir / "titles.kept";
    std::ofstream(kept) << "the real file";
    WaitingFile held(path);
    ASSERT_TRUE(held.Made());
    // Kept by the test too, so that a reader left waiting could still be let go at its end.
    const int pipe = open(path.c_str(), O_PATH | O_CLOEXEC);
    ASSERT_GE(pipe, 0);
    auto reader = std::async(std::launch::async, [&] {
        const int file = open(path.c_str(), O_RDONLY);
        if (file >= 0)
            close(file);
        return file >= 0;
    });
    const auto waits = [] {
        for (int looks = 0; looks < 500 && !WaitingFile::SomeoneWaits(); ++looks)
            std::this_thread::sleep_for(10ms);
        return WaitingFile::SomeoneWaits();
    };
    ASSERT_TRUE(waits());
    std::filesystem::rename(kept, path);
    held.Release();
    const bool went = reader.wait_for(5s) == std::future_status::ready;
    EXPECT_TRUE(went) << "the reader waits for ever";
    if (!went) {
        const int writer = open(("/proc/self/fd/" + std::to_string(pipe)).c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            close(writer);
    }
    EXPECT_TRUE(reader.get());
    close(pipe);
    std::filesystem::remove_all(dir);
}

TEST(WaitingFile, AReaderThatFoundThePipeBeforeTheRealFileCameBackGoesAlsoWhenItComesAfterTheTestWentOn)
{
    const Path dir = std::filesystem::temp_directory_path() / ("waiting-late-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const Path path = dir / "index.F10", kept = dir / "index.kept";
    std::ofstream(kept) << "the real file";
    int found = -1;
    {
        WaitingFile held(path);
        ASSERT_TRUE(held.Made());
        // A read has looked the path up, and a busy machine holds it up before it opens what it found.
        found = open(path.c_str(), O_PATH | O_CLOEXEC);
        ASSERT_GE(found, 0);
        std::filesystem::rename(kept, path);
        held.Release();
    }
    const std::string pipe = "/proc/self/fd/" + std::to_string(found);
    auto reader = std::async(std::launch::async, [&] {
        const int file = open(pipe.c_str(), O_RDONLY);
        if (file >= 0)
            close(file);
        return file >= 0;
    });
    const bool went = reader.wait_for(5s) == std::future_status::ready;
    EXPECT_TRUE(went) << "the reader waits for ever";
    if (!went) {
        while (reader.wait_for(10ms) != std::future_status::ready) {
            const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                close(writer);
        }
    }
    EXPECT_TRUE(reader.get());
    close(found);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tt::test
