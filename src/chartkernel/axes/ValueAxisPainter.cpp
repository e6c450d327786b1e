#include "chartkernel/axes/ValueAxisPainter.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/axes/CursorBox.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/quoteengine/History.h"

#include <ranges>

namespace tt::chartkernel {
namespace {

using formula::IndicatorKey;

constexpr int kMajorTick = 5;
constexpr int kMinorTick = 3;
constexpr int kLabelInset = 6;
/// Keeps a price that lies on a step from being rounded down.
constexpr double kRoundingHelp = 0.000005;
constexpr double kLeastPrice = 0.0001;

struct Label {
    std::string text;
    COLORREF color = 0;
};

/// An indicator's value; large ones lose decimals.
std::string IndicatorText(const CVQChartLine& line, double value)
{
    const int precision = line.Definition().precision;
    if (precision == formula::kPriceDecimals)
        return line.FormatValue(value);
    const double size = std::abs(value);
    const int most = size > 999999 ? 0 : size > 9999 ? 1 : size > 999 ? 2 : 4;
    constexpr std::array kFormats{"%1.0f", "%3.1f", "%4.2f", "%5.3f", "%6.4f"};
    return Format(kFormats[std::min(precision >= 0 && precision <= 4 ? precision : 2, most)], value);
}

class AxisPainter {
public:
    AxisPainter(CDC& dc, const CRect& rect, const CVQWndChartLine& pane, AxisSide side)
        : m_dc(dc), m_rect(rect), m_pane(pane), m_chart(pane.Chart()), m_line(*pane.GetMainLine()),
          m_store(*m_chart.m_pParamete), m_colors(m_store.m_colors), m_isLeft(side == AxisSide::Left),
          m_bothShown(m_chart.m_KChartParamSet.showLeftScale && m_chart.m_KChartParamSet.showRightScale)
    {
        m_dc.SelectObject(m_store.m_fonts.valueAxis.Font());
        m_height = m_dc.TextHeight();
    }

    AxisSpots Paint()
    {
        if (m_line.Kind() == IndicatorKey::PointAndFigure || m_line.Kind() == IndicatorKey::PriceVolume) {
            PaintPlainPrices();
        } else if (HasMinuteScale(m_line)) {
            PaintMinuteScale(m_line, 0);
            PaintMinuteTags();
        } else if (HasPriceScale()) {
            PaintPriceScale();
            PaintPriceTags();
        } else {
            PaintIndicatorScale();
        }
        PaintCursorLabel();
        return std::move(m_spots);
    }

private:
    bool HasPriceScale() const
    {
        return m_line.Kind() != IndicatorKey::VolumeComparison &&
               m_line.Definition().precision == formula::kPriceDecimals;
    }

    /// Whether this is the one of two axes that shows a price line's percentages.
    bool ShowsPercent(const CVQChartLine& line) const { return m_isLeft == (line.m_ScaleSet.swapAxes != 0); }

    double Bias(const CVQChartLine& line) const
    {
        const stock_hq& quote = line.m_bMinuteSubPane ? line.ComparedQuote() : *m_chart.m_pStockHQ;
        return HasPriceBias(quote.type) ? kPriceBias : 0;
    }

    COLORREF SignColor(double change) const
    {
        if (std::abs(change) < kLeastPrice / 2)
            return m_colors.candles.flat;
        return change > 0 ? m_colors.candles.rise : m_colors.candles.fall;
    }

    std::string PriceText(const CVQChartLine& line, double price) const
    {
        return Format(line.PriceFormat(), price + kRoundingHelp - Bias(line));
    }

    /// A spread has no percentages: it shows the difference.
    std::string ChangeText(const CVQChartLine& line, double price) const
    {
        const double base = line.GetBasePrice();
        if (Bias(line) != 0)
            return Format("%4.2f", price - base);
        return base != 0 ? Format("%+4.2f%%", (price + kRoundingHelp - base) / std::abs(base) * 100) : "";
    }

    void Tick(int y, int length)
    {
        const int from = m_isLeft ? m_rect.right - length : m_rect.left;
        m_dc.Line({from, y}, {from + length, y}, {m_colors.frame});
    }

    /// Writes against the pane's side, closer to it when the text would not fit.
    void Write(int top, const Label& label)
    {
        const int width = m_dc.TextWidth(label.text);
        const int inset = std::clamp(m_rect.Width() - width, 1, kLabelInset);
        m_dc.TextOut(m_isLeft ? m_rect.right - inset - width : m_rect.left + inset, top, label.text, label.color);
    }

    /// Ticks every grid line, and calls `label` for those whose text of `rows` rows lies wholly between `top` and
    /// `bottom` and clear of the others.
    template <class WriteLabel>
    void ForEachLabel(int rows, int top, int bottom, WriteLabel label)
    {
        CRect taken;
        for (const GridLine& grid : m_line.Grid().lines) {
            Tick(grid.y, kMajorTick);
            // The rows of a label overlap by one pixel, as `PaintPriceScale` writes them.
            const CRect room = CRect::At({0, grid.y - m_height / 2}, {1, rows * m_height - (rows - 1)});
            if (room.top <= top + 1 || room.bottom > bottom || room.Intersects(taken))
                continue;
            taken = room.Inflated(0, 2);
            label(grid, room.top);
        }
    }

    void PaintMinorTicks(double start, double step)
    {
        constexpr int kMostTicks = 1200;
        const ValueRange range = m_line.GetValueRange();
        const auto [low, high] = std::minmax(range.bottom, range.top);
        step = std::abs(step);
        if (!(step > 0) || (high - low) / step > std::min(kMostTicks, m_rect.Height() / 2))
            return;
        const double first = start + std::ceil((low - start) / step) * step;
        for (int count = 0; count < kMostTicks && first + count * step <= high; ++count)
            Tick(m_line.GetYFromValue(first + count * step, ValueUnits::Scale), kMinorTick);
    }

    void PaintPlainPrices()
    {
        ForEachLabel(1, m_rect.top, m_rect.bottom, [&](const GridLine& grid, int top) {
            if (grid.value >= 0)
                Write(top, {PriceText(m_line, grid.value), m_colors.axisText});
        });
        PaintMinorTicks(m_line.Grid().start, m_line.Grid().step / 5);
    }

    void PaintPriceScale()
    {
        const CoordMode mode = m_line.m_ScaleSet.m_cCoordMode;
        const bool twoRows = !m_bothShown && m_line.m_ScaleSet.HasSecondLabel();
        const bool percentOnly = m_bothShown && ShowsPercent(m_line);
        const bool datedBase =
            (twoRows || percentOnly) && (mode == CoordMode::Automatic || mode == CoordMode::Percentage);
        const int labelsTop = datedBase ? BaseDateBox().bottom : m_rect.top;
        const int labelsBottom = m_line.IsLogScale() ? LogMark().top : m_rect.bottom;
        ForEachLabel(twoRows ? 2 : 1, labelsTop, labelsBottom, [&](const GridLine& grid, int top) {
            const double price = mode == CoordMode::Percentage ? m_line.GetValueFromY(grid.y) : grid.value;
            const bool ownLabel = mode >= CoordMode::Percentage;
            const std::string percent = ownLabel ? Format("%4.2f%%", grid.label) : ChangeText(m_line, price);
            const COLORREF color = m_isLeft || ownLabel ? m_colors.axisText : SignColor(price - m_line.GetBasePrice());
            Write(top, {percentOnly ? percent : TrimTrailingZeros(PriceText(m_line, price)), color});
            if (twoRows)
                Write(top + m_height - 1, {percent, color});
        });
        if (mode == CoordMode::Automatic)
            PaintMinorTicks(m_line.Grid().start, m_line.Grid().step / 5);
        if (datedBase)
            PaintBaseDate();
        if (m_line.IsLogScale()) {
            const CRect mark = LogMark();
            m_dc.FillSolidRect(mark, m_colors.axisBack.bottom);
            m_dc.DrawText("Log", mark, m_isLeft ? DT_CELL_LEFT : DT_CELL_RIGHT, m_colors.axisText);
        }
    }

    CRect BaseDateBox() const { return m_rect.Deflated(1, 0).CutTop(m_height + 3); }
    CRect LogMark() const { return m_rect.Deflated(3, 3).CutBottom(m_height); }

    void PaintBaseDate()
    {
        const CRect box = BaseDateBox();
        m_dc.FillSolidRect(box, m_colors.axisBack.top);
        m_dc.Line({m_rect.left, box.bottom}, {m_rect.right, box.bottom}, {m_colors.frame});
        m_dc.TextOut(box.left + 1, box.top + 2, ShortDateText(m_line.GetValueRange().baseDate), m_colors.axisText);
        m_spots.baseDateBox = box;
    }

    void PaintTag(int top, int mark, std::string_view text, std::string tip)
    {
        const CRect tag{m_rect.left + (m_isLeft ? 1 : 2), top, m_rect.right - (m_isLeft ? 2 : 1), top + m_height};
        m_dc.FillSolidRect(tag, m_colors.priceLines[mark].color);
        m_dc.DrawText(text, tag.Deflated(0, 0, 2, 0), DT_CELL_RIGHT, m_colors.priceTagText[mark]);
        m_spots.tags.push_back({tag, std::move(tip)});
    }

    void PaintPriceTag(int mark, double price, std::string_view sign, std::string_view caption)
    {
        if (!m_colors.priceTagShown[mark] || price <= kLeastPrice)
            return;
        const std::string value = m_line.FormatValue(price);
        const std::string signedValue = Format("%s:%s", GetVFCLanguageString(TextGroup::Words, sign), value);
        PaintTag(m_line.GetYFromValue(price) - m_height / 2, mark,
                 m_dc.TextWidth(signedValue) + 5 <= m_rect.Width() ? signedValue : value,
                 Format("%s%s", caption, value));
    }

    void PaintPriceTags()
    {
        if (!m_line.IsPriceLine())
            return;
        const auto& ctrl = m_chart.m_KChartCtrl;
        const auto translated = [](std::string_view text) { return GetVFCLanguageString(TextGroup::Words, text); };
        const bool adjusted = static_cast<ExRightsMode>(ctrl.paramSet->exRights) == ExRightsMode::Forward;
        PaintPriceTag(price_mark::Issue, ctrl.quote->price(Field::IssuePrice), "发",
                      translated(adjusted ? "发行价(Q):" : "发行价:"));
        int mark = price_mark::Rights1;
        for (const BaseData_FP& event : ctrl.events | std::views::reverse) {
            if (mark > price_mark::Rights3)
                break;
            const double price = GetVQ_fpfa_from_FPFA(event.plan).rightsPrice;
            if (price <= 0)
                continue;
            const bool isRights = ContainsText(event.plan, "配");
            PaintPriceTag(mark++, price, isRights ? "配" : "增",
                          Format("%s %s:%s", ShortDateText(event.date), translated(isRights ? "配股价" : "增发价"),
                                 adjusted ? "(Q)" : ""));
        }
        PaintPriceTag(price_mark::Last, ctrl.Bar(ctrl.count - 1).close, "现", translated("现价:"));
    }

    /// `offset` is where the line's pane begins, seen from this axis.
    void PaintMinuteScale(const CVQChartLine& line, int offset)
    {
        for (const GridLine& grid : line.Grid().lines) {
            const int top = std::max(grid.y - m_height / 2, 0) + offset;
            Tick(grid.y + offset, kMajorTick);
            Write(top,
                  {ShowsPercent(line) && Bias(line) == 0 ? ChangeText(line, grid.value) : PriceText(line, grid.value),
                   SignColor(grid.value - line.GetBasePrice())});
        }
    }

    void PaintMinuteTags()
    {
        const auto bars = m_line.Bars();
        const double price = bars.empty() ? 0 : bars.back().close;
        if (m_isLeft || price <= kLeastPrice)
            return;
        const bool withPrice = m_colors.priceTagShown[price_mark::Last];
        const bool withChange = m_colors.priceTagShown[price_mark::Change];
        const int y = m_line.GetYFromValue(price);
        const std::string priceText = PriceText(m_line, price), changeText = ChangeText(m_line, price);
        if (withPrice)
            PaintTag(y - (withChange ? m_height : m_height / 2), price_mark::Last, priceText, priceText);
        if (withChange)
            PaintTag(y - (withPrice ? 0 : m_height / 2), price_mark::Change, changeText, changeText);
    }

    /// What the right one of two axes shows in place of an indicator's own value: that of a line with a scale of its
    /// own, or the distance from the centre.
    std::optional<Label> SecondScaleLabel(int y) const
    {
        if (m_isLeft || !m_bothShown)
            return {};
        for (const auto& line : m_pane.GetLineList() | std::views::drop(1)) {
            if ((line->m_nChartParamResult & line_option::OwnScale) && line->HasOutput())
                return Label{IndicatorText(*line, line->GetValueFromY(y)), line->m_crLine[0]};
        }
        const double value = m_line.GetValueFromY(y);
        if (const int output = m_line.SubScaleLine(); output >= 0)
            return Label{Format("%4.2f", m_line.ConvertScaleValue(true, value)), m_line.m_crLine[output]};
        const ValueGrid& grid = m_line.Grid();
        if (grid.kind != ValueGrid::Kind::Centered || grid.center == 0)
            return {};
        const auto percentOf = [&](double at) { return (at - grid.center) * 100 / std::abs(grid.center); };
        const double widest = std::abs(percentOf(m_line.GetValueRange().top));
        if (y == m_line.GetYFromValue(grid.center))
            return Label{"0%", m_colors.candles.flat};
        return Label{Format(widest > 100  ? "%1.0f%%"
                            : widest > 10 ? "%3.1f%%"
                                          : "%4.2f%%",
                            percentOf(value)),
                     SignColor(percentOf(value))};
    }

    void PaintIndicatorScale()
    {
        // The lowest label of an intraday price pane reaches down into the pane below it.
        if (const CVQWndChartLine* above = m_pane.GetDataWnd();
            above && above->IsWindowVisible() && above->GetMainLine() && HasMinuteScale(*above->GetMainLine()))
            PaintMinuteScale(*above->GetMainLine(), above->MapPoint({}, m_pane).y);

        const ValueGrid& grid = m_line.Grid();
        const bool divided = grid.labelDivisor > 1;
        const int divisorTop = m_rect.bottom - m_height - 2;
        ForEachLabel(1, m_rect.top, divided ? divisorTop : m_rect.bottom, [&](const GridLine& level, int top) {
            const std::string text =
                TrimTrailingZeros(IndicatorText(m_line, level.value / std::max(grid.labelDivisor, 1)));
            Write(top, SecondScaleLabel(level.y).value_or(
                           Label{m_line.IsPercentScale() ? text + '%' : text, m_colors.axisText}));
        });
        if (divided)
            Write(divisorTop, {Format("x%d", grid.labelDivisor), m_colors.axisText});
        const ValueRange range = m_line.GetValueRange();
        if (grid.kind == ValueGrid::Kind::FiveLevel)
            PaintMinorTicks(range.bottom, (range.top - range.bottom) / 10);
        else if (grid.kind == ValueGrid::Kind::Stepped)
            PaintMinorTicks(grid.start, grid.step / 5);
    }

    std::vector<std::string> CursorTexts(double value, int y) const
    {
        if (!HasPriceScale() && !HasMinuteScale(m_line)) {
            const auto second = SecondScaleLabel(y);
            return {second ? second->text : IndicatorText(m_line, value)};
        }
        const ValueRange range = m_line.GetValueRange();
        const std::string percent = m_line.m_ScaleSet.m_cCoordMode == CoordMode::Ratios && range.top != range.bottom
                                        ? Format("%4.2f%%", (value - range.bottom) * 100 / (range.top - range.bottom))
                                        : ChangeText(m_line, value);
        if (m_bothShown && ShowsPercent(m_line))
            return {percent};
        if (!m_bothShown && m_line.m_ScaleSet.HasSecondLabel())
            return {PriceText(m_line, value), percent};
        return {PriceText(m_line, value)};
    }

    void PaintCursorLabel()
    {
        const auto& view = m_chart.m_KChartStatus;
        const int x = m_line.GetXFromItem(view.cursorItem);
        const CRect& area = m_pane.ChartRect();
        if (!view.IsCursorShown() || view.cursorPane != m_pane.PaneNumber() || x <= area.left || x >= area.right)
            return;
        m_dc.SelectObject(m_store.m_fonts.cursorValue.Font());
        const int height = m_dc.TextHeight();
        const int y = m_line.GetYFromValue(view.cursorValue);
        const auto texts = CursorTexts(view.cursorValue, y);
        const int boxHeight = static_cast<int>(texts.size()) * height + 4;
        int top = std::clamp(y - height / 2 - 2, 0, std::max(m_rect.bottom - boxHeight, 0));
        PaintCursorBox(m_dc, {m_rect.left + 1, top, m_rect.right - 1, top + boxHeight}, m_colors);
        for (const std::string& text : texts) {
            Write(top + 2, {text, m_colors.cursorText});
            top += height;
        }
    }

    CDC& m_dc;
    CRect m_rect;
    const CVQWndChartLine& m_pane;
    const CVQWndPLXBaseChart& m_chart;
    const CVQChartLine& m_line;
    const CVQChartParamete& m_store;
    const VQPRICE_KCHARTCOLOR& m_colors;
    bool m_isLeft;
    bool m_bothShown;
    int m_height = 0;
    AxisSpots m_spots;
};

}  // namespace

AxisSpots PaintValueAxis(CDC& dc, const CRect& rect, const CVQWndChartLine& pane, AxisSide side)
{
    const CVQWndPLXBaseChart& chart = pane.Chart();
    const VQPRICE_KCHARTCOLOR& colors = chart.m_pParamete->m_colors;
    const int border = colors.frameWidth >= 1 && colors.frameWidth <= 3 ? colors.frameWidth : 1;
    CVQDraw::draw_GradientFillNS(dc, rect, colors.axisBack.top, colors.axisBack.bottom);
    dc.FillSolidRect(side == AxisSide::Left ? CRect(rect).CutRight(border) : CRect(rect).CutLeft(border), colors.frame);
    if (!pane.GetMainLine() || chart.m_KChartCtrl.bars.empty())
        return {};
    if (chart.m_bKLineMode && !chart.m_bMultiMap && chart.m_KChartParamSet.chartLineCount > 1 &&
        chart.m_KChartStatus.cursorPane == pane.PaneNumber())
        dc.FrameRect(rect, colors.frame);
    return AxisPainter(dc, rect, pane, side).Paint();
}

bool HasMinuteScale(const CVQChartLine& line)
{
    return line.Kind() == IndicatorKey::MinuteMap ||
           (line.Kind() == IndicatorKey::PriceComparison && line.m_bMinuteSubPane);
}

std::string TrimTrailingZeros(std::string text)
{
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.ends_with('.'))
            text.pop_back();
    }
    return text;
}

}  // namespace tt::chartkernel
