/*
 * Measures and paints the strip that sums up a security, and makes the texts for it.
 * OnDataRect_SetHeight() derives the height from the fonts; OnDataRect_Draw() fills the
 * background, writes the title if it belongs inside, and then draws either a short list of quote
 * fields or the fundamentals, depending on the class of security. The drawing helpers return the
 * width they used, and the caller moves its x position on by it. DrawLabel() leaves the value font
 * selected, so it has to run before the value is drawn.
 */
#include "chartkernel/window/Summary.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/EarningsTexts.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/lines/LineHelpers.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/CompanyData.h"

namespace tt::chartkernel {
namespace {

struct SummaryItem {
    std::string_view label;
    int field;
};

// None for the securities that show their fundamentals instead.
std::vector<SummaryItem> SummaryItems(std::uint32_t type)
{
    constexpr SummaryItem price{"价:", Field::Last}, volume{"总量:", Field::Volume};
    switch (ClassOf(type)) {
    case SecurityClass::Index: return {price, {"总额:", Field::Amount}};
    case SecurityClass::Future: return {price, {"量:", Field::LastVolume}, volume, {"持仓:", Field::OpenInterest}};
    case SecurityClass::Stock:
    case SecurityClass::Fund:
    case SecurityClass::Bond:
    case SecurityClass::Warrant:
    case SecurityClass::Forex: return {};
    default: return {price, volume};
    }
}

COLORREF PriceColor(const stock_hq& quote, const VQKCHARTDATA_COLOR& colors)
{
    // The colour follows the change against the previous close, not the trend of the last tick, so
    // a price can be in the up colour beside a down arrow.
    const double change = quote[Field::Last] - quote[Field::PreviousClose];
    return change > 0 ? colors.up : change < 0 ? colors.down : colors.flat;
}

// Returns the width of the label alone. Callers rely on the value font being selected afterwards,
// even when the label is empty.
int DrawLabel(CDC& dc, CPoint at, std::string_view label, const CVQWndPLXBaseChart& chart)
{
    dc.SelectObject(chart.m_KDataFont.label.Font());
    const int width = dc.TextOut(at.x, at.y, label, chart.m_KDataColor.label);
    dc.SelectObject(chart.m_KDataFont.value.Font());
    return width;
}

int DrawPrice(CDC& dc, CPoint at, const stock_hq& quote, const VQKCHARTDATA_COLOR& colors)
{
    const double last = quote[Field::Last];
    // The bias is taken off only a positive price, so a last price of 0 is shown as 0.
    const double shown = HasPriceBias(quote.type) && last > 0 ? last - kPriceBias : last;
    const int width = dc.TextOut(at.x, at.y, Format(PriceFormatOf(quote.decimals), shown), PriceColor(quote, colors));
    const int height = dc.TextHeight();
    if (quote.trend == 'u')
        CVQDraw::draw_ArrowUp(dc, at.x + width + 1, at.y, height / 2, height, colors.up);
    else if (quote.trend == 'd')
        CVQDraw::draw_ArrowDown(dc, at.x + width + 1, at.y, height / 2, height, colors.down);
    // Room for the arrow is counted even when there is none, so the items to the right do not jump
    // when the trend changes. A text 40 wide and 16 high gives 57.
    return width + height + 1;
}

int DrawLastTrade(CDC& dc, CPoint at, const stock_hq& quote, const VQKCHARTDATA_COLOR& colors)
{
    const int width = dc.TextOut(at.x, at.y, Format("%1.0f", quote[Field::LastVolume]), colors.volume);
    const COLORREF sideColor = quote.side == 'B' ? colors.up : quote.side == 'S' ? colors.down : colors.flat;
    // A zero side means that no letter is drawn. The view is given its length of 1 because a
    // single char has no terminator.
    if (quote.side)
        dc.TextOut(at.x + width + 1, at.y, {&quote.side, 1}, sideColor);
    // The width is at least that of three digits, which keeps the following items still while
    // small volumes change. Half a text height is added for the side letter.
    return std::max(width, dc.TextWidth("999")) + dc.TextHeight() / 2 + 2;
}

void DrawFundamentals(CDC& dc, CPoint at, const CVQWndPLXBaseChart& chart)
{
    const stock_hq& quote = *chart.m_pStockHQ;
    const bool withLabels = chart.m_KDataSet.flags & DataFlag::FundamentalLabels;
    // The lambda holds `at` by reference, so each call continues where the last one ended. Without
    // labels DrawLabel() is still called with an empty text, as it selects the value font; an
    // empty value takes four blanks to keep its place.
    const auto draw = [&](std::string_view label, std::string_view value, COLORREF color) {
        at.x += DrawLabel(dc, at, withLabels ? label : "", chart) + (withLabels ? 1 : 5);
        at.x += dc.TextOut(at.x, at.y, value.empty() ? "    " : value, color) + 8;
    };
    draw("价:", Format("%4.2f", quote[Field::Last]), PriceColor(quote, chart.m_KDataColor));
    at.x += dc.TextHeight() / 2;
    for (const auto& [label, value] : Fundamentals(quote.finance, quotes::GetBaseDataDates(quote.market)))
        draw(label, value, chart.m_KDataColor.amount);
}

}  // namespace

std::string EarningsLabel(int date)
{
    const int year = YearOf(date) % 100;
    if (date == MakeDate(YearOf(date), 12, 31))
        return Format(GetVFCLanguageString(TextGroup::IntradayChart, "%02d年收益:"), year);
    // Integer division turns the month that ends a quarter into its number: 3 gives 4 / 3 = 1, 6
    // gives 7 / 3 = 2 and 9 gives 10 / 3 = 3. The year's end has been dealt with above and names
    // no quarter.
    return Format(GetVFCLanguageString(TextGroup::IntradayChart, "%02d年%d季收益:"), year, (MonthOf(date) + 1) / 3);
}

std::string EarningsText(double asReported, double onPresentShares)
{
    // One figure is enough when both are equal; otherwise the second follows in brackets, as
    // 0.500(0.400) for 0.5 and 0.4.
    return asReported == onPresentShares ? Format("%4.3f", asReported)
                                         : Format("%4.3f(%4.3f)", asReported, onPresentShares);
}

std::string SecurityText(const stock_hq& quote)
{
    return quote.code == quote.name ? quote.code.str() : Format("%s %s", quote.code, quote.name);
}

// The order of the three figures is fixed and DrawFundamentals() draws them in it. Without finance
// data only the label of the net assets is filled; a year or report that is not found stays empty
// in both texts.
std::array<Fundamental, 3> Fundamentals(const BaseData_HZ* finance, const std::array<std::int32_t, 6>& reportDates)
{
    Fundamental netAssets{GetVFCLanguageString(TextGroup::IntradayChart, "每股净资产:"), {}}, lastYear, latest;
    if (!finance)
        return {netAssets, lastYear, latest};

    const BaseData_HZ& company = *finance;
    const double presentShares = company[Field::TotalShares];
    // Last year is counted from the company's own report date, not from today: a report date in
    // March 2024 gives 31 December 2023.
    const int lastYearEnd = MakeDate(YearOf(ToPixel(company[Field::ReportDate])) - 1, 12, 31);
    netAssets.value = Format("%4.3f", company[Field::NetAssetsPerShare]);
    for (std::size_t slot = 0; slot < reportDates.size(); ++slot) {
        // Dates and reports are matched by slot. A slot without shares is passed over, which also
        // protects the division below.
        const ReportSummary& report = company.reports[slot];
        const double shares = report.shares;
        if (shares <= 0)
            continue;
        const double perShare = report.netProfit / shares;
        // A profit of 100 on 200 shares gives 0.5; with 250 shares at present the text becomes
        // 0.500(0.400). Without a present share count the second figure is 0.
        if (reportDates[slot] == lastYearEnd)
            lastYear = {EarningsLabel(lastYearEnd),
                        EarningsText(perShare, presentShares > 0 ? report.netProfit / presentShares : 0)};
        // The empty label marks that nothing has been taken yet, so the first slot with shares
        // wins and later ones cannot replace it. If its share count is the present one, both
        // arguments are the same and a single figure appears.
        if (latest.label.empty()) {
            const double earnings = company[Field::LatestEarnings];
            latest = {EarningsLabel(reportDates[slot]),
                      EarningsText(shares == presentShares ? earnings : perShare, earnings)};
        }
    }
    return {netAssets, lastYear, latest};
}

int CVQWndPLXBaseChart::OnDataRect_SetHeight()
{
    constexpr int padding = 4;
    if (!HasStyle(CreateStyle::Summary))
        return padding;
    // The title font counts only when the title stands in the strip. Fonts 16, 14 and 12 high give
    // 20 with the title inside and 18 without.
    const int title = m_KChartParamSet.dataRectInside ? m_pParamete->m_fonts.title.Font().Height() : 0;
    return std::max({title, m_KDataFont.label.Font().Height(), m_KDataFont.value.Font().Height()}) + padding;
}

void CVQWndPLXBaseChart::OnDataRect_Draw(CDC& target, const CRect& rect)
{
    CDC dc = target.Clipped(rect);
    // The background is filled before the style is tested, so the narrow strip left without a
    // summary is painted as well.
    dc.FillSolidRect(rect, m_pParamete->m_colors.back.top);
    if (!HasStyle(CreateStyle::Summary))
        return;

    const stock_hq& quote = *m_pStockHQ;
    CPoint at = rect.TopLeft() + CPoint{2, 2};
    if (m_KChartParamSet.dataRectInside) {
        dc.SelectObject(m_pParamete->m_fonts.title.Font());
        const std::string title = HasPriceBias(quote.type) ? quote.name.str() : SecurityText(quote);
        at.x += dc.TextOut(at.x, at.y, title, m_pParamete->m_colors.titleText) + 4;
    }
    // An empty list selects the fundamentals. The loop below then has nothing to do, so only one
    // of the two is drawn.
    const auto items = SummaryItems(quote.type);
    if (items.empty())
        DrawFundamentals(dc, at, *this);
    for (const auto& [label, field] : items)
        at.x += TextOutStockData(dc, at, label, field, quote);
}

int CVQWndPLXBaseChart::TextOutStockData(CDC& target, CPoint at, std::string_view label, int field,
                                         const stock_hq& quote) const
{
    CDC dc = target;
    const int labelWidth = DrawLabel(dc, at, label, *this);
    at.x += labelWidth;
    const auto drawNumber = [&](std::string_view format, double value) {
        return dc.TextOut(at.x, at.y, Format(format, value), m_KDataColor.volume) + 1;
    };
    // A field that no branch knows keeps a width of 0 and shows its label alone. The amount of an
    // index is divided by 10000 first: 1234567 appears as 123.46亿.
    int width = 0;
    if (field == Field::Last)
        width = DrawPrice(dc, at, quote, m_KDataColor);
    else if (field == Field::LastVolume)
        width = DrawLastTrade(dc, at, quote, m_KDataColor);
    else if (field == Field::Amount && IsIndex(quote.type))
        width = drawNumber("%3.2f亿", quote[field] / 10000);
    else if (field == Field::Amount || field == Field::Volume || field == Field::OpenInterest)
        width = drawNumber("%1.0f", quote[field]);
    return labelWidth + width + 6;
}

// For values that are already text. The result includes the gap to the next item: a label of 30, a
// value of 50 and a text height of 16 give 95.
int CVQWndPLXBaseChart::TextOutStockData(CDC& target, CPoint at, std::string_view label, std::string_view value) const
{
    CDC dc = target;
    const int labelWidth = DrawLabel(dc, at, label, *this);
    return labelWidth + dc.TextOut(at.x + labelWidth, at.y, value, m_KDataColor.amount) + dc.TextHeight() / 2 + 7;
}

}  // namespace tt::chartkernel
