#pragma once

// The option catalogue that each window of the analysis owns, and its worker that scans the underlyings one after
// another for put-call parity between calls and puts of equal strike and expiry.

#include "trading/arbitrage/optionlab/Chain.h"
#include "trading/arbitrage/optionlab/api/CodeTable.h"
#include "trading/core/api/PeriodicWorker.h"

#include <array>
#include <map>
#include <mutex>
#include <optional>

namespace tt::optionlab {

/// What a conversion or a reversal of one strike and expiry would earn.
struct ParityResult {
    int direction = 0;  ///< 1 conversion, -1 reversal, 0 none
    double profit = 0;
    double cost = 0;
    double unit = 0;
};

/// One strike of an underlying: the call and put of each of its six nearest expiries, and their parity.
struct ParityRecord {
    struct Slot {
        StockPosition call = 0;
        int callExpiry = 0;
        StockPosition put = 0;
        int putExpiry = 0;
    };
    static constexpr int kSlots = 6;
    int strike = 0;
    std::array<Slot, kSlots> slots{};
    std::array<ParityResult, kSlots> results{};
};

class OptionDataStore {
public:
    OptionDataStore();
    ~OptionDataStore();

    /// Loads the table; ready once it lists an underlying.
    void Reload();
    /// Loads the table again and starts the worker unless it runs.
    void StartWorker();
    /// Asks the worker to end; `restart` tells the host to start it again.
    void StopWorker();
    bool Ready() const { return m_ready; }
    bool WorkerRunning() const { return m_worker.IsRunning(); }
    bool restart = false;

    OptionCodeTable& Table() { return m_table; }
    /// Copies of the underlyings, without their contracts.
    std::vector<UnderlyingEntry> GetUnderlyings();
    /// The contracts of one underlying.
    std::vector<ContractEntry> GetContracts(std::string_view code, std::string_view market);
    /// What changed of a title bar's underlyings since it took them.
    enum class ChainChange { None, Underlyings, Contracts };
    /// Brings a title bar's underlyings up to date: they are taken again when their number changed (the chosen index,
    /// when out of range, goes back to the first); otherwise only the chosen one's contracts are compared, and the
    /// caller reads them again.
    ChainChange TakeUnderlyings(std::vector<UnderlyingEntry>& kept, int& chosen);
    /// The underlying whose contract has this code and market, with the contract.
    struct Found {
        std::string underlyingCode, underlyingMarket;
        ContractEntry contract;
    };
    std::optional<Found> FindContract(std::string_view code, std::string_view market);

    /// The parity records of an underlying by strike.
    std::map<int, ParityRecord> Parity(std::string_view code);
    /// Scans one underlying now (the worker's step).
    void ScanUnderlyingParity(const UnderlyingEntry& underlying);

    /// The health protocol of the hosts' two timers: load and start while not ready or asked to restart ...
    void OnLoadTick(bool visible);
    /// ... and restart while the table is incomplete.
    void OnCheckTick();
    /// The quote service has all code tables again.
    void OnReload();

private:
    /// Scans the next underlying.
    void ScanStep();
    void EnsureLoaded();

    std::mutex m_tableLock;  // a reload never overlaps a scan step
    OptionCodeTable m_table;
    bool m_ready = false;
    std::mutex m_parityLock;
    std::map<std::string, std::map<int, ParityRecord>> m_parity;
    std::size_t m_scanIndex = 0;
    trading::PeriodicWorker m_worker;
};

/// The parity of one call and put at a strike, from the underlying's and the options' quotes.
ParityResult EvalParity(int strike, int days, const MarketQuote& underlying, const MarketQuote& call,
                        const MarketQuote& put, double callUnit, double putUnit);

}  // namespace tt::optionlab
