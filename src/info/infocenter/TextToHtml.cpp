#include "info/infocenter/TextToHtml.h"

#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"

#include <algorithm>

namespace tt::info {

namespace {

constexpr std::string_view kHtmlMarks[] = {"&nbsp;",  "<title>", "<tr>",    "<TR>", "</FONT>",
                                           "</font>", "<IMG",    "href=\"", "</P>", "<STRONG>"};

enum class Strip { ToCharacter, ToClosingBracket, Tag };
struct MarkupRow {
    std::string_view tag;
    Strip action;
    std::string_view replacement = {};
};
/// The first 14 open elements with attributes: a text with none of them is left alone.
constexpr std::size_t kOpeningTags = 14;
constexpr MarkupRow kMarkup[] = {
    {"&nbsp;", Strip::ToCharacter, " "},
    {"<STRONG ", Strip::ToClosingBracket},
    {"<FONT ", Strip::ToClosingBracket},
    {"<SPAN ", Strip::ToClosingBracket},
    {"<?xml:", Strip::ToClosingBracket},
    {"<P ", Strip::ToClosingBracket},
    {"<IMG ", Strip::ToClosingBracket},
    {"<A href=", Strip::ToClosingBracket},
    {"<TD ", Strip::ToClosingBracket},
    {"<TR ", Strip::ToClosingBracket},
    {"<ST1:", Strip::ToClosingBracket},
    {"<?XML:", Strip::ToClosingBracket},
    {"</ST1:", Strip::ToClosingBracket},
    {"<TABLE", Strip::ToClosingBracket},
    {"</P>", Strip::Tag},
    {"<P>", Strip::Tag},
    {"<BR>", Strip::Tag},
    {"<o:p>", Strip::Tag},
    {"</o:p>", Strip::Tag},
    {"<O:P>", Strip::Tag},
    {"</O:P>", Strip::Tag},
    {"<BR ", Strip::ToClosingBracket},
    {"&amp;", Strip::ToCharacter, "&"},
    {"<STRONG>", Strip::Tag},
    {"</STRONG>", Strip::Tag},
    {"</FONT>", Strip::Tag},
    {"</A>", Strip::Tag},
    {"</SPAN>", Strip::Tag},
    {"</TD>", Strip::Tag},
    {"</TR>", Strip::Tag},
    {"<B>", Strip::Tag},
    {"</B>", Strip::Tag},
    {"<BLOCKQUOTE>", Strip::Tag},
    {"</BLOCKQUOTE>", Strip::Tag},
    {"<TBODY>", Strip::Tag},
    {"</TBODY>", Strip::Tag},
    {"</TABLE>", Strip::Tag},
};
static_assert(std::size(kMarkup) == 37);

/// The text searched for securities: longer ones are stripped and cut first.
constexpr std::size_t kMostSearched = 10240;
/// Markets whose securities a text does not link.
constexpr std::string_view kUnlinkedMarkets[] = {"HZ", "MI", "QH"};
constexpr int kHongKongViews[] = {4080, 4081}, kHongKongNameView = 4080;

/// What a blank becomes, and a run of tabs: the tab stops are four columns apart.
constexpr std::string_view kBlank = "&nbsp", kTabRun = "&nbsp;&nbsp;&nbsp; ";
constexpr std::string_view kTabStops[] = {"&nbsp;&nbsp;&nbsp; ", "&nbsp;&nbsp; ", "&nbsp; ", " "};
constexpr std::string_view kLineBreak = "<br>";
constexpr std::string_view kPictureHost[] = {"src=\"file:///hdir:11111", "src=\"file:///HDir:11111"};

bool IsDigit(char byte)
{
    return byte >= '0' && byte <= '9';
}

/// Line ends, blanks and tabs of a plain text, in one pass.
std::string ConvertPlainText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        if (byte == '\r' || byte == '\n') {
            if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += kLineBreak;
            lineStart = out.size();
        } else if (byte == ' ') {
            out += kBlank;
        } else if (byte == '\t') {
            std::size_t following = 0;
            while (i + 1 + following < text.size() && text[i + 1 + following] == '\t')
                ++following;
            out += kTabStops[(out.size() - lineStart) % 4];
            // Each tab that follows directly adds a full stop, so that a run of tabs stays as wide as it is long.
            for (std::size_t n = 0; n < following; ++n)
                out += kTabRun;
            i += following;
        } else {
            out += byte;
        }
    }
    return out;
}

bool LinksMarket(std::string_view market, int viewId, bool names)
{
    if (std::ranges::find(kUnlinkedMarkets, market) != std::end(kUnlinkedMarkets))
        return false;
    if (market != "HK")
        return true;
    return names ? viewId == kHongKongNameView : std::ranges::find(kHongKongViews, viewId) != std::end(kHongKongViews);
}

std::string LinkOf(const NamedSecurity& security, std::string_view shown, bool highlighted, COLORREF color)
{
    if (!highlighted)
        return Format("<A href=\"app:hcode[%s:%s]\">%s</A>", security.market, security.code, shown);
    return Format("<A href=\"app:hcode[%s:%s]\"><span style=\"background-color: #%02X%02X%02X\">%s</span></A>",
                  security.market, security.code, GetRValue(color), GetGValue(color), GetBValue(color), shown);
}

/// Replaces the occurrences of `wanted` by a link, outside the links made before.
std::string LinkOccurrences(const std::string& page, std::string_view wanted, const std::string& link, bool digitRule)
{
    if (wanted.empty() || page.find(wanted) == std::string::npos)
        return page;
    std::string out;
    out.reserve(page.size() + link.size());
    std::size_t from = 0;
    for (std::size_t at; (at = page.find(wanted, from)) != std::string::npos; from = at + wanted.size()) {
        const bool insideLink =
            page.substr(at >= 20 ? at - 20 : 0, std::min<std::size_t>(at, 20)).find(kSecurityLink) != std::string::npos;
        const bool partOfNumber =
            digitRule && ((at > 0 && (IsDigit(page[at - 1]) || page[at - 1] == '#')) ||
                          (at + wanted.size() < page.size() && IsDigit(page[at + wanted.size()])));
        out.append(page, from, at - from);
        out += insideLink || partOfNumber ? std::string(wanted) : link;
    }
    out.append(page, from);
    return out;
}

std::string LinkSecurities(std::string page, const std::vector<NamedSecurity>& securities, const PageStyle& style)
{
    if (page.find("vqfp:hlink[BASEDOC") != std::string::npos || page.find("vqfp:hlink[/BASEDOC") != std::string::npos ||
        page.find("href=\"app:") != std::string::npos)
        return page;
    for (const NamedSecurity& security : securities) {
        if (LinksMarket(security.market, style.viewId, false))
            page = LinkOccurrences(page, security.code,
                                   LinkOf(security, security.code, security.code == style.currentCode, style.highlight),
                                   true);
    }
    for (const NamedSecurity& security : securities) {
        if (LinksMarket(security.market, style.viewId, true))
            page = LinkOccurrences(page, security.name,
                                   LinkOf(security, security.name, security.name == style.currentName, style.highlight),
                                   false);
    }
    return page;
}

std::string PictureFolder()
{
    std::string root = PathText(DataRoot());
    std::ranges::replace(root, '\\', '/');
    return root;
}

}  // namespace

bool IsHtmlText(std::string_view text)
{
    return std::ranges::any_of(kHtmlMarks, [&](std::string_view mark) { return text.find(mark) != text.npos; });
}

bool TransHtmlToTxt(std::string& text, bool checkOnly)
{
    const auto opening = std::span(kMarkup).first(kOpeningTags);
    if (!std::ranges::any_of(opening, [&](const MarkupRow& row) { return text.find(row.tag) != text.npos; }))
        return false;
    if (checkOnly)
        return true;
    for (const MarkupRow& row : kMarkup) {
        for (std::size_t at = text.find(row.tag); at != std::string::npos; at = text.find(row.tag, at)) {
            switch (row.action) {
            case Strip::ToCharacter: text.replace(at, row.tag.size(), row.replacement); break;
            case Strip::Tag: text.erase(at, row.tag.size()); break;
            case Strip::ToClosingBracket: {
                const std::size_t close = text.find('>', at + row.tag.size());
                if (close == std::string::npos) {
                    at += row.tag.size();
                    break;
                }
                text.erase(at, close + 1 - at);
                break;
            }
            }
        }
    }
    return true;
}

std::string SetTxtForIE(std::string_view text, const std::vector<NamedSecurity>& securities, const PageStyle& style)
{
    std::string page;
    if (IsHtmlText(text)) {
        page = text;
        for (const std::string_view host : kPictureHost) {
            if (const std::size_t at = page.find(host); at != std::string::npos) {
                page.replace(at, host.size(), "src=\"file:///" + PictureFolder());
                break;
            }
        }
    } else {
        page = ConvertPlainText(text);
    }
    page = LinkSecurities(std::move(page), securities, style);
    if (page.empty())
        page = " ";
    const FontSetting& font = style.font;
    return Format("%s%s<font  face=\"%s\" style=\"font-size:%dpt \"> %s</font> %s%s", font.italic ? "<i>" : "",
                  font.bold ? "<b>" : "", font.face.view(), font.size, page, font.italic ? "</i>" : "",
                  font.bold ? "</b>" : "");
}

std::optional<std::pair<std::string, std::string>> SecurityOfLink(std::string_view address)
{
    if (!address.starts_with(kSecurityLink) || !address.ends_with(']'))
        return std::nullopt;
    const std::string_view inside = address.substr(kSecurityLink.size(), address.size() - kSecurityLink.size() - 1);
    const std::size_t colon = inside.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    return std::pair(std::string(inside.substr(0, colon)), std::string(inside.substr(colon + 1)));
}

/// The text that the code search looks at: at most its first part, stripped of markup when it is long.
std::string SearchedText(std::string_view text)
{
    std::string searched(text);
    if (searched.size() > kMostSearched)
        TransHtmlToTxt(searched);
    return std::string(CutText(searched, kMostSearched));
}

}  // namespace tt::info
