/*
 * Paints a panel of labelled figures for one bar of the attached chart and handles the panel's
 * context menu. Fonts, colours and settings belong to the chart and are reached by reference
 * through `LookOf`, so a menu command changes the chart's own settings and the next paint reads
 * them from there. On each paint `OnDraw` walks the configured item order, and a `FigurePainter`
 * places the figures one after another, carrying its position from call to call. The kept dock
 * sizes are the panel's own saved fields, which `OnVQProcessor` sets and `OnSetVQWndDockSize`
 * applies.
 */
#include "charts/analysis/intraday/RChartRadar.h"

#include "chartkernel/api/BarFigures.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/RealChart.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::charts {
namespace {

using namespace chartkernel;

constexpr int kMargin = 3, kItemGap = 6, kLineGap = 2;
// The items this panel can show. Their order here is only that of `Items()`; the order on screen
// comes from the chart's `itemId`.
constexpr int kItemIds[] = {
    DataItem::Date,     DataItem::Time,          DataItem::PreviousClose, DataItem::Open,      DataItem::High,
    DataItem::Low,      DataItem::Close,         DataItem::Average,       DataItem::Volume,    DataItem::Amount,
    DataItem::Turnover, DataItem::ChangePercent, DataItem::PriceEarnings, DataItem::PriceBook, DataItem::PriceCash};

// Serves both the menu and the command handler, so a new row here gets its check mark and its
// toggling without further code.
constexpr struct {
    UINT command;
    std::string_view text;
    std::uint32_t flag;
} kOptions[] = {
    {DataPanelCommand::ShortLabels, "项目简称", DataFlag::ShortLabels},
    {DataPanelCommand::SeparateRows, "项目和数据分行显示", DataFlag::SeparateRows},
    {DataPanelCommand::MonthFirst, "“日/月/年”格式", DataFlag::MonthFirst},
    {DataPanelCommand::FixedWidths, "固定宽度", DataFlag::FixedWidths},
    {DataPanelCommand::LargeClose, "突出显示收盘价", DataFlag::LargeClose},
};

// Holds references into a chart, not copies: valid only as long as that chart lives, and writes
// through it change the chart.
struct Look {
    VQKCHARTDATA_FONT& fonts;
    VQKCHARTDATA_COLOR& colors;
    VQKCHARTDATA_SET& set;
};

// An intraday chart has its own set of looks; any other chart uses the K-line ones.
Look LookOf(CVQWndPLXBaseChart& chart)
{
    if (auto* intraday = dynamic_cast<CVQWndRealChart*>(&chart))
        return {intraday->m_RDataFont, intraday->m_RDataColor, intraday->m_RDataSet};
    return {chart.m_KDataFont, chart.m_KDataColor, chart.m_KDataSet};
}

/// Lays figures out in lines, from the top left corner.
class FigurePainter {
public:
    FigurePainter(CDC& dc, const CRect& area, const Look& look, bool onePerLine)
        : m_dc(dc), m_area(area), m_look(look), m_onePerLine(onePerLine), m_at(area.TopLeft())
    {
    }

    // Measures the item first, since its place depends on its full size, then paints it there.
    // Calls must come in display order.
    void Draw(const BarFigures& figures, const DataPanelItem& item)
    {
        const bool twoLines = Has(DataFlag::SeparateRows);
        const bool isClose = item.id == DataItem::Close, stressed = isClose && Has(DataFlag::LargeClose);
        std::string label = Tr(figures.Label(item, Has(DataFlag::ShortLabels)), TextGroup::KLineFields);
        if (twoLines && label.ends_with(':'))
            label.pop_back();
        const std::string value = figures.Text(item.id, Has(DataFlag::MonthFirst));

        const CFont labelFont = m_look.fonts.label.Font();
        const CFont valueFont = (stressed ? m_look.fonts.large : m_look.fonts.value).Font();
        // The arrow is as wide as the value font is high. The close gets this room even when no
        // arrow is drawn, so its neighbours don't shift when the trend turns flat.
        const int arrow = isClose ? valueFont.Height() : 0;
        const int digits = Has(DataFlag::FixedWidths) ? item.width * valueFont.TextWidth("8") : 0;
        const CPoint valueOffset = twoLines ? CPoint{0, labelFont.Height()} : CPoint{labelFont.TextWidth(label), 0};
        // With fixed widths the value takes at least `item.width` digits. For example, a label of
        // 30 pixels, a value of 40 and 7 digits of 8 pixels end at 30 + 56 = 86 on one line.
        const int valueEnd = valueOffset.x + std::max(valueFont.TextWidth(value), digits) + arrow;
        const CRect box = Place({std::max(labelFont.TextWidth(label), valueEnd),
                                 std::max(labelFont.Height(), valueOffset.y + valueFont.Height())});
        // The first line is drawn even if the panel is too low for it. Later items may reach into
        // the bottom margin, which `m_area` excludes, but not beyond it.
        if (box.top > m_area.top && box.bottom > m_area.bottom + kMargin)
            return;

        if (stressed)
            CVQDraw::draw_GradientFillNS(m_dc, box.Inflated(2, 1), m_look.colors.highlight,
                                         m_look.colors.highlightBack);
        m_dc.SelectObject(labelFont);
        m_dc.TextOut(box.left, box.top, label, m_look.colors.label);
        m_dc.SelectObject(valueFont);
        const CPoint at = box.TopLeft() + valueOffset;
        const auto trend = figures.Trend(item.id);
        const COLORREF color = ColorOf(item.id, trend);
        // The arrow follows the end of the text itself, not the end of the reserved width.
        const int right = at.x + m_dc.TextOut(at.x, at.y, value, color);
        if (isClose && trend.value_or(0) != 0)
            (*trend > 0 ? CVQDraw::draw_ArrowUp : CVQDraw::draw_ArrowDown)(m_dc, right + arrow / 2, at.y, arrow / 2,
                                                                           arrow, color);
    }

private:
    bool Has(std::uint32_t flag) const { return m_look.set.flags & flag; }

    // Returns the item's box and moves on to the next position. A line's first item is never
    // wrapped, however wide, because the line height is still 0. With the area from 3 to 103, a 60
    // wide item ends at 63 and the next would start at 69; if it is 60 wide too, it would reach
    // 129 and so opens a new line.
    CRect Place(CSize size)
    {
        // The exchange also resets the height, so that the new line is measured by its own items
        // alone.
        if (m_lineHeight > 0 && (m_onePerLine || m_at.x + size.cx > m_area.right))
            m_at = {m_area.left, m_at.y + std::exchange(m_lineHeight, 0) + kLineGap};
        const CRect box = CRect::At(m_at, size);
        m_at.x = box.right + kItemGap;
        m_lineHeight = std::max(m_lineHeight, size.cy);
        return box;
    }

    // A trend, even a flat one, takes precedence over the item's own colour.
    COLORREF ColorOf(int id, std::optional<int> trend) const
    {
        const VQKCHARTDATA_COLOR& colors = m_look.colors;
        if (trend)
            return *trend > 0 ? colors.up : *trend < 0 ? colors.down : colors.flat;
        return id == DataItem::Volume ? colors.volume : id == DataItem::Amount ? colors.amount : colors.text;
    }

    CDC& m_dc;
    CRect m_area;
    Look m_look;
    bool m_onePerLine;
    // Where the next item goes if it still fits on the line.
    CPoint m_at;
    // The tallest item of the current line; 0 while the line is empty.
    int m_lineHeight = 0;
};

}  // namespace

std::vector<DataPanelItem> CVQWndRChartRadar::Items()
{
    std::vector<DataPanelItem> items;
    // The result of the search is dereferenced unchecked, so each id in `kItemIds` must exist in
    // `DataPanelItems()`.
    for (int id : kItemIds)
        items.push_back(*std::ranges::find(DataPanelItems(), id, &DataPanelItem::id));
    return items;
}

int CVQWndRChartRadar::OnCreate()
{
    // The fields are registered before the read that follows. Each number identifies one saved
    // field, so it must stay unique and keep its meaning.
    RegisterSaveData(5001, m_bFixDockWidth);
    RegisterSaveData(5002, m_bFixDockHeight);
    RegisterSaveData(5003, m_nFixDockWidth);
    RegisterSaveData(5004, m_nFixDockHeight);
    ReadRegistSaveDataFromFrame();
    return 0;
}

void CVQWndRChartRadar::OnSetVQWndDockSize()
{
    // A side that isn't kept, or has no positive size stored yet, is passed as -1.
    SetDockSize(m_bFixDockWidth && m_nFixDockWidth > 0 ? m_nFixDockWidth : -1,
                m_bFixDockHeight && m_nFixDockHeight > 0 ? m_nFixDockHeight : -1);
}

void CVQWndRChartRadar::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    if (!m_pChart)
        return dc.FillSolidRect(client, Color::Black);
    const Look look = LookOf(*m_pChart);
    dc.FillSolidRect(client, look.colors.back1);
    if (m_pChart->m_bKLineMode)
        dc.FrameRect(client, look.colors.line);

    const VQPRICE_KCHARTSTATUS& status = m_pChart->m_KChartStatus;
    const VQPRICE_KCHARTCTRL& ctrl = m_pChart->m_KChartCtrl;
    // Shows the bar under the cursor, or the last one while no cursor is shown.
    const BarFigures figures(ctrl, status.IsCursorShown() ? status.cursorItem : ctrl.LastItem());
    const auto items = Items();
    // One item per line applies only while docked; a floating panel wraps by width whatever the
    // setting says.
    FigurePainter painter(dc, client.Deflated(kMargin, kMargin), look,
                          look.set.vertical && GetVQWndDockStatus() != DockSide::Floating);
    // `show` runs parallel to `itemId` and must be at least as long. Ids that this panel doesn't
    // offer are passed over, as are figures the bar doesn't have.
    for (std::size_t position = 0; position < look.set.itemId.size(); ++position) {
        const auto item = std::ranges::find(items, look.set.itemId[position], &DataPanelItem::id);
        if (look.set.show[position] && item != items.end() && figures.Has(*item))
            painter.Draw(figures, *item);
    }
}

void CVQWndRChartRadar::OnRButtonUp(UINT, CPoint point)
{
    if (!m_pChart || m_pChart->m_nPeriodLock)
        return;
    // The reference outlives the temporary `Look` because it is bound to the chart's own settings.
    const VQKCHARTDATA_SET& set = LookOf(*m_pChart).set;
    const DockSide side = GetVQWndDockStatus();
    CMenu menu;
    if (!(m_pChart->m_nChartStyle & ChartStyle::NoDockItems)) {
        // Only the size across the docked edge can be kept: the width at the left or right, the
        // height at the other docked sides, neither while floating.
        if (side == DockSide::Left || side == DockSide::Right)
            menu.Add(DataPanelCommand::KeepWidth, "固定停靠宽度").Check(m_bFixDockWidth);
        else if (side != DockSide::Floating)
            menu.Add(DataPanelCommand::KeepHeight, "固定停靠高度").Check(m_bFixDockHeight);
        menu.AddSeparator();
    }
    for (const auto& option : kOptions)
        menu.Add(option.command, option.text).Check(set.flags & option.flag);
    menu.AddSeparator();
    // Left out while floating, where `OnDraw` ignores the arrangement.
    if (side != DockSide::Floating) {
        menu.Add(DataPanelCommand::Flowing, "自动排列").Radio(!set.vertical);
        menu.Add(DataPanelCommand::Vertical, "垂直排列").Radio(set.vertical);
        menu.AddSeparator();
    }
    if (!(m_pChart->m_nChartStyle & ChartStyle::NoProperties))
        menu.Add(IntradayCmd::Properties, "属性(&R)");
    // Comes after the last entry is added, so that all the texts above are translated.
    menu.MapTexts([](std::string_view text) { return Tr(text, TextGroup::AnalysisMenu); });
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

// Returns false for commands it doesn't know. Closing and the properties return early, as they
// change no setting that needs a new layout or repaint here.
bool CVQWndRChartRadar::OnVQProcessor(UINT command, CommandValue)
{
    if (!m_pChart)
        return false;
    VQKCHARTDATA_SET& set = LookOf(*m_pChart).set;
    switch (command) {
    case IntradayCmd::CloseWindow: Show(false); return true;
    case IntradayCmd::Properties:
        if (auto* intraday = dynamic_cast<CVQWndRealChart*>(m_pChart.get()))
            intraday->ShowPropertyGroup("分时小视窗");
        else
            m_pChart->ActivePropertyPage(m_pChart->m_nKDataPage, m_pChart->m_nKDataList);
        return true;
    case DataPanelCommand::KeepWidth:
        m_bFixDockWidth = !m_bFixDockWidth;
        // The current width is stored on switching off as well, which does no harm because the
        // size counts only together with its flag. Switched on at 180 pixels, the panel asks for a
        // dock width of 180; switched off, for -1.
        m_nFixDockWidth = GetClientRect().Width();
        break;
    case DataPanelCommand::KeepHeight:
        m_bFixDockHeight = !m_bFixDockHeight;
        m_nFixDockHeight = GetClientRect().Height();
        break;
    case DataPanelCommand::Flowing:
    case DataPanelCommand::Vertical: set.vertical = command == DataPanelCommand::Vertical; break;
    // Has to stay the last label: a case after it would jump over the initialisation of `option`,
    // which C++ rejects.
    default:
        const auto* option = std::ranges::find_if(kOptions, [&](const auto& some) { return some.command == command; });
        if (option == std::end(kOptions))
            return false;
        // Flips just this option's bit and leaves the other options as they are.
        set.flags ^= option->flag;
    }
    if (CVQMiniDockCtrl* dock = GetMiniDockCtrl())
        dock->Reflash();
    Invalidate();
    return true;
}

}  // namespace tt::charts
