#pragma once

// A file whose read waits, as a read waits for a busy disk: a pipe stands at its path, and whoever opens it to read
// waits for a writer. Released, the pipe lets its readers go with nothing read (an empty file), and each that comes
// later, for as long as the process lives; at the latest after a while, so that a read made on the test's own thread
// ends too, and the test fails rather than hangs.
//
// A read looks the path up before it waits at the pipe, and a loaded machine may hold it up in between: it can find
// the pipe just before the real file is put back in its place, and reach it only once the test has gone on. So the
// pipes are never given up: a thread of the process keeps letting their readers go after the waiting file is gone.

#include "base/Paths.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tt::test {

namespace detail {

/// The process's pipes, each held by a handle that neither reads nor writes, so that it is found again once its path
/// names another file. Never destroyed, and its thread never joined: a reader may come to a pipe while the process
/// ends, and a child forked from the process has no such thread to wait for.
class PipeKeeper {
public:
    using Clock = std::chrono::steady_clock;

    static PipeKeeper& Shared()
    {
        static PipeKeeper* const keeper = new PipeKeeper;
        return *keeper;
    }

    /// Keeps the pipe at `path`, whose readers go from `letGo` on: the handle, -1 when it cannot be held.
    int Keep(const Path& path, Clock::time_point letGo)
    {
        const int pipe = open(path.c_str(), O_PATH | O_CLOEXEC);
        if (pipe < 0)
            return -1;
        {
            const std::scoped_lock lock(m_mutex);
            m_pipes.push_back({pipe, letGo});
            if (!std::exchange(m_letting, true))
                std::thread([this] { LetReadersGo(); }).detach();
        }
        m_changed.notify_one();
        return pipe;
    }

    /// The pipe's readers go from now on.
    void LetGo(int pipe)
    {
        {
            const std::scoped_lock lock(m_mutex);
            const auto kept = std::ranges::find(m_pipes, pipe, &Kept::pipe);
            if (kept == m_pipes.end())
                return;
            kept->letGo = std::min(kept->letGo, Clock::now());
        }
        m_changed.notify_one();
    }

private:
    struct Kept {
        int pipe;
        Clock::time_point letGo;  ///< and, from then on, when a reader last went
    };

    PipeKeeper() = default;
    ~PipeKeeper() = delete;

    void LetReadersGo()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            Clock::time_point next = Clock::time_point::max();
            for (Kept& kept : m_pipes) {
                const Clock::time_point now = Clock::now();
                if (kept.letGo > now) {
                    next = std::min(next, kept.letGo);
                    continue;
                }
                // Refused while nobody has the pipe open to read; a reader that waits in the opening goes.
                const std::string opened = "/proc/self/fd/" + std::to_string(kept.pipe);
                if (const int writer = open(opened.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0) {
                    close(writer);
                    kept.letGo = now;
                }
                // A pipe that nobody came to for a second is looked at less often: a late reader waits a little.
                using std::chrono::milliseconds;
                next = std::min(
                    next, now + (now - kept.letGo < std::chrono::seconds(1) ? milliseconds(5) : milliseconds(100)));
            }
            m_changed.wait_until(lock, next);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Kept> m_pipes;
    bool m_letting = false;
};

}  // namespace detail

class WaitingFile {
public:
    explicit WaitingFile(const Path& path, std::chrono::milliseconds longest = std::chrono::seconds(2))
    {
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::remove(path);
        if (mkfifo(path.c_str(), 0600) == 0)
            m_pipe = detail::PipeKeeper::Shared().Keep(path, detail::PipeKeeper::Clock::now() + longest);
    }
    /// The pipe goes on letting its readers go, at its path until the test takes it away, and after.
    ~WaitingFile() { Release(); }
    WaitingFile(const WaitingFile&) = delete;
    WaitingFile& operator=(const WaitingFile&) = delete;

    bool Made() const { return m_pipe >= 0; }

    /// Lets every reader go, from now on.
    void Release()
    {
        if (m_pipe >= 0)
            detail::PipeKeeper::Shared().LetGo(m_pipe);
    }

    /// Whether a thread of this process waits in the opening of a pipe, for a writer.
    static bool SomeoneWaits()
    {
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::ifstream wchan(task.path() / "wchan");
            if (std::string where; std::getline(wchan, where) && where == "wait_for_partner")
                return true;
        }
        return false;
    }

private:
    int m_pipe = -1;
};

}  // namespace tt::test
