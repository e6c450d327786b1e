// How a chart applies a template, and saves itself as one.

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/Periods.h"
#include "chartkernel/schemes/TemplateDialog.h"

namespace tt::chartkernel {
namespace {

constexpr int kMostTemplatePanes = 10;
// The locks that concern a line's settings. Any one of them makes SetAnalysisMode call
// ApplyLineSettings, and the mask keeps other lock bits, such as the period's, out of partMask.
constexpr std::uint8_t kLineLocks =
    copied_part::Parameters | copied_part::Colors | copied_part::Scale | copied_part::RefLines | copied_part::Signals;

CVQDCChartMap& Registry()
{
    return CVQPLXBaseChart::Instance().Templates();
}

/// A template may come from anyone's file.
bool IsUsable(const TemplateLayout& layout)
{
    // The count is checked first because the test below uses it to index the layout. Panes without
    // lines pass; SetAnalysisMode relies on this check before it changes the chart.
    if (layout.paneCount < 1 || layout.paneCount > kMostTemplatePanes)
        return false;
    return std::ranges::all_of(std::views::iota(0, layout.paneCount), [&](int pane) {
        return std::ranges::all_of(layout.PaneLines(pane), [](const VQPRICE_KCHARTLINEID& id) {
            return IsValidLineId(id) && id.instance >= 0 && id.instance < kMaxInstances;
        });
    });
}

void ApplyPanes(CVQWndPLXBaseChart& chart, const TemplateLayout& layout)
{
    VQPRICE_KCHARTPARAMSET& settings = chart.m_KChartParamSet;
    settings.chartLineCount = layout.paneCount;
    settings.twoColumns = layout.twoColumns;
    for (int pane = 0; pane < layout.paneCount; ++pane) {
        // Only a share strictly between 0 and 1 is taken; otherwise the pane keeps the chart's
        // present proportion.
        if (const float bottom = layout.proportions[pane]; bottom > 0 && bottom < 1)
            settings.CurrentProportions()[pane] = bottom;
        // The first line becomes the pane's main indicator and the rest are handed over as its
        // companions: from A, B, C the pane gets A, and B and C go along. A pane with no lines
        // keeps the chart's indicator.
        if (const auto lines = layout.PaneLines(pane); !lines.empty()) {
            settings.paneLines[pane] = lines.front();
            chart.m_pParamete->SetTagID(lines.front(), pane, lines.subspan(1));
        }
    }
}

/// Returns whether the bars must be read again.
bool ApplyPeriod(VQPRICE_KCHARTPARAMSET& settings, const TemplateLayout& layout)
{
    // A period that has no command is unknown here, and the chart keeps its own.
    if (CommandOfPeriod(layout.period) == 0)
        return false;
    // The multiple is compared too, since going from 5 to 10 units of the same period also needs
    // other bars. A stored multiple of 0 is raised to 1.
    const std::pair before(settings.period, settings.Multiple());
    settings.period = layout.period;
    if (std::int16_t* multiple = settings.MultipleOf(layout.period))
        *multiple = std::max<int>(layout.multiple, 1);
    return before != std::pair(settings.period, settings.Multiple());
}

// Walks two layouts side by side: mode.lines is packed without gaps, while lineNames and items
// have kLinesPerPane slots for each pane. The iterator therefore runs on across panes while the
// slot restarts. SaveChartModeData writes the same arrangement, and the two must change together.
void ApplyLineSettings(CVQWndPLXBaseChart& chart, const VQKCHARTMAP_MODE& mode)
{
    const TemplateLayout& layout = mode.layout;
    auto line = mode.lines.begin();
    for (int pane = 0; pane < layout.paneCount; ++pane) {
        int slot = pane * TemplateLayout::kLinesPerPane;
        for (const VQPRICE_KCHARTLINEID& id : layout.PaneLines(pane)) {
            // With fewer stored lines than ids, the remaining indicators keep the chart's
            // settings.
            if (line == mode.lines.end())
                return;
            // ApplyPeriod has already run, so the settings are read and stored under the period
            // that the template switched to.
            const auto period = static_cast<std::int8_t>(chart.m_KChartParamSet.period);
            // What the template does not lock stays as the chart has it in this period.
            VQKChartParam_SaveSet set = chart.GetKChartLineParam(id, period).value_or(VQKChartParam_SaveSet());
            VQKChartParam_SaveSet locked{{period, mode.lineNames[slot], id.type, id.kind, id.guid}, {*line++}};
            locked.lines.front().order = id.instance;
            locked.lines.front().partMask = layout.locks & kLineLocks;
            locked.groups.front() = mode.items[slot++];
            set.StoreInstance(locked, 0);
            chart.PutKChartLineParam(std::move(set));
        }
    }
}

}  // namespace

void CVQWndPLXBaseChart::SetAnalysisMode(const GUID& templateId)
{
    const VQKCHARTMAP_MODE* mode = Registry().FindTemplate(templateId);
    // All refusals come before the first change, so an unknown or unusable template leaves the
    // chart as it was.
    if (!mode || !IsUsable(mode->layout) || !m_pParamete)
        return;
    const TemplateLayout& layout = mode->layout;
    DeleteWndKChartLine();
    m_nMaxChartLine = -1;
    Registry().UseTemplate(mode->guid);

    ApplyPanes(*this, layout);
    const bool periodChanged = (layout.locks & kLockPeriod) && m_bKLineMode && ApplyPeriod(m_KChartParamSet, layout);
    // A spacing mode beyond the last known one is ignored.
    if ((layout.locks & kLockBarSpacing) && layout.barSpacing <= BarSpacing::ByTurnover)
        m_KChartParamSet.barSpacing = layout.barSpacing;
    if (layout.locks & copied_part::Colors) {
        m_pParamete->m_colors = layout.colors;
        m_pParamete->m_switches.candleStyle = layout.candleStyle;
    }
    // Comes after panes, period and colors, because the settings are looked up and stored by the
    // chart's new period.
    if (layout.locks & kLineLocks)
        ApplyLineSettings(*this, *mode);
    m_TemplateGuid = mode->guid;
    SetModifyFlag(true);

    // Bars already loaded are reused unless the period or its multiple changed, or there are none
    // yet.
    if (periodChanged || m_KChartCtrl.count == 0)
        Reread();
    SetWndKChartLinePos();
    ReadToolLines();
    Invalidate();
    Reflash();
    UpdatePropertyInfo();
}

void CVQWndPLXBaseChart::GetNextAnalysisMode(int hotKey)
{
    if (const VQKCHARTMAP_MODE* mode = Registry().FindTemplateByHotKey(m_TemplateGuid, hotKey))
        SetAnalysisMode(mode->guid);
}

void CVQWndPLXBaseChart::DoAnalysisMode(UINT command)
{
    // The new id and name serve only when a new template is saved; otherwise the current template
    // replaces the whole object.
    VQKCHARTMAP_MODE mode{.guid = UuidCreate(), .name = "新建分析模版"};
    if (command == ChartCmd::SaveNewTemplate) {
        if (CDialog_AnalysisMode(Registry(), mode).DoModal(this) != IDOK)
            return;
    } else if (const VQKCHARTMAP_MODE* current = Registry().FindTemplate(m_TemplateGuid)) {
        // Works on a copy, so the registered template stays as it is until SaveTemplate.
        mode = *current;
    } else {
        return;
    }
    SaveChartModeData(mode);
    // Must precede the move, after which mode can no longer be relied on.
    m_TemplateGuid = mode.guid;
    Registry().SaveTemplate(std::move(mode));
}

void CVQWndPLXBaseChart::SaveChartModeData(VQKCHARTMAP_MODE& mode)
{
    VQPRICE_KCHARTPARAMSET& settings = m_KChartParamSet;
    TemplateLayout& layout = mode.layout;
    // Hot key and locks are the user's choices and are carried over; the other named members come
    // from the chart. The right side is built before the assignment, so it still reads the old
    // values. The line counts start afresh, which the loop below depends on.
    layout = {.paneCount = std::clamp(settings.chartLineCount, 1, kMaxPanes),
              .twoColumns = settings.twoColumns,
              .period = static_cast<std::int8_t>(settings.period),
              .barSpacing = static_cast<std::uint8_t>(settings.barSpacing),
              .hotKey = layout.hotKey,
              .locks = layout.locks,
              .candleStyle = m_pParamete->m_switches.candleStyle,
              .proportions = settings.CurrentProportions(),
              .colors = m_pParamete->m_colors};
    // The multiple is kept in one byte. Without the cap, 300 would wrap to 44.
    if (settings.MultipleOf(settings.period))
        layout.multiple = static_cast<std::uint8_t>(std::min(settings.Multiple(), 255));
    // A template saved again still holds its former lines, and the loop below appends.
    mode.lines.clear();
    mode.lineNames = {};
    mode.items = {};

    for (int pane = 0; pane < layout.paneCount; ++pane) {
        if (!Pane(pane))
            continue;
        // Lines beyond kLinesPerPane are not saved; their slots would run into those of the next
        // pane. The third line of pane 1 takes slot kLinesPerPane + 2.
        for (const auto& line : Pane(pane)->GetLineList() | std::views::take(TemplateLayout::kLinesPerPane)) {
            const int slot = pane * TemplateLayout::kLinesPerPane + layout.lineCounts[pane]++;
            layout.lineIds[slot] = line->m_id;
            mode.lineNames[slot] = line->Definition().name.str();
            line->FillParamSaveItems(mode.lines.emplace_back(), mode.items[slot]);
        }
    }
}

}  // namespace tt::chartkernel
