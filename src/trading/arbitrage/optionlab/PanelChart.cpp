#include "trading/arbitrage/optionlab/PanelChart.h"

#include "charts/analysis/api/FieldCatalogue.h"
#include "formula/api/IndicatorKeys.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/arbitrage/optionlab/api/CodeTable.h"

namespace tt::optionlab {
namespace {

using chartkernel::analysis_Paramete;
using charts::VQPRICE_FIELDCOLOR;
namespace minute_pen = chartkernel::minute_pen;

/// A price pane over a volume pane.
constexpr int kPanes = 2;
constexpr int kPricePane = 0, kVolumePane = 1;
/// The catalogue is cut here.
constexpr int kMostFields = 512;

/// The panel's pens: a yellow average line and a grey price line on the minute map, brown volume bars.
constexpr COLORREF kAverageLine = 0x00FFFF, kPriceLine = 0xACACAC, kVolumeBars = 0x0054A8;

stock_hq DefaultQuote()
{
    stock_hq quote{};
    quote.code = kFirstUnderlying;
    quote.market = kOptionMarket;
    return quote;
}

/// The colours of a field that the panel's chart has not coloured before.
VQPRICE_FIELDCOLOR NewFieldColor(const charts::VQPRICEFIELD_ITEM& field, int position)
{
    VQPRICE_FIELDCOLOR entry{field.id};
    entry.crFore = {0x0000FF, 0x008000, 0xFF0000, 0xFF00FF};
    COLORREF& text = entry.crFore.front();
    switch (field.id) {
    case Field::Time:
    case Field::Code: text = 0xFF0000; break;
    case Field::RowNumber: text = 0x008000; break;
    case Field::Name: text = 0x202020; break;
    default:
        // Fields that rise and fall keep red; the others are plain, after the two that head every list.
        if (position >= 2 && field.style == charts::FieldStyle::Fixed)
            text = 0xFF0000;
    }
    return entry;
}

/// The settings of the first line of this kind in a pane, or null.
analysis_Paramete* LineSettings(CVQWnd_FSZS& chart, int kind, int pane)
{
    const chartkernel::ChartLineQuery query{.line = {.kind = kind}, .pane = pane};
    return chart.SetVQData("GetChartLineParam", &query).As<analysis_Paramete*>();
}

/// Hands changed settings back: the line calculates and its pane repaints.
void ApplyLineSettings(CVQWnd_FSZS& chart, int kind, int pane)
{
    const chartkernel::ChartLineQuery query{.line = {.kind = kind}, .pane = pane};
    chart.SetVQData("GetChartLineParam", &query, 1);
}

}  // namespace

CVQWnd_FSZS::CVQWnd_FSZS() : m_quote(DefaultQuote()) {}

int CVQWnd_FSZS::OnCreate()
{
    if (CVQWndRealChart::OnCreate() < 0)
        return -1;
    SetChartLineNumber(kPanes);
    MakeFieldColors();
    ShowDataRect(true);
    return 0;
}

void CVQWnd_FSZS::MakeFieldColors()
{
    const auto fields = charts::GetPriceFieldTable();
    if (fields.empty())
        return;
    charts::FieldColors made;
    for (const charts::VQPRICEFIELD_ITEM& field : fields.first(std::min<std::size_t>(fields.size(), kMostFields))) {
        const auto old = std::ranges::find(m_fieldColors.groups, field.id, &VQPRICE_FIELDCOLOR::nFieldID);
        made.groups.push_back(old != m_fieldColors.groups.end() ? *old : NewFieldColor(field, std::ssize(made.groups)));
    }
    m_fieldColors = std::move(made);
    SetSetInfo(&m_fieldColors, nullptr, nullptr);
}

void CVQWnd_FSZS::SetCode(std::string_view code, std::string_view market)
{
    const auto quote = code.empty() ? std::nullopt : quotes::GetQuoteByCode(code, market);
    m_quote = quote.value_or(quotes::GetQuoteByCode(kFirstUnderlying, kOptionMarket).value_or(DefaultQuote()));
    SetStockHQ(&m_quote);
    StyleLines();
}

void CVQWnd_FSZS::OnResetAllLines(bool reload)
{
    CVQWndRealChart::OnResetAllLines(reload);
    if (reload)
        StyleLines();
}

void CVQWnd_FSZS::StyleLines()
{
    using formula::IndicatorKey;
    if (analysis_Paramete* minutes = LineSettings(*this, IndicatorKey::MinuteMap, kPricePane)) {
        // The style of these two pens is their switch.
        minutes->m_nLineStyle[minute_pen::Average] = 1;
        minutes->m_crLine[minute_pen::Average] = kAverageLine;
        minutes->m_nLineStyle[minute_pen::SingleColor] = 1;
        minutes->m_crLine[minute_pen::SingleColor] = kPriceLine;
        ApplyLineSettings(*this, IndicatorKey::MinuteMap, kPricePane);
    }
    if (analysis_Paramete* volume = LineSettings(*this, IndicatorKey::Volume, kVolumePane)) {
        volume->m_nLineStyle[0] = static_cast<std::uint8_t>(formula::DrawStyle::Bar);
        volume->m_crLine[0] = kVolumeBars;
        ApplyLineSettings(*this, IndicatorKey::Volume, kVolumePane);
    }
}

void CVQWnd_FSZS::TellParentOfDoubleClick() const
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_LBUTTONDBLCLK, 0, 0);
}

void CVQWnd_FSZS::OnLButtonDblClk(UINT flags, CPoint point)
{
    TellParentOfDoubleClick();
    CVQWndRealChart::OnLButtonDblClk(flags, point);
}

bool CVQWnd_FSZS::OnChartRect_LButtonDblClk(int pane, CWnd* source, UINT flags, CPoint point)
{
    TellParentOfDoubleClick();
    return CVQWndRealChart::OnChartRect_LButtonDblClk(pane, source, flags, point);
}

}  // namespace tt::optionlab
