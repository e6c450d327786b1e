/*
 * Gives lines, free pens and marks their common behaviour: being placed, selected, dragged,
 * painted, and edited by keys, menu and property page. A drag begins in BeginNewTool for a new
 * drawing or in OnFocusHitTest for an existing one, runs through OnFocusMouseMove and DragTo, and
 * finishes in EndDrag. m_nDrawing says that points are still being placed, the focus object's
 * active state says that the mouse is captured, and m_nActivePoint names the part being moved.
 * Positions pass through a DrawingSpace built on the line from Indicator, so code that needs one
 * must first know that Indicator is not null. Edits go straight into the shared record and are
 * followed by SetModified.
 */
#include "chartkernel/tools/Drawing.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/Periods.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/tools/ChartDrawings.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::chartkernel {

using namespace DrawingFlag;
using Drawing = CVQToolLineBaseObject;

namespace {
bool (*g_keepsDrawingTool)() = nullptr;
}

void SetKeepsDrawingTool(bool (*keeps)())
{
    g_keepsDrawingTool = keeps;
}

// Until a function has been set the answer is false, and a tool serves for one drawing.
bool KeepsDrawingTool()
{
    return g_keepsDrawingTool && g_keepsDrawingTool();
}

Drawing::CVQToolLineBaseObject(CVQWndPLXBaseChart& chart, DrawingRecord record)
    : m_chart(chart), m_record(std::move(record))
{
}

CVQWndChartLine* Drawing::Pane() const
{
    return m_chart.Pane(m_record->cPane);
}

// A drawing belongs to the line it was made on. Null means that the pane is missing, the chart has
// no bars, or the pane's main line differs in kind or id; the drawing is then neither painted nor
// hit, but its record stays.
const CVQChartLine* Drawing::Indicator() const
{
    const CVQChartLine* line = Pane() && m_chart.m_KChartCtrl.count > 0 ? Pane()->GetMainLine() : nullptr;
    return line && line->Kind() == m_record->nLineKind && line->m_id.guid == m_record->guidLine ? line : nullptr;
}

// A drawing made on daily bars and shown on a weekly chart cannot be changed there if
// bAdjustOnlyInDrawPeriod is set. A lock forbids changes in every period.
bool Drawing::IsEditable() const
{
    const bool mapped = m_chart.m_KChartParamSet.period != m_record->cDateType;
    return !Has(Locked) && !(mapped && m_record->bAdjustOnlyInDrawPeriod);
}

// The drawing's own period decides, not the one that the chart shows now.
bool Drawing::HasTimes() const
{
    const int period = m_record->cDateType;
    return period < Period::Day || period == Period::NMinutes || period > Period::NMonths;
}

// Needs a non-null Indicator, which is not tested here. Start stores the pressed position and
// returns the index of the point that the mouse then drags.
void Drawing::BeginNewTool(CPoint point, std::optional<int> tool)
{
    m_newTool = tool;
    const DrawingSpace space(*Indicator());
    const Anchor pressed = space.From(point);
    m_nActivePoint = Start(space.Store(pressed));
    // The dragged point is moved ahead so that it does not begin on top of the first one. With a
    // lead of 5, a press on item 40 puts it on item 45, and the mouse pointer follows so that the
    // next move does not pull it back.
    if (const int lead = StartLead(); lead > 0 && m_nActivePoint > 0) {
        const Anchor ahead{pressed.item + lead, pressed.value};
        MovePoint(space, m_nActivePoint, ahead, false);
        point = {space.X(ahead.item), point.y};
        SetCursorPos(Pane()->ClientToScreen(point));
    }
    m_nDrawing = true;
    m_grabbedAt = point;
    // The focus is taken before the mouse is captured, because a drawing that loses the focus runs
    // EndDrag, which can release the capture.
    SetFocusObjectWnd(Pane());
    SetVQFocusObject();
    SetFocusActive(true);
    Pane()->SetCapture();
    m_chart.LockKChart(Pane());
    SetModified();
}

void Drawing::Draw(CDC& dc)
{
    const CVQChartLine* line = Indicator();
    if (!line || !Has(Shown))
        return;
    if (GetFocusObjectWnd() != Pane())
        SetFocusObjectWnd(Pane());
    Sketch sketch(*line, dc);
    Paint(sketch);
}

void Drawing::EndDrag()
{
    // Drawing on: the tool is chosen again for the next drawing.
    if (std::exchange(m_nDrawing, false) && m_newTool && KeepsDrawingTool())
        m_chart.m_nPendingTool = *m_newTool;
    m_newTool.reset();
    // EndDrag is called on release, right click, double click and loss of focus, often with no
    // drag under way. This test keeps such a call from releasing a capture or unlocking the chart
    // when the drawing holds neither.
    if (!IsFocusActive())
        return;
    SetFocusActive(false);
    CWnd::ReleaseCapture();
    m_chart.UnLockKChart();
    UpdateFocusObjectPropertyInfo();
}

// The focus goes first so that a drag ends while the drawing still exists. Clearing Shown stops it
// from being painted or hit until the list is read again, and its own share of the record keeps
// that valid after the scheme has removed it.
void Drawing::Delete()
{
    KillVQFocusObject();
    m_record->dwFlags &= ~Shown;
    if (CPimChartToolLine* scheme = m_chart.Drawings().Scheme())
        scheme->DeleteToolLine(*m_record);
    // Reading the list destroys this object, so it must not happen while its methods are still
    // running. The callback therefore holds the chart and not the drawing.
    m_chart.Post([&chart = m_chart] {
        chart.ReadToolLines();
        chart.Reflash();
        chart.UpdatePropertyInfo();
    });
}

void Drawing::SetModified()
{
    if (CPimChartToolLine* scheme = m_chart.Drawings().Scheme())
        scheme->SetModifiedFlag();
    // A drawing with the focus lies over the pane's picture, which can stay.
    if (Pane() && IsFocus())
        Pane()->Invalidate();
    else if (Pane())
        Pane()->InvalidateAll();
}

bool Drawing::OnFocusHitTest(UINT message, CPoint point)
{
    // While points are being placed, each press belongs to this drawing, wherever it falls.
    if (m_nDrawing)
        return true;
    const CVQChartLine* line = Indicator();
    const int tool = m_chart.m_nPendingTool;
    // With a pending value above Eraser the existing drawings let the press pass, so a new one can
    // begin on top of them.
    if (!line || !Has(Shown) || tool > PendingTool::Eraser)
        return false;
    m_nActivePoint = PartAt(*line, point);
    if (m_nActivePoint == kNothing)
        return false;
    // The result is false even after a deletion, so the erased drawing is not taken as selected.
    if (tool == PendingTool::Eraser) {
        if (IsEditable())
            Delete();
        return false;
    }
    m_chart.SetFocus();
    // A drawing that may not be changed still returns true and can be selected, but no drag
    // starts.
    if (message == WM_LBUTTONDOWN && IsEditable()) {
        m_grabbedAt = point;
        m_grabbedPoints = Points();
        SetFocusActive(true);
        Pane()->SetCapture();
        m_chart.LockKChart(Pane());
    }
    return true;
}

bool Drawing::OnFocusMouseMove(UINT, CPoint point)
{
    const CVQChartLine* line = Indicator();
    if (!line || !Has(Shown) || m_chart.m_nPendingTool != PendingTool::None)
        return false;
    if (IsFocusActive()) {
        DragTo(DrawingSpace(*line), point);
        m_chart.DrawCursor(m_record->cPane, point);
    } else {
        m_nActivePoint = PartAt(*line, point);
    }
    ShowPointer();
    return m_nActivePoint != kNothing;
}

void Drawing::DragTo(const DrawingSpace& space, CPoint point)
{
    if (m_nActivePoint >= 0) {
        MovePoint(space, m_nActivePoint, space.From(point), false);
    } else {
        // Each step counts from the points saved at the press and not from the last step. Grabbed
        // at item 30, a point on item 10 goes to 14 when the mouse is at 34, and to 15 at 35;
        // starting from the moved point would give 19.
        const Anchor from = space.From(m_grabbedAt), to = space.From(point);
        for (int index = 0; const PenPoint& grabbed : m_grabbedPoints) {
            const Anchor was = space.Find(grabbed);
            MovePoint(space, index++, {was.item + to.item - from.item, space.Shifted(was.value, from.value, to.value)},
                      true);
        }
    }
    SetModified();
}

void Drawing::ShowPointer() const
{
    Pane()->SetVQCursor(m_nActivePoint == kNothing ? Cursor::Arrow
                        : !IsEditable()            ? Cursor::Forbidden
                        : m_nActivePoint == kWhole ? Cursor::Move
                                                   : Cursor::Cross);
}

bool Drawing::OnFocusLButtonUp(UINT, CPoint)
{
    // While a new drawing has a further point to place, the release leaves the capture on and the
    // mouse goes on with that point.
    if (!m_nDrawing || !NextPoint())
        EndDrag();
    return true;
}

bool Drawing::OnFocusRButtonUp(UINT, CPoint point)
{
    EndDrag();
    if (Pane())
        PopupMenu(Pane()->ClientToScreen(point));
    return true;
}

bool Drawing::OnFocusLButtonDblClk(UINT, CPoint)
{
    EndDrag();
    ActivePropertyPage();
    return true;
}

void Drawing::OnSetVQFocusObject()
{
    // The focused drawing is painted apart from the others, over the pane's picture, so that
    // picture has to be made again without it.
    if (Pane())
        Pane()->InvalidateAll();
}

void Drawing::OnKillVQFocusObject()
{
    EndDrag();
    if (Pane())
        Pane()->InvalidateAll();
}

void Drawing::PopupMenu(CPoint screenPoint)
{
    CMenu menu;
    FillMenu(menu);
    menu.AddSeparator();
    menu.Add(ChartCmd::ToolLineList, m_record->cClass == DrawingClass::Line ? "分析划线列表" : "划线列表");
    // Translates the entries added so far with the tool menu's texts. The properties entry is
    // added afterwards because its text comes from another group.
    menu.MapTexts([](std::string_view text) { return GetVFCLanguageString(TextGroup::ToolMenu, text); });
    menu.Add(DrawingCmd::Properties, GetVFCLanguageString(TextGroup::FunctionMenu, "属性(&R)"));
    menu.TrackPopupMenu(screenPoint, *Pane());
}

void Drawing::AddHideAndDelete(CMenu& menu) const
{
    menu.Add(DrawingCmd::Hide, "隐藏(&H)").Enable(!Has(Locked));
    menu.Add(DrawingCmd::Delete, "删除(&D)").Image(StockIcon::Delete).Enable(!Has(Locked));
    menu.AddSeparator();
}

bool Drawing::FocusObjectProc(UINT message, WPARAM wParam, LPARAM)
{
    // OnKey uses Indicator without testing it, so keys are refused here when the line is not
    // shown.
    if (message == WM_KEYDOWN)
        return Indicator() && OnKey(static_cast<UINT>(wParam));
    // Cases that break have changed the record or may have, and go on to SetModified. Those that
    // return need no such step here.
    switch (wParam) {
    case DrawingCmd::Copy: ChartDrawings::Copy(*m_record); return true;
    case DrawingCmd::Properties: ActivePropertyPage(); return true;
    case DrawingCmd::Delete:
        if (!Has(Locked))
            Delete();
        return true;
    case DrawingCmd::Lock: m_record->dwFlags ^= Locked; break;
    case DrawingCmd::Hide:
        m_record->dwFlags &= ~Shown;
        KillVQFocusObject();
        break;
    case ChartCmd::ToolLineList:
    case ChartCmd::MakeParallel: return m_chart.OnVQProcessor(static_cast<UINT>(wParam), 0);
    default:
        if (!OnCommand(static_cast<UINT>(wParam)))
            return false;
    }
    SetModified();
    return true;
}

bool Drawing::OnKey(UINT key)
{
    VQPRICE_KCHARTSTATUS& view = m_chart.m_KChartStatus;
    switch (key) {
    // Enter does the work of a mouse release: it goes on to the next point, or drops the focus
    // once none is left, which also ends the drag.
    case VK_RETURN:
        if (!m_nDrawing || !NextPoint())
            KillVQFocusObject();
        return true;
    case VK_ESCAPE:
        // It also ends the tool that continuous drawing keeps chosen.
        if (std::exchange(m_chart.m_nPendingTool, PendingTool::None) != PendingTool::None)
            Pane()->SetVQCursor(Cursor::Arrow);
        m_nDrawing ? Interrupt() : KillVQFocusObject();
        return true;
    case VK_SPACE: PopupMenu(GetCursorPos()); return true;
    // Moves the chart's cursor to the high or low of its bar. The item is clamped first because it
    // is used to fetch that bar.
    case VK_PRIOR:
    case VK_NEXT: {
        const analysisdata& bar = m_chart.m_KChartCtrl.Bar(m_chart.m_KChartCtrl.ClampItem(view.cursorItem));
        view.cursorValue = static_cast<float>(key == VK_PRIOR ? bar.high : bar.low);
        break;
    }
    default:
        // Other keys are passed to the pane only while points are being placed. Delete is held
        // back, and an unused key is reported as such so that it can reach the chart.
        if (!m_nDrawing || key == VK_DELETE || !Pane()->OnKeyPress(key))
            return false;
    }
    // The point that is being placed goes with the chart's cursor.
    const DrawingSpace space(*Indicator());
    // Read after the key has been handled, since the pane may have moved the cursor through the
    // same status that view refers to.
    const Anchor cursor{view.cursorItem, view.cursorValue};
    SetCursorPos(Pane()->ClientToScreen(space.At(cursor)));
    if (m_nDrawing && m_nActivePoint >= 0)
        MovePoint(space, m_nActivePoint, cursor, false);
    SetModified();
    return true;
}

bool Drawing::OnSetFocusObjectPropertyInfo(PropertyPages& pages)
{
    const bool mark = m_record->cClass == DrawingClass::Mark;
    // The time cells point into this store, so it is emptied only here, where the pages are built
    // anew.
    m_shownTimes.clear();
    pages.languageGroup = TextGroup::ToolMenu;
    pages.title = mark ? "分析标记" : Name();
    PropertyPage& page = pages.AddPage(mark ? "标记" : "划线");
    PropertyGroup& settings = page.AddGroup(pages.title);
    const auto saveDefaults = [this] {
        CPimChartToolLine* scheme = m_chart.Drawings().Scheme();
        if (scheme && AskYesNo(&m_chart, "确信将本设置保存为方案缺省设置吗(Y/N)?"))
            scheme->SetDefaultSet(*m_record);
    };
    settings.Row({"设置", prop::Button("调用方案缺省设置", [this] { LoadDefaults(); }).Back(prop::kCommandBack),
                  prop::Button("保存为方案缺省设置", saveDefaults).Back(prop::kCommandBack)});
    settings.Row({prop::Bit(Format("显示  %s", pages.title), &m_record->dwFlags, Shown),
                  prop::Bit(Format("锁定  %s", pages.title), &m_record->dwFlags, Locked)});
    FillPage(page, settings);
    if (m_record->cDateType >= 0)
        AddPeriodGroup(page);
    m_chart.Drawings().SetToolLinePropertyInfo(pages);
    return true;
}

void Drawing::OnChangeFocusObjectPropertyItemInfo(const PropertyChange&)
{
    // Cells write directly into the record, so what is left to do is to flag the scheme and
    // redraw.
    SetModified();
    m_chart.Reflash();
}

/// The scheme's default changes how the drawing looks, not where it is.
void Drawing::LoadDefaults()
{
    const CPimChartToolLine* scheme = m_chart.Drawings().Scheme();
    if (!scheme || !AskYesNo(&m_chart, "确信调用方案缺省设置吗(Y/N)?"))
        return;
    // Saved before GetDefaultSet overwrites the record, and put back afterwards.
    const std::vector<PenPoint> points = Points();
    const std::string text = m_record->strText;
    const int maxPoints = m_record->pen.maxPoints;
    // Indicator is tested first: without it the points could not be put back, so the record must
    // not be overwritten.
    if (!Indicator() || !scheme->GetDefaultSet(*m_record))
        return;
    m_record->strText = text;
    m_record->pen.maxPoints = maxPoints;
    const DrawingSpace space(*Indicator());
    for (int index = 0; const PenPoint& point : points)
        MovePoint(space, index++, space.Find(point), false);
    UpdateFocusObjectPropertyInfo();
}

void Drawing::AddPeriodGroup(PropertyPage& page)
{
    struct Row {
        const char* head;
        std::vector<int> periods;
    };
    // The numbers are periods, and each is also the bit it uses in dwMapPeriods: period 6 is the
    // value 64. The rows cover 0 to 18 once each; a new period must stay below 32 to fit the
    // shift.
    static const Row rows[] = {{"Tick/秒", {0, 16, 17, 18}},
                               {"分钟基数", {1, 2, 3, 4, 5, 9}},
                               {"日基数", {6, 7, 8, 10, 11, 12}},
                               {"自定义", {13, 14, 15}}};
    PropertyGroup& group = page.AddGroup("影射周期");
    group.Row({Format("作图的原始周期: %s", GetPeriodName(m_record->cDateType)),
               prop::Check("只能在作图周期显示", &m_record->bShowOnlyInDrawPeriod).OnChange([this] {
                   // The page is built again because this choice enables or disables the period
                   // boxes below.
                   UpdateFocusObjectPropertyInfo();
               }),
               prop::Check("只能在作图周期调整", &m_record->bAdjustOnlyInDrawPeriod)});
    for (const Row& row : rows) {
        std::vector<PropertyCell> cells{row.head};
        for (const int period : row.periods) {
            std::string name = GetPeriodName(period);
            if (name.starts_with('X'))
                name.replace(0, 1, "自定义");
            cells.push_back(
                prop::Bit(name, &m_record->dwMapPeriods, 1u << period).Enabled(!m_record->bShowOnlyInDrawPeriod));
        }
        group.Row(std::move(cells));
    }
}

void Drawing::AddEffectsRow(PropertyGroup& group)
{
    tagDRAWSTYLE& style = m_record->drawStyle;
    group.Row({"划线效果", prop::Check("阴影", &style.shadow), prop::Check("平滑", &style.smooth),
               prop::Number("透明度", &style.opacity, {64, 255})});
}

void Drawing::AddStyleRow(PropertyGroup& group, std::vector<PropertyCell> cells, tagDRAWSTYLE& style)
{
    // The row has six columns and four are added here, so a caller passes two cells in front. The
    // column widths add up to 1.
    cells.insert(cells.end(), {prop::Color("", &style.color), prop::PenStyle("", &style.dash),
                               prop::Number("", &style.width, {1, 9}), prop::Number("", &style.capSize, {10, 127})});
    group.Split({0.25, 0.2, 0.15, 0.2, 0.1, 0.1}).Row(std::move(cells));
    group.Split({});
}

PropertyCell Drawing::TimeCell(std::int32_t& seconds)
{
    // The cell edits a converted copy, and a change is turned back into seconds in the record.
    // Both references must outlast this call, so m_shownTimes has to keep its elements in place
    // while more are added.
    std::int32_t& shown = m_shownTimes.emplace_back(SecondsToTime(seconds));
    return prop::Time("时间:", &shown).OnChange([&] { seconds = TimeToSeconds(shown); });
}

}  // namespace tt::chartkernel
