/*
 * Checks how the value of halted basket members is turned into lots of other stocks, and how that
 * choice is saved, read back and applied to order legs. The calculation tests go through
 * ReplacementFor, which builds the members and stocks from legs and prices, then CheckMember and
 * Recalc, which change them, and ApplyReplacement, which gives the new legs. The storage tests
 * write through one ReplacementSettings and read through another, or let AutoReplace look the
 * choice up by basket id. Prices come from a fixed reader in the calculations, so the expected
 * quantities can be worked out by hand.
 */
#include "trading/baskets/basketorders/StopReplace.h"

#include "trading/baskets/basketorders/ReplaceDialog.h"
#include "trading/baskets/basketorders/TradeSettings.h"

#include "base/IniFile.h"
#include "support/trading/LoggedTexts.h"
#include "support/ui/UiTest.h"
#include "trading/baskets/basketorders/Log.h"
#include "trading/core/api/QuoteHelpers.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tt::trading::basketorders {
namespace {

// The other fields keep their defaults, so a test that needs a weight, a price or a quantity to
// take sets it itself.
REPSTOCK Stock(std::string_view code, std::int32_t current = 0)
{
    REPSTOCK stock;
    stock.code = code;
    stock.market = "SH";
    stock.currentQty = current;
    return stock;
}

// Latest price and previous close are made equal, so a leg is worth target times price whether or
// not it is halted.
COMBLEG Leg(std::string_view code, std::int32_t target, int limitState, double price)
{
    COMBLEG leg;
    leg.code = code;
    leg.market = "SH";
    leg.side = 'B';
    leg.target = target;
    leg.limitState = limitState;
    leg.latest = leg.previousClose = price;
    return leg;
}

// Gives latest price and previous close in that order; codes not named here cost 10 yuan, which
// keeps the sums easy.
const LegQuoteReader kQuotes = [](std::string_view code, std::string_view) -> std::optional<LegQuote> {
    if (code == "600001")
        return LegQuote{0, 8};  // halted: no trade today
    return code == "600036" ? LegQuote{33, 33} : LegQuote{10, 10};
};

TEST(StopReplaceTest, EqualWeightsInLotsMakeUpWhatTheLotsBeforeLeft)
{
    // Half of 1,000,000 yuan goes to each stock: 500,000 / 10 is exactly 50,000 shares, and
    // 500,000 / 33 is 15,151, whose remainder of 51 over a lot of 100 rounds up to 15,200.
    Replacement replacement;
    replacement.equalWeight = true;
    replacement.stocks = {Stock("600000"), Stock("600036")};
    replacement.Recalc(1000000, kQuotes);
    EXPECT_EQ(+replacement.stocks[0].replaceQty, 50000);
    EXPECT_EQ(+replacement.stocks[1].replaceQty, 15200);  // 15151 rounds up
    EXPECT_EQ(ReplacementShares(1490, 10), 100);          // 149: a remainder of 49 rounds down
    // 150 shares: a remainder of exactly 50 already rounds up, so 50 is the boundary.
    EXPECT_EQ(ReplacementShares(1500, 10), 200);
    // 49 shares round down to no lot at all, so a small amount can leave a stock without a
    // quantity.
    EXPECT_EQ(ReplacementShares(490, 10), 0);

    // A halted stock is priced at its previous close.
    replacement.stocks = {Stock("600001")};
    // The latest price is 0 here, so dividing by it is out of the question; 80,000 / 8 gives the
    // 10,000 shares.
    replacement.Recalc(80000, kQuotes);
    EXPECT_EQ(+replacement.stocks[0].replaceQty, 10000);
}

TEST(StopReplaceTest, AHaltedMemberGivesItsValueToTheOtherMembersAndTheChoiceIsKept)
{
    // 600036 is a member with a target of 0. It is listed among the other members but holds no
    // value, so it draws no share of what 600001 gives up.
    const std::vector legs = {Leg("600001", 1000, LIMIT_STATE_HALTED, 10), Leg("600000", 1000, LIMIT_STATE_NONE, 10),
                              Leg("600036", 0, LIMIT_STATE_NONE, 33)};
    STOPREPHEAD head;
    head.basketId = 7;
    head.replaceHalted = 1;
    head.mode = REPLACE_OTHER_MEMBERS;
    const Replacement replacement = ReplacementFor(head, {}, legs, kQuotes);
    ASSERT_EQ(replacement.members.size(), 1u);
    ASSERT_EQ(replacement.stocks.size(), 2u);
    EXPECT_EQ(+replacement.stocks[0].replaceQty, 1000);  // all of 600001's 10,000 yuan at 10 yuan
    // The halted leg is dropped and the 1,000 replacement shares are added to the 1,000 that
    // 600000 had already, without a second leg for the same code.
    const auto after = ApplyReplacement(legs, replacement);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].code.view(), "600000");
    EXPECT_EQ(+after[0].target, 2000);

    const Path folder = DataRoot() / "BasketOrders" / "CombStopReplace";
    const Path switchFile = DataRoot() / "BasketOrders" / "CombSet" / "CombStopRepSet.ini";
    // Choices left by an earlier run would be loaded too, so the folder is emptied before the
    // first save.
    std::filesystem::remove_all(folder);
    ReplacementSettings saved(folder, switchFile);
    head.mode = REPLACE_CHOSEN;
    std::vector stocks = {Stock("600036"), Stock("600000")};
    // 600000 keeps a quantity of 0, which is what later shows that such stocks are not written.
    stocks[0].replaceQty = 300;
    ASSERT_TRUE(saved.SaveReplacement(head, stocks));
    saved.SetAutoReplace(false);

    // A second object has nothing in memory from the first, so what it finds must have come from
    // the files.
    ReplacementSettings loaded(folder, switchFile);
    loaded.LoadAll();
    const auto found = loaded.FindSaved(7);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first.replaceHalted, 1);
    EXPECT_EQ(+found->first.recordsSlot, 0u);
    ASSERT_EQ(found->second.size(), 1u);  // only the stock that takes a quantity
    EXPECT_EQ(found->second[0].code.view(), "600036");
    EXPECT_FALSE(loaded.AutoReplace());
    // Pins the section and the key by their exact spelling; a renamed key would no longer find the
    // switch in files that exist already.
    EXPECT_NE(IniFile::LoadOrEmpty(switchFile).Find("TradeTerm", "StopRelpace"), std::nullopt);
}

TEST(StopReplaceTest, AMemberLeftOutRejoinsTheOtherMembersOrKeepsItsOwnQuantity)
{
    // The two halted members are worth 1,000 x 8 = 8,000 and 500 x 10 = 5,000 yuan, 13,000
    // together.
    const std::vector legs = {Leg("600001", 1000, LIMIT_STATE_HALTED, 8), Leg("600002", 500, LIMIT_STATE_HALTED, 10),
                              Leg("600000", 1000, LIMIT_STATE_NONE, 10)};
    STOPREPHEAD head;
    head.replaceHalted = 1;
    head.mode = REPLACE_OTHER_MEMBERS;
    Replacement others = ReplacementFor(head, {}, legs, kQuotes);
    ASSERT_EQ(others.stocks.size(), 1u);
    // The index counts the replaced members, not the legs or the stocks: 1 is 600002. Unticking it
    // takes its 5,000 yuan out of the replaced value.
    others.CheckMember(1, false);
    ASSERT_EQ(others.stocks.size(), 2u) << "a member left out is one of the others again, at the end";
    EXPECT_EQ(others.stocks[1].code.view(), "600002");
    EXPECT_EQ(+others.stocks[1].currentQty, 500);
    EXPECT_DOUBLE_EQ(others.ReplacedValue(), 8000);
    // Ticking it again undoes both effects: it leaves the stocks, and its value counts once more.
    others.CheckMember(1, true);
    ASSERT_EQ(others.stocks.size(), 1u);
    EXPECT_DOUBLE_EQ(others.ReplacedValue(), 13000);
    // An index past the end is ignored, so nothing is added or removed.
    others.CheckMember(7, false);  // no such member
    EXPECT_EQ(others.stocks.size(), 1u);

    // Chosen stocks: one of the member's own code takes over its quantity and keeps it through a recalculation.
    head.mode = REPLACE_CHOSEN;
    // The saved current quantities of 100 are deliberately wrong, to show that they are replaced
    // from the legs: 500 for 600002, and 0 for 600036, which has no leg.
    std::vector chosen = {Stock("600002", 100), Stock("600036", 100)};
    chosen[0].weightPercent = chosen[1].weightPercent = 50;
    chosen[0].latest = 10;
    Replacement own = ReplacementFor(head, chosen, legs, kQuotes);
    EXPECT_EQ(+own.stocks[0].currentQty, 500) << "what the basket holds now, not when the choice was saved";
    EXPECT_EQ(+own.stocks[1].currentQty, 0);
    own.CheckMember(1, false);
    EXPECT_EQ(+own.stocks[0].replaceQty, 500);
    // The fixed mark is what makes Recalc leave this quantity alone.
    EXPECT_EQ(+own.stocks[0].fixed, 1);
    // Only 600001 is still replaced, so 8,000 yuan are shared out. The 43.1% below is 5,000 of
    // 11,600 yuan: 500 kept shares at 10 yuan, beside the 200 shares at 33 yuan that 600036 had
    // from its half of 13,000.
    own.Recalc(own.ReplacedValue(), kQuotes);
    EXPECT_EQ(+own.stocks[0].replaceQty, 500);
    // The kept stock's weight is now its share of the amounts, 43.1%: the other gets 50 / 93.1 of 8,000 yuan, 130
    // shares at 33 yuan, a lot of 100.
    EXPECT_EQ(+own.stocks[1].replaceQty, 100);
    const auto after = ApplyReplacement(legs, own);
    ASSERT_EQ(after.size(), 3u);  // 600001 went, 600036 came
    EXPECT_EQ(after[0].code.view(), "600002");
    EXPECT_EQ(+after[0].target, 500) << "the member kept is not ordered twice";
    EXPECT_EQ(after[2].code.view(), "600036");
    // 600036 was not among the legs, so it comes as a new leg after those that stay.
    EXPECT_EQ(+after[2].target, 100);
    // Saved so, the choice starts again with every member ticked: the kept stock takes its share by weight.
    const Replacement again = ReplacementFor(head, own.stocks, legs, kQuotes);
    // The mark is not carried over from the saved stocks. Weights of 43.1 and 50 do not add up to
    // 100, so they are measured against their own sum.
    EXPECT_EQ(+again.stocks[0].fixed, 0);
    EXPECT_EQ(+again.stocks[0].replaceQty, 600);  // 43.1 of the 93.1 weight of 13,000 yuan at 10 yuan: 601 shares
}

TEST(StopReplaceTest, TheUseOfTheReplacementIsLoggedUnderBasketOrders)
{
    // Capturing has to begin before the call, since only entries logged from then on are
    // collected.
    const auto entries = test::CaptureLogEntries();
    LogUsage(kUsageReplace);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->front().text, "功能点:替代停牌");
    EXPECT_EQ(entries->front().source, LOG_FROM_BASKET_ORDERS);
}

TEST(StopReplaceTest, ASavedChoiceIsAppliedToNewLegsOnlyWhileAutomatic)
{
    const Path root = DataRoot() / "BasketOrders" / "AutoReplace";
    std::filesystem::remove_all(root);
    // Folder and switch file are this test's own, so the switch turned off by another test cannot
    // reach it.
    ReplacementSettings store(root / "CombStopReplace", root / "CombStopRepSet.ini");
    STOPREPHEAD head;
    head.replaceHalted = 1;
    head.basketId = 7;
    REPSTOCK stock = Stock("600036");
    stock.weightPercent = 100;
    stock.latest = stock.previousClose = 20;
    // A quantity is needed for the stock to be saved at all. It equals what the calculation gives:
    // 10,000 yuan / 20 = 500 shares.
    stock.replaceQty = 500;
    ASSERT_TRUE(store.SaveReplacement(head, std::vector{stock}));
    const std::vector legs = {Leg("600001", 1000, LIMIT_STATE_HALTED, 10), Leg("600000", 1000, LIMIT_STATE_NONE, 10)};

    // On by default: the halted member's 10,000 yuan go to the saved stock at its price.
    std::vector<COMBLEG> replaced = AutoReplace(LiveQuotes(), store, 7, legs);
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(replaced[0].code.view(), "600000");
    EXPECT_EQ(replaced[1].code.view(), "600036");
    EXPECT_EQ(+replaced[1].target, 500);
    // Stock sets no side; the added leg is a buy like the legs it joins.
    EXPECT_EQ(replaced[1].side, 'B');

    EXPECT_EQ(AutoReplace(LiveQuotes(), store, 8, legs).size(), 2u);  // another basket has no choice
    EXPECT_EQ(AutoReplace(LiveQuotes(), store, 8, legs)[0].code.view(), "600001");
    // The choice for basket 7 stays saved, yet the halted leg comes back first and unchanged: the
    // switch alone decides.
    store.SetAutoReplace(false);
    EXPECT_EQ(AutoReplace(LiveQuotes(), store, 7, legs)[0].code.view(), "600001");
}

class StopReplaceSaves : public test::UiDriver, public testing::Test {};

// Saves report a failed write through the callback, not through an exception or the return value.
TEST_F(StopReplaceSaves, ASettingsFolderThatCannotBeMadeFailsEachSaveThatNeedsItAndNothingIsThrown)
{
    // A file where the folders would go.
    const Path blocked = DataRoot() / "BasketOrders" / "Blocked";
    std::filesystem::remove_all(blocked);
    // An ofstream makes no folders, so the parent must be there for the blocking file to be
    // created.
    std::filesystem::create_directories(blocked.parent_path());
    std::ofstream(blocked) << "in the way";

    std::vector<std::string> failures;
    // The callback writes into a local vector, so the test must not end while one of these saves
    // still has to report.
    const auto failed = [&](const std::string& reason) { failures.push_back(reason); };
    CombTradeSettings settings(blocked / "CombSet");
    settings.SaveTradeSet({.failed = failed});
    settings.SaveChaseSet({.failed = failed});
    ReplacementSettings store(blocked / "CombStopReplace", blocked / "CombSet" / "CombStopRepSet.ini");
    STOPREPHEAD head;
    head.basketId = 7;
    // True means only that the save was accepted; its failure arrives later as one of the four.
    EXPECT_TRUE(store.SaveReplacement(head, {}, failed));
    store.SetAutoReplace(false, failed);
    // One failure each from the trade set, the chase set, the choice and the switch.
    EXPECT_TRUE(WaitUntil([&] { return failures.size() == 4; })) << failures.size();
    for (const std::string& reason : failures)
        EXPECT_NE(reason.find("Blocked"), std::string::npos) << reason;
    head.basketId = 0;
    // Refused at once, after the four failures have been counted, so it cannot disturb that count.
    EXPECT_FALSE(store.SaveReplacement(head, {}, failed)) << "a choice without a basket has no file";
    std::filesystem::remove(blocked);
}

}  // namespace
}  // namespace tt::trading::basketorders
