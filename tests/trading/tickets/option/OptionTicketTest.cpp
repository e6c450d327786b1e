/*
 * Checks the option ticket twice over: its rules as plain functions, and the whole window driven
 * by clicks and keys against a paper broker and editable quotes. The fixture creates one ticket
 * per test, and its helpers enter a code and quantity, lock shares and read back what the broker
 * holds. Controls are found by their drawn captions and then clicked at a pixel offset, so moving
 * or rewording a control breaks tests that have nothing to do with layout. Answers to message
 * boxes, menus and dialogs are given before the click that opens them, because that click returns
 * only when they are done. Results are read on both sides: the texts and boxes the user sees, and
 * the orders or positions the broker reports.
 */
#include "trading/tickets/option/api/OptionTicket.h"
#include "frameworkapi/controls/Form.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/tickets/option/Rules.h"
#include "trading/tickets/option/api/OptionPages.h"

#include <gmock/gmock.h>

namespace tt::trading::option {
namespace {

using testing::HasSubstr;

TEST(OptionRules, ExerciseNeedsARightAndTheWindow)
{
    // The European window runs from 20260320 to 20260325 with both ends included; the rows below
    // test the first day, the last day and the day on either side.
    const OPTION_CONTRACT_INFO european{
        .exerciseStyle = 'E', .firstExerciseDate = 20260320, .expiryDate = 20260325, .exerciseDate = 20260325};
    OPTION_CONTRACT_INFO american = european;
    american.exerciseStyle = 'A';
    // Kinds '0' and '2' may exercise inside the window, while kind '1' is refused even on
    // 20260322, in the middle of it. The American contract differs only in its style, and
    // 20260101, long before the first exercise date, is then allowed.
    for (const auto& [contract, kind, date, may] : {std::tuple{european, '0', 20260319, false},
                                                    {european, '0', 20260320, true},
                                                    {european, '2', 20260325, true},
                                                    {european, '0', 20260326, false},
                                                    {european, '1', 20260322, false},
                                                    {american, '0', 20260101, true},
                                                    {american, '1', 20260101, false}}) {
        const tagAns_Fun1335_1 position{.cPositionKind = kind};
        EXPECT_EQ(MayExercise(position, contract, date), may) << contract.exerciseStyle << kind << date;
    }
}

TEST(OptionRules, RatiosAndReferences)
{
    // The strike is in ten-thousandths, so 25000 is 2.5. With the underlying at 2.75 a call is
    // (2.75 - 2.5) / 2.5 = 10 percent in the money, and a put has the same figure with the sign
    // turned.
    OPTION_CONTRACT_INFO contract{.callOrPut = 'C', .strike = 25000};
    EXPECT_NEAR(InTheMoneyRatio(contract, 2.75), 10, 1e-9);
    contract.callOrPut = 'P';
    EXPECT_NEAR(InTheMoneyRatio(contract, 2.75), -10, 1e-9);
    // A zero strike would be the divisor; the ratio is then 0 instead of an infinity or NaN
    // reaching the screen.
    contract.strike = 0;
    EXPECT_EQ(InTheMoneyRatio(contract, 2.75), 0);
    // An order reference is "003" followed by the time as it stands, so it has eight characters
    // before ten o'clock and nine after. The exercise reference pads the time to six digits: 90507
    // becomes 090507.
    EXPECT_EQ(SingleOrderReference(90507), "00390507");
    EXPECT_EQ(SingleOrderReference(143000), "003143000");
    EXPECT_EQ(ExerciseReference(90507), "003090507");
}

TEST(OptionRules, CoveredCallsAreBackedByTheFirstStockAccountOfTheGroup)
{
    const auto account = [](int type, std::string_view number, int group) {
        return ACCTINFO{.nAcctType = type, .szAcctNo = number, .nGroup = group};
    };
    // The first stock account of the group, also where the group has two and the list begins with one of them.
    const std::vector<ACCTINFO> accounts = {
        account(ACCT_TYPE_STOCK, "88010001", 0), account(ACCT_TYPE_STOCK, "66010001", 1),
        account(ACCT_TYPE_OPTION, "88080001", 0), account(ACCT_TYPE_OPTION, "66080001", 1),
        account(ACCT_TYPE_STOCK, "88010002", 0)};
    // accounts[2] is in group 0, which has stock accounts at both ends of the list; the earlier
    // one must win. For group 1 the search has to pass over the stock account of group 0 that
    // comes first.
    EXPECT_EQ(CoveringStockAccount(accounts, accounts[2])->szAcctNo, "88010001");
    EXPECT_EQ(CoveringStockAccount(accounts, accounts[3])->szAcctNo, "66010001");
    // Group 0 does have stock accounts, but this option account is not in the list itself, so a
    // matching group number alone gives no covering account.
    EXPECT_FALSE(CoveringStockAccount(accounts, account(ACCT_TYPE_OPTION, "11111111", 0)));
}

class OptionTicket : public test::TradingTest {
protected:
    OptionTicket()
    {
        // The layout tests and the click positions computed from the client width rest on this
        // size of 1200 by 700.
        m_ticket.Create({}, &Host(), 1, {0, 0, 1200, 700});
        m_ticket.Show();
        Pump();
    }

    void Load(std::string_view code, std::string_view quantity, std::string_view market = "SH")
    {
        // The code goes in first and its messages are pumped before the quantity is typed, so that
        // whatever the ticket does on a change of option cannot overwrite the typed number.
        m_ticket.SetStockCode({market, code});
        Pump();
        // The quantity edit has no text of its own to search for, so it is reached 30 pixels to
        // the right of its caption. The double click is there for typing to replace the old
        // number, since several tests load more than once.
        const CRect caption = FindText(m_ticket, "数量")->rect;
        DoubleClick(m_ticket, {caption.right + 30, caption.CenterPoint().y});
        Type(quantity);
        Press(VK_RETURN);
    }

    std::vector<tagAns_Fun1336> BrokersOrders() { return Ask<tagAns_Fun1336>(ACCT_TYPE_OPTION); }

    /// Locks shares of 510050 for covered calls, as the "备兑" page's dialog does.
    void LockUnderlying(int shares)
    {
        // The shares must be in the stock account before the lock is sent, because the lock names
        // that account as the source of its cover.
        GiveShares(ACCT_TYPE_STOCK, "510050", shares);
        Order(ACCT_TYPE_OPTION, FUN_OPT_COVER_LOCK,
              CoverLockParam{.cLockKind = COVER_LOCK,
                             .szCode = "510050",
                             .nQty = shares,
                             .szStockFundAcct = Account(ACCT_TYPE_STOCK).szAcctNo.view()});
        Pump();
        const auto rows = Ask<tagAns_Fun1343>(ACCT_TYPE_OPTION);
        // A failed ASSERT leaves only this helper, not the calling test, which then runs on
        // without its cover. The unary plus below passes the macro a value instead of a reference
        // to the record's member.
        ASSERT_FALSE(rows.empty());
        ASSERT_EQ(+rows[0].llCoverAvailQty, shares);
    }

    CVQWnd_QuikTradeSP m_ticket;
};

TEST_F(OptionTicket, StartsOnTheFundsWithAllPages)
{
    for (const std::string_view tab : {" 撤 单 ", "资金持仓", "成交", "委托", "备兑", "行权", "历史成交"})
        EXPECT_TRUE(Shows(m_ticket, tab)) << tab;
    for (const std::string_view text :
         {"可用资金", "担保比例", "0.00%", "持仓保证金", "持仓明细(0)", "可买开:", "可卖平:"})
        EXPECT_TRUE(Shows(m_ticket, text)) << text;
}

TEST_F(OptionTicket, TheBoardTopsTheQueryPagesAndTheOrderWindowSideBySide)
{
    // In the area one pixel inside the client: the board across, the lower panes ending at the area's width.
    std::vector<CRect> children;
    for (const CWnd* child : m_ticket.GetChildren())
        if (child->IsWindowVisible())
            children.push_back(child->GetRectInParent());
    // Sorting by top and then left makes the indexes below depend on the position on screen, not
    // on the order in which the children were created. Hidden children are left out above, since
    // they may overlap the visible ones.
    std::ranges::sort(children, {}, [](const CRect& rect) { return std::pair(rect.top, rect.left); });
    ASSERT_GE(children.size(), 3u);
    const CRect board = children[0], pages = children[1], order = children[2];
    // The client of 1200 by 700 less one pixel all round gives 1 to 1199 and 1 to 699. Two pixels
    // separate the panes, from 367 to 369 and from 828 to 830. The order window is 368 wide, a
    // number the exercise tests use again to find their button.
    EXPECT_EQ(board, CRect(1, 1, 1199, 367));
    EXPECT_EQ(pages, CRect(1, 369, 828, 699));
    EXPECT_EQ(order, CRect(830, 369, 1198, 699));
}

TEST_F(OptionTicket, BuysToOpenAndShowsThePosition)
{
    Load("10000001", "3");
    AnswerBox(IDYES);
    ClickText(m_ticket, "买入开仓");
    // The first box is the question and the second the result; both have come and gone by the time
    // the click returns.
    ASSERT_GE(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, "账号：" + Account(ACCT_TYPE_OPTION).szAcctNo.str() +
                                   "\n买入开仓：代码10000001 蓝筹购3月2400\n数量：3\n价格：0.1500")
        << "the question names the account that the order goes from";
    EXPECT_EQ(Boxes()[1].text, "买卖委托发送成功！");
    const auto orders = BrokersOrders();
    ASSERT_EQ(orders.size(), 1u);
    // The three characters are direction, offset and cover: B or S for buy or sell, K or P for
    // open or close, and 1 for covered.
    EXPECT_EQ(std::string({orders[0].cDirection, orders[0].cOpenClose, orders[0].cCovered}), "BK0");
    EXPECT_EQ(int{orders[0].nOrderQty}, 3);

    // The order only rests at the broker until it is filled, so there is no position before this.
    // The ticket has also turned to its working orders by now, hence the click back to the funds
    // page.
    broker->Fill(LastOrder(ACCT_TYPE_OPTION), 3);
    ClickText(m_ticket, "资金持仓");
    EXPECT_TRUE(Shows(m_ticket, "持仓明细(1)"));
    EXPECT_TRUE(Shows(m_ticket, "权利仓"));
}

TEST_F(OptionTicket, TheQuantitiesThatCanBeOrderedAreThoseOfTheOptionShown)
{
    // Reads the figure drawn beside the caption: its left edge within 20 pixels of the caption's
    // right edge, its centre within 5 pixels of the same height. An empty string means nothing is
    // drawn there.
    const auto buyable = [&] {
        const CRect caption = FindText(m_ticket, "可买开:")->rect;
        for (const test::ShownText& shown : Texts(m_ticket))
            if (shown.rect.left >= caption.right && shown.rect.left < caption.right + 20 &&
                std::abs(shown.rect.CenterPoint().y - caption.CenterPoint().y) < 5)
                return shown.text;
        return std::string();
    };
    m_ticket.SetStockCode({"SH", "10000001"});
    // A figure must first be there for 10000001; otherwise the blank checked at the end could just
    // be the state before any answer came.
    ASSERT_TRUE(WaitUntil([&] { return ToDouble(buyable()) > 0; }));
    // With the link down no answer can arrive for 10000002, so any number still shown would belong
    // to the option before it.
    SetConnected(ACCT_TYPE_OPTION, false);
    m_ticket.SetStockCode({"SH", "10000002"});
    Pump();
    EXPECT_EQ(buyable(), "") << "blank until the broker answers for the option shown";
}

// Each button sends its own side, offset and cover flag, for the contract, quantity and price on the ticket. Each open
// is filled, so that the close after it has what it closes; covered calls are written on the call.
TEST_F(OptionTicket, EachKindOfOrderGoesWithItsSideOffsetAndCover)
{
    // Two covered calls of 10000 shares each need 20000 locked, which matches the quantity of 2
    // used for each case.
    LockUnderlying(20000);
    struct Case {
        std::string_view button, kind, code;
        char callOrPut;
    };
    // The order of the rows matters. The short opened by the second row is what the third buys
    // back, the long of the first is what the fourth sells, and the covered close needs the
    // covered open just before it.
    for (const auto& [button, kind, code, callOrPut] : {Case{"买入开仓", "BK0", "10000002", 'P'},
                                                        {"卖出开仓", "SK0", "10000002", 'P'},
                                                        {"买入平仓", "BP0", "10000002", 'P'},
                                                        {"卖出平仓", "SP0", "10000002", 'P'},
                                                        {"备兑开仓", "SK1", "10000001", 'C'},
                                                        {"备兑平仓", "BP1", "10000001", 'C'}}) {
        Load(code, "2");
        Pump();
        // Throws away the requests that loading the option caused, so that those taken after the
        // click come from the button.
        TakeRequests();
        AnswerBox(IDYES);
        ClickText(m_ticket, button);
        std::vector<tagReq_Fun1330> sent;
        for (const Request& request : TakeRequests()) {
            // The ticket may send queries around the order, so other functions are skipped. The
            // size test keeps the copy below from reading past the end of a short record.
            if (request.function != FUN_OPT_ORDER || request.records.size() < sizeof(tagReq_Fun1330))
                continue;
            std::memcpy(static_cast<void*>(&sent.emplace_back()), request.records.data(), sizeof(tagReq_Fun1330));
        }
        ASSERT_EQ(sent.size(), 1u) << button << ": " << Boxes().back().text;
        EXPECT_EQ(std::string({sent[0].kind.cDirection, sent[0].kind.cOpenClose, sent[0].kind.cCovered}), kind)
            << button;
        EXPECT_EQ(sent[0].kind.cCallPut, callOrPut) << button;
        EXPECT_EQ(sent[0].szCode.view(), code) << button;
        EXPECT_EQ(int{sent[0].nQty}, 2) << button;
        // Prices travel as whole ten-thousandths, so 1500 stands for 0.1500.
        if (code == "10000002") {
            EXPECT_EQ(int{sent[0].nPrice}, 1500) << button;
        }
        if (sent[0].kind.cOpenClose == OFFSET_OPEN)
            broker->Fill(LastOrder(ACCT_TYPE_OPTION), 2);
    }
}

TEST_F(OptionTicket, ACloseOfWhatIsNotHeldOrAnOrderOverTheLargestIsRefusedBeforeTheQuestion)
{
    // Nothing is held in this test, so the three closes have a limit of 0. The open fails on
    // another rule, the largest size of a single order, which is 1000 here.
    for (const auto& [button, quantity, refusal] : {std::tuple{"卖出平仓", "10", "可用数量不足，最多可委托0"},
                                                    {"买入平仓", "1", "可用数量不足，最多可委托0"},
                                                    {"备兑平仓", "1", "可用数量不足，最多可委托0"},
                                                    {"买入开仓", "9000", "委托数量须在1到1000之间"}}) {
        Load("10000001", quantity);
        Pump();
        const std::size_t boxes = Boxes().size();
        // A yes is ready although no question is expected: if one did appear, the order would go
        // out and the broker's list at the end would not be empty.
        AnswerBox(IDYES);
        ClickText(m_ticket, button);
        ASSERT_EQ(Boxes().size(), boxes + 1) << button << ": no question";
        EXPECT_EQ(Boxes().back().text, refusal) << button;
    }
    EXPECT_TRUE(BrokersOrders().empty());
}

TEST_F(OptionTicket, TheBrokersAnswerTurnsToTheWorkingOrdersWhetherItTookTheOrderOrNot)
{
    for (const auto& [refused, caption] : {std::pair{true, "失败"}, {false, "成功"}}) {
        // The ticket stays on the working orders after the first pass, so each pass goes back to
        // the funds page; without that the second could not show that the page turned.
        ClickText(m_ticket, "资金持仓");
        ASSERT_FALSE(Shows(m_ticket, "可撤单委托"));
        Load("10000001", "1");
        // The refusal is arranged after loading and just before the click, so that it meets the
        // order.
        if (refused)
            broker->RejectNext("可用资金不足");
        const std::string_view button = "买入开仓";
        AnswerBox(IDYES);
        ClickText(m_ticket, button);
        EXPECT_EQ(Boxes().back().caption, caption) << Boxes().back().text;
        EXPECT_TRUE(Shows(m_ticket, "可撤单委托")) << button;
    }
}

TEST_F(OptionTicket, AShareIsNoOptionWhetherTypedOrGivenWithItsMarket)
{
    // Gives the share an ask price that is easy to recognise, so the test can tell a book that is
    // left out from one that is merely empty.
    quotes.Edit("600000", [](stock_hq& quote) { quote[Field::AskPrice1] = 10.37; });
    for (const std::string_view market : {"", "SH"}) {
        Load("600000", "1", market);
        EXPECT_FALSE(Shows(m_ticket, "浦江银行")) << market;
        EXPECT_FALSE(Shows(m_ticket, "10.37")) << market << ": nor its book";
        const CRect quantity = FindText(m_ticket, "数量")->rect;
        // No price is filled in for a share, so one is typed by hand; the click on the button then
        // gets as far as the question about the code.
        DoubleClick(m_ticket, {quantity.right + 30, quantity.CenterPoint().y + 28});  // the price edit, below it
        Type("10");
        Press(VK_TAB);
        AnswerBox(IDCANCEL);
        ClickText(m_ticket, "买入开仓");
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, "证券代码非法，是否继续委托？") << market;
        EXPECT_TRUE(BrokersOrders().empty()) << market;
    }
}

TEST_F(OptionTicket, AtMarketTheQuestionNamesTheWayAndNoPriceIsNeeded)
{
    Load("10000002", "2");
    // The choice is set before the click on the price button, because the menu opens and closes
    // within that click.
    ChooseMenu("市价IOC（剩余撤销）");
    ClickText(m_ticket, "价格");
    EXPECT_TRUE(Shows(m_ticket, "剩余撤销"));
    AnswerBox(IDYES);
    ClickText(m_ticket, "卖出开仓");
    // Where a limit order shows its number, the price line of the question carries the name of the
    // market order type.
    EXPECT_THAT(Boxes().at(0).text, HasSubstr("数量：2\n价格：市价IOC"));
    const auto orders = BrokersOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].cDirection, SIDE_SELL);
}

TEST_F(OptionTicket, APriceClickedInTheBookIsWhatTheOrderSends)
{
    // The two sides get different prices, so the price that is sent tells which line of the book
    // was clicked.
    quotes.Edit("10000001", [](stock_hq& quote) {
        quote[Field::AskPrice1] = 0.1530;
        quote[Field::BidPrice1] = 0.1470;
    });
    // Under a fill-or-kill choice the pick keeps fill-or-kill, and a followed price gives way to the clicked one.
    for (const auto& [choice, caption, sent, button] :
         {std::tuple{"", "卖一", "0.1530", "价格"}, {"限价FOK：跟对方价", "买一", "0.1470", "限价\nFOK"}}) {
        Load("10000001", "1");
        if (*choice) {
            ChooseMenu(choice);
            ClickText(m_ticket, "价格");
        }
        // Clicks beside the caption of the price level, on the same row, as a user picking that
        // price would.
        const CRect book = FindText(m_ticket, caption)->rect;
        Click(m_ticket, {book.right + 30, book.CenterPoint().y});
        EXPECT_TRUE(FindText(m_ticket, button)) << caption;
        AnswerBox(IDYES);
        // Boxes pile up over both passes, so the count before the click is the index of this
        // pass's question.
        const std::size_t asked = Boxes().size();
        ClickText(m_ticket, "买入开仓");
        ASSERT_GT(Boxes().size(), asked);
        EXPECT_THAT(Boxes()[asked].text, HasSubstr(std::string("价格：") + sent)) << caption;
        // Rounding is needed since a decimal such as 0.1530 has no exact binary form, and its
        // product with 10000 could be cut to 1529.
        EXPECT_EQ(int{BrokersOrders().back().nOrderPrice}, std::lround(ToDouble(sent) * 10000)) << caption;
    }
}

TEST_F(OptionTicket, CancelsOneOrAll)
{
    // Neither order is filled, so both can still be cancelled, which is where the 2 in the
    // question comes from.
    for (int order = 0; order < 2; ++order) {
        Load("10000001", "1");
        AnswerBox(IDYES);
        ClickText(m_ticket, "买入开仓");
    }
    ClickText(m_ticket, " 撤 单 ");
    // This question is answered with OK, unlike the order questions, which take Yes.
    AnswerBox(IDOK);
    ClickText(m_ticket, "全部撤单");
    EXPECT_EQ(Boxes().back().text, "共2笔可撤单委托，是否全部撤单？");
    EXPECT_TRUE(Ask<tagAns_Fun1340>(ACCT_TYPE_OPTION).empty());
}

TEST_F(OptionTicket, LocksTheSharesOfTheChosenLineByTypingTheQuantity)
{
    GiveShares(ACCT_TYPE_STOCK, "510050", 20000);
    ClickText(m_ticket, "备兑");
    // The holdings come in the broker's answer, some time after the page is opened; the line
    // cannot be clicked before that.
    ASSERT_TRUE(WaitUntil([&] { return Shows(m_ticket, "20000"); }));
    EXPECT_TRUE(Shows(m_ticket, "A088010001")) << "the shareholder code whole";
    ClickText(m_ticket, "510050");
    // The steps are handed over first and run while the dialog is open, inside the later click on
    // the lock button. The chosen line decides which security the dialog starts with.
    AnswerModal([&](CWnd& dialog) {
        // The dialog opens on the quantity: typing goes there, not over the code.
        Press('A', Modifier::Ctrl);
        Type("10000");
        EXPECT_TRUE(Shows(dialog, "可锁：20000"));
        ClickText(dialog, "锁定");
    });
    ClickText(m_ticket, "锁定/解锁");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "操作成功！");
    const auto rows = Ask<tagAns_Fun1343>(ACCT_TYPE_OPTION);
    ASSERT_EQ(rows.size(), 1u);
    // Of the 20000 shares, 10000 are now cover and 10000 can still be locked: the lock moves the
    // quantity from one figure to the other.
    EXPECT_EQ(+rows[0].llCoverAvailQty, 10000);
    EXPECT_EQ(+rows[0].llLockableQty, 10000);
}

TEST_F(OptionTicket, TheLockDialogsKeysWalkRoundItsCodeQuantityAndButtonsAndStepTheQuantity)
{
    GiveShares(ACCT_TYPE_STOCK, "510050", 20000);
    ClickText(m_ticket, "备兑");
    ASSERT_TRUE(WaitUntil([&] { return Shows(m_ticket, "20000"); }));
    ClickText(m_ticket, "510050");
    // Each key, and the control that then has the focus, from the quantity.
    const std::pair<UINT, std::string_view> walk[] = {
        {VK_RETURN, "锁定"},   {VK_DOWN, "解锁"}, {VK_TAB, "取消"}, {VK_DOWN, "备兑证券："}, {VK_RETURN, "委托数量："},
        {VK_UP, "备兑证券："}, {VK_UP, "取消"},   {VK_UP, "解锁"},  {VK_UP, "锁定"},         {VK_UP, "委托数量："},
    };
    AnswerModal([&](CWnd& shown) {
        // The cast to a reference throws if the dialog is not a form, so the lookups by control
        // name never work on a wrong window.
        const auto& dialog = dynamic_cast<const FormWnd&>(shown);
        Press('A', Modifier::Ctrl);
        Type("20000");
        for (const auto& [key, focused] : walk) {
            Press(key);
            EXPECT_EQ(CWnd::GetFocus(), dialog.FindControl(focused)) << focused;
        }
        // The walk ended on the quantity, so the arrows act on it: 20000 goes up to 20001 and two
        // steps down give 19999. Stepping is not capped at the 20000 that can be locked.
        Press(VK_RIGHT);
        EXPECT_TRUE(Shows(shown, "20001"));
        Press(VK_LEFT);
        Press(VK_LEFT);
        EXPECT_TRUE(Shows(shown, "19999"));
        dialog.FindControl("取消")->SetFocus();
        Press(VK_RETURN);
    });
    ClickText(m_ticket, "锁定/解锁");
    EXPECT_TRUE(Boxes().empty()) << "Enter on 取消 sent a lock";
    EXPECT_EQ(+Ask<tagAns_Fun1343>(ACCT_TYPE_OPTION).at(0).llLockableQty, 20000);
}

TEST_F(OptionTicket, ExercisesARightInsideItsWindow)
{
    Load("10000001", "2");
    AnswerBox(IDYES);
    ClickText(m_ticket, "买入开仓");
    broker->Fill(LastOrder(ACCT_TYPE_OPTION), 2);

    ClickText(m_ticket, "行权");
    ClickText(m_ticket, "刷新");
    // The position exists by now, but the contract's first exercise date has not come, so the
    // exercise page leaves it out.
    EXPECT_FALSE(Shows(m_ticket, "权利仓")) << "outside its window";

    // An adjusted contract's strike has a third decimal, which the trader must see whole.
    quotes.Edit("10000001", [](stock_hq& quote) {
        quote.contract->firstExerciseDate = PaperTrading::kToday;
        // 23420 ten-thousandths are 2.342; cut to two decimals the strike would read 2.34.
        quote.contract->strike = 23'420;
    });
    ClickText(m_ticket, "刷新");
    ASSERT_TRUE(Shows(m_ticket, "权利仓"));
    ClickText(m_ticket, "权利仓");
    EXPECT_TRUE(Shows(m_ticket, "行权价：2.342"));
    const CRect caption = FindText(m_ticket, "行权数量")->rect;
    DoubleClick(m_ticket, {caption.right + 30, caption.CenterPoint().y});
    Type("2");
    // Must be ready before the click on the exercise button, which brings up the question at once.
    AnswerBox(IDYES);
    // The button at the right end of the bar; the tab and the labels have the same word.
    Click(m_ticket, {m_ticket.GetClientRect().right - 368 - 2 - 45, caption.CenterPoint().y});
    // The purchase at the start left two boxes, so the exercise has its question at index 2 and
    // its result at index 3.
    ASSERT_GE(Boxes().size(), 4u);
    EXPECT_EQ(Boxes()[2].text, "行权品种：10000001 蓝筹购3月2400\n行权数量：2\n行权价格：2.342");
    EXPECT_EQ(Boxes()[3].text, "行权委托发送成功！");
    const auto positions = Ask<tagAns_Fun1335_1>(ACCT_TYPE_OPTION);
    // Both forms of a used-up position are accepted: no row at all, or a row with nothing held.
    EXPECT_TRUE(positions.empty() || int{positions[0].nHoldQty} == 0);
}

TEST_F(OptionTicket, AnExerciseOrACoveredOpenBeyondWhatIsAvailableIsRefusedBeforeTheQuestion)
{
    Load("10000001", "2");
    AnswerBox(IDYES);
    ClickText(m_ticket, "买入开仓");
    broker->Fill(LastOrder(ACCT_TYPE_OPTION), 2);
    quotes.Edit("10000001", [](stock_hq& quote) { quote.contract->firstExerciseDate = PaperTrading::kToday; });
    ClickText(m_ticket, "行权");
    ClickText(m_ticket, "刷新");
    ClickText(m_ticket, "权利仓");
    const CRect caption = FindText(m_ticket, "行权数量")->rect;
    DoubleClick(m_ticket, {caption.right + 30, caption.CenterPoint().y});
    Type("3");
    // The purchase is already in the broker's list, so the test compares counts instead of
    // expecting an empty one.
    const std::size_t ordersBefore = BrokersOrders().size();
    // The text on the button also appears on the tab and in labels, so it is clicked by position.
    // From the client width of 1200 the order window takes 368 and the gap 2, and 45 more lands at
    // 785, inside the query pane that ends at 828.
    Click(m_ticket, {m_ticket.GetClientRect().right - 368 - 2 - 45, caption.CenterPoint().y});
    EXPECT_EQ(Boxes().back().text, "可用数量不足，最多可委托2");
    EXPECT_EQ(BrokersOrders().size(), ordersBefore);

    // A covered call opens against the shares locked for it, two contracts of 10000 here.
    LockUnderlying(20000);
    // Counted again after the lock, which is itself sent to the broker as an order request and may
    // have changed the list.
    const std::size_t withTheLock = BrokersOrders().size();
    Load("10000001", "3");
    ClickText(m_ticket, "备兑开仓");
    EXPECT_EQ(Boxes().back().text, "可用数量不足，最多可委托2");
    EXPECT_EQ(BrokersOrders().size(), withTheLock);

    // The same order with the quantity at the limit goes through, which shows that the refusal of
    // 3 came from the cover and not from something else in the setup.
    Load("10000001", "2");
    AnswerBox(IDYES);
    ClickText(m_ticket, "备兑开仓");
    ASSERT_EQ(BrokersOrders().size(), withTheLock + 1);
    EXPECT_EQ(BrokersOrders().back().cCovered, COVERED_YES);
}

TEST_F(OptionTicket, APriceBeyondTheDaysLimitsIsRefusedBeforeTheQuestion)
{
    // The ticket fills in 0.1500 for this option, so a ceiling of 0.1400 puts an untouched price
    // out of range. It is set before loading, so the ticket gets the quote with the new limit.
    quotes.Edit("10000001", [](stock_hq& quote) { quote[Field::UpperLimit] = 0.1400; });
    Load("10000001", "1");
    AnswerBox(IDYES);
    ClickText(m_ticket, "买入开仓");
    ASSERT_EQ(Boxes().size(), 1u) << "no question";
    // Only the two ends of the message are checked, which leaves the lower limit between them
    // free.
    EXPECT_THAT(Boxes().back().text, testing::StartsWith("委托价格超出涨跌停范围("));
    EXPECT_THAT(Boxes().back().text, testing::EndsWith("-0.1400)"));
    EXPECT_TRUE(BrokersOrders().empty());
}

TEST_F(OptionTicket, AnAccountLoggedOutUnheardIsNamedBeforeTheQuestionAndTradesOnItsNewLinkOnceBack)
{
    // Returns the first box that the click brought up, or an empty string if there was none: a
    // refusal while logged out, the question once logged in.
    const auto order = [&] {
        Load("10000001", "1");
        AnswerBox(IDYES);
        const std::size_t boxes = Boxes().size();
        ClickText(m_ticket, "买入开仓");
        return Boxes().size() > boxes ? Boxes()[boxes].text : std::string();
    };
    LogOut(Account(ACCT_TYPE_OPTION));
    EXPECT_EQ(order(), "账号88080001未登录");
    ASSERT_TRUE(LogIn(Account(ACCT_TYPE_OPTION)));
    EXPECT_THAT(order(), testing::StartsWith("账号：88080001"));
    registry.Renewed(ACCT_TYPE_OPTION, "88080001");
    // One order after two attempts: the one made while logged out left nothing at the broker.
    EXPECT_EQ(BrokersOrders().size(), 1u) << "on the account's new link";
}

TEST_F(OptionTicket, AnExerciseLowersTheQuantityThatCanBeSoldToClose)
{
    Load("10000001", "2");
    AnswerBox(IDYES);
    ClickText(m_ticket, "买入开仓");
    broker->Fill(LastOrder(ACCT_TYPE_OPTION), 2);
    quotes.Edit("10000001", [](stock_hq& quote) { quote.contract->firstExerciseDate = PaperTrading::kToday; });
    // The figure stands at the right of its caption.
    const auto mostToSellToClose = [this] {
        // Lets the broker's pending answers be handled and drawn before the figure is read;
        // otherwise the number from before the exercise could be returned.
        Pump();
        const CRect caption = FindText(m_ticket, "可卖平")->rect;
        for (const test::ShownText& shown : Texts(m_ticket))
            if (shown.rect.left >= caption.right && shown.rect.left < caption.right + 20 &&
                shown.rect.top < caption.bottom && shown.rect.bottom > caption.top)
                return shown.text;
        return std::string();
    };
    ClickText(m_ticket, "行权");
    ClickText(m_ticket, "刷新");
    ClickText(m_ticket, "权利仓");
    // Sets the starting point: 2 can be sold before the exercise, and exercising 1 must leave 1,
    // without another refresh by hand.
    ASSERT_EQ(mostToSellToClose(), "2");
    const CRect caption = FindText(m_ticket, "行权数量")->rect;
    DoubleClick(m_ticket, {caption.right + 30, caption.CenterPoint().y});
    Type("1");
    AnswerBox(IDYES);
    Click(m_ticket, {m_ticket.GetClientRect().right - 368 - 2 - 45, caption.CenterPoint().y});
    ASSERT_EQ(Boxes().back().text, "行权委托发送成功！");
    EXPECT_EQ(mostToSellToClose(), "1");
}

TEST_F(OptionTicket, OnATicketOfTheTerminalsSizeTheExerciseBarKeepsItsUnitClearOfTheButton)
{
    m_ticket.MoveWindow({0, 0, 1024, 588});
    ClickText(m_ticket, "行权");
    Pump();
    const CRect caption = FindText(m_ticket, "行权数量")->rect;
    std::optional<CRect> unit, button;
    for (const test::ShownText& shown : Texts(m_ticket)) {
        // Keeps to texts that share the caption's row, because the word on the button is also on
        // the tab higher up.
        if (shown.rect.top > caption.bottom || shown.rect.bottom < caption.top)
            continue;
        if (shown.text == "手")
            unit = shown.rect;
        if (shown.text == "行权")
            button = shown.rect;
    }
    // Both must have been found before the optionals are read below.
    ASSERT_TRUE(unit && button);
    EXPECT_LT(unit->right, button->left);
    EXPECT_LT(FindText(m_ticket, "合约代码")->rect.right, FindText(m_ticket, "可用数量")->rect.left);
}

}  // namespace
}  // namespace tt::trading::option
