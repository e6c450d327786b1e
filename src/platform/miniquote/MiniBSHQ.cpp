/*
 * Draws a small table of a security's order book, last price and limit prices, and lets the user
 * pick a price from it by clicking. A constant row table names the quote field behind each line;
 * drawing and clicking both take their table from RowsOf and their rectangles from LayRows, so a
 * click finds the row that was painted there. TimerReflash stores the current quote in m_quote,
 * and painting and picking read only that copy. A picked price goes to the notify window as a
 * message carrying the quote's address and the field number.
 */
#include "frameworkapi/miniquote/MiniBSHQ.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hub/api/Quotes.h"

#include <algorithm>
#include <span>

namespace tt {
namespace {

constexpr int kNoVolume = -1;
/// The asks, the bids and the day's prices are apart by this much, with a line in the middle.
constexpr int kGroupGap = 5;
constexpr int kFontHeight = 12;
constexpr COLORREF kVolumeColor = RGB(0, 0, 160);

/// Which part of its line a row takes: two rows can share one, so that the figures fit the box.
enum class Span { Whole, LeftHalf, RightHalf };
/// A price the user can pick, a reference price, or a count; only the first is coloured by its change and picked.
enum class Value { Price, Reference, Count };

// `field` and `volumeField` are indices into the quote. A RightHalf row has to follow its LeftHalf
// row directly, because it does not open a line of its own in LayRows.
struct Row {
    std::string_view caption;
    int field;
    int volumeField = kNoVolume;
    bool startsGroup = false;
    Span span = Span::Whole;
    Value value = Value::Price;
};

// From top to bottom as drawn. Level 0 is the best price, so the asks run from 4 down to 0 and the
// bids from 0 up to 4, and the two best prices meet at the gap.
constexpr Row kStockRows[] = {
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

/// A contract's look adds what a futures trader watches beside the book.
constexpr auto kFuturesRows = [] {
    std::array<Row, std::size(kStockRows) + 2> rows{};
    std::ranges::copy(kStockRows, rows.begin());
    rows[std::size(kStockRows)] = {"持仓", Field::OpenInterest, kNoVolume, false, Span::LeftHalf, Value::Count};
    rows[std::size(kStockRows) + 1] = {"昨结", Field::PreviousClose, kNoVolume,
                                       false,  Span::RightHalf,      Value::Reference};
    return rows;
}();

std::span<const Row> RowsOf(int mode)
{
    // Any other mode gets the stock table. Both tables are constants, so the span stays valid
    // after the return.
    if (mode == MiniBookMode::Futures)
        return kFuturesRows;
    return kStockRows;
}

/// Where each row lies in the box: lines share the height evenly, with a gap between the groups.
std::vector<CRect> LayRows(std::span<const Row> rows, const CRect& client)
{
    const int lineCount =
        static_cast<int>(std::ranges::count_if(rows, [](const Row& row) { return row.span != Span::RightHalf; }));
    const int groupCount = 1 + static_cast<int>(std::ranges::count_if(rows, &Row::startsGroup));
    const CRect area = client.Deflated(1, 2);
    const int linesHeight = area.Height() - kGroupGap * (groupCount - 1);
    std::vector<CRect> rects;
    // Starts before the first line, since each row that is not a right half first steps on to its
    // own line.
    int line = -1;
    int group = 0;
    for (const Row& row : rows) {
        line += row.span != Span::RightHalf;
        group += row.startsGroup;
        const int top = area.top + group * kGroupGap;
        // Multiplying before dividing spreads the rounding: 245 pixels over 12 lines give edges at
        // 0, 20, 40, 61 and so on, and each line ends exactly where the next begins.
        CRect rect{area.left, top + linesHeight * line / lineCount, area.right,
                   top + linesHeight * (line + 1) / lineCount};
        if (row.span == Span::LeftHalf)
            rect = rect.CutLeft(rect.Width() / 2);
        else if (row.span == Span::RightHalf)
            rect = rect.CutRight(rect.Width() - rect.Width() / 2);
        rects.push_back(rect);
    }
    return rects;
}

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
    // This repaints only when the values differ, hence the unconditional Invalidate after it.
    TimerReflash();
    Invalidate();
}

void CVQWnd_MiniBSHQ::SetShowMode(int mode)
{
    m_mode = mode;
    Invalidate();
}

void CVQWnd_MiniBSHQ::SetPenColor(COLORREF band, COLORREF frame, COLORREF background)
{
    m_band = band;
    m_frame = frame;
    m_background = background;
    Invalidate();
}

void CVQWnd_MiniBSHQ::TimerReflash()
{
    // With no security or no quote found, an empty quote replaces the old one, so that the former
    // security's figures do not linger.
    const stock_hq quote = m_security.code.view().empty()
                               ? stock_hq{}
                               : quotes::GetQuoteByCode(m_security.code, m_security.market).value_or(stock_hq{});
    if (quote.values != m_quote.values)
        Invalidate();
    m_quote = quote;
}

void CVQWnd_MiniBSHQ::OnDraw(CDC& dc)
{
    const std::span<const Row> rows = RowsOf(m_mode);
    const std::vector<CRect> rects = LayRows(rows, GetClientRect());
    dc.FillSolidRect(GetClientRect(), m_background);
    // The index is used unchecked, so every row table needs a row for Field::Last.
    const auto dayPrices = std::ranges::find(rows, Field::Last, &Row::field) - rows.begin();
    dc.FillSolidRect({1, rects[dayPrices].top - kGroupGap / 2, GetClientRect().right - 1, GetClientRect().bottom - 1},
                     m_band);
    dc.FrameRect(GetClientRect(), m_frame);
    dc.SelectObject(CFont(kFontHeight));
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        const CRect& rect = rects[index];
        // With a gap of 5 this is the pixel at top - 3, which leaves two free pixels on either
        // side.
        if (row.startsGroup)
            dc.FillSolidRect({rect.left, rect.top - kGroupGap / 2 - 1, rect.right, rect.top - kGroupGap / 2}, m_frame);
        CRect cells = rect.Deflated(6, 0);
        // CutLeft takes the caption's column, two characters wide, off `cells`; what follows
        // shares the rest.
        dc.DrawText(row.caption, cells.CutLeft(2 * kFontHeight + 4), DT_CELL_LEFT, Color::Black);
        const double value = m_quote[row.field];
        // A price that is not there leaves its caption alone on the line, without a volume either.
        if (value <= 0)
            continue;
        if (row.value == Value::Count) {
            dc.DrawText(Format("%.0f", value), cells, DT_CELL_RIGHT, kVolumeColor);
            continue;
        }
        const std::string priceText = Format("%.*f", m_quote.decimals, value);
        const COLORREF priceColor =
            row.value == Value::Price ? PriceColor(value, m_quote[Field::PreviousClose]) : Color::Black;
        if (row.volumeField == kNoVolume) {
            dc.DrawText(priceText, cells, DT_CELL_RIGHT, priceColor);
            continue;
        }
        dc.DrawText(priceText, cells.CutLeft(cells.Width() / 2), DT_CELL_RIGHT, priceColor);
        dc.DrawText(Format("%.0f", m_quote[row.volumeField]), cells, DT_CELL_RIGHT, kVolumeColor);
    }
}

void CVQWnd_MiniBSHQ::OnLButtonDown(UINT, CPoint point)
{
    const std::span<const Row> rows = RowsOf(m_mode);
    const std::vector<CRect> rects = LayRows(rows, GetClientRect());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // The receiver gets the address of m_quote itself, which the next TimerReflash overwrites,
        // so it must copy what it wants to keep.
        if (rows[index].value == Value::Price && rects[index].PtInRect(point) && m_quote[rows[index].field] > 0)
            tt::SendMessage(m_notify, m_message, reinterpret_cast<WPARAM>(&m_quote), rows[index].field);
    }
}

}  // namespace tt
