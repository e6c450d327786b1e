#include "quotes/hub/classes/ClassResource.h"

#include "base/Files.h"
#include "base/Format.h"
#include "frameworkapi/framework/FirstScreen.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/OwnIndexes.h"
#include "quotes/hub/api/QuoteFieldNames.h"
#include "quotes/hub/api/Requests.h"
#include "quotes/hub/classes/commands/ClassCommands.h"
#include "quotes/hub/classes/model/CodeTables.h"
#include "quotes/hub/classes/views/blocks/BlockInfoView.h"
#include "quotes/hub/classes/views/manager/IndexManager.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr int kSystemGroupCount = 30;
constexpr std::uint32_t CHART_REFRESH_DOC_TREE = 0x80000011;
/// Arguments of the own-index commands.
constexpr int kKeepInterval = -1, kWithoutSaving = -1;

/// The delivered class files of a folder, in the order in which they are listed. Any thread.
std::vector<CPimStockClass::ClassDefinitionFile> ReadClassFiles(const Path& folder)
{
    std::vector<CPimStockClass::ClassDefinitionFile> files;
    for (const std::string_view extension : {".syc", ".syh"}) {
        for (const Path& file : ListFiles(folder, extension)) {
            if (auto read = CPimStockClass::ReadClassDefinitionFile(file))
                files.push_back(std::move(*read));
        }
    }
    return files;
}

std::atomic<CVQPLXIndex*> theResource = nullptr;

}  // namespace

CVQPLXIndex& Classes()
{
    return *theResource;
}

std::shared_ptr<const ClassCatalogue> Catalogue()
{
    const std::scoped_lock lock(Classes().m_lock);
    return Classes().m_catalogue;
}

void RefreshChartDocumentTree()
{
    GetResourceData(kChartModule, CHART_REFRESH_DOC_TREE);
}

CVQPLXIndex* CVQPLXIndex::Instance()
{
    return theResource;
}

CVQPLXIndex::CVQPLXIndex() : m_catalogue(std::make_shared<const ClassCatalogue>())
{
    theResource = this;
    AddUpkeepCommands();
    AddLookupCommands(m_commands);
    AddListCommands(m_commands);
    AddMenuCommands(m_commands);
    AddFieldCommands(m_commands);
    AddWindowCommands(m_commands);
    // Read while the quote service waits for the saved days: the user's documents take them in as they open, which
    // follows at once.
    if (GetResourceClass(kDataService))
        m_classFilesAhead = std::async(std::launch::async, ReadClassFiles, Engine().GetMDFPath_BaseData());
}

CVQPLXIndex::~CVQPLXIndex()
{
    theResource = nullptr;
}

void CVQPLXIndex::AddUpkeepCommands()
{
    m_commands.insert({
        ResetStockRecords.Serve([this] { RequestRefresh(StaleMembers); }),
        RebuildSystemTree.Serve([this] { RequestRefresh(StaleSystemClasses); }),
        ReloadSystemClasses.Serve([this] { RequestRefresh(StaleClassFiles); }),
        AfterOpenDocuments.Serve([this] { ResetClassStockRecord(); }),
        RefreshClassManager.Serve([] { PostToUiThread(RequestRefreshAll); }),
        LockClasses.Serve([this](bool lock) { lock ? m_lock.lock() : m_lock.unlock(); }),
        ActivateClassManager.Serve([] { ActiveVQView(kIndexManagerViewId); }),
        GetOwnIndexSettings.Serve([this] {
            const ClassSettings settings = Settings();
            return OwnIndexSettings{settings.dynIndexInterval,
                                    (settings.dynIndexFlags & ClassSettings::CalculateLive) != 0,
                                    (settings.dynIndexFlags & ClassSettings::StoreAtClose) != 0};
        }),
    });
}

CommandValue CVQPLXIndex::ResourceData(const ResourceCommand& command)
{
    if (const auto handler = m_commands.find(command.id); handler != m_commands.end())
        return handler->second(command);
    if (IsOwnIndexCommand(command.id))
        return DoOwnIndexCommand(command);
    return IsClassMenuCommand(command.id) ? DoClassMenuCommand(command) : 0;
}

bool CVQPLXIndex::OnCreate()
{
    RegisterVFCLanguageKeyID(ClassTextGroup::Words, "板块管理器", "词汇");
    RegisterVFCLanguageKeyID(ClassTextGroup::Lists, "板块管理器", "列表");
    RegisterVFCLanguageKeyID(ClassTextGroup::Menus, "板块管理器", "菜单");
    RegisterVFCLanguageKeyID(ClassTextGroup::BlockInfo, "所属板块", "词汇");
    if (!GetResourceClass(kDataService))
        return false;
    RegistVQFileType(kClassFileGroup, RuntimeClassOf<CZelStockClass>());
    LoadDockView({.id = kIndexManagerViewId,
                  .title = ClassText("板块和指数管理器"),
                  .viewClass = RuntimeClassOf<CVQKrvIndexManager>(),
                  .place = DockPlace::Floating,
                  .size = {960, 600}});
    LoadDockView({.id = kBlockInfoViewId,
                  .title = GetVFCLanguageString(ClassTextGroup::BlockInfo, "所属板块"),
                  .viewClass = RuntimeClassOf<CVQBlockInfoView>(),
                  .place = DockPlace::Floating,
                  .size = {400, 360}});
    return true;
}

void CVQPLXIndex::OnOpenUserDocument()
{
    m_userPresent = true;
    const ClassSettings settings = ClassSettings::Read();
    m_marks.SetMarks(settings.marks);
    {
        const std::scoped_lock lock(m_lock);
        m_settings = settings;
    }
    AddTogether([this] {
        ReCreateSystemClassTree();
        ReloadSystemClass();
        AdoptClassDocument(CPimStockClass::OpenVisitedList());
    });
}

void CVQPLXIndex::OnAfterOpenUserDocument()
{
    m_documentsOpen = true;
    // The first screen needs the classes' names and types, which the documents have by now, but not their members:
    // looking those up for every class takes longer than drawing it, so it follows once that has been done. Whatever
    // asks for members before then finds none yet, and the new catalogue tells the windows to read them again.
    m_membersWaiting = true;
    AfterFirstScreen([] {
        if (CVQPLXIndex* classes = Instance(); classes && classes->m_documentsOpen)
            classes->LookUpWaitingMembers();
    });
    // Class reloads, the member editor and the recalculation need the manager before the user first opens it, but
    // neither does the first screen: it is made after the tables.
    AfterFirstScreen([] {
        if (CVQPLXIndex* classes = Instance(); classes && classes->m_documentsOpen)
            classes->MakeManager();
    });
}

void CVQPLXIndex::LookUpWaitingMembers()
{
    if (m_membersWaiting)
        ResetClassStockRecord();
    // With a connection it is the feed that starts the calculation.
    if (const ClassSettings settings = Settings();
        IsLanReceive() && (settings.dynIndexFlags & ClassSettings::CalculateLive))
        StartCustomIndex(settings.dynIndexInterval, 1, settings.dynIndexFlags);
}

void CVQPLXIndex::LookUpEarly(const GUID& id, bool delivered)
{
    if (!IsUiThread() || !m_membersWaiting || !m_documentsOpen)
        return;
    CPimStockClass* document = FindClassDocument(ClassType{id});
    // The engine lists the built-in classes itself, and a block analysis document's indexes are listed only with the
    // others. A delivered class's marks and columns wait for the first screen too; its members, when that screen shows
    // them or a combination of the user's takes them, do not.
    if (!document || document->info.kind == ClassKind::Basic || document->info.kind == ClassKind::BlockIndex ||
        (document->IsBuiltIn() && !delivered && m_lookingUpEarly == 0) || std::ranges::count(m_lookedUpEarly, id) > 0)
        return;
    // Noted first: a combination may take a class that takes it.
    m_lookedUpEarly.push_back(id);
    ++m_lookingUpEarly;
    document->BuildClassTables();
    --m_lookingUpEarly;
    Publish(false);
}

void CVQPLXIndex::MakeManager()
{
    GetVQView(kIndexManagerViewId);
    if (std::exchange(m_recalculationWaiting, false))
        RecalculateBlockIndexesDaily();
}

void CVQPLXIndex::RecalculateBlockIndexesDaily()
{
    if (!(Settings().blockIndexAutoFlags & ClassSettings::RecalculateDaily))
        return;
    if (auto* manager = dynamic_cast<CVQKrvIndexManager*>(FindVQView(kIndexManagerViewId)))
        manager->RecalculateInBackground();
    else
        m_recalculationWaiting = m_userPresent;
}

void CVQPLXIndex::OnBeforeCloseUserDocument()
{
    m_documentsOpen = false;
}

void CVQPLXIndex::OnCloseUserDocument()
{
    m_userPresent = m_documentsOpen = m_membersWaiting = m_recalculationWaiting = false;
    m_lookedUpEarly.clear();
    Settings().Save();
    if (CPimStockClass* visited = FindClassDocument(ClassType{kVisitedListId}); visited && visited->IsModified())
        visited->SaveVQDocumentRegistData();
    if (auto* manager = dynamic_cast<CVQKrvIndexManager*>(FindVQView(kIndexManagerViewId)))
        manager->StopBackgroundCalculation();
    DropAdopted([](const CPimStockClass&) { return true; });
    m_trees.Update();
    StopCustomIndex();
}

CPimStockClass* CVQPLXIndex::FindClassDocument(const ClassType& type) const
{
    const auto found =
        std::ranges::find(m_documents, type.id, [](const CPimStockClass* open) { return open->info.Id(); });
    return found != m_documents.end() ? *found : nullptr;
}

CPimStockClass* CVQPLXIndex::FindClassDocument(std::string_view name) const
{
    const auto found =
        std::ranges::find(m_documents, name, [](const CPimStockClass* open) { return open->info.Name(); });
    return found != m_documents.end() ? *found : nullptr;
}

bool CVQPLXIndex::ResolveIdClash(CPimStockClass& document) const
{
    const CPimStockClass* holder = FindClassDocument(document.info.own.type);
    if (!holder)
        return true;
    const std::string file = document.GetFileName();
    if (holder->info.system) {
        if (!file.empty())
            ShowSystemMessageInfo(
                Format(ClassText("打开失败!\n\n “%s”的唯一识别标志与系统分类“%s”相同!\n"), file, holder->info.Name()));
        return false;
    }
    if (!AskYesNo(nullptr,
                  Format(ClassText("“%s”的唯一识别标志与“%s”相同!\n\n是否创建新的唯一识别标志打开此分类(Y/N)?"),
                         document.info.Name(), holder->info.Name())))
        return false;
    document.info.own.type.id = UuidCreate();
    return true;
}

bool CVQPLXIndex::AddClassDocument(CPimStockClass& document)
{
    if (std::ranges::count(m_documents, &document) > 0)
        return true;
    const GUID storedId = document.info.Id();
    if (!ResolveIdClash(document))
        return false;
    // While the documents come in bulk, their members are looked up once, when all are there.
    if (m_userPresent && !m_documentsOpen)
        document.NameClasses();
    else
        document.BuildClassTables();
    m_documents.push_back(&document);
    if (!m_addingTogether)
        SortClassDocument();
    if (document.info.Id() != storedId)
        document.Commit(true);
    else
        AfterChange(document.info.kind);
    if (m_documentsOpen)
        RefreshChartDocumentTree();
    return true;
}

bool CVQPLXIndex::AdoptClassDocument(std::unique_ptr<CPimStockClass> document)
{
    if (!document || !AddClassDocument(*document))
        return false;
    m_adopted.push_back(std::move(document));
    return true;
}

void CVQPLXIndex::RemoveClassDocument(CPimStockClass& document)
{
    if (std::erase(m_documents, &document) == 0)
        return;
    if (!m_addingTogether)
        Publish();
    AfterChange(document.info.kind);
    if (m_documentsOpen) {
        m_trees.Update();
        RefreshChartDocumentTree();
    }
}

bool CVQPLXIndex::CloseClassDocument(CPimStockClass& document)
{
    const std::size_t adopted = m_adopted.size();
    DropAdopted([&](const CPimStockClass& own) { return &own == &document; });
    return m_adopted.size() < adopted || document.CloseVQDocument();
}

void CVQPLXIndex::DropAdopted(const std::function<bool(const CPimStockClass&)>& unwanted)
{
    // Each takes itself off the list as it goes, which must find `m_adopted` in order.
    std::vector<std::unique_ptr<CPimStockClass>> dropped;
    for (auto& document : m_adopted) {
        if (unwanted(*document))
            dropped.push_back(std::move(document));
    }
    std::erase(m_adopted, nullptr);
}

bool CVQPLXIndex::UpdateClassDocument(CPimStockClass& document)
{
    if (std::ranges::count(m_documents, &document) == 0)
        return false;
    const bool renamed = document.Published().info->Name() != document.info.Name();
    document.BuildClassTables();
    Publish(renamed || !IsListKind(document.info.kind));
    AfterChange(document.info.kind);
    if (m_documentsOpen && (renamed || !IsPassingKind(document.info.kind)))
        m_trees.Update();
    if (auto* manager = dynamic_cast<CVQKrvIndexManager*>(FindVQView(kIndexManagerViewId)))
        manager->OnClassDocumentChanged(document.info.Id());
    return true;
}

void CVQPLXIndex::SortClassDocument()
{
    const std::vector<CVQDocument*> usersOrder = GetVQDocuments(kClassFileGroup);
    std::ranges::stable_sort(m_documents, {}, [&](const CPimStockClass* document) {
        const auto place = std::ranges::find(usersOrder, document);
        return std::pair(FindClassKind(document->info.kind),
                         place == usersOrder.end() ? -1 : place - usersOrder.begin());
    });
    Publish();
    if (m_documentsOpen)
        m_trees.Update();
}

void CVQPLXIndex::AddTogether(const std::function<void()>& adds)
{
    // Sorted in and published one by one, they would build the catalogue once for each document, and again for each
    // that a newer one replaces.
    m_addingTogether = true;
    adds();
    m_addingTogether = false;
    SortClassDocument();
}

bool CVQPLXIndex::LoadClassFile(const Path& file)
{
    return AdoptClassFile(CPimStockClass::ReadClassDefinitionFile(file));
}

bool CVQPLXIndex::AdoptClassFile(std::optional<CPimStockClass::ClassDefinitionFile> file)
{
    if (!file)
        return false;
    auto document = CPimStockClass::LoadClassDefinitionFile(std::move(*file));
    DropAdopted([&](const CPimStockClass& old) { return old.DeliveredFile() && old.info.Id() == document->info.Id(); });
    return AdoptClassDocument(std::move(document));
}

void CVQPLXIndex::ReCreateSystemClassTree()
{
    DropAdopted([](const CPimStockClass& document) { return document.info.kind == ClassKind::Basic; });
    for (int group = 1; group <= kSystemGroupCount; ++group)
        AdoptClassDocument(CPimStockClass::LoadSystemClass(group));
}

void CVQPLXIndex::ReloadSystemClass()
{
    DropAdopted([](const CPimStockClass& document) { return document.DeliveredFile().has_value(); });
    // Those of the start were read while the other resources were made, unless one has been delivered since; any later
    // reload reads them anew.
    const bool readAhead = m_classFilesAhead.valid() && !m_classFilesChanged;
    auto files = readAhead ? m_classFilesAhead.get() : ReadClassFiles(Engine().GetMDFPath_BaseData());
    m_classFilesAhead = {};
    for (CPimStockClass::ClassDefinitionFile& file : files)
        AdoptClassFile(std::move(file));
}

void CVQPLXIndex::RequestRefresh(Stale stale)
{
    if (stale & StaleClassFiles)
        m_classFilesChanged = true;
    // Always later: the feed asks while it holds locks of its own, and several requests become one rebuild.
    if (m_stale.fetch_or(stale) == 0) {
        PostToUiThread([] {
            if (CVQPLXIndex* classes = Instance())
                classes->Refresh();
        });
    }
}

void CVQPLXIndex::Refresh()
{
    const unsigned stale = m_stale.exchange(0);
    if (stale == 0 || !m_userPresent)
        return;
    const bool wasOpen = std::exchange(m_documentsOpen, false);
    AddTogether([&] {
        if (stale & StaleSystemClasses)
            ReCreateSystemClassTree();
        if (stale & StaleClassFiles)
            ReloadSystemClass();
    });
    m_documentsOpen = wasOpen;
    ResetClassStockRecord();
}

void CVQPLXIndex::ResetClassStockRecord()
{
    m_membersWaiting = false;
    m_lookedUpEarly.clear();
    for (CPimStockClass* document : m_documents) {
        if (!IsDerivedKind(document->info.kind))
            document->BuildClassTables();
    }
    Publish();
    if (!m_documentsOpen)
        return;
    RebuildDerived(true);
    m_trees.Update();
    RequestRefreshAll();
}

void CVQPLXIndex::AfterChange(std::int32_t kind)
{
    // Indexes do not follow lists that change all day long.
    if (!m_documentsOpen || IsPassingKind(kind))
        return;
    PauseCustomIndex();
    RebuildDerived(false);
    StartCustomIndex(kKeepInterval, 0, Settings().dynIndexFlags);
}

void CVQPLXIndex::RebuildDerived(bool deliveredToo)
{
    // One at a time, since a combination may be the source of the next.
    for (CPimStockClass* document : m_documents) {
        if (IsDerivedKind(document->info.kind) && (deliveredToo || !document->info.system)) {
            document->BuildClassTables();
            Publish(false);
        }
    }
    if (deliveredToo)
        SetVQIndexClassTable(true);
    SetVQIndexClassTable(false);
}

void CVQPLXIndex::SetVQIndexClassTable(bool system)
{
    const auto rebuild = [&] {
        const auto catalogue = Catalogue();
        for (CPimStockClass* document : m_documents) {
            if (document->info.kind == ClassKind::BlockIndex && document->info.system == system) {
                LinkIndexEntries(document->info, *catalogue);
                document->BuildClassTables();
            }
        }
        Publish(false);
    };
    // The service lists the indexes from the catalogue, and only then do they have positions to be members by.
    rebuild();
    OpenCustomIndexData(system ? Market::HZ : Market::MI, kWithoutSaving);
    rebuild();
}

void CVQPLXIndex::Publish(bool renumbered)
{
    std::vector<ClassCatalogue::Entry> entries;
    std::vector<SystemClassFileRecord> files;
    for (const CPimStockClass* document : m_documents) {
        entries.push_back(document->Published());
        if (document->DeliveredFile())
            files.push_back(*document->DeliveredFile());
    }
    m_menuGeneration += renumbered;
    auto catalogue = std::make_shared<const ClassCatalogue>(std::move(entries), std::move(files), m_menuGeneration);
    {
        const std::scoped_lock lock(m_lock);
        m_catalogue.swap(catalogue);
    }
    if (m_documentsOpen)
        ++DataService().Counters().updates;
}

ClassSettings CVQPLXIndex::Settings() const
{
    const std::scoped_lock lock(m_lock);
    return m_settings;
}

void CVQPLXIndex::SetSettings(const ClassSettings& settings)
{
    {
        const std::scoped_lock lock(m_lock);
        m_settings = settings;
    }
    m_marks.SetMarks(settings.marks);
    settings.Save();
    ++DataService().Counters().updates;
}

void CVQPLXIndex::OnWindowThread(std::function<void()> work)
{
    if (IsUiThread()) {
        work();
        return;
    }
    PostToUiThread([work = std::move(work)] {
        if (Instance() && Instance()->m_userPresent)
            work();
    });
}

}  // namespace tt::quotes
