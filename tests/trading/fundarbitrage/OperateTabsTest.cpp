// The pane that makes positions, as one of the users of the ETF groups' registry, whose last user stops its refresh.

#include "trading/arbitrage/fundarbitrage/OperateTabs.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/fundarbitrage/Manager.h"
#include "trading/core/fundgroups/api/FundGroups.h"

namespace tt::trading::fundarbitrage {
namespace {

class OperatePane : public test::TradingTest {};

TEST_F(OperatePane, UsesTheEtfGroupsOnlyWhileItIsThere)
{
    fundgroups::CFundGroupsMgr& groups = *fundgroups::CFundGroupsMgr::GetInstance();
    const int before = groups.Users();
    CVQWnd_OperateTabs pane;
    ASSERT_TRUE(pane.Create("", &Host(), 1));
    EXPECT_EQ(groups.Users(), before + 1);
    pane.DestroyWindow();
    EXPECT_EQ(groups.Users(), before);
}

TEST_F(OperatePane, TheStepPaneWithoutAPositionShowsWhereTheStepsAndTheSummaryGoButNoFigures)
{
    ASSERT_FALSE(TLMgr::GetInstance().GetCurTLHead());
    CVQWnd_ETFStepInfo steps;
    ASSERT_TRUE(steps.Create(&Host(), {0, 0, 260, 640}));
    Pump();
    EXPECT_THAT(Texts(steps), testing::IsEmpty());
    // Down the middle: the frame at the top, a line over each of the three steps and over the summary, the frame at
    // the foot.
    const int x = steps.GetClientRect().CenterPoint().x;
    int lines = 0;
    for (int y = 0; y < steps.GetClientRect().bottom; ++y)
        lines += Pixel(steps, {x, y}) == TradeColor::Frame;
    EXPECT_EQ(lines, 6);
}

}  // namespace
}  // namespace tt::trading::fundarbitrage
