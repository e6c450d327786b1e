// The kill tests' own harness: a saving child that hangs fails its test in time, saying where it hung, rather than
// holding the whole test program until its time-out.

#include "support/saves/KilledSaves.h"

#include <gtest/gtest-spi.h>
#include <thread>

namespace tt::test {
namespace {

using namespace std::chrono_literals;

TEST(KilledSaves, AChildThatHangsInItsSaveIsKilledAndTheStepNamed)
{
    const SavedVersions hanging{
        .save = [](int) { std::this_thread::sleep_for(30s); },
        .readBack = [] { return std::optional(1); },
        .hungAfter = 300ms,
    };
    const auto began = std::chrono::steady_clock::now();
    EXPECT_NONFATAL_FAILURE(KillWhileSaving(hanging, 1), "the first saving child hung in its save");
    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s);
}

}  // namespace
}  // namespace tt::test
