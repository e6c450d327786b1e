// A board of any height shows whole rows: the book first, then the queues, the figures and the trades.

#include "quotes/watchboard/BoardLayout.h"

#include <gtest/gtest.h>

namespace tt::quotes::watchboard {
namespace {

constexpr int kLine = 17;
constexpr int kWidth = 220;

struct Case {
    int height;
    int depth;
    int levels;
    bool beyondRows;
    bool queues;
    bool trades;
};

TEST(BoardLayout, ALowBoardShowsWholeRowsOfItsBook)
{
    const Case cases[] = {
        {900, 10, 10, true, true, true},  // room for everything
        {720, 10, 10, true, true, false},   {420, 10, 10, true, false, false},
        {390, 10, 10, false, false, false},  // too low for the rows beyond the ten levels
        {300, 10, 8, false, false, false},  {300, 5, 5, false, true, false},
        {40, 10, 0, false, false, false},   {30, 5, 0, false, false, false},
    };
    for (const Case& c : cases) {
        const CRect client{0, 0, kWidth, c.height};
        const BoardLayout layout = PlaceBoardAreas(client, kLine, c.depth, true);
        const std::string where = "height " + std::to_string(c.height) + ", depth " + std::to_string(c.depth);
        EXPECT_EQ(layout.levels, c.levels) << where;
        EXPECT_EQ(layout.beyondRows, c.beyondRows) << where;
        const int bookRows = 2 * layout.levels + (layout.beyondRows ? 2 : 0);
        EXPECT_GE(layout.book.Height(), bookRows * kLine) << where;
        EXPECT_EQ(layout.book.bottom, client.bottom) << where;
        EXPECT_GE(layout.book.top, layout.title.bottom) << where << ": the book stays under the title";
        EXPECT_EQ(layout.queues.Height() >= 2 * kLine, c.queues) << where;
        EXPECT_EQ(layout.trades.Height() >= kLine, c.trades) << where;
        // The areas follow one another from the title down, without overlapping.
        EXPECT_LE(layout.figures.bottom, layout.trades.top) << where;
        EXPECT_LE(layout.trades.bottom, layout.queues.top) << where;
        EXPECT_LE(layout.queues.bottom, layout.book.top) << where;
    }
}

TEST(BoardLayout, TheQueuesKeepTheirLinesAndLeaveTheRestToTheTrades)
{
    const BoardLayout tall = PlaceBoardAreas({0, 0, kWidth, 1000}, kLine, 10, true);
    EXPECT_EQ(tall.queues.Height(), 15 * kLine);
    EXPECT_EQ(tall.figures.Height(), 10 * kLine + 2);
    EXPECT_EQ(tall.trades.bottom, tall.queues.top);
    EXPECT_GT(tall.trades.Height(), 5 * kLine);
    // Without the figures the trades begin under the title.
    const BoardLayout bare = PlaceBoardAreas({0, 0, kWidth, 1000}, kLine, 10, false);
    EXPECT_TRUE(bare.figures.IsRectEmpty());
    EXPECT_EQ(bare.trades.top, bare.title.bottom);
}

}  // namespace
}  // namespace tt::quotes::watchboard
