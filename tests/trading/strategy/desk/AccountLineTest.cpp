// The open pane's account line against the paper broker: its figures follow the account's fills.

#include "support/trading/TradingTest.h"
#include "trading/strategy/desk/Windows.h"
#include "trading/strategy/engine/api/Engine.h"

#include <gtest/gtest.h>

namespace tt::strategy::desk {
namespace {

class AccountLine : public test::TradingTest {
protected:
    AccountLine()
    {
        quotes.Add("SH", "600000", "浦发银行", SecurityType::AShare, 10);
        desk.accounts.LoadAccounts(nullptr);
        pane.Create({}, &Host(), 1, {0, 0, 1000, 300});
        pane.Show();
        Pump();
    }
    ~AccountLine() override { Pump(); }

    std::string Ratio()
    {
        for (const test::ShownText& shown : Texts(pane))
            if (const auto at = shown.text.find("担保比例:"); at != std::string::npos)
                return shown.text.substr(at);
        return {};
    }

    Engine engine;
    const DeskServices desk = ServicesOf(engine);
    StrategyOpenPane pane{desk};
};

TEST_F(AccountLine, TheGuaranteeRatioFollowsTheShortSaleThatFills)
{
    StepTimers(5000);
    ASSERT_TRUE(Ratio().starts_with("担保比例:-1%")) << "no debt, as the broker gives none: " << Ratio();
    Order(ACCT_TYPE_CREDIT, FUN_CREDIT_ORDER,
          trading::CreditOrderParam{"600000", "SH", "003100000", 1000, trading::PriceToInt(10), SIDE_SELL,
                                    CREDIT_LENDING_SELL});
    broker->Fill(LastOrder(ACCT_TYPE_CREDIT), 1000);
    // The engine's funds come with the fill; the ratio comes with them, not with the next round of its timer.
    EXPECT_TRUE(WaitUntil(
        [&] {
            desk.accounts.Ask(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS);
            Pump();
            return !Ratio().starts_with("担保比例:-1%");
        },
        3000))
        << Ratio();
}

}  // namespace
}  // namespace tt::strategy::desk
