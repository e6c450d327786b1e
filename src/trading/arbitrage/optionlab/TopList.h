#pragma once

// The centre of the T-shaped board: one row per strike, the call's quote on the left and the put's on the right.

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/ui/Guid.h"
#include "trading/arbitrage/optionlab/api/OptionRecords.h"

namespace tt::optionlab {

class CVQList_TOP : public CVQSelectList {
public:
    CVQList_TOP();
    ~CVQList_TOP() override;

    /// Shows these rows, ascending by strike, and subscribes their options.
    void SetRows(std::vector<TPriceCombRow> rows);
    const std::vector<TPriceCombRow>& RowsShown() const { return m_rows; }
    /// Rebuilds the column titles with the days to expiry.
    void MakeHeadDef();
    /// Days to expiry of the first row's call, 0 without one.
    int GetRemainDays() const;
    /// The underlying's price for the first row's call, as the last refresh read it.
    double GetUnderlyingPrice() const { return m_underlyingPrice; }
    /// Moves the cursor to an option; false when no row holds it.
    bool SelectOptionCode(std::string_view code, std::string_view market);
    bool CallSideActive() const { return m_callSide; }
    /// The side of the cursor line that is active, or null.
    const TPriceCombSide* CurrentSide() const;

protected:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    bool PreTranslateMessage(MSG& message) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnChangedSelectItem(int line) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;

private:
    /// The previous close of a row's two options, for the price colours; nothing where a quote could not be read.
    struct RowCloses {
        std::optional<double> call, put;
    };

    /// Reads each row's two quotes, once, into the rows' figures.
    void FillTPriceQuotes();
    /// Remembers what the next paint compares with.
    void MarkRowsShown();
    void NotifySide();
    void SubscribeRows();

    std::vector<TPriceCombRow> m_rows;
    std::vector<RowCloses> m_closes;  ///< by record, beside the rows
    double m_underlyingPrice = 0;
    bool m_callSide = true;
    GUID m_key;
    std::uint32_t m_served = 0;
    bool m_busy = false;
};

}  // namespace tt::optionlab
