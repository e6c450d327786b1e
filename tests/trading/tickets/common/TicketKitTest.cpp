// The common ticket window and lists: a ticket's view, a list's subscription, check box and deletion, the amounts,
// the quantity step, the order button's place and a send of several orders.

#include "support/trading/FeedSubscriptions.h"
#include "support/trading/LoggedTexts.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/tickets/common/api/Amounts.h"
#include "trading/tickets/common/api/ButtonFaces.h"
#include "trading/tickets/common/api/CellEdits.h"
#include "trading/tickets/common/api/OrderPanel.h"
#include "trading/tickets/common/api/QuantityInput.h"
#include "trading/tickets/common/api/QueryList.h"
#include "trading/tickets/common/api/TicketAccount.h"
#include "trading/tickets/common/api/TicketWindow.h"
#include "trading/tickets/credit/api/CreditTicket.h"

#include <gtest/gtest.h>

namespace tt::trading {
namespace {

using TradingTestFixture = test::TradingTest;

/// A ticket's view, shown and hidden by hand.
class ShownView : public TicketView<credit::CVQWnd_CreditTicket, ACCT_TYPE_CREDIT> {
public:
    // Passes the usage point on as it is; an empty one stands for a view that has none to log.
    explicit ShownView(UsagePoint usage) : TicketView(usage) {}
    using TicketView::OnShowWindow;
};

// Covers the parser together with the message for rejected text, since the user is to see exactly
// what was typed and not a number made from it.
TEST(QuantityInput, OnlyAWholeNumberIsAQuantityAndWhatIsNotOneIsToldAsTyped)
{
    // Blanks around a number are ignored, but a point, a sign, a trailing letter or an empty text
    // gives no quantity at all. 1990 and "19.90" stand side by side in the table because dropping
    // the point would turn the second into the first, a hundred times what was meant.
    const struct {
        std::string_view typed;
        std::optional<std::int64_t> quantity;
    } cases[] = {{"1990", 1990},          {" 300 ", 300},          {"0", 0},
                 {"19.90", std::nullopt}, {"3.800", std::nullopt}, {"12.", std::nullopt},
                 {"-5", std::nullopt},    {"12a", std::nullopt},   {"", std::nullopt}};
    for (const auto& [typed, quantity] : cases)
        EXPECT_EQ(ParseQuantity(typed), quantity) << typed;
    EXPECT_EQ(NotAQuantityText("委托总量", "19.90"), "委托总量只能是整数，“19.90”不是，请修改后再试。");
    EXPECT_TRUE(IsAcceptedNumberText("19.90", 30, 0)) << "a cell of whole numbers keeps what was typed";
}

TEST_F(TradingTestFixture, ATicketsViewLogsTheUsagePointItNamesEachTimeItIsShown)
{
    // Capturing starts before the view exists, so an entry written by its construction would be
    // counted too.
    const auto logged = test::CaptureLogEntries();
    ShownView named({LOG_FROM_FUTURES_TICKET, "股指期货交易", "922600620004"});
    // Shown, hidden and shown again gives two entries: hiding logs nothing, and the second showing
    // is logged like the first.
    named.OnShowWindow(true);
    named.OnShowWindow(false);
    named.OnShowWindow(true);
    ASSERT_EQ(logged->size(), 2u);
    for (const test::LoggedEntry& entry : *logged) {
        EXPECT_EQ(entry.text, "功能点:股指期货交易");
        EXPECT_EQ(entry.source, 5u) << "under the ticket's own module";
    }

    // Empties the capture, so whatever is found below can only come from the unnamed view.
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

    // Bound to the list's control group and to the list itself, whose lines it ticks.
    CheckAllBox box{m_group, *this};
    // Null until OnCreate has added the box; the layout needs it set.
    VQCtrlGroup_Item* boxItem = nullptr;

private:
    // Adds the box before the base class creates the list, so LayOutBands has an item to place
    // however early it is called.
    int OnCreate() override
    {
        boxItem = &box.Add("全选");
        return CVQList_Base::OnCreate();
    }
    void LayOutBands(CDC& dc, CRect& area) override
    {
        // BottomBar cuts its strip off the area, and the rows get what is left.
        CRect bar = BottomBar(dc, area);
        PlaceFromLeft(bar, {{10, boxItem, 80, BarItem::FixedWidth}});
    }
};

TEST_F(TradingTestFixture, AListsQuoteSubscriptionReachesTheFeedAsItGrowsAndEndsThere)
{
    test::FeedSubscriptions feed(quotes.service, MarketBit(Market::SH) | MarketBit(Market::SZ));
    {
        // The inner scope ends the subscription before the last check, which looks at what its
        // destructor has told the feed.
        QuoteSubscription subscription;
        subscription.Add(std::vector<SecurityKey>{{.market = "SH", .code = "600000"}});
        // Has to hold before the second Add, or that call would not be an addition to a
        // subscription already running.
        ASSERT_TRUE(feed.Pushes("600000"));
        subscription.Add(std::vector<SecurityKey>{{.market = "SZ", .code = "000001"}});
        EXPECT_TRUE(feed.Pushes("000001")) << "a code added to a list that is pushed already";
        EXPECT_TRUE(feed.Pushes("600000"));
    }
    // Nothing may stay open for either market once the only subscription is gone.
    EXPECT_TRUE(feed.open.empty()) << "the list's end reaches the feed";
}

TEST_F(TradingTestFixture, TheCheckAllBoxTicksEveryLineAndShowsItUntilCleared)
{
    CheckedList list;
    list.Create({}, &Host(), 1, {0, 0, 400, 200});
    // The records are empty, but there are three of them, so the line numbers 0 to 2 are all that
    // the checks need.
    list.SetListData(std::vector<tagAns_Fun1025>(3));
    list.Show();
    Pump();
    const std::vector<int> every{0, 1, 2};

    ClickText(list, "全选");
    EXPECT_EQ(list.GetCheckedRecords(), every);
    ClickText(list, "全选");
    EXPECT_TRUE(list.GetCheckedRecords().empty()) << "a ticked box unticks them all";

    // Ticks box and lines from code instead of by a click, leaving the same state as the first
    // click did.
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
    // One column is enough, as the test aims at places in the list and never at its texts.
    DeletableList()
    {
        SetHeadDef(std::vector<ListColumn<tagAns_Fun1025>>{{"合同号", 72, &tagAns_Fun1025::szContractNo}});
    }

    // Read at each right click, so the test can change it between clicks on the same list.
    bool deletable = true;
    int removed = 0;

private:
    void OnRButtonUp(UINT flags, CPoint point) override
    {
        CVQList_Base::OnRButtonUp(flags, point);
        // The base class handles the click first. The callback only counts, which leaves the rows
        // in place for the next click.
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
    // The second point lies 10 pixels above the lower edge of a window 200 high, within the bottom
    // bar. The two assertions after it make sure that the points fall on different sides of the
    // list's edge.
    const CPoint row = list.GetListRect().CenterPoint(), bar{200, 190};
    ASSERT_TRUE(list.GetListRect().PtInRect(row));
    ASSERT_FALSE(list.GetListRect().PtInRect(bar));

    ChooseMenu("删除");
    RightClick(list, row);
    EXPECT_EQ(list.removed, 1);
    // From here on the menu may not appear at all, and the unchanged count shows that nothing was
    // deleted.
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
    // 123456 yuan is 12.3456 ten-thousands and rounds to 12.35. The sign depends on the rounded
    // figure: -49 is -0.0049 and shows as 0.00 with no minus, while -60 is -0.006 and shows as
    // -0.01.
    const std::pair<double, std::string_view> cases[] = {
        {123456, "12.35万"}, {-123456, "-12.35万"}, {0, "0.00万"}, {-3.2, "0.00万"}, {-49, "0.00万"}, {-60, "-0.01万"},
    };
    for (const auto& [yuan, shown] : cases)
        EXPECT_EQ(TenThousandYuan(yuan), shown) << yuan;
}

TEST(QuantityStep, GrowsWithTheQuantity)
{
    // The step changes at 1000 and depends on the direction there: up from 1000 goes to 2000, but
    // down goes to 900, since a step of 1000 would fall straight to nothing. From 1500 the step
    // down is 1000 again.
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
    // The whole face is 66 high and ends 5 above the pane's bottom. Here that would put its top at
    // 119 - 66 = 53, over controls that end at 68, so the top moves to 68 + 3 = 71 and the button
    // shrinks to 48.
    EXPECT_EQ(OrderButtonPlace({0, 0, 600, 124}, 68), CRect(447, 71, 590, 119));
    // The same rule in a pane that does not start at zero: the bottom is 240 - 5 = 235, a whole
    // face would begin at 169, and the controls end at 179, so the top is 182.
    EXPECT_EQ(OrderButtonPlace({0, 100, 600, 240}, 179), CRect(447, 182, 590, 235));
}

TEST_F(TicketOrders, OfSeveralOrdersThoseLeftOutAreToldAndOneAloneKeepsItsMessage)
{
    // The account used here has no shareholder account for Shenzhen, so an order for 000001 is
    // left out while one for 600000 can go.
    ACCTINFO& shanghaiOnly = *AccountsOf(ACCT_TYPE_STOCK).back();
    // The login comes before the registry is set up, so the ticket finds the account already
    // connected.
    ASSERT_TRUE(LogIn(shanghaiOnly));
    TicketAccount account(ACCT_TYPE_STOCK);
    account.Registry().Init(&Host(), ACCT_TYPE_STOCK);
    account.Registry().InitUserInfo();
    Pump();
    // Copied while the account is connected; the sends after the logout use this same number.
    const int link = shanghaiOnly.nLinkId;
    const TRADEPARAM shanghai = StockOrderParam{"600000", "SH", "", 100, 99000, SIDE_BUY};
    const TRADEPARAM shenzhen = StockOrderParam{"000001", "SZ", "", 100, 200000, SIDE_BUY};
    test::NoticeWindow sender;
    struct Case {
        std::vector<TRADEPARAM> orders;
        bool sent;
        std::string_view told;
    };
    // The first case sends one order and names the other. In the second nothing is left to send,
    // and each order gets its own line even though both are alike. A single order gets the general
    // sentence instead of a list.
    const Case cases[] = {
        {{shanghai, shenzhen}, true, "1笔委托未发送：\n000001 无该市场股东账户"},
        {{shenzhen, shenzhen}, false, "委托未能发出：\n000001 无该市场股东账户\n000001 无该市场股东账户"},
        {{shenzhen}, false, "委托未能发出：账户未连接，或不能交易该证券。"},
    };
    for (const Case& each : cases) {
        // Counted before the send, so that one box per send can be checked: two orders left out
        // share a single message.
        const std::size_t boxes = Boxes().size();
        EXPECT_EQ(account.Send(link, FUN_STOCK_ORDER, each.orders, sender), each.sent) << each.told;
        ASSERT_EQ(Boxes().size(), boxes + 1) << each.told;
        EXPECT_EQ(Boxes().back().text, each.told);
    }
    // Of the five orders in the three cases only the first case's Shanghai order got through.
    EXPECT_EQ(broker->Reports(shanghaiOnly.szAcctNo).size(), 1u);

    // Logged out while the question was open: the ticket's link goes nowhere, and the account is named.
    TakeRequests();
    // The earlier requests have just been taken out, so the search after the loop sees only what
    // is sent from here on.
    LogOut(shanghaiOnly);
    // Tried with one order and with two, because the lost connection concerns the account: the
    // message is the same for both and lists no orders.
    for (const std::vector<TRADEPARAM>& orders : {std::vector{shanghai}, std::vector{shanghai, shanghai}}) {
        EXPECT_FALSE(account.Send(link, FUN_STOCK_ORDER, orders, sender));
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, "委托未能发出：账号88010003未连接。") << orders.size();
    }
    EXPECT_TRUE(std::ranges::none_of(TakeRequests(), [](const Request& request) {
        return request.function == FUN_STOCK_ORDER;
    })) << "nothing reached the broker";

    // The same once the ticket has heard the logout, which takes the link's managers away.
    const ACCTLINKINFO gone{link, ACCT_TYPE_STOCK};
    account.Registry().OnLinkEvent(LINK_EVENT_LOGOUT, reinterpret_cast<LPARAM>(&gone));
    Pump();
    // The link can no longer be looked up through its managers, yet the message still has to name
    // the account.
    EXPECT_FALSE(account.Send(link, FUN_STOCK_ORDER, shanghai, sender));
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "委托未能发出：账号88010003未连接。");
}

}  // namespace
}  // namespace tt::trading
