// What the desk's plug-in says of itself: its resource, and its name for the trade channel.

#include "support/trading/DeskPlugin.h"
#include "trading/pairs/pairdesk/api/PairDesk.h"

#include <gtest/gtest.h>

namespace tt::trading::pairs {
namespace {

TEST(PairDeskPlugin, NamesItsModuleToTheTradeChannelWhenADocumentOpens)
{
    test::ExpectDeskPlugin("PairDesk", kViewId, "期现配对");
    EXPECT_EQ(kViewId, 4607);
}

}  // namespace
}  // namespace tt::trading::pairs
