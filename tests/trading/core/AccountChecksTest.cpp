/*
 * Follows an account's link through the three points where it can stop an order: the check of a
 * leg before it is sent, the send itself, and the registry's renewal of a record whose link has
 * changed. Refusals are optional texts, and an empty optional lets the leg pass. The tests log
 * accounts in and out or cut the connection, then compare what the checks say with what the
 * simulated broker received. The last test builds a registry of its own, which hears nothing of
 * the logout and login and must find out when asked.
 */
#include "quotes/hub/api/Quotes.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/LegChecks.h"

namespace tt::trading {
namespace {

using AccountChecks = test::TradingTest;

TEST_F(AccountChecks, ALegIsRefusedForAnAccountLoggedOutNowOrWithoutAHolderOfItsMarket)
{
    ACCTINFO& shanghaiOnly = AccountNamed("88010003");
    ASSERT_TRUE(LogIn(shanghaiOnly));
    // These are copies taken while the accounts are logged in. The logout and the lost connection
    // come afterwards, so a refusal has to come from the link's present state and not from the
    // record passed in.
    const ACCTINFO futures = Account(ACCT_TYPE_FUTURES);
    const ACCTINFO stock = Account(ACCT_TYPE_STOCK);
    const ACCTINFO credit = Account(ACCT_TYPE_CREDIT);
    LogOut(Account(ACCT_TYPE_FUTURES));
    SetConnected(ACCT_TYPE_CREDIT, false);
    const auto shares = *quotes::GetQuoteByCode("000001", "SZ");
    const auto contract = *quotes::GetQuoteByCode("IF2603", "CF");
    // Holds the account by reference, so the records above must outlive the table. The two link
    // refusals name the account number, and they differ: futures was logged out, while credit is
    // logged in with its connection cut.
    struct Case {
        const ACCTINFO& account;
        std::string_view code, market;
        std::optional<std::string> refusal;
    } cases[] = {
        {stock, "000001", "SZ", std::nullopt},
        {stock, "600000", "SH", std::nullopt},
        {shanghaiOnly, "600000", "SH", std::nullopt},
        {shanghaiOnly, "000001", "SZ", "无该市场股东账户"},
        {shanghaiOnly, "159919", "SZ", "无该市场股东账户"},  // unquoted: the market's entry trades it
        {shanghaiOnly, "999999", "", std::nullopt},          // unknown: the ticket's own refusal
        {futures, "IF2603", "CF", "账号88020001未登录"},
        {stock, "IF2603", "CF", "无该市场股东账户"},
        {credit, "600000", "SH", "账号88040001连接中断"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccountRefusal(c.account, c.code, c.market), c.refusal) << c.account.szAcctNo.view() << " " << c.code;

    // Each side of a hedge names its own account, whatever else it would pass.
    EXPECT_EQ(LegRefusal({.quote = shares, .account = &shanghaiOnly, .price = 20, .quantity = 100}),
              "无该市场股东账户");
    EXPECT_EQ(
        ListedLegRefusal({.code = "000001", .market = "SZ", .account = &shanghaiOnly, .price = 0, .quantity = 100}),
        "无该市场股东账户")
        << "also an unpriced row";
    const FuturesOrderParam open{.szCode = "IF2603", .szMarket = "CF", .nQty = 1, .nPrice = PriceToInt(3500)};
    EXPECT_EQ(FuturesLegRefusal(contract, open, {}, std::nullopt, &futures), "账号88020001未登录");
    EXPECT_EQ(FuturesLegRefusal(contract, open, {}), std::nullopt) << "the account is checked where it is given";
}

TEST_F(AccountChecks, AnOrderWhoseAccountLoggedOutAfterItsCheckIsLeftOutAsItGoesWithItsReason)
{
    const auto orders = registry.GetCurTradeMgrByUserType(ACCT_TYPE_STOCK);
    ASSERT_TRUE(orders);
    // Remembered so that the last check can tell that the broker's latest order is still the same
    // one.
    const std::string before = LastOrder(ACCT_TYPE_STOCK);
    const TRADEPARAM order = StockOrderParam{"600000", "SH", "003100000", 100, PriceToInt(10), SIDE_BUY};
    // As the question is answered after a 注销: the manager that the desk took before it is the one it sends on.
    LogOut(Account(ACCT_TYPE_STOCK));
    const SendResult result = orders->SendOrders(FUN_STOCK_ORDER, 0, std::span(&order, 1));
    Pump();
    EXPECT_EQ(result.sent, 0);
    // The reason is kept by the order's index in the span, here 0 for the single order sent.
    EXPECT_EQ(result.ReasonOf(0), UnsentReason::NoLink) << "the desk can say why nothing went";
    EXPECT_EQ(UnsentText(UnsentReason::NoLink), "账户未连接");
    EXPECT_EQ(LastOrder(ACCT_TYPE_STOCK), before) << "nothing reached the broker";
}

TEST_F(AccountChecks, AnAccountLoggedOutAndInAgainUnheardIsTakenUpOnItsNewLinkInItsPlace)
{
    // A second stock account gives the place a meaning: a renewed record that was appended at the
    // end would no longer be at index 0.
    ASSERT_TRUE(LogIn(AccountNamed("88010002")));
    test::NoticeWindow observer;
    CUserInfoMgr accounts;
    accounts.Init(&Host(), ACCT_TYPE_STOCK | ACCT_TYPE_FUTURES);
    accounts.RegObserver(observer.GetSafeHwnd());
    accounts.InitUserInfo();
    accounts.SetCurAcctInfo(ACCT_TYPE_STOCK, 0);
    const int key = accounts.GetCurAcctInfoByType(ACCT_TYPE_STOCK)->nAcctKey;
    const int oldLink = Account(ACCT_TYPE_STOCK).nLinkId;

    // The registry hears neither the logout nor the login.
    LogOut(Account(ACCT_TYPE_STOCK));
    // While the account is logged out its record is still returned, not null, so that the check
    // can answer with the reason.
    const ACCTINFO* out = accounts.Renewed(ACCT_TYPE_STOCK, "88010001");
    ASSERT_TRUE(out);
    EXPECT_EQ(AccountRefusal(*out, "600000", "SH"), "账号88010001未登录");
    ASSERT_TRUE(LogIn(Account(ACCT_TYPE_STOCK)));
    // The checks below tell old from new by the link id, so they would prove nothing if the login
    // had been given the same id again.
    ASSERT_NE(Account(ACCT_TYPE_STOCK).nLinkId, oldLink);
    // Emptied here so that the single notice counted below belongs to the renewal.
    observer.accountNotices.clear();

    const ACCTINFO* renewed = accounts.Renewed(ACCT_TYPE_STOCK, "88010001");
    ASSERT_TRUE(renewed);
    EXPECT_EQ(renewed->nLinkId, Account(ACCT_TYPE_STOCK).nLinkId);
    EXPECT_EQ(AccountRefusal(*renewed, "600000", "SH"), std::nullopt);
    EXPECT_EQ(accounts.GetAcctInfo(ACCT_TYPE_STOCK, 0), renewed) << "in its place";
    EXPECT_EQ(accounts.GetCurAcctInfoByType(ACCT_TYPE_STOCK), renewed) << "and still the current one";
    // The link id changes with a login but the key does not, so whoever holds the key still finds
    // the same account.
    EXPECT_EQ(renewed->nAcctKey, key);
    EXPECT_FALSE(accounts.GetTradeMgr(ACCT_TYPE_STOCK, oldLink));
    ASSERT_EQ(observer.accountNotices.size(), 1u);
    EXPECT_EQ(observer.accountNotices[0].nCode, ACCTNOTIFY_ADD);
    EXPECT_TRUE(
        accounts.GetCurTradeMgrByUserType(ACCT_TYPE_STOCK)
            ->SendOrders(FUN_STOCK_ORDER, 0,
                         std::array<TRADEPARAM, 1>{StockOrderParam{"600000", "SH", "", 100, PriceToInt(10), SIDE_BUY}})
            .sent);
    EXPECT_EQ(accounts.Renewed(ACCT_TYPE_STOCK, "88010001"), renewed) << "a live link stays";

    // One logged in that the registry never heard of is taken up; one never logged in is none.
    accounts.DelUserInfo(Link(ACCT_TYPE_FUTURES));
    LogOut(Account(ACCT_TYPE_FUTURES));
    ASSERT_TRUE(LogIn(Account(ACCT_TYPE_FUTURES)));
    EXPECT_TRUE(accounts.Renewed(ACCT_TYPE_FUTURES, "88020001"));
    EXPECT_FALSE(accounts.Renewed(ACCT_TYPE_STOCK, "66010001"));
    Pump();
}

}  // namespace
}  // namespace tt::trading
