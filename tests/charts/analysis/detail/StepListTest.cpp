/*
 * Checks the trade-by-trade list in two layers: the functions that write cells, sum up trades and
 * map marks to rows, then the window that uses them. The window tests share a feed, a quote and a
 * setting. Arrive puts steps into the feed, brings the quote's count in line and runs the window's
 * timer, which is where the window finds new data. Counters of the feed, such as whole reads and
 * requests, show how the window got its data and not just what it displays.
 */
#include "charts/analysis/api/StepList.h"
#include "frameworkapi/controls/ScrollBar.h"
#include "support/detail/DetailFeed.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

constexpr std::uint8_t kBuy = 1, kSell = 2;

// Time is in seconds since midnight, price in ten-thousandths and volume in shares.
VQStepData_Packet Trade(int seconds, std::int32_t price, std::uint32_t volume, std::uint8_t direction)
{
    return {.timeWord = static_cast<std::uint32_t>(seconds), .price = price, .volume = volume, .direction = direction};
}

VQStepData_Packet Note(int seconds)
{
    VQStepData_Packet note = Trade(seconds, 0, 0, 0);
    note.kind = 'C';
    note.code = 'X';
    return note;
}

stock_hq Stock(StockPosition position = 7)
{
    return test::Share600000(position);
}

TEST(StepFigures, TellsTradesFromNotesAndWritesCells)
{
    EXPECT_TRUE(IsStepTrade(Trade(1, 1, 1, kBuy)));
    EXPECT_FALSE(IsStepTrade(Note(1)));
    // The character '0' in both places makes a trade as well, so a check against zero bytes alone
    // would take such a step for a note.
    VQStepData_Packet zeroes = Note(1);
    zeroes.kind = zeroes.code = '0';
    EXPECT_TRUE(IsStepTrade(zeroes));

    EXPECT_EQ(StepTimeText(34200), "9:30:00");
    // 0x00040000 is 2 shifted left by 17 bits, and 17 bits are just enough for the 86400 seconds
    // of a day. With no seconds below it, the 2 itself is written.
    EXPECT_EQ(StepTimeText(0x00040000), "2");
    EXPECT_EQ(StepTimeText(0), "  ");

    const stock_hq quote = Stock();
    // Shares become lots of 100. An odd lot keeps two decimals, a whole one has none.
    EXPECT_EQ(StepVolumeText(150, quote), "1.50");
    EXPECT_EQ(StepVolumeText(1500, quote), "15");
    EXPECT_EQ(StepPriceText(123456, quote), "12.34");

    stock_hq hongKong = quote;
    hongKong.market = "HK";
    // The type stays that of an A share, so the market alone switches to the Hong Kong forms:
    // shares in thousands instead of lots, and prices without the trailing zero (12.340 becomes
    // 12.34).
    hongKong.type = SecurityType::AShare;
    hongKong.decimals = 3;
    EXPECT_EQ(StepVolumeText(12345, hongKong), "12K");
    EXPECT_EQ(StepPriceText(123400, hongKong), "12.34");

    EXPECT_EQ(StepStatSumText(999'999), "999999");
    EXPECT_EQ(StepStatSumText(2'500'000), "2500K");
    EXPECT_EQ(StepStatSumText(250'000'000), "250M");
    // The number is padded to three places before the K is added, so 12000 gives a blank, 12 and
    // K.
    EXPECT_EQ(StepStatCountText(0), "(  0)");
    EXPECT_EQ(StepStatCountText(12'000), "( 12K)");
}

TEST(StepFigures, APriceIsWrittenWithTheQuotesDecimalsCut)
{
    // Digits are dropped, not rounded: 12.3456 gives 12.34 and 12.345, and -1.2345 gives -1.23. A
    // tiny price still writes "0.00", while a price of zero leaves the cell blank.
    struct Case {
        std::int32_t price;
        int decimals;
        const char* text;
    };
    for (const Case& c : {
             Case{123456, 0, "12"},
             Case{123456, 2, "12.34"},
             Case{123456, 3, "12.345"},
             Case{123456, 4, "12.3456"},
             Case{123456, 1, "12.3456"},  // one decimal writes all four, as any number a quote does not have
             Case{123456, 6, "12.3456"},
             Case{12345, 3, "1.234"},
             Case{5, 2, "0.00"},
             Case{2147483647, 2, "214748.36"},
             Case{-12345, 2, "-1.23"},  // was "-1.-23"
             Case{-5000, 3, "-0.500"},  // was "0.-500"
             Case{0, 2, "  "},
         }) {
        stock_hq quote = Stock();
        quote.decimals = c.decimals;
        EXPECT_EQ(StepPriceText(c.price, quote), c.text) << c.price << " at " << c.decimals;
    }
}

TEST(StepFigures, SplitsBigAndSmallAtTheThreshold)
{
    const stock_hq quote = Stock();
    // In lots and yuan: a buy of 100 for 100000, a sell of 99 (cut from 99.99) for 99990, and a
    // sell of 200 at 5.00 for 100000. The trade without a direction and the note count nowhere.
    const std::vector steps{Trade(1, 100000, 10000, kBuy), Trade(2, 100000, 9999, kSell), Trade(3, 50000, 20000, kSell),
                            Trade(4, 100000, 500, 0), Note(5)};
    VQStepListSet set{.volumeThreshold = 0, .amountThreshold = 0};
    // Thresholds of zero are replaced by the defaults, and these are written back into the set.
    StepStatRule rule = StepStatRuleOf(set, quote);
    EXPECT_EQ(+set.volumeThreshold, 100);
    EXPECT_EQ(+set.amountThreshold, 10);

    // By volume: 100 hundreds of shares is big.
    EXPECT_EQ(CalcStepStat(steps, rule), (StepStatistics{{100, 200, 0, 99}, {1, 1, 0, 1}}));
    // By amount: 10 x 10000 yuan exactly is big.
    set.mode = VQStepListSet::ByAmount;
    // The rule is worked out from the set once, so it must be made anew after each change of the
    // set.
    rule = StepStatRuleOf(set, quote);
    EXPECT_EQ(CalcStepStat(steps, rule), (StepStatistics{{100, 200, 0, 99}, {1, 1, 0, 1}}));
    set.amountThreshold = 11;
    rule = StepStatRuleOf(set, quote);
    // The limit is now 110000 yuan, which no trade reaches. Sums and counts run big buy, big sell,
    // small buy, small sell, so the sells meet in the last place: 99 + 200 = 299.
    EXPECT_EQ(CalcStepStat(steps, rule), (StepStatistics{{0, 0, 100, 299}, {0, 0, 1, 2}}));
    set.mode = 2;
    // A mode that is neither volume nor amount counts nothing.
    EXPECT_EQ(CalcStepStat(steps, StepStatRuleOf(set, quote)), StepStatistics{});
}

TEST(StepFigures, MarksTradesPastTheNotesAndStopsAtTheLastRow)
{
    StepTrades trades;
    const std::vector steps{Trade(1, 1, 1, kBuy), Note(2), Trade(3, 1, 1, kBuy), Trade(4, 1, 1, kBuy), Note(5)};
    trades.Update(steps, true);
    EXPECT_EQ(trades.Count(), 3);
    EXPECT_EQ(trades.TradesBefore(3), 2);
    // The two numbers are the first and last trade, both included and counted without the notes.
    // Trades 0 to 1 are rows 0 to 2, as row 1 is a note.
    EXPECT_EQ(MarkedStepRows(trades, 0, 1, 5).last, 2);
    EXPECT_EQ(MarkedStepRows(trades, 1, 2, 5).first, 2);
    EXPECT_EQ(MarkedStepRows(trades, 1, 2, 5).last, 3);
    // There is no trade 9, so the range ends at the last of the five rows, even though that is a
    // note.
    EXPECT_EQ(MarkedStepRows(trades, 2, 9, 5).last, 4);
}

class StepListWindow : public test::UiTest {
protected:
    void SetUp() override
    {
        window = MakeWnd<CVQWndStepList>();
        window->SetStepListSet(&set);
        window->SetStockHQ(&quote);
        window->Create("逐笔成交", &Host(), 19, {0, 0, 300, 400});
        window->ShowWindow();
        Pump();
    }

    // The feed is filled before the timer runs, because the window reads from it there. An empty
    // list serves to announce a change of the quote alone.
    void Arrive(std::vector<VQStepData_Packet> more)
    {
        feed.steps.insert(feed.steps.end(), more.begin(), more.end());
        quote.stepCount = static_cast<int>(feed.steps.size());
        window->TimerReflash();
        Pump();
    }

    test::DetailFeed& feed = test::DetailFeed::Install();
    stock_hq quote = Stock();
    VQStepListSet set{.showStatistics = 1};
    // Declared last, so it is destroyed first: it holds pointers to set and quote above.
    OwnedWnd<CVQWndStepList> window;
};

TEST_F(StepListWindow, FollowsNewTradesAndCountsOnlyThem)
{
    std::vector<VQStepData_Packet> day;
    for (int second = 0; second < 40; ++second)
        day.push_back(Trade(34200 + second, 100000 + second, 100 * (second + 1), second % 2 ? kSell : kBuy));
    Arrive(day);
    EXPECT_EQ(feed.requests, std::vector<std::uint32_t>{quotes::DATA_REQ_TODAY_STEPS});
    EXPECT_EQ(window->GetCursorLine(), 39);
    EXPECT_TRUE(Shows(*window, "大单买入:"));

    const int wholeReads = feed.wholeReads;
    Arrive({Trade(34300, 100500, 50000, kBuy), Note(34301)});
    EXPECT_EQ(feed.wholeReads, wholeReads) << "only the new trades are copied";
    // Notes take a row too: 40 trades, one more and a note make 42 rows, the last of them 41.
    EXPECT_EQ(window->GetCursorLine(), 41);
    // The sums were carried on from the first 40 trades and must equal a count over the whole day.
    EXPECT_EQ(window->Statistics(), CalcStepStat(feed.steps, StepStatRuleOf(set, quote)));
    EXPECT_TRUE(Shows(*window, "9:31:40"));
    EXPECT_TRUE(Shows(*window, "成交量大于 100 (百股)"));

    // A cursor that the user moved stays.
    window->SetCursorLine(3, false);
    Arrive({Trade(34302, 100500, 100, kSell)});
    EXPECT_EQ(window->GetCursorLine(), 3);
}

TEST_F(StepListWindow, DockedAsWideAsItsColumnsItNeedsNoScrollingSideways)
{
    std::vector<VQStepData_Packet> day;
    for (int second = 0; second < 100; ++second)
        day.push_back(Trade(34200 + second, 100000, 100, kBuy));
    Arrive(day);
    // A hundred rows do not fit into the height, so the least width has to leave room for the
    // vertical scroll bar as well as the columns.
    const int least = window->GetLeastSize().cx;
    window->MoveWindow({0, 0, least, 400});
    Pump();
    EXPECT_FALSE(window->GetHScrollBar().IsWindowVisible());
    window->MoveWindow({0, 0, least - 20, 400});
    Pump();
    EXPECT_TRUE(window->GetHScrollBar().IsWindowVisible()) << "no wider than it must be";
}

TEST_F(StepListWindow, AnotherSecurityClearsTheMarksAndAsksAgain)
{
    Arrive({Trade(34200, 100000, 100, kBuy), Note(34201), Trade(34202, 100100, 100, kSell)});
    window->MarkStepListData(1, 1);
    EXPECT_EQ(window->Marked().first, 2);

    // The code stays the same; a new position is enough to make it another security.
    quote.position = 8;
    Arrive({});
    EXPECT_EQ(window->Marked().last, -1);
    EXPECT_EQ(feed.requests.size(), 2u);
    EXPECT_EQ(feed.released, std::vector<int>{}) << "the new request replaces the old one";
    window->DestroyWindow();
    // Requests are numbered from 1, and only the second is still open when the window goes.
    EXPECT_EQ(feed.released, std::vector<int>{2});
}

// Another security whose day lies on disk: none of the one before is shown, nothing waits, and once told that the day
// is in memory, the list shows its trades and counts them as a read at once would have.
TEST_F(StepListWindow, AnotherSecurityOnDiskIsShownOnceItsDayIsInMemory)
{
    Arrive({Trade(34200, 100000, 100, kBuy), Trade(34202, 100100, 100, kSell)});
    ASSERT_TRUE(Shows(*window, "10.01"));
    const int wholeReads = feed.wholeReads;

    quote.position = 8;
    quote.code = "600004";
    feed.steps.clear();
    feed.onDisk = true;
    Arrive({Trade(34203, 123400, 300, kBuy), Trade(34204, 123500, 200, kSell), Trade(34205, 123600, 100, kBuy)});
    // The count in the quote has already changed, yet the window must not read while the day is on
    // disk.
    EXPECT_EQ(feed.wholeReads, wholeReads);
    EXPECT_EQ(window->GetRecordCount(), 0);
    EXPECT_FALSE(Shows(*window, "10.01"));

    feed.BringDayIntoMemory(*window, quote);
    Pump();
    EXPECT_EQ(window->GetRecordCount(), 3);
    EXPECT_TRUE(Shows(*window, "12.36"));
    EXPECT_EQ(window->Statistics(), CalcStepStat(feed.steps, StepStatRuleOf(set, quote)));
}

TEST_F(StepListWindow, AReloadThatCameTooSoonIsTakenASecondLater)
{
    Arrive({Trade(34200, 100000, 100, kBuy)});
    ASSERT_EQ(feed.requests.size(), 1u);
    // Shown, it reloaded once; a market's link that comes up at once says so within the second.
    window->SendMessage(WM_VQPROCESSOR, quotes::DATA_NOTIFY_RELOAD);
    EXPECT_EQ(feed.requests.size(), 1u);
    StepTimers(1100);
    // The notice is not repeated: the window remembered it, and the timer takes it up once the
    // second is over.
    window->TimerReflash();
    EXPECT_EQ(feed.requests.size(), 2u);
    window->TimerReflash();
    EXPECT_EQ(feed.requests.size(), 2u) << "taken once";
}

TEST_F(StepListWindow, LoadsAPastDayOrAsksForIt)
{
    feed.pastSteps[20261224] = {Trade(36000, 99000, 2000, kSell)};
    window->SetToHistoryPan(true);
    window->SetHistoryDate(20261224);
    Pump();
    EXPECT_EQ(window->GetRecordCount(), 1);
    EXPECT_TRUE(Shows(*window, "10:00:00"));
    // 2000 shares are 20 lots, below the threshold of 100.
    EXPECT_EQ(window->Statistics().sums[StepStatistics::SmallSell], 20u);

    window->SetHistoryDate(20261223);
    // The feed has nothing for this day, so the rows of the day before must go at once, ahead of
    // the answer.
    EXPECT_EQ(window->GetRecordCount(), 0);
    EXPECT_EQ(feed.requests.back(), quotes::DATA_REQ_HISTORY_STEPS);
    // Today's date follows the live trades.
    window->SetHistoryDate(feed.today);
    EXPECT_EQ(feed.requests.back(), quotes::DATA_REQ_TODAY_STEPS);
}

}  // namespace
}  // namespace tt::charts
