// How long the terminal takes to show live quotes when it starts on a data root that it has used before, against
// the start of a bare Qt window that draws one Chinese text. Both are whole programs, and each is seen to paint:
// the terminal notes in its log when its quote list first shows quotes, the bare window appends a line to a file.
// "startup" starts the practice market with the terminal, as a new user has it; "startup-server-up" finds a quote
// server already running, as a vendor's would be, so that it times the terminal alone.

#include "base/Files.h"
#include "base/IniFile.h"
#include "base/Paths.h"
#include "base/Process.h"
#include "base/Text.h"
#include "harness/Bench.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace tt::bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kStarts = 5;
constexpr auto kPatience = 120s;
/// What the first start may still be storing after its quotes have appeared.
constexpr auto kSettling = 5s;

struct Program {
    Path file;
    std::vector<std::string> arguments;
    /// The file that it reports to, and the text that says it has painted.
    Path report;
    std::string painted;
};

[[noreturn]] void Fail(std::string_view why)
{
    std::fprintf(stderr, "startup: %s\n", ToUtf8(why).c_str());
    std::exit(EXIT_FAILURE);
}

bool Reports(const Program& program, std::uint64_t from)
{
    const std::uint64_t size = FileSize(program.report).value_or(0);
    if (size <= from)
        return false;
    const auto tail = ReadFileRange(program.report, from, size - from);
    return tail && std::string_view(reinterpret_cast<const char*>(tail->data()), tail->size()).find(program.painted) !=
                       std::string_view::npos;
}

/// Milliseconds from starting the program until it reports that it has painted; it is ended then, after `linger`.
double TimeUntilPainted(const Program& program, std::chrono::milliseconds linger = {})
{
    const std::uint64_t from = FileSize(program.report).value_or(0);
    const auto start = Clock::now();
    auto process = Process::Start(program.file, {.arguments = program.arguments});
    if (!process)
        Fail(process.Reason());
    while (!Reports(program, from)) {
        if (!process->IsRunning())
            Fail(PathText(program.file.filename()) + " ended before it painted");
        if (Clock::now() - start > kPatience) {
            process->Kill();
            Fail(PathText(program.file.filename()) + " has not painted in time");
        }
        std::this_thread::sleep_for(1ms);
    }
    const std::chrono::duration<double, std::milli> took = Clock::now() - start;
    std::this_thread::sleep_for(linger);
    // Asked to end as by the desktop, the terminal saves what it would save when the user quits.
    kill(process->Id(), SIGTERM);
    if (!process->Wait(30s)) {
        process->Kill();
        Fail(PathText(program.file.filename()) + " did not end when asked to");
    }
    std::this_thread::sleep_for(500ms);
    return took.count();
}

Measurement TimeSecondStarts()
{
    const Program terminal{ProgramFolder() / "TradeTerm", {}, DataPath("log\\TradeTerm.log"), ToUtf8("报价列表显示了")};
    const Program window{ProgramFolder() / "bench_startup_window",
                         {PathText(DataPath("painted.txt"))},
                         DataPath("painted.txt"),
                         "painted"};
    // The first start fills the empty data root: code tables, the day's quotes, the class files, the user's folder.
    TimeUntilPainted(terminal, kSettling);
    return BestOf(kStarts, [&] {
        const double ours = TimeUntilPainted(terminal);
        return Measurement{ours, TimeUntilPainted(window), "ms"};
    });
}

const Benchmark startup("startup", TimeSecondStarts);

const Benchmark serverUp("startup-server-up", [] {
    auto server = Process::Start(ProgramFolder() / "PracticeServer", {.piped = true});
    if (!server)
        Fail(server.Reason());
    std::optional<std::string> port;
    while (!port) {
        const auto line = server->ReadLine(30s);
        if (!line)
            Fail("the practice server did not start");
        if (line->starts_with("port "))
            port = line->substr(5);
    }
    if (const Status set = IniFile::Update(DataPath("TradeTerm.ini"), "TradeTerm", "QuoteServer", "127.0.0.1:" + *port);
        !set)
        Fail(set.Reason());
    // Its market is made at the first connection, which the first start makes.
    const Measurement measured = TimeSecondStarts();
    server->CloseInput();
    server->Wait(10s);
    return measured;
});

}  // namespace
}  // namespace tt::bench
