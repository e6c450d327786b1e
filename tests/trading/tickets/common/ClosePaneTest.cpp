// The close pane that the desks share: where its column stands in a tall and in a low pane, and what it shows of the
// chosen position and lets close.

#include "trading/tickets/common/api/ClosePane.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>

namespace tt::trading {
namespace {

/// A desk's pane over a list that is only a window, whose chosen position the test sets.
class TestClosePane : public CVQWnd_ClosePane {
public:
    explicit TestClosePane(ClosePaneFace face) : CVQWnd_ClosePane(face) {}

    // The pane reads this through Chosen(), so a change shows only once the pane reads again, by
    // ShowChosen() or as the timers step. Empty means that no position is chosen.
    std::optional<ClosePaneChoice> chosen;
    bool closeGoesOut = true;
    // Counts each call of Close(), including those that return false, so a test can tell a click
    // that was held back from a close that did not go out.
    int closes = 0;
    CWnd positions;

    using CVQWnd_ClosePane::ShowChosen;
    using CVQWnd_ClosePane::ShowNoPosition;

private:
    // The pane gets a reference to a member of this object, not a window of its own to keep.
    CWnd& CreatePositions() override
    {
        positions.Create(this);
        return positions;
    }
    std::optional<ClosePaneChoice> Chosen() const override { return chosen; }
    bool Close() override
    {
        ++closes;
        return closeGoesOut;
    }
};

using ClosePaneWindow = test::UiTest;

TEST_F(ClosePaneWindow, TheColumnStandsBesideTheListAndALowPaneLeavesOutTheNameFirst)
{
    // The list ends 6 above the pane's bottom in each case, as 300 - 6 = 294. At 110 the name
    // gives way, at 80 the long value too, while the short value and the button stay.
    const struct {
        int height;
        bool nameShown, longShown;
        CRect list;
        int buttonTop;
    } cases[] = {
        {300, true, true, {2, 26, 738, 294}, 228},
        {110, false, true, {2, 26, 738, 104}, 80},
        {80, false, false, {2, 26, 738, 74}, 50},
    };
    for (const auto& c : cases) {
        TestClosePane pane({});
        // Values are shown in units of 10000 with two decimals: 123456 becomes 12.35 and -15000
        // becomes -1.50.
        pane.chosen = ClosePaneChoice{.name = "龙头多空", .longValue = 123456, .shortValue = -15000};
        ASSERT_TRUE(pane.Create(&Host(), {0, 0, 900, c.height}));
        Pump();
        EXPECT_EQ(pane.positions.GetRectInParent(), c.list) << c.height;
        EXPECT_EQ(Shows(pane, "龙头多空"), c.nameShown) << c.height;
        EXPECT_EQ(Shows(pane, "持多 12.35万元"), c.longShown) << c.height;
        const auto shortValue = FindText(pane, "持空 -1.50万元");
        const auto button = FindText(pane, "平仓");
        // Both are dereferenced below, so a missing text has to end the test here.
        ASSERT_TRUE(shortValue && button) << c.height;
        // The list's right edge is 738, so the column's text starts at least 8 further right.
        EXPECT_GE(shortValue->rect.left, 746) << c.height;
        EXPECT_LE(shortValue->rect.bottom, c.buttonTop) << "the market values stay above the button " << c.height;
        EXPECT_GE(button->rect.top, c.buttonTop) << c.height;
        EXPECT_LE(button->rect.bottom, c.height - 6) << c.height;
    }
}

// The steps share one pane and its running count of closes, which goes 0, 2, 3 and stays at 3, so
// their order matters.
TEST_F(ClosePaneWindow, OnlyAClosablePositionCanBeClosedAndOnlyUntilItsCloseWentOut)
{
    TestClosePane pane({.buttonWord = TradeColor::Green, .quietValues = true});
    ASSERT_TRUE(pane.Create(&Host(), {0, 0, 900, 300}));
    Pump();
    // With nothing chosen the values read zero, unlike the dashes for a chosen position whose
    // values are unknown.
    EXPECT_TRUE(Shows(pane, "持多 0.00万元") && Shows(pane, "持空 0.00万元"));
    ClickText(pane, "平仓");
    EXPECT_EQ(pane.closes, 0) << "nothing chosen, nothing to close";

    pane.chosen = ClosePaneChoice{.name = "平价套利", .longValue = 28017, .shortValue = 600, .closable = false};
    pane.ShowChosen();
    Pump();
    EXPECT_TRUE(Shows(pane, "平价套利") && Shows(pane, "持多 2.80万元") && Shows(pane, "持空 0.06万元"));
    ClickText(pane, "平仓");
    EXPECT_EQ(pane.closes, 0) << "a position that closes already";

    // Read back after a restart, before its orders of the day are taken up, its values are not known.
    pane.chosen->longValue = pane.chosen->shortValue = std::nullopt;
    pane.ShowChosen();
    Pump();
    EXPECT_TRUE(Shows(pane, "持多 -.--万元") && Shows(pane, "持空 -.--万元"));
    pane.chosen->longValue = 28017;
    pane.chosen->shortValue = 600;

    pane.chosen->closable = true;
    pane.closeGoesOut = false;
    // ShowChosen() is not called after these changes: the pane has to take them up by its own
    // timer.
    StepTimers(2000);
    Pump();
    ClickText(pane, "平仓");
    ClickText(pane, "平仓");
    EXPECT_EQ(pane.closes, 2) << "a close that did not go out leaves the button as it was";
    pane.closeGoesOut = true;
    // The first click raises the count from 2 to 3, and the second must not reach Close().
    ClickText(pane, "平仓");
    ClickText(pane, "平仓");
    EXPECT_EQ(pane.closes, 3) << "a close that went out holds the button back";

    // The position goes while it is chosen: the name stays until the last position has gone.
    pane.chosen.reset();
    StepTimers(2000);
    Pump();
    EXPECT_TRUE(Shows(pane, "平价套利") && Shows(pane, "持多 0.00万元"));
    pane.ShowNoPosition();
    Pump();
    EXPECT_FALSE(Shows(pane, "平价套利"));
    ClickText(pane, "平仓");
    EXPECT_EQ(pane.closes, 3);
}

TEST_F(ClosePaneWindow, ADeskThatOffersTheCloseUnchosenLetsItSayWhyNothingCloses)
{
    TestClosePane pane({.offeredUnchosen = true});
    // A close that went out would hold the button back and could swallow the second click, so both
    // are made to fail.
    pane.closeGoesOut = false;
    ASSERT_TRUE(pane.Create(&Host(), {0, 0, 900, 300}));
    Pump();
    ClickText(pane, "平仓");
    EXPECT_EQ(pane.closes, 1) << "before any position is chosen";
    pane.ShowNoPosition();
    Pump();
    ClickText(pane, "平仓");
    EXPECT_EQ(pane.closes, 2) << "after the last position went";
}

TEST_F(ClosePaneWindow, APaneRefreshedWhileHiddenShowsTheChosenPositionAsItShowsAgain)
{
    for (const bool refreshedHidden : {false, true}) {
        TestClosePane pane({.refreshedHidden = refreshedHidden});
        ASSERT_TRUE(pane.Create(&Host(), {0, 0, 900, 300}));
        Pump();
        pane.ShowWindow(false);
        // Set only after the pane is hidden, and without ShowChosen(), so the values can appear
        // only if the timer refreshes a hidden pane. No timer is stepped after it shows again,
        // which keeps the false case at its old values.
        pane.chosen = ClosePaneChoice{.name = "平价套利", .longValue = 28017, .shortValue = 600, .closable = true};
        StepTimers(2000);
        pane.ShowWindow(true);
        Pump();
        EXPECT_EQ(Shows(pane, "持多 2.80万元"), refreshedHidden) << refreshedHidden;
    }
}

}  // namespace
}  // namespace tt::trading
