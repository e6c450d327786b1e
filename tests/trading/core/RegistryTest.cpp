#include "common/SaveDataFile.h"
#include "frameworkapi/controls/CtrlGroup.h"
#include "frameworkapi/framework/Environment.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/AccountLogin.h"

namespace tt::trading {
namespace {

using Registry = test::TradingTest;

TEST_F(Registry, FollowsTheHomePagesLoginsOfItsTypes)
{
    LogOut(Account(ACCT_TYPE_CREDIT));
    test::NoticeWindow observer;
    CUserInfoMgr accounts;
    accounts.Init(&Host(), ACCT_TYPE_STOCK | ACCT_TYPE_CREDIT);
    accounts.RegObserver(observer.GetSafeHwnd());
    accounts.InitUserInfo();
    accounts.InitUserInfo();
    const auto tell = [&](LinkEvent event, ACCTLINKINFO link) {
        accounts.OnLinkEvent(event, reinterpret_cast<LPARAM>(&link));
    };
    ASSERT_TRUE(LogIn(Account(ACCT_TYPE_CREDIT)));
    tell(LINK_EVENT_LOGIN, Link(ACCT_TYPE_CREDIT));
    tell(LINK_EVENT_LOGIN, Link(ACCT_TYPE_FUTURES));
    EXPECT_EQ(accounts.GetCSCombinAcctInfo().at(1).szAcctNo, Account(ACCT_TYPE_CREDIT).szAcctNo);

    accounts.SetCurAcctInfo(ACCT_TYPE_CREDIT, 0);
    accounts.SetCurAcctInfo(ACCT_TYPE_CREDIT, 1);
    tell(LINK_EVENT_LOGOUT, Link(ACCT_TYPE_STOCK));
    EXPECT_FALSE(accounts.GetCurTradeMgrByUserType(ACCT_TYPE_STOCK));
    EXPECT_TRUE(accounts.IsExistAcct());

    std::vector<std::pair<int, int>> notices;
    for (const auto& notice : observer.accountNotices)
        notices.emplace_back(notice.nAcctType, notice.nCode);
    EXPECT_EQ(notices, (decltype(notices){{1, 2007}, {4, 2007}, {4, 2009}, {1, 2008}}));
}

TEST_F(Registry, TakesItsManagersWithIt)
{
    auto accounts = std::make_unique<CUserInfoMgr>();
    accounts->Init(&Host(), ACCT_TYPE_OPTION);
    accounts->InitUserInfo();
    const std::weak_ptr<IDataMgr> queries = accounts->GetCurDataMgrByUserType(ACCT_TYPE_OPTION);
    ASSERT_FALSE(queries.expired());
    accounts.reset();
    EXPECT_TRUE(queries.expired());
    Pump();  // the answer to its first query meets a dead window
}

TEST_F(Registry, TheCurrentAccountSurvivesTheRemovalOfAnEarlierOne)
{
    IUserInfo list(ACCT_TYPE_FUTURES);
    const tagAns_Fun1002_0 row{.szHolderName = "张三"};
    for (const int link : {101, 102, 103}) {
        const tagAns_Fun1020_Ext holder{.nLinkId = link, .acct = {.szFundAcct = std::to_string(link)}};
        list.AddUserInfo({link, ACCT_TYPE_FUTURES}, {&row, 1}, {&holder, 1});
    }
    CVQCtrlGroup controls(Host());
    VQCtrlGroup_Item& combo = controls.AddCombo({}, {});
    list.SetCurAcct(1);
    list.DelUserInfo({101});
    EXPECT_EQ(list.SetAcctShow(&combo, false, true), 0);
    EXPECT_EQ(list.GetCurLink(), 102);
    EXPECT_EQ(combo.Control<CComboBox>().GetLBText(1), "103 张三");

    list.DelUserInfo({102});
    EXPECT_EQ(list.GetCurAcctInfo(), nullptr);
    EXPECT_EQ(list.SetAcctInfo(&combo), 0);
    EXPECT_EQ(list.GetCurLink(), 103);
    EXPECT_EQ(combo.Control<CComboBox>().GetCount(), 1);
}

TEST_F(Registry, SeveralAccountsOfATypeAreLinksOfTheirOwnWithTheirOwnOrders)
{
    for (ACCTINFO* account : AccountsOf(ACCT_TYPE_STOCK))
        ASSERT_TRUE(LogIn(*account));
    CUserInfoMgr accounts;
    accounts.Init(&Host(), ACCT_TYPE_STOCK);
    accounts.InitUserInfo();
    Pump();
    const auto stocks = accounts.GetAcctInfoByType(ACCT_TYPE_STOCK);
    ASSERT_EQ(stocks.size(), 4u);
    std::set<int> links;
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        links.insert(+stocks[i].nLinkId);
        EXPECT_EQ(stocks[i].szAcctNo, AccountsOf(ACCT_TYPE_STOCK)[i]->szAcctNo);
        const auto orders = accounts.GetTradeMgr(ACCT_TYPE_STOCK, stocks[i].nLinkId);
        for (std::size_t n = 0; n <= i; ++n)
            orders->SendRequestEx(FUN_STOCK_ORDER, 0, StockOrderParam{"600000", "SH", "", 100, 99000, SIDE_BUY});
    }
    Pump();
    EXPECT_EQ(links.size(), 4u);
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        const auto listed = accounts.GetDataMgr(ACCT_TYPE_STOCK, stocks[i].nLinkId)->Rows<tagAns_Fun1024>();
        EXPECT_EQ(listed.size(), i + 1);
        for (const auto& order : listed)
            EXPECT_EQ(order.szFundAcct, stocks[i].szAcctNo);
    }
    // Switching accounts switches the managers.
    accounts.SetCurAcctInfo(ACCT_TYPE_STOCK, 2);
    EXPECT_EQ(accounts.GetCurDataMgrByUserType(ACCT_TYPE_STOCK)->Rows<tagAns_Fun1024>().size(), 3u);
}

TEST_F(Registry, LogsInByItselfAndChecksTheType)
{
    LogOut(Account(ACCT_TYPE_FUTURES));
    LogOut(Account(ACCT_TYPE_CREDIT));
    SaveDataFile saved{"设置文件"};
    saved.blocks.Put(SaveDataBlock::FromValue(0, Account(ACCT_TYPE_CREDIT)));
    ASSERT_TRUE(saved.Save(DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_DIR) + "\\AcctInfo\\AcctInfo_4.inf")));

    CUserInfoMgr accounts;
    accounts.Init(&Host(), 0);
    EXPECT_TRUE(accounts.Login(ACCT_TYPE_FUTURES));
    EXPECT_TRUE(accounts.GetCurTradeMgrByUserType(ACCT_TYPE_FUTURES));
    EXPECT_FALSE(accounts.Login(ACCT_TYPE_STOCK));
    EXPECT_EQ(Boxes().at(0).text, "账号类型不匹配，登录失败!");
    EXPECT_TRUE(accounts.Login(ACCT_TYPE_CREDIT));
}

}  // namespace
}  // namespace tt::trading
