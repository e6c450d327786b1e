#include "trading/core/api/PositionBook.h"

#include "support/trading/TradingTest.h"
#include "trading/core/api/OrderGroups.h"

#include <gmock/gmock.h>

namespace tt::trading {
namespace {

using Book = test::TradingTest;
using testing::ElementsAre;

StockOrderParam BuyIn(std::string_view group)
{
    return {"600000", "SH", group, 100, PriceToInt(9.9), SIDE_BUY};
}

TEST_F(Book, EachAccountTellsTheBatchesOfItsOrdersOfTheDayOnceAllHaveAnswered)
{
    Order(ACCT_TYPE_STOCK, FUN_STOCK_ORDER, BuyIn("00730"));
    Order(ACCT_TYPE_CREDIT, FUN_STOCK_ORDER, BuyIn("00610"));
    CUserInfoMgr accounts;
    accounts.Init(&Host(), ACCT_TYPE_STOCK | ACCT_TYPE_CREDIT);
    accounts.InitUserInfo();
    Pump();
    EXPECT_FALSE(ReadDayGroups(accounts, {ACCT_TYPE_STOCK, ACCT_TYPE_CREDIT})) << "asked, not answered yet";
    Pump();
    const DayGroups day = ReadDayGroups(accounts, {ACCT_TYPE_STOCK, ACCT_TYPE_CREDIT});
    ASSERT_TRUE(day);
    EXPECT_THAT(AllGroups(*day), ElementsAre("00730", "00610"));
    const auto of = [&](std::string_view batch) {
        std::vector<std::string> numbers;
        for (const ACCTINFO& account : AccountsOfBatch(*day, [&](std::string_view group) { return group == batch; }))
            numbers.push_back(account.szAcctNo.str());
        return numbers;
    };
    EXPECT_THAT(of("00610"), ElementsAre(Account(ACCT_TYPE_CREDIT).szAcctNo.str())) << "the account that sent it";
    EXPECT_THAT(of("00730"), ElementsAre(Account(ACCT_TYPE_STOCK).szAcctNo.str()));
    EXPECT_TRUE(of("00740").empty());

    DamagedPositions<std::string> waiting;
    waiting.Add("credit's", [](std::string_view group) { return group == "00610"; });
    std::vector<std::pair<std::string, std::size_t>> adopted;
    const auto adopt = [&](std::string&& name, std::vector<ACCTINFO> found) {
        adopted.emplace_back(name, found.size());
    };
    waiting.TakeUp(std::nullopt, adopt);
    EXPECT_TRUE(adopted.empty()) << "waits while an account has not told its orders";
    waiting.TakeUp(day, adopt);
    EXPECT_THAT(adopted, ElementsAre(std::pair<std::string, std::size_t>("credit's", 1)));
    EXPECT_TRUE(waiting.Empty());
}

TEST(OrderGroupCounterTest, ACounterStartedAgainFromNothingGoesPastTheBatchesOfTheDay)
{
    const Path folder = DataRoot() / "counters";
    std::filesystem::remove_all(folder);
    struct Case {
        std::vector<std::string> day;
        std::string next;
    };
    const Case cases[] = {
        {{}, "00D0000"},
        {{"00D0000", "00D0000A01B", "00A0007"}, "00D0001"},  // a wave's group is its position's batch and more
        {{"00D0041", "00D0009Z"}, "00D0042"},
        {{"00D12"}, "00D0000"},  // not a batch of this prefix
    };
    int number = 0;
    for (const Case& c : cases) {
        OrderGroupCounter counter("00D", folder / std::to_string(++number) / "OrderGroupSet.ini");
        counter.TakeUpPast(c.day);
        EXPECT_EQ(counter.NextGroup({}), c.next) << c.next;
    }
    // Never taken back: a counter ahead of the day's orders goes on from where it is, also after a restart.
    const Path file = folder / "kept" / "OrderGroupSet.ini";
    {
        OrderGroupCounter counter("00D", file);
        counter.TakeUpPast(5);
        EXPECT_EQ(counter.NextGroup({}), "00D0006");
        counter.TakeUpPast(2);
        EXPECT_EQ(counter.NextGroup({}), "00D0007");
    }
    OrderGroupCounter again("00D", file);
    EXPECT_EQ(again.NextGroup({}), "00D0008");
}

}  // namespace
}  // namespace tt::trading
