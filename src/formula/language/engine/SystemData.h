#pragma once

#include "formula/api/FormulaEngine.h"
#include "formula/language/FunctionId.h"
#include "formula/language/Series.h"
#include "formula/language/engine/ExtDataSeries.h"
#include "formula/language/functions/SplitPlan.h"
#include "frameworkapi/quoteengine/Quote.h"

#include <map>
#include <memory>

namespace tt::formula {

/// An instrument as formulas name it.
struct Instrument {
    std::string market;
    std::string code;

    /// From the market's two letters followed by the code: "SZ000001".
    static Instrument Parse(std::string_view text);
    static Instrument Of(const CalculationRequest& block) { return {block.market.str(), block.code.str()}; }
    bool operator==(const Instrument&) const = default;
};

/// Reads the capital table, and the report table if wanted, of a block that has bars but lacks them.
void EnsureGbBbRecords(originalData& block, bool wantReports);

/// The series made from one block's bars, by data kind.
using SeriesCache = std::array<SharedSeries, kDataKinds>;

/// The bars of another instrument or period.
struct VQExpressionsContext : originalData {
    SeriesCache cachedSeries;
};

/// All that a formula reads and does not compute. Each thing is fetched at its first use and kept for
/// the run. A series over other bars than the block's carries the number of their context as its source.
class SystemData {
public:
    SystemData(originalData& block, int maxReadItems) : m_block(block), m_maxReadItems(maxReadItems) {}

    /// Reads the block's bars if it has none. False, with a text in its `message`, when there are none.
    bool LoadBars();

    /// The same for something that cannot go on without bars: a failure stops the run.
    bool RequireBars();

    void Stop() { m_stopped = true; }
    bool Stopped() const { return m_stopped; }

    /// The series of CLOSE, DATE, INDEXVOL and their like. It has no values when there is no such data.
    SharedSeries GetSystemData(Fn id);

    /// The value of COLORRED, A股, K_WEEK and their like.
    double GetConstantValue(Fn id);

    /// The member of the block's bars that a word such as CLOSE reads, valid on every bar: a reader takes the values
    /// where they lie (BarTable::ReadField). Nothing for any other word, or without bars.
    std::optional<double analysisdata::*> FieldInPlace(Fn id);

    SharedSeries GetBlockSeries(DataKind kind);
    SharedSeries GetContextSeries(int source, DataKind kind);

    /// The source of an instrument's bars in a period. All references to the same bars share one read.
    int OpenContext(const Instrument& instrument, int period, int periodCount);
    originalData& Context(int source) { return *m_contexts[static_cast<std::size_t>(source) - 1]; }

    /// Where the index words, and the fields of DATA2 (reading 0) to DATA5, read from now on.
    void SetIndexSource(int source) { m_indexSource = source; }
    void SetDataSource(int reading, int source) { m_dataSources[static_cast<std::size_t>(reading)] = source; }

    /// Carries a series of another source over to the block's bars.
    void VQExpressions_Synch_KData(SharedSeries& series);

    /// Fetches the block's name and type, once.
    void LoadInstrumentInfo();

    /// The instrument's quote; all zero when it is not listed.
    const stock_hq& QuoteRecord();
    const std::vector<BaseData_BB>& FinancialRecords();
    const std::vector<SplitPlan>& CapitalChanges();

    /// One of the `count` series of an extended data set, or null when the block can have none.
    SharedSeries GetExtSeries(const std::string& dataSet, int count, int index);

private:
    void LoadContextBars(originalData& block) const;
    DataKind PriceKind() const;
    SharedSeries GetSystemData_DateTime(Fn id);
    SharedSeries GetIndexSeries(DataKind kind);
    SharedSeries GetDataField(Fn id);

    originalData& m_block;
    int m_maxReadItems;
    bool m_barsRequested = false;
    bool m_infoLoaded = false;
    bool m_stopped = false;
    SeriesCache m_systemSeries;
    std::map<Fn, SharedSeries> m_dateTimeSeries;
    std::vector<std::unique_ptr<VQExpressionsContext>> m_contexts;  // most runs read none
    std::optional<int> m_indexSource;
    std::array<std::optional<int>, kDataReadings> m_dataSources;
    std::optional<stock_hq> m_quoteRecord;
    std::optional<std::vector<BaseData_BB>> m_financialRecords;
    std::optional<std::vector<SplitPlan>> m_capitalChanges;
    std::map<std::string, VQExpressionsSeriesGroup> m_level2Caches;
};

}  // namespace tt::formula
