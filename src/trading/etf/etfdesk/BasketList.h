#pragma once

#include "trading/etf/etfdesk/Basket.h"
#include "trading/etf/etfdesk/Module.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::etfdesk {

/// Which components the list shows.
enum class BasketFilter : int { All, ShortBids, Cash, Holdings, ShortAsks, Kept };

/// Whether a row passes a filter.
bool Passes(const ETFBASKETITEM& row, BasketFilter filter);

/// The components of the current basket, with their plans, under a bar of filters.
class CVQList_ETFTradeSelf : public CVQList_Base {
public:
    explicit CVQList_ETFTradeSelf(const DeskServices& desk);

    /// Shows the rows that pass the filter.
    void ApplyFilter(BasketFilter filter, std::span<const ETFBASKETITEM> rows);
    BasketFilter Filter() const { return static_cast<BasketFilter>(m_filter); }

    /// A row handed to the single order window, with the quantity it should take (0 for none).
    std::function<void(const ETFBASKETITEM& row)> onSingleOrder;

    static constexpr UINT kBuyDialog = 6405, kSellDialog = 6406, kSampleDialog = 6407;

private:
    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

    const ETFBASKETITEM* CursorRow() const;
    /// One of the three setting dialogs on the basket's row of a component; its change reaches the next refresh.
    void OpenRowDialog(const FixedText<32>& code, UINT dialog);

    DeskServices m_desk;
    int m_filter = 0;
    std::array<VQCtrlGroup_Item*, 6> m_options{};
};

}  // namespace tt::trading::etfdesk
