#include "trading/arbitrage/indexarbitrage/desk/EditBoxes.h"

#include "charts/analysis/api/StockCodeEdit.h"
#include "frameworkapi/ui/Messages.h"

namespace tt::trading::indexarbitrage {

int CCodeEdit::OnCreate()
{
    if (CVQWnd::OnCreate() < 0)
        return -1;
    m_box.Create(*this);
    return 0;
}

void CCodeEdit::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    m_box.Window().MoveWindow(GetClientRect());
}

void CCodeEdit::ShowAt(const CRect& rect, std::string_view text)
{
    MoveWindow(rect);
    ShowWindow(true);
    m_box.SetSecurity({{}, std::string(text)});
    m_box.Window().GetEdit().SelectAll();
    m_box.Window().GetEdit().SetFocus();
}

void CCodeEdit::HideAll()
{
    ShowWindow(false);
}

bool CCodeEdit::PreTranslateMessage(MSG& message)
{
    if (!message.IsKeyDown(VK_RETURN))
        return CVQWnd::PreTranslateMessage(message);
    TakeEntry();
    return true;
}

bool CCodeEdit::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    // The box's suggestions keep Enter to themselves: a security picked from them, or Enter in the box, is told here.
    if (command != charts::CODE_EDIT_TAKEN)
        return CVQWnd::OnVQProcessor(command, argument);
    TakeEntry();
    return true;
}

void CCodeEdit::TakeEntry()
{
    m_chosen.reset();
    if (m_box.Text().size() >= CodeBox::kCodeLength)
        if (const SecurityKey security = m_box.Security(); !security.code.empty())
            m_chosen = security;
    HideAll();
    if (onEntered)
        onEntered();
}

}  // namespace tt::trading::indexarbitrage
