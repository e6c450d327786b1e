/*
 * Measures whether taking up one new entry costs a list more on a busy day than on a quiet one:
 * the busy day is the timed side and the quiet day the floor. Each followed day owns its data and
 * lists, but there is a single shared feed. Before its lists read, a day is swapped into the feed,
 * and it is swapped out again afterwards, so the swaps must come in pairs. New entries are
 * announced by a notice that carries the index of the first new one.
 */
#include "charts/analysis/api/CancelList.h"
#include "charts/analysis/api/DynTickList.h"
#include "charts/analysis/api/StepList.h"
#include "frameworkapi/ui/Application.h"
#include "harness/Bench.h"
#include "harness/Painting.h"
#include "support/detail/DetailFeed.h"

namespace tt::charts {
namespace {

constexpr int kBusyDay = 200'000, kQuietDay = 2'000;
/// Quotes of the book come less often than single trades.
constexpr int kBusyTicks = 50'000, kQuietTicks = 500;
constexpr CRect kScreen{0, 0, 400, 800};

/// A list of single trades that follows a day of `held` trades.
struct FollowedDay {
    FollowedDay(test::DetailFeed& feed, CWnd& screen, StockPosition position, int held) : feed(feed)
    {
        quote.position = position;
        quote.code = "600000";
        quote.market = "SH";
        quote.lotSize = 100;
        quote.decimals = 2;
        set.showStatistics = 1;
        list = MakeWnd<CVQWndStepList>();
        list->SetStepListSet(&set);
        list->SetStockHQ(&quote);
        list->Create("逐笔成交", &screen, 19, kScreen);
        list->ShowWindow();
        steps.resize(held);
        for (int index = 0; index < held; ++index)
            steps[index] = NextTrade(index);
        Refresh();
    }

    VQStepData_Packet NextTrade(int index) const
    {
        // Twenty trades share a time. Trade 45 gets time 34202, price 100450, volume 4600 and
        // direction 2.
        return {.timeWord = static_cast<std::uint32_t>(34200 + index / 20),
                .price = 100000 + index % 50 * 10,
                .volume = static_cast<std::uint32_t>(100 * (1 + index % 300)),
                .direction = static_cast<std::uint8_t>(1 + index % 2)};
    }

    /// One more trade arrives, and the list takes it up and paints.
    void Refresh()
    {
        // A swap takes the same time for 200,000 trades as for 2,000; a copy would add the very
        // growth that is being measured.
        feed.steps.swap(steps);
        quote.stepCount = static_cast<int>(feed.steps.size());
        list->TimerReflash();
        list->UpdateWindow();
        feed.steps.swap(steps);
    }

    /// As the feed tells of it.
    void OneMoreTrade()
    {
        steps.push_back(NextTrade(static_cast<int>(steps.size())));
        feed.steps.swap(steps);
        // Counted after the swap, because steps now holds what the feed had before.
        quote.stepCount = static_cast<int>(feed.steps.size());
        const quotes::AnswerNotice notice{.first = quote.stepCount - 1};
        list->OnVQProcessor(quotes::FEED_NOTICE_PARTIAL, &notice);
        list->UpdateWindow();
        feed.steps.swap(steps);
    }

    test::DetailFeed& feed;
    std::vector<VQStepData_Packet> steps;
    stock_hq quote;
    VQStepListSet set;
    OwnedWnd<CVQWndStepList> list;
};

/// "新单撤单" and "盘口明细" following a day of `held` quotes of the book, each told of a new one as the feed tells it.
struct FollowedTicks {
    FollowedTicks(test::DetailFeed& feed, CWnd& screen, StockPosition position, int held) : feed(feed)
    {
        quote.position = position;
        quote.type = SecurityType::AShare;
        quote.code = "600000";
        quote.market = "SH";
        quote.lotSize = 100;
        quote.decimals = 2;
        quote.sessions = {.count = 2, .starts = {570, 780}, .ends = {690, 900}};
        for (int index = 0; index < held; ++index)
            ticks.push_back(NextTick(index));
        // The ticks must be in the feed before the lists are created and given the quote; Hand at
        // the end takes them out again.
        Hold();
        cancels = MakeWnd<CVQWndCancelList>();
        cancels->Create("新单撤单", &screen, 23, kScreen);
        cancels->ShowWindow();
        cancels->SetCancelStat(&quote);
        cancels->TimerReflash();
        // Read at once, because the next list may send a request of the same kind, which would
        // then be the newest.
        cancelRequest = LastRequest();
        details = MakeWnd<CVQWndDynTickList>();
        details->Create("盘口明细", &screen, 11, kScreen);
        details->ShowWindow();
        details->SetListData(&quote);
        detailRequest = LastRequest();
        Hand();
    }

    // Follows from the index alone, so a day can be lengthened at any time. Tick 12 has price
    // 100120, first bid 100110 for 400 and first ask 100130 for 200; further levels move away by
    // 10.
    VQTickData_Packet NextTick(int index) const
    {
        const std::int32_t price = 100000 + index % 50 * 10;
        VQTickData_Packet tick{.timeWord = static_cast<std::uint32_t>(34200 + index / 10),
                               .price = price,
                               .volume = 100.0 * index,
                               .amount = 10.0 * index * (index % 50)};
        for (int level = 0; level < 5; ++level) {
            tick.book.bid.prices[level] = price - 10 * (level + 1);
            tick.book.ask.prices[level] = price + 10 * (level + 1);
            tick.book.bid.volumes[level] = 100 * ((index + level) % 9 + 1);
            tick.book.ask.volumes[level] = 100 * ((index * 3 + level) % 7 + 1);
        }
        return tick;
    }

    quotes::RequestId LastRequest() const
    {
        const auto asked = std::ranges::find(feed.requests | std::views::reverse, +quotes::DATA_REQ_TODAY_TICKS);
        // The distance from the found entry to the reversed end is its position counted from 1: a
        // match in third place gives 3, and no match gives 0.
        return static_cast<quotes::RequestId>(feed.requests.rend() - asked);
    }

    /// The service holds this day's ticks, and then the other's again.
    void Hold()
    {
        feed.ticks.swap(ticks);
        quote.tickCount = static_cast<int>(feed.ticks.size());
    }
    void Hand() { feed.ticks.swap(ticks); }

    /// One more quote arrives: both lists are told, take it up and paint.
    void OneMoreTick()
    {
        ticks.push_back(NextTick(static_cast<int>(ticks.size())));
        Hold();
        const auto tell = [&](CVQSelectList& list, quotes::RequestId request) {
            // Each list is told under its own request number. The new tick is the last one, so
            // first is the count less one.
            const quotes::AnswerNotice notice{.request = request, .first = quote.tickCount - 1};
            list.OnVQProcessor(quotes::FEED_NOTICE_PARTIAL, &notice);
            list.UpdateWindow();
        };
        tell(*cancels, cancelRequest);
        tell(*details, detailRequest);
        Hand();
    }

    test::DetailFeed& feed;
    std::vector<VQTickData_Packet> ticks;
    stock_hq quote;
    OwnedWnd<CVQWndCancelList> cancels;
    OwnedWnd<CVQWndDynTickList> details;
    quotes::RequestId cancelRequest = quotes::kNoRequest, detailRequest = quotes::kNoRequest;
};

const bench::Benchmark ticksGrowth("ticks-growth", [] {
    const bench::WindowApplication application;
    test::DetailFeed& feed = test::DetailFeed::Install();
    CWnd screen;
    screen.Create(nullptr, kScreen, WS_POPUP | WS_VISIBLE);
    // All four carry the same code and market, and each has its own position, 7 to 10.
    FollowedDay busy(feed, screen, 7, kBusyDay);
    FollowedDay quiet(feed, screen, 8, kQuietDay);
    FollowedTicks busyTicks(feed, screen, 9, kBusyTicks);
    FollowedTicks quietTicks(feed, screen, 10, kQuietTicks);
    // Deals with messages left from building the windows, so that they do not fall into the timed
    // part.
    PumpMessages();
    return bench::Compare(
        [&] {
            busy.OneMoreTrade();
            busyTicks.OneMoreTick();
        },
        [&] {
            quiet.OneMoreTrade();
            quietTicks.OneMoreTick();
        });
});

}  // namespace
}  // namespace tt::charts
