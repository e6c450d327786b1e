// The broker seats and queue entries that the broker windows show.

#include "quotes/hongkong/lists/BrokerRows.h"

#include <gtest/gtest.h>

namespace tt::quotes::hongkong {
namespace {

// Checks the functions that turn seat tables, activity entries and queue packets into the rows of
// the broker windows. Seat and Activity build inputs from a few numbers, and Codes reduces a
// result to its codes, so that one comparison covers both which rows came out and in what order.
// The tests share no state and need no window or feed.
HKBrokerRow Seat(std::string_view code, std::string name = {}, int sells = 0, int buys = 0)
{
    return {.code = code, .name = std::move(name), .sellCount = sells, .buyCount = buys};
}

// The total is the sum of both sides, and the version is derived from the broker number, so a
// merged row shows which entry it took its figures from: broker 7 gives version 70. The casts are
// needed because braces refuse to narrow an int.
VQHQHKBrokerDebug_Index Activity(int broker, int sells, int buys)
{
    return {.broker = static_cast<std::int16_t>(broker),
            .total = static_cast<std::int16_t>(sells + buys),
            .sellCount = static_cast<std::int16_t>(sells),
            .buyCount = static_cast<std::int16_t>(buys),
            .version = broker * 10};
}

std::vector<std::string> Codes(std::span<const HKBrokerRow> rows)
{
    std::vector<std::string> codes;
    for (const HKBrokerRow& row : rows)
        codes.push_back(row.code.str());
    return codes;
}

TEST(BrokerRowsTest, ANameThatFillsItsFieldIsReadWithinIt)
{
    HKBroker seat;
    seat.code = "1234";
    // The table's entries carry no terminator after a name of full length.
    seat.name = std::string(70, 'A');
    HKBroker next;
    next.code = "9999";
    next.name = "NEXT";
    const HKBroker table[] = {seat, next};
    const auto rows = BrokerRowsOfTable(table);
    ASSERT_EQ(rows.size(), 2U);
    // Of the 70 letters the field keeps 58. A read that looked for a terminator would run on past
    // the field, so the length has to bound it.
    EXPECT_EQ(rows[0].name, std::string(58, 'A'));
    EXPECT_EQ(rows[0].code.view(), "1234");
    EXPECT_EQ(rows[1].name, "NEXT");
}

TEST(BrokerRowsTest, ActivityFindsSeatsByTheirFourDigitCode)
{
    // The table is out of order on purpose: the sorted result below can only come from the merge.
    const std::vector<HKBrokerRow> table{Seat("0012", "B"), Seat("0007", "A"), Seat("0100", "C")};
    // Activity carries the broker as a number, the table as text, so 7 has to be padded to "0007"
    // before it can match. Number 42 has no seat in the table.
    const VQHQHKBrokerDebug_Index activity[] = {Activity(7, 5, 1), Activity(42, 2, 9)};
    const auto rows = MergeBrokerActivity(table, activity, BrokerOrder::ByCode);
    // Three table seats and the unknown 42 make four rows. Seats without activity, 0012 and 0100,
    // stay listed.
    EXPECT_EQ(Codes(rows), (std::vector<std::string>{"0007", "0012", "0042", "0100"}));
    EXPECT_EQ(rows[0].name, "A");
    EXPECT_EQ(rows[0].sellCount, 5);
    EXPECT_EQ(rows[0].buyCount, 1);
    EXPECT_EQ(rows[0].version, 70);
    // A seat that the table does not know is listed all the same, without a name.
    EXPECT_EQ(rows[2].name, "");
    EXPECT_EQ(rows[2].buyCount, 9);
}

TEST(BrokerRowsTest, RankingsPutTheBusiestSeatOfTheirSideFirst)
{
    const std::vector<HKBrokerRow> table{Seat("0001"), Seat("0002"), Seat("0003")};
    // Sells of 9, 1 and 4 rank the seats 1, 3, 2; buys of 1, 8 and 4 rank them 2, 3, 1. The totals
    // 10, 9 and 8 would give 1, 2, 3, so ranking by total fails both checks.
    const VQHQHKBrokerDebug_Index activity[] = {Activity(1, 9, 1), Activity(2, 1, 8), Activity(3, 4, 4)};
    EXPECT_EQ(Codes(MergeBrokerActivity(table, activity, BrokerOrder::BySells)),
              (std::vector<std::string>{"0001", "0003", "0002"}));
    EXPECT_EQ(Codes(MergeBrokerActivity(table, activity, BrokerOrder::ByBuys)),
              (std::vector<std::string>{"0002", "0003", "0001"}));
}

TEST(BrokerRowsTest, TypedDigitsFindTheFirstSeatThatStartsWithThem)
{
    const std::vector<HKBrokerRow> rows{Seat("0100"), Seat("1201"), Seat("1250")};
    EXPECT_EQ(FindSeatByPrefix(rows, "12"), 1U);
    // A match at index 0 is a result of its own and must stay distinct from no match.
    EXPECT_EQ(FindSeatByPrefix(rows, "01"), 0U);
    EXPECT_FALSE(FindSeatByPrefix(rows, "9"));
    // Every code starts with an empty prefix, so this case needs its own answer: nothing is found.
    EXPECT_FALSE(FindSeatByPrefix(rows, ""));
}

TEST(BrokerRowsTest, TrackingTakesEverySeatOfTheBrokerUpTo128)
{
    // "Alpha " ends in a space and must still match "Alpha": names are compared without their
    // padding.
    std::vector<HKBrokerRow> table{Seat("0001", "Other"), Seat("0002", "Alpha "), Seat("0003", "Other")};
    // Together with 0002 this makes 201 seats of one broker, more than the limit, so the list has
    // to be cut.
    for (int seat = 0; seat < 200; ++seat)
        table.push_back(Seat(SeatCode(1000 + seat), "Alpha"));
    const auto alpha = SeatsOfBroker(table, table[1]);
    ASSERT_EQ(alpha.size(), kMostTrackedSeats);
    EXPECT_EQ(alpha[0].code.view(), "0002");
    EXPECT_EQ(alpha[1].code.view(), "1000");
    // A seat without a name is followed alone.
    const auto nameless = SeatsOfBroker(table, Seat("0777", "  "));
    // Seat 0777 is not in the table, so the single row has to come from the argument itself.
    ASSERT_EQ(nameless.size(), 1U);
    EXPECT_EQ(nameless[0].code.view(), "0777");
}

TEST(BrokerRowsTest, QueueListsKeepTheirSideOrderedByLevelAndCode)
{
    using Packet = VQHQHKBrokerDebug_Packet;
    // Sides and levels are mixed, so the order must come from the function: buys at levels 2, 0
    // and 3 come out as 0, 2 and 3.
    const Packet entries[] = {
        {.level = 2, .flags = 0x00, .stockNumber = 5, .price = 123456, .count = 3},
        {.level = 0, .flags = 0x00, .stockNumber = 700, .price = 3880000, .count = 1},
        {.level = 1, .flags = Packet::kSellSide, .stockNumber = 5, .price = 10, .count = 2},
        {.level = 0, .flags = 0xC0, .stockNumber = 9, .count = 1},  // neither side
        {.level = 0, .flags = 0x40, .stockNumber = 9, .count = 1},  // neither side
        {.level = 3, .flags = Packet::kHalvedNumber, .stockNumber = 43210, .count = 1},
    };
    std::vector<int> asked;
    // Notes each number looked up, over both calls below, to show which entries were never
    // resolved.
    const auto stockOf = [&asked](int number) {
        asked.push_back(number);
        return QueueStock{std::to_string(number), "N" + std::to_string(number)};
    };
    const auto buys = QueueRowsOfSide(entries, QueueSide::Buy, stockOf);
    ASSERT_EQ(buys.size(), 3U);
    EXPECT_EQ(buys[0].level, '0');
    EXPECT_EQ(buys[0].code.view(), "700");
    EXPECT_EQ(buys[1].level, '2');
    EXPECT_EQ(buys[1].name.view(), "N5");
    EXPECT_EQ(buys[1].price, 123456);
    // The flag says that the number is stored halved.
    EXPECT_EQ(buys[2].code.view(), "86420");
    const auto sells = QueueRowsOfSide(entries, QueueSide::Sell, stockOf);
    ASSERT_EQ(sells.size(), 1U);
    EXPECT_EQ(sells[0].level, '1');
    // Entries of neither side are dropped before their stock is looked up.
    EXPECT_EQ(std::ranges::count(asked, 9), 0);
}

TEST(BrokerRowsTest, QueuePricesShowThreeDecimals)
{
    // The number counts ten-thousandths and the fourth decimal is cut, not rounded: 123456 is
    // 12.3456 and shows as 12.345.
    EXPECT_EQ(QueuePriceText(123456), "12.345");
    EXPECT_EQ(QueuePriceText(3880000), "388.000");
    EXPECT_EQ(QueuePriceText(50), "0.005");
    EXPECT_EQ(QueuePriceText(0), "0.000");
    EXPECT_EQ(QueuePriceText(12345), "1.234");
    // The whole part is 0 and cannot carry the sign, which must be written all the same; -0.0015
    // is cut towards zero.
    EXPECT_EQ(QueuePriceText(-15), "-0.001");
    EXPECT_EQ(QueuePriceText(2147483647), "214748.364");
}

}  // namespace
}  // namespace tt::quotes::hongkong
