#pragma once

#include "frameworkapi/controls/SelectList.h"

namespace tt::quotes {

/// A security of the stock list.
struct StockListRow {
    std::string code;
    std::string name;
    std::string market;
};

/// "品种列表": the securities whose blocks are shown beside it, which can be dragged elsewhere.
class CVQWndStockList : public CVQSelectList {
public:
    /// Shows these securities, and leaves the list hidden until its host shows it.
    void SetStocks(std::vector<StockListRow> stocks);

protected:
    int OnCreate() override;
    void OnDrag(CPoint pressPoint) override;
};

}  // namespace tt::quotes
