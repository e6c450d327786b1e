#include "quotes/hub/service/relay/ConnectionDialog.h"

#include "frameworkapi/ui/Desktop.h"

namespace tt::quotes {

bool ConnectionDialog::Complete(std::string* reason)
{
    std::string refusal;
    const bool complete = TakeValues(refusal);
    if (reason)
        *reason = std::move(refusal);
    return complete;
}

bool ConnectionDialog::OnOK()
{
    if (!CVQDialog::OnOK())
        return false;
    std::string reason;
    if (Complete(&reason))
        return true;
    VQMessageBox(this, reason, "错误", MB_ICONERROR);
    return false;
}

}  // namespace tt::quotes
