/*
 * Drives the intraday chart and its docked data window in a running terminal through keys, clicks
 * and text commands, then reads back bars, lines, mode and painted texts. SetUp runs Open before
 * the test body: it waits for the quote of 000001 in SZ, loads the view and hands that quote to
 * the chart. Market data arrives over time, so checks that depend on it are polled; Await also
 * runs the chart's refresh, while a bare WaitUntil leaves it out. The view owns the windows that
 * the fixture points to, so Open has to run again after a restart.
 */
#include "charts/analysis/api/RealChart.h"

#include "base/Format.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartResource.h"
#include "charts/analysis/api/RealChartList.h"
#include "charts/analysis/intraday/RChartRadar.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

#include <set>

namespace tt::charts {
namespace {

constexpr int kViewId = 7000;

// Owns both windows. Members are destroyed in reverse order, so radar goes before the chart it was
// related to.
struct IntradayView : CVQView {
    int OnCreate() override
    {
        chart->CreateDocked("分时走势", *this, IntradayWnd::Main);
        radar->CreateDocked("分时数据", *this, IntradayWnd::DataWindow);
        DockVQWnd(*radar, nullptr, DockSide::Left, 0.05f);
        chart->AddWndRelated(*radar);
        return 0;
    }
    OwnedWnd<CVQWndRealChart> chart = MakeWnd<CVQWndRealChart>();
    OwnedWnd<CVQWndRChartRadar> radar = MakeWnd<CVQWndRChartRadar>();
};

class RealChart : public test::UiTest {
protected:
    void SetUp() override { Open(); }

    void Open()
    {
        // The quote is dereferenced further down, so an empty optional has to be ruled out first.
        // A failed assertion leaves only Open; during SetUp, GoogleTest then skips the test body,
        // which would otherwise work on null pointers.
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }));
        chartkernel::CVQPLXBaseChart::Instance();
        LoadDockView({kViewId, "分时", RuntimeClassOf<IntradayView>(), DockPlace::Tab});
        // The cast is unchecked and relies on kViewId having been loaded with the class
        // IntradayView just above.
        view = static_cast<IntradayView*>(ActiveVQView(kViewId));
        chart = view->chart.get();
        Pump();
        chart->SetKChartStockCode(*quotes::GetQuoteByCode("000001", "SZ"));
        chart->SetFocus();
        Pump();
    }

    // Refreshes the chart before each look at the condition, so a condition may depend on work
    // that is done in TimerReflash.
    bool Await(const std::function<bool()>& done)
    {
        return WaitUntil([&] {
            chart->TimerReflash();
            return done();
        });
    }

    int LinesOfKind(int kind) const
    {
        const auto& lines = chart->Pane(0)->GetLineList();
        return static_cast<int>(std::ranges::count_if(lines, [&](const auto& line) { return line->Kind() == kind; }));
    }

    /// The days on which the index laid over the chart has minutes.
    std::size_t OverlaidDays() const
    {
        // A set, because a day has many minute bars and must count once. Bars with a negative slot
        // or without a date are passed over.
        std::set<int> dates;
        for (const auto& line : chart->Pane(0)->GetLineList())
            if (line->Kind() == formula::IndicatorKey::PriceComparison)
                for (const analysisdata& bar : line->Bars())
                    if (bar.slot >= 0 && bar.date > 0)
                        dates.insert(bar.date);
        return dates.size();
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}}};
    IntradayView* view = nullptr;
    CVQWndRealChart* chart = nullptr;
};

TEST_F(RealChart, KeysAndTabsReachEveryModeAndTheDays)
{
    // More than ten bars also guarantees that Bars().back() below has an element to return.
    ASSERT_TRUE(Await([&] { return chart->m_KChartCtrl.count > 10; }));
    Pump();
    // Guards the scale against a stray value: at a price of 10 the axis has to end below 20, or
    // the curve would be squashed.
    EXPECT_LT(chart->Pane(0)->GetMainLine()->GetValueRange().top, 2 * chart->m_StockHQ.currentPrice());
    // Polled rather than read once, since the last bar and the quote must agree at the same
    // moment.
    EXPECT_TRUE(Await([&] {
        return std::abs(chart->m_KChartCtrl.Bars().back().average - chart->m_StockHQ[Field::Average]) < 0.002;
    }));
    EXPECT_TRUE(Shows(*view->radar, "今开"));
    const auto keys = chart->GetKeyDescriptions();
    for (const char* text : {"大笔成交明细", "切换走势图", "近十日走势", "量价图"})
        EXPECT_EQ(std::ranges::count(keys, std::string(text), &KeyDescription::text), 1) << text;

    // Each mode is recognised by a text that the chart paints in it; Escape then has to lead back
    // to the minutes from the last of them.
    Press(VK_DELETE);
    EXPECT_TRUE(Await([&] { return Shows(*chart, "买单:") && Shows(*chart, "序号"); }));
    Press(VK_DELETE, Modifier::Ctrl);
    EXPECT_TRUE(Await([&] { return Shows(*chart, "大单买入:"); }));
    Press(VK_F4, Modifier::Ctrl);
    EXPECT_TRUE(Await([&] { return Shows(*chart, "百分比"); }));
    Press(VK_ESCAPE);
    EXPECT_EQ(chart->Mode(), IntradayMode::Minutes);

    ClickText(*chart, "Tick");
    // Counts just the bars dated like the quote, so bars of an earlier day cannot satisfy the
    // wait.
    const auto ticksToday = [&] {
        return std::ranges::count(chart->m_KChartCtrl.Bars(), chart->m_StockHQ.date, &analysisdata::date);
    };
    EXPECT_TRUE(Await([&] { return ticksToday() > 300; }));
    Pump();
    EXPECT_EQ(LinesOfKind(formula::IndicatorKey::PriceComparison), 0);
    ClickText(*chart, "分时");
    chart->SetFocus();
    Press('3', Modifier::Ctrl);
    EXPECT_TRUE(Await([&] { return chart->m_KChartCtrl.days.size() == 3; }));
}

TEST_F(RealChart, TheFiveAndTenDayViewsFillWithEveryPastDayAtOnce)
{
    // The server sends one past day an answer; nothing but the answers themselves may drive the next request.
    ASSERT_TRUE(Await([&] { return chart->m_KChartCtrl.count > 10; }));
    for (const char key : {'5', '0'}) {
        chart->SetFocus();
        Press(key, Modifier::Ctrl);
        // The key 0 stands for ten days, the key 5 for five.
        const std::size_t shown = key == '0' ? 10 : 5;
        // WaitUntil instead of Await, because a call to TimerReflash could itself trigger the next
        // request and hide a broken chain.
        EXPECT_TRUE(WaitUntil([&] { return chart->m_KChartCtrl.days.size() == shown; }))
            << chart->m_KChartCtrl.days.size() << " of " << shown << " days";
        // The index is loaded apart from the share's own days, so its distinct dates are counted
        // separately and may use the refresh.
        EXPECT_TRUE(Await([&] { return OverlaidDays() == shown; })) << OverlaidDays() << " days of the index";
    }
}

TEST_F(RealChart, OverlaysFollowKeysAndTextCommands)
{
    using formula::IndicatorKey;
    // The comparison line is there without any command, once its data has arrived.
    EXPECT_TRUE(Await([&] { return LinesOfKind(IndicatorKey::PriceComparison) == 1; }));
    chart->SetVQData("NOTAG_ZST");
    EXPECT_EQ(LinesOfKind(IndicatorKey::PriceComparison), 0);
    // The line was just removed, so a count of 0 shows that the overlong code added nothing.
    chart->SetVQData("TAG_ZST", "a code that is much too long", "SZ");
    EXPECT_EQ(LinesOfKind(IndicatorKey::PriceComparison), 0);
    chart->SetVQData("TAG_ZST", "000002", "SZ");
    EXPECT_EQ(LinesOfKind(IndicatorKey::PriceComparison), 1);
    // The line of 000002 is still up at this point, so the count has to fall from 1 to 0: an
    // unlisted code clears the old overlay too.
    chart->SetVQData("TAG_ZST", "399998", "SZ");
    EXPECT_EQ(LinesOfKind(IndicatorKey::PriceComparison), 0) << "an index that the market does not list";

    // The same two keys switch the lines on in the first pass and off again in the second.
    for (int shown : {1, 0}) {
        Press('M', Modifier::Alt);
        Press('U', Modifier::Alt);
        EXPECT_EQ(LinesOfKind(IndicatorKey::EMA), shown);
        EXPECT_EQ(LinesOfKind(IndicatorKey::PAV), shown);
    }
}

TEST_F(RealChart, CursorMovesTheDataWindow)
{
    // Thirty steps to the left follow, so more than 40 bars leave room before the first one.
    ASSERT_TRUE(Await([&] { return chart->m_KChartCtrl.count > 40; }));
    Pump();
    // Relies on a value being painted directly after its label. A label that is missing or comes
    // last yields an empty string, which then fails the comparison with a close.
    const auto shownAfter = [&](std::string_view label) {
        const auto texts = Texts(*view->radar);
        const auto found = std::ranges::find(texts, label, &test::ShownText::text);
        return found != texts.end() && found + 1 != texts.end() ? found[1].text : std::string();
    };
    const auto closeAtCursor = [&] {
        return Format("%.2f", chart->m_KChartCtrl.Bar(chart->m_KChartStatus.cursorItem).close);
    };
    for (int i = 0; i < 30; ++i)
        Press(VK_LEFT);
    Pump();
    // Kept from before the step to the right, to prove that the data window moved along with the
    // cursor.
    const std::string time = shownAfter("时间");
    EXPECT_EQ(shownAfter("收盘"), closeAtCursor());
    Press(VK_RIGHT);
    Pump();
    EXPECT_NE(shownAfter("时间"), time);
    EXPECT_EQ(shownAfter("收盘"), closeAtCursor());
}

TEST_F(RealChart, WithoutACursorOrATradeListUpAndDownStepThroughTheList)
{
    winInformation list;
    chart->SetWinInformation(&list);
    ASSERT_FALSE(chart->m_KChartStatus.IsCursorShown());
    // A copy of the code, since m_pStockHQ refers to another share after the key press.
    const std::string first = chart->m_pStockHQ->code.str();
    Press(VK_DOWN);
    EXPECT_NE(chart->m_pStockHQ->code.view(), first);
    EXPECT_FALSE(chart->m_KChartStatus.IsCursorShown());
    Press(VK_UP);
    EXPECT_EQ(chart->m_pStockHQ->code.view(), first);
    // The list is local to this test while the chart lives on, so the chart must let go of it
    // first.
    chart->SetWinInformation(nullptr);
}

TEST_F(RealChart, OffersItsPropertyGroups)
{
    PropertyPages all;
    ASSERT_TRUE(chart->OnSetPropertyInfo(all));
    std::vector<std::string> captions;
    for (const PropertyPage& page : all.pages)
        for (const PropertyGroup& group : page.groups)
            captions.push_back(group.caption);
    // Exactly one match is wanted, so a missing group fails as well as one that is offered twice.
    for (const char* wanted : {"走势图选项", "成交明细表", "分时小视窗"})
        EXPECT_EQ(std::ranges::count(captions, wanted), 1) << wanted;
}

TEST_F(RealChart, SettingsSurviveARestartAndDamageIsRepaired)
{
    // Leaves the chart in the big trades mode, which has to come back after the restart.
    Press(VK_DELETE, Modifier::Ctrl);
    chart->m_OverlayCodes[Market::SZ] = "SZ000002";
    // This code and the font size below are deliberately unusable; the code for SZ is valid and
    // must return unchanged.
    chart->m_OverlayCodes[Market::SH] = "\xCD\xCD";
    chart->m_RChartFont.title.size = 9000;
    terminal.Restart();
    // The restart invalidates view and chart, so both are fetched anew before anything is read.
    Open();
    EXPECT_EQ(chart->Mode(), IntradayMode::BigTrades);
    EXPECT_EQ(chart->m_OverlayCodes[Market::SZ].view(), "SZ000002");
    // The exact replacement is left open; it only has to be a code of the right market.
    EXPECT_TRUE(chart->m_OverlayCodes[Market::SH].view().starts_with("SH"));
    EXPECT_LE(chart->m_RChartFont.title.size, 128);
}

}  // namespace
}  // namespace tt::charts
