#pragma once

#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/framework/VQWnd.h"

namespace tt {

class CMenu;
class PropertyGroup;

/// One assist window of a mode.
struct VQVIEW_DOCKWND {
    int id = 0;      ///< its template
    int nextTo = 0;  ///< the window it takes its room from; the main window when that is not in the mode
    DockSide side = DockSide::Right;
    float ratio = 0.3f;    ///< its share of that window's room
    CSize size{200, 300};  ///< while floating
};

/// Assist windows that are shown and hidden together.
struct VQVIEW_DOCKGROUP {
    int index = 0;
    std::string caption;
    char hotKey = 0;     ///< Alt and this letter toggle the group
    bool shown = false;  ///< until the user decides
    std::vector<VQVIEW_DOCKWND> windows;
};

/// A layout of one main window and its assist groups. Modes are numbered in the order they are added.
struct VQVIEW_MODEDEFINE {
    std::string caption;
    int mainWndId = 0;
    std::vector<VQVIEW_DOCKGROUP> groups = {};
};

/// The colours of a docking area.
struct VQMINIDOCKFRAME_COLOR {
    COLORREF background = 0x141210;
    COLORREF splitter = 0x3C3632;
    COLORREF reserved[4] = {};
};
static_assert(sizeof(VQMINIDOCKFRAME_COLOR) == 24);

enum class Showing { Hide, Show, Toggle };

/// The docking area of a view: a main window, and windows that each take a strip from a neighbour, the first docked
/// outermost. It is filled by hand (`CreateDocked`, `DockVQWnd`) or from templates by modes. The ratios the user drags
/// and the assist windows shown in each mode are saved with the view.
class TT_API CVQMiniDockCtrl {
public:
    /// The menu ids of assist windows and groups; the view serves them unless its `OnVQProcessor` does.
    static constexpr UINT kFirstAssistWndCommand = 32601;
    static constexpr UINT kFirstAssistGroupCommand = 32661;

    explicit CVQMiniDockCtrl(CVQView& view);
    virtual ~CVQMiniDockCtrl();

    /// Places a window of this area beside another; with `nextTo` null beside the main window.
    void DockVQWnd(CVQWnd& window, CVQWnd* nextTo, DockSide side, float ratio);
    /// Lays the windows out again.
    void Reflash();

    CVQWnd* GetMainVQWnd() const;
    /// The window of that id, shown or not; null when it does not exist.
    CVQWnd* GetVQWnd(int id) const;
    /// The existing windows, the main window first.
    std::vector<CVQWnd*> GetVQWnds() const;

    /// Says which class the area creates for a window id.
    void AddVQWndTemplate(int id, std::string_view caption, CRuntimeClass<CVQWnd> windowClass);
    /// The same for a window that a plug-in registered under `templateName` (`RegistVQWndTemplate`); false when none
    /// is, and the area then has no window of that id.
    bool AddVQWndTemplate(int id, std::string_view caption, std::string_view templateName);
    void AddVQWndDockMode(VQVIEW_MODEDEFINE mode);
    int GetDockModeCount() const;
    /// Destroys the windows that the mode lacks, creates its own and calls `OnDynVQWndCreateAfter`. It may be called
    /// from a handler of a window that it destroys. False for an unknown mode.
    bool SetVQWndDockMode(int mode);

    /// Shows (creating it if need be) or hides an assist window of the current mode; returns it while it is shown.
    CVQWnd* ShowAssistVQWnd(int id, Showing showing);
    /// The same for the group of that index; true when it is now shown.
    bool ShowAssistVQWnds(int group, Showing showing);
    /// Hides the window `ids[current]`, shows the next of `ids` that the mode has, and returns its position.
    int ActiveAssistVQWnd(int current, std::span<const int> ids);
    /// Lets Alt and a letter toggle one assist window in the modes of a main window.
    void SetAssistWndHotKey(int mainWndId, int id, char hotKey);
    /// Appends a checked item for each group of the current mode; false when there is none.
    bool CreateAssistWndsSelectMenu(CMenu& menu) const;
    /// Adds a check box for each of them to a group of a property page.
    void SetPropertyAssistWnds(PropertyGroup& rows);
    /// Whether the current mode has assist groups to offer.
    bool HasAssistVQWnds() const;

    /// Windows were created, by a change of mode or as assist windows: the place to link them to the view.
    virtual void OnDynVQWndCreateAfter() {}
    virtual void OnBeforeShowAssistVQWnd(int /*id*/, bool /*show*/) {}
    /// The part of the view that the windows fill; by default what its tool bar leaves.
    virtual CRect GetDockArea() const;

    /// The colours of the tab strips in the view's windows, and of the area itself.
    VQTABLELABEL_COLOR m_tabColor;
    VQMINIDOCKFRAME_COLOR m_frameColor;

protected:
    /// Serves the menu ids above; false for any other.
    bool OnAssistCommand(UINT command, bool onlyShow);

private:
    friend class platform::DockArea;
    std::unique_ptr<platform::DockArea> m_area;
};

}  // namespace tt
