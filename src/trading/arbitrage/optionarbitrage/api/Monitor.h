#pragma once

// The opportunity monitor: the option chains of Shanghai's underlyings, the calculator that values one underlying
// per step (parity per strike and month, vertical and box spreads per pair of strikes), and the store that keeps
// what it finds for the monitor window and automatic opening. The worker steps every 100 ms; it is stopped and joined.

#include "base/Clock.h"
#include "base/Export.h"
#include "frameworkapi/ui/Types.h"
#include "trading/arbitrage/optionarbitrage/api/Calculators.h"
#include "trading/arbitrage/optionarbitrage/api/Records.h"
#include "trading/arbitrage/optionlab/api/OptionRecords.h"
#include "trading/core/api/PeriodicWorker.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace tt {
class CSetMgr;
}
namespace tt::optionlab {
class OptionCodeTable;
}
namespace tt::trading::optionarbitrage {
class StockLegAccount;
}

namespace tt::trading::optionarbitrage {

/// One underlying with its contracts, as the chain lists it ("510050" first).
using OPUNDERLYINGINFO = optionlab::UnderlyingEntry;
/// One contract of an underlying, with its days to expiry.
using OPCHAINITEM = optionlab::ContractEntry;

/// Where the calculators read quotes, fee rates and the time; tests and benchmarks put their own in.
struct CalcSources {
    std::function<std::optional<OptionLegQuote>(StockPosition index)> quoteByIndex;
    std::function<std::optional<OptionLegQuote>(std::string_view code, std::string_view market)> quoteByCode;
    std::function<FEERATEALLDATA()> fees;
    /// 1 ordinary or 4 credit: the account that the user picked for the stock legs.
    std::function<int()> stockAccountType;
    std::function<DateTime()> now;
};
/// The sources of the running program: the desk's quotes, the fee rates of `settings`, the stock legs' account type
/// of `stockLeg` and the clock.
TT_API CalcSources LiveCalcSources(const DeskQuotes& quotes, const CSetMgr& settings, const StockLegAccount& stockLeg);
/// A leg's quote of the desk's quotes, or nothing for a security not listed today.
TT_API std::optional<OptionLegQuote> ReadLegQuote(const DeskQuotes& quotes, std::string_view code,
                                                  std::string_view market);
/// The same by its place in today's code table, or nothing when the place holds no security.
TT_API std::optional<OptionLegQuote> ReadLegQuoteByIndex(const DeskQuotes& quotes, StockPosition index);

/// The listed stock options of Shanghai, grouped by underlying, with their quotes subscribed. Built on the window
/// thread; the worker reads copies.
class TT_API OPChainInfo {
public:
    /// From the quote service.
    OPChainInfo();
    /// A chain that never changes: for tests and benchmarks.
    explicit OPChainInfo(std::vector<OPUNDERLYINGINFO> fixed);
    ~OPChainInfo();
    OPChainInfo(const OPChainInfo&) = delete;
    OPChainInfo& operator=(const OPChainInfo&) = delete;

    /// Reads the options and their terms; the previous ones stay when the service lists none. The contract count.
    int BuildOptionChains();
    /// Groups them by underlying, each contract with its days to expiry. The number of underlyings.
    int BuildUnderlyings();
    /// Every option has an expiry and an underlying.
    bool IsChainComplete() const;
    /// Subscribe again at the next build, after the quote service reloaded.
    void ForgetSubscription();

    std::vector<OPUNDERLYINGINFO> GetUnderlyings() const;
    std::optional<OPUNDERLYINGINFO> Underlying(std::size_t index) const;
    std::size_t UnderlyingCount() const;

private:
    mutable std::mutex m_mutex;
    std::unique_ptr<optionlab::OptionCodeTable> m_table;  ///< null for a fixed chain
    std::vector<OPUNDERLYINGINFO> m_rows;
    bool m_complete = false;
};

class OPMonitorStore;

/// Values the chain's underlyings in turn and stores what it finds in the monitor.
class TT_API OPArbCalculator {
public:
    explicit OPArbCalculator(CalcSources sources);

    /// Values the next underlying of the chain.
    void Step(const OPChainInfo& chains, OPMonitorStore& monitor);
    /// Parity rows of every strike of one underlying, then its strike pairs.
    void CalcUnderlying(const OPUNDERLYINGINFO& row, OPMonitorStore& monitor);

private:
    /// The quotes of one step, each read once.
    struct StepQuotes;

    OPSTRIKEROW CalcParityRow(const OPUNDERLYINGINFO& row, const std::optional<OptionLegQuote>& underlying,
                              OPSTRIKEROW strike, int monthCount, StepQuotes& quotes, const FEERATEALLDATA& fees);
    void ScanStrikePairs(const OPUNDERLYINGINFO& row, const std::optional<OptionLegQuote>& underlying,
                         std::span<const OPSTRIKEROW> rows, StepQuotes& quotes, const FEERATEALLDATA& fees,
                         OPMonitorStore& monitor);
    bool CalcSpreadRows(const OPUNDERLYINGINFO& row, const std::optional<OptionLegQuote>& underlying,
                        const OptionLegQuote& callLo, const OptionLegQuote& callHi, const OptionLegQuote& putLo,
                        const OptionLegQuote& putHi, int strikeLo, int strikeHi, int expiry, const FEERATEALLDATA& fees,
                        OPMonitorStore& monitor);
    /// False when a leg has not traded and its quote has not moved since it was first met.
    bool CheckLegActivity(std::initializer_list<const OptionLegQuote*> legs);

    CalcSources m_sources;
    std::size_t m_nextIndex = 0;
    std::map<StockPosition, std::int32_t> m_legMemo;  ///< each leg's update time when first met
};

/// The name of a spread row: "%s%02d%02d@%.*f/%.*f" with `suffix` ("", "-P" or "-R") appended.
TT_API std::string SpreadRowName(std::string_view underlyingName, int expiry, int strikeLo, int decimalsLo,
                                 int strikeHi, int decimalsHi, std::string_view suffix);

/// The tables of the monitor and its worker.
class TT_API OPMonitorStore {
public:
    static constexpr int kRowsPerTable = 11;

    /// From the quote service, with the fee rates of `settings`.
    OPMonitorStore(const DeskQuotes& quotes, const CSetMgr& settings, const StockLegAccount& stockLeg);
    OPMonitorStore(std::unique_ptr<OPChainInfo> chains, CalcSources sources);
    /// Stops the worker and joins it.
    ~OPMonitorStore();
    OPMonitorStore(const OPMonitorStore&) = delete;
    OPMonitorStore& operator=(const OPMonitorStore&) = delete;

    /// The windows that are posted OPMONITOR_TABLE_CHANGED when the vertical or the box table changes.
    void SetTableWnds(HWND vertical, HWND box);
    /// Builds the chains and their underlyings; the number of underlyings.
    int BuildChains();
    bool IsChainComplete() const;
    bool ChainsBuilt() const { return m_chainsBuilt; }
    /// The underlyings, built first when no build has given one.
    std::vector<OPUNDERLYINGINFO> GetUnderlyings();
    const OPChainInfo& Chains() const { return *m_chains; }

    /// The strike rows of an underlying, by strike.
    std::vector<OPSTRIKEROW> GetRows(std::string_view code) const;
    std::optional<OPSTRIKEROW> GetRow(std::string_view code, int strikeKey) const;
    /// Stores a strike row, replacing the one of its strike.
    void PutRow(std::string_view code, std::string_view market, const OPSTRIKEROW& row);
    /// Replaces all strike rows of an underlying: strikes no longer listed go.
    void PutRows(std::string_view code, std::string_view market, std::vector<OPSTRIKEROW> rows);
    /// A spread table, the most profitable first; empty rows have no name.
    std::vector<OPSPREADROW> GetSpreadRows(SpreadKind kind) const;
    /// Offers a row to the table of its kind.
    void PutSpreadRow(const OPSPREADROW& row);
    /// Clears the rows of these names: their legs went dormant.
    void ClearSpreadRows(SpreadKind kind, std::initializer_list<std::string_view> names);

    /// Builds the chains, forgets the rows of the last run and starts the worker unless it runs.
    void Start();
    /// Asks the worker to end, and joins it.
    void Stop();
    bool IsStopped() const { return m_stopped; }
    bool IsRunning() const;
    void Pause();
    void Resume();
    /// One step of the worker; public for tests and benchmarks.
    void Step();

private:
    struct StrikeEntry {
        std::string code;
        std::string market;
        std::vector<OPSTRIKEROW> rows;  ///< by strike
    };
    void TableChanged(SpreadKind kind);
    std::vector<OPSPREADROW>& Table(SpreadKind kind);

    std::unique_ptr<OPChainInfo> m_chains;
    OPArbCalculator m_calculator;

    mutable std::mutex m_mutex;  ///< the tables
    std::vector<StrikeEntry> m_strikes;
    std::vector<OPSPREADROW> m_vertical;
    std::vector<OPSPREADROW> m_box;
    bool m_verticalEmptyReported = true;
    bool m_boxEmptyReported = false;
    HWND m_verticalWnd = 0;
    HWND m_boxWnd = 0;

    std::atomic<bool> m_chainsBuilt = false;
    std::atomic<bool> m_stopped = false;
    PeriodicWorker m_worker;
};

}  // namespace tt::trading::optionarbitrage
