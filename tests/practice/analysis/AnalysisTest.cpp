/*
 * Runs money-flow and indicator requests against a live terminal with a simulated market and
 * checks that the answers agree with one another. Each test starts its own terminal, sends
 * requests for one security, and lets the callbacks store the answers in locals. The answers come
 * later, so a test waits until those locals are filled before it compares them. The checks are
 * mostly sums: the days against their range, or the two parts of a day against the whole.
 */
#include "base/Clock.h"
#include "formula/api/ServerAnalysis.h"
#include "support/terminal/LiveTerminal.h"

#include <numeric>

namespace tt::formula::server {
namespace {

using PracticeAnalysis = test::UiTest;

TEST_F(PracticeAnalysis, TheIndicatorAgreesWithTheFlowOfItsDaysAndAReplacedRequestIsSilent)
{
    // The dates expected below hang on this start: 4 March 2026 is a Wednesday, so a range from
    // Monday the 2nd has three trading days.
    const test::LiveTerminal terminal(
        *this, {.plugins = {"PracticeAnalysis"}, .marketOptions = "--stocks 40 --speed 0 --start 20260304100000"});
    const Subject subject{.window = Host().GetSafeHwnd(), .security = {"SZ", "000001"}, .firstDate = 20260302};
    std::optional<MoneyFlow> flow;
    std::vector<IndicatorRow> rows;

    // The handle of this request goes into the next one, which takes its place; its callback fails
    // the test if it is ever called.
    const Handle replaced = RequestRangeFlow(kNoRequest, {subject, [](const MoneyFlow&) { ADD_FAILURE(); }});
    RequestRangeFlow(replaced, {subject, [&](const MoneyFlow& answer) { flow = answer; }});
    RequestIndicator(kNoRequest, {subject, ListIndicators().at(0).id, [&](const auto& answer) { rows = answer; }});
    // An empty vector means that no answer has come, so an answer without rows would end in a
    // timeout here.
    ASSERT_TRUE(WaitUntil([&] { return flow && !rows.empty(); }));

    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.back().date, Clock::Today());
    EXPECT_GT(flow->bought[0], 0);
    // Sizes 2 and 3 count as the main flow, bought less sold; the indicator's first value gives it
    // in units of 10,000.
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
    // The callback for the total stays empty; only the one for the days is set.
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
        // The tolerance is relative for sums above 1 and absolute below, so a size with hardly any
        // trades doesn't demand an exact match.
        EXPECT_NEAR(bought, total->bought[size], 1e-6 * std::max(1.0, bought));
    }

    // The past days are those of the market's seed: asked again, they are the same.
    byDay.days = [&](const std::vector<DayMoneyFlow>& answer) { again = answer; };
    RequestMoneyFlow(first, byDay);
    ASSERT_TRUE(WaitUntil([&] { return !again.empty(); }));
    ASSERT_EQ(again.size(), days.size());
    // The front is the oldest day, which is over, so its figures must match exactly and not just
    // within a tolerance.
    EXPECT_EQ(again.front().flow.sold, days.front().flow.sold);
}

TEST_F(PracticeAnalysis, TheDaysGoBackAsFarAsTheMarketsHistory)
{
    const test::LiveTerminal terminal(
        *this, {.plugins = {"PracticeAnalysis"}, .marketOptions = "--stocks 40 --speed 0 --start 20260304100000"});
    const Subject subject{.window = Host().GetSafeHwnd(), .security = {"SZ", "000001"}, .firstDate = 20250101};
    std::vector<DayMoneyFlow> days, recent;
    MoneyFlowRequest byDay{subject, {}};
    byDay.days = [&](const std::vector<DayMoneyFlow>& answer) { days = answer; };
    RequestMoneyFlow(kNoRequest, byDay);
    // More than a year of days takes longer to answer, hence the higher limit on the wait.
    ASSERT_TRUE(WaitUntil([&] { return !days.empty(); }, 60'000));
    // Every trading day of the span, more than half a year of them.
    EXPECT_GT(days.size(), 250u);
    // 1 January is a holiday, so the first trading day can only come after the date asked for.
    EXPECT_LE(days.front().date, 20250103);
    EXPECT_EQ(days.back().date, Clock::Today());

    // A shorter span gives the same days as the longer one.
    byDay.firstDate = 20260101;
    byDay.days = [&](const std::vector<DayMoneyFlow>& answer) { recent = answer; };
    RequestMoneyFlow(kNoRequest, byDay);
    ASSERT_TRUE(WaitUntil([&] { return !recent.empty(); }));
    const auto same = std::ranges::find(days, recent.front().date, &DayMoneyFlow::date);
    // Must stop the test on failure, as the next line dereferences the iterator.
    ASSERT_NE(same, days.end());
    EXPECT_EQ(same->flow.bought, recent.front().flow.bought);
}

/// The flow that a range request answers, once it has come.
MoneyFlow RangeFlow(test::UiTest& test, const Subject& subject)
{
    std::optional<MoneyFlow> flow;
    RequestRangeFlow(kNoRequest, {subject, [&](const MoneyFlow& answer) { flow = answer; }});
    // An ASSERT can't be used in a function that returns a value, so a timeout is recorded as a
    // failure and an empty flow goes back to the caller.
    EXPECT_TRUE(test.WaitUntil([&] { return flow.has_value(); }));
    return flow.value_or(MoneyFlow{});
}

double Traded(const MoneyFlow& flow)
{
    return std::accumulate(flow.bought.begin(), flow.bought.end(), 0.0) +
           std::accumulate(flow.sold.begin(), flow.sold.end(), 0.0);
}

TEST_F(PracticeAnalysis, ARangeOfIntradayBarsCountsWhatTradedBetweenTheirStamps)
{
    const test::LiveTerminal terminal(
        *this, {.plugins = {"PracticeAnalysis"}, .marketOptions = "--stocks 40 --speed 0 --start 20260304100000"});
    const Subject security{.window = Host().GetSafeHwnd(), .security = {"SZ", "000001"}};
    // A past day and today, each cut at a bar's stamp: the two parts add up to the whole day, and each has trades.
    for (const auto& [date, cut] : {std::pair{20260303, TimeToSeconds(133000)}, {20260304, TimeToSeconds(94500)}}) {
        SCOPED_TRACE(date);
        Subject day = security;
        day.firstDate = day.lastDate = date;
        const MoneyFlow whole = RangeFlow(*this, day);
        Subject morning = day, rest = day;
        // Both parts share one stamp, so a trade exactly on it must count in one of them and not
        // in both, or the sums below break.
        morning.untilTime = rest.afterTime = cut;
        const MoneyFlow before = RangeFlow(*this, morning), after = RangeFlow(*this, rest);
        EXPECT_GT(Traded(before), 0);
        EXPECT_GT(Traded(after), 0);
        for (std::size_t size = 0; size < 4; ++size) {
            // The added 1e-6 keeps the tolerance above zero when a size has no trades.
            EXPECT_NEAR(before.bought[size] + after.bought[size], whole.bought[size], 1e-6 * whole.bought[size] + 1e-6);
            EXPECT_NEAR(before.sold[size] + after.sold[size], whole.sold[size], 1e-6 * whole.sold[size] + 1e-6);
        }
    }

    // After the close of the day before a range, that day adds nothing: the range is the next days alone.
    Subject fromClose = security, nextDays = security;
    fromClose.firstDate = 20260302;
    // The time applies to the first date alone: a full day's seconds lie past every trade of the
    // 2nd, while the 3rd and later days count whole.
    fromClose.afterTime = SecondsPerDay;
    nextDays.firstDate = 20260303;
    EXPECT_EQ(RangeFlow(*this, fromClose).bought, RangeFlow(*this, nextDays).bought);
}

}  // namespace
}  // namespace tt::formula::server
