/*
 * Paints lines into pictures and checks them by their pixels: styles, charts and drawings must
 * look different from one another, candles take the colour of their move, ranges stay finite on
 * few or no bars, and marks drawn twice vanish. Show serves the first check: it paints a line,
 * enters its pixels in a set and copies the picture onto a contact sheet, which TearDown can save.
 * ShowCharts, ShowDrawings and ShowMinutes run in one test on the same chart, so settings left by
 * one reach the next.
 */
#include "BareChart.h"
#include "base/Format.h"
#include "formula/api/Catalogue.h"
#include "formula/api/Signals.h"

namespace tt::chartkernel {
namespace {

using namespace formula;
using K = IndicatorKey;

/// Collects pictures; TRADETERM_CONTACT_SHEET names a PNG file to see them in.
class Painting : public BareChart {
protected:
    void Show(std::string_view name, CVQChartLine& line)
    {
        const CBitmap picture = Paint(line);
        // The set starts with the all-black picture, so a line that paints nothing fails as well.
        // After the first picture its size is 2, hence the - 2 for tile 0; a repeated picture does
        // not enter the set and is laid over the tile before it.
        EXPECT_TRUE(m_seen.insert(Pixels(picture)).second) << name << " looks like an earlier picture, or is empty";
        const int index = static_cast<int>(m_seen.size()) - 2;
        const CPoint at{index % 6 * (kPane.right + 4), index / 6 * (kPane.bottom + 4)};
        CDC dc(m_sheet);
        dc.DrawBitmap(at, picture);
        dc.TextOut(at.x + 2, at.y + 2, name, Color::White);
    }

    void TearDown() override
    {
        // A test that showed nothing leaves the file alone; otherwise its blank sheet could
        // replace the pictures of another test.
        if (const char* file = std::getenv("TRADETERM_CONTACT_SHEET"); file && m_seen.size() > 1) {
            EXPECT_TRUE(m_sheet.Save(file));
        }
    }

    void ShowCharts()
    {
        for (analysisdata& bar : data.bars)
            bar.average = (bar.open + bar.close) / 2;
        store.m_switches.extremeLabels = store.m_switches.gridLines = 1;
        for (const CandleStyle style :
             {CandleStyle::ThreeD, CandleStyle::AveragePrice, CandleStyle::Solid, CandleStyle::Hollow}) {
            store.m_switches.candleStyle = style;
            Show(Format("candles %d", style), *Line(K::KLine));
        }
        const auto candles = Line(K::KLine);
        candles->m_Param[candle_parameter::WidthByVolume].SysTableCellInt(1);
        candles->m_cScaleFlags = kScaleReversed;
        candles->m_ScaleSet.m_cCoordMode = CoordMode::Ratios;
        Show("by volume, reversed, ratios", *candles);
        for (const int kind : {K::Tower, K::PostLine, K::CloseLine, K::PointAndFigure, K::PriceVolume, K::PAV,
                               K::Volume, K::MACD, K::KD, K::SAR, K::Bollinger})
            Show(get_KChartLineSysProperty(kind)->title, *Line(kind));
        // Bars from 290 on now count as simulated. Set after the other charts are painted, since
        // this, the event and the price mark stay in force from here on.
        data.realCount = 290;
        data.events = {{.date = data.bars[270].date, .plan = "10派2"}};
        chart.m_KChartParamSet.exRights = 1;
        store.m_colors.priceLines[price_mark::Last].shown = 1;
        Show("simulated, ex-rights", *Line(K::KLine));
    }

    void ShowDrawings()
    {
        const auto line = Line(K::MACD);
        // Computed here first: Paint calls Calculate again, which without a mark keeps the state,
        // so drawings placed in `calc` by hand survive until Draw.
        Calculate(*line);
        line->m_cLineShown = {};
        line->m_cTextOutputs = 1;
        originalData& calc = line->State().calc;
        const auto show = [&](std::string_view name) {
            // This line goes into each of the pictures and spans the values 0 to 10. ClearDrawings
            // then keeps one group of drawings out of the next picture.
            calc.polyLines.push_back({{{258, 0}, {298, 10}}, {Color::Gray}});
            Show(name, *line);
            calc.ClearDrawings();
        };
        // The remainder keeps its sign and the division drops the fraction: icon -17 goes to bar
        // 277 - 14 = 263 at 5 - 4 = 1, icon 12 to bar 281 at 8.
        for (int icon = -17; icon <= 12; ++icon)
            calc.icons.push_back({277 + icon % 10 * 2, 5.0f + icon / 4, icon, 0, Color::Yellow});
        show("icons");
        for (int bar = 250; bar < kBars; ++bar) {
            const auto wave = static_cast<float>(5 + 4 * std::sin(bar / 4.0));
            set_analysisSignal_Fill(calc, 0, bar, wave, 5, wave > 5 ? Color::Red : Color::Green, wave > 5 ? 1 : 24);
        }
        show("bands");
        calc.stickLines = {{Color::Red, 0, {{260, 1, 8, 10}, {262, 1, 8, 0}}}, {Color::Cyan, 1, {{266, 2, 9, 20}}}};
        calc.stickBars = {{Color::Blue, Color::White, {{272, 1, 8, 25}}}};
        calc.polySticks = {{Color::Red, Color::Yellow, {{{278, 1, 9, 25}, 4}, {{283, 1, 9, 25}, -1}}}};
        calc.vertLines = {{288, {Color::Magenta}}};
        calc.segments = {{285, 292, 2, 3, 1, {Color::Green, 2}}};
        calc.partLines = {{290, 292, {5, 8, 6}, {Color::Yellow}}};
        show("sticks and lines");
        calc.backgroundKind = BackgroundKind::TopToBottom;
        calc.backgroundColors = {0x600000, 0};
        calc.texts = {{265, 0, 8, "文字", {Color::Yellow, 0x000080}}};
        calc.relativeTexts = {{700, 800, 0, "相对", {Color::Cyan}}};
        calc.numbers = {{275, 0, 8, 3.14159f, {.color = Color::White, .style = PackTextStyle(2, false, true)}}};
        for (int kind = 0; kind <= 5; ++kind)
            calc.signals.push_back(
                {.bar = 260 + kind * 6, .price = 4, .text = "信号", .kind = static_cast<SignalKind>(kind)});
        show("texts and signals");
    }

    void ShowMinutes()
    {
        chart.m_KChartParamSet.period = Period::MinuteMap;
        chart.m_KChartStatus.firstItem = 0;
        chart.m_bKLineMode = false;
        data.realCount = kBars;
        data.barWidth = 1;
        data.barGap = 0;
        // Whole bars are replaced, so no field of the sample data remains. i / 150 splits the 300
        // bars into dates 1 and 2, which match the two entries in `days`, with previous closes of
        // 10 and 10.1.
        for (int i = 0; i < kBars; ++i)
            data.bars[i] = {.date = 1 + i / 150,
                            .close = 10 + std::sin(i / 20.0) / 4,
                            .average = 10 + i / 3000.0,
                            .volume = 50.0 + i % 37,
                            .tradeCount = 1 + i / 30};
        data.days = {{1, 100000}, {2, 101000}};
        Show("two days of minutes", *Line(K::MinuteMap));
        const auto curve = [&](int pen) {
            auto line = Line(K::MinuteMap);
            line->m_nLineStyle[pen] = 1;
            line->m_crLine[pen] = Color::Cyan;
            return line;
        };
        chart.m_StockHQ.type = SecurityType::IndexFuture;
        for (int i = 0; i < kBars; ++i)
            data.bars[i].indexAverage = data.bars[i].close + 0.05 + std::cos(i / 15.0) / 20;
        Show("settlement price of a future", *curve(minute_pen::Settlement));
        chart.m_StockHQ.type = SecurityType::Index;
        for (int i = 0; i < kBars; ++i) {
            data.bars[i].advancersAmount = static_cast<float>(std::sin(i / 7.0));
            data.bars[i].declinersAmount = static_cast<float>(data.bars[i].close - 0.1);
        }
        Show("leading and unweighted index", *curve(minute_pen::Leading));
        chart.m_StockHQ.type = SecurityType::AShare;
        const auto volume = Line(K::Volume);
        volume->m_cLineShown = {1};
        volume->m_cLineShown[volume->Definition().lineCount - 1] = 1;
        Show("their volume", *volume);
    }

private:
    std::set<std::vector<COLORREF>> m_seen{std::vector<COLORREF>(kPane.right * kPane.bottom, Color::Black)};
    // The 6 by 7 tiles hold just the 42 pictures shown: 17 styles without NoDraw, 17 charts, 4
    // groups of drawings and 4 of minutes. Another picture needs another row.
    CBitmap m_sheet{CSize{6 * (kPane.right + 4), 7 * (kPane.bottom + 4)}};
};

TEST_F(Painting, EveryStyleChartAndDrawingHasItsOwnLook)
{
    const auto line = Line(K::MACD);
    line->m_cLineShown = {1};
    line->m_crLine[0] = Color::Yellow;
    for (std::uint8_t style = 0; style < 18; ++style) {
        line->m_nLineStyle[0] = style;
        if (style == static_cast<int>(DrawStyle::NoDraw))
            EXPECT_THAT(Pixels(Paint(*line)), testing::Each(Color::Black));
        else
            Show(Format("style %d", style), *line);
    }
    ShowCharts();
    ShowDrawings();
    ShowMinutes();
}

TEST_F(Painting, CandlesTakeTheColourOfTheirMove)
{
    const CandleColors& colors = store.m_colors.candles;
    const double price = data.bars[270].close;
    // Makes bar 270 move from `price` to `close` and samples it halfway up the body. Offset 0 is
    // the middle of the 5-pixel bar, 2 its edge: a hollow rising candle is black inside with a
    // coloured edge, a falling or solid one is filled. The wick reaches 1 either way, beyond a
    // body of 0.8.
    const auto bodyColor = [&](double close, int offset) {
        data.bars[270] = {
            .date = data.bars[270].date, .open = price, .high = price + 1, .low = price - 1, .close = close};
        const auto line = Line(K::KLine);
        const CBitmap picture = Paint(*line);
        return CDC(picture).GetPixel({line->GetXFromItem(270) + offset, line->GetYFromValue((price + close) / 2)});
    };
    EXPECT_EQ(bodyColor(price + 0.8, 0), Color::Black);
    EXPECT_EQ(bodyColor(price + 0.8, 2), colors.rise);
    EXPECT_EQ(bodyColor(price - 0.8, 0), colors.fall);
    EXPECT_EQ(bodyColor(price, 2), colors.flat);
    store.m_switches.candleStyle = CandleStyle::Solid;
    EXPECT_EQ(bodyColor(price + 0.8, 0), colors.rise);
}

TEST_F(Painting, EverySystemIndicatorKeepsAFiniteRangeOnAnyBars)
{
    for (const int count : {kBars, 2, 1, 0}) {
        data.count = data.realCount = count;
        for (const analysis_LineProperty& definition : SystemIndicators()) {
            const auto line = Line(definition.key);
            line->m_cLogScale = count == 2;
            // With one bar the view starts at 50, past the end of the data, and with none there is
            // no bar at all; a usable range must still come out. Two bars are tried on a
            // logarithmic scale.
            chart.m_KChartStatus.firstItem = count == kBars ? 257 : count == 1 ? 50 : 0;
            Paint(*line);
            line->HitTest({100, 100});
            line->GetItemTexts(0);
            const ValueRange range = line->GetValueRange();
            EXPECT_TRUE(IsDrawable(range.top) && IsDrawable(range.bottom) && range.top != range.bottom)
                << definition.key;
        }
    }
}

TEST_F(Painting, TheVolumeProfileAndTheHandlesEraseThemselves)
{
    const auto line = Line(K::KLine);
    const CBitmap picture = Paint(*line);
    const auto clean = Pixels(picture);
    CDC dc(picture);
    // The second pass repeats the same calls on the same picture and has to give back the clean
    // one, so nothing else may be painted in between.
    for (const bool erased : {false, true}) {
        line->DrawVolumeProfile(dc, kPane, 260, 290, Color::Gray);
        line->DrawFocusMarks(dc);
        EXPECT_EQ(Pixels(picture) == clean, erased);
    }
}

}  // namespace
}  // namespace tt::chartkernel
