/*
 * Draws the box over a chosen range of bars, or of bars and values, and lets the mouse change it.
 * The range itself lives in the chart's settings, while m_shape remembers what is on the screen. A
 * press picks a part, DragToCursor writes the cursor's position into the settings, and Redraw
 * measures the new shape and swaps it for the old one. The box is drawn by exclusive-or, so it is
 * erased by drawing the same shape again. An assistant window is shown and hidden along with it.
 */
#include "chartkernel/panes/StatisticBox.h"

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/PaneCommands.h"
#include "chartkernel/api/TextGroups.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/MiniDockCtrl.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::chartkernel {
namespace {

constexpr int kEdge = 2;
constexpr int kGridStep = 32;
constexpr int kCloseButtonSize = 12;
/// The ids under which the colour chooser names the box's fill.
constexpr UINT kFillColorParts[] = {8610, 8612};

CRect CloseButtonOf(const CRect& box)
{
    return {box.right - kCloseButtonSize, box.top, box.right, box.top + kCloseButtonSize};
}

}  // namespace

// Moves the box to another window or line; the same pair again changes nothing.
void CVQChartStatisticBox::Attach(CVQWnd* window, CVQChartLine* line)
{
    if (window == GetFocusObjectWnd() && line == m_pLine)
        return;
    if (CVQWnd* before = GetFocusObjectWnd(); before && m_shape)
        before->Invalidate();
    // Dropped without being flipped off, because the old window is repainted anyway. If kept, the
    // old shape would be flipped into the new window, where it was never drawn.
    m_shape.reset();
    m_pLine = line;
    SetFocusObjectWnd(window);
    if (line && m_pChart && m_pChart->m_KChartParamSet.statActive != StatMode::None)
        window->Invalidate();
}

// Finds the item numbers for the stored dates. The search is binary and relies on bars sorted by
// date and, within a day, by time. Day-based periods ignore the time.
void CVQChartStatisticBox::ResolveItems()
{
    if (!m_pChart || m_pChart->m_KChartParamSet.statActive == StatMode::None || m_pChart->m_KChartCtrl.count < 1)
        return;
    auto& settings = m_pChart->m_KChartParamSet;
    const auto bars = m_pChart->m_KChartCtrl.Bars();
    const bool daily = IsDayBased(settings.period);
    const auto firstFrom = [&](int date, int time) {
        const auto isEarlier = [&](const analysisdata& bar) {
            return bar.date < date || (!daily && bar.date == date && bar.time < time);
        };
        return static_cast<int>(std::ranges::partition_point(bars, isEarlier) - bars.begin());
    };
    const int begin = firstFrom(settings.statBeginDate, settings.statBeginTime);
    int end = firstFrom(settings.statEndDate, settings.statEndTime);
    // The first test keeps bars[end] within bounds. The search gives the first bar not before the
    // end date: with bars on days 3, 4, 7 and 8 and an end on day 5 it finds day 7, item 2, and
    // steps back to day 4, item 1.
    if (end == std::ssize(bars) || bars[end].date > settings.statEndDate)
        end = std::max(end - 1, 0);
    // A range that begins after the last bar switches the box off. The mode is stored, so later
    // bars do not bring the box back by themselves.
    if (begin == std::ssize(bars))
        settings.statActive = StatMode::None;
    settings.statBeginItem = settings.statFoundBegin = begin;
    settings.statEndItem = settings.statFoundEnd = end;
    settings.statResolved = 1;
}

// With keepDates the dates lead and the items are looked up; without it the items lead, and the
// dates are rewritten from them.
std::optional<CVQChartStatisticBox::Shape> CVQChartStatisticBox::Measure(bool keepDates)
{
    const auto& ctrl = m_pChart->m_KChartCtrl;
    auto& settings = *ctrl.paramSet;
    if (keepDates)
        ResolveItems();
    // Tested after ResolveItems, which may just have switched the mode off.
    if (settings.statActive == StatMode::None || ctrl.count < 1 || m_pChart->m_nStatBoxID <= 0)
        return {};
    // Dragging can push an item past either end of the bars. Each end is clamped by itself, so a
    // moved box becomes narrower at the border; the settings keep the unclamped numbers.
    const int begin = ctrl.ClampItem(settings.statBeginItem), end = ctrl.ClampItem(settings.statEndItem);
    if (!keepDates) {
        settings.statBeginDate = ctrl.Bar(begin).date;
        settings.statBeginTime = ctrl.Bar(begin).time;
        settings.statEndDate = ctrl.Bar(end).date;
        settings.statEndTime = ctrl.Bar(end).time;
    }
    // The shape is ordered, but begin may lie after end in the settings. PartAt relies on that to
    // tell which edge is which.
    Shape shape{.firstItem = std::min(begin, end), .lastItem = std::max(begin, end)};
    shape.isValueBox = settings.statActive == StatMode::ValueBox;
    shape.withProfile = settings.statProfile && !shape.isValueBox;
    // Both ends belong to the range, hence the + 1; it therefore holds at least one bar, as the
    // maximum and minimum below require.
    const auto bars = ctrl.Bars().subspan(shape.firstItem, shape.lastItem - shape.firstItem + 1);
    m_high = shape.isValueBox ? std::max(settings.statValue1, settings.statValue2)
                              : std::ranges::max(bars, {}, &analysisdata::high).high;
    m_low = shape.isValueBox ? std::min(settings.statValue1, settings.statValue2)
                             : std::ranges::min(bars, {}, &analysisdata::low).low;
    shape.rect = CRect::Between({m_pLine->GetXFromItem(shape.firstItem), m_pLine->GetYFromValue(m_high) - 1},
                                {m_pLine->GetXFromItem(shape.lastItem), m_pLine->GetYFromValue(m_low)})
                     .Moved(end < begin ? 1 : 0, 0);
    return shape;
}

// For use on a freshly painted pane: the old box is already gone, so the new one is drawn without
// flipping the old one off.
void CVQChartStatisticBox::Draw(CDC& dc)
{
    m_shape = Measure(true);
    if (m_shape)
        DrawBox(dc, *m_shape);
    SyncAssistWindow();
}

void CVQChartStatisticBox::Redraw(bool show, bool keepDates)
{
    if (!m_pLine || !m_pChart || !GetFocusObjectWnd())
        return;
    // Hiding replaces the shape with none, which erases the box from the screen.
    Replace(show ? Measure(keepDates) : std::nullopt);
    SyncAssistWindow();
}

// Erases the old shape by drawing it again, then draws the new one. The old one must go first,
// while m_shape still describes what is on the screen. An equal shape is left alone, which avoids
// flicker.
void CVQChartStatisticBox::Replace(const std::optional<Shape>& shape)
{
    if (shape == m_shape)
        return;
    CClientDC dc(*GetFocusObjectWnd());
    if (m_shape)
        DrawBox(dc, *m_shape);
    m_shape = shape;
    if (m_shape)
        DrawBox(dc, *m_shape);
}

// The same shape must give the same pixels on each call, or the second drawing would not erase the
// first. Anything that alters the look therefore belongs in Shape or needs a full repaint.
void CVQChartStatisticBox::DrawBox(CDC& target, const Shape& shape) const
{
    const CVQChartParamete& store = *m_pChart->m_pParamete;
    const StatisticBoxColors& colors = shape.isValueBox ? store.m_colors.valueBox : store.m_colors.rangeBox;
    const bool dotted = shape.isValueBox ? store.m_switches.valueBoxDotted : store.m_switches.rangeBoxDotted;
    const COLORREF back = store.m_colors.back.top;
    const CRect& box = shape.rect;
    CDC dc = target.Clipped(m_pLine->DrawRect());
    dc.SetROP2(R2_XORPEN);
    // Each colour is combined with the background beforehand, so that flipping over plain
    // background gives the wanted colour.
    dc.SelectObject(CPen{colors.frame ^ back});
    dc.SelectObject(dotted ? NULL_BRUSH : CBrush{colors.fill ^ back});
    dc.Rectangle(box);
    if (dotted) {
        const CPen grid{colors.fill ^ back, 1, PS_DOT};
        // The grid covers only the visible part, so a box far larger than the pane costs no extra
        // lines. A visible part from x 100 to 200 gets lines at 132, 164 and 196.
        const CRect seen = box.Intersected(m_pLine->DrawRect());
        for (int x = seen.left + kGridStep; x < seen.right; x += kGridStep)
            dc.Line({x, seen.top + 1}, {x, seen.bottom}, grid);
        for (int y = seen.top + kGridStep; y < seen.bottom; y += kGridStep)
            dc.Line({seen.left + 1, y}, {seen.right, y}, grid);
    }
    // Over the box's fill, or over the background between the dots of a dotted one.
    if (shape.withProfile)
        m_pLine->DrawVolumeProfile(dc, box, shape.firstItem, shape.lastItem,
                                   store.m_colors.volumeProfile ^ (dotted ? back : colors.fill));
    if (shape.withCloseButton) {
        const CRect cross = CloseButtonOf(box).Deflated(3, 3);
        const CPen pen{Color::White, 2};
        dc.Line(cross.TopLeft(), cross.BottomRight(), pen);
        dc.Line(cross.BottomLeft(), {cross.right, cross.top}, pen);
    }
}

void CVQChartStatisticBox::SyncAssistWindow()
{
    CVQMiniDockCtrl* dock = m_pChart->GetMiniDockCtrl();
    const int id = m_pChart->m_nStatBoxID;
    if (!dock || id <= 0)
        return;
    const bool shown = m_shape.has_value();
    // Only a change is posted. The flag is set at once, so further calls before the posted one
    // runs do not post it again. While the box stays shown, the window is just repainted.
    if (std::exchange(m_assistShown, shown) != shown) {
        // Later, because the panes change their size when the window comes or goes.
        m_pChart->Post([dock, id, shown] { dock->ShowAssistVQWnd(id, shown ? Showing::Show : Showing::Hide); });
    } else if (CVQWnd* assist = dock->GetVQWnd(id); assist && shown) {
        assist->Invalidate();
    }
}

CVQChartStatisticBox::Part CVQChartStatisticBox::PartAt(CPoint point) const
{
    // The edges can be caught a little outside the box as well as inside. With the left side at x
    // 100, the points from 97 to 101 count as the left edge.
    if (!m_shape || !m_shape->rect.Inflated(kEdge + 1, kEdge + 1).PtInRect(point))
        return Part::None;
    const auto& settings = m_pChart->m_KChartParamSet;
    const CRect& box = m_shape->rect;
    if (box.Deflated(kEdge, kEdge).PtInRect(point))
        return CloseButtonOf(box).PtInRect(point) ? Part::CloseButton : Part::Inside;
    // The left edge belongs to whichever item is smaller. With begin at 8 and end at 3, a press on
    // the left takes hold of the end.
    if (const bool left = point.x < box.left + kEdge; left || point.x >= box.right - kEdge)
        return left == (settings.statBeginItem < settings.statEndItem) ? Part::BeginEdge : Part::EndEdge;
    // A range box has no values to drag, so its top and bottom edges move the whole box.
    if (!m_shape->isValueBox)
        return Part::Whole;
    // For a value box the nearer value in pixels is taken, whichever of the two is the higher; a
    // tie goes to the second.
    const auto distanceTo = [&](double value) { return std::abs(m_pLine->GetYFromValue(value) - point.y); };
    return distanceTo(settings.statValue1) < distanceTo(settings.statValue2) ? Part::Value1Edge : Part::Value2Edge;
}

bool CVQChartStatisticBox::OnFocusHitTest(UINT message, CPoint point)
{
    const Part part = PartAt(point);
    auto* settings = m_pChart ? &m_pChart->m_KChartParamSet : nullptr;
    m_nHitPart = Part::None;
    // A right press on any part is claimed but starts no drag; OnFocusRButtonUp then opens the
    // menu.
    if (part == Part::None || message == WM_RBUTTONDOWN)
        return part != Part::None;
    // A left press in the middle stays with the pane.
    if (part == Part::Inside)
        return false;
    if (part == Part::CloseButton) {
        settings->statActive = StatMode::None;
        Redraw(false);
        return true;
    }
    m_nHitPart = part;
    // Distances from the pressed item to both ends, so the box does not jump to the mouse. With
    // items 2 to 6 grabbed at 4 they are -2 and 2; a cursor at 10 then gives 8 to 12.
    m_nHitStartOffset = settings->statBeginItem - m_pLine->GetItemFromX(point.x);
    m_nHitEndOffset = settings->statEndItem - m_pLine->GetItemFromX(point.x);
    SetFocusActive(true);
    // The pane does not see this press, but carries the drag out.
    GetFocusObjectWnd()->SetCapture();
    return true;
}

void CVQChartStatisticBox::DragToCursor()
{
    auto& settings = m_pChart->m_KChartParamSet;
    const auto& view = m_pChart->m_KChartStatus;
    // An edge may be dragged past the opposite one, since Measure sorts the two ends. The part
    // held stays the same until the next press.
    switch (m_nHitPart) {
    case Part::BeginEdge: settings.statBeginItem = view.cursorItem; break;
    case Part::EndEdge: settings.statEndItem = view.cursorItem; break;
    case Part::Value1Edge: settings.statValue1 = view.cursorValue; break;
    case Part::Value2Edge: settings.statValue2 = view.cursorValue; break;
    default:
        settings.statBeginItem = view.cursorItem + m_nHitStartOffset;
        settings.statEndItem = view.cursorItem + m_nHitEndOffset;
    }
    Redraw(true);
}

bool CVQChartStatisticBox::OnFocusMouseMove(UINT keys, CPoint point)
{
    if (!m_shape || (keys & (MK_LBUTTON | MK_RBUTTON)))
        return false;
    const Part part = PartAt(point);
    if (part == Part::BeginEdge || part == Part::EndEdge)
        GetFocusObjectWnd()->SetVQCursor(Cursor::SizeWE);
    else if (part == Part::Value1Edge || part == Part::Value2Edge)
        GetFocusObjectWnd()->SetVQCursor(Cursor::SizeNS);
    else if (part == Part::Whole)
        GetFocusObjectWnd()->SetVQCursor(Cursor::Move);
    // Only the close button follows the hovering mouse. Replace compares the shapes, so nothing is
    // redrawn until the button appears or goes.
    Shape shape = *m_shape;
    shape.withCloseButton = part == Part::CloseButton;
    Replace(shape);
    return false;
}

bool CVQChartStatisticBox::OnFocusRButtonUp(UINT, CPoint point)
{
    if (PartAt(point) == Part::None)
        return false;
    CMenu menu;
    menu.Add(ChartCmd::ZoomToRange, "放大显示此区域").Enable(m_shape->lastItem - m_shape->firstItem >= kLeastZoomSpan);
    menu.Add(ChartCmd::ZoomBack, "还原").Enable(!m_pChart->m_ZoomStack.empty());
    menu.AddSeparator();
    menu.Add(ChartCmd::RangeProfile, "显示区域成交堆积").Check(m_pChart->m_KChartParamSet.statProfile);
    if (!m_pChart->m_bNoRangeRanking)
        menu.Add(PaneCommand::RangeRanking, "市场区域统计(时段涨幅排行)");
    menu.Add(ChartCmd::RangeToMark, "作“区域统计标记”");
    menu.AddSeparator();
    menu.Add(ChartCmd::CopyRange, "复制K线数据\tCtrl+C");
    if (!m_pChart->m_bNoSimulatedData)
        menu.Add(ChartCmd::RangeToSimulation, "将数据复制为模拟数据");
    menu.AddSeparator();
    menu.Add(ChartCmd::CloseRange, "关闭区域统计");
    menu.AddSeparator();
    if (!m_pChart->m_bHosted)
        menu.Add(ChartCmd::StatProperties, "属性(&R)").Image(StockIcon::Properties);
    // Runs after the last item has been added, so that every text is translated.
    menu.MapTexts([](std::string_view text) { return GetVFCLanguageString(TextGroup::AnalysisMenu, text); });
    // A capture left from the press would keep mouse input away from the menu.
    CWnd::ReleaseCapture();
    menu.TrackPopupMenu(GetFocusObjectWnd()->ClientToScreen(point), *GetFocusObjectWnd());
    return true;
}

void CVQChartStatisticBox::OnChangeFocusColor(UINT part, COLORREF color)
{
    if (std::ranges::count(kFillColorParts, part) == 0 || !GetFocusObjectWnd())
        return;
    m_pChart->m_pParamete->m_colors.rangeBox.fill = color;
    // A full repaint rather than Replace: the box on the screen was flipped with the old fill, and
    // flipping it with the new one would not erase it.
    GetFocusObjectWnd()->Invalidate();
}

}  // namespace tt::chartkernel
