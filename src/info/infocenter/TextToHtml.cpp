#include "info/infocenter/TextToHtml.h"

#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "quotes/hub/api/Codes.h"

#include <algorithm>
#include <bitset>
#include <unordered_map>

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

/// Codes are written in ASCII, whatever the locale says of other bytes.
bool IsLetter(char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

bool IsLetterOrDigit(char byte)
{
    return IsLetter(byte) || IsDigit(byte);
}

/// A byte that a plain text's page writes otherwise. No byte of a Chinese character is one of them.
bool IsConverted(char byte)
{
    return byte == '\r' || byte == '\n' || byte == ' ' || byte == '\t';
}

/// Line ends, blanks and tabs of a plain text, in one pass; what lies between them is copied in one piece.
std::string ConvertPlainText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t end = i;
        while (end < text.size() && !IsConverted(text[end]))
            ++end;
        out.append(text, i, end - i);
        if (end == text.size())
            break;
        i = end;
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

/// Appends the link of a security, showing `shown`. Pieces are appended as they are: a page holds hundreds of links.
void AppendLink(std::string& out, const NamedSecurity& security, std::string_view shown, bool highlighted,
                COLORREF color)
{
    out += "<A href=\"";
    out += kSecurityLink;
    out += security.market;
    out += ':';
    out += security.code;
    out += "]\">";
    if (highlighted) {
        out += Format("<span style=\"background-color: #%02X%02X%02X\">", GetRValue(color), GetGValue(color),
                      GetBValue(color));
        out += shown;
        out += "</span>";
    } else {
        out += shown;
    }
    out += "</A>";
}

/// The securities of a page, by what the scan meets first: a code by its text, a name by its text at each length
/// that a name has.
class SecurityIndex {
public:
    SecurityIndex(const std::vector<NamedSecurity>& securities, int viewId)
    {
        m_codes.reserve(securities.size());
        m_names.reserve(securities.size());
        for (const NamedSecurity& security : securities) {
            if (LinksMarket(security.market, viewId, false) && !security.code.empty()) {
                m_codes.try_emplace(security.code, &security);
                m_codeLengths.set(std::min(security.code.size(), kLongestKnownLength));
                m_lettersStartCodes |= !IsDigit(security.code.front());
            }
            if (LinksMarket(security.market, viewId, true) && security.name.size() >= 2) {
                m_names.try_emplace(security.name, &security);
                m_nameLeads.set(LeadOf(security.name));
                if (std::ranges::find(m_nameLengths, security.name.size()) == m_nameLengths.end())
                    m_nameLengths.push_back(security.name.size());
            }
        }
        // The longest name wins where one begins another.
        std::ranges::sort(m_nameLengths, std::greater{});
    }

    bool Empty() const { return m_codes.empty() && m_names.empty(); }

    /// The security whose code is the whole run at `at`: of digits when it starts with one, else of digits and
    /// letters.
    const NamedSecurity* CodeAt(std::string_view page, std::size_t at, std::size_t& length) const
    {
        const bool digits = IsDigit(page[at]);
        length = 0;
        while (at + length < page.size() && (digits ? IsDigit(page[at + length]) : IsLetterOrDigit(page[at + length])))
            ++length;
        // Most runs are of no code's length, or are words where no code starts with a letter.
        if (!m_codeLengths.test(std::min(length, kLongestKnownLength)) || (!digits && !m_lettersStartCodes))
            return nullptr;
        const auto found = m_codes.find(page.substr(at, length));
        return found == m_codes.end() ? nullptr : found->second;
    }

    /// Whether a name may begin at `at`: most characters of a text begin none.
    bool MayBeginName(std::string_view page, std::size_t at) const
    {
        return at + 2 <= page.size() && m_nameLeads.test(LeadOf(page.substr(at)));
    }

    const NamedSecurity* NameAt(std::string_view page, std::size_t at) const
    {
        if (!MayBeginName(page, at))
            return nullptr;
        for (const std::size_t length : m_nameLengths) {
            if (at + length > page.size())
                continue;
            if (const auto found = m_names.find(page.substr(at, length)); found != m_names.end())
                return found->second;
        }
        return nullptr;
    }

private:
    /// Codes as long as this or longer share one mark of their length.
    static constexpr std::size_t kLongestKnownLength = 63;

    /// The first character of a name, which is all that most places of a text are tested for.
    static std::uint16_t LeadOf(std::string_view text)
    {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(text[0]) << 8 |
                                          static_cast<unsigned char>(text[1]));
    }

    std::unordered_map<std::string_view, const NamedSecurity*> m_codes;
    std::bitset<kLongestKnownLength + 1> m_codeLengths;
    bool m_lettersStartCodes = false;
    std::unordered_map<std::string_view, const NamedSecurity*> m_names;
    std::bitset<1 << 16> m_nameLeads;
    std::vector<std::size_t> m_nameLengths;
};

/// Codes and names become links, in one pass; the text of a link that is there already stays as it is.
std::string LinkSecurities(const std::string& page, const std::vector<NamedSecurity>& securities,
                           const PageStyle& style)
{
    if (page.find("vqfp:hlink[BASEDOC") != std::string::npos || page.find("vqfp:hlink[/BASEDOC") != std::string::npos ||
        page.find("href=\"app:") != std::string::npos)
        return page;
    const SecurityIndex index(securities, style.viewId);
    if (index.Empty())
        return page;
    std::string out;
    out.reserve(page.size() * 2);
    // What comes between two links is copied in one piece, as the next link or the end comes.
    std::size_t copied = 0;
    const auto copyUpTo = [&](std::size_t end) {
        out.append(page, copied, end - copied);
        copied = end;
    };
    for (std::size_t at = 0; at < page.size();) {
        const char byte = page[at];
        // Most of a text is characters that begin no name and marks that begin nothing: they are passed at once.
        if (IsLeadByte(byte) ? !index.MayBeginName(page, at) : byte != '<' && !IsLetterOrDigit(byte)) {
            at += CharLength(page, at);
            continue;
        }
        if (byte == '<' && StartsWithNoCase(std::string_view(page).substr(at), "<a ")) {
            const std::size_t close = FindText(page, "</", at);
            at = close == std::string::npos ? page.size() : close;
            continue;
        }
        const char before = at > 0 ? page[at - 1] : ' ';
        // A code inside a longer number, or after "#", is no code; nor is the whole or the fraction of an amount.
        const bool afterPoint = before == '.' && at > 1 && IsDigit(page[at - 2]);
        const bool runStarts = IsDigit(byte) ? !IsDigit(before) && before != '#' && !afterPoint
                                             : IsLetter(byte) && !IsLetterOrDigit(before);
        std::size_t length = 0;
        const NamedSecurity* coded = runStarts ? index.CodeAt(page, at, length) : nullptr;
        if (coded && IsDigit(byte) && at + length + 1 < page.size() && page[at + length] == '.' &&
            IsDigit(page[at + length + 1]))
            coded = nullptr;
        if (coded) {
            copyUpTo(at);
            AppendLink(out, *coded, coded->code, coded->code == style.currentCode, style.highlight);
            copied = at += length;
        } else if (const NamedSecurity* named = IsLeadByte(byte) ? index.NameAt(page, at) : nullptr) {
            copyUpTo(at);
            AppendLink(out, *named, named->name, named->name == style.currentName, style.highlight);
            copied = at += named->name.size();
        } else {
            at += runStarts && length > 0 ? length : CharLength(page, at);
        }
    }
    copyUpTo(page.size());
    return out;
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
    page = LinkSecurities(page, securities, style);
    if (page.empty())
        page = " ";
    const FontSetting& font = style.font;
    std::string html = Format("%s%s<font  face=\"%s\" style=\"font-size:%dpt \"> ", font.italic ? "<i>" : "",
                              font.bold ? "<b>" : "", font.face.view(), font.size);
    const std::string_view closing[] = {"</font> ", font.italic ? "</i>" : "", font.bold ? "</b>" : ""};
    html.reserve(html.size() + page.size() + 16);
    html += page;
    for (const std::string_view part : closing)
        html += part;
    return html;
}

std::vector<NamedSecurity> SecuritiesNamedIn(std::string_view text)
{
    constexpr std::size_t kMostLinkedSecurities = 100;
    std::vector<NamedSecurity> named;
    for (const VQStockCode_Packet& stock :
         quotes::SearchByText(SearchedText(text), 0) | std::views::take(kMostLinkedSecurities))
        named.push_back({stock.market.str(), stock.code.str(), stock.name.str()});
    return named;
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
