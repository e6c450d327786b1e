#include "platform/framework/TerminationRequest.h"

#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tt::platform {
namespace {

/// A signal handler may do next to nothing: it leaves a byte that the window thread reads.
int wakeUp[2] = {-1, -1};

extern "C" void NoteTermination(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = write(wakeUp[1], &byte, 1);
}

}  // namespace

void OnTerminationRequest(QObject& owner, std::function<void()> action)
{
    if (wakeUp[0] < 0 && pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, &owner);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [action = std::move(action)] {
        char bytes[16];
        while (read(wakeUp[0], bytes, sizeof bytes) > 0) {
        }
        action();
    });
    QObject::connect(notifier, &QObject::destroyed, [] { std::signal(SIGTERM, SIG_DFL); });
    std::signal(SIGTERM, NoteTermination);
}

}  // namespace tt::platform
