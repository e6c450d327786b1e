// A half-opened position on the desk: the prices that the close and re-order panels show and would send, and the
// ticks of its working order in the order detail.

#include "trading/arbitrage/optionarbitrage/desk/ExtendInfo.h"
#include "trading/arbitrage/optionarbitrage/desk/LegOrders.h"

#include "base/Format.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/optionarbitrage/OwnDesk.h"
#include "trading/arbitrage/optionarbitrage/PaperParity.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/LegChecks.h"

#include <gtest/gtest.h>

namespace tt::trading::optionarbitrage {
namespace {

/// A parity position of the desk whose ETF leg of 8,000 shares filled the 5,000 that its book held: 3,000 are still to
/// open. The options filled at once.
class HalfOpenedPosition : public test::TradingTest {
protected:
    void SetUp() override
    {
        desk.engine.Start(&owner);
        Pump();
        broker->SetMatching(true);
        OPSTRATEGYTLHEAD head = PaperParityHead(Account(ACCT_TYPE_STOCK), Account(ACCT_TYPE_OPTION));
        head.openSet.stock.buyText = "直接买入";
        head.openSet.option.buyText = "买入开仓";
        head.openSet.option.sellText = "卖出开仓";
        const std::vector<OPENPOSPARAM> legs = PaperParityLegs(8000);
        OptionPositionBook& positions = desk.positions;
        // The ETF leg asks for 8,000 shares and the book holds 5,000, so this opening always stops
        // half way, with 3,000 left working.
        ASSERT_EQ(positions.OpenTL(head, legs), 1);
        const auto position = positions.Find(head.id);
        ASSERT_TRUE(position);
        // The position on screen is followed at once.
        positions.SetCurTL(head.id);
        positions.ShowCurTL(true);
        // Leg 0 is the ETF, legs 1 and 2 are the options with one contract each. The tests rely on
        // these exact fills.
        ASSERT_TRUE(WaitUntil([&] {
            const std::vector<OPENPOSPARAM> legs = position->GetLegList();
            return legs[0].openedQty == 5000 && legs[1].openedQty == 1 && legs[2].openedQty == 1;
        }));
        // The head on screen may follow later than the fills, so it is awaited on its own. The
        // null check also covers the time before there is one, and makes the dereference below
        // valid.
        ASSERT_TRUE(WaitUntil([&] { return positions.GetCurTLHead() && positions.GetCurTLHead()->id == head.id; }));
        // A copy of the head as it was after the opening; state that changes later has to be read
        // from the book again.
        opened = *positions.GetCurTLHead();
    }
    void TearDown() override
    {
        // Undoes the ShowCurTL(true) of SetUp and stops the engine while the owner window it was
        // started with still exists.
        desk.positions.ShowCurTL(false);
        desk.engine.Stop();
    }

    /// What a panel shows once its rows are in; it is cancelled then.
    std::function<bool(std::string_view)> Look(const std::function<void()>& run)
    {
        // Shared, because the returned predicate is used after this function's locals are gone.
        auto shown = std::make_shared<std::vector<std::string>>();
        // The answer is registered before run(), since a modal dialog does not return until
        // something closes it; the click on 取消 does that.
        AnswerModal([&](CWnd& dialog) {
            StepTimers(1000);
            for (const test::ShownText& text : Texts(dialog))
                shown->push_back(text.text);
            ClickText(dialog, "取消");
        });
        run();
        // Whole texts are compared, not parts of them: a panel showing "0.1500" does not count as
        // showing "0.150".
        return [shown](std::string_view text) { return std::ranges::count(*shown, std::string(text)) > 0; };
    }

    test::NoticeWindow owner;
    OwnDesk desk{"HalfOpenedPosition"};
    OPSTRATEGYTLHEAD opened;
};

TEST_F(HalfOpenedPosition, TheLastPriceOfAnOptionShowsWithItsFourDecimals)
{
    const auto shows = Look([&] { RunCloseConfirm(&owner, desk.Services(), opened); });
    EXPECT_TRUE(shows("0.1500"));
    EXPECT_FALSE(shows("0.150"));
    EXPECT_TRUE(shows("2.500")) << "the ETF's own three";
}

TEST_F(HalfOpenedPosition, AnEtfLegBoughtTodayIsAskedAboutBeforeTheOptionsClose)
{
    // The 5,000 shares were bought today: the options would close and the shares stay, unhedged.
    const auto orders = [&] {
        // Taking the requests empties the record, so each call counts only the orders sent since
        // the call before.
        auto requests = TakeRequests();
        std::erase_if(requests, [](const Request& request) {
            return request.function != FUN_STOCK_ORDER && request.function != FUN_OPT_ORDER;
        });
        return requests.size();
    };
    // Discards the orders of the opening, which would otherwise be counted as closing ones.
    orders();
    // Both start at the failing value, so the checks below also fail if the dialog never came up.
    bool keptOpen = false;
    std::size_t sentOnCancel = 1;
    AnswerModal([&](CWnd& dialog) {
        StepTimers(1000);
        // The reply is set before the click because the box comes up inside it. The first round
        // declines and must leave the dialog open with nothing sent; the second accepts and ends
        // it.
        AnswerBox(IDCANCEL);
        ClickText(dialog, "确认平仓");
        keptOpen = dialog.IsWindowVisible();
        sentOnCancel = orders();
        AnswerBox(IDOK);
        ClickText(dialog, "确认平仓");
    });
    EXPECT_TRUE(RunCloseConfirm(&owner, desk.Services(), opened));
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(sentOnCancel, 0u) << "neither the options nor the shares";
    // The last box but one is read below, and with fewer than two the unsigned subtraction would
    // wrap around.
    ASSERT_GE(Boxes().size(), 2u);
    const test::ShownBox& question = Boxes()[Boxes().size() - 2];
    EXPECT_EQ(question.caption, "平仓确认");
    EXPECT_NE(question.text.find("510050"), std::string::npos) << question.text;
    EXPECT_NE(question.text.find("平仓5000，可平0"), std::string::npos) << question.text;
    EXPECT_EQ(question.text.find("10000001"), std::string::npos) << "options close on the day they open";

    // Told, the trader goes on: the options close, the shares are not offered to the broker, and the position is not
    // closed. The orders go once the position's file is on disk.
    std::size_t sent = 0;
    // Every poll takes the requests away, so the count is summed over the polls. The further call
    // after the short step below would catch a late second request: 1 + 0 is expected.
    EXPECT_TRUE(WaitUntil([&] { return (sent += orders()) >= 1; }));
    StepTimers(100);
    EXPECT_EQ(sent + orders(), 1u) << "one request for both options, none for the shares";
    OptionPositionBook& positions = desk.positions;
    const auto position = positions.Find(opened.id);
    ASSERT_TRUE(position);
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<OPENPOSPARAM> legs = position->GetLegList();
        return legs[1].closedQty == 1 && legs[2].closedQty == 1;
    }));
    // Time enough for the state to move on if the closed options alone were taken for a closed
    // position.
    StepTimers(2000);
    // The unary plus makes a plain value of the field, so that the check does not bind a reference
    // to the field itself.
    EXPECT_EQ(+positions.GetCurTLHead()->state, TL_STATE_CLOSING);
    EXPECT_EQ(+position->GetLegList()[0].closedQty, 0);
    EXPECT_EQ(position->GetLegList()[0].statusText.view(), trading::HeldOverText(5000)) << "what stays open, and why";
}

TEST_F(HalfOpenedPosition, AnAccountThatLogsOutWhileTheOneSidedCloseIsAskedAboutIsNamedAndNothingCloses)
{
    TakeRequests();
    std::optional<test::ShownBox> told;
    AnswerModal([&](CWnd& dialog) {
        StepTimers(1000);
        // 是 to the shares that cannot be sold today, while the option account logs out under the question.
        AnswerBox(IDOK, [&] { LogInOrOut(desk.accounts, LINK_EVENT_LOGOUT, "88080001"); });
        // The click can raise two boxes, the question and then the refusal. Only a count above
        // before + 1 means that the refusal came; otherwise the question itself would be stored as
        // what was told.
        const std::size_t before = Boxes().size();
        ClickText(dialog, "确认平仓");
        if (Boxes().size() > before + 1)
            told = Boxes().back();
        // A refused close leaves the dialog up, and without this click RunCloseConfirm would not
        // return.
        if (dialog.IsWindowVisible())
            ClickText(dialog, "取消");
    });
    EXPECT_FALSE(RunCloseConfirm(&owner, desk.Services(), opened));
    ASSERT_TRUE(told);
    EXPECT_TRUE(told->text.starts_with(kRefusedOrders)) << told->text;
    EXPECT_NE(told->text.find("：账号88080001未登录"), std::string::npos) << told->text;
    StepTimers(2000);
    // Checked after two more seconds, so that orders sent late would show too. Neither leg may go
    // out, although only the option account logged out.
    EXPECT_FALSE(std::ranges::any_of(TakeRequests(), [](const Request& request) {
        return request.function == FUN_STOCK_ORDER || request.function == FUN_OPT_ORDER;
    }));
    // Relies on the states being numbered in order, with those before closing below
    // TL_STATE_CLOSING.
    EXPECT_LT(+desk.positions.GetCurTLHead()->state, TL_STATE_CLOSING) << "not closing with nothing sent";
}

TEST_F(HalfOpenedPosition, AnEtfLegSellsWhatItsOwnAccountHoldsWhicheverAccountTheDeskShows)
{
    // Yesterday's shares, sellable today, in the position's account; the desk has since turned to another account,
    // which holds none.
    GiveShares(ACCT_TYPE_STOCK, "510050", 5000);
    // Index 1 here is in the broker's accounts, while the 1 given to SetCurAcctInfo below is in
    // the desk's own list. The assertion after it makes sure that both mean the same account.
    ACCTINFO& other = *AccountsOf(ACCT_TYPE_STOCK).at(1);
    ASSERT_TRUE(LogIn(other));
    desk.accounts.AddUserInfo({other.nLinkId, ACCT_TYPE_STOCK});
    desk.accounts.SetCurAcctInfo(ACCT_TYPE_STOCK, 1);
    ASSERT_EQ(desk.accounts.GetCurAcctInfoByType(ACCT_TYPE_STOCK)->szAcctNo.view(), other.szAcctNo.view());
    Pump();
    TakeRequests();

    // Boxes are recorded for the whole test, so the loop below starts from this count and looks
    // only at those of the close.
    const std::size_t boxes = Boxes().size();
    AnswerModal([&](CWnd& dialog) {
        StepTimers(1000);
        // Should the question about unsellable shares come up after all, it is declined and the
        // close does not go through, so the test fails instead of passing by way of a yes.
        AnswerBox(IDCANCEL);
        ClickText(dialog, "确认平仓");
    });
    EXPECT_TRUE(RunCloseConfirm(&owner, desk.Services(), opened));
    for (std::size_t box = boxes; box < Boxes().size(); ++box)
        EXPECT_NE(Boxes()[box].caption, "平仓确认") << Boxes()[box].text;
    const auto position = desk.positions.Find(opened.id);
    ASSERT_TRUE(position);
    EXPECT_TRUE(WaitUntil([&] { return position->GetLegList()[0].closedQty == 5000; })) << "the shares sold in full";
}

TEST_F(HalfOpenedPosition, TheOpeningReorderIsPricedDeepEnoughForWhatIsStillToOpen)
{
    // Each ask level holds 1,000 shares, a tick apart from 2.501 up: 3,000 sweep to the third level.
    const auto shows = Look([&] { RunReorder(&owner, desk.Services(), true); });
    // The quantity still to open: 8,000 ordered less 5,000 filled.
    EXPECT_TRUE(shows("3000"));
    EXPECT_TRUE(shows("2.503"));
    EXPECT_FALSE(shows("2.505")) << "priced for the 5,000 held instead";
}

TEST_F(HalfOpenedPosition, TheClosingReorderNamesTheProfitItShows)
{
    // The last argument picks the panel: false for the closing re-order, true for the opening one.
    EXPECT_TRUE(Look([&] { RunReorder(&owner, desk.Services(), false); })("盈亏："));
    EXPECT_FALSE(Look([&] { RunReorder(&owner, desk.Services(), true); })("盈亏："))
        << "the opening one shows no profit";
}

TEST_F(HalfOpenedPosition, ACloseOrAReorderIsRefusedWhileAnOrderOfThePositionStillWorks)
{
    // The refusal depends on the working rest of the ETF leg, so the test waits until the position
    // lists it.
    ASSERT_TRUE(WaitUntil([&] { return desk.positions.GetCurTL()->GetOrderList().size() == 1; }));
    const std::size_t before = Boxes().size();
    // The caller's text and caption must reach the box unchanged, and the null result tells the
    // caller to stop.
    EXPECT_EQ(PositionWithoutWorkingOrders(&owner, desk.positions, "请先撤单", "无法补单", MB_OK), nullptr);
    ASSERT_EQ(Boxes().size(), before + 1);
    EXPECT_EQ(Boxes().back().text, "请先撤单");
    EXPECT_EQ(Boxes().back().caption, "无法补单");
}

TEST_F(HalfOpenedPosition, TheStatusListShowsEveryLegOrOnlyTheOnesStillToOpen)
{
    OptionLegList status(desk.Services());
    status.Create(&owner, {0, 0, 900, 300}, WS_CHILD | WS_VISIBLE, 0);
    status.SetFilter(0);
    EXPECT_EQ(status.GetRecordCount(), 3);
    // Filter 0 lists all three legs, filter 1 only those with a quantity to open. That leaves the
    // ETF leg with its 3,000.
    status.SetFilter(1);
    ASSERT_EQ(status.GetRecordCount(), 1) << "the options opened at once";
    EXPECT_EQ(+status.GetRecordData<OPENPOSPARAM>(0)->toOpenQty, 3000);
    status.DestroyWindow();
}

TEST_F(HalfOpenedPosition, ATickedOrderStaysTickedWhenThePositionHandsItsOrdersOverAgain)
{
    ASSERT_TRUE(WaitUntil([&] { return desk.positions.GetCurTL()->GetOrderList().size() == 1; }));
    OptionPositionOrderList orders(desk.Services());
    orders.Create(&owner, {0, 0, 900, 300}, WS_CHILD | WS_VISIBLE, 0);
    orders.Reload();
    ASSERT_EQ(orders.GetRecordCount(), 1);
    orders.SetCheck(0, true);
    // The second reload brings the same order again; the tick has to survive the rows being filled
    // anew.
    orders.Reload();
    EXPECT_TRUE(orders.GetCheck(0));
    orders.DestroyWindow();
}

TEST_F(HalfOpenedPosition, ACancelOfTheOrderDetailGoesOnTheLinkOfNowOrNamesTheAccountThatLoggedOut)
{
    ASSERT_TRUE(WaitUntil([&] { return desk.positions.GetCurTL()->GetOrderList().size() == 1; }));
    OptionPositionOrderList orders(desk.Services());
    orders.Create(&Host(), {0, 0, 900, 300}, WS_CHILD | WS_VISIBLE, 0);
    Pump();
    // Returns how many requests one click on 撤单 sends, or -1 when the list does not hold exactly
    // one order, so a missing row cannot pass for "nothing sent". It reloads and ticks afresh each
    // time, as the account's link changes between the two calls.
    const auto cancel = [&] {
        orders.Reload();
        if (orders.GetRecordCount() != 1)
            return -1;
        orders.SetCheck(0, true);
        // Drops what was sent earlier, so that the count covers this click alone.
        TakeRequests();
        ClickText(orders, "撤单");
        Pump();
        const auto requests = TakeRequests();
        return static_cast<int>(std::ranges::count_if(requests, [](const Request& r) {
            return r.function == FUN_CANCEL_ORDER || r.function == FUN_STOCK_ORDER;
        }));
    };
    const std::string number = Account(ACCT_TYPE_STOCK).szAcctNo.str();
    LogInOrOut(desk.accounts, LINK_EVENT_LOGOUT, number);
    EXPECT_EQ(cancel(), 0);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, Format("账号%s未登录，撤单未发送！", number));

    // The same account comes back on another link. A cancel still tied to the link from before the
    // logout would not give the one request expected here.
    LogInOrOut(desk.accounts, LINK_EVENT_LOGIN, number);
    EXPECT_EQ(cancel(), 1) << "through the account's new link";
    orders.DestroyWindow();
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
