#include "info/companyprofile/Looks.h"

#include "base/Format.h"
#include "base/Text.h"

namespace tt::profile {

namespace {

/// Where the chosen face is missing, the program's own face, which has the Chinese characters too. Without it, the
/// figures came from one fallback and the characters from another, and a cell with both stood lower than its row.
constexpr std::string_view kFallbackFace = "Noto Sans CJK SC";

/// The font's face, size and weight as a declaration.
std::string CssFont(const FontSetting& font)
{
    return Format("font-family:'%s','%s';font-size:%dpx;font-weight:%s;font-style:%s", font.face.view(), kFallbackFace,
                  font.size, font.bold ? "bold" : "normal", font.italic ? "italic" : "normal");
}

}  // namespace

std::optional<ColorPair> PeriodColors(const ListLooks& looks, int month)
{
    if (!looks.periodTextOn && !looks.periodBackOn)
        return std::nullopt;
    // Any month that ends no quarter counts as the year's.
    return month == 6   ? looks.interim
           : month == 9 ? looks.thirdQuarter
           : month == 3 ? looks.firstQuarter
                        : looks.annual;
}

std::string CssColor(COLORREF color)
{
    return Format("#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
}

std::string PageStyle(const BrowserLooks& browser, const TextLooks& text)
{
    std::string style = "<style>";
    style += Format("body{color:%s;background-color:%s;%s}", CssColor(browser.text), CssColor(browser.back),
                    CssFont(browser.bodyFont));
    // The plain rows of the page's own tables are of the page's colour.
    style += Format("tr.p{background:%s}", CssColor(browser.back));
    style += Format("a{color:%s}a.on{color:%s}", CssColor(browser.link), CssColor(browser.chosenLink));
    style += Format("h2{color:%s;background-color:%s;%s}h3{background-color:%s}tr.c{background-color:%s}",
                    CssColor(browser.heading.text), CssColor(browser.heading.back1), CssFont(browser.headingFont),
                    CssColor(browser.heading.back2), CssColor(browser.currentBack));
    // The texts' pages: the row of their sources over the text.
    style +=
        Format("table.src{background-color:%s;border-color:%s}table.src td{color:%s;border-color:%s;%s}"
               "table.src a{color:%s}table.src b{color:%s}",
               CssColor(text.titleBack), CssColor(text.titleGrid), CssColor(text.titleText), CssColor(text.titleGrid),
               CssFont(text.titleFont), CssColor(text.titleText), CssColor(text.titleChosen));
    style += Format("p.txt{color:%s;background-color:%s;%s;line-height:%dpx}", CssColor(text.body.text),
                    CssColor(text.body.back), CssFont(text.bodyFont), text.bodyFont.size + text.lineSpacing);
    return style + "</style>";
}

std::string WithStyle(std::string_view html, std::string_view style)
{
    const std::size_t head = ToLower(html).find("</head>");
    if (head == std::string::npos)
        return std::string(style) + std::string(html);
    std::string styled(html.substr(0, head));
    styled += style;
    styled += html.substr(head);
    return styled;
}

}  // namespace tt::profile
