/*
 * Turns a plain text into an HTML page, splitting it at line ends, then looking for the mark in
 * each raw line and escaping the pieces around it. Because the search comes before the escaping, a
 * mark such as "amp" is not found inside an "&amp;" that the page itself wrote. The counting of
 * marks walks the text in the same way, so that its total fits the anchors, which are numbered
 * from 0 through the whole page.
 */
#include "info/infocenter/TextPage.h"

#include "base/Format.h"
#include "base/Text.h"

#include <algorithm>
#include <utility>

namespace tt::info {

namespace {

// Places in TextPaneLook::marks. The settings save those colours by place, so another order here
// would give saved colours other roles.
enum MarkColor { MarkText, MarkBack, CurrentText, CurrentBack };

std::string Escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string FontStyle(const FontSetting& font)
{
    // The face stands in single quotes because the result goes inside a double-quoted style
    // attribute.
    return Format("font-family:'%s'; font-size:%dpx; font-weight:%s; font-style:%s", font.face.view(), font.size,
                  font.bold ? "bold" : "normal", font.italic ? "italic" : "normal");
}

std::string Span(std::string_view text, COLORREF color, COLORREF back)
{
    return Format("<span style=\"color:%s; background-color:%s\">%s</span>", HtmlColor(color), HtmlColor(back),
                  Escaped(text));
}

/// One line, its marks coloured and each an anchor; `occurrence` counts them over the whole text.
std::string MarkedLine(std::string_view line, const TextPaneLook& look, const TextPageParts& parts, int& occurrence)
{
    const std::string_view mark = parts.mark;
    if (mark.empty())
        return Escaped(line);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = FindText(line, mark); at != std::string_view::npos; at = FindText(line, mark, from)) {
        out += Escaped(line.substr(from, at - from));
        const bool current = occurrence == parts.currentMark;
        out += Format("<a name=\"%s\"></a>", MarkAnchor(occurrence++));
        out += Span(mark, look.marks[current ? CurrentText : MarkText], look.marks[current ? CurrentBack : MarkBack]);
        // Going on after the whole mark keeps matches from overlapping: "aa" is marked once in
        // "aaa" and twice in "aaaa". An empty mark would never move on, hence the early return
        // above.
        from = at + mark.size();
    }
    return out + Escaped(line.substr(from));
}

}  // namespace

std::string MarkAnchor(int occurrence)
{
    return Format("mark%d", occurrence);
}

int CountMarks(std::string_view text, std::string_view mark)
{
    if (mark.empty())
        return 0;
    int count = 0;
    // As the page marks them: line by line, so that no mark runs over a line end.
    for (std::size_t from = 0; from <= text.size();) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(from, end - from);
        for (std::size_t at = FindText(line, mark); at != std::string_view::npos;
             at = FindText(line, mark, at + mark.size()))
            ++count;
        from = end + 1;
    }
    return count;
}

std::string HtmlColor(COLORREF color)
{
    // A COLORREF holds red in its lowest byte and blue in its third, the reverse of HTML's order:
    // 0xFF9B05 becomes "#059BFF".
    return Format("#%02X%02X%02X", color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
}

std::string PlainTextPage(std::string_view text, const TextPaneLook& look, const TextPageParts& parts)
{
    const COLORREF titleText = parts.active ? look.activeTitleText : look.titleText;
    const COLORREF titleBack = parts.active ? look.activeBack1 : look.titleBack1;
    std::string page = Format("<html><body style=\"background-color:%s\">", HtmlColor(look.back));
    if (!parts.title.empty())
        page += Format("<p style=\"%s; color:%s; background-color:%s; margin:0 0 6px 0\">%s</p>", FontStyle(look.title),
                       HtmlColor(titleText), HtmlColor(titleBack), Escaped(parts.title));
    page += Format("<div style=\"%s; color:%s\">", FontStyle(look.body), HtmlColor(look.text));
    // Runs on from line to line, so that anchors stay unique and `currentMark` can name an
    // occurrence anywhere in the text.
    int occurrence = 0;
    std::size_t from = 0;
    // The `<=` lets an empty text give one empty paragraph, and "a\n" two: "a" and an empty one.
    // After the last line `from` is size + 1, which ends the loop.
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(from, end - from);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // The spacing is a saved setting, so it is held to 0 to 20 pixels. `pre-wrap` keeps runs
        // of spaces, which HTML would otherwise fold into one.
        page += Format("<p style=\"margin:0 0 %dpx 0; white-space:pre-wrap\">%s</p>", std::clamp(look.spacing, 0, 20),
                       MarkedLine(line, look, parts, occurrence));
        from = end + 1;
    }
    return page + "</div></body></html>";
}

}  // namespace tt::info
