/*
 * Runs the manager of the user's lists: a tree selects a class document, and the member list, the
 * remark and the state of the buttons follow from it. A change of selection goes through
 * OnTreeChanged, which reloads the right side, while the member list reports its current row back
 * through SetRemark. Handlers look the document up from the tree selection instead of keeping it,
 * and do so again after a question or name dialog. Edits to documents apply at once; cancelling
 * restores only the order of the lists. Confirming records the shown list and adds the security
 * the dialog was opened for.
 */
#include "quotes/hub/classes/views/selfstocks/DialogSelfStocks.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/classes/ClassResource.h"

namespace tt::quotes {
namespace {

/// The trees of the manager: the user's lists only, or also investments and combinations. Built-in ones never.
constexpr std::uint32_t kAddingTree = 0x7FFFEFFF, kManagingTree = 0x7FFFEFDE;
constexpr CSize kTreeSize{180, 330}, kListSize{440, 250}, kRemarkSize{440, 60};

}  // namespace

CDialog_SelfStocks::CDialog_SelfStocks(const ClassType* current, const stock_hq* quote)
    : CVQDialog(ClassText("自选品种管理器"))
{
    RegisterLanguageKeyID(ClassTextGroup::Words);
    SetButtons("(&O)确定", "(&C)取消");
    // A class with a null id names no list, so it is treated like no class at all and OnInitDialog
    // picks the first list instead.
    if (current && !current->id.IsNull())
        m_preset = *current;
    // A security that today's table lacks is not offered for adding.
    if (quote && SearchCode(quote->code.view(), quote->market.view())) {
        m_adding = VQSTOCKCODETABLE_SAVE{quote->code.view(), quote->market.view()};
        m_addingTitle = Format(ClassText("将“%s %s”加入自选"), quote->code.view(), quote->name.view());
    }
    m_list.dropLastColumn = true;
    m_list.remarkTarget = [this](const IndexListRow* row, CPimStockClass* document) { SetRemark(row, document); };
    m_list.onEdited = [this] { UpdateData(); };
}

CDialog_SelfStocks::~CDialog_SelfStocks() = default;

void CDialog_SelfStocks::OnInitDialog(Form& form)
{
    if (m_adding)
        SetWindowText(m_addingTitle);
    const auto shown = [this] { return ShownClass() != nullptr; };
    const auto isKind = [this](std::int32_t kind) { return [this, kind] { return ShownKind() == kind; }; };
    // Moving members by hand is offered for self-selected lists only. ShownKind() alone would do
    // for the kind, but ShownClass() also demands that the class can be chosen.
    const auto orderable = [this] { return ShownClass() && ShownKind() == ClassKind::SelfSelected; };

    Form& documents = form.Column();
    documents.Row().Label(ClassText("自选品种分类:"));
    documents.Row().Window(m_tree, kTreeSize);
    documents.Row()
        .Button("↑", [this] { MoveDocument(-1); })
        .EnabledIf(shown)
        .Button("↓", [this] { MoveDocument(1); })
        .EnabledIf(shown)
        .Button(ClassText("新建"), [this] { NewDocument(); })
        .Button(ClassText("改名"), [this] { RenameDocument(); })
        .EnabledIf(shown)
        .Button(ClassText("删除"), [this] { DeleteDocument(); })
        .EnabledIf(shown);

    Form& members = form.Column();
    members.Row().Edit(&m_className).ReadOnly();
    members.Row().Window(m_list, kListSize);
    members.Row()
        .Button(ClassText("设置"), [this] { m_list.SetStocks(); })
        .EnabledIf([this] { return ShownClass() && ShownKind() != ClassKind::Investment; })
        .Button(ClassText("增加"), [this] { m_list.AddHolding(); })
        .VisibleIf(isKind(ClassKind::Investment))
        .Button(ClassText("删除"), [this] { m_list.DeleteRows(); })
        .EnabledIf(shown)
        .VisibleIf([this] { return ShownKind() != ClassKind::Combination; })
        .Button(ClassText("清空"), [this] { ClearMembers(); })
        .EnabledIf(shown)
        .VisibleIf(isKind(ClassKind::SelfSelected))
        .Button(ClassText("修改"), [this] { m_list.EditHolding(); })
        .VisibleIf(isKind(ClassKind::Investment))
        .Button("↑", [this] { MoveMember(-1); })
        .EnabledIf(orderable)
        .Button("↓", [this] { MoveMember(1); })
        .EnabledIf(orderable);
    members.Row().Label([this] { return m_remarkTitle; });
    members.Row().TextBox(&m_remarkText, kRemarkSize).ReadOnly();
    members.Row()
        .Stretch()
        .Button(ClassText("(&E)编辑"), [this] { m_list.EditRemark(); })
        .EnabledIf([this] { return m_hasRemarkRow && m_remarkDocument && !m_remarkDocument->IsBuiltIn(); })
        .Button(ClassText("(&K)清空"), [this] { ClearRemark(); })
        .EnabledIf([this] {
            return m_hasRemarkRow && m_remarkDocument && !m_remarkDocument->IsBuiltIn() && m_remarkRow.remarkKey != 0;
        });

    m_tree.onChange = [this] { OnTreeChanged(); };
    Classes().Trees().CreateClassDocumentTree(m_tree, m_preset ? &*m_preset : nullptr,
                                              m_adding ? kAddingTree : kManagingTree);
    // The roots only group the lists, so the search goes one level down and stops at the first
    // root that has a child. With no list at all, nothing is selected here.
    if (!m_preset) {
        // The first list, if there is one.
        for (const HTREEITEM root : m_tree.GetChildren()) {
            if (const auto lists = m_tree.GetChildren(root); !lists.empty()) {
                m_tree.SelectItem(lists.front(), false);
                break;
            }
        }
    }
    // OnCancel replays this order, so it is recorded before the user can move anything.
    for (CVQDocument* document : GetVQDocuments(kClassFileGroup))
        m_startingOrder.push_back(document);
    OnTreeChanged();
}

void CDialog_SelfStocks::OnDestroy()
{
    Classes().Trees().RemoveClassTree(m_tree);
    CVQDialog::OnDestroy();
}

const ClassType* CDialog_SelfStocks::ShownClass() const
{
    const ClassType* type = m_tree.GetSelectedData<ClassType>();
    // A selected node counts as shown only if it can be chosen and has a document; a root or a
    // stale entry gives null. Callers can therefore use ShownDocument() without a further check
    // once this is not null.
    return type && IsChoosableClass(*type) && Classes().FindClassDocument(*type) ? type : nullptr;
}

CPimStockClass* CDialog_SelfStocks::ShownDocument() const
{
    const ClassType* type = ShownClass();
    return type ? Classes().FindClassDocument(*type) : nullptr;
}

std::int32_t CDialog_SelfStocks::ShownKind() const
{
    const CPimStockClass* document = ShownDocument();
    // -1 stands for no document, so the comparisons with a kind in OnInitDialog fail when nothing
    // is shown.
    return document ? document->info.kind : -1;
}

std::int32_t CDialog_SelfStocks::SelectedKind() const
{
    const ClassType* type = m_tree.GetSelectedData<ClassType>();
    if (!type)
        return ClassKind::SelfSelected;
    // Unlike ShownKind, this also answers for a root: its id is null and its position holds the
    // kind of the lists below it. NewDocument thus creates the right kind even under a root
    // without lists.
    if (type->id.IsNull())
        return type->position;
    const CPimStockClass* document = Classes().FindClassDocument(*type);
    return document ? document->info.kind : ClassKind::SelfSelected;
}

void CDialog_SelfStocks::OnTreeChanged()
{
    // Comes first because m_remarkDocument still points to the former list's document, which
    // DeleteDocument may just have deleted.
    SetRemark(nullptr, nullptr);
    if (const ClassType* type = ShownClass()) {
        m_list.SetTable(*type);
        m_list.LoadMembers();
        m_className = ShownDocument()->info.Name();
    } else {
        m_list.SetTable({});
        m_list.Clear();
        m_className.clear();
    }
    UpdateData();
}

void CDialog_SelfStocks::SetRemark(const IndexListRow* row, CPimStockClass* document)
{
    m_remarkDocument = document;
    m_hasRemarkRow = row && document;
    // The row is copied, so ClearRemark does not depend on the list keeping its own row in place.
    m_remarkRow = m_hasRemarkRow ? *row : IndexListRow();
    m_remarkTitle =
        m_hasRemarkRow ? Format("[%s %s]%s", row->code, row->name, ClassText("入选说明")) : ClassText("入选说明");
    m_remarkText = m_hasRemarkRow ? std::string(document->info.GetRemarkText(row->remarkKey)) : std::string();
    UpdateData();
}

void CDialog_SelfStocks::NewDocument()
{
    const std::int32_t selected = SelectedKind();
    // Combinations and investments beget their own kind; a selection of any other kind leads to a
    // self-selected list.
    const std::int32_t kind =
        selected == ClassKind::Combination || selected == ClassKind::Investment ? selected : ClassKind::SelfSelected;
    const auto preset = kind == ClassKind::Combination ? CPimStockClass::Preset() : [](VQINDEX_ClassInfo&) {};
    if (const CPimStockClass* created = CPimStockClass::Create(kind, {}, this, preset)) {
        Classes().Trees().SetSelectItem(&m_tree, created->info.own.type);
        OnTreeChanged();
    }
}

void CDialog_SelfStocks::RenameDocument()
{
    CPimStockClass* document = ShownDocument();
    if (!document)
        return;
    const auto name = VQDialogSetName(this, ClassText("修改名称"), document->info.Name());
    // The document is looked up again because it may have gone while the name dialog was open. An
    // unchanged name ends here too, without a rename.
    if (!name || *name == document->info.Name() || !(document = ShownDocument()))
        return;
    if (!document->RenameVQDocument(*name)) {
        VQMessageBox(this, Format(ClassText("无法改名为“%s”。"), *name), ClassText("信息"), MB_OK | MB_ICONWARNING);
        return;
    }
    m_className = document->info.Name();
    UpdateData();
}

void CDialog_SelfStocks::DeleteDocument()
{
    CPimStockClass* document = ShownDocument();
    if (!document ||
        !AskYesNo(this, Format(ClassText("确信删除“%s”吗(Y/N)?"), document->info.Name()), ClassText("信息")))
        return;
    if ((document = ShownDocument())) {
        // Must precede the deletion: a document created later could get the same address, and
        // OnCancel would then take it for the old one.
        std::erase(m_startingOrder, document);
        document->DeleteVQDocumentFile();
    }
    OnTreeChanged();
}

void CDialog_SelfStocks::MoveDocument(int step)
{
    // Among the documents of its kind: the buttons never carry one out of its root.
    CPimStockClass* document = ShownDocument();
    if (!document)
        return;
    std::vector<CVQDocument*> siblings;
    for (CVQDocument* other : GetVQDocuments(kClassFileGroup)) {
        const auto* list = dynamic_cast<CPimStockClass*>(other);
        if (list && list->info.kind == document->info.kind)
            siblings.push_back(other);
    }
    const auto place = std::ranges::find(siblings, document) - siblings.begin();
    const auto to = place + step;
    if (to < 0 || to >= std::ssize(siblings))
        return;
    // The move is expressed as the document to stand in front of, with null for the end. For lists
    // A, B, C, moving C up gives to = 1 and goes before B; moving A down also gives to = 1 but
    // goes before C; moving B down gives to = 2 and goes to the end.
    const CVQDocument* before = step < 0 ? siblings[to] : to + 1 < std::ssize(siblings) ? siblings[to + 1] : nullptr;
    MoveVQDocument(*document, before);
    m_orderChanged = true;
    const ClassType type = document->info.own.type;
    Classes().SortClassDocument();
    Classes().Trees().SetSelectItem(&m_tree, type);
    OnTreeChanged();
}

void CDialog_SelfStocks::ClearMembers()
{
    CPimStockClass* document = ShownDocument();
    if (!document || document->info.kind != ClassKind::SelfSelected ||
        !AskYesNo(this, ClassText("确信清空吗(Y/N)?"), ClassText("信息")))
        return;
    if ((document = ShownDocument())) {
        document->SetSelfStocks({}, false);
        m_list.Reload();
    }
}

void CDialog_SelfStocks::MoveMember(int step)
{
    CPimStockClass* document = ShownDocument();
    const IndexListRow* row = m_list.SelectedMember();
    if (!document || !row)
        return;
    // Read before Reload rebuilds the rows; adding the step afterwards keeps the cursor on the
    // moved member, so repeated clicks carry it further.
    const int line = m_list.GetCursorLine();
    if (document->MoveEntry(row->type, row->entry, step)) {
        m_list.Reload();
        m_list.SetCursorLine(line + step);
    }
}

void CDialog_SelfStocks::ClearRemark()
{
    if (!m_hasRemarkRow || !m_remarkDocument || m_remarkRow.remarkKey == 0 ||
        !AskYesNo(this, ClassText("确信删除这个入选说明吗?"), ClassText("信息")))
        return;
    // The remark is removed only if the list shown after the question is still the one it belongs
    // to. A remarkKey of 0 means that there is none to remove.
    if (CPimStockClass* document = ShownDocument(); document == m_remarkDocument) {
        document->SetEntryRemark(m_remarkRow.type, m_remarkRow.entry, {});
        m_list.Reload();
    }
}

bool CDialog_SelfStocks::OnOK()
{
    // Stays empty if the tree shows no list; the dialog still closes, and a security waiting to be
    // added goes nowhere.
    m_chosen.reset();
    if (CPimStockClass* document = ShownDocument()) {
        m_chosen = document->info.own.type;
        if (m_adding)
            document->AddSelfStocks({*m_adding}, true);
    }
    return true;
}

bool CDialog_SelfStocks::OnCancel()
{
    // The order that the user gave the lists holds only with "确定".
    if (m_orderChanged) {
        const std::vector<CVQDocument*> open = GetVQDocuments(kClassFileGroup);
        for (CVQDocument* document : m_startingOrder) {
            // Moving each list to the end in the starting order restores that order: from B, A, C
            // the steps give B, C, A, then C, A, B, then A, B, C. Pointers are compared with the
            // open documents before use, so one closed meanwhile is skipped. Lists created
            // meanwhile are not moved and end up in front.
            if (std::ranges::count(open, document) > 0)
                MoveVQDocument(*document, nullptr);
        }
        Classes().SortClassDocument();
    }
    m_chosen.reset();
    return true;
}

}  // namespace tt::quotes
