#include "base/Clock.h"
#include "formula/api/ServerAnalysis.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::formula::server {
namespace {

using PracticeAnalysis = test::UiTest;

TEST_F(PracticeAnalysis, TheIndicatorAgreesWithTheFlowOfItsDaysAndAReplacedRequestIsSilent)
{
    const test::LiveTerminal terminal(
        *this, {.plugins = {"PracticeAnalysis"}, .marketOptions = "--stocks 40 --speed 0 --start 20260304100000"});
    const Subject subject{.window = Host().GetSafeHwnd(), .security = {"SZ", "000001"}, .firstDate = 20260302};
    std::optional<MoneyFlow> flow;
    std::vector<IndicatorRow> rows;

    const Handle replaced = RequestRangeFlow(kNoRequest, {subject, [](const MoneyFlow&) { ADD_FAILURE(); }});
    RequestRangeFlow(replaced, {subject, [&](const MoneyFlow& answer) { flow = answer; }});
    RequestIndicator(kNoRequest, {subject, ListIndicators().at(0).id, [&](const auto& answer) { rows = answer; }});
    ASSERT_TRUE(WaitUntil([&] { return flow && !rows.empty(); }));

    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.back().date, Clock::Today());
    EXPECT_GT(flow->bought[0], 0);
    const double mainInflow = flow->bought[2] + flow->bought[3] - flow->sold[2] - flow->sold[3];
    EXPECT_NEAR(rows[0].values[0] + rows[1].values[0] + rows[2].values[0], mainInflow / 10000, 1e-6);
}

TEST_F(PracticeAnalysis, TheDaysOfARangeComeOneByOneAndAddUpToItsTotal)
{
    const test::LiveTerminal terminal(
        *this, {.plugins = {"PracticeAnalysis"}, .marketOptions = "--stocks 40 --speed 0 --start 20260304100000"});
    const Subject subject{.window = Host().GetSafeHwnd(), .security = {"SZ", "000001"}, .firstDate = 20260225};
    std::optional<MoneyFlow> total;
    std::vector<DayMoneyFlow> days, again;
    RequestRangeFlow(kNoRequest, {subject, [&](const MoneyFlow& answer) { total = answer; }});
    MoneyFlowRequest byDay{subject, {}};
    byDay.days = [&](const std::vector<DayMoneyFlow>& answer) { days = answer; };
    const Handle first = RequestMoneyFlow(kNoRequest, byDay);
    ASSERT_TRUE(WaitUntil([&] { return total && !days.empty(); }));

    // The trading days from the first date to today, oldest first.
    ASSERT_GE(days.size(), 5u);
    EXPECT_GE(days.front().date, 20260225);
    EXPECT_EQ(days.back().date, Clock::Today());
    EXPECT_TRUE(std::ranges::is_sorted(days, {}, &DayMoneyFlow::date));
    for (std::size_t size = 0; size < 4; ++size) {
        double bought = 0;
        for (const DayMoneyFlow& day : days)
            bought += day.flow.bought[size];
        EXPECT_NEAR(bought, total->bought[size], 1e-6 * std::max(1.0, bought));
    }

    // The past days are those of the market's seed: asked again, they are the same.
    byDay.days = [&](const std::vector<DayMoneyFlow>& answer) { again = answer; };
    RequestMoneyFlow(first, byDay);
    ASSERT_TRUE(WaitUntil([&] { return !again.empty(); }));
    ASSERT_EQ(again.size(), days.size());
    EXPECT_EQ(again.front().flow.sold, days.front().flow.sold);
}

}  // namespace
}  // namespace tt::formula::server
