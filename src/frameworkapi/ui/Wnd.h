#pragma once

#include "base/Export.h"
#include "frameworkapi/ui/Messages.h"

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

class CBitmap;
class CDC;
class CWnd;

/// Window styles. A window with a parent is a child inside it, unless it is a popup or has a caption.
inline constexpr UINT WS_CHILD = 0x40000000;
inline constexpr UINT WS_POPUP = 0x80000000;  ///< frameless, above its parent, in screen coordinates
inline constexpr UINT WS_VISIBLE = 0x10000000;
inline constexpr UINT WS_BORDER = 0x00800000;      ///< a thin frame over the outermost pixels
inline constexpr UINT WS_CAPTION = 0x00400000;     ///< floats with a title bar, in screen coordinates
inline constexpr UINT WS_THICKFRAME = 0x00040000;  ///< with WS_CAPTION: the user can resize it
inline constexpr UINT WS_TABSTOP = 0x00010000;     ///< takes the focus by Tab and by a click
inline constexpr UINT WS_TOPMOST = 0x00000008;     ///< stays above other programs
inline constexpr UINT WS_NOACTIVATE = 0x00000004;  ///< a popup that never takes the keyboard

/// The shapes of the mouse pointer.
enum class Cursor {
    Default = 0,
    Arrow = 1,
    Wait = 2,
    Cross = 3,
    Text = 4,
    Hand = 5,
    Forbidden = 6,
    SizeNWSE = 7,
    SizeNESW = 8,
    SplitColumns = 9,
    SplitRows = 10,
    SizeWE = 11,
    SizeNS = 12,
    Move = 15,
};

/// What a drop would do; the pointer shows it.
enum class DropEffect { None = 0, Move = 2, Accept = 4, Add = 30 };

/// One accelerator as the key list shows it.
struct KeyDescription {
    UINT key = 0;  ///< a key code, or the typed character
    UINT modifiers = 0;
    bool isCharacter = false;
    UINT command = 0;
    std::string text;
};

/// "Ctrl+Alt+Q", "PageUp", "[": how a user presses `key`.
TT_API std::string KeyName(const KeyDescription& key);

/// What is being dragged. The payload is a copy, so it may be kept after the drag.
struct DragData {
    UINT kind = 0;
    HWND source = 0;
    std::string text;
    std::any payload;

    /// The payload when the drag is of `wanted` kind and carries a `T`, else null.
    template <class T>
    const T* As(UINT wanted) const
    {
        return kind == wanted ? std::any_cast<T>(&payload) : nullptr;
    }
};

/// The answer to "is there a tool tip at this point?".
enum class TipHit { New = -1, None = 0, Keep = 1 };

/// Runs a window's handler for the message and returns its result; 0 for a dead window. From another thread it
/// waits for the window thread.
TT_API LRESULT SendMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
/// Queues a message, from any thread. False, and nothing queued, when the window is dead.
TT_API bool PostMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
/// Whether the window exists. Any thread may ask.
TT_API bool IsWindow(HWND window);

/// A window. The object and the window have separate lives: `Create` makes the window, `DestroyWindow` ends it with
/// its children, and calls on an object without a window do nothing. The client area is the whole window.
///
/// Only `GetSafeHwnd`, `SendMessage`, `PostMessage` and `Post` may be called from other threads.
class TT_API CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    /// Destroys the window if it still exists, too late for a derived `OnDestroy`: see `OwnedWnd`.
    virtual ~CWnd();

    // Life

    /// Makes the window; `OnCreate`, `OnSize` and `OnShowWindow` run inside the call. False when `OnCreate` refuses.
    bool Create(CWnd* parent, const CRect& rect = {}, UINT style = WS_CHILD | WS_VISIBLE, int id = 0);
    /// Makes a window that is never seen and only serves messages and timers.
    bool CreateMessageWindow() { return Create(nullptr, {}, WS_POPUP); }
    /// Ends the window and its children. Safe inside the window's own handlers.
    void DestroyWindow();
    /// Makes a created object from `new` delete itself once its window is destroyed and no handler is running.
    void DeleteOnDestroy();
    /// The window's id, 0 when there is none.
    HWND GetSafeHwnd() const { return m_hWnd; }
    /// The object of a live window, else null.
    static CWnd* FromHandle(HWND window);

    // Family

    /// The parent of a child, or the owner of a popup.
    CWnd* GetParent() const;
    /// Moves the window into another parent.
    void SetParent(CWnd* parent);
    /// The nearest ancestor that is a `T`, else null.
    template <class T>
    T* FindAncestor() const
    {
        for (CWnd* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
            if (auto* found = dynamic_cast<T*>(ancestor))
                return found;
        return nullptr;
    }
    /// The children and owned popups, oldest first.
    std::vector<CWnd*> GetChildren() const;
    /// Whether `window` lies somewhere below this one.
    bool IsChild(const CWnd* window) const;
    /// The id given at creation.
    int GetDlgCtrlID() const;
    /// The child with that id, else null.
    CWnd* GetDlgItem(int id) const;

    // Place and state

    /// The window's own area; its top left corner is (0, 0).
    CRect GetClientRect() const;
    /// The window's area on the screen.
    CRect GetWindowRect() const;
    /// The area last given to `MoveWindow`: in the parent, or on the screen for a top-level window.
    CRect GetRectInParent() const;
    /// Moves and resizes; `OnSize` runs inside the call, also for a hidden window.
    void MoveWindow(const CRect& rect);
    /// Centres a top-level window over its owner, or on the screen.
    void CenterWindow();
    /// Puts the window in front of its siblings.
    void BringWindowToTop();
    [[nodiscard]] CPoint ClientToScreen(CPoint point) const;
    [[nodiscard]] CPoint ScreenToClient(CPoint point) const;
    /// A point of this window in the client coordinates of `other`.
    [[nodiscard]] CPoint MapPoint(CPoint point, const CWnd& other) const;
    /// The deepest visible window at a screen point, else null.
    static CWnd* WindowFromPoint(CPoint screenPoint);
    /// Shows or hides; `OnShowWindow` runs inside the call when that is a change.
    void ShowWindow(bool show = true);
    /// Whether this window and all that hold it are shown.
    bool IsWindowVisible() const;
    /// A disabled window and its children get no input.
    void EnableWindow(bool enable = true);
    bool IsWindowEnabled() const;
    /// The WS_ styles; WS_VISIBLE tells whether this window itself is shown.
    UINT GetStyle() const;
    /// Adds or removes WS_BORDER.
    void SetBorder(bool border);
    /// The title. Controls override these for their content.
    virtual void SetWindowText(std::string_view text);
    virtual std::string GetWindowText() const;
    /// Cuts the window to a polygon; an empty one restores the rectangle.
    void SetWindowRgn(const std::vector<CPoint>& outline);
    /// Lets what lies behind a top-level window show through: 0 is invisible, 255 opaque.
    void SetWindowTranslucence(int alpha);

    // Painting

    /// Asks for an `OnPaint` once the window is visible and the thread idle. Children and parent are not affected.
    void Invalidate();
    void InvalidateRect(const CRect& rect);
    /// Paints now what is invalid, if the window is visible and not already painting.
    void UpdateWindow();
    /// `Invalidate`, then `UpdateWindow`.
    void RedrawWindow();

    // Messages and timers

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    /// Delivers a command to `OnCommand`, and on to the parents until one handles it.
    bool SendCommand(UINT id, LPARAM argument = 0) const { return SendMessage(WM_COMMAND, id, argument) != 0; }
    void PostCommand(UINT id, LPARAM argument = 0) const { PostMessage(WM_COMMAND, id, argument); }
    /// Runs `action` later on the window thread, unless the window has died by then. It owns what it captures, so
    /// use it in place of posting a pointer.
    void Post(std::function<void()> action) const;
    /// Calls `OnTimer(id)` at every interval. Setting an id again restarts it.
    void SetTimer(UINT id, int milliseconds);
    void KillTimer(UINT id);

    // Keyboard and mouse

    void SetFocus();
    static CWnd* GetFocus();
    /// Whether the focus is on this window or inside it.
    bool HasFocus() const;
    /// Sends `command` when the key is pressed with exactly these `Modifier`s while the focus is on or inside this
    /// window. Keys that type or edit are left to a control that has the focus.
    void RegisterAccelerator(UINT key, UINT modifiers, UINT command);
    /// Likewise with the text that the key list shows for it. A key of 0 only names the command in the key list.
    void RegisterAccelerator(UINT key, UINT modifiers, UINT command, std::string_view description);
    /// Likewise for a typed character, whichever key makes it.
    void RegisterCharAccelerator(char character, UINT command);
    void RegisterCharAccelerator(char character, UINT command, std::string_view description);
    /// The accelerators that reach this window, its own first and then those of each parent, in the order they
    /// are matched; those without a description are left out.
    std::vector<KeyDescription> GetKeyDescriptions() const;
    /// Forgets every accelerator that sends `command`.
    void UnregisterAccelerator(UINT command);
    /// Sends the command of this window's accelerator that matches a key message. False when none does.
    bool TranslateAccelerator(const MSG& message);
    /// Brings all mouse messages to this window.
    void SetCapture();
    static void ReleaseCapture();
    static CWnd* GetCapture();
    /// Captures the mouse and hands every key and mouse message, with points in this window's coordinates, to `step`
    /// until it returns false. Timers and painting go on. False when the capture or the window was lost instead.
    bool TrackInput(const std::function<bool(const MSG&)>& step);
    /// Calls `moved` with each mouse position until the left button goes up. False after Escape, the right button or
    /// a lost capture.
    bool TrackDrag(const std::function<void(CPoint)>& moved);
    /// Lets the user drag this window, within `bounds` (as for `MoveWindow`) unless they are empty; then
    /// `OnTrackWindowMove`.
    void TrackMoveWindow(const CRect& bounds = {});
    /// Shows this top-level window, blocks the others and returns what `EndModal` is given; IDCANCEL when the window
    /// is closed or destroyed.
    int RunModal();
    void EndModal(int result);
    /// The pointer's shape over this window, until it is set again.
    void SetVQCursor(Cursor cursor);
    void SetVQCursor(const CBitmap& picture, CPoint hotSpot);

    // Tool tips, drag and drop

    /// Shows `text` once the mouse has rested in `area`; call it from `OnMouseMove`. A text may begin with a heading
    /// between two "#Title#" marks.
    void SetToolTipInfo(const CRect& area, std::string_view text, int delayMilliseconds = 300);
    /// Makes mouse moves ask `OnHitTestToolTipInfo`.
    void EnableHitTestToolTipInfo(bool enable = true, int delayMilliseconds = 300);
    static void HideToolTip();
    /// Drags a copy of `payload`, labelled `text`, until the button goes up. Returns what the target did with it.
    DropEffect DragDropEnter(UINT kind, std::string_view text, std::any payload);

    // Handlers. Points are in client coordinates, `flags` are MK_ flags.

    /// Turns a message into one of the calls below. Override it to see every message first.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    /// Every message that has no handler of its own, such as those from WM_USER up.
    virtual LRESULT OnMessage(UINT /*message*/, WPARAM, LPARAM) { return 0; }
    /// Sees key and mouse messages for this window and all inside it, innermost first. True swallows the message.
    virtual bool PreTranslateMessage(MSG&) { return false; }
    /// A menu item, accelerator or sent command. False passes it to the parent; no window is asked twice.
    virtual bool OnCommand(UINT /*id*/, LPARAM) { return false; }
    /// WM_NOTIFY: the control with this id reports an event.
    virtual void OnNotify(int /*controlId*/, UINT /*code*/) {}
    /// -1 refuses the creation.
    virtual int OnCreate() { return 0; }
    /// The children still exist.
    virtual void OnDestroy() {}
    /// The user closes a top-level window. The default ends `RunModal`, or else destroys the window.
    virtual void OnClose();
    virtual void OnSize(CSize) {}
    /// After every change of place or size.
    virtual void OnWindowPosChanged() {}
    /// This window itself was shown or hidden.
    virtual void OnShowWindow(bool /*shown*/) {}
    /// A top-level window gained or lost the keyboard.
    virtual void OnActivate(bool /*active*/) {}
    /// `dc` is clipped to what is invalid, and still holds what was drawn before.
    virtual void OnPaint(CDC& /*dc*/) {}
    virtual void OnTimer(UINT /*id*/) {}
    virtual void OnSetFocus(CWnd* /*previous*/) {}
    virtual void OnKillFocus(CWnd* /*next*/) {}
    /// In a control, the default key handlers let the control act on the key: not calling them swallows it. Keys
    /// that type something reach the control through `OnChar`.
    virtual void OnKeyDown(UINT key);
    virtual void OnChar(UINT character);
    virtual void OnKeyUp(UINT /*key*/) {}
    virtual void OnSysKeyDown(UINT key);
    virtual void OnMouseMove(UINT /*flags*/, CPoint) {}
    virtual void OnLButtonDown(UINT /*flags*/, CPoint) {}
    virtual void OnLButtonUp(UINT /*flags*/, CPoint) {}
    virtual void OnLButtonDblClk(UINT /*flags*/, CPoint) {}
    virtual void OnRButtonDown(UINT /*flags*/, CPoint) {}
    /// The default leads to `OnContextMenu`.
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual void OnMButtonDown(UINT /*flags*/, CPoint) {}
    virtual void OnMButtonUp(UINT /*flags*/, CPoint) {}
    /// `delta` is a multiple of WHEEL_DELTA. False passes the turn to the parent.
    virtual bool OnMouseWheel(UINT /*flags*/, int /*delta*/, CPoint) { return false; }
    /// The mouse has left the window.
    virtual void OnMouseOut() {}
    /// A right click or the menu key. The default passes it to the parent.
    virtual void OnContextMenu(CPoint screenPoint);
    /// The capture was released or taken by another window.
    virtual void OnCaptureChanged() {}
    /// `TrackMoveWindow` has ended.
    virtual void OnTrackWindowMove() {}
    /// Asked on each mouse move once `EnableHitTestToolTipInfo` is on.
    virtual TipHit OnHitTestToolTipInfo(CPoint) { return TipHit::None; }
    /// Gives the tip: either set `text` and return false, or draw from (0, 0), set `size` and return true. A drawn
    /// tip is asked for twice: with an empty `size` to measure it, then with the size that it reported.
    virtual bool OnDrawToolTipInfo(CDC&, CSize& /*size*/, std::string& /*text*/) { return false; }
    /// The mouse has begun to move with the left button held since `pressPoint`: the moment for `DragDropEnter`.
    virtual void OnDrag(CPoint /*pressPoint*/) {}
    /// What dropping here would do.
    virtual DropEffect OnDragDropOver(const DragData&, CPoint) { return DropEffect::None; }
    /// The drop that `OnDragDropOver` accepted.
    virtual void OnDragDrop(const DragData&, CPoint) {}

private:
    friend struct WindowAccess;
    std::atomic<HWND> m_hWnd = 0;
};

/// Destroys a window while its object is whole, and deletes the object once no handler is running.
struct TT_API WindowDeleter {
    void operator()(CWnd* window) const;
};

/// Owns a window that may be dropped at any moment, even from inside one of its own handlers.
template <class T>
using OwnedWnd = std::unique_ptr<T, WindowDeleter>;

/// A new window object, not yet created.
template <class T, class... Args>
OwnedWnd<T> MakeWnd(Args&&... args)
{
    return OwnedWnd<T>(new T(std::forward<Args>(args)...));
}

/// Refers to a window that someone else owns; null once that window is destroyed.
template <class T>
class WndRef {
public:
    WndRef(const T* window = nullptr) : m_handle(window ? window->GetSafeHwnd() : 0) {}
    T* get() const { return static_cast<T*>(CWnd::FromHandle(m_handle)); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

private:
    HWND m_handle;
};

}  // namespace tt
