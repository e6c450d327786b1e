// The close and re-order panels of a half-opened position: the prices they show and the price that they would send.

#include "trading/arbitrage/optionarbitrage/desk/LegOrders.h"

#include "support/trading/TradingTest.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"

#include <gtest/gtest.h>

namespace tt::trading::optionarbitrage {
namespace {

/// A parity position of the desk whose ETF leg of 8,000 shares filled the 5,000 that its book held: 3,000 are still to
/// open. The options filled at once.
class HalfOpenedPosition : public test::TradingTest {
protected:
    void SetUp() override
    {
        OptionArbitrageEngine::OpenDocument();
        OptionArbitrageEngine::Start(&owner);
        Pump();
        broker->SetMatching(true);
        STRATEGYTLHEAD head;
        head.name = "蓝筹ETF2603@2.4000";
        head.kind = STRATEGY_PARITY;
        head.scale = 1;
        head.legsOrdered = 3;
        head.stockAccount = Account(ACCT_TYPE_STOCK);
        head.optionAccount = Account(ACCT_TYPE_OPTION);
        head.openSet.stock.buyText = "直接买入";
        head.openSet.option.buyText = "买入开仓";
        head.openSet.option.sellText = "卖出开仓";
        const std::vector<OPENPOSPARAM> legs{Leg("510050", 'B', 8000, 2.51, false), Leg("10000001", 'S', 1, 0.14, true),
                                             Leg("10000002", 'B', 1, 0.16, true)};
        TLMgr& positions = TLMgr::GetInstance();
        ASSERT_EQ(positions.OpenTL(head, legs), 1);
        const auto position = positions.Find(head.id);
        ASSERT_TRUE(position);
        ASSERT_TRUE(WaitUntil([&] {
            const std::vector<OPENPOSPARAM> legs = position->GetLegList();
            return legs[0].openedQty == 5000 && legs[1].openedQty == 1 && legs[2].openedQty == 1;
        }));
        positions.SetCurTL(head.id);
        ASSERT_TRUE(WaitUntil([&] { return positions.GetCurTLHead() && positions.GetCurTLHead()->id == head.id; }));
        opened = *positions.GetCurTLHead();
    }
    void TearDown() override { OptionArbitrageEngine::Stop(); }

    static OPENPOSPARAM Leg(std::string_view code, char side, int quantity, double price, bool option)
    {
        OPENPOSPARAM leg;
        leg.code = code;
        leg.market = "SH";
        leg.securityType = leg.tradeAccountType = option ? ACCT_TYPE_OPTION : ACCT_TYPE_STOCK;
        leg.legKind = option ? LEG_KIND_OPTION : LEG_KIND_STOCK;
        leg.tradeTypeText = option ? (side == 'B' ? "买入开仓" : "卖出开仓") : "直接买入";
        leg.side = leg.strategySide = side;
        leg.tradeKind = option ? 'K' : 0;
        leg.optionKind = option ? (code == "10000001" ? 'C' : 'P') : 0;
        leg.targetQty = leg.orderQty = quantity;
        leg.orderPrice = PriceToInt(price);
        leg.multiplier = option ? 10000 : 1;
        return leg;
    }

    /// What a panel shows once its rows are in; it is cancelled then.
    std::function<bool(std::string_view)> Look(const std::function<void()>& run)
    {
        auto shown = std::make_shared<std::vector<std::string>>();
        AnswerModal([&](CWnd& dialog) {
            StepTimers(1000);
            for (const test::ShownText& text : Texts(dialog))
                shown->push_back(text.text);
            ClickText(dialog, "取消");
        });
        run();
        return [shown](std::string_view text) { return std::ranges::count(*shown, std::string(text)) > 0; };
    }

    test::NoticeWindow owner;
    STRATEGYTLHEAD opened;
};

TEST_F(HalfOpenedPosition, TheLastPriceOfAnOptionShowsWithItsFourDecimals)
{
    const auto shows = Look([&] { RunCloseConfirm(&owner, opened); });
    EXPECT_TRUE(shows("0.1500"));
    EXPECT_FALSE(shows("0.150"));
    EXPECT_TRUE(shows("2.500")) << "the ETF's own three";
}

TEST_F(HalfOpenedPosition, TheOpeningReorderIsPricedDeepEnoughForWhatIsStillToOpen)
{
    // Each ask level holds 1,000 shares, a tick apart from 2.501 up: 3,000 sweep to the third level.
    const auto shows = Look([&] { RunReorder(&owner, true); });
    EXPECT_TRUE(shows("3000"));
    EXPECT_TRUE(shows("2.503"));
    EXPECT_FALSE(shows("2.505")) << "priced for the 5,000 held instead";
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
