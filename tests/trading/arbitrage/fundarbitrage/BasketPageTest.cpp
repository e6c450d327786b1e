// The basket page's 追单补单 of a position that ran into the next trading day.

#include "OwnDesk.h"
#include "QuietPosition.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/fundarbitrage/Panels.h"
#include "trading/core/cancelchase/api/KCDMgr.h"

#include <atomic>

namespace tt::trading::fundarbitrage {
namespace {

constexpr int kYesterday = 20260227;  // the Friday before the paper broker's Monday

/// A premium position of 1,000 shares of 000001 whose basket went out yesterday, as the current one of a desk of the
/// test's own: 300 filled and the rest was left working at the close. Today the account lists nothing of it. Its
/// account rows are what the test says; what the desk's chase service orders reaches the paper broker.
class NextDaysBasket : public test::TradingTest {
protected:
    NextDaysBasket()
    {
        PositionSources sources = QuietSources();
        sources.now = [this] {
            const std::scoped_lock lock(m_mutex);
            return m_now;
        };
        sources.account = [this](const ACCTINFO&, bool) {
            const std::scoped_lock lock(m_mutex);
            return std::optional(m_rows);
        };
        // The basket's order is counted, not sent: yesterday's broker is gone.
        sources.send = [this](const ACCTINFO&, unsigned, HWND, std::span<const TRADEPARAM>) {
            ++m_basketSends;
            return SendResult{.sent = 1};
        };
        sources.funds = [](const ACCTINFO&) { return std::optional(1e7); };
        manager.Setup(registry, std::move(sources));
        manager.SetChaseService(&service);
        manager.LoadAllTL();
        NewPremium position = NewPremiumPosition("000001", "159901", "深100ETF", "SZ", 1000000);
        position.head.account = *AccountsOf(ACCT_TYPE_STOCK).front();
        position.legs.front().orderPrice = 200100;
        manager.SetCurTL(manager.CreateTL(position.head, position.legs));
        const std::vector<Leg> legs = manager.GetCurTL()->GetLegs();
        manager.DoCurStep1(nullptr, std::span(&legs.front().record, 1), true);
        EXPECT_TRUE(WaitUntil([&] { return m_basketSends == 1; })) << "once its files are on disk";
        const std::string tag(manager.GetCurTL()->GetLegs().front().record.orderTag.view());

        struExchangeOrderInfo report;
        report.nDate = kYesterday;
        report.nTime = 100000;
        report.szResult = TRADE_RESULT_OK;
        report.szCode = "000001";
        report.cDirection = SIDE_BUY;
        report.nOrderQty = 1000;
        report.szOrderGroup = tag;
        report.szContractNo = "7001";
        tagAns_Fun1027 deal;
        deal.szCode = "000001";
        deal.szContractNo = "7001";
        deal.szDealNo = "1";
        deal.nDealQty = 300;
        deal.nDealPrice = 200100;
        deal.nDealDate = kYesterday;
        deal.cOrderCategory = CATEGORY_NORMAL;
        tagAns_Fun1025 working;
        working.szCode = "000001";
        working.szContractNo = "7001";
        working.nOrderDate = kYesterday;
        working.llOrderQty = 1000;
        working.llDealQty = 300;
        Answer(StockAccountRows{.reports = {report}, .deals = {deal}, .cancellable = {working}});
        EXPECT_TRUE(WaitUntil([&] { return Leg000001().filled == 300; }));

        // The night: the day's close ended the order, and the new day's lists hold nothing of it.
        {
            const std::scoped_lock lock(m_mutex);
            m_now = {test::PaperTrading::kToday, 93000};
        }
        Answer(StockAccountRows{.reports = {report}});
        EXPECT_TRUE(WaitUntil([&] { return manager.GetCurTL()->Cancellable().empty(); })) << "a pass of the new day";
        TakeRequests();
    }
    ~NextDaysBasket() override { manager.StopAll(); }

    void Answer(StockAccountRows rows)
    {
        const std::scoped_lock lock(m_mutex);
        m_rows = std::move(rows);
    }
    TLLEG Leg000001() { return manager.GetCurTL()->GetLegs().front().record; }

    /// 追单补单 by its key on the basket page, its price taken as the dialog offers it.
    void ReorderAll(CVQWnd_ETFMuster& page)
    {
        AnswerModal([&](CWnd& dialog) { ClickText(dialog, "确定"); });
        page.SetFocus();
        Press('Z', Modifier::Ctrl);
        Pump();
    }

    /// The orders of 000001 that the paper broker took today.
    std::vector<tagAns_Fun1024> OrdersAtTheBroker()
    {
        std::vector<tagAns_Fun1024> orders = Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK);
        std::erase_if(orders, [](const tagAns_Fun1024& order) { return order.szCode.view() != "000001"; });
        return orders;
    }

    OwnDesk own{registry};
    EtfPositionBook& manager = own.positions;
    CKCDMgr service{registry};

private:
    std::atomic<int> m_basketSends = 0;
    std::mutex m_mutex;
    DateTime m_now{kYesterday, 100000};
    StockAccountRows m_rows;
};

TEST_F(NextDaysBasket, ReorderAllSendsWhatTheLegStillLacksOnceAndNothingTwice)
{
    CVQWnd_ETFMuster page(own.Services(), true);
    page.Create({}, &Host(), 1, {0, 0, 900, 400});
    page.Show();
    Pump();

    ReorderAll(page);
    EXPECT_TRUE(Boxes().empty()) << Boxes().front().text;
    const std::vector<tagAns_Fun1024> sent = OrdersAtTheBroker();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(+sent[0].nOrderQty, 700) << "the rest that yesterday's order left";
    EXPECT_EQ(sent[0].cBsType, SIDE_BUY);
    EXPECT_EQ(sent[0].szOrderGroup.view(), Leg000001().orderTag.view()) << "the leg's order";

    // Its report has not come: a second press waits for it and sends nothing.
    ReorderAll(page);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "全部委托信息未返回，请稍后再试！");
    EXPECT_EQ(OrdersAtTheBroker().size(), 1u);
}

}  // namespace
}  // namespace tt::trading::fundarbitrage
