/*
 * Drives the small intraday chart in a live terminal against a practice market. A fixture starts
 * the terminal, creates the chart for 000001 and waits for its first minutes. The tests then send
 * commands, keys, mouse moves or property edits and check what the window draws, the settings
 * record shared with the chart, or the chart's own state. Answers arrive in pieces while the
 * messages run, so data is waited for with Await or Settle and the drawing is read after a Pump.
 * The quote line tests open windows of their own and give them quotes with made-up figures.
 */
#include "charts/analysis/api/RealChartMini.h"

#include "base/Clock.h"
#include "base/Format.h"

#include <chrono>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/api/ChartScreen.h"
#include "charts/analysis/api/KChartHost.h"
#include "charts/analysis/api/ViewDefaults.h"
#include "charts/analysis/intraday/IntradaySeries.h"
#include "charts/analysis/intraday/small/QuoteLine.h"
#include "charts/analysis/kline/grid/MultiChart.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "support/chart/ShownGrid.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::charts {
namespace {

namespace ChartCmd = chartkernel::ChartCmd;

/// Time enough for ten answers of the practice market in turn, on a busy machine.
constexpr int kTenAnswers = 60000;

/// The chart of 000001 against a practice market whose clock stands: a trade that came in while a test moves through
/// the ticks would put the view back at the latest one, between an action and what the test reads of it.
class MiniChart : public test::UiTest {
protected:
    // Options passed in replace the default ones whole and are not added to them: a derived
    // fixture that wants a standing clock has to give --speed 0 itself.
    explicit MiniChart(std::string marketOptions = "--stocks 200 --speed 0")
        : terminal{*this, {.plugins = {"QuoteHub"}, .marketOptions = std::move(marketOptions)}}
    {
    }

    // The order matters: the quote must be known before the optional is dereferenced, and the
    // settings go in before the security does. The chart gets their addresses, so tests read what
    // it writes straight from settings. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
        chart->Create("分时走势", &Host(), 1, {0, 0, 640, 420});
        settings.set.showTitle = settings.set.showQuotes = settings.set.showQuoteCaptions = settings.set.showTabs = 1;
        chart->SetToRChartPan(&settings.fonts, &settings.colors, &settings.set);
        chart->ShowWindow();
        chart->SetRChartStockCode(*quotes::GetQuoteByCode("000001", "SZ"));
        ASSERT_TRUE(Await([&] { return !chart->MinuteMap().rows.empty(); }));
    }

    // Calls TimerReflash by hand before each look at the condition, so that the chart's timer work
    // goes on during the wait. The result is false at the timeout, so callers wrap it in an
    // assertion.
    bool Await(const std::function<bool()>& done, int milliseconds = 10000)
    {
        return WaitUntil(
            [&] {
                chart->TimerReflash();
                return done();
            },
            milliseconds);
    }

    /// Waits for the whole of an answer that comes in parts: until what `read` reads stays the same for half a second.
    /// On a loaded machine, under a checker, two parts can come more than 200 ms apart.
    template <typename Read>
    void Settle(const Read& read)
    {
        for (auto last = read(), turns = 0; turns < 50; ++turns) {
            // The half second is spent in Await and not in a sleep, because the chart has to go on
            // working for further parts of the answer to come in.
            const auto since = std::chrono::steady_clock::now();
            (void)Await([&] { return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(500); });
            if (std::exchange(last, read()) == last)
                return Pump();
        }
        // A fatal failure leaves only this function. The test that called it goes on, unless it
        // asks HasFatalFailure.
        FAIL() << "the answer keeps coming";
    }

    /// Switches to the tick chart and waits for the whole of the day's ticks.
    void ShowTicks()
    {
        chart->SendCommand(IntradayMenuCmd::Ticks);
        // More than 50 ticks shows that a first part is in, not the whole day; the wait for a
        // steady count comes after it.
        ASSERT_TRUE(Await([&] { return chart->TickCount() > 50; })) << "a Level-2 market sends the ticks on request";
        // Each part of the answer puts the view back at the last tick.
        Settle([&] { return chart->TickCount(); });
    }

    /// The minutes and prices of the rows the chart shows.
    std::vector<std::pair<int, float>> Rows() const
    {
        // Copies the values out, so that a reading can be kept and compared after the chart has
        // filled its map again.
        std::vector<std::pair<int, float>> rows;
        for (const VQMINUTEMAP_ITEM& row : chart->MinuteMap().rows)
            rows.emplace_back(row.minute, row.price);
        return rows;
    }

    /// How many pixels of the chart area have this colour.
    int Painted(COLORREF color) { return CountPixels(*chart, color, chart->ChartRect()); }

    // Members are destroyed from the last to the first, so the chart goes before the terminal that
    // hosts it.
    test::LiveTerminal terminal;
    OwnedWnd<CVQWndRealChart_Mini> chart = MakeWnd<CVQWndRealChart_Mini>();
    MiniRChartSettings settings;
};

TEST_F(MiniChart, DrawsOneToTenDaysWithTheirDatesAndSeries)
{
    Pump();
    const stock_hq& quote = chart->Quote();
    EXPECT_TRUE(Shows(*chart, "000001"));
    EXPECT_TRUE(Shows(*chart, quote.name.view()));
    EXPECT_TRUE(Shows(*chart, "价:"));
    EXPECT_TRUE(Shows(*chart, "9:30"));
    const COLORREF rise = settings.colors.priceLine.rise, fall = settings.colors.priceLine.fall;
    // The day's minutes are read behind the window: the line is drawn once they are in.
    EXPECT_TRUE(Await([&] { return Painted(rise) + Painted(fall) > 50; }));

    // The commands for the number of days follow one another from OneDay, so OneDay + 9 is ten
    // days: today and nine earlier ones.
    chart->SendCommand(IntradayMenuCmd::OneDay + 9);
    EXPECT_EQ(settings.set.earlierDays, 9) << "the host's record follows";
    // The past days come one to an answer, newest first, and each answer asks for the next: the oldest comes tenth.
    // Each is a day that the server plays through, which a sanitizer slows many times over.
    ASSERT_TRUE(
        Await([&] { return chart->MinuteMap().earlierDays == 9 && chart->MinuteMap().dates[0] > 0; }, kTenAnswers));
    Pump();
    // Slot 0 is the oldest day. The date is a number of year, month and day, and the label takes
    // the last two without leading zeros: 20240105 gives 1/5.
    const int date = chart->MinuteMap().dates[0];
    EXPECT_TRUE(Shows(*chart, Format("%d/%d", date / 100 % 100, date % 100)));
    EXPECT_GT(chart->MinuteMap().rows.size(), 2000u) << "ten days of rows are read";
    EXPECT_EQ(chart->DaysRead(), 10);

    // Each series of the lower pane has a value for each row.
    for (UINT command = IntradayMenuCmd::LotsPerTrade; command <= IntradayMenuCmd::OrderRatio; ++command) {
        chart->SendCommand(command);
        Pump();
        EXPECT_EQ(chart->SubChartSeries().values.size(), chart->MinuteMap().rows.size());
    }
    EXPECT_TRUE(Shows(*chart, "委比线"));
    chart->SendCommand(IntradayMenuCmd::MovingAverage);
    Pump();
    EXPECT_GT(Painted(settings.colors.movingAverage), 20);

    // An index has its breadth lines too.
    chart->SetRChartStockCode(*quotes::GetQuoteByCode("000300", "SH"));
    for (UINT command : {IntradayMenuCmd::AdvanceDecline, IntradayMenuCmd::RiseRatio}) {
        chart->SendCommand(command);
        // Without rows the two sizes compared below would agree at zero and prove nothing.
        ASSERT_TRUE(Await([&] { return !chart->MinuteMap().rows.empty(); }));
        Pump();
        EXPECT_EQ(chart->SubChartSeries().values.size(), chart->MinuteMap().rows.size());
    }
    EXPECT_TRUE(Shows(*chart, "涨比线"));
}

TEST_F(MiniChart, TheChosenSeriesIsNamedBesideTheLowerPaneNotOverItsBars)
{
    chart->SendCommand(IntradayMenuCmd::VolumeRatio);
    for (const char* page : {"minute map", "tick chart"}) {
        // The string_view compares characters, where two plain pointers would compare addresses.
        if (std::string_view(page) == "tick chart")
            ShowTicks();
        Pump();
        const auto name = FindText(*chart, "量比线");
        ASSERT_TRUE(name) << page;
        EXPECT_LE(name->rect.right, chart->ChartRect().left) << page;
        EXPECT_GT(name->rect.top, chart->ChartRect().CenterPoint().y) << page << ": at the foot of the lower pane";
    }
}

TEST_F(MiniChart, CursorShowsFourTipsWhileTheButtonIsHeld)
{
    Pump();
    const CRect area = chart->ChartRect();
    const CPoint inside{area.left + area.Width() / 4, area.top + 20};
    MouseDown(*chart, inside);
    EXPECT_TRUE(chart->IsCursorShown());
    for (const CRect& tip : chart->CursorTips())
        EXPECT_FALSE(tip.IsRectEmpty());
    EXPECT_TRUE(Shows(*chart, "总量:"));
    MouseUp(*chart, inside);
    EXPECT_FALSE(chart->IsCursorShown());

    // The keys bring it back and walk it; Esc takes it away.
    chart->SetFocus();
    Press(VK_LEFT);
    // The test does not fix where the first Left puts the cursor, so later positions are counted
    // from it: one step back, then ten more with Ctrl, which makes 11.
    const int last = chart->CursorIndex();
    EXPECT_GE(last, 0);
    Press(VK_LEFT);
    EXPECT_EQ(chart->CursorIndex(), last - 1);
    Press(VK_LEFT, Modifier::Ctrl);
    EXPECT_EQ(chart->CursorIndex(), last - 11);
    Press(VK_ESCAPE);
    EXPECT_FALSE(chart->IsCursorShown());

    // Past the last minute the cursor stays on it, and the rows stay as read. Until the day's trades are whole the rows
    // change as they come.
    Settle([&] { return Rows(); });
    // Near the right edge lie minutes that have not come yet. A press there must answer with a row
    // that exists and must not add rows to reach the pointer, which the comparison with this copy
    // shows.
    const auto rows = Rows();
    MouseDown(*chart, {area.right - 2, area.top + 20});
    EXPECT_GE(chart->CursorIndex(), last);
    EXPECT_LT(chart->CursorIndex(), std::ssize(chart->MinuteMap().rows));
    MouseUp(*chart, {area.right - 2, area.top + 20});
    EXPECT_EQ(Rows(), rows);
}

// A security whose quote has come before its day's trades, as on a slow link: its first quote sums up the morning,
// which the chart does not draw as if nothing had traded, and it draws the day's minutes once they come.
TEST_F(MiniChart, DrawsNoMorningBeforeTheDaysTradesHaveCome)
{
    // Reads the quote anew at each call, so that the waits below see it change.
    const auto quote = [] { return *quotes::GetQuoteByCode("000002", "SZ"); };
    // The order queues bring the quote and none of the trades.
    quotes::RequestId queues =
        quotes::RequestTodayQueues(chart->GetSafeHwnd(), quotes::kNoRequest, quotes::CodeOfQuote(quote()), false);
    ASSERT_TRUE(WaitUntil([&] { return quote().tickCount > 0; }));
    // Makes sure that the case is the intended one, with ticks counted but no minutes. Had the
    // trades come along with the queues, the empty chart below would mean something else.
    ASSERT_EQ(quote().minuteCount, 0);
    chart->SetRChartStockCode(quote());
    // Paints at once without going through the message loop, so that no answer comes in before the
    // rows are read.
    chart->UpdateWindow();
    EXPECT_THAT(Rows(), testing::IsEmpty()) << "read before the day's trades were asked for";

    ASSERT_TRUE(Await([&] { return !chart->MinuteMap().rows.empty(); }));
    Settle([&] { return Rows(); });
    const auto rows = Rows();
    // Both ends count: minutes 570 to 630 are 61 rows.
    ASSERT_EQ(rows.size(), 61) << "from the open to the market's 10:30";
    // Minutes filled up with a single price would leave one entry in this set. More than five show
    // that different trades went into the rows.
    std::set<float> prices;
    for (const auto& row : rows)
        prices.insert(row.second);
    EXPECT_GT(prices.size(), 5u) << "the morning's own prices";
    quotes::ReleaseRequest(queues);
}

TEST_F(MiniChart, SplitDragsAndTheTickChartZooms)
{
    Pump();
    const CRect area = chart->ChartRect();
    const int split = chart->SplitY();
    // The pointer ends at half the height, and the chart stores that as the price pane's share.
    // The tolerance of 0.02 leaves room for whole pixels.
    Drag(*chart, {area.left + 50, split}, {area.left + 50, area.top + area.Height() / 2});
    EXPECT_NEAR(settings.set.priceShare, 0.5, 0.02);

    ShowTicks();
    EXPECT_GT(Painted(settings.colors.tickPriceLine.rise) + Painted(settings.colors.tickPriceLine.fall) +
                  Painted(settings.colors.tickPriceLine.level),
              20);
    // This is a reference and not a copy, so the checks after each drag read the chart's present
    // value through it.
    const int& points = chart->ChartSet().tickPoints;
    EXPECT_EQ(points, 120);
    // The tick under the press stays under the pointer: to the left fewer ticks fit, to the right more.
    const CRect axis = chart->TimeAxisRect();
    const CPoint middle{axis.left + axis.Width() / 2, axis.top + 2};
    // The press is on the tick halfway along, 60 from the right edge. Once it stands at a quarter
    // of the width, those 60 ticks cover three quarters of it, and 60 / 0.75 = 80 fit in all.
    Drag(*chart, middle, {axis.left + axis.Width() / 4, axis.top + 2});
    EXPECT_NEAR(points, 80, 2);
    Drag(*chart, middle, {axis.right, axis.top + 2});  // no division by the room left of the edge
    EXPECT_GT(points, 80);
    Press(VK_LEFT);
    EXPECT_EQ(chart->CursorIndex(), chart->TickCount() - 1);

    // The scroll bar pages back through the ticks.
    chart->ChartSet().tickScrollBar = 1;
    // The field was written directly, so the chart has to be reset to take it up, and the scroll
    // bar is looked for after that.
    chart->ResetRChart();
    Pump();
    const CVQScrollBar* bar = chart->ScrollBar();
    ASSERT_NE(bar, nullptr);
    const int first = chart->FirstTick();
    // A page back needs room. With fewer ticks in front than a page holds, the view would stop at
    // the first tick and the difference would not be the page size.
    ASSERT_GT(first, points);
    // A third of the way along lies left of the thumb, which stands at the right end with the
    // latest ticks. The click therefore pages back instead of taking hold of the thumb.
    Click(*bar, {bar->GetClientRect().Width() / 3, bar->GetClientRect().Height() / 2});
    EXPECT_EQ(chart->FirstTick(), first - points);
}

TEST_F(MiniChart, TheTickChartFitsItsTicksToANewWidth)
{
    ShowTicks();
    const int shown = chart->ChartSet().tickPoints;
    for (const int width : {320, 900}) {
        chart->MoveWindow({0, 0, width, 420});
        Pump();
        // The last tick stands at the right edge, whatever the width: a press there finds it.
        const CRect area = chart->ChartRect();
        // Two pixels from the edge can fall on the tick before the last when they stand close: 120
        // ticks in 320 pixels have less than 3 pixels each. That is why the check allows one tick
        // less.
        MouseDown(*chart, {area.right - 2, area.top + 20});
        EXPECT_GE(chart->CursorIndex(), chart->TickCount() - 2) << "at a width of " << width;
        MouseUp(*chart, {area.right - 2, area.top + 20});
        EXPECT_EQ(chart->ChartSet().tickPoints, shown);
    }
}

TEST_F(MiniChart, TheTickChartsTimeLabelsStayWholeAtTheRightEdge)
{
    chart->MoveWindow({0, 0, 320, 200});
    ShowTicks();
    chart->ChartSet().tickScrollBar = 1;
    chart->ResetRChart();
    Pump();
    const CVQScrollBar* bar = chart->ScrollBar();
    ASSERT_NE(bar, nullptr);
    // Each first tick puts other ticks at the right edge, among them those that open a ten-minute mark. The labels
    // of a time are all as wide, unless the window cuts one off.
    std::map<std::string, std::set<int>> widths;
    // Small steps of 3 ticks take the time labels through many places near the right edge without
    // a drawing for every single tick.
    for (int first = 0; first < chart->TickCount() - chart->ChartSet().tickPoints; first += 3) {
        bar->onScroll(ScrollCode::Track, first);
        Pump();
        for (const test::ShownText& shown : Texts(*chart)) {
            if (shown.rect.top >= chart->TimeAxisRect().top && shown.text.find(':') != std::string::npos)
                widths[shown.text].insert(shown.rect.Width());
        }
    }
    ASSERT_FALSE(widths.empty());
    // A set is sorted, so its first and last entries are the narrowest and the widest seen. If
    // they are equal, the label had one width throughout.
    for (const auto& [text, each] : widths)
        EXPECT_EQ(*each.begin(), *each.rbegin()) << text;
}

/// On a whole trading day: the last of the year is a half day in Hong Kong.
class FullDayMiniChart : public MiniChart {
protected:
    FullDayMiniChart() : MiniChart("--stocks 200 --start 20261230103000") {}
};

TEST_F(FullDayMiniChart, TheTimeAxisEndsAtTheMarketsClose)
{
    struct Case {
        std::string_view code, market, close, notClose;
    };
    for (const Case& security : {Case{"000001", "SZ", "15:00", ""}, Case{"00001", "HK", "16:00", "15:00"}}) {
        ASSERT_TRUE(WaitUntil([&] { return quotes::GetQuoteByCode(security.code, security.market).has_value(); }))
            << security.market;
        chart->SetRChartStockCode(*quotes::GetQuoteByCode(security.code, security.market));
        // The width decides how many labels fit. The closing time has to be the last one at each
        // width, and on the Hong Kong axis 15:00 must be missing, since trading there goes on
        // until 16:00.
        for (const int width : {200, 320, 640}) {
            chart->MoveWindow({0, 0, width, 200});
            Pump();
            std::vector<std::string> labels;
            for (const test::ShownText& shown : Texts(*chart)) {
                if (shown.rect.top >= chart->TimeAxisRect().top && shown.text.find(':') != std::string::npos)
                    labels.push_back(shown.text);
            }
            ASSERT_FALSE(labels.empty()) << security.market << " at " << width;
            EXPECT_EQ(labels.back(), security.close) << security.market << " at " << width;
            EXPECT_EQ(std::ranges::count(labels, security.notClose), 0) << security.market << " at " << width;
        }
    }
}

TEST_F(MiniChart, TheTitleMarksTheBlocksOfTheSecurity)
{
    // The practice market marks the members of its first index with a red "1".
    constexpr COLORREF kMemberMark = RGB(255, 32, 32);
    const CRect title{0, 0, 60, 24};  // the code and the room after it
    std::vector<StockPosition> members;
    // The assignment inside the condition keeps the members of the latest poll, so the list is
    // filled once the wait succeeds.
    ASSERT_TRUE(WaitUntil([&] { return !(members = quotes::GetClassKeys({quotes::kIndexMembersId, 1})).empty(); }));
    const auto member = quotes::GetQuoteByIndex(members.front());
    ASSERT_TRUE(member);
    chart->SetRChartStockCode(*member);
    // The code is compared as well, since rows of the security shown before would satisfy the
    // second condition alone.
    ASSERT_TRUE(Await([&] { return chart->Quote().code == member->code && !chart->MinuteMap().rows.empty(); }));
    Pump();
    EXPECT_GT(CountPixels(*chart, kMemberMark, title), 0);
    EXPECT_TRUE(Shows(*chart, member->name.view()));

    const auto outsider = quotes::GetQuoteByCode("399001", "SZ");
    ASSERT_TRUE(outsider);
    // Confirms that the chosen security is outside the class, or the count of zero below would say
    // nothing about members.
    ASSERT_EQ(std::ranges::count(members, outsider->position), 0);
    chart->SetRChartStockCode(*outsider);
    ASSERT_TRUE(Await([&] { return chart->Quote().code == outsider->code; }));
    Pump();
    EXPECT_EQ(CountPixels(*chart, kMemberMark, title), 0);
}

TEST_F(MiniChart, ScalesAndAHistoryDay)
{
    Pump();
    // The scale commands run in the order of the stored values, so the distance from ScaleAuto is
    // the setting to expect.
    for (UINT scale = IntradayMenuCmd::ScaleAuto; scale <= IntradayMenuCmd::ScaleCustom; ++scale) {
        chart->SendCommand(scale);
        Pump();
        EXPECT_EQ(settings.set.scale, scale - IntradayMenuCmd::ScaleAuto);
        EXPECT_TRUE(Shows(*chart, "%")) << "the right axis has its percentages";
    }
    const stock_hq live = *quotes::GetQuoteByCode("000001", "SZ");
    // With three days, dates[0] and dates[1] are past and dates[2] is today. The history day
    // chosen below is dates[1], and once shown it takes over the last slot.
    chart->SendCommand(IntradayMenuCmd::OneDay + 2);
    ASSERT_TRUE(Await([&] { return chart->MinuteMap().dates[0] > 0 && chart->MinuteMap().dates[1] > 0; }));
    const int past = chart->MinuteMap().dates[1];
    ASSERT_GT(past, 0);
    chart->ShowHistoryDay(past);
    ASSERT_TRUE(Await([&] { return chart->MinuteMap().dates[2] == past; }));
    Pump();
    EXPECT_TRUE(Shows(*chart, Format("%d年%02d月%02d日", past / 10000, past / 100 % 100, past % 100)));
    // The past day's figures are shown from a copy: the live quote keeps today's.
    EXPECT_EQ(quotes::GetQuoteByCode("000001", "SZ")->date, live.date);
    EXPECT_EQ(chart->Quote().date, live.date);
    chart->ShowHistoryDay(-1);

    // A K-line cursor moves the day only while time synchronisation is on.
    const HistoryDayValues values{.barDate = past, .previousClose = 20.5, .close = 21.25, .volume = 5000};
    chart->SetTickDate(past, live, values);
    EXPECT_EQ(chart->HistoryDate(), -1);
    chart->SendCommand(MiniRChartCmd::TimeSync);
    chart->SetTickDate(past, live, values);
    EXPECT_EQ(chart->HistoryDate(), past);
    EXPECT_EQ(chart->ChartSet().earlierDays, 0) << "a past day is shown alone";
    Pump();
    EXPECT_TRUE(Shows(*chart, "21.25")) << "the quote line has the K-line's close of that day";
    chart->SetTickDate(live.date, live, {});
    EXPECT_EQ(chart->HistoryDate(), -1) << "today's date brings the live chart back";
}

TEST_F(MiniChart, MenusFollowTheSecurity)
{
    Pump();
    RightClick(*chart, {4, 4});
    const std::string adding = Format("将《%s》加入自选", quotes::GetQuoteByCode("000001", "SZ")->name.str());
    EXPECT_NE(std::ranges::find(LastMenu().items, adding, &MenuItem::text), LastMenu().items.end())
        << "the title offers the security's menu of the home page";
    EXPECT_EQ(std::ranges::find(LastMenu().items, std::string("副图指标"), &MenuItem::text), LastMenu().items.end());
    // Opens the menu afresh at each call, because its entries depend on the security shown. The
    // final 0 is a size_t so that both returns of the lambda have one type.
    const auto subChartItems = [&] {
        RightClick(*chart, chart->ChartRect().CenterPoint());
        for (const MenuItem& item : LastMenu().items)
            if (item.text == "副图指标")
                return item.popup.items.size();
        return std::size_t{0};
    };
    EXPECT_EQ(subChartItems(), 5u);
    chart->SetRChartStockCode(*quotes::GetQuoteByCode("000300", "SH"));
    Pump();
    EXPECT_EQ(subChartItems(), 7u) << "an index adds its breadth lines";

    APPMENUCOMMAND_HQ command;
    command.windowKind = APPMENUCOMMAND_HQ::Ticks;
    // The result tells whether the security was changed, not whether the command had an effect:
    // with no security named it is false, though the chart goes over to ticks. The index is on
    // show at this point, so naming 000001 is a change the first time and none the second.
    EXPECT_FALSE(chart->SetAppCommand(command));
    EXPECT_EQ(chart->ChartSet().mode, VQPRICE_RCHARTSET::Ticks);
    command.security = {"SZ", "000001"};
    EXPECT_TRUE(chart->SetAppCommand(command));
    EXPECT_FALSE(chart->SetAppCommand(command)) << "the security shown already";
}

TEST_F(MiniChart, IndexesSwitchTheirAverageLineApart)
{
    // The average line is the first entry of the overlay submenu, so front() reads its check mark.
    // If the submenu is missing, the helper records a failure and returns false.
    const auto menuChecked = [&] {
        RightClick(*chart, chart->ChartRect().CenterPoint());
        for (const MenuItem& item : LastMenu().items)
            if (item.text == "叠加指标")
                return item.popup.items.front().checked;
        ADD_FAILURE() << "no overlay menu";
        return false;
    };
    // Both switches start at 0, so that a command which turned on the wrong one, or both, would
    // show.
    settings.set.showAverage = settings.set.showIndexAverage = 0;
    chart->SendCommand(IntradayMenuCmd::AverageLine);
    EXPECT_EQ(settings.set.showAverage, 1);
    EXPECT_EQ(settings.set.showIndexAverage, 0);
    EXPECT_TRUE(menuChecked());

    chart->SetRChartStockCode(*quotes::GetQuoteByCode("000300", "SH"));
    Pump();
    EXPECT_FALSE(menuChecked()) << "an index has a switch of its own";
    chart->SendCommand(IntradayMenuCmd::AverageLine);
    EXPECT_EQ(settings.set.showIndexAverage, 1);
    EXPECT_EQ(settings.set.showAverage, 1);
    EXPECT_TRUE(menuChecked());
}

TEST_F(MiniChart, TheTitleMenuSwitchesTimeSynchronisation)
{
    // The choice has to be laid down before the menu opens. The first popup takes it and turns the
    // setting on; the second shows the entry checked.
    ChooseMenu("时间同步");
    chart->OnPopupTitleMenu(chart->ClientToScreen({20, 4}));
    EXPECT_TRUE(chart->IsTimeSynchronised());
    chart->OnPopupTitleMenu(chart->ClientToScreen({20, 4}));
    ASSERT_EQ(LastMenu().items.size(), 1u);
    EXPECT_TRUE(LastMenu().items.front().checked);
}

TEST_F(MiniChart, GridShowsIntradayCellsThatShareTheirSettings)
{
    winInformation list;
    stock_hq current;
    const auto grid = test::ShowGrid(Host(), {.list = list, .current = &current});
    ClickText(*grid, "走势");
    ASSERT_EQ(grid->Mode(), GridMode::IntradayCharts);
    // The cast gives null for a cell of another kind, so it checks the type of the cell as well.
    // The last check of this test uses the same property the other way round.
    auto* cell = dynamic_cast<CVQWndRealChart_Mini*>(grid->CellWindow(grid->SelectedCell()));
    ASSERT_NE(cell, nullptr);
    Pump();
    EXPECT_TRUE(Shows(*cell, cell->Quote().code.view()));
    EXPECT_TRUE(Shows(*grid, "多股走势"));

    grid->SetFocus();
    Press('2', Modifier::Ctrl);  // for the selected cell, and from it for all
    EXPECT_EQ(cell->ChartSet().earlierDays, 1);
    // The modulo wraps from the last of the nine cells to the first, so there is a neighbour
    // wherever the selection stands.
    auto* other = dynamic_cast<CVQWndRealChart_Mini*>(grid->CellWindow((grid->SelectedCell() + 1) % 9));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->ChartSet().earlierDays, 1) << "one cell's settings go to all";

    // A command of the main menus that names no markets keeps those shown.
    list.classType.selectedMarkets = 1;
    // The command carries a copy of the list's class with its markets set to 0. That 0 must count
    // as no choice and must not overwrite the value noted here.
    const std::uint32_t markets = list.classType.selectedMarkets;
    APPMENUCOMMAND_HQ command{.windowKind = APPMENUCOMMAND_HQ::IntradayCharts, .classType = list.classType};
    command.classType->selectedMarkets = 0;
    grid->SetAppCommand(command);
    EXPECT_EQ(list.classType.selectedMarkets, markets);
    EXPECT_EQ(grid->Mode(), GridMode::IntradayCharts);

    // The ring of modes goes on to the K-line charts.
    grid->SendCommand(ChartCmd::NextMyLine);
    EXPECT_EQ(grid->Mode(), GridMode::KLineCharts);
    EXPECT_EQ(dynamic_cast<CVQWndRealChart_Mini*>(grid->CellWindow(4)), nullptr);
}

TEST_F(MiniChart, HistoryChartNamesItsDayAndOffersTimeSynchronisation)
{
    const auto history = MakeWnd<CVQWndRealChart_Mini>();
    history->Create("历史走势", &Host(), KChartWnd::HistoryIntraday, {0, 0, 400, 300});
    history->ShowWindow();
    history->SetRChartStockCode(chart->Quote());
    Pump();
    const std::string name(chart->Quote().name.view());
    // Without a day the caption ends in the word for live data. With one, the month is padded to
    // two digits and the day is not: 20240105 ends in 01月5日.
    EXPECT_EQ(history->GetWindowText(), name + " 动态");
    history->ShowHistoryDay(20240105);
    Pump();
    EXPECT_EQ(history->GetWindowText(), name + " 2024年01月5日");

    RightClick(*history, {200, 100});
    const auto& items = LastMenu().items;
    EXPECT_TRUE(std::ranges::any_of(items, [](const MenuItem& item) { return item.id == MiniRChartCmd::TimeSync; }));
}

TEST_F(MiniChart, PropertyEditsApplyAtOnceAndReachTheHost)
{
    PropertyPages pages;
    ASSERT_TRUE(chart->OnSetPropertyInfo(pages));
    std::vector<std::string> captions;
    for (const PropertyGroup& group : pages.pages.at(0).groups)
        captions.push_back(group.caption);
    // The order counts too, because other checks reach the minute chart's group by index 1 and the
    // tick chart's by index 2.
    EXPECT_EQ(captions, (std::vector<std::string>{"走势图选项", "分时走势", "Tick走势"}));

    Pump();
    const int split = chart->SplitY();
    // The property window has written the field; the chart applies it.
    chart->ChartSet().hideVolumePane = 1;
    // The argument names no item, so the chart has to find the change in its own settings.
    chart->OnChangePropertyItemInfo({});
    Pump();
    EXPECT_EQ(settings.set.hideVolumePane, 1);
    EXPECT_GT(chart->SplitY(), split) << "the price pane takes the room of the volumes";

    // An index's leading line has a sensitivity, which goes with every read.
    const auto index = quotes::GetQuoteByCode("999999", "SH");
    ASSERT_TRUE(index);
    chart->SetRChartStockCode(*index);
    ASSERT_TRUE(Await([&] { return chart->MinuteMap().quote.position == index->position; }));
    // The first byte holds the sensitivity in its upper four bits: 2 << 4 | 3 is 35. After the
    // edit to 7 it must be 7 << 4 | 3, or 115, with the lower bits as they were.
    EXPECT_EQ(chart->MinuteMap().leadingOptions, (std::array<std::uint8_t, 2>{2 << 4 | 3, 12}));
    PropertyPages indexPages;
    ASSERT_TRUE(chart->OnSetPropertyInfo(indexPages));
    PropertyCell* sensitivity = nullptr;
    // The label is in the first cell of a row and the number in the second, hence the test for
    // more than one cell before either is read.
    for (PropertyRow& row : indexPages.pages.at(0).groups.at(1).rows)
        if (row.cells.size() > 1 && row.cells[0].label == " →领先指标敏感度")
            sensitivity = &row.cells[1];
    ASSERT_NE(sensitivity, nullptr);
    // The pointer leads into indexPages, which has to stay alive until here. The new value reaches
    // the chart's settings through the cell, and the call after it makes the chart apply it to its
    // next read.
    sensitivity->number.Set(7);
    chart->OnChangePropertyItemInfo({});
    EXPECT_TRUE(Await([&] { return chart->MinuteMap().leadingOptions[0] == (7 << 4 | 3); }));
}

TEST_F(MiniChart, TheTickPageOffersTheSeriesOfTheSecurityEachWithItsOwnLine)
{
    // Asks for the property page anew and returns a copy of its rows, which outlives the page. The
    // cells of the copy still write to the chart's settings, as the edits below show.
    const auto tickRows = [&] {
        PropertyPages pages;
        EXPECT_TRUE(chart->OnSetPropertyInfo(pages));
        return pages.pages.at(0).groups.at(2).rows;
    };
    // Counts the option rows with exactly this label, so that a series offered twice fails just as
    // a missing one does.
    const auto offered = [](const auto& rows, std::string_view label) {
        return std::ranges::count_if(rows, [&](const PropertyRow& row) {
            return !row.cells.empty() && row.cells[0].label == label && row.cells[0].kind == PropertyKind::Option;
        });
    };
    auto rows = tickRows();
    for (const char* series : {"成交量", "每笔手", "量比线", "买比线", "委比线"})
        EXPECT_EQ(offered(rows, series), 1) << series;
    for (const char* series : {"持仓线", "腾落线", "涨比线"})
        EXPECT_EQ(offered(rows, series), 0) << series << " is not a share's";

    // The option chooses the series under the tick chart; its colour and width are the tick chart's own.
    const auto ratio = std::ranges::find_if(
        rows, [](const PropertyRow& row) { return !row.cells.empty() && row.cells[0].label == "量比线"; });
    ASSERT_NE(ratio, rows.end());
    ASSERT_EQ(ratio->cells.size(), 5u);
    // An option is chosen by writing its own value through its cell. Cell 1 is the colour and cell
    // 4 the width, and both land in slot 1 of the tick chart's lines.
    ratio->cells[0].number.Set(ratio->cells[0].value);
    ratio->cells[1].number.Set(0x123456);
    ratio->cells[4].number.Set(3);
    chart->OnChangePropertyItemInfo({});
    EXPECT_EQ(settings.set.subChart, SubChart::VolumeRatio);
    EXPECT_EQ(settings.colors.tickSubLines[1], 0x123456u);
    EXPECT_EQ(settings.set.tickSubLineWidths[1], 3);
    EXPECT_NE(settings.colors.subLines[1], 0x123456u) << "the minute map keeps its own line";

    const auto index = quotes::GetQuoteByCode("999999", "SH");
    ASSERT_TRUE(index);
    chart->SetRChartStockCode(*index);
    ASSERT_TRUE(Await([&] { return chart->MinuteMap().quote.position == index->position; }));
    // The rows read before were made for the share, so they are read again now that the index is
    // in place.
    rows = tickRows();
    EXPECT_EQ(offered(rows, "腾落线"), 1);
    EXPECT_EQ(offered(rows, "涨比线"), 1);
}

/// Up to eight characters in the value slot of a text field.
void SetText(stock_hq& quote, int field, std::string_view text)
{
    // Clearing the slot first leaves zero bytes behind a text shorter than eight. The text goes in
    // as raw bytes and not as a number, and a longer one is cut at eight bytes.
    quote[field] = 0;
    std::memcpy(&quote.values[field], text.data(), std::min(text.size(), sizeof(double)));
}

TEST_F(MiniChart, QuoteLineShowsTheItemsOfEachClass)
{
    struct Case {
        const char* name;
        int windowId;  ///< 70: the analysis view's own chart
        std::uint32_t type;
        bool historyDay;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"stock", 1, SecurityType::AShare, false, {"价:", "量:", "总量:", "市盈率:", "12.34"}, {"总额:"}},
        {"index", 1, SecurityType::Index, false, {"价:", "总额:", "市盈率:"}, {"总量:"}},
        {"future", 1, SecurityType::IndexFuture, false, {"持仓:", "总量:"}, {"市盈率:"}},
        {"history day", 1, SecurityType::AShare, true, {"价:", "总量:", "21.25"}, {"量:"}},
        {"option",
         70,
         SecurityType::CallWarrant,
         false,
         {"[认购 2.5 1:1]", "溢价", "3.25%", "价外", "-1.50%", "BS估值", "0.62(4.10%)", "杠杆", "6.80", "隐波", "23.40",
          "欧式", "20271231"},
         {"价:", "总量:"}},
        {"option outside the analysis view", 1, SecurityType::CallWarrant, false, {"价:", "总量:"}, {"BS估值"}},
        {"quoted instrument", 70, 0x80, false, {"买入价:", "卖出价:", "变化量:", "12.30", "12.35"}, {"价:"}},
    };
    const stock_hq live = *quotes::GetQuoteByCode("000001", "SZ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new window, so that nothing drawn for the case before can be found.
        OwnedWnd<CVQWndRealChart_Mini> view = MakeWnd<CVQWndRealChart_Mini>();
        view->Create("分时走势", &Host(), c.windowId, {0, 0, 1200, 420});
        view->SetToRChartPan(&settings.fonts, &settings.colors, &settings.set);
        view->ShowWindow();
        // A security the quote service does not know keeps the figures given here.
        stock_hq quote = live;
        quote.code = "990001";
        quote.type = c.type;
        quote[Field::Last] = 12.34;
        quote[Field::PriceEarnings] = 15;
        quote[Field::OpenInterest] = 5000;
        quote[Field::BidPrice1] = 12.30;
        quote[Field::AskPrice1] = 12.35;
        SetText(quote, Field::OptionKind, "认购");
        SetText(quote, Field::ExerciseStyle, "欧式");
        quote[Field::Strike] = 2.5;
        quote[Field::ExerciseRatio] = 1;
        quote[Field::PremiumRate] = 3.25;
        // The sign picks the word: -1.5 is out of the money and shows as 价外 beside -1.50%.
        quote[Field::Moneyness] = -1.5;
        quote[Field::TheoreticalPrice] = 0.62;
        quote[Field::TheoreticalPremium] = 4.1;
        quote[Field::EffectiveLeverage] = 6.8;
        quote[Field::ImpliedVolatility] = 23.4;
        quote[Field::MaturityDate] = 20271231;
        // A past day comes in through SetTickDate, which acts only while time synchronisation is
        // on. The K-line's close of 21.25 is then shown, where the quote itself has 12.34.
        if (c.historyDay) {
            view->SendCommand(MiniRChartCmd::TimeSync);
            view->SetTickDate(20250102, quote,
                              {.barDate = 20250102, .previousClose = 20.5, .close = 21.25, .volume = 9});
        } else {
            view->SetRChartStockCode(quote);
        }
        Pump();
        const std::vector<test::ShownText> texts = Texts(*view);
        // Compares whole texts and not parts of them, or 总量: would count as 量: and the history day
        // would fail.
        const auto drawn = [&](const std::string& text) {
            return std::ranges::any_of(texts, [&](const test::ShownText& shown) { return shown.text == text; });
        };
        for (const std::string& text : c.shown)
            EXPECT_TRUE(drawn(text)) << text;
        for (const std::string& text : c.absent)
            EXPECT_FALSE(drawn(text)) << text;
    }
}

TEST_F(MiniChart, HostFieldsTakeALineOfTheirOwnUnderTheTitle)
{
    OwnedWnd<CVQWndRealChart_Mini> view = MakeWnd<CVQWndRealChart_Mini>();
    view->Create("分时走势", &Host(), 1, {0, 0, 1200, 420});
    view->SetToRChartPan(&settings.fonts, &settings.colors, &settings.set);
    // The fields are handed over before the window gets its security, so the first drawing of the
    // quote already has them.
    view->SetSetInfo(nullptr, nullptr, CVQWndRealChart_Mini::HostKind::Board, ClassicFieldSet());
    view->ShowWindow();
    stock_hq quote = *quotes::GetQuoteByCode("000001", "SZ");
    view->SetRChartStockCode(quote);
    Pump();
    // The code in the title is the measure: a field's caption must start at or below its lower
    // edge.
    const auto code = FindText(*view, "000001");
    ASSERT_TRUE(code.has_value());
    for (const char* caption : {"成交", "总量", "现量", "叫买", "叫卖", "金额"}) {
        const auto shown = FindText(*view, caption);
        ASSERT_TRUE(shown.has_value()) << caption;
        EXPECT_GE(shown->rect.top, code->rect.bottom) << caption;
    }
    EXPECT_FALSE(Shows(*view, "市盈率:"));

    // A host that gives no fields leaves those it gave before.
    view->SetSetInfo(nullptr, nullptr, CVQWndRealChart_Mini::HostKind::Board, {});
    // Asks for a new drawing, so that the check below does not read the one made before the call.
    view->InvalidateRChart();
    Pump();
    EXPECT_TRUE(Shows(*view, "叫买"));

    // A past day has no last trade.
    view->SendCommand(MiniRChartCmd::TimeSync);
    quote.code = "990001";
    view->SetTickDate(20250102, quote, {.barDate = 20250102, .previousClose = 20.5, .close = 21.25, .volume = 9});
    Pump();
    EXPECT_TRUE(Shows(*view, "成交"));
    EXPECT_FALSE(Shows(*view, "现量"));
}

/// What the analysis view's own chart (window 70) shows in its quote line for a security that the quote service does
/// not know, so that it keeps the figures given.
class AnalysisQuoteLine : public MiniChart {
protected:
    // The last members have defaults, so a case can stop after shown. One that gives a windowId
    // must write out absent and colored before it, if only as {}.
    struct Case {
        const char* name;
        // The finance pointer in the quote leads to a summary owned by the test, which has to live
        // until Check is done.
        stock_hq quote;
        std::vector<std::string> shown;
        std::vector<std::string> absent = {};
        std::vector<std::pair<std::string, COLORREF>> colored = {};
        int windowId = 70;  ///< 71 is the view's second chart; others lay every class out alike
    };

    // Starts from a real quote and takes away its company summary, so that a case shows earnings
    // or net assets only if it attaches figures of its own.
    stock_hq Fixture(std::uint32_t type)
    {
        stock_hq quote = *quotes::GetQuoteByCode("000001", "SZ");
        quote.code = "990001";
        quote.type = type;
        quote.finance = nullptr;
        return quote;
    }

    // Draws the case in a window of its own and compares whole texts, so 价: is not found inside
    // 净价:. A missing coloured text ends the check of the case, because there is no colour to read.
    void Check(const Case& c)
    {
        SCOPED_TRACE(c.name);
        OwnedWnd<CVQWndRealChart_Mini> view = MakeWnd<CVQWndRealChart_Mini>();
        view->Create("分时走势", &Host(), c.windowId, {0, 0, 1400, 420});
        view->SetToRChartPan(&settings.fonts, &settings.colors, &settings.set);
        view->ShowWindow();
        view->SetRChartStockCode(c.quote);
        Pump();
        const std::vector<test::ShownText> texts = Texts(*view);
        const auto find = [&](const std::string& text) {
            return std::ranges::find_if(texts, [&](const test::ShownText& shown) { return shown.text == text; });
        };
        for (const std::string& text : c.shown)
            EXPECT_NE(find(text), texts.end()) << text;
        for (const std::string& text : c.absent)
            EXPECT_EQ(find(text), texts.end()) << text;
        for (const auto& [text, color] : c.colored) {
            const auto shown = find(text);
            ASSERT_NE(shown, texts.end()) << text;
            EXPECT_EQ(shown->color, color) << text;
        }
    }
};

// Builds the caption expected for a report date. A year end has no quarter; otherwise (month + 1)
// / 3 in whole numbers turns 3, 6 and 9 into 1, 2 and 3. For example, 20240930 gives 24年3季收益:.
std::string EarningsLabel(int date)
{
    return date % 10000 == 1231 ? Format("%02d年收益:", date / 10000 % 100)
                                : Format("%02d年%d季收益:", date / 10000 % 100, (date / 100 % 100 + 1) / 3);
}

TEST_F(AnalysisQuoteLine, StockShowsThePriceAndTheCompanysEarnings)
{
    // The summary's periods are the six last quarters, newest first; one after the newest ends a year.
    const std::array<std::int32_t, 6> dates = quotes::GetBaseDataDates("SZ");
    // The search starts at the second entry, so that the yearly figure and the newest quarter's
    // come from two different reports.
    const auto* yearEnd = std::find_if(dates.begin() + 1, dates.end(), [](int date) { return date % 10000 == 1231; });
    ASSERT_NE(yearEnd, dates.end()) << "the practice market has reports";
    const auto lastYear = static_cast<std::size_t>(yearEnd - dates.begin());

    BaseData_HZ finance;
    // The yearly figure shown is that of the year before the report date, so the date is put one
    // year after the year end found: 20231231 becomes 20241231.
    finance.item(Field::ReportDate) = *yearEnd + 10000;
    finance.item(Field::NetAssetsPerShare) = 4.5678;
    finance.item(Field::TotalShares) = 2000;
    finance.item(Field::LatestEarnings) = 0.15;
    // 300 / 2000 is 0.15 on the report's shares and on the present ones, so a single figure shows.
    // The yearly 500 / 1000 is 0.5, but 0.25 on the present 2000 shares, hence 0.500(0.250).
    finance.reports[0] = {.shares = 2000, .netProfit = 300};         // on the present shares: one figure
    finance.reports[lastYear] = {.shares = 1000, .netProfit = 500};  // diluted since

    stock_hq reported = Fixture(SecurityType::AShare);
    reported[Field::Last] = 12.34;
    reported.finance = &finance;
    // Without a summary the captions stay and their figures go. The year in the caption is then
    // the one before today's.
    stock_hq bare = reported;
    bare.finance = nullptr;

    const Case cases[] = {
        {"with a summary",
         reported,
         {"价:", "12.34", "每股净资产:", "4.568", EarningsLabel(*yearEnd), "0.500(0.250)", EarningsLabel(dates[0]),
          "0.150"},
         {"量:", "总量:", "市盈率:"}},
        {"without a summary",
         bare,
         {"价:", "12.34", "每股净资产:", Format("%02d年收益:", (Clock::Today() / 10000 - 1) % 100)},
         {"4.568", "0.500(0.250)", "0.150", "总量:"}},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST_F(AnalysisQuoteLine, FundShowsItsNetValueAndPremiumOrDiscount)
{
    const auto fund = [&](std::uint32_t type, double price, double netValue) {
        stock_hq quote = Fixture(type);
        quote[Field::Last] = price;
        // For a fund this slot carries the net value and not a price-earnings ratio.
        quote[Field::PriceEarnings] = netValue;
        quote[Field::Iopv] = 1.2;
        quote[Field::MaturityDate] = 20251231;
        return quote;
    };
    const COLORREF rise = settings.colors.priceLabels.rise, fall = settings.colors.priceLabels.fall;
    // The premium is the price less the net value, followed by its share of the net value: 1.05
    // against 1 is +0.0500(5.00%). An ETF is measured against its IOPV instead: 1.26 - 1.2 is
    // 0.06, or 5 percent of 1.2. No difference counts as 折价, and a net value of 0 gives 0.0000
    // where a division would give inf.
    const Case cases[] = {
        {"closed fund at a premium",
         fund(SecurityType::ClosedFund, 1.05, 1),
         {"价:", "1.05", "净值:", "1.0000", "(2025.12.31)", "溢价:"},
         {"折价:", "(1.2000)"},
         {{"+0.0500(5.00%)", rise}}},
        {"closed fund at a discount",
         fund(SecurityType::ClosedFund, 0.95, 1),
         {"折价:"},
         {"溢价:"},
         {{"-0.0500(-5.00%)", fall}}},
        {"open fund", fund(SecurityType::OpenFund, 1, 1), {"净值:", "(1.2000)", "折价:", "+0.0000(0.00%)"}},
        {"ETF against its IOPV", fund(SecurityType::Etf, 1.26, 1), {"IOPV:", "1.2000", "+0.0600(5.00%)"}, {"净值:"}},
        {"no net value", fund(SecurityType::ClosedFund, 1.05, 0), {"溢价:", "0.0000"}, {"+1.0500(inf%)"}},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST_F(AnalysisQuoteLine, BondShowsTheOtherPriceInterestYieldsAndDates)
{
    BaseData_HZ finance;
    // Quoted clean, the other price is 100.5 + 1.25 = 101.75, above the previous close of 101 and
    // so in the rising colour. Quoted in full, the interest comes off: 99.25, which is below 101
    // and has the falling colour.
    stock_hq clean = Fixture(SecurityType::CorporateBond);
    clean[Field::Last] = 100.5;
    clean[Field::PreviousClose] = 101;
    clean[Field::AccruedInterest] = 1.25;
    clean[Field::Yield] = 3.456;
    clean[Field::CompoundYield] = 3.5;
    clean[Field::TotalYield] = 7.5;
    // A 0 stands for a missing figure: this yield shows as dashes in the brackets, and the value
    // date of 0 as a date made of dashes.
    clean[Field::CompoundTotalYield] = 0;
    clean[Field::MaturityDate] = 20271231;
    clean[Field::ValueDate] = 0;
    clean.finance = &finance;

    stock_hq full = clean;
    full.fullPriceQuoted = true;
    // With the simple yield at 0 the whole entry turns to dashes, although the compound yield
    // copied from the clean bond is still 3.5.
    full[Field::Yield] = 0;
    full.finance = nullptr;

    const COLORREF rise = settings.colors.priceLabels.rise, fall = settings.colors.priceLabels.fall;
    const Case cases[] = {
        {"quoted clean",
         clean,
         {"全价:", "利息:", "1.25", "收益:", "3.456%(3.500)", "总收益:", "7.500%(----)", "到期:", "2027/12/31",
          "起息:", "----/--/--"},
         {"净价:", "价:"},
         {{"101.75", rise}}},
        {"quoted in full", full, {"净价:", "------"}, {"全价:", "3.456%(3.500)", "7.500%(----)"}, {{"99.25", fall}}},
        {"in the view's second chart", clean, {"全价:", "利息:"}, {"总量:"}, {}, 71},
        {"outside the analysis view", clean, {"价:", "总量:"}, {"全价:", "利息:"}, {}, 1},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(MiniChartQuoteLine, RatioTextDropsTrailingZeros)
{
    // The strike comes first and the exercise ratio stands behind 1:. Zeros are dropped only after
    // the decimal point, so a strike of 10 stays 10.
    EXPECT_EQ(RatioText(2.5, 1), "2.5 1:1");
    EXPECT_EQ(RatioText(10, 0.125), "10 1:0.125");
    EXPECT_EQ(RatioText(0.1, 2.25), "0.1 1:2.25");
}

}  // namespace
}  // namespace tt::charts
