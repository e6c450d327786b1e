/*
 * Paints the window of figures for a selected range of chart bars. OnDraw fills the background and
 * the frame, then builds a Painter for that one drawing if there is a selection. Its sections go
 * downwards in a fixed order, joined by m_y: the header sets it, and DrawColumns draws from it and
 * moves it on. Program outputs and money flow are kept in the window and are shown as values just
 * when they belong to the current selection.
 */
#include "chartkernel/api/BaseChart.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/kline/PriceText.h"
#include "charts/analysis/kline/companions/RangeFigures.h"
#include "charts/analysis/kline/companions/Statistics.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/DC.h"

#include <cmath>

namespace tt::charts {

using namespace chartkernel;

namespace {

constexpr int kRowsPerColumn = 6;
constexpr int kMargin = 6;
constexpr int kInstitutionEdition = 0x300000D;

/// Spreads are stored this much too high, so that they stay positive.
double PriceOffsetOf(const stock_hq& quote)
{
    // The mask drops the lowest bit, so types 0x7E and 0x7F both count as spreads.
    return (quote.type & 0xFE) == 0x7E ? 5000 : 0;
}

// Divides by the size of `whole`, so the sign follows `part` even where the base is negative: a
// spread going from -10 to 10 gives 20 * 100 / 10, or 200.00%. A zero base gives kNoFigure.
std::string PercentText(double part, double whole)
{
    return whole != 0 ? Format("%4.2f%%", part * 100 / std::abs(whole)) : std::string(kNoFigure);
}

std::string IfPositive(double value, std::string text)
{
    return value > 0 ? std::move(text) : std::string(kNoFigure);
}

}  // namespace

/// Draws the sections from the top down.
class CVQWndKChartStatistics::Painter {
public:
    Painter(CVQWndKChartStatistics& window, CDC dc, const Selection& selection)
        : m_window(window), m_chart(*window.m_pChart), m_dc(std::move(dc)), m_selection(selection)
    {
    }

    // DrawHeader has to come first: it sets m_y outright, whereas the later sections add to it.
    void Draw()
    {
        DrawHeader();
        if (m_settings.statActive == StatMode::ValueBox)
            DrawBand();
        DrawFigures();
        if (m_window.m_program)
            DrawProgram(*m_window.m_program);
        if (m_window.HasMoneyFlow())
            DrawMoneyFlow();
    }

private:
    struct Item {
        std::string label;
        std::string value;
        COLORREF color;
    };

    COLORREF ColorOf(double change) const
    {
        return change > 0 ? m_colors.up : change < 0 ? m_colors.down : m_colors.flat;
    }
    bool IsHongKong() const { return m_quote.market.view() == "HK" && m_data.decimals > 0; }
    // The test is on the stored price, before the offset is taken off. A spread of -12, stored as
    // 4988, is therefore printed as a negative price, while a stored 0 means no price.
    std::string Price(double price) const { return IfPositive(price, PriceText(price - m_offset, m_quote.decimals)); }

    std::string Stamp(int item) const
    {
        const analysisdata& bar = m_data.Bar(item);
        if (IsDayBased(m_settings.period))
            return Format("%04ld.%02ld.%02ld", bar.date / 10000, bar.date / 100 % 100, bar.date % 100);
        // The remainder cuts off the century, and the time counts seconds since midnight: 20240315
        // with 34200 gives 240315-09:30.
        return Format("%06ld-%02d:%02d", bar.date % 1000000, bar.time / 3600, bar.time / 60 % 60);
    }

    static std::string Turnover(const RangeTotals& totals)
    {
        return Format("%4.2f%% (%4.2f%%)", totals.turnover, totals.turnover / std::max(totals.Count(), 1));
    }

    void EndSection()
    {
        m_dc.Line({0, m_y + 1}, {m_window.GetClientRect().right, m_y + 1}, {m_colors.line});
        m_y += 5;
    }

    /// Draws columns of `rows` items, each as wide as it needs to be.
    void DrawColumns(std::span<const Item> items, std::size_t rows)
    {
        const int pitch = std::max(m_labelFont.Height(), m_valueFont.Height()) + 2;
        int left = kMargin;
        for (std::size_t begin = 0; begin < items.size(); begin += rows) {
            // The last column may be short: 15 items in rows of 6 make columns of 6, 6 and 3.
            // `rows` must be above 0 unless there are no items, or the loop would not advance.
            const auto column = items.subspan(begin, std::min(rows, items.size() - begin));
            int labelWidth = 0, valueWidth = 0;
            for (const Item& item : column) {
                labelWidth = std::max(labelWidth, m_labelFont.TextWidth(Tr(item.label, TextGroup::KLineFields)));
                valueWidth = std::max(valueWidth, m_valueFont.TextWidth(item.value));
            }
            int y = m_y;
            for (const Item& item : column) {
                const std::string label = Tr(item.label, TextGroup::KLineFields);
                m_dc.SelectObject(m_labelFont);
                // Right-aligns the label against its value. TextWidth measures in the selected
                // font, so the label font has to be selected by now.
                m_dc.TextOut(left + labelWidth - m_dc.TextWidth(label), y, label, m_colors.label);
                m_dc.SelectObject(m_valueFont);
                m_dc.TextOut(left + labelWidth, y, item.value, item.color);
                y += pitch;
            }
            left += labelWidth + valueWidth + kMargin;
        }
        m_y += static_cast<int>(rows) * pitch;
        EndSection();
    }

    void DrawHeader()
    {
        constexpr int kSpinWidth = 20;
        m_dc.SelectObject(m_valueFont);
        m_dc.SetTextColor(m_colors.text);
        const int height = m_dc.TextHeight();
        int x = kMargin;
        // Prints the stamp and places the window's spin control right after it. `x` is captured by
        // reference, so the second end starts where the first one stopped.
        const auto drawEnd = [&](int item, CWnd& spin) {
            x += m_dc.TextOut(x, 5, Stamp(item)) + 1;
            spin.MoveWindow({x, 3, x + kSpinWidth, height + 7});
            x += kSpinWidth + 2;
        };
        drawEnd(m_selection.first, *m_window.m_spins[0]);
        x += m_dc.TextOut(x, 5, "=>") + 4;
        drawEnd(m_selection.last, *m_window.m_spins[1]);
        // Both ends belong to the range: bars 10 to 14 make 5.
        m_dc.TextOut(x, 5, Format(Tr("共:%d", TextGroup::KLineFields), m_selection.last - m_selection.first + 1));
        m_y = height + 7;
        EndSection();
    }

    void DrawBand()
    {
        const auto [bottom, top] = std::minmax(m_settings.statValue1, m_settings.statValue2);
        const RangeTotals band =
            CalcBandTotals(m_data.Bars(), m_data.capital, m_selection.first, m_selection.last, bottom, top);
        const int bars = std::max(band.Count(), 1);
        // The rise is measured from the lower edge and the fall from the upper: 10 and 12 give
        // 20.00% and -16.67%. Amounts count in ten thousands and volumes in hundreds, which leaves
        // a factor of 100 for the average: an amount of 500 over a volume of 2000 gives 25.000.
        const Item items[] = {
            {"最高:", Price(top), m_colors.up},
            {"最低:", Price(bottom), m_colors.down},
            {"差值:", PriceText(top - bottom, m_quote.decimals), m_colors.up},
            {"升幅:", PercentText(top - bottom, bottom - m_offset), m_colors.up},
            {"降幅:", PercentText(bottom - top, top - m_offset), m_colors.down},
            {"  均价:", m_offset == 0 && band.volume > 0 ? Format("%6.3f", band.amount * 100 / band.volume) : "---",
             m_colors.text},
            {"成交量:", IsHongKong() ? UnitText(band.volume) : Format("%1.0f (%1.0f)", band.volume, band.volume / bars),
             m_colors.volume},
            {"换手率:", Turnover(band), m_colors.text},
            {"  金额:", Amount(band, Format("%4.2f亿 (%1.0f)", band.amount / 1e4, band.amount / bars)),
             m_colors.amount},
            {"涨跌平:", Format("%d/%d/%d", band.rises, band.falls, band.unchanged), m_colors.text},
        };
        DrawColumns(items, std::size(items) / 2);
    }

    std::string Amount(const RangeTotals& totals, std::string mainland) const
    {
        return IsHongKong() ? UnitText(totals.amount * 1e4) : IfPositive(totals.amount, std::move(mainland));
    }

    void DrawFigures()
    {
        const RangeFigures range = CalcRangeFigures(m_data.Bars(), m_data.capital, m_selection.first, m_selection.last);
        const auto priceItem = [&](const char* label, double price) {
            return Item{label, Price(price), ColorOf(price - range.reference)};
        };
        const double change = range.close - range.reference;
        // An unchanged close takes the text colour here, not the flat one that ColorOf would give.
        const COLORREF changeColor = change == 0 ? m_colors.text : ColorOf(change);
        const std::string volume = Format("%4.2f亿 (%1.0f)", range.volume / 1e6, range.volume / range.Count());
        const Item items[] = {
            priceItem("前收:", range.reference),
            priceItem("开盘:", range.open),
            priceItem("最高:", range.high),
            priceItem("最低:", range.low),
            priceItem("收盘:", range.close),
            {"均价:", IfPositive(range.average, Format("%4.3f", range.average - m_offset)),
             ColorOf(range.average - range.reference)},
            {"升跌:", IfPositive(range.close, ChangeText(range.close, range.reference, m_quote.decimals)), changeColor},
            {"涨幅:", IfPositive(range.close, PercentText(change, range.reference - m_offset)), changeColor},
            {"振幅:", IfPositive(range.low, PercentText(range.high - range.low, range.low)), m_colors.text},
            {"金额:", Amount(range, Format("%4.2f亿", range.amount / 1e4)), m_colors.amount},
            {"成交:", IsHongKong() ? UnitText(range.volume) : IfPositive(range.volume, volume), m_colors.volume},
            {"换手:", IfPositive(range.turnover, Turnover(range)), m_colors.text},
            {"涨:", Format("%d", range.rises), m_colors.up},
            {"跌:", Format("%d", range.falls), m_colors.down},
            {"平:", Format("%d", range.unchanged), m_colors.flat},
        };
        DrawColumns(items, kRowsPerColumn);
    }

    void DrawProgram(const formula::store::ColumnsInfo& program)
    {
        DrawColumns({{Item{program.name, {}, m_colors.text}}}, 1);
        if (!m_window.m_showExtended)
            return;
        const auto& outputs = m_window.m_outputs;
        // Outputs calculated for another selection are not shown against this one; kNoFigure
        // stands in until m_calculated catches up.
        const bool current = m_window.m_calculated == m_selection;
        std::vector<Item> items;
        for (const formula::store::ColumnInfo& column : program.columns) {
            // One item is added per pass, so items.size() is the index of the column at hand, and
            // columns beyond the outputs get no value.
            const std::optional<double> value =
                current && items.size() < outputs.size() ? outputs[items.size()] : std::nullopt;
            // Negative decimals mean that the quote's own are used; larger ones are cut to 4.
            const int decimals = column.decimals < 0 ? m_quote.decimals : std::min(column.decimals, 4);
            items.push_back(
                {column.caption + ":", value ? PriceText(*value, decimals) : std::string(kNoFigure), m_colors.volume});
        }
        if (current && outputs.empty())
            items = {{" 计算失败(执行错误)", {}, m_colors.text}};
        // Rounds up, so that two columns suffice: 5 items give columns of 3 and 2. Without items
        // there are no rows, and just the closing line is drawn.
        DrawColumns(items, (items.size() + 1) / 2);
    }

    void DrawMoneyFlow()
    {
        const bool institutions = GetKrvOEM_Information() == kInstitutionEdition;
        const char* const labels[] = {"散户净流入(万):", "中户净流入(万):",
                                      "大户净流入(万):", institutions ? "机构净流入(万)" : "特大净流入(万):",
                                      "主力净流入(万):", "主力净强度(％):"};
        // The answer has to be for this selection, as m_flow may still hold that of another one.
        const bool answered = m_window.m_flow && m_window.m_requested == m_selection;
        // Without an answer, an empty MoneyFlow still runs through the loop, so the labels and the
        // height stay while the values are blank.
        const auto net = CalcNetInflows(answered ? *m_window.m_flow : formula::server::MoneyFlow{}, institutions);
        std::vector<Item> items;
        for (const double value : net) {
            const std::string_view format = items.size() + 1 < net.size() ? "%8.0f" : "%8.3f";
            const std::string text = std::abs(value) > 0.0001 ? Format(format, value) : "   ---  ";
            items.push_back({labels[items.size()], answered ? text : "", ColorOf(value)});
        }
        DrawColumns(items, items.size());
    }

    CVQWndKChartStatistics& m_window;
    const CVQWndPLXBaseChart& m_chart;
    CDC m_dc;
    Selection m_selection;
    // Members are initialised in the order of their declaration, so these have to stay below
    // m_chart, and m_offset below m_quote.
    const VQPRICE_KCHARTCTRL& m_data = m_chart.m_KChartCtrl;
    const VQPRICE_KCHARTPARAMSET& m_settings = m_chart.m_KChartParamSet;
    const VQKCHARTDATA_COLOR& m_colors = m_chart.m_KDataColor2;
    const stock_hq& m_quote = *m_chart.m_pStockHQ;
    const CFont m_labelFont = m_chart.m_KDataFont2.label.Font();
    const CFont m_valueFont = m_chart.m_KDataFont2.value.Font();
    const double m_offset = PriceOffsetOf(m_quote);
    int m_y = 0;
};

// Without a chart the default colours still give a background and a frame. A negative first bar
// means no selection and skips the Painter, which dereferences the chart. The clipping keeps its
// text off the frame.
void CVQWndKChartStatistics::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    const VQKCHARTDATA_COLOR colors = m_pChart ? m_pChart->m_KDataColor2 : VQKCHARTDATA_COLOR::Defaults();
    dc.FillSolidRect(client, colors.back1);
    dc.FrameRect(client, colors.line);
    if (const Selection selection = CurrentSelection(); selection.first >= 0)
        Painter(*this, dc.Clipped(client.Deflated(1, 1)), selection).Draw();
}

}  // namespace tt::charts
