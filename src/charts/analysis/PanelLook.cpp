/*
 * Gives a small chart inside a panel its fixed colours and pens, and passes double clicks on to
 * the parent window. OnCreate() sets the panes, the field colours and the chart's own quote.
 * Show() copies a new quote into that member and styles the lines, and a reset that reloads the
 * lines styles them again. Line settings are fetched as a pointer, changed in place and then
 * handed back, because only the handing back makes the line use them.
 */
#include "charts/analysis/api/PanelLook.h"

#include "charts/analysis/api/FieldCatalogue.h"
#include "formula/api/IndicatorKeys.h"

namespace tt::charts {
namespace {

using chartkernel::analysis_Paramete;
namespace minute_pen = chartkernel::minute_pen;

constexpr int kPricePane = 0, kVolumePane = 1;
/// The catalogue is cut here.
constexpr std::size_t kMostFields = 512;
// A COLORREF holds blue, green and red from the high byte to the low one, so 0x00FFFF is yellow,
// not cyan.
constexpr COLORREF kAverageLine = 0x00FFFF, kPriceLine = 0xACACAC, kVolumeBars = 0x0054A8;

/// The colours of a field that the chart has not coloured before.
VQPRICE_FIELDCOLOR NewFieldColor(const VQPRICEFIELD_ITEM& field, std::size_t position)
{
    VQPRICE_FIELDCOLOR entry{field.id};
    entry.crFore = {0x0000FF, 0x008000, 0xFF0000, 0xFF00FF};
    // A reference into the entry, so the cases below change its first colour in place. A field
    // that no case touches keeps the red set above.
    COLORREF& text = entry.crFore.front();
    switch (field.id) {
    case Field::Time:
    case Field::Code: text = 0xFF0000; break;
    case Field::RowNumber: text = 0x008000; break;
    case Field::Name: text = 0x202020; break;
    default:
        // Fields that rise and fall keep red; the others are plain, after the two that head every list.
        if (position >= 2 && field.style == FieldStyle::Fixed)
            text = 0xFF0000;
    }
    return entry;
}

/// The settings of the first line of this kind in a pane, or null.
analysis_Paramete* LineSettings(CVQWndRealChart& chart, int kind, int pane)
{
    // The query with two arguments only reads. ApplyLineSettings() sends the same query with a
    // third argument of 1, so kind and pane must agree between the two calls.
    const chartkernel::ChartLineQuery query{.line = {.kind = kind}, .pane = pane};
    return chart.SetVQData("GetChartLineParam", &query).As<analysis_Paramete*>();
}

/// Hands changed settings back: the line calculates and its pane repaints.
void ApplyLineSettings(CVQWndRealChart& chart, int kind, int pane)
{
    const chartkernel::ChartLineQuery query{.line = {.kind = kind}, .pane = pane};
    chart.SetVQData("GetChartLineParam", &query, 1);
}

}  // namespace

FieldColors PanelFieldColors(const FieldColors& previous)
{
    const auto fields = GetPriceFieldTable();
    FieldColors made;
    for (const VQPRICEFIELD_ITEM& field : fields.first(std::min(fields.size(), kMostFields))) {
        const auto old = std::ranges::find(previous.groups, field.id, &VQPRICE_FIELDCOLOR::nFieldID);
        // Colours already chosen are kept, the order follows the catalogue, and old entries whose
        // field is no longer in it drop out. The size before the insertion is the field's
        // position: the third field gets 2 and is the first that can turn blue.
        made.groups.push_back(old != previous.groups.end() ? *old : NewFieldColor(field, made.groups.size()));
    }
    return made;
}

void StylePanelLines(CVQWndRealChart& chart)
{
    using formula::IndicatorKey;
    // A line that the pane does not have gives null and is passed over, so the chart may be styled
    // before all its lines exist.
    if (analysis_Paramete* minutes = LineSettings(chart, IndicatorKey::MinuteMap, kPricePane)) {
        // The style of these two pens is their switch.
        minutes->m_nLineStyle[minute_pen::Average] = 1;
        minutes->m_crLine[minute_pen::Average] = kAverageLine;
        minutes->m_nLineStyle[minute_pen::SingleColor] = 1;
        minutes->m_crLine[minute_pen::SingleColor] = kPriceLine;
        ApplyLineSettings(chart, IndicatorKey::MinuteMap, kPricePane);
    }
    if (analysis_Paramete* volume = LineSettings(chart, IndicatorKey::Volume, kVolumePane)) {
        volume->m_nLineStyle[0] = static_cast<std::uint8_t>(formula::DrawStyle::Bar);
        volume->m_crLine[0] = kVolumeBars;
        ApplyLineSettings(chart, IndicatorKey::Volume, kVolumePane);
    }
}

int CVQWnd_PanelChart::OnCreate()
{
    if (CVQWndRealChart::OnCreate() < 0)
        return -1;
    SetChartLineNumber(kPanelChartPanes);
    m_fieldColors = PanelFieldColors();
    // An empty table is not handed over, which leaves the chart with the field colours it has.
    if (!m_fieldColors.groups.empty())
        SetSetInfo(&m_fieldColors, nullptr, nullptr);
    ShowDataRect(true);
    SetStockHQ(&m_quote);
    return 0;
}

void CVQWnd_PanelChart::Show(const stock_hq& quote)
{
    m_quote = quote;
    // The chart gets the address of the member, not of the parameter, so the caller's object may
    // go once the call returns.
    SetStockHQ(&m_quote);
    StylePanelLines(*this);
}

void CVQWnd_PanelChart::OnResetAllLines(bool reload)
{
    // The base class goes first, because styling done before the lines are reset would be lost
    // with them.
    CVQWndRealChart::OnResetAllLines(reload);
    if (reload)
        StylePanelLines(*this);
}

void CVQWnd_PanelChart::TellHolderOfDoubleClick() const
{
    if (CWnd* holder = GetParent())
        holder->PostMessage(WM_LBUTTONDBLCLK, 0, 0);
}

void CVQWnd_PanelChart::OnLButtonDblClk(UINT flags, CPoint point)
{
    TellHolderOfDoubleClick();
    CVQWndRealChart::OnLButtonDblClk(flags, point);
}

// Double clicks on a pane arrive here and not in OnLButtonDblClk(), so both have to tell the
// parent.
bool CVQWnd_PanelChart::OnChartRect_LButtonDblClk(int pane, CWnd* source, UINT flags, CPoint point)
{
    TellHolderOfDoubleClick();
    return CVQWndRealChart::OnChartRect_LButtonDblClk(pane, source, flags, point);
}

}  // namespace tt::charts
