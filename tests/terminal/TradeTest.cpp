// Trading through the real plug-ins, against the paper broker and the practice market over TCP.

#include "base/Format.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/UserInfoMgr.h"
#include "trading/tickets/stock/api/StockTicket.h"

namespace tt::trading {
namespace {

constexpr int kStockTicketView = stock::kViewId;
constexpr std::string_view kCode = "600000";

class Trade : public test::UiTest {
protected:
    /// What the broker says now, asked through a registry of the test's own.
    template <class Row>
    std::vector<Row> Ask()
    {
        CUserInfoMgr accounts;
        accounts.Init(&Host(), ACCT_TYPE_STOCK);
        accounts.InitUserInfo();
        Pump();
        const auto queries = accounts.GetCurDataMgrByUserType(ACCT_TYPE_STOCK);
        queries->SendRequestEx(Row::kQuery.function, Row::kQuery.sub, {});
        Pump();
        return queries->template Rows<Row>();
    }

    static stock_hq Quote() { return quotes::GetQuoteByCode(kCode, "SH").value_or(stock_hq{}); }

    test::LiveTerminal terminal{
        *this,
        {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "StockTicket", "CreditTicket", "RejectDesk"},
         .marketOptions = "--stocks 200 --speed 0.001"}};
};

TEST_F(Trade, ATypedOrderFillsInPartIsCancelledAndTheFundsAgreeAfterARestart)
{
    ASSERT_TRUE(WaitUntil([] { return Quote()[Field::AskVolume1] > 0; }));
    const double before = Ask<tagAns_Fun1023_0>().at(0).dAvailable;
    const double price = Quote()[Field::AskPrice1];
    const int offered = static_cast<int>(Quote()[Field::AskVolume1]) * 100;

    CVQView& ticket = *ActiveVQView(kStockTicketView);
    Pump();
    const CRect caption = FindText(ticket, "代码")->rect;
    DoubleClick(ticket, {caption.right + 20, caption.CenterPoint().y});
    for (const std::string& text : {std::string(kCode), Format("%.2f", price), std::to_string(offered + 1000)}) {
        Type(text);
        Press(VK_RETURN);
    }
    AnswerBox(IDYES);
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return Ask<tagAns_Fun1027>().size() > 0; }));
    const tagAns_Fun1025 working = Ask<tagAns_Fun1025>().at(0);
    EXPECT_EQ(int{working.nOrderQty}, offered + 1000);
    EXPECT_EQ(int{working.nDealQty}, offered);

    AnswerBox(IDOK);
    DoubleClick(ticket, FindText(ticket, std::to_string(offered + 1000))->rect.CenterPoint());
    ASSERT_TRUE(WaitUntil([&] { return Ask<tagAns_Fun1025>().empty(); }));

    terminal.Restart();
    const double spent = before - Ask<tagAns_Fun1023_0>().at(0).dAvailable;
    EXPECT_GT(spent, price * offered) << "fees are charged";
    EXPECT_LT(spent, price * offered * 1.001 + 5) << "nothing stays frozen";
}

TEST_F(Trade, LoggingOutOnTheHomePageClosesTheTicketAndLoggingInBringsItsAccountBack)
{
    const auto stockAccount = [] {
        return *std::ranges::find(GetStartPageAccounts(), ACCT_TYPE_STOCK, &ACCTINFO::nAcctType);
    };
    const std::string number(stockAccount().szAcctNo);
    const auto toggleLogin = [&](std::string_view button) {
        CVQView& home = *ActiveVQView(kStudioViewId);
        Pump();
        ClickText(home, number);
        ClickText(home, button);
    };
    const WndRef<CVQView> ticket = ActiveVQView(kStockTicketView);
    Pump();
    ASSERT_TRUE(Shows(*ticket, number));

    toggleLogin("注销");
    EXPECT_EQ(int{stockAccount().nLinkId}, -1);
    EXPECT_FALSE(ticket && ticket->IsWindowVisible());

    toggleLogin("登录");
    CVQView& reopened = *ActiveVQView(kStockTicketView);
    Pump();
    EXPECT_TRUE(Shows(reopened, number));
    EXPECT_FALSE(Ask<tagAns_Fun1023_0>().empty());
}

TEST_F(Trade, AnOpenedTicketTakesTheCodeAsItIsTyped)
{
    ASSERT_TRUE(WaitUntil([] { return Quote().code == kCode; }));
    CVQView& ticket = *ActiveVQView(kStockTicketView);
    Pump();
    Type(kCode);
    Press(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return Shows(ticket, Quote().name.view()); }));
}

TEST_F(Trade, TheHomePageFitsANarrowViewWithFewerModulesToARow)
{
    CVQView& home = *GetVQView(kStudioViewId);
    for (const int width : {1400, 560, 1400}) {
        home.MoveWindow({0, 0, width, 700});
        Pump();
        for (const std::string_view text : {"工具箱", "注销", "未处理废单"}) {
            const auto shown = FindText(home, text);
            ASSERT_TRUE(shown) << text;
            EXPECT_LE(shown->rect.right, width) << text << " in " << width << " pixels";
        }
    }
}

}  // namespace
}  // namespace tt::trading
