/*
 * Sets up a chart on sample bars and paints single lines of it into memory pictures, so that rows,
 * values and colours can be checked without a window. The constructor fills the chart's data once;
 * a test then changes `data`, `store` or `chart`, makes a line with Line and runs Calculate or
 * Paint on it.
 */
#pragma once

#include "chartkernel/lines/LineState.h"
#include "support/chart/SampleBars.h"
#include "support/ui/UiTest.h"

namespace tt::chartkernel {

/// A chart with bars but no windows, whose lines paint on a picture.
class BareChart : public test::UiTest {
protected:
    static constexpr int kBars = 300;
    static constexpr CRect kPane{0, 0, 320, 170};

    BareChart()
    {
        market = &test::SampleBars::Install(kBars);
        chart.m_pParamete = &store;
        chart.m_StockHQ = market->Quote();
        data.bars = market->bars;
        data.count = data.realCount = kBars;
        data.barWidth = 5;
        data.barGap = 2;
        // Bars 257 to 299 are in view: 43 bars for 45 places, which at 5 + 2 pixels each take 315
        // of the pane's 320.
        chart.m_KChartStatus.firstItem = 257;
        chart.m_KChartStatus.showItems = 45;
    }

    std::unique_ptr<CVQChartLine> Line(int kind, int lineNo = 0)
    {
        auto line = std::make_unique<CVQChartLine>(chart, 0, lineNo);
        line->SetLineId({kind});
        line->SetDrawRect(kPane);
        return line;
    }

    static ValueRange Calculate(CVQChartLine& line)
    {
        ValueRange range;
        line.Calculate(range);
        return range;
    }

    /// Paints the line on a black picture.
    static CBitmap Paint(CVQChartLine& line)
    {
        CBitmap picture(kPane.Size());
        CDC dc(picture);
        dc.FillSolidRect(kPane, Color::Black);
        Calculate(line);
        line.Draw(dc);
        return picture;
    }

    static std::vector<COLORREF> Pixels(const CBitmap& picture)
    {
        const CDC dc(picture);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kPane.bottom; ++y) {
            for (int x = 0; x < kPane.right; ++x)
                pixels.push_back(dc.GetPixel({x, y}));
        }
        return pixels;
    }

    test::SampleBars* market;
    CVQChartParamete store{kLookDos};
    CVQWndPLXBaseChart chart;
    // Refers into chart, so it has to be declared after it.
    VQPRICE_KCHARTCTRL& data = chart.m_KChartCtrl;
};

}  // namespace tt::chartkernel
