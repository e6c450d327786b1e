#pragma once

#include "frameworkapi/framework/VQWnd.h"

namespace tt::platform {

/// Makes a window call its `TimerReflash`; a message, so that the window may destroy itself there.
inline constexpr UINT WM_REFLASH_TICK = WM_USER - 1;

/// The framework windows that exist, oldest first.
std::vector<CVQWnd*> LiveWindows();

/// Calls back each of them that still exists when its turn comes.
void NotifyWindows(const std::function<void(CVQWnd&)>& callback);

/// Creates a hidden child of the class; null when that fails.
inline OwnedWnd<CVQWnd> CreateChild(CRuntimeClass<CVQWnd> windowClass, CWnd& parent, int id = 0)
{
    OwnedWnd<CVQWnd> window(windowClass.CreateObject().release());
    return window && window->Create("", &parent, id) ? std::move(window) : nullptr;
}

/// Forgets the window templates that the resources registered, as they go with their plug-ins.
void ForgetWndTemplates();

/// Gives a window's input to the focus objects; true when one of them took it.
bool OfferToFocusObjects(CVQWnd& window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tt::platform
