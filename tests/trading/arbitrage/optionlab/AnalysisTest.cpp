#include "trading/arbitrage/optionlab/KLineReceiver.h"
#include "trading/arbitrage/optionlab/OptionLabView.h"
#include "trading/arbitrage/optionlab/Payoff.h"
#include "trading/arbitrage/optionlab/api/OptionLab.h"
#include "trading/arbitrage/optionlab/api/Pricing.h"

#include "frameworkapi/framework/Plugin.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

extern "C" std::uint32_t InitilizeResource_DLL();

namespace tt::optionlab {
namespace {

StrategyLeg Leg(char callOrPut, char direction, int strike, int price)
{
    StrategyLeg leg;
    leg.callOrPut = callOrPut;
    leg.direction = direction;
    leg.strike = strike;
    leg.priceMark = price;
    leg.quantity = 1;
    return leg;
}

TEST(Payoff, RangeAndCurveFollowTheLegs)
{
    // No legs: a flat zero line over 0.85 U to 1.15 U.
    const PayoffCurve flat = SamplePayoff(OptionStrategy{}, 2.0, 100);
    EXPECT_NEAR(flat.span.lo, 1.7, 1e-9);
    EXPECT_NEAR(flat.span.hi, 2.3, 1e-9);
    EXPECT_NEAR(flat.top, 0.6, 1e-9);
    EXPECT_NEAR(flat.bottom, -0.61, 1e-9);
    EXPECT_TRUE(flat.breakEvens.empty());
    // Narrow and wide plots.
    EXPECT_EQ(SamplePayoff(OptionStrategy{}, 2.0, 30).values.size(), 66u);
    EXPECT_EQ(SamplePayoff(OptionStrategy{}, 2.0, 900).values.size(), 206u);

    // A long call breaks even at strike + premium, once.
    OptionStrategy call{};
    call.legCount = 1;
    call.legs[0] = Leg('C', 'B', 25000, 1000);
    const PayoffCurve longCall = SamplePayoff(call, 2.5, 150);
    EXPECT_NEAR(longCall.values.front(), -0.1, 1e-9);
    ASSERT_EQ(longCall.breakEvens.size(), 1u);
    EXPECT_NEAR(longCall.breakEvens[0], 2.6, 1e-9);
    // Two legs of one strike widen the range by 15 % of it.
    OptionStrategy straddle{};
    straddle.legCount = 2;
    straddle.legs[0] = Leg('C', 'B', 25000, 800);
    straddle.legs[1] = Leg('P', 'B', 25000, 700);
    const PriceSpan span = PriceRange(straddle, 2.5);
    EXPECT_LE(span.lo, 2.5 - 0.375 + 1e-9);
    EXPECT_GE(span.hi, 2.5 + 0.375 - 1e-9);
    EXPECT_EQ(SamplePayoff(straddle, 2.5, 150).breakEvens.size(), 2u);
    // Reversed, a sold straddle gains what the bought one loses.
    straddle.legs[0].direction = straddle.legs[1].direction = 'S';
    EXPECT_NEAR(PayoffAt(straddle, 2.5), 0.15, 1e-9);
}

TEST(Payoff, ALegsPriceMarkIsItsOptionsLastPriceElseItsPreviousClose)
{
    stock_hq option;
    // Neither 1.005 nor 0.0003 yuan is exact in binary: each stands a hair below its ten-thousandths.
    option[Field::PreviousClose] = PriceValue(10050);
    EXPECT_EQ(PriceMarkOf(option), 10050) << "before the first trade";
    for (const int last : {3, 10060}) {
        option[Field::Last] = PriceValue(last);
        EXPECT_EQ(PriceMarkOf(option), last);
    }
}

TEST(Payoff, TakesAStrategyThatLiesPackedInALargerRecord)
{
#pragma pack(push, 1)
    struct Saved {
        char kind;
        OptionStrategy strategy;
    };
#pragma pack(pop)
    // The strategy's numbers lie at odd addresses, where no reference may bind to them.
    alignas(8) Saved saved{};
    saved.strategy.legCount = 2;
    saved.strategy.legs[0] = Leg('C', 'B', 25000, 800);
    saved.strategy.legs[1] = Leg('C', 'S', 30000, 300);
    const PriceSpan span = PriceRange(saved.strategy, 2.7);
    EXPECT_LE(span.lo, 2.5);
    EXPECT_GE(span.hi, 3.0);
}

TEST(ExpectedPrice, TheSliderSpansSevenToThirteenTenthsOfThePrice)
{
    ExpectedPriceSlider slider;
    slider.SetRange(2.5);
    EXPECT_NEAR(slider.ExpectedPrice(2.5), 2.5, 1e-6);
    EXPECT_NEAR(slider.ExpectedRise(2.5), 0, 1e-6);
    slider.value = slider.minimum;
    EXPECT_NEAR(slider.ExpectedPrice(2.5), 1.75, 1e-6);
    EXPECT_NEAR(slider.ExpectedRise(2.5), -30, 1e-6);
    slider.value = slider.maximum;
    EXPECT_NEAR(slider.ExpectedPrice(2.5), 3.25, 1e-6);
    // Without a price or a close the slider spans 0.7 to 1.3.
    EXPECT_EQ(SliderBasePrice(stock_hq{}), 1.0);
}

TEST(KLineQueue, OneRequestAtATimeAndFailedOnesLater)
{
    KLineQueue queue;
    const std::vector<KLineQueue::Key> three{{"510050", "SH"}, {"510300", "SH"}, {"510500", "SH"}};
    EXPECT_EQ(queue.Next(three, 0), three[0]);
    EXPECT_EQ(queue.Next(three, 0), std::nullopt) << "one request at a time";
    // A failed request lets the next one go, and is asked again after the others.
    queue.Failed(three[0], 0);
    EXPECT_EQ(queue.Next(three, 0), three[1]);
    queue.Received(three[1]);
    EXPECT_EQ(queue.Next(three, 0), three[2]);
    queue.Abandoned(1000);
    EXPECT_EQ(queue.Next(three, 1000), std::nullopt) << "both failed ones wait";
    EXPECT_EQ(queue.Next(three, KLineQueue::kRetryAfter), three[0]);
    queue.Received(three[0]);
    EXPECT_EQ(queue.Next(three, 2 * KLineQueue::kRetryAfter), three[2]);
    queue.Received(three[2]);
    EXPECT_EQ(queue.Next(three, 3 * KLineQueue::kRetryAfter), std::nullopt) << "each is received once";
    EXPECT_TRUE(queue.HasReceived(three[1]));
}

class Analysis : public test::UiTest {
protected:
    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}, .marketOptions = "--stocks 200 --level 1"}};
};

TEST_F(Analysis, OpensOnBullSpreadsOf510050AndFollowsTheChosenStrategy)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("510050", "SH").has_value(); }));
    ASSERT_EQ(InitilizeResource_DLL(), kPluginHandshake);
    GetResourceData(kOptionLabResource, OPTIONLAB_OPEN_KIND, 2);
    auto* view = dynamic_cast<CVQView_OptionLab*>(FindVQView(kOptionLabViewId));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !view->List().RowsNow().empty(); }, 20000));
    EXPECT_EQ(view->Bar().Underlying()->code, "510050");
    EXPECT_EQ(view->Bar().KindChoice(), 3);
    const std::vector<OptionStrategy> rows = view->List().RowsNow();
    for (const OptionStrategy& row : rows) {
        EXPECT_EQ(+row.kind, kBullCallSpread);
        EXPECT_EQ(+row.legCount, 2);
        EXPECT_NE(row.description.view().find('@'), std::string_view::npos) << row.description.view();
    }
    EXPECT_TRUE(std::ranges::any_of(rows, [](const OptionStrategy& row) { return row.margin > 0; }));
    EXPECT_TRUE(Shows(view->List(), "牛市价差"));
    EXPECT_TRUE(Shows(view->List(), "510050-期权组合策略分析") || Shows(view->List(), "50ETF-期权组合策略分析"));

    // The expected price at the slider's left end is 0.7 of the price that the view opened on (the slider spans 0.6
    // of it); the live price may have moved since.
    const double P = view->List().Slider().maximum / 0.6 / 1000;
    view->List().SetSliderValue(view->List().Slider().minimum);
    EXPECT_NEAR(view->List().ExpectedPrice(), 0.7 * P, 1e-4);
    EXPECT_TRUE(Shows(view->List(), "-30.00%"));
    // The refresh thread recalculates the rows at that price.
    const int passes = view->List().PassesDone();
    ASSERT_TRUE(WaitUntil([&] { return view->List().PassesDone() > passes + 1; }));

    // Choosing a row shows its legs with the underlying's volatility, and its payoff.
    view->SelectStrategy(0);
    // At 1600 pixels the leg list shows all its columns beside the payoff chart.
    view->MoveWindow({0, 0, 1600, 840});
    Pump();
    const auto last = FindText(view->Legs(), "合约单位"), first = FindText(view->Legs(), "品种代码");
    ASSERT_TRUE(last && first);
    EXPECT_EQ(last->rect.Width(), first->rect.Width()) << "the last title is whole";
    EXPECT_EQ(+view->Legs().Strategy().legCount, 2);
    EXPECT_EQ(view->Chart().Strategy().legs[0].direction, 'B');
    EXPECT_TRUE(Shows(view->Legs(), "BDL: "));
    Pump();
    EXPECT_FALSE(view->Chart().Curve().values.empty());
    // Under the chart, the axis's caption clears the prices, however narrow the chart is.
    for (const int width : {1600, 1280, 1000}) {
        view->MoveWindow({0, 0, width, 840});
        Pump();
        const auto drawn = Texts(view->Chart());
        for (const auto& caption : drawn | std::views::filter([](const auto& text) { return text.text == "价格"; }))
            for (const auto& other : drawn)
                if (&other != &caption) {
                    EXPECT_FALSE(caption.rect.Intersects(other.rect))
                        << "价格 over " << other.text << " in " << width << " pixels";
                }
    }
    // The first button swaps the directions, and the chart follows.
    view->Legs().ReverseLegs();
    EXPECT_EQ(view->Legs().Strategy().legs[0].direction, 'S');
    EXPECT_EQ(view->Chart().Strategy().legs[0].direction, 'S');
    EXPECT_EQ(view->Chart().Strategy().legs[1].direction, 'B');
    // The second hands it to the option arbitrage, which is not loaded.
    view->Legs().SendToArbitrage();
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "策略模块未加载,请确认是否有权限.");

    // Every kind at once starts with the long calls; the legs and the payoff follow the cursor's row, which is one now.
    view->List().SetCursorLine(0);
    Pump();
    ASSERT_EQ(+view->Legs().Strategy().kind, kBullCallSpread);
    view->OpenKind(0);
    ASSERT_FALSE(view->Table().empty());
    EXPECT_EQ(+view->Table().front().kind, kLongCall);
    EXPECT_GT(view->Table().size(), rows.size());
    EXPECT_EQ(+view->Legs().Strategy().kind, kLongCall);
    EXPECT_EQ(+view->Legs().Strategy().legCount, 1);
    EXPECT_EQ(+view->Chart().Strategy().kind, kLongCall);
}

TEST_F(Analysis, DownloadsTheDayBarsOfEachUnderlyingOnce)
{
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("510300", "SH").has_value(); }));
    OwnedWnd<CDialogKLineRecv> receiver = MakeWnd<CDialogKLineRecv>();
    receiver->CreateMessageWindow();
    for (const std::string_view code : {"510050", "510300"})
        ASSERT_TRUE(WaitUntil([&] { return receiver->Queue().HasReceived({std::string(code), "SH"}); }, 30000)) << code;
    for (const std::string_view code : {"510050", "510300"}) {
        EXPECT_GE(ReadDailyCloses(code, "SH", 60).size(), 60u) << code;
        EXPECT_GT(HistoricalVolatility(code, "SH").value_or(0), 0) << code;
    }
}

}  // namespace
}  // namespace tt::optionlab
