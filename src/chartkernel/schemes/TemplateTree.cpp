/*
 * Shows the registry's templates as a tree and passes activation, dragging, renaming and menu
 * choices on to the chart view or the registry. Edits do not patch the tree: they change the
 * registry, whose onChange handler then has FillTree build everything anew. Item handles and
 * pointers to item data therefore do not outlast an edit.
 */
#include "chartkernel/schemes/TemplateTree.h"

#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/SchemeRequest.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::chartkernel {
namespace {

// A template's item carries its GUID, a category's a copy of its record.

CVQDCChartMap& Registry()
{
    return CVQPLXBaseChart::Instance().Templates();
}

// The GUID is taken by value, so its address stays good while the view handles the command, even
// if the tree item it came from goes. Without an analysis view nothing happens.
void ApplyTemplate(GUID guid)
{
    if (CVQView* view = GetActiveVQDocumentView(kAnalysisDocumentType)) {
        view->OnVQProcessor(ViewCmd::ShowKLineChart, {});
        view->OnVQProcessor(ChartCmd::ApplyTemplate, &guid);
        ActiveVQView(*view);
    }
}

}  // namespace

int CVQChartMapModeTree::OnCreate()
{
    if (CVQTreeView::OnCreate() == -1)
        return -1;
    CTreeCtrl& tree = GetTreeCtrl();
    tree.onContextMenu = [this](HTREEITEM item, CPoint point) { PopupMenu(item, point); };
    tree.onActivate = [&tree](HTREEITEM item) {
        if (const GUID* guid = tree.GetItemData<GUID>(item))
            ApplyTemplate(*guid);
    };
    tree.onDrag = [&tree](HTREEITEM item) {
        if (const GUID* guid = tree.GetItemData<GUID>(item))
            tree.DragDropEnter(ChartCmd::ApplyTemplate, tree.GetItemText(item), *guid);
    };
    tree.onRename = [this](HTREEITEM item, const std::string& name) {
        Rename(item, name);
        return false;
    };
    // The registry can call this after the page has gone, hence the checked reference instead of a
    // plain pointer. There is one handler slot, so assigning it replaces an earlier handler.
    Registry().onChange = [page = WndRef(this)](const GUID& selected) {
        if (page)
            page->FillTree(selected);
    };
    FillTree();
    return 0;
}

void CVQChartMapModeTree::FillTree(const GUID& selected)
{
    CTreeCtrl& tree = GetTreeCtrl();
    tree.DeleteAllItems();
    const HTREEITEM root = tree.InsertItem("分析画面模版", 0, {}, StockIcon::Grid);
    std::map<GUID, HTREEITEM> categories;
    for (const VQKCHARTMAP_CLASS& category : Registry().Categories())
        categories[category.guid] = tree.InsertItem(category.name, root, category, StockIcon::Folder);
    tree.Expand(root);

    for (const VQKCHARTMAP_MODE& mode : Registry().Templates()) {
        const std::string text =
            mode.layout.HasHotKey() ? Format("%s　(Ctrl+%d)", mode.name, mode.layout.hotKey) : mode.name;
        // A category that is not in the map yields a new entry of 0, the same parent that the root
        // has, so a template without a known category stands at the top level beside the root.
        const HTREEITEM item = tree.InsertItem(text, categories[mode.category], mode.guid, StockIcon::Candles);
        // After a category is renamed, the GUID passed in is the category's, so no template
        // matches and none is selected.
        if (mode.guid == selected)
            tree.SelectItem(item);
    }
}

void CVQChartMapModeTree::PopupMenu(HTREEITEM item, CPoint screenPoint)
{
    CMenu menu;
    const auto rename = [this, item] { BeginRename(item); };
    // The commands below hold copies of the GUID or the record, because these pointers lead into
    // item data that a refill discards.
    if (const GUID* guid = GetTreeCtrl().GetItemData<GUID>(item)) {
        menu.Add("选择此模版", [guid = *guid] { ApplyTemplate(guid); });
        menu.AddSeparator();
        menu.Add("重新命名此模版", rename);
        menu.Add("删除此模版", [guid = *guid] { Registry().DeleteTemplate(guid); }).Image(StockIcon::Delete);
        menu.AddSeparator();
        menu.Add("发送此模版", [guid = *guid] { Registry().SendTemplateByGuid(guid); }).Image(StockIcon::Mail);
    } else if (const auto* category = GetTreeCtrl().GetItemData<VQKCHARTMAP_CLASS>(item)) {
        menu.Add("重新命名此分类", rename);
        menu.Add("删除此分类", [this, category = *category] { DeleteCategory(category); }).Image(StockIcon::Delete);
        menu.AddSeparator();
        menu.Add("发送此分类", [this, category = *category] { SendCategory(category); }).Image(StockIcon::Mail);
    } else {
        return;
    }
    menu.TrackPopupMenu(screenPoint, *this);
}

void CVQChartMapModeTree::BeginRename(HTREEITEM item)
{
    CTreeCtrl& tree = GetTreeCtrl();
    const GUID* guid = tree.GetItemData<GUID>(item);
    // The shown text may end in the hot key, such as (Ctrl+3). The plain name is put back before
    // editing, so that the suffix does not become part of the name.
    if (const VQKCHARTMAP_MODE* mode = guid ? Registry().FindTemplate(*guid) : nullptr)
        tree.SetItemText(item, mode->name);
    tree.EditLabel(item);
}

void CVQChartMapModeTree::Rename(HTREEITEM item, const std::string& name)
{
    // The posted call gets its own copies of the GUID and the name, so it does not depend on the
    // item still being there.
    const auto* category = GetTreeCtrl().GetItemData<VQKCHARTMAP_CLASS>(item);
    // Later: renaming refills the tree, whose editor is still open.
    if (const GUID* guid = category ? &category->guid : GetTreeCtrl().GetItemData<GUID>(item))
        Post([guid = *guid, name] { Registry().Rename(guid, name); });
}

void CVQChartMapModeTree::DeleteCategory(const VQKCHARTMAP_CLASS& category)
{
    const std::string question = Format("确信删除“%s”和它包含的画面模版吗(Y/N)?", category.name);
    // Any answer but Yes leaves the registry alone; the true argument removes the category's
    // templates along with it.
    if (VQMessageBox(this, question, "确认", MB_YESNO | MB_ICONINFORMATION) == IDYES)
        Registry().DeleteCategory(category.guid, true);
}

void CVQChartMapModeTree::SendCategory(const VQKCHARTMAP_CLASS& category)
{
    if (!Registry().SendCategoryFile(category.guid))
        VQMessageBox(this, Format("分析画面分类“%s”没有包含任何模版!", category.name));
}

}  // namespace tt::chartkernel
