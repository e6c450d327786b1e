#pragma once

// Finding a window of the running terminal by the title it bears.

#include "frameworkapi/ui/Wnd.h"

#include <string_view>

namespace tt::test {

/// The first window below `window` that bears the title, depth first; null where none does.
inline CWnd* FindTitled(const CWnd& window, std::string_view title)
{
    for (CWnd* child : window.GetChildren()) {
        if (child->GetWindowText() == title)
            return child;
        if (CWnd* found = FindTitled(*child, title))
            return found;
    }
    return nullptr;
}

}  // namespace tt::test
