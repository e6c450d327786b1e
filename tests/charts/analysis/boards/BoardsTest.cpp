/*
 * Draws the combined quote board from made-up quotes and ticks, then reads back the texts,
 * rectangles, pixels and child windows that result. The fixture owns the quote, settings and ticks
 * and hands them to the board, so a test changes the data and calls Refresh to see the effect.
 * Menu choices are named first and carried out by the right click that follows. Tick tables and
 * trade names are tested without a window.
 */
#include "chartkernel/api/IndicatorEntry.h"
#include "charts/analysis/api/CombinedPan.h"
#include "charts/analysis/api/RealChartMini.h"
#include "charts/analysis/api/StepList.h"
#include "charts/analysis/api/ViewDefaults.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

stock_hq SampleQuote(std::uint32_t type = SecurityType::AShare)
{
    stock_hq quote{.position = MakePosition(Market::SH, 9),
                   .type = type,
                   .code = "600000",
                   .name = "示例银行",
                   .market = "SH",
                   .decimals = 2,
                   .lotSize = 100,
                   .trend = 'u'};
    quote[Field::PreviousClose] = quote[Field::Low] = 1.10;
    quote[Field::Last] = quote[Field::High] = 1.13;
    quote[Field::Volume] = 123456;
    // The book is written twice in different units: fields in yuan and lots, the raw book in
    // ten-thousandths and shares. At the first level 1.14 matches 11400, and 1000 lots match
    // 100000 shares.
    for (int level = 0; level < kBookLevels; ++level) {
        quote[AskPriceField(level)] = 1.14 + level * 0.01;
        quote[BidPriceField(level)] = 1.13 - level * 0.01;
        quote[AskVolumeField(level)] = 1000 + level;
        quote[BidVolumeField(level)] = 3000 + level;
        quote.book.ask.prices[level] = 11400 + level * 100;
        quote.book.bid.prices[level] = 11300 - level * 100;
        quote.book.ask.volumes[level] = 100000;
        quote.book.bid.volumes[level] = 300000;
    }
    quote.askChanges[0] = -15;  // lots
    quote.bidChanges[0] = 12345;
    return quote;
}

std::vector<VQTickData_Packet> SampleTicks(int count)
{
    std::vector<VQTickData_Packet> ticks;
    for (int i = 0; i < count; ++i) {
        // Time and side share one word: seconds after midnight from 34200, which is 9:30, with the
        // side's bits added. Tick 99 comes 1980 seconds later, at the 10:03 that the board tests
        // look for.
        const std::uint32_t side = i % 2 ? TimeWord::Sell : TimeWord::Buy;
        ticks.push_back({.timeWord = (34200 + 20 * i) | side,
                         .price = 11000 + i % 4 * 100,
                         .volume = 70000.0 * (i + 1),
                         .trades = 3u * (i + 1),
                         .lastVolume = 70000,
                         .book = SampleQuote().book});
    }
    return ticks;
}

TEST(TickTables, ContinuesWithNewTicksAndRestartsForAnotherSecurity)
{
    stock_hq quote = SampleQuote();
    auto ticks = SampleTicks(8);
    // Tick 3 adds no volume and so makes no trade: eight ticks give seven rows. Row 3 is then tick
    // 4, whose volume is the rise from 210000 to 350000 and not its lastVolume.
    ticks[3].volume = ticks[2].volume;
    // Both ticks are buys at 1.10. Their 4,000,000,000 shares exceed a signed 32-bit number and
    // must still come out as 40,000,000 lots.
    ticks[4].lastVolume = ticks[0].lastVolume = 2'000'000'000;
    TickTables tables;
    tables.Update(quote, std::span(ticks).first(5));
    EXPECT_TRUE(tables.Update(quote, ticks));
    EXPECT_FALSE(tables.Update(quote, ticks));
    ASSERT_EQ(tables.Trades().size(), 7u);
    EXPECT_EQ(tables.Trades()[3].volume, 140000);
    EXPECT_EQ(tables.PriceVolumes().front().bought, 40'000'000);

    // A new position means another security, so the seven old rows must go instead of being
    // continued.
    ++quote.position;
    tables.Update(quote, std::span(ticks).first(1));
    EXPECT_EQ(tables.Trades().size(), 1u);
}

TEST(FuturesOpenClose, NamesTheTrade)
{
    // The change in open interest is weighed against the volume: equal means both sides opened,
    // its negative both closed, and 0 a change of hands. In between the side decides: buying at +4
    // opens longs, selling at -4 closes them. A blank side keeps the column's width with four
    // spaces.
    const std::tuple<char, int, int, std::string_view> cases[] = {
        {'B', 10, 10, "双开"}, {'B', 10, -10, "双平"}, {'B', 7, 0, "多换"},  {'S', 6, 0, "空换"},
        {'B', 10, 4, "多开"},  {'S', 10, -4, "多平"},  {' ', 10, 4, "    "},
    };
    for (const auto& [side, volume, change, text] : cases)
        EXPECT_EQ(FormatFuturesOpenClose(side, volume, change), text);
}

struct ViewWindow : CWnd, BoardHost {
    // Keeps the lParam of the latest message, whichever it was, so a click test clears it first.
    LRESULT OnMessage(UINT, WPARAM, LPARAM lParam) override { return clickedPrice = lParam; }
    LPARAM clickedPrice = 0;
};

class CombinedBoard : public test::UiTest {
protected:
    CombinedBoard()
    {
        data.quote = SampleQuote();
        data.set.showTabs = data.set.showTitle = data.set.showIndicator = 1;
        view.Create(&Host(), {0, 0, 600, 700});
        board->Create("组合报价板", &view);
        board->SetSetInfo(data.Look());
        board->SetToHistoryPan(true);
        board->SetStockHQ(&data.quote, ticks);
        board->ShowWindow();
        Refresh();
    }

    void Refresh()
    {
        // The dock width must be worked out first, because the move below takes it from
        // GetDockSize. Pump comes last so that painting is done before a test reads the board.
        board->OnSetVQWndDockSize();
        board->MoveWindow({0, 0, board->GetDockSize().cx, 700});
        board->TimerReflash();
        Pump();
    }
    // A text that is not shown makes value() throw, which fails the test instead of clicking at a
    // wrong spot.
    CPoint At(std::string_view text) { return FindText(*board, text).value().rect.CenterPoint(); }

    // Members are destroyed in reverse order, so the board goes before its parent window and the
    // data it was given. Keep it last.
    OwnBoardData data;
    std::vector<VQTickData_Packet> ticks = SampleTicks(100);
    ViewWindow view;
    OwnedWnd<CVQWndCombinedPan> board = MakeWnd<CVQWndCombinedPan>();
};

TEST_F(CombinedBoard, EachClassHasItsOwnFields)
{
    const std::pair<std::uint32_t, std::string_view> cases[] = {
        {SecurityType::AShare, "市盈"},      {SecurityType::Etf, "净值"},   {SecurityType::CorporateBond, "利息"},
        {SecurityType::CallWarrant, "杠杆"}, {SecurityType::Index, "领涨"}, {SecurityType::IndexFuture, "持仓"},
    };
    for (const auto& [type, caption] : cases) {
        data.quote.type = type;
        Refresh();
        EXPECT_TRUE(Shows(*board, caption)) << type;
    }
    // The loop leaves the type at IndexFuture, so the share is restored before the market changes.
    // Bids of 3000 against asks of 1000 make 75%:25%.
    data.quote = SampleQuote();
    data.quote.market = "HK";
    Refresh();
    EXPECT_TRUE(Shows(*board, "IEP"));
    EXPECT_TRUE(Shows(*board, "75%:25%"));
}

TEST_F(CombinedBoard, ALevelsChangeIsShownInLotsAsItStands)
{
    // These changes are lots already; dividing by the lot size of 100 again would turn -15 into 0.
    EXPECT_TRUE(Shows(*board, "-15"));
    EXPECT_TRUE(Shows(*board, "+12K"));
}

TEST_F(CombinedBoard, ALongNameIsShownWholeInTheTitle)
{
    // The longest that the practice market lists.
    data.quote.code = "10013123";
    data.quote.name = "深100ETF购12月2750";
    Refresh();
    const auto title = FindText(*board, "10013123 深100ETF购12月2750");
    ASSERT_TRUE(title);
    // Not cut at the edge: the menu button's 20 pixels follow it.
    EXPECT_LE(title->rect.right + 20, board->GetClientRect().right);
}

TEST_F(CombinedBoard, EveryArrangementShowsFieldsBookAndTicks)
{
    for (const int level : {0, 2}) {
        for (int arrangement = 0; arrangement < 4; ++arrangement) {
            data.quote.dataLevel = level;
            data.set.arrangement = static_cast<VQPRICE_PANSET::Arrangement>(arrangement);
            Refresh();
            // A field's caption, the fifth ask (1.14 + 4 x 0.01) and the newest tick's time each
            // stand for one part of the board.
            for (const std::string_view text : {"换手", "1.18", "10:03"})
                EXPECT_TRUE(Shows(*board, text)) << level << " " << arrangement << " " << text;
        }
    }
}

TEST_F(CombinedBoard, TheClassicLevel2BoardListsTheSingleTradesBesideIt)
{
    const auto stepList = [&]() -> CVQWndStepList* {
        for (CWnd* child : board->GetChildren()) {
            // A hidden list may remain among the children, so visibility counts and not mere
            // existence.
            if (auto* list = dynamic_cast<CVQWndStepList*>(child); list && list->IsWindowVisible())
                return list;
        }
        return nullptr;
    };
    data.set.arrangement = VQPRICE_PANSET::ClassicLevel2;
    Refresh();
    EXPECT_EQ(stepList(), nullptr) << "a Level-1 quote has no single trades";
    data.quote.dataLevel = 2;
    Refresh();
    ASSERT_NE(stepList(), nullptr);
    EXPECT_TRUE(Shows(*stepList(), "成交价"));
    // The quote is still Level 2 here: the arrangement alone must take the list away.
    data.set.arrangement = VQPRICE_PANSET::Standard;
    Refresh();
    EXPECT_EQ(stepList(), nullptr);
}

TEST_F(CombinedBoard, AnIndexsLargeAmountsStandClearOfThePriceAndItsArrow)
{
    // Each tick trades 44.2 hundred million yuan, counted in hundreds as an index's amounts are.
    data.quote.type = SecurityType::Index;
    data.quote[Field::PreviousClose] = 1000.0;
    for (int i = 0; VQTickData_Packet & tick : ticks) {
        tick.price = 9'990'900 + i % 2 * 100;
        // Amounts add up over the day, hence the growing factor. Each tick contributes 44,207,560
        // hundreds, which is 442,075.6 in units of 10,000 yuan and is drawn as 442076.
        tick.amount = 44'207'560.0 * ++i;
    }
    board->SetStockHQ(&data.quote, ticks);
    Refresh();
    const auto texts = Texts(*board);
    int rows = 0;
    for (const test::ShownText& price : texts) {
        if (price.text != "999.09" && price.text != "999.10")
            continue;
        const auto amount = std::ranges::find_if(texts, [&](const test::ShownText& shown) {
            return shown.rect.top == price.rect.top && shown.rect.left > price.rect.left && shown.text.ends_with("万");
        });
        ASSERT_NE(amount, texts.end()) << price.text;
        EXPECT_EQ(amount->text.substr(0, 6), "442076");
        // The trend arrow takes half the row's height after the price.
        EXPECT_GE(amount->rect.left, price.rect.right + price.rect.Height() / 2) << amount->text;
        ++rows;
    }
    // Without this the test would pass if no row were found and nothing compared.
    EXPECT_GT(rows, 5);
}

TEST_F(CombinedBoard, TabsFollowClicksAndTheStarKeyAndTicksTheCursor)
{
    // The cursor takes the tick list back to 9:35, so the newest ticks at 10:03 drop out of it.
    board->SetCursorTime(34200 + 5 * 60);
    Pump();
    EXPECT_TRUE(Shows(*board, " 9:35"));
    EXPECT_FALSE(Shows(*board, "10:03"));

    ClickText(*board, "价量表");
    // Of the 100 ticks, 25 fall on each price: 25 x 700 lots are 17,500, shown as 17K.
    EXPECT_TRUE(Shows(*board, "17K"));
    board->SetFocus();
    Type("*");
    EXPECT_EQ(board->LowerTab(), BoardTab::BookMap);
}

TEST_F(CombinedBoard, AClickReportsThePriceDrawnThereInEveryBookStyle)
{
    board->SetVQData("启动鼠标点击买卖盘数据消息", view.GetSafeHwnd(), WM_USER);
    data.quote.dataLevel = 2;
    for (const auto style : {VQPRICE_PANSET::CompactTen, VQPRICE_PANSET::Five, VQPRICE_PANSET::Ten}) {
        data.set.bookStyle = style;
        // Cleared for each style, or one that sends nothing would pass with the price from the
        // round before.
        view.clickedPrice = 0;
        Refresh();
        // This is the best bid's volume, so the message must carry that level's raw price, 1.13 x
        // 10,000.
        Click(*board, At("3000"));
        EXPECT_EQ(view.clickedPrice, 11300) << style;
    }
}

TEST_F(CombinedBoard, TheUserEditsTheFactsBoard)
{
    board->SelectTab(BoardTab::Facts);
    Pump();
    ChooseMenu("上移");
    RightClick(*board, At("上市日期"));
    EXPECT_LT(At("上市日期").y, At("净资产收益率").y);
    ChooseMenu("删除");
    // The row's place is looked up again because the first menu choice has moved it.
    RightClick(*board, At("上市日期"));
    EXPECT_FALSE(Shows(*board, "上市日期"));
}

TEST_F(CombinedBoard, TheKLineTabShowsItsWindowUntilAnotherIsChosen)
{
    const auto showsChart = [&] {
        return std::ranges::any_of(board->GetChildren(), [](const CWnd* child) {
            return child->GetWindowText() == "K线" && child->IsWindowVisible();
        });
    };
    // The second tab proves that the chart is hidden again and not merely shown once.
    for (const int tab : {BoardTab::KLine, BoardTab::Book}) {
        board->SelectTab(tab);
        Pump();
        EXPECT_EQ(showsChart(), tab == BoardTab::KLine);
    }
}

TEST_F(CombinedBoard, TheIntradayTabShowsTheViewsQuoteFields)
{
    board->SetSetInfo(data.Look(), nullptr, ClassicFieldSet());
    board->SelectTab(BoardTab::Intraday);
    Pump();
    // Kept in a variable because the iterator found below points into it.
    const auto children = board->GetChildren();
    const auto chart =
        std::ranges::find_if(children, [](const CWnd* child) { return child->GetWindowText() == "走势图"; });
    ASSERT_NE(chart, children.end());
    auto& intraday = dynamic_cast<CVQWndRealChart_Mini&>(**chart);
    intraday.ChartSet().showQuotes = intraday.ChartSet().showQuoteCaptions = 1;
    intraday.InvalidateRChart();
    Pump();
    for (const char* caption : {"成交", "总量"})
        EXPECT_TRUE(Shows(intraday, caption)) << caption;
}

TEST_F(CombinedBoard, TheDepthChartLeavesOutLabelsThatWouldCoverThoseNearerThePrice)
{
    // One ask far away squeezes the other levels together.
    data.quote.book.ask.prices[4] = 200000;
    board->SelectTab(BoardTab::BookMap);
    Refresh();
    // The labels stand right-aligned at the price axis.
    const auto alone = FindText(*board, "20.00");
    ASSERT_TRUE(alone);
    std::vector<test::ShownText> prices;
    std::vector<std::string> texts;
    for (test::ShownText& shown : Texts(*board)) {
        if (shown.rect.right == alone->rect.right) {
            // The text is copied first, since the move below may leave it empty.
            texts.push_back(shown.text);
            prices.push_back(std::move(shown));
        }
    }
    EXPECT_THAT(texts, testing::IsSupersetOf({"1.14", "1.13"})) << "the best ask and the best bid";
    // The book holds at least ten prices. Between about 1.1 and 20.00 a step of 0.01 is less than
    // a pixel, so some labels have to go.
    EXPECT_LT(prices.size(), 10u);
    for (std::size_t i = 0; i < prices.size(); ++i) {
        // Each pair is compared once; two labels overlap if each starts above the other's end.
        for (std::size_t j = i + 1; j < prices.size(); ++j)
            EXPECT_FALSE(prices[i].rect.top < prices[j].rect.bottom && prices[j].rect.top < prices[i].rect.bottom)
                << prices[i].text << " covers " << prices[j].text;
    }
}

TEST_F(CombinedBoard, TheDepthChartWritesEachVolumeRightOfTheBarsThatItsTextSpans)
{
    // Levels a tick apart stand closer than a line of text; the second ask is much the longest.
    data.quote.book.ask.prices[4] = 200000;
    data.quote.book.ask.volumes[1] = 5'000'000;
    board->SelectTab(BoardTab::BookMap);
    Refresh();
    const auto axis = FindText(*board, "20.00");
    ASSERT_TRUE(axis);
    const auto texts = Texts(*board);
    // The chart spans the heights of its price labels.
    CRect chart = axis->rect;
    for (const test::ShownText& shown : texts) {
        if (shown.rect.right == axis->rect.right)
            chart = chart.United(shown.rect);
    }
    int volumes = 0;
    for (const test::ShownText& shown : texts) {
        // Volumes stand right of the price labels. The lower limit is one line looser, so a number
        // hanging a little below the last label still counts.
        const bool inChart = shown.rect.left > chart.right && shown.rect.top >= chart.top &&
                             shown.rect.bottom <= chart.bottom + shown.rect.Height();
        if (!inChart || !std::ranges::all_of(shown.text, ::isdigit))
            continue;
        // A strip three pixels wide just after the number: a bar's colour here means that the bar
        // runs on past the text.
        const CRect after{shown.rect.right + 1, shown.rect.top, shown.rect.right + 4, shown.rect.bottom};
        for (const COLORREF bar : {data.color.sell, data.color.buy})
            EXPECT_EQ(CountPixels(*board, bar, after), 0) << shown.text << " lies on a bar";
        ++volumes;
    }
    EXPECT_GE(volumes, 3);
}

TEST_F(CombinedBoard, AHongKongDepthChartCountsSharesAsItsCurrentVolumeDoes)
{
    data.quote.market = "HK";
    data.quote.lotSize = 1000;
    data.quote[Field::LastVolume] = 20000;
    board->SelectTab(BoardTab::BookMap);
    Refresh();
    // Converted to lots of 1000, these would read 100 and 300.
    EXPECT_TRUE(Shows(*board, "100000")) << "an ask of 100,000 shares";
    EXPECT_TRUE(Shows(*board, "300000"));
}

// A rate's or a metal's book comes on the Hong Kong connection, ten levels deep with no totals beyond them.
TEST_F(CombinedBoard, OnlyAMainlandBookOfLevel2TakesTheLevel2Board)
{
    CVQDrawPricePan painter(view);
    painter.SetToMMPPan(5);
    for (const auto& [market, level2] : {std::pair("SH", true), std::pair("HK", false), std::pair("KF", false)}) {
        stock_hq quote = SampleQuote();
        quote.market = market;
        quote.dataLevel = 2;
        painter.SetStockHQ(&quote);
        EXPECT_EQ(painter.IsLevel2(), level2) << market;
    }
    // The painter was given the address of a quote that ended with the loop, so it is cleared
    // before the painter itself goes.
    painter.SetStockHQ(nullptr);
}

TEST_F(CombinedBoard, AUserBoardTakesNoMoreThanIsSaved)
{
    UserBoards boards;
    CVQDrawPricePan painter(view);
    painter.SetUserDef(boards);
    const chartkernel::VQEZPROGRAM_LIST item{.kind = chartkernel::EntryKind::QuoteField, .column = Field::Last};
    // Additions succeed up to kMostCells and are then refused. The 40 tries reach the refusal only
    // while that limit is below 40.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(painter.AddUserDefDataItem(item), i < UserBoards::kMostCells);
}

}  // namespace
}  // namespace tt::charts
