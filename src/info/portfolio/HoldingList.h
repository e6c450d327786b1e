#pragma once

// "投资汇总": the book's holdings at the end of the period, with their totals.

#include "frameworkapi/controls/SelectList.h"
#include "info/portfolio/Holdings.h"

namespace tt::portfolio {

class CVQKrvInvestView;

/// "投资汇总": the holdings, with their totals in a band under the lines.
class CVQList_InvestHold : public CVQSelectList {
public:
    explicit CVQList_InvestHold(CVQKrvInvestView& view) : m_view(view) {}
    /// Shows the book's holding lines, with room in each column for its total.
    void ShowLines(const std::vector<HoldLine>& lines);
    int OnCreate() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

protected:
    void OnContextMenu(CPoint screenPoint) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnUpdateNoListRect(CDC& dc) override;

private:
    /// Where a column's cell of the band lies; empty when the column is not shown.
    CRect BandCell(int head) const;

    CVQKrvInvestView& m_view;
    CRect m_band;
};

}  // namespace tt::portfolio
