#pragma once

#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/quoteengine/Quote.h"

namespace tt {

/// What the mini quote windows send their owner when the user picks a price: wParam points to the window's
/// `stock_hq`, lParam is the field of the picked price (the last price, a level, a limit); the receiver reads the
/// price from that record while the message is handled.
inline constexpr UINT WM_QUOTE_PRICE_PICKED = 0x5243;
/// The order tickets' name for the same message.
inline constexpr UINT WM_MINIQUOTE_PRICE = WM_QUOTE_PRICE_PICKED;

/// The looks of the bid/ask box that `SetShowMode` chooses.
namespace MiniBookMode {
enum : int {
    Futures = 2,  ///< below the day's prices also the open interest and the previous settlement
    Stock = 3,    ///< the five levels a side, the last price and the day's limits
};
}

/// Five live levels of one security's book, its last price and its limits. A click on a price tells the owner.
class TT_API CVQWnd_MiniBSHQ : public CVQWnd {
public:
    /// Binds the box to a security; with an empty code it shows no figures.
    void SetStockCode(std::string_view code, std::string_view market, HWND notify, UINT message);
    /// One of `MiniBookMode`; any other value shows the stock look.
    void SetShowMode(int mode);
    /// The band behind the day's prices, the lines and frame, and the rest of the box.
    void SetPenColor(COLORREF band, COLORREF frame, COLORREF background);

    void TimerReflash() override;

private:
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

    SecurityKey m_security;
    stock_hq m_quote;
    HWND m_notify = 0;
    UINT m_message = 0;
    int m_mode = MiniBookMode::Stock;
    COLORREF m_band = 0xFFFFFF;
    COLORREF m_frame = 0x808080;
    COLORREF m_background = 0xFFFFFF;
};

}  // namespace tt
