/*
 * Drives the mini quote box and the two mini charts against made-up quotes, and checks what they
 * paint, what a click reports and which days they ask the service for. The fixture stands in for
 * the quote service: its handlers serve minutes from a map and write down requests and releases.
 * PickedPrices is the owner window that receives the picks. A test creates a window, binds a
 * security to it, pumps so that it paints, and then looks at texts, pixels or recorded calls.
 */
#include "frameworkapi/miniquote/MiniCompareMap.h"
#include "frameworkapi/miniquote/MiniMap.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "support/trading/PaperTrading.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>

namespace tt {
namespace {

/// What the owner of a mini quote window was told.
class PickedPrices : public CWnd {
public:
    // The window is made at once, because tests pass its handle to the boxes and charts as the
    // receiver of picks.
    PickedPrices() { CreateMessageWindow(); }

    struct Pick {
        std::string code;
        int field;
        double price;
    };
    std::vector<Pick> picks;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_QUOTE_PRICE_PICKED)
            return 0;
        // The message carries the address of the quote in wParam and the field number in lParam.
        // Code and price are copied out here, so a recorded pick does not depend on that quote
        // afterwards.
        const auto& quote = *reinterpret_cast<const stock_hq*>(wParam);
        picks.push_back(
            {std::string(quote.code.view()), static_cast<int>(lParam), quote.price(static_cast<int>(lParam))});
        return 1;
    }
};

class MiniQuoteTest : public test::UiTest {
protected:
    MiniQuoteTest()
    {
        quotes.Add("SH", "000300", "沪深300", SecurityType::Index, 3480);
        // Later checks rest on these values: the last prices 3512 and 3490 give the compare chart
        // its difference of 22.00, and the futures look shows 81234 and 3488.0.
        quotes.Edit("IF2603", [](stock_hq& quote) {
            quote[Field::Last] = 3512;
            quote[Field::OpenInterest] = 81234;
            quote[Field::PreviousClose] = 3488;
        });
        quotes.Edit("000300", [](stock_hq& quote) { quote[Field::Last] = 3490; });
        quotes.service.handlers.insert(
            quotes::ReadMinuteMap.Serve([this](StockPosition position, int, VQONEMINUTEMAP_DATA& map) {
                // A security without minutes is answered with false, and the map is left as it
                // came. Otherwise the rows are rebuilt in full at each read, so minutes added
                // later appear at the next one.
                const auto found = minutes.find(position);
                if (found == minutes.end())
                    return false;
                map.rowsPerDay = 240;
                map.rows.clear();
                for (std::size_t minute = 0; minute < found->second.size(); ++minute)
                    map.rows.push_back({.minute = 570 + static_cast<int>(minute),
                                        .price = found->second[minute],
                                        .average = found->second[minute]});
                return true;
            }));
        quotes.service.handlers.insert(quotes::RequestTodayTicks.Serve(
            [this](HWND window, quotes::RequestId previous, const VQStockCode_Packet& code, bool) {
                // Each request is recorded, also a repeated one. A caller that brings an earlier
                // id gets it back; a new one gets the count so far, so the first id is 1.
                asked.push_back({window, std::string(code.code.view())});
                return previous >= 0 ? previous : static_cast<quotes::RequestId>(asked.size());
            }));
        quotes.service.handlers.insert(
            quotes::QueueRelease.Serve([this](HWND, quotes::RequestId request) { released.push_back(request); }));
    }

    /// Gives a security a rising morning of `count` minutes.
    void Rising(std::string_view code, float from, float step, int count)
    {
        // Prices are appended, so a second call for the same code continues its day: 60 minutes
        // from 20.00 by 0.01 end at 20.59, and a call from 20.60 goes on from there.
        std::vector<float>& prices = minutes[QuoteOf(code).position];
        for (int minute = 0; minute < count; ++minute)
            prices.push_back(from + step * static_cast<float>(minute));
    }

    static stock_hq QuoteOf(std::string_view code)
    {
        // The market follows from the code: IF goes to CF, 000001 to SZ and the rest to SH, which
        // makes 000300 an SH index. The result is dereferenced unchecked, so the code must be
        // among the test quotes.
        return *quotes::GetQuoteByCode(code, code.starts_with("IF") ? "CF" : code.starts_with("000001") ? "SZ" : "SH");
    }

    struct Asked {
        HWND window;
        std::string code;
        bool operator==(const Asked&) const = default;
    };

    test::TestQuotes quotes;
    std::map<StockPosition, std::vector<float>> minutes;
    std::vector<Asked> asked;  ///< the days asked for, by whom
    std::vector<quotes::RequestId> released;
    PickedPrices owner;
};

TEST_F(MiniQuoteTest, APickedPriceNamesItsFieldInEachMode)
{
    // Marks captions whose cell must not report a price, such as the open interest, which is an
    // amount.
    constexpr int kNothing = -1;
    const struct {
        int mode;
        std::string_view code, caption;
        int field;
    } cases[] = {
        {MiniBookMode::Stock, "600000", "卖一", AskPriceField(0)},
        {MiniBookMode::Stock, "600000", "买五", BidPriceField(4)},
        {MiniBookMode::Stock, "600000", "涨停", Field::UpperLimit},
        {MiniBookMode::Stock, "600000", "跌停", Field::LowerLimit},
        {MiniBookMode::Futures, "IF2603", "最新", Field::Last},
        {MiniBookMode::Futures, "IF2603", "持仓", kNothing},
        {MiniBookMode::Futures, "IF2603", "昨结", kNothing},
    };
    for (const auto& pick : cases) {
        CVQWnd_MiniBSHQ box;
        box.Create("报价", &Host(), 1301, {0, 0, 180, 202});
        box.SetShowMode(pick.mode);
        // The window and message given here are where the box sends its picks.
        box.SetStockCode(pick.code, QuoteOf(pick.code).market, owner.GetSafeHwnd(), WM_QUOTE_PRICE_PICKED);
        box.Show();
        Pump();
        // The owner outlives the boxes of the loop, so the picks of the case before must go first.
        owner.picks.clear();
        const auto caption = FindText(box, pick.caption);
        ASSERT_TRUE(caption) << pick.caption;
        // The price sits at the right of its caption's cell.
        Click(box, {caption->rect.right + 30, caption->rect.CenterPoint().y});
        if (pick.field == kNothing) {
            EXPECT_TRUE(owner.picks.empty()) << pick.caption;
            continue;
        }
        ASSERT_EQ(owner.picks.size(), 1u) << pick.caption;
        EXPECT_EQ(owner.picks[0].field, pick.field) << pick.caption;
        EXPECT_EQ(owner.picks[0].price, QuoteOf(pick.code).price(pick.field)) << pick.caption;
    }
}

TEST_F(MiniQuoteTest, OnlyTheFuturesLookShowsOpenInterest)
{
    CVQWnd_MiniBSHQ box;
    box.Create("报价", &Host(), 2208, {0, 0, 180, 202});
    box.SetStockCode("IF2603", "CF", owner.GetSafeHwnd(), WM_QUOTE_PRICE_PICKED);
    box.Show();
    Pump();
    // No mode has been set yet, so this is the look that a box starts with.
    EXPECT_FALSE(Shows(box, "持仓"));
    EXPECT_TRUE(Shows(box, "涨停"));
    box.SetShowMode(MiniBookMode::Futures);
    Pump();
    EXPECT_TRUE(Shows(box, "81234"));
    EXPECT_TRUE(Shows(box, "3488.0"));
    // Every row still fits: the captions do not overlap.
    const auto last = FindText(box, "最新"), upper = FindText(box, "涨停"), interest = FindText(box, "持仓");
    // All three must be found before their rectangles are read below.
    ASSERT_TRUE(last && upper && interest);
    // Neighbouring rows may share one line of pixels, hence the 1.
    EXPECT_LE(last->rect.bottom, upper->rect.top + 1);
    EXPECT_LE(upper->rect.bottom, interest->rect.top + 1);
    EXPECT_LE(interest->rect.bottom, box.GetClientRect().bottom);
}

TEST_F(MiniQuoteTest, TheThreeColoursPaintBandFrameAndBackground)
{
    constexpr COLORREF kBand = 16638155, kFrame = 0xA48080, kBackground = 0xF3EEDB;
    CVQWnd_MiniBSHQ box;
    box.Create("报价", &Host(), 10655, {0, 0, 180, 202});
    box.SetPenColor(kBand, kFrame, kBackground);
    box.SetStockCode("600000", "SH", owner.GetSafeHwnd(), WM_QUOTE_PRICE_PICKED);
    box.Show();
    Pump();
    const CRect last = FindText(box, "最新")->rect;
    const CRect ask = FindText(box, "卖五")->rect;
    // The point is half way across the box, which is 180 wide, and level with the caption, so it
    // should meet the colour of that row. The frame is probed at the left edge, x 0.
    EXPECT_EQ(Pixel(box, {90, last.CenterPoint().y}), kBand);
    EXPECT_EQ(Pixel(box, {90, ask.CenterPoint().y}), kBackground);
    EXPECT_EQ(Pixel(box, {0, 100}), kFrame);
}

TEST_F(MiniQuoteTest, TheMiniChartDrawsTheDayAndAClickPicksTheLastPrice)
{
    Rising("000001", 20.0f, 0.01f, 60);
    CVQWnd_MiniMap chart;
    chart.Create("走势图", &Host(), 1008, {0, 0, 230, 160});
    // The price area gets 180 of the window's 230 pixels, which leaves the rest to the scale.
    chart.SetModeWidth(MiniMapMode::Price, 180);
    chart.Show();
    Pump();
    // Unbound, it is an empty frame and takes no clicks.
    EXPECT_TRUE(Texts(chart).empty());
    Click(chart, {100, 80});
    EXPECT_TRUE(owner.picks.empty());

    chart.SetStockCode("000001", "SZ", owner.GetSafeHwnd(), WM_QUOTE_PRICE_PICKED);
    Pump();
    EXPECT_TRUE(Shows(chart, "000001 平川科技"));
    EXPECT_TRUE(Shows(chart, "20.00"));
    // The day's line lies within the width asked for; the scale beyond it.
    const COLORREF kLine = RGB(0, 0, 160);
    EXPECT_GT(CountPixels(chart, kLine, {0, 16, 182, 160}), 20);
    // Two pixels of tolerance beyond 180 are allowed above; from 183 on, no pixel may have the
    // colour of the line.
    EXPECT_EQ(CountPixels(chart, kLine, {183, 16, 230, 160}), 0);

    Click(chart, {60, 80});
    ASSERT_EQ(owner.picks.size(), 1u);
    EXPECT_EQ(owner.picks[0].field, Field::Last);
    // The pick is the last price of the quote, 20, and not the newest minute of the chart, which
    // is 20.59.
    EXPECT_EQ(owner.picks[0].price, 20);

    // A new minute is drawn on the next refresh.
    const int before = CountPixels(chart, kLine);
    Rising("000001", 20.6f, 0.01f, 30);
    chart.TimerReflash();
    Pump();
    EXPECT_GT(CountPixels(chart, kLine), before);
}

TEST_F(MiniQuoteTest, TheCompareChartShowsTheContractAgainstItsIndex)
{
    Rising("IF2603", 3500, 0.5f, 30);
    Rising("000300", 3480, 0.3f, 30);
    CVQWnd_MiniCompareMap chart;
    chart.Create("", &Host(), 2, {0, 0, 320, 200});
    chart.Show();
    Pump();
    // Without a pair of securities the chart shows no text, although both have minutes.
    EXPECT_TRUE(Texts(chart).empty());

    chart.SetStockCode("IF2603", "CF", "000300", "SH");
    Pump();
    EXPECT_TRUE(Shows(chart, "IF2603/000300"));
    // The contract's last price less that of the index: 3512 - 3490 = 22.
    EXPECT_TRUE(Shows(chart, "基差 22.00"));
    // Each line has its own colour, so counting pixels tells them apart. The third colour is
    // looked for only in the lower part, from y 130 down.
    EXPECT_GT(CountPixels(chart, RGB(0, 0, 160)), 20);
    EXPECT_GT(CountPixels(chart, RGB(230, 150, 0)), 20);
    EXPECT_GT(CountPixels(chart, RGB(160, 0, 160), {0, 130, 320, 200}), 20);
}

TEST_F(MiniQuoteTest, TheChartsAskForTheDaysTheyDrawAndAskAgainOnANewConnection)
{
    // The service keeps the minutes of what was asked for: an index that no other chart shows would stay flat.
    CVQWnd_MiniCompareMap compare;
    compare.Create("", &Host(), 2, {0, 0, 320, 200});
    compare.SetStockCode("IF2603", "CF", "000300", "SH");
    compare.TimerReflash();
    const HWND window = compare.GetSafeHwnd();
    // One request for each security, contract first; the refresh after binding adds none.
    EXPECT_THAT(asked, testing::ElementsAre(Asked{window, "IF2603"}, Asked{window, "000300"}));

    // The notice itself need not ask. The next refresh asks for both days again, which makes four
    // requests, and releases nothing because both are still drawn.
    compare.OnVQProcessor(quotes::FEED_NOTICE_CLOSED, 0);
    compare.TimerReflash();
    EXPECT_EQ(asked.size(), 4U);
    EXPECT_TRUE(released.empty());

    // Another index: the former one's day is let go.
    quotes.Add("SH", "999987", "上证50", SecurityType::Index, 2700);
    // The contract stays the same, so only the index changes: one release, and the newest request
    // is for the new index.
    compare.SetStockCode("IF2603", "CF", "999987", "SH");
    EXPECT_EQ(released.size(), 1U);
    EXPECT_EQ(asked.back(), (Asked{window, "999987"}));

    CVQWnd_MiniMap mini;
    mini.Create("", &Host(), 3, {0, 0, 320, 200});
    // With neither window nor message there is nobody to tell of a pick, yet the chart still asks
    // for its day.
    mini.SetStockCode("000300", "SH", 0, 0);
    EXPECT_EQ(asked.back(), (Asked{mini.GetSafeHwnd(), "000300"}));
}

}  // namespace
}  // namespace tt
