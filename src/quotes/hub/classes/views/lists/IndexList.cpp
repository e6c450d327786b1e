/*
 * Lists one class as its members, its sub-classes, a browse by another class or its properties,
 * and runs the commands that edit the members. SetTable names the class; the Load and Show methods
 * then find its document, choose a column layout, fill the list and remember what was shown, so
 * that Reload can repeat it. Editing commands arrive through OnCommand, check the document, mostly
 * ask in a dialog, and end in Edited. The row type depends on m_shown, which must be consulted
 * before row data is read.
 */
#include "quotes/hub/classes/views/lists/IndexList.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/classes/model/SampleChanges.h"
#include "quotes/hub/classes/views/DialogStockRemark.h"
#include "quotes/hub/classes/views/combination/DialogSetCombination.h"
#include "quotes/hub/classes/views/indexes/DialogChangeDate.h"
#include "quotes/hub/classes/views/selection/DialogSetMyInvest.h"
#include "quotes/hub/classes/views/selection/SelectStocks.h"

namespace tt::quotes {
namespace {

/// The layouts of the rows that are no members.
constexpr int kSubClassLayout = 100, kPropertyLayout = 101;

/// The classes whose members are codes that a paste can add to.
bool TakesPastedStocks(std::int32_t kind)
{
    // The range test relies on the kinds from Basic to Block being numbered without a foreign kind
    // in between.
    return (kind >= ClassKind::Basic && kind <= ClassKind::Block) || kind == ClassKind::SelfSelected;
}

std::string Title(std::string_view title)
{
    return GetVFCLanguageString(ClassTextGroup::Lists, title);
}

// Looks up the quote on each call and gives nothing when there is none, which leaves both profit
// columns empty instead of showing a false zero.
std::optional<Profit> CurrentProfit(const IndexListRow& row)
{
    const auto quote = GetQuoteByCode(row.code, row.market);
    if (!quote)
        return std::nullopt;
    return ProfitOf(row, quote->currentPrice());
}

using Column = ListColumn<IndexListRow>;

Column CodeColumn(std::string_view title = "证券代码")
{
    return {Title(title), 54, &IndexListRow::code};
}

// The argument is a result of KindGroup, not a kind. Code, name and market lead the columns of the
// groups, except for block indexes, which have just a code and a name; a group without a case
// keeps the three.
std::vector<Column> MemberColumns(int group)
{
    const ListColumnOptions price{.decimals = 3};
    std::vector<Column> columns{CodeColumn(), {Title("证券名称"), 66, &IndexListRow::name}};
    if (group == KindGroup(ClassKind::BlockIndex))
        return {CodeColumn("指数代码"), {Title("指数名称"), 198, &IndexListRow::name}};
    columns.push_back({Title("市场"), 30, &IndexListRow::market});
    const Column className{Title("分类"), 150, &IndexListRow::className};
    const Column remark{Title("说明"), 196, &IndexListRow::remark};
    switch (group) {
    case 0:
    case 3: columns.insert(columns.end(), {className, remark}); break;
    case 1:
        columns.insert(columns.end(), {{Title("成交价"), 48, &IndexListRow::price, price},
                                       {Title("持仓量"), 54, &IndexListRow::shares},
                                       {Title("费率"), 48, &IndexListRow::feeRate, price},
                                       {Title("止盈价"), 48, &IndexListRow::takeProfit, price},
                                       {Title("止损价"), 48, &IndexListRow::stopLoss, price},
                                       {Title("总盈亏"),
                                        60,
                                        [](const IndexListRow& row) {
                                            // Amount and rate are no fields of the row: each
                                            // column works them out from the current quote, so the
                                            // stored row doesn't go stale when the price moves.
                                            const auto profit = CurrentProfit(row);
                                            return profit ? Format("%4.2f", profit->amount) : std::string();
                                        },
                                        {.align = ListAlign::Right}},
                                       {Title("盈亏率"),
                                        60,
                                        [](const IndexListRow& row) {
                                            const auto profit = CurrentProfit(row);
                                            return profit ? Format("%+4.2f%%", profit->rate) : std::string();
                                        },
                                        {.align = ListAlign::Right}}});
        break;
    case 2:
        columns.insert(columns.end(), {{Title("加入日期"), 66, &IndexListRow::date, {.format = ListFormat::Date}},
                                       remark,
                                       {Title("分类"), 102, &IndexListRow::className}});
        break;
    case 4:
        columns.insert(columns.end(), {{Title("流通股"), 66, &IndexListRow::shares},
                                       {Title("收盘价"), 54, &IndexListRow::price, price},
                                       {Title("总市值"), 66, &IndexListRow::marketValue},
                                       {Title("权重系数"), 48, &IndexListRow::weight, price},
                                       className});
        break;
    case 5: columns.insert(columns.end(), {{Title("权重系数"), 54, &IndexListRow::weight, price}, className}); break;
    default: break;
    }
    return columns;
}

}  // namespace

CVQWndIndexList::CVQWndIndexList() = default;

int CVQWndIndexList::OnCreate()
{
    const int created = CVQSelectList::OnCreate();
    EnableSort(true);
    EnableMultiSelect(true);
    SetListItemOrder(true, 34);
    SetListColor(0xFFFFFF, 0xE6E6E6);
    // Until a class is chosen, the columns of a self-selected list.
    SetMemberColumns(KindGroup(ClassKind::SelfSelected));
    // The keys send the same command ids as the menu, so OnCommand handles both. Insert thus
    // reaches SetStocks, which picks the right edit for the kind of document.
    RegisterAccelerator(VK_INSERT, Modifier::None, IndexListCommand::SetStocks);
    RegisterAccelerator(VK_DELETE, Modifier::None, IndexListCommand::DeleteRows);
    RegisterAccelerator(VK_SPACE, Modifier::None, IndexListCommand::Menu);
    return created;
}

// This only notes the class. The rows on show stay as they are until one of the Load or Show
// methods, or Reload, is called.
void CVQWndIndexList::SetTable(const ClassType& type)
{
    m_type = type;
}

// The document is searched for on every call and not kept as a pointer, since it can vanish while
// a dialog is open. Callers must test for null, and ask again after anything modal.
CPimStockClass* CVQWndIndexList::Document() const
{
    return m_type.id.IsNull() ? nullptr : Classes().FindClassDocument(m_type);
}

bool CVQWndIndexList::IsEditable() const
{
    const CPimStockClass* document = Document();
    return document && !document->info.system && !document->IsBuiltIn();
}

const IndexListRow* CVQWndIndexList::SelectedMember() const
{
    // In the other views the list holds SubClassRow or PropertyRow data, so reading an
    // IndexListRow is allowed only while members are shown.
    return m_shown == Shown::Members ? GetSelectedData<IndexListRow>() : nullptr;
}

void CVQWndIndexList::KeepWidths()
{
    // A negative layout number means that no columns have been set, so there are no widths to
    // keep.
    if (m_layout < 0)
        return;
    std::vector<int>& widths = m_widths[m_layout];
    widths.clear();
    for (const VQLISTCTRL_HEAD& head : GetHeads())
        widths.push_back(head.width);
}

// The order matters: the widths on screen belong to the old layout, so they are saved before
// m_layout changes and before SetHeadDef replaces the heads. When the layout stays the same, the
// widths are saved and at once put back, which lets them survive a reload.
template <class Row>
void CVQWndIndexList::SetColumns(int layout, std::vector<ListColumn<Row>> columns)
{
    // A width that the user dragged holds for the layout while the window lives.
    KeepWidths();
    // Kept widths are used only if their number matches the new columns; otherwise the loop would
    // read past them or apply them to the wrong layout.
    if (const auto kept = m_widths.find(layout); kept != m_widths.end() && kept->second.size() == columns.size()) {
        for (std::size_t column = 0; column < columns.size(); ++column)
            columns[column].width = kept->second[column];
    }
    m_layout = layout;
    SetHeadDef(columns);
}

void CVQWndIndexList::SetMemberColumns(int group)
{
    std::vector<Column> columns = MemberColumns(group);
    // Only lists with more than three columns lose one, so code, name and market remain. Group 0
    // has five columns and keeps four, without the remark.
    if (dropLastColumn && group != KindGroup(ClassKind::BlockIndex) && columns.size() > 3)
        columns.pop_back();
    // The shortened form counts as a layout of its own, so its widths don't mix with the full
    // form's: group 2 is kept under 2 or under 1002. Both stay clear of 100 and 101, the layouts
    // of the other views.
    SetColumns(group + (dropLastColumn ? 1000 : 0), std::move(columns));
}

void CVQWndIndexList::ShowChange(std::size_t change)
{
    const CPimStockClass* document = Document();
    if (!document) {
        Clear();
        return;
    }
    m_shown = Shown::Members;
    // Remembering the change makes Reload come back to it, and makes it the one that DeleteChange
    // removes.
    m_change = change;
    SetMemberColumns(KindGroup(document->info.kind));
    SetListData(ChangeRows(document->info.FindClassTable(m_type), change));
}

std::optional<std::size_t> CVQWndIndexList::CurrentChange(const VQINDEX_ClassTable& table) const
{
    // The empty table has to be dealt with first, because size() - 1 would wrap around below.
    if (table.sampleChanges.empty())
        return std::nullopt;
    // Without a chosen change the last one counts, and a choice beyond the end is pulled back to
    // it. With three changes, no choice gives 2, and so does a choice of 5.
    return std::min(m_change.value_or(table.sampleChanges.size() - 1), table.sampleChanges.size() - 1);
}

void CVQWndIndexList::LoadMembers()
{
    // Dropping the chosen change is what makes a later Reload load the members again and not the
    // rows of that change.
    m_change.reset();
    m_withSubClasses = true;
    LoadRows(true);
}

void CVQWndIndexList::LoadOwnMembers()
{
    m_change.reset();
    m_withSubClasses = false;
    LoadRows(false);
}

void CVQWndIndexList::LoadRows(bool withSubClasses)
{
    const CPimStockClass* document = Document();
    if (!document) {
        Clear();
        return;
    }
    const VQINDEX_ClassInfo& info = document->info;
    // The cursor is read before the columns and rows are replaced, so that the user's place can be
    // restored afterwards.
    const int cursor = GetCursorLine();
    m_shown = Shown::Members;
    SetMemberColumns(KindGroup(info.kind));
    SetListData(MemberRows(info, info.FindClassTable(m_type), withSubClasses));
    if (GetLineCount() > 0) {
        SetCursorLine(std::clamp(cursor, 0, GetLineCount() - 1), false);
        // The same line number may now hold another member, so the selection is announced
        // explicitly to bring the remark up to date. An empty list has no line to announce and
        // clears the remark instead.
        OnChangedSelectItem(GetCursorLine());
    } else if (remarkTarget) {
        remarkTarget(nullptr, nullptr);
    }
}

void CVQWndIndexList::ShowSubClasses(int level)
{
    const CPimStockClass* document = Document();
    m_shown = Shown::SubClasses;
    // The level is kept for Reload, which calls this method with it again.
    m_level = level;
    SetColumns<SubClassRow>(kSubClassLayout, {{Title("分类代码"), 54, &SubClassRow::code},
                                              {Title("分类名称"), 198, &SubClassRow::name},
                                              {Title("品种数量"), 54, &SubClassRow::count}});
    SetListData(document ? SubClassRows(document->info, document->info.FindClassTable(m_type), level)
                         : std::vector<SubClassRow>());
}

void CVQWndIndexList::ShowBrowse(const GUID& by, int level)
{
    const CPimStockClass* document = Document();
    // The class that is browsed by is found from its GUID alone. Either document may be missing,
    // and the list is then set to no rows rather than left with old ones.
    const CPimStockClass* browsed = Classes().FindClassDocument(ClassType{by});
    m_shown = Shown::Browse;
    m_level = level;
    m_browseBy = by;
    SetColumns<SubClassRow>(kSubClassLayout, {{Title("分类代码"), 54, &SubClassRow::code},
                                              {Title("分类名称"), 198, &SubClassRow::name},
                                              {Title("品种数量"), 54, &SubClassRow::count}});
    SetListData(document && browsed ? BrowseRows(browsed->info, level, document->info.FindClassTable(m_type))
                                    : std::vector<SubClassRow>());
}

void CVQWndIndexList::ShowProperties()
{
    const CPimStockClass* document = Document();
    m_shown = Shown::Properties;
    SetColumns<PropertyRow>(kPropertyLayout, {{Title("项目名称"), 102, &PropertyRow::item},
                                              {Title("项目内容"), 262, &PropertyRow::content}});
    SetListData(document ? PropertyRows(document->info, document->info.FindClassTable(m_type))
                         : std::vector<PropertyRow>());
}

void CVQWndIndexList::Clear()
{
    // With nothing shown, Reload does nothing until another Load or Show method is called.
    m_shown = Shown::Nothing;
    ClearListData();
    if (remarkTarget)
        remarkTarget(nullptr, nullptr);
}

void CVQWndIndexList::Reload()
{
    switch (m_shown) {
    case Shown::Members:
        // A chosen change goes before the ordinary members; without one, the last choice between
        // own members and those with sub-classes is repeated.
        if (m_change)
            ShowChange(*m_change);
        else
            LoadRows(m_withSubClasses);
        break;
    case Shown::SubClasses: ShowSubClasses(m_level); break;
    case Shown::Browse: ShowBrowse(m_browseBy, m_level); break;
    case Shown::Properties: ShowProperties(); break;
    case Shown::Nothing: break;
    }
}

// The common end of the editing commands. The list is rebuilt before onEdited runs, so the
// receiver meets the new rows; row pointers obtained earlier must not be used after this call.
void CVQWndIndexList::Edited()
{
    Reload();
    if (onEdited)
        onEdited();
    SetFocus();
}

void CVQWndIndexList::OnChangedSelectItem(int line)
{
    CVQSelectList::OnChangedSelectItem(line);
    // Row and document are passed as a pair: without a selected member both are null, so the
    // receiver never gets a document without a row.
    if (remarkTarget && m_shown == Shown::Members)
        remarkTarget(SelectedMember(), SelectedMember() ? Document() : nullptr);
}

void CVQWndIndexList::OnLButtonDblClkOnListRecord(int line)
{
    const CPimStockClass* document = Document();
    // Only holdings of an investment document open their editor on a double click; in the other
    // cases the base list reacts.
    if (document && document->info.kind == ClassKind::Investment && m_shown == Shown::Members)
        EditHolding();
    else
        CVQSelectList::OnLButtonDblClkOnListRecord(line);
}

bool CVQWndIndexList::OnCommand(UINT id, LPARAM argument)
{
    switch (id) {
    case IndexListCommand::Menu: {
        // Without a cursor line the menu opens below the first row, as a negative line is raised
        // to 0.
        ShowMenu({140, GetItemRect(std::max(GetCursorLine(), 0)).bottom});
        return true;
    }
    case IndexListCommand::EditRemark: EditRemark(); return true;
    case IndexListCommand::SetStocks: SetStocks(); return true;
    case IndexListCommand::Paste: PasteStocks(); return true;
    case IndexListCommand::DeleteRows:
    case IndexListCommand::DeleteInvestment: DeleteRows(); return true;
    case IndexListCommand::AdjustCombination: AdjustCombination(); return true;
    case IndexListCommand::Copy: CopyDataToClipboard(); return true;
    case IndexListCommand::AddInvestment: AddHolding(); return true;
    case IndexListCommand::EditInvestment: EditHolding(); return true;
    case IndexListCommand::AddChange: AddChange(); return true;
    case IndexListCommand::AdjustChange: AdjustChange(); return true;
    case IndexListCommand::DeleteChange: DeleteChange(); return true;
    default: return CVQSelectList::OnCommand(id, argument);
    }
}

// What is dragged is the cursor's row, not a row looked up from the press point, which only has to
// lie within the list. Properties can't be dragged.
void CVQWndIndexList::OnDrag(CPoint pressPoint)
{
    // A security goes to any window that shows one, a class to any that shows a class.
    if (!GetListRect().PtInRect(pressPoint))
        return;
    if (m_shown == Shown::Members) {
        if (const IndexListRow* row = GetItemData<IndexListRow>(GetCursorLine())) {
            VQLPARAM_STOCKCODE dragged;
            dragged.market = row->market;
            dragged.code = row->code;
            dragged.name = row->name;
            DragDropEnter(kDragStock, Format("%s %s", row->code, dragged.name), dragged);
        }
    } else if (m_shown == Shown::SubClasses || m_shown == Shown::Browse) {
        if (const SubClassRow* row = GetItemData<SubClassRow>(GetCursorLine()))
            DragDropEnter(kDragClass, row->name, row->type);
    }
}

void CVQWndIndexList::OnRButtonUp(UINT flags, CPoint point)
{
    if (m_shown == Shown::Members && IsEditable() && GetListRect().PtInRect(point))
        ShowMenu(point);
    else
        CVQSelectList::OnRButtonUp(flags, point);
}

void CVQWndIndexList::ShowMenu(CPoint point)
{
    const CPimStockClass* document = Document();
    // These tests repeat those of OnRButtonUp because the space key gets here through OnCommand
    // without passing them.
    if (!document || !IsEditable() || m_shown != Shown::Members)
        return;
    const auto text = [](std::string_view item) { return ClassMenuText(item); };
    CMenu menu;
    // The items follow the kind, as the commands behind them accept only certain kinds: changes
    // need a sample kind, and adjusting a combination needs a derived one.
    switch (document->info.kind) {
    case ClassKind::Investment:
        menu.Add(IndexListCommand::AddInvestment, text("增加品种"));
        menu.Add(IndexListCommand::DeleteInvestment, text("删除"));
        menu.Add(IndexListCommand::EditInvestment, text("修改"));
        break;
    case ClassKind::SampleIndex:
    case ClassKind::DatedSamples:
        menu.Add(IndexListCommand::AddChange, text("增加变更"));
        menu.Add(IndexListCommand::AdjustChange, text("调整变更"));
        menu.Add(IndexListCommand::DeleteChange, text("删除变更"));
        break;
    case ClassKind::Combination:
    case ClassKind::ClassIndex:
        menu.Add(IndexListCommand::AdjustCombination, text("调整组合"));
        menu.Add(IndexListCommand::Copy, text("拷贝"));
        break;
    default:
        menu.Add(IndexListCommand::SetStocks, text("设置品种"));
        menu.Add(IndexListCommand::EditRemark, text("编辑入选说明"));
        menu.AddSeparator();
        menu.Add(IndexListCommand::DeleteRows, text("删除"));
        menu.AddSeparator();
        menu.Add(IndexListCommand::Copy, text("复制"));
        menu.Add(IndexListCommand::Paste, text("粘贴"));
        break;
    }
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

void CVQWndIndexList::SetStocks()
{
    CPimStockClass* document = Document();
    // A class index is turned away here, so Insert does nothing for it, although its definition
    // can still be adjusted from the menu.
    if (!document || !IsEditable() || document->info.kind == ClassKind::ClassIndex)
        return;
    switch (document->info.kind) {
    case ClassKind::Investment: AddHolding(); return;
    case ClassKind::Combination: AdjustCombination(); return;
    case ClassKind::SampleIndex:
    case ClassKind::DatedSamples: AddChange(); return;
    default: break;
    }
    Stocks current;
    // Only the class's own members are offered (the false argument), because the choice is written
    // back to this class alone. With the members of its sub-classes included, confirming the
    // dialog would copy them into it.
    for (const IndexListRow& row : MemberRows(document->info, document->info.FindClassTable(m_type), false))
        current.push_back(row.Stock());
    CDialog_SelectStocks dialog(current);
    if (dialog.DoModal(this) != IDOK)
        return;
    // The dialog may have outlived the document.
    if ((document = Document()) && document->SetClassStocks(m_type, dialog.Chosen(), false))
        Edited();
}

void CVQWndIndexList::PasteStocks()
{
    const CPimStockClass* document = Document();
    if (!document || !IsEditable() || !TakesPastedStocks(document->info.kind))
        return;
    // The information module recognises the securities that the clipboard's text names, and the user ticks them.
    const auto chosen = info::ClipDialog(cliprecords::ClipRequest{.mode = cliprecords::ClipMode::Securities});
    if (!chosen)
        return;
    Stocks pasted;
    for (const VQStockCode_Packet& security : chosen->RowsAs<VQStockCode_Packet>())
        pasted.push_back({.code = security.code.view(), .market = security.market});
    // The dialog may have outlived the document.
    CPimStockClass* merged = Document();
    // The last argument is true here and false in SetStocks: pasted securities are merged into the
    // members, while the dialog's choice stands for the whole list. An empty paste changes
    // nothing.
    if (!pasted.empty() && merged && merged->SetClassStocks(m_type, pasted, true))
        Edited();
}

void CVQWndIndexList::DeleteRows()
{
    CPimStockClass* document = Document();
    const IndexListRow* cursor = SelectedMember();
    // Members of derived kinds aren't deleted singly; their definition is edited through
    // AdjustCombination.
    if (!document || !IsEditable() || !cursor || IsDerivedKind(document->info.kind)) {
        SetFocus();
        return;
    }
    std::vector<IndexListRow> rows = Rows<IndexListRow>(GetSelectedRecords());
    // With fewer than two selected records the row under the cursor is taken. The rows are copies,
    // so they outlast the question below.
    if (rows.size() < 2)
        rows = {*cursor};
    std::string question;
    if (rows.size() > 1)
        question = Format(ClassText("确信删除这%d项吗(Y/N)?"), rows.size());
    else if (!rows[0].remark.empty())
        question = Format("%s\n\n  %s %s\n\n%s:\n    %s", ClassText("确信删除吗(Y/N)?"), rows[0].code, rows[0].name,
                          ClassText("入选说明"), rows[0].remark);
    else
        question = Format("%s\n\n  %s %s\n", ClassText("确信删除吗(Y/N)?"), rows[0].code, rows[0].name);
    // The document is looked up again only after a yes, and in the same condition, so that a
    // document lost during the question ends the command.
    if (!AskYesNo(this, question, ClassText("信息")) || !(document = Document()))
        return;
    // Rows of a class and those of the classes below it are deleted each from its own class.
    std::map<std::int32_t, std::pair<ClassType, std::vector<int>>> byClass;
    for (const IndexListRow& row : rows) {
        // The class position is the key, so rows of one class are gathered even when they aren't
        // adjacent. Rows 1 and 4 of one class and row 2 of another give two groups, {1, 4} and
        // {2}.
        auto& [type, entries] = byClass[row.type.position];
        type = row.type;
        entries.push_back(row.entry);
    }
    // All entries of a class go in one call. Separate calls would use numbers read before the
    // first removal, which could have shifted the rest.
    for (const auto& [position, removal] : byClass)
        document->RemoveEntries(removal.first, removal.second);
    Edited();
}

void CVQWndIndexList::EditRemark()
{
    CPimStockClass* document = Document();
    const IndexListRow* row = SelectedMember();
    // A row without a code or with a negative entry number has no stored entry that could carry
    // the remark.
    if (!document || !IsEditable() || !row || row->code.empty() || row->entry < 0)
        return;
    // A copy is taken because the pointer leads into the list's data, which may be replaced while
    // the dialog is open.
    const IndexListRow member = *row;
    std::string remark = member.remark;
    CDialog_VQIndexStockRemark dialog(Format("%s%s %s", member.market, member.code, member.name), remark);
    // The dialog edits the local text, so an unchanged remark is recognised by comparison and
    // leads to neither a write nor a reload.
    if (dialog.DoModal(this) != IDOK || remark == member.remark || !(document = Document()))
        return;
    if (document->SetEntryRemark(member.type, member.entry, remark))
        Edited();
}

void CVQWndIndexList::AddHolding()
{
    CPimStockClass* document = Document();
    if (!document || !IsEditable() || document->info.kind != ClassKind::Investment)
        return;
    // AddInvestment gets only the class type, and the list is reloaded only when it reports
    // success.
    if (AddInvestment(m_type))
        Edited();
}

void CVQWndIndexList::EditHolding()
{
    const CPimStockClass* document = Document();
    const IndexListRow* row = SelectedMember();
    // The conditions are tested here as well as in the callers, since a double click, the menu and
    // a command id all lead to this method.
    if (!document || !IsEditable() || !row || document->info.kind != ClassKind::Investment)
        return;
    if (EditInvestment(m_type, row->entry))
        Edited();
}

void CVQWndIndexList::AdjustCombination()
{
    CPimStockClass* document = Document();
    // The reverse of the test in DeleteRows: only derived kinds have a definition to adjust.
    if (!document || !IsEditable() || !IsDerivedKind(document->info.kind))
        return;
    CDialog_SetCombination dialog;
    dialog.SetDefinition(document->info.kind, document->info.FindClassTable(m_type), false);
    if (dialog.DoModal(this) != IDOK || !(document = Document()))
        return;
    // The dialog still holds the new definition, which is applied to the document found after it
    // closed, not to the one that filled it.
    ApplyDefinition(*document, m_type, dialog);
    Edited();
}

void CVQWndIndexList::AddChange()
{
    EditChange(true);
}

void CVQWndIndexList::AdjustChange()
{
    EditChange(false);
}

void CVQWndIndexList::EditChange(bool adding)
{
    CPimStockClass* document = Document();
    if (!document || !IsEditable() || !IsSampleKind(document->info.kind))
        return;
    const VQINDEX_ClassTable& table = document->info.FindClassTable(m_type);
    if (!adding && table.sampleChanges.empty())
        return;
    // Adjusting works on the last change, whichever change is on show. The test above has ruled
    // out an empty table, so size() - 1 can't wrap.
    const std::optional<std::size_t> edited = adding ? std::nullopt : std::optional(table.sampleChanges.size() - 1);
    CDialog_ChangeDate dialog(table, edited);
    if (dialog.DoModal(this) != IDOK || !(document = Document()))
        return;
    // The table is fetched anew from the document found after the dialog; the earlier reference
    // may no longer be valid.
    VQINDEX_ClassTable& changed = document->info.FindClassTable(m_type);
    // An adjusted change is removed and added again rather than altered in place, since its date
    // may be new. The bound is tested once more because the table may have shrunk during the
    // dialog.
    if (edited && *edited < changed.sampleChanges.size())
        RemoveSampleChange(changed, *edited);
    const std::size_t added = AddSampleChange(changed, dialog.Date(), dialog.Samples());
    // If the list was showing a change, it moves to the one just entered, at the index that
    // AddSampleChange returned. If it was showing the ordinary members, it stays with them.
    if (m_change)
        m_change = added;
    changed.changed = Clock::Today();
    // The change is committed before Edited, so the reload and the onEdited receiver come after
    // the document is complete.
    document->Commit();
    Edited();
}

void CVQWndIndexList::DeleteChange()
{
    CPimStockClass* document = Document();
    if (!document || !IsEditable() || !IsSampleKind(document->info.kind))
        return;
    const VQINDEX_ClassTable& table = document->info.FindClassTable(m_type);
    // The change on show is the one to delete, or the last one if none was chosen. This differs
    // from AdjustChange, which takes the last in either case.
    const std::optional<std::size_t> current = CurrentChange(table);
    if (!current)
        return;
    const int date = table.sampleChanges[*current].date;
    if (!AskYesNo(this,
                  Format("%s: %d.%02d.%02d", ClassText("确信删除股本变更"), YearOf(date), MonthOf(date), DayOf(date)),
                  ClassText("信息")) ||
        !(document = Document()))
        return;
    VQINDEX_ClassTable& changed = document->info.FindClassTable(m_type);
    RemoveSampleChange(changed, *current);
    // The chosen index is fitted to the shorter table: after deleting index 2 of three changes, 1
    // is shown. When no change is left, the choice is dropped and Reload returns to the ordinary
    // members.
    if (m_change && !changed.sampleChanges.empty())
        m_change = std::min(*m_change, changed.sampleChanges.size() - 1);
    else
        m_change.reset();
    document->Commit();
    Edited();
}

}  // namespace tt::quotes
