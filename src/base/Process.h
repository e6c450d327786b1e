#pragma once

#include "base/Paths.h"
#include "base/Result.h"

#include <chrono>
#include <vector>

namespace tt {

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
    /// The exit code (128 + the number of a fatal signal), or nothing when it still runs after `timeout`.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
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
    std::optional<int> m_exitCode;
};

/// Copies a program, so that the copy can be started.
TT_API std::error_code CopyProgram(const Path& from, const Path& to);
/// The environment entry with which such a copy, wherever it lies, finds the program's libraries.
TT_API std::string LibrarySearchEntry();
TT_API bool IsAdministrator();

}  // namespace tt
