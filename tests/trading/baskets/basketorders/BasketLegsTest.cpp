/*
 * Checks how the members of a basket become order legs, with what quantity and price, and how
 * holdings and legs are added up. MakeBasketLegs sizes a basket to be ordered and HeldBasketLegs
 * one that is already held, both on made-up quotes around 10 yuan. MeasureHolding sets the
 * broker's positions against the members, while SumLegs and ValueLegs work on legs filled in by
 * hand. Order prices are whole numbers of 1/10000 yuan, and a leg with an order price of 0 is not
 * sent.
 */
#include "trading/baskets/basketorders/BasketLegs.h"
#include "trading/baskets/basketorders/LegCells.h"

#include "support/trading/TestQuotes.h"

#include <gtest/gtest.h>

namespace tt::trading::basketorders {
namespace {

baskets::VQCOMBDETAIL Member(std::string_view code, std::int32_t quantity, double weightRatio)
{
    baskets::VQCOMBDETAIL member;
    member.code = code;
    member.market = "SH";
    member.quantity = quantity;
    member.weightRatio = weightRatio;
    return member;
}

/// At 10:00 every member trades at 10 yuan, up from 10, within limits of 11 and 9, and the book gives 10; 600001 is
/// halted.
void QuoteAtTenYuan(TestQuotes& quotes)
{
    for (const std::string_view code : {"600000", "600001", "600002", "600003"}) {
        stock_hq quote;
        quote.code = code;
        quote.market = "SH";
        // The time is in seconds since midnight.
        quote.time = 10 * 3600;
        quote[Field::PreviousClose] = 10;
        quote[Field::UpperLimit] = 11;
        quote[Field::LowerLimit] = 9;
        // What marks the halted member is a missing last price at a time when the market trades;
        // its previous close and limits are still there.
        if (code != "600001")
            quote[Field::Last] = 10;
        quotes.quotes[std::string(code)] = quote;
    }
    quotes.book[PRICE_MODE_AUTO] = 10;
}

TEST(BasketLegsTest, AQuantityBasketIsSizedInUnitsAndAWeightBasketInTenThousandYuan)
{
    const std::vector members = {Member("600000", 250, 0.6), Member("600001", 100, 0.4),
                                 Member(baskets::kCashCode, 0, 0)};
    TestQuotes quotes;
    QuoteAtTenYuan(quotes);
    baskets::VQCOMBHEAD quantities;
    quantities.kind = baskets::COMB_KIND_QUANTITY;
    // Two units are ordered: the target stays the 250 shares of one unit, while the order quantity
    // is 250 · 2 = 500.
    auto legs = MakeBasketLegs(quantities, members, 2, SIDE_BUY, {}, {}, quotes);
    ASSERT_EQ(legs.size(), 2u);  // no leg for the cash
    EXPECT_EQ(+legs[0].target, 250);
    EXPECT_EQ(+legs[0].orderQty, 500);
    EXPECT_EQ(+legs[0].orderPrice, 100000);
    EXPECT_EQ(+legs[1].orderPrice, 0);  // halted: not sent
    EXPECT_EQ(legs[1].side, SIDE_BUY);

    baskets::VQCOMBHEAD weights;
    weights.kind = baskets::COMB_KIND_WEIGHT;
    // For a weight basket the size of 1 means 10,000 yuan. The first member gets 0.6 of it, 6,000
    // yuan, which at 10 yuan buys 600 shares.
    legs = MakeBasketLegs(weights, members, 1, SIDE_SELL, {}, {}, quotes);  // 10,000 yuan
    EXPECT_EQ(+legs[0].target, 600);
    EXPECT_EQ(+legs[0].orderQty, 600);
    // The halted member still has its target worked out, 4,000 yuan at 10 yuan, although it has no
    // last price.
    EXPECT_EQ(+legs[1].target, 400);

    // An empty result means that the size is accepted. The limits themselves, 10000 and 100, still
    // pass, and 0 is answered as a missing entry, worded for an amount or for a quantity by the
    // basket's kind.
    EXPECT_FALSE(CheckOrderSize(weights, 10000));
    EXPECT_EQ(CheckOrderSize(weights, 10000.01), "组合交易委托金额限制为10000万，请重新输入！");
    EXPECT_FALSE(CheckOrderSize(quantities, 100));
    EXPECT_EQ(CheckOrderSize(quantities, 101), "组合交易单位限制为100，请重新输入！");
    EXPECT_EQ(CheckOrderSize(quantities, 0), "请输入委托数量！");
    EXPECT_EQ(CheckOrderSize(weights, 0), "请输入委托金额！");
}

TEST(BasketLegsTest, AMembersOwnPriceIsHeldWithinTheDaysLimits)
{
    TestQuotes quotes;
    QuoteAtTenYuan(quotes);
    // Only these two codes get a record with the day's limits, so that 600002 below can show what
    // happens without one.
    for (const std::string_view code : {"600000", "600001"}) {
        KrvDynamicData_Packet record;
        record.code = code;
        record.market = "SH";
        record.decimals = 2;
        record.upperLimit = PriceToInt(11);
        record.lowerLimit = PriceToInt(9);
        quotes.records[std::string(code)] = record;
    }
    baskets::VQCOMBHEAD basket;
    basket.kind = baskets::COMB_KIND_QUANTITY_PRICE;
    // A price of 12 is brought down to the upper limit of 11 and one of 8 up to the lower limit of
    // 9, while 10.5 lies between them and passes unchanged.
    struct Case {
        std::string_view code;
        double price;
        double sent;
    } cases[] = {
        {"600000", 10.5, 10.5}, {"600000", 12, 11},
        {"600000", 8, 9},       {"600002", 12, 12},  // no record: the price as it stands
        {"600001", 10, 0},                           // halted: not sent
    };
    for (const Case& c : cases) {
        baskets::VQCOMBDETAIL member = Member(c.code, 100, 0);
        member.price = c.price;
        const auto legs = MakeBasketLegs(basket, std::span(&member, 1), 1, SIDE_BUY, {}, {}, quotes);
        ASSERT_EQ(legs.size(), 1u);
        // The limits act on the price that is sent and not on the one the basket holds: for 12 the
        // leg carries 11 as its order price and 12 as its fixed price.
        EXPECT_EQ(+legs[0].orderPrice, PriceToInt(c.sent)) << c.code << " at " << c.price;
        EXPECT_EQ(+legs[0].fixedPrice, PriceToInt(c.price)) << c.code << ": the basket's price is kept";
    }
}

TEST(BasketLegsTest, AHoldingIsMeasuredAtTheLatestPriceOrThePreviousClose)
{
    const std::vector members = {Member("600000", 100, 0), Member("600001", 100, 0), Member("600002", 100, 0),
                                 Member("600003", 100, 0)};
    baskets::VQCOMBHEAD basket;
    // Coverage is the share of these four members that are held, here 2 / 4.
    basket.memberCount = 4;
    basket.marketValue = 4000;
    std::vector<tagAns_Fun1023_1> positions(3);
    positions[0].szCode = "600000";
    positions[0].nHoldQty = 100;
    positions[1].szCode = "600001";
    // The two fields disagree on purpose: 300 must win, since counting the narrow field's 1 share
    // would give a held value of 1005 instead of 2500.
    positions[1].llHoldQty = 300;  // the wide field where the broker fills it
    positions[1].nHoldQty = 1;
    // The position row is still there with a quantity of 0, so a row alone must not count as a
    // member held.
    positions[2].szCode = "600002";  // sold out
    // The first figure of a quote is the latest price and the second the previous close, which is
    // used only while the latest is 0.
    const auto quotes = [](std::string_view code, std::string_view) -> std::optional<LegQuote> {
        if (code == "600001")
            return LegQuote{0, 5};  // no trade yet
        return LegQuote{10, 9};
    };
    const BasketHolding holding = MeasureHolding(basket, members, positions, quotes);
    EXPECT_EQ(holding.heldCount, 2);
    EXPECT_DOUBLE_EQ(holding.coverage, 0.5);
    EXPECT_DOUBLE_EQ(holding.heldValue, 100 * 10 + 300 * 5);
    EXPECT_DOUBLE_EQ(holding.heldUnits, 2500.0 / 4000);

    // Without a unit value the held units are 0, as there is nothing to divide the held value by.
    basket.marketValue = 0;  // a quantity basket that the store has not valued yet
    EXPECT_EQ(MeasureHolding(basket, members, positions, quotes).heldUnits, 0);
}

TEST(BasketLegsTest, AWeightBasketHasNoUnitToCountItsHoldingIn)
{
    // Its held members are worth what they are, but the store gives a weight basket no value, even where its members
    // list shares, as those of an ETF's creation list do: it is ordered by an amount, not in units.
    const std::vector members = {Member("600000", 300, 0.5), Member("600001", 200, 0.3), Member("600002", 0, 0.2),
                                 Member(baskets::kCashCode, 0, 0)};
    std::vector<tagAns_Fun1023_1> positions(2);
    positions[0].szCode = "600000";
    positions[0].nHoldQty = 600;
    positions[1].szCode = "600001";
    positions[1].nHoldQty = 100;
    const auto quotes = [](std::string_view code, std::string_view) -> std::optional<LegQuote> {
        if (code == "600000")
            return LegQuote{12.5, 12};
        if (code == "600001")
            return LegQuote{0, 8};  // no trade yet: its previous close
        if (code == "600002")
            return LegQuote{20, 19};
        return std::nullopt;
    };
    // The unit value is taken from the store and not added up from the members: at these quotes
    // 300 · 12.5 + 200 · 8 would be 5350, yet 4150 is expected. The held value is 7500 + 800 =
    // 8300 in each case, which makes 8300 / 4150 = 2 units for the quantity basket and none for
    // the weight baskets.
    struct Case {
        int kind;
        double storeValue;
        double unitValue, heldUnits;
    } cases[] = {
        {baskets::COMB_KIND_WEIGHT, 0, 0, 0},
        {baskets::COMB_KIND_SYSTEM_WEIGHT, 0, 0, 0},
        {baskets::COMB_KIND_QUANTITY, 4150, 4150, 2},
    };
    for (const Case& c : cases) {
        baskets::VQCOMBHEAD basket;
        basket.kind = c.kind;
        basket.memberCount = 4;
        basket.marketValue = c.storeValue;
        const BasketHolding holding = MeasureHolding(basket, members, positions, quotes);
        EXPECT_DOUBLE_EQ(holding.unitValue, c.unitValue) << c.kind;
        EXPECT_DOUBLE_EQ(holding.heldValue, 600 * 12.5 + 100 * 8) << c.kind;
        EXPECT_DOUBLE_EQ(holding.heldUnits, c.heldUnits) << c.kind;
    }
}

TEST(BasketLegsTest, AHeldBasketIsSoldMemberByMemberWithinWhatMayBeSold)
{
    const std::vector members = {Member("600000", 100, 0.5), Member("600001", 100, 0.5), Member("600002", 100, 0)};
    std::vector<tagAns_Fun1023_1> positions(2);
    positions[0].szCode = "600000";
    positions[0].nHoldQty = 1250;
    positions[0].nAvailQty = 1050;  // 200 bought today
    positions[1].szCode = "600002";
    positions[1].llHoldQty = 300;
    positions[1].llAvailQty = 300;
    COMBTRADESET settings;
    // With this setting the order is cut to the available quantity, so 1250 held with 1050
    // available gives an order of 1050.
    settings.close.notAboveAvailable = 1;
    TestQuotes quotes;
    QuoteAtTenYuan(quotes);
    const auto legs = HeldBasketLegs(members, positions, settings, 1, MemberMarketsOf(quotes));
    ASSERT_EQ(legs.size(), 2u);  // 600001 is not held
    EXPECT_EQ(legs[0].side, SIDE_SELL);
    // The target is the whole holding and not the 100 shares that the basket lists for this
    // member.
    EXPECT_EQ(+legs[0].target, 1250);
    EXPECT_EQ(+legs[0].orderQty, 1050);  // an odd lot is kept rather than selling more than may be sold
    EXPECT_EQ(+legs[0].orderPrice, 100000);
    // Only the wide fields are filled for this position, so both its holding and its available
    // quantity have to be read from them.
    EXPECT_EQ(+legs[1].orderQty, 300);
}

TEST(BasketLegsTest, TotalsCountTheLegsThatSendAndValueWhatMayBeSold)
{
    const auto leg = [](std::int64_t quantity, double price, std::int64_t available) {
        COMBLEG row;
        row.orderQty = quantity;
        row.orderPrice = PriceToInt(price);
        row.availableQty = available;
        return row;
    };
    const std::vector buys = {leg(500, 10, 0), leg(0, 20, 0)};  // the second is halted or held
    // The last leg sells 100 of the 800 shares available, which keeps the amount ordered apart
    // from the value that could be sold.
    const std::vector sells = {leg(300, 10.5, 300), leg(0, 20, 0), leg(100, 4, 800)};
    const BasketTotals totals = SumLegs(buys, sells);
    // A leg with a quantity of 0 has a price of 20 here and still adds nothing to the count or the
    // amount.
    EXPECT_EQ(totals.buyCount, 1);
    EXPECT_DOUBLE_EQ(totals.buyAmount, 5000);
    EXPECT_EQ(totals.sellCount, 2);
    EXPECT_DOUBLE_EQ(totals.sellAmount, 3150 + 400);
    // This takes the available quantity in place of the ordered one: 300 · 10.5 + 800 · 4 = 6350
    // yuan.
    EXPECT_DOUBLE_EQ(totals.sellableValue, 3150 + 3200);
}

TEST(BasketLegsTest, ABasketIsValuedAtTheLatestPricesAndAHaltedMemberAtItsClose)
{
    COMBLEG up, halted;
    up.target = 100;
    up.latest = 11;
    up.previousClose = 10;
    halted.target = 200;
    halted.latest = 0;
    halted.previousClose = 5;
    halted.limitState = LIMIT_STATE_HALTED;
    // For two units the first leg is worth 2 · 100 · 11 and the halted one 2 · 200 · 5. Taking the
    // halted leg's latest price of 0 would wipe out its 2000 yuan and show a loss of that size for
    // the day.
    const BasketValue value = ValueLegs(std::vector{up, halted}, 2);
    EXPECT_DOUBLE_EQ(value.marketValue, 2200 + 2000);
    EXPECT_DOUBLE_EQ(value.dayChange, 200);
    // The ratio is taken against the value at the previous close, 4200 - 200 = 4000.
    EXPECT_DOUBLE_EQ(value.ChangeRatio(), 200.0 / 4000);
    // With no legs that base is 0, and the ratio is given as 0 instead of being divided out.
    EXPECT_EQ(ValueLegs({}, 1).ChangeRatio(), 0);
}

TEST(BasketLegsTest, ALegShowsThePriceChoiceThatItWasPricedBy)
{
    // Mode and offset by their places in the settings' lists.
    struct Case {
        int mode;
        int offset;
        std::string_view shown;
    };
    // Offsets fall along their list: place 0 is +20, place 6 is +1, place 7 leaves the price where
    // it is and adds nothing to the text, and place 14 is -20.
    const Case cases[] = {
        {0, 7, "自动盘口"},     // not moved
        {5, 6, "卖①+1"},        // up one step
        {7, 0, "买①+20"},       // the first offset of the list
        {13, 14, "跌停价-20"},  // the last mode and the last offset
    };
    const std::vector members = {Member("600000", 100, 0)};
    TestQuotes quotes;
    QuoteAtTenYuan(quotes);
    for (const Case& c : cases) {
        for (const char side : {SIDE_BUY, SIDE_SELL}) {
            // The settings start fresh in each round and only the tested side's rule is filled in,
            // so a leg that took its choice from the other side would show the default one.
            COMBTRADESET settings;
            COMBTRADERULE& rules = settings.open;
            (side == SIDE_BUY ? rules.buyPriceMode : rules.sellPriceMode) = c.mode;
            (side == SIDE_BUY ? rules.buyOffset : rules.sellOffset) = c.offset;
            const auto legs = MakeBasketLegs({}, members, 1, side, settings, {}, quotes);
            ASSERT_EQ(legs.size(), 1u);
            EXPECT_EQ(PriceChoiceText(legs[0]), c.shown) << side;
            EXPECT_EQ(PriceChoiceText(c.mode, c.offset), c.shown) << "as the basket's members show it";
        }
    }
}

}  // namespace
}  // namespace tt::trading::basketorders
