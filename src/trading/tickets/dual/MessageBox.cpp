/*
 * Shows a message with an optional picture and up to four buttons, and ends with the result of the
 * one pressed. SetMessageBox must run before the dialog opens: it stores the texts, the type and
 * the button list, from which OnInitDialog and OnInitButtons then build the rows.
 */
#include "trading/tickets/dual/MessageBox.h"

#include "frameworkapi/ui/DC.h"

#include <array>
#include <span>

namespace tt::trading::dual {
namespace {

constexpr int kMostButtons = 4, kLeastButtonWidth = 80, kButtonPadding = 24, kIconSize = 16;
// COLORREF keeps red in the low byte, so 0x0000FF is pure red.
constexpr COLORREF kSecondLineColor = 0x0000FF;
// The two masks split the type: MB_RETRYCANCEL with a picture gives 5 under the first, which
// indexes kButtonSets, and the picture's kind under the second.
constexpr UINT kButtonBits = 0x0F, kIconBits = 0xF0;

/// The standard sets of buttons, by the low bits of the type.
const std::array<std::vector<CDialog_MessageBox::Button>, 7> kButtonSets = {{
    {{"确定(&O)", IDOK}},
    {{"确定(&O)", IDOK}, {"取消(&C)", IDCANCEL}},
    {{"放弃(&A)", IDABORT}, {"重试(&R)", IDRETRY}, {"忽略(&I)", IDIGNORE}},
    {{"是(&Y)", IDYES}, {"否(&N)", IDNO}, {"取消(&C)", IDCANCEL}},
    {{"是(&Y)", IDYES}, {"否(&N)", IDNO}},
    {{"重试(&R)", IDRETRY}, {"取消(&C)", IDCANCEL}},
    {{"取消(&C)", IDCANCEL}, {"重试(&R)", IDRETRY}, {"继续(&N)", IDCONTINUE}},
}};

/// The picture of each kind: its colour and its sign.
struct IconLook {
    UINT kind;
    COLORREF color;
    const char* sign;
};
constexpr std::array<IconLook, 4> kIcons = {{
    {MB_ICONERROR, 0x2020D0, "×"},
    {MB_ICONQUESTION, 0xC06020, "?"},
    {MB_ICONWARNING, 0x00B0F0, "!"},
    {MB_ICONINFORMATION, 0xC06020, "i"},
}};

// Null when the type names no picture in the table. DrawIcon dereferences the result unchecked,
// relying on OnInitDialog to add the canvas only when there is one.
const IconLook* IconOf(UINT type)
{
    const auto found = std::ranges::find(kIcons, type & kIconBits, &IconLook::kind);
    return found == kIcons.end() ? nullptr : &*found;
}

}  // namespace

CDialog_MessageBox::CDialog_MessageBox() : CVQDialog("信息处理")
{
    SetButtons({}, {});
}

void CDialog_MessageBox::SetMessageBox(std::string message, std::string secondLine, std::string caption, UINT type,
                                       std::vector<std::string> buttons)
{
    m_message = std::move(message);
    m_secondLine = std::move(secondLine);
    m_type = type;
    m_caption = std::move(caption);
    m_buttons.clear();
    // Texts past the fourth are dropped, and the first empty one ends the list: "A", "", "C" gives
    // only "A".
    for (const std::string& text : std::span(buttons).first(std::min<std::size_t>(buttons.size(), kMostButtons))) {
        if (text.empty())
            break;
        m_buttons.push_back({text, IDCUSTOM + static_cast<int>(m_buttons.size())});
    }
    if (m_buttons.empty()) {
        const UINT set = type & kButtonBits;
        // The table ends at set 6, so 7 to 15 fall back to the single OK button.
        m_buttons = kButtonSets[set < kButtonSets.size() ? set : MB_OK];
    }
}

void CDialog_MessageBox::OnInitDialog(Form& form)
{
    if (!m_caption.empty())
        SetWindowText(m_caption);
    FormRow& row = form.Row();
    if (IconOf(m_type))
        row.Canvas({kIconSize + 24, kIconSize + 8}, [this](CDC& dc, const CRect& rect) { DrawIcon(dc, rect); });
    row.Note(m_message);
    if (!m_secondLine.empty())
        form.Row().Note(m_secondLine).TextColor(kSecondLineColor);
}

void CDialog_MessageBox::OnInitButtons(FormRow& row)
{
    for (const Button& button : m_buttons) {
        const int width = std::max(kLeastButtonWidth, CFont().TextWidth(button.caption) + kButtonPadding);
        // The result is copied into the callback, which therefore does not depend on the loop's
        // reference.
        row.Button(button.caption, [this, result = button.result] { EndDialog(result); }).Width(width);
    }
}

void CDialog_MessageBox::OnEnter()
{
    if (!m_buttons.empty())
        EndDialog(m_buttons.front().result);
}

void CDialog_MessageBox::DrawIcon(CDC& dc, const CRect& rect) const
{
    const IconLook& look = *IconOf(m_type);
    // Centres the circle in the 40 by 24 canvas: 12 + 16 + 12 across and 4 + 16 + 4 down.
    const CRect circle = CRect::At({rect.left + 12, rect.top + 4}, {kIconSize, kIconSize});
    dc.SelectObject(CPen{look.color});
    dc.SelectObject(CBrush{look.color});
    dc.Ellipse(circle);
    dc.SelectObject(CFont(12, FontStyle::Bold));
    dc.DrawText(look.sign, circle, DT_CELL_CENTER, Color::White);
}

}  // namespace tt::trading::dual
