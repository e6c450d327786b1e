#pragma once

// List columns that a formula computes for every security, on the service's worker thread.

#include "formula/api/FormulaStore.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/Types.h"
#include "quotes/hub/api/DataCommands.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace tt::quotes {

/// One formula's columns for all securities. The list and the worker share it; the list changes it only while it
/// is not `running`.
struct VQPRICELIST_FIELDCALC {
    /// One security.
    struct Entry {
        FixedText<17> code;
        FixedText<4> market;
        FixedText<16> name;
        bool toCompute = false;
        std::vector<std::optional<double>> values;  ///< by column; read and written under `resultsLock`
    };

    int fieldId = 0;
    GUID formulaId;
    std::optional<formula::store::ColumnsInfo> description;  ///< nothing: the formula was not found
    HWND window = 0;                                         ///< the list
    int date = -1;                                           ///< of a past-day list; -1: today
    std::int64_t requestTick = 0;                            ///< of the last run; 0 forces the next
    std::array<int, kMarketCount> marketStart{};             ///< each market's first entry
    std::vector<Entry> entries;

    std::atomic<bool> running = false;
    std::atomic<bool> stopRequest = false;
    std::atomic<int> progress = 0;  ///< entries done in this run
    mutable std::mutex resultsLock;

    /// The index of a security's entry, if it has one.
    std::optional<std::size_t> EntryOf(StockPosition position) const
    {
        const int market = MarketOf(position);
        if (!IsMarket(market) || RowOf(position) < 0)
            return std::nullopt;
        const int index = marketStart[market] + RowOf(position);
        const auto end = market + 1 < kMarketCount ? marketStart[market + 1] : std::ssize(entries);
        return index < end ? std::optional<std::size_t>(index) : std::nullopt;
    }

    /// A security's value in a column, once it is computed.
    std::optional<double> Value(StockPosition position, std::size_t column) const
    {
        const std::scoped_lock lock(resultsLock);
        const auto index = EntryOf(position);
        return index && column < entries[*index].values.size() ? entries[*index].values[column] : std::nullopt;
    }
};

/// What the list's `OnVQProcessor` gets when a run has ended.
inline constexpr std::uint32_t kFieldCalculated = 33602;

/// Gives the record an empty entry for each security of today's tables (date -1) or the history tables.
inline constexpr DataCommand<void(VQPRICELIST_FIELDCALC&, int date)> InitCalcField{DATA_INIT_CALC_FIELD};
/// Has the worker compute the entries marked `toCompute`, unless it is busy; `running` is set when it took the job.
inline constexpr DataCommand<void(const std::shared_ptr<VQPRICELIST_FIELDCALC>&)> CalcField{DATA_CALC_FIELD};
/// The record being computed, or null: to be compared, not followed.
inline constexpr DataCommand<const VQPRICELIST_FIELDCALC*()> GetCalcFieldState{DATA_GET_CALC_FIELD_STATE};

}  // namespace tt::quotes
