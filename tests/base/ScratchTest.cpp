// The scratch folders that test programs killed from outside leave behind, swept by the next program that starts.

#include "support/main/Scratch.h"
#include "base/Format.h"

#include <fstream>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tt::test {
namespace {

/// A process id that ran and has ended.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST(Scratch, OnlyTheFoldersOfProcessesThatEndedAreRemoved)
{
    const Path temporary = DataRoot();
    const pid_t ended = EndedProcess();
    const Path kept = ScratchFolder(temporary, getpid());
    const std::string dead = Format("%d", ended);
    struct Entry {
        std::string name;
        bool folder;
        bool removed;
    };
    const Entry entries[] = {
        {"tradeterm-test-" + dead, true, true},   {Format("tradeterm-test-%d", getpid()), true, false},
        {"tradeterm-test-1", true, false},  // init always runs
        {"tradeterm-test-0" + dead, true, false}, {"tradeterm-test-" + dead + "-old", true, false},
        {"tradeterm-test-", true, false},         {"tradeterm-test--" + dead, true, false},
        {"other-test-" + dead, true, false},      {"tradeterm-test-" + Format("%d", EndedProcess()), false, false},
    };
    for (const Entry& entry : entries) {
        const Path path = temporary / entry.name;
        if (entry.folder) {
            std::filesystem::create_directories(path / "suite");
            std::ofstream(path / "suite" / "file") << "x";
        } else {
            std::ofstream(path) << "x";
        }
    }
    // A link in the pattern's name is no scratch folder of its own: neither it nor what it points at goes.
    const Path link = ScratchFolder(temporary, EndedProcess());
    std::filesystem::create_directory_symlink(kept, link);

    SweepLeftScratch(temporary);
    for (const Entry& entry : entries)
        EXPECT_NE(std::filesystem::exists(temporary / entry.name), entry.removed) << entry.name;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::exists(kept / "suite" / "file"));
}

}  // namespace
}  // namespace tt::test
