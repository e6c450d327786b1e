#pragma once

#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/RuntimeClass.h"
#include "frameworkapi/ui/Wnd.h"

namespace tt {

class CVQMiniDockCtrl;
class CVQView;
namespace platform {
class DockArea;
}

/// The side of its neighbour on which a window is docked. A floating window lies over the neighbour.
enum class DockSide : std::uint8_t { Floating = 0, Right = 1, Top = 2, Left = 3, Bottom = 4 };

/// A self-drawn child window of the framework. Commands from menus, accelerators and `WM_VQPROCESSOR` arrive in
/// `OnVQProcessor`; the focus objects bound to it see its input first.
class TT_API CVQWnd : public CWnd, public CVQDataChannelCtrl {
public:
    /// Milliseconds between two calls of `TimerReflash`.
    static constexpr int kReflashPeriod = 500;

    CVQWnd();
    ~CVQWnd() override;

    using CWnd::Create;
    /// Creates a hidden child window. `id` is its `GetVQWndID`, and tells its saved state from its siblings'.
    bool Create(std::string_view title, CWnd* parent, int id = -1, const CRect& rect = {});
    /// Creates a shown window in a view's docking area. The first one is the main window; place the others with
    /// `DockVQWnd`.
    bool CreateDocked(std::string_view title, CVQMiniDockCtrl& dock, int id = -1);
    /// Shows or hides the window; a docked window's neighbours take up the room.
    void Show(bool show = true);

    /// The id given at creation.
    int GetVQWndID() const { return GetDlgCtrlID(); }
    /// The nearest view above this window, or null.
    CVQView* GetParentView() const;
    /// The docking area that holds this very window, or null.
    CVQMiniDockCtrl* GetMiniDockCtrl() const { return m_dock; }
    /// Whether this is the main window of its docking area.
    bool IsMainVQWnd() const;
    /// The side on which it is docked; `Floating` also for a main window and one that is not docked.
    DockSide GetVQWndDockStatus() const;
    /// Fixes the docked width or height in pixels; -1 leaves it to the ratio, which the user can drag.
    void SetDockSize(int width, int height);
    CSize GetDockSize() const { return m_dockSize; }
    /// Asked before each layout of the docking area: the place to call `SetDockSize`.
    virtual void OnSetVQWndDockSize() {}
    /// The least size that shows what the window holds; a floating view is kept large enough for the least sizes of
    /// its docked windows. 0 where any length will do.
    virtual CSize GetLeastSize() { return {}; }

    /// Paints the window. Its pixels are kept between calls.
    virtual void OnDraw(CDC&) {}
    /// Takes up new data; called on the framework's tick while the window is visible, and by its view.
    virtual void TimerReflash() {}
    /// After a change of shared settings: calls `OnSynchReDraw` of every docked window of the view (of this window
    /// alone when it has no view) and repaints them.
    void SynchReDraw();
    virtual void OnSynchReDraw() {}

    /// The docked window of a view that holds the keyboard focus is the one the user works in: it gets
    /// `OnSetVirtualFocus`, and the one before it `OnKillVirtualFocus`. A framed window draws its frame in the
    /// focus colour while it has the virtual focus.
    virtual void OnSetVirtualFocus() {}
    virtual void OnKillVirtualFocus() {}
    bool HasVirtualFocus() const;

    /// The user asked for the menu of the window's title (`screenPoint`, in screen coordinates): the strip above a
    /// floating window of a docking area, or the title of the dock view whose main window it is. A window that has
    /// such a menu tracks it there; by default it has none.
    virtual void OnPopupTitleMenu(CPoint /*screenPoint*/) {}

    /// A link of a pop tip that this window opened (`ShowVQPopTip`) was clicked.
    virtual void OnVQTip(int /*command*/) {}

    /// Draws the window into another context, its top left corner at `origin`.
    void Print(CDC& dc, CPoint origin);
    /// Whether the running `OnDraw` serves `Print`.
    bool IsVQPrinting() const { return m_printing; }

    /// The framework's share of the messages. An override must call these.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(UINT id, LPARAM argument) override;
    void OnPaint(CDC& dc) override;
    /// Moves a floating window of a docking area.
    void OnDrag(CPoint pressPoint) override;

private:
    friend class CVQView;
    friend class platform::DockArea;
    void SaveBeforeDestruction();

    CVQMiniDockCtrl* m_dock = nullptr;
    CSize m_dockSize{-1, -1};
    bool m_created = false;
    bool m_printing = false;
};

/// Makes a window class known by name to plug-ins that do not link its library.
TT_API void RegistVQWndTemplate(std::string_view name, CRuntimeClass<CWnd> windowClass);
/// The class registered under that name ("CVQEditStockCode"), or none.
TT_API CRuntimeClass<CWnd> GetVQWndRuntimeClassFromTemplate(std::string_view name);
/// Creates a hidden child window or control of that class; null without a class or when its creation fails.
TT_API OwnedWnd<CWnd> CreateCVQWndObject(CRuntimeClass<CWnd> windowClass, CWnd& parent, int id = 0,
                                         const CRect& rect = {});

/// What a key press without Ctrl or Alt types into a search: a lower-case letter, a digit, '.', a blank, or the code of
/// Backspace, Enter or Escape. 0 for any other key or message.
TT_API char GetCharFromKeyDownMessage(const MSG& message);

}  // namespace tt
