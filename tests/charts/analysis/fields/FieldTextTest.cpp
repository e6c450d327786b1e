#include "charts/analysis/api/FieldText.h"

#include <gtest/gtest.h>

namespace tt::charts {
namespace {

using enum ColorClass;
using enum UnitMode;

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
    EXPECT_EQ(FindDataItemIndex(Field::Last), 19);
    EXPECT_EQ(FindField(Field::TickChange + 2)->name, "05涨幅");
    EXPECT_EQ(FindField(Field::Premium, ListKind::PastDay)->name, "溢/折价");
    EXPECT_EQ(FindField(Field::TradingDays), nullptr);
}

TEST(FieldText, FollowsEachFieldsRule)
{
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
    };
    for (const auto& [id, value, text, colorClass, unit, type] : cases) {
        stock_hq quote = Quote(type);
        quote[id] = value;
        const FieldText shown = FormatPriceField(id, quote, unit);
        EXPECT_EQ(shown.text, text) << id;
        EXPECT_EQ(shown.colorClass, colorClass) << id << ' ' << value;
    }
}

TEST(FieldText, ShowsBookVolumesInLotsAndOddLotsAsFractions)
{
    stock_hq quote = Quote();
    quote.book.bid.volumes[0] = 1500;
    quote.book.ask.volumes[7] = 150;
    EXPECT_EQ(FormatPriceField(BidVolumeField(0), quote).text, "15");
    EXPECT_EQ(FormatPriceField(AskVolumeField(7), quote).text, "1.50");
}

TEST(FieldText, ATextCanBringItsOwnColour)
{
    const FieldText shown = FormatPriceField({.id = kFirstClassField}, Quote(), {.text = "|RGB(255,0,0)|银行"});
    EXPECT_EQ(shown.text, "银行");
    EXPECT_EQ(shown.color, RGB(255, 0, 0));
}

TEST(FieldText, AChangeIsHighlightedForFiveRepaints)
{
    VQPRICELIST_FIELDSET field{.id = Field::Last};
    ASSERT_TRUE(GetSvrFieldName(field));
    const FieldColors colors = CopyDataItemTable();
    stock_hq quote = Quote();
    CellMemory memory;
    const auto repaint = [&] { return FormatPriceFieldValue(field, quote, colors, memory, ChangeMode::ChangedOnly); };

    quote[Field::Last] = 9;
    EXPECT_EQ(repaint()->colorClass, Fall);
    EXPECT_FALSE(repaint());
    quote[Field::Last] = 9.01;
    for (int count = 0; count < 5; ++count)
        EXPECT_EQ(repaint()->colorClass, Highlight);
    EXPECT_EQ(repaint()->colorClass, Fall);
    EXPECT_FALSE(repaint());
    // A row that shows another security draws all its cells, also those whose text is the same.
    memory = {};
    EXPECT_TRUE(repaint());
}

}  // namespace
}  // namespace tt::charts
