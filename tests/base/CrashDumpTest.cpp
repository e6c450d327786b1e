#include "base/CrashDump.h"

#include "base/Files.h"

#include <csignal>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <unistd.h>

namespace tt {
namespace {

/// Copies of this program that run at once share its folder, where a crash of each in the same second leaves the same
/// file: each crashes its child and reads what it left while it holds this turn.
class TurnInProgramFolder {
public:
    TurnInProgramFolder()
        : m_file(open((ProgramFile().string() + ".dmp.turn").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        EXPECT_EQ(flock(m_file, LOCK_EX), 0);
    }
    TurnInProgramFolder(const TurnInProgramFolder&) = delete;
    TurnInProgramFolder& operator=(const TurnInProgramFolder&) = delete;
    ~TurnInProgramFolder() { close(m_file); }

private:
    int m_file;
};

std::vector<Path> DumpsOfThisProgram()
{
    std::vector<Path> dumps = ListFiles(ProgramFile().parent_path(), ".dmp");
    std::erase_if(dumps, [](const Path& dump) { return !dump.string().starts_with(ProgramFile().string()); });
    return dumps;
}

TEST(CrashDumpDeathTest, ACrashLeavesAStampedFileBesideTheProgram)
{
    const TurnInProgramFolder turn;
    // What an earlier crash left is not this one's.
    const std::vector<Path> before = DumpsOfThisProgram();
    EXPECT_EXIT((std::signal(SIGILL, SIG_DFL), InstallCrashDumpFilter(), std::raise(SIGILL)),
                testing::KilledBySignal(SIGILL), "");

    std::vector<Path> dumps = DumpsOfThisProgram();
    std::erase_if(dumps, [&](const Path& dump) { return std::ranges::find(before, dump) != before.end(); });
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0].string().size(), ProgramFile().string().size() + std::strlen("yyyymmddhhmmss.dmp"));
    const auto dump = ReadFile(dumps[0]);
    ASSERT_TRUE(dump) << dump.Reason();
    EXPECT_THAT(std::string(TextOf(*dump)), testing::StartsWith("signal 4\n"));
    EXPECT_TRUE(RemoveFile(dumps[0]));
}

}  // namespace
}  // namespace tt
