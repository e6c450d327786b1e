// The broker ranking as a dock view of its own: it follows the broker index only while it is shown.

#include "quotes/hongkong/SingleViews.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "quotes/hongkong/Resource.h"
#include "quotes/hongkong/lists/GuideViews.h"
#include "quotes/hub/api/HongKongTables.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::quotes::hongkong {
namespace {

// The module's own resource is loaded along with the plugins, and the tests ask for its views by
// id instead of loading a host view.
class SingleViewsTest : public test::UiTest {
protected:
    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "AnalysisCharts"}, .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(SingleViewsTest, HidingTheRankingEndsItsSubscription)
{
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
    // The view object outlives being hidden, so the request is read through the same pointer: it
    // must be back at kNoRequest, and another must be there once the view is shown again.
    EXPECT_EQ(view->Window().IndexRequest(), kNoRequest);
    ActiveVQView(DeskView::HotBrokers);
    Pump();
    EXPECT_NE(view->Window().IndexRequest(), kNoRequest);
}

TEST_F(SingleViewsTest, TheTrackingViewFollowsTheSeatItIsGiven)
{
    ASSERT_TRUE(WaitUntil([] { return !GetHKBrokerTable().empty(); }));
    auto* view = dynamic_cast<CHKBrokerDebugView*>(ActiveVQView(DeskView::BrokerTracking));
    ASSERT_TRUE(view);
    Pump();
    // A copy with its own terminator, since the view of a code need not end in one and the command
    // is given a bare C string.
    const std::string seat(GetHKBrokerTable().front().code.view());
    view->OnVQProcessor(BrokerCmd::TrackSeat, seat.c_str());
    ASSERT_TRUE(WaitUntil([&] { return !view->Window().TrackedSeats().empty(); }));
    Press(VK_ESCAPE);
    EXPECT_FALSE(view->IsWindowVisible());
}

TEST_F(SingleViewsTest, TheWarrantViewsRiseColourReachesEveryPriceOfItsLists)
{
    auto* view = dynamic_cast<CVQHKWarrantView*>(ActiveVQView(DeskView::WarrantGuide));
    ASSERT_TRUE(view);
    PropertyPages pages;
    ASSERT_TRUE(view->OnSetPropertyInfo(pages));
    std::vector<std::string> captions;
    for (const PropertyPage& page : pages.pages)
        captions.push_back(page.caption);
    // Asserted rather than expected, because the search below takes page 1 to be the colours.
    ASSERT_EQ(captions, (std::vector<std::string>{"报价列表", "报价颜色", "滚动条", "标签"}));

    PropertyCell* rise = nullptr;
    for (PropertyRow& row : pages.pages[1].groups.front().rows)
        if (row.cells.size() > 1 && row.cells[0].label == "上涨色")
            rise = &row.cells[1];
    ASSERT_TRUE(rise);
    rise->number.Set(0x123456);
    // The number is stored first and announced second, so that the callback finds the new colour.
    rise->changed();
    const charts::FieldColors& shown = view->Guide().FieldColorsShown();
    // One edit has to reach several fields: Change and Last both take the new colour as their
    // first foreground, while Code must not.
    EXPECT_EQ(shown.Of(Field::Change).crFore[0], 0x123456u);
    EXPECT_EQ(shown.Of(Field::Last).crFore[0], 0x123456u);
    EXPECT_NE(shown.Of(Field::Code).crFore[0], 0x123456u) << "a code is no price";
}

}  // namespace
}  // namespace tt::quotes::hongkong
