// What the plug-in says of itself: its resource, its name for the trade channel, and its one command.

#include "support/trading/DeskPlugin.h"
#include "trading/accounts/groupaccounts/api/GroupAccounts.h"

#include <gtest/gtest.h>

namespace tt::trading::groupaccounts {
namespace {

TEST(GroupAccountsPlugin, NamesItsModuleToTheTradeChannelWhenADocumentOpens)
{
    test::ExpectDeskPlugin("VQKVSGroupAccounts", kViewId, "多账户交易");
    EXPECT_EQ(kViewId, 4621);
}

}  // namespace
}  // namespace tt::trading::groupaccounts
