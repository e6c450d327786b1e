#include "tools/cliprecords/LineConvert.h"
#include "tools/cliprecords/RelatedRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace tt::cliprecords {
namespace {

template <class T>
T At(const Record& record, int offset)
{
    T value;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

TEST(RecordFormat, ItemsArePackedInOrderAndWrongOnesSkipped)
{
    const RecordLayout layout = ParseRecordFormat("代码:c6|数量:n|价格:d2");
    ASSERT_EQ(layout.fields.size(), 3u);
    EXPECT_EQ(layout.rowSize, 18);
    EXPECT_EQ(layout.fields[1].offset, 6);
    EXPECT_EQ(layout.fields[2].offset, 10);
    EXPECT_EQ(layout.fields[2].decimals, 2);
    EXPECT_EQ(layout.fields[0].width, 48);

    // No colon, no title, no type, an unknown type, a text of no length; upper-case letters count.
    const RecordLayout odd = ParseRecordFormat("甲|:n|乙:|丙:x|丁:c0|名:C2|日期:T|");
    ASSERT_EQ(odd.fields.size(), 2u);
    EXPECT_EQ(odd.fields[0].width, 20);
    EXPECT_EQ(odd.fields[1].type, FieldType::Date);
    EXPECT_EQ(odd.rowSize, 6);

    // A text field asking for more than a record can hold is cut; more than 28 items are not taken.
    EXPECT_EQ(ParseRecordFormat("长:c99999999").rowSize, kLongestTextField);
    std::string many;
    for (int n = 0; n < 40; ++n)
        many += "f:n|";
    EXPECT_EQ(ParseRecordFormat(many).fields.size(), kMostFields);
}

TEST(RecordFormat, TimesAndDates)
{
    const std::pair<std::string_view, int> times[] = {{"9:30:05", 93005}, {"9:30:", 93000}, {"9:30", 9},
                                                      {"25:00:00", 25},   {"93000", 93000}, {"12:61:00", 12}};
    for (const auto& [text, value] : times)
        EXPECT_EQ(ParseTimeField(text), value) << text;
    const std::pair<std::string_view, int> dates[] = {
        {"2024-1-5", 20240105}, {"99/12/31", 19991231},        {"05/1/2", 20050102},   {"15/6/3", 20150603},
        {"20240105", 20240105}, {"2024-01-05 trailing", 2024}, {"800032-1-1", 800032}, {"2024-100-1", 2024}};
    for (const auto& [text, value] : dates)
        EXPECT_EQ(ParseDateField(text), value) << text;
}

TEST(LineConvert, FieldsOfALineGoToTheRecordFields)
{
    const RecordLayout layout = ParseRecordFormat("代码:c8|价格:d2|日期:t");
    LineOptions commas{.commas = 1};
    auto records = ConvertText("600000,10.5,2024-1-5", layout, DefaultOrder(layout), commas);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(ReadText(records[0], layout.fields[0]), "600000");
    EXPECT_DOUBLE_EQ(At<double>(records[0], 8), 10.5);
    EXPECT_EQ(At<std::int32_t>(records[0], 16), 20240105);

    // "去掉','" first: the line is one field, cut to the text's length.
    commas.dropCommas = 1;
    records = ConvertText("600000,10.5,2024-1-5", layout, DefaultOrder(layout), commas);
    EXPECT_EQ(ReadText(records[0], layout.fields[0]), "60000010");
    EXPECT_DOUBLE_EQ(At<double>(records[0], 8), 0);

    // TAB always separates; an order drops and swaps fields; fields past the order are dropped.
    const RecordLayout basket = ParseRecordFormat("代码:c6|数量:n|价格:d2");
    records = ConvertText("600000\t1000\t9.5\r\n600036\t200\t30", basket, DefaultOrder(basket), {});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(At<std::int32_t>(records[1], 6), 200);
    EXPECT_DOUBLE_EQ(At<double>(records[0], 10), 9.5);
    const std::vector<int> order{0, -1};
    records = ConvertText("600000\t1000\t9.5", basket, order, {});
    EXPECT_EQ(At<std::int32_t>(records[0], 6), 0);
    EXPECT_DOUBLE_EQ(At<double>(records[0], 10), 0);
}

TEST(LineConvert, SeparatorsAndCleaning)
{
    LineOptions options{.commas = 1};
    EXPECT_EQ(CutFields("a,,b", options), (std::vector<std::string_view>{"a", "", "b"}));
    options = {.blanks = 1};
    EXPECT_EQ(CutFields(CleanLine("a   b", options), options), (std::vector<std::string_view>{"a", "b"}));
    options = {.tabAsBlank = 1, .semicolons = 1};
    EXPECT_EQ(CutFields(CleanLine("a\tb;c", options), options), (std::vector<std::string_view>{"a b", "c"}));

    // A blank between a name and the code after it, for runs of at least the given bytes.
    options = {.blanks = 1, .spaceCjk = 1};
    EXPECT_EQ(CleanLine("浦发银行600000", options), "浦发银行 600000");
    EXPECT_EQ(CleanLine("浦发银行 600000", options), "浦发银行 600000");
    options.cjkLength = 10;
    EXPECT_EQ(CleanLine("浦发银行600000", options), "浦发银行600000");
    // A separator after the name needs no blank.
    options = {.commas = 1, .spaceCjk = 1};
    EXPECT_EQ(CleanLine("浦发,600000", options), "浦发,600000");

    // A name whose second byte is "|" stays whole.
    options = {.bars = 1};
    const std::string name = "\x81|";
    EXPECT_EQ(CutFields(name + "|x", options).front(), name);

    // Text pasted from elsewhere may hold bytes that read as one four-byte character whose last byte is a blank: the
    // blanks after it are reduced, and the cleaning ends.
    options = {.blanks = 1};
    EXPECT_EQ(CleanLine("\xc6\x33\xd7    600000", options), "\xc6\x33\xd7  600000");
}

TEST(LineConvert, EmptyLines)
{
    const RecordLayout layout = ParseRecordFormat("数:n");
    EXPECT_EQ(ConvertText("1\r\n\r\n2\r\n", layout, DefaultOrder(layout), {.dropEmptyLines = 1}).size(), 2u);
    const auto kept = ConvertText("1\r\n \r\n2", layout, DefaultOrder(layout), {});
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[1], Record(4, 0));
    EXPECT_TRUE(ConvertText("", layout, DefaultOrder(layout), {}).empty());
}

TEST(LineConvert, LinesEndInCarriageReturnAndLineFeedOrInLineFeedAlone)
{
    const RecordLayout layout = ParseRecordFormat("数:n");
    for (const std::string_view text : {"1\r\n2\r\n3", "1\n2\n3\n", "1\r\n2\n3\r\n"}) {
        const auto records = ConvertText(text, layout, DefaultOrder(layout), {});
        ASSERT_EQ(records.size(), 3u) << text;
        EXPECT_EQ(records[2], ConvertText("3", layout, DefaultOrder(layout), {}).front()) << text;
    }
    EXPECT_EQ(LineAt("a\r\nb").line, "a");
    EXPECT_EQ(LineAt("a\nb").next, 2u);
    EXPECT_EQ(LineAt("a\nb", 2).line, "b");
    EXPECT_EQ(LineAt("\n").line, "");
}

TEST(LineConvert, MoreFieldsThanTheOrderHolds)
{
    const RecordLayout layout = ParseRecordFormat("数:n");
    std::vector<int> order(kMostOrderEntries, -1);
    order[0] = 0;
    std::string line;
    for (int n = 0; n < 150; ++n)
        line += std::to_string(n + 1) + "\t";
    const auto records = ConvertText(line, layout, order, {});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(At<std::int32_t>(records[0], 0), 1);
}

TEST(LineConvert, AHeadLineOfTheCallersOwnCopyOrdersTheFields)
{
    const RecordLayout layout = ParseRecordFormat("日期:t|代码:c8|数量:n");
    const std::vector<CopyHead> heads{{"序号", ""}, {"发生日期", "日期"}, {"发生数量", "数量"}, {"余额", ""}};
    const LineOptions options = kConvertDefaults;
    const struct {
        std::string_view line;
        std::optional<FieldOrder> order;
    } cases[] = {
        {"序号\t发生日期\t代码\t发生数量\t余额", FieldOrder{-1, 0, 1, 2, -1}},
        {"数量\t代码\t日期", FieldOrder{2, 1, 0}},
        // A line of data, a head that no one knows, and heads that fill too few fields are no head line.
        {"1\t2026/12/31\t600000\t100\t0.00", std::nullopt},
        {"序号\t发生日期\t代码\t备注", std::nullopt},
        {"序号\t发生日期\t余额", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [line, order] : cases)
        EXPECT_EQ(OrderFromHeads(line, layout, heads, options), order) << line;

    const auto records = ConvertText("2\t2026/12/31\t600000\t100\t0.00", layout, *cases[0].order, options);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(At<std::int32_t>(records[0], 0), 20261231);
    EXPECT_EQ(ReadText(records[0], layout.fields[1]), "600000");
    EXPECT_EQ(At<std::int32_t>(records[0], 12), 100);
}

TEST(UnitAdjustment, EachTypeInItsOwnWay)
{
    const RecordLayout layout = ParseRecordFormat("码:c4|量:n|价:d2|大:6|小:s");
    auto records = ConvertText("ab\t15\t2.5\t7\t3", layout, DefaultOrder(layout), {});
    AdjustField(records, layout.fields[1], 0.5, true);
    AdjustField(records, layout.fields[2], 0.5, true);
    AdjustField(records, layout.fields[3], 3, false);
    AdjustField(records, layout.fields[4], -1.5, false);
    AdjustField(records, layout.fields[0], 10, false);
    EXPECT_EQ(ReadNumber(records[0], layout.fields[1]), 7);
    EXPECT_DOUBLE_EQ(ReadNumber(records[0], layout.fields[2]), 1.25);
    EXPECT_EQ(ReadNumber(records[0], layout.fields[3]), 10);
    EXPECT_EQ(ReadNumber(records[0], layout.fields[4]), 1);
    EXPECT_EQ(ReadText(records[0], layout.fields[0]), "ab");

    // A number pasted or adjusted beyond what its field holds stops at the field's end.
    records = ConvertText("ab\t2000000000\t0\t9223372036854775807\t-30000", layout, DefaultOrder(layout), {});
    AdjustField(records, layout.fields[1], 2, true);
    AdjustField(records, layout.fields[3], 1, false);
    AdjustField(records, layout.fields[4], -1e9, false);
    EXPECT_EQ(ReadNumber(records[0], layout.fields[1]), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(At<std::int64_t>(records[0], layout.fields[3].offset), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ReadNumber(records[0], layout.fields[4]), std::numeric_limits<std::int16_t>::min());
    AdjustField(records, layout.fields[3], -3, true);
    EXPECT_EQ(At<std::int64_t>(records[0], layout.fields[3].offset), std::numeric_limits<std::int64_t>::min());
    AdjustField(records, layout.fields[1], std::nan(""), false);
    EXPECT_EQ(ReadNumber(records[0], layout.fields[1]), 0) << "no number";
}

TEST(RelatedText, ReadAndWritten)
{
    const auto nameOf = [](std::string_view code, std::string_view) {
        return code == "600000" ? std::string("浦发银行") : std::string();
    };
    const auto rows = ParseRelatedText("SH600000浦发银行: 主力 |SZ000001:||SZ0000", nameOf);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].market.view(), "SH");
    EXPECT_EQ(rows[0].code.view(), "600000");
    EXPECT_EQ(rows[0].name.view(), "浦发银行");
    EXPECT_EQ(rows[0].subTitle.view(), "主力");
    EXPECT_EQ(rows[1].subTitle.view(), "");
    EXPECT_EQ(RelatedText(rows), "SH600000浦发银行:主力|SZ000001:|");
    // The item after the last "|" counts with 8 characters and a colon.
    EXPECT_EQ(ParseRelatedText("SH600000:甲", nameOf).size(), 1u);
    EXPECT_TRUE(HoldsSecurity(rows, "000001", "SZ"));
    EXPECT_FALSE(HoldsSecurity(rows, "000001", "SZ", 1));
    EXPECT_FALSE(HoldsSecurity(rows, "000001", "SH"));
}

}  // namespace
}  // namespace tt::cliprecords
