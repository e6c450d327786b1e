// Basket orders through the real plug-ins: a user's 50-member basket bought in one step, its legs followed to their
// fills, and the order back after a restart; a basket larger than the account's funds, whose refused legs are
// reported, whose working legs are chased and cancelled, and whose rest is ordered again.

#include "trading/baskets/basketorders/api/BasketOrders.h"
#include "base/Format.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/ListCtrl.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/ui/DC.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/AskBroker.h"
#include "support/terminal/DropDowns.h"
#include "support/terminal/HeldShares.h"
#include "support/terminal/LiveTerminal.h"
#include "support/terminal/UserBaskets.h"
#include "trading/baskets/basketstore/api/Baskets.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/LegChecks.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gmock/gmock.h>

namespace tt::trading {
namespace {

constexpr std::string_view kBasket = "五十只组合";

class BasketOrders : public test::UiTest {
protected:
    /// Confirms the purchase in its dialog and checks the box that tells the user of the legs that did not go.
    void ConfirmBuyingAndExpectTold(CWnd& confirmation, std::string_view told)
    {
        const std::size_t boxes = Boxes().size();
        ClickText(confirmation, "确认买入");
        ASSERT_TRUE(WaitUntil([&] { return Boxes().size() > boxes; }, 10000)) << "the user is told";
        EXPECT_EQ(Boxes()[boxes].text, told);
    }

    /// A user's quantity basket of 50 listed stocks, 200 shares each.
    void StoreBasket()
    {
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }, 20000));
        std::vector<baskets::VQCOMBDETAIL> members;
        for (int n = 0; n < 1000 && members.size() < 50; ++n) {
            baskets::VQCOMBDETAIL member;
            const bool shanghai = n % 2 == 0;
            member.code = shanghai ? std::to_string(600000 + n / 2) : Format("%06d", 1 + n / 2);
            member.market = shanghai ? "SH" : "SZ";
            member.quantity = 200;
            if (quotes::GetQuoteByCode(member.code.view(), member.market.view()))
                members.push_back(member);
        }
        ASSERT_EQ(members.size(), 50u);
        for (const baskets::VQCOMBDETAIL& member : members)
            m_members.emplace_back(member.code.str(), member.market.str());
        test::StoreUserBasket(20260301093000, kBasket, members);
    }

    CVQView& OpenView()
    {
        CVQView& view = *ActiveVQView(basketorders::kViewId);
        EXPECT_TRUE(WaitUntil([&] { return Shows(view, kBasket); }, 20000)) << "the user's basket is listed";
        return view;
    }

    /// Clicks the shown text that is exactly `text` but for blanks around it, where others contain it ("撤单" beside
    /// "撤单补单").
    /// A basket that costs more than the account holds, which the order window asks about first.
    static constexpr bool BeyondFunds = true;
    /// The lowest one where the order list's heads show the same text as a tab's button.
    static constexpr bool Lowest = true;
    void ClickExactly(const CWnd& window, std::string_view text, bool lowest = false)
    {
        std::optional<test::ShownText> found;
        for (const test::ShownText& shown : Texts(window))
            if (Trimmed(shown.text) == text && (!found || (lowest && shown.rect.top > found->rect.top)))
                found = shown;
        if (found)
            Click(window, found->rect.CenterPoint());
        else
            ADD_FAILURE() << "not shown: " << text;
    }

    /// Clicks the lowest of the shown texts that contain `text`: the detail tabs lie under the order list.
    void ClickLowest(const CWnd& window, std::string_view text)
    {
        std::optional<test::ShownText> lowest;
        for (const test::ShownText& shown : Texts(window))
            if (shown.text.find(text) != std::string::npos && (!lowest || shown.rect.top > lowest->rect.top))
                lowest = shown;
        ASSERT_TRUE(lowest) << "not shown: " << text;
        Click(window, lowest->rect.CenterPoint());
    }

    /// Whether two texts show on one line of the window, as an order's batch number and its state.
    bool OnOneLine(const CWnd& window, std::string_view one, std::string_view other)
    {
        const std::vector<test::ShownText> texts = Texts(window);
        return std::ranges::any_of(texts, [&](const test::ShownText& first) {
            return first.text == one && std::ranges::any_of(texts, [&](const test::ShownText& second) {
                       return second.text == other && std::abs(second.rect.top - first.rect.top) <= 2;
                   });
        });
    }

    /// The group code of orders that the broker did not have before.
    std::string NewGroup(const std::vector<tagAns_Fun1024>& before)
    {
        for (const tagAns_Fun1024& order : test::AskBroker<tagAns_Fun1024>(*this)) {
            const std::string group(order.szOrderGroup.view().substr(0, 7));
            if (std::ranges::none_of(before,
                                     [&](const auto& old) { return old.szOrderGroup.view().starts_with(group); }))
                return group;
        }
        return {};
    }

    /// The list among the window's children that shows the text.
    const CVQListCtrl* LegsShowing(const CWnd& window, std::string_view text)
    {
        for (const CWnd* child : window.GetChildren()) {
            const auto* list = dynamic_cast<const CVQListCtrl*>(child);
            if (list && Shows(*list, text))
                return list;
            if (const CVQListCtrl* inside = LegsShowing(*child, text))
                return inside;
        }
        return nullptr;
    }

    static std::string_view Trimmed(std::string_view text)
    {
        const auto first = text.find_first_not_of(' ');
        return first == std::string_view::npos ? std::string_view()
                                               : text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

    /// Orders the basket in units: the order window shows its legs, sends them on "确认买入" and follows them; `then`
    /// acts in the window once they went out.
    void BuyBasket(CVQView& view, std::string_view units, std::function<void(CWnd&)> then = {},
                   bool beyondFunds = false)
    {
        ClickText(view, kBasket);
        ASSERT_TRUE(WaitUntil([&] { return Shows(view, "600000"); })) << "the members are shown as legs";
        const CRect size = FindText(view, "委托数量")->rect;
        DoubleClick(view, {size.right + 30, size.CenterPoint().y});
        Press('A', Modifier::Ctrl);
        Type(std::string(units) + "\t");
        AnswerModal([this, then, beyondFunds](CWnd& window) {
            EXPECT_EQ(window.GetWindowText(), "组合委托");
            EXPECT_TRUE(Shows(window, "600000"));
            EXPECT_TRUE(Shows(window, "50    金额：")) << "every member a ticked leg";
            if (beyondFunds)
                AnswerBox(IDOK);
            const std::size_t boxes = Boxes().size();
            ClickText(window, "确认买入");
            if (beyondFunds) {
                ASSERT_GT(Boxes().size(), boxes);
                EXPECT_EQ(Boxes()[boxes].text.substr(0, Boxes()[boxes].text.find('\n')),
                          "可用资金不足, 是否继续下单？");
            }
            EXPECT_TRUE(WaitUntil([&] { return Shows(window, "正在执行") || Shows(window, "执行完成"); }, 20000))
                << "the window follows the order";
            if (then)
                then(window);
        });
        ClickText(view, "买入组合");
    }

    /// Until the securities have traded: the quotes come again after a restart, one security after another, and a leg
    /// without a price is left out of the order. By default the stored basket's members, else 600000.
    void AwaitTrading(std::vector<std::pair<std::string, std::string>> securities = {})
    {
        if (securities.empty())
            securities = m_members.empty() ? decltype(securities){{"600000", "SH"}} : m_members;
        ASSERT_TRUE(WaitUntil(
            [&] {
                return std::ranges::all_of(securities, [](const auto& security) {
                    const auto quote = quotes::GetQuoteByCode(security.first, security.second);
                    return quote && (*quote)[Field::Last] > 0;
                });
            },
            30000));
    }

    /// The orders of the combination's group that the broker has.
    std::vector<tagAns_Fun1024> GroupOrders(std::string_view group)
    {
        std::vector<tagAns_Fun1024> orders = test::AskBroker<tagAns_Fun1024>(*this);
        std::erase_if(orders,
                      [&](const tagAns_Fun1024& order) { return !order.szOrderGroup.view().starts_with(group); });
        return orders;
    }

    std::vector<std::pair<std::string, std::string>> m_members;  ///< code and market of each stored member
    test::LiveTerminal terminal{
        *this,
        {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "StockTicket", "BasketStore", "BasketOrders"},
         .marketOptions = "--stocks 200 --speed 0.001"}};
};

TEST_F(BasketOrders, ABasketIsBoughtLegByLegAndComesBackAfterARestart)
{
    StoreBasket();
    terminal.Restart();
    CVQView& view = OpenView();
    // Orders are priced from the book: the market has to trade first.
    AwaitTrading();
    // More units than one; each member's 200 shares a unit, in lots.
    BuyBasket(view, "2");

    // The members, with their quantities for the size, go to a sheet file.
    const Path sheet = DataRoot() / "members.xlsx";
    AnswerModal([&](CWnd&) {
        Press('A', Modifier::Ctrl);
        Type(PathText(sheet));
        Press(VK_RETURN);
    });
    ChooseMenu("导出为Excel组合文件");
    RightClick(view, FindText(view, "600000")->rect.CenterPoint());
    std::string head(2, '\0');
    std::ifstream(sheet, std::ios::binary).read(head.data(), 2);
    EXPECT_EQ(head, "PK") << "a spreadsheet file";

    // Every leg went out with the order's batch code, which begins with its group code.
    std::vector<tagAns_Fun1024> orders;
    ASSERT_TRUE(WaitUntil([&] { return (orders = test::AskBroker<tagAns_Fun1024>(*this)).size() >= 45; }, 20000));
    for (const tagAns_Fun1024& order : orders) {
        EXPECT_EQ(order.szOrderGroup.view().substr(0, 7), "00A0000");
        EXPECT_EQ(order.szOrderGroup.size(), 11u);
        EXPECT_GT(int{order.nOrderQty}, 200);
        EXPECT_EQ(order.nOrderQty % 100, 0);
        EXPECT_EQ(int{order.nOrderQty}, int{orders.front().nOrderQty}) << "every member the same";
    }
    ASSERT_TRUE(WaitUntil([&] { return Shows(view, "00A0000"); }, 20000)) << "the combination order is listed";
    ASSERT_TRUE(WaitUntil([&] { return Shows(view, "正在开仓") || Shows(view, "开仓OK(100%)"); }, 20000));
    ASSERT_TRUE(WaitUntil([&] { return !test::AskBroker<tagAns_Fun1027>(*this).empty(); }, 20000)) << "legs fill";

    // The chosen order's own orders, each with the batch code that it went out with.
    ClickText(view, "00A0000");
    ClickLowest(view, "委托明细");
    EXPECT_TRUE(WaitUntil(
        [&] {
            return std::ranges::any_of(Texts(view), [](const test::ShownText& shown) {
                return shown.text.size() == 11 && shown.text.starts_with("00A0000");
            });
        },
        20000))
        << "the orders tab lists the legs' orders";

    terminal.Restart();
    CVQView& again = OpenView();
    EXPECT_TRUE(WaitUntil([&] { return Shows(again, "00A0000"); }, 20000)) << "the order is read back from its folder";
}

TEST_F(BasketOrders, AnOrderWhoseLegsFileIsLostComesBackFromTheOrdersOfTheDay)
{
    StoreBasket();
    terminal.Restart();
    CVQView& view = OpenView();
    AwaitTrading();
    const std::vector<tagAns_Fun1024> earlier = test::AskBroker<tagAns_Fun1024>(*this);
    BuyBasket(view, "1");
    std::string group;
    ASSERT_TRUE(WaitUntil([&] { return !(group = NewGroup(earlier)).empty(); }, 20000));
    ASSERT_TRUE(WaitUntil([&] { return OnOneLine(view, group, "开仓OK(100%)"); }, 30000)) << "every leg filled";

    // As a program ended between the head and the legs would have left its folder.
    const Path orders = DataRoot() / "userdata" / "BasketOrders" / "CombInfo";
    Path legs;
    terminal.Restart([&] {
        for (const auto& folder : std::filesystem::directory_iterator(orders))
            if (std::filesystem::remove(folder.path() / "BasketOrders.Detail"))
                legs = folder.path() / "BasketOrders.Detail";
    });
    ASSERT_FALSE(legs.empty());
    CVQView& again = OpenView();
    EXPECT_TRUE(WaitUntil([&] { return OnOneLine(again, group, "开仓OK(100%)"); }, 30000))
        << "its legs made again from the orders of its group, with their fills";
    EXPECT_TRUE(std::filesystem::exists(legs)) << "and written";
}

TEST_F(BasketOrders, HalfOfAFilledOrderIsClosedFromTheOrderWindow)
{
    StoreBasket();
    // The account holds the members from before the day, so that what is bought today can be closed today.
    auto held = std::make_shared<test::HeldShares>();
    for (const auto& [code, market] : m_members)
        ASSERT_TRUE(held->Add(code)) << code;
    terminal.Restart([&] { held->DeliverTo("88010001", 10000); });
    CVQView& view = OpenView();
    AwaitTrading();
    const std::vector<tagAns_Fun1024> earlier = test::AskBroker<tagAns_Fun1024>(*this);
    BuyBasket(view, "2");
    std::string group;
    ASSERT_TRUE(WaitUntil([&] { return !(group = NewGroup(earlier)).empty(); }, 20000));
    ASSERT_TRUE(WaitUntil([&] { return OnOneLine(view, group, "开仓OK(100%)"); }, 30000)) << "every leg filled";

    const std::size_t opening = GroupOrders(group).size();
    AnswerModal([&](CWnd& window) {
        EXPECT_TRUE(Shows(window, "确认平仓"));
        CComboBox* part = test::ListShowing(window, "全部");
        ASSERT_TRUE(part);
        part->SetFocus();
        Press(VK_DOWN);
        ASSERT_EQ(part->GetLBText(part->GetCurSel()), "1/2");
        ClickText(window, "确认平仓");
        EXPECT_TRUE(WaitUntil([&] { return Shows(window, "执行完成(100%)"); }, 30000));
    });
    ChooseMenu("组合平仓");
    RightClick(view, FindText(view, group)->rect.CenterPoint());
    std::vector<tagAns_Fun1024> orders = GroupOrders(group);
    ASSERT_GT(orders.size(), opening);
    for (const tagAns_Fun1024& sale : orders | std::views::drop(opening))
        EXPECT_EQ(int{sale.nOrderQty}, 200) << "half of the 400 each leg bought";
    EXPECT_TRUE(WaitUntil([&] { return OnOneLine(view, group, "正在平仓(50%)"); }, 20000));

    // The rest closes the order.
    AnswerModal([&](CWnd& window) {
        ClickText(window, "确认平仓");
        EXPECT_TRUE(WaitUntil([&] { return Shows(window, "执行完成(100%)"); }, 30000));
    });
    ChooseMenu("组合平仓");
    RightClick(view, FindText(view, group)->rect.CenterPoint());
    EXPECT_TRUE(WaitUntil([&] { return OnOneLine(view, group, "平仓OK(100%)"); }, 20000));
}

TEST_F(BasketOrders, PlusOpensThreeMoreViewsAndRefusesAFifth)
{
    CVQView* view = ActiveVQView(basketorders::kViewId);
    ASSERT_TRUE(view);
    ASSERT_TRUE(WaitUntil([&] { return Shows(*view, "+"); }));
    for (int id = basketorders::kFirstFurtherViewId; id <= basketorders::kLastFurtherViewId; ++id) {
        AnswerBox(IDOK);
        ClickExactly(*view, "+");
        ASSERT_TRUE(WaitUntil([&] { return FindVQView(id) != nullptr; })) << id;
        view = FindVQView(id);
        ASSERT_TRUE(WaitUntil([&] { return Shows(*view, "+"); }));
    }
    AnswerBox(IDOK);
    ClickExactly(*view, "+");
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "最多只能开4个组合交易窗口！");
}

TEST_F(BasketOrders, EveryViewClosesWithTheLastStockOrCreditAccount)
{
    const WndRef<CVQView> main = ActiveVQView(basketorders::kViewId);
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitUntil([&] { return Shows(*main, "+"); }));
    AnswerBox(IDOK);
    ClickExactly(*main, "+");
    ASSERT_TRUE(WaitUntil([&] { return FindVQView(basketorders::kFirstFurtherViewId) != nullptr; }));
    const WndRef<CVQView> further = FindVQView(basketorders::kFirstFurtherViewId);
    std::vector<ACCTINFO> logged;
    for (const ACCTINFO& account : GetStartPageAccounts())
        if ((account.nAcctType == ACCT_TYPE_STOCK || account.nAcctType == ACCT_TYPE_CREDIT) && account.nLinkId >= 0)
            logged.push_back(account);
    ASSERT_GE(logged.size(), 2u) << "a stock and a credit account";
    for (std::size_t i = 0; i < logged.size(); ++i) {
        CVQView& home = *ActiveVQView(kStudioViewId);
        Pump();
        ClickText(home, logged[i].szAcctNo.view());
        ClickText(home, "注销");
        Pump();
        if (i + 1 < logged.size()) {
            EXPECT_TRUE(main && further) << "an account is left: " << logged[i].szAcctNo.view();
        }
    }
    EXPECT_TRUE(WaitUntil([&] { return !main && !further; })) << "both views closed";
}

TEST_F(BasketOrders, EachViewTradesTheAccountThatItChose)
{
    CVQView* first = ActiveVQView(basketorders::kViewId);
    ASSERT_TRUE(first);
    ASSERT_TRUE(WaitUntil([&] { return test::ListShowing(*first, "88010001") != nullptr; }));
    CComboBox* list = test::ListShowing(*first, "88010001");
    ASSERT_GE(list->GetCount(), 2);
    ASSERT_EQ(list->GetLBText(1), "88010002");
    list->SetFocus();
    Press(VK_DOWN);
    ASSERT_TRUE(WaitUntil([&] { return test::ListShowing(*first, "88010002") != nullptr; }));

    // A further view starts on the account in use, and chooses another.
    AnswerBox(IDOK);
    ClickExactly(*first, "+");
    ASSERT_TRUE(WaitUntil([&] { return FindVQView(basketorders::kFirstFurtherViewId) != nullptr; }));
    CVQView* second = FindVQView(basketorders::kFirstFurtherViewId);
    ASSERT_TRUE(WaitUntil([&] { return test::ListShowing(*second, "88010002") != nullptr; }));
    test::ListShowing(*second, "88010002")->SetFocus();
    Press(VK_UP);
    ASSERT_TRUE(WaitUntil([&] { return test::ListShowing(*second, "88010001") != nullptr; }));

    // Back in the first view, its own account is the one in use again.
    ActiveVQView(basketorders::kViewId);
    EXPECT_TRUE(WaitUntil([&] { return test::ListShowing(*first, "88010002") != nullptr; }));
    ActiveVQView(basketorders::kFirstFurtherViewId);
    EXPECT_TRUE(WaitUntil([&] { return test::ListShowing(*second, "88010001") != nullptr; }));
}

TEST_F(BasketOrders, AClickInAViewTradesItsAccountWhateverTheViewChosenLastChose)
{
    StoreBasket();
    terminal.Restart();
    CVQView& first = OpenView();
    AwaitTrading();
    AnswerBox(IDOK);
    ClickExactly(first, "+");
    ASSERT_TRUE(WaitUntil([&] { return FindVQView(basketorders::kFirstFurtherViewId) != nullptr; }));
    CVQView* second = FindVQView(basketorders::kFirstFurtherViewId);
    ASSERT_TRUE(WaitUntil([&] { return test::ListShowing(*second, "88010001") != nullptr; }));
    test::ListShowing(*second, "88010001")->SetFocus();
    Press(VK_DOWN);
    ASSERT_TRUE(WaitUntil([&] { return test::ListShowing(*second, "88010002") != nullptr; }));

    // Both views stay open side by side: the user clicks in the first, which is not activated anew.
    ASSERT_TRUE(test::ListShowing(first, "88010001"));
    ClickText(first, kBasket);
    ASSERT_TRUE(WaitUntil([&] { return Shows(first, "600000"); }));
    AnswerModal([&](CWnd& window) {
        EXPECT_TRUE(Shows(window, "88010001"));
        EXPECT_FALSE(Shows(window, "88010002"));
    });
    ClickText(first, "买入组合");
}

TEST_F(BasketOrders, TheSideBarFoldsToAColumnAndOpensAgain)
{
    CVQView* view = ActiveVQView(basketorders::kViewId);
    ASSERT_TRUE(view);
    ASSERT_TRUE(WaitUntil([&] { return Shows(*view, "<<"); }));
    const CWnd* bar = view->GetVQWnd(1);
    ASSERT_TRUE(bar);
    const int open = bar->GetClientRect().Width();
    ClickExactly(*view, "<<");
    EXPECT_LE(bar->GetClientRect().Width(), 40);
    EXPECT_FALSE(Shows(*view, "+ 新建组合")) << "the list is folded away";
    ClickExactly(*view, ">>");
    EXPECT_GT(bar->GetClientRect().Width(), 200);
    EXPECT_GE(bar->GetClientRect().Width(), open * 9 / 10);
    EXPECT_TRUE(Shows(*view, "+ 新建组合"));
}

TEST_F(BasketOrders, TheSideBarShowsTheBasketsValuesWholeAndTheOrderListItsBatchNumbers)
{
    CVQView* view = ActiveVQView(basketorders::kViewId);
    ASSERT_TRUE(view);
    ASSERT_TRUE(WaitUntil([&] { return Shows(*view, "市值(万)"); }));
    // Shown as wide as its text is in the head font: neither cut short nor cut off at the list's edge.
    const auto whole = [this](const CWnd& window, std::string_view head) {
        const CVQListCtrl* list = LegsShowing(window, head);
        const auto shown = list ? FindText(*list, head) : std::nullopt;
        return shown && shown->text == head && shown->rect.Width() >= list->m_listFont.head.Font().TextWidth(head);
    };
    const CWnd* bar = view->GetVQWnd(1);
    const CWnd* orders = view->GetVQWnd(3);
    ASSERT_TRUE(bar && orders);
    for (const std::string_view head : {"组合名称", "样本", "市值(万)"})
        EXPECT_TRUE(whole(*bar, head)) << head;
    EXPECT_THAT(CutTexts(*bar), testing::IsEmpty());
    for (const std::string_view head : {"状态", "组合名称", "资金账号", "批号"})
        EXPECT_TRUE(whole(*orders, head)) << head;
}

TEST_F(BasketOrders, RefusedLegsAreReportedWorkingOnesChasedAndCancelledAndTheRestReordered)
{
    StoreBasket();
    terminal.Restart();
    CVQView& view = OpenView();
    AwaitTrading();
    // A hundred units cost more than the account holds: the legs that come last are refused for want of funds.
    const std::vector<tagAns_Fun1024> earlier = test::AskBroker<tagAns_Fun1024>(*this);
    // Some legs are refused, so the order is never complete: leaving the window asks first.
    BuyBasket(
        view, "100",
        [this](CWnd& window) {
            ASSERT_TRUE(WaitUntil([&] { return Shows(window, "错误"); }, 20000));
            AnswerBox(IDCANCEL);
            ClickExactly(window, "返回");
            ASSERT_FALSE(Boxes().empty());
            EXPECT_EQ(Boxes().back().text.substr(0, Boxes().back().text.find('\n')), "组合单未完全成交，是否返回？");
            EXPECT_TRUE(window.IsWindowVisible()) << "Cancel keeps the window";
            AnswerBox(IDOK);
            ClickExactly(window, "返回");
        },
        BeyondFunds);
    std::string group;
    ASSERT_TRUE(WaitUntil([&] { return !(group = NewGroup(earlier)).empty(); }, 20000)) << [&] {
        std::string told;
        for (const auto& box : Boxes())
            told += box.text + "|";
        return told;
    }();
    ASSERT_TRUE(WaitUntil([&] { return Shows(view, group); }, 20000)) << "the combination order is listed";
    ClickText(view, group);
    // The last legs met an account without funds; the list is scrolled to them.
    ASSERT_TRUE(WaitUntil([&] { return Shows(view, "开仓OK(100%)"); }, 20000));
    ClickLowest(view, "开仓OK(100%)");
    Press(VK_END);
    ASSERT_TRUE(WaitUntil([&] { return Shows(view, "错误"); }, 20000)) << "a refused leg is reported in its tab";
    const std::size_t firstWave = GroupOrders(group).size();
    ASSERT_GT(firstWave, 0u);

    // Large orders take the book in parts: "追补" cancels what works and orders it again at the chase prices. The legs
    // refused for want of funds, which the account still lacks, stay back and are named with their reason.
    ASSERT_TRUE(WaitUntil([&] { return !test::AskBroker<tagAns_Fun1025>(*this).empty(); }, 20000));
    AnswerModal([&](CWnd& dialog) { ClickText(dialog, "确认追单补单"); });
    AnswerBox(IDOK);
    const std::size_t boxes = Boxes().size();
    ChooseMenu("追补");
    RightClick(view, FindText(view, group)->rect.CenterPoint());
    ASSERT_GT(Boxes().size(), boxes);
    const std::string told = Boxes().back().text;
    EXPECT_NE(told.find(kRefusedOrders), std::string::npos) << told;
    EXPECT_NE(told.find("可用资金不足"), std::string::npos) << told;
    int chased = 0;
    ASSERT_EQ(std::sscanf(told.c_str(), "已追单%d笔", &chased), 1) << told;
    ASSERT_TRUE(WaitUntil([&] { return GroupOrders(group).size() >= firstWave + chased; }, 20000))
        << "the chase ordered again what worked, in a new batch of the group";

    // What still works is cancelled from the working orders tab.
    ClickText(view, "可撤单");
    ASSERT_TRUE(WaitUntil([&] { return Shows(view, "已报") || Shows(view, "部成"); }, 20000));
    // The chase's own orders come one by one: all that works is listed before it is ticked.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return std::ranges::all_of(test::AskBroker<tagAns_Fun1025>(*this), [&](const tagAns_Fun1025& working) {
                return Shows(view, working.szContractNo.view());
            });
        },
        20000));
    ClickText(view, "全选");
    AnswerBox(IDOK);
    ClickExactly(view, "撤单", Lowest);
    ASSERT_TRUE(WaitUntil([&] { return test::AskBroker<tagAns_Fun1025>(*this).empty(); }, 30000))
        << "no order of the combination works any more";

    // "补单" orders what the legs lack, in one more batch of the group.
    const std::vector<tagAns_Fun1024> before = GroupOrders(group);
    ClickText(view, "组合持仓");
    AnswerModal([&](CWnd& window) {
        EXPECT_TRUE(Shows(window, "未完成金额"));
        EXPECT_TRUE(Shows(window, group));
        EXPECT_TRUE(Shows(window, "正在执行")) << "the order's progress shows from the start";
        // What the legs lack is more than the account still holds.
        AnswerBox(IDOK);
        ClickText(window, "确认补单");
        EXPECT_EQ(Boxes().back().text.substr(0, Boxes().back().text.find('\n')), "可用资金不足, 是否继续下单？");
        EXPECT_TRUE(WaitUntil([&] { return GroupOrders(group).size() > before.size(); }, 20000));
    });
    ClickExactly(view, "补单");
    std::vector<tagAns_Fun1024> after;
    ASSERT_TRUE(WaitUntil([&] { return (after = GroupOrders(group)).size() > before.size(); }, 20000));
    // The re-order goes out in a batch that no earlier order had.
    const auto isNew = [&](const tagAns_Fun1024& order) {
        return std::ranges::none_of(before, [&](const auto& old) { return old.szContractNo == order.szContractNo; });
    };
    const auto ownBatch = [&](const tagAns_Fun1024& order) {
        const std::string_view batch = order.szOrderGroup.view();
        return batch.size() == 11 &&
               std::ranges::none_of(before, [&](const auto& old) { return old.szOrderGroup.view() == batch; });
    };
    EXPECT_TRUE(std::ranges::any_of(after | std::views::filter(isNew), ownBatch)) << "a batch code of its own";
}

TEST_F(BasketOrders, AMemberWithoutAQuoteIsToldAsNotSentWhileTheOthersGo)
{
    constexpr std::string_view kUnquoted = "未报价组合";
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }, 20000));
    // The market lists no 609999: its leg has no price to go at.
    ASSERT_FALSE(quotes::GetQuoteByCode("609999", "SH"));
    std::vector<baskets::VQCOMBDETAIL> members;
    for (const std::string_view code : {"600000", "609999"}) {
        baskets::VQCOMBDETAIL& member = members.emplace_back();
        member.code = code;
        member.market = "SH";
        member.quantity = 200;
    }
    test::StoreUserBasket(20260301094500, kUnquoted, members);
    terminal.Restart();
    CVQView& view = *ActiveVQView(basketorders::kViewId);
    ASSERT_TRUE(WaitUntil([&] { return Shows(view, kUnquoted); }, 20000));
    AwaitTrading();
    ClickText(view, kUnquoted);
    ASSERT_TRUE(WaitUntil([&] { return Shows(view, "609999"); })) << "the members are shown as legs";

    AnswerModal([&](CWnd& window) { ConfirmBuyingAndExpectTold(window, "1只成份股没有委托价格，委托未发送：609999"); });
    ClickText(view, "买入组合");
    std::vector<tagAns_Fun1024> orders;
    ASSERT_TRUE(WaitUntil([&] { return !(orders = test::AskBroker<tagAns_Fun1024>(*this)).empty(); }, 20000));
    ASSERT_EQ(orders.size(), 1u) << "the priced leg went, alone";
    EXPECT_EQ(orders[0].szCode.view(), "600000");
}

TEST_F(BasketOrders, ALegOfAMarketThatTheAccountLacksShowsRefusedWithItsReasonAndTheOthersGo)
{
    constexpr std::string_view kBothMarkets = "沪深组合";
    constexpr std::string_view kShanghaiOnly = "88010003";  // has no shareholder account in Shenzhen
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("000001", "SZ").has_value(); }, 20000));
    ASSERT_TRUE(quotes::GetQuoteByCode("600001", "SH"));
    std::vector<baskets::VQCOMBDETAIL> members;
    for (const auto& [code, market] :
         {std::pair("600000", "SH"), std::pair("000001", "SZ"), std::pair("600001", "SH")}) {
        baskets::VQCOMBDETAIL& member = members.emplace_back();
        member.code = code;
        member.market = market;
        member.quantity = 200;
    }
    test::StoreUserBasket(20260301095000, kBothMarkets, members);
    terminal.Restart();
    CVQView& view = *ActiveVQView(basketorders::kViewId);
    ASSERT_TRUE(WaitUntil([&] { return Shows(view, kBothMarkets); }, 20000));
    ASSERT_TRUE(WaitUntil([&] { return test::ListShowing(view, "88010001") != nullptr; }));
    CComboBox* accounts = test::ListShowing(view, "88010001");
    int shanghaiOnly = -1;
    for (int i = 0; i < accounts->GetCount(); ++i)
        if (accounts->GetLBText(i) == kShanghaiOnly)
            shanghaiOnly = i;
    ASSERT_GT(shanghaiOnly, 0) << "the account is offered";
    accounts->SetFocus();
    for (int i = 0; i < shanghaiOnly; ++i)
        Press(VK_DOWN);
    ASSERT_TRUE(WaitUntil([&] { return test::ListShowing(view, kShanghaiOnly) != nullptr; }));
    AwaitTrading({{"600000", "SH"}, {"000001", "SZ"}, {"600001", "SH"}});
    ClickText(view, kBothMarkets);
    ASSERT_TRUE(WaitUntil([&] { return Shows(view, "000001"); })) << "the members are shown as legs";

    AnswerModal([&](CWnd& window) {
        // The leg is named before anything goes, and the others go once the user agrees.
        AnswerBox(IDOK);
        ConfirmBuyingAndExpectTold(
            window, Format("%s\r\n\r\n000001 ：无该市场股东账户\r\n\r\n%s", kRefusedOrdersLeftOut, kSendTheRest));
        // The window follows the order: the leg that did not go shows as refused, with the reason.
        EXPECT_TRUE(WaitUntil([&] { return Shows(window, "无该市场股东账户"); }, 20000));
        // At the window's first size, without scrolling sideways.
        const CVQListCtrl* legs = LegsShowing(window, "无该市场股东账户");
        ASSERT_TRUE(legs);
        const auto reason = FindText(*legs, "无该市场股东账户");
        ASSERT_TRUE(reason);
        // A text that the edge cuts ends on it.
        EXPECT_LT(reason->rect.right, legs->GetListRect().right);
        EXPECT_TRUE(OnOneLine(window, "000001", "错误"));
        EXPECT_FALSE(OnOneLine(window, "600000", "错误"));
    });
    ClickText(view, "买入组合");

    std::shared_ptr<IBroker> broker;
    GetResourceData(kTradeBrokerResource, TRADEBROKER_GET_BROKER, {}, {}, &broker);
    const auto paper = std::dynamic_pointer_cast<practice::PaperBroker>(broker);
    ASSERT_TRUE(paper);
    std::vector<struExchangeOrderInfo> reports;
    ASSERT_TRUE(WaitUntil([&] { return (reports = paper->Reports(kShanghaiOnly)).size() >= 2; }, 20000));
    std::vector<std::string> sent;
    for (const struExchangeOrderInfo& report : reports)
        sent.push_back(report.szCode.str());
    EXPECT_THAT(sent, testing::UnorderedElementsAre("600000", "600001")) << "the Shanghai legs went, and only they";
}

}  // namespace
}  // namespace tt::trading
