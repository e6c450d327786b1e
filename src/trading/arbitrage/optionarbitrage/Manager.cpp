#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/WriteBehind.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Application.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Monitor.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/core/api/DamagedFiles.h"
#include "trading/core/api/LockedCopy.h"
#include "trading/core/api/OrderGroups.h"

namespace tt::trading::optionarbitrage {
namespace {

constexpr std::chrono::milliseconds kHeadsPace{2000};
constexpr std::chrono::milliseconds kCloseWait{20000};
/// The prefix of the batch tags of this plug-in's orders.
constexpr std::string_view kBatchPrefix = "006";

}  // namespace

Path OptionPositionBook::DefaultRoot()
{
    return DataPath(Format("%s\\OptionArbitrageV1\\TLInfo", GetVQKrvSystemInformation(SYSINFO_USER_DIR)));
}

OptionPositionBook::OptionPositionBook(PositionSources sources, Path root) : m_sources(std::move(sources))
{
    UseRoot(std::move(root));
}

void OptionPositionBook::UseRoot(Path root)
{
    StopThreads();
    ForgetQuotes();
    m_root = std::move(root);
    static_cast<void>(CreateFolder(m_root));
    if (m_root == DefaultRoot())
        m_batches = std::make_unique<OrderGroupCounter>(std::string(kBatchPrefix));
    else
        m_batches = std::make_unique<OrderGroupCounter>(std::string(kBatchPrefix), m_root / "OrderGroupSet.ini");
}

OptionPositionBook::~OptionPositionBook()
{
    StopThreads();
}

void OptionPositionBook::Setup(PositionSources sources)
{
    m_sources = std::move(sources);
}

void OptionPositionBook::Notify(WPARAM event, LPARAM argument)
{
    Tell([this, event, argument] { NotifyObservers(event, argument); });
}

void OptionPositionBook::Tell(std::function<void()> notice)
{
    // Workers never wait for a window: the notice goes to the window thread.
    if (m_sources.post)
        m_sources.post([life = std::weak_ptr(m_life), notice = std::move(notice)] {
            if (!life.expired())
                notice();
        });
    else
        notice();
}

void OptionPositionBook::OnPositionEvent(std::int64_t id, int change)
{
    if (id != GetCurTLId())
        return;
    // A pass can end just after another position became current and before the windows were told so. It is told
    // after that notice, in the order of the posts, and only while the windows still hold its position current.
    Tell([this, id, change] {
        if (id == m_toldCurrentId)
            NotifyObservers(TL_EVENT_TL_CHANGED, change);
    });
}

int OptionPositionBook::NextBatch()
{
    // The counter is on file, so a deleted position's tag does not come back; a number still in use is passed, and
    // one that the accounts' orders of the day hold, which a counter whose file was lost or damaged would give again.
    std::set<int> inUse;
    for (const STRATEGYTLHEAD& head : GetTLHeadList())
        inUse.insert(+head.batch);
    m_damaged.ForEach([&](const RebuiltHead& rebuilt) { inUse.insert(+rebuilt.head.batch); });
    if (const DayGroups day = m_sources.dayGroups ? m_sources.dayGroups() : std::nullopt) {
        for (const std::string& group : AllGroups(*day))
            if (const auto batch = BatchOfTag(group))
                inUse.insert(*batch);
        if (!inUse.empty())
            m_batches->TakeUpPast(*inUse.rbegin());
    }
    for (int tries = 0; tries < 10000; ++tries) {
        const int batch = std::stoi(m_batches->NextCode());
        if (batch > 0 && !inUse.contains(batch))
            return batch;
    }
    return 0;
}

std::shared_ptr<OptionPosition> OptionPositionBook::AddPosition(std::unique_ptr<OptionPosition> position)
{
    std::shared_ptr<OptionPosition> shared = std::move(position);
    const std::int64_t id = shared->Id();
    shared->onEvent = [this, id](int change) { OnPositionEvent(id, change); };
    const std::scoped_lock lock(m_mutex);
    m_positions.push_back(shared);
    return shared;
}

int OptionPositionBook::OpenTL(STRATEGYTLHEAD& head, std::span<const OPENPOSPARAM> legs)
{
    const std::scoped_lock opening(m_openMutex);
    if (head.state != TL_STATE_OPENING || legs.empty())
        return 0;
    std::set<std::int64_t> used;
    for (const STRATEGYTLHEAD& listed : GetTLHeadList())
        used.insert(+listed.id);
    if (static_cast<int>(used.size()) >= kMostPositions)
        return 0;
    // A folder of a position not listed, as one whose file waits to be taken up, keeps its number too.
    for (const Path& folder : PositionFolders(m_root))
        used.insert(std::atoll(folder.filename().string().c_str()));

    STRATEGYTLHEAD live = head;
    live.id = NewPositionId(m_sources.utcNow(), used);
    live.batch = NextBatch();
    live.kindText = FormatStrategyKindText(live.kind);
    const DateTime now = m_sources.now();
    live.openDate = now.date;
    live.openTime = now.time;
    live.state = TL_STATE_OPENING;
    live.openDoneLegs = live.closeDoneLegs = 0;
    live.accountsFound = 1;
    const Path folder = m_root / std::to_string(live.id);
    static_cast<void>(CreateFolder(folder));

    auto position = std::make_unique<SPTLProcessor>(m_sources, m_root);
    if (!position->InitOpen(live, legs)) {
        RemovePositionFolder(folder);
        return 0;
    }
    head.id = live.id;
    AddPosition(std::move(position));
    SubscribeLegCodes(legs);
    Notify(TL_EVENT_TL_OPENED, 0);
    return 1;
}

int OptionPositionBook::CloseTL(const STRATEGYTLHEAD& head, std::span<const OPENPOSPARAM> legs)
{
    const std::scoped_lock closing(m_closeMutex);
    if (head.state != TL_STATE_CLOSING)
        return 0;
    const std::shared_ptr<OptionPosition> position = Find(head.id);
    if (!position)
        return 0;
    position->Pause();
    if (!position->WaitPaused(kCloseWait)) {
        // The position goes on being followed.
        position->Resume();
        return 0;
    }
    STRATEGYTLHEAD live = position->Head();
    const DateTime now = m_sources.now();
    live.closeDate = now.date;
    live.closeTime = now.time;
    live.state = TL_STATE_CLOSING;
    live.closeDoneLegs = 0;
    live.legsOrdered = head.legsOrdered;
    live.orderLimitUp = head.orderLimitUp;
    live.orderLimitDown = head.orderLimitDown;
    live.closeSet = head.closeSet;
    if (!position->InitClose(live, legs)) {
        position->Resume();
        return 0;
    }
    Notify(TL_EVENT_TL_CLOSING, 0);
    return 1;
}

bool OptionPositionBook::DeleteCurTL(std::int64_t id)
{
    const std::shared_ptr<OptionPosition> position = Find(id);
    if (!position) {
        Notify(TL_EVENT_TL_DELETED, TL_DELETE_FAILED);
        return false;
    }
    position->StopWorker();
    {
        const std::scoped_lock lock(m_mutex);
        std::erase(m_positions, position);
    }
    RemovePositionFolder(m_root / std::to_string(id));
    Notify(TL_EVENT_TL_DELETED, TL_DELETE_DONE);
    return true;
}

void OptionPositionBook::SetCurTL(std::int64_t id)
{
    std::shared_ptr<OptionPosition> before, after;
    {
        const std::scoped_lock lock(m_mutex);
        if (id == m_currentId)
            return;
        for (const auto& position : m_positions) {
            if (position->Id() == m_currentId)
                before = position;
            if (position->Id() == id)
                after = position;
        }
        m_currentId = id;
    }
    // Told before the new position's fast passes begin, so that the windows hear of it first.
    Tell([this, id] {
        m_toldCurrentId = id;
        NotifyObservers(TL_EVENT_TL_CHANGED, TL_CHANGE_CURRENT);
    });
    if (before)
        before->SetActive(false);
    if (after)
        after->SetActive(true);
}

std::int64_t OptionPositionBook::GetCurTLId() const
{
    return CopyUnder(m_mutex, m_currentId);
}

void OptionPositionBook::ShowCurTL(bool active)
{
    if (const auto position = GetCurTL())
        position->SetActive(active);
}

std::shared_ptr<OptionPosition> OptionPositionBook::Find(std::int64_t id) const
{
    const std::scoped_lock lock(m_mutex);
    for (const auto& position : m_positions)
        if (position->Id() == id)
            return position;
    return nullptr;
}

std::shared_ptr<OptionPosition> OptionPositionBook::GetCurTL() const
{
    return Find(GetCurTLId());
}

std::optional<STRATEGYTLHEAD> OptionPositionBook::GetCurTLHead() const
{
    const auto position = GetCurTL();
    return position ? std::optional(position->Head()) : std::nullopt;
}

std::vector<STRATEGYTLHEAD> OptionPositionBook::GetTLHeadList() const
{
    std::vector<std::shared_ptr<OptionPosition>> positions;
    {
        const std::scoped_lock lock(m_mutex);
        positions = m_positions;
    }
    std::vector<STRATEGYTLHEAD> heads;
    for (const auto& position : positions)
        heads.push_back(position->Head());
    return heads;
}

void OptionPositionBook::SetCurTLTradeSet(const LEGTRADESET& set, int which)
{
    if (which != 0 && which != 1)
        return;
    if (const auto position = GetCurTL())
        position->EditHead([&](STRATEGYTLHEAD& head) { (which == 0 ? head.openSet : head.closeSet) = set; });
}

void OptionPositionBook::RefreshTLAccounts()
{
    std::vector<std::shared_ptr<OptionPosition>> positions;
    {
        const std::scoped_lock lock(m_mutex);
        positions = m_positions;
    }
    for (const auto& position : positions)
        position->EditHead([&](STRATEGYTLHEAD& head) {
            head.accountsFound = 1;
            for (ACCTINFO* account : {&head.stockAccount, &head.optionAccount}) {
                if (const auto found = m_sources.findAccount ? m_sources.findAccount(*account) : std::nullopt)
                    *account = *found;
                else
                    head.accountsFound = 0;
            }
        });
}

void OptionPositionBook::MatchOrderAnswers(std::span<const TLCANCELINFO> records, int mode)
{
    std::vector<std::shared_ptr<OptionPosition>> positions;
    {
        const std::scoped_lock lock(m_mutex);
        positions = m_positions;
    }
    for (const auto& position : positions) {
        const STRATEGYTLHEAD head = position->Head();
        const auto record =
            std::ranges::find_if(records, [&](const TLCANCELINFO& row) { return row.batchTag == head.batchTag; });
        if (record == records.end())
            continue;
        if (mode == ANSWER_RESENT)
            position->MarkLegSent(record->code.view(), record->orderQty);
        else if (mode == ANSWER_WITHDRAWN)
            position->UnmarkLegSent(record->code.view(), record->orderQty);
    }
}

void OptionPositionBook::LoadPositions()
{
    {
        const std::scoped_lock lock(m_mutex);
        if (m_loaded)
            return;
        m_loaded = true;
    }
    const std::vector<Path> folders = PositionFolders(m_root);
    for (const Path& folder : folders)
        LoadTL(folder);
    TakeUpDamaged();
    StartWorker();
    if (!folders.empty())
        Notify(TL_EVENT_HEADS_REFRESHED, 0);
}

std::optional<STRATEGYTLHEAD> OptionPositionBook::TakeUpDamagedHead(const Path& folder) const
{
    const auto [file, reason, id] = ExamineHeadFile(folder, kHeadFileName);
    std::optional<STRATEGYTLHEAD> head = HeadOfDetail(folder, id);
    // A head kept aside at the last start, by a program that ended before it wrote the head again, is made again
    // from the legs in the same way; the user was told then.
    if (!FileExists(file))
        return head;
    const std::string outcome =
        head ? Format("头寸(批号：%s)已按明细恢复，其名称不详，%s", head->batchTag.view(), kTakenUpFromDayOrders)
             : std::string("明细也无法读取，该头寸未能恢复，其委托请查当日委托。");
    LogLine(
        ReportDamagedDeskFile("期权套利头寸文件", file, PathText(folder.filename() / file.filename()), reason, outcome),
        head ? head->batchTag.str() : std::string());
    return head;
}

void OptionPositionBook::TakeUpDamaged()
{
    if (m_damaged.Empty() || !m_sources.dayGroups)
        return;
    m_damaged.TakeUp(m_sources.dayGroups(), [&](RebuiltHead&& rebuilt, std::vector<ACCTINFO> accounts) {
        STRATEGYTLHEAD& head = rebuilt.head;
        // The accounts whose orders of the day carry its batch traded it, whichever the desk shows.
        for (const ACCTINFO& account : accounts)
            (account.nAcctType == ACCT_TYPE_OPTION ? head.optionAccount : head.stockAccount) = account;
        const auto number = [](const ACCTINFO& account) {
            return account.szAcctNo.empty() ? std::string_view("(不详)") : account.szAcctNo.view();
        };
        if (accounts.empty() && head.stockAccount.szAcctNo.empty() && head.optionAccount.szAcctNo.empty())
            ReportPositionWithoutAccount("期权套利", head.batchTag.view());
        else
            LogLine(Format("头寸(批号：%s)已在账户%s/%s上恢复。", head.batchTag.view(), number(head.stockAccount),
                           number(head.optionAccount)),
                    head.batchTag.str());
        AddLoaded(rebuilt.folder, head, rebuilt.legsLost);
    });
    Notify(TL_EVENT_HEADS_REFRESHED, 0);
}

void OptionPositionBook::LoadTL(const Path& folder)
{
    std::optional<STRATEGYTLHEAD> head = ReadHeadFile(folder);
    // A damaged or missing head is made again from the legs, and listed once the accounts have told which of them
    // traded it.
    if (!head) {
        if (auto rebuilt = TakeUpDamagedHead(folder); rebuilt && !Find(rebuilt->id)) {
            const int batch = rebuilt->batch;
            std::vector<KeptAccount> kept = AccountsOfDetail(folder, rebuilt->stockAccount.nAcctType);
            m_damaged.Add(
                {folder, std::move(*rebuilt)}, [batch](std::string_view group) { return BatchOfTag(group) == batch; },
                std::move(kept));
        }
        return;
    }
    if (head->id <= 0 || Find(head->id))
        return;
    AddLoaded(folder, *head);
}

void OptionPositionBook::AddLoaded(const Path& folder, STRATEGYTLHEAD head, bool legsLost)
{
    head.accountsFound = 1;
    for (ACCTINFO* account : {&head.stockAccount, &head.optionAccount}) {
        if (const auto found = m_sources.findAccount ? m_sources.findAccount(*account) : std::nullopt)
            *account = *found;
        else
            head.accountsFound = 0;
    }
    if (head.state <= TL_STATE_OPENED)
        head.openDoneLegs = 0;
    head.closeDoneLegs = 0;
    auto position = std::make_unique<SPTLProcessor>(m_sources, m_root);
    if (legsLost) {
        const auto stock = m_sources.stockRows ? m_sources.stockRows(head.stockAccount) : std::nullopt;
        const auto option = m_sources.optionRows ? m_sources.optionRows(head.optionAccount) : std::nullopt;
        if (!position->TakeUpLegs(head, stock ? std::span(stock->orders) : std::span<const tagAns_Fun1024>(),
                                  option ? std::span(option->orders) : std::span<const tagAns_Fun1336>())) {
            LogLine(Format("头寸(批号：%s)的委托不在其账户的当日委托中，该头寸未能恢复，其委托请查当日委托。",
                           head.batchTag.view()),
                    head.batchTag.str());
            return;
        }
    } else if (!position->LoadDetail(head)) {
        // A head made again is written as its detail is read, before its worker starts.
        const Path detail = folder / std::string(kDetailFileName);
        const auto read = FileExists(detail) ? std::optional(SaveDataFile::Load(detail)) : std::nullopt;
        if (read && *read) {
            LogWarning("套利头寸无法载入: %s", PathText(folder));
            return;
        }
        // Its legs are made again from the orders of the day of its batch, once its accounts have told them.
        if (read)
            LogLine(ReportDamagedDeskFile("期权套利头寸明细文件", detail,
                                          PathText(folder.filename() / detail.filename()), read->Reason(),
                                          Format("头寸(批号：%s)%s", head.batchTag.view(), kTakenUpFromDayOrders)),
                    head.batchTag.str());
        m_damaged.Add(
            {folder, head, true}, [batch = +head.batch](std::string_view group) { return BatchOfTag(group) == batch; },
            KeptAccountsOf({&head.stockAccount, &head.optionAccount}));
        return;
    }
    const std::shared_ptr<OptionPosition> added = AddPosition(std::move(position));
    SubscribeLegCodes(added->GetLegList());
}

void OptionPositionBook::LogLine(std::string text, std::string batchTag) const
{
    if (!m_sources.log)
        return;
    const EngineLogLine line{.report = true, .text = std::move(text), .batchTag = std::move(batchTag)};
    m_sources.log(std::span(&line, 1));
}

bool OptionPositionBook::IsLoaded() const
{
    return CopyUnder(m_mutex, m_loaded);
}

void OptionPositionBook::SubscribeLegCodes(std::span<const OPENPOSPARAM> legs)
{
    std::vector<SecurityKey> securities;
    for (const OPENPOSPARAM& leg : legs)
        securities.push_back({.market = leg.market.view(), .code = leg.code.view()});
    m_quotes.Add(securities, m_sources.subscribe);
}

bool OptionPositionBook::SubscribeQuotes()
{
    return m_quotes.Again(m_sources.subscribe);
}

void OptionPositionBook::ForgetQuotes()
{
    m_quotes.Forget(m_sources.subscribe);
}

int OptionPositionBook::RefreshTLHeads()
{
    const int count = WriteHeads();
    if (count > 0)
        Notify(TL_EVENT_HEADS_REFRESHED, 0);
    return count;
}

int OptionPositionBook::WriteHeads()
{
    std::vector<std::shared_ptr<OptionPosition>> positions;
    {
        const std::scoped_lock lock(m_mutex);
        positions = m_positions;
    }
    for (const auto& position : positions) {
        // Under the manager's lock: a position deleted meanwhile keeps no file.
        const std::scoped_lock lock(m_mutex);
        if (std::ranges::find(m_positions, position) != m_positions.end())
            position->RefreshHead();
    }
    return static_cast<int>(positions.size());
}

void OptionPositionBook::Run(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(m_wakeMutex);
            m_wake.wait_for(lock, stop, kHeadsPace, [] { return false; });
        }
        if (stop.stop_requested())
            return;
        RefreshTLHeads();
        // The accounts' orders of the day are read on the window thread.
        Tell([this] { TakeUpDamaged(); });
    }
}

void OptionPositionBook::StopThreads()
{
    m_worker.Stop();
    std::vector<std::shared_ptr<OptionPosition>> positions;
    {
        const std::scoped_lock lock(m_mutex);
        positions = m_positions;
    }
    for (const auto& position : positions)
        position->StopWorker();
    // The last figures reach the head files before the positions go.
    WriteHeads();
    const std::scoped_lock lock(m_mutex);
    m_positions.clear();
    m_damaged.Clear();
    m_currentId = -1;
    m_loaded = false;
}

}  // namespace tt::trading::optionarbitrage
