/*
 * Checks how a basket's legs become orders, from sizing to the follow-up of what did not fill. The
 * tests build COMBLEG records in memory and hand them to free functions, with no account or window
 * involved. ApplyQuantityRules and MakeLegOrders write their results back into the legs, so those
 * tests look at the leg after the call. WeightTarget, FindCancellable, RowsOfUnfinishedLegs and
 * ChaseQuantity are judged by what they return. Quantities are in shares, and the lot used
 * throughout is 100.
 */
#include "trading/baskets/basketorders/LegOrders.h"

#include <gtest/gtest.h>

namespace tt::trading::basketorders {
namespace {

// In the tables below a limitState of 0 is the upper limit, 1 the lower limit and 2 a halt; the
// default of -1 stands for none of these. Fields not set here keep the defaults of COMBLEG.
COMBLEG Leg(char side, std::int32_t target, std::int64_t holding, std::int64_t available, int limitState = -1)
{
    COMBLEG leg;
    leg.code = "600000";
    leg.side = side;
    leg.target = target;
    leg.holdingQty = holding;
    leg.availableQty = available;
    leg.limitState = limitState;
    leg.latest = 10.5;
    return leg;
}

// Sizing in Buy mode answers in three fields of the leg: what to order, how much the holding
// supplied, and a note giving the reason when a rule changed or stopped the order.
TEST(QuantityRulesTest, BuyAndSellRules)
{
    COMBTRADERULE inventory;
    inventory.useInventory = 1;
    COMBTRADERULE limits;
    limits.noBuyAtLowerLimit = limits.noSellAtUpperLimit = 1;
    COMBTRADERULE available;
    available.notAboveAvailable = 1;
    struct Case {
        const char* what;
        COMBLEG leg;
        COMBTRADERULE rules;
        double units;
        std::int64_t quantity;
        std::int32_t inventoryUsed;
        std::string_view note;
    };
    // With part of the target held, 500 wanted less 300 held leaves 200 to order, and the 300 go
    // into inventoryUsed. Without inventory, 250 rises to 300, a whole number of lots. The cap
    // works the other way: 1000 falls to the 650 available and keeps its odd 50.
    const Case cases[] = {
        {"holding covers the target", Leg('B', 500, 800, 800), inventory, 1, 0, 500, "使用库存"},
        {"holding covers part", Leg('B', 500, 300, 300), inventory, 1, 200, 300, "使用库存"},
        // Three units of 500 from a holding of 2000: all 1500 come from the holding.
        {"several units", Leg('B', 500, 2000, 2000), inventory, 3, 0, 1500, "使用库存"},
        {"odd lot bought up", Leg('B', 250, 0, 0), {}, 1, 300, 0, ""},
        {"lower limit", Leg('B', 500, 0, 0, 1), limits, 1, 0, 0, "跌停不买"},
        {"halted", Leg('S', 500, 0, 500, 2), limits, 1, 0, 0, "停牌"},
        {"upper limit", Leg('S', 500, 0, 500, 0), limits, 1, 0, 0, "涨停不卖"},
        {"not above available keeps an odd lot", Leg('S', 1000, 650, 650), available, 1, 650, 0, "不超过可用数卖"},
    };
    // Each case is copied, because sizing writes into the leg and the table is const.
    for (Case c : cases) {
        ApplyQuantityRules(c.leg, c.rules, c.units, LegMode::Buy);
        // The unary plus yields a temporary value, so the macro's reference binds to that and not
        // to the record's field, which matters where a field is packed or misaligned.
        EXPECT_EQ(+c.leg.orderQty, c.quantity) << c.what;
        EXPECT_EQ(+c.leg.inventoryUsed, c.inventoryUsed) << c.what;
        EXPECT_EQ(c.leg.note.view(), c.note) << c.what;
    }
}

// Close mode differs from Buy mode in two ways seen here: a sale of an odd lot that is the whole
// holding stays odd, and the note is left empty when a cap merely lowers the quantity.
TEST(QuantityRulesTest, AClosePassSellsTheOddLotThatIsAllItCanAndSaysOnlyWhyALegStays)
{
    COMBTRADERULE limits;
    limits.noBuyAtLowerLimit = limits.noSellAtUpperLimit = 1;
    COMBTRADERULE available;
    available.notAboveAvailable = 1;
    // Takes and returns the leg by value, so it can wrap a Leg(...) call inside the table.
    const auto lending = [](COMBLEG leg) {
        leg.creditDirection = CREDIT_LENDING_SELL;
        return leg;
    };
    struct Case {
        const char* what;
        COMBLEG leg;
        COMBTRADERULE rules;
        double units;
        std::int64_t quantity;
        std::string_view note;
    };
    // Whether 50 may stay 50 depends on the holding: with 50 available it is everything and goes
    // out as it is, with 300 available it becomes 100. Half of 150 is 75 and also becomes 100. A
    // lending sale has no holding to clear, so its 50 goes up to a lot too.
    const Case cases[] = {
        {"an odd lot all that is held", Leg('S', 50, 50, 50), {}, 1, 50, ""},
        {"an odd lot of more", Leg('S', 50, 300, 300), {}, 1, 100, ""},
        {"half of 150", Leg('S', 150, 150, 150), {}, 0.5, 100, ""},
        {"above a lot goes up", Leg('S', 150, 150, 150), {}, 1, 200, ""},
        {"a short sale in lots", lending(Leg('S', 50, 0, 0)), {}, 1, 100, ""},
        {"capped without a note", Leg('S', 1000, 650, 650), available, 1, 650, ""},
        {"upper limit", Leg('S', 500, 500, 500, 0), limits, 1, 0, "涨停"},
        {"halted", Leg('S', 500, 500, 500, 2), limits, 1, 0, "停牌"},
        {"lower limit", Leg('B', 500, 0, 0, 1), limits, 1, 0, "跌停"},
        {"bought back in lots", Leg('B', 50, 0, 0), {}, 1, 100, ""},
    };
    for (Case c : cases) {
        ApplyQuantityRules(c.leg, c.rules, c.units, LegMode::Close);
        EXPECT_EQ(+c.leg.orderQty, c.quantity) << c.what;
        EXPECT_EQ(c.leg.note.view(), c.note) << c.what;
    }
}

TEST(QuantityRulesTest, WeightTargetsInLots)
{
    // The offset is an index from 0 to 14 that runs downwards: 0 is +20 units, 7 in the middle is
    // no offset, 14 is -20 units.
    EXPECT_EQ(PriceOffsetUnits(0), 20);
    EXPECT_EQ(PriceOffsetUnits(7), 0);
    EXPECT_EQ(PriceOffsetUnits(14), -20);
    // The amount for the leg is weight times basket size, divided by the price: 0.1 * 50000 /
    // 12.34 is about 405 shares.
    EXPECT_EQ(WeightTarget(0.1, 50000, 12.34, 12), 400);  // 405 rounds down
    // Without a latest price the last argument takes its place: 5000 / 10 = 500.
    EXPECT_EQ(WeightTarget(0.1, 50000, 0, 10), 500);
    EXPECT_EQ(WeightTarget(0.1, 3000, 10, 10), 100);  // 30 is less than a lot
    EXPECT_EQ(WeightTarget(0.1, 6000, 10, 10), 100);  // 60 rounds up
    EXPECT_EQ(WeightTarget(0.1, 50000, 0, 0), 0);     // no price: not sized
    // A zero weight stays at 0; the lift to one lot applies to a positive quantity such as the 30
    // above.
    EXPECT_EQ(WeightTarget(0, 50000, 10, 10), 0);
}

// MakeLegOrders returns the batch and also stamps the legs with the group code and credit
// direction, which is how a leg can later be tied to its order.
TEST(LegOrdersTest, EachLegCarriesTheBatchCodeAndTheFunctionOfItsDirection)
{
    std::vector<COMBLEG> legs = {Leg('S', 500, 0, 500), Leg('S', 0, 0, 0)};
    legs[0].orderQty = 500;
    // Order prices are whole ten-thousandths, so this is 10.50.
    legs[0].orderPrice = 105000;
    COMBTRADESET credit;
    credit.acctType = ACCT_TYPE_CREDIT;
    // Direction 2 on the sell side means selling to repay. It is read from the open rules because
    // the call below is for the opening round.
    credit.open.sellDirection = 2;
    const LegOrderBatch batch = MakeLegOrders(legs, credit, "00A00010000", SIDE_SELL, COMB_ROUND_OPEN);
    ASSERT_EQ(batch.function, FUN_CREDIT_ORDER);
    // An assertion that stops the test, since the next line indexes the orders.
    ASSERT_EQ(batch.orders.size(), 2u);  // the empty leg too: the trading core leaves it out
    // std::get throws if the variant holds another order type, so this line also checks that a
    // credit order was built.
    const auto& order = std::get<CreditOrderParam>(batch.orders[0]);
    EXPECT_EQ(order.szOrderGroup.view(), "00A00010000");
    EXPECT_EQ(order.cCreditKind, CREDIT_SELL_TO_REPAY);
    EXPECT_EQ(legs[0].creditDirection, CREDIT_SELL_TO_REPAY);
    EXPECT_EQ(legs[1].orderGroup.view(), "00A00010000");

    // Direction 0 is an ordinary sale: even on a credit account it goes through the stock order
    // function. A futures account gets function 0, that is, no order function.
    credit.open.sellDirection = 0;
    EXPECT_EQ(MakeLegOrders(legs, credit, "00A00010001", SIDE_SELL, COMB_ROUND_OPEN).function, FUN_STOCK_ORDER);
    credit.acctType = ACCT_TYPE_FUTURES;
    EXPECT_EQ(MakeLegOrders(legs, credit, "00A00010002", SIDE_SELL, COMB_ROUND_OPEN).function, 0u);
}

// The three rows share one security code, so only contract number and date can tell them apart.
// "A2" occurs on two days, and each date must lead to its own row. The result points into the
// rows, so it is valid only while they stay in place.
TEST(LegOrdersTest, ACheckedLineFindsItsOwnOrderAmongTwoOfOneSecurity)
{
    std::vector<tagAns_Fun1025> rows(3);
    rows[0].szCode = rows[1].szCode = rows[2].szCode = "600000";
    rows[0].szContractNo = "A1";
    rows[1].szContractNo = "A2";
    rows[2].szContractNo = "A2";
    rows[0].nOrderDate = rows[1].nOrderDate = 20260302;
    rows[2].nOrderDate = 20260303;
    EXPECT_EQ(FindCancellable(rows, "A2", 20260303), &rows[2]);
    EXPECT_EQ(FindCancellable(rows, "A2", 20260302), &rows[1]);
    EXPECT_EQ(FindCancellable(rows, "A3", 20260302), nullptr);
}

// An opening leg is short while filledQty is below target; a closing leg is unfinished while
// pendingCloseQty is above zero. The round decides which test applies: 600000 has 1000 pending to
// close, yet counts as done because it is an opening leg filled in full.
TEST(LegOrdersTest, OnlyTheWorkingOrdersOfLegsStillShortAreOrderedAgain)
{
    const auto leg = [](std::string_view code, char round, std::int64_t filled, std::int32_t target,
                        std::int64_t pendingClose) {
        COMBLEG row;
        row.code = code;
        row.round = round;
        row.filledQty = filled;
        row.target = target;
        row.pendingCloseQty = pendingClose;
        return row;
    };
    const std::vector legs = {
        leg("600000", COMB_ROUND_OPEN, 1000, 1000, 1000),  // opened in full
        leg("600001", COMB_ROUND_OPEN, 300, 1000, 300),    // short
        leg("600002", COMB_ROUND_CLOSE, 500, 500, 0),      // closed in full
        leg("600003", COMB_ROUND_CLOSE, 500, 500, 200),    // still to close
    };
    std::vector<tagAns_Fun1025> rows(5);
    const char* codes[] = {"600000", "600001", "600002", "600003", "600009"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].szCode = codes[i];
    // Of the five rows, 600001 (300 of 1000) and 600003 (200 still to close) remain, in their
    // original order. 600009 belongs to no leg and is dropped.
    const auto kept = RowsOfUnfinishedLegs(rows, legs);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].szCode.view(), "600001");
    EXPECT_EQ(kept[1].szCode.view(), "600003");
    // Pointer and count pass just the first row, whose leg is full, so the result is empty.
    EXPECT_TRUE(RowsOfUnfinishedLegs({rows.data(), 1}, legs).empty());
}

// The rest of an opening leg is target less filled, that of a closing leg filled less closed. It
// is then rounded to lots or limited by what may be sold. The second argument is the open quantity
// of the leg's working order, 0 when there is none.
TEST(LegOrdersTest, AChaseOrdersWhatTheLegStillLacksAndNeverWhatFilled)
{
    // The day is passed in as a yyyymmdd number, so the outcome does not depend on the clock.
    constexpr int kToday = 20261231, kYesterday = 20261230;
    const auto leg = [](char round, int tracking, std::int32_t target, std::int64_t ordered, std::int64_t filled,
                        std::int64_t closed, std::int32_t inventory = 0) {
        COMBLEG l;
        l.side = round == COMB_ROUND_OPEN ? SIDE_BUY : SIDE_SELL;
        l.round = round;
        l.tracking = tracking;
        l.target = target;
        l.orderQty = ordered;
        l.filledQty = filled;
        l.closedQty = closed;
        l.inventoryUsed = inventory;
        // Large enough that availability limits nothing unless a case lowers it.
        l.availableQty = 100000;
        l.openDate = l.closeDate = kToday;
        return l;
    };
    COMBLEG soldShort = leg(COMB_ROUND_OPEN, LEG_TRACK_NONE, 250, 250, 0, 0);
    soldShort.side = SIDE_SELL;
    soldShort.availableQty = 180;
    COMBLEG shortRest = soldShort;
    shortRest.creditDirection = CREDIT_LENDING_SELL;
    shortRest.availableQty = 100000;
    COMBLEG oddHolding = leg(COMB_ROUND_CLOSE, LEG_TRACK_NONE, 800, 800, 800, 450);
    // The rest is 800 - 450 = 350, and 1350 ends in the same odd 50, so the 350 can be sold as
    // they are.
    oddHolding.availableQty = 1350;
    COMBLEG oddWorking = leg(COMB_ROUND_CLOSE, LEG_TRACK_WORKING, 800, 800, 800, 450);
    oddWorking.availableQty = 1000;  // beside the 350 that its order holds
    COMBLEG lastNight = leg(COMB_ROUND_OPEN, LEG_TRACK_WORKING, 1000, 1000, 400, 0);
    // Only the opening date moves back, the one that counts for a leg in its opening round.
    lastNight.openDate = kYesterday;
    struct Case {
        const char* what;
        COMBLEG leg;
        int remaining;
        std::int64_t chased;
    };
    // A leg marked as working today but without its order yields 0, which keeps a second order
    // from going out beside the first. Dated yesterday, the same leg yields its rest, 1000 - 400 =
    // 600. Rounding example: 1000 - 850 = 150 becomes 200.
    const Case cases[] = {
        {"cancelled rest, in lots", leg(COMB_ROUND_OPEN, LEG_TRACK_NONE, 1000, 1000, 850, 0), 0, 200},
        // 300 of the target came from the holding and count as filled; the 700 bought are all still to buy.
        {"inventory used", leg(COMB_ROUND_OPEN, LEG_TRACK_NONE, 1000, 700, 300, 0, 300), 0, 700},
        {"inventory and a part filled", leg(COMB_ROUND_OPEN, LEG_TRACK_NONE, 1000, 700, 500, 0, 300), 0, 500},
        {"filled", leg(COMB_ROUND_OPEN, LEG_TRACK_NONE, 1000, 1000, 1000, 0), 0, 0},
        {"working order's open rest", leg(COMB_ROUND_OPEN, LEG_TRACK_WORKING, 1000, 1000, 400, 0), 600, 600},
        {"working today without its order", leg(COMB_ROUND_OPEN, LEG_TRACK_WORKING, 1000, 1000, 400, 0), 0, 0},
        {"working since yesterday without its order", lastNight, 0, 600},
        {"sell above what may be sold", soldShort, 0, 180},
        {"close rest", leg(COMB_ROUND_CLOSE, LEG_TRACK_NONE, 800, 800, 800, 300), 0, 500},
        {"odd close rest of a holding in lots", leg(COMB_ROUND_CLOSE, LEG_TRACK_NONE, 800, 800, 800, 450), 0, 400},
        // A sale is not raised beyond its rest where the market takes it: 400 would sell 50 shares not the leg's.
        {"odd close rest with the holding's odd shares", oddHolding, 0, 350},
        {"odd rest of a working sale, freed by its cancel", oddWorking, 350, 350},
        {"short sale rest, in lots", shortRest, 0, 300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChaseQuantity(c.leg, c.remaining, kToday), c.chased) << c.what;
}

}  // namespace
}  // namespace tt::trading::basketorders

#include "trading/baskets/basketorders/SettingsDialogs.h"
#include "trading/baskets/basketorders/TradeSettings.h"

namespace tt::trading::basketorders {
namespace {

TEST(TradeSettingsTest, DefaultsUntilSavedAndALendingSaleMaySellWhatIsNotHeld)
{
    const Path folder = DataRoot() / "BasketOrders" / "CombSet";
    // Files left by an earlier run would be loaded in place of the defaults checked below. A
    // folder that does not exist is no error here.
    std::filesystem::remove_all(folder);
    CombTradeSettings settings(folder);
    settings.Load();
    EXPECT_EQ(settings.Of(ACCT_TYPE_STOCK).open.notAboveAvailable, 1);
    EXPECT_EQ(+settings.Of(ACCT_TYPE_CREDIT).close.sellDirection, 2);
    settings.Of(ACCT_TYPE_CREDIT).open.sellDirection = 1;
    settings.Of(ACCT_TYPE_CREDIT).open.notAboveAvailable = 1;
    // Sell direction 1 is a lending sale, so the rule clears the flag set just above; shares sold
    // short are not among those available.
    ApplyCreditRule(settings.Of(ACCT_TYPE_CREDIT).open);
    EXPECT_EQ(settings.Of(ACCT_TYPE_CREDIT).open.notAboveAvailable, 0);
    settings.ChaseRules().buyOffset = 3;
    settings.SaveTradeSet();
    settings.SaveChaseSet();

    // A second object on the same folder, so the values must come from disk and not from the first
    // one's memory. One value of the account rules and one of the chase rules are compared, hence
    // the two saves.
    CombTradeSettings again(folder);
    again.Load();
    EXPECT_EQ(+again.Of(ACCT_TYPE_CREDIT).open.sellDirection, 1);
    EXPECT_EQ(+again.ChaseRules().buyOffset, 3);
}

TEST(TradeSettingsTest, ACreditSaleByLendingLocksTheAvailableRuleOffAndAnyOtherSaleTurnsItOn)
{
    RulesFields fields = RulesFields::Of(DefaultTradeSet(ACCT_TYPE_CREDIT).open);
    EXPECT_TRUE(fields.LendingSale());
    // Set by hand first, so that the 0 expected next can only come from ApplyCreditRule.
    fields.notAboveAvailable = 1;
    fields.ApplyCreditRule();
    EXPECT_EQ(fields.notAboveAvailable, 0);
    fields.sellDirection = 2;  // "卖券还款"
    fields.ApplyCreditRule();
    EXPECT_EQ(fields.notAboveAvailable, 1);

    // The form's fields go back into the record whole, its reserved bytes untouched.
    COMBTRADERULE rules{};
    // A marker in a byte that the form has no field for: a StoreInto that rebuilt the record from
    // scratch would lose it.
    rules.reserved29[0] = 7;
    fields.buyPriceMode = 3;
    fields.useInventory = 1;
    fields.StoreInto(rules);
    EXPECT_EQ(+rules.buyPriceMode, 3);
    EXPECT_EQ(rules.useInventory, 1);
    EXPECT_EQ(+rules.sellDirection, 2);
    EXPECT_EQ(rules.reserved29[0], 7);
}

}  // namespace
}  // namespace tt::trading::basketorders
