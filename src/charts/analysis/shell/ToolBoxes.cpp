/*
 * Fills the archives view with tree pages and turns what the user does in them into commands for
 * the active chart. One page class lists security classes, and another, used for three pages,
 * lists fields and data items; each tree item carries the class or entry that a double click or
 * drag sends on. Pages are found again by id, so a page must be added before it can be filled.
 * Loading is done at once or put off until the first screen is drawn, and the field pages can be
 * refilled on their own later.
 */
#include "charts/analysis/shell/ToolBoxes.h"

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartResource.h"
#include "charts/analysis/api/ChartScreen.h"
#include "charts/analysis/shell/menus/FieldMenus.h"
#include "formula/api/FormulaStore.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/ArchivesView.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/FirstScreen.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassLists.h"
#include "quotes/hub/api/ClassMenus.h"

namespace tt::charts {
namespace {

using chartkernel::VQEZPROGRAM_LIST;
namespace EntryCmd = chartkernel::EntryCmd;

constexpr int kClassPageId = 1010, kAreaStatisticsPageId = 1022, kKDataPageId = 1023;

// The view is offered the command first, and its main window gets it only if the view declines.
// The view is activated in both cases. Without an active chart the command is dropped.
void SendToActiveView(UINT command, CommandValue argument)
{
    if (ChartScreen* view = FindActiveChart(true)) {
        if (!view->OnVQProcessor(command, argument) && view->GetMainVQWnd())
            view->GetMainVQWnd()->OnVQProcessor(command, argument);
        ActiveVQView(*view);
    }
}

/// A page that a tree fills. The tree is made as it is first filled: the class page of a first screen goes into the
/// hidden archives view at once, to lead the pages that come after it, and is filled once that screen is drawn.
class TreePage : public CVQWnd {
public:
    // Whoever fills the page must come through here, since m_tree has no window until the first
    // call. The new tree is sized at once, because the page may already have had its size before
    // the tree existed.
    CTreeCtrl& Tree()
    {
        if (!m_tree.GetSafeHwnd() && m_tree.Create(this))
            m_tree.MoveWindow(GetClientRect());
        return m_tree;
    }

protected:
    void OnSize(CSize) override { m_tree.MoveWindow(GetClientRect()); }

    CTreeCtrl m_tree;
};

/// Fields and data items: a double click shows one, a drag takes it into a list or chart.
class FieldToolBox : public TreePage {
public:
    // The handlers are set on the tree object before its window is created. They capture the page,
    // which owns the tree, so they do not outlive it. An item without an entry, such as a group
    // folder, is ignored by both.
    FieldToolBox()
    {
        m_tree.onActivate = [this](HTREEITEM item) {
            if (const auto* entry = m_tree.GetItemData<VQEZPROGRAM_LIST>(item)) {
                // The entry is copied before the command goes out, so the argument does not depend
                // on the tree item's data while the view handles it.
                const VQEZPROGRAM_LIST chosen = *entry;
                SendToActiveView(IsDataItem(chosen) ? EntryCmd::ShowDataItem : EntryCmd::SortByColumn, &chosen);
            }
        };
        m_tree.onDrag = [this](HTREEITEM item) {
            if (const auto* entry = m_tree.GetItemData<VQEZPROGRAM_LIST>(item))
                DragDropEnter(IsDataItem(*entry) ? EntryCmd::ShowDataItem : EntryCmd::DragColumn, entry->name, *entry);
        };
    }

private:
    static bool IsDataItem(const VQEZPROGRAM_LIST& entry)
    {
        return entry.kind == chartkernel::EntryKind::FormulaDataItem;
    }
};

/// The classes: a double click lists one, and securities can be dropped on a self-selected list.
class CVQPriceClassTree : public TreePage {
public:
    // Every handler that needs a class asks ClassOfItem, so items without a class that may be
    // chosen neither open a list nor start a drag.
    CVQPriceClassTree()
    {
        m_tree.onActivate = [this](HTREEITEM item) {
            if (const auto chosen = ClassOfItem(item))
                SendToActiveView(ViewCmd::ShowClass, &*chosen);
        };
        m_tree.onDrag = [this](HTREEITEM item) {
            if (const auto chosen = ClassOfItem(item))
                DragDropEnter(quotes::kDragClass, m_tree.GetItemText(item), *chosen);
        };
        m_tree.onContextMenu = [this](HTREEITEM, CPoint) { quotes::ShowClassTreeMenu(&m_tree); };
    }

    bool OnVQProcessor(UINT command, CommandValue) override
    {
        // The menu command applies to the selected item, and a copy of its class is passed along.
        // The result is false for other commands or when no class can be chosen, which tells the
        // caller that nothing was handled here.
        auto chosen = ClassOfItem(m_tree.GetSelectedItem());
        return quotes::IsClassMenuCommand(command) && chosen &&
               GetResourceData(quotes::kClassResource, command, {}, {}, &*chosen);
    }

protected:
    DropEffect OnDragDropOver(const DragData& drag, CPoint point) override
    {
        // Both conditions are needed: the drag must carry securities, and the item under the
        // pointer must be a self-selected list. Otherwise the target is set to 0, so no highlight
        // from an earlier position remains.
        const bool accepted = !DraggedStocks(drag).empty() && SelfSelectedListAt(point);
        m_tree.SelectDropTarget(accepted ? m_tree.HitTest(point) : 0);
        return accepted ? DropEffect::Add : DropEffect::None;
    }

    void OnDragDrop(const DragData& drag, CPoint point) override
    {
        m_tree.SelectDropTarget(0);
        // The list is looked up again at the point of the drop instead of being remembered from
        // the last movement.
        if (const auto list = SelfSelectedListAt(point))
            quotes::AddToSelfSel(DraggedStocks(drag), *list, true);
    }

private:
    static quotes::StockCodes DraggedStocks(const DragData& drag)
    {
        // The same command id can carry a whole vector or a single security, so the type decides
        // which it is. If it is neither, the count is 0 and the null pointer is not followed;
        // callers see an empty set.
        if (const auto* several = drag.As<std::vector<quotes::VQLPARAM_STOCKCODE>>(ViewCmd::ShowStock))
            return *several;
        const auto* one = drag.As<quotes::VQLPARAM_STOCKCODE>(ViewCmd::ShowStock);
        return {one, one ? 1u : 0u};
    }

    // Empty for an item that carries no class and for a class that IsChoosableClass refuses, so
    // callers need just one test.
    std::optional<VQTradeData_StockClassType> ClassOfItem(HTREEITEM item) const
    {
        const auto* type = m_tree.GetItemData<VQTradeData_StockClassType>(item);
        return type && quotes::IsChoosableClass(*type) ? std::optional(*type) : std::nullopt;
    }

    std::optional<VQTradeData_StockClassType> SelfSelectedListAt(CPoint point) const
    {
        const auto type = ClassOfItem(m_tree.HitTest(point));
        VQTradeData_RecordTable members;
        // The item's class alone does not tell whether it is a self-selected list; that is read
        // from documentKind, which GetClassCodes fills in along with the members. The kind is
        // therefore tested only after that call has succeeded.
        const bool isList =
            type && quotes::GetClassCodes(*type, members) && members.documentKind == quotes::ClassKind::SelfSelected;
        return isList ? type : std::nullopt;
    }
};

// Null if there is no archives view, no such page, or a page of another type, so callers can skip
// what is not there. For an existing page the call also creates the tree's window if needed.
CTreeCtrl* TreeOfPage(int id)
{
    CVQArchivesView* archives = GetArchivesView();
    auto* page = archives ? dynamic_cast<TreePage*>(archives->GetArchivesWnd(id)) : nullptr;
    return page ? &page->Tree() : nullptr;
}

void CreateDataItemToolsBoxTree(int pageId, std::uint8_t formulaFlag)
{
    CTreeCtrl* tree = TreeOfPage(pageId);
    if (!tree)
        return;
    tree->DeleteAllItems();

    std::map<std::string, HTREEITEM> groups;
    const auto insert = [&](const std::string& groupName, const VQEZPROGRAM_LIST& entry) {
        // The map yields a null handle for a name it has not met, and the folder is made at that
        // moment. Later entries of the same group find the handle and go into the same folder.
        HTREEITEM& group = groups[groupName];
        if (!group)
            group = tree->InsertItem(groupName, 0, {}, StockIcon::Folder);
        tree->InsertItem(entry.name, group, entry, StockIcon::LineChart);
    };
    // An entry with a group goes in twice, under the folder of all columns and under its own. Two
    // formulas of one group thus give two folders with two leaves each; a formula without a group
    // appears only in the first folder.
    for (const VQEZPROGRAM_LIST& entry : FormulaColumns(formulaFlag, chartkernel::EntryKind::FormulaDataItem)) {
        insert("全部栏目", entry);
        if (!entry.group.empty())
            insert(entry.group.str(), entry);
    }
}

// Shared by the immediate and the deferred loading, so the page has the same id, titles and class
// in both. When loading is deferred, this runs first on its own and again as part of
// LoadToolBoxes.
void AddClassPage(CVQArchivesView& archives)
{
    archives.AddArchivesWnd({kClassPageId, "分类", "品种分类(双击看行情)", RuntimeClassOf<CVQPriceClassTree>()});
}

}  // namespace

void LoadToolBoxes()
{
    CVQArchivesView* archives = GetArchivesView();
    if (!archives)
        return;
    AddClassPage(*archives);
    if (CTreeCtrl* classes = TreeOfPage(kClassPageId)) {
        // Emptying the tree first makes a repeated load replace the classes instead of adding them
        // a second time.
        classes->DeleteAllItems();
        quotes::FillClassTree(nullptr, *classes, 0);
    }

    // The chart kernel's pages are added between the class page and the field pages. Moving these
    // calls would change the order in which the pages are added.
    auto& kernel = chartkernel::CVQPLXBaseChart::Instance();
    kernel.ShowLineArchive();
    chartkernel::CVQWndPLXBaseChart::LoadChartToolsBox();
    chartkernel::CVQWndPLXBaseChart::LoadChartToolLineToolBarToMainFrame();
    kernel.CreateTemplateArchive();

    archives->AddArchivesWnd({kFieldPageId, "行情报价", "行情报价", RuntimeClassOf<FieldToolBox>()});
    archives->AddArchivesWnd({kAreaStatisticsPageId, "区域统计", "区域统计", RuntimeClassOf<FieldToolBox>()});
    archives->AddArchivesWnd({kKDataPageId, "K线数据", "K线数据", RuntimeClassOf<FieldToolBox>()});
    // The pages are looked up by id, so they can be filled only after the three calls above have
    // added them.
    RefillFieldToolBoxes();
}

void LoadToolBoxesWhenDrawn()
{
    CVQArchivesView* archives = GetArchivesView();
    if (!archives)
        return;
    if (archives->IsWindowVisible()) {
        LoadToolBoxes();
        return;
    }
    // The class page comes first, before the chart kernel's, and is the one shown, as when all are added at once.
    AddClassPage(*archives);
    // The other pages are not on the first screen; they are added whole once it has been drawn.
    AfterFirstScreen([] {
        // By the time this runs the user's document may no longer be open, and then there is
        // nobody to load the pages for. LoadToolBoxes fetches the archives view itself, so no
        // pointer is kept across the delay.
        if (IsUserDocumentOpened())
            LoadToolBoxes();
    });
}

// Each page is looked up separately, so a missing one does not keep the others from being
// refilled. The quote page combines three sets of groups in one tree; the other two take data
// items selected by a formula flag.
void RefillFieldToolBoxes()
{
    if (CTreeCtrl* fields = TreeOfPage(kFieldPageId))
        FillFieldTreeItems(*fields, kQuoteFieldGroups | kFormulaFieldGroup | kServerFieldGroup);
    CreateDataItemToolsBoxTree(kAreaStatisticsPageId, formula::store::kAreaStatisticsItem);
    CreateDataItemToolsBoxTree(kKDataPageId, formula::store::kKDataItem);
}

}  // namespace tt::charts
