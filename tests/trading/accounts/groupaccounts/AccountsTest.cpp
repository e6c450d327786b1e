// What an account of the home page shows before its link tells it more.

#include "trading/accounts/groupaccounts/BatchList.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/accounts/groupaccounts/TradeAccount.h"

#include <gtest/gtest.h>

namespace tt::trading::groupaccounts {
namespace {

TEST(TradeAccount, ALoginRecordWithoutNamesIsShownAsUnnamed)
{
    ACCTINFO info;
    info.szAcctNo = "88010001";
    info.nAcctType = ACCT_TYPE_STOCK;
    // With null for its last two arguments the account has no order channel. Its number does not
    // stand in for a missing name, so the placeholders appear.
    const CStockAccount unnamed(LiveQuotes(), info, nullptr, nullptr);
    EXPECT_EQ(unnamed.GetAccountName(), "账户未命名");
    EXPECT_EQ(unnamed.GetBrokerName(), "经纪商未命名");

    info.szHolderName = "张三";
    info.szLoginText = "模拟证券";
    const CStockAccount named(LiveQuotes(), info, nullptr, nullptr);
    EXPECT_EQ(named.GetAccountName(), "张三");
    EXPECT_EQ(named.GetBrokerName(), "模拟证券");
    EXPECT_NE(named.GetLoginState(), kLoggedIn) << "no order channel, no trading";
}

TEST(TradeAccount, TwoRecordsAreOneAccountByBrokerIdAndTypeButNeverWithoutAnId)
{
    const auto account = [](int broker, std::string_view id, int type) {
        ACCTINFO info;
        info.nBrokerId = broker;
        info.szAcctNo = id;
        info.nAcctType = type;
        // A new object each time, so equality can come only from the fields and not from the
        // address.
        return std::make_unique<CStockAccount>(LiveQuotes(), info, nullptr, nullptr);
    };
    const auto first = account(7, "88010001", ACCT_TYPE_STOCK);
    EXPECT_TRUE(IsSameAccount(*first, *first));
    // Each row after the first changes one field of the account above, so broker, id and type are
    // each shown to count by themselves.
    const struct {
        int broker;
        std::string_view id;
        int type;
        bool same;
    } cases[] = {
        {7, "88010001", ACCT_TYPE_STOCK, true},
        {8, "88010001", ACCT_TYPE_STOCK, false},
        {7, "88010002", ACCT_TYPE_STOCK, false},
        {7, "88010001", ACCT_TYPE_CREDIT, false},
    };
    for (const auto& [broker, id, type, same] : cases)
        EXPECT_EQ(IsSameAccount(*first, *account(broker, id, type)), same) << broker << " " << id << " " << type;
    // Equal fields with an empty id do not make two objects one account, while an object is the
    // same as itself even then.
    EXPECT_FALSE(IsSameAccount(*account(7, "", ACCT_TYPE_STOCK), *account(7, "", ACCT_TYPE_STOCK)));
    const auto unnamed = account(7, "", ACCT_TYPE_STOCK);
    EXPECT_TRUE(IsSameAccount(*unnamed, *unnamed));
}

TEST(TradeAccount, AnOrderRowGivesItsQuantitiesInEitherWidth)
{
    // Rows as the channel copies them out: packed, so that their quantities lie off their alignment.
    std::vector<tagAns_Fun1024> rows(2);
    rows[0].nOrderQty = 300;
    rows[0].nDealQty = 100;
    // Above 4,294,967,295, the most that 32 bits hold, so only the wide fields can take it. The
    // narrow ones keep their default in this row, and the conversion has to pick the pair that is
    // filled.
    rows[1].llOrderQty = 5'000'000'000;
    rows[1].llDealQty = 4'000'000'000;
    EXPECT_EQ(FromStockOrderRow(rows[0]).orderVolume, 300);
    EXPECT_EQ(FromStockOrderRow(rows[0]).filledVolume, 100);
    EXPECT_EQ(FromStockOrderRow(rows[1]).orderVolume, 5'000'000'000);
    EXPECT_EQ(FromStockOrderRow(rows[1]).filledVolume, 4'000'000'000);
}

TEST(MarketTexts, NumbersAndFuturesKinds)
{
    // 0 is the number of SZ and SZX but also comes back for HK and for an empty name, so it does
    // not prove the market.
    const std::pair<std::string_view, int> markets[] = {{"SZ", 0}, {"SZT", 2}, {"SZX", 0}, {"SH", 1},
                                                        {"SP", 7}, {"CF", 10}, {"HK", 0},  {"", 0}};
    for (const auto& [market, number] : markets)
        EXPECT_EQ(GetMarketNumber(market), number) << market;

    // The case of the open/close letter matters: p closes what was opened today, P closes in
    // general. The side A leaves the direction out, and a zero flag leaves only the direction.
    const std::tuple<char, char, std::string_view> kinds[] = {
        {'S', 'p', "卖出平今仓"}, {'B', 'P', "买入平仓"}, {'B', 'K', "买入开仓"}, {'A', 'K', "开仓"}, {'S', 0, "卖出"}};
    for (const auto& [side, openClose, text] : kinds)
        EXPECT_EQ(GetFuturesSideText(side, openClose), text) << side << openClose;
}

}  // namespace
}  // namespace tt::trading::groupaccounts
