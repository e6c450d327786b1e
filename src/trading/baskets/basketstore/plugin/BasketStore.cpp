// The manager that every module reaches the baskets through, and the plug-in that serves it.

#include "base/Paths.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Baskets.h"
#include "quotes/hub/api/Markets.h"
#include "trading/baskets/basketstore/editor/CombEditor.h"
#include "trading/baskets/basketstore/imports/SheetWriter.h"
#include "trading/baskets/basketstore/index/BasketIndex.h"
#include "trading/baskets/basketstore/index/CalcDialog.h"
#include "trading/baskets/basketstore/index/DownloadDialog.h"
#include "trading/baskets/basketstore/model/BasketManager.h"
#include "trading/baskets/basketstore/model/MemberUpload.h"
#include "trading/baskets/basketstore/model/SystemBaskets.h"
#include "trading/baskets/basketstore/view/BasketPanes.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::baskets {
namespace {

/// The usage code of the three editing functions.
constexpr std::string_view kEditUsageCode = "922600600007";

// The folders are asked for at each call, so a later call picks up a user directory that has
// changed since.
ManagerSetup LiveSetup()
{
    return {
        .userFolder = DataPath(GetVQKrvSystemInformation(SYSINFO_USER_DIR) + "\\BasketStore\\SelfStrategyInfo"),
        .systemFolder = DataPath(GetVQKrvSystemInformation(SYSINFO_ROOT_DIR) + "\\BASEDATA\\SYSDATA"),
        .marketClearing = [] { return quotes::IsClearing(Market::SL); },
    };
}

// Held by pointer and returned by reference, so that GetInstance() can fill it, a release can
// empty it, and the next start can fill it again.
std::unique_ptr<CVQBasketStore>& Instance()
{
    static std::unique_ptr<CVQBasketStore> instance;
    return instance;
}

// The builder keeps a reference to the system store, which the manager in Instance() owns, so it
// has to be reset before that instance.
std::unique_ptr<SystemBasketBuilder>& Builder()
{
    static std::unique_ptr<SystemBasketBuilder> builder;
    return builder;
}

}  // namespace

CVQBasketStore::CVQBasketStore()
{
    // Index and manager call each other: the index reports limit counts through CalcFinish(),
    // which needs m_manager, and the manager reports basket changes to m_index. The index is made
    // first, and neither callback is meant to run before both exist.
    LiveSources live = LiveQuoteSources();
    live.limitCounts = [this](const VQCOMBHEAD& head) { CalcFinish(head); };
    m_index = std::make_unique<BasketIndex>(LiveHistorySources(), std::move(live));
    ManagerSetup setup = LiveSetup();
    setup.changed = [this](CombEvent event, const Basket* basket) {
        std::vector<Basket> loaded;
        // Only the loaded event carries the full contents of both stores; for other events the
        // list stays empty and the index gets just the one basket.
        if (event == COMB_LOADED)
            for (CombStore* store : {&m_manager->SystemStore(), &m_manager->UserStore()})
                std::ranges::move(store->All(), std::back_inserter(loaded));
        m_index->OnCombChanged(event, basket, loaded);
    };
    // The first round runs on the system store's loader, after the stored system baskets were listed; the builder is
    // made here, on the window thread, which stops it.
    setup.systemLoaded = [] { Builder()->Start(); };
    m_manager = std::make_unique<BasketManager>(std::move(setup));
    // Must be in place before the manager starts, because the systemLoaded callback uses Builder()
    // without checking it.
    if (!Builder())
        Builder() = std::make_unique<SystemBasketBuilder>(m_manager->SystemStore(), LiveSystemBasketSources());
}

CVQBasketStore::~CVQBasketStore()
{
    // The live index hands its counts to the stores.
    m_index->Stop();
}

CVQBasketStore& CVQBasketStore::GetInstance()
{
    if (!Instance()) {
        Instance().reset(new CVQBasketStore);
        // Started only once Instance() holds the object, so that code reached from the start which
        // calls GetInstance() finds it instead of making a second one.
        Instance()->m_manager->Start();
    }
    return *Instance();
}

// Stops the writers before what they write to: the builder saves into the system store and the
// index hands its counts to the stores, so the manager goes last. The objects themselves stay
// until OnReleaseResource() resets them. Without an instance or a builder, those steps are
// skipped.
void CVQBasketStore::Shutdown()
{
    ReleaseBasketAccounts();
    // The loader may still be starting the builder, which is then dropped.
    if (Instance())
        Instance()->m_manager->SystemStore().WaitLoaded();
    if (Builder())
        Builder()->Stop();
    if (Instance()) {
        Instance()->m_index->Stop();
        Instance()->m_manager->Stop();
    }
}

void CVQBasketStore::CreateComb()
{
    trading::LogUsagePoint(trading::LOG_FROM_BASKET_STORE, "新建组合", kEditUsageCode);
    // New baskets go to the user store only; the system store is filled by its loader and the
    // builder.
    CVQDialog_CreateComb editor(m_manager->UserStore());
    editor.DoModal();
}

// Only the id is taken from the caller's head. Head and rows are read again from the store, so an
// outdated copy in a window is not what gets edited. A type without a store, or an id no longer
// stored, opens no editor.
void CVQBasketStore::ModifyCombInfo(const VQCOMBHEAD& head, int type)
{
    CombStore* store = m_manager->Store(type);
    const auto stored = store ? store->Find(head.id) : std::nullopt;
    if (!stored)
        return;
    trading::LogUsagePoint(trading::LOG_FROM_BASKET_STORE, "修改组合", kEditUsageCode);
    CVQDialog_CreateComb editor(*store, Basket{.head = *stored, .rows = store->Rows(head.id)});
    editor.DoModal();
}

void CVQBasketStore::DeleteCombInfo(const VQCOMBHEAD& head, int type)
{
    CombStore* store = m_manager->Store(type);
    if (!store)
        return;
    store->Delete(head.id);
    trading::LogUsagePoint(trading::LOG_FROM_BASKET_STORE, "删除组合", kEditUsageCode);
}

std::vector<VQCOMBHEAD> CVQBasketStore::GetVQCombHeadInfoByType(int typeMask) const
{
    return m_manager->Heads(typeMask);
}

std::vector<VQCOMBDETAIL> CVQBasketStore::GetVQCombDetailInfo(const VQCOMBHEAD& head) const
{
    return m_manager->Rows(head);
}

// Here the store follows from the head itself, not from a type argument; a head whose type has no
// store is ignored.
void CVQBasketStore::ReqVQCombDetailInfo(const VQCOMBHEAD& head)
{
    if (CombStore* store = m_manager->Store(GetCombType(head)))
        store->RequestDetail(head.id);
}

namespace {

/// The download, and when it ends with OK the calculation of the basket of `code` (empty: of all).
void DownloadAndCalculate(CVQCalcThreadMgr& workers, std::vector<VQCOMBDETAIL> rows, const std::string& code)
{
    // With no members neither dialog opens.
    if (rows.empty())
        return;
    CVQDialog_Modify download(std::move(rows), code);
    // The dialog is modal, so the calculation cannot begin before the download has ended; closing
    // it in any way but OK skips the calculation.
    if (download.DoModal() != IDOK)
        return;
    // The last argument starts the calculation at once, without waiting for the user.
    CDialog_Calc calculation(workers, code, true);
    calculation.DoModal();
}

}  // namespace

// The result is 0 in each case, also when there is no store or the user cancels, so it says
// nothing about success.
int CVQBasketStore::DownLoadCombData(const VQCOMBHEAD& head)
{
    if (CombStore* store = m_manager->Store(GetCombType(head)))
        DownloadAndCalculate(m_index->Workers(), store->Rows(head.id), head.code.str());
    return 0;
}

int CVQBasketStore::DownLoadAllCombData()
{
    // Each security once, however many baskets hold it.
    std::vector<VQCOMBDETAIL> rows;
    // Keyed by market and code together, since the same code can name different securities in two
    // markets: 000001 in SH and in SZ gives two rows, while 000001 in SH held by two baskets gives
    // one.
    std::set<std::pair<std::string, std::string>> listed;
    for (const CombIndexRecord& record : m_index->Table().CopyIndexTable())
        if (record.state != INDEX_FREE)
            for (const VQCOMBDETAIL& row : record.members)
                if (listed.emplace(row.market.str(), row.code.str()).second)
                    rows.push_back(row);
    DownloadAndCalculate(m_index->Workers(), std::move(rows), {});
    return 0;
}

bool CVQBasketStore::ReUpLoadStock()
{
    return MemberUpload::GetInstance().Resubscribe();
}

void CVQBasketStore::SetCurCombInfo(const VQCOMBHEAD& head)
{
    m_manager->SetCurrent(head);
}

std::optional<VQCOMBHEAD> CVQBasketStore::GetCurCombInfo() const
{
    return m_manager->Current();
}

// Reached from the live index through the limitCounts callback set in the constructor. The head
// brings the new counts, and its type decides which store takes them.
void CVQBasketStore::CalcFinish(const VQCOMBHEAD& head)
{
    if (CombStore* store = m_manager->Store(GetCombType(head)))
        store->SetLimitCounts(head);
}

void CVQBasketStore::RegObserver(HWND window)
{
    m_manager->RegObserver(window);
}

void CVQBasketStore::UnRegObserver(HWND window)
{
    m_manager->UnRegObserver(window);
}

// False means either that the user cancelled, which shows nothing, or that writing failed, which
// shows the reason first. The name is only the suggested file name, with .xlsx added.
bool CVQBasketStore::SaveCurCombToExcelFile(std::string_view rows, std::string_view name, char columnSeparator,
                                            char rowSeparator)
{
    const auto path = ChooseFileToSave(nullptr, "Excel文件 (*.xlsx)|*.xlsx", PathFromText(std::string(name) + ".xlsx"));
    if (!path)
        return false;
    const Status written = WriteSheetFile(SpreadsheetPath(*path), SplitCells(rows, columnSeparator, rowSeparator));
    if (!written)
        VQMessageBox(nullptr, written.Reason(), "提示");
    return static_cast<bool>(written);
}

namespace {

constexpr const char* kViewTitle = "组合设置";

/// The plug-in's view: the user's baskets over the current basket's charts.
class CVQView_BasketStore : public CVQView {
public:
    CVQWnd_CombInfo& Baskets() { return m_panes.Baskets(); }
    CVQWnd_ShowCharts& Charts() { return m_panes.Charts(); }

protected:
    // A result of -1 tells the framework that the view could not be created.
    int OnCreate() override { return m_panes.CreateDocked(kViewTitle, *this) ? 0 : -1; }

    void OnShowWindow(bool shown) override
    {
        CVQView::OnShowWindow(shown);
        // Members of baskets that arrived before the quotes were connected are asked for again.
        if (shown && std::exchange(m_firstShow, false))
            CVQBasketStore::GetInstance().ReUpLoadStock();
    }

private:
    CVQWnd_BasketPanes m_panes;
    bool m_firstShow = true;
};

// GetInstance() makes and starts the store if there is none. The reference ends with the instance,
// so it is fetched at each use rather than kept.
BasketIndex& Index()
{
    return CVQBasketStore::GetInstance().Index();
}

/// The heads of the listed baskets, or the members of the one with that id.
struct ListedBaskets {
    std::vector<VQCOMBHEAD> heads;
    std::vector<VQCOMBDETAIL> rows;
};
// Heads are gathered in either case, members only for an id other than 0. Free records are
// skipped, as they stand for no basket.
ListedBaskets Listed(std::int64_t id = 0)
{
    ListedBaskets listed;
    for (const CombIndexRecord& record : Index().Table().CopyIndexTable()) {
        if (record.state == INDEX_FREE)
            continue;
        listed.heads.push_back(record.head);
        // Once members are found, a further record with the same id does not replace them.
        if (id != 0 && record.head.id == id && listed.rows.empty())
            listed.rows = record.members;
    }
    return listed;
}

// Ties the store to the plug-in's life: made when the resource is created, pointed at another
// folder when a user document opens, and torn down on release. Other modules come in through the
// command table in ResourceData().
class CVQResource_BasketStore : public CVQResource {
public:
    void OnInitResource() override
    {
        LoadDockView({.id = static_cast<int>(kBasketStoreResourceId),
                      .title = kViewTitle,
                      .viewClass = RuntimeClassOf<CVQView_BasketStore>(),
                      .size = {900, 600}});
    }

    bool OnCreate() override
    {
        // Made here, on the window thread, which then gets every notice of the baskets.
        CVQBasketStore::GetInstance();
        return true;
    }

    // The user baskets are the user's: a document whose data lies elsewhere has its own.
    void OnOpenUserDocument() override
    {
        // LiveSetup() is called anew for the user directory as it is now; the setup given to the
        // constructor may name the earlier one.
        CVQBasketStore::GetInstance().Manager().UseUserFolder(LiveSetup().userFolder);
    }

    void OnBeforeCloseUserDocument() override
    {
        // This also bars a later retry: should the system store's loader call Start() after this,
        // no worker begins.
        if (Builder())
            Builder()->Stop();
    }

    void OnReleaseResource() override
    {
        // Made anew by the next start, which lists the baskets in the quote service's market again.
        CVQBasketStore::Shutdown();
        // The builder goes before the instance, whose system store it refers to.
        Builder().reset();
        Instance().reset();
    }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        // Built at the first command and kept across releases. The handlers capture nothing and
        // fetch the instance at each call, so they still reach the right store after it was made
        // anew.
        static const std::map<std::uint32_t, CommandHandler> handlers{
            GetBasketStore.Serve([] { return &CVQBasketStore::GetInstance(); }),
            OpenBasketMarket.Serve([] { return SyncBasketMarket(Index().Table()); }),
            SaveBasketMarket.Serve([] { return quotes::SaveUserMarket(); }),
            PasteClipRecords.Serve([](int mode, std::string_view format, std::string_view givenText) {
                return cliprecords::RunClipRecordsDialog({.mode = mode,
                                                          .caption = "从剪贴板粘贴",
                                                          .format = std::string(format),
                                                          .givenText = std::string(givenText),
                                                          .languageGroup = kBasketStoreResourceId});
            }),
            GetBasketMarketHeads.Serve([] { return Listed().heads; }),
            GetBasketMarketRows.Serve([](const VQCOMBHEAD& head) { return Listed(head.id).rows; }),
            CalculateBaskets.Serve([](bool startAtOnce, std::string_view code) {
                // The command returns only when the dialog is closed, and with 0 whatever came of
                // the calculation.
                CDialog_Calc calculation(Index().Workers(), std::string(code), startAtOnce);
                calculation.DoModal();
                return 0;
            }),
        };
        return ServeCommand(handlers, command);
    }
};

}  // namespace
}  // namespace tt::baskets

TT_CONVENTION_PLUGIN(tt::baskets::kBasketStoreResourceId, "BasketStore", "新建组合",
                     tt::baskets::CVQResource_BasketStore)
