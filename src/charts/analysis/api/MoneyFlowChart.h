#pragma once

#include "formula/api/ServerAnalysis.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/quoteengine/Quote.h"

namespace tt::charts {

/// The settings of the money-flow board, which its view saves.
struct MoneyFlowSet {
    std::uint8_t lockHeight = 0;
    std::uint8_t lockWidth = 0;
    std::uint8_t reserved = 0;
    std::uint8_t inflowRight = 0;  ///< net inflows grow to the right of the centre
    std::int32_t height = 0;
    std::int32_t width = 0;
};

/// Its colours. The sets run from small to extra-large orders, but for `selling`, which runs the other way.
struct MoneyFlowColors {
    using BySize = std::array<COLORREF, 4>;

    COLORREF tradesBack = 0;
    BySize buying{0x8080FF, 0x5050FF, 0x0000FF, 0x0000C0};
    BySize selling{0x008000, 0x00B000, 0x30E030, 0x80FF80};
    COLORREF netBack = 0;
    BySize inflow = buying;
    BySize outflow{0x80FF80, 0x30E030, 0x00B000, 0x008000};
    COLORREF netTitle = 0xDCDCDC;
    COLORREF tradesTitle = 0xDCDCDC;
};
static_assert(sizeof(MoneyFlowColors) == 80);

/// The money-flow board: today's buying and selling by the size of the order, and their differences.
class CVQWnd_ColumnChart : public CVQWnd {
public:
    /// What its `OnVQProcessor` serves. The argument of `ShowStock` points to a `stock_hq`.
    enum Command : UINT { ShowStock = 10000, LockHeight = 32662, LockWidth = 32663, Properties = 32669 };

    /// Names the records, which must outlive the window; null keeps the present one.
    void SetOwners(MoneyFlowSet* set, MoneyFlowColors* colors);
    /// Shows the security of a quote record, which must outlive the binding.
    void SetStockHQ(const stock_hq* quote);

    void OnDraw(CDC& dc) override;
    void OnSetVQWndDockSize() override;
    /// Wide enough for its caption and the titles of its panels, which then stand one above the other.
    CSize GetLeastSize() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange&) override { Invalidate(); }

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnTimer(UINT id) override;
    void OnShowWindow(bool shown) override;
    void OnContextMenu(CPoint screenPoint) override;

private:
    void Request();
    void Cancel();
    /// "资金流向" with as much of the security as `width` holds.
    std::string Caption(const CDC& dc, int width) const;
    void DrawTrades(CDC& dc, const CRect& panel) const;
    void DrawNetInflow(CDC& dc, const CRect& panel) const;

    MoneyFlowSet m_ownSet;
    MoneyFlowColors m_ownColors;
    MoneyFlowSet* m_set = &m_ownSet;
    MoneyFlowColors* m_colors = &m_ownColors;
    const stock_hq* m_quote = nullptr;
    SecurityKey m_security;  ///< that `m_flow` belongs to
    formula::server::MoneyFlow m_flow;
    formula::server::Handle m_request = formula::server::kNoRequest;
};

}  // namespace tt::charts
