/*
 * Checks how the address and the caption of a Hong Kong page follow from its kind and language.
 * The address tests compare whole addresses below a fixed site and then the inputs that must give
 * none, where the result is an empty optional. The last test covers captions and the reading of a
 * stored language number.
 */
#include "info/companyprofile/HongKongPages.h"

#include <gtest/gtest.h>

namespace tt::profile {
namespace {

constexpr std::string_view kSite = "http://127.0.0.1:8080/hkinfo";

TEST(HongKongPages, EachKindAndLanguageHasItsAddressOnTheSite)
{
    struct Case {
        int kind;
        PageLanguage language;
        std::string_view address;
    };
    // Both Chinese languages share the chi folder and the letter C, and only the first folder
    // tells them apart. English shares that folder with Traditional but takes eng or E. Kinds 9
    // and 10 pass the code as a parameter instead of within the file name.
    const Case cases[] = {
        {0, PageLanguage::Simplified, "/quorvanexasim/product/sum/chi/su00005.php"},
        {0, PageLanguage::Traditional, "/quorvanexa/product/sum/chi/su00005.php"},
        {0, PageLanguage::English, "/quorvanexa/product/sum/eng/su00005.php"},
        {3, PageLanguage::Simplified, "/quorvanexasim/product/cd/chi/cp00005.php"},
        {8, PageLanguage::English, "/quorvanexa/product/cf/eng/cf00005.php"},
        {9, PageLanguage::Traditional, "/quorvanexa/product/dh/dh.php?language=C&stockcode=00005"},
        {9, PageLanguage::English, "/quorvanexa/product/dh/dh.php?language=E&stockcode=00005"},
        {10, PageLanguage::Simplified,
         "/quorvanexasim/product/ipo/pre/getreport.php?language=C&report=ipo&report1=ipos&stockcode=00005"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(HongKongPageAddress(kSite, each.kind, each.language, "00005"),
                  std::string(kSite) + std::string(each.address))
            << each.kind;
}

TEST(HongKongPages, NoAddressForAKindOrACodeThatIsNone)
{
    EXPECT_FALSE(HongKongPageAddress(kSite, -1, PageLanguage::Simplified, "00005"));
    // The number of kinds is one past the last valid kind.
    EXPECT_FALSE(HongKongPageAddress(kSite, kHongKongPageKinds, PageLanguage::Simplified, "00005"));
    // A mainland code has six digits; what the code table holds must not reach into the address.
    for (const std::string_view code : {"000001", "", "0/../", "1?a=b"})
        EXPECT_FALSE(HongKongPageAddress(kSite, 0, PageLanguage::Simplified, code)) << code;
}

// A kind without a page has an empty caption, and a language number out of range falls back to
// Simplified.
TEST(HongKongPages, TabsAreCaptionedInTheirLanguageAndAStoredLanguageIsReadSafely)
{
    EXPECT_EQ(HongKongPageCaption(1, PageLanguage::Simplified), "最新业绩");
    EXPECT_EQ(HongKongPageCaption(1, PageLanguage::Traditional), "最新業績");
    EXPECT_EQ(HongKongPageCaption(10, PageLanguage::English), "IPO Summary");
    EXPECT_TRUE(HongKongPageCaption(11, PageLanguage::English).empty());
    EXPECT_EQ(ToPageLanguage(2), PageLanguage::English);
    EXPECT_EQ(ToPageLanguage(-7), PageLanguage::Simplified);
}

}  // namespace
}  // namespace tt::profile
