#pragma once

#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Requests.h"
#include "quotes/watchboard/BoardText.h"
#include "quotes/watchboard/TradeTail.h"

namespace tt::charts {
class StockCodeEdit;
}

namespace tt::quotes::watchboard {

struct BoardLayout;

/// What a board asks of the view that holds it, with its quote as the argument.
enum BoardRequest : UINT {
    kShowIntraday = 5121,  ///< "转到分时图"
    kShowKLine = 5122,     ///< "转到K线图"
};

/// One security's board: the title, the figures, the latest trades, the queues behind the best prices and the book
/// with five or ten levels, refreshed twice a second. A code typed into its box, or a security dropped on it, is
/// watched from then on.
class CVQWnd_MiniMap : public CVQWnd {
public:
    CVQWnd_MiniMap();
    ~CVQWnd_MiniMap() override;

    /// Watches a security; an empty code watches nothing.
    void SetSecurity(std::string_view code, std::string_view market);
    /// Chooses the look of the book by its menu command.
    void SetBookMode(UINT command);

    const SecurityKey& Security() const { return m_security; }
    UINT BookModeCommand() const { return m_modeCommand; }
    int Depth() const { return kBookModes[m_modeIndex].depth; }
    const stock_hq& Quote() const { return m_quote; }
    std::span<const VQTickData_Packet> Trades() const { return m_trades.Trades(); }

    /// Refreshes the quote and takes the new trades; true when there is something new to paint.
    bool Refresh();

    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;
    void OnDraw(CDC& dc) override;
    void OnDrag(CPoint pressPoint) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnTimer(UINT id) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnContextMenu(CPoint screenPoint) override;
    bool PreTranslateMessage(MSG& message) override;

private:
    enum Timer : UINT { kQuoteTimer = 1000, kMinuteTimer = 1001, kStaleTimer = 1002 };

    // QuoteBoard.cpp
    void OpenChannels();
    void CloseChannels();
    void ShowCodeBox(bool show);
    void TakeTypedCode();
    void AskView(BoardRequest request);
    void AddToSelfList(UINT command);
    bool TenLevelData() const;
    // BoardPaint.cpp
    void DrawHowToStart(CDC& dc, const CRect& client) const;
    void DrawTitle(CDC& dc, const CRect& area) const;
    void DrawFigures(CDC& dc, const CRect& area) const;
    void DrawTrades(CDC& dc, const CRect& area) const;
    void DrawQueues(CDC& dc, const CRect& area) const;
    void DrawBook(CDC& dc, const BoardLayout& layout) const;
    void DrawValue(CDC& dc, const CRect& cell, int field) const;
    const BoardColors& Colors() const { return BoardColorsOf(kBookModes[m_modeIndex].traditional); }

    SecurityKey m_security;
    stock_hq m_quote;
    StockPosition m_position = kNoPosition;
    double m_paintedTime = -1;
    int m_paintedTrades = -1;
    TradeTail m_trades;
    RequestId m_dynRequest = kNoRequest, m_tradeRequest = kNoRequest;
    bool m_channelsOpen = false;    ///< asked for the security's data since it was set
    std::int64_t m_lastNotice = 0;  ///< ticks of the last answer of the service; 0 before the first
    UINT m_modeCommand = kDefaultBookMode;
    int m_modeIndex = BookModeIndex(kDefaultBookMode);
    bool m_showFigures = true;
    OwnedWnd<CWnd> m_codeBoxWindow;
    charts::StockCodeEdit* m_codeBox = nullptr;
    bool m_unknownCode = false;  ///< the code box holds a text that names no security
    VQLPARAM_STOCKCODE m_menuStock;
};

}  // namespace tt::quotes::watchboard
