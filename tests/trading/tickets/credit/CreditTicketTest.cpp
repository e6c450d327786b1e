/*
 * Drives the margin account's ticket through its own buttons, tabs and dialogs, against a broker
 * whose fills the test decides. It is tested in two forms that differ in their order window: the
 * full ticket and the account panel of a desk. An order is entered, confirmed and then filled, and
 * only the fill creates or repays a debt, so checks on debts come after it. Answers to questions
 * and dialogs are prepared before the click that raises them. Figures that the broker's answers
 * bring later are waited for, and several tests compare the window with what the broker itself
 * reports.
 */
#include "trading/tickets/credit/api/CreditTicket.h"
#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "support/trading/TicketTest.h"

#include <gmock/gmock.h>

namespace tt::trading {
namespace {

using testing::HasSubstr;

// Fixture for the full ticket, whose tests see the order window and the pages beside it together.
class CreditTicket : public test::TicketTest<credit::CVQWnd_CreditTicket, ACCT_TYPE_CREDIT> {
protected:
    /// Buys shares of 600000 on credit and sells as many borrowed, both filled: a debt of each kind.
    void FinanceAndLend(int shares)
    {
        // Holdings are given before the first order, so both orders start from an account that
        // already owns the security.
        GiveShares(ACCT_TYPE_CREDIT, "600000", 1000);
        for (const char* button : {"融资买入", "融券卖出"}) {
            Enter("600000", "10", std::to_string(shares));
            Confirm(button);
            // Each order is filled before the next is entered, because LastOrder names only the
            // latest one.
            broker->Fill(LastOrder(ACCT_TYPE_CREDIT), shares);
        }
    }
};

/// The margin account's pages beside the order window that a desk shows as its account panel.
class AccountPanelTicket : public credit::CVQWnd_CreditTicket {
    // Replaces only the order window; the pages beside it remain those of the full ticket.
    OwnedWnd<OrderSide> MakeOrderWindow() override
    {
        return credit::MakeCreditOrderWindow(m_account, credit::CreditOrderWindowUse::AccountPanel);
    }
};

using AccountPanel = test::TicketTest<AccountPanelTicket, ACCT_TYPE_CREDIT>;

TEST_F(CreditTicket, SendsEachKindOfOrder)
{
    GiveShares(ACCT_TYPE_CREDIT, "600000", 1000);
    // Each row gives the button, the side and the credit kind. A plain order carries a zero byte,
    // which differs from the character '0' of a financed purchase. The two repaying kinds come
    // last, after the orders that create the debts they repay.
    const std::tuple<const char*, char, char> kinds[] = {{"买入", 'B', 0},       {"卖出", 'S', 0},
                                                         {"融资买入", 'B', '0'}, {"融券卖出", 'S', '1'},
                                                         {"买券还券", 'B', '2'}, {"卖券还款", 'S', '3'}};
    for (const auto& [button, side, creditKind] : kinds) {
        Enter("600000", "10", "100");
        Confirm(button);
        EXPECT_EQ(Boxes().back().text, "买卖委托发送成功！") << button;
        const tagAns_Fun1024 order = BrokersOrders().back();
        // Both codes are compared as one pair, since the side alone cannot tell 买入 from 融资买入 or
        // 买券还券.
        EXPECT_EQ(std::pair(order.cBsType, order.cBsSubType), std::pair(side, creditKind)) << button;
        // The fill matters to the later rows: it turns the financed purchase and the borrowed sale
        // into debts that can be repaid.
        broker->Fill(LastOrder(ACCT_TYPE_CREDIT), 100);
        Press(VK_F7);
    }
}

TEST_F(CreditTicket, AMarginOrderTakenTellsWhatCanStillBeFinancedAndLent)
{
    GiveShares(ACCT_TYPE_CREDIT, "600000", 1000);
    for (const auto& [button, figure] : {std::pair{"融资买入", "可融资:"}, {"融券卖出", "可融券:"}}) {
        Enter("600000", "10", "100");
        Pump();
        // Read after the entry has settled and before the order goes out, so a later difference
        // comes from the order. It must not be 0, or the order would have had nothing to use up.
        const std::string before = Figure(figure);
        ASSERT_NE(before, "0") << figure;
        Confirm(button);
        ASSERT_EQ(Boxes().back().text, "买卖委托发送成功！") << button;
        // Nothing else asks the broker after the order: the answer alone brings the figure up to date.
        EXPECT_TRUE(WaitUntil([&] { return Figure(figure) != before; }, 5000)) << figure << before;
    }
}

TEST_F(CreditTicket, AnOpenContractPageShowsAContractAsItsOrderFills)
{
    GiveShares(ACCT_TYPE_CREDIT, "600000", 1000);
    for (const auto& [button, tab] : {std::pair{"融资买入", "融资合约"}, {"融券卖出", "融券合约"}}) {
        Enter("600000", "10", "300");
        Confirm(button);
        // The page is opened before the fill, so the contract has to appear on a page that is
        // already showing; opening it afterwards would only prove that it loads.
        ClickText(m_ticket, tab);
        Pump();
        ASSERT_FALSE(Shows(m_ticket, "40000")) << tab << " before the fill";
        broker->Fill(LastOrder(ACCT_TYPE_CREDIT), 300);
        // The contract is recognised by the number of the order that opened it.
        EXPECT_TRUE(WaitUntil([&] { return Shows(m_ticket, LastOrder(ACCT_TYPE_CREDIT)); }, 5000)) << tab;
    }
}

TEST_F(CreditTicket, TheGuaranteeRatioFollowsTheShortSaleThatFills)
{
    // The ratio may sit inside a longer text, so it is cut out from its caption to the end. The
    // result is empty when no text holds the caption.
    const auto ratio = [&] {
        for (const test::ShownText& shown : Texts(m_ticket))
            if (const auto at = shown.text.find("担保比:"); at != std::string::npos)
                return shown.text.substr(at);
        return std::string();
    };
    // Moves the timers on first, so that the ratio of an account without debt is showing and can
    // serve as the starting point.
    StepTimers(4000);
    ASSERT_EQ(ratio(), "担保比:-1%") << "no debt, as the broker gives none";
    Enter("600000", "10", "300");
    Confirm("融券卖出");
    broker->Fill(LastOrder(ACCT_TYPE_CREDIT), 300);
    // The funds move with the fill; the ratio comes with them, not with the next round of its timer.
    EXPECT_TRUE(WaitUntil([&] { return ratio() != "担保比:-1%"; }, 3000)) << ratio();
}

TEST_F(CreditTicket, ShowsDebtsAndSettlesThemDirectly)
{
    FinanceAndLend(500);
    // 500 is the number of shares in each contract, and 5000.00 is those 500 shares at a price of
    // 10.
    for (const auto& [tab, text] :
         {std::pair{"标的券", "平川科技"}, {"融资合约", "500"}, {"融券合约", "500"}, {"资产负债", "5000.00"}}) {
        ClickText(m_ticket, tab);
        EXPECT_TRUE(Shows(m_ticket, text)) << tab;
    }

    // Goes through one settlement dialog. The handler is set up before the click, because the
    // click opens a modal dialog and returns only when that has closed. With an amount the field
    // is focused and typed into; with null the field names a choice that is clicked instead.
    const auto settle = [this](const char* button, const char* field, const char* amount) {
        AnswerModal([=, this](CWnd& dialog) {
            if (amount)
                static_cast<CVQDialog&>(dialog).FindControl(field)->SetFocus();
            amount ? Type(amount) : ClickText(dialog, field);
            // Prepared ahead of 确定, which raises the question that this answers.
            AnswerBox(IDYES);
            ClickText(dialog, "确定");
        });
        ClickText(m_ticket, button);
        EXPECT_EQ(Boxes().back().text, std::string(button) + "操作成功");
    };
    // Returns all 500 borrowed shares, so the lending side of the debt is gone before the cash is
    // repaid.
    settle("直接还券", "还券数量:", "500");
    // The shares handed back leave the holding, which the tabs turn to as after an order.
    EXPECT_TRUE(Shows(m_ticket, "持仓明细"));
    EXPECT_FALSE(Shows(m_ticket, "资产负债信息摘要"));
    settle("直接还款", "全部", nullptr);
    // The total covers both kinds of debt, so it reaches 0 only if both settlements went through
    // in full.
    EXPECT_EQ(double{Ask<tagAns_Fun1056>(ACCT_TYPE_CREDIT).at(0).dTotalDebt}, 0);
}

TEST_F(CreditTicket, TheAssetsAndDebtsPageShowsEachFigureOfTheBrokersAnswersUnderItsCaption)
{
    FinanceAndLend(300);
    ClickText(m_ticket, "资产负债");
    // An empty or zero total means that the page has not yet received the debts just made.
    // Comparing earlier would set old figures against new answers.
    ASSERT_TRUE(WaitUntil([&] { return Figure("总负债") != "" && Figure("总负债") != "0.00"; }, 5000));
    const tagAns_Fun1056 assets = Ask<tagAns_Fun1056>(ACCT_TYPE_CREDIT).at(0);
    // The page joins two of the broker's answers: the interest and the available quotas come from
    // this one, the other amounts from the assets.
    const tagAns_Fun1055 quotas = Ask<tagAns_Fun1055>(ACCT_TYPE_CREDIT).at(0);
    // The amounts are copied out of the packed rows, which a pair's reference to them would read misaligned.
    const struct {
        const char* caption;
        // Net assets are the one amount worked out here, as total assets less total debt; the
        // others are taken as the broker gives them.
        double amount;
    } figures[] = {
        {"总资产", assets.dTotalAssets},
        {"总负债", assets.dTotalDebt},
        {"净资产", assets.dTotalAssets - assets.dTotalDebt},
        {"可用资金", assets.dAvailable},
        {"融资金额", assets.dFinancingAmount},
        {"可取资产", assets.dWithdrawable},
        {"证券市值", assets.dMarketValue},
        {"融资利息费用", quotas.dFinancingInterest},
        {"可用保证金", assets.dAvailMargin},
        {"融券卖出金额", assets.dLendingSaleAmount},
        {"融券市值", assets.dLendingValue},
        {"授信额度", assets.dCreditLine},
        {"融券利息费用", quotas.dLendingInterest},
        {"融资可用额度", quotas.dFinancingQuota},
        {"*其他", assets.dOtherDebt},
        {"融券可用额度", quotas.dLendingQuota},
    };
    for (const auto& [caption, amount] : figures)
        EXPECT_EQ(Figure(caption), Format("%0.2f", amount)) << caption;
    // Checked apart from the table because the ratio has its own text format instead of two plain
    // decimals.
    EXPECT_EQ(Figure("维持担保比例"), GuaranteeRatioText(assets.dMaintainRatio));
    // The debts are there to be seen: one lent, one financed.
    EXPECT_GT(double{assets.dFinancingAmount}, 0);
    // The braces make a copy of the field, as the expectation takes its arguments by reference and
    // the row is packed. A lending of zero would let the comparisons above pass without proving
    // much.
    EXPECT_GT(double{assets.dLendingValue}, 0);
}

TEST_F(CreditTicket, DirectReturnStartsAtTheCodeAndReturnsNoMoreThanIsBothOwedAndHeld)
{
    // 500 owed against 300 held: at most 300 can go back.
    GiveShares(ACCT_TYPE_CREDIT, "600000", 300);
    Enter("600000", "10", "500");
    Confirm("融券卖出");
    broker->Fill(LastOrder(ACCT_TYPE_CREDIT), 500);

    // Runs one return through the dialog, checks both figures shown before the quantity is typed,
    // and gives back the text of the last box.
    const auto returnShares = [this](std::string_view quantity, std::string_view owed, std::string_view returnable) {
        AnswerModal([=, this](CWnd& window) {
            auto& dialog = static_cast<CVQDialog&>(window);
            CWnd* code = dialog.FindControl("证券代码:");
            ASSERT_TRUE(code && code->HasFocus());
            // Return accepts the code and moves on to the quantity; the owed and returnable
            // figures are read after that.
            Press(VK_RETURN);
            CWnd* edit = dialog.FindControl("还券数量:");
            ASSERT_TRUE(edit && edit->HasFocus());
            EXPECT_EQ(dialog.FindControl("应还数量:")->GetWindowText(), owed);
            EXPECT_EQ(dialog.FindControl("可还数量:")->GetWindowText(), returnable);
            Type(quantity);
            AnswerBox(IDYES);
            ClickText(dialog, "确定");
            // A refused quantity leaves the dialog open. It has to be cancelled, or the click that
            // opened it would never return.
            if (Boxes().back().text != "直接还券操作成功")
                ClickText(dialog, "取消");
        });
        ClickText(m_ticket, "直接还券");
        return Boxes().back().text;
    };
    // The limit is the smaller of 500 owed and 300 held, so 400 is refused and neither number
    // changes.
    EXPECT_EQ(returnShares("400", "500", "300"), "可还数量不足，最多可还300");
    // Returning 200 leaves 300 owed and 100 held, which are the figures that the next call
    // expects.
    EXPECT_EQ(returnShares("200", "500", "300"), "直接还券操作成功");
    // Now the holding sets the limit: all 100 go back, leaving 200 owed and none held.
    EXPECT_EQ(returnShares("100", "300", "100"), "直接还券操作成功");
    // None held now, though 200 are still owed.
    EXPECT_EQ(returnShares("100", "200", "0"), "可还数量不足，最多可还0");
}

TEST_F(AccountPanel, TellsWhatIsOwedOfTheSecurityInSharesAndInCash)
{
    GiveShares(ACCT_TYPE_CREDIT, "600000", 1000);
    // Starts from no debt of either kind, so the later figures come from the orders below alone.
    EXPECT_EQ(Figure("需还券:"), "0");
    EXPECT_TRUE(Shows(m_ticket, "需还款:0.00"));
    // Two lendings of one security add up; a lending of another one is not owed of it.
    for (const auto& [code, price, quantity] :
         {std::tuple{"600000", "10", "300"}, {"600000", "10", "200"}, {"000001", "20", "100"}}) {
        Enter(code, price, quantity);
        Confirm("融券卖出");
        // Each sale is filled inside the loop, as an order that has not filled would not count as
        // owed.
        broker->Fill(LastOrder(ACCT_TYPE_CREDIT), ToInt(quantity));
    }
    Enter("600000", "10", "400");
    Confirm("融资买入");
    broker->Fill(LastOrder(ACCT_TYPE_CREDIT), 400);

    Enter("600000", "10", "100");
    // 300 and 200 of this code make 500; the 100 borrowed of 000001 show only when that code is
    // entered.
    EXPECT_EQ(Figure("需还券:"), "500");
    // The 400 financed shares cost 4000 and the amount due is higher, so the expected text is
    // built from the broker's own figure.
    const double cashDue = Ask<tagAns_Fun1057>(ACCT_TYPE_CREDIT).at(0).dAmountDue;
    EXPECT_GT(cashDue, 4000);
    EXPECT_TRUE(Shows(m_ticket, Format("需还款:%.2f", cashDue)));
    Enter("000001", "20", "100");
    EXPECT_EQ(Figure("需还券:"), "100");

    // After a direct return the panel asks again.
    Enter("600000", "10", "100");
    // The panel's code is already 600000, so the dialog needs only the quantity. Returning 200 of
    // the 500 leaves 300.
    AnswerModal([this](CWnd& dialog) {
        static_cast<CVQDialog&>(dialog).FindControl("还券数量:")->SetFocus();
        Type("200");
        AnswerBox(IDYES);
        ClickText(dialog, "确定");
    });
    ClickText(m_ticket, "直接还券");
    ASSERT_EQ(Boxes().back().text, "直接还券操作成功");
    EXPECT_EQ(Figure("需还券:"), "300");
}

TEST_F(AccountPanel, WhatIsOwedFollowsAMarginOrderThatFillsLater)
{
    GiveShares(ACCT_TYPE_CREDIT, "600000", 1000);
    Enter("600000", "10", "300");
    Confirm("融券卖出");
    EXPECT_EQ(Figure("需还券:"), "0") << "nothing is lent before the sale fills";
    // Fills only part of the 300, and the debt must follow what has filled, not what was ordered.
    broker->Fill(LastOrder(ACCT_TYPE_CREDIT), 200);
    EXPECT_TRUE(WaitUntil([&] { return Figure("需还券:") == "200"; }, 5000)) << Figure("需还券:");
    // The second part adds to the first: 200 and 100 make 300. Nothing is entered or clicked in
    // between, so the panel has to follow by itself.
    broker->Fill(LastOrder(ACCT_TYPE_CREDIT), 100);
    EXPECT_TRUE(WaitUntil([&] { return Figure("需还券:") == "300"; }, 5000)) << Figure("需还券:");
    // Buying the shares back to return them repays the debt as the purchase fills.
    Enter("600000", "10", "300");
    Confirm("买券还券");
    broker->Fill(LastOrder(ACCT_TYPE_CREDIT), 300);
    // The purchase equals the whole debt, which therefore falls to 0 with no direct return.
    EXPECT_TRUE(WaitUntil([&] { return Figure("需还券:") == "0"; }, 5000)) << Figure("需还券:");
}

TEST_F(AccountPanel, EveryFigureShowsWithinTheHeightThatTheStrategyDeskGivesIt)
{
    // The desk's bottom band is 305 pixels high, its tab bar and the pane's frame take the rest.
    constexpr int kDeskPaneHeight = 305 - 20 - 2;
    // Gives the pane the desk's height of 283, so the figures are laid out in the room they have
    // there.
    m_ticket.MoveWindow({0, 0, 1020, kDeskPaneHeight});
    Pump();
    Enter("600000", "10", "100");
    for (const char* caption : {"持股:", "可用:", "可买入:", "可卖:", "可融资:", "可融券:", "需还券:", "需还款:"}) {
        const auto shown = FindText(m_ticket, caption);
        ASSERT_TRUE(shown) << caption;
        // Two pixels above the pane's lower edge stay free, so the lowest text must end at 281 or
        // higher.
        EXPECT_LE(shown->rect.bottom, kDeskPaneHeight - 2) << caption;
    }
    // The call to front is evaluated only when the expectation fails, and then there is an overlap
    // to name.
    EXPECT_TRUE(Overlaps(m_ticket).empty()) << Overlaps(m_ticket).front();
    // A margin account's figures run to millions of shares, and are shown whole.
    Enter("600000", "9.9", "100");
    // Waits for a figure at least seven characters long; a short one would fit in its place and
    // prove nothing about cut texts.
    ASSERT_TRUE(WaitUntil([&] { return Figure("可融资:").size() >= 7; }, 5000))
        << Figure("可融资:") << " " << Figure("可买入:");
    for (const char* caption : {"持股:", "可用:", "可买入:", "可卖:", "可融资:", "可融券:", "需还券:"})
        EXPECT_EQ(std::ranges::count(CutTexts(m_ticket), Figure(caption)), 0) << caption << Figure(caption);
}

TEST_F(AccountPanel, RefusesACodeWithoutAQuoteNamesTheHolderAndKeepsTheInputWhenNotToClear)
{
    Enter("600999", "10", "100");
    // Clicked without preparing an answer: the panel refuses the code outright instead of asking
    // whether to go on.
    ClickText(m_ticket, "买入");
    EXPECT_EQ(Boxes().back().text, "证券代码非法，禁止委托");
    EXPECT_EQ(Boxes().back().caption, "下单失败");
    EXPECT_TRUE(BrokersOrders().empty());

    // Clearing after an order is the starting state, and clicking 清空 in the second round switches
    // it off.
    for (const bool clears : {true, false}) {
        if (!clears)
            ClickText(m_ticket, "清空");
        Enter("600000", "9.9", "300");
        Confirm("买入");
        EXPECT_EQ(Boxes().back().text, "买卖委托发送成功！");
        // The last box reports the success, so the question asked before sending is the one before
        // it.
        const std::string& question = Boxes().end()[-2].text;
        EXPECT_THAT(question, testing::StartsWith("账号："));
        // The holder stands on the question's second line, cut out between the first and the
        // second line break. Its length is compared with the bare caption, as an empty name would
        // still begin correctly.
        const std::size_t second = question.find('\n') + 1;
        const std::string holder = question.substr(second, question.find('\n', second) - second);
        EXPECT_THAT(holder, testing::StartsWith("股东代码："));
        EXPECT_GT(holder.size(), std::string_view("股东代码：").size()) << "an account is named";
        EXPECT_THAT(question, HasSubstr("\n买入品种：600000 "));
        // One comparison serves both rounds: the price must still be there exactly when clearing
        // is off.
        EXPECT_EQ(Figure("价格") == "9.90", !clears) << Figure("价格");
        EXPECT_EQ(Figure("数量") == "300", !clears) << Figure("数量");
    }
    // One order from each round; the refused code added none.
    EXPECT_EQ(BrokersOrders().size(), 2u);
}

TEST_F(AccountPanel, AsksBeforeEachOrderUntilItsOwnNoConfirmBoxIsTicked)
{
    // A ticket of the plug-in that sends without asking leaves the panel asking.
    credit::CVQWnd_CreditTicket ticket;
    // Placed below the panel on the same host, so that both windows are open when the choice is
    // made.
    ticket.Create({}, &Host(), 2, {0, 340, 1020, 678});
    ticket.Show();
    Pump();
    // Ticking the box on this ticket raises a warning, which is accepted so that the choice takes
    // effect.
    AnswerBox(IDOK);
    ClickText(ticket, "委托不确认");
    ASSERT_EQ(Boxes().back().caption, "委托不确认");
    EXPECT_FALSE(Shows(m_ticket, "委托不确认"));

    Enter("600000", "10", "100");
    // The refusal shows that the panel still asks: the question appears and no order follows.
    AnswerBox(IDNO);
    ClickText(m_ticket, "买入");
    EXPECT_EQ(Boxes().back().caption, "下单确认");
    EXPECT_TRUE(BrokersOrders().empty());

    // Ticking the panel's own box warns of nothing; the next order goes out without a question.
    const std::size_t shown = Boxes().size();
    ClickText(m_ticket, "下单不确认");
    EXPECT_EQ(Boxes().size(), shown);
    Enter("600000", "10", "100");
    ClickText(m_ticket, "买入");
    // Exactly one more box means that only the result was shown, with no question before it.
    ASSERT_EQ(Boxes().size(), shown + 1);
    EXPECT_EQ(Boxes().back().text, "买卖委托发送成功！");
    EXPECT_EQ(BrokersOrders().size(), 1u);
    // The choice is kept outside the windows and would outlive them, so it is reset before other
    // tests expect to be asked.
    credit::ForgetOrderChoices();
}

TEST_F(CreditTicket, AsksBeforeSendingForACodeWithoutAQuoteAndTellsNoDebts)
{
    // These two controls belong to the panel; finding neither shows that the full ticket was built
    // with its own order window.
    EXPECT_FALSE(Shows(m_ticket, "需还券"));
    EXPECT_FALSE(Shows(m_ticket, "清空"));
    Enter("600999", "10", "100");
    // The full ticket leaves the decision to the user, unlike the panel, so the answer here is
    // what stops the order.
    AnswerBox(IDCANCEL);
    ClickText(m_ticket, "买入");
    EXPECT_EQ(Boxes().back().text, "证券代码非法，是否继续委托？");
    EXPECT_TRUE(BrokersOrders().empty());
}

}  // namespace
}  // namespace tt::trading
