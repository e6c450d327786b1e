#include "trading/strategy/engine/api/StrategyPositionBook.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/WriteBehind.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/tradesettings/SetMgr.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/core/api/DamagedFiles.h"
#include "trading/core/api/DataMgr.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/core/api/PastDeals.h"
#include "trading/strategy/engine/LegSubscription.h"
#include "trading/strategy/engine/Rules.h"
#include "trading/strategy/engine/StrategyPosition.h"
#include "trading/strategy/engine/api/Helpers.h"
#include "trading/strategy/engine/api/StrategyAccounts.h"
#include "trading/strategy/engine/api/StrategyMgr.h"

#include <algorithm>
#include <condition_variable>
#include <thread>

namespace tt::strategy {

using namespace std::chrono_literals;

namespace {

constexpr auto kTotalsPeriod = 2000ms;

std::string PositionsFolder()
{
    return GetVQKrvSystemInformation(SYSINFO_USER_DIR) + "\\StrategyDesk\\TLInfo\\";
}

std::string PositionFolder(std::int64_t id)
{
    return Format("%s%lld\\", PositionsFolder(), static_cast<long long>(id));
}

/// How the position's files name a folder on disk.
std::string StoredFolder(const Path& folder)
{
    return PositionsFolder() + PathText(folder.filename()) + "\\";
}

/// The settings object whose fee rates the positions use. One for the process: the fee rates are the terminal's
/// settings, which every desk reads alike.
class StrategySettings : public CSetMgr {};

StrategySettings& Settings()
{
    static StrategySettings settings;
    return settings;
}

/// What a leg is valued at: its last price.
std::function<double(const STRATEGYTLLEG&)> LastPrices(const trading::DeskQuotes& quotes)
{
    return [&quotes](const STRATEGYTLLEG& leg) {
        const auto quote = quotes.Quote(leg.code.view(), leg.market.view());
        return quote ? quote->currentPrice() : 0;
    };
}

std::vector<STRATEGYTLLEG> RowsOf(const std::vector<TLLeg>& legs)
{
    std::vector<STRATEGYTLLEG> rows;
    for (const TLLeg& leg : legs)
        rows.push_back(leg.row);
    return rows;
}

/// A position's folder, as the files name it, on disk.
Path FolderOnDisk(const std::string& folder)
{
    return DataPath(folder.substr(0, folder.size() - 1));
}

/// A position id from the clock in universal time: month to second, without the year.
std::int64_t PositionStamp()
{
    const DateTime now = Clock::UniversalNow();
    return std::int64_t{now.date % 10000} * 1000000 + now.time;
}

}  // namespace

PositionServices AccountServices(const StrategyAccounts& accounts, PostingObserver& positions,
                                 const trading::DeskQuotes& quotes, std::string_view account)
{
    return {
        // Nobody is told of the answers: the positions follow their orders in the order reports. A position's orders
        // go from its own account, whichever is current when they go, and it follows that account's lists.
        .send =
            [&accounts, account = std::string(account)](int function, std::span<const trading::TRADEPARAM> orders) {
                if (const auto manager = accounts.OrdersOf(account))
                    return manager->SendOrders(static_cast<unsigned>(function), 0, orders);
                trading::SendResult none;
                for (std::size_t i = 0; i < orders.size(); ++i)
                    none.unsent.push_back({i, trading::UnsentReason::NoLink});
                return none;
            },
        .lastPrice = LastPrices(quotes),
        .feeRates = [] { return Settings().GetFeeRateSetData(); },
        .log = [](std::string_view text, std::string_view tag, bool failed) { WriteOrderLog(text, tag, failed); },
        .notify = [&positions](WPARAM event, LPARAM value) { positions.NotifyObservers(event, value); },
        .linkStatus =
            [&accounts, account = std::string(account)] {
                return account.empty() ? accounts.GetCurLinkStatus() : accounts.LinkStatusOf(account);
            },
        .answers =
            [&accounts, account = std::string(account)] {
                return ReadBrokerAnswers(account.empty() ? accounts.CurQueries() : accounts.QueriesOf(account));
            },
    };
}

void WriteOrderLog(std::string_view text, std::string_view batch, bool failed)
{
    logbook::WriteLogEntry({.flags = logbook::LOG_SHOW,
                            .level = failed ? logbook::LOG_LEVEL_ERROR : logbook::LOG_LEVEL_USAGE,
                            .source = logbook::LOG_FROM_STRATEGY_DESK,
                            .text = text,
                            .id = batch});
    LogInfo("%s", text);
}

struct StrategyPositionBook::State {
    mutable std::mutex lock;  ///< the sequence
    int sequence = 0;
    std::atomic<bool> shown = false;
    LegSubscription quotes;

    explicit State(trading::DeskQuotes& desk) : quotes(desk) {}

    std::mutex openClose;
    std::jthread loader;
};

StrategyPositionBook::StrategyPositionBook(const StrategyAccounts& accounts, const StrategyMgr& strategies,
                                           trading::DeskQuotes& quotes)
    : m_accounts(accounts), m_strategies(strategies), m_quotes(quotes), m_state(std::make_unique<State>(quotes))
{
    SetRoot(FolderOnDisk(PositionsFolder()));
    if (const Status made = CreateFolder(Root()); !made)
        LogWarning("组合目录无法建立: %s", made.Reason());
}

StrategyPositionBook::~StrategyPositionBook()
{
    // At the end of the process the quote service may be gone: only the workers are stopped.
    StopWorkers();
}

namespace {

constexpr auto kDayOrdersWait = 500ms;

/// A file that is there and cannot be read.
bool IsDamaged(const Path& file)
{
    return FileExists(file) && !SaveDataFile::Load(file);
}

}  // namespace

std::optional<STRATEGYTLHEAD> StrategyPositionBook::ReadHead(const Path& folder) const
{
    // Looked at before the framework reads it, which would put a damaged file aside without a word of what became of
    // its position.
    if (IsDamaged(folder / std::string(trading::kPositionHeadFile)))
        return std::nullopt;
    return StrategyPosition::ReadHead(StoredFolder(folder));
}

std::optional<STRATEGYTLHEAD> StrategyPositionBook::HeadOfDetail(const Path& folder, std::int64_t id) const
{
    return StrategyPosition::HeadOfDetail(StoredFolder(folder), id);
}

std::function<bool(std::string_view)> StrategyPositionBook::OfBatch(const STRATEGYTLHEAD& head) const
{
    return [opening = MakeOrderTag(head.sequence, TL_OPENING), closing = MakeOrderTag(head.sequence, TL_CLOSING)](
               std::string_view group) { return group == opening || group == closing; };
}

std::vector<trading::KeptAccount> StrategyPositionBook::KeptAccounts(const Found& found) const
{
    if (found.headLost && !found.tradedOn)
        return StrategyPosition::AccountsOfDetail(StoredFolder(found.folder));
    return {{found.head.accountType, found.head.fundAccount.str()}};
}

trading::PositionFileTexts StrategyPositionBook::FileTexts() const
{
    return {.headFile = "策略头寸文件", .detailFile = "策略头寸明细文件", .rebuiltLacks = "其名称不详，"};
}

void StrategyPositionBook::Log(std::string_view text, std::string_view batch, bool failed) const
{
    WriteOrderLog(text, batch, failed);
}

void StrategyPositionBook::Reserve(const STRATEGYTLHEAD& head)
{
    const std::scoped_lock lock(m_state->lock);
    m_state->sequence = std::max(m_state->sequence, +head.sequence);
}

void StrategyPositionBook::LoadAll()
{
    State& state = *m_state;
    if (!BeginLoading())
        return;
    SetRoot(FolderOnDisk(PositionsFolder()));
    state.loader = std::jthread([this](std::stop_token stop) {
        LoadFolders(stop);
        while (HasWaiting() && !stop.stop_requested()) {
            TakeUpWaiting(trading::ReadDayGroups(m_accounts.Registry(), m_accounts.GetAccounts()));
            if (HasWaiting()) {
                std::mutex waiting;
                std::unique_lock lock(waiting);
                std::condition_variable_any().wait_for(lock, stop, kDayOrdersWait, [] { return false; });
            }
        }
        if (stop.stop_requested())
            return;
        MarkCurAcctTLHeads();
        StartWorker(kTotalsPeriod);
    });
}

void StrategyPositionBook::AddLoaded(std::unique_ptr<StrategyPosition> position)
{
    m_state->quotes.Add(RowsOf(position->Legs()));
    position->Start();
    List(std::move(position));
}

trading::Adoption StrategyPositionBook::Adopt(Found& found)
{
    STRATEGYTLHEAD& head = found.head;
    const std::string folder = StoredFolder(found.folder);
    // The account whose orders of the day carry its tag traded it, whichever is current.
    const trading::ACCTINFO* tradedOn = found.tradedOn && !found.tradedOn->empty() ? &found.tradedOn->front() : nullptr;
    if (tradedOn) {
        head.fundAccount = tradedOn->szAcctNo.view();
        if (tradedOn->nAcctType != trading::kAnyAccountType)
            head.accountType = tradedOn->nAcctType;
    }
    // The detail file counts the legs that are done again.
    head.openedLegs = head.closedLegs = 0;
    auto position = std::make_unique<StrategyPosition>(
        head, folder, AccountServices(m_accounts, *this, m_quotes, head.fundAccount.view()));
    if (!found.tradedOn) {
        if (!IsDamaged(found.folder / std::string(trading::kPositionDetailFile)) && position->Load()) {
            AddLoaded(std::move(position));
            return trading::Adoption::Listed;
        }
        // A position that never opened sent none of the orders that its legs could be made again of.
        if (head.openDate <= 0) {
            LogWarning("组合无法恢复: %s", PathText(found.folder));
            return trading::Adoption::Refused;
        }
        return trading::Adoption::LegsUnread;
    }
    const auto queries = tradedOn ? m_accounts.Registry().GetDataMgr(tradedOn->nAcctType, tradedOn->nLinkId) : nullptr;
    bool rebuilt = false;
    if (!found.legsLost) {
        rebuilt = position->Load();
    } else if (queries) {
        // Opened on an earlier day, what it filled then is in the account's deals of the days since.
        std::vector<tagAns_Fun1031> pastDeals;
        if (head.openDate < Clock::Today()) {
            auto asked = trading::DealsSince<tagAns_Fun1031>(*queries, head.openDate);
            if (!asked)
                return trading::Adoption::Later;
            pastDeals = std::move(*asked);
        }
        rebuilt = position->TakeUpLegs(queries->Rows<tagAns_Fun1024>(), pastDeals);
    }
    if (!rebuilt && found.legsLost) {
        // Still listed, on its own account, and closed by nobody: no leg of it is known, so nothing is sent for it.
        ReportDamagedFile(Format("策略头寸(批号：%s)的明细无法读取，账户%s的当日委托和历史成交中也无其批号，已列出而"
                                 "各腿未知，不能平仓。请登录其账户后重新启动终端；或在其账户的持仓和融券负债中核对其"
                                 "证券，自行处理后删除该头寸。",
                                 head.orderTag.view(), head.fundAccount.view()));
        AddLoaded(std::move(position));
        return trading::Adoption::Listed;
    }
    if (!rebuilt) {
        WriteOrderLog(Format("头寸(批号：%s)的委托不在已登录账户的当日委托中，该头寸未能恢复，其委托请查当日委托。",
                             head.orderTag.view()),
                      head.orderTag.view(), true);
        return trading::Adoption::Refused;
    }
    // On file before anything of it runs: with a file aside, the next start would not find it whole.
    if (!position->WriteFiles())
        LogWarning("组合文件无法写入: %s", folder);
    if (head.fundAccount.empty())
        trading::ReportPositionWithoutAccount("策略", head.orderTag.view());
    else
        WriteOrderLog(Format("头寸(批号：%s)已在账户%s上恢复。", head.orderTag.view(), head.fundAccount.view()),
                      head.orderTag.view(), false);
    AddLoaded(std::move(position));
    return trading::Adoption::Listed;
}

std::int64_t StrategyPositionBook::OpenTL(const STRATEGYTLHEAD& request, std::span<const STRATEGYLEG> longLegs,
                                          std::span<const STRATEGYLEG> shortLegs, std::string* refusal)
{
    State& state = *m_state;
    const auto refuse = [refusal](std::string_view why) {
        if (refusal)
            *refusal = why;
        return std::int64_t{0};
    };
    const STRATEGYHEAD strategy = m_strategies.GetSelfStrategyInfo();
    if (request.phase != TL_OPENING || strategy.id.empty())
        return refuse("没有选定的策略");
    // A leg without a price or quantity is not ordered; a position none of whose legs can be would wait for ever.
    const auto orderable = [](const STRATEGYLEG& leg) { return leg.orderQty > 0 && leg.orderPrice > 0; };
    if (std::ranges::none_of(longLegs, orderable) && std::ranges::none_of(shortLegs, orderable))
        return refuse("策略没有可开仓的品种");
    const std::scoped_lock openClose(state.openClose);
    const DateTime now = Clock::Now();
    STRATEGYTLHEAD head = request;
    // Two positions opened within one second would share a folder.
    const std::set<std::int64_t> used = UsedIds();
    head.id = MakeUniqueId(PositionStamp(), [&](std::int64_t id) { return used.contains(id); });
    {
        const std::scoped_lock lock(state.lock);
        head.sequence = ++state.sequence;
    }
    head.strategyName = strategy.name.view();
    head.strategyId = strategy.id.view();
    head.published = strategy.published;
    head.openScale = request.openScale * 10000;
    head.openDate = now.date;
    head.openTime = now.time;
    head.phase = TL_OPENING;
    head.openedLegs = head.closedLegs = 0;

    const std::string folder = PositionFolder(head.id);
    if (const Status made = CreateFolder(DataPath(folder)); !made) {
        LogWarning("组合目录无法建立: %s", made.Reason());
        return refuse("组合目录无法建立");
    }
    auto position = std::make_unique<StrategyPosition>(
        head, folder, AccountServices(m_accounts, *this, m_quotes, head.fundAccount.view()));
    if (!position->Open(longLegs, shortLegs)) {
        trading::RemovePositionFolder(FolderOnDisk(folder));
        return refuse("策略没有可开仓的品种");
    }
    state.quotes.Add(RowsOf(position->Legs()));
    const STRATEGYTLHEAD opened = position->Head();
    List(std::move(position));
    MarkCurAcctTLHeads();
    NotifyObservers(STRATEGY_EVENT_TL_OPENED, 0);
    return opened.id;
}

bool StrategyPositionBook::CloseTL(const STRATEGYTLHEAD& request, std::span<const STRATEGYTLLEG> longLegs,
                                   std::span<const STRATEGYTLLEG> shortLegs)
{
    State& state = *m_state;
    if (request.phase != TL_CLOSING)
        return false;
    const std::scoped_lock openClose(state.openClose);
    const auto position = FindPosition(request.id);
    if (!position)
        return false;
    if (!position->StartClose(request, longLegs, shortLegs))
        return false;
    NotifyObservers(STRATEGY_EVENT_TL_CLOSING, 0);
    return true;
}

bool StrategyPositionBook::DeleteTL(std::int64_t id)
{
    const auto position = FindPosition(id);
    if (!position)
        return false;
    // Its worker writes its files: it ends before they go.
    position->Stop();
    Remove(id);
    NotifyObservers(STRATEGY_EVENT_TL_DELETED, 0);
    return true;
}

void StrategyPositionBook::SetCurTL(std::int64_t id)
{
    const auto change = MakeCurrent(id);
    if (!change)
        return;
    if (change->before)
        change->before->SetObserved(false);
    if (change->after)
        change->after->SetObserved(m_state->shown);
    NotifyObservers(STRATEGY_EVENT_CUR_TL_CHANGED, CUR_TL_SWITCHED);
}

std::int64_t StrategyPositionBook::GetCurTLId() const
{
    return CurrentId();
}

void StrategyPositionBook::SetShown(bool shown)
{
    m_state->shown = shown;
    if (const auto current = CurrentPosition())
        current->SetObserved(shown);
}

std::vector<STRATEGYTLHEAD> StrategyPositionBook::GetTLHeadList() const
{
    std::vector<STRATEGYTLHEAD> heads = Heads();
    // Ids follow the clock, which the practice market sets back at each start and which wraps at the year's end: the
    // lot numbers tell the order of opening.
    std::ranges::stable_sort(heads, {}, &STRATEGYTLHEAD::sequence);
    return heads;
}

std::optional<STRATEGYTLHEAD> StrategyPositionBook::GetCurTLHead() const
{
    const auto current = CurrentPosition();
    return current ? std::optional(current->Head()) : std::nullopt;
}

std::vector<TLLeg> StrategyPositionBook::GetTLLegData(std::int64_t id, LegList list) const
{
    const auto position = FindPosition(id);
    return position ? position->Legs(list) : std::vector<TLLeg>{};
}

std::vector<TLLeg> StrategyPositionBook::GetCurTLLegs() const
{
    const auto current = CurrentPosition();
    return current ? current->Legs() : std::vector<TLLeg>{};
}

std::vector<tagAns_Fun1025> StrategyPositionBook::GetCurTLOrders() const
{
    const auto current = CurrentPosition();
    return current ? current->CancellableOrders() : std::vector<tagAns_Fun1025>{};
}

std::vector<tagAns_Fun1024> StrategyPositionBook::GetCurTLOrders1024() const
{
    const auto current = CurrentPosition();
    return current ? current->TodayOrders() : std::vector<tagAns_Fun1024>{};
}

void StrategyPositionBook::UpdateTLHeads(std::span<const STRATEGYHEAD> strategies)
{
    constexpr int kShowsText = 2;
    ForEachListed([&](StrategyPosition& position) {
        position.UpdateHead([&](STRATEGYTLHEAD& head) {
            if (!head.published)
                return;
            for (const STRATEGYHEAD& strategy : strategies) {
                if (strategy.id.view() != head.strategyId.view())
                    continue;
                head.strategyState = strategy.state;
                head.strategyDate = strategy.updateDate;
                head.strategyTime = strategy.updateTime;
                head.prompt = strategy.state == kShowsText ? strategy.text.view() : "";
                head.strategyName = strategy.name.view();
            }
        });
    });
}

bool StrategyPositionBook::SendLegOrders(std::int64_t id, std::span<const STRATEGYTLLEG> rows)
{
    const auto position = FindPosition(id);
    if (position)
        position->SendLegs(rows);
    return position != nullptr;
}

bool StrategyPositionBook::IsLegReportPending(std::int64_t id, std::string_view code) const
{
    const auto position = FindPosition(id);
    return !position || position->IsLegBusy(code);
}

void StrategyPositionBook::MarkOrdersSent(std::span<const tagReq_Fun1011> records, bool failed)
{
    // Every record counts: one cancel request may name several legs of one position.
    for (const tagReq_Fun1011& record : records)
        MarkLegOrder(record.szOrderGroup.view(), record.szCode.view(), record.nOrderQty, failed);
}

void StrategyPositionBook::MarkLegOrder(std::string_view orderTag, std::string_view code, int quantity, bool failed)
{
    if (orderTag.empty())
        return;
    ForEachListed([&](StrategyPosition& position) {
        if (position.Head().orderTag.view() != orderTag)
            return;
        if (failed)
            position.MarkLegFailed(code, quantity);
        else
            position.MarkLegSent(code, quantity);
    });
}

void StrategyPositionBook::MarkCurAcctTLHeads()
{
    const auto account = m_accounts.GetCurAcctInfo();
    ForEachListed([&](StrategyPosition& position) {
        position.UpdateHead([&](STRATEGYTLHEAD& head) {
            head.ofCurrentAccount = account && head.fundAccount.view() == account->szAcctNo.view() ? 1 : 0;
        });
    });
}

void StrategyPositionBook::StopAll()
{
    StopWorkers();
    m_state->quotes.End();
}

void StrategyPositionBook::StopWorkers()
{
    State& state = *m_state;
    state.loader.request_stop();
    if (state.loader.joinable())
        state.loader.join();
    StopWorker();
    Forget();  // each position stops and joins its worker as it goes
}

void StrategyPositionBook::Resubscribe()
{
    m_state->quotes.Resubscribe();
}

void StrategyPositionBook::RefreshTotals()
{
    // Every position's, each while its own account follows its orders: one of another account is listed beside the
    // current one's, and its figures are as live.
    ForEachListed([&](StrategyPosition& position) {
        if (!position.Head().accountDown)
            position.RefreshTotals(LastPrices(m_quotes));
    });
    NotifyObservers(STRATEGY_EVENT_TL_TOTALS, 0);
}

}  // namespace tt::strategy
