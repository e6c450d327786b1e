// Paints the depth chart, the list of a market's indexes and the market's turnover.

#include "charts/analysis/Language.h"
#include "charts/analysis/api/DrawPricePan.h"
#include "charts/analysis/boards/BoardPainting.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"

namespace tt::charts {
namespace {

// Caps the list, and with it the keys that one subscription carries, however tall the panel is.
constexpr int kMostIndexes = 40;

// One bar of the depth chart. DepthLevels() fills everything but y, which DrawDepthChart() sets
// once the price range is known; PlaceLabels() must not run before that.
struct DepthLevel {
    std::int32_t price = 0;
    std::int64_t volume = 0;  ///< as the board shows volumes, see ShownLot()
    COLORREF color = 0;
    bool ask = false;
    int y = 0;  ///< where its bar stands
};

// Collects the filled levels of the book, the asks first and then the bids, each from index 0 on.
// PlaceLabels() relies on this order.
std::vector<DepthLevel> DepthLevels(const stock_hq& quote, const VQPRICE_PANCOLOR& color)
{
    // The market kind serves as the number of levels the market publishes. Zero or less falls back
    // to 5, and the cap keeps the index inside the book's arrays.
    const int published = quotes::GetMarketKind(MarketOf(quote.position));
    const int count = std::min(published > 0 ? published : 5, kBookLevels);
    // For types whose prices carry a bias, an empty level is one at or below the scaled bias, not
    // one at or below zero.
    const int floor = HasPriceBias(quote.type) ? ScaledPrice(kPriceBias) : 0;
    std::vector<DepthLevel> levels;
    for (const BookSide* side : {&quote.book.ask, &quote.book.bid}) {
        for (int level = 0; level < count; ++level) {
            if (side->prices[level] > floor)
                levels.push_back({side->prices[level], side->volumes[level] / ShownLot(quote.market, quote.lotSize),
                                  side == &quote.book.ask ? color.sell : color.buy, side == &quote.book.ask});
        }
    }
    return levels;
}

/// The heights of the price labels, or nothing for a label left out. Levels a tick apart can stand closer than a line
/// of text: the best ask and the best bid move apart, up to half a line, and a label that would still cover one nearer
/// the price is left out. `levels` holds the asks and then the bids, each side from its best level on.
std::vector<std::optional<int>> PlaceLabels(const std::vector<DepthLevel>& levels, int lineHeight)
{
    // Finds the first level of a side, which is its best one, or the end if that side is empty.
    const auto best = [&](bool ask) { return std::ranges::find(levels, ask, &DepthLevel::ask); };
    // In an auction the book can cross, and then each side has room of its own.
    const bool bothSides = best(true) != levels.end() && best(false) != levels.end() && best(true)->y <= best(false)->y;
    // With both sides present, neither may write past the middle between the two best levels. With
    // one side empty, or a crossed book, the limits are infinite and the first label of a side
    // stays at its bar's height.
    const int spread = bothSides ? (best(true)->y + best(false)->y) / 2 : 0;
    int askBottom = bothSides ? spread : INT_MAX, bidTop = bothSides ? spread : INT_MIN;
    const int half = lineHeight / 2;
    std::vector<std::optional<int>> centres;
    for (const DepthLevel& level : levels) {
        int& edge = level.ask ? askBottom : bidTop;
        // y grows downwards, so asks are pushed up and bids down. With a line of 14, best ask at
        // 100 and best bid at 104, the middle is 102: the ask's label moves to 95 and the bid's to
        // 109.
        const int centre = level.ask ? std::min(level.y, edge - half) : std::max(level.y, edge + half);
        // A label left out does not move the edge, so the next level still gets its chance. After
        // a label at 95 the edge is 88: an ask at 90 would have to move to 81, which is 9 and more
        // than the half line of 7, so it is dropped, while one at 80 stays where it is.
        if (std::abs(centre - level.y) > half) {
            centres.emplace_back();
            continue;
        }
        centres.emplace_back(centre);
        edge = level.ask ? centre - half : centre + half;
    }
    return centres;
}

// Works in passes: gather the levels, find the ranges of price and volume, draw the bars, then
// place and write the labels. The labels need the height of every bar, so they cannot be written
// in the first loop over the bars.
void DrawDepthChart(CDC& dc, const BoardLook& look, const stock_hq& quote, const CRect& area)
{
    const CFont digits = look.font->chartDigits.Font();
    const CFont small(14, FontStyle::Regular, "Arial");
    const CRect plot = area.Deflated(digits.TextWidth("000.00") + 4, 2, 2, 2);
    dc.FrameRect(plot, look.color->border);
    std::vector<DepthLevel> levels = DepthLevels(quote, *look.color);
    if (levels.empty())
        return;

    // Without a last price the range starts from the first level, so that a zero does not stretch
    // the scale down to nothing.
    const std::int32_t last = ScaledPrice(quote[Field::Last]);
    std::int32_t low = last > 0 ? last : levels.front().price;
    std::int32_t high = low;
    // The last trade's volume takes part in the maximum because its line is drawn to the same
    // scale as the bars.
    auto largest = static_cast<std::int64_t>(quote[Field::LastVolume]);
    for (const DepthLevel& level : levels) {
        low = std::min(low, level.price);
        high = std::max(high, level.price);
        largest = std::max(largest, level.volume);
    }
    // Half a line is kept free above and below for labels at the highest and lowest price, and on
    // the right there is room for the widest volume beside the longest bar.
    const CRect bars =
        plot.Deflated(1, digits.Height() / 2, small.TextWidth(Format("%ld", largest)) + 4, digits.Height() / 2);
    const auto yOf = [&](std::int32_t price) {
        // With a single price the range is zero and there is nothing to divide by, so the bar
        // stands in the middle.
        return high > low ? bars.bottom - ShareOf(bars.Height(), price - low, high - low) : bars.CenterPoint().y;
    };
    const auto endOf = [&](double volume) { return bars.left + 1 + ShareOf(bars.Width(), volume, largest); };

    constexpr int kHalfBar = 2;
    for (DepthLevel& level : levels) {
        level.y = yOf(level.price);
        dc.FillSolidRect({bars.left, level.y - kHalfBar, endOf(level.volume), level.y + kHalfBar}, level.color);
    }
    // A volume stands right of its bar, and of the bars of neighbours whose height it shares.
    const auto clearOfBars = [&](int top, int bottom) {
        int end = bars.left;
        for (const DepthLevel& level : levels) {
            // Bars that merely touch the text's edge do not count. For text from 93 to 107, a bar
            // centred at 108 covers 106 to 110 and pushes the text right; one centred at 110
            // starts at 108 and does not.
            if (level.y + kHalfBar > top && level.y - kHalfBar < bottom)
                end = std::max(end, endOf(level.volume));
        }
        return end + 2;
    };
    // The result runs parallel to levels, with an empty entry for each label left out, so one
    // index serves both.
    const auto labels = PlaceLabels(levels, digits.Height());
    for (std::size_t n = 0; n < levels.size(); ++n) {
        const DepthLevel& level = levels[n];
        if (!labels[n])
            continue;
        const int y = *labels[n];
        const CRect row{area.left, y - digits.Height() / 2, plot.right, y + digits.Height() / 2};
        dc.SelectObject(digits);
        DrawRightAligned(dc, QuotedPrice(quote, level.price), row, plot.left - 2, level.color);
        dc.SelectObject(small);
        const int top = y - small.Height() / 2;
        dc.TextOut(clearOfBars(top, top + small.Height()), top, Format("%ld", level.volume), level.color);
    }
    // Drawn last, so the last trade's line lies on top of the bars. Its length shows the volume of
    // that trade.
    if (last > 0)
        dc.Line({bars.left, yOf(last)}, {endOf(quote[Field::LastVolume]), yOf(last)}, {look.color->captionText});
}

// Cuts the row from the left: name, last price, and what remains for the change in percent. Each
// width is measured in the font selected just before it, so the order of the SelectObject calls
// matters.
void DrawIndexRow(CDC& dc, const BoardLook& look, const stock_hq& index, const CRect& row)
{
    const auto write = [&](int fieldId, const CRect& rect, UINT align) {
        const FieldText text =
            FormatPriceField(fieldId, index, index.market == "HK" ? UnitMode::Abbreviated : UnitMode::Plain);
        dc.DrawText(text.text, rect, align, look.fieldColors->Of(fieldId).Text(text.colorClass));
    };
    CVQDraw::draw_GradientFillNS(dc, row, look.color->valueBack1, look.color->valueBack2);
    CRect rest = row.Deflated(2, 0);
    dc.SelectObject(look.font->caption.Font());
    write(Field::Name, rest.CutLeft(dc.TextWidth("商品名称")), DT_CELL_LEFT);
    dc.SelectObject(look.font->value.Font());
    const int digit = dc.TextWidth("8");
    write(Field::Last, rest.CutLeft(9 * digit), DT_CELL_RIGHT);
    // The arrow cuts nothing off rest. It stands at the left of the cell whose percentage is
    // aligned right; any other trend value leaves the place blank.
    if (index.trend == 'u' || index.trend == 'd')
        DrawTrendArrow(dc, index.trend == 'u', rest.left + 2, row, digit + 2,
                       look.fieldColors->OfChange(index.trend == 'u' ? 1 : -1));
    write(Field::ChangePercent, rest, DT_CELL_RIGHT);
}

}  // namespace

// An index gets the list of its market's other indexes, anything else the depth chart. The empty
// subscription then drops the indexes that an earlier list asked for. m_quote must be set.
void CVQDrawPricePan::DrawMMPMap(CDC& dc, const CRect& area)
{
    if (IsIndex(m_quote->type))
        return Subscribe(DrawIndexList(dc, area));
    DrawDepthChart(dc, m_look, *m_quote, area);
    Subscribe({});
}

// Draws rows until the area or the limit is used up and returns the keys of the rows drawn, which
// DrawMMPMap() subscribes to.
std::vector<SecurityKey> CVQDrawPricePan::DrawIndexList(CDC& dc, const CRect& area)
{
    std::vector<SecurityKey> shown;
    CRect rest = area;
    const int rowHeight = m_look.font->caption.Font().Height() + 1;
    // A market's table need not begin with its indexes: the securities among them are passed over.
    for (const VQStockCode_Packet& code : quotes::GetDynCodes(MarketOf(m_quote->position))) {
        if (rest.IsRectEmpty() || shown.size() >= kMostIndexes)
            break;
        if (code.code.empty() || !IsIndex(code.type) || code.position == m_quote->position)
            continue;
        const auto index = quotes::GetQuoteByIndex(code.position);
        // An index without a quote takes up no row, so the list has no gaps.
        if (!index)
            continue;
        const CRect row = rest.CutTop(rowHeight);
        DrawIndexRow(dc, m_look, *index, row);
        shown.push_back({index->market, index->code});
        // Records the row for hit testing. The index is the hit's own place in m_hits, which may
        // already hold others.
        m_hits.push_back({.rect = row, .index = static_cast<int>(m_hits.size()), .security = shown.back()});
    }
    return shown;
}

// Runs on each paint of the chart or list, so it sends a request only when the joined codes differ
// from the last ones. A changed order counts as a difference too.
void CVQDrawPricePan::Subscribe(const std::vector<SecurityKey>& securities)
{
    std::string codes;
    for (const SecurityKey& security : securities)
        codes += security.market.str() + security.code.str();
    if (std::exchange(m_subscribedCodes, codes) != codes)
        quotes::SubscribeQuotes(securities, m_subscriber, 0);
}

void CVQDrawPricePan::DrawStatistic(CDC& dc, CRect area)
{
    const VQPRICE_PANCOLOR& color = *m_look.color;
    const FieldColors& colors = *m_look.fieldColors;
    const CFont caption = m_look.font->caption.Font();
    const index_sum sum = quotes::GetMarketSum(MarketOf(m_quote->position));
    // Row number classes holds the total, after the classes themselves. The clamp leaves room for
    // it: with 20 names in the array at most 19 classes are shown, and the total is read at index
    // 19.
    const int classes = std::clamp<int>(sum.count, 0, std::ssize(sum.names) - 1);
    const int rowHeight = caption.Height() + 1;

    const CRect header = area.CutTop(rowHeight);
    // The scroller counts the total as a row. The width it takes must come off before the columns
    // are measured.
    area.right -= m_scroller.Place(area, classes + 1, area.Height() / rowHeight, color.scroll, color.valueBack1);
    const int nameWidth = caption.TextWidth("分类名");
    // Three count columns take two ninths each and the amount the remaining three. With 180 left
    // beside the names, a count gets 40 and the amount 60.
    const int countWidth = (area.Width() - nameWidth) * 2 / 9;
    // The right edge of a column, counted back from the right: column 3 ends 2 before the border,
    // column 0 three count widths further left.
    const auto edge = [&](int column) { return area.right - 2 - (3 - column) * countWidth; };

    dc.SelectObject(caption);
    dc.FillSolidRect(header, color.captionBack1);
    dc.FillSolidRect(CRect(area).CutLeft(nameWidth + 2), color.captionBack1);
    for (int column = 0; const std::string_view title : {"金额", "涨", "跌", "平"})
        DrawRightAligned(dc, Tr(title, TextGroup::QuoteBoard), header, edge(column++), color.captionText);
    DrawUnderline(dc, header, color.horizontalLine);

    for (int index = m_scroller.first; index <= classes && !area.IsRectEmpty(); ++index) {
        const CRect row = area.CutTop(rowHeight);
        dc.SelectObject(caption);
        dc.DrawText(Tr(index < classes ? sum.names[index].view() : "总计", TextGroup::QuoteBoard),
                    CRect(row).CutLeft(nameWidth + 1), DT_CELL_LEFT, color.captionText);
        dc.SelectObject(m_look.font->value.Font());
        constexpr double kMillionsInYi = 100;
        // An amount of 2500 is shown as 25.0; zero or less is shown as dashes.
        DrawRightAligned(dc, sum.amounts[index] > 0 ? Format("%4.1f", sum.amounts[index] / kMillionsInYi) : "------",
                         row, edge(0), colors.Of(Field::Amount).Text(ColorClass::Highlight));
        const auto& [rising, falling, level] = sum.counts[index];
        // The amount has used column 0, so the column is raised before use and the counts land in
        // 1 to 3, under their titles. A count of zero stays blank.
        for (int column = 0; const auto& [count, sign] : {std::pair{rising, 1}, {falling, -1}, {level, 0}})
            DrawRightAligned(dc, count > 0 ? Format("%d", count) : "", row, edge(++column), colors.OfChange(sign));
    }
}

}  // namespace tt::charts
