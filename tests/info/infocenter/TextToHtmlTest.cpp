// Texts as pages: line ends, blanks, tab stops, links to securities and the markup stripper.

#include "info/infocenter/TextToHtml.h"
#include "base/Format.h"
#include "frameworkapi/controls/HtmlView.h"
#include "info/infocenter/ContentPane.h"

#include <gtest/gtest.h>

namespace tt::info {
namespace {

/// The body without the font around it.
std::string Body(std::string_view text, const std::vector<NamedSecurity>& securities = {}, PageStyle style = {})
{
    // The first quote, bracket and blank in a row end the opening font tag; adding 3 steps over
    // them. The end is searched from the back, so a closing font tag within the text does not cut
    // the body short.
    const std::string page = SetTxtForIE(text, securities, style);
    const std::size_t start = page.find("\"> ") + 3, end = page.rfind("</font>");
    return page.substr(start, end - start);
}

TEST(TextToHtml, LinesBlanksAndTabStops)
{
    EXPECT_EQ(Body("a\r\nb\r\nc\nd"), "a<br>b<br>c<br>d");
    EXPECT_EQ(Body("a b"), "a&nbspb");
    // Tab stops lie four columns apart. After abcd the tab stands at column 4 and fills up to 8
    // with three non-breaking blanks and a plain one; after abcdefg one plain blank reaches column
    // 8.
    EXPECT_EQ(Body("x\nabcd\te"), "x<br>abcd&nbsp;&nbsp;&nbsp; e");
    EXPECT_EQ(Body("x\nabcdefg\te"), "x<br>abcdefg e");
    EXPECT_EQ(Body("\t\t\ta"), "&nbsp;&nbsp;&nbsp; &nbsp;&nbsp;&nbsp; &nbsp;&nbsp;&nbsp; a");
}

TEST(TextToHtml, TheFontWrapsThePage)
{
    const PageStyle style{.font = {14, 1, 1, "黑体"}};
    // Body cuts at the end of this opening tag and at the closing font tag, so a change to the
    // wrapper's spelling must be carried over to Body.
    EXPECT_EQ(SetTxtForIE("a", {}, style), "<i><b><font  face=\"黑体\" style=\"font-size:14pt \"> a</font> </i></b>");
}

TEST(TextToHtml, CodesAndNamesBecomeLinksButNotInsideNumbers)
{
    const std::vector<NamedSecurity> securities = {{"SZ", "000001", "平安银行"}, {"MI", "000300", "沪深300"}};
    const std::string link = "<A href=\"app:hcode[SZ:000001]\">000001</A>";
    EXPECT_EQ(Body("(000001)", securities), Format("(%s)", link));
    EXPECT_EQ(Body("1000001", securities), "1000001");
    EXPECT_EQ(Body("#000001", securities), "#000001");
    EXPECT_EQ(Body("0000012", securities), "0000012");
    // This code is in the list too, but under the market MI, and stays plain text.
    EXPECT_EQ(Body("000300", securities), "000300");
    // An amount is no code, before its point or after it; a code that ends a sentence is.
    EXPECT_EQ(Body("000001.64万元", securities), "000001.64万元");
    EXPECT_EQ(Body("3.000001", securities), "3.000001");
    EXPECT_EQ(Body("见000001.", securities), Format("见%s.", link));
    EXPECT_EQ(Body("平安银行", securities), "<A href=\"app:hcode[SZ:000001]\">平安银行</A>");
    // Text already inside a link is left alone; otherwise one link would be nested in another.
    EXPECT_EQ(Body("<a href=\"app:x\">000001</a>", securities), "<a href=\"app:x\">000001</a>");

    // The longest name wins where one begins another; a code of letters is a whole word.
    const std::vector<NamedSecurity> more = {
        {"SH", "600036", "招商"}, {"SH", "600999", "招商证券"}, {"US", "AAPL", "苹果"}};
    EXPECT_EQ(Body("招商证券", more), "<A href=\"app:hcode[SH:600999]\">招商证券</A>");
    EXPECT_EQ(Body("招商银行", more), "<A href=\"app:hcode[SH:600036]\">招商</A>银行");
    EXPECT_EQ(Body("(AAPL)", more), "(<A href=\"app:hcode[US:AAPL]\">AAPL</A>)");
    EXPECT_EQ(Body("xAAPL AAPLx", more), "xAAPL&nbspAAPLx");

    const PageStyle current{.currentCode = "000001", .highlight = RGB(0x11, 0x22, 0x33)};
    // Three different channel values show that red, green and blue are written in that order,
    // although a COLORREF keeps red in its lowest byte.
    EXPECT_NE(Body("000001", securities, current).find("background-color: #112233"), std::string::npos);
}

TEST(TextToHtml, HongKongSecuritiesAreLinkedOnlyInTheHongKongViews)
{
    const std::vector<NamedSecurity> securities = {{"HK", "00700", "腾讯控股"}};
    // View 4002 links neither the code nor the name, 4081 links the code but not the name, and
    // 4080 links the name.
    EXPECT_EQ(Body("00700 腾讯控股", securities, {.viewId = 4002}), "00700&nbsp腾讯控股");
    EXPECT_NE(Body("00700", securities, {.viewId = 4081}).find("app:hcode[HK:00700]"), std::string::npos);
    EXPECT_EQ(Body("腾讯控股", securities, {.viewId = 4081}), "腾讯控股");
    EXPECT_NE(Body("腾讯控股", securities, {.viewId = 4080}).find("app:hcode[HK:00700]"), std::string::npos);
}

TEST(TextToHtml, TheStripperTakesTagsOnlyFromPagesWithElementsThatHaveAttributes)
{
    std::string upper = "<P align=left>x</P>";
    EXPECT_TRUE(TransHtmlToTxt(upper));
    EXPECT_EQ(upper, "x");
    std::string lower = "<p align=left>x</p>";
    // A refusal must leave the text untouched, so the caller can still use it as it was.
    EXPECT_FALSE(TransHtmlToTxt(lower));
    EXPECT_EQ(lower, "<p align=left>x</p>");
    std::string entities = "<FONT color=red>a&nbsp;&amp;b</FONT>";
    // The call with true may only answer: the text must keep its FONT tag, for the next call to
    // find and strip.
    EXPECT_TRUE(TransHtmlToTxt(entities, true));
    EXPECT_TRUE(TransHtmlToTxt(entities));
    EXPECT_EQ(entities, "a &b");
}

TEST(TextToHtml, ALongTextGrowsWithoutBound)
{
    // Every blank grows five times: beyond twice the length and the fixed spare of 204800 bytes.
    const std::string text(200000, ' ');
    // Each blank becomes five bytes, so the body has 1000000, where twice the length plus the
    // spare would hold only 604800.
    EXPECT_EQ(Body(text).size(), 5 * text.size());
}

TEST(TextToHtml, OnlyWebAddressesLeaveTheProgramAndPicturesMakeAPage)
{
    EXPECT_TRUE(IsWebAddress("https://www.szse.cn/a.html"));
    EXPECT_TRUE(IsWebAddress("http://www.sse.com.cn"));
    // The last two hold a web scheme further in: only one at the very start counts.
    for (const std::string_view local :
         {"file:///etc/passwd", "app:hcode[SZ:000001]", "javascript:alert(1)", "C:\\x\\HTTP://a.exe", "news\\http://x"})
        EXPECT_FALSE(IsWebAddress(local)) << local;
    EXPECT_TRUE(LooksLikeHtml("前文<IMG src=\"a.gif\">后文"));
    EXPECT_FALSE(LooksLikeHtml("前文 a<b 后文"));
}

TEST(TextToHtml, LinksNameTheirSecurity)
{
    // Reads back the form of link that SetTxtForIE writes: market, colon, code. Other addresses
    // yield no security.
    const auto security = SecurityOfLink("app:hcode[SZ:000001]");
    ASSERT_TRUE(security);
    EXPECT_EQ(security->first, "SZ");
    EXPECT_EQ(security->second, "000001");
    EXPECT_FALSE(SecurityOfLink("https://www.szse.cn"));
}

}  // namespace
}  // namespace tt::info
