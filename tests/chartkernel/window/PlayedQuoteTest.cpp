/*
 * Feeds small recorded ticks and queue packets to the functions that rebuild a quote at a chosen
 * moment, and checks the figures derived from them. For the stock, raw prices count
 * ten-thousandths and raw volumes shares, while the quote's fields hold plain prices and lots.
 * Inputs that a case does not set stay zero.
 */
#include "chartkernel/window/PlayedQuote.h"

namespace tt::chartkernel {
namespace {

using testing::ElementsAre;

VQTickData_Packet WithAsks(std::vector<std::pair<int, int>> levels)
{
    VQTickData_Packet tick;
    for (int level = 0; const auto& [price, volume] : levels) {
        tick.book.ask.prices[level] = price;
        tick.book.ask.volumes[level++] = volume;
    }
    return tick;
}

TEST(PlayedQuote, LevelChangesCompareWithTheLastBookThatKnewThePrice)
{
    stock_hq quote;
    quote.bookLevels = 3;
    const auto changes = [&](std::vector<VQTickData_Packet> ticks) {
        CalcLevelChanges(ticks, quote);
        return std::vector(quote.askChanges.begin(), quote.askChanges.begin() + 3);
    };
    const auto oldest = WithAsks({{12, 10}, {13, 10}, {14, 400}});
    const auto older = WithAsks({{10, 100}, {11, 200}, {13, 300}});
    const auto now = WithAsks({{11, 150}, {12, 70}, {14, 900}});
    // The repeated latest book is passed over. Price 11 gives 150 - 200. The older book spans 10
    // to 13 without a 12, so 12 counts from nothing. Price 14 lies beyond it, so the oldest book's
    // 400 is taken from 900.
    EXPECT_THAT(changes({oldest, older, now, now}), ElementsAre(-50, 70, 500));
    EXPECT_THAT(changes({now, now}), ElementsAre(0, 0, 0));
    // In lots, cut toward zero.
    quote.lotSize = 100;
    EXPECT_THAT(changes({oldest, older, now, now}), ElementsAre(0, 0, 5));
}

TEST(PlayedQuote, AStockGetsItsTotalsAndZeroDivisorsGiveZero)
{
    VQHistoryTickData_Head day;
    day.ticks = {{}, WithAsks({{100'000, 1000}})};
    day.ticks[1].book.ask.totalVolume = 3000;
    day.ticks[1].book.ask.averagePrice = 120'000;
    day.ticks[1].price = 110'000;
    day.ticks[1].volume = 5000;
    stock_hq quote{.type = SecurityType::AShare, .lotSize = 100};
    quote[Field::PreviousClose] = 10;
    FillQuoteFromTick(day, 1, 0, quote);
    EXPECT_DOUBLE_EQ(quote[Field::ChangePercent], 10);
    // All asks are worth 3000 x 12, the shown level 1000 x 10; the remaining 26,000 over 2000
    // shares is 13. Those 2000 shares are 20 lots.
    EXPECT_DOUBLE_EQ(quote[Field::AskBeyond10Price], 13);
    EXPECT_DOUBLE_EQ(quote[Field::AskBeyond10Volume], 20);
    EXPECT_DOUBLE_EQ(quote[Field::OrderDifference], -30);
    EXPECT_TRUE(std::ranges::all_of(quote.values, [](double value) { return std::isfinite(value); }));
}

TEST(PlayedQuote, AFuturesVolumeSplitsIntoOpenedAndClosed)
{
    VQHistoryTickData_Head day;
    day.ticks = {{}, {.volume = 1000, .book = {.openInterest = 5200}, .extension = {0, 5000}}};
    stock_hq quote{.type = SecurityType::IndexFuture};
    quote[Field::PreviousClose] = 3000;
    FillQuoteFromTick(day, 1, 1, quote);
    // Open interest rose by 200 on a volume of 1000, so (1000 + 200) / 2 were opened and the other
    // 400 closed.
    EXPECT_EQ(std::pair(quote[Field::TotalOpened], quote[Field::TotalClosed]), std::pair(600.0, 400.0));
    EXPECT_EQ(quote[Field::PreviousSettlement], 3000);
}

TEST(PlayedQuote, QueuesThatAreIncompleteOrStillToComeAreSkipped)
{
    const VQAB50Data_Packet packets[] = {{100, 100, {.ask = {1}}}, {0, 150, {.ask = {2}}}, {150, 300, {.ask = {3}}}};
    // The second packet has a zero time and the third one's 300 is still ahead, so the first
    // stands. With no usable packet the result is zero.
    EXPECT_EQ(QueuesAt(packets, 200).ask[0], 1);
    EXPECT_EQ(QueuesAt(packets, 50).ask[0], 0);
}

}  // namespace
}  // namespace tt::chartkernel
