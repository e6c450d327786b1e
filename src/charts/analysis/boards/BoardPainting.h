#pragma once

// What the board painters ask of a quote, and the strokes that they share.

#include "base/Format.h"
#include "charts/analysis/api/DrawPriceField.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::charts {

/// Neither an index nor a future: what can have a Level-2 or a broker book.
inline bool IsCashSecurity(const stock_hq& quote)
{
    return !IsIndex(quote.type) && ClassOf(quote.type) != SecurityClass::Future;
}

inline bool IsHongKongSecurity(const stock_hq& quote)
{
    return quote.market == "HK" && IsCashSecurity(quote);
}

/// Whether the Hong Kong connection quotes it: the exchange's market, or the financial market beside it (rates,
/// metals, New York shares), whose books carry none of Level-2's totals beyond the levels shown.
inline bool IsOnHongKongFeed(const stock_hq& quote)
{
    return quote.market == "HK" || quote.market == "KF";
}

inline bool HasLevel2Book(const stock_hq& quote)
{
    return quote.dataLevel >= 2 && IsCashSecurity(quote);
}

inline int LotSizeOf(const stock_hq& quote)
{
    return std::max(quote.lotSize, 1);
}

/// A stored price as the security quotes it.
inline std::string QuotedPrice(const stock_hq& quote, std::int32_t price)
{
    const int decimals = quote.decimals > 4 ? 2 : quote.decimals;
    std::string text(
        Trim(FormatVolumeValue(decimals, price - (HasPriceBias(quote.type) ? ScaledPrice(kPriceBias) : 0))));
    if (quote.market == "HK" && decimals > 2 && text.ends_with('0'))
        text.pop_back();
    return text;
}

/// The width of a board of two captions and two values.
inline int UsualBoardWidth(const CFont& caption, const CFont& value)
{
    return 2 * (caption.TextWidth("成交") + value.TextWidth("12345678")) + 18;
}

/// Writes a text that ends at `right`, in the middle of a row's height.
inline void DrawRightAligned(CDC& dc, std::string_view text, const CRect& row, int right, COLORREF color)
{
    dc.DrawText(text, {row.left, row.top, right, row.bottom}, DT_CELL_RIGHT, color);
}

inline void DrawUnderline(CDC& dc, const CRect& rect, COLORREF color)
{
    dc.FillSolidRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
}

/// An arrow of a height, in the middle of a row's.
inline void DrawTrendArrow(CDC& dc, bool up, int x, const CRect& row, int height, COLORREF color)
{
    const auto draw = up ? CVQDraw::draw_ArrowUp : CVQDraw::draw_ArrowDown;
    draw(dc, x, row.CenterPoint().y - height / 2, height / 2, height, color);
}

/// `part` of `whole` as a length out of `length`.
inline int ShareOf(int length, double part, double whole)
{
    return whole > 0 ? ToPixel(length * std::clamp(part / whole, 0.0, 1.0)) : 0;
}

}  // namespace tt::charts
