/*
 * Drives the stock order ticket by keys, clicks and menu choices, and checks the message boxes,
 * the texts on screen and the orders that reach the practice broker. An answer for a box is queued
 * with AnswerBox before the key or click that opens it. Boxes() keeps growing through a test, so
 * checks compare counts or look at the last box. BrokersOrders() still counts orders that were
 * cancelled, while Ask<tagAns_Fun1025> gives those still working. The account, the quotes and the
 * broker are shared by the steps of a test, so later steps build on earlier ones.
 */
#include "trading/tickets/stock/api/StockTicket.h"
#include "support/trading/LoggedTexts.h"
#include "support/trading/TicketTest.h"
#include "trading/core/api/AccountLogin.h"

#include <gmock/gmock.h>

#include <map>

namespace tt::trading {
namespace {

using testing::HasSubstr;

using StockTicket = test::TicketTest<stock::CVQWnd_StockTicket, ACCT_TYPE_STOCK>;

// The whole life of one order: the question before it is sent, its row in the list, and its
// cancelling by a double click on that row.
TEST_F(StockTicket, AnOrderIsTypedConfirmedListedAndCancelled)
{
    Enter("600000", "9.9", "300");
    AnswerBox(IDYES);
    Press(VK_RETURN);
    EXPECT_EQ(Boxes().at(0).text, "账号：" + Account(ACCT_TYPE_STOCK).szAcctNo.str() +
                                      "\n买入品种：600000 浦江银行\n买入数量：300\n买入价格：9.900")
        << "the question names the account that the order goes from";
    EXPECT_TRUE(Shows(m_ticket, "买卖委托发送成功！"));
    // An ASSERT, because the double click below dereferences what FindText finds for this same
    // text.
    ASSERT_TRUE(Shows(m_ticket, "9.900"));

    AnswerBox(IDOK);
    DoubleClick(m_ticket, FindText(m_ticket, "9.900")->rect.CenterPoint());
    // The cancel question writes the price with two decimals, unlike the three of the order
    // question and the list.
    EXPECT_THAT(Boxes().at(1).text, HasSubstr("价格: 9.90\n数量：300"));
    EXPECT_FALSE(Shows(m_ticket, "9.900"));
    EXPECT_TRUE(Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).empty());
}

// Turning the question off costs one box, the warning. The count staying at 1 then proves the
// silent order, and its growth to 2 proves that ForgetOrderChoices brought the question back.
TEST_F(StockTicket, TheNextUsersOrdersAreConfirmedAgain)
{
    AnswerBox(IDOK);
    ClickText(m_ticket, "委托不确认");
    ASSERT_EQ(Boxes().size(), 1u) << "the warning";
    Enter("600000", "9.9", "300");
    Press(VK_RETURN);
    ASSERT_EQ(Boxes().size(), 1u) << "sent without a question";
    ASSERT_EQ(Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).size(), 1u);

    stock::ForgetOrderChoices();
    Enter("600000", "9.8", "100");
    AnswerBox(IDYES);
    Press(VK_RETURN);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes().back().text, "账号：" + Account(ACCT_TYPE_STOCK).szAcctNo.str() +
                                       "\n买入品种：600000 浦江银行\n买入数量：100\n买入价格：9.800");
}

TEST_F(StockTicket, KeysTheBookAndTheFollowModesSetWhatIsSent)
{
    ClickText(m_ticket, "保留");
    Enter("600000", "10.99", "1000");
    // Together the five keys turn 10.99 and 1000 into 11.00 and 900. The next test reads the same
    // 11.00 as the 涨停 price of 600000.
    Press(VK_UP);
    Press(VK_SUBTRACT);
    Press(VK_UP);
    Press(VK_RIGHT);
    Press(VK_RIGHT);
    Confirm("买入\n11.00");

    ClickText(m_ticket, "买二");
    Confirm("买入\n9.98");

    ChooseMenu("跟盘：对方价");
    ClickText(m_ticket, "价格");
    // Following the other side puts the order one cent above the new price: 10.50 gives 10.51.
    quotes.SetPrice("600000", 10.50);
    StepTimers(1000);
    Confirm("买入\n10.51");

    // A price taken from the book ends the following: the order goes at it.
    ClickText(m_ticket, "买二");
    // The click came while the price was 10.50, so 买二 stood at 10.48. Were the ticket still
    // following, this move to 10.60 would make the order 10.61.
    quotes.SetPrice("600000", 10.60);
    StepTimers(1000);
    Confirm("买入\n10.48");

    // The quantity was typed once, yet all four orders carry 900: 保留 keeps it after an order is
    // sent.
    const auto orders = BrokersOrders();
    ASSERT_EQ(orders.size(), 4u);
    // Orders come in the order they were sent, with prices in ten-thousandths: 11.00 is 110000 and
    // 9.98 is 99800.
    for (const auto& [index, price] : {std::pair{0, 110000}, {1, 99800}, {2, 105100}, {3, 104800}}) {
        EXPECT_EQ(int{orders[index].nOrderPrice}, price);
        EXPECT_EQ(int{orders[index].nOrderQty}, 900);
    }
}

TEST_F(StockTicket, TheBookHasRoomBetweenItsLinesAndAClickOnALimitTakesIt)
{
    Enter("600000", "10", "100");
    std::vector<test::ShownText> lines;
    // Listed from top to bottom, since each line is measured against the one before it. 涨停 has to
    // stay last: 跌停 is compared with lines.back().
    for (const std::string_view caption :
         {"卖五", "卖四", "卖三", "卖二", "卖一", "买一", "买二", "买三", "买四", "买五", "最新", "涨停"})
        lines.push_back(*FindText(m_ticket, caption));
    for (std::size_t line = 1; line < lines.size(); ++line)
        EXPECT_GE(lines[line].rect.top - lines[line - 1].rect.bottom, 3) << lines[line].text;
    EXPECT_EQ(FindText(m_ticket, "跌停")->rect.top, lines.back().rect.top);

    // Neither limit equals the typed 10, and they differ from each other, so each click has to
    // change the price to pass.
    for (const auto& [limit, price] : {std::pair{"跌停", "9.00"}, {"涨停", "11.00"}}) {
        ClickText(m_ticket, limit);
        EXPECT_TRUE(Shows(m_ticket, std::string("买入\n") + price)) << limit;
    }
}

TEST_F(StockTicket, TheBuyableQuantityFollowsAPriceTakenFromTheBook)
{
    // Pumps first, so that an answer on its way is shown before the figure is read.
    const auto buyable = [this] {
        Pump();
        // The first figure at the right of the caption: "可卖:" and its figure follow on the same line.
        const auto caption = FindText(m_ticket, "可买:");
        // Texts may come in any order, so the leftmost one at the right of the caption and level
        // with it is kept.
        std::optional<test::ShownText> figure;
        for (const auto& text : Texts(m_ticket)) {
            if (text.rect.top == caption->rect.top && text.rect.left >= caption->rect.right &&
                (!figure || text.rect.left < figure->rect.left))
                figure = text;
        }
        // An empty text for no figure at all, which cannot pass for the "0" expected below.
        return figure ? figure->text : std::string();
    };
    // The figures that typing each price gives serve as the measure for the clicks on the book.
    std::map<std::string, std::string> typed;
    for (const std::string price : {"9", "11"}) {
        Enter("600000", price, "100");
        typed[price] = buyable();
    }
    // With equal figures, a quantity left over from the other price would go unnoticed below.
    ASSERT_NE(typed["9"], typed["11"]);
    // No price, no buyable quantity: not that of the price that was cleared.
    const auto priceCaption = FindText(m_ticket, "价格");
    // The box has no text to find once it is empty, so it is reached 20 pixels to the right of its
    // caption. The double click selects the price for the delete.
    DoubleClick(m_ticket, {priceCaption->rect.right + 20, priceCaption->rect.CenterPoint().y});
    Press(VK_DELETE);
    Press(VK_RETURN);
    EXPECT_EQ(buyable(), "0");
    Enter("600000", "11", "100");
    EXPECT_EQ(buyable(), typed["11"]);

    // A click on the book leaves the focus in the price box, so no leaving of it asks for the quantity again.
    TypeFromField(m_ticket, "代码", {"600000"});
    for (const auto& [limit, price] : {std::pair{"跌停", "9"}, {"涨停", "11"}}) {
        ClickText(m_ticket, limit);
        EXPECT_EQ(buyable(), typed[price]) << limit;
    }
}

TEST_F(StockTicket, TheBuyableQuantityIsClearedOnTheWayBackToTheCode)
{
    Enter("600000", "10", "100");
    const std::string shown = Figure("可买:");
    ASSERT_NE(shown, "0");
    // From 买入 back over the quantity and the price: leaving the price box asks again, and its answer stays away.
    for (int step = 0; step < 3; ++step)
        Press(VK_TAB, Modifier::Shift);
    Pump();
    EXPECT_EQ(Figure("可买:"), "0");
    // One step forward from the code is the price box again, and the same quantity returns without
    // any retyping.
    Press(VK_TAB);
    Pump();
    EXPECT_EQ(Figure("可买:"), shown);
}

TEST_F(StockTicket, BadInputAndADeadLinkAreReportedAndKeepTheInput)
{
    // 4294967396 is 2^32 + 100: cut to 32 bits it would be 100, a valid lot, so it has to be
    // refused before any narrowing.
    for (const auto& [price, quantity, complaint] : {std::tuple{"0", "100", "委托价格错误！"},
                                                     {"10", "0", "委托数量错误！"},
                                                     {"10", "4294967396", "委托数量错误！"}}) {
        Enter("600000", price, quantity);
        Press(VK_RETURN);
        EXPECT_EQ(Boxes().back().text, complaint);
    }
    Enter("600000", "9.95", "700");
    SetConnected(ACCT_TYPE_STOCK, false);
    // Exactly one more box may follow. Had the order question come first, there would be two.
    const std::size_t asked = Boxes().size();
    Confirm("买入\n9.95");
    ASSERT_EQ(Boxes().size(), asked + 1) << "refused before the question";
    EXPECT_EQ(Boxes().back().text, "账号88010001连接中断");
    EXPECT_EQ(Boxes().back().caption, "下单失败");
    EXPECT_TRUE(Shows(m_ticket, "700"));
    SetConnected(ACCT_TYPE_STOCK, true);
    EXPECT_TRUE(BrokersOrders().empty());
}

// Two reasons for refusal, a lost login and a market the account has no holder number for, each
// with its own message in place of the question.
TEST_F(StockTicket, AnAccountThatCannotTradeTheSecurityNowIsNamedBeforeTheQuestionAndWorksOnceLoggedInAgain)
{
    // The ticket hears neither the logout nor the login.
    Enter("600000", "9.95", "700");
    LogOut(Account(ACCT_TYPE_STOCK));
    std::size_t asked = Boxes().size();
    Confirm("买入\n9.95");
    ASSERT_EQ(Boxes().size(), asked + 1);
    EXPECT_EQ(Boxes().back().text, "账号88010001未登录");
    ASSERT_TRUE(LogIn(Account(ACCT_TYPE_STOCK)));
    registry.Renewed(ACCT_TYPE_STOCK, "88010001");
    Confirm("买入\n9.95");
    // Two tries were made and one order arrived, so the refused one was not sent later.
    EXPECT_EQ(BrokersOrders().size(), 1u) << "on the account's new link";

    // A Shenzhen security from the account that trades in Shanghai only.
    ACCTINFO& shanghaiOnly = AccountNamed("88010003");
    ASSERT_TRUE(LogIn(shanghaiOnly));
    // This login is told to the ticket, unlike the one above, so that the account can be selected
    // in it.
    m_ticket.SetLinkStatus(LINK_EVENT_LOGIN, {shanghaiOnly.nLinkId, ACCT_TYPE_STOCK});
    Pump();
    m_ticket.SelectAccount(shanghaiOnly.nLinkId, shanghaiOnly.szAcctNo);
    Pump();
    Enter("000001", "20", "100");
    asked = Boxes().size();
    Confirm("买入\n20.00");
    ASSERT_EQ(Boxes().size(), asked + 1);
    EXPECT_EQ(Boxes().back().text, "无该市场股东账户");
    Pump();
    // Looks at the requests themselves, which shows that the ticket held the order back and not
    // the broker. The code is compared because 600000 was ordered earlier.
    EXPECT_TRUE(std::ranges::none_of(TakeRequests(), [](const Request& request) {
        return request.function == FUN_STOCK_ORDER &&
               ByteReader(request.records).Read<tagReq_Fun1010>().szCode.view() == "000001";
    }));
}

TEST_F(StockTicket, F3TakesTheKeysToTheWorkingOrdersWhereEnterCancelsAndTabLeadsBack)
{
    Enter("600000", "9.9", "300");
    Confirm("买入\n9.90");
    ASSERT_EQ(Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).size(), 1u);

    Press(VK_F3);
    Press(VK_DOWN);
    AnswerBox(IDOK);
    Press(VK_RETURN);
    EXPECT_THAT(Boxes().back().text, HasSubstr("价格: 9.90\n数量：300"));
    // The cancelled order still counts here, so 1 means that Enter in the list cancelled and did
    // not buy again.
    EXPECT_EQ(BrokersOrders().size(), 1u) << "no new order";
    EXPECT_TRUE(Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).empty());

    Press(VK_TAB);
    Enter("600000", "9.8", "200");
    Confirm("买入\n9.80");
    EXPECT_EQ(BrokersOrders().size(), 2u);
}

TEST_F(StockTicket, AQuantityThatIsNoWholeLotIsRefusedBeforeTheQuestionAndStays)
{
    // 250 shares are two lots of 100 and 50 odd ones. Buying 150 is refused, but selling the odd
    // 50 is allowed.
    GiveShares(ACCT_TYPE_STOCK, "600000", 250);
    Enter("600000", "10", "150");
    Press(VK_RETURN);
    EXPECT_EQ(Boxes().back().text, "委托数量须为100的整数倍");
    EXPECT_TRUE(Shows(m_ticket, "150"));
    EXPECT_TRUE(BrokersOrders().empty());

    // The odd shares of a holding are sold all together.
    Enter("600000", "10", "50");
    Confirm("卖出\n10.00");
    ASSERT_EQ(BrokersOrders().size(), 1u);
    EXPECT_EQ(int{BrokersOrders()[0].nOrderQty}, 50);
}

// The ticket lets this order through its question. The refusal comes back from the broker, so the
// capture of the log has to begin before the order.
TEST_F(StockTicket, TheBrokersRefusalOfAnOrderForAHaltedSecurityIsTold)
{
    quotes.Edit("600000", [](stock_hq& quote) { quote.statusText = "停牌"; });
    const auto logged = test::CaptureLogEntries();
    Enter("600000", "10.03", "1300");
    Confirm("买入");
    EXPECT_EQ(Boxes().back().caption, "失败");
    EXPECT_THAT(Boxes().back().text, HasSubstr("停牌"));
    // The log, and the status bar that shows its latest line, tell of the refusal in red.
    ASSERT_FALSE(logged->empty());
    EXPECT_EQ(logged->back().level, logbook::LOG_LEVEL_ERROR);
    EXPECT_THAT(logged->back().text, HasSubstr("委托失败！"));
    EXPECT_THAT(logged->back().text, HasSubstr("停牌"));
    EXPECT_FALSE(Shows(m_ticket, "买卖委托发送成功！"));
    EXPECT_TRUE(Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).empty());
    // What was typed stays to be corrected.
    EXPECT_TRUE(Shows(m_ticket, "10.03"));
    EXPECT_TRUE(Shows(m_ticket, "1300"));
}

TEST_F(StockTicket, TheSlashCancelsAllFromAnyPageAndPositionsFollowFills)
{
    // Of 500 shares 200 are filled, so the order keeps 300 to cancel and also makes a position.
    // 000001 stays unfilled, which is why the positions count 1 and the slash finds 2 orders.
    Trade(SIDE_BUY, "600000", 500, 9.9);
    broker->Fill(LastOrder(ACCT_TYPE_STOCK), 200);
    Trade(SIDE_BUY, "000001", 100, 19.5);
    EXPECT_TRUE(Shows(m_ticket, "持仓明细(1)"));
    DoubleClick(m_ticket, FindText(m_ticket, "600000")->rect.CenterPoint());
    // The double click on the position brings the market price of 10.00, not the 9.90 that was
    // paid.
    EXPECT_TRUE(Shows(m_ticket, "买入\n10.00"));

    AnswerBox(IDOK);
    Press(VK_DIVIDE);
    EXPECT_EQ(Boxes().back().text, "共2笔可撤单委托，是否全部撤单？");
    EXPECT_TRUE(Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).empty());
    // Nothing is working any more, yet the page behind each of these keys still lists the order at
    // 9.900.
    for (const UINT key : {VK_F4, VK_F6, VK_F7}) {
        Press(key);
        EXPECT_TRUE(Shows(m_ticket, "9.900")) << key;
    }
}

TEST_F(StockTicket, TheOrdersOfTheAccountLeftAreNeitherShownNorCancelled)
{
    ACCTINFO& second = *AccountsOf(ACCT_TYPE_STOCK).at(1);
    ASSERT_TRUE(LogIn(second));
    m_ticket.SetLinkStatus(LINK_EVENT_LOGIN, {second.nLinkId, ACCT_TYPE_STOCK});
    Pump();
    // Both accounts have to be in the ticket before the switch, or selecting the second would
    // prove nothing.
    ASSERT_EQ(m_ticket.GetAcctInfo().size(), 2u);

    Enter("600000", "9.9", "300");
    Confirm("买入");
    m_ticket.ChangePage2KCD();
    ASSERT_TRUE(Shows(m_ticket, "9.900"));

    m_ticket.SelectAccount(second.nLinkId, second.szAcctNo);
    Pump();
    EXPECT_FALSE(Shows(m_ticket, "9.900")) << "the first account's order under the second";
    Press(VK_DIVIDE);
    // The slash works on the selected account, which has no orders. The order of the first one
    // must outlive it.
    EXPECT_EQ(Boxes().back().text, "没有可撤单的可撤单！");
    EXPECT_EQ(Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).size(), 1u) << "the first account's order is still working";
}

TEST_F(StockTicket, TheCursorNeverSlidesOntoAnotherOrder)
{
    // Three prices, so that the order left at the end tells which one was cancelled.
    Trade(SIDE_BUY, "600000", 100, 9.81);
    const std::string first = LastOrder(ACCT_TYPE_STOCK);
    Trade(SIDE_BUY, "600000", 100, 9.82);
    Trade(SIDE_BUY, "600000", 100, 9.83);
    m_ticket.ChangePage2KCD();
    ClickText(m_ticket, "9.820");
    // The fill takes a row out of the list while the cursor is on 9.820. A cursor that kept only
    // its line number could then stand on 9.830.
    broker->Fill(first, 100);
    AnswerBox(IDOK);
    ClickText(m_ticket, "撤  单");
    // 9.81 was filled and 9.82 cancelled, so 9.83 remains. Had the cursor slid, 98200 would be
    // left here.
    EXPECT_EQ(int{Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).at(0).nOrderPrice}, 98300);
}

}  // namespace
}  // namespace tt::trading
