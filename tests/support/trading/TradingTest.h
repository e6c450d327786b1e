#pragma once

#include "frameworkapi/controls/Controls.h"
#include "support/trading/PaperTrading.h"
#include "support/ui/UiTest.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/UserInfoMgr.h"

#include <functional>

namespace tt::test {

/// A window that keeps the trading notices that it gets.
class NoticeWindow : public CWnd {
public:
    NoticeWindow() { CreateMessageWindow(); }

    std::vector<QueryId> queries;
    std::vector<trading::TRADEANSINFO> answers;
    std::vector<trading::ACCTNOTIFYINFO> accountNotices;
    /// Runs inside each notice, once it has been kept.
    std::function<void()> onNotice;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        constexpr LPARAM kBeyondAnySub = 0xFFFF;
        if (message != trading::WM_TRADE_NOTIFY)
            return 0;
        if (wParam == trading::ACCTNOTIFY_WPARAM)
            accountNotices.push_back(trading::AccountNotice(lParam));
        else if (lParam > kBeyondAnySub)
            answers.push_back(trading::OrderAnswer(lParam));
        else
            queries.push_back({static_cast<unsigned>(wParam), static_cast<int>(lParam)});
        if (onNotice)
            onNotice();
        return 1;
    }
};

/// The fixture for trading windows. Its own registry, apart from that of the code under test, serves all four
/// accounts: to place the orders that a test starts from, and to see what the broker has.
class TradingTest : public UiTest, public PaperTrading {
public:
    TradingTest()
    {
        registry.Init(&Host(), ACCT_TYPE_STOCK | ACCT_TYPE_FUTURES | ACCT_TYPE_CREDIT | ACCT_TYPE_OPTION);
        registry.InitUserInfo();
        Pump();
    }

    trading::IDataMgr& Queries(int type) { return *registry.GetCurDataMgrByUserType(type); }
    trading::ITradeMgr& Orders(int type) { return *registry.GetCurTradeMgrByUserType(type); }

    /// Sends an order and gives the broker's answer, once the pushes that follow have arrived.
    trading::TRADEANSINFO Order(int type, unsigned function, const trading::TRADEPARAM& order)
    {
        NoticeWindow sender;
        EXPECT_TRUE(Orders(type).SendRequestEx(function, sender.GetSafeHwnd(), order));
        Pump();
        EXPECT_EQ(sender.answers.size(), 1u);
        return sender.answers.empty() ? trading::TRADEANSINFO{} : sender.answers.front();
    }

    /// The same for a plain buy or sell.
    trading::TRADEANSINFO Trade(char side, std::string_view code, int quantity, double price,
                                int type = ACCT_TYPE_STOCK)
    {
        return Order(type, FUN_STOCK_ORDER,
                     trading::StockOrderParam{code, "", "003100000", quantity, trading::PriceToInt(price), side});
    }

    /// Logs an account in or out on the home page, as its 登录 and 注销 do, and hands the link event to `tell`, as a
    /// desk's view hands it to its window.
    void LogInOrOut(trading::LinkEvent event, std::string_view number,
                    const std::function<void(trading::LinkEvent, const trading::ACCTLINKINFO&)>& tell)
    {
        trading::ACCTINFO& account = AccountNamed(number);
        trading::ACCTLINKINFO link{account.nLinkId, account.nAcctType};
        if (event == trading::LINK_EVENT_LOGIN) {
            ASSERT_TRUE(trading::LogIn(account)) << number;
            link.nLinkId = account.nLinkId;
        } else {
            trading::LogOut(account);
        }
        tell(event, link);
        Pump();
    }
    /// The same, the event handed to a desk's registry, as the desk's view does.
    void LogInOrOut(trading::CUserInfoMgr& desk, trading::LinkEvent event, std::string_view number)
    {
        LogInOrOut(event, number, [&desk](trading::LinkEvent heard, const trading::ACCTLINKINFO& link) {
            desk.OnLinkEvent(heard, reinterpret_cast<LPARAM>(&link));
        });
    }

    /// The first combo box among a window's children, such as a desk's account box; null without one.
    static CComboBox* FirstCombo(const CWnd& window)
    {
        for (CWnd* child : window.GetChildren())
            if (auto* combo = dynamic_cast<CComboBox*>(child))
                return combo;
        return nullptr;
    }
    /// What a combo box shows; empty without a choice.
    static std::string ShownChoice(const CComboBox& combo)
    {
        return combo.GetCurSel() < 0 ? std::string() : combo.GetLBText(combo.GetCurSel());
    }

    /// Logs 88010002 and 88010003 in beside 88010001 and chooses the third in the first account box of `window`, by
    /// the keys, as a user does; the box, or null without one.
    CComboBox* ChooseThirdStockAccount(trading::CUserInfoMgr& desk, const CWnd& window)
    {
        LogInOrOut(desk, trading::LINK_EVENT_LOGIN, "88010002");
        LogInOrOut(desk, trading::LINK_EVENT_LOGIN, "88010003");
        CComboBox* box = FirstCombo(window);
        if (!box)
            return nullptr;
        box->SetFocus();
        Press(VK_DOWN);
        Press(VK_DOWN);
        Pump();
        return box;
    }

    /// Asks the broker anew.
    template <class Row>
    std::vector<Row> Ask(int type, const trading::DATAPARAM& parameters = {}, int sub = Row::kQuery.sub)
    {
        Pump();
        EXPECT_TRUE(Queries(type).SendRequestEx(Row::kQuery.function, sub, parameters));
        Pump();
        return Queries(type).Rows<Row>(sub);
    }

    trading::CUserInfoMgr registry;
};

}  // namespace tt::test
