/*
 * Paints a price line bar by bar, with the base lines and extra curves that suit the kind of
 * security and are switched on. Constructing the painter gathers the bars, the visible range, the
 * days and the base price; drawing then goes from the back to the front, so later curves cover
 * earlier ones. Bars are joined to the one before, except across a change of day or a missing
 * value, where zero or less counts as missing. Base lines and leading sticks appear on minute
 * scales only.
 */
#include "chartkernel/lines/painters/Canvas.h"

namespace tt::chartkernel {
namespace {

using formula::DrawStyle;

// Works for one paint. The bars and days are spans that own nothing, so the line and canvas must
// outlive it. A comparison takes its days from the line's state, other lines from the chart's
// data.
class MinutePainter {
public:
    explicit MinutePainter(Canvas& canvas)
        : m_canvas(canvas), m_line(canvas.line), m_bars(m_line.Bars()), m_items(canvas.view.Within(AllOf(m_bars))),
          m_days(IsComparison(m_line) ? canvas.state.compared.days : canvas.data.days), m_base(m_line.GetBasePrice()),
          m_isMinutes(IsMinuteScale(m_line))
    {
    }

    void Draw()
    {
        const SecurityClass security = ClassOf(SecurityTypeOf(m_line));
        const bool isIndex = security == SecurityClass::Index;
        if (m_isMinutes)
            DrawBaseLines();
        // One switch turns on both the leading sticks and the unweighted curve, and only for an
        // index. The average is kept for the other classes.
        if (isIndex && IsOn(minute_pen::Leading)) {
            DrawLeadingIndicator();
            DrawCurve(minute_pen::Unweighted, UnweightedIndex);
        }
        DrawPrices();
        if (!isIndex && IsOn(minute_pen::Average))
            DrawCurve(minute_pen::Average, &analysisdata::average);
        if (security == SecurityClass::Fund && IsOn(minute_pen::NetValue))
            DrawCurve(minute_pen::NetValue, &analysisdata::netValue);
        if (security == SecurityClass::Future && IsOn(minute_pen::Settlement))
            DrawCurve(minute_pen::Settlement, &analysisdata::indexAverage);
    }

private:
    bool IsOn(int pen) const { return m_line.m_nLineStyle[pen] == 1; }
    // Item 0 is tested first, which also keeps the index before it from being read.
    bool StartsDay(int item) const { return item == 0 || m_bars[item].date != m_bars[item - 1].date; }

    double PreviousClose(int item) const
    {
        // A day that is not listed, or has no positive reference price, falls back to the line's
        // base price.
        const auto day = std::ranges::find(m_days, m_bars[item].date, &analysisdata_ex::date);
        return day != m_days.end() && day->referencePrice > 0 ? PriceValue(day->referencePrice) : m_base;
    }

    void DrawBaseLines()
    {
        const CPen pen{m_line.m_bMinuteSubPane ? m_canvas.colors.frame : m_line.m_crLine[minute_pen::Base],
                       m_canvas.OutputPen(minute_pen::Base).width};
        m_canvas.Across(m_canvas.Y(m_base), pen);
        // With a single day the line across the pane is enough, so the loop gets an empty span.
        // With more, each day has a dotted line at its own reference price, reaching to the first
        // bar after that day.
        for (const analysisdata_ex& day : m_days.size() > 1 ? m_days : std::span<const analysisdata_ex>()) {
            const int y = m_canvas.Y(PriceValue(day.referencePrice));
            const int end = FirstBarFrom(m_bars, day.date + 1);
            m_canvas.dc.Line({m_canvas.X(FirstBarFrom(m_bars, day.date)), y}, {m_canvas.X(end), y},
                             {pen.color, 1, PS_DOT});
        }
    }

    CPen PricePen(Trend trend) const
    {
        // With a single colour set, the trend has no effect on the pen.
        const bool single = m_line.m_nLineStyle[minute_pen::SingleColor] != 0;
        return {single ? m_line.m_crLine[minute_pen::SingleColor] : ColorsOf(m_canvas.colors.candles, trend).first,
                m_canvas.OutputPen(minute_pen::Base).width};
    }

    bool DrawsSticks() const
    {
        const auto style = static_cast<DrawStyle>(m_line.m_nLineStyle[minute_pen::PriceStyle]);
        return m_isMinutes && ((style >= DrawStyle::Stick && style <= DrawStyle::VolumeBar) ||
                               style == DrawStyle::HollowBar || style > DrawStyle::Ball);
    }

    void DrawPrices()
    {
        const bool sticks = DrawsSticks();
        for (const int item : m_items.Items()) {
            const double price = m_bars[item].close;
            if (price <= 0)
                continue;
            // A fresh bar is not joined to the one before. On a minute scale it is a vertical
            // stroke from the previous close: 10.00 to 10.20 is drawn as a rise. On other scales
            // it starts at its own price. The order of the tests guards the read of the bar before
            // item 0.
            const bool fresh = sticks || StartsDay(item) || m_bars[item - 1].close <= 0;
            const double from = !fresh ? m_bars[item - 1].close : m_isMinutes ? PreviousClose(item) : price;
            m_canvas.dc.Line(m_canvas.At(fresh ? item : item - 1, from), m_canvas.At(item, price),
                             PricePen(TrendOf(from, price)));
        }
    }

    template <class Value>
    void DrawCurve(int pen, Value value)
    {
        for (const int item : m_items.Items()) {
            const double to = std::invoke(value, m_bars[item]);
            // Zero at the start of a day makes the test below fail, so curves are not joined from
            // one day to the next.
            const double from = StartsDay(item) ? 0 : std::invoke(value, m_bars[item - 1]);
            if (from > 0 && to > 0)
                m_canvas.dc.Line(m_canvas.At(item - 1, from), m_canvas.At(item, to), m_canvas.OutputPen(pen));
        }
    }

    void DrawLeadingIndicator()
    {
        const int middle = m_canvas.Y(m_base);
        // A lead of 1 covers the distance from base to pane top divided by 1.2. With the base at
        // row 130 and the top at 10 that is 100 pixels, so a lead of 0.5 ends at row 80 and one of
        // -0.5 at row 180.
        const double longest = (middle - m_canvas.pane.top) / 1.2;
        for (const int item : (m_isMinutes ? m_items : ItemRange{}).Items()) {
            const double lead = LeadingIndicator(m_bars[item]);
            const int x = m_canvas.X(item);
            m_canvas.dc.Line({x, middle}, {x, ToPixel(middle - lead * longest)},
                             {m_line.m_crLine[lead > 0 ? minute_pen::Leading : minute_pen::LeadingFall]});
        }
    }

    Canvas& m_canvas;
    const CVQChartLine& m_line;
    // Members are initialised in the order declared here: the bars need the line, and the items
    // need the bars. Keep that order.
    const std::span<const analysisdata> m_bars;
    const ItemRange m_items;
    const std::span<const analysisdata_ex> m_days;
    const double m_base;
    const bool m_isMinutes;
};

}  // namespace

void DrawMinuteMap(Canvas& canvas)
{
    MinutePainter(canvas).Draw();
}

}  // namespace tt::chartkernel
