/*
 * Connects the trees of indicators, formulas and list columns with the active analysis view. The
 * kind of an entry decides how it is treated: small predicates sort entries into columns, data
 * items and indicators, and showing, dragging and the context menu all branch on them. One tree
 * class wires these actions to its control through callbacks, while the tool box docks a class
 * tree with a list and refills the list whenever the selected class changes.
 */
#include "chartkernel/resource/IndicatorTrees.h"

#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/PaneCommands.h"
#include "chartkernel/api/SchemeRequest.h"
#include "chartkernel/api/TextGroups.h"
#include "formula/api/FormulaStore.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::chartkernel {
namespace {

using Key = formula::IndicatorKey;

constexpr UINT kSwitchWindow = 32204;
// Both ends are included: columns 473 and 498 can be sorted by, 474 and 497 cannot.
constexpr int kFirstUnsortedColumn = 474, kLastUnsortedColumn = 497;

bool IsListColumn(int kind)
{
    return kind == EntryKind::QuoteField || kind == EntryKind::FormulaField || kind == EntryKind::ServerField;
}

// Compares a range, so the data item kinds must stay contiguous in EntryKind.
bool IsDataItem(int kind)
{
    return kind >= EntryKind::SystemDataItem && kind <= EntryKind::FormulaKDataItem;
}

bool IsFormulaDataItem(int kind)
{
    return kind == EntryKind::FormulaDataItem || kind == EntryKind::FormulaKDataItem;
}

// The guid must be set as well as the kind being right, since the edit and mail commands find the
// formula by its guid alone.
bool HasFormula(const VQEZPROGRAM_LIST& entry)
{
    const bool indicator = entry.kind >= Key::UserFormula && entry.kind <= Key::ConditionGroup;
    return !entry.guid.IsNull() &&
           (indicator || entry.kind == EntryKind::FormulaField || IsFormulaDataItem(entry.kind));
}

}  // namespace

void ShowEntryInChart(const VQEZPROGRAM_LIST& entry, bool intraday)
{
    CVQView* view = GetActiveVQDocumentView(kAnalysisDocumentType);
    if (!view)
        return;
    // The window is switched first, so that the command that follows reaches the view when it
    // already shows the right window.
    const auto show = [&](UINT window, UINT command) {
        view->OnVQProcessor(window, {});
        view->OnVQProcessor(command, &entry);
    };
    // Data items go to the K-line chart whatever `intraday` says. A column in the unsorted range
    // matches no branch and sends nothing.
    if (IsDataItem(entry.kind))
        show(ViewCmd::ShowKLineChart, EntryCmd::ShowDataItem);
    else if (!IsListColumn(entry.kind))
        show(intraday ? ViewCmd::ShowIntradayChart : ViewCmd::ShowKLineChart, EntryCmd::ShowIndicator);
    else if (entry.column < kFirstUnsortedColumn || entry.column > kLastUnsortedColumn)
        show(ViewCmd::ShowQuoteList, EntryCmd::SortByColumn);
    // Reached for every entry, even when no command was sent.
    ActiveVQView(*view);
}

void EditFormula(const GUID& formula)
{
    formula::store::EditFormula(formula);
}

void NewFormula(formula::store::Source source)
{
    formula::store::NewFormula(source);
}

void MailFormula(const GUID& formula)
{
    std::string file;
    // The look-up also fills in the file to be mailed. An unknown formula sends nothing.
    if (formula::store::FindFormula(formula, &file) != formula::store::Source::Unknown)
        SendVQKrvMail(file);
}

int CVQChartLineTree::OnCreate()
{
    // The base class goes first, since the callbacks below are set on its tree control.
    if (CVQTreeView::OnCreate() == -1)
        return -1;
    CTreeCtrl& tree = GetTreeCtrl();
    // Entries are copied: their owner may refill the tree while a command runs.
    tree.onActivate = [&tree](HTREEITEM item) {
        // An item without an entry is ignored here, as in the menu and drag handlers.
        if (const auto* entry = tree.GetItemData<VQEZPROGRAM_LIST>(item))
            ShowEntryInChart(VQEZPROGRAM_LIST(*entry));
    };
    tree.onContextMenu = [this, &tree](HTREEITEM item, CPoint point) {
        if (const auto* entry = tree.GetItemData<VQEZPROGRAM_LIST>(item))
            PopupMenu(VQEZPROGRAM_LIST(*entry), point);
    };
    tree.onDrag = [&tree](HTREEITEM item) {
        const auto* entry = tree.GetItemData<VQEZPROGRAM_LIST>(item);
        // Columns and data items travel as the whole entry, indicators only as their id. The drag
        // command tells the receiver which of the two payloads it holds, so command and payload
        // must change together.
        if (entry && (IsListColumn(entry->kind) || IsDataItem(entry->kind)))
            tree.DragDropEnter(EntryCmd::DragColumn, entry->name.str(), *entry);
        else if (entry)
            tree.DragDropEnter(PaneDrag::Indicator, entry->name.str(), entry->Id());
    };
    return 0;
}

void CVQChartLineTree::PopupMenu(const VQEZPROGRAM_LIST& entry, CPoint screenPoint)
{
    CMenu menu;
    // The actions capture copies, here and below, so they do not depend on the lifetime of the
    // entry passed in.
    menu.Add(IsListColumn(entry.kind) ? "排序" : "显示", [entry] { ShowEntryInChart(entry); });
    // Columns and formula data items cannot join the user's own indicators, so they get neither
    // the add nor the remove row.
    if (!IsListColumn(entry.kind) && !IsFormulaDataItem(entry.kind)) {
        const VQPRICE_KCHARTLINEID id = entry.Id();
        menu.AddSeparator();
        if (m_ownList) {
            menu.Add("从自用指标中清除", [id] { CVQPLXBaseChart::Instance().RemoveMyLine(id, kKLineChartTag); })
                .Image(StockIcon::Delete);
        } else {
            menu.Add("放入自用指标中", [id] { CVQPLXBaseChart::Instance().AddMyLine(id, kKLineChartTag); });
        }
    }
    if (HasFormula(entry)) {
        menu.AddSeparator();
        menu.Add("修改", [formula = entry.guid] { EditFormula(formula); });
        // A new formula starts as the same sort as the entry clicked: a column for a column,
        // otherwise an indicator.
        const auto source =
            IsListColumn(entry.kind) ? formula::store::Source::Column : formula::store::Source::Indicator;
        menu.Add("新建", [source] { NewFormula(source); });
        menu.AddSeparator();
        menu.Add("用电子邮件发送", [formula = entry.guid] { MailFormula(formula); }).Image(StockIcon::Mail);
    }
    // Translates the rows added so far, so a new row belongs above this line.
    menu.MapTexts([](std::string_view text) { return GetVFCLanguageString(TextGroup::ToolMenu, text); });
    menu.TrackPopupMenu(screenPoint, *this);
}

int CVQChartLineToolBox::OnCreate()
{
    m_list.SetToolBoxMode();
    // The order matters: the class tree is created inside m_classes, which must exist by then. The
    // chain stops at the first failure.
    if (!m_classes.CreateDocked(GetVFCLanguageString(TextGroup::Words, "指标分类"), *this, 1) ||
        !m_classes.tree.Create(&m_classes) ||
        !m_list.CreateDocked(GetVFCLanguageString(TextGroup::Words, "指标列表"), *this, 2))
        return -1;
    m_list.SetBorder(true);
    DockVQWnd(m_list, &m_classes, DockSide::Bottom, 0.6f);
    m_classes.tree.onChange = [this] { m_list.FillFromTree(m_classes.tree); };
    RegisterAccelerator(VK_TAB, Modifier::None, kSwitchWindow, "切换窗口");
    return 0;
}

bool CVQChartLineToolBox::OnVQProcessor(UINT command, CommandValue)
{
    if (command != kSwitchWindow)
        return false;
    // Tab toggles between the two; when neither has the focus, the list gets it.
    if (m_list.HasFocus())
        m_classes.tree.SetFocus();
    else
        m_list.SetFocus();
    return true;
}

}  // namespace tt::chartkernel
