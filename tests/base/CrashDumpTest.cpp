#include "base/CrashDump.h"

#include "base/Files.h"

#include <csignal>
#include <gmock/gmock.h>

namespace tt {
namespace {

TEST(CrashDumpDeathTest, ACrashLeavesAStampedFileBesideTheProgram)
{
    EXPECT_EXIT((std::signal(SIGILL, SIG_DFL), InstallCrashDumpFilter(), std::raise(SIGILL)),
                testing::KilledBySignal(SIGILL), "");

    int found = 0;
    for (const Path& dump : ListFiles(ProgramFile().parent_path(), ".dmp")) {
        if (!dump.string().starts_with(ProgramFile().string()))
            continue;
        ++found;
        EXPECT_EQ(dump.string().size(), ProgramFile().string().size() + std::strlen("yyyymmddhhmmss.dmp"));
        EXPECT_THAT(std::string(TextOf(*ReadFile(dump))), testing::StartsWith("signal 4\n"));
        EXPECT_TRUE(RemoveFile(dump));
    }
    EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace tt
