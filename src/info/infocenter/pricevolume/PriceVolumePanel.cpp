/*
 * Draws a panel beside a K-line chart with two tabs, the chips by price and the fund flow by order
 * size. The chart pushes its data through SetVQData, which stores it and counts changes in
 * m_changes; the next paint of the cost tab recomputes the distribution only when that count is
 * above 0 or the area differs. The fund tab is a child window: RequestFundFlow asks for a
 * security's days once, and UpdateFundShares picks the cursor's day from them and hands the shares
 * to the child.
 */
#include "info/infocenter/pricevolume/PriceVolumePanel.h"

#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"

#include <algorithm>
#include <cmath>

namespace tt::info {

namespace server = formula::server;

namespace {

// Height of the tab strip along the bottom edge, which is kept clear of the fund tab's window so
// that this window can paint it and receive its clicks.
constexpr int kTabHeight = 14;
constexpr int kFundPanelId = 1001;
constexpr int kFontHeight = 12;
constexpr int kTraditionalChinese = 950;
/// Prices the chart may hand the panel; anything else is no cursor price.
constexpr double kHighestPrice = 20000;
/// The statistics stand this far from the right edge, above the bottom.
constexpr int kStatisticsInset = 110, kRangeBlock = 160, kLineStep = 20;
// Width in pixels of the line at the region's average price; the price and cost lines run across
// the whole client area.
constexpr int kRegionAverageLine = 40;
constexpr std::string_view kTabs[] = {"成本", "资金"};
constexpr std::string_view kSizes[] = {"小单", "中单", "大单", "特大"};

CFont PanelFont()
{
    return CFont(kFontHeight, FontStyle::Regular,
                 GetVFCLanguageCode() == kTraditionalChinese ? "Ms Sans Serif" : "宋体");
}

/// The K-line chart of the view, which pushes its data to the panel.
chartkernel::CVQWndPLXBaseChart* HostChart(const CVQWnd& panel)
{
    CVQView* view = panel.GetParentView();
    if (!view)
        return nullptr;
    // The first match in the view's order is taken. A chart out of K-line mode or with an empty
    // m_strImportName is passed over, and callers must be ready for null.
    for (CVQWnd* window : view->GetVQWnds())
        if (auto* chart = dynamic_cast<chartkernel::CVQWndPLXBaseChart*>(window);
            chart && chart->m_bKLineMode && !chart->m_strImportName.empty())
            return chart;
    return nullptr;
}

/// An amount in units of ten thousand, as the bars are labelled.
std::string TenThousands(float share, float total)
{
    // A share of 0.25 in a total of 8,000,000 is 2,000,000, labelled 200.
    return Format("%0.0f", share * total / 10000);
}

float LargestOf(std::span<const float> first, std::span<const float> second)
{
    // std::ranges::max needs at least one element; the callers pass arrays of four.
    return std::max(std::ranges::max(first), std::ranges::max(second));
}

}  // namespace

bool OffersPriceVolumePanel()
{
    return GetPrivateProfileInt_UserDef("MINEPRCVOL") == 0;
}

void RegisterPriceVolumePanel()
{
    if (OffersPriceVolumePanel())
        RegistVQWndTemplate(kPriceVolumeTemplate, RuntimeClassOf<CVQWndKChartPV>());
}

void DrawFundBar(CDC& dc, const CRect& bar, COLORREF color, COLORREF light, FundLook::BarStyle style)
{
    // A small share can round down to a bar of no height, which ends here.
    if (bar.Height() <= 0 || bar.Width() <= 0)
        return;
    if (style == FundLook::Round) {
        CVQDraw::draw_3DBarWE(dc, bar, bar.Width() / 2, color, light);
        return;
    }
    dc.FillSolidRect(bar, color);
    const int width = bar.Width();
    // The shading below leaves a frame one pixel wide in the plain colour, so a bar needs three
    // columns to have any inside to shade.
    if (width - 2 < 1)
        return;
    // A crystal: a gradient between the colour and a light tone of it, whitened towards its light side.
    const auto channel = [](COLORREF value, int shift) { return static_cast<int>((value >> shift) & 0xFF); };
    // Step 0 gives `from` and step `steps` gives `to`. Each channel is mixed on its own, since
    // arithmetic on the packed value would carry from one colour into the next: 0x40 to 0x80 at
    // step 1 of 2 gives 0x60.
    const auto mix = [&](COLORREF from, COLORREF to, int step, int steps) {
        COLORREF mixed = 0;
        for (const int shift : {0, 8, 16})
            mixed |=
                static_cast<COLORREF>(channel(from, shift) + (channel(to, shift) - channel(from, shift)) * step / steps)
                << shift;
        return mixed;
    };
    const COLORREF tone = mix(color, light, 1, 2);
    const bool lightLeft = style == FundLook::CrystalLeft;
    for (int column = 1; column <= width - 2; ++column) {
        COLORREF shade = lightLeft ? mix(tone, color, column, width) : mix(color, tone, column, width);
        if (lightLeft ? column < width / 2 : column > width / 2) {
            // The part of the shade that is kept against white, in percent: 37 at column 1, 5 more
            // with each column, and from column 14 on the full 100, where nothing is whitened.
            const int strength = std::min(37 + 5 * (column - 1), 100);
            shade = mix(0xFFFFFF, shade, strength, 100);
        }
        dc.FillSolidRect({bar.left + column, bar.top + 1, bar.left + column + 1, bar.bottom - 1}, shade);
    }
}

// --- The fund tab -------------------------------------------------------------------------------------------------

void CVQWnd_KFundPan::SetShares(const FundShareBlock& shares)
{
    m_shares = shares;
    Invalidate();
}

int CVQWnd_KFundPan::ColumnX(int column) const
{
    // Reads m_area, so OnDraw has to set that before it draws any bars. An area 200 wide that
    // starts at 0 puts the four columns at 15, 65, 115 and 165.
    return column * (m_area.right - m_area.left) / 4 + m_area.left + 15;
}

void CVQWnd_KFundPan::DrawTurnover(CDC& dc, const FundShareGroup& group, Scale scale, bool labels) const
{
    // Bars are measured against the largest share of their own group, so heights compare within
    // one chart but not between the day's and the span's.
    const float largest = LargestOf(group.bought, group.sold);
    dc.Line({m_area.left + 8, scale.base}, {m_area.right, scale.base}, CPen{.color = m_look.axis});
    // The eight shares of a computed group add up to 1, so their largest is at least 0.125. A
    // group still at 0 stops here with its axis drawn, before the divisions by `largest`.
    if (largest < 0.01f)
        return;
    // Two bars stand side by side in each column. In an area 212 wide a column has 53 pixels and a
    // bar (212 - 20) / 12 = 16, so the pair takes 32 and leaves a gap.
    const int half = (m_area.right - m_area.left - 20) / 12;
    for (int k = 0; k < 4; ++k) {
        const int x = ColumnX(k);
        if (labels)
            dc.TextOut(x + half - 12, m_area.top + 4, kSizes[k], m_look.text);
        // With a height of 50 and a largest share of 0.2, a share of 0.1 becomes 25 pixels; the
        // largest itself fills the height.
        const int sold = static_cast<int>(scale.height * group.sold[k] / largest);
        const int bought = static_cast<int>(scale.height * group.bought[k] / largest);
        const auto style = static_cast<FundLook::BarStyle>(m_look.barStyle);
        DrawFundBar(dc, {x + half, scale.base - sold, x + 2 * half, scale.base}, m_look.sold, m_look.soldLight, style);
        DrawFundBar(dc, {x, scale.base - bought, x + half, scale.base}, m_look.bought, m_look.boughtLight, style);
        // The two amounts stack over the higher bar, so that they never run into each other.
        const int textHeight = dc.TextHeight();
        const int above = scale.base - std::max(sold, bought);
        // The shares here are parts of group.total, so multiplying by it gives the amount back.
        // The bought amount takes the upper line on the left, the sold one the lower line on the
        // right.
        dc.TextOut(x, above - 2 * textHeight, TenThousands(group.bought[k], group.total),
                   m_look.barColoredTexts ? m_look.bought : m_look.text);
        dc.DrawText(TenThousands(group.sold[k], group.total), {x, above - textHeight, x + 2 * half, above}, DT_RIGHT,
                    m_look.barColoredTexts ? m_look.sold : m_look.text);
    }
}

void CVQWnd_KFundPan::DrawNetFlow(CDC& dc, const FundShareGroup& group, Scale scale) const
{
    // Both directions share one scale, so a bar below the axis compares with one above it.
    const float largest = LargestOf(group.inflow, group.outflow);
    dc.Line({m_area.left + 8, scale.base}, {m_area.right, scale.base}, CPen{.color = m_look.axis});
    // When every size bought as much as it sold, the net flow and all its shares are 0; only the
    // axis is drawn and nothing is divided by 0.
    if (largest < 0.01f)
        return;
    // One bar per column, about as wide as the pair in DrawTurnover, so that the charts line up.
    const int width = (m_area.right - m_area.left - 20) / 6;
    for (int k = 0; k < 4; ++k) {
        const int x = ColumnX(k);
        // A size that flowed the other way has a negative share here, and no bar.
        if (group.outflow[k] >= 0.01f) {
            const int height = static_cast<int>(scale.height * group.outflow[k] / largest);
            DrawFundBar(dc, {x, scale.base, x + width, scale.base + height}, m_look.outflow, m_look.outflowLight,
                        static_cast<FundLook::BarStyle>(m_look.barStyle));
            // Net shares are parts of group.net, not of group.total; the wrong factor would print
            // amounts that are too large.
            dc.TextOut(x, scale.base + height, TenThousands(group.outflow[k], group.net),
                       m_look.barColoredTexts ? m_look.outflow : m_look.text);
        }
        // A share below one percent gets neither a bar nor a label, in either direction.
        if (group.inflow[k] >= 0.01f) {
            const int height = static_cast<int>(scale.height * group.inflow[k] / largest);
            DrawFundBar(dc, {x, scale.base - height, x + width, scale.base}, m_look.inflow, m_look.inflowLight,
                        static_cast<FundLook::BarStyle>(m_look.barStyle));
            dc.TextOut(x, scale.base - height - dc.TextHeight(), TenThousands(group.inflow[k], group.net),
                       m_look.barColoredTexts ? m_look.inflow : m_look.text);
        }
    }
}

void CVQWnd_KFundPan::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    CVQDraw::draw_GradientFillNS(dc, client, m_look.backTop, m_look.backBottom);
    // ColumnX and both chart methods take their place from this member, so it is set anew on each
    // paint, before any of them runs.
    m_area = {client.left, client.top, client.right - 1, client.bottom - 1};
    CVQDraw::draw_RectangleBorder(dc, m_area, m_look.border);
    m_area.right -= 2;
    dc.SelectObject(PanelFont());
    const int left = m_area.left, top = m_area.top, bottom = m_area.bottom;

    // The day: what was traded, then the net flow.
    const int dayHeight = (bottom - top - 100) / 4;
    dc.TextOut(left + 10, top + 20, "成交分布", m_look.text);
    // In an area 500 high dayHeight is 100: the axis lies 120 below the top and the highest bar is
    // 70, which leaves 30 above it for the two lines of amounts.
    DrawTurnover(dc, m_shares.day, {top + 20 + dayHeight, static_cast<int>(0.7 * dayHeight)}, true);
    const int netTop = top + 20, netHeight = bottom - netTop - 20;
    dc.TextOut(left + 10, netTop + netHeight / 4, "流入分布", m_look.text);
    // With the same 500, netHeight is 460: the heading stands at 135 and the axis at 192. Bars
    // reach at most 34 up or down, short of the span's caption at 250.
    DrawNetFlow(dc, m_shares.day, {netTop + netHeight / 4 + netHeight / 8, static_cast<int>(0.6 * (netHeight / 8))});

    // The span of the last month, under its own caption.
    const CSize caption = dc.GetTextExtent("主力买入");
    const int spanCaption = netTop + 2 * (netHeight / 4);
    dc.FillSolidRect(CRect::At({left + 10, spanCaption}, caption), m_look.spanCaptionBack);
    dc.TextOut(left + 10, spanCaption, "30日分布", m_look.spanCaption);
    dc.TextOut(left + 10, spanCaption + 20, "成交分布", m_look.text);
    const int spanTop = netTop + 20, step = (bottom - spanTop - 20) / 4, spanHeight = (bottom - spanTop - 80) / 4;
    // The names of the sizes are left out, as the columns stand right under those of the day's
    // chart. At a height of 500 the axis falls at 355, and the bars rise at most 66.
    DrawTurnover(dc, m_shares.span, {spanTop + spanHeight + 2 * step, static_cast<int>(0.7 * spanHeight)}, false);
    dc.TextOut(left + 10, spanTop + 3 * step, "流入分布", m_look.text);
    DrawNetFlow(dc, m_shares.span, {spanTop + 3 * step + step / 2, static_cast<int>(0.6 * (step / 2))});
}

// --- The window -----------------------------------------------------------------------------------------------------

int CVQWndKChartPV::OnCreate()
{
    SetWindowText("资金流向");
    // Without this resource class there is no fund tab: no strip is painted, clicks on it are
    // ignored and no request goes out.
    m_hasFundTab = GetResourceClass(server::kResourceName) != nullptr;
    if (!m_fundPanel.Create(this, {}, WS_CHILD, kFundPanelId))
        return -1;
    m_fundPanel.SetWindowText("资金统计");
    // The numbers identify the saved values. Colours, settings and the tab share one set of
    // numbers without repeats; a new entry needs a free number, and renumbering an old one would
    // load a saved value into the wrong member.
    const std::pair<int, COLORREF*> colors[] = {
        {1, &m_look.priceLine},
        {2, &m_look.backTop},
        {3, &m_look.losing},
        {4, &m_look.winning},
        {5, &m_look.chips},
        {6, &m_look.text},
        {7, &m_look.region},
        {9, &m_look.backBottom},
        {19, &m_look.rangeText},
        {21, &m_fundLook.bought},
        {22, &m_fundLook.sold},
        {23, &m_fundLook.inflow},
        {24, &m_fundLook.outflow},
        {31, &m_fundLook.boughtLight},
        {32, &m_fundLook.soldLight},
        {33, &m_fundLook.inflowLight},
        {34, &m_fundLook.outflowLight},
        {25, &m_fundLook.spanCaption},
        {26, &m_fundLook.spanCaptionBack},
        {27, &m_fundLook.text},
        {29, &m_fundLook.axis},
        {30, &m_fundLook.backTop},
        {37, &m_fundLook.backBottom},
        {38, &m_fundLook.border},
    };
    for (const auto& [block, color] : colors)
        RegisterSaveData(block, *color, SaveClass::Color);
    const std::pair<int, std::int32_t*> settings[] = {
        {8, &m_look.followChartAxis}, {10, &m_look.westEastBack}, {11, &m_look.fixedWidth},
        {12, &m_look.dockWidth},      {13, &m_look.fromRight},    {14, &m_look.showRanges},
        {15, &m_look.ranges[0]},      {16, &m_look.ranges[1]},    {17, &m_look.ranges[2]},
        {18, &m_look.ranges[3]},      {35, &m_fundLook.barStyle}, {36, &m_fundLook.barColoredTexts},
    };
    for (const auto& [block, setting] : settings)
        RegisterSaveData(block, *setting, SaveClass::Setting);
    RegisterSaveData(20, m_tab);
    // Reading fills the members registered above, so it has to follow the registrations and come
    // before the dock width and the tab are applied from them.
    ReadRegistSaveDataFromFrame();
    ApplyDockWidth(false);
    // A saved fund tab may meet a start without the fund resource; that, like any value other than
    // FundTab, opens the cost tab.
    SelectTab(m_tab == FundTab && m_hasFundTab ? FundTab : CostTab);
    return 0;
}

void CVQWndKChartPV::ApplyDockWidth(bool takeCurrent)
{
    // Fixed, the window keeps the width it has when the user fixes it, and that width from then on.
    if (!m_look.fixedWidth) {
        SetDockSize(-1, -1);
        return;
    }
    // On creation takeCurrent is false, so that the saved width is applied and not replaced by the
    // window's present one. A width of 0 is never stored.
    if (takeCurrent && GetClientRect().Width() > 0)
        m_look.dockWidth = GetClientRect().Width();
    SetDockSize(m_look.dockWidth, -1);
}

void CVQWndKChartPV::OnDestroy()
{
    // The request's callback captures this window, so a pending one is let go before the window
    // is.
    CancelFundFlow();
    SaveRegistSaveDataToFrame();
}

CRect CVQWndKChartPV::TabStrip() const
{
    const CRect client = GetClientRect();
    return {client.left, client.bottom - kTabHeight, client.right, client.bottom};
}

void CVQWndKChartPV::SelectTab(Tab tab)
{
    // Set before the calls below, because UpdateFundShares returns at once unless the fund tab is
    // the current one.
    m_tab = tab;
    if (tab == FundTab) {
        CRect area = GetClientRect();
        area.bottom -= kTabHeight;
        m_fundPanel.MoveWindow(area);
        m_fundPanel.ShowWindow(true);
        RequestFundFlow();
        // Days that are already held for the security are shown straight away; without any, this
        // does nothing.
        UpdateFundShares();
    } else {
        m_fundPanel.ShowWindow(false);
    }
    Invalidate();
}

void CVQWndKChartPV::OnSize(CSize)
{
    // Selecting the tab again fits the child window to the new size.
    if (m_tab == FundTab)
        SelectTab(FundTab);
    // Chips are kept by pixel row, so another size calls for a new computation.
    m_changes = 1;
}

void CVQWndKChartPV::OnShowWindow(bool shown)
{
    // The days are asked for whichever tab is open, so they may already be there when the user
    // turns to the fund tab.
    if (shown)
        RequestFundFlow();
    else
        CancelFundFlow();
}

void CVQWndKChartPV::OnLButtonDown(UINT, CPoint point)
{
    const CRect strip = TabStrip();
    if (!m_hasFundTab || !strip.PtInRect(point))
        return;
    // OnDraw starts the first box at strip.left and ends it at 4 + text width + 12, which is the
    // 16 added here; the two must change together. A click anywhere to the right of it, even past
    // the second box, selects the fund tab.
    const Tab hit = point.x - strip.left < PanelFont().TextWidth("成本") + 16 ? CostTab : FundTab;
    if (hit != m_tab)
        SelectTab(hit);
}

void CVQWndKChartPV::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    menu.Add(Properties, "属性(&R)");
    menu.TrackPopupMenu(screenPoint, *this);
}

bool CVQWndKChartPV::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == Properties) {
        ActivePropertyPage();
        return true;
    }
    return CVQWnd::OnVQProcessor(command, argument);
}

CommandValue CVQWndKChartPV::SetVQData(std::string_view name, CommandValue first, CommandValue second)
{
    // Bars, capital, visible range and axis type only raise the count. A later cursor or price
    // push sees it above 0 and acts even if its own value is unchanged, which saves a repaint for
    // each single push.
    const auto changed = [this] { ++m_changes; };
    // A new security alone counts as no change here; RequestFundFlow notices it by comparing
    // market and code with m_fundSecurity.
    if (name == "证券代码" && first && second) {
        m_code = first.As<const char*>();
        m_market = second.As<const char*>();
    } else if (name == "图表起止数据项") {
        if (std::pair(first.Int(), second.Int()) != std::pair(m_firstVisible, m_endVisible))
            changed();
        m_firstVisible = first.Int();
        m_endVisible = second.Int();
    } else if (name == "K线数据") {
        const auto* bars = first.As<const analysisdata*>();
        // A null pointer or a negative count leaves an empty list of bars, which the drawing and
        // the fund request both check for.
        const std::size_t count = bars ? static_cast<std::size_t>(std::max(second.Int(), 0)) : 0;
        if (count != m_bars.size() || bars != m_bars.data())
            changed();
        m_bars = {bars, count};
    } else if (name == "股本资料") {
        const auto* capital = first.As<const analysisdata_gb*>();
        // The count may differ from that of the bars: ComputeCostDistribution goes no further than
        // the shorter of the two.
        const std::size_t count = capital ? static_cast<std::size_t>(std::max(second.Int(), 0)) : 0;
        if (count != m_capital.size())
            changed();
        m_capital = {capital, count};
    } else if (name == "光标位置数据项") {
        // Without a cursor the statistics are those of the latest bar, as the chart's own figures are.
        const int cursor = second ? first.Int() : static_cast<int>(m_bars.size()) - 1;
        if (cursor != m_cursor || m_changes > 0) {
            m_cursor = cursor;
            // Only Recompute sets the count back, and it runs for the cost tab alone. While the
            // fund tab is open the count therefore stays above 0, and each cursor push reaches
            // RequestFundFlow.
            ++m_changes;
            // On the fund tab a new security's days are asked for here, once its bars have come.
            if (m_tab == FundTab)
                RequestFundFlow();
            else
                Invalidate();
        }
    } else if (name == "光标位置价格") {
        // A null, zero, negative or too large price is dropped, and the last good one stays in
        // use.
        const auto* price = first.As<const float*>();
        if (price && *price > 0 && *price < kHighestPrice && (*price != m_price || m_changes > 0)) {
            m_price = *price;
            ++m_changes;
            Invalidate();
        }
    } else if (name == "K线坐标类型") {
        // A number outside the enumeration goes to its nearest end, so 7 is taken as Percent.
        const auto scale = static_cast<PriceAxis::Scale>(std::clamp(first.Int(), 0, 2));
        if (scale != m_scale || (second.Int() != 0) != m_reversed)
            changed();
        m_scale = scale;
        m_reversed = second.Int() != 0;
    } else if (name == "区域统计起止数据项") {
        // Compared without sign, -1 sorts last: (-1, 7) is a region of no bars. Taken as values: the pair of
        // references that two temporaries would give ends with the statement.
        const auto [low, high] = std::minmax({static_cast<unsigned>(first.Int()), static_cast<unsigned>(second.Int())});
        // A first value of -1 means no region, whatever the second is. (9, 4) becomes (4, 9),
        // while (3, -1) keeps its order and takes in every bar from 3 on, since
        // ComputeCostDistribution compares without sign as well.
        const std::optional<std::pair<int, int>> region =
            first.Int() == -1 ? std::nullopt : std::optional(std::pair{static_cast<int>(low), static_cast<int>(high)});
        if (region != m_region) {
            m_region = region;
            changed();
            Invalidate();
        }
    } else if (name == "K线图屏幕坐标") {
        const auto* rect = first.As<const CRect*>();
        if (rect && (!m_chartScreenRect || *rect != *m_chartScreenRect)) {
            m_chartScreenRect = *rect;
            changed();
            // On the panel's own axis the chart's position does not alter the picture, so no
            // repaint is asked for.
            if (m_look.followChartAxis)
                Invalidate();
        }
    }
    return 0;
}

int CVQWndKChartPV::ChartRowOf(double price) const
{
    // Looked up on each call, as m_axis keeps calling this after the computation, when the lines
    // are drawn, and the chart may have gone by then. Without a chart the answer is row 0.
    chartkernel::CVQWndPLXBaseChart* chart = HostChart(*this);
    if (!chart)
        return 0;
    // The command is given the address of a float, so the double is narrowed into a local of that
    // type first.
    const float value = static_cast<float>(price);
    return chart->OnVQProcessorEx(chartkernel::ChartCmd::YOfValue, &value).Int();
}

void CVQWndKChartPV::Recompute(const CRect& area)
{
    // A fresh axis also drops the chart function of the previous computation, so that turning the
    // setting off takes effect.
    m_axis = PriceAxis{.top = area.top, .bottom = area.bottom, .scale = m_scale, .reversed = m_reversed};
    m_axis.UpdatePriceRange(m_bars, m_firstVisible, m_endVisible);
    // Once this function is set, PriceToY no longer uses the range taken above. If the setting,
    // the chart's rectangle or the chart itself is missing, the axis stays on the range of the
    // visible bars.
    if (m_look.followChartAxis && m_chartScreenRect && HostChart(*this))
        m_axis.chart = [this](double price) { return ChartRowOf(price); };
    // Until the chart has sent a price, the close of the last bar stands in for it.
    const CostInput input{.bars = m_bars,
                          .capital = m_capital,
                          .end = m_endVisible,
                          .cursor = m_cursor,
                          .price = m_price > 0 ? m_price : (m_bars.empty() ? 0 : m_bars.back().close),
                          .region = m_region,
                          .ranges = m_look.ranges};
    ComputeCostDistribution(input, m_axis, m_distribution);
    // Area and count together tell the next paint that this result still holds.
    m_computedArea = area;
    m_changes = 0;
}

void CVQWndKChartPV::OnDraw(CDC& dc)
{
    CRect area = GetClientRect();
    if (m_hasFundTab) {
        const CRect strip = TabStrip();
        dc.FillSolidRect(strip, m_fundLook.spanCaptionBack);
        dc.SelectObject(PanelFont());
        int x = strip.left + 4;
        for (std::size_t tab = 0; tab < std::size(kTabs); ++tab) {
            const CRect box{x - 4, strip.top, x + dc.TextWidth(kTabs[tab]) + 12, strip.bottom};
            if (static_cast<int>(tab) == m_tab)
                dc.FillSolidRect(box, m_look.backTop);
            dc.TextOut(x + 4, strip.top + 1, kTabs[tab], m_look.text);
            // x lies 4 pixels inside its box, so the next box begins exactly where this one ends.
            x = box.right + 4;
        }
        area.bottom -= kTabHeight;
    }
    if (m_tab == CostTab)
        DrawCostDistribution(dc, area);
}

void CVQWndKChartPV::DrawCostDistribution(CDC& dc, const CRect& client)
{
    CRect area = client;
    // Following the chart, the rows are those of its price pane.
    if (m_look.followChartAxis && m_chartScreenRect) {
        // The chart's rectangle is in screen coordinates. A pane whose top is at 300 on the
        // screen, with this window's origin at 280, starts at row 20 here; the width stays the
        // panel's own.
        const CPoint origin = ClientToScreen({});
        area.top = m_chartScreenRect->top - origin.y;
        area.bottom = m_chartScreenRect->bottom - origin.y;
    }
    if (m_look.westEastBack)
        CVQDraw::draw_GradientFillWE(dc, client, m_look.backTop, m_look.backBottom);
    else
        CVQDraw::draw_GradientFillNS(dc, client, m_look.backTop, m_look.backBottom);
    if (m_changes > 0 || area != m_computedArea)
        Recompute(area);
    const CostDistribution& chips = m_distribution;
    if (m_bars.empty() || m_capital.empty() || chips.Empty())
        return;
    dc.SelectObject(PanelFont());
    const int lastRow = std::min<int>(area.bottom, kCostRows);
    // Taking at least one row keeps the search from running over an empty range, whose result
    // could not be read.
    const float most = *std::max_element(chips.all.begin(), chips.all.begin() + std::max(lastRow, 1));
    // Room left beside the longest bar: in a client 130 wide the fullest row is 100 long, and a
    // row with half its chips 50.
    const int scale = client.Width() > 30 ? client.Width() - 30 : client.Width() - 10;
    // All three sets of chips are measured against the fullest row of `all`, so their lengths
    // compare, and a cursor's bar can be longer than that of `all` in the same row.
    const auto length = [&](float amount) { return static_cast<int>(amount * scale / most); };
    const auto bar = [&](int y, float amount, COLORREF color) {
        const int from = m_look.fromRight ? client.right - length(amount) : client.left;
        const int to = m_look.fromRight ? client.right : client.left + length(amount);
        dc.Line({from, y}, {to, y}, CPen{.color = color});
    };
    for (int y = std::max(area.top + 1, 0); y < lastRow; ++y) {
        // The order of the strokes matters: the region's bar lies over that of all chips, and the
        // cursor's over both.
        bar(y, chips.all[y], m_look.chips);
        if (m_region)
            bar(y, chips.region[y], m_look.region);
        bar(y, chips.cursor[y], y > chips.priceRow ? m_look.losing : m_look.winning);
        // The outline of all the chips over the cursor's.
        if (y > 0 && length(chips.all[y]) < length(chips.cursor[y])) {
            // Joins the ends of this row's bar and the one before it, drawn in this row: lengths
            // of 20 and then 35 give a stroke from 20 to 35. Row 0 has no row before it and is
            // left out.
            const int a = length(chips.all[y - 1]), b = length(chips.all[y]);
            const int sign = m_look.fromRight ? -1 : 1;
            const int base = m_look.fromRight ? client.right : client.left;
            dc.Line({base + sign * a, y}, {base + sign * b, y}, CPen{.color = m_look.chips});
        }
    }
    const auto line = [&](int y, int width, COLORREF color, double value, int labelShift) {
        dc.Line({client.left, y}, {client.left + width, y}, CPen{.color = color});
        dc.TextOut(client.left + 2, y + 2 + labelShift, Format("%5.3f", value), m_look.text);
    };
    line(chips.priceRow, client.Width(), m_look.priceLine, m_price, 0);
    // The cost's label moves above its line when it would cover the price's.
    const int costRow = m_axis.PriceToY(chips.averageCost);
    const int textHeight = dc.TextHeight();
    // With text 12 high, lines less than 14 rows apart shift the label by -16. It then starts 14
    // above the cost line and ends 2 above it, instead of starting 2 below.
    line(costRow, client.Width(), m_look.costLine, chips.averageCost,
         std::abs(costRow - chips.priceRow) < textHeight + 2 ? -(textHeight + 4) : 0);
    if (m_region && chips.regionChips > 0)
        line(m_axis.PriceToY(chips.regionAverage), kRegionAverageLine, m_look.regionAverageLine, chips.regionAverage,
             0);
    DrawStatistics(dc, area);
}

void CVQWndKChartPV::DrawStatistics(CDC& dc, const CRect& area) const
{
    const CostDistribution& chips = m_distribution;
    const int x = area.right - kStatisticsInset;
    // The four ranges take two lines of 20 each, 160 in all, and push the other statistics up by
    // that much.
    const int bottom = m_look.showRanges ? area.bottom - kRangeBlock : area.bottom;
    const double cost = chips.averageCost;
    // A figure that cannot be worked out leaves its label without a number, which also keeps a
    // cost of 0 out of the division. A price of 11 over a cost of 10 reads +10.000%.
    const std::string lines[] = {
        Format("%s   %8.3f", "集中度", chips.concentration),
        Format("%s %8.3f", "平均成本", cost),
        chips.profitShare ? Format("%s %8.3f", "获利比例", *chips.profitShare) : Format("%s     ", "获利比例"),
        cost != 0 ? Format("%s %+7.3f%%", "差值幅度", (m_price - cost) / cost * 100) : Format("%s   ", "差值幅度"),
        chips.shown != 0 ? Format("%s %7.2f%%", "显示筹码", chips.shown) : std::string(8, ' '),
        chips.dayTurnover != 0 ? Format("%s   %7.3f%%", "日换手", chips.dayTurnover) : Format("%s        ", "日换手"),
    };
    // Six lines fill the 120 pixels above `bottom`: the first starts 120 above it, the last 20.
    for (std::size_t n = 0; n < std::size(lines); ++n)
        dc.TextOut(x, bottom - static_cast<int>(std::size(lines) - n) * kLineStep, lines[n], m_look.text);
    if (m_region) {
        const bool any = chips.regionChips > 0;
        dc.TextOut(x, area.top + 4, any ? Format("%s %8.3f", "统计均价", chips.regionAverage) : "统计均价   ",
                   m_look.text);
        dc.TextOut(x, area.top + 24, any ? Format("%s %8.3f%%", "统计盘比", chips.regionChips) : "统计盘比 ",
                   m_look.text);
    }
    if (!m_look.showRanges)
        return;
    for (std::size_t k = 0; k < chips.rangeProfit.size(); ++k) {
        const int y = area.bottom - kRangeBlock + 40 * static_cast<int>(k);
        // The chips within the range on both sides of the price. With 3 percent in profit and 1 at
        // a loss, the ratio printed is 0.750 and the chips 4.00%.
        const double both = chips.rangeProfit[k] + chips.rangeLoss[k];
        dc.TextOut(x, y,
                   both > 0 ? Format("±%2d%%%s %6.3f", m_look.ranges[k], "获利比", chips.rangeProfit[k] / both)
                            : Format("±%2d%%%s ", m_look.ranges[k], "获利比"),
                   m_look.rangeText);
        dc.TextOut(x, y + 20, Format("±%2d%%%s%8.2f%%", m_look.ranges[k], "筹码", both), m_look.rangeText);
    }
}

void CVQWndKChartPV::RequestFundFlow()
{
    // A hidden window or one without bars asks for nothing and does not record the security, so a
    // later call can still make the request.
    if (!m_hasFundTab || !IsWindowVisible() || m_bars.empty())
        return;
    const std::string security = m_market + m_code;
    // The days of a security are asked for once; a scroll of the chart only moves the cursor among them.
    if (security == m_fundSecurity) {
        UpdateFundShares();
        return;
    }
    // Recorded before the answer comes, so that cursor pushes in the meantime do not send the same
    // request again.
    m_fundSecurity = security;
    // The old days and shares go at once; otherwise the previous security's figures would stay on
    // screen until the new ones arrive.
    m_fundDays.clear();
    m_fundShares = {};
    m_fundPanel.SetShares(m_fundShares);
    if (m_bars.front().date < 1 || m_bars.back().date < 1)
        return;
    server::MoneyFlowRequest request;
    request.window = GetSafeHwnd();
    request.security = {m_market, m_code};
    request.firstDate = m_bars.front().date;
    request.lastDate = m_bars.back().date;
    request.days = [this](const std::vector<server::DayMoneyFlow>& days) {
        // The request is finished, so CancelFundFlow must find no handle left to release.
        m_fundRequest = server::kNoRequest;
        m_fundDays = days;
        UpdateFundShares();
    };
    m_fundRequest = server::RequestMoneyFlow(m_fundRequest, request);
}

void CVQWndKChartPV::CancelFundFlow()
{
    // The member is emptied before Release runs, so the handle is released no more than once.
    if (m_fundRequest != server::kNoRequest)
        server::Release(std::exchange(m_fundRequest, server::kNoRequest));
    // Shown again, the window asks anew.
    m_fundSecurity.clear();
}

void CVQWndKChartPV::UpdateFundShares()
{
    if (m_bars.empty() || m_tab != FundTab || m_fundDays.empty())
        return;
    // A cursor off the bars takes the nearest end: with 100 bars, -1 gives bar 0 and 120 gives bar
    // 99.
    const int cursor = std::clamp(m_cursor, 0, static_cast<int>(m_bars.size()) - 1);
    // The qualifier is needed, as the member of the same name hides the free function.
    // m_fundShares is passed back in because the span's shares outlast a day without a record.
    info::UpdateFundShares(m_fundDays, m_bars[cursor].date, m_fundShares);
    m_fundPanel.SetShares(m_fundShares);
}

bool CVQWndKChartPV::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = m_hasFundTab ? "资金流向" : "价量分析";
    PropertyPage& page = pages.AddPage(pages.title);
    PropertyGroup& cost = page.AddGroup("成本");
    cost.Row({"窗口", prop::Color("数据统计前景", &m_look.chips), prop::Color("背景①", &m_look.backTop),
              prop::Color("背景②", &m_look.backBottom)});
    cost.Row({"光标前统计", prop::Color("涨色", &m_look.winning), prop::Color("跌色", &m_look.losing)});
    cost.Row({"提示文字", prop::Color("前景", &m_look.text), prop::Color("附加统计前景", &m_look.rangeText)});
    cost.Row({"当前价指示", prop::Color("前景", &m_look.priceLine)});
    cost.Row({"成本价指示", prop::Color("前景", &m_look.costLine)});
    cost.Row({"区域统计", prop::Color("前景", &m_look.region), prop::Color("均价线", &m_look.regionAverageLine)});
    cost.Row({prop::Check("坐标与K线同步", &m_look.followChartAxis)});
    // The order of the labels carries meaning: the choice is kept as a number, and the drawing
    // reads anything but 0 as the right edge.
    cost.Row({"图示方式", prop::Choice({"靠左", "靠右"}, &m_look.fromRight)});
    cost.Row({"背景渐变方式", prop::Choice({"上下式", "左右式"}, &m_look.westEastBack)});
    cost.Row({"显示模式", prop::Choice({"不固定", "固定"}, &m_look.fixedWidth)});
    cost.Row({"附加统计", prop::Choice({"不显示", "显示"}, &m_look.showRanges)});
    constexpr std::string_view kRangeLabels[] = {"统计参数①:", "统计参数②:", "统计参数③:", "统计参数④:"};
    // At 0 both levels of a range fall on the price's own row, so it counts no chips.
    for (std::size_t k = 0; k < m_look.ranges.size(); ++k)
        cost.Row({std::string(kRangeLabels[k]), prop::Number("参数范围(0-100)", &m_look.ranges[k], {0, 100})});
    PropertyGroup& fund = page.AddGroup("资金");
    fund.Row({"窗口", prop::Color("背景①", &m_fundLook.backTop), prop::Color("背景②", &m_fundLook.backBottom),
              prop::Color("边框", &m_fundLook.border)});
    fund.Row({"坐标轴", prop::Color("前景", &m_fundLook.axis)});
    fund.Row({"提示文字", prop::Color("前景", &m_fundLook.text)});
    fund.Row(
        {"30日分布", prop::Color("前景", &m_fundLook.spanCaption), prop::Color("背景", &m_fundLook.spanCaptionBack)});
    fund.Row({prop::Check("同柱色一致", &m_fundLook.barColoredTexts)});
    fund.Row({"成交分布", prop::Color("买入", &m_fundLook.bought), prop::Color("买入1", &m_fundLook.boughtLight),
              prop::Color("卖出", &m_fundLook.sold), prop::Color("卖出1", &m_fundLook.soldLight)});
    fund.Row({"流入分布", prop::Color("流入", &m_fundLook.inflow), prop::Color("流入1", &m_fundLook.inflowLight),
              prop::Color("流出", &m_fundLook.outflow), prop::Color("流出1", &m_fundLook.outflowLight)});
    // DrawTurnover and DrawNetFlow cast the stored number to FundLook::BarStyle, so the labels
    // have to keep the order of that enumeration.
    fund.Row({"画法", prop::Choice({"3D式", "水晶①", "水晶②"}, &m_fundLook.barStyle)});
    return true;
}

void CVQWndKChartPV::OnChangePropertyItemInfo(const PropertyChange&)
{
    // While the width is fixed, this takes over the one the window has now.
    ApplyDockWidth(true);
    // The ranges and the choice of axis go into the computation, so a repaint alone would show the
    // old figures.
    m_changes = 1;
    Invalidate();
    // The fund tab is a window of its own and needs its own repaint.
    m_fundPanel.Invalidate();
}

}  // namespace tt::info
