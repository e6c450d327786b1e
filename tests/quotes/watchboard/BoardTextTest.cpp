// The texts and choices of a board that depend on data: its caption, its formats and its book mode.

#include "quotes/watchboard/BoardText.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "quotes/watchboard/Resource.h"
#include "quotes/watchboard/TradeTail.h"

#include <gtest/gtest.h>

namespace tt::quotes::watchboard {
namespace {

TEST(WatchBoardTitle, IsCutAtACharacterAndEndsInABlank)
{
    EXPECT_EQ(BoardTitle(kDefaultTitle), "多股看盘 ");
    // 31 characters of two bytes: the 62 bytes hold them whole.
    std::string wide;
    for (int i = 0; i < 50; ++i)
        wide += "看";
    // The 50 characters make 100 bytes; the cut keeps 62, and the blank comes on top of that
    // limit.
    EXPECT_EQ(BoardTitle(wide), std::string(wide, 0, 62) + " ");
    // A single byte first puts the 31st character across the limit: it is left out, not split.
    const std::string title = BoardTitle("a" + wide);
    // One byte and 30 characters make 61 bytes; a 31st character would end at byte 63, so the text
    // stops at 61.
    EXPECT_EQ(title, "a" + std::string(wide, 0, 60) + " ");
}

TEST(BoardValues, FormatsHoldForADamagedDecimalCount)
{
    // Texts are padded on the left to eight characters, which keeps the figures aligned at the
    // right.
    EXPECT_EQ(FieldValueText(Field::Last, 10.5, 2), "   10.50");
    EXPECT_EQ(FieldValueText(Field::AskPrice1, 10.5, 3), "  10.500");
    // Eight is a minimum width: six decimals need nine characters and none is cut off.
    EXPECT_EQ(FieldValueText(Field::Last, 10.5, 200), "10.500000") << "at most six decimals";
    // 10.5 lies exactly between 10 and 11, and the tie goes to the even 10.
    EXPECT_EQ(FieldValueText(Field::Last, 10.5, -3), "      10") << "none below zero";
    EXPECT_EQ(FieldValueText(Field::ChangePercent, 1.234, 2), "   +1.23");
    // Volumes are whole numbers, so the decimal count of 2 has no effect here or on the next line.
    EXPECT_EQ(FieldValueText(Field::Volume, 12345, 2), "   12345");
    EXPECT_EQ(FieldValueText(Field::InterestChange, -40, 2), "     -40");
}

TEST(BoardValues, ColoursFollowThePreviousCloseAndTheSide)
{
    const BoardColors& colors = BoardColorsOf(false);
    EXPECT_EQ(FieldValueColor(colors, Field::Last, 10.5, 10, 0), colors.up);
    EXPECT_EQ(FieldValueColor(colors, Field::BidPrice1, 9.5, 10, 0), colors.down);
    EXPECT_EQ(FieldValueColor(colors, Field::Last, 10, 10, 0), colors.neutral);
    // A zero price is tested before the comparison counts, since 0 against a close of 10 would
    // otherwise show as a fall.
    EXPECT_EQ(FieldValueColor(colors, Field::Last, 0, 10, 0), colors.neutral) << "no trade yet";
    // The side decides here: compared with the close, 300 against 10 would be a rise.
    EXPECT_EQ(FieldValueColor(colors, Field::LastVolume, 300, 10, 'S'), colors.down);
    EXPECT_EQ(FieldValueColor(colors, Field::Change, -0.2, 10, 0), colors.down);
    EXPECT_EQ(FieldValueColor(colors, Field::PreviousClose, 10, 10, 0), colors.previousClose);
    EXPECT_EQ(FieldValueColor(colors, Field::PreviousSettlement, 10.2, 10, 0), colors.up);
    EXPECT_EQ(FieldValueColor(colors, Field::PreviousSettlement, 10, 10, 0), colors.neutral);
}

TEST(BookModes, TenLevelsOnlyWithTheirData)
{
    struct Case {
        UINT command;
        bool tenLevelData;
        int depth;
        bool traditional;
    };
    const Case cases[] = {
        {kTenLevels, true, 10, false},     {kTenLevels, false, 5, false},     {kTenTraditional, false, 5, true},
        {kTenTraditional, true, 10, true}, {kFiveTraditional, true, 5, true}, {kFiveLevels, false, 5, false},
    };
    for (const Case& c : cases) {
        // The command becomes an index, which is settled against the data at hand and then selects
        // the mode. Without ten-level data a ten-level mode drops to five and keeps its
        // traditional flag; with the data, a five-level mode stays at five.
        const BookMode& mode = kBookModes[SettleBookMode(BookModeIndex(c.command), c.tenLevelData)];
        EXPECT_EQ(mode.depth, c.depth) << c.command;
        EXPECT_EQ(mode.traditional, c.traditional) << c.command;
    }
    // A command that belongs to no book mode yields -1, which is no index into kBookModes.
    EXPECT_EQ(BookModeIndex(300005), -1);
    EXPECT_EQ(FigureCells(0x60)[11].label, "杠杆");
    EXPECT_EQ(FigureCells(0x70)[0].label, "前收");
}

TEST(QueueSummary, GivesTheQueuesTimeInHoursAndMinutes)
{
    // The time is a count of seconds: 38109 gives 10:35, and the 9 seconds left over are dropped.
    EXPECT_EQ(QueueSummary(1234, 56, 22.04, 10 * 3600 + 35 * 60 + 9), "1234  56笔 22.04手/笔 10:35");
    EXPECT_EQ(QueueSummary(0, 0, 0, 9 * 3600 + 30 * 60), "0  0笔 0.00手/笔 9:30");
    // Even 59 seconds don't round the minute up; minutes are padded to two digits, while the 9:30
    // above shows that hours are not.
    EXPECT_EQ(QueueSummary(7, 1, 7, 13 * 3600 + 5 * 60 + 59), "7  1笔 7.00手/笔 13:05");
}

TEST(TradeTail, ReadsOnlyWhatCameAfterTheTradesItHolds)
{
    std::vector<VQTickData_Packet> stream(50'000);
    // Each packet carries its own index, so a trade's content tells which position it was read
    // from.
    for (std::size_t i = 0; i < stream.size(); ++i)
        stream[i].trades = static_cast<std::uint32_t>(i);
    std::vector<std::pair<int, int>> reads;
    // The reader logs each request and clips it to the end of the stream. It refers to the stream
    // and the log, which are declared before the tail and so outlive it.
    TradeTail tail([&](StockPosition, int first, int count) {
        reads.emplace_back(first, count);
        const auto begin = stream.begin() + first;
        return std::vector<VQTickData_Packet>(begin, begin + std::min<int>(count, stream.size() - first));
    });
    tail.Follow(7, 40'000);
    tail.Follow(7, 40'000);
    tail.Follow(7, 40'010);
    // Three calls cause two reads: the repeated count of 40,000 asks for nothing, and 40,010 asks
    // for the ten new trades alone.
    EXPECT_EQ(reads, (std::vector<std::pair<int, int>>{{0, 40'000}, {40'000, 10}}));
    ASSERT_EQ(tail.Trades().size(), 40'010u);
    EXPECT_EQ(tail.Trades().back().trades, 40'009u);

    // A day that starts again, and another security, are read from their start.
    tail.Follow(7, 5);
    // A count of 5 is below the 40,010 held, which forces a fresh read; here the count is
    // unchanged and the new position alone forces it.
    tail.Follow(8, 5);
    EXPECT_EQ(reads.back(), std::pair(0, 5));
    // Both last reads are {0, 5}, so only the total of four shows that each call made its own.
    EXPECT_EQ(reads.size(), 4u);
    EXPECT_EQ(tail.Trades().size(), 5u);
}

}  // namespace
}  // namespace tt::quotes::watchboard
