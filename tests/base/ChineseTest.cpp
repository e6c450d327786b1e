#include "base/Chinese.h"
#include "base/Text.h"

#include <gtest/gtest.h>
#include <unicode/translit.h>

#include <cstdlib>
#include <memory>

namespace tt {
namespace {

/// What ICU makes of one character's reading, kept as CreatePyCode keeps it.
std::string InitialByIcu(icu::Transliterator& latin, std::string_view character)
{
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(ToUtf8(character));
    latin.transliterate(text);
    std::string utf8;
    const char initial = FromUtf8(text.toUTF8String(utf8))[0];
    if ((initial < 'a' || initial > 'z') && (initial < '0' || initial > '9'))
        return "";
    return std::string(1, initial == 'n' ? 'l' : initial);
}

TEST(Chinese, InitialsByCodeAreThoseOfIcuForEveryCharacterOfGb2312AndFullWidthSign)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Transliterator> latin(icu::Transliterator::createInstance(
        "Han-Latin; Fullwidth-Halfwidth; Latin-ASCII; Lower", UTRANS_FORWARD, status));
    ASSERT_TRUE(latin) << u_errorName(status);

    std::vector<std::string> characters;
    for (int second = 0xA1; second <= 0xFE; ++second)
        characters.push_back({'\xA3', static_cast<char>(second)});
    for (int first = 0xB0; first <= 0xF7; ++first) {
        for (int second = 0xA1; second <= 0xFE; ++second)
            characters.push_back({static_cast<char>(first), static_cast<char>(second)});
    }
    for (const std::string& character : characters) {
        // Two of them are words of their own in the table of names that are read otherwise.
        if (character == "长" || character == "地")
            continue;
        EXPECT_EQ(CreatePyCode(character), InitialByIcu(*latin, character)) << ToUtf8(character);
    }
}

TEST(Chinese, RareCharactersAndSignsStillReachIcu)
{
    // "犇" and "堃" lie beyond GB2312, "Ⅱ" is a roman numeral.
    EXPECT_EQ(CreatePyCode("犇堃科技Ⅱ"), "bkkji");
}

TEST(Chinese, TransliteratorIsMadeOnlyByTheFirstRareCharacter)
{
    // In a fresh process, whatever the tests before have made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto firstNames = [] {
        const bool commonMakeNone =
            CreatePyCode("宁波银行") == "lbyh" && CreatePyCode("ST长城A") == "stcca" && !IsRareInitialsMade();
        const bool rareMakeIt = CreatePyCode("犇堃科技Ⅱ") == "bkkji" && IsRareInitialsMade();
        std::exit(commonMakeNone && rareMakeIt ? 0 : 1);
    };
    EXPECT_EXIT(firstNames(), testing::ExitedWithCode(0), "");
}

}  // namespace
TEST(Chinese, SimplifiedCharactersComeBackFromTraditionalOnesAndTheTextKeepsItsLength)
{
    const struct {
        std::string_view traditional, simplified;
    } cases[] = {
        {"長江實業", "长江实业"},
        {"股份代號: 00001", "股份代号: 00001"},
        {"HKEX 1234", "HKEX 1234"},
    };
    for (const auto& [traditional, simplified] : cases) {
        EXPECT_EQ(ChnCode_GBKtoGB(traditional), simplified) << traditional;
        EXPECT_EQ(ChnCode_GBKtoGB(FromBig5(ToBig5(ChnCode_GBtoBIG5(simplified)))), simplified) << simplified;
    }
}

TEST(Chinese, BigFiveTakesItsOwnFormWhereTheCommonTraditionalOneIsAVariantThatItLacks)
{
    // ICU writes these as variants ("啓", "鈎", "竪") that Big5 has no code for; a Big5 reader would see "?".
    const struct {
        std::string_view simplified, big5;
    } cases[] = {
        {"启源酒店", "啟源酒店"}, {"挂钩", "掛鉤"}, {"竖立", "豎立"},
        {"衣钵", "衣缽"},         {"酝酿", "醞釀"}, {"鳄鱼", "鱷魚"},
    };
    for (const auto& [simplified, big5] : cases) {
        const std::string converted = ChnCode_GBtoBIG5(simplified);
        EXPECT_EQ(converted, big5) << ToUtf8(simplified);
        EXPECT_EQ(FromBig5(ToBig5(converted)), converted) << ToUtf8(simplified);
        EXPECT_EQ(converted.size(), simplified.size());
    }
}

}  // namespace tt
