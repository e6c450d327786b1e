/*
 * Drives the option ticket window with clicks and keys, then checks what it shows, which boxes it
 * raises and which orders reach the test broker. A typical test fills in a side, readies the reply
 * with AnswerBox, presses a key or button, and reads the orders back: shares from the stock
 * account, options from the option account. The lists can lag behind the broker, so tests wait
 * with WaitUntil before they use a row number. Order prices come back as integers in
 * ten-thousandths, so 9.90 is 99000 and 0.15 is 1500.
 */
#include "trading/tickets/optionlite/api/OptionTicketLite.h"
#include "base/Format.h"
#include "quotes/hub/api/Quotes.h"
#include "support/trading/DeskPlugin.h"
#include "support/trading/TicketTest.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/OrderParams.h"
#include "trading/tickets/optionlite/Trade.h"

namespace tt::trading::optionlite {
namespace {

/// The buy side is above the sell side: `Enter` types into the buy side.
class OptionTicketLite : public test::TicketTest<CVQWnd_OptionTicketLite, ACCT_TYPE_STOCK> {
protected:
    // The layout test relies on this height of 700 when it works out a third of the window.
    OptionTicketLite() : TicketTest({0, 0, 1200, 700}) {}

    // Asks the account afresh at each call, so a test can tell what is really still working from
    // what the list on screen has caught up with.
    std::vector<tagAns_Fun1025> Working() { return Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK); }

    /// The page of working orders, "委托单(F3)".
    CVQList_KCD& WorkingPage() { return *test::FindChild<CVQList_KCD>(m_ticket); }

    // Returns the first row with this code, or -1 when there is none. With two orders in one code
    // it finds just the upper one. Row numbers go stale when the list refreshes, so look the row
    // up again after a wait instead of keeping it.
    int RecordOf(std::string_view code)
    {
        for (int record = 0; record < WorkingPage().GetRecordCount(); ++record)
            if (WorkingPage().GetRecordData<tagAns_Fun1025>(record)->szCode.view() == code)
                return record;
        return -1;
    }

    /// The buy side, then the sell side.
    static void FindSides(const CWnd& window, std::vector<CVQWnd_Trade*>& sides)
    {
        // Walks the windows depth first and does not descend into a side once found. The result is
        // appended to `sides`, so pass an empty vector. Callers use index 0 as the buy side and 1
        // as the sell side, which holds as long as the buy side comes first among the children.
        for (CWnd* child : window.GetChildren()) {
            if (auto* side = dynamic_cast<CVQWnd_Trade*>(child))
                sides.push_back(side);
            else
                FindSides(*child, sides);
        }
    }
};

TEST(OptionTicketLitePlugin, ItsViewHearsTheLoginsOfTheStockAccountThatItTradesAndOfTheOptionAccount)
{
    // Starts at 0 so that both checks fail if the callback never runs. The value is a bit mask of
    // account types, hence the tests with `&`.
    int heard = 0;
    test::LoadDeskPlugin([&] { heard = HeardAccountTypes(kViewId); });
    EXPECT_NE(heard & ACCT_TYPE_STOCK, 0);
    EXPECT_NE(heard & ACCT_TYPE_OPTION, 0);
}

TEST_F(OptionTicketLite, ShowsBothSidesBesideThreeWindowsOfLists)
{
    for (const std::string_view text : {"买入(F1)", "卖出(F2)", "委托单(F3)", "成交查询(F4)", "委托查询",
                                        "持仓查询(F5)", "可撤单委托", "当日成交信息", "可买:", "可卖:"})
        EXPECT_TRUE(Shows(m_ticket, text)) << text;
    // Deals and orders of the day take turns in one window. Sending an order switches it, which
    // the buying test checks from this starting state.
    EXPECT_FALSE(Shows(m_ticket, "当日委托信息")) << "today's deals are shown first";
    // The sides take 460 pixels on the left; the windows on the right share the height in three.
    const CRect buy = FindText(m_ticket, "买入(F1)")->rect, working = FindText(m_ticket, "委托单(F3)")->rect;
    const CRect deals = FindText(m_ticket, "成交查询(F4)")->rect, held = FindText(m_ticket, "持仓查询(F5)")->rect;
    EXPECT_LT(buy.left, 30);
    EXPECT_GT(working.left, 460);
    // Equal steps between the three captions mean equal heights, with 2 pixels left for rounding.
    // The next check fixes the size itself: (700 - 20) / 3 is 226 in integers, so a step from 220
    // to 232 passes.
    EXPECT_NEAR(deals.top - working.top, held.top - deals.top, 2);
    EXPECT_NEAR(deals.top - working.top, (700 - 20) / 3, 6);
}

TEST_F(OptionTicketLite, OrderButtonsHoldTheirPriceOnASecondLine)
{
    Enter("600000", "9.9", "300");
    // The typed "9.9" appears with the two places of a share price. Option prices have four, as in
    // "0.1500" in the tests below.
    EXPECT_TRUE(Shows(m_ticket, "买入(自动开平)\n9.90"));
    EXPECT_EQ(ShortButtons(m_ticket), std::vector<std::string>{});
    ClickText(m_ticket, "市价");
    EXPECT_TRUE(Shows(m_ticket, "买入(自动开平)\n市价"));
    EXPECT_EQ(ShortButtons(m_ticket), std::vector<std::string>{});
}

// The captions name F1 and F2: each puts the keyboard into its side's code box, even from the lists on the right.
TEST_F(OptionTicketLite, F1AndF2TakeTheKeyboardToTheBuyAndTheSellSide)
{
    // The sell side lies below the buy side, so a code found lower than this caption was typed
    // into the sell side, and one found higher into the buy side.
    const int sellTop = FindText(m_ticket, "卖出(F2)")->rect.top;
    for (const auto& [key, code, onSellSide] : {std::tuple{VK_F2, "600000", true}, {VK_F1, "000001", false}}) {
        // Moves the keyboard away to the lists before each key, so that the second round does not
        // start from the box which the first one reached. The two codes differ, so the text left
        // by F2 cannot be mistaken for what F1 led to.
        ClickText(m_ticket, "当日成交信息");
        Press(key);
        Type(code);
        const auto typed = FindText(m_ticket, code);
        ASSERT_TRUE(typed) << code;
        EXPECT_EQ(typed->rect.top > sellTop, onSellSide) << code;
    }
}

TEST_F(OptionTicketLite, BuysAtTheTypedPriceOrAtMarketAndShowsTodaysOrders)
{
    Enter("600000", "9.9", "300");
    // The reply has to be ready before the key is pressed, because the question comes up and is
    // answered while the press is being handled.
    AnswerBox(IDYES);
    Press(VK_RETURN);
    ASSERT_EQ(BrokersOrders().size(), 1u) << Boxes().back().text;
    EXPECT_EQ(BrokersOrders()[0].cBsType, SIDE_BUY);
    EXPECT_EQ(int{BrokersOrders()[0].nOrderPrice}, 99000);
    EXPECT_EQ(int{BrokersOrders()[0].nOrderQty}, 300);
    EXPECT_TRUE(Shows(m_ticket, "当日委托信息")) << "the broker's answer turns to today's orders";

    // At market, the order is given at the day's upper limit, so that it takes what the book offers.
    ClickText(m_ticket, "市价");
    AnswerBox(IDYES);
    ClickText(m_ticket, "买入(自动开平)");
    ASSERT_EQ(BrokersOrders().size(), 2u) << Boxes().back().text;
    // 110000 is 11.00, not the 9.90 typed before. The quantity was not typed again: the 300 of the
    // first order is still in its box.
    EXPECT_EQ(int{BrokersOrders()[1].nOrderPrice}, 110000);
    EXPECT_EQ(int{BrokersOrders()[1].nOrderQty}, 300);
}

TEST_F(OptionTicketLite, CoveredSalesOpenAndCoveredPurchasesCloseFromTheOptionAccount)
{
    std::vector<CVQWnd_Trade*> sides;
    FindSides(m_ticket, sides);
    ASSERT_EQ(sides.size(), 2u);
    GiveShares(ACCT_TYPE_STOCK, "510050", 10000);
    // Locks shares of the underlying in the option account and returns the broker's message. An
    // empty message means that the lock was accepted.
    const auto lock = [&](int shares) {
        return Order(ACCT_TYPE_OPTION, FUN_OPT_COVER_LOCK,
                     CoverLockParam{.cLockKind = COVER_LOCK, .szCode = "510050", .nQty = shares})
            .head.szMessage.str();
    };
    for (CVQWnd_Trade* side : sides)
        ClickText(*side, "备兑");
    // One order with the state it needs and the result expected. The rows build on each other, so
    // their order matters: the first sale has no locked shares and is refused; the second has
    // 10000 locked and is filled; the third buys that one contract back; the fourth finds nothing
    // left to close and is refused.
    struct Case {
        int side;  ///< 0 the buy side, 1 the sell side
        std::string_view button, price;
        int lockFirst;  ///< shares of the underlying locked before the order
        char direction, openClose;
        bool refused;
    };
    // The broker takes a covered sale only against locked shares, and a covered purchase only of what was sold so.
    const Case cases[] = {{1, "备兑开仓", "0.1499", 0, SIDE_SELL, OFFSET_OPEN, true},
                          {1, "备兑开仓", "0.1499", 10000, SIDE_SELL, OFFSET_OPEN, false},
                          {0, "备兑平仓", "0.1501", 0, SIDE_BUY, OFFSET_CLOSE, false},
                          {0, "备兑平仓", "0.1501", 0, SIDE_BUY, OFFSET_CLOSE, true}};
    // Counts the orders given so far, refused ones included, because the broker lists those too.
    std::size_t sent = 0;
    for (const Case& each : cases) {
        if (each.lockFirst) {
            ASSERT_EQ(lock(each.lockFirst), "");
        }
        TypeFromField(*sides[each.side], "代码", {"10000001", each.price, "1"});
        ASSERT_TRUE(Shows(*sides[each.side], Format("%s\n%s", each.button, each.price))) << each.button;
        AnswerBox(IDYES);
        // Remembers how many boxes there were, so that `Boxes()[asked]` is the question of this
        // order. A refusal adds a further box after it, so `back()` would not do here.
        const std::size_t asked = Boxes().size();
        Press(VK_RETURN);
        ASSERT_GT(Boxes().size(), asked);
        // The question names the account and, for a covered order, its side.
        EXPECT_EQ(Boxes()[asked].text.substr(0, Boxes()[asked].text.find("：代码")),
                  Format("账号：%s\n%s(%s)", Account(ACCT_TYPE_OPTION).szAcctNo, each.button,
                         each.direction == SIDE_BUY ? "买入" : "卖出"));
        const auto orders = Ask<tagAns_Fun1336>(ACCT_TYPE_OPTION);
        std::vector<tagAns_Fun1336> trades;
        // Locking shares also leaves a row among the option account's orders. Without this filter
        // the count would be one too high from the second case on.
        std::ranges::copy_if(orders, std::back_inserter(trades),
                             [](const tagAns_Fun1336& row) { return row.cOrderKind != OPTION_ORDER_KIND_LOCK; });
        ASSERT_EQ(trades.size(), ++sent) << each.button;
        const tagAns_Fun1336& order = trades.back();
        EXPECT_EQ(order.szCode, "10000001");
        EXPECT_EQ(order.cDirection, each.direction) << each.button;
        EXPECT_EQ(order.cOpenClose, each.openClose) << each.button;
        EXPECT_EQ(order.cCovered, COVERED_YES) << each.button;
        EXPECT_EQ(int{order.nOrderQty}, 1) << each.button;
        // The expected integer is derived from the typed text: "0.1499" becomes 1499.
        EXPECT_EQ(int{order.nOrderPrice}, PriceToInt(ToDouble(each.price))) << each.button;
        EXPECT_EQ(order.cOrderCategory == CATEGORY_REJECTED, each.refused)
            << each.button << " " << order.szStatus.view();
        if (each.refused) {
            EXPECT_EQ(Boxes().back().caption, "失败") << "the broker's refusal is shown";
        } else {
            // Fills the single contract, so that the position exists, or is gone, before the next
            // case. Without the fill of the covered sale, the purchase after it would have nothing
            // to close.
            broker->Fill(broker->LastOrder(Account(ACCT_TYPE_OPTION).szAcctNo), 1);
        }
    }
    EXPECT_TRUE(Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK).empty()) << "no share was bought or sold";
}

TEST_F(OptionTicketLite, LookUpLoadsTheTypedCodeAndOneKeySendsASidesOrderFromTheKeypad)
{
    std::vector<CVQWnd_Trade*> sides;
    FindSides(m_ticket, sides);
    ASSERT_EQ(sides.size(), 2u);
    const CRect code = FindText(*sides[0], "代码")->rect;
    // The caption itself takes no typing, so the click goes 20 pixels to its right, at the same
    // height, into the code box.
    Click(*sides[0], {code.right + 20, code.CenterPoint().y});
    Type("600000");
    ClickText(*sides[0], "查");
    EXPECT_TRUE(Shows(*sides[0], "浦江银行")) << "the name of what was looked up";
    EXPECT_TRUE(Shows(*sides[0], "买入(自动开平)\n10.00")) << "at its last price";

    // The look-up has already filled in the price, so one Tab is enough to reach the quantity. The
    // order below proves it, with 10.00 as price and 200 as quantity.
    Press(VK_TAB);
    Type("200");
    ClickText(m_ticket, "一键下单");
    ClickText(m_ticket, "下单不确认");
    // No answer is readied here: with the confirmation switched off, the plus key sends the buy
    // side's order straight away. The minus key does the same for the sell side further down.
    Press(VK_ADD);
    // `Boxes()` may be empty when no question is asked, and `back()` on an empty list is
    // undefined, so the message checks for that first.
    ASSERT_EQ(BrokersOrders().size(), 1u) << (Boxes().empty() ? "" : Boxes().back().text);
    EXPECT_EQ(BrokersOrders()[0].cBsType, SIDE_BUY);
    EXPECT_EQ(int{BrokersOrders()[0].nOrderPrice}, 100000);
    EXPECT_EQ(int{BrokersOrders()[0].nOrderQty}, 200);

    // Gives the account exactly the 300 shares that the sale below sells.
    GiveShares(ACCT_TYPE_STOCK, "600000", 300);
    TypeFromField(*sides[1], "代码", {"600000", "10.1", "300"});
    Press(VK_SUBTRACT);
    ASSERT_EQ(BrokersOrders().size(), 2u) << (Boxes().empty() ? "" : Boxes().back().text);
    EXPECT_EQ(BrokersOrders()[1].cBsType, SIDE_SELL);
    EXPECT_EQ(int{BrokersOrders()[1].nOrderPrice}, 101000);
    EXPECT_EQ(int{BrokersOrders()[1].nOrderQty}, 300);
}

TEST_F(OptionTicketLite, AChosenWayOpensOrClosesTheOptionFromTheOptionAccount)
{
    std::vector<CVQWnd_Trade*> sides;
    FindSides(m_ticket, sides);
    ASSERT_EQ(sides.size(), 2u);
    // Selects a way by its index: 0 automatic, 1 open, 2 close. The box is recognised among the
    // side's direct children by its three entries, so a fourth way, or another list of three,
    // would break the search. It returns nothing because ASSERT_TRUE needs a void function.
    const auto chooseWay = [&](CVQWnd_Trade& side, int way) {
        CComboBox* box = nullptr;
        for (CWnd* child : side.GetChildren())
            if (auto* combo = dynamic_cast<CComboBox*>(child); combo && combo->GetCount() == 3)
                box = combo;
        ASSERT_TRUE(box);
        EXPECT_EQ(box->GetLBText(0), "自动开平");
        box->SetFocus();
        // Steps with the arrow keys from the present choice, since a side keeps its way between
        // cases. The sell side first goes down twice, from 0 to 2, and later up once, from 2 to 1.
        // After the downward loop the upward one finds nothing left to do.
        for (int step = box->GetCurSel(); step < way; ++step)
            Press(VK_DOWN);
        for (int step = box->GetCurSel(); step > way; --step)
            Press(VK_UP);
        Pump();
    };
    struct Case {
        int side, way;
        std::string_view button;
        char direction, openClose;
    };
    // Nothing is filled between these cases. They check how an order is marked when the way is
    // chosen by hand, whatever positions there are, and do not look at whether the broker accepts
    // it.
    const Case cases[] = {{0, 1, "买入开仓", SIDE_BUY, OFFSET_OPEN},
                          {1, 2, "卖出平仓", SIDE_SELL, OFFSET_CLOSE},
                          {1, 1, "卖出开仓", SIDE_SELL, OFFSET_OPEN},
                          {0, 2, "买入平仓", SIDE_BUY, OFFSET_CLOSE}};
    for (const Case& each : cases) {
        chooseWay(*sides[each.side], each.way);
        TypeFromField(*sides[each.side], "代码", {"10000001", "0.15", "2"});
        ASSERT_TRUE(Shows(*sides[each.side], Format("%s\n0.1500", each.button))) << each.button;
        AnswerBox(IDYES);
        Press(VK_RETURN);
        // The newest order stands last in the answer.
        const tagAns_Fun1336 order = Ask<tagAns_Fun1336>(ACCT_TYPE_OPTION).back();
        EXPECT_EQ(order.szCode, "10000001") << each.button;
        EXPECT_EQ(order.cDirection, each.direction) << each.button;
        EXPECT_EQ(order.cOpenClose, each.openClose) << each.button;
        EXPECT_EQ(order.cCovered, COVERED_NO) << each.button;
        EXPECT_EQ(int{order.nOrderQty}, 2) << each.button;
        EXPECT_EQ(int{order.nOrderPrice}, 1500) << each.button;
    }
    EXPECT_TRUE(BrokersOrders().empty()) << "nothing went from the stock account";
}

TEST_F(OptionTicketLite, AnOptionPricedBeyondItsLimitsIsRefusedBeforeTheQuestion)
{
    std::vector<CVQWnd_Trade*> sides;
    FindSides(m_ticket, sides);
    ASSERT_EQ(sides.size(), 2u);
    const stock_hq option = *quotes::GetQuoteByCode("10000001", "SH");
    // Goes 0.01 above the upper limit, which is taken from the live quote so that the test does
    // not depend on a fixed price.
    TypeFromField(*sides[0], "代码", {"10000001", Format("%.4f", option[Field::UpperLimit] + 0.01), "2"});
    AnswerBox(IDYES);
    Press(VK_RETURN);
    // A single box means that the refusal came in place of the question. Yes was readied all the
    // same, so a question that did appear would be answered and would show up in this count.
    ASSERT_EQ(Boxes().size(), 1u) << "no question";
    EXPECT_EQ(Boxes().back().text,
              Format("委托价格超出涨跌停范围(%.4f-%.4f)", option[Field::LowerLimit], option[Field::UpperLimit]));
    EXPECT_TRUE(Ask<tagAns_Fun1336>(ACCT_TYPE_OPTION).empty());
}

// "自动开平", the way that each side starts with, trades an option from the option account too: the stock account
// cannot, and its broker refuses it.
TEST_F(OptionTicketLite, AnOptionWithoutAChosenWayClosesTheOppositePositionOrElseOpens)
{
    std::vector<CVQWnd_Trade*> sides;
    FindSides(m_ticket, sides);
    ASSERT_EQ(sides.size(), 2u);
    struct Case {
        int side;
        std::string_view button;
        char direction, openClose;
    };
    // The broker's positions decide the caption, so the order of the rows matters. Buying 2 with
    // no position opens, selling 2 then closes them, selling 2 again opens a short position, and
    // buying 2 closes that.
    const Case cases[] = {{0, "买入开仓", SIDE_BUY, OFFSET_OPEN},
                          {1, "卖出平仓", SIDE_SELL, OFFSET_CLOSE},
                          {1, "卖出开仓", SIDE_SELL, OFFSET_OPEN},
                          {0, "买入平仓", SIDE_BUY, OFFSET_CLOSE}};
    for (const Case& each : cases) {
        TypeFromField(*sides[each.side], "代码", {"10000001", "0.1500", "2"});
        // The caption depends on the code and on positions changed by the previous fill, which may
        // arrive a little later, so this waits instead of checking once.
        ASSERT_TRUE(WaitUntil([&] { return Shows(*sides[each.side], Format("%s\n0.1500", each.button)); }))
            << each.button;
        AnswerBox(IDYES);
        ClickText(*sides[each.side], Format("%s\n0.1500", each.button));
        const auto orders = Ask<tagAns_Fun1336>(ACCT_TYPE_OPTION);
        ASSERT_FALSE(orders.empty()) << each.button;
        const tagAns_Fun1336& order = orders.back();
        EXPECT_EQ(order.cDirection, each.direction) << each.button;
        EXPECT_EQ(order.cOpenClose, each.openClose) << each.button;
        EXPECT_EQ(order.cCovered, COVERED_NO) << each.button;
        EXPECT_EQ(int{order.nOrderPrice}, 1500) << "all four places of the price: " << each.button;
        // Has to hold before the fill: a rejected order would leave the position unchanged and
        // mislead the cases that follow.
        ASSERT_NE(order.cOrderCategory, CATEGORY_REJECTED) << each.button << " " << order.szStatus.view();
        broker->Fill(broker->LastOrder(Account(ACCT_TYPE_OPTION).szAcctNo), 2);
    }
    EXPECT_TRUE(BrokersOrders().empty()) << "nothing went from the stock account";
}

TEST_F(OptionTicketLite, AnOptionsNameTooLongForTheQuoteLineEndsInAnEllipsis)
{
    std::vector<CVQWnd_Trade*> sides;
    FindSides(m_ticket, sides);
    ASSERT_EQ(sides.size(), 2u);
    TypeFromField(*sides[0], "代码", {"10000001"});
    // The full name ends in a digit, so a text with the same beginning that ends in an ellipsis
    // can only be the shortened one.
    const auto shortened = [&] {
        const auto texts = Texts(*sides[0]);
        return std::ranges::any_of(texts, [](const test::ShownText& shown) {
            return shown.text.starts_with("蓝筹") && shown.text.ends_with("…");
        });
    };
    EXPECT_TRUE(WaitUntil(shortened)) << "蓝筹购3月2400 over the book";
}

TEST_F(OptionTicketLite, AnOptionAfterAShareKeepsNoneOfTheSharesFigure)
{
    std::vector<CVQWnd_Trade*> sides;
    FindSides(m_ticket, sides);
    ASSERT_EQ(sides.size(), 2u);
    // Reads the figure beside the caption by position: the first text that starts at or after the
    // caption's right edge, with its top within 3 pixels of the caption's. Returns an empty string
    // when nothing stands there.
    const auto most = [&] {
        const CRect caption = FindText(*sides[0], "可买:")->rect;
        for (const test::ShownText& shown : Texts(*sides[0]))
            if (shown.rect.left >= caption.right && std::abs(shown.rect.top - caption.top) <= 3)
                return shown.text;
        return std::string();
    };
    TypeFromField(*sides[0], "代码", {"600000", "10.00", "100"});
    // Waits for a real figure for the share first. Otherwise the "0" expected below could be one
    // that had never changed.
    ASSERT_TRUE(WaitUntil([&] { return most() != "0" && !most().empty(); }));
    TypeFromField(*sides[0], "代码", {"10000001", "0.1500", "1"});
    EXPECT_TRUE(WaitUntil([&] { return most() == "0"; })) << most() << ": the stock account buys no option";
}

// One "下单不确认" and one "清空" above the sides, which both sides follow.
TEST_F(OptionTicketLite, ThePanelsChoicesSpareTheQuestionAndClearWhatWasSent)
{
    // Counts by caption, because other boxes, such as those with the broker's answer, may be in
    // the list as well. It is a running total for the whole test.
    const auto questions = [this] {
        return std::ranges::count(Boxes(), std::string_view("下单确认"), &test::ShownBox::caption);
    };
    EXPECT_EQ(std::ranges::count(Texts(m_ticket), std::string_view("下单不确认"), &test::ShownText::text), 1);

    ClickText(m_ticket, "下单不确认");
    Enter("600000", "9.9", "300");
    Press(VK_RETURN);
    ASSERT_EQ(BrokersOrders().size(), 1u) << Boxes().back().text;
    EXPECT_EQ(questions(), 0);
    EXPECT_TRUE(Shows(m_ticket, "买入(自动开平)\n9.90")) << "kept while \"清空\" is off";

    ClickText(m_ticket, "清空");
    // Sends the kept entries a second time without typing, which is why the second order is again
    // at 9.90. This time the price goes from the button afterwards, as clearing is now switched
    // on.
    ClickText(m_ticket, "买入(自动开平)");
    ASSERT_EQ(BrokersOrders().size(), 2u) << Boxes().back().text;
    EXPECT_EQ(int{BrokersOrders()[1].nOrderPrice}, 99000);
    EXPECT_FALSE(Shows(m_ticket, "买入(自动开平)\n9.90")) << "the price is cleared once the order went out";

    // Asked again, and refused: nothing went out, so nothing is cleared.
    ClickText(m_ticket, "下单不确认");
    Enter("600000", "9.8", "200");
    AnswerBox(IDNO);
    Press(VK_RETURN);
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(BrokersOrders().size(), 2u);
    EXPECT_TRUE(Shows(m_ticket, "买入(自动开平)\n9.80"));
}

// A deal shows the order that it filled, so that a partial fill shows what is left.
TEST_F(OptionTicketLite, DealsShowTheirOrderInTheColumnsOfThisScreen)
{
    Trade(SIDE_BUY, "600000", 1000, 9.90);
    // Fills 400 of the 1000, so that the deal's own quantity and that of its order differ and can
    // be told apart in the row.
    broker->Fill(LastOrder(ACCT_TYPE_STOCK), 400);
    Pump();
    CVQList_Made& deals = *test::FindChild<CVQList_Made>(m_ticket);
    ASSERT_TRUE(WaitUntil([&] { return deals.GetRecordCount() == 1; }));
    // Holds the left edge of the previous title. Each title has to start further right than the
    // one before, which checks the order of the columns as well as their presence.
    int left = 0;
    for (const std::string_view title : {"合同号", "证券代码", "证券名称", "类别", "成交价格", "成交数量", "委托价格",
                                         "委托数量", "撤单数量", "日期时间"}) {
        const auto shown = FindText(deals, title);
        ASSERT_TRUE(shown) << title;
        EXPECT_GT(shown->rect.left, left) << title;
        left = shown->rect.left;
    }
    for (const std::string_view cell : {"400", "1000", "9.900"})
        EXPECT_TRUE(Shows(deals, cell)) << cell;
}

TEST_F(OptionTicketLite, APositionsProfitOverItsCostShowsItsSign)
{
    Trade(SIDE_BUY, "600000", 1000, 9.90);
    broker->Fill(LastOrder(ACCT_TYPE_STOCK), 1000);
    Pump();
    CVQList_HoldStock& positions = *test::FindChild<CVQList_HoldStock>(m_ticket);
    ASSERT_TRUE(WaitUntil([&] { return positions.GetRecordCount() == 1; }));
    const std::vector<test::ShownText> texts = Texts(positions);
    const auto ratio = std::ranges::find_if(
        texts, [](const test::ShownText& shown) { return shown.text.starts_with("+") && shown.text.ends_with("%"); });
    ASSERT_NE(ratio, texts.end()) << "bought at 9.90, quoted at 10.00";
    // Bought at 9.90 and quoted at 10.00, the profit is 0.10 / 9.90, or about 1.01%. `substr(1)`
    // drops the plus sign, and `stod` stops at the percent sign.
    EXPECT_NEAR(std::stod(ratio->text.substr(1)), 1.0, 0.1) << ratio->text;
}

TEST_F(OptionTicketLite, ChaseCancelsTheCheckedOrderAndOrdersItAgainAtThePriceOfTheBook)
{
    ClickText(m_ticket, "撤单追单");
    EXPECT_EQ(Boxes().back().text, "没有可撤单的可撤单！");

    Trade(SIDE_BUY, "600000", 1000, 9.90);
    Trade(SIDE_BUY, "000001", 500, 19.90);
    // Turns to the page of working orders. The wait after it matters because checks are set by
    // row, and the rows must be there first.
    m_ticket.ChangePage2KCD();
    ASSERT_TRUE(WaitUntil([&] { return WorkingPage().GetRecordCount() == 2; }));
    WorkingPage().SetCheck(RecordOf("600000"), true);
    WorkingPage().SetPriceChoice(GetPriceModeIndex(PRICE_TABLE_PLAIN, PRICE_MODE_ASK1));

    // Asked first: a refusal leaves the order where it was.
    AnswerBox(IDCANCEL);
    ClickText(m_ticket, "撤单追单");
    EXPECT_EQ(Boxes().back().text, "共1笔委托撤单后按卖①重新委托未成交部分，是否继续？");
    EXPECT_EQ(Working().size(), 2u);

    AnswerBox(IDOK);
    ClickText(m_ticket, "撤单追单");
    const double ask = quotes::GetQuoteByCode("600000", "SH")->price(Field::AskPrice1);
    // The broker's list keeps cancelled orders: the two first ones and the new one make 3.
    ASSERT_TRUE(WaitUntil([&] { return BrokersOrders().size() == 3; })) << "the cancelled order goes again";
    const tagAns_Fun1024 again = BrokersOrders().back();
    EXPECT_EQ(again.szCode.view(), "600000");
    EXPECT_EQ(int{again.nOrderPrice}, PriceToInt(ask)) << "at ask 1";
    // Nothing had been filled, so the unfilled part that goes again is the full 1000.
    EXPECT_EQ(int{again.nOrderQty}, 1000);
    EXPECT_EQ(std::ranges::count(Working(), std::string_view("000001"),
                                 [](const tagAns_Fun1025& order) { return order.szCode.view(); }),
              1)
        << "the unchecked order stays";

    // With none checked, the order under the cursor is chased.
    ASSERT_TRUE(WaitUntil([&] { return WorkingPage().GetRecordCount() >= 1 && RecordOf("000001") >= 0; }));
    // The check on 600000 went with its cancelled order, so no row is checked now. The cursor goes
    // to the other order, whose row is looked up again because the list has changed.
    WorkingPage().SetCursorLine(WorkingPage().GetListRecord(RecordOf("000001")), false);
    AnswerBox(IDOK);
    ClickText(m_ticket, "撤单追单");
    EXPECT_EQ(Boxes().back().text, "共1笔委托撤单后按卖①重新委托未成交部分，是否继续？");
}

TEST_F(OptionTicketLite, CancelTakesTheCheckedOrdersAfterOneQuestion)
{
    Trade(SIDE_BUY, "600000", 1000, 9.90);
    Trade(SIDE_BUY, "000001", 500, 19.90);
    Trade(SIDE_BUY, "600000", 200, 9.80);
    m_ticket.ChangePage2KCD();
    ASSERT_TRUE(WaitUntil([&] { return WorkingPage().GetRecordCount() == 3; }));
    WorkingPage().SetCheck(RecordOf("000001"), true);
    // Two orders have this code and `RecordOf` finds the first, so two of the three orders are
    // checked and one has to remain at the end.
    WorkingPage().SetCheck(RecordOf("600000"), true);

    AnswerBox(IDCANCEL);
    ClickText(m_ticket, "撤  单");
    EXPECT_EQ(Boxes().back().text, "共2笔选中的委托，是否撤单？");
    EXPECT_EQ(Working().size(), 3u);

    AnswerBox(IDOK);
    ClickText(m_ticket, "撤  单");
    ASSERT_EQ(Working().size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return WorkingPage().GetRecordCount() == 1; }));
    EXPECT_EQ(WorkingPage().GetCheckedRecords(), std::vector<int>{}) << "the checks go with their orders";
}

TEST_F(OptionTicketLite, TheTicksStayOnTheirOrdersWhenARefreshMovesThem)
{
    Trade(SIDE_BUY, "600000", 1000, 9.90);
    // Has to be read before the next trade, since `LastOrder` gives the latest order.
    const std::string above = LastOrder(ACCT_TYPE_STOCK);
    Trade(SIDE_BUY, "000001", 500, 19.90);
    m_ticket.ChangePage2KCD();
    ASSERT_TRUE(WaitUntil([&] { return WorkingPage().GetRecordCount() == 2; }));
    const int ticked = RecordOf("000001");
    WorkingPage().SetCheck(ticked, true);

    // The order above fills and another comes: the answers replace the rows, and the ticked order moves.
    broker->Fill(above, 1000);
    Trade(SIDE_BUY, "600000", 200, 9.80);
    ASSERT_TRUE(WaitUntil([&] { return WorkingPage().GetRecordCount() == 2 && RecordOf("600000") >= 0; }));
    // Makes sure that the test means something: had the order kept its row, a check that stuck to
    // the row number would pass as well.
    ASSERT_NE(RecordOf("000001"), ticked) << "the refresh moves no order";
    EXPECT_EQ(WorkingPage().GetCheckedRecords(), std::vector<int>{RecordOf("000001")});

    AnswerBox(IDOK);
    ClickText(m_ticket, "撤  单");
    ASSERT_EQ(Working().size(), 1u);
    EXPECT_EQ(Working().front().szCode.view(), "600000") << "the untouched order is still working";
}

TEST_F(OptionTicketLite, TheSlashCancelsAllWorkingOrdersFromTheOtherWindows)
{
    Trade(SIDE_BUY, "600000", 1000, 9.90);
    m_ticket.ChangePage2KCD();
    ASSERT_TRUE(WaitUntil([&] { return WorkingPage().GetRecordCount() == 1; }));
    // Takes the keyboard away from the working orders, so that the key is pressed in another list.
    ClickText(m_ticket, "当日成交信息");
    AnswerBox(IDOK);
    Press(VK_SLASH);
    // Stops here if no question came, since the next line reads the last box.
    ASSERT_FALSE(Boxes().empty()) << "'/' is not taken for the page above";
    EXPECT_EQ(Boxes().back().text, "共1笔可撤单委托，是否全部撤单？");
    EXPECT_TRUE(Working().empty());
}

}  // namespace
}  // namespace tt::trading::optionlite
