/*
 * Checks the tick list on two levels: the rows it works out from raw ticks, and the window that
 * shows them. The row tests pass ticks to Update and compare sums, column counts, trading time,
 * board snapshots and order queues with numbers worked out by hand. The window tests feed the list
 * in two ways. Some hand ticks over with ReadListData after SetShowMode(true); the others let the
 * list read from the installed DetailFeed, whose counters of requests and whole reads show how
 * much was read again. Each window test installs a feed before it makes its window.
 */
#include "charts/analysis/api/DynTickList.h"
#include "charts/analysis/detail/dyntick/DynTickColumns.h"
#include "support/detail/DetailFeed.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>

namespace tt::charts {
namespace {

// Sessions are in minutes of the day: 570 to 690 is 9:30 to 11:30 and 780 to 900 is 13:00 to
// 15:00. Together they last 120 + 120 = 240 minutes, the number that the tests pass to Update.
stock_hq Security(std::uint32_t type, std::string_view market = "SH")
{
    stock_hq quote{.position = 12, .type = type, .code = "600000", .market = market, .decimals = 2, .lotSize = 100};
    quote.sessions = {.count = 2, .starts = {570, 780}, .ends = {690, 900}};
    quote[Field::PreviousClose] = 10.0;
    return quote;
}

// Prices are in ten-thousandths, so 100000 stands for 10.00. Volume and amount are the day's
// running totals, not those of one tick; a row gets its own share as the difference from the tick
// before. The time word holds bare seconds of the day here, with no flag bits set.
VQTickData_Packet Tick(int seconds, std::int32_t price, double volume, double amount)
{
    return {.timeWord = static_cast<std::uint32_t>(seconds), .price = price, .volume = volume, .amount = amount};
}

TEST(DynTickRows, GivesEachKindItsColumns)
{
    // The last two types are given as bare numbers. A column added to or taken from a kind changes
    // its count here.
    const std::pair<std::uint32_t, std::size_t> cases[] = {
        {SecurityType::Index, 14}, {SecurityType::AShare, 35}, {SecurityType::IndexFuture, 33}, {0x7E, 28}, {0x80, 4}};
    for (const auto& [type, count] : cases)
        EXPECT_EQ(dyntick::ColumnsOf(Security(type)).size(), count) << type;
}

TEST(DynTickRows, KeepsWideSumsWithoutWrapping)
{
    // An index's day: 300 billion yuan, a tenth of it since the last tick.
    DynTickRows index;
    // The amount of row 1 is 3e11 - 2.7e11 = 30,000,000,000, and its total volume is the day's
    // 3e11 divided by 100, since the ticks of the index carry no volume. Both are above
    // 2,147,483,647, the most that a signed 32-bit number holds.
    index.Update(Security(SecurityType::Index),
                 std::array{Tick(34200, 30000000, 0, 2.7e11), Tick(34203, 30010000, 0, 3e11)}, true, 240);
    EXPECT_EQ(index.Rows()[1].totalVolume, 3'000'000'000);
    EXPECT_EQ(index.Rows()[1].amount, 30'000'000'000);

    // A stock whose book is worth more than 32 bits hold, and whose buyers outnumber 2^31 shares.
    VQTickData_Packet busy = Tick(34200, 1000000, 1e9, 1e11);
    // Each level is worth 5,000,000 x 100.00 = 500 million, so five make 2.5e9. The buy ratio is
    // 3e9 / (3e9 + 1e9) = 0.75, whose divisor is itself too wide for a signed 32-bit sum.
    busy.book.bid.prices.fill(1000000);
    busy.book.bid.volumes.fill(5'000'000);
    busy.buyVolume = 3'000'000'000;
    busy.sellVolume = 1'000'000'000;
    DynTickRows stock;
    stock.Update(Security(SecurityType::AShare), std::array{busy}, true, 240);
    EXPECT_EQ(stock.Rows()[0].bidVolume5, 25'000'000);
    EXPECT_DOUBLE_EQ(stock.Rows()[0].bidValue5, 2.5e9);
    EXPECT_DOUBLE_EQ(stock.Rows()[0].buyRatio, 0.75);

    // A contract: nothing before its first trade, and volumes beyond 16 bits split whole.
    stock_hq future = Security(SecurityType::IndexFuture);
    future[Field::PreviousOpenInterest] = 1'000'000;
    VQTickData_Packet first = Tick(34200, 40000000, 0, 0), second = Tick(34201, 40000000, 200'000, 0),
                      third = Tick(34202, 40000000, 400'000, 0);
    first.book.openInterest = second.book.openInterest = 1'000'000;
    third.book.openInterest = 1'200'000;
    DynTickRows contract;
    // The first tick has no volume and gives no row, so row 0 is the second tick: 200,000 traded
    // with open interest unchanged.
    contract.Update(future, std::array{first, second}, true, 240);
    // With false the tick joins the rows already held. Its own volume, 400,000 - 200,000 =
    // 200,000, can only be found if the totals of the last call were kept. Open interest grows by
    // the same 200,000, so the whole trade counts as opened and nothing as closed.
    contract.Update(future, std::array{third}, false, 240);
    ASSERT_EQ(contract.Rows().size(), 2u);
    EXPECT_EQ(contract.Rows()[0].opened, 50'000);
    EXPECT_EQ(contract.Rows()[0].swapped, 100'000);
    EXPECT_EQ(contract.Rows()[1].opened, 200'000);
    EXPECT_EQ(contract.Rows()[1].closed, 0);
}

TEST(DynTickRows, CountsTradingTimeAcrossTheSessions)
{
    const exchange_time sessions = Security(SecurityType::AShare).sessions;
    // 30000 is 8:20, before the open, and gives 60 rather than 0.
    EXPECT_EQ(TradingSecondsAt(30000, sessions), 60);
    // 34260 is 9:31, one minute into the day, and gives 120: the morning counts a minute more than
    // has passed.
    EXPECT_EQ(TradingSecondsAt(34260, sessions), 120);
    // 13:10 gives the morning's 7200 seconds and the 600 since 13:00. The lunch break is left out,
    // and the morning's extra minute is not added here.
    EXPECT_EQ(TradingSecondsAt(46800 + 600, sessions), 7200 + 600);
}

TEST(DynTickRows, ReplaysTheBoardAndTheLevelChangesAtARow)
{
    const stock_hq quote = Security(SecurityType::AShare);
    VQTickData_Packet before = Tick(34200, 99900, 1000, 99900), after = Tick(34203, 100100, 1500, 150000);
    // The ask stays at 10.01 while its volume goes from 5000 to 8000 shares: 3000 more, or 30 lots
    // of 100. The bid level is new in the second tick, so all of its 300 shares count as the
    // change, 3 lots.
    before.book.ask.prices[0] = after.book.ask.prices[0] = 100100;
    before.book.ask.volumes[0] = 5000;
    after.book.ask.volumes[0] = 8000;
    after.book.bid.prices[0] = 100000;
    after.book.bid.volumes[0] = 300;
    // The side shares a word with the time. The snapshot must part them again, giving 34203 for
    // the time and 'B' for the side.
    after.timeWord |= TimeWord::Buy;
    DynTickRows rows;
    rows.Update(quote, std::array{before, after}, true, 240);

    // Row 0 has no row before it to compare with, so its ask change is 0 even though the level
    // holds 5000 shares.
    stock_hq first = BuildBoardSnapshot(quote, rows.Rows(), 0, true);
    EXPECT_EQ(first.trend, 'd');
    EXPECT_EQ(first.askChanges[0], 0);
    stock_hq second = BuildBoardSnapshot(quote, rows.Rows(), 1, true);
    EXPECT_EQ(second.time, 34203);
    EXPECT_EQ(second.trend, 'u');
    EXPECT_EQ(second.side, 'B');
    EXPECT_DOUBLE_EQ(second[Field::Last], 10.01);
    EXPECT_EQ(second.askChanges[0], 30);
    EXPECT_EQ(second.bidChanges[0], 3);
    EXPECT_DOUBLE_EQ(second[Field::TotalAskVolume], 80);
}

TEST(DynTickRows, FindsTheQueuesOfATime)
{
    // Each record fills one side only, so the answer for 34250 has to be put together from two of
    // them: the ask of 34200 and the bid of 34210. The third record is later than the time asked
    // for and must not show.
    std::vector<VQAB50Data_Packet> queues(3);
    queues[0].askTime = 34200;
    queues[0].queues.ask[0] = 1;
    queues[1].bidTime = 34210;
    queues[1].queues.bid[0] = 2;
    queues[2].askTime = 34300;
    queues[2].queues.ask[0] = 3;
    const auto at = QueuesAt(queues, 34250);
    EXPECT_EQ(at.ask[0], 1);
    EXPECT_EQ(at.bid[0], 2);
    // Before the first record there is nothing to show, and the queues come back as zeros.
    EXPECT_EQ(QueuesAt(queues, 34100).ask[0], 0);
}

class DynTickWindow : public test::UiTest {
protected:
    // This setting reaches a window only through SetListSet, which ListWithQueues calls; the tests
    // that make their window themselves go without it.
    DynTickWindow() { m_board.set.detailQueueShown = 1; }

    /// A tick list that shows the order queues beside its ticks.
    auto ListWithQueues()
    {
        auto window = MakeWnd<CVQWndDynTickList>();
        window->Create("盘口明细", &Host(), 11, {0, 0, 900, 500});
        window->SetListSet(m_board.Look());
        // The list is given the addresses of the fixture's own members, so these have to outlive
        // the window, which is a local of the test body.
        window->SetOwners(&m_queueSet, &m_queueFont, &m_queueColor);
        window->ShowWindow();
        return window;
    }

private:
    OwnBoardData m_board;
    VQAB50_Set m_queueSet;
    const VQAB50_Font m_queueFont;
    const VQAB50_Color m_queueColor;
};

TEST_F(DynTickWindow, FollowsTheTicksAndShowsTheBoardOfTheCursor)
{
    test::DetailFeed::Install();
    auto window = MakeWnd<CVQWndDynTickList>();
    window->Create("盘口明细", &Host(), 11, {0, 0, 800, 400});
    window->ShowWindow();
    window->TimerReflash();  // no quote yet
    Pump();

    stock_hq quote = Security(SecurityType::AShare);
    window->SetShowMode(true);
    window->SetListData(&quote);
    std::vector<VQTickData_Packet> ticks;
    // The ticks are 3 seconds apart, so the last one is at 34200 + 57 = 34257, which is 9:30:57.
    // With no cursor set, the list stands on that newest row, 19.
    for (int tick = 0; tick < 20; ++tick)
        ticks.push_back(Tick(34200 + 3 * tick, 100000 + 100 * tick, 1000.0 * (tick + 1), 1e5 * (tick + 1)));
    window->ReadListData(ticks);
    Pump();
    EXPECT_EQ(window->GetRecordCount(), 20);
    EXPECT_EQ(window->GetCursorLine(), 19);
    EXPECT_EQ(window->Snapshot().time, 34257);
    EXPECT_TRUE(Shows(*window, " 9:30:57"));

    // No tick has this time: row 3 is at 34209 and row 4 at 34212. The cursor goes to the first
    // row at or after the time, not to the nearest.
    window->SetCursorTime(34210);
    Pump();
    EXPECT_EQ(window->GetCursorLine(), 4);
    EXPECT_EQ(window->Snapshot().time, 34212);
    EXPECT_TRUE(Shows(*window, " 9:30:12"));
}

TEST_F(DynTickWindow, WidensNumberColumnsRatherThanCuttingTheirNumbers)
{
    test::DetailFeed::Install();
    auto window = MakeWnd<CVQWndDynTickList>();
    window->Create("盘口明细", &Host(), 11, {0, 0, 1900, 400});
    window->ShowWindow();
    stock_hq quote = Security(SecurityType::AShare);
    window->SetShowMode(true);
    window->SetListData(&quote);
    // Five bids of five million shares at 100 yuan: "2500000000" yuan bid, ten digits in a column made for six.
    VQTickData_Packet busy = Tick(34200, 1000000, 1e9, 1e11);
    busy.book.bid.prices.fill(1000000);
    busy.book.bid.volumes.fill(5'000'000);
    window->ReadListData(std::vector{busy});
    Pump();
    // The checks look at a full repaint made after the row has been shown once.
    window->Invalidate();
    Pump();
    EXPECT_THAT(CutTexts(*window), testing::IsEmpty());
    EXPECT_TRUE(Shows(*window, "2500000000"));
}

TEST_F(DynTickWindow, ReplaysTheOrderQueuesOfTheCursorRow)
{
    test::DetailFeed::Install();
    auto window = ListWithQueues();

    stock_hq quote = Security(SecurityType::AShare);
    quote.dataLevel = 2;
    window->SetShowMode(true);
    window->SetListData(&quote);
    const std::vector ticks{Tick(34200, 100000, 100, 1e4), Tick(34260, 100100, 200, 2e4)};
    std::vector<VQAB50Data_Packet> queues(2);
    queues[0].bidTime = 34200;
    // The two records differ in their number of orders, 1 against 2, and that number is the text
    // looked for below. Their times match those of the two ticks, so each row has a record of its
    // own.
    queues[0].queues.bid = ToQueueWords(std::array{QueueLevel{34200, 100000, 1, {700}}});
    queues[1].bidTime = 34260;
    queues[1].queues.bid = ToQueueWords(std::array{QueueLevel{34260, 100000, 2, {700, 900}}});
    window->ReadListData(ticks);
    window->SetHistoryData(queues);
    Pump();
    ASSERT_NE(window->QueueWindow(), nullptr);
    EXPECT_TRUE(window->QueueWindow()->IsWindowVisible());
    EXPECT_TRUE(Shows(*window->QueueWindow(), "2笔"));

    // Row 0 is at 34200, before the second record, so its queue must go back to one order and the
    // text of two must be gone.
    window->SetCursorLine(0);
    Pump();
    EXPECT_TRUE(Shows(*window->QueueWindow(), "1笔"));
    EXPECT_FALSE(Shows(*window->QueueWindow(), "2笔"));
}

TEST_F(DynTickWindow, FollowsTodaysQueuesBesideTheTicks)
{
    test::DetailFeed& feed = test::DetailFeed::Install();
    auto window = ListWithQueues();

    stock_hq quote = Security(SecurityType::AShare);
    quote.dataLevel = 2;
    // Refills the feed from nothing, but each tick depends on its index alone, so a larger count
    // leaves the earlier ticks as they were and only adds to the end. The quote's counts change
    // with it, and the list sees them through the pointer it was given.
    const auto hold = [&](int count) {
        feed.ticks.clear();
        feed.queues.assign(count, {});
        for (int tick = 0; tick < count; ++tick) {
            feed.ticks.push_back(Tick(34200 + 3 * tick, 100000, 100.0 * (tick + 1), 1e4 * (tick + 1)));
            feed.queues[tick].bidTime = 34200 + 3 * tick;
        }
        quote.tickCount = quote.queueCount = count;
    };
    const auto asked = [&](std::uint32_t command) { return std::ranges::count(feed.requests, command); };
    // A request's id is its place in feed.requests, counted from 1. The search runs from the back
    // to find the latest request: if that is the last of two, rend() - last is 2. A list that has
    // asked again is thus notified under its new id.
    const auto notifyQueues = [&](int first) {
        const auto last = std::ranges::find(feed.requests | std::views::reverse, +quotes::DATA_REQ_TODAY_QUEUE50);
        const quotes::AnswerNotice notice{.request = static_cast<int>(feed.requests.rend() - last), .first = first};
        window->OnVQProcessor(quotes::FEED_NOTICE_PARTIAL, &notice);
    };
    hold(10);
    window->SetListData(&quote);
    EXPECT_EQ(feed.wholeReads, 2) << "the ticks and the queues";
    EXPECT_EQ(asked(quotes::DATA_REQ_TODAY_QUEUE50), 1);

    // Each round adds one tick and one queue, and the notice names the index of the new one: with
    // 11 held, that is 10.
    for (int count = 11; count <= 30; ++count) {
        hold(count);
        notifyQueues(count - 1);
    }
    EXPECT_EQ(feed.wholeReads, 2) << "each notice reads only what it brought";
    EXPECT_EQ(window->HistoryQueues().size(), 30u);
    // The notices were for the queues alone, yet the ticks have kept pace with them.
    EXPECT_EQ(window->GetRecordCount(), 30);

    // Hidden and shown again, the list asks again and goes on from what it held.
    window->ShowWindow(false);
    window->ShowWindow();
    hold(31);
    window->TimerReflash();
    EXPECT_EQ(feed.wholeReads, 2);
    EXPECT_EQ(asked(quotes::DATA_REQ_TODAY_QUEUE50), 2);
    EXPECT_EQ(window->HistoryQueues().size(), 31u);

    // A download that fills in the queues already read.
    notifyQueues(0);
    // The notice starts at 0, below the 31 queues already held, so they are read whole again. The
    // count rises by one, not two: the ticks are left alone.
    EXPECT_EQ(feed.wholeReads, 3);
    EXPECT_EQ(window->HistoryQueues().size(), 31u);
}

// A change of security whose day lies on disk shows none of the security before and waits for nothing; once told that
// the day is in memory, the list shows its rows and queues as a read at once would have.
TEST_F(DynTickWindow, ShowsTheNextSecuritysRowsOnceItsDayIsInMemory)
{
    test::DetailFeed& feed = test::DetailFeed::Install();
    auto window = ListWithQueues();
    stock_hq quote = Security(SecurityType::AShare);
    quote.dataLevel = 2;
    // The price tells the two securities apart on screen: 10.00 for the first, 12.34 for the
    // second.
    const auto hold = [&](int count, std::int32_t price) {
        feed.ticks.clear();
        feed.queues.assign(count, {});
        for (int tick = 0; tick < count; ++tick) {
            feed.ticks.push_back(Tick(34200 + 3 * tick, price, 100.0 * (tick + 1), 1e4 * (tick + 1)));
            feed.queues[tick].bidTime = 34200 + 3 * tick;
        }
        quote.tickCount = quote.queueCount = count;
    };
    hold(10, 100000);
    window->SetListData(&quote);
    ASSERT_EQ(window->GetRecordCount(), 10);
    const int wholeReads = feed.wholeReads;

    // The same quote object is changed in place, so the list has to recognise the new security by
    // what the quote says, not by its address.
    quote.position = 13;
    quote.code = "600004";
    hold(5, 123400);
    feed.onDisk = true;
    window->SetListData(&quote);
    // A refresh while the day is still on disk must not read it whole either.
    window->TimerReflash();
    Pump();
    EXPECT_EQ(feed.wholeReads, wholeReads);
    EXPECT_EQ(window->GetRecordCount(), 0);
    EXPECT_TRUE(window->HistoryQueues().empty());
    EXPECT_FALSE(Shows(*window, "10.00"));

    feed.BringDayIntoMemory(*window, quote);
    Pump();
    EXPECT_EQ(feed.wholeReads, wholeReads + 2) << "the ticks and the queues";
    EXPECT_EQ(window->GetRecordCount(), 5);
    EXPECT_EQ(window->HistoryQueues().size(), 5u);
    EXPECT_TRUE(Shows(*window, "12.34"));
}

}  // namespace
}  // namespace tt::charts
