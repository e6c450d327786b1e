#pragma once

// A file whose read waits, as a read waits for a busy disk: a pipe stands at its path, and whoever opens it to read
// waits for a writer. Released, the pipe lets its readers go with nothing read (an empty file), and each that comes
// later, until it goes; at the latest after a while, so that a read made on the test's own thread ends too, and the
// test fails rather than hangs. A reader that opened the pipe just before the real file was put back in its place
// is let go too.

#include "base/Paths.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace tt::test {

class WaitingFile {
public:
    explicit WaitingFile(Path path, std::chrono::milliseconds longest = std::chrono::seconds(2))
        : m_path(std::move(path))
    {
        std::filesystem::create_directories(m_path.parent_path());
        std::filesystem::remove(m_path);
        m_made = mkfifo(m_path.c_str(), 0600) == 0;
        // Held by a handle that neither reads nor writes, the pipe is found again once its path names another file.
        m_pipe = m_made ? open(m_path.c_str(), O_PATH | O_CLOEXEC) : -1;
        m_letter = std::jthread([this, longest, let = m_let.get_future()](const std::stop_token& stop) {
            let.wait_for(longest);
            const std::string pipe = "/proc/self/fd/" + std::to_string(m_pipe);
            // Refused while nobody has the pipe open to read.
            while (!stop.stop_requested() && m_pipe >= 0) {
                if (const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
                    close(writer);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~WaitingFile()
    {
        Release();
        m_letter.request_stop();
        m_letter.join();
        if (m_pipe >= 0)
            close(m_pipe);
    }
    WaitingFile(const WaitingFile&) = delete;
    WaitingFile& operator=(const WaitingFile&) = delete;

    bool Made() const { return m_made; }

    /// Lets every reader go, from now on.
    void Release()
    {
        if (!std::exchange(m_released, true))
            m_let.set_value();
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
    Path m_path;
    bool m_made = false;
    bool m_released = false;
    int m_pipe = -1;
    std::promise<void> m_let;
    /// Last, so that it stops first.
    std::jthread m_letter;
};

}  // namespace tt::test
