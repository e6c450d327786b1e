// What the engine reads and sends in the running program: the plug-in's accounts through the trading core, the
// quote service, the system log and the window thread.

#include "base/Clock.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Guid.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/arbitrage/optionarbitrage/api/Monitor.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"
#include "trading/core/api/PastDeals.h"
#include "trading/core/api/UserInfoMgr.h"

#include <map>

namespace tt::trading::optionarbitrage {
namespace {

/// The log's level for this engine's lines.
constexpr std::uint32_t kLogLevelOrder = 2;

/// Reads an account's five lists as the core holds them. Asking again refreshes them: a query still on its way is not
/// sent twice, and the funds' query answers the holdings too.
template <class Deal, class Working, class Order, class Holding>
void ReadAccount(IDataMgr& queries, AccountRows<Deal, Working, Order, Holding>& rows)
{
    queries.SendRequest(Deal::kQuery.function);
    queries.SendRequest(Order::kQuery.function);
    queries.SendRequest(Working::kQuery.function);
    queries.SendRequest(Holding::kQuery.function, SUB_FUNDS);
    rows.reports = queries.Rows<struExchangeOrderInfo>();
    rows.deals = queries.Rows<Deal>();
    rows.cancellable = queries.Rows<Working>();
    rows.orders = queries.Rows<Order>();
    rows.holdings = queries.Rows<Holding>();
    rows.answered = queries.Answered(Deal::kQuery.function) && queries.Answered(Order::kQuery.function);
    rows.holdingsAnswered = queries.Answered(Holding::kQuery.function, Holding::kQuery.sub);
}

/// Several positions of one account share one copy of its rows for a moment, so that a round of passes reads each
/// account once.
template <class Rows>
class SharedRows {
public:
    std::optional<Rows> Get(CUserInfoMgr& accounts, const ACCTINFO& account)
    {
        const auto queries = accounts.GetDataMgr(account.nAcctType, account.nLinkId);
        if (!queries)
            return std::nullopt;
        const auto now = std::chrono::steady_clock::now();
        const std::scoped_lock lock(m_mutex);
        Entry& entry = m_entries[{+account.nAcctType, +account.nLinkId}];
        if (!entry.rows || now - entry.read > kFresh) {
            ReadAccount(*queries, entry.rows.emplace());
            entry.read = now;
        }
        return entry.rows;
    }

private:
    static constexpr std::chrono::milliseconds kFresh{400};
    struct Entry {
        std::optional<Rows> rows;
        std::chrono::steady_clock::time_point read;
    };
    std::mutex m_mutex;
    std::map<std::pair<int, int>, Entry> m_entries;
};

/// The account's deals since a date; none of an account that is not logged in.
template <class Deal>
std::optional<std::vector<Deal>> DealsOf(CUserInfoMgr& accounts, const ACCTINFO& account, int since)
{
    const auto queries = account.szAcctNo.empty() ? nullptr : accounts.GetDataMgr(account.nAcctType, account.nLinkId);
    return queries ? DealsSince<Deal>(*queries, since) : std::vector<Deal>{};
}

void WriteEngineLog(std::span<const EngineLogLine> lines)
{
    const DateTime now = Clock::Now();
    std::vector<logbook::LOGENTRY> entries;
    for (const EngineLogLine& line : lines) {
        logbook::LOGENTRY& entry = entries.emplace_back();
        entry.date = now.date;
        entry.time = now.time;
        entry.flags = line.report ? logbook::LOG_SHOW | logbook::LOG_FORWARD : logbook::LOG_FORWARD;
        entry.level = kLogLevelOrder;
        entry.source = logbook::LOG_FROM_OPTION_ARBITRAGE;
        entry.text = line.text;
        entry.id = line.batchTag;
    }
    if (!entries.empty())
        logbook::WriteLogEntries(entries.data(), static_cast<int>(entries.size()));
}

/// One subscriber's quotes: each call makes its list the subscribed set.
std::function<void(std::span<const SecurityKey>)> Subscriber(DeskQuotes& quotes)
{
    struct State {
        GUID key = UuidCreate();
        std::uint32_t served = 0;
        std::mutex mutex;
    };
    auto state = std::make_shared<State>();
    return [state, &quotes](std::span<const SecurityKey> keys) {
        const std::scoped_lock lock(state->mutex);
        state->served = quotes.Subscribe(state->key, keys);
    };
}

}  // namespace

OptionPositionSources LivePositionSources(CUserInfoMgr& accounts, DeskQuotes& quotes)
{
    auto stock = std::make_shared<SharedRows<StockSideRows>>();
    auto option = std::make_shared<SharedRows<OptionSideRows>>();
    OptionPositionSources sources;
    sources.linkStatus = [](int link) { return link >= 0 ? CUserInfoMgr::GetAcctLinkStatus(link) : 0; };
    sources.stockRows = [&accounts, stock](const ACCTINFO& account) { return stock->Get(accounts, account); };
    sources.optionRows = [&accounts, option](const ACCTINFO& account) { return option->Get(accounts, account); };
    sources.send = [&accounts](const ACCTINFO& account, unsigned function, std::span<const TRADEPARAM> orders) {
        const auto manager = accounts.GetTradeMgr(account.nAcctType, account.nLinkId);
        return manager ? manager->SendOrders(function, 0, orders) : SendResult{};
    };
    sources.quote = [&quotes](std::string_view code, std::string_view market) {
        return ReadLegQuote(quotes, code, market);
    };
    sources.now = [] { return Clock::Now(); };
    sources.utcNow = [] { return std::chrono::system_clock::now(); };
    sources.log = WriteEngineLog;
    sources.findAccount = [&accounts](const ACCTINFO& stored) -> std::optional<ACCTINFO> {
        // A head made again names the accounts whose orders of the day carry its batch, else none: never the one that
        // the desk shows.
        if (stored.szAcctNo.empty())
            return std::nullopt;
        for (const ACCTINFO& account : accounts.GetAcctInfoByType(stored.nAcctType))
            if (account.szAcctNo == stored.szAcctNo && account.szAcctText2 == stored.szAcctText2)
                return account;
        return std::nullopt;
    };
    sources.subscribe = Subscriber(quotes);
    sources.post = [](std::function<void()> action) { PostToUiThread(std::move(action)); };
    sources.dayGroups = [&accounts] {
        return ReadDayGroups(accounts, {ACCT_TYPE_STOCK, ACCT_TYPE_CREDIT, ACCT_TYPE_OPTION});
    };
    sources.stockDealsSince = [&accounts](const ACCTINFO& account, int since) {
        return DealsOf<tagAns_Fun1031>(accounts, account, since);
    };
    sources.optionDealsSince = [&accounts](const ACCTINFO& account, int since) {
        return DealsOf<tagAns_Fun1339>(accounts, account, since);
    };
    return sources;
}

StrategySources LiveStrategySources(DeskQuotes& quotes)
{
    return {.quote = [&quotes](std::string_view code,
                               std::string_view market) { return ReadLegQuote(quotes, code, market); },
            .now = [] { return Clock::Now(); },
            .utcNow = [] { return std::chrono::system_clock::now(); },
            .subscribe = Subscriber(quotes),
            .post = [](std::function<void()> action) { PostToUiThread(std::move(action)); }};
}

}  // namespace tt::trading::optionarbitrage
