/*
 * Reports positions through display_Progress and checks the text, size, bar and visibility of the
 * window that it puts in the middle of the work area.
 */
#include "formula/api/Progress.h"

#include "support/ui/UiTest.h"

namespace tt::formula {
namespace {

using Progress = test::UiTest;

TEST_F(Progress, ShowsHowFarAJobIsAndHidesAtItsEnd)
{
    display_Progress("正在导入日线数据", 50, 100);
    const CWnd* window = CWnd::WindowFromPoint(GetWorkArea().CenterPoint());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetWindowText(), "请稍侯...");
    EXPECT_EQ(window->GetClientRect().Size(), (CSize{330, 66}));
    EXPECT_TRUE(Shows(*window, "正在导入日线数据") && Shows(*window, "50%"));
    // Half of the 330 pixels is 165, so at 50 of 100 the pixel at 160 is filled and the one at 170
    // is not.
    EXPECT_EQ(Pixel(*window, {160, 20}), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(*window, {170, 20}), RGB(200, 200, 200));

    display_Progress("", 100, 100);
    EXPECT_FALSE(window->IsWindowVisible());
    display_Progress("", 1, 4);
    EXPECT_TRUE(Shows(*window, "25%"));
    display_Progress("", 0, -1);
    EXPECT_FALSE(window->IsWindowVisible());
}

}  // namespace
}  // namespace tt::formula
