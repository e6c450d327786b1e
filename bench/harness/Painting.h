#pragma once

// What the benchmarks of windows share.

#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Wnd.h"

#include <array>

namespace tt::bench {

/// The application that windows need, made as for a program started without arguments.
class WindowApplication {
public:
    WindowApplication() : m_application(m_argc, m_argv.data()) {}

private:
    int m_argc = 1;
    char m_name[6] = "bench";
    std::array<char*, 2> m_argv{m_name, nullptr};
    CWinApp m_application;
};

/// Paints what is invalid in a window and in each window below it, as the idle window thread would.
inline void PaintWhatIsDue(CWnd& window)
{
    window.UpdateWindow();
    for (CWnd* child : window.GetChildren())
        PaintWhatIsDue(*child);
}

}  // namespace tt::bench
