// The module's resource: which feed notices reach the frame, and the Hong Kong day that it opens for the user.

#include "quotes/hongkong/Resource.h"

#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/quoteengine/TradeData.h"
#include "quotes/hub/api/Upkeep.h"
#include "support/terminal/LiveTerminal.h"

#include <gtest/gtest.h>

namespace tt::quotes::hongkong {
namespace {

TEST(HongKongResourceTest, OnlyHongKongMarketsMakeANotice)
{
    struct Case {
        std::uint32_t mask;
        bool taken;
    };
    for (const Case c : {Case{0x40, true},
                         {0x200, true},
                         {1u << 23, true},
                         {0x240 | 0x3, true},
                         {0x3, false},
                         {0, false},
                         {0x20, false},
                         {0x80, false}}) {
        EXPECT_EQ(IsHongKongNotice(c.mask), c.taken) << c.mask;
    }
}

/// A terminal whose markets in use leave Hong Kong out, as one on a mainland quote server has them.
class MainlandTerminal : public test::UiTest {
protected:
    static bool HongKongInUse() { return GetEngine()->MarketSet(Market::HK).inUse != 0; }

    test::LiveTerminal terminal{
        *this,
        {.plugins = {"QuoteHub", "AnalysisCharts"}, .ownPlugin = GetResourceClasses_DLL, .markets = "SZ1;SH1;CF1;"}};
};

// The day is opened for the windows that the user may open, once the first screen has been drawn, since opening it
// rebuilds every class; a key in the moment before finds it opened all the same.
TEST_F(MainlandTerminal, TheHongKongDayIsOpenedBehindTheFirstScreenAndBeforeTheFirstKey)
{
    ASSERT_TRUE(HongKongInUse());
    const UserIdentity user = GetCurrentUser();
    terminal.Frame().CloseUserDocument();
    GetEngine()->MarketSet(Market::HK).inUse = 0;
    ASSERT_TRUE(terminal.Frame().OpenUserDocument(user));
    EXPECT_FALSE(HongKongInUse()) << "opened before the first screen";
    Press(VK_ESCAPE);
    EXPECT_TRUE(HongKongInUse());
}

}  // namespace
}  // namespace tt::quotes::hongkong
