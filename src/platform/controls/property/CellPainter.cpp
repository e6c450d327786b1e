/*
 * Works out how one property cell divides its rectangle between label and value, and paints both.
 * Draw handles the icon, the glyph or button face and the label, and hands kinds with a separate
 * value to DrawValue; both take the dividing edge from ValueRect, which is also where the grid
 * places its editor. The painter keeps a reference to the cell, so the cell must outlive it, and
 * field values are read anew at each call.
 */
#include "platform/controls/property/CellPainter.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "frameworkapi/framework/Language.h"
#include "platform/controls/drawn/Glyphs.h"

namespace tt::platform {

namespace {

constexpr int kMargin = 4;
constexpr int kNarrowestValue = 22;
constexpr int kWidestSwatch = 48;
constexpr int kArrowWidth = 14;
constexpr COLORREF kValueColor = RGB(0, 64, 160);

bool HasGlyph(PropertyKind kind)
{
    return kind == PropertyKind::Check || kind == PropertyKind::Bit || kind == PropertyKind::Option;
}

}  // namespace

// For a Bit, `value` is a mask tested against the number; for an Option it is the one number that
// selects this button. Other kinds count as set when the number is not zero.
bool IsSet(const PropertyCell& cell)
{
    if (cell.kind == PropertyKind::Bit)
        return cell.number.HasBits(static_cast<std::uint32_t>(cell.value));
    return cell.kind == PropertyKind::Option ? cell.number.Get() == cell.value : cell.number.Get() != 0;
}

CellPainter::CellPainter(const PropertyCell& cell, const CRect& rect, int languageGroup)
    : m_cell(cell), m_rect(rect), m_languageGroup(languageGroup),
      m_label(GetVFCLanguageString(languageGroup, cell.label))
{
}

CRect CellPainter::ValueRect() const
{
    if (m_label.empty() || m_cell.kind == PropertyKind::Custom)
        return m_rect;
    // The value is never the one to give way.
    const int needed = std::max(kNarrowestValue, CFont().TextWidth(ValueText()) + 2 * kMargin);
    CRect rect = m_rect;
    // In a cell 100 wide with a label of 80 and a value text of 30, the value needs 38, so it
    // starts at 62 instead of 85 and the label is shortened. The outer max keeps the left edge
    // inside a cell that is narrower than the value needs.
    rect.left += std::max(0, std::min(CFont().TextWidth(m_label) + kMargin + 1, rect.Width() - needed));
    return m_cell.kind == PropertyKind::Color ? rect.CutRight(std::min(rect.Width(), kWidestSwatch)) : rect;
}

bool CellPainter::IsCut() const
{
    return CFont().TextWidth(m_label) + kMargin + (HasGlyph(m_cell.kind) ? kGlyphWidth : 0) > m_rect.Width();
}

std::string CellPainter::ValueText() const
{
    const int whole = ToPixel(m_cell.number.Get());
    switch (m_cell.kind) {
    case PropertyKind::Number: return m_cell.format.Text(m_cell.number.Get());
    case PropertyKind::Date: return IsValidDate(whole) ? DateText(whole, '-') : "";
    case PropertyKind::Time: return TimeText(whole);
    case PropertyKind::Choice:
        return whole >= 0 && whole < std::ssize(m_cell.choices)
                   ? GetVFCLanguageString(m_languageGroup, m_cell.choices[whole])
                   : "";
    default: return m_cell.text.Get();
    }
}

void CellPainter::Draw(CDC& dc) const
{
    const COLORREF color = m_cell.enabled ? m_cell.foreColor : Color::Gray;
    CRect text = m_rect.Deflated(kMargin, 0, 0, 0);
    UINT format = DT_CELL_LEFT;
    if (!m_cell.icon.IsNull()) {
        const CSize size = m_cell.icon.Size();
        const CRect room = text.CutLeft(std::min(text.Width(), size.cx + kMargin));
        dc.DrawBitmap(CPoint{room.left, room.top + (room.Height() - size.cy) / 2}, m_cell.icon);
    }
    if (HasGlyph(m_cell.kind)) {
        text.left -= 2;
        const auto draw = m_cell.kind == PropertyKind::Option ? DrawOptionButton : DrawCheckBox;
        draw(dc, text.CutLeft(kGlyphWidth), IsSet(m_cell), m_cell.enabled);
    } else if (m_cell.kind == PropertyKind::Button) {
        text = m_rect.Deflated(2, 2);
        format = DT_CELL_CENTER;
        dc.FillSolidRect(text, m_cell.backColor.value_or(COLOR_3DLIGHT));
        dc.FrameRect(text, COLOR_BTNSHADOW);
    } else if (m_cell.kind != PropertyKind::Text && m_cell.kind != PropertyKind::Custom) {
        // The label ends where the value begins, so a long one gets its ellipsis there instead of
        // running under the value.
        text.right = ValueRect().left;
        // The value colour replaces only plain black; a colour set for the cell, or the gray of a
        // disabled one, carries over to the value.
        DrawValue(dc, m_cell.enabled && color == Color::Black ? kValueColor : color);
    }
    if (!m_label.empty())
        dc.DrawText(m_label, text, format | DT_END_ELLIPSIS, color);
}

void CellPainter::DrawValue(CDC& dc, COLORREF color) const
{
    CRect rect = ValueRect();
    if (m_cell.kind == PropertyKind::Color) {
        // The signed 64-bit step lets a negative number wrap on its way to COLORREF: -1 becomes
        // 0xFFFFFFFF, and the mask then keeps the three colour bytes.
        const auto shown = static_cast<COLORREF>(static_cast<std::int64_t>(m_cell.number.Get()));
        dc.FillSolidRect(rect.Deflated(kMargin, kMargin), shown & Color::White);
        dc.FrameRect(rect.Deflated(kMargin, kMargin), COLOR_3DDKSHADOW);
        return;
    }
    // CutRight also shortens `rect`, so the text or pen sample drawn below stops before the arrow.
    if (!m_cell.choices.empty() || m_cell.kind == PropertyKind::FontFace)
        DrawArrow(dc, rect.CutRight(kArrowWidth), Pointing::Down, COLOR_3DDKSHADOW);
    if (m_cell.kind == PropertyKind::PenStyle) {
        const int y = rect.CenterPoint().y;
        // The field may hold a number that is no pen style; clamping turns 9 into PS_NULL and -1
        // into PS_SOLID.
        const int style = std::clamp(ToPixel(m_cell.number.Get()), PS_SOLID, PS_NULL);
        dc.Line({rect.left + kMargin, y}, {rect.right, y}, {color, 1, style});
    } else {
        dc.DrawText(ValueText(), rect.Deflated(kMargin, 0, 0, 0), DT_CELL_LEFT | DT_END_ELLIPSIS, color);
    }
}

}  // namespace tt::platform
