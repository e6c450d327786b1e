// How messages reach a window's handlers.

#include "frameworkapi/ui/WinThread.h"
#include "platform/ui/window/Window.h"

#include <set>

namespace tt {

using namespace platform;

namespace {

/// The meeting place of workers that wait in `SendMessage` and the window thread.
struct SentMessages {
    std::mutex mutex;
    std::condition_variable changed;
    std::set<std::thread::id> refusedThreads;
    bool refuseAll = false;

    void Change(const std::function<void()>& change)
    {
        const std::scoped_lock lock(mutex);
        change();
        changed.notify_all();
    }
} sent;

LRESULT SendFromWorker(const MSG& message)
{
    struct Call {
        std::optional<LRESULT> result;
        bool withdrawn = false;
    };
    const auto call = std::make_shared<Call>();
    const auto refused = [] { return sent.refuseAll || sent.refusedThreads.contains(std::this_thread::get_id()); };

    std::unique_lock lock(sent.mutex);
    if (refused())
        return 0;
    PostToUiThread([call, message] {
        if (const std::scoped_lock guard(sent.mutex); call->withdrawn)
            return;
        const LRESULT result = SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
        sent.Change([&] { call->result = result; });
    });
    sent.changed.wait(lock, [&] { return call->result || refused(); });
    call->withdrawn = true;
    return call->result.value_or(0);
}

/// A parent often hands a command down to a child. If the child passes it back, the parent is not asked again.
bool RouteCommand(HWND handle, UINT id, LPARAM argument)
{
    Window* window = FindWindow(handle);
    if (!window || !window->object)
        return false;
    // A floating pane passes commands to its owner, but a dialog's button ids mean nothing there.
    const HWND parent = window->IsControl() ? EnclosingWindow(handle) : window->parent;
    window->commandsInProgress.push_back(id);
    bool handled = window->object->OnCommand(id, argument);
    if (const Window* above = FindWindow(parent);
        !handled && above && std::ranges::count(above->commandsInProgress, id) == 0)
        handled = SendMessage(parent, WM_COMMAND, id, argument) != 0;
    window->commandsInProgress.pop_back();
    return handled;
}

bool DispatchMouse(CWnd& window, UINT message, WPARAM wParam, CPoint point)
{
    using Handler = void (CWnd::*)(UINT, CPoint);
    static constexpr std::pair<UINT, Handler> handlers[] = {
        {WM_MOUSEMOVE, &CWnd::OnMouseMove},     {WM_LBUTTONDOWN, &CWnd::OnLButtonDown},
        {WM_LBUTTONUP, &CWnd::OnLButtonUp},     {WM_LBUTTONDBLCLK, &CWnd::OnLButtonDblClk},
        {WM_RBUTTONDOWN, &CWnd::OnRButtonDown}, {WM_RBUTTONUP, &CWnd::OnRButtonUp},
        {WM_MBUTTONDOWN, &CWnd::OnMButtonDown}, {WM_MBUTTONUP, &CWnd::OnMButtonUp}};
    for (const auto& [id, handler] : handlers) {
        if (id == message) {
            (window.*handler)(static_cast<UINT>(wParam), point);
            return true;
        }
    }
    return false;
}

bool DispatchWheel(CWnd& window, WPARAM wParam, CPoint point)
{
    const WndRef<CWnd> parent = CWnd::FromHandle(EnclosingWindow(window.GetSafeHwnd()));
    const CPoint onScreen = window.ClientToScreen(point), halves = UnpackPoint(static_cast<LPARAM>(wParam));
    if (window.OnMouseWheel(halves.x, halves.y, point))
        return true;
    return parent && parent->SendMessage(WM_MOUSEWHEEL, wParam, PackPoint(parent->ScreenToClient(onScreen)));
}

}  // namespace

void platform::RefuseSentMessages(bool refuse)
{
    sent.Change([&] { sent.refuseAll = refuse; });
}

void StopAndJoin(std::jthread& worker)
{
    if (!worker.joinable())
        return;
    const std::thread::id id = worker.get_id();
    worker.request_stop();
    sent.Change([&] { sent.refusedThreads.insert(id); });
    worker.join();
    sent.Change([&] { sent.refusedThreads.erase(id); });
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsUiThread())
        return IsWindow(window) ? SendFromWorker({window, message, wParam, lParam}) : 0;
    const DispatchScope scope;
    CWnd* target = CWnd::FromHandle(window);
    return target ? target->WindowProc(message, wParam, lParam) : 0;
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(window))
        return false;
    PostToUiThread([=] { SendMessage(window, message, wParam, lParam); });
    return true;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return tt::SendMessage(m_hWnd, message, wParam, lParam);
}

bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return tt::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::Post(std::function<void()> action) const
{
    PostToUiThread([handle = GetSafeHwnd(), action = std::move(action)] {
        if (IsWindow(handle))
            action();
    });
}

void CWnd::SetTimer(UINT id, int milliseconds)
{
    if (Window* window = FindWindow(m_hWnd))
        window->timers[id].Start(milliseconds,
                                 [handle = window->handle, id] { tt::SendMessage(handle, WM_TIMER, id); });
}

void CWnd::KillTimer(UINT id)
{
    if (Window* window = FindWindow(m_hWnd))
        window->timers.erase(id);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto value = static_cast<UINT>(wParam);
    // clang-format off
    switch (message) {
    case WM_CREATE:           return OnCreate();
    case WM_COMMAND:          return RouteCommand(m_hWnd, value, lParam);
    case WM_MOUSEWHEEL:       return DispatchWheel(*this, wParam, UnpackPoint(lParam));
    case WM_DESTROY:          OnDestroy(); break;
    case WM_CLOSE:            OnClose(); break;
    case WM_SIZE:             OnSize(GetClientRect().Size()); break;
    case WM_WINDOWPOSCHANGED: OnWindowPosChanged(); break;
    case WM_SHOWWINDOW:       OnShowWindow(value != 0); break;
    case WM_ACTIVATE:         OnActivate(value != 0); break;
    case WM_SETFOCUS:         OnSetFocus(FromHandle(value)); break;
    case WM_KILLFOCUS:        OnKillFocus(FromHandle(value)); break;
    case WM_NOTIFY:           OnNotify(static_cast<int>(wParam), static_cast<UINT>(lParam)); break;
    case WM_TIMER:            OnTimer(value); break;
    case WM_KEYDOWN:          OnKeyDown(value); break;
    case WM_KEYUP:            OnKeyUp(value); break;
    case WM_CHAR:             OnChar(value); break;
    case WM_SYSKEYDOWN:       OnSysKeyDown(value); break;
    case WM_MOUSELEAVE:       OnMouseOut(); break;
    case WM_CONTEXTMENU:      OnContextMenu(UnpackPoint(lParam)); break;
    case WM_CAPTURECHANGED:   OnCaptureChanged(); break;
    // clang-format on
    default:
        if (!DispatchMouse(*this, message, wParam, UnpackPoint(lParam)))
            return OnMessage(message, wParam, lParam);
    }
    return 0;
}

void CWnd::OnClose()
{
    if (const Window* window = FindWindow(m_hWnd); window && window->modal)
        EndModal(IDCANCEL);
    else
        DestroyWindow();
}

void CWnd::OnRButtonUp(UINT, CPoint point)
{
    // Posted: a menu opened while the release is being handled would be closed by that very release under X11.
    PostMessage(WM_CONTEXTMENU, 0, PackPoint(ClientToScreen(point)));
}

void CWnd::OnContextMenu(CPoint screenPoint)
{
    // A control has a menu of its own.
    if (const Window* window = FindWindow(m_hWnd); window && !window->IsControl())
        tt::SendMessage(EnclosingWindow(m_hWnd), WM_CONTEXTMENU, 0, PackPoint(screenPoint));
}

}  // namespace tt
