// The broker ranking as a dock view of its own: it follows the broker index only while it is shown.

#include "quotes/hongkong/SingleViews.h"
#include "quotes/hongkong/Resource.h"
#include "quotes/hub/api/HongKongTables.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::quotes::hongkong {
namespace {

class SingleViewsTest : public test::UiTest {};

TEST_F(SingleViewsTest, HidingTheRankingEndsItsSubscription)
{
    test::LiveTerminal terminal(*this,
                                {.plugins = {"QuoteHub", "AnalysisCharts"}, .ownPlugin = GetResourceClasses_DLL});
    ASSERT_TRUE(WaitUntil([] { return GetQuoteByCode("00001", "HK").has_value(); }));
    auto* view = dynamic_cast<CHKBrokerHotView*>(ActiveVQView(DeskView::HotBrokers));
    ASSERT_TRUE(view);
    Pump();
    EXPECT_NE(view->Window().IndexRequest(), kNoRequest);
    ASSERT_TRUE(WaitUntil([&] { return view->Window().SellRanking().GetRecordCount() > 0; }));
    // "复制" gives both rankings, the sell side first.
    const std::string copied = view->CopiedText();
    EXPECT_NE(copied.find("\r\n"), std::string::npos);
    HideVQView(*view);
    Pump();
    EXPECT_EQ(view->Window().IndexRequest(), kNoRequest);
    ActiveVQView(DeskView::HotBrokers);
    Pump();
    EXPECT_NE(view->Window().IndexRequest(), kNoRequest);
}

TEST_F(SingleViewsTest, TheTrackingViewFollowsTheSeatItIsGiven)
{
    test::LiveTerminal terminal(*this,
                                {.plugins = {"QuoteHub", "AnalysisCharts"}, .ownPlugin = GetResourceClasses_DLL});
    ASSERT_TRUE(WaitUntil([] { return !GetHKBrokerTable().empty(); }));
    auto* view = dynamic_cast<CHKBrokerDebugView*>(ActiveVQView(DeskView::BrokerTracking));
    ASSERT_TRUE(view);
    Pump();
    const std::string seat(GetHKBrokerTable().front().code.view());
    view->OnVQProcessor(BrokerCmd::TrackSeat, seat.c_str());
    ASSERT_TRUE(WaitUntil([&] { return !view->Window().TrackedSeats().empty(); }));
    Press(VK_ESCAPE);
    EXPECT_FALSE(view->IsWindowVisible());
}

}  // namespace
}  // namespace tt::quotes::hongkong
