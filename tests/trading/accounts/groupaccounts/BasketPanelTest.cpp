// The basket order panel over accounts of our own: what the ticked orders come to per member and per account, the
// account tab's ticks, the basket menu and the keys of the entry window.

#include "trading/accounts/groupaccounts/BasketPanel.h"
#include "Fixture.h"
#include "support/ui/UiTest.h"

namespace tt::trading::groupaccounts {
namespace {

using testing::FakeAccount;
using testing::Share;

// Overrides the code and the market after Share has filled in the rest, so that one account can
// have orders of several members.
CGroupOrder Member(CAccount& account, std::string_view code, std::string_view market, std::int64_t volume, double price)
{
    CGroupOrder order = Share(account, volume, price);
    order.chCode = code;
    order.chMarket = market;
    return order;
}

TEST(BasketAllocation, SumsTheTickedOrdersByMemberAndByAccountInTheOrderTheAccountsCome)
{
    FakeAccount one{"1001"}, two{"1002"};
    one.funds = FundRow{.dAvailFund = 5000, .dMarketValue = 100, .dTotalAssets = 5100};
    const std::vector<CGroupOrder> orders = {
        Member(two, "600000", "SH", 300, 10), Member(one, "600000", "SH", 200, 10),
        Member(one, "000001", "SZ", 0, 12),   // ticked with nothing to order: its account is ticked, no order counts
        Member(one, "000001", "SH", 100, 5),  // the same code on another market is another member
        Member(two, "000001", "SZ", 400, 12),
    };
    // The flags stand beside the orders by index. Three ticked orders have a volume; the ticked
    // one of 0 is not counted, and the last one is not ticked.
    const auto totals = TotalBasketAllocation(orders, {true, true, true, true, false});
    EXPECT_EQ(totals.orderCount, 3);
    EXPECT_DOUBLE_EQ(totals.amount, 3000 + 2000 + 500);
    ASSERT_EQ(totals.members.size(), 3u);
    // Members are keyed by market and code together; 300 of one account and 200 of the other make
    // 500.
    EXPECT_EQ(totals.members.at("SH600000").volume, 500);
    EXPECT_EQ(totals.members.at("SZ000001").volume, 0) << "the unticked order of 400 adds nothing";
    EXPECT_EQ(totals.members.at("SH000001").volume, 100);
    // Accounts come in the order of their first order, so account two opens the list.
    ASSERT_EQ(totals.accounts.size(), 2u);
    EXPECT_EQ(totals.accounts[0].pAccount, &two);
    EXPECT_DOUBLE_EQ(totals.accounts[0].dOrderAmount, 3000);
    EXPECT_EQ(totals.accounts[1].chAccountID.view(), "1001");
    EXPECT_TRUE(totals.accounts[1].checked);
    EXPECT_DOUBLE_EQ(totals.accounts[1].dOrderAmount, 2500);
    EXPECT_DOUBLE_EQ(totals.accounts[1].dAvailFund, 5000);
    EXPECT_EQ(totals.accounts[1].szAcctName.view(), "户1001");

    const auto none = TotalBasketAllocation(orders, {false, false, false, false, false});
    ASSERT_EQ(none.accounts.size(), 2u) << "an account without a ticked order keeps its row";
    EXPECT_FALSE(none.accounts[0].checked);
    EXPECT_EQ(none.accounts[0].dOrderAmount, 0);
}

// Puts the member list and the order pane on one host window and adds two accounts. The pane
// writes the ordered volumes back into the member list, so a test can read there what the ticks in
// the pane come to.
class BasketPanelTest : public testing::BatchFixture, public test::UiDriver {
protected:
    BasketPanelTest()
    {
        EXPECT_TRUE(members.Create({}, &Host(), 1, {0, 0, 600, 200}));
        members.Show();
        EXPECT_TRUE(pane->Create({}, &Host(), 2, {0, 200, 900, 500}));
        pane->Show();
        ComponentEntry member;
        member.code = "600000";
        member.market = "SH";
        member.quantity = 100;
        members.ShowMembers({member}, BASKET_QUANTITY);
    }

    CVQList_Combination members;
    OwnedWnd<CVQWnd_AllocCombination> pane = MakeWnd<CVQWnd_AllocCombination>(members);
    FakeAccount one{m_accounts, "1001"};
    FakeAccount two{m_accounts, "1002"};
};

TEST_F(BasketPanelTest, UntickingAnAccountUnticksItsOrdersAndTheTotalsFollow)
{
    CVQList_CombinationAllocOrder& orders = pane->Orders();
    // 200 and 300 shares at 10.00 make 5,000 yuan, which the status line shows in units of ten
    // thousand as 0.50.
    orders.SetAllocResult('B', {Share(one, 200), Share(two, 300)});
    orders.CheckAll();
    Pump();
    EXPECT_EQ(pane->StatusText(), "委托笔数:2  总金额:0.50万");
    EXPECT_TRUE(Shows(*pane, "(单位：万元)"));
    EXPECT_EQ(members.Rows<ComponentEntry>().front().orderedVolume, 500);

    CVQList_CombinationAllocAccount& accounts = pane->Accounts();
    ASSERT_EQ(accounts.GetRecordCount(), 2);
    EXPECT_EQ(accounts.GetCheckedRecords().size(), 2u);
    pane->ShowTab(0);
    Pump();
    for (const std::string_view text : {"买入", "0.30"}) {
        const auto shown = FindText(accounts, text);
        ASSERT_TRUE(shown) << text;
        EXPECT_EQ(shown->color, TradeColor::Red) << text << ": what the account's row buys";
    }
    // The user unticks the first account's row.
    const CRect box = accounts.GetItemRect(0, accounts.GetListColumnOfHead(0));
    // A click in the box's cell, as a user would make it, runs the whole chain: the row, its
    // orders, the status line and the member list.
    Click(accounts, {box.left + 8, box.CenterPoint().y});
    EXPECT_EQ(orders.GetCheckedRecords().size(), 1u) << "the account's order goes with its row";
    EXPECT_EQ(pane->StatusText(), "委托笔数:1  总金额:0.30万");
    EXPECT_EQ(members.Rows<ComponentEntry>().front().orderedVolume, 300);
    ASSERT_EQ(accounts.GetRecordCount(), 2) << "the row stays, with nothing ordered";
    EXPECT_EQ(accounts.Rows<AllocAccountRow>().front().dOrderAmount, 0);
    // The batch is filled from the ticked orders, so the unticked account gets none.
    EXPECT_EQ(orders.FillBatchOrders().size(), 1u);

    // A new run of the strategy keeps what the user unticked.
    orders.SetAllocResult('B', {Share(one, 100), Share(two, 300)});
    // With the first account ticked the new run would come to 0.40. It stays at 0.30 because the
    // untick outlives the orders it was made on.
    EXPECT_EQ(pane->StatusText(), "委托笔数:1  总金额:0.30万");

    pane->ShowTab(1);
    Pump();
    EXPECT_TRUE(orders.IsWindowVisible());
    EXPECT_FALSE(accounts.IsWindowVisible());
    EXPECT_TRUE(Shows(orders, "目标数量"));
    // A picture is saved only when the environment names a folder for it; otherwise this step is
    // passed over.
    if (const char* shots = std::getenv("GROUPACCOUNTS_SHOTS"))
        SavePng(*pane, std::filesystem::path(shots) / "basket-orders.png");
}

TEST_F(BasketPanelTest, TheMembersBandValuesAHaltedMemberAtItsCloseAndAWeightBasketCountsItsLimits)
{
    ComponentEntry halted, trading;
    halted.code = "600000";
    halted.quantity = 100;
    halted.previousClose = 10;
    halted.lastPrice = 11;
    halted.quoteState = MEMBER_HALTED;
    halted.decimals = 2;
    halted.weight = 0.25;
    trading.code = "600001";
    trading.quantity = 200;
    trading.lastPrice = 5;
    trading.quoteState = MEMBER_LIMIT_DOWN;
    members.ShowMembers({halted, trading}, BASKET_QUANTITY);
    Pump();
    // The halted member counts at its previous close, 100 times 10, the other at its last price,
    // 200 times 5: 2,000 yuan. With the halted member at its last price it would be 2,100, shown
    // as 0.21.
    EXPECT_EQ(members.StatusText(), "组合市值:0.20万 共2只 停牌:1 涨停:0");
    EXPECT_TRUE(Shows(members, "样本数量"));
    EXPECT_TRUE(Shows(members, "11.00")) << "the last price with the member's decimals";
    ASSERT_TRUE(Shows(members, "停牌"));
    EXPECT_EQ(FindText(members, "停牌")->color, TradeColor::Blue) << "halted without a change";
    EXPECT_TRUE(Shows(members, "跌停"));

    // The same rows as a weight basket: the status line drops the market value and adds the count
    // at the lower limit, and the weight of 0.25 shows as a percentage.
    members.ShowMembers({halted, trading}, BASKET_WEIGHT);
    Pump();
    EXPECT_EQ(members.StatusText(), "共2只 停牌:1 涨停:0 跌停:1");
    EXPECT_TRUE(Shows(members, "权重型组合"));
    EXPECT_TRUE(Shows(members, "样本权重"));
    EXPECT_TRUE(Shows(members, "25.00%"));
    EXPECT_FALSE(Shows(members, "样本数量"));
}

// Adds the entry window for buying over the list and the pane of the base fixture, with one system
// basket and two of the user's own.
class BasketEntryTest : public BasketPanelTest {
protected:
    BasketEntryTest()
    {
        EXPECT_TRUE(entry->Create({}, &Host(), 3, {600, 0, 816, 254}));
        entry->Show();
        BasketEntry system{.name = "上证50", .kind = BASKET_QUANTITY, .system = true};
        BasketEntry own{.name = "自选一", .kind = BASKET_WEIGHT};
        BasketEntry other{.name = "自选二", .kind = BASKET_WEIGHT};
        // The loop goes over addresses so that the three baskets themselves get their member; they
        // are handed to the window after that.
        for (BasketEntry* basket : {&system, &own, &other}) {
            ComponentEntry& member = basket->members.emplace_back();
            member.code = "600000";
            member.market = "SH";
            member.quantity = 100;
            member.weight = 1;
        }
        entry->SetBaskets({system, own, other});
        Pump();
    }

    // As a member of the derived class it is built after the list and the pane it works on, and
    // destroyed before them.
    OwnedWnd<CVQWnd_InputCombinationOrder> entry =
        MakeWnd<CVQWnd_InputCombinationOrder>(m_services, 'B', members, *pane);
};

TEST_F(BasketEntryTest, TheBasketMenuChoosesABasketAndRefusesToModifyASystemOne)
{
    CMenu menu = entry->BasketMenu();
    // In these texts a dash stands for a separator and a bar marks an item with a column break.
    // The system basket comes before the user's own.
    std::vector<std::string> texts;
    for (const MenuItem& item : menu.items)
        texts.push_back(item.IsSeparator() ? "-" : item.text + (item.columnBreak ? "|" : ""));
    EXPECT_EQ(texts, (std::vector<std::string>{"新建组合", "修改组合", "-", "上证50", "自选一|", "自选二"}));

    // A click in the basket box opens the menu; the second of the user's baskets is chosen from it.
    ChooseMenu("自选二");
    // The choice is given before this click, because the click is what opens the menu.
    Click(*entry, entry->BasketBox().CenterPoint());
    ASSERT_TRUE(entry->Basket());
    EXPECT_EQ(entry->Basket()->name, "自选二");
    EXPECT_TRUE(Shows(*entry, "自选二"));
    ASSERT_TRUE(entry->Strategy());
    EXPECT_EQ(entry->Strategy()->Name(), "等额买入") << "a weight basket has its own strategies";

    // Index 0 is the system basket, the one that may not be changed.
    entry->ChooseBasket(0);
    entry->OnBasketCommand(2735);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "上证50,是系统组合无法修改!");
}

TEST_F(BasketEntryTest, EnterInTheNumberMovesToTheOrderButtonAndPlacesTheOrder)
{
    // The strategy's number, under the three boxes.
    Click(*entry, {100, 109});
    Type("2");
    // Counted before the key, so that an earlier box cannot pass for the answer to Enter.
    const std::size_t before = Boxes().size();
    Press(VK_RETURN);
    ASSERT_EQ(Boxes().size(), before + 1) << "the order step ran";
    EXPECT_EQ(Boxes().back().text, "没有生成订单") << "no account holds an order here";
}

TEST_F(BasketEntryTest, ThePriceBoxesOutsideTheWalkKeepTheirKeys)
{
    // Finds a box by the text it shows, so both are looked up before a key changes either text.
    // Without a match the pointer is null and the test stops at the check below.
    const auto combo = [&](std::string_view shown) -> CComboBox* {
        for (CWnd* child : entry->GetChildren())
            if (auto* box = dynamic_cast<CComboBox*>(child); box && box->GetWindowText() == shown)
                return box;
        return nullptr;
    };
    CComboBox* price = combo("自动盘口");
    CComboBox* offset = combo("不浮动");
    ASSERT_TRUE(price && offset);
    price->SetFocus();
    Press(VK_DOWN);
    EXPECT_EQ(price->GetWindowText(), "卖⑤") << "Down chooses the next price";
    EXPECT_TRUE(price->HasFocus());
    Press(VK_TAB);
    EXPECT_TRUE(offset->HasFocus()) << "Tab moves on";
    Press(VK_UP);
    EXPECT_EQ(offset->GetWindowText(), "加1单位");
}

}  // namespace
}  // namespace tt::trading::groupaccounts
