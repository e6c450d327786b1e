// "替代停牌" over the trade window: the window prices its legs again every 1.5 seconds while the dialog is open.

#include "trading/baskets/basketorders/ReplaceDialog.h"

#include "base/Paths.h"
#include "support/ui/UiTest.h"
#include "trading/orderpricing/api/OrderPrice.h"

#include <gtest/gtest.h>

namespace tt::trading::basketorders {
namespace {

class ReplaceDialogTest : public test::UiDriver, public testing::Test {};

TEST_F(ReplaceDialogTest, TheDialogKeepsItsOwnLegsWhileTheCallersAreBuiltAgain)
{
    CReplaceStopStockMgr store(DataRoot() / "CombStopReplace", DataRoot() / "CombSet" / "CombStopRepSet.ini");
    COMBLEG halted;
    halted.code = "600001";
    halted.name = "停牌一号";
    halted.market = "SH";
    halted.target = 100;
    halted.limitState = orderpricing::LIMIT_STATE_HALTED;
    halted.previousClose = 8;
    std::vector<COMBLEG> legs = {halted};
    bool shown = false;
    AnswerModal([&](CWnd& dialog) {
        // The window's refresh writes new legs where the old ones were.
        legs.assign(legs.size(), COMBLEG{});
        ClickText(dialog, "等权重");
        shown = Shows(dialog, "停牌一号");
    });
    EditReplacement(&Host(), store, 20261231100000, legs);
    EXPECT_TRUE(shown) << "the halted member is still offered for replacement";
}

}  // namespace
}  // namespace tt::trading::basketorders
