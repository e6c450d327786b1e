/*
 * Keeps track of which object has the focus inside the windows and routes mouse, key and command
 * messages to it. Objects bind themselves to a window; a button press there goes through Press,
 * which hit-tests them and moves the focus, and other messages go to the focused object alone. At
 * most one object in the whole program is focused. Callbacks may delete objects, so pointers are
 * checked against the bindings again before use.
 */
#include "frameworkapi/framework/FocusObject.h"

#include "platform/framework/LiveWindows.h"
#include "platform/framework/PropertyOwners.h"

#include <algorithm>
#include <map>

namespace tt {
namespace {

CVQFocusObject* focused = nullptr;
// Objects are kept in the order they were bound. A window with no objects left has no entry, so
// finding the key means that at least one is bound.
auto& boundObjects = *new std::map<HWND, std::vector<CVQFocusObject*>>;  // outlives static objects of plug-ins

void Unbind(HWND window, CVQFocusObject* object)
{
    const auto bound = boundObjects.find(window);
    if (bound != boundObjects.end() && std::erase(bound->second, object) && bound->second.empty())
        boundObjects.erase(bound);
}

bool IsBound(HWND window, CVQFocusObject* object)
{
    const auto bound = boundObjects.find(window);
    return bound != boundObjects.end() && std::ranges::find(bound->second, object) != bound->second.end();
}

/// Moves the focus to the object under a button press. True when the press is an object's.
bool Press(HWND window, UINT message, CPoint point)
{
    std::vector<CVQFocusObject*> candidates;
    // Reversed, so the object bound last is asked first. It is a copy because hit tests may change
    // the bindings.
    if (const auto bound = boundObjects.find(window); bound != boundObjects.end())
        candidates.assign(bound->second.rbegin(), bound->second.rend());
    if (IsBound(window, focused)) {
        const bool wasActive = focused->IsFocusActive();
        // The focused object is asked ahead of the others and must not be asked twice.
        std::erase(candidates, focused);
        // An object that was active before the press claims it even when the hit test says no,
        // unless the test left nothing focused.
        if (focused->OnFocusHitTest(message, point) || (wasActive && focused))
            return true;
    }
    for (CVQFocusObject* object : candidates) {
        // A hit test may delete objects.
        if (IsBound(window, object) && object->OnFocusHitTest(message, point)) {
            // Its own hit test may have deleted or unbound it. The press still counts as taken.
            if (IsBound(window, object))
                object->SetVQFocusObject();
            return true;
        }
    }
    // A press that hits no object takes the focus away, even from an object bound to another
    // window.
    if (focused)
        focused->KillVQFocusObject();
    return false;
}

}  // namespace

CVQFocusObject::~CVQFocusObject()
{
    // Cleared directly, so OnKillVQFocusObject is not called for an object being destroyed.
    if (focused == this)
        focused = nullptr;
    Unbind(m_window, this);
    platform::DropProperties(*this);
}

void CVQFocusObject::SetFocusObjectWnd(CVQWnd* window)
{
    const HWND handle = window ? window->GetSafeHwnd() : 0;
    if (handle == m_window)
        return;
    // Only losing its window costs an object the focus; moving to another window keeps it. There
    // it is bound last, and so comes first among the unfocused ones in a hit test.
    if (!handle)
        KillVQFocusObject();
    Unbind(m_window, this);
    m_window = handle;
    if (handle)
        boundObjects[handle].push_back(this);
}

CVQWnd* CVQFocusObject::GetFocusObjectWnd() const
{
    return static_cast<CVQWnd*>(CWnd::FromHandle(m_window));
}

void CVQFocusObject::SetVQFocusObject()
{
    if (focused == this)
        return;
    // The old object hears of its loss before the new one is set, so during that callback nothing
    // is focused.
    if (focused)
        focused->KillVQFocusObject();
    focused = this;
    OnSetVQFocusObject();
}

void CVQFocusObject::KillVQFocusObject()
{
    if (focused != this)
        return;
    // Cleared before the callback, so a nested call returns at once and IsFocus is already false
    // inside it.
    focused = nullptr;
    OnKillVQFocusObject();
}

bool CVQFocusObject::IsFocus() const
{
    return focused == this;
}

bool CVQFocusObject::OnFocusLButtonUp(UINT, CPoint)
{
    m_active = false;
    return false;
}

CVQFocusObject* GetVQFocusObject()
{
    return focused;
}

bool platform::OfferToFocusObjects(CVQWnd& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const CPoint point = UnpackPoint(lParam);
    // A press in a window without bound objects is not handled here and leaves the focus where it
    // is.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
        return boundObjects.contains(window.GetSafeHwnd()) && Press(window.GetSafeHwnd(), message, point);

    const CVQWnd* home = focused ? focused->GetFocusObjectWnd() : nullptr;
    // Keys also reach the focused object when a parent of its window receives them; the messages
    // below must arrive at that very window.
    if (message == WM_KEYDOWN && home && (home == &window || window.IsChild(home)))
        return focused->FocusObjectProc(message, wParam, lParam);
    // Also ends the case of no focused object: home is then null and never equals the window, so
    // focused can be used below.
    if (home != &window)
        return false;
    const auto keys = static_cast<UINT>(wParam);
    switch (message) {
    case WM_MOUSEMOVE: return focused->OnFocusMouseMove(keys, point);
    case WM_LBUTTONUP: return focused->OnFocusLButtonUp(keys, point);
    case WM_RBUTTONUP: return focused->OnFocusRButtonUp(keys, point);
    case WM_LBUTTONDBLCLK: return focused->OnFocusLButtonDblClk(keys, point);
    case WM_COMMAND: return focused->FocusObjectProc(message, wParam, lParam);
    default: return false;
    }
}

}  // namespace tt
