// A parity position opened, filled and closed through the trading core against the paper broker.

#include "support/saves/RemoveFolder.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/optionarbitrage/PaperParity.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tt::trading::optionarbitrage {
namespace {

class PaperPosition : public test::TradingTest {
protected:
    PaperPosition() { test::RemoveFolder(Root()); }
    ~PaperPosition() override
    {
        manager.reset();
        test::RemoveFolder(Root());
    }

    static Path Root() { return DataRoot() / "paper-positions"; }

    OptionPositionBook& Manager()
    {
        if (!manager)
            manager = std::make_unique<OptionPositionBook>(LivePositionSources(registry, LiveQuotes()), Root());
        return *manager;
    }

    /// Passes until `done` holds, the answers of each query arriving in between.
    bool PassUntil(OptionPosition& position, const std::function<bool()>& done)
    {
        return WaitUntil([&] {
            position.Pass();
            return done();
        });
    }

    std::unique_ptr<OptionPositionBook> manager;
};

TEST_F(PaperPosition, OpensAndFillsInPartThroughTheBroker)
{
    broker->SetMatching(true);
    OPSTRATEGYTLHEAD head = PaperParityHead(Account(ACCT_TYPE_STOCK), Account(ACCT_TYPE_OPTION));
    const std::vector<OPENPOSPARAM> legs = PaperParityLegs(10000);
    ASSERT_EQ(Manager().OpenTL(head, legs), 1);
    // The orders go once the position's files are on disk.
    const auto sending = Manager().Find(head.id);
    ASSERT_TRUE(sending && WaitUntil([&] { return !sending->IsSending(); }));
    Pump();
    const auto requests = TakeRequests();
    int stockRequests = 0, optionRequests = 0;
    for (const auto& request : requests) {
        stockRequests += request.function == FUN_STOCK_ORDER;
        optionRequests += request.function == FUN_OPT_ORDER;
    }
    EXPECT_EQ(stockRequests, 1);
    EXPECT_EQ(optionRequests, 1);

    const auto position = Manager().Find(head.id);
    ASSERT_TRUE(position);
    // The options fill; the ETF's book holds 5,000 shares within its five levels, so half of its order works on. The
    // answers of the two accounts come in either order.
    ASSERT_TRUE(PassUntil(*position, [&] {
        const std::vector<OPENPOSPARAM> legs = position->GetLegList();
        return legs[0].openedQty == 5000 && legs[1].openedQty == 1 && legs[2].openedQty == 1;
    }));
    const std::vector<OPENPOSPARAM> opened = position->GetLegList();
    EXPECT_EQ(FormatTLProgress(position->Head()), "正在开仓(66.67%)");
    EXPECT_EQ(+opened[0].toOpenQty, 5000);
    EXPECT_EQ(opened[0].statusText.view(), "正在开仓-直接买入");
    for (const OPENPOSPARAM& leg : {opened[1], opened[2]}) {
        EXPECT_EQ(leg.statusText.view(), "开仓完成") << leg.code.view();
        EXPECT_EQ(+leg.openedQty, 1);
        EXPECT_EQ(leg.lastReport.szOrderGroup.view(), MakeBatchTag(position->Head().batch, 0));
        // Each was dealt a tick off the price of 0.15 that the market still shows, so each has lost the tick's worth.
        EXPECT_NEAR(leg.avgOpenPrice, leg.side == 'S' ? 0.1499 : 0.1501, 1e-9) << leg.code.view();
        EXPECT_NEAR(leg.profit, -1, 1e-9) << leg.code.view();
    }
    // The working rest is the position's own cancellable order: it may be cancelled and ordered again.
    ASSERT_TRUE(PassUntil(*position, [&] { return position->GetOrderList().size() == 1; }));
    EXPECT_EQ(position->GetOrderList()[0].code.view(), "510050");
    EXPECT_EQ(position->CanCloseLeg("510050"), 0);
    EXPECT_EQ(position->GetOrder1024List().size(), 3u);
    // Each order of the day is listed with the figures of its answer, stock and option orders alike.
    for (const TLORDERINFO& order : position->GetOrder1024List()) {
        SCOPED_TRACE(order.code.view());
        const bool stock = order.code.view() == "510050";
        EXPECT_EQ(+order.rowKind, stock ? ROW_STOCK : ROW_OPTION);
        EXPECT_EQ(order.side, stock ? 'B' : order.code.view() == "10000001" ? 'S' : 'B');
        EXPECT_EQ(+order.orderQty, stock ? 10000 : 1);
        EXPECT_EQ(+order.dealQty, stock ? 5000 : 1);
        EXPECT_GT(+order.orderPrice, 0);
        EXPECT_GT(+order.dealAvgPrice, 0);
        EXPECT_FALSE(order.contractNo.empty());
        EXPECT_FALSE(order.holderAccount.empty());
        EXPECT_GT(+order.orderDate, 0);
    }
}

TEST_F(PaperPosition, AClosedPositionsFeesAndProfitAreWhatTheBrokersFillsAndFeesGive)
{
    broker->SetMatching(true);
    // Shares held from before, which the close sells today.
    GiveShares(ACCT_TYPE_STOCK, "510050", 5000);
    OptionPositionSources sources = LivePositionSources(registry, LiveQuotes());
    sources.fees = [] { return DefaultFeeRates(); };
    manager = std::make_unique<OptionPositionBook>(std::move(sources), Root());
    OPSTRATEGYTLHEAD head = PaperParityHead(Account(ACCT_TYPE_STOCK), Account(ACCT_TYPE_OPTION));
    ASSERT_EQ(Manager().OpenTL(head, PaperParityLegs(5000)), 1);
    const auto position = Manager().Find(head.id);
    ASSERT_TRUE(position && WaitUntil([&] { return !position->IsSending(); }));
    ASSERT_TRUE(PassUntil(*position, [&] { return position->Head().state == TL_STATE_OPENED; }));

    std::vector<OPENPOSPARAM> closing = position->GetLegList();
    for (OPENPOSPARAM& leg : closing) {
        leg.side = leg.side == SIDE_BUY ? SIDE_SELL : SIDE_BUY;
        leg.orderQty = leg.heldQty;
        leg.tradeKind = leg.legKind == LEG_KIND_OPTION ? 'P' : leg.tradeKind;
        leg.tradeTypeText = leg.legKind != LEG_KIND_OPTION ? "直接卖出"
                            : leg.side == SIDE_BUY         ? "买入平仓"
                                                           : "卖出平仓";
        // Priced through the book: the ETF at 2.49, the options a tick beyond their 0.15.
        leg.orderPrice = PriceToInt(leg.legKind != LEG_KIND_OPTION ? 2.49 : leg.side == SIDE_BUY ? 0.16 : 0.14);
    }
    OPSTRATEGYTLHEAD request = position->Head();
    request.state = TL_STATE_CLOSING;
    ASSERT_EQ(Manager().CloseTL(request, closing), 1);
    ASSERT_TRUE(WaitUntil([&] { return !position->IsSending(); }));
    ASSERT_TRUE(PassUntil(*position, [&] { return position->Head().state == TL_STATE_CLOSED; }));
    position->Pass();

    // The broker's own figures: the ETF's fees on its deals, the options' 2 yuan a contract.
    double etfFees = 0;
    for (const tagAns_Fun1027& deal : Ask<tagAns_Fun1027>(ACCT_TYPE_STOCK))
        etfFees += deal.dFee;
    EXPECT_GT(etfFees, 0);
    const std::vector<OPENPOSPARAM> closed = position->GetLegList();
    EXPECT_NEAR(closed[0].fees, etfFees, 0.005);
    for (const OPENPOSPARAM& leg : {closed[1], closed[2]})
        EXPECT_NEAR(leg.fees, 4, 1e-9) << leg.code.view() << ": one contract opened and closed";
    double fees = 0;
    for (const OPENPOSPARAM& leg : closed) {
        SCOPED_TRACE(leg.code.view());
        const bool bought = leg.strategySide == SIDE_BUY;
        const double filled = bought ? leg.closedAmount - leg.openedAmount : leg.openedAmount - leg.closedAmount;
        EXPECT_NEAR(leg.profit, filled - leg.fees, 1e-6) << "what its fills give, less its fees";
        fees += leg.fees;
    }
    const OPSTRATEGYTLHEAD totalled = position->RefreshHead();
    EXPECT_NEAR(totalled.fees, fees, 1e-6);
    EXPECT_NEAR(totalled.fees, etfFees + 8, 0.005);
}

TEST_F(PaperPosition, AReorderThatTheBrokerRefusesLeavesTheLegsWorkingOrderCounted)
{
    broker->SetMatching(true);
    OPSTRATEGYTLHEAD head = PaperParityHead(Account(ACCT_TYPE_STOCK), Account(ACCT_TYPE_OPTION));
    ASSERT_EQ(Manager().OpenTL(head, PaperParityLegs(10000)), 1);
    const auto position = Manager().Find(head.id);
    ASSERT_TRUE(position && WaitUntil([&] { return !position->IsSending(); }));
    // Half of the ETF's order fills and the rest works on; the leg may take another order beside it.
    ASSERT_TRUE(PassUntil(*position, [&] {
        return position->GetLegList()[0].openedQty == 5000 && position->GetOrderList().size() == 1;
    }));
    ASSERT_EQ(position->CanCloseLeg("510050"), 0);

    // A re-order far beyond the account's funds: the broker refuses it.
    OPENPOSPARAM again = PaperParityLegs(10000)[0];
    again.orderQty = 100'000'000;
    ASSERT_EQ(position->Reorder(std::span(&again, 1)), 1);
    ASSERT_TRUE(WaitUntil([&] { return !position->IsSending(); }));
    ASSERT_TRUE(
        PassUntil(*position, [&] { return position->GetLegList()[0].lastReport.szResult == TRADE_RESULT_REFUSED; }));
    position->Pass();
    const OPENPOSPARAM leg = position->GetLegList()[0];
    EXPECT_EQ(+leg.sentQty, 10000) << "the first order's rest still works at the broker";
    EXPECT_EQ(+leg.sendState, SEND_REPORTED);
    EXPECT_EQ(position->GetOrderList().size(), 1u);
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
