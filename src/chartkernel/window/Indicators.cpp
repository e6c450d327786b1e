// Which indicator is shown in which pane.

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/lists/IndicatorDialog.h"
#include "chartkernel/panes/StatisticBox.h"
#include "formula/api/Catalogue.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/ui/Desktop.h"

namespace tt::chartkernel {
namespace {

using formula::Category;
using formula::IndicatorKey;
using formula::Placement;

constexpr int kLastSelectableKind = 33513;
// Choosing an indicator with a pane of its own gives the chart at least so many.
constexpr int kPanesForOwnIndicator = 3;

// The commands that OnDoKChartHotKey accepts, each with the indicator that it switches on or off.
constexpr std::pair<UINT, int> kOverlayHotKeys[] = {
    {ChartCmd::OverlayMA, IndicatorKey::MA},
    {ChartCmd::OverlaySAR, IndicatorKey::SAR},
    {ChartCmd::OverlayBBI, IndicatorKey::BBI},
    {ChartCmd::OverlayBollinger, IndicatorKey::Bollinger},
    {ChartCmd::OverlayChannel, IndicatorKey::PriceChannel},
    {ChartCmd::OverlayPAV, IndicatorKey::PAV},
    {ChartCmd::OverlayComparison, IndicatorKey::PriceComparison},
    {ChartCmd::OverlayFundValue, IndicatorKey::FundValue},
    {ChartCmd::OverlayCost, IndicatorKey::MCP},
};

bool IsOverlay(Placement placement)
{
    return placement == Placement::Overlay || placement == Placement::FormulaOverlay;
}

// Tests category as well as placement, so a pattern counts as a main chart although its placement
// may differ from ChartType.
bool IsMainChart(const formula::analysis_LineProperty& definition)
{
    return definition.category == Category::ChartType || definition.category == Category::Pattern ||
           definition.placement == Placement::ChartType;
}

// A result that is not null has a main line too, which callers use without another test.
CVQWndChartLine* MainPane(const CVQWndPLXBaseChart& chart)
{
    for (CVQWndChartLine* pane : chart.Panes())
        if (pane->GetMainLine() && IsMainChart(pane->GetMainLine()->Definition()))
            return pane;
    return nullptr;
}

// Null while the last pane counted in the settings has no window yet.
CVQWndChartLine* LastPane(const CVQWndPLXBaseChart& chart)
{
    return chart.Pane(chart.m_KChartParamSet.chartLineCount - 1);
}

// Gives null for any pane or position that does not exist, so callers can pass unchecked numbers
// and ReCalcLine can use it to end its loop.
CVQChartLine* LineAt(const CVQWndPLXBaseChart& chart, int pane, int position)
{
    const CVQWndChartLine* window = chart.Pane(pane);
    const bool exists = window && position >= 0 && position < std::ssize(window->GetLineList());
    return exists ? window->GetLineList()[position].get() : nullptr;
}

CVQChartLine* FindLine(const CVQWndChartLine& pane, auto matches)
{
    for (const auto& line : pane.GetLineList())
        if (matches(line->m_id))
            return line.get();
    return nullptr;
}

// True when it was added.
bool ToggleOverlay(CVQWndChartLine& pane, int kind)
{
    // Looks at the kind alone, so a line of the same kind with another guid also counts as shown
    // and is removed.
    const CVQChartLine* shown = FindLine(pane, [kind](const auto& id) { return id.kind == kind; });
    if (!shown)
        return pane.AddLine({kind}) != nullptr;
    pane.RemoveLine(shown);
    return false;
}

// Assigning through the base class overwrites the shared parameters, the id among them. The id is
// saved and put back so that the line keeps its identity.
void ApplyParameters(CVQChartLine& line, const analysis_Paramete& parameters)
{
    const VQPRICE_KCHARTLINEID id = line.m_id;
    static_cast<analysis_Paramete&>(line) = parameters;
    line.m_id = id;
    line.MarkForRecalculation();
}

// The system indicator of a command of the menu that starts at `first`, or the user's choice for its last command.
std::optional<VQPRICE_KCHARTLINEID> IndicatorOfCommand(CVQWndPLXBaseChart& chart, UINT command, UINT first, UINT more)
{
    // The commands must stand in the same order as the kinds: first + 3 becomes KLine + 3.
    if (command != more)
        return VQPRICE_KCHARTLINEID{IndicatorKey::KLine + static_cast<int>(command - first)};
    // The chart may be destroyed while the dialog is open. In that case no choice is returned, and
    // callers stop before touching the chart.
    const WndRef alive(&chart);
    chart.SetCursorMouseMoveWait(kMouseMoveWait);
    CDialog_KChartLine dialog;
    dialog.SetSelectMode(more == ChartCmd::ChangeLineMore, false);
    return dialog.DoModal(&chart) == IDOK && alive ? std::optional(dialog.Chosen()) : std::nullopt;
}

// Raises the stored number of panes to three if it is lower, then fills the last one. If that pane
// has no window yet, SetChartLine only stores the id, and the layout afterwards has to build the
// pane from it.
void ShowInLastPane(CVQWndPLXBaseChart& chart, const VQPRICE_KCHARTLINEID& id)
{
    std::int32_t& count = chart.m_KChartParamSet.chartLineCount;
    count = std::max(count, kPanesForOwnIndicator);
    // Has to be worked out before m_nMaxChartLine is reset below, or the second reason for a
    // layout would be lost.
    const bool needsLayout = !LastPane(chart) || chart.m_nMaxChartLine != -1;
    chart.SetChartLine(count - 1, id);
    chart.m_nMaxChartLine = -1;
    if (needsLayout)
        chart.SetWndKChartLinePos(true);
}

// Selects the pane under the cursor, and returns it.
CVQWndChartLine* SelectCursorPane(CVQWndPLXBaseChart& chart)
{
    const int pane = chart.m_KChartStatus.cursorPane;
    // A cursor outside the counted panes selects pane 0.
    chart.m_nSelChartLine = pane >= 0 && pane < chart.m_KChartParamSet.chartLineCount ? pane : 0;
    return chart.Pane(chart.m_nSelChartLine);
}

// Replaces everything in a pane by one indicator.
void Refill(CVQWndChartLine& pane, const VQPRICE_KCHARTLINEID& id)
{
    CVQWndPLXBaseChart& chart = pane.Chart();
    // Comes before the deletion, because the chart and the statistic box may still point to a line
    // that is about to go.
    chart.DetachMainKLine();
    pane.DeleteAllLines();
    // SetMainIndicator is given no id, so the new one must be stored in the settings first.
    chart.m_KChartParamSet.paneLines[pane.PaneNumber()] = id;
    pane.SetMainIndicator();
    chart.Reflash(pane.PaneNumber());
    chart.UpdatePropertyInfo();
}

// Value windows keep their places when their panes move.
void RotatePanes(CVQWndPLXBaseChart& chart, int first, int newFirst, int end)
{
    // Every table indexed by pane has to turn in the same way, or a pane would end up with the
    // settings of another. Inserting at 1 among three panes turns 1 to 3 so that slot 3 comes to 1
    // and the old 1 and 2 move up. Deleting pane 1 of four brings 2 and 3 down and leaves the
    // emptied slot at 3.
    const auto rotate = [&](auto& table) {
        std::rotate(table.begin() + first, table.begin() + newFirst, table.begin() + end);
    };
    VQPRICE_KCHARTPARAMSET& set = chart.m_KChartParamSet;
    rotate(chart.m_pWndChartLine);
    rotate(set.paneLines);
    rotate(set.valueWndX);
    rotate(set.valueWndY);
    rotate(set.valueWndSize);
    chart.m_nMaxChartLine = -1;
}

}  // namespace

void CVQWndPLXBaseChart::InsertKChartLine(UINT command)
{
    std::int32_t& count = m_KChartParamSet.chartLineCount;
    // When there is an extra area, its panes begin at kFirstExtraPane, so ordinary panes must stay
    // below that.
    if (count >= (HasExtraArea() ? kFirstExtraPane : kMaxPanes))
        return;
    const auto id = IndicatorOfCommand(*this, command, ChartCmd::InsertLineFirst, ChartCmd::InsertLineMore);
    if (!id)
        return;
    const int place = std::clamp(m_nSelChartLine, 0, count);
    // Brings the first unused slot to the chosen place. The count is raised only after the id is
    // stored, and the layout comes last.
    RotatePanes(*this, place, count, count + 1);
    m_KChartParamSet.paneLines[place] = *id;
    ++count;
    SetWndKChartLinePos(true);
}

// Ignores a number out of range and refuses to remove the last pane.
void CVQWndPLXBaseChart::DeletePane(int pane)
{
    std::int32_t& count = m_KChartParamSet.chartLineCount;
    if (count <= 1 || pane < 0 || pane >= count)
        return;
    // The main line and the tool lines have to be let go before the pane that may hold them is
    // destroyed. The tool lines are read back once the remaining panes have their new numbers.
    DetachMainKLine();
    DeleteAllToolLines();
    m_pWndChartLine[pane].reset();
    // Passes the old count as the end of the turn and then lowers it, so the emptied slot falls
    // just behind the last pane.
    RotatePanes(*this, pane, pane + 1, count--);
    SetWndKChartLinePos();
    ReadToolLines();
    UpdatePropertyInfo();
    Reflash();
}

// The dialog's choice goes to the last pane whatever its placement. A direct command goes by
// placement: a chart type replaces the main line of pane 0, an overlay is switched on or off
// there, and the rest take the last pane.
void CVQWndPLXBaseChart::ChangeKChartLine(UINT command)
{
    const auto id = IndicatorOfCommand(*this, command, ChartCmd::ChangeLineFirst, ChartCmd::ChangeLineMore);
    if (!id)
        return;
    if (command == ChartCmd::ChangeLineMore) {
        ShowInLastPane(*this, *id);
        return;
    }
    const formula::analysis_LineProperty& definition = *formula::get_KChartLineSysProperty(id->kind);
    const CVQChartLine* mainLine = LineAt(*this, 0, 0);
    if (definition.key == IndicatorKey::Unknown)
        return;
    if (definition.placement == Placement::ChartType) {
        if (mainLine && mainLine->Kind() != id->kind)
            ChangeChartLine(0, *id);
    } else if (IsOverlay(definition.placement)) {
        if (mainLine)
            ToggleOverlay(*Pane(0), id->kind);
    } else {
        ShowInLastPane(*this, *id);
    }
}

bool CVQWndPLXBaseChart::ChangeChartLine(int pane, const VQPRICE_KCHARTLINEID& id, const analysis_Paramete* parameters,
                                         bool redraw)
{
    CVQWndChartLine* window = Pane(pane);
    // With parameters the redraw is held back, since the line would otherwise be drawn with its
    // defaults first.
    if (!window || !window->ChangeMainLine(id, redraw && !parameters))
        return false;
    if (parameters && window->GetMainLine()) {
        ApplyParameters(*window->GetMainLine(), *parameters);
        window->InvalidateAll();
    }
    return true;
}

bool CVQWndPLXBaseChart::TagChartLine(int pane, const VQPRICE_KCHARTLINEID& id, const analysis_Paramete* parameters,
                                      std::string_view name, bool redraw)
{
    CVQChartLine* line = Pane(pane) ? Pane(pane)->AddLine(id, redraw && !parameters, name) : nullptr;
    if (line && parameters) {
        ApplyParameters(*line, *parameters);
        // Set again after the copy, as the parameters may have brought another name with them.
        if (!name.empty())
            line->SetLineName(name);
        Pane(pane)->InvalidateAll();
    }
    return line != nullptr;
}

bool CVQWndPLXBaseChart::DeleteTagChartLine(int pane, const VQPRICE_KCHARTLINEID& id, bool redraw)
{
    // Counts as removed only if at least one line went, and without that there is no redraw.
    const bool removed = Pane(pane) && Pane(pane)->DeleteTaggedLine(id) > 0;
    if (removed && redraw)
        Pane(pane)->Redraw();
    return removed;
}

void CVQWndPLXBaseChart::SetTagChartLine(int pane, const VQPRICE_KCHARTLINEID& id,
                                         std::span<const VQPRICE_KCHARTLINEID> tags)
{
    m_pParamete->SetTagID(id, pane, tags);
}

void CVQWndPLXBaseChart::SetChartLine(int pane, const VQPRICE_KCHARTLINEID& id)
{
    // A pane without a window only has its setting stored, to be used when the pane is made.
    // Numbers outside the table are ignored.
    if (Pane(pane))
        ChangeChartLine(pane, id);
    else if (pane >= 0 && pane < kMaxPanes)
        m_KChartParamSet.paneLines[pane] = id;
}

// Works as a switch for overlays: one shown in any pane is removed, otherwise it is added to the
// main pane. Other indicators replace the main line of the main or the last pane.
void CVQWndPLXBaseChart::SetChartLine_AutoSet(const VQPRICE_KCHARTLINEID& id)
{
    const formula::analysis_LineProperty definition = formula::get_KChartLineProperty(id.kind, id.guid, id.type);
    const bool overlay = IsOverlay(definition.placement);
    for (CVQWndChartLine* pane : Panes()) {
        const CVQChartLine* shown = FindLine(*pane, [&](const auto& other) { return other == id; });
        // A pane's main line is spared, since removing it would leave the pane without its base.
        if (overlay && shown && shown != pane->GetMainLine()) {
            pane->RemoveLine(shown);
            return;
        }
    }
    CVQWndChartLine* mainPane = MainPane(*this) ? MainPane(*this) : Pane(0);
    if (!mainPane || definition.key == IndicatorKey::Unknown)
        return;

    const CVQChartLine* mainLine = mainPane->GetMainLine();
    if (overlay && mainLine && mainLine->Definition().placement == Placement::ChartType) {
        if (std::ssize(mainPane->GetLineList()) >= CVQWndChartLine::kMaxLines)
            VQMessageBox(this, "最多叠加5个指标，不能再叠加了!");
        else
            mainPane->AddLine(id);
        return;
    }
    // An overlay gets here only when the main pane does not show a plain chart type, and then
    // takes the last pane like an indicator of its own.
    CVQWndChartLine* target = definition.placement == Placement::ChartType ? mainPane : LastPane(*this);
    // Compares kind and guid but not the type, so the same indicator under another type is not put
    // in again.
    if (!target || FindLine(*target, [&](const auto& other) { return other.kind == id.kind && other.guid == id.guid; }))
        return;
    // Changing the main line may destroy the one that m_pMainKLine points to. GetKChartLine_K
    // finds the new one afterwards.
    DetachMainKLine();
    target->ChangeMainLine(id);
    GetKChartLine_K();
}

void CVQWndPLXBaseChart::SetToSelectLine(const VQEZPROGRAM_LIST& entry)
{
    if (entry.kind < IndicatorKey::KLine || entry.kind > kLastSelectableKind)
        return;
    // The choice needs a pane to go into, so the panes are laid out first if there are none.
    if (!Pane(0))
        SetWndKChartLinePos(true);
    SetChartLine_AutoSet({entry.kind, entry.guid, entry.type});
}

void CVQWndPLXBaseChart::OnDoKChartHotKey(UINT command)
{
    const auto row = std::ranges::find(kOverlayHotKeys, command, &std::pair<UINT, int>::first);
    CVQWndChartLine* pane = MainPane(*this);
    // MainPane also accepts patterns, so the placement is tested separately: these overlays go
    // only onto a plain chart type.
    if (row == std::end(kOverlayHotKeys) || !pane ||
        pane->GetMainLine()->Definition().placement != Placement::ChartType)
        return;
    // Two instruments can only be compared in percent.
    if (ToggleOverlay(*pane, row->second) && row->second == IndicatorKey::PriceComparison) {
        pane->GetMainLine()->m_ScaleSet.m_cCoordMode = CoordMode::Percentage;
        pane->ResetLines(false);
        pane->Redraw();
    }
}

void CVQWndPLXBaseChart::ChangeToMyLine(UINT command)
{
    const auto mine = GetMyLine();
    CVQWndChartLine* pane = SelectCursorPane(*this);
    // A command below MyLineFirst wraps to a very large index and fails the size test. The pane
    // under the cursor stays selected even then.
    if (const UINT index = command - ChartCmd::MyLineFirst; pane && index < mine.size())
        Refill(*pane, mine[index].Id());
}

void CVQWndPLXBaseChart::changeToMyLine_MainTag(UINT command)
{
    const bool overlay = command >= ChartCmd::MyOverlayFirst;
    const int placement = static_cast<int>(overlay ? Placement::Overlay : Placement::ChartType);
    // The command counts only entries with the wanted placement, not all of the user's list:
    // MyOverlayFirst + 2 means the third overlay.
    UINT toSkip = command - (overlay ? ChartCmd::MyOverlayFirst : ChartCmd::MyMainLineFirst);
    for (const VQEZPROGRAM_LIST& entry : GetMyLine()) {
        // The count goes down only for an entry that passes the placement test, because && stops
        // before it otherwise.
        if (entry.placement == placement && toSkip-- == 0) {
            SetChartLine_AutoSet(entry.Id());
            return;
        }
    }
}

void CVQWndPLXBaseChart::NextKChartLine(UINT command)
{
    const auto mine = GetMyLine();
    CVQWndChartLine* pane = SelectCursorPane(*this);
    if (!pane || mine.empty())
        return;
    const VQPRICE_KCHARTLINEID shown = m_KChartParamSet.paneLines[pane->PaneNumber()];
    const auto isShown = [&](const VQEZPROGRAM_LIST& entry) {
        return entry.kind == shown.kind && entry.guid == shown.guid;
    };
    const auto step = [&](std::size_t from) {
        // Going back adds size - 1 instead of subtracting 1, which keeps the unsigned value from
        // dropping below zero. With five entries, stepping back from 0 gives 4.
        return (from + (command == ChartCmd::NextMyLine ? 1 : mine.size() - 1)) % mine.size();
    };
    const std::size_t current = std::ranges::find_if(mine, isShown) - mine.begin();
    // When the pane shows something that is not in the list, the walk starts at its first entry.
    std::size_t next = current < mine.size() ? step(current) : 0;
    if (mine[next].kind == IndicatorKey::PAV)  // it cannot stand alone in a pane
        next = step(next);
    // Spares the rebuilding when the walk comes back to the same indicator, as with a list of one.
    if (!isShown(mine[next]))
        Refill(*pane, mine[next].Id());
}

std::optional<VQPRICE_KCHARTLINEID> CVQWndPLXBaseChart::GetChartLine(int pane, int n) const
{
    const CVQChartLine* line = LineAt(*this, pane, n);
    return line ? std::optional(line->m_id) : std::nullopt;
}

// Values 1 and 2 ask about the main pane, any other about the last one.
bool CVQWndPLXBaseChart::IsKChartLineShow(int where, const VQPRICE_KCHARTLINEID& id) const
{
    const CVQWndChartLine* pane = where == 1 || where == 2 ? MainPane(*this) : LastPane(*this);
    return pane && FindLine(*pane, [&](const auto& other) { return other.SameIndicator(id); });
}

// Stores the position even when no line stands there yet. False can therefore mean either a number
// out of range or a position stored for a line that is not there.
bool CVQWndPLXBaseChart::SetChartLineDataPos(int pane, int line, CPoint position)
{
    VQPRICE_KCHARTPARAMSET& set = m_KChartParamSet;
    if (pane < 0 || pane >= kMaxPanes || line < 0 || line >= std::ssize(set.valueWndX[pane]))
        return false;
    set.valueWndX[pane][line] = static_cast<std::int16_t>(position.x);
    set.valueWndY[pane][line] = static_cast<std::int16_t>(position.y);
    CVQChartLine* shown = LineAt(*this, pane, line);
    if (shown)
        shown->ShowLineData(true);
    return shown != nullptr;
}

std::optional<CPoint> CVQWndPLXBaseChart::GetChartLineDataPos(int pane, int line) const
{
    // LineAt already rules out negative numbers, so only the upper limit of the position table is
    // left to test.
    if (!LineAt(*this, pane, line) || line >= std::ssize(m_KChartParamSet.valueWndX[pane]))
        return {};
    return CPoint{m_KChartParamSet.valueWndX[pane][line], m_KChartParamSet.valueWndY[pane][line]};
}

std::optional<CRect> CVQWndPLXBaseChart::GetChartWinRect(int pane) const
{
    return Pane(pane) ? std::optional(m_rcChartLine[pane]) : std::nullopt;
}

// Marks the matching lines without redrawing them. kAllPanes, a kind of -1 and a null guid each
// match everything. The result names the last line marked as pane * 10 + position, so 23 is
// position 3 in pane 2; -1 means that none matched.
int CVQWndPLXBaseChart::ReCalcLine(int pane, int kind, const GUID* guid)
{
    int last = -1;
    for (int number = 0; number < kMaxPanes; ++number) {
        for (int position = 0; CVQChartLine* line = LineAt(*this, number, position); ++position) {
            if ((pane != kAllPanes && pane != number) || (kind != -1 && kind != line->Kind()) ||
                (guid && *guid != line->m_id.guid))
                continue;
            line->MarkForRecalculation();
            last = number * 10 + position;
        }
    }
    return last;
}

// Numbers the listed lines through all panes in order. An unlisted line gets 0 and uses up no
// number: listed, unlisted, listed become 0, 0, 1.
void CVQWndPLXBaseChart::SetKChartLineGroup()
{
    int group = 0;
    for (CVQWndChartLine* pane : Panes())
        for (const auto& line : pane->GetLineList())
            line->m_nPropertyGroup = line->m_nChartParamResult & line_option::NotListed ? 0 : group++;
}

void CVQWndPLXBaseChart::ResetKChartLineScale(int pane)
{
    for (CVQWndChartLine* window : Panes()) {
        if (pane != kAllPanes && pane != window->PaneNumber())
            continue;
        // The flags are cleared before ResetLines, so that it finds no range still marked as
        // adjusted.
        for (const auto& line : window->GetLineList())
            line->m_bRangeAdjusted = false;
        window->ResetLines(false);
    }
}

// Finds the main line again after panes or lines have changed. The statistic box is given to the
// main pane alone and taken from the others.
void CVQWndPLXBaseChart::GetKChartLine_K()
{
    CVQWndChartLine* mainPane = MainPane(*this);
    for (CVQWndChartLine* pane : Panes())
        pane->SetStatisticBox(pane == mainPane ? m_pStatisticBox.get() : nullptr);
    if (!mainPane) {
        DetachMainKLine();
        return;
    }
    m_pMainKLine = mainPane->GetMainLine();
    m_nMainKLinePane = mainPane->PaneNumber();
    // Attaching anew would end a drag of the box.
    if (m_pStatisticBox && m_pStatisticBox->Line() != m_pMainKLine) {
        m_pStatisticBox->SetChart(this);
        m_pStatisticBox->Attach(mainPane, m_pMainKLine);
    }
}

// Has to run before a main line is destroyed, because m_pMainKLine is a plain pointer and does not
// notice.
void CVQWndPLXBaseChart::DetachMainKLine()
{
    m_pMainKLine = nullptr;
    if (m_pStatisticBox)
        m_pStatisticBox->Attach(nullptr, nullptr);
}

bool CVQWndPLXBaseChart::SetMinuteMapTagLine(int which, int value)
{
    constexpr int pens[] = {minute_pen::Average, minute_pen::NetValue, minute_pen::Settlement, minute_pen::Leading};
    CVQChartLine* line = LineAt(*this, 0, 0);
    // The range of `which` is tested before it is used as an index. A style that is already set
    // returns false, so no recalculation or redraw follows.
    if (!line || line->Kind() != IndicatorKey::MinuteMap || which < 0 || which >= std::ssize(pens) ||
        line->m_nLineStyle[pens[which]] == value)
        return false;
    line->m_nLineStyle[pens[which]] = static_cast<std::uint8_t>(value);
    line->m_bParamChanged = true;
    line->MarkForRecalculation();
    Pane(0)->Redraw();
    return true;
}

void CVQWndPLXBaseChart::DeleteWndKChartLine()
{
    // The focus object, the tool lines and the main line are released before the panes they may
    // refer to.
    m_pFocusObject.reset();
    DeleteAllToolLines();
    DetachMainKLine();
    for (auto& pane : m_pWndChartLine)
        pane.reset();
    UpdatePropertyInfo();
}

}  // namespace tt::chartkernel
