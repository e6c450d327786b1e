// The leg dialogs: the buy plan of "个股设置" and the re-order dialog "追单交易".

#include "OwnDesk.h"
#include "QuietPosition.h"
#include "frameworkapi/controls/Form.h"
#include "support/trading/PaperTrading.h"
#include "support/trading/TradingTest.h"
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

TEST(ReorderAll, ABuyRestGoesInWholeLotsAndASaleRestAsItStandsWhereTheMarketTakesIt)
{
    struct Case {
        char side;
        int remaining, saleable, ordered;
    } cases[] = {
        {SIDE_BUY, 350, 0, 400},
        {SIDE_BUY, 300, 0, 300},
        // The last odd shares of what a redemption gave: 400 would be more than is held.
        {SIDE_SELL, 350, 350, 350},
        {SIDE_SELL, 350, 1350, 350},  // the holding's odd shares go whole, and no more
        {SIDE_SELL, 350, 1000, 400},  // the market takes no odd lot of a whole holding
        {SIDE_SELL, 350, 380, 380},   // nor leaves one behind
        {SIDE_SELL, 350, 0, 350},     // nothing known of the holding: for the check to judge
    };
    ACCTINFO account;
    account.szAcctNo = "88010001";
    for (const Case& c : cases) {
        TLLEG leg;
        leg.code = "600000";
        leg.market = "SH";
        leg.side = c.side;
        leg.remaining = c.remaining;
        const KCDINFO entry = ReorderEntry(account, leg, {}, c.saleable);
        EXPECT_TRUE(entry.bFixQty);
        EXPECT_EQ(entry.nFixQty, c.ordered) << c.side << " " << c.remaining << " of " << c.saleable;
    }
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

/// A premium position of 1,000 shares of 000001 whose basket went out as the current one of a desk of the test's own,
/// logged in to the paper broker; its account rows are what the test says, and its orders are kept, not sent.
class ChaseBesideAnOrder : public test::TradingTest {
protected:
    ChaseBesideAnOrder()
    {
        PositionSources sources = QuietSources();
        sources.account = [this](const ACCTINFO&, bool) {
            const std::scoped_lock lock(m_mutex);
            return std::optional(m_rows);
        };
        sources.send = [this](const ACCTINFO&, unsigned, HWND, std::span<const TRADEPARAM> orders) {
            const std::scoped_lock lock(m_mutex);
            for (const TRADEPARAM& order : orders)
                m_sent.push_back(std::get<StockOrderParam>(order));
            return SendResult{.sent = 1};
        };
        sources.funds = [](const ACCTINFO&) { return std::optional(1e7); };
        manager.Setup(registry, std::move(sources));
        manager.LoadAllTL();
        NewPremium position = NewPremiumPosition("000001", "159901", "深100ETF", "SZ", 1000000);
        position.head.account = *AccountsOf(ACCT_TYPE_STOCK).front();
        position.legs.front().orderPrice = 200100;
        manager.SetCurTL(manager.CreateTL(position.head, position.legs));
        const std::vector<Leg> legs = manager.GetCurTL()->GetLegs();
        manager.DoCurStep1(nullptr, std::span(&legs.front().record, 1), true);
        EXPECT_TRUE(WaitUntil([&] { return Sent().size() == 1; })) << "once its files are on disk";
        leg = manager.GetCurTL()->GetLegs().front().record;
        // Its order is accepted and works, nothing of it filled.
        struExchangeOrderInfo report;
        report.szResult = TRADE_RESULT_OK;
        report.szCode = "000001";
        report.cDirection = SIDE_BUY;
        report.nOrderQty = 1000;
        report.szOrderGroup = leg.orderTag.view();
        report.szContractNo = "7001";
        tagAns_Fun1025 working;
        working.szCode = "000001";
        working.szContractNo = "7001";
        working.llOrderQty = 1000;
        Answer([&](StockAccountRows& rows) {
            rows.reports = {report};
            rows.cancellable = {working};
        });
        EXPECT_TRUE(WaitUntil([&] { return manager.GetCurTL()->CoverOf("000001")->covered == 1000; }));
        // The leg as the basket list shows it, with its order.
        leg = manager.GetCurTL()->GetLegs().front().record;
        TakeRequests();
    }
    ~ChaseBesideAnOrder() override { manager.StopAll(); }

    void Answer(const std::function<void(StockAccountRows&)>& change)
    {
        const std::scoped_lock lock(m_mutex);
        change(m_rows);
    }
    std::vector<StockOrderParam> Sent()
    {
        const std::scoped_lock lock(m_mutex);
        return m_sent;
    }
    /// "追买" pressed, every question answered yes.
    void Chase()
    {
        AnswerModal([&](CWnd& dialog) {
            AnswerBox(IDYES);
            ClickText(dialog, "追买");
        });
        OpenReTrade(Host(), desk, leg, DIRECTION_PREMIUM);
    }

    OwnDesk own{registry};
    EtfPositionBook& manager = own.positions;
    const DeskServices desk = own.Services();
    TLLEG leg;

private:
    std::mutex m_mutex;
    StockAccountRows m_rows;
    std::vector<StockOrderParam> m_sent;
};

TEST_F(ChaseBesideAnOrder, BuysNothingThatTheWorkingOrderCoversAndOnceItIsCancelledWhatTheLegLacks)
{
    Chase();
    EXPECT_EQ(Boxes().empty() ? "" : Boxes().back().text, "已有委托1000股尚未成交，无需追买；如需改价，请用撤买追买！");
    EXPECT_EQ(Sent().size(), 1u) << "the basket's order alone";
    EXPECT_TRUE(TakeRequests().empty()) << "nothing reached the broker beside the position";

    // The order is cancelled: the question says no more that one works, and the chase buys what the leg lacks.
    Answer([](StockAccountRows& rows) {
        tagAns_Fun1024 cancelled;
        cancelled.szCode = "000001";
        cancelled.szContractNo = "7001";
        cancelled.cOrderCategory = CATEGORY_CANCEL;
        cancelled.nCancelQty = 1000;
        rows.orders = {cancelled};
        rows.cancellable.clear();
    });
    ASSERT_TRUE(WaitUntil([&] { return manager.GetCurTL()->CoverOf("000001")->covered == 0; }));
    Chase();
    EXPECT_EQ(Boxes().back().text, "已有委托是否继续操作！");
    const std::vector<StockOrderParam> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back().nQty, 1000);
    EXPECT_EQ(sent.back().szOrderGroup.view(), leg.orderTag.view()) << "the leg's order";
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
