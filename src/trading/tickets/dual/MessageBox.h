#pragma once

// The panel's own message box: a message, a second line in red, the picture of its kind and up to four buttons.

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/Desktop.h"

#include <string>
#include <vector>

namespace tt::trading::dual {

/// The answers of buttons that only this box offers.
inline constexpr int IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDCONTINUE = 11;
/// The buttons of the standard kinds beyond MB_YESNO.
inline constexpr UINT MB_ABORTRETRYIGNORE = 2, MB_RETRYCANCEL = 5, MB_CANCELTRYCONTINUE = 6;

class CDialog_MessageBox : public CVQDialog {
public:
    struct Button {
        std::string caption;
        int result = 0;
    };

    CDialog_MessageBox();

    /// `type` is a standard set of buttons (MB_OK ... MB_CANCELTRYCONTINUE) with a picture (MB_ICONERROR ...). The
    /// caller's own button texts, when given, replace the set and answer IDCUSTOM, IDCUSTOM + 1, ... in their order.
    void SetMessageBox(std::string message, std::string secondLine, std::string caption, UINT type,
                       std::vector<std::string> buttons = {});
    const std::vector<Button>& Buttons() const { return m_buttons; }

private:
    void OnInitDialog(Form& form) override;
    void OnInitButtons(FormRow& row) override;
    /// Enter outside a button presses the first.
    void OnEnter() override;
    void DrawIcon(CDC& dc, const CRect& rect) const;

    std::string m_message, m_secondLine, m_caption;
    UINT m_type = MB_OK;
    std::vector<Button> m_buttons;
};

}  // namespace tt::trading::dual
