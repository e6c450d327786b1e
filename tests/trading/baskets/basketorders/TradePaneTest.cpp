// The trade window's size: named by the basket's kind, and set back to its limit as it is typed.

#include "trading/baskets/basketorders/TradePane.h"

#include "TestDesk.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>

namespace tt::trading::basketorders {
namespace {

// Shows the pane once for each test and drives it with clicks and keys as a user would.
class TradePaneTest : public test::UiDriver, public testing::Test {
protected:
    TradePaneTest()
    {
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(pane.Create({}, &Host(), 1, {0, 0, 1000, 400}));
        pane.Show();
        Pump();
    }

    static baskets::VQCOMBHEAD Basket(baskets::CombKind kind)
    {
        baskets::VQCOMBHEAD head;
        head.id = 20261231100000;
        head.kind = kind;
        head.name = "测试组合";
        return head;
    }

    /// Replaces the size in the edit at the right of its caption.
    void TypeSize(std::string_view caption, std::string_view size)
    {
        const auto shown = FindText(pane, caption);
        ASSERT_TRUE(shown);
        // The edit is found by position, 20 pixels right of the caption, so a layout change there
        // can send the typing elsewhere.
        Click(pane, {shown->rect.right + 20, shown->rect.CenterPoint().y});
        Press('A', Modifier::Ctrl);
        Type(size);
    }

    bool Shows(std::string_view text)
    {
        // FindText may settle for a longer text, so the whole is compared: "10000" must not pass
        // for "10000.00".
        const auto shown = FindText(pane, text);
        return shown && shown->text == text;
    }

    // Declared before the pane, which is built from its services and must be destroyed first.
    TestDesk desk;
    CVQWnd_CombTradeMgr pane{desk.services};
};

TEST_F(TradePaneTest, TheSizeIsNamedByTheBasketAndSetBackToItsLimitAsItIsTyped)
{
    struct Case {
        baskets::CombKind kind;
        std::string_view caption, unit, typed;
        std::string_view refusal, kept;
    };
    // The limit itself is accepted and stays as typed; just above it, 10000.01 becomes 10000.00
    // and 101 becomes 100.00, with a box.
    const Case cases[] = {
        {baskets::COMB_KIND_WEIGHT, "委托金额", "万元", "10000.01", kAmountLimit, "10000.00"},
        {baskets::COMB_KIND_WEIGHT, "委托金额", "万元", "10000", {}, "10000"},
        {baskets::COMB_KIND_QUANTITY, "委托数量", "份", "101", kUnitsLimit, "100.00"},
        {baskets::COMB_KIND_QUANTITY, "委托数量", "份", "100", {}, "100"},
    };
    for (const Case& c : cases) {
        pane.Choose(Basket(c.kind));
        Pump();
        EXPECT_TRUE(Shows(c.caption)) << c.typed;
        EXPECT_TRUE(Shows(c.unit)) << c.typed;
        // Boxes add up over the cases, so each case compares with the count just before its
        // typing.
        const std::size_t boxes = Boxes().size();
        TypeSize(c.caption, c.typed);
        if (c.refusal.empty()) {
            EXPECT_EQ(Boxes().size(), boxes) << c.typed;
        } else {
            ASSERT_EQ(Boxes().size(), boxes + 1) << c.typed;
            EXPECT_EQ(Boxes().back().text, c.refusal);
            EXPECT_EQ(Boxes().back().caption, "风险警告！！");
        }
        EXPECT_TRUE(Shows(c.kept)) << c.typed;
    }
}

}  // namespace
}  // namespace tt::trading::basketorders
