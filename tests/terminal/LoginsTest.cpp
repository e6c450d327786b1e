// Logins and logouts on the home page with every desk open: each desk that lists accounts drops the account that logs
// out and takes the one that logs in, as the trader sees it in its drop-downs and account strips.

#include "base/Format.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/framework/View.h"
#include "support/terminal/HomePage.h"
#include "support/terminal/LiveTerminal.h"
#include "support/terminal/LogLines.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/EtfLists.h"

#include <algorithm>

namespace tt::trading {
namespace {

/// A desk, and an account of the kind that it lists: one logged in as it opens, and one logged in while it is open.
struct Desk {
    const char* title;
    int view;
    const char* leaving;
    const char* coming;
};

constexpr Desk kDesks[] = {
    {"ETF套利", 4603, "88010001", "88010002"},      {"个股期权套利", 4606, "88010001", "88010002"},
    {"ETF自助交易", 4612, "88010001", "88010002"},  {"期现配对交易", 4607, "88010001", "88010002"},
    {"涡轮交易", 4615, "88010001", "88010002"},     {"证券交易", 4608, "88010001", "88010002"},
    {"策略交易", 4601, "88040001", "66040001"},     {"信用账户快速交易", 4609, "88040001", "66040001"},
    {"股指期货交易", 4616, "88020001", "66020001"}, {"个股期权交易", 4610, "88080001", "66080001"},
};

/// Whether a drop-down below the window lists the account among its choices.
bool ListsInDropDown(const CWnd& window, std::string_view account)
{
    for (CWnd* child : window.GetChildren()) {
        if (const auto* list = dynamic_cast<const CComboBox*>(child)) {
            for (int item = 0; item < list->GetCount(); ++item)
                if (list->GetLBText(item).find(account) != std::string::npos)
                    return true;
        }
        if (ListsInDropDown(*child, account))
            return true;
    }
    return false;
}

class Logins : public test::UiTest {
protected:
    static const ACCTINFO* Account(std::string_view number)
    {
        for (const ACCTINFO& account : GetStartPageAccounts())
            if (account.szAcctNo.view() == number)
                return &account;
        return nullptr;
    }

    static bool LoggedIn(std::string_view number)
    {
        const ACCTINFO* account = Account(number);
        return account && account->nLoginState == LOGIN_STATE_LOGGED_IN;
    }

    /// Whether the desk offers the account: in a drop-down, or drawn on its strip of accounts.
    bool Offers(const Desk& desk, std::string_view account)
    {
        const CVQView* view = FindVQView(desk.view);
        return view && (ListsInDropDown(*view, account) || Shows(*view, account));
    }

    std::string Shown(const Desk& desk)
    {
        std::string texts;
        if (const CVQView* view = FindVQView(desk.view))
            for (const test::ShownText& shown : Texts(*view))
                texts += shown.text + " | ";
        return texts;
    }

    test::LiveTerminal terminal{
        *this,
        {.plugins = {"QuoteHub", "TradeChannel", "PracticeBroker", "StockTicket", "CreditTicket", "FuturesTicket",
                     "OptionTicket", "FundBaskets", "FundGroups", "EtfDesk", "FundArbitrage", "OptionArbitrage",
                     "PairDesk", "StrategyDesk", "DualTicket"},
         .marketOptions = "--stocks 200 --speed 0.001"}};
};

TEST_F(Logins, EveryOpenDeskDropsTheAccountThatLogsOutAndTakesTheOneThatLogsIn)
{
    for (const Desk& desk : kDesks)
        ASSERT_TRUE(WaitUntil([&] { return LoggedIn(desk.leaving) && LoggedIn(desk.coming); }, 30000))
            << desk.leaving << " and " << desk.coming << " log in as the terminal starts";
    for (const Desk& desk : kDesks)
        if (LoggedIn(desk.coming))
            test::ClickOnHomePage(*this, desk.coming, "注销");

    // The strategy desk greets with its notice, which the user confirms.
    AnswerModal([this](CWnd& notice) { ClickText(notice, "确定"); });
    for (const Desk& desk : kDesks) {
        ASSERT_TRUE(ActiveVQView(desk.view)) << desk.title;
        Pump();
    }
    for (const Desk& desk : kDesks)
        ASSERT_TRUE(WaitUntil([&] { return Offers(desk, desk.leaving); }, 30000))
            << desk.title << " lists " << desk.leaving << " as it opens: " << Shown(desk);
    for (const Desk& desk : kDesks)
        EXPECT_FALSE(Offers(desk, desk.coming)) << desk.title << " before " << desk.coming << " logs in";

    // Each coming account first, so that no desk is left without an account of its kind and closes.
    for (const Desk& desk : kDesks)
        if (!LoggedIn(desk.coming))
            test::ClickOnHomePage(*this, desk.coming, "登录");
    for (const Desk& desk : kDesks)
        if (LoggedIn(desk.leaving))
            test::ClickOnHomePage(*this, desk.leaving, "注销");

    for (const Desk& desk : kDesks) {
        EXPECT_TRUE(WaitUntil([&] { return Offers(desk, desk.coming); }, 20000))
            << desk.title << " takes " << desk.coming << ": " << Shown(desk);
        EXPECT_FALSE(Offers(desk, desk.leaving)) << desk.title << " drops " << desk.leaving << ": " << Shown(desk);
    }
    // The ETF lists heard the login as well: the ETF desks can trade the account's ETFs.
    const ACCTINFO* coming = Account("88010002");
    ASSERT_TRUE(coming);
    EXPECT_TRUE(WaitUntil([&] { return !GetLinkEtfList(coming->nLinkId).empty(); }, 20000))
        << "the ETFs of 88010002 are fetched once it logs in";
}

/// The views of the ETF lists' creation and redemption lists and of the ETF desk.
constexpr int kEtfListView = 4613, kEtfDeskView = 4612;

TEST_F(Logins, TheEtfListsHearTheLoginsOnceEveryStockAccountHasLoggedOut)
{
    constexpr std::string_view kStockAccounts[] = {"88010001", "88010002", "66010001", "88010003"};
    for (const std::string_view account : kStockAccounts)
        ASSERT_TRUE(WaitUntil([&] { return LoggedIn(account); }, 30000))
            << account << " logs in as the terminal starts";
    ASSERT_TRUE(ActiveVQView(kEtfListView));
    Pump();
    for (const std::string_view account : kStockAccounts)
        test::ClickOnHomePage(*this, account, "注销");
    const CVQView* list = FindVQView(kEtfListView);
    EXPECT_FALSE(list && list->IsWindowVisible()) << "ETF清单 goes away with the last stock account";

    // 88010003 holds a shareholder account in Shanghai only: its broker offers it the Shanghai ETFs.
    const test::LogLines& log = test::LogLines::Register();
    test::ClickOnHomePage(*this, "88010003", "登录");
    const ACCTINFO* shanghaiOnly = Account("88010003");
    ASSERT_TRUE(shanghaiOnly);
    ASSERT_TRUE(WaitUntil([&] { return !GetLinkEtfList(shanghaiOnly->nLinkId).empty(); }, 20000))
        << "the ETFs of 88010003 are fetched once it logs in";
    for (const VQStockCode_Packet& etf : GetLinkEtfList(shanghaiOnly->nLinkId))
        EXPECT_EQ(etf.market.view(), "SH") << etf.code.view();
    // The desk opened once the account's list is there takes it at its first ask.
    ASSERT_TRUE(ActiveVQView(kEtfDeskView));
    EXPECT_TRUE(
        WaitUntil([&] { return std::ranges::count(log.texts, "获取ETF品种(账号：88010003)成功！") == 1; }, 20000));
    for (const std::string& text : log.texts)
        EXPECT_EQ(text.find("失败"), std::string::npos) << text;

    // An account that logs in while the desk is open: its broker answers a moment after the desk has asked, and the
    // desk asks again until it has the list (on a busy machine the broker may take longer than its first retry).
    test::ClickOnHomePage(*this, "88010001", "登录");
    EXPECT_TRUE(
        WaitUntil([&] { return std::ranges::count(log.texts, "获取ETF品种(账号：88010001)成功！") == 1; }, 20000));
}

}  // namespace
}  // namespace tt::trading
