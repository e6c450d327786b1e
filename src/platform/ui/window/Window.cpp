// The life of windows, and their family.

#include "platform/ui/window/Window.h"

#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/NextPaint.h"
#include "platform/ui/window/Canvas.h"
#include "platform/ui/window/Input.h"

#include <QApplication>

#include <mutex>
#include <unordered_map>

namespace tt::platform {
namespace {

// Handles count up from 1 and are not reused, so 0 means no window and a stale handle finds
// nothing. Destroyed windows, and objects due for deletion, wait in the two dead lists until the
// outermost DispatchScope ends, because callers further up may still be using them.
struct Registry {
    std::mutex mutex;  ///< guards `windows`, which other threads look into
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::unordered_map<const QWidget*, Window*> byWidget;
    HWND lastHandle = 0;
    HWND mainWindow = 0;
    int dispatchDepth = 0;
    std::vector<std::unique_ptr<Window>> deadWindows;
    std::vector<std::unique_ptr<CWnd>> deadObjects;
};

Registry& TheRegistry()
{
    // Never freed: windows may be held by statics of any library.
    static auto& registry = *new Registry;
    return registry;
}

void Link(Window& window, const CWnd* parent)
{
    // A parent of 0 finds no window, so this also serves a new window and one that is only being
    // unlinked.
    if (Window* old = FindWindow(window.parent))
        std::erase(old->children, window.handle);
    window.parent = parent ? parent->GetSafeHwnd() : 0;
    if (Window* adopter = FindWindow(window.parent))
        adopter->children.push_back(window.handle);
}

void Unregister(Window& window)
{
    Registry& registry = TheRegistry();
    Link(window, nullptr);
    window.timers.clear();
    registry.byWidget.erase(window.widget);
    {
        const std::scoped_lock lock(registry.mutex);
        // The record is moved, not freed: from here on FindWindow gives null for the handle, while
        // references held by Destroy and its callers stay valid until the outermost scope ends.
        registry.deadWindows.push_back(std::move(registry.windows.extract(window.handle).mapped()));
    }
    if (CWnd* object = std::exchange(window.object, nullptr)) {
        // With its handle at 0, the object's destructor finds no window and does not destroy it a
        // second time.
        WindowAccess::SetHandle(*object, 0);
        if (window.deleteOnDestroy)
            registry.deadObjects.emplace_back(object);
    }
}

/// The widget outlives its window for a moment, and must not call back into the object meanwhile.
void Silence(QWidget& widget)
{
    widget.blockSignals(true);
    for (QWidget* part : widget.findChildren<QWidget*>()) {
        part->blockSignals(true);
        // Hiding ends the loop of a menu or message box that belongs to it.
        if (part->isWindow())
            part->hide();
    }
    widget.hide();
}

void Destroy(Window& window)
{
    // A handler of WM_DESTROY, or a parent on its way down, may come here again for the same
    // window; the second call does nothing.
    if (std::exchange(window.destroying, true))
        return;
    const DispatchScope scope;
    LetGoOfInput(window);
    UncoverInParent(window, window.rect);
    // Sent while the handle and the children can still be found, so a handler may look at both.
    // The children follow, from a copy of the list, because each one takes itself out of it.
    SendMessage(window.handle, WM_DESTROY);
    for (const HWND handle : std::vector(window.children))
        if (Window* child = FindWindow(handle))
            Destroy(*child);
    Unregister(window);
    // A released widget is only hidden, for its next holder. One that Qt is already deleting is
    // not touched. Any other is silenced here and deleted when the outermost scope ends.
    if (window.widgetKept)
        window.widget->hide();
    else if (!window.widgetDying)
        Silence(*window.widget);
    if (window.handle == TheRegistry().mainWindow)
        PostQuitMessage();
}

Window& Register(CWnd& object, QWidget* widget)
{
    Registry& registry = TheRegistry();
    // This mutex cannot be locked twice by one thread, so nothing under the lock may call
    // FindWindow with a handle.
    const std::scoped_lock lock(registry.mutex);
    const HWND handle = ++registry.lastHandle;
    Window& window = *(registry.windows[handle] = std::make_unique<Window>());
    window.handle = handle;
    window.object = &object;
    window.widget = widget;
    registry.byWidget[widget] = &window;
    WindowAccess::SetHandle(object, handle);
    // Covers a widget deleted by Qt, for instance along with its parent. The handle is captured
    // instead of the record, which may be gone when the signal comes.
    window.widgetDeath = QObject::connect(widget, &QObject::destroyed, [handle] {
        if (Window* orphan = FindWindow(handle)) {
            orphan->widgetDying = true;
            Destroy(*orphan);
        }
    });
    return window;
}

// The order of the checks matters: a widget that is a window of its own kind keeps its flags, and
// a caption wins over WS_POPUP. So WS_POPUP with WS_NOACTIVATE gives a frameless Qt::ToolTip, but
// with a caption and a parent it gives a Qt::Tool with a frame.
Qt::WindowFlags FlagsFor(UINT style, const QWidget& widget, bool hasParent)
{
    const Qt::WindowFlags onTop = style & WS_TOPMOST ? Qt::WindowStaysOnTopHint : Qt::WindowFlags();
    // Qt calls every widget without a parent a window; these are meant to be one.
    const bool ownWindow = (widget.isWindow() && widget.windowType() != Qt::Window) ||
                           (widget.inherits("QMainWindow") && !(style & WS_CHILD));
    if (ownWindow)
        return widget.windowFlags() | onTop;
    if (style & WS_CAPTION)
        return (hasParent ? Qt::Tool : Qt::Window) | onTop;
    if (style & WS_POPUP)
        return (style & WS_NOACTIVATE ? Qt::ToolTip : Qt::Tool) | Qt::FramelessWindowHint | onTop;
    return Qt::Widget;
}

}  // namespace

// Takes over the widget, and deletes it if the object already has a window or the given parent has
// none. Returns false as well if a handler destroys the window while it is being created.
bool AttachWidget(CWnd& object, QWidget* widget, CWnd* parent, const CRect& rect, UINT style, int id)
{
    if (object.GetSafeHwnd() != 0 || (parent && !parent->GetSafeHwnd())) {
        delete widget;
        return false;
    }
    const DispatchScope scope;
    widget->setParent(WidgetOf(parent), FlagsFor(style, *widget, parent));
    widget->hide();
    if (style & WS_NOACTIVATE)
        widget->setAttribute(Qt::WA_ShowWithoutActivating);

    auto* canvas = dynamic_cast<Canvas*>(widget);
    // A widget other than a Canvas keeps the geometry it came with when the rectangle is empty.
    if (canvas || !rect.IsRectEmpty())
        widget->setGeometry(ToQRect(rect.Normalized()));
    Window& window = Register(object, widget);
    // The widget is still hidden, so the style must not say visible yet; ShowWindow comes last,
    // after the creation messages.
    window.style = style & ~WS_VISIBLE;
    window.controlId = id;
    window.rect = FromQRect(widget->geometry());
    if (canvas)
        canvas->Serve(window);
    Link(window, parent);

    // A handler refuses the window by returning -1. The scope above keeps `window` readable after
    // Destroy, and its null object then prevents the showing and makes the result false.
    if (object.SendMessage(WM_CREATE) == -1)
        Destroy(window);
    window.created = true;
    SendMessage(window.handle, WM_SIZE);
    SendMessage(window.handle, WM_WINDOWPOSCHANGED);
    if (window.object && style & WS_VISIBLE)
        object.ShowWindow();
    return window.object != nullptr;
}

Window* FindWindow(HWND handle)
{
    Registry& registry = TheRegistry();
    // The lock covers the lookup, not the record returned. On another thread that record may go at
    // any moment, so there the pointer is good for a test against null, as in IsWindow.
    const std::scoped_lock lock(registry.mutex);
    const auto found = registry.windows.find(handle);
    return found == registry.windows.end() ? nullptr : found->second.get();
}

Window* FindWindow(const QWidget* widget)
{
    const auto found = TheRegistry().byWidget.find(widget);
    return found == TheRegistry().byWidget.end() ? nullptr : found->second;
}

HWND EnclosingWindow(HWND handle)
{
    const Window* window = FindWindow(handle);
    return window && !window->IsTopLevel() ? window->parent : 0;
}

void DestroyAllWindows()
{
    const DispatchScope scope;
    std::vector<HWND> handles;
    for (const auto& [handle, window] : TheRegistry().windows)
        handles.push_back(handle);
    // Oldest first, so that parents end before their children.
    std::ranges::sort(handles);
    for (const HWND handle : handles)
        if (Window* window = FindWindow(handle))
            Destroy(*window);
}

// Ends the window but leaves its widget to the caller, hidden and without a parent.
void ReleaseWidget(CWnd& object)
{
    Window* window = FindWindow(object.GetSafeHwnd());
    if (!window)
        return;
    // Fetched before Destroy, which frees the record on return if no outer scope is open.
    QWidget* widget = window->widget;
    // The widget lives on, and its later death no longer concerns this window.
    QObject::disconnect(window->widgetDeath);
    window->widgetKept = true;
    Destroy(*window);
    widget->setParent(nullptr, widget->windowFlags());
}

QWidget* WidgetOf(const CWnd* window)
{
    const Window* state = window ? FindWindow(window->GetSafeHwnd()) : nullptr;
    return state ? state->widget.data() : nullptr;
}

CWnd* WindowOf(const QWidget* widget)
{
    // Climbs from a part of a widget to the nearest one that has a window here, but not past a Qt
    // window, so a separate popup does not count as part of its parent.
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
        if (const Window* window = FindWindow(widget))
            return window->object;
    return nullptr;
}

QWidget* DialogParent(const CWnd* window)
{
    // Tries the given window, then the active one, then the main window, and takes the first whose
    // top level is visible; a dialog parented to a hidden window is thus avoided.
    for (QWidget* candidate : {WidgetOf(window), QApplication::activeWindow(), WidgetOf(GetMainWnd())})
        if (candidate && candidate->window()->isVisible())
            return candidate->window();
    return nullptr;
}

DispatchScope::DispatchScope()
{
    ++TheRegistry().dispatchDepth;
}

DispatchScope::~DispatchScope()
{
    Registry& registry = TheRegistry();
    // The depth stays at 1 during the clearing, so scopes opened by destructors reach 2 and leave
    // the lists to this loop. Objects go first, since their destructors can add to the dead
    // windows.
    if (registry.dispatchDepth == 1) {
        // A destructor may drop further windows.
        while (!registry.deadObjects.empty())
            std::exchange(registry.deadObjects, {}).clear();
        for (const auto& window : std::exchange(registry.deadWindows, {}))
            if (window->widget && !window->widgetDying && !window->widgetKept)
                window->widget->deleteLater();
    }
    --registry.dispatchDepth;
}

}  // namespace tt::platform

namespace tt {

using namespace platform;

bool IsWindow(HWND window)
{
    return FindWindow(window) != nullptr;
}

void AfterNextPaint(HWND handle, std::function<void()> then)
{
    constexpr auto kPainted = QEvent::Type(QEvent::User + 1);
    /// Lives on the widget, so that a window that dies before it is painted takes the call with it.
    class NextPaint : public QObject {
    public:
        NextPaint(QWidget& widget, HWND handle, std::function<void()> then)
            : QObject(&widget), m_handle(handle), m_then(std::move(then))
        {
            widget.installEventFilter(this);
        }

    private:
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Posted from inside the paint, it runs once the pixels have gone to the screen, and ahead of the work
            // queued meanwhile, which would otherwise tell a later moment than the paint's.
            if (event->type() == QEvent::Paint && !std::exchange(m_painted, true))
                QCoreApplication::postEvent(this, new QEvent(kPainted), Qt::HighEventPriority);
            return false;
        }

        bool event(QEvent* event) override
        {
            if (event->type() != kPainted)
                return QObject::event(event);
            // Moved out of the object, because the call may destroy the widget, and this object
            // with it.
            const std::function<void()> then = std::move(m_then);
            deleteLater();
            // A window that died since its paint is gone with what the call would look at.
            if (IsWindow(m_handle))
                then();
            return true;
        }

        HWND m_handle;
        std::function<void()> m_then;
        bool m_painted = false;
    };
    // For a handle without a window the call is dropped, not made.
    if (const Window* window = FindWindow(handle); window && window->widget)
        new NextPaint(*window->widget, handle, std::move(then));
}

void SetMainWnd(const CWnd* window)
{
    // Kept as a handle, so that GetMainWnd gives null once the window is destroyed. Destroying it
    // also posts the quit message.
    TheRegistry().mainWindow = window ? window->GetSafeHwnd() : 0;
}

CWnd* GetMainWnd()
{
    return CWnd::FromHandle(TheRegistry().mainWindow);
}

void WindowDeleter::operator()(CWnd* window) const
{
    const DispatchScope scope;
    // Queued instead of deleted, so that a window may be dropped from within its own handlers; the
    // object goes when the outermost scope ends.
    TheRegistry().deadObjects.emplace_back(window);
    window->DestroyWindow();
}

CWnd::~CWnd()
{
    if (Window* window = FindWindow(m_hWnd)) {
        // Cleared before Destroy, which would otherwise queue for deletion an object whose
        // destructor is already running.
        window->object = nullptr;
        Destroy(*window);
    }
}

bool CWnd::Create(CWnd* parent, const CRect& rect, UINT style, int id)
{
    return AttachWidget(*this, new Canvas, parent, rect, style, id);
}

// If deletion on destroy is set and no outer scope is open, the object no longer exists when this
// returns.
void CWnd::DestroyWindow()
{
    if (Window* window = FindWindow(m_hWnd))
        Destroy(*window);
}

// Has an effect only once the window is created, and needs an object made with new.
void CWnd::DeleteOnDestroy()
{
    if (Window* window = FindWindow(m_hWnd))
        window->deleteOnDestroy = true;
}

CWnd* CWnd::FromHandle(HWND handle)
{
    const Window* window = FindWindow(handle);
    return window ? window->object : nullptr;
}

CWnd* CWnd::GetParent() const
{
    const Window* window = FindWindow(m_hWnd);
    return window ? FromHandle(window->parent) : nullptr;
}

void CWnd::SetParent(CWnd* parent)
{
    Window* window = FindWindow(m_hWnd);
    // A window cannot move under itself or one of its descendants, as that would close the chain
    // of parents into a ring. A null parent is allowed and makes it stand alone.
    if (!window || parent == GetParent() || parent == this || IsChild(parent))
        return;
    const DispatchScope scope;
    const bool shown = window->style & WS_VISIBLE;
    const CRect rect = window->rect;
    ShowWindow(false);
    // Handlers run while it is hidden, and may have destroyed the window.
    if (!window->object)
        return;
    Link(*window, parent);
    window->widget->setParent(WidgetOf(parent), FlagsFor(window->style, *window->widget, parent));
    // Changing the widget's parent can move it, so the place noted beforehand is set again.
    window->widget->setGeometry(ToQRect(rect));
    ShowWindow(shown);
}

std::vector<CWnd*> CWnd::GetChildren() const
{
    std::vector<CWnd*> children;
    if (const Window* window = FindWindow(m_hWnd))
        for (const HWND handle : window->children)
            if (CWnd* child = FromHandle(handle))
                children.push_back(child);
    return children;
}

bool CWnd::IsChild(const CWnd* window) const
{
    // Follows the parents upwards, so descendants at any depth count, but not the window itself;
    // null gives false.
    while (window && (window = window->GetParent()))
        if (window == this)
            return true;
    return false;
}

int CWnd::GetDlgCtrlID() const
{
    const Window* window = FindWindow(m_hWnd);
    return window ? window->controlId : 0;
}

CWnd* CWnd::GetDlgItem(int id) const
{
    const auto children = GetChildren();
    // Looks at direct children only; where two share an id, the one linked first is found.
    const auto found = std::ranges::find(children, id, &CWnd::GetDlgCtrlID);
    return found == children.end() ? nullptr : *found;
}

}  // namespace tt
