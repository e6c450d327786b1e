/*
 * Turns an ETF's creation list into a weighted basket, and keeps trying until each defined basket
 * is in the store. A build prices the list's components at the previous close, merges repeats and
 * divides each amount by the total; a missing list or quote gives no basket and makes the round
 * fail. Start() runs a round on the calling thread if the quotes are connected, and leaves the
 * rest to a worker that polls for the connection and spaces its rounds. Stop() ends that worker
 * and bars a new one. Lists and quotes come in as functions; the live ones stand at the end.
 */
#include "trading/baskets/basketstore/model/SystemBaskets.h"

#include "base/Clock.h"
#include "base/Log.h"
#include "base/Workers.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/core/api/EtfLists.h"
#include "trading/core/api/TradeValues.h"

namespace tt::baskets {
namespace {

using trading::kNothing;
/// The member class of every system basket member.
constexpr int kSystemMemberClass = 1;

VQCOMBHEAD SystemHead(const SystemBasketDefinition& definition, int date, int time)
{
    VQCOMBHEAD head;
    head.id = definition.id;
    head.code = definition.code;
    head.market = kBasketMarket;
    head.idText = definition.code;
    head.name = definition.name;
    head.kind = COMB_KIND_SYSTEM_WEIGHT;
    // Both dates are the build time, so a rebuilt basket gets a new creation date too.
    head.modifiedDate = head.createdDate = date;
    head.modifiedTime = head.createdTime = time;
    return head;
}

}  // namespace

// All or nothing: one member without a usable price gives no basket, since leaving it out would
// raise the ratios of the others.
std::optional<Basket> BuildSystemBasket(const SystemBasketDefinition& definition, const SystemBasketSources& sources,
                                        int date, int time)
{
    const auto list = sources.etfList(definition.etfCode, definition.etfMarket);
    if (!list || list->components.empty()) {
        LogInfo("system basket %s: no creation list of %s yet", definition.code, definition.etfCode);
        return std::nullopt;
    }
    Basket basket{.head = SystemHead(definition, date, time)};
    double total = 0;
    for (const quotes::VQETFComponent& component : list->components) {
        // Checked before the component is read, so at the cap even a repeat of a listed member is
        // dropped. The total covers only what was taken, so the ratios still add up to one.
        if (basket.rows.size() == kMostSystemMembers)
            break;
        const auto quote = sources.previousClose(component.code);
        if (!quote) {
            LogInfo("system basket %s: no quote of %s yet", definition.code, component.code);
            return std::nullopt;
        }
        const auto& [market, previousClose] = *quote;
        // Only a member held in shares needs a price; one with no quantity counts with its cash
        // amount and passes.
        if (component.quantity > 0 && previousClose <= kNothing)
            return std::nullopt;
        const double amount =
            component.quantity > 0 ? previousClose * component.quantity : component.substitutionAmount;
        total += amount;
        // A list that names a member twice gives one row with both amounts.
        if (const auto known = std::ranges::find(basket.rows, component.code.view(),
                                                 [](const VQCOMBDETAIL& row) { return row.code.view(); });
            known != basket.rows.end()) {
            // Market and name stay those of the first mention; amounts of 1000 and 500 leave one
            // row of 1500.
            known->weight += amount;
            known->quantity += component.quantity;
            continue;
        }
        VQCOMBDETAIL row;
        row.code = component.code;
        row.market = market;
        // The name source may be left empty, and calling an empty std::function throws; the list's
        // own name serves then.
        row.name = sources.name ? sources.name(component.code, market) : component.name.str();
        row.memberClass = kSystemMemberClass;
        row.quantity = component.quantity;
        row.weight = amount;
        basket.rows.push_back(row);
    }
    // A list of cash members alone sums to nothing and carries no prices to weigh.
    if (total <= 0)
        return std::nullopt;
    // Possible only now that the total is complete. Closes of 10 and 20 with quantities 300 and
    // 100 give 3000 and 2000 of 5000: ratios 0.6 and 0.4, fractions rather than percent.
    for (VQCOMBDETAIL& row : basket.rows)
        row.weightRatio = row.weight / total;
    basket.head.weightTotal = total;
    basket.head.memberCount = static_cast<std::int32_t>(basket.rows.size());
    return basket;
}

SystemBasketBuilder::SystemBasketBuilder(CombStore& store, SystemBasketSources sources, BuildRetry retry)
    : m_store(store), m_sources(std::move(sources)), m_retry(retry)
{
}

SystemBasketBuilder::~SystemBasketBuilder()
{
    Stop();
}

// A basket that fails does not hold up those after it. Each round builds all definitions anew, so
// baskets saved by an earlier round are saved again.
bool SystemBasketBuilder::BuildAll()
{
    std::scoped_lock lock(m_mutex);
    bool all = true;
    for (const SystemBasketDefinition& definition : kSystemBaskets) {
        const auto now = Clock::Now();
        if (auto basket = BuildSystemBasket(definition, m_sources, now.date, now.time))
            m_store.Save(*basket);
        else
            all = false;
    }
    return all;
}

void SystemBasketBuilder::Start()
{
    // The store loads at start-up, before the quotes are connected: a round then would fail, and the next one
    // would come only after the retry interval.
    const bool tried = QuotesReady();
    if (tried && BuildAll())
        return;
    std::lock_guard lock(m_workerMutex);
    if (m_stopped || m_worker.joinable())
        return;
    // Set before the thread exists: set afterwards, it could overwrite the false of a worker that
    // has already finished.
    m_retrying = true;
    m_worker = std::jthread([this, tried](std::stop_token stop) {
        RetryLoop(stop, tried);
        m_retrying = false;
    });
}

bool SystemBasketBuilder::Sleep(std::stop_token stop, std::chrono::milliseconds time)
{
    std::unique_lock lock(m_wakeMutex);
    // The predicate never holds, so a stray wake-up does not cut the pause short; only the time
    // running out or a stop request ends it.
    return !m_wake.wait_for(lock, stop, time, [] { return false; }) && !stop.stop_requested();
}

void SystemBasketBuilder::RetryLoop(std::stop_token stop, bool triedConnected)
{
    // Just after connecting, a list may be missing only because another list is being fetched: the first few
    // rounds follow each other closely.
    int failedRounds = triedConnected ? 1 : 0;
    while (!stop.stop_requested()) {
        if (!QuotesReady()) {
            if (!Sleep(stop, m_retry.readyPoll))
                return;
            continue;
        }
        // With the default of 6 quick rounds, failures 1 to 6 are each followed by the quick
        // interval and later ones by the long one. At 0 failures there is no pause at all.
        const auto pause = failedRounds <= m_retry.quickRounds ? m_retry.quickInterval : m_retry.interval;
        if (failedRounds > 0 && !Sleep(stop, pause))
            return;
        // The connection may have gone during the pause; polling resumes then, and no failed round
        // is counted.
        if (!QuotesReady())
            continue;
        if (BuildAll())
            return;
        ++failedRounds;
    }
}

void SystemBasketBuilder::Stop()
{
    // The worker is moved out under the lock but joined after it is released, so a Start()
    // meanwhile need not wait for a running round; it sees m_stopped and leaves.
    std::jthread worker;
    {
        std::lock_guard lock(m_workerMutex);
        m_stopped = true;
        worker = std::move(m_worker);
    }
    StopAndJoin(worker, m_wake);
}

SystemBasketSources LiveSystemBasketSources()
{
    return {
        .etfList = [](std::string_view code,
                      std::string_view market) { return trading::GetEtfDefinition(code, market, false); },
        .previousClose = [](std::string_view code) -> std::optional<std::pair<std::string, double>> {
            // Asked by code alone; the market of the quote found here becomes the market of the
            // member's row.
            const auto quote = quotes::GetQuoteByCode(code, {});
            if (!quote)
                return std::nullopt;
            return std::pair(quote->market.str(), (*quote)[Field::PreviousClose]);
        },
        .name =
            [](std::string_view code, std::string_view market) {
                const auto quote = quotes::GetQuoteByCode(code, market);
                return quote ? std::string(quote->name.view().substr(0, 16)) : std::string();
            },
        .quotesReady = [] { return quotes::CanRefresh(); },
    };
}

}  // namespace tt::baskets
