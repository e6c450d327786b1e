#include "charts/analysis/api/StepList.h"
#include "frameworkapi/ui/Application.h"
#include "harness/Bench.h"
#include "harness/Painting.h"
#include "support/detail/DetailFeed.h"

namespace tt::charts {
namespace {

constexpr int kBusyDay = 200'000, kQuietDay = 2'000;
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
        return {.timeWord = static_cast<std::uint32_t>(34200 + index / 20),
                .price = 100000 + index % 50 * 10,
                .volume = static_cast<std::uint32_t>(100 * (1 + index % 300)),
                .direction = static_cast<std::uint8_t>(1 + index % 2)};
    }

    /// One more trade arrives, and the list takes it up and paints.
    void Refresh()
    {
        feed.steps.swap(steps);
        quote.stepCount = static_cast<int>(feed.steps.size());
        list->TimerReflash();
        list->UpdateWindow();
        feed.steps.swap(steps);
    }

    void OneMoreTrade()
    {
        steps.push_back(NextTrade(static_cast<int>(steps.size())));
        Refresh();
    }

    test::DetailFeed& feed;
    std::vector<VQStepData_Packet> steps;
    stock_hq quote;
    VQStepListSet set;
    OwnedWnd<CVQWndStepList> list;
};

const bench::Benchmark ticksGrowth("ticks-growth", [] {
    const bench::WindowApplication application;
    test::DetailFeed& feed = test::DetailFeed::Install();
    CWnd screen;
    screen.Create(nullptr, kScreen, WS_POPUP | WS_VISIBLE);
    FollowedDay busy(feed, screen, 7, kBusyDay);
    FollowedDay quiet(feed, screen, 8, kQuietDay);
    PumpMessages();
    return bench::Compare([&] { busy.OneMoreTrade(); }, [&] { quiet.OneMoreTrade(); });
});

}  // namespace
}  // namespace tt::charts
