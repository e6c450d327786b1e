// A pane's life and its lines.
#include "chartkernel/api/ChartPane.h"

#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/axes/ValueAxis.h"
#include "chartkernel/panes/PaneMouse.h"
#include "chartkernel/panes/PaneTip.h"
#include "chartkernel/panes/StatisticBox.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"

#include <ranges>

namespace tt::chartkernel {
namespace {

using formula::IndicatorKey;

// The indicator a pane falls back on when its settings name none, by pane index. If kMaxPanes
// grew, the added places would be zero until filled in here.
constexpr std::array<int, kMaxPanes> kPaneDefaults{IndicatorKey::KLine,
                                                   IndicatorKey::Volume,
                                                   IndicatorKey::KD,
                                                   IndicatorKey::MACD,
                                                   IndicatorKey::RSI,
                                                   IndicatorKey::CR,
                                                   IndicatorKey::Alpha,
                                                   IndicatorKey::Macro,
                                                   IndicatorKey::BIAS,
                                                   IndicatorKey::WilliamsR,
                                                   IndicatorKey::PriceComparison,
                                                   IndicatorKey::VolumeComparison};

// As a kind it matches every overlay, as an instance every instance of one indicator; see
// DeleteTaggedLine.
constexpr int kAnyLine = -1;

// Compares addresses without looking into `line`, so a pointer to a line that is already gone is
// simply not found.
auto FindLine(CVQWndChartLine::Lines& lines, const CVQChartLine* line)
{
    return std::ranges::find(lines, line, &std::unique_ptr<CVQChartLine>::get);
}

}  // namespace

CVQWndChartLine::CVQWndChartLine()
    : m_wndLeftScale(MakeWnd<CVQWndChartValCoord>(*this, AxisSide::Left)),
      m_wndRightScale(MakeWnd<CVQWndChartValCoord>(*this, AxisSide::Right)),
      m_mouse(std::make_unique<PaneMouse>(*this)), m_tip(std::make_unique<PaneTip>(*this))
{
}

// Defined here because the unique_ptr members need the complete PaneMouse and PaneTip types to
// delete them.
CVQWndChartLine::~CVQWndChartLine() = default;

int CVQWndChartLine::OnCreate()
{
    m_pChart = dynamic_cast<CVQWndPLXBaseChart*>(GetParent());
    // The pane works only inside a chart; with another parent, or if a scale cannot be created,
    // the creation fails.
    if (!m_pChart || !m_wndLeftScale->Create("左标尺", this) || !m_wndRightScale->Create("右标尺", this))
        return -1;
    EnableHitTestToolTipInfo();
    return 0;
}

void CVQWndChartLine::OnDestroy()
{
    // The chart may point to this pane's main line, so it has to let go before the lines are
    // freed. The chart is null if OnCreate found no suitable parent.
    if (m_pChart && m_pChart->m_pMainKLine == GetMainLine())
        m_pChart->DetachMainKLine();
    m_pastedLines.clear();
    m_lines.clear();
}

void CVQWndChartLine::SetScaleWidth(int width)
{
    m_nScaleWidth = width;
}

void CVQWndChartLine::SetPaneNumber(int pane)
{
    // The position comes first, because SetMainIndicator picks the indicator by m_nPane.
    SetPanePos(pane);
    if (m_lines.empty())
        SetMainIndicator();
}

void CVQWndChartLine::SetPanePos(int pane)
{
    // Keeps the index valid for paneLines and kPaneDefaults; -1 becomes 0.
    m_nPane = std::clamp(pane, 0, kMaxPanes - 1);
    for (const auto& line : m_lines)
        line->m_nPaneNo = m_nPane;
}

CVQChartStatisticBox* CVQWndChartLine::GetStatisticBox() const
{
    // The box counts as ours only while it is still the chart's current one and shows our main
    // line. The comparison with the chart's box comes before Line(), so a box the chart no longer
    // holds is not touched.
    const bool isOurs = m_pStatBox && m_pStatBox == m_pChart->m_pStatisticBox.get() && m_pStatBox->Line() &&
                        m_pStatBox->Line() == GetMainLine();
    return isOurs && m_pChart->m_nStatBoxID > 0 ? m_pStatBox : nullptr;
}

// The first line is the main one; those behind it are overlays.
CVQChartLine* CVQWndChartLine::GetMainLine() const
{
    return m_lines.empty() ? nullptr : m_lines.front().get();
}

CVQChartLine& CVQWndChartLine::AppendLine(const VQPRICE_KCHARTLINEID& id, std::string_view name)
{
    // The size is read before the line is added and so is its index: 0 for the main line. The
    // reference survives later growth of m_lines, which holds pointers.
    CVQChartLine& line = *m_lines.emplace_back(std::make_unique<CVQChartLine>(*this, m_nPane, m_lines.size()));
    line.SetLineId(id);
    if (!name.empty())
        line.SetLineName(name);
    line.LoadParameters();
    return line;
}

void CVQWndChartLine::SetMainIndicator()
{
    // A reference into the chart's settings, so a default chosen below is stored there too.
    VQPRICE_KCHARTLINEID& id = m_pChart->m_KChartParamSet.paneLines[m_nPane];
    if (id.kind < IndicatorKey::KLine)
        id = {kPaneDefaults[m_nPane]};
    AppendLine(id);
    // Brings back the overlays that StoreOverlays kept for this indicator and pane. Invalid ids
    // are skipped, and the main line counts towards kMaxLines.
    for (const VQPRICE_KCHARTLINEID& overlay : m_pChart->m_pParamete->GetTagID(id, m_nPane)) {
        if (IsValidLineId(overlay) && std::ssize(m_lines) < kMaxLines)
            AppendLine(overlay);
    }
    m_pChart->m_KChartCtrl.repositioned = true;
    m_pChart->GetKChartLine_K();
    InvalidateAll();
}

bool CVQWndChartLine::CanOverlay(const VQPRICE_KCHARTLINEID& id) const
{
    if (m_lines.empty() || std::ssize(m_lines) >= kMaxLines || !IsValidLineId(id))
        return false;
    // Type 1 can only lie over a main line that is itself a chart type.
    return id.type != 1 || GetMainLine()->Definition().placement == formula::Placement::ChartType;
}

CVQChartLine* CVQWndChartLine::AddLine(const VQPRICE_KCHARTLINEID& id, bool redraw, std::string_view name)
{
    if (m_lines.empty() || std::ssize(m_lines) >= kMaxLines)
        return nullptr;
    CVQChartLine& line = AppendLine(id, name);
    // Two securities' prices can only be compared as percentages; a minute map lines up their previous closes.
    if (CVQChartLine& main = *GetMainLine();
        id.kind == IndicatorKey::PriceComparison && main.IsPriceLine() && main.Kind() != IndicatorKey::MinuteMap) {
        main.m_ScaleSet.m_cCoordMode = CoordMode::Percentage;
        main.m_bParamChanged = true;
    }
    StoreOverlays();
    // False keeps the current parameters, so the percentage mode set above is not overwritten by a
    // reload.
    ResetLines(false);
    ShowChangedLines(redraw);
    return &line;
}

bool CVQWndChartLine::RemoveLine(const CVQChartLine* line, bool redraw)
{
    const auto found = FindLine(m_lines, line);
    if (found == m_lines.end())
        return false;
    // Worked out before the erase. Without the main line, the next overlay would move to the front
    // and the rest would be stored under the wrong indicator.
    const bool isOverlay = found != m_lines.begin();
    if (line == m_pChart->m_pMainKLine)
        m_pChart->DetachMainKLine();
    (*found)->SaveParameters();
    // Keeps the line alive until the function returns, by which time the property pages have been
    // updated and no longer need it.
    const std::unique_ptr<CVQChartLine> removed = std::move(*found);
    m_lines.erase(found);
    for (int number = 0; const auto& kept : m_lines)
        kept->m_nLineNo = number++;
    if (isOverlay)
        StoreOverlays();
    ShowChangedLines(redraw);
    return true;
}

int CVQWndChartLine::DeleteTaggedLine(const VQPRICE_KCHARTLINEID& id)
{
    int removed = 0;
    // Runs backwards so that a removal does not shift lines still to be looked at, and stops
    // before index 0 to spare the main line.
    for (auto index = std::ssize(m_lines) - 1; index > 0; --index) {
        const VQPRICE_KCHARTLINEID& candidate = m_lines[index]->m_id;
        if (id.kind == kAnyLine || (id.instance == kAnyLine ? candidate.SameIndicator(id) : candidate == id))
            removed += RemoveLine(m_lines[index].get(), false);
    }
    if (removed > 0) {
        // Recalculates and redraws once for all the removals, each of which passed false.
        ResetLines(false);
        Redraw();
    }
    return removed;
}

void CVQWndChartLine::StoreOverlays()
{
    std::vector<VQPRICE_KCHARTLINEID> overlays;
    for (const auto& line : m_lines | std::views::drop(1))
        overlays.push_back(line->m_id);
    // Needs a main line, since the overlays are filed under its id and the pane.
    m_pChart->m_pParamete->SetTagID(GetMainLine()->m_id, m_nPane, overlays);
}

void CVQWndChartLine::ShowChangedLines(bool redraw)
{
    // Also without `redraw`: the property pages point into the lines.
    m_pChart->UpdatePropertyInfo();
    m_pChart->SetModifyFlag(true);
    if (redraw)
        Redraw();
    else
        InvalidateAll();
}

bool CVQWndChartLine::ChangeMainLine(const VQPRICE_KCHARTLINEID& id, int mode)
{
    VQPRICE_KCHARTLINEID& current = m_pChart->m_KChartParamSet.paneLines[m_nPane];
    // Mode 2 rebuilds the lines even if the indicator stays the same; mode 0 leaves out the
    // immediate redraw.
    if (id == current && mode != 2)
        return false;
    // Has to precede SetMainIndicator, which reads the id from these settings. The old lines carry
    // their own ids and still save their parameters correctly.
    current = id;
    DeleteAllLines();
    SetMainIndicator();
    ShowChangedLines(mode != 0);
    return true;
}

void CVQWndChartLine::DeleteAllLines()
{
    if (m_pChart->m_pMainKLine == GetMainLine())
        m_pChart->DetachMainKLine();
    // Saves while the lines still exist; the property pages are updated once they are gone.
    SaveAllParameters();
    m_pastedLines.clear();
    m_lines.clear();
    m_pChart->UpdatePropertyInfo();
}

// Marks each line for recalculation. With `reload` it also drops adjusted value ranges and loads
// the stored parameters again, unless the chart does not save line parameters.
void CVQWndChartLine::ResetLines(bool reload)
{
    m_lockedPicture = {};
    m_bFixedLines = m_pChart->m_bNoLineParamSave;
    for (const auto& line : m_lines) {
        if (reload && !m_bFixedLines)
            line->LoadParameters();
        if (reload)
            line->m_bRangeAdjusted = false;
        line->MarkForRecalculation();
    }
}

void CVQWndChartLine::ResetValueRanges()
{
    for (const auto& line : m_lines)
        line->m_bRangeAdjusted = false;
    InvalidateAll();
}

void CVQWndChartLine::UpdateOverlayLines()
{
    for (const auto& line : m_lines) {
        if (line->Kind() == IndicatorKey::Server) {
            line->FreeCalcOutputs();
            line->MarkForRecalculation();
            InvalidateAll();
        }
    }
}

void CVQWndChartLine::SetLineParameters(const VQPRICE_KCHARTLINEID& id)
{
    ChangeMainLine(id, 0);
    // Holds until the next ResetLines, which takes the flag from the chart again.
    m_bFixedLines = true;
    InvalidateAll();
}

void CVQWndChartLine::SaveAllParameters()
{
    for (const auto& line : m_lines)
        line->SaveParameters();
}

void CVQWndChartLine::OnShowWindowLines(bool shown)
{
    if (shown)
        return;
    for (const auto& line : m_lines)
        line->HideFlagText();
}

void CVQWndChartLine::OnSynchReDraw()
{
    ResetLines(true);
    InvalidateAll();
}

void CVQWndChartLine::PasteKData()
{
    const auto bytes = GetDataFromClipboard(kKDataClipboardFormat);
    quotes::VQLPARAM_KCHARTDATACOPY stretch;
    // The clipboard is foreign data: the size has to match exactly, and the cleanPrice byte is
    // checked while still raw, before the bytes are copied into the structure.
    if (m_lines.empty() || GetMainLine()->Kind() != IndicatorKey::KLine || bytes.size() != sizeof stretch ||
        bytes[offsetof(quotes::VQLPARAM_KCHARTDATACOPY, cleanPrice)] > 1)
        return;
    std::memcpy(&stretch, bytes.data(), sizeof stretch);
    if (!IsMarket(stretch.market))
        return;
    // The clipboard describes a stretch of bars rather than holding them, so they are read here.
    const std::vector<analysisdata> bars = quotes::ReadPasteKData(stretch);
    if (bars.empty())
        return;
    const auto& ctrl = m_pChart->m_KChartCtrl;
    // Pasted lines are kept apart from m_lines, so they are neither stored as overlays nor counted
    // towards kMaxLines.
    CVQChartLine& pasted = *m_pastedLines.emplace_back(std::make_unique<CVQChartLine>(*this, m_nPane, 0));
    pasted.SetLineId({IndicatorKey::KLine});
    // The cursor may stand where there is no bar, so the close to compare with comes from the
    // clamped item.
    pasted.SetCompareStock(*GetMainLine(), stretch.code, quotes::GetMarketFlag(stretch.market), bars,
                           ctrl.status->cursorItem, ctrl.Bar(ctrl.ClampItem(ctrl.status->cursorItem)).close);
    InvalidateAll();
}

void CVQWndChartLine::DeleteLine(const CVQChartLine* line)
{
    // Runs later, when the line may already be gone, so it is looked up before its caption is
    // read. The erase after the question again goes by address and does nothing if the line has
    // vanished meanwhile.
    Post([this, line] {
        if (FindLine(m_pastedLines, line) == m_pastedLines.end())
            return;
        if (!AskYesNo(this, Format("确信删除吗?\n\n%s", line->Caption()), "删除?"))
            return;
        std::erase_if(m_pastedLines, [line](const auto& pasted) { return pasted.get() == line; });
        InvalidateAll();
    });
}

}  // namespace tt::chartkernel
