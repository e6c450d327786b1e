// What the plug-in says of itself: its resource, its name for the trade channel, and its one command.

#include "support/trading/DeskPlugin.h"
#include "trading/accounts/groupaccounts/api/GroupAccounts.h"

#include <gtest/gtest.h>

namespace tt::trading::groupaccounts {
namespace {

TEST(GroupAccountsPlugin, NamesItsModuleToTheTradeChannelWhenADocumentOpens)
{
    const test::DeskPlugin plugin = test::LoadDeskPlugin();
    EXPECT_EQ(plugin.name, "VQKVSGroupAccounts");
    EXPECT_EQ(plugin.modulesTold, (std::vector<std::pair<int, std::string>>{{kViewId, "多账户交易"}}));
    EXPECT_EQ(kViewId, 4621);
    EXPECT_EQ(plugin.answer.Int(), 0) << "a command other than its close-out";
}

}  // namespace
}  // namespace tt::trading::groupaccounts
