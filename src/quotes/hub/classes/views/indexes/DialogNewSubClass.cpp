/*
 * Edits one class of a document, new or existing, together with its place in the class tree. The
 * constructor copies the fields and builds an outline of the document's classes; the arrow buttons
 * move the edited row in that outline, and the tree is redrawn from it. OnOK turns the outline
 * into a renumbered list, and ApplyTo writes that list and the fields into the document. ApplyTo
 * therefore needs a successful OnOK, and the dialog may be opened only when CanOpen is true.
 */
#include "quotes/hub/classes/views/indexes/DialogNewSubClass.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/classes/model/IndexCalcSettings.h"
#include "quotes/hub/classes/views/indexes/DialogSetIndexCalcSet.h"

namespace tt::quotes {
namespace {

constexpr int kLongestName = 64, kLongestCode = 16;
constexpr CSize kTreeSize{240, 220};

std::string TitleOf(const VQINDEX_ClassTable& table, bool modify)
{
    if (!modify)
        return ClassText("新建子分类");
    return table.code.empty() ? Format("%s - %s", ClassText("修改子分类"), table.name)
                              : Format("%s - (%s)%s", ClassText("修改子分类"), table.code, table.name);
}

std::string Label(std::string_view code, std::string_view name)
{
    return code.empty() ? std::string(name) : Format("(%s)%s", code, name);
}

// Empty only for a new class, when NewSubClassTreeCode finds no tree code for it.
std::optional<SubClassOutline> OutlineOf(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table, bool modify)
{
    if (modify)
        return SubClassOutline(info, table.type.position);
    const std::optional<std::uint32_t> treeCode = NewSubClassTreeCode(info, table);
    if (!treeCode)
        return std::nullopt;
    // A new number, so that nothing that named a class deleted before finds this one.
    std::int32_t id = 0;
    // Classes at positions 1, 2 and 5 give 6, not the free 3; a document without classes gives 1.
    for (const VQINDEX_ClassTable& other : info.classes)
        id = std::max(id, other.type.position);
    return SubClassOutline(info, id + 1, OutlineRow{id + 1, *treeCode, {}, ClassText("新建子类")});
}

}  // namespace

CDialog_NewSubClass::CDialog_NewSubClass(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table, bool modify)
    : CVQDialog(TitleOf(table, modify)), name(modify ? table.name : ClassText("新建子类")),
      code(modify ? table.code : std::string()), settings(modify ? table.calcSet : VQINDEX_CalcSet{}),
      inMenu(!modify || (table.flags & ClassFlag::InMenu) != 0),
      m_prefix(ClassText(modify ? "修改==>> " : "新建==>> ")), m_rootText(Label(info.own.code, info.Name())),
      m_outline(OutlineOf(info, table, modify))
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
    SetButtons("(&O)确定", "(&C)取消");
    ValidateIndexCalcSettings(settings);
    // A stored level outside the range is brought to its nearest end. EditedLevel counts from 1
    // and `level` from 0, so a new class on the top level starts at 0.
    if (m_outline)
        level = modify ? std::clamp(table.level, 0, static_cast<int>(kClassLevels) - 1) : m_outline->EditedLevel() - 1;
}

void CDialog_NewSubClass::OnInitDialog(Form& form)
{
    Form& fields = form.Column();
    // Name and code are copied into the outline's row at each change, because the tree takes its
    // texts from there and not from the fields.
    const auto renamed = [this] {
        m_outline->EditedRow().name = name;
        m_outline->EditedRow().code = code;
        FillTree();
    };
    fields.Row(ClassText("子分类名称:")).Edit(&name, kLongestName).OnChange(renamed).Focus();
    fields.Row(ClassText("分类树种的显示位置:"))
        .Combo({ClassText("一级"), ClassText("二级"), ClassText("三级"), ClassText("四级")}, &level);
    fields.Row().Check(ClassText("在分类菜单中显示"), &inMenu);
    fields.Row(ClassText("指数编码:"))
        .Edit(&code, kLongestCode)
        .OnChange(renamed)
        .Width(80)
        .Label(ClassText("(5位码如:55001)"));
    DescribeIndexCalcSet(fields.Group(ClassText("计算指数参数")), settings, m_weight, m_dividends, m_rights);

    Form& place = form.Column();
    place.Row().Window(m_tree, kTreeSize);
    const auto twoOrMore = [this] { return m_outline->Rows().size() >= 2; };
    place.Row()
        .Stretch()
        .Button("▲", [this] { MoveUp(); })
        .EnabledIf(twoOrMore)
        .Button("▼", [this] { MoveDown(); })
        .EnabledIf(twoOrMore)
        .Button("↘", [this] { MoveIn(); })
        .Button("↖", [this] { MoveOut(); });
    FillTree();
}

std::string CDialog_NewSubClass::RowText(std::size_t row) const
{
    const OutlineRow& shown = m_outline->Rows()[row];
    // Compared by address, as both refer to rows of the same outline; two classes with equal names
    // are still told apart.
    if (&shown == &m_outline->EditedRow())
        return m_prefix + Label(shown.code, shown.name);
    return Label(shown.code, shown.name);
}

void CDialog_NewSubClass::FillTree()
{
    // The moves are public and may be called before the window exists; the outline then changes
    // without a redraw.
    if (!m_tree.GetSafeHwnd())
        return;
    m_tree.DeleteAllItems();
    const HTREEITEM root = m_tree.InsertItem(m_rootText);
    HTREEITEM edited = 0;
    // The lambda receives itself as `self` to recurse. Each item keeps its row index as data, and
    // children go in before Expand so that there is something to open.
    const auto insert = [&](const auto& self, const std::vector<SubClassOutline::Node>& nodes,
                            HTREEITEM parent) -> void {
        for (const SubClassOutline::Node& node : nodes) {
            const HTREEITEM item = m_tree.InsertItem(RowText(node.row), parent, node.row);
            if (&m_outline->Rows()[node.row] == &m_outline->EditedRow())
                edited = item;
            self(self, node.children, item);
            m_tree.Expand(item);
        }
    };
    insert(insert, m_outline->Roots(), root);
    m_tree.Expand(root);
    m_tree.SelectItem(edited, false);
}

void CDialog_NewSubClass::Moved(bool moved)
{
    if (!moved)
        return;
    // The trees show the class where it now lies, unless the user chooses otherwise.
    level = m_outline->EditedLevel() - 1;
    FillTree();
    UpdateData();
}

void CDialog_NewSubClass::MoveUp()
{
    Moved(m_outline->Rows().size() >= 2 && m_outline->MoveUp());
}

void CDialog_NewSubClass::MoveDown()
{
    Moved(m_outline->Rows().size() >= 2 && m_outline->MoveDown());
}

void CDialog_NewSubClass::MoveIn()
{
    Moved(m_outline->MoveIn());
}

void CDialog_NewSubClass::MoveOut()
{
    Moved(m_outline->MoveOut());
}

bool CDialog_NewSubClass::OnOK()
{
    TakeIndexChoices(settings, m_weight, m_dividends, m_rights);
    // 50 and 10000 are still accepted; 49 or 10001 is replaced by the default without a message
    // and does not keep the dialog open.
    if (settings.baseValue < 50 || settings.baseValue > 10000)
        settings.baseValue = VQINDEX_CalcSet{}.baseValue;
    if (name.empty() || !CheckIndexDates(settings, this))
        return false;
    // Renumbering fails when one level holds too many classes. As this is found before the dialog
    // closes, the user can still move the class elsewhere.
    std::optional<std::vector<OutlineRow>> renumbered = m_outline->Renumbered();
    if (!renumbered) {
        VQMessageBox(this, ClassText("同一级的子分类太多，不能再排。"), ClassText("错误"), MB_ICONERROR);
        return false;
    }
    m_renumbered = std::move(*renumbered);
    return true;
}

std::optional<std::int32_t> CDialog_NewSubClass::ApplyTo(VQINDEX_ClassInfo& info) const
{
    const std::int32_t id = m_outline->EditedRow().id;
    if (!ApplySubClassOutline(info, m_renumbered))
        return std::nullopt;
    // Looked up only after the outline has been applied, since a new class has no table before.
    // The document's own table as the answer means that the class was not found, and it must not
    // be overwritten.
    VQINDEX_ClassTable& table = info.FindClassTable(ClassType{info.Id(), id});
    if (&table == &info.own)
        return std::nullopt;
    table.name = name;
    table.code = code;
    table.level = level;
    table.flags = inMenu ? table.flags | ClassFlag::InMenu : table.flags & ~ClassFlag::InMenu;
    table.calcSet = settings;
    table.changed = Clock::Today();
    return id;
}

}  // namespace tt::quotes
