#pragma once

// The desk's modal dialogs: each shows one panel that carries its own buttons and says how the dialog ends.

#include "frameworkapi/controls/Dialog.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::optionarbitrage {

/// A panel that a dialog hosts.
class CVQWnd_DeskPanel : public CVQWnd_Base {
public:
    /// Set by the dialog: ends it with IDOK or IDCANCEL.
    std::function<void(int result)> onEnd;
    /// Asked when the dialog's close box or Escape would end it: false keeps it open.
    virtual bool MayLeave() { return true; }

protected:
    void EndHost(int result) const
    {
        if (onEnd)
            onEnd(result);
    }
};

/// Runs a panel in a modal dialog of that caption and size over `owner`; IDOK or IDCANCEL.
int RunPanelDialog(CWnd* owner, std::string caption, CVQWnd_DeskPanel& panel, CSize size);

}  // namespace tt::trading::optionarbitrage
