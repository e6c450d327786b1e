// The frame's history of modes, for its back and forward buttons.

#include "quotes/hongkong/ModeHistory.h"

#include <gtest/gtest.h>

namespace tt::quotes::hongkong {
namespace {

// Pins down how a history of display modes moves as modes are recorded and as back and forward are
// used. The tests start from the mode below, then read the position, the numbered entries or the
// mode a step returns. Entries count from 1, and a step with nowhere to go returns nullopt.
constexpr int kFirst = 600;

TEST(ModeHistoryTest, TheSameModeTwiceIsOneEntry)
{
    ModeHistory history(kFirst);
    history.Record(600);
    EXPECT_EQ(history.Position(), 1);
    history.Record(602);
    history.Record(602);
    EXPECT_EQ(history.Position(), 2);
    EXPECT_EQ(history.Entry(2), 602);
}

TEST(ModeHistoryTest, BackAndForwardWalkTheEntries)
{
    ModeHistory history(kFirst);
    history.Record(602);
    history.Record(90);
    EXPECT_EQ(history.Back(), 602);
    EXPECT_EQ(history.Back(), 600);
    // Three entries and two steps back end at position 0, below entry 1, although the mode shown
    // is that entry's 600.
    EXPECT_EQ(history.Position(), 0);
    EXPECT_EQ(history.Back(), std::nullopt);
    // After two steps back the first step forward shows the second entry.
    EXPECT_EQ(history.Forward(), 602);
    EXPECT_EQ(history.Forward(), 90);
    EXPECT_EQ(history.Forward(), std::nullopt);
}

TEST(ModeHistoryTest, BackFromTheFirstEntryShowsTheFirstModeAndStops)
{
    ModeHistory history(kFirst);
    EXPECT_EQ(history.Back(), kFirst);
    EXPECT_EQ(history.Position(), -1);
    EXPECT_EQ(history.Back(), std::nullopt);
    // Nothing lies ahead of a history of one entry.
    EXPECT_EQ(history.Forward(), std::nullopt);
}

TEST(ModeHistoryTest, ANewModeAfterGoingBackReplacesWhatLayAhead)
{
    ModeHistory history(kFirst);
    history.Record(602);
    history.Record(90);
    history.Back();
    history.Back();
    history.Record(611);
    // The position was 0 after the two steps back, so the new mode takes entry 1 in place of 600.
    EXPECT_EQ(history.Position(), 1);
    EXPECT_EQ(history.Entry(1), 611);
}

TEST(ModeHistoryTest, TheThirtyThirdModeDropsTheOldest)
{
    ModeHistory history(kFirst);
    // Starts at 1 because the constructor supplied 600: modes 600 to 631 fill the 32 entries
    // exactly.
    for (int mode = 1; mode < ModeHistory::kCapacity; ++mode)
        history.Record(600 + mode);
    EXPECT_EQ(history.Position(), ModeHistory::kCapacity);
    EXPECT_EQ(history.Entry(1), 600);
    history.Record(700);
    EXPECT_EQ(history.Position(), ModeHistory::kCapacity);
    EXPECT_EQ(history.Entry(1), 601);
    EXPECT_EQ(history.Entry(ModeHistory::kCapacity), 700);
    // 631 has moved down to entry 31, right behind 700.
    EXPECT_EQ(history.Back(), 631);
}

}  // namespace
}  // namespace tt::quotes::hongkong
