#include "TerminalProgram.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "base/Text.h"
#include "frameworkapi/framework/Environment.h"
#include "launcher/upgrade/api/UpgradeHandshake.h"
#include "support/main/Pace.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tt::test {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kLogFile = "log\\TradeTerm.log";

/// A word of /proc/N/stat: 3 is the state, 4 the parent.
std::string StatField(int id, int field)
{
    std::ifstream stat(Format("/proc/%d/stat", id));
    std::string line;
    std::getline(stat, line);
    // The name in parentheses may hold blanks.
    const auto words = Split(std::string_view(line).substr(line.rfind(')') + 1), " ");
    return field - 3 < static_cast<int>(words.size()) ? std::string(words[field - 3]) : std::string();
}

/// The processes that that one started and that still run or wait to be reaped.
std::vector<int> ChildrenOf(int parent)
{
    std::vector<int> children;
    std::error_code unreadable;
    for (const auto& process : std::filesystem::directory_iterator("/proc", unreadable)) {
        const int id = ToInt(process.path().filename().native());
        if (id > 0 && ToInt(StatField(id, 4)) == parent)
            children.push_back(id);
    }
    return children;
}

bool HasEnded(int id)
{
    const std::string state = StatField(id, 3);
    return state.empty() || state == "Z";
}

/// The terminal that holds its single-instance lock in this folder open. The launcher opens the lock's file too, for
/// a moment, to see whether a terminal runs.
int LockHolder(const Path& folder)
{
    const Path lock = std::filesystem::weakly_canonical(folder / Format("%s.lock", upgrade::TerminalMutex));
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        const int id = ToInt(process.path().filename().native());
        std::error_code unreadable;
        if (std::filesystem::read_symlink(process.path() / "exe", unreadable).filename() != "TradeTerm")
            continue;
        for (const auto& descriptor : std::filesystem::directory_iterator(process.path() / "fd", unreadable)) {
            if (std::filesystem::read_symlink(descriptor.path(), unreadable) == lock)
                return id;
        }
    }
    return 0;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    for (const auto end = std::chrono::steady_clock::now() + Paced(timeout); !done();) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

}  // namespace

TerminalProgram::TerminalProgram(Options options)
    : m_root(options.dataRoot.empty() ? DataRoot() : std::move(options.dataRoot))
{
    // A terminal that the launcher started becomes ours once the launcher has ended, so that its exit code is seen.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::filesystem::create_directories(m_root);
    const Path path = File(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI));
    IniFile settings = IniFile::LoadOrEmpty(path);
    settings.Set("Practice", "MarketOptions", options.marketOptions);
    settings.Set(kApplicationName, "QuoteServer", options.quoteServer);
    if (!options.password.empty())
        settings.Set("Practice", "Password", options.password);
    if (!options.userName.empty())
        settings.Set("Practice", "UserName", options.userName);
    for (const auto& [section, key, value] : options.settings)
        settings.Set(section, key, value);
    EXPECT_TRUE(settings.Save(path));
}

TerminalProgram::~TerminalProgram()
{
    if (IsRunning())
        Kill();
    ReapAdopted();
}

Path TerminalProgram::File(std::string_view stored) const
{
    return ResolvePath(m_root, stored).value_or(Path());
}

std::vector<std::string> TerminalProgram::Environment() const
{
    // Qt's own warnings about what the screenless platform cannot do would bury the test's output.
    return {"QT_LOGGING_RULES=*.warning=false", "TRADETERM_HOME=" + m_root.native()};
}

bool TerminalProgram::Start()
{
    m_logStart = FileSize(File(kLogFile)).value_or(0);
    m_foreignId = 0;
    auto started = Process::Start(ProgramFolder() / "TradeTerm", {.environment = Environment()});
    if (!started)
        return false;
    m_process.emplace(std::move(*started));
    return !Wait(300ms);
}

bool TerminalProgram::StartThroughLauncher()
{
    m_logStart = FileSize(File(kLogFile)).value_or(0);
    m_process.reset();
    const std::vector<int> before = ChildrenOf(getpid());
    auto launcher = Process::Start(ProgramFolder() / "TermLauncher", {.environment = Environment()});
    if (!launcher)
        return false;
    if (const std::optional<ExitCode> ended = launcher->Wait(30s); !ended || !*ended || **ended != 0)
        return false;
    // The launcher's copy of itself starts the terminal and ends once the user has logged in.
    const bool started =
        WaitFor([this] { return (m_foreignId = LockHolder(File("tmp"))) != 0; }, 30s) &&
        WaitFor([this] { return HasEnded(m_foreignId) || ToInt(StatField(m_foreignId, 4)) == getpid(); }, 60s) &&
        !HasEnded(m_foreignId);
    // The copy, and the updater that it starts as it ends, are ours now too.
    for (const int id : ChildrenOf(getpid())) {
        if (id != m_foreignId && std::ranges::find(before, id) == before.end())
            m_adopted.push_back(id);
    }
    std::erase_if(m_adopted, [](int id) { return waitpid(id, nullptr, WNOHANG) != 0; });
    return started;
}

bool TerminalProgram::WaitForLog(std::string_view text, int count)
{
    return WaitFor([&] { return Logged(text, count); }, 30s);
}

bool TerminalProgram::Logged(std::string_view text, int count) const
{
    const std::string log = Log();
    std::size_t at = 0;
    for (int found = 0; found < count; ++found, at += text.size()) {
        if ((at = FindText(log, text, at)) == std::string::npos)
            return false;
    }
    return true;
}

std::optional<int> TerminalProgram::Quit()
{
    if (!IsRunning())
        return Wait(0ms);
    AskToQuit();
    return Wait(60s);
}

void TerminalProgram::AskToQuit()
{
    kill(m_foreignId ? m_foreignId : m_process->Id(), SIGTERM);
}

void TerminalProgram::QuitAndKill(std::chrono::milliseconds delay)
{
    AskToQuit();
    std::this_thread::sleep_for(delay);
    Kill();
}

void TerminalProgram::Kill()
{
    const int terminal = m_foreignId ? m_foreignId : m_process->Id();
    // Stopped at once, as a kill would: finding its children takes a while, and a test may kill it mid-write. They,
    // such as the practice market's server, become ours as it ends.
    kill(terminal, SIGSTOP);
    std::ranges::copy(ChildrenOf(terminal), std::back_inserter(m_adopted));
    kill(terminal, SIGKILL);
    Wait(60s);
    ReapAdopted();
}

void TerminalProgram::ReapAdopted()
{
    // They end by themselves once the terminal has: the server as its input closes.
    for (const int id : std::exchange(m_adopted, {})) {
        if (!WaitFor([id] { return waitpid(id, nullptr, WNOHANG) != 0; }, 10s)) {
            kill(id, SIGKILL);
            waitpid(id, nullptr, 0);
        }
    }
}

bool TerminalProgram::IsRunning()
{
    if (m_foreignId)
        return !HasEnded(m_foreignId);
    return m_process && m_process->IsRunning();
}

std::optional<int> TerminalProgram::Wait(std::chrono::milliseconds timeout)
{
    if (!m_foreignId) {
        const std::optional<ExitCode> ended = m_process ? m_process->Wait(Paced(timeout)) : std::nullopt;
        if (ended && !*ended)
            ADD_FAILURE() << ToUtf8(ended->Reason());
        return ended && *ended ? std::optional<int>(**ended) : std::nullopt;
    }
    int status = 0;
    std::optional<int> code;
    WaitFor(
        [&] {
            if (waitpid(m_foreignId, &status, WNOHANG) == m_foreignId)
                code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return code.has_value();
        },
        timeout);
    return code;
}

std::string TerminalProgram::Log() const
{
    const auto size = FileSize(File(kLogFile)).value_or(0);
    const auto bytes = ReadFileRange(File(kLogFile), m_logStart, size > m_logStart ? size - m_logStart : 0);
    return bytes ? FromUtf8({reinterpret_cast<const char*>(bytes->data()), bytes->size()}) : std::string();
}

int UnusedPort()
{
    // A port that the system hands out would do only for a moment: tests that run beside this one take such ports for
    // their servers and connections. One below that range stays free for as long as this test needs it.
    int lowestEphemeral = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> lowestEphemeral;
    constexpr int kLowest = 10000;
    const int span = std::max(lowestEphemeral - kLowest, 1);
    for (int tried = 0; tried < span; ++tried) {
        const int port = kLowest + (getpid() + tried) % span;
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{.sin_family = AF_INET,
                            .sin_port = htons(static_cast<std::uint16_t>(port)),
                            .sin_addr = {htonl(INADDR_LOOPBACK)},
                            .sin_zero = {}};
        const bool free = bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(socket);
        if (free)
            return port;
    }
    ADD_FAILURE() << "no free port below " << lowestEphemeral;
    return 0;
}

}  // namespace tt::test
