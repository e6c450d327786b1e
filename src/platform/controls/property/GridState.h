#pragma once

#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/controls/TabStrip.h"

#include <set>

namespace tt {

/// The pages that a property grid shows, laid out as lines, and the edit in progress.
class PropertyGrid::Impl {
public:
    /// A group's title bar, or a row.
    struct Line {
        const PropertyGroup* title = nullptr;
        const PropertyRow* row = nullptr;
        std::vector<int> path;  // page, group, row, and the rows in sub-lists
        int top = 0;
        int height = 0;
    };

    /// A cell by its line and column.
    struct Place {
        int line = -1;
        int column = 0;

        bool operator==(const Place&) const = default;
    };

    explicit Impl(PropertyGrid& owner);

    // Layout
    void Arrange();
    void ScrollTo(int top);
    void Reveal(int line);
    CRect LineRect(int line) const;
    CRect CellRect(Place place) const;
    const PropertyCell* CellAt(Place place) const;
    Place HitTest(CPoint point) const;
    bool IsFolded(const Line& line) const;
    /// Unfolds what hides the `nth` cell with a label, and returns its place.
    Place Find(std::string_view label, int nth);
    std::string Translated(std::string_view text) const;
    void Draw(CDC& dc);

    // Editing
    /// Does what a click on the place does.
    void Activate(Place place);
    /// Stores what the open editor holds, and closes it.
    void CommitEditor();
    void CloseEditor();
    void MoveFocus(int lineStep, int columnStep);

    PropertyGrid& grid;
    PropertySource source;
    /// Shared, so that a handler that rebuilds the pages does not pull its own cell away.
    std::shared_ptr<const PropertyPages> pages = std::make_shared<PropertyPages>();
    int page = 0;
    std::set<std::vector<int>> toggled;  // folded groups and unfolded sub-lists
    std::vector<Line> lines;
    CRect body;
    int scroll = 0;
    Place focus;
    Place pressed;
    OwnedWnd<CWnd> editor;
    CDockViewTabCtrl tabs;
    CVQScrollBar scrollBar{CVQScrollBar::Direction::Vertical};

private:
    void AddRows(const PropertyGroup& group, std::vector<int> path);
    void AddLine(Line line, int height);
    int ContentHeight() const;
    std::vector<int> Unfold(const PropertyGroup& group, std::vector<int> path, std::string_view label, int& nth);
    void DrawTitle(CDC& dc, int line) const;
    void DrawRow(CDC& dc, int line) const;

    /// Runs `write`, then tells the cell's handler and the owner.
    void Apply(Place place, const std::function<void(const PropertyCell&)>& write);
    static bool StillShows(const WndRef<PropertyGrid>& window, const std::shared_ptr<const PropertyPages>& shown);
    void ChooseColorFor(Place place);
    void ChooseFromMenu(Place place);
    void OpenEditor(Place place);
    OwnedWnd<CWnd> MakeEditor(const PropertyCell& cell);

    Place m_edited;
    std::string m_textAtStart;
    std::function<void()> m_readEditor;
};

}  // namespace tt
