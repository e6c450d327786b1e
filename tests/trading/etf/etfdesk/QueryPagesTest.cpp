// The desk's query pages against the paper broker: cancels of the checked orders, cancel-and-reorder at a price of
// the book, the filters, and "一键平仓" with and without the multi-account trading.

#include "trading/etf/etfdesk/QueryPages.h"
#include "OwnDesk.h"
#include "quotes/hub/api/Quotes.h"
#include "support/trading/LoggedTexts.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/GroupAccounts.h"
#include "trading/core/api/OrderParams.h"
#include "trading/etf/etfdesk/AccountPanel.h"
#include "trading/etf/etfdesk/BasketList.h"
#include "trading/etf/etfdesk/BasketStrip.h"
#include "trading/etf/etfdesk/BasketWnd.h"
#include "trading/etf/etfdesk/Settings.h"
#include "trading/etf/etfdesk/SingleOrder.h"

namespace tt::trading::etfdesk {
namespace {

// The fixture gives each test its own desk and a query window built over that desk's services.
// Tests that read a list first place orders or give shares, then call Open, then wait for the
// record count, because the records are not assumed to be there when Open returns.
class EtfQueries : public test::TradingTest {
protected:
    EtfQueries()
    {
        // The registry is tied to the host window and the stock account type before its user
        // information is set up. The pump then lets pending messages be handled before a test body
        // starts.
        account.Registry().Init(&Host(), ACCT_TYPE_STOCK);
        account.Registry().InitUserInfo();
        Pump();
    }

    // Call this after the orders or shares of the test are in place. The window is created, shown
    // and switched to the cancel page in that order; a test for another page calls ShowPage again
    // afterwards.
    void Open()
    {
        queries.Create({}, &Host(), 1, {0, 0, 1000, 400});
        queries.Show();
        queries.ShowPage(PAGE_CANCEL);
        Pump();
    }

    CVQList_EtfKCD& Page() { return queries.Cancellable(); }

    /// The record of the working order on a code.
    int RecordOf(std::string_view code)
    {
        // The first match wins, so with two orders on one code this finds only the upper one.
        // RecordsOf tells such orders apart by contract number. The result is a position that goes
        // stale as soon as the list changes, so look it up right before use.
        for (int record = 0; record < Page().GetRecordCount(); ++record)
            if (Page().GetRecordData<tagAns_Fun1025>(record)->szCode.view() == code)
                return record;
        return -1;
    }

    /// The records of the working orders with these contract numbers, in their order; -1 for one not listed.
    std::vector<int> RecordsOf(const std::vector<std::string>& contracts)
    {
        // The rows are read once, so all the returned positions belong to the same state of the
        // list.
        const auto rows = Page().Rows<tagAns_Fun1025>();
        std::vector<int> records;
        for (const std::string& contract : contracts) {
            const auto found =
                std::ranges::find(rows, contract, [](const tagAns_Fun1025& row) { return row.szContractNo.str(); });
            // A missing contract keeps its slot as -1, so the result lines up with the input:
            // contracts A, B with only B listed at the top give {-1, 0}.
            records.push_back(found == rows.end() ? -1 : static_cast<int>(found - rows.begin()));
        }
        return records;
    }

    // Asks for the working orders anew on each call instead of reading the page, so that a test
    // can check a cancel independently of what the list shows.
    std::vector<tagAns_Fun1025> Working() { return Ask<tagAns_Fun1025>(ACCT_TYPE_STOCK); }

    // The desk must stay the first member: the reference and the window below are bound to it.
    // Members are destroyed in reverse, so the query window goes before the desk stops its data
    // thread.
    OwnDesk desk;
    TicketAccount& account = desk.account;
    CVQWnd_StockTradeSelf queries{desk.services};
};

TEST_F(EtfQueries, CancelAndReorderOrdersWhatWasCancelledAtTheChosenPriceUnderTheBasketGroup)
{
    Trade(SIDE_BUY, "600000", 1000, 9.90);
    Trade(SIDE_BUY, "000001", 500, 19.90);
    Open();
    // Both records must be listed before any is looked up, or RecordOf could return -1.
    ASSERT_TRUE(WaitUntil([&] { return Page().GetRecordCount() == 2; }));

    // With nothing checked the click only brings up the message, and both orders must still be
    // working afterwards.
    ClickText(Page(), "撤单补单");
    EXPECT_EQ(Boxes().back().text, "请勾选需要撤单的项！");
    EXPECT_EQ(Working().size(), 2u);

    Page().SetCheck(RecordOf("600000"), true);
    // The choice is an index into the plain price table, not the price mode itself, hence the
    // conversion.
    Page().SetPriceChoice(GetPriceModeIndex(PRICE_TABLE_PLAIN, PRICE_MODE_ASK1));
    ClickText(Page(), "撤单补单");
    const double ask = quotes::GetQuoteByCode("600000", "SH")->price(Field::AskPrice1);
    // The new order follows the cancel, so it is waited for. The code alone would not do as a
    // test: the original order on 600000 at 9.90 matches it too, and only the price tells the two
    // apart.
    ASSERT_TRUE(WaitUntil([&] {
        const auto orders = Working();
        return std::ranges::any_of(orders, [&](const tagAns_Fun1025& order) {
            return order.szCode.view() == "600000" && order.nOrderPrice == PriceToInt(ask);
        });
    })) << "the cancelled order goes again at ask 1";
    // This query also returns orders that are no longer working: the two first ones and the new
    // one make 3. The new one is expected last, with the group and the full quantity of 1000.
    const auto orders = Ask<tagAns_Fun1024>(ACCT_TYPE_STOCK);
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders.back().szOrderGroup.view(), "008");
    EXPECT_EQ(int{orders.back().nOrderQty}, 1000);
    EXPECT_EQ(std::ranges::count(Working(), std::string_view("000001"),
                                 [](const tagAns_Fun1025& order) { return order.szCode.view(); }),
              1)
        << "the unchecked order stays";
}

TEST_F(EtfQueries, CancelAsksForTheCheckedOrdersAndSendsThemInOneRequest)
{
    Trade(SIDE_BUY, "600000", 1000, 9.90);
    Trade(SIDE_BUY, "000001", 500, 19.90);
    Trade(SIDE_BUY, "600000", 200, 9.80);
    Open();
    ASSERT_TRUE(WaitUntil([&] { return Page().GetRecordCount() == 3; }));
    // The order on 000001 was the second of three, so it is in the middle whether the list runs up
    // or down by time. Record 0 is therefore one of the two orders on 600000, and two different
    // orders are checked.
    Page().SetCheck(RecordOf("000001"), true);
    Page().SetCheck(0, true);
    // Drops the requests made so far, so that the count below sees only what the click sends.
    TakeRequests();

    // The answer has to be set before the click, because the question opens while the click is
    // being handled.
    AnswerBox(IDOK);
    ClickText(Page(), "撤  单");
    EXPECT_EQ(Boxes().back().text, "撤单数量：2");
    const auto requests = TakeRequests();
    // Two orders go out in a single cancel request, and of the three working orders one is left.
    ASSERT_EQ(std::ranges::count(requests, FUN_CANCEL_ORDER, &test::PaperTrading::Request::function), 1);
    EXPECT_EQ(Working().size(), 1u);

    // None checked: the order under the cursor goes, without a question.
    const std::size_t boxes = Boxes().size();
    Page().SetCursorLine(0, false);
    ClickText(Page(), "撤  单");
    EXPECT_EQ(Boxes().size(), boxes);
    EXPECT_TRUE(Working().empty());
}

TEST_F(EtfQueries, TheTicksOfACancelAreTakenOffItsOrdersWhenTheListMovesUnderTheQuestion)
{
    Trade(SIDE_BUY, "600000", 1000, 9.90);
    // The contract number is kept because this order is filled later, by number, while the
    // question is open.
    const std::string fills = LastOrder(ACCT_TYPE_STOCK);
    std::vector<std::string> ticked;
    for (const auto& [code, quantity, price] : {std::tuple{"000001", 500, 19.90}, {"600000", 200, 9.80}}) {
        Trade(SIDE_BUY, code, quantity, price);
        ticked.push_back(LastOrder(ACCT_TYPE_STOCK));
    }
    Open();
    ASSERT_TRUE(WaitUntil([&] { return Page().GetRecordCount() == 3; }));
    // Two of the three orders share the code 600000, so the ticks are set by contract number and
    // not through RecordOf.
    for (const int record : RecordsOf(ticked))
        Page().SetCheck(record, true);

    // While the question is open the first order fills, the lines below it move up, and the link drops: the cancels do
    // not go out, and the orders stay listed.
    AnswerBox(IDOK, [&] {
        // The fill covers the whole 1000, so the order leaves the list and 3 records become 2. The
        // ticked orders move from records 1 and 2 to 0 and 1, and their ticks must move with them.
        // A failed ASSERT in here leaves only this lambda, not the test.
        broker->Fill(fills, 1000);
        ASSERT_TRUE(WaitUntil([&] { return Page().GetRecordCount() == 2; }));
        ASSERT_EQ(Page().GetCheckedRecords(), (std::vector{0, 1})) << "the ticks go with their orders";
        // The link is dropped only after the list has moved, since the wait above depends on the
        // fill being reported.
        SetConnected(ACCT_TYPE_STOCK, false);
    });
    ClickText(Page(), "撤  单");
    // At least two boxes are needed before indexing from the end: the question is the last but
    // one, with another box after it. Without this check the subtraction could wrap round.
    ASSERT_GE(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[Boxes().size() - 2].text, "撤单数量：2");
    // The orders must still be listed at 0 and 1; otherwise an empty set of ticks would prove
    // nothing, since it could come from the orders having gone.
    ASSERT_EQ(RecordsOf(ticked), (std::vector{0, 1}));
    EXPECT_EQ(Page().GetCheckedRecords(), std::vector<int>{}) << "the orders that the user sent are unticked";
}

TEST_F(EtfQueries, TheFiltersNarrowByCodeDirectionAndThisTerminalsOrders)
{
    // Shares are given first so that there is something to sell in the order of 500 below.
    GiveShares(ACCT_TYPE_STOCK, "000001", 1000);
    Trade(SIDE_BUY, "600000", 1000, 9.90);
    // Sent before this terminal's login: the broker does not report it to this terminal.
    const std::string number = Account(ACCT_TYPE_STOCK).szAcctNo.str();
    // The new login divides the orders: the buy on 600000 comes before it, the two on 000001 after
    // it. The page still lists all 3 while no filter is set.
    broker->Logout(number);
    broker->Login(number);
    Trade(SIDE_SELL, "000001", 500, 20.10);
    Trade(SIDE_BUY, "000001", 300, 19.90);
    Open();
    ASSERT_TRUE(WaitUntil([&] { return Page().GetRecordCount() == 3; }));

    // Worked from the three orders: "600" is enough to match 600000; 000001 with buys only drops
    // the sell on the same code and leaves 1; local orders are the 2 on 000001, so "600" with
    // local on leaves 0.
    struct Case {
        std::string_view code;
        CVQList_EtfKCD::DirectionFilter direction;
        bool local;
        int shown;
    } cases[] = {
        {"", CVQList_EtfKCD::ALL_DIRECTIONS, false, 3},  {"600", CVQList_EtfKCD::ALL_DIRECTIONS, false, 1},
        {"000001", CVQList_EtfKCD::BUYS_ONLY, false, 1}, {"", CVQList_EtfKCD::SELLS_ONLY, false, 1},
        {"", CVQList_EtfKCD::ALL_DIRECTIONS, true, 2},   {"600", CVQList_EtfKCD::ALL_DIRECTIONS, true, 0},
    };
    for (const Case& c : cases) {
        // The setting is written before SetFilter, so that the count read right after that call
        // reflects both.
        desk.settings.Settings().localCancellableOnly = c.local;
        Page().SetFilter(c.code, c.direction);
        EXPECT_EQ(Page().GetRecordCount(), c.shown) << c.code << " " << c.direction << " " << c.local;
    }
}

TEST_F(EtfQueries, ThePositionsShowTheEtfsOnlyAndADoubleClickFillsTheAvailableQuantity)
{
    // One plain stock and one ETF, so that the ETF filter has a row to drop: 2 records, then 1,
    // then 2 again.
    GiveShares(ACCT_TYPE_STOCK, "600000", 1000);
    GiveShares(ACCT_TYPE_STOCK, "510050", 30000);
    Open();
    CVQList_EtfHoldStock& positions = queries.Positions();
    queries.ShowPage(PAGE_POSITIONS);
    ASSERT_TRUE(WaitUntil([&] { return positions.GetRecordCount() == 2; }));
    // What may go into a creation or redemption stands beside what is held and available.
    for (const std::string_view head : {"拥股数量", "可用数量", "可申赎数"})
        ASSERT_TRUE(Shows(positions, head)) << head;
    EXPECT_LT(FindText(positions, "可用数量")->rect.left, FindText(positions, "可申赎数")->rect.left);
    ClickText(positions, "显示ETF");
    EXPECT_EQ(positions.GetRecordCount(), 1);
    ClickText(positions, "全部");
    EXPECT_EQ(positions.GetRecordCount(), 2);

    SecurityKey picked;
    double quantity = 0;
    // Both callbacks write to locals of this test. The double click always picks the security,
    // while the quantity is handed over only with the setting on, so it stays 0 after the first
    // double click and becomes 30000 after the second.
    account.onPickSecurity = [&](const SecurityKey& security) { picked = security; };
    positions.onQuantity = [&](double shares) { quantity = shares; };
    DoubleClick(positions, FindText(positions, "蓝筹ETF")->rect.CenterPoint());
    EXPECT_EQ(picked.code, "510050");
    EXPECT_EQ(quantity, 0) << "the setting is off";
    desk.settings.Settings().positionFillsAvailable = 1;
    DoubleClick(positions, FindText(positions, "蓝筹ETF")->rect.CenterPoint());
    EXPECT_EQ(quantity, 30000);
}

TEST_F(EtfQueries, TheSingleOrderShowsEachQuantityAfterItsWholeCaption)
{
    CVQWnd_BuySaleNew order(desk.services);
    order.Create({}, &Host(), 1, {0, 0, order.PreferredWidth(), 600});
    order.ShowWindow();
    Pump();
    for (const std::string_view caption : {"可买数量:", "持股数量:", "可用数量:"}) {
        const auto shown = FindText(order, caption);
        ASSERT_TRUE(shown) << caption;
        // The found text must equal the caption, which shows that the quantity is not drawn as
        // part of the same text.
        EXPECT_EQ(shown->text, caption);
        EXPECT_GT(shown->rect.Width(), 0) << caption;
    }
    EXPECT_EQ(CutTexts(order), std::vector<std::string>{});
}

TEST_F(EtfQueries, TheSingleOrderKeepsItsRowsWhereItHasRoomAndShowsThemAllWhereItIsShort)
{
    const std::string_view rows[] = {"买 入", "可用资金", "可买数量:", "持股数量:", "可用数量:"};
    // Its least size shows its row of quick quantities in its pane.
    CVQWnd_BuySaleNew probe(desk.services);
    // The probe is created but not shown; it only supplies the least size, which then serves as
    // the third height below.
    probe.Create({}, &Host(), 1, {0, 0, probe.PreferredWidth(), 600});
    const CSize least = probe.GetLeastSize();
    // The bounds keep the least size usable: no wider than the preferred width, and lower than
    // 350, so that the middle height of the loop is above the minimum.
    EXPECT_GT(least.cx, 250);
    EXPECT_LE(least.cx, probe.PreferredWidth());
    EXPECT_LT(least.cy, 350);
    // Tall enough for every gap; the height of the desk in a window of 1440 x 900; the least that shows every row.
    for (const int height : {600, 350, static_cast<int>(least.cy)}) {
        CVQWnd_BuySaleNew order(desk.services);
        order.Create({}, &Host(), 1, {0, 0, order.PreferredWidth(), height});
        order.ShowWindow();
        Pump();
        std::vector<CRect> shown;
        for (const std::string_view row : rows) {
            const auto text = FindText(order, row);
            ASSERT_TRUE(text) << row;
            EXPECT_LE(text->rect.bottom, order.GetClientRect().bottom) << height << ": " << row;
            shown.push_back(text->rect);
        }
        // With five texts this compares rows 1 to 3 with the one before each. The last is left out
        // because it stands beside row 3 and not below it.
        for (std::size_t row = 1; row + 1 < shown.size(); ++row)
            EXPECT_GE(shown[row].top, shown[row - 1].bottom) << height << ": " << rows[row];
        // The holding and the available quantity share the last row.
        EXPECT_EQ(shown[3].top, shown[4].top) << height;
        // Exact positions are checked only at the full height, where no gap is reduced. At the
        // lower heights the order of the rows and the bottom edge are what counts.
        if (height == 600) {
            EXPECT_EQ(shown[0].top, 215);
            EXPECT_EQ(shown[1].top, 289);
            EXPECT_EQ(shown[3].top, 345);
        }
    }
}

TEST_F(EtfQueries, TheSingleOrderHasNoAccountRowAndItsEntryRowsInTheirOrderWithTheQuickQuantitiesInOneRow)
{
    CVQWnd_BuySaleNew order(desk.services);
    order.Create({}, &Host(), 1, {0, 0, order.PreferredWidth(), 350});
    order.ShowWindow();
    // Puts a known figure into the quantity box, so that the box can be found by its text further
    // down.
    order.SetQuantity(12300);
    Pump();
    // The desk's account panel chooses the account.
    EXPECT_FALSE(Shows(order, "账户"));
    int above = 0;
    for (const std::string_view caption : {"证券代码", "买卖方向", "委托价格", "委托数量"}) {
        const auto shown = FindText(order, caption);
        ASSERT_TRUE(shown) << caption;
        EXPECT_EQ(shown->text, caption);
        // Zero means that no row has been seen yet, so the first caption has nothing to be
        // compared with. Each later one must start exactly 35 pixels below the one before.
        if (above > 0) {
            EXPECT_EQ(shown->rect.top - above, 35) << caption;
        }
        above = shown->rect.top;
    }
    const auto direction = FindText(order, "全部"), quantity = FindText(order, "12300");
    ASSERT_TRUE(direction && quantity);
    EXPECT_LT(direction->rect.bottom, quantity->rect.top);

    std::optional<test::ShownText> before;
    for (const std::string_view caption : {"100万", "90万", "50万", "20万", "10万", "5万", "2万", "1万"}) {
        const auto button = FindText(order, caption);
        ASSERT_TRUE(button) << caption;
        EXPECT_LE(button->rect.right, order.GetClientRect().right) << caption;
        EXPECT_GT(button->rect.top, quantity->rect.bottom) << caption;
        // Every button after the first must have the same top as its neighbour and start to the
        // right of its end, which together mean one row without overlaps.
        if (before) {
            EXPECT_EQ(button->rect.top, before->rect.top) << caption;
            EXPECT_GT(button->rect.left, before->rect.right) << caption;
        }
        before = button;
    }
    EXPECT_EQ(CutTexts(order), std::vector<std::string>{});
}

TEST_F(EtfQueries, TheSingleOrderIsTintedByItsSideAndFramesItsQuickQuantities)
{
    using Direction = CVQWnd_BuySaleNew::Direction;
    CVQWnd_BuySaleNew order(desk.services);
    order.Create({}, &Host(), 1, {0, 0, order.PreferredWidth(), 600});
    order.ShowWindow();
    Pump();
    const CRect client = order.GetClientRect();
    // A COLORREF holds blue, green and red from the high byte down. 0xB3B4FE is thus red FE, green
    // B4, blue B3, a light red, and 0xDEF3E2 is red E2, green F3, blue DE, a light green.
    const std::pair<Direction, COLORREF> sides[] = {
        {Direction::Buy, 0xB3B4FE}, {Direction::Sell, 0xDEF3E2}, {Direction::Any, TradeColor::Background}};
    for (const auto& [direction, color] : sides) {
        order.SetDirection(direction);
        // The background is sampled 10 pixels in from the lower right corner, clear of the frame.
        // The left edge at half height must keep the frame colour whatever the side.
        EXPECT_EQ(Pixel(order, {client.right - 10, client.bottom - 10}), color) << static_cast<int>(direction);
        EXPECT_EQ(Pixel(order, {0, client.Height() / 2}), TradeColor::Frame) << "round the window";
    }
    // One line runs above the whole row, between the quantity and the buttons.
    const CRect first = FindText(order, "100万")->rect, last = FindText(order, "1万")->rect,
                quantity = FindText(order, "委托数量")->rect;
    // The strip examined lies strictly between the quantity caption and the buttons, so the
    // buttons' own borders are not counted. An unbroken line gives at least one frame pixel for
    // each column of the row.
    const CRect above{first.left, quantity.bottom + 1, last.right, first.top - 2};
    EXPECT_GE(CountPixels(order, TradeColor::Frame, above), last.right - first.left);
}

TEST_F(EtfQueries, TheBasketStripShowsLargeFiguresWholeAndApartAsNarrowAsInTheLeastDesk)
{
    // The least desk, and the desk of a screen 1280 pixels wide with its list of ETFs open beside it, where the ETF's
    // best prices, its price and, with figures this large, its IOPV give way to the others.
    const struct {
        int width;
        std::vector<std::string_view> hidden;
    } desks[] = {{930, {}}, {715, {"ETF买一价:", "ETF卖一价:", "现价:", "IOPV:"}}};
    for (const auto& [width, hidden] : desks) {
        CVQWnd_ETFTrade strip(desk.services);
        strip.Create({}, &Host(), 1, {0, 0, width, 75});
        strip.ShowWindow();
        // A fund of a hundred yuan a share, a basket of ten units worth a hundred million, and an arbitrage far off.
        BasketSummary summary{.buyRows = 300,
                              .sellRows = 300,
                              .buyCost = 123.4567,
                              .sellValue = 123.4567,
                              .buyAmount = 12345.67,
                              .sellAmount = 12345.67,
                              .etfPrice = 1234567,
                              .iopv = 123.4567f,
                              .navEstimate = 123.4567f,
                              .bid1 = 123.456f,
                              .ask1 = 123.456f,
                              .premiumProfit = -123456.7f,
                              .discountProfit = 123456.7f};
        // The summary is handed in directly through the base class, so the figures are fixed and
        // do not depend on a real basket or on quotes.
        static_cast<COGlobalData&>(strip).OnBasketSummary(summary);
        Pump();
        EXPECT_EQ(CutTexts(strip), std::vector<std::string>{}) << width;
        for (const std::string& figure : strip.SummaryTexts()) {
            // Hidden figures are recognised by their caption, whatever number follows. At 930 the
            // list is empty, so every figure must be shown.
            const bool gives =
                std::ranges::any_of(hidden, [&](std::string_view start) { return figure.starts_with(start); });
            const auto shown = FindText(strip, figure);
            // A figure may be left out as a whole or shown as a whole; a shortened one fails in
            // either case, here or in the check for cut texts.
            if (gives)
                EXPECT_FALSE(shown) << ToUtf8(figure) << " at " << width;
            else
                EXPECT_TRUE(shown && shown->text == figure) << ToUtf8(figure) << " at " << width;
        }
        const auto texts = Texts(strip);
        // Starting from the next element compares each pair once and never a text with itself.
        for (auto one = texts.begin(); one != texts.end(); ++one)
            for (auto other = std::next(one); other != texts.end(); ++other)
                EXPECT_FALSE(one->rect.Intersects(other->rect))
                    << ToUtf8(one->text) << " / " << ToUtf8(other->text) << " at " << width;
        // Destroyed as the desk destroys it, so that it stops hearing the desk's notices before it goes.
        strip.DestroyWindow();
    }
}

TEST_F(EtfQueries, EachBasketActionLogsItsOwnUsagePoint)
{
    CVQWnd_ETFTrade strip(desk.services);
    strip.Create({}, &Host(), 1, {0, 0, 930, 75});
    strip.ShowWindow();
    Pump();
    // Capturing starts after the strip is up, so that entries from its creation do not mix with
    // those of the clicks.
    const auto logged = test::CaptureLogEntries();
    for (const std::string_view button : {"买入\r\n篮子", "卖出\r\n篮子", "申购\r\nETF", "赎回\r\n股票"})
        ClickText(strip, button);
    std::vector<std::string> usages;
    // Other log entries are passed over by their prefix. The comparison below then demands exactly
    // one usage per click, in click order; the last button names the stocks, but its usage names
    // the ETF.
    for (const test::LoggedEntry& entry : *logged)
        if (entry.text.starts_with("功能点:"))
            usages.push_back(entry.text);
    EXPECT_EQ(usages, (std::vector<std::string>{"功能点:买入ETF篮子", "功能点:卖出ETF篮子", "功能点:申购ETF",
                                                "功能点:赎回ETF"}));
    strip.DestroyWindow();
}

TEST_F(EtfQueries, TheBasketsTopRowKeepsItsRulesWholeAndClearOfRefreshAtEveryDeskWidth)
{
    // The desk of a screen 1280 pixels wide with its list of ETFs open beside it, the same without the list, and the
    // desk of a wide screen.
    const struct {
        int width;
        int rulesShown;
    } desks[] = {{715, 2}, {975, 4}, {1400, 4}};
    for (const auto& [width, rulesShown] : desks) {
        CVQWnd_SelfETFTrade basket(desk.services);
        basket.Create({}, &Host(), 1, {0, 0, width, 300});
        basket.ShowWindow();
        Pump();
        EXPECT_EQ(CutTexts(basket), std::vector<std::string>{}) << width;
        const auto refresh = FindText(basket, "刷新");
        ASSERT_TRUE(refresh) << width;
        int shown = 0;
        for (const std::string_view rule : {"使用库存", "按可用数卖出", "跌停不买", "涨停不卖"}) {
            const auto check = FindText(basket, rule);
            // A rule that does not fit may be missing, but not cut. The count below fixes how many
            // must be there: two of the four at 715, all of them from 975 on.
            if (!check)
                continue;
            ++shown;
            EXPECT_LT(check->rect.right, refresh->rect.left) << ToUtf8(rule) << " at " << width;
        }
        EXPECT_EQ(shown, rulesShown) << width;
        basket.DestroyWindow();
    }
}

TEST_F(EtfQueries, TheAccountBarKeepsItsFiguresApartFromItsButtonsAtEveryDeskWidth)
{
    // The desk of a screen 1280 pixels wide with its list of ETFs open beside it, and the desk of a wide screen.
    for (const int width : {975, 1400}) {
        CVQWnd_ETFAccount bar(desk.services);
        bar.Create({}, &Host(), 1, {0, 0, width, 28});
        bar.ShowWindow();
        account.Ask(tagAns_Fun1023_0::kQuery);
        // The layout is measured only once real funds have arrived, since the figures decide how
        // much width the bar's text takes.
        ASSERT_TRUE(WaitUntil([&] { return bar.FundsText().find("1000.00") != std::string::npos; }, 10000)) << width;
        Pump();
        const auto basket = FindText(bar, "ETF清单");
        const auto assets = FindText(bar, "总资产");
        ASSERT_TRUE(basket && assets) << width;
        EXPECT_EQ(CutTexts(bar), std::vector<std::string>{}) << width;
        // The button must be to the right of the assets with at least 10 pixels between; an
        // overlap gives a negative difference and fails too.
        EXPECT_GE(basket->rect.left - assets->rect.right, 10) << width;
        bar.DestroyWindow();
    }
}

TEST_F(EtfQueries, TheAccountBarKeepsTheChosenAccountWhileAnotherLogsOutAndInAgain)
{
    CVQWnd_ETFAccount bar(desk.services);
    int told = 0;
    bar.onAccountChanged = [&] { ++told; };
    bar.Create({}, &Host(), 1, {0, 0, 1400, 28});
    bar.ShowWindow();
    CComboBox* box = ChooseThirdStockAccount(account.Registry(), bar);
    ASSERT_TRUE(box);
    ASSERT_EQ(ShownChoice(*box), "88010003");
    // Choosing the third account may have raised the notice itself, so the count starts again from
    // zero here.
    told = 0;

    // The account that leaves and returns stands before the chosen one, so a selection kept by
    // position would slip to a neighbour. The choice must hold by account number, without a notice
    // in either step.
    LogInOrOut(account.Registry(), LINK_EVENT_LOGOUT, "88010001");
    EXPECT_EQ(ShownChoice(*box), "88010003");
    LogInOrOut(account.Registry(), LINK_EVENT_LOGIN, "88010001");
    EXPECT_EQ(ShownChoice(*box), "88010003");
    ASSERT_TRUE(account.Current());
    EXPECT_EQ(account.Current()->szAcctNo, "88010003");
    EXPECT_EQ(told, 0);
    // The account above it is another account, whatever its place was before.
    box->SetFocus();
    // The key needs the focus on the box. Going up from 88010003 must reach 88010002 and raise
    // exactly one notice, which shows that a real change is still reported.
    Press(VK_UP);
    Pump();
    EXPECT_EQ(ShownChoice(*box), "88010002");
    EXPECT_EQ(told, 1);
    bar.DestroyWindow();
}

TEST_F(EtfQueries, TheBasketListShowsEveryHeadWhole)
{
    CVQList_ETFTradeSelf list(desk.services);
    list.Create({}, &Host(), 1, {0, 0, 1700, 200});
    list.ShowWindow();
    Pump();
    for (const std::string_view head : {"买入篮子", "卖出篮子", "盘口", "可申赎数量"})
        EXPECT_TRUE(Shows(list, head)) << head;
    EXPECT_EQ(CutTexts(list), std::vector<std::string>{});
}

TEST_F(EtfQueries, CloseAllIsOnThePositionsPageAndDoesNothingWithoutTheMultiAccountTrading)
{
    Open();
    // Open leaves the cancel page in front, so the button must be absent until the positions page
    // is shown.
    EXPECT_FALSE(Shows(queries, "一键平仓"));
    queries.ShowPage(PAGE_POSITIONS);
    Pump();
    const std::size_t boxes = Boxes().size();
    // At this point no handler is registered for the group accounts, so the click must pass
    // without a message box.
    ClickText(queries, "一键平仓");
    EXPECT_EQ(Boxes().size(), boxes);

    std::string handedOver;
    const CWnd* owner = nullptr;
    // Registered only after the first click, so that both cases run against the same window. The
    // handler records the account and the owner window it is given, which must be the current
    // stock account and the query window.
    test::ScriptedResource::Register(kGroupAccounts)
        .handlers.insert(OpenGroupAccountsTask.Serve([&](const ACCTINFO& given, CWnd* window) {
            handedOver = given.szAcctNo.str();
            owner = window;
            return 0;
        }));
    ClickText(queries, "一键平仓");
    EXPECT_EQ(handedOver, Account(ACCT_TYPE_STOCK).szAcctNo.str());
    EXPECT_EQ(owner, &queries);
}

}  // namespace
}  // namespace tt::trading::etfdesk
