// The one owner of all arbitrage positions.

#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"

#include "trading/core/api/DayOrders.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/WriteBehind.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/WinThread.h"
#include "trading/arbitrage/indexarbitrage/HeadTotals.h"
#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/CombMgr.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/core/api/DamagedFiles.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/LockedCopy.h"
#include "trading/core/api/PositionBook.h"

#include <ranges>

namespace tt::trading::indexarbitrage {
namespace {

/// Removes a position's file behind the window thread, after what was handed over for it before. A file left behind
/// would bring the position back at the next start: the user hears of it.
void RemovePositionFile(const Path& file, std::string_view batchNo)
{
    WriteBehind::Shared().Remove(file, [file, batch = std::string(batchNo)](const Failure&) {
        const logbook::LOGENTRY line =
            LogLine(logbook::LOG_LEVEL_ERROR, Format("删除头寸文件失败：%s", PathText(file)), batch);
        WriteLog(std::span(&line, 1));
    });
}

constexpr int kAllHeadsEvery = 30;
/// How often, in cycles, the selected position's answers are asked for anew.
constexpr int kAskEvery = 3;
constexpr auto kCycle = std::chrono::milliseconds(1000);
/// What the worker rests beyond its cycle while no position is selected.
constexpr auto kIdleRest = std::chrono::milliseconds(100);

/// The batch number of a cancel-service entry, from its order row.
std::string_view BatchOf(const KCDINFO& entry)
{
    return std::visit([](const auto& row) { return row.szOrderGroup.view(); }, entry.szOrderRow);
}
std::string_view CodeOf(const KCDINFO& entry)
{
    return std::visit([](const auto& row) { return row.szCode.view(); }, entry.szOrderRow);
}
int QuantityOf(const KCDINFO& entry)
{
    return std::visit([](const auto& row) { return static_cast<int>(row.nOrderQty); }, entry.szOrderRow);
}

}  // namespace

CArbSystemMgr::CArbSystemMgr(CFut2StockUserInfoMgr& accounts, CTradeSetMgr& settings, const CCombMgr& baskets,
                             const CFutMgr& futures, const DeskQuotes& quotes)
    : m_accounts(accounts), m_settings(settings), m_baskets(baskets), m_futures(futures), m_quotes(quotes)
{
}

CArbSystemMgr::~CArbSystemMgr()
{
    // The worker writes what changed before it ends.
    if (m_worker.joinable())
        StopAndJoin(m_worker);
    StopOrders();
}

bool CArbSystemMgr::Init()
{
    const Path root = DataPath(Format("%s\\IndexArbitrage", GetVQKrvSystemInformation(SYSINFO_USER_DIR)));
    return Init(root, [] { return Clock::Now().Stamp(); });
}

bool CArbSystemMgr::Init(const Path& root, std::function<std::int64_t()> now)
{
    if (m_worker.joinable())
        return true;
    m_folder = root / "FutStockArbInfo";
    static_cast<void>(CreateFolder(m_folder));
    m_now = std::move(now);
    if (!m_groups)
        m_groups.emplace(std::string(kBatchPrefix));
    if (!m_kcd)
        m_kcd = std::make_unique<CKCDMgr>(
            m_accounts, [this](const KCDINFO& entry, ChaseResult result) { OnKCDDone(entry, result); });
    // The worker sees the accounts that are current now; it may not ask the registry itself.
    const ACCTINFO* futures = m_accounts.GetCurAcctInfoByType(LEG_FUTURES);
    const ACCTINFO* stock = m_accounts.GetCurAcctInfoByType(m_accounts.StockAccountType());
    {
        const std::scoped_lock lock(m_lock);
        m_futAccount = futures ? std::optional(*futures) : std::nullopt;
        m_stockAccount = stock ? std::optional(*stock) : std::nullopt;
        NoteQueries();
    }
    // The accounts' orders of the day are asked at once: a batch number that they hold is never given again.
    static_cast<void>(ReadDayGroups(m_accounts, {LEG_FUTURES, LEG_STOCK, LEG_CREDIT}));
    // Listed before any position can be made, so that none made since is read back as one of them, nor takes the
    // name of one: a file not read yet, or one that cannot be read and stays for the user to see.
    m_saved = SavedFiles(m_folder);
    {
        const std::scoped_lock lock(m_lock);
        for (const Path& file : m_saved)
            m_listed.insert(IdOfPositionFile(PathText(file.filename())));
    }
    m_worker = std::jthread([this](std::stop_token stop) { Run(stop); });
    return true;
}

void CArbSystemMgr::Run(std::stop_token stop)
{
    LoadAll();
    while (!stop.stop_requested()) {
        TakeUpLost();
        TakeUpMissingSides();
        // The rest is waited with the lock free, and a wake or the stop ends it.
        const bool stepped = Step();
        m_pause.Wait(stop, stepped ? kCycle : kCycle + kIdleRest);
    }
    SaveAll();
}

std::int64_t CArbSystemMgr::MakeArbId() const
{
    std::int64_t id = m_now ? m_now() : Clock::Now().Stamp();
    // Two positions made within one second would share their file; the second takes a second ahead of the clock, so
    // that a file of the last run can bear the clock's id.
    const std::scoped_lock lock(m_lock);
    while (m_all.contains(id) || m_listed.contains(id))
        ++id;
    return id;
}

std::string CArbSystemMgr::MakeBatchNo(std::string_view prefix)
{
    // A counter whose file was lost or damaged starts again from 0: no batch is given again that the accounts' orders
    // of the day or a position of the desk already hold.
    const DayGroups day =
        prefix.empty() ? ReadDayGroups(m_accounts, {LEG_FUTURES, LEG_STOCK, LEG_CREDIT}) : std::nullopt;
    const std::scoped_lock lock(m_lock);
    if (!m_groups)
        m_groups.emplace(std::string(kBatchPrefix));
    if (prefix.empty()) {
        if (day)
            m_groups->TakeUpPast(AllGroups(*day));
        return m_batchNo = m_groups->NextGroup([&](std::string_view group) {
            return std::ranges::any_of(m_allHeads, [&](const ARBHEAD& head) {
                return SameBatch(head.batchNo.view(), group, kPositionBatchLength);
            });
        });
    }
    return m_waveBatchNo = std::string(prefix.substr(0, kPositionBatchLength)) + m_groups->NextLetterCode();
}

std::string CArbSystemMgr::BatchNo() const
{
    return CopyUnder(m_lock, m_batchNo);
}

std::vector<ARBHEAD> CArbSystemMgr::GetHeads() const
{
    return CopyUnder(m_lock, m_heads);
}

std::optional<ARBHEAD> CArbSystemMgr::GetHead(int index) const
{
    const std::scoped_lock lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_heads.size()))
        return std::nullopt;
    return m_heads[index];
}

std::optional<ARBHEAD> CArbSystemMgr::GetCurHead() const
{
    const std::scoped_lock lock(m_lock);
    return GetHead(m_selected);
}

int CArbSystemMgr::GetCurIndex() const
{
    return CopyUnder(m_lock, m_selected);
}

int CArbSystemMgr::GetHeadCount() const
{
    const std::scoped_lock lock(m_lock);
    return static_cast<int>(m_heads.size());
}

CArbitragyInfo* CArbSystemMgr::GetArbInfo(int index) const
{
    const std::scoped_lock lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_heads.size()))
        return nullptr;
    const auto found = m_current.find(+m_heads[index].id);
    return found == m_current.end() ? nullptr : found->second;
}

CArbitragyInfo* CArbSystemMgr::GetCurArbInfo() const
{
    const std::scoped_lock lock(m_lock);
    return GetArbInfo(m_selected);
}

std::optional<CurrentPosition> CArbSystemMgr::GetCurPosition() const
{
    const std::scoped_lock lock(m_lock);
    const auto head = GetHead(m_selected);
    CArbitragyInfo* order = GetArbInfo(m_selected);
    if (!head || !order)
        return std::nullopt;
    return CurrentPosition{*head, order};
}

std::optional<CurrentPosition> CArbSystemMgr::RenewCurPosition()
{
    auto position = GetCurPosition();
    if (!position)
        return position;
    ARBHEAD& head = position->head;
    const int stockType = position->order->StockAccountType();
    const auto linkNow = [&](int type, const ACCTINFO& kept) {
        const ACCTINFO* now = m_accounts.Renewed(type, kept.szAcctNo.view());
        return now ? now->nLinkId : kept.nLinkId;
    };
    const int futLink = linkNow(LEG_FUTURES, head.futuresAccount);
    const int stockLink = linkNow(stockType, head.stockAccount);
    if (futLink == head.futuresAccount.nLinkId && stockLink == head.stockAccount.nLinkId)
        return position;
    head.futuresAccount.nLinkId = futLink;
    head.stockAccount.nLinkId = stockLink;
    position->order->SetAccounts(head.futuresAccount, head.stockAccount);
    const std::scoped_lock lock(m_lock);
    for (auto* heads : {&m_heads, &m_allHeads})
        for (ARBHEAD& kept : *heads)
            if (kept.id == head.id) {
                kept.futuresAccount.nLinkId = futLink;
                kept.stockAccount.nLinkId = stockLink;
            }
    if (m_futAccount && m_futAccount->szAcctNo == head.futuresAccount.szAcctNo)
        m_futAccount->nLinkId = futLink;
    if (m_stockAccount && m_stockAccount->szAcctNo == head.stockAccount.szAcctNo)
        m_stockAccount->nLinkId = stockLink;
    NoteQueries();
    return position;
}

bool CArbSystemMgr::Select(int index)
{
    const std::scoped_lock lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_heads.size()))
        return false;
    if (CArbitragyInfo* previous = GetArbInfo(m_selected))
        previous->SetWaitTime(CArbitragyInfo::kIdleWait);
    m_selected = index;
    CArbitragyInfo* order = GetArbInfo(index);
    if (!order)
        return false;
    order->SetWaitTime(CArbitragyInfo::kSelectedWait);
    order->Wake();
    return true;
}

bool CArbSystemMgr::SetHeadPrices(int index, const ARBCLOSEPRICES& prices)
{
    const std::scoped_lock lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_heads.size()))
        return false;
    ARBHEAD& head = m_heads[index];
    head.state = prices.state;
    head.closeBasis = prices.closeBasis;
    head.closeIndex = prices.closeIndex;
    head.closeDate = prices.closeDate;
    head.closeTime = prices.closeTime;
    // The file keeps the close figures too.
    if (CArbitragyInfo* order = GetArbInfo(index))
        order->SetSavedRevision(std::min(order->GetSavedRevision(), order->GetRevision() - 1));
    return true;
}

bool CArbSystemMgr::SetCurHeadPrices(const ARBCLOSEPRICES& prices)
{
    const std::scoped_lock lock(m_lock);
    return SetHeadPrices(m_selected, prices);
}

bool CArbSystemMgr::AddObserver(HWND window)
{
    const std::scoped_lock lock(m_lock);
    if (!m_observers.RegObserver(window))
        return false;
    for (auto& [id, order] : m_all)
        order->RegObserver(window);
    return true;
}

LRESULT CArbSystemMgr::Notify(WPARAM wParam, LPARAM lParam, HWND window) const
{
    if (window)
        return SendMessage(window, WM_TRADE_NOTIFY, wParam, lParam);
    m_observers.NotifyObservers(wParam, lParam);
    return 1;
}

bool CArbSystemMgr::AccountsMatch(const ARBHEAD& head) const
{
    // A side without an account, of a position taken up from the other side's orders alone, lists under any.
    const auto sideMatches = [](const ACCTINFO& kept, const ACCTINFO& shown) {
        return kept.szAcctNo.empty() || kept.szAcctNo == shown.szAcctNo;
    };
    return m_futAccount && m_stockAccount && sideMatches(head.futuresAccount, *m_futAccount) &&
           sideMatches(head.stockAccount, *m_stockAccount) &&
           StockSideType(head, m_stockAccount->nAcctType) == m_stockAccount->nAcctType;
}

void CArbSystemMgr::ListCurrent(ARBHEAD& head, CArbitragyInfo& order)
{
    // On the links of its accounts as they are logged in now; a side without an account gets none, so that nothing
    // of it is sent or asked on the account shown.
    for (auto [kept, shown] :
         {std::pair(&head.futuresAccount, &*m_futAccount), std::pair(&head.stockAccount, &*m_stockAccount)})
        if (!kept->szAcctNo.empty())
            kept->nLinkId = shown->nLinkId;
    order.SetAccounts(head.futuresAccount, head.stockAccount);
    m_heads.push_back(head);
    order.StartThread();
    m_current[+head.id] = &order;
}

void CArbSystemMgr::CreateArb(int date, int time, std::span<const ARBLEG> legs, const ACCTINFO& futures,
                              const ACCTINFO& stock, std::function<void(bool)> created)
{
    if (legs.empty())
        return created(false);
    auto order = std::make_unique<CArbitragyInfo>(m_accounts, m_settings, m_quotes);
    order->SetStockAccountType(stock.nAcctType);
    order->SetAccounts(futures, stock);
    if (!order->GetFutTradeMgr() || !order->GetStockTradeMgr())
        return created(false);
    {
        // The worker's copies of the current accounts take the links of now.
        const std::scoped_lock lock(m_lock);
        for (auto [current, made] : {std::pair{&m_futAccount, &futures}, {&m_stockAccount, &stock}})
            if (*current && (*current)->szAcctNo == made->szAcctNo)
                **current = *made;
    }
    for (const HWND window : m_observers.Observers())
        order->RegObserver(window);
    order->SetLegs(legs);
    order->BuildDetails(date, time, true, &futures, &stock);
    order->SetFiles([this] { return DueFiles(); });

    ARBHEAD head;
    head.id = MakeArbId();
    head.batchNo = BatchNo();
    head.futuresCode = legs[0].code.view();
    if (const auto basket = m_baskets.GetCurComb())
        head.basketName = basket->name.view();
    head.state = LEG_OPENING;
    head.statusText = kOpeningText;
    head.openDate = date;
    head.openTime = time;
    if (const auto index = m_futures.GetArbIndex())
        head.indexRow = *index;
    if (legs[0].accountType == LEG_FUTURES) {
        if (const auto index = m_quotes.Facts(head.indexRow.code, head.indexRow.marketText)) {
            head.openIndex = index->lastPrice < 0.000005 ? index->lastClose : index->lastPrice;
            if (const auto contract = m_quotes.Facts(legs[0].code, legs[0].market))
                head.createBasis = contract->lastPrice - head.openIndex;
        }
    }
    head.plannedExposureYuan = legs[0].plannedExposure;
    head.openExposureYuan = legs[0].filledExposure;
    head.futuresAccount = futures;
    head.stockAccount = stock;

    // Listed before its orders go out, so that its file is on disk before they go; a wave of which nothing went out
    // leaves neither the position nor its file.
    CArbitragyInfo* running = order.get();
    {
        const std::scoped_lock lock(m_lock);
        m_heads.push_back(head);
        m_allHeads.push_back(head);
        m_all[+head.id] = std::move(order);
        m_current[+head.id] = running;
    }
    running->SendOrders(legs, WAVE_OPEN, [this, running, id = head.id, created = std::move(created)](bool sent) {
        if (!sent) {
            ForgetUnsent(id);
            return created(false);
        }
        {
            const std::scoped_lock lock(m_lock);
            running->StartThread();
            const auto listed = std::ranges::find(m_heads, id, &ARBHEAD::id);
            if (listed != m_heads.end())
                Select(static_cast<int>(listed - m_heads.begin()));
        }
        // Written now, not on the next second, with what the send said of each order.
        SaveAllBehind();
        Notify(NOTICE_ARB_CREATED);
        created(true);
    });
}

void CArbSystemMgr::ForgetUnsent(std::int64_t id)
{
    // A save under way ends first, so that it cannot bring the file back.
    const std::scoped_lock writing(m_writeLock);
    const std::scoped_lock lock(m_lock);
    std::erase_if(m_heads, [&](const ARBHEAD& head) { return head.id == id; });
    std::erase_if(m_allHeads, [&](const ARBHEAD& head) { return head.id == id; });
    m_current.erase(id);
    m_all.erase(id);
    // Also one that still waits to be written: a file left behind would bring back, at the next start, a position
    // that sent nothing.
    RemovePositionFile(FileOf(id), m_batchNo);
}

bool CArbSystemMgr::DeleteArb(int index, bool deleteFile)
{
    {
        // A write that is under way ends first; none starts before the order and its file are gone.
        const std::scoped_lock writing(m_writeLock);
        const std::scoped_lock lock(m_lock);
        if (index < 0 || index >= static_cast<int>(m_heads.size()) || !m_worker.joinable())
            return false;
        const std::int64_t id = m_heads[index].id;
        if (const auto found = m_all.find(id); found != m_all.end()) {
            found->second->StopThread();
            m_all.erase(found);
        }
        m_current.erase(id);
        m_heads.erase(m_heads.begin() + index);
        std::erase_if(m_allHeads, [&](const ARBHEAD& head) { return head.id == id; });
        if (deleteFile) {
            const Path file = FileOf(id);
            RemovePositionFile(file, m_batchNo);
            const logbook::LOGENTRY line =
                LogLine(logbook::LOG_LEVEL_USAGE, Format("删除头寸文件：%s", PathText(file)), m_batchNo, true);
            WriteLog(std::span(&line, 1));
        }
        if (m_heads.empty())
            m_selected = -1;
        else
            Select(index < static_cast<int>(m_heads.size()) ? index : 0);
    }
    Notify(NOTICE_ARB_CHANGED);
    return true;
}

int CArbSystemMgr::OnAccountChanged()
{
    const int stockType = m_accounts.StockAccountType();
    const ACCTINFO* futures = m_accounts.GetCurAcctInfoByType(LEG_FUTURES);
    const ACCTINFO* stock = m_accounts.GetCurAcctInfoByType(stockType);
    if (!futures || !stock)
        return 0;
    {
        const std::scoped_lock lock(m_lock);
        // The accounts logged in now are those whose orders of the day a lost position, or the side that one
        // lacks, is looked for among: the worker looks at once.
        NoteQueries();
        m_pause.Wake();
        const auto selected = GetHead(m_selected);
        if (selected && selected->futuresAccount.szAcctNo == futures->szAcctNo &&
            selected->stockAccount.szAcctNo == stock->szAcctNo)
            return 0;
        m_futAccount = *futures;
        m_stockAccount = *stock;
        const int former = m_selected;
        ListShownAccounts();
        if (former >= 0 && former < static_cast<int>(m_heads.size()))
            Select(former);
        else if (!m_heads.empty())
            Select(0);
    }
    Notify(NOTICE_ARB_ACCOUNTS);
    return 1;
}

void CArbSystemMgr::ListShownAccounts()
{
    // The current heads hold the latest totals.
    for (const ARBHEAD& head : m_heads)
        for (ARBHEAD& kept : m_allHeads)
            if (kept.id == head.id)
                kept = head;
    m_heads.clear();
    m_current.clear();
    for (ARBHEAD& head : m_allHeads)
        if (const auto found = m_all.find(+head.id); found != m_all.end() && AccountsMatch(head))
            ListCurrent(head, *found->second);
    m_selected = -1;
}

Path CArbSystemMgr::FileOf(std::int64_t id) const
{
    return m_folder / (std::to_string(id) + std::string(kPositionExtension));
}

int CArbSystemMgr::SaveAll()
{
    // A deletion waits for the files being written, so that none is written again after its position went. A save
    // that finds another under way waits for it too, and then writes what changed after that one took its copies.
    const std::scoped_lock writing(m_writeLock);
    // Copies are taken and handed to the writer under the lock under which a wave's files are taken too, and written
    // outside it: a copy taken before a wave's is never written after it, which would leave on disk a file that does
    // not name orders that went out once the wave's was there.
    struct Handed {
        std::int64_t id;
        std::string batchNo;
        int revision;
        Path path;
        std::shared_ptr<Status> written = std::make_shared<Status>();
    };
    std::vector<Handed> handed;
    bool any = false;
    {
        const std::scoped_lock lock(m_lock);
        for (const PositionDue& entry : DuePositions()) {
            const ARBHEAD& head = entry.position.head;
            Handed& file =
                handed.emplace_back(Handed{head.id, std::string(head.batchNo.view()), entry.revision, FileOf(head.id)});
            WriteBehind::Shared().Write(file.path, MakePositionFile(entry.position).Encode(), Durability::Synced, {},
                                        [written = file.written](const Status& status) { *written = status; });
        }
        any = !handed.empty() || !m_heads.empty();
    }
    for (const Handed& file : handed) {
        WriteBehind::Shared().WaitFor(file.path);
        if (!*file.written) {
            // Tried again in the next cycle; the user hears of it once.
            if (m_failedWrites.insert(file.id).second) {
                const logbook::LOGENTRY line = LogLine(
                    logbook::LOG_LEVEL_ERROR, Format("头寸文件写入失败：%s", file.written->Reason()), file.batchNo);
                WriteLog(std::span(&line, 1));
            }
            continue;
        }
        m_failedWrites.erase(file.id);
        // A wave's files handed over since were taken as written already.
        const std::scoped_lock lock(m_lock);
        if (const auto found = m_all.find(file.id); found != m_all.end())
            found->second->SetSavedRevision(std::max(found->second->GetSavedRevision(), file.revision));
    }
    return any ? 1 : 0;
}

std::vector<CArbSystemMgr::PositionDue> CArbSystemMgr::DuePositions() const
{
    std::vector<PositionDue> due;
    // A current head holds the latest totals; the others, as they were last shown.
    std::vector<const ARBHEAD*> heads;
    for (const ARBHEAD& head : m_heads)
        heads.push_back(&head);
    for (const ARBHEAD& head : m_allHeads)
        if (!m_current.contains(+head.id))
            heads.push_back(&head);
    for (const ARBHEAD* listed : heads) {
        const ARBHEAD& head = *listed;
        const auto found = m_all.find(+head.id);
        if (found == m_all.end() || found->second->GetSavedRevision() >= found->second->GetRevision())
            continue;
        const int revision = found->second->GetRevision();
        ArbSnapshot snapshot = found->second->Snapshot();
        due.push_back({revision,
                       {head, std::move(snapshot.details), std::move(snapshot.deals), std::move(snapshot.legs),
                        std::move(snapshot.items)}});
    }
    return due;
}

std::vector<FileImage> CArbSystemMgr::DueFiles()
{
    std::vector<FileImage> files;
    const std::scoped_lock lock(m_lock);
    for (const PositionDue& entry : DuePositions()) {
        files.push_back({FileOf(entry.position.head.id), MakePositionFile(entry.position).Encode()});
        // A read of the file sees what waits to be written; one that fails is written again, as its legs are put
        // back.
        m_all.at(+entry.position.head.id)->SetSavedRevision(entry.revision);
    }
    return files;
}

void CArbSystemMgr::SaveAllBehind()
{
    for (FileImage& file : DueFiles())
        WriteBehind::Shared().Write(file.path, std::move(file.content), Durability::Synced,
                                    [](const Failure& failure) { LogWarning("头寸文件写入失败：%s", failure.reason); });
}

int StockSideType(const ARBHEAD& head, int fallback)
{
    const int stored = head.stockAccount.nAcctType;
    return stored == LEG_STOCK || stored == LEG_CREDIT ? stored : fallback;
}

std::unique_ptr<CArbitragyInfo> ReadBackOrder(const DeskQuotes& quotes, PositionFile& position, std::int64_t now,
                                              CFut2StockUserInfoMgr& accounts, CTradeSetMgr& settings)
{
    const int today = static_cast<int>(now / 1000000);
    RecomputeBases(position.details, today);
    auto order = std::make_unique<CArbitragyInfo>(accounts, settings, quotes);
    order->SetReadFromFile(today, static_cast<int>(now % 1000000));
    // Its stock legs are the account's of its head, stock or credit, whatever kind the desk trades at this start.
    order->SetStockAccountType(StockSideType(position.head, accounts.StockAccountType()));
    // On the links that its file keeps until it is listed with the links of its accounts now.
    order->SetAccounts(position.head.futuresAccount, position.head.stockAccount);
    order->SetDetails(position.details);
    order->SetDeals(position.deals);
    order->RebuildLegs(&position.head.indexRow);
    order->SetLegs(position.legs, position.items);
    order->SetRevision(static_cast<int>(position.deals.size()));
    order->SetSavedRevision(0);
    return order;
}

bool CArbSystemMgr::LoadFile(const Path& path)
{
    const auto file = SaveDataFile::Load(path);
    std::optional<PositionFile> position = file ? ReadPositionFile(*file) : std::nullopt;
    if (!position) {
        KeepLost(path, file ? std::string("头寸记录不全") : file.Reason());
        return false;
    }
    std::unique_ptr<CArbitragyInfo> order =
        ReadBackOrder(m_quotes, *position, m_now ? m_now() : Clock::Now().Stamp(), m_accounts, m_settings);
    order->SetFiles([this] { return DueFiles(); });

    const std::scoped_lock lock(m_lock);
    ARBHEAD& head = position->head;
    // What the file says of its progress is of another run: it is known again once the accounts have told the day.
    head.statusText = kStateUnknown;
    // A copy of a position's file under another name holds the same position: it is read once.
    if (m_all.contains(+head.id)) {
        m_unread.push_back(PathText(path.filename()));
        return false;
    }
    for (const HWND window : m_observers.Observers())
        order->RegObserver(window);
    CArbitragyInfo* running = order.get();
    m_all[+head.id] = std::move(order);
    if (AccountsMatch(head)) {
        ListCurrent(head, *running);
        // The desk may look while the other files are still read: a listed position is always the current one.
        if (m_selected < 0)
            Select(static_cast<int>(m_heads.size()) - 1);
    } else {
        // Unchanged until its accounts are shown: its file holds what it holds.
        running->SetSavedRevision(running->GetRevision());
    }
    m_allHeads.push_back(head);
    return true;
}

void CArbSystemMgr::KeepLost(const Path& path, const std::string& reason)
{
    const std::string name = PathText(path.filename());
    const std::string text =
        ReportDamagedDeskFile("期现套利头寸文件", path, name, reason, "将从账号当日委托中按批号恢复该头寸。");
    const logbook::LOGENTRY line = LogLine(logbook::LOG_LEVEL_ERROR, text, {}, true);
    WriteLog(std::span(&line, 1));
    const std::scoped_lock lock(m_lock);
    m_unread.push_back(name);
    m_lost.push_back(IdOfPositionFile(name));
}

void CArbSystemMgr::NoteQueries()
{
    m_futSides.clear();
    m_stockSides.clear();
    for (const int type : {LEG_FUTURES, LEG_STOCK, LEG_CREDIT})
        for (const ACCTINFO& account : m_accounts.GetAcctInfoByType(type))
            if (auto queries = m_accounts.GetDataMgr(type, account.nLinkId))
                (type == LEG_FUTURES ? m_futSides : m_stockSides).push_back({account, std::move(queries)});
}

namespace {

/// The orders of the day of each account, and all of them.
template <class Row, class Side>
std::pair<std::vector<std::vector<Row>>, std::vector<Row>> DayOrdersOf(const std::vector<Side>& sides)
{
    std::pair<std::vector<std::vector<Row>>, std::vector<Row>> orders;
    for (const Side& side : sides) {
        auto& own = orders.first.emplace_back(side.queries->template Rows<Row>());
        orders.second.insert(orders.second.end(), own.begin(), own.end());
    }
    return orders;
}

/// The account whose orders of the day carry the group; none where no logged-in account's do, whatever the desk
/// shows: a side is never put on an account that did not trade it.
template <class Row>
std::optional<std::size_t> SideOfGroup(const std::vector<std::vector<Row>>& orders, std::string_view group)
{
    for (std::size_t each = 0; each < orders.size(); ++each)
        if (std::ranges::any_of(orders[each], [&](const Row& order) {
                return SameBatch(order.szOrderGroup.view(), group, kPositionBatchLength);
            }))
            return each;
    return std::nullopt;
}

/// An account's number in a notice, "无" for a side without one.
std::string AccountText(const ACCTINFO& account)
{
    return account.szAcctNo.empty() ? std::string("无") : account.szAcctNo.str();
}

/// The name of a side in what the user reads.
std::string_view SideText(bool futures)
{
    return futures ? "期货" : "现货";
}

/// Tells the user of a position taken up from the orders of one side alone: the other side's account is not known,
/// nothing of that side is ordered from the desk, and the side is taken up once an account whose orders carry it
/// logs in.
void ReportOneSideTakenUp(std::int64_t id, std::string_view group, bool futuresKnown, const ACCTINFO& known)
{
    const std::string_view missing = SideText(!futuresKnown);
    const std::string_view found = SideText(futuresKnown);
    ReportDamagedFile(Format("期现套利头寸%lld(批号：%s)的%s委托不在已登录账户的当日委托中，已只按其%s委托恢复，"
                             "列于%s账号%s下；其%s账户不详，暂不在本窗口委托其%s。若其%s委托在未登录的账户，"
                             "该账户当日登录后即按其委托补回；否则请在该账户的持仓中核对其证券，自行处理。",
                             id, group, missing, found, found, known.szAcctNo, missing, missing, missing));
}

/// The text of a position that took up the side it lacked, for the log and the desktop's notice.
std::string SideTakenUpText(const ARBHEAD& head, bool futures, int legs)
{
    return Format("期现套利头寸%lld(批号：%s)的%s委托已在账号%s的当日委托中找到，已按其补回%s%d腿，"
                  "列于期货账号%s、现货账号%s下。",
                  +head.id, head.batchNo, SideText(futures),
                  (futures ? head.futuresAccount : head.stockAccount).szAcctNo, SideText(futures), legs,
                  head.futuresAccount.szAcctNo, head.stockAccount.szAcctNo);
}

}  // namespace

bool CArbSystemMgr::DayOrdersAnswered(const std::vector<AccountSide>& futures, const std::vector<AccountSide>& stock)
{
    // Asked again on every cycle until answered; the queries refuse one still on its way.
    for (const AccountSide& side : futures)
        side.queries->SendRequest(FUN_FUT_TODAY_ORDERS);
    for (const AccountSide& side : stock)
        side.queries->SendRequest(FUN_TODAY_ORDERS);
    return std::ranges::all_of(futures,
                               [](const AccountSide& side) { return side.queries->Answered(FUN_FUT_TODAY_ORDERS); }) &&
           std::ranges::all_of(stock, [](const AccountSide& side) { return side.queries->Answered(FUN_TODAY_ORDERS); });
}

void CArbSystemMgr::TakeUpLost()
{
    std::vector<AccountSide> futSides, stockSides;
    {
        const std::scoped_lock lock(m_lock);
        if (m_lost.empty() || m_futSides.empty() || m_stockSides.empty())
            return;
        futSides = m_futSides;
        stockSides = m_stockSides;
    }
    // A position lies at the accounts that its orders of the day name, whichever the desk shows now.
    if (!DayOrdersAnswered(futSides, stockSides))
        return;
    const auto [futOrders, allFutures] = DayOrdersOf<tagAns_Fun1113>(futSides);
    const auto [stockOrders, allStocks] = DayOrdersOf<tagAns_Fun1024>(stockSides);
    std::vector<logbook::LOGENTRY> lines;
    {
        const std::scoped_lock lock(m_lock);
        std::set<std::string> known;
        for (const ARBHEAD& head : m_allHeads)
            known.insert(head.batchNo.str());
        std::ranges::sort(m_lost);
        for (const std::int64_t id : std::exchange(m_lost, {})) {
            const auto group = LostGroup(id, known, allFutures, allStocks);
            const auto fut = group ? SideOfGroup(futOrders, *group) : std::nullopt;
            const auto stock = group ? SideOfGroup(stockOrders, *group) : std::nullopt;
            // A side that no logged-in account's orders name keeps no account: it has no legs to trade.
            const ACCTINFO futAccount = fut ? futSides[*fut].account : ACCTINFO{};
            const ACCTINFO stockAccount = stock ? stockSides[*stock].account : ACCTINFO{};
            std::vector<ARBLEG> legs =
                group ? LegsOfDayOrders(*group, fut ? std::span(futOrders[*fut]) : std::span<const tagAns_Fun1113>(),
                                        stock ? std::span(stockOrders[*stock]) : std::span<const tagAns_Fun1024>(),
                                        stockAccount.nAcctType)
                      : std::vector<ARBLEG>{};
            if (legs.empty()) {
                lines.push_back(LogLine(logbook::LOG_LEVEL_ERROR,
                                        Format("头寸%lld的当日委托未找到，该头寸未能恢复，其委托请查当日委托。", id),
                                        {}));
                continue;
            }
            known.insert(*group);
            lines.push_back(LogLine(logbook::LOG_LEVEL_USAGE,
                                    Format("头寸%lld已从当日委托恢复(批号：%s，腿数：%d，期货账号：%s，现货账号：%s)，"
                                           "其篮子名称不详。",
                                           id, *group, static_cast<int>(legs.size()), AccountText(futAccount),
                                           AccountText(stockAccount)),
                                    *group));
            if (!fut || !stock)
                ReportOneSideTakenUp(id, *group, fut.has_value(), fut ? futAccount : stockAccount);
            AdoptLost(id, *group, std::move(legs), futAccount, stockAccount);
        }
    }
    WriteLog(lines);
    // Written back at once, listed or not: its damaged file is aside, and the next start would find nothing of it.
    SaveAll();
    Notify(NOTICE_ARB_CHANGED);
}

void CArbSystemMgr::AdoptLost(std::int64_t id, const std::string& group, std::vector<ARBLEG> legs,
                              const ACCTINFO& futures, const ACCTINFO& stock)
{
    const int date = static_cast<int>(id / 1000000), time = static_cast<int>(id % 1000000);
    const std::int64_t now = m_now ? m_now() : Clock::Now().Stamp();
    auto order = std::make_unique<CArbitragyInfo>(m_accounts, m_settings, m_quotes);
    order->SetStockAccountType(stock.szAcctNo.empty() ? m_accounts.StockAccountType() : stock.nAcctType);
    ARBHEAD head;
    head.id = id;
    head.batchNo = group;
    if (legs.front().accountType == LEG_FUTURES)
        head.futuresCode = legs.front().code.view();
    head.basketName = "(名称未知)";
    head.state = LEG_OPENING;
    head.statusText = kStateUnknown;
    head.openDate = date;
    head.openTime = time;
    // The index row of the contract's family, with its multiplier; the index at the open is not known.
    head.indexRow = IndexRowOf(head.futuresCode.view());
    for (ARBLEG& leg : legs)
        leg.indexRow = head.indexRow;
    head.futuresAccount = futures;
    head.stockAccount = stock;
    order->SetAccounts(futures, stock);
    order->SetLegs(legs);
    order->BuildDetails(date, time, true, &head.futuresAccount, &head.stockAccount);
    // Its orders are the account's of the day: each is taken up as the item its report would have made.
    order->SetReadFromFile(static_cast<int>(now / 1000000), static_cast<int>(now % 1000000));
    order->SetRevision(1);
    order->SetSavedRevision(0);
    order->SetFiles([this] { return DueFiles(); });
    for (const HWND window : m_observers.Observers())
        order->RegObserver(window);
    CArbitragyInfo* running = order.get();
    m_all[id] = std::move(order);
    m_allHeads.push_back(head);
    if (AccountsMatch(head)) {
        ListCurrent(head, *running);
        if (m_selected < 0)
            Select(static_cast<int>(m_heads.size()) - 1);
    }
}

FUTROW CArbSystemMgr::IndexRowOf(std::string_view contract) const
{
    for (const int family : {FAMILY_IF, FAMILY_IH, FAMILY_IC}) {
        const std::vector<FUTROW> rows = m_futures.GetFutRows(family, true);
        if (rows.size() > 1 && std::ranges::any_of(rows | std::views::drop(1),
                                                   [&](const FUTROW& row) { return row.code.view() == contract; }))
            return rows.front();
    }
    return {};
}

void CArbSystemMgr::TakeUpMissingSides()
{
    // The logged-in accounts of the kinds that positions lack a side of, whose orders of the day were not looked
    // through for them yet: those that logged in since.
    std::vector<AccountSide> futSides, stockSides;
    {
        const std::scoped_lock lock(m_lock);
        bool futuresLacked = false, stockLacked = false;
        for (const ARBHEAD& head : m_allHeads)
            if (const auto found = m_all.find(+head.id); found != m_all.end()) {
                const auto [futuresHeld, stocksHeld] = found->second->SidesHeld();
                futuresLacked = futuresLacked || (head.futuresAccount.szAcctNo.empty() && !futuresHeld);
                stockLacked = stockLacked || (head.stockAccount.szAcctNo.empty() && !stocksHeld);
            }
        const auto unseen = [this](const std::vector<AccountSide>& sides, bool lacked) {
            std::vector<AccountSide> fresh;
            if (lacked)
                for (const AccountSide& side : sides)
                    if (!m_sidesSought.contains({side.account.szAcctNo.str(), +side.account.nLinkId}))
                        fresh.push_back(side);
            return fresh;
        };
        futSides = unseen(m_futSides, futuresLacked);
        stockSides = unseen(m_stockSides, stockLacked);
    }
    if ((futSides.empty() && stockSides.empty()) || !DayOrdersAnswered(futSides, stockSides))
        return;
    const auto [futOrders, allFutures] = DayOrdersOf<tagAns_Fun1113>(futSides);
    const auto [stockOrders, allStocks] = DayOrdersOf<tagAns_Fun1024>(stockSides);
    std::vector<logbook::LOGENTRY> lines;
    bool changed = false;
    {
        const std::scoped_lock lock(m_lock);
        for (const auto* sides : {&futSides, &stockSides})
            for (const AccountSide& side : *sides)
                m_sidesSought.insert({side.account.szAcctNo.str(), +side.account.nLinkId});
        for (ARBHEAD& head : m_allHeads) {
            const auto found = m_all.find(+head.id);
            if (found == m_all.end())
                continue;
            CArbitragyInfo& order = *found->second;
            const auto [futuresHeld, stocksHeld] = order.SidesHeld();
            const std::string group = head.batchNo.str();
            std::optional<std::pair<ACCTINFO, std::vector<ARBLEG>>> taken;
            if (head.futuresAccount.szAcctNo.empty() && !futuresHeld) {
                if (const auto fut = SideOfGroup(futOrders, group))
                    taken.emplace(futSides[*fut].account, LegsOfDayOrders(group, futOrders[*fut], {}, LEG_STOCK));
            } else if (head.stockAccount.szAcctNo.empty() && !stocksHeld) {
                if (const auto stock = SideOfGroup(stockOrders, group))
                    taken.emplace(stockSides[*stock].account, LegsOfDayOrders(group, {}, stockOrders[*stock],
                                                                              stockSides[*stock].account.nAcctType));
            }
            if (!taken)
                continue;
            const bool futures = taken->first.nAcctType == LEG_FUTURES;
            const int legs = static_cast<int>(taken->second.size());
            TakeUpSide(head, order, taken->first, std::move(taken->second));
            const std::string text = SideTakenUpText(head, futures, legs);
            lines.push_back(LogLine(logbook::LOG_LEVEL_USAGE, text, group));
            ReportDamagedFile(text);
            changed = true;
        }
        if (changed) {
            // Listed again under its accounts: a side that listed under any account lists under its own now.
            const auto selected = GetCurHead();
            ListShownAccounts();
            const auto listed = std::ranges::find(m_heads, selected ? +selected->id : 0, &ARBHEAD::id);
            if (listed != m_heads.end())
                Select(static_cast<int>(listed - m_heads.begin()));
            else if (!m_heads.empty())
                Select(0);
        }
    }
    if (!changed)
        return;
    WriteLog(lines);
    // Written at once: the next start finds the position whole.
    SaveAll();
    Notify(NOTICE_ARB_ACCOUNTS);
}

void CArbSystemMgr::TakeUpSide(ARBHEAD& head, CArbitragyInfo& order, const ACCTINFO& account, std::vector<ARBLEG> legs)
{
    const bool futures = account.nAcctType == LEG_FUTURES;
    // The legs go the way of those it holds: a forward position sells the contract and buys the basket.
    const int direction = [&] {
        const auto lock = order.Lock();
        return order.GetLegs().empty() ? int{ARB_FORWARD} : +order.GetLegs().front().direction;
    }();
    (futures ? head.futuresAccount : head.stockAccount) = account;
    if (futures && !legs.empty()) {
        head.futuresCode = legs.front().code.view();
        head.indexRow = IndexRowOf(head.futuresCode.view());
    }
    for (ARBLEG& leg : legs) {
        leg.direction = direction;
        leg.indexRow = head.indexRow;
    }
    order.TakeUpSide(legs, +head.openDate, +head.openTime, account);
    if (!futures)
        order.SetStockAccountType(account.nAcctType);
    order.SetAccounts(head.futuresAccount, head.stockAccount);
    // Its figures are known again once the side's orders of the day are taken up.
    head.statusText = kStateUnknown;
    for (ARBHEAD& listed : m_heads)
        if (listed.id == head.id)
            listed = head;
}

std::vector<Path> CArbSystemMgr::SavedFiles(const Path& folder)
{
    std::vector<Path> files = ListFiles(folder, kPositionExtension);
    std::erase_if(files, [](const Path& file) {
        const std::string name = PathText(file.filename());
        return name.starts_with('.') || !IsPositionFileName(name);
    });
    return files;
}

bool CArbSystemMgr::LoadAll()
{
    const std::vector<Path> files = std::exchange(m_saved, {});
    if (files.empty())
        return false;
    for (const Path& file : files)
        LoadFile(file);
    Notify(NOTICE_ARB_CHANGED);
    return true;
}

std::vector<std::string> CArbSystemMgr::TakeUnreadFiles()
{
    const std::scoped_lock lock(m_lock);
    return std::exchange(m_unread, {});
}

void CArbSystemMgr::CalcSummary(int index)
{
    const std::scoped_lock lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_heads.size()))
        return;
    CArbitragyInfo* order = GetArbInfo(index);
    if (!order)
        return;
    // The manager's lock before the order's.
    const auto orderLock = order->Lock();
    SumUpPosition(m_quotes, m_heads[index], order->GetDetails(), !order->OrdersUnread(), order->OrdersUnderWay());
}

void CArbSystemMgr::CalcAllSummaries()
{
    const std::scoped_lock lock(m_lock);
    for (int index = 0; index < static_cast<int>(m_heads.size()); ++index)
        CalcSummary(index);
}

bool CArbSystemMgr::Step()
{
    {
        const std::scoped_lock lock(m_lock);
        if (m_selected < 0 || m_selected >= static_cast<int>(m_heads.size()))
            return false;
        if (++m_cycle % kAllHeadsEvery != 0) {
            CalcSummary(m_selected);
            // A position read back says what it is once its accounts have told the day, not at the next round.
            for (int index = 0; index < static_cast<int>(m_heads.size()); ++index)
                if (index != m_selected && m_heads[index].statusText.view() == kStateUnknown)
                    CalcSummary(index);
        } else {
            CalcAllSummaries();
        }
    }
    // Outside the lock: asking may wait for the window thread, which may be waiting for the lock.
    if (m_cycle % kAskEvery == 0)
        RequestAnswers();
    SaveAll();
    return true;
}

void CArbSystemMgr::RequestAnswers()
{
    std::shared_ptr<IDataMgr> futures, stock;
    {
        const std::scoped_lock lock(m_lock);
        CArbitragyInfo* order = GetCurArbInfo();
        if (!order)
            return;
        futures = order->GetFutDataMgr();
        stock = order->GetStockDataMgr();
    }
    // The passes read what the accounts' caches hold; the answers they need are asked for here.
    if (futures)
        for (const unsigned function :
             {FUN_FUT_TODAY_DEALS, FUN_FUT_CANCELLABLE_ORDERS, FUN_FUT_TODAY_ORDERS, FUN_FUT_FUNDS_AND_POSITIONS})
            futures->SendRequest(function);
    if (stock)
        for (const unsigned function :
             {FUN_TODAY_DEALS, FUN_CANCELLABLE_ORDERS, FUN_TODAY_ORDERS, FUN_FUNDS_AND_POSITIONS})
            stock->SendRequest(function);
}

CArbitragyInfo* CArbSystemMgr::FindByBatch(std::string_view batchNo) const
{
    const std::scoped_lock lock(m_lock);
    for (const ARBHEAD& head : m_allHeads)
        if (SameBatch(head.batchNo, batchNo, kPositionBatchLength))
            if (const auto found = m_all.find(+head.id); found != m_all.end())
                return found->second.get();
    return nullptr;
}

void CArbSystemMgr::OnKCDDone(const KCDINFO& entry, ChaseResult result)
{
    // The entry's own batch number names its position, whichever head is selected now.
    CArbitragyInfo* order = FindByBatch(BatchOf(entry));
    if (!order)
        return;
    order->AdjustSentQuantity(CodeOf(entry), QuantityOf(entry), result == ChaseResult::GivenUp);
}

void CArbSystemMgr::StopOrders()
{
    const std::scoped_lock lock(m_lock);
    for (auto& [id, order] : m_all)
        order->StopThread();
    m_all.clear();
    m_current.clear();
    m_heads.clear();
    m_allHeads.clear();
    m_selected = -1;
}

}  // namespace tt::trading::indexarbitrage
