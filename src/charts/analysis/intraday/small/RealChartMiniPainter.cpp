// The small intraday chart's picture: its areas, the minute map of one to ten days and the tick chart.

#include "base/Clock.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/api/RealChartMini.h"
#include "charts/analysis/api/TickTables.h"
#include "charts/analysis/intraday/IntradaySeries.h"
#include "charts/analysis/intraday/small/MiniChartText.h"
#include "charts/analysis/intraday/small/OverlayCodes.h"
#include "charts/analysis/intraday/small/QuoteLine.h"
#include "charts/analysis/list/CellPainters.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/Markets.h"

#include <array>
#include <cmath>
#include <limits>

namespace tt::charts {

namespace {

// Limits the grid rows on one side of the middle line, however tall the pane is.
constexpr int kMostGridRows = 59;
// A bound for the row loop of the tick chart, which normally ends at the split line.
constexpr int kMostTickRows = 128;
// Pixels for one price or volume row of the tick chart: a price pane of 320 pixels gets 10 rows.
constexpr int kTickRowHeight = 32;
// Pixels at the top of the lower pane that the minute map's series line and its scale leave free.
constexpr int kIndicatorLabelRoom = 16;
// The analysis view's own charts, which lay options and quoted instruments out by their own item lists.
constexpr int kAnalysisViewChart = 70;
constexpr int kAnalysisViewSecondChart = 71;

// The width is raised to at least 1, and a style other than dotted is drawn solid.
CPen PenOf(const LineSetting& line)
{
    return CPen{line.color, std::max<int>(line.width, 1), line.style == PS_DOT ? PS_DOT : PS_SOLID};
}

CPen PenOf(COLORREF color, int width)
{
    return CPen{color, std::max(width, 1)};
}

/// The pens of a line that takes the colour of its move: rising, falling, level.
std::array<CPen, 3> TrendPens(const TrendColors& colors, int width)
{
    // The order is fixed: the drawing loops pick the pen by 0 for a rise, 1 for a fall and 2 for
    // level.
    return {PenOf(colors.rise, width), PenOf(colors.fall, width), PenOf(colors.level, width)};
}

// The texts are keys that SeriesLabel passes through Tr. One kind has two names, because it shows
// open interest for futures and the like and market breadth for the rest.
const char* SeriesName(SubChart kind, bool futureLike)
{
    switch (kind) {
    case SubChart::VolumePerTrade: return "每笔手";
    case SubChart::VolumeRatio: return "量比线";
    case SubChart::BuyRatio: return "买比线";
    case SubChart::OrderRatio: return "委比线";
    case SubChart::InterestOrBreadth: return futureLike ? "持仓线" : "腾落线";
    case SubChart::RiseRatio: return "涨比线";
    default: return "";
    }
}

// These kinds are drawn on a fixed scale from 0 to 1; the other series are scaled by their own
// smallest and largest value.
bool IsRatio(SubChart kind)
{
    return kind == SubChart::BuyRatio || kind == SubChart::OrderRatio || kind == SubChart::RiseRatio;
}

}  // namespace

// Draws one picture and is made anew for each paint, after Layout has placed the areas. It mostly
// holds references to the window and its settings, and leaves results there: the split line, the
// minute step, the price scale, the volume area and the last cursor place, which the cursor and
// the marks use afterwards.
class CVQWndRealChart_Mini::Painter {
public:
    Painter(CVQWndRealChart_Mini& window, CDC& dc)
        : w(window), m_dc(dc), set(window.m_RChartSet), colors(window.m_RChartColor), fonts(window.m_RChartFont),
          m_units(window.Units()), m_hongKong(window.m_StockHQ.market.view() == "HK")
    {
        // The font is selected before the measuring, as m_label gives the row height and text
        // offsets for the axis labels.
        m_dc.SelectObject(fonts.axisValue.Font());
        m_label = m_dc.GetTextExtent("00000.00");
    }

    // The order matters: later parts paint over earlier ones, and DrawChartFrame sets the split
    // line that the chart methods measure from. An area of 2 pixels or less gets its frame and no
    // chart.
    void Draw()
    {
        DrawBackground();
        DrawTitle();
        if (set.showBuySellStrip)
            DrawBSIndicator();
        if (set.showQuotes)
            DrawQuoteLine();
        DrawChartFrame();
        if (w.m_rcChart.Width() <= 2 || w.m_rcChart.Height() <= 2)
            return;
        switch (set.mode) {
        case VQPRICE_RCHARTSET::Minutes: DrawMinuteChart(); break;
        case VQPRICE_RCHARTSET::Ticks: DrawTickChartMap(); break;
        default: break;
        }
    }

private:
    // Depends on m_nSplitY, so it gives the right line only after DrawChartFrame.
    int Mid() const { return w.m_rcChart.top + (w.m_nSplitY - w.m_rcChart.top) / 2; }
    // A price of 0 means no price and lies on the middle line. With the middle at 150, a reference
    // of 10.00 and 200 pixels for 1.00, a price of 10.25 gives 150 - 50 = 100.
    int PriceY(double price) const
    {
        return price == 0 ? Mid() : ToPixel(Mid() - (price - w.m_fReference) * w.m_fPriceScale);
    }
    bool VolumeShown() const { return set.hideVolumePane == 0; }

    void DrawBackground() { CVQDraw::draw_GradientFillNS(m_dc, w.m_rcClient, colors.outside1, colors.outside2); }

    void DrawTitle()
    {
        if (!set.showTitle)
            return;
        const CRect& rect = w.m_rcTitle;
        CVQDraw::draw_GradientFillWE(m_dc, rect, colors.title.back1, colors.title.back2);
        CDC dc = m_dc.Clipped(rect);
        dc.SelectObject(fonts.title.Font());
        const stock_hq& quote = w.m_StockHQ;
        // A past day shows the date text that LoadMinuteMap prepared instead of code and name.
        if (w.m_nHistoryDate > 0 || quote.code.empty()) {
            dc.TextOut(rect.left + 1, rect.top + 2, w.m_szDateText, colors.title.text);
            return;
        }
        // The marks of the security's blocks stand between its code and its name, as in the quote lists.
        const CSize code = dc.GetTextExtent(quote.code.view());
        dc.TextOut(rect.left + 1, rect.top + 2, quote.code.view(), colors.title.text);
        const int x = rect.left + code.cx + 1;
        const std::string_view name = quote.name.view();
        DrawMarkedName(dc, {x, rect.top, x + dc.TextWidth(name) + kBlockMarkWidth + 2, rect.top + code.cy + 4}, quote,
                       name, colors.title.text);
    }

    // Divides the strip into bought, undecided and sold volume. With 1000 in total, 500 bought and
    // 300 sold, a strip 200 pixels wide gets 100, 40 and 60 pixels.
    void DrawBSIndicator()
    {
        CRect rect = w.m_rcBSIndicator;
        rect.right -= 2;
        m_dc.FrameRect(rect, colors.border);
        CRect inside = rect.Deflated(1, 1);
        const stock_hq& quote = w.m_StockHQ;
        const double total = quote[Field::Volume];
        // Without volume there is nothing to divide by, so the strip is filled in the neutral
        // colour.
        if (total <= 0 || inside.Width() <= 0) {
            m_dc.FillSolidRect(inside, colors.stripFrame);
            return;
        }
        const double bought = std::max(quote[Field::BuyVolume], 0.0), sold = std::max(quote[Field::SellVolume], 0.0);
        const double width = inside.Width();
        int x = inside.left;
        const auto part = [&](double share, COLORREF color) {
            const int right = std::min(static_cast<int>(x + share * width), inside.right);
            m_dc.FillSolidRect({x, inside.top, right, inside.bottom}, color);
            x = right;
        };
        if (bought > 0)
            part(bought / total, colors.stripBuy);
        if (total - bought - sold > 0)
            part((total - bought - sold) / total, colors.stripFrame);
        // The last part runs to the right edge instead of being computed, which takes up the
        // pixels lost to rounding.
        if (sold > 0)
            m_dc.FillSolidRect({x, inside.top, inside.right, inside.bottom}, colors.stripSell);
    }

    // Draws the items from left to right, x being the running position. Which items there are and
    // how they are spaced comes from HostFieldItems or QuoteLineItems; this method only places and
    // colours them.
    void DrawQuoteLine()
    {
        const bool history = w.m_nHistoryDate > 19900101;
        // A K-line cursor off every bar leaves the past day without figures.
        if (history && w.m_tickDate && w.m_tickDate->barDate == -1)
            return;
        CRect rect = w.m_rcTitleFields;
        rect.bottom -= 2;
        CVQDraw::draw_GradientFillNS(m_dc, rect, colors.quoteLine.back1, colors.quoteLine.back2);
        CDC dc = m_dc.Clipped(w.m_rcTitleFields);
        const stock_hq quote = w.QuoteShown();
        const int id = w.GetDlgCtrlID();
        QuoteLineContext context{.analysisView = id == kAnalysisViewChart || id == kAnalysisViewSecondChart,
                                 .historyDay = history,
                                 .today = Clock::Today()};
        // Only the analysis view's charts get the report dates, and only for a security with
        // finance data.
        if (context.analysisView && quote.finance)
            context.reportDates = quotes::GetBaseDataDates(quote.market);
        const QuoteLine line =
            w.ShowsHostFields() ? HostFieldItems(w.m_fieldSet, quote, history) : QuoteLineItems(quote, context);
        const QuoteSpacing spacing = SpacingOf(line.layout);
        const int top = rect.top + 1;
        int x = rect.left + 2;
        for (const QuoteItem& item : line.items) {
            if (spacing.labelsAlways || set.showQuoteCaptions) {
                if (!item.label.empty()) {
                    dc.SelectObject(fonts.quoteCaption.Font());
                    const std::string label = item.literal ? item.label : Tr(item.label, TextGroup::IntradayChart);
                    x += dc.TextOut(x + spacing.labelAt, top, label, colors.quoteLine.text) + spacing.afterLabel;
                }
            } else {
                x += spacing.withoutLabel;
            }
            // An empty value takes no room unless the layout asks for blanks, in which case four
            // spaces keep its place.
            if (item.value.empty() && !spacing.blanksForEmpty)
                continue;
            dc.SelectObject(fonts.quoteValue.Font());
            const std::string_view value = item.value.empty() ? "    " : std::string_view{item.value};
            const COLORREF color = ValueColor(item.field, item.colorClass, item.color);
            if (item.priceBox) {
                // The box has a fixed width, that of "00000.00", and clips its text, so the items
                // behind it do not shift when the price gains or loses a digit.
                const int width = dc.GetTextExtent("00000.00").cx;
                CDC box = dc.Clipped({x, rect.top, x + width, rect.bottom});
                box.TextOut(x + spacing.valueAt, top, value, color);
                x += width;
                continue;
            }
            const int width = dc.TextOut(x + spacing.valueAt, top, value, color);
            if (item.trendArrow)
                x += DrawTrendArrow(dc, x + spacing.valueAt + width + 1, top, quote.trend);
            // A note takes the place of the usual gap after the value and brings its own spacing
            // of 2 pixels before and 8 after.
            if (item.note) {
                x += width + 2;
                x += dc.TextOut(x, top, item.note->text, ValueColor(item.note->field, ColorClass::Rise, {})) + 8;
            } else {
                x += width + spacing.afterValue;
            }
        }
    }

    /// Half the text height: the room of the arrow, drawn when the price went up or down.
    int DrawTrendArrow(CDC& dc, int x, int y, char trend) const
    {
        const int height = dc.TextHeight();
        if (trend == 'u')
            CVQDraw::draw_ArrowUp(dc, x, y, height / 2, height, colors.priceLabels.rise);
        else if (trend == 'd')
            CVQDraw::draw_ArrowDown(dc, x, y, height / 2, height, colors.priceLabels.fall);
        return height / 2;
    }

    /// A host's field colours colour each value by its class; else the chart's own.
    COLORREF ValueColor(int field, ColorClass colorClass, std::optional<COLORREF> own) const
    {
        // The item's own colour comes first, then the host's colours, then the chart's. In the
        // last case only the last price is coloured by its class, and the other values take the
        // plain text colour.
        if (own)
            return *own;
        if (w.m_pFieldColors)
            return w.m_pFieldColors->Of(field).crFore[static_cast<int>(colorClass)];
        if (field == Field::Last)
            return colorClass == ColorClass::Fall    ? colors.priceLabels.fall
                   : colorClass == ColorClass::Level ? colors.priceLabels.level
                                                     : colors.priceLabels.rise;
        return colors.quoteLine.text;
    }

    // Besides painting the frame this settles m_nSplitY, the line between price and volume, from
    // the settings. Mid, PriceY and the drawing below it depend on that.
    void DrawChartFrame()
    {
        const CRect& chart = w.m_rcChart;
        const COLORREF back1 = set.mode == VQPRICE_RCHARTSET::Ticks         ? colors.tickBack1
                               : set.mode == VQPRICE_RCHARTSET::SecondTicks ? colors.secondBack1
                                                                            : colors.back1;
        const COLORREF back2 = set.mode == VQPRICE_RCHARTSET::Ticks         ? colors.tickBack2
                               : set.mode == VQPRICE_RCHARTSET::SecondTicks ? colors.secondBack2
                                                                            : colors.back2;
        CVQDraw::draw_GradientFillNS(m_dc, {chart.left, chart.top - 2, chart.right, chart.bottom}, back1, back2);
        const CPen frame = PenOf(colors.border, set.borderWidth);
        m_dc.Polyline({CPoint{chart.left, chart.top - 2}, CPoint{chart.right, chart.top - 2},
                       CPoint{chart.right, chart.bottom}, CPoint{chart.left, chart.bottom},
                       CPoint{chart.left, chart.top - 2}});
        m_dc.SelectObject(frame);
        // Modes beyond these two tick kinds and the minutes have no split, and m_nSplitY stays as
        // Layout left it.
        if (set.mode > VQPRICE_RCHARTSET::SecondTicks)
            return;
        if (!VolumeShown()) {
            // Without the volume pane the price pane still ends one time-font size above the
            // bottom.
            w.m_nSplitY = chart.bottom - fonts.timeAxis.size;
            return;
        }
        // Written as a negated range so that a value that is not a number fails it too. The
        // repaired share goes back into the settings. A chart 300 pixels high with 0.6 has its
        // split 180 pixels below the top.
        if (!(set.priceShare >= 0.05f && set.priceShare <= 0.95f))
            set.priceShare = 0.6f;
        w.m_nSplitY = chart.top + static_cast<int>(chart.Height() * set.priceShare);
        m_dc.Line({chart.left, w.m_nSplitY}, {chart.right - 1, w.m_nSplitY}, frame);
    }

    // The minute map

    void DrawMinuteChart()
    {
        // The step is found first, then the price part sets scale and day dates, the time part
        // reads those dates, and the map part draws with both scales.
        const int days = w.m_MinuteMap.earlierDays;
        const int dayMinutes = w.DayMinutes();
        // Earlier days take DayMinutes() - 10 points each and the last takes all of DayMinutes().
        // With 250 and four earlier days that is 250 + 4 * 240 = 1210 points, so an axis of 1212
        // pixels gives a step of 1.
        const double points = dayMinutes + (dayMinutes - 10.0) * days;
        w.m_fMinuteStep = points > 0 ? static_cast<float>((w.m_rcTimeAxis.Width() - 2) / points) : 0;
        DrawMinuteChartPrice();
        DrawMinuteChartTime();
        DrawMinuteChartMap();
    }

    // Finds the price band, makes it equal on both sides of the reference, and derives from it the
    // scale by which the lines, overlays and marker are drawn.
    void DrawMinuteChartPrice()
    {
        const VQONEMINUTEMAP_DATA& map = w.m_MinuteMap;
        const CRect& chart = w.m_rcChart;
        const int h = m_label.cy;
        const int decimals = m_units.decimals;
        // -1 marks a place without a day; DrawDayCloses fills in the days on show.
        std::fill(w.m_nDayDates.begin(), w.m_nDayDates.end(), -1);

        double previousClose = map.previousClose;
        // A reference of nearly 0 would make the rates useless, so the quote's close steps in, and
        // 10.0 when that is 0 too.
        if (std::abs(previousClose) < 0.000001)
            previousClose = w.m_StockHQ[Field::PreviousClose] != 0 ? w.m_StockHQ[Field::PreviousClose] : 10.0;
        double reference = previousClose;
        // The scale is centred on the opening price if the flag is on, the type matches, a single
        // day is shown and the name starts with N or the high is beyond 1.6 times the close, as 17
        // is against 10.
        const bool newListing = set.reserved120 == 1 && m_units.type >> 4 == 1 &&
                                (w.m_StockHQ.name.view().starts_with("N") || map.high > 1.6 * previousClose) &&
                                w.m_StockHQ[Field::Open] > 0 && set.earlierDays == 0;
        if (newListing)
            reference = w.m_StockHQ[Field::Open];
        const BandInputs inputs{
            .scale = set.scale,
            .customPercent = set.customPercent,
            .hongKong = m_hongKong,
            .hasData = !map.ticks.empty() || map.earlierDays > 0 || !map.rows.empty(),
            .onlyToday =
                w.m_nHistoryDate<0, .decimals = decimals, .units = m_units, .quoteHigh = w.m_StockHQ[Field::High]> 0
                    ? w.m_StockHQ[Field::High]
                    : map.high,
            .quoteLow = w.m_StockHQ[Field::Low] > 0 ? w.m_StockHQ[Field::Low] : map.low,
            .upperLimit = w.m_StockHQ[Field::UpperLimit],
            .lowerLimit = w.m_StockHQ[Field::LowerLimit],
            .name = w.m_StockHQ.name.view()};
        PriceBand band = CalcPriceBand(reference, map.high, map.low, inputs);
        band.reference = reference;
        // The wider side sets the rate for both. With a reference of 10, a top of 10.5 and a
        // bottom of 9.8, the rate is 0.05, and the band becomes 10.5 to 9.5 below.
        double rate = reference != 0 ? std::max(band.top - reference, reference - band.bottom) / reference : 0;
        // The securities laid over the chart share its rate of change, and each is scaled around its own close.
        for (const Overlay& overlay : w.m_Overlays) {
            const double close = overlay.map.previousClose;
            if (close <= 0 || overlay.map.rows.empty())
                continue;
            // An overlay's band is worked out with its own units and name, and only its rate of
            // change is carried over, so securities at quite different prices fit one scale.
            BandInputs own = inputs;
            own.units = GetStockTypeInfo(overlay.map.quote);
            own.name = overlay.map.quote.name.view();
            const PriceBand its = CalcPriceBand(close, overlay.map.high, overlay.map.low, own);
            rate = std::max(rate, std::max(its.top - close, close - its.bottom) / close);
        }
        band.top = reference * (1 + rate);
        band.bottom = reference * (1 - rate);
        const int paneHeight = w.m_nSplitY - chart.top;
        // Rows on one side of the middle: a pane of 300 pixels and a text height of 14 give 300 *
        // 0.65 / 20 = 9. Hong Kong's rows are reckoned at two text heights, so there are fewer.
        const int rows =
            std::min(static_cast<int>(paneHeight * 0.65 / (m_hongKong ? 2 * h + 6 : h + 6)), kMostGridRows);
        const double rowStep = FitBandToRows(band, rows, decimals);
        // Taken after FitBandToRows, so that the scale follows the band as it stands once the rows
        // are set.
        const double range = band.top - reference;
        w.m_fReference = reference;
        // Half the pane covers the range: 300 pixels and a range of 0.5 give 150 / 0.5 = 300
        // pixels for 1.00. An empty range gives 0, which puts the prices on the middle line.
        w.m_fPriceScale = range > 0 ? 0.5 * paneHeight / range : 0;
        m_overlayRate = reference > 0 ? range / reference : 0;
        // DrawMinuteChartMap leaves out average values beyond these two limits.
        w.m_MinuteMap.scaleHigh = static_cast<float>(band.top);
        w.m_MinuteMap.scaleLow = static_cast<float>(band.bottom);

        const int mid = Mid();
        // From 10000 upward the decimals are dropped to keep the label short.
        const int shownDecimals = band.top >= 10000 ? 0 : decimals;
        const CPen closePen = PenOf(colors.previousClose), gridPen = PenOf(colors.priceGrid);
        // Row 0 is the reference line and is drawn once; each further row is drawn below and above
        // it. With no rows the middle line and its labels still appear.
        for (int row = 0; row <= std::max(rows, 0); ++row)
            for (const int side : {-1, 1}) {
                if (row == 0 && side == 1)
                    continue;
                const double price = reference + side * row * rowStep;
                const int y = rows > 0 ? mid - side * row * (mid - chart.top) / rows : mid;
                const bool shown = row == 0 ? colors.previousClose.shown : colors.priceGrid.shown;
                // Lines on the pane's edges are left out, as the frame and the split stand there;
                // their labels are written all the same.
                if (shown && y > chart.top && y < w.m_nSplitY)
                    m_dc.Line({chart.left + 1, y}, {chart.right, y}, row == 0 ? closePen : gridPen);
                const COLORREF color = row == 0   ? colors.priceLabels.level
                                       : side > 0 ? colors.priceLabels.rise
                                                  : colors.priceLabels.fall;
                LeftLabel(MiniPriceText(price, shownDecimals), y, color);
                RightLabel(PercentText(price, reference), y, color);
            }
        // Comes after the labels, which the marker is meant to cover.
        DrawPriceMarker(reference);
        // DrawDayCloses measures from this line, so it is set before that call.
        w.m_nPrevCloseY = mid;
        DrawDayCloses(reference, closePen);
        if (VolumeShown())
            DrawVolumeScale(map.largestVolume);
    }

    void LeftLabel(const std::string& text, int y, COLORREF color)
    {
        // The axis has no width when the price labels are hidden.
        if (w.m_rcLeftAxis.Width() <= 0)
            return;
        CDC dc = m_dc.Clipped(w.m_rcLeftAxis);
        dc.SetTextAlign(TA_RIGHT);
        // y is the middle of the text, so a label stands centred on its grid line.
        dc.TextOut(w.m_rcLeftAxis.right - 3, y - m_label.cy / 2, text, color);
    }

    /// The chosen series' name, at the foot of the value labels beside the lower pane: inside the pane it would
    /// stand over the volume bars.
    void SeriesLabel(int paneBottom, COLORREF color)
    {
        LeftLabel(Tr(SeriesName(set.subChart, m_units.IsFutureLike()), TextGroup::QuoteBoard),
                  paneBottom - m_label.cy / 2, color);
    }

    void RightLabel(const std::string& text, int y, COLORREF color)
    {
        if (w.m_rcRightAxis.Width() <= 0)
            return;
        CDC dc = m_dc.Clipped(w.m_rcRightAxis);
        dc.SetTextAlign(TA_RIGHT);
        dc.TextOut(w.m_rcRightAxis.right - 1, y - m_label.cy / 2, text, color);
    }

    // Puts two boxes on the right axis, the price above and the change in percent below.
    void DrawPriceMarker(double reference)
    {
        if (!set.showPriceMarker || m_hongKong || w.m_rcRightAxis.Width() <= 0)
            return;
        double price = w.m_StockHQ[Field::Last];
        const auto lastDay = DayRows(w.m_MinuteMap, w.m_MinuteMap.earlierDays);
        // If the last day in the map is not the quote's day, the live price does not belong to the
        // picture, and the day's last row is used.
        if (w.m_MinuteMap.dates[w.m_MinuteMap.earlierDays] != w.m_StockHQ.date && !lastDay.empty())
            price = lastDay.back().price;
        if (price <= 0 || reference <= 0)
            return;
        const int th = m_label.cy;
        // One text height above the price, so the boundary between the two boxes lies at the price
        // itself.
        const int y = ToPixel(Mid() - (price - reference) * w.m_fPriceScale - th);
        const CRect& axis = w.m_rcRightAxis;
        const CRect boxes[] = {{axis.left + 1, y, axis.right, y + th - 1},
                               {axis.left + 1, y + th, axis.right, y + 2 * th - 2}};
        // The change is against the scale's reference: 10.25 against 10.00 gives +2.50%.
        const std::string texts[] = {MiniPriceText(price, m_units.decimals),
                                     Format("%+6.2f%%", (price - reference) * 100 / reference)};
        for (int box = 0; box < 2; ++box) {
            CVQDraw::draw_GradientFillNS(m_dc, boxes[box], colors.priceMarker.back1, colors.priceMarker.back2);
            CDC dc = m_dc.Clipped(boxes[box]);
            dc.SetTextAlign(TA_RIGHT);
            dc.TextOut(boxes[box].right - 1, boxes[box].top, texts[box], colors.priceMarker.text);
        }
    }

    void DrawDayCloses(double reference, const CPen& pen)
    {
        const VQONEMINUTEMAP_DATA& map = w.m_MinuteMap;
        const double width = (w.DayMinutes() - 10.0) * w.m_fMinuteStep;
        // Copies each day's date for the time axis and draws the previous close of the later days,
        // each across its own day only. Day 0 needs no line, since its close is on the middle line
        // already drawn.
        for (int day = 0; day <= map.earlierDays; ++day) {
            if (day < static_cast<int>(w.m_nDayDates.size()))
                w.m_nDayDates[day] = map.dates[day];
            if (day == 0 || !colors.previousClose.shown || map.dates[day] == -1)
                continue;
            const int y = ToPixel(w.m_nPrevCloseY - (map.previousCloses[day] - reference) * w.m_fPriceScale);
            if (y <= w.m_rcChart.top || y >= w.m_nSplitY)
                continue;
            m_dc.Line({ToPixel(width * day + w.m_rcChart.left + 1), y},
                      {ToPixel(width * (day + 1) + w.m_rcChart.left), y}, pen);
        }
    }

    // Sets m_rcVolume, which the bars and the series line are drawn in afterwards, and then labels
    // the pane for plain volume or for the chosen series.
    void DrawVolumeScale(double largest)
    {
        const CRect& chart = w.m_rcChart;
        w.m_rcVolume = {chart.left, w.m_nSplitY, chart.right, chart.bottom};
        const int height = w.m_rcVolume.Height(), h = m_label.cy;
        const CPen gridPen = PenOf(colors.priceGrid);
        const SubChart kind = set.subChart;
        const double lots = largest / m_units.lot;
        if (!ShowsSeries(kind, m_units)) {
            // Rows count from the top of the pane, and neither its top nor its bottom is labelled.
            // A largest volume of 9000 lots and 3 rows give 6000 and 3000. With fewer than 2 rows
            // the loop does not run, so there is no division by 0.
            const int rows = height / (h + 3);
            for (int row = 1; row < std::min(rows, kMostGridRows + 1); ++row) {
                const int y = w.m_nSplitY + height * row / rows;
                if (colors.priceGrid.shown)
                    m_dc.Line({chart.left + 1, y}, {chart.right, y}, gridPen);
                LeftLabel(VolumeText(std::trunc(lots - row * lots / rows), m_hongKong), y, colors.volumeLabels);
            }
            return;
        }
        LeftLabel(VolumeText(std::trunc(lots), m_hongKong), w.m_nSplitY + h, colors.volumeLabels);
        SeriesLabel(chart.bottom, SeriesColor());
        const IndicatorSeries& series = *w.m_pIndicator;
        // Has to agree with yOf in DrawMinuteSeries, or the labels would not fit the line.
        const int inner = height - kIndicatorLabelRoom;
        const int rows = inner / (2 * h + 3);
        if (IsRatio(kind)) {
            static constexpr double kFew[] = {0.75, 0.5, 0.25};
            static constexpr double kMany[] = {0.875, 0.75, 0.625, 0.5, 0.375, 0.25, 0.125};
            // Three levels, or seven once there is room for at least 8 rows. With 100 pixels of
            // inner height, 0.75 stands 75 pixels above the bottom.
            for (const double level : rows < 8 ? std::span<const double>(kFew) : std::span<const double>(kMany)) {
                const int y = ToPixel(chart.bottom - level * inner);
                m_dc.Line({chart.left + 1, y}, {chart.right, y}, gridPen);
                LeftLabel(Format("%5.3f", level), y, colors.volumeLabels);
            }
        } else if (series.min < series.max) {
            for (int row = 1; row < std::min(rows, kMostGridRows + 1); ++row) {
                const double value = series.max - (series.max - series.min) * row / rows;
                const int y = ToPixel(chart.bottom - (value - series.min) * inner / (series.max - series.min));
                m_dc.Line({chart.left + 1, y}, {chart.right, y}, gridPen);
                LeftLabel(Format(kind == SubChart::InterestOrBreadth ? "%2.0f" : "%4.2f", value), y,
                          colors.volumeLabels);
            }
        }
    }

    COLORREF SeriesColor() const
    {
        // The volume kind is 0 and has no line, so the colours start at kind 1. A kind outside the
        // table takes the first colour.
        const int at = static_cast<int>(set.subChart) - 1;
        return at >= 0 && at < 6 ? colors.subLines[at] : colors.subLines[0];
    }

    // Draws the time grid for each day but writes the times only under the last one; an earlier
    // day has its date there instead.
    void DrawMinuteChartTime()
    {
        const CRect& axis = w.m_rcTimeAxis;
        const exchange_time& sessions = w.m_ExchTime;
        const int auction = w.m_MinuteMap.callAuction ? kAuctionMinutes : 0;
        const double step = w.m_fMinuteStep;
        const int dayPoints = w.DayMinutes() - 10;
        const int days = w.m_MinuteMap.earlierDays;
        // Takes the closest spacing that leaves at least 32 pixels between lines, or else 120
        // minutes. A step of 0.6 pixels gives 18 for 30 minutes and 36 for 60, so 60 is taken.
        const int spacing = 30 * step >= 32 ? 30 : 60 * step >= 32 ? 60 : 120;
        const CPen timePen = PenOf(colors.timeGrid), sessionPen = PenOf(colors.sessionLine),
                   dayPen = PenOf(colors.dayLine);
        CDC dc = m_dc.Clipped(w.m_rcClient);
        dc.SelectObject(fonts.timeAxis.Font());
        int lastLabel = -1000;
        for (int day = 0; day <= days; ++day) {
            const double dayLeft = dayPoints * day * step + axis.left;
            if (day > 0) {
                // The date written here is that of the day before this one, at that day's left
                // end, so the last day never gets a date.
                const int x = ToPixel(dayPoints * (day - 1) * step + axis.left + 1 + step);
                dc.Line({x, axis.top}, {x, axis.bottom - 2}, dayPen);
                if (const int date = w.m_nDayDates[day - 1]; date > 19990101) {
                    CDC dates = dc;
                    dates.SelectObject(fonts.dateAxis.Font());
                    dates.TextOut(x + 1, axis.top + 2, Format("%ld/%ld", date / 100 % 100, date % 100),
                                  colors.dateLabels);
                }
                if (colors.dayLine.shown) {
                    const int across = ToPixel(dayLeft + 1);
                    dc.Line({across, w.m_rcChart.top - 1}, {across, w.m_rcChart.bottom}, dayPen);
                }
            }
            // Counts the points used up by the auction and the sessions passed, which closes the
            // breaks: the next session goes on right beside the one before.
            int offset = auction;
            for (int session = 0; session < std::min<int>(sessions.count, 4); ++session) {
                const int start = sessions.starts[session], end = sessions.ends[session];
                const auto xOf = [&](int minute) {
                    return ToPixel(dayLeft + step * (offset + minute - start) + (auction == 0 ? step : 0));
                };
                if (session > 0 && colors.sessionLine.shown)
                    dc.Line({xOf(start), w.m_rcChart.top}, {xOf(start), w.m_rcChart.bottom}, sessionPen);
                if (auction > 0 && session == 0 && colors.timeGrid.shown) {
                    const int x = ToPixel(axis.left + (dayPoints * day + 1 + auction) * step);
                    dc.Line({x, w.m_rcChart.top}, {x, w.m_rcChart.bottom}, timePen);
                }
                const bool lastSession = session == sessions.count - 1;
                // The last label ends at the window's edge rather than beyond it.
                const auto labelLeft = [&](int minute, const std::string& text) {
                    return std::min(xOf(minute), w.m_rcClient.right - dc.TextWidth(text) - 1);
                };
                // The day's close is labelled even where the steps do not reach it, as 16:00 in Hong Kong, and the
                // label before it gives way to it.
                const int closeLeft = lastSession && day == days && xOf(end) < axis.right - 5
                                          ? labelLeft(end, MinuteText(end))
                                          : std::numeric_limits<int>::max();
                // In the last session the loop runs one spacing further with the minute held at
                // the close. From 780 to 970 in steps of 60 it visits 780, 840, 900 and 960, then
                // 970 in place of 1020, and ends at 1030. An earlier session stops before its end,
                // where the next begins.
                for (int minute = start; minute < end + (lastSession ? spacing : 0); minute += spacing) {
                    if (lastSession)
                        minute = std::min(minute, end);
                    const int x = xOf(minute);
                    if (x >= axis.right - 5)
                        break;
                    if (day == days && x > lastLabel + 40) {
                        const std::string text = MinuteText(minute);
                        const int left = labelLeft(minute, text);
                        // A label must end more than 40 pixels before the close label, or it is
                        // left out.
                        const bool crowdsClose = minute != end && closeLeft <= left + dc.TextWidth(text) + 40;
                        if (left > lastLabel + 4 && !crowdsClose) {
                            dc.TextOut(left, axis.top + 1, text, colors.timeLabels);
                            lastLabel = left + dc.TextWidth(text);
                        }
                    }
                    // The close of the last day gets no grid line.
                    const bool dayEnd = lastSession && minute == end && day == days;
                    if (colors.timeGrid.shown && minute != start && !dayEnd)
                        dc.Line({x, w.m_rcChart.top}, {x, w.m_rcChart.bottom}, timePen);
                }
                // Both ends count: a session from 570 to 690 has 121 points.
                offset += end - start + 1;
            }
        }
    }

    /// The rows of day `day` that have been reached.
    std::span<const VQMINUTEMAP_ITEM> RowsToDraw(int day) const
    {
        auto rows = DayRows(w.m_MinuteMap, day);
        // Only the last day of a live chart is cut at the map's time. Earlier days, a past day, or
        // a map without a time are drawn whole.
        if (day != w.m_MinuteMap.earlierDays || w.m_nHistoryDate > 0 || w.m_MinuteMap.time <= 0)
            return rows;
        const bool night = (m_units.type & 0xF0) == 0x80;
        // The map's time is in seconds and the rows are in minutes: 36000 becomes 600, which is
        // 10:00.
        int now = w.m_MinuteMap.time / 60;
        // Night trading counts its minutes on past midnight. At 01:30 the clock gives 90, which
        // becomes 1530 and so stays above the evening's rows.
        if (night && now < 360)
            now += 1440;
        std::size_t count = 0;
        // Ends at the first row that has no minute or lies ahead of the time, on the premise that
        // rows are in time order.
        while (count < rows.size() && rows[count].minute >= 0 && rows[count].minute <= now)
            ++count;
        return rows.first(count);
    }

    // Draws the minute lines and volume bars in one pass over the rows, on top of the volume
    // profile, information text and overlays, which are drawn first.
    void DrawMinuteChartMap()
    {
        const VQONEMINUTEMAP_DATA& map = w.m_MinuteMap;
        const CRect& chart = w.m_rcChart;
        const double step = w.m_fMinuteStep;
        const int mid = Mid();
        // At least 1, as it places the days side by side.
        const int dayPoints = std::max(w.DayMinutes() - 10, 1);
        const auto xOf = [&](std::size_t point) { return ToPixel(chart.left + point * step); };
        const bool showAverage = set.AverageLine(m_units.IsIndex());
        const auto pricePens = TrendPens(colors.priceLine, set.priceWidth);
        const auto volumePens = TrendPens(colors.volume, set.volumeWidth);
        const CPen averagePen = PenOf(colors.averageLine, set.averageWidth);
        const CPen movingPen = PenOf(colors.movingAverage, set.movingAverageWidth);
        const CPen netPen = PenOf(colors.netValueLine, set.netValueWidth);
        const CPen leadPens[] = {PenOf(colors.lead.rise, 1), PenOf(colors.lead.fall, 1),
                                 PenOf(colors.lead.level, set.leadWidth)};
        if (set.priceVolumeMap.shown)
            DrawPriceVolumeMap(mid, w.m_fReference, w.m_fPriceScale);
        DrawInformation();

        DrawOverlays(mid, dayPoints);

        const int volumeBottom = w.m_rcVolume.bottom - 1;
        const bool volumes = VolumeShown() && map.largestVolume > 0;
        const bool isIndex = m_units.IsIndex();
        std::size_t drawn = 0;
        // The lines run on from one day to the next.
        CPoint price{chart.left, mid}, average = price, moving = price, lead = price, net = price;
        // The first price is compared with the scale's reference, and its line starts on the
        // middle line at the left edge.
        float previousPrice = static_cast<float>(w.m_fReference);
        for (int day = 0; day <= map.earlierDays; ++day) {
            const auto rows = RowsToDraw(day);
            // A day begins at its own multiple of dayPoints even if the day before has fewer rows.
            // The same number indexes m_MALine, so points and values stay together.
            const std::size_t first = static_cast<std::size_t>(day) * dayPoints;
            double previousVolume = 0;
            for (std::size_t k = 0; k < rows.size(); ++k) {
                const VQMINUTEMAP_ITEM& row = rows[k];
                const std::size_t point = first + k;
                const int x1 = xOf(point + 1);
                if (isIndex && set.showLead && row.volume > 0)
                    DrawLead(row, x1, mid, lead, leadPens);
                const CPoint next{x1, PriceY(row.price)};
                const int direction = row.price > previousPrice ? 0 : row.price < previousPrice ? 1 : 2;
                m_dc.Line(price, next, pricePens[direction]);
                price = next;
                previousPrice = row.price;
                if (volumes) {
                    // The rows hold running totals, by amount for an index and by volume for the
                    // rest. Totals of 1000 and then 1300 give a bar of 300; previousVolume starts
                    // at 0 for each day.
                    const double total = isIndex ? row.amount : row.volume;
                    const double increase = total - previousVolume;
                    previousVolume = total;
                    // A total that did not grow has no bar.
                    if (increase > 0)
                        m_dc.Line(
                            {x1, volumeBottom},
                            {x1, ToPixel(volumeBottom - (volumeBottom - w.m_nSplitY) * increase / map.largestVolume)},
                            volumePens[direction]);
                }
                // An average outside the band is passed over and `average` stays where it was, so
                // the next one inside is joined to the last point drawn.
                if (showAverage && row.average <= map.scaleHigh && row.average >= map.scaleLow) {
                    const CPoint at{x1, row.average <= 0.0001f ? mid : PriceY(row.average)};
                    // With a daily average the first point of a day only sets the start, so no
                    // line leads over from the day before.
                    if (k > 0 || !set.dailyAverage)
                        m_dc.Line(average, at, averagePen);
                    average = at;
                }
                // The moving average may be shorter than the rows, hence the test of its size.
                if (set.showMovingAverage && point < w.m_MALine.size()) {
                    const CPoint at{x1, PriceY(w.m_MALine[point])};
                    m_dc.Line(moving, at, movingPen);
                    moving = at;
                }
                if (set.showNetValue && (m_units.type >> 4 & 0xF) == 2 && row.extra != 0) {
                    const CPoint at{x1, PriceY(row.extra)};
                    // A part that starts or ends at or below the split is not drawn, since this
                    // line has no clipping of its own.
                    if (at.y < w.m_nSplitY && net.y < w.m_nSplitY && k > 0)
                        m_dc.Line(net, at, netPen);
                    net = at;
                }
                drawn = point + 1;
            }
        }
        // The index of the last row drawn, at which the cursor keys stop. It is 0 when there are
        // no rows.
        w.m_nCursorLast = std::max(static_cast<int>(drawn) - 1, 0);
        if (VolumeShown() && ShowsSeries(set.subChart, m_units))
            DrawMinuteSeries(dayPoints);
    }

    /// Each security laid over the chart, around its own previous close at the middle line.
    void DrawOverlays(int mid, int dayPoints)
    {
        // One counter for each kind: the first of a kind takes its first line setting, and after
        // the last setting the count begins again.
        std::array<std::size_t, 3> taken{};
        const int paneHeight = w.m_nSplitY - w.m_rcChart.top;
        CDC dc = m_dc.Clipped({w.m_rcChart.left, w.m_rcChart.top, w.m_rcChart.right, w.m_nSplitY});
        for (const Overlay& overlay : w.m_Overlays) {
            const double close = overlay.map.previousClose;
            if (close <= 0 || m_overlayRate <= 0)
                continue;
            const std::array<LineSetting, 8>& lines = overlay.kind == OverlayKind::Derivative   ? colors.derivativeLines
                                                      : overlay.kind == OverlayKind::Underlying ? colors.underlyingLines
                                                                                                : colors.relatedLines;
            const LineSetting& line = lines[taken[static_cast<int>(overlay.kind)]++ % lines.size()];
            // An overlay at the band's limit touches the pane's edge whatever its price. With a
            // close of 20, a rate of 0.05 and a pane of 300 pixels the scale is 150 pixels for
            // 1.00, so 21 stands 150 pixels above the middle.
            const double scale = 0.5 * paneHeight / (close * m_overlayRate);
            dc.SelectObject(PenOf(line));
            for (int day = 0; day <= std::min(overlay.map.earlierDays, w.m_MinuteMap.earlierDays); ++day) {
                const auto rows = DayRows(overlay.map, day);
                std::vector<CPoint> points;
                for (std::size_t k = 0; k < rows.size(); ++k) {
                    // On the last day an overlay ends at the chart's own time, so it does not run
                    // ahead of the price line.
                    if (day == w.m_MinuteMap.earlierDays && w.m_MinuteMap.time > 0 &&
                        (rows[k].minute <= 0 || rows[k].minute > w.m_MinuteMap.time / 60))
                        break;
                    const double y = rows[k].price > 0 ? mid - (rows[k].price - close) * scale : mid;
                    points.push_back(
                        {ToPixel(w.m_rcChart.left + (day * dayPoints + k + 1) * w.m_fMinuteStep), ToPixel(y)});
                }
                // A single point makes no line.
                if (points.size() > 1)
                    dc.Polyline(points);
            }
        }
    }

    // Draws two things from one index row: a piece of the leading line, on the price scale, and a
    // bar up or down from the middle line. `previous` belongs to the caller and moves on only when
    // a value is there, so gaps are bridged.
    void DrawLead(const VQMINUTEMAP_ITEM& row, int x, int mid, CPoint& previous, const CPen (&pens)[3])
    {
        if (row.orderRatio != 0) {  // the leading line
            const CPoint at{x, PriceY(row.orderRatio)};
            m_dc.Line(previous, at, pens[2]);
            previous = at;
        }
        const float bar = std::clamp(row.extra, -1.0f, 1.0f);
        if (bar == 0)
            return;
        // A bar of 1 reaches 1 / 1.2 of the half pane: 125 pixels of 150.
        const int y = ToPixel(mid - bar * (mid - w.m_rcChart.top) / 1.2);
        if (bar > 0)
            m_dc.Line({x, mid - 1}, {x, y - 2}, pens[0]);
        else
            m_dc.Line({x, mid + 1}, {x, y + 1}, pens[1]);
    }

    // Draws the chosen series in the lower pane, one separate line for each day. A ratio uses the
    // scale 0 to 1, others their own range.
    void DrawMinuteSeries(int dayPoints)
    {
        const IndicatorSeries& series = *w.m_pIndicator;
        const bool ratio = IsRatio(set.subChart);
        const float max = ratio ? 1 : series.max, min = ratio ? 0 : series.min;
        // Equal limits would make yOf divide by 0.
        if (max == min || series.values.empty())
            return;
        const int bottom = w.m_rcVolume.bottom;
        const CPen pen = PenOf(SeriesColor(), set.subLineWidths[std::clamp(static_cast<int>(set.subChart) - 1, 0, 5)]);
        const auto yOf = [&](float value) {
            return ToPixel(bottom - (value - min) * (bottom - w.m_nSplitY - kIndicatorLabelRoom) / (max - min));
        };
        for (int day = 0; day <= w.m_MinuteMap.earlierDays; ++day) {
            const auto rows = RowsToDraw(day);
            const std::size_t first = static_cast<std::size_t>(day) * dayPoints;
            std::vector<CPoint> line;
            for (std::size_t k = 0; k < rows.size() && first + k < series.values.size(); ++k) {
                // The first value is entered twice, at the day's left edge and at its own point,
                // so the line begins at the edge, and a day with one row still shows a short
                // piece.
                if (k == 0)
                    line.push_back({ToPixel(w.m_rcChart.left + first * w.m_fMinuteStep), yOf(series.values[first])});
                line.push_back(
                    {ToPixel(w.m_rcChart.left + (first + k + 1) * w.m_fMinuteStep), yOf(series.values[first + k])});
            }
            CDC dc = m_dc.Clipped({w.m_rcChart.left, w.m_nSplitY + 1, w.m_rcChart.right, bottom});
            dc.SelectObject(pen);
            if (line.size() > 1)
                dc.Polyline(line);
        }
    }

    void DrawInformation()
    {
        // Writes the security's status text, if it has one, just below the split or, without a
        // volume pane, just above it.
        if (!set.showInformation || w.m_StockHQ.statusText.empty())
            return;
        FontSetting& font = fonts.information;
        // An unusable font setting is replaced in the window's settings themselves, so the repair
        // lasts beyond this paint.
        if (font.size < 1 || font.size > 1000 || font.face.empty())
            font = {12, 0, 0, "宋体"};
        CDC dc = m_dc.Clipped(w.m_rcChart);
        dc.SelectObject(font.Font());
        const int y = VolumeShown() ? w.m_nSplitY + 4 : w.m_nSplitY - font.size - 2;
        dc.TextOut(w.m_rcChart.left + 2, y, w.m_StockHQ.statusText.view(), colors.information);
    }

    /// The volume traded at each price, as lines from the right edge; the largest spans a third of the chart.
    void DrawPriceVolumeMap(int y0, double reference, double scale)
    {
        // The caller gives the scale as a pixel row y0, the price `reference` that lies on it, and
        // the pixels for a price of 1.00. The minute map passes its middle line, the tick chart
        // the foot of its price pane.
        TickTables& tables = *w.m_pPVMap;
        tables.Update(w.m_StockHQ, w.m_MinuteMap.ticks);
        const auto levels = tables.PriceVolumes();
        std::int64_t largest = 0;
        for (const PriceVolume& level : levels)
            largest = std::max(largest, level.total);
        // Keeps the division by `largest` below valid.
        if (largest < 1)
            return;
        const CRect& chart = w.m_rcChart;
        const CPen pen{set.priceVolumeMap.color, std::max<int>(set.priceVolumeMap.width, 1),
                       set.priceVolumeMap.style == PS_DOT ? PS_DOT : PS_SOLID};
        // In a chart 301 pixels wide the longest line has 100 pixels, and a price with half that
        // volume has 50.
        const double span = (chart.Width() - 1) / 3.0;
        for (const PriceVolume& level : levels) {
            if (level.total <= 0)
                continue;
            const int y = ToPixel(y0 - (PriceValue(level.price) - reference) * scale);
            if (y < chart.top || y > w.m_nSplitY)
                continue;
            m_dc.Line({chart.right - 1, y}, {ToPixel(chart.right - 1 - level.total * span / largest), y}, pen);
        }
    }

    // The tick chart

    void DrawTickChartMap()
    {
        // The step and the view must be settled before PointsShown is asked; this makes up for a
        // step not yet set or marked as out of date.
        if (w.m_fTickStep < 0.001f || w.m_bRecalcParam)
            w.ResetChartParam(false);
        const CRect& chart = w.m_rcChart;
        auto& ticks = w.m_MinuteMap.ticks;
        const int count = static_cast<int>(ticks.size());
        const int points = w.PointsShown();
        // A view that begins beyond the data is moved to the last page: 300 ticks with 100 shown
        // begin at 200. With fewer ticks than points the result is negative, and the next line
        // makes it 0.
        if (w.m_nFirstTick > count - 1)
            w.m_nFirstTick = count - points;
        w.m_nFirstTick = std::max(w.m_nFirstTick, 0);
        w.m_nLastTick = w.m_nFirstTick + points - 1;
        // The series is worked out before the limits are taken, because CalcTickMaxMin is given
        // the same ticks and the range of one kind is read from m_pTickSeries below.
        CalcTickZBData(set.subChart, ticks, w.m_StockHQ, w.m_ExchTime, w.DayMinutes(), *w.m_pTickSeries);
        const bool showAverage = set.AverageLine(m_units.IsIndex());
        const int rows = std::max((w.m_nSplitY - chart.top) / kTickRowHeight, 1);
        TickScale& scale = *w.m_pTickScale;
        scale = CalcTickMaxMin(ticks, {w.m_nFirstTick, w.m_nLastTick}, m_units, w.m_StockHQ[Field::PreviousClose],
                               set.subChart, showAverage, rows);
        if (set.subChart == SubChart::InterestOrBreadth) {
            scale.indicatorMax = w.m_pTickSeries->max;
            scale.indicatorMin = w.m_pTickSeries->min;
        }
        w.m_MinuteMap.tickReference = w.m_MinuteMap.previousClose;
        // From here on prices are whole numbers of ten-thousandths, and the scale counts them in
        // steps of this size. With a step of 100, 1025 steps are 102500, a price of 10.25.
        const int step = m_units.step;
        std::int64_t close = ScaledPrice(w.m_StockHQ[Field::PreviousClose]);
        // Stands for 10.00, the same stand-by close as in the minute map.
        if (close == 0)
            close = 100000;
        // At least 1, since the rows and yOf divide by it.
        const int span = std::max(scale.high - scale.low, 1);
        const int paneHeight = w.m_nSplitY - chart.top;
        // Takes a price in steps. With high 1050, low 1000 and a pane of 300 pixels, 1025 lies 25
        // * 300 / 50 = 150 pixels below the top.
        const auto yOf = [&](double steps) { return ToPixel(chart.top + (scale.high - steps) * paneHeight / span); };

        const CPen gridPen = PenOf(colors.tickPriceGrid), closePen = PenOf(colors.tickPreviousClose),
                   timePen = PenOf(colors.tickTimeGrid);
        for (int row = 0; row < kMostTickRows; ++row) {
            const int y = chart.top + paneHeight * row * scale.step / span;
            if (y >= w.m_nSplitY)
                break;
            const std::int64_t steps = scale.high - static_cast<std::int64_t>(row) * scale.step;
            // Whole numbers make the comparison with the close exact, so the row on the close gets
            // its own pen and the level colour.
            const std::int64_t value = steps * step;
            if (row > 0 && colors.tickPriceGrid.shown && y > chart.top)
                m_dc.Line({chart.left + 1, y}, {chart.right, y}, steps * step == close ? closePen : gridPen);
            const COLORREF color = value == close  ? colors.priceLabels.level
                                   : value > close ? colors.priceLabels.rise
                                                   : colors.priceLabels.fall;
            LeftLabel(MiniPriceText(PriceValue(value), std::min(m_units.decimals, 4)), y, color);
            RightLabel(PercentText(static_cast<double>(value), static_cast<double>(close)), y, color);
        }
        // Leaves room for the scroll bar, which lies within the chart's area.
        const int bottom = chart.bottom - 1 - (w.ShowsScrollBar() ? w.m_ScrollBar.GetThickness() : 0);
        w.m_rcVolume = {chart.left, w.m_nSplitY, chart.right, bottom};
        if (VolumeShown())
            DrawTickLowerScale(bottom, scale);
        // DrawTicks reads the first tick in view without a test, so it must not be called with
        // none.
        if (count > 0)
            DrawTicks(scale, yOf, bottom, static_cast<int>(close / step), timePen, showAverage);
    }

    // Labels the lower pane for the chosen series or for plain volume. `bottom` is the pane's foot
    // above the scroll bar.
    void DrawTickLowerScale(int bottom, const TickScale& scale)
    {
        const CPen gridPen = PenOf(colors.tickPriceGrid);
        const CRect& chart = w.m_rcChart;
        const int h = m_label.cy;
        if (ShowsSeries(set.subChart, m_units)) {
            LeftLabel(Format("%7ld", static_cast<long>(scale.volume)), w.m_nSplitY + h / 2, colors.volumeLabels);
            const int at = std::clamp(static_cast<int>(set.subChart) - 1, 0, 5);
            SeriesLabel(bottom, colors.tickSubLines[at]);
            const int rows = (bottom - w.m_nSplitY - kIndicatorLabelRoom) / (2 * h + 3);
            if (IsRatio(set.subChart)) {
                static constexpr double kFew[] = {0.75, 0.5, 0.25};
                static constexpr double kMany[] = {0.875, 0.75, 0.625, 0.5, 0.375, 0.25, 0.125};
                for (const double level : rows < 8 ? std::span<const double>(kFew) : std::span<const double>(kMany)) {
                    const int y = ToPixel(w.m_nSplitY + (bottom - w.m_nSplitY) * (1 - level));
                    m_dc.Line({chart.left + 1, y}, {chart.right, y}, gridPen);
                    LeftLabel(Format("%5.3f", level), y, colors.volumeLabels);
                }
            } else if (rows > 1) {
                for (int row = 1; row < std::min(rows, 60); ++row) {
                    const int y = w.m_nSplitY + (bottom - w.m_nSplitY) * row / rows;
                    // Runs evenly from the largest value at the top downward: limits of 4 and 0
                    // with 4 rows give 3, 2 and 1.
                    const double value = scale.indicatorMax - (scale.indicatorMax - scale.indicatorMin) * row / rows;
                    m_dc.Line({chart.left + 1, y}, {chart.right, y}, gridPen);
                    LeftLabel(Format(set.subChart == SubChart::InterestOrBreadth ? "%2.0f" : "%4.2f", value), y,
                              colors.volumeLabels);
                }
            }
            return;
        }
        const int rows = (bottom - w.m_nSplitY) / kTickRowHeight;
        for (int row = 0; row < rows; ++row) {
            // Row 0 is the bottom with volume 0, and the top stays without a label: a largest
            // volume of 900 and 3 rows give 0, 300 and 600.
            const double volume = static_cast<double>(row) * scale.volume / rows;
            const int y = ToPixel(bottom - volume * (bottom - w.m_nSplitY - 2) / scale.volume);
            if (colors.tickPriceGrid.shown)
                m_dc.Line({chart.left + 1, y}, {chart.right, y}, gridPen);
            // Large Hong Kong volumes are cut to thousands: 12500 reads 12K.
            LeftLabel(m_hongKong && volume > 10000 ? Format("%dK", static_cast<int>(volume / 1000))
                                                   : Format("%d", static_cast<int>(volume)),
                      y, colors.volumeLabels);
        }
    }

    // Draws the ticks in view in one pass, each joined to the one before. It needs at least one
    // tick and a valid m_nFirstTick. closeSteps is the previous close in price steps and stands in
    // where a tick has no price or no average.
    template <class YOf>
    void DrawTicks(const TickScale& scale, const YOf& yOf, int bottom, int closeSteps, const CPen& timePen,
                   bool showAverage)
    {
        const CRect& chart = w.m_rcChart;
        const auto& ticks = w.m_MinuteMap.ticks;
        const int step = m_units.step;
        const int count = static_cast<int>(ticks.size());
        const int span = std::max(scale.high - scale.low, 1);
        if (set.priceVolumeMap.shown)
            DrawPriceVolumeMap(w.m_nSplitY, scale.low * static_cast<double>(step) / 10000,
                               10000.0 / step * (w.m_nSplitY - chart.top) / span);
        const auto pricePens = TrendPens(colors.tickPriceLine, set.tickPriceWidth);
        const auto volumePens = TrendPens(colors.tickVolume, set.tickVolumeWidth);
        const CPen averagePen = PenOf(colors.tickAverageLine, set.tickAverageWidth);
        const CPen movingPen = PenOf(colors.movingAverage, set.movingAverageWidth);
        const int at = std::clamp(static_cast<int>(set.subChart) - 1, 0, 5);
        const CPen seriesPen = PenOf(colors.tickSubLines[at], set.tickSubLineWidths[at]);
        const float indicatorMax = scale.indicatorMax, indicatorMin = scale.indicatorMin;
        const bool series = set.subChart != SubChart::Volume && indicatorMax > indicatorMin;
        const int lot = std::max(m_units.lot, 1);
        const auto seriesY = [&](float value) {
            return ToPixel(bottom -
                           (value - indicatorMin) * (bottom - w.m_nSplitY - 2) / (indicatorMax - indicatorMin));
        };
        // Without this a tick with price 0 would pull the line far below the pane.
        const auto stepsOf = [&](std::int32_t price) {
            return price > 0 ? static_cast<double>(price) / step : closeSteps;
        };
        const auto averageOf = [&](const VQTickData_Packet& tick) {
            const double value = tick.average * 10000.0 / step;
            return tick.volume > 0 && value > 0.000005 ? value : closeSteps;
        };
        const int first = w.m_nFirstTick;
        double previous = first > 0 ? stepsOf(ticks[first - 1].price) : closeSteps;
        // The first tick in view stands one step from the left and only gives the lines their
        // start; the loop goes on with the second tick at two steps.
        CPoint price{ToPixel(chart.left + 1 + w.m_fTickStep), yOf(stepsOf(ticks[first].price))};
        CPoint average{price.x, yOf(averageOf(ticks[first]))};
        CPoint indicator{price.x, seriesY(ticks[first].working)};
        CPoint moving{0, 0};
        previous = stepsOf(ticks[first].price);
        int labelledMinute = ticks[first].seconds() / 60, labelX = chart.left - 60;
        const int averageTicks = set.tickMovingAverage;
        CDC dc = m_dc.Clipped(w.m_rcClient);
        dc.SelectObject(fonts.timeAxis.Font());
        for (int k = first + 1, a = 2; k < w.m_nLastTick && k < count; ++k, ++a) {
            const VQTickData_Packet& tick = ticks[k];
            const int x = ToPixel(chart.left + 1 + a * w.m_fTickStep);
            if (x >= chart.right)
                break;
            const int minute = tick.seconds() / 60;
            // Times are written at full ten minutes only, once for each, and more than 48 pixels
            // apart.
            if (minute != labelledMinute && minute % 10 == 0 && x > labelX + 48) {
                if (colors.timeGrid.shown)
                    m_dc.Line({x, chart.top - 1}, {x, chart.bottom}, timePen);
                // A label ends 20 pixels after its tick, or at the window's edge rather than beyond it.
                dc.SetTextAlign(TA_RIGHT);
                dc.TextOut(std::min(x + 20, w.m_rcClient.right), w.m_rcTimeAxis.top + 1, MinuteText(minute),
                           colors.timeLabels);
                labelledMinute = minute;
                labelX = x;
            }
            const double steps = stepsOf(tick.price);
            const CPoint next{x, yOf(steps)};
            if (previous > 0 && tick.price > 0 && previous <= scale.high) {
                m_dc.Line(price, next, pricePens[steps > previous ? 0 : steps < previous ? 1 : 2]);
                if (showAverage) {
                    const CPoint at2{x, yOf(averageOf(tick))};
                    m_dc.Line(average, at2, averagePen);
                    average = at2;
                }
            }
            // k counts from the first tick of the day's data, not of the view, so the average at
            // the left edge includes ticks that are out of sight. The test keeps the sum from
            // reaching before tick 0: with 5 ticks the first average is at k = 4.
            if (set.showMovingAverage && averageTicks > 0 && k + 1 >= averageTicks) {
                double sum = 0;
                for (int back = k + 1 - averageTicks; back <= k; ++back)
                    sum += ticks[back].price;
                const int y = yOf(sum / (static_cast<double>(averageTicks) * step));
                // `moving` starts with y 0, which fails this test, so the first average only sets
                // the start. A point outside the chart interrupts the line.
                if (moving.y > 0 && moving.y < chart.bottom && y > chart.top && y < chart.bottom)
                    m_dc.Line(moving, {x, y}, movingPen);
                moving = {x, y};
            }
            if (VolumeShown() && tick.lastVolume > 0 && scale.volume > 0) {
                // The bar's colour tells the side of the trade, not the move of the price as in
                // the minute map.
                const CPen& pen = volumePens[tick.isBuy() ? 0 : tick.isSell() ? 1 : 2];
                m_dc.Line({x, bottom - 1},
                          {x, ToPixel(bottom - (static_cast<double>(tick.lastVolume) / lot) *
                                                   (bottom - w.m_nSplitY - 2) / scale.volume)},
                          pen);
            }
            if (series) {
                const CPoint at2{x, seriesY(tick.working)};
                m_dc.Line(indicator, at2, seriesPen);
                indicator = at2;
            }
            price = next;
            previous = steps;
        }
    }

    CVQWndRealChart_Mini& w;
    CDC& m_dc;
    // A reference to the window's own settings: the share of the price pane repaired in
    // DrawChartFrame stays repaired.
    VQPRICE_RCHARTSET& set;
    const VQPRICE_RCHARTCOLOR& colors;
    // Not const, because DrawInformation may replace an unusable font.
    VQPRICE_RCHARTFONT& fonts;
    SecurityUnits m_units;
    bool m_hongKong;
    // The size of "00000.00" in the axis font; its height is the row height from which the grids
    // are spaced.
    CSize m_label;
    double m_overlayRate = 0;  ///< the band's rate of change either side of the reference
};

// Divides the client area from top to bottom and then from the sides, by measured text sizes. Each
// measurement needs its font selected first, so the order of these lines matters.
void CVQWndRealChart_Mini::Layout(CDC& dc)
{
    const VQPRICE_RCHARTFONT& fonts = m_RChartFont;
    dc.SelectObject(fonts.axisValue.Font());
    const CSize price = dc.GetTextExtent("00000.00");
    const int percent = dc.TextWidth("+99.00%");
    dc.SelectObject(fonts.timeAxis.Font());
    const int time = dc.TextHeight();
    dc.SelectObject(fonts.title.Font());
    // A blank stands in for a missing title, so that the row still gets its height.
    const CSize title = dc.GetTextExtent(m_szDateText.empty() ? " " : m_szDateText);
    dc.SelectObject(fonts.quoteValue.Font());
    const int quote = std::max(dc.TextHeight(), fonts.quoteCaption.Font().Height());

    const CRect r = m_rcClient = GetClientRect();
    int y = r.top;
    m_rcTitle = m_RChartSet.showTitle ? CRect{r.left, y, r.left + title.cx + 15, y + title.cy + 6}
                                      : CRect{r.left, y, r.right, y};
    y = m_rcTitle.bottom;
    if (m_RChartSet.showBuySellStrip) {
        // The strip stands below the title, or 2 pixels from the top when there is no title.
        const int top = m_RChartSet.showTitle ? y : 2;
        m_rcBSIndicator = {r.left, top, r.left + title.cx + 3, top + 8};
        y = std::max(y, m_rcBSIndicator.bottom);
    }
    // A host's fields get a row of their own below the title, whereas the chart's quote line
    // shares the title's row and begins where the title ends.
    if (ShowsHostFields()) {
        m_rcTitleFields = {r.left, y + 1, r.right, y + 4 + quote};
        y = m_rcTitleFields.bottom;
    } else if (m_RChartSet.showQuotes) {
        const int left = m_RChartSet.showTitle ? m_rcTitle.right : r.left;
        m_rcTitleFields = {left, r.top, r.right, r.top + quote + 3};
        y = std::max(y, m_rcTitleFields.bottom);
    }
    // The top price label is centred on the chart's upper edge, and this keeps its upper half free
    // of the rows above.
    y += price.cy / 2;
    m_rcLeftAxis = {r.left, r.top, r.left + (m_RChartSet.hidePriceLabels ? 0 : price.cx), r.bottom};
    // The percent axis is given up in a narrow window. With 50 pixels for a percentage and 55 for
    // a price, the window must be wider than 315.
    const bool rightAxis = m_RChartSet.showTabs && 3 * percent + 3 * price.cx < r.Width();
    m_rcRightAxis =
        rightAxis ? CRect{r.right - percent, r.top, r.right, r.bottom} : CRect{r.right, r.top, r.right, r.bottom};
    const int timeTop = m_RChartSet.hideTimeLabels ? r.bottom - 2 : r.bottom - time - 2;
    m_rcTimeAxis = {m_rcLeftAxis.right, timeTop, m_rcRightAxis.left, r.bottom};
    m_rcChart = {m_rcLeftAxis.right, y + 2, m_rcRightAxis.left, timeTop};
    // Keeps the right border line inside the window when there is no right axis.
    if (m_rcChart.right >= r.right)
        m_rcChart.right = r.right - 1;
    // Gives a usable split to the modes for which DrawChartFrame sets none, and replaces one that
    // fell outside after a change of size.
    if (m_nSplitY <= m_rcChart.top || m_nSplitY >= m_rcChart.bottom)
        m_nSplitY = m_rcChart.top + static_cast<int>(m_rcChart.Height() * 0.6);
}

// The steps build on each other: the data first, then the overlays that follow its options, then
// the layout that measures the title text, then the painter, and last the marks, scroll bar and
// cursor, which use what the painter has set.
void CVQWndRealChart_Mini::OnDraw(CDC& dc)
{
    m_bInvalidatePending = false;
    ReadRChartData(true);
    ReadOverlays();
    // In a grid the title and the quote line are shown whatever the settings say, and this must be
    // known before Layout.
    if (m_grid)
        m_RChartSet.showTitle = m_RChartSet.showQuotes = 1;
    // CalcSeries makes the same repair, but it does not run when ReadRChartData finds nothing new.
    if (static_cast<int>(m_RChartSet.subChart) > static_cast<int>(SubChart::RiseRatio))
        m_RChartSet.subChart = SubChart::Volume;
    Layout(dc);
    // Only the window with this id carries the security and the day in its caption. A date before
    // 19700102, as for the live chart, is written as the running day.
    if (GetVQWndID() == KChartWnd::HistoryIntraday && !m_StockHQ.name.empty()) {
        const int date = m_nHistoryDate;
        SetWindowText(date < 19700102 ? Format("%s %s", m_StockHQ.name.view(), Tr("动态"))
                                      : Format(Tr("%s %d年%02d月%d日"), m_StockHQ.name.view(), date / 10000,
                                               date / 100 % 100, date % 100));
    }
    if (m_rcClient.Width() <= 0 || m_rcClient.Height() <= 0)
        return;
    // The painter lives for this statement only; what later steps need is kept in the window.
    Painter(*this, dc).Draw();
    DrawExternData(dc);
    PlaceScrollBar();
    m_ptCursorLast.x = -100;
    if (m_bCursor)
        DrawCursor(dc, m_nCursorIndex, false, m_fCursorPrice);
    else
        m_bCursorInVolume = false;
}

}  // namespace tt::charts
