/*
 * Covers three things that lean on the batch text of orders: which account sent a batch today, a
 * book that loads positions from folders, and a counter that hands out batches. The book is tested
 * through a small desk that supplies the reading, keeping and adopting of its positions. Positions
 * with a damaged file wait until the accounts have told their orders, and are then listed on the
 * account found. File work is flushed before the disk is looked at.
 */
#include "trading/core/api/PositionBook.h"

#include "base/Format.h"
#include "base/WriteBehind.h"
#include "common/SaveDataFile.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/OrderGroups.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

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
    // Both orders go out before the account manager is made, so their batches have to come from
    // what the accounts answer.
    Order(ACCT_TYPE_STOCK, FUN_STOCK_ORDER, BuyIn("00730"));
    Order(ACCT_TYPE_CREDIT, FUN_STOCK_ORDER, BuyIn("00610"));
    CUserInfoMgr accounts;
    accounts.Init(&Host(), ACCT_TYPE_STOCK | ACCT_TYPE_CREDIT);
    accounts.InitUserInfo();
    Pump();
    EXPECT_FALSE(ReadDayGroups(accounts, {ACCT_TYPE_STOCK, ACCT_TYPE_CREDIT})) << "asked, not answered yet";
    Pump();
    // An empty result means not known yet, which differs from a known day without orders; here it
    // takes the second pump to get a value.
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
    // An entry waits with a test for its batch; TakeUp hands over its name and the accounts whose
    // orders pass that test.
    waiting.Add("credit's", [](std::string_view group) { return group == "00610"; });
    std::vector<std::pair<std::string, std::size_t>> adopted;
    const auto adopt = [&](std::string&& name, std::vector<ACCTINFO> found) {
        adopted.emplace_back(name, found.size());
    };
    // Without the answers, a batch would look as if no account had sent it, so nothing may be
    // handed over yet.
    waiting.TakeUp(std::nullopt, adopt);
    EXPECT_TRUE(adopted.empty()) << "waits while an account has not told its orders";
    waiting.TakeUp(day, adopt);
    EXPECT_THAT(adopted, ElementsAre(std::pair<std::string, std::size_t>("credit's", 1)));
    EXPECT_TRUE(waiting.Empty());
}

/// A desk's head as its file holds it: the day it was made on, its batch, and the account it trades on.
struct DayHead {
    // ReadFile copies a block straight over the bytes of this struct, so the order and size of the
    // fields are the file's layout.
    std::int64_t id = 0;
    std::int32_t day = 0;
    std::int32_t batch = 0;
    // Anything but 0 keeps the position beyond its day.
    std::int32_t holds = 0;
    FixedText<16> account;
};

class DayPosition {
public:
    explicit DayPosition(const DayHead& head) : m_head(head) {}
    std::int64_t Id() const { return m_head.id; }
    DayHead Head() const { return m_head; }

private:
    DayHead m_head;
};

// Writes to block 0, where ReadFile looks, for head and detail files alike. A failed ASSERT leaves
// only this helper, not the test that called it.
void Put(const Path& file, const DayHead& head)
{
    std::filesystem::create_directories(file.parent_path());
    SaveDataFile saved{.title = "设置文件"};
    saved.blocks.Put(SaveDataBlock::FromValue(0, head));
    ASSERT_TRUE(saved.Save(file));
}

void Cut(const Path& file)
{
    std::filesystem::create_directories(file.parent_path());
    const std::string_view cut = "cut";
    ASSERT_TRUE(ReplaceFile(file, ByteView(reinterpret_cast<const std::uint8_t*>(cut.data()), cut.size())));
}

// Gives nothing for a file that does not load, for one without block 0 and for a block that cannot
// be copied into T, so callers cannot tell a missing file from a damaged one.
template <class T>
std::optional<T> ReadFile(const Path& file)
{
    const auto read = SaveDataFile::Load(file);
    const SaveDataBlock* block = read ? read->blocks.Find(0) : nullptr;
    T value;
    if (!block || !block->CopyElement(0, WritableBytesOf(value)))
        return std::nullopt;
    return value;
}

/// The least desk that keeps positions: its detail file holds the batch and the day, of which a lost head is made
/// again; a position of an earlier day that holds nothing goes; notices wait until the test runs them.
class DayDesk final : public PositionBook<DayHead, DayPosition> {
public:
    // A fixed day, so that what is kept does not depend on when the test runs.
    static constexpr int kToday = 20270104;

    explicit DayDesk(Path root) : PositionBook(std::move(root)) {}
    // Passes call this class's Pass() and write its counter, so the thread has to end before the
    // members go; the base's destructor would run too late for that.
    ~DayDesk() override { StopWorker(); }

    using PositionBook::BeginLoading;
    using PositionBook::LoadFolders;
    using PositionBook::MakeCurrent;
    using PositionBook::Remove;
    using PositionBook::StartWorker;
    using PositionBook::TakeUpWaiting;
    using PositionBook::Tell;
    using PositionBook::UsedIds;

    // Mutable, as is the list below, because the overrides that fill them are const.
    mutable std::vector<std::string> log;
    mutable std::vector<std::function<void()>> posted;
    std::atomic<int> passes = 0;

private:
    std::optional<DayHead> ReadHead(const Path& folder) const override
    {
        return ReadFile<DayHead>(folder / std::string(kPositionHeadFile));
    }
    std::optional<DayHead> HeadOfDetail(const Path& folder, std::int64_t id) const override
    {
        auto head = ReadFile<DayHead>(folder / std::string(kPositionDetailFile));
        // The caller's id wins over the stored one: the detail of 104 is written without an id and
        // would otherwise give 0.
        if (head)
            head->id = id;
        return head;
    }
    std::string BatchOf(const DayHead& head) const override { return Format("00T%04d", head.batch); }
    std::function<bool(std::string_view group)> OfBatch(const DayHead& head) const override
    {
        // Holds the batch text by value, so the test stays valid after the head is gone. Only the
        // exact batch matches, not a longer group that begins with it.
        return [batch = BatchOf(head)](std::string_view group) { return group == batch; };
    }
    std::vector<KeptAccount> KeptAccounts(const Found& found) const override
    {
        return {{ACCT_TYPE_STOCK, found.head.account.str()}};
    }
    PositionFileTexts FileTexts() const override { return {"测试头寸文件", "测试头寸明细文件", ""}; }
    void Log(std::string_view text, std::string_view, bool) const override { log.emplace_back(text); }
    bool Keeps(const std::optional<DayHead>& head) const override
    {
        // Of the test's positions, 101 passes by its day and 103 by holds = 1 despite its old day,
        // while 102 fails both. No head at all also gives false.
        return head && (head->day == kToday || head->holds);
    }
    Adoption Adopt(Found& found) override
    {
        // The account whose orders carry the batch replaces the one in the head; with several the
        // first is taken. An unset or empty list leaves the head's account as it is.
        if (found.tradedOn && !found.tradedOn->empty())
            found.head.account = found.tradedOn->front().szAcctNo.view();
        // A detail that does not read ends the adoption before anything is listed, unless legsLost
        // is set: then the head alone is enough.
        if (!found.legsLost && !ReadFile<DayHead>(found.folder / std::string(kPositionDetailFile)))
            return Adoption::LegsUnread;
        List(std::make_shared<DayPosition>(found.head));
        return Adoption::Listed;
    }
    void Pass() override { ++passes; }
    // Kept instead of run, so the test chooses the moment, even one after the desk is destroyed.
    void PostToWindows(std::function<void()> notice) const override { posted.push_back(std::move(notice)); }
};

std::vector<std::int64_t> IdsOf(const DayDesk& desk)
{
    std::vector<std::int64_t> ids;
    for (const DayHead& head : desk.Heads())
        ids.push_back(head.id);
    return ids;
}

TEST(PositionBookTest, FindsTodaysDropsAnOldDayTakesUpDamagedFilesOnTheirAccountsAndRemoves)
{
    const Path root = DataRoot() / "book";
    // Folders left by an earlier run would be loaded too and upset the counts below.
    std::filesystem::remove_all(root);
    const auto folder = [&](std::int64_t id) { return root / std::to_string(id); };
    const auto head = [&](std::int64_t id) { return folder(id) / std::string(kPositionHeadFile); };
    const auto detail = [&](std::int64_t id) { return folder(id) / std::string(kPositionDetailFile); };
    const DayHead today{.id = 101, .day = DayDesk::kToday, .batch = 1};
    const DayHead old{.id = 102, .day = 20261231, .batch = 2};
    const DayHead oldHolding{.id = 103, .day = 20261231, .batch = 3, .holds = 1};
    // All three get both files whole, so only the day and holds decide what becomes of them.
    for (const DayHead& kept : {today, old, oldHolding}) {
        Put(head(kept.id), kept);
        Put(detail(kept.id), kept);
    }
    // A head cut short, of a position made again from its detail; a detail cut short under a head that reads.
    Cut(head(104));
    // Neither id nor account is given here: the id must come from the folder and the account from
    // the orders of the day.
    Put(detail(104), {.day = DayDesk::kToday, .batch = 4});
    Put(head(105), {.id = 105, .day = DayDesk::kToday, .batch = 5, .account = "660001"});
    Cut(detail(105));

    DayDesk desk(root);
    ASSERT_TRUE(desk.BeginLoading());
    EXPECT_FALSE(desk.BeginLoading()) << "loaded once";
    // Counts every folder, also 102, which is dropped, and the two that only wait.
    EXPECT_EQ(desk.LoadFolders(), 5u);
    WriteBehind::Shared().Flush();
    EXPECT_THAT(IdsOf(desk), ElementsAre(101, 103)) << "an old day's that holds nothing is not listed";
    EXPECT_FALSE(std::filesystem::exists(folder(102))) << "and goes with its folder";
    EXPECT_TRUE(std::filesystem::exists(folder(104) / "StrategyTLHead.head.damaged")) << "kept aside";
    EXPECT_TRUE(std::filesystem::exists(folder(105) / "StrategyTLDetail.Detail.damaged"));
    ASSERT_EQ(desk.log.size(), 2u) << "each damaged file told once";
    // The first entry is about 104, whose batch 4 is written 00T0004; the second names the detail
    // file by its text from FileTexts, for 105.
    EXPECT_THAT(desk.log[0], testing::HasSubstr("头寸(批号：00T0004)已按明细恢复"));
    EXPECT_THAT(desk.log[1], testing::HasSubstr("测试头寸明细文件"));
    // 104 and 105 are not listed yet, but a new position given one of their numbers would land in
    // their folder.
    EXPECT_THAT(desk.UsedIds(), testing::IsSupersetOf({101, 103, 104, 105})) << "those waiting keep their numbers";

    EXPECT_EQ(desk.TakeUpWaiting(std::nullopt), 0) << "until every account has told its orders of the day";
    ACCTINFO account;
    account.szAcctNo = "880001";
    // Both are taken up: the only group told is that of 104, and 105 goes on without a match
    // because the orders are now known.
    EXPECT_EQ(desk.TakeUpWaiting(std::vector<AccountDayGroups>{{account, {"00T0004"}}}), 2);
    EXPECT_THAT(IdsOf(desk), ElementsAre(101, 103, 104, 105));
    EXPECT_EQ(desk.FindPosition(104)->Head().account.view(), "880001") << "on the account whose orders carry it";
    EXPECT_EQ(desk.FindPosition(105)->Head().account.view(), "660001")
        << "none of whose orders went today: on the account that its files name";

    ASSERT_TRUE(desk.MakeCurrent(104));
    EXPECT_FALSE(desk.MakeCurrent(104)) << "already current";
    // The change carries both sides, 104 before and 101 after; asking for the one already current
    // gives none.
    const auto change = desk.MakeCurrent(101);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->before->Id(), 104);
    EXPECT_EQ(change->after->Id(), 101);
    EXPECT_TRUE(desk.Remove(101));
    EXPECT_FALSE(desk.Remove(101));
    WriteBehind::Shared().Flush();
    // Removing the current position leaves none current; the book does not fall back to 104.
    EXPECT_EQ(desk.CurrentId(), -1);
    EXPECT_THAT(IdsOf(desk), ElementsAre(103, 104, 105));
    EXPECT_FALSE(std::filesystem::exists(folder(101)));

    desk.StartWorker(std::chrono::milliseconds(1));
    for (int tries = 0; tries < 1000 && desk.passes == 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(desk.passes, 0);

    // A notice that reaches the window thread after its book went is dropped.
    bool told = false;
    std::vector<std::function<void()>> posted;
    {
        DayDesk gone(root / "gone");
        gone.Tell([&] { told = true; });
        // Moved out because the desk's own list dies with it; the notices then run with their book
        // gone, and told must stay false.
        posted = std::move(gone.posted);
    }
    for (const auto& notice : posted)
        notice();
    EXPECT_FALSE(told);
}

TEST(OrderGroupCounterTest, ACounterStartedAgainFromNothingGoesPastTheBatchesOfTheDay)
{
    const Path folder = DataRoot() / "counters";
    std::filesystem::remove_all(folder);
    struct Case {
        std::vector<std::string> day;
        std::string next;
    };
    // In the second row 00D0000A01B counts as batch 0 and 00A0007 has another prefix, so 1 is
    // next. In the third, 41 beats the 9 of 00D0009Z and gives 42. In the last, 12 lacks the four
    // digits and the count starts at 0.
    const Case cases[] = {
        {{}, "00D0000"},
        {{"00D0000", "00D0000A01B", "00A0007"}, "00D0001"},  // a wave's group is its position's batch and more
        {{"00D0041", "00D0009Z"}, "00D0042"},
        {{"00D12"}, "00D0000"},  // not a batch of this prefix
    };
    int number = 0;
    for (const Case& c : cases) {
        // A file of its own for each case, so no count carries over from the case before.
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
        // 2 lies behind the 6 just given out, so it must not lower the count: going back would
        // hand out 00D0003, a batch already passed.
        counter.TakeUpPast(2);
        EXPECT_EQ(counter.NextGroup({}), "00D0007");
    }
    // Built on the same file after the first counter is gone, so the 8 can only follow from the 7
    // that one left on disk.
    OrderGroupCounter again("00D", file);
    EXPECT_EQ(again.NextGroup({}), "00D0008");
}

}  // namespace
}  // namespace tt::trading
