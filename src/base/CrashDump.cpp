/*
 * Writes a small text dump when the process dies of a fatal signal: the signal's number, the call
 * stack and the memory map. Install() runs once and prepares the file path, the time zone offset
 * and the unwinder. OnCrash() then only fills in the time stamp, writes the file and raises the
 * signal again.
 */
#include "base/CrashDump.h"

#include "base/Calendar.h"
#include "base/Paths.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <csignal>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace tt {
namespace {

// The handler may not allocate or lock, so all that it needs is prepared here.
constexpr std::string_view kExtension = ".dmp";
constexpr std::size_t kStampDigits = 14;
constexpr int kMostFrames = 128;
char dumpPath[PATH_MAX];
char* stampInPath = nullptr;
long secondsEastOfGreenwich = 0;

void Write(int file, std::string_view text)
{
    [[maybe_unused]] const auto written = write(file, text.data(), text.size());
}

void WriteMemoryMap(int file)
{
    const int map = open("/proc/self/maps", O_RDONLY);
    char buffer[1024];
    // A failed open ends the loop at once, as reading from -1 gives an error. The map shows where
    // each module was loaded, which the stack's addresses need to be matched to code.
    for (ssize_t size; (size = read(map, buffer, sizeof buffer)) > 0;)
        Write(file, {buffer, static_cast<std::size_t>(size)});
    close(map);
}

void OnCrash(int signal)
{
    const std::time_t now = std::time(nullptr) + secondsEastOfGreenwich;
    const DateTime local{DaysToDate(static_cast<int>(now / SecondsPerDay)),
                         SecondsToTime(static_cast<int>(now % SecondsPerDay))};
    // A stamp yyyymmddhhmmss fills its 14 characters exactly, between the program's path and the
    // extension already in place.
    std::to_chars(stampInPath, stampInPath + kStampDigits, local.Stamp());

    if (const int file = open(dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600); file >= 0) {
        char number[8];
        Write(file, "signal ");
        Write(file, {number, std::to_chars(number, std::end(number), signal).ptr});
        Write(file, "\n");
        void* frames[kMostFrames];
        backtrace_symbols_fd(frames, backtrace(frames, kMostFrames), file);
        WriteMemoryMap(file);
        close(file);
    }
    // The signal stays blocked while its handler runs, so it takes effect as this function
    // returns.
    raise(signal);  // the handler has been reset: this ends the process
}

void Install()
{
    const std::string program = ProgramFile().string();
    // `>=` leaves room for the closing zero. With a longer path no handler is installed.
    if (program.size() + kStampDigits + kExtension.size() >= sizeof dumpPath)
        return;
    stampInPath = std::ranges::copy(program, dumpPath).out;
    std::ranges::copy(kExtension, stampInPath + kStampDigits);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Taken here because localtime_r() may lock or allocate, which the handler must not.
    secondsEastOfGreenwich = local.tm_gmtoff;
    void* frame = nullptr;
    backtrace(&frame, 1);  // the first call loads the unwinder

    for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
        struct sigaction action {};
        // A signal that already has a handler, or is ignored, is left alone.
        if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler != SIG_DFL)
            continue;
        action.sa_handler = OnCrash;
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

void InstallCrashDumpFilter()
{
    static std::once_flag installed;
    std::call_once(installed, Install);
}

}  // namespace tt
