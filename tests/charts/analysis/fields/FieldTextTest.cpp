/*
 * Checks how a quote's values become cell texts and colours, and the tables behind that. Most
 * tests are lists of cases run through one function, starting from the share that Quote makes. Two
 * parts keep state between calls, and there the order of calls is the test: CellMemory, which
 * decides whether a cell needs drawing and how long it stays highlighted, and RowSource, which
 * tells whether anything a row reads has changed since the last call.
 */
#include "charts/analysis/api/FieldText.h"
#include "charts/analysis/api/FieldCatalogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace tt::charts {
namespace {

using enum ColorClass;
using enum UnitMode;

// The previous close of 10 decides the colours: a price above it is Rise, below it Fall, and equal
// to it Level.
stock_hq Quote(std::uint32_t type = SecurityType::AShare)
{
    stock_hq quote{.type = type, .code = "600000", .market = "SH", .decimals = 2, .lotSize = 100};
    quote[Field::PreviousClose] = 10;
    quote[Field::Volume] = 500;
    return quote;
}

TEST(FieldCatalogue, HoldsBothSetsInTheOrderThatSavedColoursRelyOn)
{
    EXPECT_EQ(GetPriceFieldTable().size(), 491u);
    EXPECT_EQ(GetPriceFieldTable(ListKind::PastDay).size(), 148u);
    // The position itself is checked, not just that the field exists: a field inserted before it
    // would shift every later one and give saved colours to the wrong fields.
    EXPECT_EQ(FindDataItemIndex(Field::Last), 19);
    EXPECT_EQ(FindField(Field::TickChange + 2)->name, "05涨幅");
    EXPECT_EQ(FindField(Field::Premium, ListKind::PastDay)->name, "溢/折价");
    EXPECT_EQ(FindField(Field::TradingDays), nullptr);
}

TEST(FieldText, FollowsEachFieldsRule)
{
    // A case names only what differs from a plain A share in Rise. Fields without a direction,
    // such as Time and Amount, are reported as Rise too. Amounts are counted in units of ten
    // thousand, so 123456789 is 1234.57B or 12345.68亿. Type 126 stores prices with 5000 added, so
    // 5012 is shown as 12.00.
    const struct {
        int id;
        double value;
        std::string_view text;
        ColorClass colorClass = Rise;
        UnitMode unit = Plain;
        std::uint32_t type = SecurityType::AShare;
    } cases[] = {
        {Field::Last, 10.005, "10.01"},
        {Field::Last, 10, "10.00", Level},
        {Field::Average, 9.9994, "9.999", Fall},
        {Field::Open, 0, ""},
        {Field::Open, 0, "-", Rise, Abbreviated},
        {Field::Change, -1234.5, "-1234.50", Fall},
        {Field::Change, 0, "0.00"},
        {Field::ChangePercent, 1.234, "+1.23"},
        {Field::Amount, 123456789, "123456789"},
        {Field::Amount, 123456789, "1234.57B", Rise, Abbreviated},
        {Field::Amount, 123456789, "12345.68亿", Rise, Plain, SecurityType::Index},
        {Field::Volume, 25000, "2.50万", Rise, Plain, SecurityType::Index},
        {Field::Time, 34200, "9:30:00"},
        {Field::Time, 0, "--:--:--"},
        {Field::ExerciseRatio, 0.25, "0.25"},
        {Field::MaturityDate, 20270315, "27-03-15"},
        {Field::High, 5012, "12.00", Rise, Plain, 126},
        // Signs, units and the abbreviated forms of the Hong Kong style.
        {Field::Change, 1.5, "1.50"},
        {Field::Change, 1.5, "+1.50", Rise, Abbreviated},
        {Field::HighChange, 0.5, "+0.5", Rise, Abbreviated},
        {Field::HighChange, -0.25, "-0.25", Fall},
        {Field::InterestChange, -3, "-3", Fall},
        {Field::Premium, -0.5, "-0.50", Fall},
        {Field::Turnover, 0, "-", Level, Abbreviated},
        {Field::VolumePerTrade, 12345, "12.35K", Rise, Abbreviated},
        {Field::Strike, 0, "0.000", Level, Abbreviated},
        {Field::Volume, 0, "0", Level, Abbreviated},
        {Field::Volume, 25000, "25K", Rise, Abbreviated},
        {Field::Amount, 0, "0", Rise, Abbreviated},
        {Field::LastVolume, 2500, "25.0万", Level, Plain, SecurityType::Index},
        {Field::Date, 20261231, "2026-12-31"},
        {Field::HkUnit, 500, "500"},
        {Field::HkUnit, 0, ""},  // a rate's: none
    };
    for (const auto& [id, value, text, colorClass, unit, type] : cases) {
        stock_hq quote = Quote(type);
        quote[id] = value;
        const FieldText shown = FormatPriceField(id, quote, unit);
        EXPECT_EQ(shown.text, text) << id;
        EXPECT_EQ(shown.colorClass, colorClass) << id << ' ' << value;
    }
}

TEST(FieldText, TheHongKongStyleChangeOfARateKeepsItsFourDecimals)
{
    stock_hq rate = Quote();
    rate.decimals = 4;
    rate[Field::PreviousClose] = 0.5971;
    const struct {
        double change;
        int decimals;
        std::string_view text;
    } cases[] = {
        {-0.0003, 4, "-0.0003"},
        {0.0010, 4, "+0.001"},
        {-0.003, 3, "-0.003"},
        {-0.02, 2, "-0.02"},
    };
    // With four decimals, 0.0010 loses its trailing zero but -0.0003 must keep all its digits; cut
    // to two or three it would read as no change.
    for (const auto& [change, decimals, text] : cases) {
        rate.decimals = decimals;
        rate[Field::Change] = change;
        EXPECT_EQ(FormatPriceField(Field::Change, rate, Abbreviated).text, text) << change;
    }
}

TEST(FieldText, ShowsBookVolumesInLotsAndOddLotsAsFractions)
{
    stock_hq quote = Quote();
    // Volumes are held in shares and divided by the lot size of 100. The ask uses index 7 to show
    // that levels deeper than the first few have fields as well.
    quote.book.bid.volumes[0] = 1500;
    quote.book.ask.volumes[7] = 150;
    EXPECT_EQ(FormatPriceField(BidVolumeField(0), quote).text, "15");
    EXPECT_EQ(FormatPriceField(AskVolumeField(7), quote).text, "1.50");
}

TEST(FieldText, ATextCanBringItsOwnColour)
{
    // The part between the bars is taken off the text and becomes the colour.
    const FieldText shown = FormatPriceField({.id = kFirstClassField}, Quote(), {.text = "|RGB(255,0,0)|银行"});
    EXPECT_EQ(shown.text, "银行");
    EXPECT_EQ(shown.color, RGB(255, 0, 0));
}

TEST(FieldText, AChangeIsHighlightedForFiveRepaints)
{
    VQPRICELIST_FIELDSET field{.id = Field::Last};
    // Must come before the repaints, which work on the field as this call leaves it.
    ASSERT_TRUE(GetSvrFieldName(field));
    const FieldColors colors = CopyDataItemTable();
    stock_hq quote = Quote();
    CellMemory memory;
    // The memory lives outside the lambda, so each call sees what the one before has drawn. An
    // empty result means that the cell can stay as it is.
    const auto repaint = [&] { return FormatPriceFieldValue(field, quote, colors, memory, ChangeMode::ChangedOnly); };

    quote[Field::Last] = 9;
    // The first drawing is not a change: with nothing remembered, 9 gets its normal colour, Fall
    // against 10.
    EXPECT_EQ(repaint()->colorClass, Fall);
    EXPECT_FALSE(repaint());
    quote[Field::Last] = 9.01;
    for (int count = 0; count < 5; ++count)
        EXPECT_EQ(repaint()->colorClass, Highlight);
    // The text is the same as before, but the cell is drawn a sixth time to take the highlight
    // away. Without that it would stay lit until the next change.
    EXPECT_EQ(repaint()->colorClass, Fall);
    EXPECT_FALSE(repaint());
    // A row that shows another security draws all its cells, also those whose text is the same.
    memory = {};
    EXPECT_TRUE(repaint());
}

// A row's cells keep their texts while what they are made from stays: any value that the row reads, or any of the
// quote's state that a cell may show, is a change.
TEST(RowSource, EveryValueAndStateThatACellReadsIsAChange)
{
    // Of the values changed below, only Volume is in this list. The other cases change state of
    // the quote that no field id stands for.
    const std::vector<int> fields{Field::Last, Field::PreviousClose, Field::Volume};
    const std::pair<const char*, std::function<void(stock_hq&)>> changes[] = {
        {"a value read", [](stock_hq& q) { q[Field::Volume] = 600; }},
        {"the last price's trend", [](stock_hq& q) { q.trend = 'u'; }},
        {"the status text", [](stock_hq& q) { q.statusText = "停牌"; }},
        {"the best bid", [](stock_hq& q) { q.book.bid.prices[0] = 99000; }},
        {"the time", [](stock_hq& q) { q.time = 36000; }},
        {"the trades held", [](stock_hq& q) { q.tickCount = 7; }},
        {"the second name", [](stock_hq& q) { q.secondName = "PF BANK"; }},
        {"the company figures", [](stock_hq& q) { q.finance = reinterpret_cast<const BaseData_HZ*>(&q); }},
    };
    for (const auto& [change, make] : changes) {
        // A new source for each case, so that its first call has nothing to compare with and
        // returns true. Each true also stores the new state, which is why the call after it
        // returns false.
        RowSource source;
        stock_hq quote = Quote();
        EXPECT_TRUE(source.Take(quote, fields)) << "the first";
        EXPECT_FALSE(source.Take(quote, fields)) << "the same";
        make(quote);
        EXPECT_TRUE(source.Take(quote, fields)) << change;
        EXPECT_FALSE(source.Take(quote, fields)) << change << ", again";
    }

    RowSource source;
    stock_hq quote = Quote();
    // NaN is unequal even to itself, so a plain comparison would report a change on every call and
    // the row would never keep its texts.
    quote[Field::Last] = std::numeric_limits<double>::quiet_NaN();
    source.Take(quote, fields);
    EXPECT_FALSE(source.Take(quote, fields)) << "a value not known yet stays the same";
    quote[Field::Amount] = 1e6;
    EXPECT_FALSE(source.Take(quote, fields)) << "a value that the row does not read";
    // Amount takes the place of PreviousClose and the number of fields stays three, so comparing
    // the counts would not be enough.
    EXPECT_TRUE(source.Take(quote, std::vector<int>{Field::Last, Field::Amount, Field::Volume})) << "other fields";
}

TEST(FieldText, FixedPointValuesAndBracketedColours)
{
    // The value has four implied decimals, and more than four asked for gives just those. Unlike
    // the step list's prices, it is rounded: 12.3456 gives 12.346 at three, and 0.0005 gives
    // 0.001.
    const std::tuple<int, std::int64_t, std::string> volumes[] = {
        {0, 123456, "12"},      {1, 123456, "12.3"},    {2, 123456, "12.35"}, {3, 123456, "12.346"},
        {4, 123456, "12.3456"}, {9, 123456, "12.3456"}, {3, 5, "0.001"},      {0, -123456, "-12"},
    };
    for (const auto& [decimals, value, text] : volumes)
        EXPECT_EQ(FormatVolumeValue(decimals, value), text) << decimals << " " << value;

    // Only the first pair of brackets counts, and numbers left out are 0. Each part keeps its low
    // byte, so 300 becomes 300 - 256 = 44. Without numbers the result is 0, which is also black,
    // so a caller cannot tell the two apart.
    const std::pair<std::string_view, COLORREF> colours[] = {
        {"RGB(255,0,0)", RGB(255, 0, 0)},   {"(1,2)", RGB(1, 2, 0)}, {"(300,0,7)", RGB(44, 0, 7)},
        {"x(1,2,3)y(4,5,6)", RGB(1, 2, 3)}, {"no colour", 0},        {"()", 0},
    };
    for (const auto& [text, colour] : colours)
        EXPECT_EQ(ParseBracketNumber(text), colour) << text;
}

TEST(FieldCatalogue, SecurityClassesOfTypesAndTheirNames)
{
    // The exact type first, then its class part; what neither names is a stock.
    const std::pair<std::uint32_t, int> classes[] = {
        {16, 0},   {32, 1}, {48, 2},  {64, 4},  {96, 5}, {102, 9}, {103, 9},  {0, 6},  {112, 7},        {128, 8},
        {144, 12}, {49, 2}, {101, 5}, {113, 7}, {1, 6},  {80, 0},  {0xF0, 0}, {17, 0}, {0x100 | 32, 1},
    };
    for (const auto& [type, securityClass] : classes)
        EXPECT_EQ(GetSecurityClassOfType(type), securityClass) << type;

    // Classes without a name, among them 9, which types 102 and 103 lead to, and numbers past the
    // last class get the text for unknown.
    const std::pair<int, std::string_view> names[] = {
        {0, "股票"},  {3, "可转债"},   {6, "板块指数"}, {11, "指数期货"},
        {12, "期权"}, {19, "自定义④"}, {9, "未知"},     {20, "未知"},
    };
    for (const auto& [securityClass, name] : names)
        EXPECT_EQ(GetSecurityClassName(securityClass), name) << securityClass;
}

TEST(FieldText, PricesThatSpreadContractsStoreBiased)
{
    // Many cases sit at the ends of a run, such as 49 and 50, 129 and 130, or 449 and 450, where a
    // range that is off by one would show. A field on the wrong side of an edge would be displayed
    // 5000 too high or too low.
    const std::pair<int, bool> fields[] = {
        {12, false},  {13, true},  {17, true},  {18, false}, {25, true},  {35, true},   {36, true},  {39, false},
        {40, true},   {49, true},  {50, false}, {120, true}, {129, true}, {130, false}, {170, true}, {177, true},
        {178, false}, {252, true}, {253, true}, {290, true}, {299, true}, {440, true},  {449, true}, {450, false},
    };
    for (const auto& [id, biased] : fields)
        EXPECT_EQ(IsBiasedFieldType(id), biased) << id;
}

}  // namespace
}  // namespace tt::charts
