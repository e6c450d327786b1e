// The Hong Kong list windows in the terminal, on the practice market.

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/quoteengine/TableFile.h"
#include "quotes/hongkong/Resource.h"
#include "quotes/hongkong/lists/BrokerWindows.h"
#include "quotes/hongkong/lists/DayBars.h"
#include "quotes/hongkong/lists/Futures.h"
#include "quotes/hongkong/lists/GuideViews.h"
#include "quotes/hongkong/lists/HostWindows.h"
#include "quotes/hongkong/lists/QuoteLists.h"
#include "quotes/hongkong/lists/TickList.h"
#include "quotes/hongkong/lists/WarrantGuide.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/HongKongTables.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

#include <filesystem>
#include <map>
#include <set>

namespace tt::quotes::hongkong {
namespace {

// Runs each test against a live terminal whose quotes, broker tables and trades arrive on their
// own schedule. For that reason the tests poll with WaitUntil before they check anything that
// depends on the feed, and pump messages before they look at what a window did.
class ListWindowsTest : public test::UiTest {
protected:
    void SetUp() override
    {
        // Many tests dereference GetQuoteByCode("00001", "HK") without a check and rely on this
        // wait. It promises only that the quote exists: tests that need a price wait again until
        // Last is above zero.
        ASSERT_TRUE(WaitUntil([] { return GetQuoteByCode("00001", "HK").has_value(); }, 20000));
    }

    // A template, so that Create and ShowWindow are called on the window's own type. The pump at
    // the end lets the messages of showing be handled before the test goes on.
    template <class Window>
    void Open(Window& window, std::string_view title)
    {
        ASSERT_TRUE(window.Create(title, &Host(), 1, {0, 0, 1000, 600}));
        window.ShowWindow();
        Pump();
    }

    // Being a member of the fixture, the terminal is built after the UiTest base it is given and
    // destroyed before it. Windows declared inside a test body are gone before the terminal is.
    test::LiveTerminal terminal{
        *this, {.plugins = {"QuoteHub", "AnalysisCharts"}, .markets = "SZ2;SH2;HK2;", .marketOptions = "--stocks 200"}};
};

/// The file of that name that the feed stored under the data root.
std::optional<Path> StoredFile(std::string_view name)
{
    // The walk stops at the first file whose name matches exactly, in whatever folder it lies.
    // When none matches the caller gets nullopt and has to check.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataRoot()))
        if (entry.path().filename() == name)
            return entry.path();
    return std::nullopt;
}

// Goes through the display positions and maps each to its stored column, so the ids come back in
// the order the user sees. Only the hidden flag removes a column; a width of zero does not.
std::vector<int> ShownFields(charts::CVQWndPriceList& list)
{
    std::vector<int> fields;
    const auto& header = list.Header();
    for (int shown = 0; shown < header.count; ++shown) {
        const auto& column = header.columns[header.GetPriceListHeadOrder(shown)];
        if (!column.hidden)
            fields.push_back(column.id);
    }
    return fields;
}

// Follows the two requests through the window's life. The index request runs as soon as the window
// is shown, the detail request runs once a seat is picked, and hiding the window must bring both
// back to kNoRequest.
TEST_F(ListWindowsTest, BrokerTrackingFollowsEverySeatOfTheBrokerAndLetsGoWhenHidden)
{
    CVQWndHKBrokerDebug tracking;
    Open(tracking, "经纪跟踪");
    EXPECT_GE(tracking.IndexRequest(), 0);
    ASSERT_TRUE(WaitUntil([&] { return !tracking.BrokerTable().Seats().empty(); }, 20000));

    // The broker with the most seats.
    std::map<std::string, int> seatsOf;
    // Seats without a name are left out, because they would otherwise be counted together as one
    // large broker.
    for (const HKBrokerRow& seat : tracking.BrokerTable().Seats())
        if (!seat.name.empty())
            ++seatsOf[seat.name];
    const auto busiest = std::ranges::max_element(seatsOf, {}, [](const auto& entry) { return entry.second; });
    ASSERT_NE(busiest, seatsOf.end());
    const auto seats = tracking.BrokerTable().Seats();
    // Searching from the back finds the broker's last seat. With that one picked, the count
    // checked below comes out right only if the seats listed before it are gathered too.
    const auto last =
        std::find_if(seats.rbegin(), seats.rend(), [&](const HKBrokerRow& s) { return s.name == busiest->first; });
    // Copied out before the cursor moves, so the later comparison does not depend on the rows
    // staying as they are.
    const std::string picked = last->code.str();
    // Turns the reverse iterator into a forward index: with 10 seats and the match at index 7,
    // rend() - last is 8, and less one gives 7. GetListRecord then maps that index to what
    // SetCursorLine expects.
    tracking.BrokerTable().SetCursorLine(
        tracking.BrokerTable().GetListRecord(static_cast<int>(seats.rend() - last - 1)));
    Pump();
    // Tracking stops at 128 seats: a broker with 130 would have 128 followed, one with 12 all of
    // them.
    ASSERT_EQ(static_cast<int>(tracking.TrackedSeats().size()), std::min(busiest->second, 128));
    ASSERT_TRUE(tracking.GetSelectedData<HKBrokerRow>());
    // Following the whole broker must not move the selection away from the seat that was picked.
    EXPECT_EQ(tracking.GetSelectedData<HKBrokerRow>()->code.view(), picked);
    EXPECT_TRUE(Shows(tracking.BuyList(), "买入跟踪"));
    EXPECT_TRUE(Shows(tracking.SellList(), "卖出跟踪"));
    EXPECT_GE(tracking.DetailRequest(), 0);

    // Tab runs through the four lists.
    tracking.SetFocus();
    tracking.OnVQProcessor(BrokerCmd::NextList, {});
    EXPECT_TRUE(tracking.BuyList().HasFocus());
    tracking.OnVQProcessor(BrokerCmd::NextList, {});
    EXPECT_TRUE(tracking.SellList().HasFocus());
    tracking.OnVQProcessor(BrokerCmd::NextList, {});
    EXPECT_TRUE(tracking.BrokerTable().HasFocus());

    // Hiding has to let go of both requests, or the feed would go on serving a window that shows
    // nothing.
    tracking.ShowWindow(false);
    Pump();
    EXPECT_EQ(tracking.IndexRequest(), kNoRequest);
    EXPECT_EQ(tracking.DetailRequest(), kNoRequest);
    // A reload while hidden asks for nothing.
    tracking.OnVQProcessor(DATA_NOTIFY_RELOAD, {});
    EXPECT_EQ(tracking.IndexRequest(), kNoRequest);
}

TEST_F(ListWindowsTest, TheQueueListsShowTheStocksOfTheSeat)
{
    CVQWndHKBrokerDebug tracking;
    Open(tracking, "经纪跟踪");
    int stamp = 0;
    ASSERT_TRUE(WaitUntil([&] { return !GetHKBrokerHot(&stamp).empty(); }, 20000));
    const auto hot = GetHKBrokerHot(&stamp);
    const auto busiest = std::ranges::max_element(hot, {}, &VQHQHKBrokerDebug_Index::total);
    // The activity index holds the broker as a number while TrackSeat takes a seat code, so
    // SeatCode converts it. Choosing the busiest broker makes it likely that its queues have
    // entries.
    tracking.TrackSeat(SeatCode(busiest->broker));
    // A seat may stand on one side only, so the wait is for rows in either list and not in both.
    ASSERT_TRUE(WaitUntil(
        [&] { return tracking.BuyList().GetRecordCount() + tracking.SellList().GetRecordCount() > 0; }, 20000));
    // Takes whichever list has rows. Record 0 exists in it because the sum awaited above is
    // greater than zero.
    CVQWndHKBrokerDebugList& list = tracking.BuyList().GetRecordCount() > 0 ? tracking.BuyList() : tracking.SellList();
    const auto* row = list.GetRecordData<HKQueueRow>(0);
    ASSERT_TRUE(row);
    // The entry names the stock by its code.
    EXPECT_TRUE(SearchCode(row->code.view(), "HK").has_value()) << row->code.view();
    EXPECT_FALSE(row->name.empty());
}

// New activity sorts the rows again, so the cursor has to be kept by seat code. A cursor kept by
// line number would end up on another seat.
TEST_F(ListWindowsTest, NewActivityKeepsTheCursorOnItsSeat)
{
    CVQWndHKBrokerList table;
    Open(table, "经纪列表");
    // The broker table comes from the feed, so it is loaded again on each try. More than two seats
    // are needed for the second row and the last row to be different seats.
    ASSERT_TRUE(WaitUntil(
        [&] {
            table.LoadTable();
            return table.Seats().size() > 2;
        },
        20000));
    const std::string first = table.Seats()[0].code.str();
    table.SetCursorLine(table.GetListRecord(0));
    // The seat under the cursor becomes the least busy: its row moves to the end.
    std::vector<VQHQHKBrokerDebug_Index> activity;
    for (const HKBrokerRow& seat : table.Seats()) {
        const bool cursor = seat.code.view() == first;
        // Activity names a seat by number, so the code's digits are parsed: "9990" becomes 9990,
        // which fits the 16-bit field. The cursor's seat gets 0 sells and the others 50, which
        // sends it to the end when sorted by sells.
        activity.push_back({.broker = static_cast<std::int16_t>(std::stoi(seat.code.str())),
                            .sellCount = static_cast<std::int16_t>(cursor ? 0 : 50)});
    }
    table.SetBrokerActivity(BrokerOrder::BySells, activity);
    EXPECT_EQ(table.Seats().back().code.view(), first);
    ASSERT_TRUE(table.GetSelectedData<HKBrokerRow>());
    EXPECT_EQ(table.GetSelectedData<HKBrokerRow>()->code.view(), first);
    // Typed digits find a seat.
    table.SetFocus();
    // The cursor is on the last row at this point, and with at least three seats row 1 is a
    // different one, so the typing has to move the cursor for the check to hold.
    Type(std::string(table.Seats()[1].code.view()));
    ASSERT_TRUE(table.GetSelectedData<HKBrokerRow>());
    EXPECT_EQ(table.GetSelectedData<HKBrokerRow>()->code.view(), table.Seats()[1].code.view());
}

// Activity can name a seat that the broker table does not know yet. The seat is then listed
// without a name, and a later table must fill the name in without losing the counts already
// received.
TEST_F(ListWindowsTest, ABrokerTableThatComesAfterTheActivityIsShownWithIt)
{
    CVQWndHKBrokerList table;
    Open(table, "经纪列表");
    ASSERT_TRUE(WaitUntil(
        [&] {
            table.LoadTable();
            return !table.Seats().empty();
        },
        20000));
    const std::string first = table.Seats()[0].code.str();
    // With 7 sells against 3, the unknown seat 9990 sorts ahead of the known one.
    const VQHQHKBrokerDebug_Index activity[] = {
        {.broker = 9990, .sellCount = 7},
        {.broker = static_cast<std::int16_t>(std::stoi(first)), .sellCount = 3},
    };
    table.SetBrokerActivity(BrokerOrder::BySells, activity);
    ASSERT_EQ(table.Seats().front().code.view(), "9990");
    EXPECT_TRUE(table.Seats().front().name.empty());

    // A new table names the seat; no new activity comes.
    std::vector<std::vector<std::string>> rows;
    // The stored file is replaced as a whole, so the brokers known so far are written back along
    // with the new one. Without them the seat kept in first would lose its place in the table.
    for (const HKBroker& broker : GetHKBrokerTable())
        rows.push_back({broker.code.str(), broker.name.str()});
    rows.push_back({"9990", "新到经纪"});
    const TableField fields[] = {{"CODE", 'C', 6}, {"NAME", 'C', 58}};
    const auto stored = StoredFile("HKBroker.dbf");
    ASSERT_TRUE(stored);
    ASSERT_TRUE(ReplaceFile(*stored, MakeTableFile(fields, rows)));
    LoadBrokerTable();

    // Nothing here calls LoadTable on the window, so the name can appear only if the window takes
    // up the new table by itself.
    ASSERT_TRUE(WaitUntil([&] { return Shows(table, "新到经纪"); }));
    const HKBrokerRow& named = table.Seats().front();
    // The seat is still in front because its 7 sells were carried over into the newly built rows.
    EXPECT_EQ(named.code.view(), "9990");
    EXPECT_EQ(named.sellCount, 7);
    // The other seat is looked up by code, since its position may have changed with the new table.
    const auto kept = std::ranges::find(table.Seats(), first, [](const HKBrokerRow& row) { return row.code.str(); });
    ASSERT_NE(kept, table.Seats().end());
    EXPECT_EQ(kept->sellCount, 3);
}

TEST_F(ListWindowsTest, TheRankingsOrderTheSeatsBySide)
{
    CVQWndHKBrokerHot ranking;
    Open(ranking, "活跃经纪");
    EXPECT_GE(ranking.IndexRequest(), 0);
    // Waits for more than one seat, because a ranking of one row is in order whatever the sorting
    // does.
    ASSERT_TRUE(WaitUntil([&] { return ranking.SellRanking().Seats().size() > 1; }, 20000));
    const auto sells = ranking.SellRanking().Seats();
    const auto buys = ranking.BuyRanking().Seats();
    // Each ranking descends by its own count. Equal neighbours are accepted, so 50, 50, 7 passes
    // and 7, 50 does not.
    EXPECT_TRUE(std::ranges::is_sorted(sells, std::greater{}, &HKBrokerRow::sellCount));
    EXPECT_TRUE(std::ranges::is_sorted(buys, std::greater{}, &HKBrokerRow::buyCount));
    EXPECT_TRUE(Shows(ranking.SellRanking(), "卖出排行"));
    ranking.ShowWindow(false);
    Pump();
    EXPECT_EQ(ranking.IndexRequest(), kNoRequest);
}

TEST_F(ListWindowsTest, ListsChangeTheirColumnsWithTheTabAndKeepTheUsersWidths)
{
    CVQWndHKForex forex;
    Open(forex, "外汇");
    ASSERT_EQ(forex.ClassTabs().size(), 3U);
    // The first check is made before any tab is chosen, so it covers the columns the window opens
    // with.
    EXPECT_EQ(ShownFields(forex.List()),
              (std::vector<int>{Field::Code, Field::Name, Field::BidPrice1, Field::AskPrice1}));
    forex.SelectClassTab(2);
    EXPECT_EQ(ShownFields(forex.List()).size(), 5U);
    // The index 1 is a place in the stored columns, not a display position. The width is written
    // straight into the header, and the list has to pick it up from there when the tab is left.
    forex.List().Header().columns[1].pixelWidth = 133;
    forex.SelectClassTab(0);
    // Going through tab 0, which has a different set of columns, makes the list rebuild its
    // header. The 133 survives only if widths are kept per set of columns and put back on return.
    forex.SelectClassTab(2);
    EXPECT_EQ(forex.List().Header().columns[1].pixelWidth, 133);

    CVQWndHKUSStocks american;
    Open(american, "美国股市");
    // Tab 1 is checked before tab 0, so the shorter set without a code must also replace the
    // longer one on the way back.
    american.SelectClassTab(1);
    EXPECT_EQ(ShownFields(american.List()),
              (std::vector<int>{Field::Code, Field::Name, Field::Last, Field::High, Field::Low, Field::PremiumRate}));
    american.SelectClassTab(0);
    EXPECT_EQ(ShownFields(american.List()),
              (std::vector<int>{Field::Name, Field::Last, Field::Change, Field::ChangePercent}));

    CVQWndHKIndex indexes;
    Open(indexes, "市场指数");
    EXPECT_FALSE(indexes.ShowsInfoStrip());
    // The second tab shows the info strip in place of the list, so the strip must appear and the
    // list must be hidden in the same step.
    indexes.SelectClassTab(1);
    EXPECT_TRUE(indexes.ShowsInfoStrip());
    EXPECT_FALSE(indexes.List().IsWindowVisible());
}

TEST_F(ListWindowsTest, TheBoardAndHotListsMarkTheirTenthTab)
{
    CVQWndHKAList board;
    CVQWndHKStockHot hot;
    CVQWndHKIndex indexes;
    Open(board, "大盈穗市");
    Open(hot, "活跃股票");
    Open(indexes, "市场指数");
    // Tabs count from zero, so the tenth is index 9. The loop also makes sure that none of the
    // nine before it is marked.
    for (int tab = 0; tab < 10; ++tab) {
        EXPECT_EQ(board.IsClassTabMarked(tab), tab == 9) << tab;
        EXPECT_EQ(hot.IsClassTabMarked(tab), tab == 9) << tab;
    }
    EXPECT_FALSE(indexes.IsClassTabMarked(0));
}

TEST_F(ListWindowsTest, ListTitlesNameTheirClassOnce)
{
    CVQWndHKAList board;
    CVQWndHKFuturesQuoteList futures;
    CVQWndHKFutures contracts;
    Open(board, "大盈穗市");
    Open(futures, "期货报价快");
    Open(contracts, "期货");
    // The title belongs to a list that has contracts in it, so an empty list is ruled out first.
    ASSERT_FALSE(contracts.Contracts().empty());
    // The contract list shows a product's contracts of its own choosing, yet names the class of the futures.
    for (const auto& [list, title] : {std::pair<CWnd*, std::string_view>{&board.List(), "港股全部股票行情"},
                                      {&futures.List(), "港股期货期权行情"},
                                      {contracts.ContractList(), "港股期货期权行情"}}) {
        const auto shown = FindText(*list, title);
        ASSERT_TRUE(shown) << title;
        // FindText only shows that the title occurs. Comparing the whole text makes a title that
        // repeats the class name, or adds to it, fail.
        EXPECT_EQ(shown->text, title);
    }
}

TEST_F(ListWindowsTest, TheHotListCountsItsPlacesBeforeCodeAndName)
{
    CVQWndHKStockHot hot;
    Open(hot, "活跃股票");
    // Positions go through GetPriceListHeadOrder because the display order may differ from the
    // stored one. The place column comes first with width 36, the code follows it, and the column
    // at position 3 is 60 wide.
    const auto& header = hot.List().Header();
    EXPECT_EQ(header.columns[header.GetPriceListHeadOrder(0)].pixelWidth, 36);
    EXPECT_EQ(header.columns[header.GetPriceListHeadOrder(1)].id, Field::Code);
    EXPECT_EQ(header.columns[header.GetPriceListHeadOrder(3)].pixelWidth, 60);
    ASSERT_TRUE(WaitUntil([&] { return hot.List().GetLineCount() > 0; }, 20000));
}

TEST_F(ListWindowsTest, TheFuturesListShowsTheFuturesExchangesContractsAboveOrBelowTheirIndex)
{
    CVQWndHKFuturesQuoteList futures;
    Open(futures, "期货报价快");
    charts::CVQWndPriceList& list = futures.List();
    std::set<std::string> listed;
    // The set is cleared and collected again on each try, since lines can change between
    // refreshes. Lines without a quote are skipped. Twelve is the three products times the four
    // months looked up below.
    ASSERT_TRUE(WaitUntil(
        [&] {
            futures.TimerReflash();
            Pump();
            listed.clear();
            for (int line = 0; line < list.GetLineCount(); ++line)
                if (const stock_hq* quote = list.GetStockHQData(line))
                    listed.insert(quote->code.str());
            return listed.size() >= 12;
        },
        20000));
    // After the price, the change in points and in percent, each once.
    const auto& header = list.Header();
    const auto& afterPrice = header.columns[header.GetPriceListHeadOrder(3)];
    EXPECT_EQ(afterPrice.id, Field::Change);
    EXPECT_EQ(afterPrice.caption.str(), "涨跌");
    const std::vector<int> shown = ShownFields(list);
    // A change column added a second time elsewhere in the header would slip past the check on
    // position 3, so both ids are counted over the columns shown.
    EXPECT_EQ(std::ranges::count(shown, Field::ChangePercent), 1);
    EXPECT_EQ(std::ranges::count(shown, Field::Change), 1);
    // Builds codes with a two-digit month: "HSIF" and 1 give HSIF01.
    for (const std::string_view product : {"HSIF", "HHIF", "MHIF"})
        for (const int month : {1, 2, 3, 4})
            EXPECT_TRUE(listed.contains(Format("%s%02d", product, month))) << product << month;
    // The premium over the index drifts, but stays within a few percent.
    const auto last = [](std::string_view code, std::string_view market) {
        return GetQuoteByCode(code, market).value_or(stock_hq{})[Field::Last];
    };
    // Both prices must be positive before one is divided by the other. The contract is looked up
    // in market HKF and its index in HK.
    ASSERT_TRUE(WaitUntil([&] { return last("299001", "HK") > 0 && last("HSIF01", "HKF") > 0; }, 20000));
    // The ratio may differ from 1 by 0.03: with the index at 20000, the contract may stand between
    // 19400 and 20600.
    EXPECT_NEAR(last("HSIF01", "HKF") / last("299001", "HK"), 1, 0.03);
}

TEST_F(ListWindowsTest, TheOptionsViewFloatsWideEnoughForTheWholeBoard)
{
    const auto views = DeskDockViews();
    const auto options = std::ranges::find(views, DeskView::Options, &DeskDockView::id);
    ASSERT_NE(options, views.end());
    // The board is created at exactly the size the desk gives the floating view, so a wider column
    // or a smaller floating size shows up here as a column cut off.
    const CSize size = FloatingSize(*options);
    CVQHKOptionsView view;
    ASSERT_TRUE(view.Create("港股期权", &Host(), 1, {0, 0, size.cx, size.cy}));
    view.ShowWindow();
    Pump();
    CVQWndHKOptions& board = view.Board();
    // The columns must be laid out for the current size before their rectangles are asked for.
    board.CalcRect();
    // The puts' last column, beyond the strikes, ends inside the board.
    const CRect last = board.GetItemRect(-1, 8);
    // The width is checked first because a column that was not laid out could have an empty
    // rectangle, which would pass the test of the right edge.
    EXPECT_GT(last.Width(), 0);
    EXPECT_LE(last.right, board.GetClientRect().right);
}

TEST_F(ListWindowsTest, AStocksIssuedCapitalCountsShares)
{
    // The practice company has some ten billion shares in issue; its summary counts them in ten thousands.
    ASSERT_TRUE(WaitUntil([] { return GetQuoteByCode("00001", "HK").value_or(stock_hq{})[Field::Last] > 0; }, 20000));
    // A single copy of the quote is used for both checks, so the price and the value derived from
    // it belong to the same moment.
    const stock_hq quote = *GetQuoteByCode("00001", "HK");
    // Ten billion shares counted in ten thousands is 1e6. A figure taken over without multiplying
    // by 10000 would stay far below this limit.
    EXPECT_GT(quote[Field::HkIssuedShares], 1e9);
    // Dividing the issued value by the issued shares must give back the last price, which ties
    // both figures to the same unit.
    EXPECT_NEAR(quote[Field::HkIssuedValue] / quote[Field::HkIssuedShares], quote[Field::Last], 1e-6);
}

TEST_F(ListWindowsTest, AStocksRatiosFollowFromItsEarningsAndDividendPerShare)
{
    // The practice companies report and pay every year; a share's board pairs its P/E and yield with the two figures.
    ASSERT_TRUE(WaitUntil([] { return GetQuoteByCode("00001", "HK").value_or(stock_hq{})[Field::Last] > 0; }, 20000));
    // The figures come with the day's statistics, which may follow the first price.
    const auto pays = [](std::string_view code) {
        return GetQuoteByCode(code, "HK").value_or(stock_hq{})[Field::HkDividend] > 0;
    };
    // One paying company is enough to go on, since a dividend of zero is accepted for the other.
    ASSERT_TRUE(WaitUntil([&] { return pays("00001") || pays("00002"); }, 20000));
    int paying = 0;
    for (const std::string_view code : {"00001", "00002"}) {
        const std::optional<stock_hq> found = GetQuoteByCode(code, "HK");
        ASSERT_TRUE(found.has_value()) << code;
        const stock_hq& quote = *found;
        const double price = quote[Field::Last];
        ASSERT_GT(quote[Field::HkEarnings], 0) << code;
        // With a price of 50, earnings of 4 a share and a dividend of 2, the P/E is 50 / 4 = 12.5
        // and the yield 100 * 2 / 50 = 4. The earnings are checked to be positive first because
        // they are the divisor. A company without a dividend has to show a yield of 0.
        EXPECT_NEAR(quote[Field::PriceEarnings], price / quote[Field::HkEarnings], 0.01) << code;
        EXPECT_NEAR(quote[Field::DynamicPriceEarnings], 100 * quote[Field::HkDividend] / price, 0.01) << code;
        paying += quote[Field::HkDividend] > 0;
    }
    // The yield check would also hold if both dividends were zero, so at least one company must
    // really pay.
    EXPECT_GT(paying, 0);
}

TEST_F(ListWindowsTest, WarrantsCarryTheirStreetVolumeAndContractsTheirCallLevel)
{
    const std::string stock = "00001";
    for (const char kind : {'1', '2', '5', '6'}) {
        // The first digit of the stock's code is replaced by the kind: '5' and "0001" make 50001.
        const std::string code = kind + stock.substr(1);
        // A warrant's own figures may come after its first prices.
        ASSERT_TRUE(WaitUntil(
            [&] {
                // Price and street volume are awaited together, because either may still be zero
                // after the other has arrived.
                const stock_hq quote = GetQuoteByCode(code, "HK").value_or(stock_hq{});
                return quote[Field::Last] > 0 && quote[Field::StreetVolume] > 0;
            },
            20000))
            << code;
        const stock_hq quote = *GetQuoteByCode(code, "HK");
        EXPECT_GT(quote[Field::StreetVolume], 1e6) << code;
        // The call level tells the kinds apart: with a strike of 40, a bull contract might be
        // called at 42 and a bear contract at 38, while for a warrant the field must be exactly 0.
        const double strike = quote[Field::Strike], callLevel = quote[Field::CallLevel];
        if (kind == '5')
            EXPECT_GT(callLevel, strike) << "a bull contract is called above its strike";
        else if (kind == '6')
            EXPECT_LT(callLevel, strike) << "a bear contract below";
        else
            EXPECT_EQ(callLevel, 0) << "a warrant is never called";
    }
}

TEST_F(ListWindowsTest, TheWarrantGuideFiltersTheLinkedCodesOncePerChange)
{
    CVQWndHKWarrant guide;
    Open(guide, "涡轮指南针");
    // A stock without its data yet: asking for its trades brings its warrants.
    guide.SetStockHQ(*GetQuoteByCode("00001", "HK"));
    ASSERT_TRUE(WaitUntil(
        [&] {
            guide.TimerReflash();
            return !guide.Listed().empty();
        },
        20000));
    // Taken once the list is filled. The two refreshes that follow change nothing, so they must
    // not read the linked codes again; reading on each timer tick would repeat the filtering for
    // the same result.
    const int reads = guide.LinkedReads();
    guide.TimerReflash();
    guide.TimerReflash();
    EXPECT_EQ(guide.LinkedReads(), reads);
    // Only the low byte of the type holds the kind, so higher bits are masked off before the
    // comparison. For instance 0x1067 gives 0x67, whose upper half is 0x60.
    const auto typeOf = [](const VQLPARAM_STOCKCODE& code) { return SearchCode(code.code.view(), "HK")->type & 0xFF; };
    for (const auto& code : guide.Listed())
        EXPECT_EQ(typeOf(code) & 0xF0, 0x60U);
    for (const WarrantTab tab : {WarrantTab::Calls, WarrantTab::Contracts, WarrantTab::Bulls}) {
        guide.SelectTab(tab);
        for (const auto& code : guide.Listed())
            EXPECT_TRUE(IsOnWarrantTab(tab, typeOf(code))) << code.code.view();
    }
    // Three tab changes cost exactly three reads, one each, on top of the count taken before them.
    EXPECT_EQ(guide.LinkedReads(), reads + 3);
}

TEST_F(ListWindowsTest, WarrantsAndContractsKeepTheirOwnWidths)
{
    CVQWndHKWarrant guide;
    Open(guide, "涡轮指南针");
    guide.SelectTab(WarrantTab::Puts);
    auto& warrants = guide.Warrants().Header();
    // The column's index is found by field id and used again below, so the test does not depend on
    // where the strike stands among the warrants' columns.
    const int strike = std::ranges::find(warrants.Columns(), Field::Strike, &charts::VQPRICELIST_FIELDSET::id) -
                       warrants.Columns().begin();
    warrants.columns[strike].pixelWidth = 111;
    guide.SelectTab(WarrantTab::Contracts);
    const auto contracts = guide.Warrants().Header().Columns();
    EXPECT_NE(std::ranges::find(contracts, Field::CallLevel, &charts::VQPRICELIST_FIELDSET::id), contracts.end());
    // In the contracts' columns the strike stands two places further on than in the warrants'. Its
    // width is still 70 there, so the 111 was applied neither by position nor by field id across
    // the two sets.
    EXPECT_EQ(contracts[strike + 2].id, Field::Strike);
    EXPECT_EQ(contracts[strike + 2].pixelWidth, 70);
    guide.SelectTab(WarrantTab::Calls);
    // Puts and calls share one set of widths, so a width changed under one tab is found under the
    // other, even after a visit to the contracts.
    EXPECT_EQ(guide.Warrants().Header().columns[strike].pixelWidth, 111);
}

/// The guides' lists show today's warrants and contracts: with Shift or Ctrl the arrows do not move one of them to a
/// past day of its own or to a definition it does not have.
TEST_F(ListWindowsTest, ShiftAndCtrlWithTheArrowsKeepAGuidesListsOnTodayAndTheirColumns)
{
    CVQWndHKWarrant warrants;
    Open(warrants, "涡轮指南针");
    warrants.SetStockHQ(*GetQuoteByCode("00001", "HK"));
    // Both lists need a row, because each of them is clicked on its first line below.
    ASSERT_TRUE(WaitUntil(
        [&] {
            warrants.TimerReflash();
            return warrants.Warrants().GetLineCount() > 0 && warrants.Underlyings().GetLineCount() > 0;
        },
        20000));
    for (charts::CVQWndPriceList* list : {&warrants.Underlyings(), &warrants.Warrants()}) {
        // The click gives the list the focus and a cursor, so the keys pressed next reach this
        // list.
        Click(*list, list->GetItemRect(0, 1).CenterPoint());
        const int lines = list->GetLineCount();
        for (const UINT modifiers : {Modifier::Shift, Modifier::Ctrl})
            for (const UINT key : {VK_LEFT, VK_RIGHT}) {
                Press(key, modifiers);
                Pump();
                // The refresh and the update come after the key so that a change of day, had one
                // been started, would have reached the screen before the check.
                warrants.TimerReflash();
                list->UpdateWindow();
                EXPECT_FALSE(Shows(*list, "(日行")) << list->GetWindowText() << " " << key << " " << modifiers;
                // An unchanged number of lines shows that the keys did not make the list load
                // something else.
                EXPECT_EQ(list->GetLineCount(), lines) << key << " " << modifiers;
            }
    }
}

TEST_F(ListWindowsTest, DraggingAGuidesEdgeGivesItsUpperListTheRowsAndMovesThePartUnderTheTabs)
{
    CVQWndHKFutures futures;
    Open(futures, "期货指南针");
    CVQWndHKWarrant warrants;
    Open(warrants, "涡轮指南针");
    // Holds references, so the loop works on the real windows. The futures guide has no second
    // list to follow the edge, and its null lower makes the loop skip that check.
    const struct {
        CVQWnd& guide;
        CWnd& upper;
        CWnd* lower;
    } guides[] = {{futures, *futures.ContractList(), nullptr},
                  {warrants, warrants.Underlyings(), &warrants.Warrants()}};
    for (const auto& [guide, upper, lower] : guides) {
        // The positions are taken before the drag and in the guide's coordinates, the same ones in
        // which Drag is given its points. The edge to grab is the bottom of the upper list.
        const CRect upperBefore = upper.GetRectInParent();
        const int lowerBefore = lower ? lower->GetRectInParent().top : 0;
        Drag(guide, {400, upperBefore.bottom}, {400, upperBefore.bottom + 60});
        EXPECT_EQ(upper.GetRectInParent().Height(), upperBefore.Height() + 60) << guide.GetWindowText();
        if (lower) {
            // The lower list must move by the same 60 that the upper one gained; otherwise the two
            // would overlap or leave a gap.
            EXPECT_EQ(lower->GetRectInParent().top, lowerBefore + 60);
        }
    }
    // The guide's remembered height has to agree with the list's real one after the drag.
    EXPECT_EQ(futures.TrackedHeight(), futures.ContractList()->GetRectInParent().Height());
}

TEST_F(ListWindowsTest, DeletingWithoutARowAsksNothing)
{
    CVQWndHKInvest holdings;
    Open(holdings, "我的股票");
    ASSERT_EQ(holdings.ClassTabs().size(), 3U);
    // The case depends on there being no cursor line, so -1 is checked first.
    ASSERT_EQ(holdings.List().GetCursorLine(), -1);
    // The command counts as handled even with nothing to delete, and no question box may open.
    EXPECT_TRUE(holdings.OnVQProcessor(CVQWndHKInvest::kDeleteHolding, {}));
    EXPECT_TRUE(Boxes().empty());
}

/// A view of the information module, as the desk's windows host it: it notes the securities it is told of, and opens
/// a row in whatever window was named its target.
class InformationView : public CVQWnd {
public:
    // Only ShowStock is taken here and the rest goes to the base class. Market and code are copied
    // into one string, such as HK00001, so nothing points into the argument after the call.
    bool OnVQProcessor(UINT command, CommandValue argument) override
    {
        if (command != charts::ViewCmd::ShowStock)
            return CVQWnd::OnVQProcessor(command, argument);
        const auto* stock = argument.As<const VQLPARAM_STOCKCODE*>();
        shown.push_back(stock->market.str() + stock->code.str());
        return true;
    }
    CommandValue SetVQData(std::string_view name, CommandValue first, CommandValue) override
    {
        // Any other name leaves the target as it was, so later settings do not wipe out the window
        // named by GotoHLS.
        target = name == "GotoHLS" ? first.As<CWnd*>() : target;
        return 1;
    }
    using CVQWnd::SetVQData;

    // The hosts create the view themselves from its registered class and the test holds no pointer
    // to it, so what the view notes is kept in static members. They outlive each view and have to
    // be cleared between hosts.
    static inline std::vector<std::string> shown;
    static inline CWnd* target = nullptr;
};

TEST_F(ListWindowsTest, EachHostTellsItsViewOfEachSecurityOnce)
{
    // The names must be registered before a host is opened, since the host looks for its view by
    // one of them.
    for (const std::string_view name : {"CVQView_HKBase", "CVFNewsView", "CVQList_AHTable"})
        RegistVQWndTemplate(name, RuntimeClassOf<InformationView>());
    CVQWndHKCompanyData company;
    CVQWndHKTodayNews news;
    CVQWndHK_AH pairs;
    for (auto [host, title] :
         {std::pair<CVQWndHKHost*, const char*>{&company, "公司资料"}, {&news, "最新消息"}, {&pairs, "A+H"}}) {
        InformationView::shown.clear();
        Open(*host, title);
        ASSERT_TRUE(host->Hosted()) << title;
        stock_hq quote = *GetQuoteByCode("00001", "HK");
        // The host is given the address of the quote, not a copy. That is why assigning a new
        // security to the same variable below is enough for the next refresh to notice it.
        host->SetQuote(&quote);
        // A refresh with the security unchanged must not tell the view again, so the list still
        // has one entry.
        host->TimerReflash();
        EXPECT_EQ(InformationView::shown, std::vector<std::string>{"HK00001"}) << title;
        quote = *GetQuoteByCode("00002", "HK");
        host->TimerReflash();
        EXPECT_EQ(InformationView::shown, (std::vector<std::string>{"HK00001", "HK00002"})) << title;
        EXPECT_EQ(host->SecuritiesSent(), 2) << title;
    }
    EXPECT_EQ(InformationView::target, &pairs) << "the A+H table opens its rows in the desk";
    // Replaces the three entries with empty ones, so the test's view is not hosted by windows
    // opened later in the same process.
    for (const std::string_view name : {"CVQView_HKBase", "CVFNewsView", "CVQList_AHTable"})
        RegistVQWndTemplate(name, {});
}

TEST_F(ListWindowsTest, TheTradeListReadsOnlyWhatIsNew)
{
    CVQWndHKTickList ticks;
    Open(ticks, "成交明细");
    stock_hq quote = *GetQuoteByCode("00001", "HK");
    ticks.SetTickSource(&quote, nullptr);
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The list reads through the pointer it was given, so refilling this variable is what
            // brings new trades within its reach.
            FillQuoteByCode("00001", "HK", &quote);
            ticks.TimerReflash();
            return ticks.TradesRead() > 0;
        },
        20000));
    const int read = ticks.TradesRead();
    // The quote is not refilled before this refresh, so there is nothing new and the count must
    // stand still.
    ticks.TimerReflash();
    EXPECT_EQ(ticks.TradesRead(), read);
    // Another tab starts from the first trade.
    ticks.SelectTab(CVQWndHKTickList::BigTrades);
    EXPECT_EQ(ticks.CurrentTab(), CVQWndHKTickList::BigTrades);
    // The whole day is read again for the new tab, so with the same quote the count reaches at
    // least its earlier value.
    EXPECT_GE(ticks.TradesRead(), read);
}

TEST_F(ListWindowsTest, TheTradeListKeepsEveryEarlierTradeAsNewOnesArrive)
{
    CVQWndHKTickList ticks;
    Open(ticks, "成交明细");
    stock_hq quote = *GetQuoteByCode("00001", "HK");
    ticks.SetTickSource(&quote, nullptr);
    const auto refresh = [&] {
        FillQuoteByCode("00001", "HK", &quote);
        ticks.TimerReflash();
    };
    // The comma runs the refresh first and then tests the lines, so each try looks at fresh data.
    ASSERT_TRUE(WaitUntil([&] { return refresh(), ticks.List().GetLineCount() > 1; }, 20000));
    const int read = ticks.TradesRead();
    // Taken together with the read count before waiting, so both describe the same state of the
    // list.
    const int lines = ticks.List().GetLineCount();
    // A later trade adds to the lines; it does not take their place.
    ASSERT_TRUE(WaitUntil([&] { return refresh(), ticks.TradesRead() > read; }, 30000));
    EXPECT_GE(ticks.List().GetLineCount(), lines);
}

TEST_F(ListWindowsTest, TheDayBarsAskForHistoryOnlyWhenTheDayChanged)
{
    CVQWndHKKDataList bars;
    Open(bars, "历史数据");
    stock_hq quote = *GetQuoteByCode("00001", "HK");
    // The first load reads the bars and asks the feed for history. The second finds the same
    // security and day, so both counters stay at 1.
    bars.LoadBars(&quote);
    bars.LoadBars(&quote);
    EXPECT_EQ(bars.Reads(), 1);
    EXPECT_EQ(bars.Requests(), 1);
    // An answer while hidden is taken up by the next load, without asking again.
    bars.ShowWindow(false);
    // An answer that arrives while the window is hidden only marks the bars as out of date. The
    // next load reads them, taking Reads to 2, and sends no new request because the answer is
    // already there.
    bars.OnVQProcessor(FEED_NOTICE_DONE, {});
    EXPECT_EQ(bars.Reads(), 1);
    bars.LoadBars(&quote);
    EXPECT_EQ(bars.Reads(), 2);
    EXPECT_EQ(bars.Requests(), 1);
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The notice is sent by hand on each try, because without it a load for the same day
            // would skip the reading and the bars would stay empty.
            bars.OnVQProcessor(FEED_NOTICE_DONE, {});
            bars.LoadBars(&quote);
            return !bars.Bars().empty();
        },
        20000));
}

TEST_F(ListWindowsTest, TheDayBarsOfARateShowItsFourDecimals)
{
    CVQWndHKKDataList bars;
    Open(bars, "历史数据");
    // The fixture waits only for a Hong Kong stock, so the rate's quote has to be awaited
    // separately.
    ASSERT_TRUE(WaitUntil([] { return GetQuoteByCode("AUDUSD", "KF").has_value(); }, 20000));
    stock_hq rate = *GetQuoteByCode("AUDUSD", "KF");
    // The expected text below is written with four decimals, so the quote itself must ask for
    // four.
    ASSERT_EQ(rate.decimals, 4);
    ASSERT_TRUE(WaitUntil(
        [&] {
            bars.OnVQProcessor(FEED_NOTICE_DONE, {});
            bars.LoadBars(&rate);
            return !bars.Bars().empty();
        },
        20000));
    Pump();
    // The newest bar is found by its date, so the test does not depend on the order in which the
    // bars are kept. A close of 0.65 has to appear as 0.6500.
    const auto newest = std::ranges::max(bars.Bars(), {}, &analysisdata::date);
    EXPECT_TRUE(Shows(bars, Format("%.4f", newest.close))) << newest.close;
}

}  // namespace
}  // namespace tt::quotes::hongkong
