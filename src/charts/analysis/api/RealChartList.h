#pragma once

#include "charts/analysis/api/BoardSettings.h"
#include "charts/analysis/api/IntradayCommands.h"
#include "charts/analysis/api/TradeFigures.h"
#include "frameworkapi/controls/ListCtrl.h"

namespace tt::charts {

/// What the lines of a trade list are.
enum class TradeListKind { Trades, BigTrades, PriceVolume };

/// The day's trades of one security: all of them, the big ones, or their volume at each price.
class TT_API CVQWndRealChartList : public CVQListCtrl {
public:
    /// What a double click posts to a parent that is no intraday chart.
    static constexpr UINT kDoubleClicked = 1000;

    /// Names the big-trade definition, which the user can edit here, and the colours of its bars.
    void SetListBigDef(VQPRICE_RCHARTSET* set, const VQPRICE_RCHARTCOLOR* colors);
    /// Sets the `TradeListItem` switches.
    void SetListItemFlags(std::uint32_t flags);
    /// Takes up the day's ticks, all of them from the first: only those past the last call's count are new. The
    /// colours and `panSet` (which may be null) must outlive the list; the quote and the ticks need not.
    void SetStockHQ(TradeListKind kind, const FieldColors& colors, const VQPRICE_PANSET* panSet, const stock_hq& quote,
                    std::span<const VQTickData_Packet> ticks);
    /// Makes the next `SetStockHQ` start from the first tick.
    void Forget() { m_dataSeen = false; }
    /// Picks the big trades again, after their definition has changed.
    void CalcCJTick();

protected:
    bool OnGetListHeadColumeInfo(int column, ListHead& head) override;
    void OnGetListItemInfo(ListCell& cell) override;
    void OnDrawOwnerItem(CDC& dc, const CRect& rect, const ListCell& cell) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    enum class Content;
    struct Column {
        Content content;
        std::string_view caption;
        int digits = 0;
        std::uint32_t flag = 0;  ///< the switch that shows it; 0: always
    };

    std::vector<Column> ColumnsOfKind() const;
    bool IsHongKongShare() const;
    int VolumeDivisor() const;
    const Trade& TradeAt(int line) const;
    int LatestPriceLine() const;
    COLORREF ColorOf(int field, ColorClass colorClass = ColorClass::Rise) const;
    void FillPrice(ListCell& cell, int price) const;
    void FillTradeCell(ListCell& cell, Content content) const;
    void FillTradeVolume(ListCell& cell, const Trade& trade) const;
    void FillFuturesCell(ListCell& cell, Content content, const Trade& trade) const;
    void FillLevelCell(ListCell& cell, Content content) const;
    std::string DefinitionText() const;
    void DrawSideSummary(CDC& dc, const CRect& strip) const;
    void DrawBigTradeSummary(CDC& dc, const CRect& strip);
    void DrawSizeShares(CDC& dc, const CRect& area) const;

    TradeListKind m_kind = TradeListKind::Trades;
    std::uint32_t m_itemFlags = TradeListItem::Default;
    VQPRICE_RCHARTSET* m_chartSet = nullptr;
    const VQPRICE_RCHARTCOLOR* m_chartColors = nullptr;
    const FieldColors* m_colors = nullptr;
    const VQPRICE_PANSET* m_panSet = nullptr;
    stock_hq m_quote;
    std::vector<Column> m_columns;
    TradeTape m_tape;
    BigTrades m_big;
    bool m_dataSeen = false;
    CRect m_definitionBox;
    bool m_hoverDefinition = false;
};

}  // namespace tt::charts
