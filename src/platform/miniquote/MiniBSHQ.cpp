#include "frameworkapi/miniquote/MiniBSHQ.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hub/api/Quotes.h"

namespace tt {
namespace {

constexpr int kNoVolume = -1;

constexpr struct Row {
    std::string_view caption;
    int priceField;
    int volumeField = kNoVolume;
    bool lineAbove = false;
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
    {"涨停", Field::UpperLimit},
    {"跌停", Field::LowerLimit},
};
constexpr int kRowCount = std::size(kRows);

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
    const CRect area = GetClientRect().Deflated(1, 2);
    return {area.left, area.top + area.Height() * row / kRowCount, area.right,
            area.top + area.Height() * (row + 1) / kRowCount};
}

void CVQWnd_MiniBSHQ::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), m_background);
    dc.FrameRect(GetClientRect(), m_frame);
    dc.SelectObject(CFont(13));
    for (int index = 0; index < kRowCount; ++index) {
        const Row& row = kRows[index];
        if (row.lineAbove)
            dc.FillSolidRect(RowRect(index).CutTop(1), m_frame);
        CRect cells = RowRect(index).Deflated(6, 0);
        dc.DrawText(row.caption, cells.CutLeft(30), DT_CELL_LEFT, Color::Black);
        const double price = m_quote[row.priceField];
        if (price <= 0)
            continue;
        dc.DrawText(Format("%.*f", m_quote.decimals, price), cells.CutLeft(cells.Width() / 2), DT_CELL_RIGHT,
                    PriceColor(price, m_quote[Field::PreviousClose]));
        if (row.volumeField != kNoVolume)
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
