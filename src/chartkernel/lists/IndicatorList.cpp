/*
 * Lists the indicators of the class or group selected in a tree, and lets the user open, choose,
 * collect or drag them. FillFromTree remembers the tree, so that Refill can run the same filter
 * again after entries have left the user's own list. In tool box mode a row is opened in the
 * chart; otherwise it goes to onChoose, which gets no value from a double click and a definite
 * overlay answer from the menu. m_bMyList is set by each fill and steers the chart column and the
 * menu.
 */
#include "chartkernel/lists/IndicatorList.h"

#include "base/Format.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/PaneCommands.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/resource/IndicatorTrees.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::chartkernel {
namespace {

using Entry = VQEZPROGRAM_LIST;

constexpr int kNameColumn = 1, kCategoryColumn = 3;
// A COLORREF holds blue, green and red from high to low, so 0xFFF6EC is a pale blue.
constexpr COLORREF kListBack = 0xFAFAFA, kNameBack = 0xFFF6EC;

// Keyed by the original group texts, which are translated before they are compared with a row's
// group.
constexpr std::pair<std::string_view, COLORREF> kGroupColors[] = {
    {"主图指标", 0xF6ECEC}, {"五彩K线指示", 0xFFCECE}, {"主图叠加", 0xCEFFFF}, {"基本数据", 0xFFC0FF},
    {"横向指标", 0xFFFFC0}, {"对比指标", 0x94F5D2},    {"澄岚指标", 0xCED8FF},
};

}  // namespace

int CVQWndChartLineList::OnCreate()
{
    const auto title = [](std::string_view text) { return GetVFCLanguageString(TextGroup::Words, text); };
    // Reads m_bMyList at each call, so the column follows later fills: it is blank except in the
    // user's own list.
    const auto chartOf = [this, title](const Entry& entry) {
        return m_bMyList ? title(entry.tag == kIntradayChartTag ? "分时图" : "K线图") : "";
    };
    SetHeadDef<Entry>({
        {title("指标名称"), 126, &Entry::name, {.id = kNameColumn}},
        {title("指标"), 102, &Entry::shortName},
        {title("分组"), 56, &Entry::category, {.id = kCategoryColumn, .hidden = true}},
        {title("类型"), 78, &Entry::group},
        {title("图表"), 48, chartOf},
        {title("快捷键"), 56, &Entry::hotKey, {.hidden = true}},
        {title("作者"), 56, &Entry::author},
        {title("时间"), 76, &Entry::versionDate, {.format = ListFormat::Date, .hidden = true}},
    });
    SetListItemOrder(true, 32);
    EnableSort(true);
    SetListColor(kListBack, kListBack);
    return 0;
}

void CVQWndChartLineList::FillFromTree(CTreeCtrl& tree)
{
    // Only the address is kept, so the tree must live as long as Refill may be called.
    m_pTree = &tree;
    const HTREEITEM selected = tree.GetSelectedItem();
    const auto* group = tree.GetItemData<Entry>(selected);
    // A node that carries an Entry is a group, and its class number sits on the parent; any other
    // node is asked for the number itself.
    const int* lineClass = tree.GetItemData<int>(group ? tree.GetParentItem(selected) : selected);
    // A node without a class leaves the rows and m_bMyList as they were.
    if (!lineClass)
        return;
    const LineClassList list = CVQPLXBaseChart::Instance().GetLineClassList(*lineClass);
    m_bMyList = *lineClass == LineClass::Mine;
    std::vector<Entry> rows;
    // With a class node selected there is no group, and the last condition lets the whole class
    // through.
    std::ranges::copy_if(list.entries, std::back_inserter(rows), [&](const Entry& entry) {
        return list.Holds(entry) && !(entry.flags & Entry::kUnlisted) && (!group || entry.group == group->group);
    });
    SetListData(std::move(rows));
    // Only a list without a cursor is put on its first row; an existing position is kept.
    if (GetCursorLine() < 0)
        SetCursorLine(0);
}

void CVQWndChartLineList::Refill()
{
    if (m_pTree)
        FillFromTree(*m_pTree);
}

void CVQWndChartLineList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    // Set before the group colours, so a matching group colour replaces this tint.
    if (head.id == kNameColumn || head.id == kCategoryColumn)
        cell.SetBack(kNameBack);
    for (const auto& [group, color] : kGroupColors) {
        if (GetRecordData<Entry>(record)->group == GetVFCLanguageString(TextGroup::SystemIndicators, group))
            cell.SetBack(color);
    }
}

void CVQWndChartLineList::OpenInChart(bool keepFocus)
{
    const auto* selected = GetSelectedData<Entry>();
    if (!selected)
        return;
    // A copy, so the entry stays valid even if the rows are replaced while it is being opened.
    const Entry entry = *selected;
    // The tag counts only in the user's own list; elsewhere the second argument is false.
    ShowEntryInChart(entry, m_bMyList && entry.tag == kIntradayChartTag);
    if (!keepFocus)
        SetFocus();
}

void CVQWndChartLineList::OnLButtonDblClkOnListRecord(int)
{
    if (m_bToolBoxMode)
        OpenInChart(true);
    else if (onChoose)
        onChoose({});
}

void CVQWndChartLineList::OnKeyDown(UINT key)
{
    if (key == VK_SPACE)
        PopupRowMenu(GetItemRect(GetCursorLine()).BottomLeft() + CPoint{16, 0});
    else if (key == VK_RETURN && m_bToolBoxMode)
        OpenInChart(false);
    else
        CVQSelectList::OnKeyDown(key);
}

void CVQWndChartLineList::OnRButtonDown(UINT flags, CPoint point)
{
    m_ptRPress = point;
    CVQSelectList::OnRButtonDown(flags, point);
}

void CVQWndChartLineList::OnRButtonUp(UINT flags, CPoint point)
{
    // The menu needs press and release at the same point; a shift of one pixel inside the list
    // opens nothing.
    if (!GetListRect().PtInRect(point))
        CVQSelectList::OnRButtonUp(flags, point);
    else if (point == m_ptRPress)
        PopupRowMenu(point);
}

// Removes each entry under its own tag, then refills once, after the loop.
void CVQWndChartLineList::RemoveFromMyLines(const std::vector<Entry>& entries)
{
    for (const Entry& entry : entries)
        CVQPLXBaseChart::Instance().RemoveMyLine(entry.Id(), entry.tag);
    Refill();
}

void CVQWndChartLineList::PopupRowMenu(CPoint point)
{
    if (!GetSelectedData<Entry>())
        return;
    // Copied because removing an entry refills the list while the menu's action still refers to
    // it.
    const Entry entry = *GetSelectedData<Entry>();
    const auto text = [](std::string_view original) { return GetVFCLanguageString(TextGroup::AnalysisMenu, original); };
    CMenu menu;
    if (m_bToolBoxMode) {
        menu.Add(text("显示"), [this] { OpenInChart(true); });
    } else if (onChoose) {
        menu.Add(entry.name, [this] { onChoose(false); });
        menu.Add(Format(text("叠加“%s”"), entry.name), [this] { onChoose(true); });
    }
    menu.AddSeparator();
    if (!m_bMyList) {
        // Entries collected here are always tagged for the K-line chart.
        menu.Add(text(m_bToolBoxMode ? "放入自用指标中" : "放入自用指标中(&C)"),
                 [&] { CVQPLXBaseChart::Instance().AddMyLine(entry.Id(), kKLineChartTag); });
    } else {
        menu.Add(text(m_bToolBoxMode ? "从自用指标中清除" : "从自用指标中删除"), [&] { RemoveFromMyLines({entry}); })
            .Image(StockIcon::Delete);
        if (!m_bToolBoxMode)
            menu.Add(text("删除全部自用指标"), [this] { RemoveFromMyLines(Rows<Entry>()); });
    }
    // Editing and mailing find the formula by its guid, so an entry with a null guid gets none of
    // this block.
    if (m_bToolBoxMode && !entry.guid.IsNull()) {
        menu.AddSeparator();
        menu.Add(text("修改"), [&] { EditFormula(entry.guid); });
        menu.Add(text("新建"), [] { NewFormula(formula::store::Source::Indicator); });
        menu.AddSeparator();
        menu.Add(text("用电子邮件发送"), [&] { MailFormula(entry.guid); }).Image(StockIcon::Mail);
    }
    // Some actions capture by reference and use entry from this call, so they have to run before
    // the method returns.
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

void CVQWndChartLineList::OnDrag(CPoint pressPoint)
{
    // Takes the row under the press point, whichever row is selected; a press beside the rows
    // drags nothing.
    if (const auto* entry = GetItemData<Entry>(GetRecordFromPoint(pressPoint)))
        DragDropEnter(PaneDrag::Indicator, entry->name.str(), entry->Id());
}

}  // namespace tt::chartkernel
