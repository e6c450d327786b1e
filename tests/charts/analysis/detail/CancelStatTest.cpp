#include "charts/analysis/api/CancelList.h"
#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/ui/DC.h"
#include "support/detail/DetailFeed.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

using Levels = std::vector<std::pair<std::int32_t, std::int64_t>>;

/// A tick after `volume` shares traded today for `amount`, the last at `price`.
VQTickData_Packet Tick(int seconds, double volume, double amount, std::int32_t price, const Levels& bids,
                       const Levels& asks, std::uint32_t side = 0)
{
    VQTickData_Packet tick{
        .timeWord = static_cast<std::uint32_t>(seconds) | side, .price = price, .volume = volume, .amount = amount};
    for (std::size_t level = 0; level < bids.size(); ++level)
        std::tie(tick.book.bid.prices[level], tick.book.bid.volumes[level]) = bids[level];
    for (std::size_t level = 0; level < asks.size(); ++level)
        std::tie(tick.book.ask.prices[level], tick.book.ask.volumes[level]) = asks[level];
    return tick;
}

stock_hq Stock()
{
    stock_hq quote{
        .position = 3, .type = SecurityType::AShare, .code = "600000", .market = "SH", .decimals = 2, .lotSize = 100};
    quote.sessions = {.count = 2, .starts = {570, 780}, .ends = {690, 900}};
    return quote;
}

std::vector<CancelEvent> EventsOf(const std::vector<VQTickData_Packet>& ticks)
{
    CCancelStat stat;
    stat.Process(Stock(), ticks, true);
    return stat.Events();
}

const Levels kBids{{100000, 1000}, {99900, 2000}, {99800, 3000}};
const Levels kAsks{{100100, 1000}, {100200, 2000}};

TEST(CancelStat, FindsPlacedAndCancelledVolumes)
{
    // The first tick, and an auction tick, only set the book.
    EXPECT_EQ(EventsOf({Tick(34200, 0, 0, 0, kBids, kAsks)}), std::vector<CancelEvent>{});
    EXPECT_EQ(EventsOf({Tick(34200, 0, 0, 0, kBids, kAsks), Tick(34201, 0, 0, 0, {{100100, 1}}, {{100100, 1}})}),
              std::vector<CancelEvent>{});

    // No trade: more at the second bid, less at the first ask.
    EXPECT_EQ(EventsOf({Tick(34200, 0, 0, 0, kBids, kAsks),
                        Tick(34201, 0, 0, 0, {{100000, 1000}, {99900, 2500}, {99800, 3000}},
                             {{100100, 700}, {100200, 2000}})}),
              (std::vector<CancelEvent>{{34201, 99900, 500, 'B', 2}, {34201, 100100, -300, 'S', 1}}));

    // A trade at 10.00 took the first bid; the levels below the last price that shrank were cancelled.
    EXPECT_EQ(EventsOf({Tick(34200, 0, 0, 100000, kBids, kAsks),
                        Tick(34201, 1000, 1e6, 100000, {{99900, 1500}, {99800, 3000}}, kAsks)}),
              (std::vector<CancelEvent>{{34201, 99900, -500, 'B', 1}}));

    // Limit up: no asks, and what was bought at the bid was placed again.
    EXPECT_EQ(EventsOf({Tick(34200, 0, 0, 100000, {{100000, 5000}}, {}),
                        Tick(34201, 1000, 1e6, 100000, {{100000, 5000}}, {})}),
              (std::vector<CancelEvent>{{34201, 100000, 1000, 'B', 1}}));
}

TEST(CancelStat, PricesAHiddenCancelWithoutWrapping)
{
    // 50,000 shares at 100.00 leave the book while 10,000 trade there: 40,000 were cancelled at 100.00. Their value,
    // 5e9 in units of the price, does not fit in 32 bits.
    const auto events =
        EventsOf({Tick(34200, 0, 0, 1000000, {{1000000, 50000}, {999900, 1000}}, {{1000100, 100}}),
                  Tick(34201, 10000, 1e6, 1000000, {{999900, 1000}}, {{1000100, 100}}, TimeWord::Sell)});
    EXPECT_EQ(events, (std::vector<CancelEvent>{{34201, 1000000, -40000, 'B', 0}}));
}

TEST(CancelStat, AHiddenCancelMeetsItsLevelAtEveryPrice)
{
    // The price worked out from the value comes out of binary a hair below 1.005: a cut missed the level.
    for (const std::int32_t price : {10050, 100100, 43500, 1005}) {
        const double traded = 1000, amount = PriceValue(price) * traded;
        const auto events =
            EventsOf({Tick(34200, 0, 0, price, {{price, 5000}, {price - 10, 1000}}, {{price + 10, 100}}),
                      Tick(34201, traded, amount, price, {{price - 10, 1000}}, {{price + 10, 100}}, TimeWord::Sell)});
        EXPECT_EQ(events, (std::vector<CancelEvent>{{34201, price, -4000, 'B', 0}})) << price;
    }
}

TEST(CancelStat, SumsEachMinuteAsTicksArrive)
{
    CCancelStat stat;
    const stock_hq quote = Stock();
    const std::vector ticks{Tick(34200, 0, 0, 0, kBids, kAsks),
                            Tick(34230, 0, 0, 0, {{100000, 1200}, {99900, 2000}, {99800, 3000}}, kAsks),
                            Tick(34290, 0, 0, 0, {{100000, 1200}, {99900, 2000}, {99800, 2000}}, kAsks),
                            Tick(46810, 0, 0, 0, {{100000, 1200}, {99900, 2000}, {99800, 2600}}, kAsks)};
    stat.Process(quote, std::span(ticks).first(2), true);
    stat.Process(quote, std::span(ticks).subspan(2), false);
    EXPECT_EQ(stat.Events().size(), 3u);
    // The first five buckets are the call auction from 9:25; the morning runs to 11:30, the afternoon from 13:00.
    const auto& minutes = stat.Minutes();
    ASSERT_EQ(minutes.size(), 5u + 121u + 1u);
    EXPECT_EQ(minutes[5].start, 34200);
    EXPECT_EQ(minutes[5].newBuy, 200);
    EXPECT_EQ(minutes[6].cancelledBuy, -1000);
    EXPECT_EQ(minutes.back().start, 46800);
    EXPECT_EQ(minutes.back().newBuy, 600);
    EXPECT_EQ(stat.ClosedMinutes(), 126);
}

class CancelListWindow : public test::UiTest {
protected:
    /// The list of `ticks` of the fixture's stock, shown and filled.
    auto ShowList(const std::vector<VQTickData_Packet>& ticks, CancelColors* colors = nullptr)
    {
        test::DetailFeed::Install();
        auto window = MakeWnd<CVQWndCancelList>();
        window->Create("新单撤单", &Host(), 23, {0, 0, 300, 300});
        if (colors)
            window->SetListSet(nullptr, colors);
        window->SetCancelStat(&m_quote, ticks);
        window->ShowWindow();
        window->TimerReflash();
        Pump();
        return window;
    }

private:
    stock_hq m_quote = Stock();
};

TEST_F(CancelListWindow, ListsTheEventsAndDrawsTheirMarks)
{
    const std::vector ticks{Tick(34200, 0, 0, 0, kBids, kAsks),
                            Tick(34201, 0, 0, 0, {{100000, 1500}, {99900, 2500}, {99800, 3000}}, kAsks)};
    CancelColors colors;
    colors.penWidths = {0, 12, 1, 1};
    auto window = ShowList(ticks, &colors);
    EXPECT_EQ(window->GetRecordCount(), 2);
    EXPECT_TRUE(Shows(*window, "9:30:01"));
    EXPECT_TRUE(Shows(*window, "B(2)"));
    EXPECT_EQ(window->GetCursorLine(), 1);

    CDC dc(*window);
    dc.FillSolidRect({0, 0, 300, 100}, 0);
    window->DrawCancelMarks(dc, false, {0, 0, 300, 100}, {}, 0, 0, 0, 2.0f);
    EXPECT_GT(CountPixels(*window, colors.marks[CancelColors::NewBuy], {0, 20, 300, 100}), 0);
    EXPECT_TRUE(Shows(*window, "新买:10"));
}

TEST_F(CancelListWindow, DockedAsWideAsItsColumnsItNeedsNoScrollingSideways)
{
    // The book's best bid comes and goes: an event each second, more than the list shows at once.
    const Levels fewer(kBids.begin() + 1, kBids.end());
    std::vector ticks{Tick(34200, 0, 0, 0, kBids, kAsks)};
    for (int second = 1; second < 60; ++second)
        ticks.push_back(Tick(34200 + second, 0, 0, 0, second % 2 ? fewer : kBids, kAsks));
    auto window = ShowList(ticks);
    const int least = window->GetLeastSize().cx;
    window->MoveWindow({0, 0, least, 300});
    Pump();
    EXPECT_FALSE(window->GetHScrollBar().IsWindowVisible());
    window->MoveWindow({0, 0, least - 20, 300});
    Pump();
    EXPECT_TRUE(window->GetHScrollBar().IsWindowVisible()) << "no wider than it must be";
}

TEST_F(CancelListWindow, DrawsTheMarksOfEachTickAndTheTotalsAtTheLast)
{
    const std::vector ticks{Tick(34200, 0, 0, 0, kBids, kAsks),
                            Tick(34201, 0, 0, 0, {{100000, 1500}, {99900, 2500}, {99800, 3000}}, kAsks)};
    CancelColors colors;
    auto window = ShowList(ticks, &colors);

    CDC dc(*window);
    dc.FillSolidRect({0, 0, 300, 100}, 0);
    window->DrawCancelMarks(dc, true, {0, 0, 300, 100}, ticks, 0, 2, 0, 40.0f);
    EXPECT_GT(CountPixels(*window, colors.marks[CancelColors::NewBuy], {60, 20, 100, 100}), 0) << "at the second tick";
    EXPECT_EQ(CountPixels(*window, colors.marks[CancelColors::NewBuy], {100, 20, 300, 100}), 0);
    EXPECT_TRUE(Shows(*window, "新买:10"));
}

TEST_F(CancelListWindow, FollowsTheCursorOfTheChart)
{
    const std::vector ticks{Tick(34200, 0, 0, 0, kBids, kAsks),
                            Tick(34230, 0, 0, 0, {{100000, 1200}, {99900, 2000}, {99800, 3000}}, kAsks),
                            Tick(34290, 0, 0, 0, {{100000, 1200}, {99900, 2000}, {99800, 2000}}, kAsks),
                            Tick(34350, 0, 0, 0, {{100000, 1200}, {99900, 2500}, {99800, 2000}}, kAsks)};
    auto window = ShowList(ticks);
    ASSERT_EQ(window->GetRecordCount(), 3);
    window->SetCursorOrder(34290);
    EXPECT_EQ(window->GetCursorLine(), 1);
    window->SetCursorOrder(34350);
    EXPECT_EQ(window->GetCursorLine(), 2);
}

}  // namespace
}  // namespace tt::charts
