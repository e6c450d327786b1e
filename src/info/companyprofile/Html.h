#pragma once

// Pages are written as text into a string that grows as it must: no figure or text from a file can overrun it.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tt::profile {

/// A text as HTML, with its markup characters escaped.
std::string EscapeHtml(std::string_view text);
/// A text file as HTML: lines become breaks, blanks and tabs keep their room, markup is escaped.
std::string TextToHtml(std::string_view text);
/// The text of a page that the information service sends: breaks and paragraphs become line breaks, every other tag
/// and every picture is dropped, so that nothing of its markup reaches a page.
std::string TextOfHtml(std::string_view html);
/// The same as HTML of this page's own making: the text escaped, with its line breaks, and the pictures whose source
/// `picture` turns into an address (a copy of the picture here); every other tag, script and picture is dropped.
std::string ServiceTextHtml(std::string_view html,
                            const std::function<std::optional<std::string>(std::string_view source)>& picture);
/// The address of a picture that a page may show: a file below the data root, there now; nothing for any other.
std::optional<std::string> LocalPictureAddress(std::string_view source);
/// A link to a web address, or the escaped text alone when the address is not http or https.
std::string WebLink(std::string_view address, std::string_view text);

/// A page being written: a title, tables of rows, and the page's frame around them.
/// How a row of a table stands out: set off, or shaded to tell its group from the next.
enum class RowLook { Plain, Emphasis, Shaded };

class HtmlPage {
public:
    explicit HtmlPage(std::string_view title);
    /// A heading over what follows.
    void Heading(std::string_view text);
    /// Starts a table with its column heads.
    void BeginTable(std::initializer_list<std::string_view> heads)
    {
        BeginTable(std::span(heads.begin(), heads.size()));
    }
    void BeginTable(std::span<const std::string_view> heads);
    /// A row of cells, already HTML; `emphasis` sets it off.
    void Row(std::initializer_list<std::string_view> cells, bool emphasis = false)
    {
        Row(cells, emphasis ? RowLook::Emphasis : RowLook::Plain);
    }
    void Row(std::initializer_list<std::string_view> cells, RowLook look)
    {
        Row(std::span(cells.begin(), cells.size()), look);
    }
    void Row(std::span<const std::string_view> cells, RowLook look);
    void EndTable();
    /// A paragraph of plain text.
    void Paragraph(std::string_view text);
    /// Markup made elsewhere.
    void Raw(std::string_view html) { m_html += html; }
    /// The finished page.
    std::string Finish();

private:
    std::string m_html;
};

}  // namespace tt::profile
