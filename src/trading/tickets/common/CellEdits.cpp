#include "trading/tickets/common/api/CellEdits.h"

#include "frameworkapi/ui/Messages.h"

#include <algorithm>

namespace tt::trading {

bool IsAcceptedNumberText(std::string_view text, int maxLength, int maxDecimals)
{
    if (static_cast<int>(text.size()) > maxLength || text.starts_with('.'))
        return false;
    if (std::ranges::any_of(text, [](char c) { return !(c >= '0' && c <= '9') && c != '.' && c != '+' && c != '-'; }))
        return false;
    if (std::ranges::count(text, '-') > 1 || std::ranges::count(text, '.') > 1)
        return false;
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos)
        return true;
    // A cell of whole numbers keeps a fraction as it is typed, for its reader to refuse: dropping the point would make
    // "19.90" read 1990.
    if (maxDecimals <= 0)
        return true;
    const std::string_view decimals = text.substr(point + 1);
    return std::ranges::count_if(decimals, [](char c) { return c >= '0' && c <= '9'; }) <= maxDecimals;
}

int CNumEdit::OnCreate()
{
    if (CVQWnd::OnCreate() < 0)
        return -1;
    m_edit.Create(this);
    // What would not make a number is taken back at once, as if the key had not been pressed.
    m_edit.onChange = [this] {
        const std::string text = m_edit.GetWindowText();
        if (IsAcceptedNumberText(text, m_maxLength, m_maxDecimals))
            m_accepted = text;
        else
            m_edit.SetWindowText(m_accepted);
    };
    m_edit.onFocus = [this](bool focused) {
        if (!focused && IsWindowVisible() && onLeft)
            onLeft();
    };
    return 0;
}

void CNumEdit::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    m_edit.MoveWindow(GetClientRect());
}

void CNumEdit::SetLimits(int maxLength, int maxDecimals)
{
    m_maxLength = maxLength;
    m_maxDecimals = maxDecimals;
}

void CNumEdit::ShowAt(const CRect& rect, std::string_view text)
{
    MoveWindow(rect);
    ShowWindow(true);
    m_accepted = text;
    m_edit.SetWindowText(text);
    m_edit.SelectAll();
    m_edit.SetFocus();
}

std::string CNumEdit::GetText() const
{
    return m_edit.GetWindowText();
}

bool CNumEdit::PreTranslateMessage(MSG& message)
{
    if (!message.IsKeyDown(VK_RETURN))
        return CVQWnd::PreTranslateMessage(message);
    if (onEntered)
        onEntered();
    return true;
}

}  // namespace tt::trading
