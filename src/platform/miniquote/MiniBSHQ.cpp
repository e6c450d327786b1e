#include "frameworkapi/miniquote/MiniBSHQ.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hub/api/Quotes.h"

#include <algorithm>

namespace tt {
namespace {

constexpr int kNoVolume = -1;
/// The asks, the bids and the day's prices are apart by this much, with a line in the middle.
constexpr int kGroupGap = 5;
constexpr int kFontHeight = 12;

/// Which part of its line a row takes: the limits share one, so that thirteen rows get room for twelve lines.
enum class Span { Whole, LeftHalf, RightHalf };

constexpr struct Row {
    std::string_view caption;
    int priceField;
    int volumeField = kNoVolume;
    bool startsGroup = false;
    Span span = Span::Whole;
} kRows[] = {
    {"卖五", AskPriceField(4), AskVolumeField(4)},
    {"卖四", AskPriceField(3), AskVolumeField(3)},
    {"卖三", AskPriceField(2), AskVolumeField(2)},
    {"卖二", AskPriceField(1), AskVolumeField(1)},
    {"卖一", AskPriceField(0), AskVolumeField(0)},
    {"买一", BidPriceField(0), BidVolumeField(0), true},
    {"买二", BidPriceField(1), BidVolumeField(1)},
    {"买三", BidPriceField(2), BidVolumeField(2)},
    {"买四", BidPriceField(3), BidVolumeField(3)},
    {"买五", BidPriceField(4), BidVolumeField(4)},
    {"最新", Field::Last, Field::LastVolume, true},
    {"涨停", Field::UpperLimit, kNoVolume, false, Span::LeftHalf},
    {"跌停", Field::LowerLimit, kNoVolume, false, Span::RightHalf},
};
constexpr int kRowCount = std::size(kRows);
constexpr int kLineCount = std::ranges::count_if(kRows, [](const Row& row) { return row.span != Span::RightHalf; });
constexpr int kGroupCount = 1 + std::ranges::count_if(kRows, &Row::startsGroup);

COLORREF PriceColor(double price, double previousClose)
{
    return price > previousClose ? RGB(224, 0, 0) : price < previousClose ? RGB(0, 128, 0) : Color::Black;
}

}  // namespace

void CVQWnd_MiniBSHQ::SetStockCode(std::string_view code, std::string_view market, HWND notify, UINT message)
{
    m_security = {market, code};
    m_notify = notify;
    m_message = message;
    TimerReflash();
}

void CVQWnd_MiniBSHQ::SetPenColor(COLORREF frame, COLORREF background)
{
    m_frame = frame;
    m_background = background;
}

void CVQWnd_MiniBSHQ::TimerReflash()
{
    const stock_hq quote = quotes::GetQuoteByCode(m_security.code, m_security.market).value_or(stock_hq{});
    if (quote.values != m_quote.values)
        Invalidate();
    m_quote = quote;
}

CRect CVQWnd_MiniBSHQ::RowRect(int row) const
{
    int line = 0;
    int group = 0;
    for (int index = 1; index <= row; ++index) {
        line += kRows[index].span != Span::RightHalf;
        group += kRows[index].startsGroup;
    }
    const CRect area = GetClientRect().Deflated(1, 2);
    const int linesHeight = area.Height() - kGroupGap * (kGroupCount - 1);
    const int top = area.top + group * kGroupGap;
    CRect rect{area.left, top + linesHeight * line / kLineCount, area.right,
               top + linesHeight * (line + 1) / kLineCount};
    switch (kRows[row].span) {
    case Span::LeftHalf: return rect.CutLeft(rect.Width() / 2);
    case Span::RightHalf: return rect.CutRight(rect.Width() - rect.Width() / 2);
    case Span::Whole: break;
    }
    return rect;
}

void CVQWnd_MiniBSHQ::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), m_background);
    dc.FrameRect(GetClientRect(), m_frame);
    dc.SelectObject(CFont(kFontHeight));
    for (int index = 0; index < kRowCount; ++index) {
        const Row& row = kRows[index];
        const CRect rect = RowRect(index);
        if (row.startsGroup)
            dc.FillSolidRect({rect.left, rect.top - kGroupGap / 2 - 1, rect.right, rect.top - kGroupGap / 2}, m_frame);
        CRect cells = rect.Deflated(6, 0);
        dc.DrawText(row.caption, cells.CutLeft(2 * kFontHeight + 4), DT_CELL_LEFT, Color::Black);
        const double price = m_quote[row.priceField];
        if (price <= 0)
            continue;
        const std::string priceText = Format("%.*f", m_quote.decimals, price);
        const COLORREF priceColor = PriceColor(price, m_quote[Field::PreviousClose]);
        if (row.volumeField == kNoVolume) {
            dc.DrawText(priceText, cells, DT_CELL_RIGHT, priceColor);
            continue;
        }
        dc.DrawText(priceText, cells.CutLeft(cells.Width() / 2), DT_CELL_RIGHT, priceColor);
        dc.DrawText(Format("%.0f", m_quote[row.volumeField]), cells, DT_CELL_RIGHT, RGB(0, 0, 160));
    }
}

void CVQWnd_MiniBSHQ::OnLButtonDown(UINT, CPoint point)
{
    for (int index = 0; index < kRowCount; ++index) {
        if (RowRect(index).PtInRect(point) && m_quote[kRows[index].priceField] > 0)
            tt::SendMessage(m_notify, m_message, reinterpret_cast<WPARAM>(&m_quote), kRows[index].priceField);
    }
}

}  // namespace tt
