/*
 * Exercises pop tips in a running sample terminal: a tip is asked for over a spot of the list
 * panel, timers are stepped by hand, and the tip is looked up by its id 201 to see whether it is
 * open. The tests share one opening helper, which must move the pointer, ask, then step the
 * timers, because a tip appears only after a wait. Clicked links come back through the panel's
 * recorded commands.
 */
#include "frameworkapi/framework/PopTip.h"
#include "SampleTerminal.h"

#include <gmock/gmock.h>

namespace tt::test {
namespace {

class PopTips : public SampleTerminal {
protected:
    // Each link pairs its text with the command number that the owner receives, so clicking the
    // first one reports 1000.
    static PopTip HeaderTip()
    {
        return {.id = 201,
                .heading = "涨幅%",
                .text = "点击排序\n拖动改变位置",
                .links = {{"修改表头定义", 1000}, {"显示板块标示", 1002, true}}};
    }

    /// Opens the tip over a spot of the list and lets it appear.
    CWnd* OpenOver(Panel& list, const CRect& spot)
    {
        MoveMouse(list, spot.CenterPoint());
        ShowVQPopTip(list, list.ClientToScreen(spot.CenterPoint()), spot, HeaderTip());
        EXPECT_EQ(GetVQPopTip(201), nullptr) << "a tip waits for the pointer to rest";
        StepTimers(500);
        return GetVQPopTip(201);
    }

    Panel& List() { return *Chart().Window(kList); }
    const CRect spot{10, 10, 90, 30};
};

TEST_F(PopTips, ATipShowsTheCallersTextAndItsLinksReachTheOwner)
{
    CWnd* tip = OpenOver(List(), spot);
    ASSERT_NE(tip, nullptr);
    for (const char* text : {"涨幅%", "点击排序", "拖动改变位置", "修改表头定义", "显示板块标示"})
        EXPECT_TRUE(Shows(*tip, text)) << text;
    // The tip must not cover the pointer, here at (50, 20) in the list, the centre of the spot.
    EXPECT_FALSE(tip->GetRectInParent().PtInRect(List().ClientToScreen(spot.CenterPoint())));

    ClickText(*tip, "修改表头定义");
    EXPECT_THAT(List().tipCommands, testing::ElementsAre(1000));
    EXPECT_EQ(GetVQPopTip(201), nullptr);
}

TEST_F(PopTips, ATipStaysWhileThePointerIsOnItOrItsSpotAndClosesOtherwise)
{
    CWnd* tip = OpenOver(List(), spot);
    ASSERT_NE(tip, nullptr);
    MoveMouse(*tip, {4, 4});
    StepTimers(300);
    EXPECT_EQ(GetVQPopTip(201), tip);
    // (200, 200) lies outside the spot, which ends at (90, 30), and off the tip, so neither keeps
    // it open.
    MoveMouse(List(), {200, 200});
    StepTimers(300);
    EXPECT_EQ(GetVQPopTip(201), nullptr);

    // Asked for again while open, it is refilled at once; hidden by its id, or with its owner, it goes.
    ASSERT_NE(OpenOver(List(), spot), nullptr);
    // No timers are stepped before the next check, so a refill that waited like a first showing
    // would fail here.
    ShowVQPopTip(List(), List().ClientToScreen({40, 20}), spot, {.id = 201, .text = "换手率"});
    ASSERT_NE(GetVQPopTip(201), nullptr);
    EXPECT_TRUE(Shows(*GetVQPopTip(201), "换手率"));
    HideVQPopTip(202);
    EXPECT_NE(GetVQPopTip(201), nullptr);
    // The tip belongs to the list, so hiding with the board as owner must leave it open.
    HideVQPopTip(-1, Chart().Window(kBoard));
    EXPECT_NE(GetVQPopTip(201), nullptr);
    HideVQPopTip(201, &List());
    EXPECT_EQ(GetVQPopTip(201), nullptr);

    ASSERT_NE(OpenOver(List(), spot), nullptr);
    List().Show(false);
    StepTimers(300);
    EXPECT_EQ(GetVQPopTip(201), nullptr);
}

TEST_F(PopTips, ATipThatHasNotAppearedYetIsCancelledByHiding)
{
    MoveMouse(List(), spot.CenterPoint());
    ShowVQPopTip(List(), List().ClientToScreen(spot.CenterPoint()), spot, HeaderTip());
    HideVQPopTip(201);
    // This is the same wait that opens a tip in the helper, so finding none afterwards shows that
    // hiding cancelled it.
    StepTimers(500);
    EXPECT_EQ(GetVQPopTip(201), nullptr);
}

}  // namespace
}  // namespace tt::test
