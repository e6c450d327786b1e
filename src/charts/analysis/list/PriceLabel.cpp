/*
 * Runs the bar below a quote list: class tabs at the left, an optional strip for the scroll bar,
 * and ranking tabs at the right. The class tabs are rebuilt from the fixed classes, then the
 * classes of the current label group, then the list's own class if neither holds it. Tab clicks,
 * menus, drops and commands that choose a class end in ShowClass, which writes the choice into the
 * shared winInformation, tells the parent and rebuilds the tabs. Labels, rankings and scroll width
 * are borrowed by pointer, so edits made here change the owner's data. Commands are refused until
 * SetLabelSet has supplied the list's information.
 */
#include "charts/analysis/api/PriceLabel.h"

#include "base/Format.h"
#include "chartkernel/api/IndicatorEntry.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartDialogs.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/list/Rankings.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/menus/FieldMenus.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMenus.h"

namespace tt::charts {
namespace {

constexpr int kGroupButtonWidth = 12, kSplitterWidth = 4, kNarrowest = 64;
constexpr int kMostListedTabs = 36, kChoosableMarkets = 9;

// The two structures hold the same values in a different order, and the tab's source becomes the
// order's fieldId. PopupRankingMenu does the reverse conversion, so a change to either layout must
// be made in both places.
ListOrder OrderOf(const RankingTab& tab)
{
    return {0, tab.mode, tab.direction, tab.field, tab.source, tab.subIndex};
}

bool Shows(const RankingTab& tab, const ListOrder& order)
{
    // Rankings by instrument match on the mode alone. Any other tab must agree in field, source,
    // sub-index and direction, so a tab with direction 1 is not marked while the list ranks the
    // same field with -1.
    if (tab.mode == ListOrder::ByInstrument || order.mode == ListOrder::ByInstrument)
        return tab.mode == order.mode;
    return tab.field == order.field && tab.direction == order.direction && tab.source == order.fieldId &&
           tab.subIndex == order.subIndex;
}

// Translates the texts last, once the caller has added its items. The menu opens upwards from the
// point because the bar lies below the list.
UINT Choose(CMenu& menu, CPoint point, const CWnd& owner)
{
    menu.MapTexts([](std::string_view text) { return Tr(text, TextGroup::QuoteMenu); });
    return menu.Choose(owner.ClientToScreen(point), owner, TPM_BOTTOMALIGN);
}

}  // namespace

CVQWndPriceLabel::CVQWndPriceLabel()
{
    m_classTabs.SetTabStyle(TabStyle::Bottom);
    m_sortTabs.SetTabStyle(TabStyle::Bottom);
    // The callbacks receive tab positions and use them as indices into m_shown, so the tabs and
    // m_shown must stay in the same order.
    m_classTabs.onSelect = [this](int tab) { ShowClass(m_shown[tab]); };
    m_classTabs.onReorder = [this](int from, int to) { return MoveLabel(from, to); };
    m_classTabs.onListButton = [this](CPoint corner) { PopupTabList(corner); };
    m_sortTabs.onSelect = [this](int tab) { ApplySortTab(tab); };
}

// The pointer is kept, not the definition: it must outlive its use here. Null leaves the fixed
// classes and the list's own class.
void CVQWndPriceLabel::SetLabelDefine(VQPRICELISTLABEL_DEFINE* labels)
{
    m_labels = labels;
    ReloadLabelTabs();
}

// A null scrollWidth removes the scroll strip and its splitter, and null rankings remove the
// ranking tabs. This call also makes the first tab reload possible, since ReloadLabelTabs returns
// early without a list.
void CVQWndPriceLabel::SetLabelSet(std::int32_t* scrollWidth, std::vector<RankingTab>* rankings, winInformation* list)
{
    m_scrollWidth = scrollWidth;
    m_rankings = rankings;
    m_list = list;
    ReloadLabelTabs();
}

void CVQWndPriceLabel::SetFixedClass(std::span<const ClassType> classes)
{
    m_fixed.assign(classes.begin(), classes.end());
    ReloadLabelTabs();
}

// Returns a copy, empty when there is no valid current group. Callers edit the copy and hand it to
// StoreGroup.
std::vector<CVQWndPriceLabel::ClassType> CVQWndPriceLabel::GroupClasses() const
{
    if (!m_labels || m_labels->current < 0 || m_labels->current >= std::ssize(m_labels->groups))
        return {};
    const auto classes = m_labels->groups[m_labels->current].Classes();
    return {classes.begin(), classes.end()};
}

void CVQWndPriceLabel::StoreGroup(std::span<const ClassType> classes)
{
    if (!m_labels || m_labels->groups.empty())
        return;
    auto& stored = m_labels->groups[m_labels->current].classes;
    // Clearing first keeps a shortened list from leaving old classes behind its end. Classes
    // beyond kMostClasses are cut off.
    stored = {};
    std::ranges::copy(classes.first(std::min(classes.size(), LabelGroup::kMostClasses)), stored.begin());
    SetDocumentModify();
}

int CVQWndPriceLabel::FindLabel(const ClassType& classType) const
{
    const auto found =
        std::ranges::find_if(m_shown, [&](const auto& each) { return quotes::IsSameClass(each, classType); });
    return found == m_shown.end() ? -1 : static_cast<int>(found - m_shown.begin());
}

// Turns a tab position into an index in the current group, or -1. With two fixed and three group
// classes, tab 4 gives 2, while tab 1 (fixed) and tab 5 (the list's own class) give -1.
int CVQWndPriceLabel::GroupIndexOf(int tab) const
{
    const int index = tab - static_cast<int>(m_fixed.size());
    return index >= 0 && index < std::ssize(GroupClasses()) ? index : -1;
}

void CVQWndPriceLabel::ReloadLabelTabs()
{
    if (!m_list)
        return;
    // The group index may no longer fit the groups, for instance after they were edited. With no
    // groups at all it becomes 0, which GroupClasses still rejects.
    if (m_labels && (m_labels->current < 0 || m_labels->current >= std::ssize(m_labels->groups)))
        m_labels->current = 0;
    m_shown = m_fixed;
    std::ranges::copy(GroupClasses(), std::back_inserter(m_shown));
    // Gives the list's class a tab even if no group holds it, so that there is one to select. This
    // extra tab comes last and is not stored until AddSpecialLabel keeps it.
    if (FindLabel(m_list->classType) < 0)
        m_shown.push_back(m_list->classType);
    m_classTabs.DelAllItem();
    for (const ClassType& type : m_shown)
        m_classTabs.AddTabItem({.text = quotes::FindClassName(type).value_or(Tr("未定义"))});
    m_classTabs.SetCurSel(FindLabel(m_list->classType));
    ReloadSortTabs();
}

void CVQWndPriceLabel::ReloadSortTabs()
{
    m_sortTabs.DelAllItem();
    int current = -1;
    for (const RankingTab& tab : m_rankings ? std::span(*m_rankings) : std::span<RankingTab>()) {
        const int index = m_sortTabs.AddTabItem({.text = GetHotName(OrderOf(tab))});
        // If several tabs match the list's order, the last one is selected; if none does, the
        // selection stays at -1.
        current = Shows(tab, m_list->order()) ? index : current;
    }
    m_sortTabs.SetCurSel(current);
    RecalcLayout();
}

// Cuts the client area from both ends and leaves the rest to the class tabs. In a bar 800 wide
// with 192 of ranking tabs and a scroll width of 150, the ranking tabs start at 600, the class
// tabs run from 12 to 446 and the scroll strip from 450 to 600. The scroll width is limited so
// that the class tabs keep kNarrowest, and the inner max keeps the upper bound of the clamp from
// falling below zero. The stored width itself is not changed.
void CVQWndPriceLabel::RecalcLayout()
{
    CRect rect = GetClientRect();
    rect.CutLeft(kGroupButtonWidth);
    m_sortTabs.SetTabPos(rect.CutRight(m_rankings ? m_sortTabs.GetTabsWidth() + 8 : 0));
    if (m_scrollWidth)
        rect.CutRight(std::clamp(*m_scrollWidth, 0, std::max(0, rect.Width() - kNarrowest)) + kSplitterWidth);
    m_classTabs.SetTabPos(rect);
    Invalidate();
}

int CVQWndPriceLabel::GetBarHeight() const
{
    return m_classTabs.GetTabHeight();
}

// Computed from the tab positions that RecalcLayout set last, so the layout has to be up to date.
CRect CVQWndPriceLabel::GetScrollRect() const
{
    return {m_classTabs.GetTabPos().right + kSplitterWidth, 0, m_sortTabs.GetTabPos().left, GetBarHeight()};
}

void CVQWndPriceLabel::OnSize(CSize)
{
    RecalcLayout();
}

void CVQWndPriceLabel::OnDraw(CDC& dc)
{
    const TextColors colors = VQTABLELABEL_COLOR{}.tab;
    const CRect rect = GetClientRect();
    CVQDraw::draw_GradientFillNS(dc, rect, colors.back1, colors.back2);
    CVQDraw::draw_TriangleUp(dc, 2, rect.CenterPoint().y - 2, 8, colors.text);
    m_classTabs.OnDraw(dc);
    if (m_rankings)
        m_sortTabs.OnDraw(dc);
}

// Takes the class by value because callers pass elements of m_shown, which the reload at the end
// rebuilds. The shared information is written before the parent is told, so its handler finds the
// new class there. The pointer in the command refers to this parameter and is valid during the
// call only.
void CVQWndPriceLabel::ShowClass(ClassType classType)
{
    m_list->classType = classType;
    m_list->classLabelMark = false;
    GetParent()->SendCommand(PriceListCmd::ClassChosen, reinterpret_cast<LPARAM>(&classType));
    ReloadLabelTabs();
}

void CVQWndPriceLabel::StepLabel(bool forward)
{
    // Stepping back adds count - 1 rather than subtracting one, which keeps the remainder from
    // going negative: from tab 0 of 5, (0 + 4) % 5 gives tab 4.
    if (const int count = static_cast<int>(m_shown.size()); count > 1)
        ShowClass(m_shown[(m_classTabs.GetCurSel() + (forward ? 1 : count - 1)) % count]);
}

void CVQWndPriceLabel::AddSpecialLabel(const ClassType& classType)
{
    auto classes = GroupClasses();
    const int tab = FindLabel(classType);
    // A position within the fixed and group classes means that the class is already kept. With one
    // fixed and three group classes, tab 4 is the unstored extra one and goes on to be stored.
    if (tab >= 0 && tab < std::ssize(m_fixed) + std::ssize(classes))
        return;
    classes.push_back(classType);
    StoreGroup(classes);
    ReloadLabelTabs();
}

// Inserts the class before the current tab, or at the end of the group if the current tab is not a
// group tab. Without insert it replaces the current group tab, and a current tab outside the group
// leaves the group's classes as they are. A class that already has a tab is just selected.
void CVQWndPriceLabel::PlaceClass(const ClassType& classType, bool insert)
{
    auto classes = GroupClasses();
    const int index = GroupIndexOf(m_classTabs.GetCurSel());
    if (FindLabel(classType) < 0) {
        if (insert)
            classes.insert(index < 0 ? classes.end() : classes.begin() + index, classType);
        else if (index >= 0)
            classes[index] = classType;
        StoreGroup(classes);
    }
    ShowClass(classType);
}

bool CVQWndPriceLabel::MoveLabel(int from, int to)
{
    const int source = GroupIndexOf(from), target = GroupIndexOf(to);
    if (source < 0 || target < 0)
        return false;
    auto classes = GroupClasses();
    const ClassType moved = classes[source];
    classes.erase(classes.begin() + source);
    // The target index is used unchanged after the erase: moving A from 0 to 2 in A B C D leaves B
    // C D, then B C A D, so A ends at 2.
    classes.insert(classes.begin() + target, moved);
    StoreGroup(classes);
    // Brings m_shown in line with the new order without rebuilding the tabs. The number of classes
    // is the same, so the copy fits between the fixed classes and a possible extra one.
    std::ranges::copy(classes, m_shown.begin() + std::ssize(m_fixed));
    return true;
}

void CVQWndPriceLabel::DeleteCurrentLabel()
{
    const int tab = m_classTabs.GetCurSel(), index = GroupIndexOf(tab);
    if (index < 0 || m_shown.size() < 2)
        return;
    auto classes = GroupClasses();
    classes.erase(classes.begin() + index);
    StoreGroup(classes);
    // Moves to the right neighbour, or to the left one from the last tab; m_shown still has the
    // old order here. Staying on the deleted class would bring its tab back, since the reload adds
    // the list's own class.
    ShowClass(m_shown[tab + 1 < std::ssize(m_shown) ? tab + 1 : tab - 1]);
}

void CVQWndPriceLabel::ChooseLabelClass(bool insert, bool replace)
{
    const auto chosen = quotes::SelectClassTypeDialog(&m_list->classType, insert ? "插入标签" : "选择类型", 0);
    if (chosen && (insert || replace))
        PlaceClass(*chosen, insert);
    else if (chosen)
        ShowClass(*chosen);
}

void CVQWndPriceLabel::SelectMarkets(std::uint32_t markets)
{
    ClassType type = m_list->classType;
    // An empty selection falls back to all markets of the class, so switching off the last chosen
    // market selects them all again.
    type.selectedMarkets = markets != 0 ? markets : type.markets;
    if (const int index = GroupIndexOf(FindLabel(type)); index >= 0) {
        auto classes = GroupClasses();
        classes[index] = type;
        StoreGroup(classes);
    }
    ShowClass(type);
}

// The callback has to change the list's order before it returns, because ReloadSortTabs marks the
// tab that matches that order.
void CVQWndPriceLabel::ApplySortTab(int index)
{
    if (onRanking)
        onRanking(OrderOf((*m_rankings)[index]));
    ReloadSortTabs();
}

void CVQWndPriceLabel::InsertSortTab()
{
    const auto field = m_rankings ? ChoosePriceField(this) : std::nullopt;
    if (!field)
        return;
    // The new tab goes after the current one, or to the front when none is selected, as -1 + 1 is
    // 0.
    const int index = m_sortTabs.GetCurSel() + 1;
    m_rankings->insert(m_rankings->begin() + index,
                       {field->column, field->guid, ListOrder::ByHeader, 1, field->instance});
    ApplySortTab(index);
}

void CVQWndPriceLabel::DeleteSortTab()
{
    const int index = m_sortTabs.GetCurSel();
    // The index is tested first: tabs come from m_rankings alone, so a selected tab implies that
    // the pointer is set. The last ranking cannot be deleted.
    if (index < 0 || m_rankings->size() < 2 ||
        !AskYesNo(this, Format("确信删除标签“%s”吗?(Y/N)", m_sortTabs.GetTabItemText(index))))
        return;
    m_rankings->erase(m_rankings->begin() + index);
    SetDocumentModify();
    ReloadSortTabs();
}

void CVQWndPriceLabel::CreateGroupMenu(CMenu& menu)
{
    for (int group = 0; m_labels && group < std::min<int>(m_labels->groups.size(), LabelGroup::kMostGroups); ++group)
        menu.Add(MenuCmd::FirstLabelGroup + group, m_labels->groups[group].name.view())
            .Radio(group == m_labels->current);
    menu.AddSeparator();
    menu.Add(MenuCmd::ManageLabels, "分类标签管理");
}

void CVQWndPriceLabel::PopupTabList(CPoint screenPoint)
{
    CMenu menu;
    for (int tab = 0; tab < std::min(m_classTabs.GetItemCount(), kMostListedTabs); ++tab) {
        // Captures a copy of the class, since ShowClass rebuilds m_shown.
        menu.Add(m_classTabs.GetTabItemText(tab), [this, type = m_shown[tab]] { ShowClass(type); })
            .Radio(tab == m_classTabs.GetCurSel());
    }
    menu.AddSeparator();
    menu.Add(LabelCmd::Insert, "插入标签(&I)");
    menu.Add(MenuCmd::MoreClasses, "更多的(&M)...");
    OnVQProcessor(Choose(menu, ScreenToClient(screenPoint), *this), {});
}

void CVQWndPriceLabel::PopupClassMenu(int tab)
{
    CMenu menu;
    quotes::BuildClassMenuGroup(menu, m_list->classType);
    if (tab >= std::ssize(m_fixed)) {
        // False for the extra tab of a class outside the group, which offers to be kept instead of
        // deleted.
        const bool kept = GroupIndexOf(tab) >= 0;
        menu.AddSeparator();
        menu.Add(LabelCmd::Insert, "插入标签(&I)");
        menu.Add(LabelCmd::Delete, Format("删除标签“%s”(&D)", m_classTabs.GetTabItemText(tab)))
            .Image(StockIcon::Delete)
            .Enable(kept);
        menu.Add(MenuCmd::MoreClasses, "更多的(&M)...");
        menu.AddSeparator();
        if (!kept)
            menu.Add(LabelCmd::Keep, "加入标签");
    }
    // A class that is picked from a tab's own menu takes that tab's place.
    const UINT command = Choose(menu, m_classTabs.GetItemRect(tab).TopLeft(), *this);
    // Handled here because OnVQProcessor would show the chosen class without putting it in the
    // tab's place.
    if (command == MenuCmd::MoreClasses)
        ChooseLabelClass(false, true);
    else if (!quotes::IsClassMenuCommand(command))
        OnVQProcessor(command, {});
    else if (const auto chosen = quotes::RunClassMenuCommand(command).chosen)
        PlaceClass(*chosen, false);
}

void CVQWndPriceLabel::PopupRankingMenu(int tab)
{
    CMenu menu;
    CreateGeneralSortMenu(menu, *m_list);
    menu.AddSeparator();
    menu.AddPopup("所有排序", CreateDataStatMenu(FieldCmd::Sort, m_list->listKind));
    menu.AddSeparator();
    menu.Add(LabelCmd::InsertRanking, "插入排序标签(&I)");
    menu.Add(LabelCmd::DeleteRanking, Format("删除标签“%s”(&D)", m_sortTabs.GetTabItemText(tab)))
        .Image(StockIcon::Delete)
        .Enable(m_rankings->size() > 1);
    const UINT command = Choose(menu, m_sortTabs.GetItemRect(tab).TopLeft(), *this);
    // Nothing was chosen, or the bar has carried out the command itself, as it does for inserting
    // and deleting rankings. Other commands go to the parent.
    if (command == 0 || OnVQProcessor(command, {}))
        return;
    // The list ranks itself, and the tab keeps that ranking.
    GetParent()->SendCommand(command);
    const ListOrder& order = m_list->order();
    (*m_rankings)[tab] = {order.field, order.fieldId, order.mode, order.direction, order.subIndex};
    ReloadSortTabs();
}

bool CVQWndPriceLabel::OnVQProcessor(UINT command, CommandValue)
{
    if (!m_list)
        return false;
    switch (command) {
    case LabelCmd::Delete:
    case MenuCmd::DeleteLabel: DeleteCurrentLabel(); return true;
    case LabelCmd::Insert:
    case MenuCmd::InsertLabel: ChooseLabelClass(true, false); return true;
    case MenuCmd::MoreClasses: ChooseLabelClass(false, false); return true;
    case LabelCmd::Keep: AddSpecialLabel(m_list->classType); return true;
    case LabelCmd::InsertRanking: InsertSortTab(); return true;
    case LabelCmd::DeleteRanking: DeleteSortTab(); return true;
    case MenuCmd::BothMarkets:
    case MenuCmd::AllMarkets: SelectMarkets(MarketBit(Market::SZ) | MarketBit(Market::SH)); return true;
    case MenuCmd::MarketCombination: ShowMarketCombo(this); return true;
    case MenuCmd::ManageLabels:
        if (m_labels && EditLabelGroups(this, m_labels->groups, m_labels->current))
            SetDocumentModify();
        ReloadLabelTabs();
        return true;
    }
    // The unsigned difference tests both bounds at once: a command below FirstMarket wraps to a
    // huge number and fails. FirstMarket + 3 toggles the bit of market 3 and leaves the others.
    if (const UINT market = command - MenuCmd::FirstMarket; market < kChoosableMarkets) {
        SelectMarkets(m_list->classType.selectedMarkets ^ MarketBit(static_cast<int>(market)));
        return true;
    }
    if (const UINT group = command - MenuCmd::FirstLabelGroup; m_labels && group < LabelGroup::kMostGroups) {
        m_labels->current = static_cast<int>(group);
        ReloadLabelTabs();
        return true;
    }
    if (!quotes::IsClassMenuCommand(command))
        return false;
    const quotes::ClassMenuResult result = quotes::RunClassMenuCommand(command, ModuleState().selfCodeStocks);
    if (result.chosen)
        ShowClass(*result.chosen);
    return result.handled;
}

bool CVQWndPriceLabel::IsOnSplitter(CPoint point) const
{
    const int left = m_classTabs.GetTabPos().right;
    return m_scrollWidth && point.x >= left && point.x < left + kSplitterWidth;
}

void CVQWndPriceLabel::OnLButtonDown(UINT, CPoint point)
{
    if (point.x < kGroupButtonWidth) {
        CMenu menu;
        CreateGroupMenu(menu);
        OnVQProcessor(Choose(menu, {}, *this), {});
    } else if (IsOnSplitter(point)) {
        // The strip starts at the pointer: with ranking tabs at 600 and the pointer at 400 it
        // becomes 200 wide. Both the strip and the pointer position are held to at least
        // kNarrowest.
        TrackDrag([this](CPoint to) {
            *m_scrollWidth = std::max(kNarrowest, m_sortTabs.GetTabPos().left - std::max(to.x, kNarrowest));
            RecalcLayout();
            GetParent()->Invalidate();
        });
    } else if (!m_classTabs.OnLButtonDown(point)) {
        m_sortTabs.OnLButtonDown(point);
    }
}

void CVQWndPriceLabel::OnLButtonDblClk(UINT flags, CPoint point)
{
    // Windows sends a double click in place of the second button press, so outside the class tabs
    // it is passed on as a press; otherwise quick clicks would get lost.
    if (m_classTabs.HitTest(point) >= 0)
        ChooseLabelClass(false, false);
    else
        OnLButtonDown(flags, point);
}

void CVQWndPriceLabel::OnRButtonUp(UINT, CPoint point)
{
    if (const int tab = m_classTabs.HitTest(point); tab >= 0) {
        // Selecting first makes the menu act on the clicked tab. The reload can drop the extra tab
        // of the former class, but that one is last, so the index still fits.
        ShowClass(m_shown[tab]);
        PopupClassMenu(tab);
    } else if (const int ranking = m_sortTabs.HitTest(point); ranking >= 0) {
        ApplySortTab(ranking);
        PopupRankingMenu(ranking);
    } else {
        PopupTabList(ClientToScreen({point.x, 0}));
    }
}

void CVQWndPriceLabel::OnMouseMove(UINT flags, CPoint point)
{
    SetVQCursor(IsOnSplitter(point) ? Cursor::SizeWE : Cursor::Default);
    m_classTabs.OnMouseMove(flags, point);
    m_sortTabs.OnMouseMove(flags, point);
}

void CVQWndPriceLabel::OnMouseOut()
{
    m_classTabs.OnMouseOut();
    m_sortTabs.OnMouseOut();
}

DropEffect CVQWndPriceLabel::OnDragDropOver(const DragData& data, CPoint point)
{
    if (data.As<ClassType>(data.kind))
        return m_classTabs.GetTabPos().PtInRect(point) ? DropEffect::Move : DropEffect::None;
    const int tab = m_classTabs.HitTest(point);
    VQTradeData_RecordTable table;
    // The tab test comes first because it guards the index into m_shown. Securities can be dropped
    // on tabs of self-selected classes only, while a class may be dropped anywhere on the class
    // tabs.
    const bool takesStocks = data.kind == ViewCmd::ShowStock && tab >= 0 &&
                             quotes::GetClassCodes(m_shown[tab], table) &&
                             table.documentKind == quotes::ClassKind::SelfSelected;
    return takesStocks ? DropEffect::Move : DropEffect::None;
}

void CVQWndPriceLabel::OnDragDrop(const DragData& data, CPoint point)
{
    if (const auto* type = data.As<ClassType>(data.kind)) {
        AddSpecialLabel(*type);
        ShowClass(*type);
    } else if (const int tab = m_classTabs.HitTest(point); tab >= 0) {
        quotes::AddToSelfSel(DraggedStocks(data), m_shown[tab], true);
    }
}

}  // namespace tt::charts
