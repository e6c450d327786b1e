// What an analysis view does with its commands: screens, the history of Backspace, securities and classes.

#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/KeyTip.h"
#include "chartkernel/api/SchemeRequest.h"
#include "charts/analysis/api/ChartView.h"
#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/kline/grid/MultiChart.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/documents/ChartFrame.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "charts/analysis/view/ViewRules.h"
#include "charts/analysis/view/ViewSaving.h"
#include "charts/analysis/wizard/KeyCommandView.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/PaintingHeld.h"
#include "info/companyprofile/api/ProfileCommands.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {
namespace {

using namespace chartkernel;

// The number of steps that can lie behind the current screen. Retrace may add one more entry for
// the screen being left, so the history can briefly hold 17.
constexpr int kMostSteps = 16;
/// The first and last command of the assist windows' and groups' menu items.
constexpr UINT kLastAssistWndCommand = CVQMiniDockCtrl::kFirstAssistWndCommand + 31,
               kLastAssistGroupCommand = CVQMiniDockCtrl::kFirstAssistGroupCommand + 15;
/// The commands that choose a date label by its place.
constexpr UINT kMostLabels = 61;
/// The period buttons of the K-line tool bar, and the chart's commands for them.
constexpr std::pair<UINT, UINT> kPeriodButtons[] = {
    {33020, ChartCmd::PeriodTick + 1}, {33021, ChartCmd::PeriodTick + 2}, {33022, ChartCmd::Period10Minutes},
    {33023, ChartCmd::PeriodTick + 3}, {33024, ChartCmd::PeriodTick + 4}, {33025, ChartCmd::Period1Hour},
    {33026, ChartCmd::Period2Hours},   {33027, ChartCmd::Period3Hours},   {33028, ChartCmd::Period4Hours},
    {36029, ChartCmd::PeriodTick + 6}, {36030, ChartCmd::PeriodTick + 7}, {36031, ChartCmd::PeriodTick + 8},
};
/// A date on the K-line chart must lie after this.
constexpr int kFirstChartDate = 19800101;

// Says whether a handled command counts as a change to the document. A refresh and the unmarked
// no-op are kept out, so neither makes an untouched document look modified.
bool Marks(UINT command)
{
    return command != ViewKey::Reflash && command != ViewKey::NothingUnmarked;
}

}  // namespace

// The handlers are tried in this order and the first to answer true ends the search, so a number
// claimed by an earlier one does not reach those after it. A handler that answers false must
// expect the command to travel on, in the end to the main window.
bool CVQPLXChartView::OnVQProcessor(UINT command, CommandValue argument)
{
    const bool handled = OnModeCommand(command, argument) || OnSecurityCommand(command, argument) ||
                         OnClassCommand(command, argument) || OnViewCommand(command, argument) ||
                         OnRollCommand(command);
    // What the main window takes is reported as it answers; marking the document and
    // OnCommandHandled belong to the commands that the view carried out itself.
    if (!handled)
        return RelayToMainWindow(command, argument);
    if (Marks(command))
        SetDocumentModify();
    OnCommandHandled(command);
    return true;
}

/// The screens. They change later, because the window that sent the command may be one that goes.
bool CVQPLXChartView::OnModeCommand(UINT command, CommandValue argument)
{
    const bool simple = m_bSimpleLayout;
    // Mode and flag are captured by value, because the posted call runs after this method has
    // returned.
    const auto show = [this](int mode, bool changed = false) { Post([=, this] { ShowScreen(mode, changed); }); };
    // The simple layout has its own numbering, in which the intraday chart is mode 1 and the
    // K-line chart mode 2.
    const int intraday = simple ? 1 : ViewMode::Intraday, kLine = simple ? 2 : ViewMode::KLine;
    // An argument of -1 makes ShowListScreen leave the list's present order alone; another value
    // lets it switch the order.
    const bool fromMenu = argument.As<std::intptr_t>() != -1;
    switch (command) {
    case Screen::QuoteList:
    case ViewKey::ListScreen:
        Post([this, fromMenu] { ShowListScreen(ListKind::Today, ListOrder::ByInstrument, fromMenu); });
        return true;
    case Screen::Ranking:
    case ViewKey::RankingScreen:
        // The ranking keeps the kind of list last used, whereas the quote list above goes back to
        // today.
        Post([this, fromMenu] { ShowListScreen(m_WinInfo.listKind, ListOrder::Ranked, fromMenu); });
        return true;
    case Screen::StarChart:
    case MenuCmd::StarChart:
    case ViewKey::StarScreen: show(ViewMode::StarChart); return true;
    case Screen::MultiList:
    case MenuCmd::MultiList:
    case ViewKey::MultiListScreen: show(ViewMode::MultiList); return true;
    case Screen::Intraday:
    case ViewKey::IntradayScreen: show(intraday); return true;
    case Screen::KLine:
    case ViewKey::KLineScreen: show(kLine); return true;
    case Screen::Bulletins:
    case ViewKey::BulletinScreen: show(ViewMode::Bulletins); return true;
    case Screen::Grid: show(ViewMode::Grid); return true;
    case Screen::News: info::ShowNews({}); return true;
    case Screen::Profile: {
        // The message carries the address of this local, so the receiver must be done with it, or
        // have copied it, before the send returns.
        const quotes::VQLPARAM_STOCKCODE stock = quotes::GetCodeInfo(m_StockHQ.code, m_StockHQ.market);
        if (ActiveVQView(profile::kProfileViewId))
            SendMessageTo(profile::kProfileViewId, WM_VQPROCESSOR, profile::PROFILE_SHOW_STOCK,
                          reinterpret_cast<LPARAM>(&stock));
        return true;
    }
    // The chart's information keys: Ctrl+Enter browses the security's information, Ctrl+' its links.
    case ChartCmd::BrowseInfo:
        info::ShowNews({info::NewsFunction::SecurityNews, m_StockHQ.market, m_StockHQ.code});
        return true;
    case ChartCmd::InfoLink: {
        const quotes::VQLPARAM_STOCKCODE stock = quotes::GetCodeInfo(m_StockHQ.code, m_StockHQ.market);
        if (ActiveVQView(info::kInfoLinkViewId))
            SendMessageTo(info::kInfoLinkViewId, WM_VQPROCESSOR, ViewCmd::ShowStock, reinterpret_cast<LPARAM>(&stock));
        return true;
    }
    // The items of the "转到" menu, which a main window that knows one as its own takes first.
    case MenuCmd::QuoteList:
    case IntradayMenuCmd::Minutes:
    case KLineMenuCmd::Chart:
    case MenuCmd::HotLists:
    case IntradayMenuCmd::Grid:
    case KLineMenuCmd::Grid: return RelayToMainWindow(command, argument) || OnScreenItem(command);
    case Screen::PastDayList:
    case MenuCmd::DateLabels: ToggleDateLabels(); return true;
    case ViewKey::PastHotLists: ShowPastHotLists(); return true;
    case Screen::NextMarket: NextMarket(); return true;
    case ChartCmd::Enter: {
        const int mode = GetMainMode();
        // The list is the default, so the K-line chart and the modes not tested below lead there.
        // From today's list, repeated presses go to the intraday chart, the K-line chart and back
        // to the list; a list of another kind goes straight to the K-line chart. The simple layout
        // runs 0, 1, 2, 0.
        int next = ViewMode::List;
        if (simple)
            next = mode == 0 ? 1 : mode == 1 ? 2 : 0;
        else if (mode == ViewMode::Grid)
            next = m_gridSet.mode == GridMode::KLineCharts ? ViewMode::KLine : ViewMode::Intraday;
        else if (mode == ViewMode::List)
            next = m_WinInfo.listKind != ListKind::Today ? ViewMode::KLine : ViewMode::Intraday;
        else if (mode == ViewMode::Intraday)
            next = ViewMode::KLine;
        show(next, true);
        return true;
    }
    case ChartCmd::Escape:
        // A locked screen uses the key up without effect; answering false would pass it to the
        // main window.
        if (m_bLockScreen)
            return true;
        // In the simple layout the key is left to the main window.
        if (simple)
            return false;
        if (GetMainMode() == ViewMode::List) {
            // A past day gives way to today.
            if (m_nSelDateTable != 0) {
                SelectDateLabel(0);
                ReflastHistoryHqList();
            }
            return true;
        }
        // The position is read when the posted call runs, not when the key arrives. Two quick
        // presses at position 3 therefore go to 2 and then to 1, rather than to 2 twice.
        Post([this] {
            if (m_nHistoryPos > 0)
                Retrace(m_nHistoryPos - 1);
            else
                ApplyMode(ViewMode::List);
        });
        return true;
    // At position 0 this asks for -1, which Retrace refuses, so neither this key nor the next
    // needs a range test of its own.
    case ViewKey::Back: Post([this] { Retrace(m_nHistoryPos - 1); }); return true;
    case ViewKey::Forward: Post([this] { Retrace(m_nHistoryPos + 1); }); return true;
    default: return false;
    }
}

// Carries out the menu items that the main window left. Those for the grid choose what it shows
// and then switch to it; the others are translated to the matching screen command and go through
// OnModeCommand.
bool CVQPLXChartView::OnScreenItem(UINT command)
{
    constexpr std::pair<UINT, GridMode> kGrids[] = {{MenuCmd::HotLists, GridMode::HotLists},
                                                    {IntradayMenuCmd::Grid, GridMode::IntradayCharts},
                                                    {KLineMenuCmd::Grid, GridMode::KLineCharts}};
    if (const auto* grid = std::ranges::find(kGrids, command, &std::pair<UINT, GridMode>::first);
        grid != std::end(kGrids)) {
        // Tested before the grid's mode is written, so an item that cannot be shown leaves the
        // setting alone. It still counts as handled.
        if (!CanShowScreen(ViewMode::Grid))
            return true;
        // The exchange stores the new mode and yields the old one, so changed is true when the
        // grid must show something else. ApplyMode needs this: with the grid already on screen it
        // ignores a request that is not marked as changed.
        const bool changed = std::exchange(m_gridSet.mode, grid->second) != grid->second;
        Post([this, changed] { ApplyMode(ViewMode::Grid, changed); });
        return true;
    }
    const UINT screen = command == MenuCmd::QuoteList         ? UINT{Screen::QuoteList}
                        : command == IntradayMenuCmd::Minutes ? UINT{Screen::Intraday}
                                                              : UINT{Screen::KLine};
    return OnModeCommand(screen, {});
}

// Sets the kind and order of the list, then shows it. The parameter changed says that the order
// may be replaced; differs gathers whether anything really was, and decides whether a list already
// on screen is read again.
void CVQPLXChartView::ShowListScreen(int group, std::int8_t listMode, bool changed)
{
    // Comes before the writes to m_WinInfo, so that a refused request does not alter what the
    // present list is set to.
    if (m_bLockScreen || !CanShowScreen(ViewMode::List))
        return;
    winInformation& list = m_WinInfo;
    bool differs = list.listKind != group;
    list.listKind = static_cast<std::int8_t>(group);
    // Today's list needs today's date table, which is index 0, so a past day still chosen is given
    // up first.
    if (group == ListKind::Today && m_nSelDateTable != 0)
        SelectDateLabel(0);
    ListOrder& order = list.order();
    if (changed && order.mode != listMode) {
        differs = true;
        order.mode = listMode;
        // A ranking without a field of its own ranks by the change.
        if (listMode == ListOrder::Ranked && order.field <= Field::Code) {
            order.field = Field::ChangePercent;
            order.direction = 1;
        }
    }
    ApplyMode(ViewMode::List, differs);
    // Asked for after ApplyMode, since the list window may have come into being only there. It can
    // still be null if the mode was not applied.
    if (auto* shown = MainWindow<CVQWndPriceList>(); shown && differs)
        shown->SetRanking(order);
}

// Posted requests pass through here, so whether the screen may be shown is judged at the time of
// the switch and not when the command arrived.
void CVQPLXChartView::ShowScreen(int mode, bool changed)
{
    if (CanShowScreen(mode))
        ApplyMode(mode, changed);
}

// The common way to a new screen: it saves a step, sets the mode, restores a locked security, and
// then rebuilds or rereads the main window. Going through the history does not use it, because it
// would record a step of its own.
void CVQPLXChartView::ApplyMode(int mode, bool changed)
{
    // Callers give the mode without the base, while m_nMainMode and the steps of the history hold
    // it with the base added. The two must not be compared directly.
    const int absolute = m_nModeBase + mode;
    // Leaves before the history is touched, so a refused or needless request adds no step. With
    // changed set, the mode already shown is applied again.
    if (m_bLockScreen || (absolute == m_nMainMode && !changed) || !HasModeWindow(mode))
        return;
    // The docks lay the mode's windows out, and each window moved or shown lays out and reads its own.
    const PaintingHeld held;
    const int shown = m_nMainMode;
    // Must precede the assignment below, as the step records the mode that is being left.
    PushHistory(shown);
    m_nMainMode = absolute;
    // Set again before the windows change, so that the new screen opens on the locked security.
    if (m_bLockStock)
        SetChartStockCode(m_szLockCode.view(), m_szLockMarket.view());
    // A list that stays a list keeps its window and reads its table again; other cases go through
    // ChangePLXChart.
    if (auto* list = MainWindow<CVQWndPriceList>(); list && absolute == shown && mode == ViewMode::List) {
        list->GetPriceListTable();
        list->Invalidate();
    } else {
        ChangePLXChart(m_nMainMode);
    }
    UpdatePropertyInfo();
    m_nAutoPageTick = 0;
    // Focus moves to the new main window only when the view already has it, so a change started
    // elsewhere does not pull the keyboard away.
    if (CVQWnd* main = GetMainVQWnd(); main && HasFocus())
        main->SetFocus();
}

void CVQPLXChartView::PushHistory(int shownMode)
{
    // A new screen cuts off the steps that lay ahead. With five entries and position 2, entries 2
    // to 4 go, the new step becomes entry 2 and the position 3. Position and size are thus equal
    // after each push, which is how Retrace knows that the current screen is not saved yet.
    m_history.resize(m_nHistoryPos);
    // At position 16 the oldest entry is dropped and the position falls to 15, so the push below
    // brings it back to 16.
    if (m_nHistoryPos >= kMostSteps) {
        m_history.erase(m_history.begin());
        --m_nHistoryPos;
    }
    Step& step = m_history.emplace_back(shownMode, m_WinInfo);
    // What the list computed for its class is computed again.
    step.list.calculatedValues = {};
    ++m_nHistoryPos;
}

/// Goes back or forward to a step; the screen left by going back is kept as the last one.
void CVQPLXChartView::Retrace(int to)
{
    // A target equal to the size passes this test, because the entry may still be appended below;
    // the later test against the grown history settles it.
    if (m_bLockScreen || to < 0 || to == m_nHistoryPos || to >= static_cast<int>(m_history.size()) + 1)
        return;
    // Position equal to size means that the current screen has no entry. Going back from position
    // 3 of three entries first saves it as entry 3, then moves to 2; going forward from there
    // finds entry 3 again.
    if (m_nHistoryPos == static_cast<int>(m_history.size())) {
        if (to > m_nHistoryPos)
            return;
        m_history.emplace_back(m_nMainMode, m_WinInfo);
        m_history.back().list.calculatedValues = {};
    }
    // Stops a step past the end: at position 3 of four entries, going forward asks for 4.
    if (to >= static_cast<int>(m_history.size()))
        return;
    const PaintingHeld held;
    m_nHistoryPos = to;
    // A copy, so that the values stay valid even if something called during the switch alters the
    // history.
    const Step step = m_history[to];
    RestoreWinInfoValues(m_WinInfo, step.list);
    // Assigned directly, base included, as PushHistory stored it. ApplyMode would add the base
    // again, save a new step and cut off the ones ahead.
    m_nMainMode = step.mode;
    ChangePLXChart(m_nMainMode);
    UpdatePropertyInfo();
    m_nAutoPageTick = 0;
    if (CVQWnd* main = GetMainVQWnd())
        main->SetFocus();
}

/// Asks the playback view to replay the current security, on the day given, under the K-line chart's cursor, or the
/// last trading day.
void CVQPLXChartView::RequestPlayback(UINT command, std::intptr_t date)
{
    PlaybackRequest request{.code = m_StockHQ.code.view(), .market = m_StockHQ.market.view()};
    request.date = static_cast<std::int32_t>(date);
    // A date below the limit, such as 0 or -1, means that none was given. The bar under the K-line
    // chart's cursor supplies it then, and without such a chart or bar the market date does.
    if (request.date < kFirstChartDate) {
        const auto* chart = MainWindow<CVQWndKChart>();
        const int cursor = chart ? chart->m_KChartStatus.cursorItem : -1;
        request.date = chart && chart->m_KChartCtrl.HasBar(cursor) ? chart->m_KChartCtrl.Bar(cursor).date
                                                                   : quotes::GetMarketDate();
    }
    request.viewId = request.frameViewId = GetViewID();
    request.activate = command != ViewKey::PlaybackQuietly;
    GetVQView(kPlaybackViewId);  // made on first use
    SendMessageTo(kPlaybackViewId, WM_VQPROCESSOR, ViewKey::Playback, reinterpret_cast<LPARAM>(&request));
}

void CVQPLXChartView::NextMarket()
{
    auto* list = MainWindow<CVQWndPriceList>();
    if (!list)
        return;
    // A reference, so that the market chosen below stays in m_WinInfo and is saved with the steps
    // of the history.
    VQTradeData_StockClassType& classType = m_WinInfo.classType;
    const std::uint32_t next = NextMarketSubset(classType.markets, classType.selectedMarkets);
    // An unchanged selection means there is no other market to turn to, and the list is spared a
    // reload.
    if (next == classType.selectedMarkets)
        return;
    classType.selectedMarkets = next;
    list->ShowClass(classType);
}

int CVQPLXChartView::LastPastDateIndex() const
{
    // Index 0 is today and so does not count as a past day. With four tables a remembered 3 is
    // used, while 0 or 4, which may be left from a longer table, gives 1.
    const bool remembered = m_nLastDateTable > 0 && m_nLastDateTable < static_cast<int>(m_dateTables.size());
    return remembered ? m_nLastDateTable : 1;
}

void CVQPLXChartView::ToggleDateLabels()
{
    m_bShowDateLabel = !m_bShowDateLabel;
    // Showing the labels also moves to a past day, and hiding them returns to today. The index
    // must be set before the list is read again.
    m_nSelDateTable = m_bShowDateLabel ? LastPastDateIndex() : 0;
    CreateDateListLabel();
    ReflastHistoryHqList();
}

// Relies on posted calls running in the order they were posted: OnScreenItem posts the switch to
// the grid, and the choice of day is posted behind it.
void CVQPLXChartView::ShowPastHotLists()
{
    // A grid already shown turns to its lists itself.
    if (auto* grid = MainWindow<CVQWndMultiChart>())
        grid->OnVQProcessor(GridCmd::ShowHotLists, {});
    else
        OnScreenItem(MenuCmd::HotLists);
    // A past day already chosen stays; from today the grid turns to the past day that the labels last showed. Once
    // the screen has changed, so that the grid's lists read the day, not the list that they replace.
    Post([this] {
        if (m_nSelDateTable == 0) {
            m_bShowDateLabel = true;
            SelectDateLabel(LastPastDateIndex());
        }
        ReflastHistoryHqList();
    });
}

bool CVQPLXChartView::OnSecurityCommand(UINT command, CommandValue argument)
{
    using Stock = const quotes::VQLPARAM_STOCKCODE*;
    switch (command) {
    case ViewCmd::ShowStock:
    case ViewCmd::FollowStock:
    case ViewCmd::ShowStockOnDate:
        if (!argument.As<Stock>())
            return false;
        // A view that does not accept securities hands the request to the active chart. The test
        // covers ShowStock alone; following and showing on a date go ahead regardless of the mask.
        if (command == ViewCmd::ShowStock && !(m_nAcceptMask & AcceptBit::Stock)) {
            TranslateMessageToPLXChartView(command, argument);
            return false;
        }
        ChangeStock(command, *argument.As<Stock>());
        return true;
    case ViewCmd::ShowInList:
    case ViewCmd::ShowInChart:
    case ViewCmd::ShowQuietly: {
        if (!argument.As<Stock>())
            return false;
        // Copied because the posted calls below run later, when the sender's data may be gone.
        const quotes::VQLPARAM_STOCKCODE stock = *argument.As<Stock>();
        // The market is compared as well as the code, so the same code on another market counts as
        // a different security. The refused request is still reported as handled, which keeps it
        // from the main window.
        if (m_bLockStock && (stock.code.view() != m_szLockCode.view() || stock.market.view() != m_szLockMarket.view()))
            return true;
        if (command == ViewCmd::ShowInList) {
            // The list must be up before the security is chosen. FollowStock then keeps the list
            // on screen even if the security is not in it, where ShowStock would switch to a
            // chart.
            Post([this, stock] {
                ApplyMode(ViewMode::List);
                ChangeStock(ViewCmd::FollowStock, stock);
            });
        } else if (!MainWindow<CVQWndPriceList>() || command == ViewCmd::ShowQuietly) {
            // An intraday chart stays and takes the new security; other screens reaching this line
            // go by way of ShowStockOnDate to the K-line chart.
            ChangeStock(MainWindow<CVQWndRealChart>() ? ViewCmd::ShowStock : ViewCmd::ShowStockOnDate, stock);
        } else {
            Post([this, stock] { ShowStock(stock, ViewMode::Intraday); });
        }
        return true;
    }
    case ViewKey::LockStock:
        m_bLockStock = !m_bLockStock;
        // Unlocking leaves the saved pair as it is, since it is read only while the lock is set;
        // locking again overwrites it.
        if (m_bLockStock) {
            m_szLockCode = m_StockHQ.code.view();
            m_szLockMarket = m_StockHQ.market.view();
        }
        return true;
    default: return false;
    }
}

/// A security that a key, a menu, a list or another view chose. Charts show it; a list moves to it or gives way to the
/// intraday chart.
void CVQPLXChartView::ChangeStock(UINT command, const quotes::VQLPARAM_STOCKCODE& stock)
{
    // Every window reads and lays itself out anew, some of them several times: each paints once, afterwards.
    const PaintingHeld held;
    // The frame is offered ShowStock first. If it relays the request, this view keeps its own
    // security.
    if (auto* frame = dynamic_cast<CVQKrvChartFrame*>(GetParentFrame());
        frame && command == ViewCmd::ShowStock && frame->RelayProcessor(*this, command, &stock))
        return;
    if (m_bLockStock) {
        MessageBeep();
        return;
    }
    bool current = true;
    // A negative result ends the request before a screen has changed. The flag current comes back
    // false for a security known only from the past, which the branch further down handles.
    if (GetStockHQPriceData(stock.code.view(), stock.market.view(), &current) < 0)
        return;
    ParkQuote(&m_StockHQ, GetSafeHwnd());
    if (m_bSimpleLayout) {
        auto* list = MainWindow<CVQWndPriceList>();
        const bool found = list && list->SearchStock(stock.code.view(), stock.market.view()) >= 0;
        // The list gives way to mode 1 if it lacks the security, or if m_nOption118 is set and the
        // command is ShowStock. FollowStock keeps the list in both cases.
        if (list && (!found || (m_nOption118 && command == ViewCmd::ShowStock)) && command != ViewCmd::FollowStock)
            ApplyMode(1);
        ReflashView();
        return;
    }
    if (command == ViewCmd::ShowStockOnDate) {
        // For this command position carries a day. A value not above kFirstChartDate, such as 0,
        // shows the chart without moving its cursor.
        const int date = static_cast<int>(stock.position);
        ApplyMode(ViewMode::KLine);
        if (auto* chart = MainWindow<CVQWndKChart>(); chart && date > kFirstChartDate)
            chart->SetCursorPos(date);
        ReflashView();
        return;
    }
    if (!current) {
        // Known only from the past: its bars, not its day.
        if (!MainWindow<CVQWndKChart>())
            ApplyMode(ViewMode::KLine);
        ReflashView();
        return;
    }
    if (auto* grid = MainWindow<CVQWndMultiChart>()) {
        // A grid of hot lists gives way to the intraday chart, while other grids stay and are told
        // of the security.
        if (grid->Mode() == GridMode::HotLists)
            ApplyMode(ViewMode::Intraday);
        else
            grid->ChangedStock(stock.code.view(), stock.market.view());
    } else if (auto* list = MainWindow<CVQWndPriceList>()) {
        const bool found = list->SearchStock(stock.code.view(), stock.market.view()) >= 0;
        if ((!found || (m_nOption118 && command == ViewCmd::ShowStock)) && command != ViewCmd::FollowStock)
            ApplyMode(ViewMode::Intraday);
    }
    // Raised just for the refresh of a followed security and cleared straight after, so it does
    // not carry over to later refreshes.
    m_bSyncHold = command == ViewCmd::FollowStock;
    ReflashView();
    m_bSyncHold = 0;
    // A security that this view merely follows is not announced further; only ShowStock goes on to
    // SetSynStockCode.
    if (command == ViewCmd::ShowStock)
        SetSynStockCode(m_StockHQ.code, m_StockHQ.market);
}

void CVQPLXChartView::ShowStock(const quotes::VQLPARAM_STOCKCODE& stock, int mode)
{
    const PaintingHeld held;
    // The screen changes first, so if the quote cannot be read the new screen remains without the
    // security being followed or refreshed.
    ApplyMode(mode);
    if (GetStockHQPriceData(stock.code.view(), stock.market.view()) >= 0) {
        FollowDroppedSecurity(m_StockHQ);
        ReflashView();
    }
}

void CVQPLXChartView::ShowClass(const VQTradeData_StockClassType& classType)
{
    // A list already on screen takes the class even under a screen lock, because the screen itself
    // does not change.
    if (auto* list = MainWindow<CVQWndPriceList>()) {
        list->ShowClass(classType);
        return;
    }
    if (m_bLockScreen)
        return;
    // Stored before the switch, so that a newly made list can start from this class. The window is
    // fetched again afterwards, as the earlier lookup found none.
    m_WinInfo.classType = classType;
    ApplyMode(ViewMode::List, true);
    if (auto* list = MainWindow<CVQWndPriceList>())
        list->ShowClass(classType);
}

bool CVQPLXChartView::OnClassCommand(UINT command, CommandValue argument)
{
    using Row = const VQKeyTipMatchStruct*;
    // Asks whether this view takes the kind of choice that bit stands for. If not, the command
    // goes to the active chart, and the caller answers false.
    const auto accepts = [&](int bit) {
        if (m_nAcceptMask & bit)
            return true;
        TranslateMessageToPLXChartView(command, argument);
        return false;
    };
    // The commands below read their argument through a pointer, so this one test covers them.
    // Other commands may carry plain numbers here; they end in the default branch without being
    // dereferenced.
    if (!argument.As<const void*>())
        return false;
    switch (command) {
    case ViewCmd::ShowClass: {
        if (!accepts(AcceptBit::ClassSet))
            return false;
        const VQTradeData_StockClassType classType = *argument.As<const VQTradeData_StockClassType*>();
        Post([this, classType] { ShowClass(classType); });
        return true;
    }
    case ViewCmd::ListClass:
    case ViewCmd::SortClass:
    case ViewCmd::ShowRanking: {
        if (!accepts(command == ViewCmd::ListClass ? AcceptBit::ClassSet : AcceptBit::ClassChoice))
            return false;
        // The row is copied for the posted call, which outlives the sender's pointer. The class is
        // shown before the ranking is set, since the list may first be made by ShowClass.
        const VQKeyTipMatchStruct row = *argument.As<Row>();
        Post([this, row, command] {
            SetClassTypeAndExchID(row);
            ShowClass(m_WinInfo.classType);
            if (auto* list = MainWindow<CVQWndPriceList>(); list && command != ViewCmd::ListClass)
                list->SetRanking(row.order);
        });
        return true;
    }
    case ViewCmd::ShowHotLists: {
        if (!accepts(AcceptBit::GridClass))
            return false;
        SetClassTypeAndExchID(*argument.As<Row>());
        m_gridSet.mode = GridMode::HotLists;
        // The class and the grid's mode are already set when this is posted. True for changed
        // makes a grid that is on screen load them too, where ApplyMode would otherwise do
        // nothing.
        Post([this] { ApplyMode(ViewMode::Grid, true); });
        return true;
    }
    case ViewCmd::ShowIndex: {
        if (!accepts(AcceptBit::Stock))
            return false;
        Post([this, row = *argument.As<Row>()] { ShowWizardIndex(row); });
        return true;
    }
    case ViewCmd::WizardCommand:
        if (!accepts(AcceptBit::Wizard))
            return false;
        // A wizard's row holds a screen command in parameter. The quote list is singled out
        // because it needs the whole row, which is copied; the other screens need just the number.
        if (const Row row = argument.As<Row>(); row->parameter == Screen::QuoteList) {
            Post([this, own = *row] { ShowOwnList(own); });
            return true;
        }
        return OnModeCommand(argument.As<Row>()->parameter, {});
    case ChartCmd::ChoosePeriod: {
        const UINT period = argument.As<Row>()->parameter;
        // The period is relayed inside the posted call, once the K-line chart is the main window;
        // sent at once it would go to the window being replaced.
        Post([this, period] {
            ApplyMode(ViewMode::KLine);
            RelayToMainWindow(period, {});
        });
        return true;
    }
    case ChartCmd::ChooseLine:
    case ChartCmd::SelectLine:
        // A chart takes the indicator; any other screen gives way to the K-line chart.
        if (!MainWindow<CVQWndPLXBaseChart>())
            ApplyMode(ViewMode::KLine);
        // Unlike the period above, the mode was applied directly and not posted, so the sender's
        // pointer is still good when it is relayed. The same holds for the template below.
        return RelayToMainWindow(ChartCmd::SelectLine, argument);
    case kChooseTemplateCommand:
        ApplyMode(ViewMode::KLine);
        return RelayToMainWindow(ChartCmd::ApplyTemplate, &argument.As<Row>()->guid);
    default: return false;
    }
}

bool CVQPLXChartView::OnViewCommand(UINT command, CommandValue argument)
{
    // Ranges of numbers are sorted out before the switch. This one includes both ends, 32 commands
    // in all; an argument of 0 or -1 is passed on as false.
    if (command >= CVQMiniDockCtrl::kFirstAssistWndCommand && command <= kLastAssistWndCommand)
        return OnAssistCommand(command, argument.As<std::intptr_t>() != 0 && argument.As<std::intptr_t>() != -1);
    if (command >= CVQMiniDockCtrl::kFirstAssistGroupCommand && command <= kLastAssistGroupCommand)
        return OnAssistCommand(command, argument.As<std::intptr_t>() != 0 && argument.As<std::intptr_t>() != -1);
    if (command >= MenuCmd::FirstPastDate && command <= MenuCmd::ChoosePastDate + 1) {
        SetQuotationDate(command);
        ReflastHistoryHqList();
        return true;
    }
    if (OnToolBarMenu(command))
        return true;
    if (const auto button = std::ranges::find(kPeriodButtons, command, &std::pair<UINT, UINT>::first);
        button != std::end(kPeriodButtons)) {
        // Without a K-line chart the button is used up quietly, so its number does not reach a
        // different main window.
        if (MainWindow<CVQWndKChart>())
            RelayToMainWindow(button->second, {});
        return true;
    }
    // Items of the self-selected menus that the view itself opened; a list carries out those of its own menus.
    if (quotes::IsClassMenuCommand(command) && !MainWindow<CVQWndPriceList>()) {
        const quotes::ClassMenuResult result = quotes::RunClassMenuCommand(command, ModuleState().selfCodeStocks);
        if (result.chosen)
            Post([this, chosen = *result.chosen] { ShowClass(chosen); });
        return result.handled;
    }
    if (command >= ViewKey::FirstDateLabel && command < ViewKey::FirstDateLabel + kMostLabels) {
        const int label = static_cast<int>(command - ViewKey::FirstDateLabel);
        // The labels' range is fixed at 61 commands, but there may be fewer dates. With ten
        // tables, label 9 selects table 9, while label 10 becomes -1 and not an index past the
        // end.
        SelectDateLabel(label < static_cast<int>(m_dateTables.size()) ? label : -1);
        ReflastHistoryHqList();
        return true;
    }
    switch (command) {
    case ViewKey::ModifyDocument:
    case ViewKey::Nothing:
    case ViewKey::NothingUnmarked:
    // Nothing is done here, yet the answer matters: true lets OnVQProcessor mark the document for
    // these commands, apart from NothingUnmarked, which Marks excludes.
    case ViewKey::MarkOnly: return true;
    case ViewKey::LockScreen: m_bLockScreen = !m_bLockScreen; return true;
    case ViewKey::Reflash:
        ReflashView(1, argument.As<CWnd*>());
        ParkQuote(&m_StockHQ, GetSafeHwnd());
        return true;
    case ViewKey::PageTurned:
        m_nAutoPageTick = 0;
        // A chart that stepped to another security names itself: the boards and lists beside it follow at once,
        // from the quote that the terminal holds, rather than at the next refresh.
        if (auto* stepped = argument.As<CWnd*>()) {
            const PaintingHeld held;
            ReflashView(1, stepped);
        }
        return true;
    case ViewKey::RepaintList:
        if (auto* list = MainWindow<CVQWndPriceList>())
            list->Invalidate();
        return true;
    case ViewKey::Maximize:
        if (auto* frame = dynamic_cast<CVQKrvChartFrame*>(GetParentFrame()))
            frame->MaxOrRestoreVQView(*this);
        return true;
    // The keys of the boards and of the main chart's display are the view's on every screen; a screen without
    // either leaves them without effect.
    case ViewKey::NextBoard:
        // A grid gets the key itself. Elsewhere it goes to the numbered board or the plain one,
        // whichever m_bCombinedPanID selects, if that window exists.
        if (MainWindow<CVQWndMultiChart>())
            RelayToMainWindow(command, argument);
        else if (CVQWnd* board = GetVQWnd(m_bCombinedPanID ? ViewWnd::NumberedBoard : ViewWnd::Board))
            board->OnVQProcessor(command, argument);
        return true;
    case ChartCmd::NextMyLine:
    case ChartCmd::PreviousMyLine:
        if (auto* chart = MainWindow<CVQWndKChart>())
            chart->NextKChartLine(command);
        else
            RelayToMainWindow(command, argument);
        return true;
    case ViewKey::AddToSelfCode: OnAddStockCodeToSelfCode(); return true;
    case ViewKey::DeleteSelfStocks: return OnDeleteSelfStocks();
    case ViewKey::GoToPastDate: GoToHistoryHQDate(); return true;
    case ViewKey::Playback:
    case ViewKey::PlaybackQuietly:
    case IntradayMenuCmd::Playback: RequestPlayback(command, argument.As<std::intptr_t>()); return true;
    case ViewKey::BuyOne:
    case ViewKey::BuyCombination:
    case ViewKey::BuyManyAccounts: {
        const auto& stocks = ModuleState().selfCodeStocks;
        // With no chosen security, or a first one that has no code, the key is used up and no
        // order is sent.
        if (!stocks.empty() && !stocks[0].code.empty())
            quotes::SendBuyOrder(static_cast<quotes::BuyOrder>(command), stocks);
        return true;
    }
    case ViewKey::ListFromKLine:
        // The day is taken from the chart at once, while the chart is still the main window, and
        // the switch follows later. The lock is tested first so that a locked screen does not have
        // its day changed.
        if (!m_bLockScreen && SetToHistoryHQHotFromKChart())
            Post([this] { ApplyMode(ViewMode::List, true); });
        return true;
    case ViewKey::ZoomIn:
    case ViewKey::ZoomOut: return ZoomKLine(command == ViewKey::ZoomIn);
    case ViewKey::ChartScheme: return ShowChartScheme(argument.As<const VQLPARAM_KCHARTSCHEMES*>());
    case ChartCmd::RepeatDrawing: ModuleState().continuousDrawing = !ModuleState().continuousDrawing; return true;
    case ChartCmd::DrawingToolBar:
        if (CVQToolBar* bar = CVQWndPLXBaseChart::LoadChartToolLineToolBarToMainFrame()) {
            // Decided by whether the bar is visible now, not by the stored flag, so the key still
            // toggles correctly after the bar was hidden by other means.
            m_toolBarShown = !bar->IsWindowVisible();
            bar->ShowWindow(m_toolBarShown);
        }
        return true;
    default: return false;
    }
}

/// Each menu offers "off" and then three to eight seconds.
bool CVQPLXChartView::OnRollCommand(UINT command)
{
    // These point at the current screen's own switch and interval, so the writes below take effect
    // without being stored back.
    const PageTurns turns = GetPageTurns();
    if (command == ViewKey::AutoPage) {
        *turns.enabled = !*turns.enabled;
        m_nAutoPageTick = 0;
        return true;
    }
    // A custom interval is set where the charts keep their page turns.
    if (command == IntradayMenuCmd::RollCustom || command == KLineMenuCmd::RollCustom) {
        if (GetMainVQWnd())
            ActivePropertyGroup(*GetMainVQWnd(), kPageTurnGroup);
        return true;
    }
    for (const UINT off :
         std::initializer_list<UINT>{MenuCmd::ListRollOff, IntradayMenuCmd::RollOff, KLineMenuCmd::RollOff}) {
        // The subtraction is unsigned, so a command below off wraps round to a huge number and
        // fails the same test. An offset of 0 turns paging off; offsets 1 to 6 give 3 to 8
        // seconds.
        if (const UINT choice = command - off; choice <= 6) {
            *turns.enabled = choice > 0;
            // Turning off keeps the interval, so that AutoPage can switch back on with the former
            // time.
            if (choice > 0)
                *turns.seconds = static_cast<std::int16_t>(choice + 2);
            return true;
        }
    }
    return false;
}

PageTurns CVQPLXChartView::GetPageTurns()
{
    // A mode outside the arrays is given the nearest place instead of reading past them: mode 9
    // would share place 7.
    const auto mode = static_cast<std::size_t>(std::clamp(GetMainMode(), 0, static_cast<int>(m_bAutoPage.size()) - 1));
    return {&m_bAutoPage[mode], &m_nAutoPageSeconds[mode]};
}

/// A main window passes what it does not know back up to the view.
bool CVQPLXChartView::RelayToMainWindow(UINT command, CommandValue argument)
{
    // The order of the two tests matters: without a main window the flag is left clear. If the
    // flag was already set, the command has come back up from the window, and false ends the round
    // trip.
    if (!GetMainVQWnd() || std::exchange(m_relaying, true))
        return false;
    // The command may close the view. The flag is a member, so it is cleared only if the view
    // still exists, while the result is a local and can be returned either way.
    const WndRef alive(this);
    const bool handled = GetMainVQWnd()->OnVQProcessor(command, argument);
    if (alive)
        m_relaying = false;
    return handled;
}

void CVQPLXChartView::TranslateMessageToPLXChartView(UINT command, CommandValue argument)
{
    // Never back to this view, which would pass it on again.
    auto* view = dynamic_cast<CVQPLXChartView*>(FindActiveChart());
    if (!view || view == this)
        return;
    view->OnVQProcessor(command, argument);
    ActiveVQView(*view);
}

}  // namespace tt::charts
