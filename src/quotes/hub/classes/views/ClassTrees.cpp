/*
 * Fills the trees that show the document classes, keeps them in step with the catalogue and offers
 * their context menu. Outline works out how a tree should look, and Merge brings the existing
 * items to that, so that items which stay are not made anew. Trees are registered by window handle
 * with their options, and Update does nothing for one that is not registered. A command chosen
 * from the menu is not carried out here but handed to the manager's view.
 */
#include "quotes/hub/classes/views/ClassTrees.h"

#include "base/Format.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/classes/model/ClassCatalogue.h"

namespace tt::quotes {
namespace {

/// An item as it should be.
struct Node {
    // A null id marks the root of a class kind; `position` then holds the kind.
    ClassType type;
    std::string text;
    StockIcon icon = StockIcon::Folder;
    std::vector<Node> children = {};
};

// Null when the handle does not lead to a tree control, which is how Update drops trees that are
// gone.
CTreeCtrl* TreeOf(HWND handle)
{
    return dynamic_cast<CTreeCtrl*>(CWnd::FromHandle(handle));
}

Node DocumentNode(const VQINDEX_ClassInfo& info)
{
    constexpr int kDeepestLevel = 8;
    Node document{info.own.type, info.Name(),
                  info.system             ? StockIcon::Lock
                  : IsListKind(info.kind) ? StockIcon::Star
                                          : StockIcon::Document};
    // The latest item of each level so far. A class that skips a level hangs under the deepest there is.
    std::vector<Node*> path{&document};
    for (const VQINDEX_ClassTable& table : info.classes) {
        // Cuts the path back to the item that becomes the parent. Levels 0, 1, 0 give an item, one
        // below it, and a second below the document; a level 3 straight after a 0 hangs below that
        // 0.
        path.resize(std::min<std::size_t>(path.size(), std::clamp(table.level, 0, kDeepestLevel) + 1));
        path.back()->children.push_back({table.type, table.Label(), info.system ? StockIcon::Grid : StockIcon::List});
        // Adding a child may relocate its siblings, but the cut above has already taken pointers
        // to them off the path.
        path.push_back(&path.back()->children.back());
    }
    return document;
}

std::vector<Node> Outline(const ClassCatalogue& catalogue, std::uint32_t options)
{
    std::vector<Node> roots;
    for (const ClassKindRow& row : ClassKindTable()) {
        if ((options & row.hiddenBy) || (row.kind == ClassKind::Visited && !(options & ClassTree::WithVisited)))
            continue;
        // The root stays even if no document falls under it.
        Node root{{.position = row.kind},
                  ClassText(row.name),
                  row.kind == ClassKind::Basic ? StockIcon::Home : StockIcon::Folder};
        for (const VQINDEX_ClassInfo* info : catalogue.Documents()) {
            // Those who ask for no built-in classes want the Hong Kong market's all the same.
            const bool hongKong = info->Id() == SystemClassId(3) || info->Id() == SystemClassId(4);
            const bool hidden =
                (options & ClassTree::NoBuiltIn) && info->system && info->kind != ClassKind::Visited && !hongKong;
            // Rows are compared by address, so `row` must remain a reference into the kind table.
            if (FindClassKind(info->kind) == &row && !hidden)
                root.children.push_back(DocumentNode(*info));
        }
        roots.push_back(std::move(root));
    }
    return roots;
}

/// Makes the class items under `parent` these nodes, touching as few as it can.
void Merge(CTreeCtrl& tree, HTREEITEM parent, const std::vector<Node>& nodes)
{
    // Walks items and nodes side by side; an item that is not the next node's is deleted, even if
    // its node comes later. Items A, B, C against nodes A, C, B keep A and C, delete B and insert
    // it again at the end.
    std::size_t kept = 0;
    for (const HTREEITEM item : tree.GetChildren(parent)) {
        const ClassType* type = tree.GetItemData<ClassType>(item);
        // Items that carry no class are left alone.
        if (!type)
            continue;
        if (kept == nodes.size() || !IsSameClass(*type, nodes[kept].type)) {
            tree.DeleteItem(item);
            continue;
        }
        const Node& node = nodes[kept++];
        // Two types can name the same class and still differ, so the stored one is brought up to
        // date.
        if (*type != node.type)
            tree.SetItemData(item, node.type);
        if (tree.GetItemText(item) != node.text)
            tree.SetItemText(item, node.text);
        Merge(tree, item, node.children);
    }
    // The call runs the merge on the new, empty item, which inserts the whole branch.
    for (const Node& node : std::span(nodes).subspan(kept))
        Merge(tree, tree.InsertItem(node.text, parent, node.type, node.icon), node.children);
}

HTREEITEM GetTreeItem(const CTreeCtrl& tree, const ClassType& type)
{
    const auto find = [&](auto matches) {
        return tree.FindItem([&](HTREEITEM item) {
            const ClassType* own = tree.GetItemData<ClassType>(item);
            return own && matches(*own);
        });
    };
    if (const HTREEITEM item = find([&](const ClassType& own) { return IsSameClass(own, type); }))
        return item;
    // Without an exact match, an item of the same document will do, as when the selected class was
    // removed. Roots share the null id, so for them this would find an arbitrary one.
    return type.id.IsNull() ? 0 : find([&](const ClassType& own) { return own.id == type.id; });
}

/// Builds the context menu of one item.
class ContextMenu {
public:
    explicit ContextMenu(bool outsideManager) : m_outsideManager(outsideManager) {}

    // Serves for one call per object, since Finish moves the menu out. The result is empty when
    // the document is no longer in the catalogue.
    CMenu For(const ClassType& type, std::string_view text)
    {
        if (type.id.IsNull()) {
            AddRootItems(*FindClassKind(type.position));
            return Finish(true);
        }
        const auto catalogue = Catalogue();
        const VQINDEX_ClassInfo* info = catalogue->FindClassDocumentInfo(type.id);
        if (!info)
            return {};
        // Set before the first entry, because Add reads it to enable or grey what it adds.
        m_editable = !info->system && info->kind != ClassKind::Alarm;
        const VQINDEX_ClassTable& table = info->FindClassTable(type);
        if (&table == &info->own)
            AddDocumentItems(*info);
        else
            AddClassItems(*info, table, text);
        return Finish(&table == &info->own);
    }

private:
    MenuItem& Add(UINT id, std::string_view text) { return m_menu.Add(id, ClassMenuText(text)).Enable(m_editable); }

    void AddRootItems(const ClassKindRow& row)
    {
        m_editable = row.kind != ClassKind::Basic && row.kind != ClassKind::Visited;
        Add(ClassTreeCommand::New, Format("新建%s", row.name));
        Add(ClassTreeCommand::Open, "打开").Image(StockIcon::Open);
    }

    void AddMembersItem(const VQINDEX_ClassInfo& info)
    {
        // Offered just for trees outside the manager.
        if (info.kind == ClassKind::SelfSelected && m_outsideManager)
            Add(ClassTreeCommand::EditMembers, "设置品种");
    }

    void AddDocumentItems(const VQINDEX_ClassInfo& info)
    {
        const bool combination = info.kind == ClassKind::Combination, ofIndexes = info.kind == ClassKind::BlockIndex;
        Add(ClassTreeCommand::Modify, combination ? "修改名称和组合方式"
                                      : ofIndexes ? "设置板块分析指数"
                                                  : "修改名称和参数");
        AddMembersItem(info);
        // Neither combinations nor block indexes get sub-classes through this entry; groups of
        // block indexes have one of their own in AddClassItems.
        if (!combination && !ofIndexes) {
            m_menu.AddSeparator();
            Add(ClassTreeCommand::NewSubClass, "创建子分类");
        }
        m_menu.AddSeparator();
        Add(ClassTreeCommand::Save, "保存").Image(StockIcon::Save);
        Add(ClassTreeCommand::Close, "关闭");
        Add(ClassTreeCommand::Delete, "删除").Image(StockIcon::Delete);
        m_menu.AddSeparator();
        Add(ClassTreeCommand::Mail, "用KRV电子邮件发送").Image(StockIcon::Mail);
        if (ofIndexes && !info.system) {
            m_menu.AddSeparator();
            Add(ClassTreeCommand::RecalculateIndexes, "重新计算所有板块分析指数");
        }
    }

    void AddClassItems(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table, std::string_view text)
    {
        Add(ClassTreeCommand::ModifySubClass, "修改");
        // With four levels, a class of depth 2 still gets this entry and one of depth 3 does not.
        if (info.kind == ClassKind::BlockIndex && table.Depth() + 1 < static_cast<int>(kClassLevels))
            Add(ClassTreeCommand::NewIndexGroup, "创建下级子分类");
        AddMembersItem(info);
        m_menu.AddSeparator();
        // The class's name is appended after ClassMenuText has run, so just the fixed word passes
        // through it.
        Add(ClassTreeCommand::DeleteSubClass, "删除").Image(StockIcon::Delete).text += Format(" \"%s \"", text);
    }

    CMenu Finish(bool withExports)
    {
        // The closing entries stay enabled even where the document itself cannot be edited.
        m_editable = true;
        m_menu.AddSeparator();
        Add(CLASS_OPEN_SELF_MANAGER, "自选品种管理器");
        if (m_outsideManager)
            Add(ClassTreeCommand::ShowManager, "板块和指数管理器");
        if (withExports) {
            m_menu.AddSeparator();
            Add(ClassTreeCommand::SaveAsSystem, "保存为系统设置");
            Add(ClassTreeCommand::SaveEditCopy, "保存一个编辑副本");
        }
        // A member is not moved by a plain return, so the move is spelled out.
        return std::move(m_menu);
    }

    CMenu m_menu;
    bool m_outsideManager;
    bool m_editable = true;
};

}  // namespace

void ClassTrees::CreateClassDocumentTree(CTreeCtrl& tree, const ClassType* selected, std::uint32_t options)
{
    const bool named = selected && !selected->id.IsNull();
    // Registered before Update, which looks the options up here. A wanted selection waits until
    // its item turns up; a null id asks for none.
    m_trees[tree.GetSafeHwnd()] = {options, named ? std::optional(*selected) : std::nullopt};
    Update(tree.GetSafeHwnd());
    for (bool first = true; const HTREEITEM root : tree.GetChildren()) {
        // Opens the first root and the one of the basic kind, which may be the same.
        if (const ClassType* type = tree.GetItemData<ClassType>(root);
            type && (std::exchange(first, false) || type->position == ClassKind::Basic))
            tree.Expand(root);
    }
}

void ClassTrees::CreateManagerTree(CTreeCtrl& tree)
{
    // This tree stands in wherever a caller gives none.
    m_managerTree = tree.GetSafeHwnd();
    CreateClassDocumentTree(tree, nullptr, ClassTree::NoAlarms | ClassTree::NoFilters);
}

void ClassTrees::RemoveClassTree(const CTreeCtrl& tree)
{
    m_trees.erase(tree.GetSafeHwnd());
}

void ClassTrees::Update()
{
    // Trees whose window is gone are dropped first. The update below looks each handle up again,
    // so one removed by a handler in the meantime is skipped.
    std::erase_if(m_trees, [](const auto& entry) { return !TreeOf(entry.first); });
    // A copy: a tree's owner may register or remove trees when its selection moves.
    for (const auto& [handle, registration] : std::map(m_trees))
        Update(handle);
}

void ClassTrees::Update(HWND handle)
{
    CTreeCtrl* tree = TreeOf(handle);
    const auto registered = m_trees.find(handle);
    if (!tree || registered == m_trees.end())
        return;
    const ClassType* selected = tree->GetSelectedData<ClassType>();
    // A copy, because the merge may delete the item that holds the selected type.
    const auto before = selected ? std::optional(*selected) : std::nullopt;
    {
        // Items that only move are deleted and made again, which is no choice of the user's.
        auto onChange = std::exchange(tree->onChange, nullptr);
        Merge(*tree, 0, Outline(*Catalogue(), registered->second.options));
        // Goes back to the class selected before, or to another item of its document if that class
        // is gone.
        if (const HTREEITEM item = before ? GetTreeItem(*tree, *before) : 0; item && item != tree->GetSelectedItem())
            tree->SelectItem(item, false);
        tree->onChange = std::move(onChange);
    }

    std::optional<ClassType>& awaited = registered->second.awaited;
    // Read again, since the earlier pointer may belong to a deleted item.
    selected = tree->GetSelectedData<ClassType>();
    if (const HTREEITEM item = awaited ? GetTreeItem(*tree, *awaited) : 0) {
        // Cleared before selecting: the selection can run the owner's handler, which may remove
        // this registration and leave `awaited` dangling.
        awaited.reset();
        tree->SelectItem(item);
    } else if (before && !(selected && IsSameClass(*selected, *before)) && tree->onChange) {
        // The handler was off during the merge, so a selection that ended up elsewhere is reported
        // once here. A tree with nothing selected before reports nothing.
        tree->onChange();
    }
}

CTreeCtrl* ClassTrees::OrManagers(CTreeCtrl* tree) const
{
    return tree ? tree : TreeOf(m_managerTree);
}

void ClassTrees::SetSelectItem(CTreeCtrl* tree, const ClassType& type)
{
    tree = OrManagers(tree);
    // Roots have a null id and are not selected this way.
    if (const HTREEITEM item = tree && !type.id.IsNull() ? GetTreeItem(*tree, type) : 0)
        tree->SelectItem(item);
}

void ClassTrees::SetCurrentTree(CTreeCtrl* tree)
{
    m_currentTree = tree ? tree->GetSafeHwnd() : 0;
}

ClassTrees::Selection ClassTrees::GetClassTreeSelectItem() const
{
    const CTreeCtrl* tree = OrManagers(TreeOf(m_currentTree));
    const ClassType* type = tree ? tree->GetSelectedData<ClassType>() : nullptr;
    // A root gives its kind without a class; no selection gives -1.
    if (!type || type->id.IsNull())
        return {type ? type->position : -1, std::nullopt};
    const auto catalogue = Catalogue();
    const VQINDEX_ClassInfo* info = catalogue->FindClassDocumentInfo(type->id);
    return info ? Selection{info->kind, *type} : Selection();
}

void ClassTrees::OnClassTreeRclick(CTreeCtrl* given)
{
    CTreeCtrl* tree = OrManagers(given);
    const ClassType* type = tree ? tree->GetSelectedData<ClassType>() : nullptr;
    // The menu needs the manager's view to be listed, as that is where its commands go.
    if (!type || std::ranges::count(GetDockViews(), kIndexManagerViewId, &DockViewInfo::id) == 0)
        return;
    // Set before the menu opens, so that GetClassTreeSelectItem refers to this tree when the
    // command is handled.
    SetCurrentTree(tree);
    // A tree that was given counts as outside the manager; null stands for the manager's own.
    const CMenu menu = ContextMenu(given != nullptr).For(*type, tree->GetItemText(tree->GetSelectedItem()));
    const UINT chosen = menu.items.empty() ? 0 : menu.Choose(GetCursorPos(), *tree);
    // The view is fetched after the choice, and just when something was chosen.
    if (CVQView* manager = chosen != 0 ? GetVQView(kIndexManagerViewId) : nullptr)
        manager->OnVQProcessor(chosen, {});
}

}  // namespace tt::quotes
