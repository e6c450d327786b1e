#pragma once

// The system baskets: the members of an index as an ETF's creation list gives them, weighted at the previous close.

#include "quotes/hub/api/EtfList.h"
#include "trading/baskets/basketstore/model/CombStore.h"

#include <condition_variable>

namespace tt::baskets {

/// One system basket and the ETF whose list it follows.
struct SystemBasketDefinition {
    std::int64_t id = 0;
    std::string_view code;
    std::string_view name;
    std::string_view etfCode;
    std::string_view etfMarket;
};

inline constexpr SystemBasketDefinition kSystemBaskets[] = {
    {kCsi300BasketId, "900001", "沪深300组合", "510300", "SH"},
    {kSse50BasketId, "900002", "上证50组合", "510050", "SH"},
    {kCsi500BasketId, "900003", "中证500组合", "510500", "SH"},
};

/// Most members of a system basket.
inline constexpr std::size_t kMostSystemMembers = 601;

/// What building needs from outside: the ETF lists and the quotes.
struct SystemBasketSources {
    std::function<std::optional<quotes::VQETFCreationRedemptionList>(std::string_view code, std::string_view market)>
        etfList;
    /// Market text and previous close of a code, or nothing when it is not listed.
    std::function<std::optional<std::pair<std::string, double>>(std::string_view code)> previousClose;
    std::function<std::string(std::string_view code, std::string_view market)> name;
    /// Whether the quotes are connected; lists and previous closes are asked for only then. Empty: always.
    std::function<bool()> quotesReady;
};

/// The basket, or nothing while the list or a member's quote is missing.
std::optional<Basket> BuildSystemBasket(const SystemBasketDefinition& definition, const SystemBasketSources& sources,
                                        int date, int time);

/// When the builder tries again.
struct BuildRetry {
    std::chrono::milliseconds interval = std::chrono::minutes(3);
    /// The first rounds with the quotes connected come closer together.
    std::chrono::milliseconds quickInterval = std::chrono::seconds(10);
    int quickRounds = 6;
    /// How often it looks whether the quotes are connected.
    std::chrono::milliseconds readyPoll = std::chrono::seconds(1);
};

/// Builds every system basket into a store, and tries again until all are built.
class SystemBasketBuilder {
public:
    SystemBasketBuilder(CombStore& store, SystemBasketSources sources, BuildRetry retry = {});
    /// Stops a retry and waits for it.
    ~SystemBasketBuilder();

    /// One round; true when every basket was built.
    bool BuildAll();
    /// Builds now and, unless all were built, keeps trying on a worker: as soon as the quotes are connected, a few
    /// times shortly after, then every retry interval. Any thread may start it: the system store's loader does.
    void Start();
    /// Ends the retry, and any that a later Start() would begin.
    void Stop();
    bool Retrying() const { return m_retrying; }

private:
    bool QuotesReady() const { return !m_sources.quotesReady || m_sources.quotesReady(); }
    /// False when asked to stop meanwhile.
    bool Sleep(std::stop_token stop, std::chrono::milliseconds time);
    /// `triedConnected`: a round has already run with the quotes connected.
    void RetryLoop(std::stop_token stop, bool triedConnected);

    CombStore& m_store;
    SystemBasketSources m_sources;
    BuildRetry m_retry;
    std::mutex m_mutex;  ///< one round at a time
    std::mutex m_wakeMutex;
    std::condition_variable_any m_wake;
    std::atomic<bool> m_retrying = false;
    std::mutex m_workerMutex;  ///< over the worker and whether it was stopped
    bool m_stopped = false;
    std::jthread m_worker;
};

/// Sources from the ETF list plug-in and the quote service.
SystemBasketSources LiveSystemBasketSources();

}  // namespace tt::baskets
