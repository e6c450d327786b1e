#pragma once

#include "base/Paths.h"
#include "base/Result.h"

#include <chrono>
#include <vector>

namespace tt {

/// How a program ended: its exit code (128 + the number of a fatal signal), or a Failure when the code is lost, as
/// when another waiter of this process took it first.
using ExitCode = Result<int>;

/// Another program, started without a shell. It runs on when this object goes, unless it ends with its input.
class TT_API Process {
public:
    struct Options {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;  ///< "NAME=value", over the inherited ones
        bool piped = false;                    ///< its standard input and output lead to this object
    };

    static Result<Process> Start(const Path& program, const Options& options);
    static Result<Process> Start(const Path& program) { return Start(program, {}); }
    Process(Process&& other) noexcept;
    ~Process();

    int Id() const { return m_id; }
    bool IsRunning();
    /// How it ended, or nothing when it still runs after `timeout`.
    std::optional<ExitCode> Wait(std::chrono::milliseconds timeout);
    /// Ends it at once, with no chance to save.
    void Kill();

    /// The next line of a piped program's output; nothing at its end or after `timeout`.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    void CloseInput();

private:
    Process(int id, int channel) : m_id(id), m_channel(channel) {}

    int m_id;
    int m_channel;
    std::string m_unread;
    std::optional<ExitCode> m_exitCode;
};

/// Copies a program, so that the copy can be started.
TT_API std::error_code CopyProgram(const Path& from, const Path& to);
/// The environment entry with which such a copy, wherever it lies, finds the program's libraries.
TT_API std::string LibrarySearchEntry();
TT_API bool IsAdministrator();
/// Lets the calling thread run only while the processors have nothing else to do, for work that nobody waits for.
TT_API void RunThisThreadWhenIdle();
/// Lets the calling thread take its share of the processors but take none from another thread as it wakes, for a
/// worker that the window thread hands work to: on a busy machine the worker would take the window thread's processor
/// at once, and the window thread then waited behind whatever else waited for that processor.
TT_API void RunThisThreadBehind();

}  // namespace tt
