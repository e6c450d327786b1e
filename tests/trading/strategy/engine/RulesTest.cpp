/*
 * Checks the strategy engine's rules one by one, with literal inputs and literal results, so no
 * window, server or broker takes part. Two small builders put together the XML for the test that
 * reads a strategy, and that test hands the parsed content on to the leg maker. The fee and date
 * tests work from numbers that can be recomputed by hand.
 */
#include "trading/strategy/engine/Rules.h"

#include "trading/strategy/engine/api/StrategyPositionBook.h"

#include <gtest/gtest.h>

#include <set>

namespace tt::strategy {
namespace {

TEST(StrategyRules, TradeKindsGoBothWays)
{
    // A credit of 0 is the number zero and marks a plain order, while '0' is a character and marks
    // a financed buy. Writing one for the other turns a plain buy into a margin order.
    struct Case {
        std::string_view text;
        char side, credit;
        int function;
    };
    for (const auto& c :
         {Case{"直接买入", 'B', 0, 1010}, Case{"直接卖出", 'S', 0, 1010}, Case{"融资买入", 'B', '0', 1050},
          Case{"融券卖出", 'S', '1', 1050}, Case{"买券还券", 'B', '2', 1050}}) {
        const auto kind = GetTradeKindByText(c.text);
        ASSERT_TRUE(kind) << c.text;
        EXPECT_EQ(kind->side, c.side);
        EXPECT_EQ(kind->creditKind, c.credit);
        EXPECT_EQ(kind->function, c.function);
        int function = 0;
        EXPECT_EQ(GetTradeKindText(c.side, c.credit, &function), c.text);
        EXPECT_EQ(function, c.function);
    }
    EXPECT_FALSE(GetTradeKindByText("市价"));
    // An unknown side gives empty text and must not write the out parameter; 7 would show such a
    // write.
    int untouched = 7;
    EXPECT_EQ(GetTradeKindText('X', 0, &untouched), "");
    EXPECT_EQ(untouched, 7);
}

TEST(StrategyRules, NumberTexts)
{
    EXPECT_TRUE(IsNumberText("1.5", false));
    EXPECT_FALSE(IsNumberText("1.5", true));
    // Empty text passes as a number, so this check alone does not tell that something was typed.
    EXPECT_TRUE(IsNumberText("", true));
    EXPECT_FALSE(IsNumberText("1e5", false));
}

TEST(StrategyRules, BackoffDoublesToAMinuteAndStopsAfterARefusal)
{
    ReconnectBackoff backoff;
    std::vector<long> waits;
    for (int i = 0; i < 9; ++i)
        waits.push_back(static_cast<long>(backoff.Failed().count()));
    // The wait doubles from 1000 to 32000; the next would be 64000 and is held at 60000, however
    // many failures follow.
    EXPECT_EQ(waits, (std::vector<long>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000}));
    backoff.Refused();
    EXPECT_TRUE(backoff.IsRefused());
    // Reset clears both the refusal and the doubling: after nine failures the next wait is 1000
    // again.
    backoff.Reset();
    EXPECT_FALSE(backoff.IsRefused());
    EXPECT_EQ(backoff.Failed().count(), 1000);
}

TEST(StrategyRules, IdsMadeInOneSecondDiffer)
{
    std::set<std::int64_t> taken;
    // Each id joins the set before the next is made, so the second call finds ...05 taken and
    // moves to ...06, and the third passes over two.
    for (int i = 0; i < 3; ++i)
        taken.insert(MakeUniqueId(20240315093005, [&](std::int64_t id) { return taken.contains(id); }));
    EXPECT_EQ(taken, (std::set<std::int64_t>{20240315093005, 20240315093006, 20240315093007}));
    // The tags of one number differ only in their last digit, 0 for opening and 1 for closing.
    EXPECT_EQ(MakeOrderTag(12, TL_OPENING), "001120");
    EXPECT_EQ(MakeOrderTag(12, TL_CLOSING), "001121");
}

TEST(StrategyRules, OwnStrategyLines)
{
    // Blanks at both ends are dropped, and market and side come out in capitals.
    const auto leg = ParseOwnStrategyLine("  600000.sh 0.5 b\t");
    ASSERT_TRUE(leg);
    EXPECT_EQ(leg->code, "600000");
    EXPECT_EQ(leg->market, "SH");
    EXPECT_DOUBLE_EQ(leg->proportion, 0.5);
    EXPECT_EQ(leg->side, 'B');

    // Without further fields the proportion is 1 and the side is a buy.
    const auto bare = ParseOwnStrategyLine("000001.sz");
    ASSERT_TRUE(bare);
    EXPECT_DOUBLE_EQ(bare->proportion, 1);
    EXPECT_EQ(bare->side, 'B');
    EXPECT_EQ(ParseOwnStrategyLine("000001.sz   1   s")->side, 'S');
    EXPECT_FALSE(ParseOwnStrategyLine("// a comment"));
    EXPECT_FALSE(ParseOwnStrategyLine("   "));
}

TEST(StrategyRules, ProportionsOfZeroAreNotDivided)
{
    // The caller passes the sum. Dividing 0 by a sum of 0 would give NaN, which equals nothing,
    // not even itself.
    StrategyLegs legs;
    legs.longLegs.resize(2);
    NormaliseProportions(legs, 0);
    for (const auto& leg : legs.longLegs)
        EXPECT_EQ(+leg.proportion, 0);  // not NaN

    legs.longLegs[0].proportion = 1;
    legs.longLegs[1].proportion = 3;
    NormaliseProportions(legs, 4);
    EXPECT_DOUBLE_EQ(legs.longLegs[0].proportion, 0.25);
    EXPECT_DOUBLE_EQ(legs.longLegs[1].proportion, 0.75);
}

// An omitted short list is still written, as an empty element.
std::string Content(std::string_view longStocks, std::string_view shortStocks = "")
{
    return std::string("<tradeinfo><base><b:file_type>strategy</b:file_type></base><ext><e:desc>说明</e:desc>") +
           "<e:stock_list type=\"long\">" + std::string(longStocks) + "</e:stock_list><e:stock_list type=\"short\">" +
           std::string(shortStocks) + "</e:stock_list></ext></tradeinfo>";
}

std::string Stock(std::string_view code, std::string_view proportion)
{
    return "<e:stock><e:name>x</e:name><e:code>" + std::string(code) + "</e:code><e:capital_proportion>" +
           std::string(proportion) + "</e:capital_proportion></e:stock>";
}

TEST(StrategyRules, ContentLegsAreKnownCodesWithTheirShares)
{
    // Plays the table of securities: no value means an unknown code, here only 999999.
    const SecurityLookup lookup = [](std::string_view code,
                                     std::string_view market) -> std::optional<std::pair<std::string, std::string>> {
        if (code == "999999")
            return std::nullopt;
        return std::pair{std::string("名") + std::string(code), std::string(market)};
    };
    struct Case {
        std::string xml;
        std::vector<double> longShares, shortShares;
    };
    // Proportions that add up to 100 are divided by it, so 30 and 70 become 0.3 and 0.7. 0.4 and
    // 0.5 stay as written.
    const Case cases[] = {
        {Content(Stock("600000.sh", "30") + Stock("000001.sz", "70")), {0.3, 0.7}, {}},
        {Content(Stock("600000.sh", "0.4"), Stock("000001.sz", "0.5")), {0.4}, {0.5}},
        // The unknown code is dropped, but its proportion still counts in the sum.
        {Content(Stock("600000.sh", "30") + Stock("999999.sh", "70")), {0.3}, {}},
    };
    for (const auto& c : cases) {
        const auto content = ReadStrategyContent(c.xml);
        ASSERT_TRUE(content);
        EXPECT_EQ(content->fileType, "strategy");
        const auto legs = MakeContentLegs(*content, lookup);
        std::vector<double> longShares, shortShares;
        for (const auto& leg : legs.longLegs)
            longShares.push_back(+leg.proportion);
        for (const auto& leg : legs.shortLegs)
            shortShares.push_back(+leg.proportion);
        EXPECT_EQ(longShares, c.longShares) << c.xml;
        EXPECT_EQ(shortShares, c.shortShares) << c.xml;
        EXPECT_EQ(legs.longLegs.front().description, "说明");
        EXPECT_EQ(legs.longLegs.front().market, "SH");
    }
    EXPECT_FALSE(ReadStrategyContent("<tradeinfo><ext>"));
    EXPECT_FALSE(ReadStrategyContent("not xml"));
}

TEST(StrategyRules, InterestCountsCalendarDays)
{
    // Dates are numbers of the form yyyymmdd, so plain subtraction would give 70 here instead of
    // 1.
    EXPECT_EQ(CalendarDaysBetween(20240131, 20240201), 1);
    EXPECT_EQ(CalendarDaysBetween(20231231, 20240101), 1);
    EXPECT_EQ(CalendarDaysBetween(20240101, 20240101), 0);

    FEERATEALLDATA rates;
    rates.shanghaiCredit.financingInterest = 36.5;  // percent a year: 0.1 % a day
    STRATEGYTLLEG leg;
    leg.market = "SH";
    leg.side = SIDE_BUY;
    leg.creditKind = CREDIT_FINANCING_BUY;
    leg.targetQty = leg.openedQty = 1000;
    leg.openAmount = 10000;
    leg.openDate = 20240131;
    // 10000 financed at 0.1 % for one day is 10; seventy days would give 700.
    EXPECT_NEAR(CalcLegFee(leg, 10, TL_CLOSING, 20240201, rates), 10, 1e-4);  // one day, not seventy
}

TEST(StrategyRules, FeesHaveTwiceTheMinimum)
{
    FEERATEALLDATA rates;
    rates.shanghaiCredit.buyRate = 3;
    rates.shanghaiCredit.sellRate = 1;
    rates.shanghaiCredit.minimumFee = 5;
    STRATEGYTLLEG leg;
    leg.market = "SH";
    leg.side = SIDE_BUY;
    leg.targetQty = leg.openedQty = 1000;
    // The amount is 1000 × 10 = 10000. Rates of 3 and 1 in ten thousand give 3 and 1, each raised
    // to the minimum of 5, so 10 together. With a minimum of 1 they stay 3 + 1 = 4.
    EXPECT_DOUBLE_EQ(CalcLegFee(leg, 10, TL_OPENING, 20240201, rates), 10);
    rates.shanghaiCredit.minimumFee = 1;
    EXPECT_DOUBLE_EQ(CalcLegFee(leg, 10, TL_OPENING, 20240201, rates), 4);
    leg.market = "HK";
    EXPECT_EQ(CalcLegFee(leg, 10, TL_OPENING, 20240201, rates), 0);
}

TEST(StrategyRules, Progress)
{
    STRATEGYTLHEAD head;
    head.longCount = 3;
    head.shortCount = 2;
    head.openedLegs = 2;
    // 2 of 3 + 2 legs are 40 %. While closing, closedLegs counts instead, 3 of 5, though
    // openedLegs is still 2.
    EXPECT_EQ(FormatTLProgress(head), "正在开仓(40.00%)");
    head.phase = TL_CLOSING;
    head.closedLegs = 3;
    EXPECT_EQ(FormatTLProgress(head), "正在平仓(60.00%)");
    head.phase = TL_CLOSED;
    EXPECT_EQ(FormatTLProgress(head), "平仓完成");
}

}  // namespace
}  // namespace tt::strategy
