// What the desk's plug-in says of itself: its resource, and its name for the trade channel.

#include "support/trading/DeskPlugin.h"
#include "trading/etf/etfdesk/api/EtfDesk.h"

#include <gtest/gtest.h>

namespace tt::trading::etfdesk {
namespace {

TEST(EtfDeskPlugin, NamesItsModuleToTheTradeChannelWhenADocumentOpens)
{
    test::ExpectDeskPlugin("EtfDesk", kViewId, "ETF自助交易");
    EXPECT_EQ(kViewId, 4612);
}

}  // namespace
}  // namespace tt::trading::etfdesk
