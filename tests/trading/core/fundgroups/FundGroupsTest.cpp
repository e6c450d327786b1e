#include "trading/core/fundgroups/api/FundGroups.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/WriteBehind.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Resource.h"
#include "support/saves/SlowSyncs.h"
#include "support/trading/PaperTrading.h"
#include "support/ui/UiTest.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/EtfLists.h"
#include "trading/core/fundgroups/Refresh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

extern "C" std::uint32_t InitilizeResource_DLL();

namespace tt::trading::fundgroups {
namespace {

struFundGroups Record(std::string_view code, std::string_view market = "SH")
{
    struFundGroups record;
    record.code = code;
    record.market = market;
    return record;
}

TEST(FundGroupRefresh, TakesTheLevel2FiguresAndShowsNoRatioWithoutAPreviousClose)
{
    KrvDynamicData_Packet level2{};
    level2.previousClose = 38000;
    level2.last = 39000;
    level2.volume = 123456;
    level2.extension[Extension::Iopv] = 38800;
    struFundGroups record = Record("510300");
    ApplyLevel2(record, level2);
    EXPECT_DOUBLE_EQ(record.last, 3.9);
    EXPECT_DOUBLE_EQ(record.iopv, 3.88);
    EXPECT_NEAR(record.premiumRate, 0.02 / 3.88, 1e-12);
    EXPECT_NEAR(record.changeRatio, 0.1 / 3.8, 1e-12);
    EXPECT_EQ(+record.volume, 123456);

    level2.previousClose = 0;
    level2.extension[Extension::Iopv] = 0;
    ApplyLevel2(record, level2);
    EXPECT_EQ(+record.changeRatio, 0) << "no infinite ratio";
    EXPECT_TRUE(std::isfinite(record.changeRatio));
    EXPECT_NEAR(record.premiumRate, 0.02 / 3.88, 1e-12) << "without an IOPV the premium stays";
}

TEST(FundGroupPick, TravelsAsACopyOfCodeAndMarket)
{
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    ASSERT_TRUE(EtfPick::ToMessage(Record("159919", "SZ"), wParam, lParam));
    const EtfPick pick = EtfPick::From(wParam, lParam);
    EXPECT_EQ(pick.code, "159919");
    EXPECT_EQ(pick.market, "SZ");
    EXPECT_FALSE(EtfPick::ToMessage(Record("123456789"), wParam, lParam));
}

class FundGroupsRegistry : public test::UiTest {
protected:
    ~FundGroupsRegistry() override { CFundGroupsMgr::ReleaseInstance(); }
    CFundGroupsMgr& registry = *CFundGroupsMgr::GetInstance();
};

TEST_F(FundGroupsRegistry, OwnGroupsHoldEachCodeOnceAndSurviveARestart)
{
    registry.Initialize();
    const struFundGroups twice[] = {Record("510300"), Record("510300"), Record("159919", "SZ")};
    EXPECT_EQ(registry.AddETFDataToGroup(ETF_GROUP_FIRST, twice), 2);
    EXPECT_EQ(registry.AddETFDataToGroup(ETF_GROUP_FIRST, twice), 0);
    EXPECT_EQ(registry.AddETFDataToGroup(ETF_GROUP_SECOND, {&twice[2], 1}), 1);
    EXPECT_EQ(registry.DelDataFromGroup(ETF_GROUP_FIRST, {&twice[0], 1}), 1);
    registry.UnInitialize();
    EXPECT_TRUE(registry.GetFundGroupsData(ETF_GROUP_FIRST).empty()) << "the last user frees the groups";

    registry.Initialize();
    const auto first = registry.GetFundGroupsData(ETF_GROUP_FIRST),
               second = registry.GetFundGroupsData(ETF_GROUP_SECOND);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].code, "159919");
    EXPECT_EQ(first[0].market, "SZ");
    ASSERT_EQ(second.size(), 1u);
    registry.UnInitialize();
}

TEST_F(FundGroupsRegistry, ChangesOfAGroupSyncNothingOnTheWindowThreadAndTheNextReadSeesThem)
{
    registry.Initialize();
    test::SlowSyncs syncs;
    const struFundGroups codes[] = {Record("510300"), Record("159919", "SZ")};
    EXPECT_EQ(registry.AddETFDataToGroup(ETF_GROUP_FIRST, codes), 2);
    EXPECT_EQ(registry.DelDataFromGroup(ETF_GROUP_FIRST, {&codes[0], 1}), 1);
    registry.UnInitialize();
    EXPECT_EQ(syncs.onWatchedThread, 0);
    registry.Initialize();
    const auto first = registry.GetFundGroupsData(ETF_GROUP_FIRST);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].code, "159919");
    registry.UnInitialize();
}

TEST_F(FundGroupsRegistry, ADamagedGroupIsKeptAsideAndTheUserTold)
{
    registry.Initialize();
    const struFundGroups one[] = {Record("510300")};
    ASSERT_EQ(registry.AddETFDataToGroup(ETF_GROUP_FIRST, one), 1);
    registry.UnInitialize();
    const Path file =
        DataPath(Format("%s\\FundGroups\\FirstGroup\\First.etf", GetVQKrvSystemInformation(SYSINFO_USER_DIR)));
    ASSERT_TRUE(FileExists(file));
    WriteBehind::Shared().Flush();
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);

    std::vector<std::string> told;
    SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
    registry.Initialize();
    SetDamagedFileTeller({});
    EXPECT_TRUE(registry.GetFundGroupsData(ETF_GROUP_FIRST).empty());
    ASSERT_EQ(told.size(), 1u) << "not only in the log";
    EXPECT_NE(told[0].find("First.etf"), std::string::npos) << told[0];
    EXPECT_TRUE(FileExists(file.native() + ".damaged")) << "the group's next change does not write over it";
    registry.UnInitialize();
}

TEST_F(FundGroupsRegistry, OneUserLeavingKeepsTheGroupsAndTheRefreshOfTheOthers)
{
    registry.Initialize();
    registry.Initialize();
    registry.AddETFDataToGroup(ETF_GROUP_FIRST, std::vector{Record("510050")});
    registry.SetCurETFType(ETF_GROUP_FIRST);
    registry.SetThreadWaitTime(1);
    registry.UnInitialize();
    EXPECT_EQ(registry.Users(), 1);
    EXPECT_EQ(registry.GetFundGroupsData(ETF_GROUP_FIRST).size(), 1u);
    // The worker keeps passing over the group while the other user reads it.
    for (int n = 0; n < 50; ++n)
        EXPECT_EQ(registry.GetFundGroupsData(ETF_GROUP_FIRST).size(), 1u);
    registry.UnInitialize();
    EXPECT_EQ(registry.Users(), 0);
    EXPECT_TRUE(registry.GetFundGroupsData(ETF_GROUP_FIRST).empty());
}

TEST_F(FundGroupsRegistry, TheEndOfALoginEndsTheRefreshOfAUserThatStayed)
{
    InitilizeResource_DLL();
    CVQResource* resource = GetResourceClass("FundGroups");
    ASSERT_TRUE(resource);
    registry.Initialize();
    registry.SetThreadWaitTime(1);
    resource->OnCloseUserDocument();
    EXPECT_EQ(registry.Users(), 0) << "its refresh would ask the quote service of the next login as it is made";
    // The window that stayed leaves later, without taking a user from the next login.
    registry.UnInitialize();
    registry.Initialize();
    EXPECT_EQ(registry.Users(), 1);
    registry.UnInitialize();
    EXPECT_EQ(registry.Users(), 0);
}

/// A home page with two stock accounts logged in, 88010001 and 88010003, whose brokers offer other ETFs, as
/// "FundBaskets" lists them.
class FundGroupsOfTheLogins : public FundGroupsRegistry {
protected:
    FundGroupsOfTheLogins()
    {
        for (const auto& [number, link] : {std::pair{"88010001", 1}, std::pair{"88010003", 2}}) {
            ACCTINFO& account = accounts.emplace_back();
            account.szAcctNo = number;
            account.nAcctType = ACCT_TYPE_STOCK;
            account.nLoginState = LOGIN_STATE_LOGGED_IN;
            account.nLinkId = link;
        }
        home.handlers[RESCMD_STARTPAGE_5006] = [this](const ResourceCommand&) { return accounts.data(); };
        home.handlers[RESCMD_STARTPAGE_5007] = [this](const ResourceCommand&) { return accounts.size(); };
        baskets.handlers.insert(GetLinkEtfList.Serve([this](int link) { return offered[link]; }));
        offered[1] = {Etf("510050", "SH"), Etf("159919", "SZ")};
        offered[2] = {Etf("510050", "SH")};
        registry.SetCurETFType(ETF_GROUP_ALL);
    }
    ~FundGroupsOfTheLogins() override
    {
        // The worker reads the accounts: it goes before them, and the resources answer no later test from them.
        CFundGroupsMgr::ReleaseInstance();
        home.handlers.clear();
        baskets.handlers.clear();
    }

    static VQStockCode_Packet Etf(std::string_view code, std::string_view market)
    {
        VQStockCode_Packet etf;
        etf.code = code;
        etf.market = market;
        return etf;
    }

    std::vector<std::string> AllEtfs() const
    {
        std::vector<std::string> codes;
        for (const struFundGroups& record : registry.GetFundGroupsData(ETF_GROUP_ALL))
            codes.push_back(record.code.str());
        return codes;
    }

    /// A refresh of the group of all ETFs, and what it asks of the window thread.
    void Refresh()
    {
        registry.RefreshThread();
        Pump();
    }

    std::vector<ACCTINFO> accounts;
    std::map<int, std::vector<VQStockCode_Packet>> offered;
    test::ScriptedResource& home = test::ScriptedResource::Register(kStartPage);
    test::ScriptedResource& baskets = test::ScriptedResource::Register(kFundBaskets);
};

TEST_F(FundGroupsOfTheLogins, AllEtfsAreThoseOfTheFirstStockAccountLoggedInNow)
{
    registry.Initialize();
    EXPECT_EQ(AllEtfs(), (std::vector<std::string>{"510050", "159919"}));

    accounts[0].nLoginState = 0;
    Refresh();
    EXPECT_EQ(AllEtfs(), std::vector<std::string>{"510050"}) << "88010001 logged out: 88010003's broker's";

    accounts[1].nLoginState = 0;
    Refresh();
    EXPECT_EQ(AllEtfs(), std::vector<std::string>{"510050"}) << "kept while no account is logged in";

    // 88010001 logs in again, on a link of its own.
    accounts[0].nLoginState = LOGIN_STATE_LOGGED_IN;
    accounts[0].nLinkId = 3;
    offered[3] = offered[1];
    Refresh();
    EXPECT_EQ(AllEtfs(), (std::vector<std::string>{"510050", "159919"}));

    // The groups are made again by the next user, with the accounts logged in then.
    registry.UnInitialize();
    accounts[0].nLoginState = 0;
    accounts[1].nLoginState = LOGIN_STATE_LOGGED_IN;
    registry.Initialize();
    EXPECT_EQ(AllEtfs(), std::vector<std::string>{"510050"});
    registry.UnInitialize();
}

}  // namespace
}  // namespace tt::trading::fundgroups
