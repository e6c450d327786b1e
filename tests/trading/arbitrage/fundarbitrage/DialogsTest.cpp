// The leg dialogs: the buy plan of "个股设置" and the re-order dialog "追单交易".

#include "OwnDesk.h"
#include "frameworkapi/controls/Form.h"
#include "support/trading/PaperTrading.h"
#include "support/ui/UiTest.h"
#include "trading/arbitrage/fundarbitrage/Panels.h"
#include "trading/arbitrage/fundarbitrage/StockDialogs.h"

namespace tt::trading::fundarbitrage {
namespace {

TEST(BuyPlan, InventoryAndCashShareTheNeed)
{
    struct Case {
        int need, available;
        bool useStock, substitute;
        int fromStock, substituted, order;
    } cases[] = {
        {1000, 600, false, true, 600, 400, 0},  // cash for what the holdings do not cover
        {1000, 1500, true, false, 1000, 0, 0},  // the holdings cover it all
        {1000, 600, true, false, 600, 0, 400},  // the rest is bought
    };
    for (const Case& c : cases) {
        BuyPlan plan{.need = c.need, .available = c.available, .order = c.need};
        if (c.substitute) {
            plan.substitute = true;
            PlanSubstitute(plan);
        } else {
            plan.useStock = c.useStock;
            PlanUseStock(plan);
        }
        EXPECT_EQ(plan.fromStock, c.fromStock) << c.need << " " << c.available;
        EXPECT_EQ(plan.substituted, c.substituted) << c.need << " " << c.available;
        EXPECT_EQ(plan.order, c.order) << c.need << " " << c.available;
    }
}

TEST(ChaseShares, AChaseOfSeveralWorkingOrdersOrdersTheTypedQuantityOnceInAll)
{
    const auto order = [](std::int64_t quantity, std::int64_t dealt) {
        tagAns_Fun1025 row;
        row.llOrderQty = quantity;
        row.llDealQty = dealt;
        return row;
    };
    const std::vector<tagAns_Fun1025> working = {order(1000, 400), order(500, 0), order(300, 0)};
    const auto shared = [&](std::int64_t total) {
        std::vector<std::int64_t> quantities;
        for (const ChaseShare& share : ShareChase(working, total))
            quantities.push_back(share.quantity);
        return quantities;
    };
    EXPECT_EQ(shared(1400), (std::vector<std::int64_t>{600, 500, 300})) << "each what it lacked";
    EXPECT_EQ(shared(700), (std::vector<std::int64_t>{600, 100, 0})) << "the last ones only cancelled";
    EXPECT_EQ(shared(2000), (std::vector<std::int64_t>{600, 500, 900})) << "the rest on the last";
    EXPECT_EQ(shared(0), (std::vector<std::int64_t>{0, 0, 0}));
    EXPECT_TRUE(ShareChase({}, 500).empty());
}

/// The dialogs and pages over a desk of the test's own.
class DeskDialogs : public test::UiTest {
protected:
    OwnDesk desk;
};

using ReTrade = DeskDialogs;

TEST_F(ReTrade, ASellLegOffersTheSellingChaseAndItsQuoteBox)
{
    TLLEG leg;
    leg.code = "600000";
    leg.market = "SH";
    leg.target = 800;
    leg.filled = 800;
    leg.side = SIDE_SELL;
    std::vector<std::string> shown;
    AnswerModal([&](CWnd& dialog) {
        for (const auto& text : Texts(dialog))
            shown.push_back(text.text);
        AnswerBox(IDOK);
        ClickText(dialog, "撤卖追卖");
    });
    OpenReTrade(Host(), desk.Services(), leg, DIRECTION_DISCOUNT);
    for (const std::string_view text : {"追卖数量:", "追卖价格:", "追卖", "报价"})
        EXPECT_NE(std::ranges::find(shown, text), shown.end()) << text;
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "委托价格不能够小于等于0！") << "without a quote there is no price to chase at";
}

TEST_F(ReTrade, EnterAndTheArrowsWalkFromTheQuantityToThePriceAndEnterThereCancelsAndChases)
{
    TLLEG leg;
    leg.code = "600000";
    leg.market = "SH";
    leg.target = 800;
    leg.side = SIDE_BUY;
    // Each key, and the control that then has the focus, from the quantity; no quote, so no price to chase at.
    const std::pair<UINT, std::string_view> walk[] = {
        {VK_RETURN, "追买价格:"}, {VK_UP, "追买数量:"},     {VK_UP, "撤买追买"},     {VK_UP, "追买"},
        {VK_UP, "追买价格:"},     {VK_DOWN, "撤买追买"},    {VK_DOWN, "追买数量:"},  {VK_DOWN, "追买价格:"},
        {VK_UP, "追买数量:"},     {VK_RETURN, "追买价格:"}, {VK_RETURN, "撤买追买"}, {VK_UP, "追买"},
        {VK_RETURN, "追买"},      {VK_DOWN, "撤买追买"},
    };
    AnswerModal([&](CWnd& shown) {
        const auto& dialog = dynamic_cast<const FormWnd&>(shown);
        ASSERT_EQ(CWnd::GetFocus(), dialog.FindControl("追买数量:"));
        AnswerBox(IDOK);
        AnswerBox(IDOK);
        for (const auto& [key, focused] : walk) {
            Press(key);
            EXPECT_EQ(CWnd::GetFocus(), dialog.FindControl(focused)) << focused;
        }
        ClickText(shown, "取消");
    });
    OpenReTrade(Host(), desk.Services(), leg, DIRECTION_PREMIUM);
    // Enter in the price sent the cancel and chase, and Enter on "追买" the chase: each checked the price first.
    ASSERT_EQ(Boxes().size(), 2u);
    for (const auto& box : Boxes())
        EXPECT_EQ(box.text, "委托价格不能够小于等于0！");
}

TEST_F(ReTrade, AChaseThatTheExchangeWouldRefuseIsToldAndNotSent)
{
    test::TestQuotes quotes;
    TLLEG leg;
    leg.code = "600000";
    leg.market = "SH";
    leg.target = 800;
    leg.side = SIDE_BUY;
    AnswerModal([&](CWnd& dialog) {
        // The day's limits close in below the price that the dialog shows.
        quotes.Edit("600000", [](stock_hq& quote) {
            quote[Field::UpperLimit] = 9.00;
            quote[Field::LowerLimit] = 8.00;
        });
        AnswerBox(IDOK);
        ClickText(dialog, "追买");
        ClickText(dialog, "取消");
    });
    OpenReTrade(Host(), desk.Services(), leg, DIRECTION_PREMIUM);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes().front().text.starts_with("委托价格超出涨跌停范围(8.00-9.00)")) << Boxes().front().text;
}

using LegSettings = DeskDialogs;

TEST_F(LegSettings, ShiftSOnTheBasketPageAsksAsItsButtonDoes)
{
    CVQWnd_ETFMuster page(desk.Services(), true);
    page.Create({}, &Host(), 1, {0, 0, 900, 400});
    page.Show();
    Pump();
    page.SetFocus();
    Press('S', Modifier::Shift);
    ASSERT_FALSE(Boxes().empty()) << "the key did nothing";
    EXPECT_EQ(Boxes().back().text, "请先新建套利头寸。");
    EXPECT_TRUE(UnhandledCommands().empty());
}

}  // namespace
}  // namespace tt::trading::fundarbitrage
