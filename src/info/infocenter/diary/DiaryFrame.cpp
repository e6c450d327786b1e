/*
 * Runs the diary window: a tree of categories and securities, a list of entries and a reading
 * pane, all fed from the shared DiaryIndex and DiarySettings. The number stored in a tree node
 * drives the display: choosing a node fills the list through FillList, and the row under the
 * cursor decides which file ShowDiary reads. Commands change files, index or settings first and
 * then call RebuildTree, which finds the chosen node again and refills list and pane. Editors
 * reach the window through EnterSavedDiary, which takes a written file into the index.
 */
#include "info/infocenter/diary/DiaryFrame.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/infocenter/FittedColumns.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/diary/CategoryDialogs.h"
#include "info/infocenter/diary/DiaryEditor.h"
#include "info/infocenter/diary/DiaryFiles.h"
#include "quotes/hub/api/Codes.h"

#include <algorithm>

namespace tt::info {

namespace {

/// What the user is told when the index is full and takes no new entry.
constexpr std::string_view kIndexFullText = "处理失败";

std::string_view Mark(bool on)
{
    return on ? "√" : " ";
}

// Without a market no name is looked up and the code stands alone. An unknown name gives market
// and code, a known one adds it after a dash, as in "SH600000-X".
std::string SecurityNodeText(const DiaryTree::Security& security)
{
    if (security.market.empty())
        return security.market + security.code;
    const std::string name = std::string(quotes::GetCodeInfo(security.code, security.market).name.view());
    return name.empty() ? security.market + security.code : Format("%s%s-%s", security.market, security.code, name);
}

/// The list's columns, before the title is fitted to the list's width.
const std::vector<ListColumn<DiaryListRow>>& DiaryColumns()
{
    // Built once and shared by later calls. The title column shows shownTitle and not the record's
    // own title, because under a security node it carries the entry's sub-title for that security.
    static const std::vector<ListColumn<DiaryListRow>> columns{
        {"日期", 90, [](const DiaryListRow& row) { return row.record.date; }, {.format = ListFormat::Date}},
        {"时间", 60, [](const DiaryListRow& row) { return row.record.time; }, {.format = ListFormat::Time}},
        {"标题", 450, [](const DiaryListRow& row) { return row.shownTitle; }},
        {"分类", 120, [](const DiaryListRow& row) { return row.record.category; }},
        {"链接Ｋ线", 60, [](const DiaryListRow& row) { return Mark(row.record.chartLinks & kDiaryOnKLine); }},
        {"链接走势", 60, [](const DiaryListRow& row) { return Mark(row.record.chartLinks & kDiaryOnIntraday); }},
        {"文件名", 220, [](const DiaryListRow& row) { return row.record.fileName; }, {.align = ListAlign::Right}},
        {"大小", 70, [](const DiaryListRow& row) { return row.record.contentLength; }},
    };
    return columns;
}

CVQView_HisLogEdit* EditorOf(CVQDocument* document)
{
    return document ? dynamic_cast<CVQView_HisLogEdit*>(document->GetView()) : nullptr;
}

}  // namespace

// Takes the entry from its file, not from an editor, so the index gets what was really written. A
// file that cannot be read leaves the index as it is.
void EnterSavedDiary(std::string_view fileName)
{
    DiaryRecord record;
    if (!ReadDiaryFile(DiaryPath(fileName), record))
        return;
    DiaryIndex& index = DiaryIndex::Shared();
    // An entry can be saved from the file menu before the diary window was ever opened, so the
    // index may not be loaded yet.
    index.LoadOnce();
    auto* frame = dynamic_cast<CVQSupWnd_HisLog*>(FindVQView(kDiaryViewId));
    if (!index.Update(record)) {
        VQMessageBox(frame, kIndexFullText, "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    if (frame) {
        // The tree is rebuilt first because the entry may bring a new category or security, and
        // ShowEntry searches the tree's nodes.
        frame->RebuildTree();
        // ShowEntry compares file names in the list exactly, so letter case matters here.
        frame->ShowEntry(ToUpper(fileName));
    }
}

void RegisterDiary()
{
    RegistVQFileType(kDiaryGroupName, RuntimeClassOf<CZel_HisLogEdit>());
    LoadDockView({.id = kDiaryViewId,
                  .title = "股海日志",
                  .viewClass = RuntimeClassOf<CVQSupWnd_HisLog>(),
                  .size = {1000, 640}});
}

void ForgetDiary()
{
    DiaryIndex::Shared().Reset();
    DiarySettings::Reset();
}

// The index is loaded before any pane is filled, the three panes are made before two of them are
// docked against the list, and the saved look is read before ApplyLook and RebuildTree use it. A
// failure along the way returns -1.
int CVQSupWnd_HisLog::OnCreate()
{
    if (CVQView::OnCreate() != 0)
        return -1;
    // Keeps the last six digits of the date, which new file names are made from: 20310405 becomes
    // 310405.
    m_listDate = Clock::Today() % 1000000;
    DiaryIndex::Shared().LoadOnce();
    LoadToolBar().AddButtons({
        {.id = Categories, .caption = "分类", .tip = "日志分类设置"},
        {.id = NewEntry, .caption = "新建", .tip = "增加新日志"},
        {.id = EditEntry, .caption = "修改", .tip = "编辑日志"},
        {.id = DeleteEntry, .caption = "删除", .tip = "删除日志"},
        {.id = Properties, .caption = "属性", .tip = "属性设置"},
        {.id = RebuildIndex, .caption = "重建索引", .tip = "日志索引恢复"},
        {.id = Mail, .caption = "邮件发送", .tip = "邮件发送日志"},
    });
    m_list.SetHeadDef(DiaryColumns());
    if (!m_list.CreateDocked("日志列表", *this, 1) || !m_treePane.CreateDocked("日志分类", *this, 2) ||
        !m_readingPane.CreateDocked("日志浏览", *this, 3))
        return -1;
    DockVQWnd(m_treePane, &m_list, DockSide::Left, 0.25f);
    DockVQWnd(m_readingPane, &m_list, DockSide::Bottom, 0.5f);
    m_tree.onChange = [this] {
        if (const int* node = m_tree.GetSelectedData<int>())
            FillList(*node);
    };
    // The argument is ignored in favour of CursorRow, so selection, editing and deletion agree on
    // which row is meant.
    m_list.onSelect = [this](int) {
        if (const DiaryListRow* row = CursorRow())
            ShowDiary(row->record.fileName);
    };
    m_list.onActivate = [this](int) { EditDiary(); };
    m_tree.onContextMenu = [this](HTREEITEM item, CPoint screenPoint) { OnTreeMenu(item, screenPoint); };
    // The numbers identify the three saved values and must keep their meaning. ReadRegistSaveData
    // fills only what has been registered before it.
    RegisterSaveData(1, m_treeLook.font);
    RegisterSaveData(2, m_treeLook.back);
    RegisterSaveData(3, m_treeLook.text);
    ReadRegistSaveData();
    ApplyLook();
    RebuildTree();
    return 0;
}

// Called after loading and after each property change. The tree's look belongs to this window, the
// reading pane's to the shared settings.
void CVQSupWnd_HisLog::ApplyLook()
{
    m_tree.SetControlFont(m_treeLook.font.Font());
    m_tree.SetColors(m_treeLook.back, m_treeLook.text);
    const DiarySettings& settings = DiarySettings::Shared();
    m_readingPane.SetOwnLook(PaneLook{.colors = settings.ReadingColors(), .font = settings.readingFont});
}

// Node numbers are positions in the category list and the index, so they go stale when either
// changes. That is why the tree is built anew after such a change and not patched.
void CVQSupWnd_HisLog::RebuildTree()
{
    const DiaryIndex& index = DiaryIndex::Shared();
    const DiaryTree tree = BuildDiaryTree(DiarySettings::Shared().CategoryNames(), index);
    m_tree.DeleteAllItems();
    const HTREEITEM diary = m_tree.InsertItem("股海日志", 0, int{DiaryNode});
    for (std::size_t n = 0; n < tree.categories.size(); ++n)
        m_tree.InsertItem(tree.categories[n], diary, static_cast<int>(FirstCategory + n));
    if (tree.hasOthers)
        m_tree.InsertItem(kOtherCategories, diary, int{OthersNode});
    const HTREEITEM securities = m_tree.InsertItem("相关品种", 0, int{SecuritiesNode});
    // The number carries the security's first row among the index's code rows, not its place in
    // the tree. A security whose first row is 7 gets FirstSecurity + 7, and FillList reads
    // CodeRows()[7] from it.
    for (const DiaryTree::Security& security : tree.securities)
        m_tree.InsertItem(SecurityNodeText(security), securities, static_cast<int>(FirstSecurity + security.firstRow));
    m_tree.Expand(diary);
    m_tree.Expand(securities);
    const HTREEITEM chosen = m_tree.FindItem([&](HTREEITEM item) {
        const int* node = m_tree.GetItemData<int>(item);
        return node && *node == m_node;
    });
    // When the former node is gone, the first one below the diary root is chosen, which needs at
    // least one child there. FillList is then called directly, so list and pane are refreshed even
    // if the same node stays chosen.
    m_tree.SelectItem(chosen ? chosen : m_tree.GetChildren(diary).front(), false);
    FillList(chosen ? m_node : FirstCategory);
}

// Turns a node number back into its entries. Security numbers lie above the category numbers and
// are tested first; positions are checked against the present sizes, so an outdated number gives
// an empty list and no read past the end. The two root nodes list nothing.
void CVQSupWnd_HisLog::FillList(int node)
{
    const DiaryIndex& index = DiaryIndex::Shared();
    const auto categories = DiarySettings::Shared().CategoryNames();
    m_node = node;
    // Both stay empty unless a security node is chosen. DeleteDiary and OnContextMenu rely on that
    // to tell removing one security from deleting a whole entry.
    m_market.clear();
    m_code.clear();
    if (node >= FirstSecurity && static_cast<std::size_t>(node - FirstSecurity) < index.CodeRows().size()) {
        const DiaryCodeRow& row = index.CodeRows()[node - FirstSecurity];
        m_market = row.market;
        m_code = row.code;
        m_rows = EntriesOfSecurity(index, row.market, row.code);
    } else if (node == OthersNode) {
        m_rows = EntriesOfCategory(index, kOtherCategories, categories);
    } else if (node >= FirstCategory && static_cast<std::size_t>(node - FirstCategory) < categories.size()) {
        m_rows = EntriesOfCategory(index, categories[node - FirstCategory], categories);
    } else {
        m_rows.clear();
    }
    m_list.SetListDataPointer(m_rows);
    m_list.SetEmptyReason(EmptyReason(node));
    // The cursor goes to the first row, and the entry is then shown explicitly. With no rows, the
    // empty name clears the reading pane.
    if (!m_rows.empty())
        m_list.SetCursorLine(0);
    if (const DiaryListRow* row = CursorRow())
        ShowDiary(row->record.fileName);
    else
        ShowDiary({});
}

// Goes from the general case to the particular: an empty diary is explained before the chosen node
// is looked at, and the last sentence serves the remaining nodes, such as a security or the other
// categories.
std::string CVQSupWnd_HisLog::EmptyReason(int node) const
{
    if (DiaryIndex::Shared().Records().empty())
        return "还没有日志：点工具栏上的“新建”写下第一篇。";
    if (node == DiaryNode || node == SecuritiesNode)
        return "在左边选一个分类或证券，列出它的日志。";
    const auto categories = DiarySettings::Shared().CategoryNames();
    if (node >= FirstCategory && node < FirstSecurity &&
        static_cast<std::size_t>(node - FirstCategory) < categories.size())
        return Format("“%s”分类下还没有日志：选中它点“新建”，新日志就归入这一类。", categories[node - FirstCategory]);
    return "这里还没有日志。";
}

// Moves tree, list and pane to one entry, and does nothing when the index does not hold it. A
// category in third place leads to FirstCategory + 2; one that the settings do not list leads to
// OthersNode.
void CVQSupWnd_HisLog::ShowEntry(std::string_view fileName)
{
    const DiaryIndexRecord* record = DiaryIndex::Shared().Find(fileName);
    if (!record)
        return;
    const auto categories = DiarySettings::Shared().CategoryNames();
    const auto listed = std::ranges::find(categories, record->category);
    const int node =
        listed == categories.end() ? int{OthersNode} : static_cast<int>(FirstCategory + (listed - categories.begin()));
    if (const HTREEITEM item = m_tree.FindItem([&](HTREEITEM each) {
            const int* data = m_tree.GetItemData<int>(each);
            return data && *data == node;
        }))
        m_tree.SelectItem(item, false);
    // This already shows the first entry of the node; the wanted one replaces it below.
    FillList(node);
    const auto row =
        std::ranges::find_if(m_rows, [&](const DiaryListRow& each) { return each.record.fileName == fileName; });
    if (row != m_rows.end()) {
        m_list.SetCursorLine(std::max(0, m_list.GetListRecord(static_cast<int>(row - m_rows.begin()))));
        ShowDiary(fileName);
    }
}

// ShowEntry leaves the cursor where it was when it cannot find the entry, so the name is checked
// before editing. Without the check a different entry would open.
void CVQSupWnd_HisLog::EditEntryOf(std::string_view fileName)
{
    ShowEntry(fileName);
    const DiaryListRow* row = CursorRow();
    if (row && EqualsNoCase(row->record.fileName, fileName))
        EditDiary();
}

// Reading can write: ReadDiary converts an entry that exists only in the old format, so merely
// selecting it creates the new file. An empty name or an unreadable entry shows blank text.
void CVQSupWnd_HisLog::ShowDiary(std::string_view fileName)
{
    m_shownFile = std::string(fileName);
    const auto record = fileName.empty() ? std::nullopt : ReadDiary(fileName);
    m_reading = record ? record->content : std::string();
    m_readingPane.ShowText(m_reading, IsDiaryPage(m_reading));
}

// Null when no row is selected. Do not keep the pointer across FillList or RebuildTree, which
// replace the rows.
const DiaryListRow* CVQSupWnd_HisLog::CursorRow() const
{
    return m_list.GetSelectedData<DiaryListRow>();
}

// Under the node for other categories, or a root node, the category stays empty, and the editor
// then chooses its first one.
void CVQSupWnd_HisLog::NewDiary()
{
    DiarySettings& settings = DiarySettings::Shared();
    // A category node gives the entry its category; a security node the category of the entry under the cursor.
    std::string category;
    const auto categories = settings.CategoryNames();
    if (m_node >= FirstCategory && m_node < FirstSecurity &&
        static_cast<std::size_t>(m_node - FirstCategory) < categories.size())
        category = categories[m_node - FirstCategory];
    else if (m_node >= FirstSecurity && CursorRow())
        category = CursorRow()->record.category;
    // The counter is passed by reference, and CreateNewDiary moves it past names that are taken.
    CPim_HisLogEdit* document = CreateNewDiary(settings.counter, m_listDate, this);
    // The next entry gets the next name even while this one is open.
    settings.counter = NextDiaryCounter(settings.counter);
    // Saved before the null check, so the counter also moves on when no document could be made.
    settings.Save();
    if (!document)
        return;
    // The editor's view may have filled its fields while the document was being created, before
    // this category was known. It is therefore given to the record and to the editor.
    document->Record().header.category = category;
    if (CVQView_HisLogEdit* editor = EditorOf(document)) {
        editor->SetCategory(category);
        editor->SetVQViewTitle("新建日志");
    }
    document->OnActiveVQDocument();
}

void CVQSupWnd_HisLog::OnSize(CSize size)
{
    CVQView::OnSize(size);
    // On a small screen the wide columns give up room, so that all of them stay in sight: the title first, then the
    // file name down to what a diary's own names need, the category, and the title once more.
    const int width = m_list.GetClientRect().Width();
    // The columns are set again only for a new width, since OnSize can come many times; a list
    // with no width yet is skipped.
    if (width <= 0 || width == m_fittedWidth)
        return;
    m_fittedWidth = width;
    // The widths in DiaryColumns add up to 1130. The four steps can give up 250, 80, 40 and 80 in
    // turn, which brings the total down to 680.
    m_list.SetHeadDef(
        FittedColumns(DiaryColumns(), width, {{"标题", 200}, {"文件名", 140}, {"分类", 80}, {"标题", 120}}));
}

// Needs a row that the index still holds. The document is then marked as the diary's own, so its
// later saves enter the index and no import is offered.
void CVQSupWnd_HisLog::EditDiary()
{
    const DiaryListRow* row = CursorRow();
    if (!row || !DiaryIndex::Shared().Find(row->record.fileName))
        return;
    // A copy, because opening or converting the document may refresh the list that the row belongs
    // to.
    const std::string fileName = row->record.fileName;
    auto open = [&] { return dynamic_cast<CPim_HisLogEdit*>(OpenVQRegistFile(DiaryPath(fileName))); };
    CPim_HisLogEdit* document = FileExists(DataPath(DiaryPath(fileName))) ? open() : nullptr;
    // Reached when the current file is missing or did not open. Only a successful conversion leads
    // to a second attempt at opening.
    if (!document && ConvertOldDiary(fileName))
        document = open();
    if (!document) {
        VQMessageBox(this, "旧日志文档格式转换失败,不能进行编辑处理...", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    document->SetModuleOpened();
    if (CVQView_HisLogEdit* editor = EditorOf(document))
        editor->SetCategory(document->Record().header.category);
    document->OnActiveVQDocument();
}

void CVQSupWnd_HisLog::DeleteDiary()
{
    const DiaryListRow* row = CursorRow();
    if (!row)
        return;
    // Under a security node, deleting takes that security off the entry and keeps the rest of it.
    // Elsewhere the entry goes with its files.
    if (!m_code.empty() && !m_market.empty()) {
        RemoveSecurityFromEntry(*row);
        return;
    }
    const DiaryIndexRecord* record = DiaryIndex::Shared().Find(row->record.fileName);
    if (!record)
        return;
    const std::string question =
        Format(" %s:%ld\r\n %s:%s.hlg\n %s:%s\n _______________________________________\r\n\r\n%s", "日期",
               record->date, "文件", record->fileName, "标题", record->title, "是否确认删除此日志文件?");
    if (VQMessageBox(this, question, "警告", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    RemoveEntry(record->fileName);
}

// The callers ask the user beforehand; nothing is asked here. Files go before the index record, so
// an entry whose files could not be removed stays listed and can be tried again.
void CVQSupWnd_HisLog::RemoveEntry(const std::string& fileName)
{
    if (const Status removed = RemoveDiaryFiles(fileName); !removed) {
        VQMessageBox(this, Format("删除失败: %s", removed.Reason()), "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    DiaryIndex::Shared().Remove(fileName);
    DiaryIndex::Shared().Save();
    RebuildTree();
}

// Works from the entry's file, since the whole record is written back with one field changed. The
// name is copied first because the row is replaced when the tree is rebuilt.
void CVQSupWnd_HisLog::RemoveSecurityFromEntry(const DiaryListRow& row)
{
    const std::string fileName = row.record.fileName;
    auto record = ReadDiary(fileName);
    if (!record)
        return;
    const std::string question =
        Format(" %s:%s.hlg\n %s:%s\n%s:%s\n _______________________________________\n\r\n\r\n%s", "文件", fileName,
               "标题", record->header.title, "子标题", row.shownTitle, "是否确认删除此相关日志代码?");
    if (VQMessageBox(this, question, "警告", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    auto securities = ParseRelatedSecurities(record->header.relatedSecurities);
    // Market and code must both match. From an entry about SH600000 and SZ000001 one of them
    // stays; an entry about a single security is left with none and is removed below.
    std::erase_if(securities, [&](const RelatedSecurity& s) { return s.market == m_market && s.code == m_code; });
    // An entry about no security any more goes as a whole.
    if (securities.empty()) {
        RemoveEntry(fileName);
        return;
    }
    record->header.relatedSecurities = FormatRelatedSecurities(securities);
    CPim_HisLogEdit document;
    if (!document.OpenVQDocument(DiaryPath(fileName)))
        return;
    document.Record() = *record;
    document.SetModifiedFlag();
    // The index is updated only once the write has been accepted, so a refusal leaves it matching
    // the old file.
    if (!document.SaveVQDocumentBehind())
        return;
    if (!DiaryIndex::Shared().Update(document.Record())) {
        VQMessageBox(this, kIndexFullText, "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    // The security's node number may now be invalid or stand for another security, so the window
    // returns to the first category.
    m_node = FirstCategory;
    RebuildTree();
}

// Asks twice before scanning, the second question coming only after a yes to the first, and once
// more when the number of entries is known. Up to that last yes the present index is untouched.
void CVQSupWnd_HisLog::AskRebuildIndex()
{
    const auto asked = [this](std::string_view text, std::string_view caption) {
        return VQMessageBox(this, text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
    };
    if (!asked(Format("%s\r\n %s", "从各日志中恢复生成日志索引文件，用于索引文件被破坏时进行恢复处理。",
                      "可能与您现用的索引文件不同，请确认是否进行恢复处理?"),
               "警示") ||
        !asked("可能与您现用的索引文件不同，请再次确认是否进行恢复处理?", "再次确认"))
        return;
    auto found = ScanDiaryFiles();
    if (found.empty()) {
        VQMessageBox(this, "没有找到相关日志...", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    const std::string question =
        Format("%s%d%s!\r\n %s", "共找到相关日志索引", found.size(), "个", "请确认是否替换现有索引？");
    if (VQMessageBox(this, question, "提示", MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    DiaryIndex& index = DiaryIndex::Shared();
    // Replace returns how many entries found no room. If Most() were 500, finding 520 would leave
    // out 20, and the user is told so.
    const std::size_t leftOut = index.Replace(std::move(found));
    RebuildTree();
    if (leftOut > 0)
        VQMessageBox(this,
                     Format("%s%d%s%d%s", "索引最多容纳", index.Most(), "个日志，较早的", leftOut, "个未列入索引。"),
                     "提示", MB_OK | MB_ICONWARNING);
}

// Only the list of names changes here. Entries keep their category text, and ShowEntry looks for
// one whose category is no longer listed under OthersNode.
void CVQSupWnd_HisLog::EditCategories()
{
    DiarySettings& settings = DiarySettings::Shared();
    CVQDialog_SetLogKind dialog(settings.CategoryNames());
    if (dialog.DoModal(this) != IDOK || dialog.Names() == settings.CategoryNames())
        return;
    settings.SetCategoryNames(dialog.Names());
    settings.Save();
    RebuildTree();
}

// Renaming to a name that is already listed merges the two categories, after the user agrees. The
// index is changed first, then the list of names, and the window ends on the renamed category.
void CVQSupWnd_HisLog::RenameCategory(std::string_view oldName)
{
    CVQDialog_ModiKind dialog{std::string(oldName)};
    if (dialog.DoModal(this) != IDOK || dialog.m_newName == oldName)
        return;
    DiarySettings& settings = DiarySettings::Shared();
    const auto names = settings.CategoryNames();
    if (std::ranges::find(names, dialog.m_newName) != names.end()) {
        const std::string question =
            Format("%s[%s]%s\r\n%s", "该分类", dialog.m_newName, "已存在!", "请确认是否作合并处理？");
        if (VQMessageBox(this, question, "提示", MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
    }
    DiaryIndex& index = DiaryIndex::Shared();
    if (index.RenameCategory(oldName, dialog.m_newName) > 0)
        index.Save();
    settings.SetCategoryNames(RenamedCategories(names, oldName, dialog.m_newName));
    settings.Save();
    // The list is read again because a merge can shorten it and shift the positions; the node
    // number must fit the new list.
    const auto renamed = settings.CategoryNames();
    const auto chosen = std::ranges::find(renamed, dialog.m_newName);
    m_node =
        chosen == renamed.end() ? int{FirstCategory} : static_cast<int>(FirstCategory + (chosen - renamed.begin()));
    RebuildTree();
}

// A click beside the items, or on a node that is no category, offers the category settings alone.
void CVQSupWnd_HisLog::OnTreeMenu(HTREEITEM item, CPoint screenPoint)
{
    const int* node = item ? m_tree.GetItemData<int>(item) : nullptr;
    const auto categories = DiarySettings::Shared().CategoryNames();
    CMenu menu;
    if (node && *node >= FirstCategory && *node < FirstSecurity &&
        static_cast<std::size_t>(*node - FirstCategory) < categories.size()) {
        const std::string name = categories[*node - FirstCategory];
        // The name is captured by value because it ends with this block, while the menu runs its
        // handler only afterwards.
        menu.Add(Format("%s[%s]", "修改分类", name), [this, name] { RenameCategory(name); });
        menu.AddSeparator();
    }
    menu.Add(Categories, "日志分类");
    menu.TrackPopupMenu(screenPoint, *this);
}

void CVQSupWnd_HisLog::MailDiary()
{
    if (const DiaryListRow* row = CursorRow())
        SendVQKrvMail(DataPath(DiaryPath(row->record.fileName)).string());
}

// The controls change the values in place through their addresses. These belong to three owners:
// this window's tree look, the diary settings and the information centre's settings for the chart
// marks.
bool CVQSupWnd_HisLog::OnSetPropertyInfo(PropertyPages& pages)
{
    InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    pages.title = "股海日志";
    DiarySettings& diary = DiarySettings::Shared();
    PropertyPage& page = pages.AddPage(pages.title);
    PropertyGroup& look = page.AddGroup("字体颜色");
    look.Split({0.2, 0.2, 0.2, 0.2, 0.2});
    look.Row({"列表文字", prop::Color("前景", &m_treeLook.text), prop::Color("背景", &m_treeLook.back)});
    look.Row({"日志浏览", prop::Color("前景", &diary.text), prop::Color("背景", &diary.back),
              prop::Color("链接①", &diary.link), prop::Color("链接②", &diary.visited)});
    look.Separator();
    look.FontHeading();
    look.FontRow("日志列表", &m_treeLook.font);
    look.FontRow("日志", &diary.readingFont);
    PropertyGroup& marks = page.AddGroup("标注设置");
    marks.Row({"Ｋ线图 ", prop::Choice({"不标示", "标示"}, &settings.chartMarks[KLineDiary])});
    marks.Row({"走势图 ", prop::Choice({"不标示", "标示"}, &settings.chartMarks[IntradayDiary])});
    // Posted rather than called, so the questions of the rebuild do not start inside the property
    // page's own click handler.
    marks.Row({prop::Button("重建索引", [this] { PostCommand(RebuildIndex); })});
    return true;
}

void CVQSupWnd_HisLog::OnChangePropertyItemInfo(const PropertyChange&)
{
    // The reading look lives in the diary's own file, the tree's with the user's document.
    DiarySettings::Shared().Save();
    // The change itself is not examined: both stores are written each time, and the look is
    // applied to all panes afterwards.
    SaveRegistSaveData();
    ApplyLook();
}

// Entries that need a row stay visible but disabled when none is selected; their brackets are then
// empty.
void CVQSupWnd_HisLog::OnContextMenu(CPoint screenPoint)
{
    const DiaryListRow* row = CursorRow();
    const std::string title = row ? row->shownTitle : std::string();
    CMenu menu;
    menu.Add(Categories, "日志分类");
    menu.AddSeparator();
    menu.Add(NewEntryMenu, "新建日志");
    menu.Add(EditEntryMenu, Format("%s[%s]", "修改日志", title)).Enable(row != nullptr);
    // The same test as in DeleteDiary, and the two must stay alike: the wording here tells the
    // user whether one security or the whole file will go.
    if (!m_code.empty() && !m_market.empty())
        menu.Add(DeleteEntryMenu, Format("%s[%s %s]", "删除相关代码", m_market, m_code)).Enable(row != nullptr);
    else
        menu.Add(DeleteEntryMenu, Format("%s[%s]", "删除日志文件", title)).Enable(row != nullptr);
    menu.AddSeparator();
    menu.Add(Mail, Format("%s[%s]", "发送邮件", title)).Enable(row != nullptr);
    menu.AddSeparator();
    menu.Add(RebuildIndex, "重建索引");
    menu.Add(Properties, "属性(&R)");
    menu.TrackPopupMenu(screenPoint, *this);
}

// Toolbar and context menu use separate numbers for creating, editing and deleting, and each pair
// leads to the same method. Unknown commands go on to the base class.
bool CVQSupWnd_HisLog::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case Categories: EditCategories(); return true;
    case NewEntry:
    case NewEntryMenu: NewDiary(); return true;
    case EditEntry:
    case EditEntryMenu: EditDiary(); return true;
    case DeleteEntry:
    case DeleteEntryMenu: DeleteDiary(); return true;
    case RebuildIndex: AskRebuildIndex(); return true;
    case Mail: MailDiary(); return true;
    case Properties: ActivePropertyPage(); return true;
    default: return CVQView::OnVQProcessor(command, argument);
    }
}

}  // namespace tt::info
