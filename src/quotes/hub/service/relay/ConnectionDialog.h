#pragma once

#include "frameworkapi/controls/Dialog.h"

namespace tt::quotes {

/// The dialog of one connection's settings, which edits a copy that the caller takes after OK. OK keeps it open, and
/// says why, while the settings lack what the connection needs.
class ConnectionDialog : public CVQDialog {
public:
    /// Takes the dialog's values, as OK does: false, with the reason, while something is missing.
    bool Complete(std::string* reason = nullptr);

protected:
    using CVQDialog::CVQDialog;

    /// The values into the copy; false, with the reason, while something is missing.
    virtual bool TakeValues(std::string& reason) = 0;
    bool OnOK() final;
};

}  // namespace tt::quotes
