// The floating monitor: its securities, its size and its settings file.

#include "quotes/hongkong/panels/FloatMonitor.h"
#include "frameworkapi/ui/Desktop.h"
#include "support/ui/UiTest.h"

namespace tt::quotes::hongkong {
namespace {

// Opens the floating monitor, drags it as a user would and checks its place, width and securities.
// What it should remember is tested by destroying one monitor and opening another within the same
// test. The point given to Open or FollowDesk places the window only until the user has dragged
// it; from then on the user's place wins, corrected only to keep it on the screen.
class FloatMonitorTest : public test::UiTest {
protected:
    OwnedWnd<CWndHKFloatMonitor> Open(CPoint firstPlace = {16, 80})
    {
        auto monitor = MakeWnd<CWndHKFloatMonitor>();
        EXPECT_TRUE(monitor->CreateFloat(&Host(), firstPlace));
        monitor->ShowWindow();
        Pump();
        return monitor;
    }
};

TEST_F(FloatMonitorTest, StartsWithTheIndexAndAddsEachSecurityOnce)
{
    auto monitor = Open();
    ASSERT_EQ(monitor->Codes().size(), 1u);
    EXPECT_EQ(monitor->Codes()[0].code.view(), "299001");
    EXPECT_EQ(monitor->GetRectInParent().Height(), CWndHKFloatMonitor::kStripHeight);
    monitor->AddCode("00700", "HK");
    monitor->AddCode("00700", "HK");
    monitor->AddCode("299001", "HK");
    // The second "00700" and the index that was there from the start are ignored: 1 + 1 = 2.
    EXPECT_EQ(monitor->Codes().size(), 2u);

    // The list and the place where the user dragged it come back with the next monitor.
    monitor->MoveWindow(CRect::At({30, 50}, {300, CWndHKFloatMonitor::kStripHeight}));
    // Drag points are relative to the window. Moving its mark by (10, 10) takes the window from
    // (30, 50) to (40, 60).
    Drag(*monitor, {15, 10}, {25, 20});
    // The first monitor has to be gone before the next one opens and reads what it left.
    monitor.reset();
    auto again = Open();
    ASSERT_EQ(again->Codes().size(), 2u);
    EXPECT_EQ(again->Codes()[1].code.view(), "00700");
    EXPECT_EQ(again->GetRectInParent().TopLeft(), (CPoint{40, 60}));
    EXPECT_EQ(again->GetRectInParent().Width(), 300);
}

TEST_F(FloatMonitorTest, UntilTheUserMovesItItComesUpAtItsFirstPlaceOnTheScreenAsItIs)
{
    // The first place follows the desk's tool bar, which lies elsewhere on a screen of another size.
    auto monitor = Open({16, 80});
    monitor->AddCode("00700", "HK");
    monitor.reset();
    auto larger = Open({500, 90});
    // The list was kept but not the place, since nobody dragged the window: the new first place
    // applies.
    EXPECT_EQ(larger->GetRectInParent().TopLeft(), (CPoint{500, 90}));
    EXPECT_EQ(larger->Codes().size(), 2u);

    Drag(*larger, {15, 10}, {35, 30});
    larger.reset();
    // The drag by (20, 20) from (500, 90) gives (520, 110), and the first place passed here no
    // longer counts.
    EXPECT_EQ(Open({16, 80})->GetRectInParent().TopLeft(), (CPoint{520, 110})) << "the user's place is kept";
}

TEST_F(FloatMonitorTest, APlaceLeftOffTheScreenComesBackOntoIt)
{
    const CRect screen = GetWorkArea();
    // As a larger screen, or one that is gone, left it: right of this screen's edge, and below its bottom.
    for (const CPoint left : {CPoint{screen.right + 400, 60}, CPoint{40, screen.bottom + 300}}) {
        auto monitor = Open();
        monitor->MoveWindow(CRect::At(left, {300, CWndHKFloatMonitor::kStripHeight}));
        // One pixel is enough to make this the user's place. Without the drag the next monitor
        // would open at its first place and the test would show nothing.
        Drag(*monitor, {15, 10}, {16, 10});
        monitor.reset();
        auto again = Open();
        const CRect shown = again->GetRectInParent();
        // The window is pushed back whole, not narrowed to fit.
        EXPECT_EQ(shown.Width(), 300);
        EXPECT_GE(shown.left, screen.left);
        EXPECT_LE(shown.right, screen.right) << "left at " << left.x << "," << left.y;
        EXPECT_LE(shown.bottom, screen.bottom) << "left at " << left.x << "," << left.y;
    }
}

TEST_F(FloatMonitorTest, ItsEdgesResizeItButNotBelowTheNarrowest)
{
    auto monitor = Open();
    monitor->MoveWindow(CRect::At({100, 100}, {240, CWndHKFloatMonitor::kStripHeight}));
    // In a window 240 wide, x = 239 is the last column, the right edge; 60 pixels further make it
    // 300.
    Drag(*monitor, {239, 10}, {299, 10});
    EXPECT_EQ(monitor->GetRectInParent().Width(), 300);
    // The left edge would move 249 pixels to the right and leave only 51 of the 300.
    Drag(*monitor, {1, 10}, {250, 10});
    EXPECT_GE(monitor->GetRectInParent().Width(), CWndHKFloatMonitor::kNarrowest) << "too narrow a drag is passed over";
    Drag(*monitor, {15, 10}, {35, 30});
    EXPECT_EQ(monitor->GetRectInParent().top, 120) << "dragged by its mark";
}

TEST_F(FloatMonitorTest, FollowsTheDeskUntilTheUserPlacesItAndStaysOnTheScreen)
{
    auto monitor = Open({500, 90});
    monitor->FollowDesk({200, 70});
    EXPECT_EQ(monitor->GetRectInParent().TopLeft(), (CPoint{200, 70}));

    Drag(*monitor, {15, 10}, {35, 30});
    monitor->FollowDesk({16, 80});
    // (200, 70) plus the drag of (20, 20); the desk's new point is ignored.
    EXPECT_EQ(monitor->GetRectInParent().TopLeft(), (CPoint{220, 90})) << "the user's place is kept";
    const CRect screen = GetWorkArea();
    monitor->MoveWindow(CRect::At({screen.right + 400, 60}, {300, CWndHKFloatMonitor::kStripHeight}));
    // Even with a place of the user's, this call still has work to do: it brings a window beyond
    // the right edge back onto the screen.
    monitor->FollowDesk({16, 80});
    EXPECT_LE(monitor->GetRectInParent().right, screen.right);
}

}  // namespace
}  // namespace tt::quotes::hongkong
