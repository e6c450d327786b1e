// The small intraday chart: its settings, its hosts, its menus and the charts that follow it.

#include "charts/analysis/api/RealChartMini.h"

#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ExternDraw.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/ChartScreen.h"
#include "charts/analysis/api/IntradayCommands.h"
#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/boards/BoardLinks.h"
#include "charts/analysis/intraday/IntradaySeries.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {

namespace ChartCmd = chartkernel::ChartCmd;

namespace {

enum SaveBlock : int { TimeSync = 10 };
// The position in this table is also the offset from MiniRChartCmd::MovingAverage5: 20 minutes is
// entry 3 and belongs to MovingAverage5 + 3. A new period therefore needs its command at the same
// place.
constexpr int kMovingAverageMinutes[] = {5, 10, 15, 20, 30, 45, 60, 90, 120};

/// The cursor, and the lines of the chart; Ctrl with Up and Down moves the cursor fast as well.
constexpr KeyRow kKeys[] = {
    {VK_ESCAPE, Modifier::None, ChartCmd::Escape},         {VK_LEFT, Modifier::None, ChartCmd::CursorLeft},
    {VK_LEFT, Modifier::Ctrl, ChartCmd::CursorLeftFast},   {VK_RIGHT, Modifier::None, ChartCmd::CursorRight},
    {VK_RIGHT, Modifier::Ctrl, ChartCmd::CursorRightFast}, {VK_UP, Modifier::Ctrl, ChartCmd::CursorLeftFast},
    {VK_DOWN, Modifier::Ctrl, ChartCmd::CursorRightFast},  {'J', Modifier::Alt, IntradayMenuCmd::AverageLine},
    {'M', Modifier::Alt, IntradayMenuCmd::MovingAverage},  {'U', Modifier::Alt, IntradayMenuCmd::VolumeProfile},
};

struct SubChartItem {
    SubChart kind;
    const char* text;
};
// Holds the kinds that suit every security; BuildSubChartMenu adds those that depend on the class.
constexpr SubChartItem kSubChartItems[] = {{SubChart::Volume, "成交量"},
                                           {SubChart::VolumePerTrade, "每笔手数"},
                                           {SubChart::VolumeRatio, "量比线"},
                                           {SubChart::BuyRatio, "买比线"},
                                           {SubChart::OrderRatio, "委比线"}};

UINT SubChartCommand(SubChart kind)
{
    // Needs the menu commands to follow Volume in the same order as the values of SubChart,
    // without gaps.
    return IntradayMenuCmd::Volume + static_cast<UINT>(kind);
}

}  // namespace

void InitilizeRealChartSet(VQPRICE_RCHARTFONT* fonts, VQPRICE_RCHARTCOLOR* colors, VQPRICE_RCHARTSET* set)
{
    // Each of the three pointers may be null, and its part is then left alone. The information
    // font outlives the reset, as the information colours do below.
    if (fonts) {
        const FontSetting information = fonts->information;
        *fonts = {};
        fonts->information = information;
    }
    if (colors) {
        // The defaults leave the tick charts' colours, the labels' and the tips' as they were.
        const VQPRICE_RCHARTCOLOR kept = *colors;
        *colors = {};
        colors->volumeLabels = kept.volumeLabels;
        colors->timeLabels = kept.timeLabels;
        colors->dateLabels = kept.dateLabels;
        colors->tickBack1 = kept.tickBack1;
        colors->tickBack2 = kept.tickBack2;
        colors->tickPriceGrid = kept.tickPriceGrid;
        colors->tickPreviousClose = kept.tickPreviousClose;
        colors->tickTimeGrid = kept.tickTimeGrid;
        colors->tickPriceLine = kept.tickPriceLine;
        colors->tickAverageLine = kept.tickAverageLine;
        colors->tickVolume = kept.tickVolume;
        colors->tickSubLines = kept.tickSubLines;
        colors->tickCursor = kept.tickCursor;
        colors->secondBack1 = kept.secondBack1;
        colors->secondBack2 = kept.secondBack2;
        colors->secondCursor = kept.secondCursor;
        colors->back3 = kept.back3;
        colors->tickTipBack1 = kept.tickTipBack1;
        colors->tickTipBack2 = kept.tickTipBack2;
        colors->secondTipBack1 = kept.secondTipBack1;
        colors->secondTipBack2 = kept.secondTipBack2;
        colors->tipBack1 = kept.tipBack1;
        colors->tipBack2 = kept.tipBack2;
        colors->information = kept.information;
    }
    // Nothing of the old set is kept, unlike the fonts and colours.
    if (set)
        *set = {};
}

CVQWndRealChart_Mini::CVQWndRealChart_Mini()
    : m_pIndicator(std::make_unique<IndicatorSeries>()), m_pTickSeries(std::make_unique<TickSeriesState>()),
      m_pTickScale(std::make_unique<TickScale>()), m_pPVMap(std::make_unique<TickTables>())
{
    // Marks the days as having no date yet; 0 is not used for that.
    m_nDayDates.fill(-1);
    m_RChartSet.showInformation = 1;
    if (m_RChartSet.scale > VQPRICE_RCHARTSET::Custom)
        m_RChartSet.scale = VQPRICE_RCHARTSET::Automatic;
    // Written as a negation so that a NaN, which fails both comparisons, also falls back to 10.
    if (!(m_RChartSet.customPercent >= 0.01f && m_RChartSet.customPercent <= 100))
        m_RChartSet.customPercent = 10;
    // The quote pointer starts at the chart's own copy, and SetStockHQ turns null into that copy
    // too, so the other methods use it without a check.
    m_pStockHQ = &m_StockHQ;
}

CVQWndRealChart_Mini::~CVQWndRealChart_Mini() = default;

int CVQWndRealChart_Mini::OnCreate()
{
    RegisterKeyTable(*this, kKeys);
    // Time sync is registered only for the history window, the one whose right-click menu offers
    // it.
    if (GetVQWndID() == KChartWnd::HistoryIntraday)
        RegisterSaveData(TimeSync, m_bTimeSync);
    m_ScrollBar.Create(this);
    m_ScrollBar.onScroll = [this](ScrollCode code, int position) { OnVQHScroll(code, position); };
    return 0;
}

bool CVQWndRealChart_Mini::ShowsScrollBar() const
{
    // Each of the two tick modes has its own switch; the other modes have no bar.
    return (m_RChartSet.mode == VQPRICE_RCHARTSET::Ticks && m_RChartSet.tickScrollBar) ||
           (m_RChartSet.mode == VQPRICE_RCHARTSET::SecondTicks && m_RChartSet.secondScrollBar);
}

void CVQWndRealChart_Mini::PlaceScrollBar()
{
    // The step is not positive until ResetChartParam has measured the chart, and the lines below
    // divide by it.
    if (!ShowsScrollBar() || m_fTickStep <= 0) {
        if (m_ScrollBar.IsWindowVisible())
            m_ScrollBar.ShowWindow(false);
        return;
    }
    if (m_pPanColor)
        m_ScrollBar.SetVQScrollColorSet(m_pPanColor->scroll);
    const int page = static_cast<int>(m_rcChart.Width() / m_fTickStep);
    // The range is a little longer than the ticks, so that about ten pixels stay free after the
    // last one: with a step of 5 pixels it is TickCount() + 2 + 1, and a chart 600 pixels wide has
    // a page of 120.
    m_ScrollBar.SetScrollInfo(TickCount() + static_cast<int>(10 / m_fTickStep) + 1, page, m_nFirstTick);
    const int thickness = m_ScrollBar.GetThickness();
    // The bar lies inside the chart's rectangle, over its bottom edge.
    m_ScrollBar.MoveWindow({m_rcChart.left + 1, m_rcChart.bottom - thickness, m_rcChart.right, m_rcChart.bottom});
    m_ScrollBar.ShowWindow();
}

void CVQWndRealChart_Mini::OnVQHScroll(ScrollCode code, int position)
{
    const int page = PointsShown(), count = TickCount();
    int first = m_nFirstTick;
    switch (code) {
    // Steps back are taken only from a position above 0, and steps forward only while ticks remain
    // beyond the window. A page may overshoot, and the clamp below catches it: 50 less a page of
    // 120 is -70 and becomes 0.
    case ScrollCode::LineBack: first -= first > 0 ? 1 : 0; break;
    case ScrollCode::LineForward: first += first + page < count ? 1 : 0; break;
    case ScrollCode::PageBack: first -= first > 0 ? page : 0; break;
    case ScrollCode::PageForward: first += first + page < count ? page : 0; break;
    case ScrollCode::Track: first = position; break;
    }
    // Without ticks the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; hence the inner max.
    first = std::clamp(first, 0, std::max(count - 1, 0));
    if (first == m_nFirstTick)
        return;
    m_nFirstTick = first;
    InvalidateRChart();
}

void CVQWndRealChart_Mini::OnDestroy()
{
    CloseTeleChannel();
    ResetSynList();
}

void CVQWndRealChart_Mini::SetToRChartPan(VQPRICE_RCHARTFONT* fonts, VQPRICE_RCHARTCOLOR* colors,
                                          VQPRICE_RCHARTSET* set)
{
    // Both the address and a copy are kept. ResetRChart writes later changes back through the
    // address, so the host's structures must live as long as the chart uses them. A null pointer
    // leaves the chart's own copy as it was and ends the writing back for that part.
    if ((m_pRChartFont = fonts))
        m_RChartFont = *fonts;
    if ((m_pRChartColor = colors))
        m_RChartColor = *colors;
    if ((m_pRChartSet = set))
        m_RChartSet = *set;
    // Passing true keeps the host's own settings from being reported back to it as a change.
    ResetRChart(true);
    InvalidateRChart();
}

void CVQWndRealChart_Mini::SetRealChartSet(const MiniRChartSettings& settings)
{
    // Taken before the settings are replaced: another number of days makes the loaded data unfit,
    // and kNoPosition marks it as not read.
    const int days = Days();
    m_RChartFont = settings.fonts;
    m_RChartColor = settings.colors;
    m_RChartSet = settings.set;
    if (Days() != days)
        m_nReadStockPos = kNoPosition;
    ResetRChart(true);
    InvalidateRChart();
}

void CVQWndRealChart_Mini::SetToRChartList(int mode, const MiniRChartSettings& settings,
                                           std::function<void(const MiniRChartSettings&)> changed)
{
    m_nHostKind = HostKind::ListRow;
    // Stored before the settings are applied, yet not called by that: SetRealChartSet resets with
    // true, and ResetRChart calls it only for changes made in the chart.
    m_listChanged = std::move(changed);
    MiniRChartSettings row = settings;
    // Mode 1 means ticks, and any other value means minutes. The title, strip, quotes and tabs are
    // switched off in a copy, so the caller's settings stay as they are.
    row.set.mode = mode == 1 ? VQPRICE_RCHARTSET::Ticks : VQPRICE_RCHARTSET::Minutes;
    row.set.showTitle = row.set.showBuySellStrip = row.set.showQuotes = row.set.showTabs = 0;
    m_pStockHQ = &m_StockHQ;
    SetRealChartSet(row);
}

void CVQWndRealChart_Mini::SetSetInfo(const FieldColors* fieldColors, const VQPRICE_PANCOLOR* panColor, HostKind host,
                                      std::span<const VQPRICELIST_FIELDSET> fields)
{
    // An empty list keeps the fields set before.
    if (!fields.empty())
        m_fieldSet.assign(fields.begin(), fields.end());
    // Only the addresses are kept, so the colours must outlive their use here; PlaceScrollBar
    // reads them at each placing.
    m_pFieldColors = fieldColors;
    m_pPanColor = panColor;
    m_nHostKind = host;
}

void CVQWndRealChart_Mini::SetToMultiMap(MiniRChartHooks hooks)
{
    m_grid = std::move(hooks);
}

void CVQWndRealChart_Mini::SetStockHQ(stock_hq* quote)
{
    m_pStockHQ = quote ? quote : &m_StockHQ;
    // The own copy is refreshed as well, because Units and other methods read m_StockHQ and not
    // the pointer. The test avoids assigning the copy to itself.
    if (m_pStockHQ != &m_StockHQ)
        m_StockHQ = *m_pStockHQ;
    TimerReflash();
}

void CVQWndRealChart_Mini::SetRChartStockCode(const stock_hq& quote)
{
    // Compared before the copy is overwritten. Position and market together identify the security,
    // and only a different one asks for a repaint here; TimerReflash runs in either case.
    if (quote.position != m_StockHQ.position || quote.market.view() != m_StockHQ.market.view())
        InvalidateRChart();
    m_StockHQ = quote;
    // Lets go of a quote that a host supplied earlier through SetStockHQ.
    m_pStockHQ = &m_StockHQ;
    TimerReflash();
}

void CVQWndRealChart_Mini::SetTickDate(int date, const stock_hq& quote, const HistoryDayValues& values)
{
    m_tickDate = values;
    // A past day is shown only with time sync on and a date other than the market's current one;
    // otherwise the chart goes back to today with -1.
    if (m_bTimeSync && date != quotes::GetMarketDate(quote.market.view())) {
        // The day is already on show for this security, so its data is not dropped and read again.
        if (date == m_nHistoryDate && quote.position == m_StockHQ.position)
            return;
        // A past day stands alone, without the days before it.
        m_RChartSet.earlierDays = 0;
        SetRChartStockCode(quote);
        ShowHistoryDay(date);
        return;
    }
    SetRChartStockCode(quote);
    ShowHistoryDay(-1);
}

void CVQWndRealChart_Mini::ShowHistoryDay(int date)
{
    // Dates up to 19900101, and -1 itself, are folded into -1, which means today. The comparison
    // below thus sees no change between two such values.
    const int wanted = date > 19900101 ? date : -1;
    if (wanted == m_nHistoryDate)
        return;
    m_nHistoryDate = wanted;
    // The old day's minutes and ticks must go together with the read position, or they would be
    // drawn under the new date.
    m_nReadStockPos = kNoPosition;
    m_MinuteMap = {};
    InvalidateRChart();
}

void CVQWndRealChart_Mini::InvalidateRChart()
{
    // Asks for one paint at a time: while the flag is set, further requests are dropped. Whatever
    // ends a paint request must clear the flag, as OnShowWindow does, or the chart stops
    // repainting.
    if (std::exchange(m_bInvalidatePending, true))
        return;
    Invalidate();
}

SecurityUnits CVQWndRealChart_Mini::Units() const
{
    return GetStockTypeInfo(m_StockHQ);
}

int CVQWndRealChart_Mini::Days() const
{
    // A setting of kMaxMapDays or more counts as no earlier days.
    return m_RChartSet.earlierDays < kMaxMapDays ? m_RChartSet.earlierDays : 0;
}

bool CVQWndRealChart_Mini::IsTickMode() const
{
    return m_RChartSet.mode == VQPRICE_RCHARTSET::Ticks || m_RChartSet.mode == VQPRICE_RCHARTSET::SecondTicks;
}

// Returns a reference so that ResetChartParam can write the corrected number into the setting of
// the current mode.
int& CVQWndRealChart_Mini::PointsSetting()
{
    return m_RChartSet.mode == VQPRICE_RCHARTSET::SecondTicks ? m_RChartSet.secondPoints : m_RChartSet.tickPoints;
}

int CVQWndRealChart_Mini::PointsShown() const
{
    // Settings that are too small, 0 among them, give the default: below 3 becomes 30 for seconds,
    // and below 10 becomes 120 for ticks.
    if (m_RChartSet.mode == VQPRICE_RCHARTSET::SecondTicks)
        return m_RChartSet.secondPoints < 3 ? 30 : m_RChartSet.secondPoints;
    return m_RChartSet.tickPoints < 10 ? 120 : m_RChartSet.tickPoints;
}

void CVQWndRealChart_Mini::ResetChartParam(bool toLatest)
{
    // Without a measured chart there is no usable step, so the old values stay until the area is
    // known.
    if (!IsTickMode() || m_rcChart.Width() <= 0 || m_rcChart.Height() <= 0)
        return;
    const int points = PointsShown();
    PointsSetting() = points;
    // Two pixels of the width are left out: 602 pixels for 120 points make 5 pixels a tick.
    m_fTickStep = static_cast<float>(m_rcChart.Width() - 2) / static_cast<float>(points);
    const int ticks = TickCount();
    if (toLatest) {
        m_nLastTick = ticks;
        m_nFirstTick = LatestTickWindowStart(ticks, points, m_fTickStep);
        // Becomes -1 without ticks, and the check below then keeps it from indexing the empty
        // list.
        m_nCursorIndex = ticks - 1;
        if (m_nCursorIndex >= 0)
            m_fCursorPrice = PriceValue(m_MinuteMap.ticks[m_nCursorIndex].price);
    }
    m_nFirstTick = std::max(m_nFirstTick, 0);
    m_bRecalcParam = false;
}

void CVQWndRealChart_Mini::OnSize(CSize)
{
    // The tick step is the chart's width over the ticks shown: the next paint works it out for the new width.
    if (IsTickMode())
        m_bRecalcParam = true;
    InvalidateRChart();
}

void CVQWndRealChart_Mini::RecalcRChart()
{
    // The series are worked out before the tick window is placed at the latest tick. A map that
    // holds another number of days than the setting is marked for reading again.
    CalcSeries(0);
    ResetChartParam(true);
    if (Days() != m_MinuteMap.earlierDays)
        m_nReadStockPos = kNoPosition;
}

void CVQWndRealChart_Mini::ResetRChart(bool noRedraw)
{
    // Recalculates first and then hands the settings out: always to the host's structures, and to
    // the grid, the list and the document only if noRedraw is false. So true suits settings that
    // come from outside, and false those changed in the chart itself.
    RecalcRChart();
    if (m_pRChartFont)
        *m_pRChartFont = m_RChartFont;
    if (m_pRChartColor)
        *m_pRChartColor = m_RChartColor;
    if (m_pRChartSet)
        *m_pRChartSet = m_RChartSet;
    if (!noRedraw)
        InvalidateRChart();
    if (m_grid && m_grid->changed && !noRedraw)
        m_grid->changed(Settings());
    // A copy: the list sets every row up again, this one too.
    if (const auto toList = m_listChanged; m_nHostKind == HostKind::ListRow && toList && !noRedraw)
        toList(Settings());
    if (!noRedraw)
        SetDocumentModify();
}

bool CVQWndRealChart_Mini::SetAppCommand(const APPMENUCOMMAND_HQ& command)
{
    // A window kind out of range is pulled to the nearest of 0 to 5 before the cast.
    const auto mode = static_cast<VQPRICE_RCHARTSET::Mode>(std::clamp(command.windowKind, 0, 5));
    const bool withCode = !command.security.code.empty();
    if (mode == m_RChartSet.mode && !withCode)
        return false;
    m_bAppCommandSet = true;
    m_RChartSet.mode = mode;
    // A command without a code changes only the mode. The result is false even so, since true
    // means that another security was taken over.
    if (!withCode) {
        InvalidateRChart();
        return false;
    }
    const auto quote = quotes::GetQuoteByCode(command.security.code.view(), command.security.market.view());
    // An unknown code, or the security already shown, leaves the quote as it is.
    if (!quote || (quote->position == m_pStockHQ->position && quote->market.view() == m_pStockHQ->market.view()))
        return false;
    *m_pStockHQ = *quote;
    // The line above wrote through the pointer, which may lead to the host's record; this keeps
    // the chart's own copy equal to it.
    m_StockHQ = *quote;
    InvalidateRChart();
    return true;
}

void CVQWndRealChart_Mini::SetAppCommandMenuStatus(CMenu& menu) const
{
    const VQPRICE_RCHARTSET& set = m_RChartSet;
    const SecurityUnits units = Units();
    const std::uint32_t typeByte = units.type & 0xFF;
    // The radio marks are found by adding the setting to the first command of a group, so those
    // commands must follow the order of the setting's values: two earlier days mark OneDay + 2.
    menu.CheckMenuRadioItem(IntradayMenuCmd::Minutes + static_cast<UINT>(set.mode));
    menu.CheckMenuItem(IntradayMenuCmd::ShowTitle, set.showTitle);
    menu.CheckMenuItem(IntradayMenuCmd::ShowBuySell, set.showBuySellStrip);
    menu.CheckMenuItem(IntradayMenuCmd::ShowQuote, set.showQuotes);
    menu.CheckMenuItem(IntradayMenuCmd::ShowLabels, set.showTabs);
    menu.CheckMenuItem(IntradayMenuCmd::OverlayDerived, set.overlayDerivative == 1);
    menu.CheckMenuItem(IntradayMenuCmd::OverlayUnderlying, set.overlayUnderlying == 1);
    menu.CheckMenuItem(IntradayCmd::OverlayRelated, set.overlayRelated == 1);
    menu.CheckMenuRadioItem(IntradayMenuCmd::OneDay + set.earlierDays);
    // A length that is not in the table leaves the group without a mark.
    for (int item = 0; item < std::ssize(kMovingAverageMinutes); ++item)
        if (kMovingAverageMinutes[item] == set.movingAverageMinutes)
            menu.CheckMenuRadioItem(MiniRChartCmd::MovingAverage5 + item);
    menu.CheckMenuRadioItem(IntradayMenuCmd::ScaleAuto + static_cast<UINT>(set.scale));
    menu.CheckMenuItem(MiniRChartCmd::NewListingScale, set.reserved120);
    menu.CheckMenuItem(IntradayMenuCmd::AverageLine, set.AverageLine(units.IsIndex()));
    menu.CheckMenuItem(IntradayMenuCmd::MovingAverage, set.showMovingAverage);
    menu.CheckMenuItem(IntradayMenuCmd::VolumeProfile, set.priceVolumeMap.shown);
    // Only these two types can show the line. For others the item is greyed and unchecked, but the
    // setting itself stays for the next security.
    const bool fundWithIopv = typeByte == SecurityType::Lof || typeByte == SecurityType::Etf;
    if (MenuItem* item = menu.Find(IntradayMenuCmd::NetValue)) {
        item->text = Tr(fundWithIopv ? "参考净值线(IOPV)" : "动态净值线", TextGroup::IntradayMenu);
        item->Enable(fundWithIopv).Check(fundWithIopv && set.showNetValue);
    }
    // Holds for types whose high four bits are zero.
    if (MenuItem* item = menu.Find(IntradayMenuCmd::Leading))
        item->Enable(typeByte < 16).Check(typeByte < 16 && set.showLead);
    // For futures the advance and decline command stands for open interest, so the item is
    // renamed, and the rise ratio is taken out.
    if (units.IsFutureLike()) {
        if (MenuItem* item = menu.Find(IntradayMenuCmd::AdvanceDecline))
            item->text = Tr("持仓线", TextGroup::IntradayMenu);
        menu.DeleteMenu(IntradayMenuCmd::RiseRatio);
    }
    menu.CheckMenuRadioItem(SubChartCommand(set.subChart));
}

void CVQWndRealChart_Mini::BuildSubChartMenu(CMenu& menu) const
{
    const SecurityUnits units = Units();
    for (const SubChartItem& item : kSubChartItems)
        menu.Add(SubChartCommand(item.kind), Tr(item.text, TextGroup::IntradayMenu));
    // One command serves two meanings, open interest for futures and breadth for an index; other
    // securities get neither.
    if (units.IsFutureLike()) {
        menu.Add(SubChartCommand(SubChart::InterestOrBreadth), Tr("持仓线", TextGroup::IntradayMenu));
    } else if (units.IsIndex()) {
        menu.Add(SubChartCommand(SubChart::InterestOrBreadth), Tr("腾落线", TextGroup::IntradayMenu));
        menu.Add(SubChartCommand(SubChart::RiseRatio), Tr("涨比线", TextGroup::IntradayMenu));
    }
    // The chosen kind may belong to another class of security and be absent from this menu, in
    // which case nothing is marked.
    if (MenuItem* shown = menu.Find(SubChartCommand(m_RChartSet.subChart)))
        shown->Radio();
}

void CVQWndRealChart_Mini::OnPopupTitleMenu(CPoint screenPoint)
{
    CMenu menu;
    menu.Add(MiniRChartCmd::TimeSync, Tr("时间同步", TextGroup::IntradayMenu)).Check(m_bTimeSync);
    menu.TrackPopupMenu(screenPoint, *this);
}

void CVQWndRealChart_Mini::PopupRMenu(CPoint point)
{
    // The grid hears of the click before the menu is built, so that it can act on it first.
    if (m_grid && m_grid->clicked)
        m_grid->clicked();
    CMenu menu;
    // The view's "转到" and "加入自选" come first; they act on the security shown here.
    SetSelfCodeStockFromRecord(&m_StockHQ);
    // Runs only if a KChartHost is among the ancestors; elsewhere the menu starts with the chart's
    // own items.
    if (auto* host = FindAncestor<KChartHost>()) {
        host->CreatePLXChartMainRMenu(menu);
        menu.AddSeparator();
    }
    if (GetVQWndID() == KChartWnd::HistoryIntraday)
        menu.Add(MiniRChartCmd::TimeSync, Tr("时间同步", TextGroup::IntradayMenu)).Check(m_bTimeSync);
    CMenu& overlays = menu.AddPopup(Tr("叠加指标", TextGroup::IntradayMenu));
    const bool averageShown = m_RChartSet.AverageLine(Units().IsIndex());
    overlays.Add(IntradayMenuCmd::AverageLine, Tr("均价线\tAlt+J", TextGroup::IntradayMenu)).Check(averageShown);
    overlays.Add(IntradayMenuCmd::MovingAverage, Tr("移动平均线\tAlt+M", TextGroup::IntradayMenu))
        .Check(m_RChartSet.showMovingAverage);
    BuildSubChartMenu(menu.AddPopup(Tr("副图指标", TextGroup::IntradayMenu)));
    // A grid that fills the menu supplies the closing items itself, in place of the properties and
    // the refresh.
    if (m_grid && m_grid->fillMenu) {
        m_grid->fillMenu(menu);
    } else {
        menu.Add(IntradayCmd::Properties, Tr("属性(&R)", TextGroup::FunctionMenu));
        if (quotes::CanRefresh()) {
            menu.AddSeparator();
            menu.Add(ChartCmd::Reload, Tr("刷新数据(&F)", TextGroup::FunctionMenu));
        }
    }
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

void CVQWndRealChart_Mini::OnRButtonDown(UINT, CPoint point)
{
    // Kept for OnRButtonUp, which opens the chart's menu only if the pointer has not moved in
    // between.
    m_ptRButtonDown = point;
}

void CVQWndRealChart_Mini::OnRButtonUp(UINT, CPoint point)
{
    // The title offers the security's own menu.
    if (m_RChartSet.showTitle && m_rcTitle.PtInRect(point)) {
        PopupSecurityMenu(m_StockHQ,
                          CRect{point.x, m_rcTitle.top, m_rcTitle.right, m_rcTitle.bottom}.Moved(ClientToScreen({})));
        return;
    }
    // A drag with both buttons scrolled the ticks; its release is no click.
    if (point != m_ptRButtonDown || m_rcTimeAxis.PtInRect(point))
        return;
    PopupRMenu(point);
}

void CVQWndRealChart_Mini::OnLButtonDblClk(UINT, CPoint point)
{
    // An overlay drawing gets the double click first, and the screen changes only if it does not
    // take it.
    if (chartkernel::CVQExternDraw* overlay = m_pExternDraw ? ExternDraw() : nullptr;
        overlay && overlay->ExternDraw_DoubleClick(0, point))
        return;
    CVQView* view = GetParentView();
    if (!view)
        return;
    // From a grid the click opens the intraday screen. Otherwise the title leads to the quote list
    // and the rest of the chart to the K-line.
    const UINT screen = m_grid                                                ? Screen::Intraday
                        : m_RChartSet.showTitle && point.y < m_rcTitle.bottom ? Screen::QuoteList
                                                                              : Screen::KLine;
    view->OnVQProcessor(screen, m_pStockHQ);
}

void CVQWndRealChart_Mini::OnShowWindow(bool shown)
{
    if (shown) {
        // The exchange clears the flag, so the reload runs once per request and not at each
        // showing.
        if (std::exchange(m_bReopenChannels, false))
            OnVQProcessor(quotes::DATA_NOTIFY_RELOAD, {});
        // A paint asked for while hidden may never have come.
        m_bInvalidatePending = false;
        InvalidateRChart();
    } else {
        // A hidden chart gives up its data channel.
        CloseTeleChannel();
    }
}

void CVQWndRealChart_Mini::ResetSynList()
{
    m_SynList.clear();
}

void CVQWndRealChart_Mini::SynRChartCursor(const CVQWndRealChart_Mini* origin)
{
    for (const WndRef<CVQWndRealChart_Mini>& member : m_SynList) {
        CVQWndRealChart_Mini* chart = member.get();
        // Members are held by reference and may be gone, which get() shows as null. The origin and
        // this chart are passed over, since they already have the cursor.
        if (!chart || chart == origin || chart == this)
            continue;
        // Set before drawing, so that the other chart's own state matches the cursor it is told to
        // draw at the same index.
        chart->m_bCursor = m_bCursor;
        CDC dc(*chart);
        chart->DrawCursor(dc, m_nCursorIndex, true, -1.0);
    }
}

void CVQWndRealChart_Mini::SetSynRChartDaysSet()
{
    for (const WndRef<CVQWndRealChart_Mini>& member : m_SynList) {
        CVQWndRealChart_Mini* chart = member.get();
        // Skips charts that already agree, this one included. The others are recalculated without
        // ResetRChart, so neither their hosts nor the document hear of a change.
        if (!chart || chart->m_RChartSet.earlierDays == m_RChartSet.earlierDays)
            continue;
        chart->m_RChartSet.earlierDays = m_RChartSet.earlierDays;
        chart->RecalcRChart();
        chart->InvalidateRChart();
    }
}

}  // namespace tt::charts
