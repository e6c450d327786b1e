// What the desk's plug-in says of itself: its resource, and its name for the trade channel.

#include "support/trading/DeskPlugin.h"
#include "trading/pairs/pairdesk/api/PairDesk.h"

#include <gtest/gtest.h>

namespace tt::trading::pairs {
namespace {

TEST(PairDeskPlugin, NamesItsModuleToTheTradeChannelWhenADocumentOpens)
{
    const test::DeskPlugin plugin = test::LoadDeskPlugin();
    EXPECT_EQ(plugin.name, "PairDesk");
    EXPECT_EQ(plugin.modulesTold, (std::vector<std::pair<int, std::string>>{{kViewId, "期现配对"}}));
    EXPECT_EQ(kViewId, 4607);
    EXPECT_EQ(plugin.answer.Int(), 0) << "nobody can ask anything of the resource";
}

}  // namespace
}  // namespace tt::trading::pairs
