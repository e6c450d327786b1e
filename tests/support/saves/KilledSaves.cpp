#include "support/saves/KilledSaves.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tt::test {
namespace {

/// The child tells the parent, through a pipe, that it has started and which versions it has saved.
constexpr int kStarted = 0;
/// What the parent reads instead when the child has ended without telling more, or has told nothing in time.
constexpr int kEnded = -1, kHung = -2;
/// In a test program started anew to save: "from last pipe", the versions to save and where to tell of them.
constexpr const char* kSavingTask = "TT_SAVING_CHILD";

/// Saves from version `from` on, telling the pipe `report` of each; after version `last`, when it is not 0, the
/// child ends killed as the others are: the thread checker's exit would report the threads that the parent had
/// started and not yet joined, which this copy of it cannot join, as leaked.
[[noreturn]] void Save(const SavedVersions& versions, int from, int last, int report)
{
    // A parent that fails in the middle of a round takes its child with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const auto tell = [report](int version) { static_cast<void>(write(report, &version, sizeof version)); };
    tell(kStarted);
    for (int version = from;; ++version) {
        versions.save(version);
        tell(version);
        if (version == last)
            raise(SIGKILL);
    }
}

/// The command line and the environment of this test program started anew to save, ready before the fork: the
/// child of a process with threads may only call what is safe in a signal handler until it has started the program.
class SavingProgram {
public:
    SavingProgram(int from, int last, int report)
    {
        const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
        m_arguments = {"/proc/self/exe", Format("--gtest_filter=%s.%s", test.test_suite_name(), test.name()),
                       "--gtest_brief=1"};
        for (char** variable = environ; *variable; ++variable) {
            const std::string_view entry(*variable);
            if (!entry.starts_with(kSavingTask + std::string("=")) && !entry.starts_with("TT_TEST_DATA_ROOT="))
                m_environment.emplace_back(entry);
        }
        m_environment.push_back(Format("%s=%d %d %d", kSavingTask, from, last, report));
        m_environment.push_back("TT_TEST_DATA_ROOT=" + DataRoot().string());
        m_argumentPointers = Pointers(m_arguments);
        m_environmentPointers = Pointers(m_environment);
    }
    SavingProgram(const SavingProgram&) = delete;
    SavingProgram& operator=(const SavingProgram&) = delete;

    /// Runs in the child. Its test's report would run into the parent's on standard output; its errors, the checkers'
    /// reports among them, stay.
    [[noreturn]] void Start(int report, int nowhere)
    {
        fcntl(report, F_SETFD, 0);
        dup2(nowhere, STDOUT_FILENO);
        execve(m_argumentPointers[0], m_argumentPointers.data(), m_environmentPointers.data());
        _exit(127);
    }

private:
    static std::vector<char*> Pointers(std::vector<std::string>& texts)
    {
        std::vector<char*> pointers;
        for (std::string& text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    std::vector<std::string> m_arguments;
    std::vector<std::string> m_environment;
    std::vector<char*> m_argumentPointers;
    std::vector<char*> m_environmentPointers;
};

/// A saving child and the end of the pipe on which it tells of its versions.
struct SavingChild {
    pid_t pid = -1;
    int report = -1;
};

std::optional<SavingChild> StartSaving(const SavedVersions& versions, int from, int last)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return std::nullopt;
    std::optional<SavingProgram> program;
    int nowhere = -1;
    if (versions.startsThreads) {
        program.emplace(from, last, pipeEnds[1]);
        nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    }
    const pid_t child = fork();
    if (child == 0) {
        if (program)
            program->Start(pipeEnds[1], nowhere);
        Save(versions, from, last, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    if (nowhere >= 0)
        close(nowhere);
    if (child < 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }
    return SavingChild{child, pipeEnds[0]};
}

/// The next number that the child tells; `kEnded` once it has ended without telling one, `kHung` when it tells
/// nothing within `limit`.
int NextTold(int report, std::chrono::milliseconds limit)
{
    pollfd waiting{.fd = report, .events = POLLIN};
    int ready = 0;
    while ((ready = poll(&waiting, 1, static_cast<int>(limit.count()))) < 0 && errno == EINTR) {
    }
    if (ready == 0)
        return kHung;
    int told = kEnded;
    return ready > 0 && read(report, &told, sizeof told) == sizeof told ? told : kEnded;
}

/// The last version that a killed child reported saved, or `before` when it saved none.
int LastReported(int report, int before, std::chrono::milliseconds limit)
{
    int last = before;
    for (int version = 0; (version = NextTold(report, limit)) >= 0;)
        if (version != kStarted)
            last = version;
    return last;
}

/// Ends a child and waits for it.
void Kill(const SavingChild& child)
{
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    close(child.report);
}

/// What lies aside under the data root: a replacement that a kill cut short, or the journal of a database
/// transaction.
std::vector<Path> AsideFiles()
{
    std::vector<Path> aside;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(DataRoot(), error), end; !error && entry != end;
         entry.increment(error))
        if (entry->path().extension() == ".tmp" || entry->path().native().ends_with("-journal"))
            aside.push_back(entry->path());
    return aside;
}

/// The process number in the name of a replacement written aside ("name.pid-serial.tmp"), or nothing.
std::optional<pid_t> WriterOf(const Path& aside)
{
    const std::string stem = aside.stem().native();
    const std::size_t dot = stem.rfind('.');
    const std::size_t dash = stem.rfind('-');
    if (aside.extension() != ".tmp" || dot == std::string::npos || dash == std::string::npos || dash < dot)
        return std::nullopt;
    const auto writer = ParseInt(std::string_view(stem).substr(dot + 1, dash - dot - 1));
    return writer ? std::optional(static_cast<pid_t>(*writer)) : std::nullopt;
}

/// What the clean-up left aside. Every writer in the data root is a child that was killed and reaped, yet on a busy
/// machine its number can go to a new process at once, and the clean-up rightly keeps what may be a live writer's
/// file. Such a file is removed here, as the clean-up of a later start would; one whose new process has already
/// ended goes in a second clean-up.
std::size_t LeftAfterCleanUp()
{
    const std::vector<Path> left = AsideFiles();
    if (left.empty())
        return 0;
    for (const Path& aside : left)
        if (const std::optional<pid_t> writer = WriterOf(aside); writer && *writer > 0 && kill(*writer, 0) == 0)
            static_cast<void>(RemoveFile(aside));
    RemoveAbandonedAsideFiles(DataRoot());
    return AsideFiles().size();
}

}  // namespace

Path KilledFolder()
{
    return DataRoot() / "KilledSaves";
}

void KillWhileSaving(const SavedVersions& versions, int rounds)
{
    if (const char* task = std::getenv(kSavingTask)) {
        int from = 0, last = 0, report = -1;
        if (std::sscanf(task, "%d %d %d", &from, &last, &report) == 3)
            Save(versions, from, last, report);
        ADD_FAILURE() << "a saving child cannot read its task " << task;
        return;
    }
    // The first version too is saved by a child, which then ends: the test's own process keeps no open file or store
    // that a child would share. The time of that save is counted from the moment the child is ready to save.
    const std::optional<SavingChild> first = StartSaving(versions, 1, 1);
    if (!first) {
        ADD_FAILURE() << "no saving child";
        return;
    }
    const int firstStart = NextTold(first->report, versions.hungAfter);
    const auto began = std::chrono::steady_clock::now();
    const int firstSave = firstStart == kStarted ? NextTold(first->report, versions.hungAfter) : kEnded;
    const auto once = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    Kill(*first);
    if (firstStart == kHung || firstSave == kHung) {
        ADD_FAILURE() << "the first saving child hung " << (firstStart == kHung ? "before it started" : "in its save")
                      << ", told nothing for " << versions.hungAfter.count() << " ms, and was killed";
        return;
    }
    if (firstSave != 1) {
        ADD_FAILURE() << (firstStart == kStarted ? "the first saving child ended before its save"
                                                 : "no saving child started");
        return;
    }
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
        const std::optional<SavingChild> child = StartSaving(versions, saved + 1, 0);
        if (!child) {
            ADD_FAILURE() << "no saving child";
            return;
        }
        const int start = NextTold(child->report, versions.hungAfter);
        if (start == kStarted)
            usleep(static_cast<useconds_t>(delay(dice)));
        kill(child->pid, SIGKILL);
        waitpid(child->pid, nullptr, 0);
        const int reported = LastReported(child->report, saved, versions.hungAfter);
        close(child->report);
        if (start == kHung) {
            ADD_FAILURE() << "round " << round << ": the saving child hung before it started, told nothing for "
                          << versions.hungAfter.count() << " ms, and was killed";
            return;
        }
        if (start != kStarted) {
            ADD_FAILURE() << "round " << round << ": the saving child did not start";
            return;
        }
        cutShort += !AsideFiles().empty();

        // The last version reported saved, or the next one when the kill came between its save and its report.
        const std::optional<int> found = versions.readBack();
        if (!found || *found < reported || *found > reported + 1) {
            ADD_FAILURE() << "round " << round << ": read back version " << (found ? std::to_string(*found) : "none")
                          << " where " << reported << " was saved last";
            return;
        }
        saved = *found;
        RemoveAbandonedAsideFiles(DataRoot());
        if (const std::size_t left = LeftAfterCleanUp()) {
            ADD_FAILURE() << "round " << round << ": the clean-up left " << left << " files aside";
            return;
        }
        if (const std::optional<int> again = versions.readBack(); again != found) {
            ADD_FAILURE() << "round " << round << ": the clean-up lost version " << saved;
            return;
        }
    }
    if (versions.cutsWrites) {
        EXPECT_GT(cutShort, 0) << "no kill came in the middle of a save";
    }
}

}  // namespace tt::test
