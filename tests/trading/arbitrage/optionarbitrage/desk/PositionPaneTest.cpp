// The pane of opened positions shows one of them from the start, not only once a row was clicked.

#include "OneLegPosition.h"
#include "OwnPositions.h"
#include "base/Format.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/desk/ClosePos.h"

#include <filesystem>
#include <ranges>

namespace tt::trading::optionarbitrage {
namespace {

class PositionPane : public OwnPositionsTest {
protected:
    PositionPane() : OwnPositionsTest("PositionPane") {}

    /// A position of one bought stock leg.
    std::int64_t Opened(std::string_view name)
    {
        auto position = StockLegPosition(name, Account(ACCT_TYPE_STOCK), Account(ACCT_TYPE_OPTION));
        EXPECT_EQ(TLMgr::GetInstance().OpenTL(position.head, {&position.leg, 1}), 1);
        return position.head.id;
    }
};

TEST_F(PositionPane, PositionsFoundAtStartShowTheirAmountsBeforeAnyClick)
{
    const std::int64_t first = Opened("头寸甲");
    Opened("头寸乙");
    // The desk comes after its positions, as after a restart: none of them is current yet.
    TLMgr::GetInstance().SetCurTL(-1);
    Pump();
    TLMgr::GetInstance().RefreshTLHeads();

    CVQWnd_ClosePos pane;
    ASSERT_TRUE(pane.Create(&Host(), {0, 0, 900, 300}));
    Pump();
    StepTimers(2000);
    Pump();
    ASSERT_EQ(TLMgr::GetInstance().GetCurTLId(), first) << "the first row is chosen and its position made current";
    const STRATEGYTLHEAD head = *TLMgr::GetInstance().GetCurTLHead();
    EXPECT_TRUE(Shows(pane, Format("持多 %0.2f万元", head.longValue / 10000)));
    const auto shown = Texts(pane);
    EXPECT_EQ(std::ranges::count(shown, std::string("头寸甲"), &test::ShownText::text), 2)
        << "its name beside the list as well as in it";
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
