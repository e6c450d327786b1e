#include "support/saves/KilledSaves.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "base/WriteBehind.h"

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

/// What a saving child tells the parent through a pipe: that it has started, and the start and the end of each save.
/// What the parent reads instead when the child has ended without telling more, or has told nothing in time, is
/// `Ended` or `Hung`.
struct Told {
    enum Step : int { Started, Begun, Saved, Ended, Hung };
    Step step = Ended;
    int version = 0;
};
/// In a test program started anew to save: "from last pipe", the versions to save and where to tell of them.
constexpr const char* kSavingTask = "TT_SAVING_CHILD";

/// Saves from version `from` on, telling the pipe `report` of each; after version `last`, when it is not 0, the
/// child ends killed as the others are: the thread checker's exit would report the threads that the parent had
/// started and not yet joined, which this copy of it cannot join, as leaked.
[[noreturn]] void Save(const SavedVersions& versions, int from, int last, int report)
{
    // A parent that fails in the middle of a round takes its child with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // One word a write, far below what a pipe writes whole.
    const auto tell = [report](Told::Step step, int version) {
        const Told told{step, version};
        static_cast<void>(write(report, &told, sizeof told));
    };
    tell(Told::Started, 0);
    for (int version = from;; ++version) {
        tell(Told::Begun, version);
        versions.save(version);
        tell(Told::Saved, version);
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

/// The next word that the child tells; `Ended` once it has ended without telling one, `Hung` when it tells nothing
/// within `limit`.
Told NextTold(int report, std::chrono::microseconds limit)
{
    pollfd waiting{.fd = report, .events = POLLIN};
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
    const timespec wait{.tv_sec = seconds.count(),
                        .tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(limit - seconds).count()};
    int ready = 0;
    while ((ready = ppoll(&waiting, 1, &wait, nullptr)) < 0 && errno == EINTR) {
    }
    if (ready == 0)
        return {Told::Hung};
    Told told;
    return ready > 0 && read(report, &told, sizeof told) == sizeof told ? told : Told{Told::Ended};
}

/// A child killed, and what it told until then.
struct Killed {
    int lastSaved = 0;      ///< the last version that it told saved, or the one before its first when it saved none
    bool inSave = false;    ///< whether it had begun a save that it did not tell done
    bool byItself = false;  ///< whether it ended of its own, by another signal or an exit, rather than by the kill
};

/// Kills a child and reads what it told after `told`, the last word that the parent read.
Killed Kill(const SavingChild& child, int before, Told told, std::chrono::milliseconds limit)
{
    kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    Killed killed{.lastSaved = before, .byItself = !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL};
    for (; told.step != Told::Ended && told.step != Told::Hung; told = NextTold(child.report, limit)) {
        if (told.step == Told::Saved)
            killed.lastSaved = told.version;
        killed.inSave = told.step == Told::Begun;
    }
    close(child.report);
    return killed;
}

/// How long a child's first save took when it was last seen whole, which may set the module up as well, and how long
/// a later one took: kills fall within a part of that time from the start of a save, whatever the load on the machine.
class SaveTimes {
public:
    /// A later save counts as short until one is seen whole: a kill that comes early in a save still comes in it.
    explicit SaveTimes(std::chrono::microseconds first) : m_first(first) {}

    std::chrono::microseconds Of(bool first) const { return first ? m_first : m_later; }
    void Took(bool first, std::chrono::microseconds time) { (first ? m_first : m_later) = time; }

private:
    std::chrono::microseconds m_first, m_later{100};
};

std::chrono::microseconds Since(std::chrono::steady_clock::time_point began)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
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

Kills KillWhileSaving(const SavedVersions& versions, int rounds)
{
    // What a read leaves to the writer behind, a store that closes as an errand among it, ends before the next child
    // opens the file: the test's own process keeps no file or store open that a child would share.
    const auto readBack = [&] {
        std::optional<int> found = versions.readBack();
        WriteBehind::Shared().Flush();
        return found;
    };
    if (const char* task = std::getenv(kSavingTask)) {
        int from = 0, last = 0, report = -1;
        if (std::sscanf(task, "%d %d %d", &from, &last, &report) == 3)
            Save(versions, from, last, report);
        ADD_FAILURE() << "a saving child cannot read its task " << task;
        return {};
    }
    // The first version too is saved by a child, which then ends: the test's own process keeps no open file or store
    // that a child would share.
    const std::optional<SavingChild> first = StartSaving(versions, 1, 1);
    if (!first) {
        ADD_FAILURE() << "no saving child";
        return {};
    }
    const Told firstStart = NextTold(first->report, versions.hungAfter);
    const Told firstBegun = firstStart.step == Told::Started ? NextTold(first->report, versions.hungAfter) : firstStart;
    const auto began = std::chrono::steady_clock::now();
    const Told firstSave = firstBegun.step == Told::Begun ? NextTold(first->report, versions.hungAfter) : firstBegun;
    SaveTimes times(std::max(Since(began), std::chrono::microseconds(100)));
    Kill(*first, 0, {Told::Ended}, versions.hungAfter);
    if (firstSave.step == Told::Hung) {
        ADD_FAILURE() << "the first saving child hung "
                      << (firstStart.step == Told::Hung ? "before it started" : "in its save") << ", told nothing for "
                      << versions.hungAfter.count() << " ms, and was killed";
        return {};
    }
    if (firstSave.step != Told::Saved) {
        ADD_FAILURE() << (firstStart.step == Told::Started ? "the first saving child ended before its save"
                                                           : "no saving child started");
        return {};
    }
    if (readBack() != 1) {
        ADD_FAILURE() << "the first version does not read back";
        return {};
    }
    // Each kill falls in one of the first three saves of its child, at a moment after that save began of up to a
    // little more than such a save took last, the save of its first version setting the module up as well.
    std::mt19937 dice(rounds);
    std::uniform_int_distribution<int> savesBefore(0, 2);
    std::uniform_real_distribution<double> partOfASave(0, 1.25);

    int saved = 1;
    Kills kills;
    // A save that writes for a small part of its time may see no kill of its rounds cut a write short, nor its test
    // what it must see cut: the rounds go on, up to four times as many, until they have.
    const auto goesOn = [&](int round) {
        const bool cutEnough =
            (!versions.cutsWrites || kills.inWrites > 0) && (!versions.cutShort || versions.cutShort());
        return round < rounds || (!cutEnough && round < 4 * rounds);
    };
    for (int round = 0; goesOn(round); ++round) {
        const std::optional<SavingChild> child = StartSaving(versions, saved + 1, 0);
        if (!child) {
            ADD_FAILURE() << "round " << round << ": no saving child";
            return kills;
        }
        const int cutVersion = saved + 1 + savesBefore(dice);
        Told told = NextTold(child->report, versions.hungAfter);
        const bool started = told.step == Told::Started;
        auto saveBegan = std::chrono::steady_clock::now();
        int lastSaved = saved;
        const auto next = [&](std::chrono::microseconds limit) {
            told = NextTold(child->report, limit);
            if (told.step == Told::Begun) {
                saveBegan = std::chrono::steady_clock::now();
            } else if (told.step == Told::Saved) {
                times.Took(told.version == saved + 1, Since(saveBegan));
                lastSaved = told.version;
            }
        };
        while (started && told.step != Told::Ended && told.step != Told::Hung &&
               (told.step != Told::Begun || told.version != cutVersion))
            next(versions.hungAfter);
        // The kill comes at its moment, or as the child begins a second save after the one it was meant for: a
        // machine that is quicker than a moment ago lets a child save no more than a few versions, as a user's
        // positions are few.
        if (told.step == Told::Begun) {
            const auto killAt = saveBegan + std::chrono::duration_cast<std::chrono::microseconds>(
                                                partOfASave(dice) * times.Of(cutVersion == saved + 1));
            while (told.step != Told::Ended && told.step != Told::Hung &&
                   !(told.step == Told::Begun && told.version >= cutVersion + 2))
                next(std::max(
                    std::chrono::duration_cast<std::chrono::microseconds>(killAt - std::chrono::steady_clock::now()),
                    std::chrono::microseconds(0)));
            if (told.step == Told::Hung)
                told = {Told::Begun, lastSaved + 1};  // the moment came within that save
        }
        const Killed killed = Kill(*child, lastSaved, told, versions.hungAfter);
        if (told.step == Told::Hung) {
            ADD_FAILURE() << "round " << round << ": the saving child hung "
                          << (started ? Format("in its save of version %d", killed.lastSaved + 1)
                                      : std::string("before it started"))
                          << ", told nothing for " << versions.hungAfter.count() << " ms, and was killed";
            return kills;
        }
        if (!started || killed.byItself) {
            ADD_FAILURE() << "round " << round << ": the saving child "
                          << (started ? Format("ended by itself after version %d", killed.lastSaved)
                                      : std::string("did not start"));
            return kills;
        }
        kills.inWrites += !AsideFiles().empty();
        kills.inLaterSaves += killed.inSave && killed.lastSaved > saved;

        // The last version reported saved, or the next one when the kill came between its save and its report.
        const int reported = killed.lastSaved;
        const std::optional<int> found = readBack();
        if (!found || *found < reported || *found > reported + 1) {
            ADD_FAILURE() << "round " << round << ": read back version " << (found ? std::to_string(*found) : "none")
                          << " where " << reported << " was saved last";
            return kills;
        }
        saved = *found;
        RemoveAbandonedAsideFiles(DataRoot());
        if (const std::size_t left = LeftAfterCleanUp()) {
            ADD_FAILURE() << "round " << round << ": the clean-up left " << left << " files aside";
            return kills;
        }
        if (const std::optional<int> again = readBack(); again != found) {
            ADD_FAILURE() << "round " << round << ": the clean-up lost version " << saved;
            return kills;
        }
    }
    if (versions.cutsWrites) {
        EXPECT_GT(kills.inWrites, 0) << "no kill came in the middle of a save";
    }
    return kills;
}

}  // namespace tt::test
