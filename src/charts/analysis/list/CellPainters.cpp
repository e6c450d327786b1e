/*
 * Paints the special cells of a quote list: marked names, attention balls, news marks, percentage
 * bars and small panels within a cell. DrawListPan picks the panel from the field number and
 * prepares a PanPainter with a clipped, right-aligned device context, which the panel methods rely
 * on for their positions. The other functions stand alone and draw straight into the given cell.
 */
#include "charts/analysis/list/CellPainters.h"

#include "base/Format.h"
#include "base/Text.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/FieldText.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/BlockMarks.h"
#include "quotes/hub/api/History.h"

namespace tt::charts {
namespace {

constexpr int kLevels = 5;

/// Draws the pans of one security.
struct PanPainter {
    CDC dc;
    CRect rect;
    const stock_hq& quote;
    const FieldColors& colors;
    CFont labelFont;

    // Row height comes from the digits font selected in dc, so labels in another font still share
    // the rows of their values.
    int Top(int line) const { return rect.top + 2 + line * dc.TextHeight(); }

    void Value(int field, int right, int line)
    {
        const FieldText value =
            FormatPriceField(field, quote, quote.market == "HK" ? UnitMode::Abbreviated : UnitMode::Plain);
        // The text ends at this x position, because DrawListPan has set right alignment.
        dc.TextOut(right, Top(line), value.text, colors.Of(field).Text(value.colorClass));
    }

    // Shows one side of the book, a level per line, with the prices ending in a fixed column and
    // the volumes at the right edge.
    void DrawMMPPan(bool bids)
    {
        const int priceRight = rect.left + dc.TextWidth("0000.00") + 2;
        for (int level = 0; level < kLevels; ++level) {
            Value(bids ? BidPriceField(level) : AskPriceField(level), priceRight, level);
            Value(bids ? BidVolumeField(level) : AskVolumeField(level), rect.right - 4, level);
        }
    }

    // Places each level of the book at a height that matches its price, with a bar as long as its
    // volume.
    void DrawMMPMap()
    {
        struct Level {
            double price, volume;
            ColorClass side;
        };
        std::vector<Level> levels;
        for (int level = 0; level < kLevels; ++level) {
            levels.push_back({quote[BidPriceField(level)], quote[BidVolumeField(level)], ColorClass::Rise});
            levels.push_back({quote[AskPriceField(level)], quote[AskVolumeField(level)], ColorClass::Fall});
        }
        // Levels without a price would stretch the price range down to 0. If none remain, the
        // search for minimum and maximum below must not run, as it needs at least one element.
        std::erase_if(levels, [](const Level& level) { return level.price <= 0; });
        if (levels.empty())
            return;
        const auto [lowest, highest] = std::ranges::minmax(levels, {}, &Level::price);
        // The floor of 1 prevents a division by zero when all volumes are 0. Counting the last
        // trade's volume keeps the bars in proportion to it.
        const double largest =
            std::max({1.0, quote[Field::LastVolume], std::ranges::max(levels, {}, &Level::volume).volume});

        // A cell 120 pixels high gives the size 12, a tenth of the height; very low or tall cells
        // stop at 9 and 14.
        dc.SelectObject(CFont(std::clamp(rect.Height() / (2 * kLevels), 9, 14), FontStyle::Regular, "Arial"));
        const int height = dc.TextHeight();
        // Leaves room for the price on the left, the longest volume on the right, and one line of
        // text below, so the label of the lowest price still fits.
        const CRect bars =
            rect.Deflated(dc.TextWidth("0000.00") + 4, 0, dc.TextWidth(Format("%.0f", largest)) + 4, height);
        for (const Level& level : levels) {
            const double range = highest.price - lowest.price;
            // The highest price is at the top. With prices from 10 to 12 and 80 pixels, 11 lies 40
            // pixels down; if all prices are equal they share the middle.
            const int top =
                bars.top + ToPixel(bars.Height() * (range > 0 ? (highest.price - level.price) / range : 0.5));
            const int end = bars.left + ToPixel(bars.Width() * level.volume / largest);
            const COLORREF color = colors.Of(Field::BidPrice1).Text(level.side);
            const std::string volume = Format("%.0f", level.volume);
            dc.TextOut(bars.left - 2, top, FormatVolumeValue(quote.decimals, ScaledPrice(level.price)), color);
            dc.FillSolidRect({bars.left, top + height / 2 - 1, end, top + height / 2 + 1}, color);
            // Text is right-aligned, so adding its own width makes it begin two pixels after the
            // bar.
            dc.TextOut(end + 2 + dc.TextWidth(volume), top, volume, color);
        }
    }

    // Lists the latest trades, newest at the bottom, from a limited window at the end of the day's
    // ticks.
    void DrawTickPan()
    {
        // Ticks that only moved the book lie between the trades.
        constexpr int kSearched = 64;
        const int first = std::max(0, quote.tickCount - kSearched);
        // Where the pages lie on disk, they are read in behind the list, which draws them at its next refresh.
        if (quotes::TodayStreamOnDisk(quote.position, StreamKind::Ticks, first))
            return;
        const auto ticks = quotes::GetTodayTicksWindow(quote.position, first, kSearched);
        std::vector<std::size_t> trades;
        // Volume is a running total, so a trade shows as a rise over the tick before. The first
        // tick of the window has nothing to compare with and is left out.
        for (std::size_t index = 1; index < ticks.size(); ++index) {
            if (ticks[index].volume > ticks[index - 1].volume)
                trades.push_back(index);
        }
        const int lines = std::min<int>((rect.Height() - 4) / dc.TextHeight(), trades.size());
        const int timeRight = rect.left + dc.TextWidth("12:00") + 2,
                  priceRight = timeRight + dc.TextWidth("0000.00") + 4;
        for (int line = 0; line < lines; ++line) {
            // Takes the last trades that fit: with 10 trades and 4 lines these are numbers 6 to 9,
            // counted from 0.
            const std::size_t index = trades[trades.size() - lines + line];
            const VQTickData_Packet &tick = ticks[index], &before = ticks[index - 1];
            const int seconds = tick.timeWord & TimeWord::Seconds, y = Top(line), height = dc.TextHeight();
            // The masked time is in seconds since midnight: 34,215 gives 9:30.
            dc.TextOut(timeRight, y, Format("%2d:%02d", seconds / 3600, seconds / 60 % 60),
                       colors.Of(Field::Time).Text(ColorClass::Rise));
            dc.TextOut(priceRight, y, FormatVolumeValue(quote.decimals, tick.price),
                       colors.OfChange(PriceValue(tick.price) - quote[Field::PreviousClose]));
            // Compares with the tick directly before, which need not be a trade.
            if (tick.price != before.price) {
                const auto arrow = tick.price > before.price ? CVQDraw::draw_ArrowUp : CVQDraw::draw_ArrowDown;
                arrow(dc, priceRight + 1, y + 2, height / 2, height - 4, colors.OfChange(tick.price - before.price));
            }
            const int side = tick.timeWord & TimeWord::Buy ? 1 : tick.timeWord & TimeWord::Sell ? -1 : 0;
            // The difference of the two totals is the size of this trade, shown in lots: 500
            // shares at a lot size of 100 read 5. A lot size of 0 counts as 1.
            dc.TextOut(rect.right - 4, y, Format("%.0f", (tick.volume - before.volume) / std::max(1, quote.lotSize)),
                       colors.Of(Field::LastVolume).Text(ClassOfSign(side)));
        }
    }

    void DrawStatPan(std::initializer_list<std::pair<std::string_view, int>> figures, int period = 0)
    {
        // Labels use a copy with their own font and left alignment, so dc keeps the right
        // alignment that Value needs.
        CDC labels = dc;
        labels.SelectObject(labelFont);
        labels.SetTextAlign(TA_LEFT);
        for (int line = 0; const auto& [label, field] : figures) {
            labels.TextOut(rect.left + 2, Top(line), Tr(label), colors.Of(Field::Name).Text(ColorClass::Rise));
            // The period is added to the field number, so the numbers of one figure must follow
            // each other period by period.
            Value(field + period, rect.right - 4, line++);
        }
    }
};

}  // namespace

// Marks are painted in the order they are stored, so a later one covers an earlier one, and the
// last foreground mark decides the name's colour. The name itself comes last, over any background.
void DrawMarkedName(CDC& dc, const CRect& rect, const stock_hq& quote, std::string_view name, COLORREF color)
{
    using namespace quotes;
    const SecurityMarks found = GetBlockMark(quote.position, quote.fromHistory);
    const CRect text = rect.Deflated(kBlockMarkWidth, 0, 0, 0);
    const CRect upper{rect.left, rect.top, text.left, rect.CenterPoint().y};
    const CRect lower{rect.left, upper.bottom, text.left, rect.bottom};
    const auto letter = [&](const char& character, const CRect& box, COLORREF letterColor) {
        CDC small = dc;
        small.SelectObject(CFont(10));
        small.DrawText({&character, 1}, box, DT_CELL_CENTER, letterColor);
    };
    for (const VQIndex_BlockMarkSet& mark : found.marks) {
        switch (mark.kind) {
        case MarkNameForeground: color = mark.nameColour; break;
        case MarkNameBackground: CVQDraw::draw_GradientFillNS(dc, text, mark.backColour1, mark.backColour2); break;
        case MarkSuperBackground: dc.FillSolidRect(upper, mark.superBackColour); break;
        case MarkSubBackground: dc.FillSolidRect(lower, mark.subBackColour); break;
        case MarkSuperChar: letter(mark.superChar, upper, mark.superColour); break;
        case MarkSubChar: letter(mark.subChar, lower, mark.subColour); break;
        case MarkIcon: dc.DrawBitmap(CPoint{rect.left + 1, rect.top + 2}, mark.icon); break;
        }
    }
    CRect stripes{text.left, rect.bottom - 2, text.right, rect.bottom - 1};
    // Stripes share the width equally: three under 90 pixels get 30 each. Without underlines the
    // body never runs, so the count is not 0 in the division.
    for (const COLORREF stripe : found.underlines)
        dc.FillSolidRect(stripes.CutLeft(text.Width() / static_cast<int>(found.underlines.size())), stripe);
    dc.DrawText(name, text, DT_CELL_LEFT, color);
}

void DrawAttentionLevel(CDC& dc, const CRect& rect, int level)
{
    constexpr COLORREF kColors[] = {Color::Green, Color::Yellow, Color::Red};
    // Levels 1 to 3 give green, yellow and red; any other level draws nothing.
    if (level > 0 && level <= std::ssize(kColors))
        CVQDraw::draw_Ball(dc, CRect::At({rect.left + 4, rect.CenterPoint().y - 5}, {11, 11}), kColors[level - 1]);
}

// The value holds the kind of mark, plus 100 once it has been read: 2 is an unread cross and 102
// the same cross already read. Unknown kinds become a diamond.
void DrawNewsMark(CDC& dc, const CRect& rect, int value, const VQPRICE_FIELDCOLOR& colors)
{
    enum Kind { Mine = 1, Cross, Flag };
    constexpr int kAlreadyRead = 100, kSize = 8;
    if (value <= 0)
        return;
    const COLORREF color = colors.Text(value < kAlreadyRead ? ColorClass::Highlight : ColorClass::Rise);
    const CRect box = CRect::At({rect.left + 1, rect.CenterPoint().y - kSize / 2}, {kSize, kSize});
    const CPoint centre = box.CenterPoint();
    CDC glyph = dc;
    glyph.SelectObject(CPen{color});
    glyph.SelectObject(CBrush{color});
    switch (value % kAlreadyRead) {
    case Mine: CVQDraw::draw_Mine(glyph, box.left, box.top, kSize, color); break;
    case Cross:
        glyph.Line({box.left, centre.y}, {box.right, centre.y});
        glyph.Line({centre.x, box.top}, {centre.x, box.bottom});
        break;
    case Flag: glyph.Polygon({box.TopLeft(), {box.right, centre.y}, box.BottomLeft()}); break;
    default: glyph.Polygon({{box.left, centre.y}, {centre.x, box.top}, {box.right, centre.y}, {centre.x, box.bottom}});
    }
}

void DrawSvrServicePercent(CDC& dc, const CRect& rect, std::string_view text, bool centered)
{
    // Limits only the bar. A text of 150 fills it completely, yet the label still reads 150%.
    const double share = std::clamp(ToDouble(text) / 100, centered ? -1.0 : 0.0, 1.0);
    const CRect inner = rect.Deflated(1, 1);
    const int start = centered ? inner.CenterPoint().x : inner.left;
    if (centered) {
        dc.FrameRect(rect, Color::Gray);
        dc.Line({start, rect.top}, {start, rect.bottom}, {Color::Gray});
    }
    if (share == 0)
        return;
    // A negative share runs to the left of the start: with 100 pixels on each side, -25 ends 25
    // pixels before the centre. Normalized then puts the edges in order.
    const CRect bar =
        CRect{start, inner.top, start + ToPixel(share * (inner.right - start)), inner.bottom}.Normalized();
    CVQDraw::draw_3DBarNS(dc, bar, bar.Height() / 2, share > 0 ? RGB(92, 0, 0) : RGB(0, 92, 0),
                          share > 0 ? Color::Red : Color::Green);
    const std::string label = std::string(text) + "%";
    // In a centred cell the label goes on the side the bar leaves free; otherwise it starts at the
    // left, over the bar.
    if (centered && share > 0)
        dc.DrawText(label, {rect.left, rect.top, start - 3, rect.bottom}, DT_CELL_RIGHT);
    else
        dc.DrawText(label, {start + 3, rect.top, rect.right, rect.bottom});
}

void DrawListPan(CDC& dc, const CRect& rect, int field, const stock_hq& quote, const FieldColors& colors,
                 const VQLISTSET_FONT& fonts)
{
    // The values follow the order of PanPainter's fields, so both must change together.
    PanPainter pan{dc.Clipped(rect), rect, quote, colors, fonts.text.Font()};
    pan.dc.SelectObject(fonts.digits.Font());
    pan.dc.SetTextAlign(TA_RIGHT);
    // Indices have no order book, so their book panels stay blank.
    const bool hasBook = !IsIndex(quote.type);
    // Fields from DayStatistics on stand for one period each; the range check below also rejects
    // the negative results of smaller field numbers.
    const int period = field - FieldView::DayStatistics;
    if (field == FieldView::BookChart && hasBook) {
        pan.DrawMMPMap();
    } else if ((field == FieldView::BidPan || field == FieldView::AskPan) && hasBook) {
        pan.DrawMMPPan(field == FieldView::BidPan);
    } else if (field == FieldView::Ticks && !quote.fromHistory) {
        pan.DrawTickPan();
    } else if (field == FieldView::BaseData) {
        pan.DrawStatPan({{"总股本", Field::TotalShares},
                         {"流通股", Field::CirculatingShares},
                         {"收益", Field::AnnualEarnings},
                         {"净资产", Field::NetAssetsPerShare},
                         {"流通市值", Field::CirculatingValue}});
    } else if (period >= 0 && period < kDayPeriodCount) {
        pan.DrawStatPan({{"涨幅", Field::PastChange},
                         {"振幅", Field::PastAmplitude},
                         {"均价", Field::PastAverage},
                         {"换手", Field::PastTurnover},
                         {"均量", Field::PastAverageVolume}},
                        period);
    }
}

}  // namespace tt::charts
