// What the engine reads and sends in the running program: the plug-in's accounts through the trading core, the
// quote service, the system log and the window thread.

#include "base/Clock.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Guid.h"
#include "quotes/hub/api/Requests.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Monitor.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"

#include <map>

namespace tt::trading::optionarbitrage {
namespace {

/// The log's numbers for this engine's lines.
constexpr std::uint32_t kLogLevelOrder = 2;
constexpr std::uint32_t kLogSource = 11;

/// Several positions of one account share one copy of its rows for a moment, so that a round of passes reads each
/// account once.
template <class Rows>
class SharedRows {
public:
    using Reader = std::function<std::optional<Rows>(IDataMgr&)>;

    std::optional<Rows> Get(CUserInfoMgr& accounts, const ACCTINFO& account, const Reader& read)
    {
        const auto queries = accounts.GetDataMgr(account.nAcctType, account.nLinkId);
        if (!queries)
            return std::nullopt;
        const auto now = std::chrono::steady_clock::now();
        const std::scoped_lock lock(m_mutex);
        Entry& entry = m_entries[{account.nAcctType, account.nLinkId}];
        if (!entry.rows || now - entry.read > kFresh) {
            entry.rows = read(*queries);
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

std::optional<StockSideRows> ReadStockSide(IDataMgr& queries)
{
    // The core keeps the answers; asking again refreshes them (a query still on its way is not sent twice).
    queries.SendRequest(FUN_TODAY_DEALS);
    queries.SendRequest(FUN_TODAY_ORDERS);
    queries.SendRequest(FUN_CANCELLABLE_ORDERS);
    queries.SendRequest(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS);
    StockSideRows rows;
    rows.reports = queries.Rows<struExchangeOrderInfo>();
    rows.deals = queries.Rows<tagAns_Fun1027>();
    rows.cancellable = queries.Rows<tagAns_Fun1025>();
    rows.orders = queries.Rows<tagAns_Fun1024>();
    rows.holdings = queries.Rows<tagAns_Fun1023_1>();
    return rows;
}

std::optional<OptionSideRows> ReadOptionSide(IDataMgr& queries)
{
    queries.SendRequest(FUN_OPT_TODAY_DEALS);
    queries.SendRequest(FUN_OPT_TODAY_ORDERS);
    queries.SendRequest(FUN_OPT_CANCELLABLE_ORDERS);
    queries.SendRequest(FUN_OPT_FUNDS_AND_POSITIONS, SUB_FUNDS);
    OptionSideRows rows;
    rows.reports = queries.Rows<struExchangeOrderInfo>();
    rows.deals = queries.Rows<tagAns_Fun1342>();
    rows.orders = queries.Rows<tagAns_Fun1336>();
    rows.cancellable = queries.Rows<tagAns_Fun1340>();
    rows.holdings = queries.Rows<tagAns_Fun1335_1>();
    return rows;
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
        entry.source = kLogSource;
        entry.text = line.text;
        entry.id = line.batchTag;
    }
    if (!entries.empty())
        logbook::WriteLogEntries(entries.data(), static_cast<int>(entries.size()));
}

/// One subscriber's quotes: each call makes its list the subscribed set.
std::function<void(std::span<const SecurityKey>)> Subscriber()
{
    struct State {
        GUID key = UuidCreate();
        std::uint32_t served = 0;
        std::mutex mutex;
    };
    auto state = std::make_shared<State>();
    return [state](std::span<const SecurityKey> keys) {
        const std::scoped_lock lock(state->mutex);
        state->served = quotes::SubscribeQuotes(keys, state->key, 0);
    };
}

}  // namespace

PositionSources LivePositionSources(CUserInfoMgr& accounts)
{
    auto stock = std::make_shared<SharedRows<StockSideRows>>();
    auto option = std::make_shared<SharedRows<OptionSideRows>>();
    PositionSources sources;
    sources.linkStatus = [](int link) { return link >= 0 ? CUserInfoMgr::GetAcctLinkStatus(link) : 0; };
    sources.stockRows = [&accounts, stock](const ACCTINFO& account) {
        return stock->Get(accounts, account, ReadStockSide);
    };
    sources.optionRows = [&accounts, option](const ACCTINFO& account) {
        return option->Get(accounts, account, ReadOptionSide);
    };
    sources.send = [&accounts](const ACCTINFO& account, unsigned function, std::span<const TRADEPARAM> orders) {
        const auto manager = accounts.GetTradeMgr(account.nAcctType, account.nLinkId);
        return manager ? manager->SendOrders(function, 0, orders) : SendResult{};
    };
    sources.quote = ReadLegQuote;
    sources.now = [] { return Clock::Now(); };
    sources.utcNow = [] { return std::chrono::system_clock::now(); };
    sources.log = WriteEngineLog;
    sources.findAccount = [&accounts](const ACCTINFO& stored) -> std::optional<ACCTINFO> {
        for (const ACCTINFO& account : accounts.GetAcctInfoByType(stored.nAcctType))
            if (account.szAcctNo == stored.szAcctNo && account.szAcctText2 == stored.szAcctText2)
                return account;
        return std::nullopt;
    };
    sources.subscribe = Subscriber();
    sources.post = [](std::function<void()> action) { PostToUiThread(std::move(action)); };
    return sources;
}

StrategySources LiveStrategySources()
{
    return {.quote = ReadLegQuote,
            .now = [] { return Clock::Now(); },
            .utcNow = [] { return std::chrono::system_clock::now(); },
            .subscribe = Subscriber(),
            .post = [](std::function<void()> action) { PostToUiThread(std::move(action)); }};
}

}  // namespace tt::trading::optionarbitrage
