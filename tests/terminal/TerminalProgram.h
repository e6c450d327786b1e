#pragma once

#include "base/Paths.h"
#include "base/Process.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tt::test {

/// The terminal as a user runs it: the program TradeTerm with all its plug-ins, in a process of its own, on the test's
/// data root and without a display. What it did is read from its log.
class TerminalProgram {
public:
    struct Options {
        /// For the practice market that the terminal starts; a small one keeps tests quick.
        std::string marketOptions = "--stocks 200";
        /// "host:port" of a quote server that the test runs itself, such as another terminal's relay.
        std::string quoteServer = {};
        /// A data root of its own, for a second terminal beside one that the test runs; empty for the test's.
        Path dataRoot = {};
        /// The password of its practice user, which it also gives a relay; empty for the practice's own.
        std::string password = {};
        /// The name of its practice user; empty for the practice's own.
        std::string userName = {};
        /// Further settings of its own: section, key and value.
        std::vector<std::array<std::string, 3>> settings = {};
    };

    explicit TerminalProgram(Options options);
    /// Kills a terminal that still runs.
    ~TerminalProgram();

    /// Starts it; false when it does not start or ends at once.
    [[nodiscard]] bool Start();
    /// Starts it as a user does, through the launcher, and finds the terminal that the launcher started.
    [[nodiscard]] bool StartThroughLauncher();
    /// What it logs once the quote list shows quotes.
    static constexpr std::string_view kQuotesShown = "报价列表显示了";
    /// Waits until the quote list shows quotes.
    [[nodiscard]] bool WaitForQuotes() { return WaitForLog(kQuotesShown); }
    /// Waits until the log of this run holds the text `count` times.
    [[nodiscard]] bool WaitForLog(std::string_view text, int count = 1);
    /// Whether it holds it now: for a test that must go on running its own windows while it waits.
    bool Logged(std::string_view text, int count = 1) const;

    /// Asks it to end, as the desktop does at log-out. Its exit code, or nothing when it hangs.
    std::optional<int> Quit();
    /// The same, without waiting for it to end.
    void AskToQuit();
    /// The same, but killed without a chance to save once `delay` has passed.
    void QuitAndKill(std::chrono::milliseconds delay);
    /// Ends it at once.
    void Kill();
    bool IsRunning();

    /// What this run logged so far, as GBK.
    std::string Log() const;
    /// A stored path below its data root.
    Path File(std::string_view stored) const;

private:
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    std::vector<std::string> Environment() const;
    /// Waits for the orphans that this program took over, and ends those that outlive the wait.
    void ReapAdopted();

    Path m_root;
    std::optional<Process> m_process;
    /// Of a terminal that the launcher started, which is no child of ours.
    int m_foreignId = 0;
    /// The terminal's and the launcher's children that became ours as their parent ended: nobody else waits for them.
    std::vector<int> m_adopted;
    std::uint64_t m_logStart = 0;
};

/// A port on which nobody listens, and that the system gives no other socket meanwhile.
int UnusedPort();

}  // namespace tt::test
