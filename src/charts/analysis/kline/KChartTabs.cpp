// The label strip under the K-line window: the user's own indicators, and the operations.

#include "base/Format.h"
#include "chartkernel/api/IndicatorEntry.h"
#include "chartkernel/api/PaneCommands.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/KChartHost.h"
#include "formula/api/Catalogue.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::charts {

using namespace chartkernel;

namespace {

// The strip's height while shown; OnCtrlLable_SetHeight returns 0 when it is hidden.
constexpr int kLabelHeight = 16;
// Limits how many tabs PopupZBLabelMenu looks at, not how many the strip holds.
constexpr int kMostListedTabs = 48;
constexpr std::int8_t kTradingSystem = 1;

/// Where one of the user's own indicators is drawn.
namespace Placement {
// Starts at 1 so that anything lower can mean "not determined yet" in PlacementOf, and so that the
// negated value is a tab id that never meets the positive ids of single indicators.
enum : int { Main = 1, Overlay, OwnPane };
}

// One operation on the right-hand strip. The label and the tip are keys for Tr, and the command
// doubles as the tab's id.
struct OperatorTab {
    std::string_view label;
    std::string_view tip;
    UINT command;
    bool inReducedEditions = true;
};

// The order here is the order on the strip. The two entries marked false are dropped in reduced
// editions.
constexpr OperatorTab kOperatorTabs[] = {
    {"报价", "行情报价板\n热键: Alt+H", ChartCmd::AssistData},
    {"成本", "成本分布\n热键: Alt+Y", ChartCmd::AssistDetail},
    {"同步", "同步分析\n热键: Alt+T", ChartCmd::AssistQuote},
    {"统计", "区域统计\n热键: Shift+→ 和 Shift+←", ChartCmd::ToggleStatRange},
    {"纵向", "纵向测度\n热键: Shift+↑ 和 Shift+↓", ChartCmd::ToggleStatValueBox, false},
    {"除权", "除权处理\n热键: Alt+Q", ChartCmd::ToggleExRights},
    {"定位", "K线定位\n热键: Ctrl+F", ChartCmd::ShowLocator, false},
    {"放大", "放大K线图\n热键: Delete", ChartCmd::FewerBars},
    {"缩小", "压缩K线图\n热键: Insert", ChartCmd::MoreBars},
    {">>▎", "最近时间\n热键: End", ChartCmd::DataEnd},
};

bool IsReducedEdition()
{
    constexpr int kReduced[] = {0x3000004, 0x3000005};
    return std::ranges::count(kReduced, GetKrvOEM_Information()) != 0;
}

// Works out the placement once and stores it in the entry, which is why the entry is taken by
// non-const reference. A later change to the indicator's definition goes unnoticed while the
// stored value is 1 or more.
int PlacementOf(VQEZPROGRAM_LIST& entry)
{
    if (entry.placement < Placement::Main) {
        using enum formula::Placement;
        // Both overlay kinds become Overlay, a chart type becomes Main, and every other placement
        // counts as a pane of its own.
        const formula::Placement drawn = formula::get_KChartLineProperty(entry.kind, entry.guid, entry.type).placement;
        entry.placement = drawn == Overlay || drawn == FormulaOverlay ? Placement::Overlay
                          : drawn == ChartType                        ? Placement::Main
                                                                      : Placement::OwnPane;
    }
    return entry.placement;
}

void AddStripItems(CMenu& menu)
{
    menu.Add(PaneCommand::SelectIndicator, Tr("更多指标...(&S)", TextGroup::AnalysisMenu));
    menu.Add(KChartCmd::IndicatorBox, Tr("指标箱", TextGroup::AnalysisMenu));
    menu.AddSeparator();
    menu.Add(ChartCmd::ShowLineTabs, Tr("关闭标签", TextGroup::AnalysisMenu));
}

/// The indicator of a tab that stands for one; such a tab's id is its position in the user's list, plus 1.
const VQEZPROGRAM_LIST* EntryOfTab(const CDockViewTabCtrl& strip, int tab)
{
    const auto entries = CVQWndPLXBaseChart::GetMyLine();
    // An id of 3 gives position 2. The drop-down tabs have ids -1 and -2, which give -2 and -3 and
    // so no entry. The upper bound covers a list that has shrunk since the strip was filled.
    const int position = strip.GetTabItemID(tab) - 1;
    return position >= 0 && position < std::ssize(entries) ? &entries[position] : nullptr;
}

}  // namespace

// Refills the strip from the table, leaving the check marks to CheckOperatorTabs at the next
// drawing.
void CVQWndKChart::CreateOperatorLabel()
{
    const bool reduced = IsReducedEdition();
    m_operatorTabs.DelAllItem();
    for (const OperatorTab& tab : kOperatorTabs)
        if (tab.inReducedEditions || !reduced)
            m_operatorTabs.AddTabItem({.text = Tr(tab.label, TextGroup::OperatorTabs),
                                       .id = static_cast<int>(tab.command),
                                       .kind = TabKind::Command,
                                       .command = tab.command,
                                       .tip = Tr(tab.tip, TextGroup::OperatorTabs)});
    AfterCreateOperatorLabel();
}

// Brings the marks in line with the current state. It runs on each drawing, so code that opens a
// companion or switches a mode need not touch the tabs.
void CVQWndKChart::CheckOperatorTabs()
{
    const std::pair<UINT, bool> states[] = {
        {ChartCmd::AssistData, IsSiblingShown(KChartWnd::QuoteBoard)},
        {ChartCmd::AssistDetail, IsSiblingShown(KChartWnd::Cost)},
        {ChartCmd::AssistQuote, IsAnySynchronisedShown()},
        {ChartCmd::ToggleStatRange, m_KChartParamSet.statActive == StatMode::Range},
        {ChartCmd::ToggleStatValueBox, m_KChartParamSet.statActive == StatMode::ValueBox},
        {ChartCmd::ToggleExRights, m_KChartParamSet.exRights != 0},
    };
    // A tab may be missing, as the value box is in reduced editions, so the lookup result is
    // tested before use.
    for (const auto& [command, checked] : states)
        if (TabItem* tab = m_operatorTabs.GetTabItem(m_operatorTabs.FindTabItem(static_cast<int>(command))))
            tab->checked = checked;
}

// Rebuilds the tabs from the user's list: drop-downs for main-chart and overlay indicators, then a
// tab for each indicator with its own pane. The tabs are gathered aside first so that the strip
// can be updated in place.
void CVQWndKChart::CreateMyKChartLineTable()
{
    const auto entries = GetMyLine();
    std::vector<TabItem> tabs;
    // A drop-down appears only if at least one K-line entry has that placement. Its data field
    // carries the placement, which PopupLineLabelMenu reads back to list the entries.
    const auto addDropDown = [&](int placement, std::string_view label) {
        if (std::ranges::any_of(entries,
                                [&](auto& e) { return e.tag == kKLineChartTag && PlacementOf(e) == placement; }))
            tabs.push_back({.text = Tr(label, TextGroup::OperatorTabs),
                            .id = -placement,
                            .kind = TabKind::Command,
                            .data = placement});
    };
    addDropDown(Placement::Main, "主图▼");
    addDropDown(Placement::Overlay, "叠加▼");
    for (int position = 0; position < std::ssize(entries); ++position) {
        VQEZPROGRAM_LIST& entry = entries[position];
        if (entry.tag != kKLineChartTag || PlacementOf(entry) != Placement::OwnPane)
            continue;
        std::string text(entry.shortName.empty() ? entry.name.view() : entry.shortName.view());
        if (entry.type == kTradingSystem)
            text += "交易系统";
        // The id comes from the position in the whole list, skipped entries included, so that
        // EntryOfTab can index the list directly.
        tabs.push_back({.text = text,
                        .id = position + 1,
                        .kind = TabKind::Command,
                        .checked = IsKChartLineShow(Placement::OwnPane, entry.Id())});
    }

    // A strip that is filled anew forgets how far it was scrolled.
    if (std::ssize(tabs) != m_myLineTabs.GetItemCount()) {
        m_myLineTabs.DelAllItem();
        for (const TabItem& tab : tabs)
            m_myLineTabs.AddTabItem(tab);
    }
    // Runs in both cases. With an unchanged count it is what carries new names, ids and check
    // marks into the existing tabs.
    for (int tab = 0; tab < std::ssize(tabs); ++tab)
        *m_myLineTabs.GetTabItem(tab) = std::move(tabs[tab]);
}

int CVQWndKChart::OnCtrlLable_SetHeight()
{
    return m_labelShown ? kLabelHeight : 0;
}

// Refreshes both strips before measuring them, since the layout depends on the operator tabs'
// width.
void CVQWndKChart::OnCtrlLable_Draw(CDC& dc, const CRect& rect)
{
    CreateMyKChartLineTable();
    CheckOperatorTabs();
    CRect rest = rect;
    // The operator strip is served first, with 2 pixels to spare, but never gets more than the
    // whole width. The indicator tabs take what is left, which may be nothing.
    m_operatorTabs.SetTabPos(rest.CutRight(std::min(m_operatorTabs.GetTabsWidth() + 2, rect.Width())));
    m_myLineTabs.SetTabPos(rest);
    for (CDockViewTabCtrl* strip : {&m_myLineTabs, &m_operatorTabs}) {
        if (const CVQMiniDockCtrl* dock = GetMiniDockCtrl())
            strip->SetTabColor(dock->m_tabColor);
        strip->OnDraw(dc);
    }
}

// A tab for one indicator selects it, while a drop-down tab opens its menu. A click on neither is
// offered to the indicator strip itself, and to the operator strip only if the first does not take
// it.
void CVQWndKChart::OnCtrlLable_LButtonDown(CWnd*, UINT, CPoint point)
{
    if (!m_labelShown)
        return;
    const int tab = m_myLineTabs.HitTest(point);
    if (tab < 0) {
        if (!m_myLineTabs.OnLButtonDown(point))
            m_operatorTabs.OnLButtonDown(point);
    } else if (const VQEZPROGRAM_LIST* entry = EntryOfTab(m_myLineTabs, tab)) {
        SetToSelectLine(*entry);
    } else {
        PopupLineLabelMenu(point);
    }
    // Redraws the strip, which also recomputes the tabs and their check marks.
    InvalidateRect(m_rcCtrlLabel);
}

void CVQWndKChart::OnCtrlLable_RButtonUp(CWnd*, UINT, CPoint point)
{
    if (m_labelShown && m_myLineTabs.GetTabPos().PtInRect(point))
        PopupLineLabelMenu(point);
}

void CVQWndKChart::OnCtrlLable_MouseMove(CWnd*, UINT flags, CPoint point)
{
    if (!m_labelShown)
        return;
    m_myLineTabs.OnMouseMove(flags, point);
    m_operatorTabs.OnMouseMove(flags, point);
}

void CVQWndKChart::OnMouseOut()
{
    m_myLineTabs.OnMouseOut();
    m_operatorTabs.OnMouseOut();
}

// Lists the entries with one placement, ticking those on show. Each item captures a copy of the
// id, not a reference to the entry, so choosing it does not depend on the list staying as it was.
void CVQWndKChart::FillPlacedLinesMenu(CMenu& menu, int placement)
{
    for (VQEZPROGRAM_LIST& entry : GetMyLine())
        if (entry.tag == kKLineChartTag && PlacementOf(entry) == placement)
            menu.Add(entry.name.view(), [this, id = entry.Id()] { SetChartLine_AutoSet(id); })
                .Check(IsKChartLineShow(placement, entry.Id()));
}

// The menu depends on what lies under the point: general items on empty strip, removal plus the
// general items on an indicator's tab, or the list of entries on a drop-down.
void CVQWndKChart::PopupLineLabelMenu(CPoint point)
{
    const int tab = m_myLineTabs.HitTest(point);
    CMenu menu;
    // The removal item sends only a command, so the indicator it concerns is remembered here.
    // Clearing it first keeps a choice from an earlier menu from lingering.
    m_pendingMyLine.reset();
    if (tab < 0) {
        AddStripItems(menu);
    } else if (const VQEZPROGRAM_LIST* entry = EntryOfTab(m_myLineTabs, tab)) {
        m_pendingMyLine = entry->Id();
        menu.Add(ChartCmd::RemoveMyLine,
                 Format("%s\"%s\"", Tr("从标签中删除", TextGroup::AnalysisMenu), m_myLineTabs.GetTabItemText(tab)));
        menu.AddSeparator();
        AddStripItems(menu);
    } else {
        FillPlacedLinesMenu(menu, static_cast<int>(m_myLineTabs.GetTabItem(tab)->data));
    }
    // Over a tab the menu is anchored to the tab's top left corner, and with bottom alignment it
    // opens upwards from there.
    const CPoint corner = tab < 0 ? point : m_myLineTabs.GetItemRect(tab).TopLeft();
    menu.TrackPopupMenu(ClientToScreen(corner), *this, TPM_BOTTOMALIGN);
}

// Offers the single-indicator tabs as a menu. It reads the strip as last filled, so names and
// marks are as recent as the last drawing.
void CVQWndKChart::PopupZBLabelMenu(CPoint screenPoint)
{
    CMenu menu;
    // Drop-down tabs yield no entry and are skipped, yet they count towards the limit: with both
    // present, at most 46 indicators are listed.
    for (int tab = 0; tab < std::min(m_myLineTabs.GetItemCount(), kMostListedTabs); ++tab)
        if (const VQEZPROGRAM_LIST* entry = EntryOfTab(m_myLineTabs, tab))
            menu.Add(entry->name.view(), [this, line = *entry] { SetToSelectLine(line); })
                .Radio(m_myLineTabs.GetTabItem(tab)->checked);
    menu.AddSeparator();
    menu.Add(PaneCommand::SelectIndicator, Tr("更多指标...(&S)", TextGroup::AnalysisMenu));
    menu.TrackPopupMenu(screenPoint, *this, TPM_BOTTOMALIGN);
}

}  // namespace tt::charts
