/*
 * Keeps one chart's drawing objects in step with the records of its drawing scheme, and carries
 * out the chart's drawing commands. A press with a pending tool goes from ToolPress to Add, which
 * makes a record in the scheme, calls Read to rebuild the object list, and looks up the new object
 * by its record. Deletion goes the same way round: records leave the scheme first, and Read then
 * drops their objects. Since Read can destroy objects, code that may run later holds a record's
 * address and finds the object again through WithDrawing. The chart window's own handlers at the
 * end turn commands and keys into these calls.
 */
#include "chartkernel/tools/ChartDrawings.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/Periods.h"
#include "chartkernel/resource/ChartCopies.h"
#include "chartkernel/tools/DrawingKinds.h"
#include "chartkernel/tools/ToolIcons.h"
#include "chartkernel/tools/ToolKinds.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"

#include <unordered_map>

namespace tt::chartkernel {
namespace {

using Drawing = CVQToolLineBaseObject;

constexpr int kRangeStatisticsTool = 2;
/// A new parallel lies this many pixels below its line.
constexpr int kParallelDistance = 25;

// The kind table is asked first, so a kind found there counts as a line even if a later range
// would also take it. CurvedArrow is tested by itself beside the two free pen ranges. An empty
// result makes Add refuse the kind.
std::optional<DrawingClass> ClassOf(int kind)
{
    using namespace Tool;
    if (FindToolKind(kind))
        return DrawingClass::Line;
    if (IsKind(kind, Polyline, Polyline8) || IsKind(kind, Mirror3, TrendN) || kind == CurvedArrow)
        return DrawingClass::FreePen;
    if (IsKind(kind, UpArrowMark, ValueMark))
        return DrawingClass::Mark;
    return {};
}

// Marks and free pens are chosen by the class in the record alone; a line also needs an entry in
// the kind table. Without one the result is null, and Read leaves the record undrawn but does not
// remove it from the scheme.
std::unique_ptr<Drawing> MakeDrawing(CVQWndPLXBaseChart& chart, const DrawingRecord& record)
{
    if (record->cClass == DrawingClass::Mark)
        return std::make_unique<CVQChartMark>(chart, record);
    if (record->cClass == DrawingClass::FreePen)
        return std::make_unique<CVQChartFreePen>(chart, record);
    const ToolKind* kind = FindToolKind(record->nToolKind);
    return kind ? std::make_unique<CVQChartToolLine>(chart, record, *kind) : nullptr;
}

std::string ShortDateOrNone(int date)
{
    return date > 0 ? ShortDateText(date) : "";
}

}  // namespace

CPimChartToolLine* ChartDrawings::Scheme() const
{
    return CPimChartToolLine::Find(m_chart.m_SchemeGuid[Scheme::ToolLine]);
}

bool ChartDrawings::Send() const
{
    // The callback takes the file name by value, so it carries its own copy and does not reach
    // back to the scheme pointer when it runs.
    CPimChartToolLine* scheme = Scheme();
    if (!scheme || !scheme->SaveVQDocumentBehind({}, [file = scheme->GetFullFileName()] { SendVQKrvMail(file); })) {
        VQMessageBox(&m_chart, "这个图表没有保存过分析划线，没有可发送的文件。");
        return false;
    }
    return true;
}

void ChartDrawings::Read()
{
    // The old objects are keyed by record address. Each object shares its record, so the address
    // stays valid and cannot be reused for another record while the object sits in this map.
    std::unordered_map<const VQKChartToolLine_Set*, std::unique_ptr<Drawing>> known;
    for (auto& drawing : std::exchange(m_drawings, {}))
        known[&drawing->Record()] = std::move(drawing);
    // With m_bNoLineParamSave set the scheme is treated as missing, so the new list stays empty
    // and the old objects all count as gone.
    if (const CPimChartToolLine* scheme = m_chart.m_bNoLineParamSave ? nullptr : Scheme()) {
        const stock_hq& quote = *m_chart.m_pStockHQ;
        for (const DrawingRecord& record :
             scheme->GetKChartToolLineData(quote.code, quote.market, m_chart.m_KChartParamSet.period)) {
            // Extracting takes a kept object out of the map, so what remains after the loop is
            // exactly the objects whose records are no longer shown. The new list follows the
            // scheme's order, whatever the old order was.
            auto kept = known.extract(record.get());
            if (auto drawing = kept ? std::move(kept.mapped()) : MakeDrawing(m_chart, record))
                m_drawings.push_back(std::move(drawing));
        }
    }
    // The objects that go must give up the focus while they still exist, because losing it ends a
    // drag and releases the mouse. They are destroyed with the map when the method returns, after
    // the property list has been refreshed.
    for (const auto& [record, gone] : known)
        gone->KillVQFocusObject();
    // The list's cells point into the records that are about to go.
    if (!known.empty())
        m_chart.UpdatePropertyInfo();
}

void ChartDrawings::Draw(int pane, CDC& dc, bool focused) const
{
    for (const auto& drawing : m_drawings) {
        if (drawing->Record().cPane == pane && drawing->IsFocus() == focused)
            drawing->Draw(dc);
    }
}

void ChartDrawings::ShowTexts() const
{
    for (const auto& drawing : m_drawings)
        drawing->ShowText();
}

std::string ChartDrawings::TipAt(int pane, CPoint point) const
{
    // The search runs from the oldest drawing, so where marks overlap the oldest one with a tip
    // text wins.
    for (const auto& drawing : m_drawings) {
        const auto* mark = dynamic_cast<const CVQChartMark*>(drawing.get());
        if (std::string tip = mark && mark->Record().cPane == pane ? mark->TipAt(point) : ""; !tip.empty())
            return tip;
    }
    return {};
}

Drawing* ChartDrawings::Add(int pane, int kind)
{
    const CVQChartLine* line = m_chart.Pane(pane) ? m_chart.Pane(pane)->GetMainLine() : nullptr;
    const auto drawingClass = ClassOf(kind);
    // These tests come before the scheme is touched, so a refused drawing leaves no record behind.
    // The m_bNoLineParamSave test matches Read, which would not show the new record.
    if (!line || !drawingClass || m_chart.m_KChartCtrl.count < 1 || m_chart.m_bNoLineParamSave)
        return nullptr;
    CPimChartToolLine* scheme = CPimChartToolLine::Obtain(m_chart.m_SchemeGuid[Scheme::ToolLine]);
    if (!scheme)
        return nullptr;
    const stock_hq& quote = *m_chart.m_pStockHQ;
    // DrawingPlace holds only views of its texts, so the title needs a string that outlives the
    // NewToolLine call.
    const std::string lineName = line->Title();
    const DrawingRecord record = scheme->NewToolLine(
        {quote.code, quote.market, m_chart.m_KChartParamSet.period, pane, line->m_id, lineName}, *drawingClass, kind);
    // Read makes the object for the new record. The result stays null if the scheme does not list
    // the record for this chart or its kind has no object.
    Read();
    Drawing* added = nullptr;
    WithDrawing(record.get(), [&](Drawing& drawing) { added = &drawing; });
    return added;
}

bool ChartDrawings::ToolPress(int pane, CPoint point)
{
    int& tool = m_chart.m_nPendingTool;
    if (tool == kRangeStatisticsTool)
        tool = PendingTool::Pick;
    if (tool <= PendingTool::Eraser || tool == PendingTool::Pick)
        return false;
    // The tool is cleared before the drawing is made, so one choice gives one drawing, and a
    // failed Add clears it too. BeginNewTool gets the kind so that EndDrag can choose it again for
    // continuous drawing.
    const int chosen = std::exchange(tool, PendingTool::None);
    Drawing* drawing = Add(pane, chosen);
    if (drawing)
        drawing->BeginNewTool(point, chosen);
    return drawing != nullptr;
}

void ChartDrawings::MakeParallel()
{
    const auto* source = dynamic_cast<const CVQChartToolLine*>(GetVQFocusObject());
    if (!source || !source->Indicator() || !IsKind(source->Record().nToolKind, Tool::Line, Tool::Segment))
        return;
    // The source is still used after Add, which works because Read keeps an object whose record
    // the scheme still lists.
    const DrawingSpace space(*source->Indicator());
    auto* parallel = static_cast<CVQChartToolLine*>(Add(source->Record().cPane, Tool::Parallel));
    if (!parallel)
        return;
    // Anchors 1 and 2 repeat the source line, and anchor 0 sets the distance. If the source starts
    // at pixel y = 100, anchor 0 is stored for y = 125 at the same x, which is below it because y
    // grows downwards.
    const CPoint start = space.At(space.Find(source->GetAnchor(0)));
    parallel->SetAnchor(1, source->GetAnchor(0));
    parallel->SetAnchor(2, source->GetAnchor(1));
    parallel->SetAnchor(0, space.Store(space.From({start.x, start.y + kParallelDistance})));
    parallel->SetModified();
}

void ChartDrawings::MarkRange(int pane, int first, int last)
{
    if (auto* mark = static_cast<CVQChartToolLine*>(Add(pane, Tool::RangeStatistics))) {
        const DrawingSpace space(*mark->Indicator());
        mark->SetAnchor(0, space.Store({first, space.Ctrl().Bar(first).low}));
        mark->SetAnchor(1, space.Store({last, space.Ctrl().Bar(last).high}));
        mark->SetModified();
    }
}

void ChartDrawings::Copy(const VQKChartToolLine_Set& record)
{
    // This is a copy by value, so later changes to the drawing, or its deletion, do not alter what
    // Paste repeats.
    CVQPLXBaseChart::Instance().Copies().drawing = record;
}

void ChartDrawings::Paste(int pane, CPoint point)
{
    std::optional<VQKChartToolLine_Set>& copied = CVQPLXBaseChart::Instance().Copies().drawing;
    Drawing* drawing = copied && copied->cClass != DrawingClass::FreePen ? Add(pane, copied->nToolKind) : nullptr;
    if (!drawing)
        return;
    // The number is advanced in the stored copy and not only in the new mark, so each further
    // paste goes on from the last one.
    if (copied->nToolKind == Tool::NumberMark && copied->cSubKind == 0)
        CountOn(copied->mark);
    VQKChartToolLine_Set& record = drawing->Record();
    // The new record's head says where the drawing belongs, so it is saved, given the copied
    // sub-kind, flags and style, and put back after the whole record is overwritten. Without that
    // the paste would carry the head of the drawing it was copied from.
    DrawingHead place = record;
    place.cSubKind = copied->cSubKind;
    place.dwFlags = copied->dwFlags;
    place.drawStyle = copied->drawStyle;
    record = *copied;
    static_cast<DrawingHead&>(record) = place;
    // Only a mark is placed at the point. BeginNewTool starts a drag with the mouse captured, and
    // since no button is being held for it, EndDrag finishes it at once and leaves the mark
    // selected.
    if (record.cClass == DrawingClass::Mark) {
        drawing->BeginNewTool(point);
        drawing->EndDrag();
    }
    drawing->SetModified();
}

std::vector<Drawing*> ChartDrawings::In(Scope scope) const
{
    std::vector<Drawing*> found;
    for (const auto& drawing : m_drawings) {
        const bool mark = drawing->Record().cClass == DrawingClass::Mark;
        // Drawings mapped in from another period are left out, so the commands for showing, hiding
        // and deleting do not touch them. For Scope::Lines the comparison is mark == false, which
        // takes in free pens as well as lines.
        if (drawing->Record().cDateType == m_chart.m_KChartParamSet.period &&
            (scope == Scope::Everything || mark == (scope == Scope::Marks)))
            found.push_back(drawing.get());
    }
    return found;
}

void ChartDrawings::Show(Scope scope, bool shown)
{
    for (Drawing* drawing : In(scope)) {
        // The lock protects against hiding only; showing applies to locked drawings too.
        if (shown)
            drawing->Record().dwFlags |= DrawingFlag::Shown;
        else if (!drawing->Has(DrawingFlag::Locked))
            drawing->Record().dwFlags &= ~DrawingFlag::Shown;
        drawing->SetModified();
    }
}

void ChartDrawings::Delete(Scope scope)
{
    if (!AskYesNo(&m_chart, scope == Scope::Marks ? "确信删除所有分析标记吗(Y/N)?" : "确信删除所有分析划线吗(Y/N)?"))
        return;
    // The pointers stay valid through the loop because deleting a record changes the scheme and
    // not m_drawings. Read may destroy the objects, so it has to wait until the loop is done.
    for (const Drawing* drawing : In(scope)) {
        if (!drawing->Has(DrawingFlag::Locked) && Scheme())
            Scheme()->DeleteToolLine(drawing->Record());
    }
    Read();
    m_chart.Reflash();
}

/// Acts on a drawing only if the chart still shows it.
void ChartDrawings::WithDrawing(const VQKChartToolLine_Set* record, const std::function<void(Drawing&)>& action) const
{
    // The address is only compared and not followed, so a cell or callback may pass one whose
    // record no longer exists.
    const auto found = std::ranges::find(m_drawings, record, [](const auto& drawing) { return &drawing->Record(); });
    if (found != m_drawings.end())
        action(**found);
}

std::vector<PropertyCell> ChartDrawings::ListRow(Drawing& drawing)
{
    VQKChartToolLine_Set* record = &drawing.Record();
    // The callbacks keep the record's address and not the object, which may be gone by the time a
    // button is pressed.
    const auto open = [this, record] { WithDrawing(record, [](Drawing& found) { found.ActivePropertyPage(); }); };
    const auto erase = [this, record, name = drawing.Name()] {
        if (AskYesNo(&m_chart, Format("确信删除吗?(Y/N)\n\n  %s", name)))
            WithDrawing(record, &Drawing::Delete);
    };
    std::vector<PropertyCell> cells{
        drawing.Indicator() ? prop::Button("…", open) : "",
        prop::Bit(drawing.Name(), &record->dwFlags, DrawingFlag::Shown).OnChange([this, record] {
            WithDrawing(record, &Drawing::SetModified);
        })};
    for (const int date : drawing.Dates())
        cells.emplace_back(ShortDateOrNone(date));
    if (record->cClass == DrawingClass::Mark)
        cells.emplace_back(Format("%6.3f", record->mark.value));
    // Padding to five cells keeps the delete cell in the sixth column. A line with two dates has 2
    // + 2 = 4 cells, gets one empty cell, and then the button.
    cells.resize(5);
    cells.push_back(drawing.Has(DrawingFlag::Locked) ? "已锁定" : prop::Button("删除", erase));
    return cells;
}

void ChartDrawings::SetToolLinePropertyInfo(PropertyPages& pages)
{
    // Pairs sort by period first, and then false before true, so lines and free pens come before
    // marks. The sort is stable, which keeps the oldest first within each part.
    const auto order = [](const Drawing* drawing) {
        return std::pair(drawing->Record().cDateType, drawing->Record().cClass == DrawingClass::Mark);
    };
    std::vector<Drawing*> sorted;
    for (const auto& drawing : m_drawings)
        sorted.push_back(drawing.get());
    std::ranges::stable_sort(sorted, {}, order);

    PropertyPage& page = pages.AddPage("划线列表");
    // A new period opens a group, and a new period or class writes a heading. For the keys (6,
    // false), (6, true), (7, false) that gives two groups and three headings.
    for (const Drawing* previous = nullptr; Drawing * drawing : sorted) {
        const auto [period, mark] = order(drawing);
        if (!previous || order(previous).first != period)
            page.AddGroup(GetPeriodName(period)).Split({0.08, 0.3, 0.155, 0.155, 0.155, 0.155});
        PropertyGroup& group = page.groups.back();
        if (!previous || order(previous) != order(drawing)) {
            group.Heading(mark
                              ? std::vector<PropertyCell>{"", "标记类型", "标记日期", "标记价位", "", "删除"}
                              : std::vector<PropertyCell>{"", "划线工具名称", "定位点①", "定位点②", "定位点③", "删除"});
        }
        group.Row(ListRow(*drawing));
        previous = drawing;
    }
}

/// A selected drawing sees the keys before they become the chart's commands.
bool CVQWndPLXBaseChart::PreTranslateMessage(MSG& message)
{
    // The key must be meant for the chart window itself, and the drawing's pane must lie inside
    // this chart; otherwise the message takes its usual way. A key that the drawing does not use
    // gives false and can still become a command.
    auto* drawing = dynamic_cast<Drawing*>(GetVQFocusObject());
    return message.message == WM_KEYDOWN && message.hwnd == GetSafeHwnd() && drawing &&
           IsChild(drawing->GetFocusObjectWnd()) &&
           drawing->FocusObjectProc(WM_KEYDOWN, message.wParam, message.lParam);
}

void CVQWndPLXBaseChart::SetNewToolLine(UINT command)
{
    if (command == ChartCmd::DeleteAllDrawings)
        return m_drawings->Delete(ChartDrawings::Scope::Everything);
    if (const int group = ToolGroupOfCommand(command); group >= 0)
        return ToolLineGroupMenu(group, 0, !m_bKLineMode).TrackPopupMenu(GetCursorPos(), *this);
    if (command == ChartCmd::ZoomInButton || command == ChartCmd::ZoomOutButton)
        return (void)SendCommand(command == ChartCmd::ZoomInButton ? ChartCmd::FewerBars : ChartCmd::MoreBars);
    // The named commands are dealt with above, because from here on a command is read as an offset
    // from ToolFirst. Offset 5 makes tool 5 pending, while offset 1 cancels the pending tool.
    const int kind = static_cast<int>(command - ChartCmd::ToolFirst);
    m_nPendingTool = kind == 1 ? PendingTool::None : kind;
    SetNewToolLineCursor(m_nPendingTool);
}

void CVQWndPLXBaseChart::SetNewToolLineCursor(int kind)
{
    const ToolCursor cursor = ToolCursorOf(kind);
    for (int pane = 0; pane < kMaxPanes; ++pane)
        if (CVQWndChartLine* window = Pane(pane))
            window->SetVQCursor(cursor.picture, cursor.hotSpot);
}

void CVQWndPLXBaseChart::ToolLineOperate(UINT command)
{
    if (command == ChartCmd::DeleteToolLines)
        m_drawings->Delete(ChartDrawings::Scope::Lines);
    else if (command != ChartCmd::SendToolLines)
        m_drawings->Show(ChartDrawings::Scope::Lines, command == ChartCmd::ShowToolLines);
    m_nToolOperation = ChartCmd::ToolLineList;
    UpdatePropertyInfo();
}

void CVQWndPLXBaseChart::MarkOperate(UINT command)
{
    if (command == ChartCmd::DeleteMarks)
        m_drawings->Delete(ChartDrawings::Scope::Marks);
    else if (command == ChartCmd::SendMarks)
        m_drawings->Send();
    else
        m_drawings->Show(ChartDrawings::Scope::Marks, command == ChartCmd::ShowMarks);
    m_nToolOperation = ChartCmd::MarkList;
    UpdatePropertyInfo();
}

void CVQWndPLXBaseChart::OnToolLineNotify()
{
    m_drawings->MakeParallel();
}

void CVQWndPLXBaseChart::ReadToolLines()
{
    m_drawings->Read();
}

void CVQWndPLXBaseChart::DeleteAllToolLines()
{
    m_drawings->Clear();
}

}  // namespace tt::chartkernel
