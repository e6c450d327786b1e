#include "info/companyprofile/Html.h"

#include "base/Text.h"

#include <algorithm>

#include <cctype>

namespace tt::profile {

namespace {

constexpr std::string_view kPageStyle =
    "<style>body{font-size:12pt}table{border-collapse:collapse}"
    "td,th{border:1px solid #808080;padding:2px 6px;white-space:nowrap}th{background:#E0E0E0}"
    "td.n{text-align:right}tr.e{background:#FFF0C0}tr.s{background:#E8EEF8}</style>";
constexpr int kTabWidth = 4;

/// Appends one GBK character, or its escape.
void AppendEscaped(std::string& html, std::string_view character)
{
    if (character == "<")
        html += "&lt;";
    else if (character == ">")
        html += "&gt;";
    else if (character == "&")
        html += "&amp;";
    else if (character == "\"")
        html += "&quot;";
    else
        html += character;
}

}  // namespace

std::string EscapeHtml(std::string_view text)
{
    std::string html;
    html.reserve(text.size());
    for (const std::string_view character : Characters(text))
        AppendEscaped(html, character);
    return html;
}

std::string TextToHtml(std::string_view text)
{
    std::string html;
    html.reserve(text.size() * 2);
    for (const std::string_view character : Characters(text)) {
        if (character == "\r")
            continue;
        if (character == "\n")
            html += "<br>";
        else if (character == " ")
            html += "&nbsp;";
        else if (character == "\t")
            for (int n = 0; n < kTabWidth; ++n)
                html += "&nbsp;";
        else
            AppendEscaped(html, character);
    }
    return html;
}

std::string WebLink(std::string_view address, std::string_view text)
{
    const std::string lower = ToLower(address);
    if (!lower.starts_with("http://") && !lower.starts_with("https://"))
        return EscapeHtml(text);
    return "<a href=\"" + EscapeHtml(address) + "\">" + EscapeHtml(text) + "</a>";
}

HtmlPage::HtmlPage(std::string_view title)
{
    m_html = "<html><head><title>" + EscapeHtml(title) + "</title>" + std::string(kPageStyle) + "</head><body>";
    m_html += "<h2>" + EscapeHtml(title) + "</h2>";
}

void HtmlPage::Heading(std::string_view text)
{
    m_html += "<h3>" + EscapeHtml(text) + "</h3>";
}

void HtmlPage::BeginTable(std::initializer_list<std::string_view> heads)
{
    m_html += "<table><tr>";
    for (const std::string_view head : heads)
        m_html += "<th>" + EscapeHtml(head) + "</th>";
    m_html += "</tr>";
}

void HtmlPage::Row(std::initializer_list<std::string_view> cells, RowLook look)
{
    constexpr std::string_view kRowStarts[] = {"<tr>", "<tr class=\"e\">", "<tr class=\"s\">"};
    m_html += kRowStarts[static_cast<int>(look)];
    for (const std::string_view cell : cells) {
        // Figures line up on the right.
        const bool number =
            !cell.empty() && (std::isdigit(static_cast<unsigned char>(cell.front())) || cell.front() == '-');
        m_html += number ? "<td class=\"n\">" : "<td>";
        m_html += cell;
        m_html += "</td>";
    }
    m_html += "</tr>";
}

void HtmlPage::EndTable()
{
    m_html += "</table>";
}

void HtmlPage::Paragraph(std::string_view text)
{
    m_html += "<p>" + EscapeHtml(text) + "</p>";
}

std::string HtmlPage::Finish()
{
    return std::move(m_html) + "</body></html>";
}

std::string TextOfHtml(std::string_view html)
{
    constexpr std::string_view kBreaks[] = {"<br", "<p", "</p"};
    constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    std::string text;
    for (std::size_t at = 0; at < html.size();) {
        if (html[at] == '<') {
            const std::size_t end = html.find('>', at);
            const std::string_view tag =
                html.substr(at, end == std::string_view::npos ? std::string_view::npos : end + 1 - at);
            const auto breaks = [&](std::string_view name) {
                return StartsWithNoCase(tag, name) && tag.size() > name.size() &&
                       (tag[name.size()] == '>' || tag[name.size()] == ' ' || tag[name.size()] == '/');
            };
            if (std::ranges::any_of(kBreaks, breaks))
                text += "\r\n";
            at += tag.size();
            continue;
        }
        if (html[at] == '&') {
            const auto entity = std::ranges::find_if(
                kEntities, [&](const auto& each) { return StartsWithNoCase(html.substr(at), each.first); });
            if (entity != std::end(kEntities)) {
                text += entity->second;
                at += entity->first.size();
                continue;
            }
        }
        // A character whose second byte could be '<' or '&' is taken whole.
        const std::size_t length = static_cast<unsigned char>(html[at]) >= 0x81 && at + 1 < html.size() ? 2 : 1;
        text += html.substr(at, length);
        at += length;
    }
    return text;
}

}  // namespace tt::profile
