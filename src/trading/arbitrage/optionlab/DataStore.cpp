/*
 * Keeps the option table loaded and has a worker scan one underlying per step for put-call parity.
 * Loading and scanning both hold m_tableLock; a scan publishes its records under m_parityLock,
 * from which Parity hands out copies. Where both locks are held, the table's is taken first.
 * Stopping the worker is only a request, so OnCheckTick and OnReload set `restart`, and OnLoadTick
 * reloads and starts again once the worker has really ended.
 */
#include "trading/arbitrage/optionlab/DataStore.h"

#include "base/Log.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/arbitrage/optionlab/Chain.h"
#include "trading/core/api/TradeValues.h"

#include <algorithm>

namespace tt::optionlab {
namespace {

constexpr auto kScanPause = std::chrono::milliseconds(100);
/// Costs of a parity trade: carrying the underlying, fees on both trades and a fixed charge on each side.
constexpr double kCarryRate = 0.05, kFeeRate = 0.0006, kFixedCharge = 40;

double ParityCost(int days, double unit, double price)
{
    // Worked example: 73 days, 10000 units and a price of 3 give 300 for carrying, 36 for fees on
    // both trades and twice 40 fixed, 416 in all.
    return days * unit * price * kCarryRate / 365 + (unit * 2 * price * kFeeRate + kFixedCharge) + kFixedCharge;
}

}  // namespace

ParityResult EvalParity(int strike, int days, const MarketQuote& underlying, const MarketQuote& call,
                        const MarketQuote& put, double callUnit, double putUnit)
{
    ParityResult result{.unit = callUnit};
    // Legs of different size do not offset each other, so such a pair is reported with direction
    // 0.
    if (callUnit != putUnit)
        return result;
    const double unit = callUnit, K = trading::PriceFromInt(strike);
    // A price at or near zero means that side cannot be traded; without this test an absent put
    // ask would look like a free put.
    if (call.bid > 0.00001 && put.ask > 0.00001 && underlying.ask > 0.0001) {
        // Conversion: buy the underlying, sell the call, buy the put.
        const double profit = unit * (call.bid - put.ask - underlying.ask + K);
        // The profit is before costs, which are returned beside it. With strike and underlying ask
        // at 3, call bid 0.10, put ask 0.05 and 10000 units it is 500; the caller has to set the
        // cost against it.
        if (profit > 0)
            return {1, profit, ParityCost(days, unit, underlying.ask), unit};
    }
    if (call.ask > 0.00001 && put.bid > 0.00001 && underlying.bid > 0.00001) {
        // Reversal: sell the underlying, sell the put, buy the call.
        const double profit = unit * (underlying.bid + put.bid - call.ask - K);
        // Reached only when the conversion earns nothing. Underlying bid 2.99, put bid 0.12, call
        // ask 0.05 and strike 3 leave 0.06 a unit, or 600 for 10000 units.
        if (profit > 0)
            return {-1, profit, ParityCost(days, unit, underlying.bid), unit};
    }
    return result;
}

OptionDataStore::OptionDataStore() = default;

OptionDataStore::~OptionDataStore()
{
    // The worker's step captures this object, so it must have ended before the members are
    // destroyed.
    m_worker.Stop();
}

void OptionDataStore::Reload()
{
    std::scoped_lock lock(m_tableLock);
    m_table.Load();
    // BuildUnderlyings returns the size of the list it kept when it finds nothing new, so a later
    // reload without quotes does not take readiness away.
    m_ready = m_table.BuildUnderlyings() > 0;
}

// Must be called without m_tableLock: Reload takes it, and a std::mutex cannot be locked twice by
// one thread.
void OptionDataStore::EnsureLoaded()
{
    if (!m_ready)
        Reload();
}

void OptionDataStore::StartWorker()
{
    {
        // The lock ends with this block, before the worker starts, since the worker's step needs
        // the same lock.
        std::scoped_lock lock(m_tableLock);
        m_table.Load();
        m_table.BuildUnderlyings();
    }
    m_worker.Start(kScanPause, [this] { ScanStep(); });
    restart = false;
}

void OptionDataStore::StopWorker()
{
    m_worker.RequestStop();
}

void OptionDataStore::ScanStep()
{
    // Held for the whole scan, because the scan works on a reference into the table and keeps
    // pointers to its contracts.
    std::scoped_lock lock(m_tableLock);
    const auto& underlyings = m_table.Underlyings();
    if (underlyings.empty())
        return;
    // Covers both the end of a round and a table that became shorter: with three underlyings the
    // steps take 0, 1, 2 and then 0 again.
    if (m_scanIndex >= underlyings.size())
        m_scanIndex = 0;
    ScanUnderlyingParity(underlyings[m_scanIndex++]);
}

void OptionDataStore::ScanUnderlyingParity(const UnderlyingEntry& underlying)
{
    if (underlying.contracts.empty())
        return;
    const std::vector<int> dates = underlying.Expiries();
    const int slotsUsed = std::min<int>(std::ssize(dates), ParityRecord::kSlots);

    std::vector<ParityRecord> records;
    std::vector<std::array<const ContractEntry*, ParityRecord::kSlots>> calls;
    // Records and calls grow together, so calls[n] always belongs to records[n].
    for (const int strike : underlying.Strikes()) {
        ParityRecord& record = records.emplace_back(ParityRecord{.strike = strike});
        auto& strikeCalls = calls.emplace_back();
        for (const ContractEntry& contract : underlying.contracts) {
            if (contract.strike != strike)
                continue;
            // The rank is the place of the contract's expiry among the dates, which the search
            // needs in ascending order. A contract of the third expiry goes to slot 2; those of
            // the seventh and later have no slot.
            const int rank = static_cast<int>(std::ranges::lower_bound(dates, +contract.expiry) - dates.begin());
            if (rank >= ParityRecord::kSlots)
                continue;
            ParityRecord::Slot& slot = record.slots[rank];
            StockPosition& position = contract.IsCall() ? slot.call : slot.put;
            int& expiry = contract.IsCall() ? slot.callExpiry : slot.putExpiry;
            // A standard contract takes the place of an adjusted one of the same terms.
            if (position && expiry == contract.expiry && !contract.IsStandard())
                continue;
            position = contract.stockIndex;
            expiry = contract.expiry;
            if (contract.IsCall())
                strikeCalls[rank] = &contract;
        }
    }

    // The chain's quotes are read at once, and worked out once the quote service has let go of its lock.
    std::vector<StockPosition> positions;
    for (const ParityRecord& record : records) {
        for (int k = 0; k < slotsUsed; ++k) {
            // Only full pairs are asked for, call before put. The loop that reads the answers must
            // use the same test and the same order, as it finds each quote by counting.
            if (record.slots[k].call && record.slots[k].put)
                positions.insert(positions.end(), {record.slots[k].call, record.slots[k].put});
        }
    }
    const auto underlyingQuote = quotes::GetQuoteByCode(underlying.code, underlying.market);
    if (!underlyingQuote)
        LogInfo("没有取到标的行情[%s]", underlying.code);
    const MarketQuote spot = underlyingQuote ? FiguresOf(*underlyingQuote) : MarketQuote{};
    // Without the quote service there are none.
    const auto optionQuotes = quotes::GetQuotesByIndex(positions);
    const auto quoteAt = [&](std::size_t place) {
        return place < optionQuotes.size() && optionQuotes[place] ? &*optionQuotes[place] : nullptr;
    };

    std::size_t place = 0;
    for (std::size_t n = 0; n < records.size(); ++n) {
        ParityRecord& record = records[n];
        for (int k = 0; k < slotsUsed; ++k) {
            if (!record.slots[k].call || !record.slots[k].put)
                continue;
            // Both places are used up before any quote is tested. If the first pair has no quotes,
            // the second still reads places 2 and 3.
            const stock_hq* call = quoteAt(place++);
            const stock_hq* put = quoteAt(place++);
            if (!call || !put || !call->contract || !put->contract)
                continue;
            record.results[k] = EvalParity(record.strike, calls[n][k] ? calls[n][k]->days : 0, spot, FiguresOf(*call),
                                           FiguresOf(*put), call->contract->contractUnit, put->contract->contractUnit);
        }
    }
    // Taken only to publish, so readers of the parity do not wait while quotes are read and worked
    // out. Slots skipped above go out with an empty result and replace what was there.
    std::scoped_lock lock(m_parityLock);
    auto& parity = m_parity[underlying.code];
    for (const ParityRecord& record : records)
        parity[record.strike] = record;
}

std::map<int, ParityRecord> OptionDataStore::Parity(std::string_view code)
{
    std::scoped_lock lock(m_parityLock);
    // Looks up with find so that asking for an underlying not yet scanned adds no entry; the
    // caller gets an empty map.
    const auto found = m_parity.find(std::string(code));
    return found == m_parity.end() ? std::map<int, ParityRecord>{} : found->second;
}

std::vector<UnderlyingEntry> OptionDataStore::GetUnderlyings()
{
    EnsureLoaded();
    std::scoped_lock lock(m_tableLock);
    std::vector<UnderlyingEntry> copies;
    for (const UnderlyingEntry& entry : m_table.Underlyings())
        copies.push_back({.code = entry.code, .market = entry.market, .name = entry.name});
    return copies;
}

OptionDataStore::ChainChange OptionDataStore::TakeUnderlyings(std::vector<UnderlyingEntry>& kept, int& chosen)
{
    std::vector<UnderlyingEntry> fresh = GetUnderlyings();
    // Only the number is compared. The fresh entries carry no contracts, so the next call reports
    // Contracts for the chosen one until the caller has stored them in `kept`.
    if (fresh.size() != kept.size()) {
        kept = std::move(fresh);
        if (chosen < 0 || chosen >= std::ssize(kept))
            chosen = 0;
        return ChainChange::Underlyings;
    }
    // The chosen index can be 0 while the list is empty, as the branch above leaves it so; this
    // keeps it from being used.
    if (chosen < 0 || chosen >= std::ssize(kept))
        return ChainChange::None;
    const UnderlyingEntry& entry = kept[chosen];
    return SameContracts(GetContracts(entry.code, entry.market), entry.contracts) ? ChainChange::None
                                                                                  : ChainChange::Contracts;
}

std::vector<ContractEntry> OptionDataStore::GetContracts(std::string_view code, std::string_view market)
{
    EnsureLoaded();
    std::scoped_lock lock(m_tableLock);
    for (const UnderlyingEntry& entry : m_table.Underlyings())
        if (entry.code == code && entry.market == market)
            return entry.contracts;
    return {};
}

// Does not load the table itself, so nothing is found before the first load. The result is a copy
// and stays usable after a reload.
std::optional<OptionDataStore::Found> OptionDataStore::FindContract(std::string_view code, std::string_view market)
{
    if (code.empty())
        return std::nullopt;
    std::scoped_lock lock(m_tableLock);
    for (const UnderlyingEntry& entry : m_table.Underlyings())
        for (const ContractEntry& contract : entry.contracts)
            if (contract.code == code && contract.market == market)
                return Found{entry.code, entry.market, contract};
    return std::nullopt;
}

void OptionDataStore::OnLoadTick(bool visible)
{
    if (!visible)
        return;
    // StartWorker clears `restart`, so the second block does not load once more in the same tick.
    if (!m_ready) {
        Reload();
        StartWorker();
    }
    if (restart && !WorkerRunning()) {
        Reload();
        StartWorker();
    }
}

void OptionDataStore::OnCheckTick()
{
    const int options = m_table.OptionCount();
    // No options at all counts as incomplete too: 500 options of which 480 are complete lead to a
    // reload, and so do none.
    if (options > 0 && options == m_table.CompleteCount()) {
        if (!WorkerRunning())
            restart = true;
        return;
    }
    // A restart is already waiting for the next visible load tick, so there is nothing to stop.
    if (restart && !WorkerRunning())
        return;
    m_table.ForgetSubscription();
    StopWorker();
    restart = true;
}

void OptionDataStore::OnReload()
{
    m_table.ForgetSubscription();
    StopWorker();
    restart = true;
}

}  // namespace tt::optionlab
