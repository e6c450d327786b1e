/*
 * Tests the text helpers, the fixed-size text field and the printf-like formatter on GBK text,
 * which the program's plain string literals hold. The recurring danger is a two-byte character
 * whose second byte looks like ASCII, or one that a length limit would split. Expected lengths and
 * positions are therefore in bytes, with two for a Chinese character.
 */
#include "base/Text.h"
#include "base/FixedText.h"
#include "base/Format.h"

#include <gmock/gmock.h>

#include <limits>

namespace tt {
namespace {

using testing::ElementsAre;

// In GBK the second byte of "診" is '\' and that of "丄" is 'A'.
constexpr std::string_view EndsInBackslash = "診";
constexpr std::string_view EndsInLetter = "丄";
// Also holds the build to GBK literals: in UTF-8 these second bytes would be 0x80 or above.
static_assert(EndsInBackslash[1] == '\\' && EndsInLetter[1] == 'A');

TEST(Text, ConvertsAtTheEdgeAndSurvivesBrokenBytes)
{
    EXPECT_EQ(ToUtf8("撤a"), "\xE6\x92\xA4\x61");
    EXPECT_EQ(FromUtf16(u"撤单 1"), "撤单 1");
    EXPECT_EQ(FromUtf8(ToUtf8("模拟行情 · 模拟交易")), "模拟行情 · 模拟交易");
    // The simplified character has no place in Big5 and becomes one question mark; the others come
    // back unchanged.
    EXPECT_EQ(FromBig5(ToBig5("匯豐 汇 控股")), "匯豐 ? 控股");
    EXPECT_EQ(ToUtf8("ab\xB3"), "ab?");
}

TEST(Text, SecondBytesAreNeverTakenForCharacters)
{
    EXPECT_THAT(Split("門診\\a", "\\"), ElementsAre("門診", "a"));
    EXPECT_EQ(FindText(EndsInBackslash, "\\"), std::string_view::npos);
    EXPECT_EQ(FindLastText("a\\b\\診", "\\"), 3u);
    EXPECT_EQ(ReplaceAll("診\\", "\\", "/"), "診/");
    EXPECT_EQ(ToLower("丄A"), "丄a");
    EXPECT_FALSE(EqualsNoCase(EndsInLetter, "\x81\x61"));
    EXPECT_FALSE(EndsWithNoCase(EndsInLetter, "a"));
    // One byte and two make 3; the next character would end at 5, past the limit of 4, so it is
    // dropped whole.
    EXPECT_EQ(CutText("a银行", 4), "a银");
}

TEST(Text, TellsUtf8FromGbk)
{
    const std::string chinese = "后台处理方式=模拟";
    struct Case {
        std::string bytes;
        bool utf8, gbk;
    };
    const Case cases[] = {
        {chinese, false, true},
        // UTF-8's Chinese passes for GBK byte by byte: the UTF-8 test comes first.
        {ToUtf8(chinese), true, true},
        {"plain=1\r\n", false, true},
        {"\xC0\xAF", false, true},                    // an overlong slash
        {"\xED\xA0\x80", false, false},               // a surrogate
        {ToUtf8(chinese).substr(0, 4), false, true},  // cut inside a character
        {"a\x00b", false, false},
        {"ab\xB3", false, false},  // a lead byte without its trail
    };
    for (const Case& each : cases) {
        EXPECT_EQ(IsUtf8BeyondAscii(each.bytes), each.utf8) << ToUtf8(each.bytes);
        EXPECT_EQ(IsGbkText(each.bytes), each.gbk) << ToUtf8(each.bytes);
    }
}

TEST(Text, ReadsNumbers)
{
    EXPECT_EQ(ParseInt(" +12 "), 12);
    EXPECT_EQ(ParseInt("12x"), std::nullopt);
    EXPECT_EQ(ParseDouble("nan"), std::nullopt);
    EXPECT_EQ(ToInt("12x"), 12);
    // `ToInt` reads the number in front and stops at its largest value, where `ParseInt` refuses a
    // text that is not wholly a number.
    EXPECT_EQ(ToInt("99999999999999999999"), 2147483647);
    EXPECT_EQ(ToDouble("-1.5元"), -1.5);
}

TEST(FixedText, IsBoundedOnWriteAndSafeWhenFull)
{
    struct {
        FixedText<6> code = "6000001";
        FixedText<5> name = "浦发银行";
    } record;
    // 6 + 5 = 11 bytes: the fields store neither a length nor a closing zero. The name's fifth
    // byte would hold half a character, so only two characters are kept.
    static_assert(sizeof record == 11 && std::is_trivially_copyable_v<decltype(record)>);
    EXPECT_EQ(record.code, "600000");
    EXPECT_EQ(record.name, "浦发");
    EXPECT_EQ(record.code, FixedText<17>("600000"));
    EXPECT_LT(record.code, std::string("600001"));

    record.code = "1";
    // A shorter text must clear the rest of the field, or the old digits would follow the 1.
    EXPECT_EQ(std::string_view(record.code.data(), 6), std::string_view("1\0\0\0\0\0", 6));
}

TEST(Format, PrintsLikePrintf)
{
    EXPECT_EQ(Format("共%d笔 %-6s|%5.2f%%", std::size_t{3}, "买入", 1.256), "共3笔 买入  | 1.26%");
    EXPECT_EQ(Format("%06ld %I64d %08X %c %.*f", 42, -5000000000LL, -1, 'x', 3, 2),
              "000042 -5000000000 FFFFFFFF x 2.000");
    // Precision counts bytes: 3 would split the second character, so one of two bytes is printed.
    EXPECT_EQ(Format("%.3s %s", "银行", FixedText<2>("abc")), "银 ab");
}

TEST(Format, PrintsARealThatRoundsToNoughtWithoutASign)
{
    EXPECT_EQ(Format("%.2f|%+.2f|%6.1f|%.0f", -0.004, -0.001, -0.04, -0.2), "0.00|+0.00|   0.0|0");
    // The sign goes only when all printed digits are zero: -0.005001 rounds to -0.01 and keeps it.
    EXPECT_EQ(Format("%.2f|%.2f|%.1f", -0.0, -0.005001, -std::numeric_limits<double>::infinity()), "0.00|-0.01|-inf");
}

TEST(Format, CopiesTheFieldsOfAPackedRecord)
{
#pragma pack(push, 1)
    // Packed, a row takes 1 + 4 + 8 + 8 + 3 = 24 bytes, so the second row's numbers start at bytes
    // 25, 29 and 37.
    struct Row {
        char flag;
        std::int32_t count;
        double price;
        std::int64_t amount;
        FixedText<3> code;
    };
#pragma pack(pop)
    // The numbers of the second row lie at odd addresses, where the address checker refuses a reference to them.
    alignas(8) const Row rows[2] = {{'a', 1, 1.5, 2, "600"}, {'b', -7, 10.25, 5000000000LL, "000"}};
    EXPECT_EQ(Format("%c %d %.2f %lld %s", rows[1].flag, rows[1].count, rows[1].price, rows[1].amount, rows[1].code),
              "b -7 10.25 5000000000 000");
}

TEST(Format, LeavesAWrongConversionAsWritten)
{
    // `%n` takes no argument, but a mismatched conversion uses its one up: `%s` meets 1, the first
    // `%d` meets the text, and the second finds nothing left.
    EXPECT_EQ(Format("%n %s %d %d 5%", 1, "text"), "%n %s %d %d 5%");
    EXPECT_LE(Format("%999999999d", 1).size(), 1024u);
}

}  // namespace
}  // namespace tt
