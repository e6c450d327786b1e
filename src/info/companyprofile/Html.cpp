/*
 * Builds the HTML pages that the views show and converts text between plain and HTML form.
 * `HtmlPage` gathers its markup in one string: a table's heads set the alignment that the
 * following rows use until the table ends, and `Finish` gives the string away. Service pages go
 * through `ServiceTextHtml`, which reduces the text between pictures to plain text, escapes it
 * again for the page, and keeps just those pictures for which its callback names an address. Plain
 * text is handled by whole characters, so a two-byte character is neither split nor counted as
 * two.
 */
#include "info/companyprofile/Html.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "base/Text.h"

#include <algorithm>

#include <cctype>

namespace tt::profile {

namespace {

// The bordered cells serve the templates' tables. The page's own tables ("g") draw the same grid as the gaps of one
// pixel between their cells, over the table's colour, with rows of the page's colour: a browser lays out and paints
// collapsed borders at several times the cost.
constexpr std::string_view kPageStyle =
    "<style>body{font-size:12pt}table{border-collapse:collapse}"
    "td,th{border:1px solid #808080;padding:2px 6px;white-space:nowrap}th{background:#E0E0E0}"
    "td.n{text-align:right}tr.e{background:#FFF0C0}tr.s{background:#E8EEF8}"
    "table.g{border-collapse:separate;border-style:none;background:#808080}td.g,td.gn,th.g{border-style:none}"
    "td.gn{text-align:right}tr.p{background:#FFFFFF}</style>";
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

// Keeps the layout of plain text: line breaks become tags, and blanks become "&nbsp;" because a
// browser would otherwise fold a run of them into one.
std::string TextToHtml(std::string_view text)
{
    std::string html;
    html.reserve(text.size() * 2);
    // A tab fills to the next stop, so that tabbed columns line up; a Chinese character is two columns wide.
    int column = 0;
    for (const std::string_view character : Characters(text)) {
        // Dropped, so that "\r\n" gives one break and not two.
        if (character == "\r")
            continue;
        if (character == "\n") {
            html += "<br>";
            column = 0;
        } else if (character == "\t") {
            // After "ab" the column is 2 and the tab fills 2 blanks, up to column 4. At column 4
            // itself it fills 4, so a tab is at least one blank wide.
            const int fill = kTabWidth - column % kTabWidth;
            for (int n = 0; n < fill; ++n)
                html += "&nbsp;";
            column += fill;
        } else {
            if (character == " ")
                html += "&nbsp;";
            else
                AppendEscaped(html, character);
            column += character.size() == 1 ? 1 : 2;
        }
    }
    return html;
}

std::string WebLink(std::string_view address, std::string_view text)
{
    // The lowered copy serves the test alone; the link keeps the address as written, since the
    // case of a path can matter. Text whose address has another scheme, or none, is shown without
    // a link.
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

void HtmlPage::BeginTable(std::span<const TableHead> heads)
{
    // The alignments are kept for the calls of `Row` that follow, one for each head in order.
    m_aligns.clear();
    m_html += "<table class=\"g\" cellspacing=\"1\"><tr>";
    for (const TableHead& head : heads) {
        m_aligns.push_back(head.align);
        m_html += "<th class=\"g\">" + EscapeHtml(head.text) + "</th>";
    }
    m_html += "</tr>";
}

// The cells and the style go into the page as they are, so that a cell can hold markup such as a
// link. A caller must therefore escape plain text itself, with `EscapeHtml` for one.
void HtmlPage::Row(std::span<const std::string_view> cells, RowLook look, std::string_view style)
{
    // Indexed by the value of `RowLook`, so the order here must follow that enum.
    constexpr std::string_view kRowClasses[] = {" class=\"p\"", " class=\"e\"", " class=\"s\""};
    m_html += "<tr";
    m_html += kRowClasses[static_cast<int>(look)];
    if (!style.empty()) {
        m_html += " style=\"";
        m_html += style;
        m_html += '"';
    }
    m_html += '>';
    for (std::size_t column = 0; column < cells.size(); ++column) {
        const std::string_view cell = cells[column];
        // A cell beyond the last head has no alignment of its own and is set as text, on the left.
        const bool figure = column < m_aligns.size() && m_aligns[column] == CellAlign::Right;
        m_html += figure ? "<td class=\"gn\">" : "<td class=\"g\">";
        m_html += cell;
        m_html += "</td>";
    }
    m_html += "</tr>";
}

void HtmlPage::EndTable()
{
    m_aligns.clear();
    m_html += "</table>";
}

void HtmlPage::Paragraph(std::string_view text)
{
    m_html += "<p>" + EscapeHtml(text) + "</p>";
}

std::string HtmlPage::Finish()
{
    // Moves the gathered markup out, so the page is finished once and not added to afterwards.
    return std::move(m_html) + "</body></html>";
}

namespace {

/// Where a word of ASCII letters first stands in a text from `from` on, whatever its case.
std::size_t FindNoCase(std::string_view text, std::string_view word, std::size_t from = 0)
{
    // Adding the word's length on the left avoids a subtraction that would wrap round when the
    // text is shorter than the word. A start past the end finds nothing.
    for (std::size_t at = from; at + word.size() <= text.size(); ++at)
        if (StartsWithNoCase(text.substr(at), word))
            return at;
    return std::string_view::npos;
}

/// The value of an attribute of a tag, quoted or not; nothing when the tag has none.
std::optional<std::string_view> AttributeOf(std::string_view tag, std::string_view name)
{
    // A match that is not a whole name is stepped over and the search goes on: in `<img data-src=a
    // src=b>` the first "src" follows a hyphen, so the value is "b".
    for (std::size_t at = 0; (at = FindNoCase(tag, name, at)) != std::string_view::npos; at += name.size()) {
        // Only a whole attribute name, followed by its "=".
        const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n');
        std::size_t value = at + name.size();
        while (value < tag.size() && tag[value] == ' ')
            ++value;
        if (!starts || value >= tag.size() || tag[value] != '=')
            continue;
        ++value;
        while (value < tag.size() && tag[value] == ' ')
            ++value;
        if (value < tag.size() && (tag[value] == '"' || tag[value] == '\'')) {
            // A quoted value may hold blanks and ">" but needs its closing quote; without one the
            // attribute counts as absent.
            const std::size_t close = tag.find(tag[value], value + 1);
            return close == std::string_view::npos ? std::nullopt
                                                   : std::optional(tag.substr(value + 1, close - value - 1));
        }
        // An unquoted value ends at the first blank or at the tag's end.
        const std::size_t end = tag.find_first_of(" >", value);
        return tag.substr(value, end == std::string_view::npos ? std::string_view::npos : end - value);
    }
    return std::nullopt;
}

/// Whether a tag is a picture's: "<img" followed by a blank.
bool IsPictureTag(std::string_view tag)
{
    return StartsWithNoCase(tag, "<img") && tag.size() > 4 && (tag[4] == ' ' || tag[4] == '\t' || tag[4] == '\n');
}

}  // namespace

std::string ServiceTextHtml(std::string_view html,
                            const std::function<std::optional<std::string>(std::string_view source)>& picture)
{
    std::string page;
    // The start of the text not yet written to the page, while `at` is where the search for the
    // next picture goes on.
    std::size_t text = 0;
    for (std::size_t at = 0; (at = FindNoCase(html, "<img", at)) != std::string_view::npos;) {
        const std::size_t end = html.find('>', at);
        // A page cut off inside a tag ends before it.
        if (end == std::string_view::npos)
            return page + TextToHtml(TextOfHtml(html.substr(text, at - text)));
        const std::string_view tag = html.substr(at, end + 1 - at);
        if (!IsPictureTag(tag)) {
            // Only the search moves on, past "<img". The tag stays in the pending text, where
            // `TextOfHtml` later drops it as it does other tags.
            at += 4;
            continue;
        }
        page += TextToHtml(TextOfHtml(html.substr(text, at - text)));
        // A picture without a source, or one that the callback refuses, leaves nothing behind, not
        // even a break.
        const auto source = AttributeOf(tag, "src");
        if (const auto address = source ? picture(*source) : std::nullopt)
            page += "<br><img src=\"" + EscapeHtml(*address) + "\"><br>";
        // In `A<img src=x>B` the tag starts at 1 and is 11 long, so both go to 12, where "B"
        // stands.
        at = text = at + tag.size();
    }
    return page + TextToHtml(TextOfHtml(html.substr(std::min(text, html.size()))));
}

std::optional<std::string> LocalPictureAddress(std::string_view source)
{
    constexpr std::string_view kFileScheme = "file://";
    // The scheme's two slashes go and the path's own slash stays. A relative path or a web address
    // then fails the next test, as it does not begin with a slash.
    if (StartsWithNoCase(source, kFileScheme))
        source.remove_prefix(kFileScheme.size());
    // The information module names its copy by its real path; nothing outside the data root is shown.
    const auto stored = source.starts_with('/') ? StoredPath(PathFromText(source)) : std::nullopt;
    const auto path = stored ? ResolvePath(*stored) : std::nullopt;
    if (!path || !FileExists(*path))
        return std::nullopt;
    return std::string(kFileScheme) + PathText(*path);
}

// Drops the tags and decodes five entities, in a single pass: what an entity yields is not read
// again, so "&amp;lt;" becomes "&lt;" and not "<". Other entities stay as written.
std::string TextOfHtml(std::string_view html)
{
    constexpr std::string_view kBreaks[] = {"<br", "<p", "</p"};
    constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    std::string text;
    for (std::size_t at = 0; at < html.size();) {
        if (html[at] == '<') {
            // A tag that is never closed reaches to the end, and the rest of the text goes with
            // it.
            const std::size_t end = html.find('>', at);
            const std::string_view tag =
                html.substr(at, end == std::string_view::npos ? std::string_view::npos : end + 1 - at);
            const auto breaks = [&](std::string_view name) {
                // The character after the name must end it, or "<pre>" would count as "<p". Both
                // ends of a paragraph break the line, so "<p>a</p>" gives a break before and after
                // the "a".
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
        // A lead byte that stands last has no second byte to take along and is copied alone.
        text += html.substr(at, length);
        at += length;
    }
    return text;
}

}  // namespace tt::profile
