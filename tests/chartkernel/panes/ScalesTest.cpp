/*
 * Checks how a price chart places its bars, labels its time scale, moves its view and words its
 * figures. The fixture builds a chart without a window: the control points to a quote, a view and
 * a parameter set, so a test changes those and calls LayOutBars again before it reads positions or
 * labels. Label formatting and the moving of simulated bars are tested on plain values, and the
 * last test drives a modal dialog by keys.
 */
#include "base/Calendar.h"
#include "chartkernel/api/BarFigures.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/axes/BarLayout.h"
#include "chartkernel/axes/TimeScale.h"
#include "chartkernel/lists/SimulateDialog.h"
#include "chartkernel/panes/LineTexts.h"
#include "chartkernel/panes/ViewNavigation.h"
#include "chartkernel/window/ChartReader.h"
#include "frameworkapi/framework/VQTime.h"
#include "frameworkapi/quoteengine/Sessions.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>

namespace tt::chartkernel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::Not;

/// 600 day bars from 2 January 2023 on, of which the last 60 places are in view.
class Bars : public testing::Test {
protected:
    Bars()
    {
        quote.type = SecurityType::AShare;
        // Trading runs from minute 570 to 690 and from 780 to 900, 9:30 to 11:30 and 13:00 to
        // 15:00. UseMinutes relies on the total of 240 minutes.
        quote.sessions = {2, 0, {570, 780}, {690, 900}};
        ctrl.status = &view;
        ctrl.paramSet = &settings;
        ctrl.quote = &quote;
        ctrl.count = 600;
        ctrl.bars.resize(700);
        ctrl.capital.resize(700);
        ctrl.reports.resize(700);
        for (int item = 0; item < ctrl.count; ++item) {
            // Items count weekdays from Monday 2 January 2023, so item 230 lies 46 weeks later, on
            // 20 November.
            ctrl.bars[item] = {CVQTime::GetNextWorkDate(20230102, item), 0, 10, 11, 9, 10.5};
            ctrl.bars[item].volume = item % 2 ? 300 : 100;
        }
        // Sixty places from 545 end at 604, five beyond the last bar. DataEnd puts the view here
        // too.
        view.firstItem = 545;
        view.cursorItem = 599;
        LayOutBars(ctrl, 608, false);
    }

    // Dates the bars anew as minute bars and leaves prices and volumes alone. With 60 minutes a
    // day has 240 / 60 = 4 bars, so item 5 is the second bar of the second day. A minutesPerBar of
    // 0 or above 240 would end in a division by zero.
    void UseMinutes(int period, int minutesPerBar)
    {
        settings.period = static_cast<std::int16_t>(period);
        const int perDay = 240 / minutesPerBar;
        for (int item = 0; item < ctrl.count; ++item) {
            ctrl.bars[item].date = CVQTime::GetNextWorkDate(20230102, item / perDay);
            // The + 1 stamps a bar with the end of its span: the first five-minute bar gets
            // trading minute 5. SlotMinute turns that into a minute of the day, and the factor 60
            // makes it seconds.
            ctrl.bars[item].time = SlotMinute(quote.sessions, (item % perDay + 1) * minutesPerBar) * 60;
        }
    }

    std::vector<std::string> Labels(int width = 1000)
    {
        LayOutBars(ctrl, width, false);
        std::vector<std::string> texts;
        for (const auto& label : BuildTimeScale(ctrl, {0, 0, width, 20}, 7, true).labels)
            texts.push_back(label.text);
        return texts;
    }

    stock_hq quote;
    VQPRICE_KCHARTSTATUS view;
    VQPRICE_KCHARTPARAMSET settings;
    VQPRICE_KCHARTCTRL ctrl;
};

TEST_F(Bars, EverySpacingFindsABarUnderItsOwnMiddle)
{
    for (int spacing = BarSpacing::Automatic; spacing <= BarSpacing::ByTurnover; ++spacing) {
        settings.barSpacing = spacing;
        view.firstItem = 100;
        LayOutBars(ctrl, 608, false);
        // A round trip: the middle of a bar's extent must lead BarAt back to the same bar. Items
        // 100 and 101 have unlike volumes, so uneven spacings are covered too.
        for (const int item : {100, 101, 130})
            EXPECT_EQ(BarAt(ctrl, 50, ExtentOfBar(ctrl, 50, item).center), item) << spacing;
    }
    settings.barSpacing = BarSpacing::ByVolume;
    LayOutBars(ctrl, 608, false);
    const auto widthOf = [&](int item) { return ExtentOfBar(ctrl, 0, item).right - ExtentOfBar(ctrl, 0, item).left; };
    EXPECT_GT(widthOf(101), 2 * widthOf(100));
}

TEST_F(Bars, LayoutMendsWhatCannotBeShown)
{
    settings.barSpacing = BarSpacing::Even;
    // 500 places cannot fit into 400 pixels. Bars shrink to one pixel without a gap, and the view
    // is cut to 392 places, 8 fewer than there are pixels.
    view.showItems = 500;
    LayOutBars(ctrl, 400, false);
    EXPECT_EQ(std::tuple(ctrl.barWidth, ctrl.barGap, view.showItems), std::tuple(1.f, 0.f, 392));

    // Values out of range are replaced in the settings and the view themselves: spacing 77 becomes
    // 0, no places become 60, and first item 5000 comes back to the bar count, 600.
    settings.barSpacing = 77;
    view.showItems = 0;
    view.firstItem = 5000;
    LayOutBars(ctrl, 0, false);
    EXPECT_EQ(std::tuple(settings.barSpacing, view.showItems, view.firstItem), std::tuple(0, 60, 600));
    EXPECT_GT(ctrl.barWidth, 0);
}

TEST_F(Bars, LabelsSuitThePeriod)
{
    // The 60 bars from item 230 reach into February 2024, so a full date is followed by month 12,
    // then year 24 in place of January, then month 02.
    view.firstItem = 230;
    EXPECT_THAT(Labels(), ElementsAre("23.11.20", "12", "24", "02"));

    UseMinutes(Period::Minute5, 5);
    view.firstItem = 10;
    view.showItems = 100;
    EXPECT_THAT(Labels(), ElementsAre("23.01.02", "1/3", "1/4"));

    UseMinutes(Period::Tick, 1);
    view.firstItem = 0;
    EXPECT_THAT(Labels(), IsSupersetOf({"02/01", " 9:40", "10:30"}));

    // Keeps the one-minute bars of the tick case: 480 of them are two days of 240, and quote.date
    // names the second day. Where 11:30 meets 13:00, the label is 13:00.
    settings.period = Period::MinuteMap;
    ctrl.count = ctrl.intradayItems = 480;
    quote.date = 20230103;
    EXPECT_THAT(Labels(), IsSupersetOf({"01/02", "10:00", "13:00", "15:00"}));
    EXPECT_THAT(Labels(), Not(Contains("11:30")));

    const analysisdata bar{20230103, 34520};
    EXPECT_EQ(CursorDateText(bar, Period::Day), "23.01.03 二");
    EXPECT_EQ(CursorDateText(bar, Period::Minute5), "23.01.03 二 09:35");
    EXPECT_EQ(CursorDateText(bar, Period::Second5), "23.01.03 二 09:35:20");
}

TEST_F(Bars, NoLabelIsCutByTheRightEdge)
{
    // Cut short, "12/30" would read as the third of December.
    constexpr int kDigit = 7, kWidth = 600;
    // Finds the right end of a label, as x means its middle, right end or left end depending on
    // align. A centred "12/30" is 5 * 7 = 35 pixels wide and ends at x + 17. Counting bytes works
    // because these labels are ASCII.
    const auto endOf = [](const TimeScale::Label& label) {
        const int width = static_cast<int>(label.text.size()) * kDigit;
        return label.align == TA_CENTER ? label.x + width / 2 : label.align == TA_RIGHT ? label.x : label.x + width;
    };
    for (const auto& [period, minutes] : {std::pair{Period::Minute60, 60}, {Period::Minute5, 5}, {Period::Day, 0}}) {
        if (minutes > 0)
            UseMinutes(period, minutes);
        else
            settings.period = static_cast<std::int16_t>(period);
        for (view.firstItem = 0; view.firstItem < 120; ++view.firstItem) {
            LayOutBars(ctrl, kWidth, false);
            for (const auto& label : BuildTimeScale(ctrl, {0, 0, kWidth, 20}, kDigit, true).labels)
                EXPECT_LE(endOf(label), kWidth) << period << " from " << view.firstItem << ": " << label.text;
        }
    }
}

TEST_F(Bars, NoDateIsLabelledBeyondTheLastBar)
{
    // The dated places after the last bar, where drawings may reach, have nothing under them to label.
    constexpr int kDigit = 7, kWidth = 600;
    // The day round has to come first: it needs the fixture's own dates, which UseMinutes
    // overwrites.
    for (const auto& [period, minutes] : {std::pair{Period::Day, 0}, {Period::Minute60, 60}}) {
        settings.period = static_cast<std::int16_t>(period);
        if (minutes > 0)
            UseMinutes(period, minutes);
        // The last bar closes a year, or a day.
        ctrl.count = 600;
        // In the day round this stops with item 520 as the last bar, 30 December 2024, 104 weeks
        // after the first.
        while (ctrl.count > 0 && ctrl.bars[ctrl.count - 1].date >= 20241231)
            --ctrl.count;
        // Needs the final count, since the dated places follow the last bar. More than 20 are
        // required because the view below shows 40 bars and 20 places beyond them.
        DateFutureSlots(ctrl);
        ASSERT_GT(ctrl.extraCount, 20);
        view.firstItem = ctrl.count - 40;
        LayOutBars(ctrl, kWidth, false);
        const int lastBar = ExtentOfBar(ctrl, 0, ctrl.count - 1).right;
        for (const auto& label : BuildTimeScale(ctrl, {0, 0, kWidth, 20}, kDigit, true).labels)
            EXPECT_LE(label.x, lastBar + 2) << period << ": " << label.text;
    }
}

TEST_F(Bars, TheViewFollowsTheCursorAndStaysInsideTheBars)
{
    // Runs one command and a fresh layout, then returns the cursor and the first item in view, in
    // that order.
    const auto after = [&](UINT command) {
        Navigate(ctrl, command, 0);
        LayOutBars(ctrl, 608, false);
        return std::pair(view.cursorItem, view.firstItem);
    };
    EXPECT_EQ(after(ChartCmd::CursorLeft), std::pair(599, 545)) << "a hidden cursor is only shown";
    view.cursorShown = CursorState::Shown;
    EXPECT_EQ(after(ChartCmd::ViewBegin), std::pair(545, 545));
    EXPECT_EQ(after(ChartCmd::CursorLeft), std::pair(544, 544));
    // The fast step takes the cursor back 10 bars but the view 30, half of its 60 places.
    EXPECT_EQ(after(ChartCmd::CursorLeftFast), std::pair(534, 514));
    EXPECT_EQ(after(ChartCmd::DataBegin), std::pair(0, 0));
    for (const UINT command : {ChartCmd::CursorLeft, ChartCmd::ScrollLeftFast, ChartCmd::ScrollLeft, ChartCmd::WheelUp})
        EXPECT_EQ(after(command), std::pair(0, 0));
    EXPECT_EQ(after(ChartCmd::DataEnd), std::pair(599, 545));
    EXPECT_EQ(after(ChartCmd::WheelDown), std::pair(599, 545));

    // Zooming keeps the cursor at its share of the view. It stands 30 places into 60; in a view of
    // 30 it stands 15 in, 575 - 15 = 560, and in one of 45 it stands 22 in, 575 - 22 = 553.
    view.cursorItem = 575;
    ZoomViewIn(ctrl, 608);
    EXPECT_EQ(std::pair(view.firstItem, view.showItems), std::pair(560, 30));
    ZoomViewOut(ctrl, 608);
    EXPECT_EQ(std::pair(view.firstItem, view.showItems), std::pair(553, 45));
}

TEST_F(Bars, FiguresFollowTheKindOfSecurity)
{
    using namespace DataItem;
    ctrl.bars[1].close = 11.55;
    ctrl.bars[1].openInterest = 100;
    // Has volume but no prices, so its own Amplitude is blank, and so is the change of item 3,
    // which has no previous close to compare with.
    ctrl.bars[2] = {.date = 20230104, .volume = 1234567};
    // Debt is (1000 - 300) / 1000 = 70 percent. With the market value below, price to earnings is
    // 1155 / 50 = 23.10.
    ctrl.reports[1] = {.netProfit = 50, .netAssets = 300, .totalAssets = 1000};
    ctrl.capital[1] = {.totalShares = 100, .marketValue = 1155};
    const struct {
        std::uint32_t type;
        const char* market;
        int item, id;
        const char* text;
    } cases[] = {
        {SecurityType::AShare, "SZ", 0, Change, "----"},
        {SecurityType::AShare, "SZ", 1, ChangePercent, "+10.00%"},
        {SecurityType::AShare, "SZ", 1, PriceEarnings, "23.10"},
        {SecurityType::AShare, "SZ", 1, DebtRatio, "70.000"},
        {SecurityType::AShare, "SZ", 2, Amplitude, ""},
        {SecurityType::AShare, "SZ", 3, ChangePercent, ""},
        {SecurityType::AShare, "SZ", 5000, Close, ""},
        {SecurityType::HShare, "HK", 2, Volume, "1.23M"},
        {SecurityType::HShare, "HK", 0, Close, "10.5"},
        {SecurityType::Index, "SH", 2, Volume, "1.23(亿)"},
        {SecurityType::IndexFuture, "CF", 1, PriceCash, "200"},
        {SecurityType::IndexFuture, "CF", 1, Turnover, "100"},
    };
    // The control points to quote, so a change here reaches the BarFigures built next. Volume
    // 1234567 reads 1.23M for the Hong Kong share but 1.23(亿) for the index, where it counts
    // hundreds: 123456700.
    for (const auto& [type, market, item, id, text] : cases) {
        quote.type = type;
        quote.market = market;
        EXPECT_EQ(BarFigures(ctrl, item).Text(id), text) << id;
    }

    const auto item = [](int id) { return *std::ranges::find(DataPanelItems(), id, &DataPanelItem::id); };
    // Relies on the loop having left quote as the index future of its last case.
    const BarFigures future(ctrl, 1);
    EXPECT_EQ(future.Label(item(Average), false), "结算:");
    for (const int id : {Time, Amount, TradeCount, TotalShares, Advancers})
        EXPECT_FALSE(future.Has(item(id))) << id;
}

TEST(LineLabels, TakeAnyFormat)
{
    // A label may format the numbers itself, or have the parameter added in brackets and the value
    // after an equals sign. The leading %s%n comes out as plain text, so a label does not act as a
    // raw printf format.
    const std::array<std::string_view, 3> cases[] = {
        {"MA(%d)=%4.2f", "5", "MA(5)=12.30"}, {"MA", "5", "MA(5)=12.3"},    {"DIF=", "", "DIF=12.3"},
        {"涨幅=%3.1f%%", "", "涨幅=12.3%"},   {"%s%n=%s", "", "%s%n=12.3"}, {"%4.1f", "", "12.3"},
    };
    for (const auto& [label, parameter, text] : cases)
        EXPECT_EQ(FillLabel(label, parameter, 12.3, "12.3"), text);
}

TEST(SimulatedBars, MoveToTradingDaysAndNeverShareOne)
{
    // The volume serves as a name tag that shows which bar went where once dates have changed.
    std::vector<VQKCHART_SIMULATEDATA> bars;
    for (int day = 0; day < 4; ++day)
        bars.push_back({.date = 20110425 + day, .volume = day});
    // 30 April 2011 is a Saturday, and the bar moves on to 4 May. From there, a move to Sunday 1
    // May runs backwards and ends on Friday 29 April.
    EXPECT_EQ(MoveSimulatedBar(bars, 3, 20110430, false), 3);
    EXPECT_EQ(bars[3].date, 20110504);
    MoveSimulatedBar(bars, 3, 20110501, false);
    // 27 April is taken, so the bars passed over step back one date, 26 to 25 and 27 to 26, and
    // the moved bar gets 27. The result is its new index.
    EXPECT_EQ(MoveSimulatedBar(bars, 0, 20110427, false), 2);

    std::vector<std::pair<int, int>> order;
    for (const auto& bar : bars)
        order.emplace_back(bar.date % 100, bar.volume);
    EXPECT_THAT(order, ElementsAre(std::pair(25, 1), std::pair(26, 2), std::pair(27, 0), std::pair(29, 3)));
}

class SimulatedBar : public test::UiTest {};

TEST_F(SimulatedBar, EnterMovesOnFromBoxToBoxAndClosesOnlyOnTheCloseButton)
{
    CDialog_KDataSimulate dialog({{.date = 20110425, .open = 10, .high = 11, .low = 9, .close = 10}}, 0, 2, false);
    // Set up before DoModal, which does not return until the dialog closes.
    AnswerModal([&](CWnd& shown) {
        const auto& form = dynamic_cast<const FormWnd&>(shown);
        for (const std::string_view next : {"最高:", "最低:", "收盘:", "成交量:"}) {
            Press(VK_RETURN);
            EXPECT_EQ(CWnd::GetFocus(), form.FindControl(next)) << next;
        }
        form.FindControl("关闭")->SetFocus();
        Press(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

}  // namespace
}  // namespace tt::chartkernel
