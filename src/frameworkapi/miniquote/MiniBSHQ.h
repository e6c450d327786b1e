#pragma once

#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/quoteengine/Quote.h"

namespace tt {

/// What order tickets ask the box to send: wParam points to its `stock_hq`, lParam is the field of the clicked price.
inline constexpr UINT WM_MINIQUOTE_PRICE = 0x5243;

/// Five live levels of one security's book, its last price and its limits. A click on a price tells the owner.
class TT_API CVQWnd_MiniBSHQ : public CVQWnd {
public:
    void SetStockCode(std::string_view code, std::string_view market, HWND notify, UINT message);
    void SetPenColor(COLORREF frame, COLORREF background);

    void TimerReflash() override;

private:
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    CRect RowRect(int row) const;

    SecurityKey m_security;
    stock_hq m_quote;
    HWND m_notify = 0;
    UINT m_message = 0;
    COLORREF m_frame = 0x808080;
    COLORREF m_background = 0xFFFFFF;
};

}  // namespace tt
