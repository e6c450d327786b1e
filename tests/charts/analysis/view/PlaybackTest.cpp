// The playback view: the steps of a replay, and a past day of the practice market replayed into the chart and its
// boards.

#include "base/Calendar.h"
#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/DynTickList.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/view/ClassicView.h"
#include "charts/analysis/view/playback/PlaybackView.h"
#include "frameworkapi/framework/View.h"
#include "practice/market/TradingTime.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::charts {
namespace {

TEST(PlaybackSteps, AStepMovesByTheUnitOfItsMode)
{
    const PlayPosition at{.date = 20240607, .time = 36000, .tick = 40};
    EXPECT_EQ(StepTarget(PlayMode::Tick, at, 5), 45);
    EXPECT_EQ(StepTarget(PlayMode::Tick, at, -50), -10);
    EXPECT_EQ(StepTarget(PlayMode::Second, at, 5), 36005);
    EXPECT_EQ(StepTarget(PlayMode::Minute, at, 2), 36120);
    EXPECT_EQ(StepTarget(PlayMode::Day, at, 1), 20240610);
    EXPECT_EQ(StepTarget(PlayMode::Day, at, -5), 20240531);
    EXPECT_EQ(StepTarget(PlayMode::Day, at, 0), 20240607);

    EXPECT_EQ(SpeedOfText("3秒1次"), 3);
    EXPECT_EQ(SpeedOfText("60秒1次"), 60);
    EXPECT_EQ(SpeedOfText("次"), 1);
    EXPECT_EQ(PlayModeNames(0).size(), 2u);
    EXPECT_EQ(PlayModeNames(1).back(), "天");
}

class Playback : public test::UiTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
        analysis = dynamic_cast<CVQVQMeView*>(FindActiveChart(true));
        ASSERT_TRUE(analysis);
        ActiveVQView(*analysis);
        Pump();
    }

    /// Opens the view from the analysis screen, on the market's trading day before its current one.
    CVQHistoryRChartView& Open()
    {
        analysis->SetChartStockCode("000001", "SZ");
        Pump();
        Press(VK_F4, Modifier::Shift);
        Pump();
        auto* view = dynamic_cast<CVQHistoryRChartView*>(GetVQView(kPlaybackViewId));
        EXPECT_TRUE(view && view->IsWindowVisible());
        // The request names the market's day; step back to one that the server keeps, over the weekdays on which
        // the market did not trade.
        EXPECT_EQ(view->Position().date, quotes::GetMarketDate("SZ"));
        do {
            Press(VK_BACK);
            Pump();
        } while (!practice::IsTradingDate(view->Position().date, practice::Calendar::Mainland));
        return *view;
    }

    /// Waits until the chart holds the day's ticks.
    bool HasTicks(CVQHistoryRChartView& view)
    {
        return WaitUntil([&] {
            auto* chart = dynamic_cast<CVQWndRealChart*>(view.GetMainVQWnd());
            if (chart && chart->m_pHistoryTick && !chart->m_pHistoryTick->ticks.empty())
                return true;
            view.LoadHistoryDay(-1, {}, {}, 2, false);
            return false;
        });
    }

    CVQWndDynTickList* Detail(CVQHistoryRChartView& view)
    {
        return dynamic_cast<CVQWndDynTickList*>(view.GetVQWnd(ViewWnd::TickDetail));
    }

    test::LiveTerminal terminal{
        *this,
        {.plugins = {"QuoteHub"}, .ownPlugin = GetResourceClasses_DLL, .marketOptions = "--stocks 200 --level 2"}};
    CVQVQMeView* analysis = nullptr;
};

TEST_F(Playback, ShiftF4OpensTheViewAndTheKeysStepThroughThePastDay)
{
    CVQHistoryRChartView& view = Open();
    ASSERT_TRUE(dynamic_cast<CVQWndRealChart*>(view.GetMainVQWnd()));
    const int past = view.Position().date;
    EXPECT_LT(past, quotes::GetMarketDate("SZ"));
    ASSERT_TRUE(HasTicks(view));

    // From the start of the day, "]" moves one tick and the detail list follows.
    view.OnVQProcessor(PlaybackCmd::AutoPlay, {});
    view.OnVQProcessor(PlaybackCmd::Stop, {});
    const int first = view.Position().tick;
    view.GetMainVQWnd()->SetFocus();
    Type("]");
    Pump();
    Pump();
    EXPECT_EQ(view.Position().tick, first + 1);
    CVQWndDynTickList* detail = Detail(view);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->Snapshot().code.view(), "000001");
    Type("[");
    Pump();
    EXPECT_EQ(view.Position().tick, first);
    // Ctrl+Right goes ten steps, and the chart's cursor keys do not take it.
    Press(VK_RIGHT, Modifier::Ctrl);
    Pump();
    EXPECT_EQ(view.Position().tick, first + 10);

    // A time of day plays to the last tick before it.
    view.PlayToTime(36000);
    EXPECT_EQ(view.Position().time, 36000);
    auto* chart = dynamic_cast<CVQWndRealChart*>(view.GetMainVQWnd());
    ASSERT_TRUE(chart && chart->m_pHistoryTick);
    const auto& ticks = chart->m_pHistoryTick->ticks;
    ASSERT_LT(view.Position().tick, std::ssize(ticks));
    EXPECT_LE(ticks[static_cast<std::size_t>(view.Position().tick)].seconds(), 36000);

    // Backspace goes to the trading day before, at the end of the day.
    Press(VK_BACK);
    Pump();
    const int before = view.Position().date;
    EXPECT_TRUE(practice::IsTradingDate(before, practice::Calendar::Mainland)) << before;
    for (int day = PreviousWeekday(past); day > before; day = PreviousWeekday(day))
        EXPECT_FALSE(practice::IsTradingDate(day, practice::Calendar::Mainland)) << day;
    EXPECT_EQ(view.Position().time, 57600);
}

TEST_F(Playback, TheDaysBeforeAndAfterStepOverAHoliday)
{
    CVQHistoryRChartView& view = Open();
    // 1 January 2027, a Friday, is a holiday.
    view.LoadHistoryDay(20270104, {}, {}, 0, false);
    Pump();
    ASSERT_EQ(view.Position().date, 20270104);
    Press(VK_BACK);
    Pump();
    EXPECT_EQ(view.Position().date, 20261231);
    Press(VK_BACK, Modifier::Shift);
    Pump();
    EXPECT_EQ(view.Position().date, 20270104);
}

TEST_F(Playback, AutomaticPlayMovesByStepEverySpeedSeconds)
{
    CVQHistoryRChartView& view = Open();
    ASSERT_TRUE(HasTicks(view));
    view.OnVQProcessor(PlaybackCmd::AutoPlay, {});
    ASSERT_TRUE(view.IsAutoPlaying());
    const int start = view.Position().tick;
    // The speed is one second: each play timer moves one tick.
    for (int second = 0; second < 3; ++second)
        view.PlayStep(0, view.Step());
    EXPECT_EQ(view.Position().tick, start + 3);

    view.OnVQProcessor(PlaybackCmd::Pause, {});
    EXPECT_FALSE(view.IsAutoPlaying());
    view.PlayStep(1, 0);
    EXPECT_EQ(view.Position().tick, start + 3);
}

TEST_F(Playback, NoWindowKeepsTheQueuesOfADayThatWasLeft)
{
    CVQHistoryRChartView& view = Open();
    ASSERT_TRUE(HasTicks(view));
    CVQWndDynTickList* detail = Detail(view);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(WaitUntil([&] {
        view.LoadHistoryDay(-1, {}, {}, 1, false);
        return !view.Queues().empty();
    }));
    EXPECT_EQ(detail->HistoryQueues().data(), view.Queues().data());

    // A weekend day has no ticks and no queues: the list must let go of the old ones.
    int weekend = view.Position().date;
    while (!IsWeekend(weekend))
        weekend = AddDays(weekend, -1);
    view.LoadHistoryDay(weekend, {}, {}, 1, false);
    EXPECT_TRUE(view.Queues().empty());
    EXPECT_TRUE(detail->HistoryQueues().empty());
}

}  // namespace
}  // namespace tt::charts
