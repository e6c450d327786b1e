/*
 * These tests check that account groups, their members in order and their percentages are kept in
 * a SQLite file and come back after a restart. A restart is played by opening a new manager on the
 * same file, with a callback that turns each stored member back into a live account. Members and
 * percentages are saved by separate calls, and members must go first, since percentages are set on
 * member rows that already exist. Other tests cover a file with older tables, a store that cannot
 * be opened, and the editor that checks the user's changes before they reach the manager.
 */
#include "Fixture.h"
#include "trading/accounts/groupaccounts/Allocators.h"
#include "trading/accounts/groupaccounts/GroupDialog.h"
#include "trading/accounts/groupaccounts/Groups.h"

#include <gtest/gtest.h>

namespace tt::trading::groupaccounts {
namespace {

using testing::FakeAccount;

// The accounts belong to the fixture and so outlive each manager a test opens, which lets members
// be compared by pointer across restarts.
class GroupStoreTest : public ::testing::Test {
protected:
    // The folder is named by process id, so the tests of one process share it. Without the
    // removal, the next test would find this one's groups. Managers are locals of the test body
    // and are gone by now.
    ~GroupStoreTest() override { std::filesystem::remove_all(m_folder); }

    /// The manager of a new start: the accounts are found again by broker, id and type.
    std::unique_ptr<CAccountGroupManager> Restart()
    {
        auto manager = std::make_unique<CAccountGroupManager>();
        // The callback returns null for a member that matches no account. Type is compared along
        // with broker and id.
        EXPECT_TRUE(manager->Open(m_file, [this](const StoredMember& member) -> CAccount* {
            for (FakeAccount* account : {&m_first, &m_second, &m_credit})
                if (account->GetBrokerID() == member.brokerId && account->GetAccountID() == member.accountId &&
                    account->GetAccountType() == member.accountType)
                    return account;
            return nullptr;
        }));
        return manager;
    }

    Path m_folder = std::filesystem::temp_directory_path() / ("GroupStore-" + std::to_string(::getpid()));
    Path m_file = m_folder / "vqkvs_accountgroup.db";
    FakeAccount m_first{"88010001"}, m_second{"88010002"}, m_credit{"88040001", 8801, ACCOUNT_CREDIT};
};

TEST_F(GroupStoreTest, GroupsMembersAndPercentagesSurviveARestart)
{
    {
        // The inner block destroys this manager before the next one opens, so what is checked
        // below can only come from the file.
        auto manager = Restart();
        CAccountGroup& group = manager->AddGroup("大户'组");
        group.AddAccount(&m_second);
        group.AddAccount(&m_first);
        group.AddAccount(&m_credit);
        group.AddAccount(&m_first);  // a member once only
        // The members were added as second, first, credit; this step makes them first, second,
        // credit, the order expected after the restart.
        group.MoveUp(&m_first);
        manager->SaveMembers(group);
        group.SetPercent(&m_first, 30);
        group.SetPercent(&m_second, 70);
        manager->SavePercents(group);
        // Adding a group stores it at once: this one is never saved separately, yet it counts
        // among the two groups found below.
        manager->AddGroup("空组");
    }
    auto manager = Restart();
    ASSERT_EQ(manager->Groups().size(), 2u);
    CAccountGroup* group = manager->FindGroupByName("大户'组");
    ASSERT_TRUE(group) << "a name with a quote is kept as typed";
    EXPECT_EQ(group->Members(), (std::vector<CAccount*>{&m_first, &m_second, &m_credit}));
    EXPECT_EQ(group->MemberPercent(m_first), 30);
    EXPECT_EQ(group->MemberPercent(m_credit), 0);
    EXPECT_EQ(group->GetAccountID().size(), 36u) << "a UUID";

    // The allocation by the user's shares reads them.
    group->RemoveAccount(&m_credit);
    // Both accounts get equal funds, so an uneven split can come only from the percentages, which
    // add up to 100 once the credit account is out.
    m_first.funds = m_second.funds = FundRow{.dAvailFund = 1'000'000, .dTotalAssets = 1'000'000};
    TestQuotes quotes;
    quotes.facts["600000"] = {.name = "浦发银行", .decimals = 2, .lotSize = 100, .lastPrice = 10};
    for (auto& allocator : MakeAllocators('B'))
        if (allocator->Name() == "总量买入(自设比例)") {
            allocator->SetOrderParams(100, 'B', 16, "600000", "SH", "浦发银行", 2);
            allocator->SetFixedPrice(10);
            bool random = false;
            auto params = allocator->GetParams(random);
            // Of 1000 shares, 30% gives 300 and 70% gives 700. Both are whole lots of 100, so
            // rounding plays no part.
            params.front().value = 1000;
            std::vector<CGroupOrder> orders;
            ASSERT_TRUE(allocator->Allocate(quotes, params, group, orders));
            ASSERT_EQ(orders.size(), 2u);
            EXPECT_EQ(orders[0].orderVolume, 300);
            EXPECT_EQ(orders[1].orderVolume, 700);
        }
}

TEST_F(GroupStoreTest, SavedMembersWithoutPercentagesComeBackAtZero)
{
    {
        auto manager = Restart();
        CAccountGroup& group = manager->AddGroup("组");
        group.AddAccount(&m_first);
        group.SetPercent(&m_first, 40);
        manager->SavePercents(group);  // no member rows yet: nothing to set
        // Saving members does not write the percentages: the 40 is still set in memory here, but
        // zero is read back.
        manager->SaveMembers(group);
    }
    auto manager = Restart();
    EXPECT_EQ(manager->Groups().at(0)->MemberPercent(m_first), 0);
}

TEST_F(GroupStoreTest, ADeletedGroupTakesItsMembersAlong)
{
    {
        auto manager = Restart();
        CAccountGroup& group = manager->AddGroup("旧组");
        group.AddAccount(&m_first);
        manager->SaveMembers(group);
        // The reference to the group stays valid after this call, because the manager keeps the
        // removed object until it is destroyed itself.
        manager->RemoveGroup(group);
        EXPECT_EQ(group.GetAccountName(), "旧组") << "kept alive for the windows that still show it";
        EXPECT_TRUE(manager->RenameGroup(manager->AddGroup("新组"), "新名"));
    }
    // The table is read directly, because member rows left behind without their group would not
    // show up in the manager's list of groups.
    CSQLiteDataBase db;
    ASSERT_TRUE(db.Open(m_file));
    CSQLiteQuery rows(db, "select count(*) from GroupDetail");
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.Int(), 0);
    db.Close();
    auto manager = Restart();
    ASSERT_EQ(manager->Groups().size(), 1u);
    EXPECT_EQ(manager->Groups()[0]->GetAccountName(), "新名");
    EXPECT_TRUE(manager->Groups()[0]->Members().empty());
}

TEST_F(GroupStoreTest, AnOlderFileGainsThePercentagesAndUnknownRowsAreSkipped)
{
    {
        // No manager has run yet in this test, so the folder must be made before SQLite can create
        // the file in it.
        std::filesystem::create_directories(m_folder);
        CSQLiteDataBase db;
        ASSERT_TRUE(db.Open(m_file));
        ASSERT_TRUE(db.Execute("create table AccountGroup (id varchar(64) not null, name varchar(256) not null, "
                               "primary key (id))"));
        // This table has no column for percentages. Opening the file with the manager has to add
        // one while keeping the rows.
        ASSERT_TRUE(db.Execute("create table GroupDetail (group_id varchar(64) not null, accountID varchar(64) not "
                               "null, brokerID national varchar(16) not null, accountType int not null, nOrder int "
                               "not null, primary key (group_id, accountID, brokerID))"));
        ASSERT_TRUE(db.Execute("insert into AccountGroup values ('g1', '老组')"));
        // Three members are stored: one plain, one whose id has 18 characters, and one of type 8
        // that the callback below does not know.
        ASSERT_TRUE(db.Execute("insert into GroupDetail values ('g1', '88010002', '8801', 1, 0), "
                               "('g1', '880100010000000123', '8801', 1, 1), ('g1', '88080001', '8801', 8, 2)"));
    }
    FakeAccount longId("880100010000000", 8801);
    auto manager = CAccountGroupManager();
    ASSERT_TRUE(manager.Open(m_file, [&](const StoredMember& member) -> CAccount* {
        if (member.accountType == 8)
            return nullptr;
        // The callback compares whole ids, so the long one matches only because the manager hands
        // it over already cut from 18 characters to 15.
        return member.accountId == "88010002"              ? static_cast<CAccount*>(&m_second)
               : member.accountId == longId.GetAccountID() ? &longId
                                                           : nullptr;
    }));
    CAccountGroup* group = manager.FindGroupByName("老组");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->Members(), (std::vector<CAccount*>{&m_second, &longId})) << "ids match by 15 characters";
    group->SetPercent(&m_second, 25);
    // Saving succeeds only if the missing column was added when the file was opened.
    EXPECT_NO_THROW(manager.SavePercents(*group));
}

TEST_F(GroupStoreTest, AStoreThatCannotBeOpenedRefusesEveryChange)
{
    std::filesystem::create_directories(m_file);  // a folder where the file should be
    CAccountGroupManager manager;
    EXPECT_FALSE(manager.Open(m_file, [](const StoredMember&) { return nullptr; }));
    try {
        // The group must be stored before it is kept: when the write fails, the call throws and
        // the list of groups stays empty.
        manager.AddGroup("组");
        ADD_FAILURE() << "an unstored group was kept";
    } catch (const AccountGroupError& error) {
        EXPECT_EQ(std::string_view(error.what()), kGroupSaveFailed);
    }
    EXPECT_TRUE(manager.Groups().empty());
    CAccountGroup loose("组");
    loose.AddAccount(&m_first);
    EXPECT_THROW(manager.SavePercents(loose), AccountGroupError) << "a failed percentage save is reported";
}

// These groups have no manager behind them, so moves and lookups are checked in memory alone.
TEST(AccountGroup, MovesAndNames)
{
    FakeAccount first("1"), second("2"), stranger("3");
    CAccountGroup group("组");
    group.AddAccount(&first);
    group.AddAccount(&second);
    // The result tells whether the account is a member, not whether it moved: true at either end
    // of the list, false for a stranger.
    EXPECT_TRUE(group.MoveUp(&first)) << "the first stays where it is";
    EXPECT_TRUE(group.MoveDown(&second));
    EXPECT_FALSE(group.MoveUp(&stranger));
    EXPECT_EQ(group.Members(), (std::vector<CAccount*>{&first, &second}));
    EXPECT_TRUE(group.MoveDown(&first));
    EXPECT_EQ(group.Members(), (std::vector<CAccount*>{&second, &first}));
    EXPECT_EQ(group.FindAccount(8801, "1"), &first);
    EXPECT_EQ(group.FindAccount(8801, ""), nullptr);

    EXPECT_EQ(CheckGroupName(""), "分组名称不能为空");
    EXPECT_EQ(CheckGroupName("A;B"), "分组名称不能包含逗号");
    EXPECT_EQ(CheckGroupName("A,B"), std::nullopt);
}

TEST_F(GroupStoreTest, TheSettingsRefuseWhatWouldConfuseTheGroups)
{
    auto manager = Restart();
    // The group of all accounts is what the editor offers from: the available accounts are its
    // members minus those of the group shown.
    testing::FakeGroup all("全部", {&m_first, &m_second, &m_credit}, true);
    AccountGroupEditor editor(*manager, all);
    EXPECT_EQ(editor.AddGroup("  AB  "), std::nullopt);
    ASSERT_TRUE(manager->FindGroupByName("AB")) << "stored without the blanks";
    EXPECT_EQ(editor.AddGroup("A"), std::nullopt);
    EXPECT_EQ(editor.AddGroup("AB"), "同名账户组已经存在!");
    EXPECT_EQ(editor.AddGroup("A;B"), "分组名称不能包含逗号");
    EXPECT_EQ(editor.AddGroup("全部"), std::nullopt) << "only a rename to the system group's name is refused";
    CAccountGroup& group = *manager->FindGroupByName("AB");
    // A group's own name does not count as taken, so renaming it to itself passes.
    EXPECT_EQ(editor.RenameGroup(group, "AB"), std::nullopt);
    EXPECT_EQ(editor.RenameGroup(group, "A"), "不能更名为A,已有其他组使用该名称");

    ASSERT_EQ(editor.ShowGroup(&group), std::nullopt);
    EXPECT_EQ(editor.Available().size(), 3u);
    EXPECT_EQ(editor.PutIn(m_first), std::nullopt);
    EXPECT_EQ(editor.PutIn(m_second), std::nullopt);
    EXPECT_EQ(editor.Available(), (std::vector<CAccount*>{&m_credit}));
    EXPECT_EQ(editor.Move(m_second, true), std::nullopt);
    // Percentages go to all members or to none. With 30 on the first and zero on the second, the
    // editor refuses to leave the group until the second has its 70.
    group.SetPercent(&m_first, 30);
    EXPECT_EQ(editor.ShowGroup(nullptr), "其中一个账户输入了比例，则其他账户必须全部输入比例!");
    EXPECT_EQ(editor.Shown(), &group) << "a refused group stays shown";
    group.SetPercent(&m_second, 70);
    EXPECT_EQ(editor.SaveShownGroup(), std::nullopt);
    // An account that is not in the shown group cannot be taken out, and the members stay as they
    // were.
    EXPECT_EQ(editor.TakeOut(m_credit), "请先选择账户");

    // The first manager is still open here, so the editor's save must already have reached the
    // file. The order second, first comes from the move up above.
    auto again = Restart();
    CAccountGroup* stored = again->FindGroupByName("AB");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Members(), (std::vector<CAccount*>{&m_second, &m_first}));
    EXPECT_EQ(stored->MemberPercent(m_second), 70);
}

}  // namespace
}  // namespace tt::trading::groupaccounts
