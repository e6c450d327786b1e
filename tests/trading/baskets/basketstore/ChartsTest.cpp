// The charts under the basket list.

#include "chartkernel/api/ChartCommands.h"
#include "support/trading/TradingTest.h"
#include "support/ui/UiTest.h"
#include "trading/baskets/basketstore/view/BasketCharts.h"

namespace tt::baskets {
namespace {

class BasketCharts : public test::UiTest {};

// Both kinds of chart are checked, as each has its own key list.
TEST_F(BasketCharts, OfferNoKeysForNewsOrLinks)
{
    CVQWndZRTKChart history;
    CVQWndZRTRealChart intraday;
    history.Create("历史走势", &Host(), 1, {0, 0, 400, 300});
    intraday.Create("分时走势", &Host(), 2, {400, 0, 800, 300});
    Pump();
    // The casts give the two chart classes one element type, without which the braced list would
    // not compile.
    for (const CWnd* chart : {static_cast<CWnd*>(&history), static_cast<CWnd*>(&intraday)}) {
        const std::vector<KeyDescription> keys = chart->GetKeyDescriptions();
        // An empty list would pass the counts below without proving anything.
        ASSERT_FALSE(keys.empty()) << "the chart's own keys stay";
        for (const UINT command : {chartkernel::ChartCmd::BrowseInfo, chartkernel::ChartCmd::InfoLink})
            EXPECT_EQ(std::ranges::count(keys, command, &KeyDescription::command), 0) << command;
    }
}

class BasketChartQuote : public test::TradingTest {};

TEST_F(BasketChartQuote, IsTheBasketsOwnElseTheReferenceIndexElseABlankOfTheIndex)
{
    // Nothing has been added to the quotes yet, so this has to run before the two Add calls.
    EXPECT_EQ(BasketQuote("SH", "000300").code.view(), kReferenceCode) << "nothing known: a blank of the index";
    EXPECT_EQ(BasketQuote("SH", "000300").price(Field::Last), 0);
    quotes.Add(kReferenceMarket, kReferenceCode, "沪深300", SecurityType::Index, 3800);
    quotes.Add("SH", "900001", "我的组合", SecurityType::Index, 1000);
    // With both quotes present, the basket's own wins over the reference index.
    EXPECT_EQ(BasketQuote("SH", "900001").name.view(), "我的组合");
    EXPECT_EQ(BasketQuote("SH", "900009").name.view(), "沪深300") << "a basket without a quote yet";
    // An empty market and code count as a basket without a quote.
    EXPECT_EQ(BasketQuote({}, {}).name.view(), "沪深300");
}

}  // namespace
}  // namespace tt::baskets
