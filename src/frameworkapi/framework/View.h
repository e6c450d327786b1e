#pragma once

#include "frameworkapi/framework/MiniDockCtrl.h"

namespace tt {

class CVQSuperFrameWnd;
class CVQToolBar;
struct CPrintInfo;
namespace platform {
class Workspace;
}

/// A pane of the main frame: a dock view or the view of a document. The framework creates and owns it. Its
/// `PreTranslateMessage` and accelerators see the keys of all windows inside it.
class TT_API CVQView : public CVQWnd, public CVQMiniDockCtrl {
public:
    CVQView();
    ~CVQView() override;

    /// The id of its dock view or document tab; the views of a split frame share the frame's.
    int GetViewID() const;
    /// Sets the text of its tab or title bar.
    void SetVQViewTitle(std::string_view title);
    /// The split frame that holds it, or null.
    CVQSuperFrameWnd* GetParentFrame() const;
    /// An empty tool bar along the top of the view, made on first use. Its commands come to the view.
    CVQToolBar& LoadToolBar();

    /// The view has become, or is no longer, the one the user works in.
    virtual void OnActivateVQView(bool /*active*/) {}
    /// For the frame's print command: sets the number of pages, then draws each. By default one page, as the view
    /// looks.
    virtual void OnPreparePrinting(CPrintInfo&) {}
    virtual void OnPrint(CDC& dc, const CPrintInfo& page);

    /// The docking area's share of the messages. The docked windows are gone before `OnDestroy` runs.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(UINT id, LPARAM argument) override;
    void OnPaint(CDC& dc) override;

private:
    friend class CVQMiniDockCtrl;
    OwnedWnd<CWnd> m_toolBar;
};

/// The window of a document that the user can split into several views of one class.
class TT_API CVQSuperFrameWnd : public CVQView {
public:
    /// Names the class of the views and creates them, as many as were saved. Call it from `OnCreate`.
    void SetSplitViewClass(CRuntimeClass<CVQView> viewClass);
    /// The views in display order.
    std::vector<CVQView*> GetSplitViews() const;
    /// The view that was last active.
    CVQView* GetCurrentSplitView() const;
    /// Adds a view beside the current one and makes it current; null when there are too many.
    CVQView* SplitView(DockSide side);
    /// Closes a view, unless it is the only one.
    bool CloseSplitView(CVQView& view);
    /// Lets one view fill the frame, or brings the others back.
    void MaxOrRestoreVQView(CVQView& view);
    /// Whether one view fills the frame; the views then do not follow each other.
    bool IsViewMaximized() const;

    /// The lines between the views. A value counts only while its flag is set; the frame saves them.
    struct SplitLines {
        enum Flag : std::int32_t { CustomColor = 1, CustomActiveBorder = 2, CustomWidth = 4 };
        static constexpr std::int32_t kWidestLine = 8;

        std::int32_t flags = 0;
        COLORREF color = 0x3C3632;
        COLORREF activeBorder = 0x00C0FF;  ///< around the current view, in the lines beside it
        std::int32_t width = 3;
    };
    SplitLines m_splitLines;
    /// Lays the views out and draws the lines again, after `m_splitLines` changed.
    void ApplySplitLines();

private:
    friend class platform::Workspace;

    struct Split {
        std::int32_t id = 0;
        std::int32_t nextTo = 0;
        DockSide side = DockSide::Right;
        std::uint8_t reserved[3] = {};
    };
    CVQView* CreateSplit(const Split& split);

    CRuntimeClass<CVQView> m_viewClass;
    std::vector<Split> m_splits;
    CVQDataChannelCtrl m_layout;
    int m_current = 0;
};

/// Where a dock view first appears. The user can move it, and the place is remembered.
enum class DockPlace {
    Floating,  ///< a window of its own, centred on the main window
    Left,
    Right,
    Bottom,
    Tab,
    ScreenCorner,  ///< a window of its own near the screen's lower right corner, where notices are looked for
};

/// A view that the frame offers under an id. It is created when first asked for.
struct DockViewInfo {
    int id = 0;
    std::string title;
    CRuntimeClass<CVQView> viewClass;
    DockPlace place = DockPlace::Floating;
    CSize size{400, 300};
    bool listed = true;      ///< whether the frame's view menu offers it
    bool transient = false;  ///< a frameless helper at the frame's lower right corner, like the keyboard wizard
};

/// The views that the framework itself provides.
inline constexpr int kArchivesViewId = 104;
inline constexpr int kStudioViewId = 100;

/// Offers a dock view. An id that is taken keeps its first description.
TT_API void LoadDockView(const DockViewInfo& info);
/// The dock views on offer.
TT_API std::vector<DockViewInfo> GetDockViews();
/// The view of that id, created hidden if need be; null for an unknown id.
TT_API CVQView* GetVQView(int id);
/// The view of that id, only if it exists.
TT_API CVQView* FindVQView(int id);
/// All existing views, those inside split frames too.
TT_API std::vector<CVQView*> GetVQViewRegistList();

/// Shows the view, brings it to the front and gives it the keyboard.
TT_API CVQView* ActiveVQView(int id);
/// The same for the view that is or holds a window.
TT_API void ActiveVQView(CWnd& window);
/// Shows or hides the view that is or holds a window, without activating it.
TT_API void ShowVQView(CWnd& window, bool show = true);
TT_API void HideVQView(CWnd& window);
/// Saves and destroys the view that is or holds a window, also from its own handler. A dock view can be opened again.
TT_API void DestoryVQView(CWnd& window);

/// The view the user works in, and the one before it; null when there is none.
TT_API CVQView* GetActiveVQView();
TT_API CVQView* GetLastOnActiveVQView();

/// Sends a message to the view of that id; 0 when it does not exist.
TT_API LRESULT SendMessageTo(int viewId, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

}  // namespace tt
