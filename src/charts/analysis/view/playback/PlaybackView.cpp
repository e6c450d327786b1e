/*
 * Replays a past or current trading day on a quote list, an intraday chart or a K-line chart, with
 * docked windows following along. LoadHistoryDay settles the date and security and makes the main
 * window read them; PlayStep and PlayTo then move the position held in m_at. PlayTo lets the main
 * chart do the move, after which PushPlaybackToAssistWnds copies the chart's quote and played
 * ticks to the docked windows. Toolbar controls, keys, the one-second timer and data notices all
 * enter through these same methods. The main window must exist before a day can be loaded, and the
 * mode list must be set up before a step, because m_mode decides what a step means.
 */
#include "charts/analysis/view/playback/PlaybackView.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartDialogs.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/BoardWindows.h"
#include "charts/analysis/api/CancelList.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/DynTickList.h"
#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/api/ViewDefaults.h"
#include "frameworkapi/framework/Environment.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

#include <charconv>

namespace tt::charts {

using namespace chartkernel;

namespace {

constexpr UINT kPlayTimer = 1;
// 16:00:00 as a second of the day (16 * 3600). PlayOtherDay sets it together with kLastTick, so
// that a newly chosen day is shown played to its end in time modes and tick mode alike.
constexpr int kDayEnd = 57600;
constexpr int kLastTick = 20000;
// LoadHistoryDay replaces an earlier date, such as 19791231, with today.
constexpr int kFirstDate = 19800101;
/// A key that the main window would otherwise take.
constexpr UINT kConsumedKey = 0xF666FFFB;

// The order of the rows matters: TakePlaybackKeys treats everything from index kFirstPlaybackKey
// as a playback key. A row added or removed above Backspace must change that constant as well.
constexpr KeyRow kPlayKeys[] = {
    {VK_F2, Modifier::None, Screen::QuoteList, "动态行情列表"},
    {VK_F3, Modifier::None, Screen::Ranking, "行情排行列表"},
    {VK_F4, Modifier::None, Screen::Intraday, "分时走势图"},
    {VK_F6, Modifier::None, Screen::KLine, "技术指标分析"},
    {VK_RETURN, Modifier::None, ChartCmd::Enter, "行情/走势/分析"},
    {VK_ESCAPE, Modifier::None, ChartCmd::Escape, "隐藏"},
    {VK_BACK, Modifier::None, PlaybackCmd::PreviousDay, "前一天"},
    {VK_BACK, Modifier::Shift, PlaybackCmd::NextDay, "后一天"},
    {VK_NEXT, Modifier::None, PlaybackCmd::NextStock, "前一个品种"},
    {VK_PRIOR, Modifier::None, PlaybackCmd::PreviousStock, "前一个品种"},
    {VK_LEFT, Modifier::None, ChartCmd::CursorLeft, "前一笔"},
    {VK_LEFT, Modifier::Ctrl, PlaybackCmd::FastBack, "快退"},
    {VK_RIGHT, Modifier::None, ChartCmd::CursorRight, "后一笔"},
    {VK_RIGHT, Modifier::Ctrl, PlaybackCmd::FastForward, "快进"},
    {'[', Modifier::None, PlaybackCmd::Back, "后退", true},
    {']', Modifier::None, PlaybackCmd::Forward, "前进", true},
    {'G', Modifier::Ctrl, PlaybackCmd::SetDate, "定位时间"},
    {'F', Modifier::Ctrl, PlaybackCmd::SetDate, "历史行情日前"},
};

/// The keys from Backspace on are the view's own, and go before the windows' keys.
constexpr std::size_t kFirstPlaybackKey = 6;

// Indexed directly by DayOfWeek in ShowPlayPosition, so Sunday has to stay first.
constexpr std::array<std::string_view, 7> kWeekdays{
    "星期日:", "星期一:", "星期二:", "星期三:", "星期四:", "星期五:", "星期六:"};

/// The buttons and controls that only a chart can use.
constexpr UINT kChartControls[] = {PlaybackCmd::FastBack, PlaybackCmd::FastForward, PlaybackCmd::Back,
                                   PlaybackCmd::Forward,  PlaybackCmd::AutoPlay,    PlaybackCmd::StepEdit,
                                   PlaybackCmd::ModeList, PlaybackCmd::SpeedList};

// Reads the leading number only: "12x" gives 12, while empty text, a leading space or a number too
// large for int gives 0. A minus sign is accepted, so the caller has to set its own lower bound.
int NumberOf(std::string_view text)
{
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

}  // namespace

CVQHistoryRChartView::CVQHistoryRChartView()
{
    m_bSimpleLayout = 1;
}

CVQHistoryRChartView::~CVQHistoryRChartView()
{
    // The docked windows go first, so that none is left holding the queues.
    DestroyWindow();
}

bool CVQHistoryRChartView::IsAutoPlaying() const
{
    return m_autoPlay;
}

int CVQHistoryRChartView::OnCreate()
{
    SetSaveDataFileName(GetUserDocumentPath() + "\\历史回放.ctp");
    RegisterSaveData(200, m_modeIndex);
    RegisterSaveData(201, m_steps);
    RegisterSaveData(202, m_speeds);
    m_WinInfo.classType = {SystemClassId(1), SystemClassPosition(1), 3, 3, 16};
    m_initInfoSet = 1;
    m_nMainMode = 1;
    if (CVQPLXChartView::OnCreate() < 0)
        return -1;

    // An index outside the two intraday units falls back to 1, which is seconds.
    if (m_modeIndex[0] < 0 || m_modeIndex[0] > 1)
        m_modeIndex[0] = 1;
    if (m_modeIndex[1] < 0 || m_modeIndex[1] > 4)
        m_modeIndex[1] = 1;
    RegisterKeyTable(*this, kPlayKeys);
    m_font = CFont(12, FontStyle::Regular, "宋体");
    CreatePlayToolBar();
    LoadHistoryDay(quotes::GetMarketDate(), "000001", "SZ", 0, false);
    // Index 0 of m_modeIndex belongs to the intraday chart and index 1 to the K-line chart, the
    // same numbering as m_chartKind.
    m_mode = static_cast<PlayMode>(m_modeIndex[0]);
    m_modeList.SetCurSel(m_modeIndex[0]);
    ShowStepAndSpeed();
    // The period of one second is the unit of m_speed: PlayStep counts these timer calls, so a
    // speed of 3 moves every third second.
    SetTimer(kPlayTimer, 1000);
    return 0;
}

void CVQHistoryRChartView::OnDestroy()
{
    // The timer stops before the base class tears the windows down, because OnTimer works on the
    // main window and the docked ones.
    KillTimer(kPlayTimer);
    CVQPLXChartView::OnDestroy();
    quotes::ReleaseRequest(m_queueRequest);
    quotes::ReleaseRequest(m_otherRequest);
}

void CVQHistoryRChartView::InitilizeSet()
{
    InitilizeHistorySet();
}

void CVQHistoryRChartView::InitilizeHistorySet()
{
    m_PanFont = {{18, 1, 0, "楷体_GB2312"}, {12, 0, 0, "宋体"},   {13, 1, 0, "Tahoma"},
                 {13, 1, 0, "Tahoma"},      {15, 1, 0, "Tahoma"}, {12, 0, 0, "宋体"}};
    m_PanColor = {};
    m_PanSet = {};
    SetListDefaults(&m_stepFont, &m_stepColor, &m_stepSet, false);
    // The board's linking reads the statistics and the base data from their own rows.
    for (const int kind : {0, 6})
        m_panDefs[BoardRow::Statistics][kind] = BoardStatisticsCells();
    m_panDefs[BoardRow::BaseData][6] = BaseDataCells();
    m_fieldSet = ClassicFieldSet();
}

void CVQHistoryRChartView::InitilizeOperateMode()
{
    AddWindowTemplate(ViewWnd::TickDetail, Tr("盘口明细"), RuntimeClassOf<CVQWndDynTickList>());
    AddWindowTemplate(ViewWnd::CancelList, Tr("新单撤单"), RuntimeClassOf<CVQWndCancelList>());
    // Builds the window list of a group that holds a single window, docked at the bottom unless a
    // side is given.
    const auto one = [](int id, int nextTo, float ratio, DockSide side = DockSide::Bottom) {
        return std::vector<VQVIEW_DOCKWND>{{.id = id, .nextTo = nextTo, .side = side, .ratio = ratio}};
    };
    std::vector<VQVIEW_DOCKGROUP> intraday{
        {0, "组合报价板", 'H', true, one(ViewWnd::Board, ViewWnd::Intraday, 0.3f, DockSide::Right)},
        {1, "盘口明细", 'G', true, one(ViewWnd::TickDetail, ViewWnd::Intraday, 0.3f, DockSide::Right)},
        {2, Tr("挂单列表"), 'B', false, one(ViewWnd::AskBidList, ViewWnd::Intraday, 0.3f)},
        {3, "逐笔成交", 'S', false, one(ViewWnd::StepList, ViewWnd::Intraday, 0.3f)},
        {4, "委托队列", 'Q', false, one(ViewWnd::OrderQueue, ViewWnd::Intraday, 0.3f)},
        {5, "新单撤单", 'C', false, one(ViewWnd::CancelList, ViewWnd::Intraday, 0.3f)},
    };
    // The synchronised group is the one group with several windows: the history intraday chart
    // sits next to the K-line chart, and each numbered pane names that intraday chart as its
    // neighbour on the left.
    std::vector<VQVIEW_DOCKWND> synchronised{{.id = ViewWnd::HistoryIntraday, .nextTo = ViewWnd::KLine, .ratio = 0.3f}};
    for (int pane = ViewWnd::FirstSynchronised; pane <= ViewWnd::LastSynchronised; ++pane)
        synchronised.push_back(
            {.id = pane, .nextTo = ViewWnd::HistoryIntraday, .side = DockSide::Right, .ratio = 0.12f});
    std::vector<VQVIEW_DOCKGROUP> kline{
        {0, "组合报价板", 'H', true, one(ViewWnd::Board, ViewWnd::QuoteList, 0.3f, DockSide::Right)},
        {1, "同步分析", 'T', false, std::move(synchronised)},
        {2, "K线雷达", 'R', false, one(ViewWnd::Radar, ViewWnd::KLine, 0.1f)},
        {3, "K线小视窗", 'W', false, one(ViewWnd::SmallKLine, ViewWnd::KLine, 0.1f)},
        {4, "K线数据", 'D', false, one(ViewWnd::KData, ViewWnd::KLine, 0.1f)},
        {5, "区域统计", 'J', false, one(ViewWnd::Statistics, ViewWnd::KLine, 0.1f)},
    };
    // The order matters, since other methods rely on mode numbers: OnCreate opens the view in mode
    // 1, and OnTimer plays automatically only in modes above 0.
    AddViewMode({"行情报价列表", ViewWnd::QuoteList});
    AddViewMode({"分时走势", ViewWnd::Intraday, std::move(intraday)});
    AddViewMode({"技术分析", ViewWnd::KLine, std::move(kline)});
}

void CVQHistoryRChartView::CreatePlayToolBar()
{
    CVQToolBar& bar = LoadToolBar();
    m_toolBar = &bar;
    bar.SetToolBarTitle(Tr("走势回放"));
    bar.AddButtons({{.id = PlaybackCmd::PreviousDay, .caption = "前一天", .tip = "前一天走势\nBackspace"},
                    {.id = PlaybackCmd::NextDay, .caption = "后一天", .tip = "后一天走势\nShift+Backspace"}});
    bar.InsertControl(PlaybackCmd::DatePicker, m_datePicker, "日期(&D):");
    bar.InsertControl(PlaybackCmd::TimePicker, m_timePicker, "时间(&T):");
    bar.InsertControl(PlaybackCmd::StepEdit, m_stepEdit, "每次播放", 32);
    bar.InsertControl(PlaybackCmd::ModeList, m_modeList, {}, 48);
    bar.InsertControl(PlaybackCmd::SpeedList, m_speedList, "频率");
    bar.AddButtons({{.id = PlaybackCmd::FastBack, .caption = "快退", .tip = "快退\nCtrl+Left"},
                    {.id = PlaybackCmd::Back, .caption = "后退", .tip = "后退\n["},
                    {.id = PlaybackCmd::Forward, .caption = "前进", .tip = "前进\n]"},
                    {.id = PlaybackCmd::FastForward, .caption = "快进", .tip = "快进\nCtrl+Right"},
                    {.id = PlaybackCmd::AutoPlay, .caption = "播放", .tip = "自动播放", .checkable = true},
                    {.id = PlaybackCmd::Stop, .caption = "停止", .tip = "停止播放"},
                    {.id = PlaybackCmd::Pause, .caption = "暂停", .tip = "暂停播放"},
                    {.id = PlaybackCmd::Continue, .caption = "继续", .tip = "继续播放"}});
    for (CControl* control :
         std::initializer_list<CControl*>{&m_datePicker, &m_timePicker, &m_stepEdit, &m_modeList, &m_speedList})
        control->SetControlFont(m_font);
    m_datePicker.SetTip("历史走势的日期");
    m_timePicker.SetTip("交易时间");
    m_stepEdit.SetTip("播放速度");
    m_speedList.SetTip("播放频率");
    std::vector<std::string> speeds(kSpeedItems.begin(), kSpeedItems.end());
    m_speedList.SetItems(speeds);
    m_speedList.SetCurSel(std::min<int>(m_speed, std::ssize(speeds) - 1));
    // These three take the place of the play button and appear only once StartAutoPlay shows them.
    for (const UINT hidden : {PlaybackCmd::Stop, PlaybackCmd::Pause, PlaybackCmd::Continue})
        bar.ShowButton(hidden, false);

    // The handlers are attached last, so that filling the controls above cannot start a load or
    // overwrite the saved steps and speeds.
    m_datePicker.onChange = [this] { OnPlayDateChange(); };
    m_timePicker.onChange = [this] { OnPlayTimeChange(); };
    m_stepEdit.onChange = [this] { OnStepChange(); };
    m_modeList.onChange = [this] { OnPlayModeSelect(); };
    m_speedList.onChange = [this] { OnSpeedSelect(); };
}

// Matches the play controls to the kind of main window. It sets m_chartKind and m_mode, which
// StepTarget, PlayTo and the step and speed slots depend on, so it has to run after the main
// window changes and before anything is played. With another kind of window the mode stays as it
// was, and the chart controls are disabled.
void CVQHistoryRChartView::SetupPlayModeList()
{
    CVQWnd* main = GetMainVQWnd();
    if (!m_toolBar || !main)
        return;
    const bool list = dynamic_cast<CVQWndPriceList*>(main) != nullptr;
    const bool kline = dynamic_cast<CVQWndKChart*>(main) != nullptr;
    const bool chart = kline || dynamic_cast<CVQWndRealChart*>(main) != nullptr;
    if (list) {
        m_timePicker.EnableWindow(false);
        m_mode = PlayMode::QuoteList;
        m_modeList.SetItems({});
    } else if (chart) {
        m_chartKind = kline ? 1 : 0;
        const auto names = PlayModeNames(m_chartKind);
        std::int32_t& index = m_modeIndex[static_cast<std::size_t>(m_chartKind)];
        // The index is a reference into the saved array, so a value beyond the offered names is
        // corrected there too. An intraday index of 2 becomes 0, because that chart offers two
        // units.
        if (index < 0 || index >= std::ssize(names))
            index = 0;
        m_modeList.SetItems({names.begin(), names.end()});
        m_modeList.SetCurSel(index);
        m_mode = static_cast<PlayMode>(index);
        // In day mode a step moves the date alone, so a time of day has nothing to act on.
        m_timePicker.EnableWindow(m_mode != PlayMode::Day);
    }
    ShowStepAndSpeed();
    for (const UINT id : kChartControls)
        m_toolBar->EnableButton(id, chart);
}

void CVQHistoryRChartView::ShowStepAndSpeed()
{
    // Each chart kind has eight slots, one for each mode index, so every mode keeps its own step
    // and speed. Minutes (2) on a K-line chart (1) use slot 1 * 8 + 2 = 10. OnStepChange and
    // OnSpeedSelect compute the same slot and must stay in line with this.
    const std::size_t slot =
        static_cast<std::size_t>(m_chartKind * 8 + std::clamp<int>(m_modeIndex[m_chartKind], 0, 7));
    // A slot that was never filled may hold 0; a step of 0 would replay the same position for
    // ever, so both values start at 1.
    m_step = std::max(1, m_steps[slot]);
    m_speed = std::max(1, m_speeds[slot]);
    m_stepEdit.SetWindowText(std::to_string(m_step));
    const std::string speed = std::to_string(m_speed) + "秒1次";
    // The speed is looked up by its text, so 6 selects "6秒1次". A speed without an item leaves the
    // selection as it is, yet m_speed still applies.
    for (int item = 0; item < m_speedList.GetCount(); ++item)
        if (m_speedList.GetLBText(item) == speed)
            m_speedList.SetCurSel(item);
}

void CVQHistoryRChartView::OnStepChange()
{
    // Empty or non-numeric text counts as a step of 1.
    m_step = std::max(1, NumberOf(m_stepEdit.GetWindowText()));
    m_steps[static_cast<std::size_t>(m_chartKind * 8 + std::clamp<int>(m_modeIndex[m_chartKind], 0, 7))] = m_step;
    SetDocumentModify();
}

void CVQHistoryRChartView::OnPlayModeSelect()
{
    const int selected = m_modeList.GetCurSel();
    if (selected < 0)
        return;
    m_modeIndex[static_cast<std::size_t>(m_chartKind)] = selected;
    m_mode = static_cast<PlayMode>(selected);
    // Seconds already counted under the old mode must not bring the first step of the new one
    // forward.
    m_tickCounter = 0;
    SetFocus();
    SetDocumentModify();
    // Runs after the index is stored, because it reads m_modeIndex back and shows the step and
    // speed saved for the new mode.
    SetupPlayModeList();
}

void CVQHistoryRChartView::OnSpeedSelect()
{
    const int selected = m_speedList.GetCurSel();
    if (selected < 0)
        return;
    m_speed = SpeedOfText(m_speedList.GetLBText(selected));
    m_speeds[static_cast<std::size_t>(m_chartKind * 8 + std::clamp<int>(m_modeIndex[m_chartKind], 0, 7))] = m_speed;
    m_tickCounter = 0;
    SetFocus();
    SetDocumentModify();
}

void CVQHistoryRChartView::OnPlayDateChange()
{
    // ShowPlayPosition writes to the picker itself; without this test its own update would come
    // back as a user's choice and load the day again.
    if (m_showingPosition)
        return;
    m_code = m_StockHQ.code.view();
    m_market = m_StockHQ.market.view();
    // The empty code and market keep the security just taken from m_StockHQ, and only a changed
    // date causes a reload.
    LoadHistoryDay(m_datePicker.GetValue(), {}, {}, 0, false);
}

void CVQHistoryRChartView::OnPlayTimeChange()
{
    if (!m_showingPosition)
        PlayToTime(TimeToSeconds(m_timePicker.GetValue()));
}

// The first second that can be played, 15 minutes before the first session opens. The session
// start is in minutes: 9:30 is 570, which gives 570 * 60 - 900 = 33300, or 9:15. That opening also
// serves when the market reports no sessions.
int CVQHistoryRChartView::EarliestPlayTime() const
{
    const exchange_time sessions = quotes::GetExchangeTimeByCode(m_code.view(), m_market.view());
    const int opening = sessions.count > 0 ? sessions.starts[0] : 9 * 60 + 30;
    return opening * 60 - 15 * 60;
}

void CVQHistoryRChartView::ShowPlayPosition()
{
    // The limits apply even without a toolbar, so stepping back past the start leaves the position
    // at the earliest time and at tick 0.
    m_at.time = std::max(m_at.time, EarliestPlayTime());
    m_at.tick = std::max(m_at.tick, 0);
    if (!m_toolBar || !IsValidDate(m_at.date))
        return;
    // Raised around both pickers, because their change handlers would otherwise load or play from
    // inside this update.
    m_showingPosition = true;
    m_datePicker.SetValue(m_at.date);
    m_timePicker.SetValue(SecondsToTime(m_at.time));
    m_showingPosition = false;
    m_toolBar->SetButtonText(PlaybackCmd::DatePicker, kWeekdays[static_cast<std::size_t>(DayOfWeek(m_at.date))],
                             "历史走势的日期");
}

// Carries the address of m_levels along with the current m_queues. It is built anew for each chart
// call, since ReadDayQueues replaces the queues between calls.
chartkernel::PlaybackQueues CVQHistoryRChartView::PlayQueues()
{
    return {.current = &m_levels, .packets = m_queues};
}

void CVQHistoryRChartView::ReleaseQueues()
{
    // The detail windows are given an empty set before the queues are freed, so that they do not
    // keep showing records that are gone.
    for (CVQWnd* window : GetVQWnds())
        if (auto* detail = dynamic_cast<CVQWndDynTickList*>(window))
            detail->SetHistoryData({});
    m_queues.clear();
    // clear alone keeps the capacity; a day of queue records is worth giving back.
    m_queues.shrink_to_fit();
}

// Fills m_queues for the shown security and day. The market's current day comes from today's
// stream and any other day from the stored history; where the records are not at hand they are
// requested, and a later notice brings the view back here or to LoadHistoryDay. Markets with a
// data level of 1 or less end up with no queues.
void CVQHistoryRChartView::ReadDayQueues(bool fromNotice)
{
    ReleaseQueues();
    if (quotes::GetDataLevel(m_market.view()) <= 1)
        return;
    if (quotes::GetMarketDate(m_market.view()) == m_at.date) {
        // A call made because of a notice must not request again, or each answer would cause the
        // next request.
        if (!fromNotice)
            if (const auto record = quotes::SearchHistoryCode(m_code.view(), m_market.view()))
                m_queueRequest = quotes::RequestTodayQueues(GetSafeHwnd(), m_queueRequest, *record, false);
        m_reloadByNotice = false;
        // Where the pages lie on disk, they are read in behind the window, which reads once told (OnVQProcessor).
        if (const auto quote = quotes::GetQuoteByCode(m_code.view(), m_market.view());
            quote && !quotes::TodayStreamOnDisk(quote->position, StreamKind::Queues, 0))
            quotes::GetTodayQueues(quote->position, m_queues);
        return;
    }
    m_queues = quotes::GetHistoryQueues(m_code.view(), m_market.view(), m_at.date).records;
    // With the records found, a request still open for an earlier day or security is no longer
    // needed.
    if (!m_queues.empty())
        quotes::ReleaseRequest(m_queueRequest);
    else if (const auto record = quotes::SearchHistoryCode(m_code.view(), m_market.view()))
        m_queueRequest = quotes::RequestHistoryQueues(GetSafeHwnd(), m_queueRequest, *record, m_at.date);
}

// Changes the day, the security or both, and plays up to the held position. With force 0 nothing
// happens unless one of them really changes; 1 reloads regardless, and 2 also passes the chart a
// true flag when it reads. An empty code keeps the security, and a date of -1 keeps the day.
void CVQHistoryRChartView::LoadHistoryDay(int date, std::string_view code, std::string_view market, int force,
                                          bool fromNotice)
{
    bool reload = force != 0;
    if (!code.empty() && (code != m_code.view() || market != m_market.view())) {
        m_code = code;
        m_market = market;
        reload = true;
    }
    if (date != -1 && date != m_at.date) {
        m_at.date = date;
        reload = true;
    }
    if (!reload)
        return;
    if (!IsValidDate(m_at.date) || m_at.date < kFirstDate)
        m_at.date = Clock::Today();
    CVQWnd* main = GetMainVQWnd();
    if (!main)
        return;
    // This comes before PlayStep below, which turns its units into a target according to m_mode.
    SetupPlayModeList();
    if (auto* list = dynamic_cast<CVQWndPriceList*>(main)) {
        list->ReadHistoryData(m_at.date);
    } else if (auto* chart = dynamic_cast<chartkernel::CVQWndPLXBaseChart*>(main)) {
        chart->ReadHistoryData(m_at.date, m_code.view(), m_market.view(), force == 2, PlayQueues());
        // The chart read the old queues only during that call.
        ReadDayQueues(fromNotice);
    }
    // Zero units aim at the position already held. During automatic play, how 2 goes there by time
    // whatever the mode, without waiting for the speed counter.
    PlayStep(IsAutoPlaying() ? 2 : force, 0);
    PushPlaybackToAssistWnds(true);
}

// Moves by units of the current mode. With how 0, the timer's case, the call first counts up to
// m_speed: at a speed of 3 two calls only return 1 and 2, and the third one moves. Any other value
// moves at once, and each move restarts the count.
int CVQHistoryRChartView::PlayStep(int how, int units)
{
    if (how == 0 && ++m_tickCounter < m_speed)
        return m_tickCounter;
    m_tickCounter = 0;
    return PlayTo(StepTarget(m_mode, m_at, units), how);
}

// Brings the main window to a target whose meaning depends on m_mode: a tick index, a second of
// the day or a date. A quote list changes day only with how 0 and a target other than 0, read as a
// number of weekdays. The result is the time reached in tick mode and 0 otherwise.
int CVQHistoryRChartView::PlayTo(int target, int how)
{
    int answer = 0;
    CVQWnd* main = GetMainVQWnd();
    if (auto* list = dynamic_cast<CVQWndPriceList*>(main)) {
        if (target != 0 && how == 0)
            m_at.date = StepTarget(PlayMode::Day, m_at, target);
        list->ReadHistoryData(m_at.date);
    } else if (auto* chart = dynamic_cast<chartkernel::CVQWndPLXBaseChart*>(main)) {
        // How 2 ignores the target and replays to the held date and time, which suits a reload in
        // which only the data has changed.
        if (how == 2) {
            chart->PlayHistoryTime(m_at.date, m_at.time, PlayQueues());
        } else if (m_mode == PlayMode::Tick) {
            answer = chart->PlayHistoryTick(m_at.date, target, PlayQueues());
            // Tick 0 leaves the time alone, so the earliest time set by StartAutoPlay survives its
            // first step.
            if (target > 0)
                m_at.time = answer;
        } else if (m_mode == PlayMode::Day) {
            // The chart answers with a date, which becomes the position in place of the one asked
            // for.
            if (IsValidDate(target))
                m_at.date = chart->PlayHistoryDate(target);
        } else {
            m_at.tick = chart->PlayHistoryTime(m_at.date, target, PlayQueues());
            m_at.time = target;
        }
        // Once ticks are loaded the chart's own index overrides the one set above, so that the
        // next tick step starts from what is really on screen.
        if (chart->m_pHistoryTick && !chart->m_pHistoryTick->ticks.empty())
            m_at.tick = chart->m_nHistoryTick;
        PushPlaybackToAssistWnds(how != 0 && how != 1);
    }
    ShowPlayPosition();
    return m_mode == PlayMode::Tick ? answer : 0;
}

// Lends PlayTo the seconds mode for one call, because in tick or day mode the number would be
// taken for an index or a date. The chosen mode is put back afterwards, so the next step moves by
// the user's unit again.
void CVQHistoryRChartView::PlayToTime(int seconds)
{
    if (seconds == m_at.time)
        return;
    const PlayMode mode = m_mode;
    m_mode = PlayMode::Second;
    PlayTo(seconds, 1);
    m_mode = mode;
}

// Copies the chart's quote and the ticks played so far into the view, then feeds the docked
// windows from those copies. With a main window that is no chart, the last copies are sent again;
// a chart without tick data sends nothing.
void CVQHistoryRChartView::PushPlaybackToAssistWnds(bool reset)
{
    if (auto* chart = dynamic_cast<chartkernel::CVQWndPLXBaseChart*>(GetMainVQWnd())) {
        if (!chart->m_pHistoryTick)
            return;
        m_StockHQ = *chart->m_pStockHQ;
        const auto& ticks = chart->m_pHistoryTick->ticks;
        // The chart's index names the last tick played, so index 9 means 10 ticks. The minimum
        // below guards against an index beyond the end of the loaded ticks.
        const std::size_t played = ticks.empty() ? 0 : static_cast<std::size_t>(chart->m_nHistoryTick) + 1;
        m_ticks.assign(ticks.begin(), ticks.begin() + static_cast<std::ptrdiff_t>(std::min(played, ticks.size())));
    }
    FeedAssistWnds(reset, true);
}

// Gives each docked window the quote, ticks, date or queues that its type needs, then refreshes
// it. The main window is skipped, as it is the source of the data. With reset, the boards also
// initialise their price flags.
void CVQHistoryRChartView::FeedAssistWnds(bool reset, bool withQueues)
{
    CVQWnd* main = GetMainVQWnd();
    for (CVQWnd* window : GetVQWnds()) {
        if (window == main)
            continue;
        if (auto* board = dynamic_cast<CVQWndCombinedPan*>(window)) {
            if (reset)
                board->InitilizePriceFlag();
            board->SetToHistoryPan(true);
            board->SetStockHQ(&m_StockHQ, m_ticks);
        } else if (auto* ticks = dynamic_cast<CVQWndPriceTick*>(window)) {
            ticks->SetToHistoryPan(true);
            ticks->SetStockHQ(&m_StockHQ);
            ticks->SetStockTick(m_ticks);
        } else if (auto* detail = dynamic_cast<CVQWndDynTickList*>(window)) {
            detail->SetShowMode(true);
            detail->SetListData(&m_StockHQ);
            detail->ReadListData(m_ticks);
            if (withQueues)
                detail->SetHistoryData(m_queues);
        } else if (auto* pan = dynamic_cast<CVQWndPricePan*>(window)) {
            pan->SetStockHQ(&m_StockHQ);
        } else if (auto* steps = dynamic_cast<CVQWndStepList*>(window)) {
            steps->SetToHistoryPan(true);
            steps->SetStockHQ(&m_StockHQ);
            steps->SetHistoryDate(m_at.date);
        } else if (auto* cancels = dynamic_cast<CVQWndCancelList*>(window)) {
            cancels->SetCancelStat(&m_StockHQ, m_ticks);
        }
        window->TimerReflash();
    }
}

void CVQHistoryRChartView::SetAutoPlay(bool on)
{
    m_autoPlay = on;
    // A click has switched the button already; it shows the state, whatever started it.
    if (m_toolBar)
        m_toolBar->SetButtonCheck(PlaybackCmd::AutoPlay, on);
}

void CVQHistoryRChartView::StartAutoPlay()
{
    SetAutoPlay(true);
    m_toolBar->ShowButton(PlaybackCmd::AutoPlay, false);
    m_toolBar->ShowButton(PlaybackCmd::Stop, true);
    m_toolBar->ShowButton(PlaybackCmd::Pause, true);
    m_toolBar->ShowButton(PlaybackCmd::Continue, false);
    m_tickCounter = 0;
    SetFocus();
    // Automatic play starts at the beginning of the day, not at the position shown. The zero step
    // that follows uses how 1, so the start appears at once instead of after m_speed seconds.
    m_at.time = EarliestPlayTime();
    m_at.tick = 0;
    PlayStep(1, 0);
    ShowPlayPosition();
}

void CVQHistoryRChartView::PlayPrevDay()
{
    const MarketDays days = DaysOfShownMarket();
    PlayOtherDay(TradingDayBefore(ShownDate(), days.calendar, {}, days.holidays));
}

void CVQHistoryRChartView::PlayNextDay()
{
    const MarketDays days = DaysOfShownMarket();
    PlayOtherDay(TradingDayAfter(ShownDate(), days.calendar, {}, days.holidays));
}

CVQHistoryRChartView::MarketDays CVQHistoryRChartView::DaysOfShownMarket() const
{
    // A day that the market did not trade has nothing to play: the steps go from trading day to trading day.
    const int market = quotes::GetMarketByFlag(m_market.view());
    // An unknown market yields a default MarketDays, without trade dates of its own.
    if (market < 0)
        return {};
    return {quotes::GetTradeDates(market),
            market == Market::HK ? HolidayCalendar::HongKong : HolidayCalendar::Mainland};
}

// The day steps start from the date in the picker; the held date stands in when the picker has no
// valid one.
int CVQHistoryRChartView::ShownDate() const
{
    const int picked = m_datePicker.GetValue();
    return IsValidDate(picked) ? picked : m_at.date;
}

void CVQHistoryRChartView::PlayOtherDay(int date)
{
    // While playing automatically, the time of day is kept and play goes on from there in the
    // other day. Otherwise the new day is shown in full.
    if (!IsAutoPlaying()) {
        m_at.time = kDayEnd;
        m_at.tick = kLastTick;
    }
    LoadHistoryDay(date, {}, {}, 0, false);
}

void CVQHistoryRChartView::OnSetPlayDate()
{
    CDialog_SetCursorDate dialog;
    dialog.SetCursorDate(m_at.date, m_at.time, GetMainMode() == 0);
    if (dialog.DoModal(this) == IDOK) {
        // Set before the load, which plays up to m_at. Force 1 makes the load happen even if only
        // the time was changed.
        m_at.time = dialog.Seconds();
        LoadHistoryDay(dialog.Date(), {}, {}, 1, false);
        PlayStep(1, 0);
    }
    ActiveVQView(*this);
    SetFocus();
}

void CVQHistoryRChartView::OnDataNotice(const quotes::AnswerNotice& notice)
{
    m_lastNotice = static_cast<std::uint32_t>(Clock::Ticks());
    // Notices for another security or day are ignored, as the user may have moved on since the
    // request. A notice date of -1 fits whichever day is shown, and incomplete data does not cause
    // a reload.
    if (notice.code.view() == m_code.view() && notice.market.view() == m_market.view() &&
        (notice.date == m_at.date || notice.date == -1) && notice.complete) {
        m_reloadByNotice = true;
        // Force 2 makes the chart read again although date and security are unchanged; fromNotice
        // keeps ReadDayQueues from requesting today's queues once more.
        LoadHistoryDay(m_at.date, m_code.view(), m_market.view(), 2, true);
        PlayTo(m_at.time, IsAutoPlaying() ? 2 : 1);
    } else {
        m_reloadByNotice = false;
    }
}

bool CVQHistoryRChartView::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case ViewKey::Back:
    case PlaybackCmd::PreviousDay: PlayPrevDay(); return true;
    case ViewKey::Forward:
    case PlaybackCmd::NextDay: PlayNextDay(); return true;
    case ChartCmd::Escape: ShowVQView(*this, false); return true;
    case PlaybackCmd::PreviousStock: return RelayToMainWindow(ChartCmd::PreviousStock, argument);
    case PlaybackCmd::NextStock: return RelayToMainWindow(ChartCmd::NextStock, argument);
    case PlaybackCmd::Request:
        // A hidden view follows a request only when asked to activate; a visible one always does.
        if (const auto* request = argument.As<const PlaybackRequest*>();
            request && (IsWindowVisible() || request->activate == 1)) {
            m_senderViews = {request->viewId, request->frameViewId};
            if (request->activate == 1)
                ActiveVQView(kPlaybackViewId);
            LoadHistoryDay(request->date, request->code.view(), request->market.view(), 0, false);
        }
        return true;
    // Reported as handled without any action, so the base class never receives them.
    case ChartCmd::CursorLeft:
    case ChartCmd::CursorRight:
    case kConsumedKey: return true;
    case PlaybackCmd::AutoPlay:
        if (m_autoPlay)
            SetAutoPlay(false);
        else
            StartAutoPlay();
        return true;
    // Fast moves cover ten steps: with a step of 5 in minute mode, 50 minutes, or 3000 seconds.
    // Moving back, by either command, also ends automatic play, which would otherwise run forward
    // again from there.
    case PlaybackCmd::FastForward: PlayStep(1, 10 * m_step); return true;
    case PlaybackCmd::FastBack:
        SetAutoPlay(false);
        PlayStep(1, -10 * m_step);
        return true;
    case PlaybackCmd::Forward: PlayStep(1, m_step); return true;
    case PlaybackCmd::Back:
        SetAutoPlay(false);
        PlayStep(1, -m_step);
        return true;
    case PlaybackCmd::SetDate: OnSetPlayDate(); return true;
    case PlaybackCmd::PlayToTime: PlayToTime(static_cast<int>(argument.As<std::intptr_t>())); return true;
    case PlaybackCmd::Stop:
        SetAutoPlay(false);
        m_toolBar->ShowButton(PlaybackCmd::AutoPlay, true);
        for (const UINT id : {PlaybackCmd::Stop, PlaybackCmd::Pause, PlaybackCmd::Continue})
            m_toolBar->ShowButton(id, false);
        return true;
    case PlaybackCmd::Pause:
        // Unlike starting anew, pausing leaves m_at and m_tickCounter untouched, so Continue
        // resumes from the same position.
        SetAutoPlay(false);
        m_toolBar->ShowButton(PlaybackCmd::Pause, false);
        m_toolBar->ShowButton(PlaybackCmd::Continue, true);
        return true;
    case PlaybackCmd::Continue:
        SetAutoPlay(true);
        m_toolBar->ShowButton(PlaybackCmd::Pause, true);
        m_toolBar->ShowButton(PlaybackCmd::Continue, false);
        return true;
    case quotes::FEED_NOTICE_PARTIAL:
    case quotes::FEED_NOTICE_DONE:
        if (const auto* notice = quotes::AnswerNotice::From(argument))
            OnDataNotice(*notice);
        return true;
    case quotes::FEED_NOTICE_TODAY_STREAMS:
        // Only an empty set is filled, so repeated notices do not read the queues again.
        if (const auto* notice = quotes::AnswerNotice::From(argument);
            notice && m_queues.empty() && notice->code == m_code.view() && notice->market == m_market.view())
            ReadDayQueues(true);
        return true;
    default: return CVQPLXChartView::OnVQProcessor(command, argument);
    }
}

void CVQHistoryRChartView::TakePlaybackKeys(CWnd& window)
{
    // A docked window's own keys are matched first; where they are the view's playback keys, the view's win.
    const auto playback = std::span(kPlayKeys).subspan(kFirstPlaybackKey);
    for (const KeyDescription& row : window.GetKeyDescriptions()) {
        // A row that shares the key but issues the same command stays, since it does what the view
        // wants anyway.
        const bool taken = std::ranges::any_of(
            playback, [&](const KeyRow& key) { return key.command != row.command && key.SameKeyAs(row); });
        if (taken)
            window.UnregisterAccelerator(row.command);
    }
}

void CVQHistoryRChartView::OnDynVQWndCreateAfter()
{
    CVQPLXChartView::OnDynVQWndCreateAfter();
    if (auto* detail = dynamic_cast<CVQWndDynTickList*>(GetVQWnd(ViewWnd::TickDetail)))
        detail->SetOwners(&m_queueSet, &m_queueFont, &m_queueColor);
    for (CVQWnd* window : GetVQWnds())
        TakePlaybackKeys(*window);
    // The windows are new here: the mode list follows the new main window first, then force 1
    // loads the day into it even though nothing has changed.
    SetupPlayModeList();
    // Without the toolbar OnCreate has not reached its own load yet, so this one is left out.
    if (m_toolBar)
        LoadHistoryDay(m_at.date, m_StockHQ.code.view(), m_StockHQ.market.view(), 1, false);
    PushPlaybackToAssistWnds(false);
}

void CVQHistoryRChartView::OnTimer(UINT id)
{
    // The flag turns away a timer call that arrives while another is still being handled, since
    // both would move the same position. A hidden view does not play on.
    if (m_inTimer || !IsWindowVisible())
        return;
    m_inTimer = true;
    CVQWnd* main = GetMainVQWnd();
    auto* chart = dynamic_cast<CVQWndPLXBaseChart*>(main);
    const bool waiting = chart && chart->m_pHistoryTick && chart->m_pHistoryTick->ticks.empty();
    // While a past day has no ticks yet, this branch takes the timer's turn, so automatic play
    // does not advance over an empty chart.
    if (id == kPlayTimer && waiting && Clock::Today() != m_at.date) {
        // The chart's request for the day's ticks answers to the chart: take them once they are stored.
        chart->ReadHistoryData(m_at.date, m_code.view(), m_market.view(), true, PlayQueues());
        if (!chart->m_pHistoryTick->ticks.empty())
            PlayTo(m_at.time, 2);
    } else if (id == kPlayTimer && m_nMainMode > 0 && IsAutoPlaying()) {
        m_step = std::max(1, m_step);
        PlayStep(0, m_step);
    } else if (id == kRefreshTimer && Clock::Today() == m_at.date) {
        if (dynamic_cast<CVQWndPriceList*>(main))
            main->TimerReflash();
        else
            PushPlaybackToAssistWnds(false);
    } else if (id == kRefreshTimer && IsAutoPlaying()) {
        for (CVQWnd* window : GetVQWnds())
            if (window != main && window->IsWindowVisible())
                window->TimerReflash();
    }
    m_inTimer = false;
}

}  // namespace tt::charts
