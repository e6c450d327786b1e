#pragma once

#include "frameworkapi/framework/MiniDockCtrl.h"
#include "platform/framework/DockLayout.h"
#include "platform/framework/DockTabs.h"
#include "platform/framework/DockTitle.h"

#include <list>
#include <map>

namespace tt::platform {

/// The windows of one docking area, their places, and the bars between them.
class DockArea {
public:
    /// A place in the area. Its window is null until the place is first shown.
    struct Place {
        int id = -1;
        Place* nextTo = nullptr;
        DockSide side = DockSide::Right;
        float ratio = 0.3f;
        CSize floatingSize{200, 300};
        CPoint floatingAt{64, 48};
        CVQWnd* window = nullptr;
        OwnedWnd<CVQWnd> owned = {};
        OwnedWnd<DockTitle> title = {};  ///< while the window floats
        OwnedWnd<DockTabs> tabs = {};    ///< while other windows share its place behind it
        DockPlacement placement = {};
        int opened = 0;  ///< when the window was last shown; 0 while hidden
        int chosen = 0;  ///< when it was last shown, brought to the front or worked in

        bool IsShown() const { return window && (window->GetStyle() & WS_VISIBLE); }
    };

    /// What the user has made of one place in one mode. Stored.
    struct Choice {
        std::int32_t mode = -1;
        std::int32_t id = 0;
        float ratio = 0;          ///< 0: as defined
        std::int32_t shown = -1;  ///< -1: as defined
    };

    struct Template {
        std::string caption;
        CRuntimeClass<CVQWnd> windowClass;
        std::string registeredName = {};  ///< in place of the class: a window template that another plug-in offers
    };

    struct HotKey {
        int mainWndId = 0;
        int id = 0;
        char key = 0;
    };

    explicit DockArea(CVQView& view);
    ~DockArea();
    static DockArea& Of(const CVQMiniDockCtrl& dock) { return *dock.m_area; }

    /// Creates a window in a new place. With `owned`, the area deletes the object.
    bool Add(CVQWnd& window, std::string_view title, int id, OwnedWnd<CVQWnd> owned = {});
    /// Creates the window of a place from its template, hidden.
    bool Fill(Place& place);
    void Dock(CVQWnd& window, CVQWnd* nextTo, DockSide side, float ratio);
    /// A window of the area is being destroyed.
    void Forget(CVQWnd& window);
    /// Replaces the places by those of a mode, and keeps the windows that both have.
    void EnterMode(int number);
    void DestroyWindows();

    Place* Find(int id);
    DockSide SideOf(const CVQWnd& window);
    const VQVIEW_MODEDEFINE* CurrentMode() const { return mode < 0 ? nullptr : &modes[mode]; }
    bool IsShown(const VQVIEW_DOCKGROUP& group);
    Choice ChoiceFor(int id);
    void Remember(const Choice& choice);

    void Layout();
    void DrawSplitters(CDC& dc) const;
    /// Shapes the pointer over a bar and drags the bar on a press. False when the point is on none that can move.
    bool TrackSplitter(UINT message, CPoint point);

    /// Lets the user drag a window, if it floats.
    void TrackFloating(CVQWnd& window);
    /// Moves a floating window so that its title strip begins at that point of the view.
    void MoveFloating(CVQWnd& window, CPoint at);
    /// Shows a window that shares its place with others in front of them, and gives it the focus.
    void BringToFront(CVQWnd& window);

    /// Changes are laid out once, when the last of these ends.
    class Batch {
    public:
        explicit Batch(DockArea& area) : m_area(area) { ++area.m_batches; }
        ~Batch();

    private:
        DockArea& m_area;
    };

    CVQView& view;
    std::list<Place> places;  ///< the main window first, then from the outside in
    std::map<int, Template> templates;
    std::vector<VQVIEW_MODEDEFINE> modes;
    std::vector<HotKey> hotKeys;
    int mode = -1;

private:
    std::list<Place>::iterator PlaceOf(const CVQWnd* window);
    bool CreateIn(Place& place, CVQWnd& window, std::string_view title);
    void Arrange();
    /// Tells the view's dock how small its windows let it be.
    void KeepLeastSize(std::span<const DockRequest> requests, std::span<const WndRef<CVQWnd>> windows,
                       int splitterWidth);
    /// Gives a shown floating window its title strip, and takes it from any other.
    void PlaceTitle(Place& place, CRect& rect, bool floating);
    /// Gives the window in front of others that share its place the tabs of them all, and takes them from any other.
    void PlaceTabs(Place& place, std::span<Place* const> shown);
    std::vector<Choice>& Choices();

    CVQDataChannelCtrl m_store;
    std::vector<Choice> m_choices;
    bool m_choicesRead = false;
    int m_batches = 0;
    bool m_stale = false;
    int m_openings = 0;
};

}  // namespace tt::platform
