#pragma once

#include "charts/analysis/api/FieldSet.h"
#include "quotes/hub/api/CalcField.h"

namespace tt::charts {

/// The calculations behind a list's formula columns: one for each formula, shared with the worker that runs it.
class CalcFields {
public:
    using Calculation = quotes::VQPRICELIST_FIELDCALC;

    ~CalcFields();

    /// The calculation of a column, made on first use; null for any other kind of column.
    Calculation* GetCalcField(const VQPRICELIST_FIELDSET& column);
    /// The field id for a formula's columns: its present one, or one that no header uses.
    int CreateCalcFieldID(const GUID& formula, std::span<const VQPRICELIST_FIELDDEF> headers) const;
    /// Has the rows computed for `date` (-1: today), unless the formula's refresh interval has not yet passed.
    void CalcFieldData(const VQPRICELIST_FIELDSET& column, std::span<const sort_Table> rows, int date, HWND list,
                       bool force = false);
    /// Starts all afresh when the trading day has changed.
    void CheckCalcFieldDate();
    /// Stops and forgets all calculations.
    void ResetCalcField();
    /// The same for those that no header uses.
    void ClearCalcField(std::span<const VQPRICELIST_FIELDDEF> headers);
    /// The one that is being computed, or null.
    Calculation* Running() const;

private:
    std::vector<std::shared_ptr<Calculation>> m_calculations;
    int m_tradingDate = 0;
};

}  // namespace tt::charts
