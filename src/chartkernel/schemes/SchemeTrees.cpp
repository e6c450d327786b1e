/*
 * Shows the open schemes of each kind as a tree and runs the commands of its context menu. A
 * change reaches a tree through the static `Update`, which marks it stale and posts a refresh; a
 * hidden tree stays stale until it is shown. Root items carry the scheme's GUID, entries carry a
 * copy of their `SchemeNode`, and headings carry nothing, which is how the commands tell them
 * apart. No item holds a pointer to a document, so a scheme is looked up again for each command.
 */
#include "chartkernel/schemes/SchemeTrees.h"

#include "base/Format.h"
#include "chartkernel/api/TextGroups.h"
#include "frameworkapi/framework/ArchivesView.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::chartkernel {
namespace {

enum Command : UINT {
    ShowEntry = 51000,
    ListDrawings = 51001,
    DeleteEntries = 51002,
    NewScheme = 51005,
    OpenScheme = 51006,
    CloseSchemeFile = 51007,
    DeleteSchemeFile = 51008,
    MailScheme = 51010,
};

/// What tells the three trees apart.
struct TreeKind {
    int pageId;
    const char* label;
    CRuntimeClass<CVQWnd> windowClass;
    const char* noun;
    const char* deleteAllItem;
    // Stands in the menu, disabled, when neither an entry nor a root is selected.
    const char* deleteNothingItem;
    const char* deleteQuestion;
    const char* deleteAllQuestion;
    const char* deleteCaption;
};

// `TreeOf` indexes this table by kind, counting from `ToolLine`, so the rows must follow the order
// of the enum.
constexpr TreeKind kTrees[] = {
    {kDrawingPageId, "划线", RuntimeClassOf<CVQChartToolLineTree>(), "划线方案", "删除全部划线(&D)", "删除全部划线(&D)",
     "确信删除“%s”上的全部划线吗?(Y/N)", "确信删除全部划线吗?(Y/N)", "信息"},
    {kParameterPageId, "参数", RuntimeClassOf<CVQChartParamTree>(), "参数方案", "删除(&D)", "删除(&D)",
     "确信删除“%s”上的参数吗?(Y/N)", "确信删除全部参数吗?(Y/N)", "删除"},
    {kSimulationPageId, "模拟", RuntimeClassOf<CVQChartSimulateTree>(), "模拟数据方案", "删除全部模拟数据(&D)",
     "删除模拟数据(&D)", "确信删除“%s”上的全部模拟数据吗?(Y/N)", "确信删除全部模拟数据吗?(Y/N)", "删除"},
};

const TreeKind& TreeOf(SchemeKind kind)
{
    return kTrees[static_cast<int>(kind) - static_cast<int>(SchemeKind::ToolLine)];
}

bool Confirm(const CWnd& tree, std::string_view question, std::string_view subject, std::string_view caption, UINT icon)
{
    // The text is translated while it still contains "%s", since the untranslated question is the
    // look-up key. A question without "%s" simply ignores the subject.
    return VQMessageBox(&tree, ReplaceAll(GetVFCLanguageString(TextGroup::ToolWords, question), "%s", subject),
                        GetVFCLanguageString(TextGroup::ToolWords, caption), MB_YESNO | icon) == IDYES;
}

}  // namespace

void LoadSchemeTrees()
{
    if (CVQArchivesView* archives = GetArchivesView())
        for (const TreeKind& tree : kTrees)
            archives->AddArchivesWnd({tree.pageId, tree.label, tree.noun, tree.windowClass});
}

void SchemeTree::Update(SchemeKind kind, std::optional<SchemeNode> selected)
{
    const auto* archives = dynamic_cast<CVQArchivesView*>(FindVQView(kArchivesViewId));
    auto* tree = archives ? dynamic_cast<SchemeTree*>(archives->GetArchivesWnd(TreeOf(kind).pageId)) : nullptr;
    // Nothing is lost without a tree: a new one starts out stale and reads everything when it
    // first shows.
    if (!tree)
        return;
    tree->m_stale = true;
    // A call without a selection leaves an earlier request in place, so a later plain update does
    // not cancel it.
    if (selected)
        tree->m_toSelect = std::move(selected);
    // Later, so that many changes cost one rebuild, and a scheme that is opening or closing has done so.
    tree->Post([tree] { tree->TimerReflash(); });
}

int SchemeTree::OnCreate()
{
    if (CVQTreeView::OnCreate() == -1)
        return -1;
    CTreeCtrl& tree = GetTreeCtrl();
    tree.onActivate = [this](HTREEITEM) { ShowSelection(); };
    tree.onContextMenu = [this](HTREEITEM, CPoint point) { PopupMenu(point); };
    tree.onChange = [this] { UpdatePropertyInfo(); };
    return 0;
}

void SchemeTree::OnShowWindow(bool shown)
{
    if (shown)
        CatchUp();
}

void SchemeTree::TimerReflash()
{
    if (IsWindowVisible())
        CatchUp();
}

void SchemeTree::CatchUp()
{
    // Five changes post five calls, but the first clears the flag and the other four return here.
    if (!std::exchange(m_stale, false))
        return;
    // The rebuild deletes the items, so the selected entry is copied beforehand. An explicit
    // request takes precedence over it.
    if (!m_toSelect && SelectedEntry())
        m_toSelect = *SelectedEntry();
    Rebuild();
    // Dropped even when no item matched, or an old request could seize the selection in a later
    // rebuild.
    m_toSelect.reset();
    UpdatePropertyInfo();
}

void SchemeTree::Rebuild()
{
    CTreeCtrl& tree = GetTreeCtrl();
    tree.DeleteAllItems();
    for (const SchemeDocument* scheme : SchemeDocument::All(m_kind)) {
        const HTREEITEM root = tree.InsertItem(scheme->GetFileName(), 0, scheme->Guid(), StockIcon::Document);
        for (const SchemeNode& node : scheme->CreateStockTree())
            Insert(node, root);
        tree.Expand(root);
    }
}

void SchemeTree::Insert(const SchemeNode& node, HTREEITEM parent)
{
    CTreeCtrl& tree = GetTreeCtrl();
    // Headings get empty data, which makes `SelectedEntry` return null for them. A general set
    // with several instances has children too, but keeps the chart icon because it has an entry.
    const HTREEITEM item =
        tree.InsertItem(node.text, parent, node.entry ? std::any(node) : std::any(),
                        node.entry || node.children.empty() ? StockIcon::LineChart : StockIcon::Folder);
    for (const SchemeNode& child : node.children)
        Insert(child, item);
    // The text is part of the identity, so an entry that turns from "MA(5,10)" into "MA(5,20)" is
    // found again only if the caller passes its new node. Both nodes compared must have an entry.
    const auto identity = [](const SchemeNode& n) {
        return std::tie(n.text, n.pane, n.entry->scheme, n.entry->period);
    };
    if (node.entry && m_toSelect && identity(node) == identity(*m_toSelect))
        tree.SelectItem(item, false);
}

SchemeDocument* SchemeTree::SelectedScheme()
{
    const CTreeCtrl& tree = GetTreeCtrl();
    // Climbs from an entry or heading to the root, the first item whose data is a GUID. The result
    // is null if that scheme has been closed since the tree was built.
    for (HTREEITEM item = tree.GetSelectedItem(); item; item = tree.GetParentItem(item))
        if (const GUID* scheme = tree.GetItemData<GUID>(item))
            return SchemeDocument::Find(m_kind, *scheme);
    return nullptr;
}

const SchemeNode* SchemeTree::SelectedEntry()
{
    return GetTreeCtrl().GetSelectedData<SchemeNode>();
}

bool SchemeTree::IsRootSelected()
{
    return GetTreeCtrl().GetSelectedData<GUID>() != nullptr;
}

void SchemeTree::PopupMenu(CPoint screenPoint)
{
    const TreeKind& kind = TreeOf(m_kind);
    const bool entry = SelectedEntry() != nullptr;
    const bool root = IsRootSelected();

    CMenu menu;
    menu.Add(ShowEntry, "查看(双击)");
    if (m_kind == SchemeKind::ToolLine)
        menu.Add(ListDrawings, "划线列表(&L)").Enable(entry);
    const char* deleteAll = root ? kind.deleteAllItem : kind.deleteNothingItem;
    menu.Add(DeleteEntries, entry ? "删除(&D)" : deleteAll).Image(StockIcon::Delete).Enable(entry || root);
    menu.AddSeparator();
    menu.Add(MailScheme, "用电子邮件发送").Image(StockIcon::Mail);
    menu.AddSeparator();
    menu.Add(NewScheme, Format("新建%s", kind.noun));
    menu.Add(OpenScheme, Format("打开%s", kind.noun));
    menu.AddSeparator();
    menu.Add(DeleteSchemeFile, Format("删除%s", kind.noun));
    menu.Add(CloseSchemeFile, Format("关闭%s", kind.noun));
    // Translated last, over the whole menu, so the look-up keys are the finished texts, such as
    // "新建划线方案".
    menu.MapTexts([](std::string_view text) { return GetVFCLanguageString(TextGroup::ToolMenu, text); });
    menu.TrackPopupMenu(screenPoint, *this);
}

bool SchemeTree::OnVQProcessor(UINT command, CommandValue)
{
    switch (command) {
    case ShowEntry: ShowSelection(); return true;
    case ListDrawings: ActivePropertyPage(); return true;
    case DeleteEntries: DeleteSelection(); return true;
    case NewScheme: SchemeDocument::New(m_kind); return true;
    case OpenScheme: OpenProjectVQDocument(SchemeDocument::TypeName(m_kind)); return true;
    case CloseSchemeFile:
    case DeleteSchemeFile: CloseScheme(command == DeleteSchemeFile); return true;
    case MailScheme:
        // The path is captured by value, so the callback does not need the scheme to be still
        // open.
        if (SchemeDocument* scheme = SelectedScheme())
            scheme->SaveVQDocumentBehind({}, [file = scheme->GetFullFileName()] { SendVQKrvMail(file); });
        return true;
    default: return false;
    }
}

void SchemeTree::ShowSelection()
{
    const SchemeDocument* scheme = SelectedScheme();
    const SchemeNode* node = SelectedEntry();
    // Drawing and parameter schemes can be shown as a whole, with a request that holds just kind
    // and GUID; simulated data needs a chosen entry.
    if (!scheme || (!node && m_kind == SchemeKind::Simulate))
        return;
    const auto request = node ? *node->entry : VQLPARAM_KCHARTSCHEMES{m_kind, scheme->Guid()};
    if (CVQView* view = GetActiveVQDocumentView(kAnalysisDocumentType)) {
        view->OnVQProcessor(ViewCmd::ShowScheme, &request);
        ActiveVQView(*view);
    }
}

void SchemeTree::DeleteSelection()
{
    SchemeDocument* scheme = SelectedScheme();
    // Headings stop here: they belong to a scheme but are neither entry nor root.
    if (!scheme || (!SelectedEntry() && !IsRootSelected()))
        return;
    // Copied first: the tree can be rebuilt while the question is open.
    const SchemeNode node = SelectedEntry() ? *SelectedEntry() : SchemeNode();
    const TreeKind& kind = TreeOf(m_kind);
    if (!Confirm(*this, node.entry ? kind.deleteQuestion : kind.deleteAllQuestion, node.text, kind.deleteCaption,
                 MB_ICONINFORMATION))
        return;

    const CTreeCtrl& tree = GetTreeCtrl();
    const auto siblings = tree.GetChildren(tree.GetParentItem(tree.GetSelectedItem()));
    // Picks the following sibling as the next selection. With A, B, C and B selected, the distance
    // to the end is 2 and C is taken; with C selected it is 1 and nothing is requested. Sibling
    // roots hold a GUID, not a node, so they are passed over. This must precede the deletion,
    // whose update keeps the request.
    if (const auto at = std::ranges::find(siblings, tree.GetSelectedItem()); siblings.end() - at > 1)
        if (const SchemeNode* next = tree.GetItemData<SchemeNode>(at[1]))
            m_toSelect = *next;

    if (node.entry)
        scheme->DeleteEntry(node);
    else
        scheme->DeleteAllItems();
    ReloadSchemesInCharts();
}

// Works from any item below the scheme, headings included, because `SelectedScheme` climbs to the
// root. The document pointer must not be used once the scheme is closed, so the question takes its
// path first.
void SchemeTree::CloseScheme(bool deleteFile)
{
    SchemeDocument* scheme = SelectedScheme();
    const char* question = deleteFile ? "确信要删除“%s”吗?(Y/N)" : "确信要关闭“%s”吗?(Y/N)";
    if (!scheme || !Confirm(*this, question, scheme->GetFullFileName(), "信息", MB_ICONQUESTION))
        return;
    if (deleteFile)
        scheme->DeleteVQDocumentFile();
    else
        scheme->CloseVQDocument();
    ReloadSchemesInCharts();
}

}  // namespace tt::chartkernel
