/*
 * Checks the text and colour helpers behind the browser's pages by value alone, with no terminal
 * or window: where a style sheet lands in a page, which CSS the chosen looks turn into, and which
 * colours a report month gets.
 */
#include "info/companyprofile/Looks.h"

#include <gtest/gtest.h>

namespace tt::profile {
namespace {

TEST(PageLooks, TheStyleSheetComesLastInTheHeadSoThatItOverridesThePagesOwn)
{
    const std::string style = "<style>body{color:#010203}</style>";
    const struct {
        // The closing head tag is matched whatever its case, and the page keeps its own spelling;
        // a page without one gets the style in front of its text.
        std::string_view page, styled;
    } cases[] = {
        {"<html><head><style>a{}</style></head><body>x</body></html>",
         "<html><head><style>a{}</style><style>body{color:#010203}</style></head><body>x</body></html>"},
        {"<HTML><HEAD><TITLE>t</TITLE></HEAD>x",
         "<HTML><HEAD><TITLE>t</TITLE><style>body{color:#010203}</style></HEAD>x"},
        {"plain text", "<style>body{color:#010203}</style>plain text"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(WithStyle(each.page, style), each.styled);
}

TEST(PageLooks, TheStyleSheetCarriesTheChosenColoursFontsAndLineSpacing)
{
    // A COLORREF holds red in its lowest byte, so RGB(0x12, 0x34, 0x56) is 0x563412 as a number,
    // while CSS writes red first.
    EXPECT_EQ(CssColor(RGB(0x12, 0x34, 0x56)), "#123456");
    BrowserLooks browser;
    browser.chosenLink = RGB(0xAB, 0, 0);
    browser.bodyFont = {.size = 18, .bold = 1, .face = "黑体"};
    TextLooks text;
    text.titleChosen = RGB(0, 0xCD, 0);
    text.bodyFont.size = 14;
    text.lineSpacing = 10;
    const std::string style = PageStyle(browser, text);
    EXPECT_NE(style.find("a.on{color:#AB0000}"), std::string::npos);
    EXPECT_NE(style.find("font-family:'黑体','Noto Sans CJK SC';font-size:18px;font-weight:bold"), std::string::npos);
    EXPECT_NE(style.find("table.src b{color:#00CD00}"), std::string::npos);
    // The text looks' font size plus their spacing, 14 + 10; the browser's 18 would have given 28.
    EXPECT_NE(style.find("line-height:24px"), std::string::npos);
}

TEST(PageLooks, PeriodsHaveColoursOnlyWhenSwitchedOnAndAMonthOfNoQuarterIsTheYears)
{
    ListLooks looks;
    EXPECT_FALSE(PeriodColors(looks, 12));
    // Without this switch the result is empty, so it must be set before the results below are
    // dereferenced.
    looks.periodBackOn = 1;
    EXPECT_EQ(PeriodColors(looks, 12)->back, looks.annual.back);
    EXPECT_EQ(PeriodColors(looks, 3)->back, looks.firstQuarter.back);
    EXPECT_EQ(PeriodColors(looks, 1)->back, looks.annual.back);
}

}  // namespace
}  // namespace tt::profile
