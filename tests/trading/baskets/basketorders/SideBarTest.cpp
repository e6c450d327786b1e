// The side bar's baskets are read again from the store every 30 seconds while the bar shows: the store tells of new
// figures of the user's baskets only.

#include "trading/baskets/basketorders/SideBar.h"

#include "TestDesk.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tt::trading::basketorders {
namespace {

class SideBarTest : public test::UiDriver, public testing::Test {
protected:
    bool Lists(std::string_view name)
    {
        for (int line = 0; line < bar.List().GetRecordCount(); ++line)
            if (const auto* head = bar.List().GetItemData<baskets::VQCOMBHEAD>(line); head && head->name == name)
                return true;
        return false;
    }

    TestDesk desk;
    CVQWnd_CombBuildAndDisplayMgr bar{desk.services};
};

TEST_F(SideBarTest, TheBasketsAreReadAgainEveryThirtySecondsWhileTheBarShows)
{
    ASSERT_TRUE(bar.Create({}, &Host(), 1, {0, 0, 700, 300}));
    bar.Show();
    Pump();
    // Figures as an earlier reading left them, which the store no longer holds.
    baskets::VQCOMBHEAD stale;
    stale.id = 20261231090000;
    stale.name = "旧的读数";
    bar.List().SetListData(std::vector{stale});
    StepTimers(29000);
    EXPECT_TRUE(Lists("旧的读数"));
    StepTimers(1000);
    EXPECT_FALSE(Lists("旧的读数")) << "read again from the store";

    bar.ShowWindow(false);
    bar.List().SetListData(std::vector{stale});
    StepTimers(30000);
    EXPECT_TRUE(Lists("旧的读数")) << "a hidden bar reads nothing";
}

TEST_F(SideBarTest, AtItsOpenWidthTheHeadsShowWholeInAnyHeadFont)
{
    ASSERT_TRUE(bar.Create({}, &Host(), 1, {0, 0, CVQWnd_CombBuildAndDisplayMgr::kOpenWidth, 300}));
    bar.Show();
    for (const int pixels : {12, 14, 16, 20}) {
        bar.List().m_listFont.head.size = pixels;
        bar.List().InitResoruce();
        EXPECT_THAT(CutTexts(bar.List()), testing::IsEmpty()) << pixels << " pixels";
        // The basket's name, its members and its value stand beside each other within the bar.
        for (const std::string_view head : {"组合名称", "样本", "市值(万)"}) {
            const auto shown = FindText(bar.List(), head);
            ASSERT_TRUE(shown) << head << " at " << pixels << " pixels";
            EXPECT_EQ(shown->text, head);
            EXPECT_LE(shown->rect.right, bar.List().GetClientRect().right) << head << " at " << pixels << " pixels";
        }
    }
}

}  // namespace
}  // namespace tt::trading::basketorders
