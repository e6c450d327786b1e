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
#include "trading/core/api/OrderGroups.h"

namespace tt::trading::optionarbitrage {
namespace {

constexpr std::chrono::milliseconds kHeadsPace{2000};
constexpr std::chrono::milliseconds kCloseWait{20000};
/// The prefix of the batch tags of this plug-in's orders.
constexpr std::string_view kBatchPrefix = "006";

/// What a source of an account's deals since a date answers; nothing to ask where the desk has no such source.
template <class Deal>
std::optional<std::vector<Deal>>
AskDeals(const std::function<std::optional<std::vector<Deal>>(const ACCTINFO& account, int since)>& source,
         const ACCTINFO& account, int since)
{
    return source ? source(account, since) : std::optional(std::vector<Deal>{});
}

}  // namespace

Path OptionPositionBook::DefaultRoot()
{
    return DataPath(Format("%s\\OptionArbitrageV1\\TLInfo", GetVQKrvSystemInformation(SYSINFO_USER_DIR)));
}

OptionPositionBook::OptionPositionBook(OptionPositionSources sources, Path root) : m_sources(std::move(sources))
{
    UseRoot(std::move(root));
}

void OptionPositionBook::UseRoot(Path root)
{
    StopThreads();
    ForgetQuotes();
    SetRoot(std::move(root));
    static_cast<void>(CreateFolder(Root()));
    if (Root() == DefaultRoot())
        m_batches = std::make_unique<OrderGroupCounter>(std::string(kBatchPrefix));
    else
        m_batches = std::make_unique<OrderGroupCounter>(std::string(kBatchPrefix), Root() / "OrderGroupSet.ini");
}

OptionPositionBook::~OptionPositionBook()
{
    StopThreads();
}

void OptionPositionBook::Setup(OptionPositionSources sources)
{
    m_sources = std::move(sources);
}

void OptionPositionBook::Notify(WPARAM event, LPARAM argument)
{
    Tell([this, event, argument] { NotifyObservers(event, argument); });
}

void OptionPositionBook::PostToWindows(std::function<void()> notice) const
{
    if (m_sources.post)
        m_sources.post(std::move(notice));
    else
        notice();
}

std::optional<OPSTRATEGYTLHEAD> OptionPositionBook::HeadOfDetail(const Path& folder, std::int64_t id) const
{
    const std::vector<StrategyEntry> own =
        m_sources.ownStrategies ? m_sources.ownStrategies() : std::vector<StrategyEntry>{};
    return optionarbitrage::HeadOfDetail(folder, id, own);
}

std::function<bool(std::string_view group)> OptionPositionBook::OfBatch(const OPSTRATEGYTLHEAD& head) const
{
    return [batch = +head.batch](std::string_view group) { return BatchOfTag(group) == batch; };
}

std::vector<KeptAccount> OptionPositionBook::KeptAccounts(const Found& found) const
{
    if (found.headLost && !found.tradedOn)
        return AccountsOfDetail(found.folder, found.head.stockAccount.nAcctType);
    return KeptAccountsOf({&found.head.stockAccount, &found.head.optionAccount});
}

PositionFileTexts OptionPositionBook::FileTexts() const
{
    return {.headFile = "期权套利头寸文件", .detailFile = "期权套利头寸明细文件", .rebuiltLacks = "其名称不详，"};
}

void OptionPositionBook::Log(std::string_view text, std::string_view batch, bool /*failed*/) const
{
    if (!m_sources.log)
        return;
    const EngineLogLine line{.report = true, .text = std::string(text), .batchTag = std::string(batch)};
    m_sources.log(std::span(&line, 1));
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
    for (const OPSTRATEGYTLHEAD& head : GetTLHeadList())
        inUse.insert(+head.batch);
    for (const OPSTRATEGYTLHEAD& waiting : WaitingHeads())
        inUse.insert(+waiting.batch);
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
    List(shared);
    return shared;
}

int OptionPositionBook::OpenTL(OPSTRATEGYTLHEAD& head, std::span<const OPENPOSPARAM> legs)
{
    const std::scoped_lock opening(m_openMutex);
    if (head.state != TL_STATE_OPENING || legs.empty())
        return 0;
    if (static_cast<int>(Positions().size()) >= kMostPositions)
        return 0;

    OPSTRATEGYTLHEAD live = head;
    live.id = NewPositionId(m_sources.utcNow(), UsedIds());
    live.batch = NextBatch();
    live.kindText = FormatStrategyKindText(live.kind);
    const DateTime now = m_sources.now();
    live.openDate = now.date;
    live.openTime = now.time;
    live.state = TL_STATE_OPENING;
    live.openDoneLegs = live.closeDoneLegs = 0;
    live.accountsFound = 1;
    const Path folder = FolderOf(live.id);
    static_cast<void>(CreateFolder(folder));

    auto position = std::make_unique<SPTLProcessor>(m_sources, Root());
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

int OptionPositionBook::CloseTL(const OPSTRATEGYTLHEAD& head, std::span<const OPENPOSPARAM> legs)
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
    OPSTRATEGYTLHEAD live = position->Head();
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
    Remove(id);
    Notify(TL_EVENT_TL_DELETED, TL_DELETE_DONE);
    return true;
}

void OptionPositionBook::SetCurTL(std::int64_t id)
{
    const auto change = MakeCurrent(id);
    if (!change)
        return;
    // Told before the new position's fast passes begin, so that the windows hear of it first.
    Tell([this, id] {
        m_toldCurrentId = id;
        NotifyObservers(TL_EVENT_TL_CHANGED, TL_CHANGE_CURRENT);
    });
    if (change->before)
        change->before->SetActive(false);
    if (change->after)
        change->after->SetActive(true);
}

void OptionPositionBook::ShowCurTL(bool active)
{
    if (const auto position = GetCurTL())
        position->SetActive(active);
}

std::optional<OPSTRATEGYTLHEAD> OptionPositionBook::GetCurTLHead() const
{
    const auto position = GetCurTL();
    return position ? std::optional(position->Head()) : std::nullopt;
}

void OptionPositionBook::SetCurTLTradeSet(const LEGTRADESET& set, int which)
{
    if (which != 0 && which != 1)
        return;
    if (const auto position = GetCurTL())
        position->EditHead([&](OPSTRATEGYTLHEAD& head) { (which == 0 ? head.openSet : head.closeSet) = set; });
}

void OptionPositionBook::FindAccounts(OPSTRATEGYTLHEAD& head) const
{
    head.accountsFound = 1;
    for (ACCTINFO* account : {&head.stockAccount, &head.optionAccount}) {
        if (const auto found = m_sources.findAccount ? m_sources.findAccount(*account) : std::nullopt)
            *account = *found;
        else
            head.accountsFound = 0;
    }
}

std::optional<ACCTINFO> OptionPositionBook::AccountLoggedOut(const OPSTRATEGYTLHEAD& head) const
{
    // A vertical spread and a box trade options alone.
    const bool tradesStock = head.kind != STRATEGY_VERTICAL && head.kind != STRATEGY_BOX;
    for (const ACCTINFO* account : {&head.stockAccount, &head.optionAccount}) {
        if (account->szAcctNo.empty() || (account == &head.stockAccount && !tradesStock))
            continue;
        if (!m_sources.findAccount || !m_sources.findAccount(*account))
            return *account;
    }
    return std::nullopt;
}

void OptionPositionBook::RefreshTLAccounts()
{
    for (const auto& position : Positions())
        position->EditHead([&](OPSTRATEGYTLHEAD& head) { FindAccounts(head); });
}

void OptionPositionBook::MatchOrderAnswers(std::span<const TLCANCELINFO> records, int mode)
{
    for (const auto& position : Positions()) {
        const OPSTRATEGYTLHEAD head = position->Head();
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
    if (!BeginLoading())
        return;
    const std::size_t folders = LoadFolders();
    TakeUpDamaged();
    StartWorker(kHeadsPace);
    if (folders > 0)
        Notify(TL_EVENT_HEADS_REFRESHED, 0);
}

void OptionPositionBook::TakeUpDamaged()
{
    if (!HasWaiting() || !m_sources.dayGroups)
        return;
    TakeUpWaiting(m_sources.dayGroups());
    Notify(TL_EVENT_HEADS_REFRESHED, 0);
}

Adoption OptionPositionBook::Adopt(Found& found)
{
    OPSTRATEGYTLHEAD& head = found.head;
    if (found.tradedOn)
        // The accounts whose orders of the day carry its batch traded it, whichever the desk shows.
        for (const ACCTINFO& account : *found.tradedOn)
            (account.nAcctType == ACCT_TYPE_OPTION ? head.optionAccount : head.stockAccount) = account;
    FindAccounts(head);
    // Legs made of the orders and deals of its accounts that are logged in would leave out those of one that is not,
    // and its hedge would close one side alone: it waits until that account logs in, and is taken up whole then.
    if (found.legsLost) {
        if (const auto loggedOut = AccountLoggedOut(head)) {
            if (m_toldAwaiting.insert(+head.id).second)
                Log(Format("头寸(批号：%s)的账户%s未登录，该账户登录后即按其委托恢复其各腿。", head.batchTag.view(),
                           loggedOut->szAcctNo.view()),
                    head.batchTag.view(), false);
            return Adoption::Later;
        }
        m_toldAwaiting.erase(+head.id);
    }
    if (head.state <= TL_STATE_OPENED)
        head.openDoneLegs = 0;
    head.closeDoneLegs = 0;
    auto position = std::make_unique<SPTLProcessor>(m_sources, Root());
    if (found.legsLost) {
        const auto stock = m_sources.stockRows ? m_sources.stockRows(head.stockAccount) : std::nullopt;
        const auto option = m_sources.optionRows ? m_sources.optionRows(head.optionAccount) : std::nullopt;
        const DayOrdersOf today{stock ? std::span(stock->orders) : std::span<const tagAns_Fun1024>(),
                                option ? std::span(option->orders) : std::span<const tagAns_Fun1336>()};
        // An earlier day's position opened with orders that ended with their day: today's carry only what followed.
        const bool earlierDay = head.openDate < m_sources.now().date;
        const bool taken = !earlierDay && position->TakeUpLegs(head, today.stock, today.option);
        if (!taken && !TakeUpEarlierDay(*position, head, today))
            return Adoption::Later;
    } else if (!position->LoadDetail(head)) {
        // A head made again is written as its detail is read, before its worker starts.
        return Adoption::LegsUnread;
    }
    if (found.tradedOn)
        ReportAccountsFound(head, found.tradedOn->empty());
    const std::shared_ptr<OptionPosition> added = AddPosition(std::move(position));
    SubscribeLegCodes(added->GetLegList());
    return Adoption::Listed;
}

bool OptionPositionBook::TakeUpEarlierDay(SPTLProcessor& position, const OPSTRATEGYTLHEAD& head,
                                          const DayOrdersOf& today)
{
    // Its accounts' deals since it opened carry its batch, and tell each leg's fills and what they cost.
    if (head.openDate < m_sources.now().date) {
        const auto stockDeals = AskDeals(m_sources.stockDealsSince, head.stockAccount, head.openDate);
        const auto optionDeals = AskDeals(m_sources.optionDealsSince, head.optionAccount, head.openDate);
        if (!stockDeals || !optionDeals)
            return false;
        if (position.TakeUpPastDeals(head, *stockDeals, *optionDeals, today.stock, today.option) > 0) {
            ReportLegsFromDeals("期权套利", head.batchTag.view(), head.openDate);
            return true;
        }
    }
    // Else its head and the strategy that it was opened from tell its legs, never dropped while they hold.
    const std::vector<StrategyEntry> own =
        m_sources.ownStrategies ? m_sources.ownStrategies() : std::vector<StrategyEntry>{};
    ReportLegsFromHead("期权套利", head.batchTag.view(),
                       position.TakeUpLegsFromHead(head, StrategyOpenedFrom(head, own)));
    return true;
}

void OptionPositionBook::ReportAccountsFound(const OPSTRATEGYTLHEAD& head, bool noneTraded) const
{
    const auto number = [](const ACCTINFO& account) {
        return account.szAcctNo.empty() ? std::string_view("(不详)") : account.szAcctNo.view();
    };
    if (noneTraded && head.stockAccount.szAcctNo.empty() && head.optionAccount.szAcctNo.empty())
        ReportPositionWithoutAccount("期权套利", head.batchTag.view());
    else
        Log(Format("头寸(批号：%s)已在账户%s/%s上恢复。", head.batchTag.view(), number(head.stockAccount),
                   number(head.optionAccount)),
            head.batchTag.view(), false);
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
    // A position deleted meanwhile keeps no file.
    return WriteEach([](OptionPosition& position) { position.RefreshHead(); });
}

void OptionPositionBook::Pass()
{
    RefreshTLHeads();
    // The accounts' orders of the day are read on the window thread.
    Tell([this] { TakeUpDamaged(); });
}

void OptionPositionBook::StopThreads()
{
    StopWorker();
    for (const auto& position : Positions())
        position->StopWorker();
    // The last figures reach the head files before the positions go.
    WriteHeads();
    Forget();
}

}  // namespace tt::trading::optionarbitrage
