// The plug-in's resource: the name other plug-ins reach it by, the view that it offers, and what it tells the trade
// channel of itself as a user's document opens.

#include "trading/baskets/basketorders/api/BasketOrders.h"

#include "support/trading/PaperTrading.h"
#include "support/ui/UiTest.h"

#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/tradechannel/TradeChannel.h"

#include <gtest/gtest.h>

// Loads the plug-in through its two exported functions and checks its name, its dock view and its
// registration with a scripted trade channel. The order matters: the channel's handler is set up
// first, then the resource is initialised and the resources started, and only then is a user
// document opened, which is what triggers the registration.
extern "C" std::uint32_t GetResourceName_DLL(std::string& resourceName);
extern "C" std::uint32_t InitilizeResource_DLL();

namespace tt::trading::basketorders {
namespace {

class BasketResourceTest : public test::UiDriver, public testing::Test {
protected:
    // EXPECT is used because ASSERT macros return from the function, which a constructor does not
    // allow.
    BasketResourceTest() { EXPECT_TRUE(frame.InitilizeVQMainFrame("TradeTerm")); }
    // The destructor's body runs before members are destroyed, so the resources are released while
    // frame still exists.
    ~BasketResourceTest() override { ReleaseResources(); }

    CVQMainFrame frame;
};

TEST_F(BasketResourceTest, OffersItsFloatingViewAndNamesTheModuleToTheTradeChannel)
{
    std::string name;
    GetResourceName_DLL(name);
    EXPECT_EQ(name, "BasketOrders");

    std::vector<std::pair<int, std::string>> registered;
    // In place before the plug-in is initialised, so a registration sent too early would be
    // recorded too and fail the empty check below.
    test::ScriptedResource::Register(kTradeChannel).handlers[static_cast<std::uint32_t>(TRADECTRL_REGISTER_MODULE)] =
        [&](const ResourceCommand& command) {
            // The view id travels in wParam and the title in the buffer; the pair's std::string
            // keeps its own copy of the text.
            registered.emplace_back(command.wParam.Int(), command.buffer.As<const char*>());
            return CommandValue(1);
        };
    InitilizeResource_DLL();
    StartResources();

    const std::vector<DockViewInfo> views = GetDockViews();
    const auto view = std::ranges::find(views, kViewId, &DockViewInfo::id);
    ASSERT_NE(view, views.end());
    EXPECT_EQ(view->title, "组合交易");
    EXPECT_EQ(view->place, DockPlace::Floating);
    EXPECT_EQ(view->size, (CSize{1400, 700}));
    EXPECT_TRUE(view->listed) << "offered in the frame's view menu";
    EXPECT_FALSE(view->transient);
    // find stops at the first match, so only the count shows that the view isn't offered twice.
    EXPECT_EQ(std::ranges::count(views, kViewId, &DockViewInfo::id), 1);

    EXPECT_TRUE(registered.empty()) << "told once a document opens";
    ASSERT_TRUE(frame.OpenUserDocument({"张三"}));
    // Comparing with a one-element list also rules out a second registration.
    EXPECT_EQ(registered, (std::vector<std::pair<int, std::string>>{{kViewId, "组合交易"}}));
}

}  // namespace
}  // namespace tt::trading::basketorders
