// The menus of classes, and what their items do.

#include "base/Format.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/classes/commands/ClassCommands.h"
#include "quotes/hub/classes/views/DialogStockClass.h"

namespace tt::quotes {
namespace {

/// A document with more classes than the first number gets columns of the second.
constexpr std::size_t kLongestSingleColumn = 20, kColumnLength = 18;
/// The answers of a menu command.
constexpr int kHandled = 1, kClassChosen = 2;

/// Fills menus from one catalogue, and marks the current class.
class MenuBuilder {
public:
    // Only the pointer is kept, so the class must outlive the builder. With null no item is
    // marked, and CreateCurrentGroup must not be called.
    explicit MenuBuilder(const ClassType* current = nullptr) : m_current(current) {}

    // The bits put into an item's id tell DoClassMenuCommand what to do with the list: add
    // securities, edit it, or, without bits, just choose it.
    void CreateStockSelfSetMenu(CMenu& menu, SelfMenu use) const
    {
        const bool adds = use == SelfMenu::AddTo;
        AddLists(menu, ClassKind::SelfSelected,
                 adds                           ? kAddToListBits
                 : use == SelfMenu::EditMembers ? kEditListBits
                                                : 0);
        AddCommand(menu, adds ? CLASS_NEW_FROM_MENU_WITH_CODES : CLASS_NEW_FROM_MENU, "新建自选");
    }

    void CreateClassMenu(CMenu& menu, ClassMenuGroup group) const
    {
        for (const auto& [info, menuGroup] : m_catalogue->Entries()) {
            // Lists are left out here because AddListPopups gathers them by kind at the end of the
            // Own group.
            if (menuGroup == group && !IsListKind(info->kind))
                AddDocument(menu, *info);
        }
        if (group == ClassMenuGroup::Own)
            AddListPopups(menu);
    }

    // `systemGroup` matters only for the basic kind. The result counts the classes or lists added,
    // not the commands below them, so it can be 0 for a menu that has items.
    int CreateKindGroup(CMenu& menu, int kind, int systemGroup) const
    {
        if (kind == ClassKind::Basic) {
            const VQINDEX_ClassInfo* info = m_catalogue->FindClassDocumentInfo(SystemClassId(systemGroup));
            return info ? AddClasses(menu, *info, true) : 0;
        }
        const int count = AddLists(menu, kind);
        AddCommand(menu, CLASS_NEW_FROM_MENU, "新建自选");
        AddCommand(menu, CLASS_OPEN_SELF_MANAGER, "自选品种管理器");
        return count;
    }

    int CreateCurrentGroup(CMenu& menu) const
    {
        const VQINDEX_ClassInfo* info = m_catalogue->FindClassDocumentInfo(m_current->id);
        // A class of an ordinary document gets its sister classes of every level; a class of a
        // list gets the lists of the same kind instead.
        if (!info || !IsListKind(info->kind))
            return info ? AddClasses(menu, *info, true) : 0;
        const int count = AddLists(menu, info->kind);
        // ListOfCommand passes over these kinds too, so an edit item for one of them would find no
        // list.
        if (!IsPassingKind(info->kind)) {
            menu.Add(m_catalogue->MenuId(info->own) | kEditListBits,
                     Format("%s \"%s\" (&S)", ClassMenuText("设置"), Literal(info->Name())));
            AddCommand(menu, CLASS_OPEN_SELF_MANAGER, "自选品种管理器");
            AddCommand(menu, CLASS_EDIT_BLOCK_MARKS, "设置板块标示颜色");
        }
        return count;
    }

private:
    // A menu takes a single "&" as the mark of a shortcut key, so a name such as "A&B" is passed
    // as "A&&B" to be shown as written.
    static std::string Literal(std::string_view name) { return ReplaceAll(name, "&", "&&"); }
    static void AddCommand(CMenu& menu, UINT id, std::string_view text) { menu.Add(id, ClassMenuText(text)); }

    MenuItem& AddClass(CMenu& menu, const VQINDEX_ClassTable& table, UINT bits = 0) const
    {
        // DoClassMenuCommand looks the id up in the catalogue again, so it must be built here just
        // as ListOfCommand compares it.
        MenuItem& item = menu.Add(m_catalogue->MenuId(table) | bits, Literal(table.name));
        return m_current && IsSameClass(*m_current, table.type) ? item.Radio() : item;
    }

    int AddLists(CMenu& menu, std::int32_t kind, UINT bits = 0) const
    {
        const auto lists = m_catalogue->DocumentsOf(kind);
        for (const VQINDEX_ClassInfo* list : lists)
            AddClass(menu, list->own, bits);
        // The separator parts the lists from the commands that callers add below; without lists
        // the menu would begin with it.
        if (!lists.empty())
            menu.AddSeparator();
        return static_cast<int>(lists.size());
    }

    int AddClasses(CMenu& menu, const VQINDEX_ClassInfo& info, bool allLevels) const
    {
        // Decided by all classes of the document, including those that are skipped below.
        const bool inColumns = info.classes.size() > kLongestSingleColumn;
        int count = 0;
        for (const VQINDEX_ClassTable& table : info.classes) {
            // A class with menu id 0 could not be found again from its item. Skipped classes don't
            // raise `count`, so they leave no gaps in the columns.
            if (m_catalogue->MenuId(table) == 0 || (!allLevels && table.level > 0))
                continue;
            // The break falls before the items with `count` 18, 36 and so on: 40 items give
            // columns of 18, 18 and 4. A document of 20 classes stays in one column, one of 21 is
            // split into 18 and 3.
            AddClass(menu, table).BreakColumn(inColumns && count > 0 && count % kColumnLength == 0);
            ++count;
        }
        return count;
    }

    void AddDocument(CMenu& menu, const VQINDEX_ClassInfo& info) const
    {
        const bool ofIndexes = info.kind == ClassKind::BlockIndex;
        // A block index without classes becomes a plain item, as a popup would hold nothing but
        // the document itself.
        if (ofIndexes && info.classes.empty()) {
            AddClass(menu, info.own);
            return;
        }
        CMenu popup;
        if (ofIndexes) {
            AddClass(popup, info.own);
            popup.AddSeparator();
        }
        // The popup is filled first and joins the menu only if at least one class went into it.
        // Kinds other than these three show only their classes of level 0.
        if (AddClasses(popup, info,
                       ofIndexes || info.kind == ClassKind::Region || info.kind == ClassKind::SampleIndex) > 0)
            menu.AddPopup(Literal(info.Name()), std::move(popup));
    }

    void AddListPopups(CMenu& menu) const
    {
        // Returns the popup inside the menu, so that a command can be put below its lists in the
        // same statement.
        const auto addPopup = [&](std::int32_t kind) -> CMenu& {
            CMenu& popup = menu.AddPopup(ClassMenuText(FindClassKind(kind)->name));
            AddLists(popup, kind);
            return popup;
        };
        if (!menu.items.empty())
            menu.AddSeparator();
        AddCommand(addPopup(ClassKind::SelfSelected), CLASS_NEW_FROM_MENU, "新建自选");
        AddCommand(addPopup(ClassKind::Combination), CLASS_NEW_COMBINATION, "新建组合");
        AddCommand(addPopup(ClassKind::Investment), CLASS_NEW_INVESTMENT, "新建投资");
        AddCommand(menu, CLASS_OPEN_SELF_MANAGER, "自选品种管理器");
        menu.AddSeparator();
        // The alarm popup is added even when it has no lists, while the filter popup appears only
        // when there are some.
        addPopup(ClassKind::Alarm);
        if (!m_catalogue->DocumentsOf(ClassKind::Filter).empty())
            addPopup(ClassKind::Filter);
    }

    // One catalogue is held for the whole life of the builder, so the names, ids and counts of a
    // menu come from the same state.
    std::shared_ptr<const ClassCatalogue> m_catalogue = Catalogue();
    const ClassType* m_current;
};

CPimStockClass* CreateNewClassFromMenuID(std::uint32_t id, const Stocks& stocks, bool save)
{
    switch (id) {
    case CLASS_NEW_COMBINATION: return CPimStockClass::Create(ClassKind::Combination);
    case CLASS_NEW_INVESTMENT: return CPimStockClass::Create(ClassKind::Investment);
    case CLASS_NEW_FROM_MENU: return CPimStockClass::Create(ClassKind::SelfSelected);
    // Reached for CLASS_NEW_FROM_MENU_WITH_CODES, the only command here that uses `stocks` and
    // `save`. The list may be null if none was created, and then nothing is added.
    default:
        CPimStockClass* list = CPimStockClass::Create(ClassKind::SelfSelected, {}, nullptr, [](VQINDEX_ClassInfo&) {});
        if (list)
            list->AddSelfStocks(stocks, save);
        return list;
    }
}

/// The list whose menu id, with these bits set, is `id`.
CPimStockClass* ListOfCommand(std::uint32_t id, std::uint32_t bits)
{
    const auto catalogue = Catalogue();
    for (const VQINDEX_ClassInfo* info : catalogue->Documents()) {
        // The bits are joined to each list's id and the whole is compared, the same way the item
        // was made. If the bits were 0x8000, a list with id 0x12 would answer to 0x8012.
        if (IsListKind(info->kind) && !IsPassingKind(info->kind) && (catalogue->MenuId(info->own) | bits) == id)
            return Classes().FindClassDocument(info->own.type);
    }
    return nullptr;
}

}  // namespace

// Answers 0 for an id that belongs to no class menu, kHandled when the work is done and
// kClassChosen when the caller is to go to a class, whose type is then in the buffer if one was
// given.
CommandValue DoClassMenuCommand(const ResourceCommand& command)
{
    const auto choose = [&](const ClassType& type) {
        if (command.buffer)
            *command.buffer.As<ClassType*>() = type;
        return kClassChosen;
    };
    // The parameters are read only when a command needs the securities. Without a pointer the
    // count is 0 whatever `lParam` says, and a negative count is taken as 0.
    const auto stocks = [&] {
        const int count = command.wParam ? std::max(command.lParam.Int(), 0) : 0;
        return StocksOf(StockCodes(command.wParam.As<const VQLPARAM_STOCKCODE*>(), count));
    };
    const bool save = command.length != 0;

    switch (command.id) {
    case CLASS_NEW_FROM_MENU:
    case CLASS_NEW_FROM_MENU_WITH_CODES:
    case CLASS_NEW_COMBINATION:
    case CLASS_NEW_INVESTMENT:
        const CPimStockClass* created = CreateNewClassFromMenuID(command.id, stocks(), save);
        // If no list was created, the command still counts as handled, but no class is chosen.
        return created ? choose(created->info.own.type) : kHandled;
    }
    const auto catalogue = Catalogue();
    // Plain ids are tried before those with bits, so a class item is answered without going
    // through the lists.
    if (const VQINDEX_ClassTable* table = catalogue->FindClassFromMenuID(command.id))
        return choose(table->type);
    if (CPimStockClass* list = ListOfCommand(command.id, kAddToListBits)) {
        list->AddSelfStocks(stocks(), save);
        return kHandled;
    }
    if (const CPimStockClass* list = ListOfCommand(command.id, kEditListBits)) {
        // A copy of the type is passed, so that it does not refer into the list while its members
        // are being edited.
        SetSelfSel(ClassType(list->info.own.type), save);
        return kHandled;
    }
    return 0;
}

void AddMenuCommands(CommandTable& commands)
{
    commands.insert({
        BuildSelfMenu.Serve([](CMenu& menu, SelfMenu use) { MenuBuilder().CreateStockSelfSetMenu(menu, use); }),
        BuildClassMenu.Serve([](CMenu& menu, const ClassType* current, ClassMenuGroup group) {
            // A builder is made for each call, so every menu starts from the catalogue of that
            // moment.
            MenuBuilder(current).CreateClassMenu(menu, group);
        }),
        BuildMenuGroup.Serve([](CMenu& menu, int kind, const ClassType* current, int group) {
            const MenuBuilder builder(current);
            // When a current class is given, it alone decides the content, and `kind` and `group`
            // are ignored.
            return current ? builder.CreateCurrentGroup(menu) : builder.CreateKindGroup(menu, kind, group);
        }),
        FillClassTree.Serve([](const ClassType* selected, CTreeCtrl& tree, int options) {
            Classes().Trees().CreateClassDocumentTree(tree, selected, options);
        }),
        SelectClassItem.Serve(
            [](const ClassType& type, CTreeCtrl* tree) { Classes().Trees().SetSelectItem(tree, type); }),
        ShowClassTreeMenu.Serve([](CTreeCtrl* tree) { Classes().Trees().OnClassTreeRclick(tree); }),
        RemoveClassTree.Serve([](CTreeCtrl& tree) { Classes().Trees().RemoveClassTree(tree); }),
        SelectClassTypeDialog.Serve([](const ClassType* current, std::string_view title, int mode) {
            CDialog_StockClass dialog(current, title, mode);
            // The chosen class is read only after OK; however else the dialog ends, the answer is
            // empty.
            return dialog.DoModal() == IDOK ? std::optional(dialog.Chosen()) : std::nullopt;
        }),
        MailSelectedClass.Serve([] {
            // The mail command is carried out by the index manager's view, so without that view
            // nothing happens.
            if (CVQView* manager = FindVQView(kIndexManagerViewId))
                manager->OnVQProcessor(ClassTreeCommand::Mail, {});
        }),
    });
}

}  // namespace tt::quotes
