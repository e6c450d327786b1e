/*
 * Checks the ladder of ask and bid rows built from ticks, then the window that lists single
 * orders. AskBidBook is fed through Update and read through Rows, which also takes the quote,
 * since the last trade's row and the kind of security come from there. The window tests install a
 * feed first, then change the feed and the quote together and refresh the window to see what it
 * reads, where its cursor goes and when it lets go of its request.
 */
#include "charts/analysis/api/BookLists.h"
#include "support/detail/DetailFeed.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

using Levels = std::vector<std::pair<std::int32_t, std::int64_t>>;

// Builds a tick whose sides are filled from the best level outwards, as pairs of price in
// ten-thousandths and volume. Levels not given keep their defaults; a side must not be given more
// levels than its arrays hold.
VQTickData_Packet Book(const Levels& asks, const Levels& bids)
{
    VQTickData_Packet tick;
    for (std::size_t level = 0; level < asks.size(); ++level)
        std::tie(tick.book.ask.prices[level], tick.book.ask.volumes[level]) = asks[level];
    for (std::size_t level = 0; level < bids.size(); ++level)
        std::tie(tick.book.bid.prices[level], tick.book.bid.volumes[level]) = bids[level];
    return tick;
}

// The last price, 10.035, lies between the best bid of 10.03 and the best ask of 10.04 used below,
// so its row cannot be mistaken for a level of the book.
stock_hq Traded(std::uint32_t type = SecurityType::AShare)
{
    stock_hq quote{.position = 4, .type = type, .code = "600000", .market = "SH", .decimals = 2, .lotSize = 100};
    quote[Field::Last] = 10.035;
    quote[Field::LastVolume] = 3;
    quote.rawVolume = 300;
    return quote;
}

std::vector<std::pair<int, std::int32_t>> LevelsAndPrices(const AskBidRows& shown)
{
    std::vector<std::pair<int, std::int32_t>> rows;
    for (const AskBidRow& row : shown.rows)
        rows.emplace_back(row.level, row.price);
    return rows;
}

TEST(AskBidBook, KeepsTheDeeperLevelsOfEarlierTicks)
{
    const stock_hq quote = Traded();
    const auto now = Book({{100400, 1}, {100500, 2}}, {{100300, 3}, {100200, 4}});
    AskBidBook book;
    book.Update(quote, std::array{now}, true, 2);
    AskBidRows shown = book.Rows(quote);
    // Rows run from the highest price down: asks have positive levels, the last trade is level 0
    // and bids are negative. The middle is the index of level 0, so it equals the number of ask
    // rows above it.
    EXPECT_EQ(LevelsAndPrices(shown), (std::vector<std::pair<int, std::int32_t>>{
                                          {2, 100500}, {1, 100400}, {0, 100350}, {-1, 100300}, {-2, 100200}}));
    EXPECT_EQ(shown.middle, 2);

    // Earlier ticks: an ask at 10.08 lay beyond, one at 10.045 within; a bid at 10.00 lay below.
    book.Update(quote, std::array{Book({{100450, 1}, {100800, 5}}, {{100000, 6}}), now}, true, 2);
    shown = book.Rows(quote);
    // The newest book spans 10.02 to 10.05, so an ask at 10.045 that it does not list is gone.
    // Nothing newer is known of 10.08 and 10.00, which stay as levels 3 and -3.
    EXPECT_EQ(LevelsAndPrices(shown),
              (std::vector<std::pair<int, std::int32_t>>{
                  {3, 100800}, {2, 100500}, {1, 100400}, {0, 100350}, {-1, 100300}, {-2, 100200}, {-3, 100000}}));
    EXPECT_EQ(shown.rows.front().volume, 5);
    EXPECT_EQ(shown.middle, 3);

    // A later book that reaches the price takes it back.
    book.Update(quote, std::array{Book({{100600, 1}, {100800, 9}}, {{100300, 3}})}, false, 2);
    EXPECT_EQ(book.Rows(quote).rows.front().volume, 9);
}

TEST(AskBidBook, TheLastTradeRowIsAtTheBooksOwnPrice)
{
    // The quote holds the last price in yuan: a cut back to ten-thousandths put 1.005 at 10049, below its level.
    for (const std::int32_t last : {10050, 100100, 43500, 10, 1005}) {
        stock_hq quote = Traded();
        quote[Field::Last] = PriceValue(last);
        AskBidBook book;
        book.Update(quote, std::array{Book({{last + 10, 1}}, {{last - 10, 1}})}, true, 1);
        const AskBidRows shown = book.Rows(quote);
        // The row is looked up through the middle, and at() throws if that index is out of range.
        EXPECT_EQ(shown.rows.at(shown.middle).price, last);
    }
}

TEST(AskBidBook, ShowsTheBestPricesOfAQuotedFutureAndNothingWithoutABook)
{
    stock_hq future = Traded(SecurityType::IndexFuture);
    future.rawVolume = 0;
    AskBidBook book;
    book.Update(future, std::array{Book({}, {{100300, 3}, {100200, 4}})}, true, 5);
    // Two bids and a depth of 5 are given, yet only the best bid shows; with no volume traded
    // there is no level 0 row either.
    EXPECT_EQ(LevelsAndPrices(book.Rows(future)), (std::vector<std::pair<int, std::int32_t>>{{-1, 100300}}));
    // The book still holds the future's tick; the type of the quote passed to Rows decides that
    // nothing is shown.
    EXPECT_TRUE(book.Rows(Traded(0)).rows.empty());
}

using OrderListWindow = test::UiTest;

TEST_F(OrderListWindow, FollowsNewOrdersAndEndsItsRequest)
{
    test::DetailFeed& feed = test::DetailFeed::Install();
    stock_hq quote = Traded();
    // Adds orders and keeps the three views in step: the feed's list, the count in the quote the
    // window points to, and the feed's copy of that quote, taken last so that it has the new
    // count.
    const auto arrive = [&](int count) {
        for (int order = 0; order < count; ++order)
            feed.orders.push_back({.timeWord = 34200u + static_cast<std::uint32_t>(feed.orders.size()),
                                   .price = 100300,
                                   .volume = 500,
                                   .sequence = static_cast<std::int32_t>(feed.orders.size())});
        quote.orderCount = static_cast<int>(feed.orders.size());
        feed.quote = quote;
    };
    auto window = MakeWnd<CVQWndOrderList>();
    window->SetStockHQ(&quote);
    window->Create("逐笔委托", &Host(), 26, {0, 0, 300, 300});
    window->ShowWindow();
    arrive(30);
    window->TimerReflash();
    Pump();
    EXPECT_EQ(window->GetCursorLine(), 29);
    EXPECT_TRUE(Shows(*window, "10.03"));

    arrive(2);
    window->TimerReflash();
    EXPECT_EQ(window->GetCursorLine(), 31);
    // Still one whole read after the second refresh: the two later orders were added without
    // fetching the first 30 again.
    EXPECT_EQ(feed.wholeReads, 1);
    window->SetCursorLine(5, false);
    arrive(1);
    window->TimerReflash();
    EXPECT_EQ(window->GetCursorLine(), 5);

    // Three refreshes share a single request, which is given back when the window is destroyed.
    EXPECT_EQ(feed.requests, std::vector<std::uint32_t>{quotes::DATA_REQ_TODAY_ORDERS});
    window->DestroyWindow();
    EXPECT_EQ(feed.released, std::vector<int>{1});
}

// As the trade lists: another security whose orders lie on disk shows none of the one before until told.
TEST_F(OrderListWindow, AnotherSecurityOnDiskIsShownOnceItsOrdersAreInMemory)
{
    test::DetailFeed& feed = test::DetailFeed::Install();
    stock_hq quote = Traded();
    const auto hold = [&](int count, std::int32_t price) {
        feed.orders.clear();
        for (int order = 0; order < count; ++order)
            feed.orders.push_back({.timeWord = 34200u + order, .price = price, .volume = 500, .sequence = order});
        quote.orderCount = count;
        feed.quote = quote;
    };
    auto window = MakeWnd<CVQWndOrderList>();
    window->SetStockHQ(&quote);
    window->Create("逐笔委托", &Host(), 26, {0, 0, 300, 300});
    window->ShowWindow();
    hold(5, 100300);
    window->TimerReflash();
    Pump();
    ASSERT_TRUE(Shows(*window, "10.03"));

    // The same quote object turns into another security, so the window cannot tell by its pointer
    // and must drop the five old lines itself.
    quote.position = 9;
    quote.code = "600004";
    hold(3, 123400);
    feed.onDisk = true;
    window->TimerReflash();
    Pump();
    EXPECT_EQ(window->GetRecordCount(), 0);
    EXPECT_FALSE(Shows(*window, "10.03"));

    // The test does not call TimerReflash after this; the news that the day is in memory has to
    // fill the list.
    feed.BringDayIntoMemory(*window, quote);
    Pump();
    EXPECT_EQ(window->GetRecordCount(), 3);
    EXPECT_TRUE(Shows(*window, "12.34"));
}

}  // namespace
}  // namespace tt::charts
