/*
 * Lists up to eight securities connected with the chart's own in a small box that the user can
 * drag and that frames itself under the mouse. Attach turns the code lists of the quote into
 * coloured rows; SetBox measures those rows, so it has to follow Attach for size and visibility to
 * match. A drag writes the new corner into the chart, where the next SetBox reads it.
 */
#include "chartkernel/panes/DerivativeStrip.h"

#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/lines/LineHelpers.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::chartkernel {
namespace {

constexpr std::size_t kMostRows = 8;
constexpr int kMargin = 2;
/// To the chart, whose derived class gives it a meaning.
constexpr UINT kDerivativeDoubleClicked = 33600;

CVQWndPLXBaseChart& ChartOf(const CWnd& strip)
{
    return *strip.FindAncestor<CVQWndPLXBaseChart>();
}

std::string DerivedText(const stock_hq&, const stock_hq& warrant)
{
    return Format("[%s]%s%5.3f 平价%4.2f", CutText(warrant.name, 16), warrant.text(Field::OptionKind),
                  warrant[Field::Strike], warrant[Field::Parity]);
}

// The figures come from the chart's own quote, not from the underlying's; the second argument only
// keeps the signature that `add` calls.
std::string UnderlyingText(const stock_hq& own, const stock_hq&)
{
    return Format("溢价%4.2f%% %s%4.2f", own[Field::PremiumRate], own[Field::Moneyness] < 0 ? "价外" : "价内",
                  own[Field::Moneyness]);
}

std::string RelatedText(const stock_hq&, const stock_hq& related)
{
    return Format("关联 [%s]", CutText(related.name, 16));
}

}  // namespace

void CVQWndChartDerivate::Attach(const stock_hq* quote)
{
    m_rows.clear();
    if (!quote || !quote->finance)
        return;
    const CVQWndPLXBaseChart& chart = ChartOf(*this);
    const auto add = [&](std::string_view codes, const RelatedPalette& palette, auto describe) {
        // An entry is two characters of market followed by the code. Entries too short to hold a
        // code are passed over before `index` advances, so they use up no colour. The index starts
        // at zero for each list and wraps round the palette: with three colours, the fourth row
        // added takes the first again.
        for (std::size_t index = 0; const std::string& entry : SplitRelatedCodes(codes)) {
            if (m_rows.size() == kMostRows || entry.size() <= 2)
                continue;
            const auto other = quotes::GetQuoteByCode(entry.substr(2), entry.substr(0, 2));
            // A code for which no quote is found still gets a row, with the raw entry as its text.
            m_rows.push_back(
                {other ? describe(*quote, *other) : entry, palette.colors[index++ % palette.colors.size()]});
        }
    };
    const VQPRICE_KCHARTCOLOR& colors = chart.m_pParamete->m_colors;
    add(quote->finance->derivedCodes, colors.derived, DerivedText);
    // Four or more derived rows leave the underlying out, while the related securities may still
    // fill the list up to eight.
    if (m_rows.size() < kMostRows / 2)
        add(quote->finance->underlying, colors.underlying, UnderlyingText);
    if (chart.m_KChartParamSet.showRelated)
        add(quote->finance->relatedCodes, colors.related, RelatedText);
}

void CVQWndChartDerivate::SetBox(const CRect& bounds)
{
    m_bounds = bounds;
    ShowWindow(!m_rows.empty());
    if (m_rows.empty())
        return;
    const CVQWndPLXBaseChart& chart = ChartOf(*this);
    const CFont font = chart.m_pParamete->m_fonts.information.Font();
    CSize size{0, static_cast<int>(m_rows.size()) * font.Height() + 2 * kMargin};
    for (const Row& row : m_rows)
        size.cx = std::max(size.cx, font.TextWidth(row.text) + 2 * kMargin);
    // The outer max wins when the box is larger than the bounds, so its top left corner stays
    // inside. With bounds from 0 to 500 and a box 120 wide, a saved x of 450 becomes 380.
    MoveWindow(CRect::At({std::max(std::min(chart.m_nSaveBlock14.x, bounds.right - size.cx), bounds.left),
                          std::max(std::min(chart.m_nSaveBlock14.y, bounds.bottom - size.cy), bounds.top)},
                         size));
    BringWindowToTop();
    Invalidate();
}

void CVQWndChartDerivate::OnDraw(CDC& dc)
{
    const CVQChartParamete& store = *ChartOf(*this).m_pParamete;
    const ChartGradient& back = store.m_colors.titleBack;
    CVQDraw::draw_GradientFillNS(dc, GetClientRect(), back.top, back.bottom);
    if (m_hover)
        dc.FrameRect(GetClientRect(), back.top ^ Color::White);
    dc.SelectObject(store.m_fonts.information.Font());
    for (int y = kMargin; const Row& row : m_rows) {
        dc.TextOut(kMargin, y, row.text, row.color);
        y += dc.TextHeight();
    }
}

void CVQWndChartDerivate::OnLButtonDown(UINT, CPoint)
{
    TrackMoveWindow(m_bounds);
}

void CVQWndChartDerivate::OnTrackWindowMove()
{
    ChartOf(*this).m_nSaveBlock14 = GetRectInParent().TopLeft();
    ChartOf(*this).SetModifyFlag(true);
}

void CVQWndChartDerivate::OnLButtonDblClk(UINT, CPoint)
{
    ChartOf(*this).PostMessage(WM_VQPROCESSOR, kDerivativeDoubleClicked);
}

void CVQWndChartDerivate::OnMouseMove(UINT, CPoint)
{
    if (!std::exchange(m_hover, true))
        Invalidate();
}

void CVQWndChartDerivate::OnMouseOut()
{
    m_hover = false;
    Invalidate();
}

}  // namespace tt::chartkernel
