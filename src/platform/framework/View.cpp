/*
 * Implements a view as a window that is also a dock area, and a frame view that tiles several
 * views of one class as splits. A view lets its dock area and tool bar react to mouse, size and
 * destruction messages before the base class sees them. The frame keeps two records in step: the
 * live windows in its dock area, and m_splits, which m_layout saves and from which the windows are
 * rebuilt. SetSplitViewClass supplies the class and loads that list, so splitting depends on it
 * having run.
 */
#include "frameworkapi/framework/View.h"

#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/ui/Printing.h"
#include "platform/framework/DockArea.h"
#include "platform/framework/FrameLook.h"
#include "platform/framework/SavedState.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/window/Window.h"

namespace tt {
namespace {

using platform::DockArea;

constexpr int kToolBarHeight = 28;
constexpr std::size_t kMostSplitViews = 16;

}  // namespace

CVQView::CVQView() : CVQMiniDockCtrl(*this) {}

CVQView::~CVQView() = default;

CVQSuperFrameWnd* CVQView::GetParentFrame() const
{
    return dynamic_cast<CVQSuperFrameWnd*>(GetParent());
}

int CVQView::GetViewID() const
{
    // A split answers with its frame's id, because its own window id is just a number within that
    // frame, such as 1 or 2.
    return GetParentFrame() ? GetParentFrame()->GetViewID() : GetVQWndID();
}

CVQToolBar& CVQView::LoadToolBar()
{
    if (!m_toolBar) {
        m_toolBar =
            CreateCVQWndObject(RuntimeClassOf<CVQToolBar>(), *this, 0, {0, 0, GetClientRect().right, kToolBarHeight});
        platform::DressBar(*platform::WidgetOf(m_toolBar.get()));
        m_toolBar->ShowWindow();
        Reflash();
    }
    return static_cast<CVQToolBar&>(*m_toolBar);
}

void CVQView::OnPrint(CDC& dc, const CPrintInfo&)
{
    PrintWindow(*this, dc);
}

LRESULT CVQView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    DockArea& area = DockArea::Of(*this);
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
        if (area.TrackSplitter(message, UnpackPoint(lParam)))
            return 0;
        break;
    case WM_MOUSELEAVE: SetVQCursor(Cursor::Default); break;
    case WM_SIZE:
        if (m_toolBar)
            m_toolBar->MoveWindow({0, 0, GetClientRect().right, kToolBarHeight});
        Reflash();
        break;
    case WM_SETFOCUS:
        CVQWnd::WindowProc(message, wParam, lParam);
        // The base class handles the focus first and may pass it on; the main window gets it if
        // the view still has it afterwards.
        if (GetFocus() == this && GetMainVQWnd())
            GetMainVQWnd()->SetFocus();
        return 0;
    case WM_DESTROY:
        // Has to come before the docked windows are destroyed, as their arrangement is part of
        // what is saved.
        SaveBeforeDestruction();
        area.DestroyWindows();
        m_toolBar.reset();
        break;
    }
    return CVQWnd::WindowProc(message, wParam, lParam);
}

bool CVQView::OnCommand(UINT id, LPARAM argument)
{
    return CVQWnd::OnCommand(id, argument) || OnAssistCommand(id, argument != 0);
}

void CVQView::OnPaint(CDC& dc)
{
    // A view is mostly covered by its windows, whose pixels are all that is seen there.
    platform::Window& window = *platform::FindWindow(GetSafeHwnd());
    window.paintsAroundChildren = true;
    for (const CRect& bare : platform::UncoveredParts(window))
        dc.FillSolidRect(bare, m_frameColor.background);
    OnDraw(dc);
    DockArea::Of(*this).DrawSplitters(dc);
}

void CVQSuperFrameWnd::SetSplitViewClass(CRuntimeClass<CVQView> viewClass)
{
    m_viewClass = viewClass;
    platform::SavedState::Of(m_layout).SetKeeper(*this, "splits");
    m_layout.RegisterSaveDataAddress(1, m_splits, kMostSplitViews);
    m_layout.RegisterSaveData(2, m_splitLines);
    m_layout.ReadRegistSaveDataFromFrame();
    m_splitLines.width = std::clamp(m_splitLines.width, 0, SplitLines::kWidestLine);
    // With nothing saved, one default split is added, so that the frame has a view to start with.
    if (m_splits.empty())
        m_splits.emplace_back();
    // List order matters: a split is docked beside the view that its nextTo names, which has to
    // exist by then.
    for (const Split& split : m_splits)
        CreateSplit(split);
}

void CVQSuperFrameWnd::ApplySplitLines()
{
    m_splitLines.width = std::clamp(m_splitLines.width, 0, SplitLines::kWidestLine);
    m_layout.SaveRegistSaveDataToFrame();
    Reflash();
    Invalidate();
}

CVQView* CVQSuperFrameWnd::CreateSplit(const Split& split)
{
    CVQView* view = m_viewClass.CreateObject().release();
    if (!view || !DockArea::Of(*this).Add(*view, "", split.id, OwnedWnd<CVQWnd>(view)))
        return nullptr;
    if (!view->IsMainVQWnd())
        DockVQWnd(*view, GetVQWnd(split.nextTo), split.side, 0.5f);
    return view;
}

std::vector<CVQView*> CVQSuperFrameWnd::GetSplitViews() const
{
    std::vector<CVQView*> views;
    for (CVQWnd* window : GetVQWnds())
        views.push_back(static_cast<CVQView*>(window));
    return views;
}

CVQView* CVQSuperFrameWnd::GetCurrentSplitView() const
{
    // m_current can still name a split that has been closed; the main window then stands in for
    // it.
    return static_cast<CVQView*>(GetVQWnd(m_current) ? GetVQWnd(m_current) : GetMainVQWnd());
}

CVQView* CVQSuperFrameWnd::SplitView(DockSide side)
{
    CVQView* current = GetCurrentSplitView();
    if (!current || m_splits.size() >= kMostSplitViews)
        return nullptr;
    if (IsViewMaximized())
        MaxOrRestoreVQView(*current);
    int id = 1;
    // Takes the lowest free id from 1 up: with 1 and 3 in use, the new split gets 2.
    while (GetVQWnd(id))
        ++id;
    const Split split{id, current->GetVQWndID(), side};
    CVQView* view = CreateSplit(split);
    if (!view)
        return nullptr;
    // Recorded after the view exists, so that a failed creation leaves nothing in the saved list.
    m_splits.push_back(split);
    m_layout.SaveRegistSaveDataToFrame();
    m_current = id;
    ActiveVQView(*view);
    return view;
}

bool CVQSuperFrameWnd::CloseSplitView(CVQView& view)
{
    const auto split = std::ranges::find(m_splits, view.GetVQWndID(), &Split::id);
    if (view.GetParentFrame() != this || split == m_splits.end() || m_splits.size() == 1)
        return false;
    if (IsViewMaximized())
        MaxOrRestoreVQView(view);
    const Split closed = *split;
    m_splits.erase(split);
    // Splits docked beside the closed one inherit its neighbour: with 2 beside 1 and 3 beside 2,
    // closing 2 leaves 3 beside 1.
    for (Split& other : m_splits) {
        if (other.nextTo == closed.id)
            other.nextTo = closed.nextTo;
    }
    m_layout.SaveRegistSaveDataToFrame();
    view.DestroyWindow();
    ActiveVQView(*this);
    return true;
}

void CVQSuperFrameWnd::MaxOrRestoreVQView(CVQView& view)
{
    // Read before the loop, since showing or hiding the first view would change the answer for the
    // rest.
    const bool restore = IsViewMaximized();
    const DockArea::Batch batch(DockArea::Of(*this));
    for (CVQView* other : GetSplitViews())
        other->ShowWindow(restore || other == &view);
}

bool CVQSuperFrameWnd::IsViewMaximized() const
{
    // No flag is stored: a hidden split is what marks the maximized state. With three splits,
    // maximizing one hides two; a lone split stays visible and so does not count.
    return std::ranges::any_of(GetVQWnds(), [](const CVQWnd* view) { return !(view->GetStyle() & WS_VISIBLE); });
}

}  // namespace tt
