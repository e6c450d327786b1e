// The statistics above the trade lists, and their mouse.

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartDialogs.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/api/RealChartList.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::charts {
namespace {

// kSummaryLines sets both the height of the head and the number of rows in DrawSizeShares, so the
// two stay in step. The other two are in pixels.
constexpr int kSummaryLines = 4, kLongestBar = 200, kIconSize = 16;

// Some results are used as format strings, so a translation must keep the same placeholders in the
// same order.
std::string Text(std::string_view text)
{
    return Tr(text, TextGroup::IntradayChart);
}

std::string TotalText(const SideTotal& total, int divisor)
{
    // With a divisor of 100, 12 trades and a volume of 34500 give "12次 (345)".
    return Format(Text("%d次 (%1.0f)"), total.count, total.volume / divisor);
}

}  // namespace

int CVQWndRealChartList::VolumeDivisor() const
{
    return ClassOf(m_quote.type) == SecurityClass::Future ? 1 : 100;
}

// Cuts the head off the top of rect, which leaves the remainder to the lines of the list, and then
// draws it.
void CVQWndRealChartList::OnGetListRectPos(CDC& dc, CRect& rect)
{
    // Emptied on each pass, so that the mouse handlers find no definition to hit in a list that
    // does not draw one.
    m_definitionBox = {};
    if (!m_colors || m_kind == TradeListKind::PriceVolume)
        return;
    CDC head = dc;
    // The font has to be chosen before TextHeight is asked, as the height of the strip depends on
    // it.
    head.SelectObject(CFont());
    // Set and colours are both required, because the big trade summary reads through the two
    // pointers without a further test.
    const bool big = m_kind == TradeListKind::BigTrades && m_chartSet && m_chartColors;
    const CRect strip = rect.CutTop(big ? kSummaryLines * head.TextHeight() + 12 : m_listFont.text.Font().Height() + 4);
    CVQDraw::draw_GradientFillNS(head, strip, m_listColor.row.back1, m_listColor.row.back2);
    if (big)
        DrawBigTradeSummary(head, strip);
    else
        DrawSideSummary(head, strip);
}

void CVQWndRealChartList::DrawSideSummary(CDC& dc, const CRect& strip) const
{
    const int y = strip.top + (strip.Height() - dc.TextHeight()) / 2;
    int x = strip.left + 6;
    for (const auto& [label, total] : {std::pair{"买单:", m_tape.buys}, {"卖单:", m_tape.sells}}) {
        x += dc.TextOut(x, y, Text(label), ColorOf(Field::RowNumber));
        x += dc.TextOut(x, y, TotalText(total, VolumeDivisor()), ColorOf(Field::Volume)) + 16;
    }
}

std::string CVQWndRealChartList::DefinitionText() const
{
    const BigTradeDefinition& big = m_chartSet->bigTrade;
    const bool flow = HasPriceBias(m_quote.type);
    switch (big.kind) {
    case BigTradeDefinition::ByTurnover: return Format(Text("换手率大于 %5.3f ‰。"), big.turnoverPerMille);
    case BigTradeDefinition::ByAmount: return Format(Text("成交额大于 %1.0f (万元)。"), big.amount);
    case BigTradeDefinition::ByVolume:
        // A divisor of 1 means futures, whose text has no unit; the others name the number of
        // shares behind one lot.
        if (VolumeDivisor() == 1)
            return Format(Text(flow ? "流量大于 %1.0f 。" : "成交量大于 %1.0f 。"), big.lots);
        return Format(Text("成交量大于 %1.0f (%d%s)。"), big.lots, VolumeDivisor(), Text("股"));
    default: return Format(Text("大于平均采样成交量的 %2.1f 倍。"), big.timesAverage);
    }
}

void CVQWndRealChartList::DrawBigTradeSummary(CDC& dc, const CRect& strip)
{
    const BigTradeDefinition& big = m_chartSet->bigTrade;
    const std::string definition = DefinitionText();
    const int height = dc.TextHeight();
    // The box is kept as a member because OnLButtonDown and OnMouseMove test against what was last
    // drawn. Its width is that of the text plus 20 for the icon in front and 2 at the end.
    const CRect& box = m_definitionBox = CRect::At(strip.TopLeft(), {dc.TextWidth(definition) + 22, height + 5});
    const TextColors& hover = m_listColor.cursor;
    if (m_hoverDefinition)
        CVQDraw::draw_GradientFillNS(dc, box, hover.back1, hover.back2);
    dc.DrawBitmap(CRect::At({box.left + 2, box.top}, {kIconSize, kIconSize}), StockIcon::Properties);
    dc.TextOut(box.left + 20, box.top + 2, definition, m_hoverDefinition ? hover.text : ColorOf(Field::RowNumber));
    dc.SelectObject(CPen{m_listColor.lockLine});
    dc.Polyline({{box.left + 2, box.bottom}, box.BottomRight(), {box.right, box.top + 2}});

    const int count = static_cast<int>(m_big.trades.size());
    // A definition by amount repeats the amount set. Each other kind shows the volume threshold
    // that the search returned, brought to the unit of the list by the divisor.
    const std::string passed =
        big.kind == BigTradeDefinition::ByAmount
            ? Format(Text("大于%1.0f万元的成交共%d次"), big.amount, count)
            : Format(Text(VolumeDivisor() == 1 ? "大于%1.0f的成交共%d次" : "大于%1.0f手的成交共%d次"),
                     m_big.threshold / VolumeDivisor(), count);
    dc.SetTextColor(ColorOf(Field::Volume));
    dc.TextOut(box.left + 8, box.top + 2 * height + 6, Format(Text("总成交%d次"), std::ssize(m_tape.trades)));
    const int width = dc.TextOut(box.left + 8, box.top + 3 * height + 8, passed) + 8;
    // The shares begin to the right of the wider of the two texts, so neither is painted over.
    DrawSizeShares(dc, strip.Deflated(std::max(box.Width(), width) + 14, 2, 8, 0));
}

void CVQWndRealChartList::DrawSizeShares(CDC& dc, const CRect& area) const
{
    const struct {
        std::string_view label;
        SideTotal total;
        COLORREF color;
    } lines[kSummaryLines] = {{"大单买入:", m_big.bigBuys, m_chartColors->stripBuy},
                              {"大单卖出:", m_big.bigSells, m_chartColors->stripSell},
                              {"小单买入:", m_big.smallBuys, m_chartColors->stripBuy},
                              {"小单卖出:", m_big.smallSells, m_chartColors->stripSell}};
    // The shares refer to the sum of these four totals. Volumes of 50, 25, 15 and 10 give 50%,
    // 25%, 15% and 10%.
    double sum = 0;
    for (const auto& line : lines)
        sum += line.total.volume;
    const int labelWidth = dc.TextWidth(Text(lines[0].label));

    CRect rest = area;
    for (const auto& line : lines) {
        CRect row = rest.CutTop(dc.TextHeight() + 2);
        dc.DrawText(Text(line.label), row.CutLeft(labelWidth), DT_CELL_LEFT, ColorOf(Field::RowNumber));
        const CRect figures = row.CutLeft(labelWidth * 11 / 4);
        dc.DrawText(TotalText(line.total, VolumeDivisor()), figures);
        // Without volume there is no share to divide out, and in a narrow window no room for a
        // bar; the label and the figures are still drawn.
        if (sum <= 0 || row.IsRectEmpty())
            continue;
        const double share = line.total.volume / sum;
        dc.DrawText(Format("%1.0f%%", share * 100), figures.Deflated(2, 0), DT_CELL_RIGHT);
        // A share of 0.25 in a row 300 wide gives min(300, 200) * 0.25 = 50 pixels, so wide
        // windows do not stretch the bars.
        const CRect bar = row.CutLeft(ToPixel(std::min(row.Width(), kLongestBar) * share)).Deflated(0, 2);
        CVQDraw::draw_GradientFillNS(dc, bar, line.color, CVQDraw::MixColors(line.color, Color::Black, 0.1));
    }
}

// A press on the definition does not reach the list, so it moves no cursor. The dialog edits the
// shared chart set in place, and the big trades are searched again only if it reports success.
void CVQWndRealChartList::OnLButtonDown(UINT flags, CPoint point)
{
    if (!m_definitionBox.PtInRect(point))
        CVQListCtrl::OnLButtonDown(flags, point);
    else if (EditBigTradeDefinition(this, m_chartSet->bigTrade))
        CalcCJTick();
}

void CVQWndRealChartList::OnMouseMove(UINT flags, CPoint point)
{
    // Repaints only when the mouse enters or leaves the box, not on each move.
    if (const bool over = m_definitionBox.PtInRect(point); std::exchange(m_hoverDefinition, over) != over)
        Invalidate();
    CVQListCtrl::OnMouseMove(flags, point);
}

// Within an intraday chart the click is handled as if made on the chart, in the chart's
// coordinates. Any other parent is told by a posted message, without the position.
void CVQWndRealChartList::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (auto* chart = dynamic_cast<CVQWndRealChart*>(GetParent()))
        chart->OnLButtonDblClk(flags, MapPoint(point, *chart));
    else
        GetParent()->PostMessage(WM_VQPROCESSOR, kDoubleClicked);
}

void CVQWndRealChartList::OnRButtonUp(UINT flags, CPoint point)
{
    if (auto* chart = dynamic_cast<CVQWndRealChart*>(GetParent()))
        chart->OnPopupRMenu_Chart(this, flags, point);
}

void CVQWndRealChartList::OnMButtonUp(UINT flags, CPoint point)
{
    if (auto* chart = dynamic_cast<CVQWndRealChart*>(GetParent()))
        chart->OnMButtonUp(flags, point);
}

// The list lies over its parent, so drags are passed on with the point mapped, and the parent
// alone decides what may be dropped.
DropEffect CVQWndRealChartList::OnDragDropOver(const DragData& data, CPoint point)
{
    return GetParent()->OnDragDropOver(data, MapPoint(point, *GetParent()));
}

void CVQWndRealChartList::OnDragDrop(const DragData& data, CPoint point)
{
    GetParent()->OnDragDrop(data, MapPoint(point, *GetParent()));
}

}  // namespace tt::charts
