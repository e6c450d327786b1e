// What the user does on the plot of the star chart: hover, drag out an area, zoom, pan, menus and drops.

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/shell/menus/FieldMenus.h"
#include "charts/analysis/star/StarWnd.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Codes.h"

namespace tt::charts {
namespace {

// Turns mouse, keyboard, menu and drop input on the plot into changes of the chart state in
// m_state and into notices to m_areaWnd. A press records what is being dragged, the moves that
// follow update the splitter or the area, and the release ends it. The area is kept in chart
// values and converted to pixels when needed; ZoomIntoArea turns it into the zoom, whose limits
// ScrollAxis then shifts. Keys and menu entries arrive as commands in OnVQProcessor, whose cursor
// commands go through the same OnMouseMove as the real mouse.
constexpr int kSideMin = 50, kSideMax = 300;

quotes::VQLPARAM_STOCKCODE DragRecordOf(const VQSTAR_ITEM& star)
{
    quotes::VQLPARAM_STOCKCODE record;
    // The market number is the part of the position above its low 16 bits: 0x00020005 gives 2.
    record.marketNumber = star.position >> 16;
    record.code = star.code.view();
    record.name = star.name.view();
    return record;
}

}  // namespace

// Marked stars are tried first and with a wider reach, so they win over ordinary ones: a marked
// star drawn at x 100 is hit from 97 to 103, an ordinary one from 98 to 102. The result points
// into one of the two lists and is good only until that list changes.
const VQSTAR_ITEM* CVQWndStar::HitTestStar(CPoint point)
{
    const auto near = [&](const VQSTAR_ITEM& star, int reach) {
        return std::abs(XToPixel(star.x) - point.x) <= reach && std::abs(YToPixel(star.y) - point.y) <= reach;
    };
    const VQSTAR_ITEM* hit = nullptr;
    for (const VQSTAR_ITEM& star : m_state->marks.marked)
        if (!hit && star.checked && near(star, 3))
            hit = &star;
    for (const VQSTAR_ITEM& star : m_stars)
        if (!hit && star.position != 0 && near(star, 2))
            hit = &star;
    return hit;
}

// The corners may come in either order, since a drag can run in any direction; stars on the edge
// count as inside.
bool CVQWndStar::IsStarInArea(const VQSTAR_ITEM& star) const
{
    const StarArea& area = m_state->area;
    const auto between = [](float value, float a, float b) {
        return value >= std::min(a, b) && value <= std::max(a, b);
    };
    return between(star.x, area.x1, area.x2) && between(star.y, area.y1, area.y2);
}

int CVQWndStar::CountStarsInArea()
{
    m_selected.clear();
    for (const VQSTAR_ITEM& star : m_state->marks.marked)
        if (IsStarInArea(star))
            m_selected.push_back(star);
    // A marked star can also be in m_stars; the Marked test keeps it from being counted twice.
    // Entries with position 0 are skipped.
    for (const VQSTAR_ITEM& star : m_stars)
        if (star.position != 0 && IsStarInArea(star) && FindStarRecord(star.position).first != Found::Marked)
            m_selected.push_back(star);
    return static_cast<int>(m_selected.size());
}

// Tells the area window the new rectangle, or null when it has no width or no height. The
// rectangle is a local, so the pointer is valid only during the call.
void CVQWndStar::AreaChanged()
{
    const CRect pixels = AreaRect();
    const bool some = pixels.Width() > 0 && pixels.Height() > 0;
    m_areaWnd.OnVQProcessor(StarNotice::AreaRect, some ? &pixels : nullptr);
    Invalidate();
}

// A splitter drag comes first, then an area drag, and each returns early, so hovering and cursor
// shapes are handled only when neither is under way.
void CVQWndStar::OnMouseMove(UINT flags, CPoint point)
{
    m_listFocus = 0;
    if (m_splitting && (flags & MK_LBUTTON)) {
        if (point == m_splitPoint)
            return;
        const CRect client = GetClientRect();
        // The side width is measured from the right edge and limited to 50 to 300, and to half the
        // window: 500 wide allows 250. The inner max keeps the upper limit from falling below the
        // lower in a narrow window, which std::clamp requires: 80 wide gives 50, not 40.
        m_settings->sideWidth =
            std::clamp(client.right - point.x, kSideMin, std::max(kSideMin, std::min(kSideMax, client.Width() / 2)));
        m_splitPoint = point;
        RecalcLayout();
        Invalidate();
        return;
    }
    if (m_areaDrag && (flags & MK_LBUTTON)) {
        if (point == m_areaPoint)
            return;
        StarArea& area = m_state->area;
        // For a new area the pressed corner stays in x1 and y1 and the pointer sets the other one.
        if (*m_areaDrag == CVQStarZoom::Mode::New) {
            area.x2 = PixelToX(point.x);
            area.y2 = PixelToY(point.y);
        } else {
            // Moves the rectangle by the step since the last point, which is why m_areaPixels and
            // m_areaPoint are both renewed after each move.
            const CRect moved =
                CVQStarZoom::Moved(m_areaPixels, *m_areaDrag, {point.x - m_areaPoint.x, point.y - m_areaPoint.y});
            area.x1 = PixelToX(moved.left);
            area.x2 = PixelToX(moved.right);
            // Pixels count downwards while values rise upwards, so the bottom edge gives the lower
            // y value.
            area.y1 = PixelToY(moved.bottom);
            area.y2 = PixelToY(moved.top);
            // An edge dragged past its opposite turns the range round; the swap restores x1 <= x2.
            if (area.x1 > area.x2)
                std::swap(area.x1, area.x2);
            if (area.y1 > area.y2)
                std::swap(area.y1, area.y2);
            m_areaPixels = AreaRect();
        }
        m_areaPoint = point;
        AreaChanged();
        return;
    }
    if (m_plot.PtInRect(point)) {
        const VQSTAR_ITEM* star = HitTestStar(point);
        const std::optional<StockPosition> hovered = star ? std::optional(star->position) : std::nullopt;
        // The area window is told only when the star under the pointer changes; moving off a star
        // sends null.
        if (hovered != m_hovered) {
            m_hovered = hovered;
            m_areaWnd.OnVQProcessor(StarNotice::HoveredStar, star);
        }
        DrawCrossHair(point);
    }
    if (std::abs(point.x - SplitterX()) <= 1 && !m_plot.PtInRect(point)) {
        SetVQCursor(Cursor::SplitColumns);
        return;
    }
    const CRect area = AreaRect();
    SetVQCursor(area.PtInRect(point) ? CVQStarZoom::CursorOf(CVQStarZoom::HitTest(area, point)) : Cursor::Arrow);
}

// Starts one of two drags: the splitter when the press is within a pixel of it, otherwise the
// area, for which a definition is needed.
void CVQWndStar::OnLButtonDown(UINT, CPoint point)
{
    m_listFocus = 0;
    SetFocus();
    if (std::abs(point.x - SplitterX()) <= 1) {
        SetVQCursor(Cursor::SplitColumns);
        m_splitPoint = point;
        m_splitting = true;
        SetCapture();
        return;
    }
    if (!m_define)
        return;
    const CRect area = AreaRect();
    const CVQStarZoom::Mode mode = CVQStarZoom::HitTest(area, point);
    m_areaDrag = mode;
    m_areaPoint = point;
    m_areaPixels = area;
    // A new area starts with both corners at the press. If the pointer never moves, it keeps no
    // extent and ZoomIntoArea ignores it.
    if (mode == CVQStarZoom::Mode::New) {
        StarArea& value = m_state->area;
        value.active = true;
        value.x1 = value.x2 = PixelToX(point.x);
        value.y1 = value.y2 = PixelToY(point.y);
        m_areaPixels = {};
        Invalidate();
    }
    DrawCrossHair({-1, -1});
    // With the capture, moves and the release still arrive when the pointer leaves the window.
    SetCapture();
}

void CVQWndStar::OnLButtonUp(UINT, CPoint)
{
    ReleaseCapture();
    m_splitting = false;
    if (m_areaDrag) {
        m_areaDrag.reset();
        AreaChanged();
    }
    SetVQCursor(Cursor::Arrow);
}

void CVQWndStar::OnLButtonDblClk(UINT, CPoint point)
{
    if (const VQSTAR_ITEM* star = HitTestStar(point))
        ChangeChartTo(star->code.view(), star->market.view(), 0);
}

void CVQWndStar::OnMouseOut()
{
    DrawCrossHair({-1, -1});
}

void CVQWndStar::GoToStar(StockPosition position)
{
    const auto [where, index] = FindStarRecord(position);
    if (where == Found::Nowhere)
        return;
    // The index counts within the list that the search named, so it must be used with that list
    // only.
    const VQSTAR_ITEM& star = where == Found::Marked ? m_state->marks.marked[index] : m_stars[index];
    const CPoint point{XToPixel(star.x), YToPixel(star.y)};
    DrawCrossHair(point);
    if (const VQSTAR_ITEM* hit = HitTestStar(point))
        m_areaWnd.OnVQProcessor(StarNotice::HoveredStar, hit);
}

// Moves the real pointer, then calls OnMouseMove directly with no button flags, so the hover is
// brought up to date at once and no drag branch runs. A pointer outside the plot goes to its
// centre instead of by the step.
void CVQWndStar::MoveCursorBy(int dx, int dy)
{
    CPoint point = ScreenToClient(GetCursorPos());
    if (m_plot.PtInRect(point))
        point = {std::clamp(point.x + dx, m_plot.left, m_plot.right - 1),
                 std::clamp(point.y + dy, m_plot.top, m_plot.bottom - 1)};
    else
        point = m_plot.CenterPoint();
    SetCursorPos(ClientToScreen(point));
    OnMouseMove(0, point);
}

// Zoom and panning

void CVQWndStar::ZoomIntoArea()
{
    const StarArea& area = m_state->area;
    // An area without width or height would give a zoom with an empty range.
    if (!area.active || area.x1 == area.x2 || area.y1 == area.y2)
        return;
    StarZoom& zoom = m_state->zoom;
    zoom = {.active = true,
            .xMax = std::max(area.x1, area.x2),
            .xMin = std::min(area.x1, area.x2),
            .yMax = std::max(area.y1, area.y2),
            .yMin = std::min(area.y1, area.y2)};
    // area refers to this same object, so it may be cleared only after the zoom has taken its
    // limits.
    m_state->area = {};
    m_areaWnd.OnVQProcessor(StarNotice::AreaRect, nullptr);
    CalcRanges();
    RedrawWindow();
}

void CVQWndStar::RestoreZoom()
{
    m_state->zoom.active = false;
    CalcRanges();
    Invalidate();
}

// Both bars measure the whole data range as the plot's width in pixels, the vertical one too. With
// data from 0 to 100, a width of 400 and 50 to 100 shown, k is 4: the horizontal position is 200,
// the vertical one 0 because it counts from the top, and the thumb is 200 on both.
void CVQWndStar::UpdateScrollBars()
{
    const int width = std::max(1, m_plot.Width());
    const float xSpan = std::abs(m_xDataMax - m_xDataMin), ySpan = std::abs(m_yDataMax - m_yDataMin);
    // A range with no span is skipped, as it would divide by zero.
    if (xSpan > 0) {
        const double k = width / xSpan;
        const int position = ToPixel((m_xMin - m_xDataMin) * k);
        m_hScroll.SetScrollInfo(width, std::max(1, ToPixel((m_xMax - m_xDataMin) * k) - position), position);
    }
    if (ySpan > 0) {
        const double k = width / ySpan;
        const int top = ToPixel((m_yMax - m_yDataMin) * k);
        m_vScroll.SetScrollInfo(width, std::max(1, top - ToPixel((m_yMin - m_yDataMin) * k)), width - top);
    }
}

// Shifts the shown range of one axis within the data limits without changing its span. A line step
// is the value of one pixel of the plot's width, a page two thirds of the span.
void CVQWndStar::ScrollAxis(bool horizontal, ScrollCode code, int position)
{
    float& min = horizontal ? m_xMin : m_yMin;
    float& max = horizontal ? m_xMax : m_yMax;
    const float dataMin = horizontal ? m_xDataMin : m_yDataMin, dataMax = horizontal ? m_xDataMax : m_yDataMax;
    const float span = max - min, width = static_cast<float>(std::max(1, m_plot.Width()));
    const float step = span / width, page = span * 2 / 3;
    // The vertical bar runs from the top, where the values are highest.
    const bool back = horizontal == (code == ScrollCode::LineBack || code == ScrollCode::PageBack);
    const bool paged = code == ScrollCode::PageBack || code == ScrollCode::PageForward;
    // Reverses the position that UpdateScrollBars computes. With data from 0 to 100, a width of
    // 400 and a span of 50, position 100 shows 25 to 75 on either axis.
    if (code == ScrollCode::Track) {
        if (horizontal) {
            min = dataMin + (dataMax - dataMin) * position / width;
            max = min + span;
        } else {
            max = dataMax - (dataMax - dataMin) * position / width;
            min = max - span;
        }
    } else if (back && min > dataMin) {
        // Stops at the lowest data value and then rebuilds max from the span: 10 to 70 paged back
        // by 40 over data from 0 becomes 0 to 60.
        min = std::max(dataMin, min - (paged ? page : step));
        max = min + span;
    } else if (!back && max < dataMax) {
        min += paged ? page : step;
        max = min + span;
        if (max > dataMax) {
            max = dataMax;
            min = max - span;
        }
    } else {
        return;
    }
    // min and max refer to the shown range itself; the zoom gets the same limits so that the two
    // agree.
    StarZoom& zoom = m_state->zoom;
    (horizontal ? zoom.xMin : zoom.yMin) = min;
    (horizontal ? zoom.xMax : zoom.yMax) = max;
    Invalidate();
}

// Menus and commands

void CVQWndStar::ShowContextMenu(CPoint point)
{
    CMenu menu;
    // A click inside the area offers only zooming in and restoring; elsewhere the full menu
    // appears.
    if (AreaRect().PtInRect(point)) {
        menu.Add(ZoomIn, Tr("放大"));
        menu.Add(Restore, Tr("还原"));
        menu.TrackPopupMenu(ClientToScreen(point), *this);
        return;
    }
    // definitionMenu is an optional callback that fills the submenu; when it is not set the
    // submenu is left out.
    if (definitionMenu)
        definitionMenu(menu.AddPopup(Tr("星空图")));
    menu.AddSeparator();
    menu.AddPopup(Tr("Ｙ轴项目"), CreateDataStatMenu(YFieldFirst, m_pastDay ? ListKind::PastDay : ListKind::Today));
    menu.AddPopup(Tr("Ｘ轴项目"), CreateDataStatMenu(XFieldFirst, m_pastDay ? ListKind::PastDay : ListKind::Today));
    // The mark follows the x axis alone, and shows standard when there is no definition.
    const bool logarithmic = m_define && m_define->xLogarithmic;
    menu.Add(BothStandard, Tr("标准坐标")).Radio(!logarithmic);
    menu.Add(BothLogarithmic, Tr("对数坐标")).Radio(logarithmic);
    menu.AddSeparator();
    menu.Add(ShowNames, Tr("显示品种名称")).Check(m_settings->showNames != 0);
    menu.AddSeparator();
    menu.Add(ChooseBlinkClass, Tr("设置闪烁板块"));
    menu.Add(StopBlinkClass, Tr("取消闪烁板块"));
    menu.AddSeparator();
    menu.Add(Properties, Tr("属性(&R)"));
    menu.AddSeparator();
    menu.Add(Redraw, Tr("刷新图形(&F)"));
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

void CVQWndStar::OnRButtonUp(UINT, CPoint point)
{
    ShowContextMenu(point);
}

// Returns true when the command was handled here and false when it was not.
bool CVQWndStar::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command >= YFieldFirst && command < FieldsEnd && m_define) {
        const bool x = command >= XFieldFirst;
        // The field number is carried in the command itself: XFieldFirst + 7 puts field 7 on the x
        // axis, YFieldFirst + 7 on the y axis. Numbers above 999 are refused.
        const int field = static_cast<int>(command - (x ? XFieldFirst : YFieldFirst));
        if (field > 999)
            return false;
        (x ? m_define->xField : m_define->yField) = field;
        Reload();
        // Comes after Reload, so the heading uses the axis kinds and price flags as they stand for
        // the new field.
        m_stockList.SetStarListHead(m_xKind, m_yKind, m_xIsPrice, m_yIsPrice);
        return true;
    }
    // An axis passed as nullopt keeps its scale, so setAxes({}, true) makes only y logarithmic.
    const auto setAxes = [&](std::optional<bool> xLog, std::optional<bool> yLog) {
        if (!m_define)
            return;
        if (xLog)
            m_define->xLogarithmic = *xLog;
        if (yLog)
            m_define->yLogarithmic = *yLog;
        Reload();
    };
    switch (command) {
    case ListUp:
    case ListPageUp:
    case ListDown:
    case ListPageDown:
        // m_listFocus is 1 for the info list and 2 for the stock list, set when a row is chosen
        // there. Mouse moves and presses on the plot reset it to 0, and the keys then move the
        // pointer.
        if (m_listFocus == 1 || m_listFocus == 2) {
            (m_listFocus == 1 ? static_cast<CVQSelectList&>(m_infoList) : m_stockList).SendCommand(command);
            return true;
        }
        MoveCursorBy(0, command == ListUp ? -1 : command == ListPageUp ? -20 : command == ListDown ? 1 : 20);
        return true;
    case CursorLeft: MoveCursorBy(-1, 0); return true;
    case CursorPageLeft: MoveCursorBy(-20, 0); return true;
    case CursorRight: MoveCursorBy(1, 0); return true;
    case CursorPageRight: MoveCursorBy(20, 0); return true;
    case ChooseStar:
    case ContextMenu: ShowContextMenu({120, 120}); return true;
    case StarNotice::OpenProperties: ActivePropertyPage(); return true;
    case StarNotice::InfoRowChosen:
    case StarNotice::StockRowChosen:
        m_listFocus = command == StarNotice::InfoRowChosen ? 1 : 2;
        GoToStar(argument.As<StockPosition>());
        return true;
    case XStandard: setAxes(false, {}); return true;
    case XLogarithmic: setAxes(true, {}); return true;
    case YStandard: setAxes({}, false); return true;
    case YLogarithmic: setAxes({}, true); return true;
    case BothStandard: setAxes(false, false); return true;
    case BothLogarithmic: setAxes(true, true); return true;
    case ZoomIn: ZoomIntoArea(); return true;
    case Restore: RestoreZoom(); return true;
    case Redraw:
        m_loaded = false;
        Reload();
        return true;
    case ShowNames:
        m_settings->showNames = !m_settings->showNames;
        Invalidate();
        return true;
    case ChooseBlinkClass: SetBlinkBlock(); return true;
    case StopBlinkClass:
        StartBlinking(false);
        KillTimer(kBlinkTimer);
        m_blinkPhase = 0;
        ForgetBlinkClass();
        return true;
    case DroppedStock:
        // A null record or a code without a quote adds nothing, yet the command still counts as
        // handled.
        if (const auto* record = argument.As<const quotes::VQLPARAM_STOCKCODE*>()) {
            if (const auto quote = QuoteOfCode(record->code.view(), record->market.view());
                quote && quote->position > 0)
                AddMarkedStock(*quote);
        }
        return true;
    }
    return false;
}

// Drag and drop

void CVQWndStar::StartDrag(const VQSTAR_ITEM& star)
{
    DragDropEnter(ViewCmd::ShowStock, Format("%s %s", star.code, star.name), DragRecordOf(star));
}

void CVQWndStar::OnDrag(CPoint pressPoint)
{
    // A press on a star drags the star, and gives up the area that the press began.
    if (!m_plot.PtInRect(pressPoint))
        return;
    const VQSTAR_ITEM* star = HitTestStar(pressPoint);
    if (!star)
        return;
    // Copied so that the drag does not depend on the list that star points into.
    const VQSTAR_ITEM dragged = *star;
    // With no area drag left, a later OnLButtonUp does not report an area.
    m_areaDrag.reset();
    m_state->area = {};
    ReleaseCapture();
    StartDrag(dragged);
}

DropEffect CVQWndStar::OnDragDropOver(const DragData& data, CPoint)
{
    // Stars dragged from this window are refused here, and again in OnDragDrop.
    return data.kind == ViewCmd::ShowStock && data.source != GetSafeHwnd() ? DropEffect::Accept : DropEffect::None;
}

void CVQWndStar::OnDragDrop(const DragData& data, CPoint)
{
    const auto* record = data.As<quotes::VQLPARAM_STOCKCODE>(ViewCmd::ShowStock);
    if (!record || data.source == GetSafeHwnd())
        return;
    const auto quote = QuoteOfCode(record->code.view(), record->market.view());
    if (!quote || quote->position <= 0)
        return;
    const auto [where, index] = FindStarRecord(quote->position);
    // A stock that is already marked is not added a second time; either way the cursor goes to its
    // star.
    if (where != Found::Marked)
        AddMarkedStock(*quote);
    GoToStar(quote->position);
}

}  // namespace tt::charts
