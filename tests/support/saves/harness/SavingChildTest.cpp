// The kill tests' own harness and the moments of its kills: on a machine that slows down after the first save, each
// kill still falls among the saves, not in the setting up before a child's first one; a child that ends by itself
// fails its test, where a kill would have hidden it.

#include "support/saves/KilledSaves.h"

#include "base/Files.h"

#include <cstring>
#include <gtest/gtest-spi.h>
#include <thread>
#include <unistd.h>

namespace tt::test {
namespace {

using namespace std::chrono_literals;

/// A version saved as one number in a file of its own, a little while after the save began.
struct VersionFile {
    VersionFile() { EXPECT_TRUE(CreateFolder(KilledFolder())); }

    static Path File() { return KilledFolder() / "Version"; }

    static void Save(int version)
    {
        std::this_thread::sleep_for(2ms);
        if (!ReplaceFile(File(), BytesOf(version), Durability::Unsynced))
            std::abort();
    }

    static std::optional<int> ReadBack()
    {
        const auto read = ReadFile(File());
        int version = 0;
        if (!read || read->size() != sizeof version)
            return std::nullopt;
        std::memcpy(&version, read->data(), sizeof version);
        return version;
    }
};

TEST(KilledSaves, EachKillFallsAmongTheSavesHoweverLongAChildTakesToSetUp)
{
    const VersionFile file;
    // Each child sets up before its first save, as a desk does; every child after the first takes far longer, as on
    // a machine that other work came to.
    const auto save = [](int version) {
        static const bool setUp = (std::this_thread::sleep_for(version == 1 ? 0ms : 50ms), true);
        if (!setUp)
            std::abort();
        VersionFile::Save(version);
    };
    constexpr int kRounds = 15;
    const Kills kills =
        KillWhileSaving({.save = save, .readBack = VersionFile::ReadBack, .cutsWrites = false}, kRounds);
    EXPECT_GE(VersionFile::ReadBack().value_or(0), 1 + kRounds / 3) << "the kills came before the saves";
    EXPECT_GE(kills.inLaterSaves, kRounds / 3);
}

TEST(KilledSaves, AChildThatEndsInItsSaveFailsTheTest)
{
    const VersionFile file;
    const auto save = [](int version) {
        if (version == 3)
            _exit(1);
        VersionFile::Save(version);
    };
    EXPECT_NONFATAL_FAILURE(KillWhileSaving({.save = save, .readBack = VersionFile::ReadBack, .cutsWrites = false}, 15),
                            "the saving child ended by itself after version 2");
}

}  // namespace
}  // namespace tt::test
