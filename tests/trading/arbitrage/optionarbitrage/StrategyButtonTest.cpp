/*
 * Checks that a strategy button captures the mouse while the pointer is over it and gives the
 * capture back once the pointer has left.
 */
#include "trading/arbitrage/optionarbitrage/api/StrategyButton.h"

#include "support/ui/UiTest.h"

#include <gtest/gtest.h>

namespace tt::trading::optionarbitrage {
namespace {

class StrategyButton : public test::UiTest {};

TEST_F(StrategyButton, HoverEndsJustOutside)
{
    CStrategyBtn button;
    STRATEGYBTNINFO info{.text = "牛市价差", .id = 3, .rect = {200, 100, 270, 170}, .bitmap = std::nullopt};
    ASSERT_TRUE(button.Create(&Host(), info));
    EXPECT_EQ(button.GetWindowRect().Width(), CStrategyBtn::kSide);
    MoveMouse(button, {35, 35});
    EXPECT_TRUE(button.IsHovered());
    EXPECT_EQ(CWnd::GetCapture(), &button);
    // The rectangle is 270 - 200 = 70 pixels wide, so x = 71 is past its right edge.
    MoveMouse(button, {71, 35});
    EXPECT_FALSE(button.IsHovered());
    EXPECT_NE(CWnd::GetCapture(), &button);
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
