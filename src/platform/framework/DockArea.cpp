/*
 * Arranges the windows docked in a view. Each window has a place in a list, the main one first,
 * which names its side and the neighbour it is docked to; Layout turns the shown places into
 * requests, has ArrangeDocks work out the rectangles, and moves the windows, titles and tabs
 * there. Changes made inside a Batch are laid out together when the last one ends. EnterMode
 * rebuilds the list from a mode's groups, and Fill makes the windows from templates. Places point
 * at each other, which works because a std::list leaves its nodes where they are.
 */
#include "platform/framework/DockArea.h"

#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "platform/framework/SavedState.h"
#include "platform/framework/Workspace.h"

namespace tt::platform {
namespace {

constexpr float kLeastRatio = 0.03f;
constexpr float kGreatestRatio = 0.95f;
/// Windows may answer a layout by asking for another; a few rounds settle all that are not at odds.
constexpr int kMostLayoutRounds = 4;

}  // namespace

DockArea::DockArea(CVQView& owner) : view(owner) {}

DockArea::~DockArea()
{
    // The windows may outlive the area, so their pointers back to the view are cleared.
    for (Place& place : places) {
        if (place.window) {
            place.window->m_dock = nullptr;
            place.window->m_created = false;  // its keeper is going
        }
    }
}

DockArea::Batch::~Batch()
{
    // Batches nest: the count falls as each ends, and the outermost does the one layout.
    if (--m_area.m_batches == 0)
        m_area.Layout();
}

std::list<DockArea::Place>::iterator DockArea::PlaceOf(const CVQWnd* window)
{
    // A null window is answered apart, since searching for it would match a place that is still
    // empty.
    return window ? std::ranges::find(places, window, &Place::window) : places.end();
}

DockArea::Place* DockArea::Find(int id)
{
    const auto place = std::ranges::find(places, id, &Place::id);
    return place == places.end() ? nullptr : &*place;
}

DockSide DockArea::SideOf(const CVQWnd& window)
{
    const auto place = PlaceOf(&window);
    // The main window and a window with no place here both answer Floating, so callers that care
    // must test for those first.
    return place == places.end() || place == places.begin() ? DockSide::Floating : place->side;
}

bool DockArea::IsShown(const VQVIEW_DOCKGROUP& group)
{
    return std::ranges::any_of(group.windows, [this](const VQVIEW_DOCKWND& member) {
        const Place* place = Find(member.id);
        return place && place->IsShown();
    });
}

bool DockArea::CreateIn(Place& place, CVQWnd& window, std::string_view title)
{
    // Set first: in its OnCreate the window already asks whether it is the main one.
    place.window = &window;
    window.m_dock = &view;
    const UINT style = &place == &places.front() ? WS_CHILD | WS_TABSTOP : WS_CHILD;
    if (!window.Create(&view, CRect(), style, place.id)) {
        // Takes the window out again, which may erase `place`; callers must not touch it after a
        // false.
        Forget(window);
        return false;
    }
    window.SetWindowText(title);
    return true;
}

bool DockArea::Add(CVQWnd& window, std::string_view title, int id, OwnedWnd<CVQWnd> owned)
{
    // Holds the layout back until the window is created, owned and shown.
    const Batch batch(*this);
    if (!CreateIn(places.emplace_back(Place{.id = id}), window, title))
        return false;
    // Ownership passes to the place after creation has succeeded. On failure the window goes with
    // the parameter instead.
    PlaceOf(&window)->owned = std::move(owned);
    window.ShowWindow();
    return true;
}

bool DockArea::Fill(Place& place)
{
    const auto found = templates.find(place.id);
    // True when the window is there already, false when the place is empty and has no template.
    if (place.window || found == templates.end())
        return place.window != nullptr;
    const Template& made = found->second;
    if (made.registeredName.empty()) {
        place.owned.reset(made.windowClass.CreateObject().release());
    } else {
        std::unique_ptr<CWnd> window = GetVQWndRuntimeClassFromTemplate(made.registeredName).CreateObject();
        // A registered class may make any CWnd. One that is not a CVQWnd cannot be docked and is
        // deleted by the unique_ptr; otherwise ownership moves over to the place.
        if (auto* framed = dynamic_cast<CVQWnd*>(window.get())) {
            window.release();
            place.owned.reset(framed);
        }
    }
    return place.owned && CreateIn(place, *place.owned, made.caption);
}

void DockArea::Dock(CVQWnd& window, CVQWnd* nextTo, DockSide side, float ratio)
{
    const auto place = PlaceOf(&window);
    if (place == places.end())
        return;
    const auto neighbour = PlaceOf(nextTo);
    // A width the user chose earlier beats the one passed in. Places with id -1 have none looked
    // up.
    const float chosen = place->id == -1 ? 0 : ChoiceFor(place->id).ratio;
    place->nextTo = neighbour == places.end() ? nullptr : &*neighbour;
    place->side = side;
    place->ratio = chosen > 0 ? chosen : ratio;
    // Moves the place behind its neighbour, because Arrange resolves a neighbour among the places
    // it has already passed. Splicing keeps pointers to the place valid.
    places.splice(places.end(), places, place);
    Layout();
}

void DockArea::Forget(CVQWnd& window)
{
    window.m_dock = nullptr;
    const auto place = PlaceOf(&window);
    if (place == places.end())
        return;
    place->window = nullptr;
    // A place that the current mode can fill again from a template stays, empty. Any other is
    // erased, and the places docked to it pass to its neighbour: with B next to A and A next to
    // the main window, erasing A leaves B next to the main window.
    if (mode < 0 || !templates.contains(place->id)) {
        for (Place& other : places) {
            if (other.nextTo == &*place)
                other.nextTo = place->nextTo;
        }
        places.erase(place);
    }
    Layout();
}

// Creates no windows: a place whose id the old mode lacked stays empty until Fill. `mode` is set
// early because ChoiceFor looks up choices under it.
void DockArea::EnterMode(int number)
{
    std::list<Place> previous = std::exchange(places, {});
    mode = number;
    places.push_back({.id = modes[mode].mainWndId});
    for (const VQVIEW_DOCKGROUP& group : modes[mode].groups) {
        for (const VQVIEW_DOCKWND& member : group.windows) {
            const float chosen = ChoiceFor(member.id).ratio;
            // An id listed twice keeps its first place. A neighbour must be listed before the
            // windows docked to it, or Find gives null and they go beside the main window.
            if (!Find(member.id))
                places.push_back(
                    {member.id, Find(member.nextTo), member.side, chosen > 0 ? chosen : member.ratio, member.size});
        }
    }
    for (Place& old : previous) {
        // A window in both modes is carried over with its ownership; the rest are destroyed, at
        // which point PlaceOf no longer finds them in the new list.
        if (Place* kept = Find(old.id)) {
            kept->window = old.window;
            kept->owned = std::move(old.owned);
        } else if (old.window) {
            old.window->DestroyWindow();
        }
    }
}

void DockArea::DestroyWindows()
{
    const Batch batch(*this);
    // Followers go before the main window, which they may point at.
    const auto windows = view.GetVQWnds();
    // Works on a copy of weak references, as destroying one window can take others with it and
    // change the view's list.
    for (const auto& window : std::vector<WndRef<CVQWnd>>(windows.rbegin(), windows.rend())) {
        if (window)
            window->DestroyWindow();
    }
    places.clear();
    mode = -1;
    // Makes the next use of Choices read them from the keeper again.
    m_choicesRead = false;
}

std::vector<DockArea::Choice>& DockArea::Choices()
{
    // Read on first use. The flag is set before the reading starts, so the setup is done once.
    if (!std::exchange(m_choicesRead, true)) {
        SavedState::Of(m_store).SetKeeper(view, "docks");
        m_store.RegisterSaveDataAddress(1, m_choices);
        m_store.ReadRegistSaveDataFromFrame();
    }
    return m_choices;
}

DockArea::Choice DockArea::ChoiceFor(int id)
{
    for (Choice choice : Choices()) {
        if (choice.mode == mode && choice.id == id) {
            // Works on a copy. A stored 0.99 comes back as 0.95, and 0 or less as 0, which callers
            // take to mean no choice.
            choice.ratio = choice.ratio > 0 ? std::min(choice.ratio, kGreatestRatio) : 0;
            return choice;
        }
    }
    return {mode, id};
}

void DockArea::Remember(const Choice& choice)
{
    // Going through Choices loads the saved list first; otherwise saving would replace it with
    // this one entry.
    std::erase_if(Choices(), [&](const Choice& old) { return old.mode == choice.mode && old.id == choice.id; });
    m_choices.push_back(choice);
    m_store.SaveRegistSaveDataToFrame();
}

void DockArea::Layout()
{
    // Set even when the call returns early, so a Layout asked for during Arrange is noticed by the
    // loop below and answered with another round.
    m_stale = true;
    if (m_batches > 0 || !view.GetSafeHwnd())
        return;
    // Counts as a batch, so that a window calling Layout from inside Arrange does not start a
    // second arrangement within the first.
    ++m_batches;
    for (int round = 0; round < kMostLayoutRounds && std::exchange(m_stale, false); ++round)
        Arrange();
    --m_batches;
    view.Invalidate();
}

void DockArea::Arrange()
{
    std::vector<Place*> shown;
    std::vector<DockRequest> requests;
    for (Place& place : places) {
        place.placement = {};
        if (!place.IsShown()) {
            place.opened = 0;
            continue;
        }
        // A window gets a new number each time it comes into view, and the latest number marks the
        // one chosen last. Hiding sets `opened` to 0, so it counts as new when shown again.
        if (place.opened == 0)
            place.chosen = place.opened = ++m_openings;
        // The window that the user works in is not put behind another's tab.
        if (place.window->HasVirtualFocus() && place.chosen != m_openings)
            place.chosen = ++m_openings;
        // Gives the window the chance to set its dock size before GetDockSize is read below.
        place.window->OnSetVQWndDockSize();
        // The index of the neighbour among the places passed so far. A null or hidden neighbour is
        // not found and becomes 0, the first shown window.
        const std::size_t neighbour = std::ranges::find(shown, place.nextTo) - shown.begin();
        // The stored floating size is the window's own, so the title's height is added.
        const CSize floating{place.floatingSize.cx, place.floatingSize.cy + DockTitle::kHeight};
        requests.push_back({neighbour < shown.size() ? neighbour : 0, place.side, place.ratio,
                            place.window->GetDockSize(), CRect::At(place.floatingAt, floating),
                            place.window->GetLeastSize(), place.opened, place.chosen});
        shown.push_back(&place);
    }
    for (Place& place : places) {
        if (!place.IsShown()) {
            place.title.reset();
            place.tabs.reset();
        }
    }
    const auto* frame = dynamic_cast<const CVQSuperFrameWnd*>(&view);
    const bool customWidth = frame && frame->m_splitLines.flags & CVQSuperFrameWnd::SplitLines::CustomWidth;
    const auto placements =
        ArrangeDocks(view.GetDockArea(), requests, customWidth ? frame->m_splitLines.width : kSplitterWidth);
    std::vector<WndRef<CVQWnd>> windows;
    for (std::size_t index = 0; index < shown.size(); ++index) {
        // All placements are stored before any window moves, as PlaceTabs looks at the placements
        // of the whole stack.
        shown[index]->placement = placements[index];
        windows.emplace_back(shown[index]->window);
    }
    for (std::size_t index = 0; index < windows.size(); ++index) {
        // Moving one window can destroy another, so each is checked through its weak reference.
        if (!windows[index])
            continue;
        const bool floating = index > 0 && requests[index].side == DockSide::Floating;
        CRect rect = placements[index].rect;
        // Cuts the title's strip off `rect`, so the window is moved into what is left.
        PlaceTitle(*shown[index], rect, floating);
        PlaceTabs(*shown[index], shown);
        windows[index]->MoveWindow(rect);
        if (floating)
            windows[index]->BringWindowToTop();
    }
    KeepLeastSize(requests, windows, customWidth ? frame->m_splitLines.width : kSplitterWidth);
}

void DockArea::KeepLeastSize(std::span<const DockRequest> requests, std::span<const WndRef<CVQWnd>> windows,
                             int splitterWidth)
{
    Workspace* workspace = Workspace::Get();
    if (!workspace)
        return;
    std::vector<CSize> least;
    // A window that has gone counts as zero size but keeps its slot, so that the sizes still match
    // the requests by index.
    for (const WndRef<CVQWnd>& window : windows)
        least.push_back(window ? window->GetLeastSize() : CSize{});
    CSize size = LeastDockArea(requests, least, splitterWidth);
    // The view's tool bar lies above its windows.
    size.cy += view.GetClientRect().Height() - view.GetDockArea().Height();
    workspace->SetLeastSize(view, size);
}

void DockArea::PlaceTitle(Place& place, CRect& rect, bool floating)
{
    if (!floating) {
        place.title.reset();
        return;
    }
    if (!place.title) {
        place.title = MakeWnd<DockTitle>(*this, *place.window);
        if (!place.title->Create(&view))
            place.title.reset();
    }
    if (place.title) {
        // A window lower than its title gives the title all its height.
        place.title->MoveWindow(rect.CutTop(std::min(DockTitle::kHeight, rect.Height())));
        place.title->BringWindowToTop();
        place.title->Invalidate();
    }
}

void DockArea::PlaceTabs(Place& place, std::span<Place* const> shown)
{
    if (place.placement.tabs.IsRectEmpty()) {
        place.tabs.reset();
        return;
    }
    const std::size_t front = std::ranges::find(shown, &place) - shown.begin();
    std::vector<WndRef<CVQWnd>> stack;
    for (std::size_t index = 0; index < shown.size(); ++index)
        if (index == front || shown[index]->placement.behind == front)
            stack.emplace_back(shown[index]->window);
    if (!place.tabs) {
        place.tabs = MakeWnd<DockTabs>(*this);
        if (!place.tabs->Create(&view))
            place.tabs.reset();
    }
    if (place.tabs) {
        place.tabs->SetWindows(std::move(stack), *place.window);
        place.tabs->MoveWindow(place.placement.tabs);
        place.tabs->BringWindowToTop();
    }
}

void DockArea::BringToFront(CVQWnd& window)
{
    if (const auto place = PlaceOf(&window); place != places.end()) {
        // The newest number puts the window in front of its stack; focus follows once the layout
        // has shown it.
        place->chosen = ++m_openings;
        Layout();
        window.SetFocus();
    }
}

void DockArea::DrawSplitters(CDC& dc) const
{
    using Lines = CVQSuperFrameWnd::SplitLines;
    const auto* frame = dynamic_cast<const CVQSuperFrameWnd*>(&view);
    const Lines lines = frame ? frame->m_splitLines : Lines{};
    const COLORREF color = lines.flags & Lines::CustomColor ? lines.color : view.m_frameColor.splitter;
    for (const Place& place : places)
        dc.FillSolidRect(place.placement.splitter, color);
    // The bars beside the current view, so that the user sees which one the keys reach.
    const CVQView* current = frame ? frame->GetCurrentSplitView() : nullptr;
    if (!current || !(lines.flags & Lines::CustomActiveBorder) || places.size() < 2)
        return;
    const int width = lines.flags & Lines::CustomWidth ? lines.width : kSplitterWidth;
    // Grown by one bar's width on each side, the view's rectangle reaches the bars beside it, and
    // the part of each bar inside is painted over.
    const CRect around = current->GetRectInParent().Inflated(width, width);
    for (const Place& place : places) {
        const CRect& bar = place.placement.splitter;
        if (!bar.IsRectEmpty() && bar.Intersects(around))
            dc.FillSolidRect(bar.Intersected(around), lines.activeBorder);
    }
}

void DockArea::TrackFloating(CVQWnd& window)
{
    if (window.IsMainVQWnd() || SideOf(window) != DockSide::Floating)
        return;
    window.TrackMoveWindow(view.GetDockArea());
    // Looked up after the drag, during which the window may have gone. The stored point is the
    // title's corner, so the title's height is taken off the window's top.
    if (const auto place = PlaceOf(&window); place != places.end())
        place->floatingAt = window.GetRectInParent().TopLeft() - CPoint{0, place->title ? DockTitle::kHeight : 0};
    Layout();
}

void DockArea::MoveFloating(CVQWnd& window, CPoint at)
{
    const auto place = PlaceOf(&window);
    if (place == places.end() || place == places.begin() || place->side != DockSide::Floating)
        return;
    place->floatingAt = at;
    Layout();
}

bool DockArea::TrackSplitter(UINT message, CPoint point)
{
    const auto found = std::ranges::find_if(places, [&](const Place& place) {
        // A base above 0 is required, since the drag below divides by it.
        return place.placement.base > 0 && place.placement.splitter.PtInRect(point);
    });
    if (found == places.end())
        return false;
    const bool sideways = IsSideways(found->side);
    view.SetVQCursor(sideways ? Cursor::SplitColumns : Cursor::SplitRows);
    // Hovering sets the cursor and claims the message; pressing the button goes on to drag.
    if (message != WM_LBUTTONDOWN)
        return true;

    const WndRef<CVQWnd> window(found->window);
    // A copy, because each Layout during the drag rewrites the place's own placement. The window
    // is held weakly and looked up on each move for the same reason.
    const DockPlacement start = found->placement;
    // A window docked left or top grows as the pointer moves right or down; one docked right or
    // bottom shrinks.
    const int outwards = found->side == DockSide::Left || found->side == DockSide::Top ? 1 : -1;
    view.TrackDrag([&](CPoint now) {
        const auto place = PlaceOf(window);
        if (place == places.end())
            return;
        const int length = sideways ? start.rect.Width() + outwards * (now.x - point.x)
                                    : start.rect.Height() + outwards * (now.y - point.y);
        // With a start width of 200 and a base of 1000, moving 50 to the right gives 250 / 1000 =
        // 0.25 for a left dock and 0.15 for a right one.
        place->ratio = std::clamp(static_cast<float>(length) / start.base, kLeastRatio, kGreatestRatio);
        Layout();
    });
    // Saved once after the drag, under the current mode and the place's id, and not on each move.
    if (const auto place = PlaceOf(window); place != places.end()) {
        Choice choice = ChoiceFor(place->id);
        choice.ratio = place->ratio;
        Remember(choice);
    }
    return true;
}

}  // namespace tt::platform
