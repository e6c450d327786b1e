#pragma once

#include "charts/analysis/api/DrawPriceField.h"
#include "charts/analysis/api/RowScroller.h"
#include "charts/analysis/api/TickTables.h"
#include "frameworkapi/framework/CommandValue.h"

namespace tt::charts {

/// How the day's ticks are shown. The numbers are the ids of their tabs.
enum class TickType { Trades, PriceTable, PriceMap, Detail };

/// Paints the day's ticks of one security into a rectangle of its host, which passes its input on.
class TT_API CVQDrawPriceTick {
public:
    /// A plain list has no selected row, runs oldest first and always shows odd lots.
    enum class Style { Selectable, Plain };

    /// `host` must have been created.
    explicit CVQDrawPriceTick(CWnd& host, Style style = Style::Selectable);

    /// Settings, quote and ticks stay the host's. More ticks of the same day continue the tables.
    void SetSetInfo(const BoardLook& look) { m_look = look; }
    void SetStockHQ(stock_hq* quote, std::span<const VQTickData_Packet> ticks);
    void SetTickType(TickType type);
    void SetDrawRect(const CRect& rect) { m_rect = rect; }
    /// Fonts to use in place of the board's, or null.
    void SetStepListFont(const VQLISTSET_FONT* font) { m_listFont = font; }

    /// The width that the painter needs.
    int CalcPanSize() const;
    void OnDraw(CDC& dc);
    /// Tells the painter that it is no longer shown.
    void HideDraw() { m_scroller.Hide(); }
    /// Serves "初始化", "显示分笔成交" and "更新分笔成交".
    void SetVQData(std::string_view command, CommandValue code, CommandValue market);

    /// Serves the wheel and the row, page, home and end commands; false for any other.
    bool OnVQProcessor(UINT command);
    void OnLButtonDown(CPoint point);
    /// Goes to the first row at or after a time of day.
    void SetCursorTime(int seconds);
    /// Selects the row that holds the day's nth trade.
    void MarkTickListData(int tradeNumber);
    /// The detail shows a tick's book as a tip.
    TipHit OnHitTestToolTipInfo(CPoint point);
    std::string ToolTipText() const;

    /// Another row is selected: it holds the trades `from` to `to`.
    std::function<void(int from, int to)> onSelectTrades;

private:
    struct Columns;

    bool ListsTicks() const { return m_type == TickType::Trades || m_type == TickType::Detail; }
    bool NewestFirst() const;
    int RowCount() const;
    TradeTick RowAt(int index) const;
    /// Turns a row's place in the list into its place in time, and back.
    int Flipped(int row) const { return NewestFirst() ? RowCount() - 1 - row : row; }
    int RowHeight() const;
    int RowUnder(CPoint point) const;
    CFont CaptionFont() const;
    CFont ValueFont() const;
    COLORREF PriceColor(std::int32_t price) const;
    /// A volume, or an index's amount, for a column `room` pixels wide.
    std::string VolumeText(const CDC& dc, std::int64_t volume, int room) const;
    void GoToNewest();
    void Select(int row);
    void SeekStepLiskData() const;
    template <class Reached>
    int FirstRowWhere(Reached reached) const;

    Columns MeasureColumns() const;
    void PlaceRows(const CRect& area);
    void DrawTicks(CDC& dc);
    void DrawTime(CDC& dc, int row, const CRect& rect, const Columns& columns) const;
    void DrawPrice(CDC& dc, int index, const CRect& rect, const Columns& columns) const;
    void DrawVolume(CDC& dc, const TradeTick& tick, const CRect& rect, const Columns& columns) const;
    void DrawTradeCount(CDC& dc, const TradeTick& tick, const CRect& rect, const Columns& columns) const;
    void DrawBestPrices(CDC& dc, int index, const CRect& rect, const Columns& columns) const;
    void DrawPrcVol(CDC& dc);
    void DrawPrcVolMap(CDC& dc);

    CWnd& m_host;
    Style m_style;
    RowScroller m_scroller;
    BoardLook m_look;
    const VQLISTSET_FONT* m_listFont = nullptr;
    std::unique_ptr<OwnBoardData> m_own;
    std::vector<VQTickData_Packet> m_ownTicks;

    stock_hq* m_quote = nullptr;
    std::span<const VQTickData_Packet> m_ticks;
    TickTables m_tables;
    TickType m_type = TickType::Trades;
    CRect m_rect;
    int m_visibleRows = 0;
    int m_selected = -1;
    int m_tipTick = -1;
};

}  // namespace tt::charts
