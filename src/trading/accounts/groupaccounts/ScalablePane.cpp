/*
 * Folds and unfolds a pane by one flag, m_expanded, from which the header's mark and the child's
 * visibility are derived; a header click and a direct Toggle() both flip it.
 */
#include "trading/accounts/groupaccounts/ScalablePane.h"

#include "frameworkapi/ui/DC.h"

namespace tt::trading::groupaccounts {
namespace {

constexpr COLORREF kBack = 0xF3EEDB, kFrame = 0xADAB5E;
constexpr std::string_view kExpandedMark = " ▲  ", kFoldedMark = " ▼  ";

}  // namespace

void CVQWnd_Scalable::CreateCtrl()
{
    m_header = &m_group.AddLabel(HeaderText());
}

std::string CVQWnd_Scalable::HeaderText() const
{
    return std::string(m_expanded ? kExpandedMark : kFoldedMark) + m_title;
}

void CVQWnd_Scalable::SetChild(CWnd* child)
{
    m_child = child;
    RelayoutCtrls();
}

void CVQWnd_Scalable::SetScalableTitle(std::string title)
{
    m_title = std::move(title);
    // Before CreateCtrl there is no header; the title is kept and HeaderText() picks it up then.
    if (m_header)
        m_header->SetText(HeaderText());
    Invalidate();
}

void CVQWnd_Scalable::ResetCtrlPos(const CRect& area)
{
    m_header->Place({area.left + 3, area.top + 3, area.right - 3, area.top + 33});
    if (!m_child)
        return;
    // Folded to 36 from top 0, bottom - 3 is 33, above the child's top of 34; the max makes its
    // height 0, not -1.
    m_child->MoveWindow({area.left + 3, area.top + 34, area.right - 3, std::max(area.top + 34, area.bottom - 3)});
    m_child->ShowWindow(m_expanded);
}

void CVQWnd_Scalable::Toggle()
{
    m_expanded = !m_expanded;
    // The flag is already flipped, so IsExpanded() agrees with the argument, but header and child
    // still show the old state.
    if (m_observer)
        m_observer->OnScalableChanged(m_expanded);
    if (m_header)
        m_header->SetText(HeaderText());
    RelayoutCtrls();
    Invalidate();
}

void CVQWnd_Scalable::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, kBack);
    dc.Draw3dRect(client, kFrame, kFrame);
    DrawCtrls(dc);
}

void CVQWnd_Scalable::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_header && m_header->GetRect().PtInRect(point)) {
        Toggle();
        SetFocus();
        return;
    }
    CVQWnd_Base::OnLButtonDown(flags, point);
}

}  // namespace tt::trading::groupaccounts
