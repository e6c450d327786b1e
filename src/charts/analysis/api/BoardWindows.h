#pragma once

#include "charts/analysis/api/DrawPricePan.h"
#include "charts/analysis/api/DrawPriceTick.h"
#include "charts/analysis/api/SecurityWnd.h"
#include "charts/analysis/api/TickStream.h"

namespace tt::charts {

/// "报价板" and "委买委卖盘": one board in a window. Create it first, then set it up.
class TT_API CVQWndPricePan : public SecurityWnd {
public:
    /// The window with this id saves the user's boards; the one with the other also has a fixed height.
    static constexpr int kUserBoardId = 3, kFixedHeightId = 13;

    /// The painter: it takes the settings, the style and the kind of board.
    CVQDrawPricePan& Board() { return *m_board; }
    /// The quote stays the caller's.
    void SetStockHQ(stock_hq* quote);
    /// Shows the user's boards.
    void SetUserDef() { m_board->SetUserDef(m_userBoards); }

    int OnCreate() override;
    void OnDraw(CDC& dc) override;
    void TimerReflash() override { Invalidate(); }
    void OnSetVQWndDockSize() override;
    using CVQWnd::SetVQData;
    CommandValue SetVQData(std::string_view command, CommandValue code, CommandValue market) override;
    bool OnVQProcessor(UINT command, CommandValue) override { return m_board->OnVQProcessor(command); }
    void OnMouseMove(UINT, CPoint point) override { m_board->OnMouseMove(point); }
    void OnMouseOut() override { m_board->OnMouseOut(); }
    bool OnMouseWheel(UINT, int delta, CPoint point) override { return m_board->OnWheel(delta / WHEEL_DELTA, point); }
    void OnLButtonDown(UINT, CPoint point) override { m_board->OnLButtonDown(point); }
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    UserBoards m_userBoards;
    std::optional<CVQDrawPricePan> m_board;
};

/// "分笔成交": the day's ticks in a window. Create it first, then set it up. At first it shows the detail.
class TT_API CVQWndPriceTick : public SecurityWnd {
public:
    /// Settings and quote stay the caller's.
    void SetSetInfo(const BoardLook& look) { m_painter->SetSetInfo(look); }
    void SetStockHQ(stock_hq* quote);
    /// In history mode the ticks come only from `SetStockTick`, and stay the caller's.
    void SetToHistoryPan(bool history) { m_history = history; }
    void SetStockTick(std::span<const VQTickData_Packet> ticks);
    /// Once chosen, the table outranks the map, and the map the trades.
    void SetToPrcVol() { Prefer(TickType::PriceTable); }
    void SetToPrcVolMap() { Prefer(TickType::PriceMap); }
    void SetToCJTick() { Prefer(TickType::Trades); }
    /// Follows the cursor of an intraday chart.
    void SetCursorTime(int seconds) { m_painter->SetCursorTime(seconds); }

    int OnCreate() override;
    void OnDestroy() override { m_stream.Close(); }
    void OnDraw(CDC& dc) override;
    void TimerReflash() override;
    void OnSetVQWndDockSize() override { SetDockSize(m_painter->CalcPanSize(), -1); }
    using CVQWnd::SetVQData;
    CommandValue SetVQData(std::string_view command, CommandValue code, CommandValue market) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnMouseWheel(UINT flags, int delta, CPoint point) override;
    TipHit OnHitTestToolTipInfo(CPoint point) override { return m_painter->OnHitTestToolTipInfo(point); }
    bool OnDrawToolTipInfo(CDC& dc, CSize& size, std::string& text) override;

private:
    void Prefer(TickType type);

    TickStream m_stream;
    std::optional<CVQDrawPriceTick> m_painter;
    TickType m_type = TickType::Detail;
    bool m_history = false;
};

}  // namespace tt::charts
