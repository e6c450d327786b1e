#include "support/saves/KilledSaves.h"

#include "base/Files.h"
#include "base/Paths.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tt::test {
namespace {

/// The child tells the parent, through a pipe, that it has started and which versions it has saved.
constexpr int kStarted = 0;

[[noreturn]] void SaveForever(const SavedVersions& versions, int from, int report)
{
    // A parent that fails in the middle of a round takes its child with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const auto tell = [report](int version) { static_cast<void>(write(report, &version, sizeof version)); };
    tell(kStarted);
    for (int version = from;; ++version) {
        versions.save(version);
        tell(version);
    }
}

/// The last version that the child reported saved, or `before` when it saved none.
int LastReported(int report, int before)
{
    int last = before;
    for (int version = 0; read(report, &version, sizeof version) == sizeof version;)
        if (version != kStarted)
            last = version;
    return last;
}

/// What lies aside under the data root: a replacement that a kill cut short, or the journal of a database
/// transaction.
std::size_t AsideFiles()
{
    std::size_t count = 0;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(DataRoot(), error), end; !error && entry != end;
         entry.increment(error))
        count += entry->path().extension() == ".tmp" || entry->path().native().ends_with("-journal");
    return count;
}

}  // namespace

bool HasOtherThreads()
{
#ifdef __SANITIZE_THREAD__
    constexpr std::ptrdiff_t kOwnThreads = 2;
#else
    constexpr std::ptrdiff_t kOwnThreads = 1;
#endif
    std::error_code error;
    const std::filesystem::directory_iterator tasks("/proc/self/task", error);
    return !error && std::distance(tasks, std::filesystem::directory_iterator()) > kOwnThreads;
}

void KillWhileSaving(const SavedVersions& versions, int rounds)
{
    // The first version too is saved by a child, which then ends: the test's own process keeps no open file or store
    // that a child would share.
    const auto began = std::chrono::steady_clock::now();
    if (const pid_t first = fork(); first == 0) {
        versions.save(1);
        // Ended as the other children are: the thread checker's exit would report the threads that the parent had
        // started and not yet joined, which this copy of it cannot join, as leaked.
        raise(SIGKILL);
    } else {
        waitpid(first, nullptr, 0);
    }
    const auto once = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    if (versions.readBack() != 1) {
        ADD_FAILURE() << "the first version does not read back";
        return;
    }
    // Kills fall anywhere within the first few saves of each child.
    std::mt19937 dice(rounds);
    std::uniform_int_distribution<std::int64_t> delay(0, 3 * std::max<std::int64_t>(once.count(), 100));

    int saved = 1;
    int cutShort = 0;
    for (int round = 0; round < rounds; ++round) {
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        const pid_t child = fork();
        if (child == 0)
            SaveForever(versions, saved + 1, pipeEnds[1]);
        close(pipeEnds[1]);
        int started = -1;
        static_cast<void>(read(pipeEnds[0], &started, sizeof started));
        usleep(static_cast<useconds_t>(delay(dice)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const int reported = LastReported(pipeEnds[0], saved);
        close(pipeEnds[0]);
        cutShort += AsideFiles() > 0;

        // The last version reported saved, or the next one when the kill came between its save and its report.
        const std::optional<int> found = versions.readBack();
        if (!found || *found < reported || *found > reported + 1) {
            ADD_FAILURE() << "round " << round << ": read back version " << (found ? std::to_string(*found) : "none")
                          << " where " << reported << " was saved last";
            return;
        }
        saved = *found;
        RemoveAbandonedAsideFiles(DataRoot());
        if (const std::size_t left = AsideFiles()) {
            ADD_FAILURE() << "round " << round << ": the clean-up left " << left << " files aside";
            return;
        }
        if (const std::optional<int> again = versions.readBack(); again != found) {
            ADD_FAILURE() << "round " << round << ": the clean-up lost version " << saved;
            return;
        }
    }
    EXPECT_GT(cutShort, 0) << "no kill came in the middle of a save";
}

}  // namespace tt::test
