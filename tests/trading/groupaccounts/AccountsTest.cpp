// What an account of the home page shows before its link tells it more.

#include "trading/accounts/groupaccounts/TradeAccount.h"

#include <gtest/gtest.h>

namespace tt::trading::groupaccounts {
namespace {

TEST(TradeAccount, ALoginRecordWithoutNamesIsShownAsUnnamed)
{
    ACCTINFO info;
    info.szAcctNo = "88010001";
    info.nAcctType = ACCT_TYPE_STOCK;
    const CStockAccount unnamed(info, nullptr, nullptr);
    EXPECT_EQ(unnamed.GetAccountName(), "账户未命名");
    EXPECT_EQ(unnamed.GetBrokerName(), "经纪商未命名");

    info.szHolderName = "张三";
    info.szLoginText = "模拟证券";
    const CStockAccount named(info, nullptr, nullptr);
    EXPECT_EQ(named.GetAccountName(), "张三");
    EXPECT_EQ(named.GetBrokerName(), "模拟证券");
    EXPECT_NE(named.GetLoginState(), kLoggedIn) << "no order channel, no trading";
}

}  // namespace
}  // namespace tt::trading::groupaccounts
