/*
 * Ties the class tree, the options and the panes around them into one view and carries out the
 * class commands. A selection in the tree reaches OnTreeChanged, which hands the class to the
 * member list and the options; a chosen option reaches ShowOption, which fills the list, shows or
 * hides the side panes and picks the tool bar's buttons. Commands enter through OnCommand. The
 * editing methods look their document up again by its type after a dialog, as it may have been
 * closed meanwhile. Block analysis runs on a worker thread that reports back through the UI
 * thread.
 */
#include "quotes/hub/classes/views/manager/IndexManager.h"

#include "base/Format.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/OwnIndexes.h"
#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/classes/model/SampleChanges.h"
#include "quotes/hub/classes/model/SubClasses.h"
#include "quotes/hub/classes/views/combination/DialogSetCombination.h"
#include "quotes/hub/classes/views/indexes/DialogCalcIndex.h"
#include "quotes/hub/classes/views/indexes/DialogNewIndex.h"
#include "quotes/hub/classes/views/indexes/DialogNewSubClass.h"
#include "quotes/hub/classes/views/indexes/DialogSetHZ.h"
#include "quotes/hub/classes/views/indexes/SampleStockList.h"

namespace tt::quotes {
namespace {

/// The kinds that the tool bar's "新建" offers, in the order of their commands.
constexpr std::int32_t kNewKinds[] = {ClassKind::Industry,     ClassKind::Region,      ClassKind::Block,
                                      ClassKind::SelfSelected, ClassKind::Investment,  ClassKind::Combination,
                                      ClassKind::ClassIndex,   ClassKind::SampleIndex, ClassKind::BlockIndex,
                                      ClassKind::Filter};
// The place of the first kind after NewOfKind: the ten kinds take the commands 32852 to 32861,
// which stay below Open at 32877. ShowKindMenu adds this offset and OnCommand takes it off again,
// so both must use it.
constexpr int kFirstNewKindEntry = 2;

}  // namespace

// m_list is declared before m_remark and so is already constructed when m_remark receives it; the
// order of the members has to stay that way.
CVQKrvIndexManager::CVQKrvIndexManager() : m_remark(m_list) {}

CVQKrvIndexManager::~CVQKrvIndexManager()
{
    // The jthread would join by itself when it is destroyed, but the worker watches the flag in
    // m_background and not the thread's own stop token, so the flag has to be set first.
    StopBackgroundCalculation();
}

// Starts the worker and returns at once; the end of the run arrives in BackgroundCalculationDone.
// The jobs and the window handle are gathered on the calling thread and copied into the worker,
// which never touches the manager itself.
bool CVQKrvIndexManager::RecalculateInBackground()
{
    const ClassSettings settings = Classes().Settings();
    // A thread stays joinable after its function has ended, so a finished run counts as running
    // until it has been joined.
    if (m_backgroundWorker.joinable() || IsCalculatingOwnIndexes())
        return false;
    if (settings.blockIndexAutoFlags & ClassSettings::NotifyAtStart)
        ShowSystemMessageInfo(ClassText("重新计算板块分析指数..."));
    // Paused for the length of the run; BackgroundCalculationDone starts it again.
    PauseCustomIndex();
    OpenCustomIndexData(Market::MI, 1);
    // Each run gets its own progress object, so a stop asked of an earlier run is not carried into
    // this one. The worker shares ownership, which keeps the object alive while it calculates.
    m_background = std::make_shared<IndexCalcProgress>();
    m_backgroundWorker =
        std::jthread([state = m_background, jobs = BlockAnalysisJobs(*Catalogue()), handle = GetSafeHwnd()] {
            const bool stored = CalculateOwnIndexes(jobs, *state);
            // The result is posted with the window handle and not with a pointer to the manager.
            // If the window is gone by then, the cast gives null and the result is dropped.
            PostToUiThread([handle, stored] {
                if (auto* manager = dynamic_cast<CVQKrvIndexManager*>(CWnd::FromHandle(handle)))
                    manager->BackgroundCalculationDone(stored);
            });
        });
    return true;
}

// Blocks the caller until the worker has ended. The flag must be set before the join, or the join
// would wait for the whole calculation. With no run it does nothing, so it may be called at any
// time.
void CVQKrvIndexManager::StopBackgroundCalculation()
{
    if (m_background)
        m_background->stop = true;
    if (m_backgroundWorker.joinable())
        m_backgroundWorker.join();
}

// Runs on the UI thread, posted by the worker. It also arrives after a stop if the manager still
// exists, and then stored tells whether the results were kept.
void CVQKrvIndexManager::BackgroundCalculationDone(bool stored)
{
    // After StopBackgroundCalculation the thread is already joined, hence the test. Otherwise this
    // join is what makes IsCalculating false and allows another run.
    if (m_backgroundWorker.joinable())
        m_backgroundWorker.join();
    // The settings are read again and not kept from the start, so changes made during the run
    // count here.
    const ClassSettings settings = Classes().Settings();
    // Restarted whether or not anything was stored, since the start of the run paused it in either
    // case.
    StartCustomIndex(settings.dynIndexInterval, 1, settings.dynIndexFlags);
    if (stored && (settings.blockIndexAutoFlags & ClassSettings::NotifyAtEnd))
        ShowSystemMessageInfo(ClassText("板块分析指数计算完毕!"));
}

int CVQKrvIndexManager::OnCreate()
{
    CVQToolBar& bar = LoadToolBar();
    bar.AddButtons({{IndexManagerCommand::New, StockIcon::New, ClassText("新建")},
                    {IndexManagerCommand::Open, StockIcon::Open, ClassText("打开")}});
    // The chain stops at the first pane that cannot be created, and the view then fails as a
    // whole. The tree is created after its pane because the pane is its parent.
    if (!m_list.CreateDocked(ClassText("列表"), *this, 1) ||
        !m_treePane.CreateDocked(ClassText("指数分类"), *this, 9) || !m_treePane.tree.Create(&m_treePane) ||
        !m_options.CreateDocked(ClassText("功能选项"), *this, 3) ||
        !m_remark.CreateDocked(ClassText("入选说明"), *this, 8) ||
        !m_changes.CreateDocked(ClassText("变更记录"), *this, 5) ||
        !m_calc.CreateDocked(ClassText("计算指数"), *this, 2) || !m_tools.CreateDocked(ClassText("工具栏"), *this, 4) ||
        !m_added.CreateDocked(ClassText("新增样本股"), *this, 6) ||
        !m_removed.CreateDocked(ClassText("剔除样本股"), *this, 7))
        return -1;
    InitSampleStockList(m_added, kAddedSampleColour);
    InitSampleStockList(m_removed, kRemovedSampleColour);
    // Clicks on the class tool bar come to this view's OnCommand, which passes them on to the pane
    // concerned.
    m_tools.SetCommandTarget(GetSafeHwnd());
    m_changes.SetListItemOrder(true, 34);
    m_changes.SetHeadDef<ChangeRow>(
        {{GetVFCLanguageString(ClassTextGroup::Lists, "变更日期"), 68, &ChangeRow::date, {.format = ListFormat::Date}},
         {GetVFCLanguageString(ClassTextGroup::Lists, "样本数"), 42, &ChangeRow::count},
         {GetVFCLanguageString(ClassTextGroup::Lists, "变更数"), 42, &ChangeRow::newCount}});
    // The row carries the index of its change in the table, so the lookup does not depend on the
    // line at which the list shows it.
    m_changes.onSelect = [this](int line) {
        if (const ChangeRow* row = m_changes.GetItemData<ChangeRow>(line))
            ShowChange(row->change);
    };
    // TreePane::OnSize skips a tree that has no window yet, so the sizes the pane received before
    // the tree was created are made up for here.
    m_treePane.tree.MoveWindow(m_treePane.GetClientRect());
    // The starting state agrees with m_showsIndex being false: the member list is shown and the
    // index pane is not. ShowIndexPane relies on this, as it does nothing when the state asked for
    // equals the flag.
    m_remark.Show(false);
    m_changes.Show(false);
    m_added.Show(false);
    m_removed.Show(false);
    m_calc.ShowPane(false);
    ArrangePanes(false);

    m_list.remarkTarget = [this](const IndexListRow* row, CPimStockClass* document) {
        m_remark.SetRemark(row, document);
    };
    m_options.onOption = [this](const IndexOptionItem& item) { ShowOption(item.type, item.browseBy); };
    CTreeCtrl& tree = Tree();
    Classes().Trees().CreateManagerTree(tree);
    // Set after the tree has been made, so OnTreeChanged is not called while the tree is being
    // filled.
    tree.onChange = [this] { OnTreeChanged(); };
    tree.onContextMenu = [this](HTREEITEM, CPoint) {
        // This tree becomes the current one before its menu opens, so the command chosen there
        // finds its selection here.
        Classes().Trees().SetCurrentTree(&Tree());
        Classes().Trees().OnClassTreeRclick(&Tree());
    };
    RegisterAccelerator(VK_ESCAPE, Modifier::None, IndexManagerCommand::Hide);
    SetVQViewTitle(ClassText("板块和指数管理器"));
    return 0;
}

void CVQKrvIndexManager::OnDestroy()
{
    // The tree is taken out of the class trees while its window still exists; the base class is
    // called afterwards.
    Classes().Trees().RemoveClassTree(Tree());
    CVQView::OnDestroy();
}

void CVQKrvIndexManager::OnActivateVQView(bool active)
{
    // The class commands act on the tree that the user works in.
    if (active)
        Classes().Trees().SetCurrentTree(&Tree());
}

// Ctrl+Tab is left to the base class, and so is Tab when the focus lies outside the panes of the
// ring.
bool CVQKrvIndexManager::PreTranslateMessage(MSG& message)
{
    if (message.IsKeyDown(VK_TAB) && !IsCtrlDown() && StepFocus(IsShiftDown() ? -1 : 1))
        return true;
    return CVQView::PreTranslateMessage(message);
}

bool CVQKrvIndexManager::StepFocus(int step)
{
    // The order of this array is the order in which Tab visits the panes.
    const std::array<CWnd*, 7> ring = {&Tree(), &m_options, &m_changes, &m_list, &m_added, &m_removed, &m_calc};
    const CWnd* focus = GetFocus();
    // The view itself stands for the member list.
    if (focus == this)
        focus = &m_list;
    // A pane also counts as focused when one of its child windows has the focus. Without any focus
    // nothing matches and the result is false.
    const auto at = std::ranges::find_if(
        ring, [focus](const CWnd* pane) { return focus && (focus == pane || pane->IsChild(focus)); });
    if (at == ring.end())
        return false;
    const int size = static_cast<int>(ring.size());
    for (int place = static_cast<int>(at - ring.begin()), steps = 0; steps < size; ++steps) {
        // Adding size keeps the sum from going negative: from place 0 a step of -1 gives (0 - 1 +
        // 7) % 7 = 6, the last pane, and from place 6 a step of 1 gives 0.
        place = (place + step + size) % size;
        if (ring[place]->IsWindowVisible()) {
            ring[place]->SetFocus();
            return true;
        }
    }
    // Seven steps lead back to the starting pane, so a pane that is alone on show keeps the focus.
    // True is returned even if none is visible, and the key is then used up.
    return true;
}

void CVQKrvIndexManager::OnClassDocumentChanged(const GUID& id)
{
    // Only the document's id is compared, not the position of the class, so a change in any class
    // of the shown document refreshes the view. A null id means that no class is shown.
    if (m_list.GetTable().id.IsNull() || m_list.GetTable().id != id)
        return;
    // The list is reloaded first because ShowChanges puts the samples of the chosen change into it
    // afterwards.
    m_list.Reload();
    if (m_changes.IsWindowVisible())
        ShowChanges();
}

// Also called directly by the commands that alter a document or the selection, to bring the title,
// the list and the options up to date.
void CVQKrvIndexManager::OnTreeChanged()
{
    Classes().Trees().SetCurrentTree(&Tree());
    const ClassType* type = Tree().GetSelectedData<ClassType>();
    // Nothing selected, an entry without a class id and a class whose document is not found all
    // end in a null document and are treated alike below.
    const CPimStockClass* document = type && !type->id.IsNull() ? Classes().FindClassDocument(*type) : nullptr;
    const HTREEITEM item = Tree().GetSelectedItem();
    if (!document) {
        // An entry without a document, such as a group, still gives the title its text; with
        // nothing selected the view's own name is used.
        SetTitle(item ? Tree().GetItemText(item) : ClassText("板块和指数管理器"));
        m_list.SetTable({});
        m_options.SetClass(nullptr, nullptr);
        m_list.Clear();
        ShowIndexPane(false);
        m_tools.ShowClassButtons(nullptr);
        return;
    }
    const VQINDEX_ClassTable& table = document->info.FindClassTable(*type);
    SetTitle(Format("%s => %s", document->info.Name(), table.name));
    // The list gets the class before the options do, because ShowOption takes the document and the
    // table from m_list.
    m_list.SetTable(*type);
    m_options.SetClass(&document->info, &table);
}

void CVQKrvIndexManager::SetTitle(const std::string& title)
{
    SetVQViewTitle(title);
    m_tools.SetTitle(title);
}

void CVQKrvIndexManager::ArrangePanes(bool calculating)
{
    // The panes lie around the member list, or around the index chart in its place: a pane docked beside a hidden
    // window would go astray.
    CVQWnd* chart = m_calc.Chart();
    // There are three cases: the member list when not calculating, the chart when calculating and
    // one exists, or else the index pane itself.
    CVQWnd& centre = !calculating ? static_cast<CVQWnd&>(m_list) : chart ? *chart : m_calc;
    // A centre other than the list is first docked at the list, so that it has its place before
    // the other panes are docked to it.
    if (&centre != &m_list)
        DockVQWnd(centre, &m_list, DockSide::Right, 1);
    DockVQWnd(m_treePane, &centre, DockSide::Left, 0.3f);
    DockVQWnd(m_options, &centre, DockSide::Left, 0.25f);
    DockVQWnd(m_remark, &centre, DockSide::Bottom, 0.25f);
    DockVQWnd(m_changes, &centre, DockSide::Left, 0.25f);
    DockVQWnd(m_added, &centre, DockSide::Bottom, 0.3f);
    // Docked beside m_added and not beside the centre, so m_added has to be placed first.
    DockVQWnd(m_removed, &m_added, DockSide::Right, 0.5f);
    DockVQWnd(m_tools, &centre, DockSide::Top, 0.1f);
    // Only the chart as centre leaves the index pane without a place of its own; in the other
    // cases the pane is itself the centre or is hidden.
    if (chart && &centre == chart)
        DockVQWnd(m_calc, chart, DockSide::Top, 0.1f);
}

void CVQKrvIndexManager::ShowIndexPane(bool show)
{
    // Moving from one member option to another would otherwise dock all the panes anew each time.
    if (show == m_showsIndex)
        return;
    m_showsIndex = show;
    m_calc.ShowPane(show);
    m_list.Show(!show);
    // Docking comes after the showing and hiding, so that the new centre is visible when the
    // others are placed around it.
    ArrangePanes(show);
}

// Sets which panes are visible first and fills them afterwards. The type is a fixed option or, in
// the default branch, a base value plus a level.
void CVQKrvIndexManager::ShowOption(int type, const GUID& browseBy)
{
    const bool calculating = type == static_cast<int>(IndexOptionType::Calculate);
    // Hidden for every option; the two member options show it again when HoldsRemarks agrees.
    m_remark.Show(false);
    // These three are visible just for the Changes option, which is why OnClassDocumentChanged can
    // tell from m_changes whether to refresh them.
    for (CVQWnd* window :
         {static_cast<CVQWnd*>(&m_changes), static_cast<CVQWnd*>(&m_added), static_cast<CVQWnd*>(&m_removed)})
        window->Show(type == static_cast<int>(IndexOptionType::Changes));
    ShowIndexPane(calculating);
    const CPimStockClass* document = m_list.Document();
    switch (type) {
    case static_cast<int>(IndexOptionType::AllMembers):
        m_list.LoadMembers();
        m_remark.Show(HoldsRemarks());
        m_tools.ShowClassButtons(document ? &document->info : nullptr);
        break;
    case static_cast<int>(IndexOptionType::OwnMembers):
        m_list.LoadOwnMembers();
        m_remark.Show(HoldsRemarks());
        m_tools.ShowClassButtons(document ? &document->info : nullptr);
        break;
    case static_cast<int>(IndexOptionType::Properties): m_list.ShowProperties(); break;
    case static_cast<int>(IndexOptionType::Browse): break;
    case static_cast<int>(IndexOptionType::Changes):
        ShowChanges();
        m_tools.ShowChangeButtons();
        break;
    case static_cast<int>(IndexOptionType::Calculate):
        m_tools.ShowCalcButtons();
        if (document) {
            // A self-selected list's index is over the list itself.
            const bool whole = document->info.kind == ClassKind::SelfSelected;
            m_calc.SetIndexTable(whole ? document->info.own.type : m_list.GetTable());
        }
        break;
    default:
        // The level is the distance from the base value: BrowseClasses + 2 gives level 2. Both
        // ends count, 0 and kClassLevels. A type outside this range is tried against SubClasses in
        // the same way, and one that fits neither changes nothing further.
        if (const int level = type - static_cast<int>(IndexOptionType::BrowseClasses);
            level >= 0 && level <= static_cast<int>(kClassLevels)) {
            m_list.ShowBrowse(browseBy, level);
        } else if (const int below = type - static_cast<int>(IndexOptionType::SubClasses);
                   below >= 0 && below <= static_cast<int>(kClassLevels)) {
            m_list.ShowSubClasses(below);
            m_tools.ShowSubClassButtons();
        }
        break;
    }
}

// The manager's own commands count as handled even when the user cancels or nothing can be done.
// For the others the pane's answer is returned, and on false OnCommand goes on looking.
bool CVQKrvIndexManager::RouteToolBarCommand(UINT id)
{
    switch (id) {
    case ClassToolBarCommand::NewSubClass: NewSubClass(); return true;
    case ClassToolBarCommand::DeleteSubClass: DeleteSubClass(); return true;
    case ClassToolBarCommand::ModifySubClass: Modify(true); return true;
    case ClassToolBarCommand::Import: ImportClassFile(); return true;
    case ClassToolBarCommand::Export: ExportClassFile(); return true;
    case CalcIndexCommand::Calculate:
    case CalcIndexCommand::EditParameters: return m_calc.SendCommand(id);
    case IndexListCommand::SetStocks:
    case IndexListCommand::DeleteRows:
    case IndexListCommand::Paste:
    case IndexListCommand::AdjustCombination:
    case IndexListCommand::AddInvestment:
    case IndexListCommand::DeleteInvestment:
    case IndexListCommand::EditInvestment:
    case IndexListCommand::AddChange:
    case IndexListCommand::DeleteChange:
    case IndexListCommand::AdjustChange:
    case IndexListCommand::Copy: return m_list.SendCommand(id);
    default: return false;
    }
}

void CVQKrvIndexManager::ShowChanges()
{
    // The change chosen before stays chosen, if it is still there.
    const int kept = m_changes.GetDataBufferRecord(m_changes.GetCursorLine());
    std::vector<ChangeRow> rows;
    if (const CPimStockClass* document = m_list.Document()) {
        const auto& changes = document->info.FindClassTable(m_list.GetTable()).sampleChanges;
        // The rows are filled in the order of the changes, so a record's number equals the index
        // of its change; the choice below depends on that.
        for (std::size_t change = 0; change < changes.size(); ++change)
            rows.push_back({changes[change].date, changes[change].count, changes[change].newCount, change});
    }
    const int last = static_cast<int>(rows.size()) - 1;
    // With three changes last is 2: a kept 1 stays 1, while 4 or -1 falls back to 2, the last
    // change. Without changes last is -1, and so is chosen.
    const int chosen = kept >= 0 && kept <= last ? kept : last;
    m_changes.SetListData(std::move(rows));
    if (chosen >= 0) {
        // The record is turned back into a line, since the cursor is set by line.
        m_changes.SetCursorLine(m_changes.GetListRecord(chosen), false);
        ShowChange(static_cast<std::size_t>(chosen));
    } else {
        // Without changes the three lists would still show the samples of the class or change
        // shown before.
        m_list.Clear();
        m_added.ClearListData();
        m_removed.ClearListData();
    }
}

void CVQKrvIndexManager::ShowChange(std::size_t change)
{
    m_list.ShowChange(change);
    const CPimStockClass* document = m_list.Document();
    if (!document)
        return;
    const VQINDEX_ClassTable& table = document->info.FindClassTable(m_list.GetTable());
    // The index comes from a row of m_changes, and the table may hold fewer changes by now.
    if (change >= table.sampleChanges.size())
        return;
    // The first change has nothing to be compared with: change 0 gives no previous one, change 3
    // gives 2.
    const std::optional<std::size_t> previous = change > 0 ? std::optional(change - 1) : std::nullopt;
    FillSampleChangeLists(m_added, m_removed, table, previous, SamplesOfChange(table, change));
}

// Remarks are shown only for a list that can be edited, and only for the five kinds named here.
bool CVQKrvIndexManager::HoldsRemarks() const
{
    const CPimStockClass* document = m_list.Document();
    if (!document || !m_list.IsEditable())
        return false;
    const std::int32_t kind = document->info.kind;
    return kind == ClassKind::Industry || kind == ClassKind::Region || kind == ClassKind::Block ||
           kind == ClassKind::SelfSelected || kind == ClassKind::Investment;
}

// The order is the manager's own two buttons, the class tool bar, the kinds for a new document,
// the class tree commands and last the base class. The first one that takes the command ends the
// search.
bool CVQKrvIndexManager::OnCommand(UINT id, LPARAM argument)
{
    if (id == IndexManagerCommand::New) {
        ShowKindMenu();
        return true;
    }
    if (id == IndexManagerCommand::Open) {
        OpenProjectVQDocument(kClassFileGroup);
        return true;
    }
    if (RouteToolBarCommand(id))
        return true;
    // Undoes the sum made in ShowKindMenu: 32854 - 32850 - 2 = 2, which is Block. An id below
    // 32852 gives a negative entry and is passed over.
    if (const int entry = static_cast<int>(id) - IndexManagerCommand::NewOfKind - kFirstNewKindEntry;
        entry >= 0 && entry < std::ssize(kNewKinds)) {
        NewDocument(kNewKinds[entry]);
        return true;
    }
    return OnVQProcessor(id, argument) || CVQView::OnCommand(id, argument);
}

// The menu only sends a command; OnCommand creates the document. The lookup's result is used
// without a test, so each kind in kNewKinds must have a row in the table of kinds.
void CVQKrvIndexManager::ShowKindMenu()
{
    CMenu menu;
    for (int entry = 0; entry < std::ssize(kNewKinds); ++entry)
        menu.Add(IndexManagerCommand::NewOfKind + kFirstNewKindEntry + entry,
                 ClassMenuText(FindClassKind(kNewKinds[entry])->name));
    LoadToolBar().PopupVQToolBarMenu(*this, IndexManagerCommand::New, menu);
}

// A known command returns true even if the selection does not allow it, so that it is not offered
// to the base class as well. False means that the command is not one of these.
bool CVQKrvIndexManager::OnVQProcessor(UINT command, CommandValue)
{
    // May hold no type when no class is selected; document is then null, and the cases below test
    // for it.
    const ClassTrees::Selection selection = Classes().Trees().GetClassTreeSelectItem();
    CPimStockClass* document = selection.type ? Classes().FindClassDocument(*selection.type) : nullptr;
    switch (command) {
    case ClassTreeCommand::ShowManager: ActiveVQView(*this); return true;
    case ClassTreeCommand::New: NewDocument(selection.kind); return true;
    case ClassTreeCommand::Open: OpenDocument(selection.kind); return true;
    case ClassTreeCommand::Delete: CloseOrDelete(true); return true;
    case ClassTreeCommand::Close: CloseOrDelete(false); return true;
    case ClassTreeCommand::Save:
        if (document && !document->IsBuiltIn()) {
            // The text is made up now, with the document's name in it, because the failure may be
            // reported after this call has returned.
            const auto tell = Refusal(Format(ClassText("“%s”保存失败!"), document->info.Name()));
            // A failure can show in two ways: false at once, or later through the function passed
            // in. The same message serves both.
            if (!document->SaveVQDocumentBehind(tell))
                tell();
        }
        return true;
    case ClassTreeCommand::Mail:
        if (document && !document->IsBuiltIn())
            SendVQKrvMail(document->GetFullFileName());
        return true;
    case ClassTreeCommand::NewIndexGroup:
        if (document && document->info.kind == ClassKind::BlockIndex && !document->IsBuiltIn())
            EditBlockIndexes(*document, this);
        return true;
    case ClassTreeCommand::Modify: Modify(false); return true;
    case ClassTreeCommand::ModifySubClass: Modify(true); return true;
    case ClassTreeCommand::NewSubClass: NewSubClass(); return true;
    case ClassTreeCommand::DeleteSubClass: DeleteSubClass(); return true;
    case ClassTreeCommand::SaveAsSystem:
    case ClassTreeCommand::SaveEditCopy:
        // Unlike Save, this also accepts a built-in document, as it writes a class file; only
        // self-selected lists are left out.
        if (document && document->info.kind != ClassKind::SelfSelected) {
            const auto tell = Refusal(Format(ClassText("“%s”保存失败!"), document->info.Name()));
            if (!document->SaveAsClassFile({}, {.failed = tell}))
                tell();
        }
        return true;
    case ClassTreeCommand::EditMembers:
        if (selection.type && selection.kind == ClassKind::SelfSelected)
            SetSelfSel(*selection.type, false);
        return true;
    case ClassTreeCommand::RecalculateIndexes: CDialog_CalcHZ().DoModal(this); return true;
    case IndexManagerCommand::Hide: HideVQView(*this); return true;
    case CLASS_OPEN_SELF_MANAGER: OpenSelfManager(nullptr, nullptr); return true;
    default: return false;
    }
}

std::function<void()> CVQKrvIndexManager::Refusal(std::string text) const
{
    // Captures the window handle and the text but not the manager, so the function can still be
    // called after the manager is gone.
    return [window = GetSafeHwnd(), text = std::move(text)] {
        VQMessageBox(CWnd::FromHandle(window), text, ClassText("信息"), MB_OK | MB_ICONWARNING);
    };
}

void CVQKrvIndexManager::NewDocument(std::int32_t kind)
{
    const ClassKindRow* row = FindClassKind(kind);
    // A kind without a row or without a file extension cannot be stored as a document, so none is
    // created.
    if (!row || row->extension.empty())
        return;
    // A list is there to be filled, so it starts empty.
    const auto preset =
        IsListKind(kind) && kind != ClassKind::Combination ? [](VQINDEX_ClassInfo&) {} : CPimStockClass::Preset();
    if (CPimStockClass* created = CPimStockClass::Create(kind, {}, this, preset)) {
        // Copied before the index dialog opens, so the selection below does not need the document
        // itself.
        const ClassType type = created->info.own.type;
        // A block analysis document is nothing without its indexes.
        if (kind == ClassKind::BlockIndex)
            EditBlockIndexes(*created, this);
        Classes().Trees().SetSelectItem(&Tree(), type);
        OnTreeChanged();
    }
}

void CVQKrvIndexManager::OpenDocument(std::int32_t kind)
{
    // The extension of the kind limits what the user is offered; the tool bar's Open uses
    // kClassFileGroup instead.
    if (const ClassKindRow* row = FindClassKind(kind); row && !row->extension.empty())
        OpenProjectVQDocument(row->extension);
}

void CVQKrvIndexManager::CloseOrDelete(bool deleting)
{
    const ClassTrees::Selection selection = Classes().Trees().GetClassTreeSelectItem();
    CPimStockClass* document = selection.type ? Classes().FindClassDocument(*selection.type) : nullptr;
    // A built-in document can be closed but not deleted.
    if (!document || (deleting && document->IsBuiltIn()))
        return;
    const std::string question =
        Format(ClassText(deleting ? "确信删除“%s”吗？(Y/N)" : "确信要关闭“%s”吗？(Y/N)"), document->info.Name());
    // The document is fetched again once the question is answered; if it has gone by then, nothing
    // is done.
    if (!AskYesNo(this, question, ClassText("信息")) || !(document = Classes().FindClassDocument(*selection.type)))
        return;
    if (deleting)
        document->DeleteVQDocumentFile();
    else
        Classes().CloseClassDocument(*document);
    OnTreeChanged();
}

// Chooses the dialog by kind. With subClass true the chosen class below the document is meant,
// otherwise as a rule the document as a whole.
void CVQKrvIndexManager::Modify(bool subClass)
{
    const ClassTrees::Selection selection = Classes().Trees().GetClassTreeSelectItem();
    CPimStockClass* document = selection.type ? Classes().FindClassDocument(*selection.type) : nullptr;
    if (!document || document->IsBuiltIn())
        return;
    // Copied because it is needed after the dialogs, both to find the document again and to
    // restore the selection.
    const ClassType type = *selection.type;
    const std::int32_t kind = document->info.kind;
    const VQINDEX_ClassTable& table = document->info.FindClassTable(type);
    if (kind == ClassKind::BlockIndex) {
        EditBlockIndexes(*document, this);
    } else if (kind == ClassKind::Combination || (kind == ClassKind::ClassIndex && subClass)) {
        // A class index's own table does not come here: without subClass it is edited further
        // down, like other indexes.
        CDialog_SetCombination dialog;
        dialog.SetDefinition(kind, table, false);
        if (dialog.DoModal(this) == IDOK && (document = Classes().FindClassDocument(type)))
            ApplyDefinition(*document, type, dialog);
    } else if (subClass && &table != &document->info.own) {
        // Reached only for a table below the document's own one, which is told by comparing
        // addresses.
        ModifySubClass(type);
    } else {
        // A sample index's classes each have their own parameters; any other document is changed as a whole.
        ModifyIndex(IsSampleKind(kind) ? type : document->info.own.type);
    }
    // Done after a cancelled dialog too; the display is then simply built again for the same
    // class.
    Classes().Trees().SetSelectItem(&Tree(), type);
    RefreshChartDocumentTree();
    OnTreeChanged();
}

void CVQKrvIndexManager::ModifyIndex(const ClassType& type)
{
    // Used without a test, so the caller must have made sure that the document exists, as Modify
    // does.
    CPimStockClass* document = Classes().FindClassDocument(type);
    CDialog_NewIndex dialog(document->info, document->info.FindClassTable(type));
    if (dialog.DoModal(this) != IDOK || !(document = Classes().FindClassDocument(type)))
        return;
    // Taken from the document just found again; a reference from before the dialog could point
    // into one that has been closed.
    VQINDEX_ClassTable& edited = document->info.FindClassTable(type);
    const bool ownTable = &edited == &document->info.own;
    // A copy of the old name, needed after the commit to see whether the document has to be
    // renamed.
    const std::string name = edited.name;
    edited.code = dialog.code;
    edited.calcSet = dialog.settings;
    // The document's name is its file's, and changes with it.
    if (!ownTable)
        edited.name = dialog.name;
    dialog.ApplyDisplayTo(document->info);
    if (!IsSampleKind(document->info.kind)) {
        // Replaces just the InMenu bit with the document's and keeps the other flags. It has to
        // follow ApplyDisplayTo, which receives the document's info first.
        edited.flags = (edited.flags & ~ClassFlag::InMenu) | (document->info.flags & ClassFlag::InMenu);
        edited.changed = Clock::Today();
    }
    document->Commit();
    // The rename comes after the commit, so if it fails the other changes remain and only the name
    // stays as it was.
    if (ownTable && dialog.name != name && !document->RenameVQDocument(dialog.name))
        VQMessageBox(this, Format(ClassText("无法改名为“%s”。"), dialog.name), ClassText("信息"),
                     MB_OK | MB_ICONWARNING);
}

void CVQKrvIndexManager::ModifySubClass(const ClassType& type)
{
    CPimStockClass* document = Classes().FindClassDocument(type);
    CDialog_NewSubClass dialog(document->info, document->info.FindClassTable(type), true);
    if (dialog.DoModal(this) != IDOK || !(document = Classes().FindClassDocument(type)))
        return;
    // An empty result means that the class was refused; the document is then not committed.
    if (!dialog.ApplyTo(document->info)) {
        VQMessageBox(this, ClassText("不能在此建立子分类。"), ClassText("信息"), MB_OK | MB_ICONWARNING);
        return;
    }
    document->Commit();
}

void CVQKrvIndexManager::NewSubClass()
{
    const ClassTrees::Selection selection = Classes().Trees().GetClassTreeSelectItem();
    CPimStockClass* document = selection.type ? Classes().FindClassDocument(*selection.type) : nullptr;
    // Built-in documents and list kinds take no classes below them, and the command ends without a
    // message.
    if (!document || document->IsBuiltIn() || IsListKind(document->info.kind))
        return;
    const ClassType parent = *selection.type;
    // Stays empty when the class is refused, which leads to the message below. A cancelled dialog
    // returns earlier and shows none.
    std::optional<ClassType> created;
    if (document->info.kind == ClassKind::ClassIndex) {
        CDialog_SetCombination dialog;
        // Serves only to open the dialog with an empty combination; the real table is made by
        // AddSubClass.
        VQINDEX_ClassTable fresh;
        fresh.combination = VQINDEX_CombinationSet{};
        dialog.SetDefinition(ClassKind::ClassIndex, fresh, true);
        if (dialog.DoModal(this) != IDOK || !(document = Classes().FindClassDocument(parent)))
            return;
        // The new class goes below position 0 of the document, whichever of its classes was
        // selected.
        if (VQINDEX_ClassTable* table = AddSubClass(document->info, ClassType{parent.id, 0}, dialog.name)) {
            // The type is copied before the commit, and from then on the class is reached by its
            // type and not through the table pointer.
            created = table->type;
            document->Commit();
            ApplyDefinition(*document, *created, dialog);
        }
    } else if (CDialog_NewSubClass dialog(document->info, document->info.FindClassTable(parent), false);
               dialog.CanOpen()) {
        if (dialog.DoModal(this) != IDOK || !(document = Classes().FindClassDocument(parent)))
            return;
        // The test is for the presence of an id and not its value, so an id of 0 would count as
        // success too.
        if (const std::optional<std::int32_t> id = dialog.ApplyTo(document->info)) {
            created = document->info.FindClassTable(ClassType{parent.id, *id}).type;
            document->Commit();
        }
    }
    if (!created) {
        VQMessageBox(this, ClassText("不能在此建立子分类。"), ClassText("信息"), MB_OK | MB_ICONWARNING);
        return;
    }
    Classes().Trees().SetSelectItem(&Tree(), *created);
    OnTreeChanged();
}

void CVQKrvIndexManager::DeleteSubClass()
{
    const ClassTrees::Selection selection = Classes().Trees().GetClassTreeSelectItem();
    CPimStockClass* document = selection.type ? Classes().FindClassDocument(*selection.type) : nullptr;
    if (!document || document->IsBuiltIn())
        return;
    const VQINDEX_ClassTable& table = document->info.FindClassTable(*selection.type);
    // The document's own table is not removed here; deleting a whole document is the work of
    // CloseOrDelete.
    if (&table == &document->info.own ||
        !AskYesNo(this, Format(ClassText("确信删除“%s”及其子类吗(Y/N)?"), table.name), ClassText("信息")))
        return;
    // The document is committed only if at least one class was really removed.
    if ((document = Classes().FindClassDocument(*selection.type)) &&
        RemoveSubClass(document->info, *selection.type) > 0) {
        document->Commit();
        // The deleted class can no longer be selected, so the selection moves to the document's
        // own class.
        Classes().Trees().SetSelectItem(&Tree(), ClassType{document->info.Id(), document->info.own.type.position});
        OnTreeChanged();
    }
}

}  // namespace tt::quotes
