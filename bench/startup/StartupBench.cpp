// How long the terminal takes to show live quotes when it starts on a data root that it has used before, against
// the start of a bare Qt window that draws one Chinese text. Both are whole programs, and each is seen to paint:
// the terminal notes in its log when its quote list first shows quotes, the bare window appends a line to a file.

#include "base/Files.h"
#include "base/Paths.h"
#include "base/Process.h"
#include "base/Text.h"
#include "harness/Bench.h"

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
    // The terminal's practice server ends with the pipe that this closes.
    process->Kill();
    process->Wait(10s);
    std::this_thread::sleep_for(500ms);
    return took.count();
}

const Benchmark startup("startup", [] {
    const Program terminal{ProgramFolder() / "TradeTerm", {}, DataPath("log\\TradeTerm.log"), ToUtf8("报价列表显示了")};
    const Program window{ProgramFolder() / "bench_startup_window",
                         {PathText(DataPath("painted.txt"))},
                         DataPath("painted.txt"),
                         "painted"};
    // The first start fills the empty data root: code tables, the class files, the user's folder.
    TimeUntilPainted(terminal, kSettling);
    Measurement best{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), "ms"};
    for (int turn = 0; turn < kStarts; ++turn) {
        best.ours = std::min(best.ours, TimeUntilPainted(terminal));
        best.floor = std::min(best.floor, TimeUntilPainted(window));
    }
    return best;
});

}  // namespace
}  // namespace tt::bench
