// The desk's own arithmetic: sample, re-buy and close-all quantities, and the texts of positions and tabs.

#include "trading/core/api/HoldingText.h"
#include "trading/orderpricing/api/PriceModes.h"
#include "trading/strategy/desk/LegOrders.h"
#include "trading/strategy/desk/Windows.h"
#include "trading/strategy/engine/api/TradeSetMgr.h"

#include <gtest/gtest.h>

namespace tt::strategy::desk {
namespace {

// Calls the desk's free functions and small value types directly with hand-built rows and compares
// the quantities, texts, colours and warnings that come back. No fixture or state is shared
// between tests, so each one builds its input and can run alone. Within a test, order often
// matters: a choice, head or report tracker is changed step by step, and later checks rest on what
// earlier calls left in it. Expected texts are compared whole, down to trailing spaces, so a
// change of wording or rounding fails here.
TEST(DeskRules, SampleQuantitiesAreWholeLotsOfTheAmount)
{
    // The amount counts in ten thousands of yuan and the weight is a fraction of it: 100 at 0.1 is
    // 100,000 yuan, which at 13.00 buys 7692 shares.
    struct Case {
        double amount, weight, price;
        int quantity;
    };
    // The third and fourth rows give 3,000 yuan: 300 shares at 10.00, but 230 at 13.00, cut to
    // 200. A price of 0 has to yield 0 instead of a division by zero.
    for (const Case& c : std::initializer_list<Case>{
             {100, 0.1, 13.00, 7600},  // 7692.3 shares, rounded down to whole lots
             {100, 0.1, 10.00, 10000},
             {1.5, 0.2, 10.00, 300},
             {1.5, 0.2, 13.00, 200},
             {100, 0.1, 0, 0},  // no price
             {0, 0.1, 10.00, 0},
         })
        EXPECT_EQ(SampleQuantity(c.amount, c.weight, c.price), c.quantity) << c.amount << " " << c.price;
}

TEST(DeskRules, ARebuyActsOnlyOnAPositionOfTheChosenAccountThatIsStillOpeningOrClosing)
{
    // Both conditions must hold: a phase still in progress and an account equal to the position's
    // own. An empty account matches nothing, so it refuses even an opening position.
    struct Case {
        std::optional<int> phase;  // none: no current position
        std::string_view account;
        bool allowed;
    };
    for (const Case& c : std::initializer_list<Case>{
             {TL_OPENING, "88040001", true},
             {TL_CLOSING, "88040001", true},
             {TL_OPENED, "88040001", false},
             {TL_CLOSED, "88040001", false},
             {TL_OPENING, "66040001", false},  // another account's
             {TL_OPENING, "", false},          // no account chosen
             {std::nullopt, "88040001", false},
         }) {
        // Stays empty for the row without a phase, so the function is also asked about no position
        // at all.
        std::optional<STRATEGYTLHEAD> current;
        if (c.phase) {
            current.emplace();
            current->phase = *c.phase;
            current->fundAccount = "88040001";
        }
        // The -1 only labels the row without a phase in a failure message; it isn't passed to the
        // function.
        EXPECT_EQ(CanRebuy(current, c.account), c.allowed) << c.phase.value_or(-1) << " " << c.account;
    }
}

// The share to sell is available divided by divisor, rounded up to a lot of 100. If what would
// remain is less than a lot, the whole holding goes instead. The result stays within the available
// quantity: 99 by 1 gives 99, not the 100 that rounding up alone would give.
TEST(DeskRules, ACloseAllSellsWholeLotsAndLeavesNoOddLot)
{
    struct Case {
        int available, divisor, quantity;
    };
    for (const Case& c : std::initializer_list<Case>{
             {1050, 2, 600},  // 525 rounds up to 600; the 450 left are more than a lot
             {150, 2, 150},   // 75 rounds up to 100; the 50 left are less than a lot
             {99, 1, 99},     // "全部" sells the odd lot too
             {1000, 10, 100},
             {1000, 3, 400},  // 333 rounds up to 400
             {1000, 1, 1000},
             {0, 2, 0},
         })
        EXPECT_EQ(CloseQuantity(c.available, c.divisor), c.quantity) << c.available << "/" << c.divisor;
}

TEST(DeskRules, ACloseAllTakesOnlyHoldingsThatCanBeSold)
{
    // Only the middle holding has nothing available, so it is dropped and the other two keep their
    // order.
    std::vector<tagAns_Fun1023_1> holdings(3);
    holdings[0].szCode = "600000";
    holdings[0].cMarket = 1;
    // The available quantity is set in both of its fields, here and for the third holding, so the
    // result doesn't depend on which one is read.
    holdings[0].nAvailQty = 1050;
    holdings[0].llAvailQty = 1050;
    holdings[0].nCostPrice = -5;  // a broker's odd cost counts as none
    holdings[1].szCode = "000001";
    holdings[1].nHoldQty = 500;  // bought today: nothing to sell yet
    holdings[2].szCode = "000002";
    holdings[2].nAvailQty = 200;
    holdings[2].llAvailQty = 200;
    // Prices in these rows are ten-thousandths of a yuan, so 123400 must come out as 12.34.
    holdings[2].nCostPrice = 123400;
    const std::vector<CloseAllItem> items = CloseAllItems(holdings);
    // An assertion rather than an expectation, because the lines below index both items and would
    // read past the end if one were lacking.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].code, "600000");
    EXPECT_EQ(items[0].market, "SH");
    EXPECT_EQ(items[0].available, 1050);
    EXPECT_EQ(items[0].cost, 0);
    EXPECT_EQ(items[1].code, "000002");
    EXPECT_EQ(items[1].market, "SZ");
    EXPECT_DOUBLE_EQ(items[1].cost, 12.34);
}

TEST(DeskRules, AHaltedHoldingOfACloseAllIsWorthItsPreviousClose)
{
    // A halted share's snapshot has the previous close and the limits, but no trade.
    CloseAllItem item{.code = "000117", .last = 9.10};
    // The last price is deliberately not set. Taking it as it stands would value the holding at
    // nothing, and the item must still show 9.10.
    stock_hq halted;
    halted[Field::PreviousClose] = 9.10;
    halted[Field::UpperLimit] = 10.01;
    TakeQuote(item, halted);
    EXPECT_DOUBLE_EQ(item.last, 9.10) << "the holding's market value in the summary";
    EXPECT_FALSE(item.atUpperLimit);

    // The same share now trades at its upper limit: last and limit are both 10.01, which is what
    // turns the flag on. While halted, the limit alone must not.
    stock_hq sealed = halted;
    sealed[Field::Last] = 10.01;
    // The order price is in ten-thousandths of a yuan, so this is 10.01, the upper limit itself.
    item.orderPrice = 100100;
    TakeQuote(item, sealed);
    EXPECT_DOUBLE_EQ(item.last, 10.01);
    EXPECT_TRUE(item.atUpperLimit);
}

TEST(DeskRules, EachSaleOfACloseAllIsLoggedOnceFromItsOrderReport)
{
    // Every report carries an error text, even one that succeeds. The success message expected
    // below leaves it out, which shows that only a refusal quotes it. The contract number is the
    // serial as text, so the numbers in the messages can be traced back to the reports.
    const auto report = [](std::int32_t serial, std::string_view group, std::string_view code,
                           std::string_view result) {
        return struExchangeOrderInfo{.nSerial = serial,
                                     .szResult = result,
                                     .szCode = code,
                                     .szOrderGroup = group,
                                     .szErrorText = "可卖数量不足",
                                     .szContractNo = std::to_string(serial)};
    };
    CloseAllReports reports;
    EXPECT_FALSE(reports.IsWaiting()) << "nothing before a close-all";
    // Waiting starts here: the batch's order group and the codes that still owe a result. Reports
    // are matched on both, so this must come before any Settle that is meant to count.
    reports.Follow({"002093000", {"600000", "000002"}});
    EXPECT_TRUE(reports.IsWaiting());
    // A report still without a result, and another batch's, settle nothing.
    EXPECT_TRUE(reports
                    .Settle(std::vector{report(1, "002093000", "600000", ""),
                                        report(2, "002092959", "000002", TRADE_RESULT_OK)})
                    .empty());
    // The same serial came by above without a result. Had that first sight marked it as settled,
    // this message would be lost.
    EXPECT_EQ(reports.Settle(std::vector{report(1, "002093000", "600000", TRADE_RESULT_OK)}),
              std::vector<std::string>{"一键平仓(代码：600000 合同号：1)委托成功！"});
    // One of the two codes is settled, and 000002 still keeps the batch waiting.
    EXPECT_TRUE(reports.IsWaiting());
    // Reports arrive as a whole list, so the sale already told is in it again; only the new one
    // may produce a message.
    const std::vector reported{report(1, "002093000", "600000", TRADE_RESULT_OK),
                               report(3, "002093000", "000002", TRADE_RESULT_REFUSED)};
    EXPECT_EQ(reports.Settle(reported),
              std::vector<std::string>{"一键平仓(代码：000002 合同号：3)委托失败！可卖数量不足"});
    // A refusal settles a code just as a success does; otherwise a refused sale would keep the
    // batch waiting.
    EXPECT_FALSE(reports.IsWaiting());
    EXPECT_TRUE(reports.Settle(reported).empty()) << "each sale is told once";
}

TEST(DeskRules, EachSideTotalsItsOrdersUnderTheWordOfItsDirection)
{
    // 7600 shares at 13.00 are 98,800 yuan and 200 at 5.50 are 1,100, together 99,900 yuan or 9.99
    // ten thousands.
    const std::vector<StrategyLegOrder> legs{{.orderQty = 7600, .orderPrice = 130000},
                                             {.orderQty = 200, .orderPrice = 55000}};
    // The word follows the direction of the order, not whether it opens or closes: buying shares
    // to return them is still totalled as a purchase.
    for (const auto& [kind, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"直接买入", "买入委托金额：9.99万"},
             {"融资买入", "买入委托金额：9.99万"},
             {"买券还券", "买入委托金额：9.99万"},
             {"融券卖出", "卖出委托金额：9.99万"},
             {"直接卖出", "卖出委托金额：9.99万"},
         })
        EXPECT_EQ((SideOrders{.kindText = kind, .legs = legs}.TotalText()), text) << kind;
}

TEST(DeskRules, TheAccountLineShowsTenThousandsAndTheGuaranteeRatio)
{
    // 1234567 yuan round to 123.46 ten thousands, and a ratio of 1.5 reads 150%. Of the figures
    // left unset, market value and total assets show dashes while the margin shows 0.00. The line
    // ends in a space, which is part of the expected text.
    EXPECT_EQ(AccountFiguresText({.balance = 1234567, .available = 50000, .guaranteeRatio = 1.5}),
              "资金余额:123.46万 可用:5.00万 市值:-.--万 总资产:-.--万 保证金:0.00万 担保比例:150% ");
    // 10000 would be 1,000,000%, so the text stops at a cap.
    EXPECT_TRUE(AccountFiguresText({.guaranteeRatio = 10000}).ends_with(" 担保比例:>9999% "));
    // A negative ratio isn't scaled to -20%; it becomes the fixed -1%.
    EXPECT_TRUE(AccountFiguresText({.guaranteeRatio = -0.2}).ends_with(" 担保比例:-1% ")) << "none";
}

TEST(DeskRules, AnOpeningWarnsOfShortFundsAndOfLegsThatCannotAllBeLent)
{
    SideOrders buys{.kindText = "直接买入"};
    buys.legs = {{.code = "600000", .orderQty = 1000, .orderPrice = 100000}};  // 10,000 yuan
    // Rows as the channel copies them out: packed, so that their figures lie off a double's alignment.
    const auto funds = [](double available) {
        std::vector<tagAns_Fun1023_0> rows(1);
        rows.front().dAvailable = available;
        return rows;
    };
    const auto assets = [](double margin) {
        std::vector<tagAns_Fun1056> rows(1);
        rows.front().dAvailMargin = margin;
        return rows;
    };
    // One yuan short of the 10,000 needed is enough to warn, however large the margin is.
    EXPECT_EQ(FundsWarning(buys, funds(9999.0), assets(1e9)), "警告：可用资金可能不足！");
    // Exactly enough is enough, and a margin of 0 is ignored because a direct purchase is paid
    // from the available funds.
    EXPECT_EQ(FundsWarning(buys, funds(10000.0), assets(0.0)), "");
    EXPECT_EQ(FundsWarning(buys, {}, assets(0.0)), "") << "no answer yet, no warning";
    // Only the kind changes. The same orders are now measured against the margin, so the large
    // funds passed next don't prevent the warning.
    buys.kindText = "融资买入";  // bought on credit, it needs margin instead
    EXPECT_EQ(FundsWarning(buys, funds(1e9), assets(9999.0)), "警告：可用资金可能不足！");
    EXPECT_EQ(FundsWarning(buys, funds(0.0), {}), "") << "no answer yet, no warning";

    SideOrders lent{.kindText = "融券卖出"};
    // The four legs cover the four cases: 400 of 500 is short, 500 of 500 just suffices, a failed
    // query counts as short, and a leg not yet asked is passed over. Hence 600001 and 600003 are
    // named, each followed by a space.
    lent.legs = {{.code = "600001", .orderQty = 500, .lendable = 400},
                 {.code = "600002", .orderQty = 500, .lendable = 500},
                 {.code = "600003", .orderQty = 500, .lendable = StrategyLegOrder::kLendableFailed},
                 {.code = "600004", .orderQty = 500}};  // not asked yet
    EXPECT_EQ(LendingWarning(lent, false), "警告：可融券数不足，开仓可能不完整！600001 600003 ");
    // With the flag set, the failure message replaces the list of codes, although the legs are the
    // same.
    EXPECT_EQ(LendingWarning(lent, true), "错误：可融券查询失败！");
    // Keeps the two legs that have a real answer; raising the first to 1000 then leaves nothing to
    // warn of.
    lent.legs.resize(2);
    lent.legs[0].lendable = 1000;
    EXPECT_EQ(LendingWarning(lent, false), "");
}

TEST(DeskRules, AnOpeningThatTheAccountCannotCarryWholeSaysWhatItLacks)
{
    LegOrderChoice choice;
    choice.longSide = {.kindText = "直接买入"};
    // Quantity times raw price is 75,000,000,000 here, beyond 32 bits, so the sum has to be formed
    // in a wider type.
    choice.longSide.legs = {{.code = "600000", .orderQty = 750000, .orderPrice = 100000}};  // 7,500,000 yuan
    choice.shortSide = {.kindText = "融券卖出"};
    choice.shortSide.legs = {{.code = "600001", .orderQty = 200000, .orderPrice = 200000}};  // 4,000,000 yuan
    std::vector<tagAns_Fun1023_0> funds(1);
    std::vector<tagAns_Fun1056> assets(1);
    // The 8,000,000 cover the direct purchase of 7,500,000, so no shortfall in funds is reported.
    // The short side's 4,000,000 exceed the margin of 916,000 by 3,084,000, the 308.40 in the
    // message.
    funds.front().dAvailable = 8'000'000;
    assets.front().dAvailMargin = 916'000;
    EXPECT_EQ(OpeningShortfalls(choice, funds, assets),
              std::vector<std::string>{"可用保证金不足：委托金额400.00万元，可用保证金91.60万元，尚差308.40万元"});
    // The two sides now add up against one margin: 7,500,000 and 4,000,000 need 11,500,000.
    // Neither side alone exceeds the 11,000,000 tried below, so checking them separately would
    // miss the shortfall of 500,000.
    choice.longSide.kindText = "融资买入";  // both sides on margin now
    funds.front().dAvailable = 0;
    assets.front().dAvailMargin = 12'000'000;
    EXPECT_TRUE(OpeningShortfalls(choice, funds, assets).empty());
    assets.front().dAvailMargin = 11'000'000;
    EXPECT_EQ(OpeningShortfalls(choice, funds, assets),
              std::vector<std::string>{"可用保证金不足：委托金额1150.00万元，可用保证金1100.00万元，尚差50.00万元"});
    // Missing rows mean unknown, not zero; otherwise every opening would be reported short until
    // the answers arrive.
    EXPECT_TRUE(OpeningShortfalls(choice, {}, {}).empty()) << "no answers yet";
}

TEST(DeskRules, ARebuyOrdersWhatIsLeftLessWhatWorkingOrdersStillHold)
{
    // 600 ordered and 200 dealt leave 400 still working, so 1000 less 400 gives 600.
    tagAns_Fun1025 working;
    working.szCode = "600000";
    working.nOrderQty = 600;
    working.nDealQty = 200;
    // The same open 400 under another code. Were it subtracted too, the first result would be 200.
    tagAns_Fun1025 other = working;
    other.szCode = "600036";
    const std::vector<tagAns_Fun1025> orders = {working, other};
    EXPECT_EQ(RebuyQuantity(1000, orders, "600000"), 600);
    // 300 less the 400 still working would be -100.
    EXPECT_EQ(RebuyQuantity(300, orders, "600000"), 0) << "never below 0";
    EXPECT_EQ(RebuyQuantity(1000, {}, "600000"), 1000) << "a leg without working orders";
}

TEST(DeskRules, ARebuysQuantitiesFollowTheFillsOfItsPosition)
{
    // Builds a position's leg with only what the matching needs, its code and side, and the two
    // quantities left, one for each direction.
    const auto leg = [](std::string_view code, LegList list, int toOpen, int toClose) {
        TLLeg made;
        made.row.code = code;
        made.row.list = list;
        made.row.toOpenQty = toOpen;
        made.row.toCloseQty = toClose;
        return made;
    };
    LegOrderChoice choice;
    choice.longSide.legs = {{.code = "600000", .quantity = 1000}, {.code = "600036", .quantity = 500}};
    choice.shortSide.legs = {{.code = "000001", .quantity = 800}};
    tagAns_Fun1025 working;
    working.szCode = "600000";
    working.nOrderQty = 600;
    working.nDealQty = 200;
    // Since the dialog opened, 600036 was filled whole and 000001 in part.
    const std::vector<TLLeg> now = {leg("600000", LEG_LIST_LONG, 1000, 0), leg("600036", LEG_LIST_LONG, 0, 0),
                                    leg("000001", LEG_LIST_SHORT, 300, 0)};
    // The last argument picks the quantity to follow: true takes what is left to open, false, as
    // further down, what is left to close.
    FollowLegs(choice, now, std::vector{working}, true);
    EXPECT_EQ(choice.longSide.legs[0].quantity, 600) << "less the 400 that its working order still holds";
    EXPECT_EQ(choice.longSide.legs[1].quantity, 0) << "filled: nothing more goes";
    EXPECT_EQ(choice.shortSide.legs[0].quantity, 300);

    const std::vector<TLLeg> closing = {leg("600000", LEG_LIST_LONG, 0, 900), leg("600036", LEG_LIST_LONG, 0, 100),
                                        leg("000001", LEG_LIST_SHORT, 0, 700)};
    // No working orders are passed, so the 900 are taken whole. This also overwrites the
    // quantities that the opening pass left in the same choice.
    FollowLegs(choice, closing, {}, false);
    EXPECT_EQ(choice.longSide.legs[0].quantity, 900) << "a closing re-buy follows what is left to close";
    EXPECT_EQ(choice.shortSide.legs[0].quantity, 700);

    // A leg that is not where the dialog has it keeps its quantity rather than taking another leg's.
    FollowLegs(choice, std::vector{leg("601318", LEG_LIST_LONG, 5000, 0)}, {}, true);
    // The 900 comes from the closing pass above. Matching by position in the list instead of by
    // code would have put 5000 here.
    EXPECT_EQ(choice.longSide.legs[0].quantity, 900);
}

TEST(DeskRules, ARebuyStartsOnThePricesThatItsPositionWasOrderedWith)
{
    STRATEGYTLHEAD head;
    // The fifth bid lies four after the first, so the side must show that price level.
    head.longPriceMode = orderpricing::PRICE_MODE_BID1 + 4;
    head.longPriceOffset = -1;  // "下浮1单位" is a choice like any other, not an unset value
    // Neither this mode nor the offset of 99 is in the lists; each falls back on its own default
    // instead of being carried into the dialog.
    head.shortPriceMode = 12345;
    head.shortPriceOffset = 99;
    LegOrderChoice choice;
    StartRebuyFromHead(choice, head);
    EXPECT_EQ(orderpricing::GetPriceModeText(choice.longSide.mode).szText, "买⑤");
    EXPECT_EQ(orderpricing::GetPriceOffsetText(choice.longSide.offset, orderpricing::OFFSET_TABLE_FLOAT).szText,
              "下浮1单位");
    EXPECT_EQ(orderpricing::GetPriceModeText(choice.shortSide.mode).szText, "自动盘口") << "an unknown mode";
    EXPECT_EQ(orderpricing::GetPriceOffsetText(choice.shortSide.offset, orderpricing::OFFSET_TABLE_FLOAT).szText,
              "不浮动")
        << "an unknown offset";
}

TEST(DeskRules, TheOpenDialogStartsOnTheSavedChoicesAndKeepsItsOwnForWhatNoListHolds)
{
    // The two sides offer lists of different length, two kinds and one, so the same saved index
    // can be valid for one side and not for the other.
    const auto fresh = [] {
        LegOrderChoice choice;
        choice.longSide = {.kindText = "直接买入", .kindChoices = {"直接买入", "融资买入"}};
        choice.shortSide = {.kindText = "融券卖出", .kindChoices = {"融券卖出"}};
        return choice;
    };
    LegOrderChoice choice = fresh();
    const TRADESET_RECORD first;  // no file yet
    SavedChoice saved;
    std::ranges::copy(first.open, saved.begin());
    TakeSavedChoice(choice, saved);
    EXPECT_EQ(orderpricing::GetPriceModeText(choice.longSide.mode).szText, "自动盘口");
    EXPECT_EQ(orderpricing::GetPriceOffsetText(choice.longSide.offset, orderpricing::OFFSET_TABLE_FLOAT).szText,
              "不浮动");
    EXPECT_EQ(orderpricing::GetPriceOffsetText(choice.shortSide.offset, orderpricing::OFFSET_TABLE_FLOAT).szText,
              "不浮动");

    // Six indices: kind, price mode and offset of the long side, then the same of the short side.
    // The first, 1, picks the second kind in the long side's list. Reading the choice back must
    // give the same six.
    TakeSavedChoice(choice, {1, 11, 8, 0, 5, 6});
    EXPECT_EQ(choice.longSide.kindText, "融资买入");
    EXPECT_EQ(SavedChoiceOf(choice), (SavedChoice{1, 11, 8, 0, 5, 6}));

    // A damaged file: each index that its list lacks leaves the side's own choice.
    LegOrderChoice damaged = fresh();
    // Each index is judged alone. Kind 7, mode -1 and offset 400 are outside the long side's lists
    // and leave 0, 0 and 7 as they were; kind 1 is outside the short side's list of one. The valid
    // 11 and 3 beside it are still taken.
    TakeSavedChoice(damaged, {7, -1, 400, 1, 11, 3});
    EXPECT_EQ(SavedChoiceOf(damaged), (SavedChoice{0, 0, 7, 0, 11, 3}));
    EXPECT_EQ(damaged.longSide.kindText, "直接买入");
    EXPECT_EQ(damaged.shortSide.kindText, "融券卖出");
}

TEST(DeskRules, AnOpeningCarriesItsStrategysStateAndTheTextThatTheStrategyWantsShown)
{
    trading::ACCTINFO account;
    account.szAcctNo = "88040001";
    LegOrderChoice chosen;
    chosen.longSide.kindText = "融资买入";
    chosen.shortSide.kindText = "融券卖出";
    STRATEGYHEAD strategy;
    strategy.text = "开盘后三十分钟内完成建仓";
    strategy.updateDate = 20261230;
    strategy.state = 2;
    const STRATEGYTLHEAD request = OpenRequest(strategy, account, 50, chosen);
    EXPECT_EQ(request.prompt.view(), "开盘后三十分钟内完成建仓") << "the position's 操作提示";
    // The unary plus hands the macro a promoted copy, so no reference is bound to the field
    // itself.
    EXPECT_EQ(+request.strategyState, 2);
    EXPECT_EQ(+request.phase, TL_OPENING);
    EXPECT_DOUBLE_EQ(request.openScale, 50);
    EXPECT_EQ(request.fundAccount.view(), "88040001");
    EXPECT_EQ(+request.strategyDate, 20261230);
    // The function number goes with the chosen kind of trade, here the purchase on credit, whose
    // name is also carried in the request.
    EXPECT_EQ(+request.longFunction, 1050);
    EXPECT_EQ(request.longTradeKind.view(), "融资买入");

    // The text is still set; only the state changes, and that alone empties the prompt.
    strategy.state = 0;
    EXPECT_TRUE(OpenRequest(strategy, account, 50, chosen).prompt.empty()) << "a strategy that shows no text";
}

TEST(DeskRules, ALegsLastPriceAndChangeAreColouredAgainstThePreviousClose)
{
    // A COLORREF holds blue, green and red from high byte to low, so 0x0000FF is red for a rise,
    // 0x008000 green for a fall and 0 black.
    struct Case {
        double last, lastClose;
        std::string_view change;
        COLORREF color;
    };
    for (const Case& c : std::initializer_list<Case>{
             {10.25, 10.00, "+2.50%", 0x0000FF},
             {9.92, 10.00, "-0.80%", 0x008000},
             {10.00, 10.00, "0.00%", 0},
             {10.00, 0, "0.00%", 0},  // no previous close: no change
             {0, 10.00, "0.00%", 0},  // no trade yet
             {10.0004, 10.00, "0.00%", 0x0000FF},
         }) {
        EXPECT_EQ(ChangeText(ChangePercent(c.last, c.lastClose)), c.change) << c.last << " " << c.lastClose;
        // The colour compares the prices themselves, not the rounded text: 10.0004 against 10.00
        // is a rise of 0.004%, shown as an unsigned 0.00% but still in red.
        EXPECT_EQ(PriceColor(c.last, c.lastClose), c.color) << c.last << " " << c.lastClose;
    }
}

TEST(DeskRules, ALongDescriptionIsShownAsTwoLinesOfWholeCharacters)
{
    // The small font: six pixels a byte. 130 pixels leave lines of 114, so three of them hold 57 bytes.
    const auto measure = [](std::string_view text) { return static_cast<int>(text.size()) * 6; };
    using Lines = std::vector<std::string>;
    // 114 pixels at six a byte hold 19 bytes, three times which is 57. A text that just fits comes
    // back in one piece; one byte more and it is cut to two lines of 19, the rest dropped.
    EXPECT_EQ(DescriptionLines(std::string(57, 'a'), 130, measure), Lines{std::string(57, 'a')});
    EXPECT_EQ(DescriptionLines(std::string(58, 'a'), 130, measure),
              (Lines{std::string(19, 'a'), std::string(19, 'a')}));
    std::string chinese;
    for (int count = 0; count < 30; ++count)
        chinese += "策";
    // Nineteen bytes would split the tenth character.
    const Lines cut = DescriptionLines(chinese, 130, measure);
    ASSERT_EQ(cut.size(), 2u);
    // Sixty bytes are over the 57, so the text is cut. Each line steps back from 19 bytes to 18,
    // nine whole characters, and the second starts where the first ended.
    EXPECT_EQ(cut[0], chinese.substr(0, 18));
    EXPECT_EQ(cut[1], chinese.substr(18, 18));
    EXPECT_EQ(DescriptionLines("a", 17, measure), (Lines{"", ""})) << "a box too narrow for any line shows nothing";
    // Nothing to show fits even the narrowest box, so this takes the uncut path and gives one
    // empty line, not two.
    EXPECT_EQ(DescriptionLines("", 17, measure), Lines{""});
}

TEST(DeskRules, PositionStatesShowTheShareOfLegsDone)
{
    STRATEGYTLHEAD head;
    head.longCount = 3;
    head.shortCount = 2;
    // Two of the five legs of both sides together are 40%. The phase isn't set yet, so a new head
    // must count as opening.
    head.openedLegs = 2;
    EXPECT_EQ(PhaseText(head), "正在开仓(40.00%)");
    head.phase = TL_CLOSING;
    head.closedLegs = 5;
    EXPECT_EQ(PhaseText(head), "正在平仓(100.00%)");
    head.phase = TL_OPENING;
    // With no legs there is nothing to divide by, and the share is written as a plain 0% without
    // decimals.
    head.longCount = head.shortCount = 0;
    EXPECT_EQ(PhaseText(head), "正在开仓(0%)") << "one percent sign without legs";
    head.phase = TL_OPENED;
    EXPECT_EQ(PhaseText(head), "开仓完成");
    // The phase is still opened; the unread mark has to win over it.
    head.ordersUnread = 1;
    EXPECT_EQ(PhaseText(head), "状态未知") << "read back, before its orders of the day are taken up";
}

TEST(DeskRules, TabTitlesAreCentredOrCutOnWholeCharacters)
{
    // Eight bytes of text with six spaces on either side fill a title of twenty bytes.
    EXPECT_EQ(TabTitle("龙头多空"), std::string(6, ' ') + "龙头多空" + std::string(6, ' '));
    // Twenty bytes of two-byte characters: 17 bytes would split the ninth one.
    const std::string title = TabTitle("一二三四五六七八九十");
    // The cut steps back from 17 bytes to 16, eight whole characters, and a cut title gets no
    // spaces around it.
    EXPECT_EQ(title, "一二三四五六七八");
}

TEST(DeskRules, UnfinishedLegsFollowThePhase)
{
    STRATEGYTLLEG leg;
    leg.targetQty = 1000;
    leg.openedQty = 600;
    // While opening, a leg is measured by what is opened against its target: 600 of 1000.
    EXPECT_TRUE(IsLegUnfinished(leg, TL_OPENING));
    leg.openedQty = 1000;
    EXPECT_FALSE(IsLegUnfinished(leg, TL_OPENED));
    // The same leg is finished for the opening but not for the closing, which counts closed
    // shares, still 0 of 1000.
    EXPECT_TRUE(IsLegUnfinished(leg, TL_CLOSING));
    leg.closedQty = 1000;
    EXPECT_FALSE(IsLegUnfinished(leg, TL_CLOSED));
}

TEST(DeskRules, TheStatusCaptionNamesThePositionAndItsProgress)
{
    // Without a position the caption is a single space, not an empty string.
    EXPECT_EQ(StatusCaption(std::nullopt), " ");
    STRATEGYTLHEAD head;
    // The line end is part of the stored name and has to be trimmed before the colon is added.
    head.strategyName = "龙头多空\r\n";
    head.longCount = 5;
    head.shortCount = 3;
    // Six of the eight legs give the 75.00% below; a finished phase shows no share.
    head.openedLegs = 6;
    EXPECT_EQ(StatusCaption(head), "龙头多空：正在开仓(75.00%)") << "without the name's line end";
    head.phase = TL_CLOSED;
    EXPECT_EQ(StatusCaption(head), "龙头多空：平仓完成");
}

TEST(DeskRules, APositionIsClosedFromTheChosenAccountUntilItsCloseStarts)
{
    struct Case {
        int phase, ofCurrentAccount;
        bool closes;
    };
    // The phase alone doesn't decide: an opened position can be closed, but the last row refuses
    // the same phase for another account.
    for (const Case& c : std::initializer_list<Case>{
             {TL_OPENING, 1, true},
             {TL_OPENED, 1, true},
             {TL_CLOSING, 1, false},
             {TL_CLOSED, 1, false},
             {TL_OPENED, 0, false},  // another account's
         }) {
        STRATEGYTLHEAD head;
        head.phase = c.phase;
        head.ofCurrentAccount = c.ofCurrentAccount;
        EXPECT_EQ(CanClose(head), c.closes) << c.phase << " " << c.ofCurrentAccount;
    }
    // The amount here is in plain yuan, 123400 being 12.34 ten thousands, unlike the raw prices
    // elsewhere, where the same number means 12.34 yuan.
    EXPECT_EQ(trading::HoldingText("持多", 123400), "持多 12.34万元");
}

TEST(DeskRules, ACloseStartsFromTheLastClosesPriceModesAndKeepsItsOwn)
{
    TRADESET_RECORD saved;
    const LegOrderChoice first = ClosingChoice(saved);
    EXPECT_EQ(first.longSide.offset, kNoOffset) << "the first close orders without an offset";
    EXPECT_EQ(first.shortSide.offset, kNoOffset);
    saved.open[1] = 3;    // the opening half is not the close's
    saved.close[1] = 7;   // "买①"
    saved.close[2] = 9;   // "下浮2单位"
    saved.close[4] = 99;  // no such mode
    saved.close[5] = -1;
    // Slots 1 and 2 are the long side's mode and offset, 4 and 5 the short side's. The valid pair
    // is taken; the 99 and the -1 fall back to mode 0 and no offset. The kinds of order are fixed
    // for a close.
    LegOrderChoice choice = ClosingChoice(saved);
    EXPECT_EQ(choice.longSide.kindText, "直接卖出");
    EXPECT_EQ(choice.shortSide.kindText, "买券还券");
    EXPECT_EQ(choice.longSide.mode, 7);
    EXPECT_EQ(choice.longSide.offset, 9);
    EXPECT_EQ(choice.shortSide.mode, 0) << "an unknown mode is the automatic price";
    EXPECT_EQ(choice.shortSide.offset, kNoOffset);

    choice.shortSide.mode = 12;
    choice.shortSide.offset = 2;
    KeepClosingChoice(choice, saved);
    EXPECT_EQ(+saved.open[1], 3);
    // Writing back replaces the bad 99 and -1 with the new 12 and 2, and leaves 0 in both kind
    // slots. The opening half checked above must stay untouched.
    EXPECT_EQ((std::vector<int>(saved.close, saved.close + 6)), (std::vector<int>{0, 7, 9, 0, 12, 2}));
}

TEST(DeskRules, TheBuyAndSellFiltersTickTheirKindsOfOrder)
{
    struct Case {
        char side, credit;
        OrderFilter filter;
    };
    // The three purchases count as Buy whatever their credit kind, but a sale has to be told apart
    // by it: one that repays credit falls under Other, as does an unknown side.
    for (const Case& c : std::initializer_list<Case>{
             {SIDE_BUY, 0, OrderFilter::Buy},
             {SIDE_BUY, CREDIT_FINANCING_BUY, OrderFilter::Buy},
             {SIDE_BUY, CREDIT_BUY_TO_RETURN, OrderFilter::Buy},
             {SIDE_SELL, 0, OrderFilter::Sell},
             {SIDE_SELL, CREDIT_LENDING_SELL, OrderFilter::Sell},
             {SIDE_SELL, CREDIT_SELL_TO_REPAY, OrderFilter::Other},
             {'G', 0, OrderFilter::Other},
         }) {
        tagAns_Fun1025 order;
        order.cBsType = c.side;
        order.cBsSubType = c.credit;
        // The credit kind is cast so that a failure prints its number instead of an unprintable
        // character.
        EXPECT_EQ(FilterOf(order), c.filter) << c.side << " " << int(c.credit);
    }
}

TEST(MessageList, AMessageIsPrefixedWithItsAgeForTenDays)
{
    // Dates are whole numbers in year, month, day order. The time passed below, 93512, is
    // 09:35:12, and the prefix drops its seconds. Ages beyond ten days stay at ten.
    struct Case {
        int date;
        std::string_view prefix;
    };
    // 2000 is a leap year, so March 1 comes a day after February 29.
    for (const Case& c : std::initializer_list<Case>{
             {20000302, "[20000302 09:35]"},  // later than today: the whole date
             {20000301, "[09:35]"},
             {20000229, "[1天前]"},
             {20000220, "[10天前]"},  // exactly ten days
             {20000219, "[10天前]"},  // longer ago
             {19991231, "[10天前]"},
         })
        EXPECT_EQ(MessageAgePrefix(c.date, 93512, 20000301), c.prefix) << c.date;
    // Days have to be counted on the calendar: the plain difference of these two numbers is 8870.
    EXPECT_EQ(MessageAgePrefix(19991231, 80000, 20000101), "[1天前]") << "across the year's end";
    // A rule that made every fourth year a leap year would count two days here.
    EXPECT_EQ(MessageAgePrefix(19000228, 80000, 19000301), "[1天前]") << "1900 has no February 29";
}

TEST(MessageList, ACellBreaksAtLineEndsAndWidthAndEndsInDotsBeyondFourLines)
{
    using Lines = std::vector<std::string>;
    // A carriage return followed by a line feed is one line end, so no empty line appears after
    // the first word.
    EXPECT_EQ(MessageCellLines("one\r\ntwo\nthree\rfour", 20, 4), (Lines{"one", "two", "three", "four"}));
    EXPECT_EQ(MessageCellLines("abcdefgh", 3, 4), (Lines{"abc", "def", "gh"}));
    // The tab is filled with spaces up to the column, three after a single character, so its width
    // depends on where it stands.
    EXPECT_EQ(MessageCellLines("a\tb", 20, 4), (Lines{"a   b"})) << "a tab reaches the next fourth column";
    EXPECT_EQ(MessageCellLines("end\n", 20, 4), (Lines{"end"})) << "a last line end opens no line";
    // The view is five bytes long, but the text ends at the zero byte inside it.
    EXPECT_EQ(MessageCellLines(std::string_view("ab\0cd", 5), 20, 4), (Lines{"ab"}));

    // Three columns hold one two-byte character: the second never starts in the third column.
    EXPECT_EQ(MessageCellLines("资讯", 3, 4), (Lines{"资", "讯"}));

    // Five lines go into four. The dots replace the end of the fourth line instead of being added
    // to it: 4567 loses three characters and keeps its first.
    EXPECT_EQ(MessageCellLines("1\n2\n3\n4567\n5", 20, 4), (Lines{"1", "2", "3", "4..."}));
    // Three dots would leave half of the character before them: four dots take it whole.
    EXPECT_EQ(MessageCellLines("1\n2\n3\na资讯\n5", 20, 4), (Lines{"1", "2", "3", "a...."}));
}

}  // namespace
}  // namespace tt::strategy::desk
