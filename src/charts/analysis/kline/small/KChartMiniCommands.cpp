// How the user drives the small K-line window.

#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/Periods.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/api/KChartMini.h"
#include "charts/analysis/kline/PriceText.h"
#include "charts/analysis/shell/ChartResource.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {

using namespace chartkernel;

namespace {

// Turns commands, menus, mouse gestures and the property page into changes of the window's own
// `m_set`. Commands go from `OnVQProcessor` to `ApplyCommand`; once that has changed a setting,
// `SettingsChanged` repairs the record, refreshes the bars and tells the grid. A drag is worked
// out from `m_press`, the state noted when the button went down. Where `m_grid` is set the window
// is a grid's cell: it reports clicks to the grid, takes menu items from it and leaves the
// properties command to it.
constexpr int kFewestBars = 5;
constexpr int kSmallestPane = 16;
// Has every bit from `Second5` upwards set, so stepping through the periods is not held back there
// by `periodMask`.
constexpr std::uint32_t kSecondPeriods = ~0u << Period::Second5;

// Each of these commands selects `NMinutes` with the count beside it.
constexpr std::pair<UINT, int> kMinuteCommands[] = {{ChartCmd::Period1Minute, 1},    {ChartCmd::Period3Minutes, 3},
                                                    {ChartCmd::Period10Minutes, 10}, {ChartCmd::Period2Hours, 120},
                                                    {ChartCmd::Period3Hours, 180},   {ChartCmd::Period4Hours, 240}};

void AddPenRow(PropertyGroup& group, const char* title, ChartPen& pen)
{
    group.Row({prop::Check(title, &pen.shown), prop::Color("颜色", &pen.color), prop::PenStyle("线型", &pen.style),
               prop::Number("线宽", &pen.width, {1, 9})});
}

void AddAreaRow(PropertyGroup& group, PropertyCell title, const char* textName, COLORREF& text, ChartGradient& back)
{
    group.Row({std::move(title), prop::Color(textName, &text), prop::Color("背景①", &back.top),
               prop::Color("背景②", &back.bottom)});
}

}  // namespace

std::string CVQWndKChart_Mini::PeriodName(int period) const
{
    const VQPRICE_KCHARTPARAMSET& set = m_set.paramSet;
    // Stays 0 for the periods that have no count of their own.
    const int multiple = period == Period::NMinutes  ? set.nMinutes
                         : period == Period::NDays   ? set.nDays
                         : period == Period::NWeeks  ? set.nWeeks
                         : period == Period::NMonths ? set.nMonths
                                                     : 0;
    // The 1 stands for periods that are no count of minutes; it is not divisible by 60, so they go
    // on to the general name.
    const int minutes = period == Period::Minute60 ? 60 : period == Period::NMinutes ? multiple : 1;
    // In this market whole hours are named as hours: 240 minutes become 4, while 90 leaves a
    // remainder of 30 and keeps its usual name. `Repair` keeps `nMinutes` at 1 or more, so 0 hours
    // cannot come up.
    if (m_quote.market.view() == "FE" && minutes % 60 == 0)
        return Format("%d%s", minutes / 60, Tr("小时"));
    return GetPeriodName(period, multiple);
}

std::string CVQWndKChart_Mini::GetPeriodText() const
{
    // `cleanPrice` may stay set while another kind of security is shown, so the class is checked
    // as well.
    const bool clean = SecurityClassOf(m_quote) == SecurityClass::Bonds && m_set.paramSet.cleanPrice == 1;
    return PeriodName(m_set.paramSet.period) + (clean ? Tr("净价") : "");
}

bool CVQWndKChart_Mini::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case quotes::FEED_NOTICE_DONE:
    case quotes::FEED_NOTICE_PARTIAL: OnAnswer(quotes::AnswerNotice::From(argument)); return true;
    case quotes::FEED_NOTICE_CLOSED: ReleaseDataRequests(); return true;
    // The next tick reads, however many notices come before it.
    case quotes::DATA_NOTIFY_RELOAD:
    case ChartCmd::Reload: m_loaded.reset(); return true;
    case KChartCmd::Properties:
    case ChartCmd::ScaleProperties:
        // A cell does not open a page of its own; false tells the sender that the command is still
        // unhandled.
        if (m_grid)
            return false;
        ActivePropertyPage();
        return true;
    // The key of the menu, which the view passes on: a grid passes it to its selected cell.
    case ChartCmd::ContextMenu: PopupMenu({36, 36}); return true;
    default:
        // A known command counts as a change even if the value stayed the same, so the grid is
        // told in that case too.
        if (!ApplyCommand(command))
            return false;
        SettingsChanged();
        return true;
    }
}

// Only writes the settings and says whether the command was known. The caller must follow a true
// with `SettingsChanged`, which repairs and reloads.
bool CVQWndKChart_Mini::ApplyCommand(UINT command)
{
    using enum ExRightsMode;
    VQPRICE_KCHARTPARAMSET& set = m_set.paramSet;
    const auto mode = static_cast<ExRightsMode>(set.exRights);
    switch (command) {
    case ChartCmd::Period1Hour: set.period = Period::Minute60; return true;
    case ChartCmd::PreviousPeriod:
    case ChartCmd::NextPeriod:
        // Where `StepPeriod` finds no further period, the present one stays.
        set.period = static_cast<std::int16_t>(
            StepPeriod(set.period, command == ChartCmd::NextPeriod, set.periodMask | kSecondPeriods)
                .value_or(set.period));
        return true;
    case ChartCmd::MultipleUp:
    case ChartCmd::MultipleDown:
        // Periods without a count give null and are left alone. The lower bound of 2 agrees with
        // `Repair`, which turns a smaller count of days, weeks or months into 3: without it, a
        // step down from 2 would jump up.
        if (std::int16_t* multiple = set.MultipleOf(set.period))
            *multiple = static_cast<std::int16_t>(std::clamp(*multiple + (command == ChartCmd::MultipleUp ? 1 : -1),
                                                             set.period == Period::NMinutes ? 1 : 2, 9999));
        return true;
    // This one switches to `Manual` from any other mode. The toggles below switch on only from
    // `None`: with `Forward` set, the fixed-point command first turns the adjustment off.
    case ChartCmd::ToggleManualRights: SetChartMode(mode == Manual ? None : Manual); return true;
    case ChartCmd::ToggleFixedPointRights: SetChartMode(mode == None ? FixedPoint : None); return true;
    case ChartCmd::ToggleExRights:
    case ChartCmd::ToggleExRightsButton: SetChartMode(mode == None ? Forward : None); return true;
    case ChartCmd::CleanPrice:
    case ChartCmd::FullPrice: set.cleanPrice = !set.cleanPrice; return true;
    case HideVolume:
    // A count of 2 is what brings the volume pane, and `Repair` holds the value between 1 and 2.
    case ShowVolume: set.chartLineCount = command == ShowVolume ? 2 : 1; return true;
    default: break;
    }
    // The offset is used as the mode, so these commands must stand in the order of `ExRightsMode`.
    if (command >= ChartCmd::ExRightsNone && command <= ChartCmd::ExRightsBackward) {
        SetChartMode(static_cast<ExRightsMode>(command - ChartCmd::ExRightsNone));
        return true;
    }
    // The offset is the number of the period, as `BuildPeriodMenu` also assumes when it adds its
    // items. `PeriodSettings` itself is not a period and is left out.
    if (command >= ChartCmd::PeriodTick && command < ChartCmd::PeriodSettings) {
        set.period = static_cast<std::int16_t>(command - ChartCmd::PeriodTick);
        return true;
    }
    // Searched last: a minute command within the ranges above would already have been taken for a
    // mode or a period.
    const auto* minutes = std::ranges::find(kMinuteCommands, command, &std::pair<UINT, int>::first);
    if (minutes == std::end(kMinuteCommands))
        return false;
    set.period = Period::NMinutes;
    set.nMinutes = static_cast<std::int16_t>(minutes->second);
    return true;
}

void CVQWndKChart_Mini::SetChartMode(ExRightsMode mode)
{
    // The date comes from the bar under the cursor, clamped to the bars there are. Without bars
    // the earlier date is kept, as there is none to read.
    if (m_data.count > 0)
        m_set.paramSet.exRightsDate = m_data.Bar(m_data.ClampItem(m_set.status.cursorItem)).date;
    m_set.paramSet.exRights = static_cast<std::uint8_t>(mode);
}

void CVQWndKChart_Mini::BuildPeriodMenu(CMenu& menu) const
{
    using namespace Period;
    // Each run gets a separator in front. The names come from `PeriodName`, so counts such as that
    // of `NDays` appear as they are set now.
    const auto addRuns = [this](CMenu& target, std::initializer_list<std::initializer_list<int>> runs) {
        for (const auto& run : runs) {
            target.AddSeparator();
            for (const int period : run)
                target.Add(ChartCmd::PeriodTick + period, PeriodName(period)).Radio(period == m_set.paramSet.period);
        }
    };
    addRuns(menu, {{Tick, Minute2, Minute5, Minute15, Minute30, Minute60, NMinutes}, {Day, Week, Month}});
    addRuns(menu.AddPopup(Tr("其他周期", TextGroup::AnalysisMenu)),
            {{Quarter, HalfYear, Year}, {NDays, NWeeks, NMonths}});
}

void CVQWndKChart_Mini::OnRButtonUp(UINT, CPoint point)
{
    // Letting go of the right button after a scroll with both buttons must not open the menu. The
    // exchange also clears the flag, so the next right click opens it again.
    if (std::exchange(m_scrolled, false))
        return;
    // Told before the menu opens, so that the grid can act on the click first.
    if (m_grid && m_grid->clicked)
        m_grid->clicked();
    PopupMenu(point);
}

void CVQWndKChart_Mini::PopupMenu(CPoint point)
{
    CMenu menu;
    // The view's "转到" and "加入自选" come first; they act on the security shown here.
    SetSelfCodeStockFromRecord(&m_quote);
    if (auto* host = FindAncestor<KChartHost>())
        host->CreatePLXChartMainRMenu(menu);
    menu.AddSeparator();
    menu.Add(HideVolume, "不显示成交量").Radio(!HasVolumePane());
    menu.Add(ShowVolume, "显示成交量").Radio(HasVolumePane());
    BuildPeriodMenu(menu.AddPopup(Tr("数据周期", TextGroup::AnalysisMenu)));
    // The grid's items replace the window's own entries for properties and reloading.
    if (m_grid && m_grid->fillMenu) {
        m_grid->fillMenu(menu);
    } else {
        menu.Add(KChartCmd::Properties, Tr("属性(&R)", TextGroup::FunctionMenu));
        menu.AddSeparator();
        if (quotes::CanRefresh())
            menu.Add(ChartCmd::Reload, Tr("刷新数据(&F)", TextGroup::FunctionMenu));
    }
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

bool CVQWndKChart_Mini::IsOnSplitter(CPoint point) const
{
    // The pointer may be up to 2 pixels off the border: with the first pane's bottom at 200, 198
    // to 202 count. Without a volume pane there is nothing to drag.
    return HasVolumePane() && std::abs(point.y - RecalcLayout().panes[0].bottom) <= 2;
}

void CVQWndKChart_Mini::OnLButtonDown(UINT, CPoint point)
{
    const CRect pane = RecalcLayout().panes[0];
    // Counts the bars between the pointer and the right edge: in a pane 600 wide showing 60 bars,
    // a press 200 from the edge gives 200 * 60 / 600 = 20. The maximum guards against a pane of no
    // width.
    const int barsToTheRight = (pane.right - point.x) * m_set.status.showItems / std::max(pane.Width(), 1);
    m_press = Press{point, m_set.status.firstItem, barsToTheRight, IsOnSplitter(point)};
    // Keeps the moves and the release coming to this window when the pointer leaves it during a
    // drag.
    SetCapture();
    if (m_grid && m_grid->clicked)
        m_grid->clicked();
}

void CVQWndKChart_Mini::OnLButtonUp(UINT, CPoint)
{
    m_press.reset();
    ReleaseCapture();
}

void CVQWndKChart_Mini::OnMouseMove(UINT flags, CPoint point)
{
    // Without a press of its own and the left button held, a move only sets the cursor's shape.
    if (!m_press || !(flags & MK_LBUTTON)) {
        SetVQCursor(IsOnSplitter(point) ? Cursor::SplitRows : Cursor::Default);
        return;
    }
    const Layout layout = RecalcLayout();
    const CRect& pane = layout.panes[0];
    const VQPRICE_KCHARTSTATUS& status = m_set.status;
    if (m_press->onSplitter) {
        // Both panes need their smallest height, or the bounds of the clamp below would cross: a
        // chart 20 high would ask for 16 to 4.
        if (layout.chart.Height() <= 2 * kSmallestPane)
            return;
        const int y = std::clamp(point.y - layout.chart.top, kSmallestPane, layout.chart.Height() - kSmallestPane);
        // Kept as a share of the height, not in pixels, so it holds when the window is resized:
        // 120 of 400 is stored as 0.3.
        m_set.paramSet.CurrentProportions()[0] = static_cast<float>(y) / static_cast<float>(layout.chart.Height());
        SettingsChanged();
    } else if (flags & MK_RBUTTON) {
        // Measured from the press, not from the last move, so rounding does not add up. With 60
        // bars across 600 pixels, 50 pixels to the right is 5 bars, and the view starts 5 bars
        // earlier.
        const int bars = (point.x - m_press->point.x) * status.showItems / std::max(pane.Width(), 1);
        MoveView(m_press->firstItem - bars, status.showItems);
        // Tells `OnRButtonUp` that this release ends a scroll.
        m_scrolled = true;
    } else if (layout.dates.PtInRect(m_press->point) && point.x < pane.right) {
        // The bar that was pressed stays under the pointer.
        const int wanted = pane.Width() * m_press->barsToTheRight / (pane.right - point.x);
        // Limits the view to all bars plus the blank on the right, or to the present number where
        // that is already larger.
        const int count = std::min(wanted, std::max(m_data.count + status.rightBlank, status.showItems));
        // Under five bars the view stays as it was. Otherwise the start is counted back from the
        // right end, which stays put unless `MoveView` has to clamp the start.
        if (count >= kFewestBars)
            MoveView(status.endItem - count, count);
    }
}

void CVQWndKChart_Mini::OnLButtonDblClk(UINT, CPoint point)
{
    // A cell opens the K-line screen wherever it is hit. A window of its own opens the quote list
    // from its title and the intraday screen from elsewhere.
    const UINT screen = m_grid                                 ? Screen::KLine
                        : RecalcLayout().title.PtInRect(point) ? Screen::QuoteList
                                                               : Screen::Intraday;
    if (CVQView* view = GetParentView())
        view->OnVQProcessor(screen, &m_quote);
}

bool CVQWndKChart_Mini::OnSetPropertyInfo(PropertyPages& pages)
{
    SetPropertyInfoData(pages.AddPage("K线图"));
    return true;
}

// The rows are given the addresses of fields in `m_set`, so they work on the window's live
// settings and not on a copy.
void CVQWndKChart_Mini::SetPropertyInfoData(PropertyPage& page)
{
    VQPRICE_KCHARTCOLOR& colors = m_set.colors;
    VQPRICE_KCHARTPARAMSET& set = m_set.paramSet;
    PropertyGroup& look = page.AddGroup("指标画面");
    look.FontHeading();
    look.FontRow("标题", &m_set.fonts.title);
    look.FontRow("名称", &m_set.fonts.lineName);
    look.FontRow("数据", &m_set.fonts.lineData);
    look.FontRow("日期坐标", &m_set.fonts.timeAxis);
    look.Separator();
    look.Split({0.25, 0.25, 0.25, 0.25});
    // In this window `dataRectInside` is the switch of the title; `SetKChartSet` clears it, so
    // windows set up that way start with it off.
    AddAreaRow(look, prop::Check("标题", &set.dataRectInside), "前景", colors.titleText, colors.titleBack);
    AddAreaRow(look, "指标区域", "前景", colors.dateText, colors.back);
    AddAreaRow(look, "坐标区域", "前景", colors.axisText, colors.axisBack);
    look.Row({"边框线", prop::Color("颜色", &colors.frame)});
    AddPenRow(look, "横坐标线", colors.horizontalGrid);
    AddPenRow(look, "时间标线", colors.timeGrid);
    AddAreaRow(look, "时间区域", "日期", colors.text, colors.tipBack);
    // `ctrlLabelOn` serves as the switch of the horizontal axis here.
    look.Row({"坐标显示", prop::Check("纵坐标", &set.showLeftScale), prop::Check("横坐标", &set.ctrlLabelOn)});

    PropertyGroup& lines = page.AddGroup("K线图");
    CandleColors& candles = colors.candles;
    lines.Row({"阳线", prop::Color("实体", &candles.rise), prop::Color("引线", &candles.riseStroke)});
    lines.Row({"阴线", prop::Color("实体", &candles.fall), prop::Color("引线", &candles.fallStroke)});
    lines.Row({"横线", prop::Color("实体", &candles.flat), prop::Color("引线", &candles.flatStroke)});
    lines.Heading({"名称", "参数", "颜色"});
    static constexpr const char* kAverageNames[] = {"价均线①", "价均线②", "价均线③", "量均线①", "量均线②"};
    // One index picks the name, switch, length and colour, so the names must keep the order of the
    // averages, and `kAverages` may not exceed the five of them.
    for (int average = 0; average < MiniKChartSettings::kAverages; ++average)
        lines.Row({prop::Check(kAverageNames[average], &m_set.AverageOn(average)),
                   prop::Number("", &m_set.AverageLength(average), {0, 9999}),
                   prop::Color("", &m_set.AverageColor(average))});
}

}  // namespace tt::charts
