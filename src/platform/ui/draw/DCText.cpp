/*
 * Lays out and draws text on a device context. DrawText splits a text into lines, places the block
 * in its rectangle and passes each line to TextOut, which has the font's face draw the glyphs and
 * notes the text on the surface. MeasureText uses the same splitting and block height, so its
 * result agrees with what DrawText draws over several lines.
 */
#include "frameworkapi/ui/DC.h"

#include "platform/ui/draw/FontFace.h"

namespace tt {

using platform::FirstCharacter;

namespace {

/// Characters fill their cells from top to bottom, so the lines of a paragraph need a gap.
constexpr int kLineGap = 2;

/// How many bytes of a line fit into `width`.
std::size_t FittingLength(const CFont& font, std::string_view line, int width)
{
    std::size_t length = 0;
    while (length < line.size()) {
        // Whole characters are taken, so a two-byte character is never cut in half.
        const std::string_view character = FirstCharacter(line.substr(length));
        width -= font.TextWidth(character);
        if (width < 0)
            break;
        length += character.size();
    }
    return length;
}

/// Where to break a line: at a blank or beside a Chinese character, else inside the word; never before its start.
std::size_t BreakPosition(const CFont& font, std::string_view line, int width)
{
    const std::size_t fitting = FittingLength(font, line, width);
    if (fitting == line.size())
        return fitting;
    std::size_t best = 0;
    // The character that begins at the limit is looked at too, so a blank there may hang over the
    // edge. With room for two characters, "ab cd" breaks after "ab ".
    for (std::size_t at = 0; at <= fitting;) {
        const std::string_view character = FirstCharacter(line.substr(at));
        const bool wide = character.size() > 1;
        // A line may break before a wide character, and after it if it still fits.
        if (wide)
            best = at;
        at += character.size();
        if (character == " " || (wide && at <= fitting))
            best = at;
    }
    // At least one character is taken even if it is too wide, or SplitLines would never get to the
    // end.
    return best > 0 ? best : std::max(fitting, FirstCharacter(line).size());
}

std::vector<std::string_view> SplitLines(const CFont& font, std::string_view text, int wrapWidth)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::string_view line = text.substr(0, text.find('\n'));
        // The last line may lack a newline, hence the limit.
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // Runs once even for an empty line, so blank lines keep their place.
        do {
            lines.push_back(line.substr(0, wrapWidth > 0 ? BreakPosition(font, line, wrapWidth) : line.size()));
            line.remove_prefix(lines.back().size());
        } while (!line.empty());
    }
    return lines;
}

int BlockHeight(const CFont& font, std::size_t lines)
{
    // The last line has no gap below it. Three lines of height 12 take 3 * 14 - 2 = 40, and no
    // lines count as one.
    return std::max(1, static_cast<int>(lines)) * (font.Height() + kLineGap) - kLineGap;
}

int Aligned(int start, int spare, bool centered, bool atEnd)
{
    // The spare room may be negative: TextOut passes a negated size to move a cell back from its
    // reference point.
    return start + (centered ? spare / 2 : atEnd ? spare : 0);
}

}  // namespace

int CDC::TextOut(int x, int y, std::string_view text, COLORREF color)
{
    const CSize size = GetTextExtent(text);
    // The bits of TA_RIGHT lie within TA_CENTER, so the masked value is compared whole.
    const UINT across = m_textAlign & TA_CENTER;
    const CRect cell = CRect::At({Aligned(x, -size.cx, across == TA_CENTER, across == TA_RIGHT),
                                  Aligned(y, -size.cy, false, m_textAlign & TA_BOTTOM)},
                                 size);
    // Descenders and italics reach a little beyond their cells.
    const CRect visible = DCAccess::Visible(*this, cell.Inflated(size.cy / 4, size.cy / 4));
    if (visible.IsRectEmpty() || text.empty())
        return size.cx;

    m_font.Glyphs().Draw(*m_surface, visible, cell.TopLeft() + m_origin, text, color);
    // The glyphs are rendered without an underline, so the line is drawn here, just below the
    // cell.
    if (m_font.Style() & FontStyle::Underline)
        FillSolidRect({cell.left, cell.bottom, cell.right, cell.bottom + 1}, color);
    m_surface->Touch(visible);
    m_surface->NoteText(text, DCAccess::Visible(*this, cell), color);
    return size.cx;
}

int CDC::DrawText(std::string_view text, const CRect& rect, UINT format, COLORREF color)
{
    std::vector<std::string_view> paragraph;
    std::span<const std::string_view> lines(&text, 1);
    if (!(format & DT_SINGLELINE)) {
        paragraph = SplitLines(m_font, text, format & DT_WORDBREAK ? rect.Width() : 0);
        lines = paragraph;
    }

    CDC target = format & DT_NOCLIP ? *this : Clipped(rect);
    // The positions below are left edges. The alignment changes only in the copy, not in this
    // context.
    target.SetTextAlign(TA_LEFT);
    const int height = BlockHeight(m_font, lines.size());
    int y = Aligned(rect.top, rect.Height() - height, format & DT_VCENTER, format & DT_BOTTOM);
    for (std::string_view line : lines) {
        // Must live until TextOut is done, as the line then points into it.
        std::string shortened;
        if (format & DT_END_ELLIPSIS && TextWidth(line) > rect.Width()) {
            constexpr std::string_view ellipsis = "…";
            // In a rectangle narrower than the ellipsis nothing of the line fits, and the ellipsis
            // stands alone.
            shortened = line.substr(0, FittingLength(m_font, line, rect.Width() - TextWidth(ellipsis)));
            line = shortened += ellipsis;
        }
        target.TextOut(Aligned(rect.left, rect.Width() - TextWidth(line), format & DT_CENTER, format & DT_RIGHT), y,
                       line, color);
        y += TextHeight() + kLineGap;
    }
    // The height of the whole block, including what was clipped away.
    return height;
}

CSize CDC::MeasureText(std::string_view text, int wrapWidth) const
{
    const auto lines = SplitLines(m_font, text, wrapWidth);
    CSize size{0, BlockHeight(m_font, lines.size())};
    for (const std::string_view line : lines)
        size.cx = std::max(size.cx, TextWidth(line));
    return size;
}

}  // namespace tt
