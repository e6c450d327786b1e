#pragma once

#include "base/Export.h"
#include "frameworkapi/ui/Types.h"

#include <functional>
#include <memory>

namespace tt {

class CWnd;

/// The window system. A program makes one, before any window, font measure or picture, on the thread that is to
/// run the windows.
class TT_API CWinApp {
public:
    CWinApp(int& argc, char** argv);
    ~CWinApp();

    /// Handles events until `PostQuitMessage`, and returns its code.
    int Run();
    /// Waits for the workers that ready the toolkit beside the start. A program that leaves its application to the
    /// exit calls it first: a worker still inside the toolkit would race the toolkit's own teardown.
    void FinishReadying();

private:
    struct Toolkit;
    std::unique_ptr<Toolkit> m_toolkit;
};

/// For a program's start, once its application is made: readies, beside the start, the memory that the window images
/// of its first screen take, as much as covers the screen, and gives back what they leave once the first window has
/// painted, or after a few seconds.
TT_API void ReadyFirstScreenImages();

/// Ends `CWinApp::Run` and every loop inside it.
TT_API void PostQuitMessage(int exitCode = 0);
/// Names the window that message boxes and notices without a parent belong to.
TT_API void SetMainWnd(const CWnd* window);
/// That window, while it lives.
TT_API CWnd* GetMainWnd();

/// Whether the caller is on the thread that runs the windows.
TT_API bool IsUiThread();
/// Whether a window of the program is active: none is while another program has the keyboard.
TT_API bool IsApplicationActive();
/// Runs `action` later on that thread, in order with posted messages. Any thread may call.
TT_API void PostToUiThread(std::function<void()> action);
/// Handles the messages, timers and painting that are due, but no input, and returns.
TT_API void PumpMessages();
/// Keeps doing so until `done` holds or the time is up, and returns whether it holds.
TT_API bool PumpMessagesUntil(const std::function<bool()>& done, int milliseconds);

/// Calls an action on the window thread after a time. It stops when it is destroyed, even from inside the action.
class TT_API Timer {
public:
    Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer() { Stop(); }

    /// At every interval from now on, in place of whatever it did before.
    void Start(int milliseconds, std::function<void()> action);
    /// Once.
    void StartOnce(int milliseconds, std::function<void()> action);
    void Stop();
    bool IsActive() const;

private:
    std::uint64_t m_id = 0;
};

}  // namespace tt
