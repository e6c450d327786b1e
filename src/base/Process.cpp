#include "base/Process.h"

#include "base/Format.h"
#include "base/Text.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tt {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr int NoChannel = -1;

std::vector<std::string> EnvironmentWith(std::vector<std::string> entries)
{
    for (char** inherited = environ; *inherited; ++inherited) {
        const std::string_view entry = *inherited;
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        if (std::ranges::none_of(entries, [name](const std::string& given) { return given.starts_with(name); }))
            entries.emplace_back(entry);
    }
    return entries;
}

std::vector<char*> NullTerminated(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

Result<Process> Process::Start(const Path& program, const Options& options)
{
    std::vector<std::string> arguments = options.arguments;
    arguments.insert(arguments.begin(), program);
    std::vector<std::string> environment = EnvironmentWith(options.environment);

    // A socket rather than two pipes: writing to a program that has ended is then an error and not a signal.
    int channel[2] = {NoChannel, NoChannel};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.piped && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) == 0) {
        posix_spawn_file_actions_adddup2(&actions, channel[1], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    }
    // The program gets its standard streams and nothing else of ours. A pipe that a library opens without closing it
    // on start would stay open in the program for as long as it runs, and whoever reads that pipe would wait for it:
    // the message bus's start of its own service, on a desktop without one, held the window thread until the practice
    // server ended.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t id = 0;
    const int error = posix_spawn(&id, program.c_str(), &actions, nullptr, NullTerminated(arguments).data(),
                                  NullTerminated(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    if (channel[1] != NoChannel)
        close(channel[1]);

    Process process(id, channel[0]);
    if (error != 0)
        return Failure{Format("无法启动“%s”：%s", PathText(program), FromUtf8(std::generic_category().message(error)))};
    return process;
}

Process::Process(Process&& other) noexcept
    : m_id(other.m_id), m_channel(std::exchange(other.m_channel, NoChannel)), m_unread(std::move(other.m_unread)),
      m_exitCode(other.m_exitCode)
{
}

Process::~Process()
{
    if (m_channel != NoChannel)
        close(m_channel);
}

bool Process::IsRunning()
{
    if (m_exitCode)
        return false;
    int status = 0;
    pid_t reaped = 0;
    do
        reaped = waitpid(m_id, &status, WNOHANG);
    while (reaped < 0 && errno == EINTR);
    if (reaped == m_id)
        m_exitCode = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    else if (reaped < 0)
        // Its status went to another waiter, or was never ours to take: it has ended, with a code nobody can tell.
        m_exitCode =
            Failure{Format("无法得知进程%d的退出码：%s", m_id, FromUtf8(std::generic_category().message(errno)))};
    return !m_exitCode;
}

std::optional<ExitCode> Process::Wait(milliseconds timeout)
{
    const auto deadline = steady_clock::now() + timeout;
    while (IsRunning() && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(2));
    return m_exitCode;
}

void Process::Kill()
{
    if (IsRunning())
        kill(m_id, SIGKILL);
    Wait(std::chrono::seconds(5));
}

std::optional<std::string> Process::ReadLine(milliseconds timeout)
{
    const auto deadline = steady_clock::now() + timeout;
    std::size_t end = 0;
    while ((end = m_unread.find('\n')) == std::string::npos) {
        const auto left = std::chrono::ceil<milliseconds>(deadline - steady_clock::now());
        pollfd output{m_channel, POLLIN, 0};
        const int ready = poll(&output, 1, static_cast<int>(std::max<milliseconds::rep>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        char buffer[4096];
        const ssize_t count = ready > 0 ? read(m_channel, buffer, sizeof buffer) : 0;
        if (count <= 0)
            return std::nullopt;
        m_unread.append(buffer, count);
    }
    std::string line = m_unread.substr(0, end);
    m_unread.erase(0, end + 1);
    return line;
}

void Process::CloseInput()
{
    shutdown(m_channel, SHUT_WR);
}

std::error_code CopyProgram(const Path& from, const Path& to)
{
    // Removed first: a leftover that is read-only, or still running, cannot be written over.
    std::error_code error;
    std::filesystem::remove(to, error);
    std::filesystem::copy_file(from, to, error);
    return error;
}

std::string LibrarySearchEntry()
{
    const char* inherited = std::getenv("LD_LIBRARY_PATH");
    return "LD_LIBRARY_PATH=" + ProgramFolder().string() +
           (inherited && *inherited ? ':' + std::string(inherited) : "");
}

bool IsAdministrator()
{
    return geteuid() == 0;
}

void RunThisThreadWhenIdle()
{
    // The thread alone: on Linux the scheduler's calls name the calling thread by 0. Where the idle class is refused,
    // the lowest of the usual priorities is nearly as good.
    const sched_param unused{};
    if (sched_setscheduler(0, SCHED_IDLE, &unused) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}

void RunThisThreadBehind()
{
    // A batch thread is never woken into another's place: the scheduler lets it in at the next tick.
    const sched_param unused{};
    sched_setscheduler(0, SCHED_BATCH, &unused);
}

}  // namespace tt
