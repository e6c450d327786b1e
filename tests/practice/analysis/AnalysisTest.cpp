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

}  // namespace
}  // namespace tt::formula::server
