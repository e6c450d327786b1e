/*
 * Tests the guide menu's keyboard, mouse and paging against a host that holds a two-level tree.
 * The menu asks the host for the current node and hands it the chosen item; the returned outcome
 * tells whether the host has handled it, the stock grid should open, or nothing follows. Choosing
 * a security reports it to the host and also writes it into the quote given through SetOwners. The
 * fixture therefore sets the owners before it shows and focuses the menu.
 */
#include "charts/analysis/wizard/GuideMenu.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::charts {
namespace {

/// A guide view with a root of six items in three columns, whose fourth opens a node and whose fifth the stocks.
class GuideHost : public CWnd, public GuideMenuHost {
public:
    GuideHost()
    {
        root.title = "引导菜单";
        root.columns = 3;
        for (const auto* text : {"行情", "排行", "走势", "板块", "选择股票", "自选股"})
            root.items.push_back({.action = 0, .text = text});
        child.title = "板块";
        child.downColumns = true;
        child.rowsPerColumn = 2;
        child.columns = 2;
        for (const auto* text : {"一", "二", "三", "四"})
            child.items.push_back({.text = text});
    }
    GuideMenuNode* GetCurrentItem() override { return current; }
    // Null at the root means there is nowhere to go back to, and the current node stays as it was.
    GuideMenuNode* GoToParentItem() override { return current == &child ? (current = &root) : nullptr; }
    // Items are told apart by their text, since their actions do not differ. The current node must
    // already be the child when Done is returned.
    Outcome OnItemSelected(const GuideMenuItem& item) override
    {
        if (item.text == "板块") {
            current = &child;
            return Outcome::Done;
        }
        return item.text == "选择股票" ? Outcome::ShowStocks : Outcome::Nothing;
    }
    void SetStockHQ(const stock_hq& quote) override { shown = quote.code.str(); }
    void RefreshTree() override { ++refreshed; }

    GuideMenuNode root, child;
    GuideMenuNode* current = &root;
    std::string shown;
    int refreshed = 0;
};

class GuideMenu : public test::UiTest {
protected:
    void SetUp() override
    {
        host.Create(&Host(), {0, 0, 1000, 700});
        info.classType = {SystemClassId(1), SystemClassPosition(2), 3, 3, 0};
        menu.Create("引导菜单", &host, 20, {0, 0, 1000, 700});
        menu.SetOwners(&info, &quote);
        menu.Show();
        menu.SetFocus();
        Pump();
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}}};
    GuideHost host;
    winInformation info;
    stock_hq quote;
    // Declared last, so it is destroyed first, while the host, info and quote it was given
    // pointers to still exist.
    CVQWndABCMenu menu;
};

TEST_F(GuideMenu, KeysWalkTheGridAndOpenAndLeaveNodes)
{
    EXPECT_TRUE(Shows(menu, "引导菜单"));
    // Rows of three: right goes from 0 to 1, down adds three and gives 4.
    Press(VK_RIGHT);
    Press(VK_DOWN);
    EXPECT_EQ(menu.Highlighted(), 4);
    Press(VK_UP);
    Press(VK_LEFT);
    // Already at 0 here, so this press must leave the highlight where it is.
    Press(VK_LEFT);
    EXPECT_EQ(menu.Highlighted(), 0);
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_TRUE(Shows(menu, "四"));
    // Down the columns: the last column goes no further right, and down wraps.
    Press(VK_RIGHT);
    Press(VK_RIGHT);
    EXPECT_EQ(menu.Highlighted(), 2);
    Press(VK_DOWN);
    // From 2 the first press gives 3, the last item, and this one returns to 0.
    Press(VK_DOWN);
    EXPECT_EQ(menu.Highlighted(), 0);
    Press(VK_ESCAPE);
    EXPECT_EQ(host.current, &host.root);
    // Leaving the child highlights the item that opened it, not the first one.
    EXPECT_EQ(menu.Highlighted(), 3);
    Press(VK_ESCAPE);
    EXPECT_EQ(host.current, &host.root);
}

TEST_F(GuideMenu, ANodeWithoutColumnsOrRowsIsDrawnAsOneColumn)
{
    host.root.columns = 0;
    host.root.rows = 0;
    menu.Invalidate();
    Pump();
    EXPECT_TRUE(Shows(menu, "自选股"));
    Press(VK_DOWN);
    // With zero columns taken as one, down moves by a single item.
    EXPECT_EQ(menu.Highlighted(), 1);
    EXPECT_EQ(menu.ItemRects()[1].top - menu.ItemRects()[0].top, 45);
}

TEST_F(GuideMenu, TheStockGridPagesAndOpensASecurity)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }));
    const int securities = static_cast<int>(quotes::GetPriceTable(info).size());
    ASSERT_GT(securities, CVQWndABCMenu::kPerPage);
    // The first move after creation is not taken for a choice.
    MoveMouse(menu, menu.ItemRects()[1].CenterPoint());
    MoveMouse(menu, menu.ItemRects()[4].CenterPoint());
    EXPECT_EQ(menu.Highlighted(), 4);
    Click(menu, menu.ItemRects()[4].CenterPoint());
    ASSERT_TRUE(menu.ShowsStocks());
    Pump();
    Press(VK_END);
    // Pages count from 0, hence the minus one: at 10 per page, 20 securities end on page 1 and 21
    // on page 2.
    EXPECT_EQ(menu.Page(), (securities - 1) / CVQWndABCMenu::kPerPage);
    Press(VK_HOME);
    Press(VK_NEXT);
    EXPECT_EQ(menu.Page(), 1);
    Press(VK_RIGHT);
    Press(VK_RETURN);
    // Page 1 starts at index kPerPage, and the right key adds one.
    const auto expected = quotes::GetQuoteByIndex(quotes::GetPriceTable(info)[CVQWndABCMenu::kPerPage + 1].position);
    EXPECT_EQ(host.shown, expected->code.str());
    EXPECT_EQ(quote.code.view(), expected->code.view());
    Press(VK_ESCAPE);
    EXPECT_FALSE(menu.ShowsStocks());
    EXPECT_EQ(host.current, &host.root);
}

TEST_F(GuideMenu, AClickChoosesTheItemUnderThePointerEvenWithoutAMoveBefore)
{
    // The highlight is still 0, an item whose outcome is Nothing, so acting on it would leave the
    // host at the root.
    Click(menu, menu.ItemRects()[3].CenterPoint());
    EXPECT_EQ(host.current, &host.child) << "the fourth item, not the highlighted first";
}

TEST_F(GuideMenu, TheKeyListNamesEachKey)
{
    const auto keys = menu.GetKeyDescriptions();
    const auto textOf = [&](UINT command) {
        const auto key = std::ranges::find(keys, command, &KeyDescription::command);
        // A command missing from the list gives an empty text, so the comparison fails instead of
        // reading past the end.
        return key == keys.end() ? std::string() : key->text;
    };
    EXPECT_EQ(textOf(CVQWndABCMenu::Back), "返回上级菜单");
    EXPECT_EQ(textOf(CVQWndABCMenu::Choose), "选择当前选择的菜单项");
    EXPECT_EQ(textOf(CVQWndABCMenu::End), "到未页");
}

}  // namespace
}  // namespace tt::charts
