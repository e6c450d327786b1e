/*
 * Drives a whole chart window with keys, commands, timer steps and data notices, and checks its
 * layout, cursor, zoom and the reads it causes. A test market supplies the bars, counts what is
 * read and calls a hook on each read. Several tests block that hook on a condition variable to
 * decide when a read behind the window may end; counters touched by both threads are guarded by a
 * mutex. Calls such as Pump, StepTimers and AwaitBars let the window take up what has arrived, so
 * they come before the checks that depend on it. Start opens the chart again and shows which
 * settings were kept.
 */
#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/ChartRelated.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/ExternDraw.h"
#include "chartkernel/api/PaneCommands.h"
#include "chartkernel/api/Periods.h"
#include "chartkernel/lists/Localizer.h"
#include "chartkernel/schemes/SimulateScheme.h"
#include "formula/api/IndicatorKeys.h"
#include "formula/api/KData.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Printing.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Requests.h"
#include "support/chart/ChartInView.h"
#include "support/chart/HeldDisk.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

namespace tt::chartkernel {
namespace {

using formula::IndicatorKey;
using testing::Contains;
using testing::ElementsAre;

class Chart : public ChartInView {
protected:
    // Lists the main line of each pane from the first on and stops at the first pane that has
    // none.
    std::vector<int> PaneKinds() const
    {
        std::vector<int> kinds;
        for (int pane = 0; const auto id = chart->GetChartLine(pane, 0); ++pane)
            kinds.push_back(id->kind);
        return kinds;
    }
    // The line commands follow the order of the indicator kinds from KLine on, so a kind's command
    // is the start of the range plus its distance from KLine.
    static UINT Menu(UINT first, int kind) { return first + kind - IndicatorKey::KLine; }
};

TEST_F(Chart, ShowsTheNewestBarsAndReadsOnlyWhatChanged)
{
    EXPECT_THAT(PaneKinds(), ElementsAre(IndicatorKey::KLine, IndicatorKey::Volume, IndicatorKey::KD));
    // The view is 60 slots wide and leaves five empty after the last bar, so its first item is the
    // number of bars plus 5 minus 60.
    EXPECT_EQ(Status().firstItem, kBars + 5 - 60);
    EXPECT_TRUE(Shows(*chart, "平安银行"));
    EXPECT_GT(CountPixels(*chart->Pane(0), chart->m_pParamete->m_colors.candles.fall), 500);

    const int reads = market->reads;
    // Two seconds of timer steps without news must cause no read at all.
    StepTimers(2000);
    EXPECT_EQ(market->reads, reads);
    market->AddBar();
    StepTimers(500);
    EXPECT_EQ(market->partialReads, 1);
    // The cursor stood on the last bar, so cursor and view both move on by one with the new bar.
    EXPECT_EQ(std::pair(Status().cursorItem, Status().firstItem), std::pair(kBars, kBars + 6 - 60));

    // A cursor set on item 100 is put in the middle of the 60 slots, so the view starts at 70. A
    // new bar must then move neither.
    chart->SetCursorPos(market->bars[100].date);
    market->AddBar();
    StepTimers(500);
    EXPECT_EQ(std::pair(Status().cursorItem, Status().firstItem), std::pair(100, 70));

    ShowSecurity(*chart, market->Quote("SH"));
    EXPECT_EQ(market->lastMarket, "SH");
    // Two bars were added, so the last item is kBars + 1; another security puts the cursor back on
    // its last bar.
    EXPECT_EQ(Status().cursorItem, kBars + 1);
}

TEST_F(Chart, AnotherSecuritysBarsAreReadBehindTheWindowAndOnlyTheLastOnesShown)
{
    // What a read on the window thread shows of the index.
    chart->SetKChartStockCode(market->Quote("SH"));
    ASSERT_TRUE(WaitUntil([&] { return chart->m_KChartCtrl.count == kBars; }));
    const auto shown = [&] {
        return std::tuple(chart->m_KChartCtrl.count, Status().firstItem, Status().cursorItem,
                          chart->m_KChartCtrl.Bar(kBars - 1).close);
    };
    // The index as shown without any delay, against which the delayed read is compared at the end.
    const auto asRead = shown();
    chart->SetKChartStockCode(market->Quote());
    ASSERT_TRUE(WaitUntil([&] { return chart->m_KChartCtrl.count == kBars; }));

    // Each security's last close is its own, and the disk holds the first read.
    std::mutex mutex;
    std::condition_variable released;
    // `reading` numbers the reads as they begin and `readsLet` is the highest number allowed to
    // finish. Both are used only with the mutex held.
    int reading = 0, readsLet = 0;
    market->onRead = [&](Mb1900KDataPacket& packet) {
        std::unique_lock lock(mutex);
        const int number = ++reading;
        // A read on the window thread would wait for ever.
        released.wait_for(lock, std::chrono::seconds(5), [&] { return readsLet >= number; });
        // Gives each security a last close of its own, so that a price on the chart tells whose
        // answer it came from.
        packet.bars[packet.count - 1].close = packet.quote->market == "SH" ? 1111 : 2222;
    };
    // Lets all reads up to this number finish. All waiters are woken, and each checks its own
    // number.
    const auto let = [&](int reads) {
        const std::lock_guard lock(mutex);
        readsLet = reads;
        released.notify_all();
    };
    const auto lastClose = [&] { return chart->m_KChartCtrl.Bar(chart->m_KChartCtrl.count - 1).close; };

    chart->SetKChartStockCode(market->Quote("SH"));
    EXPECT_EQ(chart->m_KChartCtrl.count, 0) << "none of the bank's bars for the index";
    EXPECT_EQ(chart->m_KChartCtrl.market, "SH");
    // Back to the bank while the index is read: the index's answer is not shown.
    ASSERT_TRUE(WaitUntil([&] { return std::lock_guard(mutex), reading == 1; }));
    chart->SetKChartStockCode(market->Quote());
    EXPECT_EQ(chart->m_KChartCtrl.count, 0);
    // Only the index's read may end now. The chart has turned back to the bank meanwhile, so the
    // answer is dropped and the count stays at zero.
    let(1);
    Pump();
    StepTimers(100);
    EXPECT_EQ(chart->m_KChartCtrl.count, 0);
    let(2);
    ASSERT_TRUE(WaitUntil([&] { return chart->m_KChartCtrl.count > 0; }));
    EXPECT_EQ(lastClose(), 2222);
    EXPECT_EQ(chart->m_KChartCtrl.market, "SZ");

    // A number beyond any that this test reaches, so no later read is held.
    let(100);
    market->onRead = {};
    chart->SetKChartStockCode(market->Quote("SH"));
    ASSERT_TRUE(WaitUntil([&] { return chart->m_KChartCtrl.count > 0; }));
    EXPECT_EQ(shown(), asRead);
}

TEST_F(Chart, WhatArrivesWhileAnotherSecurityIsReadBehindIsReadAfterItsAnswerNotOnTheWindow)
{
    // The disk holds the reads behind the window until they are let go; one on the window thread is only counted.
    const std::thread::id window = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable released;
    bool let = false;
    int readsHere = 0, readsBehind = 0;
    market->onRead = [&](Mb1900KDataPacket&) {
        // Reads on the window thread are counted without the lock, because no other thread touches
        // that counter. They must not block, or the test could never release the disk.
        if (std::this_thread::get_id() == window) {
            ++readsHere;
            return;
        }
        std::unique_lock lock(mutex);
        ++readsBehind;
        // The time limit lets a failing test end instead of hanging for ever.
        released.wait_for(lock, std::chrono::seconds(5), [&] { return let; });
    };
    chart->SetKChartStockCode(market->Quote("SH"));
    ASSERT_TRUE(WaitUntil([&] { return std::lock_guard(mutex), readsBehind == 1; }));

    // The index's history comes, and its new ticks, while its first read is out.
    market->AddBar();
    const quotes::AnswerNotice history{.code = "000001", .market = "SH", .period = Period::Day};
    chart->OnVQProcessor(quotes::FEED_NOTICE_DONE, &history);
    const quotes::AnswerNotice minutes{.code = "000001", .market = "SH", .period = Period::MinuteMap};
    chart->OnVQProcessor(quotes::FEED_NOTICE_TODAY_MINUTES, &minutes);
    // Gives the window time to act on both notices and on the timer. With the first read still out
    // it must neither read by itself nor show bars.
    StepTimers(500);
    EXPECT_EQ(readsHere, 0);
    EXPECT_EQ(chart->m_KChartCtrl.count, 0);

    {
        // The block ends before the wait below, because the reading thread needs the mutex to
        // leave its own wait.
        const std::lock_guard lock(mutex);
        let = true;
        released.notify_all();
    }
    AwaitBars(*chart);
    market->onRead = {};
    EXPECT_EQ(chart->m_KChartCtrl.count, kBars + 1) << "the bar that came while the index was read";
    EXPECT_EQ(chart->m_KChartCtrl.market, "SH");
}

TEST_F(Chart, AFormulaThatWasGivenItsLastReadIsWorkedOutAgainOnceTodaysStreamIsIn)
{
    // A formula of the chart reads the index's minutes while they lie on disk, and is given what it read last.
    market->streamsOnDisk = true;
    // The read is held back as the minutes are not at hand, and the chart now owes its formulas
    // another calculation once the notice for this instrument comes.
    ASSERT_TRUE(formula::read_KData({.code = "000001", .market = "SH", .period = Period::Minute5}).heldBack);
    market->streamsOnDisk = false;
    StepTimers(500);
    const int reads = market->reads;
    // Same market but another code, so the chart has to compare the instrument and not answer
    // every notice of this type.
    const quotes::AnswerNotice other{.code = "600000", .market = "SH", .period = -1};
    chart->OnVQProcessor(quotes::FEED_NOTICE_TODAY_STREAMS, &other);
    StepTimers(500);
    EXPECT_EQ(market->reads, reads) << "worked out again for a notice of an instrument that nothing waited for";

    const quotes::AnswerNotice index{.code = "000001", .market = "SH", .period = -1};
    chart->OnVQProcessor(quotes::FEED_NOTICE_TODAY_STREAMS, &index);
    StepTimers(500);
    EXPECT_EQ(market->reads, reads + 1) << "the lines were not worked out again";
    EXPECT_EQ(market->partialReads, 1);
}

TEST_F(Chart, AnotherPeriodIsReadBehindTheWindowAndPlacedAtTheCursorsDateAsIfReadAtOnce)
{
    // A week's bars are each fifth day's and a month's each twentieth; the disk holds what is read behind the window
    // while asked, and a read on the window thread is only counted.
    const std::thread::id window = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
    int readsHere = 0, readsBehind = 0;
    market->onRead = [&](Mb1900KDataPacket& packet) {
        // The number of daily bars that make one bar of the period asked for.
        const int days = packet.period.period == Period::Week ? 5 : packet.period.period == Period::Month ? 20 : 1;
        // Thins the bars in place, keeping the last of each group: for weeks bar 0 takes day 4 and
        // bar 1 takes day 9. The source never lies before the target, so no bar is overwritten
        // before it has been read. With one day per bar nothing changes.
        packet.count /= days;
        for (int bar = 0; bar < packet.count; ++bar)
            packet.bars[bar] = packet.bars[(bar + 1) * days - 1];
        if (std::this_thread::get_id() == window) {
            ++readsHere;
            return;
        }
        std::unique_lock lock(mutex);
        ++readsBehind;
        released.wait_for(lock, std::chrono::seconds(5), [&] { return !held; });
    };
    const auto hold = [&](bool holds) {
        const std::lock_guard lock(mutex);
        held = holds;
        released.notify_all();
    };
    // Everything that fixes the view: the number of bars, the first item, the width, the cursor
    // and the date under the cursor. The date matters as item numbers differ between periods.
    const auto placed = [&] {
        const VQPRICE_KCHARTCTRL& bars = chart->m_KChartCtrl;
        return std::tuple(bars.count, Status().firstItem, Status().showItems, Status().cursorItem,
                          bars.Bar(Status().cursorItem).date);
    };
    // Makes a change of period keep the dates in view and not the item numbers.
    Settings().lockMode = LockMode::KeepDates;
    chart->SetCursorPos(market->bars[300].date);
    const auto onDays = placed();
    ASSERT_EQ(std::get<4>(onDays), market->bars[300].date);

    // The month, as a read that the disk does not hold gives it.
    chart->ChangePeriod(Period::Month);
    AwaitBars(*chart);
    const auto asRead = placed();
    EXPECT_EQ(std::get<0>(asRead), kBars / 20);
    chart->ChangePeriod(Period::Day);
    AwaitBars(*chart);
    chart->SetCursorPos(market->bars[300].date);
    // Back on the day the view must be exactly as it was, or the comparison made further down
    // would start from another place.
    ASSERT_EQ(placed(), onDays);

    // The week and then the month while the disk holds the week: the days stay as they were until the month comes.
    hold(true);
    chart->ChangePeriod(Period::Week);
    ASSERT_EQ(readsHere, 0) << "the week read on the window thread";
    // The month and the day were the first two reads behind the window, so the week is the third.
    // The comma expression keeps the temporary lock until the counter has been compared.
    ASSERT_TRUE(WaitUntil([&] { return std::lock_guard(mutex), readsBehind == 3; }));
    chart->ChangePeriod(Period::Month);
    StepTimers(500);
    EXPECT_EQ(readsHere, 0);
    EXPECT_EQ(placed(), onDays);
    EXPECT_TRUE(chart->IsReadingBehind());
    hold(false);
    AwaitBars(*chart);
    market->onRead = {};
    EXPECT_EQ(readsHere, 0);
    // The month was not begun while the week was held: the fourth and last read starts only after
    // the release.
    EXPECT_EQ(readsBehind, 4);
    EXPECT_EQ(placed(), asRead) << "the week's answer is not shown";
}

TEST_F(Chart, BarsOfTodaysTicksThatLieOnDiskAreReadBehindTheWindowWhichShowsTheBarsItShowed)
{
    // The count together with the last date tells whether a bar was added and which one it is.
    const auto lastBar = [&] {
        const VQPRICE_KCHARTCTRL& bars = chart->m_KChartCtrl;
        return std::pair(bars.count, bars.Bar(bars.count - 1).date);
    };
    // A minute chart reads today's minutes at once, from what is at hand, and a day's bar is the quote's.
    for (const auto& [period, behind] : {std::pair(Period::Tick, true), std::pair(Period::Second5, true),
                                         std::pair(Period::Minute5, false), std::pair(Period::Day, false)}) {
        SCOPED_TRACE(GetPeriodName(period));
        chart->ChangePeriod(period);
        AwaitBars(*chart);
        const auto shown = lastBar();
        // Made anew in each round, so that its counts of reads start from zero.
        test::HeldDisk disk(*market);
        disk.Hold(true);
        market->streamsOnDisk = true;
        market->AddBar();
        StepTimers(500);
        if (!behind) {
            // One read on the window thread and none behind it, and the new bar is there at once
            // although the streams are still marked as on disk.
            EXPECT_EQ(disk.HereAndBehind(), std::pair(1, 0));
            EXPECT_EQ(lastBar(), std::pair(shown.first + 1, market->bars.back().date));
            // Cleared before the next round, whose first read is to find its data at hand.
            market->streamsOnDisk = false;
            continue;
        }
        ASSERT_EQ(disk.HereAndBehind().first, 0) << "today's ticks read on the window thread";
        EXPECT_EQ(lastBar(), shown);
        // The next ticks wait for the read that is out, which the worker may begin only now.
        market->AddBar();
        StepTimers(500);
        ASSERT_TRUE(WaitUntil([&] { return disk.HereAndBehind().second > 0; }));
        // The second bar has arrived, but it starts no second read while the first is still out.
        EXPECT_EQ(disk.HereAndBehind(), std::pair(0, 1));
        EXPECT_EQ(lastBar(), shown);
        EXPECT_TRUE(chart->IsReadingBehind());

        // The streams are put in reach before the disk is released, so what the chart reads
        // afterwards is complete.
        market->streamsOnDisk = false;
        disk.Hold(false);
        AwaitBars(*chart);
        // Both bars that came during the wait must show, hence two more than before.
        EXPECT_EQ(lastBar(), std::pair(shown.first + 2, market->bars.back().date));
    }

    // Another security read here, as a chart that follows another does: none of the bank's bars under its name.
    chart->ChangePeriod(Period::Tick);
    AwaitBars(*chart);
    test::HeldDisk disk(*market);
    disk.Hold(true);
    market->streamsOnDisk = true;
    // With the timer suspended, the explicit ReadKData below is the read that is examined.
    chart->m_bSuspendTimer = true;
    chart->SetKChartStockCode(market->Quote("SH"));
    chart->ReadKData();
    EXPECT_EQ(disk.HereAndBehind().first, 0);
    // The streams are still on disk, so the chart must be empty rather than show the former
    // security's bars under the new code.
    EXPECT_EQ(chart->m_KChartCtrl.count, 0);
    chart->m_bSuspendTimer = false;
    market->streamsOnDisk = false;
    disk.Hold(false);
    AwaitBars(*chart);
    EXPECT_EQ(chart->m_KChartCtrl.count, std::ssize(market->bars));
    EXPECT_EQ(chart->m_KChartCtrl.market, "SH");
}

TEST_F(Chart, HistoryThatArrivesLaterIsShownFromItsEnd)
{
    // Takes the bars out of the market and keeps them, so that the security is first shown with no
    // history.
    const auto history = std::exchange(market->bars, {});
    ShowSecurity(*chart, market->Quote("SH"));
    ASSERT_EQ(chart->m_KChartCtrl.count, 0);
    market->bars = history;
    const quotes::AnswerNotice notice{.code = "000001", .market = "SH", .period = Period::Day};
    // The notice names the chart's own code, market and period, which makes it read again and
    // place the view as for a first read.
    chart->OnVQProcessor(quotes::FEED_NOTICE_DONE, &notice);
    EXPECT_EQ(Status().firstItem, kBars + 5 - 60);

    chart->Show(false);
    // Hiding the chart gives back the requests numbered 1 and 2, in that order.
    EXPECT_THAT(market->released, ElementsAre(1, 2));
    const int reads = market->reads;
    chart->Show();
    Pump();
    // Shown again, the chart reads exactly once to catch up.
    EXPECT_EQ(market->reads, reads + 1);
}

TEST_F(Chart, AMarketThatIsServedJustAfterAnotherStillHasTheDayAskedFor)
{
    // Each market announces itself to every window that holds the chart, a moment apart; the first finds the chart's
    // market not yet served.
    const quotes::AnswerNotice ready{.window = chart->GetParent()->GetSafeHwnd(), .request = quotes::kNoRequest};
    // Empties the list of requests first, so the answer speaks only of what this one notice
    // caused. The messages are pumped because the request may follow the notice later.
    const auto asked = [&] {
        market->todayRequests.clear();
        chart->OnVQProcessor(quotes::DATA_NOTIFY_RELOAD, &ready);
        Pump();
        return !market->todayRequests.empty();
    };
    market->servesToday = false;
    ASSERT_TRUE(asked());
    // The first notice found the market not served. The chart must not take that attempt as done,
    // so the next notice asks again; once it has been served, a third asks no more.
    market->servesToday = true;
    EXPECT_TRUE(asked()) << "the chart kept the day that it could not ask for";
    EXPECT_FALSE(asked()) << "one reload answers the notices that reach the chart together";
}

/// An overlay that keeps where the chart told it its cursor stands, and the bars of the price pane it painted last.
struct CursorOverlay : CVQExternDraw {
    void ExternDraw_SetSecurity(const ExternDrawSecurity&) override {}
    void ExternDraw_Draw(CDC&, const ExternDrawPane& pane) override
    {
        // The other panes are painted as well, and their bars must not replace those noted for the
        // price pane.
        if (pane.mainPane)
            paintedBars = pane.bars.size();
    }
    std::pair<std::string, CRect> ExternDraw_TipAt(int, CPoint) const override { return {}; }
    bool ExternDraw_DoubleClick(int, CPoint) override { return false; }
    // Notes the painted bars at the moment of the call, which shows whether the painting came
    // before or after the news of the cursor.
    void ExternDraw_CursorAt(int item, bool shown) override { told.emplace_back(item, shown, paintedBars); }

    std::size_t paintedBars = 0;
    std::vector<std::tuple<int, bool, std::size_t>> told;  ///< the bar, whether shown, the bars painted by then
};

/// The chart with that overlay, which it imports when it first paints.
class ChartWithOverlay : public Chart {
protected:
    void SetUp() override
    {
        // Registered before the base sets up the chart, since the chart asks for the overlay when
        // it first paints.
        RegistExternDrawTemplate(kKLineOverlayTemplate, [this] {
            auto made = std::make_unique<CursorOverlay>();
            // The chart owns the overlay; this pointer only looks at it and is good for as long as
            // the chart keeps it.
            overlay = made.get();
            return made;
        });
        Chart::SetUp();
    }
    void TearDown() override
    {
        // The chart goes first and the template after it, as the registered function refers to
        // this fixture.
        Chart::TearDown();
        UnregistExternDrawTemplate(kKLineOverlayTemplate);
    }

    CursorOverlay* overlay = nullptr;
};

// The information marks list what stands on the cursor's bar: a cursor that a read moves is told to them, once they
// have been painted on the new bars.
TEST_F(ChartWithOverlay, TheOverlayFollowsACursorThatTheArrivingHistoryMoves)
{
    // Today's bar alone, as a chart has it before the history comes; the user's cursor stands on it.
    const auto history = std::exchange(market->bars, {market->bars.back()});
    ShowSecurity(*chart, market->Quote("SH"));
    ASSERT_EQ(chart->m_KChartCtrl.count, 1);
    // Places the cursor by command, so that it counts as the user's own and not as the chart's
    // default.
    chart->OnVQProcessorEx(ChartCmd::SetCursorItem, 0);
    Pump();
    ASSERT_TRUE(overlay && !overlay->told.empty());
    EXPECT_EQ(overlay->told.back(), std::tuple(0, true, std::size_t{1}));

    // The history puts today's bar at the end: the cursor stays on it, and the overlay hears so.
    market->bars = history;
    const quotes::AnswerNotice notice{.code = "000001", .market = "SH", .period = Period::Day};
    chart->OnVQProcessor(quotes::FEED_NOTICE_DONE, &notice);
    Pump();
    // The bar under the cursor had item 0 while it was alone. Its date is now the last of all, so
    // the cursor's item changes though its bar does not.
    ASSERT_EQ(Status().cursorItem, kBars - 1);
    // The third value shows the order: the overlay was painted with all bars before it was told of
    // the cursor.
    EXPECT_EQ(overlay->told.back(), std::tuple(kBars - 1, true, std::size_t{kBars}));
}

TEST_F(Chart, KeysChangeTheLayoutPeriodAndPricesAndAllIsKept)
{
    Press('5', Modifier::Shift);
    chart->SendCommand(ChartCmd::TwoColumns);
    // The lower edge of the first pane, where the border to the next one can be dragged.
    const CPoint splitter{300, chart->m_rcChartLine[0].bottom};
    Drag(*chart, splitter, splitter + CPoint{0, -90});
    Press(VK_INSERT);
    // Noted for the day after its zoom and before the change to the week, which then gets a
    // different zoom.
    const int dayCount = Status().showItems;
    Type("'");
    Press(VK_DELETE);
    Press('Q', Modifier::Alt);
    Press('M', Modifier::Alt);

    // Everything below is checked on a chart that was opened again, so it must come from the saved
    // settings.
    Start();
    EXPECT_EQ(PaneKinds().size(), 5);
    // In two columns the third pane stands to the right of the second, not below it.
    EXPECT_GT(chart->m_rcChartLine[2].left, chart->m_rcChartLine[1].right);
    EXPECT_EQ(chart->m_rcChartLine[0].bottom, splitter.y - 90);
    EXPECT_EQ(market->lastPeriod.period, Period::Week);
    EXPECT_EQ(market->lastExRights, ExRightsMode::None);
    EXPECT_TRUE(chart->IsKChartLineShow(1, {IndicatorKey::MA}));
    EXPECT_NE(Status().showItems, dayCount);
    // Back to the day, whose own zoom must have been kept apart from the week's.
    Type(";");
    AwaitBars(*chart);
    EXPECT_EQ(Status().showItems, dayCount);
}

TEST_F(Chart, AZoomWhileAnotherPeriodIsReadIsThatPeriodsAndTheOneLeftKeepsItsOwn)
{
    Press(VK_INSERT);
    const int dayCount = Status().showItems;
    // The week's bars are read behind the window, which shows the day's meanwhile; the key is pressed for the week.
    test::HeldDisk disk(*market);
    disk.Hold(true);
    Type("'");
    ASSERT_TRUE(chart->IsReadingBehind());
    // Pressed while the day's bars are still on the screen. The zoom must go to the week, which is
    // already chosen, and leave the day's count alone.
    Press(VK_DELETE);
    const int weekCount = Status().showItems;
    ASSERT_NE(weekCount, dayCount);
    disk.Hold(false);
    AwaitBars(*chart);
    EXPECT_EQ(market->lastPeriod.period, Period::Week);
    EXPECT_EQ(Status().showItems, weekCount);

    Type(";");
    AwaitBars(*chart);
    EXPECT_EQ(Status().showItems, dayCount);
    Type("'");
    AwaitBars(*chart);
    EXPECT_EQ(Status().showItems, weekCount);
}

TEST_F(Chart, TheKeyListDescribesTheChartsKeys)
{
    // Emplace keeps the first key for a text, so a text listed with both a key and a character
    // keeps the one that comes first.
    std::map<std::string, std::string> keys;
    for (const KeyDescription& key : chart->GetKeyDescriptions())
        keys.emplace(key.text, KeyName(key));
    EXPECT_EQ(keys["关闭光标线"], "Esc");
    EXPECT_EQ(keys["区域统计(横向)定位到图形尾"], "Ctrl+Shift+End");
    EXPECT_EQ(keys["图形向左移动"], "[");
    EXPECT_EQ(keys["十个指标"], "Shift+0");
    EXPECT_EQ(keys["基金净值线"], "Ctrl+R");
    for (const char* menuOnly : {"原始数据", "债券净价数据", "右边坐标", "120分钟", "X月线"}) {
        // Asked before the subscript is used, because a subscript would add an absent text with an
        // empty key and the next check would pass.
        ASSERT_TRUE(keys.contains(menuOnly)) << menuOnly;
        EXPECT_EQ(keys[menuOnly], "") << menuOnly;
    }
    EXPECT_EQ(keys.size(), 108U);  // two texts have a key and a character each

    CWnd played;
    played.Create(nullptr, {0, 0, 10, 10});
    // Registers only the movement keys on a plain window: the fast move must be listed and the
    // single step must not.
    CVQWndPLXBaseChart::RegistKChartAccelerator(played, CVQWndPLXBaseChart::Keys::Movement, true);
    const auto listed = played.GetKeyDescriptions();
    EXPECT_TRUE(std::ranges::none_of(listed, [](const KeyDescription& key) { return key.text == "图形向左移动"; }));
    EXPECT_TRUE(std::ranges::any_of(listed, [](const KeyDescription& key) { return key.text == "图形向左快速移动"; }));
}

TEST_F(Chart, PaneKeysGoToACountedPaneAndDoNothingWhenItHadNoRoom)
{
    // A pane pressed before the count went down gives way to the first.
    chart->m_KChartCtrl.pressedPane = 2;
    // Leaves two panes, so the pressed pane number 2 no longer exists and the next pane key must
    // fall back to pane 0.
    Press('2', Modifier::Shift);
    const int first = Status().firstItem;
    chart->SetFocus();
    Press(VK_LEFT, Modifier::Alt);
    EXPECT_EQ(chart->m_KChartCtrl.pressedPane, 0);
    EXPECT_EQ(Status().firstItem, first - 10);

    // With the second pane maximised over both, panes laid out again leave out the first.
    chart->MaxKChartLine(1);
    // Destroys the pane windows and lays them out again while the second is maximised, which
    // leaves the first without a window.
    chart->DeleteWndKChartLine();
    chart->SetWndKChartLinePos(true);
    ASSERT_EQ(chart->Pane(0), nullptr);
    chart->SetFocus();
    // Each of these keys is meant for a pane that has no window now. They must be taken without
    // effect and not be passed on as unhandled.
    for (const UINT key : {VK_LEFT, VK_HOME, VK_INSERT})
        Press(key, Modifier::Alt);
    EXPECT_TRUE(UnhandledCommands().empty());
}

TEST_F(Chart, APrintedChartLooksAsOnTheScreen)
{
    const COLORREF fall = chart->m_pParamete->m_colors.candles.fall;
    const int onScreen = CountPixels(*chart, fall);
    ASSERT_GT(onScreen, 100);
    const CBitmap page(chart->GetClientRect().Size());
    CDC dc(page);
    chart->Print(dc, {});
    // Counts the pixels in the colour of falling candles on the page, which has the size of the
    // window, so the two counts can be compared directly.
    int printed = 0;
    for (int y = 0; y < page.Size().cy; ++y)
        for (int x = 0; x < page.Size().cx; ++x)
            printed += dc.GetPixel({x, y}) == fall;
    // One pixel in twenty may differ: with 1000 on the screen, 950 to 1050 pass.
    EXPECT_NEAR(printed, onScreen, onScreen / 20);

    const auto file = DataPath("chart.pdf");
    const CPrintInfo job{.title = "K线图", .maxPage = 1, .drawRect = chart->GetClientRect()};
    ASSERT_EQ(PrintToPdf(file, job, [&](CDC& target, const CPrintInfo&) { chart->Print(target, {}); }),
              PrintResult::Printed);
    EXPECT_GT(std::filesystem::file_size(file), 2000U);
}

TEST_F(Chart, TheLocatorPlacesTheCursorOnTheDateTyped)
{
    Press('F', Modifier::Ctrl);
    // The cast gives null both when the view was not opened and when it is of another type.
    auto* locator = dynamic_cast<CVQViewKLocalizer*>(GetVQView(CVQViewKLocalizer::kViewId));
    ASSERT_NE(locator, nullptr);
    Pump();
    EXPECT_TRUE(Shows(*locator, "光标日期:"));

    const int wanted = chart->m_KChartCtrl.Bar(kBars - 20).date;
    PropertyPages pages;
    ASSERT_TRUE(locator->OnSetPropertyInfo(pages));
    // The second cell of the first row takes the date; the cursor moves only when the change is
    // reported to the view.
    pages.pages.at(0).groups.at(0).rows.front().cells.at(1).number.Set(wanted);
    locator->OnChangePropertyItemInfo({0, 0});
    Pump();
    EXPECT_EQ(chart->m_KChartCtrl.Bar(Status().cursorItem).date, wanted);
}

TEST_F(Chart, ACopiedRangeIsPastedAsSimulatedBars)
{
    Press('V', Modifier::Ctrl);
    // Equal counts mean that there are no simulated bars, as these are the ones after realCount.
    EXPECT_EQ(chart->m_KChartCtrl.count, chart->m_KChartCtrl.realCount) << "nothing was copied";
    // Both ends belong to the range, so this is ten bars.
    chart->SetStatisticsRange(kBars - 30, kBars - 21);
    // Copying takes the range only while this mode is active.
    chart->m_KChartParamSet.statActive = StatMode::Range;
    Press('C', Modifier::Ctrl);
    Press('V', Modifier::Ctrl);
    Pump();
    const auto& ctrl = chart->m_KChartCtrl;
    ASSERT_EQ(ctrl.count - ctrl.realCount, 10);
    // Pasted bars get dates after the last real one and do not keep those they were copied from.
    EXPECT_GT(ctrl.Bar(ctrl.count - 1).date, ctrl.Bar(ctrl.realCount - 1).date);

    // The copy was the user's: once their document has closed, there is nothing to paste.
    Start();
    // The bars pasted earlier are still there after the restart, so the check is that the number
    // stays the same and not that it is zero.
    const int simulated = chart->m_KChartCtrl.count - chart->m_KChartCtrl.realCount;
    Press('V', Modifier::Ctrl);
    Pump();
    EXPECT_EQ(chart->m_KChartCtrl.count - chart->m_KChartCtrl.realCount, simulated);
}

TEST_F(Chart, ACopiedRangeIsLaidOverAnotherSecurityAsAPatternThatIsDraggedAndRemoved)
{
    // The command of the menu entry that removes a pattern, used both to find the entry and to
    // choose it.
    constexpr UINT kDeletePattern = 8598;
    chart->SetStatisticsRange(kBars - 30, kBars - 21);
    Settings().statActive = StatMode::Range;
    Press('C', Modifier::Ctrl);
    // The private format holds exactly one record, while the text format serves other programs.
    ASSERT_EQ(GetDataFromClipboard(kKDataClipboardFormat).size(), sizeof(quotes::VQLPARAM_KCHARTDATACOPY));
    EXPECT_NE(GetTextFromSysClipboard().find("Date\tTime"), std::string::npos) << "a table for other programs";

    ShowSecurity(*chart, market->Quote("SH"));
    // Forty bars from the end, so the ten bars of the pattern have room even after the drag of
    // three.
    const int start = kBars - 40;
    chart->SetCursorPos(market->bars[start].date);
    Pump();
    CVQWndChartLine& pane = *chart->Pane(0);
    ChooseMenu("粘贴K线对比形态");
    pane.OnVQProcessor(ChartCmd::ContextMenu, 0);
    Pump();

    // Each pasted bar is drawn at the price of the cursor bar times its own move since the first.
    const CVQChartLine& candles = *pane.GetMainLine();
    // If the cursor bar closes at 12 and the first copied bar at 10, the factor is 1.2 and a
    // copied high of 11 is drawn at 13.2.
    const double factor = market->bars[start].close / market->bars[kBars - 30].close;
    // The point lies one pixel below the top of the drawn bar, so that it falls on the stroke. The
    // shift counts the bars that the pattern has been dragged.
    const auto onPatternBar = [&](int bar, int shift) {
        const analysisdata& copied = market->bars[kBars - 30 + bar];
        return CPoint{candles.GetXFromItem(start + bar + shift), candles.GetYFromValue(copied.high * factor) + 1};
    };
    const auto offersRemoval = [&](CPoint point) {
        // Clears the menu recorded before, so that an entry from an earlier click cannot be taken
        // for this one's.
        LastMenu() = {};
        RightClick(pane, point);
        const MenuItem* item = LastMenu().Find(kDeletePattern);
        return item && item->text == "删除对比“平安银行”";
    };
    EXPECT_TRUE(offersRemoval(onPatternBar(4, 0)));

    Drag(pane, onPatternBar(4, 0), onPatternBar(4, 3));
    // The pattern now begins three bars later than before, so its second bar's former place is
    // free.
    EXPECT_FALSE(offersRemoval(onPatternBar(1, 0))) << "moved away from there";
    EXPECT_TRUE(offersRemoval(onPatternBar(1, 3)));

    AnswerBox(IDYES);
    ChooseMenu(kDeletePattern);
    RightClick(pane, onPatternBar(1, 3));
    Pump();
    EXPECT_FALSE(offersRemoval(onPatternBar(1, 3)));
}

TEST_F(Chart, AChartMadeForAnotherModuleHasOneEmptyPane)
{
    auto& view = *ActiveVQView(kViewId);
    CVQWndPLXBaseChart* made = CVQWndPLXBaseChart::CreateKChart(7001, view);
    ASSERT_NE(made, nullptr);
    Pump();
    ASSERT_NE(made->Pane(0), nullptr);
    EXPECT_EQ(made->Pane(0)->GetWindowText(), "测试指标");
    // The pane exists as a window but has no line, which is an empty optional and not a line of
    // some default kind.
    EXPECT_EQ(made->GetChartLine(0, 0), std::nullopt);
    // An own index shows in it as candles over volumes.
    const VQTradeData_RecordTable index{.indexCode = "800001", .indexName = "自编指数"};
    made->SetVQData("设置指数代码", &index, 0);
    Pump();
    ASSERT_TRUE(made->GetChartLine(0, 0));
    EXPECT_EQ(made->GetChartLine(0, 0)->kind, IndicatorKey::KLine);
    // The chart was made by this test, so the test destroys it and lets the messages of the
    // destruction run.
    made->DestroyWindow();
    Pump();
}

TEST_F(Chart, AValueTipNamesTheBarUnderTheMouse)
{
    chart->m_KChartParamSet.showValueTips = 1;
    CVQWndChartLine& pane = *chart->Pane(0);
    const CVQChartLine& candles = *pane.GetMainLine();
    const int item = kBars - 10;
    const analysisdata& bar = chart->m_KChartCtrl.Bar(item);
    // Half way between open and close, so the mouse is on the candle's body and not beside it.
    MoveMouse(pane, {candles.GetXFromItem(item), candles.GetYFromValue((bar.open + bar.close) / 2)});
    // The tip waits for the mouse to rest, so time has to pass first.
    StepTimers(600);
    ASSERT_NE(ToolTip(), nullptr);
    // Dates are whole numbers of the form 20020104; dividing by 10000 leaves the year.
    EXPECT_TRUE(Shows(*ToolTip(), Format("%d", bar.date / 10000))) << "the date";
    EXPECT_TRUE(Shows(*ToolTip(), candles.FormatValue(bar.close)));
}

TEST_F(Chart, EveryPeriodIsRead)
{
    // Relies on the period numbers being consecutive from Tick to NSeconds.
    for (int period = Period::Tick; period <= Period::NSeconds; ++period) {
        chart->SendCommand(CommandOfPeriod(period));
        AwaitBars(*chart);
        EXPECT_EQ(market->lastPeriod.period, period);
    }
    chart->SendCommand(ChartCmd::Period1Minute);
    // One minute is the smallest multiple, so the step down leaves it at 1.
    chart->SendCommand(ChartCmd::MultipleDown);
    AwaitBars(*chart);
    EXPECT_EQ(market->lastPeriod.count, 1);
    // With only day, week and month allowed, the step after the month goes round to the day.
    chart->m_nPeriodLock = kDayWeekMonthOnly;
    chart->ChangePeriod(Period::Month);
    chart->SendCommand(ChartCmd::NextPeriod);
    AwaitBars(*chart);
    EXPECT_EQ(market->lastPeriod.period, Period::Day);
}

TEST_F(Chart, PeriodsOutsideTheTablesHaveNoComposedBarsAndKeepTheirZoom)
{
    // Fills both tables with ones, so a false answer must come from the check of the period's
    // range and not from an empty entry.
    chart->m_ComposedPeriod.fill(1);
    chart->m_ComposedBase.fill(1);
    EXPECT_TRUE(chart->IsComposedPeriod(Period::Week));
    for (const int period : std::initializer_list<int>{-1, -2, Period::Second5, Period::Second15, Period::NSeconds, 99})
        EXPECT_FALSE(chart->IsComposedPeriod(period)) << period;

    const int dayCount = Status().showItems;
    // Each period's bars are shown before the next is chosen: a read behind that the window overtakes still lands in
    // the market afterwards.
    chart->SendCommand(CommandOfPeriod(Period::Second5));
    AwaitBars(*chart);
    chart->SendCommand(CommandOfPeriod(Period::Day));
    AwaitBars(*chart);
    // A trip to a period outside the tables must not write its zoom over the day's.
    EXPECT_EQ(Status().showItems, dayCount);
    EXPECT_EQ(market->lastPeriod.period, Period::Day);
}

TEST_F(Chart, DamagedSettingsAreRepairedAtTheNextStart)
{
    Settings().proportions[5][0] = 7;
    Settings().period = Period::Week;
    // Far above any usable size, and repaired to a title height of 12.
    chart->m_pParamete->m_fonts.title = {9000};
    Start();
    // The week was a valid choice by itself, yet it goes too: the damaged settings are replaced
    // together and not one by one.
    EXPECT_EQ(Settings().period, Period::Day);
    EXPECT_EQ(chart->m_pParamete->m_fonts.title.Font().Height(), 12);
}

TEST_F(Chart, InsertedAndDeletedPanesAreSavedInTheirOrder)
{
    // RSI goes in at place 1 and pushes the volume to place 2. Deleting place 2 then removes the
    // volume, which leaves candles, RSI and KD.
    chart->m_nSelChartLine = 1;
    chart->SendCommand(Menu(ChartCmd::InsertLineFirst, IndicatorKey::RSI));
    chart->m_nSelChartLine = 2;
    AnswerBox(IDYES);
    chart->SendCommand(ChartCmd::DeletePane);
    Start();
    EXPECT_THAT(PaneKinds(), ElementsAre(IndicatorKey::KLine, IndicatorKey::RSI, IndicatorKey::KD));

    chart->MaxKChartLine(2);
    EXPECT_FALSE(chart->Pane(1)->IsWindowVisible());
    // The maximised pane takes the room of the panes below the first, so it starts where the
    // second one did.
    EXPECT_EQ(chart->Pane(2)->GetRectInParent().top, chart->m_rcChartLine[1].top);
    // The layout goes down to one pane while the third is maximised; the next change of line must
    // still reach that third pane.
    chart->SetChartLineNumber(1);
    chart->SendCommand(Menu(ChartCmd::ChangeLineFirst, IndicatorKey::MACD));
    EXPECT_EQ(PaneKinds().at(2), IndicatorKey::MACD);
}

TEST_F(Chart, AComparedCodeIsSetOnlyOnAnExistingPaneAndCutToItsField)
{
    chart->Pane(2)->ChangeMainLine({IndicatorKey::PriceComparison});
    // Reads the code back from the third pane each time, which shows that a call for another pane
    // left it alone.
    const auto code = [&] { return std::string(chart->Pane(2)->GetMainLine()->m_Param[0].Text()); };
    // The result says whether the pane number exists, not whether the pane is shown: 10 and -1
    // give 0, while 7 gives 1. A text of 40 characters is cut to 15.
    const struct {
        std::string text;
        std::int64_t pane;
        int result;
        std::string code;
    } cases[] = {
        {"SH000001", 2, 1, "SH000001"},
        {"SZ399001", 10, 0, "SH000001"},
        {"SZ399001", -1, 0, "SH000001"},
        {"SZ399001", 7, 1, "SH000001"},  // a pane that this layout does not show
        {std::string(40, '9'), 2, 1, std::string(15, '9')},
    };
    for (const auto& [text, pane, result, stored] : cases) {
        SCOPED_TRACE(testing::Message() << text << " on pane " << pane);
        EXPECT_EQ(chart->SetVQData("SetZBCode_Ext", text.c_str(), pane).Int(), result);
        EXPECT_EQ(code(), stored);
    }
}

TEST_F(Chart, AComparedInstrumentWhoseDayLayOnDiskIsReadAtTheNoticeThatItIsIn)
{
    int indexReads = 0;
    // Counts only the reads of the compared index, since the chart's own security is read from the
    // same market.
    market->onRead = [&](Mb1900KDataPacket& packet) { indexReads += packet.quote->market == "SH"; };
    chart->ChangePeriod(Period::Minute5);
    AwaitBars(*chart);
    CVQWndChartLine& pane = *chart->Pane(2);
    pane.ChangeMainLine({IndicatorKey::PriceComparison});
    ASSERT_EQ(chart->SetVQData("SetZBCode_Ext", "SH000001", 2).Int(), 1);
    StepTimers(500);
    ASSERT_GT(indexReads, 0);

    // The chart's next tick while the index's day lies on disk, and the index's notice once it is in.
    const int reads = indexReads;
    market->streamsOnDisk = true;
    market->AddBar();
    StepTimers(500);
    EXPECT_EQ(indexReads, reads) << "the index's day read on the window thread";
    market->streamsOnDisk = false;
    const quotes::AnswerNotice index{.code = "000001", .market = "SH", .period = -1};
    pane.OnVQProcessor(quotes::FEED_NOTICE_TODAY_STREAMS, &index);
    // The hook refers to a local counter, so it is removed before the test ends.
    market->onRead = {};
    // The read happens within the notice itself; no timer step is needed.
    EXPECT_EQ(indexReads, reads + 1);
}

TEST_F(Chart, OverlaysToggleAndASixthIsRefused)
{
    // Kind and instance of -1 match any overlay, so the first pane starts without one.
    chart->DeleteTagChartLine(0, {.kind = -1, .instance = -1});
    // Six kinds are set in turn. Five fit, and the sixth brings up the box and is not added.
    for (int kind : {IndicatorKey::MA, IndicatorKey::BBI, IndicatorKey::SAR, IndicatorKey::PriceChannel,
                     IndicatorKey::Bollinger, IndicatorKey::MCP})
        chart->SetToSelectLine({.kind = kind});
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes()[0].text, "最多叠加5个指标，不能再叠加了!");
    Press('M', Modifier::Alt);
    EXPECT_FALSE(chart->IsKChartLineShow(1, {IndicatorKey::MA}));
    // The key took the average off again, which leaves four of the five overlays.
    EXPECT_EQ(chart->ReCalcLine(0, -1), 4);
}

TEST_F(Chart, TheCursorIsPlacedByDateAndNeverLeavesTheBars)
{
    EXPECT_EQ(chart->SetKChartCursor(market->bars[200].date, 0), CursorPlacement::Placed);
    // Item 200 in the middle of 60 slots gives a view that starts at 170.
    EXPECT_EQ(Status().firstItem, 170);
    EXPECT_EQ(chart->SetKChartCursor(market->bars[200].date, 0), CursorPlacement::AlreadyThere);
    EXPECT_EQ(chart->SetKChartCursor(20990101, 0), CursorPlacement::NotFound);

    // Shift with an arrow key stretches a range from the cursor: two steps from 200 reach 202. An
    // arrow without Shift ends the range.
    Press(VK_RIGHT, Modifier::Shift);
    Press(VK_RIGHT, Modifier::Shift);
    EXPECT_EQ(std::pair(Settings().statBeginItem, Settings().statEndItem), std::pair(200, 202));
    Press(VK_LEFT);
    EXPECT_EQ(Settings().statActive, StatMode::None);

    // Far beyond the bars, so the cursor is held at the last one.
    chart->OnVQProcessorEx(ChartCmd::SetCursorItem, 1'000'000);
    EXPECT_EQ(Status().cursorItem, kBars - 1);
    EXPECT_GT(Status().endItem, Status().cursorItem);
    EXPECT_TRUE(chart->OnVQProcessor(ChartCmd::Escape, 0));
    // The first Escape had something to close and reports that it was used; the second finds
    // nothing and leaves the key to others.
    EXPECT_FALSE(chart->OnVQProcessor(ChartCmd::Escape, 0));
}

TEST_F(Chart, ALockedRangeOutlastsTheInstrument)
{
    Status().rangeLock = true;
    Status().rangeBeginDate = market->bars[50].date;
    Status().rangeEndDate = market->bars[120].date;
    // Without the ten oldest bars the locked date of item 50 stands at item 40. The view must
    // follow the date and not the old number.
    market->bars.erase(market->bars.begin(), market->bars.begin() + 10);
    ShowSecurity(*chart, market->Quote("SH"));
    EXPECT_EQ(Status().firstItem, 40);
}

TEST_F(Chart, ADayIsPlayedTickByTick)
{
    // A hundred ticks three seconds apart from second 34200, which is half past nine. The price is
    // a whole number of ten-thousandths, so 100000 is 10.00.
    for (std::uint32_t tick = 0; tick < 100; ++tick)
        market->ticks.push_back({.timeWord = 34200 + tick * 3, .price = static_cast<int>(100'000 + tick * 100)});
    chart->PlayHistoryDate(20240102);
    EXPECT_EQ(chart->m_nHistoryTick, 99);
    // The last tick not after 34231 is number 10, at 34230, with a price of 101000 or 10.10.
    EXPECT_EQ(chart->PlayHistoryTime(20240102, 34231), 34231);
    EXPECT_DOUBLE_EQ((*chart->m_pStockHQ)[Field::Last], 10.1);
    EXPECT_EQ(chart->m_KChartCtrl.count, 11);

    StepTimers(1000);
    chart->PlayHistoryDate(20240103);
    // Another day keeps the place in the playback instead of jumping to its end.
    EXPECT_EQ(chart->m_nHistoryTick, 10);
    // An index beyond the ticks is set to the last one, 99, whose time is 34200 + 99 * 3 = 34497.
    int index = 5000;
    EXPECT_EQ(chart->PlayHistoryTick(20240103, index), 34497);
    EXPECT_EQ(index, 99);
}

TEST_F(Chart, TodaysPlaybackKeepsTheDaysLimitPrices)
{
    for (std::uint32_t tick = 0; tick < 10; ++tick)
        market->ticks.push_back({.timeWord = 34200 + tick * 3, .price = static_cast<int>(100'000 + tick * 100)});
    // Makes the played day today's, the only case in which the limits of the live quote still
    // hold.
    market->today = 20240103;
    stock_hq& quote = *chart->m_pStockHQ;
    quote[Field::UpperLimit] = 11;
    quote[Field::LowerLimit] = 9;
    chart->PlayHistoryDate(20240103);
    // The last of ten ticks is number 9, with a price of 100900.
    EXPECT_DOUBLE_EQ(quote[Field::Last], 10.09);
    EXPECT_DOUBLE_EQ(quote[Field::UpperLimit], 11);
    EXPECT_DOUBLE_EQ(quote[Field::LowerLimit], 9);

    // Another day had limits of its own, which today's are not.
    chart->PlayHistoryDate(20240102);
    EXPECT_DOUBLE_EQ(quote[Field::UpperLimit], 0);
}

TEST_F(Chart, TodaysPlaybackAsksForTheTicksOfEachInstrument)
{
    market->today = 20240103;
    // The chart gets the address of this record, so host and chart see the same object.
    stock_hq hosts = market->Quote();
    chart->SetStockHQ(&hosts);
    chart->ReadHistoryData(20240103, "000001", "SZ");
    EXPECT_THAT(market->tickRequests, Contains("000001"));

    // The host turns the record that it shares with the chart to the next instrument, then asks for its day.
    market->tickRequests.clear();
    // Changed behind the chart's back: comparing the shared record with itself would show no
    // difference, so the chart has to notice the new instrument in another way. The second
    // identical call must not ask again.
    hosts.code = "000002";
    chart->ReadHistoryData(20240103, "000002", "SZ");
    chart->ReadHistoryData(20240103, "000002", "SZ");
    EXPECT_THAT(market->tickRequests, ElementsAre("000002"));
    // Turns the chart to the market's own quote, as the local record ends with this test.
    ShowSecurity(*chart, market->Quote());
}

TEST_F(Chart, SimulatedBarsAreAppendedOrCompared)
{
    CPimChartSimulate* scheme = CPimChartSimulate::Obtain(chart->m_SchemeGuid[Scheme::Simulate]);
    ASSERT_TRUE(scheme);
    // The first simulated bar has the date of the last real one and is left out. Only the bar of
    // 2030 is appended, which gives one more than the real bars.
    scheme->SetKChartSimulateData("000001", "SZ", Period::Day,
                                  {{.date = market->bars.back().date, .close = 1}, {.date = 20300102, .close = 2}});
    chart->OnKDataSimulateModified(true);
    const VQPRICE_KCHARTCTRL& ctrl = chart->m_KChartCtrl;
    EXPECT_EQ(std::pair(ctrl.realCount, ctrl.count), std::pair(kBars, kBars + 1));
    // The simulated bar was given no average and gets its close for it.
    EXPECT_EQ(ctrl.Bar(kBars).average, 2);
    EXPECT_FALSE(chart->m_pFocusObject);

    // The three bars copied below are the oldest ones, so without this switch they would count as
    // expired and not show.
    chart->m_pParamete->m_switches.showExpiredSimulated = true;
    chart->CopyStatisticsToSimulateData(ctrl.Bars().first(3));
    EXPECT_TRUE(chart->m_pFocusObject);
    EXPECT_GT(ctrl.count, kBars + 1);
    chart->SendCommand(ChartCmd::ToggleSimulation);
    EXPECT_EQ(ctrl.count, kBars);
}

TEST_F(Chart, TakesADroppedInstrumentAndCopiesItsBars)
{
    const DragData drag{ChartCmd::DragStock, Host().GetSafeHwnd(), "",
                        quotes::VQLPARAM_STOCKCODE{.market = "SH", .code = "000001"}};
    // A drag that began in one of the chart's own panes is refused; the same command from another
    // window is accepted.
    EXPECT_EQ(chart->OnDragDropOver({ChartCmd::DragStock, chart->Pane(0)->GetSafeHwnd(), "", {}}, {}),
              DropEffect::None);
    EXPECT_EQ(chart->OnDragDropOver(drag, {}), DropEffect::Accept);
    chart->OnDragDrop(drag, {});
    AwaitBars(*chart);
    EXPECT_EQ(market->lastMarket, "SH");

    chart->CopyDataToClipboard();
    EXPECT_THAT(GetTextFromSysClipboard(),
                testing::HasSubstr("2002-01-02\t16:30:00\t20.00\t20.15\t19.88\t20.00\t60000\t12000\t"));
}

TEST_F(Chart, AnIntradayChartHasItsSummaryAndExtraArea)
{
    const auto intraday = MakeWnd<CVQWndPLXBaseChart>();
    // Mode and style are set before Create, which builds the panes from them.
    intraday->m_bKLineMode = false;
    intraday->m_nCreateStyle = CreateStyle::ExtraArea | CreateStyle::Summary;
    intraday->Create("", &Host(), 70, {0, 0, 900, 700});
    intraday->ShowDataRect(true);
    ShowSecurity(*intraday, market->Quote("SH"));
    intraday->Show();
    Pump();
    EXPECT_EQ(market->lastPeriod.period, Period::MinuteMap);
    EXPECT_EQ(intraday->GetChartLine(0, 0).value().kind, IndicatorKey::MinuteMap);
    EXPECT_TRUE(Shows(*intraday, "总额:"));
    ASSERT_TRUE(intraday->Pane(kFirstExtraPane + 1));
    // From top to bottom come the extra pane, the strip of the time scale and the first pane, each
    // edge meeting the next without a gap.
    EXPECT_EQ(intraday->m_rcChartLine[kFirstExtraPane + 1].bottom, intraday->m_rcIndexDTCoord.top);
    EXPECT_EQ(intraday->m_rcIndexDTCoord.bottom, intraday->m_rcChartLine[0].top);
}

// The line is the day's value over its volume. An amount that cannot be the value of its lots at the minute's
// prices, as an index's, stands for its lots at the close.
TEST_F(Chart, AnIntradayChartsAverageIsThatOfTheDaySoFar)
{
    // The value is the average price paid in that minute, from which the amount is worked out: 100
    // lots at 10.2 give 10.2.
    const auto minute = [](int time, double low, double high, double volume, double value) {
        return analysisdata{.date = 20020104,
                            .time = time,
                            .open = high,
                            .high = high,
                            .low = low,
                            .close = high,
                            .volume = volume,
                            .amount = volume * value / 100};
    };
    market->bars = {minute(34260, 10.0, 10.4, 100, 10.2), minute(34320, 10.6, 11.0, 300, 10.8),
                    minute(34380, 11.0, 11.0, 400, 3.5)};
    const auto intraday = MakeWnd<CVQWndPLXBaseChart>();
    intraday->m_bKLineMode = false;
    intraday->Create("", &Host(), 70, {0, 0, 900, 700});
    ShowSecurity(*intraday, market->Quote());
    intraday->Show();
    AwaitBars(*intraday);
    std::vector<double> averages;
    for (const analysisdata& bar : intraday->m_KChartCtrl.Bars())
        averages.push_back(bar.average);
    // The third minute's 3.5 lies outside its prices of 11 to 11, so it counts at the close. The
    // averages are 10.2, then 4260 / 400 = 10.65, then 8660 / 800 = 10.825.
    const double values[] = {100 * 10.2, 300 * 10.8, 400 * 11.0};
    EXPECT_THAT(averages,
                ElementsAre(testing::DoubleNear(10.2, 1e-9), testing::DoubleNear((values[0] + values[1]) / 400, 1e-9),
                            testing::DoubleNear((values[0] + values[1] + values[2]) / 800, 1e-9)));
}

TEST_F(Chart, RelatedWindowsFollowUntilEitherDies)
{
    struct Follower : CVQWndChartRelated {
        void OnDrawCursor() override { ++moves; }
        int moves = 0;
    } follower, shortLived;
    follower.Create("", &Host());
    shortLived.Create("", &Host());
    EXPECT_TRUE(chart->AddWndRelated(follower) && chart->AddWndRelated(shortLived));
    EXPECT_FALSE(chart->AddWndRelated(follower));
    // Destroyed while still on the chart's list: it must take itself off, or the next cursor move
    // would call a dead window.
    shortLived.DestroyWindow();
    chart->DrawCursor(0);
    EXPECT_EQ(follower.moves, 1);
    // Takes the whole frame down, and the chart with it; the follower lives on and must no longer
    // point at the chart.
    frame.reset();
    EXPECT_FALSE(follower.m_pChart);
}

}  // namespace
}  // namespace tt::chartkernel
