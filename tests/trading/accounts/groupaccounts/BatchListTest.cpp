/*
 * Checks which batches each delete scope takes, how the question before a deletion is worded, and
 * what a reverse batch orders. The delete tests work on plain rows and a given day, without a task
 * manager. The reverse tests fill a source batch with partly filled orders of accounts from one
 * directory and hand it to BuildReverseTask. What comes back depends on the fills, on the login
 * state and, for sales, on what each account has available.
 */
#include "trading/accounts/groupaccounts/BatchList.h"
#include "Fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tt::trading::groupaccounts {
namespace {

using ::testing::ElementsAre;
using testing::FakeAccount;
using ::testing::IsEmpty;
using testing::Share;

// The day is handed to the function under test, so the results do not hang on the clock.
constexpr int kToday = 20260105;

CTaskData Row(std::string_view number, int status, int orderDate)
{
    CTaskData row;
    row.chBatchNO = number;
    row.nTaskStatus = status;
    row.stOrderTime.date = orderDate;
    row.chSide = 'B';
    row.chCode = "600000";
    row.chObjectName = "浦发银行";
    return row;
}

TEST(BatchDelete, EachScopeTakesItsRows)
{
    const std::vector<CTaskData> rows = {Row("00E0001", TASK_FINISHED, kToday), Row("00E0002", TASK_EXECUTING, kToday),
                                         Row("00E0003", TASK_FINISHED, 20260102), Row("00E0004", TASK_NEW, 0)};
    // Indexes into the rows, not batch numbers: 1 is the second row.
    const std::vector<int> selected = {1};
    const auto take = [&](DeleteScope scope) { return BatchesToDelete(rows, selected, scope, kToday); };
    EXPECT_THAT(take(DeleteScope::Current), ElementsAre("00E0002"));
    // This scope looks at the status and not at the day, so a finished batch of an earlier day
    // goes too.
    EXPECT_THAT(take(DeleteScope::Finished), ElementsAre("00E0001", "00E0003"));
    EXPECT_THAT(take(DeleteScope::NotToday), ElementsAre("00E0003", "00E0004")) << "a batch never sent has no date";
    EXPECT_THAT(take(DeleteScope::All), ElementsAre("00E0001", "00E0002", "00E0003", "00E0004"));
    EXPECT_THAT(BatchesToDelete(rows, {}, DeleteScope::Current, kToday), IsEmpty());
}

TEST(BatchDelete, OneBatchIsNamedAndSeveralAreCounted)
{
    const CTaskData first = Row("00E0001", TASK_FINISHED, kToday), second = Row("00E0002", TASK_FINISHED, kToday);
    EXPECT_EQ(DeleteQuestion(std::vector<const CTaskData*>{}), "");
    // A single batch is described by side, code and name; its number does not appear.
    EXPECT_EQ(DeleteQuestion(std::vector{&first}), "批单(买入 600000 浦发银行)\r\n\r\n是否确认删除？");
    EXPECT_EQ(DeleteQuestion(std::vector{&first, &second}), "是否确认删除2项批单？");
}

class ReverseTest : public ::testing::Test {
protected:
    ReverseTest()
    {
        m_quotes.facts["600000"] = {.tradingDate = kToday, .name = "浦发银行", .decimals = 2, .lotSize = 100};
        m_source.chBatchNO = "00E0007";
        m_source.chAccountName = "组合";
    }

    CGroupOrder Filled(FakeAccount& account, char side, std::int64_t volume, std::int64_t filled)
    {
        CGroupOrder order = Share(account, volume);
        order.chSide = side;
        order.filledVolume = filled;
        return order;
    }

    TestQuotes m_quotes;
    /// The desk's accounts, where an order of the batch finds its account by broker and id.
    AccountDirectory m_accounts;
    // Declared after the directory they are entered in, so they are gone before it is.
    FakeAccount m_first{m_accounts, "88010001"}, m_second{m_accounts, "88010002"}, m_third{m_accounts, "88010003"};
    CTask m_source;
};

TEST_F(ReverseTest, APartlyFilledSellIsBoughtBackInWholeLotsOfTheLoggedInAccounts)
{
    m_third.loginState = 0;
    // Of the four orders one has no fill and one belongs to the account that is logged out, so the
    // first and the last remain.
    m_source.groupOrders = {Filled(m_first, 'S', 1000, 250), Filled(m_second, 'S', 1000, 0),
                            Filled(m_third, 'S', 1000, 300), Filled(m_second, 'S', 500, 500)};
    const auto reverse = BuildReverseTask(m_quotes, m_source, m_accounts);
    ASSERT_EQ(reverse->groupOrders.size(), 2u);
    const CGroupOrder& first = reverse->groupOrders[0];
    EXPECT_EQ(first.chSide, 'B');
    EXPECT_EQ(first.orderVolume, 300) << "250 filled, bought back in a whole lot";
    EXPECT_EQ(first.nSN, 0);
    EXPECT_EQ(first.nPriceMode, -3);
    EXPECT_EQ(reverse->groupOrders[1].orderVolume, 500);
    EXPECT_EQ(reverse->groupOrders[1].nSN, 3) << "the number of the group order it undoes";
    EXPECT_EQ(reverse->chAllocName.view(), "反向下单(00E0007)");
    EXPECT_EQ(reverse->chAccountName.view(), "组合");
    EXPECT_EQ(reverse->chSide, 'B');
}

TEST_F(ReverseTest, ABuyIsSoldWithinWhatIsAvailable)
{
    m_first.positions["600000"] = PositionRow{.heldVolume = 1000, .availableVolume = 150};
    m_second.positions["600000"] = PositionRow{.heldVolume = 1000, .availableVolume = 1000};
    m_source.groupOrders = {Filled(m_first, 'B', 300, 300), Filled(m_second, 'B', 300, 250)};
    const auto reverse = BuildReverseTask(m_quotes, m_source, m_accounts);
    ASSERT_EQ(reverse->groupOrders.size(), 2u);
    // 300 were bought but 150 can be sold, so the odd 150 goes whole. The other account has enough
    // for its 250, and there a sale is cut down to 200, where a purchase of 250 goes up to 300.
    EXPECT_EQ(reverse->groupOrders[0].orderVolume, 150) << "all that is available, odd lot and all";
    EXPECT_EQ(reverse->groupOrders[1].orderVolume, 200) << "below what is available: whole lots";
    EXPECT_EQ(reverse->groupOrders[0].chSide, 'S');
}

TEST_F(ReverseTest, AFuturesOpenIsClosedAndABatchWithoutFillsGivesNothing)
{
    FakeAccount futures(m_accounts, "99010001", 8801, ACCOUNT_FUTURES);
    CGroupOrder open = Filled(futures, 'B', 2, 2);
    open.chCode = "IF2603";
    open.chMarket = "CF";
    open.chOCFlag = OFFSET_OPEN;
    futures.positions["IF2603"] = PositionRow{.heldVolume = 2, .availableVolume = 2};
    m_source.groupOrders = {open};
    const auto reverse = BuildReverseTask(m_quotes, m_source, m_accounts);
    ASSERT_EQ(reverse->groupOrders.size(), 1u);
    // Both the side and the offset turn: a buy that opened is undone by a sale that closes.
    EXPECT_EQ(reverse->groupOrders[0].chOCFlag, OFFSET_CLOSE);
    EXPECT_EQ(reverse->groupOrders[0].chSide, 'S');

    m_source.groupOrders = {Filled(m_first, 'B', 300, 0)};
    // The batch is still built, without orders, so a caller has to look at the list and not for a
    // null.
    EXPECT_TRUE(BuildReverseTask(m_quotes, m_source, m_accounts)->groupOrders.empty());
}

}  // namespace
}  // namespace tt::trading::groupaccounts
