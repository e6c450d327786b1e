// What the desk's plug-in says of itself: its resource, and its name for the trade channel.

#include "support/trading/DeskPlugin.h"
#include "trading/etf/etfdesk/api/EtfDesk.h"

#include <gtest/gtest.h>

namespace tt::trading::etfdesk {
namespace {

TEST(EtfDeskPlugin, NamesItsModuleToTheTradeChannelWhenADocumentOpens)
{
    const test::DeskPlugin plugin = test::LoadDeskPlugin();
    EXPECT_EQ(plugin.name, "EtfDesk");
    EXPECT_EQ(plugin.modulesTold, (std::vector<std::pair<int, std::string>>{{kViewId, "ETF自助交易"}}));
    EXPECT_EQ(kViewId, 4612);
    EXPECT_EQ(plugin.answer.Int(), 0) << "nobody can ask anything of the resource";
}

}  // namespace
}  // namespace tt::trading::etfdesk
