/*
 * One dialog edits both combinations and class indexes, with a tree of classes on one side and the
 * chosen sources on the other. `SetDefinition` copies a class table into the dialog's fields, the
 * controls change those copies, and after acceptance `ApplyDefinition` writes them into the
 * document and commits it. The sources are the first `sourceCount` entries of a fixed array; the
 * member list is rebuilt from them after each change. Cancelling thus leaves the document
 * untouched.
 */
#include "quotes/hub/classes/views/combination/DialogSetCombination.h"

#include "base/Format.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/classes/documents/StockClass.h"
#include "quotes/hub/classes/views/combination/DialogSelectMarket.h"
#include "quotes/hub/classes/views/indexes/DialogSetIndexCalcSet.h"

namespace tt::quotes {
namespace {

constexpr int kLongestName = 16;
constexpr std::uint32_t kTreeOptions = ClassTree::NoCombinations;

}  // namespace

CDialog_SetCombination::CDialog_SetCombination()
    : CVQDialog(ClassText("设置组合品种")), combination(DefaultCombination())
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
    SetButtons("(&O)确定", "(&C)取消");
}

void CDialog_SetCombination::SetDefinition(std::int32_t kind, const VQINDEX_ClassTable& table, bool isNew)
{
    m_kind = kind;
    m_new = isNew;
    name = table.name;
    code = table.code;
    description = table.description;
    flags = table.flags;
    calcSet = table.calcSet;
    // A table without a combination gets an empty one, which replaces the default set by the
    // constructor.
    combination = table.combination.value_or(VQINDEX_CombinationSet{});
    // The count is used as the end of ranges over the fixed array, so a value outside it must not
    // get in.
    combination.sourceCount = std::clamp(combination.sourceCount, 0, VQINDEX_CombinationSet::kMostSources);
    m_inMenu = (flags & ClassFlag::InMenu) != 0;
}

// A changed index with code "880001" and name "X" has a title ending in "(880001)X"; without a
// code only the name follows.
std::string CDialog_SetCombination::Title() const
{
    if (IsCombination())
        return m_new ? ClassText("新建组合品种") : Format("%s - %s", ClassText("修改组合品种"), name);
    if (m_new)
        return ClassText("新建分类指数");
    return code.empty() ? Format("%s - %s", ClassText("修改分类指数"), name)
                        : Format("%s - (%s)%s", ClassText("修改分类指数"), code, name);
}

void CDialog_SetCombination::OnInitDialog(Form& form)
{
    SetWindowText(Title());
    using Operation = VQINDEX_CombinationSet::Operation;
    const bool combines = IsCombination();
    FormRow& naming = form.Row(ClassText(combines ? "组合名称:" : "指数名称:"));
    // The condition is false just for a new combination, whose name is therefore shown but cannot
    // be changed here.
    naming.Edit(&name, kLongestName).EnabledIf([this] { return !(IsCombination() && m_new); });
    if (combines) {
        naming.Check(ClassText("在分类菜单中显示"), &m_inMenu);
    } else {
        naming.Button(ClassText("指数计算参数"), [this] {
            // The parameter dialog works on its own values, and only its OK brings code and
            // settings back. They still reach the document only through `ApplyDefinition`.
            CDialog_SetIndexCalcSet dialog(name, code, calcSet, false);
            if (dialog.DoModal(this) == IDOK) {
                code = dialog.code;
                calcSet = dialog.settings;
            }
        });
    }

    form.Column().Row().Window(m_tree, {220, 300});
    Form& buttons = form.Column();
    buttons.Row().Button(ClassText("增加 >"), [this] { AddSelected(); }).EnabledIf([this] {
        return TreeClass() != nullptr;
    });
    buttons.Row().Button(ClassText("删除 <"), [this] { RemoveSelected(); });
    form.Column().Row().Window(m_members, {200, 300});

    Form& modes = form.Group("");
    modes.Row().Radio(ClassText("所选分类之和"), &combination.operation, Operation::Union);
    modes.Row().Radio(ClassText("所选分类都包含的品种"), &combination.operation, Operation::InAll);
    modes.Row().Radio(ClassText("排出都包含的品种"), &combination.operation, Operation::InOnlyOne);
    // Evaluated through the dialog's current state, so the base class controls follow the radio
    // buttons.
    const auto fromBase = [this] { return combination.operation == VQINDEX_CombinationSet::BaseWithout; };
    modes.Row()
        .Radio(ClassText("从下面分类中排"), &combination.operation, Operation::BaseWithout)
        .Label([this] { return FindClassName(combination.baseClass).value_or(""); })
        .EnabledIf(fromBase)
        .Button(ClassText("更改"), [this] { ChooseBaseClass(); })
        .EnabledIf(fromBase)
        .Label([this] { return MarketNames(combination.baseClass.selectedMarkets); })
        .EnabledIf(fromBase)
        .Button(ClassText("更改"), [this] { ChooseMarkets(combination.baseClass); })
        .EnabledIf(fromBase);

    m_members.SetHeadDef<MemberRow>(
        {{ClassText("证券类型"), 108, &MemberRow::name}, {ClassText("市场"), 56, &MemberRow::markets}});
    m_members.onSelect = [this](int line) {
        if (const MemberRow* row = m_members.GetItemData<MemberRow>(line))
            SelectClassItem(row->type, &m_tree);
    };
    m_members.onActivate = [this](int line) {
        const MemberRow* row = m_members.GetItemData<MemberRow>(line);
        if (!row)
            return;
        // The row holds a copy of the class, so the entry to change has to be found in the array
        // itself. `FillMembers` then replaces the rows, after which `row` must not be used.
        const auto member =
            std::find(combination.sources.begin(), combination.sources.begin() + combination.sourceCount, row->type);
        if (member != combination.sources.begin() + combination.sourceCount) {
            ChooseMarkets(*member);
            FillMembers();
        }
    };
    // The tree opens on the first source, or without a preset selection when there is none.
    FillClassTree(combination.sourceCount > 0 ? &combination.sources[0] : nullptr, m_tree, kTreeOptions);
    m_tree.onChange = [this] { UpdateData(); };
    m_tree.onActivate = [this](HTREEITEM) { AddSelected(); };
    FillMembers();
}

const ClassType* CDialog_SetCombination::TreeClass() const
{
    const ClassType* type = m_tree.GetSelectedData<ClassType>();
    return type && IsChoosableClass(*type) ? type : nullptr;
}

bool CDialog_SetCombination::AddSelected()
{
    const ClassType* type = TreeClass();
    // Entries past `sourceCount` are blank and must not take part in the search for duplicates. A
    // heading, a full array or a class already present adds nothing.
    const auto members = std::span(combination.sources).first(combination.sourceCount);
    if (!type || combination.sourceCount >= VQINDEX_CombinationSet::kMostSources ||
        std::ranges::find(members, *type) != members.end())
        return false;
    combination.sources[combination.sourceCount++] = *type;
    FillMembers();
    return true;
}

void CDialog_SetCombination::RemoveSelected()
{
    const MemberRow* row = m_members.GetSelectedData<MemberRow>();
    if (!row)
        return;
    const auto end = combination.sources.begin() + combination.sourceCount;
    const auto member = std::find(combination.sources.begin(), end, row->type);
    if (member == end)
        return;
    // Closes the gap so that the members stay contiguous: removing B from A, B, C leaves A, C. The
    // freed last entry is then blanked and the count falls from 3 to 2.
    std::move(member + 1, end, member);
    combination.sources[--combination.sourceCount] = {};
    FillMembers();
}

void CDialog_SetCombination::FillMembers()
{
    std::vector<MemberRow> rows;
    for (const ClassType& type : std::span(combination.sources).first(combination.sourceCount))
        rows.push_back({ShownClassName(type), MarketNames(type.selectedMarkets), type});
    m_members.SetListData(std::move(rows));
    UpdateData();
}

// Changes the class in place, so `type` must refer to the entry in `combination`, not to a row's
// copy. Callers that show the markets in the member list have to refill it.
void CDialog_SetCombination::ChooseMarkets(ClassType& type)
{
    // A class that names no markets of its own may be taken from any.
    constexpr std::uint32_t kAnyMarket = 0xFFFF;
    // 0xFFFF sets the bits of all 16 markets for which the dialog has boxes.
    CDialog_SelectMarket dialog(type.markets != 0 ? type.markets : kAnyMarket, type.selectedMarkets);
    if (dialog.DoModal(this) == IDOK) {
        type.selectedMarkets = dialog.Selected();
        UpdateData();
    }
}

void CDialog_SetCombination::ChooseBaseClass()
{
    // Cancelling returns nothing and keeps the base class with its markets; a choice replaces
    // both.
    if (const auto chosen = SelectClassTypeDialog(&combination.baseClass, ClassText("选择类型"), 0)) {
        combination.baseClass = *chosen;
        UpdateData();
    }
}

// The document's own table and those of its subclasses differ in their names: a subclass is
// renamed by writing its table, the document through `RenameVQDocument`. Call it after the dialog
// was accepted, as `OnOK` completes `flags`.
void ApplyDefinition(CPimStockClass& document, const ClassType& type, const CDialog_SetCombination& dialog)
{
    VQINDEX_ClassTable& table = document.info.FindClassTable(type);
    // Decided before the commit, so that `table` is not needed after it. An empty name leaves the
    // document's name as it is.
    const bool renamed = &table == &document.info.own && dialog.name != table.name && !dialog.name.empty();
    if (&table != &document.info.own)
        table.name = dialog.name;
    table.code = dialog.code;
    table.description = dialog.description;
    table.flags = dialog.flags;
    // The document keeps its flags a second time outside its own table, and both must agree.
    if (&table == &document.info.own)
        document.info.flags = dialog.flags;
    table.calcSet = dialog.calcSet;
    table.combination = dialog.combination;
    table.changed = Clock::Today();
    document.Commit();
    if (renamed)
        document.RenameVQDocument(dialog.name);
}

bool CDialog_SetCombination::OnOK()
{
    // Only the menu bit is replaced; the other flags pass through as `SetDefinition` received
    // them. An index has no such check box, so its bit keeps its value.
    flags = m_inMenu ? flags | ClassFlag::InMenu : flags & ~ClassFlag::InMenu;
    return true;
}

}  // namespace tt::quotes
