/*
 * Finds what lies under the mouse in a pane and draws the tip for it. HitTest comes first and
 * stores the line's index, the item and the signal text, from which Draw later builds its rows.
 * The mark of a drawing goes before the lines and is handed on as plain text, with nothing drawn.
 * Candle-like lines get a fixed set of figures, other lines their name and values.
 */
#include "chartkernel/panes/PaneTip.h"

#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/axes/TimeScale.h"
#include "chartkernel/panes/LineTexts.h"
#include "chartkernel/tools/ChartDrawings.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::chartkernel {
namespace {

using formula::IndicatorKey;
using Rows = std::vector<LineTexts::Value>;

constexpr int kMargin = 4;
constexpr int kArrowRoom = 10;

// An index is divided by its own unit, whatever its market. Outside Hong Kong the size is shown as
// a whole number. For Hong Kong, an amount of 250 times the factor 1e4 is 2.5e6 and shows as
// 2.50M.
std::string SizeText(const stock_hq& quote, double size, double indexUnit, double hongKongFactor)
{
    if (IsIndex(quote.type))
        return Format("%4.2f%s", size / indexUnit, GetVFCLanguageString(TextGroup::KLineFields, "亿"));
    if (quote.market != "HK")
        return Format("%1.0f", size);
    size *= hongKongFactor;
    // The units run from large to small and the first that fits wins; a size below 1000 falls
    // through to the whole number.
    for (const auto& [unit, format] : {std::pair{1e9, "%4.2fG"}, {1e6, "%4.2fM"}, {1e3, "%4.2fK"}}) {
        if (size >= unit)
            return Format(format, size / unit);
    }
    return Format("%1.0f", size);
}

Rows CandleRows(const CVQChartLine& line, int item)
{
    const auto& ctrl = line.Chart().m_KChartCtrl;
    const analysisdata& bar = ctrl.Bar(item);
    const double before = ctrl.Bar(item - 1).close;
    // The change is divided by the absolute previous close, so its sign follows the move even for
    // negative prices: from -2 to -1 gives +50%. A previous close of 0 gives dashes. The labels
    // are also the keys for the translated texts.
    const std::pair<std::string_view, std::string> figures[] = {
        {"开盘", line.FormatValue(bar.open)},
        {"最高", line.FormatValue(bar.high)},
        {"最低", line.FormatValue(bar.low)},
        {"收盘", line.FormatValue(bar.close)},
        {"涨幅", before != 0 ? Format("%4.2f%%", (bar.close - before) * 100 / std::abs(before)) : "------"},
        {"成交", SizeText(*ctrl.quote, bar.volume, 1e6, 1)},
        {"金额", SizeText(*ctrl.quote, bar.amount, 1e4, 1e4)},
        {"换手", Format("%4.2f%%", ctrl.Capital(item).turnoverBase)},
    };
    Rows rows;
    for (const auto& [label, value] : figures)
        rows.push_back({Format("%s:%s", GetVFCLanguageString(TextGroup::KLineFields, label), value),
                        line.Store().m_colors.tipText});
    return rows;
}

Rows IndicatorRows(const CVQChartLine& line, int item, const std::string& signalText)
{
    // The name and parameters head the tip, then come the lines of the signal text, then the
    // values with their own colours and trends.
    LineTexts texts = DescribeLine(line, item);
    const COLORREF color = line.Store().m_colors.tipText;
    Rows rows{{texts.name + texts.parameters, color}};
    for (const std::string_view row : Split(signalText, "\r\n"))
        rows.push_back({std::string(row), color});
    std::ranges::move(texts.values, std::back_inserter(rows));
    return rows;
}

}  // namespace

TipHit PaneTip::HitTest(CPoint point)
{
    const std::string markText = m_pane.Chart().Drawings().TipAt(m_pane.PaneNumber(), point);
    // The new text is stored even when it is empty, so leaving a mark and coming back counts as a
    // new hit.
    const bool sameMark = markText == std::exchange(m_markText, markText);
    if (!markText.empty()) {
        // Without a line Draw returns false, so the mark's text stands alone.
        m_line = -1;
        return sameMark ? TipHit::Keep : TipHit::New;
    }
    if (!m_pane.Chart().m_KChartParamSet.showValueTips)
        return TipHit::None;
    for (int index = 0; const auto& line : m_pane.GetLineList()) {
        if (LineHit hit = line->HitTest(point)) {
            // Compared before the members are overwritten. Going from item 5 to item 6 on one line
            // is a new hit, because the tip's figures change.
            const bool same = std::pair(m_line, m_item) == std::pair(index, hit.item) && m_signalText == hit.tip;
            m_line = index;
            m_item = hit.item;
            m_signalText = std::move(hit.tip);
            return same ? TipHit::Keep : TipHit::New;
        }
        ++index;
    }
    // Forgetting the line makes a return to the same item a new hit.
    m_line = -1;
    return TipHit::None;
}

bool PaneTip::Draw(CDC& dc, CSize& size) const
{
    const auto& ctrl = m_pane.Chart().m_KChartCtrl;
    // Lines and bars may have changed since the hit, so the stored numbers are checked again
    // before use.
    if (m_line < 0 || m_line >= std::ssize(m_pane.GetLineList()) || !ctrl.HasBar(m_item))
        return false;
    const CVQChartLine& line = *m_pane.GetLineList()[m_line];
    const VQPRICE_KCHARTCOLOR& colors = line.Store().m_colors;
    // A candle hit with a signal text is described like an indicator, because only those rows
    // contain the text.
    const bool isCandle =
        m_signalText.empty() && (line.Kind() == IndicatorKey::KLine || line.Kind() == IndicatorKey::Tower ||
                                 line.Kind() == IndicatorKey::PostLine);
    const Rows rows = isCandle ? CandleRows(line, m_item) : IndicatorRows(line, m_item, m_signalText);

    dc.SelectObject(CFont());
    // The box is painted in the size passed in; the size its contents need is known only after the
    // last row and is returned at the end.
    const CRect box = CRect::At({}, size);
    CVQDraw::draw_GradientFillNS(dc, box, colors.tipBack.top, colors.tipBack.bottom);
    dc.FrameRect(box, colors.frame);
    int width = dc.TextOut(kMargin, 3, FormatDate(ctrl.Bar(m_item).date), colors.tipTitle);
    int y = dc.TextHeight() + 5;
    dc.Line({0, y}, {size.cx, y}, {colors.frame});
    y += 3;
    for (const LineTexts::Value& row : rows) {
        const int textWidth = dc.TextOut(kMargin, y, row.text, row.color);
        // With arrows switched off the trend counts as 0, so no room is added for one.
        const int trend = ctrl.paramSet->showArrows ? row.trend : 0;
        PaintTrendArrow(dc, {kMargin + textWidth + 2, y}, trend, *ctrl.paramSet);
        width = std::max(width, textWidth + (trend != 0 ? kArrowRoom : 0));
        y += dc.TextHeight() + 2;
    }
    size = {width + 2 * kMargin, y + 2};
    return true;
}

TipHit CVQWndChartLine::OnHitTestToolTipInfo(CPoint point)
{
    return m_tip->HitTest(point);
}

bool CVQWndChartLine::OnDrawToolTipInfo(CDC& dc, CSize& size, std::string& text)
{
    // Set even when Draw returns false, which is how the text of a mark gets out.
    text = m_tip->MarkText();
    return m_tip->Draw(dc, size);
}

}  // namespace tt::chartkernel
