/*
 * Builds small pages that name an address and link to it, escaping whatever goes into the markup.
 */
#include "quotes/hongkong/HtmlViews.h"

#include "base/Format.h"
#include "frameworkapi/framework/Environment.h"
#include "quotes/hongkong/Windows.h"

namespace tt::quotes::hongkong {
namespace {

/// An address as the text of a page: what may not stand in it unescaped is escaped.
std::string Escaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '&': escaped += "&amp;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace

void CHKChartHtmlView::Navigate(std::string_view address, std::string_view title)
{
    m_address = address;
    // An empty address clears the page, so an advertisement without an address shows no dead link.
    if (address.empty()) {
        SetPlainText("");
        return;
    }
    // Without a title the address serves as the link's text; for the quoted href it is escaped
    // separately.
    const std::string shown = Escaped(title.empty() ? address : title);
    SetPage(Format("<p>%s</p><p><a href=\"%s\">%s</a></p>", DeskText("在浏览器中打开:"), Escaped(address), shown));
}

int CFloatADHtmlView::OnCreate()
{
    if (CHKChartHtmlView::OnCreate() == -1)
        return -1;
    Navigate(GetPrivateProfileString_UserDef(kAddressSetting));
    return 0;
}

}  // namespace tt::quotes::hongkong
