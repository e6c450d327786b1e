/*
 * Keeps a registry of the framework windows that exist and runs their shared refresh, virtual
 * focus and saving. A handle enters the registry on WM_CREATE and leaves it on WM_DESTROY, or at
 * the latest in the destructor; the timer runs while the registry has entries. A tick sends
 * visible windows a message that WindowProc turns into TimerReflash. The remaining functions keep
 * window classes by name, create hidden child windows and map keys to characters.
 */
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "platform/framework/DockArea.h"
#include "platform/framework/LiveWindows.h"
#include "platform/framework/PropertyOwners.h"
#include "platform/framework/SavedState.h"
#include "platform/ui/QtBridge.h"

#include <map>
#include <set>

namespace tt {
namespace {

/// The framework windows that exist, and the one tick that refreshes them.
struct Windows {
    std::set<HWND> handles;
    Timer tick;
    bool ticking = false;
    std::map<std::string, CRuntimeClass<CWnd>, std::less<>> templates;
};
Windows& windows = *new Windows;  // outlives static windows of plug-ins

void Tick()
{
    // A window that opens a message box from its refresh must not be entered again.
    if (std::exchange(windows.ticking, true))
        return;
    platform::NotifyWindows([](CVQWnd& window) {
        if (window.IsWindowVisible())
            window.SendMessage(platform::WM_REFLASH_TICK);
    });
    windows.ticking = false;
}

/// The docked framework window that holds `focus`, else null.
CVQWnd* DockedWindowOf(HWND focus)
{
    // Climbs from the focused window, so the innermost docked window wins: an entry field inside a
    // docked window leads to that window, not to the view around it.
    for (CWnd* window = CWnd::FromHandle(focus); window; window = window->GetParent()) {
        if (auto* framed = dynamic_cast<CVQWnd*>(window); framed && framed->GetMiniDockCtrl())
            return framed;
    }
    return nullptr;
}

WndRef<CVQWnd>& VirtualFocus()
{
    static WndRef<CVQWnd> current;
    return current;
}

void MoveVirtualFocus(HWND focus)
{
    CVQWnd* next = DockedWindowOf(focus);
    // Focus that goes to a window outside the docked ones leaves the virtual focus where it was.
    if (!next || next == VirtualFocus().get())
        return;
    CVQWnd* previous = VirtualFocus().get();
    // Set before the handlers run, so HasVirtualFocus() is already false for the previous window
    // inside its OnKillVirtualFocus.
    VirtualFocus() = next;
    if (previous)
        previous->OnKillVirtualFocus();
    // The previous window's handler may have moved the virtual focus again; then this window is
    // not told that it has it.
    if (VirtualFocus() == next)
        next->OnSetVirtualFocus();
}

void Enlist(HWND window)
{
    if (windows.handles.empty()) {
        windows.tick.Start(CVQWnd::kReflashPeriod, Tick);
        platform::SetFocusWatcher(MoveVirtualFocus);
    }
    windows.handles.insert(window);
}

void Delist(HWND window)
{
    // The destructor delists again after WM_DESTROY has: that second erase finds nothing, so it
    // does not touch the timer.
    if (windows.handles.erase(window) && windows.handles.empty())
        windows.tick.Stop();
}

}  // namespace

std::vector<CVQWnd*> platform::LiveWindows()
{
    std::vector<CVQWnd*> live;
    NotifyWindows([&](CVQWnd& window) { live.push_back(&window); });
    return live;
}

void platform::NotifyWindows(const std::function<void(CVQWnd&)>& callback)
{
    // Walks a copy, because a callback may change the set. With A and B listed, if A's callback
    // destroys B, the contains() test skips B; a window created meanwhile waits for the next call.
    for (const HWND handle : std::vector(windows.handles.begin(), windows.handles.end())) {
        if (CWnd* window = windows.handles.contains(handle) ? CWnd::FromHandle(handle) : nullptr)
            callback(static_cast<CVQWnd&>(*window));
    }
}

CVQWnd::CVQWnd() = default;

bool CVQWnd::HasVirtualFocus() const
{
    return VirtualFocus().get() == this;
}

CVQWnd::~CVQWnd()
{
    // Too late to save: the registered members are gone, and so is what the children point at.
    m_created = false;
    // With m_created cleared, SaveBeforeDestruction does nothing for the children when they are
    // destroyed after this.
    if (!GetChildren().empty()) {
        platform::NotifyWindows([this](CVQWnd& window) {
            if (IsChild(&window))
                window.m_created = false;
        });
    }
    Delist(GetSafeHwnd());
    DestroyWindow();
}

bool CVQWnd::Create(std::string_view title, CWnd* parent, int id, const CRect& rect)
{
    if (!CWnd::Create(parent, rect, WS_CHILD, id))
        return false;
    if (!title.empty())
        SetWindowText(title);
    return true;
}

bool CVQWnd::CreateDocked(std::string_view title, CVQMiniDockCtrl& dock, int id)
{
    return platform::DockArea::Of(dock).Add(*this, title, id);
}

void CVQWnd::Show(bool show)
{
    ShowWindow(show);
}

CVQView* CVQWnd::GetParentView() const
{
    return FindAncestor<CVQView>();
}

bool CVQWnd::IsMainVQWnd() const
{
    return m_dock && m_dock->GetMainVQWnd() == this;
}

DockSide CVQWnd::GetVQWndDockStatus() const
{
    return m_dock ? platform::DockArea::Of(*m_dock).SideOf(*this) : DockSide::Floating;
}

void CVQWnd::SetDockSize(int width, int height)
{
    const CSize size{width, height};
    if (std::exchange(m_dockSize, size) != size && m_dock)
        m_dock->Reflash();
}

void CVQWnd::SynchReDraw()
{
    const CVQView* view = GetParentView();
    std::vector<CVQWnd*> partners = view ? view->GetVQWnds() : std::vector<CVQWnd*>();
    // A window without a parent view, or one missing from the view's list, still redraws itself,
    // and just once.
    if (std::ranges::none_of(partners, [this](CVQWnd* partner) { return partner == this; }))
        partners.push_back(this);
    for (CVQWnd* partner : partners) {
        partner->OnSynchReDraw();
        partner->Invalidate();
    }
}

void CVQWnd::Print(CDC& dc, CPoint origin)
{
    CDC local = dc.Clipped(CRect::At(origin, GetClientRect().Size()));
    // The inner call clears the origin and returns the old one, to which the offset is added: an
    // old origin of (10, 20) and an offset of (5, 5) give (15, 25).
    local.SetViewportOrg(local.SetViewportOrg({}) + origin);
    // The earlier value is put back rather than false, so a nested print leaves the outer one
    // marked as printing.
    const bool wasPrinting = std::exchange(m_printing, true);
    OnDraw(local);
    m_printing = wasPrinting;
}

LRESULT CVQWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        Enlist(GetSafeHwnd());
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        m_created = result != -1;
        return result;
    }
    case WM_DESTROY:
        // Saving comes first, while the properties and the place in the dock, both dropped next,
        // still exist.
        SaveBeforeDestruction();
        Delist(GetSafeHwnd());
        platform::DropProperties(*this);
        if (m_dock)
            platform::DockArea::Of(*m_dock).Forget(*this);
        break;
    case WM_SHOWWINDOW:
        if (m_dock)
            m_dock->Reflash();
        break;
    case WM_VQPROCESSOR: return OnCommand(static_cast<UINT>(wParam), lParam);
    case platform::WM_REFLASH_TICK: TimerReflash(); return 0;
    case WM_COMMAND: break;
    default:
        if (platform::OfferToFocusObjects(*this, message, wParam, lParam))
            return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CVQWnd::SaveBeforeDestruction()
{
    // Reading the flag also clears it, so the save runs once: CVQView calls this early in its own
    // WM_DESTROY and then passes the message on to this class.
    if (std::exchange(m_created, false))
        platform::SavedState::Of(*this).SaveUnasked();
}

bool CVQWnd::OnCommand(UINT id, LPARAM argument)
{
    return platform::OfferToFocusObjects(*this, WM_COMMAND, id, argument) || OnVQProcessor(id, argument);
}

void CVQWnd::OnPaint(CDC& dc)
{
    OnDraw(dc);
}

void CVQWnd::OnDrag(CPoint)
{
    if (m_dock)
        platform::DockArea::Of(*m_dock).TrackFloating(*this);
}

void RegistVQWndTemplate(std::string_view name, CRuntimeClass<CWnd> windowClass)
{
    windows.templates.insert_or_assign(std::string(name), windowClass);
}

void platform::ForgetWndTemplates()
{
    windows.templates.clear();
}

CRuntimeClass<CWnd> GetVQWndRuntimeClassFromTemplate(std::string_view name)
{
    const auto found = windows.templates.find(name);
    return found == windows.templates.end() ? CRuntimeClass<CWnd>() : found->second;
}

OwnedWnd<CWnd> CreateCVQWndObject(CRuntimeClass<CWnd> windowClass, CWnd& parent, int id, const CRect& rect)
{
    OwnedWnd<CWnd> window(windowClass.CreateObject().release());
    // A control's Create takes no rectangle, so MoveWindow places it further down. The cast of a
    // null window gives null, which the next test catches.
    auto* control = dynamic_cast<CControl*>(window.get());
    if (!window || !(control ? control->Create(&parent, "", id) : window->Create(&parent, rect, WS_CHILD, id)))
        return nullptr;
    window->ShowWindow(false);
    if (!rect.IsRectEmpty())
        window->MoveWindow(rect);
    return window;
}

char GetCharFromKeyDownMessage(const MSG& message)
{
    if (message.message != WM_KEYDOWN || IsCtrlDown() || IsAltDown())
        return 0;
    const auto key = static_cast<UINT>(message.wParam);
    // Letters come out in lower case with or without Shift: 'A' is 65 and gives 97, which is 'a'.
    if (key >= 'A' && key <= 'Z')
        return static_cast<char>(key - 'A' + 'a');
    // What Shift makes of the other keys depends on the keyboard layout, so they give 0, no
    // character.
    if (IsShiftDown())
        return 0;
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return static_cast<char>(key - VK_NUMPAD0 + '0');
    if (key == VK_DECIMAL || key == VK_PERIOD)
        return '.';
    const bool isItsOwnCode =
        (key >= '0' && key <= '9') || key == VK_SPACE || key == VK_BACK || key == VK_RETURN || key == VK_ESCAPE;
    return isItsOwnCode ? static_cast<char>(key) : 0;
}

}  // namespace tt
