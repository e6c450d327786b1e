// The arbitrage's list of ETFs across the logins of one run.

#include "trading/arbitrage/fundarbitrage/FundList.h"
#include "frameworkapi/framework/Resource.h"
#include "trading/arbitrage/fundarbitrage/Module.h"

#include <gtest/gtest.h>

extern "C" std::uint32_t InitilizeResource_DLL();

namespace tt::trading::fundarbitrage {
namespace {

VQStockCode_Packet Etf(std::string_view code)
{
    return {.code = code, .market = "SH"};
}

TEST(FundList, ANewLoginStartsWithoutTheLastUsersListAndChoice)
{
    InitilizeResource_DLL();
    CVQResource* resource = GetResourceClass("ETFAbrSys");
    ASSERT_TRUE(resource);
    // The resource forgets the process's list, which the next user's view takes: that list is the one under test.
    FundArbitrageEtfs& list = LiveServices().funds;
    list.SetFundList({Etf("510050"), Etf("510300")});
    ASSERT_EQ(list.SelectETF("510300"), 1);

    resource->OnCloseUserDocument();
    EXPECT_TRUE(list.GetFundList().empty());
    EXPECT_EQ(list.GetCurETF(), nullptr);
    EXPECT_EQ(list.LoadCurDefinition(), nullptr);
    EXPECT_FALSE(list.Resubscribe());
    // The next user's list is chosen from its start.
    list.SetFundList({Etf("510500")});
    ASSERT_NE(list.GetCurETF(), nullptr);
    EXPECT_EQ(list.GetCurETF()->code.view(), "510500");
}

TEST(FundList, AnotherAccountsListKeepsTheChosenEtfOrChoosesItsFirst)
{
    InitilizeResource_DLL();
    FundArbitrageEtfs& list = LiveServices().funds;
    list.SetFundList(
        {{.code = "159901", .market = "SZ"}, {.code = "159919", .market = "SZ"}, Etf("510050"), Etf("510300")});
    ASSERT_EQ(list.SelectETF("510300"), 3);
    // A Shanghai-only account's list: the same ETF at another place.
    list.SetFundList({Etf("510050"), Etf("510300")});
    ASSERT_NE(list.GetCurETF(), nullptr);
    EXPECT_EQ(list.GetCurETF()->code.view(), "510300");

    list.SetFundList(
        {{.code = "159901", .market = "SZ"}, {.code = "159919", .market = "SZ"}, Etf("510050"), Etf("510300")});
    ASSERT_EQ(list.SelectETF("159919"), 1);
    list.SetFundList({Etf("510050"), Etf("510300")});
    ASSERT_NE(list.GetCurETF(), nullptr);
    EXPECT_EQ(list.GetCurETF()->code.view(), "510050") << "not the second of the new list, which was never chosen";
}

}  // namespace
}  // namespace tt::trading::fundarbitrage
