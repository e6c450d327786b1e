/*
 * Drives the order tickets as a user would, by typing, clicking and pressing keys, and compares
 * what the windows show with what the test broker holds. A fixture template creates the ticket and
 * offers the steps that most tests share; the stock ticket, the credit ticket and the account
 * panel are its three uses. The answer to a question is arranged before the click or key that
 * raises it. An order changes positions and debts only when the test fills it at the broker, so a
 * test can look at the screen before and after. A few tests at the start check lists, amounts and
 * button places without a ticket.
 */
#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "support/trading/FeedSubscriptions.h"
#include "support/trading/LoggedTexts.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/tickets/common/api/Amounts.h"
#include "trading/tickets/common/api/ButtonFaces.h"
#include "trading/tickets/common/api/QueryList.h"
#include "trading/tickets/common/api/TicketAccount.h"
#include "trading/tickets/common/api/TicketWindow.h"
#include "trading/tickets/credit/api/CreditTicket.h"
#include "trading/tickets/stock/api/StockTicket.h"

#include <gmock/gmock.h>

#include <map>

namespace tt::trading {
namespace {

using testing::HasSubstr;

// kType names the account whose orders the broker is asked for, so it must fit the kind of ticket
// that Window is.
template <class Window, int kType>
class TicketTest : public test::TradingTest {
protected:
    TicketTest()
    {
        m_ticket.Create({}, &Host(), 1, {0, 0, 1020, 338});
        m_ticket.Show();
        Pump();
    }

    /// Leaves the focus on the first order button.
    void Enter(std::string_view code, std::string_view price, std::string_view quantity)
    {
        // The texts go in from the code box onwards, so a Return pressed right afterwards acts on
        // the buy button.
        TypeFromField(m_ticket, "代码", {code, price, quantity});
    }

    // For orders that ask first. The button's text may include its second line, as in "买入\n9.98",
    // and then the price on the button is checked as well.
    void Confirm(std::string_view button)
    {
        AnswerBox(IDYES);
        ClickText(m_ticket, button);
    }

    // Cancelled orders stay in this answer, whereas tagAns_Fun1025 holds only those still working.
    std::vector<tagAns_Fun1024> BrokersOrders() { return Ask<tagAns_Fun1024>(kType); }

    /// The figure on the right of its caption, on the caption's line.
    std::string Figure(std::string_view caption)
    {
        const auto label = FindText(m_ticket, caption);
        // A missing caption comes back as readable text, so a failed comparison names it. A
        // caption without a figure gives empty text.
        if (!label)
            return "(no " + std::string(caption) + ")";
        std::optional<test::ShownText> nearest;
        for (const test::ShownText& shown : Texts(m_ticket)) {
            // Centres are compared with some play, since a caption and its figure need not have
            // the same height. Of the texts to the right the leftmost wins, because another
            // caption may follow on the same line.
            const bool onTheLine = std::abs(shown.rect.CenterPoint().y - label->rect.CenterPoint().y) < 4;
            if (onTheLine && shown.rect.left >= label->rect.right - 1 &&
                (!nearest || shown.rect.left < nearest->rect.left))
                nearest = shown;
        }
        return nearest ? nearest->text : "";
    }

    // As a member of the derived fixture the ticket is destroyed before the base class with the
    // broker and quotes it uses.
    Window m_ticket;
};

using TradingTestFixture = test::TradingTest;
using StockTicket = TicketTest<stock::CVQWnd_StockTicket, ACCT_TYPE_STOCK>;
class CreditTicket : public TicketTest<credit::CVQWnd_CreditTicket, ACCT_TYPE_CREDIT> {
protected:
    /// Buys shares of 600000 on credit and sells as many borrowed, both filled: a debt of each kind.
    void FinanceAndLend(int shares)
    {
        GiveShares(ACCT_TYPE_CREDIT, "600000", 1000);
        for (const char* button : {"融资买入", "融券卖出"}) {
            Enter("600000", "10", std::to_string(shares));
            Confirm(button);
            // The order alone makes no debt; the fill does.
            broker->Fill(LastOrder(ACCT_TYPE_CREDIT), shares);
        }
    }
};

/// The margin account's pages beside the order window that a desk shows as its account panel.
class AccountPanelTicket : public credit::CVQWnd_CreditTicket {
    // Only the order window is replaced. It works on the same m_account as the ticket around it.
    OwnedWnd<OrderSide> MakeOrderWindow() override
    {
        return credit::MakeCreditOrderWindow(m_account, credit::CreditOrderWindowUse::AccountPanel);
    }
};

using AccountPanel = TicketTest<AccountPanelTicket, ACCT_TYPE_CREDIT>;

/// A ticket's view, shown and hidden by hand.
class ShownView : public TicketView<credit::CVQWnd_CreditTicket> {
public:
    explicit ShownView(UsagePoint usage) : TicketView(usage) {}
    using TicketView::OnShowWindow;
};

TEST_F(TradingTestFixture, ATicketsViewLogsTheUsagePointItNamesEachTimeItIsShown)
{
    const auto logged = test::CaptureLogEntries();
    ShownView named({LOG_FROM_FUTURES_TICKET, "股指期货交易", "922600620004"});
    named.OnShowWindow(true);
    named.OnShowWindow(false);
    named.OnShowWindow(true);
    // Two shows and one hide give two entries, so hiding logs nothing.
    ASSERT_EQ(logged->size(), 2u);
    for (const test::LoggedEntry& entry : *logged) {
        EXPECT_EQ(entry.text, "功能点:股指期货交易");
        EXPECT_EQ(entry.source, 5u) << "under the ticket's own module";
    }

    logged->clear();
    ShownView unnamed({});
    unnamed.OnShowWindow(true);
    EXPECT_TRUE(logged->empty()) << "a view that names no usage point logs none";
}

/// A list of working orders with check marks and a "全选" box on its bar.
class CheckedList : public CVQList_Base {
public:
    CheckedList()
    {
        SetHeadDef(std::vector<ListColumn<tagAns_Fun1025>>{{"合同号", 72, &tagAns_Fun1025::szContractNo}});
        EnableCheck(true);
    }

    CheckAllBox box{m_group, *this};
    // Null until OnCreate has added the box; the layout places the box through this pointer.
    VQCtrlGroup_Item* boxItem = nullptr;

private:
    int OnCreate() override
    {
        // Added before the base goes on with the creation, so that the pointer is set for any
        // layout that follows.
        boxItem = &box.Add("全选");
        return CVQList_Base::OnCreate();
    }
    void LayOutBands(CDC& dc, CRect& area) override
    {
        // The bar is taken off the bottom of the area, and the rows get what is left.
        CRect bar = BottomBar(dc, area);
        PlaceFromLeft(bar, {{10, boxItem, 80, BarItem::FixedWidth}});
    }
};

TEST_F(TradingTestFixture, AListsQuoteSubscriptionReachesTheFeedAsItGrowsAndEndsThere)
{
    test::FeedSubscriptions feed(quotes.service, MarketBit(Market::SH) | MarketBit(Market::SZ));
    {
        // Lives only in this block: its end, without any call, must take back what both Add calls
        // opened.
        QuoteSubscription subscription;
        subscription.Add(std::vector<SecurityKey>{{.market = "SH", .code = "600000"}});
        ASSERT_TRUE(feed.Pushes("600000"));
        subscription.Add(std::vector<SecurityKey>{{.market = "SZ", .code = "000001"}});
        EXPECT_TRUE(feed.Pushes("000001")) << "a code added to a list that is pushed already";
        EXPECT_TRUE(feed.Pushes("600000"));
    }
    EXPECT_TRUE(feed.open.empty()) << "the list's end reaches the feed";
}

TEST_F(TradingTestFixture, TheCheckAllBoxTicksEveryLineAndShowsItUntilCleared)
{
    CheckedList list;
    list.Create({}, &Host(), 1, {0, 0, 400, 200});
    list.SetListData(std::vector<tagAns_Fun1025>(3));
    list.Show();
    Pump();
    const std::vector<int> every{0, 1, 2};

    ClickText(list, "全选");
    EXPECT_EQ(list.GetCheckedRecords(), every);
    ClickText(list, "全选");
    EXPECT_TRUE(list.GetCheckedRecords().empty()) << "a ticked box unticks them all";

    list.box.CheckAll(true);
    EXPECT_EQ(list.GetCheckedRecords(), every);
    list.SetCheck(1, false);
    list.box.Clear();
    EXPECT_EQ(list.GetCheckedRecords(), (std::vector<int>{0, 2})) << "clearing the box leaves the lines as they are";
    ClickText(list, "全选");
    EXPECT_EQ(list.GetCheckedRecords(), every) << "the cleared box ticks them all again";
}

/// A list of working orders whose rows may go while `deletable` says so.
class DeletableList : public CVQList_Base {
public:
    DeletableList()
    {
        SetHeadDef(std::vector<ListColumn<tagAns_Fun1025>>{{"合同号", 72, &tagAns_Fun1025::szContractNo}});
    }

    bool deletable = true;
    // Counts the deletions chosen. No row is really removed, so the same three rows serve for each
    // click.
    int removed = 0;

private:
    void OnRButtonUp(UINT flags, CPoint point) override
    {
        // The base handles the click first, and the offer is made for the list as that leaves it.
        CVQList_Base::OnRButtonUp(flags, point);
        OfferDeletion(*this, point, deletable, [this] { ++removed; });
    }
    void LayOutBands(CDC& dc, CRect& area) override { BottomBar(dc, area); }
};

TEST_F(TradingTestFixture, ARightClickOffersDeletionOnlyOverTheRowsOfAListWhoseRowMayGo)
{
    DeletableList list;
    list.Create({}, &Host(), 1, {0, 0, 400, 200});
    list.SetListData(std::vector<tagAns_Fun1025>(3));
    list.Show();
    Pump();
    // The list is 200 high, so a point at 190 falls on the bottom bar; the two checks below make
    // sure of both points.
    const CPoint row = list.GetListRect().CenterPoint(), bar{200, 190};
    ASSERT_TRUE(list.GetListRect().PtInRect(row));
    ASSERT_FALSE(list.GetListRect().PtInRect(bar));

    ChooseMenu("删除");
    RightClick(list, row);
    EXPECT_EQ(list.removed, 1);
    // From here on no menu is expected, so the choice is only tried, and the count must stay at 1.
    TryMenu("删除");
    RightClick(list, bar);
    EXPECT_EQ(list.removed, 1) << "the bottom bar offers nothing";
    list.deletable = false;
    TryMenu("删除");
    RightClick(list, row);
    EXPECT_EQ(list.removed, 1) << "a row that may not go";
}

TEST(TenThousandYuan, RoundsToHundredthsAndShowsNoughtWithoutASign)
{
    // -49 is -0.0049 of the unit and rounds to nought, which must lose its sign; -60 is -0.006 and
    // rounds to -0.01.
    const std::pair<double, std::string_view> cases[] = {
        {123456, "12.35万"}, {-123456, "-12.35万"}, {0, "0.00万"}, {-3.2, "0.00万"}, {-49, "0.00万"}, {-60, "-0.01万"},
    };
    for (const auto& [yuan, shown] : cases)
        EXPECT_EQ(TenThousandYuan(yuan), shown) << yuan;
}

TEST(QuantityStep, GrowsWithTheQuantity)
{
    // At 1000 the direction decides: upwards the step is 1000, downwards it is 100, so that 900
    // follows and not 0. At 1500 it is 1000 downwards too.
    for (const auto& [quantity, up, step] : {std::tuple{0, true, 100},
                                             {950, true, 100},
                                             {1000, true, 1000},
                                             {1000, false, 100},
                                             {1500, false, 1000},
                                             {100, false, 100}})
        EXPECT_EQ(GetQuantityStep(quantity, up), step) << quantity;
}

using TicketOrders = test::TradingTest;

TEST(OrderButtonPlace, TheWholeFaceWhereThereIsRoomElseTheRoomUnderTheControlsAbove)
{
    // A tall pane keeps the face whole at its bottom right; a short one does not cover the controls above.
    EXPECT_EQ(OrderButtonPlace({0, 0, 600, 200}, 68), CRect(447, 129, 590, 195));
    // The whole face is 66 high and ends 5 above the pane's bottom. Here it would reach from 53 to
    // 119 and cover controls that end at 68, so its top moves to 68 + 3 = 71 and it becomes 48
    // high.
    EXPECT_EQ(OrderButtonPlace({0, 0, 600, 124}, 68), CRect(447, 71, 590, 119));
    // The second argument is a position on the same scale as the pane, not a height. The pane
    // starts at 100, the whole face would start at 235 - 66 = 169, and the controls end at 179, so
    // the top is 182.
    EXPECT_EQ(OrderButtonPlace({0, 100, 600, 240}, 179), CRect(447, 182, 590, 235));
}

TEST_F(TicketOrders, OfSeveralOrdersThoseLeftOutAreToldAndOneAloneKeepsItsMessage)
{
    // This account can trade in Shanghai but has no shareholder account for Shenzhen, so an order
    // for 000001 cannot go out from it.
    ACCTINFO& shanghaiOnly = *AccountsOf(ACCT_TYPE_STOCK).back();
    ASSERT_TRUE(LogIn(shanghaiOnly));
    TicketAccount account(ACCT_TYPE_STOCK);
    account.Registry().Init(&Host(), ACCT_TYPE_STOCK);
    account.Registry().InitUserInfo();
    Pump();
    const int link = shanghaiOnly.nLinkId;
    // Prices are in ten-thousandths, so 99000 is 9.90.
    const TRADEPARAM shanghai = StockOrderParam{"600000", "SH", "", 100, 99000, SIDE_BUY};
    const TRADEPARAM shenzhen = StockOrderParam{"000001", "SZ", "", 100, 200000, SIDE_BUY};
    test::NoticeWindow sender;
    struct Case {
        std::vector<TRADEPARAM> orders;
        bool sent;
        std::string_view told;
    };
    // A mixed batch sends what it can, returns true and lists the rest. If nothing can go, each
    // order left out gets its own line, even when two are the same. A single order keeps the
    // general message without a list.
    const Case cases[] = {
        {{shanghai, shenzhen}, true, "1笔委托未发送：\n000001 无该市场股东账户"},
        {{shenzhen, shenzhen}, false, "委托未能发出：\n000001 无该市场股东账户\n000001 无该市场股东账户"},
        {{shenzhen}, false, "委托未能发出：账户未连接，或不能交易该证券。"},
    };
    for (const Case& each : cases) {
        const std::size_t boxes = Boxes().size();
        EXPECT_EQ(account.Send(link, FUN_STOCK_ORDER, each.orders, sender), each.sent) << each.told;
        ASSERT_EQ(Boxes().size(), boxes + 1) << each.told;
        EXPECT_EQ(Boxes().back().text, each.told);
    }
    // Only the first case had an order that could go, so the broker holds exactly one.
    EXPECT_EQ(broker->Reports(shanghaiOnly.szAcctNo).size(), 1u);
}

TEST_F(StockTicket, AnOrderIsTypedConfirmedListedAndCancelled)
{
    Enter("600000", "9.9", "300");
    AnswerBox(IDYES);
    // The Return falls on the buy button, where the typing left the focus.
    Press(VK_RETURN);
    EXPECT_EQ(Boxes().at(0).text, "账号：" + Account(ACCT_TYPE_STOCK).szAcctNo.str() +
                                      "\n买入品种：600000 浦江银行\n买入数量：300\n买入价格：9.900")
        << "the question names the account that the order goes from";
    EXPECT_TRUE(Shows(m_ticket, "买卖委托发送成功！"));
    ASSERT_TRUE(Shows(m_ticket, "9.900"));

    // Cancelling asks for OK, not Yes. The order's line is found by its price, which the list
    // writes with three decimals and the button with two.
    AnswerBox(IDOK);
    DoubleClick(m_ticket, FindText(m_ticket, "9.900")->rect.CenterPoint());
    EXPECT_THAT(Boxes().at(1).text, HasSubstr("价格: 9.90\n数量：300"));
    EXPECT_FALSE(Shows(m_ticket, "9.900"));
    EXPECT_TRUE(Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).empty());
}

TEST_F(StockTicket, TheNextUsersOrdersAreConfirmedAgain)
{
    AnswerBox(IDOK);
    ClickText(m_ticket, "委托不确认");
    // Ticking the box raises one warning. The count then stays at 1 through the next order, which
    // shows that no question came.
    ASSERT_EQ(Boxes().size(), 1u) << "the warning";
    Enter("600000", "9.9", "300");
    Press(VK_RETURN);
    ASSERT_EQ(Boxes().size(), 1u) << "sent without a question";
    ASSERT_EQ(Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).size(), 1u);

    // The choice is kept outside the ticket, so the same open window asks again once it is
    // forgotten.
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
    // Keeps the input after an order, so the four orders below need the code and quantity typed
    // only once.
    ClickText(m_ticket, "保留");
    Enter("600000", "10.99", "1000");
    // Up leads from the button to the quantity, where minus takes 1000 to 900, the step down from
    // 1000 being 100. Up again leads to the price: Right raises 10.99 to 11.00, and a second Right
    // leaves it there, at the upper limit.
    Press(VK_UP);
    Press(VK_SUBTRACT);
    Press(VK_UP);
    Press(VK_RIGHT);
    Press(VK_RIGHT);
    Confirm("买入\n11.00");

    ClickText(m_ticket, "买二");
    Confirm("买入\n9.98");

    // Arranged first, because the click on the caption opens the menu. From then on the price
    // follows the other side of the book.
    ChooseMenu("跟盘：对方价");
    ClickText(m_ticket, "价格");
    quotes.SetPrice("600000", 10.50);
    // The new price reaches the box with the timer: at 10.50 the lowest offer is 10.51.
    StepTimers(1000);
    Confirm("买入\n10.51");

    // A price taken from the book ends the following: the order goes at it.
    ClickText(m_ticket, "买二");
    quotes.SetPrice("600000", 10.60);
    StepTimers(1000);
    // 10.48 is the second bid while the security stands at 10.50. A ticket that still followed
    // would have moved on with the rise to 10.60.
    Confirm("买入\n10.48");

    const auto orders = BrokersOrders();
    ASSERT_EQ(orders.size(), 4u);
    // Each order has 900 shares, the quantity set by keys before the first one.
    for (const auto& [index, price] : {std::pair{0, 110000}, {1, 99800}, {2, 105100}, {3, 104800}}) {
        EXPECT_EQ(int{orders[index].nOrderPrice}, price);
        EXPECT_EQ(int{orders[index].nOrderQty}, 900);
    }
}

TEST_F(StockTicket, TheBookHasRoomBetweenItsLinesAndAClickOnALimitTakesIt)
{
    Enter("600000", "10", "100");
    std::vector<test::ShownText> lines;
    for (const std::string_view caption :
         {"卖五", "卖四", "卖三", "卖二", "卖一", "买一", "买二", "买三", "买四", "买五", "最新", "涨停"})
        lines.push_back(*FindText(m_ticket, caption));
    // Compares each caption with the one above it, so the list must run from top to bottom. 跌停 is
    // not in it because it shares the line of 涨停.
    for (std::size_t line = 1; line < lines.size(); ++line)
        EXPECT_GE(lines[line].rect.top - lines[line - 1].rect.bottom, 3) << lines[line].text;
    EXPECT_EQ(FindText(m_ticket, "跌停")->rect.top, lines.back().rect.top);

    for (const auto& [limit, price] : {std::pair{"跌停", "9.00"}, {"涨停", "11.00"}}) {
        ClickText(m_ticket, limit);
        EXPECT_TRUE(Shows(m_ticket, std::string("买入\n") + price)) << limit;
    }
}

TEST_F(StockTicket, TheBuyableQuantityFollowsAPriceTakenFromTheBook)
{
    const auto buyable = [this] {
        Pump();
        // The first figure at the right of the caption: "可卖:" and its figure follow on the same line.
        const auto caption = FindText(m_ticket, "可买:");
        std::optional<test::ShownText> figure;
        for (const auto& text : Texts(m_ticket)) {
            if (text.rect.top == caption->rect.top && text.rect.left >= caption->rect.right &&
                (!figure || text.rect.left < figure->rect.left))
                figure = text;
        }
        return figure ? figure->text : std::string();
    };
    // Holds the quantity for each typed price, against which the clicks on the limits are measured
    // further down.
    std::map<std::string, std::string> typed;
    for (const std::string price : {"9", "11"}) {
        Enter("600000", price, "100");
        typed[price] = buyable();
    }
    // With equal quantities the comparisons below would pass even if the figure never followed the
    // price.
    ASSERT_NE(typed["9"], typed["11"]);
    // No price, no buyable quantity: not that of the price that was cleared.
    const auto priceCaption = FindText(m_ticket, "价格");
    // The price box has no caption of its own to click, so the point is taken 20 pixels to the
    // right of the label. The double click selects the price, Delete clears it and Return leaves
    // the box.
    DoubleClick(m_ticket, {priceCaption->rect.right + 20, priceCaption->rect.CenterPoint().y});
    Press(VK_DELETE);
    Press(VK_RETURN);
    EXPECT_EQ(buyable(), "0");
    Enter("600000", "11", "100");
    EXPECT_EQ(buyable(), typed["11"]);

    // A click on the book leaves the focus in the price box, so no leaving of it asks for the quantity again.
    TypeFromField(m_ticket, "代码", {"600000"});
    // Each limit is paired with the price text used as key above, 9 and 11.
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
    // Code and price are still in their boxes, so going forward again must bring back the same
    // figure.
    Press(VK_TAB);
    Pump();
    EXPECT_EQ(Figure("可买:"), shown);
}

TEST_F(StockTicket, BadInputAndADeadLinkAreReportedAndKeepTheInput)
{
    // 4294967396 is 2^32 + 100: cut to 32 bits it would pass as an order for 100 shares. No answer
    // is arranged, because these complaints come before any question.
    for (const auto& [price, quantity, complaint] : {std::tuple{"0", "100", "委托价格错误！"},
                                                     {"10", "0", "委托数量错误！"},
                                                     {"10", "4294967396", "委托数量错误！"}}) {
        Enter("600000", price, quantity);
        Press(VK_RETURN);
        EXPECT_EQ(Boxes().back().text, complaint);
    }
    Enter("600000", "9.95", "700");
    // Cut only after the typing, so the failure meets a complete order. The question is still
    // asked, and the quantity of 700 must survive the failed sending.
    SetConnected(ACCT_TYPE_STOCK, false);
    Confirm("买入\n9.95");
    EXPECT_EQ(Boxes().back().caption, "失败");
    EXPECT_TRUE(Shows(m_ticket, "700"));
    SetConnected(ACCT_TYPE_STOCK, true);
    EXPECT_TRUE(BrokersOrders().empty());
}

TEST_F(StockTicket, F3TakesTheKeysToTheWorkingOrdersWhereEnterCancelsAndTabLeadsBack)
{
    Enter("600000", "9.9", "300");
    Confirm("买入\n9.90");
    ASSERT_EQ(Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).size(), 1u);

    // F3 moves the focus to the list and Down puts the cursor on the order, so the following
    // Return cancels it instead of pressing the buy button.
    Press(VK_F3);
    Press(VK_DOWN);
    AnswerBox(IDOK);
    Press(VK_RETURN);
    EXPECT_THAT(Boxes().back().text, HasSubstr("价格: 9.90\n数量：300"));
    EXPECT_EQ(BrokersOrders().size(), 1u) << "no new order";
    EXPECT_TRUE(Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).empty());

    // Leads from the list back to the entry boxes, where the next order is typed as usual.
    Press(VK_TAB);
    Enter("600000", "9.8", "200");
    Confirm("买入\n9.80");
    EXPECT_EQ(BrokersOrders().size(), 2u);
}

TEST_F(StockTicket, AQuantityThatIsNoWholeLotIsRefusedBeforeTheQuestionAndStays)
{
    // 250 shares are two whole lots and 50 odd ones. The holding does not help the purchase of
    // 150, which must be a multiple of 100.
    GiveShares(ACCT_TYPE_STOCK, "600000", 250);
    Enter("600000", "10", "150");
    Press(VK_RETURN);
    EXPECT_EQ(Boxes().back().text, "委托数量须为100的整数倍");
    EXPECT_TRUE(Shows(m_ticket, "150"));
    EXPECT_TRUE(BrokersOrders().empty());

    // The odd shares of a holding are sold all together.
    Enter("600000", "10", "50");
    // 50 is the whole odd rest of the 250, so the sale goes out although it is no full lot.
    Confirm("卖出\n10.00");
    ASSERT_EQ(BrokersOrders().size(), 1u);
    EXPECT_EQ(int{BrokersOrders()[0].nOrderQty}, 50);
}

TEST_F(StockTicket, TheBrokersRefusalOfAnOrderForAHaltedSecurityIsTold)
{
    quotes.Edit("600000", [](stock_hq& quote) { quote.statusText = "停牌"; });
    // Started before the order, so that the last entry taken is the one that the refusal wrote.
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
    Trade(SIDE_BUY, "600000", 500, 9.9);
    // 300 of the 500 shares stay open, so this order can still be cancelled although it has made a
    // position.
    broker->Fill(LastOrder(ACCT_TYPE_STOCK), 200);
    Trade(SIDE_BUY, "000001", 100, 19.5);
    // One position only, as the order for 000001 has not filled.
    EXPECT_TRUE(Shows(m_ticket, "持仓明细(1)"));
    // A double click on the position puts its code and current price into the entry boxes, which
    // the button shows.
    DoubleClick(m_ticket, FindText(m_ticket, "600000")->rect.CenterPoint());
    EXPECT_TRUE(Shows(m_ticket, "买入\n10.00"));

    AnswerBox(IDOK);
    Press(VK_DIVIDE);
    // The partly filled order counts as well as the untouched one.
    EXPECT_EQ(Boxes().back().text, "共2笔可撤单委托，是否全部撤单？");
    EXPECT_TRUE(Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).empty());
    // Cancelling ends what is still working, not the record: the price 9.900 shows on each of
    // these pages afterwards.
    for (const UINT key : {VK_F4, VK_F6, VK_F7}) {
        Press(key);
        EXPECT_TRUE(Shows(m_ticket, "9.900")) << key;
    }
}

TEST_F(StockTicket, TheOrdersOfTheAccountLeftAreNeitherShownNorCancelled)
{
    ACCTINFO& second = *AccountsOf(ACCT_TYPE_STOCK).at(1);
    ASSERT_TRUE(LogIn(second));
    // The ticket is told of the second login by hand, and the count of two makes sure that it
    // knows both accounts before one is chosen.
    m_ticket.SetLinkStatus(LINK_EVENT_LOGIN, {second.nLinkId, ACCT_TYPE_STOCK});
    Pump();
    ASSERT_EQ(m_ticket.GetAcctInfo().size(), 2u);

    Enter("600000", "9.9", "300");
    Confirm("买入");
    // Turns to the page of working orders, so the order is in view when the account changes.
    m_ticket.ChangePage2KCD();
    ASSERT_TRUE(Shows(m_ticket, "9.900"));

    m_ticket.SelectAccount(second.nLinkId, second.szAcctNo);
    Pump();
    EXPECT_FALSE(Shows(m_ticket, "9.900")) << "the first account's order under the second";
    Press(VK_DIVIDE);
    // The slash works for the chosen account alone: it finds nothing to cancel and asks nothing.
    EXPECT_EQ(Boxes().back().text, "没有可撤单的可撤单！");
    EXPECT_EQ(Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).size(), 1u) << "the first account's order is still working";
}

TEST_F(StockTicket, TheCursorNeverSlidesOntoAnotherOrder)
{
    Trade(SIDE_BUY, "600000", 100, 9.81);
    const std::string first = LastOrder(ACCT_TYPE_STOCK);
    Trade(SIDE_BUY, "600000", 100, 9.82);
    Trade(SIDE_BUY, "600000", 100, 9.83);
    m_ticket.ChangePage2KCD();
    // Puts the cursor on the middle one of three orders that differ only in price.
    ClickText(m_ticket, "9.820");
    // The filled order's line leaves the list while the cursor stands on another, which can move
    // the remaining lines.
    broker->Fill(first, 100);
    AnswerBox(IDOK);
    ClickText(m_ticket, "撤  单");
    // The order at 9.83 must be the one left. If the cursor had slipped onto it, 9.82 would still
    // be working.
    EXPECT_EQ(int{Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK).at(0).nOrderPrice}, 98300);
}

TEST_F(CreditTicket, SendsEachKindOfOrder)
{
    GiveShares(ACCT_TYPE_CREDIT, "600000", 1000);
    // The order of the rows matters: the two kinds that repay come after the two that make the
    // debts, and each order is filled before the next is typed.
    const std::tuple<const char*, char, char> kinds[] = {{"买入", 'B', 0},       {"卖出", 'S', 0},
                                                         {"融资买入", 'B', '0'}, {"融券卖出", 'S', '1'},
                                                         {"买券还券", 'B', '2'}, {"卖券还款", 'S', '3'}};
    for (const auto& [button, side, creditKind] : kinds) {
        Enter("600000", "10", "100");
        Confirm(button);
        EXPECT_EQ(Boxes().back().text, "买卖委托发送成功！") << button;
        // The newest order comes last in the broker's answer.
        const tagAns_Fun1024 order = BrokersOrders().back();
        EXPECT_EQ(std::pair(order.cBsType, order.cBsSubType), std::pair(side, creditKind)) << button;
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
        // Read after the messages are worked off, so that it belongs to the code and price just
        // typed. A figure of 0 would leave nothing for the order to use up.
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
        // The page is opened before the fill and not touched again, so the contract can only
        // appear through the fill. It is recognised by the number of its order.
        ClickText(m_ticket, tab);
        Pump();
        ASSERT_FALSE(Shows(m_ticket, "40000")) << tab << " before the fill";
        broker->Fill(LastOrder(ACCT_TYPE_CREDIT), 300);
        EXPECT_TRUE(WaitUntil([&] { return Shows(m_ticket, LastOrder(ACCT_TYPE_CREDIT)); }, 5000)) << tab;
    }
}

TEST_F(CreditTicket, TheGuaranteeRatioFollowsTheShortSaleThatFills)
{
    // Caption and figure are one text here, so the part from the caption on is returned, or empty
    // text if no line has it.
    const auto ratio = [&] {
        for (const test::ShownText& shown : Texts(m_ticket))
            if (const auto at = shown.text.find("担保比:"); at != std::string::npos)
                return shown.text.substr(at);
        return std::string();
    };
    // Lets the timer bring the first ratio, so the change waited for below starts from a known
    // text.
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
    // 500 shares at 10 are the 5000.00 looked for on the page of assets and debts.
    FinanceAndLend(500);
    for (const auto& [tab, text] :
         {std::pair{"标的券", "平川科技"}, {"融资合约", "500"}, {"融券合约", "500"}, {"资产负债", "5000.00"}}) {
        ClickText(m_ticket, tab);
        EXPECT_TRUE(Shows(m_ticket, text)) << tab;
    }

    // Runs one settlement from button to success message. With an amount, the field gets the focus
    // and the amount is typed; without one, the field names a choice to click.
    const auto settle = [this](const char* button, const char* field, const char* amount) {
        // Arranged before the click that opens the dialog, because a modal dialog lets that click
        // return only after it has closed.
        AnswerModal([=, this](CWnd& dialog) {
            if (amount)
                static_cast<CVQDialog&>(dialog).FindControl(field)->SetFocus();
            amount ? Type(amount) : ClickText(dialog, field);
            AnswerBox(IDYES);
            ClickText(dialog, "确定");
        });
        ClickText(m_ticket, button);
        EXPECT_EQ(Boxes().back().text, std::string(button) + "操作成功");
    };
    settle("直接还券", "还券数量:", "500");
    // The shares handed back leave the holding, which the tabs turn to as after an order.
    EXPECT_TRUE(Shows(m_ticket, "持仓明细"));
    EXPECT_FALSE(Shows(m_ticket, "资产负债信息摘要"));
    settle("直接还款", "全部", nullptr);
    // The total is 0 only if both settlements took effect, the shares returned and the cash repaid
    // in full.
    EXPECT_EQ(double{Ask<tagAns_Fun1056>(ACCT_TYPE_CREDIT).at(0).dTotalDebt}, 0);
}

TEST_F(CreditTicket, TheAssetsAndDebtsPageShowsEachFigureOfTheBrokersAnswersUnderItsCaption)
{
    FinanceAndLend(300);
    ClickText(m_ticket, "资产负债");
    // The page opens before the broker's answers arrive, so empty text and 0.00 are both waited
    // out before the figures are compared.
    ASSERT_TRUE(WaitUntil([&] { return Figure("总负债") != "" && Figure("总负债") != "0.00"; }, 5000));
    const tagAns_Fun1056 assets = Ask<tagAns_Fun1056>(ACCT_TYPE_CREDIT).at(0);
    const tagAns_Fun1055 quotas = Ask<tagAns_Fun1055>(ACCT_TYPE_CREDIT).at(0);
    // The amounts are copied out of the packed rows, which a pair's reference to them would read misaligned.
    const struct {
        const char* caption;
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
    // Kept out of the table because the ratio has a text form of its own and is not written as an
    // amount.
    EXPECT_EQ(Figure("维持担保比例"), GuaranteeRatioText(assets.dMaintainRatio));
    // The debts are there to be seen: one lent, one financed.
    EXPECT_GT(double{assets.dFinancingAmount}, 0);
    EXPECT_GT(double{assets.dLendingValue}, 0);
}

TEST_F(CreditTicket, DirectReturnStartsAtTheCodeAndReturnsNoMoreThanIsBothOwedAndHeld)
{
    // 500 owed against 300 held: at most 300 can go back.
    GiveShares(ACCT_TYPE_CREDIT, "600000", 300);
    Enter("600000", "10", "500");
    Confirm("融券卖出");
    broker->Fill(LastOrder(ACCT_TYPE_CREDIT), 500);

    // Checks the dialog on the way and returns the text of the last box, which is either the
    // refusal or the success.
    const auto returnShares = [this](std::string_view quantity, std::string_view owed, std::string_view returnable) {
        AnswerModal([=, this](CWnd& window) {
            auto& dialog = static_cast<CVQDialog&>(window);
            CWnd* code = dialog.FindControl("证券代码:");
            ASSERT_TRUE(code && code->HasFocus());
            // Return in the code box leads on to the quantity; owed and returnable are read after
            // that step.
            Press(VK_RETURN);
            CWnd* edit = dialog.FindControl("还券数量:");
            ASSERT_TRUE(edit && edit->HasFocus());
            EXPECT_EQ(dialog.FindControl("应还数量:")->GetWindowText(), owed);
            EXPECT_EQ(dialog.FindControl("可还数量:")->GetWindowText(), returnable);
            Type(quantity);
            AnswerBox(IDYES);
            ClickText(dialog, "确定");
            // A refusal leaves the dialog open, and it must be closed here or the click that
            // opened it would not return.
            if (Boxes().back().text != "直接还券操作成功")
                ClickText(dialog, "取消");
        });
        ClickText(m_ticket, "直接还券");
        return Boxes().back().text;
    };
    // What can go back is the smaller of owed and held. 400 is more than the 300 held and changes
    // nothing. Returning 200 leaves 300 owed and 100 held, and returning those 100 leaves 200 owed
    // and none held.
    EXPECT_EQ(returnShares("400", "500", "300"), "可还数量不足，最多可还300");
    EXPECT_EQ(returnShares("200", "500", "300"), "直接还券操作成功");
    EXPECT_EQ(returnShares("100", "300", "100"), "直接还券操作成功");
    // None held now, though 200 are still owed.
    EXPECT_EQ(returnShares("100", "200", "0"), "可还数量不足，最多可还0");
}

TEST_F(AccountPanel, TellsWhatIsOwedOfTheSecurityInSharesAndInCash)
{
    GiveShares(ACCT_TYPE_CREDIT, "600000", 1000);
    EXPECT_EQ(Figure("需还券:"), "0");
    EXPECT_TRUE(Shows(m_ticket, "需还款:0.00"));
    // Two lendings of one security add up; a lending of another one is not owed of it.
    for (const auto& [code, price, quantity] :
         {std::tuple{"600000", "10", "300"}, {"600000", "10", "200"}, {"000001", "20", "100"}}) {
        Enter(code, price, quantity);
        Confirm("融券卖出");
        // Each lending is filled before the next: 300 + 200 = 500 for 600000, and 100 for 000001.
        broker->Fill(LastOrder(ACCT_TYPE_CREDIT), ToInt(quantity));
    }
    Enter("600000", "10", "400");
    Confirm("融资买入");
    broker->Fill(LastOrder(ACCT_TYPE_CREDIT), 400);

    // Typing the code again makes the panel ask for this security, so the figures below take in
    // the fills.
    Enter("600000", "10", "100");
    EXPECT_EQ(Figure("需还券:"), "500");
    const double cashDue = Ask<tagAns_Fun1057>(ACCT_TYPE_CREDIT).at(0).dAmountDue;
    // The amount due is above the 400 × 10 = 4000 that was financed.
    EXPECT_GT(cashDue, 4000);
    // This caption and its figure are one text, so it is looked up whole and not through Figure.
    EXPECT_TRUE(Shows(m_ticket, Format("需还款:%.2f", cashDue)));
    Enter("000001", "20", "100");
    EXPECT_EQ(Figure("需还券:"), "100");

    // After a direct return the panel asks again.
    Enter("600000", "10", "100");
    AnswerModal([this](CWnd& dialog) {
        static_cast<CVQDialog&>(dialog).FindControl("还券数量:")->SetFocus();
        Type("200");
        AnswerBox(IDYES);
        ClickText(dialog, "确定");
    });
    ClickText(m_ticket, "直接还券");
    ASSERT_EQ(Boxes().back().text, "直接还券操作成功");
    // 500 owed less the 200 just returned.
    EXPECT_EQ(Figure("需还券:"), "300");
}

TEST_F(AccountPanel, WhatIsOwedFollowsAMarginOrderThatFillsLater)
{
    GiveShares(ACCT_TYPE_CREDIT, "600000", 1000);
    Enter("600000", "10", "300");
    Confirm("融券卖出");
    EXPECT_EQ(Figure("需还券:"), "0") << "nothing is lent before the sale fills";
    // The first of two partial fills: only the 200 filled of the 300 sold are owed so far. Nothing
    // is typed between fill and check, so the panel must follow the fill by itself.
    broker->Fill(LastOrder(ACCT_TYPE_CREDIT), 200);
    EXPECT_TRUE(WaitUntil([&] { return Figure("需还券:") == "200"; }, 5000)) << Figure("需还券:");
    broker->Fill(LastOrder(ACCT_TYPE_CREDIT), 100);
    EXPECT_TRUE(WaitUntil([&] { return Figure("需还券:") == "300"; }, 5000)) << Figure("需还券:");
    // Buying the shares back to return them repays the debt as the purchase fills.
    Enter("600000", "10", "300");
    Confirm("买券还券");
    broker->Fill(LastOrder(ACCT_TYPE_CREDIT), 300);
    EXPECT_TRUE(WaitUntil([&] { return Figure("需还券:") == "0"; }, 5000)) << Figure("需还券:");
}

TEST_F(AccountPanel, EveryFigureShowsWithinTheHeightThatTheStrategyDeskGivesIt)
{
    // The desk's bottom band is 305 pixels high, its tab bar and the pane's frame take the rest.
    constexpr int kDeskPaneHeight = 305 - 20 - 2;
    // The pane is 283 high here, and each caption must end at least 2 pixels above its bottom.
    m_ticket.MoveWindow({0, 0, 1020, kDeskPaneHeight});
    Pump();
    Enter("600000", "10", "100");
    for (const char* caption : {"持股:", "可用:", "可买入:", "可卖:", "可融资:", "可融券:", "需还券:", "需还款:"}) {
        const auto shown = FindText(m_ticket, caption);
        ASSERT_TRUE(shown) << caption;
        EXPECT_LE(shown->rect.bottom, kDeskPaneHeight - 2) << caption;
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(Overlaps(m_ticket).empty()) << Overlaps(m_ticket).front();
    // A margin account's figures run to millions of shares, and are shown whole.
    Enter("600000", "9.9", "100");
    // Seven characters or more show that a large figure has arrived, the kind that a narrow field
    // would cut.
    ASSERT_TRUE(WaitUntil([&] { return Figure("可融资:").size() >= 7; }, 5000))
        << Figure("可融资:") << " " << Figure("可买入:");
    // 需还款 is left out, as its figure is part of the caption's own text.
    for (const char* caption : {"持股:", "可用:", "可买入:", "可卖:", "可融资:", "可融券:", "需还券:"})
        EXPECT_EQ(std::ranges::count(CutTexts(m_ticket), Figure(caption)), 0) << caption << Figure(caption);
}

TEST_F(AccountPanel, RefusesACodeWithoutAQuoteNamesTheHolderAndKeepsTheInputWhenNotToClear)
{
    Enter("600999", "10", "100");
    // Clicked without an arranged answer: the panel refuses a code without a quote outright, where
    // the plain credit ticket asks whether to go on.
    ClickText(m_ticket, "买入");
    EXPECT_EQ(Boxes().back().text, "证券代码非法，禁止委托");
    EXPECT_EQ(Boxes().back().caption, "下单失败");
    EXPECT_TRUE(BrokersOrders().empty());

    // The first round finds the box for clearing ticked, as it is at the start; the second unticks
    // it, and only then does the input stay.
    for (const bool clears : {true, false}) {
        if (!clears)
            ClickText(m_ticket, "清空");
        Enter("600000", "9.9", "300");
        Confirm("买入");
        EXPECT_EQ(Boxes().back().text, "买卖委托发送成功！");
        // The last box tells of the success, so the question is the one before it.
        const std::string& question = Boxes().end()[-2].text;
        EXPECT_THAT(question, testing::StartsWith("账号："));
        // Cuts out the second line of the question, between its first and second line break.
        const std::size_t second = question.find('\n') + 1;
        const std::string holder = question.substr(second, question.find('\n', second) - second);
        EXPECT_THAT(holder, testing::StartsWith("股东代码："));
        EXPECT_GT(holder.size(), std::string_view("股东代码：").size()) << "an account is named";
        EXPECT_THAT(question, HasSubstr("\n买入品种：600000 "));
        // True on both sides or false on both: the price typed as 9.9 reads 9.90 when the input is
        // kept and is gone when it is cleared.
        EXPECT_EQ(Figure("价格") == "9.90", !clears) << Figure("价格");
        EXPECT_EQ(Figure("数量") == "300", !clears) << Figure("数量");
    }
    EXPECT_EQ(BrokersOrders().size(), 2u);
}

TEST_F(AccountPanel, AsksBeforeEachOrderUntilItsOwnNoConfirmBoxIsTicked)
{
    // A ticket of the plug-in that sends without asking leaves the panel asking.
    credit::CVQWnd_CreditTicket ticket;
    // Placed below the panel under another id, so both windows are open at once and a choice
    // shared between them would show.
    ticket.Create({}, &Host(), 2, {0, 340, 1020, 678});
    ticket.Show();
    Pump();
    AnswerBox(IDOK);
    ClickText(ticket, "委托不确认");
    ASSERT_EQ(Boxes().back().caption, "委托不确认");
    EXPECT_FALSE(Shows(m_ticket, "委托不确认"));

    Enter("600000", "10", "100");
    // Answering No proves two things: the question still comes, and a declined order does not
    // reach the broker.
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
    // Exactly one more box, the success message, so no question came before it.
    ASSERT_EQ(Boxes().size(), shown + 1);
    EXPECT_EQ(Boxes().back().text, "买卖委托发送成功！");
    EXPECT_EQ(BrokersOrders().size(), 1u);
    // The choices outlive both windows, so they are dropped here or later credit tests would send
    // without being asked.
    credit::ForgetOrderChoices();
}

TEST_F(CreditTicket, AsksBeforeSendingForACodeWithoutAQuoteAndTellsNoDebts)
{
    // The plain ticket has neither the figures of what is owed nor the box for clearing, both of
    // which belong to the account panel.
    EXPECT_FALSE(Shows(m_ticket, "需还券"));
    EXPECT_FALSE(Shows(m_ticket, "清空"));
    Enter("600999", "10", "100");
    // This question is declined with Cancel, and the order must then stay away from the broker.
    AnswerBox(IDCANCEL);
    ClickText(m_ticket, "买入");
    EXPECT_EQ(Boxes().back().text, "证券代码非法，是否继续委托？");
    EXPECT_TRUE(BrokersOrders().empty());
}

}  // namespace
}  // namespace tt::trading
