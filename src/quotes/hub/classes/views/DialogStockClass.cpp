/*
 * A modal picker shows the class tree, starts on a given class and hands back the one that was
 * accepted. The tree is filled and kept current by `ClassTrees`, so a list created from the
 * buttons can be selected in it at once. The selection stays in the tree until `OnOK` copies it
 * into `m_type`; cancelling leaves the starting class there.
 */
#include "quotes/hub/classes/views/DialogStockClass.h"

#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

// A null pointer and a class with a null id both fall back to the default class, so `m_type` can
// be passed to the tree as its selection in either case.
CDialog_StockClass::CDialog_StockClass(const ClassType* current, std::string_view title, int mode)
    : CVQDialog(title.empty() ? ClassText("选择类型") : std::string(title)),
      m_type(current && !current->id.IsNull() ? *current : ClassType{SystemClassId(1), SystemClassPosition(2)}),
      m_withCombinations(mode == 0)
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
}

void CDialog_StockClass::OnInitDialog(Form& form)
{
    form.Row().Window(m_tree, {400, 340}).Focus();
    Classes().Trees().CreateClassDocumentTree(m_tree, &m_type,
                                              m_withCombinations ? ClassTree::WithVisited : ClassTree::NoCombinations);
    m_tree.onChange = [this] { UpdateData(); };
    m_tree.onActivate = [this](HTREEITEM) { Accept(); };
    m_tree.onContextMenu = [this](HTREEITEM, CPoint) { Classes().Trees().OnClassTreeRclick(&m_tree); };
}

void CDialog_StockClass::OnInitButtons(FormRow& row)
{
    if (const DataMode role = DataService().Setup().mode; role == DataMode::Terminal || role == DataMode::DataServer) {
        row.Button("新建自选", [this] { CreateList(ClassKind::SelfSelected); });
        if (m_withCombinations)
            row.Button("新建组合", [this] { CreateList(ClassKind::Combination); });
    }
    row.Stretch();
    row.Button("(&O)确定", [this] { Accept(); }).EnabledIf([this] { return Selected() != nullptr; });
    row.Button("(&C)取消", [this] { Reject(); });
}

bool CDialog_StockClass::OnOK()
{
    // A double click calls `Accept` without passing the button's `EnabledIf`, so the selection is
    // checked again here. On a heading the result is false and `m_type` stays as it was.
    const ClassType* selected = Selected();
    if (selected)
        m_type = *selected;
    return selected != nullptr;
}

const ClassType* CDialog_StockClass::Selected() const
{
    const ClassType* type = m_tree.GetSelectedData<ClassType>();
    return type && IsChoosableClass(*type) ? type : nullptr;
}

void CDialog_StockClass::CreateList(std::int32_t kind)
{
    // A list that is made here is there to be filled by the caller, so it starts empty.
    const auto preset = kind == ClassKind::SelfSelected ? [](VQINDEX_ClassInfo&) {} : CPimStockClass::Preset();
    // Without a created document the tree keeps its selection.
    if (const CPimStockClass* created = CPimStockClass::Create(kind, {}, this, preset))
        Classes().Trees().SetSelectItem(&m_tree, created->info.own.type);
}

}  // namespace tt::quotes
