// Pings a window the way a window manager asks whether a program hangs (_NET_WM_PING), for as long as it is told, and
// prints the longest wait for an answer of each period and of the whole run, in milliseconds, and each long wait with
// the second of the run at which it began, after a first line with the monotonic clock's second at its start. A Qt
// program answers on its window thread, so the wait is how long that thread was busy. A wait is long from LONG
// milliseconds (30).
//
//     soak_window_ping WINDOW SECONDS [PERIOD [LONG]]

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kGap = 10ms;
constexpr auto kGiveUp = 30s;
/// A wait this long is noted by itself, unless told otherwise.
constexpr double kLongWait = 30;

struct Pinger {
    Display* display;
    Window window;
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    long serial = 0;

    void Send()
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(ping);
        event.xclient.data.l[1] = ++serial;
        event.xclient.data.l[2] = static_cast<long>(window);
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }

    /// Waits for the answer to the last ping; false when none came.
    bool AwaitAnswer(Clock::time_point deadline)
    {
        while (Clock::now() < deadline) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == ClientMessage && event.xclient.message_type == protocols &&
                    static_cast<Atom>(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == serial)
                    return true;
            }
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 5);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: soak_window_ping WINDOW SECONDS [PERIOD [LONG]]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "soak_window_ping: no display\n");
        return 1;
    }
    // The answer goes to the root window, for whoever listens to its changes.
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask | SubstructureNotifyMask);
    Pinger pinger{display, static_cast<Window>(std::strtoul(argv[1], nullptr, 0))};
    const auto end = Clock::now() + std::chrono::seconds(std::atoi(argv[2]));
    const auto period = std::chrono::seconds(argc > 3 ? std::atoi(argv[3]) : 60);
    const double longWait = argc > 4 ? std::atof(argv[4]) : kLongWait;

    double longest = 0, periodLongest = 0;
    const auto start = Clock::now();
    // The steady clock is the system's monotonic one, which profiles can be told to stamp their samples with.
    std::printf("clock %.3f s\n", std::chrono::duration<double>(start.time_since_epoch()).count());
    std::fflush(stdout);
    auto periodEnd = start + period;
    while (Clock::now() < end) {
        const auto sent = Clock::now();
        pinger.Send();
        if (!pinger.AwaitAnswer(sent + kGiveUp)) {
            std::printf("no answer within %lld s\n", static_cast<long long>(kGiveUp / 1s));
            return 1;
        }
        const double wait = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        if (wait >= longWait) {
            std::printf("wait %.1f ms at %.1f s\n", wait, std::chrono::duration<double>(sent - start).count());
            std::fflush(stdout);
        }
        longest = std::max(longest, wait);
        periodLongest = std::max(periodLongest, wait);
        if (Clock::now() >= periodEnd) {
            std::printf("stall %.1f ms\n", periodLongest);
            std::fflush(stdout);
            periodLongest = 0;
            periodEnd += period;
        }
        std::this_thread::sleep_for(kGap);
    }
    std::printf("longest stall %.1f ms over %lld pings\n", longest, static_cast<long long>(pinger.serial));
    XCloseDisplay(display);
}
