/*
 * Lets the user arrange a document's block analysis indexes into groups, each entry with its own
 * name, code and parameters and a source class picked in the left tree. The constructor copies the
 * document into m_groups: group 0 holds the document's own entries, the later ones its subclasses.
 * Each edit changes m_groups and calls Fill, which rebuilds the right tree and tags its items with
 * their Place, the group and entry numbers. EditBlockIndexes runs the dialog and, after OK, has
 * ApplyTo write the groups back and commits the document.
 */
#include "quotes/hub/classes/views/indexes/DialogSetHZ.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/OwnIndexes.h"
#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/classes/views/indexes/DialogSetIndexCalcSet.h"

namespace tt::quotes {
namespace {

constexpr std::size_t kLongestName = 16, kLongestCode = 14, kLongestTakenCode = 8;
constexpr std::uint32_t kSourceTree = ClassTree::NoBlockIndexes | ClassTree::NoAlarms | ClassTree::NoFilters;

/// Another index of the user's that has this code, as "code name"; empty when there is none.
std::string IndexWithCode(std::string_view code, const ClassType& source)
{
    // Case is ignored, so `ab1` clashes with `AB1`. An entry over the same source class is
    // skipped, or an index would clash with its own stored copy.
    const std::string wanted = ToUpper(code);
    for (const VQINDEX_ClassInfo* info : Catalogue()->Documents()) {
        if (info->kind != ClassKind::BlockIndex || info->system)
            continue;
        for (const VQINDEX_ClassTable* table : info->AllTables()) {
            for (const IndexEntry& entry : table->indexes) {
                if (ToUpper(entry.code) == wanted && !IsSameClass(entry.source, source))
                    return Format("%s %s", entry.code, entry.name);
            }
        }
    }
    return {};
}

}  // namespace

CDialog_SetHZ::CDialog_SetHZ(const VQINDEX_ClassInfo& info)
    : CVQDialog(ClassText("设置板块分析指数")), m_name(info.Name())
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
    SetButtons("(&O)确定", "(&C)取消");
    // The type is kept with each group because ApplyTo uses it to find the table the group came
    // from.
    m_groups.push_back({{}, info.own.indexes, info.own.type});
    for (const VQINDEX_ClassTable& table : info.classes)
        m_groups.push_back({table.name, table.indexes, table.type});
}

void CDialog_SetHZ::OnInitDialog(Form& form)
{
    form.Row(ClassText("名称:")).Edit(&m_name).ReadOnly();
    form.Column().Row().Window(m_classes, {220, 320});
    Form& buttons = form.Column();
    buttons.Row().Button(ClassText("加入(&A)>"), [this] { AddSelected(); });
    buttons.Row().Button(ClassText("<删除(&D)"), [this] { DeleteSelected(); });
    buttons.Row().Button(ClassText("指数参数(&I)"), [this] { EditParameters(); });
    buttons.Row().Button(ClassText("建立子分类(&S)"), [this] { NewGroup(); });
    form.Column().Row().Window(m_indexes, {240, 320});

    FillClassTree(nullptr, m_classes, kSourceTree);
    m_classes.onActivate = [this](HTREEITEM) { AddSelected(); };
    m_indexes.onActivate = [this](HTREEITEM) { EditParameters(); };
    m_indexes.onContextMenu = [this](HTREEITEM item, CPoint point) {
        if (item)
            ShowIndexMenu(point);
    };
    m_indexes.onChange = [this] {
        const auto place = SelectedPlace();
        if (place && place->entry)
            SelectClassItem(m_groups[place->group].entries[*place->entry].source, &m_classes);
    };
    Fill(std::nullopt);
}

void CDialog_SetHZ::ShowIndexMenu(CPoint screenPoint)
{
    const auto place = SelectedPlace();
    if (!place)
        return;
    CMenu menu;
    if (place->entry) {
        const IndexEntry& entry = m_groups[place->group].entries[*place->entry];
        menu.Add(Format(ClassText("删除“(%s)%s”(&D)"), entry.code, entry.name), [this] { DeleteSelected(); })
            .Image(StockIcon::Delete);
        menu.Add(ClassText("修改计算参数"), [this] { EditParameters(); });
    } else if (place->group > 0) {
        menu.Add(Format(ClassText("删除子分类“%s”"), m_groups[place->group].name), [this] { DeleteSelected(); })
            .Image(StockIcon::Delete);
    }
    menu.AddSeparator();
    menu.Add(ClassText("新建子分类"), [this] { NewGroup(); });
    menu.TrackPopupMenu(screenPoint, *this);
}

// Group 0 has no heading: its entries lie at the root, so a place that names it without an entry
// selects nothing. For the same reason only groups from 1 on can be selected as a whole and
// deleted.
void CDialog_SetHZ::Fill(std::optional<Place> selected)
{
    m_indexes.DeleteAllItems();
    HTREEITEM chosen = 0;
    for (std::size_t group = 0; group < m_groups.size(); ++group) {
        const HTREEITEM parent =
            group == 0 ? 0 : m_indexes.InsertItem(m_groups[group].name, 0, Place{group, std::nullopt});
        for (std::size_t entry = 0; entry < m_groups[group].entries.size(); ++entry) {
            const IndexEntry& index = m_groups[group].entries[entry];
            const HTREEITEM item =
                m_indexes.InsertItem(Format("(%6s) %s", index.code, index.name), parent, Place{group, entry});
            if (selected && selected->group == group && selected->entry == entry)
                chosen = item;
        }
        if (parent) {
            m_indexes.Expand(parent);
            if (selected && selected->group == group && !selected->entry)
                chosen = parent;
        }
    }
    if (chosen)
        m_indexes.SelectItem(chosen, false);
}

// Returned as a copy, so the place stays usable after Fill has deleted the items that held it.
std::optional<CDialog_SetHZ::Place> CDialog_SetHZ::SelectedPlace() const
{
    const Place* place = m_indexes.GetSelectedData<Place>();
    return place ? std::optional(*place) : std::nullopt;
}

bool CDialog_SetHZ::AddSelected()
{
    const ClassType* type = m_classes.GetSelectedData<ClassType>();
    if (!type || !IsChoosableClass(*type))
        return false;
    // A class may be the source of one index only, across all groups and not just the selected
    // one.
    for (const Group& group : m_groups) {
        if (std::ranges::any_of(group.entries,
                                [&](const IndexEntry& entry) { return IsSameClass(entry.source, *type); }))
            return false;
    }
    const auto catalogue = Catalogue();
    const VQINDEX_ClassTable* source = catalogue->FindClassDocumentTable(*type);
    if (!source)
        return false;
    // The entry starts with copies of the class's values, which can then be changed without
    // touching the class. The code taken over is cut to 8, while EditParameters allows 14.
    IndexEntry added{.name = std::string(CutText(source->name, kLongestName)),
                     .code = std::string(CutText(source->code, kLongestTakenCode)),
                     .source = *type,
                     .calcSet = source->calcSet};
    Place place{0, std::nullopt};
    // With the second entry of a group selected (index 1) the new one goes in at 2; with a heading
    // selected it goes to the group's end, and with nothing selected to the end of group 0. The
    // index is thus at most the size, as insert requires.
    if (const auto selected = SelectedPlace()) {
        place.group = selected->group;
        place.entry = selected->entry ? *selected->entry + 1 : m_groups[selected->group].entries.size();
    } else {
        place.entry = m_groups[0].entries.size();
    }
    auto& entries = m_groups[place.group].entries;
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(*place.entry), std::move(added));
    Fill(place);
    return true;
}

void CDialog_SetHZ::DeleteSelected()
{
    const auto place = SelectedPlace();
    if (!place)
        return;
    // A heading takes all its entries with it, hence the question; a single entry goes without
    // one.
    if (!place->entry) {
        if (place->group > 0 && AskYesNo(this, Format(ClassText("确信删除“%s”吗?(Y/N)"), m_groups[place->group].name),
                                         ClassText("删除子分类"))) {
            m_groups.erase(m_groups.begin() + static_cast<std::ptrdiff_t>(place->group));
            Fill(std::nullopt);
        }
        return;
    }
    auto& entries = m_groups[place->group].entries;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(*place->entry));
    Place next = *place;
    // Removing index 2 of three leaves two entries, and min(2, 1) selects the new last one;
    // removing index 0 selects the entry that moved up. An emptied group is handled first, since
    // size() - 1 would wrap round at zero.
    if (entries.empty())
        next.entry.reset();
    else
        next.entry = std::min(*place->entry, entries.size() - 1);
    Fill(next);
}

void CDialog_SetHZ::EditParameters()
{
    const auto place = SelectedPlace();
    if (!place || !place->entry)
        return;
    IndexEntry& entry = m_groups[place->group].entries[*place->entry];
    CDialog_SetIndexCalcSet dialog(entry.name, entry.code, entry.calcSet, true);
    if (dialog.DoModal(this) != IDOK)
        return;
    // A code used elsewhere only brings a warning. Nothing has been written to the entry yet, so
    // any answer but yes drops the edits.
    if (const std::string other = IndexWithCode(dialog.code, entry.source);
        !other.empty() && VQMessageBox(this, Format(ClassText("代码重复:\n\n %s\n\n\t继续吗?(Y/N)"), other),
                                       ClassText("警告"), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    entry.name = CutText(dialog.name, kLongestName);
    entry.code = CutText(dialog.code, kLongestCode);
    entry.calcSet = dialog.settings;
    Fill(place);
}

void CDialog_SetHZ::NewGroup()
{
    if (const auto name = VQDialogSetName(this, ClassText("建立子分类"), ClassText("新建子类"));
        name && !name->empty()) {
        m_groups.push_back({*name, {}, {}});
        Fill(Place{m_groups.size() - 1, std::nullopt});
    }
}

bool EditBlockIndexes(CPimStockClass& document, CWnd* parent)
{
    const ClassType type = document.info.own.type;
    CDialog_SetHZ dialog(document.info);
    CPimStockClass* edited = nullptr;
    // The document is looked up anew by its type, as it may have been removed or replaced while
    // the dialog was open. From here on only `edited` is used, not `document`.
    if (dialog.DoModal(parent) != IDOK || !(edited = Classes().FindClassDocument(type)) || edited->IsBuiltIn())
        return false;
    // The live calculation is paused while the entries change, and started again only after the
    // commit and the opening of its data.
    PauseCustomIndex();
    dialog.ApplyTo(edited->info);
    edited->Commit();
    Classes().Trees().SetSelectItem(nullptr, type);
    OpenCustomIndexData(Market::MI, 1);
    StartCustomIndex(-1, 0, Classes().Settings().dynIndexFlags);
    return true;
}

void CDialog_SetHZ::ApplyTo(VQINDEX_ClassInfo& info) const
{
    info.own.indexes = m_groups[0].entries;
    std::vector<VQINDEX_ClassTable> kept;
    // Tables are carried over in the order of the groups, so a deleted group's table disappears
    // here. Copying the whole table keeps the fields that this dialog does not edit.
    for (std::size_t group = 1; group < m_groups.size(); ++group) {
        const auto existing = std::ranges::find_if(info.classes, [&](const VQINDEX_ClassTable& table) {
            return IsSameClass(table.type, m_groups[group].type);
        });
        if (existing != info.classes.end())
            kept.push_back(*existing);
    }
    info.classes = std::move(kept);
    // The second pass looks in the reduced list and adds a table where a group has none. `target`
    // is fetched anew for each group, since adding may move the tables in memory.
    for (std::size_t group = 1; group < m_groups.size(); ++group) {
        auto table = std::ranges::find_if(
            info.classes, [&](const VQINDEX_ClassTable& held) { return IsSameClass(held.type, m_groups[group].type); });
        VQINDEX_ClassTable* target = table != info.classes.end() ? &*table : info.AddClassTable(m_groups[group].name);
        if (!target)
            break;
        target->name = m_groups[group].name;
        target->indexes = m_groups[group].entries;
        target->changed = Clock::Today();
    }
}

}  // namespace tt::quotes
