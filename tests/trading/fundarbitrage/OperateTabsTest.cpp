// The pane that makes positions, as one of the users of the ETF groups' registry, whose last user stops its refresh.

#include "trading/arbitrage/fundarbitrage/OperateTabs.h"
#include "support/trading/TradingTest.h"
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

}  // namespace
}  // namespace tt::trading::fundarbitrage
