#pragma once

// Pages are written as text into a string that grows as it must: no figure or text from a file can overrun it.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

/// How the cells of a column line up: texts and dates on the left, figures on the right.
enum class CellAlign { Left, Right };

/// The head of a column of a page's table, and how its cells line up.
struct TableHead {
    constexpr TableHead(std::string_view text, CellAlign align = CellAlign::Left) : text(text), align(align) {}
    constexpr TableHead(const char* text) : text(text) {}
    std::string_view text;
    CellAlign align = CellAlign::Left;
};
/// The head of a column of figures.
constexpr TableHead Figure(std::string_view text)
{
    return {text, CellAlign::Right};
}

/// A page being written: a title, tables of rows, and the page's frame around them.
/// How a row of a table stands out: set off, or shaded to tell its group from the next.
enum class RowLook { Plain, Emphasis, Shaded };

class HtmlPage {
public:
    explicit HtmlPage(std::string_view title);
    /// A heading over what follows.
    void Heading(std::string_view text);
    /// Starts a table with its column heads, which say how the cells of the rows below them line up.
    void BeginTable(std::initializer_list<TableHead> heads) { BeginTable(std::span(heads.begin(), heads.size())); }
    void BeginTable(std::span<const TableHead> heads);
    /// A row of cells, already HTML; `emphasis` sets it off.
    void Row(std::initializer_list<std::string_view> cells, bool emphasis = false)
    {
        Row(cells, emphasis ? RowLook::Emphasis : RowLook::Plain);
    }
    void Row(std::initializer_list<std::string_view> cells, RowLook look)
    {
        Row(std::span(cells.begin(), cells.size()), look);
    }
    /// `style` colours the row beyond its look (a CSS declaration list, such as a report period's colours).
    void Row(std::span<const std::string_view> cells, RowLook look, std::string_view style = {});
    void EndTable();
    /// A paragraph of plain text.
    void Paragraph(std::string_view text);
    /// Markup made elsewhere.
    void Raw(std::string_view html) { m_html += html; }
    /// The finished page.
    std::string Finish();

private:
    std::string m_html;
    std::vector<CellAlign> m_aligns;  ///< of the open table's columns
};

}  // namespace tt::profile
