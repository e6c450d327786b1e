#pragma once

#include "charts/analysis/wizard/KeyCommandWnd.h"
#include "frameworkapi/framework/View.h"

namespace tt::charts {

/// The dock view "键盘输入": the typed text over the keyboard wizard.
class CVQKeyCommand : public CVQView {
public:
    /// Starts a search with a character that was typed into `target`.
    void Start(CVQView* target, UINT character);
    CVQWndKeyCommand& Wizard() { return m_wizard; }

protected:
    int OnCreate() override;
    void OnChar(UINT character) override;
    void OnSetFocus(CWnd* previous) override;
    void OnActivateVQView(bool active) override;

private:
    CVQWndKeyCommand m_wizard;
};

/// Opens that view on behalf of the active one, if the character can begin a search.
void StartKeyboardWizard(UINT character);

}  // namespace tt::charts
