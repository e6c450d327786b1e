/*
 * Checks the price arithmetic behind order entry: picking a price from a quote record by mode,
 * quantity and step offset, moving a fixed price within the limits, and converting prices to and
 * from yuan and text. Prices are integers in ten-thousandths of a yuan, so 100000 stands for
 * 10.00. The tests need no fixture: they build a record on the stack where one is wanted, and most
 * run a table of cases through one function. Each table check streams its input into the failure
 * message, because the line number is the same for the whole table.
 */
#include "trading/orderpricing/api/OrderPrice.h"

#include "frameworkapi/quoteengine/DynamicData.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/tradechannel/TradeCodes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tt::orderpricing {
namespace {

/// A book of two ask levels of 1,000 shares at 10.00 and 10.01, bids below, limits 9.00 and 11.00.
KrvDynamicData_Packet TwoLevels()
{
    // Two decimals make one step 0.01, which is 100 in these units.
    KrvDynamicData_Packet record{.decimals = 2, .last = 100000, .upperLimit = 110000, .lowerLimit = 90000};
    // The levels not named here are zero in price and volume, and the cases below count on them as
    // the empty end of the book.
    record.book.ask = {.prices = {100000, 100100}, .volumes = {1000, 1000}};
    record.book.bid = {.prices = {99900, 99800}, .volumes = {1000, 1000}};
    return record;
}

// A buy of 1,500 takes 1,000 at 100000 and the other 500 at 100100, so the second level is its
// price. A buy of 2,500 is more than the 2,000 on offer and gives 0, which means no price. A
// lending sale of 5,000 takes the last price, 100000, whatever the depth of the bids.
TEST(OrderPrice, TheAutomaticPriceWalksTheBookByQuantity)
{
    const KrvDynamicData_Packet record = TwoLevels();
    struct Case {
        PriceChoice choice;
        int price;
    };
    for (const Case& c : {
             // Offsets are added after the mode has picked its price, and the limits apply last:
             // 100000 plus 20 steps of 100 is 102000, while 110000 plus the same 20 steps stays at
             // 110000.
             Case{{.side = SIDE_BUY, .mode = PRICE_MODE_AUTO, .quantity = 1500}, 100100},
             Case{{.side = SIDE_BUY, .mode = PRICE_MODE_AUTO, .offsetSteps = 1, .quantity = 1500}, 100200},
             Case{{.side = SIDE_BUY, .mode = PRICE_MODE_MARKET, .quantity = 1500}, 100100},
             Case{{.side = SIDE_BUY, .mode = PRICE_MODE_AUTO, .quantity = 2500}, 0},  // the book ends at level 3
             Case{{.side = SIDE_SELL, .mode = PRICE_MODE_AUTO, .quantity = 500}, 99900},
             Case{{.side = SIDE_LENDING_SELL, .mode = PRICE_MODE_AUTO, .quantity = 5000}, 100000},
             Case{{.side = SIDE_BUY, .mode = PRICE_MODE_ASK1 + 2}, 100200},  // an empty level from the one before
             Case{{.side = SIDE_BUY, .mode = PRICE_MODE_LAST, .offsetSteps = 20}, 102000},
             Case{{.side = SIDE_BUY, .mode = PRICE_MODE_LIMIT_UP, .offsetSteps = 20}, 110000},  // clamped
             Case{{.side = SIDE_SELL, .mode = PRICE_MODE_LIMIT_DOWN, .offsetSteps = -20}, 90000},
         })
        EXPECT_EQ(CalcOrderPriceByMode(record, c.choice), c.price) << c.choice.mode << " " << c.choice.quantity;
}

TEST(OrderPrice, AnIndexFutureMovesInStepsOfTwoTenths)
{
    KrvDynamicData_Packet record = TwoLevels();
    record.code = "IF2603";
    // One step is 0.2, or 2000 units, so 100000 becomes 102000. The code decides this, as the
    // record still has two decimals.
    EXPECT_EQ(CalcOrderPriceByMode(record, {.side = SIDE_BUY, .mode = PRICE_MODE_LAST, .offsetSteps = 1}), 102000);
}

TEST(OrderPrice, AFixedPriceMovesByItsStepsWithinTheLimits)
{
    KrvDynamicData_Packet record{.decimals = 2, .upperLimit = 137500, .lowerLimit = 112500};
    struct Case {
        std::string_view code;
        double fixed;
        int steps;
        int price;
    };
    for (const Case& c : {
             // Two steps of 0.01 turn 12.50 into 12.52. For the index future one step down is 0.2,
             // giving 12.30.
             Case{"600000", 12.5, 2, 125200},
             Case{"600000", 12.5, 0, 125000},
             Case{"600000", 14.2, 0, 137500},  // above the upper limit
             Case{"600000", 10.0, 0, 112500},  // below the lower limit
             Case{"IF2603", 12.5, -1, 123000},
         }) {
        record.code = c.code;
        EXPECT_EQ(CalcFixedOrderPrice(record, c.steps, c.fixed), c.price) << c.code << " " << c.fixed;
    }
    // With the two steps applied this would be 125200.
    EXPECT_EQ(CalcFixedOrderPrice("999999", "SH", 2, 12.5), 125000) << "without a record, as it stands";
}

TEST(OrderPrice, AnUnlistedCodeIsWrittenWithItsKindsDecimals)
{
    struct Case {
        std::string_view code;
        std::int64_t price;
        std::string_view text;
    };
    for (const Case& c : {
             Case{"510300", 33940, "3.394"},      // an ETF in Shanghai: two decimals would write 3.39
             Case{"159919", 41230, "4.123"},      // one in Shenzhen
             Case{"113050", 1012340, "101.234"},  // a convertible bond
             Case{"600000", 102300, "10.23"}, Case{"000001", 102300, "10.23"},
             Case{"10001001", 551, "0.0551"},  // an option
         })
        EXPECT_EQ(OrderPriceText(c.price, c.code), c.text) << c.code;
}

TEST(OrderPrice, APriceInYuanIsTheNearestTenThousandth)
{
    struct Case {
        double yuan;
        int price;
    };
    for (const Case& c : {
             Case{1.005, 10050},  // held in binary as 1.00499...: a cut gives 10049
             Case{10.01, 100100},
             Case{4.35, 43500},
             Case{0.001, 10},
             Case{10.12, 101200},
             Case{10.12349, 101235},
             Case{0.00005, 1},  // a half goes up
             Case{-0.01, -100},
             Case{-1.005, -10050},
             Case{-1.0, -10000},  // a fall as far as the rise
             Case{-4.35, -43500},
             Case{-0.00005, -1},
             Case{214748.3646, 2147483646},
             Case{214748.3647, 0},
             Case{-214749, 0},  // beyond 32 bits with the half
             Case{std::nan(""), 0},
         }) {
        // Both conversions have to agree on every case, including the 0 that stands for a value
        // that cannot be held.
        EXPECT_EQ(PriceToInt(c.yuan), c.price) << c.yuan;
        EXPECT_EQ(ScaledPrice(c.yuan), c.price) << c.yuan;
    }
    // Goes through every price from -300 to 300 yuan. An ASSERT ends the run at the first
    // mismatch, where an EXPECT could report millions.
    for (int price = -3'000'000; price <= 3'000'000; ++price)
        ASSERT_EQ(PriceToInt(PriceFromInt(price)), price);
}

TEST(OrderPrice, APriceIsWrittenCutOrRoundedToItsDecimals)
{
    struct Case {
        std::int64_t price;
        int decimals;
        // Cutting drops digits towards zero, so -12345 at three decimals is -1.234.
        const char* cut;
        // Rounding works on the binary value of the yuan, so what looks like a half can go either
        // way: 12345 gives 1.234 but 12355 gives 1.236.
        const char* rounded;
    };
    for (const Case& c : {
             Case{12345, 3, "1.234", "1.234"},  // 1.2345 is held in binary as 1.23449...
             Case{12355, 3, "1.235", "1.236"},
             Case{10050, 2, "1.00", "1.00"},  // 1.00499... likewise
             Case{123456, 0, "12", "12"},
             Case{125000, 0, "12", "12"},  // a half to even
             Case{135000, 0, "13", "14"},
             Case{123456, 1, "12.3", "12.3"},
             Case{123456, 2, "12.34", "12.35"},
             Case{123456, 4, "12.3456", "12.3456"},
             Case{50, 3, "0.005", "0.005"},
             Case{5, 3, "0.000", "0.001"},
             Case{0, 2, "0.00", "0.00"},
             Case{0, 0, "0", "0"},
             Case{-5000, 2, "-0.50", "-0.50"},  // the sign before the yuan, also below one
             Case{-12345, 3, "-1.234", "-1.234"},
             Case{-15000, 4, "-1.5000", "-1.5000"},
             Case{-5, 2, "0.00", "0.00"},  // nought has no sign
             Case{-50, 2, "0.00", "-0.01"},
             Case{2147483647, 4, "214748.3647", "214748.3647"},
             Case{2147483647, 2, "214748.36", "214748.36"},
             Case{-2147483648, 3, "-214748.364", "-214748.365"},
             Case{9'000'000'000'000, 2, "900000000.00", "900000000.00"},
             Case{123456, 7, "12.3456", "12.3456"},  // more decimals than a price has: all four
             Case{123456, -1, "12", "12"},
         }) {
        EXPECT_EQ(TruncatedPriceText(c.price, c.decimals), c.cut) << c.price << " at " << c.decimals;
        EXPECT_EQ(RoundedPriceText(c.price, c.decimals), c.rounded) << c.price << " at " << c.decimals;
    }
}

}  // namespace
}  // namespace tt::orderpricing
