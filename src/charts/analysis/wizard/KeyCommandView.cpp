/*
 * Docks the list of matches in a view that hands its characters and focus on to it.
 * StartKeyboardWizard opens the view on behalf of the active one or, if it is active already,
 * sends it the character without clearing the text.
 */
#include "charts/analysis/wizard/KeyCommandView.h"

#include "charts/analysis/api/ChartModule.h"

namespace tt::charts {

int CVQKeyCommand::OnCreate()
{
    m_wizard.SetListStyle(ListStyle::Head | ListStyle::Title);
    return m_wizard.CreateDocked("键盘输入", *this, 0) ? 0 : -1;
}

void CVQKeyCommand::Start(CVQView* target, UINT character)
{
    // The target is set first because this reloads the key tables in which the character is
    // searched.
    m_wizard.SetTargetView(target);
    m_wizard.SetInputText({});
    ActiveVQView(*this);
    OnChar(character);
}

void CVQKeyCommand::OnChar(UINT character)
{
    m_wizard.SendMessage(WM_CHAR, character);
    m_wizard.SetFocus();
}

void CVQKeyCommand::OnSetFocus(CWnd*)
{
    m_wizard.SetFocus();
}

void CVQKeyCommand::OnActivateVQView(bool active)
{
    if (!active)
        HideVQView(*this);
}

void StartKeyboardWizard(UINT character)
{
    if (character != '.' && (character > 0x7F || !std::isalnum(static_cast<int>(character))))
        return;
    CVQView* active = GetActiveVQView();
    auto* view = dynamic_cast<CVQKeyCommand*>(GetVQView(kKeyboardViewId));
    if (view && view != active)
        view->Start(active, character);
    else if (view)
        view->SendMessage(WM_CHAR, character);
}

}  // namespace tt::charts
