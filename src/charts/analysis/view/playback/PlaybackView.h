#pragma once

#include "base/Calendar.h"
#include "chartkernel/api/BaseChart.h"
#include "charts/analysis/api/ChartView.h"
#include "charts/analysis/view/playback/PlaybackSteps.h"
#include "frameworkapi/controls/ToolBar.h"

#include <vector>

namespace tt::charts {

/// The commands of the playback view: its tool bar and its keys.
namespace PlaybackCmd {
enum : UINT {
    DatePicker = 32821,
    TimePicker = 32822,
    PreviousDay = 32823,
    NextDay = 32824,
    PreviousStock = 32825,
    NextStock = 32826,
    Request = 32827,  ///< lParam a `PlaybackRequest`
    AutoPlay = 32829,
    FastForward = 32830,
    FastBack = 32831,
    Forward = 32832,
    Back = 32833,
    StepEdit = 32834,
    ModeList = 32835,
    SpeedList = 32836,
    SetDate = 32837,
    PlayToTime = 32838,  ///< lParam the second of the day
    Stop = 33001,
    Pause = 33002,
    Continue = 33003,
};
}

/// "走势回放": replays a past trading day into its intraday or K-line chart and the boards docked beside it, a step at
/// a time or automatically. On the current trading day the boards follow the live quotes.
class CVQHistoryRChartView : public CVQPLXChartView {
public:
    CVQHistoryRChartView();
    ~CVQHistoryRChartView() override;

    /// Reads a day of an instrument, when either differs from what is shown or `force` is set. An empty code keeps
    /// the instrument; a date of -1 keeps the date.
    void LoadHistoryDay(int date, std::string_view code, std::string_view market, int force, bool fromNotice);
    /// Moves `units` in the play mode; `how` 0 is the timer, which moves only once the speed is reached.
    int PlayStep(int how, int units);
    /// Plays to a target of the play mode; `how` 2 replays to the present play time.
    int PlayTo(int target, int how);
    /// Plays to a second of the day, whatever the play mode.
    void PlayToTime(int seconds);
    /// Hands the played quote, ticks and queues to the docked windows.
    void PushPlaybackToAssistWnds(bool reset);

    const PlayPosition& Position() const { return m_at; }
    PlayMode Mode() const { return m_mode; }
    int Step() const { return m_step; }
    bool IsAutoPlaying() const;
    std::span<const VQAB50Data_Packet> Queues() const { return m_queues; }
    CVQToolBar* ToolBar() const { return m_toolBar; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnDynVQWndCreateAfter() override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnTimer(UINT id) override;
    void InitilizeSet() override;
    void InitilizeOperateMode() override;
    /// The boards' defaults of the playback screen.
    virtual void InitilizeHistorySet();

private:
    void CreatePlayToolBar();
    /// Frees the view's playback keys in a docked window that binds them to its own commands.
    static void TakePlaybackKeys(CWnd& window);
    void SetupPlayModeList();
    void ShowStepAndSpeed();
    void ShowPlayPosition();
    void StartAutoPlay();
    void SetAutoPlay(bool on);
    /// The weekday before (after) the one that the date picker shows.
    void PlayPrevDay();
    void PlayNextDay();
    struct MarketDays {
        std::vector<std::int32_t> calendar;
        HolidayCalendar holidays = HolidayCalendar::Mainland;
    };
    MarketDays DaysOfShownMarket() const;
    int ShownDate() const;
    void PlayOtherDay(int date);
    void OnSetPlayDate();
    void OnStepChange();
    void OnPlayModeSelect();
    void OnSpeedSelect();
    void OnPlayDateChange();
    void OnPlayTimeChange();
    void OnDataNotice(const quotes::AnswerNotice& notice);
    /// Reads the day's order queues for a chart.
    void ReadDayQueues(bool fromNotice);
    /// Lets go of the queues: no window may keep pointing at them.
    void ReleaseQueues();
    /// The first session's opening, less 15 minutes.
    int EarliestPlayTime() const;
    /// Feeds the docked windows with the quote and ticks, the live ones on the current day.
    void FeedAssistWnds(bool reset, bool withQueues);
    chartkernel::PlaybackQueues PlayQueues();

    PlayPosition m_at;
    PlayMode m_mode = PlayMode::Tick;
    int m_step = 1;
    int m_speed = 1;
    int m_tickCounter = 0;
    int m_chartKind = 0;  ///< 0 intraday, 1 K-line
    std::array<std::int32_t, 2> m_modeIndex{0, 0};
    std::array<std::int32_t, 16> m_steps{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<std::int32_t, 16> m_speeds{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    FixedText<16> m_code;
    FixedText<4> m_market;
    std::vector<VQAB50Data_Packet> m_queues;
    KrvDynamicData_AB200data m_levels{};
    bool m_reloadByNotice = true;
    quotes::RequestId m_queueRequest = -1;
    quotes::RequestId m_otherRequest = -1;
    std::array<int, 2> m_senderViews{-1, -1};
    std::uint32_t m_lastNotice = 0;
    std::vector<VQTickData_Packet> m_ticks;  ///< those played, for the boards

    CVQToolBar* m_toolBar = nullptr;
    CDateTimeCtrl m_datePicker{CDateTimeCtrl::Kind::Date};
    CDateTimeCtrl m_timePicker{CDateTimeCtrl::Kind::Time};
    CEdit m_stepEdit;
    CComboBox m_modeList;
    CComboBox m_speedList;
    CFont m_font;
    bool m_autoPlay = false;  ///< shown as the check of the play button
    bool m_inTimer = false;
    bool m_showingPosition = false;
};

}  // namespace tt::charts
