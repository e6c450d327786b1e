// "撤单追单" of a position's working order: the re-order is logged in the position's words, and a cancel that never
// shows is given up after five minutes.

#include "trading/arbitrage/optionarbitrage/desk/ExtendInfo.h"

#include "base/Format.h"
#include "support/saves/RemoveFolder.h"
#include "support/trading/LoggedTexts.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/optionarbitrage/PaperParity.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/core/api/QuoteHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tt::trading::optionarbitrage {
namespace {

/// A parity position whose ETF leg half filled: its working rest of 5,000 shares is the order chased.
class OrderChase : public test::TradingTest {
protected:
    void SetUp() override
    {
        // The book member is already built on this folder when SetUp runs; removing it here clears
        // what an interrupted run left behind.
        test::RemoveFolder(Root());
        broker->SetMatching(true);
        OPSTRATEGYTLHEAD head = PaperParityHead(Account(ACCT_TYPE_STOCK), Account(ACCT_TYPE_OPTION));
        const std::vector<OPENPOSPARAM> legs = PaperParityLegs(10000);
        ASSERT_EQ(manager->OpenTL(head, legs), 1);
        position = manager->Find(head.id);
        ASSERT_TRUE(position);
        // Each round drives the position by hand. The wait ends when a single order is left: the
        // unfilled 5,000 of the 10,000 ETF shares.
        ASSERT_TRUE(WaitUntil([&] {
            position->Pass();
            return position->GetOrderList().size() == 1;
        }));
        working = position->GetOrderList()[0];
        // Matching has to be on for the half fill above and goes off only afterwards, so that the
        // rest keeps working while a test chases it.
        broker->SetMatching(false);
    }
    void TearDown() override
    {
        // The book goes before its folder, so nothing is deleted under a live book. The position
        // pointer may still keep its position alive until the fixture itself is destroyed.
        manager.reset();
        test::RemoveFolder(Root());
    }

    static Path Root() { return DataRoot() / "chased-positions"; }

    void Seconds(int seconds)
    {
        // Time moves in one-second steps rather than one jump, so a timer that counts its ticks
        // sees each of them.
        for (int second = 0; second < seconds; ++second)
            StepTimers(1000);
    }

    std::unique_ptr<OptionPositionBook> manager =
        std::make_unique<OptionPositionBook>(LivePositionSources(registry, LiveQuotes()), Root());
    std::shared_ptr<OptionPosition> position;
    TLCANCELINFO working;
    // Declared before the chase service, whose callback writes here: members are destroyed in
    // reverse order, so the list outlives the service.
    std::vector<ChaseResult> results;
    std::unique_ptr<CKCDMgr> chase =
        MakeChaseService(registry, [this](const KCDINFO&, ChaseResult result) { results.push_back(result); });
};

TEST_F(OrderChase, TheReorderIsLoggedWithItsCodePriceQuantityAndBatch)
{
    const auto logged = test::CaptureLogTexts();
    const auto entry = ChaseEntryOf(registry, working, PRICE_MODE_AUTO);
    ASSERT_TRUE(entry);
    ASSERT_TRUE(chase->KCDOprate({&*entry, 1}, KCD_MODE_CHASE));
    Seconds(5);
    // The single row is taken as the re-order. Its price was chosen by the automatic mode, so the
    // expected text takes it from the row instead of a constant.
    const auto reordered = Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK);
    ASSERT_EQ(reordered.size(), 1u);
    const std::string expected =
        Format(" 证券买入补单(代码：510050 委托价格：%0.4f, 委托数量：5000, 委托批号：%s)已经发送成功",
               PriceFromInt(reordered[0].nOrderPrice), working.batchTag.view());
    EXPECT_EQ(std::ranges::count(*logged, expected), 1) << expected;
}

TEST_F(OrderChase, ACancelThatNeverShowsIsGivenUpAfterFiveMinutes)
{
    auto entry = ChaseEntryOf(registry, working, PRICE_MODE_AUTO);
    ASSERT_TRUE(entry);
    // With a contract number that no order carries, the cancelled order can never be recognised,
    // and only the time limit can end the chase.
    std::get<tagAns_Fun1025>(entry->szOrderRow).szContractNo = "unknown";
    ASSERT_TRUE(chase->KCDOprate({&*entry, 1}, KCD_MODE_CHASE));
    // The two waits straddle the limit of 300 seconds: nothing is reported at 290, and exactly one
    // result is there at 310.
    Seconds(290);
    EXPECT_TRUE(results.empty());
    Seconds(20);
    EXPECT_EQ(results, std::vector{ChaseResult::GivenUp});
}

TEST(ReorderLog, BuysAndSellsOfEachAccountKind)
{
    const auto stock = [](char side, char credit) {
        tagAns_Fun1025 row;
        row.szCode = "510050";
        row.szOrderGroup = "0031000001";
        row.cBsType = side;
        row.cBsSubType = credit;
        return KCDINFO{.szOrderRow = row};
    };
    const auto option = [](char side) {
        tagAns_Fun1340 row;
        row.szCode = "10000001";
        row.szOrderGroup = "0031000002";
        row.cDirection = side;
        return KCDINFO{.szOrderRow = row, .nAcctType = ACCT_TYPE_OPTION};
    };
    // The texts are compared whole, so the leading space counts: buys have it and sells do not. A
    // buy on credit reads like a plain buy.
    struct Case {
        KCDINFO chase;
        std::string_view text;
    } cases[] = {
        {stock('B', 0),
         " 证券买入补单(代码：510050 委托价格：2.5100, 委托数量：300, 委托批号：0031000001)已经发送成功"},
        {stock('S', 0), "证券卖出补单(代码：510050 委托价格：2.5100, 委托数量：300, 委托批号：0031000001)已经发送成功"},
        {stock('B', CREDIT_FINANCING_BUY),
         " 证券买入补单(代码：510050 委托价格：2.5100, 委托数量：300, 委托批号：0031000001)已经发送成功"},
        {option('B'),
         " 期权买入补单(代码：10000001 委托价格：2.5100, 委托数量：300, 委托批号：0031000002)已经发送成功"},
        {option('S'), "期权卖出补单(代码：10000001 委托价格：2.5100, 委托数量：300, 委托批号：0031000002)已经发送成功"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReorderLogText(c.chase, PriceToInt(2.51), 300), c.text);
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
