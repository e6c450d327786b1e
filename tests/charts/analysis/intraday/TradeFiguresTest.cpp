/*
 * Feeds the trade list window with quotes and ticks composed by hand and checks the text of its
 * cells, its line count and its cursor. Tick appends a trade and keeps the quote's totals in step,
 * then Show passes the quote and all ticks so far to the list. Market, lot size and similar fields
 * of the quote have to be set before Show. The last test checks the splitting of futures volume
 * without a window.
 */
#include "charts/analysis/api/RealChartList.h"
#include "support/ui/UiTest.h"

namespace tt::charts {
namespace {

class TradeLists : public test::UiTest {
protected:
    TradeLists()
    {
        quote.type = SecurityType::AShare;
        quote.market = "SZ";
        quote.decimals = 2;
        quote.lotSize = 100;
        quote[Field::PreviousClose] = 10;
        list->Create(nullptr, {0, 0, 900, 400}, WS_POPUP | WS_VISIBLE);
        // The list is given the address of set, so a test can change a definition later without
        // handing it over again.
        list->SetListBigDef(&set, &chartColors);
    }

    void Tick(double price, int volume, std::uint32_t side)
    {
        // Starts from the previous tick because volume and amount are running totals: trades of
        // 150 and 1500 give totals of 150 and 1650.
        VQTickData_Packet tick = ticks.empty() ? VQTickData_Packet{} : ticks.back();
        // Seconds since midnight, three per tick: 34200 is 9:30:00 and the third tick falls on
        // 9:30:06. The side is merged into the same word.
        tick.timeWord = static_cast<std::uint32_t>(34200 + 3 * ticks.size()) | side;
        tick.price = ScaledPrice(quote[Field::Last] = price);
        tick.lastVolume = volume;
        quote.rawVolume = tick.volume += volume;
        quote[Field::Volume] = quote.rawVolume / 100;
        tick.amount += price * volume;
        ticks.push_back(tick);
    }

    void Show(TradeListKind kind)
    {
        list->SetStockHQ(kind, colors, &panSet, quote, ticks);
        Pump();
    }

    stock_hq quote;
    std::vector<VQTickData_Packet> ticks;
    FieldColors colors = CopyDataItemTable();
    VQPRICE_PANSET panSet;
    VQPRICE_RCHARTSET set;
    VQPRICE_RCHARTCOLOR chartColors;
    // Declared last and so destroyed first, while the settings and colours it was given still
    // exist.
    OwnedWnd<CVQWndRealChartList> list = MakeWnd<CVQWndRealChartList>();
};

TEST_F(TradeLists, FollowsNewTradesOnlyFromTheLastLine)
{
    Tick(10.01, 150, TimeWord::Buy);
    Tick(10.01, 0, 0);
    Tick(9.99, 1500, TimeWord::Sell);
    Show(TradeListKind::Trades);
    EXPECT_EQ(list->GetItemText(0, 1), "9:30:00");
    EXPECT_EQ(list->GetItemText(1, 1), ":06");
    EXPECT_EQ(list->GetItemText(0, 3), "1.50");
    EXPECT_EQ(list->GetItemText(1, 3), "15");

    Tick(10, 100, 0);
    Show(TradeListKind::Trades);
    EXPECT_EQ(list->GetCursorLine(), 2);
    // Away from the last line the cursor has to stay put when the next trade arrives.
    list->SetCursorLine(0);
    Tick(10, 100, 0);
    Show(TradeListKind::Trades);
    EXPECT_EQ(list->GetCursorLine(), 0);
}

TEST_F(TradeLists, HongKongSharesDropATrailingZeroAndCountThousandsOfShares)
{
    quote.market = "HK";
    quote.decimals = 3;
    quote.lotSize = 500;
    Tick(12.34, 12345, TimeWord::Buy);
    Tick(12.345, 800, TimeWord::Sell);
    Show(TradeListKind::Trades);
    EXPECT_EQ(list->GetItemText(0, 2), "12.34");
    EXPECT_EQ(list->GetItemText(1, 2), "12.345");
    // Shares, not lots, and no side mark.
    EXPECT_EQ(list->GetItemText(0, 3), "12K");
    EXPECT_EQ(list->GetItemText(1, 3), "800");
}

TEST_F(TradeLists, EachDefinitionPicksItsBigTrades)
{
    BaseData_HZ finance;
    finance.item(Field::CirculatingShares) = 5000;
    quote.finance = &finance;
    for (int volume : {100, 100, 6000, 50000, 100})
        Tick(10, volume, TimeWord::Buy);
    // The five trades average 56300 / 5 = 11260 shares, and only 50000 exceeds that. By volume,
    // 500 lots of 100 are exactly 50000 shares, so the limit itself counts. By amount, even 10 *
    // 50000 = 500000 stays below 50, so that limit is in a larger unit.
    const std::pair<BigTradeDefinition, int> cases[] = {
        {{.kind = BigTradeDefinition::ByAverage}, 1},
        {{.kind = BigTradeDefinition::ByTurnover}, 2},
        {{.kind = BigTradeDefinition::ByVolume, .lots = 500}, 1},
        {{.kind = BigTradeDefinition::ByAmount, .amount = 50}, 0},
    };
    Show(TradeListKind::BigTrades);
    for (const auto& [definition, count] : cases) {
        set.bigTrade = definition;
        // Picks the trades again from the ticks already shown; changing the definition alone does
        // not.
        list->CalcCJTick();
        EXPECT_EQ(list->GetLineCount(), count) << int{definition.kind};
    }
}

TEST_F(TradeLists, LevelsAreSortedAndHoldMoreThan32Bits)
{
    // A tick without a price must not open a level. The later one at 10.07 has a price but no
    // volume and does, which makes three levels.
    Tick(0, 0, 0);
    for (int i = 0; i < 3; ++i)
        Tick(10.05, 2'000'000'000, TimeWord::Buy);
    Tick(10.07, 0, 0);
    Tick(9.98, 400, 0);
    Show(TradeListKind::PriceVolume);
    ASSERT_EQ(list->GetLineCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 1), "9.98");
    EXPECT_EQ(list->GetItemText(0, 7), "50.00");
    // Three times 2,000,000,000 is 6,000,000,000 shares, beyond 32 bits, and is shown as
    // 60,000,000 lots of 100.
    EXPECT_EQ(list->GetItemText(1, 2), "60000000");
    EXPECT_EQ(list->GetCursorLine(), 0);
}

TEST_F(TradeLists, FuturesShowTheChangeOfOpenInterest)
{
    quote.type = SecurityType::IndexFuture;
    quote.lotSize = 1;
    quote[Field::PreviousOpenInterest] = 1000;
    const std::pair<int, int> trades[] = {{30, 1010}, {30, 980}};
    for (const auto& [volume, interest] : trades) {
        Tick(10, volume, TimeWord::Buy);
        // Set after Tick, which copies the previous tick together with its open interest.
        ticks.back().book.openInterest = interest;
    }
    list->SetListItemFlags(TradeListItem::Default | TradeListItem::Exchange);
    Show(TradeListKind::Trades);
    for (const char* head : {"仓差", "开仓", "平仓", "换仓", "性质"})
        EXPECT_TRUE(Shows(*list, head)) << head;
    EXPECT_FALSE(Shows(*list, "笔数"));
    ASSERT_EQ(list->GetLineCount(), 2);
    // The first change is taken against the previous day, 1010 - 1000 = 10, the second against the
    // tick before, 980 - 1010 = -30.
    EXPECT_EQ(std::tuple(list->GetItemText(0, 4), list->GetItemText(0, 8)), std::tuple("10", "多开"));
    EXPECT_EQ(std::tuple(list->GetItemText(1, 4), list->GetItemText(1, 8)), std::tuple("-30", "双平"));
}

TEST(FuturesVolume, SplitsByTheChangeOfOpenInterest)
{
    // Columns are change, open, close and exchange. In each case open minus close equals the
    // change and the three parts add up to 30, as in 15 - 5 = 10 and 15 + 5 + 10 = 30.
    const std::array<int, 4> cases[] = {{10, 15, 5, 10}, {30, 30, 0, 0}, {-30, 0, 30, 0}, {-10, 5, 15, 10}};
    for (const auto& [change, open, close, exchange] : cases) {
        const VolumeParts parts = SplitTickVolume3(change, 30);
        EXPECT_EQ(std::tie(parts.open, parts.close, parts.exchange), std::tie(open, close, exchange));
    }
}

}  // namespace
}  // namespace tt::charts
